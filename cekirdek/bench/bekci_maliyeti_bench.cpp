// The watchdog's cost: the same work with the bridge's limits on (the watchdog is handed to
// every long kernel algorithm) and off (no indicator at all), in the same iteration.
//  - BekciMaliyeti/0: regeneration of the 30-feature sample part with its display mesh.
//  - BekciMaliyeti/1: reading the bracket's STEP file.
// "oran" = time with the watchdog / time without.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "geometri_ornekleri.h"
#include "olcum.h"
#include "oran.h"
#include "ornek_parca.h"
#include "yeniden.h"

namespace {

using test_ortak::Oran;
using test_ortak::sure;

void BekciMaliyeti(benchmark::State& st) {
    const model::Parca parca = test_ortak::ornek_parca();
    const std::filesystem::path yol = std::filesystem::temp_directory_path() /
                                      ("tavrin-bekci-maliyeti-" + std::to_string(getpid()) + ".step");
    {
        const test_ortak::SekilTut k = test_ortak::kosebent();
        if (om_step_yaz(k.get(), yol.c_str()) != 1) std::abort();
    }
    const auto is = [&] {
        if (st.range(0) == 0) {
            ParcaSonucu s = yeniden::hesapla(parca, {});
            if (!s.hatalar.empty() || !s.govde) std::abort();
            const occ::Ag ag = yeniden::gorunum_agi(s.govde, 0.002, 0.35);
            if (ag.bos()) std::abort();
        } else {
            OmSekil* s = om_step_oku(yol.c_str());
            if (s == nullptr) std::abort();
            om_sil(s);
        }
    };
    double sure_sn = 0, bellek = 0;
    om_sinirlari_oku(&sure_sn, &bellek);
    Oran oran{"bekcili_ms", "bekcisiz_ms"};
    // The two ways take turns at going first.
    bool bekcili_once = false;
    for (auto _ : st) {
        for (int k = 0; k < 2; ++k) {
            const bool bekcili = (k == 0) == bekcili_once;
            om_sinirlari_koy(bekcili ? sure_sn : 0, bekcili ? bellek : 0);
            (bekcili ? oran.olculen : oran.taban) += sure(is);
        }
        bekcili_once = !bekcili_once;
    }
    om_sinirlari_koy(sure_sn, bellek);
    oran.yaz(st);
    std::filesystem::remove(yol);
}
BENCHMARK(BekciMaliyeti)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
