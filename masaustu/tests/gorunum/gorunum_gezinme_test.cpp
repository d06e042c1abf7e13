// Navigation and fitting of the 3D view's camera (pure).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gorunum/gorunum.h"

namespace {

// The expected numbers below are worked out for this camera, so a changed default breaks them.
// Cases take a new one to keep earlier moves out of the result.
Kamera ilk_kamera() {
    Kamera k;  // ileri (0,0,−1), yukari (0,1,0), 30°, target at the origin, distance 200
    return k;
}

// The tolerance is relative above 1 and absolute below it: an expected 200 allows 2e-7, an
// expected 0 allows 1e-9. A NaN fails, because its difference compares as not near.
void goreli(double gercek, double beklenen) {
    EXPECT_NEAR(gercek, beklenen, 1e-9 * std::max(1.0, std::fabs(beklenen))) << gercek;
}

void vek_yakin(const Vek3& a, const Vek3& b) {
    for (int i = 0; i < 3; ++i) goreli(a[i], b[i]);
}

}  // namespace

TEST(GorunumGezinme, YorungeSagaYuzPuan) {
    Kamera k = ilk_kamera();
    gorunum::yorunge(k, 100, 0);
    vek_yakin(k.ileri, {0.7173560908995228, 0, -0.6967067093471654});
    vek_yakin(k.yukari, {0, 1, 0});
    vek_yakin(k.hedef, {0, 0, 0});
    EXPECT_EQ(k.uzaklik, 200.0);
}

// Panning is scaled so that the scene stays under the pointer at the target's depth. The visible
// height there is 2 · 200 · tan 15° = 107.18, and a drag over the full 700 points moves the target
// by just that.
TEST(GorunumGezinme, KaydirmaSahneyiIzler) {
    const double h = 700;
    Kamera k = ilk_kamera();
    gorunum::kaydir(k, 0, h, h);  // a full view height downwards: the target moves along U
    vek_yakin(k.hedef, {0, 107.17967697244907, 0});
    k = ilk_kamera();
    gorunum::kaydir(k, 10, 0, h);  // to the right: the target moves along −R
    EXPECT_LT(k.hedef[0], 0.0);
    goreli(k.hedef[1], 0);
    // a view one point high (or less) divides by 1
    k = ilk_kamera();
    // With height 0 the divisor becomes 1, so one point counts as a whole view height and the
    // result is again 107.18.
    gorunum::kaydir(k, 0, 1, 0);
    EXPECT_TRUE(std::isfinite(k.hedef[1]));
    goreli(k.hedef[1], 200 * 2 * std::tan(0.5235987755982988 / 2));
}

// Zooming multiplies the distance by exp(-0.0015 · v): for 50 that is 200 · exp(-0.075) = 185.549.
// Zero and values that are not finite leave the distance alone.
TEST(GorunumGezinme, Yakinlastirma) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sonsuz = std::numeric_limits<double>::infinity();
    struct Durum {
        double v;
        double beklenen;
    };
    const Durum durumlar[] = {
        {50, 185.54869726571056},  // one notch away from the user
        {0, 200},
        {nan, 200},
        {sonsuz, 200},
        {-sonsuz, 200},
    };
    for (const Durum& d : durumlar) {
        Kamera k = ilk_kamera();
        gorunum::yakinlastir(k, d.v);
        goreli(k.uzaklik, d.beklenen);
    }
    Kamera k = ilk_kamera();
    // Many large steps run into the limits 0.001 and 1e7, which are compared exactly. The way back
    // from the lower limit also shows that the distance does not get stuck there.
    for (int i = 0; i < 2000; ++i) gorunum::yakinlastir(k, 1000);
    EXPECT_EQ(k.uzaklik, 0.001);
    for (int i = 0; i < 2000; ++i) gorunum::yakinlastir(k, -1000);
    EXPECT_EQ(k.uzaklik, 1e7);
}

