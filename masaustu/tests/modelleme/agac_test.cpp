// The model tree in headless frames on a real session: rows, headers, menus, queued actions.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>

#include "cae_oturum.h"
#include "metin.h"
#include "modelleme/model_agaci.h"
#include "uygulama_tezgahi.h"

namespace {

using T = model::Tur;
using agac::Is;

// Tests work on the tree in two ways: through widgets, by drawing a frame and reading or clicking
// rows by their key, or through agac_isleri(), which carries out a list of actions without a
// frame. Row keys are built from part, feature and analysis identifiers, so they stay valid when
// names repeat or the order changes.
class AgacPaneli : public TezgahTest {
protected:
    // Part with two boxes; (part, first feature, second feature).
    std::array<std::uint64_t, 3> iki_kutulu() {
        const auto p = kutu_ekle();
        kutu_ekle(p, 10);
        // Taking the last part works because the helper's first call has just appended it. The
        // identifiers are copied out, so later edits may move the features without harm.
        const auto& oz = u().oturum.belge.parcalar.back().ozellikler;
        return {p, oz[0].kimlik, oz[1].kimlik};
    }
};

}  // namespace

TEST_F(AgacPaneli, BosBelge) {
    kare();
    EXPECT_EQ(metin("agac.belge"), "Adsız");
    EXPECT_EQ(metin("agac.sayi"), "0 parça");
    // rfind with position 0 can match at the start only, so this is a prefix test: no part or part
    // row may be registered for an empty document.
    for (const auto& k : bilesen::kaydedici().kayitlar)
        EXPECT_NE(k.anahtar.rfind("agac.parca", 0), 0u) << k.anahtar;
    EXPECT_EQ(ekran.bul("agac.analizler"), nullptr);
}

TEST_F(AgacPaneli, UzunBelgeAdiKesilir) {
    // a document name of 32 MiB (a downloaded job keeps the name it came with): the header
    // shows its first 200 characters and "…", the stored name is kept
    u().oturum.belge.ad = std::string(std::size_t{32} << 20, 'i');
    kare();
    EXPECT_EQ(metin("agac.belge"), std::string(200, 'i') + "…");
    EXPECT_EQ(u().oturum.belge.ad.size(), std::size_t{32} << 20);
}

TEST_F(AgacPaneli, BasliklarVeSatirlar) {
    const auto [p, a, b] = iki_kutulu();
    const auto bos = *u().oturum.parca_ekle(std::string("Boş"));
    u().aktif_parca = p;
    kare();
    EXPECT_EQ(metin("agac.sayi"), "2 parça");
    // The active part carries the arrow and the others are indented by blanks. The marker is part
    // of the label, so comparisons have to include it.
    EXPECT_EQ(metin("agac.parca." + std::to_string(p)), "▶ Parça 1");
    EXPECT_EQ(metin("agac.parca." + std::to_string(bos)), "   Boş");
    EXPECT_EQ(metin("agac.ozellik." + std::to_string(a)), "Kutu 1");
    EXPECT_EQ(metin("agac.ozellik." + std::to_string(b)), "Kutu 2");
    EXPECT_EQ(metin("agac.bos"), "(boş parça)");
    // a click on the header activates
    tikla("agac.parca." + std::to_string(bos));
    EXPECT_EQ(u().aktif_parca, bos);
}

TEST_F(AgacPaneli, KullaniciMetniOlduguGibi) {
    // In ImGui "##" cuts a visible label and "%s" is a format directive, so user text must be
    // passed as neither. The equal names also show that rows are told apart by identifier: the
    // click reaches the second part.
    const auto p1 = *u().oturum.parca_ekle(std::string("A##x %s"));
    const auto p2 = *u().oturum.parca_ekle(std::string("A##x %s"));
    kare();
    EXPECT_EQ(metin("agac.parca." + std::to_string(p1)), "   A##x %s");
    EXPECT_EQ(metin("agac.parca." + std::to_string(p2)), "   A##x %s");
    tikla("agac.parca." + std::to_string(p2));
    EXPECT_EQ(u().aktif_parca, p2);
    EXPECT_EQ(metin("agac.parca." + std::to_string(p2)), "▶ A##x %s");
}

