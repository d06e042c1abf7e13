// form.h — the feature form: the open form record, its panel with the rows of every feature
// kind, and the field widgets the rows are built from.
//
// The panel edits the form's private copy of the kind in place and reports one outcome per
// frame; the take-over (Uygulama::form_sonucunu_uygula, form.cpp) hands the copy to the session.
// Number fields never store NaN or ±∞: an edit that would is reverted to the value before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"
#include "secim.h"

namespace form {

// One selected entity: part id, face, edge and vertex numbers (0 where they do not apply; all
// three 0 for the whole body). The core's box selection returns the same entries.
using Secim = secim::Secim;

// A feature being added (`duzenlenen` empty) or edited.
struct Form {
    std::optional<std::uint64_t> parca;       // target part; none: the OK creates a part
    std::optional<std::uint64_t> duzenlenen;  // the edited feature's id
    std::string ad;                           // the name field
    model::Tur tur;                           // the kind with its parameters
};

// The outcome of one frame of the panel: the last button clicked wins.
enum class Sonuc { Yok, Tamam, Iptal, TaslakDuzenle };

// --- Texts ----------------------------------------------------------------------------------

// The kind's label ("Kutu", "Ekstrüzyon kesme", …), the one the session names features with.
std::string etiket(const model::Tur& tur);
// "{label} düzenle" for an edited feature, "Yeni {label in lower case}" for a new one.
std::string baslik(const Form& form);
// Lower case by the default Unicode rules (never a locale's): "Doğrusal Desen" → "doğrusal desen".
std::string kucuk_harf(std::string_view metin);
// The text without Unicode white space at either end.
std::string kirp(std::string_view metin);

// --- Field widgets --------------------------------------------------------------------------
// Each draws its label on the left and its field(s) on the right and writes into the value.

void mm(const char* etiket, double& deger);
void derece(const char* etiket, double& deger);
// `birim` is " mm" for positions and offsets, "" for directions.
void vektor(const char* etiket, std::array<double, 3>& deger, const char* birim);
void islem_sec(model::Islem& deger);
// The combo "Düzlem:" (its ID from `anahtar`) and the origin row "Başlangıç:". `yuz` is the
// plane of the selected face, offered as "Seçili yüz" when present.
void duzlem_sec(const char* anahtar, model::Eksen& deger, const std::optional<model::Eksen>& yuz);
// The name the plane chooser shows: "XY", "XZ", "YZ" for an exact standard plane, else "Özel".
std::string duzlem_adi(const model::Eksen& e);
// The take-selected and clear buttons of an edge or face list ("kenar" or "yüz").
void kenar_listesi(std::span<const std::int32_t> secili, const char* kelime,
                   model::NumaraListesi& liste);

// A row of two number fields for a point of a plane, with the prefixes "u " and "v ".
void iki_alan(const char* etiket, double& u, double& v, float hiz, const char* birim);

// A double drag field without a label (`kimlik` is its GUI ID): no range when `en_az` and
// `en_cok` are null. An edit that would store NaN or ±∞ (a typed "1e999", "*1e999") is reverted
// to the value before it (typed text is applied as it is typed: the value of the text so far).
// True when the field changed the value to a finite one.
bool cift_alan(const char* kimlik, double& deger, float hiz, const char* bicim, const double* en_az,
               const double* en_cok, int bayrak = 0);
// An integer count field, edited through a wide signed value so that typed negative numbers
// clamp instead of wrapping.
void adet_alani(const char* anahtar, std::uint32_t& deger, std::int64_t en_az, std::int64_t en_cok);
// A number field with the given drag speed, printf format and optional range (typed values
// are clamped to it).
void sayi_alani(const char* anahtar, double& deger, float hiz, const char* bicim,
                std::optional<std::pair<double, double>> aralik = std::nullopt);

// Rewrites ',' to '.' in the queued characters while a number field is in text mode; called
// before the GUI frame begins.
void virgulu_noktaya();

// --- The panel ------------------------------------------------------------------------------

// Edge numbers (`yuzler` false) or face numbers of the selection entries of the part, in
// selection order; empty without a part.
std::vector<std::int32_t> secili_numaralar(std::span<const Secim> secim,
                                           std::optional<std::uint64_t> parca, bool yuzler);

// Draws the open form; `hata` is the error shown at its foot, `yuz` the selected face's plane.
Sonuc ciz(Form& form, std::span<const Secim> secim, const std::optional<std::string>& hata,
          const std::optional<model::Eksen>& yuz);

}  // namespace form
