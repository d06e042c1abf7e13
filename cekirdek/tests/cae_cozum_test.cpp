// The solve body: the mesher's request from the measured body, the two stages it reports
// itself, its refusals, and a driver that throws or finds the cancel flag set. Real kernel,
// mesher and driver; test drivers only where the driver's behaviour is the point.
#include "cae_cozum.h"
#include "cae_oturum.h"
#include "om.h"
#include "oturum_yardim.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace oturum_yardim;
using tanim::AnalizTuru;
using tanim::Kosul;

constexpr double kSonsuz = std::numeric_limits<double>::infinity();

// The measured values of a body whose box runs from the origin to (x, y, z).
std::array<double, 11> kutu_olcusu(double x, double y, double z) {
    return {x * y * z, 0, x / 2, y / 2, z / 2, 0, 0, 0, x, y, z};
}

TEST(CaeAgGirdisi, BoyutInceliVeSapma) {
    struct Durum {
        double boyut;
        std::uint8_t incelik;
        double h, ince, sapma;
    };
    const double oto = std::sqrt(15200.0) / 20;  // 100 × 60 × 40: 6.16441…
    const Durum durumlar[] = {
        {0, 3, oto, 0.5, 0.02 * oto},
        {-3, 3, oto, 0.5, 0.02 * oto},
        {NaN, 3, oto, 0.5, 0.02 * oto},
        {2, 0, 2, 0.0, 0.04},
        {2, 1, 2, 0.0, 0.04},
        {2, 2, 2, 0.25, 0.04},
        {2, 4, 2, 0.75, 0.04},
        {2, 5, 2, 1.0, 0.04},
        {2, 9, 2, 1.0, 0.04},
        {2, 255, 2, 1.0, 0.04},
        {0.001, 3, 0.001, 0.5, 0.0001},  // the deflection's floor
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(fmt::format("boyut {} incelik {}", d.boyut, d.incelik));
        const auto istek = cae_cozum::ag_girdisi(kutu_olcusu(100, 60, 40), {d.boyut, d.incelik});
        ASSERT_TRUE(istek) << istek.hata();
        EXPECT_NEAR(istek->h, d.h, 1e-5 * d.h);
        EXPECT_EQ(istek->incelik, d.ince);
        EXPECT_NEAR(istek->sapma, d.sapma, 1e-12);
    }
    EXPECT_NEAR(cae_cozum::ag_girdisi(kutu_olcusu(100, 60, 40), {})->h, 6.16441, 1e-5 * 6.16441);
    EXPECT_NEAR(cae_cozum::ag_girdisi(kutu_olcusu(100, 60, 40), {})->sapma, 0.123288, 1e-6);
}

TEST(CaeAgGirdisi, SifirVeSonsuzBoyReddedilir) {
    const std::pair<std::array<double, 11>, double> durumlar[] = {
        {kutu_olcusu(0, 0, 0), 0},        // an empty box, automatic size
        {kutu_olcusu(100, 60, 40), kSonsuz},
        {kutu_olcusu(0, 0, 0), -kSonsuz},
        {{0, 0, 0, 0, 0, 0, 0, 0, kSonsuz, 0, 0}, 0},  // an infinite box
    };
    for (const auto& [olcu, boyut] : durumlar) {
        const auto istek = cae_cozum::ag_girdisi(olcu, {boyut, 3});
        ASSERT_FALSE(istek) << boyut;
        EXPECT_EQ(istek.hata(), "Eleman boyu sıfırdan büyük olmalı");
    }
}

// ---------------------------------------------------------------- the size estimate

