// Analysis operations on the session: create, update, delete, copy settings, solve input and
// storing a result; each edit one undo step, each failed lookup no change at all.
#include "cae_oturum.h"
#include "om_deneme.h"
#include "oturum_yardim.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace oturum_yardim;
using cae_oturum::Kopyalama;
using tanim::Analiz;
using tanim::AnalizTuru;
using tanim::Kosul;

// Everything an operation must leave alone when it refuses.
struct Durum {
    // The whole document is held by value, so the later comparison covers parts, analyses, results
    // and the id counter.
    model::Belge belge;
    // For the undo and redo stacks only the depths are kept. That is enough to show that no step
    // was added or removed.
    std::size_t geri, ileri;
    bool degisti;
};
Durum durum(const Oturum& o) { return {o.belge, o.geri.size(), o.ileri.size(), o.degisti}; }
void degismedi(const Oturum& o, const Durum& d) {
    EXPECT_TRUE(o.belge == d.belge);
    EXPECT_EQ(o.geri.size(), d.geri);
    EXPECT_EQ(o.ileri.size(), d.ileri);
    EXPECT_EQ(o.degisti, d.degisti);
}

// Runs an operation that must be refused with `mesaj` and checks that nothing changed.
template <class Islem>
void reddedilir(Oturum& o, Islem islem, const char* mesaj) {
    // The snapshot has to be taken before the operation runs, because `islem` receives the live
    // session and may change it.
    const Durum d = durum(o);
    const auto n = islem(o);
    // A fatal assertion ends only this helper. If the operation succeeds, the error text is never
    // read, and a caller looping over cases still goes on to the next one.
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), mesaj);
    degismedi(o, d);
}

model::PaylasilanBaytlar baytlar(std::vector<std::uint8_t> v) {
    // The bytes are wrapped as shared and constant, so documents copied for snapshots can point at
    // one block instead of duplicating it.
    return std::make_shared<const model::Baytlar>(std::move(v));
}

// A saved-looking session: parts 1 (box) and 2 (empty), nothing to undo, not modified.
Oturum iki_parcali() {
    Oturum o = Oturum::yeni();
    const auto p = ekle(o, std::nullopt, kutu(50, 30, 20)).first;
    EXPECT_EQ(p, 1u);
    // Parts and features draw ids from one counter: the box part takes 1, its feature 2, so the
    // empty part is 3. Id 2 therefore exists in the document but is not a part, which the refusal
    // tests rely on.
    EXPECT_EQ(*o.parca_ekle(std::nullopt), 3u);
    // Building the parts left undo steps and set the modified flag. Both are reset here so that
    // tests can count steps from zero and see the flag being raised by the operation under test.
    o.geri.clear();
    o.degisti = false;
    return o;
}

// Returns a reference into the session's vector. Adding, deleting or undoing can invalidate it, so
// callers that edit take a copy first and look the analysis up again afterwards.
const Analiz& analiz(const Oturum& o, std::uint64_t kimlik) {
    for (const Analiz& a : o.belge.analizler)
        if (a.kimlik == kimlik) return a;
    ADD_FAILURE() << "no analysis " << kimlik;
    // A missing id is recorded as a test failure, but the function must still return a reference.
    // The static empty analysis outlives the call and lets the test run on to its other checks.
    static const Analiz bos;
    return bos;
}

std::uint64_t yeni_analiz(Oturum& o, std::uint64_t parca, AnalizTuru tur) {
    auto n = cae_oturum::analiz_ekle(o, parca, tur);
    // A fatal assertion cannot be used in a function that returns a value, so a failure is only
    // recorded here and 0 is returned as the id.
    EXPECT_TRUE(n) << (n ? "" : n.hata());
    return n ? *n : 0;
}

// ---------------------------------------------------------------- create

