// The sketch editor: opening it, the canvas (cursor, snapping, clicks, lines) and the panel,
// pure where possible and in headless frames for the panel and the view's clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "modelleme/taslak.h"
#include "modelleme/taslak_tuvali.h"
#include "uygulama_tezgahi.h"

namespace {

using T = model::Tur;
using O = model::TaslakOge;
using N = model::Nokta;
using taslak_duzenleyici::Arac;
using taslak_duzenleyici::TaslakDuzenleyici;

// Compares each component within 1e-12, because directions computed by cross products and
// normalising need not be exact.
void vek_esit(const Vek3& a, const Vek3& b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
}

// A click of the editor at a sketch point (as the view does once the cursor is there).
void tikla(TaslakDuzenleyici& d, N p, double tolerans = 1.0) {
    // The cursor is set directly, so neither the ray nor the snapping takes part and the click
    // lands on exactly this point.
    d.imlec = p;
    tuval::birincil_tik(d, tolerans);
}

// An editor on an empty sketch with its initial settings; the chain test relies on the line tool
// being the active one.
TaslakDuzenleyici duzenleyici() { return TaslakDuzenleyici::yeni(model::Taslak{}); }

// Drives the editor through the form's button and the mouse, so the camera, the panel and the view
// take part as they do in the application.
class TaslakPaneli : public TezgahTest {
protected:
    // Opens the editor on a new extrusion form of the plane.
    void ac(const model::Eksen& duzlem) {
        // Drops an editor left open by an earlier call, so that a test can open several planes in
        // a row.
        u().taslak_duzenleyici.reset();
        u().form = form::Form{
            std::nullopt, std::nullopt, {}, T(T::Ekstruzyon{model::Taslak{duzlem, {}}, 10})};
        tikla("form.taslak_duzenle");
    }
    // A click with the primary button at a screen point of the view.
    void gorunume_tikla(float x, float y) {
        ekran.fare_x = x;
        ekran.fare_y = y;
        // The view works out the cursor in a frame, and a click uses that cursor. The move
        // therefore gets its own frame before the press, and press and release are seen in
        // separate frames.
        kare();
        ekran.fare_basili = true;
        kare();
        ekran.fare_basili = false;
        kare();
    }
};

}  // namespace

// ============================================================================================
// Opening the editor
// ============================================================================================

TEST_F(TaslakPaneli, AcilistaKameraDuzlemeBakar) {
    struct Vaka {
        model::Eksen duzlem;
        Vek3 ileri, yukari;
    };
    // The camera looks against the normal, and its up direction is normal × x axis. In the second
    // case (0, 1, 0) × (1, 0, 0) = (0, 0, −1).
    const Vaka durumlar[] = {
        {{{1, 2, 3}, {0, 0, 1}, {1, 0, 0}}, {0, 0, -1}, {0, 1, 0}},
        {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, -1, 0}, {0, 0, -1}},
        {{{0, 0, 0}, {0, -1, 0}, {1, 0, 0}}, {0, 1, 0}, {0, 0, 1}},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Vaka& d : durumlar) {
        // An unusual distance shows that opening the editor turns and re-centres the camera but
        // keeps the zoom.
        u().kamera.uzaklik = 123;
        const auto rev = u().revizyon;
        ac(d.duzlem);
        ASSERT_TRUE(u().taslak_duzenleyici);
        vek_esit(u().kamera.ileri, d.ileri);
        vek_esit(u().kamera.yukari, d.yukari);
        vek_esit(u().kamera.hedef, d.duzlem.o);
        EXPECT_EQ(u().kamera.uzaklik, 123);
        EXPECT_EQ(u().revizyon, rev + 1);
        // u to the right, v up on the screen (except where the up vector turns for ±Y normals)
        const tuval::Eksenler e = tuval::eksenler(d.duzlem);
        // Leaves out the case with the normal along −Y; the other three are compared with the
        // camera's right and up vectors.
        if (d.duzlem.n[1] >= 0) {
            vek_esit(e.x, u().kamera.sag());
            vek_esit(e.y, u().kamera.ust());
        }
        const TaslakDuzenleyici& t = *u().taslak_duzenleyici;
        EXPECT_EQ(t.izgara, 1.0);
        EXPECT_EQ(t.kenar_sayisi, 6u);
        EXPECT_TRUE(t.yapis);
        EXPECT_EQ(t.arac, Arac::Cizgi);
    }
}

