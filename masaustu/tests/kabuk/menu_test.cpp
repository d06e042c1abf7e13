// The menu bar in headless frames: order, the document items under the unsaved-changes rule,
// undo and redo, the camera views and the projection setting, new analyses and their rows, the
// jobs entry and the account rows.
#include <gtest/gtest.h>

#include <imgui.h>
#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include <functional>

#include "ayarlar.h"
#include "cae_oturum.h"
#include "kabuk/belge_komutlari.h"
#include "kabuk/menu.h"
#include "komut_ortami.h"

using namespace komut_test;

namespace {

// Fixture for the tests of the menu bar. SetUp builds the application with olustur and draws one
// frame, so the records that tests look up by key exist before a test body starts. A test then
// opens a menu with ac or picks an item with menuden, clicks recorded widgets with tikla, and
// reads back what the last frame recorded with kayit or metin. State that a test writes directly
// to uyg shows in those records only after another kare.
class MenuCubugu : public KomutTest {
protected:
    void SetUp() override {
        olustur();
        kare();
    }
    // A part with a box body, made active.
    std::uint64_t govdeli_parca(double x = 0) {
        // Without a part id the call makes a new part, whose id is the first member of the result.
        // If it fails, the expectation is reported and aktif_parca becomes 0, not empty.
        auto n = uyg->oturum.ozellik_ekle(std::nullopt, std::nullopt, kutu(10, 10, 10, x));
        EXPECT_TRUE(n);
        uyg->aktif_parca = n ? n->first : 0;
        return uyg->aktif_parca.value_or(0);
    }
    // A missing key fails the test but still yields a default record, so the caller can go on
    // reading fields without a null check.
    const bilesen::Kayit& kayit(std::string_view anahtar) {
        const bilesen::Kayit* k = ekran.bul(anahtar);
        static const bilesen::Kayit bos;
        EXPECT_TRUE(k) << anahtar;
        return k ? *k : bos;
    }
    // Opens a menu and leaves it open (its items recorded in the last frame).
    void ac(std::string_view menu) {
        // The extra frame brings the bar up to date with whatever the test has just changed.
        // ASSERT_TRUE returns only from this helper, so a failed click is reported while the
        // calling test runs on.
        kare();
        ASSERT_TRUE(tikla(menu)) << menu;
    }
};

// Directions come from normalising and cross products, so the components are compared with a
// tolerance of 1e-12 instead of for equality.
void yon_esit(const Vek3& a, const Vek3& b, const char* ne) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << ne << " " << i;
}

// ============================================================================================
// The bar
// ============================================================================================

TEST_F(MenuCubugu, AltiMenuSiraylaTaslaktaDa) {
    const char* menuler[] = {"menu.dosya", "menu.duzen", "menu.gorunum",
                             "menu.analiz", "menu.hesap", "menu.yardim"};
    const char* adlar[] = {"Dosya", "Düzen", "Görünüm", "Analiz", "Hesap", "Yardım"};
    // The second pass opens the sketch editor and leaves it open, which is what the About click
    // after the loop relies on.
    for (bool taslak : {false, true}) {
        if (taslak)
            uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
        kare();
        float x = -1;
        // Each left edge must lie strictly right of the one before, so a wrong order or two menus
        // at one place would fail. Starting from -1 lets the first menu sit at 0.
        for (int i = 0; i < 6; ++i) {
            const bilesen::Kayit& k = kayit(menuler[i]);
            EXPECT_EQ(k.metin, adlar[i]);
            EXPECT_TRUE(k.etkin) << menuler[i];
            EXPECT_GT(k.x0, x) << menuler[i];
            x = k.x0;
        }
    }
    // items act while sketching too
    ac("menu.yardim");
    ASSERT_TRUE(tikla("menu.yardim.hakkinda"));
    EXPECT_TRUE(uyg->hakkinda_acik);
}

// ============================================================================================
// Dosya
// ============================================================================================