TEST(CaeAnalizEkle, AdlarTuruTumParcalardaSayarTekAdimAlir) {
    Oturum o = iki_parcali();
    const auto a = yeni_analiz(o, 1, AnalizTuru::modal);
    EXPECT_EQ(o.geri.size(), 1u);
    EXPECT_TRUE(o.degisti);
    const auto s = yeni_analiz(o, 3, AnalizTuru::statik);
    const auto b = yeni_analiz(o, 3, AnalizTuru::modal);
    EXPECT_EQ(o.geri.size(), 3u);
    EXPECT_EQ(analiz(o, a).ad, "Modal (doğal frekans) 1");
    EXPECT_EQ(analiz(o, s).ad, "Doğrusal statik 1");
    // The number counts analyses of the same type over the whole document. The first modal one is
    // on part 1, so this one on part 3 gets 2, while the static one between them starts its own
    // count at 1.
    EXPECT_EQ(analiz(o, b).ad, "Modal (doğal frekans) 2");
    EXPECT_EQ(analiz(o, b).parca, 3u);
    EXPECT_EQ(analiz(o, b).tur, AnalizTuru::modal);
    EXPECT_EQ(o.belge.sonraki_kimlik, b + 1);

    o.geri_al();
    EXPECT_EQ(o.belge.analizler.size(), 2u);
    // Undo also winds the id counter back: it stood at b + 1 and returns to b, so the next
    // analysis would receive the undone one's id again.
    EXPECT_EQ(o.belge.sonraki_kimlik, b);
}

TEST(CaeAnalizEkle, OlmayanParcaHicbirSeyiDegistirmez) {
    Oturum o = iki_parcali();
    // 2 is the box feature's id
    reddedilir(o, [](Oturum& x) { return cae_oturum::analiz_ekle(x, 2, AnalizTuru::statik); }, "parça bulunamadı");
}

// ---------------------------------------------------------------- update

TEST(CaeAnalizGuncelle, HicbirSeyiDegistirmeyenDuzenlemeAdimAlmaz) {
    Oturum o = iki_parcali();
    const auto id = yeni_analiz(o, 1, AnalizTuru::statik);
    Analiz a = analiz(o, id);
    // The face list {3, 5} is already ascending and free of repeats, so what gets stored equals
    // `a` and the first of the copies below is a truly unchanged edit.
    a.kosullar = {Kosul::Sabit{{3, 5}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}, Kosul::Yercekimi{{0, 0, -9.81}}};
    ASSERT_TRUE(cae_oturum::analiz_guncelle(o, a));
    o.geri.clear();
    o.degisti = false;

    std::vector<Analiz> kopyalar(3, a);
    // Stored face lists are sorted sets, so {5, 3} and {5, 3, 5, 3} both reduce to the stored {3,
    // 5}. The comparison with the stored analysis must come after that reduction, or these edits
    // would each cost an undo step.
    std::get<Kosul::Sabit>(kopyalar[1].kosullar[0].cesit).yuzler = {5, 3};       // order only
    std::get<Kosul::Sabit>(kopyalar[2].kosullar[0].cesit).yuzler = {5, 3, 5, 3};  // repeats only
    for (const Analiz& k : kopyalar) {
        const Durum d = durum(o);
        EXPECT_TRUE(cae_oturum::analiz_guncelle(o, k));
        degismedi(o, d);
    }
}

