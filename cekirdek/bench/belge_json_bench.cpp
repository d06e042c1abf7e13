// Writing and reading a large document (1,000 parts × 20 features), against nlohmann-json's
// DOM parse and dump of the same bytes as the baseline. Report the ratios of one run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "../tests/model_ornek.h"
#include "model.h"

namespace {

// Built once on first use and then shared by reference, so each benchmark works on the same
// document and none may change it.
const model::Belge& buyuk_belge() {
    static const model::Belge belge = [] {
        model::Belge b;
        std::uint64_t kimlik = 1;
        for (int p = 0; p < 1000; ++p) {
            model::Parca parca = model_ornek::her_turlu_parca(kimlik);
            // Four more features: extrusions of a sketch with 24 elements.
            model::Taslak taslak = model_ornek::ornek_taslak();
            // A separate copy is needed because a vector must not be given its own range to
            // insert. Three rounds on top of the original make the list four times as long, 6
            // elements becoming 24.
            const std::vector<model::TaslakOge> alti = taslak.ogeler;
            for (int k = 0; k < 3; ++k) taslak.ogeler.insert(taslak.ogeler.end(), alti.begin(), alti.end());
            // Features already in the part stay; only the new places up to 20 are filled, with
            // copies whose kimlik of 0 is replaced by the loop below.
            parca.ozellikler.resize(20, model::Ozellik{0, "Ekstrüzyon", false, model::Tur::Ekstruzyon{taslak, 12.5}});
            for (model::Ozellik& o : parca.ozellikler) o.kimlik = ++kimlik;
            parca.kimlik = kimlik++;
            b.parcalar.push_back(std::move(parca));
        }
        b.sonraki_kimlik = kimlik;
        return b;
    }();
    return belge;
}

// The text comes from belge_yaz, so both readers parse identical bytes.
const std::string& buyuk_metin() {
    static const std::string metin = model::belge_yaz(buyuk_belge());
    return metin;
}

void Boyut(benchmark::State& durum) {
    for (auto _ : durum) benchmark::DoNotOptimize(buyuk_metin().size());
    durum.counters["bayt"] = static_cast<double>(buyuk_metin().size());
}
// One pass is enough, since the size is fixed and later calls only return the stored text.
BENCHMARK(Boyut)->Iterations(1);

void BelgeYaz(benchmark::State& durum) {
    const model::Belge& b = buyuk_belge();
    for (auto _ : durum) benchmark::DoNotOptimize(model::belge_yaz(b));
    // Asked for after the loop, so a first build of the text isn't timed.
    durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * buyuk_metin().size()));
}

void BelgeOku(benchmark::State& durum) {
    const std::string& s = buyuk_metin();
    for (auto _ : durum) {
        auto n = model::belge_oku(s);
        if (!n) durum.SkipWithError(n.hata().c_str());
        benchmark::DoNotOptimize(n);
    }
    durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * s.size()));
}

void TemelDomAyristirma(benchmark::State& durum) {
    const std::string& s = buyuk_metin();
    // The temporary DOM is destroyed within the iteration, so freeing it is timed too, as it is
    // for n in BelgeOku.
    for (auto _ : durum) benchmark::DoNotOptimize(nlohmann::json::parse(s));
    durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * s.size()));
}

void TemelDomYazma(benchmark::State& durum) {
    // Parsed once outside the loop, leaving only dump() to be timed.
    const nlohmann::json dom = nlohmann::json::parse(buyuk_metin());
    for (auto _ : durum) benchmark::DoNotOptimize(dom.dump());
    durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * buyuk_metin().size()));
}

// Each baseline is registered right before its counterpart.
BENCHMARK(TemelDomAyristirma)->Unit(benchmark::kMillisecond);
BENCHMARK(BelgeOku)->Unit(benchmark::kMillisecond);
BENCHMARK(TemelDomYazma)->Unit(benchmark::kMillisecond);
BENCHMARK(BelgeYaz)->Unit(benchmark::kMillisecond);

}  // namespace
