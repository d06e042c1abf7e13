// yogun.h — small dense symmetric eigenproblems (cyclic Jacobi).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace yogun {

struct OzdegerSonucu {
    std::vector<double> degerler;   // n eigenvalues in index order, not sorted
    std::vector<double> vektorler;  // n × n row-major; column j is the eigenvector of value j
};

// Diagonalises the symmetric n × n row-major matrix `a` (read, never changed) with at most
// 100 sweeps of cyclic Jacobi rotations; running out of sweeps is not an error.
// Throws cozum::IcHata when `a` holds fewer than n × n values.
OzdegerSonucu ozdeger(std::span<const double> a, std::size_t n);

}  // namespace yogun
