// Ithal: import overhead of the geometry reader: reading a STEP file through the reader program
// (start, read, split, BREP bytes per body, answer; no mesh trial) and decoding the bodies,
// against the same work in this process (read, split, BREP bytes per body, decode), best of 5
// of each in the same run. Counters: "okuyucu_ms", "surec_ici_ms" and their ratio "oran"; the
// reader's absolute overhead is okuyucu_ms − surec_ici_ms.
//
// AgDenemesi: a whole import of the session (Oturum::ice_aktar: the reader, then the new parts'
// regeneration with their display meshes) with the reader's display-mesh trial, against the
// same import without it, where regeneration meshes every body itself; best of 3 of each in the
// same run. Counters "denemeli_ms", "denemesiz_ms" and their ratio "oran".
#include "geometri_ornekleri.h"
#include "gecici_klasor.h"
#include "okuyucu.h"
#include "olcum.h"
#include "oturum.h"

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
    SekilTut yuvarlak = radyuslu_delikli_kutu();
    std::vector<SekilTut> kopyalar;
    std::vector<const OmSekil*> tut;
    for (int i = 0; i < 400; ++i) {
        const double m[12] = {1, 0, 0, 30.0 * (i % 20), 0, 1, 0, 30.0 * (i / 20), 0, 0, 1, 0};
        kopyalar.emplace_back(om_donustur(yuvarlak.get(), m));
        tut.push_back(kopyalar.back().get());
    }
    return SekilTut(om_birlesik(tut.data(), static_cast<int>(tut.size())));
}

// The STEP file of sample `tur`, written once.
fs::path ornek(int tur) {
    static const fs::path klasor = fs::temp_directory_path() / "tavrin_okuyucu_bench";
    fs::create_directories(klasor);
    const fs::path yol = klasor / (std::to_string(tur) + ".step");
    if (!fs::exists(yol)) {
        SekilTut s = tur == 0   ? SekilTut(om_kutu(cerceve(0, 0, 0).data(), 10, 20, 30))
                     : tur == 1 ? kosebent()
                                : kutu_dizisi();
        om_step_yaz(s.get(), yol.c_str());
    }
    return yol;
}

void Ithal(benchmark::State& st, int tur) {
    const fs::path yol = ornek(tur);
    for (auto _ : st) {
        double okuyucu_en = 1e30, surec_en = 1e30;
        for (int i = 0; i < 5; ++i) {
            okuyucu_en = std::min(okuyucu_en, sure([&] {
                okuyucu::Ayarlar denemesiz;
                denemesiz.ag_denemesi = false;
                auto g = okuyucu::dosya_oku(yol, okuyucu::DosyaTuru::Step, denemesiz, 0, 0);
                if (!g) st.SkipWithError(g.hata().c_str());
                else
                    for (const okuyucu::OkunanGovde& b : *g)
                        om_sil(om_brep_oku(b.baytlar.data(), b.baytlar.size()));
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

void AgDenemesi(benchmark::State& st, int tur) {
    const fs::path yol = ornek(tur);
    const auto ithal = [&](bool deneme) {
        okuyucu::Ayarlar a;
        a.ag_denemesi = deneme;
        Oturum o = Oturum::yeni();
        return sure([&] {
            auto n = o.ice_aktar(yol, a);
            if (!n) st.SkipWithError(n.hata().c_str());
        });
    };
    for (auto _ : st) {
        double denemeli = 1e30, denemesiz = 1e30;
        for (int i = 0; i < 3; ++i) {
            denemeli = std::min(denemeli, ithal(true));
            denemesiz = std::min(denemesiz, ithal(false));
        }
        st.SetIterationTime(denemeli);
        st.counters["denemeli_ms"] = 1e3 * denemeli;
        st.counters["denemesiz_ms"] = 1e3 * denemesiz;
        st.counters["oran"] = denemeli / denemesiz;
    }
}

}  // namespace

BENCHMARK_CAPTURE(AgDenemesi, kosebent, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgDenemesi, dort_yuz_kutu, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ithal, kutu, 0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ithal, kosebent, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ithal, dort_yuz_kutu, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
