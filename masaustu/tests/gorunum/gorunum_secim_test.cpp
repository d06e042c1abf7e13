// The 3D view in headless frames on a real session with the default box (50 × 30 × 20 at the
// origin), view fitted: navigation input, hover, click and box selection, hand-over, overlays.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "gorunum/gorunum.h"
#include "uygulama_tezgahi.h"

namespace {

using Nokta = std::array<float, 2>;

// Tests work in screen points: they project known places of the box with the live camera, move a
// simulated mouse there, run frames and read the application's state. Input fields of ekran keep
// their values until a test changes them, so a held Ctrl or button also acts in later frames.
class GorunumSecim : public UygulamaTesti {
protected:
    GorunumSecim() : UygulamaTesti("gorunum") {}
    // The application has to exist before the box is added, and the box before the view is fitted.
    // A failed assertion here makes GoogleTest skip the test body.
    void SetUp() override {
        olustur();
        parca = kutu_ekle();
        ASSERT_NE(parca, 0u);
        uyg->sigdir();
        // The pointer starts outside the window, so nothing is hovered before a test moves it.
        ekran.fare_x = ekran.fare_y = -1;
        // two frames: the toolbar row fits its height to its buttons in the second
        kare();
        kare();
    }

    // Reads the view's place from the ImGui window of the last frame. ImGui knows the window only
    // after it has been drawn once, so this needs the frames run by SetUp.
    Dikdortgen alan() const {
        ImGuiWindow* w = ImGui::FindWindowByName("##orta");
        return {w->Pos.x, w->Pos.y, w->Size.x, w->Size.y};
    }
    Nokta merkez() const {
        const auto d = alan();
        return {d.x + d.en / 2, d.y + d.boy / 2};
    }
    // The screen point of a world point in the current view.
    Nokta ekrana(const std::array<float, 3>& v) const {
        const auto d = alan();
        // Projection times view, with the aspect ratio of the current area, so the point matches
        // what the view draws now.
        const Matris m = kamera::carp(uyg->kamera.izdusum(kamera::en_boy_orani(d.en, d.boy)),
                                      uyg->kamera.bakis());
        float c[4];
        // The matrix is stored by columns: m[12 + i] is the translation, added once because the
        // point has w = 1.
        for (int i = 0; i < 4; ++i)
            c[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i];
        // After division by w, x and y run from -1 to 1. They are mapped to the area, with y
        // flipped because screen y grows downwards: y = 1 lands on the top edge d.y.
        return {d.x + (c[0] / c[3] + 1) / 2 * d.en, d.y + (1 - c[1] / c[3]) / 2 * d.boy};
    }
    // Runs a frame as well, so the hover result already belongs to the new position on return.
    void fare(Nokta p) {
        ekran.fare_x = p[0];
        ekran.fare_y = p[1];
        kare();
    }
    // Move, press, release, settle; `kayma` moves the pointer while the button is down.
    void tikla(Nokta p, float kayma = 0) {
        // Hovering, pressing, moving and releasing take separate frames, because ImGui finds
        // clicks and drags by comparing the button between frames.
        fare(p);
        ekran.fare_basili = true;
        kare();
        ekran.fare_x += kayma;
        kare();
        ekran.fare_basili = false;
        kare();
        kare();
    }
    // The order of the corners matters: a lies where the button goes down, and its side relative
    // to b decides between the enclosing and the touching box.
    void kutu(Nokta a, Nokta b) { ekran.surukle(a[0], a[1], b[0], b[1], govde()); }
    // Finds the top face by geometry instead of relying on a fixed number: n has z = 1 and o has z
    // = 20, both within 1e-9. Faces count from 1, so 0 can mean that none was found.
    std::uint32_t ust_yuz() const {
        for (std::int32_t y = 1; y <= 6; ++y) {
            auto e = uyg->oturum.yuz_duzlemi(parca, y);
            if (e && std::fabs(e->n[2] - 1) < 1e-9 && std::fabs(e->o[2] - 20) < 1e-9) return y;
        }
        return 0;
    }
    const occ::Ag& ag() const { return *uyg->oturum.aglar.at(parca); }
    // The screen rectangle around every node of the box, widened by `pay`.
    std::pair<Nokta, Nokta> cevre(float pay) const {
        // The corners start inside out, so the first node replaces them both.
        Nokta a{1e9f, 1e9f}, b{-1e9f, -1e9f};
        const auto& k = ag().konumlar;
        for (std::size_t i = 0; i < k.size(); i += 3) {
            const Nokta p = ekrana({k[i], k[i + 1], k[i + 2]});
            a = {std::min(a[0], p[0]), std::min(a[1], p[1])};
            b = {std::max(b[0], p[0]), std::max(b[1], p[1])};
        }
        // Returns the upper left corner first; passing the pair to kutu in this order therefore
        // drags from left to right.
        return {{a[0] - pay, a[1] - pay}, {b[0] + pay, b[1] + pay}};
    }

