// Half sections, face outlines in a plane and hidden-line projections.
#include "sekil_olcu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace kopru_test;
constexpr double iki_pi = 6.283185307179586;

// Arrays handed out by the bridge must go back through its own release function, not through
// delete.
struct DiziSil {
    void operator()(double* d) const { om_dizi_sil(d); }
};

// The array of an array-returning entry, or nothing with the last-error text kept.
struct Dizi {
    // Tells a failed call from one that succeeded with nothing to report; the values are empty in
    // both cases.
    bool var = false;
    std::vector<double> degerler;
};

template <class F>
Dizi dizi(F&& cagri) {
    // The length starts at an arbitrary nonzero number, so a call that returned an array without
    // setting it could not pass as an empty result.
    size_t n = 12345;
    // The pointer is owned before the values are copied, so the array is released even if the copy
    // throws.
    std::unique_ptr<double, DiziSil> d(cagri(&n));
    Dizi sonuc;
    if (!d) return sonuc;
    sonuc.var = true;
    sonuc.degerler.assign(d.get(), d.get() + n);
    return sonuc;
}

// The plane is a point followed by a normal, six numbers in all. Taking the vector by value lets
// the tests write it as a braced list.
Dizi kesit_yuzleri(const OmSekil* s, std::vector<double> duzlem) {
    return dizi([&](size_t* n) { return om_kesit_yuzleri(s, duzlem.data(), 0.1, n); });
}

Dizi hlr(const OmSekil* s, std::vector<double> gorus, int gizli) {
    return dizi([&](size_t* n) { return om_hlr(s, gorus.data(), gizli, 0.1, n); });
}

// One projected edge record: visibility, kind and the values after them.
struct Kayit {
    // 0 for a visible edge and 1 for a hidden one.
    double gorunurluk;
    int tur;
    std::vector<double> degerler;
};

// Splits the records; fails the test when they do not fill the array exactly.
std::vector<Kayit> kayitlar(const std::vector<double>& d) {
    std::vector<Kayit> liste;
    size_t i = 0;
    // A record opens with two numbers, visibility and kind, followed by a number of values that
    // depends on the kind. An empty array has no records and passes.
    while (i + 2 <= d.size()) {
        const int tur = int(d[i + 1]);
        size_t boy = 0;
        switch (tur) {
            case 0: boy = 4; break;
            case 1: boy = 5; break;
            case 3: boy = 7; break;
            // A sampled curve stores its point count and then two coordinates per point: with 3
            // points that is 7 values, or 9 numbers with the header. If the count itself is
            // missing, the size is set so large that the overrun check below ends the loop.
            case 2: boy = i + 2 < d.size() ? 1 + 2 * size_t(d[i + 2]) : d.size(); break;
            default: ADD_FAILURE() << "unknown record kind " << tur; return liste;
        }
        // Stopping before an incomplete record leaves i short of the end, and the final comparison
        // reports it.
        if (i + 2 + boy > d.size()) break;
        liste.push_back({d[i], tur, std::vector<double>(d.begin() + i + 2, d.begin() + i + 2 + boy)});
        i += 2 + boy;
    }
    EXPECT_EQ(i, d.size()) << "records do not fill the array";
    return liste;
}

TEST(Kesit, UstYariAtilir) {
    Tutamak k = kutu(10, 10, 10);
    const std::vector<unsigned char> once = brep(k.get());
    // The plane is at z = 5 with its normal pointing up. The half on the side of the normal is
    // dropped, leaving z = 0 to 5 and 10·10·5 = 500.
    const double d[6] = {5, 5, 5, 0, 0, 1};
    Tutamak s(om_kesit(k.get(), d));
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(brep(k.get()), once);
    EXPECT_NEAR(hacim(s.get()), 500, 1e-6);
    const std::array<double, 6> b = sinir_kutusu(s.get());
    EXPECT_NEAR(b[2], 0, 1e-5);
    EXPECT_NEAR(b[5], 5, 1e-5);
    EXPECT_NEAR(b[3], 10, 1e-5);
}

TEST(Kesit, BosBilesikKesilemez) {
    Tutamak bos(om_birlesik(nullptr, 0));
    ASSERT_NE(bos, nullptr);
    const double d[6] = {5, 5, 5, 0, 0, 1};
    // The empty compound is a valid handle, so this is a failure of its own kind, with its own
    // text.
    EXPECT_EQ(om_kesit(bos.get(), d), nullptr);
    EXPECT_STREQ(om_son_hata(), "kesilecek gövde yok");
}

