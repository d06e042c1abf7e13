// cozum.h — the solver: element geometry, the progress sink, the subspace eigen solver and
// the analyses built on them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ag.h"
#include "eleman.h"
#include "netice.h"
#include "seyrek.h"

namespace cozum {

// A broken internal contract (an entry outside a matrix pattern, a short vector, an index out
// of range). It never ends the process: the analysis driver turns it into "İç hata: {}".
struct IcHata : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one sentence for a model that does not fit the machine or the 32-bit solver interface.
inline constexpr const char* BELLEK_YETERSIZ =
    "Bellek yetersiz: model bu bilgisayar için çok büyük; daha büyük bir eleman boyutuyla "
    "yeniden deneyin";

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

// Barycentric gradients and signed volume of a straight tetrahedron from the first four node
// indices of `eleman`. Throws IcHata for a short element or an index out of range.
TetGeo tet_geo(const std::vector<ag::Nokta>& dugumler, std::span<const std::uint32_t> eleman);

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

// ===== Analyses =====
