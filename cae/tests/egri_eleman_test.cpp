// Analyses on curved (isoparametric) meshes: a quarter ring whose every node, mid-edge nodes
// included, lies on the exact cylinders, against the same grid with straight elements.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <numbers>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

constexpr double kA = 50, kB = 100, kL = 20;  // bore, outside radius, length (mm)

HacimAgi egri_halka(unsigned nr, unsigned nt, unsigned nz) {
    return izgara::egri(nr, nt, nz, izgara::halka(kA, kB, kL));
}
HacimAgi duz_halka(unsigned nr, unsigned nt, unsigned nz) {
    return ikinci(izgara::olustur(nr, nt, nz, izgara::halka(kA, kB, kL)));
}

std::size_t egri_eleman_sayisi(const HacimAgi& ag) {
    std::size_t n = 0;
    for (const auto& e : ag.elemanlar) n += cozum::eleman_geo(ag.dugumler, e).egri;
    return n;
}

TEST(EgriEleman, DogrusalYerDegistirmeHerDugumdeTamGerilmeVerir) {
    const HacimAgi ag = egri_halka(2, 6, 2);
    ASSERT_GT(egri_eleman_sayisi(ag), ag.elemanlar.size() / 2);
    const auto D = cozum::elastisite(210000, 0.3);
    const Eigen::Matrix3d A =
        (Eigen::Matrix3d() << 1e-3, -2e-4, 5e-4, 3e-4, -7e-4, 1e-4, -6e-4, 2e-4, 9e-4).finished();
    const Eigen::Vector3d c(0.3, -0.1, 2.0);
    std::vector<double> u(3 * ag.dugumler.size());
    for (std::size_t n = 0; n < ag.dugumler.size(); ++n) {
        const auto& p = ag.dugumler[n];
        const Eigen::Vector3d v = A * Eigen::Vector3d(p[0], p[1], p[2]) + c;
        for (int d = 0; d < 3; ++d) u[3 * n + d] = v[d];
    }
    const std::array<double, 6> eps{A(0, 0), A(1, 1), A(2, 2), A(0, 1) + A(1, 0), A(1, 2) + A(2, 1),
                                    A(0, 2) + A(2, 0)};
    std::array<double, 6> beklenen{};
    double olcek = 0;
    for (int r = 0; r < 6; ++r) {
        for (int k = 0; k < 6; ++k) beklenen[r] += D[6 * r + k] * eps[k];
        olcek = std::max(olcek, std::fabs(beklenen[r]));
    }
    const cozum::Gerilmeler g = cozum::gerilmeler(ag, D, u);
    ASSERT_EQ(g.dugum.size(), ag.dugumler.size());
    ASSERT_EQ(g.gauss.size(), 4 * ag.elemanlar.size());
    for (const auto* liste : {&g.dugum, &g.gauss})
        for (const auto& s : *liste)
            for (int r = 0; r < 6; ++r) ASSERT_NEAR(s[r], beklenen[r], 1e-9 * olcek) << r;
}

TEST(EgriEleman, EgriYuzeyYuklerininBileskesiTamdir) {
    const HacimAgi ag = egri_halka(2, 6, 2);
    // Pressure on the bore pushes outward: p · a · L along x and along y (the corners at
    // (50, 0) and (0, 50) are exact, and so is the projected area between them).
    const auto f = cozum::yuk_vektoru(analiz(AnalizTuru::statik, {basinc({1}, 100)}), ag);
    std::array<double, 3> toplam{};
    bool kose_yuklu = false;
    for (std::size_t n = 0; n < ag.dugumler.size(); ++n) {
        for (int c = 0; c < 3; ++c) toplam[c] += f[3 * n + c];
        if (n < (2 + 1) * (6 + 1) * (2 + 1) && (f[3 * n] != 0 || f[3 * n + 1] != 0))
            kose_yuklu = true;
    }
    EXPECT_NEAR(toplam[0], 100.0 * kA * kL, 1e-9 * 100.0 * kA * kL);
    EXPECT_NEAR(toplam[1], 100.0 * kA * kL, 1e-9 * 100.0 * kA * kL);
    EXPECT_NEAR(toplam[2], 0.0, 1e-9 * 100.0 * kA * kL);
    EXPECT_TRUE(kose_yuklu);  // a curved face loads its corner nodes too

    // A force shared by the curved bore: the shares add up to the force.
    const auto k =
        cozum::yuk_vektoru(analiz(AnalizTuru::statik, {kuvvet({1, 2}, 300, -200, 100)}), ag);
    std::array<double, 3> kt{};
    for (std::size_t n = 0; n < ag.dugumler.size(); ++n)
        for (int c = 0; c < 3; ++c) kt[c] += k[3 * n + c];
    EXPECT_NEAR(kt[0], 300, 1e-9 * 300);
    EXPECT_NEAR(kt[1], -200, 1e-9 * 300);
    EXPECT_NEAR(kt[2], 100, 1e-9 * 300);
}

