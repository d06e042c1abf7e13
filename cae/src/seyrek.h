// seyrek.h — free-dof numbering, the symmetric compressed-column matrix with full pattern, the
// node-level matrix applied to all three displacement components alike, and the sparse
// Cholesky factor.
//
// The factor comes from CHOLMOD (approximate-minimum-degree ordering, LLᵀ). Its dense kernels
// run on OpenBLAS's thread pool and its own loops on an OpenMP team; both are sized by one load
// rule (`seyrek::is_parcacigi_sayisi`) on the thread that factors or solves, and the OpenMP team
// may shrink further with the machine's load. CHOLMOD receives one triangle of the matrix with
// its exact entry count, and only the permuted triangle lives beside the numeric factor.
// CHOLMOD stays out of this header.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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

    // The Cholesky factor, or the positive-definiteness or memory sentence. After the symbolic
    // analysis the factor's size, CHOLMOD's copy of the triangle, its work space and `ek_bayt`
    // (the caller's own work that lives beside the factor) are weighed against the available
    // memory; beyond it the sentence "Bellek yetersiz: çözüm için yaklaşık {} GB gerekir, {} GB
    // kullanılabilir." comes before any numeric work.
    Netice<Faktor> faktor(double ek_bayt = 0) const&;
    // The same, releasing this matrix's lists as soon as CHOLMOD holds its triangle, before the
    // numeric factorisation (the matrix is left empty). The factor is the same bits.
    Netice<Faktor> faktor(double ek_bayt = 0) &&;

private:
    static Netice<Faktor> faktor_kur(const Seyrek& s, Seyrek* birak, double ek_bayt);
};

// A symmetric matrix over the nodes, applied to the three displacement components of every
// node alike: the matrix m ⊗ I₃ on the free dofs of a three-component `DofHaritasi`. The
// consistent mass and the geometric stiffness of isotropic elements have this form; storing
// one scalar per node pair keeps a ninth of the entries of the dof-level matrix.
struct DugumSeyrek {
    std::vector<std::size_t> satir_baslari;  // node count + 1 offsets, the first 0
    std::vector<std::uint32_t> sutunlar;     // neighbour nodes, ascending within each row
    std::vector<double> degerler;

    // The zero matrix on the node adjacency (one ascending list per node, itself included).
    static DugumSeyrek desen(const std::vector<std::vector<std::uint32_t>>& komsuluk);
    std::size_t dugum_sayisi() const { return satir_baslari.empty() ? 0 : satir_baslari.size() - 1; }

    // Adds the a × a node matrix (row-major) over the element's a nodes.
    void ekle(std::span<const std::uint32_t> dugumler, std::span<const double> matris);

    // The value of entry (satir, sutun); cozum::IcHata("desen dışı giriş") when not stored.
    double deger(std::uint32_t satir, std::uint32_t sutun) const;

    // Σ over the free dofs, in equation order, of the diagonal of m ⊗ I₃.
    double kosegen_toplami(const DofHaritasi& harita) const;

    // Adds α × (m ⊗ I₃) on the free dofs into `a`, whose pattern (built by `Seyrek::desen` from
    // the same adjacency and map) holds every such entry.
    void seyrege_ekle(double alfa, const DofHaritasi& harita, Seyrek& a) const;

    // Y = (m ⊗ I₃) X for a block of vectors over the free dofs (`harita.serbest` rows, column
    // major, `sutun` columns), on at most `is` threads. Every output row is summed in the same
    // order whatever the thread count, so the result is the same bits on every count.
    void carp_blok(const DofHaritasi& harita, const double* x, double* y, std::size_t sutun,
                   std::size_t is) const;
};

class Faktor {
public:
    Faktor(Faktor&&) noexcept;
    Faktor& operator=(Faktor&&) noexcept;
    ~Faktor();

    std::size_t boyut() const;

    // x with A x = b; only the first `boyut` values of b are read.
    std::vector<double> coz(std::span<const double> b) const;
    // The block solve with `is_parcacigi` threads instead of the count chosen at the
    // factorisation (for a long phase that samples the load again). Beyond 16 columns the
    // threads solve separate groups of 16 columns, each with single-threaded BLAS.
    Eigen::MatrixXd coz_blok(const Eigen::MatrixXd& b, int is_parcacigi) const;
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
        int is_parcacigi = 1;     // BLAS and OpenMP threads of the factorisation and its solves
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

// Threads for one factorisation and its solves, from the processor count, the
// factorisation's flops, the OPENBLAS_NUM_THREADS text (null when unset) and the idle
// processors I sampled just before (nothing when no usable sample was had):
//   1. a positive integer in the text wins;
//   2. otherwise 1 below 1e9 flops;
//   3. a quiet machine (I ≥ islemci − 1, or no sample): clamp(islemci − 3, 1, 12);
//   4. a loaded one: clamp(⌊I / 2⌋, 1, 12).
// The count goes both to OpenBLAS and, as its upper bound, to CHOLMOD's OpenMP team: the two
// take turns on the factoring thread, and the workers of the one not running wait for a
// while before they sleep. Busy workers wait for each other by spinning, so a factorisation
// given more threads than idle processors slows down by tens of times; half the idle ones
// leaves room for both pools.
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

// The counters now; nothing when a file cannot be read or gives no usable numbers.
std::optional<IslemciSayaci> sayac_simdi();

// Two readings of /proc `aralik` apart; nothing when a file cannot be read or gives no usable
// numbers.
std::optional<double> bos_islemci_olc(
    unsigned islemci, std::chrono::milliseconds aralik = std::chrono::milliseconds(50));

// The load over a long phase without waiting for a sample: each reading gives the idle
// processors since the previous one (the phase just run is the sample), nothing the first
// time or when the counters cannot be read.
class YukIzleyici {
public:
    std::optional<double> oku(unsigned islemci);

private:
    std::optional<IslemciSayaci> onceki_;
};

// The 32-bit limits of the solver interface: dimension and stored entries.
Netice<void> sinir_denetimi(std::size_t boyut, std::size_t girdi_sayisi);

// Bytes the numeric factorisation will need: 8 × (xsize of a supernodal factor, else nnz(L))
// for the factor's values, plus the matrix and work space that live beside it.
double faktor_bellek_ihtiyaci(bool supernodal, double xsize, double lnz, double matris_bayt,
                              double is_bayt);

// Refuses with "Bellek yetersiz: çözüm için yaklaşık {} GB gerekir, {} GB kullanılabilir."
// (both figures to two significant digits) when the need exceeds the available memory; an
// unknown amount always passes.
Netice<void> bellek_denetimi(double gereken_bayt, std::optional<double> bos_bayt);

// MemAvailable of /proc/meminfo in bytes, or nothing when it cannot be read.
std::optional<double> kullanilabilir_bellek();

namespace deneme {
// Tests only: when set, the available memory the factorisation weighs its need against.
inline thread_local std::optional<double> kullanilabilir_bellek;
// Tests only: called right before the numeric factorisation.
inline thread_local std::function<void()> sayisal_kancasi;
}  // namespace deneme

}  // namespace seyrek
