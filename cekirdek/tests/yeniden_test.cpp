// Feature regeneration against the real kernel, checked by volume, centre and bounding box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "om.h"
#include "om_deneme.h"
#include "oturum_yardim.h"

namespace {

using namespace oturum_yardim;

// The default plane, used wherever a test draws or places something at the origin; the extrusion
// test shows its normal pointing along +z.
const Eksen XY{};
// Plane on the top face of a 20 mm high box, so holes placed on it drill downwards into the
// material.
const Eksen UST20 = eksen({0, 0, 20});

// The tolerance is relative, one part in a million, so the expected volume must be positive. In
// the array from olcu, index 0 is the volume, 2 to 4 the centre, 5 to 7 the smallest x, y, z and 8
// to 10 the largest.
void hacim_bekle(const Oturum& o, std::uint64_t parca, double beklenen) {
    const auto m = olcu(o, parca);
    EXPECT_NEAR(m[0], beklenen, 1e-6 * beklenen);
}

// ---------------------------------------------------------------- volumes

TEST(Yeniden, KutuDelikDesenAyna) {
    // The volume is checked after each step, so a failure points to the feature that caused it.
    // The volumes follow from 100 × 60 × 20 = 120000.
    Oturum o = Oturum::yeni();
    const auto [p, kutu_id] = ekle(o, std::nullopt, kutu(100, 60, 20));
    hacim_bekle(o, p, 120000);
    // Diameter 10, and depth 25 in a 20 mm block, so the hole goes right through and takes π · 25
    // · 20 = 1570.7963, leaving 118429.2037.
    ekle(o, p, delik(UST20, 20, 30, 10, 25));
    hacim_bekle(o, p, 118429.2037);
    // Right after the hole: the hole's tool is patterned and cuts.
    ekle(o, p, dogrusal({1, 0, 0}, 30, 3));
    // Holes at x = 20, 50 and 80, none overlapping: 120000 − 3 · 1570.7963. Had the body been
    // copied instead, the volume would have grown.
    hacim_bekle(o, p, 115287.6110);
    // The mirror plane passes through the origin with its normal along x and touches the body only
    // at its x = 0 face. The image is fused to the original, so the volume doubles and x runs from
    // −100 to 100.
    ekle(o, p, Tur::Ayna{eksen({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    const auto m = olcu(o, p);
    EXPECT_NEAR(m[0], 230575.2220, 1e-6 * 230575.2220);
    // The box includes the kernel's tolerance gap, which grows through the Booleans.
    EXPECT_NEAR(m[5], -100, 0.05);
    EXPECT_NEAR(m[8], 100, 0.05);
    EXPECT_TRUE(o.hatalar(p).empty());
    (void)kutu_id;
}

// A full circle is divided by the count, 360 / 4 = 90°, while a partial angle is divided by the
// count less one, 180 / 2 = 90°. An angle a hair under 360 must count as full: otherwise four
// copies would stand 120° apart, the last one on top of the first, and only three holes would
// remain.
TEST(Yeniden, SilindirDelikDaireselDesen) {
    struct {
        const char* ad;
        std::uint32_t adet;
        double toplam_aci;
        double hacim, x, y;
    } const durumlar[] = {
        {"tam daire", 4, 360, 76529.1970, 0, 0},
        {"tam daireye yakin", 4, 359.9999999999, 76529.1970, 0, 0},
        {"yarim daire", 3, 180, 77031.8519, 0, -0.22838},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Oturum o = Oturum::yeni();
        const auto [p, _] = ekle(o, std::nullopt, silindir(50, 10));
        hacim_bekle(o, p, 78539.8163);
        // A hole of diameter 8 centred 35 mm from the axis, removing π · 16 · 10 = 502.6548 from
        // the disc.
        ekle(o, p, delik(eksen({0, 0, 10}), 35, 0, 8, 15));
        hacim_bekle(o, p, 78037.1615);
        ekle(o, p, dairesel({0, 0, 0}, {0, 0, 1}, d.adet, d.toplam_aci));
        const auto m = olcu(o, p);
        EXPECT_NEAR(m[0], d.hacim, 1e-6 * d.hacim);
        // Evenly spaced holes leave the centre on the axis. For the half circle the holes at 0°
        // and 180° cancel, and the one at y = 35 pulls the centre to −35 · 502.6548 / 77031.8519 =
        // −0.22838.
        EXPECT_NEAR(m[2], d.x, 1e-4);
        EXPECT_NEAR(m[3], d.y, 1e-4);
        EXPECT_TRUE(o.hatalar(p).empty());
    }
}

// With 2 mm walls and the top open, the cavity is 46 × 26 × 18 = 21528, which leaves 30000 − 21528
// = 8472. A cavity closed at the top would be only 16 high and leave more material.
TEST(Yeniden, KabukUstYuzuAcar) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(50, 30, 20));
    // The top face is looked up by its outward direction, so the test does not depend on how the
    // kernel numbers faces. Valid numbers start at 1.
    const std::int32_t ust = yuz_bul(o, p, {0, 0, 1});
    ASSERT_GT(ust, 0);
    ekle(o, p, Tur::Kabuk{2, {ust}});
    EXPECT_TRUE(o.hatalar(p).empty());
    const auto m = olcu(o, p);
    EXPECT_NEAR(m[0], 8472, 1e-6 * 8472);
    EXPECT_NEAR(m[10], 20, 1e-3);  // the bounding box is unchanged
}

// Rounding a square corner with r = 2 removes r² − πr²/4 = 4 − π of area, over a height of 20 and
// at four edges.
TEST(Yeniden, RadyusDikeyKenarlarda) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(100, 60, 20));
    // The edges parallel to z, found through the display mesh.
    const occ::Ag& ag = *o.aglar.at(p);
    model::NumaraListesi dikey;
    // Each segment of the edge mesh has six floats, two end points, and one entry in kenar_nolari
    // naming its edge. Equal x and equal y at both ends means the segment runs along z.
    for (std::size_t i = 0; i < ag.kenar_nolari.size(); ++i) {
        const float* k = &ag.kenarlar[6 * i];
        if (k[0] == k[3] && k[1] == k[4]) dikey.push_back(ag.kenar_nolari[i]);
    }
    // An edge drawn as several segments appears several times. Sorting has to come first, because
    // std::unique removes only neighbouring duplicates.
    std::sort(dikey.begin(), dikey.end());
    dikey.erase(std::unique(dikey.begin(), dikey.end()), dikey.end());
    // Stops here if the search went wrong, since a fillet on other edges would make the volume
    // check below meaningless.
    ASSERT_EQ(dikey.size(), 4u);
    ekle(o, p, Tur::Radyus{2, dikey});
    EXPECT_TRUE(o.hatalar(p).empty());
    hacim_bekle(o, p, 120000 - 4 * (4 - M_PI) * 20);
}

// At 90° the box first turns about z to x −60…0, y 0…100, then moves by 100 to x 40…100. In the
// opposite order it would end at x −60…0, y 100…200. An angle of 1e-13 has to leave the box
// unturned.
TEST(Yeniden, TasiOnceDondururSonraOteler) {
    struct {
        double aci;
        std::array<double, 6> kutu;  // min x y z, max x y z
    } const durumlar[] = {
        {90, {40, 0, 0, 100, 100, 20}}, {1e-13, {100, 0, 0, 200, 60, 20}},  // only translated
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.aci);
        Oturum o = Oturum::yeni();
        const auto [p, _] = ekle(o, std::nullopt, kutu(100, 60, 20));
        ekle(o, p, Tur::Tasi{{100, 0, 0}, {0, 0, 1}, d.aci});
        const auto m = olcu(o, p);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[5 + i], d.kutu[i], 1e-3) << i;
        hacim_bekle(o, p, 120000);
    }
}

