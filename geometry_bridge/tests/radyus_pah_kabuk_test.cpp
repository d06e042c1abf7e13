// Fillets, chamfers, shells and transforms on picked edge and face numbers.
#include "sekil_olcu.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace kopru_test;

// Bounding boxes equal up to the tolerance gap the measured box carries (walls made by an offset
// get a tolerance of 1e-3).
void sinir_kutusu_ayni(const std::array<double, 6>& k, const std::array<double, 6>& beklenen) {
    // The margin is twice the 1e-3 tolerance, leaving room for rounding on top of it.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(k[i], beklenen[i], 2e-3) << i;
}
const std::array<double, 6> kutunun_sinir_kutusu = {0, 0, 0, 50, 30, 20};

// Runs `islem` on the 50 × 30 × 20 box of the XY frame (its top face is face number 6)
// and checks that the box itself is left as it was.
Tutamak kutuda(const std::function<OmSekil*(const OmSekil*)>& islem) {
    Tutamak k = kutu(50, 30, 20);
    // The serialized bytes are compared rather than measurements, so even a small change the
    // kernel makes to its input in place is noticed.
    const std::vector<unsigned char> once = brep(k.get());
    Tutamak s(islem(k.get()));
    EXPECT_EQ(brep(k.get()), once);
    // May be null; callers check it. The box is released on return, so the result must remain
    // usable without it.
    return s;
}

TEST(Radyus, BosListeHerKenari) {
    // A null list with count 0 means every edge. The 26 faces are 6 shrunken sides, 12 edge rounds
    // and 8 corner patches.
    Tutamak s = kutuda([](const OmSekil* k) { return om_radyus(k, 2, nullptr, 0); });
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(say(s.get(), TopAbs_FACE), 26);
    EXPECT_TRUE(gecerli(s.get()));
}

TEST(Radyus, TekrarlananKenarYokSayilir) {
    // Edge 1 is listed twice, making 13 entries; the result must match the one with each edge
    // named once.
    std::vector<int> kenarlar{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1};
    Tutamak s = kutuda([&](const OmSekil* k) { return om_radyus(k, 2, kenarlar.data(), 13); });
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(say(s.get(), TopAbs_FACE), 26);
}

TEST(Pah, YalnizBirinciKenar) {
    const int bir = 1;
    Tutamak s = kutuda([&](const OmSekil* k) { return om_pah(k, 2, &bir, 1); });
    ASSERT_NE(s, nullptr) << om_son_hata();
    // The six faces of the box plus the one cut along the edge.
    EXPECT_EQ(say(s.get(), TopAbs_FACE), 7);
    EXPECT_TRUE(gecerli(s.get()));
    EXPECT_LT(hacim(s.get()), 30000);
}

// The number of the edge whose curve passes through p at its middle; 0 when none does.
int kenar_no(const OmSekil* s, const gp_Pnt& p) {
    TopTools_IndexedMapOfShape kenarlar;
    // The map holds each edge once and numbers from 1, the same numbering the bridge accepts in
    // its edge lists.
    TopExp::MapShapes(s->sekil, TopAbs_EDGE, kenarlar);
    for (int i = 1; i <= kenarlar.Extent(); ++i) {
        const BRepAdaptor_Curve c(TopoDS::Edge(kenarlar(i)));
        // Compares the middle of the parameter range, so for a straight edge `p` must be its
        // midpoint; another point on the edge does not match.
        if (c.Value((c.FirstParameter() + c.LastParameter()) / 2).Distance(p) < 1e-9) return i;
    }
    // Edge numbers start at 1, so 0 cannot be mistaken for an edge.
    return 0;
}

const char* const radyus_olmadi = "radyus uygulanamadı (yarıçap çok büyük olabilir)";