TEST_F(MenuCubugu, DosyaKisayolMetinleri) {
    ac("menu.dosya");
    const std::pair<const char*, const char*> ogeler[] = {
        {"menu.dosya.yeni", "Yeni"},
        {"menu.dosya.ac", "Aç…"},
        {"menu.dosya.kaydet", "Kaydet"},
        {"menu.dosya.farkli", "Farklı kaydet…"},
        {"menu.dosya.ice", "İçe aktar (STEP, IGES)…"},
        {"menu.dosya.disa", "Dışa aktar (STEP, IGES, STL)…"},
        {"menu.dosya.cikis", "Çıkış"}};
    // The same idea as for the bar, downwards: strictly growing top edges prove the order of the
    // rows.
    float y = -1;
    for (auto [anahtar, metin] : ogeler) {
        const bilesen::Kayit& k = kayit(anahtar);
        EXPECT_EQ(k.metin, metin);
        EXPECT_TRUE(k.etkin);
        EXPECT_GT(k.y0, y) << anahtar;
        y = k.y0;
    }
}

// The added part makes the document count as changed. Each item may then only note its action in
// bekleyen: the part stays, no file dialog opens and the window is not closed.
TEST_F(MenuCubugu, DegisiklikVarkenYalnizBekler) {
    *uyg->oturum.parca_ekle(std::nullopt);
    struct Durum {
        const char* oge;
        BekleyenIs bekleyen;
    };
    for (const Durum& d : {Durum{"menu.dosya.yeni", BekleyenIs::Yeni},
                           Durum{"menu.dosya.ac", BekleyenIs::Ac},
                           Durum{"menu.dosya.cikis", BekleyenIs::Cikis}}) {
        // Drops the action left by the previous item, so the question read below belongs to this
        // click.
        uyg->bekleyen = BekleyenIs::Yok;
        menuden("menu.dosya", d.oge);
        EXPECT_EQ(uyg->bekleyen, d.bekleyen) << d.oge;
        EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 1u);
        EXPECT_TRUE(secici->istekler.empty());
        EXPECT_EQ(pencere.kapatmalar, 0);
        EXPECT_EQ(metin("kaydedilmemis.soru"), "\"Adsız\" kaydedilsin mi?");
    }
}

TEST_F(MenuCubugu, DegisiklikYokkenHemenYapar) {
    // Without unsaved changes each action runs within the click. New raises the revision by one,
    // Open reaches the file dialog and Exit closes the window, and bekleyen stays at Yok.
    const auto rev = uyg->revizyon;
    menuden("menu.dosya", "menu.dosya.yeni");
    EXPECT_EQ(uyg->revizyon, rev + 1);
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yok);
    menuden("menu.dosya", "menu.dosya.ac");
    // No path was queued for the dialog, so it counts as cancelled and the document is still
    // unchanged when Exit is chosen next.
    ASSERT_EQ(secici->istekler.size(), 1u);
    EXPECT_EQ(secici->istekler[0], belge_komutlari::istek("Adsız", YolIslemi::Ac));
    EXPECT_EQ(pencere.atilan, 1);
    menuden("menu.dosya", "menu.dosya.cikis");
    EXPECT_EQ(pencere.kapatmalar, 1);
    EXPECT_TRUE(uyg->kapatma_onaylandi);
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yok);
}

TEST_F(MenuCubugu, KaydetVeFarkliKaydet) {
    *uyg->oturum.parca_ekle(std::nullopt);
    // Queues the answer for the next dialog. The name has no extension, and the path stored after
    // saving is bir.tvn, so saving adds it.
    secici->yol_ver(klasor / "bir");
    menuden("menu.dosya", "menu.dosya.kaydet");
    EXPECT_EQ(uyg->oturum.yol, klasor / "bir.tvn");
    menuden("menu.dosya", "menu.dosya.kaydet");  // saved: no dialog
    EXPECT_EQ(secici->istekler.size(), 1u);
    secici->yol_ver(klasor / "iki.tvn");
    menuden("menu.dosya", "menu.dosya.farkli");
    ASSERT_EQ(secici->istekler.size(), 2u);
    // Save as offers the current file name, and afterwards the document takes its name from the
    // new file without the extension: iki.tvn gives "iki".
    EXPECT_EQ(secici->istekler[1].varsayilan_ad, "bir.tvn");
    EXPECT_EQ(uyg->oturum.belge.ad, "iki");
    EXPECT_TRUE(fs::exists(klasor / "iki.tvn"));
}

