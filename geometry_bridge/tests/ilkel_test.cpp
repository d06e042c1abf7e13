// Primitives, sweeps, Booleans and bodies.
#include "kopru_yardim.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace kopru_test;

namespace {

// A planar rectangle [u0, u1] × [v0, v1] in the plane through `o` with normal `n`.
Tutamak dikdortgen(const gp_Ax3& eksen, double u0, double u1, double v0, double v1) {
    // The u range runs along the frame's x direction and the v range along its y direction, which
    // is normal × x. For a tilted frame, work out that cross product before choosing the limits,
    // because it decides which way v points.
    return sar(BRepBuilderAPI_MakeFace(gp_Pln(eksen), u0, u1, v0, v1).Face());
}

// The property array holds the bounds in slots 5 to 10: the three minima first, then the three
// maxima. The expected values must be given in that order.
void sinir_kutusu_yakin(const OmSekil* s, const std::array<double, 6>& beklenen, double tol) {
    const auto o = ozellik(s);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(o[5 + i], beklenen[i], tol) << "sınır " << i;
}

}  // namespace

TEST(Ilkel, KutuCerceveyiIzler) {
    // The frame has its origin at (10, 0, 0), normal +Z and x direction +Y, so its y direction is
    // Z × X = −X. The 50 therefore runs along +Y, the 30 runs from x = 10 back to x = −20, and the
    // 20 runs up z. A bridge that ignored the frame's x direction would keep the volume but fail
    // the bounds.
    const double d[9] = {10, 0, 0, 0, 0, 1, 0, 1, 0};
    Tutamak k(om_kutu(d, 50, 30, 20));
    ASSERT_NE(k, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(k.get()), 30000, 1e-6);
    sinir_kutusu_yakin(k.get(), {-20, 0, 0, 10, 50, 20}, 1e-3);
}

TEST(Ilkel, SonluOlmayanBoyutVeCerceveReddedilir) {
    // The kernel builds a shape of no volume from a NaN and an absurd one from an infinity
    // (a cylinder of infinite height measures 2e100); both are refused before it runs.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sonsuz = std::numeric_limits<double>::infinity();
    // XY is a shared constant, so each bad frame is a copy with one number replaced. Index 0 is
    // the origin's x, and index 7 below is the y component of the x direction, so both the
    // position and a direction are covered.
    std::array<double, 9> nan_merkez = XY;
    nan_merkez[0] = nan;
    std::array<double, 9> sonsuz_yon = XY;
    sonsuz_yon[7] = -sonsuz;
    // Each call is wrapped in a function so that it runs inside the loop, after the error text has
    // been cleared. The lambdas capture by reference and must not outlive the frames above.
    const std::pair<const char*, std::function<OmSekil*()>> durumlar[] = {
        {"kutu en NaN", [&] { return om_kutu(XY.data(), nan, 1, 1); }},
        {"kutu boy sonsuz", [&] { return om_kutu(XY.data(), 1, sonsuz, 1); }},
        {"silindir yukseklik sonsuz", [&] { return om_silindir(XY.data(), 1, sonsuz); }},
        {"koni r2 NaN", [&] { return om_koni(XY.data(), 2, nan, 3); }},
        {"kure NaN", [&] { return om_kure(XY.data(), nan); }},
        {"simit kucuk NaN", [&] { return om_simit(XY.data(), 5, nan); }},
        {"kutu merkez x NaN", [&] { return om_kutu(nan_merkez.data(), 1, 1, 1); }},
        {"kure x yonu sonsuz", [&] { return om_kure(sonsuz_yon.data(), 1); }},
    };
    for (const auto& [ad, yap] : durumlar) {
        // All the rows expect the same text, so without this reset a row that set no error would
        // pass on the message left by the row before.
        om_ic::hata_koy("");
        Tutamak s(yap());
        EXPECT_EQ(s, nullptr) << ad;
        EXPECT_STREQ(om_son_hata(), "geometri verisi geçersiz (sonlu olmayan sayı)") << ad;
    }
    // Finite values still build (the check is no blanket refusal).
    Tutamak k(om_kutu(XY.data(), 1, 2, 3));
    ASSERT_NE(k, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(k.get()), 6, 1e-9);
}

