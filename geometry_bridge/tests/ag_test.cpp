// Display mesh: triangles with face numbers and outward normals, edge polylines.
#include "kopru_yardim.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace kopru_test;

namespace {

// Hands the mesh to an owning handle. A failed `om_ag` is only recorded by EXPECT_NE and still
// comes back as null, so a caller must assert the result before reading from it.
AgTutamak ag(const OmSekil* s, double dogrusal = 0.05, double acisal = 0.35) {
    AgTutamak a(om_ag(s, dogrusal, acisal));
    EXPECT_NE(a, nullptr) << om_son_hata();
    return a;
}

}  // namespace

TEST(GorunumAgi, KutununUcgenleriNormalleriVeKenarlari) {
    Tutamak k = kutu(50, 30, 20);
    AgTutamak a = ag(k.get());
    ASSERT_NE(a, nullptr);
    // Corners are not shared between faces, since each face needs its own normal there: 6 faces x
    // 4 corners = 24 nodes, and 6 x 2 = 12 triangles. The fixed loop bounds below rely on these
    // two assertions.
    ASSERT_EQ(om_ag_dugum(a.get()), 24);
    ASSERT_EQ(om_ag_ucgen(a.get()), 12);

    std::map<int, int> yuz_sayaci;
    for (int t = 0; t < 12; ++t) ++yuz_sayaci[om_ag_yuzler(a.get())[t]];
    ASSERT_EQ(yuz_sayaci.size(), 6u);
    // `operator[]` inserts 0 for a missing number, so the map's size has to be checked before this
    // loop.
    for (int no = 1; no <= 6; ++no) EXPECT_EQ(yuz_sayaci[no], 2) << "yüz " << no;

    const float* p = om_ag_konum(a.get());
    const float* n = om_ag_normal(a.get());
    const float merkez[3] = {25, 15, 10};
    for (int i = 0; i < 24; ++i) {
        // Axis-aligned unit normal pointing away from the box's centre.
        float uzunluk = 0, disari = 0, en_buyuk = 0;
        for (int j = 0; j < 3; ++j) {
            // Squared length, so it can be compared with 1 without a root. A unit vector whose
            // largest component is also 1 has nothing left for the other two, which makes it
            // axis-aligned.
            uzunluk += n[3 * i + j] * n[3 * i + j];
            disari += n[3 * i + j] * (p[3 * i + j] - merkez[j]);
            en_buyuk = std::max(en_buyuk, std::abs(n[3 * i + j]));
        }
        EXPECT_NEAR(uzunluk, 1, 1e-5) << "düğüm " << i;
        EXPECT_NEAR(en_buyuk, 1, 1e-5) << "düğüm " << i;
        EXPECT_GT(disari, 0) << "düğüm " << i;
    }
    // Triangles wind counter-clockwise about their nodes' normals.
    const int* u = om_ag_ucgenler(a.get());
    // The cross product of two sides must point along the first node's normal. On the top face,
    // (0,0,20), (50,0,20), (50,30,20) give sides (50,0,0) and (50,30,0), product (0,0,1500), and
    // 1500 against the normal (0,0,1).
    for (int t = 0; t < 12; ++t) {
        const float* A = p + 3 * u[3 * t];
        const float* B = p + 3 * u[3 * t + 1];
        const float* C = p + 3 * u[3 * t + 2];
        const float e1[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
        const float e2[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
        const float c[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        const float* nA = n + 3 * u[3 * t];
        EXPECT_GT(c[0] * nA[0] + c[1] * nA[1] + c[2] * nA[2], 0) << "üçgen " << t;
    }

    ASSERT_EQ(om_ag_kenar(a.get()), 12);
    // Twelve distinct numbers with smallest 1 and largest 12 can only be 1 to 12, so each straight
    // edge has exactly one segment.
    std::set<int> kenarlar(om_ag_kenar_nolari(a.get()), om_ag_kenar_nolari(a.get()) + 12);
    EXPECT_EQ(kenarlar.size(), 12u);
    EXPECT_EQ(*kenarlar.begin(), 1);
    EXPECT_EQ(*kenarlar.rbegin(), 12);
}

TEST(GorunumAgi, KureKutupKenarlariniAtlarDikisiOrnekler) {
    Tutamak k(om_kure(XY.data(), 10));
    ASSERT_NE(k, nullptr);
    TopTools_IndexedMapOfShape kenarlar;
    // The map's 1-based indices are compared with the mesh's edge numbers, so both must follow the
    // same order.
    TopExp::MapShapes(k->sekil, TopAbs_EDGE, kenarlar);
    std::set<int> kutuplar, dikisler;
    for (int i = 1; i <= kenarlar.Extent(); ++i)
        (BRep_Tool::Degenerated(TopoDS::Edge(kenarlar(i))) ? kutuplar : dikisler).insert(i);
    // With either set empty, its loop below would pass without checking anything.
    ASSERT_FALSE(kutuplar.empty());
    ASSERT_FALSE(dikisler.empty());

    AgTutamak a = ag(k.get(), 0.1);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(om_ag_ucgen(a.get()), 0);
    std::map<int, int> parca;
    for (int s = 0; s < om_ag_kenar(a.get()); ++s) ++parca[om_ag_kenar_nolari(a.get())[s]];
    for (int no : kutuplar) EXPECT_EQ(parca.count(no), 0u) << "kutup kenarı " << no;
    // A single segment would cut straight from pole to pole instead of following the arc.
    for (int no : dikisler) EXPECT_GT(parca[no], 1) << "dikiş kenarı " << no;
}

TEST(GorunumAgi, BosSekilBosAgVerir) {
    Tutamak bos = sar(TopoDS_Shape());
    AgTutamak a = ag(bos.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(om_ag_dugum(a.get()), 0);
    EXPECT_EQ(om_ag_ucgen(a.get()), 0);
    EXPECT_EQ(om_ag_kenar(a.get()), 0);
}

TEST(GorunumAgi, GecersizSapmalarAglamadanOnceReddedilir) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sonsuz = std::numeric_limits<double>::infinity();
    const std::pair<double, double> durumlar[] = {
        {nan, 0.35}, {0, 0.35}, {-1, 0.35}, {sonsuz, 0.35}, {0.05, nan}, {0.05, 0}, {0.05, -1}};
    Tutamak s(om_silindir(XY.data(), 10, 20));
    for (const auto& [dogrusal, acisal] : durumlar) {
        // Clears the text left by the previous row, which would otherwise satisfy the comparison
        // even if this call set none.
        om_ic::hata_koy("");
        EXPECT_EQ(om_ag(s.get(), dogrusal, acisal), nullptr) << dogrusal << " " << acisal;
        EXPECT_STREQ(om_son_hata(), "ağ sapması geçersiz") << dogrusal << " " << acisal;
    }
}

TEST(GorunumAgi, UcgenlemePaylasilanTopolojideKalir) {
    Tutamak k = kutu(10, 10, 10);
    // Copied before meshing, so a triangulation found on the copy's faces can only have come
    // through topology shared with `k`.
    Tutamak kopya(om_kopya(k.get()));
    ASSERT_NE(kopya, nullptr);
    AgTutamak a = ag(k.get());
    ASSERT_NE(a, nullptr);
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(kopya->sekil, TopAbs_FACE, yuzler);
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        TopLoc_Location l;
        EXPECT_FALSE(BRep_Tool::Triangulation(TopoDS::Face(yuzler(i)), l).IsNull()) << i;
    }
}