TEST_F(MenuCubugu, IceVeDisaAktar) {
    // Three bodies in the file become three parts in the empty document, and the message reports
    // the same number.
    govdeler_yaz(klasor / "uc.step", 3);
    secici->yol_ver(klasor / "uc.step");
    menuden("menu.dosya", "menu.dosya.ice");
    ASSERT_EQ(secici->istekler.size(), 1u);
    EXPECT_EQ(secici->istekler[0], belge_komutlari::istek("Adsız", YolIslemi::IceAktar));
    EXPECT_EQ(uyg->mesaj, "3 gövde içe aktarıldı.");
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 3u);
    // A name without an extension is exported as STEP: "hepsi" becomes hepsi.step.
    secici->yol_ver(klasor / "hepsi");
    menuden("menu.dosya", "menu.dosya.disa");
    ASSERT_EQ(secici->istekler.size(), 2u);
    EXPECT_EQ(secici->istekler[1], belge_komutlari::istek("Adsız", YolIslemi::DisaAktar));
    EXPECT_EQ(uyg->mesaj, "Dışa aktarıldı: " + (klasor / "hepsi.step").string());
    // cancelled: nothing
    uyg->mesaj.reset();
    // Both queued paths are used up, so this dialog is cancelled. The message was cleared first,
    // because the text of the export before it would otherwise still be there.
    menuden("menu.dosya", "menu.dosya.disa");
    EXPECT_FALSE(uyg->mesaj);
}

// ============================================================================================
// Düzen
// ============================================================================================

TEST_F(MenuCubugu, GeriAlVeYinele) {
    ac("menu.duzen");
    EXPECT_EQ(kayit("menu.duzen.geri").metin, "Geri al");
    EXPECT_FALSE(kayit("menu.duzen.geri").etkin);
    EXPECT_FALSE(kayit("menu.duzen.yinele").etkin);
    *uyg->oturum.parca_ekle(std::nullopt);
    // The menu is still open, so one more frame is enough to redraw its rows with the new undo
    // state.
    kare();
    EXPECT_TRUE(kayit("menu.duzen.geri").etkin);
    EXPECT_FALSE(kayit("menu.duzen.yinele").etkin);
    // acts while the sketch editor is open (unlike Ctrl+Z)
    uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
    ac("menu.duzen");
    // Read after the menu is open, so that the rise by one is due to the undo click alone.
    const auto rev = uyg->revizyon;
    ASSERT_TRUE(tikla("menu.duzen.geri"));
    EXPECT_TRUE(uyg->oturum.belge.parcalar.empty());
    EXPECT_EQ(uyg->revizyon, rev + 1);
    // The click closed the menu, so it is opened again. The step has moved from undo to redo, and
    // the enabled states have swapped.
    ac("menu.duzen");
    EXPECT_FALSE(kayit("menu.duzen.geri").etkin);
    EXPECT_TRUE(kayit("menu.duzen.yinele").etkin);
    ASSERT_TRUE(tikla("menu.duzen.yinele"));
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 1u);
}

// ============================================================================================
// Görünüm
// ============================================================================================

TEST_F(MenuCubugu, StandartGorunumler) {
    // Values unlike the defaults, so the loop can show that a standard view turns the camera but
    // keeps its target and distance.
    uyg->kamera.hedef = {1, 2, 3};
    uyg->kamera.uzaklik = 77;
    // ileri is the direction of sight, so it points away from the named side: the top view looks
    // down along {0, -1, 0}. There +Y cannot serve as the up direction, being parallel to the line
    // of sight, and -Z takes its place.
    struct Durum {
        const char* oge;
        Vek3 ileri, yukari;
    };
    for (const Durum& d : {Durum{"menu.gorunum.ust", {0, -1, 0}, {0, 0, -1}},
                           Durum{"menu.gorunum.on", {0, 0, -1}, {0, 1, 0}},
                           Durum{"menu.gorunum.sag", {-1, 0, 0}, {0, 1, 0}},
                           Durum{"menu.gorunum.alt", {0, 1, 0}, {0, 0, 1}}}) {
        menuden("menu.gorunum", d.oge);
        yon_esit(uyg->kamera.ileri, d.ileri, d.oge);
        yon_esit(uyg->kamera.yukari, d.yukari, d.oge);
        EXPECT_EQ(uyg->kamera.hedef, (Vek3{1, 2, 3}));
        EXPECT_EQ(uyg->kamera.uzaklik, 77);
        EXPECT_FALSE(uyg->kamera.perspektif);
    }
    menuden("menu.gorunum", "menu.gorunum.izometrik");
    // The copy differs from the camera under test only in what yonlendir sets. The given direction
    // is close to the exact diagonal but not equal to it: its first component is 0.577316 where
    // 1/√3 is 0.577350, a gap that the tolerance of 1e-12 would catch.
    Kamera beklenen = uyg->kamera;
    beklenen.yonlendir({0.5773160395277281, -0.5769585222853968, -0.5777759549049009}, {0, 1, 0});
    yon_esit(uyg->kamera.ileri, beklenen.ileri, "izometrik");
    yon_esit(uyg->kamera.yukari, beklenen.yukari, "izometrik");
}

