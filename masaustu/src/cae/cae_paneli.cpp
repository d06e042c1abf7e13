// cae_paneli.cpp — the analysis workbench's right panel.
//
// Index
//   1. Number fields
//   2. Condition kinds and the edit copy
//   3. Small drawing helpers
//   4. The panel frame: header, copy menu, tabs, solve row, error, the queued update
//   5. The definitions tab
//   6. The results tab
#include "cae/cae_paneli.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "cae_oturum.h"
#include "gorunum/cae_katmani.h"
#include "gorunum/simge.h"
#include "kabuk/bilesen.h"
#include "kabuk/pencereler.h"
#include "kabuk/uygulama.h"
#include "kabuk/yazi_tipleri.h"

namespace cae_paneli {

using tanim::KosulTuru;

// ============================================================================================
// 1. Number fields
// ============================================================================================

std::string sayi_metni(double deger) {
    char tampon[512];  // "%.6f" of the largest double needs 316 characters
    std::snprintf(tampon, sizeof tampon, "%.6f", deger);
    std::string s = tampon;
    if (s.find('.') == std::string::npos) return s;  // inf, nan
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

namespace {

// Where the fields of labelled rows begin, so that the rows of a section line up.
constexpr float kEtiketSutunu = 135.0f;

// The drag field of a number: rounded to 6 decimals while dragged, the value's trimmed text
// drawn over it (the field's own "%.6f" text is made invisible) except while text is typed.
bool sayi_girdisi(const std::string& anahtar, double& deger, double hiz, float en) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const ImGuiID kimlik = w->GetID("##s");
    const bool yaziliyordu = ImGui::TempInputIsActive(kimlik);
    if (!yaziliyordu) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    ImGui::SetNextItemWidth(en);
    const bool degisti =
        form::cift_alan("##s", deger, static_cast<float>(hiz), "%.6f", nullptr, nullptr, 0);
    if (!yaziliyordu) ImGui::PopStyleColor();
    const std::string metin = sayi_metni(deger);
    if (!ImGui::TempInputIsActive(kimlik))
        ImGui::RenderTextClipped(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), metin.data(),
                                 metin.data() + metin.size(), nullptr, ImVec2(0.5f, 0.5f));
    bilesen::son_ogeyi_kaydet(anahtar, metin);
    return degisti;
}

float metin_eni(std::string_view metin) {
    return ImGui::CalcTextSize(metin.data(), metin.data() + metin.size()).x;
}

}  // namespace

bool sayi_alani(std::string_view etiket, double& deger, std::string_view birim, double hiz) {
    const std::string anahtar(etiket);
    ImGui::PushID(anahtar.c_str());
    ImGui::TextUnformatted(etiket.data(), etiket.data() + etiket.size());
    ImGui::SameLine(std::max(kEtiketSutunu, ImGui::GetCursorPosX()));
    const float ara = ImGui::GetStyle().ItemSpacing.x;
    const float en = std::max(ImGui::GetContentRegionAvail().x - metin_eni(birim) - ara, 40.0f);
    const bool degisti = sayi_girdisi(anahtar, deger, hiz, en);
    ImGui::SameLine();
    bilesen::yazi(anahtar + ".birim", birim);
    ImGui::PopID();
    return degisti;
}

void vektor_alani(std::string_view etiket, std::array<double, 3>& deger, std::string_view birim,
                  double hiz) {
    const std::string anahtar(etiket);
    ImGui::PushID(anahtar.c_str());
    bilesen::yazi(anahtar, etiket);
    static constexpr const char* eksenler[] = {"X", "Y", "Z"};
    const float ara = ImGui::GetStyle().ItemSpacing.x;
    float etiketler = 0;
    for (const char* e : eksenler) etiketler += metin_eni(e) + ara;
    const float en = std::max(
        (ImGui::GetContentRegionAvail().x - etiketler - metin_eni(birim) - 3 * ara) / 3, 30.0f);
    for (int i = 0; i < 3; ++i) {
        if (i) ImGui::SameLine();
        ImGui::TextUnformatted(eksenler[i]);
        ImGui::SameLine();
        ImGui::PushID(i);
        sayi_girdisi(anahtar + "." + eksenler[i], deger[static_cast<std::size_t>(i)], hiz, en);
        ImGui::PopID();
    }
    ImGui::SameLine();
    bilesen::yazi(anahtar + ".birim", birim);
    ImGui::PopID();
}

// ============================================================================================
// 2. Condition kinds and the edit copy
// ============================================================================================

