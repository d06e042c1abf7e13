// taslak.cpp — the sketch editor panel, opening the editor and taking over its outcome.
//
// Index
//   1. Tables
//   2. Element editors
//   3. The panel
//   4. Uygulama: opening the editor, the panel's frame, the take-over
#include "modelleme/taslak.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "gorunum/simge.h"
#include "kabuk/bilesen.h"
#include "kabuk/uygulama.h"
#include "kabuk/yazi_tipleri.h"
#include "modelleme/form.h"

namespace taslak {

using taslak_duzenleyici::Arac;
using taslak_duzenleyici::TaslakDuzenleyici;

// ============================================================================================
// 1. Tables
// ============================================================================================

namespace {

// Indexed by the numeric value of Arac, both in arac_bilgisi and in the panel's button loop, so
// the entries must stand in the order of the enum. Each pairs the path of the button's icon with
// the hint shown while the tool is active; a new tool needs its entry at the same position.
const std::array<AracBilgisi, 8> kAraclar{{
    {"M5 3l13 8-6 1.5 3.5 6.5-2.5 1.3-3.5-6.5L5 18z", "Öğeye tıklayıp seçin; Delete ile silin."},
    {"M4 20L20 4 M2.5 21.5h3v-3h-3z M18.5 5.5h3v-3h-3z",
     "Başlangıç ve bitiş noktalarına tıklayın; zincir sürer. Esc ya da sağ tık bitirir."},
    {"M3 6h18v12H3z", "İki karşı köşeye tıklayın."},
    {"M3 12a9 9 0 1 0 18 0a9 9 0 1 0-18 0 M12 12h9",
     "Merkeze, sonra çember üzerindeki bir noktaya tıklayın."},
    {"M4 18a8 8 0 0 1 16 0 M12 18l5.6-5.6 M10.5 18h3 M12 16.5v3",
     "Merkeze, başlangıç noktasına ve bitiş noktasına (saat yönü tersine) tıklayın."},
    {"M4 18a8 8 0 0 1 16 0 M2.5 18a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0-3 0 M18.5 18a1.5 1.5 0 1 0 3 "
     "0a1.5 1.5 0 1 0-3 0 "
     "M10.5 10a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0-3 0",
     "Başlangıç ve bitiş noktalarına, sonra yayın geçeceği noktaya tıklayın."},
    {"M7.5 4h9l4.5 8-4.5 8h-9L3 12z", "Merkeze, sonra bir köşeye tıklayın."},
    {"M8 7h8a5 5 0 0 1 0 10H8a5 5 0 0 1 0-10z M8 12h8",
     "İki merkez noktasına, sonra genişliği belirleyen noktaya tıklayın."},
}};

void kucuk_yazi(const char* anahtar, const std::string& metin) {
    bilesen::yazi(anahtar, metin, yazi_tipleri::yuzler().kucuk);
}

}  // namespace

const AracBilgisi& arac_bilgisi(Arac arac) {
    // The remainder keeps the index inside the table for any value: 8 would read entry 0 and not
    // run past the end.
    return kAraclar[static_cast<std::size_t>(arac) % kAraclar.size()];
}

const char* oge_adi(const model::TaslakOge& oge) {
    // Looked up by the element's sira() without a range check, so the names must follow that
    // numbering, and a new kind of element needs its name added here.
    static constexpr const char* adlar[] = {"Çizgi",      "Yay",    "Daire",
                                            "Dikdörtgen", "Çokgen", "Kanal"};
    return adlar[oge.sira()];
}

// ============================================================================================
// 2. Element editors
// ============================================================================================

namespace {

// Both coordinates are edited in place in the element, in steps of 0.1 and without a unit.
void nokta(const char* etiket, model::Nokta& n) { form::iki_alan(etiket, n.u, n.v, 0.1f, ""); }

void sayi(const char* etiket, double& d) {
    ImGui::TextUnformatted(etiket);
    ImGui::SameLine();
    // The label doubles as the field's key, so it must differ from the other labels of the same
    // element. No range is passed, so a typed value is not clamped.
    form::sayi_alani(etiket, d, 0.1f, "%.4f");
}

void oge_satirlari(model::TaslakOge& oge) {
    using O = model::TaslakOge;
    // Each branch writes straight into the element's own parameters. The chain has no final else:
    // a kind without a branch gets no rows and no compile error.
    std::visit(
        [](auto& e) {
            using K = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<K, O::Cizgi>) {
                nokta("A", e.a);
                nokta("B", e.b);
                // Comes after the two point rows, so it shows the length with this frame's edits
                // in it. From (0, 0) to (3, 4) it reads "uzunluk 5.000 mm".
                kucuk_yazi("taslak.uzunluk", fmt::format("uzunluk {:.3f} mm",
                                                         std::hypot(e.b.u - e.a.u, e.b.v - e.a.v)));
            } else if constexpr (std::is_same_v<K, O::Yay>) {
                nokta("Merkez", e.m);
                sayi("Yarıçap", e.r);
                sayi("Başlangıç °", e.bas);
                sayi("Bitiş °", e.bit);
            } else if constexpr (std::is_same_v<K, O::Daire>) {
                nokta("Merkez", e.m);
                sayi("Yarıçap", e.r);
            } else if constexpr (std::is_same_v<K, O::Dikdortgen>) {
                nokta("Köşe 1", e.a);
                nokta("Köşe 2", e.b);
                // The corners may lie in any order, hence the absolute values: (10, 2) and (4, 5)
                // give "6.000 × 3.000 mm".
                kucuk_yazi("taslak.olcu", fmt::format("{:.3f} × {:.3f} mm", std::abs(e.b.u - e.a.u),
                                                      std::abs(e.b.v - e.a.v)));
            } else if constexpr (std::is_same_v<K, O::Cokgen>) {
                nokta("Merkez", e.m);
                sayi("Yarıçap", e.r);
                ImGui::TextUnformatted("Kenar");
                ImGui::SameLine();
                // The same limits, 3 to 64, apply to the tool's preset in the panel; change both
                // together.
                form::adet_alani("Kenar", e.kenar, 3, 64);
                sayi("Açı °", e.aci);
            } else if constexpr (std::is_same_v<K, O::Kanal>) {
                nokta("Merkez 1", e.a);
                nokta("Merkez 2", e.b);
                sayi("Genişlik", e.genislik);
            }
        },
        oge.deger);
}

// The selection background with each channel × 0.3, rounded to a byte.
ImU32 secili_zemin() {
    const ImVec4 c = ImGui::GetStyle().Colors[ImGuiCol_Header];
    // Clamping first keeps each result within a byte, so the channels cannot spill into each other
    // when packed. A channel of 0.5 gives 0.5 × 255 × 0.3 = 38.25, stored as 38. Alpha is scaled
    // as well.
    auto b = [](float x) {
        return static_cast<ImU32>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f * 0.3f));
    };
    return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w));
}

