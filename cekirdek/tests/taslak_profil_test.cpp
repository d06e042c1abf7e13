// The profile record stream and the display segments of sketch elements.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model.h"

namespace {

using model::Nokta;
using model::Taslak;
using model::TaslakOge;

// Stream angles are in radians and compared without tolerance, so this has to be the very double
// that 90° converts to.
constexpr double kPi2 = 1.5707963267948966;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The expected stream is flat: each record is a kind number followed by its values. Kind 1 is a
// line with its two ends (5 doubles), 2 an arc with centre, radius, start and end angle (6), 3 a
// circle with centre and radius (4).
struct AkisDurumu {
    std::string ad;
    std::vector<TaslakOge> ogeler;
    std::vector<double> beklenen;
};

class ProfilAkisi : public ::testing::TestWithParam<AkisDurumu> {};

TEST_P(ProfilAkisi, OgeleriListeSirasindaBirebirSayilarlaKodlar) {
    const AkisDurumu& d = GetParam();
    const std::vector<double> s = Taslak::profil_verisi(d.ogeler);
    // Must stop the test on a mismatch, because the loop indexes the expected list up to the size
    // of the actual one.
    ASSERT_EQ(s.size(), d.beklenen.size());
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], d.beklenen[i]) << "double " << i;
}

// Each loop runs counter-clockwise, one record starting where the previous one ended. For the slot
// of width 4 that is the side at v = -2, the cap around (10, 0) from -π/2 to π/2, the side back at
// v = 2, and the cap around (0, 0) from π/2 to 3π/2. With ends only 1e-10 apart the slot becomes a
// single circle of half its width. An arc from 90° to 0° keeps its smaller end angle as given.
INSTANTIATE_TEST_SUITE_P(
    Ogeler, ProfilAkisi,
    ::testing::Values(
        AkisDurumu{"bos", {}, {}},
        AkisDurumu{"daire_sonra_cizgi",
                   {TaslakOge::Daire{{1, 2}, 3}, TaslakOge::Cizgi{{0, 0}, {1, 1}}},
                   {3, 1, 2, 3, 1, 0, 0, 1, 1}},
        AkisDurumu{"dikdortgen",
                   {TaslakOge::Dikdortgen{{0, 0}, {10, 5}}},
                   {1, 0, 0, 10, 0, 1, 10, 0, 10, 5, 1, 10, 5, 0, 5, 1, 0, 5, 0, 0}},
        // Started at a, the same counter-clockwise loop.
        AkisDurumu{"dikdortgen_ters_koseler",
                   {TaslakOge::Dikdortgen{{10, 5}, {0, 0}}},
                   {1, 10, 5, 0, 5, 1, 0, 5, 0, 0, 1, 0, 0, 10, 0, 1, 10, 0, 10, 5}},
        AkisDurumu{"yay_0_90", {TaslakOge::Yay{{0, 0}, 5, 0, 90}}, {2, 0, 0, 5, 0, kPi2}},
        AkisDurumu{"yay_90_0", {TaslakOge::Yay{{0, 0}, 5, 90, 0}}, {2, 0, 0, 5, kPi2, 0}},
        AkisDurumu{"kanal",
                   {TaslakOge::Kanal{{0, 0}, {10, 0}, 4}},
                   {1, 0, -2, 10, -2, 2, 10, 0, 2, -kPi2, kPi2, 1, 10, 2, 0, 2, 2, 0, 0, 2, kPi2,
                    4.71238898038469}},
        AkisDurumu{"kanal_uclar_cakisik",
                   {TaslakOge::Kanal{{3, 4}, {3 + 1e-10, 4}, 6}},
                   {3, 3, 4, 3}}),
    [](const auto& bilgi) { return bilgi.param.ad; });

TEST(ProfilAkisi, AltigenCevrelCemberdekiIlkKosesindenBaslar) {
    const auto s = Taslak::profil_verisi(std::vector<TaslakOge>{TaslakOge::Cokgen{{0, 0}, 10, 6, 0}});
    // Six line records of five doubles; the last one starts at index 25, so s[28] and s[29] are
    // its end point.
    ASSERT_EQ(s.size(), 30u);
    // The second corner is at 60°, and the rounding in 5.000000000000001 is part of the expected
    // value.
    const std::vector<double> ilk{1, 10, 0, 5.000000000000001, 8.660254037844386};
    EXPECT_EQ(std::vector<double>(s.begin(), s.begin() + 5), ilk);
    // The last side ends at the first corner, up to rounding.
    EXPECT_NEAR(s[28], 10.0, 1e-12);
    EXPECT_NEAR(s[29], 0.0, 1e-12);
}

