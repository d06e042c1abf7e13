// Remote jobs, measured from the application's side.
//  - IslerPenceresiKaresi: one headless frame of the jobs window holding 1,000, 100,000 and
//    520,000 jobs (a 16 MiB list reply holds about 520,000 minimal jobs), timed in the same run.
//    Counters: "kare_<n>_ms" per frame and "oran" = 520,000 ÷ 1,000 (target ≤ 3: the window
//    builds only the rows in view and never copies the list).
//  - IslerPenceresiUzunAd: one frame of the jobs window whose one job has a 16 MiB name, and
//    one whose one job has a short name, in the same run. Counter "oran" = long ÷ short
//    (target ≤ 3: the name is cut before it is drawn).
//  - IsDevralma: the take-over of a downloaded job of about 3 MB whose three result sections
//    inflate to 1 GiB each, all for an analysis the document lacks, in one application frame.
//    Counters: "devralma_s" (target < 1), "tepe_MB" = growth of the peak resident memory
//    (target < 200), and "oran" = that take-over ÷ the take-over of the same job without those
//    sections.
// Run e.g. build/masaustu/masaustu_bench --benchmark_filter='IslerPenceresi|IsDevralma'
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basliksiz.h"
#include "bayt.h"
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

void IslerPenceresiKaresi(benchmark::State& st) {
    Basliksiz ekran;
    constexpr std::array<std::size_t, 3> boylar{1'000, 100'000, 520'000};
    std::array<std::vector<sunucu_isler::Is>, 3> listeler;
    for (std::size_t i = 0; i < boylar.size(); ++i) listeler[i] = isler(boylar[i]);
    std::array<double, 3> toplam{};
    constexpr int kKare = 50;
    for (auto _ : st) {
        for (std::size_t i = 0; i < boylar.size(); ++i) {
            isler_penceresi::Gorunum g;
            g.oturum = true;
            g.yuklendi = true;
            g.isler = listeler[i];
            ekran.kareler(3, [&] { (void)isler_penceresi::ciz(g); });  // the layout settles
            toplam[i] += sure([&] {
                for (int k = 0; k < kKare; ++k)
                    ekran.kare([&] { (void)isler_penceresi::ciz(g); });
            });
        }
    }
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
    constexpr int kKare = 50;
    for (auto _ : st) {
        for (std::size_t i = 0; i < listeler.size(); ++i) {
            isler_penceresi::Gorunum g;
            g.oturum = true;
            g.yuklendi = true;
            g.isler = listeler[i];
            ekran.kareler(3, [&] { (void)isler_penceresi::ciz(g); });
            toplam[i] += sure([&] {
                for (int k = 0; k < kKare; ++k)
                    ekran.kare([&] { (void)isler_penceresi::ciz(g); });
            });
        }
    }
    const double n = static_cast<double>(st.iterations()) * kKare;
    st.counters["kisa_ms"] = 1e3 * toplam[0] / n;
    st.counters["uzun_ms"] = 1e3 * toplam[1] / n;
    st.counters["oran"] = toplam[1] / toplam[0];
}
BENCHMARK(IslerPenceresiUzunAd)->Unit(benchmark::kMillisecond)->Iterations(3);

// A raw DEFLATE stream of `boy` zero bytes at the strongest level, made in pieces (about
// 1 MB per GiB).
Baytlar sifirlar(std::uint64_t boy) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const std::vector<std::uint8_t> parca(1 << 20, 0);
    Baytlar cikti;
    std::array<std::uint8_t, 1 << 16> tampon;
    std::uint64_t kalan = boy;
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kalan, parca.size()));
        z.next_in = const_cast<Bytef*>(parca.data());
        z.avail_in = static_cast<uInt>(n);
        kalan -= n;
        do {
            z.next_out = tampon.data();
            z.avail_out = static_cast<uInt>(tampon.size());
            r = deflate(&z, kalan == 0 ? Z_FINISH : Z_NO_FLUSH);
            const std::size_t dolu = tampon.size() - z.avail_out;
            cikti.insert(cikti.end(), tampon.data(), tampon.data() + dolu);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return cikti;
}

void bolum(Baytlar& b, const char* etiket, const Baytlar& on, const Baytlar& yuk) {
    b.insert(b.end(), etiket, etiket + 4);
    bayt::le_ekle(b, on.size() + yuk.size(), 8);
    b.insert(b.end(), on.begin(), on.end());
    b.insert(b.end(), yuk.begin(), yuk.end());
}

// The box document of the job tests, and with `sonuclar` the three results for analysis 77.
Baytlar is_belgesi_baytlari(bool sonuclar) {
    auto o = is_belgesi::oturum();
    if (!o) return {};
    const std::string json = model::belge_yaz(o->belge);
    const std::string sihir = "TAVRINCD";
    Baytlar b(sihir.begin(), sihir.end());
    bayt::le_ekle(b, 1, 4);
    bayt::le_ekle(b, sonuclar ? 4 : 1, 4);
    const auto* metin = reinterpret_cast<const std::uint8_t*>(json.data());
    bolum(b, "BELG", {}, dosya::sikistir(std::span(metin, json.size())));
    if (sonuclar) {
        const Baytlar gib = sifirlar(dosya::kEkSiniri);
        Baytlar baslik;
        bayt::le_ekle(baslik, 77, 8);
        bayt::le_ekle(baslik, 1, 8);
        for (int i = 0; i < 3; ++i) bolum(b, "SONC", baslik, gib);
    }
    bayt::le_ekle(b, dosya::crc32(b), 4);
    return b;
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
    const auto devral = [&](const Baytlar& b) {
        uyg->uzak_isler.durum->ile([&](Durum& d) { d.indirilen = IndirilenIs{"is-1", 99, b}; });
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
    st.counters["tepe_MB"] = tepe / 1e6;
    st.counters["oran"] = t_agir / t_hafif;
}
BENCHMARK(IsDevralma)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