TEST(KesitYuzleri, UstYuzunDortKosesi) {
    Tutamak k = kutu(10, 10, 10);
    // The corners are compared as a set because neither the starting corner nor the direction of
    // travel is fixed; the two plane normals may give different orders.
    const std::set<std::tuple<double, double, double>> koseler = {
        {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    for (double nz : {1.0, -1.0}) {
        const Dizi d = kesit_yuzleri(k.get(), {0, 0, 10, 0, 0, nz});
        ASSERT_TRUE(d.var) << om_son_hata();
        // One number for the outline count, one for the outline's point count, and 4·3 coordinates
        // make 14. The first corner is not repeated at the end.
        ASSERT_EQ(d.degerler.size(), 14u) << nz;
        EXPECT_EQ(d.degerler[0], 1);
        EXPECT_EQ(d.degerler[1], 4);
        std::set<std::tuple<double, double, double>> bulunan;
        for (int i = 0; i < 4; ++i) {
            const double* p = &d.degerler[2 + 3 * i];
            // Rounding to six decimals lets the exact comparison of the sets ignore numerical
            // noise.
            bulunan.insert({std::round(p[0] * 1e6) / 1e6, std::round(p[1] * 1e6) / 1e6,
                            std::round(p[2] * 1e6) / 1e6});
            // Consecutive corners share an edge of the square: one coordinate differs.
            const double* q = &d.degerler[2 + 3 * ((i + 1) % 4)];
            // Neighbouring corners differ by 10 in a single coordinate, while opposite corners
            // would give 20, so this rejects an outline that crosses itself. The modulo also
            // checks the closing edge from the last corner to the first.
            EXPECT_NEAR(std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]), 10, 1e-6) << i;
        }
        EXPECT_EQ(bulunan, koseler);
    }
}

TEST(KesitYuzleri, DaireselDelikliYuzIkiTel) {
    const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    // Two circles of four numbers each: a leading 3, the centre and the radius. The smaller
    // circle, inside the larger, becomes the hole.
    const double halka[] = {3, 0, 0, 10, 3, 0, 0, 4};
    Tutamak yuz(om_profil(xy, halka, 8));
    ASSERT_NE(yuz, nullptr) << om_son_hata();
    const Dizi d = kesit_yuzleri(yuz.get(), {0, 0, 0, 0, 0, 1});
    ASSERT_TRUE(d.var) << om_son_hata();
    ASSERT_GE(d.degerler.size(), 3u);
    EXPECT_EQ(d.degerler[0], 2);
    size_t i = 1;
    std::vector<double> yaricaplar;
    for (int w = 0; w < 2; ++w) {
        ASSERT_LT(i, d.degerler.size());
        // Each outline carries its own point count, so the next one starts 1 + 3n numbers further
        // on. The count and the span are asserted before any coordinate is read.
        const size_t n = size_t(d.degerler[i]);
        ASSERT_GE(n, 3u);
        ASSERT_LE(i + 1 + 3 * n, d.degerler.size());
        double r = 0;
        // The sampled points lie on a circle about the origin, so the largest distance from it is
        // the radius.
        for (size_t j = 0; j < n; ++j) r = std::max(r, std::hypot(d.degerler[i + 1 + 3 * j], d.degerler[i + 2 + 3 * j]));
        yaricaplar.push_back(r);
        i += 1 + 3 * n;
    }
    EXPECT_EQ(i, d.degerler.size());
    // The order of the outlines is not fixed, so the radii are sorted before they are compared.
    std::sort(yaricaplar.begin(), yaricaplar.end());
    EXPECT_NEAR(yaricaplar[0], 4, 1e-6);
    EXPECT_NEAR(yaricaplar[1], 10, 1e-6);
}

TEST(KesitYuzleri, YuzsuzDuzlemBosDizi) {
    Tutamak k = kutu(10, 10, 10);
    // The plane passes through the middle of the box, yet no face lies in it. The call outlines
    // faces within the plane and does not cut a section, so the answer is a success with no
    // values.
    const Dizi d = kesit_yuzleri(k.get(), {0, 0, 5, 0, 0, 1});
    EXPECT_TRUE(d.var) << om_son_hata();
    EXPECT_TRUE(d.degerler.empty());
}

TEST(Hlr, KutununGorunurVeGizliCizgileri) {
    Tutamak k = kutu(10, 10, 10);
    const std::vector<unsigned char> once = brep(k.get());
    const Dizi gorunur = hlr(k.get(), {0, 0, -1, 1, 0, 0}, 0);
    ASSERT_TRUE(gorunur.var) << om_son_hata();
    const std::vector<Kayit> g = kayitlar(gorunur.degerler);
    // Looking straight down, the four edges of the top are visible. The four upright edges are
    // seen end-on and leave no line, and the four at the bottom add the hidden ones, which makes 8
    // in the second call.
    EXPECT_EQ(g.size(), 4u);
    for (const Kayit& r : g) {
        EXPECT_EQ(r.tur, 0);
        EXPECT_EQ(r.gorunurluk, 0);
    }
    const Dizi hepsi = hlr(k.get(), {0, 0, -1, 1, 0, 0}, 1);
    ASSERT_TRUE(hepsi.var) << om_son_hata();
    const std::vector<Kayit> h = kayitlar(hepsi.degerler);
    ASSERT_EQ(h.size(), 8u);
    bool gizli_basladi = false;
    for (const Kayit& r : h) {
        // Visible records must come before hidden ones: once a hidden one has been seen, each
        // later record has to be hidden too.
        if (r.gorunurluk == 1) gizli_basladi = true;
        EXPECT_EQ(r.gorunurluk, gizli_basladi ? 1 : 0);
        EXPECT_EQ(r.tur, 0);
    }
    EXPECT_EQ(brep(k.get()), once);
}