// The side count is clamped to the range 3 to 1000, up to the largest 32-bit value. Profile and
// display have to apply the same limits, or the drawn polygon would differ from the one that is
// built.
TEST(ProfilAkisi, CokgenKenarSayisiDorttenAzsaUcEnFazlaBin) {
    const struct {
        std::uint32_t kenar;
        std::size_t cizgi;
    } durumlar[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 4}, {64, 64}, {1000, 1000}, {1001, 1000},
                    {4294967295u, 1000}};
    for (const auto& d : durumlar) {
        const TaslakOge oge = TaslakOge::Cokgen{{1, 1}, 2, d.kenar, 15};
        EXPECT_EQ(Taslak::profil_verisi(std::vector<TaslakOge>{oge}).size(), 5 * d.cizgi) << d.kenar;
        EXPECT_EQ(Taslak::cizgiler(oge).size(), d.cizgi) << d.kenar;
    }
}

// Ends exactly 1e-9 apart still count as separate, unlike the 1e-10 case above. The size is line,
// arc, line, arc: 5 + 6 + 5 + 6 = 22, which puts the kind numbers at 0, 5, 11 and 16.
TEST(ProfilAkisi, CakismaSinirindakiKanalDortKayitVerir) {
    const auto s = Taslak::profil_verisi(std::vector<TaslakOge>{TaslakOge::Kanal{{0, 0}, {1e-9, 0}, 2}});
    ASSERT_EQ(s.size(), 22u);
    EXPECT_EQ(s[0], 1.0);
    EXPECT_EQ(s[5], 2.0);
    EXPECT_EQ(s[11], 1.0);
    EXPECT_EQ(s[16], 2.0);
}

// Encoding does not judge sizes: a negative radius and a line of zero length go into the stream
// unchanged.
TEST(ProfilAkisi, NegatifVeDejenereBoyutlarAynenKodlanir) {
    const auto s = Taslak::profil_verisi(
        std::vector<TaslakOge>{TaslakOge::Daire{{0, 0}, -2}, TaslakOge::Cizgi{{1, 1}, {1, 1}}});
    EXPECT_EQ(s, (std::vector<double>{3, 0, 0, -2, 1, 1, 1, 1, 1}));
}

// ---------------------------------------------------------------------------------------------

struct ParcaDurumu {
    std::string ad;
    TaslakOge oge;
    std::size_t sayi;
};

class GorunumParcalari : public ::testing::TestWithParam<ParcaDurumu> {};

TEST_P(GorunumParcalari, ParcaSayisi) {
    EXPECT_EQ(Taslak::cizgiler(GetParam().oge).size(), GetParam().sayi);
}