// ============================================================================================
// Cursor and snapping
// ============================================================================================

TEST(TaslakTuvali, Yapisma) {
    TaslakDuzenleyici d = duzenleyici();
    struct Vaka {
        N p, beklenen;
    };
    // With an empty sketch only the grid of step 1 applies. Halves round away from zero: 2.5 gives
    // 3, −2.5 gives −3 and −3.5 gives −4.
    const Vaka izgara[] = {{{2.4, -3.5}, {2, -4}}, {{2.5, 0.4}, {3, 0}}, {{-2.5, 7.49}, {-3, 7}}};
    for (const Vaka& c : izgara) EXPECT_EQ(tuval::yapistir(d, c.p, 0.1), c.beklenen);
    // a small negative coordinate rounds to zero, not to minus zero (shown as "-0.0000")
    const N sifir = tuval::yapistir(d, {-0.4, -1.3}, 0.1);
    EXPECT_EQ(sifir, (N{0, -1}));
    // Needed besides the comparison above, because 0 == −0 holds in floating point and would hide
    // the sign.
    EXPECT_FALSE(std::signbit(sifir.u));

    // a key point within the tolerance wins exactly; the nearer of two, the earlier on a tie
    d.taslak.ogeler.push_back(O::Cizgi{{0, 0}, {2.45, -3.45}});
    EXPECT_EQ(tuval::yapistir(d, {2.4, -3.5}, 0.2), (N{2.45, -3.45}));
    // Points already clicked for the unfinished element attract as well. This one is 0.02 away and
    // wins over the line's end at 0.071.
    d.noktalar = {{2.4, -3.52}};
    EXPECT_EQ(tuval::yapistir(d, {2.4, -3.5}, 0.2), (N{2.4, -3.52}));
    d.noktalar = {{2.45, -3.45}};
    EXPECT_EQ(tuval::yapistir(d, {2.4, -3.5}, 0.2), (N{2.45, -3.45}));
    // arc ends from its angles in degrees
    d.taslak.ogeler = {O::Yay{{10, 10}, 5, 90, 180}};
    d.noktalar.clear();
    const N uc = tuval::yapistir(d, {10.1, 15.1}, 0.5);
    EXPECT_NEAR(uc.u, 10, 1e-12);
    EXPECT_NEAR(uc.v, 15, 1e-12);

    d.taslak.ogeler.clear();
    // With snapping off the point passes through unchanged even though the grid step is still 1.
    d.yapis = false;
    EXPECT_EQ(tuval::yapistir(d, {2.4, -3.5}, 1), (N{2.4, -3.5}));
    d.yapis = true;
    // A step of zero means no grid. The point must come back as it is, not as the result of a
    // division by zero.
    d.izgara = 0;
    EXPECT_EQ(tuval::yapistir(d, {2.4, -3.5}, 0.1), (N{2.4, -3.5}));
}

TEST(TaslakTuvali, IsinVeDuzlem) {
    // The normal has length 2 on purpose: the distance along the ray must still be 5, from z = 10
    // down to z = 5.
    const model::Eksen xy{{0, 0, 5}, {0, 0, 2}, {1, 0, 0}};
    auto h = tuval::kesisim(xy, Isin{{3, 4, 10}, {0, 0, -1}});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->first, (N{3, 4}));
    EXPECT_DOUBLE_EQ(h->second, 5);
    EXPECT_FALSE(tuval::kesisim(xy, Isin{{3, 4, 10}, {1, 0, 0}}));  // edge-on
    EXPECT_FALSE(tuval::kesisim(xy, Isin{{3, 4, 10}, {0, 0, 1}}));  // behind
    // A ray that starts on the plane gives no hit; the distance has to be greater than zero.
    EXPECT_FALSE(tuval::kesisim(xy, Isin{{3, 4, 5}, {0, 0, -1}}));  // t = 0
    // an edge-on view leaves no cursor
    TaslakDuzenleyici d = duzenleyici();
    EXPECT_FALSE(tuval::imlec(d, Isin{{0, -50, 0}, {0, 1, 0}}, 0.1, 0));
}

