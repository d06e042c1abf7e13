// model_agaci.cpp — the model tree: drawing, queued actions and carrying them out.
//
// Index
//   1. Row look and header text
//   2. Drawing (Uygulama::agac)
//   3. Carrying out the actions (Uygulama::agac_isleri)
//
// User texts (part, feature and analysis names) are drawn with AddText/TextUnformatted over
// ID-only widgets, never used as IDs, labels or format strings.
#include "modelleme/model_agaci.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "cae_oturum.h"
#include "kabuk/bilesen.h"
#include "kabuk/geometri_hatasi.h"
#include "kabuk/uygulama.h"
#include "kabuk/yazi_tipleri.h"
#include "metin.h"
#include "modelleme/form.h"
#include "oturum.h"

namespace agac {

// ============================================================================================
// 1. Row look and header text
// ============================================================================================

SatirGorunumu satir_gorunumu(const model::Ozellik& oz, const std::vector<OzellikHatasi>& hatalar) {
    // The order of the tests is the priority. Italics are set before the loop so that the early
    // return for an error keeps them, and the grey of a suppressed row is reached only when no
    // error names the feature. With several errors for one feature, the first in the list gives
    // the hover text.
    SatirGorunumu g;
    g.egik = oz.bastirildi;
    for (const auto& [kimlik, mesaj] : hatalar) {
        if (kimlik != oz.kimlik) continue;
        g.renk = std::array{210, 50, 40};
        g.ipucu = geometri_hatasi::goster(mesaj);
        return g;
    }
    if (oz.bastirildi) g.renk = std::array{160, 160, 160};
    g.ipucu = tur_etiketi(oz.tur);
    return g;
}

// The signature is computed from the document as it is at the call, so an input edit changes the
// mark at the next drawing without anything here having to be invalidated. The first record of the
// analysis decides: the return inside the loop means a later record of the same analysis is not
// looked at.
std::string analiz_isareti(const model::Belge& belge, const tanim::Analiz& analiz) {
    for (const model::AnalizSonucu& s : belge.sonuclar)
        if (s.analiz == analiz.kimlik)
            return s.imza == cae_oturum::imza(belge, analiz) ? " ✔" : " ⚠";
    return "";
}

std::string baslik_metni(const std::string& ad, bool etkin) {
    return (etkin ? "▶" : "  ") + std::string(" ") + ad;
}

}  // namespace agac

// ============================================================================================
// 2. Drawing
// ============================================================================================

namespace {

using agac::Is;

// The id goes in as a pointer value because ImGui's integer PushID takes only an int and would cut
// a 64-bit id. Every call needs its own PopID once the row and its popup are done.
void kimlik_it(std::uint64_t kimlik) {
    ImGui::PushID(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(kimlik)));
}

// A font of the theme, or the current one when the faces were not loaded.
ImFont* yuz(ImFont* f) { return f ? f : ImGui::GetFont(); }

// The text over the last item, vertically centred, from `x` plus `girinti` (selectables reach
// past the content's left edge, so rows pass where their line began).
void ustune_yaz(ImFont* f, const std::string& metin, float x, float girinti, ImU32 renk) {
    // Equal space is left above and below the glyphs: for an item from y = 100 to 120 and a 16
    // point font, (100 + 120 − 16) / 2 = 102, so the text covers 102 to 118.
    const float y = (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y - f->FontSize) / 2;
    ImGui::GetWindowDrawList()->AddText(f, f->FontSize, ImVec2(x + girinti, y), renk, metin.data(),
                                        metin.data() + metin.size());
}

void ipucu(const std::string& metin) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", metin.c_str());
}

