// Accuracy of the solve at curved boundaries, through the whole chain from the body as the
// solve thread runs it (`cae_cozum::cozumle`: volume mesh, face matching, quadratic
// conversion, curving onto the CAD faces), then the static solution of the mesh it hands on.
//
//   Thick cylinder (Lamé): a = 50, b = 100, 20 long, a quarter; 100 MPa in the bore; sliding
//   supports on x = 0, y = 0, z = 0; steel. Closed form: σθ(a) = 166.667 MPa,
//   u_r(a) = 0.046825 mm, u_r(b) = 0.031746 mm.
//   Elliptic membrane (the classic plane-stress benchmark): 50 mm (half of the plate), −10 MPa
//   on the outer ellipse; σyy at D (2000, 0) against the plane reference 92.7 MPa.
#include "egri_yardim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "cozum.h"
#include "gecici_klasor.h"

namespace {

using tanim::AnalizTuru;
using tanim::Kosul;

tanim::Analiz celik(std::vector<Kosul> kosullar) {
    tanim::Analiz a = tanim::Analiz::yeni(1, AnalizTuru::statik, 1);
    a.malzeme.e = 210000;
    a.malzeme.nu = 0.3;
    a.kosullar = std::move(kosullar);
    return a;
}

// The static solution of the analysis on the mesh.
cozum::StatikCozum statik(const tanim::Analiz& a, const HacimAgi& ag) {
    const std::atomic<bool> iptal{false};
    const cozum::Ilerleme il{{}, iptal};
    auto y = cozum::yapisal_kur(a, ag, ag.komsuluk(), il);
    EXPECT_TRUE(y) << (y ? "" : y.hata());
    auto s = cozum::statik_coz(a, ag, *y, il);
    EXPECT_TRUE(s) << (s ? "" : s.hata());
    return std::move(*s);
}

// ---------------------------------------------------------------- thick cylinder

constexpr double kA = 50, kB = 100, kL = 20, kP = 100, kE = 210000, kNu = 0.3;

// Plane stress (the ends are free): u_r = ((1 − ν) A r + (1 + ν) B / r) / E.
double lame_ur(double r) {
    const double A = kP * kA * kA / (kB * kB - kA * kA),
                 B = kP * kA * kA * kB * kB / (kB * kB - kA * kA);
    return ((1 - kNu) * A * r + (1 + kNu) * B / r) / kE;
}
constexpr double kCevre = kP * (kA * kA + kB * kB) / (kB * kB - kA * kA);  // σθ(a)

struct LameOlcumu {
    double en_kucuk = 1e9, en_buyuk = -1e9, ortalama = 0;  // hoop errors at bore nodes
    double ur_a = 0, ur_b = 0;          // errors of the mean u_r over the bore and outside nodes
    double ur_a_uc = 0, ur_b_uc = 0;    // largest |u_r| errors at single nodes
    std::size_t kose = 0, yuzeydeki_kose = 0;              // bore corners, those exactly on r = a
    double hacim = 0;
    egri_ag::Ozet ozet;
    std::vector<double> u;  // displacements, for repeat runs
};

LameOlcumu lame(double h) {
    LameOlcumu o;
    const occ::Sekil g = egri_yardim::ceyrek_halka(kA, kB, kL);
    const std::uint32_t delik = egri_yardim::silindir_yuzu(g, kA),
                        dis = egri_yardim::silindir_yuzu(g, kB);
    const auto a =
        celik({Kosul::Kayar{{egri_yardim::duzlem_yuzu(g, 0, 0)}},
               Kosul::Kayar{{egri_yardim::duzlem_yuzu(g, 1, 0)}},
               Kosul::Kayar{{egri_yardim::duzlem_yuzu(g, 2, 0)}}, Kosul::Basinc{{delik}, kP}});
    auto m = egri_yardim::egri_ag_kur(g, h);
    EXPECT_TRUE(m) << (m ? "" : m.hata());
    if (!m) return o;
    const HacimAgi& ag = m->ag;
    o.ozet = m->ozet;
    const cozum::StatikCozum s = statik(a, ag);

    std::size_t n = 0;
    for (std::uint32_t d : cozum::yuz_dugumleri(ag, {delik})) {
        const auto& p = ag.dugumler[d];
        const double r = std::hypot(p[0], p[1]), tx = -p[1] / r, ty = p[0] / r;
        const auto& g6 = s.gerilme[d];
        const double hata = (tx * tx * g6[0] + ty * ty * g6[1] + 2 * tx * ty * g6[3]) / kCevre - 1;
        o.en_kucuk = std::min(o.en_kucuk, hata);
        o.en_buyuk = std::max(o.en_buyuk, hata);
        o.ortalama += hata;
        ++n;
        const double ur = (s.yer_degistirme[3 * d] * p[0] + s.yer_degistirme[3 * d + 1] * p[1]) / r;
        o.ur_a += ur;
        o.ur_a_uc = std::max(o.ur_a_uc, std::fabs(ur / lame_ur(kA) - 1));
    }
    o.ortalama /= double(n);
    o.ur_a = o.ur_a / double(n) / lame_ur(kA) - 1;
    std::size_t nb = 0;
    for (std::uint32_t d : cozum::yuz_dugumleri(ag, {dis})) {
        const auto& p = ag.dugumler[d];
        const double r = std::hypot(p[0], p[1]);
        const double ur = (s.yer_degistirme[3 * d] * p[0] + s.yer_degistirme[3 * d + 1] * p[1]) / r;
        o.ur_b += ur;
        o.ur_b_uc = std::max(o.ur_b_uc, std::fabs(ur / lame_ur(kB) - 1));
        ++nb;
    }
    o.ur_b = o.ur_b / double(nb) / lame_ur(kB) - 1;
    std::vector<bool> kose(ag.dugumler.size(), false);
    for (std::size_t i = 0; i < ag.sinir_ucgenleri.size(); ++i)
        if (ag.ucgen_yuzleri[i] == delik)
            for (int k = 0; k < 3; ++k) kose[ag.sinir_ucgenleri[i][k]] = true;
    for (std::size_t d = 0; d < kose.size(); ++d) {
        if (!kose[d]) continue;
        ++o.kose;
        o.yuzeydeki_kose +=
            std::fabs(std::hypot(ag.dugumler[d][0], ag.dugumler[d][1]) - kA) <= 1e-9;
    }
    for (const auto& e : ag.elemanlar) o.hacim += eleman::hacim(cozum::eleman_geo(ag.dugumler, e));
    o.u = s.yer_degistirme;
    return o;
}

struct LameSatiri {
    const char* ad;
    double h;
    double alt, ust;  // bounds of the hoop error at the bore nodes
};

class LameDogrulugu : public testing::TestWithParam<LameSatiri> {};

TEST_P(LameDogrulugu, DelikDugumlerindeCevreGerilmesiVeYerDegistirme) {
    const LameSatiri& satir = GetParam();
    const LameOlcumu o = lame(satir.h);
    std::printf(
        "Lamé h = %g: hoop %+.3f … %+.3f %%, mean %+.3f %%; mean u_r(a) %+.4f %%, u_r(b) %+.4f %% "
        "(single nodes up to %.3f %%, %.3f %%); "
        "bore corners %zu, on r = a %zu; volume %.3f; straightened %zu; smallest det J ratio %.3f; "
        "largest mid-node move %.3f of its edge\n",
        satir.h, 100 * o.en_kucuk, 100 * o.en_buyuk, 100 * o.ortalama, 100 * o.ur_a, 100 * o.ur_b,
        100 * o.ur_a_uc, 100 * o.ur_b_uc, o.kose, o.yuzeydeki_kose, o.hacim, o.ozet.duzlestirilen,
        o.ozet.en_kucuk_oran, o.ozet.en_buyuk_orta_tasima);
    EXPECT_GE(o.en_kucuk, satir.alt);
    EXPECT_LE(o.en_buyuk, satir.ust);
    EXPECT_LT(std::fabs(o.ortalama), 0.005);
    EXPECT_LT(std::fabs(o.ur_a), 0.0005);
    EXPECT_LT(std::fabs(o.ur_b), 0.0005);
    EXPECT_GT(o.kose, 0u);
    EXPECT_EQ(o.yuzeydeki_kose, o.kose);
    const double tam = std::numbers::pi / 4 * (kB * kB - kA * kA) * kL;
    EXPECT_NEAR(o.hacim, tam, 1e-5 * tam);
    EXPECT_EQ(o.ozet.duzlestirilen, 0u);
    EXPECT_GT(o.ozet.en_kucuk_oran, 0.5);
}

INSTANTIATE_TEST_SUITE_P(, LameDogrulugu,
                         testing::Values(LameSatiri{"h10", 10, -0.022, 0.016},
                                         LameSatiri{"h5", 5, -0.01, 0.01},
                                         LameSatiri{"h2_5", 2.5, -0.005, 0.005}),
                         [](const testing::TestParamInfo<LameSatiri>& i) {
                             return std::string(i.param.ad);
                         });

TEST(EgriDogruluk, AyniGovdeVeAyarlarAyniBitleriVerir) {
    const LameOlcumu a = lame(10), b = lame(10);
    ASSERT_EQ(a.u.size(), b.u.size());
    ASSERT_FALSE(a.u.empty());
    EXPECT_EQ(std::memcmp(a.u.data(), b.u.data(), a.u.size() * sizeof(double)), 0);
}

// ---------------------------------------------------------------- elliptic membrane

struct Le1Olcumu {
    double ortalama = 0, en_kucuk = 1e9, en_buyuk = -1e9;
    std::size_t dugum = 0;
};

TEST(EgriDogruluk, EliptikZarDNoktasindaTekduzeYakinsar) {
    // The part comes from a STEP file, as a user's would.
    const test_ortak::GeciciKlasor klasor;
    const std::string yol = (klasor / "eliptik_zar.step").string();
    {
        const occ::Sekil zar = egri_yardim::eliptik_zar(50);
        ASSERT_EQ(om_step_yaz(zar.tutamak(), yol.c_str()), 1) << om_son_hata();
    }
    const occ::Sekil g = egri_yardim::al(om_step_oku(yol.c_str()));
    ASSERT_EQ(om_yuz_sayisi(g.tutamak()), 6);
    const auto a = celik({Kosul::Kayar{{egri_yardim::duzlem_yuzu(g, 0, 0)}},
                          Kosul::Kayar{{egri_yardim::duzlem_yuzu(g, 1, 0)}},
                          Kosul::Kayar{{egri_yardim::duzlem_yuzu(g, 2, 0)}},
                          Kosul::Basinc{{egri_yardim::en_distaki_egri_yuz(g)}, -10}});
    std::vector<Le1Olcumu> olcumler;
    for (const double h : {250.0, 125.0, 62.5, 31.25}) {
        auto m = egri_yardim::egri_ag_kur(g, h);
        ASSERT_TRUE(m) << m.hata();
        const HacimAgi& ag = m->ag;
        const cozum::StatikCozum s = statik(a, ag);
        Le1Olcumu o;
        for (std::size_t d = 0; d < ag.dugumler.size(); ++d) {
            const auto& p = ag.dugumler[d];
            if (std::fabs(p[0] - 2000) > 1e-6 || std::fabs(p[1]) > 1e-6) continue;
            const double syy = s.gerilme[d][1];
            o.ortalama += syy;
            o.en_kucuk = std::min(o.en_kucuk, syy);
            o.en_buyuk = std::max(o.en_buyuk, syy);
            ++o.dugum;
        }
        ASSERT_GT(o.dugum, 1u) << h;
        o.ortalama /= double(o.dugum);
        std::printf(
            "LE1 h = %g: σyy(D) %.2f MPa (%+.2f %%), %.2f … %.2f over %zu nodes; straightened %zu; "
            "smallest det J ratio %.3f\n",
            h, o.ortalama, 100 * (o.ortalama / 92.7 - 1), o.en_kucuk, o.en_buyuk, o.dugum,
            m->ozet.duzlestirilen, m->ozet.en_kucuk_oran);
        EXPECT_EQ(m->ozet.duzlestirilen, 0u) << h;
        olcumler.push_back(o);
    }
    // Rising with every refinement, and at the finest within 1 % of the reference with a spread
    // of at most 0.6 MPa through the thickness.
    for (std::size_t i = 1; i < olcumler.size(); ++i)
        EXPECT_GT(olcumler[i].ortalama, olcumler[i - 1].ortalama) << i;
    const Le1Olcumu& son = olcumler.back();
    EXPECT_NEAR(son.ortalama, 92.7, 0.927);
    EXPECT_LE(son.en_buyuk - son.en_kucuk, 0.6);
}

}  // namespace
