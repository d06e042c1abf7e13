// cae_gosterim.h — what the 3D view draws for an analysis result.
//
// `hazirla` turns a decoded `Sonuc` and the user's view choices into a contour-coloured,
// optionally deformed triangle stream, the outlines of the quadratic boundary triangles, the
// legend's title and unit, the value range and the place of the largest value. Everything is
// single precision and built in one pass; it never fails.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sinir_kutusu.h"
#include "sonuc.h"

namespace cae_gosterim {

// The user's view choices.
struct Ayarlar {
    size_t alan = 0;            // shown scalar field (ignored when the result has modes)
    size_t mod = 0;             // shown mode
    bool deformasyon = false;   // draw the deformed shape
    float abarti = 1.0f;        // the user's deformation scale
    bool cizgiler = false;      // add the element outlines
    float taban = 5.0f;         // base length, see taban_uzunlugu
    float faz = 1.0f;           // sin(3 t) while a mode is animated, else 1
};

struct GosterimVerisi {
    // Per result triangle, for its corners in order: position, unit normal, colour (s, 0, 0)
    // with s the value normalised to the shown range. 27 floats per triangle.
    std::vector<float> yuzey;
    // Per outline end point: position, colour. Empty unless outlines were asked for.
    std::vector<float> cizgiler;
    std::string baslik;  // field name or mode line; empty when there is nothing to show
    std::string birim;   // the field's unit; empty for modes
    float alt = 0.0f;    // lowest shown value
    float ust = 0.0f;    // highest shown value
    std::optional<std::array<float, 3>> tepe;  // where the largest value is drawn
};

// Colour of the outlines.
inline constexpr std::array<float, 3> kCizgiRengi{0.15f, 0.15f, 0.18f};

GosterimVerisi hazirla(const Sonuc& sonuc, const Ayarlar& ayarlar);

// The base length for the bounding box of the visible parts' display meshes:
// 0.05 × max(diagonal, 10), the diagonal in double precision, the product in single precision;
// 5 without a box.
float taban_uzunlugu(const std::optional<SinirKutusu>& kutu);

}  // namespace cae_gosterim
