// olcum_suresi.h — wall-clock time of one call, for the benchmarks that time two ways of doing
// the same work in one iteration and report their ratio.
#pragma once

#include <chrono>

namespace test_ortak {

// Seconds spent in f().
template <class F>
double sure(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace test_ortak
