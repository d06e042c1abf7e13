// The 3D view's display of the analysis workbench: the legend's numbers, colours and layout,
// the condition faces, and whole headless frames that hand the result surface, the condition
// faces and the part list to the renderer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "cae_gosterim.h"
#include "cae_tezgahi.h"
#include "gorunum/cae_katmani.h"

namespace {

using tanim::AnalizTuru;
using tanim::Kosul;
namespace g = cae_katmani;

// --- Pure -----------------------------------------------------------------------------------

const Matris kBirim{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Linear search by key that gives the first match. The pointer refers into the plan's own list, so
// it holds only while that plan is alive and unchanged. A missing key gives nullptr, which the
// tests below also use to prove that a text is left out.
const g::Yazi* yazi(const g::LejantPlani& p, std::string_view anahtar) {
    for (const g::Yazi& y : p.yazilar)
        if (y.anahtar == anahtar) return &y;
    return nullptr;
}

}  // namespace

// The expected strings fix where the notation changes. Zero and magnitudes from 0.001 up to below
// 100000 get four decimals, everything else a four-digit mantissa with an unpadded exponent:
// 99999.99 stays "99999.9900", 100000 becomes "1.000e5", and 0.0009999 is already "9.999e-4". The
// sign plays no part in the choice, and infinities and NaN must come out as words.
TEST(CaeLejanti, Sayilar) {
    const std::pair<double, const char*> durumlar[] = {
        {0, "0.0000"},           {0.001, "0.0010"},         {0.0009999, "9.999e-4"},
        {12.34567, "12.3457"},   {-250, "-250.0000"},       {99999.99, "99999.9900"},
        {100000, "1.000e5"},     {1234567, "1.235e6"},      {0.0001, "1.000e-4"},
        {-0.0005, "-5.000e-4"},  {1e-30, "1.000e-30"},      {-1e300, "-1.000e300"},
        {INFINITY, "inf"},       {-INFINITY, "-inf"},       {NAN, "nan"}};
    for (const auto& [v, beklenen] : durumlar) EXPECT_EQ(g::sayi(v), beklenen) << v;
}

// The table runs from the top band downwards, so entry i belongs to band 11 − i: band 11 is the
// dark red and band 0 the dark blue. The scale is symmetric, each entry being its counterpart from
// the other end with red and blue swapped, such as (173,255,81) and (81,255,173).
TEST(CaeLejanti, BantRenkleriKesilir) {
    const g::Bayt3 beklenen[12] = {{127, 0, 0},   {220, 0, 0},     {255, 57, 0},   {255, 150, 0},
                                   {255, 243, 0}, {173, 255, 81},  {81, 255, 173}, {0, 243, 255},
                                   {0, 150, 255}, {0, 57, 255},    {0, 0, 220},    {0, 0, 127}};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g::bant_rengi(11 - i), beklenen[i]) << 11 - i;
}

