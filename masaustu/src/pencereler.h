// pencereler.h — the floating dialog windows of the application: the message window, the
// unsaved-changes window, the rename window and the About window. Their bodies are members of
// `Uygulama` (pencereler.cpp), drawn at the end of every frame in that order; none is modal.
#pragma once

namespace pencereler {

// The program version shown by the About window.
inline constexpr const char* surum = "1.2.0";
// The width to which the message window wraps its text, in points.
inline constexpr float mesaj_eni = 420.0f;
// The width of the rename window's name field, in points. The window takes its size from its
// contents, so the field must not be sized from the window.
inline constexpr float ad_alani_eni = 320.0f;

}  // namespace pencereler
