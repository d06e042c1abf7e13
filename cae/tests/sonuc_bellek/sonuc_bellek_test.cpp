// Its own executable: it replaces the global allocation functions to record the largest
// single request made while a blob is decoded, and the peak of the memory held meanwhile.
#include <gtest/gtest.h>
#include <malloc.h>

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
// Bytes held by the blocks of operator new (their usable size and the 8-byte chunk header),
// and the peak of that since it was last reset.
std::atomic<size_t> g_tutulan{0};
std::atomic<size_t> g_tepe{0};

void* ayir(size_t n) {
    if (g_izle.load(std::memory_order_relaxed)) {
        size_t eski = g_en_buyuk.load();
        while (n > eski && !g_en_buyuk.compare_exchange_weak(eski, n)) {
        }
    }
    if (void* p = std::malloc(n ? n : 1)) {
        const size_t simdi = g_tutulan += malloc_usable_size(p) + 8;
        size_t eski = g_tepe.load();
        while (simdi > eski && !g_tepe.compare_exchange_weak(eski, simdi)) {
        }
        return p;
    }
    throw std::bad_alloc();
}
void birak(void* p) {
    if (p) g_tutulan -= malloc_usable_size(p) + 8;
    std::free(p);
}
}  // namespace

void* operator new(size_t n) { return ayir(n); }
void* operator new[](size_t n) { return ayir(n); }
void operator delete(void* p) noexcept { birak(p); }
void operator delete[](void* p) noexcept { birak(p); }
void operator delete(void* p, size_t) noexcept { birak(p); }
void operator delete[](void* p, size_t) noexcept { birak(p); }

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

// The most memory held at once while decoding b (the decoded result included), beyond what was
// held before, and whether it decoded.
std::pair<size_t, bool> tepe(const Bayt& b) {
    const size_t once = g_tutulan.load();
    g_tepe = once;
    bool okundu = false;
    {
        auto s = Sonuc::oku(b);
        okundu = static_cast<bool>(s);
    }
    return {g_tepe.load() - once, okundu};
}

// A blob of `n` summary lines whose two texts are `etiket` and `deger`, and nothing else.
Bayt ozetli(size_t n, const std::string& etiket, const std::string& deger) {
    Sonuc s;
    s.tur = tanim::AnalizTuru::statik;
    s.ozet.assign(n, {etiket, deger});
    return s.yaz();
}

TEST(SonucBellek, CozulenSonucBlobunUcKatiniGecmez) {
    // Every decoded entry is charged its size in memory: a blob of empty summary lines (8 bytes
    // each, 64 in memory) would take about 9 times its bytes, and is refused instead; lines
    // whose texts fit inside the string are under three times and decode. Whatever the outcome,
    // the memory held while decoding stays under three times the blob.
    struct Durum {
        const char* ad;
        Bayt blob;
        bool okunur;
    };
    const std::string on_dort(14, 'x'), on_alti(16, 'x'), uzun(100, 'x');
    const Durum durumlar[] = {
        {"empty lines, 16 MiB", ozetli(2u << 20, "", ""), false},
        {"empty lines, 1000", ozetli(1000, "", ""), false},
        {"one empty line", ozetli(1, "", ""), true},
        {"14-byte texts", ozetli(100'000, on_dort, on_dort), true},
        {"16-byte texts", ozetli(100'000, on_alti, on_alti), false},
        {"100-byte texts", ozetli(100'000, uzun, uzun), true},
        {"rich result", sonuc_ornek::zengin().yaz(), true},
        {"smallest blob", ozetli(0, "", ""), true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const auto [bayt, okundu] = tepe(d.blob);
        EXPECT_EQ(okundu, d.okunur);
        if (!okundu) {
            EXPECT_EQ(Sonuc::oku(d.blob).hata(), "Sonuç verisi bozuk");
        }
        EXPECT_LE(bayt, 3 * d.blob.size() + 1024);  // + the Sonuc's own scratch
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