TEST(Hlr, SilindirinTamDaireleri) {
    Tutamak s(om_silindir(XY.data(), 5, 10));
    ASSERT_NE(s, nullptr);
    const Dizi d = hlr(s.get(), {0, 0, -1, 1, 0, 0}, 1);
    ASSERT_TRUE(d.var) << om_son_hata();
    const std::vector<Kayit> k = kayitlar(d.degerler);
    // A circle's values are its centre, radius, start angle and end angle. A full one runs from
    // exactly 0 to 2π in a single piece.
    auto tam_daire = [](const Kayit& r, double v) {
        return r.tur == 1 && r.gorunurluk == v && std::fabs(r.degerler[0]) < 1e-9 &&
               std::fabs(r.degerler[1]) < 1e-9 && std::fabs(r.degerler[2] - 5) < 1e-9 &&
               r.degerler[3] == 0 && std::fabs(r.degerler[4] - iki_pi) < 1e-12;
    };
    const auto gorunur = std::find_if(k.begin(), k.end(), [&](const Kayit& r) { return tam_daire(r, 0); });
    ASSERT_NE(gorunur, k.end());
    // The search goes on from the visible circle, so it also relies on hidden records coming
    // later. The two ends of the cylinder project onto the same circle and differ just in
    // visibility.
    EXPECT_NE(std::find_if(gorunur, k.end(), [&](const Kayit& r) { return tam_daire(r, 1); }), k.end());
}

// Seen at 45°, the cylinder's circles project to ellipses with axis ratio cos 45°; a
// torus' outline is a free curve, written as sampled points.
TEST(Hlr, EgikBakistaElipsVeSerbestEgri) {
    Tutamak s(om_silindir(XY.data(), 5, 10));
    // A failed call gives an empty list here, which the count of ellipses below then catches.
    const std::vector<Kayit> k = kayitlar(hlr(s.get(), {0, 1, -1, 1, 0, 0}, 1).degerler);
    int elips = 0;
    for (const Kayit& r : k) {
        if (r.tur != 3) continue;
        ++elips;
        // Values 2 and 3 are the vector of the long half-axis. Its length stays at the cylinder's
        // radius of 5, because the tilt shortens just the other axis, to 5·cos 45° ≈ 3.54. The
        // last two values are the start and end of the arc.
        EXPECT_NEAR(std::hypot(r.degerler[2], r.degerler[3]), 5, 1e-9);
        EXPECT_NEAR(r.degerler[4], std::sqrt(0.5), 1e-9);
        EXPECT_LT(r.degerler[5], r.degerler[6]);
    }
    // A lower bound, because one ellipse may arrive as several arcs, for instance where it passes
    // from visible to hidden.
    EXPECT_GE(elips, 2);

    Tutamak simit(om_simit(XY.data(), 20, 5));
    const std::vector<Kayit> t = kayitlar(hlr(simit.get(), {0, 1, -1, 1, 0, 0}, 0).degerler);
    int serbest = 0;
    for (const Kayit& r : t) {
        if (r.tur != 2) continue;
        ++serbest;
        // The first value of a sampled curve is its point count, and fewer than two points would
        // not draw a line.
        EXPECT_GE(r.degerler[0], 2);
    }
    EXPECT_GT(serbest, 0);
}

TEST(KesitVeHlr, SifirYonCekirdekHatasi) {
    Tutamak k = kutu(10, 10, 10);
    // The first three numbers of a view are its direction. A zero vector is finite and so is not
    // caught as bad data; the kernel refuses it, and just the prefix of its message is pinned.
    EXPECT_FALSE(hlr(k.get(), {0, 0, 0, 1, 0, 0}, 0).var);
    EXPECT_EQ(std::string(om_son_hata()).rfind("OCCT: ", 0), 0u) << om_son_hata();
    EXPECT_FALSE(kesit_yuzleri(k.get(), {0, 0, 10, 0, 0, 0}).var);
    EXPECT_EQ(std::string(om_son_hata()).rfind("OCCT: ", 0), 0u) << om_son_hata();
}

// A plane or view with a value that is not a number once sent the Boolean cut into an
// endless loop; all three entries refuse it at once.
TEST(KesitVeHlr, SonluOlmayanDuzlemReddedilir) {
    Tutamak k = kutu(10, 10, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* const metin = "geometri verisi geçersiz (sonlu olmayan sayı)";
    // The three calls put the bad value in different places: the plane's point, the plane's normal
    // and the second vector of the view.
    const double d[6] = {5, 5, nan, 0, 0, 1};
    EXPECT_EQ(om_kesit(k.get(), d), nullptr);
    EXPECT_STREQ(om_son_hata(), metin);
    EXPECT_FALSE(kesit_yuzleri(k.get(), {0, 0, 10, 0, nan, 1}).var);
    EXPECT_STREQ(om_son_hata(), metin);
    EXPECT_FALSE(hlr(k.get(), {0, 0, -1, std::numeric_limits<double>::infinity(), 0, 0}, 1).var);
    EXPECT_STREQ(om_son_hata(), metin);
}

}  // namespace
