/*
 * Checks the dense symmetric eigenvalue routine on small matrices. Matrices go in as flat
 * row-major arrays, and eigenvector k comes back as column k, paired with eigenvalue k. A diagonal
 * matrix is compared exactly, the others within a tolerance.
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>

#include "cozum.h"
#include "yogun.h"

namespace {

// The values stay in diagonal order, 3, -1, 2: the result is not sorted.
TEST(Ozdeger, KosegenMatrisDegismedenDoner) {
    const std::vector<double> a{3, 0, 0, 0, -1, 0, 0, 0, 2};
    const auto s = yogun::ozdeger(a, 3);
    EXPECT_EQ(s.degerler, (std::vector<double>{3, -1, 2}));
    EXPECT_EQ(s.vektorler, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(Ozdeger, IkiyeIkiMatrisTekDonmeAlir) {
    const auto s = yogun::ozdeger(std::vector<double>{2, 1, 1, 2}, 2);
    EXPECT_NEAR(s.degerler[0], 1.0, 1e-15);
    EXPECT_NEAR(s.degerler[1], 3.0, 1e-15);
    const double r = 1 / std::sqrt(2.0);
    EXPECT_NEAR(s.vektorler[0], r, 1e-15);   // column 0: (1, -1)/√2
    EXPECT_NEAR(s.vektorler[2], -r, 1e-15);
    EXPECT_NEAR(s.vektorler[1], r, 1e-15);   // column 1: (1, 1)/√2
    EXPECT_NEAR(s.vektorler[3], r, 1e-15);
}

TEST(Ozdeger, RastgeleSimetrikMatrisKosegenlesir) {
    constexpr int n = 12;
    std::mt19937_64 ureteci(12345);
    std::uniform_real_distribution<double> d(-1, 1);
    Eigen::Matrix<double, n, n, Eigen::RowMajor> A;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) A(i, j) = A(j, i) = d(ureteci);
    const auto s = yogun::ozdeger(std::span<const double>(A.data(), n * n), n);
    Eigen::Matrix<double, n, n, Eigen::RowMajor> V;
    std::copy(s.vektorler.begin(), s.vektorler.end(), V.data());
    Eigen::Matrix<double, n, n> L = Eigen::Matrix<double, n, n>::Zero();
    for (int i = 0; i < n; ++i) L(i, i) = s.degerler[i];
    // No reference values are needed: A·V = V·L with orthonormal columns proves the decomposition,
    // whatever the order or signs of the vectors.
    EXPECT_LT((A * V - V * L).norm(), 1e-12 * A.norm());
    EXPECT_LT((V.transpose() * V - Eigen::Matrix<double, n, n>::Identity()).norm(), 1e-12);
}

TEST(Ozdeger, KisaGirdiIcHatadir) {
    // Three values cannot fill a 2 × 2 matrix, so this throws, while size 0 is valid and gives an
    // empty result.
    EXPECT_THROW((void)yogun::ozdeger(std::vector<double>{1, 2, 3}, 2), cozum::IcHata);
    EXPECT_TRUE(yogun::ozdeger(std::vector<double>{}, 0).degerler.empty());
}

}  // namespace
