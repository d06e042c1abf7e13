// The solve body's two early exits, measured:
//  - AgdaIptal: a 60 mm cube at h = 1.3 (about half a million tetrahedra, minutes of meshing),
//    cancelled 0.5 s after the meshing stage was reported. "iptal_ms" = the time from setting
//    the cancel flag to the outcome "İptal edildi" (the stop reaches Netgen within one 10 ms
//    question); "iptal_payi" = that time / the 0.5 s the mesher ran before it.
//  - BuyukAgReddi: h = 0.1 on the 100 × 10 × 10 cantilever and h = 0.05 on a 100 × 40 × 23 box,
//    refused by the size estimate before meshing. "red_ms" = the time per refusal, "tepe_mb" =
//    the process's peak resident memory over the refusals (its start-up included).
// Run: build/cekirdek/cekirdek_bench --benchmark_filter='AgdaIptal|BuyukAgReddi'
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "cae_cozum.h"
#include "cae_oturum.h"
#include "olcum.h"
#include "om.h"

namespace {

using test_ortak::sure;

// The solve input of a box with a static analysis (no conditions: the driver never runs).
cae_oturum::CozumGirdisi kutu_girdisi(double x, double y, double z, double h) {
    const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    tanim::Analiz a;
    a.tur = tanim::AnalizTuru::statik;
    a.ag = {h, 3};
    return {a, occ::Sekil(om_kutu(xy, x, y, z))};
}

Netice<Sonuc> surucu_yok(const tanim::Analiz&, const HacimAgi&, const cozum::Ilerleme&) {
    return Hata{"sürücü çağrıldı"};
}

void AgdaIptal(benchmark::State& st) {
    const cae_oturum::CozumGirdisi girdi = kutu_girdisi(60, 60, 60, 1.3);
    cae_cozum::deneme::fiziksel_bellek = 1e15;  // past the size guard
    double toplam = 0;
    for (auto _ : st) {
        std::atomic<bool> iptal{false}, asamada{false};
        const cozum::Ilerleme il{[&](std::string_view) {
                                     asamada = true;
                                     asamada.notify_all();
                                 },
                                 iptal};
        std::chrono::steady_clock::time_point basildi;
        std::thread basan([&] {
            asamada.wait(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            basildi = std::chrono::steady_clock::now();
            iptal = true;
        });
        const Netice<Sonuc> s = cae_cozum::cozumle(girdi, il, surucu_yok);
        const auto bitti = std::chrono::steady_clock::now();
        basan.join();
        if (s || s.hata() != "İptal edildi") {
            st.SkipWithError(s ? "sonuç çıktı" : s.hata().c_str());
            break;
        }
        toplam += std::chrono::duration<double>(bitti - basildi).count();
    }
    cae_cozum::deneme::fiziksel_bellek = 0;
    const double n = double(st.iterations());
    st.counters["iptal_ms"] = 1e3 * toplam / n;
    st.counters["iptal_payi"] = toplam / n / 0.5;
}
BENCHMARK(AgdaIptal)->Unit(benchmark::kMillisecond)->Iterations(5);

void BuyukAgReddi(benchmark::State& st) {
    const cae_oturum::CozumGirdisi kiris = kutu_girdisi(100, 10, 10, 0.1);
    const cae_oturum::CozumGirdisi kutu = kutu_girdisi(100, 40, 23, 0.05);
    std::atomic<bool> iptal{false};
    const cozum::Ilerleme il{nullptr, iptal};
    double toplam = 0;
    for (auto _ : st) {
        for (const cae_oturum::CozumGirdisi* g : {&kiris, &kutu}) {
            Netice<Sonuc> s = Hata{std::string()};
            toplam += sure([&] { s = cae_cozum::cozumle(*g, il, surucu_yok); });
            if (s || !s.hata().starts_with("Ağ çok büyük olur")) {
                st.SkipWithError(s ? "sonuç çıktı" : s.hata().c_str());
                return;
            }
        }
    }
    st.counters["red_ms"] = 1e3 * toplam / (2.0 * double(st.iterations()));
    st.counters["tepe_mb"] = test_ortak::bellek("VmHWM:") / (1024.0 * 1024.0);
}
BENCHMARK(BuyukAgReddi)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
