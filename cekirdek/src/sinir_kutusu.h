// sinir_kutusu.h — an axis-aligned bounding box: of what the session draws (the view fitting and
// the result display), and of the bodies regeneration checks against the model space.
#pragma once

#include <array>
#include <utility>

// Minimum corner (x, y, z), then maximum corner, in millimetres.
using SinirKutusu = std::pair<std::array<double, 3>, std::array<double, 3>>;
