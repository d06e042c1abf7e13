// izdusum.cpp — om_yuzeye_izdusur: points moved onto a body's faces and onto the edges where
// two of its faces meet.
//
// Per call, every face that some point names gets its surface, parameter bounds and type looked
// up once and a projector initialised on them; the edges shared by two faces are gathered from
// one edge-to-face map, only when some point asks for an edge. Points are independent: one that
// cannot be placed is left where it is and the others go on.
#include "om_ic.h"

// A kernel fault inside a projection fails the entry instead of ending the process.
#if !defined(OCC_CONVERT_SIGNALS)
#error "izdusum.cpp must be compiled with OCC_CONVERT_SIGNALS"
#endif

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Precision.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A face as the projection needs it; `izdusum` is null for a plane or a face without surface.
struct Yuz {
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> izdusum;
};

// One edge's curve with its parameter range.
struct Kenar {
    Handle(Geom_Curve) egri;
    double bas = 0, son = 0;
    std::unique_ptr<GeomAPI_ProjectPointOnCurve> izdusum;
};

class Izdusurucu {
public:
    explicit Izdusurucu(const TopoDS_Shape& govde) : govde_(govde) {
        TopExp::MapShapes(govde, TopAbs_FACE, yuzler_);
        yuz_bilgisi_.resize(std::size_t(yuzler_.Extent()) + 1);
    }

    // The point on face a (b = 0 or b = a) or on the nearest edge shared by a and b.
    std::optional<gp_Pnt> izdusur(const gp_Pnt& p, int a, int b) {
        if (!gecerli(a) || b < 0 || b > yuzler_.Extent()) return std::nullopt;
        if (b == 0 || b == a) return yuza(p, a);
        if (!gecerli(b)) return std::nullopt;
        return kenara(p, std::min(a, b), std::max(a, b));
    }

private:
    bool gecerli(int no) const { return no >= 1 && no <= yuzler_.Extent(); }

    const Yuz& yuz(int no) {
        auto& y = yuz_bilgisi_[std::size_t(no)];
        if (y) return *y;
        y = std::make_unique<Yuz>();
        const TopoDS_Face& f = TopoDS::Face(yuzler_(no));
        const Handle(Geom_Surface) yuzey = BRep_Tool::Surface(f);  // location applied
        if (yuzey.IsNull() || BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane) return *y;
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        y->izdusum = std::make_unique<GeomAPI_ProjectPointOnSurf>();
        y->izdusum->Init(yuzey, u0, u1, v0, v1);
        return *y;
    }

    std::optional<gp_Pnt> yuza(const gp_Pnt& p, int no) {
        const Yuz& y = yuz(no);
        if (!y.izdusum) return std::nullopt;
        y.izdusum->Perform(p);
        if (!y.izdusum->IsDone() || y.izdusum->NbPoints() < 1) return std::nullopt;
        return y.izdusum->NearestPoint();
    }

    // Every pair of different faces that share an edge, with the curves of those edges.
    void kenarlari_topla() {
        if (kenarlar_hazir_) return;
        kenarlar_hazir_ = true;
        TopTools_IndexedDataMapOfShapeListOfShape kenar_yuz;
        TopExp::MapShapesAndAncestors(govde_, TopAbs_EDGE, TopAbs_FACE, kenar_yuz);
        for (int i = 1; i <= kenar_yuz.Extent(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(kenar_yuz.FindKey(i));
            if (BRep_Tool::Degenerated(e)) continue;
            std::vector<int> nolar;
            for (const TopoDS_Shape& f : kenar_yuz(i)) {
                const int no = yuzler_.FindIndex(f);
                if (no > 0 && std::find(nolar.begin(), nolar.end(), no) == nolar.end())
                    nolar.push_back(no);
            }
            if (nolar.size() < 2) continue;
            double bas = 0, son = 0;
            const Handle(Geom_Curve) egri = BRep_Tool::Curve(e, bas, son);  // location applied
            if (egri.IsNull()) continue;
            for (std::size_t x = 0; x < nolar.size(); ++x)
                for (std::size_t y = x + 1; y < nolar.size(); ++y) {
                    auto& liste =
                        ortak_[{std::min(nolar[x], nolar[y]), std::max(nolar[x], nolar[y])}];
                    Kenar k{egri, bas, son, std::make_unique<GeomAPI_ProjectPointOnCurve>()};
                    k.izdusum->Init(egri, bas, son);
                    liste.push_back(std::move(k));
                }
        }
    }

    // The nearest point over the shared edges: their feet of perpendiculars and their ends.
    std::optional<gp_Pnt> kenara(const gp_Pnt& p, int a, int b) {
        kenarlari_topla();
        const auto yer = ortak_.find({a, b});
        if (yer == ortak_.end()) return std::nullopt;
        std::optional<gp_Pnt> en_iyi;
        double en_az = 0;
        const auto aday = [&](const gp_Pnt& q) {
            const double d = p.SquareDistance(q);
            if (!en_iyi || d < en_az) en_iyi = q, en_az = d;
        };
        for (Kenar& k : yer->second) {
            k.izdusum->Perform(p);
            if (k.izdusum->NbPoints() > 0) aday(k.izdusum->NearestPoint());
            aday(k.egri->Value(k.bas));
            aday(k.egri->Value(k.son));
        }
        return en_iyi;
    }

    const TopoDS_Shape& govde_;
    TopTools_IndexedMapOfShape yuzler_;
    std::vector<std::unique_ptr<Yuz>> yuz_bilgisi_;  // by face number, made on first use
    bool kenarlar_hazir_ = false;
    std::map<std::pair<int, int>, std::vector<Kenar>> ortak_;
};

}  // namespace

extern "C" {

int om_yuzeye_izdusur(const OmSekil* s, int n, const int* yuzler, const double* sinirlar,
                      double* noktalar, unsigned char* tasindi) {
    return om_ic::koru<int>(-1, [&] {
        if (s == nullptr || s->sekil.IsNull()) om_ic::reddet("Şekil boş");
        if (n < 0 || (n > 0 && (yuzler == nullptr || sinirlar == nullptr || noktalar == nullptr ||
                                tasindi == nullptr)))
            om_ic::reddet("izdüşüm girdisi geçersiz");
        Izdusurucu izdusurucu(s->sekil);
        int tasinan = 0;
        for (int i = 0; i < n; ++i) {
            tasindi[i] = 0;
            double* x = noktalar + 3 * std::size_t(i);
            if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) continue;
            const gp_Pnt p(x[0], x[1], x[2]);
            std::optional<gp_Pnt> q;
            try {
                q = izdusurucu.izdusur(p, yuzler[2 * std::size_t(i)],
                                       yuzler[2 * std::size_t(i) + 1]);
            } catch (const Standard_Failure&) {
                continue;  // a projection the kernel cannot do leaves the point
            }
            if (!q || !std::isfinite(q->X()) || !std::isfinite(q->Y()) || !std::isfinite(q->Z()))
                continue;
            const double d = p.Distance(*q);
            // Beyond its limit: refused. Within the kernel's tolerance: on the face or edge
            // already (a node on a straight edge or a planar facet stays bit for bit).
            if (!(d <= sinirlar[i]) || d <= Precision::Confusion()) continue;
            x[0] = q->X();
            x[1] = q->Y();
            x[2] = q->Z();
            tasindi[i] = 1;
            ++tasinan;
        }
        return tasinan;
    });
}

}  // extern "C"
