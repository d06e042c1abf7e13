// Small results and their blobs shared by the result-blob tests.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sonuc.h"

namespace sonuc_ornek {

// One triangle on face 4, one field, a vector field and one summary line: 198 bytes.
inline Sonuc r() {
    Sonuc s;
    s.tur = tanim::AnalizTuru::statik;
    s.dugum_sayisi = 10;
    s.eleman_sayisi = 1;
    s.noktalar = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    s.ucgenler = {{0, 1, 2}};
    s.ucgen_yuzleri = {4};
    s.alanlar = {sonuc::Alan{"von Mises gerilmesi", "MPa", {1, 2, 3}}};
    s.vektor = {{0.1f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.3f}};
    s.ozet = {{"Hacim", "0.1667 mm³"}};
    return s;
}

// Byte offsets inside the blob of r().
constexpr size_t kR_ucgen_ikinci_kose = 16 + 40 + 4 + 8;   // the triangle's index 2
constexpr size_t kR_alan_birimi = 16 + 40 + 16 + 4 + 4 + 23 + 4;  // "MPa"
constexpr size_t kR_alan_deger_sayisi = kR_alan_birimi + 3;
constexpr size_t kR_vektor_sayisi = kR_alan_deger_sayisi + 4 + 12;
constexpr size_t kR_mod_sayisi = kR_vektor_sayisi + 4 + 36;

inline float bitten(uint32_t b) { return std::bit_cast<float>(b); }

// Two fields, two modes, UTF-8 texts and awkward floats.
inline Sonuc zengin() {
    Sonuc s;
    s.tur = tanim::AnalizTuru::modal;
    s.dugum_sayisi = 123456;
    s.eleman_sayisi = 65432;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = bitten(0x7fc12345u);
    const float alt = bitten(0x00000001u);  // smallest subnormal
    s.noktalar = {{-0.0f, 1.5f, 2.25f}, {alt, inf, -inf}, {nan, 3, 4}, {5, 6, 7}};
    s.ucgenler = {{0, 1, 2}, {2, 3, 0}, {3, 1, 0}};
    s.ucgen_yuzleri = {1, 7, 4000000000u};
    s.alanlar = {sonuc::Alan{"Sıcaklık", "°C", {-0.0f, alt, inf, nan}},
                 sonuc::Alan{"Mod şekli genliği", "", {0, 0.5f, 1, -1e-38f}}};
    s.vektor = {};
    s.modlar = {sonuc::Mod{12.5, {{0, 0, 1}, {nan, 0, 0}, {-0.0f, 1, 0}, {alt, 0, 0}}},
                sonuc::Mod{-std::numeric_limits<double>::infinity(),
                    {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}}};
    s.ozet = {{"Hacim", "10000.0 mm³"}, {"Sıcaklık aralığı", "20.0000 … 100.0 °C"},
              {"", ""}};
    return s;
}

}  // namespace sonuc_ornek
