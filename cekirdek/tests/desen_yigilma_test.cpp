// Patterns whose copies pile up are refused before any copy is made; patterns within the
// limits are built as before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cocuk_surec.h"
#include "dosya.h"
#include "dosya_ornek.h"
#include "gecici_klasor.h"
#include "olcum.h"
#include "om.h"
#include "oturum_yardim.h"
#include "yeniden.h"

namespace {

using namespace oturum_yardim;

const std::string kUstUste = "Desen kopyaları üst üste geliyor: aralık çok küçük";
const std::string kCokBinen =
    "Desen kopyaları birbirine çok fazla biniyor: aralığı büyütün ya da adedi azaltın";
const std::string kCokBinenAci =
    "Desen kopyaları birbirine çok fazla biniyor: açıyı büyütün ya da adedi azaltın";

// A 10 mm cube whose centre is on the z axis.
const Tur kOrtaKup = kutu(10, 10, 10, Islem::Ekle, eksen({-5, -5, 0}));

// A 200 × 200 × 10 plate with 100 holes of Ø6 on a 20 mm grid, extruded from one sketch.
Tur levha() {
    std::vector<model::TaslakOge> ogeler{dikdortgen(0, 0, 200, 200)};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            ogeler.push_back(model::TaslakOge::Daire{{10.0 + 20 * i, 10.0 + 20 * j}, 3});
    return ekstruzyon(std::move(ogeler), 10);
}

// A 10 mm cube 40 mm off the z axis, patterned about it in `adet` copies on an arc whose step
// makes each copy meet k others: the cube covers 2·atan(5/40) = 14.25° seen from the axis.
std::vector<Tur> yay_uzerinde(std::uint32_t adet, double k) {
    const double adim = 2 * std::atan(5.0 / 40) * 180 / M_PI / (k - 0.5);
    return {kutu(10, 10, 10, Islem::Ekle, eksen({40, -5, 0})),
            dairesel({0, 0, 0}, {0, 0, 1}, adet, adim * (adet - 1))};
}

// A body and its copies along x.
std::vector<Tur> sira(Tur govde, double aralik, std::uint32_t adet) {
    return {std::move(govde), dogrusal({1, 0, 0}, aralik, adet)};
}

// Ten separate 24 × 5 × 5 boxes 10 mm apart, then that body patterned along x.
std::vector<Tur> on_kutu(std::uint32_t adet, double aralik) {
    return {kutu(24, 5, 5), dogrusal({0, 1, 0}, 10, 10), dogrusal({1, 0, 0}, aralik, adet)};
}

// Copies of the plate 250 mm apart along y: they do not touch.
std::vector<Tur> ayrik_levha(std::uint32_t adet) {
    return {levha(), dogrusal({0, 1, 0}, 250, adet)};
}

// The plate trimmed by an intersecting box that holds it, the box patterned `adet` times.
std::vector<Tur> kesisimli_levha(std::uint32_t adet) {
    return {levha(), kutu(400, 400, 10, Islem::Kesisim, eksen({-100, -100, 0})),
            dogrusal({1, 0, 0}, 1, adet)};
}

struct Durum {
    const char* ad;
    std::vector<Tur> ozellikler;  // the last one is the pattern
    std::string mesaj;            // empty: built without an error
};

// Adds the features one by one through the session, as the feature form does.
std::pair<Oturum, std::uint64_t> kur(const std::vector<Tur>& ozellikler) {
    Oturum o = Oturum::yeni();
    std::uint64_t p = 0;
    for (const Tur& t : ozellikler) p = ekle(o, p ? std::optional(p) : std::nullopt, t).first;
    return {std::move(o), p};
}

TEST(DesenYigilmasi, YiginYapanDesenlerHemenReddedilir) {
    const std::vector<Durum> durumlar = {
        {"doğrusal 10000 × 1e-12", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-12, 10000)}, kUstUste},
        {"doğrusal 1000 × 1e-12", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-12, 1000)}, kUstUste},
        {"doğrusal 2 × 0", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 0, 2)}, kUstUste},
        {"doğrusal eksi 5e-8", {kutu(10, 10, 10), dogrusal({0, 1, 0}, -5e-8, 3)}, kUstUste},
        {"doğrusal 10000 × 1e-6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-6, 10000)}, kUstUste},
        {"doğrusal 100 × 1e-6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-6, 100)}, kUstUste},
        {"doğrusal 3 × 9.9e-4", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 9.9e-4, 3)}, kUstUste},
        {"doğrusal 30 × 0.41", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 0.41, 30)}, kCokBinen},
        // 10,000 copies of a 50 mm box 25 mm apart: about 20,000 overlapping pairs.
        {"iş belgesi", {kutu(50, 50, 50), dogrusal({1, 0, 0}, 25, 10000)}, kCokBinen},
        {"3334 × 4 (10002 çift)", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 4, 3334)}, kCokBinen},
        {"delik 500 × 1e-9",
         {kutu(100, 60, 20), delik(eksen({0, 0, 20}), 20, 30, 10, 25),
          dogrusal({1, 0, 0}, 1e-9, 500)},
         kUstUste},
        {"dairesel 10000 × 1e-12°",
         {kutu(10, 10, 10), dairesel({50, 0, 0}, {0, 0, 1}, 10000, 1e-12)},
         kUstUste},
        {"dairesel 0°", {kutu(10, 10, 10), dairesel({50, 0, 0}, {0, 0, 1}, 5, 0)}, kUstUste},
        // 720° in 5 copies: copies 0, 2 and 4 fall on one another.
        {"dairesel 720° 5", {kutu(10, 10, 10), dairesel({50, 0, 0}, {0, 0, 1}, 5, 720)}, kUstUste},
        // An arc just short of a full turn: the last copy lands 1e-6° from the first.
        {"dairesel 3 × 359.999999°",
         {kutu(10, 10, 10), dairesel({50, 0, 0}, {0, 0, 1}, 3, 360 - 1e-6)},
         kUstUste},
        // A cube 100 mm from the axis turned by 5e-4°: its far corner moves 9.6e-4 mm.
        {"dairesel 3 × 5e-4°",
         {kutu(10, 10, 10, Islem::Ekle, eksen({100, 0, 0})),
          dairesel({0, 0, 0}, {0, 0, 1}, 3, 1e-3)},
         kUstUste},
        {"eksenden geçen 30", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 30, 360)}, kCokBinenAci},
        {"eksenden geçen 60", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 60, 360)}, kCokBinenAci},
        {"eksenden geçen 100", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 100, 360)}, kCokBinenAci},
        // The axis grazes the box's corner: still through it.
        {"köşeden geçen 40",
         {kutu(10, 10, 10), dairesel({0, 0, 0}, {0, 0, 1}, 40, 360)},
         kCokBinenAci},
        // Documents of a few hundred bytes that kept the kernel busy for minutes or took
        // gigabytes: each copy meeting 24 others, or copies of a plate with 100 holes.
        {"yay üzerinde 416 (k 24)", yay_uzerinde(416, 24), kCokBinenAci},
        {"yay üzerinde 100 (k 24)", yay_uzerinde(100, 24), kCokBinenAci},
        {"silindir 416 × 1.003", {silindir(12, 10), dogrusal({1, 0, 0}, 1.003, 416)}, kCokBinen},
        {"kutu 24 416 × 1.001", {kutu(24, 10, 10), dogrusal({1, 0, 0}, 1.001, 416)}, kCokBinen},
        {"on kutu 416 × 1.001", on_kutu(416, 1.001), kCokBinen},
        {"levha 3 × 1e-6", {levha(), dogrusal({1, 0, 0}, 1e-6, 3)}, kUstUste},
        {"levha 3 × 1e-7", {levha(), dogrusal({1, 0, 0}, 1e-7, 3)}, kUstUste},
        {"levha 25 × 1e-6", {levha(), dogrusal({1, 0, 0}, 1e-6, 25)}, kUstUste},
        {"levha 3 × 1e-3", {levha(), dogrusal({1, 0, 0}, 1e-3, 3)}, kCokBinen},
        {"kesişimli levha 10000", kesisimli_levha(10000), kCokBinen},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test_ortak::tepeyi_sifirla();
        auto [o, p] = kur(d.ozellikler);
        ASSERT_EQ(o.hatalar(p).size(), 1u);
        EXPECT_EQ(o.hatalar(p)[0].second, d.mesaj);
        // The body is what the features before the pattern made.
        ASSERT_TRUE(o.parca_sonuclari.at(p).govde);
        const double once = [&] {
            auto [o2, p2] = kur({d.ozellikler.begin(), d.ozellikler.end() - 1});
            return olcu(o2, p2)[0];
        }();
        EXPECT_NEAR(olcu(o, p)[0], once, 1e-9 * once);
        EXPECT_LT(test_ortak::bellek("VmHWM:"), 1e9);
    }
}

