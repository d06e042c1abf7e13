// okuyucu_protokol.h — what the program and its geometry reader (tavrin-geometri-okuyucu) say
// to each other through two pipes. The reader is a separate process that reads untrusted
// geometry (exchange files, stored bodies of a document) under memory, time and stack limits;
// the program decodes only the bytes the reader wrote.
//
// Request, on the reader's standard input (one after another until end of file):
//   u8 kind (Tur), u64 length, then that many bytes: a path (STEP, IGES, BREP file) or the
//   bytes of a stored body.
// Answer, on the reader's descriptor 3, one per request:
//   "TGOY", u8 version 3, u8 status (Durum), then
//     Tamam:  u64 the bytes of a stored body that the kernel's reader consumed (up to the end
//             of its shape; 0 for a path), u32 body count (at least 1), per body two byte
//             strings, each a u64 length and
//             binary BREP bytes: the body as read (exchange files; empty for a stored body,
//             whose bytes the program holds), then the body written again after the display-
//             mesh trial, carrying that mesh (empty when no trial was asked for)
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
inline constexpr std::uint8_t kSurum = 3;

// The reader's program name; it is installed next to the program.
inline constexpr const char* kProgramAdi = "tavrin-geometri-okuyucu";

enum class Tur : std::uint8_t {
    Step = 1,    // path of a STEP file
    Iges = 2,    // path of an IGES file
    Brep = 3,    // path of a binary BREP file
    Govde = 4,   // one stored body of a document (binary BREP bytes); decoded, display-meshed
};

enum class Durum : std::uint8_t { Tamam = 0, Hata = 1, Bellek = 2 };

// The largest request the reader takes: a path up to 64 KiB, bytes up to 4 GiB.
inline constexpr std::uint64_t kEnUzunYol = 65536;
inline constexpr std::uint64_t kEnBuyukVeri = 4ull << 30;

// A path that names a folder, a device, a socket or a named pipe.
inline constexpr const char* kSiradanDegil =
    "Dosya okunamadı: sıradan bir dosya değil (klasör, aygıt ya da adlandırılmış boru)";
// A BREP file in the kernel's text format, which the kernel reads without limits of its own.
inline constexpr const char* kMetinBrep =
    "BREP dosyası okunamadı: yalnızca ikili BREP dosyaları okunur (bu dosya metin biçiminde)";

// True when the first line that is not blank begins "DBRep_DrawableShape" or "CASCADE Topology V"
// (the kernel's text BREP format).
inline bool metin_brep_mi(std::string_view v) {
    while (!v.empty()) {
        const std::size_t son = v.find('\n');
        std::string_view satir = v.substr(0, son);
        v = son == std::string_view::npos ? std::string_view{} : v.substr(son + 1);
        const std::size_t bas = satir.find_first_not_of(" \t\r\f\v");
        if (bas == std::string_view::npos) continue;
        satir.remove_prefix(bas);
        return satir.starts_with("DBRep_DrawableShape") || satir.starts_with("CASCADE Topology V");
    }
    return false;
}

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

// One body of an answer: its BREP bytes as read and as written after the mesh trial.
struct Govde {
    std::vector<std::uint8_t> okunan;
    std::vector<std::uint8_t> agli;
};

// Tamam with the bodies' BREP bytes and, for a stored body, the bytes its reading consumed.
inline std::vector<std::uint8_t> tamam_yaniti(const std::vector<Govde>& govdeler,
                                              std::uint64_t tuketilen = 0) {
    std::size_t boy = 12;
    for (const Govde& g : govdeler) boy += 16 + g.okunan.size() + g.agli.size();
    std::vector<std::uint8_t> b = yanit_basi(Durum::Tamam, boy);
    bayt::le_ekle(b, tuketilen, 8);
    bayt::le_ekle(b, govdeler.size(), 4);
    for (const Govde& g : govdeler) {
        for (const auto* v : {&g.okunan, &g.agli}) {
            bayt::le_ekle(b, v->size(), 8);
            b.insert(b.end(), v->begin(), v->end());
        }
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
    std::vector<Govde> govdeler;  // Tamam
    std::uint64_t tuketilen = 0;  // Tamam: the consumed bytes of a stored body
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
        if (!var(12)) return Cozum::Eksik;
        yanit.tuketilen = bayt::le_oku(b + p, 8);
        p += 8;
        const std::uint64_t sayi = bayt::le_oku(b + p, 4);
        p += 4;
        if (sayi == 0) return Cozum::Bozuk;
        // Lengths first: nothing is copied before the whole answer is there.
        std::size_t q = p;
        for (std::uint64_t i = 0; i < 2 * sayi; ++i) {
            if (n - q < 8) return Cozum::Eksik;
            const std::uint64_t k = bayt::le_oku(b + q, 8);
            q += 8;
            if (n - q < k) return Cozum::Eksik;
            q += k;
        }
        yanit.govdeler.resize(sayi);
        for (Govde& g : yanit.govdeler) {
            for (auto* v : {&g.okunan, &g.agli}) {
                const std::uint64_t k = bayt::le_oku(b + p, 8);
                p += 8;
                v->assign(b + p, b + p + k);
                p += k;
            }
        }
        break;
    }
    default: return Cozum::Bozuk;
    }
    uzunluk = p;
    return Cozum::Tam;
}

}  // namespace okuyucu_protokol
