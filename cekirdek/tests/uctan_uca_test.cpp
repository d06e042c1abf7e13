// An analysis from the part to the stored result, through every module on its way: the session
// gives the solve input, the bridge measures and volume-meshes the body, the face matcher numbers
// the boundary triangles, the mesh becomes quadratic, the driver solves, the result is stored,
// saved, reopened, decoded and prepared for display. Answers are checked against closed-form
// solutions on small, coarsely meshed boxes.
#include "cae_cozum.h"
#include "cae_gosterim.h"
#include "cae_oturum.h"
#include "cozum.h"
#include "dosya.h"
#include "dosya_ornek.h"
#include "om.h"
#include "oturum_yardim.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace oturum_yardim;
using tanim::AnalizTuru;
using tanim::Kosul;

// ---------------------------------------------------------------- the solve, as the thread runs it

struct Cozum {
    Netice<Sonuc> sonuc = Hata{"çözülmedi"};
    std::vector<std::string> asamalar;  // stage texts in order
    double h = 0.0;                     // element size handed to the mesher
};

// The application's round: solve input, thread body, and on success the stored result.
Cozum coz_ve_kaydet(Oturum& o, std::uint64_t analiz) {
    auto girdi = cae_oturum::cozum_girdisi(o, analiz);
    if (!girdi) {
        Cozum c;
        c.sonuc = Hata{girdi.hata()};
        return c;
    }
    Cozum c;
    const cae_oturum::CozumGirdisi& g = girdi->first;
    std::array<double, 11> olcu{};
    EXPECT_EQ(om_ozellik(g.govde.tutamak(), olcu.data()), 1);
    if (auto istek = cae_cozum::ag_girdisi(olcu, g.analiz.ag)) c.h = istek->h;
    const std::atomic<bool> iptal{false};
    const cozum::Ilerleme il{[&](std::string_view s) { c.asamalar.emplace_back(s); }, iptal};
    c.sonuc = cae_cozum::cozumle(g, il, cozum::coz);
    if (c.sonuc) {
        EXPECT_TRUE(o.sonuc_kaydet(analiz, girdi->second,
                                   std::make_shared<const model::Baytlar>(c.sonuc->yaz())));
    }
    return c;
}

// ---------------------------------------------------------------- fixtures and readings

const tanim::Analiz& analiz(const Oturum& o, std::uint64_t kimlik) {
    for (const auto& a : o.belge.analizler)
        if (a.kimlik == kimlik) return a;
    ADD_FAILURE() << "no analysis " << kimlik;
    static const tanim::Analiz bos;
    return bos;
}

// A box part (x along `en`) with one analysis of the given kind, knowing the face numbers of
// its x = min and x = max faces.
struct Kiris {
    Oturum o = Oturum::yeni();
    std::uint64_t parca = 0, analiz_id = 0;
    uint32_t sol = 0, sag = 0;      // faces with outward normal -x and +x
    double x0 = 0.0, x1 = 0.0;      // their positions

    Kiris(double en, double boy, double yukseklik, AnalizTuru tur) {
        parca = ekle(o, std::nullopt, kutu(en, boy, yukseklik)).first;
        auto a = cae_oturum::analiz_ekle(o, parca, tur);
        EXPECT_TRUE(a) << (a ? "" : a.hata());
        analiz_id = a ? *a : 0;
        sol = yuz({-1, 0, 0}, &x0);
        sag = yuz({1, 0, 0}, &x1);
        EXPECT_NEAR(x1 - x0, en, 1e-9);
    }

    // The planar face of the body with outward normal n, its plane's coordinate along n's
    // axis in `konum`.
    uint32_t yuz(Vektor n, double* konum = nullptr) const {
        const OmSekil* govde = o.parca_sonuclari.at(parca).govde->tutamak();
        for (int y = 1; y <= om_yuz_sayisi(govde); ++y) {
            double d[9];
            if (om_yuz_duzlemi(govde, y, d) != 1) continue;
            if (std::fabs(d[3] - n[0]) + std::fabs(d[4] - n[1]) + std::fabs(d[5] - n[2]) > 1e-9) continue;
            if (konum) *konum = d[0] * std::fabs(n[0]) + d[1] * std::fabs(n[1]) + d[2] * std::fabs(n[2]);
            return uint32_t(y);
        }
        ADD_FAILURE() << "no face with normal " << n[0] << " " << n[1] << " " << n[2];
        return 0;
    }

