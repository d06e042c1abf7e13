// form.cpp — the feature form.
//
// Index
//   1. Texts: kind label, title, lower case, trimming
//   2. Number fields
//   3. Field widgets
//   4. The panel: rows of each kind, lists, footer
//   5. Uygulama: the panel's frame and the take-over of its outcome
#include "modelleme/form.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "kabuk/bilesen.h"
#include "kabuk/geometri_hatasi.h"
#include "kabuk/uygulama.h"
#include "kabuk/yazi_tipleri.h"
#include "metin.h"
#include "oturum.h"

namespace form {

// ============================================================================================
// 1. Texts
// ============================================================================================

namespace {

// Is the sequence at `i` white space? Moves `i` past it; an ill-formed sequence is not.
bool bosluk_oku(std::string_view s, std::size_t& i) {
    const auto c = metin::kod_noktasi_oku(s, i);
    // `i` has moved by now whatever the answer is, so a caller that needs the start of the
    // sequence keeps its own copy.
    return c && metin::bosluk_mu(*c);
}

}  // namespace

std::string etiket(const model::Tur& tur) { return tur_etiketi(tur); }

// For a kind labelled "Kutu" this gives "Kutu düzenle" when editing and "Yeni kutu" when adding.
std::string baslik(const Form& f) {
    const std::string e = etiket(f.tur);
    return f.duzenlenen ? e + " düzenle" : "Yeni " + kucuk_harf(e);
}

// Maps code points by fixed ranges, independent of the system locale: ASCII, Latin-1 and most of
// Latin Extended-A. Whatever lies outside the ranges is copied unchanged.
std::string kucuk_harf(std::string_view s) {
    std::string r;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t bas = i;
        // The loop relies on the read moving `i` forward even when it fails; the bytes skipped
        // that way are appended below as they stand.
        const auto okunan = metin::kod_noktasi_oku(s, i);
        if (!okunan) {  // an ill-formed byte sequence is kept as it is
            r.append(s.substr(bas, i - bas));
            continue;
        }
        char32_t c = *okunan;
        // This has to come before the range tests: 0x130 lies in the 0x100 to 0x137 range, where
        // setting the low bit would turn it into 0x131, the dotless ı.
        if (c == 0x130) {  // İ → i followed by a combining dot above
            r += "i\xCC\x87";
            continue;
        }
        // In ASCII and Latin-1 the lower case lies 0x20 higher: Ç 0xC7 becomes ç 0xE7. 0xD7 is the
        // multiplication sign and is left out, since adding 0x20 would make it a division sign. In
        // the next ranges capitals are even, so setting the low bit turns Ş 0x15E into ş 0x15F and
        // leaves small letters alone. From 0x139 to 0x148 capitals are odd, so Ł 0x141 becomes ł
        // 0x142.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c += 0x20;
        else if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            c |= 1u;
        else if (c >= 0x139 && c <= 0x148 && (c & 1u))
            c += 1;
        metin::utf8_yaz(c, r);
    }
    return r;
}

// Trims white space by code point at both ends, so multi-byte spaces go as a whole. Ill-formed
// bytes count as text and stay. With "  ab " the first loop sets bas to 2, the second brings son
// from 5 to 4, and "ab" is returned.
std::string kirp(std::string_view s) {
    std::size_t bas = 0, son = s.size();
    // from the front: code point by code point
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t j = i;
        if (!bosluk_oku(s, i)) {
            bas = j;
            break;
        }
        // For input made up of white space alone this carries bas to the end of the string, so the
        // second loop does not run and the result is empty.
        bas = i;
    }
    // from the back: step to the start of each sequence
    while (son > bas) {
        // Continuation bytes have the form 10xxxxxx; stepping back over them finds the lead byte,
        // without going below bas.
        std::size_t j = son - 1;
        while (j > bas && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) --j;
        std::size_t k = j;
        // The decoded sequence must end exactly at son. For the bytes C2 A0 80, decoding from C2
        // ends one byte early, so the stray 80 counts as text and trimming stops.
        if (!bosluk_oku(s, k) || k != son) break;
        son = j;
    }
    return std::string(s.substr(bas, son - bas));
}

