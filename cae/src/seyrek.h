// seyrek.h — free-dof numbering, the symmetric compressed-column matrix with full pattern, and
// its sparse Cholesky factor.
//
// The factor comes from CHOLMOD (approximate-minimum-degree ordering, LLᵀ) and runs its dense
// kernels on OpenBLAS's thread pool. CHOLMOD stays out of this header.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "netice.h"

// Map from global dofs (bilesen × node + component) to equation numbers; fixed dofs have none.
struct DofHaritasi {
    std::vector<std::optional<std::uint32_t>> esleme;
    std::size_t bilesen = 0;
    std::size_t serbest = 0;

    // Free dofs are numbered in increasing global order. `sabit` needs at least
    // dugum_sayisi × bilesen flags (cozum::IcHata otherwise).
    static DofHaritasi yeni(std::size_t dugum_sayisi, std::size_t bilesen,
                            const std::vector<bool>& sabit);
};

class Faktor;

// Square symmetric matrix in compressed-column form, both triangles and the diagonal stored.
struct Seyrek {
    std::vector<std::size_t> sutun_baslari;  // boyut + 1 offsets, the first 0
    std::vector<std::uint32_t> satirlar;     // ascending within each column
    std::vector<double> degerler;
    std::size_t boyut = 0;

    // The zero matrix whose pattern couples every free dof of two neighbouring nodes.
    static Seyrek desen(const std::vector<std::vector<std::uint32_t>>& komsuluk,
                        const DofHaritasi& harita);

    // Position of entry (satir, sutun); cozum::IcHata("desen dışı giriş") when not stored.
    std::size_t konum(std::uint32_t satir, std::uint32_t sutun) const;

    // Adds the a × a element matrix (row-major) over the element's a equation entries;
    // entries without an equation number are left out.
    void ekle(std::span<const std::optional<std::uint32_t>> denklemler,
              std::span<const double> matris);

    // Same pattern, values this + alfa × diger (over the shorter of the two value lists).
    Seyrek topla(double alfa, std::span<const double> diger) const;

    // y = A x; y is cleared first. x needs `boyut` values, y at least `boyut`.
    void carp(std::span<const double> x, std::span<double> y) const;

    std::vector<double> kosegen() const;

    // The Cholesky factor, or the positive-definiteness or memory sentence.
    Netice<Faktor> faktor() const;
};

class Faktor {
public:
    Faktor(Faktor&&) noexcept;
    Faktor& operator=(Faktor&&) noexcept;
    ~Faktor();

    std::size_t boyut() const;

    // x with A x = b; only the first `boyut` values of b are read.
    std::vector<double> coz(std::span<const double> b) const;
    // One solve for m right-hand sides, in their order.
    std::vector<std::vector<double>> coz_cok(const std::vector<std::vector<double>>& b) const;
    // The same on a block whose columns are the right-hand sides (boyut rows).
    Eigen::MatrixXd coz_blok(const Eigen::MatrixXd& b) const;

    // Figures of the factorisation, for measurements.
    struct Bilgi {
        double flop = 0;          // floating-point operations of the numeric factorisation
        double lnz = 0;           // nonzeros of L
        double xsize = 0;         // stored values of a supernodal L (0 for a simplicial one)
        bool supernodal = false;
        int is_parcacigi = 1;     // BLAS threads used for the factorisation and its solves
        double bos_islemci = -1;  // idle processors sampled before the factorisation, −1 if none
        double rcond = 0;
    };
    const Bilgi& bilgi() const;

private:
    friend struct Seyrek;
    struct Ic;
    explicit Faktor(std::unique_ptr<Ic> ic);
    std::unique_ptr<Ic> ic_;
};

namespace seyrek {

// The thread count a text of OPENBLAS_NUM_THREADS asks for: a positive decimal integer and
// nothing else; nothing for null (unset), an empty, non-numeric, zero or negative text.
std::optional<int> ortam_sayisi(const char* ortam);

// BLAS threads for one factorisation and its solves, from the processor count, the
// factorisation's flops, the OPENBLAS_NUM_THREADS text (null when unset) and the idle
// processors I sampled just before (nothing when no usable sample was had):
//   1. a positive integer in the text wins;
//   2. otherwise 1 below 1e9 flops;
//   3. a quiet machine (I ≥ islemci − 1, or no sample): clamp(islemci − 3, 1, 12);
//   4. a loaded one: clamp(⌊I / 2⌋, 1, 12).
// Busy BLAS workers wait for each other by spinning, so a factorisation given more threads
// than idle processors slows down by tens of times; half the idle ones leaves room for them.
int is_parcacigi_sayisi(unsigned islemci, double flop, const char* ortam,
                        std::optional<double> bos);

// Processor time counters at one moment, in clock ticks: the machine's idle + iowait and
// total time (the aggregate "cpu" line of /proc/stat, user to steal) and this process's own
// user + system time (/proc/self/stat).
struct IslemciSayaci {
    double bos = 0, toplam = 0, kendi = 0;
};

// Reads the two texts; nothing when either lacks its numbers.
std::optional<IslemciSayaci> sayac_oku(std::string_view proc_stat, std::string_view kendi_stat);

// Idle processors between two readings: islemci × (Δbos + Δkendi) / Δtoplam, at most islemci.
// The process's own time counts as idle: its parked BLAS workers keep spinning for a while
// after each call and would otherwise read as load. Nothing when no tick elapsed or a value
// is undefined.
std::optional<double> bos_islemci(unsigned islemci, const IslemciSayaci& once,
                                  const IslemciSayaci& sonra);

// Two readings of /proc `aralik` apart; nothing when a file cannot be read or gives no usable
// numbers.
std::optional<double> bos_islemci_olc(
    unsigned islemci, std::chrono::milliseconds aralik = std::chrono::milliseconds(50));

// The 32-bit limits of the solver interface: dimension and stored entries.
Netice<void> sinir_denetimi(std::size_t boyut, std::size_t girdi_sayisi);

// Bytes the numeric factor will need: 1.5 × 8 × (xsize of a supernodal factor, else nnz(L)).
double faktor_bellek_ihtiyaci(bool supernodal, double xsize, double lnz);

// Refuses when the need exceeds the available memory; an unknown amount always passes.
Netice<void> bellek_denetimi(double gereken_bayt, std::optional<double> bos_bayt);

// MemAvailable of /proc/meminfo in bytes, or nothing when it cannot be read.
std::optional<double> kullanilabilir_bellek();

}  // namespace seyrek
