// sekil_olcu.h — small measuring helpers for the bridge tests: owned handles, areas,
// volumes, boxes, counts and validity, taken straight from the kernel.
#pragma once

#include "om_ic.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>

#include <array>
#include <memory>
#include <sstream>
#include <string>

struct SekilSil {
    void operator()(OmSekil* s) const { om_sil(s); }
};
using Sekil = std::unique_ptr<OmSekil, SekilSil>;

inline Sekil sar(const TopoDS_Shape& s) { return Sekil(new OmSekil{s}); }

inline double alan_olc(const OmSekil* s) {
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s->sekil, g);
    return g.Mass();
}

inline double hacim_olc(const OmSekil* s) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(s->sekil, g);
    return g.Mass();
}

// min x, y, z, max x, y, z of the exact bounding box.
inline std::array<double, 6> kutu_olc(const OmSekil* s) {
    Bnd_Box b;
    BRepBndLib::AddOptimal(s->sekil, b, false, false);
    std::array<double, 6> k{};
    b.Get(k[0], k[1], k[2], k[3], k[4], k[5]);
    return k;
}

inline int say(const OmSekil* s, TopAbs_ShapeEnum tur) {
    int n = 0;
    for (TopExp_Explorer ex(s->sekil, tur); ex.More(); ex.Next()) ++n;
    return n;
}

inline bool gecerli(const OmSekil* s) { return BRepCheck_Analyzer(s->sekil).IsValid(); }

// The shape's full text form: equal texts mean an unchanged shape.
inline std::string dokum(const OmSekil* s) {
    std::ostringstream o;
    BRepTools::Write(s->sekil, o);
    return o.str();
}
