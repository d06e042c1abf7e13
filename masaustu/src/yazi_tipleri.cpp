/*
 * Turns font files embedded in the program into byte ranges and adds them to an ImGui atlas at
 * fixed pixel sizes. A range comes from a start and an end symbol, yukle passes the ranges through
 * ekle, and the resulting faces are kept in son_yuklenen for yuzler to return. Until yukle has
 * run, yuzler gives an empty set; a later yukle replaces it, so the pointers belong to the atlas
 * loaded last and are valid only while it keeps its fonts.
 */
#include "yazi_tipleri.h"

#include <imgui.h>

extern "C" {
extern const unsigned char tavrin_dejavu_sans[], tavrin_dejavu_sans_son[];
extern const unsigned char tavrin_dejavu_sans_kalin[], tavrin_dejavu_sans_kalin_son[];
extern const unsigned char tavrin_dejavu_sans_egik[], tavrin_dejavu_sans_egik_son[];
extern const unsigned char tavrin_dejavu_sans_mono[], tavrin_dejavu_sans_mono_son[];
}

namespace yazi_tipleri {
namespace {

// The end symbol lies one past the last byte, so the size is the pointer difference: a start at
// 1000 and an end at 1600 give 600 bytes.
std::span<const unsigned char> aralik(const unsigned char* bas, const unsigned char* son) {
    return {bas, static_cast<std::size_t>(son - bas)};
}

// Zero-terminated pairs of first and last code point.
const ImWchar glif_araliklari[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1
    0x0100, 0x017F,  // Latin Extended-A
    0x2000, 0x206F,  // general punctuation (— • …)
    0x2190, 0x21FF,  // arrows
    0x2200, 0x22FF,  // mathematical operators
    0x25A0, 0x25FF,  // geometric shapes (▶)
    0x2600, 0x26FF,  // miscellaneous symbols (⚠)
    0x2700, 0x27BF,  // dingbats (✔ ✖ ✏)
    0,
};

Yuzler son_yuklenen;

ImFont* ekle(ImFontAtlas& atlas, std::span<const unsigned char> veri, float boyut) {
    ImFontConfig ayar;
    ayar.FontDataOwnedByAtlas = false;  // the data is static: the atlas must not free it
    // Two horizontal samples per pixel smooth sub-pixel glyph positions; one vertical sample saves
    // atlas space.
    ayar.OversampleH = 2;
    ayar.OversampleV = 1;
    return atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(veri.data()),
                                      static_cast<int>(veri.size()), boyut, &ayar, glif_araliklari);
}

}  // namespace

std::span<const unsigned char> sans() { return aralik(tavrin_dejavu_sans, tavrin_dejavu_sans_son); }
std::span<const unsigned char> sans_kalin() {
    return aralik(tavrin_dejavu_sans_kalin, tavrin_dejavu_sans_kalin_son);
}
std::span<const unsigned char> sans_egik() {
    return aralik(tavrin_dejavu_sans_egik, tavrin_dejavu_sans_egik_son);
}
std::span<const unsigned char> sans_mono() {
    return aralik(tavrin_dejavu_sans_mono, tavrin_dejavu_sans_mono_son);
}

Yuzler yukle(ImFontAtlas& atlas) {
    Yuzler y;
    y.normal = ekle(atlas, sans(), 15.0f);
    y.guclu = ekle(atlas, sans_kalin(), 15.0f);
    y.baslik = ekle(atlas, sans_kalin(), 19.0f);
    y.kucuk = ekle(atlas, sans(), 13.0f);
    y.mono = ekle(atlas, sans_mono(), 14.0f);
    y.egik = ekle(atlas, sans_egik(), 15.0f);
    son_yuklenen = y;
    return y;
}

const Yuzler& yuzler() { return son_yuklenen; }

}  // namespace yazi_tipleri
