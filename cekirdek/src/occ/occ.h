// occ.h — the binding layer over the geometry bridge: owned shapes, kernel errors and the
// display mesh. The modelling core and the application reach the kernel through these.
#pragma once

#include "netice.h"
#include "om.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace occ {

// A kernel error; its text is the bridge's last-error text.
struct OccHata {
    std::string mesaj;
    // Debug form: OccHata("…") with the text quoted.
    std::string ayiklama() const;
};

// The display mesh of one part: immutable once built, shared read-only.
struct Ag {
    std::vector<float> konumlar;        // 3 per node
    std::vector<float> normaller;       // 3 per node, outward unit normal
    std::vector<uint32_t> ucgenler;     // 3 per triangle, 0-based node indices
    std::vector<int32_t> yuz_nolari;    // 1 per triangle, face number
    std::vector<float> kenarlar;        // 6 per segment
    std::vector<int32_t> kenar_nolari;  // 1 per segment, edge number
    std::vector<float> koseler;         // 3 per vertex point

    bool bos() const { return konumlar.empty() && kenarlar.empty() && koseler.empty(); }
};

// Builds an Ag from its six arrays and derives the vertex points from the ends of each
// edge's run of segments, near duplicates merged (the point met first wins).
Ag ag_kur(std::vector<float> konumlar, std::vector<float> normaller,
          std::vector<uint32_t> ucgenler, std::vector<int32_t> yuz_nolari,
          std::vector<float> kenarlar, std::vector<int32_t> kenar_nolari);

// The calling thread's last bridge error as text; "geometri hatası" when the bridge left none.
// Read it on the thread of the failing call, before that thread calls the bridge again.
std::string son_hata();
// The decoding behind son_hata: invalid UTF-8 becomes U+FFFD; empty becomes "geometri hatası".
std::string son_hata_coz(const char* ham);

// The path as the bridge takes it: its bytes unchanged, NUL-terminated. A path holding a NUL
// byte is refused with "dosya yolu geçersiz".
Netice<std::string> yol_c(const std::filesystem::path& yol);

// Owns one bridge object and frees it with `Sil`: a `std::unique_ptr` whose deleter is the
// bridge's free call. Copies are the owner's business (`Sekil` copies through the kernel,
// `TetAgi` not at all).
template <class T, void (*Sil)(T*)>
struct Silici {
    void operator()(T* p) const noexcept { Sil(p); }
};
template <class T, void (*Sil)(T*)>
using Tutamak = std::unique_ptr<T, Silici<T, Sil>>;

// An owning handle of one kernel shape; never holds a null handle (except once moved from).
class Sekil {
public:
    // Takes ownership of a non-null handle.
    explicit Sekil(OmSekil* tutamak) : tutamak_(tutamak) {}
    // The null-to-error rule: a null result becomes OccHata(son_hata()).
    static Netice<Sekil, OccHata> al(OmSekil* sonuc);

    // A copy shares the kernel topology. A failing copy is a broken invariant: fatal.
    Sekil(const Sekil& diger);
    Sekil& operator=(const Sekil& diger);
    Sekil(Sekil&&) noexcept = default;
    Sekil& operator=(Sekil&&) noexcept = default;

    OmSekil* tutamak() const { return tutamak_.get(); }

    // An independent copy: its own topology, geometry and triangulations, so that another
    // thread may read it while this one is meshed (`om_derin_kopya`).
    Netice<Sekil, OccHata> derin_kopya() const;

    // Binary BREP bytes (triangulations included).
    Netice<std::vector<uint8_t>, OccHata> brep() const;
    // Display mesh; an empty Ag when the bridge cannot make one.
    Ag ag(double dogrusal_sapma, double acisal_sapma) const;

private:
    Tutamak<OmSekil, om_sil> tutamak_;
};

// An owning handle of one tetrahedral volume mesh of a shape, with the surface triangles the
// mesher was fed and their face numbers. Never holds a null handle (except once moved from).
// The mesher's four-node tetrahedra as the bridge holds them; not the solver's `HacimAgi`
// (ag.h), the ten-node mesh built from them (`yuzlu_dogrusal_ag`, then `ikinci_derece`).
class TetAgi {
public:
    // Meshes the shape with the largest element size h, the fineness (0 to 1) and the surface
    // deflection. A missing mesh object gives "Hacim ağı üretilemedi"; the mesher's own error
    // text (invalid UTF-8 replaced) is returned as it is. With `durdur`, the mesher stops soon
    // after the flag is set, with "Ağ oluşturma durduruldu" (`om_hacim_agi_durdurulabilir`);
    // the flag must outlive the call.
    static Netice<TetAgi> olustur(const Sekil& sekil, double h, double incelik, double sapma,
                                  const std::atomic<bool>* durdur = nullptr);

    TetAgi(TetAgi&&) noexcept = default;
    TetAgi& operator=(TetAgi&&) noexcept = default;

    const OmHacimAgi* tutamak() const { return tutamak_.get(); }

    std::size_t dugum_sayisi() const;
    const double* dugumler() const;   // 3 per node
    std::size_t tet_sayisi() const;
    const int* tetler() const;        // 4 per tetrahedron, 0-based node numbers
    std::size_t yuzey_sayisi() const;
    const int* yuzeyler() const;      // 3 per boundary triangle, 0-based node numbers
    std::size_t kaynak_sayisi() const;
    const double* kaynak() const;     // 9 per source triangle
    const int* kaynak_yuz() const;    // 1 per source triangle, 1-based face number

private:
    explicit TetAgi(OmHacimAgi* tutamak) : tutamak_(tutamak) {}
    Tutamak<OmHacimAgi, om_hacim_sil> tutamak_;
};

namespace deneme {
// When set, called with the flag every time the stoppable mesher of `TetAgi::olustur` asks it,
// just before it is read: from the calling thread before Netgen's work and from the mesher's
// helper thread while Netgen meshes (tests only; set and cleared while no mesh is made).
inline std::function<void(const std::atomic<bool>&)> durdur_sorusu;
}  // namespace deneme

}  // namespace occ