    std::uint64_t parca = 0;
};

}  // namespace

// ============================================================================================
// Hover
// ============================================================================================

TEST_F(GorunumSecim, MerkezdekiUstYuz) {
    // The fitted view shows the top face at its centre, which the tests below use as their
    // standard target.
    const std::uint32_t ust = ust_yuz();
    ASSERT_NE(ust, 0u);
    for (SecimKipi kip : {SecimKipi::Akilli, SecimKipi::Yuz}) {
        uyg->secim_modu = kip;
        fare(merkez());
        // Stops the test here if nothing is hovered, since the next lines dereference the
        // optional.
        ASSERT_TRUE(uyg->uzerindeki) << static_cast<int>(kip);
        EXPECT_EQ(uyg->uzerindeki->parca, parca);
        EXPECT_EQ(uyg->uzerindeki->yuz, ust);
        EXPECT_EQ(uyg->uzerindeki->kenar, 0u);
        EXPECT_EQ(ekran.metin("gorunum.uzerindeki"), "Parça 1 • yüz " + std::to_string(ust));
    }
    // In body mode the hit names the part alone; face, edge and vertex stay 0.
    uyg->secim_modu = SecimKipi::Govde;
    fare(merkez());
    ASSERT_TRUE(uyg->uzerindeki);
    EXPECT_EQ(uyg->uzerindeki->yuz, 0u);
    EXPECT_EQ(uyg->uzerindeki->kenar, 0u);
    EXPECT_EQ(uyg->uzerindeki->kose, 0u);
    EXPECT_EQ(ekran.metin("gorunum.uzerindeki"), "Parça 1 • gövde");
}

TEST_F(GorunumSecim, KenarOrtasiVeGizliKose) {
    // a segment of the top face's border, at its midpoint
    const auto& k = ag().kenarlar;
    // A segment takes six floats, two end points, so indices 2 and 5 are the z values. The loop
    // has no bound of its own: it relies on the box having an edge in the plane z = 20.
    std::size_t s = 0;
    while (!(k[6 * s + 2] == 20 && k[6 * s + 5] == 20)) ++s;
    const std::array<float, 3> orta_nokta{(k[6 * s] + k[6 * s + 3]) / 2,
                                          (k[6 * s + 1] + k[6 * s + 4]) / 2, 20};
    uyg->secim_modu = SecimKipi::Kenar;
    fare(ekrana(orta_nokta));
    ASSERT_TRUE(uyg->uzerindeki);
    // kenar_nolari holds one edge number per segment, so the segment index s leads straight to it.
    EXPECT_EQ(uyg->uzerindeki->kenar, static_cast<std::uint32_t>(ag().kenar_nolari[s]));
    EXPECT_EQ(uyg->uzerindeki->yuz, 0u);
    // The pointer stays on the edge and only the mode changes; one frame is enough to work out the
    // hover again.
    uyg->secim_modu = SecimKipi::Yuz;
    kare();
    ASSERT_TRUE(uyg->uzerindeki);
    EXPECT_EQ(uyg->uzerindeki->kenar, 0u) << "never an edge in face mode";

    // the vertex farthest from the eye lies behind the body
    const auto& v = ag().koseler;
    std::size_t en_uzak = 0;
    double en_derin = -1e300;
    // The dot product with the view direction orders the vertices by depth. The eye's own position
    // would shift the values equally, so it can be left out.
    for (std::size_t i = 0; i < v.size() / 3; ++i) {
        const double t = v[3 * i] * uyg->kamera.ileri[0] + v[3 * i + 1] * uyg->kamera.ileri[1] +
                         v[3 * i + 2] * uyg->kamera.ileri[2];
        if (t > en_derin) en_derin = t, en_uzak = i;
    }
    uyg->secim_modu = SecimKipi::Kose;
    // Vertices can be picked through the body: the farthest one is hit although faces lie in front
    // of it.
    fare(ekrana({v[3 * en_uzak], v[3 * en_uzak + 1], v[3 * en_uzak + 2]}));
    ASSERT_TRUE(uyg->uzerindeki);
    // The index counts from 0, the vertex number from 1.
    EXPECT_EQ(uyg->uzerindeki->kose, en_uzak + 1);
    EXPECT_EQ(uyg->uzerindeki->yuz, 0u);
    EXPECT_EQ(ekran.metin("gorunum.uzerindeki"), "Parça 1 • köşe " + std::to_string(en_uzak + 1));
}

