// Face matching end to end: a box meshed by the volume mesher gets its CAD face numbers on
// every boundary triangle, also after another body was meshed in the same process.
#include "hacim.h"
#include "om.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double kXY[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};

struct SekilSil {
    void operator()(OmSekil* s) const { om_sil(s); }
};
struct HacimSil {
    void operator()(OmHacimAgi* m) const { om_hacim_sil(m); }
};
using Sekil = std::unique_ptr<OmSekil, SekilSil>;
using Hacim = std::unique_ptr<OmHacimAgi, HacimSil>;

Hacim agla(const OmSekil* s) {
    Hacim m(om_hacim_agi(s, 5.0, 0.5, 0.1));
    EXPECT_STREQ(om_hacim_hata(m.get()), "");
    return m;
}

struct Eslesme {
    std::vector<std::array<double, 3>> merkezler;  // centroid per boundary triangle
    std::vector<uint32_t> yuzler;                  // matched face per boundary triangle
};

// The solve thread's use: build once, one query per boundary triangle in the mesher's order.
Eslesme eslestir(const OmHacimAgi* m) {
    const int ks = om_hacim_kaynak_sayisi(m);
    const std::span<const double> kaynak(om_hacim_kaynak(m), size_t(ks) * 9);
    const std::vector<uint32_t> kaynak_yuz(om_hacim_kaynak_yuz(m), om_hacim_kaynak_yuz(m) + ks);
    const auto e = Eslestirici::yeni(kaynak);
    const double* d = om_hacim_dugumler(m);
    const int* u = om_hacim_yuzeyler(m);
    Eslesme s;
    for (int t = 0; t < om_hacim_yuzey_sayisi(m); ++t) {
        std::array<double, 3> g{};
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 3; ++x) g[x] += d[3 * u[3 * t + k] + x] / 3.0;
        s.merkezler.push_back(g);
        s.yuzler.push_back(e.bul(g, kaynak_yuz));
    }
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
    Sekil kutu(om_kutu(kXY, 50, 30, 20));
    ASSERT_TRUE(kutu);
    const Hacim ilk = agla(kutu.get());
    const Eslesme once = eslestir(ilk.get());
    kutu_denetle(kutu.get(), once);

    // Another body meshed in between must leave nothing behind that changes the result.
    Sekil kup(om_kutu(kXY, 10, 10, 10));
    ASSERT_TRUE(kup);
    const Hacim kup_agi = agla(kup.get());
    kutu_denetle(kup.get(), eslestir(kup_agi.get()));

    const Hacim ikinci = agla(kutu.get());
    const Eslesme sonra = eslestir(ikinci.get());
    kutu_denetle(kutu.get(), sonra);
    EXPECT_EQ(sonra.yuzler, once.yuzler);
}

}  // namespace
