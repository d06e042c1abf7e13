// eleman.cpp — shape-function gradients, straight and curved element geometry, stiffness,
// product integrals, stresses, volume integrals and six-node triangle integrals.
#include "eleman.h"

#include <cmath>
#include <initializer_list>

#include "cae_mesajlari.h"

namespace {

using eleman::Barisentrik;
using eleman::Koordinatlar;

using ag::TET_KENARLARI;
using ag::UCGEN_KENARLARI;

using BMatrisi = std::array<std::array<double, 30>, 6>;

// Strain-displacement matrix from the ten shape-function gradients.
BMatrisi b_matrisi(const std::array<std::array<double, 3>, 10>& g) {
    BMatrisi B{};
    for (std::size_t n = 0; n < 10; ++n) {
        const double gx = g[n][0], gy = g[n][1], gz = g[n][2];
        // Columns follow the element dof order, so node 4 fills columns 12, 13 and 14. Each column
        // has at most three nonzero rows, which rijitlik uses to skip work.
        const std::size_t c = 3 * n;
        B[0][c] = gx;
        B[1][c + 1] = gy;
        B[2][c + 2] = gz;
        // Shear rows hold the plain sum of two cross derivatives, without a factor of one half, so
        // the matching diagonal entries of D must be the shear modulus itself, not twice it.
        B[3][c] = gy, B[3][c + 1] = gx;
        B[4][c + 1] = gz, B[4][c + 2] = gy;
        B[5][c] = gz, B[5][c + 2] = gx;
    }
    return B;
}

// Returns 1 for 0 and 1, so unused exponents leave the products in carpim_integrali unchanged. The
// largest argument there is 4 + 3 = 7, and 5040 is exact in a double.
double faktoriyel(unsigned n) {
    double f = 1;
    for (unsigned i = 2; i <= n; ++i) f *= i;
    return f;
}

using Vektor3 = std::array<double, 3>;

Vektor3 capraz(const Vektor3& a, const Vektor3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The ten quadratic shape functions at L (four coordinates; a triangle leaves L3 = 0).
std::array<double, 10> sekil(const Barisentrik& L) {
    // Each function is 1 at its own node and 0 at the other nine. At the middle of edge 0-1, L0 =
    // L1 = 0.5 gives N0 = 0.5 × 0 = 0 and the edge function 4 × 0.25 = 1. That the ten add up to 1
    // relies on the coordinates of L doing so.
    std::array<double, 10> N;
    for (std::size_t i = 0; i < 4; ++i) N[i] = L[i] * (2 * L[i] - 1);
    for (std::size_t e = 0; e < 6; ++e)
        N[4 + e] = 4 * L[TET_KENARLARI[e].first] * L[TET_KENARLARI[e].second];
    return N;
}

// ∂Ni/∂Lk of the ten shape functions, the four coordinates taken as independent.
std::array<std::array<double, 4>, 10> sekil_turevi(const Barisentrik& L) {
    // These are not yet derivatives along the element, because there the four coordinates must add
    // up to 1. jakobiyen_kur and ucgen_integralleri apply that condition by subtracting the L0
    // column.
    std::array<std::array<double, 4>, 10> d{};
    for (std::size_t i = 0; i < 4; ++i) d[i][i] = 4 * L[i] - 1;
    for (std::size_t e = 0; e < 6; ++e) {
        const auto [a, b] = TET_KENARLARI[e];
        d[4 + e][a] = 4 * L[b];
        d[4 + e][b] = 4 * L[a];
    }
    return d;
}

// Jacobian J[j][k] = ∂x_j/∂ξ_k of the quadratic map, with ξ = (L1, L2, L3), and the
// derivatives ∂Ni/∂ξk it was built from.
struct Jakobiyen {
    // Must start at zero, because jakobiyen_kur accumulates into it. The derivatives are kept
    // beside it since izoparametrik needs them again after inverting J.
    std::array<Vektor3, 3> J{};
    std::array<Vektor3, 10> dxi{};
};

Jakobiyen jakobiyen_kur(const Koordinatlar& x, const Barisentrik& L) {
    const auto d = sekil_turevi(L);
    Jakobiyen j;
    // L0 = 1 - L1 - L2 - L3, so raising one free coordinate lowers L0 by the same amount, and the
    // chain rule gives the difference of two columns. Index k = 0 stands for L1, hence k + 1.
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t k = 0; k < 3; ++k) j.dxi[i][k] = d[i][k + 1] - d[i][0];
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t k = 0; k < 3; ++k) j.J[r][k] += x[i][r] * j.dxi[i][k];
    return j;
}

