// okuyucu.h — reading untrusted geometry through the geometry reader, a program of its own
// (tavrin-geometri-okuyucu, installed next to the desktop program): exchange files imported
// by the session, and the stored bodies of a document that is opened.
//
// A file or a body that crashes the geometry kernel, exhausts memory or never ends ends only
// the reader's process; the caller gets one Turkish sentence. The reader runs under limits it
// sets on itself before it reads anything: address space, processor time (a backstop), no core
// files, a 512 MiB stack for its work. The program waits for it on the calling thread (the UI
// thread: no cancel) and decodes only the bytes it wrote. There is no in-process fallback: a
// reader that cannot be started is an error.
//
// Index
//   1. Settings of one call: reader path, limits, test switch
//   2. Sentences
//   3. Exchange files
//   4. Stored bodies of a document
#pragma once

#include "model.h"
#include "netice.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace okuyucu {

// ============================================================================================
// 1. Settings
// ============================================================================================

// Makes the reader misbehave, for tests of the failure paths: an answer cut short, a sleep past
// any time limit, an allocation past the address-space limit, a processor loop.
enum class Deneme : std::uint8_t { Yok, KesikYanit, Uyu, Bellek, Dongu };

struct Ayarlar {
    // The reader program; none: tavrin-geometri-okuyucu in the folder of the running program.
    std::optional<std::filesystem::path> yardimci;
    // Address-space limit in bytes; none: min(8 GiB, half the physical memory). A stored body
    // is further limited to 1 GiB + 64 × its size.
    std::optional<std::uint64_t> adres;
    // Wall-clock limit in seconds, after which the reader is killed. Exchange files: none
    // means no wall-clock limit (only the processor-time limit). Stored bodies: the base of
    // each body's limit, none meaning 30 s; 0.5 s per MiB of the body is added.
    std::optional<double> sure;
    // The reader's processor-time limit in seconds (it dies by SIGXCPU there); hard limit 10 s
    // more.
    double cpu = 600;
    Deneme deneme = Deneme::Yok;
};

// The reader's path under these settings.
std::filesystem::path yardimci_yolu(const Ayarlar& ayarlar);
// The default address-space limit: min(8 GiB, half the physical memory).
std::uint64_t varsayilan_adres();

// ============================================================================================
// 2. Sentences
// ============================================================================================

inline constexpr const char* kBaslatilamadi = "Dosya okunamadı: geometri okuyucusu başlatılamadı: ";
inline constexpr const char* kDurdu =
    "Dosya okunamadı: geometri çekirdeği dosyayı işlerken durdu (dosya bozuk olabilir)";
inline constexpr const char* kBellek =
    "Dosya okunamadı: bellek sınırı aşıldı (dosya çok büyük ya da bozuk olabilir)";
inline constexpr const char* kSure =
    "Dosya okunamadı: süre sınırı aşıldı (dosya çok büyük ya da bozuk olabilir)";
extern const char* const kSiradanDegil;  // a folder, device, socket or named pipe
inline constexpr const char* kMetinBrep =
    "BREP dosyası okunamadı: yalnızca ikili BREP dosyaları okunur (bu dosya metin biçiminde)";

// The feature errors of stored bodies.
inline constexpr const char* kGovdeOkunamadi = "İçe aktarılan gövde okunamadı: ";
inline constexpr const char* kGovdeDurdu =
    "İçe aktarılan gövde okunamadı: geometri çekirdeği durdu (gövde verisi bozuk olabilir)";
inline constexpr const char* kGovdeBellek = "İçe aktarılan gövde okunamadı: bellek sınırı aşıldı";
inline constexpr const char* kGovdeSure = "İçe aktarılan gövde okunamadı: süre sınırı aşıldı";

// ============================================================================================
// 3. Exchange files
// ============================================================================================

enum class DosyaTuru : std::uint8_t { Step, Iges, Brep };

// The binary BREP bytes of the bodies of an exchange file, at least one: its solids, else its
// free shells, else the whole shape, each healed as the bridge reads it. A path that is not a
// regular file is refused before any byte is read; a BREP file is read here (its system error
// is returned alone) and refused when it is in the kernel's text format. Then the reader's
// text, or one of the sentences of section 2.
Netice<std::vector<model::Baytlar>> dosya_oku(const std::filesystem::path& yol, DosyaTuru tur,
                                              const Ayarlar& ayarlar = {});

// True when the first line that is not blank begins "DBRep_DrawableShape" or "CASCADE Topology V"
// (the kernel's text BREP format).
bool metin_brep_mi(const model::Baytlar& baytlar);

// ============================================================================================
// 4. Stored bodies
// ============================================================================================

// What the reader made of one blob: its verified bytes (decoded and written again by the
// reader, with the display mesh of the trial) or the feature error that refuses it.
struct EkKaydi {
    model::PaylasilanBaytlar asil;       // the blob as stored (kept alive: it is the key)
    model::PaylasilanBaytlar dogrulanan;  // null when refused
    std::string hata;
};
// Per blob, by the identity of its buffer.
using EkKayitlari = std::map<const model::Baytlar*, EkKaydi>;

// Has the reader decode every blob that an imported-body feature of the document refers to
// (suppressed features too), one reader for all, one blob after another; a reader that dies on
// one blob is replaced for the next. Blobs that no feature refers to are never decoded. Each
// blob is limited to 1 GiB + 64 × its size of address space and 30 s + 0.5 s per MiB of wall
// clock (settings permitting). `ag_carpani` and `ag_acisi` are the display-mesh factor and
// angle of regeneration, for the reader's mesh trial. Never fails as a whole.
EkKayitlari govdeleri_dogrula(const model::Belge& belge, const Ayarlar& ayarlar, double ag_carpani,
                              double ag_acisi);

}  // namespace okuyucu
