// The modelling session: undo and redo, part and feature edits, names, ids and bad input.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

#include "oturum_yardim.h"

namespace {

using namespace oturum_yardim;

// ---------------------------------------------------------------- undo and redo

TEST(OturumGeriAl, AltmisBirNoktadaIlkiDuser) {
    Oturum o = Oturum::yeni();
    const auto p = *o.parca_ekle(std::nullopt);  // the first change
    // The add and these 60 renames make 61 undo points, one more than the stack holds, so the
    // snapshot taken before the add drops off the front.
    for (int i = 2; i <= 61; ++i) ASSERT_TRUE(o.parca_ayarla(p, "ad " + std::to_string(i), {}, {}));
    EXPECT_EQ(o.geri.size(), 60u);
    EXPECT_TRUE(o.geri.front().parcalar.size() == 1);  // the empty document is gone
    // Sixty undos empty the stack and stop just after the add, since the state before it was
    // dropped. The part therefore survives and has its default name back.
    for (int i = 0; i < 60; ++i) o.geri_al();
    EXPECT_TRUE(o.geri.empty());
    EXPECT_EQ(o.ileri.size(), 60u);
    ASSERT_EQ(o.belge.parcalar.size(), 1u);
    EXPECT_EQ(o.belge.parcalar[0].ad, "Parça 1");
    // Undoing as far as possible does not clear the changed flag.
    EXPECT_TRUE(o.degisti);
}

TEST(OturumGeriAl, IkiGeriSonraDuzenlemeIleriyiBosaltir) {
    Oturum o = Oturum::yeni();
    // Each add is one undo point, so four adds give four. The two undos below move two of them to
    // the redo stack and leave two parts.
    for (int i = 0; i < 4; ++i) *o.parca_ekle(std::nullopt);
    o.geri_al();
    o.geri_al();
    EXPECT_EQ(o.geri.size(), 2u);
    EXPECT_EQ(o.ileri.size(), 2u);
    EXPECT_EQ(o.belge.parcalar.size(), 2u);
    *o.parca_ekle("yeni");
    // A new edit starts another branch, so the two undone states can no longer be redone. The undo
    // stack goes from 2 to 3.
    EXPECT_TRUE(o.ileri.empty());
    EXPECT_EQ(o.geri.size(), 3u);
}

TEST(OturumGeriAl, IkiGeriIkiIleriEskiBoyutaDoner) {
    Oturum o = Oturum::yeni();
    for (int i = 0; i < 4; ++i) *o.parca_ekle(std::nullopt);
    // A full copy taken before the undos, so that the redone document can be compared with it
    // field by field.
    const model::Belge once = o.belge;
    o.geri_al();
    o.geri_al();
    o.yinele();
    o.yinele();
    EXPECT_EQ(o.geri.size(), 4u);
    EXPECT_TRUE(o.ileri.empty());
    EXPECT_EQ(o.belge.parcalar, once.parcalar);
    // The id counter is part of each snapshot. If redo did not restore it, the next add could hand
    // out an id already in use.
    EXPECT_EQ(o.belge.sonraki_kimlik, once.sonraki_kimlik);
    // None of these parts has a feature, yet each one still has a mesh entry after redo.
    EXPECT_EQ(o.aglar.size(), 4u);
    o.yinele();  // nothing to redo
    // A redo with an empty stack must not push an undo point either.
    EXPECT_EQ(o.geri.size(), 4u);
}

TEST(OturumGeriAl, BosYigindaHicbirSeyOlmaz) {
    model::Belge b;
    model::Parca p;
    p.kimlik = 1;
    p.ad = "P";
    p.ozellikler.push_back({2, "K", false, kutu(10, 10, 10)});
    b.parcalar.push_back(p);
    // Built by hand, so the counter is set above the ids in use: part 1, feature 2, next id 3.
    b.sonraki_kimlik = 3;
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(std::move(b), std::nullopt);
    // This copy of the pointer keeps the installed mesh alive, so a regenerated mesh could not
    // land on the same address and pass the comparison below by accident.
    const auto ag = o.aglar.at(1);
    o.geri_al();
    EXPECT_FALSE(o.degisti);
    EXPECT_EQ(o.aglar.at(1), ag);  // not regenerated
    EXPECT_EQ(o.belge.parcalar.size(), 1u);
}

TEST(OturumGeriAl, AdsizKutuYeniParcaOlusturur) {
    Oturum o = Oturum::yeni();
    // Without a target the session makes the part as well. Both ids come from one counter: the
    // part takes 1 and the feature takes 2.
    const auto [p, k] = ekle(o, std::nullopt, kutu(10, 10, 10));
    EXPECT_EQ(p, 1u);
    EXPECT_EQ(k, 2u);
    ASSERT_EQ(o.belge.parcalar.size(), 1u);
    const model::Parca& parca = o.belge.parcalar[0];
    EXPECT_EQ(parca.ad, "Parça 1");
    EXPECT_EQ(parca.renk, (std::array<float, 3>{0.62f, 0.7f, 0.8f}));
    EXPECT_TRUE(parca.gorunur);
    ASSERT_EQ(parca.ozellikler.size(), 1u);
    EXPECT_EQ(parca.ozellikler[0].ad, "Kutu 1");
    EXPECT_FALSE(parca.ozellikler[0].bastirildi);
    // Creating the part and adding its feature is one step for the user, so there is a single undo
    // point and one undo removes both.
    EXPECT_EQ(o.geri.size(), 1u);
    EXPECT_TRUE(o.degisti);
    o.geri_al();
    EXPECT_TRUE(o.belge.parcalar.empty());
    // Meshes and part results are derived from the document, so undo must drop the entries of a
    // part that no longer exists.
    EXPECT_TRUE(o.aglar.empty());
    EXPECT_TRUE(o.parca_sonuclari.empty());
    // The counter came back with the document: the same ids again.
    const auto [p2, k2] = ekle(o, std::nullopt, kutu(10, 10, 10));
    EXPECT_EQ(p2, 1u);
    EXPECT_EQ(k2, 2u);
}

TEST(OturumGeriAl, GorunurlukTekBasinaGeriNoktasiAlmaz) {
    Oturum o = Oturum::yeni();
    const auto p = *o.parca_ekle(std::nullopt);
    // Cleared by hand, so that the checks below see only what the next calls do to the flag.
    o.degisti = false;
    // Hiding a part takes effect at once but counts as a view setting: no undo point and no
    // changed flag. The name and colour edits that follow take one point each.
    ASSERT_TRUE(o.parca_ayarla(p, std::nullopt, std::nullopt, false));
    EXPECT_EQ(o.geri.size(), 1u);
    EXPECT_FALSE(o.degisti);
    EXPECT_FALSE(o.belge.parcalar[0].gorunur);

    ASSERT_TRUE(o.parca_ayarla(p, "Mil", std::nullopt, std::nullopt));
    EXPECT_EQ(o.geri.size(), 2u);
    EXPECT_TRUE(o.degisti);
    ASSERT_TRUE(o.parca_ayarla(p, std::nullopt, std::array<float, 3>{1, 0, 0}, std::nullopt));
    EXPECT_EQ(o.geri.size(), 3u);
    // The first undo takes back the colour and the second the name.
    o.geri_al();
    o.geri_al();
    EXPECT_EQ(o.belge.parcalar[0].ad, "Parça 1");
}

TEST(OturumGeriAl, OzellikTasiSinirDisindaHicbirSeyYapmaz) {
    Oturum o = Oturum::yeni();
    const auto [p, a] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const auto [_, b] = ekle(o, p, kutu(5, 5, 20));
    // Feature a is at index 0 and b at index 1. The out-of-range moves below are measured against
    // this stack size.
    const std::size_t geri = o.geri.size();
    o.degisti = false;
    // From index 0 each of these steps leaves the two-entry list; even 2 is one place too far.
    // Such a move is not clamped to the nearest end: it reports success and changes nothing.
    for (std::int32_t adim : {-1, INT32_MIN, INT32_MAX, 2}) {
        SCOPED_TRACE(adim);
        ASSERT_TRUE(o.ozellik_tasi(p, a, adim));
        EXPECT_EQ(o.geri.size(), geri);
        EXPECT_FALSE(o.degisti);
    }
    // From index 1 the target 1 + INT32_MAX does not fit in 32 bits. The sum must not wrap into a
    // valid index or overflow.
    ASSERT_TRUE(o.ozellik_tasi(p, b, INT32_MAX));
    ASSERT_TRUE(o.ozellik_tasi(p, b, INT32_MIN));
    EXPECT_EQ(o.geri.size(), geri);
    // A real move: one step, regenerated, undoable.
    ASSERT_TRUE(o.ozellik_tasi(p, a, 1));
    EXPECT_EQ(o.geri.size(), geri + 1);
    // Moving a from index 0 to index 1 brings b to the front.
    EXPECT_EQ(o.belge.parcalar[0].ozellikler[0].kimlik, b);
    o.geri_al();
    EXPECT_EQ(o.belge.parcalar[0].ozellikler[0].kimlik, a);
}

TEST(OturumGeriAl, ParcaSilGeriAlinir) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 20, 30));
    ekle(o, p, delik(eksen({0, 0, 30}), 5, 5, 2, 5));
    // Read after both adds and before the delete, so the undo has to bring back exactly this
    // counter along with the features.
    const auto sayac = o.belge.sonraki_kimlik;
    const auto ozellikler = o.belge.parcalar[0].ozellikler;
    ASSERT_TRUE(o.parca_sil(p));
    EXPECT_TRUE(o.belge.parcalar.empty());
    EXPECT_FALSE(o.aglar.count(p));
    EXPECT_FALSE(o.parca_sonuclari.count(p));
    o.geri_al();
    ASSERT_EQ(o.belge.parcalar.size(), 1u);
    EXPECT_EQ(o.belge.parcalar[0].ozellikler, ozellikler);
    EXPECT_EQ(o.belge.sonraki_kimlik, sayac);
    // Undo regenerates the part: the delete removed its mesh, and the snapshot check above covers
    // only the document.
    EXPECT_FALSE(o.aglar.at(p)->bos());
    // The box holds 10 × 20 × 30 = 6000. The hole has diameter 2, so radius 1, and depth 5, which
    // removes π · 1² · 5. The tolerance is relative to the volume.
    EXPECT_NEAR(olcu(o, p)[0], 6000 - M_PI * 5, 1e-6 * 6000);
}

