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
    double bellek = 0;  // peak memory of the solve, bytes
};

// The estimate for a body of volume `hacim` (mm³) and area `alan` (mm²) meshed with the element
// size h at the fineness level (`AgAyari::incelik`) and solved as `tur`:
//   tetrahedra ≈ k·V/h³ + 1.2·A/h², with k = 4.4, 4.4, 4.4, 4.6, 5.0, 6.4 for levels 0 to 5
//                (above 5 as 5);
//   nodes      ≈ 1.45·tetrahedra + 2·A/h²;
//   memory     ≈ 0.40 GiB · (n / 48,000)^1.33 for n unknowns (3 a node, 1 for a thermal
//                analysis), 1.2 times that for modal and buckling analyses.
// The constants come from meshes of this mesher (the table is in the tests) and from the peak
// memory of solves of 48,000 and 256,000 unknowns. Bodies whose curved features are much
// smaller than h get finer meshes than estimated; sizes that are large against the body give
// coarser meshes, so the estimate keeps within a factor 2 where it matters, for fine meshes.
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
