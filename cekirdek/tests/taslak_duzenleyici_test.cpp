// The sketch editor state: preview, commit rule with the line chain, removal of the selection.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "taslak_duzenleyici.h"

namespace {

using model::Nokta;
using model::TaslakOge;
using taslak_duzenleyici::Arac;
using taslak_duzenleyici::Onizleme;
using taslak_duzenleyici::TaslakDuzenleyici;

// Sets the tool and the clicked points directly instead of going through tikla, so a preview can
// be asked for with a point list of any length, even two points under the line tool.
TaslakDuzenleyici duzenleyici(Arac arac, std::vector<Nokta> noktalar) {
    TaslakDuzenleyici d = TaslakDuzenleyici::yeni(model::Taslak{});
    d.arac = arac;
    d.noktalar = std::move(noktalar);
    return d;
}

// The sketch handed in has a moved plane and one element, so the final comparison shows that yeni
// keeps both; an empty sketch would pass even if it were dropped.
TEST(TaslakDuzenleyici, YeniDurumBaslangicDegerlerinde) {
    model::Taslak t;
    t.duzlem.o = {1, 2, 3};
    t.ogeler.push_back(TaslakOge::Daire{{0, 0}, 1});
    const TaslakDuzenleyici d = TaslakDuzenleyici::yeni(t);
    EXPECT_FALSE(d.imlec);
    EXPECT_FALSE(d.secili);
    EXPECT_TRUE(d.noktalar.empty());
    EXPECT_EQ(d.izgara, 1.0);
    // The "cokgen" preview case below depends on this default: it expects six sides without
    // setting them.
    EXPECT_EQ(d.kenar_sayisi, 6u);
    EXPECT_TRUE(d.yapis);
    EXPECT_EQ(d.arac, Arac::Cizgi);
    EXPECT_EQ(d.taslak, t);
}

TEST(TaslakDuzenleyici, AracEtiketleri) {
    const std::pair<Arac, std::string> etiketler[] = {
        {Arac::Sec, "Seç"},
        {Arac::Cizgi, "Çizgi"},
        {Arac::Dikdortgen, "Dikdörtgen"},
        {Arac::Daire, "Daire"},
        {Arac::MerkezYay, "Merkez noktalı yay"},
        {Arac::UcNoktaYay, "3 nokta yay"},
        {Arac::Cokgen, "Çokgen"},
        {Arac::Kanal, "Kanal"},
    };
    // The bound is written by hand and must match the table, whose rows have to stay in enumerator
    // order because the index is compared with the ordinal.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(static_cast<int>(etiketler[i].first), i);  // the ordinal is the stored byte
        EXPECT_EQ(taslak_duzenleyici::etiket(etiketler[i].first), etiketler[i].second);
    }
}

// One preview question: the points already clicked, the cursor position, and the expected answer,
// where nullopt means that nothing is drawn. The name becomes part of the test's name, so it must
// be unique and use only letters, digits and underscores.
struct OnizlemeDurumu {
    std::string ad;
    Arac arac;
    std::vector<Nokta> noktalar;
    Nokta imlec;
    std::optional<Onizleme> beklenen;
};

class Olusacak : public ::testing::TestWithParam<OnizlemeDurumu> {};

// Arcs are compared with a tolerance because their centre and angles are computed with rounding;
// other kinds must match exactly. The check of the kind comes first and leaves this function on a
// mismatch, so yb is not null when it is read.
void yakin_mi(const TaslakOge& a, const TaslakOge& b) {
    ASSERT_EQ(a.sira(), b.sira());
    const auto ya = a.al<TaslakOge::Yay>();
    if (!ya) {
        EXPECT_EQ(a, b);
        return;
    }
    const auto yb = b.al<TaslakOge::Yay>();
    EXPECT_NEAR(ya->m.u, yb->m.u, 1e-12);
    EXPECT_NEAR(ya->m.v, yb->m.v, 1e-12);
    EXPECT_NEAR(ya->r, yb->r, 1e-12);
    EXPECT_NEAR(ya->bas, yb->bas, 1e-12);
    EXPECT_NEAR(ya->bit, yb->bit, 1e-12);
}

