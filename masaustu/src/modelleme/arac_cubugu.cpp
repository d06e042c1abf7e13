// arac_cubugu.cpp — the toolbar: new part, feature tools, undo/redo/fit, selection mode.
//
// Index
//   1. Tables and default kinds
//   2. Wrapping row
//   3. Uygulama::arac_cubugu and its click actions
#include "modelleme/arac_cubugu.h"

#include <imgui.h>

#include <algorithm>

#include "gorunum/simge.h"
#include "kabuk/bilesen.h"
#include "kabuk/girdi.h"
#include "kabuk/uygulama.h"

namespace arac {

// ============================================================================================
// 1. Tables and default kinds
// ============================================================================================

const std::array<std::array<Arac, 5>, 4> kGruplar{{
    {{{"Ekstrüzyon", "ekstruzyon", "M4 17l8 4 8-4-8-4z M12 13V3 M9 6l3-3 3 3"},
      {"Ekst. kesme", "kesme", "M4 12l8 4 8-4-8-4z M4 12v4l8 4 8-4v-4 M12 1v9 M9 7l3 3 3-3"},
      {"Döndürme", "dondurme", "M12 2v20 M5 12a7 3 0 1 0 14 0a7 3 0 1 0-14 0 M16 8.5l3 0.5-1 3"},
      {"Delik", "delik", "M4 4h16v16H4z M8 12a4 4 0 1 0 8 0a4 4 0 1 0-8 0"},
      {}}},
    {{{"Kutu", "kutu", "M12 3l8 4v10l-8 4-8-4V7z M4 7l8 4 8-4 M12 11v10"},
      {"Silindir", "silindir", "M5 6a7 3 0 1 0 14 0a7 3 0 1 0-14 0 M5 6v12a7 3 0 0 0 14 0V6"},
      {"Koni", "koni", "M12 3L5 18 M12 3l7 15 M5 18a7 3 0 0 0 14 0"},
      {"Küre", "kure", "M3 12a9 9 0 1 0 18 0a9 9 0 1 0-18 0 M3 12a9 3.5 0 0 0 18 0"},
      {"Simit", "simit",
       "M2 12a10 5 0 1 0 20 0a10 5 0 1 0-20 0 M8 12a4 1.6 0 1 0 8 0a4 1.6 0 1 0-8 0"}}},
    {{{"Radyus", "radyus", "M4 20v-8a8 8 0 0 1 8-8h8"},
      {"Pah", "pah", "M4 20v-9l7-7h9"},
      {"Kabuk", "kabuk", "M4 8l8-4 8 4v8l-8 4-8-4z M8 9.5l4-2 4 2v5l-4 2-4-2z"},
      {},
      {}}},
    {{{"Doğrusal desen", "dogrusal", "M2 9h5v6H2z M9.5 9h5v6h-5z M17 9h5v6h-5z"},
      {"Dairesel desen", "dairesel",
       "M10 4a2 2 0 1 0 4 0a2 2 0 1 0-4 0 M10 20a2 2 0 1 0 4 0a2 2 0 1 0-4 0 M2 12a2 2 0 1 0 4 0a2 "
       "2 0 1 0-4 0 "
       "M18 12a2 2 0 1 0 4 0a2 2 0 1 0-4 0 M9 12a3 3 0 1 0 6 0a3 3 0 1 0-6 0"},
      {"Ayna", "ayna", "M12 3v18 M9 7L3 17h6z M15 7l6 10h-6z"},
      {"Taşı", "tasi", "M12 3v18 M3 12h18 M9 6l3-3 3 3 M9 18l3 3 3-3 M6 9l-3 3 3 3 M18 9l3 3-3 3"},
      {}}},
}};
// The rows of kGruplar are padded with empty Arac entries whose pointers are null, and the toolbar
// loop stops at these lengths, so a null label does not reach a button. The third group, for
// example, has 3 tools and 2 padding entries. A tool added to a row needs its length raised here
// as well.
const std::array<std::size_t, 4> kGrupBoylari{4, 5, 3, 4};

// The keys compared here must match the `anahtar` column of kGruplar exactly. ozellik_araci calls
// this twice per click: first with empty lists to learn the kind, then with the numbers selected
// on the target part.
std::optional<model::Tur> varsayilan(std::string_view a, const model::Eksen& d,
                                     const model::NumaraListesi& kenarlar,
                                     const model::NumaraListesi& yuzler) {
    using T = model::Tur;
    if (a == "kutu") return T::Kutu{d, 50, 30, 20};
    if (a == "silindir") return T::Silindir{d, 10, 40};
    if (a == "koni") return T::Koni{d, 15, 5, 30};
    // The sphere takes just the origin of the chosen plane and gets fixed axes, so a tilted face
    // sets its centre but not its orientation.
    if (a == "kure") return T::Kure{model::Eksen{d.o, {0, 0, 1}, {1, 0, 0}}, 15};
    if (a == "simit") return T::Simit{d, 20, 5};
    if (a == "ekstruzyon") return T::Ekstruzyon{model::Taslak{d, {}}, 10, model::Yon::Normal};
    // The cut tool is the same kind as the extrusion; it differs in its direction and in
    // subtracting from the body.
    if (a == "kesme")
        return T::Ekstruzyon{model::Taslak{d, {}}, 10, model::Yon::Ters, model::Islem::Cikar};
    // The axis passes through the sketch origin along v, which the form shows as "dikey (v)"
    // selected.
    if (a == "dondurme") return T::Dondurme{model::Taslak{d, {}}, {0, 0}, {0, 1}, 360};
    if (a == "delik") return T::Delik{d, 0, 0, 6, 10};
    // The fillet and chamfer take the edge numbers and the shell takes the face numbers. The form
    // describes an empty list as "Bütün kenarlar" for the first two and as "Hiçbiri" for the
    // shell.
    if (a == "radyus") return T::Radyus{2, kenarlar};
    if (a == "pah") return T::Pah{1, kenarlar};
    if (a == "kabuk") return T::Kabuk{2, yuzler};
    if (a == "dogrusal") return T::DogrusalDesen{{1, 0, 0}, 20, 3, std::nullopt};
    if (a == "dairesel") return T::DaireselDesen{{0, 0, 0}, {0, 0, 1}, 6, 360, std::nullopt};
    // These are the same numbers as the YZ entry of the form's plane table, which is how the form
    // can show this default by name.
    if (a == "ayna") return T::Ayna{model::Eksen{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}};
    if (a == "tasi") return T::Tasi{{10, 0, 0}, {0, 0, 1}, 0};
    return std::nullopt;
}

// The test relies on the order behind sira(): a kind placed before Dondurme counts as making a
// solid, and one placed after it needs an existing body in ozellik_araci.
bool kati_olusturur(const model::Tur& tur) {
    return tur.sira() <= model::Tur(model::Tur::Dondurme{}).sira();
}

}  // namespace arac

