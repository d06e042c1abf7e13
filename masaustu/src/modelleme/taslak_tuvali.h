// taslak_tuvali.h — the 3D view as the drawing canvas of the open sketch: the cursor on the
// sketch plane with snapping, clicks that add or select elements, and the sketch's lines (grid,
// axes, elements, preview, cursor cross) for the view's auxiliary line list.
// `Uygulama::taslak_tuvali` and `Uygulama::taslak_cizgileri` (taslak_tuvali.cpp) feed these
// with the frame's pointer input and camera.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "gorunum/kamera.h"
#include "model.h"
#include "taslak_duzenleyici.h"

namespace tuval {

using taslak_duzenleyici::Cizgi;
using taslak_duzenleyici::TaslakDuzenleyici;
using Renk = std::array<float, 3>;

inline constexpr Renk kOge{0.1f, 0.3f, 0.85f};
inline constexpr Renk kSeciliOge{1.0f, 0.6f, 0.0f};
inline constexpr Renk kOnizleme{0.95f, 0.45f, 0.1f};
inline constexpr Renk kAnaIzgara{0.70f, 0.72f, 0.76f};
inline constexpr Renk kAraIzgara{0.83f, 0.85f, 0.88f};
inline constexpr Renk kUEkseni{0.85f, 0.3f, 0.3f};
inline constexpr Renk kVEkseni{0.3f, 0.7f, 0.3f};

// The plane's unit axes: X̂ = x / |x|, Ŷ = (n / |n|) × x normalised (zero when degenerate).
struct Eksenler {
    Vek3 o{}, x{}, y{};
    Vek3 nokta(model::Nokta p) const;  // a sketch point in model space
};
Eksenler eksenler(const model::Eksen& duzlem);

// Where the ray meets the plane: sketch coordinates and the distance t along the ray; none
// when the ray runs along the plane (|N·D| < 1e-9) or the plane lies behind it (t ≤ 0).
std::optional<std::pair<model::Nokta, double>> kesisim(const model::Eksen& duzlem,
                                                       const Isin& isin);

// The snapped cursor: the nearest key point within `tolerans` (origin, element key points,
// clicked points; a later one wins only when strictly nearer), else the grid point (halves
// away from zero), else the point itself (snap off or grid step ≤ 0).
model::Nokta yapistir(const TaslakDuzenleyici& d, model::Nokta p, double tolerans);

// The cursor for a pick ray; the snap tolerance at distance t is 8·(c0 + c1·t).
std::optional<model::Nokta> imlec(const TaslakDuzenleyici& d, const Isin& isin, double c0,
                                  double c1);

// The element nearest to `p` closer than `tolerans`, by its display segments.
std::optional<std::size_t> en_yakin_oge(const model::Taslak& t, model::Nokta p, double tolerans);

// A primary click at the cursor: a drawing tool adds (or rejects) an element or collects the
// point; the select tool selects the nearest element within `secim_toleransi`.
void birincil_tik(TaslakDuzenleyici& d, double secim_toleransi);

// The grid step and the line count per side for a view reach; none for a non-finite reach.
struct Izgara {
    double adim = 0;
    long n = 0;
};
std::optional<Izgara> izgara(double erisim, double izgara_adimi);

// The sketch's lines in drawing order, appended to `cizgiler`.
void cizgiler(const TaslakDuzenleyici& d, const Kamera& kamera, std::vector<Cizgi>& cizgiler);

}  // namespace tuval
