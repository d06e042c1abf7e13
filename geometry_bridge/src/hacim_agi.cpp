// hacim_agi.cpp — the volume mesher: om_hacim_agi (and its stoppable form), its getters and
// om_hacim_sil.
//
// A private deep copy of the body is triangulated by the kernel; the triangles and the
// body's edges go to Netgen's STL interface, which builds the surface and volume meshes.
// Netgen keeps process-wide state, so everything from its initialisation to the read-back
// runs behind ng_kilit, one call at a time. Failures never leave this unit as exceptions
// and never touch the last-error text: they become the object's error text.
//
// Stopping: Netgen's meshing loops watch the `terminate` member of its global `multithread`
// and throw when it is set. A stoppable call clears it once it holds ng_kilit and, while
// Netgen works, runs a small watcher thread that asks the caller's question every 10 ms and
// sets the switch on a yes; the watcher is ended before the lock is let go, so the switch
// is only ever set inside the call that asked for it.
#include "hacim_agi.h"
#include "om_ic.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <thread>

namespace nglib {
#include <nglib.h>
}

// Netgen's message switches (libmesh); not declared in any installed header.
namespace netgen {
extern int printmessage_importance;
extern std::ostream *mycout, *myerr;

// Netgen's progress and stop switches (libmesh, 56 bytes); not declared in any installed
// header either. Its meshing loops test `terminate` and throw "Meshing stopped" when it is
// non-zero. The layout is checked against the loaded library before it is used
// (durdurma_anahtari).
struct multithreadt {
    int pause, testmode, redraw, drawing, terminate, running;
    double percent;
    const char* task;
    bool demorunning;
    void* tcl_todo;
};
extern volatile multithreadt multithread;
}  // namespace netgen

// nglib has no call that frees an STL geometry. The class's deleting destructor is exported by
// libstl (which nglib uses); declared here under its symbol, it takes the object as its one
// argument and frees it as `delete` would.
void stl_geometrisini_sil(void* geometri) __asm__("_ZN6netgen11STLGeometryD0Ev");

namespace {

std::mutex ng_kilit;
bool ng_hazir = false;
int ng_baslatma = 0;

constexpr const char* kDurduruldu = "Ağ oluşturma durduruldu";

// Thrown inside the mesher to end the call with one of its own texts.
struct AgHatasi {
    const char* metin;
};

// ---- Netgen's stop switch ----------------------------------------------------------------

static_assert(sizeof(netgen::multithreadt) == 56 &&
                  offsetof(netgen::multithreadt, terminate) == 16,
              "the layout Netgen 6.2 gives its multithread switches");

// The size the symbol table of the object holding `adres` gives the symbol at `adres`, or 0.
std::size_t sembol_boyu(const void* adres) {
    Dl_info bilgi;
    void* kayit = nullptr;
    if (dladdr1(adres, &bilgi, &kayit, RTLD_DL_SYMENT) == 0 || kayit == nullptr ||
        bilgi.dli_saddr != adres)
        return 0;
    return static_cast<const ElfW(Sym)*>(kayit)->st_size;
}

// The stop switch, or null when its layout cannot be confirmed: the symbol this program links
// to and Netgen's own definition in the loaded libmesh must both be the size declared above.
volatile int* durdurma_anahtari() {
    static volatile int* const anahtar = []() -> volatile int* {
        constexpr const char* kAd = "_ZN6netgen11multithreadE";
        const void* baglanan = const_cast<const netgen::multithreadt*>(&netgen::multithread);
        if (sembol_boyu(baglanan) != sizeof(netgen::multithreadt)) return nullptr;
        void* kutuphane = dlopen("libmesh.so.6.2", RTLD_LAZY | RTLD_NOLOAD);
        if (kutuphane == nullptr) return nullptr;
        const void* kendi = dlsym(kutuphane, kAd);
        const std::size_t boy = kendi ? sembol_boyu(kendi) : 0;
        dlclose(kutuphane);
        if (boy != sizeof(netgen::multithreadt)) return nullptr;
        return &netgen::multithread.terminate;
    }();
    return anahtar;
}

bool sorulursa_dur(OmDurdurSorusu soru, void* veri) noexcept {
    return soru != nullptr && soru(veri) != 0;
}

// While it lives, asks the caller's question every 10 ms on a thread of its own and, on a
// yes, sets Netgen's stop switch. Made and destroyed under ng_kilit; the destructor ends and
// joins the thread (at most one question later), so the switch is never set after it. When
// no thread can be started, or the switch is unconfirmed, it does nothing: the mesh then runs
// to its end and the caller's checks before and after still apply.
class DurdurmaGozcusu {
public:
    DurdurmaGozcusu(OmDurdurSorusu soru, void* veri) {
        volatile int* const anahtar = durdurma_anahtari();
        if (anahtar == nullptr) return;
        *anahtar = 0;
        if (soru == nullptr) return;
        try {
            is_ = std::thread([this, soru, veri, anahtar] { izle(soru, veri, anahtar); });
        } catch (const std::system_error&) {
        }
    }
    ~DurdurmaGozcusu() {
        {
            std::lock_guard<std::mutex> k(m_);
            bitti_ = true;
        }
        cv_.notify_all();
        if (is_.joinable()) is_.join();
        if (volatile int* const anahtar = durdurma_anahtari()) *anahtar = 0;
    }
    DurdurmaGozcusu(const DurdurmaGozcusu&) = delete;
    DurdurmaGozcusu& operator=(const DurdurmaGozcusu&) = delete;