TEST(AgacSatiri, Gorunum) {
    model::Ozellik oz{7, "K", false, T(T::Kutu{})};
    const std::vector<OzellikHatasi> hata{{7, "Yükseklik sıfırdan büyük olmalı"}};
    struct Vaka {
        bool bastirildi;
        bool hatali;
        std::optional<std::array<int, 3>> renk;
        std::string ipucu;
    };
    // A failure wins over suppression: the row turns red instead of grey and the tooltip gives the
    // error instead of the kind. The slant follows suppression alone, so a row that is both stays
    // recognisable as suppressed.
    const Vaka durumlar[] = {
        {false, false, std::nullopt, "Kutu"},
        {true, false, std::array{160, 160, 160}, "Kutu"},
        {false, true, std::array{210, 50, 40}, "Yükseklik sıfırdan büyük olmalı"},
        {true, true, std::array{210, 50, 40}, "Yükseklik sıfırdan büyük olmalı"},
    };
    for (const Vaka& d : durumlar) {
        oz.bastirildi = d.bastirildi;
        // In the cases without a failure the list is not empty but names feature 9, so an error
        // has to be matched by identifier before it marks feature 7.
        const auto g =
            agac::satir_gorunumu(oz, d.hatali ? hata : std::vector<OzellikHatasi>{{9, "başka"}});
        EXPECT_EQ(g.renk, d.renk);
        EXPECT_EQ(g.egik, d.bastirildi);
        EXPECT_EQ(g.ipucu, d.ipucu);
    }
}

TEST_F(AgacPaneli, UclardakiKaydirmaBirSeyYapmaz) {
    const auto [p, a, b] = iki_kutulu();
    const auto geri = u().oturum.geri.size();
    const auto rev = u().revizyon;
    // The first feature cannot move up nor the last one down. Such moves take no snapshot, so they
    // cost no undo step, but each action still raises the revision.
    u().agac_isleri({{Is::Kaydir{p, a, -1}}, {Is::Kaydir{p, b, +1}}});
    EXPECT_EQ(u().oturum.geri.size(), geri);
    EXPECT_EQ(u().revizyon, rev + 2);
    EXPECT_EQ(u().oturum.belge.parcalar[0].ozellikler[0].kimlik, a);
    u().agac_isleri({{Is::Kaydir{p, a, +1}}});
    EXPECT_EQ(u().oturum.belge.parcalar[0].ozellikler[0].kimlik, b);
    EXPECT_EQ(u().oturum.geri.size(), geri + 1);
}

TEST_F(AgacPaneli, EtkinParcayiSil) {
    const auto a = kutu_ekle(), b = kutu_ekle();
    u().aktif_parca = a;
    // The entries of the two parts are mixed, so deletion has to filter the list by part and keep
    // the order of the rest.
    u().secim = {{a, 1, 0, 0}, {b, 2, 0, 0}, {a, 0, 3, 0}};
    const auto rev = u().revizyon;
    u().agac_isleri({{Is::ParcaSil{a}}});
    EXPECT_EQ(u().aktif_parca, std::nullopt);
    EXPECT_EQ(u().secim, (std::vector<form::Secim>{{b, 2, 0, 0}}));
    EXPECT_EQ(u().oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(u().revizyon, rev + 1);
}

TEST_F(AgacPaneli, GizlemeGeriAlinmaz) {
    const auto a = kutu_ekle();
    kutu_ekle(a, 10);
    // The newest snapshot is the document as it was before the last edit. It is copied here
    // because the undo below takes it off the stack.
    const model::Belge once = u().oturum.geri.back();  // before the second box
    const auto geri = u().oturum.geri.size();
    // through the context menu
    sag_tikla("agac.parca." + std::to_string(a));
    tikla("Gizle");
    EXPECT_FALSE(u().oturum.belge.parcalar[0].gorunur);
    // Hiding takes no snapshot. The next undo therefore takes back the second box, the last
    // recorded edit, and the document equals the copy made before the hiding.
    EXPECT_EQ(u().oturum.geri.size(), geri);
    u().geri_al();
    EXPECT_EQ(u().oturum.belge.parcalar[0].ozellikler.size(), 1u);
    EXPECT_EQ(u().oturum.belge, once);
}

TEST_F(AgacPaneli, SilinenParcaninSonrakiIsleri) {
    const auto [p, a, b] = iki_kutulu();
    const auto rev = u().revizyon;
    // Actions in a list run in order, and a later one may name something an earlier one removed.
    // It then leaves a message instead of touching another part, and still counts as a revision.
    u().agac_isleri({{Is::ParcaSil{p}}, {Is::Bastir{p, a, true}}});
    EXPECT_EQ(u().mesaj, "parça bulunamadı");
    EXPECT_EQ(u().revizyon, rev + 2);
    const auto q = kutu_ekle();
    u().agac_isleri({{Is::OzellikSil{q, u().oturum.belge.parcalar[0].ozellikler[0].kimlik}},
                     {Is::Kaydir{q, 12345, 1}}});
    EXPECT_EQ(u().mesaj, "özellik bulunamadı");
    u().agac_isleri({{Is::ParcaSil{p}}});
    EXPECT_EQ(u().mesaj, "parça bulunamadı");
    // Two actions, two more and a last one make 5; the box added in between went through the
    // session and does not count.
    EXPECT_EQ(u().revizyon, rev + 5);
}

TEST_F(AgacPaneli, DuzenleAcikFormuDegistirir) {
    const auto [p, a, b] = iki_kutulu();
    // The tool opens a sketch and an old error text is set, so that the edit action has both to
    // clear away.
    u().ozellik_araci("ekstruzyon");
    ASSERT_TRUE(u().taslak_duzenleyici);
    u().form_hatasi = "eski";
    u().agac_isleri({{Is::Duzenle{p, b}}});
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->parca, p);
    EXPECT_EQ(u().form->duzenlenen, b);
    EXPECT_EQ(u().form->ad, "Kutu 2");
    EXPECT_TRUE(u().form->tur.al<T::Kutu>());
    EXPECT_EQ(u().form_hatasi, std::nullopt);
    EXPECT_FALSE(u().taslak_duzenleyici);
    // a failing feature brings its stored message
    ASSERT_TRUE(u().oturum.ozellik_degistir(p, a, std::nullopt, T(T::Kutu{{}, 0, 30, 20})));
    u().agac_isleri({{Is::Duzenle{p, a}}});
    // The session accepted the width of 0 and recorded the failure with the feature. Opening the
    // form shows that stored text at once, before the user changes anything.
    EXPECT_EQ(u().form_hatasi, "En sıfırdan büyük olmalı");
}