// The volume alone tells the cases apart: two boxes give 240000, less one hole for each copy that
// carries it.
TEST(Yeniden, DesenBaskisiAracHaritasindaYoksaGovdeKopyalanir) {
    // The reference names a suppressed feature, one that failed, no feature at all, or one
    // further down the list: copies of the whole body (with any hole it has) are fused.
    enum Durum { Bastirilmis, Hatali, Olmayan, Sonraki };
    // The hole of diameter 10 through the full 20 mm, about 1570.8.
    const double delik_hacmi = M_PI * 25 * 20;
    const std::pair<Durum, double> durumlar[] = {{Bastirilmis, 240000},
                                                 {Hatali, 240000},
                                                 {Olmayan, 240000 - 2 * delik_hacmi},
                                                 {Sonraki, 240000 - delik_hacmi}};
    // In the last case the pattern runs before the hole exists, so two plain boxes are fused and
    // the hole then cuts just the first, at x = 20: one hole volume is missing, not two.
    for (const auto& [durum, hacim] : durumlar) {
        SCOPED_TRACE(durum);
        Oturum o = Oturum::yeni();
        const auto [p, _] = ekle(o, std::nullopt, kutu(100, 60, 20));
        if (durum == Sonraki) {
            // The hole's number is known only once it has been added, so the pattern first goes in
            // with 0 and is then edited to name the later hole.
            const auto [__, desen] = ekle(o, p, dogrusal({1, 0, 0}, 100, 2, 0));
            const auto [___, d] = ekle(o, p, delik(UST20, 20, 30, 10, 25));
            ASSERT_TRUE(o.ozellik_degistir(p, desen, std::nullopt, dogrusal({1, 0, 0}, 100, 2, d)));
        } else {
            // A diameter of 0 makes the hole fail and leaves the box untouched; this is the one
            // error counted at the end.
            const auto [__, d] = ekle(o, p, delik(UST20, 20, 30, durum == Hatali ? 0 : 10, 25));
            if (durum == Bastirilmis) {
                ASSERT_TRUE(o.bastir(p, d, true));
            }
            // Adding 1000 gives a number that no feature of this small document has.
            ekle(o, p, dogrusal({1, 0, 0}, 100, 2, durum == Olmayan ? d + 1000 : d));
        }
        hacim_bekle(o, p, hacim);
        EXPECT_EQ(o.hatalar(p).size(), durum == Hatali ? 1u : 0u);
    }
}