// The longest start of `ad`, cut between whole characters, that with "…" and `son` after it is
// at most `en` points wide in the current font; `ad` itself when it fits whole.
std::string kisalt(const std::string& ad, const std::string& son, float en) {
    // Measures without a terminating zero, so slices of the name can be passed in without copying
    // them.
    const auto eni = [](std::string_view m) {
        return ImGui::CalcTextSize(m.data(), m.data() + m.size()).x;
    };
    // The ellipsis is not charged here, so a name that fits exactly beside its mark is left whole.
    // The caller relies on the unchanged return to tell whether anything was cut.
    if (eni(ad) + eni(son) <= en) return ad;
    // widths add up character by character (the font has no kerning)
    float kalan = en - eni("…") - eni(son);
    // With 100 points, an ellipsis of 10 and a mark of 12, 78 remain; characters 10 wide then
    // leave 68, 58 and so on down to 8 after seven, and the eighth makes it negative and is
    // dropped. When not even the first character fits, the result is the ellipsis alone.
    std::size_t i = 0;
    while (i < ad.size()) {
        // The absolute value and the minimum of 1 make the step at least one byte whatever length
        // is reported, so the loop ends on malformed text too. substr shortens a step that would
        // pass the end of the name.
        const auto n = static_cast<std::size_t>(std::max(std::abs(metin::dizi_uzunlugu(ad, i)), 1));
        kalan -= eni(std::string_view(ad).substr(i, n));
        if (kalan < 0) break;
        i += n;
    }
    return ad.substr(0, i) + "…";
}

// A menu item that queues its action.
void menu_ogesi(const char* etiket, std::vector<Is>& isler, Is is) {
    // The action is built by the caller on every frame the menu is open, but is moved into the
    // queue only on the frame of the click.
    if (ImGui::MenuItem(etiket)) isler.push_back(std::move(is));
    bilesen::son_ogeyi_kaydet(etiket, etiket);
}

}  // namespace