TEST_F(AgacPaneli, YenidenAdlandirYalnizIstekKoyar) {
    const auto p = *u().oturum.parca_ekle(std::string("Göv##de"));
    const auto rev = u().revizyon;
    const auto belge = u().oturum.belge;
    sag_tikla("agac.parca." + std::to_string(p));
    tikla("Yeniden adlandır");
    // the rename window is not built yet: the request is taken back by the shell each frame
    EXPECT_EQ(u().revizyon, rev);
    EXPECT_EQ(u().oturum.belge, belge);
    // Called directly, without a frame afterwards, so the request is still there to be compared.
    // It carries the full name, including the "##".
    u().agac_isleri({{Is::YenidenAdlandir{"Göv##de", p}}});
    EXPECT_EQ(u().yeniden_adlandir, (AdlandirmaIstegi{p, "Göv##de"}));
}

TEST_F(AgacPaneli, OzellikMenusuVeCiftTik) {
    const auto [p, a, b] = iki_kutulu();
    sag_tikla("agac.ozellik." + std::to_string(a));
    tikla("Bastır");
    EXPECT_TRUE(u().oturum.belge.parcalar[0].ozellikler[0].bastirildi);
    // a single click does nothing
    tikla("agac.ozellik." + std::to_string(b));
    EXPECT_FALSE(u().form);
    cift_tikla("agac.ozellik." + std::to_string(b));
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->duzenlenen, b);
}