    void ayarla(std::vector<Kosul> kosullar, double boyut = 0.0, uint32_t mod_sayisi = 6) {
        tanim::Analiz a = analiz(o, analiz_id);
        a.kosullar = std::move(kosullar);
        a.ag.boyut = boyut;
        a.mod_sayisi = mod_sayisi;
        auto n = cae_oturum::analiz_guncelle(o, a);
        EXPECT_TRUE(n) << (n ? "" : n.hata());
    }

    const model::AnalizSonucu* kayitli() const {
        return o.belge.sonuclar.empty() ? nullptr : &o.belge.sonuclar.front();
    }
    bool guncel() const {
        const auto* k = kayitli();
        return k && k->imza == cae_oturum::imza(o.belge, analiz(o, analiz_id));
    }
};

const sonuc::Alan* alan(const Sonuc& s, std::string_view ad) {
    for (const auto& a : s.alanlar)
        if (a.ad == ad) return &a;
    ADD_FAILURE() << "no field " << ad;
    return nullptr;
}

std::string ozet(const Sonuc& s, std::string_view etiket) {
    for (const auto& [e, d] : s.ozet)
        if (e == etiket) return d;
    ADD_FAILURE() << "no summary line " << etiket;
    return {};
}

// The decoded result writes the solver's bytes again, and its main lists are the solver's.
void ayni_sonuc(const Sonuc& cozulen, const Sonuc& s) {
    EXPECT_EQ(cozulen.yaz(), s.yaz());
    EXPECT_EQ(cozulen.noktalar, s.noktalar);
    EXPECT_EQ(cozulen.ucgen_yuzleri, s.ucgen_yuzleri);
    EXPECT_EQ(cozulen.vektor, s.vektor);
    EXPECT_EQ(cozulen.alanlar.size(), s.alanlar.size());
    EXPECT_EQ(cozulen.ozet, s.ozet);
}

// Steel of the library's first row: E 210000 MPa, ν 0.3, 7850 kg/m³, k 50 W/(m·K).
constexpr double kE = 210000.0, kNu = 0.3, kRho = 7.85e-9 /* t/mm³ */, kK = 50.0;

// ---------------------------------------------------------------- static