TEST(OturumGeriAl, BasarisizOzellikVeParcasiTekAdimdaGeriAlinir) {
    Oturum o = Oturum::yeni();
    // A box of zero width cannot be built, but the add itself succeeds. The failure is recorded
    // against the feature's id and the feature stays in the document, where it can be corrected.
    const auto [p, k] = ekle(o, std::nullopt, kutu(0, 10, 10));
    ASSERT_EQ(o.hatalar(p).size(), 1u);
    EXPECT_EQ(o.hatalar(p)[0].first, k);
    // One undo takes away the failed feature together with the part made for it, just as for a
    // feature that builds.
    o.geri_al();
    EXPECT_TRUE(o.belge.parcalar.empty());
    EXPECT_TRUE(o.geri.empty());
}

TEST(OturumGeriAl, EklerPaylasilirKopyalanmaz) {
    model::Belge b;
    b.ekler.push_back(std::make_shared<const model::Baytlar>(1000, std::uint8_t{7}));
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(std::move(b), std::nullopt);
    // Takes a snapshot without any edit, so the two documents differ in nothing but their place.
    o.geri_noktasi();
    ASSERT_EQ(o.geri.size(), 1u);
    ASSERT_EQ(o.geri[0].ekler.size(), 1u);
    // Comparing addresses proves the sharing. The stack holds up to 60 snapshots, and copying
    // large attachments into each would multiply their memory.
    EXPECT_EQ(o.geri[0].ekler[0].get(), o.belge.ekler[0].get());
}

