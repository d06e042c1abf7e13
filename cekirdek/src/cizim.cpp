// cizim.cpp — the drawing editor's defaults.
#include "cizim.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

bool ayni_ad_harf_duyarsiz(std::string_view a, std::string_view b) {
    // Folds only A to Z, independent of the locale; bytes of other letters must match exactly.
    const auto kucuk = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return kucuk(x) == kucuk(y); });
}

}  // namespace

void Cizim::cizgi_tipi_ekle(CizimCizgiTipi tip) {
    // The first definition of a name stays: adding "hidden" after "HIDDEN" changes nothing and
    // reports nothing.
    for (const auto& t : cizgi_tipleri)
        if (ayni_ad_harf_duyarsiz(t.ad, tip.ad)) return;
    cizgi_tipleri.push_back(std::move(tip));
}

Cizim Cizim::varsayilan() {
    Cizim c{.gecerli_katman = std::string(1, '0'),
            .katmanlar = {{std::string(1, '0'), "Continuous"}},
            .cizgi_tipleri = {},
            .yazi_stilleri = {{"Standard", "txt"}},
            .bloklar = {},
            .ogeler = {},
            .olculer = {2.5, 2.5, 1.25, 0.625, 1.0}};
    // The default layer names this line type, so it has to be in the list.
    c.cizgi_tipi_ekle({"Continuous", "Solid line", {}});
    c.cizgi_tipi_ekle({"HIDDEN", "Hidden __ __ __", {6.35, -3.175}});
    // Positive lengths are dashes and negative ones gaps; this pattern repeats every 31.75 + 6.35
    // + 6.35 + 6.35 = 50.8 units.
    c.cizgi_tipi_ekle({"CENTER", "Center ____ _ ____ _", {31.75, -6.35, 6.35, -6.35}});
    c.cizgi_tipi_ekle({"DASHED", "Dashed __ __ __", {12.7, -6.35}});
    c.cizgi_tipi_ekle({"PHANTOM", "Phantom ___ _ _ ___", {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}});
    return c;
}
