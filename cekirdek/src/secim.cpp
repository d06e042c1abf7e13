// secim.cpp — ray pick and box selection over display meshes.
//
// Index
//   1. Vector helpers
//   2. Rectangle
//   3. Ray pick
//   4. Box selection: projection, number slots, triangle test, per-mode collection
//   5. Session entry points
#include "secim.h"

#include <algorithm>
#include <cmath>

#include "oturum.h"

namespace secim {
namespace {

// ---------------------------------------------------------------- 1. Vector helpers

using V3 = std::array<double, 3>;

V3 fark(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double ic(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 dis(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 ileri(const V3& o, const V3& d, double t) {
    return {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]};
}
bool sonlu(const V3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
// Point i of a flat float array with three floats per point, widened to double.
V3 nokta3(const std::vector<float>& dizi, std::size_t i) {
    return {dizi[3 * i], dizi[3 * i + 1], dizi[3 * i + 2]};
}

}  // namespace

// ---------------------------------------------------------------- 2. Rectangle

Dikdortgen Dikdortgen::koselerden(Nokta2 a, Nokta2 b) {
    // A coordinate that is NaN in both corners stays NaN, and every later containment or crossing
    // test then fails, so nothing is selected.
    return {std::fmin(a[0], b[0]), std::fmax(a[0], b[0]), std::fmin(a[1], b[1]),
            std::fmax(a[1], b[1])};
}

namespace {

// Clips the parameter interval [giris, cikis] of p + s·d against the slab [alt, ust].
// Returns false once the interval is empty; NaN anywhere counts as a miss.
bool dilim(float p, float d, float alt, float ust, float& giris, float& cikis) {
    // A segment parallel to the slab never enters or leaves it, so its position alone decides and
    // the interval stays as it is. Dividing here would give 0/0 for a segment lying on a border.
    if (d == 0.0f) return p >= alt && p <= ust;
    float t0 = (alt - p) / d;
    float t1 = (ust - p) / d;
    if (std::isnan(t0) || std::isnan(t1)) return false;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > giris) giris = t0;
    if (t1 < cikis) cikis = t1;
    return giris <= cikis;
}

}  // namespace

bool Dikdortgen::dogru_kesisir(Nokta2 a, Nokta2 b) const {
    // Both slabs narrow the same interval, which starts as the whole segment. From (-1, -1) to (3,
    // 1) against x 0…2, y 0…1, the x slab leaves [0.25, 0.75] and the y slab raises the entry to
    // 0.5, so they meet. An entry equal to the exit still counts, as when only a corner is
    // touched.
    float giris = 0.0f, cikis = 1.0f;
    return dilim(a[0], b[0] - a[0], x_min, x_max, giris, cikis) &&
           dilim(a[1], b[1] - a[1], y_min, y_max, giris, cikis);
}

// ---------------------------------------------------------------- 3. Ray pick

namespace {

// Best hit so far, handed from mesh to mesh. Faces are ranked by `isabet.derinlik` and edges by
// `skor`, so the two kinds are kept in separate candidates.
struct IsinAday {
    Isabet isabet;
    double skor = 0;  // edges only
};

// Möller–Trumbore; the distance along the ray, or none.
std::optional<double> ucgen_kesisimi(const V3& o, const V3& d, const V3& a, const V3& b,
                                     const V3& c) {
    const V3 e1 = fark(b, a), e2 = fark(c, a);
    const V3 p = dis(d, e2);
    const double det = ic(e1, p);
    // A det near zero means a ray parallel to the triangle or a triangle without area. Its sign is
    // ignored, so a face can be hit from both sides. The tests are negated so that NaN also ends
    // in a miss.
    if (!(std::fabs(det) >= 1e-14)) return std::nullopt;
    const V3 s = fark(o, a);
    const double u = ic(s, p) / det;
    if (!(u >= 0.0 && u <= 1.0)) return std::nullopt;
    const V3 q = dis(s, e1);
    const double v = ic(d, q) / det;
    if (!(v >= 0.0 && u + v <= 1.0)) return std::nullopt;
    // With o = (0.25, 0.25, 5), d = (0, 0, -1) and corners (0, 0, 0), (1, 0, 0), (0, 1, 0), u and
    // v are 0.25 and t is 5. The bound below drops triangles at or behind the origin.
    const double t = ic(e2, q) / det;
    if (!(t > 1e-9)) return std::nullopt;
    return t;
}

void yuzleri_tara(const GorunenAg& g, const V3& o, const V3& d, std::optional<IsinAday>& en) {
    const occ::Ag& ag = *g.ag;
    const std::size_t dugum = ag.konumlar.size() / 3;
    const std::size_t ucgen = std::min(ag.ucgenler.size() / 3, ag.yuz_nolari.size());
    for (std::size_t i = 0; i < ucgen; ++i) {
        const auto yuz = ag.yuz_nolari[i];
        if (yuz <= 0) continue;
        const auto ia = ag.ucgenler[3 * i], ib = ag.ucgenler[3 * i + 1],
                   ic_ = ag.ucgenler[3 * i + 2];
        if (ia >= dugum || ib >= dugum || ic_ >= dugum) continue;
        const auto t = ucgen_kesisimi(o, d, nokta3(ag.konumlar, ia), nokta3(ag.konumlar, ib),
                                      nokta3(ag.konumlar, ic_));
        // Only a strictly nearer hit replaces the old one: at equal depth the earlier triangle,
        // and with it the earlier mesh, stays.
        if (!t || (en && !(*t < en->isabet.derinlik))) continue;
        Isabet h;
        h.parca = g.parca;
        h.nokta = ileri(o, d, *t);
        h.derinlik = *t;
        h.yuz = static_cast<std::uint32_t>(yuz);
        en = IsinAday{h, 0};
    }
}

void kenarlari_tara(const GorunenAg& g, const V3& o, const V3& d, double a, double b,
                    std::optional<IsinAday>& en) {
    const occ::Ag& ag = *g.ag;
    const std::size_t parca_sayisi = std::min(ag.kenarlar.size() / 6, ag.kenar_nolari.size());
    for (std::size_t i = 0; i < parca_sayisi; ++i) {
        const auto kenar = ag.kenar_nolari[i];
        if (kenar <= 0) continue;
        const V3 p0 = nokta3(ag.kenarlar, 2 * i), p1 = nokta3(ag.kenarlar, 2 * i + 1);
        const V3 u = fark(p1, p0), w = fark(o, p0);
        // Closest approach of p0 + s·u to the ray, valid for a unit d. For o = (0, 0, 0), d = (0,
        // 0, 1), p0 = (1, -1, 10) and p1 = (1, 3, 10), D is 16, s is 4/16 = 0.25, the edge point
        // is (1, 0, 10), t is 10 and the gap is 1.
        const double g_ = ic(u, u), h = ic(u, d), D = g_ - h * h;
        double s = 0.0;
        // Clamping keeps the point on the segment. A segment parallel to the ray, or of zero
        // length, has D near zero and uses its start p0.
        if (std::fabs(D) >= 1e-14) s = std::clamp((ic(u, w) - h * ic(d, w)) / D, 0.0, 1.0);
        if (std::isnan(s)) continue;
        const V3 q = ileri(p0, u, s);
        // t is taken from the clamped point, since the ray point nearest to a segment end differs
        // from the one nearest to the unlimited line.
        const double t = ic(fark(q, o), d);
        if (!(t > 0.0)) continue;
        const V3 ayrik = fark(q, ileri(o, d, t));
        const double uzaklik = std::sqrt(ic(ayrik, ayrik));
        const double r = a * t + b;
        if (!(uzaklik <= r)) continue;
        // Ranking by the share of the pick radius lets edges with different radii be compared. The
        // small depth term decides between equally well aimed edges: with no gap, t = 10 scores
        // 0.00001 and beats t = 200 with 0.0002. A zero radius accepts only a zero gap, and the
        // condition avoids 0/0.
        const double skor = (r > 0.0 ? uzaklik / r : 0.0) + 1e-6 * t;
        if (en && !(skor < en->skor)) continue;
        Isabet hit;
        hit.parca = g.parca;
        hit.nokta = q;
        hit.derinlik = t;
        hit.kenar = static_cast<std::uint32_t>(kenar);
        en = IsinAday{hit, skor};
    }
}

}  // namespace

std::optional<Isabet> isin_secimi(std::span<const GorunenAg> aglar, const V3& baslangic,
                                  const V3& dogrultu, SecimKipi kip, double a, double b) {
    // A NaN or zero-length ray hits nothing.
    if (!sonlu(baslangic) || !sonlu(dogrultu) || ic(dogrultu, dogrultu) == 0.0) return std::nullopt;
    const bool yuzler = kip != SecimKipi::Kenar;
    const bool kenarlar = kip == SecimKipi::Akilli || kip == SecimKipi::Kenar;

    std::optional<IsinAday> en_yuz, en_kenar;
    for (const GorunenAg& g : aglar) {
        if (!g.ag) continue;
        if (yuzler) yuzleri_tara(g, baslangic, dogrultu, en_yuz);
        if (kenarlar) kenarlari_tara(g, baslangic, dogrultu, a, b, en_kenar);
    }

    std::optional<Isabet> sonuc;
    if (en_yuz && en_kenar) {
        const double t_yuz = en_yuz->isabet.derinlik;
        // An edge up to two pick radii behind the face hit still wins, so the borders of a face
        // can be picked while edges well behind it lose. With a = 0.01, b = 0 and the face at 100,
        // an edge at 101.5 wins and one at 103 loses.
        const bool kenar_kazanir = en_kenar->isabet.derinlik <= t_yuz + 2.0 * (a * t_yuz + b);
        sonuc = kenar_kazanir ? en_kenar->isabet : en_yuz->isabet;
    } else if (en_yuz) {
        sonuc = en_yuz->isabet;
    } else if (en_kenar) {
        sonuc = en_kenar->isabet;
    }
    if (sonuc && kip == SecimKipi::Govde) {
        sonuc->yuz = 0;
        sonuc->kenar = 0;
    }
    return sonuc;
}

// ---------------------------------------------------------------- 4. Box selection

namespace {

struct Izdusum {
    bool gecerli = false;
    Nokta2 p{};
};

// Screen position of a world point; invalid behind the eye (w ≤ 1e-9) or when not finite.
Izdusum izdusur(const std::array<float, 16>& m, float x, float y, float z) {
    // Column-major storage puts the entries of a matrix row four apart, hence 3, 7, 11 and 15. The
    // test on w must come before the divisions, or points behind the eye would appear mirrored on
    // the screen.
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (!(w > 1e-9f)) return {};
    const float sx = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w;
    const float sy = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w;
    if (!std::isfinite(sx) || !std::isfinite(sy)) return {};
    return {true, {sx, sy}};
}

Izdusum izdusur(const std::array<float, 16>& m, const std::vector<float>& dizi, std::size_t i) {
    return izdusur(m, dizi[3 * i], dizi[3 * i + 1], dizi[3 * i + 2]);
}

bool icinde_mi(const Dikdortgen& r, const Izdusum& p) {
    return p.gecerli && p.p[0] >= r.x_min && p.p[0] <= r.x_max && p.p[1] >= r.y_min &&
           p.p[1] <= r.y_max;
}

bool ucgen_degiyor(const Dikdortgen& r, const Izdusum& a, const Izdusum& b, const Izdusum& c) {
    if (!a.gecerli || !b.gecerli || !c.gecerli) return false;
    // Quick reject: a triangle whose box misses the rectangle neither crosses nor contains it.
    for (int e = 0; e < 2; ++e) {
        const float alt = e == 0 ? r.x_min : r.y_min, ust = e == 0 ? r.x_max : r.y_max;
        if (std::max({a.p[e], b.p[e], c.p[e]}) < alt || std::min({a.p[e], b.p[e], c.p[e]}) > ust)
            return false;
    }
    // This also accepts a triangle lying wholly inside the rectangle, because a segment inside it
    // counts as meeting it.
    if (r.dogru_kesisir(a.p, b.p) || r.dogru_kesisir(b.p, c.p) || r.dogru_kesisir(c.p, a.p))
        return true;
    const auto capraz = [](const Nokta2& u, const Nokta2& v, const Nokta2& w) {
        return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0]);
    };
    // A triangle without area (collapsed onto a line or a point) contains no rectangle.
    if (!(capraz(a.p, b.p, c.p) != 0.0f)) return false;
    // No side meets the rectangle here, so it is wholly inside or wholly outside the triangle and
    // its centre decides. For (0, 0), (10, 0), (0, 10) and centre (1.5, 1.5) the products are 15,
    // 70 and 15; the opposite winding makes all three negative, hence the two sign cases.
    const Nokta2 m{(r.x_min + r.x_max) / 2, (r.y_min + r.y_max) / 2};
    const float e_ab = capraz(a.p, b.p, m), e_bc = capraz(b.p, c.p, m), e_ca = capraz(c.p, a.p, m);
    return (e_ab >= 0 && e_bc >= 0 && e_ca >= 0) || (e_ab <= 0 && e_bc <= 0 && e_ca <= 0);
}

// Slots for the positive face or edge numbers of a mesh: the number itself when the largest
// number is of the order of the item count, otherwise its rank among the distinct numbers
// (so a corrupt, huge number cannot make the tables huge). Slots ascend with the numbers.
class Numaralar {
public:
    explicit Numaralar(std::span<const std::int32_t> nolar) {
        std::int32_t en_buyuk = 0;
        for (auto n : nolar) en_buyuk = std::max(en_buyuk, n);
        // With 100 items the limit is 1224: a largest number of 900 gives a direct table of 901
        // slots, while 2000000000 goes through the sorted list.
        yogun_ = static_cast<std::size_t>(en_buyuk) <= 2 * nolar.size() + 1024;
        if (yogun_) {
            boyut_ = static_cast<std::size_t>(en_buyuk) + 1;
            return;
        }
        for (auto n : nolar)
            if (n > 0) sirali_.push_back(n);
        std::sort(sirali_.begin(), sirali_.end());
        sirali_.erase(std::unique(sirali_.begin(), sirali_.end()), sirali_.end());
        boyut_ = sirali_.size();
    }
    std::size_t boyut() const { return boyut_; }
    // `no` must be a positive number from the constructor's list; for another one, lower_bound
    // would give a neighbour's slot or the end. Among 7, 40 and 2000000000, 40 has slot 1, and
    // `numara(1)` gives 40 back.
    std::size_t yuva(std::int32_t no) const {
        if (yogun_) return static_cast<std::size_t>(no);
        return static_cast<std::size_t>(std::lower_bound(sirali_.begin(), sirali_.end(), no) -
                                        sirali_.begin());
    }
    std::uint32_t numara(std::size_t yuva) const {
        return yogun_ ? static_cast<std::uint32_t>(yuva)
                      : static_cast<std::uint32_t>(sirali_[yuva]);
    }

private:
    bool yogun_ = true;
    std::size_t boyut_ = 0;
    std::vector<std::int32_t> sirali_;
};

// Visits item i = 0 … n − 1 carrying number nolar[i] (numbers ≤ 0 are skipped) and selects a
// number when every one of its items passes `gecti(i)` (inside) or, for a touching window, when
// one of them does. The selected numbers are handed to `sec` in ascending order.
template <class Test, class Sec>
void numaralari_sec(std::span<const std::int32_t> nolar, bool icinde, Test gecti, Sec sec) {
    const Numaralar yuvalar(nolar);
    std::vector<std::uint8_t> var(yuvalar.boyut(), 0), secili(yuvalar.boyut(), icinde);
    for (std::size_t i = 0; i < nolar.size(); ++i) {
        if (nolar[i] <= 0) continue;
        const std::size_t k = yuvalar.yuva(nolar[i]);
        var[k] = 1;
        // Inside: once an item fails, the number is out. Touching: once one passes, it is in.
        if (secili[k] != icinde) continue;
        // For a number whose items pass, fail, pass: inside drops it at the second item and never
        // tests the third, touching takes it at the first.
        if (gecti(i) != icinde) secili[k] = !icinde;
    }
    // `var` matters for inside: slots of numbers that no item carries, slot 0 of the direct table
    // among them, still hold their initial 1 and would otherwise be reported.
    for (std::size_t k = 0; k < yuvalar.boyut(); ++k)
        if (var[k] && secili[k]) sec(yuvalar.numara(k));
}

// Runs the box tests for one mesh and appends hits to the caller's list. It keeps references to
// the mesh, matrix and rectangle, so it must not outlive them, and `g.ag` must not be null.
class Tarayici {
public:
    Tarayici(const GorunenAg& g, const std::array<float, 16>& m, const Dikdortgen& r)
        : ag_(*g.ag), parca_(g.parca), m_(m), r_(r) {}

