// om.cpp — the geometry bridge's main interface: every om_ entry except the volume mesher,
// which is the bridge's second compilation unit (hacim_agi.cpp).
//
// Index (the order of om.h)
//   1. Conventions and handles         — last-error text, the guard's helpers, refusals,
//                                        helpers shared by later sections; om_son_hata,
//                                        om_sil, om_kopya, om_derin_kopya, om_bos_mu; the
//                                        watchdog's limits (om_sinirlari_koy, …; bekci.cpp)
//   2. Primitives, sweeps, Booleans    — om_kutu … om_simit, om_ekstruzyon, om_dondur, om_bool,
//      and bodies                        om_bool_cok, om_birlesik, om_govde_sayisi, om_govde
//   3. Sketch profile to faces         — closed loops, nesting, outer faces; om_profil
//   4. Fillets, chamfers, shells,      — edge lists, closed shells; om_radyus, om_pah,
//      transforms                        om_kabuk, om_donustur
//   5. Display mesh                    — om_ag and its getters, om_ag_sil
//      (volume mesh: hacim_agi.cpp)
//   6. Exchange files                  — path check; STEP, IGES, STL, BREP bytes
//   7. Measurement, face planes        — om_ozellik, om_yuz_duzlemi, om_yuz_sayisi,
//                                        om_kenar_sayisi
//   8. Sections, hidden lines          — om_kesit, om_kesit_yuzleri, om_hlr, om_dizi_sil
//   9. Start-up signal set-up          — om_sinyalleri_kur, om_sinyal_yigini_kur
//
// Every entry that can fail runs its body inside om_ic::koru. A refusal, in the entry or in a
// helper deep inside it, is om_ic::reddet(text): the guard turns the text into the last-error
// text unchanged and the entry returns its failure value.
#include "om_ic.h"

// The guard (om_ic::koru) turns kernel faults into failures only with the kernel's signal
// conversion compiled in; without it a fault inside an entry ends the process.
#if !defined(OCC_CONVERT_SIGNALS)
#error "om.cpp must be compiled with OCC_CONVERT_SIGNALS"
#endif

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <OSD.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Poly.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Dir.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <signal.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "metin.h"

// ===== 1. Conventions and handles =====

namespace {
// Created on a thread's first failure or first om_son_hata call, destroyed with the thread.
std::string& son_hata_metni() {
    thread_local std::string metin;
    return metin;
}
}  // namespace

namespace om_ic {

void hata_koy(std::string metin) { son_hata_metni() = metni_temizle(std::move(metin)); }

std::string metni_temizle(std::string metin) {
    if (metin.find("std::bad_alloc") != std::string::npos ||
        metin.find("Standard_OutOfMemory") != std::string::npos)
        return "Bellek yetersiz";
    // "0x" with six or more hex digits, then " : ".
    auto onaltilik = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string temiz;
    temiz.reserve(metin.size());
    for (size_t i = 0; i < metin.size();) {
        if (metin.compare(i, 2, "0x") == 0) {
            size_t j = i + 2;
            while (j < metin.size() && onaltilik(metin[j])) ++j;
            if (j - i - 2 >= 6 && metin.compare(j, 3, " : ") == 0) {
                i = j + 3;
                continue;
            }
        }
        temiz += metin[i++];
    }
    return temiz;
}

void reddet(const char* metin) { throw std::runtime_error(metin); }

void sessiz() {
    static std::once_flag bir_kez;
    std::call_once(bir_kez, [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    });
}

std::string occt_metni(const Standard_Failure& e) {
    std::string metin = "OCCT: ";
    metin += e.DynamicType()->Name();
    const char* m = e.GetMessageString();
    if (m && *m) {
        metin += ": ";
        metin += m;
    }
    return metin;
}

OmSekil* yeni(const TopoDS_Shape& s) {
    if (s.IsNull()) reddet("sonuç şekli boş");
    return new OmSekil{s};
}

gp_Ax3 duzlem_ax3(const double* d) {
    const gp_Dir n(d[3], d[4], d[5]);
    const gp_Dir x(d[6], d[7], d[8]);
    return gp_Ax3(gp_Pnt(d[0], d[1], d[2]), n, x);
}

}  // namespace om_ic

using namespace om_ic;

// Helpers of more than one later section.
namespace {

constexpr double iki_pi = 6.283185307179586;

// Planes, views and matrices with a value that is not a finite number make the kernel's
// Booleans loop forever; they are refused before any kernel call.
void sonlu_olmali(const double* d, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(d[i])) reddet("geometri verisi geçersiz (sonlu olmayan sayı)");
}

// Sizes and coordinates of the model space: finite and at most 1 km in magnitude. The
// kernel's precision (1e-7 mm) has no meaning beyond that, and a cylinder of radius 1e12
// keeps a Boolean busy without end.
void olcu_olmali(const double* d, int n) {
    sonlu_olmali(d, n);
    for (int i = 0; i < n; ++i)
        if (std::fabs(d[i]) > 1e6)
            reddet("geometri verisi geçersiz (ölçü 1 000 000 mm sınırını aşıyor)");
}

// The shape healed by the kernel's general fixer (read files, shells).
TopoDS_Shape iyilestir(const TopoDS_Shape& s) {
    Handle(ShapeFix_Shape) onarici = new ShapeFix_Shape(s);
    onarici->Perform(aralik());
    durduysa_reddet();
    return onarici->Shape();
}

double hacim(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(s, g);
    return g.Mass();
}

// A mesh deflection (display mesh, STL) must be a positive number.
void sapma_denetle(double d) {
    if (!(std::isfinite(d) && d > 0)) reddet("ağ sapması geçersiz");
}

}  // namespace

extern "C" {

const char* om_son_hata(void) { return son_hata_metni().c_str(); }

void om_sil(OmSekil* s) { delete s; }

OmSekil* om_kopya(const OmSekil* s) {
    return koru<OmSekil*>(nullptr, [&] { return yeni(s->sekil); });
}

OmSekil* om_derin_kopya(const OmSekil* s) {
    return koru<OmSekil*>(nullptr, [&] {
        if (s == nullptr || s->sekil.IsNull()) reddet("sonuç şekli boş");
        BRepBuilderAPI_Copy kopya(s->sekil, /*copyGeom=*/true, /*copyMesh=*/true);
        return yeni(kopya.Shape());
    });
}

int om_bos_mu(const OmSekil* s) { return (s == nullptr || s->sekil.IsNull()) ? 1 : 0; }

void om_sinirlari_koy(double sure_sn, double bellek_bayt) {
    om_ic::sinirlari_koy(sure_sn, bellek_bayt);
}

void om_sinirlari_oku(double* sure_sn, double* bellek_bayt) {
    om_ic::sinirlari_oku(sure_sn, bellek_bayt);
}

void om_iptal_bayragi_koy(const int* bayrak) { om_ic::iptal_bayragi_koy(bayrak); }

void om_ortak_sure_koy(double kalan_sn, double sinir_sn) {
    om_ic::ortak_sure_koy(kalan_sn, sinir_sn);
}

void om_ortak_sure_bitir(void) { om_ic::ortak_sure_bitir(); }

}  // extern "C"

// ===== 2. Primitives, sweeps, Booleans and bodies =====

