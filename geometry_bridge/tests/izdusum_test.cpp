// Points moved onto faces and onto the edges between two faces (om_yuzeye_izdusur), on a
// cylinder r = 50, length 20 along z.
#include "kopru_yardim.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace kopru_test;

namespace {

constexpr double kDerece = std::numbers::pi / 180;

// The face numbers are found by asking each face for its plane, so the tests do not depend on the
// order in which the kernel lists them. Numbers start at 1, so a 0 left here means that the face
// was not found.
struct Silindir {
    Tutamak s{om_silindir(XY.data(), 50, 20)};
    int yan = 0, alt = 0, ust = 0;  // the curved face, z = 0 and z = 20

    Silindir() {
        for (int no = 1; no <= om_yuz_sayisi(s.get()); ++no) {
            double d[9];
            // A return of 1 marks a planar face; anything else is taken as the curved side. For a
            // plane, d[5] is the z component of its normal, negative on the bottom cap and
            // positive on the top one.
            if (om_yuz_duzlemi(s.get(), no, d) != 1)
                yan = no;
            else
                (d[5] < 0 ? alt : ust) = no;
        }
    }
};

// One point to move: a and b are the faces it belongs to, with b = 0 when there is just one, and
// sinir is the largest distance it may travel.
struct Istek {
    const char* ad;
    std::array<double, 3> p;
    int a, b;
    double sinir;
};

struct Cikti {
    std::array<double, 3> p;
    bool tasindi;
};

// Packs the requests into the flat arrays that the call takes: three coordinates, two face numbers
// and one limit per point. The coordinates are overwritten in place, so the results are read from
// the same array, while the requests keep the original positions for comparison.
std::vector<Cikti> izdusur(const OmSekil* s, const std::vector<Istek>& istekler,
                           int* donus = nullptr) {
    std::vector<double> noktalar, sinirlar;
    std::vector<int> yuzler;
    for (const auto& i : istekler) {
        noktalar.insert(noktalar.end(), i.p.begin(), i.p.end());
        yuzler.push_back(i.a);
        yuzler.push_back(i.b);
        sinirlar.push_back(i.sinir);
    }
    // The flags start at a value that is neither 0 nor 1, so a point counts as moved just when the
    // call itself has written a 1.
    std::vector<unsigned char> tasindi(istekler.size(), 7);
    const int n = om_yuzeye_izdusur(s, int(istekler.size()), yuzler.data(), sinirlar.data(),
                                    noktalar.data(), tasindi.data());
    if (donus) *donus = n;
    std::vector<Cikti> c;
    for (std::size_t i = 0; i < istekler.size(); ++i)
        c.push_back({{noktalar[3 * i], noktalar[3 * i + 1], noktalar[3 * i + 2]}, tasindi[i] == 1});
    return c;
}

std::array<double, 3> kutupsal(double r, double aci_derece, double z) {
    return {r * std::cos(aci_derece * kDerece), r * std::sin(aci_derece * kDerece), z};
}

// The midpoint of a chord lies inside the circle. Between 0° and 10° on r = 50 it sits at 50·cos
// 5° ≈ 49.81, about 0.19 short of the surface.
std::array<double, 3> orta(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

double uzunluk(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(YuzeyeIzdusum, SilindirYuzuKenariVeDuzlemler) {
    const Silindir c;
    // A face that was not found would leave 0 here, and 0 is itself one of the refused inputs
    // below, so the rows would test something else.
    ASSERT_GT(c.yan, 0);
    ASSERT_GT(c.alt, 0);
    ASSERT_GT(c.ust, 0);
    const auto a = kutupsal(50, 0, 5), b = kutupsal(50, 10, 5);
    const auto a0 = kutupsal(50, 0, 0), b0 = kutupsal(50, 10, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The checks below address these rows by index, so a new row belongs at the end, or the
    // indices must be adjusted. The quarter-chord limits are about 8.72/4 ≈ 2.18, far more than
    // the 0.19 needed. The row with two end planes has a limit of 100, so distance cannot be what
    // stops it.
    const std::vector<Istek> istekler{
        {"mid-node of a boundary edge on the curved face", orta(a, b), c.yan, 0,
         0.25 * uzunluk(a, b)},
        {"mid-node on the end plane", {10, 5, 20}, c.ust, 0, 1.0},
        {"a point off a plane is still left", {10, 5, 20.01}, c.ust, c.ust, 1.0},
        {"mid-node of an edge between the curved face and z = 0", orta(a0, b0), c.yan, c.alt,
         0.25 * uzunluk(a0, b0)},
        {"the same with the faces the other way round", orta(a0, b0), c.alt, c.yan,
         0.25 * uzunluk(a0, b0)},
        {"corner 0.05 mm inside the curved face", kutupsal(49.95, 30, 12), c.yan, 0, 0.2},
        {"corner 1 mm away, deflection 0.2 mm: refused", kutupsal(49, 30, 12), c.yan, 0, 0.2},
        {"face number 0", kutupsal(49.95, 30, 12), 0, 0, 1.0},
        {"face number beyond the face map", kutupsal(49.95, 30, 12), 99, 0, 1.0},
        {"second face beyond the face map", kutupsal(49.95, 30, 12), c.yan, 99, 1.0},
        {"negative face number", kutupsal(49.95, 30, 12), -1, 0, 1.0},
        {"two faces that share no edge", {10, 5, 10}, c.alt, c.ust, 100.0},
        {"coordinate not a number", {nan, 0, 10}, c.yan, 0, 1.0},
        {"limit not a number", kutupsal(49.95, 30, 12), c.yan, 0, nan},
        {"within the kernel's tolerance of the face: there already", kutupsal(50 + 1e-8, 30, 12),
         c.yan, 0, 1.0},
    };
    int n = 0;
    const auto cikti = izdusur(c.s.get(), istekler, &n);
    // The return value is the number of points moved: rows 0, 3, 4 and 5. The other eleven must be
    // left alone, and one bad row does not fail the whole call.
    EXPECT_EQ(n, 4);

    // On the surface at r = 50, halfway round: 5°.
    EXPECT_TRUE(cikti[0].tasindi);
    EXPECT_NEAR(std::hypot(cikti[0].p[0], cikti[0].p[1]), 50.0, 1e-9);
    // The angle is checked as well as the radius, since a point pushed to the wrong place on the
    // surface would still have r = 50.
    EXPECT_NEAR(std::atan2(cikti[0].p[1], cikti[0].p[0]) / kDerece, 5.0, 1e-9);
    EXPECT_NEAR(cikti[0].p[2], 5.0, 1e-9);
    // On the circle r = 50, z = 0, whichever way the faces are named.
    for (int i : {3, 4}) {
        EXPECT_TRUE(cikti[i].tasindi) << istekler[i].ad;
        EXPECT_NEAR(std::hypot(cikti[i].p[0], cikti[i].p[1]), 50.0, 1e-9) << istekler[i].ad;
        EXPECT_NEAR(std::atan2(cikti[i].p[1], cikti[i].p[0]) / kDerece, 5.0, 1e-9)
            << istekler[i].ad;
        EXPECT_NEAR(cikti[i].p[2], 0.0, 1e-9) << istekler[i].ad;
    }
    EXPECT_TRUE(cikti[5].tasindi);
    EXPECT_NEAR(std::hypot(cikti[5].p[0], cikti[5].p[1]), 50.0, 1e-9);
    EXPECT_NEAR(std::atan2(cikti[5].p[1], cikti[5].p[0]) / kDerece, 30.0, 1e-9);
    EXPECT_NEAR(cikti[5].p[2], 12.0, 1e-9);

    // Every other point is exactly where it was.
    for (std::size_t i : {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        EXPECT_FALSE(cikti[i].tasindi) << istekler[i].ad;
        for (int k = 0; k < 3; ++k) {
            // NaN is unequal to itself, so an exact comparison would fail here even when the
            // coordinate was left alone. It is checked separately after the loop.
            if (std::isnan(istekler[i].p[k])) continue;
            EXPECT_EQ(cikti[i].p[k], istekler[i].p[k]) << istekler[i].ad;
        }
    }
    EXPECT_TRUE(std::isnan(cikti[12].p[0]));
}

TEST(YuzeyeIzdusum, BozukCagrilarHataVerirBosCagriHicbirSeyYapmaz) {
    const Silindir c;
    const int yuz[2] = {c.yan, 0};
    const double sinir = 1;
    // The point is 0.1 inside the curved face with a limit of 1, so a valid call would move it.
    // That gives the later check for an unchanged coordinate its force.
    double p[3] = {49.9, 0, 10};
    unsigned char t = 0;
    om_ic::hata_koy("");
    // A return of −1 means that the call itself is unusable, as opposed to 0, which means that no
    // point moved. The calls that follow spoil one argument at a time: an empty shape, a negative
    // count, no face numbers and no flag array.
    EXPECT_EQ(om_yuzeye_izdusur(nullptr, 1, yuz, &sinir, p, &t), -1);
    EXPECT_STRNE(om_son_hata(), "");
    Tutamak bos = sar(TopoDS_Shape());
    EXPECT_EQ(om_yuzeye_izdusur(bos.get(), 1, yuz, &sinir, p, &t), -1);
    EXPECT_EQ(om_yuzeye_izdusur(c.s.get(), -1, yuz, &sinir, p, &t), -1);
    EXPECT_EQ(om_yuzeye_izdusur(c.s.get(), 1, nullptr, &sinir, p, &t), -1);
    EXPECT_EQ(om_yuzeye_izdusur(c.s.get(), 1, yuz, &sinir, p, nullptr), -1);
    EXPECT_EQ(p[0], 49.9);
    // With a count of 0 the arrays are not needed, so null pointers are accepted and the call
    // succeeds.
    EXPECT_EQ(om_yuzeye_izdusur(c.s.get(), 0, nullptr, nullptr, nullptr, nullptr), 0);
    // A point already on the surface does not count as moved.
    double uzerinde[3] = {50, 0, 10};
    EXPECT_EQ(om_yuzeye_izdusur(c.s.get(), 1, yuz, &sinir, uzerinde, &t), 0);
    EXPECT_EQ(t, 0);
}

}  // namespace
