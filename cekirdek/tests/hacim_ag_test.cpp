// Face matching end to end: a box meshed by the volume mesher gets its CAD face numbers on
// every boundary triangle as the solve reads them, also after another body was meshed in the
// same process.
#include "cae_cozum.h"
#include "occ/occ.h"
#include "om.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr double kXY[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};

occ::TetAgi agla(const occ::Sekil& s) {
    auto m = occ::TetAgi::olustur(s, 5.0, 0.5, 0.1);
    EXPECT_TRUE(m) << m.hata();
    return std::move(*m);
}

struct Eslesme {
    std::vector<std::array<double, 3>> merkezler;  // centroid per boundary triangle
    std::vector<uint32_t> yuzler;                  // matched face per boundary triangle
};

// The solve's own reading of the mesh, with the centroid of every boundary triangle.
Eslesme eslestir(const occ::TetAgi& m) {
    const DogrusalAg d = cae_cozum::yuzlu_dogrusal_ag(m);
    Eslesme s;
    for (const auto& u : d.sinir_ucgenleri) {
        std::array<double, 3> g{};
        for (const uint32_t k : u)
            for (int x = 0; x < 3; ++x) g[x] += d.dugumler[k][x] / 3.0;
        s.merkezler.push_back(g);
    }
    s.yuzler = d.ucgen_yuzleri;
    return s;
}

void kutu_denetle(const OmSekil* kutu, const Eslesme& s) {
    ASSERT_FALSE(s.yuzler.empty());
    std::array<std::array<double, 9>, 7> duzlem{};
    uint32_t ust_yuz = 0;
    for (int f = 1; f <= 6; ++f) {
        ASSERT_EQ(om_yuz_duzlemi(kutu, f, duzlem[f].data()), 1);
        if (std::abs(duzlem[f][5] - 1.0) < 1e-12) ust_yuz = static_cast<uint32_t>(f);
    }
    ASSERT_NE(ust_yuz, 0u);

    std::set<uint32_t> gorulen;
    for (size_t t = 0; t < s.yuzler.size(); ++t) {
        const uint32_t f = s.yuzler[t];
        ASSERT_GE(f, 1u) << t;
        ASSERT_LE(f, 6u) << t;
        gorulen.insert(f);
        // The centroid lies in the plane of the face it was given.
        const auto& p = duzlem[f];
        const auto& g = s.merkezler[t];
        const double mesafe = (g[0] - p[0]) * p[3] + (g[1] - p[1]) * p[4] + (g[2] - p[2]) * p[5];
        EXPECT_NEAR(mesafe, 0.0, 1e-9) << "triangle " << t << " face " << f;
        if (std::abs(g[2] - 20.0) < 1e-9) {
            EXPECT_EQ(f, ust_yuz) << t;
        }
    }
    EXPECT_EQ(gorulen.size(), 6u);
}

TEST(HacimEslestirme, KutuSinirUcgenleriYuzNumaralariniAlir) {
    auto kutu = occ::Sekil::al(om_kutu(kXY, 50, 30, 20));
    ASSERT_TRUE(kutu);
    const occ::TetAgi ilk = agla(*kutu);
    const Eslesme once = eslestir(ilk);
    kutu_denetle(kutu->tutamak(), once);

    // Another body meshed in between must leave nothing behind that changes the result.
    auto kup = occ::Sekil::al(om_kutu(kXY, 10, 10, 10));
    ASSERT_TRUE(kup);
    const occ::TetAgi kup_agi = agla(*kup);
    kutu_denetle(kup->tutamak(), eslestir(kup_agi));

    const occ::TetAgi ikinci = agla(*kutu);
    const Eslesme sonra = eslestir(ikinci);
    kutu_denetle(kutu->tutamak(), sonra);
    EXPECT_EQ(sonra.yuzler, once.yuzler);
}

}  // namespace