// One framed element: its row with the delete button, then its editor rows.
void oge_cercevesi(TaslakDuzenleyici& d, std::size_t i, std::optional<std::size_t>& silinecek) {
    const ImGuiStyle& st = ImGui::GetStyle();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const bool secili = d.secili == i;
    // The position serves as the ID, which keeps equal labels of different elements apart. It
    // shifts when an earlier element is deleted.
    ImGui::PushID(static_cast<int>(i));
    // The frame's height is known only after the rows are drawn, yet its fill must lie beneath
    // them. The rows therefore go to channel 1 and the frame to channel 0 afterwards, and the
    // merge puts channel 0 first.
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    const ImVec2 bas = ImGui::GetCursorScreenPos();
    const float en = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(bas + ImVec2(6, 6));
    ImGui::BeginGroup();
    const std::string ad = fmt::format("{}. {}", i + 1, oge_adi(d.taslak.ogeler[i]));
    const float dugme = ImGui::GetTextLineHeight() + 4.0f;
    // The row leaves out the 6 point inset on both sides, the delete button and the gap before it,
    // so that the button gets its own clicks. With 300 available, a button of 20 and a gap of 8,
    // it is 260 wide.
    if (ImGui::Selectable("##oge", secili, 0, ImVec2(en - 12 - dugme - st.ItemSpacing.x, 0)))
        d.secili = i;
    ImGui::GetWindowDrawList()->AddText(ImGui::GetItemRectMin(), ImGui::GetColorU32(ImGuiCol_Text),
                                        ad.c_str());
    bilesen::son_ogeyi_kaydet(fmt::format("taslak.oge.{}", i + 1), ad, secili);
    ImGui::SameLine();
    // Only the position is noted. Erasing here would invalidate the element used by the next rows
    // and the count of the loop in panel.
    if (simge::kucuk(fmt::format("taslak.sil.{}", i + 1), simge::kSilSimgesi)) silinecek = i;
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Sil");
    oge_satirlari(d.taslak.ogeler[i]);
    ImGui::EndGroup();
    // After EndGroup the whole group counts as the last item, so its lower edge plus the inset is
    // the bottom of the frame.
    const ImVec2 son(bas.x + en, ImGui::GetItemRectMax().y + 6);
    ImGui::SetCursorScreenPos(ImVec2(bas.x, son.y));
    // An item has to be submitted after the cursor is moved, so that the bottom inset counts
    // towards the scrollable height and the next frame starts below this one.
    ImGui::Dummy(ImVec2(en, 0));
    dl->ChannelsSetCurrent(0);
    if (secili) dl->AddRectFilled(bas, son, secili_zemin(), st.FrameRounding);
    dl->AddRect(bas, son, ImGui::GetColorU32(ImGuiCol_Border), st.FrameRounding);
    // The split must be closed before the next element opens its own, since a draw list's channels
    // cannot be nested.
    dl->ChannelsMerge();
    ImGui::PopID();
}

}  // namespace