TEST(Supurme, BaslangicKaymaliEkstruzyon) {
    Tutamak yuz = dikdortgen(gp_Ax3(gp::XOY()), 0, 10, 0, 10);
    // The serialized bytes are kept so that the comparison at the end can show that neither sweep
    // altered the profile, which both passes of the loop share.
    const auto once = brep(yuz.get());
    for (double baslangic : {0.0, 5.0}) {
        Tutamak p(om_ekstruzyon(yuz.get(), 0, 0, 10, baslangic));
        ASSERT_NE(p, nullptr) << om_son_hata();
        EXPECT_NEAR(hacim(p.get()), 1000, 1e-6);
        // The start offset shifts the prism and does not lengthen it: with 5 the body spans z = 5
        // to 15 and its volume is still 10·10·10 = 1000. The volume alone could not tell the two
        // cases apart, so the bounds are checked too.
        sinir_kutusu_yakin(p.get(), {0, 0, baslangic, 10, 10, baslangic + 10}, 1e-3);
    }
    EXPECT_EQ(brep(yuz.get()), once);
}

TEST(Supurme, SifirEkstruzyonVektoruCekirdekHatasidir) {
    Tutamak yuz = dikdortgen(gp_Ax3(gp::XOY()), 0, 10, 0, 10);
    om_ic::hata_koy("");
    EXPECT_EQ(om_ekstruzyon(yuz.get(), 0, 0, 0, 5), nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // With an offset of 5 just the exception type is pinned; with an offset of 0 the whole message
    // is.
    EXPECT_EQ(std::string(om_son_hata()).rfind("OCCT: Standard_ConstructionError", 0), 0u)
        << om_son_hata();
    EXPECT_EQ(om_ekstruzyon(yuz.get(), 0, 0, 0, 0), nullptr);
    EXPECT_STREQ(om_son_hata(),
                 "OCCT: Standard_ConstructionError: BRepSweep_Translation::Constructor");
}

TEST(Supurme, Dondurme) {
    // Face x 5…15, z 0…10 in the XZ plane.
    Tutamak yuz = dikdortgen(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)),
                             5, 15, 0, 10);
    const auto once = brep(yuz.get());
    // An axis is six numbers, a point followed by a direction; here it is the z axis, which lies 5
    // outside the profile.
    const double z_ekseni[6] = {0, 0, 0, 0, 0, 1};
    Tutamak r(om_dondur(yuz.get(), z_ekseni, 2 * M_PI));
    ASSERT_NE(r, nullptr) << om_son_hata();
    // The result is a ring with inner radius 5, outer radius 15 and height 10: π·(225 − 25)·10 =
    // 2000π ≈ 6283.185.
    EXPECT_NEAR(hacim(r.get()), 6283.185, 1e-2);

    // This axis is parallel to the first but stands at x = 10, the middle of the profile's 5 to
    // 15, so a full turn would sweep the face through itself. The call must fail with the bridge's
    // own text and leave the profile as it was.
    const double kesen[6] = {10, 0, 0, 0, 0, 1};
    EXPECT_EQ(om_dondur(yuz.get(), kesen, 2 * M_PI), nullptr);
    EXPECT_STREQ(om_son_hata(), "döndürme yapılamadı (eksen profili kesiyor olabilir)");
    EXPECT_EQ(brep(yuz.get()), once);
}

TEST(Boole, DigerIslemKodlariKesisimDemek) {
    Tutamak a = kutu(10, 10, 10);
    Tutamak b = kutu_konumda(5, 0, 0, 10, 10, 10);
    // In the other tests 0 joins and 1 cuts. These values show that a code outside those two is
    // accepted as an intersection, a negative one included.
    for (int islem : {2, 3, -1}) {
        Tutamak c(om_bool(a.get(), b.get(), islem));
        ASSERT_NE(c, nullptr) << islem << ": " << om_son_hata();
        // The boxes overlap for x = 5 to 10, which gives 5·10·10 = 500. A union would give 1500,
        // and a cut would also give 500, so the bounds check below is what tells a cut from an
        // intersection.
        EXPECT_NEAR(hacim(c.get()), 500, 1e-6) << islem;
        sinir_kutusu_yakin(c.get(), {5, 0, 0, 10, 10, 10}, 1e-3);
    }
}

