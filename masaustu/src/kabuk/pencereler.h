// pencereler.h — the floating dialog windows of the application: the message window, the
// unsaved-changes window, the rename window and the About window. Their bodies are members of
// `Uygulama` (pencereler.cpp), drawn at the end of every frame in that order; none is modal.
// The message window is never drawn under the unsaved-changes window: a message raised while
// the question is open is read first.
//
// Also the rules every menu and popup follows: at most two thirds of the screen's height
// (longer contents scroll), and Escape closes them.
#pragma once

namespace pencereler {

// The program version shown by the About window.
inline constexpr const char* surum = "1.2.0";
// The width to which the message window wraps its text, in points.
inline constexpr float mesaj_eni = 420.0f;
// The width of the rename window's name field, in points. The window takes its size from its
// contents, so the field must not be sized from the window.
inline constexpr float ad_alani_eni = 320.0f;

// The titles of the message window and the unsaved-changes window (the GUI library's IDs).
inline constexpr const char* mesaj_basligi = "Tavrin CAD";
inline constexpr const char* kaydedilmemis_basligi = "Kaydedilmemiş değişiklikler";

// Limits the next popup or menu to two thirds of the screen's height; call right before its
// BeginPopup / BeginMenu (a popup that is not open consumes the limit).
void acilir_siniri();

// Closes every open menu and popup; true when one was open.
bool acilirlari_kapat();

}  // namespace pencereler
