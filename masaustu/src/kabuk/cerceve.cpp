/*
 * Cuts the window into ImGui windows anew in each frame. The strips and side panels take their
 * share off one shared rectangle, `serbest_`, and what follows is placed in the remainder, so the
 * order of calls is the layout: `kare_basla` first, then the strips, the left panel, the right
 * panel and `orta` last. Panel widths alone outlive the frame, in `genislikler_`, because the user
 * can drag them.
 */
#include "kabuk/cerceve.h"

#include <imgui.h>

#include <algorithm>

namespace cerceve {
namespace {

// Resizing stays allowed here for the side panels; the fixed areas add `ImGuiWindowFlags_NoResize`
// themselves.
constexpr ImGuiWindowFlags panel_bayraklari =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings;

// Sizes handed to the GUI library are never below one point: zero means "fit the content"
// there, and a negative size trips its assertions.
float en_az_bir(float v) { return std::max(v, 1.0f); }

}  // namespace

Sinir panel_siniri(float ekran_eni, float karsi) {
    Sinir s;
    // 1000 points with 300 opposite give at most 699. With 200 and 150 the result 49 is raised to
    // 96, which keeps `en_cok` from falling below `en_az`, as `std::clamp` requires.
    s.en_cok = std::max(ekran_eni - 1.0f - karsi, s.en_az);
    return s;
}

void Cerceveler::kare_basla(float en, float boy) {
    ekran_en_ = std::max(en, 0.0f);
    ekran_boy_ = std::max(boy, 0.0f);
    serbest_ = {0, 0, ekran_en_, ekran_boy_};
}

void Cerceveler::menu_seridi(const Govde& govde) {
    const float yukseklik = ImGui::GetFrameHeight();
    if (ImGui::BeginMainMenuBar()) {
        govde();
        ImGui::EndMainMenuBar();
    }
    // The strip is taken off even when the menu bar was not begun, so the areas below do not jump.
    serbest_.y += yukseklik;
    serbest_.boy -= yukseklik;
}

void Cerceveler::arac_satiri(const Govde& govde) {
    ImGui::SetNextWindowPos(ImVec2(0, serbest_.y));
    // height 0: the row fits its content
    ImGui::SetNextWindowSize(ImVec2(en_az_bir(ekran_en_), 0));
    ImGui::Begin("##arac_satiri", nullptr, panel_bayraklari | ImGuiWindowFlags_NoResize);
    govde();
    // Must be read before `End`, while the row is still the current window.
    const float yukseklik = ImGui::GetWindowHeight();
    ImGui::End();
    serbest_.y += yukseklik;
    serbest_.boy -= yukseklik;
}

void Cerceveler::durum_cubugu(const Govde& govde) {
    const ImGuiStyle& stil = ImGui::GetStyle();
    const float yukseklik = ImGui::GetFrameHeight() + 2 * stil.WindowPadding.y;
    ImGui::SetNextWindowPos(ImVec2(0, ekran_boy_ - yukseklik));
    ImGui::SetNextWindowSize(ImVec2(en_az_bir(ekran_en_), yukseklik));
    ImGui::Begin("##durum_cubugu", nullptr,
                 panel_bayraklari | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
    govde();
    ImGui::End();
    // Only the height shrinks: the bar lies at the bottom, so the top of the free area stays put.
    serbest_.boy -= yukseklik;
}

float Cerceveler::genislik(const std::string& ad, float varsayilan) const {
    const auto it = genislikler_.find(ad);
    return it == genislikler_.end() ? varsayilan : it->second;
}

float Cerceveler::yan_panel(const std::string& ad, float x, float en, Sinir sinir,
                            const Govde& govde) {
    const float boy = en_az_bir(serbest_.boy);
    ImGui::SetNextWindowPos(ImVec2(x, serbest_.y));
    ImGui::SetNextWindowSize(ImVec2(en, boy));
    // Equal minimum and maximum heights leave only the width free to drag.
    ImGui::SetNextWindowSizeConstraints(ImVec2(sinir.en_az, boy), ImVec2(sinir.en_cok, boy));
    const std::string pencere_adi = "##panel_" + ad;
    ImGui::Begin(pencere_adi.c_str(), nullptr, panel_bayraklari);
    govde();
    const float yeni = ImGui::GetWindowWidth();
    ImGui::End();
    // `Begin` applies a drag after the size set above, so the width read back may differ from
    // `en`. Without storing it, the next frame would undo the drag.
    genislikler_[ad] = yeni;
    return yeni;
}

void Cerceveler::sol_panel(const std::string& ad, float varsayilan, float karsi_beklenen,
                           const Govde& govde) {
    // The right panel is laid out later, so its width has to be announced by the caller.
    const Sinir sinir = panel_siniri(ekran_en_, karsi_beklenen);
    const float en = std::clamp(genislik(ad, varsayilan), sinir.en_az, sinir.en_cok);
    const float alinan = yan_panel(ad, serbest_.x, en, sinir, govde);
    serbest_.x += alinan;
    serbest_.en -= alinan;
}

void Cerceveler::sag_panel(const std::string& ad, float varsayilan, const Govde& govde) {
    // `serbest_.x` starts at 0 and is moved only by the left panel, so here it equals that panel's
    // width; this relies on `sol_panel` having run before.
    const Sinir sinir = panel_siniri(ekran_en_, serbest_.x);
    const float en = std::clamp(genislik(ad, varsayilan), sinir.en_az, sinir.en_cok);
    // The panel is anchored at the right edge: a drag of its left border changes the width
    // while the position follows in the next frame.
    const float alinan = yan_panel(ad, ekran_en_ - en, en, sinir, govde);
    serbest_.en -= alinan;
}

bool Cerceveler::orta(const Govde& govde) {
    if (serbest_.en < 1.0f || serbest_.boy < 1.0f) return false;
    ImGui::SetNextWindowPos(ImVec2(serbest_.x, serbest_.y));
    ImGui::SetNextWindowSize(ImVec2(serbest_.en, serbest_.boy));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##orta", nullptr,
                 panel_bayraklari | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // `Begin` has already taken both values for this window; popping them before the body gives
    // its own windows the normal style again.
    ImGui::PopStyleVar(2);
    govde();
    ImGui::End();
    return true;
}

}  // namespace cerceve
