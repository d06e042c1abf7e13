/*
 * Finds the number attached to the source triangle nearest to a point, using a uniform grid so
 * that the search can start close to the point and stop early. `yeni` derives the cell size from
 * the bounding box and the triangle count, then lists each triangle's index in the cells it may
 * touch. `bul` maps the point with the same `hucre_koordinati`, widens a block of cells around it
 * and compares exact squared distances from `uzaklik_karesi`. The grid stores indices and reads
 * corners through the borrowed span, so that data must stay alive and unchanged between the two
 * calls.
 */
#include "hacim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hacim {

namespace {

using Nokta = std::array<double, 3>;

double nokta(const Nokta& a, const Nokta& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Nokta fark(const Nokta& a, const Nokta& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Nokta kose(const double* k) { return {k[0], k[1], k[2]}; }

// Larger of a and b where a NaN in a loses to b.
double en_buyuk(double a, double b) { return a > b ? a : b; }

// Squared distance from p to the segment a + t·(b − a), t in [0, 1]; a zero-length segment
// is its start point.
double dogru_parcasi(const Nokta& p, const Nokta& a, const Nokta& b) {
    const Nokta ab = fark(b, a);
    const Nokta ap = fark(p, a);
    const double uzunluk = nokta(ab, ab);
    double t = uzunluk > 0 ? nokta(ap, ab) / uzunluk : 0.0;
    // Written so that a NaN t fails the first comparison and becomes 0, the start point.
    t = t > 0 ? (t < 1 ? t : 1.0) : 0.0;
    const Nokta q{a[0] + t * ab[0] - p[0], a[1] + t * ab[1] - p[1], a[2] + t * ab[2] - p[2]};
    return nokta(q, q);
}

double kenarlar(const Nokta& p, const Nokta& a, const Nokta& b, const Nokta& c) {
    return std::min({dogru_parcasi(p, a, b), dogru_parcasi(p, b, c), dogru_parcasi(p, c, a)});
}

}  // namespace

uint32_t hucre_koordinati(double v, double m, double h, uint32_t n) {
    const double f = std::floor((v - m) / h);
    uint32_t k;
    // Both limits are tested before the cast, because converting a double outside the uint32_t
    // range is undefined behaviour.
    if (!(f > 0))
        k = 0;  // NaN, zero and negative values
    else if (f >= 4294967296.0)
        k = std::numeric_limits<uint32_t>::max();
    else
        k = static_cast<uint32_t>(f);
    // A value on the box maximum falls one past the last cell: v = 10, m = 0, h = 2.5, n = 4 gives
    // 4, which is cut to 3.
    return n == 0 ? 0 : std::min(k, n - 1);
}

// Closest point by the corner, edge and face regions of p against the triangle.
double uzaklik_karesi(const Nokta& p, const double* abc) {
    const Nokta a = kose(abc), b = kose(abc + 3), c = kose(abc + 6);
    const Nokta ab = fark(b, a), ac = fark(c, a), ap = fark(p, a);
    const Nokta n{ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]};
    if (!(nokta(n, n) > 0)) return kenarlar(p, a, b, c);  // zero area (or NaN corners)

    const double d1 = nokta(ab, ap), d2 = nokta(ac, ap);
    if (d1 <= 0 && d2 <= 0) return nokta(ap, ap);  // corner a

    const Nokta bp = fark(p, b);
    const double d3 = nokta(ab, bp), d4 = nokta(ac, bp);
    if (d3 >= 0 && d4 <= d3) return nokta(bp, bp);  // corner b

    // vc, vb and va are unnormalised barycentric weights of c, b and a. A weight ≤ 0 puts the
    // projection of p on or beyond the opposite edge, and the two dot-product signs confirm that
    // it falls between that edge's ends.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return dogru_parcasi(p, a, b);  // edge ab

    const Nokta cp = fark(p, c);
    const double d5 = nokta(ab, cp), d6 = nokta(ac, cp);
    if (d6 >= 0 && d5 <= d6) return nokta(cp, cp);  // corner c

    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return dogru_parcasi(p, a, c);  // edge ac

    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return dogru_parcasi(p, b, c);  // edge bc

    const double toplam = va + vb + vc;
    if (!(toplam > 0)) return kenarlar(p, a, b, c);  // rounding on a sliver, or NaN
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,2), va = 0.5 and vb = vc =
    // 0.25, so v = w = 0.25 and the squared distance is 4.
    const double v = vb / toplam, w = vc / toplam;
    const Nokta q{a[0] + ab[0] * v + ac[0] * w - p[0], a[1] + ab[1] * v + ac[1] * w - p[1],
                  a[2] + ab[2] * v + ac[2] * w - p[2]};
    return nokta(q, q);
}

}  // namespace hacim

