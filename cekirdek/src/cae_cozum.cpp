// cae_cozum.cpp — the solve of one analysis, as its thread runs it.
//
// Index
//   1. The mesher's request
//   2. The size estimate before meshing
//   3. The linear mesh with face numbers
//   4. The solve, step by step
#include "cae_cozum.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "cae_mesajlari.h"
#include "egri_ag.h"
#include "hacim.h"
#include "occ/occ.h"
#include "yakalanan.h"

namespace cae_cozum {

// ============================================================================================
// 1. The mesher's request
// ============================================================================================

Netice<AgIstegi> ag_girdisi(const std::array<double, 11>& olcu, const tanim::AgAyari& ayar) {
    AgIstegi istek;
    // The size the user set, when it is a positive number; else a twentieth of the diagonal.
    const double kosegen = std::hypot(olcu[8] - olcu[5], olcu[9] - olcu[6], olcu[10] - olcu[7]);
    istek.h = ayar.boyut > 0 ? ayar.boyut : kosegen / 20.0;
    // An infinite size is no size either: the mesher cannot work with it.
    if (!(istek.h > 0 && std::isfinite(istek.h)))
        return Hata{"Eleman boyu sıfırdan büyük olmalı"};
    constexpr double kIncelik[6] = {0.0, 0.0, 0.25, 0.5, 0.75, 1.0};
    istek.incelik = kIncelik[std::min<unsigned>(ayar.incelik, 5)];
    istek.sapma = std::max(0.02 * istek.h, 0.0001);
    return istek;
}

// ============================================================================================
// 2. The size estimate before meshing
// ============================================================================================

namespace {
constexpr double kGB = 1024.0 * 1024.0 * 1024.0;
}  // namespace

AgTahmini ag_tahmini(double hacim, double alan, double h, std::uint8_t incelik,
                     tanim::AnalizTuru tur) {
    // Tetrahedra per h³ of volume by fineness level; measured on boxes, cylinders, spheres, a
    // plate, an L-bracket, a torus and a filleted block (finer levels refine curved faces).
    constexpr double kHacimde[6] = {4.4, 4.4, 4.4, 4.6, 5.0, 6.4};
    // The memory's margin by fineness level (the constants are explained in the header).
    constexpr double kBellekDuzey[6] = {1.0, 1.0, 1.0, 1.01, 1.02, 1.03};
    const unsigned duzey = std::min<unsigned>(incelik, 5);
    AgTahmini t;
    if (!(h > 0) || !std::isfinite(h)) return t;
    const double v = std::max(hacim, 0.0) / (h * h * h);
    const double a = std::max(alan, 0.0) / (h * h);
    const auto dugum = [&](double k) { return 1.45 * (k * v + 1.2 * a) + 2.0 * a; };
    t.tet = kHacimde[duzey] * v + 1.2 * a;
    t.dugum = dugum(kHacimde[duzey]);
    // What the solver weighs after its symbolic analysis grows as the 1.55th power of the
    // nodes; it follows the base level's count, which fine meshes keep at every level.
    double tur_carpani = 1.0;
    if (tur == tanim::AnalizTuru::modal || tur == tanim::AnalizTuru::burkulma) tur_carpani = 1.03;
    if (tur == tanim::AnalizTuru::isil) tur_carpani = 0.085;
    t.bellek = 0.485 * kGB * std::pow(3.0 * dugum(kHacimde[0]) / 48000.0, 1.55) *
               kBellekDuzey[duzey] * tur_carpani;
    return t;
}

Netice<void> boyut_denetimi(const AgTahmini& tahmin, double fiziksel_bellek) {
    const double kullanilabilir = fiziksel_bellek / 2;
    if (!(kullanilabilir > 0) || !(tahmin.bellek > kullanilabilir)) return {};
    return Hata{fmt::format("Ağ çok büyük olur: yaklaşık {} düğüm, yaklaşık {} GB bellek gerekir "
                            "({} GB kullanılabilir). Eleman boyunu büyütün.",
                            iki_anlamli(tahmin.dugum), iki_anlamli(tahmin.bellek / kGB),
                            iki_anlamli(kullanilabilir / kGB))};
}

double fiziksel_bellek() {
    const long sayfa = sysconf(_SC_PHYS_PAGES), boy = sysconf(_SC_PAGE_SIZE);
    return sayfa > 0 && boy > 0 ? double(sayfa) * double(boy) : 0.0;
}

std::string iki_anlamli(double x) {
    if (!(x > 0) || !std::isfinite(x)) return "0";
    const double olcek = std::pow(10.0, std::floor(std::log10(x)) - 1);
    const double y = std::round(x / olcek) * olcek;  // 9.96 → 10: one digit more before the point
    const int ondalik = std::max(0, 1 - int(std::floor(std::log10(y))));
    return fmt::format("{:.{}f}", y, ondalik);
}

// ============================================================================================
// 3. The linear mesh with face numbers
// ============================================================================================

DogrusalAg yuzlu_dogrusal_ag(const occ::TetAgi& hacim) {
    DogrusalAg d;
    const std::size_t n = hacim.dugum_sayisi();
    const double* x = hacim.dugumler();
    d.dugumler.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        d.dugumler.push_back({x[3 * i], x[3 * i + 1], x[3 * i + 2]});

    // Node numbers pass unchanged (a negative one becomes a huge one); the quadratic
    // conversion refuses any that is out of range.
    const auto no = [](int i) { return static_cast<std::uint32_t>(i); };
    const int* t = hacim.tetler();
    d.tetler.reserve(hacim.tet_sayisi());
    for (std::size_t i = 0; i < hacim.tet_sayisi(); ++i)
        d.tetler.push_back({no(t[4 * i]), no(t[4 * i + 1]), no(t[4 * i + 2]), no(t[4 * i + 3])});
    const int* u = hacim.yuzeyler();
    d.sinir_ucgenleri.reserve(hacim.yuzey_sayisi());
    for (std::size_t i = 0; i < hacim.yuzey_sayisi(); ++i)
        d.sinir_ucgenleri.push_back({no(u[3 * i]), no(u[3 * i + 1]), no(u[3 * i + 2])});

    // The face of the source triangle nearest to each boundary triangle's centroid.
    const std::size_t ks = hacim.kaynak_sayisi();
    const std::span<const double> kaynak(hacim.kaynak(), 9 * ks);
    std::vector<std::uint32_t> kaynak_yuz(ks);
    for (std::size_t i = 0; i < ks; ++i)
        kaynak_yuz[i] = static_cast<std::uint32_t>(hacim.kaynak_yuz()[i]);
    const Eslestirici eslestirici = Eslestirici::yeni(kaynak);
    d.ucgen_yuzleri.reserve(d.sinir_ucgenleri.size());
    for (const auto& ucgen : d.sinir_ucgenleri) {
        std::array<double, 3> merkez{};
        bool gecerli = true;
        for (const std::uint32_t k : ucgen) {
            if (k >= n) {
                gecerli = false;
                break;
            }
            for (int j = 0; j < 3; ++j) merkez[j] += d.dugumler[k][j] / 3.0;
        }
        d.ucgen_yuzleri.push_back(gecerli ? eslestirici.bul(merkez, kaynak_yuz) : 0u);
    }
    return d;
}

// ============================================================================================
// 4. The solve, step by step
// ============================================================================================

namespace {

// The steps of one solve; the first error ends them and is the outcome. May throw (`cozumle`
// catches).
Netice<Sonuc> adimlar(const cae_oturum::CozumGirdisi& girdi, const cozum::Ilerleme& ilerleme,
                      const Surucu& surucu) {
    // 1. Measure the body; a failure is the bridge's last error text of this thread.
    std::array<double, 11> olcu{};
    if (om_ozellik(girdi.govde.tutamak(), olcu.data()) == 0) return Hata{occ::son_hata()};

    // 2. Element size h, the mesher's fineness and surface deflection.
    const Netice<AgIstegi> istek = ag_girdisi(olcu, girdi.analiz.ag);

    // 3. Stage "Ağ oluşturuluyor".
    ilerleme.bildir("Ağ oluşturuluyor");

    // 4. h must be greater than 0: "Eleman boyu sıfırdan büyük olmalı".
    if (!istek) return Hata{istek.hata()};

    // A mesh whose solve would not fit the machine is refused before it is made.
    const AgTahmini tahmin =
        ag_tahmini(olcu[0], olcu[1], istek->h, girdi.analiz.ag.incelik, girdi.analiz.tur);
    NETICE_DENE(boyut_denetimi(
        tahmin, deneme::fiziksel_bellek > 0 ? deneme::fiziksel_bellek : fiziksel_bellek()));

    if (ilerleme.iptal_istendi()) return Hata{cozum::IPTAL_EDILDI};
    DogrusalAg dogrusal;
    {
        // 5. Volume mesh: "Hacim ağı üretilemedi", or the mesher's own text. The mesher stops
        // soon after the cancel flag is set; whatever it then returns, the outcome is the
        // cancel.
        Netice<occ::TetAgi> hacim = occ::TetAgi::olustur(
            girdi.govde, istek->h, istek->incelik, istek->sapma, &ilerleme.iptal);
        if (ilerleme.iptal_istendi()) return Hata{cozum::IPTAL_EDILDI};
        if (!hacim) return Hata{hacim.hata()};
        // 6. Read the mesh out and number the boundary triangles by face.
        dogrusal = yuzlu_dogrusal_ag(*hacim);
    }  // the volume mesh is released here

    // 7. "Ağda eleman yok".
    if (dogrusal.tetler.empty()) return Hata{"Ağda eleman yok"};

    // 8. The quadratic mesh: "Ağda hacmi sıfır eleman var" for a degenerate tetrahedron.
    NETICE_AL(ikinci, dogrusal.ikinci_derece());
    dogrusal = DogrusalAg{};
    // Its boundary nodes go onto the CAD faces and edges (within the mesher's deflection and a
    // quarter of an edge), so elements along curved faces are curved; elements that this would
    // turn inside out stay straight. Only coordinates change.
    egri_ag::egrilestir(girdi.govde, ikinci, istek->sapma);

    // 9. Stage "Ağ: {} düğüm, {} eleman", mid-edge nodes counted.
    ilerleme.bildir(fmt::format("Ağ: {} düğüm, {} eleman", ikinci.dugumler.size(),
                                ikinci.elemanlar.size()));

    // 10. The driver: its result or its text ("İptal edildi" when it finds the flag set).
    return surucu(girdi.analiz, ikinci, ilerleme);
}

}  // namespace

Netice<Sonuc> cozumle(const cae_oturum::CozumGirdisi& girdi, const cozum::Ilerleme& ilerleme,
                      const Surucu& surucu) {
    // Anything thrown on the way (out of memory, a failed internal check, a throwing
    // driver): "Çözücü beklenmedik biçimde durdu", and the cause on stderr.
    try {
        return adimlar(girdi, ilerleme, surucu);
    } catch (...) {
        yakalanan::yaz("çözüm");
        return Hata{kBeklenmedik};
    }
}

}  // namespace cae_cozum
