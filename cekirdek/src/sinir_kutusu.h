// sinir_kutusu.h — the axis-aligned bounding box the session gives for what is drawn, as the
// view fitting and the result display use it.
#pragma once

#include <array>
#include <utility>

// Minimum corner (x, y, z), then maximum corner, in millimetres.
using SinirKutusu = std::pair<std::array<double, 3>, std::array<double, 3>>;
