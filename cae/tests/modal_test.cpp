/*
 * Checks the two eigenvalue analyses, natural frequencies and linear buckling, against beam theory
 * and reference values. Each test solves a box or tapered mesh through calistir and reads the
 * eigenvalues with degerler: frequencies in Hz for modal runs, load multipliers for buckling.
 * Relative errors are used, except for rigid modes, whose target is zero. Result layout, such as
 * summary labels, field names and mode shape scaling, is checked along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

std::vector<double> degerler(const Sonuc& s) {
    std::vector<double> d;
    for (const auto& m : s.modlar) d.push_back(m.deger);
    return d;
}

// Searches the whole list, for modes whose position among the others is not part of the check.
bool biri_yakin(const std::vector<double>& d, double hedef, double tolerans) {
    return std::any_of(d.begin(), d.end(),
                       [&](double x) { return bagil_hata(x, hedef) < tolerans; });
}

TEST(Modal, KonsolFrekanslari) {
    auto k = calistir(analiz(AnalizTuru::modal, {sabit({1})}), kutu(40, 4, 4, 100, 10, 10));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const auto f = degerler(*k.sonuc);
    ASSERT_EQ(f.size(), 6u);
    // The square section bends equally in two directions, so the lowest frequency appears twice.
    EXPECT_LT(bagil_hata(f[0], 835.5), 0.01) << f[0];
    EXPECT_LT(bagil_hata(f[1], 835.5), 0.01) << f[1];
    EXPECT_TRUE(biri_yakin(f, 7393.7, 0.015));
    EXPECT_TRUE(biri_yakin(f, 12970.7, 0.015));
    EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
    // 10000 mm³ is 1e-5 m³, so 0.0785 kg corresponds to a density of 7850 kg/m³.
    EXPECT_EQ(ozet(*k.sonuc, "Kütle"), "0.0785 kg");
    EXPECT_EQ(ozet(*k.sonuc, "Hacim"), "10000.0 mm³");
}

TEST(Modal, SerbestKirisinAltiRijitModuVardir) {
    // Seven modes are requested because the first six are rigid motions; only the seventh deforms
    // the beam.
    auto k = calistir(analiz(AnalizTuru::modal, {}, 7), kutu(40, 4, 4, 100, 10, 10));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const auto f = degerler(*k.sonuc);
    ASSERT_EQ(f.size(), 7u);
    // An absolute limit in Hz, since a relative error against zero has no meaning.
    for (int i = 0; i < 6; ++i) EXPECT_LT(f[i], 0.1) << i;
    EXPECT_LT(bagil_hata(f[6], 5138.3), 0.01) << f[6];
}

// Tapered membrane, 50 mm thick, clamped at the root, held in its plane at the bottom.
TEST(Modal, DaralanZarinDuzlemIciModlari) {
    const double ref[6] = {44.623, 130.03, 162.70, 246.05, 379.90, 391.44};
    double onceki_en_buyuk = 1e9;
    for (unsigned n : {1u, 2u}) {
        const HacimAgi ag =
            ikinci(izgara::olustur(8 * n, 4 * n, 1, [](double u, double v, double w) {
                // The width shrinks linearly from 5000 at u = 0 to 5000 - 4000 = 1000 at u = 1,
                // symmetric about y = 0.
                return ag::Nokta{10000 * u, (v - 0.5) * (5000 - 4000 * u), 50 * w};
            }));
        // Without the sliding support on the bottom face, out-of-plane bending modes would mix
        // into the list and break the index-by-index comparison.
        Analiz a = analiz(AnalizTuru::modal, {sabit({1}), kayar({5})});
        a.malzeme.e = 200000;
        a.malzeme.nu = 0.3;
        a.malzeme.yogunluk = 8000;
        auto k = calistir(a, ag);
        ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
        const auto f = degerler(*k.sonuc);
        ASSERT_EQ(f.size(), 6u);
        double en_buyuk = 0;
        for (int i = 0; i < 6; ++i) {
            en_buyuk = std::max(en_buyuk, bagil_hata(f[i], ref[i]));
            // Only the finer mesh has to meet the tolerances; the coarse one just supplies the
            // error that refinement must reduce.
            if (n == 2) {
                EXPECT_LT(bagil_hata(f[i], ref[i]), i < 3 ? 0.005 : 0.01) << i << ": " << f[i];
            }
        }
        EXPECT_LT(en_buyuk, onceki_en_buyuk);
        onceki_en_buyuk = en_buyuk;
    }
}

TEST(Modal, TekModunDuzeni) {
    auto k = calistir(analiz(AnalizTuru::modal, {sabit({1})}, 1), kutu(4, 1, 1, 100, 10, 10));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const Sonuc& s = *k.sonuc;
    EXPECT_EQ(s.tur, AnalizTuru::modal);
    EXPECT_EQ(ozet_etiketleri(s),
              (std::vector<std::string>{"Düğüm / eleman", "Hacim", "Kütle", "Mod 1"}));
    // The fourth summary entry belongs to the mode and must use the same number formatting as
    // cozum::sayi.
    EXPECT_EQ(s.ozet[3].second, cozum::sayi(s.modlar.at(0).deger) + " Hz");
    ASSERT_EQ(s.modlar.size(), 1u);
    ASSERT_EQ(alan_adlari(s), std::vector<std::string>{"Mod şekli genliği"});
    EXPECT_EQ(s.alanlar[0].birim, "");
    float en_buyuk = 0;
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const auto& v = s.modlar[0].sekil[i];
        const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The displayed field is the length of the mode shape vector at the same vertex, so both
        // arrays must share the vertex order.
        EXPECT_FLOAT_EQ(s.alanlar[0].degerler[i], l);
        EXPECT_GE(l, 0.0f);
        EXPECT_LE(l, 1.0f + 1e-6f);
        en_buyuk = std::max(en_buyuk, l);
    }
    // Shapes are scaled so that the largest displacement is 1; the small margins absorb float
    // rounding.
    EXPECT_NEAR(en_buyuk, 1.0f, 1e-6f);
    EXPECT_TRUE(s.vektor.empty());
}

// 10 × 10 × 200 column clamped at the bottom, pushed (or pulled) at the top.
Analiz kolon(double fz) {
    // A negative fz compresses the column and a positive one stretches it.
    return analiz(AnalizTuru::burkulma, {sabit({5}), kuvvet({6}, 0, 0, fz)}, 4);
}

TEST(Burkulma, EulerKolonu) {
    auto k = calistir(kolon(-1000), kutu(4, 4, 80, 10, 10, 200));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const Sonuc& s = *k.sonuc;
    EXPECT_EQ(s.tur, AnalizTuru::burkulma);
    const auto l = degerler(s);
    ASSERT_EQ(l.size(), 4u);
    // For a fixed-free column the critical load is π² E I / (4 L²), with I = 10⁴ / 12. Divided by
    // the applied 1000 N this gives a multiplier of about 10.8.
    const double euler =
        std::pow(std::numbers::pi, 2) * 210000 * (1e4 / 12) / (4 * 200.0 * 200 * 1000);
    EXPECT_LT(bagil_hata(l[0], euler), 0.02) << l[0];
    EXPECT_LT(bagil_hata(l[1], euler), 0.02) << l[1];
    // The next buckling shape has three quarter waves instead of one, so its load is 3² = 9 times
    // higher; each load appears twice because the section is square.
    EXPECT_LT(bagil_hata(l[2], 9 * euler), 0.02) << l[2];
    EXPECT_LT(bagil_hata(l[3], 9 * euler), 0.02) << l[3];
    EXPECT_EQ(ozet(s, "Mod 1 yük çarpanı"), cozum::sayi(l[0]));
    EXPECT_EQ(alan_adlari(s),
              (std::vector<std::string>{"von Mises gerilmesi (statik)", "Mod şekli genliği"}));
    EXPECT_EQ(s.alanlar[0].birim, "MPa");
    // The sample lies at half height, away from the disturbed stress near the clamped and loaded
    // ends.
    EXPECT_NEAR(s.alanlar[0].degerler[nokta(s, 0, 5, 100)], 10.0, 0.1);  // 1000 N / 100 mm²
}

TEST(Burkulma, CekmeBuyukluguneGoreSiraliNegatifCarpanlarVerir) {
    auto k = calistir(kolon(1000), kutu(2, 2, 40, 10, 10, 200));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const auto l = degerler(*k.sonuc);
    ASSERT_EQ(l.size(), 4u);
    for (size_t i = 0; i < l.size(); ++i) {
        // Under tension the column buckles only if the load is reversed, so the multipliers are
        // negative. They must be ordered by magnitude, since sorting by signed value would put the
        // critical one last.
        EXPECT_LT(l[i], 0) << i;
        if (i > 0) {
            EXPECT_LE(std::fabs(l[i - 1]), std::fabs(l[i]));
        }
    }
    // The reversed load has the same Euler multiplier of about 10.8; the wider tolerance goes with
    // the coarser mesh.
    EXPECT_LT(bagil_hata(-l[0], 10.8), 0.05) << l[0];
    EXPECT_EQ(ozet(*k.sonuc, "Mod 1 yük çarpanı").substr(0, 1), "-");
}

}  // namespace