double determinant(const std::array<Vektor3, 3>& J) {
    return J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
           J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
           J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
}

// A symmetric quadrature rule on a simplex with K barycentric coordinates: N points, weights
// adding up to 1.
template <std::size_t K, std::size_t N>
struct Kural {
    std::array<std::array<double, K>, N> noktalar{};
    std::array<double, N> agirliklar{};
    // Points filled so far, and the slot ekle writes next. Readers loop over the whole array
    // rather than up to this count, so a rule has to call ekle exactly N times.
    std::size_t sayi = 0;

    // One point with weight w: every coordinate `taban`, except those at `yerler`, `ozel`.
    void ekle(double taban, double ozel, std::initializer_list<std::size_t> yerler, double w) {
        // With taban 0.0455, ozel 0.4545 and positions {0, 2}, the point is (0.4545, 0.0455,
        // 0.4545, 0.0455). The two values must be chosen so that the coordinates add up to 1.
        noktalar[sayi].fill(taban);
        for (std::size_t y : yerler) noktalar[sayi][y] = ozel;
        agirliklar[sayi++] = w;
    }
};

// The 14-point rule on the tetrahedron, exact to degree 5: four points near the corners, four
// near the face centres, six near the edge midpoints.
const Kural<4, 14>& kutle_kurali() {
    // Built once on first use and shared read-only afterwards. The three groups contribute about
    // 0.294 + 0.451 + 0.255 = 1 to the weights.
    static const Kural<4, 14> k = [] {
        Kural<4, 14> r;
        for (std::size_t i = 0; i < 4; ++i)
            r.ekle(0.09273525031089122640, 0.72179424906732632079, {i}, 0.07349304311636194954);
        for (std::size_t i = 0; i < 4; ++i)
            r.ekle(0.31088591926330060980, 0.06734224221009817061, {i}, 0.11268792571801585080);
        for (const auto& [i, j] : TET_KENARLARI)
            r.ekle(0.04550370412564964949, 0.45449629587435035051, {i, j}, 0.04254602077708146644);
        return r;
    }();
    return k;
}

// The 7-point rule on the triangle, exact to degree 5: the centroid and two orbits of three.
const Kural<3, 7>& ucgen_kurali() {
    static const Kural<3, 7> k = [] {
        Kural<3, 7> r;
        // With no special positions, the fill value alone sets all three coordinates.
        r.ekle(1.0 / 3, 1.0 / 3, {}, 0.225);
        for (std::size_t i = 0; i < 3; ++i)
            r.ekle(0.1012865073234563388, 0.7974269853530873224, {i}, 0.1259391805448271526);
        for (std::size_t i = 0; i < 3; ++i)
            r.ekle(0.4701420641051150898, 0.0597158717897698205, {i}, 0.1323941527885061807);
        return r;
    }();
    return k;
}

// Calls f(N, w) at every point of the 14-point rule: the ten shape functions there and the
// point's share of the volume under the quadratic map of x (weight × det J / 6).
template <class F>
void kutle_kuralinda(const Koordinatlar& x, F f) {
    // The reference tetrahedron has volume 1/6 while the weights add up to 1, hence the division
    // by 6. For the quadratic map det J has degree 3, so the volume and the shares in hacim_payi
    // (degree 3 + 2 = 5) stay within what the rule integrates exactly.
    const auto& kural = kutle_kurali();
    for (std::size_t q = 0; q < kural.noktalar.size(); ++q)
        f(sekil(kural.noktalar[q]),
          kural.agirliklar[q] * eleman::jakobiyen(x, kural.noktalar[q]) / 6);
}

