// cozum.cpp — the analyses: result assembly, the structural system and loads, the linear static
// solution, modal, buckling and steady-state thermal analyses, and the driver.
//
// Index
//   1. Shared constants and helpers
//   2. Result assembly
//   3. Structural system and loads
//   4. Linear static
//   5. Static result
//   6. Modal and buckling
//   7. Steady-state thermal: held temperatures, matrix, boundary conditions, flux
//   8. Driver
#include "cozum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <unordered_set>

#include <fmt/format.h>

#include "yogun.h"

namespace cozum {

// ============================================================================================
// 1. Shared constants and helpers
// ============================================================================================

namespace {

// Used in modal to turn an angular frequency in rad/s into hertz.
constexpr double kIkiPi = 6.283185307179586;
// Result fields are stored as float while the solvers work in double. A larger magnitude would not
// survive the cast in skaler or vektor, so sonlu and statik_sonlu reject it beforehand.
constexpr double kF32Sinir = 3.4028235e38;

using eleman::DUGUM_NOKTALARI;
using eleman::ElemanGeo;
using eleman::GAUSS_NOKTALARI;
using eleman::NoktaGeo;
using eleman::UcgenKoordinatlari;

// Reads the cancel flag; when clear, reports the stage text.
bool devam(const Ilerleme& il, const std::string& metin) {
    // The flag is read before reporting, so a cancelled run announces no further stage. The
    // callers turn false into IPTAL_EDILDI.
    if (il.iptal_istendi()) return false;
    il.bildir(metin);
    return true;
}

// Element loops read the cancel flag once per block of this many elements.
constexpr size_t kIptalBlogu = 10'000;

// True when element `i` starts a new block and the cancel flag is set.
bool blokta_iptal(const Ilerleme& il, size_t i) {
    // Element 0 is left out because the stage check has just read the flag. With blocks of 10 000
    // the flag is read at elements 10 000, 20 000 and so on, which keeps the polling cost out of
    // the element work.
    return i % kIptalBlogu == 0 && i > 0 && il.iptal_istendi();
}

std::string bilinmeyen(const char* bas, size_t n) {
    return fmt::format("{} ({} bilinmeyen)", bas, n);
}

// Every value finite and representable as f32.
bool sonlu(const std::vector<double>& v) {
    // The test is written as a negated <= because comparisons with NaN are false: NaN fails it
    // just as infinity does. An empty vector passes.
    for (double x : v)
        if (!(std::fabs(x) <= kF32Sinir)) return false;
    return true;
}

constexpr char kSonsuz[] =
    "Çözümde sonsuz ya da tanımsız değer çıktı: malzeme ve yük değerlerini denetleyin";
constexpr char kDenklemCozuluyor[] = "Denklem sistemi çözülüyor";

// The answer is yes or no, so a face listed twice within one condition still loads its triangles
// once. An empty list matches nothing.
bool yuz_listede(const std::vector<uint32_t>& yuzler, uint32_t yuz) {
    return std::find(yuzler.begin(), yuzler.end(), yuz) != yuzler.end();
}

double uzunluk3(const std::array<double, 3>& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The six nodes of boundary triangle i; nothing when a mid-edge node is at its midpoint
// everywhere (a flat triangle, whose terms come from its corners alone).
std::optional<UcgenKoordinatlari> egri_ucgen(const HacimAgi& ag, size_t i) {
    // Corners are entries 0 to 2 and mid-edge nodes 3 to 5. A node index beyond the mesh throws
    // IcHata, which coz turns into an error result.
    const auto& u = ag.sinir_ucgenleri[i];
    UcgenKoordinatlari x;
    for (size_t j = 0; j < 6; ++j) {
        if (u[j] >= ag.dugumler.size()) throw IcHata(ic::DUGUM_ARALIK_DISI);
        x[j] = ag.dugumler[u[j]];
    }
    if (eleman::ucgen_duz_mu(x)) return std::nullopt;
    return x;
}

// Equation entries of an element's 30 structural dofs, node by node, x, y, z.
std::array<std::optional<uint32_t>, 30> eleman_denklemleri(const DofHaritasi& h,
                                                           const std::array<uint32_t, 10>& e) {
    // Local dof 3n + c belongs to axis c of element node n, so local dof 7 is the y axis of node
    // 2. An empty entry marks a fixed dof. The widening to size_t keeps 3 × node from wrapping in
    // 32 bits.
    std::array<std::optional<uint32_t>, 30> d;
    for (int n = 0; n < 10; ++n)
        for (int c = 0; c < 3; ++c) d[3 * n + c] = h.esleme[3 * size_t{e[n]} + c];
    return d;
}

std::array<double, 30> eleman_yer_degistirme(const std::vector<double>& u,
                                             const std::array<uint32_t, 10>& e) {
    // Uses the same local order as eleman_denklemleri, so a row of the element stiffness matrix
    // can be multiplied directly by this vector.
    std::array<double, 30> ue{};
    for (int n = 0; n < 10; ++n)
        for (int c = 0; c < 3; ++c) ue[3 * n + c] = u[3 * size_t{e[n]} + c];
    return ue;
}

double von_mises(const std::array<double, 6>& s) {
    // Components are ordered xx, yy, zz, xy, yz, zx. A pure pull of 100 in x gives 0.5 · (100² + 0
    // + 100²) = 10 000, hence 100; a pure xy shear of 10 gives √300 ≈ 17.3.
    const double a = s[0] - s[1], b = s[1] - s[2], c = s[2] - s[0];
    return std::sqrt(0.5 * (a * a + b * b + c * c) +
                     3.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
}

// Expands a solution over the equations to all dofs; fixed dofs take `sabit`.
std::vector<double> genislet(const DofHaritasi& h, const std::vector<double>& x,
                             const std::vector<double>* sabit = nullptr) {
    // Without `sabit` the fixed dofs become 0, which is right for displacements and mode shapes.
    // The result is a new vector, so isil can pass its temperature vector as `sabit` and assign
    // the result back to it.
    std::vector<double> tum(h.esleme.size(), 0.0);
    for (size_t j = 0; j < tum.size(); ++j) {
        if (const auto& q = h.esleme[j])
            tum[j] = x[*q];
        else if (sabit)
            tum[j] = (*sabit)[j];
    }
    return tum;
}

}  // namespace

// ============================================================================================
// 2. Result assembly
// ============================================================================================

Gorunum gorunum(AnalizTuru tur, const HacimAgi& ag) {
    // Surface vertices are numbered in the order the boundary triangles first mention their nodes.
    // dugum_nokta keeps the map from mesh node to vertex, with kYok for interior nodes, and skaler
    // and vektor use it to reduce nodal data to the surface.
    Gorunum g;
    g.dugum_nokta.assign(ag.dugumler.size(), kYok);
    Sonuc& s = g.sonuc;
    for (const auto& u : ag.sinir_ucgenleri)
        for (uint32_t d : u)
            if (g.dugum_nokta[d] == kYok) {
                g.dugum_nokta[d] = static_cast<uint32_t>(s.noktalar.size());
                const auto& p = ag.dugumler[d];
                s.noktalar.push_back(
                    {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
            }
    // Taking the shorter length guarantees that a triangle used here has a face number. The same
    // guard recurs wherever the two arrays are walked together.
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    s.ucgenler.reserve(4 * m);
    s.ucgen_yuzleri.reserve(4 * m);
    // Splits a six-node triangle into four flat ones: three at the corners and one between the
    // mid-edge nodes. Node 3 lies between corners 0 and 1, node 4 between 1 and 2, node 5 between
    // 2 and 0. The orders keep the parent's winding, so the normals keep their side.
    static constexpr int kParcalar[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};
    for (size_t i = 0; i < m; ++i) {
        const auto& u = ag.sinir_ucgenleri[i];
        for (const auto& p : kParcalar) {
            s.ucgenler.push_back(
                {g.dugum_nokta[u[p[0]]], g.dugum_nokta[u[p[1]]], g.dugum_nokta[u[p[2]]]});
            // The face number is repeated for the four parts so that ucgen_yuzleri stays parallel
            // to ucgenler.
            s.ucgen_yuzleri.push_back(ag.ucgen_yuzleri[i]);
        }
    }
    s.dugum_sayisi = static_cast<uint32_t>(ag.dugumler.size());
    s.eleman_sayisi = static_cast<uint32_t>(ag.elemanlar.size());
    s.tur = tur;
    return g;
}

void Gorunum::alan(const std::string& ad, const std::string& birim, std::vector<float> degerler) {
    // degerler must hold one value per surface vertex in the order of noktalar, which is the order
    // skaler and vektor produce. The length is not checked here.
    sonuc.alanlar.push_back(sonuc::Alan{ad, birim, std::move(degerler)});
}

std::vector<float> Gorunum::skaler(const std::vector<double>& d) const {
    // `d` is indexed by mesh node and must cover the whole mesh. Interior nodes have no vertex, so
    // their values are dropped.
    std::vector<float> v(sonuc.noktalar.size(), 0.0f);
    for (size_t n = 0; n < dugum_nokta.size(); ++n)
        if (dugum_nokta[n] != kYok) v[dugum_nokta[n]] = static_cast<float>(d[n]);
    return v;
}

std::vector<Ucluf> Gorunum::vektor(const std::vector<double>& d) const {
    // `d` holds x, y and z of a node side by side, so it needs three entries per mesh node. Dof
    // vectors must go through genislet first.
    std::vector<Ucluf> v(sonuc.noktalar.size(), Ucluf{0, 0, 0});
    for (size_t n = 0; n < dugum_nokta.size(); ++n)
        if (dugum_nokta[n] != kYok)
            v[dugum_nokta[n]] = {static_cast<float>(d[3 * n]), static_cast<float>(d[3 * n + 1]),
                                 static_cast<float>(d[3 * n + 2])};
    return v;
}

void Gorunum::ozet(const std::string& etiket, const std::string& deger) {
    sonuc.ozet.emplace_back(etiket, deger);
}

void ag_ozeti(Gorunum& g, const HacimAgi& ag) {
    g.ozet("Düğüm / eleman", fmt::format("{} / {}", ag.dugumler.size(), ag.elemanlar.size()));
    // Negative zero is the neutral start for a floating-point sum: adding it leaves the first term
    // unchanged, even its sign if that term is a zero.
    double hacim = -0.0;
    for (const auto& e : ag.elemanlar) hacim += eleman::hacim(eleman_geo(ag.dugumler, e));
    g.ozet("Hacim", sayi(hacim) + " mm³");
}

std::vector<Ucluf> mod_sekli(const Gorunum& g, const DofHaritasi& harita,
                             const std::vector<double>& ozvektor) {
    // Fixed dofs are filled with 0, then the shape is scaled so that its longest surface vector
    // has length 1. Interior nodes take no part in the scaling. An eigenvector has no amplitude of
    // its own, so the common scale is what makes modes comparable on screen.
    std::vector<Ucluf> sekil = g.vektor(genislet(harita, ozvektor));
    float c = 0.0f;
    for (const auto& v : sekil) {
        const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (l > c) c = l;
    }
    // A shape that is zero on the whole surface stays zero; dividing by its length would fill it
    // with NaN.
    if (c > 0.0f)
        for (auto& v : sekil)
            for (float& x : v) x /= c;
    return sekil;
}

std::string sayi(double x) {
    // NaN and infinity are answered first because their printed text has no exponent, and the code
    // below relies on finding an 'e'.
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    const double a = std::fabs(x);
    char tampon[64];
    // Zero and magnitudes from 0.001 up to one million are printed in fixed notation, with one
    // decimal from 100 upwards and four below: 12.5 becomes 12.5000 and 1234.56 becomes 1234.6.
    if (x == 0.0 || (a >= 0.001 && a < 1e6)) {
        std::snprintf(tampon, sizeof tampon, a >= 100.0 ? "%.1f" : "%.4f", x);
        return tampon;
    }
    // Strips the plus sign and the leading zeros from the C exponent. 1234567 is printed as
    // 1.2346e+06 and returned as 1.2346e6; 0.00025 goes from 2.5000e-04 to 2.5000e-4.
    std::snprintf(tampon, sizeof tampon, "%.4e", x);
    std::string s = tampon;
    const size_t e = s.find('e');
    std::string us = s.substr(e + 1);
    const bool eksi = us[0] == '-';
    if (us[0] == '-' || us[0] == '+') us.erase(0, 1);
    const size_t ilk = us.find_first_not_of('0');
    us = ilk == std::string::npos ? "0" : us.substr(ilk);
    return s.substr(0, e + 1) + (eksi ? "-" : "") + us;
}

// ============================================================================================
// 3. Structural system and loads
// ============================================================================================

std::array<double, 36> elastisite(double e, double nu) {
    // Isotropic 6 × 6 matrix, row by row, in the stress order xx, yy, zz, xy, yz, zx. For e = 200
    // 000 and nu = 0.25, l is 320 000, the normal diagonal 240 000, the coupling 80 000 and the
    // shear terms 80 000. That last value equals e / (2(1 + nu)), so shear strains are the
    // engineering ones. nu must stay away from 0.5 and -1, where l divides by zero.
    const double l = e / ((1 + nu) * (1 - 2 * nu));
    std::array<double, 36> d{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d[6 * i + j] = i == j ? (1 - nu) * l : nu * l;
    for (int i = 3; i < 6; ++i) d[6 * i + i] = (1 - 2 * nu) * l / 2;
    return d;
}

std::vector<uint32_t> yuz_dugumleri(const HacimAgi& ag, const std::vector<uint32_t>& yuzler) {
    std::vector<uint32_t> d;
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    for (size_t i = 0; i < m; ++i)
        if (yuz_listede(yuzler, ag.ucgen_yuzleri[i]))
            d.insert(d.end(), ag.sinir_ucgenleri[i].begin(), ag.sinir_ucgenleri[i].end());
    // Neighbouring triangles share nodes, so the collected list holds repeats. Sorting brings them
    // together for unique, and callers receive each node once in ascending order.
    std::sort(d.begin(), d.end());
    d.erase(std::unique(d.begin(), d.end()), d.end());
    return d;
}

// Builds the free-dof map, assembles the elastic stiffness, then adds stiff springs for the
// sliding supports. The order matters, because the spring constant is derived from the purely
// elastic diagonal. A model without supports is accepted here; modal copes with it through its
// shift.
Netice<Yapisal> yapisal_kur(const Analiz& analiz, const HacimAgi& ag,
                            const std::vector<std::vector<uint32_t>>& komsuluk,
                            const Ilerleme& ilerleme) {
    if (!devam(ilerleme, "Rijitlik matrisi kuruluyor")) return Hata{IPTAL_EDILDI};
    const size_t n = ag.dugumler.size();
    std::vector<bool> sabit(3 * n, false);
    // Fixed supports accumulate: a node on a fixed face is held in all three axes, and overlapping
    // conditions have no further effect.
    for (const auto& k : analiz.kosullar)
        if (const auto* s = std::get_if<Kosul::Sabit>(&k.cesit))
            for (uint32_t d : yuz_dugumleri(ag, s->yuzler))
                for (int c = 0; c < 3; ++c) sabit[3 * size_t{d} + c] = true;
    DofHaritasi harita = DofHaritasi::yeni(n, 3, sabit);
    // Returning here also keeps the mean diagonal further down from dividing by zero.
    if (harita.serbest == 0) return Hata{"Tüm düğümler tutulu; çözülecek serbestlik yok"};

    Seyrek k = Seyrek::desen(komsuluk, harita);
    const auto d = elastisite(analiz.malzeme.e, analiz.malzeme.nu);
    for (size_t ei = 0; ei < ag.elemanlar.size(); ++ei) {
        if (blokta_iptal(ilerleme, ei)) return Hata{IPTAL_EDILDI};
        const auto& e = ag.elemanlar[ei];
        // An optional callback that runs once per element when it is set.
        if (deneme::montaj_kancasi) deneme::montaj_kancasi();
        const auto ke = eleman::rijitlik(eleman_geo(ag.dugumler, e), d);
        // Fixed dofs are held at zero displacement, so their columns need no right-hand-side term.
        // Held temperatures can be non-zero, which is why IsilSistem::ekle does more.
        k.ekle(eleman_denklemleri(harita, e), ke);
    }

    // Area-weighted normal sums per (node, face) of the sliding faces.
    std::map<std::pair<uint32_t, uint32_t>, std::array<double, 3>> normaller;
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    for (const auto& kosul : analiz.kosullar) {
        const auto* kayar = std::get_if<Kosul::Kayar>(&kosul.cesit);
        if (!kayar) continue;
        for (size_t i = 0; i < m; ++i) {
            const uint32_t yuz = ag.ucgen_yuzleri[i];
            if (!yuz_listede(kayar->yuzler, yuz)) continue;
            const auto [alan, normal] = ag.ucgen_alan_normal(i);
            for (uint32_t dg : ag.sinir_ucgenleri[i]) {
                // Keying by node and face keeps two sliding faces that meet at an edge apart, so
                // the edge node gets one spring along each normal. Summing over both would leave a
                // single spring along their average.
                auto& s =
                    normaller.try_emplace({dg, yuz}, std::array<double, 3>{0, 0, 0}).first->second;
                // Weighting by area gives a node of a curved face a mean normal in which large
                // triangles count more. If two conditions name the same face the sum merely
                // doubles, and the normalisation below removes that.
                for (int c = 0; c < 3; ++c) s[c] += alan * normal[c];
            }
        }
    }

    double toplam = -0.0;
    for (double x : k.kosegen()) toplam += x;
    // The spring constant is a million times the mean elastic diagonal: stiff enough to all but
    // stop motion along the normal, yet tied to the model's own scale. A diagonal sum of 3e8 over
    // 300 equations has mean 1e6 and gives 1e12. The sum must be taken before the springs enter
    // the matrix.
    const double kappa = 1e6 * toplam / static_cast<double>(harita.serbest);

    // harita and k are moved from here, so the code below must go through y. The elastic diagonal
    // sum is kept because modal scales its shift with it.
    Yapisal y{std::move(harita), std::move(k), {}, kappa, toplam};
    for (const auto& [anahtar, s] : normaller) {
        const double l2 = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
        // Normals that cancel exactly leave no direction to hold, and normalising them would
        // divide by zero, so such a node gets no spring.
        if (l2 == 0.0) continue;
        const double l = std::sqrt(l2);
        const std::array<double, 3> nn = {s[0] / l, s[1] / l, s[2] / l};
        // The block is kappa · n · nᵀ: it resists displacement along the normal and leaves sliding
        // in the tangent plane free. For n = (0.6, 0.8, 0) the entries are 0.36, 0.48 and 0.64
        // times kappa, and the z row is zero.
        std::array<double, 9> blok{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) blok[3 * i + j] = kappa * nn[i] * nn[j];
        const uint32_t dg = anahtar.first;
        const std::array<std::optional<uint32_t>, 3> denk = {y.harita.esleme[3 * size_t{dg}],
                                                             y.harita.esleme[3 * size_t{dg} + 1],
                                                             y.harita.esleme[3 * size_t{dg} + 2]};
        y.rijitlik.ekle(denk, blok);
        // Recorded even when the node is also fixed. Its displacement is then zero, so the spring
        // adds nothing in mesnet_tepkisi and the reaction is not counted twice.
        y.kayarlar.push_back({dg, nn});
    }
    return y;
}

namespace {

// Adds a surface load on the boundary triangles of the listed faces to `f`: a curved triangle
// gives each of its six nodes `egri(integrals, node, axis)`, a flat one each of its mid-edge
// nodes `duz(area, unit normal, axis)`.
template <class Egri, class Duz>
void yuzey_yuku(const HacimAgi& ag, const std::vector<uint32_t>& yuzler, std::vector<double>& f,
                Egri egri, Duz duz) {
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    for (size_t i = 0; i < m; ++i) {
        if (!yuz_listede(yuzler, ag.ucgen_yuzleri[i])) continue;
        if (const auto x = egri_ucgen(ag, i)) {
            const auto s = eleman::ucgen_integralleri(*x);
            for (int n = 0; n < 6; ++n)
                for (int c = 0; c < 3; ++c)
                    f[3 * size_t{ag.sinir_ucgenleri[i][n]} + c] += egri(s, n, c);
            continue;
        }
        const auto [a, nn] = ag.ucgen_alan_normal(i);
        // On a flat triangle the quadratic corner functions integrate to zero and each mid-edge
        // function to a third of the area, so the corners receive no load.
        for (int n = 3; n < 6; ++n)
            for (int c = 0; c < 3; ++c)
                f[3 * size_t{ag.sinir_ucgenleri[i][n]} + c] += duz(a, nn, c);
    }
}

}  // namespace

std::vector<double> yuk_vektoru(const Analiz& analiz, const HacimAgi& ag) {
    // Covers all dofs, fixed ones included. statik_coz picks out the free entries, while
    // mesnet_tepkisi needs the load that falls directly on a support. Conditions add up, so two
    // loads on one face are summed.
    std::vector<double> f(3 * ag.dugumler.size(), 0.0);
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    for (const auto& kosul : analiz.kosullar) {
        if (const auto* k = std::get_if<Kosul::Kuvvet>(&kosul.cesit)) {
            // Shares ∫ Ni dA / total area: a third of a flat triangle's area to each mid-edge
            // node; a curved triangle by its surface integrals.
            double toplam = 0.0;
            // The total runs over all faces of the condition, so the force is spread over them
            // jointly and not applied once per face. With 400 N on flat faces of 30 and 10 mm²
            // they carry 300 N and 100 N; a 6 mm² triangle gives each mid-edge node 400 · 2 / 40 =
            // 20 N.
            for (size_t i = 0; i < m; ++i)
                if (yuz_listede(k->yuzler, ag.ucgen_yuzleri[i])) {
                    const auto x = egri_ucgen(ag, i);
                    toplam +=
                        x ? eleman::ucgen_integralleri(*x).alan : ag.ucgen_alan_normal(i).first;
                }
            // Faces without area cannot carry a force, so the condition is skipped before anything
            // is divided by the total. The negated form also catches NaN.
            if (!(toplam > 0.0)) continue;
            yuzey_yuku(
                ag, k->yuzler, f,
                [&](const eleman::UcgenIntegralleri& s, int n, int c) {
                    return k->f[c] * s.pay[n] / toplam;
                },
                [&](double a, const ag::Nokta&, int c) { return k->f[c] * (a / 3) / toplam; });
        } else if (const auto* b = std::get_if<Kosul::Basinc>(&kosul.cesit)) {
            // −p ∫ Ni n dA: on a flat triangle a third of p·A at each mid-edge node; a curved
            // one loads its corners too.
            yuzey_yuku(
                ag, b->yuzler, f,
                [&](const eleman::UcgenIntegralleri& s, int n, int c) {
                    // s.normal already contains the area, so no area factor appears here, unlike
                    // in the flat case. There, 3 MPa on 6 mm² with normal (0, 0, 1) puts -6 N in z
                    // on each mid-edge node.
                    return -b->p * s.normal[n][c];
                },
                [&](double a, const ag::Nokta& nn, int c) { return -b->p * (a / 3) * nn[c]; });
        } else if (const auto* g = std::get_if<Kosul::Yercekimi>(&kosul.cesit)) {
            // Converts kg/m³ to t/mm³, the mass unit that goes with N, mm and s: 7850 becomes
            // 7.85e-9. The factor 1000 below turns m/s² into mm/s², so gravity of 9.81 gives about
            // 7.7e-5 N per mm³.
            const double rho = analiz.malzeme.yogunluk * 1e-12;
            for (const auto& e : ag.elemanlar) {
                const auto pay = eleman::hacim_payi(eleman_geo(ag.dugumler, e));  // ∫ Ni dV
                // For a straight-edged element the exact shares are -V/20 at the corners and V/5
                // at the mid-edge nodes. Negative corner loads are therefore expected, and the ten
                // shares still add up to V.
                for (int n = 0; n < 10; ++n)
                    for (int c = 0; c < 3; ++c)
                        f[3 * size_t{e[n]} + c] += pay[n] * rho * 1000 * g->g[c];
            }
        }
    }
    return f;
}

// ============================================================================================
// 4. Linear static
// ============================================================================================

Netice<StatikCozum> statik_coz(const Analiz& analiz, const HacimAgi& ag, Yapisal& y,
                               const Ilerleme& ilerleme) {
    // Consumes y.rijitlik but leaves the map, the springs and the constants in y, which
    // mesnet_tepkisi reads later. The reference to the map therefore stays usable to the end.
    const DofHaritasi& h = y.harita;
    const std::vector<double> yuk = yuk_vektoru(analiz, ag);
    std::vector<double> b(h.serbest, 0.0);
    bool sifir = true;
    for (size_t j = 0; j < yuk.size(); ++j) {
        const auto& q = h.esleme[j];
        if (!q) continue;
        b[*q] = yuk[j];
        // Looks at free dofs alone. A load that lands entirely on fixed nodes goes straight into
        // the support and would give an all-zero solution, so it is reported as an error.
        if (yuk[j] != 0.0) sifir = false;
    }
    if (sifir)
        return Hata{
            "Yük vektörü sıfır: yüklerin uygulandığı yüzler serbest değil ya da "
            "değerler sıfır"};
    if (!devam(ilerleme, bilinmeyen(kDenklemCozuluyor, h.serbest))) return Hata{IPTAL_EDILDI};
    // The load vector is made and the reactions come from the element matrices, so the
    // stiffness matrix is released as soon as the factorisation holds its triangle.
    NETICE_AL(faktor, std::move(y.rijitlik).faktor());
    // The factorisation is not given the progress object, so a cancel requested while it runs is
    // noticed here.
    if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};
    const std::vector<double> x = faktor.coz(b);
    // The factor moves into the result because burkulma reuses it for its iteration; a static
    // analysis has no further use for it.
    StatikCozum s{genislet(h, x), {}, {}, {}, std::move(faktor)};
    if (!devam(ilerleme, "Gerilmeler hesaplanıyor")) return Hata{IPTAL_EDILDI};

    Gerilmeler g =
        gerilmeler(ag, elastisite(analiz.malzeme.e, analiz.malzeme.nu), s.yer_degistirme);
    s.gerilme = std::move(g.dugum);
    s.gauss = std::move(g.gauss);
    s.von_mises.resize(s.gerilme.size());
    // Computed from the averaged nodal tensor, which is not the same as averaging the von Mises
    // values of the elements.
    for (size_t i = 0; i < s.gerilme.size(); ++i) s.von_mises[i] = von_mises(s.gerilme[i]);
    return s;
}

Gerilmeler gerilmeler(const HacimAgi& ag, const std::array<double, 36>& d,
                      const std::vector<double>& u) {
    // Produces two sets from the same displacements: raw stresses at the Gauss points, which feed
    // the geometric stiffness, and nodal averages for display.
    const size_t n = ag.dugumler.size();
    if (u.size() < 3 * n) throw IcHata("yer değiştirme düğümlerden kısa");
    Gerilmeler g;
    g.dugum.assign(n, std::array<double, 6>{});
    std::vector<uint32_t> sayac(n, 0);
    g.gauss.reserve(4 * ag.elemanlar.size());
    for (const auto& e : ag.elemanlar) {
        const ElemanGeo geo = eleman_geo(ag.dugumler, e);
        const auto ue = eleman_yer_degistirme(u, e);
        // Four entries per element in mesh order, so point q of element ei sits at 4 · ei + q.
        // burkulma indexes by that rule, and changing this order would silently mix up its
        // stresses.
        for (const auto& L : GAUSS_NOKTALARI) g.gauss.push_back(eleman::gerilme(geo, d, ue, L));
        // At each node's own coordinates, with the Jacobian there.
        for (int k = 0; k < 10; ++k) {
            const auto sg = eleman::gerilme(geo, d, ue, DUGUM_NOKTALARI[k]);
            // Components are summed here and divided by the number of sharing elements below, a
            // plain mean without volume weights: xx stresses of 90, 100 and 110 from three
            // elements give 100.
            for (int c = 0; c < 6; ++c) g.dugum[e[k]][c] += sg[c];
            ++sayac[e[k]];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // A node that belongs to no element has a zero sum and a zero count. Dividing would give
        // NaN, and statik_sonlu would then reject the whole solution.
        if (sayac[i] == 0)
            g.dugum[i] = {};
        else
            for (double& c : g.dugum[i]) c /= sayac[i];
    }
    return g;
}

std::array<double, 3> asal_gerilmeler(const std::array<double, 6>& s) {
    // Lays the six components out as the symmetric 3 × 3 tensor whose eigenvalues are the
    // principal stresses. For (50, 50, 0, 30, 0, 0) they are 80, 20 and 0.
    const std::vector<double> a = {s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2]};
    const auto oz = yogun::ozdeger(a, 3);
    std::array<double, 3> l = {oz.degerler[0], oz.degerler[1], oz.degerler[2]};
    // Descending order is part of the contract: statik_sonuc takes entry 0 as the largest and
    // entry 2 as the smallest principal stress.
    std::stable_sort(l.begin(), l.end(), std::greater<double>());
    return l;
}

// ============================================================================================
// 5. Static result
// ============================================================================================

namespace {

// Largest of non-negative values, starting at 0 and passing over NaN.
double en_buyuk(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v)
        if (x > m) m = x;
    return m;
}

// Support reaction: fixed dofs from the element forces, sliding supports from the springs.
std::array<double, 3> mesnet_tepkisi(const Analiz& analiz, const HacimAgi& ag, const Yapisal& y,
                                     const std::vector<double>& u) {
    // Rebuilds the internal forces from the element matrices, because the global stiffness was
    // given up to the factorisation and never held rows for fixed dofs.
    const DofHaritasi& h = y.harita;
    const std::vector<double> yuk = yuk_vektoru(analiz, ag);
    std::vector<double> ic(yuk.size(), 0.0);
    const auto d = elastisite(analiz.malzeme.e, analiz.malzeme.nu);
    for (const auto& e : ag.elemanlar) {
        bool degiyor = false;
        // Looking at the x axis is enough because a fixed support holds all three axes of a node.
        // Skipped elements contribute only to free nodes, whose incomplete sums are never read.
        for (uint32_t dg : e) degiyor = degiyor || !h.esleme[3 * size_t{dg}];
        if (!degiyor) continue;
        const auto ke = eleman::rijitlik(eleman_geo(ag.dugumler, e), d);
        const auto ue = eleman_yer_degistirme(u, e);
        for (int i = 0; i < 30; ++i) {
            double t = 0.0;
            for (int j = 0; j < 30; ++j) t += ke[30 * i + j] * ue[j];
            // Row i belongs to element node i / 3 and axis i % 3; row 7 is the y axis of node 2.
            ic[3 * size_t{e[i / 3]} + i % 3] += t;
        }
    }
    std::array<double, 3> r = {0, 0, 0};
    // The support supplies whatever the applied load at that dof leaves unbalanced. A bar pulled
    // with +100 N at its free end has internal forces summing to -100 N at the fixed end, which is
    // the reaction.
    for (size_t j = 0; j < yuk.size(); ++j)
        if (!h.esleme[j]) r[j % 3] += ic[j] - yuk[j];
    for (const auto& k : y.kayarlar) {
        // un is the small displacement along the normal that the spring lets through, and the
        // spring pushes back against it. With a constant of 1e12, un = 2e-10 mm gives 200 N
        // opposite to the normal.
        double un = 0.0;
        for (int c = 0; c < 3; ++c) un += u[3 * size_t{k.dugum} + c] * k.normal[c];
        for (int c = 0; c < 3; ++c) r[c] += -y.ceza * un * k.normal[c];
    }
    double m = 0.0;
    for (double x : r) m = std::max(m, std::fabs(x));
    // Components below a billionth of the largest are rounding noise and are shown as zero: (1000,
    // 2e-7, -50) has the threshold 1e-6 and becomes (1000, 0, -50).
    m *= 1e-9;
    for (double& x : r)
        if (std::fabs(x) < m || x == 0.0) x = 0.0;  // also turns -0.0 into +0.0
    return r;
}

Netice<Sonuc> statik_sonuc(const Analiz& analiz, const HacimAgi& ag, const Yapisal& y,
                           const StatikCozum& s) {
    // Works on all mesh nodes and lets skaler reduce the fields to the surface. The maxima in the
    // summary come from the full arrays, so they can exceed the largest value visible on the
    // surface when the peak lies inside.
    const size_t n = ag.dugumler.size();
    std::vector<double> toplam(n), bilesen[3], buyuk(n), kucuk(n);
    for (auto& b : bilesen) b.resize(n);
    for (size_t i = 0; i < n; ++i) {
        std::array<double, 3> u = {s.yer_degistirme[3 * i], s.yer_degistirme[3 * i + 1],
                                   s.yer_degistirme[3 * i + 2]};
        toplam[i] = uzunluk3(u);
        for (int c = 0; c < 3; ++c) bilesen[c][i] = u[c];
        const auto a = asal_gerilmeler(s.gerilme[i]);
        buyuk[i] = a[0];
        kucuk[i] = a[2];
    }
    const double akma = analiz.malzeme.akma;
    Gorunum g = gorunum(AnalizTuru::statik, ag);
    g.alan("von Mises gerilmesi", "MPa", g.skaler(s.von_mises));
    g.alan("Toplam yer değiştirme", "mm", g.skaler(toplam));
    g.alan("X yer değiştirme", "mm", g.skaler(bilesen[0]));
    g.alan("Y yer değiştirme", "mm", g.skaler(bilesen[1]));
    g.alan("Z yer değiştirme", "mm", g.skaler(bilesen[2]));
    g.alan("En büyük asal gerilme", "MPa", g.skaler(buyuk));
    g.alan("En küçük asal gerilme", "MPa", g.skaler(kucuk));
    // Without a positive yield strength there is no safety factor, so both the field and its
    // summary line are left out.
    if (akma > 0) {
        std::vector<double> emniyet(n);
        // The floor of 1e-12 avoids dividing by zero at an unstressed node, and the cap of 15
        // keeps such nodes from stretching the colour range. With a yield strength of 250, stress
        // 100 gives 2.5 and stress 5 gives 15 instead of 50. The summary line further down applies
        // the floor but not the cap.
        for (size_t i = 0; i < n; ++i)
            emniyet[i] = std::min(akma / std::max(s.von_mises[i], 1e-12), 15.0);
        g.alan("Emniyet katsayısı", "", g.skaler(emniyet));
    }
    g.sonuc.vektor = g.vektor(s.yer_degistirme);
    ag_ozeti(g, ag);
    const double vm = en_buyuk(s.von_mises);
    g.ozet("En büyük yer değiştirme", sayi(en_buyuk(toplam)) + " mm");
    g.ozet("En büyük von Mises", sayi(vm) + " MPa");
    if (akma > 0) g.ozet("En küçük emniyet katsayısı", sayi(akma / std::max(vm, 1e-12)));
    const auto r = mesnet_tepkisi(analiz, ag, y, s.yer_degistirme);
    g.ozet("Mesnet tepkisi (X, Y, Z)",
           fmt::format("{}, {}, {} N", sayi(r[0]), sayi(r[1]), sayi(r[2])));
    // A member of a local object is not moved implicitly on return, so without the explicit move
    // the result's vectors would be copied.
    return std::move(g.sonuc);
}

bool statik_sonlu(const StatikCozum& s) {
    // The tensor is checked as well because von Mises ignores equal normal stresses: (1e39, 1e39,
    // 1e39) gives 0 there, yet its components do not fit a float.
    if (!sonlu(s.yer_degistirme) || !sonlu(s.von_mises)) return false;
    for (const auto& t : s.gerilme)
        for (double x : t)
            if (!(std::fabs(x) <= kF32Sinir)) return false;
    return true;
}

// ============================================================================================
// 6. Modal and buckling
// ============================================================================================

// The mode-amplitude field: the length of each vertex's vector in the first mode shape.
void genlik_alani(Gorunum& g) {
    // Guards the front() call below. Since mod_sekli scales the longest vector to 1, the field
    // runs from 0 to 1.
    if (g.sonuc.modlar.empty()) return;
    const std::vector<Ucluf>& sekil = g.sonuc.modlar.front().sekil;
    std::vector<float> v(sekil.size());
    for (size_t i = 0; i < sekil.size(); ++i) {
        const auto& p = sekil[i];
        v[i] = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    }
    g.alan("Mod şekli genliği", "", std::move(v));
}

// Bytes of the subspace iteration's blocks: four of n × q and the node-major copies of the
// operator.
double altuzay_is_bellegi(size_t n, size_t k) {
    // The block width q is the larger of 2k and k + 8, capped at n: 5 modes use 13 columns and 10
    // modes use 20. For n = 300 000 and 10 modes that makes 48 · 300 000 · 20 = 288 million bytes.
    // Working in double avoids integer overflow.
    const double q = double(std::min(n, std::max(2 * k, k + 8)));
    return 6.0 * 8.0 * double(n) * q;
}

bool vektorler_sonlu(const std::vector<OzCift>& ciftler) {
    for (const auto& c : ciftler)
        if (!sonlu(c.vektor)) return false;
    return true;
}

// Appends the modes in order with their summary lines and the amplitude of the first.
void modlari_ekle(Gorunum& g, const DofHaritasi& h, const std::vector<OzCift>& ciftler,
                  const char* etiket, const char* birim) {
    for (size_t k = 0; k < ciftler.size(); ++k) {
        // Summary numbering starts at 1. The label arrives as an argument, hence fmt::runtime
        // instead of a checked literal. By this point lambda holds whatever the summary shows:
        // hertz from modal, a load factor from burkulma. Callers must sort first.
        g.ozet(fmt::format(fmt::runtime(etiket), k + 1), sayi(ciftler[k].lambda) + birim);
        g.sonuc.modlar.push_back(sonuc::Mod{ciftler[k].lambda, mod_sekli(g, h, ciftler[k].vektor)});
    }
}

// Solves (K + σM)φ = (ω² + σ)Mφ in place of Kφ = ω²Mφ. The mode shapes are the same, but the
// shifted matrix can be factorised even when the part is free to move and K alone is singular. The
// shift is subtracted from the eigenvalues afterwards.
Netice<Sonuc> modal(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& il) {
    // Stiffness and mass are both built from this adjacency, so the shifted mass fits into the
    // pattern the stiffness already has.
    const auto komsu = ag.komsuluk();
    NETICE_AL(y, yapisal_kur(analiz, ag, komsu, il));
    if (!devam(il, "Kütle matrisi kuruluyor")) return Hata{IPTAL_EDILDI};
    const DofHaritasi& h = y.harita;
    // The consistent mass couples equal components only: one scalar per node pair.
    DugumSeyrek m = DugumSeyrek::desen(komsu);
    // Density in t/mm³, as in yuk_vektoru. With stiffness in N/mm this makes the eigenvalues come
    // out in 1/s².
    const double rho = analiz.malzeme.yogunluk * 1e-12;
    double kutle = 0.0;
    std::array<double, 100> me{};
    for (size_t ei = 0; ei < ag.elemanlar.size(); ++ei) {
        if (blokta_iptal(il, ei)) return Hata{IPTAL_EDILDI};
        const auto& e = ag.elemanlar[ei];
        const ElemanGeo geo = eleman_geo(ag.dugumler, e);
        const auto ki = eleman::kutle_integrali(geo);  // ∫ Ni Nj dV
        for (int i = 0; i < 100; ++i) me[i] = rho * ki[i];
        m.ekle(e, me);
        kutle += rho * eleman::hacim(geo);
    }
    // A millionth of the ratio of the two diagonal sums, so the shift follows the model's scale.
    // The stiffness sum excludes the sliding springs, which are a million times stiffer and would
    // inflate it. With sums of 4e9 and 0.002 the shift is 2e6. The tiny floor avoids dividing by a
    // zero mass.
    const double kayma = 1e-6 * y.kosegen_toplami / std::max(m.kosegen_toplami(h), 1e-300);
    Seyrek a = std::move(y.rijitlik);  // K + σ M in place of K, which is not needed again
    m.seyrege_ekle(kayma, h, a);
    if (!devam(il, bilinmeyen("Çarpanlara ayırma", h.serbest))) return Hata{IPTAL_EDILDI};
    NETICE_AL(faktor, std::move(a).faktor(altuzay_is_bellegi(h.serbest, analiz.mod_sayisi)));
    NETICE_AL(ciftler, altuzay(
        faktor,
        [&m, &h](const Eigen::MatrixXd& x, Eigen::MatrixXd& yv, size_t is) {
            m.carp_blok(h, x.data(), yv.data(), size_t(x.cols()), is);
        },
        analiz.mod_sayisi, il, "Doğal frekanslar"));
    // Removes the shift, then converts ω² to hertz: 3.9478e7 gives ω ≈ 6283 and 1000 Hz. Rounding
    // can push a rigid-body mode slightly below zero, so it is clamped before the root. The
    // argument order matters: std::max returns its first argument when that is NaN, so a bad value
    // survives to the check below and is not hidden as 0.
    for (auto& c : ciftler) c.lambda = std::sqrt(std::max(c.lambda - kayma, 0.0)) / kIkiPi;
    std::vector<double> frekanslar;
    for (const auto& c : ciftler) frekanslar.push_back(c.lambda);
    // Must come before the sort, since NaN breaks the ordering the comparison has to provide.
    if (!sonlu(frekanslar) || !vektorler_sonlu(ciftler)) return Hata{kSonsuz};
    std::stable_sort(ciftler.begin(), ciftler.end(),
                     [](const auto& a1, const auto& a2) { return a1.lambda < a2.lambda; });

    Gorunum g = gorunum(AnalizTuru::modal, ag);
    ag_ozeti(g, ag);
    // The mass was summed in tonnes.
    g.ozet("Kütle", sayi(kutle * 1000) + " kg");
    modlari_ekle(g, h, ciftler, "Mod {}", " Hz");
    genlik_alani(g);
    return std::move(g.sonuc);
}

// The structural system and its static solution, checked for values the result cannot hold.
struct StatikAdim {
    // Kept so that burkulma can build the pattern of the geometric stiffness without computing the
    // adjacency again.
    std::vector<std::vector<uint32_t>> komsu;
    Yapisal y;
    StatikCozum s;
};

Netice<StatikAdim> statik_adim(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& il) {
    auto komsu = ag.komsuluk();
    NETICE_AL(y, yapisal_kur(analiz, ag, komsu, il));
    // Uses up y.rijitlik, so the y returned below still has its map and springs but no stiffness
    // matrix.
    NETICE_AL(s, statik_coz(analiz, ag, y, il));
    if (!statik_sonlu(s)) return Hata{kSonsuz};
    return StatikAdim{std::move(komsu), std::move(y), std::move(s)};
}

// Finds the factors λ by which the applied load must be multiplied for the structure to lose
// stability, from Kφ = λ(-Kg)φ, where Kg comes from the static stresses. A factor of 2.5 means
// buckling at two and a half times the load; a negative one means buckling under reversed loads.
Netice<Sonuc> burkulma(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& il) {
    NETICE_AL(adim, statik_adim(analiz, ag, il));
    const StatikCozum* s = &adim.s;
    if (!devam(il, "Geometrik rijitlik kuruluyor")) return Hata{IPTAL_EDILDI};
    const DofHaritasi& h = adim.y.harita;
    // Like the mass, the geometric stiffness couples equal components only.
    DugumSeyrek kg = DugumSeyrek::desen(adim.komsu);
    std::array<double, 100> ke;
    for (size_t ei = 0; ei < ag.elemanlar.size(); ++ei) {
        if (blokta_iptal(il, ei)) return Hata{IPTAL_EDILDI};
        const auto& e = ag.elemanlar[ei];
        const ElemanGeo geo = eleman_geo(ag.dugumler, e);
        std::fill(ke.begin(), ke.end(), 0.0);
        for (int q = 0; q < 4; ++q) {
            const NoktaGeo nokta = geo.noktada(GAUSS_NOKTALARI[q]);
            const auto& gr = nokta.dn;
            // The four Gauss points share the weight equally, so for an element with a constant
            // Jacobian the weights add up to its volume.
            const double w = 0.25 * nokta.hacim;
            // Relies on gerilmeler storing four points per element in mesh order and on the same
            // GAUSS_NOKTALARI sequence.
            const auto& v = s->gauss[4 * ei + q];
            const double S[3][3] = {{v[0], v[3], v[5]}, {v[3], v[1], v[4]}, {v[5], v[4], v[2]}};
            // Holds stress times shape gradient for each node, computed once per node, so the 10 ×
            // 10 loop below needs just a dot product to form ∇Ni · S · ∇Nj.
            std::array<std::array<double, 3>, 10> sg;
            for (int j = 0; j < 10; ++j)
                for (int r = 0; r < 3; ++r)
                    sg[j][r] = S[r][0] * gr[j][0] + S[r][1] * gr[j][1] + S[r][2] * gr[j][2];
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    ke[10 * i + j] +=
                        w * (gr[i][0] * sg[j][0] + gr[i][1] * sg[j][1] + gr[i][2] * sg[j][2]);
        }
        kg.ekle(e, ke);
    }
    NETICE_AL(ciftler, altuzay(
        s->faktor,
        [&kg, &h](const Eigen::MatrixXd& x, Eigen::MatrixXd& yv, size_t is) {
            kg.carp_blok(h, x.data(), yv.data(), size_t(x.cols()), is);
            // The minus sign belongs to the eigenproblem: it makes the factor positive when the
            // load as applied leads towards buckling.
            yv = -yv;
        },
        analiz.mod_sayisi, il, "Burkulma modları"));
    if (!vektorler_sonlu(ciftler)) return Hata{kSonsuz};
    // Sorting by magnitude puts the load level closest to zero first, whatever its direction: -1.5
    // comes before 2.
    std::stable_sort(ciftler.begin(), ciftler.end(), [](const auto& a1, const auto& a2) {
        return std::fabs(a1.lambda) < std::fabs(a2.lambda);
    });

    Gorunum g = gorunum(AnalizTuru::burkulma, ag);
    ag_ozeti(g, ag);
    modlari_ekle(g, h, ciftler, "Mod {} yük çarpanı", "");
    g.alan("von Mises gerilmesi (statik)", "MPa", g.skaler(s->von_mises));
    genlik_alani(g);
    return std::move(g.sonuc);
}

// ============================================================================================
// 7. Steady-state thermal
// ============================================================================================

constexpr char kIsilTekil[] = "Isıl matris tekil: en az bir sıcaklık ya da taşınım koşulu gerekli";

// Holds references to the map, held temperatures, matrix and right-hand side owned by isil. All
// terms must be added before isil moves the matrix into the factorisation and overwrites the
// temperatures.
struct IsilSistem {
    const DofHaritasi& harita;
    const std::vector<double>& sabit_t;
    Seyrek& matris;
    std::vector<double>& sag;

    // Adds the free-free part; moves the fixed columns to the right-hand side.
    template <size_t N>
    void ekle(const std::array<uint32_t, N>& dugumler, const std::vector<double>& a) {
        // N is 10 for a tetrahedron and 6 for a boundary triangle; `a` is the N × N matrix row by
        // row.
        std::array<std::optional<uint32_t>, N> denk;
        for (size_t i = 0; i < N; ++i) denk[i] = harita.esleme[dugumler[i]];
        matris.ekle(denk, a);
        for (size_t i = 0; i < N; ++i) {
            if (!denk[i]) continue;
            // A held neighbour's temperature is known, so its product with the matrix entry moves
            // across the equation: an entry of 5 and a held 80 °C take 400 off the free node's
            // right-hand side. Without this a non-zero held temperature would have no effect on
            // its neighbours.
            for (size_t j = 0; j < N; ++j)
                if (!denk[j]) sag[*denk[i]] -= a[N * i + j] * sabit_t[dugumler[j]];
        }
    }
    void kaynak(uint32_t dugum, double q) {
        // Heat entering a held node has no equation to go into, since its temperature is already
        // given.
        if (const auto& d = harita.esleme[dugum]) sag[*d] += q;
    }
};

// Temperatures held by the temperature conditions; a later condition wins on a shared node.
struct TutulanSicakliklar {
    std::vector<bool> sabit;
    std::vector<double> t;  // the held value, 0 elsewhere
};

TutulanSicakliklar tutulan_sicakliklar(const Analiz& analiz, const HacimAgi& ag) {
    const size_t n = ag.dugumler.size();
    TutulanSicakliklar h{std::vector<bool>(n, false), std::vector<double>(n, 0.0)};
    for (const auto& kosul : analiz.kosullar)
        if (const auto* s = std::get_if<Kosul::Sicaklik>(&kosul.cesit))
            for (uint32_t d : yuz_dugumleri(ag, s->yuzler)) {
                h.sabit[d] = true;
                h.t[d] = s->t;
            }
    return h;
}

// The conduction matrix of every element (k in W/(mm·K)); false when cancelled on the way.
bool iletim_ekle(IsilSistem& sis, const HacimAgi& ag, double k, const Ilerleme& il) {
    std::vector<double> ke(100);
    for (size_t ei = 0; ei < ag.elemanlar.size(); ++ei) {
        if (blokta_iptal(il, ei)) return false;
        const auto& e = ag.elemanlar[ei];
        const ElemanGeo geo = eleman_geo(ag.dugumler, e);
        // The buffer is reused between elements and filled with +=, so it has to be cleared each
        // time.
        std::fill(ke.begin(), ke.end(), 0.0);
        for (const auto& L : GAUSS_NOKTALARI) {
            const NoktaGeo nokta = geo.noktada(L);
            const auto& g = nokta.dn;
            const double w = 0.25 * nokta.hacim;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    ke[10 * i + j] +=
                        w * k * (g[i][0] * g[j][0] + g[i][1] * g[j][1] + g[i][2] * g[j][2]);
        }
        sis.ekle(e, ke);
    }
    return true;
}

// Heat flux, convection and heat generation. True when some convection film conducts: without
// it (or a held temperature) the matrix is singular, and rounding can still let the
// factorisation through, so the caller decides on this.
bool isil_kosullari_ekle(IsilSistem& sis, const Analiz& analiz, const HacimAgi& ag) {
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    // The 6 × 6 table of ∫ Ni Nj dA per unit area. Flat triangles differ by their area alone, so
    // one table serves them all; curved ones bring their own products.
    const auto p6 = eleman::carpim_integrali(3);
    bool tasinim_var = false;
    std::vector<double> he(36);
    for (const auto& kosul : analiz.kosullar) {
        if (const auto* a = std::get_if<Kosul::IsiAkisi>(&kosul.cesit)) {
            // Converts W/m² to W/mm². A flux of 1000 on a flat 6 mm² triangle gives 0.001 · 6 / 3
            // = 0.002 W at each mid-edge node, and a positive value heats the body.
            const double q = a->q * 1e-6;
            for (size_t i = 0; i < m; ++i) {
                if (!yuz_listede(a->yuzler, ag.ucgen_yuzleri[i])) continue;
                if (const auto x = egri_ucgen(ag, i)) {
                    const auto s = eleman::ucgen_integralleri(*x);
                    for (int j = 0; j < 6; ++j) sis.kaynak(ag.sinir_ucgenleri[i][j], q * s.pay[j]);
                    continue;
                }
                const double alan = ag.ucgen_alan_normal(i).first;
                for (int j = 3; j < 6; ++j) sis.kaynak(ag.sinir_ucgenleri[i][j], q * alan / 3);
            }
        } else if (const auto* ta = std::get_if<Kosul::Tasinim>(&kosul.cesit)) {
            // Converts W/(m²·K) to W/(mm²·K). The film heat h · (T_ortam - T) is split: the
            // unknown T goes into the matrix and the ambient part into the right-hand side.
            const double hh = ta->h * 1e-6;
            for (size_t i = 0; i < m; ++i) {
                if (!yuz_listede(ta->yuzler, ag.ucgen_yuzleri[i])) continue;
                if (const auto x = egri_ucgen(ag, i)) {
                    const auto s = eleman::ucgen_integralleri(*x);
                    if (hh * s.alan != 0) tasinim_var = true;
                    for (int j = 0; j < 36; ++j) he[j] = hh * s.carpim[j];
                    sis.ekle(ag.sinir_ucgenleri[i], he);
                    for (int j = 0; j < 6; ++j)
                        sis.kaynak(ag.sinir_ucgenleri[i][j], hh * ta->t_ortam * s.pay[j]);
                    continue;
                }
                const double alan = ag.ucgen_alan_normal(i).first;
                // A film with zero coefficient or zero area does not tie the temperature to
                // anything, so it does not count as convection.
                if (hh * alan != 0) tasinim_var = true;
                for (int j = 0; j < 36; ++j) he[j] = hh * alan * p6[j];
                sis.ekle(ag.sinir_ucgenleri[i], he);
                // For h = 50, an ambient temperature of 20 °C and a 6 mm² triangle, each mid-edge
                // node receives 5e-5 · 20 · 6 / 3 = 0.002 W.
                for (int j = 3; j < 6; ++j)
                    sis.kaynak(ag.sinir_ucgenleri[i][j], hh * ta->t_ortam * alan / 3);
            }
        } else if (const auto* u = std::get_if<Kosul::IsiUretimi>(&kosul.cesit)) {
            // Converts W/m³ to W/mm³. The source applies to the whole mesh, with no selection of
            // faces or elements.
            const double q = u->q * 1e-9;
            for (const auto& e : ag.elemanlar) {
                const auto pay = eleman::hacim_payi(eleman_geo(ag.dugumler, e));  // ∫ Ni dV
                for (int j = 0; j < 10; ++j) sis.kaynak(e[j], q * pay[j]);
            }
        }
    }
    return tasinim_var;
}

// Magnitude of the heat flux −k ∇T per node (W/m²), averaged over the elements sharing it.
std::vector<double> isi_akisi(const HacimAgi& ag, const std::vector<double>& t, double k) {
    const size_t n = ag.dugumler.size();
    std::vector<std::array<double, 3>> aki_toplam(n, {0, 0, 0});
    std::vector<uint32_t> sayac(n, 0);
    for (const auto& e : ag.elemanlar) {
        const ElemanGeo geo = eleman_geo(ag.dugumler, e);
        for (int k2 = 0; k2 < 10; ++k2) {
            const auto g = geo.noktada(DUGUM_NOKTALARI[k2]).dn;
            std::array<double, 3> grad = {0, 0, 0};
            for (int j = 0; j < 10; ++j)
                for (int c = 0; c < 3; ++c) grad[c] += t[e[j]] * g[j][c];
            // Vectors are added before any length is taken, so opposite fluxes from neighbouring
            // elements cancel instead of adding up.
            for (int c = 0; c < 3; ++c) aki_toplam[e[k2]][c] += -k * grad[c];
            ++sayac[e[k2]];
        }
    }
    std::vector<double> aki(n, 0.0);
    // Converts W/mm² to W/m². Two elements with x fluxes of 0.003 and 0.001 give 0.004 / 2 · 1e6 =
    // 2000 W/m². A node in no element keeps 0.
    for (size_t i = 0; i < n; ++i)
        if (sayac[i] > 0) aki[i] = uzunluk3(aki_toplam[i]) / sayac[i] * 1e6;
    return aki;
}

Netice<Sonuc> isil(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& il) {
    if (!devam(il, "Isıl matris kuruluyor")) return Hata{IPTAL_EDILDI};
    // Converts W/(m·K) to W/(mm·K), so 50 becomes 0.05. The negated test below rejects NaN along
    // with zero and negative values.
    const double k = analiz.malzeme.iletkenlik * 0.001;
    if (!(k > 0)) return Hata{"Isıl analiz için ısıl iletkenlik gerekli"};
    const size_t n = ag.dugumler.size();
    // `t` starts as the held temperatures and is replaced by the full field after the solve. The
    // element terms read it in between, so it must not change until they have all been added.
    auto [sabit, t] = tutulan_sicakliklar(analiz, ag);
    const DofHaritasi h = DofHaritasi::yeni(n, 1, sabit);
    Seyrek km = Seyrek::desen(ag.komsuluk(), h);
    std::vector<double> sag(h.serbest, 0.0);
    IsilSistem sis{h, t, km, sag};
    if (!iletim_ekle(sis, ag, k, il)) return Hata{IPTAL_EDILDI};
    const bool tasinim_var = isil_kosullari_ekle(sis, analiz, ag);

    // When the conditions hold every node, `t` is already the complete answer and there is nothing
    // to factorise.
    if (h.serbest > 0) {
        if (!devam(il, bilinmeyen(kDenklemCozuluyor, h.serbest))) return Hata{IPTAL_EDILDI};
        // serbest == n means that no temperature is held. With no conducting film either, the
        // temperature level is undetermined, since adding a constant everywhere changes no flux.
        if (h.serbest == n && !tasinim_var) return Hata{kIsilTekil};
        auto f = std::move(km).faktor();  // the right-hand side is already made
        // A memory failure keeps its own message; any other factorisation failure is reported as a
        // missing temperature or convection condition.
        if (!f) return Hata{bellek_hatasi_mi(f.hata()) ? f.hata() : std::string(kIsilTekil)};
        t = genislet(h, f->coz(sag), &t);
    }
    if (!devam(il, "Isı akısı hesaplanıyor")) return Hata{IPTAL_EDILDI};
    const std::vector<double> aki = isi_akisi(ag, t, k);
    if (!sonlu(t) || !sonlu(aki)) return Hata{kSonsuz};

    // The limits start at opposite extremes so that the first temperature replaces both. The range
    // covers interior nodes too, so it can be wider than what the surface shows.
    double en_dusuk = std::numeric_limits<double>::max(), en_yuksek = -en_dusuk;
    for (double x : t) {
        if (x < en_dusuk) en_dusuk = x;
        if (x > en_yuksek) en_yuksek = x;
    }
    Gorunum g = gorunum(AnalizTuru::isil, ag);
    g.alan("Sıcaklık", "°C", g.skaler(t));
    g.alan("Isı akısı", "W/m²", g.skaler(aki));
    ag_ozeti(g, ag);
    g.ozet("Sıcaklık aralığı", sayi(en_dusuk) + " … " + sayi(en_yuksek) + " °C");
    g.ozet("En büyük ısı akısı", sayi(en_buyuk(aki)) + " W/m²");
    return std::move(g.sonuc);
}

// ============================================================================================
// 8. Driver
// ============================================================================================

Netice<Sonuc> statik(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& il) {
    NETICE_AL(adim, statik_adim(analiz, ag, il));
    return statik_sonuc(analiz, ag, adim.y, adim.s);
}

Netice<Sonuc> coz_ic(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& il) {
    NETICE_DENE(analiz.denetle());
    // Limits the iterator range below to triangles the analyses will really visit.
    const size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    std::unordered_set<uint32_t> var(ag.ucgen_yuzleri.begin(), ag.ucgen_yuzleri.begin() + m);
    var.erase(0);  // triangles the face matcher could not place
    // A face number absent from the mesh would simply match no triangle, and its support or load
    // would vanish without a word. Conditions that return no face list are passed over.
    for (const auto& kosul : analiz.kosullar)
        if (const auto* yuzler = kosul.yuzler())
            for (uint32_t yuz : *yuzler)
                if (!var.count(yuz))
                    return Hata{fmt::format(
                        "Yüz {} ağda bulunamadı (model değişmiş olabilir); koşulu yeniden seçin",
                        yuz)};
    switch (analiz.tur) {
        case AnalizTuru::statik:
            return statik(analiz, ag, il);
        case AnalizTuru::modal:
            return modal(analiz, ag, il);
        case AnalizTuru::isil:
            return isil(analiz, ag, il);
        case AnalizTuru::burkulma:
            return burkulma(analiz, ag, il);
    }
    // Reached when tur holds a value outside the four cases. Leaving out a default lets compilers
    // warn when a new enumerator is not handled above.
    return Hata{BILINMEYEN_ANALIZ_TURU};
}

}  // namespace

// Exceptions from the analysis stop here and become a Hata, so callers have one way of learning
// about failure.
Netice<Sonuc> coz(const Analiz& analiz, const HacimAgi& ag, const Ilerleme& ilerleme) {
    try {
        return coz_ic(analiz, ag, ilerleme);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler has to stand first for memory
        // exhaustion to get its own message.
        return Hata{std::string(BELLEK_YETERSIZ)};
    } catch (const std::exception& h) {  // IcHata among them
        return Hata{fmt::format("İç hata: {}", h.what())};
    } catch (...) {
        return Hata{std::string("İç hata: bilinmeyen")};
    }
}

}  // namespace cozum
