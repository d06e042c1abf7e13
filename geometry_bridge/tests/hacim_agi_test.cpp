// Volume meshing through Netgen: results, failures as texts in the object, carry-over
// between meshes, fineness, threads, silence on stdout and the untouched caller's shape.
#include "govdeler.h"
#include "hacim_agi.h"
#include "sekil_olcu.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace {

using namespace kopru_test;

// The cube spans 0 to 10 on each axis; the outward checks below depend on its centre being (5, 5,
// 5).
Tutamak kup() { return kutu(10, 10, 10); }
Tutamak silindir() { return Tutamak(om_silindir(XY.data(), 5, 20)); }

// A failed mesh is an object too, holding its error text, so it has to be released through
// om_hacim_sil just like a good one.
struct AgSil {
    void operator()(OmHacimAgi* m) const { om_hacim_sil(m); }
};
using TetAgi = std::unique_ptr<OmHacimAgi, AgSil>;

TetAgi ag_yap(const OmSekil* s, double h, double incelik, double sapma) {
    return TetAgi(om_hacim_agi(s, h, incelik, sapma));
}

// The three counts serve as a fingerprint of a mesh: cheap to copy and compare after the mesh is
// gone, but equal counts do not prove equal coordinates.
struct Sayilar {
    int dugum, tet, yuzey;
    bool operator==(const Sayilar&) const = default;
};
// With this operator GoogleTest prints the counts of a failed comparison instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Sayilar& s) {
    return o << s.dugum << " / " << s.tet << " / " << s.yuzey;
}
Sayilar sayilar(const OmHacimAgi* m) {
    return {om_hacim_dugum_sayisi(m), om_hacim_tet_sayisi(m), om_hacim_yuzey_sayisi(m)};
}

// Nodes lie in one flat array of x, y, z and are numbered from 0, so node i starts at 3 · i. The
// index is not checked here.
gp_Pnt dugum(const OmHacimAgi* m, int i) {
    const double* d = om_hacim_dugumler(m) + 3 * i;
    return gp_Pnt(d[0], d[1], d[2]);
}

// Normal · (centroid − centre) for the triangle a, b, c.
double disari_bakis(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& merkez) {
    // Only the sign matters: it is positive when the corners run counter-clockwise seen from
    // outside a convex body around the centre. For (10,0,0), (10,10,0), (10,0,10) and centre
    // (5,5,5) the normal is (100,0,0) and the result 100 · 5 = 500.
    const gp_Vec n = gp_Vec(a, b).Crossed(gp_Vec(a, c));
    const gp_Pnt g((a.XYZ() + b.XYZ() + c.XYZ()) / 3);
    return n.Dot(gp_Vec(merkez, g));
}

// Squared distance from p to the closed triangle a, b, c.
double ucgene_uzaklik2(const gp_XYZ& p, const gp_XYZ& a, const gp_XYZ& b, const gp_XYZ& c) {
    // The signs of the dot products tell which part of the triangle is nearest: a corner, an edge
    // or the inside. For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (2,−3,0), d1 = 8, d3 = −8
    // and vc = −192, so the edge ab is chosen at 8 / 16 = 0.5. The nearest point is (2,0,0) and
    // the result 9.
    const gp_XYZ ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0 && d2 <= 0) return ap.SquareModulus();
    const gp_XYZ bp = p - b;
    const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0 && d4 <= d3) return bp.SquareModulus();
    // vc, vb and va are the unscaled barycentric weights of c, b and a. A weight of zero or less
    // puts the projection on or beyond the opposite edge, and the two further conditions keep the
    // nearest point between that edge's ends.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return (p - (a + ab * (d1 / (d1 - d3)))).SquareModulus();
    const gp_XYZ cp = p - c;
    const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0 && d5 <= d6) return cp.SquareModulus();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return (p - (a + ac * (d2 / (d2 - d6)))).SquareModulus();
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        // w is the fraction of the way from b to c. Both differences are non-negative here, so it
        // stays between 0 and 1.
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return (p - (b + (c - b) * w)).SquareModulus();
    }
    // What remains is a projection inside the triangle. The sum of the weights is the squared
    // length of ab × ac, so dividing by it makes them add up to 1.
    const double t = 1.0 / (va + vb + vc);
    return (p - (a + ab * (vb * t) + ac * (vc * t))).SquareModulus();
}

