// Input signature: golden values over the exact bytes of both JSON writers, and which changes
// keep a stored result current.
#include "cae_oturum.h"
#include "dosya.h"
#include "oturum_yardim.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace oturum_yardim;
using tanim::Analiz;
using tanim::AnalizTuru;

// The analysis refers to part 3, which the document does not hold at first; a signature must still
// come out. Adding that part then has to change it, even with no features.
TEST(CaeImza, ElleKurulanBelgelerinAltinDegerleri) {
    model::Belge b;
    const Analiz a = Analiz::yeni(7, AnalizTuru::statik, 3);
    std::string json;
    tanim::json_yaz(a, json);
    // The length is asserted before the signature, so a writer that adds or drops bytes is
    // reported as such and not merely as a different hash.
    ASSERT_EQ(json.size(), 231u);
    EXPECT_EQ(cae_oturum::imza(b, a), 0x49a1f087d489e20aull);

    // The analysed part's empty feature list adds "[]".
    b.parcalar.push_back(model::Parca{3, "Parça 1", {0.62f, 0.7f, 0.8f}, true, {}});
    EXPECT_EQ(cae_oturum::imza(b, a), 0x0f52ebfc5a5ade9aull);
}

TEST(CaeImza, OturumBelgelerininAltinDegerleri) {
    {
        Oturum o = Oturum::yeni();
        // Ids and default names are pinned first, so a wrong golden value further down cannot be
        // blamed on changed numbering or naming.
        ASSERT_EQ(*o.parca_ekle(std::nullopt), 1u);
        const auto id = cae_oturum::analiz_ekle(o, 1, AnalizTuru::statik);
        ASSERT_TRUE(id);
        ASSERT_EQ(*id, 2u);
        ASSERT_EQ(o.belge.analizler[0].ad, "Doğrusal statik 1");
        EXPECT_EQ(cae_oturum::imza(o.belge, o.belge.analizler[0]), 0xb2bc2775add3c4aaull);
    }
    {
        Oturum o = Oturum::yeni();
        // Parts, features and analyses draw ids from one counter: here the part gets 1, the box 2
        // and the analysis 3.
        ASSERT_EQ(ekle(o, std::nullopt, kutu(50, 30, 20)), (std::pair<std::uint64_t, std::uint64_t>{1, 2}));
        ASSERT_EQ(o.belge.parcalar[0].ozellikler[0].ad, "Kutu 1");
        const auto id = cae_oturum::analiz_ekle(o, 1, AnalizTuru::statik);
        ASSERT_TRUE(id);
        ASSERT_EQ(*id, 3u);
        std::string liste;
        model::ozellikleri_yaz(o.belge.parcalar[0].ozellikler, liste);
        ASSERT_EQ(liste.size(), 183u);
        EXPECT_EQ(cae_oturum::imza(o.belge, o.belge.analizler[0]), 0xdb92f2fbaa7ed5b2ull);
    }
}

// A part with two box features (ids 2 and 3), a second part, and a modal analysis on part 1.
struct Kurulum {
    Oturum o = Oturum::yeni();
    std::uint64_t parca = 0, ikinci = 0, analiz = 0;

    Kurulum() {
        // Creation order matters: the rows below address the two features by the literal ids 2 and
        // 3.
        parca = ekle(o, std::nullopt, kutu(50, 30, 20)).first;
        ekle(o, parca, kutu(10, 10, 40));
        ikinci = ekle(o, std::nullopt, kutu(5, 5, 5, Islem::Ekle, eksen({100, 0, 0}))).first;
        analiz = *cae_oturum::analiz_ekle(o, parca, AnalizTuru::modal);
    }
    // The analysis is looked up by id on each call, since changes to the document may move it. A
    // missing analysis records a failure, because the returned 0 alone would pass as "signature
    // changed". ASSERT macros cannot be used here, as they need a void function.
    std::uint64_t imza() const {
        for (const Analiz& a : o.belge.analizler)
            if (a.kimlik == analiz) return cae_oturum::imza(o.belge, a);
        ADD_FAILURE() << "no analysis " << analiz;
        return 0;
    }
};

