// Ray pick and box selection geometry over small hand-made display meshes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "secim.h"

namespace {

using secim::Dikdortgen;
using secim::GorunenAg;
using secim::Secim;
using V3 = std::array<double, 3>;

const double NaN = std::numeric_limits<double>::quiet_NaN();
// Screen rectangles and view matrices use float, while rays and radii use double, so each gets its
// own NaN.
const float NaNf = std::numeric_limits<float>::quiet_NaN();

// Triangles given as three corners each (own nodes per triangle), segments as two ends.
struct AgYapici {
    occ::Ag ag;
    AgYapici& ucgen(V3 a, V3 b, V3 c, std::int32_t yuz) {
        // The index of the first new node, three floats to a node. It must be read before the
        // corners are appended, or the indices would point past them.
        const auto taban = static_cast<std::uint32_t>(ag.konumlar.size() / 3);
        for (const V3& p : {a, b, c})
            for (double k : p) ag.konumlar.push_back(static_cast<float>(k));
        // Gives all three corners the normal (0, 0, 1), whatever way the triangle really faces.
        for (int i = 0; i < 9; ++i) ag.normaller.push_back(i % 3 == 2 ? 1.0f : 0.0f);
        for (std::uint32_t i = 0; i < 3; ++i) ag.ucgenler.push_back(taban + i);
        // One face number per triangle, in step with the index triples. Tests that append raw
        // indices have to append a number too.
        ag.yuz_nolari.push_back(yuz);
        return *this;
    }
    // An edge is stored as six floats with its own number and does not refer to the triangle
    // nodes.
    AgYapici& kenar(V3 a, V3 b, std::int32_t no) {
        for (const V3& p : {a, b})
            for (double k : p) ag.kenarlar.push_back(static_cast<float>(k));
        ag.kenar_nolari.push_back(no);
        return *this;
    }
    // Takes no number: a vertex is reported by its place in this list, counted from 1.
    AgYapici& kose(V3 p) {
        for (double k : p) ag.koseler.push_back(static_cast<float>(k));
        return *this;
    }
};

// ---------------------------------------------------------------- ray pick

occ::Ag isin_agi() {
    // A triangle in the plane z = 0 with edge 5 along its lower side, and edge 6 lying 5 below the
    // plane at y = 3. Reading the mesh through the returned reference copies it out before the
    // temporary builder is destroyed.
    return AgYapici{}
        .ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 3)
        .kenar({0, 0, 0}, {10, 0, 0}, 5)
        .kenar({0, 3, -5}, {10, 3, -5}, 6)
        .ag;
}

struct IsinDurumu {
    const char* ad;
    V3 o, d;
    SecimKipi kip;
    // The last radius argument. The table passes 0 for the other one, so here the edge tolerance
    // is simply this value.
    double b;
    bool isabet;
    // Zero means no such entity was hit; real numbers start at 1.
    std::uint32_t yuz, kenar;
    V3 nokta;
    double derinlik;
};

