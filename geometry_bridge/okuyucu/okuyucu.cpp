// tavrin-geometri-okuyucu — the program's geometry reader: reads exchange files and stored
// bodies of documents in a process of its own, so that a file that crashes, exhausts or hangs
// the geometry kernel ends this process and never the program. The protocol is in
// okuyucu_protokol.h.
//
//   tavrin-geometri-okuyucu --adres BYTES --cpu SECONDS [--ebeveyn PID] [--ag FACTOR ANGLE]
//                           [--paralel THREADS] [--deneme kesik|uyu|bellek|dongu]
//
// It dies with the program: the kernel is asked to kill it when its parent ends, and it ends at
// once when its parent is no longer --ebeveyn (the program died before that request took).
// Before any request is read, it limits itself: address space (--adres; each
// stored body further to 1 GiB + 64 × its size), processor time (--cpu soft, 10 s more hard;
// the soft limit ends it by SIGXCPU), no core files. The work runs on one thread with a
// 512 MiB stack, so deeply nested files are read rather than overflowing the stack. Kernel
// faults are not converted: a file that faults the kernel ends the reader and is refused whole.
// Standard output is /dev/null (the kernel may print); answers go to descriptor 3.
//
// --ag: the display-mesh factor and angle of the program's regeneration; every body, of a stored
// body or an exchange file, is then meshed once, as regeneration would mesh it alone, so that a
// body on which the mesher never ends is stopped here by the program's time limit, before it is
// answered. The mesh travels back in a second copy of the BREP bytes, which the program's
// regeneration decodes instead of meshing again.
// --paralel: the threads the kernel's parallel algorithms may use (default 2, for the small
// address-space limits of stored bodies; an exchange file's reader gets more).
// --deneme makes the reader misbehave for the program's tests: a cut-short answer, a sleep past
// any time limit, an allocation past the address-space limit, a processor loop.
#include "okuyucu_protokol.h"

#include "om.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cxxabi.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

namespace p = okuyucu_protokol;
using Baytlar = std::vector<std::uint8_t>;

constexpr int kYanitFd = 3;
constexpr std::size_t kIsYigini = 512ull << 20;
constexpr std::uint64_t kGovdeTabani = 1ull << 30;  // stored bodies: 1 GiB + 64 × size

enum class Deneme { Yok, Kesik, Uyu, Bellek, Dongu };

struct Secenekler {
    std::uint64_t adres = 0;  // 0: no limit of our own
    double cpu = 600;
    pid_t ebeveyn = 0;  // 0: not checked
    int paralel = 2;
    bool ag = false;
    double ag_carpani = 0, ag_acisi = 0;
    Deneme deneme = Deneme::Yok;
};

Secenekler secenekler;

// ---- limits

void sinir_koy(int kaynak, rlim_t yumusak, rlim_t sert) {
    const rlimit r{yumusak, sert};
    setrlimit(kaynak, &r);
}

void adres_siniri(std::uint64_t yumusak) {
    if (secenekler.adres == 0) return;
    rlimit r{};
    getrlimit(RLIMIT_AS, &r);
    r.rlim_cur = std::min<std::uint64_t>(yumusak, r.rlim_max);
    setrlimit(RLIMIT_AS, &r);
}

void sinirlari_koy() {
    if (secenekler.adres > 0) sinir_koy(RLIMIT_AS, secenekler.adres, secenekler.adres);
    const auto cpu = static_cast<rlim_t>(std::ceil(secenekler.cpu));
    sinir_koy(RLIMIT_CPU, cpu, cpu + 10);
    sinir_koy(RLIMIT_CORE, 0, 0);
}

// ---- pipes