tanim::Kosul yeni_kosul(KosulTuru tur, tanim::Yuzler y) {
    using K = tanim::Kosul;
    switch (tur) {
    case KosulTuru::Sabit: return K::Sabit{std::move(y)};
    case KosulTuru::Kayar: return K::Kayar{std::move(y)};
    case KosulTuru::Kuvvet: return K::Kuvvet{std::move(y), {0, -1000, 0}};
    case KosulTuru::Basinc: return K::Basinc{std::move(y), 1};
    case KosulTuru::Yercekimi: return K::Yercekimi{{0, -9.81, 0}};
    case KosulTuru::Sicaklik: return K::Sicaklik{std::move(y), 100};
    case KosulTuru::IsiAkisi: return K::IsiAkisi{std::move(y), 10000};
    case KosulTuru::Tasinim: return K::Tasinim{std::move(y), 25, 22};
    case KosulTuru::IsiUretimi: return K::IsiUretimi{1000000};
    }
    return K::Sabit{std::move(y)};
}

std::vector<KosulTuru> sunulan_kosullar(tanim::AnalizTuru tur) {
    std::vector<KosulTuru> r;
    for (int k = 0; k <= static_cast<int>(KosulTuru::IsiUretimi); ++k)
        if (tanim::izinli(static_cast<KosulTuru>(k), tur)) r.push_back(static_cast<KosulTuru>(k));
    return r;
}

tanim::Yuzler secili_yuzler(std::span<const form::Secim> secim, std::uint64_t parca) {
    tanim::Yuzler r;
    for (const form::Secim& s : secim)
        if (s.parca == parca && s.yuz != 0) r.push_back(s.yuz);
    return r;
}

std::string kosul_satiri(const tanim::Kosul& k) {
    const tanim::Yuzler* y = k.yuzler();
    if (!y) return std::string(k.ad());
    return fmt::format("{} ({} yüz)", k.ad(), y->size());
}

bool farkli(const tanim::Analiz& kopya, const tanim::Analiz& kayitli) {
    // Every field, numbers by value: a NaN compares unequal and so always differs.
    return !(kopya == kayitli);
}

// ============================================================================================
// 3. Small drawing helpers
// ============================================================================================

namespace {

constexpr ImU32 kHataRengi = IM_COL32(180, 30, 30, 255);
constexpr ImU32 kUyariRengi = IM_COL32(160, 90, 0, 255);
constexpr ImU32 kIkincilRenk = IM_COL32(90, 90, 90, 255);
constexpr ImU32 kIpucuRengi = IM_COL32(100, 100, 100, 255);

const yazi_tipleri::Yuzler& yuzler() { return yazi_tipleri::yuzler(); }

void guclu(std::string_view anahtar, std::string_view metin) {
    bilesen::yazi(anahtar, metin, yuzler().guclu);
}

// Text in a colour, wrapped at the panel's edge.
void renkli(std::string_view anahtar, std::string_view metin, ImU32 renk) {
    ImGui::PushStyleColor(ImGuiCol_Text, renk);
    ImGui::PushTextWrapPos(0.0f);
    bilesen::yazi(anahtar, metin);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void ipucu(const char* metin) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", metin);
}

// The width of a button with this label.
float dugme_eni(std::string_view etiket) {
    return metin_eni(etiket) + 2 * ImGui::GetStyle().FramePadding.x;
}

// One line of text in a box `en` points wide, cut at its right edge (a long part name must not
// push the row's button out of the panel); noted with its whole text.
void kesik_yazi(std::string_view anahtar, std::string_view metin, float en) {
    const ImVec2 bas = ImGui::GetCursorScreenPos();
    const ImVec2 boyut(std::max(en, 1.0f), ImGui::GetTextLineHeight());
    ImGui::Dummy(boyut);
    ImGui::RenderTextClipped(bas, bas + boyut, metin.data(), metin.data() + metin.size(), nullptr,
                             ImVec2(0, 0), nullptr);
    bilesen::son_ogeyi_kaydet(anahtar, metin);
}

// Puts the next item of the row at its right end, `en` points wide.
void saga_yasla(float en) {
    const float sag = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(std::max(sag - en, ImGui::GetCursorPosX()));
}

// A selectable row whose text is drawn literally (a name may hold "##" or "%"); the GUI ID is
// `anahtar`. `en`: its width, 0 for the text's, below 0 for the whole row. True when clicked.
// The text starts where the row does (the selectable's box reaches half a spacing further left,
// past a table cell's clip edge). The part of the text left visible by the clip rectangle is
// noted as "{anahtar}.yazi".
bool secilebilir(std::string_view anahtar, std::string_view metin, bool secili, float en = 0.0f) {
    ImGui::PushID(anahtar.data(), anahtar.data() + anahtar.size());
    const float x = en > 0 ? en : en < 0 ? 0.0f : metin_eni(metin);
    const ImVec2 bas = ImGui::GetCursorScreenPos();
    const bool tik = ImGui::Selectable("##s", secili, 0, ImVec2(x, 0.0f));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddText(bas, ImGui::GetColorU32(ImGuiCol_Text), metin.data(), metin.data() + metin.size());
    bilesen::son_ogeyi_kaydet(anahtar, metin, secili);
    bilesen::Kaydedici& k = bilesen::kaydedici();
    if (k.acik) {
        const ImVec2 b = ImGui::CalcTextSize(metin.data(), metin.data() + metin.size());
        const ImVec2 a0 = dl->GetClipRectMin(), a1 = dl->GetClipRectMax();
        k.kayitlar.push_back({std::string(anahtar) + ".yazi", std::max(bas.x, a0.x),
                              std::max(bas.y, a0.y), std::min(bas.x + b.x, a1.x),
                              std::min(bas.y + b.y, a1.y), true, secili, std::string(metin)});
    }
    ImGui::PopID();
    return tik;
}

}  // namespace

