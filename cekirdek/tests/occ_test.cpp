// The binding layer: errors, paths, owned shapes, the display mesh and its vertex points.
#include "occ/occ.h"
#include "om_deneme.h"

#include <gtest/gtest.h>

#include <TopoDS_Shape.hxx>

#include <array>

using occ::Ag;
using occ::OccHata;
using occ::Sekil;

namespace {

// Exercises the C++ layer over the om_ functions: raw results become Sekil objects or errors, and
// shapes become meshes. Most shape tests pass a raw handle through sekil(), then measure it with
// hacim() or mesh it with ag(). The bridge keeps one last error text that the tests share, so
// those that depend on it set it first or provoke a failure. This array is the common placement,
// with origin (0,0,0) and directions (0,0,1) and (1,0,0).
constexpr std::array<double, 9> XY = {0, 0, 0, 0, 0, 1, 1, 0, 0};

// Uses EXPECT because the ASSERT macros only work in functions returning void; the bridge's
// message goes into the report on failure.
Sekil sekil(OmSekil* sonuc) {
    auto n = Sekil::al(sonuc);
    EXPECT_TRUE(n) << (n ? "" : n.hata().mesaj);
    return std::move(n).deger();
}

// om_ozellik returns 1 on success and fills the array, with the volume in its first slot.
double hacim(const Sekil& s) {
    double o[11] = {};
    EXPECT_EQ(om_ozellik(s.tutamak(), o), 1);
    return o[0];
}

}  // namespace

TEST(SonHata, BosKopruMetniGenelHataOlur) {
    om_deneme::hata_koy("");
    EXPECT_EQ(occ::son_hata(), "geometri hatası");
    om_deneme::hata_koy("sonuç şekli boş");
    EXPECT_EQ(occ::son_hata(), "sonuç şekli boş");
}

TEST(SonHata, GecersizBaytlarDegistirilir) {
    // The byte 0xff is not valid UTF-8 and becomes U+FFFD, three bytes long. The literals are
    // split because b is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(occ::son_hata_coz("a\xff" "b"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(occ::son_hata_coz(nullptr), "geometri hatası");
}

TEST(SonHata, NullSonucHataOlur) {
    // A width of 0 makes the kernel refuse the box, and al turns the null result into an error
    // carrying the bridge's last text.
    auto n = Sekil::al(om_kutu(XY.data(), 0, 10, 10));
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata().mesaj, "OCCT: Standard_DomainError");
    EXPECT_EQ(n.hata().ayiklama(), "OccHata(\"OCCT: Standard_DomainError\")");
}

TEST(YolC, NulBaytKopruyeGitmedenReddedilir) {
    // Serves as a marker: if it is still there at the end, the refusal left the bridge's error
    // text alone.
    om_deneme::hata_koy("önceki");
    // The length 8 is needed, since without it the string would end at the NUL and hold just "a".
    const auto n = occ::yol_c(std::filesystem::path(std::string("a\0b.step", 8)));
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), "dosya yolu geçersiz");
    EXPECT_STREQ(om_son_hata(), "önceki");
}

TEST(YolC, BaytlarAynenGecer) {
    // Unlike error texts, paths keep invalid UTF-8 unchanged, because a Linux file name is a
    // string of bytes.
    for (const std::string& bayt : {std::string("/tmp/\xff\xfe"), std::string("/tmp/şekil.step")}) {
        const auto n = occ::yol_c(std::filesystem::path(bayt));
        ASSERT_TRUE(n);
        EXPECT_EQ(*n, bayt);
        EXPECT_EQ(n->c_str()[bayt.size()], '\0');
    }
}

TEST(OccSekil, KopyaAsliSilindiktenSonraYasar) {
    auto ilk = std::make_unique<Sekil>(sekil(om_kutu(XY.data(), 50, 30, 20)));
    Sekil kopya = *ilk;
    // Different handles show that the copy does not simply share the original's pointer.
    EXPECT_NE(kopya.tutamak(), ilk->tutamak());
    ilk.reset();
    EXPECT_NEAR(hacim(kopya), 30000, 1e-6);
    // The target already holds a sphere, so the assignment has to replace a live shape; 50 × 30 ×
    // 20 gives 30000.
    Sekil atanan = sekil(om_kure(XY.data(), 1));
    atanan = kopya;
    EXPECT_NEAR(hacim(atanan), 30000, 1e-6);
}

