// govdeler.h — bodies shared by the volume-mesh tests and benchmarks, built straight with
// the kernel.
#pragma once

#include "om_ic.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

// An axis-aligned cube of edge a at the origin.
inline TopoDS_Shape kup(double a) { return BRepPrimAPI_MakeBox(a, a, a).Shape(); }

// Cylinder of radius r and length h standing on the origin along +Z.
inline TopoDS_Shape silindir(double r, double h) { return BRepPrimAPI_MakeCylinder(r, h).Shape(); }

// A dx × dy × dz block with a vertical through-hole of diameter d in its middle.
inline TopoDS_Shape delikli_blok(double dx, double dy, double dz, double d) {
    const TopoDS_Shape blok = BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
    const gp_Ax2 eksen(gp_Pnt(dx / 2, dy / 2, -1), gp::DZ());
    const TopoDS_Shape delik = BRepPrimAPI_MakeCylinder(eksen, d / 2, dz + 2).Shape();
    return BRepAlgoAPI_Cut(blok, delik).Shape();
}

// The 100 × 60 × 40 block with a Ø30 through-hole, every edge rounded with r = 3.
inline TopoDS_Shape radyuslu_blok() {
    const TopoDS_Shape blok = delikli_blok(100, 60, 40, 30);
    BRepFilletAPI_MakeFillet radyus(blok);
    for (TopExp_Explorer ex(blok, TopAbs_EDGE); ex.More(); ex.Next())
        radyus.Add(3, TopoDS::Edge(ex.Current()));
    return radyus.Shape();
}