TEST(OturumGeriAl, BulunamayanlarGeriNoktasiAlmaz) {
    Oturum o = Oturum::yeni();
    const auto [p, k] = ekle(o, std::nullopt, kutu(10, 10, 10));
    // Reference copy for the last check: a call that fails must leave the parts exactly as they
    // were.
    const auto belge = o.belge;
    o.degisti = false;
    const std::size_t geri = o.geri.size();
    const std::string parca_yok = "parça bulunamadı", ozellik_yok = "özellik bulunamadı";
    EXPECT_EQ(o.parca_ayarla(p + 100, "x", {}, {}).hata(), parca_yok);
    // The visibility-only path takes no undo point, but it still has to look the part up and
    // report when it is absent.
    EXPECT_EQ(o.parca_ayarla(p + 100, {}, {}, false).hata(), parca_yok);
    EXPECT_EQ(o.parca_sil(p + 100).hata(), parca_yok);
    // Here the feature id exists but its part does not, so the part's message is expected. The
    // next line has them the other way round.
    EXPECT_EQ(o.ozellik_degistir(p + 100, k, "x", {}).hata(), parca_yok);
    EXPECT_EQ(o.ozellik_degistir(p, k + 100, "x", {}).hata(), ozellik_yok);
    EXPECT_EQ(o.bastir(p, k + 100, true).hata(), ozellik_yok);
    EXPECT_EQ(o.bastir(p + 100, k, true).hata(), parca_yok);
    EXPECT_EQ(o.ozellik_tasi(p, k + 100, 1).hata(), ozellik_yok);
    EXPECT_EQ(o.ozellik_sil(p, k + 100).hata(), ozellik_yok);
    EXPECT_EQ(o.ozellik_sil(p + 100, k).hata(), parca_yok);
    // The ids must be looked up before the undo point is taken; otherwise each failed call would
    // leave a step that undoes nothing and would empty the redo stack.
    EXPECT_EQ(o.geri.size(), geri);
    EXPECT_FALSE(o.degisti);
    EXPECT_EQ(o.belge.parcalar, belge.parcalar);
}

