// Raw DEFLATE, inflate limits and CRC-32 of the native file.
#include "dosya.h"
#include "dosya_ornek.h"

#include <gtest/gtest.h>

using namespace dosya_test;

namespace {

// The parentheses choose the count-and-value constructor, so this yields n copies of c.
Baytlar tekrar(char c, std::size_t n) { return Baytlar(n, static_cast<std::uint8_t>(c)); }

TEST(DosyaSikistirma, DenetimDizisininCrc32si) {
    // The standard CRC-32 check value: a wrong polynomial, bit order, initial value or final XOR
    // would change it.
    EXPECT_EQ(dosya::crc32(baytlar("123456789")), 0xcbf43926u);
    EXPECT_EQ(dosya::crc32({}), 0u);
}

TEST(DosyaSikistirma, SikistirilmisAkisHamdirVeGeriAcilir) {
    const Baytlar metin =
        baytlar(R"({"surum":1,"ad":"Adsız","birim":"mm","parcalar":[],"sonraki_kimlik":1})");
    const Baytlar akis = dosya::sikistir(metin);
    // No zlib header (78 xx): the first byte starts a DEFLATE block.
    ASSERT_FALSE(akis.empty());
    EXPECT_NE(akis[0], 0x78);
    auto acilan = dosya::ac(akis, 1000);
    ASSERT_TRUE(acilan) << acilan.hata();
    EXPECT_EQ(*acilan, metin);

    // Empty input under a limit of 0 must succeed, since a limit equal to the output size is
    // accepted.
    auto bos = dosya::ac(dosya::sikistir({}), 0);
    ASSERT_TRUE(bos) << bos.hata();
    EXPECT_TRUE(bos->empty());
}

TEST(DosyaSikistirma, SinirTamOlarakKendiBoyunuKabulEder) {
    const Baytlar bin = tekrar('a', 1000);
    for (const Baytlar& akis : {dosya::sikistir(bin), saklanan(bin)}) {
        auto tam = dosya::ac(akis, 1000);
        ASSERT_TRUE(tam) << tam.hata();
        EXPECT_EQ(tam->size(), 1000u);
        // One byte over the limit is an error, not a shortened result.
        auto fazla = dosya::ac(dosya::sikistir(tekrar('a', 1001)), 1000);
        ASSERT_FALSE(fazla);
        EXPECT_EQ(fazla.hata(), "bölüm çok büyük");
    }
}

TEST(DosyaSikistirma, BozukVeKesikAkislar) {
    const Baytlar tam = dosya::sikistir(tekrar('x', 5000));
    const Baytlar saklanmis = saklanan("merhaba dünya");
    Baytlar uzunluk_bozuk = saklanmis;
    // Byte 0 is the block header, 1-2 hold LEN and 3-4 hold ~LEN, low byte first. The text is 14
    // bytes in UTF-8, so byte 3 goes from f1 to 0e.
    uzunluk_bozuk[3] ^= 0xff;  // ~LEN no longer matches LEN
    struct Durum {
        const char* ad;
        Baytlar akis;
        const char* beklenen;
    };
    // 0x07 sets the final bit and the reserved block type 3. The cut stored block still announces
    // 14 bytes but carries 11. The last case is a valid empty block without the final bit, so the
    // input ends where another header must follow.
    const std::vector<Durum> durumlar = {
        {"invalid block type", {0x07, 0x00}, "sıkıştırma: corrupt deflate stream"},
        {"stored length mismatch", uzunluk_bozuk, "sıkıştırma: corrupt deflate stream"},
        {"empty payload", {}, "sıkıştırma: unexpected end of deflate stream"},
        {"half of a stream", Baytlar(tam.begin(), tam.begin() + static_cast<long>(tam.size() / 2)),
         "sıkıştırma: unexpected end of deflate stream"},
        {"stored block cut", Baytlar(saklanmis.begin(), saklanmis.end() - 3),
         "sıkıştırma: unexpected end of deflate stream"},
        {"non-final block only",
         {0x00, 0x00, 0x00, 0xff, 0xff},
         "sıkıştırma: unexpected end of deflate stream"},
    };
    for (const Durum& d : durumlar) {
        // The limit of 1 MiB is far above the 5000 bytes of the longest source, so the size error
        // cannot hide the stream error.
        auto r = dosya::ac(d.akis, 1 << 20);
        ASSERT_FALSE(r) << d.ad;
        EXPECT_EQ(r.hata(), d.beklenen) << d.ad;
    }
}

TEST(DosyaSikistirma, AkistanSonrakiBaytlarYokSayilir) {
    Baytlar akis = saklanan("abc");
    // These bytes follow the final block, where decoding ends.
    akis.insert(akis.end(), {0xde, 0xad, 0xbe, 0xef});
    auto r = dosya::ac(akis, 10);
    ASSERT_TRUE(r) << r.hata();
    EXPECT_EQ(*r, baytlar("abc"));
}

TEST(DosyaSikistirma, BirCokCiktiParcasinaYayilanAkislar) {
    // Several output pieces and stored blocks; content checked byte for byte.
    Baytlar veri(300'000);
    // 300,000 bytes make five stored blocks: four of 65,535 and one of 37,860.
    for (std::size_t i = 0; i < veri.size(); ++i)
        veri[i] = static_cast<std::uint8_t>((i * 7919) >> 5);
    for (const Baytlar& akis : {dosya::sikistir(veri), saklanan(veri)}) {
        auto r = dosya::ac(akis, veri.size());
        ASSERT_TRUE(r) << r.hata();
        EXPECT_EQ(*r, veri);
    }
}

TEST(DosyaSikistirma, ElleKurulmusUzunAkislarTamAcilir) {
    // Up to 260 the fill is all literals; 1000 takes one literal, three references of 258 bytes
    // and 223 literals; 70,000 also exceeds DEFLATE's 32 KiB window.
    for (const std::uint64_t n : {2u, 259u, 260u, 1000u, 70'000u}) {
        auto r = dosya::ac(bomba("{}", ' ', n), n);
        ASSERT_TRUE(r) << n << ": " << r.hata();
        ASSERT_EQ(r->size(), n);
        EXPECT_EQ((*r)[0], '{');
        EXPECT_EQ((*r)[1], '}');
        EXPECT_EQ(std::count(r->begin(), r->end(), ' '), static_cast<long>(n - 2));
    }
}

TEST(DosyaSikistirma, OrtakButceIkinciYukteDurdurur) {
    const Baytlar akis = bomba("", 0, 400'000);
    // The first load leaves 240,000 of the budget, too little for another 400,000. Each load is
    // below its own limit of 500,000, so the second failure comes from the shared budget.
    dosya::Butce butce{640'000};
    auto ilk = dosya::ac(akis, 500'000, &butce);
    ASSERT_TRUE(ilk) << ilk.hata();
    EXPECT_EQ(butce.kullanilan, 400'000u);
    auto ikinci = dosya::ac(akis, 500'000, &butce);
    ASSERT_FALSE(ikinci);
    EXPECT_EQ(ikinci.hata(), dosya::kBellekYetmedi);
    // Checked as the output is counted: it stopped within one scratch buffer past the budget.
    EXPECT_LE(butce.kullanilan, 640'000u + (1u << 20));
}

TEST(DosyaSikistirma, CiktiTamBoyundaTekTampondur) {
    // The second pass writes into one buffer of exactly the counted size.
    for (const std::uint64_t boy : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{3} << 20,
                                    (std::uint64_t{3} << 20) + 7}) {
        auto r = dosya::ac(bomba("ab", 'c', boy + 2), boy + 2);
        ASSERT_TRUE(r) << r.hata();
        EXPECT_EQ(r->size(), boy + 2);
        EXPECT_EQ(r->capacity(), r->size());
        EXPECT_EQ((*r)[0], 'a');
        // With boy 0 there is no fill, and the stored "ab" is the whole output.
        EXPECT_EQ(r->back(), boy > 0 ? 'c' : 'b');
    }
}

TEST(DosyaSikistirma, BombaSinirinBirBaytOtesindeDurur) {
    // About 2 MB of well-formed input that would inflate to 300 MiB, so the refusal comes from the
    // size limit.
    const Baytlar b = bomba("", 0, std::uint64_t{300} << 20);
    auto r = dosya::ac(b, dosya::kBelgeSiniri);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata(), "bölüm çok büyük");
}

}  // namespace