bool hepsini_oku(void* hedef, std::size_t n) {
    auto* b = static_cast<std::uint8_t*>(hedef);
    while (n > 0) {
        const ssize_t k = read(STDIN_FILENO, b, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        b += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

void yaz(const Baytlar& b, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const ssize_t k = write(kYanitFd, b.data() + i, n - i);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) std::_Exit(3);  // the program is gone
        i += static_cast<std::size_t>(k);
    }
}

void yanitla(const Baytlar& yanit) {
    if (secenekler.deneme == Deneme::Kesik) {
        yaz(yanit, yanit.size() / 2);
        std::_Exit(0);
    }
    yaz(yanit, yanit.size());
}

// ---- the work

// A failure of the bridge: "memory" when the kernel ran out of it, else its text (by default
// this thread's last).
Baytlar kopru_hatasi(std::string_view m = om_son_hata()) {
    if (m.find("Standard_OutOfMemory") != std::string_view::npos || m == "std::bad_alloc" ||
        m == "Bellek yetersiz")
        return p::yanit_basi(p::Durum::Bellek);
    return p::hata_yaniti(m);
}

struct Sekil {
    OmSekil* s;
    explicit Sekil(OmSekil* t) : s(t) {}
    ~Sekil() { om_sil(s); }
    Sekil(const Sekil&) = delete;
    Sekil& operator=(const Sekil&) = delete;
};

bool brep(const OmSekil* s, Baytlar& cikti) {
    std::size_t n = 0;
    unsigned char* b = om_brep_yaz(s, &n);
    if (!b) return false;
    cikti.assign(b, b + n);
    om_bellek_sil(b);
    return true;
}

// Meshes a body once with the deflection regeneration would give it alone. A mesher that fails
// refuses nothing: regeneration shows what it makes of the body.
void gorunum_agi_dene(const OmSekil* s) {
    double o[11];
    double sapma = 0.05;
    if (om_ozellik(s, o)) {
        const double dx = o[8] - o[5], dy = o[9] - o[6], dz = o[10] - o[7];
        const double d =
            std::clamp(secenekler.ag_carpani * std::sqrt(dx * dx + dy * dy + dz * dz), 0.002, 5.0);
        if (std::isfinite(d)) sapma = d;
    }
    om_ag_sil(om_ag(s, sapma, secenekler.ag_acisi));
}

// Splits an exchange file's shape into bodies (its solids, else its free shells, else the
// shape itself) and answers with their BREP bytes: as read, then, under --ag, after the mesh
// trial. The bodies are independent, so their trials run side by side.
Baytlar govdelere_ayir(const OmSekil* sekil) {
    const int n = om_govde_sayisi(sekil);
    std::vector<std::unique_ptr<Sekil>> parcalar;
    std::vector<const OmSekil*> govde;
    if (n <= 0) {
        govde.push_back(sekil);
    } else {
        for (int i = 0; i < n; ++i) {
            parcalar.push_back(std::make_unique<Sekil>(om_govde(sekil, i)));
            if (!parcalar.back()->s) return kopru_hatasi();
            govde.push_back(parcalar.back()->s);
        }
    }
    std::vector<p::Govde> govdeler(govde.size());
    for (std::size_t i = 0; i < govde.size(); ++i)
        if (!brep(govde[i], govdeler[i].okunan)) return kopru_hatasi();
    if (secenekler.ag) {
        // The bridge keeps its text per thread: a failure's text is kept with its body.
        std::vector<std::optional<std::string>> hatalar(govde.size());
        tbb::parallel_for(std::size_t{0}, govde.size(), [&](std::size_t i) {
            gorunum_agi_dene(govde[i]);
            if (!brep(govde[i], govdeler[i].agli)) hatalar[i] = om_son_hata();
        });
        for (const auto& h : hatalar)
            if (h) return kopru_hatasi(*h);
    }
    return p::tamam_yaniti(govdeler);
}

// The whole of a regular file; false with errno set.
bool dosyayi_oku(const std::string& yol, Baytlar& cikti) {
    const int fd = open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st{};
    bool tamam = fstat(fd, &st) == 0;
    if (tamam && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        tamam = false;
    }
    if (tamam) {
        cikti.resize(static_cast<std::size_t>(st.st_size));
        std::size_t dolu = 0;
        while (dolu < cikti.size()) {
            const ssize_t k = read(fd, cikti.data() + dolu, cikti.size() - dolu);
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) {
                tamam = false;
                break;
            }
            if (k == 0) break;
            dolu += static_cast<std::size_t>(k);
        }
        cikti.resize(dolu);
    }
    const int hata = errno;
    close(fd);
    errno = hata;
    return tamam;
}

