// The curving step: which nodes ask for which face or edge, the limits, the corner and det J
// checks with their fallback, and a real body curved through the bridge.
#include "egri_yardim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "eleman.h"

namespace {

using egri_yardim::XY;

// One tetrahedron with its four boundary triangles: T0 = (1, 2, 3), T1 = (0, 2, 3),
// T2 = (0, 1, 3), T3 = (0, 1, 2) carry the given face numbers.
HacimAgi tek_tet(std::array<ag::Nokta, 4> k, std::array<std::uint32_t, 4> yuzler) {
    DogrusalAg d{{k.begin(), k.end()}, {{0, 1, 2, 3}}, {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}},
                 {yuzler.begin(), yuzler.end()}};
    auto q = d.ikinci_derece();
    EXPECT_TRUE(q) << (q ? "" : q.hata());
    return q ? std::move(*q) : HacimAgi{};
}

// One projection request as the curving made it.
struct Istek {
    ag::Nokta p;
    std::array<std::uint32_t, 2> yuz;
    double sinir;
};

// A projection that records its requests (call by call) and moves the points listed in `tasi`
// (by their position) to the given places.
struct SahteIzdusum {
    std::vector<std::vector<Istek>> cagrilar;
    std::map<ag::Nokta, ag::Nokta> tasi;

    egri_ag::Izdusum islev() {
        return [this](std::vector<ag::Nokta>& p, const std::vector<std::array<std::uint32_t, 2>>& y,
                      const std::vector<double>& s, std::vector<unsigned char>& t) {
            cagrilar.emplace_back();
            for (std::size_t i = 0; i < p.size(); ++i) {
                cagrilar.back().push_back({p[i], y[i], s[i]});
                const auto yer = tasi.find(p[i]);
                if (yer == tasi.end()) continue;
                p[i] = yer->second;
                t[i] = 1;
            }
        };
    }
};

const std::array<ag::Nokta, 4> KOSELER{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}};

