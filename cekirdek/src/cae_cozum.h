// cae_cozum.h — one analysis solved from its solve input: the body measured and volume-meshed,
// the boundary triangles given their face numbers, the mesh made quadratic and its boundary
// nodes put onto the CAD faces (`egri_ag`), the driver run.
//
//   auto [girdi, imza] = *cae_oturum::cozum_girdisi(oturum, analiz);   // on the UI thread
//   Netice<Sonuc> s = cae_cozum::cozumle(girdi, ilerleme, cozum::coz);  // on the solve thread
//
// `cozumle` is the body of the application's solve thread. It touches no session and no
// document: it reads only its input, whose body is a private deep copy, so it may run on any
// thread while the UI thread goes on using the kernel. It reports two stages of its own through
// the progress sink ("Ağ oluşturuluyor", then "Ağ: {} düğüm, {} eleman" with the quadratic
// mesh's counts); the driver reports the rest.
//
// Before meshing, the size of the mesh and the solve's memory are estimated from the body's
// volume and area (`ag_tahmini`); a solve that would need more than half of the machine's
// memory ends there with "Ağ çok büyük olur: …" (`boyut_denetimi`) instead of meshing for
// minutes and being killed by the system.
//
// The cancel flag of the progress sink is looked at before meshing, reaches the mesher (which
// stops within moments when it is set), is looked at again after meshing, and then in the
// driver: a cancel at any of these points ends with "İptal edildi".
//
// Every failure is one Turkish sentence in the returned `Netice`; nothing is thrown out
// of it: an exception inside (out of memory while meshing, a driver that throws) gives
// "Çözücü beklenmedik biçimde durdu".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ag.h"
#include "cae_oturum.h"
#include "cozum.h"
#include "netice.h"
#include "sonuc.h"
#include "tanim.h"

namespace cae_cozum {

// The outcome text of anything thrown inside a solve.
inline constexpr const char* kBeklenmedik = "Çözücü beklenmedik biçimde durdu";

// The analysis driver: `cozum::coz` in the program; tests pass their own to hold, fail or throw.
using Surucu = std::function<Netice<Sonuc>(const tanim::Analiz&, const HacimAgi&,
                                           const cozum::Ilerleme&)>;

// What the volume mesher is asked for.
struct AgIstegi {
    double h = 0;        // largest element size, mm
    double incelik = 0;  // fineness, 0 to 1
    double sapma = 0;    // surface deflection, mm
    bool operator==(const AgIstegi&) const = default;
};

// The mesher's request from the body's 11 measured values (`om_ozellik` order: volume, area,
// centre x y z, box minimum x y z, box maximum x y z) and the analysis's mesh settings:
// h = the mesh size when it is greater than 0, else (0, negative or not a number) the box
// diagonal / 20; fineness 0 and 1 → 0, 2 → 0.25, 3 → 0.5, 4 → 0.75, 5 and above → 1;
// deflection max(0.02·h, 0.0001). "Eleman boyu sıfırdan büyük olmalı" when h is not greater
// than 0 (an empty box, an infinite size).
Netice<AgIstegi> ag_girdisi(const std::array<double, 11>& olcu, const tanim::AgAyari& ayar);

// What a mesh would hold and what its solve would need, estimated before meshing.
struct AgTahmini {
    double tet = 0;     // tetrahedra
    double dugum = 0;   // nodes of the quadratic mesh (corners and mid-edge nodes)
    double bellek = 0;  // memory of the solve as the solver weighs it before factorising, bytes
};

// The estimate for a body of volume `hacim` (mm³) and area `alan` (mm²) meshed with the element
// size h at the fineness level (`AgAyari::incelik`) and solved as `tur`:
//   tetrahedra ≈ k·V/h³ + 1.2·A/h², with k = 4.4, 4.4, 4.4, 4.6, 5.0, 6.4 for levels 0 to 5
//                (above 5 as 5);
//   nodes      ≈ 1.45·tetrahedra + 2·A/h²;
//   memory     ≈ 0.485 GiB · (3·N₀ / 48,000)^1.55 · f · t, where N₀ is the node estimate with
//                k = 4.4, f = 1, 1, 1, 1.01, 1.02, 1.03 for levels 0 to 5 and t = 1 for a static
//                analysis, 1.03 for a modal or buckling one and 0.085 for a thermal one.
// The node constants come from meshes of this mesher (the table is in the tests). The memory is
// what the solver weighs after its symbolic analysis (factor, matrix and work space), counted on
// meshes of the 100 × 40 × 23 box from 6,600 to 540,000 nodes (that table is in the tests too):
// it grows as the 1.55th power of the nodes; modal's subspace blocks add 3 %; a thermal matrix
// (one unknown a node) needs 0.11 to 0.12 of a structural one on the same mesh, and the fine
// meshes of its range come out 10 to 40 % below the node estimate, hence 0.085. The finer levels
// add elements where h is large against curved features; a mesh fine enough for its memory to
// matter meshes alike at every level (the box at all six), so the memory follows the base
// level's count. The mesher's node count jumps by up to 2× between neighbouring sizes (the box:
// 76,700 nodes at h = 1.79, 147,000 at 1.789, then a plateau of up to 173,000 nodes down to
// h = 1.55 whose counts scatter between 9.7 and 12.9 GiB), so the estimate of one size may lie
// 3× above its need, or a little below it. On a machine of 23.5 GiB the constants put the box's
// boundary at the coarse end of that plateau (h = 1.76 to 1.79), where every counted size fits.
// Bodies whose curved features are much smaller than h get finer meshes than estimated; sizes
// that are large against the body give coarser meshes, so the node estimate keeps within a
// factor 2 where it matters, for fine meshes.
AgTahmini ag_tahmini(double hacim, double alan, double h, std::uint8_t incelik,
                     tanim::AnalizTuru tur);

// Refuses an estimate whose memory is more than half of `fiziksel_bellek` (bytes): "Ağ çok büyük
// olur: yaklaşık {nodes} düğüm, yaklaşık {need} GB bellek gerekir ({half of the memory} GB
// kullanılabilir). Eleman boyunu büyütün." with the numbers rounded to two significant digits
// (GB = 2³⁰ bytes).
Netice<void> boyut_denetimi(const AgTahmini& tahmin, double fiziksel_bellek);

// The machine's physical memory in bytes (0 when it cannot be read: nothing is then refused).
double fiziksel_bellek();

namespace deneme {
// When above 0, `cozumle` on this thread takes it for the physical memory (tests only).
inline thread_local double fiziksel_bellek = 0;
}  // namespace deneme

// x rounded to two significant digits, written without exponent: 123456 → "120000",
// 3.66 → "3.7", 0.404 → "0.40"; 0, negative and non-finite values → "0".
std::string iki_anlamli(double x);

// Solves the input's analysis on its body (the steps are in cae_cozum.cpp). Never throws.
Netice<Sonuc> cozumle(const cae_oturum::CozumGirdisi& girdi, const cozum::Ilerleme& ilerleme,
                      const Surucu& surucu);

// The linear mesh of a volume mesh with the face number of every boundary triangle: the face
// of the source triangle nearest to the triangle's centroid, 0 when there is none.
DogrusalAg yuzlu_dogrusal_ag(const occ::TetAgi& hacim);

}  // namespace cae_cozum