TEST_F(MenuCubugu, StandartGorunumEsikleri) {
    // within 0.999 of ±Y the up hint switches to ∓Z
    struct Durum {
        Vek3 v, yukari;
    };
    // The last two cases sit on either side of the limit. For {0.04, 1, 0} the Y share is
    // 1/√1.0016 ≈ 0.9992, above 0.999, so the hint is -Z. For {0.05, 1, 0} it is 1/√1.0025 ≈
    // 0.9988, so the hint stays +Y.
    for (const Durum& d : {Durum{{0, 5, 0.001}, {0, 0, -1}}, Durum{{0, -5, 0.001}, {0, 0, 1}},
                           Durum{{0.04, 1, 0}, {0, 0, -1}}, Durum{{0.05, 1, 0}, {0, 1, 0}}}) {
        Kamera kam = Kamera::baslangic(false);
        menu::standart_gorunum(kam, d.v);
        Kamera beklenen = Kamera::baslangic(false);
        // v points from the target towards the camera and need not have unit length, so the
        // direction of sight is -v/|v|. For {0, 5, 0.001} that is about {0, -1, -0.0002}.
        const double w = std::sqrt(kamera::nokta(d.v, d.v));
        beklenen.yonlendir(kamera::olcekle(d.v, -1 / w), d.yukari);
        yon_esit(kam.ileri, beklenen.ileri, "ileri");
        yon_esit(kam.yukari, beklenen.yukari, "yukari");
    }
}

TEST_F(MenuCubugu, SigdirZTusuGibi) {
    // The body is placed away from the origin, so that fitting has to move the camera target and a
    // command that does nothing would be noticed.
    govdeli_parca(300);
    menuden("menu.gorunum", "menu.gorunum.sigdir");
    const Kamera menuden_sonra = uyg->kamera;
    EXPECT_EQ(menuden_sonra.hedef, sigdirilmis(Kamera::baslangic(false)).hedef);
    // Back to the starting camera, so the key begins from the same state as the menu item did and
    // the results can be compared exactly.
    uyg->kamera = Kamera::baslangic(false);
    tus(tus::Z);
    EXPECT_EQ(uyg->kamera.hedef, menuden_sonra.hedef);
    EXPECT_EQ(uyg->kamera.uzaklik, menuden_sonra.uzaklik);
}

TEST_F(MenuCubugu, PerspektifAyaraYazilir) {
    const fs::path dosya = klasor / ".config" / "TavrinCAD" / "perspektif";
    // Stops the test before the first click if the setting would be written anywhere but in the
    // test's own folder.
    ASSERT_EQ(ayarlar::perspektif_yolu(), dosya);
    ac("menu.gorunum");
    EXPECT_FALSE(kayit("menu.gorunum.perspektif").secili);
    // One click changes both the camera and the file. Switching off again writes "0" and does not
    // remove the file.
    ASSERT_TRUE(tikla("menu.gorunum.perspektif"));
    EXPECT_TRUE(uyg->kamera.perspektif);
    EXPECT_EQ(dosya_metni(dosya), "1");
    // the menu stayed open
    ASSERT_TRUE(cizildi("menu.gorunum.perspektif"));
    EXPECT_TRUE(kayit("menu.gorunum.perspektif").secili);
    ASSERT_TRUE(tikla("menu.gorunum.perspektif"));
    EXPECT_FALSE(uyg->kamera.perspektif);
    EXPECT_EQ(dosya_metni(dosya), "0");
}