TEST(Boole, DegenKutularinBirlesimiSadelesir) {
    Tutamak a = kutu(10, 10, 10);
    // The second box starts exactly where the first ends, so the two share the face x = 10 and
    // have no common volume.
    Tutamak b = kutu_konumda(10, 0, 0, 10, 10, 10);
    const auto a_once = brep(a.get());
    const auto b_once = brep(b.get());
    Tutamak c(om_bool(a.get(), b.get(), 0));
    ASSERT_NE(c, nullptr) << om_son_hata();
    EXPECT_EQ(om_govde_sayisi(c.get()), 1);
    // Each box brings five outer faces, ten in all. The four pairs that lie in one plane must be
    // merged to leave the six faces of a single 20 × 10 × 10 box.
    EXPECT_EQ(om_yuz_sayisi(c.get()), 6);
    EXPECT_NEAR(hacim(c.get()), 2000, 1e-6);
    // The inputs are untouched.
    EXPECT_EQ(brep(a.get()), a_once);
    EXPECT_EQ(brep(b.get()), b_once);
    EXPECT_EQ(om_yuz_sayisi(a.get()), 6);
    EXPECT_NEAR(hacim(a.get()), 1000, 1e-6);
}

TEST(Boole, KesmeGirdileriDegistirmez) {
    Tutamak a = kutu(10, 10, 10);
    Tutamak b(om_silindir(XY.data(), 2, 10));
    const auto a_once = brep(a.get());
    const auto b_once = brep(b.get());
    Tutamak c(om_bool(a.get(), b.get(), 1));
    ASSERT_NE(c, nullptr) << om_son_hata();
    // The cylinder's axis is the box's edge along z, so just a quarter of it lies inside the box
    // and is removed: π·2²·10/4 ≈ 31.416.
    EXPECT_NEAR(hacim(c.get()), 1000 - M_PI * 4 * 10 / 4, 1e-6);
    EXPECT_EQ(brep(a.get()), a_once);
    EXPECT_EQ(brep(b.get()), b_once);
}

TEST(Boole, BosSonucBasarisizliktir) {
    Tutamak a = kutu(10, 10, 10);
    Tutamak uzak = kutu_konumda(20, 0, 0, 10, 10, 10);
    Tutamak buyuk = kutu_konumda(-1, -1, -1, 12, 12, 12);
    // The operand is borrowed from the handles above, which must stay alive for the whole loop.
    // The far box has nothing in common with the body, and the large one spans −1 to 11 on each
    // axis and so swallows it when cutting.
    struct Durum {
        const OmSekil* b;
        int islem;
    } durumlar[] = {{uzak.get(), 2}, {buyuk.get(), 1}};
    for (const auto& d : durumlar) {
        om_ic::hata_koy("");
        // An operation that leaves no material is reported as a failure with a null result, not as
        // an empty shape, so callers need no separate emptiness check.
        EXPECT_EQ(om_bool(a.get(), d.b, d.islem), nullptr) << d.islem;
        EXPECT_STREQ(om_son_hata(), "sonuç şekli boş") << d.islem;
    }
    EXPECT_NEAR(hacim(a.get()), 1000, 1e-6);
}

TEST(Govde, BilesikNullTutamaklariAtlar) {
    Tutamak k = kutu(10, 10, 10);
    Tutamak s(om_silindir(XY.data(), 3, 5));
    const OmSekil* liste[] = {k.get(), nullptr, s.get()};
    // The count passed is the length of the list with its null entry, not the number of usable
    // handles. The null is skipped, leaving two bodies and 6 + 3 = 9 faces.
    Tutamak c(om_birlesik(liste, 3));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(om_govde_sayisi(c.get()), 2);
    EXPECT_EQ(om_yuz_sayisi(c.get()), 9);
    EXPECT_EQ(om_duzlem_yuz_sayisi(c.get()), 8);  // the box's six and the cylinder's two caps
}

