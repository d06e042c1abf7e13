// Feature kinds and document records: copies, defaults and the finiteness check.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model.h"
#include "model_ornek.h"

namespace {

using model::Tur;

// Checks what the document model promises about its kinds: order, default values, independent
// copies, and that sonlu_mu finds a NaN or infinity. The samples come from her_tur(), whose
// positions double as indices, so a kind's place in that list must equal its sira(). The table of
// broken values builds on this: a row names a position, the test copies that sample, confirms it
// is finite, applies the row's change and expects a refusal. A row's position and the type it asks
// for through al must agree, because the returned pointer is used unchecked.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ModelTur, BildirimSirasindaOnAltiTur) {
    const auto turler = model_ornek::her_tur();
    // Stops here when the count differs, so the loop cannot index past the word table.
    ASSERT_EQ(turler.size(), 16u);
    for (std::size_t i = 0; i < turler.size(); ++i) {
        EXPECT_EQ(turler[i].sira(), i);
        EXPECT_EQ(turler[i].kelime(), Tur::kelimeler[i]);
    }
    EXPECT_EQ(static_cast<int>(model::Islem::Kesisim), 2);  // the kernel's Boolean code
    EXPECT_EQ(static_cast<int>(model::Yon::Simetrik), 2);
}

TEST(ModelTur, IslemVeYonVarsayilanlari) {
    const Tur::Ekstruzyon e;
    EXPECT_EQ(e.yon, model::Yon::Normal);
    EXPECT_EQ(e.islem, model::Islem::Ekle);
    // An optional converts to true whenever it holds a value, so even a stored 0 would fail this
    // check.
    EXPECT_FALSE(Tur::DogrusalDesen{}.ozellik);
    EXPECT_FALSE(model::Ozellik{}.bastirildi);
    EXPECT_TRUE(model::Parca{}.gorunur);
    EXPECT_EQ(model::mm(), "mm");
}

TEST(ModelTur, KopyaKaynagindanBagimsiz) {
    // Only the sketch and the distance are given; the direction and the operation take their
    // defaults.
    Tur kaynak = Tur::Ekstruzyon{model_ornek::ornek_taslak(), 10.0};
    const Tur kopya = kaynak;
    // Equality before the change gives the later inequality its meaning: the two differ only
    // because the source was edited.
    EXPECT_EQ(kopya, kaynak);
    // Two depths are changed, the element list inside the sketch and a number inside its plane. A
    // copy sharing either with the source would change along with it; the copy must keep all six
    // elements.
    kaynak.al<Tur::Ekstruzyon>()->taslak.ogeler.pop_back();
    kaynak.al<Tur::Ekstruzyon>()->taslak.duzlem.o[0] = 99.0;
    EXPECT_NE(kopya, kaynak);
    EXPECT_EQ(kopya.al<Tur::Ekstruzyon>()->taslak.ogeler.size(), 6u);

    Tur radyus = Tur::Radyus{1.0, {1, 2}};
    const Tur radyus_kopya = radyus;
    radyus.al<Tur::Radyus>()->kenarlar.push_back(3);
    EXPECT_EQ(radyus_kopya.al<Tur::Radyus>()->kenarlar, (model::NumaraListesi{1, 2}));

    Tur ice = Tur::IceAktarilan{0, "a.step"};
    const Tur ice_kopya = ice;
    ice.al<Tur::IceAktarilan>()->kaynak = "b.step";
    EXPECT_EQ(ice_kopya.al<Tur::IceAktarilan>()->kaynak, "a.step");
}

TEST(ModelSonlu, SonluSayilarlaHerTuruKabulEder) {
    // The samples include -0.0, 1e-7 and 1e16, so very small and very large values count as
    // finite.
    for (const Tur& t : model_ornek::her_tur()) EXPECT_TRUE(model::sonlu_mu(t)) << t.kelime();
    EXPECT_TRUE(model::sonlu_mu(model_ornek::her_turlu_parca(1)));
}

struct BozukDurum {
    // Becomes the test's name suffix, so it must be unique in the table and use only letters,
    // digits and underscores.
    std::string ad;
    // Changes the given kind in place, writing one NaN or infinity into it.
    std::function<void(Tur&)> boz;
    // Position in her_tur() of the kind that boz expects, such as 5 for Ekstruzyon.
    std::size_t tur_sirasi;
};

class ModelSonluDegil : public ::testing::TestWithParam<BozukDurum> {};

// Each row breaks one number deep inside a kind; the check must find it.
TEST_P(ModelSonluDegil, SonluOlmayanSayiyiBulur) {
    // Takes a copy, not a reference: the vector is a temporary that is gone after this statement.
    Tur t = model_ornek::her_tur()[GetParam().tur_sirasi];
    // A sample that was already refused would make the final check pass without boz having done
    // anything.
    ASSERT_TRUE(model::sonlu_mu(t));
    GetParam().boz(t);
    EXPECT_FALSE(model::sonlu_mu(t));
}

using model::TaslakOge;

