// cae_katmani.h — what the 3D view draws for the open analysis workbench, without the GUI:
// the conditions' faces on the analysed part (definitions tab), the result surface with its
// legend (results tab), the legend's layout and number format, and the marker of the largest
// value. `Uygulama::sonuc_gosterimi` (cae.cpp) decides when to rebuild and hands the lists to
// the renderer; `lejant_boya` paints the legend over the view after the paint callback.
// The result's coloured, possibly deformed triangles themselves come from the core's
// `cae_gosterim` (cekirdek, no GUI and no view); this layer places them in the view beside the
// conditions and the legend.
//
// Legend layout in points, from the view's top-left corner (L, T), everything but the marker
// moved down by `asagi` (the view passes what keeps the title below its selection help line):
//   title          (L+16, T+16) top-left, size 14
//   "Birim: {}"    (L+16, T+36) top-left, size 12 (only with a unit; else everything below
//                  moves up 18)
//   band k = 11…0  rectangle (L+16, y)–(L+38, y+20), y = T+54 + 20·(11−k), in the renderer's
//                  contour colour of t = k/11 (bytes truncated); beside it the band's upper
//                  bound, left-centred at (L+44, y), size 11
//   lowest value   left-centred at (L+44, T+294), size 11
//   marker         circle r 5 (black 2-point outline) at the largest value's screen point,
//                  "En büyük: {}" bottom-left at (X+8, Y−8), size 13, black; only in front of
//                  the camera (clip w > 0)
// Texts are RGB (30, 30, 30) except the marker's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cae/cae.h"
#include "gorunum/cizici.h"
#include "gorunum/gorunum.h"
#include "gorunum/kamera.h"
#include "occ/occ.h"
#include "sonuc.h"
#include "tanim.h"

struct ImDrawList;

namespace cae_katmani {

using Renk = std::array<float, 3>;
using Bayt3 = std::array<std::uint8_t, 3>;

// --- Condition colours ----------------------------------------------------------------------
// One colour per condition kind, shared by the definitions tab's bullets (as bytes) and the
// view's condition faces.
Renk kosul_rengi(tanim::KosulTuru tur);
// 255 times each channel, rounded down.
Bayt3 bayt_rengi(const Renk& renk);

// --- Definitions tab ------------------------------------------------------------------------
// Per face-bearing condition in order, every triangle of the part's display mesh whose face is
// in the condition's list, 9 floats per corner: position, the mesh's normal, the colour; while
// `secili` holds another condition's index a colour fades to c·0.5 + 0.4. A face in two
// conditions is drawn twice.
std::vector<float> kosul_yuzeyi(const occ::Ag& ag, std::span<const tanim::Kosul> kosullar,
                                std::optional<std::size_t> secili);

// --- Results tab ----------------------------------------------------------------------------
// The animation factor: sin(3·s) with s the seconds since the workbench opened while
// `canlandir` is on and the result has modes, else 1.
float faz(const Cae& cae, const Sonuc& sonuc, double saniye);

// The surface lists (27 floats per result triangle, outlines when `ag_cizgileri` is on) and
// the legend of the result as the workbench's choices show it. `taban` is the base length of
// the deformation (`cae_gosterim::taban_uzunlugu` of the visible parts' box).
struct SonucYuzeyi {
    KonturListeleri listeler;
    Lejant lejant;
};
SonucYuzeyi sonuc_yuzeyi(const Sonuc& sonuc, const Cae& cae, float taban, float faz);

// --- Legend -----------------------------------------------------------------------------------

// A legend number: four decimals when it is 0 or 0.001 ≤ |v| < 100000, else a three-decimal
// mantissa, "e" and the exponent without "+" or leading zeros (1234567 → "1.235e6",
// 0.0001 → "1.000e-4"); non-finite values as printf writes them ("inf", "nan").
std::string sayi(double deger);

// The colour of band k of 12 (k = 0 the lowest): the renderer's contour colour of t = k/11,
// each channel truncated to a byte.
Bayt3 bant_rengi(int k);

enum class Hiza : std::uint8_t { SolUst, SolOrta, SolAlt };

struct Yazi {
    std::string anahtar;  // its key for the widget recorder
    std::string metin;
    float x = 0, y = 0;  // the anchor point
    Hiza hiza = Hiza::SolUst;
    float boyut = 0;
    Bayt3 renk{};
};
struct Kutu {
    std::string anahtar;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Bayt3 renk{};
};
struct Daire {
    float x = 0, y = 0, yaricap = 0, kalinlik = 0;
};
struct LejantPlani {
    std::vector<Kutu> kutular;  // the twelve bands, top down
    std::vector<Yazi> yazilar;  // title, unit, bounds top down, then the marker's text
    std::optional<Daire> isaret;
};

// `alan` is the view rectangle in points.

// The screen point of a model point under the view–projection matrix; none behind the camera
// (w ≤ 0) or when it is not finite.
std::optional<std::array<float, 2>> ekrana(const Matris& mvp, const std::array<float, 3>& p,
                                           const Dikdortgen& alan);

// Everything the legend draws, in drawing order.
LejantPlani lejant_plani(const Lejant& lejant, const Dikdortgen& alan, const Matris& mvp,
                         float asagi = 0.0f);

// Paints the plan over the view (texts literally); notes texts and bands with the widget
// recorder under their keys: "lejant.baslik", "lejant.birim", "lejant.bant.{k}" (its text the
// colour "r,g,b"), "lejant.sayi.{j}" for the bound j = 12 … 0, "lejant.isaret",
// "lejant.isaret.metin".
void lejant_boya(ImDrawList* dl, const Lejant& lejant, const Dikdortgen& alan,
                 const Matris& mvp, float asagi = 0.0f);

}  // namespace cae_katmani