// ============================================================================================
// 2. Number fields
// ============================================================================================

namespace {

// The label on the left, the field on the right filling the row.
void etiket_satiri(const char* etiket) {
    ImGui::TextUnformatted(etiket);
    ImGui::SameLine();
}

}  // namespace

bool cift_alan(const char* kimlik, double& deger, float hiz, const char* bicim, const double* en_az,
               const double* en_cok, ImGuiSliderFlags bayrak) {
    // Kept so that an edit which leaves an infinity or NaN can be undone; such an edit is reported
    // as no change. A null bound means that side is unlimited.
    const double once = deger;
    const bool degisti =
        ImGui::DragScalar(kimlik, ImGuiDataType_Double, &deger, hiz, en_az, en_cok, bicim, bayrak);
    if (std::isfinite(deger)) return degisti;
    deger = once;
    return false;
}

// `anahtar` is both the ImGui id scope and the key under which the field is recorded, so two
// fields in the same scope need different keys. Without `aralik` the value is unbounded; with it,
// typed input is clamped as well as dragging.
void sayi_alani(const char* anahtar, double& deger, float hiz, const char* bicim,
                std::optional<std::pair<double, double>> aralik) {
    ImGui::PushID(anahtar);
    // A tiny negative width makes the field reach the right edge of the row.
    ImGui::SetNextItemWidth(-FLT_MIN);
    cift_alan("##s", deger, hiz, bicim, aralik ? &aralik->first : nullptr,
              aralik ? &aralik->second : nullptr, aralik ? ImGuiSliderFlags_AlwaysClamp : 0);
    // Recorded after the edit and in fmt's shortest exact form, so 2.5 is recorded as 2.5 although
    // the field may show 2.5000 mm.
    bilesen::son_ogeyi_kaydet(anahtar, fmt::format("{}", deger));
    ImGui::PopID();
}

void adet_alani(const char* anahtar, std::uint32_t& deger, std::int64_t en_az,
                std::int64_t en_cok) {
    ImGui::PushID(anahtar);
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The edit runs on a signed 64-bit copy, so dragging below zero cannot wrap round to a huge
    // unsigned count before the clamp.
    std::int64_t gecici = deger;
    // The value is written back only when the field reports a change, so a count outside the
    // limits stays until it is edited. The caller must pass limits with en_az not above en_cok,
    // both within the range of uint32. At this speed one step takes about four pixels of dragging.
    if (ImGui::DragScalar("##a", ImGuiDataType_S64, &gecici, 0.25f, &en_az, &en_cok, "%lld",
                          ImGuiSliderFlags_AlwaysClamp))
        deger = static_cast<std::uint32_t>(std::clamp(gecici, en_az, en_cok));
    bilesen::son_ogeyi_kaydet(anahtar, std::to_string(deger));
    ImGui::PopID();
}

// Lets a decimal comma be typed in number fields: "12,5" arrives as "12.5". It must run after
// ImGui has filled the character queue for the frame and before the fields are drawn, because they
// consume that queue. Pasted text does not pass through the queue and keeps its commas.
void virgulu_noktaya() {
    ImGuiContext* g = ImGui::GetCurrentContext();
    // TempInputId is set while a drag field is being typed into; comparing it with the active item
    // leaves commas alone in ordinary text fields such as the name.
    if (!g || g->TempInputId == 0 || g->TempInputId != g->ActiveId) return;
    for (ImWchar& c : g->IO.InputQueueCharacters)
        if (c == ',') c = '.';
}

// ============================================================================================
// 3. Field widgets
// ============================================================================================

void mm(const char* etiket, double& deger) {
    // The label also serves as the field's id and record key, so two lengths drawn in the same id
    // scope must not share a label.
    etiket_satiri(etiket);
    sayi_alani(etiket, deger, 0.5f, "%.4f mm");
}

void derece(const char* etiket, double& deger) {
    etiket_satiri(etiket);
    sayi_alani(etiket, deger, 1.0f, "%.3f °");
}