    bool durdurdu() const {
        std::lock_guard<std::mutex> k(m_);
        return durdurdu_;
    }

private:
    void izle(OmDurdurSorusu soru, void* veri, volatile int* anahtar) noexcept {
        std::unique_lock<std::mutex> k(m_);
        while (!bitti_) {
            if (sorulursa_dur(soru, veri)) {
                *anahtar = 1;
                durdurdu_ = true;
                return;
            }
            cv_.wait_for(k, std::chrono::milliseconds(10));
        }
    }

    mutable std::mutex m_;
    std::condition_variable cv_;
    bool bitti_ = false;
    bool durdurdu_ = false;
    std::thread is_;
};

// Releases the Netgen mesh on every path out.
struct NgAgi {
    nglib::Ng_Mesh* ag = nglib::Ng_NewMesh();
    ~NgAgi() { nglib::Ng_DeleteMesh(ag); }
};

// Frees one Netgen STL geometry on every path out. Made and destroyed under ng_kilit.
class StlGeometrisi {
public:
    explicit StlGeometrisi(nglib::Ng_STL_Geometry* g) : g_(g) {}
    ~StlGeometrisi() {
        if (g_ != nullptr) stl_geometrisini_sil(g_);
    }
    StlGeometrisi(const StlGeometrisi&) = delete;
    StlGeometrisi& operator=(const StlGeometrisi&) = delete;
    nglib::Ng_STL_Geometry* get() const { return g_; }

private:
    nglib::Ng_STL_Geometry* g_;
};

// Once per process, under the lock: start Netgen and point its messages at a stream that
// is never opened (and never destroyed, so late messages still have somewhere to go).
void netgen_hazirla() {
    if (ng_hazir) return;
    nglib::Ng_Init();
    ++ng_baslatma;
    netgen::printmessage_importance = 0;
    static std::ofstream* const kapali = new std::ofstream;
    netgen::mycout = kapali;
    netgen::myerr = kapali;
    ng_hazir = true;
}

// A stream buffer that accepts and drops everything.
struct YutanTampon : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Some of Netgen's checks (the boundary overlap report, for one) write to std::cout
// itself rather than to its own message streams. While Netgen works, std::cout drops its
// output; the buffer is put back on every path out. Nothing else in the program writes to
// std::cout.
class CoutSustur {
public:
    CoutSustur() : eski_(std::cout.rdbuf(&yutan_)) {}
    ~CoutSustur() { std::cout.rdbuf(eski_); }
    CoutSustur(const CoutSustur&) = delete;
    CoutSustur& operator=(const CoutSustur&) = delete;

private:
    YutanTampon yutan_;
    std::streambuf* eski_;
};

gp_Pnt dugum(const Handle(Poly_Triangulation)& t, int k, const TopLoc_Location& yer) {
    return t->Node(k).Transformed(yer.Transformation());
}

// Source triangles, wound counter-clockwise about the body's outward normal.
void kaynak_ucgenler(nglib::Ng_STL_Geometry* geo, const TopTools_IndexedMapOfShape& yuzler,
                     OmHacimAgi& m) {
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(yuzler(i));
        TopLoc_Location yer;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, yer);
        if (t.IsNull()) throw AgHatasi{"Yüzey üçgenlenemedi"};
        const bool ters = f.Orientation() == TopAbs_REVERSED;
        for (int k = 1; k <= t->NbTriangles(); ++k) {
            int a, b, c;
            t->Triangle(k).Get(a, b, c);
            if (ters) std::swap(b, c);
            double p[3][3];
            int j = 0;
            for (int n : {a, b, c}) {
                const gp_Pnt q = dugum(t, n, yer);
                p[j][0] = q.X(), p[j][1] = q.Y(), p[j][2] = q.Z();
                m.kaynak.insert(m.kaynak.end(), p[j], p[j] + 3);
                ++j;
            }
            nglib::Ng_STL_AddTriangle(geo, p[0], p[1], p[2]);
            m.kaynak_yuz.push_back(i);
        }
    }
}

