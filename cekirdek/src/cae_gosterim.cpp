/*
 * Turns a decoded result and the view choices into flat float streams that can be drawn as they
 * are. `hazirla` settles one value per vertex, the value range and the vertex positions first;
 * surface, outlines and peak are built last because they read all three. No state is kept between
 * calls, and a result that fails `tutarli` gives the empty default output.
 */
#include "cae_gosterim.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include <fmt/format.h>

namespace cae_gosterim {

namespace {

float uzunluk(const Ucluf& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Signed key of a float in the IEEE total order (−NaN < −∞ < … < −0 < +0 < … < +∞ < +NaN).
int32_t toplam_sira(float f) {
    const int32_t i = std::bit_cast<int32_t>(f);
    // For a negative float the shift yields 0x7FFFFFFF, which flips all bits but the sign, so
    // larger magnitudes sort lower. −0 (0x80000000) becomes −1, just below +0 at 0; positive
    // floats stay as they are.
    return i ^ static_cast<int32_t>(static_cast<uint32_t>(i >> 31) >> 1);
}

// Whether the result keeps the invariants the blob reader guarantees: a value and a vector per
// vertex, and triangle corners that are vertices.
bool tutarli(const Sonuc& s) {
    const size_t n = s.noktalar.size();
    for (const auto& u : s.ucgenler)
        if (u[0] >= n || u[1] >= n || u[2] >= n) return false;
    for (const sonuc::Alan& a : s.alanlar)
        if (a.degerler.size() != n) return false;
    for (const sonuc::Mod& m : s.modlar)
        if (m.sekil.size() != n) return false;
    // An empty vector field is allowed and means no displacement; a partly filled one would be
    // read past its end in `hazirla`.
    return s.vektor.empty() || s.vektor.size() == n;
}

void ekle(std::vector<float>& hedef, const Ucluf& a) { hedef.insert(hedef.end(), a.begin(), a.end()); }

}  // namespace

GosterimVerisi hazirla(const Sonuc& s, const Ayarlar& ay) {
    GosterimVerisi g;
    if (!tutarli(s)) return g;
    const size_t n = s.noktalar.size();

    // 1. Shown values, title and unit.
    std::vector<float> kendi;
    // Views either `kendi` or a field inside `s`, so `kendi` must not grow once the span is set.
    std::span<const float> degerler;
    const sonuc::Mod* mod = nullptr;
    if (!s.modlar.empty()) {
        // A selection past the end falls back to the last mode: with 3 modes and `ay.mod` 7, k is
        // 2 and the title says "Mod 3".
        const size_t k = std::min(ay.mod, s.modlar.size() - 1);
        mod = &s.modlar[k];
        kendi.reserve(n);
        for (const Ucluf& v : mod->sekil) kendi.push_back(uzunluk(v));
        degerler = kendi;
        const std::string deger = s.tur == tanim::AnalizTuru::modal ? fmt::format("{:.3f} Hz", mod->deger)
                                                                    : fmt::format("yük çarpanı {:.4f}", mod->deger);
        g.baslik = fmt::format("Mod {} • {}", k + 1, deger);
    } else if (!s.alanlar.empty()) {
        const sonuc::Alan& a = s.alanlar[std::min(ay.alan, s.alanlar.size() - 1)];
        degerler = a.degerler;
        g.baslik = a.ad;
        g.birim = a.birim;
    } else {
        // With no field the body is still drawn, in the single colour of value 0.
        kendi.assign(n, 0.0f);
        degerler = kendi;
    }

    // 2. Range, NaN values ignored.
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (float v : degerler) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    // When no value is a number, lo stays +∞ and hi −∞, so the range keeps its default 0 to 0.
    if (lo <= hi) g.alt = lo, g.ust = hi;
    const float fark = g.ust - g.alt;
    // The floor keeps a constant field from dividing 0 by 0: its vertices get 0 / 1e-30 = 0.
    const float aralik = fark > 1e-30f ? fark : 1e-30f;

    // 3. Deformed positions.
    const std::vector<Ucluf>* vektorler = nullptr;
    if (ay.deformasyon) {
        if (mod) vektorler = &mod->sekil;
        else if (!s.vektor.empty()) vektorler = &s.vektor;
    }
    std::vector<Ucluf> deforme;
    const std::vector<Ucluf>* konum = &s.noktalar;
    if (vektorler) {
        float m = 0.0f;
        for (const Ucluf& v : *vektorler)
            if (const float l = uzunluk(v); l > m) m = l;
        // Scales the longest vector to `taban` × `abarti` × `faz`: with a base of 5, m = 0.02 and
        // both others 1, the factor is 250 and that vertex moves by 5. When all vectors are zero
        // the factor is 0 and the original positions are used without a copy.
        const float carpan = m > 0 ? ay.taban / m * ay.abarti * ay.faz : 0.0f;
        if (carpan != 0) {
            deforme.resize(n);
            for (size_t i = 0; i < n; ++i)
                for (int x = 0; x < 3; ++x) deforme[i][x] = s.noktalar[i][x] + carpan * (*vektorler)[i][x];
            konum = &deforme;
        }
    }
    const std::vector<Ucluf>& p = *konum;

    // 4. Surface.
    g.yuzey.reserve(s.ucgenler.size() * 27);
    for (const auto& u : s.ucgenler) {
        const Ucluf &a = p[u[0]], &b = p[u[1]], &c = p[u[2]];
        const Ucluf e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const Ucluf e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Computed from the displaced corners, so shading follows the deformed shape; the corner
        // order decides which side it points to.
        Ucluf nr{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const float l = uzunluk(nr);
        // A triangle collapsed to a line or point gets a zero normal instead of a division by
        // zero.
        const float bolen = l > 1e-30f ? l : 1e-30f;
        for (float& x : nr) x /= bolen;
        for (uint32_t k : u) {
            ekle(g.yuzey, p[k]);
            ekle(g.yuzey, nr);
            const float t = (degerler[k] - g.alt) / aralik;
            // Written so that a NaN fails the first comparison and ends as 0.
            g.yuzey.insert(g.yuzey.end(), {t > 0 ? (t < 1 ? t : 1.0f) : 0.0f, 0.0f, 0.0f});
        }
    }

    // 5. Outlines of each complete group of four sub-triangles of a quadratic triangle.
    if (ay.cizgiler) {
        // Integer division leaves out an incomplete last group. Each group gives 6 segments × 2
        // ends × 6 floats = 72.
        const size_t gruplar = s.ucgenler.size() / 4;
        g.cizgiler.reserve(gruplar * 72);
        for (size_t i = 0; i < gruplar; ++i) {
            const auto& t0 = s.ucgenler[4 * i];
            const auto& t1 = s.ucgenler[4 * i + 1];
            const auto& t2 = s.ucgenler[4 * i + 2];
            // corner 0, edge 0–1, corner 1, edge 1–2, corner 2, edge 0–2, back to corner 0
            const uint32_t cevre[7] = {t0[0], t0[1], t1[1], t1[2], t2[2], t0[2], t0[0]};
            for (int k = 0; k < 6; ++k) {
                ekle(g.cizgiler, p[cevre[k]]);
                ekle(g.cizgiler, kCizgiRengi);
                ekle(g.cizgiler, p[cevre[k + 1]]);
                ekle(g.cizgiler, kCizgiRengi);
            }
        }
    }

    // 6. Largest value in the total order, the last of equals.
    if (!degerler.empty()) {
        size_t en = 0;
        int32_t en_sira = toplam_sira(degerler[0]);
        // `>=` lets a later equal value win: {1, 3, 3} gives index 2.
        for (size_t i = 1; i < degerler.size(); ++i)
            if (const int32_t k = toplam_sira(degerler[i]); k >= en_sira) en = i, en_sira = k;
        g.tepe = p[en];
    }
    return g;
}

float taban_uzunlugu(const std::optional<SinirKutusu>& kutu) {
    if (!kutu) return 5.0f;
    const auto& [a, b] = *kutu;
    const double d = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    // A diagonal of 200 gives 10; one of 4 is raised to 10 and gives 0.5.
    return 0.05f * static_cast<float>(d > 10.0 ? d : 10.0);
}

}  // namespace cae_gosterim
