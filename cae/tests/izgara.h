// izgara.h — structured test meshes built in code, and a small structural assembly on them.
//
// A grid of nx × ny × nz cells of a map (u, v, w) ∈ [0,1]³ → point; every cell is split into
// six tetrahedra around its diagonal from the low to the high corner, and every boundary
// quad along the diagonal from its low to its high corner, so that each boundary triangle is
// a face of a tetrahedron. Face numbers: 1 u = 0, 2 u = 1, 3 v = 0, 4 v = 1, 5 w = 0, 6 w = 1.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "ag.h"
#include "cozum.h"
#include "eleman.h"
#include "seyrek.h"

namespace izgara {

template <class Harita>
DogrusalAg olustur(unsigned nx, unsigned ny, unsigned nz, Harita harita) {
    const std::array<unsigned, 3> n{nx, ny, nz};
    auto no = [&](std::array<unsigned, 3> i) {
        return std::uint32_t(i[0] + (nx + 1) * (i[1] + (ny + 1) * i[2]));
    };
    DogrusalAg ag;
    for (unsigned k = 0; k <= nz; ++k)
        for (unsigned j = 0; j <= ny; ++j)
            for (unsigned i = 0; i <= nx; ++i)
                ag.dugumler.push_back(harita(double(i) / nx, double(j) / ny, double(k) / nz));

    // Paths from the low to the high corner; odd permutations get two corners exchanged so
    // that every tetrahedron of an orientation-preserving map is positive.
    constexpr std::array<std::array<unsigned, 3>, 6> yollar{
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    constexpr std::array<bool, 6> tek{false, true, true, false, false, true};
    for (unsigned k = 0; k < nz; ++k)
        for (unsigned j = 0; j < ny; ++j)
            for (unsigned i = 0; i < nx; ++i)
                for (std::size_t y = 0; y < 6; ++y) {
                    std::array<unsigned, 3> p{i, j, k};
                    std::array<std::uint32_t, 4> t;
                    t[0] = no(p);
                    for (std::size_t s = 0; s < 3; ++s) {
                        ++p[yollar[y][s]];
                        t[s + 1] = no(p);
                    }
                    if (tek[y]) std::swap(t[1], t[2]);
                    ag.tetler.push_back(t);
                }

    for (unsigned d = 0; d < 3; ++d)
        for (unsigned taraf = 0; taraf < 2; ++taraf) {
            const unsigned a = d == 0 ? 1 : 0, b = d == 2 ? 1 : 2;
            for (unsigned ib = 0; ib < n[b]; ++ib)
                for (unsigned ia = 0; ia < n[a]; ++ia) {
                    std::array<unsigned, 3> alt{};
                    alt[d] = taraf ? n[d] : 0;
                    alt[a] = ia;
                    alt[b] = ib;
                    auto ust = alt;
                    ++ust[a];
                    ++ust[b];
                    auto ka = alt, kb = alt;
                    ++ka[a];
                    ++kb[b];
                    const std::uint32_t yuz = 1 + 2 * d + taraf;
                    ag.sinir_ucgenleri.push_back({no(alt), no(ka), no(ust)});
                    ag.ucgen_yuzleri.push_back(yuz);
                    ag.sinir_ucgenleri.push_back({no(alt), no(kb), no(ust)});
                    ag.ucgen_yuzleri.push_back(yuz);
                }
        }
    return ag;
}

// An axis-parallel box [0, lx] × [0, ly] × [0, lz].
inline DogrusalAg kutu(unsigned nx, unsigned ny, unsigned nz, double lx, double ly, double lz) {
    return olustur(nx, ny, nz, [=](double u, double v, double w) {
        return ag::Nokta{u * lx, v * ly, w * lz};
    });
}

// The quadratic mesh of the same grid with every node on the map, mid-edge nodes included
// (each at the map of its parametric midpoint): curved elements wherever the map is not affine.
// The map must preserve orientation.
template <class Harita>
HacimAgi egri(unsigned nx, unsigned ny, unsigned nz, Harita harita) {
    auto q = olustur(nx, ny, nz, [](double u, double v, double w) { return ag::Nokta{u, v, w}; })
                 .ikinci_derece();
    for (auto& p : q->dugumler) p = harita(p[0], p[1], p[2]);
    return std::move(*q);
}

// A quarter ring a ≤ r ≤ b, 0 ≤ θ ≤ 90°, 0 ≤ z ≤ l: faces 1 bore, 2 outside, 3 y = 0, 4 x = 0,
// 5 z = 0, 6 z = l.
inline auto halka(double a, double b, double l) {
    return [=](double u, double v, double w) {
        const double r = a + (b - a) * u, t = v * 1.5707963267948966;
        return ag::Nokta{r * std::cos(t), r * std::sin(t), l * w};
    };
}

// Isotropic linear-elastic material matrix.
inline eleman::Malzeme elastik(double e, double nu) {
    const double l = e / ((1 + nu) * (1 - 2 * nu));
    eleman::Malzeme D{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) D[i * 6 + j] = i == j ? (1 - nu) * l : nu * l;
    for (int i = 3; i < 6; ++i) D[i * 6 + i] = (1 - 2 * nu) * l / 2;
    return D;
}

// Stiffness and consistent mass of a quadratic mesh with every node of the listed faces
// held in all three directions. Units: mm, MPa, t/mm³.
struct Yapi {
    HacimAgi ag;
    DofHaritasi harita;
    Seyrek K, M;
};

inline std::array<std::optional<std::uint32_t>, 30> eleman_denklemleri(
    const DofHaritasi& h, const std::array<std::uint32_t, 10>& e) {
    std::array<std::optional<std::uint32_t>, 30> d;
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t c = 0; c < 3; ++c) d[3 * i + c] = h.esleme[3 * e[i] + c];
    return d;
}

inline Yapi yapi_kur(HacimAgi ag, const std::set<std::uint32_t>& sabit_yuzler, double e = 210000,
                     double nu = 0.3, double yogunluk = 7.85e-9) {
    std::vector<bool> sabit(ag.dugumler.size() * 3, false);
    for (std::size_t t = 0; t < ag.sinir_ucgenleri.size(); ++t)
        if (sabit_yuzler.count(ag.ucgen_yuzleri[t]))
            for (std::uint32_t d : ag.sinir_ucgenleri[t])
                for (std::size_t c = 0; c < 3; ++c) sabit[3 * d + c] = true;
    Yapi y{std::move(ag), {}, {}, {}};
    y.harita = DofHaritasi::yeni(y.ag.dugumler.size(), 3, sabit);
    y.K = Seyrek::desen(y.ag.komsuluk(), y.harita);
    y.M = y.K;
    const eleman::Malzeme D = elastik(e, nu);
    const std::vector<double> P = eleman::carpim_integrali(4);
    std::array<double, 900> me;
    for (const auto& el : y.ag.elemanlar) {
        const TetGeo geo = cozum::tet_geo(y.ag.dugumler, el);
        const auto denk = eleman_denklemleri(y.harita, el);
        y.K.ekle(denk, eleman::rijitlik(geo, D));
        me.fill(0.0);
        for (std::size_t a = 0; a < 10; ++a)
            for (std::size_t b = 0; b < 10; ++b)
                for (std::size_t c = 0; c < 3; ++c)
                    me[(3 * a + c) * 30 + 3 * b + c] = yogunluk * geo.hacim * P[a * 10 + b];
        y.M.ekle(denk, me);
    }
    return y;
}

}  // namespace izgara
