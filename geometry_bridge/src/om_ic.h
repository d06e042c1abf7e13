// om_ic.h — inside of the geometry bridge, shared by its two compilation units (the main
// interface and the volume mesher) and by bridge tests that wrap kernel-made fixtures.
#pragma once

#include "om.h"

#include "bekci.h"

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

#include <exception>
#include <string>
#include <vector>

// One kernel shape value: shared topology, location and orientation.
struct OmSekil {
    TopoDS_Shape sekil;
};

// Display triangulation; coordinates in the body's global frame, single precision.
struct OmAg {
    std::vector<float> konumlar;    // 3 per node
    std::vector<float> normaller;   // 3 per node
    std::vector<int> ucgenler;      // 3 per triangle, 0-based node indices
    std::vector<int> yuz_nolari;    // 1 per triangle
    std::vector<float> kenarlar;    // 6 per segment
    std::vector<int> kenar_nolari;  // 1 per segment
};

// Tetrahedral volume mesh with the surface triangles it was made from.
struct OmHacimAgi {
    std::vector<double> dugumler;      // 3 per node, x y z
    std::vector<int> tetler;           // 4 per tetrahedron, 0-based node indices
    std::vector<int> yuzeyler;         // 3 per boundary triangle, 0-based node indices
    std::vector<double> kaynak;        // 9 per source triangle
    std::vector<int> kaynak_yuz;       // 1 per source triangle, 1-based face number
    std::string hata;                  // empty on success
};

namespace om_ic {

// Stores `metin`, cleaned (metni_temizle), as the calling thread's last-error text.
void hata_koy(std::string metin);

// A failure text as a user may see it: a memory failure ("std::bad_alloc", the kernel's
// Standard_OutOfMemory) becomes "Bellek yetersiz"; heap addresses the kernel puts in its
// texts ("0x7f35a8010010 : ") are removed.
std::string metni_temizle(std::string metin);

// The one way an entry refuses: ends the body running inside koru with `metin` as the
// last-error text, unchanged (thrown as std::runtime_error, caught by koru).
[[noreturn]] void reddet(const char* metin);

// Removes the kernel's console printers, once per process (safe against concurrent first
// calls). Every guarded entry calls it before its body.
void sessiz();

// "OCCT: " + run-time type name [+ ": " + message when it has one].
std::string occt_metni(const Standard_Failure& e);

// A new handle holding `s`; refuses "sonuç şekli boş" when `s` has no topology.
OmSekil* yeni(const TopoDS_Shape& s);

// Right-handed axis system of a nine-double plane frame: location = origin, main direction =
// normal, X = x direction made perpendicular to the normal. A zero normal or an x direction
// parallel to it throws the kernel's construction error.
gp_Ax3 duzlem_ax3(const double* duzlem);

// The edges named by 1-based edge numbers, in list order (invalid numbers skipped, repeats
// kept); a count below 1 means every non-degenerate edge in map order.
std::vector<TopoDS_Edge> kenar_listesi(const TopoDS_Shape& s, const int* nolar, int n);

// Runs `govde` with every failure captured into the last-error text; returns `basarisiz`
// when `govde` throws. The body refuses through reddet; the kernel's own exceptions and
// any other thrown value become texts the same way.
//
// Compiled with OCC_CONVERT_SIGNALS (om.cpp), the guard is also where a fault inside the body
// lands once om_sinyalleri_kur has run: the kernel's handler jumps back to OCC_CATCH_SIGNALS,
// which raises the fault as a kernel failure ("OCCT: OSD_SIGSEGV: …"). The jump skips the
// destructors of the body's objects, so this is a safety net, not isolation.
//
// Each call has its own watchdog (bekci.h): when it stopped the body's kernel work, the call
// fails with the watchdog's sentence, whatever the kernel said on the way out, and the
// stopped work's memory is handed back to the system.
template <class R, class F>
R koru(R basarisiz, F&& govde) noexcept {
    CagriBekcisi bekci;
    try {
        OCC_CATCH_SIGNALS
        sessiz();
        return govde();
    } catch (const Standard_Failure& e) {
        try { hata_koy(occt_metni(e)); } catch (...) {}
    } catch (const std::exception& e) {
        try {
            const char* m = e.what();
            hata_koy((m && *m) ? m : "bilinmeyen hata");
        } catch (...) {}
    } catch (...) {
        try { hata_koy("geometri çekirdeğinde beklenmeyen hata"); } catch (...) {}
    }
    try {
        if (std::string durus = bekci.durus_metni(); !durus.empty()) hata_koy(std::move(durus));
    } catch (...) {}
    bekci.birak();
    return basarisiz;
}

}  // namespace om_ic