// Meshes made by this mesher (body, volume mm³, area mm², h, fineness level, nodes of the
// quadratic mesh): the constants of `ag_tahmini` are fitted to them. Levels 0 and 1 mesh alike.
struct OlculenAg {
    const char* govde;
    double hacim, alan, h;
    std::uint8_t duzey;
    int dugum;
};
constexpr OlculenAg kOlculenAglar[] = {
        {"kiriş 100×10×10", 10000, 4200, 5, 1, 957},
        {"kiriş 100×10×10", 10000, 4200, 5, 2, 957},
        {"kiriş 100×10×10", 10000, 4200, 5, 3, 957},
        {"kiriş 100×10×10", 10000, 4200, 5, 4, 957},
        {"kiriş 100×10×10", 10000, 4200, 5, 5, 957},
        {"kiriş 100×10×10", 10000, 4200, 2.5, 1, 5440},
        {"kiriş 100×10×10", 10000, 4200, 2.5, 2, 5440},
        {"kiriş 100×10×10", 10000, 4200, 2.5, 3, 5440},
        {"kiriş 100×10×10", 10000, 4200, 2.5, 4, 5440},
        {"kiriş 100×10×10", 10000, 4200, 2.5, 5, 5440},
        {"kiriş 100×10×10", 10000, 4200, 1.5, 1, 26595},
        {"kiriş 100×10×10", 10000, 4200, 1.5, 2, 26595},
        {"kiriş 100×10×10", 10000, 4200, 1.5, 3, 26595},
        {"kiriş 100×10×10", 10000, 4200, 1.5, 4, 26595},
        {"kiriş 100×10×10", 10000, 4200, 1.5, 5, 26595},
        {"kutu 100×40×23", 92000, 14440, 10, 1, 945},
        {"kutu 100×40×23", 92000, 14440, 10, 2, 945},
        {"kutu 100×40×23", 92000, 14440, 10, 3, 945},
        {"kutu 100×40×23", 92000, 14440, 10, 4, 945},
        {"kutu 100×40×23", 92000, 14440, 10, 5, 945},
        {"kutu 100×40×23", 92000, 14440, 5, 1, 6610},
        {"kutu 100×40×23", 92000, 14440, 5, 2, 6610},
        {"kutu 100×40×23", 92000, 14440, 5, 3, 6610},
        {"kutu 100×40×23", 92000, 14440, 5, 4, 6610},
        {"kutu 100×40×23", 92000, 14440, 5, 5, 6610},
        {"kutu 100×40×23", 92000, 14440, 3, 1, 25791},
        {"kutu 100×40×23", 92000, 14440, 3, 2, 25791},
        {"kutu 100×40×23", 92000, 14440, 3, 3, 25791},
        {"kutu 100×40×23", 92000, 14440, 3, 4, 25791},
        {"kutu 100×40×23", 92000, 14440, 3, 5, 25791},
        {"silindir r10 h50", 15708, 3769.91, 5, 1, 1305},
        {"silindir r10 h50", 15708, 3769.91, 5, 2, 1305},
        {"silindir r10 h50", 15708, 3769.91, 5, 3, 1264},
        {"silindir r10 h50", 15708, 3769.91, 5, 4, 1855},
        {"silindir r10 h50", 15708, 3769.91, 5, 5, 2961},
        {"silindir r10 h50", 15708, 3769.91, 2.5, 1, 6496},
        {"silindir r10 h50", 15708, 3769.91, 2.5, 2, 6496},
        {"silindir r10 h50", 15708, 3769.91, 2.5, 3, 6496},
        {"silindir r10 h50", 15708, 3769.91, 2.5, 4, 6496},
        {"silindir r10 h50", 15708, 3769.91, 2.5, 5, 7172},
        {"silindir r10 h50", 15708, 3769.91, 1.5, 1, 32288},
        {"silindir r10 h50", 15708, 3769.91, 1.5, 2, 32288},
        {"silindir r10 h50", 15708, 3769.91, 1.5, 3, 32288},
        {"silindir r10 h50", 15708, 3769.91, 1.5, 4, 32288},
        {"silindir r10 h50", 15708, 3769.91, 1.5, 5, 32288},
        {"radyüslü blok", 209836, 25881.2, 5, 1, 26379},
        {"radyüslü blok", 209836, 25881.2, 3.5, 1, 47183},
        {"radyüslü blok", 209836, 25881.2, 3.5, 2, 50470},
        {"radyüslü blok", 209836, 25881.2, 3.5, 3, 57179},
        {"radyüslü blok", 209836, 25881.2, 3.5, 4, 69293},
        {"küre r20", 33510.3, 5026.55, 8, 1, 410},
        {"küre r20", 33510.3, 5026.55, 8, 2, 410},
        {"küre r20", 33510.3, 5026.55, 8, 3, 410},
        {"küre r20", 33510.3, 5026.55, 8, 4, 625},
        {"küre r20", 33510.3, 5026.55, 4, 1, 2738},
        {"küre r20", 33510.3, 5026.55, 4, 2, 2738},
        {"küre r20", 33510.3, 5026.55, 4, 3, 2738},
        {"küre r20", 33510.3, 5026.55, 4, 4, 2738},
        {"küre r20", 33510.3, 5026.55, 2.5, 1, 11755},
        {"küre r20", 33510.3, 5026.55, 2.5, 2, 11755},
        {"küre r20", 33510.3, 5026.55, 2.5, 3, 11755},
        {"küre r20", 33510.3, 5026.55, 2.5, 4, 11755},
        {"küre r20", 33510.3, 5026.55, 2.5, 5, 11755},
        {"levha 100×100×3", 30000, 21200, 10, 1, 1551},
        {"levha 100×100×3", 30000, 21200, 10, 2, 1551},
        {"levha 100×100×3", 30000, 21200, 10, 3, 1551},
        {"levha 100×100×3", 30000, 21200, 10, 4, 1551},
        {"levha 100×100×3", 30000, 21200, 10, 5, 1551},
        {"levha 100×100×3", 30000, 21200, 5, 1, 5460},
        {"levha 100×100×3", 30000, 21200, 5, 2, 5460},
        {"levha 100×100×3", 30000, 21200, 5, 3, 5460},
        {"levha 100×100×3", 30000, 21200, 5, 4, 5460},
        {"levha 100×100×3", 30000, 21200, 5, 5, 5460},
        {"levha 100×100×3", 30000, 21200, 2.5, 1, 21674},
        {"levha 100×100×3", 30000, 21200, 2.5, 2, 21674},
        {"levha 100×100×3", 30000, 21200, 2.5, 3, 21674},
        {"levha 100×100×3", 30000, 21200, 2.5, 4, 21674},
        {"levha 100×100×3", 30000, 21200, 2.5, 5, 21674},
        {"köşebent", 75989.4, 19500.5, 10, 1, 1470},
        {"köşebent", 75989.4, 19500.5, 10, 2, 1517},
        {"köşebent", 75989.4, 19500.5, 10, 3, 1669},
        {"köşebent", 75989.4, 19500.5, 10, 4, 2437},
        {"köşebent", 75989.4, 19500.5, 5, 1, 5175},
        {"köşebent", 75989.4, 19500.5, 5, 2, 5175},
        {"köşebent", 75989.4, 19500.5, 5, 3, 5311},
        {"köşebent", 75989.4, 19500.5, 5, 4, 5960},
        {"köşebent", 75989.4, 19500.5, 5, 5, 8191},
        {"köşebent", 75989.4, 19500.5, 3, 1, 24635},
        {"köşebent", 75989.4, 19500.5, 3, 2, 24635},
        {"köşebent", 75989.4, 19500.5, 3, 3, 24635},
        {"köşebent", 75989.4, 19500.5, 3, 4, 24330},
        {"köşebent", 75989.4, 19500.5, 3, 5, 26930},
        {"simit R30 r8", 37899.3, 9474.82, 8, 1, 1856},
        {"simit R30 r8", 37899.3, 9474.82, 4, 1, 4190},
        {"simit R30 r8", 37899.3, 9474.82, 4, 2, 4190},
        {"simit R30 r8", 37899.3, 9474.82, 4, 3, 4133},
        {"simit R30 r8", 37899.3, 9474.82, 4, 4, 9014},
        {"simit R30 r8", 37899.3, 9474.82, 2.5, 1, 14669},
        {"simit R30 r8", 37899.3, 9474.82, 2.5, 2, 14669},
        {"simit R30 r8", 37899.3, 9474.82, 2.5, 3, 14669},
        {"simit R30 r8", 37899.3, 9474.82, 2.5, 4, 14669},
        {"simit R30 r8", 37899.3, 9474.82, 2.5, 5, 30429},
        {"kiriş 100×10×10", 10000, 4200, 0.8, 3, 141137},
        {"kutu 100×40×23", 92000, 14440, 1.5, 3, 212919},
        {"silindir r10 h50", 15708, 3769.91, 0.7, 3, 260034},
};
// Left out of the fit: sizes far above the radius of a fillet or of a torus's tube, where the
// mesher refines the curved faces and makes 2 to 30 times the estimate (small meshes, all of
// them), and the fine levels on a sphere (mesh, volume, area, h, level, nodes):
    //   radyüslü blok, 209836, 25881.2, 10, 1, 23835
    //   radyüslü blok, 209836, 25881.2, 10, 2, 28908
    //   radyüslü blok, 209836, 25881.2, 10, 3, 34080
    //   radyüslü blok, 209836, 25881.2, 10, 4, 47362
    //   radyüslü blok, 209836, 25881.2, 10, 5, 90465
    //   radyüslü blok, 209836, 25881.2, 5, 2, 30617
    //   radyüslü blok, 209836, 25881.2, 5, 3, 36059
    //   radyüslü blok, 209836, 25881.2, 5, 4, 49240
    //   radyüslü blok, 209836, 25881.2, 5, 5, 91931
    //   radyüslü blok, 209836, 25881.2, 3.5, 5, 111865
    //   küre r20, 33510.3, 5026.55, 8, 5, 2022
    //   küre r20, 33510.3, 5026.55, 4, 5, 2742
    //   köşebent, 75989.4, 19500.5, 10, 5, 4533
    //   simit R30 r8, 37899.3, 9474.82, 8, 2, 2884
    //   simit R30 r8, 37899.3, 9474.82, 8, 3, 3858
    //   simit R30 r8, 37899.3, 9474.82, 8, 4, 8488
    //   simit R30 r8, 37899.3, 9474.82, 8, 5, 25450
    //   simit R30 r8, 37899.3, 9474.82, 4, 5, 28385

