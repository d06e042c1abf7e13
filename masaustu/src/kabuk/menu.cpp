// menu.cpp — the menu bar.
//
// Index
//   1. Item helpers (recorded for tests; user text drawn literally)
//   2. Camera views
//   3. The bar: Dosya, Düzen, Görünüm, Analiz, Hesap, Yardım
//
// Menus keep no state. An item acts in the frame it is clicked: the GUI library closes its menu,
// and the action runs after the last menu has been ended, so a blocking dialog never sits
// inside an open menu. The "Perspektif" check box is the one control that keeps its menu open.

#include "kabuk/menu.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>

#include "ayarlar.h"
#include "cae_oturum.h"
#include "kabuk/bilesen.h"
#include "kabuk/pencereler.h"
#include "kabuk/uygulama.h"

// ============================================================================================
// 1. Item helpers
// ============================================================================================

namespace {

bool menu_ac(const char* anahtar, const char* etiket) {
    // (the limit is set only for the open menu, so that it never reaches another window)
    if (ImGui::IsPopupOpen(ImGui::GetID(etiket), ImGuiPopupFlags_None)) pencereler::acilir_siniri();
    const bool acik = ImGui::BeginMenu(etiket);
    bilesen::son_ogeyi_kaydet(anahtar, etiket);
    return acik;
}

bool oge(const char* anahtar, const char* etiket, const char* kisayol = nullptr,
         bool etkin = true) {
    const bool tiklandi = ImGui::MenuItem(etiket, kisayol, false, etkin);
    bilesen::son_ogeyi_kaydet(anahtar, etiket);
    return tiklandi;
}

// An always-enabled item whose text may hold anything ("##", "%", thousands of characters):
// an ID-only item of the text's width with the text drawn over it.
bool metin_ogesi(const std::string& anahtar, const std::string& metin) {
    ImGui::PushID(anahtar.data(), anahtar.data() + anahtar.size());
    const ImVec2 boyut = ImGui::CalcTextSize(metin.data(), metin.data() + metin.size());
    const bool tiklandi = ImGui::Selectable("##oge", false, 0, ImVec2(boyut.x, 0));
    ImGui::GetWindowDrawList()->AddText(ImGui::GetItemRectMin(), ImGui::GetColorU32(ImGuiCol_Text),
                                        metin.data(), metin.data() + metin.size());
    bilesen::son_ogeyi_kaydet(anahtar, metin);
    ImGui::PopID();
    return tiklandi;
}

void soluk_yazi(const char* anahtar, const std::string& metin) {
    ImGui::BeginDisabled();
    bilesen::yazi(anahtar, metin);
    ImGui::EndDisabled();
}

void ipucu(const char* anahtar, const char* metin) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    bilesen::yazi(anahtar, metin);
    ImGui::EndTooltip();
}

}  // namespace

// ============================================================================================
// 2. Camera views
// ============================================================================================

namespace menu {

void standart_gorunum(Kamera& kamera, const Vek3& v) {
    const double w = std::max(std::sqrt(kamera::nokta(v, v)), 1e-30);
    const double m = v[1] / w;
    Vek3 ipucu{0, 1, 0};
    if (std::abs(m) >= 0.999) ipucu = m > 0 ? Vek3{0, 0, -1} : Vek3{0, 0, 1};
    kamera.yonlendir(kamera::olcekle(v, -1.0 / w), ipucu);
}

void izometrik(Kamera& kamera) {
    kamera.yonlendir({0.5773160395277281, -0.5769585222853968, -0.5777759549049009}, {0, 1, 0});
}

}  // namespace menu

// ============================================================================================
// 3. The bar
// ============================================================================================

