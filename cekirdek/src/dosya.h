// dosya.h — the native document file ("tvn"): a document with its imported bodies and stored
// results as one byte image, and back.
//
// Index
//   1. DosyaHatasi: the file error of two kinds
//   2. Limits of the reader
//   3. The image: yaz_bellek, oku_bellek
//   4. Building blocks: sikistir, ac, crc32
//   5. Whole-file access for callers (reading, writing, saving through a temporary file)
//
// Layout (little-endian): "TAVRINCD", u32 version (1), u32 section count, the sections, and a
// u32 CRC-32 of every byte before it. A section is a four-byte tag, a u64 payload length and the
// payload:
//   "BELG"  the document JSON, compressed (written once, first)
//   "EK  "  one imported body (BREP bytes), compressed, one per blob in list order
//   "SONC"  u64 analysis id, u64 input signature, then the result blob compressed
// Every compressed payload is its own raw DEFLATE stream (no zlib or gzip wrapper), level 6.
//
// The image functions work on memory only; section 5 holds the file access their callers use.
#pragma once

#include "model.h"
#include "netice.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace dosya {

// ============================================================================================
// 1. DosyaHatasi
// ============================================================================================

class DosyaHatasi {
public:
    enum class Tur : std::uint8_t {
        GirdiCikti,  // the operating system's error text, from a caller's file access
        Bicim,       // one sentence of the reader
    };

    DosyaHatasi() = default;  // an empty format failure; results need a default value
    static DosyaHatasi girdi_cikti(std::string sistem_metni) {
        return DosyaHatasi(Tur::GirdiCikti, std::move(sistem_metni));
    }
    // The input/output error of an errno value, with its text from `sistem_hatasi::metin`.
    static DosyaHatasi sistemden(int hata_no);
    static DosyaHatasi bicim(std::string cumle) {
        return DosyaHatasi(Tur::Bicim, std::move(cumle));
    }

    Tur tur() const { return tur_; }
    // The sentence or the system's text alone.
    const std::string& ayrinti() const { return ayrinti_; }
    // As shown to the user: "dosya hatası: …" or "dosya biçimi hatalı: …".
    std::string metin() const;

    bool operator==(const DosyaHatasi&) const = default;

private:
    DosyaHatasi(Tur tur, std::string ayrinti) : tur_(tur), ayrinti_(std::move(ayrinti)) {}
    Tur tur_ = Tur::Bicim;
    std::string ayrinti_;
};

// ============================================================================================
// 2. Limits of the reader
// ============================================================================================

inline constexpr std::uint64_t kBelgeSiniri = 268'435'456;  // inflated document JSON, 256 MiB
inline constexpr std::uint64_t kEkSiniri = 1'073'741'824;   // each blob and each result, 1 GiB
// A section may inflate to at most kAcmaOrani times its compressed size plus kOranPayi (see
// oranli_sinir). Four times the largest ratio a document of this program reaches: 91 for the
// JSON of 100,000 copies of one sketch-based feature (ids differ), about 20 for ordinary
// documents, under 8 for bodies and results.
inline constexpr std::uint64_t kAcmaOrani = 400;
inline constexpr std::uint64_t kOranPayi = std::uint64_t{1} << 20;

// Physical memory in bytes, read once.
std::uint64_t fiziksel_bellek();

struct Sinirlar {
    std::uint64_t belge = kBelgeSiniri;
    std::uint64_t ek = kEkSiniri;  // "EK  " and "SONC" payloads
    // All inflated sections together: half of physical memory, so that a document can never
    // take what the rest of the program and the system need.
    std::uint64_t toplam = fiziksel_bellek() / 2;
    // The inflate ratio of every section; 0 leaves only the caps above.
    std::uint64_t oran = kAcmaOrani;
};

// The limit a section of `sikisik` compressed bytes is inflated under: the smaller of `sinir`
// and oran × sikisik + kOranPayi (`sinir` alone when oran is 0). A section past it is refused as
// one past its cap, "bölüm çok büyük", as soon as its output passes the limit, so a small
// payload of repeated bytes (deflate reaches about 1,000 : 1) costs only the counting of
// oran × its size before it is judged, never its whole expansion.
std::uint64_t oranli_sinir(std::uint64_t sinir, std::uint64_t sikisik, std::uint64_t oran);

// The reader's sentence when memory runs out or the inflated total passes Sinirlar::toplam.
inline constexpr const char* kBellekYetmedi = "bellek yetmedi (dosya çok büyük ya da bozuk)";

// ============================================================================================
// 3. The image
// ============================================================================================

// The complete file image of a document with its blobs and stored results. Cannot fail (short
// of memory, which throws std::bad_alloc). A blob position whose plain bytes are null but which
// holds a kept payload in Belge::acilmamis_ekler is written with that payload byte for byte
// (so a blob that was never inflated goes back unchanged); any other blob is compressed anew.
std::vector<std::uint8_t> yaz_bellek(const model::Belge& belge);

