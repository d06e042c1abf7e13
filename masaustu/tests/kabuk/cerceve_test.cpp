// Panel frames and the status bar in headless frames.
#include <gtest/gtest.h>

#include <imgui.h>
#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include "basliksiz.h"
#include "kabuk/cerceve.h"
#include "kabuk/durum_cubugu.h"

namespace {

// A frame with the full panel set; which side panels are shown is chosen per test.
struct Duzen {
    cerceve::Cerceveler c;
    bool sol = true;
    bool sag = false;
    bool orta_cizildi = false;
    durum_cubugu::Icerik durum;

    // One frame's layout in call order: the strips and the status bar come first, then the side
    // panels, and orta comes last because it fills what they left over. Moving orta earlier would
    // size it before the panels have taken their share.
    void operator()() {
        const ImVec2 ekran = ImGui::GetIO().DisplaySize;
        c.kare_basla(ekran.x, ekran.y);
        c.menu_seridi([] {});
        c.arac_satiri([] { ImGui::TextUnformatted("araçlar"); });
        c.durum_cubugu([&] { durum_cubugu::ciz(durum); });
        // The left panel is laid out before the right one, so it is told the width the right one
        // will take, 300 until that is dragged, or 0 when it is hidden. Without this the left
        // panel could not leave room for it.
        const float sag_beklenen = sag ? c.genislik("form", 300) : 0;
        if (sol) c.sol_panel("agac", 240, sag_beklenen, [] {});
        if (sag) c.sag_panel("form", 300, [] {});
        // orta reports whether its body ran, and at sizes with no room left it did not. The flag
        // is overwritten each frame, so tests see the last frame's result.
        orta_cizildi = c.orta([] {
            // the 3D view's region: a zero size would abort inside the GUI library
            ImGui::InvisibleButton("gorunum", ImGui::GetContentRegionAvail());
        });
    }
};

// Gives -1 when no window of that name exists, a value that fails every width check below instead
// of crashing. The GUI library keeps a window it has once created, so a panel that was not drawn
// this frame still answers with its last size.
float pencere_eni(const char* ad) {
    ImGuiWindow* w = ImGui::FindWindowByName(ad);
    return w ? w->Size.x : -1;
}

}  // namespace

TEST(Cerceve, BaslangicGenislikleri) {
    Basliksiz ekran;
    Duzen d;
    d.sag = true;
    ekran.kareler(2, [&] { d(); });
    EXPECT_EQ(pencere_eni("##panel_agac"), 240);
    EXPECT_EQ(pencere_eni("##panel_form"), 300);
    ImGuiWindow* orta = ImGui::FindWindowByName("##orta");
    ASSERT_NE(orta, nullptr);
    EXPECT_EQ(orta->Pos.x, 240);
    // The centre gets exactly the rest, 1280 - 240 - 300 = 740, so no gap or overlap is allowed
    // between the three columns.
    EXPECT_EQ(orta->Size.x, 1280 - 240 - 300);
    ImGuiWindow* durum = ImGui::FindWindowByName("##durum_cubugu");
    // Vertically the areas must also meet edge to edge: tool row, centre, status bar, with the bar
    // ending at the display height of 800.
    EXPECT_EQ(durum->Pos.y + durum->Size.y, 800);
    EXPECT_EQ(orta->Pos.y + orta->Size.y, durum->Pos.y);
    ImGuiWindow* arac = ImGui::FindWindowByName("##arac_satiri");
    EXPECT_EQ(orta->Pos.y, arac->Pos.y + arac->Size.y);
    EXPECT_GT(arac->Pos.y, 0);  // below the menu strip
}