// Box A spans x 0…10 and is moved to 5…15; the second import C lands at 0…10 and overlaps it by 5
// mm. The union is 15 × 20 × 30 = 9000, whereas two separate boxes would hold 12000.
TEST(Yeniden, IceAktarilanGovde) {
    // An imported body starts the body like an added tool; a second one is fused.
    auto kutu_sekli = occ::Sekil::al(
        om_kutu(std::array<double, 9>{0, 0, 0, 0, 0, 1, 1, 0, 0}.data(), 10, 20, 30));
    ASSERT_TRUE(kutu_sekli);
    auto baytlar = kutu_sekli->brep();
    ASSERT_TRUE(baytlar);
    model::Belge b;
    // The only attachment, at index 0. A and C both refer to it, while D asks for index 1 and must
    // fail without disturbing the body built so far.
    b.ekler.push_back(std::make_shared<const model::Baytlar>(std::move(*baytlar)));
    model::Parca p;
    p.kimlik = 1;
    p.ad = "İçe";
    p.ozellikler.push_back({2, "A", false, Tur::IceAktarilan{0, "kutu.brep"}});
    p.ozellikler.push_back({3, "B", false, Tur::Tasi{{5, 0, 0}, {0, 0, 1}, 0}});
    p.ozellikler.push_back({4, "C", false, Tur::IceAktarilan{0, "kutu.brep"}});
    p.ozellikler.push_back({5, "D", false, Tur::IceAktarilan{1, "yok.brep"}});
    b.parcalar.push_back(p);
    Oturum o = Oturum::yeni();
    // The document is installed whole, because its features point into its attachment list.
    o.belgeyi_kur(std::move(b), std::nullopt);
    EXPECT_EQ(o.hatalar(1), (std::vector<OzellikHatasi>{{5, "içe aktarılan gövde verisi eksik"}}));
    const auto m = olcu(o, 1);
    EXPECT_NEAR(m[0], 15 * 20 * 30, 1e-6 * 9000);
    EXPECT_NEAR(m[8], 15, 1e-3);
}

// A direction of zero length cannot be normalised, so z stands in for it. The copy occupies z
// 20…30, clear of the original, which gives 2000 in volume and a top at 30.
TEST(Yeniden, SifirYonluDesenZBoyuncaTekrarlar) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    ekle(o, p, dogrusal({0, 0, 0}, 20, 2));
    const auto m = olcu(o, p);
    EXPECT_NEAR(m[0], 2000, 1e-6 * 2000);
    EXPECT_NEAR(m[10], 30, 1e-3);
}

TEST(Yeniden, DelikDuzlemin001UstundenBaslar) {
    // Depth 10 into a 20 high block: exactly 10 mm of material removed.
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(100, 60, 20));
    ekle(o, p, delik(UST20, 50, 30, 10, 10));
    // The tolerance here is about 0.12 mm³. A hole just 0.01 mm too deep would remove another 0.79
    // mm³ and fail the check.
    hacim_bekle(o, p, 120000 - M_PI * 25 * 10);
}

TEST(Yeniden, DikOlmayanDuzlemXEkseni) {
    // x not perpendicular to n: the hole lands where it does with the perpendicular x.
    Oturum o = Oturum::yeni();
    const auto [a, _] = ekle(o, std::nullopt, kutu(100, 60, 20));
    ekle(o, a, delik(UST20, 20, 30, 10, 25));
    const auto [b, __] = ekle(o, std::nullopt, kutu(100, 60, 20));
    // The x given is (1, 0, 1); its part perpendicular to the normal is (1, 0, 0), the same
    // direction the first part uses.
    ekle(o, b, delik(eksen({0, 0, 20}, {0, 0, 1}, {1, 0, 1}), 20, 30, 10, 25));
    const auto ma = olcu(o, a), mb = olcu(o, b);
    EXPECT_NEAR(mb[0], 118429.2037, 1e-6 * 118429.2037);
    // A hole turned about the normal would leave the volume unchanged, so the centre is compared
    // as well.
    for (int i = 2; i < 5; ++i) EXPECT_NEAR(mb[i], ma[i], 1e-6) << i;
}

