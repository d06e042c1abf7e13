// Result display data: shown values, range, colours, normals, deformation, mode titles,
// outlines and the place of the largest value.
#include "cae_gosterim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using cae_gosterim::Ayarlar;
using cae_gosterim::GosterimVerisi;
using cae_gosterim::hazirla;
using tanim::AnalizTuru;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kSonsuz = std::numeric_limits<float>::infinity();
// Each corner holds position in floats 0–2, normal in 3–5 and colour in 6–8; the three readers
// below rely on these offsets.
constexpr size_t kKose = 9;      // floats per surface corner
constexpr size_t kUcgen = 27;    // floats per surface triangle

// Vertices (0,0,0), (1,0,0), (0,1,0), one triangle, 8 fields: field 2 "Gerilme" in MPa with
// [1, 3, 5], field 7 constant 2; vectors (0.5,0,0), 0, 0.
Sonuc statik() {
    Sonuc s;
    s.tur = AnalizTuru::statik;
    s.noktalar = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    s.ucgenler = {{0, 1, 2}};
    s.ucgen_yuzleri = {1};
    // Each field gets one value per vertex and a name with its own index, so a title such as "Alan
    // 7" proves which field was picked.
    for (int i = 0; i < 8; ++i)
        s.alanlar.push_back(
            sonuc::Alan{"Alan " + std::to_string(i), "birim " + std::to_string(i), {0, 0, 0}});
    s.alanlar[2] = sonuc::Alan{"Gerilme", "MPa", {1, 3, 5}};
    s.alanlar[7].degerler = {2, 2, 2};
    // Only vertex 0 moves, and its length 0.5 is the maximum that the deformation tests divide by.
    s.vektor = {{0.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    return s;
}

// With fields and vectors cleared, values and deformation can only come from the modes. Mode i has
// shape lengths i + 1, 5 and 0, so vertex 0 holds the sole maximum only from the sixth mode on (6
// against 5).
Sonuc modlu(AnalizTuru tur, std::vector<double> degerler) {
    Sonuc s = statik();
    s.tur = tur;
    s.alanlar.clear();
    s.vektor.clear();
    for (size_t i = 0; i < degerler.size(); ++i)
        s.modlar.push_back(sonuc::Mod{degerler[i], {{0, 0, float(i + 1)}, {3, 4, 0}, {0, 0, 0}}});
    return s;
}

// Corners are stored per triangle rather than shared. The single triangle is {0, 1, 2}, so corner
// k is also vertex k. The index is unchecked: kose must stay below yuzey.size() / 9.
Ucluf konum(const GosterimVerisi& g, size_t kose) {
    return {g.yuzey[kose * kKose], g.yuzey[kose * kKose + 1], g.yuzey[kose * kKose + 2]};
}
Ucluf normal(const GosterimVerisi& g, size_t kose) {
    return {g.yuzey[kose * kKose + 3], g.yuzey[kose * kKose + 4], g.yuzey[kose * kKose + 5]};
}
Ucluf renk(const GosterimVerisi& g, size_t kose) {
    return {g.yuzey[kose * kKose + 6], g.yuzey[kose * kKose + 7], g.yuzey[kose * kKose + 8]};
}

TEST(CaeGosterim, AlanBaslikBirimAralikNormalVeRenkVerir) {
    Ayarlar ay;
    ay.alan = 2;
    const auto g = hazirla(statik(), ay);
    EXPECT_EQ(g.baslik, "Gerilme");
    EXPECT_EQ(g.birim, "MPa");
    EXPECT_EQ(g.alt, 1.0f);
    EXPECT_EQ(g.ust, 5.0f);
    ASSERT_EQ(g.yuzey.size(), kUcgen);
    // Expected colour is (value − alt) / (ust − alt): for 3 in the range 1 to 5 that is 2 / 4 =
    // 0.5. It sits in the first colour component and the other two stay 0.
    const float s[3] = {0.0f, 0.5f, 1.0f};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(konum(g, k), statik().noktalar[k]);
        // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), so swapping two corners in
        // the triangle would flip the sign.
        EXPECT_EQ(normal(g, k), (Ucluf{0, 0, 1}));
        EXPECT_EQ(renk(g, k), (Ucluf{s[k], 0, 0}));
    }
    EXPECT_TRUE(g.cizgiler.empty());
    ASSERT_TRUE(g.tepe);
    EXPECT_EQ(*g.tepe, (Ucluf{0, 1, 0}));
}

TEST(CaeGosterim, SondanSonrakiAlanSirasiSonAlaniGosterir) {
    Ayarlar ay;
    // An index past the end is clamped to the last field, 7, instead of being read out of bounds.
    ay.alan = 99;
    const auto g = hazirla(statik(), ay);
    EXPECT_EQ(g.baslik, "Alan 7");
    EXPECT_EQ(g.birim, "birim 7");
    EXPECT_EQ(g.alt, 2.0f);
    EXPECT_EQ(g.ust, 2.0f);
    // A constant field has a range of zero width, where the plain formula would give 0 / 0; the
    // colour must come out as 0, not NaN.
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(renk(g, k), (Ucluf{0, 0, 0}));
}

TEST(CaeGosterim, SekilDegisimiEnBuyukVektoruTabanCarpiAbartiCarpiFazaOlcekler) {
    // First row: 5 / 0.5 × 2 × 1 = 20, and 20 × 0.5 moves vertex 0 to x = 10. A negative faz
    // mirrors the movement and 0 gives the undeformed shape.
    struct Durum {
        float taban, abarti, faz;
        Ucluf beklenen;
    };
    // m = 0.5, so the factor is taban / 0.5 × abarti × faz.
    const Durum durumlar[] = {
        {5, 2, 1, {10, 0, 0}},
        {5, 2, -1, {-10, 0, 0}},
        {5, 2, 0, {0, 0, 0}},
        {1, 1, 0.5f, {0.5f, 0, 0}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.faz);
        // Designated initialisers must follow the declaration order of the members in Ayarlar, so
        // reordering them there breaks these calls.
        Ayarlar ay{.alan = 2, .deformasyon = true, .abarti = d.abarti, .taban = d.taban, .faz = d.faz};
        const auto g = hazirla(statik(), ay);
        EXPECT_EQ(konum(g, 0), d.beklenen);
        EXPECT_EQ(konum(g, 1), (Ucluf{1, 0, 0}));
        ASSERT_TRUE(g.tepe);
        // The largest value is at vertex 2, whose vector is zero, so the marker stays put whatever
        // the factor.
        EXPECT_EQ(*g.tepe, (Ucluf{0, 1, 0}));
    }
    // Switched off: the vectors are not used.
    EXPECT_EQ(konum(hazirla(statik(), {.alan = 2, .abarti = 2}), 0), (Ucluf{0, 0, 0}));
}

// Three cases without a usable maximum length: all vectors zero, no vectors, and NaN vectors.
// Dividing by such a maximum would spread infinities or NaN into the positions, and a NaN position
// would fail the equality check.
TEST(CaeGosterim, SekilDegistirecekVeriYoksaYuzeyYerindeKalir) {
    Sonuc sifir = statik();
    sifir.vektor.assign(3, Ucluf{0, 0, 0});
    Sonuc isil = statik();
    isil.tur = AnalizTuru::isil;
    isil.vektor.clear();
    Sonuc nan = statik();
    nan.vektor.assign(3, Ucluf{kNaN, 0, 0});
    for (const Sonuc* s : {&sifir, &isil, &nan}) {
        const auto g = hazirla(*s, {.deformasyon = true, .abarti = 3});
        ASSERT_EQ(g.yuzey.size(), kUcgen);
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(konum(g, k), s->noktalar[k]);
    }
}

TEST(CaeGosterim, ModalSonucSinirlanmisModuVeSekilUzunluklariniGosterir) {
    const auto s = modlu(AnalizTuru::modal, {1, 2, 3, 4, 5, 123.4567});
    // Mode 9 is clamped to the last one, index 5, which the title counts from one as "Mod 6". The
    // alan setting has no effect here because the result has no fields.
    const auto g = hazirla(s, {.alan = 5, .mod = 9});
    EXPECT_EQ(g.baslik, "Mod 6 • 123.457 Hz");
    EXPECT_EQ(g.birim, "");
    // Lengths of (0,0,6), (3,4,0), (0,0,0).
    EXPECT_EQ(g.alt, 0.0f);
    EXPECT_EQ(g.ust, 6.0f);
    EXPECT_FLOAT_EQ(renk(g, 1)[0], 5.0f / 6.0f);
    ASSERT_TRUE(g.tepe);
    EXPECT_EQ(*g.tepe, (Ucluf{0, 0, 0}));

    // Deformed by the chosen mode's shape: m = 6, factor 5 / 6 × 1.2.
    const auto d = hazirla(s, {.mod = 9, .deformasyon = true, .abarti = 1.2f});
    // No taban is given, so the 5 is the default. The factor is about 1, moving vertex 1 to about
    // (4, 4, 0). The position checks are exact, so the expected factor is built in float
    // arithmetic too.
    const float carpan = 5.0f / 6.0f * 1.2f;
    EXPECT_EQ(konum(d, 0), (Ucluf{0, 0, carpan * 6}));
    EXPECT_EQ(konum(d, 1), (Ucluf{1 + carpan * 3, carpan * 4, 0}));
    // The marker follows the deformed surface, not the original vertex.
    EXPECT_EQ(*d.tepe, konum(d, 0));
}

TEST(CaeGosterim, ModBasliklari) {
    struct Durum {
        AnalizTuru tur;
        double deger;
        size_t mod;
        const char* baslik;
    };
    const Durum durumlar[] = {
        {AnalizTuru::burkulma, 1.23456, 0, "Mod 1 • yük çarpanı 1.2346"},
        {AnalizTuru::burkulma, -0.5, 0, "Mod 1 • yük çarpanı -0.5000"},
        {AnalizTuru::modal, 0.0, 1, "Mod 2 • 0.000 Hz"},
        {AnalizTuru::modal, 12345.6789, 1, "Mod 2 • 12345.679 Hz"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.baslik);
        // Two equal modes make index 1 valid, so a changed mode number in the title can only come
        // from the chosen index. Buckling factors show four decimals and keep their sign;
        // frequencies show three.
        EXPECT_EQ(hazirla(modlu(d.tur, {d.deger, d.deger}), {.mod = d.mod}).baslik, d.baslik);
    }
}

TEST(CaeGosterim, DisHatlarYalnizTamDortluGruplarIcin) {
    // The four sub-triangles of one quadratic triangle with corners 0, 1, 2 and mid-edge
    // nodes 3 (0–1), 4 (1–2), 5 (0–2), and one left-over triangle.
    Sonuc s;
    s.tur = AnalizTuru::statik;
    s.noktalar = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Order matters: three corner triangles, then the middle one, form a group of four. The fifth
    // triangle starts a group that is never completed and must add no lines.
    s.ucgenler = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}, {0, 1, 2}};
    s.alanlar = {sonuc::Alan{"T", "°C", {0, 1, 2, 3, 4, 5}}};

    const auto g = hazirla(s, {.cizgiler = true});
    // Six segments × 2 ends × 6 floats (position, then colour) = 72.
    ASSERT_EQ(g.cizgiler.size(), 72u);
    // The path runs round the outside through the mid-edge nodes, 0–3–1–4–2–5–0. The inner edges
    // 3–4, 4–5 and 5–3 must not appear.
    const uint32_t sira[12] = {0, 3, 3, 1, 1, 4, 4, 2, 2, 5, 5, 0};
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((Ucluf{g.cizgiler[i * 6], g.cizgiler[i * 6 + 1], g.cizgiler[i * 6 + 2]}), s.noktalar[sira[i]]);
        EXPECT_EQ((Ucluf{g.cizgiler[i * 6 + 3], g.cizgiler[i * 6 + 4], g.cizgiler[i * 6 + 5]}),
                  (Ucluf{0.15f, 0.15f, 0.18f}));
    }

    // Three triangles are less than one group, so nothing is drawn even with outlines switched on.
    s.ucgenler.resize(3);
    EXPECT_TRUE(hazirla(s, {.cizgiler = true}).cizgiler.empty());
}

