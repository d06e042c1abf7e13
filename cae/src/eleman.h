// eleman.h — the ten-node tetrahedron (and the six-node triangle for surface terms), straight
// or curved.
//
// Everything is written in barycentric coordinates L0..L3. An element whose mid-edge nodes all
// sit exactly at the midpoints of their corners (`ag::orta_nokta`) is affine: `TetGeo` from its
// four corners describes it fully and the integrals are exact. An element with a mid-edge node
// elsewhere (moved onto a curved CAD surface) is isoparametric: the map from L to space is the
// quadratic one of its ten nodes, and every integral takes the Jacobian at each point.
// `ElemanGeo` chooses between the two, so callers write one loop over integration points.
//
// Element dofs: 3 × node position + component (x, y, z). Strains and stresses in Voigt
// order xx, yy, zz, xy, yz, xz with engineering shear. Matrices are flat and row-major.
//
// Index
//   Geometry: TetGeo (affine), ElemanGeo (affine or isoparametric), integration points
//   Element matrices: stiffness, product integrals, stress, volume integrals
//   Six-node triangles: straightness, surface integrals
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ag.h"

// ============================================================================================
// Geometry
// ============================================================================================

namespace eleman {
using Barisentrik = std::array<double, 4>;               // L0..L3, summing to 1
using Gradyanlar = std::array<std::array<double, 3>, 10>;  // ∇N0..∇N9 (1/mm)
}  // namespace eleman

// Geometry of one straight element: the constant gradients of L0..L3 (1/mm) and the signed
// volume.
struct TetGeo {
    std::array<std::array<double, 3>, 4> gradyanlar;
    double hacim;

    // Gradients of the ten quadratic shape functions at the barycentric point L.
    eleman::Gradyanlar dn(const eleman::Barisentrik& L) const;
};

namespace eleman {

// The geometry at one point of an element: the shape-function gradients and det J / 6, the
// volume factor (for a straight element the signed volume itself). ∫ f dV over the element is
// Σ wq f(Lq) × hacim(Lq) for a rule whose weights wq add up to 1.
struct NoktaGeo {
    Gradyanlar dn;
    double hacim;
};

// Node coordinates of one element (or boundary triangle), in element node order.
using Koordinatlar = std::array<ag::Nokta, 10>;
using UcgenKoordinatlari = std::array<ag::Nokta, 6>;

// The geometry of one element, straight or curved.
struct ElemanGeo {
    TetGeo duz;         // the affine map of the four corners
    bool egri = false;  // some mid-edge node is not at its midpoint
    Koordinatlar x{};   // the ten nodes (read when egri)

    NoktaGeo noktada(const Barisentrik& L) const;
};

}  // namespace eleman

namespace cozum {

// The geometry of the element whose first four node indices are corners in `dugumler`.
// Throws cozum::IcHata for a short element or an index out of range.
TetGeo tet_geo(const std::vector<ag::Nokta>& dugumler, std::span<const std::uint32_t> eleman);

// The geometry of a ten-node element: isoparametric when some mid-edge node is off its
// midpoint, else affine. Throws cozum::IcHata for an index out of range.
eleman::ElemanGeo eleman_geo(const std::vector<ag::Nokta>& dugumler,
                     const std::array<std::uint32_t, 10>& eleman);

}  // namespace cozum

