/*
 * Turns small second-order meshes into the surface view of a result and compares it with the mesh
 * it came from. The link between them is dugum_nokta, which gives a mesh node its surface vertex,
 * or kYok when the node lies inside. The later cases pass the same view on for mode shapes and
 * summary lines, and the last one pins the number format used in such texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

TEST(Gorunum, TekDortyuzluOnAltiDuzUcgenVerir) {
    const HacimAgi ag = tek_tet();
    const cozum::Gorunum g = cozum::gorunum(AnalizTuru::isil, ag);
    const Sonuc& s = g.sonuc;
    EXPECT_EQ(s.tur, AnalizTuru::isil);
    EXPECT_EQ(s.dugum_sayisi, 10u);
    EXPECT_EQ(s.eleman_sayisi, 1u);
    ASSERT_EQ(s.noktalar.size(), 10u);
    for (uint32_t v : g.dugum_nokta) EXPECT_NE(v, cozum::kYok);
    ASSERT_EQ(s.ucgenler.size(), 16u);
    ASSERT_EQ(s.ucgen_yuzleri.size(), 16u);
    // Six-node faces list corners 0-2, then mid-edge nodes 3 (0-1), 4 (1-2) and 5 (2-0). The four
    // parts keep the winding of the parent, so part 2 of face 1 is triangle 4 * 1 + 2 = 6.
    const int parcalar[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};
    for (size_t t = 0; t < 4; ++t) {
        const auto& u = ag.sinir_ucgenleri[t];
        for (size_t p = 0; p < 4; ++p) {
            const auto& d = s.ucgenler[4 * t + p];
            for (int k = 0; k < 3; ++k) EXPECT_EQ(d[k], g.dugum_nokta[u[parcalar[p][k]]]);
            EXPECT_EQ(s.ucgen_yuzleri[4 * t + p], ag.ucgen_yuzleri[t]);
        }
    }
    for (size_t n = 0; n < 10; ++n)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s.noktalar[g.dugum_nokta[n]][c], static_cast<float>(ag.dugumler[n][c]));
}

TEST(Gorunum, IcDugumlerEslenmemisKalir) {
    const HacimAgi ag = kutu(2, 2, 2, 2, 2, 2);
    const cozum::Gorunum g = cozum::gorunum(AnalizTuru::statik, ag);
    std::set<uint32_t> yuzeyde;
    for (const auto& u : ag.sinir_ucgenleri) yuzeyde.insert(u.begin(), u.end());
    EXPECT_EQ(g.sonuc.noktalar.size(), yuzeyde.size());
    std::vector<double> deger(ag.dugumler.size());
    for (size_t n = 0; n < ag.dugumler.size(); ++n) {
        const auto& p = ag.dugumler[n];
        const bool ic = p[0] > 0 && p[0] < 2 && p[1] > 0 && p[1] < 2 && p[2] > 0 && p[2] < 2;
        EXPECT_EQ(g.dugum_nokta[n] == cozum::kYok, ic) << n;
        // Inner nodes get a marker far above any node index, so one that leaked into the surface
        // values would show up below.
        deger[n] = ic ? 1e6 : static_cast<double>(n);
    }
    EXPECT_EQ(g.dugum_nokta[dugum(ag, 1, 1, 1)], cozum::kYok);
    for (float v : g.skaler(deger)) EXPECT_LT(v, 1e6f);
}

TEST(Gorunum, ModSekliOlceklenir) {
    const HacimAgi ag = kutu(1, 1, 1, 1, 1, 1);
    std::vector<bool> sabit(3 * ag.dugumler.size(), false);
    for (uint32_t d : cozum::yuz_dugumleri(ag, {1}))
        for (int c = 0; c < 3; ++c) sabit[3 * d + c] = true;
    const DofHaritasi h = DofHaritasi::yeni(ag.dugumler.size(), 3, sabit);
    const cozum::Gorunum g = cozum::gorunum(AnalizTuru::modal, ag);

    // A zero vector has no largest length to scale by; it must give zeros, as NaN would fail the
    // equality.
    for (const auto& v : cozum::mod_sekli(g, h, std::vector<double>(h.serbest, 0.0)))
        EXPECT_EQ(v, (Ucluf{0, 0, 0}));

    std::vector<double> x(h.serbest);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(1.0 + i) * 3e-4;
    const auto sekil = cozum::mod_sekli(g, h, x);
    // Negating the input must negate the shape exactly, so scaling may change the length but not
    // the sign.
    for (double& t : x) t = -t;
    const auto ters = cozum::mod_sekli(g, h, x);
    float en_buyuk = 0;
    for (size_t i = 0; i < sekil.size(); ++i) {
        const auto& v = sekil[i];
        // The measure is the length of the whole displacement vector at a vertex, not its largest
        // component.
        en_buyuk = std::max(en_buyuk, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
        for (int c = 0; c < 3; ++c) EXPECT_EQ(ters[i][c], -v[c]);
    }
    EXPECT_NEAR(en_buyuk, 1.0f, 1e-6f);
    // Fixed nodes carry no displacement; the first free dof keeps its sign.
    const uint32_t tutulan = cozum::yuz_dugumleri(ag, {1}).front();
    EXPECT_EQ(sekil[g.dugum_nokta[tutulan]], (Ucluf{0, 0, 0}));
}

TEST(Gorunum, AgOzeti) {
    const HacimAgi ag = kutu(40, 4, 4, 100, 10, 10);
    cozum::Gorunum g = cozum::gorunum(AnalizTuru::statik, ag);
    cozum::ag_ozeti(g, ag);
    // Mid-edge nodes double the grid: 81 * 9 * 9 = 6561 nodes. Each of the 640 cells holds six
    // tetrahedra, hence 3840.
    EXPECT_EQ(g.sonuc.ozet, (std::vector<std::pair<std::string, std::string>>{
                                {"Düğüm / eleman", "6561 / 3840"}, {"Hacim", "10000.0 mm³"}}));
}

TEST(Gorunum, SayiBicimi) {
    const double inf = std::numeric_limits<double>::infinity();
    // Magnitudes from 0.001 up to 100 take four decimals, those up to a million one, the rest an
    // exponent; zero stays fixed. The range is chosen before rounding, so 999999.96 prints as
    // 1000000.0.
    const struct {
        double x;
        const char* metin;
    } tablo[] = {
        {0.0, "0.0000"},          {-0.0, "-0.0000"},         {3.14159, "3.1416"},
        {123.456, "123.5"},       {-250.0, "-250.0"},        {12345678.0, "1.2346e7"},
        {0.00005, "5.0000e-5"},   {1000000.0, "1.0000e6"},   {0.001, "0.0010"},
        {0.000999, "9.9900e-4"},  {99.99, "99.9900"},        {100.0, "100.0"},
        {999999.9, "999999.9"},   {999999.96, "1000000.0"},  {0.00125, "0.0013"},
        {std::nan(""), "NaN"},    {inf, "inf"},              {-inf, "-inf"},
        {-1.5e200, "-1.5000e200"}, {2.5e-300, "2.5000e-300"}, {-0.0001234, "-1.2340e-4"},
    };
    for (const auto& s : tablo) EXPECT_EQ(cozum::sayi(s.x), s.metin) << s.x;
}

}  // namespace
