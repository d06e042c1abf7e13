// govdeler.h — larger bodies shared by the volume-mesh tests and the benchmarks, built
// straight with the kernel (the benchmarks compare the bridge against the same calls).
#pragma once

#include "om_ic.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

// A dx × dy × dz block with a vertical through-hole of diameter d in its middle.
inline TopoDS_Shape delikli_blok(double dx, double dy, double dz, double d) {
    const TopoDS_Shape blok = BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
    const gp_Ax2 eksen(gp_Pnt(dx / 2, dy / 2, -1), gp::DZ());
    const TopoDS_Shape delik = BRepPrimAPI_MakeCylinder(eksen, d / 2, dz + 2).Shape();
    return BRepAlgoAPI_Cut(blok, delik).Shape();
}

// The block the fillet tests round: 100 × 60 × 40 with a Ø30 through-hole.
inline TopoDS_Shape radyussuz_blok() { return delikli_blok(100, 60, 40, 30); }

// The same block with every edge rounded with r = 3.
inline TopoDS_Shape radyuslu_blok() {
    const TopoDS_Shape blok = radyussuz_blok();
    BRepFilletAPI_MakeFillet radyus(blok);
    for (TopExp_Explorer ex(blok, TopAbs_EDGE); ex.More(); ex.Next())
        radyus.Add(3, TopoDS::Edge(ex.Current()));
    return radyus.Shape();
}
