// ornek_parca.h — the 30-feature sample part of the benchmarks: a plate with holes, pockets, a
// boss, sweeps and patterns, every kind of feature the core regenerates.
#pragma once

#include <cstdint>

#include "model.h"

namespace test_ortak {

// The XY plane lifted to height z.
inline model::Eksen ornek_ust(double z) { return model::Eksen{{0, 0, z}, {0, 0, 1}, {1, 0, 0}}; }

// A plate with holes, pockets, a boss, sweeps and patterns: 30 features.
inline model::Parca ornek_parca() {
    using model::Eksen;
    using model::Islem;
    using model::Tur;
    model::Parca p;
    p.kimlik = 1;
    p.ad = "Örnek";
    std::uint64_t k = 2;
    // Captures k by reference, so each call takes the next id. The part holds id 1, so the feature
    // numbered n at the line ends gets id n + 1, from 2 for the plate to 31 for the last one.
    const auto ekle = [&](Tur t) { p.ozellikler.push_back({k++, "Ö", false, std::move(t)}); };
    ekle(Tur::Kutu{{}, 200, 100, 20, Islem::Ekle});                                   // 1
    for (int i = 0; i < 8; ++i) ekle(Tur::Delik{ornek_ust(20), 15.0 + 10 * i, 10, 5, 25});  // 2–9
    ekle(Tur::DogrusalDesen{{0, 1, 0}, 80, 2, std::nullopt});                         // 10
    // Starts at z = 20 and is 15 high, so its top is at z = 35, the plane the next two holes are
    // placed on.
    ekle(Tur::Silindir{{{150, 50, 20}, {0, 0, 1}, {1, 0, 0}}, 20, 15, Islem::Ekle});  // 11
    ekle(Tur::Delik{ornek_ust(35), 150, 50, 10, 40});                                       // 12
    ekle(Tur::Delik{ornek_ust(35), 165, 50, 4, 10});                                        // 13
    ekle(Tur::DaireselDesen{{150, 50, 0}, {0, 0, 1}, 6, 360, std::nullopt});          // 14
    for (int i = 0; i < 4; ++i)                                                       // 15–18
        ekle(Tur::Kutu{ornek_ust(12), 20, 15, 10, Islem::Cikar});
    // Gives the four boxes just added their own origins, x = 20, 45, 70 and 95. The index counts
    // back from the end of the list, so no feature may be added between the two loops;
    // al<Tur::Kutu>() is dereferenced unchecked.
    for (int i = 0; i < 4; ++i)
        p.ozellikler[p.ozellikler.size() - 4 + i].tur.al<Tur::Kutu>()->konum.o = {20.0 + 25 * i, 40,
                                                                                  12};
    model::Taslak kanal{ornek_ust(20), {model::TaslakOge::Kanal{{20, 75}, {90, 75}, 8}}};
    ekle(Tur::Ekstruzyon{kanal, 6, model::Yon::Ters, Islem::Cikar});  // 19
    model::Taslak cikinti{ornek_ust(20), {model::TaslakOge::Dikdortgen{{110, 5}, {130, 25}}}};
    ekle(Tur::Ekstruzyon{cikinti, 8, model::Yon::Normal, Islem::Ekle});  // 20
    // Lies at z = 28, the top of the 8 high block raised from z = 20, and is centred on that
    // block's rectangle at (120, 15).
    model::Taslak cokgen{ornek_ust(28), {model::TaslakOge::Cokgen{{120, 15}, 6, 6, 0}}};
    ekle(Tur::Ekstruzyon{cokgen, 5, model::Yon::Ters, Islem::Cikar});  // 21
    // With normal -y and x along +x, the sketch's second axis points along +z. The rectangle
    // therefore stands upright, 15 to 25 from the vertical axis at x = 170, and never touches it.
    model::Taslak halka{Eksen{{0, 0, 0}, {0, -1, 0}, {1, 0, 0}},
                        {model::TaslakOge::Dikdortgen{{185, 0}, {195, 5}}}};
    ekle(Tur::Dondurme{halka, {170, 0}, {0, 1}, 90, Islem::Ekle});                  // 22
    ekle(Tur::Kure{{{60, 50, 20}, {0, 0, 1}, {1, 0, 0}}, 8, Islem::Cikar});         // 23
    ekle(Tur::Koni{{{100, 80, 20}, {0, 0, 1}, {1, 0, 0}}, 6, 2, 10, Islem::Ekle});  // 24
    ekle(Tur::Silindir{{{30, 90, 0}, {0, 0, 1}, {1, 0, 0}}, 3, 20, Islem::Cikar});  // 25
    ekle(Tur::DogrusalDesen{{1, 0, 0}, 20, 5, std::nullopt});                       // 26
    ekle(Tur::Simit{{{150, 50, 20}, {0, 0, 1}, {1, 0, 0}}, 24, 2, Islem::Ekle});    // 27
    ekle(Tur::Delik{ornek_ust(20), 100, 50, 8, 30});                                      // 28
    ekle(Tur::Ayna{Eksen{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}});                        // 29
    ekle(Tur::Tasi{{10, 0, 0}, {0, 0, 1}, 15});                                     // 30
    return p;
}

}  // namespace test_ortak