TEST(DesenYigilmasi, SinirIcindekiDesenlerKurulur) {
    const double kup = 1000;
    const std::vector<std::pair<Durum, double>> durumlar = {
        // 200 cubes 5 mm apart: each meets two neighbours on a side.
        {{"200 × 5", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 5, 200)}, ""}, 100.0 * (10 + 199 * 5)},
        {{"30 × 0.45", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 0.45, 30)}, ""},
         100.0 * (10 + 29 * 0.45)},
        // Cubes side by side: k = 1, as many as allowed.
        {{"300 bitişik", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 10, 300)}, ""}, 300 * kup},
        {{"20 eksen çevresinde", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 20, 360)}, ""}, 0},
        // 72 cubes on a ring of radius 100: each meets one neighbour on a side.
        {{"halka 72",
          {kutu(10, 10, 10, Islem::Ekle, eksen({100, -5, 0})),
           dairesel({0, 0, 0}, {0, 0, 1}, 72, 360)},
          ""},
         0},
        // Each copy meeting 24 others, fused one at a time: the largest count allowed.
        {{"yay üzerinde 50 (k 24)", yay_uzerinde(50, 24), ""}, 0},
        // Copies 1e-3 mm apart (and, turned about an axis, moving their far corner 1.06e-3 mm
        // while the near one moves 9.6e-4 mm) are not coincident.
        {{"3 × 1e-3", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-3, 3)}, ""}, 100.0 * (10 + 2e-3)},
        {{"dairesel 3 × 5.5e-4°",
          {kutu(10, 10, 10, Islem::Ekle, eksen({100, 0, 0})),
           dairesel({0, 0, 0}, {0, 0, 1}, 3, 1.1e-3)},
          ""},
         0},
        // The plate's copies may touch, not overlap.
        {{"levha 3 × 200", {levha(), dogrusal({1, 0, 0}, 200, 3)}, ""},
         3 * (400000 - 100 * M_PI * 9 * 10)},
        // An intersecting tool: its copies never pile up, whatever their overlap.
        {{"kesişim 60 × 1",
          {kutu(1000, 10, 10), kutu(1000, 10, 10, Islem::Kesisim), dogrusal({1, 0, 0}, 1, 60)},
          ""},
         (1000 - 59) * 100.0},
    };
    for (const auto& [d, hacim] : durumlar) {
        SCOPED_TRACE(d.ad);
        auto [o, p] = kur(d.ozellikler);
        EXPECT_TRUE(o.hatalar(p).empty()) << o.hatalar(p).at(0).second;
        if (hacim > 0) {
            EXPECT_NEAR(olcu(o, p)[0], hacim, 1e-6 * hacim);
        }
    }
}