namespace {

// The fields of the components, each with its prefix and the one suffix, laid out from the
// width their texts need: side by side on the current row when they all fit there, else side
// by side on a row of their own, else one a row across the whole width (a field narrower than
// its text would cut the unit: "mn" for "mm").
template <std::size_t N>
void bilesenler(const char* anahtar, std::array<double, N>& d,
                const std::array<const char*, N>& onek, const char* birim, float hiz) {
    const ImGuiStyle& st = ImGui::GetStyle();
    const float ara = st.ItemSpacing.x;
    std::array<std::string, N> bicimler, metinler;
    float gerek = 0;  // the widest component's text with the field's padding
    for (std::size_t i = 0; i < N; ++i) {
        // Prefix and unit become part of a printf format, for example "X %.4f mm", so neither may
        // contain a percent sign.
        bicimler[i] = std::string(onek[i]) + "%.4f" + birim;
        // The largest double needs about 315 characters with four decimals, so the buffer holds it
        // along with a short prefix and unit.
        char metin[512];
        std::snprintf(metin, sizeof metin, bicimler[i].c_str(), d[i]);
        metinler[i] = metin;
        gerek = std::max(gerek, ImGui::CalcTextSize(metin).x + 2 * st.FramePadding.x);
    }
    // Width per field once the N - 1 gaps are taken off: 300 pixels with gaps of 8 and three
    // fields gives (300 - 16) / 3, about 94.7.
    auto pay = [&] { return (ImGui::GetContentRegionAvail().x - ara * (N - 1)) / N; };
    float en = pay();
    bool satir_satir = false;
    if (en < gerek) {
        // off the label's row, when the fields were put beside a label
        if (ImGui::GetCurrentWindow()->DC.CurrLineSize.y > 0.0f) ImGui::NewLine();
        // Measured again because a new row offers the full width, not just what the label left
        // over. If 94.7 pixels are still less than the widest text needs, the fields are stacked.
        en = pay();
        if (en < gerek) {
            satir_satir = true;
            en = ImGui::GetContentRegionAvail().x;
        }
    }
    ImGui::PushID(anahtar);
    for (std::size_t i = 0; i < N; ++i) {
        if (i && !satir_satir) ImGui::SameLine();
        // The fields share the id "##b", so the index is what keeps them apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetNextItemWidth(en);
        cift_alan("##b", d[i], hiz, bicimler[i].c_str(), nullptr, nullptr, 0);
        bilesen::son_ogeyi_kaydet(std::string(anahtar) + onek[i], metinler[i]);
        ImGui::PopID();
    }
    ImGui::PopID();
}

// A row of selectable labels, one selected; returns the index clicked, if any.
std::optional<std::size_t> secenekler(std::span<const char* const> metinler,
                                      std::optional<std::size_t> secili) {
    std::optional<std::size_t> tik;
    for (std::size_t i = 0; i < metinler.size(); ++i) {
        // This runs before the first label too, so the choices continue the row of whatever the
        // caller drew last; a caption has to come first.
        ImGui::SameLine();
        // An empty `secili` equals no index, so nothing is highlighted then.
        const bool s = secili == i;
        // The explicit size keeps a label as wide as its text; by default a Selectable would take
        // the rest of the row.
        if (ImGui::Selectable(metinler[i], s, 0, ImGui::CalcTextSize(metinler[i]))) tik = i;
        bilesen::son_ogeyi_kaydet(metinler[i], metinler[i], s);
    }
    return tik;
}

// `ad` is the short name shown in the closed combo box, and `secenek` is the entry in its open
// list.
struct StandartDuzlem {
    const char* ad;
    const char* secenek;
    model::Eksen eksen;
};
// duzlem_adi compares against these values exactly, so a default plane elsewhere must repeat the
// same numbers to be shown by name.
const std::array<StandartDuzlem, 3> kDuzlemler{{
    {"XY", "XY düzlemi", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}},
    {"XZ", "XZ düzlemi", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
    {"YZ", "YZ düzlemi", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}},
}};

}  // namespace