TEST(IsinSecimi, TabloUzerindeDogruVarligiSecer) {
    const occ::Ag ag = isin_agi();
    // The list refers to the mesh by address, so the mesh must outlive it.
    const std::vector<GorunenAg> aglar{{1, &ag}};
    // The rays at y = 0.3 pass 0.3 from edge 5. Radius 0.5 catches the edge and snaps the point
    // onto it; with 0.2 smart mode falls back to the face and edge mode finds nothing. In the last
    // row edge 6 is straight under the ray, but the face in front hides it. A ray lying in the
    // plane or starting on it hits nothing.
    const IsinDurumu durumlar[] = {
        {"yuz", {2, 2, 5}, {0, 0, -1}, SecimKipi::Yuz, 0, true, 3, 0, {2, 2, 0}, 5},
        {"duzlem icinde", {-1, 2, 0}, {1, 0, 0}, SecimKipi::Yuz, 0, false, 0, 0, {}, 0},
        {"yuzeyden baslayan", {2, 2, 0}, {0, 0, -1}, SecimKipi::Yuz, 0, false, 0, 0, {}, 0},
        {"govde", {2, 2, 5}, {0, 0, -1}, SecimKipi::Govde, 0, true, 0, 0, {2, 2, 0}, 5},
        {"kose kipi yuz bulur",
         {2, 2, 5},
         {0, 0, -1},
         SecimKipi::Kose,
         0,
         true,
         3,
         0,
         {2, 2, 0},
         5},
        {"akilli kenar", {5, 0.3, 5}, {0, 0, -1}, SecimKipi::Akilli, 0.5, true, 0, 5, {5, 0, 0}, 5},
        {"akilli dar yaricap",
         {5, 0.3, 5},
         {0, 0, -1},
         SecimKipi::Akilli,
         0.2,
         true,
         3,
         0,
         {5, 0.3, 0},
         5},
        {"kenar kipi iskalar", {5, 0.3, 5}, {0, 0, -1}, SecimKipi::Kenar, 0.2, false, 0, 0, {}, 0},
        {"kenar kipi", {5, 0.3, 5}, {0, 0, -1}, SecimKipi::Kenar, 0.5, true, 0, 5, {5, 0, 0}, 5},
        {"arkadaki kenar", {5, 3, 5}, {0, 0, -1}, SecimKipi::Akilli, 0.5, true, 3, 0, {5, 3, 0}, 5},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto h = secim::isin_secimi(aglar, d.o, d.d, d.kip, 0.0, d.b);
        // The assertion guards the reads below, and rows that expect a miss have nothing more to
        // compare.
        ASSERT_EQ(h.has_value(), d.isabet);
        if (!h) continue;
        EXPECT_EQ(h->parca, 1u);
        EXPECT_EQ(h->yuz, d.yuz);
        EXPECT_EQ(h->kenar, d.kenar);
        // Ray picking reports no vertex in any of these rows; even vertex mode returns the face.
        EXPECT_EQ(h->kose, 0u);
        EXPECT_NEAR(h->derinlik, d.derinlik, 1e-9);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(h->nokta[i], d.nokta[i], 1e-6);
    }
}

TEST(IsinSecimi, EsitUzakliktaIlkBulunanKalir) {
    // Two identical triangles, so both are hit at depth 5. A later hit must be strictly nearer to
    // replace an earlier one.
    const occ::Ag ag = AgYapici{}
                           .ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 3)
                           .ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 4)
                           .ag;
    const std::vector<GorunenAg> aglar{{1, &ag}};
    const auto h = secim::isin_secimi(aglar, {2, 2, 5}, {0, 0, -1}, SecimKipi::Yuz, 0, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->yuz, 3u);
}

TEST(IsinSecimi, YakindakiParcaKazanir) {
    const occ::Ag uzak = AgYapici{}.ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 1).ag;
    const occ::Ag yakin = AgYapici{}.ucgen({0, 0, 2}, {10, 0, 2}, {0, 10, 2}, 7).ag;
    // The nearer part comes second in the list, so the result cannot come from list order. The ray
    // starts at z = 5 and meets it at z = 2, depth 3.
    const std::vector<GorunenAg> aglar{{1, &uzak}, {2, &yakin}};
    const auto h = secim::isin_secimi(aglar, {2, 2, 5}, {0, 0, -1}, SecimKipi::Yuz, 0, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->parca, 2u);
    EXPECT_EQ(h->yuz, 7u);
    EXPECT_DOUBLE_EQ(h->derinlik, 3.0);
}

