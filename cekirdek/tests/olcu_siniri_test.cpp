// Sizes of the model space: lengths and coordinates beyond 1 km are refused like non-finite
// numbers, before the kernel sees them, and so is a body that a feature would carry beyond it;
// a stopped kernel operation fails only its feature.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dosya.h"
#include "dosya_ornek.h"
#include "gecici_klasor.h"
#include "om.h"
#include "oturum_yardim.h"

namespace {

using namespace oturum_yardim;

const std::string kOlcu = "geometri verisi geçersiz (ölçü 1 000 000 mm sınırını aşıyor)";

struct Durum {
    const char* ad;
    std::vector<Tur> ozellikler;  // the last one is checked
    std::string mesaj;            // empty: built
};

TEST(OlcuSiniri, BirKilometreyiAsanOlculerReddedilir) {
    const model::Taslak buyuk_taslak{Eksen{}, {dikdortgen(0, 0, 2e6, 10)}};
    const model::Taslak uzak_daire{Eksen{}, {model::TaslakOge::Daire{{-2e6, 0}, 5}}};
    const model::Taslak uzak_duzlem{eksen({0, 0, 3e6}), {dikdortgen(0, 0, 10, 10)}};
    const std::vector<Durum> durumlar = {
        {"silindir r 1e12", {silindir(1e12, 10)}, kOlcu},
        {"koni r1 1e12", {Tur::Koni{Eksen{}, 1e12, 5, 10, Islem::Ekle}}, kOlcu},
        {"küre -", {Tur::Kure{eksen({-2e6, 0, 0}), 5, Islem::Ekle}}, kOlcu},
        {"simit R 2e6", {Tur::Simit{Eksen{}, 2e6, 5, Islem::Ekle}}, kOlcu},
        {"kutu en 1000001", {kutu(1000001, 10, 10)}, kOlcu},
        {"kutu en 1e6", {kutu(1e6, 10, 10)}, ""},
        {"kutu uzakta", {kutu(10, 10, 10, Islem::Ekle, eksen({0, 1.5e6, 0}))}, kOlcu},
        {"taslak köşesi 2e6",
         {Tur::Ekstruzyon{buyuk_taslak, 5, model::Yon::Normal, Islem::Ekle}},
         kOlcu},
        {"taslak dairesi -2e6",
         {Tur::Ekstruzyon{uzak_daire, 5, model::Yon::Normal, Islem::Ekle}},
         kOlcu},
        {"taslak düzlemi 3e6",
         {Tur::Ekstruzyon{uzak_duzlem, 5, model::Yon::Normal, Islem::Ekle}},
         kOlcu},
        {"ekstrüzyon 2e6", {ekstruzyon({dikdortgen(0, 0, 10, 10)}, 2e6)}, kOlcu},
        {"delik çapı 3e6", {kutu(10, 10, 10), delik(eksen({0, 0, 10}), 5, 5, 3e6, 5)}, kOlcu},
        {"desen aralığı 2e6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 2e6, 2)}, kOlcu},
        {"desen aralığı -2e6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, -2e6, 2)}, kOlcu},
        {"dairesel eksen noktası",
         {kutu(10, 10, 10), dairesel({0, 2e6, 0}, {0, 0, 1}, 4, 360)},
         kOlcu},
        {"taşıma 2e6", {kutu(10, 10, 10), Tur::Tasi{{0, 0, 2e6}, {0, 0, 1}, 0}}, kOlcu},
        // The results: a body may end at 1 km, not beyond.
        {"taşıma 1e6", {kutu(10, 10, 10), Tur::Tasi{{0, 0, 1e6}, {0, 0, 1}, 0}}, kOlcu},
        {"taşıma 1e6 - 10", {kutu(10, 10, 10), Tur::Tasi{{0, 0, 1e6 - 10}, {0, 0, 1}, 0}}, ""},
        {"döndürme 1 km dışına",
         {kutu(10, 10, 10, Islem::Ekle, eksen({8e5, 8e5, 0})), Tur::Tasi{{0, 0, 0}, {0, 0, 1}, 45}},
         kOlcu},
        {"kutu köşesi 1e6 ötesinde",
         {kutu(10, 10, 10), kutu(20, 10, 10, Islem::Ekle, eksen({999990, 0, 0}))},
         kOlcu},
        {"kesen kutu 1e6 ötesinde",
         {kutu(10, 10, 10), kutu(20, 10, 10, Islem::Cikar, eksen({999990, 0, 0}))},
         ""},
        {"ayna 1 km dışına",
         {kutu(10, 10, 10, Islem::Ekle, eksen({5e5, 0, 0})),
          Tur::Ayna{eksen({-3e5, 0, 0}, {1, 0, 0}, {0, 1, 0})}},
         kOlcu},
        {"desen toplamı 1.5e6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 5e5, 4)}, kOlcu},
        {"desen toplamı -1.5e6", {kutu(10, 10, 10), dogrusal({-1, 0, 0}, 5e5, 4)}, kOlcu},
        {"desen toplamı tam 1e6", {kutu(10, 10, 10), dogrusal({1, 0, 0}, 499995, 3)}, ""},
        {"2000 kopya 1e6 aralıkla", {kutu(10, 10, 10), dogrusal({0, 1, 0}, 1e6, 2000)}, kOlcu},
        {"dairesel desen 1 km dışına",
         {kutu(10, 10, 10, Islem::Ekle, eksen({9e5, 0, 0})),
          dairesel({0, 6e5, 0}, {0, 0, 1}, 2, 360)},
         kOlcu},
        {"dairesel desen içeride",
         {kutu(10, 10, 10, Islem::Ekle, eksen({9e5, 0, 0})),
          dairesel({0, 0, 0}, {0, 0, 1}, 4, 360)},
         ""},
        // Cut copies leave the body where it is, wherever the copies go.
        {"kesen desen 1e6 ötesine",
         {kutu(10, 10, 10), silindir(1, 10, eksen({5, 5, 0})),
          Tur::Kutu{eksen({2, 2, 0}), 1, 1, 10, Islem::Cikar}, dogrusal({1, 0, 0}, 4e5, 4)},
         ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Oturum o = Oturum::yeni();
        std::uint64_t p = 0, son = 0;
        for (const Tur& t : d.ozellikler)
            std::tie(p, son) = ekle(o, p ? std::optional(p) : std::nullopt, t);
        if (d.mesaj.empty()) {
            EXPECT_TRUE(o.hatalar(p).empty()) << o.hatalar(p).at(0).second;
            continue;
        }
        ASSERT_EQ(o.hatalar(p).size(), 1u);
        EXPECT_EQ(o.hatalar(p)[0], (OzellikHatasi{son, d.mesaj}));
    }
}

// A session that opened the saved file of a document of one part with these features.
Oturum kaydedip_ac(std::vector<model::Ozellik> ozellikler) {
    model::Belge b;
    model::Parca parca;
    parca.kimlik = 1;
    parca.ad = "P";
    parca.ozellikler = std::move(ozellikler);
    b.parcalar.push_back(std::move(parca));
    test_ortak::GeciciKlasor k;
    const auto yol = k / "belge.tvn";
    dosya_test::dosyaya(yol, dosya::yaz_bellek(b));
    Oturum o = Oturum::yeni();
    EXPECT_TRUE(o.belge_ac(yol));
    EXPECT_EQ(o.belge.parcalar, b.parcalar);
    EXPECT_FALSE(o.degisti);
    return o;
}

// A document whose cylinder has a radius of 1e12 opens at once, the feature failed.
TEST(OlcuSiniri, DosyadakiDevYaricapAcilistaReddedilir) {
    const Oturum o =
        kaydedip_ac({{2, "Kutu", false, kutu(10, 10, 10)},
                     {3, "Silindir", false, silindir(1e12, 10)},
                     {4, "Koni", false, Tur::Koni{Eksen{}, 1e12, 1e12, 5, Islem::Cikar}}});
    EXPECT_EQ(o.hatalar(1), (std::vector<OzellikHatasi>{{3, kOlcu}, {4, kOlcu}}));
    EXPECT_NEAR(olcu(o, 1)[0], 1000, 1e-6);
}

// Five moves of 1e6 mm each would take the body to 5 km: every one of them fails, the body stays
// where it was and the document opens as it was saved.
TEST(OlcuSiniri, BesKilometreyeTasinanGovdeYerindeKalir) {
    std::vector<model::Ozellik> ozellikler = {
        {2, "Kutu", false, kutu(10, 10, 10, Islem::Ekle, eksen({-5, -5, -5}))}};
    std::vector<OzellikHatasi> beklenen;
    for (std::uint64_t i = 3; i < 8; ++i) {
        ozellikler.push_back({i, "Taşı", false, Tur::Tasi{{1e6, 0, 0}, {0, 0, 1}, 0}});
        beklenen.push_back({i, kOlcu});
    }
    const Oturum o = kaydedip_ac(ozellikler);
    EXPECT_EQ(o.hatalar(1), beklenen);
    const auto m = olcu(o, 1);
    EXPECT_NEAR(m[0], 1000, 1e-6);
    for (int i = 5; i < 11; ++i) EXPECT_LE(std::fabs(m[i]), 5 + 1e-6) << i;
}

// ---------------------------------------------------------------- stopped kernel operations

// The process's limits as they were, whatever the test does.
class DurdurulanIslem : public ::testing::Test {
protected:
    void SetUp() override { om_sinirlari_oku(&sure_, &bellek_); }
    void TearDown() override { om_sinirlari_koy(sure_, bellek_); }
    double sure_ = 0, bellek_ = 0;
};

// A Boolean past the memory budget (here a budget the process is already above) fails its
// feature; the document, the undo history and the modified flag stay as they were.
TEST_F(DurdurulanIslem, BellekSinirindaOzellikHataVerirBelgeDegismez) {
    const char* const durduruldu = "Geometri işlemi durduruldu: bellek sınırı aşıldı";
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(20, 20, 20));
    const auto [__, silindir_id] = ekle(o, p, silindir(5, 30));
    const double hacim = olcu(o, p)[0];
    o.degisti = false;
    const model::Belge once = o.belge;
    const std::size_t geri = o.geri.size();

    om_sinirlari_koy(0, 1);
    o.parca_hesapla(p);
    ASSERT_EQ(o.hatalar(p).size(), 1u);
    EXPECT_EQ(o.hatalar(p)[0], (OzellikHatasi{silindir_id, durduruldu}));
    EXPECT_EQ(o.belge, once);
    EXPECT_EQ(o.geri.size(), geri);
    EXPECT_FALSE(o.degisti);

    // Through the form: the failed step is undone.
    const auto adim = o.ozellik_ekle(p, std::nullopt, kutu(5, 5, 5, Islem::Cikar));
    ASSERT_TRUE(adim);
    EXPECT_EQ(o.hatalar(p).back(), (OzellikHatasi{adim->second, durduruldu}));
    o.geri_al();
    EXPECT_EQ(o.belge, once);

    // With the budget back the same document builds.
    om_sinirlari_koy(sure_, bellek_);
    o.parca_hesapla(p);
    EXPECT_TRUE(o.hatalar(p).empty());
    EXPECT_NEAR(olcu(o, p)[0], hacim, 1e-9 * hacim);
}

}  // namespace