// The primary button has no flag of its own; it is the case where ikincil and orta are both false,
// and it never moves the camera. Secondary and middle orbit, and Ctrl, Shift or an open sketch
// turns that into a pan.
TEST(GorunumGezinme, SuruklemeTurleri) {
    struct Durum {
        const char* ad;
        bool ikincil, orta, ctrl, shift, taslak;
        char beklenen;  // 'y' orbit, 'k' pan, '-' nothing
    };
    const Durum durumlar[] = {
        {"birincil", false, false, false, false, false, '-'},
        {"birincil ctrl", false, false, true, false, false, '-'},
        {"orta", false, true, false, false, false, 'y'},
        {"ikincil", true, false, false, false, false, 'y'},
        {"orta shift", false, true, false, true, false, 'k'},
        {"ikincil ctrl", true, false, true, false, false, 'k'},
        {"orta taslak", false, true, false, false, true, 'k'},
        {"ikincil taslak", true, false, false, false, true, 'k'},
    };
    for (const Durum& d : durumlar) {
        Kamera k = ilk_kamera();
        gorunum::Gezinme g;
        g.suruklenen = true;
        g.ikincil = d.ikincil;
        g.orta = d.orta;
        g.ctrl = d.ctrl;
        g.shift = d.shift;
        g.taslak = d.taslak;
        // Both deltas are non-zero, so an orbit or a pan is bound to change the camera.
        g.dx = 30;
        g.dy = 10;
        g.yukseklik = 600;
        gorunum::gezin(k, g);
        // Direction and target are compared separately, so a drag that orbits and pans at once
        // fails in either kind of row.
        const bool dondu = k.ileri != ilk_kamera().ileri;
        const bool kaydi = k.hedef != ilk_kamera().hedef;
        EXPECT_EQ(dondu, d.beklenen == 'y') << d.ad;
        EXPECT_EQ(kaydi, d.beklenen == 'k') << d.ad;
    }
    // the wheel zooms while hovered only, also during a drag
    Kamera k = ilk_kamera();
    // A new Gezinme does not count as hovered, so the first call must ignore the wheel.
    gorunum::Gezinme g;
    g.teker = 50;
    gorunum::gezin(k, g);
    EXPECT_EQ(k.uzaklik, 200.0);
    g.uzerinde = true;
    g.suruklenen = g.orta = true;
    gorunum::gezin(k, g);
    goreli(k.uzaklik, 185.54869726571056);
}

// Fitting changes target and distance only; the slanted direction set here must come through all
// the calls unchanged.
TEST(GorunumGezinme, Sigdirma) {
    Kamera k = ilk_kamera();
    k.yonlendir({1, -1, -1}, {0, 1, 0});
    const Kamera once = k;
    k.hedef = {5, 5, 5};
    // With nothing to fit, the view goes back to the origin at distance 200.
    gorunum::sigdir(k, std::nullopt);
    vek_yakin(k.hedef, {0, 0, 0});
    EXPECT_EQ(k.uzaklik, 200.0);
    EXPECT_EQ(k.ileri, once.ileri);
    EXPECT_EQ(k.yukari, once.yukari);

    // A box without extent would put the eye on the target. The result equals 1.1 · 1 / sin 15° =
    // 4.25, so a radius of 1 is used instead of 0.
    gorunum::sigdir(k, SinirKutusu{{3, 4, 5}, {3, 4, 5}});
    goreli(k.uzaklik, 4.250073635671901);
    vek_yakin(k.hedef, {3, 4, 5});

    // Half the diagonal is √3800 / 2 = 30.82, and 1.1 · 30.82 / sin 15° = 130.996.
    gorunum::sigdir(k, SinirKutusu{{0, 0, 0}, {50, 30, 20}});
    vek_yakin(k.hedef, {25, 15, 10});
    goreli(k.uzaklik, 130.99606716692568);
    EXPECT_EQ(k.ileri, once.ileri);
    EXPECT_EQ(k.perspektif, once.perspektif);

    // enormous coordinates: finite or harmlessly infinite, never NaN
    gorunum::sigdir(k, SinirKutusu{{-1e300, -1e300, -1e300}, {1e300, 1e300, 1e300}});
    // Squaring 2e300 overflows a double to infinity, so infinity is accepted here, but a NaN would
    // spread through the camera's matrices.
    EXPECT_FALSE(std::isnan(k.uzaklik));
    for (double h : k.hedef) EXPECT_FALSE(std::isnan(h));
}