TEST(Yeniden, DondurmeEkseneKomsuDikdortgen) {
    // A 360° revolution of the rectangle u 10…20, v 0…5 about the v axis: a ring.
    Oturum o = Oturum::yeni();
    const auto [p, _] =
        ekle(o, std::nullopt,
             Tur::Dondurme{
                 model::Taslak{XY, {dikdortgen(10, 0, 20, 5)}}, {0, 0}, {0, 1}, 360, Islem::Ekle});
    EXPECT_TRUE(o.hatalar(p).empty());
    // Outer radius 20, inner radius 10, height 5: π · 300 · 5, about 4712.4.
    hacim_bekle(o, p, M_PI * (400 - 100) * 5);
}

// The volume is 10 × 5 × 8 = 400 in every direction, so only the z range can show which way the
// sketch was pushed. The symmetric case puts half the distance on each side, not the whole of it.
TEST(Yeniden, EkstruzyonYonleri) {
    struct {
        model::Yon yon;
        double z_min, z_max;
    } const durumlar[] = {
        {model::Yon::Normal, 0, 8}, {model::Yon::Ters, -8, 0}, {model::Yon::Simetrik, -4, 4}};
    for (const auto& d : durumlar) {
        Oturum o = Oturum::yeni();
        Tur tur = ekstruzyon({dikdortgen(0, 0, 10, 5)}, 8);
        // Changes the direction in place; this must happen before the feature is handed to the
        // session.
        tur.al<Tur::Ekstruzyon>()->yon = d.yon;
        const auto [p, _] = ekle(o, std::nullopt, tur);
        const auto m = olcu(o, p);
        EXPECT_NEAR(m[0], 400, 1e-6 * 400);
        EXPECT_NEAR(m[7], d.z_min, 1e-3);
        EXPECT_NEAR(m[10], d.z_max, 1e-3);
    }
}

// A failed feature must leave the body exactly as it received it. The second cube touches the
// first at x = 10, so the sum is exactly 2000; a damaged or missing first cube would show up in
// it.
TEST(Yeniden, GecersizRadyusReddedilirSonrakiOzellikDevamEder) {
    // r = 6 on a 10 mm cube: the kernel reports a fillet done with an invalid body; it is
    // refused, and the next box is fused onto the cube as it was.
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const auto [__, radyus] = ekle(o, p, Tur::Radyus{6, {}});
    ekle(o, p, kutu(10, 10, 10, Islem::Ekle, eksen({10, 0, 0})));
    EXPECT_EQ(o.hatalar(p), (std::vector<OzellikHatasi>{
                                {radyus, "radyus uygulanamadı (yarıçap çok büyük olabilir)"}}));
    hacim_bekle(o, p, 2000);
}

// ---------------------------------------------------------------- patterns

// Face centroids of a body in face-number order.
std::vector<gp_Pnt> yuz_merkezleri(const occ::Sekil& s) {
    // An indexed map keeps each distinct face once, in the order first met, and counts from 1,
    // hence the loop bounds below.
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(om_deneme::sekil(s.tutamak()), TopAbs_FACE, yuzler);
    std::vector<gp_Pnt> m;
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(yuzler(i), g);
        // For surface properties the mass is the area, so this is the centroid of the face.
        m.push_back(g.CentreOfMass());
    }
    return m;
}