namespace {

// The axis system of a primitive. Its frame and sizes must be finite numbers: the kernel
// builds a shape of no volume (or an absurd one) from a NaN or an infinity. The origin and
// the sizes lie within the model space.
gp_Ax2 eksen_takimi(const double* duzlem, std::initializer_list<double> boyutlar) {
    sonlu_olmali(duzlem, 9);
    olcu_olmali(duzlem, 3);
    for (double b : boyutlar) olcu_olmali(&b, 1);
    const gp_Ax3 a = duzlem_ax3(duzlem);
    return gp_Ax2(a.Location(), a.Direction(), a.XDirection());
}

// True when the shape holds at least one vertex: false for a null shape, an empty compound
// and compounds holding only empty compounds.
bool alt_sekli_var(const TopoDS_Shape& s) {
    return !s.IsNull() && TopExp_Explorer(s, TopAbs_VERTEX).More();
}

// The bodies of a shape: its solids, or, when it has none, its shells outside any solid.
std::vector<TopoDS_Shape> govdeler(const TopoDS_Shape& s) {
    std::vector<TopoDS_Shape> liste;
    for (TopExp_Explorer e(s, TopAbs_SOLID); e.More(); e.Next()) liste.push_back(e.Current());
    if (liste.empty()) {
        for (TopExp_Explorer e(s, TopAbs_SHELL, TopAbs_SOLID); e.More(); e.Next())
            liste.push_back(e.Current());
    }
    return liste;
}

// The Boolean of one shape with a list of tools: 0 fuse, 1 cut, anything else common. The
// result is simplified (faces on one surface and edges on one curve merged).
TopoDS_Shape boole(const TopoDS_Shape& govde, const TopTools_ListOfShape& araclar, int islem) {
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    const char* basarisiz;
    if (islem == 0) {
        op = std::make_unique<BRepAlgoAPI_Fuse>();
        basarisiz = "birleştirme başarısız";
    } else if (islem == 1) {
        op = std::make_unique<BRepAlgoAPI_Cut>();
        basarisiz = "kesme başarısız";
    } else {
        op = std::make_unique<BRepAlgoAPI_Common>();
        basarisiz = "kesişim başarısız";
    }
    TopTools_ListOfShape nesneler;
    nesneler.Append(govde);
    op->SetArguments(nesneler);
    op->SetTools(araclar);
    // The operands may be shared with other handles (and another thread): the
    // operation must not raise their tolerances or add curves to them.
    op->SetNonDestructive(Standard_True);
    op->Build(aralik());
    durduysa_reddet();
    if (!op->IsDone() || op->HasErrors()) reddet(basarisiz);
    op->SimplifyResult(Standard_True, Standard_True, 1e-12);
    const TopoDS_Shape& sonuc = op->Shape();
    if (!alt_sekli_var(sonuc)) reddet("sonuç şekli boş");
    return sonuc;
}

}  // namespace

extern "C" {

OmSekil* om_kutu(const double* duzlem, double dx, double dy, double dz) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeBox yapici(eksen_takimi(duzlem, {dx, dy, dz}), dx, dy, dz);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_silindir(const double* duzlem, double r, double h) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeCylinder yapici(eksen_takimi(duzlem, {r, h}), r, h);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_koni(const double* duzlem, double r1, double r2, double h) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeCone yapici(eksen_takimi(duzlem, {r1, r2, h}), r1, r2, h);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_kure(const double* duzlem, double r) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeSphere yapici(eksen_takimi(duzlem, {r}), r);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_simit(const double* duzlem, double R, double r) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeTorus yapici(eksen_takimi(duzlem, {R, r}), R, r);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_ekstruzyon(const OmSekil* profil, double dx, double dy, double dz,
                       double baslangic) {
    return koru<OmSekil*>(nullptr, [&] {
        const double olculer[4] = {dx, dy, dz, baslangic};
        olcu_olmali(olculer, 4);
        TopoDS_Shape calisan = profil->sekil;
        const gp_Vec vektor(dx, dy, dz);
        const bool otele = std::abs(baslangic) > 0;
        if (otele) {
            gp_Trsf oteleme;
            oteleme.SetTranslation(gp_Vec(gp_Dir(vektor)) * baslangic);
            BRepBuilderAPI_Transform donusum(calisan, oteleme, Standard_True);
            calisan = donusum.Shape();
        }
        // The sweep adds curves to the edges it starts from; unless the profile was already
        // copied by the translation, the builder copies it so the caller's profile stays as
        // it was.
        BRepPrimAPI_MakePrism prizma(calisan, vektor, !otele, Standard_True);
        prizma.Build();
        if (!prizma.IsDone()) reddet("ekstrüzyon yapılamadı");
        return yeni(prizma.Shape());
    });
}

OmSekil* om_dondur(const OmSekil* profil, const double* eksen, double aci) {
    return koru<OmSekil*>(nullptr, [&] {
        olcu_olmali(eksen, 3);
        const gp_Ax1 ax(gp_Pnt(eksen[0], eksen[1], eksen[2]),
                        gp_Dir(eksen[3], eksen[4], eksen[5]));
        // Copied first for the same reason as the extrusion's profile.
        BRepPrimAPI_MakeRevol dondurme(profil->sekil, ax, aci, Standard_True);
        dondurme.Build();
        if (!dondurme.IsDone()) reddet("döndürme yapılamadı (eksen profili kesiyor olabilir)");
        return yeni(dondurme.Shape());
    });
}

OmSekil* om_bool(const OmSekil* a, const OmSekil* b, int islem) {
    return koru<OmSekil*>(nullptr, [&] {
        TopTools_ListOfShape araclar;
        araclar.Append(b->sekil);
        return yeni(boole(a->sekil, araclar, islem));
    });
}

OmSekil* om_bool_cok(const OmSekil* govde, const OmSekil* const* araclar, int n, int islem) {
    return koru<OmSekil*>(nullptr, [&] {
        if (islem != 0 && islem != 1)
            reddet("toplu Boole işlemi yalnızca birleştirme ya da kesme olabilir");
        TopTools_ListOfShape liste;
        for (int i = 0; i < n; ++i)
            if (araclar[i] != nullptr && !araclar[i]->sekil.IsNull())
                liste.Append(araclar[i]->sekil);
        // Nothing to combine: the body itself.
        if (liste.IsEmpty()) return yeni(govde->sekil);
        return yeni(boole(govde->sekil, liste, islem));
    });
}

OmSekil* om_birlesik(const OmSekil* const* sekiller, int n) {
    return koru<OmSekil*>(nullptr, [&] {
        BRep_Builder insaatci;
        TopoDS_Compound birlesik;
        insaatci.MakeCompound(birlesik);
        for (int i = 0; i < n; ++i) {
            if (sekiller[i] != nullptr && !sekiller[i]->sekil.IsNull())
                insaatci.Add(birlesik, sekiller[i]->sekil);
        }
        return new OmSekil{birlesik};
    });
}

int om_govde_sayisi(const OmSekil* s) {
    return koru<int>(0, [&] { return static_cast<int>(govdeler(s->sekil).size()); });
}

OmSekil* om_govde(const OmSekil* s, int i) {
    return koru<OmSekil*>(nullptr, [&] {
        const std::vector<TopoDS_Shape> liste = govdeler(s->sekil);
        if (i < 0 || static_cast<size_t>(i) >= liste.size()) reddet("gövde sırası geçersiz");
        return yeni(liste[static_cast<size_t>(i)]);
    });
}

}  // extern "C"

