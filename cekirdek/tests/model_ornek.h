// Sample model values shared by the model tests: every feature kind and every sketch element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

namespace model_ornek {

inline model::Eksen egik_eksen() {
    return model::Eksen{{1.5, -2.0, 0.25}, {0.0, 0.6, 0.8}, {1.0, 0.0, 0.0}};
}

// One element of each of the six variants, with numbers that exercise the number format.
inline std::vector<model::TaslakOge> her_oge() {
    using model::TaslakOge;
    return {
        TaslakOge::Cizgi{{0.0, -0.0}, {10.0, 1e-7}},
        TaslakOge::Yay{{1.0, 2.0}, 3.5, 300.0, 30.0},
        TaslakOge::Daire{{-4.0, 5.5}, 0.30000000000000004},
        TaslakOge::Dikdortgen{{10.0, 5.0}, {0.0, 0.0}},
        TaslakOge::Cokgen{{5.0, 5.0}, 3.0, 6, 12.25},
        TaslakOge::Kanal{{0.0, 0.0}, {1e16, 2.5e-6}, 4.0},
    };
}

inline model::Taslak ornek_taslak() { return model::Taslak{egik_eksen(), her_oge()}; }

// One kind of each of the sixteen, in declaration order.
inline std::vector<model::Tur> her_tur() {
    using model::Islem;
    using model::Tur;
    using model::Yon;
    return {
        Tur::Kutu{egik_eksen(), 12.5, 8.0, 0.25, Islem::Cikar},
        Tur::Silindir{model::Eksen{}, 5.0, 20.0, Islem::Ekle},
        Tur::Koni{model::Eksen{}, 5.0, 0.0, 7.0, Islem::Kesisim},
        Tur::Kure{egik_eksen(), 9.81, Islem::Ekle},
        Tur::Simit{model::Eksen{}, 20.0, 2.5, Islem::Cikar},
        Tur::Ekstruzyon{ornek_taslak(), 10.0, Yon::Simetrik, Islem::Ekle},
        Tur::Dondurme{ornek_taslak(), {0.0, -1.0}, {0.0, 1.0}, 270.0, Islem::Cikar},
        Tur::Delik{egik_eksen(), 1.0, -2.0, 6.5, 10.0},
        Tur::Radyus{1.5, {1, 4, -7, 2147483647}},
        Tur::Pah{0.75, {}},
        Tur::Kabuk{2.0, {3}},
        Tur::DogrusalDesen{{1.0, 0.0, 0.0}, 30.0, 3, std::nullopt},
        Tur::DaireselDesen{{0.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, 4, 360.0, 18446744073709551615ull},
        Tur::Ayna{egik_eksen()},
        Tur::Tasi{{10.0, 0.0, -5.0}, {0.0, 1.0, 0.0}, 45.0},
        Tur::IceAktarilan{0, "gövde \"A\".step"},
    };
}

// A part holding every kind, ids from `kimlik` on.
inline model::Parca her_turlu_parca(std::uint64_t kimlik) {
    model::Parca p{kimlik, "Parça 1", {0.62f, 0.7f, 0.8f}, true, {}};
    std::uint64_t k = kimlik;
    for (const model::Tur& t : her_tur()) {
        ++k;
        p.ozellikler.push_back(model::Ozellik{k, "Özellik\t" + std::to_string(k), k % 3 == 0, t});
    }
    return p;
}

}  // namespace model_ornek