// ============================================================================================
// 3. The panel
// ============================================================================================

Sonuc panel(TaslakDuzenleyici& d) {
    Sonuc sonuc = Sonuc::Yok;
    ImFont* b = yazi_tipleri::yuzler().baslik;
    if (b) ImGui::PushFont(b);
    bilesen::yazi("taslak.baslik", "Taslak");
    if (b) ImGui::PopFont();

    simge::Satir satir;
    for (std::size_t i = 0; i < kAraclar.size(); ++i) {
        const Arac a = static_cast<Arac>(i);
        const std::string_view etiket = taslak_duzenleyici::etiket(a);
        satir.yer(simge::genislik(etiket));
        if (simge::secimli(fmt::format("taslak.arac.{}", i), kAraclar[i].simge, etiket,
                           d.arac == a)) {
            d.arac = a;
            // Points already clicked belong to the previous tool's sequence and would be misread
            // by the new one. Clicking the active tool again also drops them.
            d.noktalar.clear();
        }
    }
    // Zero wraps at the right edge of the window, so long hints follow the panel's width.
    ImGui::PushTextWrapPos(0.0f);
    kucuk_yazi("taslak.ipucu", arac_bilgisi(d.arac).ipucu);
    ImGui::PopTextWrapPos();

    if (d.arac == Arac::Cokgen) {
        ImGui::TextUnformatted("Kenar sayısı:");
        ImGui::SameLine();
        form::adet_alani("Kenar sayısı:", d.kenar_sayisi, 3, 64);
    }
    ImGui::Checkbox("Yapış", &d.yapis);
    bilesen::son_ogeyi_kaydet("taslak.yapis", "Yapış", d.yapis);
    ImGui::SameLine();
    ImGui::TextUnformatted("Izgara:");
    ImGui::SameLine();
    form::sayi_alani("Izgara:", d.izgara, 0.1f, "%.3f mm", std::pair(0.0, 100.0));
    if (d.imlec) {
        ImFont* m = yazi_tipleri::yuzler().mono;
        if (m) ImGui::PushFont(m);
        bilesen::yazi("taslak.imlec",
                      fmt::format("u = {:.3f}  v = {:.3f}", d.imlec->u, d.imlec->v));
        if (m) ImGui::PopFont();
    }
    ImGui::Separator();
    bilesen::yazi("taslak.ogeler", fmt::format("Öğeler ({})", d.taslak.ogeler.size()));

    std::optional<std::size_t> silinecek;
    // A negative height means all the remaining space less 60 points, which are kept for the
    // separator and the two closing buttons.
    ImGui::BeginChild("##ogeler", ImVec2(0, -60));
    for (std::size_t i = 0; i < d.taslak.ogeler.size(); ++i) oge_cercevesi(d, i, silinecek);
    ImGui::EndChild();
    // Carried out once the loop is over, for one element per frame at the most. Later elements
    // move down by one, so a kept selection could point at the wrong one: after deleting position
    // 1, the former 2 is at 1. It is therefore cleared whichever element was deleted.
    if (silinecek && *silinecek < d.taslak.ogeler.size()) {
        d.taslak.ogeler.erase(d.taslak.ogeler.begin() + static_cast<std::ptrdiff_t>(*silinecek));
        d.secili.reset();
    }

    ImGui::Separator();
    if (simge::secimli("taslak.bitir", "M4 12l5 5L20 6", "Taslağı bitir", false))
        sonuc = Sonuc::Bitir;
    ImGui::SameLine();
    if (simge::secimli("taslak.vazgec", "M5 5l14 14 M19 5L5 19", "Vazgeç", false))
        sonuc = Sonuc::Vazgec;
    return sonuc;
}

}  // namespace taslak