TEST(Radyus, KupunTumKenarlariSonucDenetimi) {
    // Past r = 5 the kernel reports some fillets as done with a wrong body (r = 5.2: V = 1159.5,
    // more than the cube; r = 5.5 and 6: invalid, with areas of −2e32 and −6.6e143).
    struct Durum {
        double r;
        double hacim;  // 0: refused
    };
    // At r = 5, half the edge length, opposite rounds meet and the flat sides vanish, so that is
    // where refusal starts. For r = 1 the volume is 512 + 6·64 + 24π + 4π/3 = 975.587: inner cube,
    // side slabs, edge quarter cylinders and corner pieces.
    const Durum durumlar[] = {{1, 975.5870}, {4.9, 539.2488}, {4.99, 525.1690}, {5, 0}, {5.2, 0},
                              {5.5, 0},      {6, 0},          {8, 0},           {12, 0}};
    Tutamak kup = kutu(10, 10, 10);
    for (const Durum& d : durumlar) {
        // Several refused rows follow each other with the same text, so without this a leftover
        // would satisfy the check.
        om_ic::hata_koy("");
        Tutamak s(om_radyus(kup.get(), d.r, nullptr, 0));
        if (d.hacim > 0) {
            ASSERT_NE(s, nullptr) << d.r << ": " << om_son_hata();
            EXPECT_NEAR(hacim(s.get()), d.hacim, 1e-4) << d.r;
            EXPECT_TRUE(gecerli(s.get())) << d.r;
        } else {
            EXPECT_EQ(s, nullptr) << d.r;
            EXPECT_STREQ(om_son_hata(), radyus_olmadi) << d.r;
        }
    }
}

TEST(Radyus, IcKoseyeMalzemeEkleyenRadyusKabulEdilir) {
    // Rounding the bracket's concave edge adds (1 − π/4)·r²·60 mm³: more than the input's
    // volume, still inside its bounding box. A chamfer there adds r²/2·60.
    Tutamak k = kosebent();
    ASSERT_NE(k, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(k.get()), 75989.3807, 1e-4);
    // Found by its midpoint instead of a fixed number, which would depend on the order in which
    // the kernel lists the edges.
    const int ic = kenar_no(k.get(), gp_Pnt(10, 30, 10));
    ASSERT_GT(ic, 0);
    Tutamak r3(om_radyus(k.get(), 3, &ic, 1));
    ASSERT_NE(r3, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(r3.get()), 76105.2657, 1e-4);
    // For r = 3 this is 115.885 mm³, matching 76105.2657 − 75989.3807.
    EXPECT_NEAR(hacim(r3.get()) - hacim(k.get()), (1 - M_PI / 4) * 9 * 60, 1e-6);
    Tutamak p3(om_pah(k.get(), 3, &ic, 1));
    ASSERT_NE(p3, nullptr) << om_son_hata();
    // The chamfer fills a triangle with two legs of 3, area 4.5, over 60 mm: 270 mm³.
    EXPECT_NEAR(hacim(p3.get()) - hacim(k.get()), 4.5 * 60, 1e-6);
    EXPECT_TRUE(gecerli(p3.get()));
    // With every edge rounded, the convex edges lose more material than the concave one gains, so
    // the volume falls below the input's.
    Tutamak hepsi(om_radyus(k.get(), 1, nullptr, 0));
    ASSERT_NE(hepsi, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(hepsi.get()), 75797.2304, 1e-4);
    EXPECT_TRUE(gecerli(hepsi.get()));
}

TEST(Radyus, YuzeyGovdesindeHacimDenetimiYoktur) {
    // An imported surface body (a shell without a solid) has no volume to check; its fillets
    // pass on validity alone, as before.
    Tutamak kup = kutu(10, 10, 10);
    BRep_Builder insaat;
    TopoDS_Shell acik;
    insaat.MakeShell(acik);
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(kup->sekil, TopAbs_FACE, yuzler);
    // The loop stops before Extent(), leaving five of the six faces in the shell.
    for (int i = 1; i < yuzler.Extent(); ++i) insaat.Add(acik, yuzler(i));  // the last one open
    Tutamak yuzey = sar(acik);
    const int kenar = 1;
    Tutamak r(om_radyus(yuzey.get(), 1, &kenar, 1));
    ASSERT_NE(r, nullptr) << om_son_hata();
    EXPECT_TRUE(gecerli(r.get()));
    // Rounding must not turn the surface body into a solid. Its six faces are the five that went
    // in plus the round.
    EXPECT_EQ(say(r.get(), TopAbs_SOLID), 0);
    EXPECT_EQ(say(r.get(), TopAbs_FACE), 6);
}

// An operation that must fail on the box. `metinler` holds beginnings of texts, so "OCCT: " admits
// any kernel message where either the bridge or the kernel may be the one to refuse.
struct RedDurumu {
    const char* ad;
    std::function<OmSekil*(const OmSekil*)> islem;
    std::vector<const char*> metinler;  // any one of these
};
void PrintTo(const RedDurumu& d, std::ostream* o) { *o << d.ad; }

