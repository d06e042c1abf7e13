#include "ayarlar.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace ayarlar {
namespace {

bool bosluk(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

fs::path klasor() {
    const char* appdata = std::getenv("APPDATA");
    if (appdata && *appdata) return fs::path(appdata) / "TavrinCAD";
    // A relative XDG_CONFIG_HOME is invalid by its convention and ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "TavrinCAD";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "TavrinCAD";
    return fs::path(".") / "TavrinCAD";
}

fs::path perspektif_yolu() { return klasor() / "perspektif"; }

bool perspektif_oku() {
    // White space is ASCII, so a byte that is neither white space nor the one "1" (an invalid
    // UTF-8 byte included) decides at once; the file is streamed, never held whole.
    const fs::path yol = perspektif_yolu();
    std::error_code hata;
    if (!fs::is_regular_file(yol, hata)) return false;
    std::ifstream dosya(yol, std::ios::binary);
    if (!dosya) return false;
    bool bir = false;
    char tampon[4096];
    while (dosya) {
        dosya.read(tampon, sizeof tampon);
        const std::streamsize n = dosya.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            if (bosluk(tampon[i])) continue;
            if (tampon[i] != '1' || bir) return false;
            bir = true;
        }
    }
    return bir && !dosya.bad();
}

ozel_klasor::Saklama perspektif_yaz(bool acik) {
    return ozel_klasor::kaydet(perspektif_yolu(), std::string_view(acik ? "1" : "0"));
}

}  // namespace ayarlar