TEST(IsinSecimi, BozukGirdiCokmezVeIsabetVermez) {
    const occ::Ag ag = isin_agi();
    const std::vector<GorunenAg> aglar{{1, &ag}};
    // Zero-length and NaN rays.
    EXPECT_FALSE(secim::isin_secimi(aglar, {2, 2, 5}, {0, 0, 0}, SecimKipi::Akilli, 0, 1));
    // Comparisons with NaN are false, so a test written only to reject bad values would let such a
    // ray through.
    EXPECT_FALSE(secim::isin_secimi(aglar, {2, 2, 5}, {NaN, 0, -1}, SecimKipi::Akilli, 0, 1));
    EXPECT_FALSE(secim::isin_secimi(aglar, {NaN, 2, 5}, {0, 0, -1}, SecimKipi::Akilli, 0, 1));
    // NaN radius coefficients: no edge qualifies, the face is still found.
    for (auto [a, b] : {std::pair{NaN, 0.5}, std::pair{0.0, NaN}}) {
        const auto h = secim::isin_secimi(aglar, {5, 0.3, 5}, {0, 0, -1}, SecimKipi::Akilli, a, b);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->yuz, 3u);
        // Edge mode has no face to fall back on, so the same unusable radius gives no hit at all.
        EXPECT_FALSE(secim::isin_secimi(aglar, {5, 0.3, 5}, {0, 0, -1}, SecimKipi::Kenar, a, b));
    }
    // Node indices beyond the node list and face or edge numbers ≤ 0 are ignored.
    occ::Ag bozuk = AgYapici{}
                        .ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0)
                        .ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, -2)
                        .kenar({0, 0, 0}, {10, 0, 0}, 0)
                        .ag;
    // The two triangles above own nodes 0 to 5, so index 99 points outside the list.
    bozuk.ucgenler.insert(bozuk.ucgenler.end(), {0, 1, 99});
    // Number 9 is valid, so the bad node index is the only reason for this triangle to be skipped.
    bozuk.yuz_nolari.push_back(9);
    const std::vector<GorunenAg> bozuklar{{1, &bozuk}};
    // The radius of 5 is wide on purpose: the edge numbered 0 is only 2 away from the ray and
    // would be picked if its number were not checked.
    EXPECT_FALSE(secim::isin_secimi(bozuklar, {2, 2, 5}, {0, 0, -1}, SecimKipi::Akilli, 0, 5));
}

// ---------------------------------------------------------------- rectangle