    void parca_icinde(std::vector<Secim>& cikti) {
        // Nodes that no triangle uses count too, and one node behind the eye rules the part out.
        // Without the empty check, a mesh with no nodes would pass untested.
        const auto& d = dugumler();
        if (d.empty()) return;
        for (const Izdusum& p : d)
            if (!icinde_mi(r_, p)) return;
        cikti.push_back({parca_, 0, 0, 0});
    }

    void parca_degiyor(std::vector<Secim>& cikti) {
        // One touching triangle is enough, whatever its face number. Edges are tried only when no
        // triangle touches, which also finds meshes that have edges but no triangles.
        for (std::size_t i = 0; i < ucgen_sayisi(); ++i)
            if (ucgen_degiyor_mu(i)) {
                cikti.push_back({parca_, 0, 0, 0});
                return;
            }
        for (std::size_t i = 0; i < kenar_sayisi(); ++i)
            if (kenar_parcasi(i, false)) {
                cikti.push_back({parca_, 0, 0, 0});
                return;
            }
    }

    // A triangle with a corner index out of range fails either test: for inside it excludes its
    // whole face, for touching it adds nothing.
    void yuzler(bool icinde, std::vector<Secim>& cikti) {
        numaralari_sec(
            std::span(ag_.yuz_nolari.data(), ucgen_sayisi()), icinde,
            [&](std::size_t i) { return icinde ? ucgen_icinde_mi(i) : ucgen_degiyor_mu(i); },
            [&](std::uint32_t no) {
                cikti.push_back({parca_, no, 0, 0});
            });
    }

