/*
 * Checks the step that turns a linear tetrahedral mesh into one with ten-node tetrahedra and
 * six-node boundary triangles, and the volume, area, normal and neighbour helpers that work on the
 * result. Small hand-made meshes pin the node order, the sharing of mid-nodes, the turning of
 * inverted elements and of triangles, and the exact error sentences. A sheared grid at the end
 * tests the same rules together through its total volume and its closed surface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "ag.h"
#include "cozum.h"
#include "izgara.h"

namespace {

using ag::Nokta;

// Corner order 0, 1, 2, 3 has positive volume (1/6), and the edge midpoints are exact in binary,
// so results can be compared with ==.
const std::vector<Nokta> BIRIM_TET{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Swapping a and b gives the same bits, so the exact comparisons below don't depend on the
// direction in which an edge is walked.
Nokta orta(const Nokta& a, const Nokta& b) {
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

double nokta(const Nokta& a, const Nokta& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Every TRI6 mid-node sits at its edge's midpoint and every TET10 mid-node at its edge's.
void orta_dugumleri_denetle(const HacimAgi& q) {
    // Entry k names the two corners whose midpoint is element node 4 + k; node 7, for example,
    // lies between corners 0 and 3.
    constexpr std::array<std::array<int, 2>, 6> tet_kenar{{{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
    for (const auto& e : q.elemanlar)
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(q.dugumler[e[4 + k]],
                      orta(q.dugumler[e[tet_kenar[k][0]]], q.dugumler[e[tet_kenar[k][1]]]));
    // The same for triangles: node 3 + k lies on edge k, so node 5 is between corners 0 and 2.
    constexpr std::array<std::array<int, 2>, 3> ucgen_kenar{{{0, 1}, {1, 2}, {0, 2}}};
    for (const auto& u : q.sinir_ucgenleri)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(q.dugumler[u[3 + k]],
                      orta(q.dugumler[u[ucgen_kenar[k][0]]], q.dugumler[u[ucgen_kenar[k][1]]]));
}

TEST(IkinciDerece, TekDortyuzlununYuzleriEksikKoselerindenDisaBakar) {
    // The four faces in several corner orders, both turning senses among them.
    const std::vector<std::vector<std::array<std::uint32_t, 3>>> duzenler{
        {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}},
        {{3, 2, 1}, {2, 0, 3}, {3, 1, 0}, {1, 0, 2}},
        {{2, 3, 1}, {0, 3, 2}, {1, 3, 0}, {2, 1, 0}},
    };
    for (const auto& ucgenler : duzenler) {
        // Four different face numbers show that each triangle keeps its own number and place, even
        // when its corners are reordered.
        DogrusalAg d{BIRIM_TET, {{0, 1, 2, 3}}, ucgenler, {11, 12, 13, 14}};
        auto q = d.ikinci_derece();
        ASSERT_TRUE(q) << q.hata();
        EXPECT_EQ(q->dugumler.size(), 10u);
        ASSERT_EQ(q->elemanlar.size(), 1u);
        EXPECT_EQ(q->elemanlar[0], (std::array<std::uint32_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        ASSERT_EQ(q->sinir_ucgenleri.size(), 4u);
        EXPECT_EQ(q->ucgen_yuzleri, (std::vector<std::uint32_t>{11, 12, 13, 14}));
        for (std::size_t t = 0; t < 4; ++t) {
            const auto& u = q->sinir_ucgenleri[t];
            // The corner numbers add up to 6, so subtracting the three in the triangle leaves the
            // opposite corner: {1, 2, 3} gives 0.
            std::uint32_t eksik = 0 + 1 + 2 + 3 - u[0] - u[1] - u[2];
            const auto [alan, n] = q->ucgen_alan_normal(t);
            EXPECT_GT(alan, 0);
            const Nokta p0 = q->dugumler[u[0]], pe = q->dugumler[eksik];
            // A negative dot product means the normal points away from the opposite corner, that
            // is, out of the element.
            EXPECT_LT(nokta(n, {pe[0] - p0[0], pe[1] - p0[1], pe[2] - p0[2]}), 0) << "triangle " << t;
        }
        orta_dugumleri_denetle(*q);
    }
}

TEST(IkinciDerece, TersDortyuzlununBirVeIkiKoseleriYerDegistirir) {
    // Order 0, 2, 1, 3 has negative volume; exchanging positions 1 and 2 restores 0, 1, 2, 3. The
    // mid-nodes must follow the new order, not the given one.
    DogrusalAg d{BIRIM_TET, {{0, 2, 1, 3}}, {}, {}};
    auto q = d.ikinci_derece();
    ASSERT_TRUE(q) << q.hata();
    EXPECT_EQ(q->elemanlar[0], (std::array<std::uint32_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_GT(ag::tet_hacmi(q->dugumler, q->elemanlar[0]), 0);
    EXPECT_EQ(q->dugumler[4], orta(BIRIM_TET[0], BIRIM_TET[1]));
    EXPECT_EQ(q->dugumler[5], orta(BIRIM_TET[1], BIRIM_TET[2]));
    EXPECT_EQ(q->dugumler[9], orta(BIRIM_TET[2], BIRIM_TET[3]));

    // Another inverted order: its corners 1 and 2 are exchanged the same way.
    DogrusalAg ters{BIRIM_TET, {{1, 0, 2, 3}}, {}, {}};
    auto r = ters.ikinci_derece();
    ASSERT_TRUE(r);
    // 1, 0, 2, 3 becomes 1, 2, 0, 3, so the first mid-node now lies between nodes 1 and 2.
    EXPECT_EQ(r->elemanlar[0][0], 1u);
    EXPECT_EQ(r->elemanlar[0][1], 2u);
    EXPECT_EQ(r->elemanlar[0][2], 0u);
    EXPECT_EQ(r->dugumler[4], orta(BIRIM_TET[1], BIRIM_TET[2]));
}

TEST(IkinciDerece, OrtakYuzOrtaDugumleriniPaylasir) {
    std::vector<Nokta> p = BIRIM_TET;
    p.push_back({1, 1, 1});
    DogrusalAg d{p, {{0, 1, 2, 3}, {1, 2, 3, 4}}, {}, {}};
    auto q = d.ikinci_derece();
    ASSERT_TRUE(q) << q.hata();
    // Five corners plus nine edges: six per tetrahedron, less the three edges of the shared face.
    EXPECT_EQ(q->dugumler.size(), 14u);
    const auto& a = q->elemanlar[0];
    const auto& b = q->elemanlar[1];
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> kenarlar;
    constexpr std::array<std::array<int, 2>, 6> tk{{{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}};
    for (const auto* e : {&a, &b})
        for (std::size_t k = 0; k < 6; ++k) {
            auto u = (*e)[tk[k][0]], v = (*e)[tk[k][1]];
            // The key is the edge with its smaller node first. try_emplace keeps the mid-node seen
            // first, so the second element has to name the same node for a shared edge.
            auto [yer, yeni] = kenarlar.try_emplace({std::min(u, v), std::max(u, v)}, (*e)[4 + k]);
            EXPECT_EQ(yer->second, (*e)[4 + k]);
        }
    EXPECT_EQ(kenarlar.size(), 9u);
    for (const auto& e : q->elemanlar) EXPECT_GT(ag::tet_hacmi(q->dugumler, e), 0);
}

TEST(IkinciDerece, YuzOlmayanUcgenAtilirYuzNumaralariHizaliKalir) {
    std::vector<Nokta> p = BIRIM_TET;
    p.push_back({1, 1, 1});
    // Triangle {1, 2, 4} is no face of the only tetrahedron. It must go together with its number
    // 8, leaving 7 and 9 beside the right triangles.
    DogrusalAg d{p, {{0, 1, 2, 3}}, {{0, 1, 2}, {1, 2, 4}, {0, 1, 3}}, {7, 8, 9}};
    auto q = d.ikinci_derece();
    ASSERT_TRUE(q) << q.hata();
    ASSERT_EQ(q->sinir_ucgenleri.size(), 2u);
    EXPECT_EQ(q->ucgen_yuzleri, (std::vector<std::uint32_t>{7, 9}));
    // Corners are sorted before comparing because turning a triangle outwards may change their
    // order.
    auto kume = [](const std::array<std::uint32_t, 6>& u) {
        std::array<std::uint32_t, 3> k{u[0], u[1], u[2]};
        std::sort(k.begin(), k.end());
        return k;
    };
    EXPECT_EQ(kume(q->sinir_ucgenleri[1]), (std::array<std::uint32_t, 3>{0, 1, 3}));
}

TEST(IkinciDerece, EksikYuzNumaralariSifirOlur) {
    // One number for three triangles: the two without a number get 0 instead of failing.
    DogrusalAg d{BIRIM_TET, {{0, 1, 2, 3}}, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}}, {5}};
    auto q = d.ikinci_derece();
    ASSERT_TRUE(q) << q.hata();
    EXPECT_EQ(q->ucgen_yuzleri, (std::vector<std::uint32_t>{5, 0, 0}));
}

TEST(IkinciDerece, BozukGirdiKendiCumlesiniAlir) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Nokta> uc = BIRIM_TET;
    uc.push_back({1, 1, 1});
    uc.push_back({2, 0, 0});
    uc.push_back({0, 2, 0});
    struct Durum {
        const char* ad;
        DogrusalAg ag;
        const char* metin;
    };
    // The rows with two faults pin the order of the checks: missing elements come before bad
    // indices, and bad indices before bad coordinates. The coplanar element stands last, so a
    // check of the first element alone would miss it; its nodes 0, 1, 2 and 5 all have z = 0.
    const std::vector<Durum> durumlar{
        {"no tetrahedra", {BIRIM_TET, {}, {{0, 1, 2}}, {1}}, "Ağda eleman yok"},
        {"no tetrahedra but a bad index", {BIRIM_TET, {}, {{0, 1, 9}}, {1}}, "Ağda eleman yok"},
        {"tetrahedron index = node count", {BIRIM_TET, {{0, 1, 2, 4}}, {}, {}},
         "Ağ bozuk: düğüm numarası geçersiz"},
        {"triangle index = node count", {BIRIM_TET, {{0, 1, 2, 3}}, {{0, 1, 4}}, {1}},
         "Ağ bozuk: düğüm numarası geçersiz"},
        {"bad index before bad coordinate",
         {{{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 7}}, {}, {}},
         "Ağ bozuk: düğüm numarası geçersiz"},
        {"NaN coordinate", {{{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 3}}, {}, {}},
         "Ağ bozuk: düğüm koordinatı geçersiz"},
        {"infinite coordinate",
         {{{inf, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2, 3}}, {}, {}},
         "Ağ bozuk: düğüm koordinatı geçersiz"},
        {"unused node with NaN", {{BIRIM_TET[0], BIRIM_TET[1], BIRIM_TET[2], BIRIM_TET[3], {0, nan, 0}},
                                  {{0, 1, 2, 3}}, {}, {}},
         "Ağ bozuk: düğüm koordinatı geçersiz"},
        {"coplanar third tetrahedron", {uc, {{0, 1, 2, 3}, {1, 2, 3, 4}, {0, 1, 2, 5}}, {}, {}},
         "Ağda hacmi sıfır eleman var"},
        {"repeated corner", {BIRIM_TET, {{0, 1, 1, 3}}, {}, {}}, "Ağda hacmi sıfır eleman var"},
    };
    for (const auto& d : durumlar) {
        auto q = d.ag.ikinci_derece();
        ASSERT_FALSE(q) << d.ad;
        EXPECT_EQ(q.hata(), d.metin) << d.ad;
    }
}

TEST(IkinciDerece, CokKucukHacimReddedilirKucukSaglamElemanGecer) {
    // Volume 1e-31 mm³ (below the limit) and 1e-27 mm³ (a small but real element).
    const double s1 = std::cbrt(6e-31), s2 = std::cbrt(6e-27);
    // A corner tetrahedron with legs s has volume s³/6, hence the cube root of six times the
    // volume. The legs are about 8.4e-11 and 1.8e-9 mm, and the limit has to fall between the two
    // volumes.
    for (auto [s, iyi] : {std::pair{s1, false}, std::pair{s2, true}}) {
        DogrusalAg d{{{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {0, 0, s}}, {{0, 1, 2, 3}}, {}, {}};
        EXPECT_EQ(bool(d.ikinci_derece()), iyi) << s;
    }
}

TEST(HacimAgiAraclari, KomsularVeUcgenAlanNormali) {
    std::vector<Nokta> p = BIRIM_TET;
    p.push_back({5, 5, 5});  // used by no element
    DogrusalAg d{p, {{0, 1, 2, 3}}, {{0, 1, 2}}, {1}};
    auto q = d.ikinci_derece();
    ASSERT_TRUE(q) << q.hata();
    const auto k = q->komsuluk();
    // Five given nodes plus six mid-nodes. The unused node 4 keeps its index and has no
    // neighbours, so the mid-nodes start at 5.
    ASSERT_EQ(k.size(), 11u);
    EXPECT_TRUE(k[4].empty());
    // A node counts as its own neighbour, and the list is ascending.
    EXPECT_EQ(k[0], (std::vector<std::uint32_t>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10}));

    const auto [alan, n] = q->ucgen_alan_normal(0);
    EXPECT_DOUBLE_EQ(alan, 0.5);
    // The element lies above z = 0, so outward is -z; corners taken as 0, 1, 2 would give +z.
    EXPECT_EQ(n, (Nokta{0, 0, -1}));

    // Filled by hand with a repeated corner: zero area must give a zero normal rather than NaN
    // from a division by zero length.
    HacimAgi bozuk;
    bozuk.dugumler = {{0, 0, 0}, {1, 1, 1}};
    bozuk.sinir_ucgenleri = {{0, 0, 1, 0, 0, 0}};
    const auto [a0, n0] = bozuk.ucgen_alan_normal(0);
    EXPECT_EQ(a0, 0.0);
    EXPECT_EQ(n0, (Nokta{0, 0, 0}));
    EXPECT_THROW((void)bozuk.ucgen_alan_normal(1), cozum::IcHata);
}

TEST(IkinciDerece, TersElemanliKaymisIzgaraKapaliDisaBakanAgOlur) {
    // A sheared box: volume = 6 × 5 × 4 (shear keeps the volume).
    auto d = izgara::olustur(6, 5, 4, [](double u, double v, double w) {
        // The map is triangular, so its determinant is 6 × 5 × 4 = 120 whatever the shear terms
        // are.
        return Nokta{6 * u + 1.5 * v + 0.5 * w, 5 * v + 0.7 * w, 4 * w};
    });
    // Inverts one tetrahedron in three; the conversion has to turn them back for the volumes below
    // to be positive.
    for (std::size_t t = 0; t < d.tetler.size(); t += 3) std::swap(d.tetler[t][1], d.tetler[t][2]);
    auto q = d.ikinci_derece();
    ASSERT_TRUE(q) << q.hata();
    // Six tetrahedra in each of the 6 × 5 × 4 cells, 720 in all.
    ASSERT_EQ(q->elemanlar.size(), 6u * 5 * 4 * 6);
    EXPECT_EQ(q->sinir_ucgenleri.size(), d.sinir_ucgenleri.size());
    double hacim = 0;
    for (const auto& e : q->elemanlar) {
        const double v = ag::tet_hacmi(q->dugumler, e);
        EXPECT_GT(v, 0);
        hacim += v;
    }
    EXPECT_NEAR(hacim, 120.0, 1e-11);
    orta_dugumleri_denetle(*q);

    Nokta toplam_an{0, 0, 0};
    double akis = 0;
    for (std::size_t t = 0; t < q->sinir_ucgenleri.size(); ++t) {
        const auto [a, n] = q->ucgen_alan_normal(t);
        const auto& u = q->sinir_ucgenleri[t];
        Nokta g{0, 0, 0};
        for (int c = 0; c < 3; ++c)
            for (int j = 0; j < 3; ++j) g[j] += q->dugumler[u[c]][j] / 3;
        // Area times outward normal sums to zero over a closed surface, so a missing or wrongly
        // turned triangle shows up here.
        for (int j = 0; j < 3; ++j) toplam_an[j] += a * n[j];
        // By the divergence theorem the flux of the position vector is three times the volume,
        // here 360. The centroid value is exact on a flat triangle because the field is linear. If
        // all triangles faced inwards, the sum above would still be zero, but this one would be
        // negative.
        akis += nokta(g, n) * a;
    }
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(toplam_an[j], 0.0, 1e-12);
    EXPECT_NEAR(akis / 3, 120.0, 1e-12 * 120);
}

}  // namespace