// Boundary triangles whose three nodes have no face number in common among the source
// triangles within `tol` of each node.
int iki_yuze_tasan(const OmHacimAgi* m, double tol) {
    const int nk = om_hacim_kaynak_sayisi(m);
    const double* k = om_hacim_kaynak(m);
    const int* ky = om_hacim_kaynak_yuz(m);
    std::vector<std::set<int>> yuzleri(om_hacim_dugum_sayisi(m));
    // A node near no source triangle has an empty set, so a separate flag is needed to tell that
    // result from a node not yet looked at.
    std::vector<bool> bakildi(yuzleri.size(), false);
    // Faces are looked up once per node, on first use, as neighbouring triangles share nodes. The
    // returned references stay valid across nested calls because the outer vector is not resized.
    auto dugum_yuzleri = [&](int i) -> const std::set<int>& {
        if (bakildi[i]) return yuzleri[i];
        bakildi[i] = true;
        const gp_XYZ p = dugum(m, i).XYZ();
        for (int t = 0; t < nk; ++t) {
            const double* q = k + 9 * t;
            const gp_XYZ a(q[0], q[1], q[2]), b(q[3], q[4], q[5]), c(q[6], q[7], q[8]);
            // The bounding box, widened by tol, cheaply skips distant triangles before the exact
            // distance is computed. It cannot skip one that lies within tol.
            bool uzak = false;
            for (int e = 1; e <= 3 && !uzak; ++e) {
                const double lo = std::min({a.Coord(e), b.Coord(e), c.Coord(e)}) - tol;
                const double hi = std::max({a.Coord(e), b.Coord(e), c.Coord(e)}) + tol;
                uzak = p.Coord(e) < lo || p.Coord(e) > hi;
            }
            if (!uzak && ucgene_uzaklik2(p, a, b, c) <= tol * tol) yuzleri[i].insert(ky[t]);
        }
        return yuzleri[i];
    };
    int tasan = 0;
    const int* y = om_hacim_yuzeyler(m);
    for (int t = 0; t < om_hacim_yuzey_sayisi(m); ++t) {
        // A node on an edge carries the numbers of both faces. Sets {1}, {1,2} and {1,2} share
        // face 1 and are fine; {1}, {2} and {1,2} share none, so that triangle cuts across the
        // edge and is counted. A node with an empty set makes its triangle count as well.
        bool ortak = false;
        for (int f : dugum_yuzleri(y[3 * t]))
            ortak = ortak || (dugum_yuzleri(y[3 * t + 1]).count(f) && dugum_yuzleri(y[3 * t + 2]).count(f));
        tasan += !ortak;
    }
    return tasan;
}

