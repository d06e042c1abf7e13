// om.cpp — the geometry bridge's main interface: every om_ entry except the volume mesher.
//
// Index
//   Conventions and handles         — last-error text, guard helpers, om_sil / om_kopya / om_bos_mu
//   Primitives, sweeps and Booleans — om_kutu … om_simit, om_ekstruzyon, om_dondur, om_bool,
//                                     om_birlesik, om_govde_sayisi, om_govde
//   Display mesh                    — om_ag and its getters
//   Exchange files                  — STEP, IGES, STL, BREP bytes
//   Measurement and face planes     — om_ozellik, om_yuz_duzlemi, om_yuz_sayisi, om_kenar_sayisi
//   (then the sketch profile, modifier and section entries)
#include "om_ic.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Poly.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeFix_Shape.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>

// ===== Conventions and handles =====

namespace {
// Created on a thread's first failure or first om_son_hata call, destroyed with the thread.
std::string& son_hata_metni() {
    thread_local std::string metin;
    return metin;
}
}  // namespace

namespace om_ic {

void hata_koy(std::string metin) { son_hata_metni() = std::move(metin); }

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
    if (s.IsNull()) {
        hata_koy("sonuç şekli boş");
        return nullptr;
    }
    return new OmSekil{s};
}

gp_Ax3 duzlem_ax3(const double* d) {
    const gp_Dir n(d[3], d[4], d[5]);
    const gp_Dir x(d[6], d[7], d[8]);
    return gp_Ax3(gp_Pnt(d[0], d[1], d[2]), n, x);
}

}  // namespace om_ic

using namespace om_ic;

extern "C" {

const char* om_son_hata(void) { return son_hata_metni().c_str(); }

void om_sil(OmSekil* s) { delete s; }

OmSekil* om_kopya(const OmSekil* s) {
    return koru<OmSekil*>(nullptr, [&] { return yeni(s->sekil); });
}

int om_bos_mu(const OmSekil* s) { return (s == nullptr || s->sekil.IsNull()) ? 1 : 0; }

}  // extern "C"

// ===== Primitives, sweeps and Booleans =====

namespace {

gp_Ax2 eksen_takimi(const double* duzlem) {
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

}  // namespace

extern "C" {

OmSekil* om_kutu(const double* duzlem, double dx, double dy, double dz) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeBox yapici(eksen_takimi(duzlem), dx, dy, dz);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_silindir(const double* duzlem, double r, double h) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeCylinder yapici(eksen_takimi(duzlem), r, h);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_koni(const double* duzlem, double r1, double r2, double h) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeCone yapici(eksen_takimi(duzlem), r1, r2, h);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_kure(const double* duzlem, double r) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeSphere yapici(eksen_takimi(duzlem), r);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_simit(const double* duzlem, double R, double r) {
    return koru<OmSekil*>(nullptr, [&] {
        BRepPrimAPI_MakeTorus yapici(eksen_takimi(duzlem), R, r);
        return yeni(yapici.Shape());
    });
}

OmSekil* om_ekstruzyon(const OmSekil* profil, double dx, double dy, double dz,
                       double baslangic) {
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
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
        if (!prizma.IsDone()) {
            hata_koy("ekstrüzyon yapılamadı");
            return nullptr;
        }
        return yeni(prizma.Shape());
    });
}

OmSekil* om_dondur(const OmSekil* profil, const double* eksen, double aci) {
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
        const gp_Ax1 ax(gp_Pnt(eksen[0], eksen[1], eksen[2]),
                        gp_Dir(eksen[3], eksen[4], eksen[5]));
        // Copied first for the same reason as the extrusion's profile.
        BRepPrimAPI_MakeRevol dondurme(profil->sekil, ax, aci, Standard_True);
        dondurme.Build();
        if (!dondurme.IsDone()) {
            hata_koy("döndürme yapılamadı (eksen profili kesiyor olabilir)");
            return nullptr;
        }
        return yeni(dondurme.Shape());
    });
}

