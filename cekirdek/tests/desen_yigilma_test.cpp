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

namespace {

using namespace oturum_yardim;

const std::string kUstUste = "Desen kopyaları üst üste geliyor: aralık çok küçük";
const std::string kCokBinen =
    "Desen kopyaları birbirine çok fazla biniyor: aralığı büyütün ya da adedi azaltın";

// A 10 mm cube whose centre is on the z axis.
const Tur kOrtaKup = kutu(10, 10, 10, Islem::Ekle, eksen({-5, -5, 0}));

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
        {"doğrusal 10000 × 1e-6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-6, 10000)}, kCokBinen},
        {"doğrusal 100 × 1e-6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 1e-6, 100)}, kCokBinen},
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
        {"eksenden geçen 30", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 30, 360)}, kCokBinen},
        {"eksenden geçen 60", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 60, 360)}, kCokBinen},
        {"eksenden geçen 100", {kOrtaKup, dairesel({0, 0, 0}, {0, 0, 1}, 100, 360)}, kCokBinen},
        // The axis grazes the box's corner: still through it.
        {"köşeden geçen 40",
         {kutu(10, 10, 10), dairesel({0, 0, 0}, {0, 0, 1}, 40, 360)},
         kCokBinen},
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