TEST(HacimAgi, KupDogruVeDisaDonuk) {
    Tutamak s = kup();
    TetAgi m = ag_yap(s.get(), 5, 0.5, 0.1);
    ASSERT_STREQ(om_hacim_hata(m.get()), "");
    const int nd = om_hacim_dugum_sayisi(m.get());
    // A cube cannot be split into fewer than five tetrahedra, so this bound holds however the
    // mesher divides it.
    EXPECT_GE(om_hacim_tet_sayisi(m.get()), 5);
    for (int i = 0; i < 4 * om_hacim_tet_sayisi(m.get()); ++i) {
        ASSERT_GE(om_hacim_tetler(m.get())[i], 0);
        ASSERT_LT(om_hacim_tetler(m.get())[i], nd);
    }
    const gp_Pnt merkez(5, 5, 5);
    const int* y = om_hacim_yuzeyler(m.get());
    ASSERT_GT(om_hacim_yuzey_sayisi(m.get()), 0);
    for (int t = 0; t < om_hacim_yuzey_sayisi(m.get()); ++t) {
        for (int j = 0; j < 3; ++j) ASSERT_LT(y[3 * t + j], nd);
        EXPECT_GT(disari_bakis(dugum(m.get(), y[3 * t]), dugum(m.get(), y[3 * t + 1]),
                               dugum(m.get(), y[3 * t + 2]), merkez), 0) << t;
    }
    const int nk = om_hacim_kaynak_sayisi(m.get());
    const double* k = om_hacim_kaynak(m.get());
    std::set<int> yuzler;
    for (int t = 0; t < nk; ++t) {
        yuzler.insert(om_hacim_kaynak_yuz(m.get())[t]);
        const double* q = k + 9 * t;
        EXPECT_GT(disari_bakis(gp_Pnt(q[0], q[1], q[2]), gp_Pnt(q[3], q[4], q[5]),
                               gp_Pnt(q[6], q[7], q[8]), merkez), 0) << t;
    }
    // Source faces are numbered from 1, and each of the six cube faces must have contributed at
    // least one triangle.
    EXPECT_EQ(yuzler, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// A body placed by a location (not by its geometry) is meshed where it stands: the source
// triangles, the feature edges and hence the nodes carry the location.
TEST(HacimAgi, KonumluGovdeYerindeAglanir) {
    Tutamak k = kup();
    gp_Trsf kaydir;
    kaydir.SetTranslation(gp_Vec(100, 0, 0));
    Tutamak tasinmis = sar(k->sekil.Moved(TopLoc_Location(kaydir)));
    TetAgi m = ag_yap(tasinmis.get(), 5, 0.5, 0.1);
    ASSERT_STREQ(om_hacim_hata(m.get()), "");
    // The reference cube has the offset in its own geometry, so equal counts show that a location
    // and a real displacement are meshed alike.
    Tutamak orada = kutu_konumda(100, 0, 0, 10, 10, 10);
    const TetAgi yerinde = ag_yap(orada.get(), 5, 0.5, 0.1);
    EXPECT_EQ(sayilar(m.get()), sayilar(yerinde.get()));
    for (int i = 0; i < om_hacim_dugum_sayisi(m.get()); ++i) {
        EXPECT_GE(dugum(m.get(), i).X(), 100 - 1e-9);
        EXPECT_LE(dugum(m.get(), i).X(), 110 + 1e-9);
    }
    // A source triangle takes nine doubles, that is three corners, so t runs over corners here and
    // 3 · t is the x coordinate of one.
    for (int t = 0; t < 3 * om_hacim_kaynak_sayisi(m.get()); ++t)
        EXPECT_GE(om_hacim_kaynak(m.get())[3 * t], 100 - 1e-9);
}

TEST(HacimAgi, HatalarNesneIcindeSonHataDegismez) {
    // A known last-error text that no volume-mesh call may touch.
    const double kotu[9] = {0, 0, 0, 0, 0, 1, 0, 0, 1};
    const double daire[] = {3, 0, 0, 5};
    // kotu repeats (0, 0, 1) in its last two triples, which makes om_profil fail and leaves the
    // text that the later checks compare against.
    EXPECT_EQ(om_profil(kotu, daire, 4), nullptr);
    const std::string onceki = om_son_hata();
    ASSERT_FALSE(onceki.empty());

    Tutamak kupum = kup();
    // Four groups of five numbers, each a 1 followed by a start and an end point, run around a
    // closed 10 × 10 square. The result is a face without volume.
    const double kare[] = {1, 0, 0, 10, 0, 1, 10, 0, 10, 10, 1, 10, 10, 0, 10, 1, 0, 10, 0, 0};
    Tutamak yuz(om_profil(XY.data(), kare, 20));
    ASSERT_NE(yuz, nullptr);
    Tutamak bos_bilesik(om_birlesik(nullptr, 0));
    ASSERT_NE(bos_bilesik, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Durum {
        const char* ad;
        const OmSekil* s;
        double h, sapma;
        const char* metin;
    };
    // Bad arguments have texts of their own, while requests that get as far as Netgen carry the
    // "Netgen: " prefix. Zero, negative, NaN and infinite sizes are listed separately because a
    // single comparison such as h <= 0 would let NaN and infinity through.
    const Durum durumlar[] = {
        {"bos_tutamak", nullptr, 5, 0.1, "Şekil boş"},
        {"tek_yuz", yuz.get(), 5, 0.1, "Netgen: yüzey geometrisi kurulamadı"},
        {"bos_bilesik", bos_bilesik.get(), 5, 0.1, "Netgen: eleman üretilmedi"},
        {"h_sifir", kupum.get(), 0, 0.1, "Eleman boyutu geçersiz"},
        {"h_eksi", kupum.get(), -5, 0.1, "Eleman boyutu geçersiz"},
        {"h_nan", kupum.get(), nan, 0.1, "Eleman boyutu geçersiz"},
        {"h_sonsuz", kupum.get(), std::numeric_limits<double>::infinity(), 0.1, "Eleman boyutu geçersiz"},
        {"sapma_nan", kupum.get(), 5, nan, "Ağ sapması geçersiz"},
        {"sapma_sifir", kupum.get(), 5, 0, "Ağ sapması geçersiz"},
    };
    for (const Durum& d : durumlar) {
        TetAgi m = ag_yap(d.s, d.h, 0.5, d.sapma);
        // A failure is still reported through an object, so callers read the text from it and do
        // not test for null.
        ASSERT_NE(m, nullptr) << d.ad;
        EXPECT_STREQ(om_hacim_hata(m.get()), d.metin) << d.ad;
        EXPECT_EQ(om_hacim_tet_sayisi(m.get()), 0) << d.ad;
        // Only the null shape is held to three zero counts; the other cases promise no tetrahedra
        // and nothing about nodes or surface triangles.
        if (d.s == nullptr) {
            EXPECT_EQ(sayilar(m.get()), (Sayilar{0, 0, 0}));
        }
        EXPECT_EQ(om_son_hata(), onceki) << d.ad;
    }
}

TEST(HacimAgi, OncekiGovdeninKenarlariTasinmaz) {
    Tutamak sil = silindir(), kupum = kup();
    // The temporary mesh lives until the end of this statement, so the counts are copied out
    // before it is freed.
    const Sayilar ilk = sayilar(ag_yap(sil.get(), 3, 0.5, 0.06).get());
    ASSERT_STREQ(om_hacim_hata(ag_yap(kupum.get(), 5, 0.5, 0.1).get()), "");
    TetAgi ikinci = ag_yap(sil.get(), 3, 0.5, 0.06);
    ASSERT_STREQ(om_hacim_hata(ikinci.get()), "");
    // Without this check two meshes that both came out empty would compare as equal and the test
    // would prove nothing.
    EXPECT_GT(ilk.tet, 0);
    EXPECT_EQ(sayilar(ikinci.get()), ilk);
}

TEST(HacimAgi, RadyusluBlokKupSonrasiYuzSinirlariniKorur) {
    // The cube is meshed first on purpose: edges left over from it would disturb the block, and
    // triangles would then cut across its face borders.
    Tutamak kupum = kup(), blok = sar(radyuslu_blok());
    ASSERT_STREQ(om_hacim_hata(ag_yap(kupum.get(), 5, 0.5, 0.1).get()), "");
    TetAgi m = ag_yap(blok.get(), 8, 0.5, 0.16);
    ASSERT_STREQ(om_hacim_hata(m.get()), "");
    EXPECT_EQ(iki_yuze_tasan(m.get(), 1e-3), 0);
}

TEST(HacimAgi, IncelikEgriYuzdeAgiSiklastirir) {
    Tutamak sil = silindir();
    std::vector<Sayilar> s;
    // Element size and deflection stay the same, so any change in the counts comes from the
    // fineness alone.
    for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        TetAgi m = ag_yap(sil.get(), 10, f, 0.2);
        ASSERT_STREQ(om_hacim_hata(m.get()), "") << f;
        s.push_back(sayilar(m.get()));
    }
    // Tetrahedra have to grow strictly only over the wide steps 0, 0.5 and 1. Between neighbouring
    // levels the surface count may stay equal but must not fall.
    EXPECT_LT(s[0].tet, s[2].tet);
    EXPECT_LT(s[2].tet, s[4].tet);
    for (size_t i = 1; i < s.size(); ++i) EXPECT_LE(s[i - 1].yuzey, s[i].yuzey) << i;
}

TEST(HacimAgi, DuzYuzluGovdeIncelikleDegismez) {
    Tutamak kupum = kup();
    TetAgi ilk = ag_yap(kupum.get(), 5, 0, 0.1);
    ASSERT_STREQ(om_hacim_hata(ilk.get()), "");
    const int n = 3 * om_hacim_dugum_sayisi(ilk.get());
    for (double f : {0.25, 0.5, 0.75, 1.0}) {
        TetAgi m = ag_yap(kupum.get(), 5, f, 0.1);
        // Equal counts are asserted first because n comes from the first mesh and is used to read
        // both arrays. The coordinates are then compared exactly, without a tolerance.
        ASSERT_EQ(sayilar(m.get()), sayilar(ilk.get())) << f;
        EXPECT_TRUE(std::equal(om_hacim_dugumler(m.get()), om_hacim_dugumler(m.get()) + n,
                               om_hacim_dugumler(ilk.get())));
    }
}

TEST(HacimAgi, EgrilikKatsayisiDuzeyleri) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values between the levels are interpolated linearly: 0.125 lies halfway between 1 and
    // 1.5 and gives 1.25, and 0.875 halfway between 3 and 5 and gives 4. Fineness outside 0 to 1
    // is clamped to the nearer end, and NaN counts as 0.
    const std::pair<double, double> durumlar[] = {{0, 1},     {0.25, 1.5}, {0.5, 2},  {0.75, 3},
                                                  {1, 5},     {0.125, 1.25}, {0.875, 4}, {-3, 1},
                                                  {7, 5},     {nan, 1}};
    for (auto [f, c] : durumlar) EXPECT_DOUBLE_EQ(om_ic::egrilik_katsayisi(f), c) << f;
}

TEST(HacimAgi, InceDelikNetgenMetniyleBiter) {
    Tutamak blok = sar(delikli_blok(100, 100, 100, 2));
    TetAgi m = ag_yap(blok.get(), 20, 0, 0.4);
    // Only the prefix is compared, since the rest of the text depends on where Netgen gives up.
    // rfind with position 0 tests just the start of the string.
    EXPECT_EQ(std::string(om_hacim_hata(m.get())).rfind("Netgen: ", 0), 0u) << om_hacim_hata(m.get());
}

TEST(HacimAgi, IkiIsParcacigiAyniAnda) {
    Tutamak kupum = kup(), sil = silindir();
    // The single-threaded counts are taken first as the reference, so a mix-up of the two bodies
    // inside shared Netgen state would show as a difference.
    const Sayilar tek_kup = sayilar(ag_yap(kupum.get(), 5, 0.5, 0.1).get());
    const Sayilar tek_sil = sayilar(ag_yap(sil.get(), 3, 0.5, 0.06).get());
    TetAgi a, b;
    std::thread t1([&] { a = ag_yap(kupum.get(), 5, 0.5, 0.1); });
    std::thread t2([&] { b = ag_yap(sil.get(), 3, 0.5, 0.06); });
    // Each thread writes one pointer, and both are read only after the joins, so they need no
    // lock.
    t1.join();
    t2.join();
    EXPECT_STREQ(om_hacim_hata(a.get()), "");
    EXPECT_STREQ(om_hacim_hata(b.get()), "");
    EXPECT_EQ(sayilar(a.get()), tek_kup);
    EXPECT_EQ(sayilar(b.get()), tek_sil);
}

TEST(HacimAgi, NetgenBirKezBaslatilir) {
    Tutamak kupum = kup();
    for (int i = 0; i < 5; ++i) ASSERT_STREQ(om_hacim_hata(ag_yap(kupum.get(), 5, 0.5, 0.1).get()), "");
    // The counter covers the whole process, so it must be 1 whether this test runs alone or after
    // others. The loop above makes sure that at least one mesh has been made.
    EXPECT_EQ(om_ic::ng_baslatma_sayisi(), 1);
}

TEST(HacimAgi, TekrarlananAglarGeometrileriBirakir) {
    // Each call frees the two STL geometries it makes; they used to stay behind, about 156 KB
    // of heap a mesh of this cylinder. What Netgen itself still keeps per mesh (tables its
    // geometry's destructor does not free, about 35 KB here) stays under half of that.
    Tutamak sil(om_silindir(XY.data(), 10, 30));
    auto kullanilan = [] { return double(mallinfo2().uordblks); };
    double ilk = 0;
    constexpr int kIlk = 5, kToplam = 45;
    for (int i = 0; i < kToplam; ++i) {
        // The first five meshes are a warm-up, which keeps one-time allocations out of the
        // measurement.
        if (i == kIlk) ilk = kullanilan();
        ASSERT_STREQ(om_hacim_hata(ag_yap(sil.get(), 10, 0.5, 0.04).get()), "") << i;
    }
    // The growth is averaged over the remaining 45 − 5 = 40 meshes.
    const double ag_basina = (kullanilan() - ilk) / (kToplam - kIlk);
    EXPECT_LT(ag_basina, 75e3) << "heap bytes kept per mesh";
}

TEST(HacimAgi, CagiraninSekliDegismez) {
    Tutamak sil = silindir();
    // The BREP bytes include triangulations, so a mesh attached to the caller's own shape would
    // show up here.
    const std::vector<unsigned char> once = brep(sil.get());
    ASSERT_STREQ(om_hacim_hata(ag_yap(sil.get(), 3, 0.5, 0.06).get()), "");
    EXPECT_EQ(brep(sil.get()), once);
}

// Everything written to file descriptor 1 between construction and `metin`.
class StdoutYakala {
public:
    // Flushing first keeps earlier output out of the capture. The temporary file has no name to
    // clean up and vanishes when it is closed.
    StdoutYakala() {
        std::cout.flush();
        std::fflush(stdout);
        dosya_ = std::tmpfile();
        eski_ = dup(1);
        dup2(fileno(dosya_), 1);
    }
    ~StdoutYakala() {
        // A non-negative eski_ means that stdout is still redirected, so a test that ends early
        // gets it back as well.
        if (eski_ >= 0) metin();
        std::fclose(dosya_);
    }
    // This restores stdout, closes the saved descriptor and marks it as gone, so it may be called
    // only once; the destructor then skips it.
    std::string metin() {
        std::cout.flush();
        std::fflush(stdout);
        dup2(eski_, 1);
        close(eski_);
        eski_ = -1;
        std::string m;
        std::rewind(dosya_);
        // c is an int so that a byte of value 0xFF is not taken for EOF.
        for (int c; (c = std::fgetc(dosya_)) != EOF;) m += char(c);
        return m;
    }

private:
    std::FILE* dosya_ = nullptr;
    int eski_ = -1;
};

TEST(HacimAgi, StdoutSessizKalir) {
    Tutamak kupum = kup(), sil = silindir(), ince = sar(delikli_blok(100, 100, 100, 2));
    const double daire[] = {3, 0, 0, 5};
    // The bodies are built before the capture begins, so only the profile and the mesh calls below
    // are observed.
    StdoutYakala yakala;
    Tutamak yuz(om_profil(XY.data(), daire, 4));
    TetAgi a = ag_yap(kupum.get(), 5, 0.5, 0.1);
    TetAgi b = ag_yap(sil.get(), 3, 1, 0.06);
    TetAgi c = ag_yap(yuz.get(), 3, 0.5, 0.06);
    TetAgi d = ag_yap(ince.get(), 20, 0, 0.4);
    TetAgi e = ag_yap(kupum.get(), -1, 0.5, 0.1);
    // The text is fetched before the other checks, so that their failure messages reach the real
    // stdout.
    EXPECT_EQ(yakala.metin(), "");
    EXPECT_STREQ(om_hacim_hata(a.get()), "");
    EXPECT_STREQ(om_hacim_hata(b.get()), "");
    // The single face and the thin hole have to fail, which shows that the silence also holds on
    // Netgen's error paths.
    EXPECT_STRNE(om_hacim_hata(c.get()), "");
    EXPECT_STRNE(om_hacim_hata(d.get()), "");
}

}  // namespace

