// egri_ag.h — puts the boundary nodes of a quadratic volume mesh onto the part's CAD geometry,
// so that the elements along curved faces become curved (isoparametric).
//
// The mesher places its surface vertices on the facets of a chordal triangulation, and the
// quadratic conversion puts every mid-edge node at the middle of a straight edge: each boundary
// vertex of a curved face is a small kink, and stresses read there are off by several percent
// whatever the mesh size. `egrilestir` runs after face matching and the conversion to ten-node
// elements, before the analysis, while the body is at hand:
//
//   HacimAgi ag = *dogrusal.ikinci_derece();
//   egri_ag::egrilestir(govde, ag, sapma);   // sapma: the surface deflection the mesher used
//
// 1. Corners. For every corner node of a boundary triangle, the face numbers of the boundary
//    triangles touching it: one face that is not a plane → onto that face's surface; two faces →
//    onto the CAD edge they share (the nearest one); a plane, three or more faces, or face 0 →
//    left. A move longer than the deflection is refused.
// 2. A corner move that turns some element's four-corner tetrahedron to volume ≤ 0 is undone,
//    until no tetrahedron is affected.
// 3. Every mid-edge node, inner ones too, goes to the midpoint of its (possibly moved) corners.
// 4. Mid-edge nodes. For every edge of a boundary triangle, the face numbers of the triangles
//    sharing it: all one face k (not a plane) → the midpoint onto face k; two faces → onto their
//    common CAD edge; otherwise it stays. A move longer than a quarter of the edge is refused.
// 5. Every element using a moved node is checked: det J at its 4 integration points and its 10
//    nodes. Where one is ≤ 0, every moved mid-edge node of the element goes back to its
//    midpoint, until no element fails. Such elements are counted, not reported as an error.
//
// Only coordinates change: the node numbering, the element and triangle lists and the face
// numbers stay as they were. The same mesh and body give the same bits every time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ag.h"
#include "occ/occ.h"

namespace egri_ag {

// What one curving did, for tests and measurements.
struct Ozet {
    std::size_t kose = 0;               // corner nodes left on the CAD geometry
    std::size_t geri_alinan_kose = 0;   // corner moves undone (step 2)
    std::size_t orta = 0;               // mid-edge nodes left on the CAD geometry
    std::size_t duzlestirilen = 0;      // elements made straight again (step 5)
    double en_kucuk_oran = 1;           // smallest det J at an integration point / det J of the
                                        // straight element, over the curved elements
    double en_buyuk_orta_tasima = 0;    // largest mid-edge move / its edge's length
};

// Moves points onto the CAD geometry in place: for point i one face yuzler[i][0] (when
// yuzler[i][1] is 0) or the edge shared by two faces, accepting moves up to sinirlar[i], and
// sets tasindi[i] to 1 for a point it moved. The core passes the geometry bridge's projection.
using Izdusum = std::function<void(std::vector<ag::Nokta>& noktalar,
                                   const std::vector<std::array<std::uint32_t, 2>>& yuzler,
                                   const std::vector<double>& sinirlar,
                                   std::vector<unsigned char>& tasindi)>;

// Curves the mesh onto the body's faces (face k = the k-th face of the body's face map, the
// numbering of `ucgen_yuzleri`). `sapma` is the surface deflection used for meshing.
Ozet egrilestir(const occ::Sekil& govde, HacimAgi& ag, double sapma);

// The same with any projection.
Ozet egrilestir(HacimAgi& ag, double sapma, const Izdusum& izdusum);

namespace deneme {
// When set, called with the summary of every curving on this thread (tests and measurements).
inline thread_local std::function<void(const Ozet&)> ozet_kancasi;
}  // namespace deneme

}  // namespace egri_ag