// ============================================================================================
// Clicks
// ============================================================================================

TEST(TaslakTuvali, CizgiZinciri) {
    TaslakDuzenleyici d = duzenleyici();
    // The first click only sets a start. Each further one adds a line and becomes the start of the
    // next, so three clicks give two lines and leave the last point waiting.
    for (N p : {N{0, 0}, N{10, 0}, N{10, 5}}) tikla(d, p);
    ASSERT_EQ(d.taslak.ogeler.size(), 2u);
    EXPECT_EQ(d.taslak.ogeler[0], O(O::Cizgi{{0, 0}, {10, 0}}));
    EXPECT_EQ(d.taslak.ogeler[1], O(O::Cizgi{{10, 0}, {10, 5}}));
    EXPECT_EQ(d.noktalar, (std::vector<N>{{10, 5}}));
    d.noktalar.clear();  // a secondary click
    tikla(d, {20, 20});
    EXPECT_EQ(d.taslak.ogeler.size(), 2u);
    EXPECT_EQ(d.noktalar, (std::vector<N>{{20, 20}}));
    // Clicking the waiting point again would make a line of zero length. None is added and the
    // chain ends.
    tikla(d, {20, 20});
    EXPECT_EQ(d.taslak.ogeler.size(), 2u);
    EXPECT_TRUE(d.noktalar.empty());
    // no cursor: nothing happens
    d.imlec.reset();
    tuval::birincil_tik(d, 1);
    EXPECT_TRUE(d.noktalar.empty());
}

TEST(TaslakTuvali, GecersizOgelerVeKanal) {
    struct Vaka {
        Arac arac;
        std::vector<N> noktalar;
        std::optional<O> beklenen;
    };
    // Dropped are a rectangle without width, an arc through three points on one straight line and
    // a circle of radius 0. The slot's width is twice the distance of the third point from its
    // axis, 2·3 = 6. The polygon's second click is a corner: distance 2, direction 90°.
    const Vaka durumlar[] = {
        {Arac::Dikdortgen, {{0, 0}, {0, 5}}, std::nullopt},
        {Arac::Dikdortgen, {{0, 0}, {3, 4}}, O(O::Dikdortgen{{0, 0}, {3, 4}})},
        {Arac::UcNoktaYay, {{10, 0}, {-10, 0}, {20, 0}}, std::nullopt},
        {Arac::Kanal, {{0, 0}, {10, 0}, {5, 3}}, O(O::Kanal{{0, 0}, {10, 0}, 6})},
        {Arac::Daire, {{1, 1}, {1, 1}}, std::nullopt},
        {Arac::Cokgen, {{0, 0}, {0, 2}}, O(O::Cokgen{{0, 0}, 2, 6, 90})},
    };
    for (const Vaka& c : durumlar) {
        TaslakDuzenleyici d = duzenleyici();
        d.arac = c.arac;
        for (N p : c.noktalar) tikla(d, p);
        if (c.beklenen) {
            ASSERT_EQ(d.taslak.ogeler.size(), 1u);
            EXPECT_EQ(d.taslak.ogeler[0], *c.beklenen);
        } else {
            EXPECT_TRUE(d.taslak.ogeler.empty());
        }
        // The points are used up whether or not an element came of them, so the next click starts
        // afresh.
        EXPECT_TRUE(d.noktalar.empty());
    }
}

