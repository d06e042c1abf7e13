// Volume-meshing rate of the bridge on the filleted block, split into the kernel's share
// (copy, triangulation, curvature sampling) and the whole call; also the memory Netgen
// keeps per call and whether a repeated mesh gives the same counts. Run with
// --benchmark_repetitions=5 (the default here) and read the medians.
#include "../tests/govdeler.h"
#include "om.h"
#include "om_ic.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

namespace {

double saniye(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Resident set size in MB.
double rss_mb() {
    std::ifstream f("/proc/self/statm");
    long sayfa = 0, yerlesik = 0;
    f >> sayfa >> yerlesik;
    return double(yerlesik) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The kernel's work before Netgen starts, done the way the mesher does it: private copy,
// triangulation, and curvature at every node of every curved face. Returns the number of
// nodes sampled so the work cannot be optimised away.
int cekirdek_hazirligi(const TopoDS_Shape& s, double sapma) {
    const TopoDS_Shape kopya = BRepBuilderAPI_Copy(s, true, false).Shape();
    BRepMesh_IncrementalMesh(kopya, sapma, false, 0.25, true);
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(kopya, TopAbs_FACE, yuzler);
    int n = 0;
    for (int i = 1; i <= yuzler.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(yuzler(i));
        const BRepAdaptor_Surface yuzey(f);
        if (yuzey.GetType() == GeomAbs_Plane) continue;
        TopLoc_Location yer;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, yer);
        if (t.IsNull() || !t->HasUVNodes()) continue;
        BRepLProp_SLProps p(yuzey, 2, 1e-7);
        for (int k = 1; k <= t->NbNodes(); ++k) {
            p.SetParameters(t->UVNode(k).X(), t->UVNode(k).Y());
            n += p.IsCurvatureDefined() ? 1 : 0;
        }
    }
    return n;
}

void RadyusluBlokHacimAgi(benchmark::State& st) {
    static const OmSekil blok{radyuslu_blok()};
    const double h = double(st.range(0)) / 10.0;
    const double sapma = std::max(0.02 * h, 1e-4);
    double cekirdek = 0, toplam = 0, rss = 0;
    int tet = -1;
    bool ayni = true;
    for (auto _ : st) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cekirdek_hazirligi(blok.sekil, sapma));
        cekirdek += saniye(t0);

        const double once = rss_mb();
        t0 = std::chrono::steady_clock::now();
        OmHacimAgi* m = om_hacim_agi(&blok, h, 0.5, sapma);
        const double t = saniye(t0);
        rss += rss_mb() - once;
        toplam += t;
        st.SetIterationTime(t);
        if (*om_hacim_hata(m)) {
            st.SkipWithError(om_hacim_hata(m));
            om_hacim_sil(m);
            return;
        }
        if (tet >= 0 && om_hacim_tet_sayisi(m) != tet) ayni = false;
        tet = om_hacim_tet_sayisi(m);
        om_hacim_sil(m);
    }
    const double n = double(st.iterations());
    st.counters["tet"] = tet;
    st.counters["tet_per_s"] = tet / (toplam / n);
    st.counters["cekirdek_ms"] = 1e3 * cekirdek / n;
    st.counters["cekirdek_payi"] = cekirdek / toplam;
    st.counters["rss_mb_cagri"] = rss / n;
    st.counters["tekrar_ayni"] = ayni ? 1 : 0;
}
// h = 8, 4 and 2.5 mm.
BENCHMARK(RadyusluBlokHacimAgi)
    ->Arg(80)->Arg(40)->Arg(25)
    ->Iterations(2)->Repetitions(5)
    ->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