TEST(CaeAgTahmini, OlculenAglarlaUyumlu) {
    double log_toplam[6] = {}, sayi[6] = {};
    for (const OlculenAg& o : kOlculenAglar) {
        SCOPED_TRACE(fmt::format("{} h {} düzey {}", o.govde, o.h, o.duzey));
        const auto t = cae_cozum::ag_tahmini(o.hacim, o.alan, o.h, o.duzey, AnalizTuru::statik);
        const double oran = o.dugum / t.dugum;
        EXPECT_GE(oran, 0.5);
        EXPECT_LE(oran, 2.0);
        log_toplam[o.duzey] += std::log(oran);
        sayi[o.duzey] += 1;
    }
    // each level's constant sits in the middle of its meshes
    for (int duzey = 1; duzey <= 5; ++duzey) {
        ASSERT_GT(sayi[duzey], 10) << duzey;
        const double ortalama = std::exp(log_toplam[duzey] / sayi[duzey]);
        EXPECT_GT(ortalama, 0.8) << duzey;
        EXPECT_LT(ortalama, 1.25) << duzey;
    }
}

TEST(CaeAgTahmini, DuzeyTurVeBoyutEtkisi) {
    using cae_cozum::ag_tahmini;
    const auto t = ag_tahmini(10000, 4200, 1, 3, AnalizTuru::statik);
    EXPECT_NEAR(t.tet, 4.6 * 10000 + 1.2 * 4200, 1e-6);
    EXPECT_NEAR(t.dugum, 1.45 * t.tet + 2 * 4200, 1e-6);
    // the calibration point: 16,000 nodes at the base level take 0.485 GiB, and the count grows
    // as the 1.55th power of the nodes
    const double gib = 1024.0 * 1024.0 * 1024.0;
    const auto dugumlu = [](double dugum, std::uint8_t duzey, AnalizTuru tur) {
        // a volume only, so that the base level's nodes are 1.45 · 4.4 per mm³ at h = 1
        return cae_cozum::ag_tahmini(dugum / (1.45 * 4.4), 0, 1, duzey, tur).bellek;
    };
    EXPECT_NEAR(dugumlu(16000, 0, AnalizTuru::statik) / gib, 0.485, 1e-9);
    EXPECT_NEAR(dugumlu(160000, 0, AnalizTuru::statik) / gib, 0.485 * std::pow(10, 1.55), 1e-9);
    // the finer levels count more nodes but hardly more memory: fine meshes keep the base mesh
    EXPECT_NEAR(dugumlu(16000, 5, AnalizTuru::statik) / gib, 0.485 * 1.03, 1e-9);
    EXPECT_EQ(dugumlu(16000, 9, AnalizTuru::statik), dugumlu(16000, 5, AnalizTuru::statik));
    EXPECT_EQ(dugumlu(16000, 2, AnalizTuru::statik), dugumlu(16000, 0, AnalizTuru::statik));
    // modal and buckling a little more, thermal (one unknown a node) far less
    EXPECT_NEAR(ag_tahmini(10000, 4200, 1, 3, AnalizTuru::modal).bellek, 1.03 * t.bellek, 1);
    EXPECT_NEAR(ag_tahmini(10000, 4200, 1, 3, AnalizTuru::burkulma).bellek, 1.03 * t.bellek, 1);
    EXPECT_NEAR(ag_tahmini(10000, 4200, 1, 3, AnalizTuru::isil).bellek, 0.085 * t.bellek, 1);
    // halving h: about 8 times the tetrahedra; finer levels more; levels above 5 as 5
    EXPECT_GT(ag_tahmini(10000, 4200, 0.5, 3, AnalizTuru::statik).tet, 7 * t.tet);
    EXPECT_EQ(ag_tahmini(1, 1, 1, 0, AnalizTuru::statik).tet,
              ag_tahmini(1, 1, 1, 2, AnalizTuru::statik).tet);
    EXPECT_LT(ag_tahmini(1, 1, 1, 3, AnalizTuru::statik).tet,
              ag_tahmini(1, 1, 1, 4, AnalizTuru::statik).tet);
    EXPECT_EQ(ag_tahmini(1, 1, 1, 9, AnalizTuru::statik).tet,
              ag_tahmini(1, 1, 1, 5, AnalizTuru::statik).tet);
    // no size, no estimate
    for (const double h : {0.0, -1.0, NaN, kSonsuz})
        EXPECT_EQ(ag_tahmini(1000, 600, h, 3, AnalizTuru::statik).dugum, 0) << h;
}

