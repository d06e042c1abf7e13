// secim.h — picking and box selection over the display meshes of the visible parts.
//
// Both operations read only the session's display meshes (`occ::Ag`), never the kernel bodies:
//   - the ray pick (`Oturum::isin_secimi`, built on `secim::isin_secimi`) finds the nearest face
//     or edge hit by a ray;
//   - the box selection (`secim::kutu_secimi`) lists the faces, edges, vertices or parts that lie
//     inside, or touch, a screen rectangle.
// The 3D view supplies the ray, the pick radius, the projection matrix and the rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "occ/occ.h"

struct Oturum;

// Selection mode chosen in the workbench ("Seçim:").
enum class SecimKipi : std::uint8_t {
    Akilli = 0,  // "Akıllı": faces and edges
    Yuz = 1,     // "Yüz"
    Kenar = 2,   // "Kenar"
    Kose = 3,    // "Köşe": the ray pick considers faces; vertices are picked by the view
    Govde = 4,   // "Gövde": whole parts
};

// Result of a ray pick.
struct Isabet {
    std::uint64_t parca = 0;
    std::array<double, 3> nokta{};  // picked point
    double derinlik = 0;            // distance along the (unit) ray direction
    std::uint32_t yuz = 0;          // 1-based face number, 0 when the hit is not a face
    std::uint32_t kenar = 0;        // 1-based edge number, 0 when the hit is not an edge
    std::uint32_t kose = 0;         // always 0 from the ray pick
};

namespace secim {

// One selected entity; 0 in the fields that do not apply.
struct Secim {
    std::uint64_t parca = 0;
    std::uint32_t yuz = 0;
    std::uint32_t kenar = 0;
    std::uint32_t kose = 0;
    bool operator==(const Secim&) const = default;
};

using Nokta2 = std::array<float, 2>;

// Screen rectangle in the units of the projected points; its borders belong to it.
struct Dikdortgen {
    float x_min = 0, x_max = 0, y_min = 0, y_max = 0;

    // From the two corners of a drag; a NaN coordinate of one corner yields the other's.
    static Dikdortgen koselerden(Nokta2 a, Nokta2 b);

    // Whether the segment a–b has at least one point inside the closed rectangle.
    bool dogru_kesisir(Nokta2 a, Nokta2 b) const;
};

// A visible part's display mesh, in document order.
struct GorunenAg {
    std::uint64_t parca = 0;
    const occ::Ag* ag = nullptr;
};

// The visible parts of the session that have a mesh entry, in document order.
std::vector<GorunenAg> gorunen_aglar(const Oturum& oturum);

// Ray pick over the given meshes; the edge pick radius at distance t is a·t + b.
std::optional<Isabet> isin_secimi(std::span<const GorunenAg> aglar,
                                  const std::array<double, 3>& baslangic,
                                  const std::array<double, 3>& dogrultu, SecimKipi kip, double a,
                                  double b);

// Box selection. `matris` is column-major and maps (x, y, z, 1) to (sx·w, sy·w, ·, w);
// `icinde` is true for a window dragged from left to right.
std::vector<Secim> kutu_secimi(std::span<const GorunenAg> aglar,
                               const std::array<float, 16>& matris, const Dikdortgen& dikdortgen,
                               bool icinde, SecimKipi kip);
std::vector<Secim> kutu_secimi(const Oturum& oturum, const std::array<float, 16>& matris,
                               const Dikdortgen& dikdortgen, bool icinde, SecimKipi kip);

}  // namespace secim
