// Measurements of the sparse factorisation, its solves and the subspace iteration on
// structured meshes clamped on face 1. Run by hand on a quiet machine (best of 3), e.g.
//   cae_bench --benchmark_filter=kiris_50
// Each case is one timed run; the summary rows give the ratios of the thread sweep.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "../tests/izgara.h"
#include "cozum.h"
#include "olcum.h"
#include "ortam.h"

namespace {

using Saat = std::chrono::steady_clock;

// The name does more than label a case: yapi, faktor and sureler use it as their key, so two cases
// with the same name would share one mesh, one factor and one set of times.
struct Durum {
    const char* ad;
    unsigned nx, ny, nz;
    double lx, ly, lz;
};

const Durum DURUMLAR[] = {
    {"kiris_50x6x6", 50, 6, 6, 200, 20, 20},       // about 50,700 free dofs
    {"kiris_100x10x10", 100, 10, 10, 200, 20, 20},  // 264,600
    {"kup_22", 22, 22, 22, 100, 100, 100},          // 267,300
};

// Builds the case's structure on first use and keeps it for the whole process, so later benchmarks
// reuse it and the returned reference stays valid after the call.
const izgara::Yapi& yapi(const Durum& d) {
    static std::map<std::string, std::unique_ptr<izgara::Yapi>> onbellek;
    auto& y = onbellek[d.ad];
    if (!y)
        y = std::make_unique<izgara::Yapi>(
            izgara::yapi_kur(*izgara::kutu(d.nx, d.ny, d.nz, d.lx, d.ly, d.lz).ikinci_derece(), {1}));
    return *y;
}

// The factor of a case's stiffness, made once (with the thread rule in force at that time).
const Faktor* faktor(const Durum& d, std::string& hata) {
    static std::map<std::string, std::unique_ptr<Faktor>> onbellek;
    auto& f = onbellek[d.ad];
    // A failed factorisation leaves the map entry null, so the next call for that case tries
    // again; hata is written only on that path.
    if (!f) {
        auto n = yapi(d).K.faktor();
        if (!n) {
            hata = n.hata();
            return nullptr;
        }
        f = std::make_unique<Faktor>(std::move(n).deger());
    }
    return f.get();
}

// The case's factor, or nullptr after marking the benchmark skipped with the reason.
const Faktor* faktor_ya_da_atla(benchmark::State& st, const Durum& d) {
    std::string hata;
    const Faktor* f = faktor(d, hata);
    if (!f) st.SkipWithError(hata.c_str());
    return f;
}

// Filled by faktor_olc and read by ozet, which therefore has to run after the timed cases.
std::map<std::string, std::map<int, double>> sureler;  // case → thread count (0 default) → s

void faktor_olc(benchmark::State& st, const Durum* d, int is) {
    // Fetched before the clock starts, so meshing and assembly stay out of the measured time.
    const izgara::Yapi& y = yapi(*d);
    // The thread count for this run; 0 leaves the variable unset (the default rule).
    const std::string sayi = std::to_string(is);
    test_ortak::Ortam ortam("OPENBLAS_NUM_THREADS", is > 0 ? sayi.c_str() : nullptr);
    for (auto _ : st) {
        test_ortak::tepeyi_sifirla();
        const auto bas = Saat::now();
        auto f = y.K.faktor();
        const double t = std::chrono::duration<double>(Saat::now() - bas).count();
        if (!f) {
            st.SkipWithError(f.hata().c_str());
            return;
        }
        st.SetIterationTime(t);
        const auto& b = f->bilgi();
        st.counters["serbest"] = double(y.K.boyut);
        st.counters["flop"] = b.flop;
        // For example, 2e11 operations in 4 s give 50.
        st.counters["GFLOP/s"] = b.flop / t / 1e9;
        st.counters["nnz(L)"] = b.lnz;
        st.counters["xsize"] = b.xsize;
        // VmHWM is the peak of the whole process, so the mesh, the matrices and any cached factors
        // in memory count towards this ratio too.
        st.counters["tepe/8xsize"] = b.xsize > 0 ? test_ortak::bellek("VmHWM:") / (8 * b.xsize) : 0;
        st.counters["is"] = b.is_parcacigi;
        auto& s = sureler[d->ad][is];
        // A new map entry starts at 0, which here means no time yet; after that the smaller time
        // stays, so repeats of 3.2, 2.9 and 3.0 s leave 2.9.
        s = s == 0 ? t : std::min(s, t);
    }
}

void ozet(benchmark::State& st, const Durum* d) {
    // The library expects the state's loop to be run, though there is nothing to time: the ratios
    // come from times already stored.
    for (auto _ : st) {
    }
    const auto& s = sureler[d->ad];
    // A filter can leave out either run, and the at calls below would then throw.
    if (!s.count(0) || !s.count(1)) {
        st.SkipWithError("önce varsayılan ve tek iş parçacıklı ölçüm çalışmalı");
        return;
    }
    // The search covers fixed counts only, since key 0 is the default rule. Keys rise and the
    // comparison is strict, so a tie goes to fewer threads. With 3.0 s by default, 8.0 s on one
    // thread and 2.5 s on four, the ratios are 1.2 and 0.375 and the best count is 4.
    double en_iyi = s.at(1);
    int en_iyi_sayi = 1;
    for (const auto& [n, t] : s)
        if (n > 0 && t < en_iyi) en_iyi = t, en_iyi_sayi = n;
    st.counters["varsayilan/en_iyi"] = s.at(0) / en_iyi;
    st.counters["varsayilan/tek"] = s.at(0) / s.at(1);
    st.counters["en_iyi_sayi"] = en_iyi_sayi;
}

// Compares 14 separate solves with one block solve of the same right-hand sides, using the cached
// factor so that no factorisation is timed.
void cozum_olc(benchmark::State& st, const Durum* d) {
    const izgara::Yapi& y = yapi(*d);
    const Faktor* f = faktor_ya_da_atla(st, *d);
    if (!f) return;
    const std::size_t n = y.K.boyut;
    std::vector<std::vector<double>> b(14, std::vector<double>(n));
    // Repeatable whole values from -8 to 8. The shift by j makes the 14 columns differ: their
    // first entries are -8, 5, 1 and so on.
    for (std::size_t j = 0; j < 14; ++j)
        for (std::size_t i = 0; i < n; ++i) b[j][i] = double((i * 7 + j * 13) % 17) - 8.0;
    for (auto _ : st) {
        auto bas = Saat::now();
        for (const auto& v : b) benchmark::DoNotOptimize(f->coz(v));
        const double tekler = std::chrono::duration<double>(Saat::now() - bas).count();
        bas = Saat::now();
        benchmark::DoNotOptimize(f->coz_cok(b));
        const double blok = std::chrono::duration<double>(Saat::now() - bas).count();
        st.SetIterationTime(tekler + blok);
        st.counters["tek_cozum_s"] = tekler / 14;
        st.counters["blok14_s"] = blok;
        // Below 1 the block solve is the quicker: 2.8 s for the singles and 1.4 s for the block
        // give 0.5.
        st.counters["blok/14tek"] = blok / tekler;
        st.counters["is"] = f->bilgi().is_parcacigi;
    }
}

void altuzay_olc(benchmark::State& st, const Durum* d, std::size_t k) {
    const izgara::Yapi& y = yapi(*d);
    const Faktor* f = faktor_ya_da_atla(st, *d);
    if (!f) return;
    // Nothing sets this flag, so the iteration is never cancelled from here.
    std::atomic<bool> iptal{false};
    const cozum::Ilerleme il{[](std::string_view) {}, iptal};
    const Seyrek& M = y.M;
    const cozum::Operator op = [&M](std::span<const double> x, std::span<double> o) { M.carp(x, o); };
    for (auto _ : st) {
        cozum::AltuzayOlcumu o;
        const auto bas = Saat::now();
        auto s = cozum::altuzay(*f, op, k, il, "Doğal frekanslar", &o);
        const double t = std::chrono::duration<double>(Saat::now() - bas).count();
        if (!s) {
            st.SkipWithError(s.hata().c_str());
            return;
        }
        st.SetIterationTime(t);
        st.counters["tur"] = o.tur;
        // The times below are divided by this pass count, so runs that need different numbers of
        // passes can be compared.
        st.counters["cozum_s/tur"] = o.cozum_suresi / o.tur;
        st.counters["operator_s/tur"] = o.operator_suresi / o.tur;
        st.counters["yogun_s/tur"] = o.yogun_suresi / o.tur;
        st.counters["lambda1"] = s->front().lambda;
    }
}

// Initialising this constant registers the benchmarks before main runs. The pointers to the cases
// stay valid because DURUMLAR has static storage.
const int kayit = [] {
    const int P = int(std::max(1u, std::thread::hardware_concurrency()));
    for (const Durum& d : DURUMLAR) {
        const std::string ad = d.ad;
        benchmark::RegisterBenchmark(("Faktor/" + ad + "/varsayilan").c_str(), faktor_olc, &d, 0)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
        for (int is = 1; is <= P; ++is)
            benchmark::RegisterBenchmark(("Faktor/" + ad + "/is:" + std::to_string(is)).c_str(), faktor_olc, &d, is)
                ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
        // Registered after the default and fixed-count runs of its case, whose times it reads.
        benchmark::RegisterBenchmark(("Faktor/" + ad + "/ozet").c_str(), ozet, &d)->Iterations(1);
        benchmark::RegisterBenchmark(("Cozum/" + ad + "/1_ve_14").c_str(), cozum_olc, &d)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    }
    for (std::size_t k : {6, 20, 50})
        benchmark::RegisterBenchmark(("Altuzay/kiris_100x10x10/k:" + std::to_string(k)).c_str(), altuzay_olc,
                                     &DURUMLAR[1], k)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    return 0;
}();

}  // namespace
