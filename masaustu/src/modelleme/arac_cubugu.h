// arac_cubugu.h — the toolbar's tables and the default feature kinds of its tools.
// `Uygulama::arac_cubugu` (arac_cubugu.cpp) draws the toolbar and carries out its clicks.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model.h"

namespace arac {

// One feature tool: label, key, icon path.
struct Arac {
    const char* etiket;
    const char* anahtar;
    const char* simge;
};

// The four groups of feature tools, in toolbar order.
extern const std::array<std::array<Arac, 5>, 4> kGruplar;
// The number of tools in each group (the rows of kGruplar are padded).
extern const std::array<std::size_t, 4> kGrupBoylari;

// The kind with its defaults for a tool key on the chosen plane, with the target part's selected
// edge and face numbers; none for an unknown key.
std::optional<model::Tur> varsayilan(std::string_view anahtar, const model::Eksen& duzlem,
                                     const model::NumaraListesi& kenarlar,
                                     const model::NumaraListesi& yuzler);

// Whether the kind creates a solid of its own (box to revolution).
bool kati_olusturur(const model::Tur& tur);

inline constexpr const char* kGovdeGerekli =
    "Bu özellik için önce bir gövde oluşturun ya da bir parça seçin.";

}  // namespace arac
