// The solve thread, measured from the application's side.
//  - CozumIsi: the 100 × 10 × 10 cantilever (clamped at x = 0, 1000 N at x = 100, automatic
//    element size). Per iteration: the solve body called directly on the solve input, and the
//    same analysis solved through the application, from the queued solve to the stored result
//    with headless frames polling every 1 ms. Counters: "is_dogrudan" = through the
//    application / direct (target ≤ 1.05); "cozumle_coz" = direct / the driver alone on the
//    mesh the body built (the meshing share); "coz_ms" = the UI thread's cost of the queued
//    solve (input with the body's deep copy, signature, thread start) and "kare_payi" = that
//    cost / one 16.7 ms frame.
//  - CozumIsiOrnekParca: the UI thread's cost of the queued solve for the 30-feature sample part
//    of the session benchmark; the thread it starts is waited for outside the timing.
// Run with OPENBLAS_NUM_THREADS=1; medians over repetitions, e.g.
//   OPENBLAS_NUM_THREADS=1 build/masaustu/masaustu_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "basliksiz.h"
#include "cae_cozum.h"
#include "cae_oturum.h"
#include "kabuk/uygulama.h"
#include "olcum.h"
#include "ornek_parca.h"

namespace {

using test_ortak::sure;

constexpr double kKare = 1.0 / 60;  // one frame at 60 Hz, s

// The application in headless frames.
struct Masa {
    Basliksiz ekran;
    Baglam baglam;
    KayitPencere pencere;
    std::unique_ptr<Uygulama> uyg;

    Masa() {
        const char* argv[] = {"masaustu"};
        uyg = Uygulama::olustur(baglam, 1, argv);
        ekran.once = [this] { uyg->kare_oncesi(); };
    }
    void kare() { ekran.kare([this] { uyg->update(pencere, ekran.girdi); }); }

    // Queues the solve of the open workbench; the seconds spent in that call.
    double coz() { return sure([&] { uyg->cae_eylemleri({Eylem::Coz{}}); }); }
    // Frames 1 ms apart until the running solve was taken over.
    void bekle() {
        while (uyg->cae && uyg->cae->cozum_isi) {
            kare();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// The face of the part whose outward normal is n.
std::uint32_t yuz(const Oturum& o, std::uint64_t parca, const model::Vektor& n) {
    for (std::int32_t y = 1; y <= 64; ++y)
        if (auto d = o.yuz_duzlemi(parca, y); d && d->n == n) return static_cast<std::uint32_t>(y);
    return 0;
}

void CozumIsi(benchmark::State& st) {
    Masa m;
    Oturum& o = m.uyg->oturum;
    const auto parca = o.ozellik_ekle(std::nullopt, std::nullopt,
                                      model::Tur::Kutu{{}, 100, 10, 10, model::Islem::Ekle});
    const auto analiz = cae_oturum::analiz_ekle(o, parca->first, tanim::AnalizTuru::statik);
    tanim::Analiz a = o.belge.analizler.back();
    a.kosullar = {tanim::Kosul::Sabit{{yuz(o, parca->first, {-1, 0, 0})}},
                  tanim::Kosul::Kuvvet{{yuz(o, parca->first, {1, 0, 0})}, {0, 0, -1000}}};
    if (!cae_oturum::analiz_guncelle(o, a)) return st.SkipWithError("analysis");
    m.uyg->cae_ac(*analiz);

    double t_dogrudan = 0, t_surucu = 0, t_is = 0, t_ui = 0;
    std::size_t eleman = 0;
    for (auto _ : st) {
        // Directly: the solve body on the solve input, the driver's share timed inside it.
        auto g = cae_oturum::cozum_girdisi(o, *analiz);
        if (!g) return st.SkipWithError(g.hata().c_str());
        const std::atomic<bool> iptal{false};
        const cae_cozum::Surucu surucu = [&](const tanim::Analiz& x, const HacimAgi& ag,
                                             const cozum::Ilerleme& il) {
            eleman = ag.elemanlar.size();
            Netice<Sonuc> s = Hata{""};
            t_surucu += sure([&] { s = cozum::coz(x, ag, il); });
            return s;
        };
        Netice<Sonuc> s = Hata{""};
        t_dogrudan += sure([&] { s = cae_cozum::cozumle(g->first, {{}, iptal}, surucu); });
        if (!s) return st.SkipWithError(s.hata().c_str());

        // Through the application: queued, solved on its thread, taken over by a frame.
        t_is += sure([&] {
            t_ui += m.coz();
            m.bekle();
        });
        if (o.belge.sonuclar.empty() || m.uyg->cae->hata)
            return st.SkipWithError("no stored result");
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["is_dogrudan"] = t_is / t_dogrudan;
    st.counters["cozumle_coz"] = t_dogrudan / t_surucu;
    st.counters["coz_ms"] = 1e3 * t_ui / n;
    st.counters["kare_payi"] = t_ui / n / kKare;
    st.counters["eleman"] = static_cast<double>(eleman);
}

void CozumIsiOrnekParca(benchmark::State& st) {
    Masa m;
    Oturum& o = m.uyg->oturum;
    model::Belge b;
    b.parcalar.push_back(test_ortak::ornek_parca());
    b.sonraki_kimlik = 100;
    o.belgeyi_kur(std::move(b), std::nullopt);
    const auto analiz = cae_oturum::analiz_ekle(o, 1, tanim::AnalizTuru::modal);
    if (!analiz) return st.SkipWithError(analiz.hata().c_str());
    // The driver stops at once: only the UI thread's part is measured.
    m.uyg->cozum_surucusu = [](const tanim::Analiz&, const HacimAgi&,
                               const cozum::Ilerleme&) -> Netice<Sonuc> { return Hata{"dur"}; };
    m.uyg->cae_ac(*analiz);
    double t_ui = 0;
    for (auto _ : st) {
        t_ui += m.coz();
        st.PauseTiming();
        m.bekle();
        st.ResumeTiming();
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["coz_ms"] = 1e3 * t_ui / n;
    st.counters["kare_payi"] = t_ui / n / kKare;
}

BENCHMARK(CozumIsi)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CozumIsiOrnekParca)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
