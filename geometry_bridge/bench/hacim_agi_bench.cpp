// Volume-meshing rate of the bridge on the filleted block, split into the kernel's share
// (copy, triangulation, curvature limits) and the whole call; also the memory Netgen
// keeps per call and whether a repeated mesh gives the same counts. Run with
// --benchmark_repetitions=5 (the default here) and read the medians. Last, the memory kept
// per mesh over 100 meshes of one cylinder.
#include "../tests/govdeler.h"
#include "hacim_agi.h"
#include "om.h"
#include "om_ic.h"

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <benchmark/benchmark.h>

#include <malloc.h>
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

// The kernel's share of a volume-mesh call: the private triangulated copy and the
// curvature limits, the same steps the mesher runs before Netgen starts.
size_t cekirdek_hazirligi(const TopoDS_Shape& s, double h, double sapma) {
    const TopoDS_Shape kopya = om_ic::ucgenlenmis_kopya(s, sapma);
    TopTools_IndexedMapOfShape yuzler;
    TopExp::MapShapes(kopya, TopAbs_FACE, yuzler);
    return om_ic::egrilik_sinirlari(yuzler, h, om_ic::egrilik_katsayisi(0.5)).size();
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
        benchmark::DoNotOptimize(cekirdek_hazirligi(blok.sekil, h, sapma));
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

// 100 volume meshes of a cylinder r10 h30 (h = 2, fineness 0.5) in one process: the growth
// of the resident size and of the heap in use per mesh after the first 10 (KB). The STL
// geometries of each mesh are freed; what still grows is what Netgen keeps of its own.
void SilindirYuzAgBellegi(benchmark::State& st) {
    const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    OmSekil* sil = om_silindir(xy, 10, 30);
    for (auto _ : st) {
        double rss0 = 0, yigin0 = 0;
        for (int i = 0; i < 100; ++i) {
            if (i == 10) {
                rss0 = rss_mb();
                yigin0 = double(mallinfo2().uordblks);
            }
            om_hacim_sil(om_hacim_agi(sil, 2, 0.5, 0.04));
        }
        st.counters["rss_kb_ag"] = (rss_mb() - rss0) * 1024.0 / 90;
        st.counters["yigin_kb_ag"] = (double(mallinfo2().uordblks) - yigin0) / 1024.0 / 90;
    }
    om_sil(sil);
}
BENCHMARK(SilindirYuzAgBellegi)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
