// kamera.h — the orbit camera of the 3D view.
//
// The camera looks at `hedef` from `uzaklik` along the unit vector `ileri`, with the unit vector
// `yukari` perpendicular to it; world Y is up. Matrices are 16 floats in column-major order
// (row i, column j at index 4·j + i), as OpenGL expects. Every normalisation divides by
// max(length, 1e-30), so no operation fails on degenerate input.
#pragma once

#include <array>

using Vek3 = std::array<double, 3>;
using Matris = std::array<float, 16>;

// A pick ray: origin and unit direction.
struct Isin {
    Vek3 koken{};
    Vek3 dogrultu{};
};

struct Kamera {
    Vek3 hedef{0, 0, 0};
    Vek3 ileri{0, 0, -1};
    Vek3 yukari{0, 1, 0};
    double uzaklik = 200.0;
    double gorus_acisi = 0.5235987755982988;  // 30°
    bool perspektif = false;

    // The start-up camera (also the camera of a new document, which keeps `perspektif`).
    static Kamera baslangic(bool perspektif);

    // Aims along `yon`; `yukari_ipucu` gives the up side. Keeps target, distance, field of view
    // and projection. A hint parallel to the direction falls back to the current `yukari`, and
    // to (0, 0, −1) when that is parallel too.
    void yonlendir(const Vek3& yon, const Vek3& yukari_ipucu);

    // The ray through the normalised viewport point (u, v), measured from the top-left corner
    // with v growing downwards, for a view of aspect ratio `en_boy`.
    Isin isin(double u, double v, double en_boy) const;

    Matris bakis() const;                // view matrix
    Matris izdusum(float en_boy) const;  // projection matrix

    Vek3 goz() const;  // eye position
    Vek3 sag() const;  // right vector
    Vek3 ust() const;  // true up vector

    // World size of one pixel per unit of distance in a view `yukseklik` pixels high.
    double piksel_izi(double yukseklik) const;
};

namespace kamera {

// The product A·B: column j of the result is A applied to column j of B.
Matris carp(const Matris& a, const Matris& b);

Matris birim();

// Aspect ratio of a view W × H pixels (single precision, H taken as at least 1).
float en_boy_orani(double genislik, double yukseklik);

Vek3 topla(const Vek3& a, const Vek3& b);
Vek3 cikar(const Vek3& a, const Vek3& b);
Vek3 olcekle(const Vek3& a, double k);
double nokta(const Vek3& a, const Vek3& b);
Vek3 capraz(const Vek3& a, const Vek3& b);
Vek3 birimle(const Vek3& a);

}  // namespace kamera
