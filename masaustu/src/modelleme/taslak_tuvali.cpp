// taslak_tuvali.cpp — the sketch canvas: plane axes, cursor and snapping, clicks, lines.
//
// Index
//   1. Plane axes and the ray hit
//   2. Cursor and snapping
//   3. Clicks
//   4. Lines: grid, axes, elements, preview, cursor cross
//   5. Uygulama: the frame's canvas input and lines
#include "modelleme/taslak_tuvali.h"

#include <imgui.h>

#include <cmath>
#include <limits>

#include "gorunum/gorunum.h"
#include "kabuk/uygulama.h"

namespace tuval {

using kamera::capraz;
using kamera::cikar;
using kamera::nokta;
using kamera::olcekle;
using kamera::topla;

// ============================================================================================
// 1. Plane axes and the ray hit
// ============================================================================================

namespace {

// A vector shorter than 1e-15 becomes zero instead of being divided by almost nothing, so a
// degenerate plane gives zero axes rather than infinities.
Vek3 birim(const Vek3& v) {
    const double l = std::sqrt(nokta(v, v));
    return l < 1e-15 ? Vek3{0, 0, 0} : olcekle(v, 1.0 / l);
}

double uzaklik(model::Nokta a, model::Nokta b) { return std::hypot(a.u - b.u, a.v - b.v); }

}  // namespace

Vek3 Eksenler::nokta(model::Nokta p) const {
    return topla(o, topla(olcekle(x, p.u), olcekle(y, p.v)));
}

// The order n × x fixes the side of +v: n = (0,0,1) and x = (2,0,0) give X = (1,0,0) and Y =
// (0,1,0); swapping the factors would mirror every sketch.
Eksenler eksenler(const model::Eksen& d) {
    return {d.o, birim(d.x), birim(capraz(birim(d.n), d.x))};
}

std::optional<std::pair<model::Nokta, double>> kesisim(const model::Eksen& d, const Isin& isin) {
    const Vek3 n = birim(d.n);
    const double den = nokta(n, isin.dogrultu);
    // Written as a negated >= so that a NaN from a broken plane or ray is rejected too; the test
    // on t below does the same.
    if (!(std::abs(den) >= 1e-9)) return std::nullopt;
    // Solves n·(origin + t·direction − o) = 0. For the plane z = 0, a ray from (0,0,10) along
    // (0,0,-1) has den = -1 and t = -10 / -1 = 10.
    const double t = nokta(n, cikar(d.o, isin.koken)) / den;
    if (!(t > 0)) return std::nullopt;
    const Eksenler e = eksenler(d);
    const Vek3 f = cikar(topla(isin.koken, olcekle(isin.dogrultu, t)), d.o);
    return std::pair(model::Nokta{nokta(f, e.x), nokta(f, e.y)}, t);
}

// ============================================================================================
// 2. Cursor and snapping
// ============================================================================================

namespace {

// The key points of an element, in order.
void anahtar_noktalar(const model::TaslakOge& oge, std::vector<model::Nokta>& hedef) {
    using O = model::TaslakOge;
    // Degrees to radians: the arc's angles are stored in degrees, while std::cos and std::sin take
    // radians.
    constexpr double kDerece = 0.017453292519943295;
    if (const auto* cizgi = oge.al<O::Cizgi>()) {
        hedef.insert(hedef.end(), {cizgi->a, cizgi->b});
    } else if (const auto* dik = oge.al<O::Dikdortgen>()) {
        // Only two opposite corners are stored; the other two mix their coordinates: (0,0) and
        // (4,3) also give (0,3) and (4,0).
        hedef.insert(hedef.end(), {dik->a, dik->b, {dik->a.u, dik->b.v}, {dik->b.u, dik->a.v}});
    } else if (const auto* yay = oge.al<O::Yay>()) {
        hedef.push_back(yay->m);
        for (double a : {yay->bas, yay->bit})
            hedef.push_back({yay->m.u + yay->r * std::cos(a * kDerece),
                             yay->m.v + yay->r * std::sin(a * kDerece)});
    } else if (const auto* daire = oge.al<O::Daire>()) {
        // Only the centre is a snap target for a circle, and likewise for a polygon below; their
        // outlines attract nothing.
        hedef.push_back(daire->m);
    } else if (const auto* cokgen = oge.al<O::Cokgen>()) {
        hedef.push_back(cokgen->m);
    } else if (const auto* kanal = oge.al<O::Kanal>()) {
        hedef.insert(hedef.end(), {kanal->a, kanal->b});
    }
}

}  // namespace

model::Nokta yapistir(const TaslakDuzenleyici& d, model::Nokta p, double tolerans) {
    if (!d.yapis) return p;
    // The origin goes in first, so it is a target even in an empty sketch and wins a tie with any
    // other point.
    std::vector<model::Nokta> adaylar{{0, 0}};
    for (const model::TaslakOge& oge : d.taslak.ogeler) anahtar_noktalar(oge, adaylar);
    adaylar.insert(adaylar.end(), d.noktalar.begin(), d.noktalar.end());
    std::optional<model::Nokta> en_iyi;
    double en_az = std::numeric_limits<double>::infinity();
    for (const model::Nokta& a : adaylar) {
        const double m = uzaklik(a, p);
        // The tolerance itself still counts as a hit. A key point in reach beats the grid even
        // when a grid point is nearer, because the grid is tried only after this loop.
        if (m <= tolerans && m < en_az) {
            en_az = m;
            en_iyi = a;
        }
    }
    if (en_iyi) return *en_iyi;
    // The grid has no tolerance: every point moves to it. With a step of 5, u = 7.6 gives
    // round(1.52) = 2 and so 10.
    if (!(d.izgara > 0)) return p;
    // + 0.0 turns a rounded -0 into 0, which the element rows would show as "-0.0000"
    return {std::round(p.u / d.izgara) * d.izgara + 0.0,
            std::round(p.v / d.izgara) * d.izgara + 0.0};
}

std::optional<model::Nokta> imlec(const TaslakDuzenleyici& d, const Isin& isin, double c0,
                                  double c1) {
    const auto h = kesisim(d.taslak.duzlem, isin);
    if (!h) return std::nullopt;
    // The tolerance grows with the hit distance, so the reach follows the perspective: c0 = 0, c1
    // = 0.001 and t = 500 give 8 · 0.5 = 4 sketch units.
    return yapistir(d, h->first, 8.0 * (c0 + c1 * h->second));
}

// ============================================================================================
// 3. Clicks
// ============================================================================================

std::optional<std::size_t> en_yakin_oge(const model::Taslak& t, model::Nokta p, double tolerans) {
    std::optional<std::size_t> en_iyi;
    // Starting at the tolerance makes one strict comparison do both jobs: it rejects what is too
    // far and keeps the earlier element on a tie.
    double en_az = tolerans;
    for (std::size_t i = 0; i < t.ogeler.size(); ++i) {
        for (const model::DogruParcasi& s : model::Taslak::cizgiler(t.ogeler[i])) {
            const double du = s.b.u - s.a.u, dv = s.b.v - s.a.v;
            const double l2 = du * du + dv * dv;
            double k = 0;
            // A segment of almost no length keeps k = 0 and is measured as its point a, which
            // avoids a division by zero. Otherwise k is clamped to the ends: for (0,0)–(10,0) and
            // p = (12,3), 1.2 becomes 1 and the distance is about 3.6.
            if (l2 >= 1e-18)
                k = std::clamp(((p.u - s.a.u) * du + (p.v - s.a.v) * dv) / l2, 0.0, 1.0);
            const double m = uzaklik(p, {s.a.u + k * du, s.a.v + k * dv});
            if (m < en_az) {
                en_az = m;
                en_iyi = i;
            }
        }
    }
    return en_iyi;
}

void birincil_tik(TaslakDuzenleyici& d, double secim_toleransi) {
    if (!d.imlec) return;
    // The result is assigned even when nothing is near, so a click on empty space clears the
    // selection.
    if (d.arac == taslak_duzenleyici::Arac::Sec)
        d.secili = en_yakin_oge(d.taslak, *d.imlec, secim_toleransi);
    else
        d.tikla(*d.imlec);
}

// ============================================================================================
// 4. Lines
// ============================================================================================

std::optional<Izgara> izgara(double erisim, double izgara_adimi) {
    // An infinite reach would never leave the widening loop below, and a NaN could not be cast to
    // a line count.
    if (!std::isfinite(erisim)) return std::nullopt;
    // The floor keeps a step of zero or less from dividing by zero. A NaN step passes through
    // std::max and is caught by the next test.
    double g = std::max(izgara_adimi, 0.001);
    if (!std::isfinite(g)) return std::nullopt;
    while (erisim / g > 60) g *= 5;
    // Reach 1000 with step 1 widens to 5, then 25, and gives 40 lines per side; the loop keeps the
    // count at 60 or less. Snapping still uses the unwidened step.
    return Izgara{g, static_cast<long>(std::ceil(erisim / g))};
}

void cizgiler(const TaslakDuzenleyici& d, const Kamera& k, std::vector<Cizgi>& hedef) {
    const Eksenler e = eksenler(d.taslak.duzlem);
    // Points are placed in model space in double and narrowed to float only for the line list.
    auto ekle = [&](model::Nokta a, model::Nokta b, Renk r) {
        const Vek3 p = e.nokta(a), q = e.nokta(b);
        hedef.push_back(
            {{float(p[0]), float(p[1]), float(p[2])}, {float(q[0]), float(q[1]), float(q[2])}, r});
    };
    // One and a half times the half extent seen at the camera distance: 100 with a 60° angle gives
    // about 86.6, so a step of 1 is drawn as 5 with 18 lines per side.
    const double erisim = 1.5 * k.uzaklik * std::tan(k.gorus_acisi / 2);
    const std::optional<Izgara> iz = izgara(erisim, d.izgara);
    if (iz) {
        const double s = iz->n * iz->adim;
        for (long i = -iz->n; i <= iz->n; ++i) {
            // The two middle lines are left to the coloured axes drawn after the loop.
            if (i == 0) continue;
            const double c = i * iz->adim;
            const Renk r = i % 5 == 0 ? kAnaIzgara : kAraIzgara;
            ekle({-s, c}, {s, c}, r);
            ekle({c, -s}, {c, s}, r);
        }
        ekle({-s, 0}, {s, 0}, kUEkseni);
        ekle({0, -s}, {0, s}, kVEkseni);
    }
    for (std::size_t i = 0; i < d.taslak.ogeler.size(); ++i)
        for (const model::DogruParcasi& p : model::Taslak::cizgiler(d.taslak.ogeler[i]))
            ekle(p.a, p.b, d.secili == i ? kSeciliOge : kOge);
    // Without a cursor there is neither a preview nor a cross, but the grid and the elements above
    // are already in the list.
    if (!d.imlec) return;
    if (const auto o = d.olusacak(*d.imlec))
        for (const model::DogruParcasi& p : model::Taslak::cizgiler(o->oge))
            ekle(p.a, p.b, kOnizleme);
    if (iz) {
        // Tied to the reach, the cross grows and shrinks with the zoom and keeps about the same
        // size on screen.
        const double s = 0.015 * erisim;
        const model::Nokta m = *d.imlec;
        ekle({m.u - s, m.v}, {m.u + s, m.v}, kOnizleme);
        ekle({m.u, m.v - s}, {m.u, m.v + s}, kOnizleme);
    }
}

}  // namespace tuval