// What the solver counted after its symbolic analysis (factor, matrix and work space, GiB) on
// meshes of the 100 × 40 × 23 box: h, fineness level, nodes of the quadratic mesh, the static
// count (buckling factors the same matrix), the modal count (with the blocks of 6 modes) and the
// thermal count. The box meshes alike at every level (the rows at several levels show it), so
// each row stands for all six. Counted by `ag_bellek_olcumu` (cekirdek/bench/ag_bellek) on a
// machine of 23.5 GiB. The thermal-only rows have no structural count (kYok); at h = 1.4 the
// structural factor is beyond the solver's 32-bit count (kSigmaz: refused whatever the memory).
// The mesh jumps from 76,700 to 147,000 nodes between h = 1.79 and 1.789, and the counts of the
// plateau below scatter around half of that machine's memory.
struct OlculenSayim {
    double h;
    std::uint8_t duzey;
    int dugum;
    double statik, modal, isil;
};
constexpr double kYok = -1, kSigmaz = kSonsuz;
constexpr OlculenSayim kOlculenSayimlar[] = {
        {5, 3, 6610, 0.084, 0.096, 0.010},
        {3, 3, 25791, 0.603, 0.650, 0.070},
        {2.5, 1, 40217, 1.439, 1.513, 0.165},
        {2.5, 5, 40217, 1.439, 1.513, 0.165},
        {2.2, 1, 52983, 1.900, 1.997, 0.218},
        {2, 1, 68487, 3.024, 3.150, 0.345},
        {2, 5, 68487, 3.024, 3.150, 0.345},
        {1.9, 1, 73982, 2.912, 3.049, 0.333},
        {1.9, 5, 73982, 2.912, 3.049, 0.333},
        {1.8, 1, 76088, 3.291, 3.431, 0.375},
        {1.8, 5, 76088, 3.291, 3.431, 0.375},
        {1.79, 1, 76701, 3.344, 3.486, 0.381},
        {1.789, 0, 147028, 9.750, 10.024, 1.102},
        {1.788, 0, 146118, 10.469, 10.740, 1.182},
        {1.787, 0, 147731, 9.667, 9.941, 1.093},
        {1.786, 0, 146007, 9.721, 9.992, 1.099},
        {1.785, 0, 150291, 10.657, 10.937, 1.161},
        {1.784, 0, 147508, 10.067, 10.342, 1.138},
        {1.782, 0, 148996, 10.141, 10.418, 1.146},
        {1.78, 1, 148035, 10.536, 10.811, 1.190},
        {1.78, 3, 148035, 10.536, 10.811, 1.190},
        {1.78, 4, 148035, 10.536, 10.811, 1.190},
        {1.777, 0, 148558, 9.861, 10.137, 1.115},
        {1.775, 0, 152119, 11.450, 11.733, 1.292},
        {1.772, 0, 151898, 11.112, 11.395, 1.254},
        {1.77, 5, 151458, 10.501, 10.783, 1.186},
        {1.769, 0, 152734, 10.222, 10.506, 1.135},
        {1.767, 0, 152933, 10.942, 11.226, 1.235},
        {1.765, 0, 154792, 10.836, 11.124, 1.224},
        {1.763, 0, 155819, 10.045, 10.335, 1.162},
        {1.761, 0, 155165, 10.642, 10.930, 1.202},
        {1.76, 1, 154281, 10.097, 10.384, 1.142},
        {1.76, 5, 154281, 10.097, 10.384, 1.142},
        {1.755, 0, 154295, 11.954, 12.241, 1.238},
        {1.752, 0, 155631, 11.209, 11.499, 1.295},
        {1.75, 1, 154033, 10.719, 11.006, 1.211},
        {1.75, 5, 154033, 10.719, 11.006, 1.211},
        {1.748, 0, 155653, 10.605, 10.895, 1.198},
        {1.745, 4, 155862, 11.719, 12.009, 1.255},
        {1.74, 4, 155418, 10.570, 10.860, 1.205},
        {1.73, 3, 151106, 9.851, 10.132, 1.114},
        {1.725, 0, 150824, 10.629, 10.909, 1.200},
        {1.72, 0, 151775, 10.835, 11.117, 1.223},
        {1.71, 0, 154702, 10.699, 10.986, 1.209},
        {1.705, 0, 155310, 10.394, 10.683, 1.175},
        {1.7, 1, 155443, 11.105, 11.394, 1.254},
        {1.7, 5, 155443, 11.105, 11.394, 1.254},
        {1.69, 1, 157930, 10.644, 10.937, 1.245},
        {1.68, 1, 162663, 11.192, 11.494, 1.265},
        {1.67, 1, 162673, 11.936, 12.238, 1.405},
        {1.67, 2, 162673, 11.936, 12.238, 1.405},
        {1.67, 3, 162673, 11.936, 12.238, 1.405},
        {1.67, 4, 162673, 11.936, 12.238, 1.405},
        {1.66, 1, 160851, 10.547, 10.846, 1.193},
        {1.65, 1, 163933, 12.758, 13.063, 1.439},
        {1.62, 1, 171632, 12.512, 12.831, 1.412},
        {1.6, 1, 165868, 11.657, 11.965, 1.317},
        {1.6, 5, 165868, 11.657, 11.965, 1.317},
        {1.58, 1, 166130, 11.293, 11.601, 1.276},
        {1.55, 1, 173235, 12.852, 13.173, 1.394},
        {1.55, 5, 173235, 12.852, 13.173, 1.394},
        {1.52, 1, 211855, 16.777, 17.172, 1.892},
        {1.5, 1, 212919, 16.578, 16.974, 1.870},
        {1.4, 1, 320879, kSigmaz, kSigmaz, 3.638},
        {1.2, 1, 335210, kYok, kYok, 4.023},
        {1.1, 1, 388774, kYok, kYok, 5.130},
        {1.05, 1, 484296, kYok, kYok, 7.434},
        {1.03, 0, 495577, kYok, kYok, 8.282},
        {1.022, 0, 497115, kYok, kYok, 7.797},
        {1.015, 0, 507468, kYok, kYok, 7.549},
        {1, 1, 505758, kYok, kYok, 8.056},
        {0.95, 1, 518856, kYok, kYok, 8.173},
        {0.9, 1, 539188, kYok, kYok, 8.787},
};

