// Face matching: cell coordinates, point-to-triangle distances, the shell search against brute
// force, and inputs that must not lead to undefined behaviour.
#include "hacim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Nokta = std::array<double, 3>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSonsuz = std::numeric_limits<double>::infinity();

// T0 on z = 0 with face 7, T1 on z = 5 with face 9.
const std::vector<double> kIkiUcgen = {0, 0, 0, 1, 0, 0, 0, 1, 0,  //
                                       0, 0, 5, 1, 0, 5, 0, 1, 5};
const std::vector<uint32_t> kIkiYuz = {7, 9};

TEST(HucreKoordinati, TasmakYerineDoyar) {
    constexpr uint32_t enb = std::numeric_limits<uint32_t>::max();
    struct Durum {
        double v;
        uint32_t n;
        uint32_t beklenen;
    };
    const Durum durumlar[] = {
        {2.5, 10, 2},            // plain floor
        {0.0, 10, 0},
        {-0.0, 10, 0},
        {-3.7, 10, 0},           // below the box
        {9.99, 10, 9},
        {10.0, 10, 9},           // the box's far end falls into the last cell
        {1e300, 10, 9},          // far beyond: lowered to n − 1
        {kSonsuz, 10, 9},
        {-kSonsuz, 10, 0},
        {kNaN, 10, 0},
        {1e300, enb, enb - 1},   // saturates at the u32 maximum before lowering
        {4294967295.5, enb, enb - 1},
        {4294967294.5, enb, 4294967294u},
        {3.0, 0, 0},             // no cells at all: still defined
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.v);
        EXPECT_EQ(hacim::hucre_koordinati(d.v, 0.0, 1.0, d.n), d.beklenen);
    }
    // NaN arising inside the formula (∞ − ∞, 0 / 0) counts as 0 too.
    EXPECT_EQ(hacim::hucre_koordinati(kSonsuz, kSonsuz, 1.0, 5), 0u);
    EXPECT_EQ(hacim::hucre_koordinati(1.0, 1.0, 0.0, 5), 0u);
}

TEST(UzaklikKaresi, UcgeninHerBolgesiIcinKesin) {
    const double t[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    struct Durum {
        Nokta p;
        double beklenen;
    };
    const Durum durumlar[] = {
        {{0.2, 0.2, 3}, 9},        // above the face
        {{0.25, 0.25, 0}, 0},      // on the face
        {{-1, -1, 0}, 2},          // corner a
        {{3, -1, 0}, 5},           // corner b
        {{-1, 2, 2}, 6},           // corner c
        {{0.5, -2, 1}, 5},         // edge ab
        {{-2, 0.5, 0}, 4},         // edge ac
        {{1, 1, 0}, 0.5},          // edge bc
        {{0, 0, 0}, 0},            // on a corner
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::PrintToString(d.p));
        EXPECT_NEAR(hacim::uzaklik_karesi(d.p, t), d.beklenen, 1e-12);
    }
}

TEST(UzaklikKaresi, AlansizUcgenlerKenarlarinaUzaklikVerir) {
    const double dogru[9] = {0, 0, 0, 1, 0, 0, 3, 0, 0};  // collinear corners
    EXPECT_DOUBLE_EQ(hacim::uzaklik_karesi({2, 1, 0}, dogru), 1.0);
    EXPECT_DOUBLE_EQ(hacim::uzaklik_karesi({5, 0, 0}, dogru), 4.0);
    const double nokta[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};  // one point three times
    EXPECT_DOUBLE_EQ(hacim::uzaklik_karesi({1, 1, 3}, nokta), 4.0);
    const double iki_kose[9] = {0, 0, 0, 0, 0, 0, 0, 2, 0};  // two equal corners
    EXPECT_DOUBLE_EQ(hacim::uzaklik_karesi({1, 1, 0}, iki_kose), 1.0);
}

TEST(Eslestirici, IkiUcgendeEnYakinEsitlikteIlkIncelenenKazanir) {
    const auto e = Eslestirici::yeni(kIkiUcgen);
    struct Durum {
        Nokta p;
        uint32_t yuz;
    };
    const Durum durumlar[] = {
        {{0.2, 0.2, 0}, 7},        // lies on T0
        {{0.2, 0.2, 4.9}, 9},
        {{0.2, 0.2, 2.5}, 7},      // equally far: T0 sits in the lower z cell, examined first
        {{100, 100, 100}, 9},      // outside the box, starts from a border cell
        {{-50, -50, -50}, 7},
        {{0.9, 0.9, 5.2}, 9},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::PrintToString(d.p));
        EXPECT_EQ(e.bul(d.p, kIkiYuz), d.yuz);
    }
}

TEST(Eslestirici, SonluOlmayanNoktalarYineYuzNumarasiAlir) {
    const auto e = Eslestirici::yeni(kIkiUcgen);
    const Nokta noktalar[] = {{kNaN, kNaN, kNaN}, {kNaN, 0, 0},     {kSonsuz, 0, 0},
                              {0, -kSonsuz, 0},   {kSonsuz, kSonsuz, kSonsuz},
                              {-kSonsuz, kNaN, kSonsuz}, {1e300, -1e300, 1e300}};
    for (const Nokta& p : noktalar) {
        SCOPED_TRACE(testing::PrintToString(p));
        const uint32_t y = e.bul(p, kIkiYuz);
        EXPECT_TRUE(y == 7 || y == 9) << y;
    }
}

