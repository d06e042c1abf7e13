// altuzay.h — the lowest eigenpairs of K x = λ B x by subspace iteration, and the progress sink
// every long computation of the library reports to.
//
// K comes as its sparse Cholesky factor, B as an operator applied to a block of vectors at once
// (or to one vector at a time). The thread count of the solves and of the block work follows
// the load: the factor's count for the first passes, then the load rule again every few passes
// over the load seen meanwhile, fixed between two samples.
//
// What that count decides. Given the factor, a pass does not depend on it: the block work
// (operator columns, projections, the Ritz update) is split into a fixed number of ranges (1
// for blocks below 2,000,000 entries, else 8) whose partial sums are added in range order, and
// the right-hand sides of the block solves are cut into the same groups of 16 columns, each
// solved whole by one thread with single-threaded BLAS. Two exceptions remain. The factor
// itself is made on as many BLAS threads as the load rule gave at the factorisation, and the
// sums of its dense kernels depend on that count; and a group left alone in its piece of the
// solve (always so for a block of at most 16 columns) is solved on the pass's BLAS threads. So
// two runs of one analysis under different loads or on different machines (or with another
// OPENBLAS_NUM_THREADS) agree in all but the last bits: differences of up to 5e-13 of the
// largest displacement have been measured.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "cae_mesajlari.h"
#include "netice.h"
#include "seyrek.h"

namespace cozum {

// The progress sink of one analysis run: stage texts go to `asama` (called synchronously on
// the solving thread); `iptal` is set by another thread to abandon the run.
struct Ilerleme {
    std::function<void(std::string_view)> asama;
    const std::atomic<bool>& iptal;

    bool iptal_istendi() const { return iptal.load(); }
    void bildir(std::string_view metin) const {
        if (asama) asama(metin);
    }
};

// y = B x for one vector (n values each). It may be called from several threads at once,
// each call with its own x and y, so it must not write shared state.
using Operator = std::function<void(std::span<const double> x, std::span<double> y)>;

// Y = B X for a block whose columns are the vectors (n rows each); Y comes sized n × columns.
// It may use up to `is` threads and must give the same bits whatever that count.
using BlokOperator =
    std::function<void(const Eigen::MatrixXd& X, Eigen::MatrixXd& Y, std::size_t is)>;

struct OzCift {
    double lambda;
    std::vector<double> vektor;  // unnormalised Ritz vector
};

namespace deneme {
// When set, called on the calling thread with the number of threads each block step starts
// (never called when the step runs on the calling thread alone). Tests only.
inline thread_local std::function<void(std::size_t)> is_parcacigi_kancasi;
}  // namespace deneme

// Optional time split of a subspace iteration, for measurements (seconds).
struct AltuzayOlcumu {
    int tur = 0;
    double cozum_suresi = 0, operator_suresi = 0, yogun_suresi = 0;
};

// The lowest eigenpairs of K x = λ B x by subspace iteration with Rayleigh-Ritz projection:
// K given by its factor, B by `op`. Pairs come by increasing |λ|. Reports "{etiket}: yineleme
// {i}" per pass and returns "İptal edildi" when the cancel flag is found set at a pass start or
// inside a pass: between its steps, between the pieces of its block solve and between the
// ranges of its block products. A block operator may read the flag too; the pass checks it
// after every operator block.
Netice<std::vector<OzCift>> altuzay(const Faktor& faktor, const BlokOperator& op, std::size_t k,
                                    const Ilerleme& ilerleme, std::string_view etiket,
                                    AltuzayOlcumu* olcum = nullptr);
// The same with an operator applied column by column (several columns at once on as many
// threads as the pass allows).
Netice<std::vector<OzCift>> altuzay(const Faktor& faktor, const Operator& op, std::size_t k,
                                    const Ilerleme& ilerleme, std::string_view etiket,
                                    AltuzayOlcumu* olcum = nullptr);

// Passes between two samples of the load.
inline constexpr int kYukOrnekAraligi = 3;

}  // namespace cozum