// The counts lie on both sides of the 50 instances up to which copies are fused one at a time, so
// both ways of fusing are held to the same volumes.
TEST(YenidenDesen, BuyukDesenlerHacimleriTutar) {
    // Boxes 10 mm apart along x, holes through a plate 10 mm apart, and boxes that overlap.
    struct Durum {
        const char* ad;
        std::uint32_t adet;
        double hacim;
        int yuz;  // 0: not checked
    };
    const double delik_hacmi = M_PI * 4 * 5;
    // Separate boxes give 1000 mm³ and 6 faces each. Overlapping ones, 7 mm apart, form a bar of
    // length 7 · (n − 1) + 10: for 10 copies 73 mm, so 7300. Its face count stays 6 only if the
    // coplanar faces of the copies are merged.
    const Durum kutular[] = {{"kutu 50", 50, 50000, 300},
                             {"kutu 200", 200, 200000, 1200},
                             {"kutu 400", 400, 400000, 2400},
                             {"ortusen 3", 3, 2400, 6},
                             {"ortusen 10", 10, 7300, 6},
                             {"ortusen 50", 50, 35300, 6},
                             {"ortusen 120", 120, 100 * (7 * 119 + 10), 6}};
    for (const Durum& d : kutular) {
        SCOPED_TRACE(d.ad);
        // The spacing is chosen by the start of the row's name, so renaming a row can change what
        // it tests.
        const bool ortusen = std::string_view(d.ad).starts_with("ortusen");
        Oturum o = Oturum::yeni();
        const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
        ekle(o, p, dogrusal({1, 0, 0}, ortusen ? 7 : 20, d.adet));
        EXPECT_TRUE(o.hatalar(p).empty());
        hacim_bekle(o, p, d.hacim);
        const auto& govde = o.parca_sonuclari.at(p).govde;
        ASSERT_TRUE(govde);
        EXPECT_EQ(om_yuz_sayisi(govde->tutamak()), d.yuz);
    }
    const Durum delikler[] = {{"delik 50", 50, 47858.4073, 0},
                              {"delik 200", 200, 188433.6294, 0},
                              {"delik 400", 400, 375867.2588, 0}};
    for (const Durum& d : delikler) {
        SCOPED_TRACE(d.ad);
        Oturum o = Oturum::yeni();
        // The plate grows with the count: hole centres run from x = 10 to 10n and the plate ends
        // at 10n + 10, so the last hole still lies wholly inside.
        const auto [p, _] = ekle(o, std::nullopt, kutu(10.0 * d.adet + 10, 20, 5));
        ekle(o, p, delik(eksen({0, 0, 5}), 10, 10, 4, 5));
        ekle(o, p, dogrusal({1, 0, 0}, 10, d.adet));
        EXPECT_TRUE(o.hatalar(p).empty());
        hacim_bekle(o, p, d.hacim);
        // Checks the typed table value against the formula. For 50 holes, 51000 − 50 · 62.8319 =
        // 47858.4073; the tolerance allows for the four decimals.
        EXPECT_NEAR(d.hacim, (10.0 * d.adet + 10) * 100 - d.adet * delik_hacmi, 1e-4);
    }
}

// Later features refer to faces and edges by number, so equal volume is not enough: the numbering
// has to match too.
TEST(YenidenDesen, KucukDesenZincirleAyniNumaralariVerir) {
    // Up to 50 instances the copies are fused one at a time: the body, face for face in
    // number order, is that of the chain of single Booleans.
    for (const std::uint32_t adet : {3u, 10u, 50u}) {
        SCOPED_TRACE(adet);
        Oturum o = Oturum::yeni();
        const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
        ekle(o, p, dogrusal({1, 0, 0}, 20, adet));
        const auto& govde = o.parca_sonuclari.at(p).govde;
        ASSERT_TRUE(govde);

        const std::array<double, 9> xy{0, 0, 0, 0, 0, 1, 1, 0, 0};
        occ::Sekil zincir(om_kutu(xy.data(), 10, 10, 10));
        // Each copy is made from this untouched first box, because zincir is replaced by a larger
        // body on every round.
        const occ::Sekil kaynak(om_kopya(zincir.tutamak()));
        // Starts at 1 because the original box is instance 0.
        for (std::uint32_t i = 1; i < adet; ++i) {
            // Three rows of four: the identity rotation, with the shift in the last column, here
            // 20 · i along x.
            const double m[12] = {1, 0, 0, 20.0 * i, 0, 1, 0, 0, 0, 0, 1, 0};
            const occ::Sekil kopya(om_donustur(kaynak.tutamak(), m));
            // The new body is complete before the assignment releases the old one, which is still
            // an input of the call.
            zincir = occ::Sekil(om_bool(zincir.tutamak(), kopya.tutamak(), 0));
        }
        const std::vector<gp_Pnt> beklenen = yuz_merkezleri(zincir);
        const std::vector<gp_Pnt> bulunan = yuz_merkezleri(*govde);
        // Equal counts are required before the loop below may index both lists together.
        ASSERT_EQ(bulunan.size(), beklenen.size());
        for (std::size_t i = 0; i < beklenen.size(); ++i)
            EXPECT_LT(bulunan[i].Distance(beklenen[i]), 1e-9) << "yüz " << i + 1;
        EXPECT_EQ(om_kenar_sayisi(govde->tutamak()), om_kenar_sayisi(zincir.tutamak()));
    }
}

// The copies are shifted by 0 to 59 mm, so what they all share runs from x = 59 to 1000, that is
// 941 × 10 × 10 = 94100. Fusing the copies before intersecting would trim nothing.
TEST(YenidenDesen, KesisimDesenleriZincirleKalir) {
    // An intersecting tool patterned 60 times: each copy, shifted by one more millimetre,
    // trims the body further (the single Boolean has no intersecting form).
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(1000, 10, 10));
    ekle(o, p, kutu(1000, 10, 10, Islem::Kesisim));
    ekle(o, p, dogrusal({1, 0, 0}, 1, 60));
    EXPECT_TRUE(o.hatalar(p).empty());
    hacim_bekle(o, p, (1000 - 59) * 100);
}

// ---------------------------------------------------------------- errors

