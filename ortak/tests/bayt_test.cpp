/*
 * Pins down the little-endian byte helpers. A table-driven test appends a value at a given width,
 * compares the bytes and reads them back, while a second test writes into the middle of a filled
 * buffer and checks that the neighbouring bytes survive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bayt.h"

namespace {

struct Durum {
    std::uint64_t deger;
    int genislik;
    std::vector<std::uint8_t> baytlar;
};

class KucukSonlu : public ::testing::TestWithParam<Durum> {};

TEST_P(KucukSonlu, EnAnlamsizBaytOnceYazilirVeGeriOkunur) {
    const Durum& d = GetParam();
    std::vector<std::uint8_t> b = {0xAA};  // appending keeps what is there
    bayt::le_ekle(b, d.deger, d.genislik);
    ASSERT_EQ(b.size(), 1u + d.baytlar.size());
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 1, b.end()), d.baytlar);
    // At width 8 the mask would need a shift by 64, which is undefined for a 64-bit type, so the
    // value is taken whole. At width 4, 0x1234567890 is masked to 0x34567890, which is what its
    // four bytes read back as.
    const std::uint64_t kesik =
        d.genislik == 8 ? d.deger : d.deger & ((std::uint64_t{1} << (8 * d.genislik)) - 1);
    EXPECT_EQ(bayt::le_oku(b.data() + 1, d.genislik), kesik);
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, KucukSonlu,
    ::testing::Values(Durum{0x12345678, 4, {0x78, 0x56, 0x34, 0x12}},
                      Durum{0xFFFFFFFF, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
                      Durum{0x0102030405060708, 8, {8, 7, 6, 5, 4, 3, 2, 1}},
                      Durum{0xFFFFFFFFFFFFFFFF, 8, std::vector<std::uint8_t>(8, 0xFF)},
                      Durum{0x1234567890, 4, {0x90, 0x78, 0x56, 0x34}},  // high bytes dropped
                      Durum{0xBEEF, 2, {0xEF, 0xBE}}, Durum{0, 4, {0, 0, 0, 0}}));

TEST(KucukSonlu, YerindeYazmaYalnizcaKendiBaytlariniDegistirir) {
    std::vector<std::uint8_t> b(12, 0x55);
    bayt::le_yaz(b.data() + 2, 0xA1B2C3D4E5F60718, 8);
    EXPECT_EQ(b, (std::vector<std::uint8_t>{0x55, 0x55, 0x18, 0x07, 0xF6, 0xE5, 0xD4, 0xC3, 0xB2,
                                            0xA1, 0x55, 0x55}));
}

}  // namespace