// The area starts at (100, 50), so a layout that forgot the area's origin would fail. The bands
// are 20 high and begin at T + 54; twelve of them end at T + 54 + 240 = T + 294. The numbers sit
// on the band edges, hence thirteen of them: number j lies at T + 54 + 20·(12 − j), which puts
// number 1 at T + 274.
TEST(CaeLejanti, Yerlesim) {
    const Dikdortgen a{100, 50, 800, 600};
    const Lejant lj{"Gerilme", "MPa", 0, 12, std::nullopt};
    const g::LejantPlani p = g::lejant_plani(lj, a, kBirim);
    const float L = 100, T = 50;
    const g::Yazi* b = yazi(p, "lejant.baslik");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->metin, "Gerilme");
    EXPECT_EQ(std::pair(b->x, b->y), std::pair(L + 16, T + 16));
    EXPECT_EQ(b->hiza, g::Hiza::SolUst);
    EXPECT_EQ(b->boyut, 14);
    EXPECT_EQ(b->renk, (g::Bayt3{30, 30, 30}));
    const g::Yazi* birim = yazi(p, "lejant.birim");
    ASSERT_TRUE(birim);
    EXPECT_EQ(birim->metin, "Birim: MPa");
    EXPECT_EQ(std::pair(birim->x, birim->y), std::pair(L + 16, T + 36));
    EXPECT_EQ(birim->boyut, 12);
    // The boxes are listed from the top down: index 0 is band 11 and index 11 is band 0.
    ASSERT_EQ(p.kutular.size(), 12u);
    EXPECT_EQ(p.kutular[0].anahtar, "lejant.bant.11");
    EXPECT_EQ(std::tuple(p.kutular[0].x0, p.kutular[0].y0, p.kutular[0].x1, p.kutular[0].y1),
              std::tuple(L + 16, T + 54, L + 38, T + 74));
    EXPECT_EQ(p.kutular[0].renk, (g::Bayt3{127, 0, 0}));
    EXPECT_EQ(std::tuple(p.kutular[11].x0, p.kutular[11].y0, p.kutular[11].x1, p.kutular[11].y1),
              std::tuple(L + 16, T + 274, L + 38, T + 294));
    const g::Yazi* ust = yazi(p, "lejant.sayi.12");
    ASSERT_TRUE(ust);
    EXPECT_EQ(ust->metin, "12.0000");
    EXPECT_EQ(std::tuple(ust->x, ust->y, ust->hiza, ust->boyut),
              std::tuple(L + 44, T + 54, g::Hiza::SolOrta, 11.0f));
    const g::Yazi* bir = yazi(p, "lejant.sayi.1");
    ASSERT_TRUE(bir);
    EXPECT_EQ(bir->metin, "1.0000");
    EXPECT_EQ(bir->y, T + 274);
    const g::Yazi* alt = yazi(p, "lejant.sayi.0");
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->metin, "0.0000");
    EXPECT_EQ(std::pair(alt->x, alt->y), std::pair(L + 44, T + 294));
    // The legend was given no position for the largest value, so there is nothing to mark.
    EXPECT_FALSE(p.isaret);

    // without a unit everything from the first band moves up 18
    const g::LejantPlani q = g::lejant_plani({"Mod 1 • 3.000 Hz", "", 0, 12, std::nullopt}, a,
                                             kBirim);
    EXPECT_FALSE(yazi(q, "lejant.birim"));
    EXPECT_EQ(q.kutular[0].y0, T + 36);
    EXPECT_EQ(yazi(q, "lejant.sayi.0")->y, T + 276);
}

// Limits that give no usable range must still yield a full legend. With 3 and 3 the step is zero
// and all thirteen numbers repeat the value. With an infinite upper limit, infinity times 0 would
// be NaN, so the expected "0.0000" at the lower end demands that the finite limit survives there.
TEST(CaeLejanti, EsitDegerlerVeSonsuzSinirlar) {
    const Dikdortgen a{0, 0, 100, 100};
    const g::LejantPlani p = g::lejant_plani({"t", "", 3, 3, std::nullopt}, a, kBirim);
    for (int j = 0; j <= 12; ++j)
        EXPECT_EQ(yazi(p, "lejant.sayi." + std::to_string(j))->metin, "3.0000");
    const g::LejantPlani q = g::lejant_plani({"t", "", 0, INFINITY, std::nullopt}, a, kBirim);
    EXPECT_EQ(yazi(q, "lejant.sayi.0")->metin, "0.0000");
    EXPECT_EQ(yazi(q, "lejant.sayi.12")->metin, "inf");
    const g::LejantPlani r = g::lejant_plani({"t", "", NAN, 1, std::nullopt}, a, kBirim);
    EXPECT_EQ(yazi(r, "lejant.sayi.0")->metin, "nan");
}

