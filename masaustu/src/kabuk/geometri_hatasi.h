// geometri_hatasi.h — how a text from the modelling core or the geometry bridge is shown to the
// user. The core and the bridge return the geometry kernel's failures as "OCCT: " followed by
// the kernel's exception type and message; that is a developer's text, sometimes several lines
// long and holding raw memory addresses. The places of the program that show such a text (the
// message window, the feature form's error line, the model tree's hover text) pass it through
// `goster` first; everything else keeps the text as it came.
#pragma once

#include <string>
#include <string_view>

namespace geometri_hatasi {

// Shown in place of a kernel text that reports a caught memory fault or stack overflow.
inline constexpr std::string_view kKaydetYenidenBaslat =
    "Geometri çekirdeği işlemi yapamadı: çekirdekte bellek erişim hatası oluştu; belgeyi "
    "kaydedip programı yeniden başlatmanız önerilir";

// The longest text `goster` makes of a kernel text, in characters.
inline constexpr std::size_t kEnUzun = 200;

// A text that begins with "OCCT: " becomes "Geometri çekirdeği işlemi yapamadı: " and the rest
// of its first line, with every hexadecimal address ("0x" and hex digits) removed together with
// a " : " after it, cut at kEnUzun characters. Kernel types of caught faults (OSD_SIGSEGV,
// OSD_SIGBUS, OSD_SIGILL, OSD_SIGFPE, OSD_Exception_STACK_OVERFLOW) give kKaydetYenidenBaslat.
// Any other text comes back unchanged.
std::string goster(std::string_view metin);

}  // namespace geometri_hatasi
