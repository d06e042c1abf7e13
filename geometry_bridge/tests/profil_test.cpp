// Sketch record streams turned into planar faces: nesting, holes, unions, orientation and
// the refusal of corrupt or self-intersecting input.
#include "sekil_olcu.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace kopru_test;
using Akis = std::vector<double>;
constexpr double pi = 3.141592653589793;

// Records follow one another without separator or end mark, so joining two streams is plain
// appending. `a` is taken by value and serves as the result.
Akis operator+(Akis a, const Akis& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Akis dikdortgen(double x0, double y0, double x1, double y1) {
    // A line record is five numbers: tag 1, start x and y, end x and y. The four lines run
    // counterclockwise for x0 < x1 and y0 < y1, each starting where the previous one ended.
    return {1, x0, y0, x1, y0, 1, x1, y0, x1, y1, 1, x1, y1, x0, y1, 1, x0, y1, x0, y0};
}

// A circle record is four numbers: tag 3, centre x and y, radius. It closes on itself and needs no
// partner.
Akis daire(double x, double y, double r) { return {3, x, y, r}; }

// Normal of a face at the middle of its parameter range, turned with the face.
gp_Vec yuz_normali(const TopoDS_Face& f) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    gp_Pnt p;
    gp_Vec du, dv;
    // The surface knows nothing of the face's orientation, so the cross product of its tangents
    // has to be flipped for a reversed face.
    BRep_Tool::Surface(f)->D1((u0 + u1) / 2, (v0 + v1) / 2, p, du, dv);
    gp_Vec n = du.Crossed(dv).Normalized();
    return f.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
}

struct ProfilDurumu {
    const char* ad;
    Akis akis;
    int yuz;       // faces expected
    int tel;       // wires expected
    double alan;   // total area
};

// Lets GoogleTest print the row's name in failure messages instead of the raw bytes of the struct.
void PrintTo(const ProfilDurumu& d, std::ostream* o) { *o << d.ad; }

class Profil : public testing::TestWithParam<ProfilDurumu> {};

// A single face comes back bare, several come in a compound. Whatever direction the lines were
// drawn in, each face must point along the frame's normal, here +Z.
TEST_P(Profil, YuzSayisiAlaniVeYonu) {
    const ProfilDurumu& d = GetParam();
    Tutamak s(om_profil(XY.data(), d.akis.data(), int(d.akis.size())));
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(say(s.get(), TopAbs_FACE), d.yuz);
    EXPECT_EQ(s->sekil.ShapeType(), d.yuz == 1 ? TopAbs_FACE : TopAbs_COMPOUND);
    EXPECT_EQ(say(s.get(), TopAbs_WIRE), d.tel);
    // The expected areas are rounded to three decimals, hence the wide tolerance.
    EXPECT_NEAR(alan(s.get()), d.alan, 1e-3);
    EXPECT_TRUE(gecerli(s.get()));
    for (TopExp_Explorer ex(s->sekil, TopAbs_FACE); ex.More(); ex.Next())
        EXPECT_GT(yuz_normali(TopoDS::Face(ex.Current())).Z(), 0.999);
}

// A slot: two lines of length 10 joined by half circles of radius 2, area 10·4 + 4π = 52.566. An
// arc record is six numbers: tag 2, centre x and y, radius, start angle, end angle in radians.
const Akis kanal = {1, 0, -2, 10, -2, 2, 10, 0, 2, -pi / 2, pi / 2,
                    1, 10, 2, 0, 2, 2, 0, 0, 2, pi / 2, 3 * pi / 2};