// A 100 × 10 × 10 mm cantilever, clamped at x = 0, 1000 N down at x = 100, automatic size.
TEST(UctanUca, KonsolKirisGibiEgilirSonucuKayitVeYenidenAcmadanSagKalir) {
    Kiris k(100, 10, 10, AnalizTuru::statik);
    constexpr double P = 1000.0, L = 100.0, b = 10.0;
    k.ayarla({Kosul::Sabit{{k.sol}}, Kosul::Kuvvet{{k.sag}, {0, 0, -P}}});
    const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
    ASSERT_TRUE(c.sonuc) << c.sonuc.hata();
    const Sonuc& s = *c.sonuc;

    // Automatic size: the bounding-box diagonal over 20; the stages the thread reports itself.
    // (The kernel's box may be wider by its tolerance.)
    EXPECT_NEAR(c.h, std::sqrt(100.0 * 100 + 100 + 100) / 20, 1e-6);
    ASSERT_GE(c.asamalar.size(), 2u);
    EXPECT_EQ(c.asamalar[0], "Ağ oluşturuluyor");
    EXPECT_EQ(c.asamalar[1], fmt::format("Ağ: {} düğüm, {} eleman", s.dugum_sayisi, s.eleman_sayisi));
    // Every result triangle carries the face of the box it lies on.
    ASSERT_EQ(s.ucgen_yuzleri.size(), s.ucgenler.size());
    for (size_t i = 0; i < s.ucgenler.size(); ++i) {
        const uint32_t f = s.ucgen_yuzleri[i];
        EXPECT_TRUE(f >= 1 && f <= 6) << f;
        int solda = 0, sagda = 0;
        for (uint32_t v : s.ucgenler[i]) {
            solda += std::fabs(s.noktalar[v][0] - k.x0) < 1e-4;
            sagda += std::fabs(s.noktalar[v][0] - k.x1) < 1e-4;
        }
        if (solda == 3) {
            EXPECT_EQ(f, k.sol) << i;
        }
        if (sagda == 3) {
            EXPECT_EQ(f, k.sag) << i;
        }
    }

    // Tip deflection: Euler–Bernoulli plus Timoshenko shear (κ = 5/6).
    const double I = b * b * b * b / 12, A = b * b, G = kE / (2 * (1 + kNu));
    const double beklenen = P * L * L * L / (3 * kE * I) + P * L / (5.0 / 6 * G * A);
    ASSERT_EQ(s.vektor.size(), s.noktalar.size());
    double uc = 0.0;
    int uc_sayisi = 0;
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        if (std::fabs(s.noktalar[i][0] - k.x1) > 1e-4) continue;
        uc += s.vektor[i][2];
        ++uc_sayisi;
    }
    ASSERT_GT(uc_sayisi, 0);
    EXPECT_NEAR(-uc / uc_sayisi, beklenen, 0.03 * beklenen);

    // Mid-span bending stress on the top and bottom faces: M c / I.
    const sonuc::Alan* vm = alan(s, "von Mises gerilmesi");
    ASSERT_NE(vm, nullptr);
    const double sigma = P * (L / 2) * (b / 2) / I;
    float z0 = s.noktalar[0][2], z1 = z0;
    for (const auto& p : s.noktalar) z0 = std::min(z0, p[2]), z1 = std::max(z1, p[2]);
    EXPECT_NEAR(z1 - z0, b, 1e-4);
    int orta = 0;
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const auto& p = s.noktalar[i];
        const bool ust_alt = std::fabs(p[2] - z0) < 1e-4 || std::fabs(p[2] - z1) < 1e-4;
        if (std::fabs(p[0] - k.x0 - L / 2) > 1.5 || !ust_alt) continue;
        EXPECT_NEAR(vm->degerler[i], sigma * (1 - (p[0] - k.x0 - L / 2) / (L / 2)), 0.03 * sigma) << i;
        ++orta;
    }
    EXPECT_GT(orta, 0);

    // The support carries the whole load.
    const std::string tepki = ozet(s, "Mesnet tepkisi (X, Y, Z)");
    double r[3] = {NaN, NaN, NaN};
    ASSERT_EQ(std::sscanf(tepki.c_str(), "%lf, %lf, %lf N", &r[0], &r[1], &r[2]), 3) << tepki;
    EXPECT_NEAR(r[0], 0.0, 1e-3 * P);
    EXPECT_NEAR(r[1], 0.0, 1e-3 * P);
    EXPECT_NEAR(r[2], P, 1e-3 * P);

    // Stored once, current, decodes to the solver's result.
    ASSERT_EQ(k.o.belge.sonuclar.size(), 1u);
    EXPECT_EQ(k.kayitli()->analiz, k.analiz_id);
    EXPECT_TRUE(k.guncel());
    EXPECT_TRUE(k.o.degisti);
    auto cozulen = Sonuc::oku(*k.kayitli()->veri);
    ASSERT_TRUE(cozulen) << cozulen.hata();
    ayni_sonuc(*cozulen, s);

    // Display of the total displacement: from 0 at the clamp to the tip deflection.
    cae_gosterim::Ayarlar ayar;
    ayar.alan = 1;
    const auto gv = cae_gosterim::hazirla(*cozulen, ayar);
    EXPECT_EQ(gv.baslik, "Toplam yer değiştirme");
    EXPECT_EQ(gv.birim, "mm");
    EXPECT_NEAR(gv.alt, 0.0, 1e-6);
    EXPECT_NEAR(gv.ust, beklenen, 0.04 * beklenen);
    EXPECT_EQ(gv.yuzey.size(), 27 * s.ucgenler.size());
    ASSERT_TRUE(gv.tepe);
    EXPECT_NEAR((*gv.tepe)[0], k.x1, 1e-3);

    // Save, reopen: the same bytes under the same signature, still current.
    dosya_test::GeciciKlasor klasor;
    ASSERT_TRUE(k.o.kaydet(klasor / "kiris.tvn"));
    auto dosya = dosya::dosya_oku(klasor / "kiris.tvn");
    ASSERT_TRUE(dosya);
    auto belge = dosya::oku_bellek(*dosya);
    ASSERT_TRUE(belge) << belge.hata().metin();
    Oturum acilan = Oturum::yeni();
    acilan.belgeyi_kur(std::move(*belge), klasor / "kiris.tvn");
    ASSERT_EQ(acilan.belge.sonuclar.size(), 1u);
    const auto& kayit = acilan.belge.sonuclar.front();
    EXPECT_EQ(kayit.analiz, k.analiz_id);
    EXPECT_EQ(kayit.imza, k.kayitli()->imza);
    EXPECT_EQ(kayit.imza, cae_oturum::imza(acilan.belge, analiz(acilan, k.analiz_id)));
    EXPECT_EQ(*kayit.veri, *k.kayitli()->veri);

    // The reopened part still numbers its faces as the stored conditions expect: solving it
    // again gives the same answer.
    const Cozum yeniden = coz_ve_kaydet(acilan, k.analiz_id);
    ASSERT_TRUE(yeniden.sonuc) << yeniden.sonuc.hata();
    EXPECT_EQ(ozet(*yeniden.sonuc, "En büyük yer değiştirme"), ozet(s, "En büyük yer değiştirme"));
    EXPECT_EQ(ozet(*yeniden.sonuc, "Mesnet tepkisi (X, Y, Z)"), tepki);
}

