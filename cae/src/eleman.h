// eleman.h — the straight ten-node tetrahedron (and the six-node triangle for surface terms).
//
// Elements are affine, so everything is written in barycentric coordinates L0..L3.
// Element dofs: 3 × node position + component (x, y, z). Strains and stresses in Voigt
// order xx, yy, zz, xy, yz, xz with engineering shear. Matrices are flat and row-major.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "ag.h"

// Geometry of one element: the constant gradients of L0..L3 (1/mm) and the signed volume.
struct TetGeo {
    std::array<std::array<double, 3>, 4> gradyanlar;
    double hacim;

    // Gradients of the ten quadratic shape functions at the barycentric point L.
    std::array<std::array<double, 3>, 10> dn(const std::array<double, 4>& L) const;
};

namespace cozum {

// The geometry of the element whose first four node indices are corners in `dugumler`.
// Throws cozum::IcHata for a short element or an index out of range.
TetGeo tet_geo(const std::vector<ag::Nokta>& dugumler, std::span<const std::uint32_t> eleman);

}  // namespace cozum

namespace eleman {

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

}  // namespace eleman
