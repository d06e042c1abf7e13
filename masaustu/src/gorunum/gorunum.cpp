// gorunum.cpp — the 3D view.
//
// Index
//   1. Navigation and fitting
//   2. Picking
//   3. Selection
//   4. Hand-over lists and auxiliary lines
//   5. Overlay texts and shapes
//   6. Uygulama::gorunum, the frame of the view: navigation → picking and selection →
//      hand-over → paint, each step its own member
#include "gorunum/gorunum.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <tuple>

#include "gorunum/cae_katmani.h"
#include "kabuk/bilesen.h"
#include "kabuk/uygulama.h"

namespace gorunum {

using kamera::birimle;
using kamera::capraz;
using kamera::cikar;
using kamera::nokta;
using kamera::olcekle;
using kamera::topla;

// ============================================================================================
// 1. Navigation and fitting
// ============================================================================================

void yorunge(Kamera& k, double dx, double dy) {
    // A pixel of drag turns the view by 0.008 radians, so 100 pixels give 0.8 radians, about 46
    // degrees.
    const double a = 0.008 * dx, b = 0.008 * dy;
    const Vek3 r = birimle(capraz(k.ileri, k.yukari));
    // The up direction is rebuilt from the right and forward vectors, so the three are
    // perpendicular even if `k.yukari` was slightly tilted. It has unit length only if `k.ileri`
    // has.
    const Vek3 u = capraz(r, k.ileri);
    // The horizontal turn comes first and stays in the plane of forward and right, so `u` is still
    // perpendicular to `f1`. The vertical turn then rotates `f1` and `u` together by the same
    // angle, which keeps the new pair perpendicular as well.
    const Vek3 f1 = topla(olcekle(k.ileri, std::cos(a)), olcekle(r, std::sin(a)));
    const Vek3 f2 = cikar(olcekle(f1, std::cos(b)), olcekle(u, std::sin(b)));
    const Vek3 u2 = topla(olcekle(f1, std::sin(b)), olcekle(u, std::cos(b)));
    k.yonlendir(f2, u2);
}

void kaydir(Kamera& k, double dx, double dy, double yukseklik) {
    // World length of one pixel at the target's distance: the visible height there divided by the
    // view's height in pixels. With a distance of 200, a half-angle tangent of 0.5 and 800 pixels
    // it is 0.25. The lower limit of 1 prevents a division by zero.
    const double s = k.uzaklik * 2.0 * std::tan(k.gorus_acisi / 2.0) / std::max(yukseklik, 1.0);
    const Vek3 r = birimle(capraz(k.ileri, k.yukari));
    const Vek3 u = capraz(r, k.ileri);
    // The target moves against the drag, so the scene follows the pointer. Screen Y grows
    // downwards, which is why `dy` goes along the up direction with a positive sign.
    k.hedef = topla(k.hedef, olcekle(cikar(olcekle(u, dy), olcekle(r, dx)), s));
}

void yakinlastir(Kamera& k, double v) {
    // A NaN would pass through the clamp below and stay in the distance for good, so such input is
    // dropped here.
    if (v == 0.0 || !std::isfinite(v)) return;
    // The exponential makes equal wheel steps scale the distance by equal factors, and opposite
    // steps cancel out as long as no limit is hit. A step of 100 multiplies the distance by about
    // 0.86.
    k.uzaklik = std::clamp(k.uzaklik * std::exp(-0.0015 * v), 0.001, 1e7);
}

void gezin(Kamera& k, const Gezinme& g) {
    if (g.suruklenen && (g.ikincil || g.orta)) {
        // While a sketch is edited a drag pans even without a key, so the view direction set for
        // the sketch is not turned away by the mouse.
        if (g.ctrl || g.shift || g.taslak)
            kaydir(k, g.dx, g.dy, g.yukseklik);
        else
            yorunge(k, g.dx, g.dy);
    }
    // Zooming depends on the hover alone and also works during a drag.
    if (g.uzerinde) yakinlastir(k, g.teker);
}

void sigdir(Kamera& k, const std::optional<SinirKutusu>& kutu) {
    // Without a box there is nothing to measure, so the view returns to the origin at a fixed
    // distance; the direction is left alone.
    if (!kutu) {
        k.hedef = {0, 0, 0};
        k.uzaklik = 200.0;
        return;
    }
    const auto& [en_kucuk, en_buyuk] = *kutu;
    k.hedef = olcekle(topla(en_kucuk, en_buyuk), 0.5);
    const Vek3 k3 = cikar(en_buyuk, en_kucuk);
    const double yari = std::hypot(std::hypot(k3[0], k3[1]), k3[2]) / 2.0;  // no overflow
    // The sphere around the box must touch the view cone from inside, which needs radius /
    // sin(half angle); 10 % is added as a margin. A radius of 50 and a sine of 0.5 give 110. The
    // lower limit of 1 keeps a box shrunk to a point from pulling the camera onto the target.
    k.uzaklik = std::max(yari, 1.0) / std::sin(k.gorus_acisi / 2.0) * 1.1;
}

// ============================================================================================
// 2. Picking
// ============================================================================================

Tolerans tolerans(const Kamera& k, double yukseklik) {
    // The length a pixel covers grows with depth under perspective and is the same at each depth
    // in a parallel view. So just one of the two coefficients is set, and in the parallel case it
    // is fixed with the camera's distance.
    const double p = k.piksel_izi(yukseklik);
    if (k.perspektif) return {0.0, p};
    return {p * k.uzaklik, 0.0};
}

Isin isin(const Kamera& k, const Dikdortgen& d, float x, float y) {
    // A view of no size would divide by zero below, so each side counts as at least one pixel. The
    // pointer is passed on as fractions of the view, measured from its top left corner.
    const double en = std::max<double>(d.en, 1.0), boy = std::max<double>(d.boy, 1.0);
    return k.isin((x - d.x) / en, (y - d.y) / boy, d.en / boy);
}

std::optional<Isabet> kose_bul(std::span<const secim::GorunenAg> aglar, const Isin& isin,
                               Tolerans tol) {
    std::optional<Isabet> en_iyi;
    double en_iyi_puan = std::numeric_limits<double>::infinity();
    for (const secim::GorunenAg& g : aglar) {
        const std::vector<float>& k = g.ag->koseler;
        // The list holds three floats per vertex; the loop condition leaves out an incomplete
        // triple at the end.
        for (std::size_t i = 0; i + 2 < k.size(); i += 3) {
            const Vek3 v{k[i], k[i + 1], k[i + 2]};
            const Vek3 w = cikar(v, isin.koken);
            // Depth along the ray, which is a true distance only for a direction of unit length.
            // The test below is written as a negation so that a NaN is rejected together with
            // vertices behind the origin.
            const double t = nokta(w, isin.dogrultu);
            if (!(t > 0)) continue;
            // Removing the part along the ray leaves the perpendicular offset, whose length is the
            // distance from the vertex to the ray.
            const Vek3 fark = cikar(w, olcekle(isin.dogrultu, t));
            const double uzak = std::sqrt(nokta(fark, fark));
            // The limit is taken at the vertex's own depth, so the catch radius stays about the
            // same on the screen for near and far vertices.
            const double sinir = 1.5 * tol(t);
            if (!(uzak <= sinir)) continue;
            // The first term runs from 0 on the ray to 1 at the limit and decides; the small depth
            // term settles near ties for the closer vertex. Two vertices at 0.4 of their limits
            // and depths 100 and 300 score 0.4001 and 0.4003, so the first wins.
            const double puan = uzak / sinir + 1e-6 * t;
            if (!(puan < en_iyi_puan)) continue;
            en_iyi_puan = puan;
            Isabet h;
            h.parca = g.parca;
            h.nokta = v;
            h.derinlik = t;
            // Vertex numbers start at 1 because 0 means "no vertex" in a hit: the triple at i = 6
            // is vertex 3.
            h.kose = static_cast<std::uint32_t>(i / 3 + 1);
            en_iyi = h;
        }
    }
    return en_iyi;
}

std::optional<Isabet> uzerindekini_bul(const Oturum& oturum, const Kamera& kamera,
                                       const Dikdortgen& d, float x, float y, SecimKipi kip) {
    const Isin r = isin(kamera, d, x, y);
    const Tolerans tol = tolerans(kamera, d.boy);
    // Vertices are searched here, over the visible meshes; the other modes are answered by the
    // session's ray test with a tolerance widened six times.
    if (kip == SecimKipi::Kose) return kose_bul(secim::gorunen_aglar(oturum), r, tol);
    std::optional<Isabet> h =
        oturum.isin_secimi(r.koken, r.dogrultu, kip, 6.0 * tol.c1, 6.0 * tol.c0);
    if (h) {
        // A hit is compared and stored by its numbers, so those that do not belong to the mode are
        // cleared. In body mode face and edge become 0 as well, and an entry with three zeros
        // stands for the whole part.
        h->kose = 0;
        if (kip == SecimKipi::Govde) h->yuz = h->kenar = 0;
    }
    return h;
}

// ============================================================================================
// 3. Selection
// ============================================================================================

std::optional<form::Secim> tikla(std::vector<form::Secim>& secim, const std::optional<Isabet>& h,
                                 bool ctrl) {
    // A click into empty space clears the selection, but with Ctrl it is kept, so a missed click
    // does not lose a selection being gathered.
    if (!h) {
        if (!ctrl) secim.clear();
        return std::nullopt;
    }
    const form::Secim giris{h->parca, h->yuz, h->kenar, h->kose};
    // With Ctrl the entry is toggled: clicking the same entity twice restores the old selection,
    // apart from its order. Without Ctrl the entry replaces everything.
    if (ctrl) {
        const auto it = std::find(secim.begin(), secim.end(), giris);
        if (it != secim.end())
            secim.erase(it);
        else
            secim.push_back(giris);
    } else {
        secim = {giris};
    }
    // The entry is returned even when the toggle has just removed it, so the caller still learns
    // which part was clicked.
    return giris;
}

void kutuyu_uygula(std::vector<form::Secim>& secim, std::span<const form::Secim> toplanan,
                   bool ctrl) {
    // Unlike a click, a box with Ctrl only adds: entries already selected stay selected and are
    // not toggled off.
    if (!ctrl) secim.clear();
    // The search covers the growing list, so duplicates within `toplanan` are dropped too and the
    // order of arrival is kept.
    for (const form::Secim& s : toplanan)
        if (std::find(secim.begin(), secim.end(), s) == secim.end()) secim.push_back(s);
}

bool kutu_yeterli(std::array<float, 2> a, std::array<float, 2> b) {
    // Both sides must be longer than 3 pixels, so a drag of 200 by 2 is no box. Taking the
    // absolute value allows a drag in any direction.
    return std::min(std::fabs(b[0] - a[0]), std::fabs(b[1] - a[1])) > 3.0f;
}

secim::Dikdortgen kutu_dikdortgeni(const Dikdortgen& d, std::array<float, 2> a,
                                   std::array<float, 2> b) {
    const float en = std::max(d.en, 1.0f), boy = std::max(d.boy, 1.0f);
    // Converts pixels to normalised device coordinates, from -1 to 1 with Y upwards, the space
    // `k.mvp` projects into. In a view of 800 by 600 at the origin the pixel (200, 150) becomes
    // (-0.5, 0.5).
    auto ndc = [&](std::array<float, 2> p) -> secim::Nokta2 {
        return {2.0f * (p[0] - d.x) / en - 1.0f, 1.0f - 2.0f * (p[1] - d.y) / boy};
    };
    const secim::Nokta2 p = ndc(a), q = ndc(b);
    // Sorted as smallest and largest X, then smallest and largest Y. The drag direction is lost
    // here, so `gorunumde_sec` passes it to the box selection separately.
    return {std::min(p[0], q[0]), std::max(p[0], q[0]), std::min(p[1], q[1]), std::max(p[1], q[1])};
}

// ============================================================================================
// 4. Hand-over lists and auxiliary lines
// ============================================================================================

namespace {

// Gives null both for a part without an entry and for an entry without a mesh. The pointer is
// borrowed from the session and must not be kept beyond a change of `aglar`.
const occ::Ag* ag_bul(const Oturum& oturum, std::uint64_t parca) {
    const auto it = oturum.aglar.find(parca);
    return it != oturum.aglar.end() ? it->second.get() : nullptr;
}

}  // namespace

std::vector<ParcaCizimi> parca_listesi(const Oturum& oturum, std::optional<std::uint64_t> aktif,
                                       bool hayalet, std::optional<std::uint64_t> haric) {
    std::vector<ParcaCizimi> liste;
    const bool birden_cok = oturum.belge.parcalar.size() > 1;
    for (const model::Parca& p : oturum.belge.parcalar) {
        // An empty `haric` compares unequal to each part number, so then nothing is left out.
        if (!p.gorunur || haric == p.kimlik) continue;
        const auto it = oturum.aglar.find(p.kimlik);
        if (it == oturum.aglar.end() || !it->second) continue;
        // The mesh pointer is shared, not the data copied, so the mesh stays alive until the paint
        // has uploaded it even if the session drops it first.
        ParcaCizimi c{it->second, p.renk, hayalet};
        // With several parts those other than the active one are paled to set it apart: a channel
        // of 0.8 becomes 0.78, and 0 becomes 0.1. A single part keeps its colour even when it is
        // not active.
        if (birden_cok && aktif != p.kimlik)
            for (float& k : c.renk) k = k * 0.85f + 0.1f;
        liste.push_back(std::move(c));
    }
    return liste;
}

std::vector<float> vurgu_listesi(const Oturum& oturum, std::span<const form::Secim> secim,
                                 std::optional<std::uint64_t> haric) {
    std::vector<float> liste;
    for (const form::Secim& s : secim) {
        // Entries for an edge or a vertex alone have no area to fill; `yardimci_cizgiler` draws
        // them. An entry with all three numbers 0 passes and stands for the whole body.
        if (s.yuz == 0 && (s.kenar != 0 || s.kose != 0)) continue;
        if (haric == s.parca) continue;
        const occ::Ag* ag = ag_bul(oturum, s.parca);
        if (ag == nullptr) continue;
        const std::size_t dugum = ag->konumlar.size() / 3;
        // A triangle needs both its face number and three node indices, so the loop stops at the
        // end of the shorter list.
        for (std::size_t u = 0; u < ag->yuz_nolari.size() && 3 * u + 2 < ag->ucgenler.size(); ++u) {
            if (s.yuz != 0 && ag->yuz_nolari[u] != static_cast<std::int32_t>(s.yuz)) continue;
            for (int k = 0; k < 3; ++k) {
                const std::size_t i = ag->ucgenler[3 * u + k];
                if (i >= dugum) continue;
                for (int j = 0; j < 3; ++j) liste.push_back(ag->konumlar[3 * i + j]);
                // A missing normal is written as zeros so that each vertex keeps its six floats;
                // otherwise all following vertices would be read shifted.
                for (int j = 0; j < 3; ++j)
                    liste.push_back(3 * i + j < ag->normaller.size() ? ag->normaller[3 * i + j]
                                                                     : 0.0f);
            }
        }
    }
    return liste;
}

void kenar_cizgileri(const Oturum& oturum, std::uint64_t parca, std::uint32_t kenar, Renk renk,
                     std::vector<taslak_duzenleyici::Cizgi>& cizgiler) {
    const occ::Ag* ag = ag_bul(oturum, parca);
    if (ag == nullptr) return;
    // An edge is stored as separate segments of six floats, each with the number of its edge, so a
    // curved edge adds several lines. An unknown number adds none.
    for (std::size_t s = 0; s < ag->kenar_nolari.size() && 6 * s + 5 < ag->kenarlar.size(); ++s) {
        if (ag->kenar_nolari[s] != static_cast<std::int32_t>(kenar)) continue;
        const float* k = &ag->kenarlar[6 * s];
        cizgiler.push_back({{k[0], k[1], k[2]}, {k[3], k[4], k[5]}, renk});
    }
}

void kose_artisi(const Oturum& oturum, std::uint64_t parca, std::uint32_t kose, Renk renk, double c,
                 std::vector<taslak_duzenleyici::Cizgi>& cizgiler) {
    const occ::Ag* ag = ag_bul(oturum, parca);
    // Vertex numbers start at 1 and 0 means none. The number is widened before the multiplication
    // so that a large one cannot wrap around and pass the check.
    if (ag == nullptr || kose == 0 || 3 * static_cast<std::size_t>(kose) > ag->koseler.size())
        return;
    const float* v = &ag->koseler[3 * (kose - 1)];
    const float cf = static_cast<float>(c);
    // Three lines cross in the vertex, one along each world axis, reaching `c` to both sides. For
    // a vertex at X = 10 and c = 2 the first line runs from 8 to 12.
    for (int eksen = 0; eksen < 3; ++eksen) {
        taslak_duzenleyici::Cizgi cizgi{{v[0], v[1], v[2]}, {v[0], v[1], v[2]}, renk};
        cizgi.a[eksen] -= cf;
        cizgi.b[eksen] += cf;
        cizgiler.push_back(cizgi);
    }
}

void yuz_cevresi(const occ::Ag& ag, std::int32_t yuz, Renk renk,
                 std::vector<taslak_duzenleyici::Cizgi>& cizgiler) {
    // Each side as (smaller node, larger node, order met); a side met once is on the outline.
    struct Kenar {
        std::uint32_t a, b;
        std::size_t sira;
    };
    std::vector<Kenar> kenarlar;
    const std::size_t dugum = ag.konumlar.size() / 3;
    for (std::size_t u = 0; u < ag.yuz_nolari.size() && 3 * u + 2 < ag.ucgenler.size(); ++u) {
        if (ag.yuz_nolari[u] != yuz) continue;
        const std::uint32_t* k = &ag.ucgenler[3 * u];
        // A triangle with a node outside the list is left out as a whole, since its positions
        // could not be read at the end.
        if (k[0] >= dugum || k[1] >= dugum || k[2] >= dugum) continue;
        for (int i = 0; i < 3; ++i) {
            // Sorting the two nodes gives a side the same key whichever way round its triangle
            // runs. For a square of (0,1,2) and (0,2,3) the side 0-2 is met twice and drops out,
            // and the other four form the outline. It works only where neighbouring triangles
            // share node numbers.
            const std::uint32_t p = k[i], q = k[(i + 1) % 3];
            kenarlar.push_back({std::min(p, q), std::max(p, q), kenarlar.size()});
        }
    }
    std::sort(kenarlar.begin(), kenarlar.end(), [](const Kenar& x, const Kenar& y) {
        return std::tie(x.a, x.b, x.sira) < std::tie(y.a, y.b, y.sira);
    });
    std::vector<Kenar> tekler;
    // Equal sides now lie next to each other. `j` runs to the end of such a group, and a group of
    // one is an outline side.
    for (std::size_t i = 0; i < kenarlar.size();) {
        std::size_t j = i + 1;
        while (j < kenarlar.size() && kenarlar[j].a == kenarlar[i].a &&
               kenarlar[j].b == kenarlar[i].b)
            ++j;
        if (j == i + 1) tekler.push_back(kenarlar[i]);
        i = j;
    }
    // Back to the order in which the sides were met, so the result follows the mesh's triangles
    // and not the node numbers.
    std::sort(tekler.begin(), tekler.end(),
              [](const Kenar& x, const Kenar& y) { return x.sira < y.sira; });
    auto nokta_al = [&](std::uint32_t n) {
        return std::array<float, 3>{ag.konumlar[3 * n], ag.konumlar[3 * n + 1],
                                    ag.konumlar[3 * n + 2]};
    };
    for (const Kenar& k : tekler) cizgiler.push_back({nokta_al(k.a), nokta_al(k.b), renk});
}

YardimciCizgiler yardimci_cizgiler(const Oturum& oturum, std::span<const form::Secim> secim,
                                   const std::optional<Isabet>& uzerindeki, const Kamera& kamera,
                                   std::optional<std::uint64_t> ustteki) {
    YardimciCizgiler y;
    // The length of the axis lines when there is no box. With one it is 15 % of the box's
    // diagonal, taken as at least 10: a diagonal of 200 gives 30, a tiny part 1.5.
    float uzunluk = 15.0f;
    if (const auto kutu = oturum.sinir_kutusu()) {
        const Vek3 k = cikar(kutu->second, kutu->first);
        uzunluk =
            static_cast<float>(0.15 * std::max(std::hypot(std::hypot(k[0], k[1]), k[2]), 10.0));
    }
    // The axes start at the world origin and not at the parts, so they also show where the model
    // lies relative to it.
    y.ince.push_back({{0, 0, 0}, {uzunluk, 0, 0}, {0.85f, 0.2f, 0.2f}});
    y.ince.push_back({{0, 0, 0}, {0, uzunluk, 0}, {0.2f, 0.65f, 0.2f}});
    y.ince.push_back({{0, 0, 0}, {0, 0, uzunluk}, {0.2f, 0.35f, 0.9f}});

    std::vector<taslak_duzenleyici::Cizgi> parca;
    // Moves the lines gathered in `parca` into the bands, of the width, over everything for
    // the part `ustteki`.
    auto bantla = [&](std::uint64_t p, float kalinlik) {
        for (const taslak_duzenleyici::Cizgi& c : parca)
            y.kalin.push_back({c, kalinlik, ustteki == p});
        // The list is reused for the next entry; without clearing it, earlier lines would be added
        // again with another part's settings.
        parca.clear();
    };
    for (const form::Secim& s : secim) {
        // Edges are drawn as lines in either case. Faces and bodies get lines only for the part
        // hidden behind its result, because `vurgu_listesi` fills them for the others.
        if (s.kenar != 0) {
            kenar_cizgileri(oturum, s.parca, s.kenar, kSeciliRenk, parca);
        } else if (s.kose == 0 && ustteki == s.parca) {
            // a face or the body of the part whose result is shown: its outline, not a fill
            if (const occ::Ag* ag = ag_bul(oturum, s.parca)) {
                if (s.yuz != 0) {
                    yuz_cevresi(*ag, static_cast<std::int32_t>(s.yuz), kSeciliRenk, parca);
                } else {
                    // No face number means the whole body, so each of its edge segments is taken.
                    for (std::size_t i = 0; 6 * i + 5 < ag->kenarlar.size(); ++i) {
                        const float* k = &ag->kenarlar[6 * i];
                        parca.push_back({{k[0], k[1], k[2]}, {k[3], k[4], k[5]}, kSeciliRenk});
                    }
                }
            }
        }
        bantla(s.parca, kSeciliKalinlik);
    }
    if (uzerindeki && uzerindeki->kenar != 0) {
        kenar_cizgileri(oturum, uzerindeki->parca, uzerindeki->kenar, kUzerindekiRenk, parca);
        bantla(uzerindeki->parca, kUzerindekiKalinlik);
    }
    // Half the length of a vertex cross, tied to the visible height at the target's distance so
    // that zooming does not change its size on the screen. The whole cross spans 2.5 % of the
    // height, 20 pixels in a view of 800, for a vertex at that distance.
    const double c = 0.025 * kamera.uzaklik * std::tan(kamera.gorus_acisi / 2.0);
    for (const form::Secim& s : secim) {
        if (s.kose == 0) continue;
        kose_artisi(oturum, s.parca, s.kose, kSeciliRenk, c, parca);
        bantla(s.parca, kSeciliKalinlik);
    }
    if (uzerindeki && uzerindeki->kose != 0) {
        kose_artisi(oturum, uzerindeki->parca, uzerindeki->kose, kUzerindekiRenk, c, parca);
        bantla(uzerindeki->parca, kUzerindekiKalinlik);
    }
    return y;
}

// ============================================================================================
// 5. Overlay texts and shapes
// ============================================================================================

namespace {

const char* kip_adi(SecimKipi kip) {
    switch (kip) {
    // Leaves the switch for the common return below, which also serves a value outside the list.
    case SecimKipi::Akilli: break;
    case SecimKipi::Yuz: return "Yüz";
    case SecimKipi::Kenar: return "Kenar";
    case SecimKipi::Kose: return "Köşe";
    case SecimKipi::Govde: return "Gövde";
    }
    return "Akıllı";
}

}  // namespace

std::string yardim_metni(SecimKipi kip) {
    // In these two modes a box from right to left is described as collecting whole bodies, so the
    // help text ends with a different word.
    const bool govdeler = kip == SecimKipi::Akilli || kip == SecimKipi::Govde;
    return std::string("Seçim: ") + kip_adi(kip) +
           " (S akıllı • F yüz • E kenar • V köşe • B gövde) • sol sürükle: soldan sağa "
           "içindekiler, sağdan sola " +
           (govdeler ? "değen gövdeler" : "değenler");
}

std::string uzerindeki_metni(const Oturum& oturum, const Isabet& h) {
    std::string ad;
    for (const model::Parca& p : oturum.belge.parcalar)
        if (p.kimlik == h.parca) {
            ad = p.ad;
            break;
        }
    // Tested from vertex to face, so a hit that carries both an edge and a face number is named by
    // its edge. With all numbers 0 it is the body. A part not found in the document leaves the
    // name empty.
    if (h.kose != 0) return ad + " • köşe " + std::to_string(h.kose);
    if (h.kenar != 0) return ad + " • kenar " + std::to_string(h.kenar);
    if (h.yuz != 0) return ad + " • yüz " + std::to_string(h.yuz);
    return ad + " • gövde";
}

std::vector<std::array<float, 4>> kesikli_cerceve(float x0, float y0, float x1, float y1) {
    // A dash of 5 and a gap of 4 make a pattern of 9 pixels. `evre` is carried round the corners:
    // a first side of 12 has dashes from 0 to 5 and 9 to 12, and the next side begins with the 2
    // pixels left of the second dash.
    constexpr float cizgi = 5.0f, bosluk = 4.0f, donem = cizgi + bosluk;
    const float koseler[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    std::vector<std::array<float, 4>> parcalar;
    float evre = 0.0f;  // position within the pattern at the start of the side
    for (int k = 0; k < 4; ++k) {
        const float ax = koseler[k][0], ay = koseler[k][1];
        const float bx = koseler[k + 1][0], by = koseler[k + 1][1];
        const float boy = std::hypot(bx - ax, by - ay);
        // A side without length would cause a division by zero below; the test also skips a NaN.
        if (!(boy > 0.0f)) continue;
        float s = 0.0f;
        while (s < boy) {
            if (evre < cizgi) {
                // A dash ends at the corner at the latest, and its rest follows on the next side
                // as a separate piece.
                const float son = std::min(boy, s + (cizgi - evre));
                parcalar.push_back({ax + (bx - ax) * s / boy, ay + (by - ay) * s / boy,
                                    ax + (bx - ax) * son / boy, ay + (by - ay) * son / boy});
                evre += son - s;
                s = son;
            } else {
                const float son = std::min(boy, s + (donem - evre));
                evre += son - s;
                s = son;
            }
            // A full pattern starts over. Without this step `evre` would stay in the gap branch
            // and no further dash would appear.
            if (evre >= donem) evre -= donem;
        }
    }
    return parcalar;
}

}  // namespace gorunum

// ============================================================================================
// 6. Uygulama::gorunum
// ============================================================================================

namespace {

// Text drawn literally at a size; noted by the widget recorder under `anahtar` when it is on.
void yazi_boya(ImDrawList* dl, const char* anahtar, float boyut, ImVec2 konum, ImU32 renk,
               const std::string& metin) {
    ImFont* font = ImGui::GetFont();
    dl->AddText(font, boyut, konum, renk, metin.data(), metin.data() + metin.size());
    auto& kayit = bilesen::kaydedici();
    if (kayit.acik) {
        const ImVec2 b =
            font->CalcTextSizeA(boyut, FLT_MAX, 0.0f, metin.data(), metin.data() + metin.size());
        kayit.kayitlar.push_back(
            {anahtar, konum.x, konum.y, konum.x + b.x, konum.y + b.y, true, false, metin});
    }
}

ImVec2 yazi_boyutu(float boyut, const std::string& metin) {
    // Measured with the same font and without a width limit or wrapping, as `yazi_boya` draws, so
    // positions derived from the size fit the drawn text.
    return ImGui::GetFont()->CalcTextSizeA(boyut, FLT_MAX, 0.0f, metin.data(),
                                           metin.data() + metin.size());
}

// The box of a primary-button drag from `bas` to the pointer `fare`: filled blue with a solid
// outline from left to right (entries inside), green with a dashed one from right to left
// (entries touching). Noted by the widget recorder as "gorunum.kutu", selected when blue.
void lastik_bant(ImDrawList* dl, std::array<float, 2> bas, std::array<float, 2> fare) {
    const auto [bx, by] = bas;
    const ImVec2 a(std::min(bx, fare[0]), std::min(by, fare[1]));
    const ImVec2 b(std::max(bx, fare[0]), std::max(by, fare[1]));
    // An equal X counts as left to right. `gorunumde_sec` uses the same comparison, and the two
    // must agree, or the box would show another rule than the one applied.
    const bool icinde = fare[0] >= bx;
    if (icinde) {
        dl->AddRectFilled(a, b, IM_COL32(40, 110, 220, 30));
        dl->AddRect(a, b, IM_COL32(40, 110, 220, 255), 0.0f, 0, 1.0f);
    } else {
        dl->AddRectFilled(a, b, IM_COL32(40, 170, 80, 30));
        for (const auto& s : gorunum::kesikli_cerceve(a.x, a.y, b.x, b.y))
            dl->AddLine(ImVec2(s[0], s[1]), ImVec2(s[2], s[3]), IM_COL32(30, 140, 60, 255), 1.0f);
    }
    auto& kayit = bilesen::kaydedici();
    if (kayit.acik)
        kayit.kayitlar.push_back({"gorunum.kutu", a.x, a.y, b.x, b.y, true, icinde, {}});
}

}  // namespace

gorunum::YardimciCizgiler Uygulama::yardimci_cizgiler() const {
    // `teslim_haric_` is the part left out at the last hand-over, so the lines match the parts
    // that are really on the screen.
    return gorunum::yardimci_cizgiler(oturum, secim, uzerindeki, kamera, teslim_haric_);
}

void Uygulama::sigdir() { gorunum::sigdir(kamera, oturum.sinir_kutusu()); }

void Uygulama::gorunum() {
    const ImVec2 boyut = ImGui::GetContentRegionAvail();
    // Written as a negation so that a NaN size also leaves here. ImGui does not accept an
    // invisible button without a size.
    if (!(boyut.x >= 1.0f && boyut.y >= 1.0f)) return;
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    // One item takes all three mouse buttons. It stays active while a button pressed in it is
    // held, so a drag goes on when the pointer leaves the view.
    ImGui::InvisibleButton("##3b", boyut,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const ImGuiIO& io = ImGui::GetIO();
    gorunum::Kare k;
    k.d = {p0.x, p0.y, boyut.x, boyut.y};
    k.uzerinde = ImGui::IsItemHovered();
    k.aktif = ImGui::IsItemActive();
    k.taslak = taslak_duzenleyici.has_value();
    k.ctrl = io.KeyCtrl || io.KeySuper;
    k.fare_var = ImGui::IsMousePosValid(&io.MousePos);
    // The item must be active as well, so a drag begun in another panel cannot open a selection
    // box here.
    k.birincil_surukleme = k.aktif && ImGui::IsMouseDragging(ImGuiMouseButton_Left);

    // Navigation first: everything below uses the moved camera.
    gorunumde_gezin(k);
    k.mvp = kamera::carp(kamera.izdusum(kamera::en_boy_orani(boyut.x, boyut.y)), kamera.bakis());
    // A sketch editor takes the pointer instead of picking (its canvas ran with navigation).
    if (!k.taslak) gorunumde_sec(k);
    gorunume_teslim(k);
    gorunumu_boya(k);
}

// Orbit, pan and zoom; then, while a sketch is edited, its canvas.
void Uygulama::gorunumde_gezin(const gorunum::Kare& k) {
    const ImGuiIO& io = ImGui::GetIO();
    gorunum::Gezinme g;
    // Requires the item to be active, so only drags begun in the view move the camera, and ImGui's
    // threshold keeps a slightly shaky click from turning it.
    g.suruklenen = k.aktif && (ImGui::IsMouseDragging(ImGuiMouseButton_Right) ||
                               ImGui::IsMouseDragging(ImGuiMouseButton_Middle));
    g.uzerinde = k.uzerinde;
    g.ikincil = io.MouseDown[ImGuiMouseButton_Right];
    g.orta = io.MouseDown[ImGuiMouseButton_Middle];
    g.ctrl = k.ctrl;
    g.shift = io.KeyShift;
    g.taslak = k.taslak;
    g.dx = io.MouseDelta.x;
    g.dy = io.MouseDelta.y;
    g.teker = static_cast<double>(io.MouseWheel) * gorunum::kCentikPuani;
    g.yukseklik = k.d.boy;
    gorunum::gezin(kamera, g);
    // Comes after the camera has moved, so that the canvas works with the same view as the drawing
    // of this frame.
    if (k.taslak) taslak_tuvali(k.d, k.uzerinde);
}

// The hover, a click and a box drag.
void Uygulama::gorunumde_sec(const gorunum::Kare& k) {
    const ImGuiIO& io = ImGui::GetIO();
    // Without a valid pointer position, or outside the view, the hover is emptied; an old one
    // would otherwise stay highlighted and be taken by the next click.
    if (k.uzerinde && k.fare_var)
        uzerindeki = gorunum::uzerindekini_bul(oturum, kamera, k.d, io.MousePos.x, io.MousePos.y,
                                               secim_modu);
    else
        uzerindeki.reset();

    // The same threshold decides when ImGui reports a drag, so one press is either a click or a
    // box and never both.
    const float esik = io.MouseDragThreshold;
    if (k.uzerinde && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] < esik * esik) {
        const auto giris = gorunum::tikla(secim, uzerindeki, k.ctrl);
        // While a form is open the active part is left as it is, although the selection itself
        // changes.
        if (giris && !form) aktif_parca = giris->parca;
        // Tells `gorunume_teslim` that the highlight and the part colours must be handed over
        // again.
        ++revizyon;
    }
    // The box starts where the button went down. The drag is recognised only after the threshold,
    // when the pointer has already moved on.
    if (k.birincil_surukleme && !kutu_baslangici)
        kutu_baslangici = std::array<float, 2>{io.MouseClickedPos[0].x, io.MouseClickedPos[0].y};
    if (kutu_baslangici && !k.birincil_surukleme && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        const std::array<float, 2> bas = *kutu_baslangici;
        // Ended before the size is checked, so that a box that is too small is finished as well
        // and leaves the selection untouched.
        kutu_baslangici.reset();
        const std::array<float, 2> son{io.MousePos.x, io.MousePos.y};
        if (k.fare_var && gorunum::kutu_yeterli(bas, son)) {
            const auto toplanan =
                secim::kutu_secimi(oturum, k.mvp, gorunum::kutu_dikdortgeni(k.d, bas, son),
                                   son[0] >= bas[0], secim_modu);
            gorunum::kutuyu_uygula(secim, toplanan, k.ctrl);
            // The first entry of the whole selection decides, so with Ctrl the active part can
            // come from an entry selected earlier.
            if (!secim.empty() && !form) aktif_parca = secim.front().parca;
            ++revizyon;
        }
    }
}

// The parts and the highlight when something changed, the lines every frame, then the result
// display.
void Uygulama::gorunume_teslim(const gorunum::Kare& k) {
    // Whether a result replaces the analysed part is decided first (it may decode the stored
    // result); the parts go again when the left-out part changed, even without a new revision.
    const std::optional<std::uint64_t> haric = sonucu_gosterilen_parca();
    if (revizyon != cizilen_revizyon || haric != teslim_haric_) {
        // Must be stored before `yardimci_cizgiler` is called below, which reads it to decide what
        // is drawn over the result.
        teslim_haric_ = haric;
        std::vector<ParcaCizimi> parcalar =
            gorunum::parca_listesi(oturum, aktif_parca, k.taslak, haric);
        // While a sketch is drawn the parts are ghosts; an opaque face highlight would hide the
        // grid and the elements drawn on the very face the sketch was started from.
        // The part replaced by its result surface gets no fill either: its selection is drawn
        // as outlines over the result (`yardimci_cizgiler`).
        std::vector<float> vurgu =
            k.taslak ? std::vector<float>{} : gorunum::vurgu_listesi(oturum, secim, haric);
        // The lists are built before the lock is taken and only moved inside it, so the paint
        // callback is not held up. A list the paint has not yet taken is overwritten by the newer
        // one.
        cizici->ile([&](Cizici& c) {
            c.bekleyen_parcalar = std::move(parcalar);
            c.bekleyen_vurgu = std::move(vurgu);
        });
        cizilen_revizyon = revizyon;
    }
    // Built each frame because the lines depend on the hover and on the camera's distance, and
    // neither of them raises `revizyon`.
    gorunum::YardimciCizgiler cizgiler = yardimci_cizgiler();
    if (k.taslak) taslak_cizgileri(cizgiler.ince);
    cizici->ile([&](Cizici& c) {
        c.bekleyen_cizgiler = std::move(cizgiler.ince);
        c.bekleyen_kalin_cizgiler = std::move(cizgiler.kalin);
    });
    sonuc_gosterimi();
}

// Background, the renderer's paint callback, the rubber band and the overlay texts.
void Uygulama::gorunumu_boya(const gorunum::Kare& k) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 p0(k.d.x, k.d.y), p1(k.d.x + k.d.en, k.d.y + k.d.boy);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 ust_renk = IM_COL32(208, 216, 228, 255), alt_renk = IM_COL32(246, 247, 250, 255);
    dl->AddRectFilledMultiColor(p0, p1, ust_renk, ust_renk, alt_renk, alt_renk);

