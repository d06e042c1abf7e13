#include "kabuk/yazi_tipleri.h"

#include <imgui.h>

extern "C" {
extern const unsigned char tavrin_dejavu_sans[], tavrin_dejavu_sans_son[];
extern const unsigned char tavrin_dejavu_sans_kalin[], tavrin_dejavu_sans_kalin_son[];
extern const unsigned char tavrin_dejavu_sans_egik[], tavrin_dejavu_sans_egik_son[];
extern const unsigned char tavrin_dejavu_sans_mono[], tavrin_dejavu_sans_mono_son[];
extern const unsigned char tavrin_symbola[], tavrin_symbola_son[];
}

namespace yazi_tipleri {
namespace {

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
    0x29C9, 0x29C9,  // two joined squares (⧉)
    0,
};

// The code points taken from Symbola: ➕ and ⧉, which no DejaVu face has.
const ImWchar symbola_araliklari[] = {0x2795, 0x2795, 0x29C9, 0x29C9, 0};

Yuzler son_yuklenen;

// Adds a face; with `birlestir` its glyphs of `araliklar` go into the face added last.
ImFont* ekle(ImFontAtlas& atlas, std::span<const unsigned char> veri, float boyut,
             const ImWchar* araliklar = glif_araliklari, bool birlestir = false) {
    ImFontConfig ayar;
    ayar.FontDataOwnedByAtlas = false;  // the data is static: the atlas must not free it
    ayar.OversampleH = 2;
    ayar.OversampleV = 1;
    ayar.MergeMode = birlestir;
    return atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(veri.data()),
                                      static_cast<int>(veri.size()), boyut, &ayar, araliklar);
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
std::span<const unsigned char> symbola() { return aralik(tavrin_symbola, tavrin_symbola_son); }

Yuzler yukle(ImFontAtlas& atlas) {
    Yuzler y;
    y.normal = ekle(atlas, sans(), 15.0f);
    ekle(atlas, symbola(), 15.0f, symbola_araliklari, true);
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
