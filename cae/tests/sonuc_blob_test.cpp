/*
 * Checks the binary form of Sonuc in both directions: yaz encodes, oku decodes or returns an error
 * sentence. Hand-written bytes pin the layout independently of the encoder, and round trips of the
 * sample results then compare fields and re-encoded bytes. The failure tests start from a good
 * blob, damage it through u32_koy, erasure or truncation, and check which sentence comes back.
 * Those edits rely on the kR_ offsets, which hold only for the blob of sonuc_ornek::r(), so a
 * layout change must be carried into them as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sonuc.h"
#include "sonuc_ornekleri.h"

namespace {

using Bayt = std::vector<uint8_t>;
using sonuc_ornek::bitten;

// The full set of decode errors the random damage test accepts; a sentence added to the decoder
// must be added here too.
const std::vector<std::string> kMetinler = {"Sonuç verisi kısa", "Sonuç verisi tanınmadı",
                                            "Bilinmeyen analiz türü", "Sonuç verisi bozuk",
                                            "Sonuç verisi tutarsız"};

// Spaces may stand only between whole bytes, since each pair is parsed as one unit. An odd last
// digit is dropped.
Bayt hex(const std::string& h) {
    Bayt b;
    for (size_t i = 0; i + 1 < h.size(); i += 2) {
        if (h[i] == ' ') {
            // Together with the loop's += 2 this moves on by one character, just past the space.
            --i;
            continue;
        }
        b.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
    }
    return b;
}

// Overwrites four bytes in place, lowest byte first, so 3 becomes 03 00 00 00. The caller must
// make sure konum + 4 does not pass the end.
void u32_koy(Bayt& b, size_t konum, uint32_t x) {
    for (int i = 0; i < 4; ++i) b[konum + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Comparing bits tells -0 from 0 and lets a NaN equal itself, which == on floats would not.
uint32_t bit(float f) { return std::bit_cast<uint32_t>(f); }

void ayni_v3(const std::vector<Ucluf>& a, const std::vector<Ucluf>& b) {
    // A size mismatch leaves only this helper, before the loop could index past the shorter
    // vector; the caller carries on with its next check.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(bit(a[i][k]), bit(b[i][k])) << i << "," << k;
}

// Field-by-field equality with floats compared by their bits.
void ayni(const Sonuc& a, const Sonuc& b) {
    EXPECT_EQ(a.tur, b.tur);
    EXPECT_EQ(a.dugum_sayisi, b.dugum_sayisi);
    EXPECT_EQ(a.eleman_sayisi, b.eleman_sayisi);
    ayni_v3(a.noktalar, b.noktalar);
    EXPECT_EQ(a.ucgenler, b.ucgenler);
    EXPECT_EQ(a.ucgen_yuzleri, b.ucgen_yuzleri);
    ASSERT_EQ(a.alanlar.size(), b.alanlar.size());
    for (size_t i = 0; i < a.alanlar.size(); ++i) {
        EXPECT_EQ(a.alanlar[i].ad, b.alanlar[i].ad);
        EXPECT_EQ(a.alanlar[i].birim, b.alanlar[i].birim);
        ASSERT_EQ(a.alanlar[i].degerler.size(), b.alanlar[i].degerler.size());
        for (size_t k = 0; k < a.alanlar[i].degerler.size(); ++k)
            EXPECT_EQ(bit(a.alanlar[i].degerler[k]), bit(b.alanlar[i].degerler[k]));
    }
    ayni_v3(a.vektor, b.vektor);
    ASSERT_EQ(a.modlar.size(), b.modlar.size());
    for (size_t i = 0; i < a.modlar.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(a.modlar[i].deger),
                  std::bit_cast<uint64_t>(b.modlar[i].deger));
        ayni_v3(a.modlar[i].sekil, b.modlar[i].sekil);
    }
    EXPECT_EQ(a.ozet, b.ozet);
}

Bayt r_blob() { return sonuc_ornek::r().yaz(); }

TEST(SonucBlob, EnKucukBlobBosSonuctur) {
    // 16 header bytes (magic, kind 2, 5 nodes, 7 elements), then 48 zero digits, that is 24 bytes
    // or six empty counts: 40 bytes in all.
    const Bayt b = hex("54435331 02000000 05000000 07000000" + std::string(48, '0'));
    ASSERT_EQ(b.size(), 40u);
    auto s = Sonuc::oku(b);
    ASSERT_TRUE(s) << s.hata();
    EXPECT_EQ(s->tur, tanim::AnalizTuru::isil);
    EXPECT_EQ(s->dugum_sayisi, 5u);
    EXPECT_EQ(s->eleman_sayisi, 7u);
    EXPECT_TRUE(s->noktalar.empty() && s->ucgenler.empty() && s->ucgen_yuzleri.empty() &&
                s->alanlar.empty() && s->vektor.empty() && s->modlar.empty() &&
                s->ozet.empty());
    Sonuc bos;
    bos.tur = tanim::AnalizTuru::isil;
    bos.dugum_sayisi = 5;
    bos.eleman_sayisi = 7;
    EXPECT_EQ(bos.yaz(), b);
}

TEST(SonucBlob, OrnekGidipGelir) {
    const Bayt b = r_blob();
    ASSERT_EQ(b.size(), 198u);
    EXPECT_EQ(Bayt(b.begin(), b.begin() + 4), (Bayt{'T', 'C', 'S', '1'}));
    auto s = Sonuc::oku(b);
    ASSERT_TRUE(s) << s.hata();
    ayni(*s, sonuc_ornek::r());
    EXPECT_EQ(s->yaz(), b);
}

TEST(SonucBlob, ZenginSonucBitiBitineGidipGelir) {
    const Sonuc z = sonuc_ornek::zengin();
    const Bayt b = z.yaz();
    auto s = Sonuc::oku(b);
    ASSERT_TRUE(s) << s.hata();
    ayni(*s, z);
    // A NaN with payload bits and, below, a negative zero: both would be lost if a value were
    // normalised on the way.
    EXPECT_EQ(bit(s->noktalar[2][0]), 0x7fc12345u);
    EXPECT_EQ(bit(s->noktalar[0][0]), 0x80000000u);
    EXPECT_EQ(s->alanlar[0].birim, "°C");
    EXPECT_EQ(s->yaz(), b);
}

TEST(SonucBlob, UcgenBasinaTamBirYuzNumarasiYazar) {
    Sonuc eksik = sonuc_ornek::zengin();
    // Face numbers carry no count of their own, so the encoder must write one per triangle. One
    // number for three triangles is padded with zeros; otherwise the sections after it would
    // shift, which the field and summary checks would show.
    eksik.ucgen_yuzleri = {9};
    auto s = Sonuc::oku(eksik.yaz());
    ASSERT_TRUE(s) << s.hata();
    EXPECT_EQ(s->ucgen_yuzleri, (std::vector<uint32_t>{9, 0, 0}));
    ASSERT_EQ(s->alanlar.size(), 2u);
    EXPECT_EQ(s->ozet, sonuc_ornek::zengin().ozet);

    Sonuc fazla = sonuc_ornek::r();
    // The sample has one triangle, so 5 and 6 are dropped and the bytes equal those of the
    // undamaged sample.
    fazla.ucgen_yuzleri = {4, 5, 6};
    EXPECT_EQ(fazla.yaz(), r_blob());
}

// One damaged blob and the exact sentence it must give; ad only labels the row in a failure
// message.
struct Hasar {
    const char* ad;
    Bayt blob;
    const char* metin;
};

std::vector<Hasar> hasar_tablosu() {
    std::vector<Hasar> t;
    const Bayt r = r_blob();
    t.push_back({"3 bytes", Bayt{'T', 'C', 'S'}, "Sonuç verisi kısa"});
    t.push_back({"magic alone", Bayt{'T', 'C', 'S', '1'}, "Sonuç verisi kısa"});
    t.push_back({"magic + 3", Bayt{'T', 'C', 'S', '1', 0, 0, 0}, "Sonuç verisi kısa"});
    // Four bytes are enough to judge the magic, so this is unrecognised rather than short.
    t.push_back({"TCS0", Bayt{'T', 'C', 'S', '0'}, "Sonuç verisi tanınmadı"});
    t.push_back({"tcs1", Bayt{'t', 'c', 's', '1', 0, 0, 0, 0}, "Sonuç verisi tanınmadı"});
    // The kind is refused before the node and element counts are read, so their absence does not
    // turn this into a short blob.
    t.push_back({"kind 4", hex("54435331 04000000"), "Bilinmeyen analiz türü"});
    t.push_back({"kind 4, long", hex("54435331 04000000 05000000 07000000"),
                 "Bilinmeyen analiz türü"});
    t.push_back({"header cut", hex("54435331 00000000 05000000 070000"), "Sonuç verisi kısa"});
    {
        Bayt b = hex("54435331 00000000 0a000000 01000000 ffffffff");
        b.resize(b.size() + 20, 0);
        t.push_back({"vertex count max", b, "Sonuç verisi bozuk"});
    }
    {
        Bayt b = r;
        // Valid indices for three vertices are 0 to 2, so 3 is the first one out of range.
        u32_koy(b, sonuc_ornek::kR_ucgen_ikinci_kose, 3);
        t.push_back({"triangle index = vertex count", b, "Sonuç verisi bozuk"});
    }
    // A lead byte without its continuation, an overlong form and an encoded surrogate. Only text
    // bytes change, so the lengths around them still hold.
    for (const Bayt& yerine : {Bayt{0xC3, 0x28, 0x20}, Bayt{0xC0, 0xAF, 0x20},
                               Bayt{0xED, 0xA0, 0x80}}) {
        Bayt b = r;
        std::memcpy(b.data() + sonuc_ornek::kR_alan_birimi, yerine.data(), 3);
        t.push_back({"bad UTF-8 unit", b, "Sonuç verisi bozuk"});
    }
    {
        Bayt b = r;
        // The count is lowered and one float removed with it, so the blob still parses to its end;
        // what fails is two values against three vertices.
        u32_koy(b, sonuc_ornek::kR_alan_deger_sayisi, 2);
        b.erase(b.begin() + sonuc_ornek::kR_alan_deger_sayisi + 4,
                b.begin() + sonuc_ornek::kR_alan_deger_sayisi + 8);
        t.push_back({"field one value short", b, "Sonuç verisi tutarsız"});
    }
    {
        Bayt b = r;
        u32_koy(b, sonuc_ornek::kR_mod_sayisi, 0x10000000u);
        t.push_back({"huge mode count", b, "Sonuç verisi bozuk"});
    }
    return t;
}

TEST(SonucBlob, BozukBloblarKendiCumlesiniVerir) {
    for (const auto& h : hasar_tablosu()) {
        auto s = Sonuc::oku(h.blob);
        ASSERT_FALSE(s) << h.ad;
        EXPECT_EQ(s.hata(), h.metin) << h.ad;
    }
}

TEST(SonucBlob, BosVektorAlaniVeSondakiBaytlarKabulEdilir) {
    Bayt b = r_blob();
    u32_koy(b, sonuc_ornek::kR_vektor_sayisi, 0);
    // Removes the three vectors, 3 × 12 = 36 bytes after the count. Unlike a field, the vector
    // section may be empty while vertices exist.
    b.erase(b.begin() + sonuc_ornek::kR_vektor_sayisi + 4,
            b.begin() + sonuc_ornek::kR_vektor_sayisi + 40);
    auto s = Sonuc::oku(b);
    ASSERT_TRUE(s) << s.hata();
    EXPECT_TRUE(s->vektor.empty());
    EXPECT_EQ(s->ozet, sonuc_ornek::r().ozet);

    Bayt uzun = r_blob();
    // Bytes after the last section are ignored, not refused.
    uzun.resize(uzun.size() + 17, 0xAB);
    auto u = Sonuc::oku(uzun);
    ASSERT_TRUE(u) << u.hata();
    ayni(*u, sonuc_ornek::r());
}

TEST(SonucBlob, HerEksikOnParcaBasarisizOlur) {
    for (const Bayt& tam : {r_blob(), sonuc_ornek::zengin().yaz()}) {
        // Stops one byte before the full length, so even losing only the last byte must fail.
        for (size_t n = 0; n < tam.size(); ++n) {
            const Bayt b(tam.begin(), tam.begin() + n);
            auto s = Sonuc::oku(b);
            ASSERT_FALSE(s) << n;
            EXPECT_TRUE(s.hata() == "Sonuç verisi kısa" || s.hata() == "Sonuç verisi bozuk")
                << n << ": " << s.hata();
        }
    }
}

TEST(SonucBlob, RastgeleBozulmalarAslaCokertmez) {
    const Bayt asil = sonuc_ornek::zengin().yaz();
    // The fixed seed makes a failing round repeatable.
    std::mt19937_64 rng(20261217);
    int sonuclar = 0;
    for (int i = 0; i < 100000; ++i) {
        Bayt b = asil;
        const int degisiklik = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < degisiklik; ++k) {
            const size_t yer = rng() % b.size();
            switch (rng() % 4) {
                case 0: b[yer] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
                case 1: b.insert(b.begin() + yer, static_cast<uint8_t>(rng())); break;
                case 2:
                    // Keeps at least one byte, because the next change takes rng() modulo the
                    // size.
                    if (b.size() > 1) b.erase(b.begin() + yer);
                    break;
                default:
                    if (yer + 4 <= b.size()) u32_koy(b, yer, 0xFFFFFFFFu);
            }
        }
        // Decoding must leave its input untouched, whether it succeeds or fails.
        const Bayt kopya = b;
        auto s = Sonuc::oku(b);
        ASSERT_EQ(b, kopya);
        if (s) {
            ++sonuclar;
        } else {
            ASSERT_NE(std::find(kMetinler.begin(), kMetinler.end(), s.hata()), kMetinler.end())
                << s.hata();
        }
    }
    // Some damage, such as a flipped bit inside a float, still decodes. Without this check, a
    // decoder that refused everything would pass.
    EXPECT_GT(sonuclar, 0);
}

}  // namespace
