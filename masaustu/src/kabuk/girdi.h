// girdi.h — the input of one frame as the application reads it, the queue that hands the window's
// input events to the GUI library frame by frame, and the keyboard shortcuts decided from it.
//
// The GUI library reads keys and buttons as a state per frame, so a key pressed and released
// between two frames would never reach it, and characters typed after Enter would reach a text
// field in the same frame as the Enter. The window layer therefore queues its key, character
// and button events and hands them over in order, cutting a frame where the library could no
// longer tell the order (see `GirdiToplayici`). A button event carries the pointer position of
// its moment, so a click lands where it was made even when the pointer has moved on since. The
// frame's key-down events (press and repeat, each with the modifiers it arrived with) also form the
// application's own record: a shortcut counts as pressed when at least one event for its key was
// handed over in the frame, and acts at most once per frame.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "secim.h"

// Key codes and modifier bits are those of GLFW.
namespace tus {
inline constexpr int bilinmeyen = -1;
inline constexpr int B = 66, E = 69, F = 70, N = 78, O = 79, S = 83, V = 86, Y = 89, Z = 90;
inline constexpr int esc = 256, enter = 257, sil = 261;
inline constexpr int sol_shift = 340, sol_ctrl = 341, sol_alt = 342, sol_super = 343;
inline constexpr int sag_shift = 344, sag_ctrl = 345, sag_alt = 346, sag_super = 347;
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

struct ImGuiIO;

// Collects the key, character and button events of the window and hands them to the GUI
// library frame by frame, in the order they arrived. A frame takes events until one of them
// would be merged with an earlier one of the same frame:
//   - a second change of the same key or button (a press and its release reach the library in
//     two frames, so a short press is never lost);
//   - a character after a key or button change (text typed after Enter, or after the click that
//     opens a field, reaches the field in a later frame);
//   - a key change after a button change;
//   - a button change after a key change or a character (a click after typing waits until the
//     typed text has reached its field);
//   - a button change at another pointer position than a button change before it.
// A frame that hands over button changes puts the library's pointer where they were made
// (the library reads one pointer position per frame).
// A key change after characters stays in their frame: a text field takes the frame's characters
// before its keys, so "21" and Enter in one frame commit 21.
// The rest waits for the next frame; `bekleyen_var` tells the loop to draw one soon.
// While input is being dropped (after a blocking dialog) presses, repeats, characters and wheel
// turns are discarded; releases still reach the GUI so that no key or button stays down.
class GirdiToplayici {
public:
    // GLFW's key and button actions.
    static constexpr int birak = 0, bas = 1, tekrarla = 2;
    // Mouse buttons the GUI library follows.
    static constexpr int dugme_sayisi = 5;

    void tus(int kod, int eylem, int degistiriciler);
    void karakter(unsigned int kod);
    // `x`, `y`: the pointer position when the button changed, in the library's coordinates.
    void fare_dugmesi(int dugme, int eylem, float x, float y);
    // Whether a wheel turn reaches the GUI now (turns are not queued).
    bool teker() const { return !atiliyor_; }

    // Dropping on or off; switching it on also forgets the presses, repeats and characters
    // still queued (their releases stay).
    void at(bool acik);

    // Hands the events of one frame to the library's input state (key states and modifiers,
    // the character queue, the buttons) and returns the frame's record. Called once per frame
    // before the library's frame begins; the buttons are written every frame, replacing any
    // state the back end polled.
    KareGirdisi kareye_aktar(ImGuiIO& io, bool kapatma_istendi);
    // Whether events still wait for a frame.
    bool bekleyen_var() const { return !kuyruk_.empty(); }

private:
    struct Olay {
        enum class Tur : std::uint8_t { Tus, Karakter, Dugme } tur;
        int kod;  // key code, character or button
        int eylem;
        int degistiriciler;
        float x = 0, y = 0;  // buttons: the pointer position
    };

    std::deque<Olay> kuyruk_;
    std::array<bool, dugme_sayisi> dugmeler_{};  // the buttons as the library has them
    bool atiliyor_ = false;
};

// Sets the GUI library's input options the program works with (shared by the program's window
// and the headless test frames): a single click on a number field starts typing into it.
void girdi_ayarlari(ImGuiIO& io);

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