TEST_F(GorunumSecim, GorunumDisindaVeyaPencereAltindaIsabetYok) {
    fare({5, 400});  // over the left panel
    EXPECT_FALSE(uyg->uzerindeki);
    EXPECT_EQ(ekran.bul("gorunum.uzerindeki"), nullptr);
    const Nokta m = merkez();
    // Draws an extra window of 80 × 80 points centred on the pointer. The point is captured by
    // value because the function is called later, in the frames.
    ek_govde = [m] {
        ImGui::SetNextWindowPos(ImVec2(m[0] - 40, m[1] - 40));
        ImGui::SetNextWindowSize(ImVec2(80, 80));
        ImGui::Begin("ortadaki pencere");
        ImGui::End();
    };
    fare(m);
    // ImGui decides at the start of a frame which window is hovered, from the windows it already
    // knows. The new window therefore covers the view only from the second frame on.
    kare();
    EXPECT_FALSE(uyg->uzerindeki);
}

// ============================================================================================
// Click
// ============================================================================================

TEST_F(GorunumSecim, TiklamaSecerCtrlTiklamaKaldirir) {
    const std::uint32_t ust = ust_yuz();
    // Cleared first, so that the click has to be what makes the part active.
    uyg->aktif_parca.reset();
    const std::uint64_t r = uyg->revizyon;
    tikla(merkez());
    EXPECT_EQ(uyg->secim, (std::vector<form::Secim>{{parca, ust, 0, 0}}));
    EXPECT_EQ(uyg->aktif_parca, parca);
    EXPECT_EQ(uyg->revizyon, r + 1);
    // Ctrl toggles: the first click on the selected face removes it, the second adds it again,
    // which brings the revision to r + 3.
    ekran.ctrl = true;
    tikla(merkez());
    EXPECT_TRUE(uyg->secim.empty());
    EXPECT_EQ(uyg->revizyon, r + 2);
    tikla(merkez());
    EXPECT_EQ(uyg->secim.size(), 1u);
    // Ctrl-click on empty space keeps, a plain click empties; each counts
    const Nokta bos{alan().x + 20, alan().y + alan().boy - 30};
    tikla(bos);
    EXPECT_EQ(uyg->secim.size(), 1u);
    // The click changed nothing in the selection, but the revision still goes up.
    EXPECT_EQ(uyg->revizyon, r + 4);
    ekran.ctrl = false;
    tikla(bos);
    EXPECT_TRUE(uyg->secim.empty());
    EXPECT_EQ(uyg->revizyon, r + 5);
}

// While a form is open, clicks and boxes go on filling the selection but must leave the active
// part alone.
TEST_F(GorunumSecim, FormAcikkenEtkinParcaDegismez) {
    uyg->aktif_parca.reset();
    uyg->form = form::Form{};
    tikla(merkez());
    EXPECT_EQ(uyg->secim.size(), 1u);
    EXPECT_FALSE(uyg->aktif_parca);
    const auto [a, b] = cevre(20);
    uyg->secim_modu = SecimKipi::Yuz;
    kutu(a, b);
    EXPECT_EQ(uyg->secim.size(), 6u);
    EXPECT_FALSE(uyg->aktif_parca);
}

TEST_F(GorunumSecim, KucukKaymaTiklamadir) {
    // Three points of movement are still a click: the face is selected and no box start is left
    // behind.
    tikla(merkez(), 3);
    EXPECT_EQ(uyg->secim, (std::vector<form::Secim>{{parca, ust_yuz(), 0, 0}}));
    EXPECT_FALSE(uyg->kutu_baslangici);
}

// ============================================================================================
// Box
// ============================================================================================

