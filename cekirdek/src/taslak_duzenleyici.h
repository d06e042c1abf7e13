// taslak_duzenleyici.h — the sketch editor state: working copy of a sketch, the active tool,
// the points clicked so far, the preview of what a click would create, the commit rule with
// the line chain, and removal of the selected element. Runs on the UI thread; no UI here.
//
// Names: `Arac::Cizgi` and `Arac::Dikdortgen` are drawing tools, `taslak_duzenleyici::Cizgi`
// is the coloured 3D segment of the view's line buffer; the sketch elements of the same
// names are `model::TaslakOge::Cizgi` and `model::TaslakOge::Dikdortgen`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model.h"

namespace taslak_duzenleyici {

// A coloured straight segment in model space, for the 3D view's line buffer.
struct Cizgi {
    std::array<float, 3> a{};
    std::array<float, 3> b{};
    std::array<float, 3> renk{};
};

// The drawing tools; the ordinal is the stored byte.
enum class Arac : std::uint8_t {
    Sec = 0,
    Cizgi = 1,
    Dikdortgen = 2,
    Daire = 3,
    MerkezYay = 4,
    UcNoktaYay = 5,
    Cokgen = 6,
    Kanal = 7,
};

// The tool's button text in the sketch panel.
std::string_view etiket(Arac arac);

// What a click at the cursor would create. `tamam` is true for the element a click would add,
// false for a guide line that only shows the first step of a three-click tool.
struct Onizleme {
    model::TaslakOge oge;
    bool tamam = false;
};

// Whether a complete element may be added to the sketch (zero-size elements may not).
bool eklenebilir(const model::TaslakOge& oge);

struct TaslakDuzenleyici {
    std::optional<model::Nokta> imlec;   // cursor on the sketch plane, none when off the plane
    std::optional<std::size_t> secili;   // index into taslak.ogeler
    model::Taslak taslak;                // working copy
    std::vector<model::Nokta> noktalar;  // clicked points of the element in progress
    double izgara = 1.0;                 // grid step, mm
    std::uint32_t kenar_sayisi = 6;      // sides of a new polygon
    bool yapis = true;                   // snapping on
    Arac arac = Arac::Cizgi;

    // A new state on the given sketch, with the initial values above.
    static TaslakDuzenleyici yeni(model::Taslak taslak);

    // What the active tool would create with `noktalar` and a click at `c`; changes nothing.
    std::optional<Onizleme> olusacak(model::Nokta c) const;

    // A primary click with a drawing tool at `c`: a complete element that passes `eklenebilir`
    // is appended and `noktalar` emptied (the line tool keeps `c` as the start of the next
    // line); a failing one is dropped with `noktalar`; otherwise `c` joins `noktalar`.
    // Does nothing with the select tool. Returns true when an element was added.
    bool tikla(model::Nokta c);

    // Takes `secili` (leaving none) and removes that element when the index is in range.
    void secileni_sil();
};

}  // namespace taslak_duzenleyici