TEST(Govde, KatilariYaDaSerbestKabuklariSayar) {
    BRep_Builder b;
    TopoDS_Compound kabuklar;
    b.MakeCompound(kabuklar);
    // Shells are added directly, with no solid around them, so the count must fall back to the
    // free shells.
    b.Add(kabuklar, BRepPrimAPI_MakeBox(1, 1, 1).Shell());
    b.Add(kabuklar, BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1, 1, 1).Shell());
    Tutamak iki_kabuk = sar(kabuklar);
    // A null list with a count of 0 still gives a handle, one around a compound with no bodies.
    Tutamak bos(om_birlesik(nullptr, 0));
    EXPECT_EQ(om_govde_sayisi(iki_kabuk.get()), 2);
    EXPECT_EQ(om_govde_sayisi(bos.get()), 0);
    // Body indices start at 0, so 1 picks the second shell, which comes back as a shell and is not
    // turned into a solid.
    Tutamak ikinci(om_govde(iki_kabuk.get(), 1));
    ASSERT_NE(ikinci, nullptr);
    EXPECT_EQ(ikinci->sekil.ShapeType(), TopAbs_SHELL);
}

TEST(Govde, GovdeleriSirayaGoreSecer) {
    Tutamak a = kutu(10, 10, 10);
    Tutamak b = kutu_konumda(20, 0, 0, 5, 5, 5);
    const OmSekil* liste[] = {a.get(), b.get()};
    Tutamak c(om_birlesik(liste, 2));
    Tutamak ilk(om_govde(c.get(), 0));
    ASSERT_NE(ilk, nullptr) << om_son_hata();
    EXPECT_NEAR(hacim(ilk.get()), 1000, 1e-6);
    // With two bodies the valid indices are 0 and 1, so 2 is the first one past the end and −1
    // lies just before the start.
    for (int kotu : {2, -1}) {
        om_ic::hata_koy("");
        EXPECT_EQ(om_govde(c.get(), kotu), nullptr) << kotu;
        EXPECT_STREQ(om_son_hata(), "gövde sırası geçersiz") << kotu;
    }
}

// ---- one Boolean of a body with many tools

namespace {

// The body and `n` copies of `arac` moved by i·adim along x (i = 1 … n), as handles.
struct TopluGirdi {
    // This vector owns the copies, while the one below holds plain pointers to them in the form
    // the bridge takes. Growing or moving the vectors does not move the shapes, so the pointers
    // stay valid for as long as this struct lives.
    std::vector<Tutamak> kopyalar;
    std::vector<const OmSekil*> araclar;
};
TopluGirdi kopyalar(const OmSekil* arac, int n, double adim) {
    TopluGirdi g;
    for (int i = 1; i <= n; ++i) {
        // The matrix is three rows of four, with the shift in the last column of each row, so
        // index 3 moves the copy along x. With a step of 7 the first two copies land at 7 and 14.
        const double m[12] = {1, 0, 0, i * adim, 0, 1, 0, 0, 0, 0, 1, 0};
        g.kopyalar.emplace_back(om_donustur(arac, m));
        EXPECT_NE(g.kopyalar.back(), nullptr) << om_son_hata();
        g.araclar.push_back(g.kopyalar.back().get());
    }
    return g;
}

}  // namespace

