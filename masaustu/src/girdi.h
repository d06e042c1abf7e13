// girdi.h — the input of one frame as the application reads it, and the keyboard shortcuts
// decided from it.
//
// The GUI library's key state loses a press and release that both fall between two frames and
// does not report auto-repeat, so the window layer keeps its own list of key-down events (press
// and repeat, each with the modifiers it arrived with). A shortcut counts as pressed when at
// least one event for its key arrived in the frame, and acts at most once per frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "secim.h"

// Key codes and modifier bits are those of GLFW.
namespace tus {
inline constexpr int bilinmeyen = -1;
inline constexpr int B = 66, E = 69, F = 70, N = 78, O = 79, S = 83, V = 86, Y = 89, Z = 90;
inline constexpr int esc = 256, sil = 261;
inline constexpr int shift = 0x0001, ctrl = 0x0002, alt = 0x0004;
}  // namespace tus

struct TusOlayi {
    int tus = tus::bilinmeyen;
    int degistiriciler = 0;  // tus::shift | tus::ctrl | tus::alt
    bool tekrar = false;     // auto-repeat
};

// What the window layer collected since the previous frame.
struct KareGirdisi {
    std::vector<TusOlayi> tuslar;
    bool kapatma_istendi = false;  // the user asked to close the window
};

// Collects the input events of the window between two frames and decides which of them reach
// the GUI library. While input is being dropped (after a blocking dialog) presses, repeats,
// characters and wheel turns are discarded; releases still reach the GUI so that no key or
// button stays down.
class GirdiToplayici {
public:
    // GLFW's key and button actions.
    static constexpr int birak = 0, bas = 1, tekrarla = 2;

    // A key event; true when it is to be handed to the GUI. Presses and repeats of known keys
    // (code ≥ 0) join the frame's record.
    bool tus(int kod, int eylem, int degistiriciler);
    bool karakter() const { return !atiliyor_; }
    bool fare_dugmesi(int eylem) const { return !atiliyor_ || eylem == birak; }
    bool teker() const { return !atiliyor_; }

    // Dropping on or off; switching it on also forgets the keys recorded so far.
    void at(bool acik);
    // The record of the frame (emptied).
    KareGirdisi al(bool kapatma_istendi);

private:
    KareGirdisi girdi_;
    bool atiliyor_ = false;
};

// The shortcuts that act in a frame. The Ctrl ones in table order (undo, redo, save, open,
// new), then the plain keys.
struct Kisayollar {
    bool geri_al = false;
    bool yinele = false;
    bool kaydet = false;
    bool ac = false;
    bool yeni = false;
    std::optional<SecimKipi> secim_modu;  // F Yuz, E Kenar, V Kose, B Govde (first one wins)
    bool akilli = false;                  // S: Akilli
    bool sigdir = false;                  // Z: fit the view
    bool sil = false;                     // Delete in the sketch editor
    bool kacis = false;                   // Escape
};

// Decides the shortcuts of a frame. `klavye_tutuluyor`: a text or number field holds the
// keyboard (or is about to take it) — then nothing acts. `taslak`: the sketch editor is open.
Kisayollar kisayollari_coz(const KareGirdisi& girdi, bool klavye_tutuluyor, bool taslak);

// The selection mode after pressing the key of mode `basilan` in mode `simdiki`: pressing the
// current mode's key returns to `Akilli`.
SecimKipi sonraki_secim_modu(SecimKipi simdiki, SecimKipi basilan);