void vektor(const char* etiket, std::array<double, 3>& deger, const char* birim) {
    // There is no SameLine after the caption, so the three fields start on a row of their own and
    // bilesenler has no label row to leave.
    ImGui::TextUnformatted(etiket);
    bilesenler<3>(etiket, deger, {"X ", "Y ", "Z "}, birim, 0.5f);
}

void iki_alan(const char* etiket, double& u, double& v, float hiz, const char* birim) {
    etiket_satiri(etiket);
    // bilesenler edits an array, so the two values are copied in and written back on each call,
    // whether or not they changed.
    std::array<double, 2> d{u, v};
    bilesenler<2>(etiket, d, {"u ", "v "}, birim, hiz);
    u = d[0];
    v = d[1];
}

void islem_sec(model::Islem& deger) {
    ImGui::TextUnformatted("İşlem:");
    // The labels must stand in the order of the model::Islem values, since the enum is cast to an
    // index and the clicked index is cast back.
    static constexpr const char* metinler[] = {"Ekle", "Çıkar", "Kesişim"};
    if (auto i = secenekler(metinler, static_cast<std::size_t>(deger)))
        deger = static_cast<model::Islem>(*i);
}

// The whole Eksen is compared, origin included, so a standard plane whose origin has been moved is
// called "Özel".
std::string duzlem_adi(const model::Eksen& e) {
    for (const StandartDuzlem& d : kDuzlemler)
        if (e == d.eksen) return d.ad;
    return "Özel";
}

