// Native file benchmarks: saving and reopening a document with a 200 MB incompressible blob and
// a 200 MB compressible one, timed against plain zlib deflate/inflate of the same bytes in the
// same iteration (counter "oran" = file layer / zlib). The reopen also reports the growth of its
// peak resident memory divided by the inflated size ("tepe_orani").
//
// OranDenetimi: reading the image of a document with the inflate-ratio limit and without it
// (Sinirlar::oran = 0), alternately in the same iteration, best of 11 each: the 400-body document
// (400 filleted boxes with a hole, each an imported body that a feature refers to) and the
// 30-feature sample part. Counters "oranli_ms", "oransiz_ms", their ratio "oran", the image size
// "dosya_mb", the bodies' inflated size "govdeler_mb" and the largest inflate ratio of its
// sections "en_buyuk_bolum_orani".
#include "dosya.h"
#include "geometri_ornekleri.h"
#include "olcum.h"
#include "oran.h"
#include "ornek_parca.h"
#include "oturum.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace {

using test_ortak::bellek;
using test_ortak::sure;
using test_ortak::tepeyi_sifirla;

using Baytlar = std::vector<std::uint8_t>;
constexpr std::size_t kBoy = 200'000'000;

// Random bytes (xorshift) and text-like bytes (words from a small vocabulary).
const model::Belge& belge() {
    static const model::Belge b = [] {
        Baytlar rastgele(kBoy), metin(kBoy);
        std::uint64_t x = 88172645463325252ull;
        for (std::size_t i = 0; i < kBoy; i += 8) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            for (std::size_t j = 0; j < 8 && i + j < kBoy; ++j)
                rastgele[i + j] = static_cast<std::uint8_t>(x >> (8 * j));
        }
        static constexpr const char* kelimeler[] = {"gövde ", "yüz ",   "kenar ",  "köşe ", "0.25 ",
                                                    "1e-3 ",  "delik ", "radyus ", "\n"};
        std::size_t i = 0;
        while (i < kBoy) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            for (const char* c = kelimeler[x % 9]; *c && i < kBoy; ++c)
                metin[i++] = static_cast<std::uint8_t>(*c);
        }
        model::Belge d;
        d.ekler.push_back(std::make_shared<const Baytlar>(std::move(rastgele)));
        d.ekler.push_back(std::make_shared<const Baytlar>(std::move(metin)));
        return d;
    }();
    return b;
}

Baytlar zlib_sikistir(const Baytlar& girdi) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Baytlar cikti(deflateBound(&z, girdi.size()));
    z.next_in = const_cast<Bytef*>(girdi.data());
    z.avail_in = static_cast<uInt>(girdi.size());
    z.next_out = cikti.data();
    z.avail_out = static_cast<uInt>(cikti.size());
    deflate(&z, Z_FINISH);
    cikti.resize(z.total_out);
    deflateEnd(&z);
    return cikti;
}