TEST(TopluBoole, BirlesimVeKesmeZincirleAyniHacmiVerir) {
    struct Durum {
        const char* ad;
        double adim;
        int adet;  // instances, the body included
        int islem;
        // Overlapping boxes at step 7 form a bar 10 + 7·(n − 1) long: 24, 73 and 353 for 3, 10 and
        // 50 boxes, times the 10 × 10 section. Fifty separate boxes keep 50·1000 in volume and
        // 50·6 faces. The plate is 510 × 20 × 5 = 51000, less fifty holes of radius 2.
        double hacim;
        int yuz;  // 0: not checked
    };
    // Overlapping boxes fuse into one box of 6 faces (the result is simplified); disjoint boxes
    // stay apart; holes cut through a plate.
    const Durum durumlar[] = {
        {"ortusen kutular 3", 7, 3, 0, 2400, 6},
        {"ortusen kutular 10", 7, 10, 0, 7300, 6},
        {"ortusen kutular 50", 7, 50, 0, 35300, 6},
        {"ayrik kutular 50", 20, 50, 0, 50000, 300},
        {"delikler 50", 10, 50, 1, 51000 - 50 * M_PI * 4 * 5, 0},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tutamak govde, arac;
        if (d.islem == 0) {
            govde = kutu(10, 10, 10);
            arac = kutu(10, 10, 10);
        } else {
            govde = kutu(10.0 * d.adet + 10, 20, 5);
            // The cylinder runs from z = −1 to 6 and so sticks out on both sides of the plate, 5
            // thick, which avoids end caps lying in the plate's own faces. The last copy sits at x
            // = 10 + 49·10 = 500, inside the length of 510.
            const double merkez[9] = {10, 10, -1, 0, 0, 1, 1, 0, 0};
            Tutamak ilk(om_silindir(merkez, 2, 7));
            // The first hole is cut here because the instance count includes the body; the
            // remaining 49 come from the copies. The new shape is computed before reset frees the
            // old one.
            govde.reset(om_bool(govde.get(), ilk.get(), 1));
            // The cylinder at the first hole becomes the pattern for the copies, so it has to
            // outlive this block.
            arac = std::move(ilk);
        }
        ASSERT_NE(govde, nullptr) << om_son_hata();
        const auto govde_once = brep(govde.get());
        const auto arac_once = brep(arac.get());
        TopluGirdi g = kopyalar(arac.get(), d.adet - 1, d.adim);
        Tutamak toplu(om_bool_cok(govde.get(), g.araclar.data(), d.adet - 1, d.islem));
        ASSERT_NE(toplu, nullptr) << om_son_hata();
        EXPECT_NEAR(hacim(toplu.get()), d.hacim, 1e-6 * d.hacim);
        if (d.yuz) {
            EXPECT_EQ(om_yuz_sayisi(toplu.get()), d.yuz);
        }
        // The chain of single Booleans gives the same volume and counts.
        Tutamak zincir(om_kopya(govde.get()));
        // Each step reads the current shape and then replaces it, which works because the argument
        // is evaluated before reset frees the old handle. The chain starts from a copy, so the
        // body itself stays available for the checks below.
        for (const OmSekil* k : g.araclar) zincir.reset(om_bool(zincir.get(), k, d.islem));
        ASSERT_NE(zincir, nullptr) << om_son_hata();
        EXPECT_NEAR(hacim(zincir.get()), d.hacim, 1e-6 * d.hacim);
        // Comparing the two results also covers the face count of the hole row, which has no
        // expected number of its own.
        EXPECT_EQ(om_yuz_sayisi(zincir.get()), om_yuz_sayisi(toplu.get()));
        EXPECT_EQ(om_kenar_sayisi(zincir.get()), om_kenar_sayisi(toplu.get()));
        // The inputs are untouched. A disjoint body is taken into the result as it is, which
        // clears the "free" flag its bytes carry (om_bool does the same); nothing else changes.
        if (d.adim > 10 && d.islem == 0) {
            EXPECT_NEAR(hacim(govde.get()), 1000, 1e-9);
            EXPECT_EQ(om_kenar_sayisi(govde.get()), 12);
        } else {
            EXPECT_EQ(brep(govde.get()), govde_once);
        }
        EXPECT_EQ(brep(arac.get()), arac_once);
    }
}

TEST(TopluBoole, KesisimReddedilirBosListeGovdedir) {
    Tutamak a = kutu(10, 10, 10);
    Tutamak b = kutu_konumda(5, 0, 0, 10, 10, 10);
    const OmSekil* araclar[] = {b.get()};
    // Here −1 is refused, although the single Boolean takes it as an intersection.
    for (int islem : {2, -1}) {
        om_ic::hata_koy("");
        EXPECT_EQ(om_bool_cok(a.get(), araclar, 1, islem), nullptr) << islem;
        EXPECT_STREQ(om_son_hata(), "toplu Boole işlemi yalnızca birleştirme ya da kesme olabilir");
    }
    // A list whose single entry is null counts as empty, and the result must serialize to the same
    // bytes as the body.
    const OmSekil* bos[] = {nullptr};
    Tutamak ayni(om_bool_cok(a.get(), bos, 1, 0));
    ASSERT_NE(ayni, nullptr) << om_son_hata();
    EXPECT_EQ(brep(ayni.get()), brep(a.get()));
    // Failures keep om_bool's texts: cutting everything away leaves nothing.
    Tutamak buyuk = kutu_konumda(-1, -1, -1, 12, 12, 12);
    const OmSekil* hepsi[] = {buyuk.get()};
    EXPECT_EQ(om_bool_cok(a.get(), hepsi, 1, 1), nullptr);
    EXPECT_STREQ(om_son_hata(), "sonuç şekli boş");
}