template <std::size_t N>
bool ortalar_yerinde(const std::array<ag::Nokta, N>& x,
                     const std::pair<unsigned, unsigned>* kenarlar, std::size_t kose) {
    // Edge nodes follow the corners in table order, so node kose + e belongs to edge e. The test
    // has no tolerance of its own: a node that differs from orta_nokta makes the element count as
    // curved.
    for (std::size_t e = 0; e + kose < N; ++e)
        if (x[kose + e] != ag::orta_nokta(x[kenarlar[e].first], x[kenarlar[e].second]))
            return false;
    return true;
}

}  // namespace

std::array<std::array<double, 3>, 10> TetGeo::dn(const std::array<double, 4>& L) const {
    std::array<std::array<double, 3>, 10> g{};
    // Chain rule on L(2L - 1) with a constant gradient of L. At the centroid 4 × 0.25 - 1 = 0, so
    // the corner nodes contribute nothing there and the edge nodes carry the whole strain.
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
    // Has to come before the first lookup, since the corner reads below do no range check.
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
    // Triple product of the three edges leaving corner 0, six times the signed volume. Swapping
    // two corners flips the sign of the volume but not the gradients, because the cross products
    // and det change sign together.
    const double det = d[0][0] * c23[0] + d[0][1] * c23[1] + d[0][2] * c23[2];
    TetGeo geo{};
    for (std::size_t j = 0; j < 3; ++j) {
        // Each quotient has dot product 1 with its own edge and 0 with the other two, which is
        // what the gradient of a barycentric coordinate requires. For corners at the origin and
        // the three unit points, det = 1 and the gradients are the unit axes.
        geo.gradyanlar[1][j] = c23[j] / det;
        geo.gradyanlar[2][j] = c31[j] / det;
        geo.gradyanlar[3][j] = c12[j] / det;
        // The four coordinates add up to 1, so their gradients add up to zero. In the unit example
        // corner 0 gets (-1, -1, -1).
        geo.gradyanlar[0][j] = -(geo.gradyanlar[1][j] + geo.gradyanlar[2][j] + geo.gradyanlar[3][j]);
    }
    geo.hacim = det / 6;
    return geo;
}

eleman::ElemanGeo eleman_geo(const std::vector<ag::Nokta>& dugumler,
                             const std::array<std::uint32_t, 10>& eleman) {
    // All ten indices are checked because the copy into geo.x also reads the six edge nodes, while
    // tet_geo works from the corners alone.
    for (std::uint32_t d : eleman)
        if (d >= dugumler.size()) throw cozum::IcHata(cozum::ic::DUGUM_ARALIK_DISI);
    eleman::ElemanGeo geo;
    geo.duz = tet_geo(dugumler, eleman);
    for (std::size_t i = 0; i < 10; ++i) geo.x[i] = dugumler[eleman[i]];
    // This flag decides between the closed straight formulas and the quadratic map in noktada,
    // kutle_integrali, hacim_payi and hacim.
    geo.egri = !eleman::duz_mu(geo.x);
    return geo;
}

}  // namespace cozum

namespace eleman {

NoktaGeo ElemanGeo::noktada(const Barisentrik& L) const {
    // A straight element has the same volume value at every point, so the stored geometry suffices
    // and x is not read.
    if (!egri) return {duz.dn(L), duz.hacim};
    return izoparametrik(x, L);
}

bool duz_mu(const Koordinatlar& x) { return ortalar_yerinde(x, TET_KENARLARI.data(), 4); }

bool ucgen_duz_mu(const UcgenKoordinatlari& x) {
    return ortalar_yerinde(x, UCGEN_KENARLARI.data(), 3);
}

NoktaGeo izoparametrik(const Koordinatlar& x, const Barisentrik& L) {
    const Jakobiyen j = jakobiyen_kur(x, L);
    const auto& J = j.J;
    const double det = determinant(J);
    // Rows of J⁻¹ are ∇ξk: the cofactors of J's columns, divided by det.
    const Vektor3 s0{J[0][0], J[1][0], J[2][0]}, s1{J[0][1], J[1][1], J[2][1]},
        s2{J[0][2], J[1][2], J[2][2]};
    const Vektor3 c12 = capraz(s1, s2), c20 = capraz(s2, s0), c01 = capraz(s0, s1);
    std::array<Vektor3, 3> gxi;
    for (std::size_t m = 0; m < 3; ++m) {
        gxi[0][m] = c12[m] / det;
        gxi[1][m] = c20[m] / det;
        gxi[2][m] = c01[m] / det;
    }
    NoktaGeo n{};
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t m = 0; m < 3; ++m)
            n.dn[i][m] =
                j.dxi[i][0] * gxi[0][m] + j.dxi[i][1] * gxi[1][m] + j.dxi[i][2] * gxi[2][m];
    // A value at the point L, not the element's volume. In a curved element it varies with L and
    // only becomes a volume once weighted and summed, as rijitlik does with 0.25 per point.
    n.hacim = det / 6;
    return n;
}