// A feature after a refused pattern builds on the body before it.
TEST(DesenYigilmasi, ReddedilenDesendenSonrakiOzellikKurulur) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, silindir(12, 10));
    const auto [__, desen] = ekle(o, p, dogrusal({1, 0, 0}, 1.003, 416));
    ekle(o, p, Tur::Ayna{eksen({30, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    EXPECT_EQ(o.hatalar(p), (std::vector<OzellikHatasi>{{desen, kCokBinen}}));
    EXPECT_NEAR(olcu(o, p)[0], 2 * M_PI * 144 * 10, 1e-6 * M_PI * 2880);
}

// ---- The budgets' calibration
//
// Fuses measured under the earlier, looser rules: the whole part's regeneration, one process at
// a time under `ulimit -v 6000000` and `timeout`, on the 15-core development machine while other
// engineers built and tested (load average 11–18, up to 25: times on a quiet machine are lower;
// repeated runs agreed within 10 %). `bitmedi`: stopped at that time without a result (the 900,
// 259 and 120 s rows by the watchdog or by hand, the 60 s rows by `timeout`). The budgets are set
// so that the largest pattern allowed in each family fuses within 30 s (and, where the peak was
// measured, below 2 GB), and every pattern that ran past 120 s is refused before any copy is
// made. The plate alone regenerates in 0.12–0.16 s; its three touching copies (the smallest step
// allowed for three) in 0.36–0.41 s.
struct OlculenDesen {
    const char* ad;
    std::vector<Tur> ozellikler;  // the last one is the pattern
    double saniye;
    bool bitmedi;
    bool izin;        // what the rules say
    double tepe = 0;  // GB, the regeneration's peak resident memory (0: not measured)
};

// A body of `govde` cubes 20 mm apart along x, then that body repeated `adet` times 20 mm apart
// along y.
std::vector<Tur> kup_govdesi(std::uint32_t govde, std::uint32_t adet) {
    return {kutu(10, 10, 10), dogrusal({1, 0, 0}, 20, govde), dogrusal({0, 1, 0}, 20, adet)};
}

// A bar with a Ø5 hole through it, the hole repeated `adet` times 20 mm apart.
std::vector<Tur> delikli_cubuk(std::uint32_t adet) {
    return {kutu(20.0 * adet + 20, 20, 10), delik(eksen({0, 0, 10}), 10, 10, 5, 10),
            dogrusal({1, 0, 0}, 20, adet)};
}

// A bar with a 5 mm cubic pocket in its top, the pocket repeated `adet` times 20 mm apart.
std::vector<Tur> cepli_cubuk(std::uint32_t adet) {
    return {kutu(20.0 * adet + 20, 20, 10), kutu(5, 5, 5, Islem::Cikar, eksen({7.5, 7.5, 7})),
            dogrusal({1, 0, 0}, 20, adet)};
}

const std::vector<OlculenDesen>& olculen_desenler() {
    static const std::vector<OlculenDesen> d = {
        // boxes on an arc, each meeting k others
        {"yay 416 k 24", yay_uzerinde(416, 24), 900, true, false},
        {"yay 100 k 24", yay_uzerinde(100, 24), 259, true, false},
        {"yay 75 k 24", yay_uzerinde(75, 24), 60, true, false},
        {"yay 50 k 24", yay_uzerinde(50, 24), 4.35, false, true},
        {"yay 100 k 12", yay_uzerinde(100, 12), 60, true, false},
        {"yay 100 k 6", yay_uzerinde(100, 6), 9.03, false, true},
        {"yay 100 k 5", yay_uzerinde(100, 5), 5.83, false, true},
        {"yay 80 k 5", yay_uzerinde(80, 5), 4.47, false, true},
        // a 24 × 10 × 10 box along its length
        {"kutu 416 × 1.001", sira(kutu(24, 10, 10), 1.001, 416), 120, true, false},
        {"kutu 100 × 1.001", sira(kutu(24, 10, 10), 1.001, 100), 40.15, false, false},
        {"kutu 75 × 1.001", sira(kutu(24, 10, 10), 1.001, 75), 22.0, false, false},
        {"kutu 50 × 1.001", sira(kutu(24, 10, 10), 1.001, 50), 0.56, false, true},
        {"kutu 25 × 1.001", sira(kutu(24, 10, 10), 1.001, 25), 0.45, false, true},
        {"kutu 100 × 2.01", sira(kutu(24, 10, 10), 2.01, 100), 7.66, false, false},
        {"kutu 100 × 4.01", sira(kutu(24, 10, 10), 4.01, 100), 2.48, false, true},
        {"kutu 400 × 8.01", sira(kutu(24, 10, 10), 8.01, 400), 5.85, false, false},
        {"küp 600 × 5", sira(kutu(10, 10, 10), 5, 600), 5.11, false, false},
        // a cylinder r 12 along x
        {"silindir 416 × 1.003", sira(silindir(12, 10), 1.003, 416), 900, true, false},
        {"silindir 100 × 1.003", sira(silindir(12, 10), 1.003, 100), 60, true, false},
        {"silindir 50 × 1.003", sira(silindir(12, 10), 1.003, 50), 2.86, false, false},
        {"silindir 22 × 1.003", sira(silindir(12, 10), 1.003, 22), 0.79, false, true},
        {"silindir 100 × 2.01", sira(silindir(12, 10), 2.01, 100), 53.35, false, false},
        {"silindir 88 × 12.01", sira(silindir(12, 10), 12.01, 88), 0.69, false, true},
        // ten boxes patterned as one body
        {"on kutu 4", on_kutu(4, 1.001), 0.40, false, true},
        {"on kutu 3", on_kutu(3, 1.001), 0.28, false, true},
        // the plate with 100 holes
        {"levha 3 × 1e-3", sira(levha(), 1e-3, 3), 17.16, false, false},
        {"levha 3 × 0.01", sira(levha(), 0.01, 3), 10.23, false, false},
        {"levha 3 × 1", sira(levha(), 1, 3), 4.40, false, false},
        {"levha 2 × 1", sira(levha(), 1, 2), 1.76, false, false},
        {"levha 3 × 200", sira(levha(), 200, 3), 0.35, false, true},
        // disjoint copies, measured the same way on a lightly loaded machine (load average
        // 1–4.5) with their peak memory: cubes 20 mm apart, a body of cubes repeated, the plate
        // 250 mm apart (the view's mesh included)
        {"küp 1000 × 20", sira(kutu(10, 10, 10), 20, 1000), 2.13, false, true, 0.22},
        {"küp 3000 × 20", sira(kutu(10, 10, 10), 20, 3000), 6.47, false, true, 0.52},
        {"küp 10000 × 20", sira(kutu(10, 10, 10), 20, 10000), 22.17, false, true, 1.58},
        {"100 küplük gövde 100 × 20", kup_govdesi(100, 100), 22.53, false, true, 1.58},
        {"levha 84 × 250", ayrik_levha(84), 9.28, false, true, 0.83},
        {"levha 100 × 250", ayrik_levha(100), 9.22, false, false, 0.91},
        {"levha 196 × 250", ayrik_levha(196), 17.38, false, false, 1.49},
        {"levha 300 × 250", ayrik_levha(300), 28.55, false, false, 2.11},
        {"levha 566 × 250", ayrik_levha(566), 51.03, false, false, 3.90},
        // holes and cubic pockets cut along a bar, all opening into its top face
        {"delikli çubuk 10000", delikli_cubuk(10000), 120, true, false, 0.63},
        {"delikli çubuk 6666", delikli_cubuk(6666), 120, true, false, 0.79},
        {"delikli çubuk 2000", delikli_cubuk(2000), 47.48, false, false, 3.65},
        {"delikli çubuk 1111", delikli_cubuk(1111), 14.06, false, true, 1.62},
        {"delikli çubuk 1000", delikli_cubuk(1000), 12.20, false, true, 1.34},
        {"cepli çubuk 1666", cepli_cubuk(1666), 21.25, false, true, 0.48},
        {"cepli çubuk 1500", cepli_cubuk(1500), 16.90, false, true, 0.43},
        // an intersecting tool patterned on the plate: a chain of Booleans (10,000: about an
        // hour, from 0.39 s a copy at 100 copies)
        {"kesişimli levha 10000", kesisimli_levha(10000), 3840, false, false},
        {"kesişimli levha 134", kesisimli_levha(134), 23.80, false, true},
        {"kesişimli levha 30", kesisimli_levha(30), 5.38, false, true},
        {"kesişimli kutu 1000",
         {kutu(1000, 10, 10), kutu(1000, 10, 10, Islem::Kesisim), dogrusal({1, 0, 0}, 1e-3, 1000)},
         7.92,
         false,
         true},
    };
    return d;
}

// The regeneration's state after every feature but the last.
yeniden::Durum desenden_onceki_durum(const std::vector<Tur>& ozellikler) {
    yeniden::Durum d;
    std::uint64_t kimlik = 1;
    for (auto t = ozellikler.begin(); t + 1 != ozellikler.end(); ++t, ++kimlik) {
        auto adim = yeniden::uygula(d, *t, {});
        EXPECT_TRUE(adim) << adim.hata();
        if (!adim) break;
        d.govde = std::move(adim->govde);
        if (adim->arac) d.araclar.insert_or_assign(kimlik, std::move(*adim->arac));
        d.son = kimlik;
    }
    return d;
}

// The rules agree with the measured fuses: what they allow fused within 30 s, what ran past
// 120 s (or never ended) they refuse.
TEST(DesenYigilmasi, OlculenBirlestirmelerleUyumlu) {
    for (const OlculenDesen& o : olculen_desenler()) {
        SCOPED_TRACE(o.ad);
        const yeniden::Durum d = desenden_onceki_durum(o.ozellikler);
        const auto izin = yeniden::desen_izni(d, o.ozellikler.back());
        EXPECT_EQ(static_cast<bool>(izin), o.izin) << (izin ? "" : izin.hata());
        if (o.izin) {
            EXPECT_FALSE(o.bitmedi);
            EXPECT_LE(o.saniye, 30);
            EXPECT_LT(o.tepe, 2);
        }
        if (o.bitmedi || o.saniye > 120) {
            EXPECT_FALSE(o.izin);
        }
    }
}

// Disjoint copies are limited by the faces they make: cubes up to the largest count, the plate
// with 100 holes (106 faces, 100 of them curved) to 84 copies.
TEST(DesenYigilmasi, AyrikKopyalarYuzlerineGoreSinirli) {
    yeniden::Durum d;
    auto kutu_adimi = yeniden::uygula(d, kutu(10, 10, 10), {});
    ASSERT_TRUE(kutu_adimi);
    d.govde = std::move(kutu_adimi->govde);
    EXPECT_TRUE(yeniden::desen_izni(d, dogrusal({1, 0, 0}, 20, 10000)));
    EXPECT_TRUE(yeniden::desen_izni(d, dogrusal({1, 0, 0}, 10, 10000)));
    yeniden::Durum plaka;
    auto levha_adimi = yeniden::uygula(plaka, levha(), {});
    ASSERT_TRUE(levha_adimi);
    plaka.govde = std::move(levha_adimi->govde);
    EXPECT_TRUE(yeniden::desen_izni(plaka, dogrusal({0, 1, 0}, 250, 84)));
    EXPECT_EQ(yeniden::desen_izni(plaka, dogrusal({0, 1, 0}, 250, 85)).hata(), kCokBinen);
    EXPECT_EQ(yeniden::desen_izni(plaka, dogrusal({0, 1, 0}, 250, 10000)).hata(), kCokBinen);
    EXPECT_EQ(yeniden::desen_izni(plaka, dairesel({0, 0, 0}, {1, 0, 0}, 85, 360)).hata(),
              kCokBinenAci);
    EXPECT_EQ(yeniden::desen_izni(plaka, dogrusal({0, 1, 0}, 199, 2)).hata(), kCokBinen);
    // Cut copies open into the same faces of the body: a Ø5 hole (w 9) to 1,111 copies, a
    // cubic pocket to 1,666.
    const std::vector<std::pair<std::vector<Tur>, std::uint32_t>> kesikler = {
        {delikli_cubuk(1), 1111}, {cepli_cubuk(1), 1666}};
    for (const auto& [ozellikler, en_fazla] : kesikler) {
        const yeniden::Durum c = desenden_onceki_durum(ozellikler);
        EXPECT_TRUE(yeniden::desen_izni(c, dogrusal({1, 0, 0}, 20, en_fazla)));
        EXPECT_EQ(yeniden::desen_izni(c, dogrusal({1, 0, 0}, 20, en_fazla + 1)).hata(), kCokBinen);
    }
}

// A body of 10,000 cubes (allowed, 60,000 faces) repeated 10,000 times, 20 mm apart: 10^8 cubes
// would exhaust the memory. The pattern is refused before any copy is made: the regeneration's
// peak does not grow past what the body already holds. (The 10,000 cubes alone take about 20 s
// and 1.6 GB, too much to build them again for each step of the refused patterns' table.)
TEST(DesenYigilmasi, IcIceOnBinlikDesenHemenReddedilir) {
    const std::vector<Tur> ozellikler = kup_govdesi(10000, 10000);
    const yeniden::Durum d = desenden_onceki_durum(ozellikler);
    ASSERT_TRUE(d.govde);
    ASSERT_EQ(om_yuz_sayisi(d.govde->tutamak()), 60000);
    test_ortak::tepeyi_sifirla();
    const double once = test_ortak::bellek("VmRSS:");
    const Tur& ic_ice = ozellikler.back();
    EXPECT_EQ(yeniden::desen_izni(d, ic_ice).hata(), kCokBinen);
    const auto adim = yeniden::uygula(d, ic_ice, {});
    ASSERT_FALSE(adim);
    EXPECT_EQ(adim.hata(), kCokBinen);
    EXPECT_LT(test_ortak::bellek("VmHWM:") - once, 1e8);
}

// A star of 24 thin slots cut through a disc: one Boolean where every copy crosses the centre.
TEST(DesenYigilmasi, YirmiDortYuvaliYildizKurulur) {
    auto [o, p] = kur({silindir(30, 5), kutu(1, 40, 10, Islem::Cikar, eksen({-0.5, -20, -1})),
                       dairesel({0, 0, 0}, {0, 0, 1}, 24, 360)});
    EXPECT_TRUE(o.hatalar(p).empty()) << o.hatalar(p).at(0).second;
    EXPECT_LT(olcu(o, p)[0], M_PI * 900 * 5 - 40 * 5);
}

// From a file: the pattern fails, the document opens unchanged and unmodified.
TEST(DesenYigilmasi, DosyadakiYiginDesenAcilistaReddedilir) {
    model::Belge b;
    model::Parca parca;
    parca.kimlik = 1;
    parca.ad = "P";
    parca.ozellikler.push_back({2, "Kutu", false, kutu(10, 10, 10)});
    parca.ozellikler.push_back({3, "Desen", false, dogrusal({1, 0, 0}, 1e-12, 10000)});
    parca.ozellikler.push_back({4, "Desen", false, dairesel({50, 0, 0}, {0, 0, 1}, 10000, 1e-12)});
    b.parcalar.push_back(parca);
    test_ortak::GeciciKlasor k;
    const auto yol = k / "desen.tvn";
    dosya_test::dosyaya(yol, dosya::yaz_bellek(b));
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.belge_ac(yol));
    EXPECT_EQ(o.hatalar(1), (std::vector<OzellikHatasi>{{3, kUstUste}, {4, kUstUste}}));
    EXPECT_EQ(o.belge.parcalar.at(0), parca);
    EXPECT_FALSE(o.degisti);
    EXPECT_NEAR(olcu(o, 1)[0], 1000, 1e-6);
    // The opening's own memory, in a child: its peak over what it held before the opening,
    // whatever the tests before this one left behind.
    const test_ortak::CocukSonucu s = test_ortak::cocukta([&] {
        test_ortak::tepeyi_sifirla();
        const double once = test_ortak::bellek("VmRSS:");
        Oturum c = Oturum::yeni();
        if (!c.belge_ac(yol)) return 1;
        const double artis = test_ortak::bellek("VmHWM:") - once;
        std::printf("tepe artışı %.0f bayt\n", artis);
        return artis < 1e9 ? 0 : 2;
    });
    EXPECT_TRUE(test_ortak::basariyla_bitti(s)) << s.durum << " " << s.cikti;
}

// From the feature form: the step adds the feature, finds it failed and is undone.
TEST(DesenYigilmasi, FormdakiYiginDesenGeriAlinir) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const model::Belge once = o.belge;
    const auto adim = o.ozellik_ekle(p, std::nullopt, dogrusal({1, 0, 0}, 1e-12, 10000));
    ASSERT_TRUE(adim);
    ASSERT_EQ(o.hatalar(p).size(), 1u);
    EXPECT_EQ(o.hatalar(p)[0], (OzellikHatasi{adim->second, kUstUste}));
    o.geri_al();
    EXPECT_EQ(o.belge, once);
    EXPECT_TRUE(o.hatalar(p).empty());
}

}  // namespace
