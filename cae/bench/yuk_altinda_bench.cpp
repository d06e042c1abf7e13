// The thread rule of the factorisation under load: the 50,700-dof static of a clamped beam
// (factor + one solve) with N busy loops running beside it, N = 0 and N = processors − 1.
// Settings, interleaved (in an order rotated each round), three rounds, medians:
//   - the default rule (variable unset);
//   - the same with the OpenMP dyn-var set by this benchmark on its own thread before the
//     factorisation ("varsayilan/dyn": the library's default must already be as good);
//   - 1, 4, 8 and 12 fixed threads (OPENBLAS_NUM_THREADS): "varsayilan/en_iyi" is the default
//     rule over the best fixed count.
// For every setting the process's processor time per wall second of the solve is kept too;
// "tek_is_islemci/duvar" is that of the one-thread setting (an idle OpenMP team spinning
// beside a one-thread solve shows as more than 1). Run by hand:
//   cae_bench --benchmark_filter=YukAltinda
// Under load, single runs of one setting vary two to three times: read the medians.
#include <benchmark/benchmark.h>

#include <omp.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../tests/izgara.h"
#include "cozum.h"
#include "mesgul_donguler.h"
#include "ortam.h"

namespace {

using Saat = std::chrono::steady_clock;

const izgara::Yapi& kiris() {
    static const izgara::Yapi y =
        izgara::yapi_kur(*izgara::kutu(50, 6, 6, 200, 20, 20).ikinci_derece(), {1});  // 50,700 dofs
    return y;
}

double medyan(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Settings: 0 = the default rule (variable unset), −1 = the same with dyn-var set here, else
// that many threads.
constexpr int DYN = -1;
constexpr std::array<int, 6> AYARLAR{0, DYN, 1, 4, 8, 12};

double islemci_suresi() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

std::string ad(int ayar) {
    return ayar == 0 ? "varsayilan" : ayar == DYN ? "dyn" : "is" + std::to_string(ayar);
}

void yuk_altinda(benchmark::State& st, unsigned mesgul) {
    const izgara::Yapi& y = kiris();
    std::vector<double> b(y.K.boyut);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = double((i * 7) % 17) - 8.0;
    for (auto _ : st) {
        const MesgulDonguler donguler(mesgul);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the loops take hold
        std::array<std::vector<double>, AYARLAR.size()> sureler, yogunluk;
        std::vector<double> secilen, bos;
        for (std::size_t tur = 0; tur < 3; ++tur)
            for (std::size_t j = 0; j < AYARLAR.size(); ++j) {
                // Each round starts one setting further on, so that no setting always follows
                // the same one (a 12-thread run leaves its workers spinning for a moment), and a
                // short pause lets the previous run's workers settle.
                const std::size_t a = (j + tur) % AYARLAR.size();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                const std::string sayi = std::to_string(AYARLAR[a]);
                const test_ortak::Ortam ortam("OPENBLAS_NUM_THREADS",
                                              AYARLAR[a] > 0 ? sayi.c_str() : nullptr);
                if (AYARLAR[a] == DYN) omp_set_dynamic(1);
                const double islemci_bas = islemci_suresi();
                const auto bas = Saat::now();
                auto f = y.K.faktor();
                if (!f) {
                    st.SkipWithError(f.hata().c_str());
                    return;
                }
                benchmark::DoNotOptimize(f->coz(b));
                const double duvar = std::chrono::duration<double>(Saat::now() - bas).count();
                sureler[a].push_back(duvar);
                yogunluk[a].push_back((islemci_suresi() - islemci_bas) / duvar);
                if (AYARLAR[a] == 0) {
                    secilen.push_back(f->bilgi().is_parcacigi);
                    bos.push_back(f->bilgi().bos_islemci);
                }
            }
        double en_iyi = 1e300;
        int en_iyi_sayi = 0;
        for (std::size_t a = 0; a < AYARLAR.size(); ++a) {
            const double m = medyan(sureler[a]);
            st.counters[ad(AYARLAR[a]) + "_s"] = m;
            st.counters[ad(AYARLAR[a]) + "_islemci/duvar"] = medyan(yogunluk[a]);
            if (AYARLAR[a] > 0 && m < en_iyi) en_iyi = m, en_iyi_sayi = AYARLAR[a];
        }
        st.SetIterationTime(medyan(sureler[0]));
        st.counters["varsayilan/en_iyi"] = medyan(sureler[0]) / en_iyi;
        st.counters["varsayilan/dyn"] = medyan(sureler[0]) / medyan(sureler[1]);
        st.counters["tek_is_islemci/duvar"] = medyan(yogunluk[2]);
        st.counters["en_iyi_sayi"] = en_iyi_sayi;
        st.counters["secilen_is"] = medyan(secilen);
        st.counters["bos_islemci"] = medyan(bos);
        st.counters["mesgul"] = double(donguler.sayi());
    }
}

const int kayit = [] {
    const unsigned P = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned n : {0u, P - 1})
        benchmark::RegisterBenchmark(
            ("YukAltinda/kiris_50x6x6/mesgul:" + std::to_string(n)).c_str(), yuk_altinda, n)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return 0;
}();

}  // namespace