// A bar with a hole along its length, pulled on one end and held on three orthogonal sliding
// planes: a uniform axial stress F / A over the net section. The hole's faces come after a
// cut, so their numbers are the cut body's; the curved hole is meshed with flat facets.
TEST(UctanUca, KayarMesnetliDelikliCubukDuzgunUzar) {
    Kiris k(40, 20, 20, AnalizTuru::statik);
    ekle(k.o, k.parca, delik(eksen({40, 0, 0}, {1, 0, 0}, {0, 1, 0}), 10, 10, 8, 45));
    constexpr double F = 4000.0, L = 40.0;
    double x0 = 0, x1 = 0;
    const uint32_t sol = k.yuz({-1, 0, 0}, &x0), sag = k.yuz({1, 0, 0}, &x1);
    EXPECT_NEAR(x1 - x0, L, 1e-9);
    k.ayarla({Kosul::Kayar{{sol, k.yuz({0, -1, 0}), k.yuz({0, 0, -1})}}, Kosul::Kuvvet{{sag}, {F, 0, 0}}}, 4.0);
    const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
    ASSERT_TRUE(c.sonuc) << c.sonuc.hata();
    const Sonuc& s = *c.sonuc;

    // The hole is meshed as a prism of few flat facets, so the mesh holds a little more
    // material than the part; the answer is that of the mesh's own net section.
    const double hacim = olcu(k.o, k.parca)[0];
    EXPECT_NEAR(hacim, L * (20.0 * 20.0 - std::numbers::pi * 4.0 * 4.0), 1e-6 * hacim);
    double ag_hacmi = NaN;
    ASSERT_EQ(std::sscanf(ozet(s, "Hacim").c_str(), "%lf", &ag_hacmi), 1);
    EXPECT_NEAR(ag_hacmi, hacim, 0.02 * hacim);
    const double sigma = F / (ag_hacmi / L), uzama = sigma * L / kE;

    // The free end moves by F L / (E A); the stress is F / A on the outer faces, and on the
    // hole's facets (whose normals lean a little along the bar) within a few per cent.
    const sonuc::Alan* vm = alan(s, "von Mises gerilmesi");
    ASSERT_NE(vm, nullptr);
    double uc = 0.0, dis_sapma = 0.0, delik_sapmasi = 0.0;
    int uc_sayisi = 0;
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const auto& p = s.noktalar[i];
        if (std::fabs(p[0] - x1) < 1e-4) uc += s.vektor[i][0], ++uc_sayisi;
        const double sapma = std::fabs(vm->degerler[i] - sigma) / sigma;
        if (std::hypot(p[1] - 10.0, p[2] - 10.0) < 4.5) delik_sapmasi = std::max(delik_sapmasi, sapma);
        const bool dis_yuzde = std::min({p[1], p[2], 20.0f - p[1], 20.0f - p[2]}) < 1e-4f;
        if (dis_yuzde) dis_sapma = std::max(dis_sapma, sapma);
    }
    ASSERT_GT(uc_sayisi, 0);
    EXPECT_NEAR(uc / uc_sayisi, uzama, 0.002 * uzama);
    EXPECT_LT(dis_sapma, 0.02);
    EXPECT_LT(delik_sapmasi, 0.15);
}