// The identity matrix makes the model position its own clip position, so the expected screen point
// can be worked out by hand.
TEST(CaeLejanti, Isaret) {
    const Dikdortgen a{100, 50, 800, 600};
    // in front: x = 0.5, y = 0.5 in clip space at w = 1
    g::LejantPlani p = g::lejant_plani({"t", "", 0, 12, std::array{0.5f, 0.5f, 0.0f}}, a, kBirim);
    ASSERT_TRUE(p.isaret);
    // Clip coordinates from −1 to 1 map onto the area, with y turned over because the screen
    // counts downwards: x gives (0.5 + 1) / 2 = 0.75 and y gives (1 − 0.5) / 2 = 0.25, so the
    // marker belongs at (700, 200).
    const float X = 100 + 800 * 0.75f, Y = 50 + 600 * 0.25f;
    EXPECT_FLOAT_EQ(p.isaret->x, X);
    EXPECT_FLOAT_EQ(p.isaret->y, Y);
    EXPECT_EQ(p.isaret->yaricap, 5);
    EXPECT_EQ(p.isaret->kalinlik, 2);
    const g::Yazi* m = yazi(p, "lejant.isaret.metin");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->metin, "En büyük: 12.0000");
    EXPECT_EQ(std::tuple(m->x, m->y, m->hiza, m->boyut),
              std::tuple(X + 8, Y - 8, g::Hiza::SolAlt, 13.0f));
    EXPECT_EQ(m->renk, (g::Bayt3{0, 0, 0}));
    // behind the camera (w = −1) and at w = 0: no marker, the legend stays
    Matris arka = kBirim;
    // Matrices are stored by columns, so element 11 is what z adds to w and element 15 is the
    // constant part of w.
    arka[15] = 0;
    arka[11] = 1;  // w = z
    // At z = −1 the division by w would still give x = y = 0, the middle of the area, so only a
    // test of w itself keeps the marker out. At z = 0 there would be a division by zero.
    for (float z : {-1.0f, 0.0f}) {
        p = g::lejant_plani({"t", "", 0, 12, std::array{0.0f, 0.0f, z}}, a, arka);
        EXPECT_FALSE(p.isaret);
        EXPECT_FALSE(yazi(p, "lejant.isaret.metin"));
        EXPECT_EQ(p.kutular.size(), 12u);
    }
    // a NaN position is not drawn
    p = g::lejant_plani({"t", "", 0, 12, std::array{NAN, 0.0f, 0.0f}}, a, kBirim);
    EXPECT_FALSE(p.isaret);
}

// The bytes are cut, not rounded: the force colour has green 0.25, and 0.25 · 255 = 63.75 must
// give 63 rather than 64.
TEST(CaeKosulRenkleri, BaytlarAsagiYuvarlanir) {
    using enum tanim::KosulTuru;
    const std::pair<tanim::KosulTuru, g::Bayt3> durumlar[] = {
        {Sabit, {38, 89, 242}},    {Kayar, {89, 191, 242}},    {Kuvvet, {242, 63, 51}},
        {Basinc, {242, 140, 25}},  {Yercekimi, {216, 191, 25}}, {Sicaklik, {229, 38, 127}},
        {IsiAkisi, {242, 114, 25}}, {Tasinim, {51, 178, 153}},  {IsiUretimi, {178, 76, 229}}};
    for (const auto& [t, b] : durumlar)
        EXPECT_EQ(g::bayt_rengi(g::kosul_rengi(t)), b) << static_cast<int>(t);
}

// ============================================================================================
// Frames
// ============================================================================================

namespace {

// Runs whole frames and then inspects what was left pending in the renderer. Both accessors empty
// the slot they read, so a value means "handed over since the last look" and an empty result means
// that the frames in between handed over nothing. Calling one and ignoring its result is how a
// test discards earlier frames.
class CaeKatmani : public CaeTezgahi {
protected:
    // What the view handed over since the last call (none: nothing), taken out.
    std::optional<std::pair<KonturListeleri, float>> kontur() {
        return u().cizici->ile([](Cizici& c) -> std::optional<std::pair<KonturListeleri, float>> {
            if (!c.bekleyen_kontur) return std::nullopt;
            auto r = std::pair(std::move(*c.bekleyen_kontur), c.kontur_bant);
            // Moving the content out leaves the optional engaged with a moved-from value; without
            // the reset the next call would report a hand-over that never took place.
            c.bekleyen_kontur.reset();
            return r;
        });
    }
    // Takes the pending part list in the same way. A moved-from optional still counts as filled,
    // so the reset is needed here too.
    std::optional<std::vector<ParcaCizimi>> parcalar() {
        return u().cizici->ile([](Cizici& c) {
            auto r = std::move(c.bekleyen_parcalar);
            c.bekleyen_parcalar.reset();
            return r;
        });
    }
    // A draw entry is recognised by the mesh it refers to, so the part is looked up through its
    // current mesh in the session. The part must have one.
    bool icinde(const std::vector<ParcaCizimi>& l, std::uint64_t parca) {
        const auto ag = u().oturum.aglar.at(parca);
        return std::any_of(l.begin(), l.end(), [&](const ParcaCizimi& p) { return p.ag == ag; });
    }
    // The deformation base length the view uses.
    float taban() { return cae_gosterim::taban_uzunlugu(u().oturum.sinir_kutusu()); }
    // The result tab of A showing `s`, stored current.
    void sonuc_goster(const Sonuc& s, std::uint64_t id = 0) {
        // An id of 0 means analysis A for the storing, while the opening call receives the 0 as it
        // is. The tab is chosen last, on the workbench that has just been opened.
        sonuc_kaydet(id ? id : A, s);
        ac(id);
        c().sekme = Sekme::Sonuc;
    }
    // The RGB colour of each corner of a definitions-tab list.
    static std::vector<g::Renk> renkler(const std::vector<float>& l) {
        // Each corner takes nine floats: position, normal, colour. The colour therefore starts at
        // offset 6, and the loop condition leaves out an incomplete tail.
        std::vector<g::Renk> r;
        for (std::size_t i = 0; i + 9 <= l.size(); i += 9)
            r.push_back({l[i + 6], l[i + 7], l[i + 8]});
        return r;
    }
    // The mesh keeps one face number per triangle, so counting a number counts the triangles of
    // that face.
    std::size_t yuz_ucgeni(std::uint64_t parca, std::int32_t yuz) {
        const auto& ag = *u().oturum.aglar.at(parca);
        return static_cast<std::size_t>(
            std::count(ag.yuz_nolari.begin(), ag.yuz_nolari.end(), yuz));
    }
};

// Compares with a small tolerance because a blended colour can differ from the written constant in
// its last float digits.
bool yakin(const g::Renk& a, const g::Renk& b) {
    return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6 &&
           std::fabs(a[2] - b[2]) < 1e-6;
}

}  // namespace