OmSekil* om_bool(const OmSekil* a, const OmSekil* b, int islem) {
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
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
        TopTools_ListOfShape nesneler, araclar;
        nesneler.Append(a->sekil);
        araclar.Append(b->sekil);
        op->SetArguments(nesneler);
        op->SetTools(araclar);
        // The operands may be shared with other handles (and another thread): the
        // operation must not raise their tolerances or add curves to them.
        op->SetNonDestructive(Standard_True);
        op->Build();
        if (!op->IsDone() || op->HasErrors()) {
            hata_koy(basarisiz);
            return nullptr;
        }
        op->SimplifyResult(Standard_True, Standard_True, 1e-12);
        const TopoDS_Shape& sonuc = op->Shape();
        if (!alt_sekli_var(sonuc)) {
            hata_koy("sonuç şekli boş");
            return nullptr;
        }
        return yeni(sonuc);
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
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
        const std::vector<TopoDS_Shape> liste = govdeler(s->sekil);
        if (i < 0 || static_cast<size_t>(i) >= liste.size()) {
            hata_koy("gövde sırası geçersiz");
            return nullptr;
        }
        return yeni(liste[static_cast<size_t>(i)]);
    });
}

}  // extern "C"

// ===== Display mesh =====

namespace {

bool sapma_gecerli(double d) { return std::isfinite(d) && d > 0; }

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
        if (!sapma_gecerli(dogrusal_sapma) || !sapma_gecerli(acisal_sapma)) {
            hata_koy("ağ sapması geçersiz");
            return nullptr;
        }
        auto ag = std::make_unique<OmAg>();
        if (s->sekil.IsNull()) return ag.release();
        const BRepMesh_IncrementalMesh ucgenleyici(s->sekil, dogrusal_sapma, Standard_False,
                                                   acisal_sapma, Standard_True);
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

// ===== Exchange files =====

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool utf8_gecerli(const char* yol) {
    const auto* p = reinterpret_cast<const unsigned char*>(yol);
    while (*p) {
        const unsigned char c = *p;
        int devam;
        unsigned char alt = 0x80, ust = 0xBF;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            devam = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            devam = 2;
            if (c == 0xE0) alt = 0xA0;
            if (c == 0xED) ust = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            devam = 3;
            if (c == 0xF0) alt = 0x90;
            if (c == 0xF4) ust = 0x8F;
        } else {
            return false;
        }
        ++p;
        for (int i = 0; i < devam; ++i, ++p) {
            if (*p < alt || *p > ust) return false;
            alt = 0x80;
            ust = 0xBF;
        }
    }
    return true;
}

bool yol_reddet(const char* yol) {
    if (yol != nullptr && utf8_gecerli(yol)) return false;
    hata_koy("dosya yolu geçersiz");
    return true;
}

TopoDS_Shape iyilestir(const TopoDS_Shape& s) {
    Handle(ShapeFix_Shape) onarici = new ShapeFix_Shape(s);
    onarici->Perform();
    return onarici->Shape();
}

template <class Okuyucu>
OmSekil* dosya_oku(Okuyucu& okuyucu, const char* yol, const char* okunamadi,
                   const char* sekil_yok) {
    if (okuyucu.ReadFile(yol) != IFSelect_RetDone) {
        hata_koy(okunamadi);
        return nullptr;
    }
    okuyucu.TransferRoots();
    const TopoDS_Shape sekil = okuyucu.OneShape();
    if (sekil.IsNull()) {
        hata_koy(sekil_yok);
        return nullptr;
    }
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
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
        if (yol_reddet(yol)) return nullptr;
        STEPControl_Reader okuyucu;
        return dosya_oku(okuyucu, yol, "STEP dosyası okunamadı", "STEP dosyasında katı şekil yok");
    });
}

OmSekil* om_iges_oku(const char* yol) {
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
        if (yol_reddet(yol)) return nullptr;
        IGESControl_Controller::Init();
        IGESControl_Reader okuyucu;
        return dosya_oku(okuyucu, yol, "IGES dosyası okunamadı", "IGES dosyasında şekil yok");
    });
}