TEST(CaeAnalizGuncelle, SiraliYuzListeleriniTekAdimdaYerindeSaklar) {
    Oturum o = iki_parcali();
    // One analysis is added before the edited one and one after it, so an update that removed the
    // entry and appended it again would show up at index 1.
    const auto ilk = yeni_analiz(o, 1, AnalizTuru::isil);
    const auto id = yeni_analiz(o, 1, AnalizTuru::statik);
    yeni_analiz(o, 3, AnalizTuru::modal);
    const std::size_t adim = o.geri.size();

    Analiz a = analiz(o, id);
    a.ad = "Yük durumu \xff";
    // The lists are deliberately untidy: {7, 3, 7, 5} must be stored as {3, 5, 7} and {9, 9} as
    // {9}. Gravity has no faces and must come through as given.
    a.kosullar = {Kosul::Sabit{{7, 3, 7, 5}}, Kosul::Yercekimi{{0, -9.81, 0}}, Kosul::Basinc{{9, 9}, 2.5}};
    ASSERT_TRUE(cae_oturum::analiz_guncelle(o, a));
    EXPECT_EQ(o.geri.size(), adim + 1);
    ASSERT_EQ(o.belge.analizler.size(), 3u);
    const Analiz& s = o.belge.analizler[1];  // keeps its place in the list
    EXPECT_EQ(s.kimlik, id);
    // The byte 0xff can't occur in UTF-8. It is stored as the replacement character U+FFFD, whose
    // three bytes are ef bf bd, and the rest of the name is kept.
    EXPECT_EQ(s.ad, "Yük durumu \xef\xbf\xbd");
    ASSERT_EQ(s.kosullar.size(), 3u);
    EXPECT_EQ(*s.kosullar[0].yuzler(), (tanim::Yuzler{3, 5, 7}));
    EXPECT_EQ(s.kosullar[1], a.kosullar[1]);
    EXPECT_EQ(*s.kosullar[2].yuzler(), (tanim::Yuzler{9}));
    EXPECT_EQ(o.belge.analizler[0].kimlik, ilk);

    o.geri_al();
    EXPECT_TRUE(analiz(o, id).kosullar.empty());
}

TEST(CaeAnalizGuncelle, RetlerHerDegisikliktenOnceGelir) {
    Oturum o = iki_parcali();
    const auto id = yeni_analiz(o, 1, AnalizTuru::statik);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Ret {
        const char* ad;
        // A plain function pointer cannot carry captures, so NaN and infinity are handed to each
        // case as its second and third arguments.
        void (*boz)(Analiz&, double, double);
        const char* mesaj;
    };
    // Cases with several faults at once pin the order of the checks: id first, then part, then
    // numbers. Id 999 with part 2 and a NaN modulus must report the missing analysis, and part 77
    // with NaN the missing part.
    const Ret durumlar[] = {
        {"unknown id", [](Analiz& a, double, double) { a.kimlik = 999; }, "analiz bulunamadı"},
        {"unknown part", [](Analiz& a, double, double) { a.parca = 2; }, "parça bulunamadı"},
        {"unknown id before part", [](Analiz& a, double n, double) { a.kimlik = 999, a.parca = 2, a.malzeme.e = n; },
         "analiz bulunamadı"},
        {"part before number", [](Analiz& a, double n, double) { a.parca = 77, a.malzeme.e = n; }, "parça bulunamadı"},
        {"NaN modulus", [](Analiz& a, double n, double) { a.malzeme.e = n; }, "Sonsuz ya da tanımsız sayı girilemez"},
        {"infinite mesh size", [](Analiz& a, double, double i) { a.ag.boyut = i; }, "Sonsuz ya da tanımsız sayı girilemez"},
        {"NaN force", [](Analiz& a, double n, double) { a.kosullar = {Kosul::Kuvvet{{1}, {0, n, 0}}}; },
         "Sonsuz ya da tanımsız sayı girilemez"},
        {"infinite convection", [](Analiz& a, double, double i) { a.kosullar = {Kosul::Tasinim{{1}, 10, -i}}; },
         "Sonsuz ya da tanımsız sayı girilemez"},
    };
    for (const Ret& r : durumlar) {
        SCOPED_TRACE(r.ad);
        // Each case spoils a fresh copy of the stored analysis, so faults do not add up from one
        // case to the next. The session itself is shared, which works because a refusal leaves it
        // as it was.
        Analiz a = analiz(o, id);
        r.boz(a, nan, inf);
        reddedilir(o, [&](Oturum& x) { return cae_oturum::analiz_guncelle(x, a); }, r.mesaj);
    }
}

// ---------------------------------------------------------------- delete

