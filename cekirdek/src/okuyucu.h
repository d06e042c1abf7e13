// okuyucu.h — reading untrusted geometry through the geometry reader, a program of its own
// (tavrin-geometri-okuyucu, installed next to the desktop program): exchange files imported
// by the session, and the stored bodies of a document that is opened.
//
// A file or a body that crashes the geometry kernel, exhausts memory or never ends ends only
// the reader's process; the caller gets one Turkish sentence. The reader runs under limits it
// sets on itself before it reads anything: address space, processor time (a backstop), no core
// files, a 512 MiB stack for its work. The program waits for it on the calling thread (the UI
// thread: no cancel) up to a wall-clock limit of its own, then kills it, and decodes only the
// bytes it wrote. The reader dies with the program (it is killed when the thread that started
// it ends, so the calling thread must not end while it waits, which a blocking call ensures).
// Every body is display-meshed once in the reader before it is answered, as regeneration would
// mesh it, so a body on which the mesher never ends is stopped there. There is no in-process
// fallback: a reader that cannot be started is an error.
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
    // The base of the wall-clock limit in seconds, after which the reader is killed. Exchange
    // files: none means 60 s; 2 s per MiB of the file is added. Stored bodies: the base of the
    // one limit for all the blobs of a document, none meaning 30 s; 0.5 s per MiB of the blobs
    // that the kernel consumed is added, up to 120 s (or the base, when that is longer); see
    // govdeler_suresi.
    std::optional<double> sure;
    // The reader's processor-time limit in seconds (it dies by SIGXCPU there); hard limit 10 s
    // more.
    double cpu = 600;
    Deneme deneme = Deneme::Yok;
    // Exchange files: the display-mesh trial of every body. Off only to measure what it costs.
    bool ag_denemesi = true;
};

// The reader's path under these settings.
std::filesystem::path yardimci_yolu(const Ayarlar& ayarlar);
// The default address-space limit: min(8 GiB, half the physical memory).
std::uint64_t varsayilan_adres();
// The time limit in seconds for the stored bodies of one document when the kernel consumed
// `bayt` bytes of them: the base (Ayarlar::sure, else 30 s) + 0.5 s per MiB, at most 120 s or
// the base, whichever is longer.
double govdeler_suresi(const Ayarlar& ayarlar, std::uint64_t bayt);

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
extern const char* const kMetinBrep;     // a BREP file in the kernel's text format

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

// One body of an exchange file.
struct OkunanGovde {
    model::Baytlar baytlar;  // its binary BREP bytes, as the kernel read and healed it
    model::Baytlar agli;     // the same body carrying the display mesh of the trial (empty: none)
};

// The bodies of an exchange file, at least one: its solids, else its free shells, else the
// whole shape, each healed as the bridge reads it, and each display-meshed once in the reader
// with the deflection regeneration gives a body alone (factor `ag_carpani` of its box
// diagonal, angle `ag_acisi`). The reader reads the file itself, BREP files too (refused when
// in the kernel's text format). A path that is not a regular file is refused before the reader
// starts; a BREP file that cannot be opened gets the system's text alone. The wall-clock limit
// is 60 s + 2 s per MiB of the file (settings permitting); a body the mesher does not finish in
// it refuses the whole file with kSure. Else the reader's text or a sentence of section 2.
Netice<std::vector<OkunanGovde>> dosya_oku(const std::filesystem::path& yol, DosyaTuru tur,
                                           const Ayarlar& ayarlar, double ag_carpani,
                                           double ag_acisi);

// ============================================================================================
// 4. Stored bodies
// ============================================================================================

// What the reader made of one blob: its verified bytes (decoded and written again by the
// reader, with the display mesh of the trial) or the feature error that refuses it.
struct EkKaydi {
    model::PaylasilanBaytlar asil;       // the blob as stored (kept alive: it is the key)
    model::PaylasilanBaytlar dogrulanan;  // null when refused
    std::string hata;
    // The bytes of the blob the kernel's reader consumed: up to the end of its shape, without
    // any bytes after it (accepted, never read). 0 when refused.
    std::uint64_t tuketilen = 0;
};
// Per blob, by the identity of its buffer.
using EkKayitlari = std::map<const model::Baytlar*, EkKaydi>;

// Has the reader decode every blob that an imported-body feature of the document refers to
// (suppressed features too, so that unsuppressing one shows its error), one reader for all,
// one blob after another; a reader that dies on one blob is replaced for the next. Blobs that
// no feature refers to are never decoded; blobs with the same bytes (found by a hash, then
// compared) are decoded once and share one record. Each blob is limited to 1 GiB + 64 × its
// size of address space. All of them share one wall-clock limit, govdeler_suresi of the bytes
// the kernel consumed of the distinct blobs: a blob counts whole while it is being decoded and
// by what its reading consumed once answered (a refused blob counts nothing), so bytes trailing
// a shape buy no time, and the limit never passes 120 s (settings permitting). The blob being
// decoded when it runs out, and every blob after it, get kGovdeSure. `ag_carpani` and
// `ag_acisi` are the display-mesh factor and angle of regeneration, for the reader's mesh
// trial. `butce`, when given, receives the document's limit in seconds at the end. Never fails
// as a whole.
EkKayitlari govdeleri_dogrula(const model::Belge& belge, const Ayarlar& ayarlar, double ag_carpani,
                              double ag_acisi, double* butce = nullptr);

}  // namespace okuyucu
