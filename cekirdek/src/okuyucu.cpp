// okuyucu.cpp — talking to the geometry reader: starting it, requests and answers, limits,
// and what its end means.
//
// Index
//   1. Paths and limits
//   2. One running reader: start, request, answer, end
//   3. Exchange files
//   4. Stored bodies
#include "okuyucu.h"

#include "dosya.h"
#include "metin.h"
#include "occ/occ.h"
#include "okuyucu_protokol.h"
#include "sistem_hatasi.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <span>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

extern char** environ;

namespace okuyucu {

const char* const kSiradanDegil = okuyucu_protokol::kSiradanDegil;
const char* const kMetinBrep = okuyucu_protokol::kMetinBrep;

namespace {

namespace p = okuyucu_protokol;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

// ---------------------------------------------------------------- 1. Paths and limits

constexpr std::uint64_t kSekizGiB = 8ull << 30;
constexpr double kDosyaSuresi = 60.0;        // s for an exchange file
constexpr double kDosyaMiBSuresi = 2.0;      // s per MiB of an exchange file
constexpr double kGovdelerSuresi = 30.0;     // s for the stored bodies of a document
constexpr double kGovdelerMiBSuresi = 0.5;  // s per MiB of those bodies
constexpr double kGovdelerEnUzun = 120.0;   // s at most for the stored bodies of a document

constexpr double mib(std::uint64_t bayt) { return static_cast<double>(bayt) / (1024.0 * 1024.0); }

}  // namespace

fs::path yardimci_yolu(const Ayarlar& ayarlar) {
    if (ayarlar.yardimci) return *ayarlar.yardimci;
    std::error_code h;
    const fs::path program = fs::read_symlink("/proc/self/exe", h);
    return program.parent_path() / p::kProgramAdi;
}

std::uint64_t varsayilan_adres() { return std::min(kSekizGiB, dosya::fiziksel_bellek() / 2); }

double govdeler_suresi(const Ayarlar& ayarlar, std::uint64_t bayt) {
    const double taban = ayarlar.sure.value_or(kGovdelerSuresi);
    return std::min(std::max(kGovdelerEnUzun, taban), taban + kGovdelerMiBSuresi * mib(bayt));
}

namespace {

// ---------------------------------------------------------------- 2. One running reader

// How a request ended when no answer came.
enum class Son : std::uint8_t { Durdu, Sure, Bellek };
using Cevap = std::variant<p::Yanit, Son>;

// A descriptor closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            kapat();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~Fd() { kapat(); }
    int al() const { return fd_; }
    void kapat() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Writing to a reader that has died must give EPIPE, not end the program.
void sigpipe_yoksay() {
    static std::once_flag bir_kez;
    std::call_once(bir_kez, [] {
        struct sigaction a{};
        if (sigaction(SIGPIPE, nullptr, &a) == 0 && a.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    });
}

// A pipe whose two descriptors are above the ones the reader is given (0 to 3), close-on-exec.
bool boru(Fd& oku, Fd& yaz) {
    int u[2];
    if (pipe2(u, O_CLOEXEC) != 0) return false;
    Fd a(u[0]), b(u[1]);
    for (Fd* f : {&a, &b}) {
        if (f->al() > 3) continue;
        const int yeni = fcntl(f->al(), F_DUPFD_CLOEXEC, 10);
        if (yeni < 0) return false;
        *f = Fd(yeni);
    }
    oku = std::move(a);
    yaz = std::move(b);
    return true;
}

Saat::time_point sonra(double saniye) {
    return Saat::now() +
           std::chrono::duration_cast<Saat::duration>(std::chrono::duration<double>(saniye));
}

int kalan_ms(std::optional<Saat::time_point> son) {
    if (!son) return -1;
    const auto k = std::chrono::ceil<std::chrono::milliseconds>(*son - Saat::now()).count();
    return static_cast<int>(std::clamp<long long>(k, 0, 1 << 30));
}

class Yardimci {
public:
    // Starts the reader; the error is the system's text.
    static Netice<std::unique_ptr<Yardimci>> baslat(const Ayarlar& ayarlar,
                                                    const std::vector<std::string>& ekler) {
        sigpipe_yoksay();
        auto y = std::unique_ptr<Yardimci>(new Yardimci);
        Fd istek_oku, yanit_yaz;
        if (!boru(istek_oku, y->istek_) || !boru(y->yanit_, yanit_yaz))
            return Hata{sistem_hatasi::metin(errno)};

        const std::string yol = yardimci_yolu(ayarlar).string();
        std::vector<std::string> arg{yol,
                                     "--adres",
                                     std::to_string(ayarlar.adres.value_or(varsayilan_adres())),
                                     "--cpu",
                                     std::to_string(ayarlar.cpu),
                                     "--ebeveyn",
                                     std::to_string(getpid())};
        arg.insert(arg.end(), ekler.begin(), ekler.end());
        static constexpr const char* denemeler[] = {"", "kesik", "uyu", "bellek", "dongu"};
        if (ayarlar.deneme != Deneme::Yok) {
            arg.push_back("--deneme");
            arg.push_back(denemeler[static_cast<int>(ayarlar.deneme)]);
        }
        std::vector<char*> argv;
        for (std::string& a : arg) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t eylem;
        posix_spawn_file_actions_init(&eylem);
        posix_spawn_file_actions_adddup2(&eylem, istek_oku.al(), 0);
        posix_spawn_file_actions_adddup2(&eylem, yanit_yaz.al(), 3);
        posix_spawn_file_actions_addopen(&eylem, 1, "/dev/null", O_WRONLY, 0);
        // Nothing else of this process reaches the reader, also a descriptor some library
        // opened without close-on-exec.
        posix_spawn_file_actions_addclosefrom_np(&eylem, 4);
        // The reader starts with every signal at its default and none blocked: it must die
        // of SIGXCPU, SIGSEGV and SIGPIPE whatever this program does with them.
        posix_spawnattr_t nitelik;
        posix_spawnattr_init(&nitelik);
        sigset_t bos, hepsi;
        sigemptyset(&bos);
        sigfillset(&hepsi);
        sigdelset(&hepsi, SIGKILL);
        sigdelset(&hepsi, SIGSTOP);
        posix_spawnattr_setsigmask(&nitelik, &bos);
        posix_spawnattr_setsigdefault(&nitelik, &hepsi);
        posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int hata = posix_spawn(&y->pid_, yol.c_str(), &eylem, &nitelik, argv.data(), environ);
        posix_spawn_file_actions_destroy(&eylem);
        posix_spawnattr_destroy(&nitelik);
        if (hata != 0) {
            y->pid_ = -1;
            return Hata{sistem_hatasi::metin(hata)};
        }
        fcntl(y->istek_.al(), F_SETFL, O_NONBLOCK);
        fcntl(y->yanit_.al(), F_SETFL, O_NONBLOCK);
        return y;
    }

    ~Yardimci() { bitir(); }

    // Sends one request and waits for its answer until `son`. On anything but an answer the
    // reader has been ended and reaped.
    Cevap iste(p::Tur tur, std::span<const std::uint8_t> veri, std::optional<Saat::time_point> son) {
        try {
            std::uint8_t bas[9];
            bas[0] = static_cast<std::uint8_t>(tur);
            bayt::le_yaz(bas + 1, veri.size(), 8);
            if (!yaz({bas, 9}, son) || !yaz(veri, son)) return sonlandi();
            for (;;) {
                p::Yanit yanit;
                std::size_t boy = 0;
                switch (p::yanit_coz(tampon_.data(), tampon_.size(), yanit, boy)) {
                case p::Cozum::Tam:
                    tampon_.erase(tampon_.begin(), tampon_.begin() + static_cast<long>(boy));
                    return yanit;
                case p::Cozum::Bozuk: return durdur(Son::Durdu);
                case p::Cozum::Eksik: break;
                }
                if (!oku(son)) return sonlandi();
            }
        } catch (const std::bad_alloc&) {
            tampon_ = {};
            return durdur(Son::Bellek);
        }
    }

    // Closes the requests and waits for the reader to end, at most until `son`. True when it
    // wrote nothing more and exited with status 0.
    bool bitir(std::optional<Saat::time_point> son = Saat::now() + std::chrono::seconds(5)) {
        if (pid_ < 0) return false;
        istek_.kapat();
        while (tampon_.empty() && oku(son)) {
        }
        if (oldurduk_ || !tampon_.empty()) return durdur(Son::Durdu), false;
        const int durum = bekle();
        return WIFEXITED(durum) && WEXITSTATUS(durum) == 0;
    }

private:
    Yardimci() = default;

    bool yaz(std::span<const std::uint8_t> b, std::optional<Saat::time_point> son) {
        while (!b.empty()) {
            const ssize_t k = write(istek_.al(), b.data(), b.size());
            if (k > 0) {
                b = b.subspan(static_cast<std::size_t>(k));
                continue;
            }
            if (k < 0 && errno == EINTR) continue;
            if (k < 0 && errno != EAGAIN) return false;  // EPIPE: the reader is gone
            pollfd pf{istek_.al(), POLLOUT, 0};
            const int r = poll(&pf, 1, kalan_ms(son));
            if (r == 0) return oldur(), false;
        }
        return true;
    }

    // Reads what is there into the buffer, waiting until `son`; false at end of file or at the
    // time limit (after which the reader has been killed).
    bool oku(std::optional<Saat::time_point> son) {
        for (;;) {
            std::uint8_t b[65536];
            const ssize_t k = read(yanit_.al(), b, sizeof b);
            if (k > 0) {
                tampon_.insert(tampon_.end(), b, b + k);
                return true;
            }
            if (k == 0) return false;
            if (errno == EINTR) continue;
            if (errno != EAGAIN) return false;
            pollfd pf{yanit_.al(), POLLIN, 0};
            if (poll(&pf, 1, kalan_ms(son)) == 0) return oldur(), false;
        }
    }

    void oldur() {
        if (pid_ < 0 || oldurduk_) return;
        kill(pid_, SIGKILL);
        oldurduk_ = true;
    }

    int bekle() {
        int durum = 0;
        while (waitpid(pid_, &durum, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        istek_.kapat();
        yanit_.kapat();
        return durum;
    }

    Son durdur(Son neden) {
        oldur();
        bekle();
        return neden;
    }

    // The reader ended (or was killed) without a whole answer: why.
    Son sonlandi() {
        const bool oldurduk = oldurduk_;
        if (!oldurduk) {
            // It may still be writing the end of a broken answer, or hang after closing.
            istek_.kapat();
            while (oku(Saat::now() + std::chrono::seconds(5))) {
            }
        }
        oldur();
        const int durum = bekle();
        if (oldurduk) return Son::Sure;
        if (WIFSIGNALED(durum) && WTERMSIG(durum) == SIGXCPU) return Son::Sure;
        return Son::Durdu;
    }

    pid_t pid_ = -1;
    Fd istek_, yanit_;
    std::vector<std::uint8_t> tampon_;
    bool oldurduk_ = false;
};

}  // namespace

// ---------------------------------------------------------------- 3. Exchange files

Netice<std::vector<OkunanGovde>> dosya_oku(const fs::path& yol, DosyaTuru tur,
                                           const Ayarlar& ayarlar, double ag_carpani,
                                           double ag_acisi) {
    struct stat st{};
    if (stat(yol.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Hata{kSiradanDegil};
    NETICE_AL(c_yol, occ::yol_c(yol));
    if (tur == DosyaTuru::Brep) {
        // The kernel's own texts say nothing of why a BREP file cannot be opened.
        const int fd = open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return Hata{sistem_hatasi::metin(errno)};
        close(fd);
    }
    const p::Tur istek = tur == DosyaTuru::Step   ? p::Tur::Step
                         : tur == DosyaTuru::Iges ? p::Tur::Iges
                                                  : p::Tur::Brep;

    // The whole address-space limit is this file's: the mesh trial may use every processor.
    std::vector<std::string> ekler{"--paralel",
                                   std::to_string(std::max(1u, std::thread::hardware_concurrency()))};
    if (ayarlar.ag_denemesi)
        ekler.insert(ekler.end(), {"--ag", fmt::format("{}", ag_carpani), fmt::format("{}", ag_acisi)});
    auto y = Yardimci::baslat(ayarlar, ekler);
    if (!y) return Hata{std::string(kBaslatilamadi) + y.hata()};
    const std::uint64_t boy = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    const auto son = sonra(ayarlar.sure.value_or(kDosyaSuresi) + kDosyaMiBSuresi * mib(boy));
    const std::span<const std::uint8_t> veri(reinterpret_cast<const std::uint8_t*>(c_yol.data()),
                                             c_yol.size());
    Cevap cevap = (*y)->iste(istek, veri, son);
    if (const Son* s = std::get_if<Son>(&cevap))
        return Hata{*s == Son::Sure ? kSure : *s == Son::Bellek ? kBellek : kDurdu};
    // The reader must end cleanly after its one answer; anything else discards the answer.
    if (!(*y)->bitir(son)) return Hata{kDurdu};
    p::Yanit& yanit = std::get<p::Yanit>(cevap);
    switch (yanit.durum) {
    case p::Durum::Bellek: return Hata{kBellek};
    case p::Durum::Hata: return Hata{metin::utf8_onar(yanit.metin)};
    case p::Durum::Tamam: break;
    }
    std::vector<OkunanGovde> govdeler(yanit.govdeler.size());
    for (std::size_t i = 0; i < govdeler.size(); ++i) {
        govdeler[i].baytlar = std::move(yanit.govdeler[i].okunan);
        govdeler[i].agli = std::move(yanit.govdeler[i].agli);
    }
    return govdeler;
}

// ---------------------------------------------------------------- 4. Stored bodies

namespace {

// The distinct contents among `bloblar`, each with the buffers that hold it, in order of first
// appearance: equal bytes are found by their hash and then compared.
std::vector<std::vector<model::PaylasilanBaytlar>> iceriklere_ayir(
    const std::vector<model::PaylasilanBaytlar>& bloblar) {
    std::vector<std::vector<model::PaylasilanBaytlar>> icerikler;
    std::unordered_map<std::size_t, std::vector<std::size_t>> ozetler;
    for (const model::PaylasilanBaytlar& b : bloblar) {
        const std::string_view v(reinterpret_cast<const char*>(b->data()), b->size());
        std::vector<std::size_t>& adaylar = ozetler[std::hash<std::string_view>{}(v)];
        const auto ayni = std::find_if(adaylar.begin(), adaylar.end(),
                                       [&](std::size_t i) { return *icerikler[i].front() == *b; });
        if (ayni != adaylar.end()) {
            icerikler[*ayni].push_back(b);
        } else {
            adaylar.push_back(icerikler.size());
            icerikler.push_back({b});
        }
    }
    return icerikler;
}

// Has the reader verify one blob until `son` and fills the record; false when the reader ended.
bool govde_iste(Yardimci& y, const model::Baytlar& ek, Saat::time_point son, EkKaydi& k) {
    Cevap cevap = y.iste(p::Tur::Govde, ek, son);
    if (const Son* s = std::get_if<Son>(&cevap)) {
        k.hata = *s == Son::Sure ? kGovdeSure : *s == Son::Bellek ? kGovdeBellek : kGovdeDurdu;
        return false;
    }
    p::Yanit& yanit = std::get<p::Yanit>(cevap);
    switch (yanit.durum) {
    case p::Durum::Tamam:
        if (yanit.govdeler.size() != 1 || yanit.tuketilen > ek.size()) break;
        k.dogrulanan = std::make_shared<const model::Baytlar>(std::move(yanit.govdeler[0].agli));
        k.tuketilen = yanit.tuketilen;
        return true;
    case p::Durum::Hata: k.hata = metin::utf8_onar(yanit.metin); return true;
    case p::Durum::Bellek: k.hata = kGovdeBellek; return true;
    }
    k.hata = kGovdeDurdu;
    return false;
}

}  // namespace

EkKayitlari govdeleri_dogrula(const model::Belge& belge, const Ayarlar& ayarlar, double ag_carpani,
                              double ag_acisi, double* butce) {
    // The referenced blobs, in order of first reference, each buffer once.
    std::vector<model::PaylasilanBaytlar> sira;
    std::set<const model::Baytlar*> gorulen;
    for (const model::Parca& parca : belge.parcalar)
        for (const model::Ozellik& oz : parca.ozellikler)
            if (const auto* i = oz.tur.al<model::Tur::IceAktarilan>()) {
                if (i->ek >= belge.ekler.size() || !belge.ekler[i->ek]) continue;
                const model::PaylasilanBaytlar& ek = belge.ekler[i->ek];
                if (gorulen.insert(ek.get()).second) sira.push_back(ek);
            }

    EkKayitlari kayit;
    if (butce) *butce = govdeler_suresi(ayarlar, 0);
    if (sira.empty()) return kayit;
    const auto icerikler = iceriklere_ayir(sira);
    // The document's budget counts the bytes the kernel consumed of the blobs answered so far
    // (trailing bytes after a shape are never read, so they buy no time); the blob in flight
    // counts whole until its answer tells what of it was read. A blob refused counts nothing.
    const Saat::time_point bas = Saat::now();
    std::uint64_t tuketilen = 0;
    bool sure_doldu = false;

    const std::vector<std::string> ag{"--ag", fmt::format("{}", ag_carpani), fmt::format("{}", ag_acisi)};
    std::unique_ptr<Yardimci> y;
    for (const auto& kopyalar : icerikler) {
        EkKaydi k;
        const auto son =
            bas + std::chrono::duration_cast<Saat::duration>(std::chrono::duration<double>(
                      govdeler_suresi(ayarlar, tuketilen + kopyalar.front()->size())));
        if (sure_doldu || Saat::now() >= son) {
            k.hata = kGovdeSure;
        } else {
            if (!y) {
                auto yeni = Yardimci::baslat(ayarlar, ag);
                if (yeni) {
                    y = std::move(*yeni);
                } else {
                    k.hata = std::string(kGovdeOkunamadi) + "geometri okuyucusu başlatılamadı: " + yeni.hata();
                }
            }
            if (y && !govde_iste(*y, *kopyalar.front(), son, k)) y.reset();  // the next gets a new one
        }
        // The time is up for the whole document once one blob ran out of it.
        sure_doldu = sure_doldu || k.hata == kGovdeSure;
        tuketilen += k.tuketilen;
        for (const model::PaylasilanBaytlar& ek : kopyalar)
            kayit[ek.get()] = EkKaydi{ek, k.dogrulanan, k.hata, k.tuketilen};
    }
    if (y) y->bitir();
    if (butce) *butce = govdeler_suresi(ayarlar, tuketilen);
    return kayit;
}

}  // namespace okuyucu