// ===== 3. Sketch profile to faces =====

namespace {

const char* const taslak_bozuk = "taslak verisi bozuk";
const char* const kendini_kesen = "kapalı çizgiden yüz oluşturulamadı (kendini kesen profil?)";

double yuzey_alani(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    return g.Mass();
}

// Brings the end angle of an arc above its start angle by whole turns in one step. False
// when the angles are too large for the sweep to survive the rounding.
bool yay_sonunu_duzelt(double a0, double& a1) {
    if (a1 > a0) return true;
    a1 += iki_pi * std::ceil((a0 - a1) / iki_pi);
    if (a1 <= a0) a1 += iki_pi;
    return a1 > a0 && a1 - a0 <= iki_pi * (1.0 + 1e-9);
}

// The closed loops of the record stream: connected lines and arcs first, then the circles.
std::vector<TopoDS_Wire> profil_donguleri(const gp_Ax3& ax, const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) reddet(taslak_bozuk);
    const gp_XYZ O = ax.Location().XYZ(), X = ax.XDirection().XYZ(), Y = ax.YDirection().XYZ();
    auto nokta = [&](double u, double w) { return gp_Pnt(O + u * X + w * Y); };
    auto cember = [&](double cu, double cv, double r) {
        return gp_Circ(gp_Ax2(nokta(cu, cv), ax.Direction(), ax.XDirection()), r);
    };
    Handle(TopTools_HSequenceOfShape) parcalar = new TopTools_HSequenceOfShape;
    std::vector<TopoDS_Edge> daireler;
    int i = 0;
    while (i < n) {
        const double t = v[i];
        if (!(t > double(INT_MIN) - 1.0 && t < double(INT_MAX) + 1.0)) reddet(taslak_bozuk);
        const int etiket = int(t);
        if (etiket == 1 && i + 4 < n) {
            olcu_olmali(v + i + 1, 4);
            const gp_Pnt a = nokta(v[i + 1], v[i + 2]), b = nokta(v[i + 3], v[i + 4]);
            if (a.Distance(b) > 1e-7) parcalar->Append(BRepBuilderAPI_MakeEdge(a, b).Edge());
            i += 5;
        } else if (etiket == 2 && i + 5 < n) {
            olcu_olmali(v + i + 1, 3);
            const double r = v[i + 3], a0 = v[i + 4];
            double a1 = v[i + 5];
            if (!yay_sonunu_duzelt(a0, a1)) reddet(taslak_bozuk);
            if (r > 1e-9)
                parcalar->Append(BRepBuilderAPI_MakeEdge(cember(v[i + 1], v[i + 2], r), a0, a1).Edge());
            i += 6;
        } else if (etiket == 3 && i + 3 < n) {
            olcu_olmali(v + i + 1, 3);
            const double r = v[i + 3];
            if (r > 1e-9) daireler.push_back(BRepBuilderAPI_MakeEdge(cember(v[i + 1], v[i + 2], r)).Edge());
            i += 4;
        } else {
            reddet(taslak_bozuk);
        }
    }
    std::vector<TopoDS_Wire> donguler;
    if (!parcalar->IsEmpty()) {
        Handle(TopTools_HSequenceOfShape) teller = new TopTools_HSequenceOfShape;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(parcalar, 1e-5, false, teller);
        for (int k = 1; k <= teller->Length(); ++k) {
            const TopoDS_Wire w = TopoDS::Wire(teller->Value(k));
            if (BRep_Tool::IsClosed(w)) donguler.push_back(w);
        }
    }
    for (const TopoDS_Edge& d : daireler) donguler.push_back(BRepBuilderAPI_MakeWire(d).Wire());
    if (donguler.empty()) reddet("taslakta kapalı çizgi yok (profil kapalı olmalı)");
    return donguler;
}

// One planar face of a loop, healed, with its area and bounding box.
struct DonguYuzu {
    TopoDS_Face yuz;
    double alan = 0;
    Bnd_Box kutu;
};

DonguYuzu dongu_yuzu(const gp_Pln& duzlem, const TopoDS_Wire& w) {
    BRepBuilderAPI_MakeFace yapici(duzlem, w, true);
    if (!yapici.IsDone()) reddet(kendini_kesen);
    ShapeFix_Face onarici(yapici.Face());
    onarici.FixOrientation();
    onarici.Perform();
    DonguYuzu d;
    d.yuz = onarici.Face();
    d.alan = yuzey_alani(d.yuz);
    // A self-intersecting loop still gives a "done" face, but an invalid one of no area.
    if (!BRepCheck_Analyzer(d.yuz).IsValid() || !(d.alan > 1e-12)) reddet(kendini_kesen);
    BRepBndLib::Add(d.yuz, d.kutu);
    return d;
}

// Loop j lies inside loop k: k is larger, j's box lies in k's, and their common part is j.
bool dongu_icinde(const DonguYuzu& j, const DonguYuzu& k) {
    if (!(k.alan > j.alan * (1.0 + 1e-9))) return false;
    Bnd_Box kk = k.kutu;
    kk.Enlarge(1e-6);
    double a[6], b[6];
    j.kutu.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
    kk.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int e = 0; e < 3; ++e)
        if (a[e] < b[e] || a[e + 3] > b[e + 3]) return false;
    BRepAlgoAPI_Common ortak(j.yuz, k.yuz, aralik());
    durduysa_reddet();
    if (!ortak.IsDone() || ortak.HasErrors()) return false;
    return std::fabs(yuzey_alani(ortak.Shape()) - j.alan) <= 1e-7 * std::max(1.0, j.alan);
}

// Outer faces: every loop of even nesting depth with the loops one level deeper cut out.
std::vector<TopoDS_Face> dis_yuzler(const std::vector<DonguYuzu>& F) {
    const size_t m = F.size();
    std::vector<int> derinlik(m, 0);
    std::vector<std::vector<size_t>> icerdekiler(m);
    for (size_t j = 0; j < m; ++j)
        for (size_t k = 0; k < m; ++k)
            if (j != k && dongu_icinde(F[j], F[k])) {
                ++derinlik[j];
                icerdekiler[k].push_back(j);
            }
    std::vector<TopoDS_Face> dis;
    for (size_t k = 0; k < m; ++k) {
        if (derinlik[k] % 2 != 0) continue;
        TopTools_ListOfShape delikler;
        for (size_t l : icerdekiler[k])
            if (derinlik[l] == derinlik[k] + 1) delikler.Append(F[l].yuz);
        if (delikler.IsEmpty()) {
            dis.push_back(F[k].yuz);
            continue;
        }
        TopTools_ListOfShape govde;
        govde.Append(F[k].yuz);
        BRepAlgoAPI_Cut kesim;
        kesim.SetArguments(govde);
        kesim.SetTools(delikler);
        kesim.Build(aralik());
        durduysa_reddet();
        if (!kesim.IsDone() || kesim.HasErrors()) reddet(kendini_kesen);
        for (TopExp_Explorer ex(kesim.Shape(), TopAbs_FACE); ex.More(); ex.Next())
            dis.push_back(TopoDS::Face(ex.Current()));
    }
    return dis;
}