    // The draw list keeps only the pointer and calls back after this function has returned, so the
    // data lives on the heap and is held by `boyama_`.
    auto boyama = std::make_unique<cizici::Boyama>();
    boyama->cizici = cizici;
    boyama->mvp = k.mvp;
    // The light shines along the viewing direction and turns with the camera, so faces turned to
    // the viewer are always the brightest.
    boyama->isik = {static_cast<float>(kamera.ileri[0]), static_cast<float>(kamera.ileri[1]),
                    static_cast<float>(kamera.ileri[2])};
    boyama->dikdortgen = k.d;
    // The clip rectangle in force is stored with the callback's draw command; `true` cuts it to
    // the one already set for the window.
    dl->PushClipRect(p0, p1, true);
    dl->AddCallback(cizici::imgui_geri_cagirimi, boyama.get());
    // The renderer leaves its own GL state behind, with program and vertex array 0. ImGui must set
    // up its state again before the shapes that follow can be drawn.
    dl->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    dl->PopClipRect();
    // The previous frame was rendered before this one began: its payload may go now.
    boyama_ = std::move(boyama);

    // The help line's text, and how far the legend moves down to start below it.
    const std::string yardim = gorunum::yardim_metni(secim_modu);
    if (lejant) {
        // The size 12 and the offset 8 must match the drawing of the help line further down. While
        // a sketch is edited that line is not shown, so no room is kept for it.
        const float yardim_alti = k.taslak ? 0.0f : 8.0f + yazi_boyutu(12.0f, yardim).y;
        cae_katmani::lejant_boya(dl, *lejant, k.d, k.mvp,
                                  yardim_alti + gorunum::kLejantAraligi - 16.0f);
    }