TEST(CaeAnalizSil, AnaliziVeSonuclariniSilerGeriAlmaIkisiniDeGetirir) {
    Oturum o = iki_parcali();
    const auto a = yeni_analiz(o, 1, AnalizTuru::statik);
    const auto b = yeni_analiz(o, 1, AnalizTuru::modal);
    ASSERT_TRUE(o.sonuc_kaydet(a, 11, baytlar({1})));
    ASSERT_TRUE(o.sonuc_kaydet(b, 22, baytlar({2})));
    // Pushed straight into the document, because `sonuc_kaydet` replaces an analysis's earlier
    // result and could not produce two. Deleting `a` must drop both 11 and 33 and keep only 22.
    o.belge.sonuclar.push_back({baytlar({3}), a, 33});  // a second result of the same id
    const model::Belge once = o.belge;
    const std::size_t adim = o.geri.size();

    ASSERT_TRUE(cae_oturum::analiz_sil(o, a));
    EXPECT_EQ(o.geri.size(), adim + 1);
    ASSERT_EQ(o.belge.analizler.size(), 1u);
    EXPECT_EQ(o.belge.analizler[0].kimlik, b);
    ASSERT_EQ(o.belge.sonuclar.size(), 1u);
    EXPECT_EQ(o.belge.sonuclar[0].analiz, b);
    EXPECT_EQ(o.belge.sonuclar[0].imza, 22u);

    o.geri_al();
    // The analysis and its results go in one step, so a single undo must bring back the entire
    // document, including the order of both lists.
    EXPECT_TRUE(o.belge == once);

    // The undo above left a step to redo, so this refusal also shows that a failed delete does not
    // discard the redo stack.
    reddedilir(o, [](Oturum& x) { return cae_oturum::analiz_sil(x, 12345); }, "analiz bulunamadı");
}

// ---------------------------------------------------------------- copy settings

struct Kopya : testing::Test {
    // The test framework builds a new fixture object for each test, so these tests never share a
    // session.
    Oturum o = iki_parcali();
    std::uint64_t kaynak = 0;
    const tanim::Malzeme aluminyum = tanim::Malzeme::kutuphane()[5];

    void SetUp() override {
        kaynak = yeni_analiz(o, 1, AnalizTuru::statik);
        Analiz a = analiz(o, kaynak);
        // One support and two loads give the counts expected below: a modal target accepts the
        // support and skips two, a thermal target skips all three.
        a.kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}, Kosul::Basinc{{3}, 1}};
        a.malzeme = aluminyum;
        a.ag = {4.5, 5};
        // The material is picked by its position in the library. This check stops the test if that
        // position holds a different entry.
        ASSERT_EQ(a.malzeme.ad, "Alüminyum 6061-T6");
        ASSERT_TRUE(cae_oturum::analiz_guncelle(o, a));
    }
    // The target is either the id of an existing analysis or a type, which asks for a new analysis
    // of that type. The result holds the target's id, the number of conditions copied and the
    // number skipped as unsuitable.
    Kopyalama kopyala(cae_oturum::KopyaHedefi h) {
        auto n = cae_oturum::ayarlari_kopyala(o, kaynak, h);
        EXPECT_TRUE(n) << (n ? "" : n.hata());
        return n ? *n : Kopyalama{};
    }
};

TEST_F(Kopya, VarOlanModalAnalizeYalnizMesnetleriBirKezKopyalar) {
    const auto hedef = yeni_analiz(o, 1, AnalizTuru::modal);
    const std::size_t adim = o.geri.size();
    EXPECT_EQ(kopyala(hedef), (Kopyalama{hedef, 1, 2}));
    EXPECT_EQ(o.geri.size(), adim + 1);
    const Analiz& m = analiz(o, hedef);
    EXPECT_EQ(m.malzeme, aluminyum);
    EXPECT_EQ(m.ag, (tanim::AgAyari{4.5, 5}));
    EXPECT_EQ(m.kosullar, (std::vector<Kosul>{Kosul::Sabit{{1}}}));
    EXPECT_EQ(m.ad, "Modal (doğal frekans) 1");
    EXPECT_EQ(o.belge.analizler.back().kimlik, hedef);

    // On a second run the support is already present, so nothing is copied. It is not counted as
    // skipped either: that number stays at 2, for the force and the pressure.
    EXPECT_EQ(kopyala(hedef), (Kopyalama{hedef, 0, 2}));
    EXPECT_EQ(analiz(o, hedef).kosullar.size(), 1u);
}

