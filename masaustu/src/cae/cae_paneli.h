// cae_paneli.h — the analysis workbench's right panel: its frame, the definitions tab, the
// results tab and their number fields.
//
// The panel never changes the document. Every frame it edits a fresh copy of the open analysis
// and expresses each change of the document, of the selection and of the workbench's life as a
// queued `Eylem`; the application carries them out right after the panel
// (`Uygulama::cae_eylemleri`). Directly it changes only the workbench's own view state (tab,
// selected condition, result-view choices, display counter) and a running solve's cancel flag.
//
// Queue order of one frame: the widgets' actions in drawing order, then `Eylem::Guncelle` with
// the edited copy when it differs from the stored analysis — always last, so an edit and
// "▶ Çöz" in one frame solve the definition stored before the edit.
//
// Widget keys (for the widget recorder): "cae.*" as named at each widget in cae_paneli.cpp;
// the number fields are keyed by their label ("Yoğunluk"), vector components by the label and
// the axis ("Toplam kuvvet.Y").
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cae/cae.h"
#include "modelleme/form.h"
#include "oturum.h"
#include "tanim.h"

namespace cae_paneli {

// --- Number fields --------------------------------------------------------------------------
// A number is shown with at most 6 decimals: "%.6f" with trailing zeros and a bare point
// removed (0.1 → "0.1", 1.23456789 → "1.234568", 5 → "5", -0.25 → "-0.25"); showing never
// changes the value. Dragging moves in steps of the drag speed rounded to 6 decimals; typed
// text is taken as typed (',' is a decimal point); an edit that would store NaN or ±∞ is
// reverted to the value before it. There is no range: negative and huge values are kept.

// The shown text of a number field holding `deger`.
std::string sayi_metni(double deger);

// One row: the label, the field and the unit label (drawn even when empty). True when the user
// changed the number in this frame.
bool sayi_alani(std::string_view etiket, double& deger, std::string_view birim, double hiz);

// The label on a line of its own, then one row "X" field "Y" field "Z" field and the unit.
void vektor_alani(std::string_view etiket, std::array<double, 3>& deger, std::string_view birim,
                  double hiz);

// --- Condition kinds ------------------------------------------------------------------------

// A new condition of the kind with its default values, on the given faces (ignored by gravity
// and heat generation).
tanim::Kosul yeni_kosul(tanim::KosulTuru tur, tanim::Yuzler yuzler);

// The kinds "➕ Ekle" offers for an analysis kind, in kind order.
std::vector<tanim::KosulTuru> sunulan_kosullar(tanim::AnalizTuru tur);

// The faces of the selection on the part: face numbers of its entries with that part id and a
// face, in selection order, repeats kept.
tanim::Yuzler secili_yuzler(std::span<const form::Secim> secim, std::uint64_t parca);

// The text of a condition row: "Yerçekimi", "Isı üretimi", else "{name} ({n} yüz)".
std::string kosul_satiri(const tanim::Kosul& kosul);

// Whether the edited copy differs from the stored analysis (every field; a NaN element size
// always differs).
bool farkli(const tanim::Analiz& kopya, const tanim::Analiz& kayitli);

// --- The panel ------------------------------------------------------------------------------

// The whole panel of one frame; `eylemler` is replaced by the frame's actions. With the open
// analysis missing from the document the list is exactly [Kapat] and nothing is drawn.
void panel(const Oturum& oturum, std::span<const form::Secim> secim, Cae& cae,
           std::vector<Eylem>& eylemler);

// The definitions tab: edits `kopya`, appends Coz, Sil and Sec actions.
void tanim_paneli(tanim::Analiz& kopya, Cae& cae, std::span<const form::Secim> secim,
                  const Oturum& oturum, std::vector<Eylem>& eylemler);

// The results tab: edits the result-view choices of `cae`; queues nothing.
void sonuc_paneli(Cae& cae, const Oturum& oturum);

}  // namespace cae_paneli
