// Input signature of an analysis on a part with 1,000 features: time per call (the model
// tree asks for it for every analysis at every draw).
#include <benchmark/benchmark.h>

#include <string>

#include "cae_oturum.h"

namespace {

void ImzaBinOzellik(benchmark::State& durum) {
    model::Belge b;
    model::Parca p{1, "Parça 1", {0.62f, 0.7f, 0.8f}, true, {}};
    for (std::uint64_t k = 2; k < 1002; ++k)
        p.ozellikler.push_back(model::Ozellik{k, "Kutu " + std::to_string(k - 1), false,
                                              model::Tur::Kutu{{}, 50.0 + 0.1 * double(k), 30, 20}});
    b.parcalar.push_back(std::move(p));
    tanim::Analiz a = tanim::Analiz::yeni(1002, tanim::AnalizTuru::statik, 1);
    a.kosullar = {tanim::Kosul::Sabit{{1, 2}}, tanim::Kosul::Kuvvet{{3}, {0, -1000, 0}}};
    b.analizler.push_back(a);
    for (auto _ : durum) benchmark::DoNotOptimize(cae_oturum::imza(b, a));
}
BENCHMARK(ImzaBinOzellik)->Unit(benchmark::kMicrosecond);

}  // namespace
