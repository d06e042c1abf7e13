/*
 * Draws text, buttons, a busy arc and a separator with Dear ImGui, and notes the drawn items while
 * the recorder is on. A note is taken from ImGui's last-item data, so `son_ogeyi_kaydet` must run
 * before another item is submitted. The notes go into one process-wide list, which this code only
 * appends to.
 */
#include "kabuk/bilesen.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

namespace bilesen {

void son_ogeyi_kaydet(std::string_view anahtar, std::string_view metin, bool secili) {
    Kaydedici& k = kaydedici();
    if (!k.acik) return;
    const ImGuiLastItemData& son = GImGui->LastItemData;
    Kayit r;
    r.anahtar = anahtar;
    r.x0 = son.Rect.Min.x;
    r.y0 = son.Rect.Min.y;
    r.x1 = son.Rect.Max.x;
    r.y1 = son.Rect.Max.y;
    r.etkin = (son.InFlags & ImGuiItemFlags_Disabled) == 0;
    r.secili = secili;
    r.metin = metin;
    k.kayitlar.push_back(std::move(r));
}

// Searches from the end, so a key recorded twice gives the newer note. The pointer leads into the
// vector and may dangle after the next recording.
const Kayit* Kaydedici::bul(std::string_view anahtar) const {
    for (auto it = kayitlar.rbegin(); it != kayitlar.rend(); ++it)
        if (it->anahtar == anahtar) return &*it;
    return nullptr;
}

Kaydedici& kaydedici() {
    static Kaydedici k;
    return k;
}

void yazi(std::string_view anahtar, std::string_view metin) {
    ImGui::TextUnformatted(metin.data(), metin.data() + metin.size());
    son_ogeyi_kaydet(anahtar, metin);
}

void yazi(std::string_view anahtar, std::string_view metin, ImFont* yuz) {
    if (yuz) ImGui::PushFont(yuz);
    yazi(anahtar, metin);
    if (yuz) ImGui::PopFont();
}

bool dugme(std::string_view anahtar, std::string_view etiket, bool etkin) {
    // The key supplies the ID, which lets every button share the label "##d"; equal keys in one ID
    // scope would clash.
    ImGui::PushID(anahtar.data(), anahtar.data() + anahtar.size());
    ImGui::BeginDisabled(!etkin);
    // "##" in a label would hide the rest and "###" would change the ID: the visible text is
    // drawn over an ID-only button of the text's size.
    const ImVec2 metin_boyu = ImGui::CalcTextSize(etiket.data(), etiket.data() + etiket.size());
    const ImVec2 dolgu = ImGui::GetStyle().FramePadding;
    // Padding counts on both sides: a 40×13 text with 4×3 padding gives a 48×19 button, its text
    // starting at (4, 3).
    const bool tiklandi = ImGui::Button("##d", metin_boyu + dolgu * 2);
    const ImVec2 sol_ust = ImGui::GetItemRectMin() + dolgu;
    // Drawn before `EndDisabled`, so the colour takes the faded alpha of a disabled button. It
    // adds no item, leaving the button as the one recorded next.
    ImGui::GetWindowDrawList()->AddText(sol_ust, ImGui::GetColorU32(ImGuiCol_Text), etiket.data(),
                                        etiket.data() + etiket.size());
    son_ogeyi_kaydet(anahtar, etiket);
    ImGui::EndDisabled();
    ImGui::PopID();
    return tiklandi;
}

void donen(std::string_view anahtar, float yaricap) {
    const ImVec2 konum = ImGui::GetCursorScreenPos();
    const float kalinlik = std::max(yaricap * 0.25f, 1.5f);
    const ImVec2 boyut(yaricap * 2, yaricap * 2);
    ImGui::Dummy(boyut);
    son_ogeyi_kaydet(anahtar, {});
    ImDrawList* liste = ImGui::GetWindowDrawList();
    const ImVec2 merkez = konum + ImVec2(yaricap, yaricap);
    const float t = static_cast<float>(ImGui::GetTime());
    // Six radians per second is about one turn a second, whatever the frame rate.
    const float bas = t * 6.0f;
    constexpr int parca = 24;
    liste->PathClear();
    // Half the stroke is taken off so the outer edge stays within `yaricap`: radius 8 gives
    // thickness 2 and a centre line at 7.
    liste->PathArcTo(merkez, yaricap - kalinlik * 0.5f, bas, bas + 4.5f, parca);
    liste->PathStroke(ImGui::GetColorU32(ImGuiCol_ButtonHovered), 0, kalinlik);
}

void dikey_ayirici() { ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical); }

}  // namespace bilesen
