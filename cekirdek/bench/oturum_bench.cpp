// Session benchmarks.
//  - Undo checkpoint of a document holding a 200 MB imported body, against the same checkpoint
//    without it (counter "oran"; about 1, because blobs are shared, not copied).
//  - Regeneration of a 30-feature sample part (time per regeneration, errors as a counter).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "olcum.h"
#include "oturum.h"

namespace {

using model::Eksen;
using model::Islem;
using model::Tur;

using test_ortak::sure;

Eksen ust(double z) { return Eksen{{0, 0, z}, {0, 0, 1}, {1, 0, 0}}; }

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

// A plate with holes, pockets, a boss, sweeps and patterns: 30 features.
model::Parca ornek_parca() {
    model::Parca p;
    p.kimlik = 1;
    p.ad = "Örnek";
    std::uint64_t k = 2;
    const auto ekle = [&](Tur t) { p.ozellikler.push_back({k++, "Ö", false, std::move(t)}); };
    ekle(Tur::Kutu{{}, 200, 100, 20, Islem::Ekle});                                   // 1
    for (int i = 0; i < 8; ++i) ekle(Tur::Delik{ust(20), 15.0 + 10 * i, 10, 5, 25});  // 2–9
    ekle(Tur::DogrusalDesen{{0, 1, 0}, 80, 2, std::nullopt});                         // 10
    ekle(Tur::Silindir{{{150, 50, 20}, {0, 0, 1}, {1, 0, 0}}, 20, 15, Islem::Ekle});  // 11
    ekle(Tur::Delik{ust(35), 150, 50, 10, 40});                                       // 12
    ekle(Tur::Delik{ust(35), 165, 50, 4, 10});                                        // 13
    ekle(Tur::DaireselDesen{{150, 50, 0}, {0, 0, 1}, 6, 360, std::nullopt});          // 14
    for (int i = 0; i < 4; ++i)                                                       // 15–18
        ekle(Tur::Kutu{ust(12), 20, 15, 10, Islem::Cikar});
    for (int i = 0; i < 4; ++i)
        p.ozellikler[p.ozellikler.size() - 4 + i].tur.al<Tur::Kutu>()->konum.o = {20.0 + 25 * i, 40,
                                                                                  12};
    model::Taslak kanal{ust(20), {model::TaslakOge::Kanal{{20, 75}, {90, 75}, 8}}};
    ekle(Tur::Ekstruzyon{kanal, 6, model::Yon::Ters, Islem::Cikar});  // 19
    model::Taslak cikinti{ust(20), {model::TaslakOge::Dikdortgen{{110, 5}, {130, 25}}}};
    ekle(Tur::Ekstruzyon{cikinti, 8, model::Yon::Normal, Islem::Ekle});  // 20
    model::Taslak cokgen{ust(28), {model::TaslakOge::Cokgen{{120, 15}, 6, 6, 0}}};
    ekle(Tur::Ekstruzyon{cokgen, 5, model::Yon::Ters, Islem::Cikar});  // 21
    model::Taslak halka{Eksen{{0, 0, 0}, {0, -1, 0}, {1, 0, 0}},
                        {model::TaslakOge::Dikdortgen{{185, 0}, {195, 5}}}};
    ekle(Tur::Dondurme{halka, {170, 0}, {0, 1}, 90, Islem::Ekle});                  // 22
    ekle(Tur::Kure{{{60, 50, 20}, {0, 0, 1}, {1, 0, 0}}, 8, Islem::Cikar});         // 23
    ekle(Tur::Koni{{{100, 80, 20}, {0, 0, 1}, {1, 0, 0}}, 6, 2, 10, Islem::Ekle});  // 24
    ekle(Tur::Silindir{{{30, 90, 0}, {0, 0, 1}, {1, 0, 0}}, 3, 20, Islem::Cikar});  // 25
    ekle(Tur::DogrusalDesen{{1, 0, 0}, 20, 5, std::nullopt});                       // 26
    ekle(Tur::Simit{{{150, 50, 20}, {0, 0, 1}, {1, 0, 0}}, 24, 2, Islem::Ekle});    // 27
    ekle(Tur::Delik{ust(20), 100, 50, 8, 30});                                      // 28
    ekle(Tur::Ayna{Eksen{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}});                        // 29
    ekle(Tur::Tasi{{10, 0, 0}, {0, 0, 1}, 15});                                     // 30
    return p;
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