TEST_F(Kopya, IsilAnalizeHerYapisalKosuluAtlar) {
    const auto hedef = yeni_analiz(o, 1, AnalizTuru::isil);
    EXPECT_EQ(kopyala(hedef), (Kopyalama{hedef, 0, 3}));
    EXPECT_TRUE(analiz(o, hedef).kosullar.empty());
    // Material and mesh settings do not depend on the conditions, so the material arrives even
    // when no condition fits the target.
    EXPECT_EQ(analiz(o, hedef).malzeme, aluminyum);
}

TEST_F(Kopya, YeniAnalizKimliginiGeriNoktasindanSonraAlir) {
    // Read before the copy, since this is the id the new analysis must get. The undo point has to
    // be saved before the counter moves; otherwise undo would leave it at sayac + 1.
    const std::uint64_t sayac = o.belge.sonraki_kimlik;
    const std::size_t adim = o.geri.size();
    const Kopyalama k = kopyala(AnalizTuru::modal);
    EXPECT_EQ(k, (Kopyalama{sayac, 1, 2}));
    EXPECT_EQ(o.geri.size(), adim + 1);
    EXPECT_EQ(o.belge.sonraki_kimlik, sayac + 1);
    const Analiz& yeni = o.belge.analizler.back();
    EXPECT_EQ(yeni.kimlik, sayac);
    EXPECT_EQ(yeni.ad, "Modal (doğal frekans) (Doğrusal statik 1)");
    EXPECT_EQ(yeni.parca, 1u);
    EXPECT_EQ(yeni.tur, AnalizTuru::modal);
    EXPECT_EQ(yeni.mod_sayisi, 6u);

    o.geri_al();
    EXPECT_EQ(o.belge.analizler.size(), 1u);
    EXPECT_EQ(o.belge.sonraki_kimlik, sayac);
}

TEST_F(Kopya, EsitKaynakKosullariBirKezKopyalanir) {
    Analiz a = analiz(o, kaynak);
    a.kosullar.insert(a.kosullar.begin(), Kosul::Sabit{{1}});
    // An update keeps equal conditions as separate entries, so the source now really holds two.
    // Copying has to compare against what it has already added, and reports 1 rather than 2.
    ASSERT_TRUE(cae_oturum::analiz_guncelle(o, a));  // two equal supports
    EXPECT_EQ(kopyala(AnalizTuru::modal).kopyalanan, 1u);
    EXPECT_EQ(o.belge.analizler.back().kosullar, (std::vector<Kosul>{Kosul::Sabit{{1}}}));
}

TEST_F(Kopya, RetlerHicbirSeyiDegistirmez) {
    const auto baska = yeni_analiz(o, 3, AnalizTuru::statik);
    struct Ret {
        std::uint64_t kaynak;
        cae_oturum::KopyaHedefi hedef;
        const char* mesaj;
    };
    // The second case uses the missing id 999 as both source and target. It must report the
    // missing source, so that lookup comes before the check for identical analyses.
    const Ret durumlar[] = {
        {999, AnalizTuru::modal, "analiz bulunamadı"},
        {999, std::uint64_t{999}, "analiz bulunamadı"},
        {kaynak, kaynak, "kaynak ve hedef aynı analiz"},
        {kaynak, std::uint64_t{998}, "hedef analiz bulunamadı"},
        {kaynak, baska, "hedef analiz başka bir parçada"},
    };
    for (const Ret& r : durumlar) {
        SCOPED_TRACE(r.mesaj);
        reddedilir(o, [&](Oturum& x) { return cae_oturum::ayarlari_kopyala(x, r.kaynak, r.hedef); }, r.mesaj);
    }
}

// ---------------------------------------------------------------- solve input