// ---------------------------------------------------------------- feature edits

TEST(OturumOzellik, DegistirBastirSil) {
    Oturum o = Oturum::yeni();
    const auto [p, k] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const auto ag = o.aglar.at(p);
    // A rename alone does not regenerate.
    ASSERT_TRUE(o.ozellik_degistir(p, k, "Taban", std::nullopt));
    EXPECT_EQ(o.belge.parcalar[0].ozellikler[0].ad, "Taban");
    // Equal pointers mean the very same mesh object, so the rename did not trigger a rebuild.
    EXPECT_EQ(o.aglar.at(p), ag);
    ASSERT_TRUE(o.ozellik_degistir(p, k, std::nullopt, kutu(20, 10, 10)));
    // The new size gives 20 × 10 × 10 = 2000.
    EXPECT_NEAR(olcu(o, p)[0], 2000, 1e-6 * 2000);
    ASSERT_TRUE(o.bastir(p, k, true));
    // Suppressing the only feature leaves the part with no body, so asking for mass properties
    // returns an error instead of zeros.
    EXPECT_EQ(o.ozellikler(p).hata(), "parçada gövde yok");
    ASSERT_TRUE(o.bastir(p, k, false));
    EXPECT_NEAR(olcu(o, p)[0], 2000, 1e-6 * 2000);
    ASSERT_TRUE(o.ozellik_sil(p, k));
    EXPECT_TRUE(o.belge.parcalar[0].ozellikler.empty());
    // The part itself remains, so its mesh entry stays in the map but is empty.
    EXPECT_TRUE(o.aglar.at(p)->bos());
    // Six steps: add, rename, resize, suppress, unsuppress and delete.
    EXPECT_EQ(o.geri.size(), 6u);
    o.geri_al();
    EXPECT_NEAR(olcu(o, p)[0], 2000, 1e-6 * 2000);
}