// ============================================================================================
// Stopping a running mesh
// ============================================================================================

namespace {

// The stop question of a test: answers yes once `yeter` says so, and records the steps Netgen
// named while it was being asked.
struct DurdurSorusu {
    // This has to be set before the mesh call, since calling an empty std::function throws.
    std::function<bool(int soru_no, const std::string& gorev)> yeter;
    std::atomic<int> sorulma{0};
    std::atomic<bool> dedi{false};
    std::mutex m;
    std::vector<std::string> gorevler;

    // A static function fits a plain callback pointer and gets its object through veri, so the
    // object must outlive the mesh call. The atomics and the mutex allow it to be asked from
    // another thread.
    static int sor(void* veri) {
        auto& d = *static_cast<DurdurSorusu*>(veri);
        const std::string gorev = om_ic::netgen_gorevi();
        {
            std::lock_guard<std::mutex> k(d.m);
            // Only changes are recorded: a step that is asked about many times in a row appears
            // once.
            if (d.gorevler.empty() || d.gorevler.back() != gorev) d.gorevler.push_back(gorev);
        }
        // Questions are numbered from 1. A yes is kept in dedi, so later questions are answered
        // yes too, even when yeter no longer agrees.
        if (d.yeter(++d.sorulma, gorev)) d.dedi = true;
        return d.dedi ? 1 : 0;
    }
};

// Fineness 0.5 and a deflection of 0.02 · h are fixed here. For h = 2 that is 0.04, the same
// request as the plain ag_yap calls these meshes are compared with.
TetAgi durdurulabilir(const OmSekil* s, double h, DurdurSorusu& d) {
    return TetAgi(om_hacim_agi_durdurulabilir(s, h, 0.5, 0.02 * h, &DurdurSorusu::sor, &d));
}

}  // namespace

