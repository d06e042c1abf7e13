#include <gtest/gtest.h>

#include "metin.h"

namespace {

struct Durum {
    std::string girdi;
    std::string beklenen;
};

class Utf8Onar : public ::testing::TestWithParam<Durum> {};

TEST_P(Utf8Onar, HerEnUzunBozukDiziyiDegistirir) {
    EXPECT_EQ(metin::utf8_onar(GetParam().girdi), GetParam().beklenen);
}

const std::string R = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Durumlar, Utf8Onar,
    ::testing::Values(
        Durum{"", ""},
        Durum{"Parça şekil ğüİ", "Parça şekil ğüİ"},   // valid text is unchanged
        Durum{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // 4-byte sequence kept
        Durum{"a\xFF" "b", "a" + R + "b"},
        Durum{"\xFF\xFE", R + R},
        Durum{"\xC3", R},                               // truncated at the end
        Durum{"\xE2\x82" "x", R + "x"},                  // truncated 3-byte: one replacement
        Durum{"\xC0\xAF", R + R},                       // overlong: each byte
        Durum{"\xED\xA0\x80", R + R + R},               // surrogate: each byte
        Durum{"\xF4\x90\x80\x80", R + R + R + R},       // above U+10FFFF
        Durum{"\x80\x80", R + R}));                     // lone continuation bytes

}  // namespace