TEST_F(AgacPaneli, Analizler) {
    const auto p = kutu_ekle();
    u().oturum.belge.analizler.push_back(tanim::Analiz::yeni(50, tanim::AnalizTuru::statik, p));
    u().oturum.belge.analizler.back().ad = "Statik %d##";
    kare();
    EXPECT_EQ(metin("agac.analizler"), "Analizler");
    EXPECT_EQ(metin("agac.analiz.50"), "  Statik %d##");
    EXPECT_FALSE(ekran.bul("agac.analiz.50")->secili);
    tikla("agac.analiz.50");  // opens the analysis workbench on it
    ASSERT_TRUE(u().cae);
    EXPECT_EQ(u().cae->analiz, 50u);
    EXPECT_TRUE(ekran.bul("agac.analiz.50")->secili);

    // marks: only the first stored result of the analysis counts
    const auto veri = std::make_shared<const model::Baytlar>();
    const auto& analiz = u().oturum.belge.analizler.back();
    const std::uint64_t guncel = cae_oturum::imza(u().oturum.belge, analiz);
    // The list holds a current result of another analysis, then an outdated and a current one of
    // analysis 50. The first match decides, so the row shows the warning although a current result
    // follows.
    u().oturum.belge.sonuclar = {{veri, 51, guncel}, {veri, 50, guncel + 1}, {veri, 50, guncel}};
    kare();
    EXPECT_EQ(metin("agac.analiz.50"), "  Statik %d## ⚠");
    // Removing the second entry makes the current result the first match for analysis 50, and the
    // mark changes to a tick.
    u().oturum.belge.sonuclar.erase(u().oturum.belge.sonuclar.begin() + 1);
    kare();
    EXPECT_EQ(metin("agac.analiz.50"), "  Statik %d## ✔");
    // a change of the part's features makes the result stale
    ASSERT_TRUE(u().oturum.ozellik_degistir(p, u().oturum.belge.parcalar[0].ozellikler[0].kimlik,
                                            std::string("Y"), std::nullopt));
    kare();
    // Renaming a feature is enough: its name enters the signature, which no longer matches the one
    // stored with the result.
    EXPECT_EQ(metin("agac.analiz.50"), "  Statik %d## ⚠");
}

TEST_F(AgacPaneli, UzunAnalizAdiKesilirIsaretGorunur) {
    const auto p = kutu_ekle();
    u().oturum.belge.analizler.push_back(tanim::Analiz::yeni(50, tanim::AnalizTuru::statik, p));
    // The name has many two-byte letters, so a cut at a fixed byte count could easily fall inside
    // a character.
    const std::string uzun =
        "Çok uzun bir analiz adı: konsol kiriş, yüksek yük, ince ağ ve ğüşıöç harfleri";
    u().oturum.belge.analizler.back().ad = uzun;
    const auto& analiz = u().oturum.belge.analizler.back();
    u().oturum.belge.sonuclar = {{std::make_shared<const model::Baytlar>(), 50,
                                  cae_oturum::imza(u().oturum.belge, analiz)}};
    kare();
    const bilesen::Kayit* k = ekran.bul("agac.analiz.50");
    ASSERT_TRUE(k);
    const std::string m = k->metin;
    // the mark is kept after a cut start of the name, ending in "…"
    ASSERT_GT(m.size(), 8u);
    // The sizes here are bytes: the blank and the tick take 1 + 3 = 4, and the ellipsis checked
    // below takes 3.
    EXPECT_EQ(m.substr(m.size() - 4), " ✔");
    const std::string ad = m.substr(0, m.size() - 4);
    ASSERT_GE(ad.size(), 5u);
    EXPECT_EQ(ad.substr(ad.size() - 3), "…");
    const std::string bas = ad.substr(0, ad.size() - 3);
    // The drawn name starts with an indent of two blanks, so the kept part is compared with the
    // start of the indented full name.
    EXPECT_EQ(("  " + uzun).rfind(bas, 0), 0u) << bas;
    EXPECT_GT(bas.size(), 6u);
    // The repair function would alter a broken sequence at the end, so unchanged text means that
    // no character was split.
    EXPECT_EQ(metin::utf8_onar(bas), bas) << "cut between whole characters";
    // all of it inside the row, between the selectable's half spacings
    const float yari = std::floor(ImGui::GetStyle().ItemSpacing.x / 2);
    // A selectable extends its box by half the item spacing on either side of the text, so both
    // halves are taken off the row's width. The small allowance covers rounding.
    EXPECT_LE(k->x0 + yari + ImGui::CalcTextSize(m.c_str()).x, k->x1 - yari + 0.01f);
    EXPECT_EQ(ekran.bul("agac.analiz.50.ipucu"), nullptr) << "no tooltip unless hovered";
    // hovering shows the whole name
    ASSERT_TRUE(ustune_gel("agac.analiz.50"));
    kare();
    EXPECT_EQ(metin("agac.analiz.50.ipucu"), uzun);
    // a short name is drawn whole, without a tooltip (renamed, the result is stale)
    u().oturum.belge.analizler.back().ad = "Kısa";
    kare();
    kare();
    // The name of the analysis enters its signature too, so the rename alone turns the tick into a
    // warning. The mouse has not been moved off the row, so the missing tooltip is due to the
    // short name.
    EXPECT_EQ(metin("agac.analiz.50"), "  Kısa ⚠");
    EXPECT_EQ(ekran.bul("agac.analiz.50.ipucu"), nullptr);
}