TEST_F(GorunumSecim, InceKutuHicbirSeyYapmaz) {
    // Filled beforehand, since a box that was wrongly carried out would replace or empty it.
    uyg->secim = {{parca, 1, 0, 0}};
    const std::uint64_t r = uyg->revizyon;
    const Nokta m = merkez();
    // 100 points wide but only 3 high: being thin in one direction is enough for the box to be
    // dropped, without even a new revision.
    kutu({m[0] - 50, m[1]}, {m[0] + 50, m[1] + 3});
    EXPECT_EQ(uyg->secim, (std::vector<form::Secim>{{parca, 1, 0, 0}}));
    EXPECT_EQ(uyg->revizyon, r);
    EXPECT_FALSE(uyg->kutu_baslangici);
}

TEST_F(GorunumSecim, SoldanSagaButunKutuYuzKipinde) {
    uyg->secim_modu = SecimKipi::Yuz;
    uyg->aktif_parca.reset();
    const std::uint64_t r = uyg->revizyon;
    // A margin of 20 points keeps all nodes of the box well inside the rectangle.
    const auto [a, b] = cevre(20);
    kutu(a, b);
    std::vector<form::Secim> beklenen;
    // The comparison includes the order, so the faces must come in ascending number. All six
    // together count as one revision.
    for (std::uint32_t y = 1; y <= 6; ++y) beklenen.push_back({parca, y, 0, 0});
    EXPECT_EQ(uyg->secim, beklenen);
    EXPECT_EQ(uyg->aktif_parca, parca);
    EXPECT_EQ(uyg->revizyon, r + 1);
}

TEST_F(GorunumSecim, SagdanSolaDegenGovdeSoldanSagaYalnizIcindekiYuzler) {
    const Nokta m = merkez();
    // Both boxes run from top to bottom and cover the same 20 × 20 points; only the horizontal
    // direction differs. Right to left takes what it touches, and the result is the whole body,
    // with face 0.
    kutu({m[0] + 10, m[1] - 10}, {m[0] - 10, m[1] + 10});
    EXPECT_EQ(uyg->secim, (std::vector<form::Secim>{{parca, 0, 0, 0}}));
    // the same box left to right: no face lies entirely inside
    kutu({m[0] - 10, m[1] - 10}, {m[0] + 10, m[1] + 10});
    // An enclosing box that finds nothing also empties the earlier selection when Ctrl is not
    // held.
    EXPECT_TRUE(uyg->secim.empty());
    // around the top face's corners: the top face, and only faces entirely inside
    Nokta a{1e9f, 1e9f}, b{-1e9f, -1e9f};
    // Projects the four corners at z = 20 and collects their screen rectangle; the drag then adds
    // 2 points on the sides so that the corners lie inside.
    for (float x : {0.f, 50.f})
        for (float y : {0.f, 30.f}) {
            const Nokta p = ekrana({x, y, 20});
            a = {std::min(a[0], p[0]), std::min(a[1], p[1])};
            b = {std::max(b[0], p[0]), std::max(b[1], p[1])};
        }
    kutu({a[0] - 2, a[1] - 2}, {b[0] + 2, b[1] + 2});
    // Searches instead of comparing the whole list, because other faces may also fit into this
    // rectangle.
    EXPECT_NE(std::find(uyg->secim.begin(), uyg->secim.end(), form::Secim{parca, ust_yuz(), 0, 0}),
              uyg->secim.end());
    EXPECT_LT(uyg->secim.size(), 6u);
    for (const auto& s : uyg->secim) EXPECT_NE(s.yuz, 0u);
}

// With Ctrl a box adds to the selection. The top face is already there and keeps its first place,
// and the other five follow: 1 + 5 = 6.
TEST_F(GorunumSecim, CtrlKutuTekrarEklemez) {
    uyg->secim_modu = SecimKipi::Yuz;
    tikla(merkez());
    const form::Secim ust{parca, ust_yuz(), 0, 0};
    ASSERT_EQ(uyg->secim, std::vector<form::Secim>{ust});
    ekran.ctrl = true;
    const auto [a, b] = cevre(20);
    kutu(a, b);
    EXPECT_EQ(uyg->secim.size(), 6u);
    EXPECT_EQ(uyg->secim.front(), ust);
    EXPECT_EQ(std::count(uyg->secim.begin(), uyg->secim.end(), ust), 1);
}

