// Small builders shared by the session, regeneration and picking tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "oturum.h"

namespace oturum_yardim {

using model::Eksen;
using model::Islem;
using model::Tur;
using model::Vektor;

inline const double NaN = std::numeric_limits<double>::quiet_NaN();

inline Eksen eksen(Vektor o, Vektor n = {0, 0, 1}, Vektor x = {1, 0, 0}) { return {o, n, x}; }

inline Tur kutu(double en, double boy, double yukseklik, Islem islem = Islem::Ekle,
                Eksen konum = {}) {
    return Tur::Kutu{konum, en, boy, yukseklik, islem};
}
inline Tur silindir(double yaricap, double yukseklik, Eksen konum = {}) {
    return Tur::Silindir{konum, yaricap, yukseklik, Islem::Ekle};
}
inline Tur delik(Eksen duzlem, double x, double y, double cap, double derinlik) {
    return Tur::Delik{duzlem, x, y, cap, derinlik};
}
inline Tur dogrusal(Vektor yon, double aralik, std::uint32_t adet,
                    std::optional<std::uint64_t> ozellik = std::nullopt) {
    return Tur::DogrusalDesen{yon, aralik, adet, ozellik};
}
inline Tur dairesel(Vektor nokta, Vektor eksen_, std::uint32_t adet, double toplam_aci) {
    return Tur::DaireselDesen{nokta, eksen_, adet, toplam_aci, std::nullopt};
}
// An extrusion of the given sketch elements on the XY plane.
inline Tur ekstruzyon(std::vector<model::TaslakOge> ogeler, double mesafe,
                      Islem islem = Islem::Ekle) {
    return Tur::Ekstruzyon{model::Taslak{Eksen{}, std::move(ogeler)}, mesafe, model::Yon::Normal,
                           islem};
}
inline model::TaslakOge dikdortgen(double u0, double v0, double u1, double v1) {
    return model::TaslakOge::Dikdortgen{{u0, v0}, {u1, v1}};
}

// Adds a feature and expects the step to succeed; returns (part id, feature id).
inline std::pair<std::uint64_t, std::uint64_t> ekle(Oturum& o, std::optional<std::uint64_t> hedef,
                                                    Tur tur) {
    auto n = o.ozellik_ekle(hedef, std::nullopt, std::move(tur));
    EXPECT_TRUE(n) << (n ? "" : n.hata());
    return n ? *n : std::pair<std::uint64_t, std::uint64_t>{0, 0};
}

// Mass properties of a part, NaN-filled when it has no body.
inline std::array<double, 11> olcu(const Oturum& o, std::uint64_t parca) {
    auto n = o.ozellikler(parca);
    EXPECT_TRUE(n) << (n ? "" : n.hata());
    if (!n) {
        std::array<double, 11> bos;
        bos.fill(NaN);
        return bos;
    }
    return *n;
}

// The face of the part's body whose plane normal is `normal`; 0 when there is none.
inline std::int32_t yuz_bul(const Oturum& o, std::uint64_t parca, Vektor normal) {
    for (std::int32_t yuz = 1; yuz <= 64; ++yuz) {
        auto d = o.yuz_duzlemi(parca, yuz);
        if (!d) continue;
        if (std::fabs(d->n[0] - normal[0]) < 1e-9 && std::fabs(d->n[1] - normal[1]) < 1e-9 &&
            std::fabs(d->n[2] - normal[2]) < 1e-9)
            return yuz;
    }
    return 0;
}

}  // namespace oturum_yardim