TEST(Cerceve, SolKenarSurukleme) {
    struct Durum {
        float hedef_x;
        float beklenen;
    };
    // The drag grabs x = 239, one pixel inside the 240 wide panel, and ends at hedef_x - 1. Ending
    // at 319 moves the border by 80, giving 320; ending at 4 would give 5, which is held at the
    // minimum of 96.
    for (const auto& [hedef_x, beklenen] : {Durum{320, 320}, Durum{5, 96}}) {
        // A new screen and layout per case, so the width stored by the first drag does not become
        // the starting point of the second.
        Basliksiz ekran;
        Duzen d;
        ekran.kareler(2, [&] { d(); });
        // the right border of the left panel
        ekran.surukle(239, 400, hedef_x - 1, 400, [&] { d(); });
        ekran.kare([&] { d(); });
        // The 240 passed here is the starting width, so getting 320 or 96 back shows that the drag
        // was stored under "agac".
        EXPECT_EQ(d.c.genislik("agac", 240), beklenen) << hedef_x;
        EXPECT_TRUE(d.orta_cizildi);
    }
}

TEST(Cerceve, AsiriSuruklemeOrtayiKapatmaz) {
    Basliksiz ekran;
    Duzen d;
    d.sag = true;
    ekran.kareler(2, [&] { d(); });
    // The target lies far outside the 1280 wide display, so the limit decides the width and not
    // the pointer.
    ekran.surukle(239, 400, 2000, 400, [&] { d(); });
    ekran.kare([&] { d(); });
    const float sol = pencere_eni("##panel_agac"), sag = pencere_eni("##panel_form");
    EXPECT_GE(sol, 96);
    EXPECT_GE(sag, 96);
    // At least one pixel must remain for the centre. With the right panel at 300, panel_siniri
    // allows the left one 979, which leaves exactly 1.
    EXPECT_GE(1280 - sol - sag, 1);
    EXPECT_TRUE(d.orta_cizildi);
}

TEST(Cerceve, KucukPencere) {
    Basliksiz ekran;
    Duzen d;
    d.sag = true;
    ekran.kareler(2, [&] { d(); });
    struct Boyut {
        float en, boy;
        bool orta;
    };
    // The sizes run in order through one layout, so widths squeezed by a tiny window carry over
    // and the last entry checks the recovery. At 150 wide two minimum panels need 96 + 96 = 192
    // and nothing is left; at 300 wide 108 remain, but a height of 60 is still too little.
    for (const auto& b : {Boyut{150, 120, false}, Boyut{300, 60, false}, Boyut{300, 120, true},
                          Boyut{1, 1, false}, Boyut{0, 0, false}, Boyut{1280, 800, true}}) {
        ekran.boyut(b.en, b.boy);
        ekran.kareler(3, [&] { d(); });
        EXPECT_EQ(d.orta_cizildi, b.orta) << b.en << "×" << b.boy;
    }
    // back to full size: the panels keep at least their minimum and the view is back
    EXPECT_GE(pencere_eni("##panel_agac"), 96);
}

TEST(Cerceve, PanelSiniri) {
    // The other panel's width and one pixel for the centre are taken off: 1280 - 300 - 1 = 979.
    EXPECT_EQ(cerceve::panel_siniri(1280, 300).en_cok, 979);
    EXPECT_EQ(cerceve::panel_siniri(1280, 0).en_cok, 1279);
    // 150 - 96 - 1 = 53 would lie below the minimum, so the upper limit is raised to 96 and the
    // range does not turn inside out.
    EXPECT_EQ(cerceve::panel_siniri(150, 96).en_cok, 96);  // too narrow: the minimum wins
    EXPECT_EQ(cerceve::panel_siniri(150, 96).en_az, 96);
}

TEST(DurumCubugu, Metinler) {
    // The value is rounded, not cut: 1234.5678 becomes .57, and the next case is padded with a
    // zero.
    EXPECT_EQ(durum_cubugu::iki_basamak(1234.5678), "1234.57");
    EXPECT_EQ(durum_cubugu::iki_basamak(98.7), "98.70");
    EXPECT_EQ(durum_cubugu::olcu_metni(30000, 6200), "Hacim 30000.00 mm³  •  Alan 6200.00 mm²");
    EXPECT_EQ(durum_cubugu::secim_metni(2, 1), "Seçim: 2 yüz, 1 kenar");
    EXPECT_EQ(durum_cubugu::parca_metni("Parça 1"), "Etkin parça: Parça 1");
}