TEST_F(MenuCubugu, YazilamayanAyarSessizdir) {
    // Ways the setting cannot be written that hold for every user, root included; each must
    // leave what stands in the way as it was.
    const fs::path config = klasor / ".config", ayar = config / "TavrinCAD" / "perspektif";
    // hazirla puts the obstacle in place and degismedi tells whether it is still as it was left.
    struct Durum {
        const char* ne;
        std::function<void()> hazirla;
        std::function<bool()> degismedi;
    };
    // With a plain file at .config no folder can be made below it. With a folder at the path of
    // the setting itself no file can be written there. The lambdas hold config and ayar by
    // reference, so the table must not outlive them.
    const Durum durumlar[] = {
        {"klasörün yolunda düz dosya", [&] { yaz(config, "x"); },
         [&] { return dosya_metni(config) == "x"; }},
        {"ayar dosyasının yerinde klasör", [&] { fs::create_directories(ayar); },
         [&] { return fs::is_directory(ayar) && fs::is_empty(ayar); }},
    };
    ac("menu.gorunum");  // the check box keeps the menu open
    for (const Durum& d : durumlar) {
        // Clears the obstacle of the previous case; the plain file at .config would make
        // create_directories fail in the second one. On the first pass there is nothing to remove,
        // which is not an error.
        fs::remove_all(config);
        d.hazirla();
        // The menu stays open and each click flips the projection, so the check is against the
        // value before the click: on in the first case, off again in the second.
        const bool once = uyg->kamera.perspektif;
        ASSERT_TRUE(tikla("menu.gorunum.perspektif")) << d.ne;
        EXPECT_NE(uyg->kamera.perspektif, once) << d.ne;
        EXPECT_FALSE(uyg->mesaj) << d.ne;
        EXPECT_TRUE(d.degismedi()) << d.ne;
    }
}

TEST_F(MenuCubugu, BaskalarininYazabildigiKlasoreAyarYazilmaz) {
    // Another user planted a link in a settings folder everyone can write, pointing at a file
    // of this user's.
    const fs::path ayar_klasoru = klasor / ".config" / "TavrinCAD";
    // The file that the link leads to lies outside the settings folder, so a write through the
    // link would show up in its text.
    const fs::path hedef = klasor / "kurban";
    yaz(hedef, "kurbanın verisi");
    fs::create_directories(ayar_klasoru);
    // Set after creation, because the umask would otherwise take write permission away from the
    // new folder.
    fs::permissions(ayar_klasoru, fs::perms::all);
    fs::create_symlink(hedef, ayar_klasoru / "perspektif");
    ac("menu.gorunum");
    ASSERT_TRUE(tikla("menu.gorunum.perspektif"));
    EXPECT_TRUE(uyg->kamera.perspektif);  // kept for this run
    kare();
    // The setting is refused with a message, unlike the silent failures of the test above.
    EXPECT_EQ(ekran.metin("mesaj.metin"), ayarlar::klasor_guvensiz);
    // With the old text gone, a second warning from the next click could not go unnoticed.
    uyg->mesaj.reset();  // the message window closed
    ac("menu.gorunum");
    ASSERT_TRUE(tikla("menu.gorunum.perspektif"));
    EXPECT_FALSE(uyg->kamera.perspektif);
    EXPECT_FALSE(uyg->mesaj);  // told once
    // Rules out both ways of writing: through the link, which would change the target's text, and
    // in place of the link, which would leave an ordinary file there.
    EXPECT_EQ(dosya_metni(hedef), "kurbanın verisi");
    EXPECT_TRUE(fs::is_symlink(ayar_klasoru / "perspektif"));
    EXPECT_EQ(fs::directory_iterator(ayar_klasoru)->path().filename(), "perspektif");
}

// ============================================================================================
// Analiz
// ============================================================================================

