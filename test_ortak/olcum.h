// olcum.h — helpers of the benchmarks: the wall-clock time of one call (for timing two ways of
// doing the same work in one iteration) and the process's resident memory.
#pragma once

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace test_ortak {

// Seconds spent in f().
template <class F>
double sure(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Resident memory of the process in bytes from /proc/self/status: "VmRSS:" now, "VmHWM:" the
// peak since the last tepeyi_sifirla().
inline double bellek(const char* alan) {
    std::ifstream g("/proc/self/status");
    std::string satir;
    while (std::getline(g, satir))
        if (satir.rfind(alan, 0) == 0) return 1024.0 * std::atof(satir.c_str() + std::strlen(alan));
    return 0;
}
// Resets the peak (writing 5 to /proc/self/clear_refs).
inline void tepeyi_sifirla() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace test_ortak