TEST(TaslakTuvali, SecimAraci) {
    TaslakDuzenleyici d = duzenleyici();
    d.taslak.ogeler = {O::Cizgi{{0, 0}, {10, 0}}, O::Daire{{20, 0}, 3},
                       O::Cizgi{{0, 0.4}, {10, 0.4}}};
    d.arac = Arac::Sec;
    // Both lines lie within the tolerance of 1, at 0.3 and 0.1, and the nearer one wins whatever
    // its place in the list.
    tikla(d, {5, 0.3});
    EXPECT_EQ(d.secili, 2u);
    // A circle is picked by its outline: the click is 2.8 from the centre and so 0.2 from the rim
    // of radius 3.
    tikla(d, {17.2, 0});
    EXPECT_EQ(d.secili, 1u);
    // A click far from every element clears the selection and deletes nothing.
    tikla(d, {5, 50});
    EXPECT_EQ(d.secili, std::nullopt);
    EXPECT_EQ(d.taslak.ogeler.size(), 3u);
}

// ============================================================================================
// Lines
// ============================================================================================

TEST(TaslakTuvali, Izgara) {
    Kamera k;
    k.uzaklik = 200;
    TaslakDuzenleyici d = duzenleyici();
    d.imlec = N{1, 1};
    d.noktalar.clear();
    d.arac = Arac::Sec;
    std::vector<tuval::Cizgi> c;
    tuval::cizgiler(d, k, c);
    // The grid has step 5 and reaches 17 steps to each side. Without the zero line that makes 34
    // positions, each with a horizontal and a vertical line. Two axes and the two strokes of the
    // cursor cross follow.
    ASSERT_EQ(c.size(), 34u * 2 + 2 + 2);
    int ana = 0;
    for (std::size_t i = 0; i < 68; ++i) {
        // Horizontal and vertical lines alternate, so the index tells which coordinate runs along
        // the line and which one is its position.
        const bool yatay = i % 2 == 0;
        const float a = yatay ? c[i].a[0] : c[i].a[1], b = yatay ? c[i].b[0] : c[i].b[1];
        EXPECT_FLOAT_EQ(a, -85);
        EXPECT_FLOAT_EQ(b, 85);
        const float konum = yatay ? c[i].a[1] : c[i].a[0];
        const bool buyuk = c[i].renk == tuval::kAnaIzgara;
        ana += buyuk;
        EXPECT_EQ(buyuk, std::fmod(std::abs(konum), 25.0f) == 0) << konum;
    }
    // Stronger lines lie at ±25, ±50 and ±75: six positions in two directions. Zero is missing
    // because the axes are drawn there.
    EXPECT_EQ(ana, 12);
    EXPECT_EQ(c[68].renk, tuval::kUEkseni);
    EXPECT_EQ(c[69].renk, tuval::kVEkseni);
    // The cursor is at u = 1, so subtracting 1 leaves the length of the cross's arm.
    EXPECT_FLOAT_EQ(c[70].b[0] - 1, static_cast<float>(1.2057713659400522));
    EXPECT_EQ(c[71].renk, tuval::kOnizleme);

    auto iz = tuval::izgara(1.5 * 1e7 * std::tan(k.gorus_acisi / 2), 1);
    ASSERT_TRUE(iz);
    // The step grows by factors of five from the base step: 78125 is 5 to the 7th power. One
    // factor less would need about five times the 52 lines, well over the limit of 60 checked
    // below.
    EXPECT_EQ(iz->adim, 78125);
    EXPECT_EQ(iz->n, 52);
    // Camera distances from 0.001 to nearly 1e8 must all give a grid, with no more than 60 steps
    // to a side.
    for (double u = 0.001; u < 1e8; u *= 3.7) {
        auto g = tuval::izgara(1.5 * u * std::tan(k.gorus_acisi / 2), 0.5);
        ASSERT_TRUE(g);
        EXPECT_LE(g->n, 60);
    }
}