int om_step_yaz(const OmSekil* s, const char* yol) {
    return koru<int>(0, [&] {
        if (yol_reddet(yol)) return 0;
        STEPControl_Writer yazici;
        Interface_Static::SetCVal("write.step.unit", "MM");
        Interface_Static::SetCVal("write.step.schema", "AP214IS");
        if (yazici.Transfer(s->sekil, STEPControl_AsIs, Standard_True) != IFSelect_RetDone) {
            hata_koy("STEP dönüşümü başarısız");
            return 0;
        }
        if (yazici.Write(yol) != IFSelect_RetDone) {
            hata_koy("STEP dosyası yazılamadı");
            return 0;
        }
        return 1;
    });
}

int om_iges_yaz(const OmSekil* s, const char* yol) {
    return koru<int>(0, [&] {
        if (yol_reddet(yol)) return 0;
        IGESControl_Controller::Init();
        IGESControl_Writer yazici("MM", 1);
        if (!yazici.AddShape(s->sekil)) {
            hata_koy("IGES dönüşümü başarısız");
            return 0;
        }
        yazici.ComputeModel();
        if (!yazici.Write(yol, Standard_False)) {
            hata_koy("IGES dosyası yazılamadı");
            return 0;
        }
        return 1;
    });
}

int om_stl_yaz(const OmSekil* s, const char* yol, double sapma) {
    return koru<int>(0, [&] {
        if (yol_reddet(yol)) return 0;
        if (!sapma_gecerli(sapma)) {
            hata_koy("ağ sapması geçersiz");
            return 0;
        }
        // A private copy is meshed, so the caller's topology (possibly read by another
        // thread through a shared handle) is never written.
        BRepBuilderAPI_Copy kopya(s->sekil, Standard_True, Standard_False);
        const TopoDS_Shape sekil = kopya.Shape();
        const BRepMesh_IncrementalMesh ucgenleyici(sekil, sapma, Standard_False, 0.3,
                                                   Standard_True);
        StlAPI_Writer yazici;
        yazici.ASCIIMode() = Standard_False;
        if (!yazici.Write(sekil, yol)) {
            hata_koy("STL dosyası yazılamadı");
            return 0;
        }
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
    return koru<OmSekil*>(nullptr, [&]() -> OmSekil* {
        const std::string baytlar(reinterpret_cast<const char*>(veri), uzunluk);
        if (!brep_basligi_bilinir(baytlar)) {
            hata_koy("OCCT: Storage_StreamTypeMismatchError");
            return nullptr;
        }
        std::istringstream akis(baytlar, std::ios::in | std::ios::binary);
        TopoDS_Shape sekil;
        BinTools::Read(sekil, akis);
        return yeni(sekil);
    });
}

void om_bellek_sil(unsigned char* veri) { delete[] veri; }

}  // extern "C"

// ===== Measurement and face planes =====

namespace {

int harita_boyu(const TopoDS_Shape& s, TopAbs_ShapeEnum tur) {
    TopTools_IndexedMapOfShape harita;
    TopExp::MapShapes(s, tur, harita);
    return harita.Extent();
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
        Bnd_Box kutu;
        BRepBndLib::Add(s->sekil, kutu, Standard_True);
        if (kutu.IsVoid()) {
            for (int i = 5; i < 11; ++i) cikti[i] = 0;
        } else {
            kutu.Get(cikti[5], cikti[6], cikti[7], cikti[8], cikti[9], cikti[10]);
        }
        return 1;
    });
}

int om_yuz_duzlemi(const OmSekil* s, int yuz_no, double* cikti) {
    return koru<int>(0, [&] {
        TopTools_IndexedMapOfShape yuzler;
        TopExp::MapShapes(s->sekil, TopAbs_FACE, yuzler);
        if (yuz_no < 1 || yuz_no > yuzler.Extent()) {
            hata_koy("yüz numarası geçersiz");
            return 0;
        }
        const TopoDS_Face& yuz = TopoDS::Face(yuzler(yuz_no));
        const BRepAdaptor_Surface yuzey(yuz, Standard_True);
        if (yuzey.GetType() != GeomAbs_Plane) {
            hata_koy("seçilen yüz düzlem değil");
            return 0;
        }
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

int om_kenar_sayisi(const OmSekil* s) {
    return koru<int>(0, [&] { return harita_boyu(s->sekil, TopAbs_EDGE); });
}

}  // extern "C"

// ===== Sketch profiles, fillets, chamfers, shells, transforms, sections =====