TEST(HacimAgiDurdurma, AnahtarDogrulanir) { EXPECT_EQ(om_hacim_durdurulabilir(), 1); }

// The switch is found where this build expects it: a yes stops a long mesh in the surface
// phase and in the volume phase. A 60 mm cube at h = 1.2 takes far longer than any stop
// (750 thousand tetrahedra); each question is answered from Netgen's own step name.
TEST(HacimAgiDurdurma, YuzeyVeHacimEvresindeDurur) {
    struct Durum {
        const char* evre;
        std::function<bool(const std::string&)> bu_evre;
    };
    const Durum durumlar[] = {
        {"yüzey", [](const std::string& g) { return g == "Surface meshing"; }},
        {"hacim", [](const std::string& g) { return !g.empty() && g != "Surface meshing"; }},
    };
    Tutamak uzun = kutu(60, 60, 60);
    for (const Durum& durum : durumlar) {
        SCOPED_TRACE(durum.evre);
        std::string durdugu;
        DurdurSorusu d;
        d.yeter = [&](int, const std::string& g) {
            // dedi is set only after yeter returns, so the name is stored up to the first yes and
            // later questions cannot overwrite it.
            if (!d.dedi && durum.bu_evre(g)) durdugu = g;
            return durum.bu_evre(g);
        };
        TetAgi m = durdurulabilir(uzun.get(), 1.2, d);
        EXPECT_STREQ(om_hacim_hata(m.get()), "Ağ oluşturma durduruldu");
        // This shows that the stop came in the intended phase. Had no yes been given, durdugu
        // would be empty and fail both conditions.
        EXPECT_TRUE(durum.bu_evre(durdugu)) << durdugu;
    }
}