TEST(OturumOzellik, SilinenHedefeEklemeYeniParcaYaratir) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 10, 10));
    ASSERT_TRUE(o.parca_sil(p));
    const std::size_t geri = o.geri.size();
    // The target id is stale. Rather than fail, the add falls back to making a new part, as it
    // does when no target is given.
    const auto [yeni, k] = ekle(o, p, kutu(10, 10, 10));
    // Deleting does not rewind the counter; only undo does. The deleted part and its feature had
    // ids 1 and 2, so the new pair gets 3 and 4.
    EXPECT_NE(yeni, p);
    EXPECT_EQ(k, yeni + 1);
    EXPECT_EQ(o.geri.size(), geri + 1);
}

// ---------------------------------------------------------------- names and palette

TEST(OturumAdlar, OzellikEtiketleriSayilir) {
    Oturum o = Oturum::yeni();
    const auto [p, ilk] = ekle(o, std::nullopt, kutu(10, 10, 10));
    // The renamed box still counts as a box, so the next one is called "Kutu 2" and not "Kutu 1".
    ASSERT_TRUE(o.ozellik_degistir(p, ilk, "Özel ad", std::nullopt));
    ekle(o, p, kutu(5, 5, 5));
    ekle(o, p, ekstruzyon({dikdortgen(0, 0, 5, 5)}, 20));
    ekle(o, p, ekstruzyon({dikdortgen(0, 0, 2, 2)}, 20, Islem::Cikar));
    // An intersecting extrusion shares the label of the adding one and becomes "Ekstrüzyon 2",
    // while the cutting one above has its own label and starts at 1.
    ekle(o, p, ekstruzyon({dikdortgen(0, 0, 4, 4)}, 20, Islem::Kesisim));
    ekle(o, p,
         Tur::Dondurme{
             model::Taslak{{}, {dikdortgen(1, 0, 2, 1)}}, {0, 0}, {0, 1}, 90, Islem::Cikar});
    ekle(o, p, Tur::Kure{{}, 3, Islem::Ekle});
    ekle(o, p, Tur::Tasi{{1, 0, 0}, {0, 0, 1}, 0});
    ekle(o, p, Tur::IceAktarilan{5, "a.step"});
    ekle(o, p, dogrusal({1, 0, 0}, 50, 2));
    std::vector<std::string> adlar;
    for (const auto& oz : o.belge.parcalar[0].ozellikler) adlar.push_back(oz.ad);
    // The whole list is compared at once, so the order of the features is checked with their
    // names.
    EXPECT_EQ(adlar, (std::vector<std::string>{"Özel ad", "Kutu 2", "Ekstrüzyon 1",
                                               "Ekstrüzyon kesme 1", "Ekstrüzyon 2",
                                               "Döndürme kesme 1", "Küre 1", "Taşı/Döndür 1",
                                               "İçe aktarılan gövde 1", "Doğrusal desen 1"}));
}

TEST(OturumAdlar, DokuzuncuParcaPaletinBasinaDoner) {
    Oturum o = Oturum::yeni();
    for (int i = 0; i < 9; ++i) *o.parca_ekle(std::nullopt);
    // The palette has eight colours and is indexed by position, so index 8 wraps to index 0. The
    // number in the name does not wrap.
    EXPECT_EQ(o.belge.parcalar[8].renk, o.belge.parcalar[0].renk);
    EXPECT_EQ(o.belge.parcalar[8].ad, "Parça 9");
    EXPECT_EQ(o.belge.parcalar[1].renk, (std::array<float, 3>{0.85f, 0.62f, 0.4f}));
    EXPECT_EQ(o.belge.parcalar[7].renk, (std::array<float, 3>{0.75f, 0.75f, 0.75f}));
}