void Uygulama::menu() {
    // The clicked item's action, run after the menus have been ended.
    std::function<void()> eylem;
    auto yol_ile = [this](YolIslemi islem) {
        return [this, islem] {
            if (auto yol = yol_iste(oturum.belge.ad, islem)) yol_islemi(islem, *yol);
        };
    };
    auto istek = [this](BekleyenIs islem) {
        return [this, islem] {
            if (pencere_) belge_istegi(islem, *pencere_);
        };
    };

    if (menu_ac("menu.dosya", "Dosya")) {
        if (oge("menu.dosya.yeni", "Yeni", "Ctrl+N")) eylem = istek(BekleyenIs::Yeni);
        if (oge("menu.dosya.ac", "Aç…", "Ctrl+O")) eylem = istek(BekleyenIs::Ac);
        if (oge("menu.dosya.kaydet", "Kaydet", "Ctrl+S")) eylem = [this] { kaydet(false); };
        if (oge("menu.dosya.farkli", "Farklı kaydet…")) eylem = [this] { kaydet(true); };
        ImGui::Separator();
        if (oge("menu.dosya.ice", "İçe aktar (STEP, IGES)…")) eylem = yol_ile(YolIslemi::IceAktar);
        if (oge("menu.dosya.disa", "Dışa aktar (STEP, IGES, STL)…"))
            eylem = yol_ile(YolIslemi::DisaAktar);
        ImGui::Separator();
        if (oge("menu.dosya.cikis", "Çıkış")) eylem = istek(BekleyenIs::Cikis);
        ImGui::EndMenu();
    }

    if (menu_ac("menu.duzen", "Düzen")) {
        if (oge("menu.duzen.geri", "Geri al", "Ctrl+Z", !oturum.geri.empty()))
            eylem = [this] { geri_al(); };
        if (oge("menu.duzen.yinele", "Yinele", "Ctrl+Y", !oturum.ileri.empty()))
            eylem = [this] { yinele(); };
        ImGui::EndMenu();
    }

    if (menu_ac("menu.gorunum", "Görünüm")) {
        if (oge("menu.gorunum.sigdir", "Sığdır", "Z")) eylem = [this] { sigdir(); };
        struct Bakis {
            const char* anahtar;
            const char* etiket;
            Vek3 v;
        };
        static constexpr Bakis bakislar[] = {{"menu.gorunum.ust", "Üst", {0, 1, 0}},
                                             {"menu.gorunum.on", "Ön", {0, 0, 1}},
                                             {"menu.gorunum.sag", "Sağ", {1, 0, 0}},
                                             {"menu.gorunum.alt", "Alt", {0, -1, 0}}};
        for (const Bakis& b : bakislar)
            if (oge(b.anahtar, b.etiket)) eylem = [this, v = b.v] { menu::standart_gorunum(kamera, v); };
        if (oge("menu.gorunum.izometrik", "İzometrik")) eylem = [this] { menu::izometrik(kamera); };
        ImGui::Separator();
        // The check box keeps the menu open and acts at once. Its box gets a border: the light
        // theme draws it white on the white menu.
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
        const bool degisti = ImGui::Checkbox("Perspektif", &kamera.perspektif);
        ImGui::PopStyleVar();
        // Only a private settings folder stores it; otherwise the projection holds for this run,
        // and the user is told once.
        if (degisti &&
            ayarlar::perspektif_yaz(kamera.perspektif) == ozel_klasor::Saklama::Guvensiz &&
            !ayar_guvensiz_bildirildi) {
            ayar_guvensiz_bildirildi = true;
            mesaj = ayarlar::klasor_guvensiz;
        }
        bilesen::son_ogeyi_kaydet("menu.gorunum.perspektif", "Perspektif", kamera.perspektif);
        ImGui::EndMenu();
    }

    if (menu_ac("menu.analiz", "Analiz")) {
        soluk_yazi("menu.analiz.baslik", "Yeni analiz (etkin parça)");
        bool govdeli = false;
        if (aktif_parca) {
            const auto s = oturum.parca_sonuclari.find(*aktif_parca);
            govdeli = s != oturum.parca_sonuclari.end() && s->second.govde.has_value();
        }
        const bool etkin = govdeli && !taslak_duzenleyici;
        static constexpr const char* turler[] = {"menu.analiz.statik", "menu.analiz.modal",
                                                 "menu.analiz.isil", "menu.analiz.burkulma"};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto tur = static_cast<tanim::AnalizTuru>(i);
            const std::string etiket(tanim::ad(tur));
            if (oge(turler[i], etiket.c_str(), nullptr, etkin)) {
                eylem = [this, tur] {
                    if (!aktif_parca) return;
                    auto yeni = cae_oturum::analiz_ekle(oturum, *aktif_parca, tur);
                    if (!yeni) return hata(std::move(yeni).hata());
                    cae_ac(*yeni);
                };
            }
        }
        if (!govdeli) soluk_yazi("menu.analiz.uyari", "Önce bir parça seçin.");
        ImGui::Separator();
        if (oge("menu.analiz.isler", "Sunucudaki çözüm istekleri…")) {
            eylem = [this] {
                uzak_isler.pencere_acik = true;
                if (auto j = jeton())
                    sunucu_isler::yenile(uzak_isler.durum, *j, sunucu_ayarlari, uyandirici());
            };
        }
        ipucu("menu.analiz.isler.ipucu",
              "Android uygulamasında \"Windows'ta çöz\" ile gönderilen analizler");
        const auto& analizler = oturum.belge.analizler;
        if (!analizler.empty()) ImGui::Separator();
        for (std::size_t i = 0; i < analizler.size(); ++i) {
            const tanim::Analiz& a = analizler[i];
            std::string metin = a.ad;
            for (const model::AnalizSonucu& s : oturum.belge.sonuclar) {
                if (s.analiz != a.kimlik) continue;
                if (s.imza == cae_oturum::imza(oturum.belge, a)) metin += "  ✔";
                break;
            }
            if (metin_ogesi("menu.analiz.satir." + std::to_string(i), metin))
                eylem = [this, k = a.kimlik] { cae_ac(k); };
        }
        ImGui::EndMenu();
    }

    if (menu_ac("menu.hesap", "Hesap")) {
        const auto [eposta, islemde] = hesap->ile(
            [](const Hesap& h) { return std::pair(h.kayit.eposta, h.islemde); });
        if (!eposta) {
            bilesen::yazi("menu.hesap.durum", "Oturum açılmadı");
            if (oge("menu.hesap.giris", "Google ile oturum aç", nullptr, !islemde))
                eylem = [this] {
                    hesap::giris(hesap, sunucu_ayarlari, uyandirici());
                };
        } else {
            bilesen::yazi("menu.hesap.durum", "Oturum: " + *eposta);
            if (oge("menu.hesap.cikis", "Oturumu kapat"))
                eylem = [this] { hesap::cikis(hesap, sunucu_ayarlari); };
        }
        ImGui::EndMenu();
    }

    if (menu_ac("menu.yardim", "Yardım")) {
        if (oge("menu.yardim.hakkinda", "Hakkında")) eylem = [this] { hakkinda_acik = true; };
        ImGui::EndMenu();
    }

    if (eylem) eylem();
}
