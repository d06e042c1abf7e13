// cae_kiyas — side-by-side measurement of our solver against CalculiX on identical meshes.
//
//   cae_kiyas [--yalniz-biz] [--sakla] [--ccx-tek-cozucu] [--is-parcacigi N] [--mod K]
//             [--mesgul N] [--durum AD]...
//
// --mod K asks K modes (or buckling factors) of both solvers in the eigen cases. --mesgul N
// runs N busy loops in child processes for the whole measurement (ended by their ids).
// Each line also gives both resident peaks: CalculiX's from its own process, ours as this
// process's high-water mark right after our solve, so ours is meaningful for the first case
// of a run only (give one --durum per run to compare memory).
//
// --is-parcacigi N gives both solvers N threads (OPENBLAS_NUM_THREADS for ours,
// OMP_NUM_THREADS and the equation solver's count for CalculiX); by default ours follows
// its own rule and CalculiX gets one thread per processor.
//
// Every case builds a structured mesh, runs `cozum::coz` and times its phases from the
// stage texts; it then writes the same mesh, supports and discrete loads as a CalculiX
// input deck, runs `ccx` on it and compares the results. One line per case:
// our phases, our total, CalculiX's wall time, the ratio, the factorisation's GFLOP/s with
// its thread count, and the agreement (largest difference relative to the largest value).
// Without `ccx` on the path, or with --yalniz-biz, only our half runs. With --sakla the
// CalculiX folder (deck and output) is kept and its path printed. --ccx-tek-cozucu runs
// CalculiX's equation solver on one thread for static steps too (its multithreaded solver
// has given run-to-run different static results here, as it does for eigen steps).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "../mesgul_donguler.h"
#include "cozum.h"
#include "izgara.h"

namespace {

namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;
using tanim::Analiz;
using tanim::AnalizTuru;
using tanim::Kosul;

double saniye(Saat::time_point a, Saat::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Durum {
    const char* ad;
    AnalizTuru tur;
    unsigned nx, ny, nz;
    double lx, ly, lz;
    uint32_t sabit_yuz, yuk_yuz;
    uint32_t mod_sayisi;
};

// Beams 200 × 20 × 20 clamped on face 1 and loaded at face 2; columns 10 × 10 × 200 clamped
// at the bottom and pushed at the top.
const Durum kDurumlar[] = {
    {"kiris-50x6x6-statik", AnalizTuru::statik, 50, 6, 6, 200, 20, 20, 1, 2, 6},
    {"kiris-50x6x6-modal", AnalizTuru::modal, 50, 6, 6, 200, 20, 20, 1, 2, 6},
    {"kolon-4x4x80-burkulma", AnalizTuru::burkulma, 4, 4, 80, 10, 10, 200, 5, 6, 4},
    {"kiris-100x10x10-statik", AnalizTuru::statik, 100, 10, 10, 200, 20, 20, 1, 2, 6},
    {"kiris-100x10x10-modal", AnalizTuru::modal, 100, 10, 10, 200, 20, 20, 1, 2, 6},
    {"kolon-8x8x160-burkulma", AnalizTuru::burkulma, 8, 8, 160, 10, 10, 200, 5, 6, 4},
};

Analiz analiz(const Durum& d) {
    Analiz a = Analiz::yeni(1, d.tur, 1);
    a.mod_sayisi = d.mod_sayisi;
    a.kosullar.push_back(Kosul{Kosul::Sabit{{d.sabit_yuz}}});
    if (d.tur != AnalizTuru::modal)
        a.kosullar.push_back(Kosul{Kosul::Kuvvet{{d.yuk_yuz}, {0, 0, -1000}}});
    return a;
}

// ---- Our half ----

struct BizimSonuc {
    std::string hata;
    std::vector<std::pair<std::string, double>> evreler;  // stage text, seconds in it
    double toplam = 0;
    double gflops = 0;
    int is_parcacigi = 0;
    size_t serbest = 0;
    double tepe_mb = 0;  // this process's resident high-water mark after the solve
    Sonuc sonuc;
};

double tepe_mb(const rusage& r) { return double(r.ru_maxrss) / 1024.0; }

// The stage text without its count, for a short label.
std::string kisa(const std::string& metin) {
    const size_t p = metin.find(" (");
    return p == std::string::npos ? metin : metin.substr(0, p);
}

BizimSonuc biz(const Analiz& a, const HacimAgi& ag) {
    BizimSonuc b;
    std::atomic<bool> iptal{false};
    std::vector<std::pair<std::string, Saat::time_point>> anlar;
    cozum::Ilerleme il{[&](std::string_view m) { anlar.emplace_back(std::string(m), Saat::now()); },
                       iptal};
    const auto bas = Saat::now();
    auto s = cozum::coz(a, ag, il);
    const auto son = Saat::now();
    b.toplam = saniye(bas, son);
    rusage r{};
    if (getrusage(RUSAGE_SELF, &r) == 0) b.tepe_mb = tepe_mb(r);
    // Passes of the eigen solver are added up under one label.
    for (size_t i = 0; i < anlar.size(); ++i) {
        std::string ad = kisa(anlar[i].first);
        if (const size_t p = ad.find(": yineleme"); p != std::string::npos) ad = ad.substr(0, p);
        const double t = saniye(anlar[i].second, i + 1 < anlar.size() ? anlar[i + 1].second : son);
        if (!b.evreler.empty() && b.evreler.back().first == ad)
            b.evreler.back().second += t;
        else
            b.evreler.emplace_back(ad, t);
    }
    if (!s) {
        b.hata = s.hata();
        return b;
    }
    b.sonuc = std::move(*s);

    // The factorisation once more on its own, for its operation count and thread count.
    auto y = cozum::yapisal_kur(a, ag, ag.komsuluk(), il);
    if (!y) return b;
    b.serbest = y->harita.serbest;
    const auto f0 = Saat::now();
    auto f = y->rijitlik.faktor();
    const auto f1 = Saat::now();
    if (f) {
        b.gflops = f->bilgi().flop / saniye(f0, f1) * 1e-9;
        b.is_parcacigi = f->bilgi().is_parcacigi;
    }
    return b;
}

// Our values to compare: uz of the nodes of the loaded face, or the mode values.
std::vector<double> bizim_degerler(const Durum& d, const HacimAgi& ag, const BizimSonuc& b,
                                   const std::vector<uint32_t>& uc) {
    std::vector<double> v;
    if (d.tur == AnalizTuru::statik) {
        const cozum::Gorunum g = cozum::gorunum(d.tur, ag);
        for (uint32_t n : uc) v.push_back(b.sonuc.vektor.at(g.dugum_nokta[n])[2]);
    } else {
        for (const auto& m : b.sonuc.modlar) v.push_back(m.deger);
    }
    return v;
}

// ---- CalculiX half ----

// Runs a program without a shell, output discarded; its exit status or -1, and its resident
// peak in MB.
int calistir(const std::vector<std::string>& arguman, const fs::path& klasor,
             const std::vector<std::pair<std::string, std::string>>& ortam, double& tepe) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(klasor.c_str()) != 0) _exit(127);
        for (const auto& [ad, deger] : ortam) setenv(ad.c_str(), deger.c_str(), 1);
        const int bos = open("/dev/null", O_WRONLY);
        if (bos >= 0) {
            dup2(bos, 1);
            dup2(bos, 2);
        }
        std::vector<char*> argv;
        for (const auto& a : arguman) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int durum = 0;
    rusage r{};
    if (wait4(pid, &durum, 0, &r) < 0) return -1;
    tepe = tepe_mb(r);
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
}