// ============================================================================================
// 2. Wrapping row
// ============================================================================================

namespace {

struct ModDugmesi {
    SecimKipi kip;
    const char* etiket;
    const char* ipucu;
    const char* simge;
};
// The order here is the order on the toolbar. The key letters in the hints are plain text, so a
// changed shortcut has to be changed here too.
constexpr std::array<ModDugmesi, 5> kModlar{{
    {SecimKipi::Akilli, "Akıllı", "Yüz ve kenar seçer (S)",
     "M5 3l13 8-6 1.5 3.5 6.5-2.5 1.3-3.5-6.5L5 18z"},
    {SecimKipi::Yuz, "Yüz", "Yalnız yüz seçer (F)",
     "M4 4h16v16H4z M4 12l8-8 M4 20L20 4 M12 20l8-8"},
    {SecimKipi::Kenar, "Kenar", "Yalnız kenar seçer (E)",
     "M4 20L20 4 M2.5 21.5l3-3 M18.5 5.5l3-3 M4 8v-4h4 M20 16v4h-4"},
    {SecimKipi::Kose, "Köşe", "Yalnız köşe seçer (V)",
     "M12 12l8-4 M12 12v9 M12 12L4 8 M9.5 12a2.5 2.5 0 1 0 5 0a2.5 2.5 0 1 0-5 0"},
    {SecimKipi::Govde, "Gövde", "Bütün gövdeyi seçer (B)",
     "M12 3l8 4v10l-8 4-8-4V7z M4 7l8 4 8-4 M12 11v10"},
}};

// Refers to the item submitted last, so it must directly follow its button. ImGui reports a
// disabled item as not hovered, so a greyed-out undo button shows no hint.
void ipucu(const char* metin) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", metin);
}

}  // namespace

// ============================================================================================
// 3. Uygulama::arac_cubugu
// ============================================================================================

bool Uygulama::parca_var(std::uint64_t kimlik) const {
    return std::any_of(oturum.belge.parcalar.begin(), oturum.belge.parcalar.end(),
                       [&](const model::Parca& p) { return p.kimlik == kimlik; });
}

void Uygulama::yeni_parca() {
    auto yeni = oturum.parca_ekle(std::nullopt);
    // On failure the active part and the revision stay as they were.
    if (!yeni) return hata(yeni.hata());
    aktif_parca = *yeni;
    ++revizyon;
}

void Uygulama::secim_modu_sec(SecimKipi kip) {
    // The result depends on the current mode as well as the clicked one. The hovered item is
    // dropped because it was picked under the previous mode.
    secim_modu = sonraki_secim_modu(secim_modu, kip);
    uzerindeki.reset();
    ++revizyon;
}