// Overlapping outer faces fused into one region; on any failed fuse the faces stay apart.
void yuzleri_birlestir(std::vector<TopoDS_Face>& dis) {
    if (dis.size() < 2) return;
    TopoDS_Shape toplam = dis[0];
    for (size_t k = 1; k < dis.size(); ++k) {
        BRepAlgoAPI_Fuse birlesim(toplam, dis[k], aralik());
        durduysa_reddet();
        if (!birlesim.IsDone()) return;
        toplam = birlesim.Shape();
    }
    ShapeUpgrade_UnifySameDomain birlestirici(toplam, true, true, false);
    birlestirici.Build();
    std::vector<TopoDS_Face> yeni_liste;
    for (TopExp_Explorer ex(birlestirici.Shape(), TopAbs_FACE); ex.More(); ex.Next())
        yeni_liste.push_back(TopoDS::Face(ex.Current()));
    if (!yeni_liste.empty()) dis = std::move(yeni_liste);
}

// Turns the face so that its normal at the middle of its parameter range agrees with n.
TopoDS_Face normale_cevir(TopoDS_Face f, const gp_Dir& n) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    gp_Pnt p;
    gp_Vec du, dv;
    BRep_Tool::Surface(f)->D1((u0 + u1) / 2, (v0 + v1) / 2, p, du, dv);
    gp_Vec yn = du.Crossed(dv);
    if (f.Orientation() == TopAbs_REVERSED) yn.Reverse();
    if (yn.Magnitude() > 1e-12 && yn.Dot(gp_Vec(n)) < 0) f.Reverse();
    return f;
}

TopoDS_Shape profil_yuzleri(const double* duzlem, const double* kayitlar, int n) {
    olcu_olmali(duzlem, 3);
    const gp_Ax3 ax = duzlem_ax3(duzlem);
    const std::vector<TopoDS_Wire> donguler = profil_donguleri(ax, kayitlar, n);
    const gp_Pln pln(ax);
    std::vector<DonguYuzu> F;
    for (const TopoDS_Wire& w : donguler) F.push_back(dongu_yuzu(pln, w));
    std::vector<TopoDS_Face> dis = dis_yuzler(F);
    yuzleri_birlestir(dis);
    if (dis.empty()) reddet("taslaktan yüz oluşmadı");
    if (dis.size() == 1) return normale_cevir(dis[0], ax.Direction());
    TopoDS_Compound bilesik;
    BRep_Builder insaat;
    insaat.MakeCompound(bilesik);
    for (const TopoDS_Face& f : dis) insaat.Add(bilesik, normale_cevir(f, ax.Direction()));
    return bilesik;
}

}  // namespace

extern "C" {

OmSekil* om_profil(const double* duzlem, const double* kayitlar, int n) {
    return koru<OmSekil*>(nullptr, [&] { return yeni(profil_yuzleri(duzlem, kayitlar, n)); });
}

}  // extern "C"

// ===== 4. Fillets, chamfers, shells, transforms =====

namespace om_ic {

std::vector<TopoDS_Edge> kenar_listesi(const TopoDS_Shape& s, const int* nolar, int n) {
    TopTools_IndexedMapOfShape harita;
    TopExp::MapShapes(s, TopAbs_EDGE, harita);
    std::vector<TopoDS_Edge> liste;
    if (n < 1) {
        for (int i = 1; i <= harita.Extent(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(harita(i));
            if (!BRep_Tool::Degenerated(e)) liste.push_back(e);
        }
        return liste;
    }
    for (int i = 0; i < n; ++i)
        if (nolar[i] >= 1 && nolar[i] <= harita.Extent()) liste.push_back(TopoDS::Edge(harita(nolar[i])));
    return liste;
}

}  // namespace om_ic

namespace {

// A fillet or chamfer that the kernel reports as done can still be wrong: an invalid body, or
// one whose volume is not a positive number or exceeds the input's bounding box (r = 5.2 on
// all edges of a 10 mm cube gives 1159.5 mm³). Such a result is refused with `olmadi`. The
// bound is the bounding box, not the input's volume: rounding a concave edge adds material.
// A surface body (no solid) has no volume to check.
void kenar_sonucunu_denetle(const TopoDS_Shape& girdi, const TopoDS_Shape& sonuc,
                            const char* olmadi) {
    if (!BRepCheck_Analyzer(sonuc).IsValid()) reddet(olmadi);
    if (!TopExp_Explorer(girdi, TopAbs_SOLID).More()) return;
    Bnd_Box kutu;
    BRepBndLib::Add(girdi, kutu, Standard_False);
    if (kutu.IsVoid()) reddet(olmadi);
    double x0, y0, z0, x1, y1, z1;
    kutu.Get(x0, y0, z0, x1, y1, z1);
    const double sinir = (x1 - x0) * (y1 - y0) * (z1 - z0) * (1.0 + 1e-9);
    const double v = hacim(sonuc);
    if (!(std::isfinite(v) && v > 0 && v <= sinir)) reddet(olmadi);
}

// Adds every listed edge with the one size to a fillet or chamfer builder and builds it.
template <class Yapici>
TopoDS_Shape kenarlara_uygula(Yapici& yapici, const TopoDS_Shape& s, double boyut,
                              const int* kenarlar, int n, const char* secilmedi,
                              const char* olmadi) {
    const std::vector<TopoDS_Edge> liste = om_ic::kenar_listesi(s, kenarlar, n);
    if (liste.empty()) reddet(secilmedi);
    for (const TopoDS_Edge& e : liste) yapici.Add(boyut, e);
    yapici.Build(aralik());
    durduysa_reddet();
    if (!yapici.IsDone()) reddet(olmadi);
    const TopoDS_Shape sonuc = yapici.Shape();
    kenar_sonucunu_denetle(s, sonuc, olmadi);
    return sonuc;
}

const char* const kabuk_olmadi = "kabuk oluşturulamadı (kalınlık çok büyük olabilir)";

// A solid hollowed all round: its own shell(s) plus the inward offset shell(s), reversed.
TopoDS_Solid kapali_kabuk(const TopoDS_Solid& govde, double t) {
    BRepOffsetAPI_MakeOffsetShape ofset;
    ofset.PerformByJoin(govde, -t, 1e-3, BRepOffset_Skin, false, false, GeomAbs_Arc, false,
                        aralik());
    durduysa_reddet();
    if (!ofset.IsDone()) reddet(kabuk_olmadi);
    TopoDS_Solid sonuc;
    BRep_Builder insaat;
    insaat.MakeSolid(sonuc);
    for (TopExp_Explorer ex(govde, TopAbs_SHELL); ex.More(); ex.Next()) insaat.Add(sonuc, ex.Current());
    int ic_kabuk = 0;
    for (TopExp_Explorer ex(ofset.Shape(), TopAbs_SHELL); ex.More(); ex.Next(), ++ic_kabuk)
        insaat.Add(sonuc, ex.Current().Reversed());
    if (ic_kabuk == 0 || !BRepCheck_Analyzer(sonuc).IsValid()) reddet(kabuk_olmadi);
    const double v = hacim(sonuc);
    if (!(v > 0 && v < hacim(govde))) reddet(kabuk_olmadi);
    return sonuc;
}

TopoDS_Shape kapali_kabuklar(const TopoDS_Shape& s, double t) {
    std::vector<TopoDS_Solid> govdeler;
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next())
        govdeler.push_back(kapali_kabuk(TopoDS::Solid(ex.Current()), t));
    if (govdeler.empty()) reddet(kabuk_olmadi);
    if (govdeler.size() == 1) return govdeler[0];
    TopoDS_Compound bilesik;
    BRep_Builder insaat;
    insaat.MakeCompound(bilesik);
    for (const TopoDS_Solid& g : govdeler) insaat.Add(bilesik, g);
    return bilesik;
}

}  // namespace

