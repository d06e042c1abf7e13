// ag_bellek_olcumu — what a mesh of a box really asks of the solver, against the estimate made
// before meshing. A tool run by hand, one mesh at a time, never by CTest.
//
//   ag_bellek_olcumu [--isil] EN BOY YUKSEKLIK h DUZEY [h DUZEY]...
//
// Each pair meshes the box (EN × BOY × YUKSEKLIK mm) as the solve thread does (`cozumle`, the
// size check turned off) and stops where the driver would factorise: it runs CHOLMOD's symbolic
// analysis only, with the solver's settings, on the pattern of the stiffness matrix (the face at
// x = 0 held, three unknowns a node) and of the thermal matrix (one a node), and weighs the
// factor's size as the solver's memory check does (`seyrek::faktor_bellek_ihtiyaci`). No value
// is ever computed, so the run stays far below the memory it reports. One line per mesh:
//
//   h düzey düğüm eleman bilinmeyen lnz xsize statik_GiB modal_GiB ısıl_GiB
//   tahmin_statik_GiB tahmin_modal_GiB tahmin_ısıl_GiB ağ_s analiz_s tepe_GiB
//
// (buckling factors the static matrix: its count is the static one; modal adds the subspace
// blocks of 6 modes). The peak is this process's resident high-water mark so far. With --isil
// only the thermal matrix is analysed (the structural columns are then 0): its meshes are
// larger than a structural analysis of the same size could ever be.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <cholmod.h>

#include "cae_cozum.h"
#include "occ/occ.h"
#include "seyrek.h"

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

struct Sayim {
    double bilinmeyen = 0, lnz = 0, xsize = 0, gereken = 0;
};

// The symbolic analysis of the matrix on the node adjacency with `bilesen` unknowns a node,
// the nodes at x = 0 held; `ek_bayt` as the driver passes it.
Sayim sembolik(const HacimAgi& ag, const std::vector<std::vector<std::uint32_t>>& komsu,
               std::size_t bilesen, double ek_bayt) {
    std::vector<bool> sabit(ag.dugumler.size() * bilesen, false);
    for (std::size_t i = 0; i < ag.dugumler.size(); ++i)
        if (ag.dugumler[i][0] < 1e-9)
            for (std::size_t c = 0; c < bilesen; ++c) sabit[i * bilesen + c] = true;
    const DofHaritasi h = DofHaritasi::yeni(ag.dugumler.size(), bilesen, sabit);
    // The upper triangle in the solver's order: free unknowns numbered by node, then component.
    std::size_t ucgen = 0;
    for (std::size_t v = 0; v < komsu.size(); ++v)
        for (std::size_t c = 0; c < bilesen; ++c) {
            const auto e = h.esleme[bilesen * v + c];
            if (!e) continue;
            for (const std::uint32_t k : komsu[v])
                for (std::size_t cc = 0; cc < bilesen; ++cc)
                    if (const auto f = h.esleme[bilesen * k + cc]; f && *f <= *e) ++ucgen;
        }
    // The solver's ordering (AMD alone, postordered by default); its other settings concern the
    // numeric factor only.
    cholmod_common c;
    cholmod_start(&c);
    c.print = 0;
    c.nmethods = 1;
    c.method[0].ordering = CHOLMOD_AMD;
    cholmod_sparse* a =
        cholmod_allocate_sparse(h.serbest, h.serbest, ucgen, 1, 1, 1, CHOLMOD_PATTERN, &c);
    int* p = static_cast<int*>(a->p);
    int* r = static_cast<int*>(a->i);
    std::size_t q = 0, sutun = 0;
    for (std::size_t v = 0; v < komsu.size(); ++v)
        for (std::size_t cc = 0; cc < bilesen; ++cc) {
            const auto e = h.esleme[bilesen * v + cc];
            if (!e) continue;
            p[sutun++] = int(q);
            for (const std::uint32_t k : komsu[v])
                for (std::size_t c2 = 0; c2 < bilesen; ++c2)
                    if (const auto f = h.esleme[bilesen * k + c2]; f && *f <= *e) r[q++] = int(*f);
        }
    p[sutun] = int(q);
    cholmod_factor* l = cholmod_analyze(a, &c);
    Sayim s;
    s.bilinmeyen = double(h.serbest);
    if (l != nullptr) {
        const bool super = l->is_super;
        s.lnz = c.lnz;
        s.xsize = super ? double(l->xsize) : 0.0;
        const double n = double(h.serbest);
        const double matris_bayt = 12.0 * double(ucgen) + 8.0 * n;
        const double is_bayt = 8.0 * double(super ? l->maxcsize : 0) + 48.0 * n + ek_bayt;
        s.gereken = seyrek::faktor_bellek_ihtiyaci(super, s.xsize, s.lnz, matris_bayt, is_bayt);
        cholmod_free_factor(&l, &c);
    }
    cholmod_free_sparse(&a, &c);
    cholmod_finish(&c);
    return s;
}