struct HataDurumu {
    const char* ad;
    // The features before the last one must succeed, since exactly one error is expected per row.
    std::vector<Tur> ozellikler;  // the last one is expected to fail
    std::string mesaj;
};

TEST(YenidenHatalari, TabloDurumlari) {
    // The sketch is empty as well as the angle wrong, so the expected message also proves that the
    // angle is checked before the sketch is built.
    const Tur bos_taslak_dondurme0 = Tur::Dondurme{model::Taslak{}, {0, 0}, {0, 1}, 0, Islem::Ekle};
    const Tur bos_taslak_dondurme360_5 =
        Tur::Dondurme{model::Taslak{}, {0, 0}, {0, 1}, 360.5, Islem::Ekle};
    const std::string kesme = "Kesme için önce bir gövde gerekir";
    const std::string govde = "Bu özellik için önce bir gövde gerekir";
    // Several rows break two rules at once to pin down the order of checks. A fillet of radius 0
    // without a body reports the missing body, not the radius, and a torus with radii 0 and 5
    // reports the large radius before comparing the two.
    const HataDurumu durumlar[] = {
        {"ilk kesen kutu", {kutu(10, 10, 10, Islem::Cikar)}, kesme},
        {"ilk kesisen kutu", {kutu(10, 10, 10, Islem::Kesisim)}, kesme},
        {"ilk delik", {delik(UST20, 0, 0, 5, 5)}, kesme},
        {"ilk kesen ekstruzyon", {ekstruzyon({dikdortgen(0, 0, 1, 1)}, 1, Islem::Cikar)}, kesme},
        {"bossa radyus", {Tur::Radyus{0, {}}}, govde},
        {"bossa pah", {Tur::Pah{0, {}}}, govde},
        {"bossa kabuk", {Tur::Kabuk{0, {}}}, govde},
        {"bossa dogrusal", {dogrusal({1, 0, 0}, 0, 0)}, govde},
        {"bossa dairesel", {dairesel({0, 0, 0}, {0, 0, 1}, 0, 0)}, govde},
        {"bossa ayna", {Tur::Ayna{}}, govde},
        {"bossa tasi", {Tur::Tasi{}}, govde},
        {"en 0", {kutu(0, 10, 10)}, "En sıfırdan büyük olmalı"},
        {"en -1", {kutu(-1, 10, 10)}, "En sıfırdan büyük olmalı"},
        {"boy 0", {kutu(10, 0, 10)}, "Boy sıfırdan büyük olmalı"},
        {"silindir yukseklik 0", {silindir(5, 0)}, "Yükseklik sıfırdan büyük olmalı"},
        {"kure 0", {Tur::Kure{XY, 0, Islem::Ekle}}, "Yarıçap sıfırdan büyük olmalı"},
        {"koni iki sifir", {Tur::Koni{XY, 0, 0, 10, Islem::Ekle}}, "Koni yarıçapları geçersiz"},
        {"koni negatif", {Tur::Koni{XY, -1, 5, 10, Islem::Ekle}}, "Koni yarıçapları geçersiz"},
        {"simit esit",
         {Tur::Simit{XY, 5, 5, Islem::Ekle}},
         "Küçük yarıçap büyük yarıçaptan küçük olmalı"},
        {"simit buyuk 0",
         {Tur::Simit{XY, 0, 5, Islem::Ekle}},
         "Büyük yarıçap sıfırdan büyük olmalı"},
        {"dondurme 0", {bos_taslak_dondurme0}, "Açı 0–360 derece arasında olmalı"},
        {"dondurme 360.5", {bos_taslak_dondurme360_5}, "Açı 0–360 derece arasında olmalı"},
        {"ekstruzyon mesafe 0",
         {ekstruzyon({dikdortgen(0, 0, 1, 1)}, 0)},
         "Mesafe sıfırdan büyük olmalı"},
        {"delik cap 0",
         {kutu(10, 10, 10), delik(eksen({0, 0, 10}), 5, 5, 0, 5)},
         "Çap sıfırdan büyük olmalı"},
        {"radyus 0", {kutu(10, 10, 10), Tur::Radyus{0, {}}}, "Yarıçap sıfırdan büyük olmalı"},
        {"pah 0", {kutu(10, 10, 10), Tur::Pah{-1, {}}}, "Mesafe sıfırdan büyük olmalı"},
        {"kabuk 0", {kutu(10, 10, 10), Tur::Kabuk{0, {1}}}, "Kalınlık sıfırdan büyük olmalı"},
        {"adet 1", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 20, 1)}, "Adet en az 2 olmalı"},
        {"adet 10001",
         {kutu(10, 10, 10), dogrusal({1, 0, 0}, 20, 10001)},
         "Adet en fazla 10000 olabilir"},
        {"dairesel adet 10001",
         {kutu(10, 10, 10), dairesel({0, 0, 0}, {0, 0, 1}, 10001, 360)},
         "Adet en fazla 10000 olabilir"},
        {"ice aktarilan", {Tur::IceAktarilan{0, "a.step"}}, "içe aktarılan gövde verisi eksik"},
        {"x normale paralel",
         {kutu(10, 10, 10, Islem::Ekle, eksen({0, 0, 0}, {0, 0, 1}, {0, 0, 1}))},
         "OCCT: Standard_ConstructionError: gp_Dir::CrossCross() - result vector has zero norm"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Oturum o = Oturum::yeni();
        // While p is 0 no part exists, so the first feature creates one; the following features
        // are added to that same part.
        std::uint64_t p = 0, son = 0;
        for (const Tur& t : d.ozellikler)
            std::tie(p, son) = ekle(o, p ? std::optional(p) : std::nullopt, t);
        ASSERT_EQ(o.hatalar(p).size(), 1u);
        EXPECT_EQ(o.hatalar(p)[0].first, son);
        EXPECT_EQ(o.hatalar(p)[0].second, d.mesaj);
        // The body is what the earlier features left.
        EXPECT_EQ(o.ozellikler(p).basarili(), d.ozellikler.size() > 1);
        // A single failing feature leaves an empty mesh in the map, not a missing entry.
        EXPECT_EQ(o.aglar.at(p)->bos(), d.ozellikler.size() == 1);
    }
}