// The body's edges as feature lines, from their polygons on the first adjacent face.
void oznitelik_kenarlari(nglib::Ng_STL_Geometry* geo, const TopoDS_Shape& s) {
    TopTools_IndexedDataMapOfShapeListOfShape kenar_yuz;
    TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, kenar_yuz);
    for (int i = 1; i <= kenar_yuz.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(kenar_yuz.FindKey(i));
        if (BRep_Tool::Degenerated(e) || kenar_yuz(i).IsEmpty()) continue;
        TopLoc_Location yer;
        const Handle(Poly_Triangulation) t =
            BRep_Tool::Triangulation(TopoDS::Face(kenar_yuz(i).First()), yer);
        if (t.IsNull()) continue;
        const Handle(Poly_PolygonOnTriangulation) cokgen = BRep_Tool::PolygonOnTriangulation(e, t, yer);
        if (cokgen.IsNull()) continue;
        const TColStd_Array1OfInteger& d = cokgen->Nodes();
        for (int k = d.Lower(); k < d.Upper(); ++k) {
            const gp_Pnt a = dugum(t, d(k), yer), b = dugum(t, d(k + 1), yer);
            double pa[3] = {a.X(), a.Y(), a.Z()}, pb[3] = {b.X(), b.Y(), b.Z()};
            nglib::Ng_STL_AddEdge(geo, pa, pb);
        }
    }
}

void geri_oku(nglib::Ng_Mesh* ag, OmHacimAgi& m) {
    const int np = nglib::Ng_GetNP(ag), ne = nglib::Ng_GetNE(ag), nse = nglib::Ng_GetNSE(ag);
    m.dugumler.assign(3 * std::size_t(std::max(np, 0)), 0.0);
    for (int k = 1; k <= np; ++k) nglib::Ng_GetPoint(ag, k, &m.dugumler[3 * std::size_t(k - 1)]);
    int d[NG_VOLUME_ELEMENT_MAXPOINTS];
    for (int k = 1; k <= ne; ++k)
        if (nglib::Ng_GetVolumeElement(ag, k, d) == nglib::NG_TET)
            for (int j = 0; j < 4; ++j) m.tetler.push_back(d[j] - 1);
    int y[NG_SURFACE_ELEMENT_MAXPOINTS];
    for (int k = 1; k <= nse; ++k)
        if (nglib::Ng_GetSurfaceElement(ag, k, y) == nglib::NG_TRIG)
            for (int j = 0; j < 3; ++j) m.yuzeyler.push_back(y[j] - 1);
}

