/*
 * Turns clicks on a sketch plane into sketch elements and removes the selected one. `olusacak`
 * works out, from the stored points, the tool and the cursor, what the next click would create,
 * without changing anything. `tikla` asks it first, so a click and its preview agree; a missing or
 * unfinished result makes the click one more stored point. A finished element must pass
 * `eklenebilir` before it joins the working copy.
 */
#include "taslak_duzenleyici.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taslak_duzenleyici {

namespace {

using model::Nokta;
using model::TaslakOge;

constexpr double kRadyanDerece = 57.29577951308232;  // 180/π
constexpr double kIkiPi = 6.283185307179586;

Nokta fark(Nokta p, Nokta q) { return {p.u - q.u, p.v - q.v}; }
double uzunluk(Nokta q) { return std::hypot(q.u, q.v); }
double derece(Nokta q) { return std::atan2(q.v, q.u) * kRadyanDerece; }

// An angle difference brought into [0, 2π).
double normal_aci(double x) {
    // fmod keeps the sign of x, so -π/2 needs the addition to become 3π/2. A tiny negative value
    // can round up to 2π there, and the last test turns it into 0.
    double r = std::fmod(x, kIkiPi);
    if (r < 0.0) r += kIkiPi;
    if (r >= kIkiPi) r = 0.0;
    return r;
}

// The arc from p0 to p1 through c, counter-clockwise; the zero-radius arc at p0 when the three
// points are collinear or coincide.
TaslakOge::Yay uc_nokta_yayi(Nokta p0, Nokta p1, Nokta c) {
    // d is four times the signed area of p0, c, p1 and divides the circumcentre formula, so values
    // near zero must be ruled out first.
    const double d = 2.0 * (p0.u * (c.v - p1.v) + c.u * (p1.v - p0.v) + p1.u * (p0.v - c.v));
    if (std::abs(d) < 1e-12) return TaslakOge::Yay{p0, 0.0, 0.0, 0.0};
    const double s0 = p0.u * p0.u + p0.v * p0.v;
    const double sc = c.u * c.u + c.v * c.v;
    const double s1 = p1.u * p1.u + p1.v * p1.v;
    const Nokta z{(s0 * (c.v - p1.v) + sc * (p1.v - p0.v) + s1 * (p0.v - c.v)) / d,
                  (s0 * (p1.u - c.u) + sc * (p0.u - p1.u) + s1 * (c.u - p0.u)) / d};
    const double r = std::hypot(p0.u - z.u, p0.v - z.v);
    const double a0 = std::atan2(p0.v - z.v, p0.u - z.u);
    const double ac = std::atan2(c.v - z.v, c.u - z.u);
    const double a1 = std::atan2(p1.v - z.v, p1.u - z.u);
    const double dc = normal_aci(ac - a0);
    const double d1 = normal_aci(a1 - a0);
    const double sinir = d1 < 1e-12 ? 6.283185308179586 : d1 + 1e-9;
    // Angles are measured counter-clockwise from p0. With p0 = (1, 0), p1 = (-1, 0) and c = (0,
    // 1), the cursor is at 90° and p1 at 180°, so the arc runs from 0° to 180°. With c = (0, -1)
    // the cursor is at 270°, past p1, and the ends swap.
    const bool p0_dan = dc <= sinir;  // the cursor lies on the counter-clockwise way p0 → p1
    return TaslakOge::Yay{z, r, (p0_dan ? a0 : a1) * kRadyanDerece, (p0_dan ? a1 : a0) * kRadyanDerece};
}

}  // namespace

std::string_view etiket(Arac arac) {
    switch (arac) {
        case Arac::Sec: return "Seç";
        case Arac::Cizgi: return "Çizgi";
        case Arac::Dikdortgen: return "Dikdörtgen";
        case Arac::Daire: return "Daire";
        case Arac::MerkezYay: return "Merkez noktalı yay";
        case Arac::UcNoktaYay: return "3 nokta yay";
        case Arac::Cokgen: return "Çokgen";
        case Arac::Kanal: return "Kanal";
    }
    return "";
}

