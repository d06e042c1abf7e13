// cae.h — the open analysis workbench and its result legend.
//
// The workbench's place in the frame is in cae.cpp: opening it (`Uygulama::cae_ac`), the poll
// of a running solve (`cozum_yokla`), the right panel (`cae_paneli`), the actions queued while
// the panel was drawn (`cae_eylemleri`) and the result display of the 3D view
// (`sonucu_gosterilen_parca`, `sonuc_gosterimi`).
//
// Thread rules for everything built here:
//   - only the UI thread touches `Oturum` and `Uygulama`;
//   - a worker (the solve) owns copies of its inputs and hands its outcome back through one
//     `Korumali` slot, then asks for a repaint; the next frame takes the outcome over;
//   - no worker is joined: a worker whose outcome is no longer wanted runs out on its own;
//   - no exception leaves a thread: a worker turns every failure into a text in its slot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The workbench tab; the ordinal is the stored byte.
enum class Sekme : std::uint8_t { Tanim = 0, Sonuc = 1 };

struct Cae {
    std::uint64_t analiz = 0;         // the open analysis
    Sekme sekme = Sekme::Tanim;       // the shown tab
    std::optional<std::string> hata;  // the workbench's error text
};

// The legend and maximum marker of the result display, rebuilt with the result surface.
struct Lejant {
    std::string baslik;                          // title
    std::string birim_metni;                     // unit text, empty for none
    float en_kucuk = 0, en_buyuk = 0;            // lowest and highest shown value
    std::optional<std::array<float, 3>> isaret;  // position of the highest value
};