extern "C" {

OmSekil* om_radyus(const OmSekil* s, double r, const int* kenarlar, int n) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepFilletAPI_MakeFillet yapici(s->sekil, ChFi3d_Rational);
        return yeni(kenarlara_uygula(yapici, s->sekil, r, kenarlar, n,
                                     "radyus için kenar seçilmedi (kenar numaraları geçersiz)",
                                     "radyus uygulanamadı (yarıçap çok büyük olabilir)"));
    });
}

OmSekil* om_pah(const OmSekil* s, double mesafe, const int* kenarlar, int n) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepFilletAPI_MakeChamfer yapici(s->sekil);
        return yeni(kenarlara_uygula(yapici, s->sekil, mesafe, kenarlar, n,
                                     "pah için kenar seçilmedi (kenar numaraları geçersiz)",
                                     "pah uygulanamadı (mesafe çok büyük olabilir)"));
    });
}

OmSekil* om_kabuk(const OmSekil* s, double kalinlik, const int* yuzler, int n) {
    return koru<OmSekil*>(nullptr, [&] {
        // A thickness that is not a number sends the offset builder into an endless loop.
        if (!std::isfinite(kalinlik)) reddet(kabuk_olmadi);
        // The thick-solid builder raises tolerances of the shape it is given, so it works
        // on a private copy; the copy numbers its faces as the original does.
        const TopoDS_Shape kopya = BRepBuilderAPI_Copy(s->sekil, true, false).Shape();
        TopTools_IndexedMapOfShape harita;
        TopExp::MapShapes(kopya, TopAbs_FACE, harita);
        TopTools_ListOfShape acik;
        for (int i = 0; i < n; ++i)
            if (yuzler[i] >= 1 && yuzler[i] <= harita.Extent()) acik.Append(harita(yuzler[i]));
        const double t = std::fabs(kalinlik);
        if (acik.IsEmpty()) return yeni(kapali_kabuklar(kopya, t));
        BRepOffsetAPI_MakeThickSolid yapici;
        yapici.MakeThickSolidByJoin(kopya, acik, -t, 1e-3, BRepOffset_Skin, false, false,
                                    GeomAbs_Arc, false, aralik());
        durduysa_reddet();
        if (!yapici.IsDone() || yapici.Shape().IsNull()) reddet(kabuk_olmadi);
        // Walls along rounded edges come out with small faults the fixer mends; the kernel
        // also reports some too-thick walls as done with an invalid solid, which stays so.
        const TopoDS_Shape sonuc = iyilestir(yapici.Shape());
        if (sonuc.IsNull() || !BRepCheck_Analyzer(sonuc).IsValid()) reddet(kabuk_olmadi);
        const double v = hacim(sonuc);
        if (!(std::isfinite(v) && v > 0)) reddet(kabuk_olmadi);
        return yeni(sonuc);
    });
}

OmSekil* om_donustur(const OmSekil* s, const double* m) {
    return koru<OmSekil*>(nullptr, [&] {
        sonlu_olmali(m, 12);
        gp_Trsf T;
        T.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        BRepBuilderAPI_Transform donusum(s->sekil, T, true);
        return yeni(donusum.Shape());
    });
}

}  // extern "C"

// ===== 5. Display mesh =====

namespace {

// Triangulates the shape in place (absolute linear deflection, parallel meshing) under the
// call's watchdog. A stopped mesher leaves some faces without triangles: the entry fails.
void ucgenle(const TopoDS_Shape& sekil, double dogrusal, double acisal) {
    IMeshTools_Parameters ayar;
    ayar.Deflection = dogrusal;
    ayar.Angle = acisal;
    ayar.Relative = Standard_False;
    ayar.InParallel = Standard_True;
    const BRepMesh_IncrementalMesh ucgenleyici(sekil, ayar, aralik());
    durduysa_reddet();
}

void uc_ekle(std::vector<float>& v, double x, double y, double z) {
    v.push_back(static_cast<float>(x));
    v.push_back(static_cast<float>(y));
    v.push_back(static_cast<float>(z));
}

void yuzleri_ekle(const TopoDS_Shape& sekil, OmAg& ag) {
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(sekil, TopAbs_FACE, yuzler);
    for (int no = 1; no <= yuzler.Extent(); ++no) {
        const TopoDS_Face& yuz = TopoDS::Face(yuzler(no));
        TopLoc_Location konum;
        const Handle(Poly_Triangulation) ucgenleme = BRep_Tool::Triangulation(yuz, konum);
        if (ucgenleme.IsNull()) continue;
        if (!ucgenleme->HasNormals()) Poly::ComputeNormals(ucgenleme);
        const gp_Trsf donusum = konum.Transformation();
        const bool ters = yuz.Orientation() == TopAbs_REVERSED;
        const double isaret = ters ? -1.0 : 1.0;
        const int taban = static_cast<int>(ag.konumlar.size() / 3);
        for (int i = 1; i <= ucgenleme->NbNodes(); ++i) {
            const gp_Pnt p = ucgenleme->Node(i).Transformed(donusum);
            uc_ekle(ag.konumlar, p.X(), p.Y(), p.Z());
            const gp_Dir n = ucgenleme->Normal(i).Transformed(donusum);
            uc_ekle(ag.normaller, isaret * n.X(), isaret * n.Y(), isaret * n.Z());
        }
        for (int i = 1; i <= ucgenleme->NbTriangles(); ++i) {
            int a, b, c;
            ucgenleme->Triangle(i).Get(a, b, c);
            ag.ucgenler.push_back(taban + a - 1);
            ag.ucgenler.push_back(taban + (ters ? c : b) - 1);
            ag.ucgenler.push_back(taban + (ters ? b : c) - 1);
            ag.yuz_nolari.push_back(no);
        }
    }
}

void kenarlari_ekle(const TopoDS_Shape& sekil, double dogrusal, double acisal, OmAg& ag) {
    TopTools_IndexedMapOfShape kenarlar;
    TopExp::MapShapes(sekil, TopAbs_EDGE, kenarlar);
    for (int no = 1; no <= kenarlar.Extent(); ++no) {
        const TopoDS_Edge& kenar = TopoDS::Edge(kenarlar(no));
        if (BRep_Tool::Degenerated(kenar)) continue;
        Standard_Real ilk, son;
        if (BRep_Tool::Curve(kenar, ilk, son).IsNull()) continue;
        const BRepAdaptor_Curve egri(kenar);
        const GCPnts_TangentialDeflection ornekler(egri, acisal, dogrusal, 2, 1e-9, 1e-7);
        for (int k = 1; k < ornekler.NbPoints(); ++k) {
            const gp_Pnt p = ornekler.Value(k);
            const gp_Pnt q = ornekler.Value(k + 1);
            uc_ekle(ag.kenarlar, p.X(), p.Y(), p.Z());
            uc_ekle(ag.kenarlar, q.X(), q.Y(), q.Z());
            ag.kenar_nolari.push_back(no);
        }
    }
}

}  // namespace

