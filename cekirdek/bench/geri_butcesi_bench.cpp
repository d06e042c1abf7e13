// The undo history within its memory budget.
//  - Twenty edits (suppress and unsuppress) of the 30-feature sample part with the budget and
//    without it (snapshots not measured), interleaved edit by edit in one run: counter "oran",
//    about 1, and "olcum_payi", the time of measuring the snapshots as a share of the edits.
//  - Twenty edits of a document of 2.9 million suppressed features (about 550 MB in memory):
//    resident memory against the budget plus the document (counters in MB, "pay_mb" is what
//    is left of the 500 MB allowance, negative when exceeded), the undo steps kept, and
//    whether undoing them all comes back to the document after the first kept step, and
//    whether an edit forced out of memory left everything in place. It takes
//    about the budget (one eighth of physical memory) in memory and runs once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <optional>

#include "olcum.h"
#include "ornek_parca.h"
#include "oturum.h"

namespace {

using test_ortak::bellek;
using test_ortak::ornek_parca;
using test_ortak::sure;

void YirmiDuzenleme30Ozellik(benchmark::State& st) {
    const auto kur = [](std::optional<std::size_t> butce) {
        Oturum o = Oturum::yeni();
        model::Belge b;
        b.parcalar.push_back(ornek_parca());
        b.sonraki_kimlik = 100;
        o.belgeyi_kur(std::move(b), std::nullopt);
        o.geri_butcesi = butce;
        return o;
    };
    Oturum butceli = kur(Oturum::varsayilan_geri_butcesi()), butcesiz = kur(std::nullopt);
    const auto& ozellikler = butceli.belge.parcalar[0].ozellikler;
    double t_butceli = 0, t_butcesiz = 0, t_olcum = 0;
    std::size_t hata = 0;
    for (auto _ : st) {
        for (int i = 0; i < 20; ++i) {
            // Each edit suppresses or unsuppresses one of the later features.
            const model::Ozellik& oz =
                ozellikler[ozellikler.size() - 1 - static_cast<std::size_t>(i % 10)];
            const std::uint64_t k = oz.kimlik;
            const bool b = !oz.bastirildi;
            t_butcesiz += sure([&] { hata += !butcesiz.bastir(1, k, b); });
            t_butceli += sure([&] { hata += !butceli.bastir(1, k, b); });
            t_olcum += sure([&] { benchmark::DoNotOptimize(model::bellek_boyu(butceli.belge)); });
        }
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["butceli_ms"] = 1e3 * t_butceli / n;
    st.counters["butcesiz_ms"] = 1e3 * t_butcesiz / n;
    st.counters["oran"] = t_butcesiz > 0 ? t_butceli / t_butcesiz : 0;
    // The measuring alone, the budget's only cost an unbounded history does not have, as a
    // share of the edits: free of the noise of a loaded machine.
    st.counters["olcum_payi"] = t_butcesiz > 0 ? t_olcum / t_butcesiz : 0;
    st.counters["hata"] = static_cast<double>(hata);
}

void BuyukBelgeYirmiDuzenleme(benchmark::State& st) {
    constexpr std::uint64_t kOzellik = 2'900'000;
    constexpr double kMb = 1 << 20;
    for (auto _ : st) {
        const double taban = bellek("VmRSS:");
        Oturum o = Oturum::yeni();
        {
            model::Belge b;
            b.parcalar.push_back({1, "Parça 1", {0.62f, 0.7f, 0.8f}, true, {}});
            auto& liste = b.parcalar[0].ozellikler;
            liste.reserve(kOzellik);
            for (std::uint64_t i = 0; i < kOzellik; ++i)
                liste.push_back(
                    {i + 2, "Kutu", true, model::Tur::Kutu{{}, 1, 1, 1, model::Islem::Ekle}});
            b.sonraki_kimlik = kOzellik + 2;
            o.belgeyi_kur(std::move(b), std::nullopt);
        }
        const double belge = bellek("VmRSS:") - taban;
        const std::size_t butce = *o.geri_butcesi;
        test_ortak::tepeyi_sifirla();
        std::size_t hata = 0;
        for (std::uint64_t i = 0; i < 20; ++i) hata += !o.bastir(1, 2 + i, false);
        const double tepe = bellek("VmHWM:") - taban;
        const double simdi = bellek("VmRSS:") - taban;
        const std::size_t adim = o.geri.size();

        // An edit that runs out of memory after its change changes nothing.
        o.adim_kancasi = [] { throw std::bad_alloc(); };
        const bool reddedildi = !o.bastir(1, 100, false);
        o.adim_kancasi = nullptr;
        const bool yerinde = reddedildi && o.geri.size() == adim && o.ileri.empty() &&
                             o.belge.parcalar[0].ozellikler[98].bastirildi;

        // Undo every kept step: feature 2 + (20 - adim) is suppressed again, the ones before
        // it stay unsuppressed (their steps were dropped).
        for (std::size_t i = 0; i < adim; ++i) o.geri_al();
        const auto& l = o.belge.parcalar[0].ozellikler;
        const std::size_t ilk = 20 - adim;
        const bool dogru =
            l[ilk].bastirildi && (ilk == 0 || !l[ilk - 1].bastirildi) && o.geri.empty();

        st.counters["butce_mb"] = static_cast<double>(butce) / kMb;
        st.counters["belge_mb"] = belge / kMb;
        st.counters["adim_mb"] = static_cast<double>(model::bellek_boyu(o.belge)) / kMb;
        st.counters["tepe_mb"] = tepe / kMb;
        st.counters["son_mb"] = simdi / kMb;
        st.counters["pay_mb"] = (static_cast<double>(butce) + belge + 500 * kMb - tepe) / kMb;
        st.counters["adim"] = static_cast<double>(adim);
        st.counters["geri_dogru"] = dogru ? 1 : 0;
        st.counters["bellek_hatasi_yerinde"] = yerinde ? 1 : 0;
        st.counters["hata"] = static_cast<double>(hata);
    }
}

BENCHMARK(YirmiDuzenleme30Ozellik)->Unit(benchmark::kMillisecond);
BENCHMARK(BuyukBelgeYirmiDuzenleme)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