TEST_F(GorunumSecim, LastikBantYalnizSuruklerken) {
    const Nokta m = merkez();
    fare(m);
    ekran.fare_basili = true;
    kare();
    // Pressing alone draws no band; the pointer has to move first.
    EXPECT_EQ(ekran.bul("gorunum.kutu"), nullptr);
    ekran.fare_x += 60;
    ekran.fare_y += 40;
    kare();
    ASSERT_NE(ekran.bul("gorunum.kutu"), nullptr);
    // The band's secili flag carries the drag direction: true for the enclosing box.
    EXPECT_TRUE(ekran.bul("gorunum.kutu")->secili) << "left to right";
    ASSERT_TRUE(uyg->kutu_baslangici);
    // The start stays at the press position while the pointer moves on.
    EXPECT_EQ((*uyg->kutu_baslangici)[0], m[0]);
    // From 60 points right of the start to 60 points left of it, so the direction flips during the
    // same drag.
    ekran.fare_x -= 120;
    kare();
    ASSERT_NE(ekran.bul("gorunum.kutu"), nullptr);
    EXPECT_FALSE(ekran.bul("gorunum.kutu")->secili) << "right to left";
    ekran.fare_basili = false;
    kare();
    EXPECT_EQ(ekran.bul("gorunum.kutu"), nullptr);
    // The start must be cleared on release, or the next press would find an old one.
    EXPECT_FALSE(uyg->kutu_baslangici);
}

// ============================================================================================
// Navigation in frames
// ============================================================================================

TEST_F(GorunumSecim, SuruklemeVeTekerlek) {
    const Nokta m = merkez();
    const std::uint64_t r = uyg->revizyon;
    // primary drag: a box, never a camera move
    Kamera once = uyg->kamera;
    kutu(m, {m[0] + 100, m[1] + 50});
    EXPECT_EQ(uyg->kamera.ileri, once.ileri);
    EXPECT_EQ(uyg->kamera.hedef, once.hedef);
    // middle drag orbits, with Shift it pans
    auto orta_surukle = [&] {
        fare(m);
        orta_basili = true;
        kare();
        ekran.fare_x += 40;
        kare();
        ekran.fare_x += 10;
        kare();
        orta_basili = false;
        kare();
    };
    once = uyg->kamera;
    orta_surukle();
    EXPECT_NE(uyg->kamera.ileri, once.ileri);
    EXPECT_EQ(uyg->kamera.hedef, once.hedef);
    once = uyg->kamera;
    // Held only around this drag; the wheel steps below run without it.
    ekran.shift = true;
    orta_surukle();
    ekran.shift = false;
    EXPECT_EQ(uyg->kamera.ileri, once.ileri);
    EXPECT_NE(uyg->kamera.hedef, once.hedef);
    // one wheel notch away from the user
    once = uyg->kamera;
    // One notch becomes 50 zoom units, hence the factor exp(-0.0015 · 50) = exp(-0.075).
    ekran.teker = 1;
    fare(m);
    EXPECT_NEAR(uyg->kamera.uzaklik, once.uzaklik * std::exp(-0.075), 1e-9 * once.uzaklik);
    // NaN from the wheel is ignored
    ekran.teker = std::nanf("");
    fare(m);
    EXPECT_NEAR(uyg->kamera.uzaklik, once.uzaklik * std::exp(-0.075), 1e-9 * once.uzaklik);
    // Camera moves do not raise the revision; the one step comes from the primary drag at the
    // beginning.
    EXPECT_EQ(uyg->revizyon, r + 1) << "only the box counted";
}

// ============================================================================================
// Hand-over and overlays
// ============================================================================================

TEST_F(GorunumSecim, TeslimYalnizRevizyondaCizgilerHerKare) {
    // Plays the renderer's part: notes what is waiting, then clears it, so that the next call
    // reports only what later frames handed over.
    auto al = [&] {
        return uyg->cizici->ile([](Cizici& c) {
            const bool parcalar = c.bekleyen_parcalar.has_value();
            const bool cizgiler = c.bekleyen_cizgiler.has_value();
            c.bekleyen_parcalar.reset();
            c.bekleyen_vurgu.reset();
            c.bekleyen_cizgiler.reset();
            return std::pair{parcalar, cizgiler};
        });
    };
    // Parts are handed over only when the revision differs from the one last drawn, so state
    // changes in the tests need this step to reach the renderer.
    ++uyg->revizyon;
    kare();
    EXPECT_EQ(uyg->cizilen_revizyon, uyg->revizyon);
    EXPECT_EQ(al(), std::pair(true, true));
    kare();
    // Without a new revision the frame brings lines but no parts.
    EXPECT_EQ(al(), std::pair(false, true));
    // an unconsumed hand-over is replaced by the newer one
    uyg->secim = {{parca, 0, 0, 0}};
    // Two hand-overs follow without al in between. The first highlights the body, the second
    // nothing, so a size of 0 proves that the newer one won.
    ++uyg->revizyon;
    kare();
    uyg->secim.clear();
    ++uyg->revizyon;
    kare();
    const std::size_t vurgu = uyg->cizici->ile([](Cizici& c) { return c.bekleyen_vurgu->size(); });
    EXPECT_EQ(vurgu, 0u);
    // sketching: ghosts, the sketch hint, no help line, no hover
    uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni({});
    ++uyg->revizyon;
    fare(merkez());
    const bool hayalet = uyg->cizici->ile([](Cizici& c) {
        return !c.bekleyen_parcalar->empty() && c.bekleyen_parcalar->front().hayalet;
    });
    EXPECT_TRUE(hayalet);
    // The sketch hint takes the place of the hover text.
    EXPECT_EQ(ekran.metin("gorunum.uzerindeki"), gorunum::kTaslakIpucu);
    EXPECT_EQ(ekran.bul("gorunum.yardim"), nullptr);
}