class Reddedilir : public testing::TestWithParam<RedDurumu> {};

TEST_P(Reddedilir, NullVeMetin) {
    // `kutuda` also compares the box before and after, so a failed operation must leave its input
    // untouched too.
    Tutamak s = kutuda(GetParam().islem);
    EXPECT_EQ(s, nullptr);
    const std::string metin = om_son_hata();
    bool bulundu = false;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    for (const char* m : GetParam().metinler) bulundu = bulundu || metin.rfind(m, 0) == 0;
    EXPECT_TRUE(bulundu) << metin;
}

// The box has edges 1 to 12. With all three numbers invalid the selection is empty, and that is an
// error, not a request for every edge.
const int gecersiz[] = {0, 13, 99};
// At namespace scope, so the lambdas in the table can take the addresses without a capture and the
// values are still alive when the tests run.
const int sifir = 0, ust = 6;
const char* const kabuk_metni = "kabuk oluşturulamadı (kalınlık çok büyük olabilir)";

// The shell limits follow from the box. Closed, two walls of 10 already fill the height of 20;
// with the top open, two walls of 15 fill the width of 30. 12 and 19 lie beyond these limits.
INSTANTIATE_TEST_SUITE_P(
    Kutu, Reddedilir,
    testing::Values(
        RedDurumu{"radyus_gecersiz_numaralar",
                  [](const OmSekil* k) { return om_radyus(k, 2, gecersiz, 3); },
                  {"radyus için kenar seçilmedi (kenar numaraları geçersiz)"}},
        RedDurumu{"radyus_cok_buyuk", [](const OmSekil* k) { return om_radyus(k, 20, nullptr, 0); },
                  {"radyus uygulanamadı (yarıçap çok büyük olabilir)", "OCCT: "}},
        RedDurumu{"pah_gecersiz_numara", [](const OmSekil* k) { return om_pah(k, 2, &sifir, 1); },
                  {"pah için kenar seçilmedi (kenar numaraları geçersiz)"}},
        RedDurumu{"pah_cok_buyuk", [](const OmSekil* k) { return om_pah(k, 40, nullptr, 0); },
                  {"pah uygulanamadı (mesafe çok büyük olabilir)", "OCCT: "}},
        RedDurumu{"kapali_kabuk_12", [](const OmSekil* k) { return om_kabuk(k, 12, nullptr, 0); },
                  {kabuk_metni}},
        RedDurumu{"kapali_kabuk_10", [](const OmSekil* k) { return om_kabuk(k, 10, nullptr, 0); },
                  {kabuk_metni}},
        RedDurumu{"acik_kabuk_15", [](const OmSekil* k) { return om_kabuk(k, 15, &ust, 1); },
                  {kabuk_metni}},
        RedDurumu{"acik_kabuk_19", [](const OmSekil* k) { return om_kabuk(k, 19, &ust, 1); },
                  {kabuk_metni}},
        RedDurumu{"kabuk_nan",
                  [](const OmSekil* k) {
                      // NaN makes every ordered comparison false, so a limit written as "too
                      // large" would let it through.
                      return om_kabuk(k, std::numeric_limits<double>::quiet_NaN(), &ust, 1);
                  },
                  {kabuk_metni}},
        RedDurumu{"kapali_kabuk_sonsuz",
                  [](const OmSekil* k) {
                      // Infinity passes a test for being positive and has to be caught as a
                      // thickness that is not finite.
                      return om_kabuk(k, std::numeric_limits<double>::infinity(), nullptr, 0);
                  },
                  {kabuk_metni}},
        RedDurumu{"radyus_nan",
                  [](const OmSekil* k) {
                      return om_radyus(k, std::numeric_limits<double>::quiet_NaN(), nullptr, 0);
                  },
                  {"radyus uygulanamadı (yarıçap çok büyük olabilir)", "OCCT: "}},
        RedDurumu{"nan_matris",
                  [](const OmSekil* k) {
                      // One bad entry is enough: the bridge rejects the matrix with its own text
                      // before a shape is returned.
                      const double m[12] = {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0,
                                            0, 1, 0, 0, 0, 0, 1, 0};
                      return om_donustur(k, m);
                  },
                  {"geometri verisi geçersiz (sonlu olmayan sayı)"}},
        RedDurumu{"sifir_matris",
                  [](const OmSekil* k) {
                      // All entries are finite here, so the refusal comes from the kernel, which
                      // needs a determinant other than zero.
                      const double m[12] = {};
                      return om_donustur(k, m);
                  },
                  {"OCCT: Standard_ConstructionError: gp_Trsf::SetValues, null determinant"}}),
    [](const testing::TestParamInfo<RedDurumu>& i) { return std::string(i.param.ad); });