TEST(CaeCozumGirdisi, DenetimGovdeDenetimindenOnceGelir) {
    Oturum o = iki_parcali();
    const auto statik = yeni_analiz(o, 1, AnalizTuru::statik);
    const auto bos = yeni_analiz(o, 3, AnalizTuru::statik);  // part 3 has no body either
    // Both analyses are static without a support. The second also lacks a body, yet gives the same
    // message, which shows that the conditions are checked before the body is looked for.
    for (auto id : {statik, bos}) {
        const auto g = cae_oturum::cozum_girdisi(o, id);
        ASSERT_FALSE(g);
        EXPECT_EQ(g.hata(), "En az bir mesnet tanımlanmalı");
    }
}

TEST(CaeCozumGirdisi, AnaliziKopyalarGovdeyiDerinKopyalarGirdiyiImzalar) {
    // A curved body: a finer display mesh changes its triangulation.
    Oturum o = Oturum::yeni();
    const auto parca = ekle(o, std::nullopt, silindir(10, 20)).first;
    // A modal analysis passes the check without any support, so none has to be set up here.
    const auto id = yeni_analiz(o, parca, AnalizTuru::modal);
    const Durum d = durum(o);
    auto g = cae_oturum::cozum_girdisi(o, id);
    ASSERT_TRUE(g) << g.hata();
    degismedi(o, d);
    // These names refer into `g` and do not copy, so `g` must stay alive and unassigned while they
    // are used.
    auto& [girdi, imza] = *g;
    EXPECT_EQ(girdi.analiz, analiz(o, id));
    EXPECT_EQ(imza, cae_oturum::imza(o.belge, analiz(o, id)));

    // The body is a copy of its own, measuring as the session's …
    const occ::Sekil& govde = *o.parca_sonuclari.at(parca).govde;
    // `IsSame` is true when two shapes share the same underlying geometry object and placement. A
    // copied handle would still share it, and meshing one would then alter the other.
    EXPECT_FALSE(om_deneme::sekil(girdi.govde.tutamak()).IsSame(om_deneme::sekil(govde.tutamak())));
    std::array<double, 11> asil{}, kopya{};
    ASSERT_EQ(om_ozellik(govde.tutamak(), asil.data()), 1);
    ASSERT_EQ(om_ozellik(girdi.govde.tutamak(), kopya.data()), 1);
    // The tolerance is relative to the session body's value, so a quantity that is exactly zero
    // there must be exactly zero in the copy.
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(kopya[i], asil[i], 1e-12 * std::fabs(asil[i])) << i;
    // … and untouched when the session meshes its body anew.
    const auto once = girdi.govde.brep();
    ASSERT_TRUE(once);
    const auto oturumun = govde.brep();
    // Called for its side effect: the finer triangulation is stored in the shape and so appears in
    // its BREP text. Without the check after it, an unchanged copy would prove nothing.
    EXPECT_FALSE(govde.ag(0.001, 0.05).bos());
    EXPECT_NE(*govde.brep(), *oturumun);  // the session's own body did change
    EXPECT_EQ(*girdi.govde.brep(), *once);
}

TEST(CaeCozumGirdisi, KopyalanamayanGovdeCozumuBaslatmaz) {
    Oturum o = iki_parcali();
    tanim::Analiz a = analiz(o, yeni_analiz(o, 1, AnalizTuru::modal));
    const Durum d = durum(o);
    cae_oturum::govde_kopyalayici = [](const occ::Sekil&) -> Netice<occ::Sekil, occ::OccHata> {
        return Hata{occ::OccHata{"OCCT: Standard_OutOfMemory"}};
    };
    const auto g = cae_oturum::cozum_girdisi(o, a.kimlik);
    // The copier is a global hook. It is reset before the first assertion, because a fatal failure
    // returns at once and would leave the failing copier in place for later tests.
    cae_oturum::govde_kopyalayici = nullptr;
    ASSERT_FALSE(g);
    EXPECT_EQ(g.hata(), "Çözüm başlatılamadı: OCCT: Standard_OutOfMemory");
    degismedi(o, d);
}