// Hoop stress tᵀσt at the bore nodes of a Lamé ring under 100 MPa, relative to the closed form
// p (a² + b²) / (b² − a²), as the smallest and largest error.
std::pair<double, double> cevre_hatasi(const HacimAgi& ag) {
    const Analiz a =
        analiz(AnalizTuru::statik, {kayar({3}), kayar({4}), kayar({5}), basinc({1}, 100)});
    std::atomic<bool> iptal{false};
    cozum::Ilerleme il{{}, iptal};
    auto y = cozum::yapisal_kur(a, ag, ag.komsuluk(), il);
    EXPECT_TRUE(y);
    auto s = cozum::statik_coz(a, ag, *y, il);
    EXPECT_TRUE(s);
    const double beklenen = 100.0 * (kA * kA + kB * kB) / (kB * kB - kA * kA);
    double en_kucuk = 1e9, en_buyuk = -1e9;
    for (uint32_t d : cozum::yuz_dugumleri(ag, {1})) {
        const auto& p = ag.dugumler[d];
        const double r = std::hypot(p[0], p[1]), tx = -p[1] / r, ty = p[0] / r;
        const auto& g = s->gerilme[d];
        const double hata = (tx * tx * g[0] + ty * ty * g[1] + 2 * tx * ty * g[3]) / beklenen - 1;
        en_kucuk = std::min(en_kucuk, hata);
        en_buyuk = std::max(en_buyuk, hata);
    }
    return {en_kucuk, en_buyuk};
}

TEST(EgriEleman, LameHalkasindaCevreGerilmesiDuzElemanlardanCokDahaDogrudur) {
    // Fine across the wall, coarse around it (22.5° per element): the facets of the straight
    // bore dominate its error (about ±10 %), the curved one reads within ±0.6 %.
    const auto [de, db] = cevre_hatasi(duz_halka(8, 4, 1));
    const auto [ee, eb] = cevre_hatasi(egri_halka(8, 4, 1));
    const double duz = std::max(-de, db), egri = std::max(-ee, eb);
    EXPECT_LT(egri, 0.006) << ee << " … " << eb;
    EXPECT_LT(egri, duz / 10) << de << " … " << db;
}

TEST(EgriEleman, HacimVeKutleEgriGeometridendir) {
    const double tam = std::numbers::pi / 4 * (kB * kB - kA * kA) * kL;
    double egri = 0, duz = 0;
    const HacimAgi e = egri_halka(2, 8, 1), d = duz_halka(2, 8, 1);
    for (const auto& el : e.elemanlar) egri += eleman::hacim(cozum::eleman_geo(e.dugumler, el));
    for (const auto& el : d.elemanlar) duz += eleman::hacim(cozum::eleman_geo(d.dugumler, el));
    EXPECT_LT(std::fabs(egri / tam - 1), 1e-5);
    EXPECT_GT(std::fabs(duz / tam - 1), 1e-3);

    // The summary's volume and mass, and the gravity load, come from the curved geometry.
    auto k = calistir(analiz(AnalizTuru::modal, {kayar({3}), kayar({4}), kayar({5})}, 1), e);
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    EXPECT_EQ(ozet(*k.sonuc, "Hacim"), cozum::sayi(egri) + " mm³");
    EXPECT_EQ(ozet(*k.sonuc, "Kütle"), cozum::sayi(egri * 7.85e-9 * 1000) + " kg");
    const auto f = cozum::yuk_vektoru(analiz(AnalizTuru::statik, {yercekimi(0, 0, -9.81)}), e);
    double fz = 0;
    for (std::size_t n = 0; n < e.dugumler.size(); ++n) fz += f[3 * n + 2];
    EXPECT_NEAR(fz, -egri * 7.85e-9 * 1000 * 9.81, 1e-12 * egri * 7.85e-9 * 1000 * 9.81);
}

// Largest error of the surface temperatures of a ring held at 0 °C on the bore and 100 °C
// outside against T(r) = 100 ln(r/a) / ln(b/a), relative to 100 °C.
double sicaklik_hatasi(const HacimAgi& ag) {
    auto k = calistir(analiz(AnalizTuru::isil, {sicaklik({1}, 0), sicaklik({2}, 100)}), ag);
    EXPECT_TRUE(k.sonuc) << k.sonuc.hata();
    if (!k.sonuc) return 1;
    const auto* t = alan(*k.sonuc, "Sıcaklık");
    double en_buyuk = 0;
    for (std::size_t i = 0; i < k.sonuc->noktalar.size(); ++i) {
        const auto& p = k.sonuc->noktalar[i];
        const double r = std::hypot(double(p[0]), double(p[1]));
        const double beklenen = 100 * std::log(r / kA) / std::log(kB / kA);
        en_buyuk = std::max(en_buyuk, std::fabs(t->degerler[i] - beklenen) / 100);
    }
    return en_buyuk;
}

TEST(EgriEleman, HalkadaIsiIletimiEgriElemanlarlaDahaDogrudur) {
    const double duz = sicaklik_hatasi(duz_halka(3, 6, 1)),
                 egri = sicaklik_hatasi(egri_halka(3, 6, 1));
    EXPECT_LT(egri, 2e-3);
    EXPECT_LT(egri, duz / 2) << duz;
}

}  // namespace