// ============================================================================================
// 4. The panel frame
// ============================================================================================

namespace {

// The copy menu of "⧉ Kopyala": the four kinds as new analyses, then the other analyses of the
// same part.
void kopya_menusu(const model::Belge& belge, const tanim::Analiz& kopya, std::uint64_t acik,
                  std::vector<Eylem>& eylemler) {
    ImGui::PushTextWrapPos(0.0f);
    bilesen::yazi("cae.kopyala.bilgi",
                  "Malzeme, ağ ayarı ve koşullar kopyalanır;\nhedef türde geçersiz koşullar "
                  "atlanır.",
                  yuzler().kucuk);
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    guclu("cae.kopyala.yeni", "Yeni analiz olarak");
    for (int i = 0; i < 4; ++i) {
        const auto tur = static_cast<tanim::AnalizTuru>(i);
        if (bilesen::dugme(fmt::format("cae.kopyala.yeni.{}", i), tanim::ad(tur))) {
            eylemler.push_back(Eylem::Kopyala{cae_oturum::KopyaHedefi(tur)});
            ImGui::CloseCurrentPopup();
        }
    }
    bool baslik = false;
    for (const tanim::Analiz& a : belge.analizler) {
        if (a.kimlik == acik || a.parca != kopya.parca) continue;
        if (!baslik) {
            ImGui::Separator();
            guclu("cae.kopyala.mevcut", "Var olan analize aktar");
            baslik = true;
        }
        const std::string etiket = fmt::format("{} ({})", a.ad, tanim::ad(a.tur));
        if (bilesen::dugme(fmt::format("cae.kopyala.mevcut.{}", a.kimlik), etiket)) {
            eylemler.push_back(Eylem::Kopyala{cae_oturum::KopyaHedefi(a.kimlik)});
            ImGui::CloseCurrentPopup();
        }
    }
}

// The running solve: spinner, "{stage} ({seconds} sn)", and "İptal" on its own line. Once
// cancel is asked for, the stage reads "İptal ediliyor…" until the outcome arrives, from the
// frame of the click on: the text's room is kept, the button drawn, and the text written last.
void cozum_satiri(const CozumIsi& is) {
    const auto simdi = std::chrono::steady_clock::now();
    const long long saniye =
        simdi < is.baslangic
            ? 0
            : std::chrono::duration_cast<std::chrono::seconds>(simdi - is.baslangic).count();
    const std::string asama = fmt::format(
        "{} ({} sn)", is.ilerleme->ile([](const std::string& s) { return s; }), saniye);
    const std::string iptalde = fmt::format("{} ({} sn)", kIptalEdiliyor, saniye);
    bilesen::donen("cae.cozum.donen", 7.0f);
    ImGui::SameLine();
    const ImVec2 yazi_yeri = ImGui::GetCursorScreenPos();
    const float sarma = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const ImVec2 boy = ImGui::CalcTextSize(asama.c_str(), nullptr, false, sarma);
    const ImVec2 iptal_boyu = ImGui::CalcTextSize(iptalde.c_str(), nullptr, false, sarma);
    ImGui::Dummy(ImVec2(std::max(boy.x, iptal_boyu.x), std::max(boy.y, iptal_boyu.y)));
    if (bilesen::dugme("cae.iptal", "İptal")) is.iptal->store(true);
    const ImVec2 sonrasi = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(yazi_yeri);
    ImGui::PushTextWrapPos(0.0f);
    bilesen::yazi("cae.cozum", is.iptal->load() ? iptalde : asama);
    ImGui::PopTextWrapPos();
    ImGui::SetCursorScreenPos(sonrasi);
    ImGui::Separator();
}

// The height the error takes at the panel's foot: a separator, then the text wrapped at the
// panel's edge, each followed by the item spacing.
float hata_yuksekligi(const std::string& hata) {
    const float sarma = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float bosluk = ImGui::GetStyle().ItemSpacing.y;
    return 2 * bosluk + 1.0f + ImGui::CalcTextSize(hata.c_str(), nullptr, false, sarma).y;
}

}  // namespace