TEST(TaslakTuvali, SonsuzErisim) {
    Kamera k;
    // An infinite distance gives the grid, the axes and the cursor cross no finite size, so they
    // must be left out instead of passing infinite or NaN coordinates on.
    k.uzaklik = std::numeric_limits<double>::infinity();
    TaslakDuzenleyici d = duzenleyici();
    d.taslak.ogeler = {O::Cizgi{{0, 0}, {10, 0}}};
    d.secili = 0;
    d.imlec = N{5, 5};
    // One waiting point and a cursor are what the line tool needs for its preview, the second
    // expected line.
    d.noktalar = {{0, 0}};
    std::vector<tuval::Cizgi> c;
    tuval::cizgiler(d, k, c);
    ASSERT_EQ(c.size(), 2u);  // the element and the preview
    EXPECT_EQ(c[0].renk, tuval::kSeciliOge);
    EXPECT_EQ(c[1].renk, tuval::kOnizleme);
    // NaN makes ordinary comparisons false, so the grid has to turn it down explicitly and return
    // nothing.
    EXPECT_FALSE(tuval::izgara(std::nan(""), 1));
}

// ============================================================================================
// The panel and the view in headless frames
// ============================================================================================

TEST_F(TaslakPaneli, PanelMetinleri) {
    ac(model::Eksen{});
    // The reference may be taken only after ac, which creates the editor, and is valid until that
    // editor is closed.
    TaslakDuzenleyici& d = *u().taslak_duzenleyici;
    d.taslak.ogeler = {O::Cizgi{{0, 0}, {3, 4}}, O::Dikdortgen{{1, 1}, {4, 5}},
                       O::Daire{{0, 0}, 2}};
    kare();
    EXPECT_EQ(metin("taslak.baslik"), "Taslak");
    // The keys follow the numeric order of the tools, so changing the order of the enumeration
    // moves the buttons too: 1 is the line and 6 the polygon.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(metin("taslak.arac." + std::to_string(i)),
                  taslak_duzenleyici::etiket(static_cast<Arac>(i)));
    EXPECT_TRUE(ekran.bul("taslak.arac.1")->secili);
    EXPECT_EQ(metin("taslak.ipucu"), taslak::arac_bilgisi(Arac::Cizgi).ipucu);
    EXPECT_EQ(metin("taslak.ogeler"), "Öğeler (3)");
    EXPECT_EQ(metin("taslak.oge.1"), "1. Çizgi");
    EXPECT_EQ(metin("taslak.oge.2"), "2. Dikdörtgen");
    // The line from (0, 0) to (3, 4) has length 5; the rectangle from (1, 1) to (4, 5) measures 3
    // by 4.
    EXPECT_EQ(metin("taslak.uzunluk"), "uzunluk 5.000 mm");
    EXPECT_EQ(metin("taslak.olcu"), "3.000 × 4.000 mm");
    // The side count belongs to the polygon tool and is hidden while another tool is active.
    EXPECT_EQ(ekran.bul("Kenar sayısı:"), nullptr);
    // the pointer is off the view: no cursor read-out
    EXPECT_EQ(ekran.bul("taslak.imlec"), nullptr);
    tikla("taslak.arac.6");
    EXPECT_EQ(d.arac, Arac::Cokgen);
    EXPECT_TRUE(ekran.bul("Kenar sayısı:"));
    EXPECT_EQ(metin("taslak.ipucu"), "Merkeze, sonra bir köşeye tıklayın.");
    // a tool click empties the points, also for the active tool
    d.noktalar = {{1, 1}};
    tikla("taslak.arac.6");
    EXPECT_TRUE(d.noktalar.empty());
}

