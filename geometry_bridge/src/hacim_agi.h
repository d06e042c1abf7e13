// hacim_agi.h — inside of the volume mesher (the bridge's second compilation unit).
#pragma once

namespace om_ic {

// How many times the mesher's one-time initialisation has run in this process (0 or 1).
int ng_baslatma_sayisi();

// Curvature safety factor of the volume mesher for a fineness: 1, 1.5, 2, 3, 5 at
// 0, 0.25, 0.5, 0.75, 1, linear in between; values outside 0…1 are clamped, NaN counts as 0.
double egrilik_katsayisi(double incelik);

}  // namespace om_ic
