// Display mesh through the binding layer: Sekil::ag (bridge triangulation, copy into the Ag
// arrays, vertex points) against BRepMesh_IncrementalMesh straight on the kernel, timed in
// the same iteration on a fresh deep copy of the same body. Counters: "ag_ms" and "ham_ms"
// per iteration, "oran" = Sekil::ag / kernel. Run with repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "occ/occ.h"
#include "olcum.h"
#include "oran.h"
#include "om_deneme.h"

namespace {

using test_ortak::Oran;
using test_ortak::sure;

constexpr std::array<double, 9> XY = {0, 0, 0, 0, 0, 1, 1, 0, 0};
constexpr double ACI = 0.35;

// A vertical cylinder standing on (x, y, -1).
OmSekil* dik_silindir(double x, double y, double r, double h) {
    const double d[9] = {x, y, -1, 0, 0, 1, 1, 0, 0};
    return om_silindir(d, r, h);
}

// The handle of `sonuc`; a failing fixture ends the run with the bridge's text.
occ::Sekil al(OmSekil* sonuc) {
    auto n = occ::Sekil::al(sonuc);
    if (!n) {
        std::fprintf(stderr, "fikstür kurulamadı: %s\n", n.hata().mesaj.c_str());
        std::abort();
    }
    return std::move(n).deger();
}

// 100 × 60 × 40 block minus a Ø30 through-hole, every edge filleted with r = 3.
occ::Sekil radyuslu_blok() {
    const occ::Sekil kutu = al(om_kutu(XY.data(), 100, 60, 40));
    const occ::Sekil delik = al(dik_silindir(50, 30, 15, 42));
    const occ::Sekil delikli = al(om_bool(kutu.tutamak(), delik.tutamak(), 1));
    return al(om_radyus(delikli.tutamak(), 3, nullptr, 0));
}

// 200 × 200 × 10 plate with a 10 × 10 grid of Ø10 holes, cut in one step.
occ::Sekil delikli_plaka() {
    const occ::Sekil plaka = al(om_kutu(XY.data(), 200, 200, 10));
    std::vector<occ::Sekil> delikler;
    std::vector<const OmSekil*> tutamaklar;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            delikler.push_back(al(dik_silindir(10 + 20 * i, 10 + 20 * j, 5, 12)));
            tutamaklar.push_back(delikler.back().tutamak());
        }
    const occ::Sekil araclar = al(om_birlesik(tutamaklar.data(), 100));
    return al(om_bool(plaka.tutamak(), araclar.tutamak(), 1));
}

// 0 = filleted block, 1 = perforated plate; built once.
const occ::Sekil& fikstur(int no) {
    static const occ::Sekil blok = radyuslu_blok();
    static const occ::Sekil plaka = delikli_plaka();
    return no == 0 ? blok : plaka;
}

// The modelling session's display deflection: 0.0015 × bounding-box diagonal in 0.002…5.
double oturum_sapmasi(const occ::Sekil& s) {
    double o[11] = {};
    om_ozellik(s.tutamak(), o);
    const double dx = o[8] - o[5], dy = o[9] - o[6], dz = o[10] - o[7];
    return std::clamp(0.0015 * std::sqrt(dx * dx + dy * dy + dz * dz), 0.002, 5.0);
}

// A deep copy sharing nothing with the fixture, so no triangulation is taken over.
TopoDS_Shape taze_kopya(const occ::Sekil& s) {
    return BRepBuilderAPI_Copy(om_deneme::sekil(s.tutamak()), Standard_True, Standard_False)
        .Shape();
}

// A body meshed for the first time.
void GorunumAgiSoguk(benchmark::State& st) {
    const occ::Sekil& kaynak = fikstur(static_cast<int>(st.range(0)));
    const double sapma = oturum_sapmasi(kaynak);
    Oran t{"ag_ms", "ham_ms"};
    size_t ucgen = 0;
    for (auto _ : st) {
        const occ::Sekil sekil(om_deneme::sar(taze_kopya(kaynak)));
        const TopoDS_Shape ham = taze_kopya(kaynak);
        const double a = sure([&] { ucgen = sekil.ag(sapma, ACI).ucgenler.size() / 3; });
        const double h = sure([&] { BRepMesh_IncrementalMesh m(ham, sapma, false, ACI, true); });
        st.SetIterationTime(a);
        t.olculen += a;
        t.taban += h;
    }
    t.yaz(st);
    st.counters["ucgen"] = static_cast<double>(ucgen);
}

// The same body meshed again (its triangulation is already there).
void GorunumAgiIlik(benchmark::State& st) {
    const occ::Sekil& kaynak = fikstur(static_cast<int>(st.range(0)));
    const double sapma = oturum_sapmasi(kaynak);
    const occ::Sekil sekil(om_deneme::sar(taze_kopya(kaynak)));
    const TopoDS_Shape ham = taze_kopya(kaynak);
    const double soguk = sure([&] { (void)sekil.ag(sapma, ACI); });
    { BRepMesh_IncrementalMesh m(ham, sapma, false, ACI, true); }
    Oran t{"ag_ms", "ham_ms"};
    for (auto _ : st) {
        const double a = sure([&] { benchmark::DoNotOptimize(sekil.ag(sapma, ACI)); });
        const double h = sure([&] { BRepMesh_IncrementalMesh m(ham, sapma, false, ACI, true); });
        st.SetIterationTime(a);
        t.olculen += a;
        t.taban += h;
    }
    t.yaz(st);
    st.counters["soguk_ms"] = 1e3 * soguk;
}

}  // namespace

// 0 = filleted block, 1 = perforated plate.
BENCHMARK(GorunumAgiSoguk)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(GorunumAgiIlik)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