// The two checks agree on the box on the machine the table was counted on: a size the estimate
// accepts needs no more than half of the memory by the solver's own count, at every level and
// kind, and a size that needs less than a quarter is accepted. Close to each boundary at least
// three accepted sizes need more than a quarter, so the boundary is where the counts are.
TEST(CaeAgTahmini, OlculenSayimlarlaSinirlarTutarli) {
    constexpr double kGib = 1024.0 * 1024.0 * 1024.0;
    constexpr double kMakine = 6170174.0 * 4096.0;  // 23.5 GiB
    const AnalizTuru turler[] = {AnalizTuru::statik, AnalizTuru::burkulma, AnalizTuru::modal,
                                 AnalizTuru::isil};
    for (std::uint8_t duzey = 0; duzey <= 5; ++duzey)
        for (const AnalizTuru tur : turler) {
            int sinira_yakin = 0;
            for (const OlculenSayim& o : kOlculenSayimlar) {
                const double sayim = tur == AnalizTuru::isil    ? o.isil
                                     : tur == AnalizTuru::modal ? o.modal
                                                                : o.statik;
                if (sayim == kYok) continue;
                SCOPED_TRACE(fmt::format("h {} düzey {} tür {}", o.h, duzey, int(tur)));
                const bool kabul = bool(cae_cozum::boyut_denetimi(
                    cae_cozum::ag_tahmini(92000, 14440, o.h, duzey, tur), kMakine));
                if (kabul) {
                    EXPECT_LE(sayim * kGib, kMakine / 2);
                }
                if (sayim * kGib < kMakine / 4) {
                    EXPECT_TRUE(kabul);
                }
                if (kabul && sayim * kGib > kMakine / 4) ++sinira_yakin;
            }
            EXPECT_GE(sinira_yakin, 3) << int(duzey) << " " << int(tur);
        }
}

