// The analysis workbench's 3D display in whole application frames on a real OpenGL context
// (Xvfb, Mesa): a cantilever 100 × 10 × 10 fixed at x = 0 and pulled down at x = 100, solved and
// stored; the results tab with its contour surface and legend, the definitions tab with the
// condition faces, and the part back after closing. The frames are kept as PNGs. The contour
// shader lights the surface, so the surface is checked by hue; the legend's swatches are drawn
// by the GUI and are checked by value.
#include "gl_uygulama.h"

#include <fmt/format.h>

#include "cae_cozum.h"
#include "cae_gosterim.h"
#include "cae_oturum.h"
#include "gorunum/cae_katmani.h"
#include "kabuk/bilesen.h"

namespace {

class CaeGl : public GlUygulama {
protected:
    // The face of the part whose plane normal is `n`.
    std::uint32_t yuz(std::uint64_t parca, const Vek3& n) {
        for (std::uint32_t y = 1; y <= 6; ++y) {
            auto d = uyg->oturum.yuz_duzlemi(parca, static_cast<std::int32_t>(y));
            if (d && std::fabs(d->n[0] - n[0]) + std::fabs(d->n[1] - n[1]) +
                             std::fabs(d->n[2] - n[2]) < 1e-9)
                return y;
        }
        ADD_FAILURE() << "yüz yok";
        return 0;
    }
    Renk merkez() const {
        const Dikdortgen d = uyg->cerceveler.serbest();
        return piksel(static_cast<int>(d.x + d.en / 2), static_cast<int>(d.y + d.boy / 2));
    }
    Renk noktada(const Vek3& p) const {
        const auto e = ekrana(p);
        return piksel(static_cast<int>(e[0]), static_cast<int>(e[1]));
    }
    void kareler(int n) {
        for (int i = 0; i < n; ++i) kare(-1, -1);
    }
    // The cantilever 100 × 10 × 10 fixed at x = 0 and pulled down at x = 100, solved through
    // the production solve body and stored under its signature.
    void konsol() {
        P_ = kutulu_uygulama(100, 10, 10);
        ASSERT_NE(P_, 0u);
        Uygulama& u = *uyg;
        const std::uint32_t sabit = yuz(P_, {-1, 0, 0}), yuklu = yuz(P_, {1, 0, 0});
        auto a = cae_oturum::analiz_ekle(u.oturum, P_, tanim::AnalizTuru::statik);
        ASSERT_TRUE(a);
        A_ = *a;
        tanim::Analiz tanim = u.oturum.belge.analizler.back();
        tanim.kosullar = {tanim::Kosul::Sabit{{sabit}},
                          tanim::Kosul::Kuvvet{{yuklu}, {0, -1000, 0}}};
        ASSERT_TRUE(cae_oturum::analiz_guncelle(u.oturum, tanim));
        auto cozulecek = cae_oturum::cozum_girdisi(u.oturum, A_);
        ASSERT_TRUE(cozulecek) << cozulecek.hata();
        std::atomic<bool> iptal{false};
        const cozum::Ilerleme ilerleme{{}, iptal};
        auto sonuc = cae_cozum::cozumle(cozulecek->first, ilerleme, cozum::coz);
        ASSERT_TRUE(sonuc) << sonuc.hata();
        ASSERT_TRUE(u.oturum.sonuc_kaydet(A_, cozulecek->second,
                                          std::make_shared<const model::Baytlar>(sonuc->yaz())));
        sonuc_ = std::move(*sonuc);
        toplam_ = sonuc_.alanlar.size();
        for (std::size_t i = 0; i < sonuc_.alanlar.size(); ++i)
            if (sonuc_.alanlar[i].ad == "Toplam yer değiştirme") toplam_ = i;
        ASSERT_LT(toplam_, sonuc_.alanlar.size());
    }
    // The results tab of the cantilever showing the total displacement.
    void sonuc_sekmesi() {
        Uygulama& u = *uyg;
        u.cae_ac(A_);
        ASSERT_TRUE(u.cae);
        u.cae->sekme = Sekme::Sonuc;
        u.cae->gosterilen_alan = toplam_;
        ++u.revizyon;
    }
    // The result surface's corners as drawn (deformed as the view draws them).
    std::vector<float> cizilen_yuzey() {
        cae_gosterim::Ayarlar ay;
        ay.alan = toplam_;
        ay.deformasyon = uyg->cae->sekil_degisimi;
        ay.abarti = uyg->cae->abartma;
        ay.taban = cae_gosterim::taban_uzunlugu(uyg->oturum.sinir_kutusu());
        return cae_gosterim::hazirla(sonuc_, ay).yuzey;
    }
    std::uint64_t P_ = 0, A_ = 0;
    Sonuc sonuc_;
    std::size_t toplam_ = 0;
};

// Whether the pixel is a legend band's colour under the contour shading (0.45 … 1 times it).
bool lejant_rengi(const Renk& p) {
    for (int k = 0; k < 12; ++k) {
        const auto b = cae_katmani::bant_rengi(k);
        double pb = 0, bb = 0;
        for (int i = 0; i < 3; ++i) {
            pb += p[i] * double(b[i]);
            bb += double(b[i]) * b[i];
        }
        const double s = pb / bb;
        if (s < 0.43 || s > 1.02) continue;
        bool uyar = true;
        for (int i = 0; i < 3; ++i) uyar = uyar && std::fabs(p[i] - s * b[i]) <= 4.0;
        if (uyar) return true;
    }
    return false;
}

bool yakin_renk(const Renk& a, const Renk& b, int pay = 3) {
    return std::abs(a[0] - b[0]) <= pay && std::abs(a[1] - b[1]) <= pay &&
           std::abs(a[2] - b[2]) <= pay;
}

std::string yaz(const Renk& r) { return fmt::format("({},{},{})", r[0], r[1], r[2]); }

}  // namespace