// Netgen's part of the call: geometry, surface mesh, volume mesh, read-back. Under ng_kilit.
void netgen_ile_agla(OmHacimAgi& m, const TopTools_IndexedMapOfShape& yuzler,
                     const TopoDS_Shape& kopya, const std::vector<om_ic::BoyutSiniri>& sinirlar,
                     double h, double incelik) {
    // Netgen never empties its global edge list; loading an empty file clears it and the
    // triangle list, so no edge of an earlier body reaches this one.
    const StlGeometrisi bos(nglib::Ng_STL_LoadGeometry("/dev/null", 0));
    const StlGeometrisi geometri(nglib::Ng_STL_NewGeometry());
    nglib::Ng_STL_Geometry* const geo = geometri.get();
    kaynak_ucgenler(geo, yuzler, m);
    oznitelik_kenarlari(geo, kopya);
    if (nglib::Ng_STL_InitSTLGeometry(geo) != nglib::NG_OK)
        throw AgHatasi{"Netgen: yüzey geometrisi kurulamadı"};

    nglib::Ng_Meshing_Parameters mp;
    mp.maxh = h;
    mp.minh = 0;
    mp.fineness = std::isnan(incelik) ? 0.0 : std::clamp(incelik, 0.0, 1.0);
    mp.grading = 0.3;
    mp.second_order = 0;
    mp.optsteps_3d = 3;
    mp.optsteps_2d = 3;
    NgAgi ag;
    if (nglib::Ng_STL_MakeEdges(geo, ag.ag, &mp) != nglib::NG_OK)
        throw AgHatasi{"Netgen: yüzey ağı üretilemedi"};
    // Netgen ignores fineness on the STL path; the curvature limits make a finer level
    // give a finer mesh on curved faces. They act only when set at this point.
    for (om_ic::BoyutSiniri b : sinirlar) nglib::Ng_RestrictMeshSizePoint(ag.ag, b.data(), b[3]);
    if (nglib::Ng_STL_GenerateSurfaceMesh(geo, ag.ag, &mp) != nglib::NG_OK)
        throw AgHatasi{"Netgen: yüzey ağı üretilemedi"};
    if (nglib::Ng_GenerateVolumeMesh(ag.ag, &mp) != nglib::NG_OK)
        throw AgHatasi{"Netgen: hacim ağı üretilemedi (yüzey kapalı olmayabilir)"};
    geri_oku(ag.ag, m);
    if (m.tetler.empty()) throw AgHatasi{"Netgen: eleman üretilmedi"};
}

void hacim_agi_kur(OmHacimAgi& m, const OmSekil* s, double h, double incelik, double sapma,
                   OmDurdurSorusu durdur, void* veri) {
    if (s == nullptr || s->sekil.IsNull()) throw AgHatasi{"Şekil boş"};
    if (!(std::isfinite(h) && h > 0)) throw AgHatasi{"Eleman boyutu geçersiz"};
    if (!(std::isfinite(sapma) && sapma > 0)) throw AgHatasi{"Ağ sapması geçersiz"};
    if (sorulursa_dur(durdur, veri)) throw AgHatasi{kDurduruldu};
    om_ic::sessiz();

    const TopoDS_Shape kopya = om_ic::ucgenlenmis_kopya(s->sekil, sapma);
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(kopya, TopAbs_FACE, yuzler);
    const std::vector<om_ic::BoyutSiniri> sinirlar =
        om_ic::egrilik_sinirlari(yuzler, h, om_ic::egrilik_katsayisi(incelik));

    std::lock_guard<std::mutex> kilit(ng_kilit);
    // The wait for the lock may have been long.
    if (sorulursa_dur(durdur, veri)) throw AgHatasi{kDurduruldu};
    const CoutSustur sessiz;
    netgen_hazirla();
    const DurdurmaGozcusu gozcu(durdur, veri);
    try {
        netgen_ile_agla(m, yuzler, kopya, sinirlar, h, incelik);
    } catch (...) {
        // A stopped Netgen throws, or fails with one of its codes: either way, stopped.
        if (gozcu.durdurdu()) throw AgHatasi{kDurduruldu};
        throw;
    }
    if (gozcu.durdurdu()) throw AgHatasi{kDurduruldu};
}

}  // namespace

