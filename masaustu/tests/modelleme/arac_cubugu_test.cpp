// The toolbar in headless frames on a real session: default forms, planes, targets, lists,
// the body check, parts, modes and the disabled state while a sketch is edited.
#include <gtest/gtest.h>

#include "modelleme/arac_cubugu.h"
#include "uygulama_tezgahi.h"

namespace {

using T = model::Tur;
// A default Eksen is the XY plane at the origin. Tests compare against it wherever a tool has no
// usable face to take a plane from.
const model::Eksen kXY{};

// Looks faces up by whether they give a plane, so no test depends on how the kernel numbers the
// faces of a box or a cylinder.
class AracCubugu : public TezgahTest {
protected:
    // The first face of the part whose plane query gives (or, `duz` false, refuses) a plane.
    std::uint32_t yuz_bul(std::uint64_t parca, bool duz) {
        // Numbering starts at 1 because 0 in a selection entry stands for no face. The search
        // gives up after face 20.
        for (std::int32_t y = 1; y <= 20; ++y)
            if (static_cast<bool>(u().oturum.yuz_duzlemi(parca, y)) == duz)
                return static_cast<std::uint32_t>(y);
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with
        // face 0.
        ADD_FAILURE() << "yüz yok";
        return 0;
    }
    // The optional is dereferenced unchecked: pass only a face that yuz_bul found with `duz` true.
    model::Eksen duzlem(std::uint64_t parca, std::uint32_t yuz) {
        return *u().oturum.yuz_duzlemi(parca, static_cast<std::int32_t>(yuz));
    }
};

}  // namespace

TEST_F(AracCubugu, BosDurumdaKutu) {
    const auto rev = u().revizyon;
    tikla("Kutu");
    ASSERT_TRUE(u().form);
    // No part in the form means that accepting it creates a new one; no edited feature means it
    // adds instead of changing.
    EXPECT_EQ(u().form->parca, std::nullopt);
    EXPECT_EQ(u().form->duzenlenen, std::nullopt);
    EXPECT_EQ(u().form->ad, "");
    EXPECT_EQ(u().form->tur, T(T::Kutu{kXY, 50, 30, 20, model::Islem::Ekle}));
    EXPECT_EQ(u().form_hatasi, std::nullopt);
    // Opening a form leaves the document alone, so the revision must not move.
    EXPECT_EQ(u().revizyon, rev);
}

