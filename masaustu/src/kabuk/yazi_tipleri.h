// yazi_tipleri.h — the DejaVu faces embedded at build time and their loading into the atlas.
//
// The font data lives in the executable (yazi_tipleri.S), so the program and the headless tests
// draw the same glyphs whatever is installed. The glyph ranges cover Latin-1, Latin Extended-A
// (ğ ş ı İ) and the punctuation, arrow, maths, shape, symbol and dingbat blocks the UI uses.
// Two symbols that no DejaVu face has, ➕ (U+2795) and ⧉ (U+29C9), are merged into the regular
// face from the embedded Symbola face; the other faces lack them.
#pragma once

#include <cstddef>
#include <span>

struct ImFont;
struct ImFontAtlas;

namespace yazi_tipleri {

// The raw bytes of one embedded face.
std::span<const unsigned char> sans();
std::span<const unsigned char> sans_kalin();
std::span<const unsigned char> sans_egik();
std::span<const unsigned char> sans_mono();
std::span<const unsigned char> symbola();

// The faces of the UI, all in one atlas. `normal` is the atlas's default font.
struct Yuzler {
    ImFont* normal = nullptr;  // regular 15
    ImFont* guclu = nullptr;   // bold 15
    ImFont* baslik = nullptr;  // bold 19
    ImFont* kucuk = nullptr;   // regular 13
    ImFont* mono = nullptr;    // monospace 14
    ImFont* egik = nullptr;    // oblique 15
};

// Adds every face to the atlas (the atlas never frees the embedded data) and returns them.
// The atlas is built later by the back end or by GetTexDataAsRGBA32.
Yuzler yukle(ImFontAtlas& atlas);

// The faces loaded last by yukle (empty before).
const Yuzler& yuzler();

}  // namespace yazi_tipleri