TEST_P(Olusacak, EtkinAracinOnizlemesi) {
    const OnizlemeDurumu& d = GetParam();
    const TaslakDuzenleyici ed = duzenleyici(d.arac, d.noktalar);
    // This copy is what the points and the sketch are compared with at the end: asking for a
    // preview must not change either.
    const TaslakDuzenleyici once = ed;
    const std::optional<Onizleme> o = ed.olusacak(d.imlec);
    // Has to stop the test on a mismatch, since the block below reads the expected value whenever
    // a preview was returned.
    ASSERT_EQ(o.has_value(), d.beklenen.has_value());
    if (o) {
        EXPECT_EQ(o->tamam, d.beklenen->tamam);
        yakin_mi(o->oge, d.beklenen->oge);
    }
    EXPECT_EQ(ed.noktalar, once.noktalar);
    EXPECT_EQ(ed.taslak, once.taslak);
}

Onizleme tam(TaslakOge o) { return {std::move(o), true}; }

// Three-point tools show an unfinished guide line after the first point. With two points the
// cursor settles the shape: for the centre arc, (10, 0) fixes radius 10 and start 0°, and the
// cursor (0, 5) gives only the end angle 90°, its distance being ignored. The three-point arc
// swaps its angles when the cursor is below the chord, 0 to 180 becoming 180 to 0, and collinear
// points give radius 0. A slot is twice as wide as the cursor's distance from its axis: 3 gives 6.
INSTANTIATE_TEST_SUITE_P(
    Araclar, Olusacak,
    ::testing::Values(
        OnizlemeDurumu{"cizgi", Arac::Cizgi, {{0, 0}}, {3, 4}, tam(TaslakOge::Cizgi{{0, 0}, {3, 4}})},
        OnizlemeDurumu{"cizgi_noktasiz", Arac::Cizgi, {}, {3, 4}, std::nullopt},
        OnizlemeDurumu{"cizgi_iki_nokta", Arac::Cizgi, {{0, 0}, {1, 1}}, {3, 4}, std::nullopt},
        OnizlemeDurumu{"dikdortgen", Arac::Dikdortgen, {{1, 2}}, {3, 4},
                       tam(TaslakOge::Dikdortgen{{1, 2}, {3, 4}})},
        OnizlemeDurumu{"daire", Arac::Daire, {{1, 1}}, {4, 5}, tam(TaslakOge::Daire{{1, 1}, 5})},
        OnizlemeDurumu{"cokgen", Arac::Cokgen, {{0, 0}}, {0, 10},
                       tam(TaslakOge::Cokgen{{0, 0}, 10, 6, 90})},
        OnizlemeDurumu{"merkez_yay_kilavuz", Arac::MerkezYay, {{0, 0}}, {3, 4},
                       Onizleme{TaslakOge::Cizgi{{0, 0}, {3, 4}}, false}},
        OnizlemeDurumu{"uc_nokta_yay_kilavuz", Arac::UcNoktaYay, {{1, 0}}, {3, 4},
                       Onizleme{TaslakOge::Cizgi{{1, 0}, {3, 4}}, false}},
        OnizlemeDurumu{"kanal_kilavuz", Arac::Kanal, {{0, 1}}, {3, 4},
                       Onizleme{TaslakOge::Cizgi{{0, 1}, {3, 4}}, false}},
        OnizlemeDurumu{"merkez_yay", Arac::MerkezYay, {{0, 0}, {10, 0}}, {0, 5},
                       tam(TaslakOge::Yay{{0, 0}, 10, 0, 90})},
        OnizlemeDurumu{"uc_nokta_yay_ust", Arac::UcNoktaYay, {{10, 0}, {-10, 0}}, {0, 10},
                       tam(TaslakOge::Yay{{0, 0}, 10, 0, 180})},
        OnizlemeDurumu{"uc_nokta_yay_alt", Arac::UcNoktaYay, {{10, 0}, {-10, 0}}, {0, -10},
                       tam(TaslakOge::Yay{{0, 0}, 10, 180, 0})},
        OnizlemeDurumu{"uc_nokta_yay_dogrusal", Arac::UcNoktaYay, {{10, 0}, {-10, 0}}, {20, 0},
                       tam(TaslakOge::Yay{{10, 0}, 0, 0, 0})},
        OnizlemeDurumu{"kanal", Arac::Kanal, {{0, 0}, {10, 0}}, {5, 3},
                       tam(TaslakOge::Kanal{{0, 0}, {10, 0}, 6})},
        OnizlemeDurumu{"kanal_uclar_ayni", Arac::Kanal, {{2, 2}, {2, 2}}, {7, 9},
                       tam(TaslakOge::Kanal{{2, 2}, {2, 2}, 0})},
        OnizlemeDurumu{"daire_iki_nokta", Arac::Daire, {{0, 0}, {1, 1}}, {3, 4}, std::nullopt},
        OnizlemeDurumu{"sec_bos", Arac::Sec, {}, {3, 4}, std::nullopt},
        OnizlemeDurumu{"sec_bir_nokta", Arac::Sec, {{0, 0}}, {3, 4}, std::nullopt},
        OnizlemeDurumu{"sec_iki_nokta", Arac::Sec, {{0, 0}, {1, 0}}, {3, 4}, std::nullopt}),
    [](const auto& bilgi) { return bilgi.param.ad; });