Baytlar zlib_ac(const Baytlar& girdi, std::size_t boy) {
    z_stream z{};
    inflateInit2(&z, -15);
    Baytlar cikti(boy);
    z.next_in = const_cast<Bytef*>(girdi.data());
    z.avail_in = static_cast<uInt>(girdi.size());
    z.next_out = cikti.data();
    z.avail_out = static_cast<uInt>(cikti.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return cikti;
}

void Kaydet(benchmark::State& st) {
    const model::Belge& b = belge();
    double katman = 0, zlib = 0;
    for (auto _ : st) {
        katman += sure([&] { benchmark::DoNotOptimize(dosya::yaz_bellek(b)); });
        zlib += sure([&] {
            for (const auto& ek : b.ekler) benchmark::DoNotOptimize(zlib_sikistir(*ek));
        });
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["dosya_ms"] = 1e3 * katman / n;
    st.counters["zlib_ms"] = 1e3 * zlib / n;
    st.counters["oran"] = katman / zlib;
}
BENCHMARK(Kaydet)->Unit(benchmark::kMillisecond)->Iterations(2);

void Ac(benchmark::State& st) {
    const model::Belge& b = belge();
    const Baytlar goruntu = dosya::yaz_bellek(b);
    std::vector<Baytlar> sikisik;
    for (const auto& ek : b.ekler) sikisik.push_back(zlib_sikistir(*ek));
    double katman = 0, zlib = 0, tepe = 0;
    for (auto _ : st) {
        tepeyi_sifirla();
        const double taban = bellek("VmRSS:");
        katman += sure([&] {
            auto n = dosya::oku_bellek(goruntu);
            if (!n) st.SkipWithError(n.hata().metin().c_str());
            benchmark::DoNotOptimize(n);
        });
        tepe = bellek("VmHWM:") - taban;
        zlib += sure([&] {
            for (std::size_t i = 0; i < sikisik.size(); ++i)
                benchmark::DoNotOptimize(zlib_ac(sikisik[i], b.ekler[i]->size()));
        });
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["dosya_ms"] = 1e3 * katman / n;
    st.counters["zlib_ms"] = 1e3 * zlib / n;
    st.counters["oran"] = katman / zlib;
    st.counters["tepe_orani"] = tepe / (2.0 * kBoy);
}
BENCHMARK(Ac)->Unit(benchmark::kMillisecond)->Iterations(2);

// The 400 bodies as an import leaves them: 400 filleted boxes with a hole, 30 mm apart, written
// to a STEP file and imported (a part and an imported body each).
model::Belge dort_yuz_govde() {
    const test_ortak::SekilTut kutu = test_ortak::radyuslu_delikli_kutu();
    std::vector<test_ortak::SekilTut> kopyalar;
    std::vector<const OmSekil*> tut;
    for (int i = 0; i < 400; ++i) {
        const double m[12] = {1, 0, 0, 30.0 * (i % 20), 0, 1, 0, 30.0 * (i / 20), 0, 0, 1, 0};
        kopyalar.push_back(test_ortak::sekil_tut(om_donustur(kutu.get(), m)));
        tut.push_back(kopyalar.back().get());
    }
    const test_ortak::SekilTut dizi =
        test_ortak::sekil_tut(om_birlesik(tut.data(), static_cast<int>(tut.size())));
    const std::filesystem::path yol = std::filesystem::temp_directory_path() /
                                      ("tavrin_dosya_bench_" + std::to_string(getpid()) + ".step");
    om_step_yaz(dizi.get(), yol.c_str());
    Oturum o = Oturum::yeni();
    if (auto n = o.ice_aktar(yol); !n) std::fprintf(stderr, "%s\n", n.hata().c_str());
    std::filesystem::remove(yol);
    return o.belge;
}

model::Belge ornek_parcali() {
    model::Belge b;
    b.parcalar.push_back(test_ortak::ornek_parca());
    b.sonraki_kimlik = 1000;
    return b;
}

// The largest inflated size / compressed size over the sections of an image.
double en_buyuk_bolum_orani(const Baytlar& g) {
    double en = 0;
    std::size_t p = 16;
    const std::uint32_t sayi =
        g[12] | g[13] << 8 | g[14] << 16 | static_cast<std::uint32_t>(g[15]) << 24;
    for (std::uint32_t i = 0; i < sayi; ++i) {
        std::uint64_t L = 0;
        for (int j = 0; j < 8; ++j) L |= std::uint64_t{g[p + 4 + j]} << (8 * j);
        const std::size_t on = std::memcmp(&g[p], "SONC", 4) == 0 ? 16 : 0;
        const std::span<const std::uint8_t> yuk(&g[p + 12 + on], L - on);
        auto acik = dosya::ac(yuk, dosya::kEkSiniri);
        if (acik)
            en = std::max(en, static_cast<double>(acik->size()) / static_cast<double>(yuk.size()));
        p += 12 + L;
    }
    return en;
}

void OranDenetimi(benchmark::State& st, model::Belge (*kur)()) {
    const model::Belge belge = kur();
    const Baytlar g = dosya::yaz_bellek(belge);
    dosya::Sinirlar oranli, oransiz;
    oransiz.oran = 0;
    // A small image is read many times per sample, so that a sample takes about 50 ms.
    int tekrar = 1;
    const auto oku = [&](const dosya::Sinirlar& s) {
        return sure([&] {
            for (int i = 0; i < tekrar; ++i) {
                auto n = dosya::oku_bellek(g, s);
                if (!n) st.SkipWithError(n.hata().metin().c_str());
                benchmark::DoNotOptimize(n);
            }
        });
    };
    tekrar = static_cast<int>(std::clamp(0.05 / oku(oranli), 1.0, 100000.0));
    test_ortak::Oran oran{"oranli_ms", "oransiz_ms"};
    for (auto _ : st) {
        double a = 1e30, b = 1e30;
        for (int i = 0; i < 11; ++i) {
            a = std::min(a, oku(oranli));
            b = std::min(b, oku(oransiz));
        }
        oran.olculen += a;
        oran.taban += b;
    }
    oran.yaz(st);
    st.counters["dosya_mb"] = static_cast<double>(g.size()) / 1e6;
    double govdeler = 0;
    for (const auto& ek : belge.ekler) govdeler += static_cast<double>(ek->size());
    st.counters["govdeler_mb"] = govdeler / 1e6;
    st.counters["en_buyuk_bolum_orani"] = en_buyuk_bolum_orani(g);
}
BENCHMARK_CAPTURE(OranDenetimi, dort_yuz_govde, dort_yuz_govde)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(OranDenetimi, ornek_parca, ornek_parcali)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