// Crossing or touching outlines merge: "ortusen" is 200 + 200 − 50 = 350. An outline inside
// another cuts a hole, even when it shares part of the edge: "centik" is 100 − 30 = 70. Nesting
// alternates: in "ic_ice" the disc inside the hole is a face again, 2500π − 800 + 25π = 7132.521.
// Equal arc angles mean a full circle, 25π in "tam_yay". Lines may come in any order and
// direction, a line of length 1e-8 does not disturb the outline, and a gap of 1e-6 still closes.
INSTANTIATE_TEST_SUITE_P(
    Akislar, Profil,
    testing::Values(
        ProfilDurumu{"dikdortgen", dikdortgen(0, 0, 40, 20), 1, 1, 800},
        ProfilDurumu{"karisik_ters", {1, 40, 20, 40, 0, 1, 0, 0, 40, 0, 1, 0, 20, 0, 0, 1, 40, 20, 0, 20}, 1, 1, 800},
        ProfilDurumu{"halka", daire(0, 0, 10) + daire(0, 0, 4), 1, 2, 263.894},
        ProfilDurumu{"ic_ice", daire(0, 0, 50) + dikdortgen(-20, -10, 20, 10) + daire(0, 0, 5), 2, 3, 7132.521},
        ProfilDurumu{"ortusen", dikdortgen(0, 0, 20, 10) + dikdortgen(10, 5, 30, 15), 1, 1, 350},
        ProfilDurumu{"kenar_ortasi_icerde", dikdortgen(0, 0, 20, 10) + dikdortgen(5, 5, 25, 15), 1, 1, 325},
        ProfilDurumu{"kesen_daire", dikdortgen(0, 0, 10, 10) + daire(10, 5, 3), 1, 1, 114.137},
        ProfilDurumu{"centik", dikdortgen(0, 0, 10, 10) + dikdortgen(0, 2, 5, 8), 1, 1, 70},
        ProfilDurumu{"ortak_kenar", dikdortgen(0, 0, 10, 10) + dikdortgen(10, 0, 20, 10), 1, 1, 200},
        ProfilDurumu{"ayrik", dikdortgen(0, 0, 10, 10) + dikdortgen(20, 0, 30, 10), 2, 2, 200},
        ProfilDurumu{"tam_yay", {2, 0, 0, 5, 1, 1}, 1, 1, 78.540},
        ProfilDurumu{"kanal", kanal, 1, 1, 52.566},
        ProfilDurumu{"kisa_cizgi", dikdortgen(0, 0, 10, 10) + Akis{1, 0, 0, 1e-8, 0}, 1, 1, 100},
        ProfilDurumu{"kucuk_bosluk", {1, 0, 0, 10, 0, 1, 10, 0, 10, 10, 1, 10, 10, 0, 10, 1, 0, 10, 0, 1e-6}, 1, 1, 100}),
    [](const testing::TestParamInfo<ProfilDurumu>& i) { return std::string(i.param.ad); });

