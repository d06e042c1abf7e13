/*
 * Checks the JSON writing helpers, which append text to a string supplied by the caller. Tables
 * fix the exact output for numbers and escaped strings, random bit patterns confirm that finite
 * numbers read back unchanged, and a last test drives the chained writer, mixing its calls with
 * text appended directly to the same string.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "json.h"

namespace {

struct SayiDurumu {
    double deger;
    std::string metin;
};

class OndalikYaz : public ::testing::TestWithParam<SayiDurumu> {};

TEST_P(OndalikYaz, EnKisaRakamlarSabitYaDaUsluYazilir) {
    // The leading x shows that the function appends and does not overwrite.
    std::string t = "x";
    jsonk::ondalik_yaz(t, GetParam().deger);
    EXPECT_EQ(t, "x" + GetParam().metin);
    EXPECT_EQ(jsonk::sayi_metni(GetParam().deger), GetParam().metin);
}

const double kInf = std::numeric_limits<double>::infinity();

// Fixed notation covers magnitudes from 1e-5 up to just below 1e16, and always has a point, so 100
// becomes 100.0. Beyond that the exponent form takes over, with a plus sign for positive
// exponents. NaN and the infinities have no JSON number and become null.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, OndalikYaz,
    ::testing::Values(
        SayiDurumu{0.0, "0.0"}, SayiDurumu{-0.0, "-0.0"}, SayiDurumu{100, "100.0"},
        SayiDurumu{210000, "210000.0"}, SayiDurumu{12.5, "12.5"}, SayiDurumu{0.25, "0.25"},
        SayiDurumu{0.1, "0.1"}, SayiDurumu{0.3, "0.3"}, SayiDurumu{7850, "7850.0"},
        SayiDurumu{0.17, "0.17"}, SayiDurumu{16.2, "16.2"}, SayiDurumu{1234.5, "1234.5"},
        SayiDurumu{0.30000000000000004, "0.30000000000000004"}, SayiDurumu{-9.81, "-9.81"},
        SayiDurumu{1e15, "1000000000000000.0"}, SayiDurumu{1e16, "1e+16"},
        SayiDurumu{9999999999999998.0, "9999999999999998.0"}, SayiDurumu{1e-5, "0.00001"},
        SayiDurumu{0.000099999, "0.000099999"}, SayiDurumu{0.000015, "0.000015"},
        SayiDurumu{1e-6, "1e-6"}, SayiDurumu{2.5e-6, "2.5e-6"}, SayiDurumu{1.5e-7, "1.5e-7"},
        SayiDurumu{123456789e20, "1.23456789e+28"}, SayiDurumu{1.5e300, "1.5e+300"},
        SayiDurumu{5e-324, "5e-324"}, SayiDurumu{-1e100, "-1e+100"},
        SayiDurumu{1.7976931348623157e308, "1.7976931348623157e+308"},
        SayiDurumu{std::nan(""), "null"}, SayiDurumu{kInf, "null"}, SayiDurumu{-kInf, "null"}));

// Digits must be chosen for float precision. Widened to double first, 0.62f would come out as
// 0.6200000047683716.
TEST(TekYaz, TekDuyarlikliSayininEnKisaRakamlariniKullanir) {
    const std::pair<float, std::string> durumlar[] = {
        {0.62f, "0.62"}, {0.7f, "0.7"}, {0.8f, "0.8"}, {1.0f, "1.0"}, {0.0f, "0.0"},
        {FLT_MAX, "3.4028235e+38"}, {-0.0f, "-0.0"}, {std::numeric_limits<float>::quiet_NaN(), "null"}};
    for (const auto& [v, metin] : durumlar) {
        std::string t;
        jsonk::tek_yaz(t, v);
        EXPECT_EQ(t, metin) << v;
    }
}

TEST(OndalikYaz, RastgeleCiftDuyarlikliSayilarBitiBitineGeriOkunur) {
    std::mt19937_64 ur(20261217);
    for (int i = 0; i < 200000; ++i) {
        const double v = std::bit_cast<double>(ur());
        if (!std::isfinite(v)) continue;
        const std::string t = jsonk::sayi_metni(v);
        const double geri = std::strtod(t.c_str(), nullptr);
        // Comparing bits and not values also catches a lost sign on zero.
        ASSERT_EQ(std::bit_cast<uint64_t>(geri), std::bit_cast<uint64_t>(v)) << t;
        // Layout: exponent form exactly outside fixed range; fixed numbers always hold a point.
        const bool us = t.find('e') != std::string::npos;
        // The logarithm may round across a power of ten, so the checks below leave exponents -6,
        // -5, 15 and 16 open. The table above fixes the exact borders.
        const int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
        if (e > -5 && e < 15) {
            ASSERT_FALSE(us) << t;
        }
        if (e < -6 || e > 16) {
            ASSERT_TRUE(us) << t;
        }
        if (!us) {
            ASSERT_NE(t.find('.'), std::string::npos) << t;
        }
    }
}

TEST(TekYaz, RastgeleTekDuyarlikliSayilarTamGeriOkunur) {
    std::mt19937 ur(7);
    for (int i = 0; i < 100000; ++i) {
        const float v = std::bit_cast<float>(static_cast<uint32_t>(ur()));
        if (!std::isfinite(v)) continue;
        std::string t;
        jsonk::tek_yaz(t, v);
        const float geri = static_cast<float>(std::strtod(t.c_str(), nullptr));
        ASSERT_EQ(std::bit_cast<uint32_t>(geri), std::bit_cast<uint32_t>(v)) << t;
    }
}

struct MetinDurumu {
    std::string girdi;
    std::string cikti;
};

class MetinYaz : public ::testing::TestWithParam<MetinDurumu> {};

TEST_P(MetinYaz, KacislarVeOnarir) {
    std::string t;
    jsonk::metin_yaz(t, GetParam().girdi);
    EXPECT_EQ(t, "\"" + GetParam().cikti + "\"");
}

// The UTF-8 bytes of the replacement character U+FFFD.
const std::string R = "\xEF\xBF\xBD";

// A cut-off sequence yields one replacement and keeps the byte after it, while an encoded
// surrogate yields one for each of its three bytes. The literal after \xFF is split because the
// hex escape would otherwise take in the letters c and d.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, MetinYaz,
    ::testing::Values(
        MetinDurumu{"", ""}, MetinDurumu{"\"", "\\\""}, MetinDurumu{"\\", "\\\\"},
        MetinDurumu{"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        MetinDurumu{std::string("\x01", 1), "\\u0001"}, MetinDurumu{"\x1f", "\\u001f"},
        MetinDurumu{std::string("a\0b", 3), "a\\u0000b"}, MetinDurumu{"\x0b", "\\u000b"},
        MetinDurumu{"/\x7f\xC4\x9F", "/\x7f\xC4\x9F"},  // solidus, DEL and "ğ" unchanged
        MetinDurumu{"a\"b\\c\td ğ", "a\\\"b\\\\c\\td ğ"},
        MetinDurumu{"ab\xFF" "cd", "ab" + R + "cd"}, MetinDurumu{"\xE2\x82x", R + "x"},
        MetinDurumu{"\xED\xA0\x80", R + R + R}, MetinDurumu{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}));

TEST(TamsayiYaz, DuzOnluk) {
    std::string t;
    jsonk::isaretsiz_yaz(t, 0);
    t += ' ';
    jsonk::isaretsiz_yaz(t, 18446744073709551615ull);
    t += ' ';
    jsonk::isaretli_yaz(t, -42);
    t += ' ';
    // The magnitude of this value does not fit in int64_t, so writing it by plain negation would
    // overflow.
    jsonk::isaretli_yaz(t, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(t, "0 18446744073709551615 -42 -9223372036854775808");
}

TEST(Yazici, UyelerVeOgelerArasinaVirgulKoyar) {
    std::string t;
    jsonk::Yazici y(t);
    y.nesne_ac().anahtar("a").isaretsiz(1).anahtar("b").dizi_ac().ondalik(0.5).isaretli(-2).bos();
    y.dizi_ac().dizi_kapa().nesne_ac().nesne_kapa().dizi_kapa();
    y.anahtar("c").mantiksal(true).anahtar("d").metin("x\"").anahtar("e").tek(0.8f);
    // ayrac announces a value that the caller appends to t directly, and has to come before that
    // text. It adds nothing after a key or before the first array element, but puts the comma in
    // front of the second, giving [1,2].
    y.anahtar("f").ayrac();
    t += "{\"ic\":0}";
    y.anahtar("g").dizi_ac().ayrac();
    t += "1";
    y.ayrac();
    t += "2";
    y.dizi_kapa().nesne_kapa();
    EXPECT_EQ(t, "{\"a\":1,\"b\":[0.5,-2,null,[],{}],\"c\":true,\"d\":\"x\\\"\",\"e\":0.8,\"f\":{\"ic\":0},"
                 "\"g\":[1,2]}");
}

}  // namespace