extern "C" {

OmAg* om_ag(const OmSekil* s, double dogrusal_sapma, double acisal_sapma) {
    return koru<OmAg*>(nullptr, [&]() -> OmAg* {
        sapma_denetle(dogrusal_sapma);
        sapma_denetle(acisal_sapma);
        auto ag = std::make_unique<OmAg>();
        if (s->sekil.IsNull()) return ag.release();
        ucgenle(s->sekil, dogrusal_sapma, acisal_sapma);
        yuzleri_ekle(s->sekil, *ag);
        kenarlari_ekle(s->sekil, dogrusal_sapma, acisal_sapma, *ag);
        return ag.release();
    });
}

int om_ag_dugum(const OmAg* a) { return static_cast<int>(a->konumlar.size() / 3); }
int om_ag_ucgen(const OmAg* a) { return static_cast<int>(a->ucgenler.size() / 3); }
int om_ag_kenar(const OmAg* a) { return static_cast<int>(a->kenar_nolari.size()); }
const float* om_ag_konum(const OmAg* a) { return a->konumlar.data(); }
const float* om_ag_normal(const OmAg* a) { return a->normaller.data(); }
const int* om_ag_ucgenler(const OmAg* a) { return a->ucgenler.data(); }
const int* om_ag_yuzler(const OmAg* a) { return a->yuz_nolari.data(); }
const float* om_ag_kenarlar(const OmAg* a) { return a->kenarlar.data(); }
const int* om_ag_kenar_nolari(const OmAg* a) { return a->kenar_nolari.data(); }
void om_ag_sil(OmAg* a) { delete a; }

}  // extern "C"

// ===== 6. Exchange files =====

namespace {

// Paths must be strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
void yol_denetle(const char* yol) {
    if (yol == nullptr || metin::utf8_onar(yol) != yol) reddet("dosya yolu geçersiz");
}

template <class Okuyucu>
OmSekil* dosya_oku(Okuyucu& okuyucu, const char* yol, const char* okunamadi,
                   const char* sekil_yok) {
    if (okuyucu.ReadFile(yol) != IFSelect_RetDone) reddet(okunamadi);
    okuyucu.TransferRoots(aralik());
    durduysa_reddet();
    const TopoDS_Shape sekil = okuyucu.OneShape();
    if (sekil.IsNull()) reddet(sekil_yok);
    return yeni(iyilestir(sekil));
}

// The header lines the kernel's binary writer has ever produced. The reader prints a line on
// standard output for any other header, so such bytes are refused before it sees them.
bool brep_basligi_bilinir(std::string_view veri) {
    static constexpr std::string_view basliklar[] = {
        "Open CASCADE Topology V1 (c)",
        "Open CASCADE Topology V2 (c)",
        "Open CASCADE Topology V3 (c)",
        "Open CASCADE Topology V4, (c) Open Cascade",
    };
    while (!veri.empty()) {
        const size_t son = veri.find('\n');
        std::string_view satir = veri.substr(0, son);
        veri = son == std::string_view::npos ? std::string_view{} : veri.substr(son + 1);
        while (!satir.empty() && (satir.back() == '\r' || satir.back() == ' ' ||
                                  satir.back() == '\t'))
            satir.remove_suffix(1);
        if (satir.find_first_not_of(" \t") == std::string_view::npos) continue;
        for (std::string_view b : basliklar)
            if (satir == b) return true;
        return false;
    }
    return false;
}

}  // namespace

extern "C" {

OmSekil* om_step_oku(const char* yol) {
    return koru<OmSekil*>(nullptr, [&] {
        yol_denetle(yol);
        STEPControl_Reader okuyucu;
        return dosya_oku(okuyucu, yol, "STEP dosyası okunamadı", "STEP dosyasında katı şekil yok");
    });
}

OmSekil* om_iges_oku(const char* yol) {
    return koru<OmSekil*>(nullptr, [&] {
        yol_denetle(yol);
        IGESControl_Controller::Init();
        IGESControl_Reader okuyucu;
        return dosya_oku(okuyucu, yol, "IGES dosyası okunamadı", "IGES dosyasında şekil yok");
    });
}

int om_step_yaz(const OmSekil* s, const char* yol) {
    return koru<int>(0, [&] {
        yol_denetle(yol);
        STEPControl_Writer yazici;
        Interface_Static::SetCVal("write.step.unit", "MM");
        Interface_Static::SetCVal("write.step.schema", "AP214IS");
        if (yazici.Transfer(s->sekil, STEPControl_AsIs, Standard_True) != IFSelect_RetDone)
            reddet("STEP dönüşümü başarısız");
        if (yazici.Write(yol) != IFSelect_RetDone) reddet("STEP dosyası yazılamadı");
        return 1;
    });
}

int om_iges_yaz(const OmSekil* s, const char* yol) {
    return koru<int>(0, [&] {
        yol_denetle(yol);
        IGESControl_Controller::Init();
        IGESControl_Writer yazici("MM", 1);
        if (!yazici.AddShape(s->sekil)) reddet("IGES dönüşümü başarısız");
        yazici.ComputeModel();
        if (!yazici.Write(yol, Standard_False)) reddet("IGES dosyası yazılamadı");
        return 1;
    });
}

int om_stl_yaz(const OmSekil* s, const char* yol, double sapma) {
    return koru<int>(0, [&] {
        yol_denetle(yol);
        sapma_denetle(sapma);
        // A private copy is meshed, so the caller's topology (possibly read by another
        // thread through a shared handle) is never written.
        BRepBuilderAPI_Copy kopya(s->sekil, Standard_True, Standard_False);
        const TopoDS_Shape sekil = kopya.Shape();
        ucgenle(sekil, sapma, 0.3);
        StlAPI_Writer yazici;
        yazici.ASCIIMode() = Standard_False;
        if (!yazici.Write(sekil, yol)) reddet("STL dosyası yazılamadı");
        return 1;
    });
}

unsigned char* om_brep_yaz(const OmSekil* s, size_t* uzunluk) {
    return koru<unsigned char*>(nullptr, [&] {
        std::ostringstream akis(std::ios::out | std::ios::binary);
        BinTools::Write(s->sekil, akis, Standard_True, Standard_False,
                        BinTools_FormatVersion_VERSION_4);
        const std::string baytlar = std::move(akis).str();
        auto tampon = std::make_unique<unsigned char[]>(baytlar.empty() ? 1 : baytlar.size());
        std::memcpy(tampon.get(), baytlar.data(), baytlar.size());
        *uzunluk = baytlar.size();
        return tampon.release();
    });
}

OmSekil* om_brep_oku(const unsigned char* veri, size_t uzunluk) {
    size_t okunan = 0;
    return om_brep_oku_olcerek(veri, uzunluk, &okunan);
}

OmSekil* om_brep_oku_olcerek(const unsigned char* veri, size_t uzunluk, size_t* okunan) {
    *okunan = 0;
    return koru<OmSekil*>(nullptr, [&] {
        const std::string baytlar(reinterpret_cast<const char*>(veri), uzunluk);
        if (!brep_basligi_bilinir(baytlar)) reddet("OCCT: Storage_StreamTypeMismatchError");
        std::istringstream akis(baytlar, std::ios::in | std::ios::binary);
        TopoDS_Shape sekil;
        BinTools::Read(sekil, akis, aralik());
        durduysa_reddet();
        // Read to the end of the stream, the position is lost: then all of it was consumed.
        const std::streamoff konum = akis.good() ? static_cast<std::streamoff>(akis.tellg()) : -1;
        *okunan = konum >= 0 ? static_cast<size_t>(konum) : uzunluk;
        return yeni(sekil);
    });
}

void om_bellek_sil(unsigned char* veri) { delete[] veri; }

}  // extern "C"

