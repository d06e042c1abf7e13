// kopru_orani.h — the counters of the benchmarks that time the bridge against the same work done
// straight on the kernel in the same iteration.
#pragma once

#include <benchmark/benchmark.h>

// The bridge's and the kernel's time summed over the iterations of one benchmark; yaz() reports
// the mean of each in milliseconds and their ratio ("oran" = bridge / kernel).
struct Oran {
    double kopru = 0, ham = 0;
    void yaz(benchmark::State& st) const {
        const double n = static_cast<double>(st.iterations());
        st.counters["kopru_ms"] = 1e3 * kopru / n;
        st.counters["ham_ms"] = 1e3 * ham / n;
        st.counters["oran"] = ham > 0 ? kopru / ham : 0;
    }
};
