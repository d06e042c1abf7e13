// Picking and box selection over a display mesh of about one million triangles. Each benchmark
// times the operation and one plain pass that reads every node coordinate (the memory floor) in
// the same iteration and reports the ratio (counter "oran" = operation / floor).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "olcum.h"
#include "secim.h"

namespace {

using test_ortak::sure;

// An n × n grid of nodes at z = 0 with spacing 1: 2(n − 1)² triangles, one face per band of
// 16 rows, and the border as edge segments (one edge per side).
const occ::Ag& izgara() {
    static const occ::Ag ag = [] {
        constexpr std::uint32_t n = 708;
        occ::Ag a;
        a.konumlar.reserve(3 * n * n);
        for (std::uint32_t j = 0; j < n; ++j)
            for (std::uint32_t i = 0; i < n; ++i) {
                a.konumlar.insert(a.konumlar.end(), {float(i), float(j), 0.0f});
                a.normaller.insert(a.normaller.end(), {0.0f, 0.0f, 1.0f});
            }
        for (std::uint32_t j = 0; j + 1 < n; ++j)
            for (std::uint32_t i = 0; i + 1 < n; ++i) {
                const std::uint32_t k = j * n + i;
                a.ucgenler.insert(a.ucgenler.end(), {k, k + 1, k + n + 1, k, k + n + 1, k + n});
                const auto yuz = static_cast<std::int32_t>(1 + j / 16);
                a.yuz_nolari.insert(a.yuz_nolari.end(), {yuz, yuz});
            }
        const float s = float(n - 1);
        const float koseler[4][2] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
        for (int e = 0; e < 4; ++e)
            for (std::uint32_t t = 0; t + 1 < n; ++t) {
                const float* p = koseler[e];
                const float* q = koseler[(e + 1) % 4];
                const float u0 = float(t) / s, u1 = float(t + 1) / s;
                a.kenarlar.insert(a.kenarlar.end(),
                                  {p[0] + u0 * (q[0] - p[0]), p[1] + u0 * (q[1] - p[1]), 0.0f,
                                   p[0] + u1 * (q[0] - p[0]), p[1] + u1 * (q[1] - p[1]), 0.0f});
                a.kenar_nolari.push_back(e + 1);
            }
        a.koseler = {0, 0, 0, s, 0, 0, s, s, 0, 0, s, 0};
        return a;
    }();
    return ag;
}

// The memory floor: one pass reading every node coordinate.
float taban(const occ::Ag& ag) {
    float toplam = 0;
    for (float k : ag.konumlar) toplam += k;
    return toplam;
}

template <class F>
void oranla(benchmark::State& st, F islem) {
    const occ::Ag& ag = izgara();
    double t_islem = 0, t_taban = 0;
    for (auto _ : st) {
        t_taban += sure([&] { benchmark::DoNotOptimize(taban(ag)); });
        t_islem += sure([&] { islem(ag); });
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["islem_ms"] = 1e3 * t_islem / n;
    st.counters["taban_ms"] = 1e3 * t_taban / n;
    st.counters["oran"] = t_taban > 0 ? t_islem / t_taban : 0;
    st.counters["ucgen"] = static_cast<double>(ag.yuz_nolari.size());
}

void IsinSecimiAkilli(benchmark::State& st) {
    oranla(st, [](const occ::Ag& ag) {
        const secim::GorunenAg g{1, &ag};
        benchmark::DoNotOptimize(secim::isin_secimi(std::span(&g, 1), {353.3, 353.7, 10},
                                                    {0, 0, -1}, SecimKipi::Akilli, 0.001, 0.5));
    });
}

void KutuSecimiYuzDegen(benchmark::State& st) {
    const std::array<float, 16> birim{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    oranla(st, [&](const occ::Ag& ag) {
        const secim::GorunenAg g{1, &ag};
        benchmark::DoNotOptimize(secim::kutu_secimi(
            std::span(&g, 1), birim, {100.5, 300.5, 100.5, 300.5}, false, SecimKipi::Yuz));
    });
}

void KutuSecimiGovdeIcinde(benchmark::State& st) {
    const std::array<float, 16> birim{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    oranla(st, [&](const occ::Ag& ag) {
        const secim::GorunenAg g{1, &ag};
        benchmark::DoNotOptimize(secim::kutu_secimi(std::span(&g, 1), birim, {-1, 1000, -1, 1000},
                                                    true, SecimKipi::Govde));
    });
}

BENCHMARK(IsinSecimiAkilli)->Unit(benchmark::kMillisecond);
BENCHMARK(KutuSecimiYuzDegen)->Unit(benchmark::kMillisecond);
BENCHMARK(KutuSecimiGovdeIcinde)->Unit(benchmark::kMillisecond);

}  // namespace
