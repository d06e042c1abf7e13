// zikzak_taslak.h — closed zig-zags of n line segments in the XY plane, the sketches whose
// profile check costs the most per edge: one loop, every edge checked against every other.
#pragma once

#include <cstddef>
#include <vector>

#include "model.h"

namespace test_ortak {

// The closed polygon through the corners, one line element per side.
inline model::Taslak kapali_cokgen(const std::vector<model::Nokta>& k) {
    model::Taslak t{model::Eksen{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {}};
    for (std::size_t i = 0; i < k.size(); ++i)
        t.ogeler.push_back(model::TaslakOge::Cizgi{k[i], k[(i + 1) % k.size()]});
    return t;
}

// n ≥ 4 segments (n even). Kisa: teeth 1 mm wide and 1 mm high along x, closed by a bottom
// 10 mm below. Otherwise (the worst case for the check): long slanted teeth 1 mm apart, each
// side rising 1000 mm over 1000 mm, so the bounding boxes of all sides overlap.
inline model::Taslak zikzak_taslak(std::size_t n, bool kisa = false) {
    std::vector<model::Nokta> k;
    const std::size_t m = (n - 2) / 2;  // teeth
    for (std::size_t i = 0; i < m; ++i) {
        const double x = static_cast<double>(i);
        if (kisa) {
            k.push_back({2 * x, 0});
            k.push_back({2 * x + 1, 1});
        } else {
            k.push_back({x, 0});
            k.push_back({x + 1000, 1000});
        }
    }
    k.push_back({k.back().u, -10});
    k.push_back({0, -10});
    return kapali_cokgen(k);
}

}  // namespace test_ortak