TEST_F(CaeKatmani, DegisiklikYokkenBirKezKurulur) {
    kayitli().kosullar = {Kosul::Sabit{{1}}};
    kare();
    // Drops whatever the frame before the opening handed over, so that the count below starts from
    // zero.
    kontur();
    ac();
    int kurulan = 0;
    kare();
    // The flag adds 0 or 1. Summing over two frames demands exactly one build without fixing which
    // of the two frames performs it.
    kurulan += kontur().has_value();
    kare();
    kurulan += kontur().has_value();
    EXPECT_EQ(kurulan, 1);
    kurulan = 0;
    // a change of the display counter rebuilds once
    ++c().gosterim_sayaci;
    kare();
    kurulan += kontur().has_value();
    kare();
    kurulan += kontur().has_value();
    EXPECT_EQ(kurulan, 1);
}

TEST_F(CaeKatmani, SonucSekmesiYuzeyLejantVeParca) {
    const Sonuc s = statik_sonuc();
    sonuc_goster(s);
    kare();
    const auto k = kontur();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->second, 12.0f);
    EXPECT_EQ(k->first.ucgenler.size(), 27 * s.ucgenler.size());
    EXPECT_FALSE(k->first.cizgiler.empty());  // outlines are on by default
    // These settings have to match what the freshly opened workbench uses. The expected lists then
    // come from the same function with the same input, so they can be compared exactly; the test
    // covers the hand-over and not the geometry itself.
    cae_gosterim::Ayarlar ay;
    ay.deformasyon = true;
    ay.cizgiler = true;
    ay.taban = taban();
    const auto h = cae_gosterim::hazirla(s, ay);
    EXPECT_EQ(k->first.ucgenler, h.yuzey);
    EXPECT_EQ(k->first.cizgiler, h.cizgiler);
    ASSERT_TRUE(u().lejant);
    EXPECT_EQ(u().lejant->baslik, "von Mises gerilmesi");
    EXPECT_EQ(u().lejant->birim_metni, "MPa");
    EXPECT_EQ(u().lejant->en_kucuk, h.alt);
    EXPECT_EQ(u().lejant->en_buyuk, h.ust);
    EXPECT_EQ(u().lejant->isaret, h.tepe);
    EXPECT_EQ(ekran.metin("lejant.baslik"), "von Mises gerilmesi");
    EXPECT_EQ(ekran.metin("lejant.birim"), "Birim: MPa");
    // the legend starts below the selection help line, and in the view
    const bilesen::Kayit* yardim = ekran.bul("gorunum.yardim");
    const bilesen::Kayit* baslik = ekran.bul("lejant.baslik");
    ASSERT_TRUE(yardim && baslik);
    EXPECT_GE(baslik->y0, yardim->y1 + 4);
    EXPECT_LE(baslik->y0, yardim->y1 + 12);
    EXPECT_EQ(baslik->x0, yardim->x0 + 8);
    // The lowest number must end above the line about the hovered item; when that line is not on
    // the screen, 800 serves as the limit.
    EXPECT_LT(ekran.bul("lejant.sayi.0")->y1, ekran.bul("gorunum.uzerindeki")
                                                  ? ekran.bul("gorunum.uzerindeki")->y0
                                                  : 800.0f);
    // the analysed part is left out while the result is shown
    kare();
    const auto l = parcalar();
    ASSERT_TRUE(l);
    EXPECT_FALSE(icinde(*l, P));
    // the definitions tab draws it again
    c().sekme = Sekme::Tanim;
    // The pending part list was taken out just above, so the next check needs a new one; raising
    // the revision asks for it.
    ++u().revizyon;
    kare();
    const auto l2 = parcalar();
    ASSERT_TRUE(l2);
    EXPECT_TRUE(icinde(*l2, P));
    EXPECT_FALSE(u().lejant);
}