// ---------------------------------------------------------------- modal

TEST(UctanUca, AnkastreKirisinIlkEgilmeFrekanslari) {
    Kiris k(100, 10, 10, AnalizTuru::modal);
    k.ayarla({Kosul::Sabit{{k.sol}}}, 5.0, 2);
    const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
    ASSERT_TRUE(c.sonuc) << c.sonuc.hata();
    const Sonuc& s = *c.sonuc;

    // Euler–Bernoulli cantilever: f1 = (1.8751²/2π) √(EI / ρAL⁴); the square section bends
    // alike in y and z, so the first two modes share it.
    const double b = 10, L = 100, I = b * b * b * b / 12, A = b * b;
    const double f1 = 1.87510407 * 1.87510407 / (2 * std::numbers::pi) * std::sqrt(kE * I / (kRho * A * L * L * L * L));
    ASSERT_EQ(s.modlar.size(), 2u);
    EXPECT_NEAR(s.modlar[0].deger, f1, 0.02 * f1);
    EXPECT_NEAR(s.modlar[1].deger, f1, 0.02 * f1);
    EXPECT_EQ(ozet(s, "Kütle"), "0.0785 kg");
    // The shape is largest at the free end.
    ASSERT_EQ(s.modlar[0].sekil.size(), s.noktalar.size());
    size_t en = 0;
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const auto& v = s.modlar[0].sekil[i];
        const auto& w = s.modlar[0].sekil[en];
        if (std::hypot(v[0], v[1], v[2]) > std::hypot(w[0], w[1], w[2])) en = i;
    }
    EXPECT_NEAR(s.noktalar[en][0], k.x1, 1e-4);
    EXPECT_TRUE(k.guncel());

    // Drawn from the stored bytes: the first mode, its shape from 0 at the clamp to 1.
    auto kayitli = Sonuc::oku(*k.kayitli()->veri);
    ASSERT_TRUE(kayitli) << kayitli.hata();
    const auto gv = cae_gosterim::hazirla(*kayitli, {});
    EXPECT_EQ(gv.baslik, fmt::format("Mod 1 • {:.3f} Hz", s.modlar[0].deger));
    EXPECT_NEAR(gv.alt, 0.0, 1e-6);
    EXPECT_NEAR(gv.ust, 1.0, 1e-6);
}

// The same cantilever pressed along its axis buckles at Euler's load π² E I / (4 L²).
TEST(UctanUca, KonsolKolonEulerYukundeBurkulur) {
    Kiris k(100, 10, 10, AnalizTuru::burkulma);
    constexpr double P = 1000.0;
    k.ayarla({Kosul::Sabit{{k.sol}}, Kosul::Kuvvet{{k.sag}, {-P, 0, 0}}}, 5.0, 2);
    const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
    ASSERT_TRUE(c.sonuc) << c.sonuc.hata();
    const double b = 10, L = 100, I = b * b * b * b / 12;
    const double carpan = std::numbers::pi * std::numbers::pi * kE * I / (4 * L * L) / P;
    ASSERT_EQ(c.sonuc->modlar.size(), 2u);
    EXPECT_NEAR(c.sonuc->modlar[0].deger, carpan, 0.03 * carpan);
    EXPECT_NEAR(c.sonuc->modlar[1].deger, carpan, 0.03 * carpan);
    EXPECT_TRUE(k.guncel());
}

// ---------------------------------------------------------------- thermal