// The document of an image, with its blob list and the stored results whose analysis exists,
// or a format failure; nothing partial is ever returned. A file with more than one document
// section is refused ("belge bölümü birden fazla"); a document whose ids break the id rule
// (model::kimlikleri_denetle) fails with "kimlik geçersiz". Every section is inflated under the
// ratio limit of oranli_sinir as well as its cap. Blob and result sections are judged
// before they are inflated, after the document, in file order:
//   - a blob that an imported-body feature refers to (in any part, suppressed or not) is
//     inflated into Belge::ekler at its position in list order;
//   - any other blob is not decoded: its position in Belge::ekler stays null (positions never
//     move) and its payload, exactly as stored, is kept at the same position of
//     Belge::acilmamis_ekler, for yaz_bellek to write back unchanged;
//   - a result for an analysis the document lacks is skipped unread.
// A section that is not decoded costs only a copy of its stored payload (none for a result),
// and cannot fail the file however damaged or large it is; a damaged or oversized section that
// is decoded fails the whole file, as the document section does.
Netice<model::Belge, DosyaHatasi> oku_bellek(std::span<const std::uint8_t> baytlar,
                                             const Sinirlar& sinirlar = Sinirlar{});

// ============================================================================================
// 4. Building blocks
// ============================================================================================

// One raw DEFLATE stream of the input at level 6.
std::vector<std::uint8_t> sikistir(std::span<const std::uint8_t> girdi);

// A running total of inflated bytes shared by the sections of one image.
struct Butce {
    std::uint64_t sinir;
    std::uint64_t kullanilan = 0;
};

// The inflated bytes of one raw DEFLATE payload, or a sentence: "bölüm çok büyük" when more
// than `sinir` bytes would come out (exactly `sinir` are accepted), "sıkıştırma: …" when the
// stream is damaged or ends early, kBellekYetmedi when memory or the budget runs out. Bytes
// after the end of the stream are ignored.
// The payload is decoded twice: first into a 1 MiB scratch buffer only to count its output
// (refusing one byte past `sinir`, charging the budget), then into one buffer of exactly that
// size. A section never costs more than its own size and 1 MiB, and a refused one only the
// scratch buffer.
Netice<std::vector<std::uint8_t>> ac(std::span<const std::uint8_t> girdi, std::uint64_t sinir,
                                     Butce* butce = nullptr);

// CRC-32 of IEEE 802.3 (the one of zlib, gzip and PNG).
std::uint32_t crc32(std::span<const std::uint8_t> baytlar);

// ============================================================================================
// 5. Whole-file access
// ============================================================================================

// The largest file read whole: half of physical memory.
std::uint64_t dosya_butcesi();

// Reads a whole regular file into one buffer of its size (a file of N bytes costs N bytes), then
// probes its end with a small buffer of its own; a file that grew meanwhile is read on to its
// new end. Refused before anything is read: a path that is neither a regular file nor a folder
// ("sıradan bir dosya değil", also a named pipe without a writer, which is never waited for),
// and a file larger than `butce` ("dosya çok büyük"). A folder fails with the system's text.
Netice<std::vector<std::uint8_t>, DosyaHatasi> dosya_oku(const std::filesystem::path& yol,
                                                         std::uint64_t butce = dosya_butcesi());

// dosya_oku for a native document file: when its first bytes are not the magic, the format
// failure "Tavrin CAD dosyası değil" (as oku_bellek gives it) comes after reading those bytes
// only.
Netice<std::vector<std::uint8_t>, DosyaHatasi> belge_dosyasi_oku(
    const std::filesystem::path& yol, std::uint64_t butce = dosya_butcesi());

// Creates or truncates the file and writes the bytes.
Netice<void, DosyaHatasi> dosya_yaz(const std::filesystem::path& yol,
                                    std::span<const std::uint8_t> baytlar);

// The temporary file of a save: the target with its extension replaced by "tvn.yaziliyor".
std::filesystem::path gecici_yol(const std::filesystem::path& hedef);

// Writes the bytes to gecici_yol(target), flushes them to the disk and renames the file over the
// target; then flushes the folder (a failure of that last step is not reported). The target is
// `yol`, or when `yol` is a symbolic link the file its links end at: the temporary file is made
// in that file's folder and the links stay as they are. When the target exists, the new file
// takes its permission bits and, where the process may set it, its group. (A target with other
// hard links is still replaced by a new file: the other names keep the old content.) On any
// failure the target is untouched, and a temporary file this call created or truncated is
// closed and removed (a failure to remove it is ignored; the error returned is the write's or
// rename's); the temporary file of an interrupted save is overwritten by the next save to the
// same target.
Netice<void, DosyaHatasi> yerine_yaz(const std::filesystem::path& yol,
                                     std::span<const std::uint8_t> baytlar);

}  // namespace dosya