Baytlar isle(p::Tur tur, const Baytlar& veri) {
    switch (tur) {
    case p::Tur::Step:
    case p::Tur::Iges:
    case p::Tur::Brep: {
        const std::string yol(veri.begin(), veri.end());
        struct stat st{};
        if (stat(yol.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return p::hata_yaniti(p::kSiradanDegil);
        if (tur != p::Tur::Brep) {
            const Sekil sekil(tur == p::Tur::Step ? om_step_oku(yol.c_str())
                                                  : om_iges_oku(yol.c_str()));
            if (!sekil.s) return kopru_hatasi();
            return govdelere_ayir(sekil.s);
        }
        Baytlar dosya;
        if (!dosyayi_oku(yol, dosya)) {
            if (errno == ENOMEM) throw std::bad_alloc();
            // The program opened it a moment ago: it was changed or removed since.
            return p::hata_yaniti(errno == EINVAL ? p::kSiradanDegil : "BREP dosyası okunamadı");
        }
        if (p::metin_brep_mi({reinterpret_cast<const char*>(dosya.data()), dosya.size()}))
            return p::hata_yaniti(p::kMetinBrep);
        const Sekil sekil(om_brep_oku(dosya.data(), dosya.size()));
        dosya = {};
        if (!sekil.s) return kopru_hatasi();
        return govdelere_ayir(sekil.s);
    }
    case p::Tur::Govde: {
        adres_siniri(kGovdeTabani + 64 * std::uint64_t{veri.size()});
        std::size_t tuketilen = 0;
        const Sekil sekil(om_brep_oku_olcerek(veri.data(), veri.size(), &tuketilen));
        if (!sekil.s) return kopru_hatasi();
        if (secenekler.ag) gorunum_agi_dene(sekil.s);
        std::vector<p::Govde> govde(1);
        if (!brep(sekil.s, govde[0].agli)) return kopru_hatasi();
        return p::tamam_yaniti(govde, tuketilen);
    }
    }
    return p::hata_yaniti("geometri okuyucusu: bilinmeyen istek");
}

void deneme_yap() {
    if (secenekler.deneme == Deneme::Uyu) {
        for (;;) pause();
    }
    if (secenekler.deneme == Deneme::Dongu) {
        for (;;) asm volatile("");
    }
    if (secenekler.deneme == Deneme::Bellek) {
        // Touched page by page, so the allocation is real even without a limit.
        const std::uint64_t n = secenekler.adres + (256ull << 20);
        auto* b = static_cast<volatile char*>(::operator new(n));
        for (std::uint64_t i = 0; i < n; i += 4096) b[i] = 1;
        ::operator delete(const_cast<char*>(b));
    }
}

// Answers requests until the program closes the request pipe.
void* is(void*) {
    for (;;) {
        std::uint8_t bas[9];
        if (!hepsini_oku(bas, 1)) std::_Exit(0);  // end of the requests
        if (!hepsini_oku(bas + 1, 8)) std::_Exit(4);
        const auto tur = static_cast<p::Tur>(bas[0]);
        const std::uint64_t n = bayt::le_oku(bas + 1, 8);
        const bool yol = tur != p::Tur::Govde;
        if (n > (yol ? p::kEnUzunYol : p::kEnBuyukVeri)) std::_Exit(4);
        Baytlar yanit;
        try {
            Baytlar veri(n);
            if (!hepsini_oku(veri.data(), n)) std::_Exit(4);
            deneme_yap();
            yanit = isle(tur, veri);
        } catch (const std::bad_alloc&) {
            yanit = p::yanit_basi(p::Durum::Bellek);
        }
        adres_siniri(secenekler.adres);
        yanitla(yanit);
    }
}

bool secenekleri_oku(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto sonraki = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* d = nullptr;
        if (a == "--adres" && (d = sonraki())) {
            secenekler.adres = std::strtoull(d, nullptr, 10);
        } else if (a == "--cpu" && (d = sonraki())) {
            secenekler.cpu = std::strtod(d, nullptr);
            if (!(secenekler.cpu >= 1 && secenekler.cpu < 1e7)) return false;
        } else if (a == "--ebeveyn" && (d = sonraki())) {
            secenekler.ebeveyn = static_cast<pid_t>(std::strtol(d, nullptr, 10));
            if (secenekler.ebeveyn <= 0) return false;
        } else if (a == "--paralel" && (d = sonraki())) {
            secenekler.paralel = std::atoi(d);
            if (secenekler.paralel < 1 || secenekler.paralel > 1024) return false;
        } else if (a == "--ag" && i + 2 < argc) {
            secenekler.ag = true;
            secenekler.ag_carpani = std::strtod(argv[++i], nullptr);
            secenekler.ag_acisi = std::strtod(argv[++i], nullptr);
        } else if (a == "--deneme" && (d = sonraki())) {
            const std::string_view k = d;
            secenekler.deneme = k == "kesik"    ? Deneme::Kesik
                                : k == "uyu"    ? Deneme::Uyu
                                : k == "bellek" ? Deneme::Bellek
                                : k == "dongu"  ? Deneme::Dongu
                                                : Deneme::Yok;
            if (secenekler.deneme == Deneme::Yok) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The "memory" answer, made before any work so that it can be sent when nothing more can be
// allocated.
Baytlar bellek_yaniti;

// An exception that leaves one of the kernel's own worker threads (its parallel mesher) ends the
// process. When it is the kernel running out of memory under the address-space limit, the
// program is told so; anything else stays a crash.
[[noreturn]] void sonlandir() {
    const std::type_info* tur = abi::__cxa_current_exception_type();
    const std::string_view ad = tur != nullptr ? tur->name() : "";
    if (ad == typeid(std::bad_alloc).name() || ad.ends_with("Standard_OutOfMemory")) {
        std::size_t i = 0;
        while (i < bellek_yaniti.size()) {
            const ssize_t k = write(kYanitFd, bellek_yaniti.data() + i, bellek_yaniti.size() - i);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) break;
            i += static_cast<std::size_t>(k);
        }
        std::_Exit(0);
    }
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    // Killed by the kernel when the program ends; a program that ended before this line is
    // seen as a parent other than the one named.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!secenekleri_oku(argc, argv)) return 2;
    if (secenekler.ebeveyn != 0 && getppid() != secenekler.ebeveyn) return 5;
    // The program measures the reader's wall clock and the address-space limit bounds its
    // memory: the bridge's own per-call deadline and memory budget are off here.
    om_sinirlari_koy(0, 0);
    // The kernel's parallel meshing would start a worker per processor, each with its own stack
    // and malloc arena (64 MiB of address space each): under the address-space limit of a small
    // stored body they could not all start, and a worker that fails to start ends the process.
    // By default one helper thread and two arenas leave the limit to the work itself; all
    // threads share the two arenas.
    mallopt(M_ARENA_MAX, 2);
    const tbb::global_control paralellik(tbb::global_control::max_allowed_parallelism,
                                         static_cast<std::size_t>(secenekler.paralel));
    sinirlari_koy();
    if (fcntl(kYanitFd, F_GETFD) < 0) return 2;  // started without the answer pipe
    bellek_yaniti = p::yanit_basi(p::Durum::Bellek);
    std::set_terminate(sonlandir);

    pthread_attr_t nitelik;
    pthread_attr_init(&nitelik);
    pthread_attr_setstacksize(&nitelik, kIsYigini);
    pthread_t parcacik;
    if (pthread_create(&parcacik, &nitelik, is, nullptr) != 0) {
        // No room for the job's stack under the address-space limit.
        yanitla(p::yanit_basi(p::Durum::Bellek));
        return 0;
    }
    pthread_join(parcacik, nullptr);
    return 0;
}