TEST(OturumAdlar, GecersizUtf8OnarilirGecerliAdDegismez) {
    Oturum o = Oturum::yeni();
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    const auto p =
        *o.parca_ekle(std::string("a\xff"
                                  "b"));
    // The byte 0xFF never occurs in UTF-8. It is replaced by U+FFFD, encoded as EF BF BD, and the
    // letters around it are kept.
    EXPECT_EQ(o.belge.parcalar[0].ad,
              "a\xef\xbf\xbd"
              "b");
    // The first two bytes of a three-byte sequence, cut off by the x. The broken sequence gives
    // one replacement character, not one for each byte, and the x survives.
    ASSERT_TRUE(o.parca_ayarla(p, std::string("\xe2\x82x"), {}, {}));
    EXPECT_EQ(o.belge.parcalar[0].ad, "\xef\xbf\xbdx");
    // Here the sequence is cut off by the end of the string, so the repair must not read past it.
    auto n = o.ozellik_ekle(p, std::string("k\xc3"), kutu(1, 1, 1));
    ASSERT_TRUE(n);
    EXPECT_EQ(o.belge.parcalar[0].ozellikler[0].ad, "k\xef\xbf\xbd");
    ASSERT_TRUE(o.ozellik_degistir(p, n->second, std::string("Çıkıntı ğüş"), {}));
    EXPECT_EQ(o.belge.parcalar[0].ozellikler[0].ad, "Çıkıntı ğüş");
}

// ---------------------------------------------------------------- non-finite input

TEST(OturumSonsuz, SonsuzSayilarReddedilir) {
    const std::string mesaj = "Sonsuz ya da tanımsız sayı girilemez";
    const double inf = std::numeric_limits<double>::infinity();
    Oturum o = Oturum::yeni();
    const auto [p, k] = ekle(o, std::nullopt, kutu(10, 10, 10));
    const auto belge = o.belge;
    const std::size_t geri = o.geri.size();
    o.degisti = false;
    // One bad number in each place it can hide: a dimension, a placement axis, a sketch element, a
    // pattern direction and a revolve axis.
    const Tur kotu[] = {
        kutu(NaN, 1, 1),
        kutu(1, 1, 1, Islem::Ekle, eksen({0, inf, 0})),
        ekstruzyon({dikdortgen(0, 0, NaN, 1)}, 5),
        dogrusal({1, -inf, 0}, 5, 2),
        Tur::Dondurme{model::Taslak{}, {NaN, 0}, {0, 1}, 90, Islem::Ekle},
    };
    for (const Tur& t : kotu) {
        // With no target a part would be created first, so the check has to come before that;
        // otherwise a rejected feature would leave an empty part behind.
        EXPECT_EQ(o.ozellik_ekle(std::nullopt, std::nullopt, t).hata(), mesaj);
        EXPECT_EQ(o.ozellik_ekle(p, std::nullopt, t).hata(), mesaj);
        // The name is valid but is not applied either: an edit is taken whole or not at all.
        EXPECT_EQ(o.ozellik_degistir(p, k, "ad", t).hata(), mesaj);
    }
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(o.parca_ayarla(p, "ad", std::array<float, 3>{1, nanf, 0}, true).hata(), mesaj);
    EXPECT_EQ(o.parca_ayarla(p, {}, std::array<float, 3>{INFINITY, 0, 0}, {}).hata(), mesaj);
    EXPECT_EQ(o.belge.parcalar, belge.parcalar);
    // Rejected adds must not use up ids.
    EXPECT_EQ(o.belge.sonraki_kimlik, belge.sonraki_kimlik);
    EXPECT_EQ(o.geri.size(), geri);
    EXPECT_FALSE(o.degisti);
}

// ---------------------------------------------------------------- installing a document