void panel(const Oturum& oturum, std::span<const form::Secim> secim, Cae& cae,
           std::vector<Eylem>& eylemler) {
    std::vector<Eylem> yeni;
    const model::Belge& belge = oturum.belge;
    // 1. The open analysis; gone (deleted, undone, another document): only close.
    const tanim::Analiz* kayitli = cae_oturum::analiz_bul(belge, cae.analiz);
    if (!kayitli) {
        yeni.push_back(Eylem::Kapat{});
        eylemler = std::move(yeni);
        return;
    }
    // 2. The edit copy and the part's name.
    tanim::Analiz kopya = *kayitli;
    const model::Parca* parca = cae_oturum::parca_bul(belge, kopya.parca);
    const std::string parca_adi = parca ? parca->ad : std::string();

    // 3. Header
    bilesen::yazi("cae.baslik", "Analiz", yuzler().baslik);
    saga_yasla(dugme_eni("✖"));
    if (bilesen::dugme("cae.kapat", "✖")) yeni.push_back(Eylem::Kapat{});
    ipucu("Paneli kapat");
    // 4. Name
    ImGui::TextUnformatted("Ad");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputText("##ad", &kopya.ad);
    bilesen::son_ogeyi_kaydet("cae.ad", kopya.ad);
    // 5. Kind and part, with the copy menu at the row's right end
    const float kopya_eni = dugme_eni("⧉ Kopyala");
    ImGui::PushStyleColor(ImGuiCol_Text, kIkincilRenk);
    kesik_yazi("cae.tur", fmt::format("{} • {}", tanim::ad(kopya.tur), parca_adi),
               ImGui::GetContentRegionAvail().x - kopya_eni - ImGui::GetStyle().ItemSpacing.x);
    ImGui::PopStyleColor();
    saga_yasla(kopya_eni);
    if (bilesen::dugme("cae.kopyala", "⧉ Kopyala")) ImGui::OpenPopup("##kopya");
    ipucu("Bu analizin tanımlarını başka bir analize kopyala (ör. statikten modala)");
    pencereler::acilir_siniri();
    if (ImGui::BeginPopup("##kopya")) {
        kopya_menusu(belge, kopya, cae.analiz, yeni);
        ImGui::EndPopup();
    }
    // 6. Tabs; "Sonuç" needs a stored result of the analysis, decodable or not
    ImGui::Separator();
    const bool sonuc_var =
        std::any_of(belge.sonuclar.begin(), belge.sonuclar.end(),
                    [&](const model::AnalizSonucu& s) { return s.analiz == cae.analiz; });
    if (secilebilir("cae.sekme.tanim", "Tanım", cae.sekme == Sekme::Tanim))
        cae.sekme = Sekme::Tanim;
    ImGui::SameLine();
    ImGui::BeginDisabled(!sonuc_var);
    if (secilebilir("cae.sekme.sonuc", "Sonuç", cae.sekme == Sekme::Sonuc))
        cae.sekme = Sekme::Sonuc;
    ImGui::EndDisabled();
    ImGui::Separator();
    // 7. The running solve
    if (cae.cozum_isi) cozum_satiri(*cae.cozum_isi);
    // 8. The tab's body in a scroll area, and below it, at the panel's foot, the workbench's
    // error while its inputs are unchanged: the scroll area gives up the room the error needs
    // at its bottom, so the error coming or going moves no widget (a click never meets a
    // widget that jumped under it).
    cae.hatayi_yokla(belge);
    const float hata_boyu = cae.hata ? hata_yuksekligi(*cae.hata) : 0.0f;
    if (ImGui::BeginChild("##kaydirma", ImVec2(0, -hata_boyu), false)) {
        if (cae.sekme == Sekme::Sonuc)
            sonuc_paneli(cae, oturum);
        else
            tanim_paneli(kopya, cae, secim, oturum, yeni);
    }
    ImGui::EndChild();
    if (cae.hata) {
        ImGui::Separator();
        renkli("cae.hata", *cae.hata, kHataRengi);
    }
    // 9. The edit copy reaches the document only through this action, always the last.
    if (farkli(kopya, *kayitli)) yeni.push_back(Eylem::Guncelle{std::move(kopya)});
    // 10. This frame's actions, the update last.
    eylemler = std::move(yeni);
}

