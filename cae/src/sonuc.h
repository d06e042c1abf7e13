// sonuc.h — the display result of an analysis and its compact binary form.
//
// A `Sonuc` is the analysed body's surface (flat triangles with one vertex per surface
// node), per-vertex scalar fields, an optional per-vertex vector field, mode shapes and
// summary lines. `Sonuc::yaz` turns it into the little-endian "TCS1" blob that documents
// store; `Sonuc::oku` turns a blob back into a result or into one Turkish sentence.
//
// Blob layout (no padding):
//   "TCS1", u32 kind, u32 node count, u32 element count,
//   v3 vertices, u32 m, m × 3 u32 triangles, m × u32 face numbers,
//   u32 f, f × (text name, text unit, u32 v, v × f32),
//   v3 vector field, u32 mode count, each (f64 value, v3 shape),
//   u32 line count, each (text label, text value).
//   text = u32 byte length + UTF-8 bytes; v3 = u32 count + count × 3 f32.
//
// The reader is bounded by the bytes that remain: every count is checked against the
// rest of the blob before anything of its list is allocated. It is also bounded by memory:
// every decoded list and text is charged its size in memory (not its encoded size) before
// it is allocated, against three times the blob's bytes and at most kSonucSiniri, so no blob
// decodes to more than that; one past it is refused as "Sonuç verisi bozuk".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "netice.h"
#include "tanim.h"

using Ucluf = std::array<float, 3>;

// The most memory a decoded result may take: 1 GiB, as much as a document may store of one
// result's blob.
inline constexpr uint64_t kSonucSiniri = uint64_t{1} << 30;

namespace sonuc {

// One scalar field: one value per surface vertex.
struct Alan {
    std::string ad;
    std::string birim;
    std::vector<float> degerler;
};

// One mode: frequency in Hz (modal) or load factor (buckling), and its shape.
struct Mod {
    double deger = 0.0;
    std::vector<Ucluf> sekil;
};

}  // namespace sonuc

struct Sonuc {
    std::vector<Ucluf> noktalar;
    std::vector<std::array<uint32_t, 3>> ucgenler;
    std::vector<uint32_t> ucgen_yuzleri;
    std::vector<sonuc::Alan> alanlar;
    std::vector<Ucluf> vektor;
    std::vector<sonuc::Mod> modlar;
    std::vector<std::pair<std::string, std::string>> ozet;
    uint32_t dugum_sayisi = 0;
    uint32_t eleman_sayisi = 0;
    tanim::AnalizTuru tur{};

    // Exactly one face number is written per triangle: missing ones as 0, surplus ones
    // dropped, so the blob always reads back aligned.
    std::vector<uint8_t> yaz() const;
    // Never throws, never reads outside `veri`, never changes it.
    static Netice<Sonuc> oku(std::span<const uint8_t> veri);
};