double jakobiyen(const Koordinatlar& x, const Barisentrik& L) {
    return determinant(jakobiyen_kur(x, L).J);
}

Rijitlik rijitlik(const TetGeo& geo, const Malzeme& D) {
    // With egri false, noktada never reads the coordinates, so they can stay empty.
    return rijitlik(ElemanGeo{geo, false, {}}, D);
}

Rijitlik rijitlik(const ElemanGeo& geo, const Malzeme& D) {
    Rijitlik K{};
    for (const auto& L : GAUSS_NOKTALARI) {
        const NoktaGeo n = geo.noktada(L);
        const double agirlik = 0.25 * n.hacim;
        const BMatrisi B = b_matrisi(n.dn);
        BMatrisi DB{};
        for (std::size_t r = 0; r < 6; ++r)
            for (std::size_t k = 0; k < 6; ++k) {
                const double d = D[r * 6 + k];
                // An isotropic D has 12 nonzero entries out of 36, so this skips two thirds of the
                // row updates.
                if (d == 0) continue;
                for (std::size_t j = 0; j < 30; ++j) DB[r][j] += d * B[k][j];
            }
        // Adds Bᵀ(DB) for this point. Forming DB first keeps the inner work to one row of 30 per
        // nonzero entry of B.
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
    // A term has four exponent slots, which caps the coordinate count, and every corner needs a
    // coordinate of its own.
    if (koordinat > 4 || k > koordinat) throw cozum::IcHata("şekil fonksiyonu boyutu geçersiz");
    std::vector<Polinom> p;
    p.reserve(k + kenar_sayisi);
    for (unsigned i = 0; i < k; ++i) {
        Polinom f;
        // Writes 2Li² - Li with every term at degree 2 by replacing Li with Li times the sum of
        // all coordinates. What remains is Li² minus LiLj for each other j; for corner 0 of a
        // triangle, L0² - L0L1 - L0L2.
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
                    // The mean of a monomial over a simplex of dimension m is m! times the
                    // factorials of its exponents, divided by (degree + m)!. For a tetrahedron
                    // edge node with itself this gives 16 × 3! × 2! × 2! / 7! = 384 / 5040, about
                    // 0.0762.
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
    return gerilme(ElemanGeo{geo, false, {}}, D, u, L);
}

std::array<double, 6> gerilme(const ElemanGeo& geo, const Malzeme& D, std::span<const double> u,
                              const Barisentrik& L) {
    // The strain loop reads u[0] to u[29]. A longer span is accepted and its tail ignored.
    if (u.size() < 30) throw cozum::IcHata("eleman yer değiştirmesi 30 değerden kısa");
    const BMatrisi B = b_matrisi(geo.noktada(L).dn);
    std::array<double, 6> eps{}, sigma{};
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t j = 0; j < 30; ++j) eps[r] += B[r][j] * u[j];
    for (std::size_t r = 0; r < 6; ++r)
        for (std::size_t k = 0; k < 6; ++k) sigma[r] += D[r * 6 + k] * eps[k];
    return sigma;
}

std::array<double, 100> kutle_integrali(const ElemanGeo& geo) {
    std::array<double, 100> M{};
    if (!geo.egri) {
        // The normalised table does not depend on the element, so it is computed once and only
        // scaled by each volume.
        static const std::vector<double> p = carpim_integrali(4);
        for (std::size_t k = 0; k < 100; ++k) M[k] = geo.duz.hacim * p[k];
        return M;
    }
    kutle_kuralinda(geo.x, [&](const std::array<double, 10>& N, double w) {
        for (std::size_t i = 0; i < 10; ++i)
            for (std::size_t j = i; j < 10; ++j) M[10 * i + j] += w * N[i] * N[j];
    });
    // The quadrature loop fills only j ≥ i, so the lower half is mirrored here to give callers the
    // full matrix.
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t j = 0; j < i; ++j) M[10 * i + j] = M[10 * j + i];
    return M;
}