TEST(YenidenHatalari, CokgenKenarSiniri) {
    // Both absurd side counts fail the same way, at once, before any profile is built.
    for (std::uint32_t kenar : {1001u, 4294967295u}) {
        SCOPED_TRACE(kenar);
        Oturum o = Oturum::yeni();
        // Both features that take a sketch, the extrusion and the revolution, have to apply the
        // limit.
        for (bool dondur : {false, true}) {
            const model::Taslak t{XY, {model::TaslakOge::Cokgen{{0, 0}, 5, kenar, 0}}};
            const Tur tur = dondur ? Tur(Tur::Dondurme{t, {10, 0}, {0, 1}, 90, Islem::Ekle})
                                   : Tur(Tur::Ekstruzyon{t, 5, model::Yon::Normal, Islem::Ekle});
            const auto [p, id] = ekle(o, std::nullopt, tur);
            ASSERT_EQ(o.hatalar(p).size(), 1u);
            EXPECT_EQ(o.hatalar(p)[0].second, "Çokgen kenar sayısı en fazla 1000 olabilir");
        }
    }
    // The distance check comes first.
    Oturum o = Oturum::yeni();
    // The sketch has 5000 sides and the distance is 0, so both checks would fail; the message
    // shows which one ran first.
    const auto [p, _] =
        ekle(o, std::nullopt,
             Tur::Ekstruzyon{model::Taslak{XY, {model::TaslakOge::Cokgen{{0, 0}, 5, 5000, 0}}}, 0,
                             model::Yon::Normal, Islem::Ekle});
    EXPECT_EQ(o.hatalar(p).at(0).second, "Mesafe sıfırdan büyük olmalı");
}

// One radius of a cone may be 0, which gives a point: π · 25 · 10 / 3, about 261.8. Only both at
// zero, or a negative one, is refused.
TEST(YenidenHatalari, KoniSifirTabanliKurulur) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, Tur::Koni{XY, 0, 5, 10, Islem::Ekle});
    EXPECT_TRUE(o.hatalar(p).empty());
    hacim_bekle(o, p, M_PI * 25 * 10 / 3);
}

TEST(YenidenHatalari, BastirilmisIlkGovdedenSonraKesme) {
    Oturum o = Oturum::yeni();
    const auto [p, ilk] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const auto [_, kesen] = ekle(o, p, kutu(5, 5, 5, Islem::Cikar));
    // Suppressing the box leaves the cutting box as the first active feature, so it has nothing to
    // cut. The suppressed box itself adds no error.
    ASSERT_TRUE(o.bastir(p, ilk, true));
    ASSERT_EQ(o.hatalar(p).size(), 1u);
    EXPECT_EQ(o.hatalar(p)[0], (OzellikHatasi{kesen, "Kesme için önce bir gövde gerekir"}));
}

// After a failed first feature there is still no body, so the fillet reports that although its
// radius is valid. The cylinder is judged on its own values, and the suppressed cut stays out of
// the list.
TEST(YenidenHatalari, HepsiBasarisizParca) {
    Oturum o = Oturum::yeni();
    const auto [p, a] = ekle(o, std::nullopt, kutu(0, 1, 1));
    const auto [_, b] = ekle(o, p, Tur::Radyus{1, {}});
    const auto [__, c] = ekle(o, p, silindir(1, 0));
    const auto [___, d] = ekle(o, p, kutu(1, 1, 1, Islem::Cikar));
    ASSERT_TRUE(o.bastir(p, d, true));
    EXPECT_EQ(o.hatalar(p),
              (std::vector<OzellikHatasi>{{a, "En sıfırdan büyük olmalı"},
                                          {b, "Bu özellik için önce bir gövde gerekir"},
                                          {c, "Yükseklik sıfırdan büyük olmalı"}}));
    EXPECT_FALSE(o.parca_sonuclari.at(p).govde);
    EXPECT_TRUE(o.aglar.at(p)->bos());
    EXPECT_EQ(o.ozellikler(p).hata(), "parçada gövde yok");
}

