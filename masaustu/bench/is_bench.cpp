// Remote jobs, measured from the application's side.
//  - IslerPenceresiKaresi: one headless frame of the jobs window holding 1,000, 100,000 and
//    520,000 jobs (a 16 MiB list reply holds about 520,000 minimal jobs), timed in the same run.
//    Counters: "kare_<n>_ms" per frame and "oran" = 520,000 ÷ 1,000 (target ≤ 3: the window
//    builds only the rows in view and never copies the list).
//  - IslerPenceresiUzunAd: one frame of the jobs window whose one job has a 16 MiB name, and
//    one whose one job has a short name, in the same run. Counter "oran" = long ÷ short
//    (target ≤ 3: the name is cut before it is drawn).
//  - IsDevralma: the take-over of a downloaded job of about 3 MB whose three result sections
//    inflate to 1 GiB each, all for an analysis the document lacks: the download worker's
//    reading (the hook `is_belgesi_okuyucusu`, "okuma_s" per job), then the application frame that
//    installs it. Counters: "devralma_s" = that frame (target < 0.1), "tepe_MB" = growth of the
//    peak resident memory over reading and frame (target < 200), and "oran" = that frame ÷ the
//    frame of the same job without those sections.
// Run e.g. build/masaustu/masaustu_bench --benchmark_filter='IslerPenceresi|IsDevralma'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "basliksiz.h"
#include "dosya.h"
#include "is_belgesi.h"
#include "isler/isler_penceresi.h"
#include "kabuk/uygulama.h"
#include "olcum.h"

namespace {

using test_ortak::bellek;
using test_ortak::sure;
using test_ortak::tepeyi_sifirla;
using Baytlar = std::vector<std::uint8_t>;

std::vector<sunucu_isler::Is> isler(std::size_t n) {
    std::vector<sunucu_isler::Is> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = sunucu_isler::Is{"is-" + std::to_string(i), "Analiz " + std::to_string(i),
                                i % 3 ? "bekliyor" : "hata", i % 3 ? "" : "Çözülemedi", 3,
                                1'700'000'000 + i, 1'700'604'800 + i};
    return v;
}

constexpr int kKare = 50;

// `kKare` frames of the jobs window, signed in, showing `liste` (after three that settle the
// layout); seconds.
double pencere_kareleri(Basliksiz& ekran, std::span<const sunucu_isler::Is> liste) {
    isler_penceresi::PencereDurumu g;
    g.oturum_acik = true;
    g.yuklendi = true;
    g.isler = liste;
    ekran.kareler(3, [&] { (void)isler_penceresi::ciz(g); });
    return sure([&] {
        for (int k = 0; k < kKare; ++k) ekran.kare([&] { (void)isler_penceresi::ciz(g); });
    });
}

void IslerPenceresiKaresi(benchmark::State& st) {
    Basliksiz ekran;
    constexpr std::array<std::size_t, 3> boylar{1'000, 100'000, 520'000};
    std::array<std::vector<sunucu_isler::Is>, 3> listeler;
    for (std::size_t i = 0; i < boylar.size(); ++i) listeler[i] = isler(boylar[i]);
    std::array<double, 3> toplam{};
    for (auto _ : st)
        for (std::size_t i = 0; i < boylar.size(); ++i)
            toplam[i] += pencere_kareleri(ekran, listeler[i]);
    const double n = static_cast<double>(st.iterations()) * kKare;
    for (std::size_t i = 0; i < boylar.size(); ++i)
        st.counters["kare_" + std::to_string(boylar[i]) + "_ms"] = 1e3 * toplam[i] / n;
    st.counters["oran"] = toplam[2] / toplam[0];
}
BENCHMARK(IslerPenceresiKaresi)->Unit(benchmark::kMillisecond)->Iterations(3);

void IslerPenceresiUzunAd(benchmark::State& st) {
    Basliksiz ekran;
    std::array<std::vector<sunucu_isler::Is>, 2> listeler{isler(1), isler(1)};
    listeler[1][0].ad = std::string(16u << 20, 'u');
    std::array<double, 2> toplam{};
    for (auto _ : st)
        for (std::size_t i = 0; i < listeler.size(); ++i)
            toplam[i] += pencere_kareleri(ekran, listeler[i]);
    const double n = static_cast<double>(st.iterations()) * kKare;
    st.counters["kisa_ms"] = 1e3 * toplam[0] / n;
    st.counters["uzun_ms"] = 1e3 * toplam[1] / n;
    st.counters["oran"] = toplam[1] / toplam[0];
}
BENCHMARK(IslerPenceresiUzunAd)->Unit(benchmark::kMillisecond)->Iterations(3);

// The box document of the job tests, and with `sonuclar` the three results for analysis 77.
Baytlar is_belgesi_baytlari(bool sonuclar) {
    auto o = is_belgesi::oturum();
    if (!o) return {};
    return is_belgesi::agir_baytlar(o->belge, 0, sonuclar ? 3 : 0);
}

void IsDevralma(benchmark::State& st) {
    Basliksiz ekran;
    Baglam baglam;
    KayitPencere pencere;
    const char* argv[] = {"masaustu"};
    auto uyg = Uygulama::olustur(baglam, 1, argv, SunucuAyarlari{});
    const auto kare = [&] { ekran.kare([&] { uyg->update(pencere, ekran.girdi); }); };
    const Baytlar agir = is_belgesi_baytlari(true), hafif = is_belgesi_baytlari(false);
    if (agir.empty() || hafif.empty()) return st.SkipWithError("belge");
    st.counters["is_MB"] = static_cast<double>(agir.size()) / 1e6;
    uyg->hesap->ile([](Hesap& h) { h.kayit = Kayit{"T", "a@b.c"}; });
    double t_okuma = 0;
    // the download worker's reading (timed apart), then the frame that installs the job
    const auto devral = [&](const Baytlar& b) {
        IndirilenIs is{"is-1", 99, "eposta:a@b.c", {}, {}};
        t_okuma += sure([&] {
            auto okunan = is_belgesi_okuyucusu({})(b);
            if (okunan)
                is.belge = std::move(*okunan);
            else
                is.hata = std::move(okunan).hata();
        });
        uyg->uzak_isler.durum->ile([&](Durum& d) { d.indirilen = std::move(is); });
        return sure(kare);
    };
    kare();
    double t_agir = 0, t_hafif = 0, tepe = 0;
    for (auto _ : st) {
        tepeyi_sifirla();
        const double taban = bellek("VmRSS:");
        t_agir += devral(agir);
        tepe = std::max(tepe, bellek("VmHWM:") - taban);
        if (uyg->oturum.belge.parcalar.empty() || !uyg->oturum.belge.sonuclar.empty())
            st.SkipWithError("devralınmadı");
        uyg->mesaj.reset();
        t_hafif += devral(hafif);
        uyg->mesaj.reset();
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["devralma_s"] = t_agir / n;
    st.counters["okuma_s"] = t_okuma / (2 * n);
    st.counters["tepe_MB"] = tepe / 1e6;
    st.counters["oran"] = t_agir / t_hafif;
}
BENCHMARK(IsDevralma)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