TEST_F(MenuCubugu, AnalizOgeleriEtkinParcaIster) {
    const char* turler[] = {"menu.analiz.statik", "menu.analiz.modal", "menu.analiz.isil",
                            "menu.analiz.burkulma"};
    const char* adlar[] = {"Doğrusal statik", "Modal (doğal frekans)", "Isıl (kararlı hal)",
                           "Doğrusal burkulma"};
    // etkin tells whether the four analysis types can be chosen, uyari whether the row asking for
    // a part is drawn. They are not opposites: while sketching the types are disabled and no hint
    // appears.
    struct Durum {
        const char* ne;
        bool etkin, uyari;
    };
    const auto bos = *uyg->oturum.parca_ekle(std::nullopt);  // a part without a body
    const auto govdeli = govdeli_parca();
    // The sketching case must come last, because nothing closes the editor again within the loop.
    for (const Durum& d : {Durum{"etkin parça yok", false, true}, Durum{"gövdesiz", false, true},
                           Durum{"gövdeli", true, false}, Durum{"taslakta", false, false}}) {
        const std::string ne = d.ne;
        // The active part is set anew for each case, so no case depends on the one before.
        uyg->aktif_parca.reset();
        if (ne == "gövdesiz") uyg->aktif_parca = bos;
        if (ne == "gövdeli" || ne == "taslakta") uyg->aktif_parca = govdeli;
        if (ne == "taslakta")
            uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
        ac("menu.analiz");
        EXPECT_EQ(kayit("menu.analiz.baslik").metin, "Yeni analiz (etkin parça)");
        EXPECT_FALSE(kayit("menu.analiz.baslik").etkin);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(kayit(turler[i]).metin, adlar[i]);
            EXPECT_EQ(kayit(turler[i]).etkin, d.etkin) << ne << " " << turler[i];
        }
        EXPECT_EQ(cizildi("menu.analiz.uyari"), d.uyari) << ne;
        if (d.uyari) {
            EXPECT_EQ(kayit("menu.analiz.uyari").metin, "Önce bir parça seçin.");
        }
        // The jobs entry does not depend on the active part or on the sketch editor, so it is
        // enabled in all four cases.
        EXPECT_TRUE(kayit("menu.analiz.isler").etkin);
        kare();
        // Puts the pointer outside the display and draws a frame, so the next case does not begin
        // with a row still hovered.
        ekran.fare_x = ekran.fare_y = -1;
        kare();
    }
}

TEST_F(MenuCubugu, YeniAnalizAdlariVeCalismaAlani) {
    const auto p1 = govdeli_parca();
    const auto p2 = govdeli_parca(50);
    // Building the parts has already marked the document as changed. After the reset the flag can
    // only come from adding an analysis.
    uyg->oturum.degisti = false;
    struct Durum {
        std::uint64_t parca;
        const char* oge;
        std::string ad;
    };
    // The number counts analyses of one type in the whole document, not per part: the first static
    // analysis of p2 is number 2, while the first modal one starts again at 1.
    for (const Durum& d : {Durum{p1, "menu.analiz.statik", "Doğrusal statik 1"},
                           Durum{p2, "menu.analiz.statik", "Doğrusal statik 2"},
                           Durum{p1, "menu.analiz.modal", "Modal (doğal frekans) 1"}}) {
        uyg->aktif_parca = d.parca;
        menuden("menu.analiz", d.oge);
        const tanim::Analiz& a = uyg->oturum.belge.analizler.back();
        EXPECT_EQ(a.ad, d.ad);
        EXPECT_EQ(a.parca, d.parca);
        EXPECT_TRUE(uyg->oturum.degisti);
        ASSERT_TRUE(uyg->cae);
        // Adding an analysis also opens the workbench on it, without a further click.
        EXPECT_EQ(uyg->cae->analiz, a.kimlik);
    }
    // rows in document order, always enabled; a click opens the workbench on that analysis
    uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
    // The open sketch editor disables the entries for new analyses but must not disable these
    // rows.
    ac("menu.analiz");
    // The number in the key is the position in the document's list, not the id of the analysis.
    for (int i = 0; i < 3; ++i) {
        const auto& k = kayit("menu.analiz.satir." + std::to_string(i));
        EXPECT_EQ(k.metin, uyg->oturum.belge.analizler[static_cast<std::size_t>(i)].ad);
        EXPECT_TRUE(k.etkin);
    }
    // The workbench still shows the third analysis from the loop, so a click without effect would
    // fail the next check.
    ASSERT_TRUE(tikla("menu.analiz.satir.0"));
    EXPECT_EQ(uyg->cae->analiz, uyg->oturum.belge.analizler[0].kimlik);
}

