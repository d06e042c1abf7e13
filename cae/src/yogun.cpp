// yogun.cpp — cyclic Jacobi rotations.
#include "yogun.h"

#include <algorithm>
#include <cmath>

#include "cae_mesajlari.h"

namespace yogun {

OzdegerSonucu ozdeger(std::span<const double> girdi, std::size_t n) {
    if (girdi.size() < n * n) throw cozum::IcHata("yoğun matris boyutundan kısa");
    // Works on a copy because the rotations overwrite the matrix; values past the first n × n are
    // ignored.
    std::vector<double> a(girdi.begin(), girdi.begin() + std::ptrdiff_t(n * n));
    std::vector<double> v(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) v[i * n + i] = 1.0;

    for (int tarama = 0; tarama < 100; ++tarama) {
        double kosegen_disi = 0, toplam = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                const double k = a[i * n + j] * a[i * n + j];
                toplam += k;
                if (i != j) kosegen_disi += k;
            }
        // Stops once the off-diagonal squares are at most 1e-30 of all squares, about 1e-15 in
        // norm. An all-zero matrix gives 0 <= 0 and stops at once.
        if (kosegen_disi <= std::max(toplam, 1e-300) * 1e-30) break;

        for (std::size_t p = 0; p + 1 < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (std::fabs(apq) < 1e-300) continue;
                // t is the tangent of the angle that zeroes entry (p, q), taking the root with |t|
                // <= 1. For [[2, 1], [1, 2]] teta is 0, so s has to be 1, not 0: t = 1, c = sn ≈
                // 0.707, and the diagonal becomes 1 and 3.
                const double teta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
                const double s = teta >= 0 ? 1.0 : -1.0;
                const double t = s / (std::fabs(teta) + std::sqrt(teta * teta + 1));
                const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
                for (std::size_t k = 0; k < n; ++k) {
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - sn * akq;
                    a[k * n + q] = sn * akp + c * akq;
                }
                // This loop reads what the column loop wrote; only both together form a similarity
                // that keeps the eigenvalues.
                for (std::size_t k = 0; k < n; ++k) {
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - sn * aqk;
                    a[q * n + k] = sn * apk + c * aqk;
                }
                // Only the columns of v turn, so column j stays paired with diagonal entry j.
                for (std::size_t k = 0; k < n; ++k) {
                    const double vkp = v[k * n + p], vkq = v[k * n + q];
                    v[k * n + p] = c * vkp - sn * vkq;
                    v[k * n + q] = sn * vkp + c * vkq;
                }
            }
    }
    OzdegerSonucu s;
    s.degerler.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.degerler[i] = a[i * n + i];
    s.vektorler = std::move(v);
    return s;
}

}  // namespace yogun