    if (kutu_baslangici && k.fare_var) {
        if (k.birincil_surukleme)
            lastik_bant(dl, *kutu_baslangici, {io.MousePos.x, io.MousePos.y});
        else
            kutu_baslangici.reset();
    }

    if (!k.taslak)
        yazi_boya(dl, "gorunum.yardim", 12.0f, ImVec2(p0.x + 8, p0.y + 8),
                  IM_COL32(110, 110, 110, 255), yardim);
    std::optional<std::string> alt_metin;
    // The sketch hint goes first: `gorunumde_sec` does not run during a sketch, so `uzerindeki`
    // may still hold an old hit.
    if (k.taslak)
        alt_metin = gorunum::kTaslakIpucu;
    else if (uzerindeki)
        alt_metin = gorunum::uzerindeki_metni(oturum, *uzerindeki);
    if (alt_metin) {
        const ImVec2 b = yazi_boyutu(13.0f, *alt_metin);
        // The text's height is subtracted so that its lower edge stays 8 pixels above the bottom
        // of the view.
        yazi_boya(dl, "gorunum.uzerindeki", 13.0f, ImVec2(p0.x + 8, p1.y - 8 - b.y),
                  IM_COL32(60, 60, 60, 255), *alt_metin);
    }
    // Shown in the middle only while the document has no parts and no sketch is being drawn, where
    // it would cover the canvas.
    if (oturum.belge.parcalar.empty() && !k.taslak) {
        const std::string ipucu = gorunum::kBosBelgeIpucu;
        const ImVec2 b = yazi_boyutu(16.0f, ipucu);
        yazi_boya(dl, "gorunum.ipucu", 16.0f,
                  ImVec2(p0.x + (k.d.en - b.x) / 2, p0.y + (k.d.boy - b.y) / 2),
                  IM_COL32(90, 90, 90, 255), ipucu);
    }
}