// Positions 0 to 14 each have at least one row, and the six sketch elements are each broken once.
// For example, "ekstruzyon_cizgi_noktasi" takes position 5, finds the line at element 0 and turns
// the u of its end point from 10.0 into infinity, three levels below the kind.
INSTANTIATE_TEST_SUITE_P(
    Turler, ModelSonluDegil,
    ::testing::Values(
        BozukDurum{"kutu_en", [](Tur& b) { b.al<Tur::Kutu>()->en = kNan; }, 0},
        BozukDurum{"kutu_eksen_x", [](Tur& b) { b.al<Tur::Kutu>()->konum.x[2] = kInf; }, 0},
        BozukDurum{"silindir_eksen_o", [](Tur& b) { b.al<Tur::Silindir>()->konum.o[1] = -kInf; }, 1},
        BozukDurum{"koni_r2", [](Tur& b) { b.al<Tur::Koni>()->r2 = kNan; }, 2},
        BozukDurum{"kure_yaricap", [](Tur& b) { b.al<Tur::Kure>()->yaricap = kInf; }, 3},
        BozukDurum{"simit_kucuk", [](Tur& b) { b.al<Tur::Simit>()->kucuk = kNan; }, 4},
        BozukDurum{"ekstruzyon_cizgi_noktasi",
                   [](Tur& b) { b.al<Tur::Ekstruzyon>()->taslak.ogeler[0].al<TaslakOge::Cizgi>()->b.u = kInf; },
                   5},
        BozukDurum{"ekstruzyon_duzlem",
                   [](Tur& b) { b.al<Tur::Ekstruzyon>()->taslak.duzlem.n[0] = kNan; }, 5},
        BozukDurum{"ekstruzyon_mesafe", [](Tur& b) { b.al<Tur::Ekstruzyon>()->mesafe = kNan; }, 5},
        BozukDurum{"dondurme_yay_bit",
                   [](Tur& b) { b.al<Tur::Dondurme>()->taslak.ogeler[1].al<TaslakOge::Yay>()->bit = kNan; },
                   6},
        BozukDurum{"dondurme_daire_r",
                   [](Tur& b) { b.al<Tur::Dondurme>()->taslak.ogeler[2].al<TaslakOge::Daire>()->r = kInf; },
                   6},
        BozukDurum{"dondurme_dikdortgen",
                   [](Tur& b) { b.al<Tur::Dondurme>()->taslak.ogeler[3].al<TaslakOge::Dikdortgen>()->a.v = kNan; },
                   6},
        BozukDurum{"dondurme_cokgen_aci",
                   [](Tur& b) { b.al<Tur::Dondurme>()->taslak.ogeler[4].al<TaslakOge::Cokgen>()->aci = kInf; },
                   6},
        BozukDurum{"dondurme_kanal_genislik",
                   [](Tur& b) { b.al<Tur::Dondurme>()->taslak.ogeler[5].al<TaslakOge::Kanal>()->genislik = kNan; },
                   6},
        BozukDurum{"dondurme_eksen_yon", [](Tur& b) { b.al<Tur::Dondurme>()->eksen_yon[1] = kNan; }, 6},
        BozukDurum{"dondurme_aci", [](Tur& b) { b.al<Tur::Dondurme>()->aci = kInf; }, 6},
        BozukDurum{"delik_derinlik", [](Tur& b) { b.al<Tur::Delik>()->derinlik = kNan; }, 7},
        BozukDurum{"radyus", [](Tur& b) { b.al<Tur::Radyus>()->yaricap = kInf; }, 8},
        BozukDurum{"pah", [](Tur& b) { b.al<Tur::Pah>()->mesafe = kNan; }, 9},
        BozukDurum{"kabuk", [](Tur& b) { b.al<Tur::Kabuk>()->kalinlik = -kInf; }, 10},
        BozukDurum{"dogrusal_desen_yon", [](Tur& b) { b.al<Tur::DogrusalDesen>()->yon[0] = kNan; }, 11},
        BozukDurum{"dogrusal_desen_aralik", [](Tur& b) { b.al<Tur::DogrusalDesen>()->aralik = kInf; }, 11},
        BozukDurum{"dairesel_desen_aci", [](Tur& b) { b.al<Tur::DaireselDesen>()->toplam_aci = kNan; }, 12},
        BozukDurum{"dairesel_desen_nokta", [](Tur& b) { b.al<Tur::DaireselDesen>()->nokta[2] = kInf; }, 12},
        BozukDurum{"ayna", [](Tur& b) { b.al<Tur::Ayna>()->duzlem.o[0] = kNan; }, 13},
        BozukDurum{"tasi_oteleme", [](Tur& b) { b.al<Tur::Tasi>()->oteleme[1] = kInf; }, 14},
        BozukDurum{"tasi_aci", [](Tur& b) { b.al<Tur::Tasi>()->aci = kNan; }, 14}),
    [](const auto& bilgi) { return bilgi.param.ad; });

TEST(ModelSonlu, ParcaRengi) {
    model::Parca p = model_ornek::her_turlu_parca(1);
    // The same part passes in SonluSayilarlaHerTuruKabulEder, so the colour alone can cause the
    // refusal.
    p.renk[1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(model::sonlu_mu(p));
    // The colour array is also checked on its own, with infinity in the middle, where looking at
    // just the first or last number would miss it.
    EXPECT_FALSE(model::sonlu_mu(std::array<float, 3>{0.0f, std::numeric_limits<float>::infinity(), 0.0f}));
}

}  // namespace
