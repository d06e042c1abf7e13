// bekci.cpp — the watchdog of the bridge's kernel operations (see bekci.h).
//
// Index
//   1. Process-wide limits, cancel flags, memory readings
//   2. The indicator
//   3. The call's watchdog
#include "bekci.h"

#include "om_ic.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace om_ic {

// ===== 1. Process-wide limits, cancel flags, memory readings =====

namespace {

using Saat = Bekci::Saat;

constexpr double kVarsayilanSure = 120.0;
// Also keeps the later conversion to the clock's ticks in range: 1e9 s is 1e18 ns, below the
// 9.2e18 or so that 64 bits hold.
constexpr double kEnUzunSure = 1e9;  // longer deadlines count as none
constexpr std::int64_t kOkumaAraligi = 20'000'000;  // ns between two readings of statm

// 0 for "none", else the value.
double olumlu_ya_da_sifir(double x) { return (std::isfinite(x) && x > 0) ? x : 0.0; }

// The two values are separate atomics, so a reader running beside sinirlari_koy may see the new
// deadline with the old budget. When the physical memory is unknown the default budget is 0, which
// means none.
struct Sinirlar {
    std::atomic<double> sure{kVarsayilanSure};
    std::atomic<double> bellek{fiziksel_bellek() / 2};
};
// Built on first use, so the limits exist even when another static initialiser asks for them.
Sinirlar& sinirlar() {
    static Sinirlar s;
    return s;
}

// Only the address is kept: the int must outlive every watchdog made while it was set. Worker
// threads don't see this thread's pointer, so Bekci carries its own copy of it.
thread_local const int* iptal_bayragi = nullptr;

// The deadline the calling thread's calls share (ortak_sure_koy).
struct OrtakSure {
    bool var = false;
    Saat::time_point son_an;
    double sinir_sn = 0;
};
thread_local OrtakSure ortak_sure;

std::atomic<std::uint64_t> soru_sayaci{0};

// The last reading of the resident memory, shared by every watchdog of the process.
std::atomic<std::int64_t> okuma_ani{INT64_MIN / 2};  // steady clock, ns
std::atomic<std::int64_t> son_yerlesik{0};

std::int64_t ns(Saat::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The resident memory, read again when the last reading is 20 ms old (by one thread only).
std::int64_t guncel_yerlesik(Saat::time_point simdi) {
    const std::int64_t t = ns(simdi);
    std::int64_t son = okuma_ani.load(std::memory_order_relaxed);
    // Of several threads that find the reading old, the exchange lets one win; the others return
    // the previous value without waiting for the file. The starting value INT64_MIN / 2 makes the
    // first reading due at once, and t - son still fits in 64 bits.
    if (t - son >= kOkumaAraligi &&
        okuma_ani.compare_exchange_strong(son, t, std::memory_order_relaxed))
        son_yerlesik.store(yerlesik_bellek(), std::memory_order_relaxed);
    return son_yerlesik.load(std::memory_order_relaxed);
}

// "120", "0.5": the shortest form of the seconds.
std::string saniye_metni(double s) {
    // The shortest form of a double needs at most 24 characters, so the conversion can't run out
    // of room.
    char tampon[32];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, s);
    return std::string(tampon, r.ptr);
}

}  // namespace

void sinirlari_koy(double sure_sn, double bellek_bayt) {
    double s = olumlu_ya_da_sifir(sure_sn);
    if (s > kEnUzunSure) s = 0;
    sinirlar().sure.store(s, std::memory_order_relaxed);
    sinirlar().bellek.store(olumlu_ya_da_sifir(bellek_bayt), std::memory_order_relaxed);
}

void sinirlari_oku(double* sure_sn, double* bellek_bayt) {
    if (sure_sn) *sure_sn = sinirlar().sure.load(std::memory_order_relaxed);
    if (bellek_bayt) *bellek_bayt = sinirlar().bellek.load(std::memory_order_relaxed);
}

void iptal_bayragi_koy(const int* bayrak) { iptal_bayragi = bayrak; }

void ortak_sure_koy(double kalan_sn, double sinir_sn) {
    // A negative or non-finite remainder becomes 0: the deadline is now, and the next call stops
    // at its first check.
    const double kalan = std::isfinite(kalan_sn) ? std::clamp(kalan_sn, 0.0, kEnUzunSure) : 0.0;
    // Stored as a fixed instant, so time spent between the calls counts too.
    ortak_sure = {true,
                  Saat::now() + std::chrono::duration_cast<Saat::duration>(
                                    std::chrono::duration<double>(kalan)),
                  sinir_sn};
}

void ortak_sure_bitir() { ortak_sure = {}; }

double fiziksel_bellek() {
    const long sayfa = sysconf(_SC_PHYS_PAGES), boy = sysconf(_SC_PAGESIZE);
    return (sayfa > 0 && boy > 0) ? static_cast<double>(sayfa) * static_cast<double>(boy) : 0.0;
}

