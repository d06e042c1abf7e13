// Native file benchmarks: saving and reopening a document with a 200 MB incompressible blob and
// a 200 MB compressible one, timed against plain zlib deflate/inflate of the same bytes in the
// same iteration (counter "oran" = file layer / zlib). The reopen also reports the growth of its
// peak resident memory divided by the inflated size ("tepe_orani").
#include "dosya.h"
#include "olcum.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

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

}  // namespace
