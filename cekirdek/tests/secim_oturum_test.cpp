// Picking and box selection through the session: visibility, document order and a real body.
#include <gtest/gtest.h>

#include "oturum_yardim.h"
#include "secim.h"

namespace {

using namespace oturum_yardim;

const std::array<float, 16> BIRIM{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The first part, with a hand-made mesh: one triangle (face 3) and its rim edge (edge 5).
Oturum elle_agli_oturum() {
    Oturum o = Oturum::yeni();
    const auto p = *o.parca_ekle(std::nullopt);
    auto ag = std::make_shared<occ::Ag>();
    ag->konumlar = {0, 0, 0, 10, 0, 0, 0, 10, 0};
    ag->normaller = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    ag->ucgenler = {0, 1, 2};
    ag->yuz_nolari = {3};
    ag->kenarlar = {0, 0, 0, 10, 0, 0};
    ag->kenar_nolari = {5};
    ag->koseler = {0, 0, 0};
    o.aglar[p] = ag;
    return o;
}

TEST(OturumSecim, GizliParcaSecilmez) {
    Oturum o = elle_agli_oturum();
    const auto h = o.isin_secimi({2, 2, 5}, {0, 0, -1}, SecimKipi::Yuz, 0, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->parca, 1u);
    EXPECT_EQ(h->yuz, 3u);
    EXPECT_EQ(secim::kutu_secimi(o, BIRIM, {-1, 11, -1, 11}, true, SecimKipi::Yuz),
              (std::vector<secim::Secim>{{1, 3, 0, 0}}));
    ASSERT_TRUE(o.parca_ayarla(1, {}, {}, false));
    EXPECT_FALSE(o.isin_secimi({2, 2, 5}, {0, 0, -1}, SecimKipi::Yuz, 0, 0));
    for (auto kip :
         {SecimKipi::Akilli, SecimKipi::Yuz, SecimKipi::Kenar, SecimKipi::Kose, SecimKipi::Govde})
        for (bool icinde : {true, false})
            EXPECT_TRUE(secim::kutu_secimi(o, BIRIM, {-1, 11, -1, 11}, icinde, kip).empty());
}

TEST(OturumSecim, AgsizOturumdaIsabetYok) {
    const Oturum o = Oturum::yeni();
    EXPECT_FALSE(o.isin_secimi({0, 0, 5}, {0, 0, -1}, SecimKipi::Akilli, 0, 1));
    EXPECT_TRUE(secim::kutu_secimi(o, BIRIM, {-1, 1, -1, 1}, false, SecimKipi::Govde).empty());
}

TEST(OturumSecim, YenidenUretilmisKutu) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const auto h = o.isin_secimi({5, 5, 20}, {0, 0, -1}, SecimKipi::Yuz, 0, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->parca, p);
    EXPECT_NEAR(h->derinlik, 10, 1e-6);
    EXPECT_EQ(static_cast<std::int32_t>(h->yuz), yuz_bul(o, p, {0, 0, 1}));

    // Seen from above, the whole box lies inside the window: all six faces, twelve edges and
    // eight vertices; a window around one corner touches only the faces that meet there.
    const secim::Dikdortgen hepsi{-1, 11, -1, 11};
    EXPECT_EQ(secim::kutu_secimi(o, BIRIM, hepsi, true, SecimKipi::Yuz).size(), 6u);
    EXPECT_EQ(secim::kutu_secimi(o, BIRIM, hepsi, true, SecimKipi::Kenar).size(), 12u);
    EXPECT_EQ(secim::kutu_secimi(o, BIRIM, hepsi, true, SecimKipi::Kose).size(), 8u);
    EXPECT_EQ(secim::kutu_secimi(o, BIRIM, hepsi, true, SecimKipi::Govde),
              (std::vector<secim::Secim>{{p, 0, 0, 0}}));
    const auto kose = secim::kutu_secimi(o, BIRIM, {9, 11, 9, 11}, false, SecimKipi::Yuz);
    EXPECT_EQ(kose.size(), 4u);  // top, bottom and the sides at x = 10 and y = 10
    EXPECT_TRUE(secim::kutu_secimi(o, BIRIM, {9, 11, 9, 11}, true, SecimKipi::Yuz).empty());
}

}  // namespace
