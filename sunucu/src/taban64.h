// taban64.h — base64 text of bytes: the standard alphabet with padding, the URL alphabet
// without, and a strict reader of the standard form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taban64 {

// Standard alphabet ("+", "/"), padded with "=" to a multiple of 4 characters.
std::string yaz(std::string_view baytlar);

// URL alphabet ("-", "_"), no padding: 4 characters for 3 bytes, 2 for a last single byte and
// 3 for a last pair.
std::string url_yaz(std::string_view baytlar);

// The bytes of a standard, padded text, or none unless the text is exactly what `yaz` writes
// for some bytes: a multiple of 4 characters of the alphabet, at most two "=" and only at the
// end, unused bits zero; no white space, no line breaks.
std::optional<std::string> siki_oku(std::string_view metin);

}  // namespace taban64
