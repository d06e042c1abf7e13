/*
 * Checks the quadratic ten-node tetrahedron and six-node triangle against closed-form values. Node
 * lists pass through tet_geo or eleman_geo into a geometry, from which the element routines
 * compute stiffness, stress, mass and volume shares. A straight element tests the affine route,
 * then is forced through the isoparametric route, and both must agree; a curved element is checked
 * against integrals over its faces instead. Nodes 0-3 are corners and 4-9 mid-edge nodes, and the
 * edge order used by egik_eleman must match that of the element code.
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <numeric>

#include "cozum.h"
#include "eleman.h"
#include "izgara.h"

namespace {

using ag::Nokta;

// ELEMAN carries ten indices, but 4 to 9 have no point here, so tet_geo may read only the first
// four.
const std::vector<Nokta> REFERANS{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::array<std::uint32_t, 10> ELEMAN{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// A skewed straight element with its mid-edge nodes.
std::vector<Nokta> egik_eleman() {
    std::vector<Nokta> p{{1.0, 0.5, -0.2}, {4.0, 1.0, 0.3}, {1.5, 3.5, 0.1}, {2.0, 1.2, 2.7}};
    // Entry i holds the ends of the edge whose midpoint becomes node 4 + i; reordering would pair
    // midpoints with the wrong shape functions. Node 4, for example, is (2.5, 0.75, 0.05), halfway
    // between corners 0 and 1.
    constexpr std::array<std::array<int, 2>, 6> k{{{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
    for (const auto& e : k)
        p.push_back({(p[e[0]][0] + p[e[1]][0]) / 2, (p[e[0]][1] + p[e[1]][1]) / 2,
                     (p[e[0]][2] + p[e[1]][2]) / 2});
    return p;
}

TEST(Eleman, ReferansDortyuzlununGradyanlariVeHacmi) {
    const TetGeo g = cozum::tet_geo(REFERANS, ELEMAN);
    EXPECT_EQ(g.gradyanlar[0], (std::array<double, 3>{-1, -1, -1}));
    EXPECT_EQ(g.gradyanlar[1], (std::array<double, 3>{1, 0, 0}));
    EXPECT_EQ(g.gradyanlar[2], (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(g.gradyanlar[3], (std::array<double, 3>{0, 0, 1}));
    EXPECT_DOUBLE_EQ(g.hacim, 1.0 / 6);
    // At corner 0 the function L0(2 L0 - 1) has gradient (4 L0 - 1) ∇L0 = 3 · (-1, -1, -1), and
    // the edge function 4 L0 L1 of node 4 has gradient 4 ∇L1 = (4, 0, 0).
    const auto dn = g.dn({1, 0, 0, 0});
    EXPECT_EQ(dn[0], (std::array<double, 3>{-3, -3, -3}));
    EXPECT_EQ(dn[4], (std::array<double, 3>{4, 0, 0}));
    // Shape-function gradients sum to zero anywhere (partition of unity).
    const auto ic = g.dn({0.1, 0.2, 0.3, 0.4});
    for (int d = 0; d < 3; ++d) {
        double s = 0;
        for (const auto& v : ic) s += v[d];
        EXPECT_NEAR(s, 0.0, 1e-14);
    }
}

TEST(Eleman, RijitlikSimetrikVeTamAltiRijitModludur) {
    const auto p = egik_eleman();
    const TetGeo g = cozum::tet_geo(p, ELEMAN);
    ASSERT_GT(g.hacim, 0);
    const auto D = izgara::elastik(210000, 0.3);
    const auto k = eleman::rijitlik(g, D);
    Eigen::Matrix<double, 30, 30, Eigen::RowMajor> K;
    std::copy(k.begin(), k.end(), K.data());
    // Stiffness entries grow with the modulus and the element size, so tolerances are taken
    // relative to the largest entry.
    const double olcek = K.cwiseAbs().maxCoeff();
    EXPECT_LE((K - K.transpose()).cwiseAbs().maxCoeff(), 1e-12 * olcek);

    // Three translations and three infinitesimal rotations.
    std::vector<Eigen::Matrix<double, 30, 1>> hareketler;
    for (int d = 0; d < 3; ++d) {
        Eigen::Matrix<double, 30, 1> t = Eigen::Matrix<double, 30, 1>::Zero();
        for (int n = 0; n < 10; ++n) t[3 * n + d] = 1;
        hareketler.push_back(t);
    }
    // w × x is linear in position, and the quadratic shape functions reproduce a linear field
    // exactly, so a rotation may leave no nodal force beyond rounding.
    for (int d = 0; d < 3; ++d) {
        Eigen::Vector3d w = Eigen::Vector3d::Zero();
        w[d] = 1;
        Eigen::Matrix<double, 30, 1> t;
        for (int n = 0; n < 10; ++n)
            t.segment<3>(3 * n) = w.cross(Eigen::Vector3d(p[n][0], p[n][1], p[n][2]));
        hareketler.push_back(t);
    }
    for (const auto& t : hareketler) EXPECT_LE((K * t).norm(), 1e-10 * olcek * t.norm());

    // The solver reads only one triangle of its input, so adding the transpose lets both halves
    // count. This doubles the eigenvalues, which is harmless because the count below compares them
    // with the largest one.
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 30, 30>> oz(K.transpose() + K);
    const auto& l = oz.eigenvalues();
    int kucuk = 0;
    for (int i = 0; i < 30; ++i) kucuk += std::fabs(l[i]) < 1e-10 * l.cwiseAbs().maxCoeff();
    // Fewer than six would mean that a rigid motion is resisted; more would mean a deformation
    // that stores no energy, which the products above cannot reveal.
    EXPECT_EQ(kucuk, 6);
}

TEST(Eleman, YamaDeneyindeDogrusalAlanTamGerilmeVerir) {
    const auto p = egik_eleman();
    const TetGeo g = cozum::tet_geo(p, ELEMAN);
    const auto D = izgara::elastik(70000, 0.33);
    // A corner, the centroid and an uneven interior point, in barycentric coordinates that sum to
    // 1. A linear displacement has constant strain, so the three must give the same stress.
    const std::array<std::array<double, 4>, 3> noktalar{
        {{1, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}, {0.1, 0.6, 0.05, 0.25}}};

    const Eigen::Matrix3d A = (Eigen::Matrix3d() << 1e-3, -2e-4, 5e-4, 3e-4, -7e-4, 1e-4, -6e-4, 2e-4, 9e-4)
                                  .finished();
    // A constant shift must drop out of the strain; it is there to catch gradients that do not sum
    // to zero.
    const Eigen::Vector3d c(0.3, -0.1, 2.0);
    std::array<double, 30> u;
    for (int n = 0; n < 10; ++n) {
        const Eigen::Vector3d v = A * Eigen::Vector3d(p[n][0], p[n][1], p[n][2]) + c;
        for (int d = 0; d < 3; ++d) u[3 * n + d] = v[d];
    }
    // The order is xx, yy, zz, xy, yz, xz, with engineering shear: the xy entry is -2e-4 + 3e-4 =
    // 1e-4, not half of it. D from izgara::elastik has the plain shear modulus on its diagonal and
    // relies on this.
    const std::array<double, 6> eps{A(0, 0), A(1, 1), A(2, 2), A(0, 1) + A(1, 0), A(1, 2) + A(2, 1),
                                    A(0, 2) + A(2, 0)};
    std::array<double, 6> beklenen{};
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 6; ++k) beklenen[r] += D[r * 6 + k] * eps[k];
    const double olcek = std::fabs(*std::max_element(beklenen.begin(), beklenen.end(),
                                                     [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
    for (const auto& L : noktalar) {
        const auto s = eleman::gerilme(g, D, u, L);
        for (int r = 0; r < 6; ++r) EXPECT_NEAR(s[r], beklenen[r], 1e-12 * olcek) << r;
    }

    // u = (εx·x, 0, 0): only the first column of D shows.
    const double ex = 1e-3;
    std::array<double, 30> ux{};
    for (int n = 0; n < 10; ++n) ux[3 * n] = ex * p[n][0];
    for (const auto& L : noktalar) {
        const auto s = eleman::gerilme(g, D, ux, L);
        // D is stored by rows of six, so 0, 6 and 12 walk down its first column. The shear rows
        // are zero there because an isotropic material does not couple normal strain to shear.
        const std::array<double, 6> b{D[0] * ex, D[6] * ex, D[12] * ex, 0, 0, 0};
        for (int r = 0; r < 6; ++r) EXPECT_NEAR(s[r], b[r], 1e-12 * D[0] * ex) << r;
    }
}

TEST(Eleman, CarpimIntegralleriTamKesirlerdir) {
    // The argument is the number of corners: 4 gives the 10 × 10 tetrahedron table, 3 the 6 × 6
    // triangle table. Entries are integrals of Ni Nj over a unit volume or area, so each table
    // sums to 1.
    const auto t = eleman::carpim_integrali(4);
    ASSERT_EQ(t.size(), 100u);
    struct Girdi {
        int i, j;
        double deger;
    };
    // Corners 0-3; edge nodes 4 (0-1), 5 (1-2), 6 (0-2), 7 (0-3), 8 (1-3), 9 (2-3).
    const std::vector<Girdi> tet{
        {0, 0, 1.0 / 70},   {4, 4, 8.0 / 105},  {0, 1, 1.0 / 420},  {0, 4, -1.0 / 105},
        {0, 5, -1.0 / 70},  {4, 6, 4.0 / 105},  {4, 9, 2.0 / 105},  {5, 7, 2.0 / 105},
        {3, 9, -1.0 / 105}, {3, 4, -1.0 / 70},  {9, 9, 8.0 / 105},  {6, 8, 2.0 / 105},
    };
    for (const auto& g : tet) {
        EXPECT_NEAR(t[g.i * 10 + g.j], g.deger, 1e-15) << g.i << "," << g.j;
        EXPECT_EQ(t[g.i * 10 + g.j], t[g.j * 10 + g.i]);
    }
    EXPECT_NEAR(std::accumulate(t.begin(), t.end(), 0.0), 1.0, 1e-15);

    const auto u = eleman::carpim_integrali(3);
    ASSERT_EQ(u.size(), 36u);
    // Corners 0-2; edge nodes 3 (0-1), 4 (1-2), 5 (0-2).
    const std::vector<Girdi> ucgen{{0, 0, 1.0 / 30},  {3, 3, 8.0 / 45}, {0, 1, -1.0 / 180},
                                   {0, 3, 0.0},       {0, 4, -1.0 / 45}, {3, 4, 4.0 / 45},
                                   {2, 3, -1.0 / 45}, {4, 5, 4.0 / 45}};
    for (const auto& g : ucgen) EXPECT_NEAR(u[g.i * 6 + g.j], g.deger, 1e-15) << g.i << "," << g.j;
    EXPECT_NEAR(std::accumulate(u.begin(), u.end(), 0.0), 1.0, 1e-15);
}

// Largest |a − b| over two lists, and the largest |a| as the scale.
template <class A, class B>
std::pair<double, double> fark(const A& a, const B& b) {
    double f = 0, o = 0;
    // The length comes from a, so b must hold at least as many entries.
    for (std::size_t i = 0; i < a.size(); ++i) {
        f = std::max(f, std::fabs(a[i] - b[i]));
        o = std::max(o, std::fabs(a[i]));
    }
    return {f, o};
}

// The first argument sets the scale, and one that is entirely zero demands exact equality. The
// do-while wrapper makes the macro a single statement, which the unbraced loops below need.
#define AYNI_GORECE(a, b, bagil)                      \
    do {                                             \
        const auto [f_, o_] = fark(a, b);            \
        EXPECT_LE(f_, (bagil) * o_) << #a " ~ " #b;   \
    } while (0)

TEST(Eleman, IzoparametrikYolDuzElemandaAfinYolunSonucunuVerir) {
    const auto p = egik_eleman();
    const eleman::ElemanGeo afin = cozum::eleman_geo(p, ELEMAN);
    ASSERT_FALSE(afin.egri);
    eleman::ElemanGeo izo = afin;
    izo.egri = true;  // the same straight element through the curved element's code
    const auto D = izgara::elastik(210000, 0.3);

    AYNI_GORECE(eleman::rijitlik(izo, D), eleman::rijitlik(afin, D), 1e-12);
    // The affine path is today's routine bit for bit.
    EXPECT_EQ(eleman::rijitlik(afin, D), eleman::rijitlik(afin.duz, D));

    std::array<double, 30> u;
    for (int i = 0; i < 30; ++i) u[i] = 1e-3 * std::sin(1.7 * i + 0.3);  // not a linear field
    // The two point tables differ in length, so they are walked through a pointer to their first
    // entry, and comparing that pointer selects the bound: 4 Gauss points or 10 nodes.
    for (const auto* noktalar : {&eleman::GAUSS_NOKTALARI[0], &eleman::DUGUM_NOKTALARI[0]})
        for (std::size_t k = 0; k < (noktalar == &eleman::GAUSS_NOKTALARI[0] ? 4u : 10u); ++k) {
            const auto& L = noktalar[k];
            AYNI_GORECE(eleman::gerilme(izo, D, u, L), eleman::gerilme(afin, D, u, L), 1e-12);
            const auto gi = izo.noktada(L), ga = afin.noktada(L);
            for (int n = 0; n < 10; ++n) AYNI_GORECE(gi.dn[n], ga.dn[n], 1e-12);
            // A straight element has a constant Jacobian, so the volume reported at each point
            // must be that of the whole element.
            EXPECT_NEAR(gi.hacim, ga.hacim, 1e-13 * ga.hacim);
        }

    // Mass-type integrals: the 14-point rule reproduces the exact fractions × volume.
    const auto ki = eleman::kutle_integrali(izo), ka = eleman::kutle_integrali(afin);
    AYNI_GORECE(ki, ka, 1e-12);
    const auto P = eleman::carpim_integrali(4);
    // Exact equality is intended: the affine route is expected to form this very product, with no
    // quadrature in between.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ka[i], afin.duz.hacim * P[i]);
    AYNI_GORECE(eleman::hacim_payi(izo), eleman::hacim_payi(afin), 1e-12);
    EXPECT_NEAR(eleman::hacim(izo), afin.duz.hacim, 1e-13 * afin.duz.hacim);

    // A flat six-node triangle: the 7-point rule gives the corner-based values.
    const eleman::UcgenKoordinatlari t{p[0], p[1], p[2], p[4], p[5], p[6]};
    ASSERT_TRUE(eleman::ucgen_duz_mu(t));
    const auto s = eleman::ucgen_integralleri(t);
    // The cross product is twice the area vector. On a flat triangle a corner function integrates
    // to 0 and an edge function to A/3, so each edge node receives n/2 · 1/3 = n/6 below.
    const Eigen::Vector3d n =
        (Eigen::Vector3d(p[1][0], p[1][1], p[1][2]) - Eigen::Vector3d(p[0][0], p[0][1], p[0][2]))
            .cross(Eigen::Vector3d(p[2][0], p[2][1], p[2][2]) -
                   Eigen::Vector3d(p[0][0], p[0][1], p[0][2]));
    const double A = n.norm() / 2;
    EXPECT_NEAR(s.alan, A, 1e-13 * A);
    const auto P6 = eleman::carpim_integrali(3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(s.pay[i], i < 3 ? 0.0 : A / 3, 1e-13 * A) << i;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(s.normal[i][c], (i < 3 ? 0.0 : 1.0 / 6) * n[c], 1e-13 * A) << i;
        for (int j = 0; j < 6; ++j) EXPECT_NEAR(s.carpim[6 * i + j], A * P6[6 * i + j], 1e-13 * A);
    }

    // One bit off its midpoint makes a node curved.
    auto q = p;
    q[7][2] = std::nextafter(q[7][2], 10.0);
    EXPECT_TRUE(cozum::eleman_geo(q, ELEMAN).egri);
    // The face with corners 0, 1 and 3 is chosen because it contains the shifted node 7, in the
    // slot of its edge 0-2.
    const eleman::UcgenKoordinatlari tq{q[0], q[1], q[3], q[4], q[8], q[7]};
    EXPECT_FALSE(eleman::ucgen_duz_mu(tq));
}

// The skewed element with its mid-edge nodes pushed off the edges (up to a sixth of an edge).
std::vector<Nokta> egri_eleman() {
    auto p = egik_eleman();
    const std::array<Nokta, 6> itme{{{0.2, -0.3, 0.1}, {-0.25, 0.1, 0.3}, {0.1, 0.2, -0.2},
                                     {0.3, 0.1, 0.0}, {-0.1, -0.2, 0.2}, {0.05, 0.3, 0.1}}};
    // Only the mid-edge nodes move; the corners stay, so the straight tetrahedron through them
    // keeps its volume and can be compared with the curved one.
    for (int e = 0; e < 6; ++e)
        for (int c = 0; c < 3; ++c) p[4 + e][c] += itme[e][c];
    return p;
}

TEST(Eleman, EgriElemaninHacmiVeIntegralleriYuzeyIntegralleriyleTutar) {
    const auto p = egri_eleman();
    const eleman::ElemanGeo g = cozum::eleman_geo(p, ELEMAN);
    ASSERT_TRUE(g.egri);
    // A determinant that is not positive would mean that the element folds over at that node,
    // making the integrals below meaningless.
    for (const auto& L : eleman::DUGUM_NOKTALARI) ASSERT_GT(eleman::jakobiyen(g.x, L), 0);
    const double V = eleman::hacim(g);
    EXPECT_NE(V, g.duz.hacim);

    // V = (1/3) ∮ x · n dA over the four curved faces, each by the triangle rule: two rules on
    // different domains that agree only when both are exact (det J is cubic, x · n dA quartic).
    constexpr std::array<std::array<int, 6>, 4> yuzler{
        {// corners, then edges 0-1, 1-2, 0-2 of the face
         {1, 2, 3, 5, 9, 8},
         {0, 3, 2, 7, 9, 6},
         {0, 1, 3, 4, 8, 7},
         {0, 2, 1, 6, 5, 4}}};
    double aki = 0;
    // s.normal[i] is the integral of Ni n dA, so its dot product with node i, summed over the six
    // nodes, gives the face's share of ∮ x · n dA. The corner orders above make the normals point
    // outward; a reversed face would be subtracted.
    for (const auto& y : yuzler) {
        eleman::UcgenKoordinatlari t;
        for (int i = 0; i < 6; ++i) t[i] = p[y[i]];
        const auto s = eleman::ucgen_integralleri(t);
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < 3; ++c) aki += t[i][c] * s.normal[i][c];
    }
    EXPECT_NEAR(aki / 3, V, 1e-12 * V);

    // Partition of unity: Σ ∫ Ni Nj dV = Σ ∫ Ni dV = V.
    const auto M = eleman::kutle_integrali(g);
    const auto h = eleman::hacim_payi(g);
    EXPECT_NEAR(std::accumulate(M.begin(), M.end(), 0.0), V, 1e-12 * V);
    EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), V, 1e-12 * V);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) EXPECT_EQ(M[10 * i + j], M[10 * j + i]);

    // Rigid motions still cost nothing, and the stiffness stays symmetric.
    const auto K = eleman::rijitlik(g, izgara::elastik(210000, 0.3));
    double olcek = 0;
    for (double k : K) olcek = std::max(olcek, std::fabs(k));
    for (int d = 0; d < 3; ++d)
        for (int i = 0; i < 30; ++i) {
            double t = 0;
            // Adding the ten columns of direction d in row i is the product of K with a unit
            // translation, so the sum is the force that motion causes.
            for (int n = 0; n < 10; ++n) t += K[30 * i + 3 * n + d];
            EXPECT_LE(std::fabs(t), 1e-10 * olcek);
        }
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NEAR(K[30 * i + j], K[30 * j + i], 1e-12 * olcek);
}

TEST(Eleman, BozukSozlesmelerIcHataAtar) {
    EXPECT_THROW((void)eleman::carpim_integrali(5), cozum::IcHata);
    const TetGeo g = cozum::tet_geo(REFERANS, ELEMAN);
    // One value short of the 30 displacements that ten nodes need.
    std::vector<double> kisa(29, 0.0);
    EXPECT_THROW((void)eleman::gerilme(g, izgara::elastik(1, 0.3), kisa, {1, 0, 0, 0}), cozum::IcHata);
    // REFERANS has points 0 to 3, so index 4 is the first one out of range.
    const std::array<std::uint32_t, 4> disarida{0, 1, 2, 4};
    EXPECT_THROW((void)cozum::tet_geo(REFERANS, disarida), cozum::IcHata);
    EXPECT_THROW((void)ag::tet_hacmi(REFERANS, disarida), cozum::IcHata);
}

}  // namespace