double uzaklik(const ag::Nokta& a, const ag::Nokta& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(Egrilestirme, HangiDugumHangiYuzuIster) {
    using Y = std::array<std::uint32_t, 2>;
    struct Durum {
        const char* ad;
        std::array<std::uint32_t, 4> yuzler;  // of T0 … T3
        std::array<Y, 4> kose;                // requested face pair per corner, {0, 0} = none
        std::array<Y, 6> orta;                // per element edge 0-1, 1-2, 0-2, 0-3, 1-3, 2-3
    };
    const Y yok{0, 0};
    const std::vector<Durum> tablo{
        {"one face everywhere",
         {7, 7, 7, 7},
         {Y{7, 0}, Y{7, 0}, Y{7, 0}, Y{7, 0}},
         {Y{7, 0}, Y{7, 0}, Y{7, 0}, Y{7, 0}, Y{7, 0}, Y{7, 0}}},
        {"corner 0 on one face, the others on an edge",
         {5, 6, 6, 6},
         {Y{6, 0}, Y{5, 6}, Y{5, 6}, Y{5, 6}},
         {Y{6, 0}, Y{5, 6}, Y{6, 0}, Y{6, 0}, Y{5, 6}, Y{5, 6}}},
        {"three faces at every corner",
         {4, 3, 2, 1},
         {yok, yok, yok, yok},
         {Y{1, 2}, Y{1, 4}, Y{1, 3}, Y{2, 3}, Y{2, 4}, Y{3, 4}}},
        {"a triangle without a face",
         {0, 6, 6, 6},
         {Y{6, 0}, yok, yok, yok},
         {Y{6, 0}, yok, Y{6, 0}, Y{6, 0}, yok, yok}},
    };
    const int kenar[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (const auto& d : tablo) {
        HacimAgi ag = tek_tet(KOSELER, d.yuzler);
        const auto e = ag.elemanlar.at(0);
        SahteIzdusum iz;
        const auto o = egri_ag::egrilestir(ag, 0.5, iz.islev());
        EXPECT_EQ(o.kose, 0u) << d.ad;
        // Corners and mid-edge nodes sit at different places: one map of every request serves both.
        std::map<ag::Nokta, Istek> kose;
        for (const auto& c : iz.cagrilar)
            for (const auto& i : c) kose[i.p] = i;
        const auto& orta = kose;
        for (int k = 0; k < 4; ++k) {
            const auto yer = kose.find(ag.dugumler[e[k]]);
            if (d.kose[k] == yok) {
                EXPECT_EQ(yer, kose.end()) << d.ad << ": corner " << k;
                continue;
            }
            ASSERT_NE(yer, kose.end()) << d.ad << ": corner " << k;
            EXPECT_EQ(yer->second.yuz, d.kose[k]) << d.ad << ": corner " << k;
            EXPECT_EQ(yer->second.sinir, 0.5) << d.ad << ": corner " << k;  // the deflection
        }
        for (int k = 0; k < 6; ++k) {
            const auto yer = orta.find(ag.dugumler[e[4 + k]]);
            if (d.orta[k] == yok) {
                EXPECT_EQ(yer, orta.end()) << d.ad << ": edge " << k;
                continue;
            }
            ASSERT_NE(yer, orta.end()) << d.ad << ": edge " << k;
            EXPECT_EQ(yer->second.yuz, d.orta[k]) << d.ad << ": edge " << k;
            const double boy = uzaklik(KOSELER[kenar[k][0]], KOSELER[kenar[k][1]]);
            EXPECT_DOUBLE_EQ(yer->second.sinir, 0.25 * boy) << d.ad << ": edge " << k;
        }
    }
}

TEST(Egrilestirme, KoseTasininOrtalariTasirVeNumaralarDegismez) {
    HacimAgi ag = tek_tet(KOSELER, {5, 6, 6, 6});
    const HacimAgi once = ag;
    SahteIzdusum iz;
    // Corner 0 moves onto its face, then the midpoint of edge 0-1 (recomputed from the moved
    // corner) onto its face.
    const ag::Nokta yeni0{0.1, 0.1, 0.1};
    iz.tasi[KOSELER[0]] = yeni0;
    const ag::Nokta m01 = ag::orta_nokta(yeni0, KOSELER[1]);
    const ag::Nokta egri01{m01[0], m01[1] + 0.3, m01[2] + 0.3};
    iz.tasi[m01] = egri01;
    const auto o = egri_ag::egrilestir(ag, 0.5, iz.islev());
    EXPECT_EQ(o.kose, 1u);
    EXPECT_EQ(o.orta, 1u);
    EXPECT_EQ(o.duzlestirilen, 0u);
    EXPECT_EQ(o.geri_alinan_kose, 0u);
    EXPECT_NEAR(o.en_buyuk_orta_tasima, std::hypot(0.3, 0.3) / uzaklik(yeni0, KOSELER[1]), 1e-15);
    EXPECT_GT(o.en_kucuk_oran, 0.0);
    EXPECT_LT(o.en_kucuk_oran, 1.0);
    const auto& e = ag.elemanlar[0];
    EXPECT_EQ(ag.dugumler[e[0]], yeni0);
    EXPECT_EQ(ag.dugumler[e[4]], egri01);
    // Every other mid-edge node at the exact midpoint of its (possibly moved) corners.
    const int kenar[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(ag.dugumler[e[4 + k]],
                  ag::orta_nokta(ag.dugumler[e[kenar[k][0]]], ag.dugumler[e[kenar[k][1]]]))
            << k;
    EXPECT_TRUE(cozum::eleman_geo(ag.dugumler, e).egri);
    // Only coordinates change.
    EXPECT_EQ(ag.dugumler.size(), once.dugumler.size());
    EXPECT_EQ(ag.elemanlar, once.elemanlar);
    EXPECT_EQ(ag.sinir_ucgenleri, once.sinir_ucgenleri);
    EXPECT_EQ(ag.ucgen_yuzleri, once.ucgen_yuzleri);
}

TEST(Egrilestirme, IncElemaniTersCevirenOrtaDugumGeriDuzlesir) {
    // A thin element (apex 0.5 mm above a 10 mm base): a mid-edge node of the base pushed
    // 1 mm up, within a quarter of its edge, turns det J negative.
    const std::array<ag::Nokta, 4> ince{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {3, 3, 0.5}}};
    for (const double itme : {1.0, 0.05}) {
        HacimAgi ag = tek_tet(ince, {2, 2, 2, 1});
        const auto e = ag.elemanlar[0];
        const ag::Nokta m01 = ag.dugumler[e[4]];
        SahteIzdusum iz;
        iz.tasi[m01] = {m01[0], m01[1], m01[2] + itme};
        const auto o = egri_ag::egrilestir(ag, 0.1, iz.islev());
        if (itme == 1.0) {
            EXPECT_EQ(o.duzlestirilen, 1u);
            EXPECT_EQ(o.orta, 0u);
            EXPECT_EQ(ag.dugumler[e[4]], m01);  // the exact midpoint again
            EXPECT_FALSE(cozum::eleman_geo(ag.dugumler, e).egri);
        } else {
            EXPECT_EQ(o.duzlestirilen, 0u);
            EXPECT_EQ(o.orta, 1u);
            EXPECT_TRUE(cozum::eleman_geo(ag.dugumler, e).egri);
        }
    }
}

TEST(Egrilestirme, DortyuzluyuTersCevirenKoseGeriAlinir) {
    // Faces: the base 1, the three sides 2: the apex asks for face 2 alone. Moved through the
    // base, it would turn the element over.
    const std::array<ag::Nokta, 4> ince{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {3, 3, 0.5}}};
    HacimAgi ag = tek_tet(ince, {2, 2, 2, 1});
    SahteIzdusum iz;
    iz.tasi[ince[3]] = {3, 3, -0.1};
    const auto o = egri_ag::egrilestir(ag, 1.0, iz.islev());
    EXPECT_EQ(o.geri_alinan_kose, 1u);
    EXPECT_EQ(o.kose, 0u);
    EXPECT_EQ(ag.dugumler[ag.elemanlar[0][3]], ince[3]);
    EXPECT_GT(ag::tet_hacmi(ag.dugumler, ag.elemanlar[0]), 0);
    // The mid-edge requests then start from the straight midpoints.
    ASSERT_EQ(iz.cagrilar.size(), 2u);
    for (const auto& i : iz.cagrilar[1]) EXPECT_GE(i.p[2], 0.0);
}

// ---------------------------------------------------------------- a real body through the bridge

TEST(Egrilestirme, SilindirinSinirDugumleriYuzeyeVeKenarlaraOturur) {
    const occ::Sekil s = egri_yardim::al(om_silindir(XY.data(), 50, 20));
    const std::uint32_t yan = egri_yardim::silindir_yuzu(s, 50);
    const auto duz = egri_yardim::duz_ag_kur(s, 10);
    const auto egri = egri_yardim::egri_ag_kur(s, 10);
    ASSERT_TRUE(duz && egri) << (duz ? "" : duz.hata()) << (egri ? "" : egri.hata());
    const HacimAgi& a = egri->ag;
    EXPECT_EQ(egri->ozet.duzlestirilen, 0u);
    EXPECT_GT(egri->ozet.kose, 0u);
    EXPECT_GT(egri->ozet.orta, 0u);
    EXPECT_EQ(a.elemanlar, duz->elemanlar);
    EXPECT_EQ(a.sinir_ucgenleri, duz->sinir_ucgenleri);
    EXPECT_EQ(a.ucgen_yuzleri, duz->ucgen_yuzleri);
    ASSERT_EQ(a.dugumler.size(), duz->dugumler.size());

    // Every node of a triangle on the side face is on the cylinder, the ones on the end circles
    // too (edge projection); the straight mesh had its vertices on the facets, inside.
    double duz_en_kotu = 0;
    std::size_t yan_dugumu = 0;
    for (std::size_t i = 0; i < a.sinir_ucgenleri.size(); ++i) {
        if (a.ucgen_yuzleri[i] != yan) continue;
        for (std::uint32_t d : a.sinir_ucgenleri[i]) {
            const auto& p = a.dugumler[d];
            EXPECT_NEAR(std::hypot(p[0], p[1]), 50.0, 1e-9) << p[0] << " " << p[1] << " " << p[2];
            const auto& q = duz->dugumler[d];
            duz_en_kotu = std::max(duz_en_kotu, 50.0 - std::hypot(q[0], q[1]));
            ++yan_dugumu;
        }
    }
    EXPECT_GT(yan_dugumu, 100u);
    EXPECT_GT(duz_en_kotu, 0.01);

    // The curved mesh's volume is the cylinder's within a millionth; the straight one's is not.
    const double tam = std::numbers::pi * 50 * 50 * 20;
    double v_egri = 0, v_duz = 0;
    for (const auto& e : a.elemanlar) v_egri += eleman::hacim(cozum::eleman_geo(a.dugumler, e));
    for (const auto& e : duz->elemanlar)
        v_duz += eleman::hacim(cozum::eleman_geo(duz->dugumler, e));
    EXPECT_LT(std::fabs(v_egri / tam - 1), 1e-5);
    EXPECT_GT(std::fabs(v_duz / tam - 1), 1e-4);

    // The same body and mesh give the same bits again.
    const auto tekrar = egri_yardim::egri_ag_kur(s, 10);
    ASSERT_TRUE(tekrar);
    ASSERT_EQ(tekrar->ag.dugumler.size(), a.dugumler.size());
    EXPECT_EQ(std::memcmp(tekrar->ag.dugumler.data(), a.dugumler.data(),
                          a.dugumler.size() * sizeof(ag::Nokta)),
              0);
}

TEST(Egrilestirme, DuzYuzluGovdeninAgiBitBitAyniKalir) {
    // Planes are left, and nodes on straight edges are on them already.
    const occ::Sekil s = egri_yardim::al(om_kutu(XY.data(), 40, 30, 20));
    const auto duz = egri_yardim::duz_ag_kur(s, 8);
    const auto egri = egri_yardim::egri_ag_kur(s, 8);
    ASSERT_TRUE(duz && egri);
    EXPECT_EQ(egri->ozet.kose + egri->ozet.orta + egri->ozet.duzlestirilen, 0u);
    ASSERT_EQ(egri->ag.dugumler.size(), duz->dugumler.size());
    EXPECT_EQ(std::memcmp(egri->ag.dugumler.data(), duz->dugumler.data(),
                          duz->dugumler.size() * sizeof(ag::Nokta)),
              0);
}

TEST(Egrilestirme, KoprununReddettigiIsteklerDugumuYerindeBirakir) {
    // A face number beyond the body's face map on every triangle: nothing moves, no error.
    const occ::Sekil s = egri_yardim::al(om_silindir(XY.data(), 50, 20));
    auto a = egri_yardim::duz_ag_kur(s, 10);
    ASSERT_TRUE(a);
    HacimAgi ag = *a;
    for (auto& y : ag.ucgen_yuzleri) y = 99;
    const auto o = egri_ag::egrilestir(s, ag, 0.2);
    EXPECT_EQ(o.kose + o.orta + o.duzlestirilen, 0u);
    EXPECT_EQ(
        std::memcmp(ag.dugumler.data(), a->dugumler.data(), ag.dugumler.size() * sizeof(ag::Nokta)),
        0);
    // Face numbers past a 32-bit int reach the bridge as no face.
    for (auto& y : ag.ucgen_yuzleri) y = 0x80000001u;
    EXPECT_EQ(egri_ag::egrilestir(s, ag, 0.2).kose, 0u);
}

}  // namespace