TEST(YenidenHatalari, KurulanBelgedekiNaNSayilar) {
    // Non-finite numbers can reach regeneration only through an installed in-memory document.
    model::Belge b;
    // Builds a part with one feature, numbered the part's number plus 100, so the checks below can
    // derive the expected feature number.
    const auto parca = [&](std::uint64_t k, Tur tur) {
        model::Parca p;
        p.kimlik = k;
        p.ad = "P";
        p.ozellikler.push_back({k + 100, "O", false, std::move(tur)});
        b.parcalar.push_back(std::move(p));
    };
    // Every ordered comparison with NaN is false, so a check written as x <= 0 would let it
    // through; the size has to be refused unless it is greater than zero.
    parca(1, kutu(NaN, 10, 10));
    parca(2, Tur::Koni{XY, NaN, 5, 10, Islem::Ekle});
    parca(3, Tur::Koni{XY, 1, INFINITY, 10, Islem::Ekle});
    // The sizes are valid here and just the position is not finite, which has a message of its
    // own.
    parca(4, kutu(10, 10, 10, Islem::Ekle, eksen({NaN, 0, 0})));
    parca(5, Tur::Dondurme{model::Taslak{}, {0, 0}, {0, 1}, NaN, Islem::Ekle});
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(std::move(b), std::nullopt);
    const std::pair<std::uint64_t, std::string> beklenen[] = {
        {1, "En sıfırdan büyük olmalı"},         {2, "Koni yarıçapları geçersiz"},
        {3, "Koni yarıçapları geçersiz"},        {4, "Sonsuz ya da tanımsız sayı girilemez"},
        {5, "Açı 0–360 derece arasında olmalı"},
    };
    for (const auto& [parca_id, mesaj] : beklenen) {
        SCOPED_TRACE(parca_id);
        ASSERT_EQ(o.hatalar(parca_id).size(), 1u);
        EXPECT_EQ(o.hatalar(parca_id)[0], (OzellikHatasi{parca_id + 100, mesaj}));
    }
}

TEST(YenidenHatalari, OlmayanParcaHaritalariDegistirmez) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    // Kept to compare pointers afterwards: equality means the very same mesh is still in place,
    // not a rebuilt one with equal contents.
    const auto ag = o.aglar.at(p);
    o.parca_hesapla(p + 1000);
    EXPECT_EQ(o.aglar.size(), 1u);
    EXPECT_EQ(o.parca_sonuclari.size(), 1u);
    EXPECT_EQ(o.aglar.at(p), ag);
}

// ---------------------------------------------------------------- display mesh and queries

TEST(YenidenGorunum, KutuAgiVeSorgular) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const occ::Ag& ag = *o.aglar.at(p);
    // Eight corners with three coordinates each, so the faces share their vertices. Two triangles
    // per face give twelve, with three indices each.
    EXPECT_EQ(ag.koseler.size(), 8u * 3);
    EXPECT_EQ(ag.ucgenler.size(), 12u * 3);
    const auto [s, __] = ekle(o, std::nullopt, silindir(5, 10));
    // Every face of the cylinder: two planes and the side, which is not planar.
    std::vector<std::string> hatalar;
    // Errors are collected over all three faces, so the test passes whichever number the curved
    // side has, but only if exactly one face is refused.
    for (std::int32_t yuz = 1; yuz <= 3; ++yuz)
        if (auto d = o.yuz_duzlemi(s, yuz); !d) hatalar.push_back(d.hata());
    EXPECT_EQ(hatalar, std::vector<std::string>{"seçilen yüz düzlem değil"});
    EXPECT_EQ(o.yuz_duzlemi(s, 99).hata(), "yüz numarası geçersiz");
    // A part without features still gets an entry with an empty mesh. Queries on it give the same
    // answer as queries on a part number that does not exist.
    const auto bos = *o.parca_ekle(std::nullopt);
    EXPECT_TRUE(o.aglar.at(bos)->bos());
    EXPECT_EQ(o.ozellikler(bos).hata(), "parçada gövde yok");
    EXPECT_EQ(o.yuz_duzlemi(bos, 1).hata(), "parçada gövde yok");
    EXPECT_EQ(o.ozellikler(12345).hata(), "parçada gövde yok");
}

}  // namespace
