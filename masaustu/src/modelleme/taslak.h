// taslak.h — the sketch editor panel: tools, side count, snap and grid, cursor read-out, the
// element list with an editor per element, and the finish and cancel buttons.
// `Uygulama::taslagi_ac` and the take-over of the panel's outcome are in taslak.cpp too.
#pragma once

#include <optional>
#include <string>

#include "model.h"
#include "taslak_duzenleyici.h"

namespace taslak {

// The outcome of one frame: the last of the two buttons clicked wins.
enum class Sonuc { Yok, Bitir, Vazgec };

// The element's name in the list ("Çizgi", "Yay", …).
const char* oge_adi(const model::TaslakOge& oge);

// The tools' icons and hints, in tool order.
struct AracBilgisi {
    const char* simge;
    const char* ipucu;
};
const AracBilgisi& arac_bilgisi(taslak_duzenleyici::Arac arac);

// Draws the panel and edits the editor in place.
Sonuc panel(taslak_duzenleyici::TaslakDuzenleyici& d);

}  // namespace taslak