TEST(Dikdortgen, DogruKesisimTablosu) {
    // The bounds are given as x_min, x_max, y_min, y_max. Touching the border or a corner counts
    // as crossing, and a segment with equal ends acts as a point test.
    const Dikdortgen r{0, 10, 0, 10};
    struct {
        secim::Nokta2 a, b;
        bool beklenen;
    } const durumlar[] = {
        {{2, 2}, {3, 3}, true},      {{-5, 5}, {15, 5}, true},    {{10, 5}, {20, 5}, true},
        {{10, 10}, {20, 20}, true},  {{-5, 11}, {15, 11}, false}, {{5, -5}, {5, -1}, false},
        {{11, -5}, {11, 15}, false}, {{5, 5}, {5, 5}, true},      {{12, 5}, {12, 5}, false},
        {{5, 12}, {5, 20}, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(testing::Message()
                     << "(" << d.a[0] << "," << d.a[1] << ")-(" << d.b[0] << "," << d.b[1] << ")");
        EXPECT_EQ(r.dogru_kesisir(d.a, d.b), d.beklenen);
        // Swapping the ends must not change the answer.
        EXPECT_EQ(r.dogru_kesisir(d.b, d.a), d.beklenen);
    }
    EXPECT_FALSE(r.dogru_kesisir({NaNf, 5}, {5, 5}));
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FALSE((Dikdortgen{NaNf, NaNf, NaNf, NaNf}.dogru_kesisir({5, 5}, {6, 6})));
}

TEST(Dikdortgen, KoselerdenNaNDigerKoseyiAlir) {
    // The corners may come in any order: x is sorted from 3 and 1 into 1 and 3. In y one value is
    // NaN, so both bounds become 5 and the rectangle has no height.
    const auto r = Dikdortgen::koselerden({3, NaNf}, {1, 5});
    EXPECT_EQ(r.x_min, 1.0f);
    EXPECT_EQ(r.x_max, 3.0f);
    EXPECT_EQ(r.y_min, 5.0f);
    EXPECT_EQ(r.y_max, 5.0f);
}

// ---------------------------------------------------------------- box selection

const std::array<float, 16> BIRIM{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

occ::Ag kutu_agi() {
    // Two separate triangles of one part, face 1 over x from 0 to 10 and face 2 over 20 to 30, so
    // a window can hold one, cut both or miss both.
    return AgYapici{}
        .ucgen({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 1)
        .ucgen({20, 0, 0}, {30, 0, 0}, {20, 10, 0}, 2)
        .kenar({0, 0, 0}, {10, 0, 0}, 1)
        .kenar({20, 0, 0}, {30, 0, 0}, 2)
        .kose({0, 0, 0})
        .kose({10, 0, 0})
        .kose({20, 0, 0})
        .ag;
}

TEST(KutuSecimi, KipVeYoneGoreTablo) {
    const occ::Ag ag = kutu_agi();
    const std::vector<GorunenAg> aglar{{1, &ag}};
    struct {
        const char* ad;
        Dikdortgen r;
        bool icinde;
        SecimKipi kip;
        // Each entry reads part, face, edge, vertex, with zero for what was not selected.
        std::vector<Secim> beklenen;
    } const durumlar[] = {
        {"yuz icinde", {-1, 11, -1, 11}, true, SecimKipi::Yuz, {{1, 1, 0, 0}}},
        {"yuz yarim disarida", {5, 25, -1, 11}, true, SecimKipi::Yuz, {}},
        {"yuz degen", {5, 25, -1, 11}, false, SecimKipi::Yuz, {{1, 1, 0, 0}, {1, 2, 0, 0}}},
        {"akilli degen parca", {5, 25, -1, 11}, false, SecimKipi::Akilli, {{1, 0, 0, 0}}},
        {"akilli icinde yuz", {-1, 11, -1, 11}, true, SecimKipi::Akilli, {{1, 1, 0, 0}}},
        {"ucgen icinde dikdortgen", {1, 2, 1, 2}, false, SecimKipi::Yuz, {{1, 1, 0, 0}}},
        {"ucgen icinde dikdortgen akilli", {1, 2, 1, 2}, false, SecimKipi::Akilli, {{1, 0, 0, 0}}},
        {"kenar icinde", {-1, 11, -1, 1}, true, SecimKipi::Kenar, {{1, 0, 1, 0}}},
        {"kenar degen", {5, 25, -1, 1}, false, SecimKipi::Kenar, {{1, 0, 1, 0}, {1, 0, 2, 0}}},
        {"kenar yarim disarida", {5, 25, -1, 1}, true, SecimKipi::Kenar, {}},
        {"kose soldan", {-1, 11, -1, 1}, true, SecimKipi::Kose, {{1, 0, 0, 1}, {1, 0, 0, 2}}},
        {"kose sagdan", {-1, 11, -1, 1}, false, SecimKipi::Kose, {{1, 0, 0, 1}, {1, 0, 0, 2}}},
        {"govde icinde", {-1, 31, -1, 11}, true, SecimKipi::Govde, {{1, 0, 0, 0}}},
        {"govde yarim", {-1, 11, -1, 11}, true, SecimKipi::Govde, {}},
        {"govde degen", {-1, 11, -1, 11}, false, SecimKipi::Govde, {{1, 0, 0, 0}}},
        {"bos alan", {100, 110, 100, 110}, false, SecimKipi::Govde, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The lists are compared whole, so order counts and a part touched through several faces
        // may appear just once. The window from 1 to 2 lies inside face 1 without crossing its
        // sides, so a touch also needs a containment test. Smart mode gives faces for an inside
        // window but the whole part for a touching one.
        EXPECT_EQ(secim::kutu_secimi(aglar, BIRIM, d.r, d.icinde, d.kip), d.beklenen);
    }
}

TEST(KutuSecimi, GozunArkasindakiHicSecilmez) {
    const occ::Ag ag = kutu_agi();
    const std::vector<GorunenAg> aglar{{1, &ag}};
    auto arkada = BIRIM;
    arkada[15] = -1;  // w = −1 for every point
    auto nan = BIRIM;
    // This entry scales x, and zero times NaN is NaN too, so no point gets a usable screen x.
    nan[0] = NaNf;
    for (const auto& m : {arkada, nan})
        for (auto kip : {SecimKipi::Akilli, SecimKipi::Yuz, SecimKipi::Kenar, SecimKipi::Kose,
                         SecimKipi::Govde})
            for (bool icinde : {true, false}) {
                // The window is large enough to hold the mirrored points that a division by −1
                // would give, so the sign of w has to be checked first.
                EXPECT_TRUE(
                    secim::kutu_secimi(aglar, m, {-1000, 1000, -1000, 1000}, icinde, kip).empty());
                // A small window can be selected through containment alone, which must not accept
                // such points either.
                EXPECT_TRUE(secim::kutu_secimi(aglar, m, {1, 2, 1, 2}, icinde, kip).empty());
            }
}

TEST(KutuSecimi, BosVeUcgensizAglar) {
    const occ::Ag bos;
    occ::Ag noktalar;
    // Two nodes with no triangles, edges or vertices.
    noktalar.konumlar = {1, 1, 0, 2, 2, 0};
    const std::vector<GorunenAg> aglar{{1, &bos}, {2, &noktalar}};
    const Dikdortgen r{0, 10, 0, 10};
    // An inside window judges a body by its nodes, so part 2 qualifies. The mesh without nodes
    // must not count as inside just because none of its nodes is outside.
    EXPECT_EQ(secim::kutu_secimi(aglar, BIRIM, r, true, SecimKipi::Govde),
              (std::vector<Secim>{{2, 0, 0, 0}}));
    // A touching window needs a triangle to touch, and faces and edges need numbered entities, so
    // bare nodes give nothing.
    for (auto kip : {SecimKipi::Govde, SecimKipi::Akilli, SecimKipi::Yuz, SecimKipi::Kenar})
        EXPECT_TRUE(secim::kutu_secimi(aglar, BIRIM, r, false, kip).empty());
}

TEST(KutuSecimi, AlansizUcgenDikdortgeniKapsamaz) {
    // All three corners on one point, and three corners on one line, outside the rectangle.
    const occ::Ag ag = AgYapici{}
                           .ucgen({50, 50, 0}, {50, 50, 0}, {50, 50, 0}, 1)
                           .ucgen({-20, 5, 0}, {-10, 5, 0}, {-15, 5, 0}, 2)
                           .ag;
    const std::vector<GorunenAg> aglar{{1, &ag}};
    // For a triangle without area the side tests can all come out zero, which a check that accepts
    // zero would take for containment. The second triangle lies on y = 5, level with the rectangle
    // but to its left.
    EXPECT_TRUE(secim::kutu_secimi(aglar, BIRIM, {0, 10, 0, 10}, false, SecimKipi::Yuz).empty());
}

TEST(KutuSecimi, SeyrekVeGecersizNumaralar) {
    // A huge face number is reported in order without a table of its size; numbers ≤ 0 and
    // triangles with node indices beyond the node list are ignored.
    occ::Ag ag = AgYapici{}
                     .ucgen({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2147483647)
                     .ucgen({2, 0, 0}, {3, 0, 0}, {2, 1, 0}, 4)
                     .ucgen({4, 0, 0}, {5, 0, 0}, {4, 1, 0}, 0)
                     .kenar({0, 0, 0}, {1, 0, 0}, -1)
                     .kenar({2, 0, 0}, {3, 0, 0}, 2000000000)
                     .ag;
    // The three triangles own nodes 0 to 8, so index 1000 is out of range, and the valid face
    // number 3 added next must not show up in the result.
    ag.ucgenler.insert(ag.ucgenler.end(), {0, 1, 1000});
    ag.yuz_nolari.push_back(3);
    const std::vector<GorunenAg> aglar{{1, &ag}};
    const Dikdortgen r{-1, 10, -1, 10};
    // Face 4 comes before 2147483647 although the mesh lists it later: the result follows the
    // numbers, not the order of the triangles.
    EXPECT_EQ(secim::kutu_secimi(aglar, BIRIM, r, true, SecimKipi::Yuz),
              (std::vector<Secim>{{1, 4, 0, 0}, {1, 2147483647, 0, 0}}));
    EXPECT_EQ(secim::kutu_secimi(aglar, BIRIM, r, false, SecimKipi::Kenar),
              (std::vector<Secim>{{1, 0, 2000000000, 0}}));
}

TEST(KutuSecimi, PerspektifBolmesi) {
    // w = 2 for every point halves the screen coordinates.
    const occ::Ag ag = kutu_agi();
    const std::vector<GorunenAg> aglar{{1, &ag}};
    auto m = BIRIM;
    m[15] = 2;
    // Face 1 shrinks from 10 to 5 and fits within 5.5, which it would not do undivided. Face 2
    // lands between 10 and 15, outside the window.
    EXPECT_EQ(secim::kutu_secimi(aglar, m, {-1, 5.5, -1, 5.5}, true, SecimKipi::Yuz),
              (std::vector<Secim>{{1, 1, 0, 0}}));
}

}  // namespace
