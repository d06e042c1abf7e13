// Display data of a 1-million-triangle result with deformation and outlines, against one plain
// copy of the 27 million floats of its surface stream. The counter `kopyaya_oran` is the ratio
// of one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "cae_gosterim.h"

namespace {

// A 500 × 1000 grid of quads, two triangles each, with a field, a vector field and values
// that vary over the surface.
const Sonuc& buyuk_sonuc() {
    static const Sonuc buyuk = [] {
        Sonuc s;
        s.tur = tanim::AnalizTuru::statik;
        const uint32_t nx = 501, ny = 1001;
        sonuc::Alan alan{"Gerilme", "MPa", {}};
        for (uint32_t j = 0; j < ny; ++j)
            for (uint32_t i = 0; i < nx; ++i) {
                const float x = 0.1f * float(i), y = 0.1f * float(j);
                s.noktalar.push_back({x, y, std::sin(x) * 0.5f});
                alan.degerler.push_back(std::cos(x) * std::sin(y));
                s.vektor.push_back({0.001f * y, 0.0f, 0.002f * x});
            }
        for (uint32_t j = 0; j + 1 < ny; ++j)
            for (uint32_t i = 0; i + 1 < nx; ++i) {
                const uint32_t a = j * nx + i;
                s.ucgenler.push_back({a, a + 1, a + nx + 1});
                s.ucgenler.push_back({a, a + nx + 1, a + nx});
            }
        s.ucgen_yuzleri.assign(s.ucgenler.size(), 1);
        s.alanlar.push_back(std::move(alan));
        return s;
    }();
    return buyuk;
}

void Hazirla(benchmark::State& durum) {
    const Sonuc& s = buyuk_sonuc();
    const cae_gosterim::Ayarlar ay{.deformasyon = true, .abarti = 2.0f, .cizgiler = true, .taban = 5.0f};
    double sure = 0.0;
    size_t yuzey = 0;
    for (auto _ : durum) {
        const auto t0 = std::chrono::steady_clock::now();
        auto g = cae_gosterim::hazirla(s, ay);
        benchmark::DoNotOptimize(g.yuzey.data());
        sure += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        yuzey = g.yuzey.size();
    }
    // Baseline, once per run: one plain copy of a stream of the same size.
    const std::vector<float> kaynak(yuzey, 1.0f);
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<float> kopya(kaynak);
    benchmark::DoNotOptimize(kopya.data());
    const double kopya_suresi = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    durum.counters["ucgen"] = static_cast<double>(s.ucgenler.size());
    durum.counters["kopya_s"] = kopya_suresi;
    durum.counters["kopyaya_oran"] = sure / static_cast<double>(durum.iterations()) / kopya_suresi;
}
BENCHMARK(Hazirla)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