TEST_F(CaeKatmani, SiniriAsanSecimlerSonAlaniGosterir) {
    const Sonuc s = statik_sonuc();
    sonuc_goster(s);
    // An index far past the end must fall back on the last field. That field has no unit, so the
    // unit text has to vanish as well.
    c().gosterilen_alan = 99;
    kare();
    ASSERT_TRUE(u().lejant);
    EXPECT_EQ(u().lejant->baslik, "Emniyet katsayısı");
    EXPECT_EQ(u().lejant->birim_metni, "");
    EXPECT_EQ(ekran.bul("lejant.birim"), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ekran.bul("cae.alan." + std::to_string(i))->secili);
    const auto M = analiz(P, AnalizTuru::modal);
    sonuc_goster(modlu_sonuc(AnalizTuru::modal, {1.5, 2.25}), M);
    // Only two modes exist, so index 7 falls back on index 1. The title counts from one and shows
    // three decimals: "Mod 2 • 2.250 Hz".
    c().secili_mod = 7;
    kare();
    ASSERT_TRUE(u().lejant);
    EXPECT_EQ(u().lejant->baslik, "Mod 2 • 2.250 Hz");
}

// Unreadable result bytes must not leave an old surface on the view: an empty list is still handed
// over, with a band count of 0. The part stays visible although the result tab is chosen, and the
// reason appears as the workbench's error text.
TEST_F(CaeKatmani, BozukSonucBosListeParcaCizilir) {
    bayt_kaydet(A, {'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'});
    ac();
    c().sekme = Sekme::Sonuc;
    ++u().revizyon;
    kare();
    const auto k = kontur();
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->first.ucgenler.empty());
    EXPECT_TRUE(k->first.cizgiler.empty());
    EXPECT_EQ(k->second, 0.0f);
    EXPECT_FALSE(u().lejant);
    EXPECT_FALSE(ekran.bul("lejant.baslik"));
    const auto l = parcalar();
    ASSERT_TRUE(l);
    EXPECT_TRUE(icinde(*l, P));
    EXPECT_EQ(c().hata, "Sonuç verisi tanınmadı");
}

// With the animation switched on, both frames hand over a list even for a static result, but the
// two must be identical, and the view must not ask for further frames.
TEST_F(CaeKatmani, CanlandirmaStatikSonuctaKipirdamaz) {
    sonuc_goster(statik_sonuc());
    c().canlandir = true;
    kare();
    const auto a = kontur();
    kare();
    const auto b = kontur();
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->first.ucgenler.empty());
    EXPECT_EQ(a->first.ucgenler, b->first.ucgenler);
    EXPECT_FALSE(u().surekli_ciz());
}