// ============================================================================================
// 5. The definitions tab
// ============================================================================================

namespace {

// A collapsing section with its title in strong text.
bool bolum(const char* anahtar, const char* baslik, bool acik) {
    ImGui::PushFont(yuzler().guclu ? yuzler().guclu : ImGui::GetFont());
    const bool a = ImGui::CollapsingHeader(baslik, acik ? ImGuiTreeNodeFlags_DefaultOpen : 0);
    ImGui::PopFont();
    bilesen::son_ogeyi_kaydet(anahtar, baslik, a);
    return a;
}

void malzeme_bolumu(tanim::Malzeme& m) {
    if (!bolum("cae.bolum.malzeme", "Malzeme", true)) return;
    ImGui::SetNextItemWidth(220.0f);
    // The preview is drawn literally; a name never becomes an ID.
    const bool acik = ImGui::BeginCombo("##malzeme", m.ad.c_str());
    bilesen::son_ogeyi_kaydet("cae.malzeme", m.ad);
    if (acik) {
        const std::vector<tanim::Malzeme> kutuphane = tanim::Malzeme::kutuphane();
        for (std::size_t i = 0; i < kutuphane.size(); ++i)
            if (secilebilir(fmt::format("cae.malzeme.{}", i), kutuphane[i].ad,
                            kutuphane[i].ad == m.ad, -1.0f))
                m = kutuphane[i];
        ImGui::EndCombo();
    }
    bool degisti = false;
    degisti |= sayi_alani("Elastisite modülü", m.e, "MPa", 100);
    degisti |= sayi_alani("Poisson oranı", m.nu, "", 0.005);
    degisti |= sayi_alani("Yoğunluk", m.yogunluk, "kg/m³", 10);
    degisti |= sayi_alani("Akma dayanımı", m.akma, "MPa", 1);
    degisti |= sayi_alani("Isıl iletkenlik", m.iletkenlik, "W/(m·K)", 0.5);
    constexpr std::string_view ozel = " (özel)";
    if (degisti && !m.ad.ends_with(ozel)) m.ad += ozel;
}

// The value fields of a condition kind.
void deger_alanlari(tanim::Kosul& k) {
    using K = tanim::Kosul;
    std::visit(
        [](auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, K::Kuvvet>) {
                vektor_alani("Toplam kuvvet", c.f, "N", 10);
            } else if constexpr (std::is_same_v<T, K::Basinc>) {
                sayi_alani("Basınç", c.p, "MPa", 0.1);
                bilesen::yazi("cae.duzenleyici.not", "Pozitif değer yüzeye doğru bastırır.",
                              yuzler().kucuk);
            } else if constexpr (std::is_same_v<T, K::Yercekimi>) {
                vektor_alani("İvme", c.g, "m/s²", 0.1);
            } else if constexpr (std::is_same_v<T, K::Sicaklik>) {
                sayi_alani("Sıcaklık", c.t, "°C", 1);
            } else if constexpr (std::is_same_v<T, K::IsiAkisi>) {
                sayi_alani("Isı akısı", c.q, "W/m²", 100);
            } else if constexpr (std::is_same_v<T, K::Tasinim>) {
                sayi_alani("Taşınım katsayısı", c.h, "W/(m²·K)", 1);
                sayi_alani("Ortam sıcaklığı", c.t_ortam, "°C", 1);
            } else if constexpr (std::is_same_v<T, K::IsiUretimi>) {
                sayi_alani("Hacimsel ısı üretimi", c.q, "W/m³", 1000);
            }
        },
        k.cesit);
}

