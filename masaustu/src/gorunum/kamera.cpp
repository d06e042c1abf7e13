/*
 * Turns a target, a view direction, an up vector, a distance and a field of view into picking rays
 * and view and projection matrices. `yonlendir` leaves direction and up perpendicular and of unit
 * length, and the eye, the side axis, `isin` and `bakis` are derived from them. `isin` and
 * `izdusum` share the same half-angle tangent, so a ray passes through what is drawn at its screen
 * point.
 */
#include "gorunum/kamera.h"

#include <algorithm>
#include <cmath>

namespace kamera {

Vek3 topla(const Vek3& a, const Vek3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vek3 cikar(const Vek3& a, const Vek3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vek3 olcekle(const Vek3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double nokta(const Vek3& a, const Vek3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vek3 capraz(const Vek3& a, const Vek3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The floor on the length keeps a zero vector zero instead of dividing by zero.
Vek3 birimle(const Vek3& a) { return olcekle(a, 1.0 / std::max(std::sqrt(nokta(a, a)), 1e-30)); }

// Column-major product a·b: applied to a column vector, `b` acts first, so projection goes left of
// view.
Matris carp(const Matris& a, const Matris& b) {
    Matris c{};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) {
            const float bkj = b[4 * j + k];
            for (int i = 0; i < 4; ++i) c[4 * j + i] += bkj * a[4 * k + i];
        }
    return c;
}

Matris birim() {
    Matris m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

float en_boy_orani(double genislik, double yukseklik) {
    return static_cast<float>(genislik) / static_cast<float>(std::max(yukseklik, 1.0));
}

}  // namespace kamera

using namespace kamera;

Kamera Kamera::baslangic(bool perspektif) {
    Kamera k;
    k.hedef = {0, 0, 0};
    k.ileri = {0, 0, -1};
    k.yukari = {0, 1, 0};
    k.uzaklik = 200.0;
    k.gorus_acisi = 0.5235987755982988;
    k.perspektif = perspektif;
    // (cos 0.5 · sin 0.6, −sin 0.5, −cos 0.5 · cos 0.6)
    k.yonlendir({0.49552038835413176, -0.479425538604203, -0.7243001433518016}, {0, 1, 0});
    return k;
}

void Kamera::yonlendir(const Vek3& yon, const Vek3& yukari_ipucu) {
    const Vek3 f = birimle(yon);
    auto dik = [&](const Vek3& y) { return cikar(y, olcekle(f, nokta(y, f))); };
    Vek3 y = dik(yukari_ipucu);
    // A hint parallel to the direction leaves nothing after projection. Looking along (0, -1, 0)
    // with hint (0, 1, 0), the current up is tried, or -Z if that is parallel too.
    if (nokta(y, y) < 1e-12) {
        const Vek3 ipucu = std::abs(nokta(yukari, f)) >= 0.999 ? Vek3{0, 0, -1} : yukari;
        y = dik(ipucu);
    }
    ileri = f;
    yukari = birimle(y);
}

Vek3 Kamera::goz() const { return cikar(hedef, olcekle(ileri, uzaklik)); }
Vek3 Kamera::sag() const { return birimle(capraz(ileri, yukari)); }
Vek3 Kamera::ust() const { return capraz(sag(), ileri); }

double Kamera::piksel_izi(double yukseklik) const {
    // World size of one point at unit distance; 30° and 800 points give about 0.00067, so 0.134 at
    // distance 200.
    return 2.0 * std::tan(gorus_acisi / 2.0) / std::max(yukseklik, 1.0);
}

Isin Kamera::isin(double u, double v, double en_boy) const {
    const double t = std::tan(gorus_acisi * 0.5);
    const double x = (2.0 * u - 1.0) * t * en_boy;
    const double y = (1.0 - 2.0 * v) * t;
    const Vek3 r = sag();
    const Vek3 ustv = capraz(r, ileri);
    const Vek3 kayma = topla(olcekle(r, x), olcekle(ustv, y));
    Isin s;
    if (perspektif) {
        s.koken = goz();
        s.dogrultu = birimle(topla(ileri, kayma));
    } else {
        s.dogrultu = ileri;
        // Parallel rays start 100 distances behind the eye plane, matching the near plane in
        // `izdusum`, so geometry behind the eye can still be hit.
        s.koken = cikar(topla(goz(), olcekle(kayma, uzaklik)), olcekle(ileri, 100.0 * uzaklik));
    }
    return s;
}

Matris Kamera::bakis() const {
    const Vek3 s = birimle(capraz(ileri, yukari));
    const Vek3 u = capraz(s, ileri);
    const Vek3 e = goz();
    Matris m{};
    for (int j = 0; j < 3; ++j) {
        m[4 * j + 0] = static_cast<float>(s[j]);
        m[4 * j + 1] = static_cast<float>(u[j]);
        m[4 * j + 2] = static_cast<float>(-ileri[j]);
    }
    m[12] = static_cast<float>(-nokta(s, e));
    m[13] = static_cast<float>(-nokta(u, e));
    m[14] = static_cast<float>(nokta(ileri, e));
    m[15] = 1.0f;
    return m;
}

Matris Kamera::izdusum(float en_boy) const {
    Matris m{};
    if (perspektif) {
        // Both planes scale with the distance: 200 gives 2 and 20000.
        const double yakin = std::max(0.01 * uzaklik, 0.001);
        const double uzak = 100.0 * uzaklik;
        const float g = 1.0f / std::tan(static_cast<float>(gorus_acisi) * 0.5f);
        m[0] = g / en_boy;
        m[5] = g;
        m[10] = static_cast<float>((uzak + yakin) / (yakin - uzak));
        m[14] = static_cast<float>(2.0 * uzak * yakin / (yakin - uzak));
        m[11] = -1.0f;
    } else {
        // Half height at the target's depth, equal to the perspective one, so switching projection
        // keeps the target's size.
        const double hy = std::tan(gorus_acisi * 0.5) * uzaklik;
        const double hx = static_cast<double>(en_boy) * hy;
        const double yakin = -100.0 * uzaklik, uzak = 100.0 * uzaklik;
        m[0] = static_cast<float>(1.0 / hx);
        m[5] = static_cast<float>(1.0 / hy);
        m[10] = static_cast<float>(-2.0 / (uzak - yakin));
        m[14] = static_cast<float>(-(uzak + yakin) / (uzak - yakin));
        m[15] = 1.0f;
    }
    return m;
}