TEST(CaeAgTahmini, IkiAnlamliBasamak) {
    const std::pair<double, const char*> durumlar[] = {
        {123456, "120000"}, {1.26e8, "130000000"}, {3.66, "3.7"},  {0.404, "0.40"},
        {9.96, "10"},       {99.6, "100"},          {12, "12"},     {1, "1.0"},
        {0.0123, "0.012"},  {0, "0"},               {-5, "0"},      {NaN, "0"},
        {kSonsuz, "0"},
    };
    for (const auto& [x, metin] : durumlar) EXPECT_EQ(cae_cozum::iki_anlamli(x), metin) << x;
}

TEST(CaeBoyutDenetimi, YarimBellekSiniri) {
    const double gib = 1024.0 * 1024.0 * 1024.0;
    cae_cozum::AgTahmini t;
    t.dugum = 123456;
    t.bellek = 3.66 * gib;
    EXPECT_TRUE(cae_cozum::boyut_denetimi(t, 8 * gib));
    EXPECT_TRUE(cae_cozum::boyut_denetimi(t, 7.32 * gib));  // exactly half: still allowed
    EXPECT_TRUE(cae_cozum::boyut_denetimi(t, 0));           // memory unknown: not refused
    const auto red = cae_cozum::boyut_denetimi(t, 4 * gib);
    ASSERT_FALSE(red);
    EXPECT_EQ(red.hata(),
              "Ağ çok büyük olur: yaklaşık 120000 düğüm, yaklaşık 3.7 GB bellek gerekir (2.0 GB "
              "kullanılabilir). Eleman boyunu büyütün.");
    EXPECT_GT(cae_cozum::fiziksel_bellek(), 0);
}

// ---------------------------------------------------------------- the body on real inputs

// A box part with a static analysis held at x = 0 and pulled down at x = en.
struct Kutu {
    Oturum o = Oturum::yeni();
    std::uint64_t parca = 0, analiz = 0;

    Kutu(double en, double boy, double yukseklik, double boyut, std::uint8_t incelik = 3) {
        parca = ekle(o, std::nullopt, kutu(en, boy, yukseklik)).first;
        auto a = cae_oturum::analiz_ekle(o, parca, AnalizTuru::statik);
        EXPECT_TRUE(a);
        analiz = a ? *a : 0;
        tanim::Analiz d = o.belge.analizler.back();
        const auto sol = static_cast<std::uint32_t>(yuz_bul(o, parca, {-1, 0, 0}));
        const auto sag = static_cast<std::uint32_t>(yuz_bul(o, parca, {1, 0, 0}));
        d.kosullar = {Kosul::Sabit{{sol}}, Kosul::Kuvvet{{sag}, {0, -1000, 0}}};
        d.ag = {boyut, incelik};
        EXPECT_TRUE(cae_oturum::analiz_guncelle(o, d));
    }

    cae_oturum::CozumGirdisi girdi() const {
        auto g = cae_oturum::cozum_girdisi(o, analiz);
        EXPECT_TRUE(g) << g.hata();
        return std::move(g->first);
    }
};

// Records the stages; the flag is the test's own.
struct Kayit {
    std::atomic<bool> iptal{false};
    std::vector<std::string> asamalar;
    cozum::Ilerleme ilerleme{[this](std::string_view s) { asamalar.emplace_back(s); }, iptal};
};

// A driver that must not be reached; records whether it was.
struct UlasilmamaliSurucu {
    bool cagrildi = false;
    cae_cozum::Surucu surucu() {
        return [this](const tanim::Analiz&, const HacimAgi&,
                      const cozum::Ilerleme&) -> Netice<Sonuc> {
            cagrildi = true;
            return Hata{"çağrılmamalıydı"};
        };
    }
};

