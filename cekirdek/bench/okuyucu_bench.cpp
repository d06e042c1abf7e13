// Import overhead of the geometry reader: reading a STEP file through the reader program (start,
// read, split, BREP bytes per body, answer) and decoding the bodies, against the same work in
// this process (read, split, BREP bytes per body, decode), best of 5 of each in the same run.
// Counters: "okuyucu_ms", "surec_ici_ms" and their ratio "oran"; the reader's absolute overhead
// is okuyucu_ms − surec_ici_ms.
#include "geometri_ornekleri.h"
#include "gecici_klasor.h"
#include "okuyucu.h"
#include "olcum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace test_ortak;

void coz(const std::vector<Baytlar>& govdeler) {
    for (const Baytlar& g : govdeler) om_sil(om_brep_oku(g.data(), g.size()));
}

std::vector<Baytlar> surec_icinde(const fs::path& yol) {
    SekilTut s(om_step_oku(yol.c_str()));
    std::vector<Baytlar> cikti;
    const int n = om_govde_sayisi(s.get());
    for (int i = 0; i < n; ++i) cikti.push_back(brep_baytlari(SekilTut(om_govde(s.get(), i)).get()));
    return cikti;
}

// 400 boxes 20 × 20 × 10, each with a Ø6 hole and 1 mm fillets on every edge, 30 mm apart.
SekilTut kutu_dizisi() {
    SekilTut kutu(om_kutu(cerceve(0, 0, 0).data(), 20, 20, 10));
    SekilTut delik(om_silindir(cerceve(10, 10, -1).data(), 3, 12));
    SekilTut delikli(om_bool(kutu.get(), delik.get(), 1));
    SekilTut yuvarlak(om_radyus(delikli.get(), 1, nullptr, 0));
    std::vector<SekilTut> kopyalar;
    std::vector<const OmSekil*> tut;
    for (int i = 0; i < 400; ++i) {
        const double m[12] = {1, 0, 0, 30.0 * (i % 20), 0, 1, 0, 30.0 * (i / 20), 0, 0, 1, 0};
        kopyalar.emplace_back(om_donustur(yuvarlak.get(), m));
        tut.push_back(kopyalar.back().get());
    }
    return SekilTut(om_birlesik(tut.data(), static_cast<int>(tut.size())));
}

void Ithal(benchmark::State& st, int tur) {
    static const fs::path klasor = fs::temp_directory_path() / "tavrin_okuyucu_bench";
    fs::create_directories(klasor);
    const fs::path yol = klasor / (std::to_string(tur) + ".step");
    if (!fs::exists(yol)) {
        SekilTut s = tur == 0   ? SekilTut(om_kutu(cerceve(0, 0, 0).data(), 10, 20, 30))
                     : tur == 1 ? kosebent()
                                : kutu_dizisi();
        om_step_yaz(s.get(), yol.c_str());
    }
    for (auto _ : st) {
        double okuyucu_en = 1e30, surec_en = 1e30;
        for (int i = 0; i < 5; ++i) {
            okuyucu_en = std::min(okuyucu_en, sure([&] {
                auto g = okuyucu::dosya_oku(yol, okuyucu::DosyaTuru::Step);
                if (!g) st.SkipWithError(g.hata().c_str());
                else coz(*g);
            }));
            surec_en = std::min(surec_en, sure([&] { coz(surec_icinde(yol)); }));
        }
        st.SetIterationTime(okuyucu_en);
        st.counters["okuyucu_ms"] = 1e3 * okuyucu_en;
        st.counters["surec_ici_ms"] = 1e3 * surec_en;
        st.counters["oran"] = okuyucu_en / surec_en;
        st.counters["dosya_kb"] = static_cast<double>(fs::file_size(yol)) / 1e3;
    }
}

}  // namespace

BENCHMARK_CAPTURE(Ithal, kutu, 0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ithal, kosebent, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ithal, dort_yuz_kutu, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
