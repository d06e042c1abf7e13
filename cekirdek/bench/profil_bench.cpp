// Profile size: the time of one om_profil call on a closed zig-zag of n line segments (one loop,
// so the profile check compares every edge with every other), one call per run; the second
// argument is 0 for long slanted teeth (the worst case), 1 for short teeth. Run one size at a
// time (--benchmark_filter=ProfilZikzak/2000/) to see how the time grows with n; the largest
// profile regeneration accepts is set from these times.
//
// Measured on the 15-core build machine under a load of 11 to 25 (CPU seconds of the one call,
// slanted / short teeth): 500: 0.15 / 0.12, 1,000: 0.5 / 0.19, 2,000: 1.9 / 0.54,
// 5,000: 8.9 / 2.8, 10,000: 24.7 / 9.9, 20,000: 65 / 39; peak memory 69 MB at 2,000 and
// 167 MB at 20,000. Regeneration refuses more than 5,000 edges (yeniden::kEnFazlaProfilKenari).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "occ/occ.h"
#include "olcum.h"
#include "zikzak_taslak.h"

namespace {

void ProfilZikzak(benchmark::State& st) {
    const model::Taslak t =
        test_ortak::zikzak_taslak(static_cast<std::size_t>(st.range(0)), st.range(1) != 0);
    const std::vector<double> akis = model::Taslak::profil_verisi(t.ogeler);
    const model::Eksen& e = t.duzlem;
    const double duzlem[9] = {e.o[0], e.o[1], e.o[2], e.n[0], e.n[1],
                              e.n[2], e.x[0], e.x[1], e.x[2]};
    for (auto _ : st) {
        OmSekil* s = nullptr;
        const double sn = test_ortak::sure(
            [&] { s = om_profil(duzlem, akis.data(), static_cast<int>(akis.size())); });
        if (s == nullptr) st.SkipWithError(occ::son_hata().c_str());
        om_sil(s);
        st.SetIterationTime(sn);
    }
    st.counters["kenar"] = static_cast<double>(st.range(0));
    st.counters["tepe_mb"] = test_ortak::bellek("VmHWM:") / 1e6;
}

BENCHMARK(ProfilZikzak)
    ->ArgsProduct({{500, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