void Uygulama::ozellik_araci(std::string_view anahtar) {
    const model::Eksen duzlem = secili_yuz_duzlemi().value_or(model::Eksen{});
    // A trial kind with empty lists: the target part depends on the kind, and the lists in turn
    // depend on the target part.
    const std::optional<model::Tur> ornek = arac::varsayilan(anahtar, duzlem, {}, {});
    if (!ornek) return;
    std::optional<std::uint64_t> hedef;
    if (arac::kati_olusturur(*ornek)) {
        hedef = aktif_parca;
    } else {
        // Kinds that work on a body prefer the part of the first selected item over the active
        // part.
        hedef = secim.empty() ? aktif_parca : std::optional<std::uint64_t>(secim.front().parca);
    }
    // The id may belong to a part that is no longer in the document; the form then starts without
    // a target.
    if (hedef && !parca_var(*hedef)) hedef.reset();
    const auto liste = [&](bool yuzler) {
        const auto n = form::secili_numaralar(secim, hedef, yuzler);
        return model::NumaraListesi(n.begin(), n.end());
    };
    model::Tur tur = *arac::varsayilan(anahtar, duzlem, liste(false), liste(true));
    if (!arac::kati_olusturur(tur)) {
        // Without a target the lookup yields end(), so "no part" and "part without a body" end in
        // the same message. This return comes before `form` is assigned, so a form already open
        // stays.
        const auto it = hedef ? oturum.parca_sonuclari.find(*hedef) : oturum.parca_sonuclari.end();
        if (it == oturum.parca_sonuclari.end() || !it->second.govde) {
            hata(arac::kGovdeGerekli);
            return;
        }
    }
    // Must be read before `tur` is moved into the form below.
    const bool taslakli = tur.al<model::Tur::Ekstruzyon>() || tur.al<model::Tur::Dondurme>();
    // The empty second member marks a new feature rather than an edit; form_sonucunu_uygula
    // chooses between adding and changing by it.
    form = form::Form{hedef, std::nullopt, {}, std::move(tur)};
    form_hatasi.reset();
    if (taslakli) taslagi_ac();
}

void Uygulama::arac_cubugu() {
    // Begin and End run on every call and the condition is just the argument, so the pair stays
    // balanced even if a click below opens or closes the sketch editor.
    ImGui::BeginDisabled(taslak_duzenleyici.has_value());
    simge::Satir satir;
    auto dugme = [&](const char* anahtar, const char* yol, const char* etiket,
                     bool secili = false) {
        // The row needs the width before the item is drawn, to decide whether it still fits on the
        // current line.
        satir.yer(simge::genislik(etiket));
        return simge::secimli(anahtar, yol, etiket, secili);
    };

    if (dugme("arac.yeni_parca",
              "M12 3l8 4v6 M12 3L4 7v10l8 4 M4 7l8 4 8-4 M12 11v10 M18 15v6 M15 18h6",
              "Yeni parça"))
        yeni_parca();
    for (std::size_t g = 0; g < arac::kGruplar.size(); ++g) {
        satir.ayirici();
        for (std::size_t i = 0; i < arac::kGrupBoylari[g]; ++i) {
            const arac::Arac& a = arac::kGruplar[g][i];
            if (dugme(a.etiket, a.simge, a.etiket)) ozellik_araci(a.anahtar);
        }
    }

    satir.ayirici();
    // Nested inside the outer disabled block: a false argument here does not re-enable the button
    // while a sketch is being edited.
    ImGui::BeginDisabled(oturum.geri.empty());
    if (dugme("arac.geri_al", "M9 5L4 10l5 5 M4 10h10a5 5 0 0 1 0 10h-3", "Geri al")) geri_al();
    ipucu("Ctrl+Z");
    ImGui::EndDisabled();
    ImGui::BeginDisabled(oturum.ileri.empty());
    if (dugme("arac.yinele", "M15 5l5 5-5 5 M20 10H10a5 5 0 0 0 0 10h3", "Yinele")) yinele();
    ipucu("Ctrl+Y");
    ImGui::EndDisabled();
    if (dugme("arac.sigdir", "M4 9V4h5 M15 4h5v5 M20 15v5h-5 M9 20H4v-5", "Sığdır")) sigdir();
    ipucu("Z");

    satir.ayirici();
    satir.yer(ImGui::CalcTextSize("Seçim:").x);
    ImGui::AlignTextToFramePadding();
    bilesen::yazi("arac.secim", "Seçim:");
    for (const ModDugmesi& d : kModlar) {
        // A click changes secim_modu in the middle of the loop, so buttons after the clicked one
        // already compare with the new mode, while the earlier ones follow in the next frame.
        if (dugme(d.etiket, d.simge, d.etiket, secim_modu == d.kip)) secim_modu_sec(d.kip);
        ipucu(d.ipucu);
    }
    ImGui::EndDisabled();
}