    void kenarlar(bool icinde, std::vector<Secim>& cikti) {
        numaralari_sec(
            std::span(ag_.kenar_nolari.data(), kenar_sayisi()), icinde,
            [&](std::size_t i) { return kenar_parcasi(i, icinde); },
            [&](std::uint32_t no) {
                cikti.push_back({parca_, 0, no, 0});
            });
    }

    // For a point, touching and being inside are the same, so no `icinde` is taken. The vertex
    // number is the position plus one, keeping 0 for "no vertex".
    void koseler(std::vector<Secim>& cikti) {
        const std::size_t n = ag_.koseler.size() / 3;
        for (std::size_t i = 0; i < n; ++i)
            if (icinde_mi(r_, izdusur(m_, ag_.koseler, i)))
                cikti.push_back({parca_, 0, 0, static_cast<std::uint32_t>(i + 1)});
    }

private:
    std::size_t ucgen_sayisi() const {
        return std::min(ag_.ucgenler.size() / 3, ag_.yuz_nolari.size());
    }
    std::size_t kenar_sayisi() const {
        return std::min(ag_.kenarlar.size() / 6, ag_.kenar_nolari.size());
    }

    // The projected nodes, computed once.
    const std::vector<Izdusum>& dugumler() {
        // Filled on first use, so edge and vertex selection never pay for it. The vector is not
        // changed afterwards, which keeps the pointers given out by `koseler_` valid.
        if (!dugumler_) {
            const std::size_t n = ag_.konumlar.size() / 3;
            dugumler_.emplace(n);
            for (std::size_t i = 0; i < n; ++i) (*dugumler_)[i] = izdusur(m_, ag_.konumlar, i);
        }
        return *dugumler_;
    }