// The peak and the range follow different rules. The peak uses a total order in which NaN takes
// part, while the range skips NaN and falls back to 0 to 0 when nothing else is left.
TEST(CaeGosterim, TamSiradaEnBuyukDegerVeNaNYokSayanAralik) {
    struct Durum {
        std::vector<float> degerler;
        size_t tepe;
        float alt, ust;
    };
    // Negation flips the sign bit of the NaN, which the total order tells apart although ordinary
    // comparisons do not.
    const float eksi_nan = -kNaN;
    const Durum durumlar[] = {
        {{1, 5, 5}, 2, 1, 5},                      // the last of equal maxima
        {{1, kNaN, kSonsuz}, 1, 1, kSonsuz},       // a positive NaN ranks above +∞
        {{eksi_nan, -kSonsuz, -1}, 2, -kSonsuz, -1},  // a negative NaN below −∞
        {{kNaN, kNaN, kNaN}, 2, 0, 0},
        {{-0.0f, 0.0f, -0.0f}, 1, 0, 0},           // +0 above −0
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(testing::PrintToString(d.degerler));
        Sonuc s = statik();
        s.alanlar = {sonuc::Alan{"A", "", d.degerler}};
        const auto g = hazirla(s, {});
        EXPECT_EQ(g.alt, d.alt);
        EXPECT_EQ(g.ust, d.ust);
        ASSERT_TRUE(g.tepe);
        EXPECT_EQ(*g.tepe, s.noktalar[d.tepe]);
        for (size_t k = 0; k < 3; ++k) {
            const float c = renk(g, k)[0];
            // With an infinite bound the plain formula can give ∞ / ∞. Any comparison with NaN is
            // false, so this check also catches a NaN colour.
            EXPECT_TRUE(c >= 0 && c <= 1) << c;  // NaN values get colour 0, never NaN
        }
    }
}