namespace om_ic {

TopoDS_Shape ucgenlenmis_kopya(const TopoDS_Shape& s, double sapma) {
    const TopoDS_Shape kopya = BRepBuilderAPI_Copy(s, true, false).Shape();
    BRepMesh_IncrementalMesh(kopya, sapma, false, 0.25, true);
    return kopya;
}

std::vector<BoyutSiniri> egrilik_sinirlari(const TopTools_IndexedMapOfShape& yuzler, double h,
                                           double c) {
    std::vector<BoyutSiniri> sinirlar;
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(yuzler(i));
        const BRepAdaptor_Surface yuzey(f);
        if (yuzey.GetType() == GeomAbs_Plane) continue;
        TopLoc_Location yer;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, yer);
        if (t.IsNull() || !t->HasUVNodes()) continue;
        BRepLProp_SLProps ozellik(yuzey, 2, 1e-7);
        for (int k = 1; k <= t->NbNodes(); ++k) {
            const gp_Pnt2d uv = t->UVNode(k);
            ozellik.SetParameters(uv.X(), uv.Y());
            if (!ozellik.IsCurvatureDefined()) continue;
            const double e = std::max(std::fabs(ozellik.MaxCurvature()), std::fabs(ozellik.MinCurvature()));
            if (!(e >= 1e-12)) continue;
            const double boy = 1.0 / (e * c);
            if (boy >= h) continue;
            const gp_Pnt p = dugum(t, k, yer);
            sinirlar.push_back({p.X(), p.Y(), p.Z(), boy});
        }
    }
    return sinirlar;
}

std::string netgen_gorevi() {
    if (durdurma_anahtari() == nullptr) return {};
    const char* const gorev = netgen::multithread.task;
    return gorev != nullptr ? gorev : "";
}

int ng_baslatma_sayisi() {
    std::lock_guard<std::mutex> kilit(ng_kilit);
    return ng_baslatma;
}

double egrilik_katsayisi(double incelik) {
    static constexpr double duzey[5] = {1.0, 1.5, 2.0, 3.0, 5.0};
    if (std::isnan(incelik)) incelik = 0;
    const double x = std::clamp(incelik, 0.0, 1.0) * 4.0;
    const int i = std::min(int(x), 3);
    return duzey[i] + (x - i) * (duzey[i + 1] - duzey[i]);
}

}  // namespace om_ic

extern "C" {

OmHacimAgi* om_hacim_agi(const OmSekil* s, double h, double incelik, double sapma) {
    return om_hacim_agi_durdurulabilir(s, h, incelik, sapma, nullptr, nullptr);
}

int om_hacim_durdurulabilir(void) { return durdurma_anahtari() != nullptr ? 1 : 0; }

OmHacimAgi* om_hacim_agi_durdurulabilir(const OmSekil* s, double h, double incelik,
                                        double sapma, OmDurdurSorusu durdur, void* veri) {
    OmHacimAgi* m = new OmHacimAgi;
    try {
        hacim_agi_kur(*m, s, h, incelik, sapma, durdur, veri);
    } catch (const AgHatasi& e) {
        m->hata = e.metin;
    } catch (const Standard_Failure& e) {
        const char* metin = e.GetMessageString();
        m->hata = std::string("OCCT: ") + ((metin && *metin) ? metin : "hata");
    } catch (const std::exception& e) {
        m->hata = std::string("Netgen: ") + e.what();
    } catch (...) {
        m->hata = "Hacim ağı üretilemedi";
    }
    try {
        m->hata = om_ic::metni_temizle(std::move(m->hata));
    } catch (...) {
        m->hata = "Bellek yetersiz";
    }
    return m;
}

int om_hacim_dugum_sayisi(const OmHacimAgi* m) { return int(m->dugumler.size() / 3); }
const double* om_hacim_dugumler(const OmHacimAgi* m) { return m->dugumler.data(); }
int om_hacim_tet_sayisi(const OmHacimAgi* m) { return int(m->tetler.size() / 4); }
const int* om_hacim_tetler(const OmHacimAgi* m) { return m->tetler.data(); }
int om_hacim_yuzey_sayisi(const OmHacimAgi* m) { return int(m->yuzeyler.size() / 3); }
const int* om_hacim_yuzeyler(const OmHacimAgi* m) { return m->yuzeyler.data(); }
int om_hacim_kaynak_sayisi(const OmHacimAgi* m) { return int(m->kaynak_yuz.size()); }
const double* om_hacim_kaynak(const OmHacimAgi* m) { return m->kaynak.data(); }
const int* om_hacim_kaynak_yuz(const OmHacimAgi* m) { return m->kaynak_yuz.data(); }
const char* om_hacim_hata(const OmHacimAgi* m) { return m->hata.c_str(); }
void om_hacim_sil(OmHacimAgi* m) { delete m; }

}  // extern "C"