    // The projected corners of triangle i; false when an index lies outside the node list.
    bool koseler_(std::size_t i, const Izdusum*& a, const Izdusum*& b, const Izdusum*& c) {
        const auto& d = dugumler();
        const std::uint32_t ia = ag_.ucgenler[3 * i], ib = ag_.ucgenler[3 * i + 1],
                            ic = ag_.ucgenler[3 * i + 2];
        if (ia >= d.size() || ib >= d.size() || ic >= d.size()) return false;
        a = &d[ia];
        b = &d[ib];
        c = &d[ic];
        return true;
    }

    bool ucgen_degiyor_mu(std::size_t i) {
        const Izdusum *a, *b, *c;
        return koseler_(i, a, b, c) && ucgen_degiyor(r_, *a, *b, *c);
    }

    bool ucgen_icinde_mi(std::size_t i) {
        const Izdusum *a, *b, *c;
        return koseler_(i, a, b, c) && icinde_mi(r_, *a) && icinde_mi(r_, *b) && icinde_mi(r_, *c);
    }

    // Segment i with both ends valid and, for `icinde`, both inside; otherwise crossing.
    bool kenar_parcasi(std::size_t i, bool icinde) const {
        const Izdusum p0 = izdusur(m_, ag_.kenarlar, 2 * i),
                      p1 = izdusur(m_, ag_.kenarlar, 2 * i + 1);
        if (!p0.gecerli || !p1.gecerli) return false;
        // Two ends inside put the whole segment inside, because the rectangle is convex and a
        // straight segment in front of the eye stays straight on the screen.
        return icinde ? icinde_mi(r_, p0) && icinde_mi(r_, p1) : r_.dogru_kesisir(p0.p, p1.p);
    }