TEST(Profil, EgikCercevedeNormalCerceveninNormali) {
    // The normal (0, 1, 1) is not of unit length; the face's normal must come out as (0, √½, √½).
    const double cerceve[9] = {5, 5, 5, 0, 1, 1, 1, 0, 0};
    const Akis a = dikdortgen(0, 0, 40, 20);
    Tutamak s(om_profil(cerceve, a.data(), int(a.size())));
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_NEAR(alan(s.get()), 800, 1e-6);
    const gp_Vec n = yuz_normali(TopoDS::Face(s->sekil));
    EXPECT_NEAR(n.X(), 0, 1e-9);
    EXPECT_NEAR(n.Y(), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(n.Z(), std::sqrt(0.5), 1e-9);
}

// Shares its name with a struct in kurallar_test.cpp; both sit in unnamed namespaces, so they
// remain separate types.
struct HataDurumu {
    const char* ad;
    Akis akis;
    const char* metin;
};

void PrintTo(const HataDurumu& d, std::ostream* o) { *o << d.ad; }

class ProfilHatasi : public testing::TestWithParam<HataDurumu> {};

TEST_P(ProfilHatasi, NullVeMetin) {
    const HataDurumu& d = GetParam();
    EXPECT_EQ(om_profil(XY.data(), d.akis.data(), int(d.akis.size())), nullptr);
    EXPECT_STREQ(om_son_hata(), d.metin);
}

// This text is for streams that cannot be read as records; the next one is for readable streams,
// the empty one included, that form no closed outline.
const char* const bozuk = "taslak verisi bozuk";
const char* const kapali_yok = "taslakta kapalı çizgi yok (profil kapalı olmalı)";
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double sonsuz = std::numeric_limits<double>::infinity();

// A record cut short is corrupt even after a complete outline. Angles of 1e20 are finite, but
// neighbouring doubles there are 16384 apart, so whole turns can no longer be resolved. The tag
// 4294967297 is 2^32 + 1 and would become a valid 1 if cut to 32 bits, which is why the tag's
// range matters before conversion. "papyon" is closed, but its two diagonals cross at (5, 5).
INSTANTIATE_TEST_SUITE_P(
    Akislar, ProfilHatasi,
    testing::Values(
        HataDurumu{"acik_cizgi", {1, 0, 0, 10, 0, 1, 10, 0, 10, 10}, kapali_yok},
        HataDurumu{"bos", {}, kapali_yok},
        HataDurumu{"etiket_4", {4, 0, 0, 1}, bozuk},
        HataDurumu{"yarim_cizgi", {1, 0, 0}, bozuk},
        HataDurumu{"yarim_yay_sonda", dikdortgen(0, 0, 1, 1) + Akis{2, 0, 0, 1, 0}, bozuk},
        HataDurumu{"papyon", {1, 0, 0, 10, 10, 1, 10, 10, 10, 0, 1, 10, 0, 0, 10, 1, 0, 10, 0, 0},
                   "kapalı çizgiden yüz oluşturulamadı (kendini kesen profil?)"},
        HataDurumu{"dev_aci", {2, 0, 0, 5, 1e300, 0}, bozuk},
        HataDurumu{"dev_aci_1e20", {2, 0, 0, 5, 1e20, 0}, bozuk},
        HataDurumu{"nan_yaricap", {2, 0, 0, nan_, 0, 1}, bozuk},
        HataDurumu{"sonsuz_uc", dikdortgen(0, 0, 1, 1) + Akis{1, 0, 0, sonsuz, 0}, bozuk},
        HataDurumu{"nan_etiket", {nan_}, bozuk},
        HataDurumu{"dev_etiket", {1e300, 0, 0, 1}, bozuk},
        HataDurumu{"int_disi_etiket", {4294967297.0, 0, 0, 1, 1}, bozuk}),
    [](const testing::TestParamInfo<HataDurumu>& i) { return std::string(i.param.ad); });

TEST(Profil, XYonuNormaleEsitCerceveCekirdekMetniVerir) {
    // The stream is fine and the frame is not: x direction and normal coincide, and the kernel's
    // own text must reach the caller.
    const double cerceve[9] = {0, 0, 0, 0, 0, 1, 0, 0, 1};
    const Akis a = dikdortgen(0, 0, 1, 1);
    EXPECT_EQ(om_profil(cerceve, a.data(), int(a.size())), nullptr);
    EXPECT_STREQ(om_son_hata(),
                 "OCCT: Standard_ConstructionError: gp_Dir::CrossCross() - result vector has zero norm");
}

// Ordinary arcs keep their angles; only arcs ending at or before their start are moved up
// by whole turns, and a start angle far out still gives one turn at most.
TEST(Profil, YayAcilariTamTurlaDuzelir) {
    struct Yay {
        double a0, a1, alan;
    };
    // Half discs closed by a diameter line from the arc's end back to its start.
    const Yay yaylar[] = {{0, pi, pi * 12.5}, {pi, 0, pi * 12.5}, {-pi, 0, pi * 12.5},
                          {1e6 * pi, 1e6 * pi - pi, pi * 12.5}, {3 * pi, 0, pi * 12.5}};
    for (const Yay& y : yaylar) {
        // The closing line can use the angles as given, because adding whole turns does not move
        // the arc's end points.
        const Akis a = {2, 0, 0, 5, y.a0, y.a1, 1, 5 * std::cos(y.a1), 5 * std::sin(y.a1),
                        5 * std::cos(y.a0), 5 * std::sin(y.a0)};
        Tutamak s(om_profil(XY.data(), a.data(), int(a.size())));
        ASSERT_NE(s, nullptr) << y.a0 << " " << om_son_hata();
        EXPECT_NEAR(alan(s.get()), y.alan, 1e-3) << y.a0 << " " << y.a1;
    }
}

}  // namespace
