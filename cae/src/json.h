// json.h — the project's JSON layer (shared by analysis definitions and documents).
#pragma once

#include <string>
#include <string_view>

namespace json {

// Returns the text with every maximal ill-formed UTF-8 subsequence replaced by U+FFFD
// (bytes EF BF BD). Valid UTF-8 comes back byte-identical.
std::string utf8_onar(std::string_view metin);

}  // namespace json