void kosul_bolumu(tanim::Analiz& kopya, Cae& cae, const tanim::Yuzler& secili,
                  std::vector<Eylem>& eylemler) {
    if (!bolum("cae.bolum.kosullar", "Sınır koşulları ve yükler", true)) return;
    auto& kosullar = kopya.kosullar;
    // 1. "➕ Ekle" and its menu of the kinds this analysis allows
    if (bilesen::dugme("cae.ekle", "➕ Ekle")) ImGui::OpenPopup("##ekle");
    pencereler::acilir_siniri();
    if (ImGui::BeginPopup("##ekle")) {
        for (KosulTuru t : sunulan_kosullar(kopya.tur)) {
            if (!bilesen::dugme(fmt::format("cae.ekle.{}", static_cast<int>(t)), tanim::ad(t)))
                continue;
            kosullar.push_back(yeni_kosul(t, secili));
            cae.secili_kosul = kosullar.size() - 1;
            ++cae.gosterim_sayaci;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    // 2. The hint of an empty list
    if (kosullar.empty())
        renkli("cae.ipucu",
               "Henüz koşul yok. Yüzleri görünümde seçip (Ctrl ile çoklu) Ekle'ye basın.",
               kIpucuRengi);
    // 3. One row per condition: bullet, label, delete
    std::optional<std::size_t> silinecek;
    const float kare = ImGui::GetTextLineHeight() + 4.0f;
    for (std::size_t i = 0; i < kosullar.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const auto b = cae_katmani::bayt_rengi(cae_katmani::kosul_rengi(kosullar[i].tur()));
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(b[0], b[1], b[2], 255));
        guclu(fmt::format("cae.kosul.{}.madde", i), "●");
        ImGui::PopStyleColor();
        ImGui::SameLine();
        const float en = ImGui::GetContentRegionAvail().x - kare - ImGui::GetStyle().ItemSpacing.x;
        if (secilebilir(fmt::format("cae.kosul.{}", i), kosul_satiri(kosullar[i]),
                        cae.secili_kosul == i, std::max(en, 1.0f))) {
            cae.secili_kosul = cae.secili_kosul == i ? std::nullopt : std::optional(i);
            ++cae.gosterim_sayaci;
            if (const tanim::Yuzler* y = kosullar[i].yuzler(); y && !y->empty()) {
                std::vector<form::Secim> s;
                for (std::uint32_t yuz : *y) s.push_back({kopya.parca, yuz, 0, 0});
                eylemler.push_back(Eylem::Sec{std::move(s)});
            }
        }
        ImGui::SameLine();
        if (simge::kucuk(fmt::format("cae.kosul.{}.sil", i), simge::kSilSimgesi)) silinecek = i;
        ipucu("Sil");
        ImGui::PopID();
    }
    // 4. The row marked for removal
    if (silinecek) {
        kosullar.erase(kosullar.begin() + static_cast<std::ptrdiff_t>(*silinecek));
        cae.secili_kosul.reset();
        ++cae.gosterim_sayaci;
    }
    // 5. The editor of the selected condition (an index past the end opens none)
    if (!cae.secili_kosul || *cae.secili_kosul >= kosullar.size()) return;
    tanim::Kosul& k = kosullar[*cae.secili_kosul];
    ImGui::Separator();
    guclu("cae.duzenleyici.ad", k.ad());
    if (tanim::Yuzler* y = k.yuzler()) {
        std::string metin = "Yüz yok";
        if (!y->empty()) {
            metin = "Yüzler: ";
            for (std::size_t j = 0; j < y->size(); ++j)
                metin += (j ? ", " : "") + std::to_string((*y)[j]);
        }
        ImGui::PushTextWrapPos(0.0f);
        bilesen::yazi("cae.duzenleyici.yuzler", metin);
        ImGui::PopTextWrapPos();
        if (bilesen::dugme("cae.duzenleyici.ata", fmt::format("Seçili {} yüzü ata", secili.size()),
                           !secili.empty())) {
            *y = secili;
            ++cae.gosterim_sayaci;
        }
    }
    deger_alanlari(k);
}

// The element size the automatic setting stood for: the part's bounding-box diagonal / 20, at
// least 0.1; 5 when the part cannot be measured.
double otomatik_boyut(const Oturum& oturum, std::uint64_t parca) {
    const auto o = oturum.ozellikler(parca);
    if (!o) return 5.0;
    const auto& d = *o;
    const double k = std::hypot(std::hypot(d[8] - d[5], d[9] - d[6]), d[10] - d[7]);
    return std::max(k / 20.0, 0.1);
}

void ag_bolumu(tanim::Analiz& kopya, const Oturum& oturum) {
    if (!bolum("cae.bolum.ag", "Ağ", false)) return;
    tanim::AgAyari& ag = kopya.ag;
    bool otomatik = ag.boyut <= 0;
    if (ImGui::Checkbox("Otomatik eleman boyu", &otomatik))
        ag.boyut = otomatik ? 0.0 : otomatik_boyut(oturum, kopya.parca);
    bilesen::son_ogeyi_kaydet("cae.otomatik", "Otomatik eleman boyu", otomatik);
    if (!otomatik) {
        sayi_alani("Eleman boyu", ag.boyut, "mm", 0.1);
        // the automatic setting is reached only through the check box
        if (ag.boyut < 0.01) ag.boyut = 0.01;
    }
    ImGui::TextUnformatted("İncelik");
    ImGui::SameLine(kEtiketSutunu);
    const std::uint8_t en_az = 1, en_cok = 5;
    const float ince = metin_eni("kaba → ince");
    ImGui::SetNextItemWidth(
        std::max(ImGui::GetContentRegionAvail().x - ince - ImGui::GetStyle().ItemSpacing.x, 40.0f));
    ImGui::SliderScalar("##incelik", ImGuiDataType_U8, &ag.incelik, &en_az, &en_cok, "%d",
                        ImGuiSliderFlags_AlwaysClamp);
    bilesen::son_ogeyi_kaydet("cae.incelik", std::to_string(ag.incelik));
    ImGui::SameLine();
    ImGui::TextUnformatted("kaba → ince");
}

}  // namespace