// ============================================================================================
// 5. Uygulama: the frame's canvas input and lines
// ============================================================================================

namespace {

// A click of the button completed over the view in this frame (released without a drag).
bool tiklandi(ImGuiMouseButton dugme) {
    const ImGuiIO& io = ImGui::GetIO();
    const float esik = io.MouseDragThreshold;
    // The largest distance since the press counts, not the final one, so dragging away and back is
    // no click. Both sides are squared: with a threshold of 6, 5 pixels pass as 25 < 36.
    return ImGui::IsMouseReleased(dugme) && io.MouseDragMaxDistanceSqr[dugme] < esik * esik;
}

}  // namespace

void Uygulama::taslak_tuvali(const Dikdortgen& d, bool uzerinde) {
    if (!taslak_duzenleyici) return;
    tuval::TaslakDuzenleyici& t = *taslak_duzenleyici;
    const ImGuiIO& io = ImGui::GetIO();
    if (!uzerinde || !ImGui::IsMousePosValid(&io.MousePos)) {
        // A cleared cursor also removes the preview and the cross from the lines drawn later.
        t.imlec.reset();
    } else {
        const gorunum::Tolerans tol = gorunum::tolerans(kamera, d.boy);
        t.imlec =
            tuval::imlec(t, gorunum::isin(kamera, d, io.MousePos.x, io.MousePos.y), tol.c0, tol.c1);
    }
    // Must follow the cursor update above, since the click acts on the stored cursor. The
    // selection tolerance is taken at the camera distance, not at the hit distance.
    if (uzerinde && tiklandi(ImGuiMouseButton_Left))
        tuval::birincil_tik(t, 8.0 * kamera.piksel_izi(d.boy) * kamera.uzaklik);
    // Drops the points collected for an unfinished element; finished elements stay.
    if (uzerinde && tiklandi(ImGuiMouseButton_Right)) t.noktalar.clear();
}

// Reads the cursor that `taslak_tuvali` stored, so it has to run after it to show this frame's
// position.
void Uygulama::taslak_cizgileri(std::vector<taslak_duzenleyici::Cizgi>& cizgiler) const {
    if (taslak_duzenleyici) tuval::cizgiler(*taslak_duzenleyici, kamera, cizgiler);
}
