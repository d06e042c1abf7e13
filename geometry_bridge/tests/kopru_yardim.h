// kopru_yardim.h — small fixtures shared by the bridge tests.
#pragma once

#include "gecici_klasor.h"
#include "om.h"
#include "om_ic.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kopru_test {

struct SekilSilici {
    void operator()(OmSekil* s) const { om_sil(s); }
};
using Tutamak = std::unique_ptr<OmSekil, SekilSilici>;

struct AgSilici {
    void operator()(OmAg* a) const { om_ag_sil(a); }
};
using AgTutamak = std::unique_ptr<OmAg, AgSilici>;

// The XY frame: origin 0, normal +Z, x direction +X.
inline constexpr std::array<double, 9> XY = {0, 0, 0, 0, 0, 1, 1, 0, 0};

inline Tutamak kutu(double dx, double dy, double dz) {
    return Tutamak(om_kutu(XY.data(), dx, dy, dz));
}

// A box with its corner at (x, y, z).
inline Tutamak kutu_konumda(double x, double y, double z, double dx, double dy, double dz) {
    const double d[9] = {x, y, z, 0, 0, 1, 1, 0, 0};
    return Tutamak(om_kutu(d, dx, dy, dz));
}

// A handle built around a kernel shape (single faces, free shells, empty shapes).
inline Tutamak sar(const TopoDS_Shape& s) { return Tutamak(new OmSekil{s}); }

// The L-bracket, 100 × 60 × 40 overall: a 100 × 60 × 10 base, a 10 × 60 × 30 upright on it
// at x = 0…10, and a Ø16 hole through the base at (55, 30). V = 75989.3807; its one concave
// edge runs along y at x = 10, z = 10.
inline Tutamak kosebent() {
    Tutamak taban = kutu(100, 60, 10), dik = kutu_konumda(0, 0, 10, 10, 60, 30);
    Tutamak l(om_bool(taban.get(), dik.get(), 0));
    const double eksen[9] = {55, 30, -1, 0, 0, 1, 1, 0, 0};
    Tutamak delik(om_silindir(eksen, 8, 12));
    return Tutamak(om_bool(l.get(), delik.get(), 1));
}

inline double hacim(const OmSekil* s) {
    double o[11] = {};
    EXPECT_EQ(om_ozellik(s, o), 1) << om_son_hata();
    return o[0];
}

inline std::array<double, 11> ozellik(const OmSekil* s) {
    std::array<double, 11> o{};
    EXPECT_EQ(om_ozellik(s, o.data()), 1) << om_son_hata();
    return o;
}

inline std::vector<unsigned char> brep(const OmSekil* s) {
    size_t n = 0;
    unsigned char* b = om_brep_yaz(s, &n);
    EXPECT_NE(b, nullptr) << om_son_hata();
    std::vector<unsigned char> v(b, b + (b ? n : 0));
    om_bellek_sil(b);
    return v;
}

using test_ortak::GeciciKlasor;

}  // namespace kopru_test