Eslestirici Eslestirici::yeni(std::span<const double> kaynak) {
    Eslestirici e;
    const size_t sayi = kaynak.size() / 9;
    e.kaynak = kaynak.first(sayi * 9);

    constexpr double enb = std::numeric_limits<double>::max();
    std::array<double, 3> alt{enb, enb, enb}, ust{-enb, -enb, -enb};
    for (size_t i = 0; i < sayi * 3; ++i)
        for (int x = 0; x < 3; ++x) {
            const double v = kaynak[i * 3 + x];
            if (v < alt[x]) alt[x] = v;  // NaN takes neither branch
            if (v > ust[x]) ust[x] = v;
        }

    std::array<double, 3> boy{};
    // The lower bound keeps the cell size above zero for a flat box, and also for no triangles,
    // where the difference is minus infinity.
    for (int x = 0; x < 3; ++x) boy[x] = hacim::en_buyuk(ust[x] - alt[x], 1e-9);
    const double hacim_payi = std::cbrt(boy[0] * boy[1] * boy[2] / static_cast<double>(std::max<size_t>(sayi, 1)));
    // Aims at about one cell per triangle, but bounds the cells along the longest side. A flat 100
    // × 100 × 0 box with 1000 triangles would get cells of about 0.002; the second term raises
    // that to 0.5, giving 200 × 200 × 1 cells.
    e.hucre = hacim::en_buyuk(hacim_payi, std::max({boy[0], boy[1], boy[2]}) / 200.0);
    e.kose = alt;
    for (int x = 0; x < 3; ++x) {
        const double n = std::ceil(boy[x] / e.hucre);
        // A NaN n, as from infinity divided by infinity, fails both comparisons and gives one
        // cell.
        e.boyutlar[x] = n >= 256 ? 256u : (n >= 1 ? static_cast<uint32_t>(n) : 1u);
    }

    const auto [nx, ny, nz] = e.boyutlar;
    e.hucreler.assign(size_t(nx) * ny * nz, {});
    for (size_t t = 0; t < sayi; ++t) {
        std::array<uint32_t, 3> lo{}, hi{};
        for (int x = 0; x < 3; ++x) {
            uint32_t k[3];
            for (int j = 0; j < 3; ++j) k[j] = hacim::hucre_koordinati(kaynak[t * 9 + j * 3 + x], e.kose[x], e.hucre, e.boyutlar[x]);
            lo[x] = std::min({k[0], k[1], k[2]});
            hi[x] = std::max({k[0], k[1], k[2]});
        }
        // Fills the whole box of cells spanned by the corners, which may include cells the
        // triangle misses but leaves out none it crosses inside the grid.
        for (uint32_t iz = lo[2]; iz <= hi[2]; ++iz)
            for (uint32_t iy = lo[1]; iy <= hi[1]; ++iy)
                for (uint32_t ix = lo[0]; ix <= hi[0]; ++ix)
                    e.hucreler[ix + size_t(nx) * (iy + size_t(ny) * iz)].push_back(static_cast<uint32_t>(t));
    }
    return e;
}

uint32_t Eslestirici::bul(const std::array<double, 3>& p, std::span<const uint32_t> yuzler) const {
    std::array<uint32_t, 3> c{};
    for (int x = 0; x < 3; ++x) c[x] = hacim::hucre_koordinati(p[x], kose[x], hucre, boyutlar[x]);
    const uint32_t en_cok = std::max({boyutlar[0], boyutlar[1], boyutlar[2]});
    const size_t nx = boyutlar[0], ny = boyutlar[1];

    bool var = false;
    uint32_t en_iyi = 0;
    double en_iyi_d = 0.0;
    auto hucreye_bak = [&](uint32_t ix, uint32_t iy, uint32_t iz) {
        for (uint32_t t : hucreler[ix + nx * (iy + ny * size_t(iz))]) {
            const double d = hacim::uzaklik_karesi(p, kaynak.data() + size_t(t) * 9);
            // The strict comparison keeps the first of equal distances and makes it harmless to
            // meet a triangle again in another cell.
            if (!var || d < en_iyi_d) {
                var = true;
                en_iyi = t;
                en_iyi_d = d;
            }
        }
    };

    for (uint32_t r = 0;; ++r) {
        std::array<uint32_t, 3> lo{}, hi{};
        for (int x = 0; x < 3; ++x) {
            // Compared before subtracting, since the unsigned difference would wrap around below
            // zero.
            lo[x] = c[x] > r ? c[x] - r : 0;
            hi[x] = std::min(c[x] + r, boyutlar[x] - 1);
        }
        for (uint32_t ix = lo[0]; ix <= hi[0]; ++ix) {
            // Where the block is cut off at the grid border, its outer layer is visited again in
            // later rounds, which costs time but does not change the result.
            const bool kx = r == 0 || ix == lo[0] || ix == hi[0];
            for (uint32_t iy = lo[1]; iy <= hi[1]; ++iy) {
                if (kx || iy == lo[1] || iy == hi[1]) {
                    for (uint32_t iz = lo[2]; iz <= hi[2]; ++iz) hucreye_bak(ix, iy, iz);
                } else {
                    // Inside the block along x and y: only the two z layers are on its shell.
                    hucreye_bak(ix, iy, lo[2]);
                    if (hi[2] != lo[2]) hucreye_bak(ix, iy, hi[2]);
                }
            }
        }
        const bool kaplandi = r + 1 >= en_cok;
        // Cells outside the block are at least r · hucre away from p. With cells of 2 and a best
        // distance of 3, the search goes on after r = 1 (2 < 3) and ends after r = 2 (4 ≥ 3).
        if (var && (static_cast<double>(r) * hucre >= std::sqrt(en_iyi_d) || kaplandi))
            return en_iyi < yuzler.size() ? yuzler[en_iyi] : 0;
        // Reached when the whole grid held no triangle, as each one is listed in at least one
        // cell.
        if (kaplandi) return 0;
    }
}
