// hacim.h — gives the boundary triangles of a volume mesh the CAD face numbers of the part.
//
// The volume mesher returns the surface triangles it was fed (the source triangles) with the
// CAD face number of each, but its own boundary triangles carry none. `Eslestirici` puts the
// source triangles into a uniform grid of cubic cells; `bul` then answers, for a point (the
// centroid of a boundary triangle), the face number of the nearest source triangle by
// searching shells of cells around the point's cell until nothing closer can exist.
//
//   auto e = Eslestirici::yeni(kaynak);            // 9 doubles per source triangle
//   for (each boundary triangle) yuzler.push_back(e.bul(centroid, kaynak_yuzleri));
//
// Every input is accepted: NaN or infinite coordinates, far-away points and zero-area
// triangles give a defined answer; with no source triangles every query gives 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct Eslestirici {
    // Per cell (index ix + nx·(iy + ny·iz)) the source triangles that touch its cell box, ascending.
    std::vector<std::vector<uint32_t>> hucreler;
    // The source triangles, borrowed: corner 1, 2, 3, each x, y, z. Must outlive the matcher.
    std::span<const double> kaynak;
    std::array<double, 3> kose{};  // minimum corner of the source triangles' bounding box
    double hucre = 1.0;            // cell edge length, mm
    std::array<uint32_t, 3> boyutlar{1, 1, 1};  // cells along x, y, z, each 1 to 256

    // Builds the grid over `kaynak` (9 doubles per triangle; a trailing partial triangle is
    // ignored). The span is kept, not copied.
    static Eslestirici yeni(std::span<const double> kaynak);

    // The face number (yuzler[i] for source triangle i) of the source triangle nearest to p;
    // on equal distances the one examined first. 0 when there are no source triangles.
    // yuzler must hold one number per source triangle.
    uint32_t bul(const std::array<double, 3>& p, std::span<const uint32_t> yuzler) const;

    // Number of source triangles.
    size_t ucgen_sayisi() const { return kaynak.size() / 9; }
};

namespace hacim {

// Cell coordinate of v along an axis with minimum m, cell size h and n cells:
// floor((v − m) / h), 0 for NaN and for values ≤ 0, the largest u32 for values beyond its
// range, then at most n − 1. Never undefined, whatever the inputs.
uint32_t hucre_koordinati(double v, double m, double h, uint32_t n);

// Squared Euclidean distance from p to the closed triangle (a, b, c). Exact for triangles
// with area; for zero-area triangles the distance to the nearest of their edges.
double uzaklik_karesi(const std::array<double, 3>& p, const double* abc);

}  // namespace hacim