TEST_F(MenuCubugu, GuncelSonucIsareti) {
    const auto p = govdeli_parca();
    auto k = cae_oturum::analiz_ekle(uyg->oturum, p, tanim::AnalizTuru::statik);
    ASSERT_TRUE(k);
    // A copy, which stays valid whatever happens to the list; its signature is needed further
    // down.
    const tanim::Analiz a = uyg->oturum.belge.analizler.back();
    auto veri = std::make_shared<const model::Baytlar>(model::Baytlar{1, 2, 3});
    ac("menu.analiz");
    EXPECT_EQ(kayit("menu.analiz.satir.0").metin, "Doğrusal statik 1");
    // a stale result first, then a current one: the first stored entry counts
    ASSERT_TRUE(uyg->oturum.sonuc_kaydet(*k, 12345, veri));
    kare();
    EXPECT_EQ(kayit("menu.analiz.satir.0").metin, "Doğrusal statik 1");
    // The stale entry has to go, since it would stay in front of the current one and keep the mark
    // away.
    uyg->oturum.belge.sonuclar.clear();
    ASSERT_TRUE(uyg->oturum.sonuc_kaydet(*k, cae_oturum::imza(uyg->oturum.belge, a), veri));
    kare();
    EXPECT_EQ(kayit("menu.analiz.satir.0").metin, "Doğrusal statik 1  ✔");
    // editing the part's features removes the mark in the next frame
    ASSERT_TRUE(uyg->oturum.ozellik_ekle(p, std::nullopt, kutu(1, 1, 1, 30)));
    kare();
    EXPECT_EQ(kayit("menu.analiz.satir.0").metin, "Doğrusal statik 1");
}

TEST_F(MenuCubugu, AnalizAdiAynenGosterilir) {
    const auto p = govdeli_parca();
    ASSERT_TRUE(cae_oturum::analiz_ekle(uyg->oturum, p, tanim::AnalizTuru::isil));
    // ImGui hides label text from "##" on, and %s or %n would be acted upon if the name were used
    // as a format string. The 2000 further characters would show a cut by a fixed buffer.
    const std::string ad = "##x %s %n " + std::string(2000, 'y');
    uyg->oturum.belge.analizler[0].ad = ad;
    ac("menu.analiz");
    EXPECT_EQ(kayit("menu.analiz.satir.0").metin, ad);
}

TEST_F(MenuCubugu, SunucuIstekleri) {
    ac("menu.analiz");
    EXPECT_EQ(kayit("menu.analiz.isler").metin, "Sunucudaki çözüm istekleri…");
    // hovering shows the exact text
    const bilesen::Kayit k = kayit("menu.analiz.isler");
    // Moves the pointer to the middle of the row without pressing, then draws two frames so that
    // the last one records the tooltip.
    ekran.fare_x = (k.x0 + k.x1) / 2;
    ekran.fare_y = (k.y0 + k.y1) / 2;
    kareler(2);
    EXPECT_EQ(metin("menu.analiz.isler.ipucu"),
              "Android uygulamasında \"Windows'ta çöz\" ile gönderilen analizler");
    ASSERT_TRUE(tikla("menu.analiz.isler"));
    // The window opens although nobody is signed in: there is no token at this point.
    EXPECT_TRUE(uyg->uzak_isler.pencere_acik);
    EXPECT_FALSE(uyg->jeton());
}

// ============================================================================================
// Hesap
// ============================================================================================

TEST_F(MenuCubugu, HesapSatirlari) {
    ac("menu.hesap");
    EXPECT_EQ(kayit("menu.hesap.durum").metin, "Oturum açılmadı");
    EXPECT_EQ(kayit("menu.hesap.giris").metin, "Google ile oturum aç");
    EXPECT_TRUE(kayit("menu.hesap.giris").etkin);
    // While an account operation is running the sign-in row stays visible but cannot be clicked,
    // which keeps a second one from being started.
    uyg->hesap->ile([](Hesap& h) { h.islemde = true; });
    kare();
    EXPECT_FALSE(kayit("menu.hesap.giris").etkin);
    // Only the address is filled in, not the token. That is enough to switch the rows from signing
    // in to signing out.
    uyg->hesap->ile([](Hesap& h) {
        h.islemde = false;
        h.kayit.eposta = "a@b.c";
    });
    kare();
    EXPECT_EQ(kayit("menu.hesap.durum").metin, "Oturum: a@b.c");
    EXPECT_EQ(kayit("menu.hesap.cikis").metin, "Oturumu kapat");
    EXPECT_FALSE(cizildi("menu.hesap.giris"));
    ASSERT_TRUE(tikla("menu.hesap.cikis"));
    // The click only sets the message; the window showing it is recorded in the frame after.
    kare();
    EXPECT_EQ(metin("mesaj.metin"), "Oturum kapatıldı.");
    // the cleared record is saved; without a token no notice goes out
    EXPECT_EQ(dosya_metni(klasor / ".config" / "TavrinCAD" / "hesap.json"),
              "{\n  \"jeton\": null,\n  \"eposta\": null\n}");
    EXPECT_EQ(hesap::isci_sayisi(), 0);
    ac("menu.hesap");
    EXPECT_EQ(kayit("menu.hesap.durum").metin, "Oturum açılmadı");
    EXPECT_TRUE(cizildi("menu.hesap.giris"));
}