TEST_F(TaslakPaneli, ImlecOkumasi) {
    ac(model::Eksen{});
    u().taslak_duzenleyici->yapis = false;
    // the view's point for (1, −2.5): the camera looks along −Z at the origin
    ekran.fare_x = 700;
    ekran.fare_y = 400;
    // Two frames: the first lets the view set the cursor, the second lets the panel show it.
    kareler(2);
    ASSERT_TRUE(u().taslak_duzenleyici->imlec);
    const N p = *u().taslak_duzenleyici->imlec;
    EXPECT_EQ(metin("taslak.imlec"), fmt::format("u = {:.3f}  v = {:.3f}", p.u, p.v));
    u().taslak_duzenleyici->yapis = true;
    kare();
    const N q = *u().taslak_duzenleyici->imlec;
    // With the step at 1 a snapped coordinate is a whole number, which holds wherever the pointer
    // happens to hit the plane.
    EXPECT_EQ(q.u, std::round(q.u));
    EXPECT_EQ(q.v, std::round(q.v));
    EXPECT_EQ(tuval::yapistir(*u().taslak_duzenleyici, {1, -2.5}, 0), (N{1, -3}));
    // the panel shows the cursor the view left in the previous frame
    ekran.fare_x = -1;
    ekran.fare_y = -1;
    u().taslak_duzenleyici->imlec = N{1, -2.5};
    kare();
    EXPECT_EQ(metin("taslak.imlec"), "u = 1.000  v = -2.500");
    EXPECT_FALSE(u().taslak_duzenleyici->imlec);  // the pointer is off the view
    kare();
    EXPECT_EQ(ekran.bul("taslak.imlec"), nullptr);
}

TEST_F(TaslakPaneli, Alanlar) {
    ac(model::Eksen{});
    TaslakDuzenleyici& d = *u().taslak_duzenleyici;
    d.arac = Arac::Cokgen;
    d.taslak.ogeler = {O::Cokgen{{0, 0}, 5, 6, 0}};
    kare();
    // This count is for polygons still to be drawn, while \"Kenar\" below edits the one already in
    // the sketch. Both are held within 3 to 64.
    yaz("Kenar sayısı:", U"100");
    EXPECT_EQ(d.kenar_sayisi, 64u);
    yaz("Kenar sayısı:", U"1");
    EXPECT_EQ(d.kenar_sayisi, 3u);
    yaz("Kenar", U"100");
    EXPECT_EQ(d.taslak.ogeler[0].al<O::Cokgen>()->kenar, 64u);
    yaz("Kenar", U"1");
    EXPECT_EQ(d.taslak.ogeler[0].al<O::Cokgen>()->kenar, 3u);
    // The grid step has an upper limit of 100.
    yaz("Izgara:", U"500");
    EXPECT_EQ(d.izgara, 100);
    yaz("Yarıçap", U"0");
    EXPECT_EQ(d.taslak.ogeler[0].al<O::Cokgen>()->r, 0);  // kept; the regeneration reports it
}

TEST_F(TaslakPaneli, CopKutusu) {
    ac(model::Eksen{});
    TaslakDuzenleyici& d = *u().taslak_duzenleyici;
    d.taslak.ogeler = {O::Cizgi{{0, 0}, {1, 0}}, O::Daire{{0, 0}, 2}, O::Cizgi{{0, 0}, {0, 1}}};
    d.secili = 0;
    // The keys count from 1 and the list from 0, so this removes the circle at index 1. The
    // selection is cleared although the selected line at index 0 remains.
    tikla("taslak.sil.2");
    ASSERT_EQ(d.taslak.ogeler.size(), 2u);
    EXPECT_TRUE(d.taslak.ogeler[1].al<O::Cizgi>());
    EXPECT_EQ(d.secili, std::nullopt);
    tikla("taslak.oge.2");
    // The second row is index 1, the line that moved up when the circle went.
    EXPECT_EQ(d.secili, 1u);
}

TEST_F(TaslakPaneli, VazgecBosFormuKapatir) {
    auto rev = u().revizyon;
    tikla("Ekstrüzyon");
    ASSERT_TRUE(u().taslak_duzenleyici);
    EXPECT_EQ(u().revizyon, rev + 1);
    // Nothing was drawn and the form was new, so giving up the sketch closes the form as well.
    // Opening and closing each raise the revision by one.
    tikla("taslak.vazgec");
    EXPECT_FALSE(u().taslak_duzenleyici);
    EXPECT_FALSE(u().form);
    EXPECT_EQ(u().revizyon, rev + 2);
}