    const occ::Ag& ag_;
    std::uint64_t parca_;
    const std::array<float, 16>& m_;
    const Dikdortgen& r_;
    std::optional<std::vector<Izdusum>> dugumler_;
};

}  // namespace

std::vector<Secim> kutu_secimi(std::span<const GorunenAg> aglar,
                               const std::array<float, 16>& matris, const Dikdortgen& dikdortgen,
                               bool icinde, SecimKipi kip) {
    // Results follow the order of `aglar` and, within a mesh, ascending numbers. The cached
    // projection belongs to one mesh, so each mesh gets its own Tarayici.
    std::vector<Secim> cikti;
    for (const GorunenAg& g : aglar) {
        if (!g.ag) continue;
        Tarayici t(g, matris, dikdortgen);
        switch (kip) {
            case SecimKipi::Govde:
                if (icinde)
                    t.parca_icinde(cikti);
                else
                    t.parca_degiyor(cikti);
                break;
            // The two window kinds give different entities here: inside lists faces, touching
            // lists whole parts. Neither lists edges.
            case SecimKipi::Akilli:
                if (icinde)
                    t.yuzler(true, cikti);
                else
                    t.parca_degiyor(cikti);
                break;
            case SecimKipi::Yuz:
                t.yuzler(icinde, cikti);
                break;
            case SecimKipi::Kenar:
                t.kenarlar(icinde, cikti);
                break;
            case SecimKipi::Kose:
                t.koseler(cikti);
                break;
        }
    }
    return cikti;
}

// ---------------------------------------------------------------- 5. Session entry points

std::vector<GorunenAg> gorunen_aglar(const Oturum& oturum) {
    std::vector<GorunenAg> aglar;
    for (const model::Parca& p : oturum.belge.parcalar) {
        if (!p.gorunur) continue;
        const auto it = oturum.aglar.find(p.kimlik);
        // The pointers are borrowed from `oturum.aglar`, so the list is usable only while those
        // meshes stay alive.
        if (it != oturum.aglar.end() && it->second) aglar.push_back({p.kimlik, it->second.get()});
    }
    return aglar;
}

std::vector<Secim> kutu_secimi(const Oturum& oturum, const std::array<float, 16>& matris,
                               const Dikdortgen& dikdortgen, bool icinde, SecimKipi kip) {
    return kutu_secimi(gorunen_aglar(oturum), matris, dikdortgen, icinde, kip);
}

}  // namespace secim

std::optional<Isabet> Oturum::isin_secimi(const std::array<double, 3>& baslangic,
                                          const std::array<double, 3>& dogrultu, SecimKipi kip,
                                          double a, double b) const {
    return secim::isin_secimi(secim::gorunen_aglar(*this), baslangic, dogrultu, kip, a, b);
}
