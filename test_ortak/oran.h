// oran.h — the counters of benchmarks that time one way of doing some work and a baseline (the
// same work straight on the kernel, say) in the same iteration.
#pragma once

#include <benchmark/benchmark.h>

namespace test_ortak {

// The measured way's and the baseline's time summed over the iterations of one benchmark;
// yaz() reports the mean of each in milliseconds under the two names and their ratio
// ("oran" = measured / baseline).
struct Oran {
    const char* olculen_adi;
    const char* taban_adi;
    double olculen = 0, taban = 0;

    void yaz(benchmark::State& st) const {
        const double n = static_cast<double>(st.iterations());
        st.counters[olculen_adi] = 1e3 * olculen / n;
        st.counters[taban_adi] = 1e3 * taban / n;
        st.counters["oran"] = taban > 0 ? olculen / taban : 0;
    }
};

}  // namespace test_ortak