TEST_F(CaeKatmani, CanlandirmaModuSinusIzler) {
    const Sonuc s = modlu_sonuc(AnalizTuru::modal, {10});
    const auto M = analiz(P, AnalizTuru::modal);
    sonuc_goster(s, M);
    c().canlandir = true;
    kare();
    EXPECT_TRUE(u().surekli_ciz());
    cae_gosterim::Ayarlar ay;
    ay.deformasyon = true;
    ay.cizgiler = true;
    ay.taban = taban();
    // s = π/6 and π/2 since opening: sin(3s) at its extremes +1 and −1, where the 2 ms at
    // most between setting the opening and the end of the frame change it by less than 2e-5.
    // The frame reads the clock itself, so a frame held up longer (a loaded machine took the
    // processor away) is drawn again.
    for (const double saniye : {std::numbers::pi / 6, std::numbers::pi / 2}) {
        // The limit on attempts keeps the test from hanging on a machine that never draws a frame
        // in time; in that case the last frame drawn is the one compared.
        for (int deneme = 0; deneme < 1000; ++deneme) {
            const auto once = std::chrono::steady_clock::now();
            // Setting the opening back makes the frame find the wanted time already elapsed. The
            // cast is required because a duration in fractional seconds does not convert
            // implicitly to the clock's own ticks.
            c().acilis = once - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(saniye));
            kare();
            if (std::chrono::steady_clock::now() - once <= std::chrono::milliseconds(2)) break;
        }
        const auto k = kontur();
        ASSERT_TRUE(k) << saniye;
        // The phase is computed for the exact time: 3 · π/6 = π/2 gives +1 and 3 · π/2 gives −1,
        // so both ends of the swing are covered.
        ay.faz = static_cast<float>(std::sin(3 * saniye));
        const auto h = cae_gosterim::hazirla(s, ay);
        ASSERT_EQ(k->first.ucgenler.size(), h.yuzey.size());
        double fark = 0;
        for (std::size_t i = 0; i < h.yuzey.size(); ++i)
            fark = std::max(fark, double(std::fabs(k->first.ucgenler[i] - h.yuzey[i])));
        // The frame's clock reading is slightly later than the time used for the expected surface,
        // so the coordinates are compared within a tolerance and not for equality.
        EXPECT_LT(fark, 1e-3) << saniye;
    }
    // the animation switch off: one factor, no frames of its own
    c().canlandir = false;
    ++c().gosterim_sayaci;
    kare();
    EXPECT_FALSE(u().surekli_ciz());
    // Without the animation the clock has no influence and the phase is fixed at 1, which allows
    // an exact comparison. Reading the list also empties the slot, so the last check sees only the
    // frame after it.
    ay.faz = 1;
    EXPECT_EQ(kontur()->first.ucgenler, cae_gosterim::hazirla(s, ay).yuzey);
    kare();
    EXPECT_FALSE(kontur());
}

TEST_F(CaeKatmani, CozumSurerkenSurekliCizilir) {
    ac();
    kare();
    EXPECT_FALSE(u().surekli_ciz());
    // A job built by hand, with no solver behind it. Its empty result slot means "still running";
    // the signature and document number are taken from the current session so that the job fits
    // the open document.
    CozumIsi is;
    is.analiz = A;
    is.imza = cae_oturum::imza(u().oturum.belge, kayitli());
    is.ilerleme = std::make_shared<Korumali<std::string>>("Başlatılıyor");
    is.iptal = std::make_shared<std::atomic<bool>>(false);
    is.sonuc = std::make_shared<Korumali<std::optional<Netice<Sonuc>>>>();
    is.baslangic = std::chrono::steady_clock::now();
    is.belge_no = u().oturum.belge_no;
    // The job is copied, but its result slot is a shared pointer, so what the test writes into its
    // own copy below reaches the workbench.
    c().cozum_isi = is;
    kare();
    EXPECT_TRUE(u().surekli_ciz());
    // A failure ends the job just as a result would: the next frame collects it, removes the job
    // and stops the continuous drawing.
    is.sonuc->ile([](std::optional<Netice<Sonuc>>& s) { s = Netice<Sonuc>(Hata{"X"}); });
    kare();
    EXPECT_FALSE(c().cozum_isi);
    EXPECT_FALSE(u().surekli_ciz());
}

TEST_F(CaeKatmani, TaslakAcikkenMenudenAcilanSonucAyniKarede) {
    sonuc_kaydet(A, statik_sonuc());
    // the sketch editor on the top face hides the panel
    for (std::uint32_t y = 1; y <= 6 && !u().taslak_duzenleyici; ++y) {
        // Looks for the planar face whose normal points along +Z and selects it before starting
        // the tool, which opens the sketch on the selection. The loop ends as soon as the editor
        // exists.
        auto d = u().oturum.yuz_duzlemi(P, static_cast<std::int32_t>(y));
        if (d && d->n[2] > 0.999) {
            u().secim = {{P, y, 0, 0}};
            u().ozellik_araci("ekstruzyon");
        }
    }
    ASSERT_TRUE(u().taslak_duzenleyici);
    tikla("menu.analiz");
    ASSERT_TRUE(ekran.bul("menu.analiz.satir.0"));
    // Throws away the part list of the frames so far, so that each entry recorded below belongs to
    // its own frame.
    parcalar();
    // every frame of the click: whether the workbench is open and which parts were handed over
    std::vector<std::pair<bool, std::optional<std::vector<ParcaCizimi>>>> kareler;
    ASSERT_TRUE(ekran.tikla("menu.analiz.satir.0", [&] {
        u().update(pencere, ekran.girdi);
        kareler.emplace_back(u().cae.has_value(), parcalar());
    }));
    // The first frame in which the workbench is open decides: it must already hand over a list
    // without the analysed part. Looking only at the final state would miss a single frame showing
    // both part and result.
    const auto ilk = std::find_if(kareler.begin(), kareler.end(),
                                  [](const auto& k) { return k.first; });
    ASSERT_NE(ilk, kareler.end());
    ASSERT_EQ(c().sekme, Sekme::Sonuc);
    ASSERT_TRUE(ilk->second);
    EXPECT_FALSE(icinde(*ilk->second, P));
    EXPECT_TRUE(u().lejant);
}

