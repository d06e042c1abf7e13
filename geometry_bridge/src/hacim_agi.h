// hacim_agi.h — inside of the volume mesher (the bridge's second compilation unit): the
// kernel-side steps before Netgen starts, and test hooks.
#pragma once

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <string>
#include <vector>

namespace om_ic {

// How many times the mesher's one-time initialisation has run in this process (0 or 1).
int ng_baslatma_sayisi();

// The name Netgen gives the step it is working on ("Surface meshing", "Volume meshing", …),
// or empty when the stop switch is unconfirmed; it may be read while a mesh runs.
std::string netgen_gorevi();

// Curvature safety factor of the volume mesher for a fineness: 1, 1.5, 2, 3, 5 at
// 0, 0.25, 0.5, 0.75, 1, linear in between; values outside 0…1 are clamped, NaN counts as 0.
double egrilik_katsayisi(double incelik);

// A deep copy of the shape (geometry copied, no triangulation taken over) triangulated with
// the chordal deflection `sapma` and 0.25 rad. The caller's shape is only read.
TopoDS_Shape ucgenlenmis_kopya(const TopoDS_Shape& s, double sapma);

// A local element size at a point: x, y, z, size.
using BoyutSiniri = std::array<double, 4>;

// For every triangulation node of every face that is not a plane: the size 1/(k·c) from the
// surface's largest absolute principal curvature k there, when that size is below h.
std::vector<BoyutSiniri> egrilik_sinirlari(const TopTools_IndexedMapOfShape& yuzler, double h,
                                           double c);

}  // namespace om_ic