// Part name, colour and visibility, the document name and other parts leave the signature alone.
// Whatever alters the analysed part's feature list, the analysis itself or the blobs changes it,
// even a mere renaming.
TEST(CaeImza, HangiDegisikliklerSaklananSonucuGuncelTutar) {
    struct Durum {
        const char* ad;
        std::function<void(Kurulum&)> degistir;
        bool guncel;
    };
    // An ASSERT that fails inside one of these functions leaves only that function; the test is
    // marked failed but carries on with the comparison and the next rows.
    const Durum durumlar[] = {
        {"nothing", [](Kurulum&) {}, true},
        {"part name", [](Kurulum& k) { ASSERT_TRUE(k.o.parca_ayarla(k.parca, "Mil", std::nullopt, std::nullopt)); }, true},
        {"part colour", [](Kurulum& k) { ASSERT_TRUE(k.o.parca_ayarla(k.parca, std::nullopt, Oturum::Renk{1, 0, 0}, std::nullopt)); }, true},
        {"part visibility", [](Kurulum& k) { ASSERT_TRUE(k.o.parca_ayarla(k.parca, std::nullopt, std::nullopt, false)); }, true},
        {"another part's features", [](Kurulum& k) { ekle(k.o, k.ikinci, kutu(1, 1, 1)); }, true},
        {"document name", [](Kurulum& k) { k.o.belge.ad = "Başka"; }, true},
        {"feature name", [](Kurulum& k) { ASSERT_TRUE(k.o.ozellik_degistir(k.parca, 2, "Gövde", std::nullopt)); }, false},
        {"feature suppressed", [](Kurulum& k) { ASSERT_TRUE(k.o.bastir(k.parca, 3, true)); }, false},
        {"feature moved", [](Kurulum& k) { ASSERT_TRUE(k.o.ozellik_tasi(k.parca, 3, -1)); }, false},
        {"feature edited", [](Kurulum& k) { ASSERT_TRUE(k.o.ozellik_degistir(k.parca, 2, std::nullopt, kutu(50, 30, 21))); }, false},
        {"feature deleted", [](Kurulum& k) { ASSERT_TRUE(k.o.ozellik_sil(k.parca, 3)); }, false},
        {"analysis renamed", [](Kurulum& k) {
             // The sole analysis is copied, edited and handed back through the update call, rather
             // than changed in place.
             Analiz a = k.o.belge.analizler.back();
             a.ad = "Titreşim";
             ASSERT_TRUE(cae_oturum::analiz_guncelle(k.o, a));
         }, false},
        {"one more blob", [](Kurulum& k) {
             k.o.belge.ekler.push_back(std::make_shared<const model::Baytlar>(model::Baytlar{1, 2, 3}));
         }, false},
        {"part deleted", [](Kurulum& k) { ASSERT_TRUE(k.o.parca_sil(k.parca)); }, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A fresh setup per row keeps one change from leaking into the next.
        Kurulum k;
        const std::uint64_t once = k.imza();
        EXPECT_EQ(k.imza(), once);  // the same inputs always give the same signature
        d.degistir(k);
        // Comparing with the expected flag checks both directions: a result kept too long fails
        // just like one dropped needlessly.
        EXPECT_EQ(k.imza() == once, d.guncel);
    }
}

TEST(CaeImza, SilinenParcaCozulecekGovdeBirakmaz) {
    Kurulum k;
    Analiz a = k.o.belge.analizler.back();
    a.kosullar.push_back(tanim::Kosul::Sabit{{1}});
    ASSERT_TRUE(cae_oturum::analiz_guncelle(k.o, a));
    // This first success shows that the input is complete, so the later failure must come from
    // deleting the part.
    ASSERT_TRUE(cae_oturum::cozum_girdisi(k.o, k.analiz));
    ASSERT_TRUE(k.o.parca_sil(k.parca));
    const auto g = cae_oturum::cozum_girdisi(k.o, k.analiz);
    ASSERT_FALSE(g);
    // The message names the missing body, not a missing analysis: the analysis outlives its part.
    EXPECT_EQ(g.hata(), "parçanın katı gövdesi yok");
}

// Saving and reopening keeps every signature, so stored results stay current.
TEST(CaeImza, KayitVeYenidenAcmadanSagKalir) {
    Kurulum k;
    Analiz a = k.o.belge.analizler.back();
    a.kosullar = {tanim::Kosul::Sabit{{1, 4}}};
    ASSERT_TRUE(cae_oturum::analiz_guncelle(k.o, a));
    k.o.belge.ekler.push_back(std::make_shared<const model::Baytlar>(model::Baytlar{7, 7}));
    const auto statik = *cae_oturum::analiz_ekle(k.o, k.ikinci, AnalizTuru::statik);
    // The signature is taken only after the conditions and the blob are in place. Both feed into
    // it, so storing the result earlier would record a value that no longer matches at the end.
    ASSERT_TRUE(k.o.sonuc_kaydet(k.analiz, k.imza(), std::make_shared<const model::Baytlar>(model::Baytlar{1, 2})));

    auto okunan = dosya::oku_bellek(dosya::yaz_bellek(k.o.belge));
    ASSERT_TRUE(okunan);
    Oturum yeni = Oturum::yeni();
    // The document is moved out of okunan, which must not be read afterwards.
    yeni.belgeyi_kur(std::move(okunan).deger(), std::nullopt);
    for (const std::uint64_t id : {k.analiz, statik}) {
        SCOPED_TRACE(id);
        // Both returns must have the same type for the lambda's return type to be deduced, hence
        // the explicit 64-bit zero. If neither session had the analysis, 0 would equal 0, so the
        // recorded failure is what fails the test.
        const auto bul = [&](const Oturum& o) {
            for (const Analiz& x : o.belge.analizler)
                if (x.kimlik == id) return cae_oturum::imza(o.belge, x);
            ADD_FAILURE();
            return std::uint64_t{0};
        };
        EXPECT_EQ(bul(yeni), bul(k.o));
    }
    ASSERT_EQ(yeni.belge.sonuclar.size(), 1u);
    // Index 0 is the modal analysis, which was added first and is the one the result was stored
    // for.
    EXPECT_EQ(yeni.belge.sonuclar[0].imza, cae_oturum::imza(yeni.belge, yeni.belge.analizler[0]));
}

}  // namespace