TEST_F(GorunumSecim, TaslakSirasindaVurguYok) {
    // A sketch started on a selected face: the face is not highlighted while the sketch is
    // drawn (the opaque highlight would hide the sketch on it), and is again afterwards.
    auto vurgu = [&] {
        // Gives 0 both for no waiting highlight and for an empty one. Clearing it afterwards ties
        // the next reading to the next frame.
        return uyg->cizici->ile([](Cizici& c) {
            const std::size_t n = c.bekleyen_vurgu ? c.bekleyen_vurgu->size() : 0;
            c.bekleyen_vurgu.reset();
            return n;
        });
    };
    uyg->secim = {{parca, 1, 0, 0}};
    ++uyg->revizyon;
    kare();
    const std::size_t secili = vurgu();
    // Without a real highlight to begin with, the checks for 0 and for its return would prove
    // nothing.
    ASSERT_GT(secili, 0u);
    uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni({});
    ++uyg->revizyon;
    kare();
    EXPECT_EQ(vurgu(), 0u);
    EXPECT_EQ(uyg->secim.size(), 1u) << "the selection itself stays";
    // Ending the sketch must bring the same highlight back from the kept selection, without a new
    // click.
    uyg->taslak_duzenleyici.reset();
    ++uyg->revizyon;
    kare();
    EXPECT_EQ(vurgu(), secili);
}

TEST_F(GorunumSecim, YardimSatiriVeBosBelgeIpucu) {
    kare();
    EXPECT_EQ(ekran.metin("gorunum.yardim"), gorunum::yardim_metni(SecimKipi::Akilli));
    EXPECT_EQ(ekran.bul("gorunum.ipucu"), nullptr);
    // a new empty document shows the hint; a hidden part removes it
    uyg->oturum = Oturum::yeni();
    kare();
    EXPECT_EQ(
        ekran.metin("gorunum.ipucu"),
        "Başlamak için araç çubuğundan Ekstrüzyon ya da Kutu seçin,\nveya Dosya → Aç ile STEP / "
        "IGES / TVN dosyası açın.");
    const std::uint64_t p = *uyg->oturum.parca_ekle(std::nullopt);
    // The final false hides the part. The hint thus depends on whether the document has parts, not
    // on whether any is visible.
    ASSERT_TRUE(uyg->oturum.parca_ayarla(p, std::nullopt, std::nullopt, false));
    kare();
    EXPECT_EQ(ekran.bul("gorunum.ipucu"), nullptr);
}

TEST_F(GorunumSecim, KapaliTezgahSonucYuzeyiniKaldirir) {
    // A non-zero key and a legend imitate a result surface still being shown while no workbench is
    // open; a single frame has to clear both.
    uyg->kontur_anahtari = 7;
    uyg->lejant = Lejant{"a", "b", 0, 1, std::nullopt};
    kare();
    EXPECT_EQ(uyg->kontur_anahtari, 0u);
    EXPECT_FALSE(uyg->lejant);
    // An empty contour must actually be waiting: the check fails if none was handed over, and the
    // band count has to be 0 too.
    const bool bos = uyg->cizici->ile([](Cizici& c) {
        return c.bekleyen_kontur && c.bekleyen_kontur->ucgenler.empty() &&
               c.bekleyen_kontur->cizgiler.empty() && c.kontur_bant == 0;
    });
    EXPECT_TRUE(bos);
}