bool yolda_var(const std::string& program) {
    const char* yol = std::getenv("PATH");
    std::stringstream ss(yol ? yol : "");
    for (std::string k; std::getline(ss, k, ':');)
        if (!k.empty() && access((fs::path(k) / program).c_str(), X_OK) == 0) return true;
    return false;
}

void dugum_listesi(std::ofstream& o, const std::vector<uint32_t>& d) {
    for (size_t i = 0; i < d.size(); ++i)
        o << d[i] + 1 << ((i + 1) % 16 == 0 || i + 1 == d.size() ? "\n" : ", ");
}

// The input deck: same nodes, elements (our node order is C3D10's), clamped nodes and the
// free-dof entries of our load vector.
void deste_yaz(const fs::path& dosya, const Durum& d, const Analiz& a, const HacimAgi& ag,
               const std::vector<uint32_t>& sabit, const std::vector<uint32_t>& uc) {
    std::ofstream o(dosya);
    o << "*HEADING\ncae_kiyas " << d.ad << "\n*NODE, NSET=NALL\n";
    for (size_t i = 0; i < ag.dugumler.size(); ++i) {
        const auto& p = ag.dugumler[i];
        o << fmt::format("{}, {:.12e}, {:.12e}, {:.12e}\n", i + 1, p[0], p[1], p[2]);
    }
    o << "*ELEMENT, TYPE=C3D10, ELSET=EALL\n";
    for (size_t i = 0; i < ag.elemanlar.size(); ++i) {
        o << i + 1;
        for (uint32_t n : ag.elemanlar[i]) o << ", " << n + 1;
        o << "\n";
    }
    o << "*NSET, NSET=NSABIT\n";
    dugum_listesi(o, sabit);
    o << "*NSET, NSET=NUC\n";
    dugum_listesi(o, uc);
    o << "*BOUNDARY\nNSABIT, 1, 3\n";
    o << fmt::format("*MATERIAL, NAME=M\n*ELASTIC\n{:.12e}, {:.12e}\n*DENSITY\n{:.12e}\n",
                     a.malzeme.e, a.malzeme.nu, a.malzeme.yogunluk * 1e-12);
    o << "*SOLID SECTION, ELSET=EALL, MATERIAL=M\n*STEP\n";
    std::vector<bool> tutulan(ag.dugumler.size(), false);
    for (uint32_t n : sabit) tutulan[n] = true;
    std::string yukler = "*CLOAD\n";
    const auto f = cozum::yuk_vektoru(a, ag);
    for (size_t j = 0; j < f.size(); ++j)
        if (f[j] != 0 && !tutulan[j / 3])
            yukler += fmt::format("{}, {}, {:.12e}\n", j / 3 + 1, j % 3 + 1, f[j]);
    switch (d.tur) {
        case AnalizTuru::statik:
            o << "*STATIC\n" << yukler << "*NODE PRINT, NSET=NUC\nU\n";
            break;
        case AnalizTuru::modal:
            o << "*FREQUENCY\n" << d.mod_sayisi << "\n";
            break;
        default:
            o << "*BUCKLE\n" << d.mod_sayisi << "\n" << yukler;
            break;
    }
    o << "*END STEP\n";
}