TEST_F(MenuCubugu, EpostaAynenGosterilir) {
    // The same two hazards as for analysis names: a format character and ImGui's "##" separator,
    // here inside the address.
    uyg->hesap->ile([](Hesap& h) { h.kayit.eposta = "%s##a@b.c"; });
    ac("menu.hesap");
    EXPECT_EQ(kayit("menu.hesap.durum").metin, "Oturum: %s##a@b.c");
}

}  // namespace

// ============================================================================================
// Escape and long menus
// ============================================================================================

TEST_F(MenuCubugu, EscapeAcikMenuyuKapatirBaskaBirSeyYapmaz) {
    const auto p = govdeli_parca();
    // A selection is what Escape clears when no menu is open, so it reveals whether a key press
    // meant for the menu went further.
    uyg->secim = {form::Secim{p, 1, 0, 0}};
    for (const char* menu : {"menu.dosya", "menu.analiz", "menu.yardim"}) {
        ac(menu);
        // With this flag ImGui ignores the id and reports whether any popup is open at the current
        // level, so one check serves all three menus.
        ASSERT_TRUE(ImGui::IsPopupOpen(0u, ImGuiPopupFlags_AnyPopupId)) << menu;
        tus(tus::esc);
        kare();
        EXPECT_FALSE(ImGui::IsPopupOpen(0u, ImGuiPopupFlags_AnyPopupId)) << menu;
        EXPECT_FALSE(cizildi("menu.dosya.yeni")) << menu;
        EXPECT_EQ(uyg->secim.size(), 1u) << menu << ": Escape seçimi de sildi";
    }
    // with no menu open Escape clears the selection, as before
    tus(tus::esc);
    EXPECT_TRUE(uyg->secim.empty());
}

TEST_F(MenuCubugu, UzunMenuEkranin3teIkisiniAsmazVeKayar) {
    govdeli_parca();
    // Eighty rows need far more height than the limit allows, so the menu has to scroll.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(cae_oturum::analiz_ekle(uyg->oturum, *uyg->aktif_parca,
                                            tanim::AnalizTuru::statik));
    ac("menu.analiz");
    // ImGui sizes a window from the contents measured in the frame before, so size and scroll
    // range are right only after another frame.
    kare();
    ImGuiWindow* menu = nullptr;
    // ImGui keeps windows that are no longer shown in this list, hence the check of Active. The
    // ChildMenu flag picks out the menu that hangs from the bar.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && (w->Flags & ImGuiWindowFlags_ChildMenu)) menu = w;
    ASSERT_TRUE(menu);
    // The display is 800 high, so the limit is about 533.3; the extra half pixel allows for
    // rounding.
    EXPECT_LE(menu->Size.y, 800.0f * 2 / 3 + 0.5f);
    EXPECT_GT(menu->ScrollMax.y, 0.0f);
    // the last row is reached by scrolling
    EXPECT_TRUE(cizildi("menu.analiz.satir.79"));
    // a short menu keeps its own height
    tus(tus::esc);
    ac("menu.dosya");
    kare();
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && (w->Flags & ImGuiWindowFlags_ChildMenu)) menu = w;
    // A short menu must not be stretched to the limit, and with all its rows fitting there is
    // nothing to scroll.
    EXPECT_LT(menu->Size.y, 400.0f);
    EXPECT_EQ(menu->ScrollMax.y, 0.0f);
}
