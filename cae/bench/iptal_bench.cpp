// How soon a cancel answers during the subspace iteration: the 50-mode modal analysis of a
// clamped beam of 50,700 unknowns through `cozum::coz`. Once the second pass has been reported,
// another thread waits a given delay, sets the flag and notes the moment; the figure is the
// time from that moment to the return of "İptal edildi" ("gecikme_s", the largest over the
// delays, which land in different steps of a pass). Run by hand:
//   cae_bench --benchmark_filter=Iptal
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "../tests/izgara.h"
#include "cozum.h"

namespace {

using Saat = std::chrono::steady_clock;

void iptal_gecikmesi(benchmark::State& st) {
    const auto ag = izgara::kutu(50, 6, 6, 200, 20, 20).ikinci_derece();
    tanim::Analiz a = tanim::Analiz::yeni(1, tanim::AnalizTuru::modal, 1);
    a.mod_sayisi = 50;
    a.kosullar.push_back(tanim::Kosul{tanim::Kosul::Sabit{{1}}});
    for (auto _ : st) {
        double en_cok = 0;
        int iptal_sayisi = 0;
        for (const int gecikme_ms : {0, 150, 400, 800, 1300}) {
            std::atomic<bool> iptal{false};
            std::mutex kilit;
            std::condition_variable uyan;
            bool ikinci_tur = false;
            Saat::time_point istendi{};
            const cozum::Ilerleme il{[&](std::string_view m) {
                                         if (m != "Doğal frekanslar: yineleme 2") return;
                                         const std::lock_guard k(kilit);
                                         ikinci_tur = true;
                                         uyan.notify_one();
                                     },
                                     iptal};
            std::thread isteyen([&] {
                std::unique_lock k(kilit);
                uyan.wait(k, [&] { return ikinci_tur; });
                k.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(gecikme_ms));
                istendi = Saat::now();
                iptal = true;
            });
            auto s = cozum::coz(a, *ag, il);
            {
                // A run that ended before the second pass never wakes the other thread.
                const std::lock_guard k(kilit);
                ikinci_tur = true;
                uyan.notify_one();
            }
            isteyen.join();
            const auto bitti = Saat::now();
            if (!s && s.hata() == cozum::IPTAL_EDILDI) {
                ++iptal_sayisi;
                en_cok = std::max(en_cok, std::chrono::duration<double>(bitti - istendi).count());
            }
        }
        st.SetIterationTime(en_cok);
        st.counters["gecikme_s"] = en_cok;
        st.counters["iptal_edilen"] = iptal_sayisi;
    }
}

BENCHMARK(iptal_gecikmesi)->Name("Iptal/kiris_50x6x6/modal_50")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
