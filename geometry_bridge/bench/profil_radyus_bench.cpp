// Sketch profiles and fillets through the bridge against the same result built straight
// with the kernel, timed in the same iteration; the counter "oran" is bridge / kernel.
#include "../tests/govdeler.h"
#include "olcum.h"
#include "oran.h"
#include "om.h"
#include "om_ic.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using test_ortak::Oran;
using test_ortak::sure;

// A 210 × 210 square with a 10 × 10 grid of Ø10 circles at a 20 mm pitch.
void IzgaraProfili(benchmark::State& st) {
    std::vector<double> akis = {1, 0, 0, 210, 0, 1, 210, 0, 210, 210,
                                1, 210, 210, 0, 210, 1, 0, 210, 0, 0};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) akis.insert(akis.end(), {3, 15.0 + 20 * i, 15.0 + 20 * j, 5});
    const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    Oran o{"kopru_ms", "ham_ms"};
    for (auto _ : st) {
        o.olculen += sure([&] {
            OmSekil* s = om_profil(xy, akis.data(), int(akis.size()));
            if (!s) st.SkipWithError(om_son_hata());
            om_sil(s);
        });
        o.taban += sure([&] {
            const gp_Pnt k[4] = {{0, 0, 0}, {210, 0, 0}, {210, 210, 0}, {0, 210, 0}};
            BRepBuilderAPI_MakeWire dis;
            for (int i = 0; i < 4; ++i) dis.Add(BRepBuilderAPI_MakeEdge(k[i], k[(i + 1) % 4]).Edge());
            BRepBuilderAPI_MakeFace yuz(gp_Pln(gp::XOY()), dis.Wire(), true);
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    const gp_Circ c(gp_Ax2(gp_Pnt(15.0 + 20 * i, 15.0 + 20 * j, 0), gp::DZ()), 5);
                    TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
                    yuz.Add(TopoDS::Wire(w.Reversed()));
                }
            benchmark::DoNotOptimize(yuz.Face());
        });
    }
    o.yaz(st);
}
BENCHMARK(IzgaraProfili)->Repetitions(5)->Unit(benchmark::kMillisecond);

// Every edge of the 100 × 60 × 40 block with the Ø30 hole rounded with r = 3. The bridge also
// checks the result (validity, volume against the input's bounding box): about half the
// kernel's own time on this block, so "oran" is about 1.5.
void DelikliBlokRadyusu(benchmark::State& st) {
    static const OmSekil blok{radyussuz_blok()};
    const std::vector<TopoDS_Edge> kenarlar = om_ic::kenar_listesi(blok.sekil, nullptr, 0);
    Oran o{"kopru_ms", "ham_ms"};
    for (auto _ : st) {
        o.olculen += sure([&] {
            OmSekil* s = om_radyus(&blok, 3, nullptr, 0);
            if (!s) st.SkipWithError(om_son_hata());
            om_sil(s);
        });
        o.taban += sure([&] {
            BRepFilletAPI_MakeFillet radyus(blok.sekil, ChFi3d_Rational);
            for (const TopoDS_Edge& e : kenarlar) radyus.Add(3, e);
            radyus.Build();
            benchmark::DoNotOptimize(radyus.Shape());
        });
    }
    st.counters["kenar"] = double(kenarlar.size());
    o.yaz(st);
}
BENCHMARK(DelikliBlokRadyusu)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace
