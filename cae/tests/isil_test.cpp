/*
 * Runs the heat conduction analysis from conditions to result and compares it with known
 * temperatures. The isil helper builds the analysis, calistir solves it on a mesh, and alan_uyar
 * compares a named result field with a formula at the surface vertices. The tests then cover
 * precedence between overlapping conditions, a model with no free node, and convergence under mesh
 * refinement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

Analiz isil(std::vector<Kosul> k) {
    Analiz a = analiz(AnalizTuru::isil, std::move(k));
    a.malzeme.iletkenlik = 50;
    return a;
}

// Every surface vertex of the field matches f(x, y, z) to f32 precision.
void alan_uyar(const Sonuc& s, const char* ad, const std::function<double(const Ucluf&)>& f,
               const char* durum) {
    const sonuc::Alan* a = alan(s, ad);
    // A fatal assertion leaves only this helper; the calling test continues with its next check.
    ASSERT_NE(a, nullptr);
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const double beklenen = f(s.noktalar[i]);
        // The absolute part keeps the bound usable near zero; at 100 °C the allowance is 2.1e-5.
        EXPECT_NEAR(a->degerler[i], beklenen, 2e-7 * std::fabs(beklenen) + 1e-6)
            << durum << " at " << s.noktalar[i][0] << ", " << s.noktalar[i][1] << ", "
            << s.noktalar[i][2];
    }
}

TEST(Isil, PrizmaDurumlariDugumlerdeTamdir) {
    const HacimAgi ag = kutu(10, 2, 2, 100, 20, 20);
    // Lengths are in mm while conductivity 50 is per metre. A flux of 5000 gives 5000 / 50 = 100
    // K/m, or 0.1 K/mm, so 20 °C at x = 100 becomes 30 at x = 0. With convection the far end sits
    // at 20 + 5000 / 25 = 220, hence 230. Generation peaks at 45 °C in the middle.
    const struct {
        const char* ad;
        std::vector<Kosul> kosullar;
        std::function<double(const Ucluf&)> t;
    } durumlar[] = {
        {"ends held", {sicaklik({1}, 100), sicaklik({2}, 20)},
         [](const Ucluf& p) { return 100 - 0.8 * p[0]; }},
        {"flux and temperature", {isi_akisi({1}, 5000), sicaklik({2}, 20)},
         [](const Ucluf& p) { return 30 - 0.1 * p[0]; }},
        {"flux and convection", {isi_akisi({1}, 5000), tasinim({2}, 25, 20)},
         [](const Ucluf& p) { return 230 - 0.1 * p[0]; }},
        {"generation", {isi_uretimi(1e6), sicaklik({1, 2}, 20)},
         [](const Ucluf& p) { return 20 + 1e-3 * p[0] * (100 - p[0]) / (2 * 0.05); }},
    };
    for (const auto& d : durumlar) {
        auto k = calistir(isil(d.kosullar), ag);
        ASSERT_TRUE(k.sonuc) << d.ad << ": " << k.sonuc.hata();
        alan_uyar(*k.sonuc, "Sıcaklık", d.t, d.ad);
    }

    auto k = calistir(isil({sicaklik({1}, 100), sicaklik({2}, 20)}), ag);
    ASSERT_TRUE(k.sonuc);
    // The gradient is 80 K over 0.1 m, so the flux is 50 · 800 = 40000 W/m² throughout.
    alan_uyar(*k.sonuc, "Isı akısı", [](const Ucluf&) { return 40000.0; }, "flux");
    EXPECT_EQ(ozet(*k.sonuc, "Sıcaklık aralığı"), "20.0000 … 100.0 °C");
    EXPECT_EQ(ozet(*k.sonuc, "En büyük ısı akısı"), "40000.0 W/m²");
    EXPECT_EQ(k.sonuc->tur, AnalizTuru::isil);
    EXPECT_EQ(alan_adlari(*k.sonuc), (std::vector<std::string>{"Sıcaklık", "Isı akısı"}));
    EXPECT_EQ(k.sonuc->alanlar[0].birim, "°C");
    EXPECT_EQ(k.sonuc->alanlar[1].birim, "W/m²");
    EXPECT_EQ(ozet_etiketleri(*k.sonuc),
              (std::vector<std::string>{"Düğüm / eleman", "Hacim", "Sıcaklık aralığı",
                                        "En büyük ısı akısı"}));
    EXPECT_TRUE(k.sonuc->vektor.empty() && k.sonuc->modlar.empty());
}

TEST(Isil, OrtakKenardaSonrakiSicaklikGecerlidir) {
    auto k = calistir(isil({sicaklik({3}, 20), sicaklik({1}, 100)}), kutu(10, 2, 2, 100, 20, 20));
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    const sonuc::Alan* t = alan(*k.sonuc, "Sıcaklık");
    // Two cells of 10 mm with their mid-edge nodes put vertices at these five heights. They lie on
    // both held faces, and the condition listed last must win exactly.
    for (double z : {0.0, 5.0, 10.0, 15.0, 20.0})
        EXPECT_EQ(t->degerler[nokta(*k.sonuc, 0, 0, z)], 100.0f) << z;
    EXPECT_EQ(t->degerler[nokta(*k.sonuc, 50, 0, 10)], 20.0f);
}

TEST(Isil, HerDugumTutulurkenHicbirSeyCozulmez) {
    Analiz a = isil({sicaklik({1, 2, 3}, 30), sicaklik({4}, 70)});
    auto k = calistir(a, tek_tet());
    ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
    // With no free unknown, the stage list must go straight from assembly to the flux, without a
    // solving stage.
    EXPECT_EQ(k.asamalar,
              (std::vector<std::string>{"Isıl matris kuruluyor", "Isı akısı hesaplanıyor"}));
    EXPECT_EQ(ozet(*k.sonuc, "Sıcaklık aralığı"), "30.0000 … 70.0000 °C");
}

// A 600 × 1000 × 10 plate: 100 °C on y = 0, convection on x = 600 and y = 1000.
TEST(Isil, TasinimliLevhaENoktasinda) {
    // Starts huge so that the coarse mesh passes; the finer one must then beat the coarse error.
    double onceki = 1e9;
    for (unsigned n : {1u, 2u}) {
        Analiz a = isil({sicaklik({3}, 100), tasinim({2, 4}, 750, 0)});
        a.malzeme.iletkenlik = 52;
        auto k = calistir(a, kutu(6 * n, 10 * n, 1, 600, 1000, 10));
        ASSERT_TRUE(k.sonuc) << k.sonuc.hata();
        // Cells are 100 mm and then 50 mm wide, so y = 200 falls on a grid node in both meshes.
        const double t = alan(*k.sonuc, "Sıcaklık")->degerler[nokta(*k.sonuc, 600, 200, 0)];
        const double hata = std::fabs(t - 18.25);
        EXPECT_LT(hata, onceki) << t;
        onceki = hata;
    }
    EXPECT_LT(onceki, 0.1);
}

}  // namespace