TEST(Eslestirici, KaynakUcgenYoksaSifir) {
    const std::vector<double> bos;
    const auto e = Eslestirici::yeni(bos);
    for (const Nokta& p : {Nokta{0, 0, 0}, Nokta{kNaN, 1, 2}, Nokta{kSonsuz, -kSonsuz, 0}, Nokta{1e300, 0, 0}})
        EXPECT_EQ(e.bul(p, {}), 0u);
    // A trailing partial triangle is no triangle.
    const std::vector<double> yarim = {1, 2, 3, 4, 5};
    EXPECT_EQ(Eslestirici::yeni(yarim).bul({1, 2, 3}, {}), 0u);
}

TEST(Eslestirici, SonluOlmayanKoseliKaynakUcgenlerTanimliKalir) {
    const std::vector<double> kaynak = {kNaN, 0, 0, 1, 0, 0, 0, 1, 0,          //
                                        kSonsuz, 0, 0, 0, -kSonsuz, 0, 0, 0, 1,  //
                                        0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<uint32_t> yuzler = {1, 2, 3};
    const auto e = Eslestirici::yeni(kaynak);
    for (uint32_t n : e.boyutlar) {
        EXPECT_GE(n, 1u);
        EXPECT_LE(n, 256u);
    }
    const uint32_t y = e.bul({0.1, 0.1, 0}, yuzler);
    EXPECT_TRUE(y >= 1 && y <= 3) << y;
}

TEST(Eslestirici, DuzParcaKalinlikBoyuncaTekHucreAlirYineEslesir) {
    std::vector<double> kaynak;
    std::vector<uint32_t> yuzler;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const double x = i * 10, y = j * 10;
            kaynak.insert(kaynak.end(), {x, y, 0, x + 10, y, 0, x, y + 10, 0});
            yuzler.push_back(static_cast<uint32_t>(1 + i * 10 + j));
        }
    const auto e = Eslestirici::yeni(kaynak);
    EXPECT_EQ(e.boyutlar[2], 1u);
    EXPECT_GT(e.boyutlar[0], 1u);
    EXPECT_EQ(e.bul({32, 53, 0}, yuzler), 1u + 3 * 10 + 5);
    EXPECT_EQ(e.bul({32, 53, -7}, yuzler), 1u + 3 * 10 + 5);
}

TEST(Eslestirici, CokHucreyiKaplayanBuyukUcgenHerNoktasindanBulunur) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> kaynak;
    std::vector<uint32_t> yuzler;
    // Many small triangles above the plane z = 0 make the cells small.
    for (int i = 0; i < 3000; ++i) {
        const double x = u(rng) * 100, y = u(rng) * 100, z = 5 + u(rng) * 95;
        kaynak.insert(kaynak.end(), {x, y, z, x + 0.5, y, z, x, y + 0.5, z + 0.2});
        yuzler.push_back(2);
    }
    kaynak.insert(kaynak.end(), {0, 0, 0, 100, 0, 0, 0, 100, 0});
    yuzler.push_back(1);
    const auto e = Eslestirici::yeni(kaynak);
    ASSERT_GT(e.boyutlar[0] * e.boyutlar[1], 100u);
    for (int i = 0; i < 500; ++i) {
        double a = u(rng), b = u(rng);
        if (a + b > 1) a = 1 - a, b = 1 - b;
        EXPECT_EQ(e.bul({a * 100, b * 100, 0}, yuzler), 1u);
    }
}

// The distance from every query to the triangle found equals the smallest distance over all
// triangles; ties may pick a different triangle at the same distance.
TEST(Eslestirici, RastgeleUcgenlerdeKabaKuvvetleUyusur) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> kaynak;
    std::vector<uint32_t> yuzler;
    for (uint32_t i = 0; i < 2000; ++i) {
        const double boyut = i % 50 == 0 ? 60.0 : 0.2 + u(rng) * 8.0;
        const Nokta m{u(rng) * 100, u(rng) * 100, u(rng) * 100};
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 3; ++x)
                kaynak.push_back(std::clamp(m[x] + (u(rng) - 0.5) * boyut, 0.0, 100.0));
        yuzler.push_back(i + 1);
    }
    const auto e = Eslestirici::yeni(kaynak);
    for (int q = 0; q < 10000; ++q) {
        const Nokta p{u(rng) * 140 - 20, u(rng) * 140 - 20, u(rng) * 140 - 20};
        double en_az = kSonsuz;
        for (size_t t = 0; t < yuzler.size(); ++t)
            en_az = std::min(en_az, hacim::uzaklik_karesi(p, kaynak.data() + t * 9));
        const uint32_t y = e.bul(p, yuzler);
        ASSERT_GE(y, 1u);
        ASSERT_LE(y, 2000u);
        ASSERT_EQ(hacim::uzaklik_karesi(p, kaynak.data() + size_t(y - 1) * 9), en_az)
            << "query " << q << " at " << testing::PrintToString(p);
    }
}

}  // namespace