TEST(OccSekil, BrepKopruninkiyleAyni) {
    const Sekil k = sekil(om_kutu(XY.data(), 50, 30, 20));
    size_t n = 0;
    unsigned char* ham = om_brep_yaz(k.tutamak(), &n);
    ASSERT_NE(ham, nullptr);
    // The bytes are copied before om_bellek_sil releases the bridge's buffer.
    const std::vector<uint8_t> beklenen(ham, ham + n);
    om_bellek_sil(ham);
    const auto b = k.brep();
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, beklenen);
}

TEST(OccSekilOlumu, BasarisizKopyaProgramiDurdurur) {
    // The child re-runs this test alone, so the test's place in the run does not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A copy constructor has no result through which to report an error, so a failed copy ends the
    // process. The pattern is a regular expression matched against standard error, hence the
    // escaped parentheses.
    EXPECT_DEATH(
        {
            const Sekil bos(om_deneme::sar(TopoDS_Shape()));
            const Sekil kopya = bos;
            (void)kopya;
        },
        "şekil kopyalanamadı: OccHata\\(\"sonuç şekli boş\"\\)");
}

TEST(OccAg, IlkellerinKoseNoktalari) {
    struct Durum {
        const char* ad;
        OmSekil* sekil;
        // Expected points, not floats: koseler holds three floats for each, so the box's 8 corners
        // give 24. The cylinder has one point on each rim and the sphere one at each pole.
        size_t kose;
    } durumlar[] = {
        {"kutu", om_kutu(XY.data(), 50, 30, 20), 8},
        {"silindir", om_silindir(XY.data(), 5, 10), 2},
        {"küre", om_kure(XY.data(), 5), 2},
    };
    for (auto& d : durumlar) {
        const Sekil s = sekil(d.sekil);
        const Ag ag = s.ag(0.05, 0.35);
        EXPECT_EQ(ag.koseler.size(), 3 * d.kose) << d.ad;
        EXPECT_FALSE(ag.ucgenler.empty()) << d.ad;
    }
}

TEST(OccAg, BaglamaKatmanindanKutuAgi) {
    const Sekil s = sekil(om_kutu(XY.data(), 50, 30, 20));
    const Ag ag = s.ag(0.05, 0.35);
    // Faces do not share points, so each keeps its own normals: 6 faces × 4 points × 3 floats =
    // 72.
    EXPECT_EQ(ag.konumlar.size(), 72u);
    EXPECT_EQ(ag.normaller.size(), 72u);
    // Two triangles per face give 12 × 3 = 36 indices, with one face number per triangle.
    EXPECT_EQ(ag.ucgenler.size(), 36u);
    EXPECT_EQ(ag.yuz_nolari.size(), 12u);
    // Each of the 12 straight edges is one segment of two points, 12 × 2 × 3 = 72 floats, with one
    // edge number per segment.
    EXPECT_EQ(ag.kenarlar.size(), 72u);
    EXPECT_EQ(ag.kenar_nolari.size(), 12u);
}

TEST(OccAg, BasarisizAgBostur) {
    const Sekil s = sekil(om_kutu(XY.data(), 50, 30, 20));
    // A negative first argument makes meshing fail, which shows as an empty mesh and not as an
    // error value.
    const Ag ag = s.ag(-1, 0.35);
    EXPECT_TRUE(ag.bos());
    EXPECT_TRUE(ag.ucgenler.empty());
}

TEST(OccAg, KurucuKoseNoktalariniCikarir) {
    // Two triangles and no segments: no vertex points, triangles kept.
    const Ag yalniz_ucgen = occ::ag_kur({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0},
                                        std::vector<float>(12, 0.f), {0, 1, 2, 1, 3, 2}, {1, 1},
                                        {}, {});
    EXPECT_TRUE(yalniz_ucgen.koseler.empty());
    EXPECT_EQ(yalniz_ucgen.ucgenler.size(), 6u);

    // Edge 1: two segments from (0,0,0) to (2,0,0); edge 2 closed at (0,0,0) (merged);
    // edge 3 from (2,0,0)+tiny to (5,0,0). Merge tolerance ≈ 1e-5 × 5.
    const Ag ag = occ::ag_kur({}, {}, {}, {},
                              {0, 0, 0, 1, 0, 0,  1, 0, 0, 2, 0, 0,
                               0, 0, 0, 0, 1, 0,  0, 1, 0, 0, 0, 0,
                               2.00001f, 0, 0, 5, 0, 0},
                              {1, 1, 2, 2, 3});
    // Points inside an edge, such as (1,0,0), are left out. The start of edge 3 lies about 0.00001
    // from (2,0,0), under the tolerance of about 0.00005, so the point found first stays with its
    // exact coordinates.
    const std::vector<float> beklenen = {0, 0, 0, 2, 0, 0, 5, 0, 0};
    EXPECT_EQ(ag.koseler, beklenen);
}