TEST_F(CaeKatmani, TanimSekmesiKosulYuzleri) {
    // Gravity acts on no face and so adds no triangles; only faces 1, 2 and 3 are expected in the
    // list.
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1, 0}}, Kosul::Sabit{{3}},
                          Kosul::Yercekimi{{0, -9.81, 0}}};
    ac();
    c().secili_kosul = 1;
    kare();
    auto k = kontur();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->second, 0.0f);
    EXPECT_TRUE(k->first.cizgiler.empty());
    EXPECT_FALSE(u().lejant);
    // With one condition highlighted, the others are drawn halfway between their own colour and
    // 0.8 grey: for the fixed support (0.15 + 0.8) / 2 = 0.475, (0.35 + 0.8) / 2 = 0.575 and (0.95
    // + 0.8) / 2 = 0.875. The highlighted force keeps its full colour.
    const g::Renk soluk{0.475f, 0.575f, 0.875f}, kuvvet{0.95f, 0.25f, 0.2f},
        sabit{0.15f, 0.35f, 0.95f};
    auto say = [](const std::vector<g::Renk>& r, const g::Renk& c) {
        return static_cast<std::size_t>(
            std::count_if(r.begin(), r.end(), [&](const g::Renk& x) { return yakin(x, c); }));
    };
    auto r = renkler(k->first.ucgenler);
    const std::size_t y1 = yuz_ucgeni(P, 1), y2 = yuz_ucgeni(P, 2), y3 = yuz_ucgeni(P, 3);
    // The product is zero as soon as one face has no triangles, in which case the counts below
    // would prove nothing about that face.
    ASSERT_GT(y1 * y2 * y3, 0u);
    EXPECT_EQ(r.size(), 3 * (y1 + y2 + y3));
    EXPECT_EQ(say(r, soluk), 3 * (y1 + y3));
    EXPECT_EQ(say(r, kuvvet), 3 * y2);
    // the kinds' own colours with no condition highlighted
    c().secili_kosul.reset();
    ++c().gosterim_sayaci;
    kare();
    r = renkler(kontur()->first.ucgenler);
    EXPECT_EQ(say(r, sabit), 3 * (y1 + y3));
    EXPECT_EQ(say(r, kuvvet), 3 * y2);
    // a face in two conditions is drawn twice; positions and normals are the mesh's
    kayitli().kosullar.push_back(Kosul::Kayar{{2}});
    ++u().revizyon;
    kare();
    const auto l = kontur()->first.ucgenler;
    r = renkler(l);
    EXPECT_EQ(r.size(), 3 * (y1 + 2 * y2 + y3));
    // the first list entry is the first corner of face 1's first mesh triangle
    const auto& ag = *u().oturum.aglar.at(P);
    // The position of the first 1 among the face numbers is also the triangle's index; its corners
    // start at 3t in the index list, and vertex n has its coordinates from 3n on.
    const auto t = static_cast<std::size_t>(
        std::find(ag.yuz_nolari.begin(), ag.yuz_nolari.end(), 1) - ag.yuz_nolari.begin());
    const std::uint32_t n = ag.ucgenler[3 * t];
    // Six floats cover the position and normal of the first corner; the colour after them was
    // checked above.
    const std::vector<float> ilk(l.begin(), l.begin() + 6);
    const std::vector<float> beklenen{ag.konumlar[3 * n],  ag.konumlar[3 * n + 1],
                                      ag.konumlar[3 * n + 2], ag.normaller[3 * n],
                                      ag.normaller[3 * n + 1], ag.normaller[3 * n + 2]};
    EXPECT_EQ(ilk, beklenen);
}