TEST(CaeCozumGirdisi, OlmayanGovdeYaDaAnaliz) {
    Oturum o = iki_parcali();
    // Modal is chosen because it needs no support. A static analysis would be refused for that
    // first and never reach the missing body.
    const auto id = yeni_analiz(o, 3, AnalizTuru::modal);
    auto g = cae_oturum::cozum_girdisi(o, id);
    ASSERT_FALSE(g);
    EXPECT_EQ(g.hata(), "parçanın katı gövdesi yok");
    g = cae_oturum::cozum_girdisi(o, 999);
    ASSERT_FALSE(g);
    EXPECT_EQ(g.hata(), "analiz bulunamadı");
}

// ---------------------------------------------------------------- storing a result

TEST(CaeSonucKaydet, AnalizSonucunuGeriAlmaAdimiOlmadanDegistirir) {
    Oturum o = iki_parcali();
    const auto a = yeni_analiz(o, 1, AnalizTuru::statik);
    const auto b = yeni_analiz(o, 1, AnalizTuru::modal);
    // Adding the analyses set the flag, so it is cleared to show that storing a result raises it
    // even though no undo step is made.
    o.degisti = false;
    const std::size_t geri = o.geri.size();

    const auto ilk = baytlar({1, 2, 3});
    ASSERT_TRUE(o.sonuc_kaydet(a, 0xabc, ilk));
    ASSERT_EQ(o.belge.sonuclar.size(), 1u);
    // Comparing shared pointers compares addresses, so this holds only if the session kept the
    // given block and did not copy it.
    EXPECT_EQ(o.belge.sonuclar[0].veri, ilk);  // the same shared bytes
    EXPECT_EQ(o.belge.sonuclar[0].analiz, a);
    EXPECT_EQ(o.belge.sonuclar[0].imza, 0xabcu);
    EXPECT_TRUE(o.degisti);
    EXPECT_EQ(o.geri.size(), geri);
    EXPECT_TRUE(o.ileri.empty());

    ASSERT_TRUE(o.sonuc_kaydet(b, 7, baytlar({9})));
    const auto ikinci = baytlar({4});
    ASSERT_TRUE(o.sonuc_kaydet(a, 0xdef, ikinci));
    ASSERT_EQ(o.belge.sonuclar.size(), 2u);
    // Replacing removes the old result of `a` and appends the new one, so the result of `b` moves
    // from index 1 to 0.
    EXPECT_EQ(o.belge.sonuclar[0].analiz, b);  // untouched
    EXPECT_EQ(*o.belge.sonuclar[0].veri, (model::Baytlar{9}));
    EXPECT_EQ(o.belge.sonuclar[1].veri, ikinci);
    EXPECT_EQ(o.belge.sonuclar[1].imza, 0xdefu);
}

TEST(CaeSonucKaydet, BilinmeyenAnalizSonucuAtar) {
    Oturum o = iki_parcali();
    yeni_analiz(o, 1, AnalizTuru::statik);
    o.degisti = false;
    const Durum d = durum(o);
    EXPECT_FALSE(o.sonuc_kaydet(999, 1, baytlar({1})));
    degismedi(o, d);
}

TEST(CaeSonucKaydet, GeriAlmaSonDuzenlemeOncesineDonerYinelemeSonucuGeriGetirir) {
    Oturum o = iki_parcali();
    const auto a = yeni_analiz(o, 1, AnalizTuru::statik);
    ASSERT_TRUE(o.sonuc_kaydet(a, 5, baytlar({5})));
    ASSERT_TRUE(o.sonuc_kaydet(a, 6, baytlar({6})));
    EXPECT_EQ(o.belge.sonuclar.size(), 1u);
    // Storing the two results made no steps, so the latest step is still the one that added the
    // analysis.
    o.geri_al();  // back before analiz_ekle: neither the analysis nor its result
    EXPECT_TRUE(o.belge.analizler.empty());
    EXPECT_TRUE(o.belge.sonuclar.empty());
    // Redo returns to the document as it stood when undo was called, not as it was right after the
    // analysis was added. That is why result 6 comes back.
    o.yinele();
    ASSERT_EQ(o.belge.sonuclar.size(), 1u);
    EXPECT_EQ(o.belge.sonuclar[0].imza, 6u);
    EXPECT_EQ(*o.belge.sonuclar[0].veri, (model::Baytlar{6}));
}

}  // namespace