// The mesh the driver was given.
struct AgSayisi {
    std::size_t dugum = 0, eleman = 0;
    bool operator==(const AgSayisi&) const = default;
};

TEST(CaeCozumle, AsamalarSiraylaVeIkinciDereceSayilar) {
    const Kutu k(100, 60, 40, 0);
    Kayit kayit;
    AgSayisi verilen;
    const auto s = cae_cozum::cozumle(
        k.girdi(), kayit.ilerleme,
        [&](const tanim::Analiz& a, const HacimAgi& ag, const cozum::Ilerleme& il) {
            verilen = {ag.dugumler.size(), ag.elemanlar.size()};
            return cozum::coz(a, ag, il);
        });
    ASSERT_TRUE(s) << s.hata();
    ASSERT_GT(kayit.asamalar.size(), 2u);  // then the driver's own
    EXPECT_EQ(kayit.asamalar[0], "Ağ oluşturuluyor");
    EXPECT_EQ(kayit.asamalar[1],
              fmt::format("Ağ: {} düğüm, {} eleman", verilen.dugum, verilen.eleman));
    EXPECT_EQ(s->dugum_sayisi, verilen.dugum);
    EXPECT_EQ(s->eleman_sayisi, verilen.eleman);
}

TEST(CaeCozumle, IncelikCiftleriAyniAgiVerir) {
    // The mesh is handed over and the driver stops there.
    const auto sayim = [](std::uint8_t incelik) {
        const Kutu k(20, 10, 10, 0, incelik);
        Kayit kayit;
        AgSayisi verilen;
        const auto s = cae_cozum::cozumle(
            k.girdi(), kayit.ilerleme,
            [&](const tanim::Analiz&, const HacimAgi& ag, const cozum::Ilerleme&) -> Netice<Sonuc> {
                verilen = {ag.dugumler.size(), ag.elemanlar.size()};
                return Hata{"yeter"};
            });
        EXPECT_FALSE(s);
        EXPECT_GT(verilen.eleman, 0u);
        return verilen;
    };
    EXPECT_EQ(sayim(0), sayim(1));
    EXPECT_EQ(sayim(9), sayim(5));
}

TEST(CaeCozumle, BoyuOlmayanGovdeAgaGirmez) {
    bool cagrildi = false;
    const cae_cozum::Surucu surucu = [&](const tanim::Analiz&, const HacimAgi&,
                                         const cozum::Ilerleme&) -> Netice<Sonuc> {
        cagrildi = true;
        return Hata{"çağrılmamalıydı"};
    };
    const Kutu k(20, 10, 10, 0);
    // An empty compound: an empty box, so an automatic size of 0.
    cae_oturum::CozumGirdisi bos{k.o.belge.analizler.back(),
                                occ::Sekil(om_birlesik(nullptr, 0))};
    // A size set to +∞ past the validation, which would refuse it.
    cae_oturum::CozumGirdisi sonsuz = k.girdi();
    sonsuz.analiz.ag.boyut = kSonsuz;
    for (const cae_oturum::CozumGirdisi* g : {&bos, &sonsuz}) {
        Kayit kayit;
        const auto s = cae_cozum::cozumle(*g, kayit.ilerleme, surucu);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.hata(), "Eleman boyu sıfırdan büyük olmalı");
        EXPECT_EQ(kayit.asamalar, std::vector<std::string>{"Ağ oluşturuluyor"});
    }
    EXPECT_FALSE(cagrildi);
}

TEST(CaeCozumle, FirlatanSurucuBeklenmedikDurmadir) {
    const Kutu k(20, 10, 10, 0);
    const cae_cozum::Surucu surucular[] = {
        [](const tanim::Analiz&, const HacimAgi&, const cozum::Ilerleme&) -> Netice<Sonuc> {
            throw std::runtime_error("bozuk");
        },
        [](const tanim::Analiz&, const HacimAgi&, const cozum::Ilerleme&) -> Netice<Sonuc> {
            throw std::bad_alloc();
        },
    };
    for (const auto& surucu : surucular) {
        Kayit kayit;
        const auto s = cae_cozum::cozumle(k.girdi(), kayit.ilerleme, surucu);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.hata(), "Çözücü beklenmedik biçimde durdu");
        EXPECT_EQ(kayit.asamalar.size(), 2u);
    }
}

// A cancel asked for before the work starts: nothing is meshed, the driver is not called.
TEST(CaeCozumle, BastanIptalAgaGirmez) {
    const Kutu k(20, 10, 10, 0);
    Kayit kayit;
    kayit.iptal = true;
    UlasilmamaliSurucu surucu;
    const auto s = cae_cozum::cozumle(k.girdi(), kayit.ilerleme, surucu.surucu());
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "İptal edildi");
    EXPECT_EQ(kayit.asamalar, std::vector<std::string>{"Ağ oluşturuluyor"});
    EXPECT_FALSE(surucu.cagrildi);
}