TEST(OturumKur, SayacKimliklerinUstuneCikar) {
    struct {
        const char* ad;
        std::uint64_t sayac, parca, ozellik, beklenen;
    } const durumlar[] = {
        {"elle yazilmis", 1, 5, 9, 10},
        {"yazdigimiz", 20, 5, 9, 20},
        // Beyond the bound (a document that did not come through the reader): the counter
        // stops at the bound instead of wrapping round to ids in use.
        {"en buyuk kimlik", 3, 5, UINT64_MAX, model::kKimlikSiniri},
        {"sinirda sayac", UINT64_MAX, 5, 9, model::kKimlikSiniri},
        {"sifir sayac", 0, 5, 9, 10},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        model::Belge b;
        b.sonraki_kimlik = d.sayac;
        model::Parca p;
        p.kimlik = d.parca;
        p.ad = "P";
        p.ozellikler.push_back({d.ozellik, "K", false, kutu(1, 1, 1)});
        b.parcalar.push_back(p);
        Oturum o = Oturum::yeni();
        // Set beforehand, so that the check after the install proves the flag is cleared and not
        // merely still at its default.
        o.degisti = true;
        o.belgeyi_kur(std::move(b), std::filesystem::path("/tmp/a.tvn"));
        // The result is the larger of the stored counter and the highest id plus one. With ids 5
        // and 9, a stored 1 becomes 10, while a stored 20 is kept.
        EXPECT_EQ(o.belge.sonraki_kimlik, d.beklenen);
        EXPECT_FALSE(o.degisti);
        EXPECT_EQ(o.yol, std::filesystem::path("/tmp/a.tvn"));
        if (d.beklenen == 10) {
            // Shows that the corrected counter is the one actually used for the next id.
            EXPECT_EQ(*o.parca_ekle(std::nullopt), 10u);
        }
    }
}

TEST(OturumKur, AnalizKimlikleriDeSayilir) {
    model::Belge b;
    // The document has no parts, so the analysis with id 50 is the only thing that can push the
    // counter to 51.
    b.analizler.push_back(tanim::Analiz::yeni(50, tanim::AnalizTuru::statik, 1));
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(std::move(b), std::nullopt);
    EXPECT_EQ(o.belge.sonraki_kimlik, 51u);
    EXPECT_EQ(*o.parca_ekle(std::nullopt), 51u);
}

TEST(OturumKur, YazdigimizBelgeAyniKalir) {
    Oturum o = Oturum::yeni();
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 20, 30));
    ekle(o, p, delik(eksen({0, 0, 30}), 5, 5, 2, 5));
    *o.parca_ekle("Boş");
    // The analysis goes straight into the document, past the session's own calls, so the counter
    // has to be advanced by hand.
    o.belge.analizler.push_back(
        tanim::Analiz::yeni(o.belge.sonraki_kimlik++, tanim::AnalizTuru::modal, p));
    const std::string yazilan = model::belge_yaz(o.belge);
    auto okunan = model::belge_oku(yazilan);
    ASSERT_TRUE(okunan) << okunan.hata();
    Oturum yeni = Oturum::yeni();
    yeni.belgeyi_kur(std::move(*okunan), std::nullopt);
    // Ids 1 to 5 are in use and the counter stands at 6, so installing has no reason to raise it.
    // Comparing the written text covers all that is saved.
    EXPECT_EQ(model::belge_yaz(yeni.belge), yazilan);
    // Installing regenerates both parts, and the one without features gets its entries too.
    EXPECT_EQ(yeni.aglar.size(), 2u);
    EXPECT_EQ(yeni.parca_sonuclari.size(), 2u);
}

TEST(OturumKur, YeniBelgeHerSeyiSifirlar) {
    Oturum o = Oturum::yeni();
    ekle(o, std::nullopt, kutu(1, 1, 1));
    o.yol = "/tmp/x.tvn";
    o.yeni_belge();
    EXPECT_EQ(o.belge.parcalar.size(), 0u);
    // Ids start again from 1, which is possible because nothing of the old document, its undo
    // history included, is left.
    EXPECT_EQ(o.belge.sonraki_kimlik, 1u);
    EXPECT_FALSE(o.yol);
    EXPECT_TRUE(o.geri.empty());
    EXPECT_TRUE(o.ileri.empty());
    EXPECT_TRUE(o.aglar.empty());
    EXPECT_FALSE(o.degisti);
}