TEST_F(CaeKatmani, KapaninceBirKezTemizlenir) {
    sonuc_goster(statik_sonuc());
    kare();
    ASSERT_TRUE(kontur());
    // The key is non-zero while something is displayed and returns to 0 once the view has been
    // cleared.
    ASSERT_NE(u().kontur_anahtari, 0u);
    // Closing the workbench must hand over one empty list to erase the surface, and then nothing
    // more: the following frame leaves the slot empty.
    u().cae.reset();
    kare();
    const auto k = kontur();
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->first.ucgenler.empty() && k->first.cizgiler.empty());
    EXPECT_EQ(k->second, 0.0f);
    EXPECT_EQ(u().kontur_anahtari, 0u);
    EXPECT_FALSE(u().lejant);
    EXPECT_FALSE(ekran.bul("lejant.baslik"));
    kare();
    EXPECT_FALSE(kontur());
    // the part is drawn again
    kare();
    EXPECT_FALSE(u().sonucu_gosterilen_parca());
}

TEST_F(CaeKatmani, LejantKaredeCizilir) {
    Sonuc s = serit_sonucu(AnalizTuru::statik);
    sonuc::Alan f{"Gerilme", "MPa", {}};
    // Only point 1 gets 12 and the rest get 0, so the range is 0 to 12 and the place of the
    // largest value is known in advance.
    for (std::size_t i = 0; i < s.noktalar.size(); ++i)
        f.degerler.push_back(i == 1 ? 12.0f : 0.0f);
    s.alanlar.push_back(f);
    sonuc_goster(s);
    kare();
    kare();
    const Dikdortgen d = u().cerceveler.serbest();
    // the layout's top moves down so that the title starts below the help line
    const bilesen::Kayit* yardim = ekran.bul("gorunum.yardim");
    ASSERT_TRUE(yardim);
    // The title lies 16 below the layout's top, so that 16 is subtracted here: T + 16 is then the
    // bottom of the help line plus the gap.
    const float L = d.x, T = yardim->y1 + gorunum::kLejantAraligi - 16;
    EXPECT_GT(T, d.y);
    const bilesen::Kayit* b = ekran.bul("lejant.baslik");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->metin, "Gerilme");
    EXPECT_FLOAT_EQ(b->x0, L + 16);
    EXPECT_FLOAT_EQ(b->y0, T + 16);
    const bilesen::Kayit* bant = ekran.bul("lejant.bant.11");
    ASSERT_TRUE(bant);
    EXPECT_EQ(std::tuple(bant->x0, bant->y0, bant->x1, bant->y1),
              std::tuple(L + 16, T + 54, L + 38, T + 74));
    EXPECT_EQ(bant->metin, "127,0,0");
    const bilesen::Kayit* ust = ekran.bul("lejant.sayi.12");
    ASSERT_TRUE(ust);
    EXPECT_EQ(ust->metin, "12.0000");
    EXPECT_FLOAT_EQ(ust->x0, L + 44);
    // The number is anchored at its vertical middle, so the centre of its recorded box, not its
    // top, must lie on the upper edge of the highest band.
    EXPECT_NEAR((ust->y0 + ust->y1) / 2, T + 54, 0.01);
    EXPECT_EQ(ekran.metin("lejant.bant.0"), "0,0,127");
    EXPECT_EQ(ekran.metin("lejant.sayi.0"), "0.0000");
    // the marker at the largest value (point 1, undeformed: the result has no vector field)
    const Matris mvp = kamera::carp(u().kamera.izdusum(kamera::en_boy_orani(d.en, d.boy)),
                                    u().kamera.bakis());
    // The marker is projected into the whole free view area, not into the lowered legend layout:
    // moving the legend down must not shift the marked point.
    const auto e = g::ekrana(mvp, s.noktalar[1], {d.x, d.y, d.en, d.boy});
    ASSERT_TRUE(e);
    const bilesen::Kayit* isaret = ekran.bul("lejant.isaret");
    ASSERT_TRUE(isaret);
    EXPECT_NEAR((isaret->x0 + isaret->x1) / 2, (*e)[0], 0.01);
    EXPECT_NEAR((isaret->y0 + isaret->y1) / 2, (*e)[1], 0.01);
    const bilesen::Kayit* m = ekran.bul("lejant.isaret.metin");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->metin, "En büyük: 12.0000");
    // The text is anchored at its lower left corner, 8 to the right of the point and 8 above it,
    // hence the comparison with the box's left and bottom edges.
    EXPECT_NEAR(m->x0, (*e)[0] + 8, 0.01);
    EXPECT_NEAR(m->y1, (*e)[1] - 8, 0.01);
}