// A stop reaches neither the next call nor a call that is never told to stop: both give the
// mesh an unstopped process gives.
TEST(HacimAgiDurdurma, DurdurmadanSonrakiAgTamamlanir) {
    Tutamak kupum = kup(), uzun = kutu(60, 60, 60);
    const Sayilar once = sayilar(ag_yap(kupum.get(), 2, 0.5, 0.04).get());
    DurdurSorusu hic;
    hic.yeter = [](int, const std::string&) { return false; };
    TetAgi sorulan = durdurulabilir(kupum.get(), 2, hic);
    ASSERT_STREQ(om_hacim_hata(sorulan.get()), "");
    EXPECT_EQ(sayilar(sorulan.get()), once);
    EXPECT_GE(hic.sorulma, 2);  // before the work and once the lock is held

    DurdurSorusu d;
    // The fifth question is the first to get a yes, which is past the two asked before Netgen
    // begins its work.
    d.yeter = [](int n, const std::string&) { return n >= 5; };
    ASSERT_STREQ(om_hacim_hata(durdurulabilir(uzun.get(), 1.2, d).get()),
                 "Ağ oluşturma durduruldu");
    TetAgi sonra = ag_yap(kupum.get(), 2, 0.5, 0.04);
    ASSERT_STREQ(om_hacim_hata(sonra.get()), "");
    EXPECT_EQ(sayilar(sonra.get()), once);
    // hic can be used again because its answer was no throughout and dedi is still false; only its
    // count goes on.
    TetAgi sorulan_sonra = durdurulabilir(kupum.get(), 2, hic);
    ASSERT_STREQ(om_hacim_hata(sorulan_sonra.get()), "");
    EXPECT_EQ(sayilar(sorulan_sonra.get()), once);
}

// A yes before the work starts: no Netgen work at all, the question asked once.
TEST(HacimAgiDurdurma, BastanEvetIseHicBaslamaz) {
    Tutamak uzun = kutu(60, 60, 60);
    DurdurSorusu d;
    d.yeter = [](int, const std::string&) { return true; };
    TetAgi m = durdurulabilir(uzun.get(), 1.2, d);
    EXPECT_STREQ(om_hacim_hata(m.get()), "Ağ oluşturma durduruldu");
    // A single question means that the call returned at the first yes, before the second question
    // that follows once the lock is held.
    EXPECT_EQ(d.sorulma, 1);
    EXPECT_EQ(om_hacim_tet_sayisi(m.get()), 0);
    // an invalid request is refused as before, whatever the question would say
    EXPECT_STREQ(om_hacim_hata(durdurulabilir(uzun.get(), -1, d).get()), "Eleman boyutu geçersiz");
}