TEST(OturumKur, YeniOturumVarsayilanlari) {
    const Oturum o = Oturum::yeni();
    EXPECT_EQ(o.belge.ad, "Adsız");
    EXPECT_EQ(o.ag_carpani, 0.0015);
    EXPECT_EQ(o.ag_acisi, 0.35);
    EXPECT_FALSE(o.degisti);
    EXPECT_FALSE(o.yol);
    // The drawing has its own undo and redo stacks, separate from those of the session, and must
    // start with usable layer, line type and text style tables.
    const Cizim& c = o.cizim_duzenleyici.cizim;
    EXPECT_EQ(c.gecerli_katman, "0");
    EXPECT_EQ(c.katmanlar, (std::vector<CizimKatmani>{{"0", "Continuous"}}));
    EXPECT_EQ(c.cizgi_tipleri,
              (std::vector<CizimCizgiTipi>{
                  {"Continuous", "Solid line", {}},
                  {"HIDDEN", "Hidden __ __ __", {6.35, -3.175}},
                  {"CENTER", "Center ____ _ ____ _", {31.75, -6.35, 6.35, -6.35}},
                  {"DASHED", "Dashed __ __ __", {12.7, -6.35}},
                  {"PHANTOM", "Phantom ___ _ _ ___", {31.75, -6.35, 6.35, -6.35, 6.35, -6.35}}}));
    EXPECT_EQ(c.yazi_stilleri, (std::vector<CizimYaziStili>{{"Standard", "txt"}}));
    EXPECT_TRUE(c.bloklar.empty());
    EXPECT_TRUE(c.ogeler.empty());
    EXPECT_EQ(c.olculer, (std::array<double, 5>{2.5, 2.5, 1.25, 0.625, 1.0}));
    EXPECT_TRUE(o.cizim_duzenleyici.geri.empty());
    EXPECT_TRUE(o.cizim_duzenleyici.ileri.empty());
}

// ---------------------------------------------------------------- bounding box

TEST(OturumSinirKutusu, GorunenAglardanHesaplanir) {
    Oturum o = Oturum::yeni();
    EXPECT_FALSE(o.sinir_kutusu());
    // This part has a mesh entry without nodes. It must add nothing to the box, not even the
    // origin.
    const auto bos = *o.parca_ekle(std::nullopt);
    EXPECT_FALSE(o.sinir_kutusu());  // only an empty mesh
    const auto [p, _] = ekle(o, std::nullopt, kutu(10, 20, 30, Islem::Ekle, eksen({1, 2, 3})));
    auto k = o.sinir_kutusu();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->first, (std::array<double, 3>{1, 2, 3}));
    // The corner at (1, 2, 3) plus the sizes 10, 20 and 30.
    EXPECT_EQ(k->second, (std::array<double, 3>{11, 22, 33}));
    ASSERT_TRUE(o.parca_ayarla(p, {}, {}, false));
    EXPECT_FALSE(o.sinir_kutusu());  // only hidden parts and empty meshes
    // A NaN coordinate never wins.
    auto ag = std::make_shared<occ::Ag>();
    // Two nodes, (NaN, 1, 2) and (−4, NaN, 5). Each coordinate is judged by itself, so x comes
    // only from the second node, y only from the first, and z runs from 2 to 5.
    ag->konumlar = {std::numeric_limits<float>::quiet_NaN(), 1, 2, -4, NAN, 5};
    // Put straight into the map of the visible part, since a regenerated mesh would not contain
    // NaN.
    o.aglar[bos] = ag;
    k = o.sinir_kutusu();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->first, (std::array<double, 3>{-4, 1, 2}));
    EXPECT_EQ(k->second, (std::array<double, 3>{-4, 1, 5}));
}

}  // namespace