void duzlem_sec(const char* anahtar, model::Eksen& deger, const std::optional<model::Eksen>& yuz) {
    etiket_satiri("Düzlem:");
    // Taken before the list is drawn: a choice made below changes `deger`, while the box and the
    // highlighted entry keep this name until the next frame.
    const std::string ad = duzlem_adi(deger);
    ImGui::PushID(anahtar);
    ImGui::SetNextItemWidth(-FLT_MIN);
    const bool acik = ImGui::BeginCombo("##kutu", ad.c_str());
    // The box is recorded before the entries are drawn, because afterwards the last item would be
    // one of them.
    bilesen::son_ogeyi_kaydet("Düzlem:", ad);
    if (acik) {
        for (const StandartDuzlem& d : kDuzlemler) {
            const bool s = ad == d.ad;
            // Replaces the origin along with the directions, so an origin typed earlier goes back
            // to zero.
            if (ImGui::Selectable(d.secenek, s)) deger = d.eksen;
            bilesen::son_ogeyi_kaydet(d.secenek, d.secenek, s);
        }
        // The entry appears only when the caller passes a face plane. It copies that plane, so
        // selecting another face later does not move the feature.
        if (yuz) {
            if (ImGui::Selectable("Seçili yüz", false)) deger = *yuz;
            bilesen::son_ogeyi_kaydet("Seçili yüz", "Seçili yüz");
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    vektor("Başlangıç:", deger.o, " mm");
}

void kenar_listesi(std::span<const std::int32_t> secili, const char* kelime,
                   model::NumaraListesi& liste) {
    const std::string al = fmt::format("Seçili {}leri al ({})", kelime, secili.size());
    // Replaces the stored numbers rather than adding to them. The button is given false when
    // nothing is selected, so taking an empty selection is not the way to clear the list; the
    // second button is.
    if (bilesen::dugme("form.al", al, !secili.empty())) liste.assign(secili.begin(), secili.end());
    ImGui::SameLine();
    if (bilesen::dugme("form.temizle", "Temizle")) liste.clear();
}

// ============================================================================================
// 4. The panel
// ============================================================================================

std::vector<std::int32_t> secili_numaralar(std::span<const Secim> secim,
                                           std::optional<std::uint64_t> parca, bool yuzler) {
    std::vector<std::int32_t> r;
    // Without a part there is nothing the numbers could refer to, so the result is empty.
    if (!parca) return r;
    for (const Secim& s : secim) {
        // Zero marks a selected item that has no face or no edge number and is skipped. The order
        // of selection is kept and repeated numbers are not removed.
        const std::uint32_t n = yuzler ? s.yuz : s.kenar;
        if (s.parca == *parca && n != 0) r.push_back(static_cast<std::int32_t>(n));
    }
    return r;
}

namespace {

void kucuk_yazi(const char* anahtar, const std::string& metin) {
    bilesen::yazi(anahtar, metin, yazi_tipleri::yuzler().kucuk);
}

// The count, the list and the take-selected row of a fillet, chamfer or shell.
void liste_blogu(model::NumaraListesi& liste, std::span<const std::int32_t> secili,
                 const char* kelime, const char* bos) {
    // `bos` is the text for an empty list and depends on the kind. With edges 3 and 7 listed the
    // text reads "2 kenar: 3, 7".
    std::string metin = bos;
    if (!liste.empty()) {
        metin = fmt::format("{} {}: ", liste.size(), kelime);
        for (std::size_t i = 0; i < liste.size(); ++i)
            metin += (i ? ", " : "") + std::to_string(liste[i]);
    }
    bilesen::yazi("form.liste", metin);
    kenar_listesi(secili, kelime, liste);
    ImGui::PushTextWrapPos(0.0f);
    kucuk_yazi(
        "form.liste_ipucu",
        fmt::format("Görünümde {} seçmek için tıklayın; birden çok seçim için Ctrl.", kelime));
    ImGui::PopTextWrapPos();
}

// "Taslak: {} öğe" and the edit button.
void taslak_blogu(const model::Taslak& t, Sonuc& sonuc) {
    bilesen::yazi("form.taslak", fmt::format("Taslak: {} öğe", t.ogeler.size()));
    // Only reports the wish: the outcome travels through satirlar and ciz to the caller, and the
    // form stays as it is.
    if (bilesen::dugme("form.taslak_duzenle", "✏ Taslağı düzenle")) sonuc = Sonuc::TaslakDuzenle;
}

void satirlar(model::Tur& tur, std::span<const std::int32_t> kenarlar,
              std::span<const std::int32_t> yuzler, const std::optional<model::Eksen>& yuz,
              Sonuc& sonuc) {
    using T = model::Tur;
    // Draws the rows of whichever kind the form holds and edits it in place. The chain has no
    // final else, so a new kind without a branch still compiles and shows no fields of its own.
    std::visit(
        [&](auto& t) {
            using K = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<K, T::Kutu>) {
                duzlem_sec("kutu", t.konum, yuz);
                mm("En (x):", t.en);
                mm("Boy (y):", t.boy);
                mm("Yükseklik:", t.yukseklik);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Silindir>) {
                duzlem_sec("sil", t.konum, yuz);
                mm("Yarıçap:", t.yaricap);
                mm("Yükseklik:", t.yukseklik);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Koni>) {
                duzlem_sec("koni", t.konum, yuz);
                mm("Taban yarıçapı:", t.r1);
                mm("Tepe yarıçapı:", t.r2);
                mm("Yükseklik:", t.yukseklik);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Kure>) {
                // Just the centre is offered, because the fixed axes of a sphere make no
                // difference to its shape.
                vektor("Merkez:", t.konum.o, " mm");
                mm("Yarıçap:", t.yaricap);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Simit>) {
                duzlem_sec("simit", t.konum, yuz);
                mm("Büyük yarıçap:", t.buyuk);
                mm("Küçük yarıçap:", t.kucuk);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Ekstruzyon>) {
                taslak_blogu(t.taslak, sonuc);
                mm("Mesafe:", t.mesafe);
                ImGui::TextUnformatted("Yön:");
                // As with the operation, these labels follow the order of the model::Yon values,
                // because the index is cast both ways.
                static constexpr const char* yonler[] = {"Normal", "Ters", "Simetrik"};
                if (auto i = secenekler(yonler, static_cast<std::size_t>(t.yon)))
                    t.yon = static_cast<model::Yon>(*i);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Dondurme>) {
                taslak_blogu(t.taslak, sonuc);
                ImGui::TextUnformatted("Dönme ekseni (taslak koordinatında):");
                iki_alan("Nokta", t.eksen_nokta[0], t.eksen_nokta[1], 1.0f, " mm");
                ImGui::TextUnformatted("Yön");
                static constexpr const char* eksenler[] = {"yatay (u)", "dikey (v)"};
                // Stays empty for a direction that is neither exactly (1, 0) nor exactly (0, 1).
                // Neither label is highlighted then, and the direction is kept until one is
                // clicked.
                std::optional<std::size_t> s;
                if (t.eksen_yon == model::DuzlemCifti{1, 0}) s = 0;
                if (t.eksen_yon == model::DuzlemCifti{0, 1}) s = 1;
                if (auto i = secenekler(eksenler, s))
                    t.eksen_yon = *i == 0 ? model::DuzlemCifti{1, 0} : model::DuzlemCifti{0, 1};
                derece("Açı:", t.aci);
                islem_sec(t.islem);
            } else if constexpr (std::is_same_v<K, T::Delik>) {
                duzlem_sec("delik", t.duzlem, yuz);
                iki_alan("Merkez:", t.x, t.y, 1.0f, " mm");
                mm("Çap:", t.cap);
                mm("Derinlik:", t.derinlik);
            } else if constexpr (std::is_same_v<K, T::Radyus>) {
                mm("Yarıçap:", t.yaricap);
                liste_blogu(t.kenarlar, kenarlar, "kenar", "Bütün kenarlar");
            } else if constexpr (std::is_same_v<K, T::Pah>) {
                mm("Mesafe:", t.mesafe);
                liste_blogu(t.kenarlar, kenarlar, "kenar", "Bütün kenarlar");
            } else if constexpr (std::is_same_v<K, T::Kabuk>) {
                mm("Et kalınlığı:", t.kalinlik);
                ImGui::TextUnformatted("Açılacak yüzler:");
                // The shell is given the selected faces, while the fillet and chamfer above are
                // given the selected edges.
                liste_blogu(t.yuzler, yuzler, "yüz", "Hiçbiri");
            } else if constexpr (std::is_same_v<K, T::DogrusalDesen>) {
                // A direction has no unit, so an empty suffix is passed; the same goes for the
                // axis fields below.
                vektor("Yön:", t.yon, "");
                mm("Aralık:", t.aralik);
                etiket_satiri("Adet:");
                adet_alani("Adet:", t.adet, 2, 500);
            } else if constexpr (std::is_same_v<K, T::DaireselDesen>) {
                vektor("Eksen noktası:", t.nokta, " mm");
                vektor("Eksen yönü:", t.eksen, "");
                etiket_satiri("Adet:");
                adet_alani("Adet:", t.adet, 2, 500);
                derece("Toplam açı:", t.toplam_aci);
            } else if constexpr (std::is_same_v<K, T::Ayna>) {
                duzlem_sec("ayna", t.duzlem, yuz);
            } else if constexpr (std::is_same_v<K, T::Tasi>) {
                vektor("Öteleme:", t.oteleme, " mm");
                vektor("Dönme ekseni:", t.eksen, "");
                derece("Dönme açısı:", t.aci);
            } else if constexpr (std::is_same_v<K, T::IceAktarilan>) {
                bilesen::yazi("form.kaynak", "Kaynak dosya: " + t.kaynak);
                ImGui::PushTextWrapPos(0.0f);
                ImGui::TextUnformatted(
                    "İçe aktarılan gövdenin geometrisi değiştirilemez; üzerine özellik "
                    "ekleyebilirsiniz.");
                ImGui::PopTextWrapPos();
            }
        },
        tur.deger);
}

}  // namespace

Sonuc ciz(Form& f, std::span<const Secim> secim, const std::optional<std::string>& hata,
          const std::optional<model::Eksen>& yuz) {
    // The form is changed in place while it is drawn; the outcome tells the caller what to do
    // next, and stays Yok in a frame without a click on one of the action buttons.
    Sonuc sonuc = Sonuc::Yok;
    // Null until the faces are loaded; the title then uses the current font. Push and Pop test the
    // same local pointer and so stay paired.
    ImFont* b = yazi_tipleri::yuzler().baslik;
    if (b) ImGui::PushFont(b);
    bilesen::yazi("form.baslik", baslik(f));
    if (b) ImGui::PopFont();
    etiket_satiri("Ad:");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputText("##ad", &f.ad);
    bilesen::son_ogeyi_kaydet("form.ad", f.ad);
    ImGui::Separator();

    // Gathered anew on each call and limited to the form's own part, so items selected on another
    // part are neither counted nor taken into the lists.
    const auto kenarlar = secili_numaralar(secim, f.parca, false);
    const auto yuzler = secili_numaralar(secim, f.parca, true);
    satirlar(f.tur, kenarlar, yuzler, yuz, sonuc);

    if (hata) {
        ImGui::Separator();
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(220, 70, 60, 255));
        ImGui::PushTextWrapPos(0.0f);
        bilesen::yazi("form.hata", "⚠ " + geometri_hatasi::goster(*hata));
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
    ImGui::Separator();
    if (bilesen::dugme("form.tamam", "✔ Tamam")) sonuc = Sonuc::Tamam;
    ImGui::SameLine();
    if (bilesen::dugme("form.iptal", "✖ İptal")) sonuc = Sonuc::Iptal;
    return sonuc;
}

}  // namespace form