TEST(GorunumGezinme, BozukAglardaKoseSecimi) {
    // NaN nodes and vertices, an empty mesh: skipped, never a NaN hover
    const float nan = std::numeric_limits<float>::quiet_NaN();
    occ::Ag bozuk;
    // Three vertices: two with a NaN coordinate and (1, 1, 0), which lies right under the ray.
    bozuk.koseler = {nan, 0, 0, 0, nan, 0, 1, 1, 0};
    occ::Ag bos;
    const secim::GorunenAg aglar[] = {{1, &bos}, {2, &bozuk}};
    Isin isin;
    isin.koken = {1, 1, 10};
    isin.dogrultu = {0, 0, -1};
    const auto h = gorunum::kose_bul(aglar, isin, {0.01, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->parca, 2u);
    // Vertex numbers start at 1 and count the skipped ones too, so the third entry is 3. The depth
    // 10 is the way along the ray from z = 10 to z = 0.
    EXPECT_EQ(h->kose, 3u);
    EXPECT_DOUBLE_EQ(h->derinlik, 10);
    // behind the origin or beyond 1.5·T(t): nothing
    isin.koken = {1, 1, -10};
    EXPECT_FALSE(gorunum::kose_bul(aglar, isin, {0.01, 0}));
    // The ray now passes the vertex at 0.2. The reach is 1.5 · 6 · 0.01 = 0.09 here, and 0.9 with
    // the wider tolerance below.
    isin.koken = {1.2, 1, 10};
    EXPECT_FALSE(gorunum::kose_bul(aglar, isin, {0.01, 0}));  // 0.2 > 1.5·6·0.01
    EXPECT_TRUE(gorunum::kose_bul(aglar, isin, {0.1, 0}));
}

// A view of height 0 can occur in a layout; a plain division by it would give infinity or NaN in
// tolerance, ray and box.
TEST(GorunumGezinme, BirNoktaYuksekGorunum) {
    Kamera k;
    const auto t = gorunum::tolerans(k, 0);
    EXPECT_TRUE(std::isfinite(t.c0));
    const Dikdortgen d{0, 0, 1, 0};
    const Isin r = gorunum::isin(k, d, 0.5f, 0);
    for (double v : r.koken) EXPECT_TRUE(std::isfinite(v));
    for (double v : r.dogrultu) EXPECT_TRUE(std::isfinite(v));
    const auto kutu = gorunum::kutu_dikdortgeni(d, {0, 0}, {1, 0});
    EXPECT_TRUE(std::isfinite(kutu.x_max) && std::isfinite(kutu.y_min));
}

// p is the world size of one screen point per unit of distance: 2 · tan 15° / 600 = 0.000893. At
// distance 200 this makes c0 = 0.1786, and calling t multiplies by 6 points, giving 1.072 at any
// depth.
TEST(GorunumGezinme, SecimToleransi) {
    Kamera k;  // 30°, distance 200
    const double p = 2 * std::tan(0.5235987755982988 / 2) / 600;
    auto t = gorunum::tolerans(k, 600);
    goreli(t.c0, p * 200);  // orthographic: the same everywhere
    EXPECT_EQ(t.c1, 0.0);
    goreli(t(1000), 6 * p * 200);
    // In perspective c0 and c1 swap roles, so the tolerance follows the depth asked for: t(50) = 6
    // · 0.000893 · 50 = 0.268.
    k.perspektif = true;
    t = gorunum::tolerans(k, 600);
    EXPECT_EQ(t.c0, 0.0);  // perspective: grows with the distance
    goreli(t.c1, p);
    goreli(t(50), 6 * p * 50);
}
