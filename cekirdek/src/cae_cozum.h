// cae_cozum.h — one analysis solved from its solve input: the body measured and volume-meshed,
// the boundary triangles given their face numbers, the mesh made quadratic, the driver run.
//
//   auto [girdi, imza] = *cae_oturum::cozum_girdisi(oturum, analiz);   // on the UI thread
//   Netice<Sonuc> s = cae_cozum::cozumle(girdi, ilerleme, cozum::coz);  // on the solve thread
//
// `cozumle` is the body of the application's solve thread. It touches no session and no
// document: it reads only its input, whose body is a private deep copy, so it may run on any
// thread while the UI thread goes on using the kernel. It reports two stages of its own through
// the progress sink ("Ağ oluşturuluyor", then "Ağ: {} düğüm, {} eleman" with the quadratic
// mesh's counts); the driver reports the rest and is the only step that looks at the cancel
// flag. Every failure is one Turkish sentence in the returned `Netice`; nothing is thrown out
// of it: an exception inside (out of memory while meshing, a driver that throws) gives
// "Çözücü beklenmedik biçimde durdu".
#pragma once

#include <array>
#include <cstdint>
#include <functional>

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

// Solves the input's analysis on its body (the steps are in cae_cozum.cpp). Never throws.
Netice<Sonuc> cozumle(const cae_oturum::CozumGirdisi& girdi, const cozum::Ilerleme& ilerleme,
                      const Surucu& surucu);

// The linear mesh of a volume mesh with the face number of every boundary triangle: the face
// of the source triangle nearest to the triangle's centroid, 0 when there is none.
DogrusalAg yuzlu_dogrusal_ag(const occ::HacimAgi& hacim);

}  // namespace cae_cozum