TEST_F(CaeGl, KonsolKirisSonucuVeKosullari) {
    ASSERT_NO_FATAL_FAILURE(konsol());
    Uygulama& u = *uyg;
    const Sonuc* sonuc = &sonuc_;
    bilesen::kaydedici().acik = true;

    u.sigdir();
    const Kamera baslangic_kamerasi = u.kamera;
    kareler(3);
    oku();
    const Renk once = merkez();
    png_kaydet("cae_once.png");

    // --- results tab: "Toplam yer değiştirme (mm)"
    ASSERT_NO_FATAL_FAILURE(sonuc_sekmesi());
    kareler(3);
    oku();
    png_kaydet("cae_sonuc.png");
    ASSERT_TRUE(u.lejant);
    EXPECT_EQ(u.lejant->baslik, "Toplam yer değiştirme");
    for (int j = 0; j < 12; ++j) {
        const bilesen::Kayit* bant =
            bilesen::kaydedici().bul("lejant.bant." + std::to_string(11 - j));
        ASSERT_TRUE(bant);
        const Renk p = piksel(static_cast<int>((bant->x0 + bant->x1) / 2),
                              static_cast<int>((bant->y0 + bant->y1) / 2));
        const auto b = cae_katmani::bant_rengi(11 - j);
        EXPECT_NEAR(p[0], b[0], 2) << j << " " << yaz(p);
        EXPECT_NEAR(p[1], b[1], 2) << j << " " << yaz(p);
        EXPECT_NEAR(p[2], b[2], 2) << j << " " << yaz(p);
    }
    // the tip (the last 4 % of the length, drawn deformed) is red, the fixed end blue
    const std::vector<float> yuzey = cizilen_yuzey();
    int kirmizi = 0, uc = 0;
    for (std::size_t t = 0; t < sonuc->ucgenler.size(); ++t) {
        const auto& ucgen = sonuc->ucgenler[t];
        if (!std::all_of(ucgen.begin(), ucgen.end(),
                         [&](std::uint32_t k) { return sonuc->noktalar[k][0] >= 96.0f; }))
            continue;
        Vek3 m{0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 3; ++x) m[x] += yuzey[27 * t + 9 * k + x] / 3.0;
        const Renk p = noktada(m);
        ++uc;
        if (p[0] >= 2 * p[1] && p[0] >= 2 * p[2] && p[0] > 40) ++kirmizi;
    }
    EXPECT_GT(uc, 0);
    EXPECT_GT(kirmizi, 0) << "the tip shows no red pixel";
    // (beside the point: a mesh line may run through it)
    const auto kok_noktasi = ekrana({0, 5, 5});
    Renk kok{0, 0, 0};
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const Renk p = piksel(static_cast<int>(kok_noktasi[0]) + dx,
                                  static_cast<int>(kok_noktasi[1]) + dy);
            if (p[2] - 2 * p[0] > kok[2] - 2 * kok[0]) kok = p;
        }
    EXPECT_GE(kok[2], 2 * kok[0]) << yaz(kok);
    EXPECT_GT(kok[2], 40) << yaz(kok);
    const Renk sonra = merkez();
    EXPECT_NE(sonra, once) << yaz(sonra);

    // --- definitions tab: the fixed face in the support's hue, the loaded face red
    u.cae->sekme = Sekme::Tanim;
    ++u.revizyon;
    kareler(3);
    oku();
    png_kaydet("cae_tanim.png");
    const Renk s = noktada({0, 5, 5});
    EXPECT_TRUE(s[2] > s[1] && s[1] > s[0]) << yaz(s);
    u.kamera.yonlendir({-0.49552038835413176, -0.479425538604203, -0.7243001433518016},
                       {0, 1, 0});
    kareler(3);
    oku();
    png_kaydet("cae_tanim_yuklu.png");
    const Renk k = noktada({100, 5, 5});
    EXPECT_TRUE(k[0] >= 2 * k[1] && k[0] >= 2 * k[2]) << yaz(k);

    // --- closed: the part is back at the view centre
    u.cae.reset();
    u.kamera = baslangic_kamerasi;
    ++u.revizyon;
    kareler(3);
    oku();
    png_kaydet("cae_kapali.png");
    const Renk son = merkez();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(son[i], once[i], 3) << yaz(son) << " " << yaz(once);
}