std::int64_t yerlesik_bellek() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char tampon[128];
    const ssize_t n = read(fd, tampon, sizeof tampon - 1);
    close(fd);
    if (n <= 0) return 0;
    tampon[n] = '\0';
    // "size resident shared …", in pages.
    char* son = nullptr;
    // The first conversion only moves `son` past the size. For "5000 1200 …" and 4096-byte pages
    // the result is 1200 * 4096 = 4915200.
    std::strtoll(tampon, &son, 10);
    const long long sayfa = std::strtoll(son, nullptr, 10);
    const long boy = sysconf(_SC_PAGESIZE);
    return sayfa > 0 && boy > 0 ? static_cast<std::int64_t>(sayfa) * boy : 0;
}

std::uint64_t toplam_soru() { return soru_sayaci.load(std::memory_order_relaxed); }

// ===== 2. The indicator =====

Bekci::Bekci(bool sureli, Saat::time_point son_an, double sure_sn, std::int64_t butce,
             const int* iptal)
    : sureli_(sureli), son_an_(son_an), sure_sn_(sure_sn), butce_(butce), iptal_(iptal) {}

// The first reason wins: when one worker finds the deadline passed and another the memory
// exceeded, the later exchange fails and the sentence stays the same.
void Bekci::dur(Durus neden) {
    int yok = 0;
    durus_.compare_exchange_strong(yok, static_cast<int>(neden), std::memory_order_relaxed);
}

Standard_Boolean Bekci::UserBreak() {
    soru_sayaci.fetch_add(1, std::memory_order_relaxed);
    // A stop is final for this watchdog, even if the flag is cleared or the memory falls
    // afterwards.
    if (durus_.load(std::memory_order_relaxed) != 0) return Standard_True;
    if (iptal_ && __atomic_load_n(iptal_, __ATOMIC_RELAXED) != 0) {
        dur(Durus::iptal);
        return Standard_True;
    }
    // With only a cancel flag to watch, the clock is not read.
    if (!sureli_ && butce_ <= 0) return Standard_False;
    const Saat::time_point simdi = Saat::now();
    if (sureli_ && simdi >= son_an_) {
        dur(Durus::sure);
        return Standard_True;
    }
    if (butce_ > 0 && guncel_yerlesik(simdi) > butce_) {
        dur(Durus::bellek);
        return Standard_True;
    }
    return Standard_False;
}

std::string Bekci::metin() const {
    switch (durus()) {
        case Durus::sure:
            return "Geometri işlemi durduruldu: süre sınırı aşıldı (" + saniye_metni(sure_sn_) +
                   " s)";
        case Durus::bellek: return "Geometri işlemi durduruldu: bellek sınırı aşıldı";
        case Durus::iptal: return "İptal edildi";
        case Durus::yok: break;
    }
    return {};
}

// ===== 3. The call's watchdog =====

namespace {
thread_local CagriBekcisi* etkin = nullptr;
}  // namespace

// The calls of a thread form a stack linked through onceki_, so they must be destroyed on the same
// thread in reverse order of creation.
CagriBekcisi::CagriBekcisi() noexcept : baslangic_(Saat::now()), onceki_(etkin) { etkin = this; }

CagriBekcisi::~CagriBekcisi() { etkin = onceki_; }

std::string CagriBekcisi::durus_metni() const {
    return bekci_.IsNull() ? std::string() : bekci_->metin();
}

void CagriBekcisi::birak() const {
    if (bekci_.IsNull() || bekci_->durus() == Durus::yok) return;
    malloc_trim(0);
    // The next check reads the memory afresh, not the stopped operation's peak.
    okuma_ani.store(INT64_MIN / 2, std::memory_order_relaxed);
}

Message_ProgressRange aralik() {
    CagriBekcisi* c = etkin;
    if (c == nullptr) return Message_ProgressRange();
    // The limits and the flag are taken once, at the first range that needs a watchdog; later
    // changes don't reach this call's existing one.
    if (c->bekci_.IsNull()) {
        double sure = 0, bellek = 0;
        sinirlari_oku(&sure, &bellek);
        const OrtakSure& o = ortak_sure;
        if (sure <= 0 && !o.var && bellek <= 0 && iptal_bayragi == nullptr)
            return Message_ProgressRange();
        // The call's own deadline, or the shared one when that comes first.
        auto son_an = c->baslangic_ + std::chrono::duration_cast<Saat::duration>(
                                          std::chrono::duration<double>(sure));
        // With no limit of its own, son_an is just the call's start, hence the test of `sure`
        // first. With 120 s of its own and 30 s left of a shared 300 s, the call stops after 30 s
        // and the sentence names 300.
        if (o.var && (sure <= 0 || o.son_an < son_an)) {
            son_an = o.son_an;
            sure = o.sinir_sn;
        }
        c->bekci_ = new Bekci(sure > 0 || o.var, son_an, sure, static_cast<std::int64_t>(bellek),
                              iptal_bayragi);
    }
    // Each range restarts the progress but not durus_, so an algorithm begun after a stop is told
    // to stop as well.
    return c->bekci_->Start();
}

void durduysa_reddet() {
    const CagriBekcisi* c = etkin;
    if (c == nullptr || c->bekci_.IsNull() || c->bekci_->durus() == Durus::yok) return;
    const std::string metin = c->bekci_->metin();
    reddet(metin.c_str());
}

}  // namespace om_ic
