// Icon paths: parsing, arc flattening, the cache; the icon button in headless frames.
#include <gtest/gtest.h>

#include <imgui.h>
#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include <cmath>
#include <set>

#include "basliksiz.h"
#include "gorunum/simge.h"

namespace {

using P = simge::Nokta;
using Cizgiler = std::vector<std::vector<P>>;

void yakin(const P& a, const P& b) {
    EXPECT_NEAR(a[0], b[0], 1e-4);
    EXPECT_NEAR(a[1], b[1], 1e-4);
}

// ASSERT_EQ returns from this helper only. A size mismatch therefore never indexes past the
// shorter list, and the caller goes on to its next path.
void esit(const Cizgiler& gercek, const Cizgiler& beklenen) {
    ASSERT_EQ(gercek.size(), beklenen.size());
    for (std::size_t i = 0; i < gercek.size(); ++i) {
        ASSERT_EQ(gercek[i].size(), beklenen[i].size()) << "çizgi " << i;
        for (std::size_t j = 0; j < gercek[i].size(); ++j) yakin(gercek[i][j], beklenen[i][j]);
    }
}

}  // namespace

// Pairs that follow a command repeat it, and a minus sign or a second decimal point starts a new
// number. In "M4 17l8 4 8-4-8-4z" the relative steps lead from (4, 17) to (12, 21), (20, 17) and
// (12, 13), and z adds the starting point again. Each M opens a new line.
TEST(SimgeYolu, DuzCizgiler) {
    struct Durum {
        const char* yol;
        Cizgiler beklenen;
    };
    // Bad input gives no error: what was read before it is kept, as with the unsupported C, the
    // numbers after z or the half pair in "L3". A line of a single point is dropped, so "M5 5"
    // leaves nothing. An arc with a zero radius becomes a straight segment.
    const Durum durumlar[] = {
        {"M12 3v18", {{{12, 3}, {12, 21}}}},
        {"M12 3v18 M3 12h18", {{{12, 3}, {12, 21}}, {{3, 12}, {21, 12}}}},
        {"M4 17l8 4 8-4-8-4z", {{{4, 17}, {12, 21}, {20, 17}, {12, 13}, {4, 17}}}},
        {"M5 5M1 1L2 2", {{{1, 1}, {2, 2}}}},
        {"M0 0A0 5 0 0 1 10 0", {{{0, 0}, {10, 0}}}},
        {"M0 0L5 5C1 1 2 2", {{{0, 0}, {5, 5}}}},
        {"M4 4h16z5 5", {{{4, 4}, {20, 4}, {4, 4}}}},
        {"M.5.5L1 1", {{{0.5f, 0.5f}, {1, 1}}}},
        {"M1 1L2 2L3", {{{1, 1}, {2, 2}}}},
        {"M1e2 3", {}},
        {"M1", {}},
        {"M-", {}},
        {"", {}},
        {"M1 1;L2 2", {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.yol);
        esit(simge::coz(d.yol).cizgiler, d.beklenen);
    }
}

TEST(SimgeYolu, YaylarParcalanir) {
    // a full circle as two half arcs: 24 segments each
    auto daire = simge::coz("M3 12a9 9 0 1 0 18 0a9 9 0 1 0-18 0").cizgiler;
    ASSERT_EQ(daire.size(), 1u);
    // Two arcs of 24 segments share the point where they meet: 24 + 24 + 1 = 49. That joint is
    // index 24, the far side of the circle around (12, 12).
    ASSERT_EQ(daire[0].size(), 49u);
    yakin(daire[0].back(), {3, 12});
    yakin(daire[0][24], {21, 12});
    for (const P& p : daire[0]) EXPECT_NEAR(std::hypot(p[0] - 12, p[1] - 12), 9, 1e-4);

    // radii too small: scaled up to a half circle of radius 5 around (5, 0)
    auto yarim = simge::coz("M0 0A1 1 0 0 1 10 0").cizgiler;
    ASSERT_EQ(yarim.size(), 1u);
    yakin(yarim[0].back(), {10, 0});
    EXPECT_EQ(yarim[0].size(), 25u);
    for (const P& p : yarim[0]) EXPECT_NEAR(std::hypot(p[0] - 5, p[1]), 5, 1e-4);

    // a quarter arc gives 12 segments, a tiny one 4
    EXPECT_EQ(simge::coz("M0 0A10 10 0 0 1 10 10").cizgiler[0].size(), 13u);
    // A half circle's 24 segments and a quarter's 12 both mean 7.5° each. This arc spans only
    // about 0.001 rad, so the lower limit of 4 segments applies.
    EXPECT_EQ(simge::coz("M0 0A10 10 0 0 1 0.01 0").cizgiler[0].size(), 5u);
}

TEST(SimgeOnbellek, HerMetinBirKezCozulur) {
    // The cache outlives a single test, so only its growth is compared. The paths used here must
    // not have been looked up earlier in the same process.
    const std::size_t once = simge::onbellek_boyutu();
    auto a = simge::onbellekten("M1 1L7 7 M0 0h1");
    auto b = simge::onbellekten("M1 1L7 7 M0 0h1");
    // The same object comes back, not an equal copy.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(simge::onbellek_boyutu(), once + 1);
    simge::onbellekten("M1 1L7 8");
    EXPECT_EQ(simge::onbellek_boyutu(), once + 2);
}

// ============================================================================================
// The button in headless frames
// ============================================================================================

namespace {

// The colours of the vertices a window's draw list holds after a frame.
std::set<ImU32> renkler(const char* pencere) {
    // A window that was never drawn gives an empty set. The set tells which colours occur, not
    // where, so a test has to keep other sources of a colour out of the frame.
    std::set<ImU32> r;
    ImGuiWindow* w = ImGui::FindWindowByName(pencere);
    if (!w) return r;
    for (const ImDrawVert& v : w->DrawList->VtxBuffer) r.insert(v.col);
    return r;
}

// Draws one window with one button and is called anew for every frame. The flags can be changed
// between frames, and the clicks add up over all of them.
struct Dugme {
    bool secili = false, sonuk = false;
    int tiklama = 0;
    void operator()() {
        // A fixed place and size keep the button where it was from frame to frame, so positions
        // recorded in one frame hold in the next.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("deneme", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::BeginDisabled(sonuk);
        if (simge::secimli("d", "M12 3v18", "Kutu", secili)) ++tiklama;
        ImGui::EndDisabled();
        ImGui::End();
    }
};

}  // namespace

TEST(SimgeDugmesi, Boyut) {
    Basliksiz ekran;
    Dugme d;
    ekran.kare([&] { d(); });
    const bilesen::Kayit* k = ekran.bul("d");
    ASSERT_TRUE(k);
    const ImGuiStyle& st = ImGui::GetStyle();
    const ImVec2 yazi = ImGui::CalcTextSize("Kutu");
    EXPECT_FLOAT_EQ(k->x1 - k->x0, yazi.x + 2 * st.FramePadding.x + 26);
    // The content is at least 20 high even when the text is lower, and the button is never lower
    // than an ordinary framed widget.
    EXPECT_FLOAT_EQ(k->y1 - k->y0, std::max(std::max(yazi.y, 20.0f) + 2 * st.FramePadding.y,
                                            ImGui::GetFontSize() + 2 * st.FramePadding.y));
    EXPECT_EQ(k->metin, "Kutu");
}

TEST(SimgeDugmesi, SonukTiklanmazGriCizilir) {
    Basliksiz ekran;
    Dugme d;
    d.sonuk = true;
    ekran.kare([&] { d(); });
    // True although the button ignores the click: the result does not tell whether the button
    // reacted, so the counter is checked separately.
    ASSERT_TRUE(ekran.tikla("d", [&] { d(); }));
    EXPECT_EQ(d.tiklama, 0);
    EXPECT_FALSE(ekran.bul("d")->etkin);
    const auto r = renkler("deneme");
    // Both greys appear only while disabled; the blue checked next belongs to the enabled drawing.
    EXPECT_TRUE(r.count(IM_COL32(170, 170, 170, 255)));
    EXPECT_TRUE(r.count(IM_COL32(150, 150, 150, 255)));
    EXPECT_FALSE(r.count(IM_COL32(40, 70, 120, 255)));

    d.sonuk = false;
    ASSERT_TRUE(ekran.tikla("d", [&] { d(); }));
    EXPECT_EQ(d.tiklama, 1);
    EXPECT_TRUE(renkler("deneme").count(IM_COL32(40, 70, 120, 255)));
}

TEST(SimgeDugmesi, SeciliZemin) {
    Basliksiz ekran;
    Dugme d;
    // Inside the 400 × 300 window but away from the button, so the hover colour cannot hide the
    // selected background.
    ekran.fare_x = 390;
    ekran.fare_y = 290;
    // Style colours come from the current ImGui context, so they are read after the harness has
    // been set up.
    const ImU32 secim = ImGui::GetColorU32(ImGuiCol_Header);
    const ImU32 uzerinde = ImGui::GetColorU32(ImGuiCol_ButtonHovered);
    d.secili = true;
    ekran.kare([&] { d(); });
    EXPECT_TRUE(renkler("deneme").count(secim));
    d.secili = false;
    ekran.kare([&] { d(); });
    EXPECT_FALSE(renkler("deneme").count(secim));
    EXPECT_FALSE(renkler("deneme").count(uzerinde));
    // Copied, so the position stays usable whatever the next frames do to the harness's records.
    const bilesen::Kayit k = *ekran.bul("d");
    ekran.fare_x = (k.x0 + k.x1) / 2;
    ekran.fare_y = (k.y0 + k.y1) / 2;
    // ImGui works out hovering from the mouse position and the windows it already knows; a second
    // frame lets that settle.
    ekran.kareler(2, [&] { d(); });
    EXPECT_TRUE(renkler("deneme").count(uzerinde));
}

TEST(SimgeDugmesi, GorunmeyenDugmeOnbellegeDokunmaz) {
    Basliksiz ekran;
    const std::size_t once = simge::onbellek_boyutu();
    ekran.kare([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("kirpik", nullptr, ImGuiWindowFlags_NoDecoration);
        // Far below the 100 high window, so the button is clipped. It must return before looking
        // up its path, which no other test uses: a lookup would show as growth of the cache. It
        // leaves no record either.
        ImGui::SetCursorPosY(5000);
        simge::secimli("gizli", "M1 2L3 4 M9 9h1", "Gizli", false);
        ImGui::End();
    });
    EXPECT_EQ(simge::onbellek_boyutu(), once);
    EXPECT_EQ(ekran.bul("gizli"), nullptr);
}