// ============================================================================================
// 5. Uygulama: the panel's frame and the take-over
// ============================================================================================

form::Sonuc Uygulama::form_paneli(const std::optional<model::Eksen>& secili_duzlem) {
    // The caller must make sure a form is open, since the optional is dereferenced without a test.
    return form::ciz(*form, secim, form_hatasi, secili_duzlem);
}

// Takes the form over into the document, by adding or changing a feature. If the session refuses
// the step, or the feature ends up with an error, the form comes back with the values the user
// entered. The revision is raised on each path once there was a form to apply.
void Uygulama::form_sonucunu_uygula() {
    if (!form) return;
    form::Form f = std::move(*form);
    form.reset();
    // Kept for the failure paths, which put it back as the open form; the name keeps its spaces
    // there, as trimming affects only `isim`.
    const form::Form kopya = f;
    std::string ad = form::kirp(f.ad);
    std::optional<std::string> isim;
    // A name that is blank after trimming is passed on as no name at all.
    if (!ad.empty()) isim = std::move(ad);

    std::uint64_t parca = 0, ozellik = 0;
    if (!f.duzenlenen) {
        auto n = oturum.ozellik_ekle(f.parca, isim, f.tur);
        if (!n) {
            form = kopya;
            // A refused step is reported through hata(), whereas an error of the feature itself is
            // shown inside the form through form_hatasi.
            hata(n.hata());
            ++revizyon;
            return;
        }
        // The part id is taken from the result because the form may have had no target part.
        std::tie(parca, ozellik) = *n;
    } else {
        parca = f.parca.value_or(0);
        ozellik = *f.duzenlenen;
        auto n = oturum.ozellik_degistir(parca, ozellik, isim, f.tur);
        if (!n) {
            form = kopya;
            hata(n.hata());
            ++revizyon;
            return;
        }
    }
    // The step itself has succeeded here, yet the feature may still carry an error. Errors of
    // other features in the part are passed over and do not block the change.
    for (const auto& [kimlik, metin] : oturum.hatalar(parca)) {
        if (kimlik != ozellik) continue;
        // Copied first, because `metin` refers to an entry of the session's error list and the
        // undo below may change that list.
        std::string m = metin;
        // Takes back the step just made, so the failed feature or change does not stay in the
        // document while the form is open again.
        oturum.geri_al();
        form_hatasi = std::move(m);
        form = kopya;
        ++revizyon;
        return;
    }
    aktif_parca = parca;
    form_hatasi.reset();
    // The selection holds face and edge numbers of the body as it was before this change, so it is
    // dropped.
    secim.clear();
    ++revizyon;
}
