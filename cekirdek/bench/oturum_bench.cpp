// Session benchmarks.
//  - Undo checkpoint of a document holding a 200 MB imported body, against the same checkpoint
//    without it (counter "oran"; about 1, because blobs are shared, not copied).
//  - Regeneration of a 30-feature sample part (time per regeneration, errors as a counter).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "olcum.h"
#include "ornek_parca.h"
#include "oturum.h"

namespace {

using model::Islem;
using model::Tur;

using test_ortak::ornek_parca;
using test_ortak::sure;

// A document of 10 parts with 10 box features each.
model::Belge ornek_belge() {
    model::Belge b;
    std::uint64_t k = 1;
    for (int i = 0; i < 10; ++i) {
        model::Parca p;
        p.kimlik = k++;
        p.ad = "Parça";
        for (int j = 0; j < 10; ++j)
            p.ozellikler.push_back({k++, "Kutu", false, Tur::Kutu{{}, 10, 10, 10, Islem::Ekle}});
        b.parcalar.push_back(std::move(p));
    }
    b.sonraki_kimlik = k;
    return b;
}

void GeriNoktasiBuyukEk(benchmark::State& st) {
    Oturum ekli = Oturum::yeni(), eksiz = Oturum::yeni();
    ekli.belge = ornek_belge();
    eksiz.belge = ornek_belge();
    ekli.belge.ekler.push_back(
        std::make_shared<const model::Baytlar>(std::size_t{200} << 20, std::uint8_t{1}));
    double t_ekli = 0, t_eksiz = 0;
    for (auto _ : st) {
        t_eksiz += sure([&] { eksiz.geri_noktasi(); });
        t_ekli += sure([&] { ekli.geri_noktasi(); });
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["ekli_us"] = 1e6 * t_ekli / n;
    st.counters["eksiz_us"] = 1e6 * t_eksiz / n;
    st.counters["oran"] = t_eksiz > 0 ? t_ekli / t_eksiz : 0;
}

void HepsiniHesapla30Ozellik(benchmark::State& st) {
    Oturum o = Oturum::yeni();
    model::Belge b;
    b.parcalar.push_back(ornek_parca());
    b.sonraki_kimlik = 100;
    o.belgeyi_kur(std::move(b), std::nullopt);
    for (auto _ : st) o.hepsini_hesapla();
    st.counters["ozellik"] = static_cast<double>(o.belge.parcalar[0].ozellikler.size());
    st.counters["hata"] = static_cast<double>(o.hatalar(1).size());
    st.counters["ucgen"] = static_cast<double>(o.aglar.at(1)->yuz_nolari.size());
}

BENCHMARK(GeriNoktasiBuyukEk)->Unit(benchmark::kMicrosecond);
BENCHMARK(HepsiniHesapla30Ozellik)->Unit(benchmark::kMillisecond);

}  // namespace