// The finite arc counts up to a full turn fit one segment per started 0.1 rad, with at least four:
// 90° is 1.571 rad and gives 16, 270° gives 48, a full turn 63, and 10° would need only 2 but gets
// 4. Equal start and end angles mean a full turn, and 300° to 30° is a 90° arc across zero. The
// slot has two sides and two half-turn caps of 32 each, so 66.
INSTANTIATE_TEST_SUITE_P(
    Ogeler, GorunumParcalari,
    ::testing::Values(ParcaDurumu{"cizgi", TaslakOge::Cizgi{{0, 0}, {1, 2}}, 1},
                      ParcaDurumu{"dikdortgen", TaslakOge::Dikdortgen{{0, 0}, {3, 2}}, 4},
                      ParcaDurumu{"altigen", TaslakOge::Cokgen{{0, 0}, 5, 6, 0}, 6},
                      ParcaDurumu{"daire", TaslakOge::Daire{{0, 0}, 5}, 63},
                      ParcaDurumu{"yay_0_90", TaslakOge::Yay{{0, 0}, 5, 0, 90}, 16},
                      ParcaDurumu{"yay_0_10", TaslakOge::Yay{{0, 0}, 5, 0, 10}, 4},
                      ParcaDurumu{"yay_90_0", TaslakOge::Yay{{0, 0}, 5, 90, 0}, 48},
                      ParcaDurumu{"yay_tam_tur", TaslakOge::Yay{{0, 0}, 5, 30, 30}, 63},
                      ParcaDurumu{"yay_300_30", TaslakOge::Yay{{0, 0}, 5, 300, 30}, 16},
                      ParcaDurumu{"kanal", TaslakOge::Kanal{{0, 0}, {10, 0}, 4}, 66},
                      ParcaDurumu{"kanal_uclar_cakisik", TaslakOge::Kanal{{2, 2}, {2, 2}, 4}, 63},
                      // Absurd angles from a hand-made file: bounded, and none when not finite.
                      ParcaDurumu{"yay_0_1e300", TaslakOge::Yay{{0, 0}, 5, 0, 1e300}, 1000},
                      ParcaDurumu{"yay_bas_sonsuz", TaslakOge::Yay{{0, 0}, 5, kInf, 0}, 0},
                      ParcaDurumu{"yay_bit_nan", TaslakOge::Yay{{0, 0}, 5, 0, std::nan("")}, 0},
                      // NaN sizes: the caps of the slot have no finite angles, the sides stay.
                      ParcaDurumu{"kanal_nan_uc", TaslakOge::Kanal{{0, 0}, {std::nan(""), 0}, 4}, 2},
                      ParcaDurumu{"daire_nan", TaslakOge::Daire{{0, 0}, std::nan("")}, 63},
                      ParcaDurumu{"cokgen_sonsuz_aci", TaslakOge::Cokgen{{0, 0}, 1, 5, kInf}, 5}),
    [](const auto& bilgi) { return bilgi.param.ad; });

// Near 1e300 neighbouring doubles are much further apart than 360, so raising the end angle turn
// by turn could not bring it past the start. Only the upper bound is checked, not an exact count.
TEST(GorunumParcalari, DevAcidanSifiraDonenYaySinirliKalir) {
    const auto c = Taslak::cizgiler(TaslakOge::Yay{{0, 0}, 5, 1e300, 0});
    EXPECT_LE(c.size(), 1000u);
}

TEST(GorunumParcalari, DaireSifirAcidaBaslarZinciriniKapatir) {
    const auto c = Taslak::cizgiler(TaslakOge::Daire{{1, 2}, 3});
    ASSERT_EQ(c.size(), 63u);
    EXPECT_EQ(c.front().a, (Nokta{4, 2}));
    // Neighbouring segments share their point exactly, so the drawn chain has no gaps; only the
    // closing point may differ from the first by rounding.
    for (std::size_t i = 1; i < c.size(); ++i) EXPECT_EQ(c[i].a, c[i - 1].b);
    EXPECT_NEAR(c.back().b.u, 4.0, 1e-12);
    EXPECT_NEAR(c.back().b.v, 2.0, 1e-12);
}

TEST(GorunumParcalari, SonuKucukYaySaatTersineSifirAcidanGecer) {
    // 90° → 0° covers 270°: it starts at (0, 5) and passes through (−5, 0) and (0, −5).
    const auto c = Taslak::cizgiler(TaslakOge::Yay{{0, 0}, 5, 90, 0});
    ASSERT_EQ(c.size(), 48u);
    EXPECT_NEAR(c.front().a.u, 0.0, 1e-12);
    EXPECT_NEAR(c.front().a.v, 5.0, 1e-12);
    // Each of the 48 segments covers 270 / 48 = 5.625°, so after 16 of them the arc has turned 90°
    // and stands at 180°.
    EXPECT_NEAR(c[16].a.u, -5.0, 1e-12);
    EXPECT_NEAR(c.back().b.u, 5.0, 1e-12);
    EXPECT_NEAR(c.back().b.v, 0.0, 1e-12);
}

TEST(GorunumParcalari, CizgiParcasiOgeninKendisidir) {
    const auto c = Taslak::cizgiler(TaslakOge::Cizgi{{1, 2}, {3, 4}});
    ASSERT_EQ(c.size(), 1u);
    // A line is not subdivided, and its ends come through without any rounding.
    EXPECT_EQ(c[0], (model::DogruParcasi{{1, 2}, {3, 4}}));
}

}  // namespace