double tepe_bellek() {
    std::ifstream f("/proc/self/status");
    std::string satir;
    while (std::getline(f, satir))
        if (satir.rfind("VmHWM:", 0) == 0) return std::atof(satir.c_str() + 6) * 1024.0;
    return 0;
}

double saniye(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const bool yalniz_isil = argc > 1 && std::string(argv[1]) == "--isil";
    if (yalniz_isil) {
        --argc;
        ++argv;
    }
    if (argc < 6 || (argc - 4) % 2 != 0) {
        std::fprintf(stderr, "kullanım: %s EN BOY YUKSEKLIK h DUZEY [h DUZEY]...\n", argv[0]);
        return 2;
    }
    const double en = std::atof(argv[1]), boy = std::atof(argv[2]), yuk = std::atof(argv[3]);
    const double cerceve[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    const occ::Sekil govde(om_kutu(cerceve, en, boy, yuk));
    const double hacim = en * boy * yuk, alan = 2 * (en * boy + en * yuk + boy * yuk);
    cae_cozum::deneme::fiziksel_bellek = 1e18;  // the check under study must not stop the mesh
    std::printf(
        "h düzey düğüm eleman bilinmeyen lnz xsize statik_GiB modal_GiB ısıl_GiB "
        "tahmin_statik_GiB tahmin_modal_GiB tahmin_ısıl_GiB ağ_s analiz_s tepe_GiB\n");
    for (int i = 4; i + 1 < argc; i += 2) {
        const double h = std::atof(argv[i]);
        const auto duzey = static_cast<std::uint8_t>(std::atoi(argv[i + 1]));
        cae_oturum::CozumGirdisi girdi{tanim::Analiz{}, govde};
        girdi.analiz.tur = tanim::AnalizTuru::statik;
        girdi.analiz.ag = {h, duzey};
        std::atomic<bool> iptal{false};
        const cozum::Ilerleme ilerleme{[](std::string_view) {}, iptal};
        const auto t0 = std::chrono::steady_clock::now();
        double ag_s = 0, analiz_s = 0;
        std::size_t dugum = 0, eleman = 0;
        Sayim yapisal, isil;
        const auto s = cae_cozum::cozumle(girdi, ilerleme,
                                          [&](const tanim::Analiz& a, const HacimAgi& ag,
                                              const cozum::Ilerleme&) -> Netice<Sonuc> {
                                              ag_s = saniye(t0);
                                              const auto t1 = std::chrono::steady_clock::now();
                                              dugum = ag.dugumler.size();
                                              eleman = ag.elemanlar.size();
                                              const auto komsu = ag.komsuluk();
                                              if (!yalniz_isil) yapisal = sembolik(ag, komsu, 3, 0);
                                              isil = sembolik(ag, komsu, 1, 0);
                                              analiz_s = saniye(t1);
                                              (void)a;
                                              return Hata{"yeter"};
                                          });
        if (!s && s.hata() != "yeter") {
            std::printf("%g %d hata: %s\n", h, int(duzey), s.hata().c_str());
            continue;
        }
        // The modal driver's subspace blocks (6 modes: 14 vectors, six blocks of them).
        const double modal = yapisal.gereken + 6.0 * 8.0 * yapisal.bilinmeyen * 14.0;
        using tanim::AnalizTuru;
        const auto tahmin = [&](AnalizTuru tur) {
            return cae_cozum::ag_tahmini(hacim, alan, h, duzey, tur).bellek / kGiB;
        };
        std::printf("%g %d %zu %zu %.0f %.0f %.0f %.3f %.3f %.3f %.3f %.3f %.3f %.1f %.1f %.2f\n",
                    h, int(duzey), dugum, eleman, yapisal.bilinmeyen, yapisal.lnz, yapisal.xsize,
                    yapisal.gereken / kGiB, modal / kGiB, isil.gereken / kGiB,
                    tahmin(AnalizTuru::statik), tahmin(AnalizTuru::modal), tahmin(AnalizTuru::isil),
                    ag_s, analiz_s, tepe_bellek() / kGiB);
        std::fflush(stdout);
    }
    return 0;
}
