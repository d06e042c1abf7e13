// Face matching: building the grid over 50,000 source triangles (a sphere's surface) and
// matching 100,000 boundary-triangle centroids, against a brute-force search of 1,000 of
// those queries scaled to 100,000. The counter `kaba_kuvvete_oran` is the ratio of one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "hacim.h"

namespace {

struct Veri {
    std::vector<double> kaynak;      // 9 per source triangle
    std::vector<uint32_t> yuzler;    // face per source triangle
    std::vector<std::array<double, 3>> sorgular;
};

// A latitude-longitude sphere of radius 50 mm, 125 × 200 quads = 50,000 triangles; one face
// number per band of 25 rows. Queries lie near its surface.
const Veri& veri() {
    static const Veri hazir = [] {
        Veri v;
        const int enlem = 125, boylam = 200;
        const double r = 50.0, pi = std::numbers::pi;
        auto nokta = [&](int i, int j) {
            const double t = pi * i / enlem, f = 2 * pi * j / boylam;
            return std::array<double, 3>{r * std::sin(t) * std::cos(f), r * std::sin(t) * std::sin(f), r * std::cos(t)};
        };
        for (int i = 0; i < enlem; ++i)
            for (int j = 0; j < boylam; ++j) {
                const auto a = nokta(i, j), b = nokta(i + 1, j), c = nokta(i + 1, j + 1), d = nokta(i, j + 1);
                for (const auto& k : {a, b, c, a, c, d}) v.kaynak.insert(v.kaynak.end(), k.begin(), k.end());
                v.yuzler.push_back(1 + i / 25);
                v.yuzler.push_back(1 + i / 25);
            }
        std::mt19937 rng(5);
        std::normal_distribution<double> n(0.0, 1.0);
        std::uniform_real_distribution<double> u(-0.3, 0.3);
        for (int q = 0; q < 100000; ++q) {
            std::array<double, 3> p{n(rng), n(rng), n(rng)};
            const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (double& x : p) x *= (r + u(rng)) / l;
            v.sorgular.push_back(p);
        }
        return v;
    }();
    return hazir;
}

uint32_t kaba_kuvvet(const Veri& v, const std::array<double, 3>& p) {
    size_t en = 0;
    double en_d = hacim::uzaklik_karesi(p, v.kaynak.data());
    for (size_t t = 1; t < v.yuzler.size(); ++t)
        if (const double d = hacim::uzaklik_karesi(p, v.kaynak.data() + t * 9); d < en_d) en = t, en_d = d;
    return v.yuzler[en];
}

void Eslestirme(benchmark::State& durum) {
    const Veri& v = veri();
    double izgara = 0.0;  // seconds over all iterations
    for (auto _ : durum) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto e = Eslestirici::yeni(v.kaynak);
        uint32_t toplam = 0;
        for (const auto& p : v.sorgular) toplam += e.bul(p, v.yuzler);
        benchmark::DoNotOptimize(toplam);
        izgara += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Baseline, once: brute force over 1,000 of the queries, scaled to all of them.
    const auto bas = std::chrono::steady_clock::now();
    uint32_t toplam = 0;
    for (size_t q = 0; q < 1000; ++q) toplam += kaba_kuvvet(v, v.sorgular[q]);
    benchmark::DoNotOptimize(toplam);
    const double kaba = std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count() * 100.0;
    durum.counters["kaba_kuvvet_s"] = kaba;
    durum.counters["kaba_kuvvete_oran"] = izgara / static_cast<double>(durum.iterations()) / kaba;
}
BENCHMARK(Eslestirme)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
