// The analysis workbench's 3D display in whole application frames on a real OpenGL context
// (Xvfb, Mesa): a cantilever 100 × 10 × 10 fixed at x = 0 and pulled down at x = 100, solved and
// stored; the results tab with its contour surface and legend, the definitions tab with the
// condition faces, and the part back after closing. The frames are kept as PNGs. The contour
// shader lights the surface, so the surface is checked by hue; the legend's swatches are drawn
// by the GUI and are checked by value.
#include "gl_uygulama.h"

#include <fmt/format.h>

#include "cae_cozum.h"
#include "cae_gorunumu.h"
#include "cae_gosterim.h"
#include "cae_oturum.h"

namespace {

class CaeGl : public GlUygulama {
protected:
    // The face of the part whose plane normal is `n`.
    std::uint32_t yuz(std::uint64_t parca, const Vek3& n) {
        for (std::uint32_t y = 1; y <= 6; ++y) {
            auto d = uyg_->oturum.yuz_duzlemi(parca, static_cast<std::int32_t>(y));
            if (d && std::fabs(d->n[0] - n[0]) + std::fabs(d->n[1] - n[1]) +
                             std::fabs(d->n[2] - n[2]) < 1e-9)
                return y;
        }
        ADD_FAILURE() << "yüz yok";
        return 0;
    }
    Renk merkez() const {
        const cerceve::Dikdortgen d = uyg_->cerceveler.serbest();
        return piksel(static_cast<int>(d.x + d.en / 2), static_cast<int>(d.y + d.boy / 2));
    }
    Renk noktada(const Vek3& p) const {
        const auto e = ekrana(p);
        return piksel(static_cast<int>(e[0]), static_cast<int>(e[1]));
    }
    void kareler(int n) {
        for (int i = 0; i < n; ++i) kare(-1, -1);
    }
};

std::string yaz(const Renk& r) { return fmt::format("({},{},{})", r[0], r[1], r[2]); }

}  // namespace

TEST_F(CaeGl, KonsolKirisSonucuVeKosullari) {
    const std::uint64_t P = kutulu_uygulama(100, 10, 10);
    ASSERT_NE(P, 0u);
    Uygulama& u = *uyg_;
    const std::uint32_t sabit = yuz(P, {-1, 0, 0}), yuklu = yuz(P, {1, 0, 0});
    auto a = cae_oturum::analiz_ekle(u.oturum, P, tanim::AnalizTuru::statik);
    ASSERT_TRUE(a);
    const std::uint64_t A = *a;
    tanim::Analiz tanim = u.oturum.belge.analizler.back();
    tanim.kosullar = {tanim::Kosul::Sabit{{sabit}},
                      tanim::Kosul::Kuvvet{{yuklu}, {0, -1000, 0}}};
    ASSERT_TRUE(cae_oturum::analiz_guncelle(u.oturum, tanim));
    // solved through the production solve body and stored under its signature
    auto girdi = cae_oturum::cozum_girdisi(u.oturum, A);
    ASSERT_TRUE(girdi) << girdi.hata();
    std::atomic<bool> iptal{false};
    const cozum::Ilerleme ilerleme{{}, iptal};
    auto sonuc = cae_cozum::cozumle(girdi->first, ilerleme, cozum::coz);
    ASSERT_TRUE(sonuc) << sonuc.hata();
    ASSERT_TRUE(u.oturum.sonuc_kaydet(
        A, girdi->second, std::make_shared<const model::Baytlar>(sonuc->yaz())));
    std::size_t toplam = sonuc->alanlar.size();
    for (std::size_t i = 0; i < sonuc->alanlar.size(); ++i)
        if (sonuc->alanlar[i].ad == "Toplam yer değiştirme") toplam = i;
    ASSERT_LT(toplam, sonuc->alanlar.size());

    u.sigdir();
    const Kamera baslangic_kamerasi = u.kamera;
    kareler(3);
    oku();
    const Renk once = merkez();
    png_kaydet("cae_once.png");

    // --- results tab: "Toplam yer değiştirme (mm)"
    u.cae_ac(A);
    ASSERT_TRUE(u.cae);
    u.cae->sekme = Sekme::Sonuc;
    u.cae->gosterilen_alan = toplam;
    ++u.revizyon;
    kareler(3);
    oku();
    png_kaydet("cae_sonuc.png");
    ASSERT_TRUE(u.lejant);
    EXPECT_EQ(u.lejant->baslik, "Toplam yer değiştirme");
    const cerceve::Dikdortgen d = u.cerceveler.serbest();
    for (int j = 0; j < 12; ++j) {
        const Renk p = piksel(static_cast<int>(d.x + 27), static_cast<int>(d.y + 64 + 20 * j));
        const auto b = cae_gorunumu::bant_rengi(11 - j);
        EXPECT_NEAR(p[0], b[0], 2) << j << " " << yaz(p);
        EXPECT_NEAR(p[1], b[1], 2) << j << " " << yaz(p);
        EXPECT_NEAR(p[2], b[2], 2) << j << " " << yaz(p);
    }
    // the tip (the last 4 % of the length, drawn deformed) is red, the fixed end blue
    cae_gosterim::Ayarlar ay;
    ay.alan = toplam;
    ay.deformasyon = true;
    ay.cizgiler = true;
    ay.taban = cae_gosterim::taban_uzunlugu(u.oturum.sinir_kutusu());
    const auto g = cae_gosterim::hazirla(*sonuc, ay);
    int kirmizi = 0, uc = 0;
    for (std::size_t t = 0; t < sonuc->ucgenler.size(); ++t) {
        const auto& ucgen = sonuc->ucgenler[t];
        if (!std::all_of(ucgen.begin(), ucgen.end(),
                         [&](std::uint32_t k) { return sonuc->noktalar[k][0] >= 96.0f; }))
            continue;
        Vek3 m{0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < 3; ++x) m[x] += g.yuzey[27 * t + 9 * k + x] / 3.0;
        const Renk p = noktada(m);
        ++uc;
        if (p[0] >= 2 * p[1] && p[0] >= 2 * p[2] && p[0] > 40) ++kirmizi;
    }
    EXPECT_GT(uc, 0);
    EXPECT_GT(kirmizi, 0) << "the tip shows no red pixel";
    const Renk kok = noktada({0, 5, 5});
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
