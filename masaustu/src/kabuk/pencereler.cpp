// pencereler.cpp — the dialog windows.
//
// Index
//   1. Window settings and keys, popup rules
//   2. Message window
//   3. Unsaved-changes window
//   4. Rename window
//   5. About window
//
// Window titles are fixed texts (they are the GUI library's IDs); user text (the document name,
// a part name, a message) is drawn literally and never used as an ID or a format string. Every
// action that may block (a save dialog, file access) runs after the window has been ended.

#include "kabuk/pencereler.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cfloat>

#include "kabuk/bilesen.h"
#include "kabuk/uygulama.h"
#include "kabuk/yazi_tipleri.h"

// ============================================================================================
// 1. Window settings and keys, popup rules
// ============================================================================================

namespace pencereler {

void acilir_siniri() {
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0),
                                        ImVec2(FLT_MAX, ImGui::GetIO().DisplaySize.y * 2 / 3));
}

bool acilirlari_kapat() {
    if (ImGui::GetCurrentContext()->OpenPopupStack.empty()) return false;
    ImGui::ClosePopupToLevel(0, true);
    return true;
}

}  // namespace pencereler

namespace {

// GLFW codes of the two Enter keys.
constexpr int enter = 257, tus_takimi_enter = 335;

// A fixed window: centred on the screen, not movable, not resizable, not collapsible.
bool sabit_pencere(const char* baslik) {
    const ImVec2 ekran = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(ekran.x * 0.5f, ekran.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    return ImGui::Begin(baslik, nullptr,
                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                            ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                            ImGuiWindowFlags_NoSavedSettings);
}

bool enter_basildi(const KareGirdisi* girdi) {
    if (!girdi) return false;
    for (const TusOlayi& t : girdi->tuslar)
        if (t.tus == enter || t.tus == tus_takimi_enter) return true;
    return false;
}

void kucuk_yazi(const char* anahtar, const char* metin) {
    ImFont* kucuk = yazi_tipleri::yuzler().kucuk;
    if (kucuk) ImGui::PushFont(kucuk);
    bilesen::yazi(anahtar, metin);
    if (kucuk) ImGui::PopFont();
}

}  // namespace

// ============================================================================================
// 2. Message window
// ============================================================================================

void Uygulama::mesaj_penceresi() {
    bool tamam = false;
    if (sabit_pencere(pencereler::mesaj_basligi)) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + pencereler::mesaj_eni);
        bilesen::yazi("mesaj.metin", *mesaj);
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 8));
        tamam = bilesen::dugme("mesaj.tamam", "Tamam");
    }
    ImGui::End();
    if (tamam) mesaj.reset();
}

// ============================================================================================
// 3. Unsaved-changes window
// ============================================================================================

void Uygulama::kaydedilmemis_penceresi(Pencere& pencere) {
    const BekleyenIs p = bekleyen;
    enum class Secim { Yok, Kaydet, Kaydetme, Iptal } karar = Secim::Yok;
    if (sabit_pencere(pencereler::kaydedilmemis_basligi)) {
        const std::string ad = kisa_ad(oturum.belge.ad);
        bilesen::yazi("kaydedilmemis.soru",
                      std::string("\"").append(ad).append("\" kaydedilsin mi?"));
        if (bilesen::dugme("kaydedilmemis.kaydet", "Kaydet")) karar = Secim::Kaydet;
        ImGui::SameLine();
        if (bilesen::dugme("kaydedilmemis.kaydetme", "Kaydetme")) karar = Secim::Kaydetme;
        ImGui::SameLine();
        if (bilesen::dugme("kaydedilmemis.iptal", "İptal")) karar = Secim::Iptal;
    }
    ImGui::End();
    // A message shown with the question stays above it (the question may have just appeared
    // and taken the front).
    if (mesaj) {
        ImGuiWindow* m = ImGui::FindWindowByName(pencereler::mesaj_basligi);
        if (m && m->Active) ImGui::BringWindowToDisplayFront(m);
    }
    if (karar == Secim::Yok) return;
    bekleyen = BekleyenIs::Yok;
    if (karar == Secim::Kaydetme || (karar == Secim::Kaydet && kaydet(false)))
        bekleyeni_yap(p, pencere);
}

// ============================================================================================
// 4. Rename window
// ============================================================================================

AdlandirmaSonucu Uygulama::yeniden_adlandirma_penceresi(AdlandirmaIstegi& istek) {
    bool acik = true, onaylandi = false;
    if (ImGui::Begin("Parçayı yeniden adlandır", &acik,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        // The field asks for the keyboard in every frame, so typing goes to it at once.
        if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
        ImGui::PushID(static_cast<int>(istek.parca));  // each part's field is its own widget
        ImGui::SetNextItemWidth(pencereler::ad_alani_eni);
        ImGui::InputText("##ad", &istek.ad);
        ImGui::PopID();
        bilesen::son_ogeyi_kaydet("adlandir.alan", istek.ad);
        if (bilesen::dugme("adlandir.tamam", "Tamam")) onaylandi = true;
    }
    ImGui::End();
    if (onaylandi || enter_basildi(girdi_)) return AdlandirmaSonucu::Onaylandi;
    return acik ? AdlandirmaSonucu::Acik : AdlandirmaSonucu::Kapandi;
}

// ============================================================================================
// 5. About window
// ============================================================================================

void Uygulama::hakkinda_penceresi() {
    if (ImGui::Begin("Tavrin CAD hakkında", &hakkinda_acik,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        ImFont* baslik = yazi_tipleri::yuzler().baslik;
        if (baslik) ImGui::PushFont(baslik);
        bilesen::yazi("hakkinda.baslik", std::string("Tavrin CAD ") + pencereler::surum);
        if (baslik) ImGui::PopFont();
        bilesen::yazi("hakkinda.ozet",
                      "Parametrik katı modelleme; STEP / IGES içe ve dışa aktarma; STL dışa "
                      "aktarma.");
        bilesen::yazi("hakkinda.bicim", "Kendi dosya biçimi: .tvn");
        ImGui::Separator();
        bilesen::son_ogeyi_kaydet("hakkinda.ayirici", {});
        kucuk_yazi("hakkinda.cekirdek",
                   "Geometri çekirdeği: Open CASCADE Technology (LGPL 2.1, istisnalı). OCCT "
                   "kitaplıkları ayrı paylaşımlı kitaplıklar olarak dağıtılır ve "
                   "değiştirilebilir.");
        kucuk_yazi("hakkinda.arayuz", "Arayüz: Dear ImGui (MIT lisansı) ve GLFW (zlib lisansı).");
    }
    ImGui::End();
}