std::array<double, 10> hacim_payi(const ElemanGeo& geo) {
    std::array<double, 10> p{};
    if (!geo.egri) {
        // Means of the quadratic functions: -1/20 at a corner and 1/5 at an edge node. They total
        // 4 × (-0.05) + 6 × 0.2 = 1, so the shares add up to the volume even though the corner
        // shares are negative.
        for (std::size_t i = 0; i < 10; ++i) p[i] = geo.duz.hacim * (i < 4 ? -0.05 : 0.2);
        return p;
    }
    kutle_kuralinda(geo.x, [&](const std::array<double, 10>& N, double w) {
        for (std::size_t i = 0; i < 10; ++i) p[i] += w * N[i];
    });
    return p;
}

double hacim(const ElemanGeo& geo) {
    if (!geo.egri) return geo.duz.hacim;
    double v = 0;
    kutle_kuralinda(geo.x, [&](const std::array<double, 10>&, double w) { v += w; });
    return v;
}

UcgenIntegralleri ucgen_integralleri(const UcgenKoordinatlari& x) {
    UcgenIntegralleri s;
    const auto& kural = ucgen_kurali();
    for (std::size_t q = 0; q < kural.noktalar.size(); ++q) {
        const auto& l = kural.noktalar[q];
        // On the face L3 = 0 the tetrahedron functions of its six nodes reduce to the triangle's
        // own, so sekil and sekil_turevi serve both shapes.
        const Barisentrik L{l[0], l[1], l[2], 0.0};
        const auto N10 = sekil(L);
        const auto d10 = sekil_turevi(L);
        // Triangle node i is tetrahedron node kaynak[i] of the face L3 = 0: corners 0-2, then
        // the edges 0-1, 1-2, 0-2 (element positions 4, 5, 6).
        constexpr std::array<std::size_t, 6> kaynak{0, 1, 2, 4, 5, 6};
        Vektor3 xs{}, xt{};
        std::array<double, 6> N;
        for (std::size_t i = 0; i < 6; ++i) {
            const std::size_t k = kaynak[i];
            N[i] = N10[k];
            for (std::size_t r = 0; r < 3; ++r) {
                xs[r] += x[i][r] * (d10[k][1] - d10[k][0]);
                xt[r] += x[i][r] * (d10[k][2] - d10[k][0]);
            }
        }
        // The length of n is the local area scale and its direction follows the corner order 0, 1,
        // 2. Reversing that order flips normal but leaves alan, pay and carpim unchanged.
        const Vektor3 n = capraz(xs, xt);
        // The reference triangle has area 1/2. For a flat right triangle with legs of 1, n has
        // length 1 and alan becomes 0.5; each edge node's share is 0.5 / 3 and each corner's is 0.
        const double w = kural.agirliklar[q] / 2;
        const double dA = w * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        s.alan += dA;
        for (std::size_t i = 0; i < 6; ++i) {
            s.pay[i] += dA * N[i];
            // Uses n unnormalised, because w × n is already the unit normal times dA. Multiplying
            // by dA here would count the area twice.
            for (std::size_t r = 0; r < 3; ++r) s.normal[i][r] += w * N[i] * n[r];
            for (std::size_t j = i; j < 6; ++j) s.carpim[6 * i + j] += dA * N[i] * N[j];
        }
    }
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < i; ++j) s.carpim[6 * i + j] = s.carpim[6 * j + i];
    return s;
}

}  // namespace eleman
