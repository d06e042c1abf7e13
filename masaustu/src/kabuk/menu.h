// menu.h — the menu bar: "Dosya", "Düzen", "Görünüm", "Analiz", "Hesap", "Yardım", always in
// that order and always enabled. The bar itself is `Uygulama::menu` (menu.cpp); this header
// holds its camera helper.
#pragma once

#include "gorunum/kamera.h"

namespace menu {

// A standard view along the vector `v` from the target to the eye: forward −v/|v|, up hint
// (0, 1, 0), or (0, 0, −1) / (0, 0, 1) when v is within 0.999 of +Y / −Y. Target, distance,
// field of view and projection stay.
void standart_gorunum(Kamera& kamera, const Vek3& v);

// The isometric view.
void izometrik(Kamera& kamera);

}  // namespace menu
