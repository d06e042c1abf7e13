/*
 * Checks the camera's arithmetic (orientation, view and projection matrices, picking rays, pixel
 * size, matrix product) against numbers worked out beforehand or against the camera's own vectors.
 * Matrices are flat arrays of 16 floats stored column by column, so row r of column c sits at
 * index 4·c + r. Vectors are compared in double precision, matrix entries after rounding to float.
 * Cameras and matrices are locals, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gorunum/kamera.h"

using namespace kamera;

namespace {

void vek_esit(const Vek3& a, const Vek3& b, double bagil = 1e-9) {
    // The tolerance is absolute below 1 and relative above it: 1e-9 for an expected 0, 2e-5 for
    // 20000.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], bagil * std::max(1.0, std::abs(b[i]))) << "bileşen " << i;
}

// Matrices are single precision: compare with the expected value rounded to float.
void ogesi(const Matris& m, int satir, int sutun, double beklenen) {
    // An expected −200 may be off by about 4e-5; an expected 0 leaves only the 1e-12 floor, so it
    // must really be zero.
    const float b = static_cast<float>(beklenen);
    EXPECT_NEAR(m[4 * sutun + satir], b, std::abs(b) * 2e-7f + 1e-12f)
        << "(" << satir << "," << sutun << ")";
}

double aci(const Vek3& a, const Vek3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    return std::acos(std::clamp(nokta(birimle(a), birimle(b)), -1.0, 1.0));
}

// Turned 0.6 rad sideways and 0.5 rad downwards: (cos 0.5 · sin 0.6, −sin 0.5, −cos 0.5 · cos
// 0.6).
const Vek3 baslangic_yonu{0.49552038835413176, -0.479425538604203, -0.7243001433518016};

}  // namespace

TEST(Kamera, BaslangicKamerasi) {
    for (bool p : {false, true}) {
        const Kamera k = Kamera::baslangic(p);
        vek_esit(k.ileri, baslangic_yonu);
        vek_esit(k.yukari, {0.27070402192622417, 0.8775825618903726, -0.3956869717073036});
        vek_esit(k.hedef, {0, 0, 0});
        EXPECT_EQ(k.uzaklik, 200.0);
        // π/6, a full vertical angle of 30°; the tests below work with its half, tan 15° =
        // 0.267949.
        EXPECT_EQ(k.gorus_acisi, 0.5235987755982988);
        EXPECT_EQ(k.perspektif, p);
    }
}

TEST(Kamera, YonlendirmeYedekYukari) {
    struct Durum {
        Vek3 onceki_yukari, yon, ipucu, beklenen;
    };
    const Durum durumlar[] = {
        // hint parallel to the direction: the previous up, made perpendicular, is kept
        {{0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0.6, 0, -0.8}, {0, -1, 0}, {0, 1, 0}, {0.6, 0, -0.8}},
        // the previous up is itself parallel: (0, 0, −1)
        {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, -1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
        // zero hint behaves as a parallel one
        {{1, 0, 0}, {0, 0, -1}, {0, 0, 0}, {1, 0, 0}},
        // an ordinary hint is made perpendicular and normalised
        {{0, 1, 0}, {0, 0, -1}, {0, 2, 2}, {0, 1, 0}},
    };
    for (const auto& d : durumlar) {
        Kamera k;
        // Set to values other than the starting ones, so the checks below prove that turning
        // leaves target and distance alone.
        k.hedef = {1, 2, 3};
        k.uzaklik = 50;
        k.yukari = d.onceki_yukari;
        k.yonlendir(d.yon, d.ipucu);
        vek_esit(k.yukari, d.beklenen);
        vek_esit(k.ileri, birimle(d.yon));
        EXPECT_NEAR(nokta(k.ileri, k.yukari), 0.0, 1e-12);
        vek_esit(k.hedef, {1, 2, 3});
        EXPECT_EQ(k.uzaklik, 50.0);
    }
}

TEST(Kamera, BakisMatrisi) {
    Kamera k = Kamera::baslangic(false);
    const Matris m = k.bakis();
    ogesi(m, 0, 3, 0.0);
    ogesi(m, 1, 3, 0.0);
    // The camera looks along its own −Z, so a target 200 ahead of the eye has z = −200.
    ogesi(m, 2, 3, -200.0);
    ogesi(m, 3, 3, 1.0);
    ogesi(m, 3, 0, 0.0);
    // the target lands on the −Z axis at the distance, the eye at the origin
    const Vek3 h = k.hedef;
    for (int i = 0; i < 3; ++i) {
        double v = m[12 + i];
        for (int j = 0; j < 3; ++j) v += m[4 * j + i] * h[j];
        EXPECT_NEAR(v, i == 2 ? -200.0 : 0.0, 1e-4);
    }
    // rows are S, U and −ileri
    ogesi(m, 2, 0, -k.ileri[0]);
    ogesi(m, 1, 1, k.yukari[1]);
}

TEST(Kamera, OrtadanGecenIsin) {
    for (bool p : {false, true})
        for (double en_boy : {0.3, 1.0, 1.6, 4.0}) {
            Kamera k = Kamera::baslangic(p);
            const Isin s = k.isin(0.5, 0.5, en_boy);
            vek_esit(s.dogrultu, k.ileri);
            // An orthographic ray starts 20000 behind the eye, so geometry between that point and
            // the eye can still be hit.
            const Vek3 beklenen = p ? k.goz() : cikar(k.goz(), olcekle(k.ileri, 20000.0));
            vek_esit(s.koken, beklenen);
        }
}

TEST(Kamera, PerspektifKenarIsini) {
    Kamera k = Kamera::baslangic(true);
    const Isin s = k.isin(1.0, 0.5, 1.6);
    // atan(1.6 · tan 15°) = atan(0.428719): the field of view is vertical, and the aspect ratio
    // widens the horizontal half.
    EXPECT_NEAR(aci(s.dogrultu, k.ileri), 0.4050162052807996, 1e-12);
    EXPECT_GT(nokta(s.dogrultu, k.sag()), 0.0);  // to the right
    EXPECT_NEAR(nokta(s.dogrultu, k.ust()), 0.0, 1e-12);
    // the top edge goes up by half the field of view
    const Isin ust = k.isin(0.5, 0.0, 1.6);
    EXPECT_NEAR(aci(ust.dogrultu, k.ileri), k.gorus_acisi / 2, 1e-12);
    EXPECT_GT(nokta(ust.dogrultu, k.ust()), 0.0);
}

TEST(Kamera, OrtografikIsinKaydirilir) {
    Kamera k = Kamera::baslangic(false);
    const Isin s = k.isin(1.0, 0.0, 2.0);
    vek_esit(s.dogrultu, k.ileri);
    const double t = std::tan(k.gorus_acisi / 2);
    // Screen coordinates run from 0 to 1 with y downwards, so (1, 0) is the top right corner. Half
    // the view height is 0.267949 · 200 = 53.59, half the width twice that; the start moves by
    // both while the direction stays the same.
    const Vek3 beklenen =
        topla(cikar(k.goz(), olcekle(k.ileri, 20000.0)),
              topla(olcekle(k.sag(), 2.0 * t * 200.0), olcekle(k.ust(), t * 200.0)));
    vek_esit(s.koken, beklenen);
}

TEST(Kamera, PerspektifIzdusum) {
    Kamera k = Kamera::baslangic(true);
    const Matris m = k.izdusum(1.6f);
    // 1 / tan 15° = 3.732 scales y, and dividing it by 1.6 scales x. The depth entries come from
    // near 2 and far 20000: −20002/19998 and −80000/19998.
    ogesi(m, 0, 0, 2.332531754730548);
    ogesi(m, 1, 1, 3.7320508075688776);
    ogesi(m, 2, 2, -1.0002000200020003);
    ogesi(m, 2, 3, -4.000400040004);
    ogesi(m, 3, 2, -1.0);
    int sifir = 0;
    for (float v : m) sifir += v == 0.0f;
    EXPECT_EQ(sifir, 11);
}

TEST(Kamera, YakinDuzlemAltSiniri) {
    Kamera k = Kamera::baslangic(true);
    // The near plane is a hundredth of the distance but at least 0.001: 200 gives 2, while 0.05
    // would give 0.0005 and is raised. The quotient below cancels the far plane, leaving N alone.
    for (auto [uzaklik, yakin] : {std::pair{0.05, 0.001}, std::pair{200.0, 2.0}}) {
        k.uzaklik = uzaklik;
        const Matris m = k.izdusum(1.0f);
        const double n = m[14] / (m[10] - 1.0);  // 2FN/(N−F) ÷ ((F+N)/(N−F) − 1)
        EXPECT_NEAR(n, yakin, yakin * 1e-4) << uzaklik;
    }
}

TEST(Kamera, OrtografikIzdusum) {
    Kamera k = Kamera::baslangic(false);
    const Matris m = k.izdusum(1.6f);
    // 1 / 53.59 = 0.01866 for y, divided by 1.6 for x. Depth −5e-5 is −1/20000 and m[14] is 0, so
    // the visible range reaches 20000 both in front of and behind the eye.
    ogesi(m, 0, 0, 0.01166265877365274);
    ogesi(m, 1, 1, 0.01866025403784439);
    ogesi(m, 2, 2, -5e-5);
    ogesi(m, 3, 3, 1.0);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0.0f) << i;
}

TEST(Kamera, PikselIzi) {
    const Kamera k = Kamera::baslangic(false);
    // 2 · tan 15° / 800, the height one pixel covers at distance 1. A height of 0 counts as 1 here
    // and in the aspect ratio, which avoids a division by zero.
    EXPECT_NEAR(k.piksel_izi(800), 0.0006698729810778067, 1e-18);
    EXPECT_NEAR(k.piksel_izi(0), 0.5358983848622454, 1e-15);
    EXPECT_EQ(en_boy_orani(1280, 800), 1.6f);
    EXPECT_EQ(en_boy_orani(10, 0), 10.0f);
}

TEST(Kamera, BirimleCarpim) {
    Matris m;
    // Multiples of 0.5 are exact in float, so the products can be compared with ==; all entries
    // differ, so a swapped row and column would show.
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i * 1.5 - 7);
    EXPECT_EQ(carp(birim(), m), m);
    EXPECT_EQ(carp(m, birim()), m);
    // column j of A·B is A applied to column j of B
    Matris a{}, b{};
    a[4 * 1 + 0] = 2.0f;  // A(0,1) = 2
    a[0] = a[5] = a[10] = a[15] = 1.0f;
    b[4 * 2 + 1] = 3.0f;  // B(1,2) = 3
    const Matris c = carp(a, b);
    // The order matters: B·A would leave 0 in this place.
    EXPECT_EQ(c[4 * 2 + 0], 6.0f);  // (A·B)(0,2) = A(0,1)·B(1,2)
    EXPECT_EQ(c[4 * 2 + 1], 3.0f);
}