// ===== 7. Measurement and face planes =====

namespace {

int harita_boyu(const TopoDS_Shape& s, TopAbs_ShapeEnum tur) {
    TopTools_IndexedMapOfShape harita;
    TopExp::MapShapes(s, tur, harita);
    return harita.Extent();
}

// Min x y z, max x y z of the shape's bounding box (from its triangulation where it has one);
// zeros for a shape without geometry.
void sinir_kutusu(const TopoDS_Shape& s, double* cikti) {
    Bnd_Box kutu;
    BRepBndLib::Add(s, kutu, Standard_True);
    if (kutu.IsVoid()) {
        for (int i = 0; i < 6; ++i) cikti[i] = 0;
    } else {
        kutu.Get(cikti[0], cikti[1], cikti[2], cikti[3], cikti[4], cikti[5]);
    }
}

}  // namespace

extern "C" {

int om_ozellik(const OmSekil* s, double* cikti) {
    return koru<int>(0, [&] {
        GProp_GProps hacim;
        BRepGProp::VolumeProperties(s->sekil, hacim, Standard_False, Standard_False,
                                    Standard_False);
        cikti[0] = hacim.Mass();
        const gp_Pnt merkez = hacim.CentreOfMass();
        cikti[2] = merkez.X();
        cikti[3] = merkez.Y();
        cikti[4] = merkez.Z();
        GProp_GProps yuzey;
        BRepGProp::SurfaceProperties(s->sekil, yuzey, Standard_False, Standard_False);
        cikti[1] = yuzey.Mass();
        sinir_kutusu(s->sekil, cikti + 5);
        return 1;
    });
}

int om_sinir_kutusu(const OmSekil* s, double* cikti) {
    return koru<int>(0, [&] {
        sinir_kutusu(s->sekil, cikti);
        return 1;
    });
}

int om_yuz_duzlemi(const OmSekil* s, int yuz_no, double* cikti) {
    return koru<int>(0, [&] {
        TopTools_IndexedMapOfShape yuzler;
        TopExp::MapShapes(s->sekil, TopAbs_FACE, yuzler);
        if (yuz_no < 1 || yuz_no > yuzler.Extent()) reddet("yüz numarası geçersiz");
        const TopoDS_Face& yuz = TopoDS::Face(yuzler(yuz_no));
        const BRepAdaptor_Surface yuzey(yuz, Standard_True);
        if (yuzey.GetType() != GeomAbs_Plane) reddet("seçilen yüz düzlem değil");
        const gp_Ax3 konum = yuzey.Plane().Position();
        const gp_Pnt L = konum.Location();
        gp_Dir A = konum.Direction();
        if (yuz.Orientation() == TopAbs_REVERSED) A.Reverse();
        GProp_GProps alan;
        BRepGProp::SurfaceProperties(yuz, alan);
        const gp_Pnt C = alan.CentreOfMass();
        const gp_Vec ax(A);
        const gp_Pnt O = C.Translated(-ax * gp_Vec(L, C).Dot(ax));
        const gp_Dir X = konum.XDirection();
        const double deger[9] = {O.X(), O.Y(), O.Z(), A.X(), A.Y(), A.Z(), X.X(), X.Y(), X.Z()};
        std::memcpy(cikti, deger, sizeof deger);
        return 1;
    });
}

int om_yuz_sayisi(const OmSekil* s) {
    return koru<int>(0, [&] { return harita_boyu(s->sekil, TopAbs_FACE); });
}

int om_duzlem_yuz_sayisi(const OmSekil* s) {
    return koru<int>(0, [&] {
        TopTools_IndexedMapOfShape yuzler;  // each face once, numbered as om_yuz_duzlemi counts
        TopExp::MapShapes(s->sekil, TopAbs_FACE, yuzler);
        int n = 0;
        for (int i = 1; i <= yuzler.Extent(); ++i)
            if (BRepAdaptor_Surface(TopoDS::Face(yuzler(i)), Standard_True).GetType() ==
                GeomAbs_Plane)
                ++n;
        return n;
    });
}

int om_kenar_sayisi(const OmSekil* s) {
    return koru<int>(0, [&] { return harita_boyu(s->sekil, TopAbs_EDGE); });
}

}  // extern "C"

// ===== 8. Sections and hidden lines =====