TEST(DurumCubugu, Cizim) {
    Basliksiz ekran;
    Duzen d;
    // Nothing is set in the content yet, and each unset part must leave no record at all, not an
    // empty text.
    ekran.kare([&] { d(); });
    EXPECT_EQ(ekran.bul("durum.parca"), nullptr);
    EXPECT_EQ(ekran.bul("durum.olcu"), nullptr);
    EXPECT_EQ(ekran.bul("durum.secim"), nullptr);
    EXPECT_EQ(ekran.bul("durum.donen"), nullptr);

    // A hostile name for a GUI text: "##" and "###" end the visible part of a widget label, and
    // "%s%n" would be read as conversions if the name were used as a format string.
    d.durum.parca_adi = "a##b###c %s%n";
    d.durum.olcu = {{1234.5678, 98.7}};
    // A selection of zero faces and zero edges is set, so it is shown, unlike the unset selection
    // of the first frame.
    d.durum.secim = {{0, 0}};
    d.durum.mesgul = true;
    ekran.kare([&] { d(); });
    EXPECT_EQ(ekran.metin("durum.parca"), "Etkin parça: a##b###c %s%n");
    EXPECT_EQ(ekran.metin("durum.olcu"), "Hacim 1234.57 mm³  •  Alan 98.70 mm²");
    EXPECT_EQ(ekran.metin("durum.secim"), "Seçim: 0 yüz, 0 kenar");
    const bilesen::Kayit* parca = ekran.bul("durum.parca");
    const bilesen::Kayit* olcu = ekran.bul("durum.olcu");
    const bilesen::Kayit* secim = ekran.bul("durum.secim");
    const bilesen::Kayit* donen = ekran.bul("durum.donen");
    // Stops here if a record is missing, since the position checks below dereference all four.
    ASSERT_TRUE(parca && olcu && secim && donen);
    // one row, left to right, the spinner at the right end
    EXPECT_LT(parca->x1, olcu->x0);
    EXPECT_LT(olcu->x1, secim->x0);
    EXPECT_EQ(parca->y0, olcu->y0);
    EXPECT_GT(donen->x0, 1200);
    EXPECT_LE(donen->x1, 1280);
    // the texts are drawn in full, not cut at "##"
    EXPECT_GT(parca->x1 - parca->x0, ImGui::CalcTextSize("Etkin parça: a").x + 20);
}

TEST(Bilesen, EtiketleTiklama) {
    Basliksiz ekran;
    int tiklama = 0;
    // The frame body is a variable because tikla needs to draw it again for the frames of a click;
    // the counter is captured by reference and adds up over them.
    auto govde = [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::Begin("deneme", nullptr, ImGuiWindowFlags_NoSavedSettings);
        if (bilesen::dugme("deneme.tamam", "Tamam")) ++tiklama;
        bilesen::dugme("deneme.kapali", "Kapalı", false);
        ImGui::End();
    };
    // Records come from drawn frames, so one frame must run before bul can find the buttons.
    ekran.kare(govde);
    ASSERT_NE(ekran.bul("deneme.tamam"), nullptr);
    EXPECT_TRUE(ekran.bul("deneme.tamam")->etkin);
    EXPECT_FALSE(ekran.bul("deneme.kapali")->etkin);
    EXPECT_EQ(ekran.metin("deneme.tamam"), "Tamam");
    EXPECT_TRUE(ekran.tikla("deneme.tamam", govde));
    EXPECT_EQ(tiklama, 1);
    // tikla tells whether the widget was found, not whether it reacted: a disabled button still
    // gives true, and the unknown key below gives false.
    EXPECT_TRUE(ekran.tikla("deneme.kapali", govde));
    EXPECT_EQ(tiklama, 1);
    EXPECT_FALSE(ekran.tikla("yok", govde));
}
