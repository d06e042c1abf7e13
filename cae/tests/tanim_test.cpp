/*
 * Pins down the analysis definition and the material, load and support records it holds, without
 * running a solve. The tests first fix the material list, the defaults of a new analysis and the
 * displayed names. A table of small analyses is then passed through validation, and the exact
 * message of each refusal is compared. The last tests cover copying and equality, down to signed
 * zeros and NaN. The table and the equality tests build their inputs from the same two conditions,
 * S and F, and from the helpers yap and degistir.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "tanim.h"

namespace {

using tanim::Analiz;
using tanim::AnalizTuru;
using tanim::Kosul;
using tanim::KosulTuru;
using tanim::Malzeme;

// Twelve rows, each a usable isotropic material in the library's units (MPa, kg/m³, W/(m·K)),
// told apart by name. The magnitude bounds hold for every engineering solid and catch a row
// written in GPa or g/cm³.
TEST(Kutuphane, OnIkiGecerliMalzemeTutar) {
    const auto satirlar = Malzeme::kutuphane();
    ASSERT_EQ(satirlar.size(), 12u);
    std::set<std::string> adlar;
    for (const Malzeme& m : satirlar) {
        SCOPED_TRACE(m.ad);
        EXPECT_FALSE(m.ad.empty());
        // The insert reports false for a name already in the set, so a duplicate fails on the
        // later of the two rows.
        EXPECT_TRUE(adlar.insert(m.ad).second) << "ad iki kez";
        // Conductivity has no upper bound below, so an infinite value would pass its test against
        // zero; this loop is what stops it.
        for (double d : {m.e, m.nu, m.yogunluk, m.akma, m.iletkenlik})
            EXPECT_TRUE(std::isfinite(d));
        EXPECT_GT(m.e, 0);
        EXPECT_GT(m.nu, 0);
        EXPECT_LT(m.nu, 0.5);
        EXPECT_GT(m.yogunluk, 0);
        EXPECT_GT(m.akma, 0);
        EXPECT_GT(m.iletkenlik, 0);
        EXPECT_GE(m.e, 1e3);  // 1 GPa
        EXPECT_LE(m.e, 1e6);  // 1000 GPa
        EXPECT_GE(m.yogunluk, 500);
        EXPECT_LE(m.yogunluk, 25000);
        // Catches a yield stress given in Pa: 235 MPa written as 235000000 would exceed any
        // modulus the bounds above allow.
        EXPECT_LT(m.akma, m.e);
        // a modal analysis needs nothing but the material: the row passes the solve's check
        Analiz a = Analiz::yeni(1, AnalizTuru::modal, 1);
        a.malzeme = m;
        const auto denetim = a.denetle();
        // The streamed part is evaluated only when the expectation fails, so the error text is
        // read only from a refused result.
        EXPECT_TRUE(denetim) << denetim.hata();
    }
}

// Changes a field, a name and the length of one returned list, then asks again: none of the three
// edits may show in the second list.
TEST(Kutuphane, HerCagriKendiListesiniDondurur) {
    auto ilk = Malzeme::kutuphane();
    ilk[3].e = 1;
    ilk[0].ad = "değişti";
    ilk.pop_back();
    const auto ikinci = Malzeme::kutuphane();
    ASSERT_EQ(ikinci.size(), 12u);
    // These literals also fix the row order. Row 0 matters beyond this test, because a new
    // analysis takes it as its default material.
    EXPECT_EQ(ikinci[3].e, 193000.0);
    EXPECT_EQ(ikinci[0].ad, "Yapı çeliği S235");
}

// Uses buckling with unusual ids, 5 and 2, so that swapped arguments or a hard-coded kind would
// show. The name of a new analysis is the displayed name of its kind.
TEST(Analiz, YeniAnalizVarsayilanlariTasir) {
    const Analiz a = Analiz::yeni(5, AnalizTuru::burkulma, 2);
    EXPECT_EQ(a.kimlik, 5u);
    EXPECT_EQ(a.tur, AnalizTuru::burkulma);
    EXPECT_EQ(a.parca, 2u);
    EXPECT_EQ(a.ad, "Doğrusal burkulma");
    EXPECT_EQ(a.malzeme, Malzeme::kutuphane()[0]);
    EXPECT_TRUE(a.kosullar.empty());
    // Compares bit patterns because -0.0 == 0.0 is true: only a positive zero passes here.
    EXPECT_EQ(std::bit_cast<uint64_t>(a.ag.boyut), std::bit_cast<uint64_t>(0.0));
    EXPECT_EQ(a.ag.incelik, 3);
    EXPECT_EQ(a.mod_sayisi, 6u);
    // The mode count starts at 6 for static and thermal analyses too, although validation accepts
    // 0 modes for those kinds.
    for (auto t : {AnalizTuru::statik, AnalizTuru::modal, AnalizTuru::isil})
        EXPECT_EQ(Analiz::yeni(1, t, 1).mod_sayisi, 6u);
}

// Compares the displayed texts literally, Turkish letters included. Validation messages begin with
// the same condition names, so renaming a condition also affects the sentences expected in the
// table further down.
TEST(Adlar, TurlerVeKosullarGorunenAdlariniTasir) {
    EXPECT_EQ(tanim::ad(AnalizTuru::statik), "Doğrusal statik");
    EXPECT_EQ(tanim::ad(AnalizTuru::modal), "Modal (doğal frekans)");
    EXPECT_EQ(tanim::ad(AnalizTuru::isil), "Isıl (kararlı hal)");
    EXPECT_EQ(tanim::ad(AnalizTuru::burkulma), "Doğrusal burkulma");
    const std::pair<Kosul, std::string_view> kosullar[] = {
        {Kosul::Sabit{}, "Ankastre mesnet"}, {Kosul::Kayar{}, "Sürtünmesiz mesnet"},
        {Kosul::Kuvvet{}, "Kuvvet"},         {Kosul::Basinc{}, "Basınç"},
        {Kosul::Yercekimi{}, "Yerçekimi"},   {Kosul::Sicaklik{}, "Sıcaklık"},
        {Kosul::IsiAkisi{}, "Isı akısı"},    {Kosul::Tasinim{}, "Taşınım"},
        {Kosul::IsiUretimi{}, "Isı üretimi"}};
    // The position in the array doubles as the expected number of the kind: Sabit must be 0 and
    // IsiUretimi 8. Inserting or reordering a kind therefore fails here even if its name is right.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(kosullar[i].first.ad(), kosullar[i].second);
        EXPECT_EQ(static_cast<size_t>(kosullar[i].first.tur()), i);
    }
}

// ---- validation --------------------------------------------------------------------------------

const Kosul S = Kosul::Sabit{{1}};
// With S this makes the smallest list accepted for static and buckling: one support and one load,
// each with a face.
const Kosul F = Kosul::Kuvvet{{2}, {0, -1000, 0}};
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Keeps the defaults of a new analysis, including the first library material, and replaces only
// the conditions. A rejected row thus fails because of its list or of a later edit, not its
// starting values.
Analiz yap(AnalizTuru t, std::vector<Kosul> kosullar = {}) {
    Analiz a = Analiz::yeni(5, t, 2);
    a.kosullar = std::move(kosullar);
    return a;
}

// Takes the analysis by value and returns the edited copy, which lets a table row change one field
// inside an expression. Inside this template F names the type of the callable and hides the force
// constant F.
template <class F>
Analiz degistir(Analiz a, F f) {
    f(a);
    return a;
}

// One row of the validation table: a label that is printed when the row fails, the analysis to
// check, and the complete sentence expected.
struct Denetim {
    const char* ne;
    Analiz analiz;
    std::string cumle;  // empty: valid
};

// Rows with two faults fix the order of the rules. Material and element size come before the
// conditions: e = 0 with a temperature in a static analysis reports the modulus. Conditions are
// then checked in list order, each for kind, faces and finite values in turn, so swapping a
// temperature and a faceless force swaps the message. Missing supports or loads are reported after
// that, supports first: an empty buckling list asks for a support.
std::vector<Denetim> denetimler() {
    using enum AnalizTuru;
    // Starts from a valid static analysis, so the edit passed in is the only possible cause of a
    // refusal.
    const auto statik_sf = [](auto f) { return degistir(yap(statik, {S, F}), f); };
    // NaN and infinity can give different messages for the same field. A NaN modulus fails the
    // test for being above zero and gets that sentence, while +inf passes it and is caught by the
    // finiteness rule. Yield has no sign rule, so -5 is accepted and NaN reaches the finiteness
    // rule. Limits are tried on both sides: 20 buckling modes pass and 21 fail, 50 modal modes
    // pass and 51 fail.
    return {
        {"new buckling", Analiz::yeni(5, burkulma, 2), "En az bir mesnet tanımlanmalı"},
        {"new modal", yap(modal), ""},
        {"new thermal", yap(isil), "En az bir sıcaklık veya taşınım koşulu tanımlanmalı"},
        {"thermal, heat generation only", yap(isil, {Kosul::IsiUretimi{5}}),
         "En az bir sıcaklık veya taşınım koşulu tanımlanmalı"},
        {"thermal, heat flux only", yap(isil, {Kosul::IsiAkisi{{1}, 5}}),
         "En az bir sıcaklık veya taşınım koşulu tanımlanmalı"},
        {"thermal, convection", yap(isil, {Kosul::Tasinim{{1}, 25, 20}}), ""},
        {"thermal, temperature", yap(isil, {Kosul::Sicaklik{{1}, 20}}), ""},
        {"nu 0.5", statik_sf([](Analiz& a) { a.malzeme.nu = 0.5; }), "Poisson oranı -1 ile 0,5 arasında olmalı"},
        {"nu -1", statik_sf([](Analiz& a) { a.malzeme.nu = -1; }), "Poisson oranı -1 ile 0,5 arasında olmalı"},
        {"nu 0.49", statik_sf([](Analiz& a) { a.malzeme.nu = 0.49; }), ""},
        {"nu -0.99", statik_sf([](Analiz& a) { a.malzeme.nu = -0.99; }), ""},
        {"e 0 with a wrong list", degistir(yap(statik, {Kosul::Sicaklik{{3}, 20}}), [](Analiz& a) { a.malzeme.e = 0; }),
         "Elastisite modülü sıfırdan büyük olmalı"},
        {"e -1", statik_sf([](Analiz& a) { a.malzeme.e = -1; }), "Elastisite modülü sıfırdan büyük olmalı"},
        {"e NaN", statik_sf([](Analiz& a) { a.malzeme.e = kNaN; }), "Elastisite modülü sıfırdan büyük olmalı"},
        {"nu NaN", statik_sf([](Analiz& a) { a.malzeme.nu = kNaN; }), "Poisson oranı -1 ile 0,5 arasında olmalı"},
        {"density NaN", statik_sf([](Analiz& a) { a.malzeme.yogunluk = kNaN; }), "Yoğunluk ve iletkenlik negatif olamaz"},
        {"conductivity -1", statik_sf([](Analiz& a) { a.malzeme.iletkenlik = -1; }),
         "Yoğunluk ve iletkenlik negatif olamaz"},
        {"thermal e 0", degistir(yap(isil, {Kosul::Tasinim{{1}, 25, 20}}), [](Analiz& a) { a.malzeme.e = 0; }),
         "Elastisite modülü sıfırdan büyük olmalı"},
        {"static density 0", statik_sf([](Analiz& a) { a.malzeme.yogunluk = 0; }), ""},
        {"modal density 0", degistir(yap(modal), [](Analiz& a) { a.malzeme.yogunluk = 0; }),
         "Modal analiz için yoğunluk gerekli"},
        {"thermal conductivity 0",
         degistir(yap(isil, {Kosul::Tasinim{{1}, 25, 20}}), [](Analiz& a) { a.malzeme.iletkenlik = 0; }), ""},
        {"yield not tested", statik_sf([](Analiz& a) { a.malzeme.akma = -5; }), ""},
        {"temperature then faceless force", yap(statik, {Kosul::Sicaklik{{3}, 20}, Kosul::Kuvvet{{}, {0, 1, 0}}}),
         "Sıcaklık bu analiz türünde kullanılamaz"},
        {"faceless force then temperature", yap(statik, {Kosul::Kuvvet{{}, {0, 1, 0}}, Kosul::Sicaklik{{3}, 20}}),
         "Kuvvet: en az bir yüz seçilmeli"},
        {"convection in static", yap(statik, {S, F, Kosul::Tasinim{{1}, 25, 20}}),
         "Taşınım bu analiz türünde kullanılamaz"},
        {"force in modal", yap(modal, {S, F}), "Kuvvet bu analiz türünde kullanılamaz"},
        {"support in thermal", yap(isil, {Kosul::Tasinim{{1}, 25, 20}, S}),
         "Ankastre mesnet bu analiz türünde kullanılamaz"},
        {"faceless sliding support", yap(statik, {Kosul::Kayar{}, F}), "Sürtünmesiz mesnet: en az bir yüz seçilmeli"},
        {"faceless pressure", yap(statik, {S, Kosul::Basinc{{}, 1}}), "Basınç: en az bir yüz seçilmeli"},
        {"faceless gravity and heat need none", yap(isil, {Kosul::IsiUretimi{1}, Kosul::Sicaklik{{1}, 0}}), ""},
        {"gravity counts as a load", yap(statik, {S, Kosul::Yercekimi{{0, -9.81, 0}}}), ""},
        {"pressure counts as a load", yap(burkulma, {Kosul::Kayar{{4}}, Kosul::Basinc{{2}, 1}}), ""},
        {"support only", yap(statik, {S}), "En az bir yük tanımlanmalı"},
        {"load only", yap(statik, {F}), "En az bir mesnet tanımlanmalı"},
        {"buckling 0 modes", degistir(yap(burkulma, {S, F}), [](Analiz& a) { a.mod_sayisi = 0; }),
         "Mod sayısı 1 ile 20 arasında olmalı"},
        {"buckling 21 modes", degistir(yap(burkulma, {S, F}), [](Analiz& a) { a.mod_sayisi = 21; }),
         "Mod sayısı 1 ile 20 arasında olmalı"},
        {"buckling 20 modes", degistir(yap(burkulma, {S, F}), [](Analiz& a) { a.mod_sayisi = 20; }), ""},
        {"modal 0 modes", degistir(yap(modal), [](Analiz& a) { a.mod_sayisi = 0; }),
         "Mod sayısı 1 ile 50 arasında olmalı"},
        {"modal 51 modes", degistir(yap(modal), [](Analiz& a) { a.mod_sayisi = 51; }),
         "Mod sayısı 1 ile 50 arasında olmalı"},
        {"modal 50 modes", degistir(yap(modal), [](Analiz& a) { a.mod_sayisi = 50; }), ""},
        {"modal with supports", yap(modal, {S, Kosul::Kayar{{3}}}), ""},
        {"static 0 modes", statik_sf([](Analiz& a) { a.mod_sayisi = 0; }), ""},
        {"thermal 0 modes", degistir(yap(isil, {Kosul::Sicaklik{{1}, 0}}), [](Analiz& a) { a.mod_sayisi = 0; }), ""},
        // Non-finite values.
        {"e +inf", statik_sf([](Analiz& a) { a.malzeme.e = kInf; }), "Malzeme değerleri sonlu sayılar olmalı"},
        {"yield NaN", statik_sf([](Analiz& a) { a.malzeme.akma = kNaN; }), "Malzeme değerleri sonlu sayılar olmalı"},
        {"conductivity +inf", statik_sf([](Analiz& a) { a.malzeme.iletkenlik = kInf; }),
         "Malzeme değerleri sonlu sayılar olmalı"},
        {"density +inf", statik_sf([](Analiz& a) { a.malzeme.yogunluk = kInf; }),
         "Malzeme değerleri sonlu sayılar olmalı"},
        {"size NaN", statik_sf([](Analiz& a) { a.ag.boyut = kNaN; }), "Eleman boyutu sonlu bir sayı olmalı"},
        {"size -inf", statik_sf([](Analiz& a) { a.ag.boyut = -kInf; }), "Eleman boyutu sonlu bir sayı olmalı"},
        {"size -1", statik_sf([](Analiz& a) { a.ag.boyut = -1; }), ""},
        {"size NaN before conditions", degistir(yap(statik, {Kosul::Sicaklik{{3}, 20}}), [](Analiz& a) { a.ag.boyut = kNaN; }),
         "Eleman boyutu sonlu bir sayı olmalı"},
        {"pressure +inf", yap(statik, {S, Kosul::Basinc{{2}, kInf}}), "Basınç: değerler sonlu sayılar olmalı"},
        {"gravity NaN", yap(statik, {S, Kosul::Yercekimi{{0, kNaN, 0}}}), "Yerçekimi: değerler sonlu sayılar olmalı"},
        {"force -inf", yap(statik, {S, Kosul::Kuvvet{{2}, {0, 0, -kInf}}}), "Kuvvet: değerler sonlu sayılar olmalı"},
        {"ambient NaN", yap(isil, {Kosul::Tasinim{{1}, 25, kNaN}}), "Taşınım: değerler sonlu sayılar olmalı"},
        {"film coefficient inf", yap(isil, {Kosul::Tasinim{{1}, kInf, 20}}), "Taşınım: değerler sonlu sayılar olmalı"},
        {"temperature NaN", yap(isil, {Kosul::Sicaklik{{1}, kNaN}}), "Sıcaklık: değerler sonlu sayılar olmalı"},
        {"flux NaN", yap(isil, {Kosul::Sicaklik{{1}, 0}, Kosul::IsiAkisi{{2}, kNaN}}),
         "Isı akısı: değerler sonlu sayılar olmalı"},
        {"generation inf", yap(isil, {Kosul::Sicaklik{{1}, 0}, Kosul::IsiUretimi{kInf}}),
         "Isı üretimi: değerler sonlu sayılar olmalı"},
        {"kind test before values", yap(statik, {Kosul::Sicaklik{{3}, kNaN}, S, F}),
         "Sıcaklık bu analiz türünde kullanılamaz"},
        {"faces before values", yap(statik, {S, Kosul::Basinc{{}, kNaN}}), "Basınç: en az bir yüz seçilmeli"},
    };
}

TEST(Denetle, IlkBozulanKuraliSoyler) {
    for (const auto& d : denetimler()) {
        SCOPED_TRACE(d.ne);
        // Taken before the check, so the comparison at the end of the loop has an untouched state
        // to refer to.
        const Analiz once = d.analiz;
        const auto n = d.analiz.denetle();
        if (d.cumle.empty()) {
            EXPECT_TRUE(n) << n.hata();
        } else {
            // Leaves the whole test when an invalid row is accepted, because the next line needs
            // an error to read; the remaining rows are then not run.
            ASSERT_FALSE(n);
            EXPECT_EQ(n.hata(), d.cumle);
        }
        // Validation changes nothing (compare the written bytes: NaN makes == false).
        std::string a, b;
        tanim::json_yaz(once, a);
        tanim::json_yaz(d.analiz, b);
        EXPECT_EQ(a, b);
    }
}

// ---- copy and equality --------------------------------------------------------------------------

TEST(Esitlik, KopyalarDerinVeEsittir) {
    Analiz kaynak = yap(AnalizTuru::statik, {S, F});
    Analiz kopya = kaynak;
    EXPECT_EQ(kopya, kaynak);
    kopya.ad = "Başka";
    kopya.malzeme.ad = "Başka malzeme";
    kopya.malzeme.e = 1;
    // Condition 0 is S, a kind that carries faces, so the pointer returned by yuzler() can be
    // dereferenced here.
    kopya.kosullar[0].yuzler()->push_back(9);
    // Condition 1 must be the force: std::get throws if another kind is held.
    std::get<Kosul::Kuvvet>(kopya.kosullar[1].cesit).yuzler[0] = 7;
    EXPECT_NE(kopya, kaynak);
    // The inequality above would hold even if an edit had leaked into the source. Comparing the
    // source with a freshly built equal shows that the copy shares neither its names nor its face
    // lists.
    EXPECT_EQ(kaynak, yap(AnalizTuru::statik, {S, F}));
}

// Each row changes one thing in an otherwise equal analysis, so a field left out of the comparison
// is named by its label. A new field needs a row here, with a value that differs from its default,
// as 7 modes differ from 6.
TEST(Esitlik, HerAlaniKarsilastirir) {
    const Analiz a = yap(AnalizTuru::statik, {S, F});
    const std::pair<const char*, void (*)(Analiz&)> degisiklikler[] = {
        {"kimlik", [](Analiz& x) { x.kimlik += 1; }},
        {"ad", [](Analiz& x) { x.ad += " "; }},
        {"tur", [](Analiz& x) { x.tur = AnalizTuru::burkulma; }},
        {"parca", [](Analiz& x) { x.parca = 0; }},
        {"akma", [](Analiz& x) { x.malzeme.akma = 236; }},
        {"material name", [](Analiz& x) { x.malzeme.ad = "ABS"; }},
        {"condition order", [](Analiz& x) { std::swap(x.kosullar[0], x.kosullar[1]); }},
        {"face order", [](Analiz& x) { *x.kosullar[1].yuzler() = {2, 3}; }},
        {"force", [](Analiz& x) { std::get<Kosul::Kuvvet>(x.kosullar[1].cesit).f[2] = 1; }},
        {"boyut", [](Analiz& x) { x.ag.boyut = 2; }},
        {"incelik", [](Analiz& x) { x.ag.incelik = 4; }},
        {"mod_sayisi", [](Analiz& x) { x.mod_sayisi = 7; }},
    };
    for (const auto& [ne, f] : degisiklikler) {
        // A fresh copy for each row keeps earlier edits from hiding a field that the comparison
        // ignores.
        Analiz b = a;
        f(b);
        EXPECT_NE(a, b) << ne;
    }
    Malzeme m = Malzeme::kutuphane()[0];
    m.akma = 1;
    EXPECT_NE(m, Malzeme::kutuphane()[0]);
}

// Equality follows floating-point rules, not bytes: 0.0 equals -0.0, and NaN differs from itself.
// Code that uses == to detect changes will therefore see an analysis holding a NaN as changed
// every time.
TEST(Esitlik, SayilarDegerleriyleKarsilastirilir) {
    Analiz a = yap(AnalizTuru::statik, {S, Kosul::Yercekimi{{0.0, -9.81, 0.0}}});
    Analiz b = a;
    b.ag.boyut = -0.0;
    std::get<Kosul::Yercekimi>(b.kosullar[1].cesit).g[0] = -0.0;
    EXPECT_EQ(a, b);
    Analiz nan = a;
    nan.malzeme.akma = kNaN;
    // Both sides are the same object, so a shortcut that treats equal addresses as equal values
    // would fail here.
    EXPECT_NE(nan, nan);
    Kosul k = Kosul::Basinc{{1}, kNaN};
    EXPECT_NE(k, k);
}

// The kind takes part in the comparison: a fixed and a sliding support on faces 1 and 2 hold the
// same data yet differ. The last line is the control, with kind and faces both equal.
TEST(Esitlik, AyniYuzlerleBileTurlerFarklidir) {
    EXPECT_NE(Kosul(Kosul::Sabit{{1, 2}}), Kosul(Kosul::Kayar{{1, 2}}));
    EXPECT_NE(Kosul(Kosul::Sicaklik{{1}, 0}), Kosul(Kosul::IsiAkisi{{1}, 0}));
    EXPECT_EQ(Kosul(Kosul::Sabit{{1, 2}}), Kosul(Kosul::Sabit{{1, 2}}));
}

}  // namespace
