// metin_dosyasi.h — a whole file read into a string and a string written as a whole file.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_ortak {

// The file's bytes; empty when it cannot be read.
inline std::string dosya_metni(const std::filesystem::path& yol) {
    std::ifstream d(yol, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(d), {});
}

// Replaces the file's content with `metin`.
inline void yaz(const std::filesystem::path& yol, const std::string& metin) {
    std::ofstream(yol, std::ios::binary | std::ios::trunc) << metin;
}

}  // namespace test_ortak
