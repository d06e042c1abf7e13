// sekil_olcu.h — counting and checking helpers for the bridge tests, on top of the shared
// fixtures: sub-shape counts, kernel validity, area and bounding box.
#pragma once

#include "kopru_yardim.h"

#include <BRepCheck_Analyzer.hxx>
#include <TopExp_Explorer.hxx>

namespace kopru_test {

inline int say(const OmSekil* s, TopAbs_ShapeEnum tur) {
    int n = 0;
    for (TopExp_Explorer ex(s->sekil, tur); ex.More(); ex.Next()) ++n;
    return n;
}

inline bool gecerli(const OmSekil* s) { return BRepCheck_Analyzer(s->sekil).IsValid(); }

inline double alan(const OmSekil* s) { return ozellik(s)[1]; }

// The bounding box: min x, y, z, max x, y, z.
inline std::array<double, 6> sinir_kutusu(const OmSekil* s) {
    const std::array<double, 11> o = ozellik(s);
    return {o[5], o[6], o[7], o[8], o[9], o[10]};
}

}  // namespace kopru_test
