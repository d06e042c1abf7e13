// cozum.h — the analyses: result assembly on the mesh surface and the summary number format;
// the structural system and loads; the linear static solution; modal, buckling and thermal
// analyses; and the one entry point `cozum::coz`.
//
// Units inside: mm, N, MPa, t, s; W and °C for heat. Results leave in mm, MPa, N, kg, Hz,
// °C and W/m².
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ag.h"
#include "altuzay.h"
#include "eleman.h"
#include "netice.h"
#include "seyrek.h"
#include "sonuc.h"
#include "tanim.h"

namespace cozum {

using tanim::Analiz;
using tanim::AnalizTuru;
using tanim::Kosul;

// ---- Result assembly ----

inline constexpr uint32_t kYok = 0xFFFFFFFFu;  // node not on the surface

struct Gorunum {
    std::vector<uint32_t> dugum_nokta;  // surface vertex of every node, or kYok
    Sonuc sonuc;

    void alan(const std::string& ad, const std::string& birim, std::vector<float> degerler);
    // One f64 per node -> one f32 per surface vertex.
    std::vector<float> skaler(const std::vector<double>& dugum_degerleri) const;
    // Three f64 per node (global dof order) -> one triple per surface vertex.
    std::vector<Ucluf> vektor(const std::vector<double>& dof_degerleri) const;
    void ozet(const std::string& etiket, const std::string& deger);
};

Gorunum gorunum(AnalizTuru tur, const HacimAgi& ag);
// "Düğüm / eleman" and "Hacim".
void ag_ozeti(Gorunum& g, const HacimAgi& ag);
// Eigenvector over the free dofs -> shape on the surface, largest vertex length 1.
std::vector<Ucluf> mod_sekli(const Gorunum& g, const DofHaritasi& harita,
                             const std::vector<double>& ozvektor);
// The one number format of every summary value.
std::string sayi(double x);

// ---- Structural system and loads ----

struct KayarYay {
    uint32_t dugum;
    std::array<double, 3> normal;
};

struct Yapisal {
    DofHaritasi harita;
    Seyrek rijitlik;
    std::vector<KayarYay> kayarlar;
    double ceza = 0.0;  // κ, N/mm
    // Diagonal sum of the elastic stiffness before any spring (the modal shift uses it).
    double kosegen_toplami = 0.0;
};

// Isotropic elasticity matrix, 6 × 6 row-major, Voigt order xx, yy, zz, xy, yz, xz.
std::array<double, 36> elastisite(double e, double nu);

Netice<Yapisal> yapisal_kur(const Analiz& analiz, const HacimAgi& ag,
                            const std::vector<std::vector<uint32_t>>& komsuluk,
                            const Ilerleme& ilerleme);
// Global load vector, 3 per node (N), fixed dofs included.
std::vector<double> yuk_vektoru(const Analiz& analiz, const HacimAgi& ag);
// Nodes of the given faces, ascending, without duplicates.
std::vector<uint32_t> yuz_dugumleri(const HacimAgi& ag, const std::vector<uint32_t>& yuzler);

// ---- Linear static ----

struct StatikCozum {
    std::vector<double> yer_degistirme;            // 3 per node, mm
    std::vector<double> von_mises;                 // per node, MPa
    std::vector<std::array<double, 6>> gerilme;    // averaged tensor per node
    std::vector<std::array<double, 6>> gauss;      // 4 per element, element order
    Faktor faktor;
};

// The stiffness matrix of `y` is released (left empty) once the factorisation holds it; the
// rest of `y` (map, sliding springs, penalty) stays for the reactions.
Netice<StatikCozum> statik_coz(const Analiz& analiz, const HacimAgi& ag, Yapisal& y,
                               const Ilerleme& ilerleme);

// Stresses of a displacement field u (3 per node): at the four integration points of every
// element (element order) and at every node, each element's value at the node's own natural
// coordinates averaged over the elements that share it (zero at a node no element uses).
struct Gerilmeler {
    std::vector<std::array<double, 6>> dugum;
    std::vector<std::array<double, 6>> gauss;
};
Gerilmeler gerilmeler(const HacimAgi& ag, const std::array<double, 36>& d,
                      const std::vector<double>& u);
// Principal stresses of one tensor, largest first.
std::array<double, 3> asal_gerilmeler(const std::array<double, 6>& s);

// ---- Driver ----

namespace deneme {
// When set, called once per element while the stiffness matrix is assembled (tests only).
inline thread_local std::function<void()> montaj_kancasi;
}  // namespace deneme

// Validates the definition, checks the faces, runs the analysis of its kind and builds
// the display result, or returns one Turkish sentence. Never throws.
Netice<Sonuc> coz(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& ilerleme);

}  // namespace cozum