TEST(KenarListesi, KoniUcundakiCokmusKenarAtlanir) {
    Tutamak koni(om_koni(XY.data(), 5, 0, 10));
    ASSERT_NE(koni, nullptr) << om_son_hata();
    // Base circle, seam and the collapsed edge at the tip. The tip edge counts and keeps its
    // number, but the list built for operations leaves it out.
    EXPECT_EQ(om_kenar_sayisi(koni.get()), 3);
    const std::vector<TopoDS_Edge> liste = om_ic::kenar_listesi(koni->sekil, nullptr, 0);
    ASSERT_EQ(liste.size(), 2u);
    for (const TopoDS_Edge& e : liste) EXPECT_FALSE(BRep_Tool::Degenerated(e));
}

TEST(KenarListesi, SiraVeTekrarKorunurGecersizlerAtlanir) {
    Tutamak kt = kutu(50, 30, 20);
    const TopoDS_Shape& k = kt->sekil;
    TopTools_IndexedMapOfShape kenarlar;
    TopExp::MapShapes(k, TopAbs_EDGE, kenarlar);
    // −1, 0 and 13 drop out, leaving 3, 12, 3. The repeat survives in this list, so ignoring
    // duplicates is left to the operation using it, as the fillet test above shows.
    const int nolar[] = {3, -1, 12, 0, 3, 13};
    const std::vector<TopoDS_Edge> liste = om_ic::kenar_listesi(k, nolar, 6);
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_TRUE(liste[0].IsSame(kenarlar(3)));
    EXPECT_TRUE(liste[1].IsSame(kenarlar(12)));
    EXPECT_TRUE(liste[2].IsSame(kenarlar(3)));
}

TEST(Kabuk, AcikYuzluKalinlikIsaretindenBagimsiz) {
    // Both signs must put the wall inside the box, which is why the bounding box is expected to be
    // unchanged.
    for (double t : {2.0, -2.0}) {
        Tutamak s = kutuda([&](const OmSekil* k) { return om_kabuk(k, t, &ust, 1); });
        ASSERT_NE(s, nullptr) << t << " " << om_son_hata();
        // The cavity loses 2 on each side in length and width but only at the bottom in height,
        // since the top is open: 50 − 4, 30 − 4, 20 − 2. That leaves 8472.
        EXPECT_NEAR(hacim(s.get()), 30000 - 46 * 26 * 18, 1e-3) << t;
        sinir_kutusu_ayni(sinir_kutusu(s.get()), kutunun_sinir_kutusu);
        EXPECT_TRUE(gecerli(s.get()));
    }
}

TEST(Kabuk, RadyusluKutuOnarilarakKabuklanir) {
    // The wall along the rounded edges comes out invalid from the kernel; healed, it is a
    // valid body of 52 faces.
    struct Durum {
        double r, t, hacim;
    };
    const Durum durumlar[] = {{2, 1, 5156.0353}, {2, 0.5, 2651.8451}, {2, 1.5, 7515.7123},
                              {5, 0.5, 2453.1415}, {5, 1, 4768.0529}, {5, 1.5, 6947.8758}};
    for (const Durum& d : durumlar) {
        // Adds r and t to every failure message in the loop body, including those of the fatal
        // checks.
        SCOPED_TRACE(testing::Message() << "r = " << d.r << ", t = " << d.t);
        Tutamak k = kutu(50, 30, 20);
        Tutamak yuvarlak(om_radyus(k.get(), d.r, nullptr, 0));
        ASSERT_NE(yuvarlak, nullptr) << om_son_hata();
        int ust_yuz = 0;
        // Rounding changes the face numbers, so the top is searched for: a plane whose normal
        // points up and whose origin lies at z = 20. The search ends at the first match.
        for (int i = 1; i <= om_yuz_sayisi(yuvarlak.get()) && ust_yuz == 0; ++i) {
            double d9[9];
            const bool duzlem = om_yuz_duzlemi(yuvarlak.get(), i, d9) == 1;
            if (duzlem && d9[5] > 0.999 && std::fabs(d9[2] - 20) < 1e-9) ust_yuz = i;
        }
        ASSERT_GT(ust_yuz, 0);
        // The shell's input is the rounded body, which `kutuda` does not watch, so it is compared
        // here.
        const auto once = brep(yuvarlak.get());
        Tutamak s(om_kabuk(yuvarlak.get(), d.t, &ust_yuz, 1));
        ASSERT_NE(s, nullptr) << om_son_hata();
        EXPECT_NEAR(hacim(s.get()), d.hacim, 1e-3);
        EXPECT_TRUE(gecerli(s.get()));
        EXPECT_EQ(om_yuz_sayisi(s.get()), 52);
        EXPECT_EQ(brep(yuvarlak.get()), once);
    }
}