// The cursors lie on both sides of the chord from p0 to p1, which is the line u + v = 2: (-4, -4)
// is below it, the others above. The last one, (1, 1.2), is only about 0.14 from the chord, so its
// arc is nearly flat with a large radius.
TEST(TaslakDuzenleyici, UcNoktaliYayHepImlectenGecer) {
    const Nokta p0{3, -1}, p1{-2, 4};
    for (const Nokta c : {Nokta{5, 5}, Nokta{-4, -4}, Nokta{0.5, 6}, Nokta{1, 1.2}}) {
        const auto o = duzenleyici(Arac::UcNoktaYay, {p0, p1}).olusacak(c);
        ASSERT_TRUE(o);
        const auto* y = o->oge.al<TaslakOge::Yay>();
        ASSERT_NE(y, nullptr);
        // The cursor's angle lies on the counter-clockwise way from bas to bit.
        const double tam_tur = 360.0;
        // Converted to degrees, the unit of bas and bit. The result can be negative, which ileri
        // evens out.
        const auto aci = [&](Nokta p) { return std::atan2(p.v - y->m.v, p.u - y->m.u) * 57.29577951308232; };
        // Counter-clockwise turn from a to b, in the range 0 to 360. The inner fmod keeps the sign
        // of b - a, so a full turn is added before the second one: from 350 to 10 it goes -340,
        // then 20.
        const auto ileri = [&](double a, double b) { return std::fmod(std::fmod(b - a, tam_tur) + tam_tur, tam_tur); };
        EXPECT_LE(ileri(y->bas, aci(c)), ileri(y->bas, y->bit) + 1e-9) << c.u << "," << c.v;
    }
}

// ---------------------------------------------------------------------------------------------

TEST(TaslakDuzenleyici, CizgiZinciriCizgiEklerTekrarlananNoktadaBiter) {
    TaslakDuzenleyici d = duzenleyici(Arac::Cizgi, {});
    // Returns false because the first click only sets the start; in this chain true goes with an
    // added line.
    EXPECT_FALSE(d.tikla({0, 0}));
    EXPECT_TRUE(d.tikla({10, 0}));
    EXPECT_TRUE(d.tikla({10, 5}));
    EXPECT_EQ(d.taslak.ogeler, (std::vector<TaslakOge>{TaslakOge::Cizgi{{0, 0}, {10, 0}},
                                                        TaslakOge::Cizgi{{10, 0}, {10, 5}}}));
    // The end of the last line stays as the only point, so the next click draws on from there.
    EXPECT_EQ(d.noktalar, (std::vector<Nokta>{{10, 5}}));
    // Clicking the same point again adds no zero-length line and empties the point list, which
    // ends the chain.
    EXPECT_FALSE(d.tikla({10, 5}));
    EXPECT_EQ(d.taslak.ogeler.size(), 2u);
    EXPECT_TRUE(d.noktalar.empty());
}

// The clicks are played in order on an empty sketch; eklenen is what the sketch then holds and
// kalan the points still waiting. Both empty means the shape was refused and its points dropped,
// or that the tool takes no clicks.
struct TiklamaDurumu {
    std::string ad;
    Arac arac;
    std::vector<Nokta> tiklamalar;
    std::vector<TaslakOge> eklenen;
    std::vector<Nokta> kalan;
};

class Tikla : public ::testing::TestWithParam<TiklamaDurumu> {};

