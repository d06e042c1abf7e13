// A whole application frame on a real OpenGL context (Xvfb, Mesa) with a box part and the
// sketch editor open on its top face: the frame is saved as a PNG and probed for the ghosted
// part, the grid's minor and major lines and the cursor cross. CTest runs it under xvfb-run;
// without a display or an OpenGL 3.3 context it fails.
#include "gl_uygulama.h"

#include <fmt/format.h>

#include "modelleme/taslak_tuvali.h"

namespace {

class TaslakGl : public GlUygulama {};

}  // namespace

TEST_F(TaslakGl, KutununUstYuzundeTaslak) {
    const std::uint64_t parca = kutulu_uygulama(50, 30, 20);
    ASSERT_NE(parca, 0u);
    Uygulama& u = *uyg;
    // the top face: the planar face whose normal is +Z
    std::optional<model::Eksen> ust;
    for (std::uint32_t y = 1; y <= 6 && !ust; ++y) {
        auto d = u.oturum.yuz_duzlemi(parca, static_cast<std::int32_t>(y));
        if (d && d->n[2] > 0.999) {
            ust = *d;
            u.secim = {{parca, y, 0, 0}};
        }
    }
    ASSERT_TRUE(ust);
    u.ozellik_araci("ekstruzyon");
    ASSERT_TRUE(u.taslak_duzenleyici);
    EXPECT_EQ(u.taslak_duzenleyici->taslak.duzlem, *ust);

    // the pointer over the view, away from the part
    kare(-1, -1);
    const std::array<float, 2> fare = ekrana({ust->o[0] + 60, ust->o[1] + 40, 20});
    for (int i = 0; i < 3; ++i) kare(fare[0], fare[1]);
    ASSERT_TRUE(u.taslak_duzenleyici->imlec);
    oku();
    png_kaydet("taslak.png");

    // the part's box on the screen (its top face); the grid is probed outside it
    const auto a = ekrana({0, 0, 20}), b = ekrana({50, 30, 20});
    const float x0 = std::min(a[0], b[0]), x1 = std::max(a[0], b[0]);
    const float y0 = std::min(a[1], b[1]), y1 = std::max(a[1], b[1]);
    auto parcada = [&](int x, int y) {
        return x >= x0 - 4 && x <= x1 + 4 && y >= y0 - 4 && y <= y1 + 4;
    };

    // ghost: a point of the top face between grid lines differs from the background at a point
    // of the same row outside the part, and is no opaque part colour: blended, bluer than the
    // background (the part colour is (158,179,204))
    auto ekran_pikseli = [&](const Vek3& p) {
        const auto e = ekrana(p);
        return piksel(static_cast<int>(e[0]), static_cast<int>(e[1]));
    };
    const Renk hayalet = ekran_pikseli({12.5, 7.5, 20}), zemin = ekran_pikseli({-12.5, 7.5, 20});
    const std::string metin = fmt::format("hayalet ({},{},{}) zemin ({},{},{})", hayalet[0],
                                          hayalet[1], hayalet[2], zemin[0], zemin[1], zemin[2]);
    std::cout << metin << "\n";
    EXPECT_GT(std::abs(hayalet[0] - zemin[0]) + std::abs(hayalet[2] - zemin[2]), 12) << metin;
    EXPECT_LT(hayalet[0], hayalet[2]) << metin;
    EXPECT_NE(hayalet, (Renk{158, 179, 204})) << metin;
    // the selected face is not painted over the sketch: grid lines show through it along the
    // same row
    const auto sol = ekrana({4, 7.5, 20}), sag = ekrana({46, 7.5, 20});
    int cizgi = 0;
    for (int x = static_cast<int>(sol[0]); x <= static_cast<int>(sag[0]); ++x) {
        const Renk p = piksel(x, static_cast<int>(sol[1]));
        if (std::abs(p[0] - hayalet[0]) + std::abs(p[1] - hayalet[1]) +
                std::abs(p[2] - hayalet[2]) > 20)
            ++cizgi;
    }
    EXPECT_GT(cizgi, 0) << "the grid is hidden on the selected face";

    // grid lines along a row of the view above the part
    const Dikdortgen d = u.cerceveler.serbest();
    const int satir = static_cast<int>(d.y + 60);
    EXPECT_TRUE(bul(int(d.x + 10), satir, int(d.x + d.en - 10), satir, {212, 217, 224}, parcada));
    EXPECT_TRUE(bul(int(d.x + 10), satir, int(d.x + d.en - 10), satir, {179, 184, 194}, parcada));

    // the cursor cross around the snapped cursor
    const model::Nokta i = *u.taslak_duzenleyici->imlec;
    const auto c = ekrana(tuval::eksenler(*ust).nokta(i));
    EXPECT_TRUE(bul(int(c[0]) - 6, int(c[1]), int(c[0]) + 6, int(c[1]), {242, 115, 26}) ||
                bul(int(c[0]), int(c[1]) - 6, int(c[0]), int(c[1]) + 6, {242, 115, 26}));
}
