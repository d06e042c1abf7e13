// ag.h — the linear and the quadratic tetrahedral mesh of an analysis.
//
// The mesher delivers four-node tetrahedra (`DogrusalAg`); `ikinci_derece` turns them into
// positively oriented ten-node tetrahedra with shared mid-edge nodes and outward six-node
// boundary triangles (`HacimAgi`), the only mesh the solver accepts. Lengths are millimetres.
// The mesher's own result, before it becomes a `DogrusalAg`, is the kernel layer's handle
// `occ::TetAgi`.
//
// Node order of an element: corners 0-3, then the middles of the edges 0-1, 1-2, 0-2, 0-3,
// 1-3, 2-3. Node order of a boundary triangle: corners 0-2, then edges 0-1, 1-2, 0-2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "netice.h"

namespace ag {
using Nokta = std::array<double, 3>;

// The midpoint of two nodes, as every straight mid-edge node is placed; a curved element is
// told from a straight one by a mid-edge node that differs from this in some bit.
inline Nokta orta_nokta(const Nokta& a, const Nokta& b) {
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// The corners of each mid-edge node, in node order: node 4 + k of an element lies between
// corners TET_KENARLARI[k], node 3 + k of a boundary triangle between UCGEN_KENARLARI[k].
inline constexpr std::array<std::pair<unsigned, unsigned>, 6> TET_KENARLARI{
    {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
inline constexpr std::array<std::pair<unsigned, unsigned>, 3> UCGEN_KENARLARI{
    {{0, 1}, {1, 2}, {0, 2}}};
}  // namespace ag

struct HacimAgi {
    std::vector<ag::Nokta> dugumler;
    std::vector<std::array<std::uint32_t, 10>> elemanlar;
    std::vector<std::array<std::uint32_t, 6>> sinir_ucgenleri;
    std::vector<std::uint32_t> ucgen_yuzleri;

    // For every node the ascending distinct nodes that share an element with it (itself
    // included); a node no element uses gets an empty list.
    std::vector<std::vector<std::uint32_t>> komsuluk() const;

    // Area and unit normal of boundary triangle i from its corners; (0, zero vector) when the
    // cross product is exactly zero. Throws cozum::IcHata for an index out of range.
    std::pair<double, ag::Nokta> ucgen_alan_normal(std::size_t i) const;
};

struct DogrusalAg {
    std::vector<ag::Nokta> dugumler;
    std::vector<std::array<std::uint32_t, 4>> tetler;
    std::vector<std::array<std::uint32_t, 3>> sinir_ucgenleri;
    std::vector<std::uint32_t> ucgen_yuzleri;  // CAD face per triangle, 0 = none

    // The quadratic mesh, or a Turkish sentence; nothing partial is ever returned.
    Netice<HacimAgi> ikinci_derece() const;
};

namespace ag {

// Signed volume (p1 - p0) . ((p2 - p0) x (p3 - p0)) / 6 of the first four nodes of an
// element (linear or quadratic). Throws cozum::IcHata for fewer than four indices or an
// index outside the node list.
double tet_hacmi(const std::vector<Nokta>& dugumler, std::span<const std::uint32_t> eleman);

// Throws cozum::IcHata unless `eleman` holds at least four indices whose first four are inside
// the node list.
void koseleri_denetle(const std::vector<Nokta>& dugumler, std::span<const std::uint32_t> eleman);

}  // namespace ag