void Uygulama::agac() {
    const auto& yuzler = yazi_tipleri::yuzler();
    ImGui::PushFont(yuz(yuzler.baslik));
    bilesen::yazi("agac.belge", kisa_ad(oturum.belge.ad));
    ImGui::PopFont();
    ImGui::PushFont(yuz(yuzler.kucuk));
    bilesen::yazi("agac.sayi", fmt::format("{} parça", oturum.belge.parcalar.size()));
    ImGui::PopFont();
    ImGui::Separator();

    // Clicks are collected here and not carried out on the spot, because the loops below hold
    // references into the document's parts, features and analyses; a deletion or move in the
    // middle would leave them dangling.
    std::vector<Is> isler;
    ImGui::BeginChild("##agac");
    const ImGuiStyle& st = ImGui::GetStyle();
    for (const model::Parca& p : oturum.belge.parcalar) {
        // The part's id on the stack lets every header use the same "##h" and every menu the same
        // "ctx". Feature ids are pushed inside it, so feature rows are told apart by both numbers.
        kimlik_it(p.kimlik);
        const bool acik = ImGui::CollapsingHeader("##h", ImGuiTreeNodeFlags_DefaultOpen);
        // Tested apart from the header's return value, which is the open state and not the click.
        // One left click therefore both folds or unfolds the part and makes it active.
        if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) isler.push_back({Is::EtkinYap{p.kimlik}});
        const std::string baslik = agac::baslik_metni(p.ad, aktif_parca == p.kimlik);
        // The shift leaves room for the header's fold arrow: with a font size of 16 and a
        // horizontal padding of 4 the text starts 28 points from the left edge.
        ustune_yaz(yuz(yuzler.guclu), baslik, ImGui::GetItemRectMin().x,
                   ImGui::GetFontSize() + st.FramePadding.x * 3, ImGui::GetColorU32(ImGuiCol_Text));
        bilesen::son_ogeyi_kaydet(fmt::format("agac.parca.{}", p.kimlik), baslik);
        if (ImGui::BeginPopupContextItem("ctx")) {
            menu_ogesi("Etkin parça yap", isler, {Is::EtkinYap{p.kimlik}});
            // The wanted state is fixed while drawing and travels with the action, so carrying it
            // out sets a value and does not toggle whatever state is found then.
            menu_ogesi(p.gorunur ? "Gizle" : "Göster", isler,
                       {Is::Gorunurluk{p.kimlik, !p.gorunur}});
            menu_ogesi("Yeniden adlandır", isler, {Is::YenidenAdlandir{p.ad, p.kimlik}});
            menu_ogesi("Parçayı sil", isler, {Is::ParcaSil{p.kimlik}});
            ImGui::EndPopup();
        }
        if (acik) {
            if (p.ozellikler.empty()) {
                ImGui::PushFont(yuz(yuzler.kucuk));
                bilesen::yazi("agac.bos", "(boş parça)");
                ImGui::PopFont();
            }
            const auto& hatalar = oturum.hatalar(p.kimlik);
            for (const model::Ozellik& oz : p.ozellikler) {
                kimlik_it(oz.kimlik);
                const agac::SatirGorunumu g = agac::satir_gorunumu(oz, hatalar);
                // Must be read before the selectable is submitted, since that moves the cursor on
                // to the next line.
                const float x = ImGui::GetCursorScreenPos().x;
                ImGui::Selectable("##oz", false, ImGuiSelectableFlags_AllowDoubleClick);
                // A single click does nothing on a feature row; the selectable's return value is
                // ignored and only the double click opens the form.
                if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                    isler.push_back({Is::Duzenle{p.kimlik, oz.kimlik}});
                const ImU32 renk = g.renk ? IM_COL32((*g.renk)[0], (*g.renk)[1], (*g.renk)[2], 255)
                                          : ImGui::GetColorU32(ImGuiCol_Text);
                ustune_yaz(yuz(g.egik ? yuzler.egik : nullptr), oz.ad, x, 0, renk);
                bilesen::son_ogeyi_kaydet(fmt::format("agac.ozellik.{}", oz.kimlik), oz.ad);
                // Hover tests refer to the item submitted last, so this has to stay ahead of the
                // popup and its menu entries.
                ipucu(g.ipucu);
                if (ImGui::BeginPopupContextItem("ctx")) {
                    menu_ogesi("Düzenle", isler, {Is::Duzenle{p.kimlik, oz.kimlik}});
                    menu_ogesi(oz.bastirildi ? "Etkinleştir" : "Bastır", isler,
                               {Is::Bastir{p.kimlik, oz.kimlik, !oz.bastirildi}});
                    // The step is queued even for the first or last feature; agac_isleri drops a
                    // move that would leave the list.
                    menu_ogesi("Yukarı taşı", isler, {Is::Kaydir{p.kimlik, oz.kimlik, -1}});
                    menu_ogesi("Aşağı taşı", isler, {Is::Kaydir{p.kimlik, oz.kimlik, +1}});
                    menu_ogesi("Sil", isler, {Is::OzellikSil{p.kimlik, oz.kimlik}});
                    ImGui::EndPopup();
                }
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
    if (!oturum.belge.analizler.empty()) {
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::PushFont(yuz(yuzler.guclu));
        bilesen::yazi("agac.analizler", "Analizler");
        ImGui::PopFont();
        for (const tanim::Analiz& a : oturum.belge.analizler) {
            kimlik_it(a.kimlik);
            // With no analysis open no row is highlighted; the id is compared only after cae is
            // known to be set.
            const bool secili = cae && cae->analiz == a.kimlik;
            const float x = ImGui::GetCursorScreenPos().x;
            // The width still free on this line, taken before the selectable uses it up; it is the
            // limit kisalt cuts to.
            const float en = ImGui::GetContentRegionAvail().x;
            if (ImGui::Selectable("##an", secili)) isler.push_back({Is::AnalizAc{a.kimlik}});
            // a long name is cut so that the mark stays in sight; the tooltip shows it whole
            const std::string isaret = agac::analiz_isareti(oturum.belge, a);
            // The two leading spaces are the row's indent. They are part of the text being
            // measured, so the comparison for the tooltip below has to prepend them again.
            const std::string ad = kisalt("  " + a.ad, isaret, en);
            const std::string metin = ad + isaret;
            ustune_yaz(ImGui::GetFont(), metin, x, 0, ImGui::GetColorU32(ImGuiCol_Text));
            const std::string anahtar = fmt::format("agac.analiz.{}", a.kimlik);
            bilesen::son_ogeyi_kaydet(anahtar, metin, secili);
            if (ad != "  " + a.ad && ImGui::IsItemHovered()) {
                ImGui::SetTooltip("%s", a.ad.c_str());
                bilesen::son_ogeyi_kaydet(anahtar + ".ipucu", a.ad);
            }
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
    // Runs only after the last row is drawn, when no reference into the document is in use any
    // more.
    agac_isleri(std::move(isler));
}

// ============================================================================================
// 3. Carrying out the actions
// ============================================================================================

namespace {

// The part and the position of its feature, or the message for what is missing.
struct Konum {
    // Points into the document's own part list, so it holds only until that list is changed; use
    // it before calling a session method that edits the document.
    const model::Parca* parca = nullptr;
    std::size_t sira = 0;
};
// A missing part and a missing feature give different messages. The search stops at the part with
// the id, so a feature that belongs to another part counts as not found.
Netice<Konum> bul(const model::Belge& belge, std::uint64_t parca, std::uint64_t ozellik) {
    for (const model::Parca& p : belge.parcalar) {
        if (p.kimlik != parca) continue;
        for (std::size_t i = 0; i < p.ozellikler.size(); ++i)
            if (p.ozellikler[i].kimlik == ozellik) return Konum{&p, i};
        return Hata{"özellik bulunamadı"};
    }
    return Hata{"parça bulunamadı"};
}

}  // namespace

void Uygulama::agac_isleri(std::vector<agac::Is> isler) {
    // Actions run in the order they were queued, and each finds its target by id at its own turn,
    // because an earlier one may have removed it. After a part is deleted, a queued move of one of
    // its features ends in "parça bulunamadı".
    for (agac::Is& is : isler) {
        std::visit(
            [&](auto& i) {
                using K = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<K, Is::EtkinYap>) {
                    aktif_parca = i.parca;
                    ++revizyon;
                } else if constexpr (std::is_same_v<K, Is::Gorunurluk>) {
                    auto n = oturum.parca_ayarla(i.parca, std::nullopt, std::nullopt, i.gorunur);
                    if (!n) hata(n.hata());
                    ++revizyon;
                } else if constexpr (std::is_same_v<K, Is::ParcaSil>) {
                    auto n = parca_var(i.parca) ? oturum.parca_sil(i.parca)
                                                : Netice<void>(Hata{"parça bulunamadı"});
                    if (!n) hata(n.hata());
                    // Selection entries name their part by id, so those of the deleted part are
                    // taken out here, and the active part is cleared below for the same reason.
                    std::erase_if(secim, [&](const form::Secim& s) { return s.parca == i.parca; });
                    if (aktif_parca == i.parca) aktif_parca.reset();
                    ++revizyon;
                } else if constexpr (std::is_same_v<K, Is::YenidenAdlandir>) {
                    // Only the request is stored, with the name as the starting text; the document
                    // is not touched at this point.
                    yeniden_adlandir = AdlandirmaIstegi{i.parca, std::move(i.ad)};
                } else if constexpr (std::is_same_v<K, Is::Duzenle>) {
                    auto k = bul(oturum.belge, i.parca, i.ozellik);
                    // Leaves the visitor for this action only; the loop goes on with the next one,
                    // and a form that is already open stays as it was.
                    if (!k) return;
                    const model::Ozellik& oz = k->parca->ozellikler[k->sira];
                    // Name and kind are copied, so edits in the panel do not reach the document's
                    // feature. The set feature id marks the form as an edit and not an addition.
                    form = form::Form{i.parca, i.ozellik, oz.ad, oz.tur};
                    // Cleared first so that the message of a previously open form cannot show
                    // under this one; the loop then puts in the feature's own first error, if it
                    // has one.
                    form_hatasi.reset();
                    for (const auto& [kimlik, hata_metni] : oturum.hatalar(i.parca))
                        if (kimlik == i.ozellik) {
                            form_hatasi = hata_metni;
                            break;
                        }
                    // An open sketch editor works for the form that has just been replaced, so it
                    // is closed along with it.
                    taslak_duzenleyici.reset();
                    ++revizyon;
                } else if constexpr (std::is_same_v<K, Is::AnalizAc>) {
                    cae_ac(i.analiz);
                } else {
                    // suppress, move and delete: the part and the feature are looked up first
                    auto k = bul(oturum.belge, i.parca, i.ozellik);
                    if (!k) {
                        hata(k.hata());
                    } else if constexpr (std::is_same_v<K, Is::Bastir>) {
                        (void)oturum.bastir(i.parca, i.ozellik, i.bastirildi);
                    } else if constexpr (std::is_same_v<K, Is::Kaydir>) {
                        // Computed in signed numbers so that moving the first feature up gives −1
                        // and fails the test, where an unsigned position would wrap to a huge
                        // value. In a list of three, position 2 moved down gives 3, which is also
                        // refused.
                        const auto j = static_cast<std::int64_t>(k->sira) + i.adim;
                        if (j >= 0 && j < static_cast<std::int64_t>(k->parca->ozellikler.size()))
                            (void)oturum.ozellik_tasi(i.parca, i.ozellik, i.adim);
                    } else {
                        (void)oturum.ozellik_sil(i.parca, i.ozellik);
                    }
                    ++revizyon;
                }
            },
            is.deger);
    }
}
