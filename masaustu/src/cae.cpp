// cae.cpp — the analysis workbench's place in the frame.
//
// Index
//   1. Opening the workbench
//   2. Solve poll, panel and queued actions
//   3. Result display in the 3D view
//
// The thread rules of the workbench are stated in cae.h.

#include "cae.h"

#include "uygulama.h"

// ============================================================================================
// 1. Opening the workbench
// ============================================================================================

void Uygulama::cae_ac(std::uint64_t analiz) {
    cae = Cae{};
    cae->analiz = analiz;
}

// ============================================================================================
// 2. Solve poll, panel and queued actions
// ============================================================================================
// Called by the frame (uygulama.cpp, step 10) while the workbench is open and no form or
// sketch editor hides it: the poll first, then the panel, then the actions it queued.

void Uygulama::cozum_yokla() {}
void Uygulama::cae_paneli() {}
void Uygulama::cae_eylemleri() {}

// ============================================================================================
// 3. Result display in the 3D view
// ============================================================================================

std::optional<std::uint64_t> Uygulama::sonucu_gosterilen_parca() const {
    // The workbench draws the analysed part's result surface in its place; until it exists no
    // part is left out.
    return std::nullopt;
}

void Uygulama::sonuc_gosterimi() {
    if (kontur_anahtari == 0) return;
    cizici->ile([](Cizici& c) {
        c.bekleyen_kontur = KonturListeleri{};
        c.kontur_bant = 0;
    });
    kontur_anahtari = 0;
    lejant.reset();
}