std::vector<std::string> parcala(const std::string& satir) {
    std::stringstream ss(satir);
    std::vector<std::string> p;
    for (std::string s; ss >> s;) p.push_back(s);
    return p;
}

bool tamsayi_mi(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads uz per node of the printed set, the frequencies (cycles/time) or the buckling factors.
std::vector<double> dat_oku(const fs::path& dosya, const Durum& d,
                            const std::vector<uint32_t>& uc) {
    std::ifstream f(dosya);
    const char* baslik = d.tur == AnalizTuru::statik ? "displacements (vx,vy,vz)"
                         : d.tur == AnalizTuru::modal
                             ? "E I G E N V A L U E   O U T P U T"
                             : "B U C K L I N G   F A C T O R   O U T P U T";
    const size_t sutun = d.tur == AnalizTuru::statik ? 4 : d.tur == AnalizTuru::modal ? 5 : 2;
    const size_t alinan = d.tur == AnalizTuru::statik ? 3 : d.tur == AnalizTuru::modal ? 3 : 1;
    std::vector<std::pair<long, double>> satirlar;
    bool icinde = false;
    for (std::string s; std::getline(f, s);) {
        if (s.find(baslik) != std::string::npos) {
            icinde = true;
            continue;
        }
        if (!icinde) continue;
        const auto p = parcala(s);
        if (p.size() == sutun && tamsayi_mi(p[0]))
            satirlar.emplace_back(std::stol(p[0]), std::stod(p[alinan]));
        else if (!satirlar.empty() && !p.empty())
            break;
    }
    std::vector<double> v;
    if (d.tur == AnalizTuru::statik) {
        for (uint32_t n : uc)
            for (const auto& [no, x] : satirlar)
                if (no == long(n) + 1) v.push_back(x);
    } else {
        for (const auto& s : satirlar) v.push_back(s.second);
    }
    return v;
}

struct CcxSonucu {
    std::string hata;
    double sure = 0;
    double tepe_mb = 0;
    std::vector<double> degerler;
    std::string klasor;  // kept folder, when asked for
};

CcxSonucu ccx(const Durum& d, const Analiz& a, const HacimAgi& ag, const std::vector<uint32_t>& uc,
              unsigned is_parcacigi, bool sakla, bool tek_cozucu) {
    CcxSonucu c;
    char sablon[] = "/tmp/cae_kiyas_XXXXXX";
    if (!mkdtemp(sablon)) return {"geçici klasör açılamadı", 0, 0, {}, {}};
    const fs::path klasor = sablon;
    std::vector<uint32_t> sabit = cozum::yuz_dugumleri(ag, {d.sabit_yuz});
    deste_yaz(klasor / "is.inp", d, a, ag, sabit, uc);
    const std::string islemci = std::to_string(
        is_parcacigi ? is_parcacigi : std::max(1u, std::thread::hardware_concurrency()));
    const bool tek = tek_cozucu || d.tur != AnalizTuru::statik;
    const auto bas = Saat::now();
    const int kod = calistir(
        {"ccx", "-i", "is"}, klasor,
        {{"OMP_NUM_THREADS", islemci}, {"CCX_NPROC_EQUATION_SOLVER", tek ? "1" : islemci}},
        c.tepe_mb);
    c.sure = saniye(bas, Saat::now());
    if (kod != 0)
        c.hata = fmt::format("ccx çıkış kodu {}", kod);
    else
        c.degerler = dat_oku(klasor / "is.dat", d, uc);
    if (sakla) {
        c.klasor = klasor.string();
    } else {
        std::error_code hata;
        fs::remove_all(klasor, hata);
    }
    return c;
}

double uyum(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size() || a.empty()) return std::nan("");
    double fark = 0, olcek = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        fark = std::max(fark, std::fabs(a[i] - b[i]));
        olcek = std::max(olcek, std::fabs(b[i]));
    }
    return olcek > 0 ? fark / olcek : fark;
}

}  // namespace