TEST_F(AracCubugu, DuzlemVeHedef) {
    const auto a = kutu_ekle();
    const auto b = kutu_ekle(std::nullopt, 10);
    const auto yuz = yuz_bul(a, true);
    const model::Eksen d = duzlem(a, yuz);
    // The active part and the selected face belong to different parts on purpose. The box joins
    // the active part b yet takes its plane from the face on a, while the hole goes to the part
    // that owns the face.
    u().aktif_parca = b;
    u().secim = {{a, yuz, 0, 0}};

    u().ozellik_araci("kutu");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->parca, b);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->konum, d);

    u().ozellik_araci("delik");
    EXPECT_EQ(u().form->parca, a);
    EXPECT_EQ(u().form->tur, T(T::Delik{d, 0, 0, 6, 10}));

    u().ozellik_araci("kure");
    const auto* k = u().form->tur.al<T::Kure>();
    ASSERT_TRUE(k);
    // A sphere has no use for the face's direction: it keeps the origin of the plane and falls
    // back to the world axes.
    EXPECT_EQ(k->konum, (model::Eksen{d.o, {0, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(k->yaricap, 15);
}

TEST_F(AracCubugu, KenarVeYuzListeleri) {
    const auto a = kutu_ekle();
    const auto b = kutu_ekle(std::nullopt, 10);
    // An entry is part, face, edge and a fourth value left at 0 here. The first entry makes a the
    // target, so edge 2 of b is dropped and the list keeps the picking order 5, 3 without sorting.
    u().secim = {{a, 0, 5, 0}, {b, 0, 2, 0}, {a, 0, 3, 0}};
    u().ozellik_araci("radyus");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->parca, a);
    EXPECT_EQ(u().form->tur, T(T::Radyus{2, {5, 3}}));
    u().ozellik_araci("kabuk");
    // The shell wants faces, and the selection holds edges, so its list starts empty.
    EXPECT_EQ(u().form->tur, T(T::Kabuk{2, {}}));
    u().ozellik_araci("pah");
    EXPECT_EQ(u().form->tur, T(T::Pah{1, {5, 3}}));
}

TEST_F(AracCubugu, DuzOlmayanYuzXYVerir) {
    auto n = u().oturum.ozellik_ekle(std::nullopt, std::nullopt, T(T::Silindir{{}, 10, 40}));
    ASSERT_TRUE(n);
    // The curved side of the cylinder refuses a plane. The tool then falls back to XY silently,
    // which is why no message is expected below.
    u().secim = {{n->first, yuz_bul(n->first, false), 0, 0}};
    u().ozellik_araci("kutu");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->konum, kXY);
    EXPECT_EQ(u().mesaj, std::nullopt);
}

TEST_F(AracCubugu, GovdeGerekenAraclar) {
    // no target: the message, an open form unchanged
    u().ozellik_araci("kutu");
    // A copy, because the loop checks that each refused tool leaves the open box form as it was.
    const form::Form once = *u().form;
    for (const char* anahtar :
         {"delik", "radyus", "pah", "kabuk", "dogrusal", "dairesel", "ayna", "tasi"}) {
        SCOPED_TRACE(anahtar);
        // Cleared in each round, or the message of the previous tool would satisfy the check for
        // this one.
        u().mesaj.reset();
        u().ozellik_araci(anahtar);
        EXPECT_EQ(u().mesaj, std::string(arac::kGovdeGerekli));
        ASSERT_TRUE(u().form);
        EXPECT_EQ(u().form->tur, once.tur);
    }
    // an empty active part has no body; a selection naming a deleted part has no target
    u().aktif_parca = *u().oturum.parca_ekle(std::nullopt);
    u().mesaj.reset();
    u().ozellik_araci("delik");
    EXPECT_EQ(u().mesaj, std::string(arac::kGovdeGerekli));
    // The active part is still the empty one, so neither the selection nor the active part can
    // supply a body.
    u().secim = {{999, 1, 0, 0}};
    u().mesaj.reset();
    u().ozellik_araci("tasi");
    EXPECT_EQ(u().mesaj, std::string(arac::kGovdeGerekli));
}

TEST_F(AracCubugu, AynaTasiVeDesenler) {
    u().aktif_parca = kutu_ekle();
    u().ozellik_araci("ayna");
    // The mirror plane starts as YZ: normal +X, with its x axis along −Z.
    EXPECT_EQ(u().form->tur, T(T::Ayna{{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}}));
    u().ozellik_araci("tasi");
    EXPECT_EQ(u().form->tur, T(T::Tasi{{10, 0, 0}, {0, 0, 1}, 0}));
    u().ozellik_araci("dogrusal");
    // Without a value in the last field the pattern names no particular feature to repeat.
    EXPECT_EQ(u().form->tur, T(T::DogrusalDesen{{1, 0, 0}, 20, 3, std::nullopt}));
    u().ozellik_araci("dairesel");
    EXPECT_EQ(u().form->tur, T(T::DaireselDesen{{0, 0, 0}, {0, 0, 1}, 6, 360, std::nullopt}));
}

TEST_F(AracCubugu, EkstruzyonKesmeTaslagiAcar) {
    // An error text left by an earlier form must disappear when a new one opens.
    u().form_hatasi = "eski";
    tikla("Ekst. kesme");
    ASSERT_TRUE(u().form);
    const auto* e = u().form->tur.al<T::Ekstruzyon>();
    ASSERT_TRUE(e);
    // The cut shares its type with the plain extrusion; the reversed direction and the subtracting
    // operation make the difference.
    EXPECT_EQ(*e,
              (T::Ekstruzyon{model::Taslak{kXY, {}}, 10, model::Yon::Ters, model::Islem::Cikar}));
    EXPECT_EQ(u().form_hatasi, std::nullopt);
    ASSERT_TRUE(u().taslak_duzenleyici);

    // every button disabled; clicks do nothing
    kare();
    for (const char* k :
         {"arac.yeni_parca", "Kutu", "arac.geri_al", "arac.sigdir", "Yüz", "Akıllı"}) {
        // The lookup gives null for a control that was not drawn, so it is asserted before the
        // next line reads through it.
        ASSERT_TRUE(ekran.bul(k)) << k;
        EXPECT_FALSE(ekran.bul(k)->etkin) << k;
    }
    const auto rev = u().revizyon;
    tikla("arac.yeni_parca");
    tikla("Yüz");
    EXPECT_TRUE(u().oturum.belge.parcalar.empty());
    EXPECT_EQ(u().secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u().revizyon, rev);
}

TEST_F(AracCubugu, YeniParcaVeSecimModu) {
    auto rev = u().revizyon;
    tikla("arac.yeni_parca");
    ASSERT_EQ(u().oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(u().aktif_parca, u().oturum.belge.parcalar[0].kimlik);
    EXPECT_EQ(u().revizyon, rev + 1);
    tikla("Kutu");
    // With an active part set, a new box form targets that part instead of creating another.
    EXPECT_EQ(u().form->parca, u().aktif_parca);

    u().secim = {{1, 1, 0, 0}};
    // A hover hit is planted so that its removal can be seen. Changing the mode drops the hover
    // but keeps the selection.
    u().uzerindeki = Isabet{};
    rev = u().revizyon;
    tikla("Yüz");
    EXPECT_EQ(u().secim_modu, SecimKipi::Yuz);
    EXPECT_TRUE(ekran.bul("Yüz")->secili);
    EXPECT_FALSE(ekran.bul("Akıllı")->secili);
    EXPECT_EQ(u().uzerindeki, std::nullopt);
    // Clicking the mode that is already on returns to the smart mode. Both clicks count as
    // changes, hence two revisions.
    tikla("Yüz");
    EXPECT_EQ(u().secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u().secim.size(), 1u);
    EXPECT_EQ(u().revizyon, rev + 2);
}

TEST_F(AracCubugu, GeriAlYineleYiginaGore) {
    // Controls can be looked up only after a frame has drawn them.
    kare();
    EXPECT_FALSE(ekran.bul("arac.geri_al")->etkin);
    EXPECT_FALSE(ekran.bul("arac.yinele")->etkin);
    kutu_ekle();
    kare();
    EXPECT_TRUE(ekran.bul("arac.geri_al")->etkin);
    tikla("arac.geri_al");
    EXPECT_TRUE(u().oturum.belge.parcalar.empty());
    EXPECT_TRUE(ekran.bul("arac.yinele")->etkin);
    tikla("arac.yinele");
    EXPECT_EQ(u().oturum.belge.parcalar.size(), 1u);
}

TEST_F(AracCubugu, DarPenceredeSatirSarar) {
    const char* dugmeler[] = {
        "arac.yeni_parca", "Ekstrüzyon", "Delik",        "Kutu",        "Simit",  "Radyus", "Kabuk",
        "Doğrusal desen",  "Taşı",       "arac.geri_al", "arac.sigdir", "Akıllı", "Gövde"};
    float onceki = 0;
    for (float en : {1280.0f, 700.0f, 400.0f}) {
        SCOPED_TRACE(en);
        ekran.boyut(en, 800);
        kareler(2);
        for (const char* k : dugmeler) EXPECT_LE(ekran.bul(k)->x1, en) << k;
        // Each narrower window must push the last group strictly lower than the width before it,
        // which shows that the groups really wrap.
        EXPECT_GT(ekran.bul("Gövde")->y0, onceki);
        onceki = ekran.bul("Gövde")->y0;
    }
    // Still at width 400: the first buttons share a row, so the wrapping does not put every button
    // on its own line.
    EXPECT_EQ(ekran.bul("arac.yeni_parca")->y0, ekran.bul("Ekstrüzyon")->y0);
}