TEST(Kabuk, GecersizYuzNumaralariKapaliKabukDemek) {
    const int nolar[] = {0, 7, -3};
    // Invalid face numbers are dropped, and the empty list that remains means a closed shell,
    // unlike edge lists, where it is an error. The volume is 30000 − 46·26·16 = 10864.
    Tutamak s = kutuda([&](const OmSekil* k) { return om_kabuk(k, 2, nolar, 3); });
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(s.get()), 10864, 1e-3);
}

TEST(Kabuk, BosListeKapaliIciBosGovde) {
    Tutamak s = kutuda([](const OmSekil* k) { return om_kabuk(k, 2, nullptr, 0); });
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(s->sekil.ShapeType(), TopAbs_SOLID);
    // One shell is the outer skin, the other bounds the cavity.
    EXPECT_EQ(say(s.get(), TopAbs_SHELL), 2);
    EXPECT_TRUE(gecerli(s.get()));
    EXPECT_NEAR(hacim(s.get()), 10864, 1e-3);
    sinir_kutusu_ayni(sinir_kutusu(s.get()), kutunun_sinir_kutusu);
    // The hollow body must also be fit for volume meshing: no error text and at least one
    // tetrahedron.
    OmHacimAgi* ag = om_hacim_agi(s.get(), 5, 0.5, 0.1);
    EXPECT_STREQ(om_hacim_hata(ag), "");
    EXPECT_GT(om_hacim_tet_sayisi(ag), 0);
    om_hacim_sil(ag);
}

TEST(Kabuk, IkiGovdeIkiKabukluBilesikVerir) {
    // The boxes lie 50 apart along X, so each is hollowed on its own: two solids with two shells
    // each.
    Tutamak a = kutu(50, 30, 20), b = kutu_konumda(100, 0, 0, 50, 30, 20);
    // The array only lends the pointers; `a` and `b` still own the shapes.
    const OmSekil* ikisi[] = {a.get(), b.get()};
    Tutamak iki(om_birlesik(ikisi, 2));
    Tutamak s(om_kabuk(iki.get(), 2, nullptr, 0));
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(s->sekil.ShapeType(), TopAbs_COMPOUND);
    EXPECT_EQ(say(s.get(), TopAbs_SOLID), 2);
    EXPECT_EQ(say(s.get(), TopAbs_SHELL), 4);
    EXPECT_NEAR(hacim(s.get()), 2 * 10864, 1e-3);
}

TEST(Donustur, OtelemeVeAyna) {
    struct Durum {
        double m[12];
        std::array<double, 6> kutu;
    };
    // The matrix is three rows of four, the fourth number in each being the shift. The first row
    // moves the box 10 along X; the second mirrors X, so 0 to 50 becomes −50 to 0.
    const Durum durumlar[] = {
        {{1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0}, {10, 0, 0, 60, 30, 20}},
        {{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {-50, 0, 0, 0, 30, 20}},
    };
    for (const Durum& d : durumlar) {
        Tutamak s = kutuda([&](const OmSekil* k) { return om_donustur(k, d.m); });
        ASSERT_NE(s, nullptr) << om_son_hata();
        sinir_kutusu_ayni(sinir_kutusu(s.get()), d.kutu);
        // The mirror has a negative determinant, yet the volume must come out as +30000.
        EXPECT_NEAR(hacim(s.get()), 30000, 1e-6);
        EXPECT_TRUE(gecerli(s.get()));
    }
}

}  // namespace