TEST_F(TaslakPaneli, YenidenAcVeVazgec) {
    const std::vector<O> eski{O::Cizgi{{0, 0}, {5, 0}}, O::Cizgi{{5, 0}, {5, 5}}};
    u().form =
        form::Form{std::nullopt, std::nullopt, {}, T(T::Ekstruzyon{model::Taslak{{}, eski}, 10})};
    kare();
    EXPECT_EQ(metin("form.taslak"), "Taslak: 2 öğe");
    tikla("form.taslak_duzenle");
    ASSERT_TRUE(u().taslak_duzenleyici);
    EXPECT_EQ(u().taslak_duzenleyici->taslak.ogeler, eski);
    // The editor works on a copy of the sketch: the circle added here is gone after cancelling,
    // and the form keeps its two lines.
    u().taslak_duzenleyici->taslak.ogeler.push_back(O::Daire{{0, 0}, 1});
    tikla("taslak.vazgec");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->tur.al<T::Ekstruzyon>()->taslak.ogeler, eski);
    // an empty sketch finished stays empty in the form
    u().form->tur.al<T::Ekstruzyon>()->taslak.ogeler.clear();
    tikla("form.taslak_duzenle");
    // Finishing keeps the form open even with an empty sketch, whereas cancelling a new, empty one
    // closes it.
    tikla("taslak.bitir");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(metin("form.taslak"), "Taslak: 0 öğe");
}

TEST_F(TaslakPaneli, GorunumdeCizipBitir) {
    tikla("Ekstrüzyon");
    ASSERT_TRUE(u().taslak_duzenleyici);
    const auto rev = u().revizyon;
    // Three clicks with the line tool draw a chain of two lines. The points lie far enough apart
    // that none of them coincide after snapping.
    for (auto [x, y] :
         {std::pair(600.0f, 300.0f), std::pair(700.0f, 300.0f), std::pair(700.0f, 450.0f)})
        gorunume_tikla(x, y);
    EXPECT_EQ(u().taslak_duzenleyici->taslak.ogeler.size(), 2u);
    EXPECT_EQ(u().revizyon, rev);  // new elements never change the revision
    // the lines reach the renderer's hand-over: the two elements in the element colour
    std::size_t oge = u().cizici->ile([](Cizici& c) {
        // If no lines are waiting to be drawn the count is 0, and the check below fails instead of
        // reading an empty optional.
        if (!c.bekleyen_cizgiler) return std::size_t{0};
        return static_cast<std::size_t>(
            std::count_if(c.bekleyen_cizgiler->begin(), c.bekleyen_cizgiler->end(),
                          [](const auto& l) { return l.renk == tuval::kOge; }));
    });
    EXPECT_EQ(oge, 2u);
    tikla("taslak.bitir");
    EXPECT_FALSE(u().taslak_duzenleyici);
    EXPECT_EQ(metin("form.taslak"), "Taslak: 2 öğe");
    // Once the sketch is finished the document tree is shown again and the toolbar works.
    EXPECT_TRUE(ekran.bul("agac.belge"));
    EXPECT_TRUE(ekran.bul("Kutu")->etkin);
}

TEST_F(TaslakPaneli, YandanBakinca) {
    ac(model::Eksen{});
    // The camera now looks along +X, a direction that lies in the sketch plane, so the pointer has
    // no usable point on it.
    u().kamera.yonlendir({1, 0, 0}, {0, 0, 1});  // the plane seen edge-on
    ekran.fare_x = 700;
    ekran.fare_y = 400;
    kare();
    EXPECT_FALSE(u().taslak_duzenleyici->imlec);
    EXPECT_EQ(ekran.bul("taslak.imlec"), nullptr);
    // Without a cursor a click must leave neither an element nor a waiting point, or a later click
    // would join up with a point that was never chosen.
    gorunume_tikla(700, 400);
    gorunume_tikla(750, 420);
    EXPECT_TRUE(u().taslak_duzenleyici->taslak.ogeler.empty());
    EXPECT_TRUE(u().taslak_duzenleyici->noktalar.empty());
}
