/*
 * Rebuilds a byte string as well-formed UTF-8: good sequences are copied unchanged, and each
 * maximal ill-formed prefix becomes one replacement sequence.
 */
#include "json.h"

#include <cstdint>

namespace json {

namespace {

constexpr std::string_view kYerine = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at s[i], or the length of the maximal
// ill-formed prefix (at least 1) negated.
int dizi_uzunlugu(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = b(i);
    if (c < 0x80) return 1;
    int n;
    uint8_t alt = 0x80, ust = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // The second byte's range is narrowed for four lead bytes: E0 and F0 would otherwise admit
        // overlong forms, ED surrogates, and F4 values above U+10FFFF.
        if (c == 0xE0) alt = 0xA0;
        if (c == 0xED) ust = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) alt = 0x90;
        if (c == 0xF4) ust = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < n; ++k) {
        if (i + k >= s.size()) return -k;
        const uint8_t d = b(i + k);
        const uint8_t lo = k == 1 ? alt : 0x80;
        const uint8_t hi = k == 1 ? ust : 0xBF;
        // The offending byte is not counted, so the next call tests it as a new start: E2 82 41
        // gives one replacement, then the letter A.
        if (d < lo || d > hi) return -k;
    }
    return n;
}

}  // namespace

std::string utf8_onar(std::string_view metin) {
    std::string sonuc;
    sonuc.reserve(metin.size());
    size_t i = 0;
    while (i < metin.size()) {
        const int n = dizi_uzunlugu(metin, i);
        if (n > 0) {
            sonuc.append(metin.substr(i, static_cast<size_t>(n)));
            i += static_cast<size_t>(n);
        } else {
            sonuc.append(kYerine);
            i += static_cast<size_t>(-n);
        }
    }
    return sonuc;
}

}  // namespace json