namespace {

// Points of an edge's curve, sampled by tangential deflection.
GCPnts_TangentialDeflection ornekle(const BRepAdaptor_Curve& c, double sapma) {
    return GCPnts_TangentialDeflection(c, 0.1, sapma, 2, 1e-9, 1e-7);
}

double* diziye_kopyala(const std::vector<double>& v, size_t* uzunluk) {
    double* d = new double[std::max<size_t>(v.size(), 1)];
    std::copy(v.begin(), v.end(), d);
    *uzunluk = v.size();
    return d;
}

// The outline polygons of one planar face: per kept wire its point count and points.
void yuz_disleri(const TopoDS_Face& f, double sapma, std::vector<double>& cikti) {
    std::vector<double> yuz;
    int tel_sayisi = 0;
    for (TopExp_Explorer ex(f, TopAbs_WIRE); ex.More(); ex.Next()) {
        std::vector<double> noktalar;
        for (BRepTools_WireExplorer we(TopoDS::Wire(ex.Current()), f); we.More(); we.Next()) {
            const TopoDS_Edge& e = we.Current();
            if (BRep_Tool::Degenerated(e)) continue;
            const BRepAdaptor_Curve c(e);
            const GCPnts_TangentialDeflection o = ornekle(c, sapma);
            const int np = o.NbPoints();
            auto ekle = [&](int i) {
                const gp_Pnt p = o.Value(i);
                noktalar.insert(noktalar.end(), {p.X(), p.Y(), p.Z()});
            };
            if (e.Orientation() == TopAbs_REVERSED)
                for (int i = np; i >= 2; --i) ekle(i);
            else
                for (int i = 1; i <= np - 1; ++i) ekle(i);
        }
        if (noktalar.size() > 8) {
            ++tel_sayisi;
            yuz.push_back(double(noktalar.size() / 3));
            yuz.insert(yuz.end(), noktalar.begin(), noktalar.end());
        }
    }
    if (tel_sayisi == 0) return;
    cikti.push_back(tel_sayisi);
    cikti.insert(cikti.end(), yuz.begin(), yuz.end());
}

// Flat records of the projected edges of one compound (line, circle, ellipse, polyline).
void hlr_kenarlar(const TopoDS_Shape& bilesik, double gorunurluk, double sapma,
                  std::vector<double>& cikti) {
    BRepLib::BuildCurves3d(bilesik);
    for (TopExp_Explorer ex(bilesik, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        double f, l;
        if (BRep_Tool::Degenerated(e) || BRep_Tool::Curve(e, f, l).IsNull()) continue;
        const BRepAdaptor_Curve c(e);
        f = c.FirstParameter();
        l = c.LastParameter();
        const gp_Pnt p1 = c.Value(f), p2 = c.Value(l);
        switch (c.GetType()) {
            case GeomAbs_Line:
                if (p1.Distance(p2) < 1e-12) break;
                cikti.insert(cikti.end(), {gorunurluk, 0, p1.X(), p1.Y(), p2.X(), p2.Y()});
                break;
            case GeomAbs_Circle: {
                const gp_Circ ci = c.Circle();
                const gp_Pnt m = ci.Location();
                double a0 = 0, a1 = iki_pi;
                if (l - f < iki_pi - 1e-9) {
                    const double alfa = std::atan2(p1.Y() - m.Y(), p1.X() - m.X());
                    const double beta = std::atan2(p2.Y() - m.Y(), p2.X() - m.X());
                    const bool yukari = ci.Axis().Direction().Z() > 0;
                    a0 = yukari ? alfa : beta;
                    a1 = yukari ? beta : alfa;
                }
                cikti.insert(cikti.end(), {gorunurluk, 1, m.X(), m.Y(), ci.Radius(), a0, a1});
                break;
            }
            case GeomAbs_Ellipse: {
                const gp_Elips el = c.Ellipse();
                const gp_Pnt m = el.Location();
                const gp_Dir bx = el.XAxis().Direction();
                const double R = el.MajorRadius();
                const bool yukari = el.Axis().Direction().Z() > 0;
                cikti.insert(cikti.end(), {gorunurluk, 3, m.X(), m.Y(), bx.X() * R, bx.Y() * R,
                                           el.MinorRadius() / std::max(R, 1e-300),
                                           yukari ? f : -l, yukari ? l : -f});
                break;
            }
            default: {
                const GCPnts_TangentialDeflection o = ornekle(c, sapma);
                cikti.insert(cikti.end(), {gorunurluk, 2, double(o.NbPoints())});
                for (int i = 1; i <= o.NbPoints(); ++i) {
                    const gp_Pnt p = o.Value(i);
                    cikti.insert(cikti.end(), {p.X(), p.Y()});
                }
            }
        }
    }
}

}  // namespace

extern "C" {

OmSekil* om_kesit(const OmSekil* s, const double* d) {
    return koru<OmSekil*>(nullptr, [&] {
        sonlu_olmali(d, 6);
        Bnd_Box kutu;
        BRepBndLib::Add(s->sekil, kutu, true);
        if (kutu.IsVoid()) reddet("kesilecek gövde yok");
        double x0, y0, z0, x1, y1, z1;
        kutu.Get(x0, y0, z0, x1, y1, z1);  // the tolerance gap is included on every side
        const double L = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
        const double u = 2 * L + 1;
        const gp_Pnt P(d[0], d[1], d[2]);
        const gp_Dir N(d[3], d[4], d[5]);
        const gp_Ax2 eksen(P, N);
        const gp_Vec X(eksen.XDirection()), Y(eksen.YDirection());
        const gp_Ax2 kose(P.Translated(-u * X - u * Y), N, eksen.XDirection());
        const TopoDS_Shape blok = BRepPrimAPI_MakeBox(kose, 2 * u, 2 * u, u).Shape();
        BRepAlgoAPI_Cut kesim(s->sekil, blok, aralik());
        durduysa_reddet();
        if (!kesim.IsDone()) reddet("kesit alınamadı");
        return yeni(kesim.Shape());
    });
}

double* om_kesit_yuzleri(const OmSekil* s, const double* d, double sapma, size_t* uzunluk) {
    return koru<double*>(nullptr, [&] {
        sonlu_olmali(d, 6);
        const gp_Pnt P(d[0], d[1], d[2]);
        const gp_Dir N(d[3], d[4], d[5]);
        std::vector<double> cikti;
        for (TopExp_Explorer ex(s->sekil, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& f = TopoDS::Face(ex.Current());
            const BRepAdaptor_Surface yuzey(f, false);
            if (yuzey.GetType() != GeomAbs_Plane) continue;
            const gp_Pln pl = yuzey.Plane();
            const double aci = pl.Axis().Direction().Angle(N);
            if (aci > 1e-6 && aci < M_PI - 1e-6) continue;
            if (std::fabs(gp_Vec(P, pl.Location()).Dot(gp_Vec(N))) > 1e-6) continue;
            yuz_disleri(f, sapma, cikti);
        }
        return diziye_kopyala(cikti, uzunluk);
    });
}

double* om_hlr(const OmSekil* s, const double* g, int gizli_de, double sapma, size_t* uzunluk) {
    return koru<double*>(nullptr, [&] {
        sonlu_olmali(g, 6);
        const gp_Ax2 gorus(gp_Pnt(0, 0, 0), gp_Dir(g[0], g[1], g[2]), gp_Dir(g[3], g[4], g[5]));
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo;
        algo->Add(s->sekil, 0);
        algo->Projector(HLRAlgo_Projector(gorus));
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape cikarici(algo);
        std::vector<double> cikti;
        hlr_kenarlar(cikarici.CompoundOfEdges(HLRBRep_Sharp, true, false), 0, sapma, cikti);
        hlr_kenarlar(cikarici.CompoundOfEdges(HLRBRep_OutLine, true, false), 0, sapma, cikti);
        if (gizli_de) {
            hlr_kenarlar(cikarici.CompoundOfEdges(HLRBRep_Sharp, false, false), 1, sapma, cikti);
            hlr_kenarlar(cikarici.CompoundOfEdges(HLRBRep_OutLine, false, false), 1, sapma, cikti);
        }
        return diziye_kopyala(cikti, uzunluk);
    });
}

void om_dizi_sil(double* dizi) { delete[] dizi; }

}  // extern "C"

// ===== 9. Start-up signal set-up =====

namespace {

constexpr std::size_t kSinyalYigini = 64 * 1024;

// One thread's alternate signal stack, switched off and released when the thread ends.
struct SinyalYigini {
    std::unique_ptr<char[]> bellek;
    ~SinyalYigini() {
        if (!bellek) return;
        stack_t kapali{};
        kapali.ss_flags = SS_DISABLE;
        sigaltstack(&kapali, nullptr);
    }
};

int yigin_kur() {
    thread_local SinyalYigini yigin;
    if (yigin.bellek) return 1;
    auto bellek = std::unique_ptr<char[]>(new (std::nothrow) char[kSinyalYigini]);
    if (!bellek) return 0;
    stack_t y{};
    y.ss_sp = bellek.get();
    y.ss_size = kSinyalYigini;
    if (sigaltstack(&y, nullptr) != 0) return 0;
    yigin.bellek = std::move(bellek);
    return 1;
}

}  // namespace

extern "C" {

int om_sinyalleri_kur(void) {
    // The kernel's handlers replace these too; they keep what the program had.
    constexpr int korunanlar[] = {SIGHUP, SIGINT, SIGQUIT};
    struct sigaction onceki[3];
    for (int i = 0; i < 3; ++i) sigaction(korunanlar[i], nullptr, &onceki[i]);
    OSD::SetSignal(Standard_False);
    for (int i = 0; i < 3; ++i) sigaction(korunanlar[i], &onceki[i], nullptr);
    // A stack overflow can only be handled on another stack.
    for (const int s : {SIGSEGV, SIGBUS}) {
        struct sigaction a{};
        sigaction(s, nullptr, &a);
        a.sa_flags |= SA_ONSTACK;
        sigaction(s, &a, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
    return yigin_kur();
}

int om_sinyal_yigini_kur(void) { return yigin_kur(); }

}  // extern "C"
