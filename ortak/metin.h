// metin.h — UTF-8 text: sequence lengths, repair, decoding and encoding of code points.
//
// Every part of the program that looks inside UTF-8 text goes through here:
//   dizi_uzunlugu     the length of the well-formed sequence at a position, or minus the length
//                     of the maximal ill-formed prefix there (Unicode's "maximal subpart" rule)
//   utf8_onar         the text with each maximal ill-formed subsequence replaced by U+FFFD
//   kod_noktasi_oku   decodes one well-formed sequence (none for an ill-formed prefix) and
//                     advances past what it looked at
//   utf8_yaz          appends a code point
//   bosluk_mu         Unicode white space (the White_Space property)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace metin {

// The U+FFFD replacement character as UTF-8 (EF BF BD).
inline constexpr std::string_view kYerine = "\xEF\xBF\xBD";

// Length (1..4) of the well-formed sequence starting at s[i], or the length of the maximal
// ill-formed prefix there (at least 1) negated. `i` must be below s.size().
int dizi_uzunlugu(std::string_view s, std::size_t i);

// The text with every maximal ill-formed subsequence replaced by U+FFFD. Valid UTF-8 comes
// back byte-identical.
std::string utf8_onar(std::string_view s);

// Decodes the sequence at s[i] and moves `i` past it. An ill-formed prefix gives none and `i`
// moves past that prefix (the caller may copy s[start, i) unchanged). `i` must be below s.size().
std::optional<char32_t> kod_noktasi_oku(std::string_view s, std::size_t& i);

// Appends the UTF-8 encoding of `c` (a scalar value).
void utf8_yaz(char32_t c, std::string& hedef);

// True for the code points of Unicode's White_Space property.
bool bosluk_mu(char32_t c);

}  // namespace metin