bool eklenebilir(const TaslakOge& oge) {
    const auto farkli = [](Nokta a, Nokta b) { return a.u != b.u || a.v != b.v; };
    if (const auto* e = oge.al<TaslakOge::Cizgi>()) return farkli(e->a, e->b);
    if (const auto* e = oge.al<TaslakOge::Dikdortgen>()) return e->a.u != e->b.u && e->a.v != e->b.v;
    if (const auto* e = oge.al<TaslakOge::Yay>()) return e->r > 0.0;
    if (const auto* e = oge.al<TaslakOge::Daire>()) return e->r > 0.0;
    if (const auto* e = oge.al<TaslakOge::Cokgen>()) return e->r > 0.0;
    if (const auto* e = oge.al<TaslakOge::Kanal>()) return farkli(e->a, e->b) && e->genislik > 0.0;
    return false;
}

TaslakDuzenleyici TaslakDuzenleyici::yeni(model::Taslak taslak) {
    TaslakDuzenleyici d;
    d.taslak = std::move(taslak);
    return d;
}

std::optional<Onizleme> TaslakDuzenleyici::olusacak(Nokta c) const {
    if (arac == Arac::Sec) return std::nullopt;
    if (noktalar.size() == 1) {
        const Nokta p0 = noktalar[0];
        switch (arac) {
            case Arac::Cizgi: return Onizleme{TaslakOge::Cizgi{p0, c}, true};
            case Arac::Dikdortgen: return Onizleme{TaslakOge::Dikdortgen{p0, c}, true};
            case Arac::Daire: return Onizleme{TaslakOge::Daire{p0, uzunluk(fark(c, p0))}, true};
            case Arac::Cokgen:
                return Onizleme{TaslakOge::Cokgen{p0, uzunluk(fark(c, p0)), kenar_sayisi, derece(fark(c, p0))},
                                true};
            case Arac::MerkezYay:
            case Arac::UcNoktaYay:
            case Arac::Kanal: return Onizleme{TaslakOge::Cizgi{p0, c}, false};
            case Arac::Sec: break;
        }
        return std::nullopt;
    }
    if (noktalar.size() == 2) {
        const Nokta p0 = noktalar[0], p1 = noktalar[1];
        switch (arac) {
            case Arac::MerkezYay:
                // The second click fixes the radius and start angle; the cursor gives only the end
                // angle, so its distance from the centre does not matter.
                return Onizleme{
                    TaslakOge::Yay{p0, uzunluk(fark(p1, p0)), derece(fark(p1, p0)), derece(fark(c, p0))}, true};
            case Arac::UcNoktaYay: return Onizleme{uc_nokta_yayi(p0, p1, c), true};
            case Arac::Kanal: {
                const Nokta q = fark(c, p0), d = fark(p1, p0);
                const double capraz = q.u * d.v - q.v * d.u;
                // Twice the cursor's distance from the line p0–p1: for (0, 0), (10, 0) and c = (4,
                // 3) this is 2 · 30 / 10 = 6. The lower bound prevents 0/0 when p0 and p1
                // coincide.
                const double genislik = 2.0 * std::abs(capraz) / std::max(uzunluk(d), 1e-9);
                return Onizleme{TaslakOge::Kanal{p0, p1, genislik}, true};
            }
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool TaslakDuzenleyici::tikla(Nokta c) {
    if (arac == Arac::Sec) return false;
    std::optional<Onizleme> o = olusacak(c);
    if (!o || !o->tamam) {
        noktalar.push_back(c);
        return false;
    }
    noktalar.clear();
    // The points are already cleared here, so clicking the line tool twice on one spot ends the
    // chain instead of adding a zero-length line.
    if (!eklenebilir(o->oge)) return false;
    taslak.ogeler.push_back(std::move(o->oge));
    if (arac == Arac::Cizgi) noktalar.push_back(c);
    return true;
}

void TaslakDuzenleyici::secileni_sil() {
    // The selection is cleared even when the index is out of range; after an erase the old index
    // would name the following element.
    const std::optional<std::size_t> i = std::exchange(secili, std::nullopt);
    if (i && *i < taslak.ogeler.size()) taslak.ogeler.erase(taslak.ogeler.begin() + static_cast<std::ptrdiff_t>(*i));
}

}  // namespace taslak_duzenleyici
