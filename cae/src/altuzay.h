// altuzay.h — the lowest eigenpairs of K x = λ B x by subspace iteration, and the progress sink
// every long computation of the library reports to.
//
// K comes as its sparse Cholesky factor, B as an operator applied to one vector at a time. The
// block work of a pass (operator columns, projections, the Ritz update) is split over a few
// threads fixed per machine, so repeated runs give the same bits.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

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

struct OzCift {
    double lambda;
    std::vector<double> vektor;  // unnormalised Ritz vector
};

// Optional time split of a subspace iteration, for measurements (seconds).
struct AltuzayOlcumu {
    int tur = 0;
    double cozum_suresi = 0, operator_suresi = 0, yogun_suresi = 0;
};

// The lowest eigenpairs of K x = λ B x by subspace iteration with Rayleigh-Ritz projection:
// K given by its factor, B by `op`. Pairs come by increasing |λ|. Reports "{etiket}: yineleme
// {i}" per pass and returns "İptal edildi" when the cancel flag is found set at a pass start.
Netice<std::vector<OzCift>> altuzay(const Faktor& faktor, const Operator& op, std::size_t k,
                                    const Ilerleme& ilerleme, std::string_view etiket,
                                    AltuzayOlcumu* olcum = nullptr);

}  // namespace cozum