// Coinciding corners give a cross product of length zero; normalising it by division would give
// NaN.
TEST(CaeGosterim, DejenereUcgenSifirNormalAlir) {
    Sonuc s = statik();
    s.noktalar = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    const auto g = hazirla(s, {});
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(normal(g, k), (Ucluf{0, 0, 0}));
}

TEST(CaeGosterim, AlanVeModsuzSonucSifirlarGosterir) {
    Sonuc s = statik();
    s.alanlar.clear();
    const auto g = hazirla(s, {.alan = 3});
    EXPECT_EQ(g.baslik, "");
    EXPECT_EQ(g.birim, "");
    EXPECT_EQ(g.alt, 0.0f);
    EXPECT_EQ(g.ust, 0.0f);
    // Missing values do not remove the geometry: the triangle is still output in full.
    EXPECT_EQ(g.yuzey.size(), kUcgen);

    Sonuc bos;
    const auto b = hazirla(bos, {.cizgiler = true});
    EXPECT_TRUE(b.yuzey.empty());
    EXPECT_FALSE(b.tepe);
}

// Results the blob reader never returns must not be read out of bounds.
TEST(CaeGosterim, TutarsizSonucBosGosterimVerisiVerir) {
    auto bozuk = [](auto boz) {
        Sonuc s = statik();
        boz(s);
        return s;
    };
    // In order: a vertex index of 3 with only vertices 0 to 2, a field one value short, four
    // vectors for three vertices, and a mode shape with a single vector.
    const Sonuc durumlar[] = {
        bozuk([](Sonuc& s) { s.ucgenler[0][2] = 3; }),
        bozuk([](Sonuc& s) { s.alanlar[4].degerler.pop_back(); }),
        bozuk([](Sonuc& s) { s.vektor.push_back({0, 0, 0}); }),
        bozuk([](Sonuc& s) { s.modlar = {sonuc::Mod{1.0, {{0, 0, 1}}}}; }),
    };
    for (const Sonuc& s : durumlar) {
        // Field 2 is shown while the short one is field 4, so every field must be checked, not
        // just the selected one.
        const auto g = hazirla(s, {.alan = 2, .deformasyon = true, .cizgiler = true});
        EXPECT_TRUE(g.yuzey.empty());
        EXPECT_TRUE(g.cizgiler.empty());
        EXPECT_EQ(g.baslik, "");
        EXPECT_FALSE(g.tepe);
    }
}

// The base length is 5% of the box diagonal, with the diagonal raised to at least 10, and 5
// without a box. The last box measures 30 × 40, so its diagonal is 50 and the result 2.5.
TEST(CaeGosterim, SinirKutusundanTabanUzunlugu) {
    EXPECT_EQ(cae_gosterim::taban_uzunlugu(std::nullopt), 5.0f);
    EXPECT_EQ(cae_gosterim::taban_uzunlugu(SinirKutusu{{0, 0, 0}, {1, 2, 2}}),
              0.5f);  // diagonal 3 → 10
    EXPECT_EQ(cae_gosterim::taban_uzunlugu(SinirKutusu{{-10, 0, 0}, {20, 40, 0}}), 0.05f * 50.0f);
}

}  // namespace