void tanim_paneli(tanim::Analiz& kopya, Cae& cae, std::span<const form::Secim> secim,
                  const Oturum& oturum, std::vector<Eylem>& eylemler) {
    const tanim::Yuzler secili = secili_yuzler(secim, kopya.parca);
    // 1. Material
    malzeme_bolumu(kopya.malzeme);
    // 2. Conditions
    kosul_bolumu(kopya, cae, secili, eylemler);
    // 3. Mode count
    if (kopya.tur == tanim::AnalizTuru::modal || kopya.tur == tanim::AnalizTuru::burkulma) {
        ImGui::TextUnformatted("Mod sayısı");
        ImGui::SameLine(kEtiketSutunu);
        form::adet_alani("cae.mod_sayisi", kopya.mod_sayisi, 1,
                         kopya.tur == tanim::AnalizTuru::modal ? 50 : 20);
    }
    // 4. Mesh
    ag_bolumu(kopya, oturum);
    // 5. Validation
    ImGui::Separator();
    const Netice<void> denetim = kopya.denetle();
    if (!denetim) renkli("cae.uyari", "⚠ " + denetim.hata(), kUyariRengi);
    // 6. Solve and delete
    if (bilesen::dugme("cae.coz", "▶ Çöz", denetim.basarili() && !cae.cozum_isi))
        eylemler.push_back(Eylem::Coz{});
    ImGui::SameLine();
    if (bilesen::dugme("cae.sil", "Analizi sil")) eylemler.push_back(Eylem::Sil{});
    // 7. Whether the stored result still belongs to this definition and model
    if (const auto s = cae.sonuc(oturum.belge)) {
        ImGui::PushTextWrapPos(0.0f);
        bilesen::yazi("cae.durum", s->guncel ? "✔ Sonuç güncel"
                                             : "⚠ Tanım ya da model değişti: sonuç güncel değil");
        ImGui::PopTextWrapPos();
    }
}

// ============================================================================================
// 6. The results tab
// ============================================================================================

namespace {

// A radio button whose text is drawn literally (a field name comes from the stored result).
bool radyo(std::string_view anahtar, std::string_view metin, bool secili) {
    ImGui::PushID(anahtar.data(), anahtar.data() + anahtar.size());
    bool tik = ImGui::RadioButton("##r", secili);
    bilesen::son_ogeyi_kaydet(anahtar, metin, secili);
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
    ImGui::TextUnformatted(metin.data(), metin.data() + metin.size());
    tik |= ImGui::IsItemClicked();
    ImGui::PopID();
    return tik;
}

}  // namespace

