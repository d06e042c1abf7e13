// Deadlines of regeneration: the kernel calls of one feature share one deadline, and a whole
// regeneration shares one more; features reached after it fail without reaching the kernel and
// are tried again, with fresh deadlines, by the next regeneration. The deadlines are lowered
// here, and every heavy feature needs far more than its deadline on any machine, so outcomes
// hold however loaded the machine is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometri_ornekleri.h"
#include "om.h"
#include "oturum_yardim.h"
#include "yeniden.h"

namespace {

using namespace oturum_yardim;

const std::string kSureDoldu = "Geometri işlemi durduruldu: süre sınırı aşıldı";

// The process's limits as they were, whatever the test does.
class YenidenKurmaSuresi : public ::testing::Test {
protected:
    void SetUp() override { om_sinirlari_oku(&sure_, &bellek_); }
    void TearDown() override { om_sinirlari_koy(sure_, bellek_); }
    double sure_ = 0, bellek_ = 0;
};

// The stored body of a compound of 100 boxes 10 mm wide, 1e-6 mm apart along x: fusing
// anything with it keeps the kernel busy for minutes, asking its watchdog often all the while.
model::PaylasilanBaytlar yigin_govde() {
    std::vector<test_ortak::SekilTut> kutular;
    std::vector<const OmSekil*> tutamaklar;
    for (int i = 0; i < 100; ++i) {
        kutular.push_back(
            test_ortak::sekil_tut(om_kutu(test_ortak::cerceve(i * 1e-6, 0, 0).data(), 10, 10, 10)));
        tutamaklar.push_back(kutular.back().get());
    }
    const test_ortak::SekilTut bilesik =
        test_ortak::sekil_tut(om_birlesik(tutamaklar.data(), static_cast<int>(tutamaklar.size())));
    return std::make_shared<const model::Baytlar>(test_ortak::brep_baytlari(bilesik.get()));
}

// A part: the pile of boxes, then `n` boxes fused onto it.
model::Belge yigin_belgesi(int n) {
    model::Belge b;
    b.ekler.push_back(yigin_govde());
    model::Parca p;
    p.kimlik = 1;
    p.ad = "Yığın";
    p.ozellikler.push_back({2, "Yığın", false, Tur::IceAktarilan{0, "yigin.brep"}});
    for (int i = 0; i < n; ++i)
        p.ozellikler.push_back(
            {3u + i, "Kutu", false, kutu(4, 4, 4, Islem::Ekle, eksen({3.0 + i, 3, 8}))});
    b.parcalar.push_back(std::move(p));
    b.sonraki_kimlik = 100;
    return b;
}

bool sure_siniri_mi(const std::string& mesaj) { return mesaj.rfind(kSureDoldu, 0) == 0; }

// Past its deadline, a regeneration fails every feature it reaches with the sentence and
// builds nothing; suppressed features stay out of the list.
TEST_F(YenidenKurmaSuresi, SuresiGecmisYenidenKurmaHicbirOzelligiKurmaz) {
    model::Parca p;
    p.kimlik = 1;
    p.ozellikler = {{2, "Kutu", false, kutu(10, 10, 10)},
                    {3, "Delik", true, delik(eksen({0, 0, 10}), 5, 5, 2, 5)},
                    {4, "Desen", false, dogrusal({1, 0, 0}, 20, 3)}};
    const ParcaSonucu s = yeniden::hesapla(p, {}, yeniden::son_an(0));
    EXPECT_FALSE(s.govde);
    EXPECT_EQ(s.hatalar, (std::vector<OzellikHatasi>{{2, kSureDoldu}, {4, kSureDoldu}}));
}

// Five features that each need far more than the kernel's deadline: each is stopped by its own
// deadline or by the regeneration's, those reached after the regeneration's deadline fail
// without running, and the document opens with the body of the features before them.
TEST_F(YenidenKurmaSuresi, BesAgirOzellikYenidenKurmaSuresindeBiter) {
    om_sinirlari_koy(1.0, bellek_);
    Oturum o = Oturum::yeni();
    o.yeniden_kurma_suresi = 2.5;
    o.belgeyi_kur(yigin_belgesi(5), std::nullopt);
    const std::vector<OzellikHatasi>& h = o.hatalar(1);
    ASSERT_EQ(h.size(), 5u);
    // Each feature runs for at least the kernel's deadline, so the fourth starts after 3 s.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h[i].first, 3 + i);
        EXPECT_TRUE(sure_siniri_mi(h[i].second)) << h[i].second;
    }
    EXPECT_EQ(h[3].second, kSureDoldu);
    EXPECT_EQ(h[4].second, kSureDoldu);
    ASSERT_TRUE(o.parca_sonuclari.at(1).govde);
    EXPECT_FALSE(o.aglar.at(1)->ucgenler.empty());
    EXPECT_FALSE(o.degisti);

    // An edit regenerates under fresh deadlines: with a long regeneration deadline the boxes are
    // stopped by their own, and a light last feature is built.
    o.yeniden_kurma_suresi = 1000;
    ASSERT_TRUE(o.ozellik_degistir(1, 7, std::nullopt, Tur::Tasi{{0, 0, 5}, {0, 0, 1}, 0}));
    ASSERT_EQ(o.hatalar(1).size(), 4u);
    for (const auto& [_, mesaj] : o.hatalar(1)) EXPECT_EQ(mesaj, kSureDoldu + " (1 s)") << mesaj;
    EXPECT_NEAR(olcu(o, 1)[7], 5, 1e-6);
}

// Opening a document regenerates all its parts under one deadline: a part reached after it
// builds nothing, even its light features.
TEST_F(YenidenKurmaSuresi, ParcalarBirSureyiPaylasir) {
    om_sinirlari_koy(1000, bellek_);
    model::Belge b = yigin_belgesi(1);
    model::Parca ikinci = b.parcalar[0];
    ikinci.kimlik = 10;
    for (model::Ozellik& oz : ikinci.ozellikler) oz.kimlik += 10;
    b.parcalar.push_back(std::move(ikinci));
    Oturum o = Oturum::yeni();
    o.yeniden_kurma_suresi = 0.5;
    o.belgeyi_kur(std::move(b), std::nullopt);
    EXPECT_EQ(o.hatalar(1), (std::vector<OzellikHatasi>{{3, kSureDoldu + " (0.5 s)"}}));
    EXPECT_EQ(o.hatalar(10), (std::vector<OzellikHatasi>{{12, kSureDoldu}, {13, kSureDoldu}}));
    EXPECT_TRUE(o.parca_sonuclari.at(1).govde);
    EXPECT_FALSE(o.parca_sonuclari.at(10).govde);
}

// The kernel calls of one feature share its deadline: a pattern of an intersecting tool is a
// chain of one Boolean per copy, each far shorter than the deadline, 1,200 of them far longer
// (about 4 s without a deadline).
TEST_F(YenidenKurmaSuresi, DesenZinciriOzelliginSuresiniPaylasir) {
    om_sinirlari_koy(0.3, bellek_);
    model::Parca p;
    p.kimlik = 1;
    p.ozellikler = {{2, "Kutu", false, kutu(100, 20, 20)},
                    {3, "Ortak", false, kutu(300, 60, 60, Islem::Kesisim, eksen({-100, -20, -20}))},
                    {4, "Desen", false, dogrusal({1, 0, 0}, 0.01, 1200, 3)}};
    const ParcaSonucu s = yeniden::hesapla(p, {});
    EXPECT_EQ(s.hatalar, (std::vector<OzellikHatasi>{{4, kSureDoldu + " (0.3 s)"}}));
}

}  // namespace
