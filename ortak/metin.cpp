// metin.cpp — UTF-8 text.
#include "metin.h"

#include <cstdint>

namespace metin {

int dizi_uzunlugu(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    if (c < 0x80) return 1;
    int n;
    // Four lead bytes narrow the second byte: E0 and F0 raise the lower bound against overlong
    // forms, ED lowers the upper one to keep out the surrogates U+D800 to U+DFFF, and F4 stops at
    // U+10FFFF.
    std::uint8_t alt = 0x80, ust = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) alt = 0xA0;
        if (c == 0xED) ust = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) alt = 0x90;
        if (c == 0xF4) ust = 0x8F;
    } else {
        // C0 and C1 could only begin overlong forms, F5 to FF lie beyond U+10FFFF, and 80 to BF
        // are continuation bytes without a lead.
        return -1;
    }
    for (int k = 1; k < n; ++k) {
        if (i + k >= s.size()) return -k;
        const std::uint8_t d = b(i + k);
        const std::uint8_t lo = k == 1 ? alt : 0x80;
        const std::uint8_t hi = k == 1 ? ust : 0xBF;
        // The offending byte is not counted, since it may begin a sequence of its own: E2 82 41
        // gives -2, and the next call at 41 gives 1.
        if (d < lo || d > hi) return -k;
    }
    return n;
}

std::string utf8_onar(std::string_view s) {
    std::string sonuc;
    sonuc.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const int n = dizi_uzunlugu(s, i);
        if (n > 0) {
            sonuc.append(s.substr(i, static_cast<std::size_t>(n)));
            i += static_cast<std::size_t>(n);
        } else {
            sonuc.append(kYerine);
            // The length is never 0, so each pass moves forward by at least one byte and the loop
            // ends.
            i += static_cast<std::size_t>(-n);
        }
    }
    return sonuc;
}

std::optional<char32_t> kod_noktasi_oku(std::string_view s, std::size_t& i) {
    const int n = dizi_uzunlugu(s, i);
    if (n < 0) {
        i += static_cast<std::size_t>(-n);
        return std::nullopt;
    }
    const auto b = static_cast<std::uint8_t>(s[i]);
    // Strips the length bits of the lead byte: for E2 82 AC, n is 3, the mask 0F leaves 2, and the
    // loop makes 82 and then 20AC.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(n);
    return c;
}

void utf8_yaz(char32_t c, std::string& hedef) {
    if (c < 0x80) {
        hedef += static_cast<char>(c);
    } else if (c < 0x800) {
        hedef += static_cast<char>(0xC0 | (c >> 6));
        hedef += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        hedef += static_cast<char>(0xE0 | (c >> 12));
        hedef += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        hedef += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        hedef += static_cast<char>(0xF0 | (c >> 18));
        hedef += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        hedef += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        hedef += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool bosluk_mu(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace metin
