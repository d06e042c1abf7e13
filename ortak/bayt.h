// bayt.h — little-endian integers in byte buffers: the byte order of every binary format the
// program writes (the document file, stored analysis results).
//
// `genislik` is the width in bytes, 1 to 8; callers pass a constant and bring their own bounds
// checks: nothing here checks the room in a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bayt {

// Writes the low `genislik` bytes of v at p, least significant first.
inline void le_yaz(std::uint8_t* p, std::uint64_t v, int genislik) {
    for (int i = 0; i < genislik; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Appends the low `genislik` bytes of v, least significant first.
inline void le_ekle(std::vector<std::uint8_t>& b, std::uint64_t v, int genislik) {
    const std::size_t bas = b.size();
    b.resize(bas + static_cast<std::size_t>(genislik));
    le_yaz(b.data() + bas, v, genislik);
}

// The value of the `genislik` bytes at p, least significant first.
inline std::uint64_t le_oku(const std::uint8_t* p, int genislik) {
    std::uint64_t v = 0;
    for (int i = 0; i < genislik; ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

}  // namespace bayt