TEST_F(CaeGl, SeciliYuzSonucuOrtmez) {
    // The top face is selected while the deformed result is shown: the face is outlined over
    // the result instead of filled, so every pixel of the result's top is a legend colour; the
    // undeformed part is still what the pointer picks.
    ASSERT_NO_FATAL_FAILURE(konsol());
    Uygulama& u = *uyg;
    const std::uint32_t ust = yuz(P_, {0, 1, 0});
    u.secim = {{P_, ust, 0, 0}};
    u.sigdir();
    ASSERT_NO_FATAL_FAILURE(sonuc_sekmesi());
    u.cae->ag_cizgileri = false;
    kareler(3);
    oku();
    png_kaydet("cae_secili_yuz.png");
    ASSERT_TRUE(u.lejant && u.lejant->isaret);

    // the largest value's marker and its text, and the legend, are drawn over the view
    const auto isaret = ekrana({(*u.lejant->isaret)[0], (*u.lejant->isaret)[1],
                                (*u.lejant->isaret)[2]});
    const Dikdortgen d = u.cerceveler.serbest();
    auto ortulu = [&](float x, float y) {
        return (x > isaret[0] - 10 && x < isaret[0] + 220 && y > isaret[1] - 30 &&
                y < isaret[1] + 10) ||
               (x < d.x + 130 && y < d.y + 360);
    };
    constexpr Renk secili{25, 127, 255};  // the selection's outline
    const Renk eksenler[3] = {{216, 51, 51}, {51, 165, 51}, {51, 89, 229}};
    const std::vector<float> yuzey = cizilen_yuzey();
    int ornek = 0, lejant = 0;
    for (std::size_t t = 0; t < sonuc_.ucgenler.size(); ++t) {
        const auto& ucgen = sonuc_.ucgenler[t];
        if (!std::all_of(ucgen.begin(), ucgen.end(),
                         [&](std::uint32_t k) { return sonuc_.noktalar[k][1] >= 9.999f; }))
            continue;
        Vek3 m{0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 3; ++x) m[x] += yuzey[27 * t + 9 * k + x] / 3.0;
        const auto e = ekrana(m);
        if (ortulu(e[0], e[1])) continue;
        const Renk p = piksel(static_cast<int>(e[0]), static_cast<int>(e[1]));
        ++ornek;
        if (lejant_rengi(p)) {
            ++lejant;
            continue;
        }
        // the outline of the undeformed face may cross the deformed top, as may an axis
        const bool cizgi = yakin_renk(p, secili) || yakin_renk(p, eksenler[0]) ||
                           yakin_renk(p, eksenler[1]) || yakin_renk(p, eksenler[2]);
        EXPECT_TRUE(cizgi) << "not a legend colour at (" << e[0] << ", " << e[1]
                           << "): " << yaz(p);
    }
    EXPECT_GT(ornek, 20);
    EXPECT_GE(lejant * 10, ornek * 8) << lejant << " of " << ornek;
    // the selection is still seen, as its outline
    int cevre = 0;
    for (int y = 0; y < kBoy; ++y)
        for (int x = 0; x < kEn; ++x) cevre += yakin_renk(piksel(x, y), secili);
    EXPECT_GT(cevre, 100);
    // the pointer over the middle of the undeformed top face hovers that face
    const auto orta = ekrana({50, 10, 5});
    kare(orta[0], orta[1]);
    ASSERT_TRUE(u.uzerindeki);
    EXPECT_EQ(u.uzerindeki->parca, P_);
    EXPECT_EQ(u.uzerindeki->yuz, ust);
}

TEST_F(CaeGl, OndenGorunusteAgCizgileri) {
    // Seen from the front, the large face z = 10 faces the camera head-on: its element edges
    // must be drawn in front of the result surface.
    ASSERT_NO_FATAL_FAILURE(konsol());
    Uygulama& u = *uyg;
    u.kamera.yonlendir({0, 0, -1}, {0, 1, 0});
    u.sigdir();
    ASSERT_NO_FATAL_FAILURE(sonuc_sekmesi());
    u.cae->sekil_degisimi = false;
    ASSERT_TRUE(u.cae->ag_cizgileri);
    kareler(3);
    oku();
    png_kaydet("cae_onden_ag.png");
    // along the face, runs of the mesh lines' colour (0.15, 0.15, 0.18)
    constexpr Renk cizgi{38, 38, 45};
    // (y = 7.3: clear of the mesh's middle line y = 5)
    const auto a = ekrana({2, 7.3, 10}), b = ekrana({98, 7.3, 10});
    const int y = static_cast<int>(a[1]);
    int gecis = 0;
    bool onceki = false;
    for (int x = static_cast<int>(a[0]); x <= static_cast<int>(b[0]); ++x) {
        const bool c = yakin_renk(piksel(x, y), cizgi, 8);
        gecis += c && !onceki;
        onceki = c;
    }
    EXPECT_GE(gecis, 8) << "element edges crossed along the face";
}