void sonuc_paneli(Cae& cae, const Oturum& oturum) {
    // 1. The stored result, or "Sonuç yok."
    const std::optional<GosterilenSonuc> g = cae.sonuc(oturum.belge);
    if (!g || !g->sonuc) {
        bilesen::yazi("cae.sonuc_yok", "Sonuç yok.");
        return;
    }
    const Sonuc& s = *g->sonuc;
    // 2. A warning when it is out of date
    if (!g->guncel)
        renkli("cae.eski", "⚠ Tanım ya da model çözümden sonra değişti; yeniden çözün.",
               kUyariRengi);
    // 3. The choices as the frame began
    const std::size_t alan = cae.gosterilen_alan, mod = cae.secili_mod;
    const bool sekil = cae.sekil_degisimi, cizgiler = cae.ag_cizgileri, canlandir = cae.canlandir;
    const float abartma = cae.abartma;
    const bool modal = s.tur == tanim::AnalizTuru::modal;
    if (!s.modlar.empty()) {
        // 4. Modes
        guclu("cae.modlar", modal ? "Doğal frekanslar" : "Burkulma yük çarpanları");
        if (ImGui::BeginTable("##modlar", 2, ImGuiTableFlags_RowBg)) {
            // the names' column as wide as its widest name, the values get the rest
            float ad_eni = 0;
            for (std::size_t i = 0; i < s.modlar.size(); ++i)
                ad_eni = std::max(ad_eni, metin_eni(fmt::format("Mod {}", i + 1)));
            ImGui::TableSetupColumn("##ad", ImGuiTableColumnFlags_WidthFixed, ad_eni);
            ImGui::TableSetupColumn("##deger", ImGuiTableColumnFlags_WidthStretch);
            for (std::size_t i = 0; i < s.modlar.size(); ++i) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                if (secilebilir(fmt::format("cae.mod.{}", i), fmt::format("Mod {}", i + 1),
                                i == cae.secili_mod))
                    cae.secili_mod = i;
                ImGui::TableNextColumn();
                bilesen::yazi(fmt::format("cae.mod.{}.deger", i),
                              fmt::format("{:.4f} {}", s.modlar[i].deger, modal ? "Hz" : "× yük"));
            }
            ImGui::EndTable();
        }
        ImGui::Checkbox("Canlandır", &cae.canlandir);
        bilesen::son_ogeyi_kaydet("cae.canlandir", "Canlandır", cae.canlandir);
    } else {
        // 5. Scalar fields
        guclu("cae.alanlar", "Gösterilen sonuç");
        for (std::size_t i = 0; i < s.alanlar.size(); ++i) {
            const sonuc::Alan& a = s.alanlar[i];
            const std::string etiket =
                a.birim.empty() ? a.ad : fmt::format("{} ({})", a.ad, a.birim);
            if (radyo(fmt::format("cae.alan.{}", i), etiket, i == cae.gosterilen_alan))
                cae.gosterilen_alan = i;
        }
    }
    // 6. Deformation
    if (!s.vektor.empty() || !s.modlar.empty()) {
        ImGui::Separator();
        ImGui::Checkbox("Şekil değişimini göster", &cae.sekil_degisimi);
        bilesen::son_ogeyi_kaydet("cae.sekil", "Şekil değişimini göster", cae.sekil_degisimi);
        if (cae.sekil_degisimi) {
            ImGui::TextUnformatted("Abartma");
            ImGui::SameLine();
            ImGui::SetNextItemWidth(-FLT_MIN);
            const float once = cae.abartma;
            ImGui::SliderFloat("##abartma", &cae.abartma, 0.0f, 5.0f);
            // a typed "1e39" overflows: reverted, the number fields' rule
            if (!std::isfinite(cae.abartma)) cae.abartma = once;
            bilesen::son_ogeyi_kaydet("cae.abartma", fmt::format("{}", cae.abartma));
        }
    }
    // 7. Mesh lines
    ImGui::Checkbox("Ağ çizgileri", &cae.ag_cizgileri);
    bilesen::son_ogeyi_kaydet("cae.cizgiler", "Ağ çizgileri", cae.ag_cizgileri);
    // 8. Summary
    ImGui::Separator();
    guclu("cae.ozet", "Özet");
    if (ImGui::BeginTable("##ozet", 2, ImGuiTableFlags_RowBg)) {
        for (std::size_t i = 0; i < s.ozet.size(); ++i) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushTextWrapPos(0.0f);
            bilesen::yazi(fmt::format("cae.ozet.{}.ad", i), s.ozet[i].first);
            ImGui::TableNextColumn();
            bilesen::yazi(fmt::format("cae.ozet.{}.deger", i), s.ozet[i].second);
            ImGui::PopTextWrapPos();
        }
        ImGui::EndTable();
    }
    // 9. One count per frame in which a choice changed (a NaN scale always counts)
    if (alan != cae.gosterilen_alan || mod != cae.secili_mod || sekil != cae.sekil_degisimi ||
        !(abartma == cae.abartma) || cizgiler != cae.ag_cizgileri || canlandir != cae.canlandir)
        ++cae.gosterim_sayaci;
}

}  // namespace cae_paneli