// 100 °C on one end, 20 °C on the other, nothing else: a linear field, which quadratic
// elements hold exactly, and a uniform flux k ΔT / L.
TEST(UctanUca, IkiUcSicakligiDogrusalAlanVerir) {
    Kiris k(40, 10, 10, AnalizTuru::isil);
    k.ayarla({Kosul::Sicaklik{{k.sol}, 100.0}, Kosul::Sicaklik{{k.sag}, 20.0}}, 5.0);
    const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
    ASSERT_TRUE(c.sonuc) << c.sonuc.hata();
    const Sonuc& s = *c.sonuc;
    const sonuc::Alan* t = alan(s, "Sıcaklık");
    const sonuc::Alan* q = alan(s, "Isı akısı");
    ASSERT_TRUE(t && q);
    ASSERT_EQ(t->degerler.size(), s.noktalar.size());
    ASSERT_EQ(q->degerler.size(), s.noktalar.size());
    const double aki = kK * 80.0 / 0.040;  // W/m²
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const double x = (s.noktalar[i][0] - k.x0) / 40.0;
        EXPECT_NEAR(t->degerler[i], 100.0 - 80.0 * x, 1e-3) << i;
        EXPECT_NEAR(q->degerler[i], aki, 1e-4 * aki) << i;
    }
    EXPECT_EQ(ozet(s, "Sıcaklık aralığı"), "20.0000 … 100.0 °C");
}

// ---------------------------------------------------------------- refusals

// Each refusal reaches the caller as its sentence and stores nothing.
TEST(UctanUca, ReddedilenCozumlerHicbirSeySaklamaz) {
    struct Durum {
        const char* ad;
        bool govdesiz;  // the analysis is on a part without a body
        uint32_t yuz;   // the clamped face (0: the real x = 0 face)
        const char* hata;
    };
    const Durum durumlar[] = {
        {"face beyond the body", false, 7, "Yüz 7 ağda bulunamadı (model değişmiş olabilir); koşulu yeniden seçin"},
        {"face far beyond", false, 4000000000u,
         "Yüz 4000000000 ağda bulunamadı (model değişmiş olabilir); koşulu yeniden seçin"},
        {"part without a body", true, 1, "parçanın katı gövdesi yok"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Kiris k(20, 10, 10, AnalizTuru::statik);
        if (d.govdesiz) {
            const auto bos = *k.o.parca_ekle(std::nullopt);
            tanim::Analiz a = analiz(k.o, k.analiz_id);
            a.parca = bos;
            ASSERT_TRUE(cae_oturum::analiz_guncelle(k.o, a));
        }
        k.ayarla({Kosul::Sabit{{d.yuz ? d.yuz : k.sol}}, Kosul::Kuvvet{{k.sag}, {0, 0, -1}}}, 5.0);
        const model::Belge once = k.o.belge;
        const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
        ASSERT_FALSE(c.sonuc);
        EXPECT_EQ(c.sonuc.hata(), d.hata);
        EXPECT_TRUE(k.o.belge.sonuclar.empty());
        EXPECT_TRUE(k.o.belge == once);
    }
}

// ---------------------------------------------------------------- staleness

// A stored result belongs to the part as it was solved: an edit of the part makes it stale,
// undoing the edit makes it current again. Storing took no undo step: one more undo goes back
// to before the last analysis edit, where there was no result, and redo brings it back.
TEST(UctanUca, ParcayiDuzenlemekSaklananSonucuEskitir) {
    Kiris k(20, 10, 10, AnalizTuru::isil);
    k.ayarla({Kosul::Sicaklik{{k.sol}, 50.0}, Kosul::Tasinim{{k.sag}, 10.0, 20.0}}, 5.0);
    const Cozum c = coz_ve_kaydet(k.o, k.analiz_id);
    ASSERT_TRUE(c.sonuc) << c.sonuc.hata();
    ASSERT_TRUE(k.guncel());
    const auto kutu_id = k.o.belge.parcalar.front().ozellikler.front().kimlik;
    ASSERT_TRUE(k.o.ozellik_degistir(k.parca, kutu_id, std::nullopt, kutu(25, 10, 10)));
    ASSERT_EQ(k.o.belge.sonuclar.size(), 1u);
    EXPECT_FALSE(k.guncel());
    k.o.geri_al();
    EXPECT_TRUE(k.guncel());
    k.o.geri_al();
    EXPECT_TRUE(k.o.belge.sonuclar.empty());
    k.o.yinele();
    EXPECT_TRUE(k.guncel());
}

}  // namespace
