// Mass properties, face planes, face and edge counts.
#include "kopru_yardim.h"

#include <TopoDS_Shape.hxx>

#include <cmath>

using namespace kopru_test;

TEST(Olcum, KutununOzellikleri) {
    Tutamak k = kutu(50, 30, 20);
    // Layout of the eleven numbers: volume, area, centre x, y, z, box minimum x, y, z, box maximum
    // x, y, z. Here the area is 2·(50·30 + 50·20 + 30·20) = 6200.
    const auto o = ozellik(k.get());
    EXPECT_NEAR(o[0], 30000, 1e-6);
    EXPECT_NEAR(o[1], 6200, 1e-6);
    EXPECT_NEAR(o[2], 25, 1e-9);
    EXPECT_NEAR(o[3], 15, 1e-9);
    EXPECT_NEAR(o[4], 10, 1e-9);
    const double alt[3] = {0, 0, 0}, ust[3] = {50, 30, 20};
    for (int i = 0; i < 3; ++i) {
        // The measured box may be larger than the body by less than 1e-3 on each side, but it must
        // not cut into it.
        EXPECT_LE(o[5 + i], alt[i]);
        EXPECT_GT(o[5 + i], alt[i] - 1e-3);
        EXPECT_GE(o[8 + i], ust[i]);
        EXPECT_LT(o[8 + i], ust[i] + 1e-3);
    }
}

TEST(Olcum, BosSekilSifirOlcer) {
    Tutamak bos = sar(TopoDS_Shape());
    double o[11];
    // Filled with 7 so that the zeros checked below must have been written by the call.
    for (double& d : o) d = 7;
    ASSERT_EQ(om_ozellik(bos.get(), o), 1) << om_son_hata();
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[1], 0);
    for (int i = 5; i < 11; ++i) EXPECT_EQ(o[i], 0) << i;
}

// The bounding box alone is the one om_ozellik gives, for a shape and for an empty one.
TEST(Olcum, SinirKutusuOzellikKutusuylaAyni) {
    // The cylinder starts at x = 1e5 and runs along +X to 1e5 + 10, so the box is compared far
    // from the origin.
    const double c[9] = {1e5, -2, 3, 0, 0, 1, 1, 0, 0};
    Tutamak s(om_silindir(c, 5, 10));
    ASSERT_NE(s, nullptr) << om_son_hata();
    Tutamak bos = sar(TopoDS_Shape());
    for (const OmSekil* sekil : {s.get(), bos.get()}) {
        double o[11], k[6];
        for (double& d : k) d = 7;
        ASSERT_EQ(om_ozellik(sekil, o), 1) << om_son_hata();
        ASSERT_EQ(om_sinir_kutusu(sekil, k), 1) << om_son_hata();
        // Exact equality is intended: both functions must give the very same doubles, not merely
        // close ones.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(k[i], o[5 + i]) << i;
    }
}

TEST(Olcum, Sayilar) {
    Tutamak k = kutu(50, 30, 20);
    EXPECT_EQ(om_yuz_sayisi(k.get()), 6);
    EXPECT_EQ(om_kenar_sayisi(k.get()), 12);
}

TEST(YuzDuzlemi, YuzNumarasiAralikDisinda) {
    Tutamak k = kutu(50, 30, 20);
    // Face numbers run from 1 to 6 here; 0 and 7 are the nearest values outside.
    for (int no : {0, 7, -1}) {
        double o[9] = {};
        om_ic::hata_koy("");
        EXPECT_EQ(om_yuz_duzlemi(k.get(), no, o), 0) << no;
        EXPECT_STREQ(om_son_hata(), "yüz numarası geçersiz") << no;
    }
}

TEST(YuzDuzlemi, SilindirYanYuzuVeKapaklari) {
    Tutamak s(om_silindir(XY.data(), 5, 10));
    ASSERT_NE(s, nullptr);
    // The faces are counted by kind, so the test does not depend on which number each one gets.
    int duzlem_olmayan = 0, ust = 0, alt = 0;
    for (int no = 1; no <= om_yuz_sayisi(s.get()); ++no) {
        double o[9] = {};
        if (om_yuz_duzlemi(s.get(), no, o) == 0) {
            EXPECT_STREQ(om_son_hata(), "seçilen yüz düzlem değil");
            ++duzlem_olmayan;
            continue;
        }
        EXPECT_NEAR(o[0], 0, 1e-9);
        EXPECT_NEAR(o[1], 0, 1e-9);
        EXPECT_NEAR(o[3], 0, 1e-12);
        EXPECT_NEAR(o[4], 0, 1e-12);
        // The sign of the normal's z tells the caps apart: the top at z = 10 points up, the bottom
        // at z = 0 points down.
        if (o[5] > 0) {
            EXPECT_NEAR(o[2], 10, 1e-9);
            EXPECT_NEAR(o[5], 1, 1e-12);
            ++ust;
        } else {
            EXPECT_NEAR(o[2], 0, 1e-9);
            EXPECT_NEAR(o[5], -1, 1e-12);
            ++alt;
        }
    }
    EXPECT_EQ(duzlem_olmayan, 1);
    EXPECT_EQ(ust, 1);
    EXPECT_EQ(alt, 1);
}

TEST(YuzDuzlemi, KutuNormalleriDisaBakar) {
    // Normal +Z and x direction +Y make the frame's y direction −X. The box therefore spans X from
    // −20 to 10, Y from 0 to 50 and Z from 0 to 20.
    const double d[9] = {10, 0, 0, 0, 0, 1, 0, 1, 0};
    Tutamak k(om_kutu(d, 50, 30, 20));
    const auto oz = ozellik(k.get());
    const double yari[3] = {15, 25, 10};  // half extents along world X, Y, Z
    for (int no = 1; no <= 6; ++no) {
        double o[9] = {};
        ASSERT_EQ(om_yuz_duzlemi(k.get(), no, o), 1) << om_son_hata();
        double uzaklik = 0, dik = 0;
        int eksen = 0;
        for (int j = 0; j < 3; ++j) {
            // Distance from the centre to the face's plane, measured along the normal. An inward
            // normal would turn the 15 of an X face into −15.
            uzaklik += (o[j] - oz[2 + j]) * o[3 + j];
            dik += o[3 + j] * o[6 + j];
            // The normals lie along world axes, so exactly one component has size 1 and picks the
            // half extent to compare with.
            if (std::abs(o[3 + j]) > 0.5) eksen = j;
        }
        // Away from the centre, and the origin lies on the face's plane.
        EXPECT_NEAR(uzaklik, yari[eksen], 1e-9) << "yüz " << no;
        EXPECT_NEAR(dik, 0, 1e-12) << "yüz " << no;
    }
}
