/*
 * Turns bytes into base64 text and back, three bytes to four characters of six bits each. Both
 * writers run the same encoder, differing only in the alphabet and in whether the last group is
 * padded. The reader takes the padded standard form only and gives up at the first deviation, so
 * no partial result is returned.
 */
#include "taban64.h"

#include <cstdint>

namespace taban64 {
namespace {

constexpr char standart[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// One byte 0x4D gives the six-bit values 19 and 16, so "TQ", then "==" when `dolgu` is set.
std::string yaz_(std::string_view b, const char* abece, bool dolgu) {
    std::string s;
    s.reserve((b.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= b.size(); i += 3) {
        // Without the `std::uint8_t` casts, a negative `char` would sign-extend and overwrite its
        // neighbours' bits.
        const std::uint32_t v = std::uint32_t(std::uint8_t(b[i])) << 16 |
                                std::uint32_t(std::uint8_t(b[i + 1])) << 8 | std::uint8_t(b[i + 2]);
        s += abece[v >> 18 & 63];
        s += abece[v >> 12 & 63];
        s += abece[v >> 6 & 63];
        s += abece[v & 63];
    }
    const std::size_t kalan = b.size() - i;
    if (kalan == 1) {
        const std::uint32_t v = std::uint32_t(std::uint8_t(b[i])) << 16;
        s += abece[v >> 18 & 63];
        s += abece[v >> 12 & 63];
        if (dolgu) s += "==";
    } else if (kalan == 2) {
        const std::uint32_t v =
            std::uint32_t(std::uint8_t(b[i])) << 16 | std::uint32_t(std::uint8_t(b[i + 1])) << 8;
        s += abece[v >> 18 & 63];
        s += abece[v >> 12 & 63];
        s += abece[v >> 6 & 63];
        if (dolgu) s += '=';
    }
    return s;
}

// Gives -1 for "=", "-" and "_" too, so `siki_oku` refuses misplaced padding and the URL alphabet.
int deger(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string yaz(std::string_view baytlar) { return yaz_(baytlar, standart, true); }

std::string url_yaz(std::string_view baytlar) { return yaz_(baytlar, url, false); }

std::optional<std::string> siki_oku(std::string_view m) {
    if (m.size() % 4 != 0) return std::nullopt;
    std::size_t dolgu = 0;
    while (dolgu < 2 && dolgu < m.size() && m[m.size() - 1 - dolgu] == '=') ++dolgu;
    std::string b;
    b.reserve(m.size() / 4 * 3);
    for (std::size_t i = 0; i < m.size(); i += 4) {
        const bool son = i + 4 == m.size();
        const std::size_t gecerli = son ? 4 - dolgu : 4;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padded places count as zero bits, keeping the bytes at the same shifts in every
            // group.
            int d = 0;
            if (k < gecerli) {
                d = deger(m[i + k]);
                if (d < 0) return std::nullopt;
            }
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        b += static_cast<char>(v >> 16 & 0xFF);
        if (gecerli >= 3) b += static_cast<char>(v >> 8 & 0xFF);
        if (gecerli == 4) b += static_cast<char>(v & 0xFF);
        // the bits a padded group leaves unused are zero in the one text `yaz` gives
        if (gecerli == 2 && (v >> 8 & 0xFF) != 0) return std::nullopt;
        // "TWE=" leaves a zero low byte and passes; "TWF=" leaves 0x40 there and is refused.
        if (gecerli == 3 && (v & 0xFF) != 0) return std::nullopt;
    }
    return b;
}

}  // namespace taban64
