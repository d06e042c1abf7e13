// yeniden.h — feature regeneration: a part's ordered features rebuilt into one body.
//
// A part is stored as its feature list; its solid is rebuilt from scratch whenever the list
// changes. Features are applied in order to a running body through the geometry bridge. A
// feature that fails is recorded with its message and leaves the body as it was; later features
// continue from the last good body. Regeneration as a whole never fails.
//
// Work that could take the machine is refused before the kernel sees it: a pattern whose
// copies coincide (closer than 1e-3 mm: "Desen kopyaları üst üste geliyor: aralık çok küçük")
// or cost the kernel too much ("Desen kopyaları birbirine çok fazla biniyor: aralığı büyütün ya
// da adedi azaltın", "açıyı" for a circular pattern; a copy meeting more than 24 others, or the
// overlapping pairs weighted by the faces of a copy beyond a budget, estimated from the repeated
// shape's bounding box; an intersecting pattern by its chain of Booleans), sizes beyond 1 km
// ("geometri verisi geçersiz (ölçü 1 000 000 mm sınırını aşıyor)"), and sketches of more edges
// than the profile check can go through in reasonable time ("Taslak çok büyük: en fazla 5000
// kenar"). A result is checked as well: a feature whose body reaches beyond 1 km fails with the
// same sentence, and a fusing pattern whose copies would is refused before any copy is made.
//
// Time: the kernel calls of one feature share one deadline, the kernel's deadline of one call
// (om_sinirlari_oku, 120 s unless changed) counted from the feature's start; a whole
// regeneration shares one more (kYenidenKurmaSuresi, 300 s). A kernel operation that the
// bridge's watchdog stops (time, memory) fails its feature with the watchdog's sentence;
// features reached after the regeneration's deadline fail with "Geometri işlemi durduruldu: süre
// sınırı aşıldı" without reaching the kernel. The display mesh is made under its own deadline.
//
// The session entry points `Oturum::parca_hesapla` and `Oturum::hepsini_hesapla` are defined in
// yeniden.cpp; they store the results in the session's per-part maps.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model.h"
#include "netice.h"
#include "occ/occ.h"
#include "okuyucu.h"

// One failed feature: (feature id, message).
using OzellikHatasi = std::pair<std::uint64_t, std::string>;

// The result of a part's last regeneration.
struct ParcaSonucu {
    std::optional<occ::Sekil> govde;     // none: the part has no body
    std::vector<OzellikHatasi> hatalar;  // one per failed feature, in feature order
};

namespace yeniden {

// The document's imported-body blobs as regeneration reads them: the blob list and, when
// given, what the geometry reader made of each (Oturum::ek_kayitlari). A blob with a record is
// decoded from its verified bytes, or fails with the record's refusal text; a blob without one
// was made by this program (an import's bodies are the reader's output) and is decoded as it is.
struct Ekler {
    std::span<const model::PaylasilanBaytlar> baytlar;
    const okuyucu::EkKayitlari* kayitlar = nullptr;

    Ekler() = default;  // no blobs
    Ekler(std::span<const model::PaylasilanBaytlar> b, const okuyucu::EkKayitlari* k = nullptr)
        : baytlar(b), kayitlar(k) {}
    Ekler(const std::vector<model::PaylasilanBaytlar>& b, const okuyucu::EkKayitlari* k = nullptr)
        : baytlar(b), kayitlar(k) {}
};

// State of one regeneration.
struct Durum {
    std::optional<occ::Sekil> govde;
    // Tools of the tool features applied so far, with the operation they were combined by.
    std::map<std::uint64_t, std::pair<occ::Sekil, model::Islem>> araclar;
    std::optional<std::uint64_t> son;  // the most recent feature applied successfully
};

// The outcome of applying one feature: the new body and, for a tool feature, its tool.
struct Adim {
    occ::Sekil govde;
    std::optional<std::pair<occ::Sekil, model::Islem>> arac;
};

// The most edges a sketch's profile may have: the kernel's check of a profile compares every
// edge of a loop with every other and cannot be stopped (a closed zig-zag of 5,000 slanted
// segments takes about 10 s, of 10,000 about 25 s).
inline constexpr std::size_t kEnFazlaProfilKenari = 5000;

// The seconds one regeneration may take in all (every part of an open, undo or redo).
inline constexpr double kYenidenKurmaSuresi = 300.0;

using Saat = std::chrono::steady_clock;

// The deadline of one regeneration: the moment, and its length in seconds for the sentence.
struct SonAn {
    Saat::time_point an;
    double saniye = 0;
};
// The deadline `saniye` seconds from now.
SonAn son_an(double saniye);

// For benchmarks only, which time regeneration with and without them in one run: false leaves
// out the checks of results, the model-space forecast of patterns, the sketch size limit and
// the shared deadlines (each kernel call then has its own, as the bridge gives it).
inline bool denetimler = true;

// Applies one feature kind to the state's body. The state is not changed.
Netice<Adim> uygula(const Durum& durum, const model::Tur& tur, Ekler ekler);

// The checks a pattern feature passes before any copy is made (its count, coincident copies,
// how much the copies pile up), on the state's body; other kinds pass.
Netice<void> desen_izni(const Durum& durum, const model::Tur& tur);

// Rebuilds a part from its features (suppressed ones skipped), each feature under its own
// deadline and all of them under `son`.
ParcaSonucu hesapla(const model::Parca& parca, Ekler ekler,
                    const SonAn& son = son_an(kYenidenKurmaSuresi));

// The display mesh of a body: the linear deflection is `carpan` × the bounding-box diagonal,
// clamped to [0.002, 5] (0.05 when the body cannot be measured); no body gives an empty mesh.
occ::Ag gorunum_agi(const std::optional<occ::Sekil>& govde, double carpan, double aci);

}  // namespace yeniden
