// The cost of regeneration's checks (results against the model space, the patterns' forecast,
// the sketch size limit, the shared deadlines of a feature and of a regeneration), measured with
// them and without them (yeniden::denetimler) in the same run, alternating:
//  - Denetim30Ozellik: regeneration of the 30-feature sample part (Oturum::hepsini_hesapla).
//  - DenetimKosebentIthal: a whole import of the bracket's STEP file (Oturum::ice_aktar: the
//    reader, then the new part's regeneration with its display mesh).
// Counters: the best time of each way in milliseconds, "denetimli_ms" and "denetimsiz_ms", and
// their ratio "oran" (with / without).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "geometri_ornekleri.h"
#include "olcum.h"
#include "ornek_parca.h"
#include "oturum.h"
#include "yeniden.h"

namespace {

// Times `is` with the checks and without them, `tur` times each per iteration, the way that
// goes first changing every time.
void karsilastir(benchmark::State& st, int tur, const std::function<void()>& is) {
    double en_iyi[2] = {1e30, 1e30};  // without, with
    for (auto _ : st) {
        for (int i = 0; i < 2 * tur; ++i) {
            const bool denetimli = ((i + i / 2) % 2) == 0;  // with, without, without, with, …
            yeniden::denetimler = denetimli;
            en_iyi[denetimli] = std::min(en_iyi[denetimli], test_ortak::sure(is));
        }
    }
    yeniden::denetimler = true;
    const double denetimli = en_iyi[1], denetimsiz = en_iyi[0];
    st.counters["denetimli_ms"] = 1e3 * denetimli;
    st.counters["denetimsiz_ms"] = 1e3 * denetimsiz;
    st.counters["oran"] = denetimli / denetimsiz;
}

void Denetim30Ozellik(benchmark::State& st) {
    Oturum o = Oturum::yeni();
    model::Belge b;
    b.parcalar.push_back(test_ortak::ornek_parca());
    b.sonraki_kimlik = 100;
    o.belgeyi_kur(std::move(b), std::nullopt);
    if (!o.hatalar(1).empty()) st.SkipWithError(o.hatalar(1)[0].second.c_str());
    karsilastir(st, 10, [&] { o.hepsini_hesapla(); });
}

void DenetimKosebentIthal(benchmark::State& st) {
    const std::filesystem::path klasor =
        std::filesystem::temp_directory_path() / "tavrin_denetim_bench";
    std::filesystem::create_directories(klasor);
    const std::filesystem::path yol = klasor / "kosebent.step";
    if (om_step_yaz(test_ortak::kosebent().get(), yol.c_str()) != 1)
        st.SkipWithError(om_son_hata());
    karsilastir(st, 30, [&] {
        Oturum o = Oturum::yeni();
        if (auto n = o.ice_aktar(yol); !n) st.SkipWithError(n.hata().c_str());
    });
}

BENCHMARK(Denetim30Ozellik)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(DenetimKosebentIthal)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
