// okuyucu_protokol.h — what the program and its geometry reader (tavrin-geometri-okuyucu) say
// to each other through two pipes. The reader is a separate process that reads untrusted
// geometry (exchange files, stored bodies of a document) under memory, time and stack limits;
// the program decodes only the bytes the reader wrote.
//
// Request, on the reader's standard input (one after another until end of file):
//   u8 kind (Tur), u64 length, then that many bytes: a path (STEP, IGES) or bytes (BREP file,
//   stored body).
// Answer, on the reader's descriptor 3, one per request:
//   "TGOY", u8 version 1, u8 status (Durum), then
//     Tamam:  u32 body count (at least 1), per body a u64 length and its binary BREP bytes
//     Hata:   u32 length and the bridge's UTF-8 text
//     Bellek: nothing
// All integers little-endian. The program checks the magic, the version, the status and that
// the lengths add up exactly.
#pragma once

#include "bayt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace okuyucu_protokol {

inline constexpr char kBuyu[4] = {'T', 'G', 'O', 'Y'};
inline constexpr std::uint8_t kSurum = 1;

// The reader's program name; it is installed next to the program.
inline constexpr const char* kProgramAdi = "tavrin-geometri-okuyucu";

enum class Tur : std::uint8_t {
    Step = 1,    // path of a STEP file
    Iges = 2,    // path of an IGES file
    Brep = 3,    // the bytes of a binary BREP file
    Govde = 4,   // one stored body of a document (binary BREP bytes); decoded, display-meshed
};

enum class Durum : std::uint8_t { Tamam = 0, Hata = 1, Bellek = 2 };

// The largest request the reader takes: a path up to 64 KiB, bytes up to 4 GiB.
inline constexpr std::uint64_t kEnUzunYol = 65536;
inline constexpr std::uint64_t kEnBuyukVeri = 4ull << 30;

// A path that names a folder, a device, a socket or a named pipe.
inline constexpr const char* kSiradanDegil =
    "Dosya okunamadı: sıradan bir dosya değil (klasör, aygıt ya da adlandırılmış boru)";

// ---- answers

// The answer's first six bytes, with room reserved for `ek` more.
inline std::vector<std::uint8_t> yanit_basi(Durum durum, std::size_t ek = 0) {
    std::vector<std::uint8_t> b(6 + ek);
    std::memcpy(b.data(), kBuyu, 4);
    b[4] = kSurum;
    b[5] = static_cast<std::uint8_t>(durum);
    b.resize(6);
    return b;
}

// Tamam with the bodies' BREP bytes.
inline std::vector<std::uint8_t> tamam_yaniti(const std::vector<std::vector<std::uint8_t>>& govdeler) {
    std::size_t boy = 4;
    for (const auto& g : govdeler) boy += 8 + g.size();
    std::vector<std::uint8_t> b = yanit_basi(Durum::Tamam, boy);
    bayt::le_ekle(b, govdeler.size(), 4);
    for (const auto& g : govdeler) {
        bayt::le_ekle(b, g.size(), 8);
        b.insert(b.end(), g.begin(), g.end());
    }
    return b;
}

inline std::vector<std::uint8_t> hata_yaniti(std::string_view metin) {
    std::vector<std::uint8_t> b = yanit_basi(Durum::Hata, 4 + metin.size());
    bayt::le_ekle(b, metin.size(), 4);
    b.insert(b.end(), metin.begin(), metin.end());
    return b;
}

// One decoded answer.
struct Yanit {
    Durum durum = Durum::Hata;
    std::vector<std::vector<std::uint8_t>> govdeler;  // Tamam
    std::string metin;                                // Hata
};

enum class Cozum : std::uint8_t { Eksik, Bozuk, Tam };

// Decodes the answer at the start of `b`: Eksik while more bytes are needed, Bozuk when they
// can never form an answer, Tam with the answer and its length in `uzunluk`.
inline Cozum yanit_coz(const std::uint8_t* b, std::size_t n, Yanit& yanit, std::size_t& uzunluk) {
    std::size_t p = 0;
    auto var = [&](std::size_t k) { return n - p >= k; };
    if (n == 0) return Cozum::Eksik;
    if (!var(6)) {
        // A wrong magic is told at once, before the rest arrives.
        return std::memcmp(b, kBuyu, std::min<std::size_t>(n, 4)) == 0 ? Cozum::Eksik
                                                                        : Cozum::Bozuk;
    }
    if (std::memcmp(b, kBuyu, 4) != 0 || b[4] != kSurum) return Cozum::Bozuk;
    const auto durum = static_cast<Durum>(b[5]);
    p = 6;
    yanit = Yanit{};
    yanit.durum = durum;
    switch (durum) {
    case Durum::Bellek: break;
    case Durum::Hata: {
        if (!var(4)) return Cozum::Eksik;
        const std::uint64_t k = bayt::le_oku(b + p, 4);
        p += 4;
        if (!var(k)) return Cozum::Eksik;
        yanit.metin.assign(reinterpret_cast<const char*>(b + p), k);
        p += k;
        break;
    }
    case Durum::Tamam: {
        if (!var(4)) return Cozum::Eksik;
        const std::uint64_t sayi = bayt::le_oku(b + p, 4);
        p += 4;
        if (sayi == 0) return Cozum::Bozuk;
        // Lengths first: nothing is copied before the whole answer is there.
        std::size_t q = p;
        for (std::uint64_t i = 0; i < sayi; ++i) {
            if (n - q < 8) return Cozum::Eksik;
            const std::uint64_t k = bayt::le_oku(b + q, 8);
            q += 8;
            if (n - q < k) return Cozum::Eksik;
            q += k;
        }
        yanit.govdeler.reserve(sayi);
        for (std::uint64_t i = 0; i < sayi; ++i) {
            const std::uint64_t k = bayt::le_oku(b + p, 8);
            p += 8;
            yanit.govdeler.emplace_back(b + p, b + p + k);
            p += k;
        }
        break;
    }
    default: return Cozum::Bozuk;
    }
    uzunluk = p;
    return Cozum::Tam;
}

}  // namespace okuyucu_protokol
