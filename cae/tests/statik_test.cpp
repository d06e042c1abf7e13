/*
 * Runs static analyses on small meshes and compares them with closed-form bar and beam results, a
 * reference stress and the exact layout of the result. There are two routes: statik_coz stops at
 * the raw nodal displacements and stresses in double, while calistir goes on to a Sonuc with
 * fields, units and summary lines. Several tests share the tension bar of cekme and the cantilever
 * constants, so a change to those shifts expected numbers in more than one place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

// The static system of a definition on a mesh, solved without building the result.
struct Statik {
    cozum::Yapisal y;
    cozum::StatikCozum s;
};

Statik statik_coz(const Analiz& a, const HacimAgi& ag) {
    std::atomic<bool> iptal{false};
    cozum::Ilerleme il{{}, iptal};
    auto y = cozum::yapisal_kur(a, ag, ag.komsuluk(), il);
    EXPECT_TRUE(y) << (y ? "" : y.hata());
    auto s = cozum::statik_coz(a, ag, *y, il);
    EXPECT_TRUE(s) << (s ? "" : s.hata());
    return {std::move(*y), std::move(*s)};
}

// 100 × 20 × 20 prism pulled by 10 kN, held only by sliding supports on three faces.
Analiz cekme(double f = 10000) {
    // The supports slide on x = 0, y = 0 and z = 0, which stops rigid motion yet leaves the bar
    // free to contract sideways. The stress is therefore uniaxial: 10000 N / (20 × 20 mm²) = 25
    // MPa.
    return analiz(AnalizTuru::statik, {kayar({1, 3, 5}), kuvvet({2}, f, 0, 0)});
}

TEST(Statik, TekEksenliYamaTamdir) {
    const HacimAgi ag = kutu(10, 2, 2, 100, 20, 20);
    const Statik st = statik_coz(cekme(), ag);
    for (const auto& g : st.s.gerilme) {
        EXPECT_NEAR(g[0], 25.0, 25e-6);
        for (int c = 1; c < 6; ++c) EXPECT_LT(std::fabs(g[c]), 1e-4);
    }
    double uy_min = 0;
    for (size_t n = 0; n < ag.dugumler.size(); ++n) {
        if (ag.dugumler[n][0] == 100.0) {
            // Elongation F·L / (E·A) = 10⁶ / (210000 × 400) ≈ 0.0119 mm, checked to about one part
            // in a million.
            EXPECT_NEAR(st.s.yer_degistirme[3 * n], 10000.0 * 100 / (210000.0 * 400), 1.2e-8);
        }
        uy_min = std::min(uy_min, st.s.yer_degistirme[3 * n + 1]);
    }
    // The face y = 0 cannot move along y, so the whole contraction shows at y = 20: -0.3 × 25 /
    // 210000 × 20 ≈ -7.14e-4 mm.
    EXPECT_NEAR(uy_min, -0.3 * 25.0 / 210000 * 20, 7.2e-10);

    auto k = calistir(cekme(), ag);
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const Sonuc& s = *k.sonuc;
    for (float x : alan(s, "En büyük asal gerilme")->degerler) EXPECT_NEAR(x, 25.0, 25e-5);
    for (float x : alan(s, "En küçük asal gerilme")->degerler) EXPECT_NEAR(x, 0.0, 1e-4);
    for (float x : alan(s, "Emniyet katsayısı")->degerler) EXPECT_NEAR(x, 9.4, 9.4e-5);
    EXPECT_EQ(ozet(s, "Mesnet tepkisi (X, Y, Z)"), "-10000.0, 0.0000, 0.0000 N");
}

TEST(Statik, SonucDuzeni) {
    const HacimAgi ag = kutu(4, 1, 1, 100, 20, 20);
    auto k = calistir(cekme(), ag);
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const Sonuc& s = *k.sonuc;
    EXPECT_EQ(s.tur, AnalizTuru::statik);
    // The order counts as well as the names: the unit checks below pick fields by index.
    EXPECT_EQ(alan_adlari(s),
              (std::vector<std::string>{"von Mises gerilmesi", "Toplam yer değiştirme",
                                        "X yer değiştirme", "Y yer değiştirme", "Z yer değiştirme",
                                        "En büyük asal gerilme", "En küçük asal gerilme",
                                        "Emniyet katsayısı"}));
    EXPECT_EQ(s.alanlar[0].birim, "MPa");
    EXPECT_EQ(s.alanlar[1].birim, "mm");
    EXPECT_EQ(s.alanlar[6].birim, "MPa");
    EXPECT_EQ(s.alanlar[7].birim, "");
    EXPECT_EQ(ozet_etiketleri(s),
              (std::vector<std::string>{"Düğüm / eleman", "Hacim", "En büyük yer değiştirme",
                                        "En büyük von Mises", "En küçük emniyet katsayısı",
                                        "Mesnet tepkisi (X, Y, Z)"}));
    EXPECT_EQ(ozet(s, "En büyük von Mises"), "25.0000 MPa");
    EXPECT_EQ(ozet(s, "En küçük emniyet katsayısı"), "9.4000");
    ASSERT_EQ(s.vektor.size(), s.noktalar.size());
    const size_t uc = nokta(s, 100, 20, 20);
    EXPECT_NEAR(s.vektor[uc][0], 0.0119048, 1e-6);
    EXPECT_EQ(s.alanlar[2].degerler[uc], s.vektor[uc][0]);
    EXPECT_TRUE(s.modlar.empty());

    // Without a yield strength there is no safety factor, so its field (8 - 1 = 7) and its summary
    // line both disappear.
    Analiz akmasiz = cekme();
    akmasiz.malzeme.akma = 0;
    auto k0 = calistir(akmasiz, ag);
    ASSERT_TRUE(k0.sonuc) << k0.sonuc.hata();
    EXPECT_EQ(k0.sonuc->alanlar.size(), 7u);
    for (const auto& l : k0.sonuc->ozet) EXPECT_NE(l.first, "En küçük emniyet katsayısı");
}

TEST(Statik, YuksuzNoktalarOnBesGosterirAmaOzetSatiriKirpilmaz) {
    // 1e-6 N over 400 mm² is 2.5e-9 MPa, a factor of 235 / 2.5e-9 = 9.4e10. The field is capped at
    // 15, the summary line is not.
    auto k = calistir(cekme(1e-6), kutu(4, 1, 1, 100, 20, 20));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    for (float x : alan(*k.sonuc, "Emniyet katsayısı")->degerler) EXPECT_EQ(x, 15.0f);
    EXPECT_EQ(ozet(*k.sonuc, "En küçük emniyet katsayısı"), "9.4000e10");
}

// Cantilever 100 × 10 × 10, clamped at x = 0. EI = 1.75e8 N·mm², κGA = 6.7308e6 N.
constexpr double kEI = 210000.0 * 10 * 1000 / 12;
constexpr double kKGA = 5.0 / 6 * 210000 / 2.6 * 100;

double uc_cokme(const Sonuc& s) { return -s.vektor[nokta(s, 100, 5, 5)][2]; }

TEST(Statik, KonsolKirisKuraminaGore) {
    const HacimAgi ag = kutu(40, 4, 4, 100, 10, 10);
    // In t, mm and s: 7.85e-9 × 9810 × 100 mm² ≈ 0.0077 N/mm, which over the 100 mm length gives
    // the 0.7701 N reaction below.
    const double q_agirlik = 7850e-12 * 9810 * 100;  // N/mm
    const struct {
        Kosul yuk;
        // Bending alone, then bending plus shear. For the tip load these are 1.9048 and 1.9196 mm,
        // under 1 % apart, so one solution can meet both limits.
        double euler, kesmeli, tolerans_kesmeli;
        const char* tepki;
    } durumlar[] = {
        {kuvvet({2}, 0, 0, -1000), 1000 * 1e6 / (3 * kEI),
         1000 * 1e6 / (3 * kEI) + 1000 * 100 / kKGA, 0.01, "0.0000, 0.0000, 1000.0 N"},
        {basinc({6}, 1), 10 * 1e8 / (8 * kEI), 10 * 1e8 / (8 * kEI) + 10 * 1e4 / (2 * kKGA), 0.01,
         "0.0000, 0.0000, 1000.0 N"},
        {yercekimi(0, 0, -9.81), q_agirlik * 1e8 / (8 * kEI),
         q_agirlik * 1e8 / (8 * kEI) + q_agirlik * 1e4 / (2 * kKGA), 0.015,
         "0.0000, 0.0000, 0.7701 N"},
    };
    for (const auto& d : durumlar) {
        auto k = calistir(analiz(AnalizTuru::statik, {sabit({1}), d.yuk}), ag);
        ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
        const double w = uc_cokme(*k.sonuc);
        EXPECT_LT(bagil_hata(w, d.euler), 0.01) << w;
        EXPECT_LT(bagil_hata(w, d.kesmeli), d.tolerans_kesmeli) << w;
        EXPECT_EQ(ozet(*k.sonuc, "Mesnet tepkisi (X, Y, Z)"), d.tepki);
    }
}

TEST(Statik, KonsolInceltmeyleYakinsar) {
    const double kesmeli = 1000 * 1e6 / (3 * kEI) + 1000 * 100 / kKGA;
    // The huge starting error lets the first mesh pass. After that each finer mesh must deflect
    // more and land closer, since coarse displacement elements are too stiff.
    double onceki = 0, onceki_hata = 1e9;
    for (unsigned n : {1u, 2u, 4u}) {
        auto k = calistir(analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -1000)}),
                          kutu(10 * n, n, n, 100, 10, 10));
        ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
        const double w = uc_cokme(*k.sonuc);
        EXPECT_GT(w, onceki) << n;
        EXPECT_LT(std::fabs(w - kesmeli), onceki_hata) << n;
        onceki = w;
        onceki_hata = std::fabs(w - kesmeli);
    }
}

TEST(Statik, KonsolAciklikOrtasiEgilmeGerilmesi) {
    const HacimAgi ag = kutu(40, 4, 4, 100, 10, 10);
    const Statik st =
        statik_coz(analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -1000)}), ag);
    int sayac = 0;
    for (size_t n = 0; n < ag.dugumler.size(); ++n)
        if (ag.dugumler[n][0] == 50.0 && ag.dugumler[n][2] == 10.0) {
            // The moment at mid-span is 1000 × 50 = 50000 N·mm and I = 833.3 mm⁴, so the top fibre
            // carries 50000 × 5 / 833.3 = 300 MPa.
            EXPECT_LT(bagil_hata(st.s.gerilme[n][0], 300.0), 0.01) << ag.dugumler[n][1];
            ++sayac;
        }
    // Four quadratic elements across the width have 2 × 4 + 1 = 9 nodes. The count also keeps the
    // test from passing when no node matches.
    EXPECT_EQ(sayac, 9);
}

// Quarter of an elliptic membrane, 100 mm thick, pulled outward by 10 MPa.
HacimAgi elips(unsigned nr, unsigned nt) {
    // u runs from the inner ellipse (semi-axes 2000 and 1000) to the outer one (3250 and 2750), v
    // sweeps 0° to 90° and w is the thickness, so u = v = 0 lands on (2000, 0).
    return ikinci(izgara::olustur(nr, nt, 1, [](double u, double v, double w) {
        const double t = v * std::numbers::pi / 2, c = std::cos(t), s = std::sin(t);
        return ag::Nokta{(1 - u) * 2000 * c + u * 3250 * c, (1 - u) * 1000 * s + u * 2750 * s,
                         100 * w};
    }));
}

TEST(Statik, EliptikZarinDNoktasindakiGerilmesi) {
    // Sliding on the cut planes y = 0 and x = 0 stands in for the removed quarters, and the
    // negative pressure pulls the outer edge outward.
    const Analiz a =
        analiz(AnalizTuru::statik, {kayar({3}), kayar({4}), kayar({5}), basinc({2}, -10)});
    double onceki_hata = 1e9;
    for (unsigned n : {1u, 2u}) {
        auto k = calistir(a, elips(8 * n, 16 * n));
        ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
        const float s =
            alan(*k.sonuc, "En büyük asal gerilme")->degerler[nokta(*k.sonuc, 2000, 0, 50)];
        const double hata = bagil_hata(s, 92.7);
        EXPECT_LT(hata, onceki_hata) << s;
        onceki_hata = hata;
    }
    EXPECT_LT(onceki_hata, 0.02);
}

}  // namespace