TEST_P(Tikla, KesinlestirmeKurali) {
    const TiklamaDurumu& d = GetParam();
    TaslakDuzenleyici ed = duzenleyici(d.arac, {});
    // Return values are ignored here, as only the state after the last click is compared.
    for (const Nokta c : d.tiklamalar) (void)ed.tikla(c);
    EXPECT_EQ(ed.taslak.ogeler, d.eklenen);
    EXPECT_EQ(ed.noktalar, d.kalan);
}

// Shapes without extent are refused: a rectangle with equal u or v, radius 0, a slot of width 0 or
// with coinciding ends. The refusal comes at the last click the tool needs. In "merkez_yay_sifir"
// the first two clicks coincide, yet the third one, (0, 5), is not left over as a new first point,
// so the equal points were kept until then.
INSTANTIATE_TEST_SUITE_P(
    Araclar, Tikla,
    ::testing::Values(
        TiklamaDurumu{"dikdortgen", Arac::Dikdortgen, {{0, 0}, {4, 3}},
                      {TaslakOge::Dikdortgen{{0, 0}, {4, 3}}}, {}},
        TiklamaDurumu{"dikdortgen_esit_x", Arac::Dikdortgen, {{1, 0}, {1, 3}}, {}, {}},
        TiklamaDurumu{"dikdortgen_esit_y", Arac::Dikdortgen, {{0, 2}, {5, 2}}, {}, {}},
        TiklamaDurumu{"daire", Arac::Daire, {{1, 1}, {4, 5}}, {TaslakOge::Daire{{1, 1}, 5}}, {}},
        TiklamaDurumu{"daire_sifir", Arac::Daire, {{1, 1}, {1, 1}}, {}, {}},
        TiklamaDurumu{"cokgen_sifir", Arac::Cokgen, {{1, 1}, {1, 1}}, {}, {}},
        TiklamaDurumu{"merkez_yay", Arac::MerkezYay, {{0, 0}, {10, 0}, {0, 5}},
                      {TaslakOge::Yay{{0, 0}, 10, 0, 90}}, {}},
        TiklamaDurumu{"merkez_yay_sifir", Arac::MerkezYay, {{0, 0}, {0, 0}, {0, 5}}, {}, {}},
        TiklamaDurumu{"uc_nokta_yay_dogrusal", Arac::UcNoktaYay, {{10, 0}, {-10, 0}, {20, 0}}, {}, {}},
        TiklamaDurumu{"kanal", Arac::Kanal, {{0, 0}, {10, 0}, {5, 3}},
                      {TaslakOge::Kanal{{0, 0}, {10, 0}, 6}}, {}},
        TiklamaDurumu{"kanal_sifir_genislik", Arac::Kanal, {{0, 0}, {10, 0}, {5, 0}}, {}, {}},
        TiklamaDurumu{"kanal_uclar_ayni", Arac::Kanal, {{2, 2}, {2, 2}, {5, 3}}, {}, {}},
        TiklamaDurumu{"kanal_yarim", Arac::Kanal, {{0, 0}, {10, 0}}, {}, {{0, 0}, {10, 0}}},
        TiklamaDurumu{"sec_hicbir_sey", Arac::Sec, {{0, 0}, {1, 1}, {2, 0}}, {}, {}}),
    [](const auto& bilgi) { return bilgi.param.ad; });

// The circles differ in their centres, so the comparison shows which one was removed and that the
// others keep their order.
TEST(TaslakDuzenleyici, SeciliOgeyiSilerSecimiTemizler) {
    const std::vector<TaslakOge> uc{TaslakOge::Daire{{0, 0}, 1}, TaslakOge::Daire{{1, 0}, 1},
                                    TaslakOge::Daire{{2, 0}, 1}};
    TaslakDuzenleyici d = TaslakDuzenleyici::yeni(model::Taslak{{}, uc});
    d.secili = 1;
    d.secileni_sil();
    EXPECT_EQ(d.taslak.ogeler, (std::vector<TaslakOge>{uc[0], uc[2]}));
    EXPECT_FALSE(d.secili);

    d.taslak.ogeler = uc;
    // An index past the end of the three elements removes nothing, but the selection is still
    // cleared.
    d.secili = 5;
    d.secileni_sil();
    EXPECT_EQ(d.taslak.ogeler, uc);
    EXPECT_FALSE(d.secili);

    d.secileni_sil();  // nothing selected
    EXPECT_EQ(d.taslak.ogeler, uc);
}

}  // namespace