int main(int argc, char** argv) {
    bool yalniz_biz = false, sakla = false, tek_cozucu = false;
    unsigned is_parcacigi = 0, mod = 0, mesgul = 0;
    std::vector<std::string> secilen;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--yalniz-biz") {
            yalniz_biz = true;
        } else if (a == "--sakla") {
            sakla = true;
        } else if (a == "--ccx-tek-cozucu") {
            tek_cozucu = true;
        } else if (a == "--is-parcacigi" && i + 1 < argc) {
            is_parcacigi = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
            if (is_parcacigi == 0) is_parcacigi = 1;
            setenv("OPENBLAS_NUM_THREADS", std::to_string(is_parcacigi).c_str(), 1);
        } else if (a == "--mod" && i + 1 < argc) {
            mod = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--mesgul" && i + 1 < argc) {
            mesgul = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--durum" && i + 1 < argc) {
            secilen.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "kullanım: cae_kiyas [--yalniz-biz] [--sakla] [--ccx-tek-cozucu] "
                         "[--is-parcacigi N] [--mod K] [--mesgul N] [--durum AD]...\ndurumlar:");
            for (const auto& d : kDurumlar) std::fprintf(stderr, " %s", d.ad);
            std::fprintf(stderr, "\n");
            return 2;
        }
    }
    if (!yalniz_biz && !yolda_var("ccx")) {
        std::printf(
            "ccx bulunamadı: yan yana karşılaştırma için calculix-ccx paketi kurulmalı; "
            "yalnız bizim çözümümüz ölçülüyor.\n");
        yalniz_biz = true;
    }
    const MesgulDonguler donguler(mesgul);
    if (mesgul > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (Durum d : kDurumlar) {
        if (mod > 0 && d.tur != AnalizTuru::statik) d.mod_sayisi = mod;
        if (!secilen.empty() && std::find(secilen.begin(), secilen.end(), d.ad) == secilen.end())
            continue;
        auto dogrusal = izgara::kutu(d.nx, d.ny, d.nz, d.lx, d.ly, d.lz).ikinci_derece();
        if (!dogrusal) {
            std::printf("%s: %s\n", d.ad, dogrusal.hata().c_str());
            continue;
        }
        const HacimAgi& ag = *dogrusal;
        const Analiz a = analiz(d);
        const auto uc = cozum::yuz_dugumleri(ag, {d.yuk_yuz});
        const BizimSonuc b = biz(a, ag);
        std::string satir = fmt::format("{}: ", d.ad);
        if (!b.hata.empty()) {
            std::printf("%sbiz: %s\n", satir.c_str(), b.hata.c_str());
            std::fflush(stdout);
            continue;
        }
        satir += fmt::format("{} bilinmeyen | biz:", b.serbest);
        for (const auto& [ad, t] : b.evreler) satir += fmt::format(" {} {:.2f} s;", ad, t);
        satir += fmt::format(
            " toplam {:.2f} s, tepe {:.0f} MB | çarpanlara ayırma {:.1f} GFLOP/s, {} iş parçacığı",
            b.toplam, b.tepe_mb, b.gflops, b.is_parcacigi);
        if (!yalniz_biz) {
            const CcxSonucu c = ccx(d, a, ag, uc, is_parcacigi, sakla, tek_cozucu);
            if (!c.klasor.empty()) satir += fmt::format(" | klasör {}", c.klasor);
            if (!c.hata.empty()) {
                satir += fmt::format(" | CalculiX: {}", c.hata);
            } else {
                const auto bizimki = bizim_degerler(d, ag, b, uc);
                satir += fmt::format(
                    " | CalculiX {:.2f} s, tepe {:.0f} MB | oran {:.2f}, bellek oranı {:.2f} | uyum "
                    "{:.1e}",
                    c.sure, c.tepe_mb, b.toplam / c.sure, b.tepe_mb / c.tepe_mb,
                    uyum(bizimki, c.degerler));
                if (!bizimki.empty() && bizimki.size() == c.degerler.size())
                    satir += fmt::format(" (ilk değer {:.7g} / {:.7g})", bizimki[0], c.degerler[0]);
            }
        }
        std::printf("%s\n", satir.c_str());
        std::fflush(stdout);
    }
    return 0;
}
