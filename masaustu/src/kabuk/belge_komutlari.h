// belge_komutlari.h — helpers of the document commands (new, open, save, save as, import,
// export, the pending action). The commands themselves are members of `Uygulama`, defined in
// belge_komutlari.cpp.
#pragma once

#include <filesystem>
#include <string>

#include "kabuk/dosya_secici.h"
#include "kabuk/uygulama.h"

namespace belge_komutlari {

// The dialog of a path request: its kind, filters and default file name. A '/' of the document
// name becomes '_' in the default file name (it is a file name, not a path).
DosyaIstegi istek(const std::string& belge_adi, YolIslemi islem);

// The file stem: the last path component without its last extension, as text (invalid UTF-8
// replaced). A name whose only dot is its first character is its own stem; a path without a
// file name (a root, a trailing '/', "..") gives "".
std::string kok(const std::filesystem::path& yol);

// Whether the last path component has an extension by the same rule.
bool uzantili(const std::filesystem::path& yol);

// The path with ".{uzanti}" appended when it has no extension.
std::filesystem::path uzanti_ekle(std::filesystem::path yol, const char* uzanti);

// A path as displayed text (invalid UTF-8 replaced).
std::string metin(const std::filesystem::path& yol);

}  // namespace belge_komutlari
