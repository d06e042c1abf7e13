// Its own executable: it replaces the global allocation functions to record the largest
// single request made while a blob is decoded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "../sonuc_ornekleri.h"
#include "sonuc.h"

namespace {
std::atomic<bool> g_izle{false};
std::atomic<size_t> g_en_buyuk{0};

void* ayir(size_t n) {
    if (g_izle.load(std::memory_order_relaxed)) {
        size_t eski = g_en_buyuk.load();
        while (n > eski && !g_en_buyuk.compare_exchange_weak(eski, n)) {
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t n) { return ayir(n); }
void* operator new[](size_t n) { return ayir(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using Bayt = std::vector<uint8_t>;

void u32_koy(Bayt& b, size_t konum, uint32_t x) {
    for (int i = 0; i < 4; ++i) b[konum + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Largest single allocation while decoding b.
size_t en_buyuk_ayirma(const Bayt& b) {
    g_en_buyuk = 0;
    g_izle = true;
    { auto s = Sonuc::oku(b); }
    g_izle = false;
    return g_en_buyuk.load();
}

TEST(SonucBellek, KotuNiyetliSayilarBlobdanFazlaBellekAyirmaz) {
    std::vector<Bayt> bloblar;
    {
        Bayt b = {'T', 'C', 'S', '1', 0, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        b.resize(b.size() + 20, 0);
        bloblar.push_back(b);
    }
    const Bayt r = sonuc_ornek::r().yaz();
    for (size_t yer : {sonuc_ornek::kR_mod_sayisi, sonuc_ornek::kR_vektor_sayisi,
                       sonuc_ornek::kR_alan_deger_sayisi, size_t{16}, size_t{56}, size_t{76}}) {
        for (uint32_t sayi : {0x10000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 1000u}) {
            Bayt b = r;
            u32_koy(b, yer, sayi);
            bloblar.push_back(b);
        }
    }
    for (const auto& b : bloblar) {
        auto s = Sonuc::oku(b);
        EXPECT_FALSE(s);
        EXPECT_LE(en_buyuk_ayirma(b), 8 * b.size());
    }
}

TEST(SonucBellek, BozulmusBloblarBoylarininSekizKatiIcindeKalir) {
    const Bayt asil = sonuc_ornek::zengin().yaz();
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        Bayt b = asil;
        const size_t yer = rng() % (b.size() - 3);
        if (rng() % 2)
            u32_koy(b, yer, 0xFFFFFFFFu);
        else
            u32_koy(b, yer, static_cast<uint32_t>(rng() % 4096));
        ASSERT_LE(en_buyuk_ayirma(b), 8 * b.size()) << i;
    }
}

}  // namespace
