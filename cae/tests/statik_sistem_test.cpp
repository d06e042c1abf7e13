#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

TEST(StatikSistem, YercekimiElemaninAgirliginiPaylastirir) {
    const HacimAgi ag = tek_tet();
    const auto f = cozum::yuk_vektoru(analiz(AnalizTuru::statik, {yercekimi(0, 0, -9.81)}), ag);
    const double agirlik = 1000.0 / 6 * 7850e-12 * 1000 * -9.81;
    for (int n = 0; n < 10; ++n) {
        EXPECT_NEAR(f[3 * n + 2], (n < 4 ? -0.05 : 0.2) * agirlik, 1e-15) << n;
        EXPECT_EQ(f[3 * n], 0.0);
    }
}

TEST(StatikSistem, KuvvetAlanaGoreKenarOrtasiDugumlerineGider) {
    const HacimAgi ag = kutu(2, 2, 2, 20, 20, 20);
    const auto f = cozum::yuk_vektoru(analiz(AnalizTuru::statik, {kuvvet({2}, 0, 0, -100)}), ag);
    double toplam = 0;
    for (size_t j = 0; j < f.size(); ++j) toplam += f[j];
    EXPECT_NEAR(toplam, -100, 1e-12);
    // Corners of the face get nothing; a mid-edge node on the face's rim belongs to one
    // triangle and gets half of what an inner one (two triangles) gets.
    EXPECT_EQ(f[3 * dugum(ag, 20, 0, 0) + 2], 0.0);
    EXPECT_EQ(f[3 * dugum(ag, 20, 10, 10) + 2], 0.0);
    const double kenar = f[3 * dugum(ag, 20, 5, 0) + 2];
    EXPECT_NEAR(kenar, -100.0 / (3 * 8), 1e-12);
    EXPECT_NEAR(f[3 * dugum(ag, 20, 5, 10) + 2], 2 * kenar, 1e-12);
    // Pressure pushes against the outward normal.
    const auto p = cozum::yuk_vektoru(analiz(AnalizTuru::statik, {basinc({2}, 1)}), ag);
    EXPECT_NEAR(p[3 * dugum(ag, 20, 5, 0)], -400.0 / (3 * 8), 1e-12);
    EXPECT_TRUE(cozum::yuz_dugumleri(ag, {7}).empty());
}

TEST(StatikSistem, KayarMesnetlerYuzBasinaBirYayEkler) {
    const HacimAgi ag = kutu(2, 1, 1, 20, 10, 10);
    std::atomic<bool> iptal{false};
    cozum::Ilerleme il{{}, iptal};
    auto y = cozum::yapisal_kur(analiz(AnalizTuru::statik, {sabit({1}), kayar({3}), kayar({5})}),
                                ag, ag.komsuluk(), il);
    ASSERT_TRUE(y) << y.hata();
    std::map<uint32_t, std::vector<std::array<double, 3>>> yaylar;
    for (const auto& k : y->kayarlar) yaylar[k.dugum].push_back(k.normal);

    // A node inside face 3 (y = 0) only: one spring along -y.
    const auto& ic = yaylar[dugum(ag, 10, 0, 5)];
    ASSERT_EQ(ic.size(), 1u);
    EXPECT_NEAR(ic[0][1], -1.0, 1e-12);
    // On the edge shared by faces 3 and 5: one spring per face normal.
    const auto& kenar = yaylar[dugum(ag, 15, 0, 0)];
    ASSERT_EQ(kenar.size(), 2u);
    EXPECT_NEAR(kenar[0][1], -1.0, 1e-12);
    EXPECT_NEAR(kenar[1][2], -1.0, 1e-12);
    // A fixed node on the edge with face 1 keeps its springs in the list.
    const uint32_t tutulan = dugum(ag, 0, 0, 5);
    EXPECT_FALSE(y->harita.esleme[3 * tutulan]);
    EXPECT_EQ(yaylar[tutulan].size(), 1u);
    // κ is 10⁶ × the mean diagonal of the elastic stiffness.
    EXPECT_DOUBLE_EQ(y->ceza, 1e6 * y->kosegen_toplami / static_cast<double>(y->harita.serbest));
}

}  // namespace