// A cancel while the mesher works on a mesh of half a million tetrahedra (minutes of work):
// the mesher gives up, the outcome is the cancel, no mesh reaches the driver. The flag is set
// by another thread once the meshing stage was reported; the test waits for the outcome.
TEST(CaeCozumle, AgOlusturulurkenIptal) {
    const Kutu k(60, 60, 60, 1.3);
    cae_cozum::deneme::fiziksel_bellek = 1e15;  // past the size guard
    std::atomic<bool> iptal{false}, asamada{false};
    std::vector<std::string> asamalar;
    const cozum::Ilerleme ilerleme{[&](std::string_view a) {
                                       asamalar.emplace_back(a);
                                       asamada = true;
                                       asamada.notify_all();
                                   },
                                   iptal};
    std::thread basan([&] {
        asamada.wait(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        iptal = true;
    });
    UlasilmamaliSurucu surucu;
    const auto s = cae_cozum::cozumle(k.girdi(), ilerleme, surucu.surucu());
    basan.join();
    cae_cozum::deneme::fiziksel_bellek = 0;
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "İptal edildi");
    EXPECT_EQ(asamalar, std::vector<std::string>{"Ağ oluşturuluyor"});
    EXPECT_FALSE(surucu.cagrildi);
}

// Sizes that would fill the memory many times over are refused before the mesher starts.
TEST(CaeCozumle, CokBuyukAgHemenReddedilir) {
    struct Durum {
        double en, boy, yukseklik, h;
    };
    const Durum durumlar[] = {{100, 10, 10, 0.1}, {100, 40, 23, 0.05}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.h);
        const Kutu k(d.en, d.boy, d.yukseklik, d.h);
        Kayit kayit;
        UlasilmamaliSurucu surucu;
        const auto s = cae_cozum::cozumle(k.girdi(), kayit.ilerleme, surucu.surucu());
        ASSERT_FALSE(s);
        EXPECT_TRUE(s.hata().starts_with("Ağ çok büyük olur: yaklaşık ")) << s.hata();
        EXPECT_TRUE(s.hata().ends_with(" GB kullanılabilir). Eleman boyunu büyütün."))
            << s.hata();
        EXPECT_EQ(kayit.asamalar, std::vector<std::string>{"Ağ oluşturuluyor"});
        EXPECT_FALSE(surucu.cagrildi);
    }
}

// The estimate against real meshes of six bodies at three sizes each (default fineness): the
// quadratic mesh the driver is given has between half and twice the estimated nodes.
TEST(CaeCozumle, TahminGercekAgaIkiKatYakin) {
    const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    const auto kutu_ = [&](double x, double y, double z) { return om_kutu(xy, x, y, z); };
    const auto kosebent = [&] {
        const double dik_yeri[9] = {0, 0, 10, 0, 0, 1, 1, 0, 0};
        const double delik_ekseni[9] = {55, 30, -1, 0, 0, 1, 1, 0, 0};
        occ::Sekil taban(kutu_(100, 60, 10)), dik(om_kutu(dik_yeri, 10, 60, 30));
        occ::Sekil l(om_bool(taban.tutamak(), dik.tutamak(), 0));
        occ::Sekil delik(om_silindir(delik_ekseni, 8, 12));
        return om_bool(l.tutamak(), delik.tutamak(), 1);
    };
    struct Govde {
        const char* ad;
        OmSekil* sekil;
        std::array<double, 3> boyutlar;
    };
    const Govde govdeler[] = {
        {"kiriş 100×10×10", kutu_(100, 10, 10), {5, 2.5, 1.5}},
        {"kutu 100×40×23", kutu_(100, 40, 23), {10, 5, 3}},
        {"silindir r10 h50", om_silindir(xy, 10, 50), {5, 2.5, 1.5}},
        {"küre r20", om_kure(xy, 20), {8, 4, 2.5}},
        {"levha 100×100×3", kutu_(100, 100, 3), {10, 5, 2.5}},
        {"köşebent", kosebent(), {10, 5, 3}},
    };
    const Kutu k(20, 10, 10, 0);
    for (const Govde& g : govdeler) {
        cae_oturum::CozumGirdisi girdi{k.o.belge.analizler.back(), occ::Sekil(g.sekil)};
        std::array<double, 11> olcu{};
        ASSERT_EQ(om_ozellik(girdi.govde.tutamak(), olcu.data()), 1) << g.ad;
        for (const double h : g.boyutlar) {
            SCOPED_TRACE(fmt::format("{} h {}", g.ad, h));
            girdi.analiz.ag = {h, 3};
            Kayit kayit;
            std::size_t dugum = 0;
            const auto s = cae_cozum::cozumle(
                girdi, kayit.ilerleme,
                [&](const tanim::Analiz&, const HacimAgi& ag,
                    const cozum::Ilerleme&) -> Netice<Sonuc> {
                    dugum = ag.dugumler.size();
                    return Hata{"yeter"};
                });
            ASSERT_FALSE(s);
            ASSERT_EQ(s.hata(), "yeter");
            const double tahmin =
                cae_cozum::ag_tahmini(olcu[0], olcu[1], h, 3, AnalizTuru::statik).dugum;
            EXPECT_GE(dugum, tahmin / 2);
            EXPECT_LE(dugum, tahmin * 2);
        }
    }
}

}  // namespace