namespace eleman {

// The four-point rule of stiffness, conduction and geometric stiffness (weights 1/4 each,
// exact to degree 2), and the barycentric coordinates of the ten nodes, in element order.
inline constexpr double GAUSS_A = 0.5854101966249685, GAUSS_B = 0.1381966011250105;
inline constexpr std::array<Barisentrik, 4> GAUSS_NOKTALARI{{{GAUSS_A, GAUSS_B, GAUSS_B, GAUSS_B},
                                                            {GAUSS_B, GAUSS_A, GAUSS_B, GAUSS_B},
                                                            {GAUSS_B, GAUSS_B, GAUSS_A, GAUSS_B},
                                                            {GAUSS_B, GAUSS_B, GAUSS_B, GAUSS_A}}};
inline constexpr std::array<Barisentrik, 10> DUGUM_NOKTALARI{{{1, 0, 0, 0},
                                                             {0, 1, 0, 0},
                                                             {0, 0, 1, 0},
                                                             {0, 0, 0, 1},
                                                             {0.5, 0.5, 0, 0},
                                                             {0, 0.5, 0.5, 0},
                                                             {0.5, 0, 0.5, 0},
                                                             {0.5, 0, 0, 0.5},
                                                             {0, 0.5, 0, 0.5},
                                                             {0, 0, 0.5, 0.5}}};

// True when every mid-edge node is exactly `ag::orta_nokta` of its two corners.
bool duz_mu(const Koordinatlar& x);

// Gradients and det J / 6 of the quadratic map of the ten nodes at L (used for every point of
// a curved element; on a straight element it agrees with TetGeo to rounding). A singular
// Jacobian gives non-finite gradients.
NoktaGeo izoparametrik(const Koordinatlar& x, const Barisentrik& L);

// det J of the quadratic map at L (6 × the volume of a straight element).
double jakobiyen(const Koordinatlar& x, const Barisentrik& L);

// ============================================================================================
// Element matrices
// ============================================================================================

using Malzeme = std::array<double, 36>;  // 6 × 6 material matrix D, row-major
using Rijitlik = std::array<double, 900>;

// One term c · L0^u0 L1^u1 L2^u2 L3^u3 of a shape function.
struct Terim {
    double katsayi;
    std::array<std::uint8_t, 4> usler;
};
using Polinom = std::vector<Terim>;

// The 30 × 30 stiffness ∫ Bᵀ D B dV (four-point rule, exact for straight elements).
Rijitlik rijitlik(const TetGeo& geo, const Malzeme& D);
Rijitlik rijitlik(const ElemanGeo& geo, const Malzeme& D);

// Shape functions as polynomials: k corners, then one edge node per table entry, in
// `koordinat` barycentric coordinates.
std::vector<Polinom> sekil_polinomu(unsigned k, const std::pair<unsigned, unsigned>* kenarlar,
                                    std::size_t kenar_sayisi, unsigned koordinat);

// (1/measure) ∫ Ni Nj over the tetrahedron (k = 4, 10 × 10) or the triangle (k = 3, 6 × 6).
// Throws cozum::IcHata for another k.
std::vector<double> carpim_integrali(unsigned k);

// Stress σ = D B u at the barycentric point L; u holds the 30 element displacements.
// Throws cozum::IcHata when u is shorter than 30.
std::array<double, 6> gerilme(const TetGeo& geo, const Malzeme& D, std::span<const double> u,
                              const std::array<double, 4>& L);
std::array<double, 6> gerilme(const ElemanGeo& geo, const Malzeme& D, std::span<const double> u,
                              const Barisentrik& L);

// ∫ Ni Nj dV (10 × 10): the exact product integrals × volume for a straight element, the
// 14-point rule (exact to degree 5) for a curved one.
std::array<double, 100> kutle_integrali(const ElemanGeo& geo);
// ∫ Ni dV: −V/20 at corners and V/5 at mid-edge nodes when straight, the 14-point rule when
// curved.
std::array<double, 10> hacim_payi(const ElemanGeo& geo);
// ∫ dV: the corner volume when straight, the 14-point rule (exact for det J) when curved.
double hacim(const ElemanGeo& geo);

// ============================================================================================
// Six-node triangles
// ============================================================================================

// True when every mid-edge node of the triangle is exactly `ag::orta_nokta` of its corners.
bool ucgen_duz_mu(const UcgenKoordinatlari& x);

// Integrals over a six-node triangle with its quadratic map, by the 7-point rule (exact to
// degree 5). The vector area element dA·n follows the corner order (p1 − p0) × (p2 − p0).
struct UcgenIntegralleri {
    double alan = 0;                                 // ∫ dA
    std::array<double, 6> pay{};                     // ∫ Ni dA
    std::array<std::array<double, 3>, 6> normal{};   // ∫ Ni n dA
    std::array<double, 36> carpim{};                 // ∫ Ni Nj dA
};
UcgenIntegralleri ucgen_integralleri(const UcgenKoordinatlari& x);

}  // namespace eleman
