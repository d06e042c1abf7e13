// eleman.cpp — shape-function gradients, stiffness, product integrals and stresses.
#include "eleman.h"

#include <cmath>

#include "cae_mesajlari.h"

namespace {

constexpr std::array<std::pair<unsigned, unsigned>, 6> TET_KENARLARI{
    {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
constexpr std::array<std::pair<unsigned, unsigned>, 3> UCGEN_KENARLARI{{{0, 1}, {1, 2}, {0, 2}}};

using BMatrisi = std::array<std::array<double, 30>, 6>;

// Strain-displacement matrix from the ten shape-function gradients.
BMatrisi b_matrisi(const std::array<std::array<double, 3>, 10>& g) {
    BMatrisi B{};
    for (std::size_t n = 0; n < 10; ++n) {
        const double gx = g[n][0], gy = g[n][1], gz = g[n][2];
        const std::size_t c = 3 * n;
        B[0][c] = gx;
        B[1][c + 1] = gy;
        B[2][c + 2] = gz;
        B[3][c] = gy, B[3][c + 1] = gx;
        B[4][c + 1] = gz, B[4][c + 2] = gy;
        B[5][c] = gz, B[5][c + 2] = gx;
    }
    return B;
}

double faktoriyel(unsigned n) {
    double f = 1;
    for (unsigned i = 2; i <= n; ++i) f *= i;
    return f;
}

}  // namespace

std::array<std::array<double, 3>, 10> TetGeo::dn(const std::array<double, 4>& L) const {
    std::array<std::array<double, 3>, 10> g{};
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t d = 0; d < 3; ++d) g[i][d] = (4 * L[i] - 1) * gradyanlar[i][d];
    for (std::size_t e = 0; e < 6; ++e) {
        const auto [a, b] = TET_KENARLARI[e];
        for (std::size_t d = 0; d < 3; ++d)
            g[4 + e][d] = 4 * (L[a] * gradyanlar[b][d] + L[b] * gradyanlar[a][d]);
    }
    return g;
}

namespace cozum {

TetGeo tet_geo(const std::vector<ag::Nokta>& dugumler, std::span<const std::uint32_t> eleman) {
    ag::koseleri_denetle(dugumler, eleman);
    const ag::Nokta& p0 = dugumler[eleman[0]];
    std::array<std::array<double, 3>, 3> d;
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t j = 0; j < 3; ++j) d[k][j] = dugumler[eleman[k + 1]][j] - p0[j];
    auto capraz = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                     a[0] * b[1] - a[1] * b[0]};
    };
    const std::array<double, 3> c23 = capraz(d[1], d[2]), c31 = capraz(d[2], d[0]),
                                c12 = capraz(d[0], d[1]);
    const double det = d[0][0] * c23[0] + d[0][1] * c23[1] + d[0][2] * c23[2];
    TetGeo geo{};
    for (std::size_t j = 0; j < 3; ++j) {
        geo.gradyanlar[1][j] = c23[j] / det;
        geo.gradyanlar[2][j] = c31[j] / det;
        geo.gradyanlar[3][j] = c12[j] / det;
        geo.gradyanlar[0][j] = -(geo.gradyanlar[1][j] + geo.gradyanlar[2][j] + geo.gradyanlar[3][j]);
    }
    geo.hacim = det / 6;
    return geo;
}

}  // namespace cozum

namespace eleman {

Rijitlik rijitlik(const TetGeo& geo, const Malzeme& D) {
    constexpr double a = 0.5854101966249685, b = 0.1381966011250105;
    const std::array<std::array<double, 4>, 4> noktalar{
        {{a, b, b, b}, {b, a, b, b}, {b, b, a, b}, {b, b, b, a}}};
    Rijitlik K{};
    const double agirlik = 0.25 * geo.hacim;
    for (const auto& L : noktalar) {
        const BMatrisi B = b_matrisi(geo.dn(L));
        BMatrisi DB{};
        for (std::size_t r = 0; r < 6; ++r)
            for (std::size_t k = 0; k < 6; ++k) {
                const double d = D[r * 6 + k];
                if (d == 0) continue;
                for (std::size_t j = 0; j < 30; ++j) DB[r][j] += d * B[k][j];
            }
        for (std::size_t i = 0; i < 30; ++i)
            for (std::size_t r = 0; r < 6; ++r) {
                const double bri = B[r][i];
                if (bri == 0) continue;
                const double s = bri * agirlik;
                for (std::size_t j = 0; j < 30; ++j) K[i * 30 + j] += s * DB[r][j];
            }
    }
    return K;
}

std::vector<Polinom> sekil_polinomu(unsigned k, const std::pair<unsigned, unsigned>* kenarlar,
                                    std::size_t kenar_sayisi, unsigned koordinat) {
    if (koordinat > 4 || k > koordinat) throw cozum::IcHata("şekil fonksiyonu boyutu geçersiz");
    std::vector<Polinom> p;
    p.reserve(k + kenar_sayisi);
    for (unsigned i = 0; i < k; ++i) {
        Polinom f;
        Terim kare{1.0, {0, 0, 0, 0}};
        kare.usler[i] = 2;
        f.push_back(kare);
        for (unsigned j = 0; j < koordinat; ++j) {
            if (j == i) continue;
            Terim t{-1.0, {0, 0, 0, 0}};
            t.usler[i] = 1;
            t.usler[j] = 1;
            f.push_back(t);
        }
        p.push_back(std::move(f));
    }
    for (std::size_t e = 0; e < kenar_sayisi; ++e) {
        const auto [a, b] = kenarlar[e];
        if (a >= koordinat || b >= koordinat) throw cozum::IcHata("kenar tablosu geçersiz");
        Terim t{4.0, {0, 0, 0, 0}};
        ++t.usler[a];
        ++t.usler[b];
        p.push_back({t});
    }
    return p;
}

std::vector<double> carpim_integrali(unsigned k) {
    if (k != 3 && k != 4) throw cozum::IcHata("köşe sayısı 3 ya da 4 olmalı");
    const std::vector<Polinom> p =
        k == 4 ? sekil_polinomu(4, TET_KENARLARI.data(), TET_KENARLARI.size(), 4)
               : sekil_polinomu(3, UCGEN_KENARLARI.data(), UCGEN_KENARLARI.size(), 3);
    const unsigned m = k - 1;
    const double m_fakt = faktoriyel(m);
    const std::size_t n = p.size();
    std::vector<double> M(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            double toplam = 0;
            for (const Terim& s : p[i])
                for (const Terim& t : p[j]) {
                    double pay = m_fakt;
                    unsigned derece = 0;
                    for (std::size_t c = 0; c < 4; ++c) {
                        const unsigned u = s.usler[c] + t.usler[c];
                        pay *= faktoriyel(u);
                        derece += u;
                    }
                    toplam += s.katsayi * t.katsayi * pay / faktoriyel(derece + m);
                }
            M[i * n + j] = toplam;
        }
    return M;
}

std::array<double, 6> gerilme(const TetGeo& geo, const Malzeme& D, std::span<const double> u,
                              const std::array<double, 4>& L) {
    if (u.size() < 30) throw cozum::IcHata("eleman yer değiştirmesi 30 değerden kısa");
    const BMatrisi B = b_matrisi(geo.dn(L));
    std::array<double, 6> eps{}, sigma{};
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t j = 0; j < 30; ++j) eps[r] += B[r][j] * u[j];
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t k = 0; k < 6; ++k) sigma[r] += D[r * 6 + k] * eps[k];
    return sigma;
}

}  // namespace eleman