// ============================================================================================
// 4. Uygulama: opening the editor, the panel's frame, the take-over
// ============================================================================================

namespace {

// The sketch of an open extrusion or revolution form; nullptr otherwise.
model::Taslak* form_taslagi(std::optional<form::Form>& f) {
    // The pointer leads into the form's own kind, so it is good only until the form is closed or
    // its kind replaced. Callers fetch it anew each time and must handle nullptr.
    if (!f) return nullptr;
    if (auto* e = f->tur.al<model::Tur::Ekstruzyon>()) return &e->taslak;
    if (auto* d = f->tur.al<model::Tur::Dondurme>()) return &d->taslak;
    return nullptr;
}

}  // namespace

void Uygulama::taslagi_ac() {
    const model::Taslak* t = form_taslagi(form);
    if (!t) return;
    // The editor works on a copy, so the form's sketch stays as it was until
    // taslak_sonucunu_uygula takes the result over.
    model::Taslak kopya = *t;
    const model::Vektor& n = kopya.duzlem.n;
    // The normal need not have unit length; the floor of 1e-30 keeps the divisions below from
    // dividing by zero.
    const double g = std::max(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1e-30);
    const double h = n[1] / g;
    // The camera looks against the normal, and an up vector parallel to that direction would leave
    // its roll undefined. Y is used unless the normal is nearly along it: n = (0, 0, 1) gives h =
    // 0 and up Y, while n = (0, 2, 0) gives h = 1 and up −Z.
    const Vek3 yukari = std::abs(h) < 0.999 ? Vek3{0, 1, 0}
                        : h > 0             ? Vek3{0, 0, -1}
                                            : Vek3{0, 0, 1};
    kamera.yonlendir({-n[0] / g, -n[1] / g, -n[2] / g}, yukari);
    kamera.hedef = kopya.duzlem.o;
    // Comes last because it moves the copy away; the plane's normal and origin have been read from
    // it by then.
    taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(std::move(kopya));
    ++revizyon;
}

// Dereferences the editor without a test, so it may be called only while one is open.
taslak::Sonuc Uygulama::taslak_paneli() { return taslak::panel(*taslak_duzenleyici); }

void Uygulama::taslak_sonucunu_uygula(taslak_duzenleyici::TaslakDuzenleyici d, bool bitir) {
    d.noktalar.clear();
    // Looked up again and not remembered from the opening, as the form may have been closed or
    // replaced since. Without a sketch to receive it, the finished result is dropped.
    model::Taslak* t = form_taslagi(form);
    if (bitir) {
        if (t) *t = std::move(d.taslak);
    } else if (t && !form->duzenlenen && t->ogeler.empty()) {
        // Cancelling closes a form for a new feature whose own sketch is still empty, whatever had
        // been drawn in the editor. An edited feature, or a form that already holds elements,
        // stays open with its sketch unchanged.
        form.reset();
    }
}
