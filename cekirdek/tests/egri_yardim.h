// Fixtures of the curved-mesh tests: bodies built through the bridge or the kernel, their face
// numbers by surface kind, and the mesh the solve thread makes of a body (measure, volume-mesh,
// face-match, quadratic, curve), caught on its way to the driver.
#pragma once

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfEllipse.hxx>
#include <GProp_GProps.hxx>
#include <gp_Elips.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ag.h"
#include "cae_cozum.h"
#include "egri_ag.h"
#include "netice.h"
#include "occ/occ.h"
#include "om.h"
#include "om_deneme.h"

namespace egri_yardim {

inline constexpr std::array<double, 9> XY = {0, 0, 0, 0, 0, 1, 1, 0, 0};

inline occ::Sekil al(OmSekil* s) {
    EXPECT_NE(s, nullptr) << om_son_hata();
    return occ::Sekil(s ? s : om_kutu(XY.data(), 1, 1, 1));
}

// The quarter of a thick cylinder a ≤ r ≤ b, 0 ≤ z ≤ l in the first quadrant: a cylinder of
// radius b less one of radius a, in common with a box on the first quadrant.
inline occ::Sekil ceyrek_halka(double a, double b, double l) {
    const occ::Sekil dis = al(om_silindir(XY.data(), b, l)), ic = al(om_silindir(XY.data(), a, l));
    const occ::Sekil halka = al(om_bool(dis.tutamak(), ic.tutamak(), 1));
    const occ::Sekil kutu = al(om_kutu(XY.data(), 2 * b, 2 * b, l));
    return al(om_bool(halka.tutamak(), kutu.tutamak(), 2));
}

// The face whose surface is a cylinder of radius r about the z axis; 0 when there is none.
inline std::uint32_t silindir_yuzu(const occ::Sekil& g, double r) {
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(om_deneme::sekil(g.tutamak()), TopAbs_FACE, yuzler);
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        const BRepAdaptor_Surface s(TopoDS::Face(yuzler(i)));
        if (s.GetType() == GeomAbs_Cylinder && std::fabs(s.Cylinder().Radius() - r) < 1e-9)
            return std::uint32_t(i);
    }
    ADD_FAILURE() << "no cylinder face of radius " << r;
    return 0;
}

// The planar face lying in the plane coordinate[eksen] = deger; 0 when there is none.
inline std::uint32_t duzlem_yuzu(const occ::Sekil& g, int eksen, double deger) {
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(om_deneme::sekil(g.tutamak()), TopAbs_FACE, yuzler);
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        const BRepAdaptor_Surface s(TopoDS::Face(yuzler(i)));
        if (s.GetType() != GeomAbs_Plane) continue;
        const gp_Pln p = s.Plane();
        const gp_Dir n = p.Axis().Direction();
        const double nk[3] = {n.X(), n.Y(), n.Z()};
        const double ok[3] = {p.Location().X(), p.Location().Y(), p.Location().Z()};
        if (std::fabs(std::fabs(nk[eksen]) - 1) < 1e-12 && std::fabs(ok[eksen] - deger) < 1e-9)
            return std::uint32_t(i);
    }
    ADD_FAILURE() << "no plane at coordinate " << eksen << " = " << deger;
    return 0;
}

// The non-planar face whose centre of area lies farthest from the z axis; 0 when none.
inline std::uint32_t en_distaki_egri_yuz(const occ::Sekil& g) {
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(om_deneme::sekil(g.tutamak()), TopAbs_FACE, yuzler);
    std::uint32_t en_iyi = 0;
    double uzak = -1;
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(yuzler(i));
        if (BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane) continue;
        GProp_GProps alan;
        BRepGProp::SurfaceProperties(f, alan);
        const double r = std::hypot(alan.CentreOfMass().X(), alan.CentreOfMass().Y());
        if (r > uzak) uzak = r, en_iyi = std::uint32_t(i);
    }
    EXPECT_GT(en_iyi, 0u) << "no curved face";
    return en_iyi;
}

// The quarter of an elliptic membrane, inner ellipse semi-axes 2000 × 1000, outer 3250 × 2750,
// `kalinlik` thick, made by the kernel (the sketcher draws no ellipse): the two quarter arcs
// closed by the axes, swept along z.
inline occ::Sekil eliptik_zar(double kalinlik) {
    const gp_Ax2 eksen(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    const double ceyrek = 1.5707963267948966;
    const Handle(Geom_TrimmedCurve) ic =
        GC_MakeArcOfEllipse(gp_Elips(eksen, 2000, 1000), 0, ceyrek, true).Value();
    const Handle(Geom_TrimmedCurve) dis =
        GC_MakeArcOfEllipse(gp_Elips(eksen, 3250, 2750), 0, ceyrek, true).Value();
    BRepBuilderAPI_MakeWire tel;
    tel.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(2000, 0, 0), gp_Pnt(3250, 0, 0)).Edge());
    tel.Add(BRepBuilderAPI_MakeEdge(dis).Edge());
    tel.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 2750, 0), gp_Pnt(0, 1000, 0)).Edge());
    tel.Add(BRepBuilderAPI_MakeEdge(ic).Edge());
    const TopoDS_Face yuz = BRepBuilderAPI_MakeFace(tel.Wire(), true).Face();
    return occ::Sekil(om_deneme::sar(BRepPrimAPI_MakePrism(yuz, gp_Vec(0, 0, kalinlik)).Shape()));
}

// The quadratic mesh the solve thread hands to the driver, with the curving's summary.
struct Ag {
    HacimAgi ag;
    egri_ag::Ozet ozet;
};

// The mesh of the analysis's body as `cae_cozum::cozumle` hands it to the driver (size h, the
// given fineness level, deflection 0.02·h, curved), caught by a driver that only keeps it.
inline Netice<Ag> egri_ag_kur(const occ::Sekil& g, double h, std::uint8_t incelik = 3) {
    tanim::Analiz analiz = tanim::Analiz::yeni(1, tanim::AnalizTuru::statik, 1);
    analiz.ag.boyut = h;
    analiz.ag.incelik = incelik;
    const std::atomic<bool> iptal{false};
    const cozum::Ilerleme il{{}, iptal};
    Ag a;
    egri_ag::deneme::ozet_kancasi = [&](const egri_ag::Ozet& o) { a.ozet = o; };
    const auto s = cae_cozum::cozumle(
        {analiz, g}, il, [&](const tanim::Analiz&, const HacimAgi& m, const cozum::Ilerleme&) {
            a.ag = m;
            return Netice<Sonuc>(Sonuc{});
        });
    egri_ag::deneme::ozet_kancasi = nullptr;
    if (!s) return Hata{s.hata()};
    return a;
}

// The same mesh before curving: volume mesh, face numbers, quadratic conversion.
inline Netice<HacimAgi> duz_ag_kur(const occ::Sekil& g, double h, double incelik = 0.5) {
    NETICE_AL(hacim, occ::TetAgi::olustur(g, h, incelik, std::max(0.02 * h, 1e-4)));
    return cae_cozum::yuzlu_dogrusal_ag(hacim).ikinci_derece();
}

}  // namespace egri_yardim
