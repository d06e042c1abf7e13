// The application object in headless frames: creation, close interception, title, shortcuts,
// undo and redo, panels, status bar and worker messages, on a real modelling session.
#include <gtest/gtest.h>

#include <imgui.h>
#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>
#include <imgui_stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cae_oturum.h"
#include "uygulama_tezgahi.h"

namespace fs = std::filesystem;

namespace {

// Each test builds the application with olustur(), changes its state or queues input directly,
// runs kare() for one headless frame and then reads the fields, the fake window's record or the
// widgets found through ekran. Input queued before a frame takes effect in that frame, and labels
// show the state of the last frame drawn, so the order of change, frame and check matters. Edits
// made straight on the session leave uyg->revizyon alone, and tests that need fresh derived values
// raise it by hand.
class UygulamaKaresi : public UygulamaTesti {
protected:
    UygulamaKaresi() : UygulamaTesti("uyg") {}

    // One frame with the given key-down events.
    void tuslar(std::initializer_list<std::pair<int, int>> t) {
        // All events are queued before the single frame, so two keys in one call test how they are
        // handled together, not one after the other in separate frames.
        for (auto [kod, mod] : t) ekran.tus(kod, mod);
        kare();
    }
    // An edit through the session: a new part.
    std::uint64_t parca_ekle() { return *uyg->oturum.parca_ekle(std::nullopt); }
};

float pencere_eni(const char* ad) {
    // ImGui keeps a window it has once created, so finding it by name does not prove it was drawn.
    // The Active flag tells a closed panel from an open one, and -1 stands for both "never
    // created" and "not drawn now".
    ImGuiWindow* w = ImGui::FindWindowByName(ad);
    return w && w->Active ? w->Size.x : -1;
}

}  // namespace

// ============================================================================================
// Creation and initial values
// ============================================================================================

TEST_F(UygulamaKaresi, IlkDegerler) {
    Uygulama& u = olustur();
    // The document revision starts at 1 and the drawn one at 0, so comparing the two shows a
    // difference before anything has been drawn.
    EXPECT_EQ(u.revizyon, 1u);
    EXPECT_EQ(u.cizilen_revizyon, 0u);
    EXPECT_EQ(u.kontur_anahtari, 0u);
    EXPECT_EQ(u.bekleyen, BekleyenIs::Yok);
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_FALSE(u.aktif_parca || u.uzerindeki || u.form || u.taslak_duzenleyici || u.cae);
    EXPECT_FALSE(u.form_hatasi || u.mesaj || u.uzak_isler.sunucu_isi || u.yeniden_adlandir);
    EXPECT_FALSE(u.lejant);
    EXPECT_FALSE(u.kapatma_onaylandi || u.hakkinda_acik || u.uzak_isler.pencere_acik);
    EXPECT_TRUE(u.secim.empty());
    EXPECT_FALSE(u.jeton());
    EXPECT_FALSE(u.oturum.degisti);
    EXPECT_EQ(u.oturum.belge.ad, "Adsız");
    const Kamera k = Kamera::baslangic(false);
    EXPECT_EQ(u.kamera.ileri, k.ileri);
    EXPECT_EQ(u.kamera.yukari, k.yukari);
    EXPECT_EQ(u.kamera.uzaklik, 200.0);
    EXPECT_FALSE(u.kamera.perspektif);
    const ImVec4 zemin = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    // The colours are compared exactly, without a tolerance, so the theme has to hold the same
    // float as the byte value divided by 255.
    EXPECT_EQ(zemin.x, 243 / 255.0f);
    EXPECT_EQ(zemin.y, 244 / 255.0f);
    EXPECT_EQ(zemin.z, 247 / 255.0f);
    EXPECT_FALSE(
        u.hesap->ile([](const Hesap& h) { return h.islemde || h.kayit.jeton || h.mesaj; }));
    // the account file is where the settings are; reading it created nothing
    EXPECT_EQ(u.hesap->ile([](const Hesap& h) { return h.dosya; }),
              klasor / "TavrinCAD" / "hesap.json");
    EXPECT_FALSE(fs::exists(klasor / "TavrinCAD"));
    EXPECT_EQ(hesap::isci_sayisi(), 0);
}

TEST_F(UygulamaKaresi, PerspektifAyariOkunur) {
    // The setting has to exist before olustur(), because the camera is checked straight after
    // creation with no frame in between. The blank before the digit and the newline after it must
    // not disturb the reading.
    fs::create_directories(klasor / "TavrinCAD");
    std::ofstream(klasor / "TavrinCAD" / "perspektif") << " 1\n";
    EXPECT_TRUE(olustur().kamera.perspektif);
}

TEST_F(UygulamaKaresi, BaslikHerKare) {
    olustur();
    kare();
    kare();
    // The title is sent in every frame, changed or not: two frames without an edit leave two
    // entries.
    ASSERT_EQ(pencere.basliklar.size(), 2u);
    EXPECT_EQ(pencere.basliklar[0], "Adsız — Tavrin CAD");
    parca_ekle();
    kare();
    EXPECT_EQ(pencere.basliklar.back(), "Adsız * — Tavrin CAD");
    // Setting the name and clearing the flag directly imitates a saved document; the star follows
    // oturum.degisti and the text follows belge.ad, both read anew in the frame.
    uyg->oturum.belge.ad = "kutu";
    uyg->oturum.degisti = false;
    kare();
    EXPECT_EQ(pencere.basliklar.back(), "kutu — Tavrin CAD");
}

// ============================================================================================
// Close interception
// ============================================================================================

TEST_F(UygulamaKaresi, KapatmaIstegi) {
    // The first two fields are the input, unsaved changes and a confirmed close; iptal is the
    // expected outcome.
    struct Vaka {
        bool degisti, onaylandi;
        bool iptal;
    };
    // Only unsaved changes without a confirmation hold the window open. The other three
    // combinations let it close, so a confirmation wins over unsaved changes.
    for (const auto& d : {Vaka{true, false, true}, Vaka{false, false, false},
                          Vaka{true, true, false}, Vaka{false, true, false}}) {
        olustur();
        // The fake window outlives the application built for each case, so its counters are
        // cleared here; otherwise the sums below would carry over from the case before.
        pencere = {};
        if (d.degisti) parca_ekle();
        uyg->kapatma_onaylandi = d.onaylandi;
        ekran.girdi.kapatma_istendi = true;
        kare();
        EXPECT_EQ(pencere.iptaller, d.iptal ? 1 : 0);
        EXPECT_EQ(pencere.kapatmalar, d.iptal ? 0 : 1);
        EXPECT_EQ(uyg->bekleyen, d.iptal ? BekleyenIs::Cikis : BekleyenIs::Yok);
        // without a request nothing is sent
        kare();
        // One request gets one answer: after the second frame the cancels and closes together
        // still make 1.
        EXPECT_EQ(pencere.iptaller + pencere.kapatmalar, 1);
    }
}

// ============================================================================================
// Shortcuts
// ============================================================================================

TEST_F(UygulamaKaresi, SecimModuTuslari) {
    Uygulama& u = olustur();
    kare();
    // A hover hit is planted so that the mode change can be seen to drop it; a hit found under the
    // old mode need not be valid under the new one.
    u.uzerindeki = Isabet{};
    tuslar({{tus::F, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Yuz);
    EXPECT_FALSE(u.uzerindeki);
    EXPECT_EQ(u.revizyon, 2u);
    // The mode keys are toggles: F in face mode returns to smart selection instead of staying.
    tuslar({{tus::F, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u.revizyon, 3u);
    // With E and F in one frame, F decides the mode. This frame and the S frame after it raise the
    // revision from 3 to 5 in total, although three keys were pressed.
    tuslar({{tus::E, 0}, {tus::F, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Yuz);
    tuslar({{tus::S, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u.revizyon, 5u);
    // S and F together end in face mode, so the reset by S does not override a mode key in the
    // same frame.
    tuslar({{tus::S, 0}, {tus::F, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Yuz);
    const auto rev = u.revizyon;
    // The mode is already face, so a plain F would toggle it off and a plain S would reset it. An
    // unchanged mode and revision show that shift, ctrl and alt keep these keys from acting.
    tuslar({{tus::S, tus::shift}, {tus::F, tus::ctrl}, {tus::F, tus::alt}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Yuz);
    EXPECT_EQ(u.revizyon, rev);
    // the same mode key again: back to smart, still a new revision
    u.secim_modu = SecimKipi::Kenar;
    tuslar({{tus::E, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u.revizyon, rev + 1);
}

TEST_F(UygulamaKaresi, TekrarlarVeKisaBasislar) {
    Uygulama& u = olustur();
    kare();
    // five auto-repeat events act once
    ekran.tus(tus::F, 0, false);
    // The last argument marks an auto-repeat. If repeats counted as presses, the six F events
    // would toggle six times and end in smart mode; ending in face mode shows that one of them
    // acted.
    for (int i = 0; i < 5; ++i) ekran.tus(tus::F, 0, true);
    kare();
    EXPECT_EQ(u.secim_modu, SecimKipi::Yuz);
    EXPECT_EQ(u.revizyon, 2u);
    // press and release between two frames: the GUI's key state never saw it, the record did
    tuslar({{tus::F, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_FALSE(ImGui::GetIO().KeysDown[tus::F]);
    // unknown key codes are ignored
    tuslar({{tus::bilinmeyen, 0}, {-7, 0}, {1 << 20, tus::ctrl}});
    // Still 3 from the two F frames. One of the codes is negative and one far larger than a key
    // number, so a code must be checked before it is used as an index.
    EXPECT_EQ(u.revizyon, 3u);
}

TEST_F(UygulamaKaresi, SigdirmeRevizyonuDegistirmez) {
    Uygulama& u = olustur();
    kare();
    // Z acts as undo with ctrl alone. An undo raises the revision even when there is nothing to
    // undo, so the constant 1 shows that these three variants did not reach it.
    for (int mod : {0, tus::shift, tus::alt}) {
        tuslar({{tus::Z, mod}});
        EXPECT_EQ(u.revizyon, 1u) << mod;
    }
}

TEST_F(UygulamaKaresi, GeriAlBosYigin) {
    Uygulama& u = olustur();
    kare();
    tuslar({{tus::Z, tus::ctrl}});
    // The revision counts the request, not its success: undo and redo on empty stacks raise it
    // from 1 to 2 to 3 while the document stays empty and unmodified.
    EXPECT_EQ(u.revizyon, 2u);
    EXPECT_FALSE(u.oturum.degisti);
    EXPECT_TRUE(u.oturum.belge.parcalar.empty());
    tuslar({{tus::Y, tus::ctrl}});
    EXPECT_EQ(u.revizyon, 3u);
}

TEST_F(UygulamaKaresi, GeriAlVeYineleAyniKarede) {
    Uygulama& u = olustur();
    kare();
    parca_ekle();
    // Redo is queued first, but undo runs first. In queue order the redo would find an empty stack
    // and the undo would then remove the part, leaving none instead of one.
    tuslar({{tus::Y, tus::ctrl}, {tus::Z, tus::ctrl}});
    ASSERT_EQ(u.oturum.belge.parcalar.size(), 1u);  // undo, then redo
    EXPECT_EQ(u.oturum.geri.size(), 1u);
    EXPECT_TRUE(u.oturum.ileri.empty());
    // One step for the undo and one for the redo on top of the initial 1; the part added straight
    // through the session did not count.
    EXPECT_EQ(u.revizyon, 3u);
}

TEST_F(UygulamaKaresi, TaslaktaGeriAlYok) {
    Uygulama& u = olustur();
    kare();
    parca_ekle();
    u.taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
    // An open sketch editor keeps the document shortcuts away altogether. The revision proves more
    // than the part count, since even an undo without effect would have raised it.
    tuslar({{tus::Z, tus::ctrl}, {tus::Y, tus::ctrl}, {tus::F, 0}, {tus::Z, 0}});
    EXPECT_EQ(u.oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(u.revizyon, 1u);
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
}

TEST_F(UygulamaKaresi, KaydedilmemisDegisiklikleAcVeYeni) {
    Uygulama& u = olustur();
    kare();
    parca_ekle();
    // With unsaved changes the shortcut records what was asked for in bekleyen and leaves the
    // document in place until the question is answered.
    tuslar({{tus::O, tus::ctrl}});
    EXPECT_EQ(u.bekleyen, BekleyenIs::Ac);
    // The pending request is cleared by hand so that the next shortcut starts with no question
    // open.
    u.bekleyen = BekleyenIs::Yok;
    tuslar({{tus::N, tus::ctrl}});
    EXPECT_EQ(u.bekleyen, BekleyenIs::Yeni);
    EXPECT_EQ(u.oturum.belge.parcalar.size(), 1u);  // nothing was replaced
}

TEST_F(UygulamaKaresi, KacisTusu) {
    Uygulama& u = olustur();
    kare();
    u.secim = {form::Secim{1, 2, 0, 0}};
    u.taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
    u.taslak_duzenleyici->noktalar = {{1, 2}, {3, 4}};
    // Escape works one level at a time, with or without shift: while a sketch is open it drops the
    // points placed so far and leaves the selection and the revision alone.
    tuslar({{tus::esc, tus::shift}});
    EXPECT_TRUE(u.taslak_duzenleyici->noktalar.empty());
    EXPECT_EQ(u.secim.size(), 1u);
    EXPECT_EQ(u.revizyon, 1u);
    u.taslak_duzenleyici.reset();
    // Without the editor the same key empties the selection, and this does raise the revision.
    tuslar({{tus::esc, 0}});
    EXPECT_TRUE(u.secim.empty());
    EXPECT_EQ(u.revizyon, 2u);
}

TEST_F(UygulamaKaresi, TaslaktaSil) {
    Uygulama& u = olustur();
    kare();
    model::Taslak t;
    // The three circles differ in radius, so the test can tell which one was removed.
    for (double r : {1.0, 2.0, 3.0}) t.ogeler.push_back(model::TaslakOge::Daire{{0, 0}, r});
    // outside sketching Delete does nothing
    tuslar({{tus::sil, 0}});
    EXPECT_EQ(u.revizyon, 1u);
    u.taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(t);
    // no selected element: nothing
    tuslar({{tus::sil, 0}});
    EXPECT_EQ(u.taslak_duzenleyici->taslak.ogeler.size(), 3u);
    // The selected index counts from zero, so 1 names the circle of radius 2. After the deletion
    // the circle of radius 3 has moved into index 1.
    u.taslak_duzenleyici->secili = 1;
    tuslar({{tus::sil, tus::ctrl}});
    ASSERT_EQ(u.taslak_duzenleyici->taslak.ogeler.size(), 2u);
    EXPECT_EQ(u.taslak_duzenleyici->taslak.ogeler[1],
              model::TaslakOge(model::TaslakOge::Daire{{0, 0}, 3.0}));
    // The index must be cleared with the deletion; kept at 1 it would now name the circle of
    // radius 3, and a second Delete would remove that as well.
    EXPECT_FALSE(u.taslak_duzenleyici->secili);
    EXPECT_EQ(u.revizyon, 1u);
}

TEST_F(UygulamaKaresi, MetinAlaniKlavyeyiTutar) {
    Uygulama& u = olustur();
    std::string alan;
    bool odakla = true;
    // This body is drawn inside each frame and captures alan and odakla by reference, so both have
    // to outlive the frames that follow.
    ek_govde = [&] {
        ImGui::SetNextWindowPos(ImVec2(500, 300));
        ImGui::Begin("alan penceresi", nullptr, ImGuiWindowFlags_NoSavedSettings);
        if (odakla) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##ad", &alan);
        ImGui::End();
    };
    // Focus is requested in the first frame only, and the text field needs further frames to
    // become active. The assertion below makes sure it really holds the keyboard before keys are
    // sent.
    kare();
    odakla = false;
    kare();
    kare();
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    u.secim = {form::Secim{1, 0, 3, 0}};
    // Typing a letter gives both a character and a key event. The character has to reach the field
    // while the key event must not switch the selection mode.
    ekran.karakterler.push_back(U'f');
    tuslar({{tus::F, 0}, {tus::Z, tus::ctrl}, {tus::esc, 0}, {tus::S, 0}});
    EXPECT_EQ(alan, "f");
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u.secim.size(), 1u);
    EXPECT_EQ(u.revizyon, 1u);
}

TEST_F(UygulamaKaresi, AcikAdlandirmaIstegiKlavyeyiTutar) {
    Uygulama& u = olustur();
    kare();
    // The rename request alone blocks the shortcuts; the test puts no text field in focus, so the
    // text input flag is not what stops F here.
    u.yeniden_adlandir = AdlandirmaIstegi{1, "Parça 1"};
    tuslar({{tus::F, 0}});
    EXPECT_EQ(u.secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(u.revizyon, 1u);
}

// ============================================================================================
// Undo and redo steps
// ============================================================================================

TEST_F(UygulamaKaresi, AltmisAdimGeriAlinir) {
    Uygulama& u = olustur();
    // The undo stack holds 60 steps. The 61st edit pushes out the oldest snapshot, the empty
    // document, so 60 undos lead back to one part and not to zero.
    for (int i = 0; i < 61; ++i) parca_ekle();
    for (int i = 0; i < 60; ++i) u.geri_al();
    EXPECT_EQ(u.oturum.belge.parcalar.size(), 1u);
    EXPECT_TRUE(u.oturum.geri.empty());
    const auto rev = u.revizyon;
    // A further undo finds the stack empty: the document and the 60 redo steps stay as they are,
    // yet the revision still goes up by one.
    u.geri_al();
    EXPECT_EQ(u.oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(u.revizyon, rev + 1);
    EXPECT_EQ(u.oturum.ileri.size(), 60u);
}

TEST_F(UygulamaKaresi, GeriAlYineleBelgeyiGeriGetirir) {
    Uygulama& u = olustur();
    const auto p = parca_ekle();
    kutu_ekle(p);
    // A copy, not a reference, because undo and redo replace the contents of the live document.
    const auto sonra = u.oturum.belge.parcalar;
    u.geri_al();
    EXPECT_TRUE(u.oturum.belge.parcalar[0].ozellikler.empty());
    EXPECT_FALSE(u.oturum.ileri.empty());
    u.yinele();
    EXPECT_EQ(u.oturum.belge.parcalar, sonra);
    EXPECT_TRUE(u.oturum.aglar.count(p));  // regenerated
    // This undo leaves a step on the redo stack, so the edit that follows has something to clear.
    u.geri_al();
    parca_ekle();
    EXPECT_TRUE(u.oturum.ileri.empty());  // a new edit empties the redo stack
}

TEST_F(UygulamaKaresi, GeriAlKimlikSayacini) {
    Uygulama& u = olustur();
    for (int i = 0; i < 4; ++i) parca_ekle();
    const auto bes = parca_ekle();
    ASSERT_EQ(bes, 5u);
    // The next identifier is part of the document, so the snapshot turns it back too: the undone
    // part had number 5 and the new one gets 5 again. Anything that still holds the old number now
    // refers to the new part.
    u.geri_al();
    EXPECT_EQ(parca_ekle(), 5u);
}

TEST_F(UygulamaKaresi, KayittanSonraGeriAlDegistirir) {
    Uygulama& u = olustur();
    parca_ekle();
    // what a successful save leaves behind: a path, the name, no unsaved changes
    u.oturum.yol = klasor / "a.tvn";
    u.oturum.belge.ad = "a";
    u.oturum.degisti = false;
    // The file on disk holds the state before this undo, so stepping back from a saved document
    // has to count as an unsaved change.
    u.geri_al();
    EXPECT_TRUE(u.oturum.degisti);
    kare();
    // the snapshot brings the name back too (saving under a name takes no checkpoint)
    EXPECT_EQ(pencere.basliklar.back(), "Adsız * — Tavrin CAD");
    // The path belongs to the session and not to the snapshot, so it survives although the name
    // went back.
    EXPECT_EQ(u.oturum.yol, klasor / "a.tvn");
}

TEST_F(UygulamaKaresi, GeriAlYineleBaskaBirSeyeDokunmaz) {
    Uygulama& u = olustur();
    const auto p = parca_ekle();
    parca_ekle();
    u.oturum.yol = klasor / "b.tvn";
    const auto yol = u.oturum.yol;
    u.secim = {form::Secim{p, 1, 0, 0}};
    u.aktif_parca = p;
    u.form = form::Form{p, std::nullopt, "ad", model::Tur(model::Tur::Kutu{})};
    // No frame is drawn in this test. Analysis 9 is not in the document, and the workbench panel
    // would close the workbench on finding that out.
    u.cae = Cae{};
    u.cae->analiz = 9;
    u.kamera.uzaklik = 123;
    // The steps remove the second part, bring it back, remove it again and finally remove the
    // first part. After the last one the selection, the active part and the open form all name a
    // part that is gone, and undo still leaves them untouched.
    for (auto adim :
         {&Uygulama::geri_al, &Uygulama::yinele, &Uygulama::geri_al, &Uygulama::geri_al}) {
        const auto rev = u.revizyon;
        (u.*adim)();
        EXPECT_EQ(u.revizyon, rev + 1);
        EXPECT_EQ(u.secim.size(), 1u);
        EXPECT_EQ(u.aktif_parca, p);
        EXPECT_TRUE(u.form && u.form->ad == "ad");
        EXPECT_TRUE(u.cae && u.cae->analiz == 9);
        EXPECT_EQ(u.kamera.uzaklik, 123);
        EXPECT_EQ(u.oturum.yol, yol);
    }
}

// ============================================================================================
// Panels
// ============================================================================================

TEST_F(UygulamaKaresi, PanelGenislikleri) {
    Uygulama& u = olustur();
    // Two frames are run after each change of panels before widths are read, so that the new
    // layout has settled.
    kareler(2);
    EXPECT_EQ(pencere_eni("##panel_agac"), 240);
    EXPECT_EQ(pencere_eni("##panel_form"), -1);
    u.form = form::Form{std::nullopt, std::nullopt, "", model::Tur(model::Tur::Kutu{})};
    kareler(2);
    EXPECT_EQ(pencere_eni("##panel_form"), 300);
    // The sketch editor takes the side over: the tree and the form disappear although u.form is
    // still set.
    u.taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
    kareler(2);
    EXPECT_EQ(pencere_eni("##panel_taslak"), 280);
    EXPECT_EQ(pencere_eni("##panel_agac"), -1);
    EXPECT_EQ(pencere_eni("##panel_form"), -1);
    // the workbench panel only without form and sketch editor (on an analysis of the document:
    // without one the panel closes the workbench)
    auto analiz = cae_oturum::analiz_ekle(u.oturum, *u.oturum.parca_ekle(std::nullopt),
                                          tanim::AnalizTuru::statik);
    ASSERT_TRUE(analiz);
    u.cae = Cae{};
    u.cae->analiz = *analiz;
    kareler(2);
    EXPECT_EQ(pencere_eni("##panel_cae"), -1);
    u.taslak_duzenleyici.reset();
    u.form.reset();
    kareler(2);
    EXPECT_EQ(pencere_eni("##panel_cae"), 330);
    EXPECT_EQ(pencere_eni("##panel_agac"), 240);
}

TEST_F(UygulamaKaresi, KucukPencereVeAsiriPanel) {
    Uygulama& u = olustur();
    u.form = form::Form{std::nullopt, std::nullopt, "", model::Tur(model::Tur::Kutu{})};
    kareler(2);
    // The drag starts just inside the right edge of the 240 wide tree and ends far beyond the 1280
    // wide window. Both side panels together must still leave the middle at least one pixel.
    ekran.surukle(239, 400, 2000, 400, govde());
    const float sol = pencere_eni("##panel_agac"), sag = pencere_eni("##panel_form");
    EXPECT_GE(1280 - sol - sag, 1);
    // At 150 pixels the window is narrower than either side panel on its own, which is where a
    // computed middle width could turn negative. The frames only have to run through, and the
    // middle has to be there again at full size.
    ekran.boyut(150, 120);
    kareler(3);
    ekran.boyut(1280, 800);
    kareler(3);
    EXPECT_NE(ImGui::FindWindowByName("##orta"), nullptr);
}

// ============================================================================================
// Status bar
// ============================================================================================

TEST_F(UygulamaKaresi, DurumCubugu) {
    Uygulama& u = olustur();
    kare();
    for (auto a : {"durum.parca", "durum.olcu", "durum.secim", "durum.donen"})
        EXPECT_EQ(ekran.bul(a), nullptr) << a;

    const auto p1 = parca_ekle();
    u.aktif_parca = p1;
    kare();
    EXPECT_EQ(metin("durum.parca"), "Etkin parça: Parça 1");
    // A part without a body has no volume or area, so its name is shown without a measurement.
    EXPECT_EQ(ekran.bul("durum.olcu"), nullptr);

    kutu_ekle(p1);
    // The measurement is kept for each revision and the box was added behind the application's
    // back, so the revision is raised here to have it taken again.
    ++u.revizyon;
    kare();
    // Both figures fit a box of 50 × 30 × 20: the volume is 30000, and the area is 2 × (1500 +
    // 1000 + 600) = 6200.
    EXPECT_EQ(metin("durum.olcu"), "Hacim 30000.00 mm³  •  Alan 6200.00 mm²");

    const auto p2 = parca_ekle();
    // After the part come the face and the edge number, with 0 meaning none. The entries give two
    // faces and one edge and are counted across both parts.
    u.secim = {form::Secim{p1, 1, 0, 0}, form::Secim{p1, 2, 0, 0}, form::Secim{p2, 0, 4, 0}};
    kare();
    EXPECT_EQ(metin("durum.secim"), "Seçim: 2 yüz, 1 kenar");
    // None of these entries names a face or an edge. The label still appears, with zeros, because
    // the selection is not empty.
    u.secim = {form::Secim{p1, 0, 0, 3}, form::Secim{p2, 0, 0, 1}, form::Secim{p2, 0, 0, 0}};
    kare();
    EXPECT_EQ(metin("durum.secim"), "Seçim: 0 yüz, 0 kenar");

    // a deleted part named as active shows no part label
    ASSERT_TRUE(u.oturum.parca_sil(p1));
    ++u.revizyon;
    kare();
    EXPECT_EQ(ekran.bul("durum.parca"), nullptr);
    EXPECT_EQ(ekran.bul("durum.olcu"), nullptr);

    // A running account operation shows the busy sign and also asks for continuous drawing, since
    // an animation needs new frames without any input.
    u.hesap->ile([](Hesap& h) { h.islemde = true; });
    kare();
    EXPECT_NE(ekran.bul("durum.donen"), nullptr);
    EXPECT_TRUE(u.surekli_ciz());
}

TEST_F(UygulamaKaresi, OlcuYeniRevizyondaYenilenir) {
    Uygulama& u = olustur();
    const auto p = parca_ekle();
    u.aktif_parca = p;
    kare();
    EXPECT_EQ(ekran.bul("durum.olcu"), nullptr);
    kutu_ekle(p);
    kare();  // same revision: the kept measurement (none) is shown
    EXPECT_EQ(ekran.bul("durum.olcu"), nullptr);
    // Whoever changes geometry must raise the revision, or the status bar goes on showing the old
    // measurement.
    ++u.revizyon;
    kare();
    EXPECT_EQ(metin("durum.olcu"), "Hacim 30000.00 mm³  •  Alan 6200.00 mm²");
}

// ============================================================================================
// Worker and session messages
// ============================================================================================

TEST_F(UygulamaKaresi, HesapMesajiKazanir) {
    Uygulama& u = olustur();
    kare();
    u.uzak_isler.durum->ile([](Durum& d) { d.mesaj = "iş mesajı"; });
    u.hesap->ile([](Hesap& h) { h.mesaj = "hesap mesajı"; });
    kare();
    EXPECT_EQ(u.mesaj, "hesap mesajı");
    // Both slots are emptied in the same frame. The job's message loses to the account's and is
    // dropped, not kept for the next frame.
    EXPECT_FALSE(u.uzak_isler.durum->ile([](Durum& d) { return d.mesaj.has_value(); }));
    EXPECT_FALSE(u.hesap->ile([](Hesap& h) { return h.mesaj.has_value(); }));
    u.uzak_isler.durum->ile([](Durum& d) { d.mesaj = "yalnız iş"; });
    kare();
    EXPECT_EQ(u.mesaj, "yalnız iş");
}

// The session's notice (here: an edit larger than the whole undo budget) is shown in the next
// frame, before the workers' messages; a refused new part leaves the active part as it was.
TEST_F(UygulamaKaresi, OturumBildirimiGosterilir) {
    Uygulama& u = olustur();
    kare();
    // With a budget of one byte no snapshot fits. The edit itself still goes through, but it
    // leaves nothing to undo and a notice for the user.
    u.oturum.geri_butcesi = 1;
    u.yeni_parca();
    u.hesap->ile([](Hesap& h) { h.mesaj = "hesap mesajı"; });
    kare();
    EXPECT_EQ(u.mesaj, "Geri alma geçmişi bellek sınırı nedeniyle kısaltıldı.");
    EXPECT_FALSE(u.oturum.bildirim);
    EXPECT_EQ(u.aktif_parca, 1u);
    EXPECT_TRUE(u.oturum.geri.empty());

    u.mesaj.reset();
    // With the identifier counter at its limit no new part can be numbered. The refusal sets the
    // message at once, before a frame is drawn.
    u.oturum.belge.sonraki_kimlik = model::kKimlikSiniri;
    u.yeni_parca();
    EXPECT_EQ(u.mesaj, "kimlik sınırına ulaşıldı");
    EXPECT_EQ(u.aktif_parca, 1u);
    EXPECT_EQ(u.oturum.belge.parcalar.size(), 1u);
}

// ============================================================================================
// Face plane offered to the form
// ============================================================================================

TEST_F(UygulamaKaresi, SeciliYuzDuzlemi) {
    Uygulama& u = olustur();
    const auto p1 = parca_ekle();
    const auto p2 = parca_ekle();
    kutu_ekle(p2);
    EXPECT_FALSE(u.secili_yuz_duzlemi());
    // The first entry is an edge and is passed over; the plane comes from the first entry that
    // names a face, here face 1 of the second part.
    u.secim = {form::Secim{p1, 0, 3, 0}, form::Secim{p2, 1, 0, 0}};
    const auto beklenen = u.oturum.yuz_duzlemi(p2, 1);
    ASSERT_TRUE(beklenen);
    const auto d = u.secili_yuz_duzlemi();
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, *beklenen);
    // the first face entry names a part without a body: nothing, even with a good face later
    u.secim = {form::Secim{p1, 2, 0, 0}, form::Secim{p2, 1, 0, 0}};
    EXPECT_FALSE(u.secili_yuz_duzlemi());
    // 999 is beyond the faces of a box, and the two large values turn negative if they are
    // converted to a signed 32-bit index. All three must give no plane.
    for (std::uint32_t yuz : {999u, 0x80000000u, 0xFFFFFFFFu}) {
        u.secim = {form::Secim{p2, yuz, 0, 0}};
        EXPECT_FALSE(u.secili_yuz_duzlemi()) << yuz;
    }
    // drawn in a frame with an open form: no abort, nothing changes
    u.form = form::Form{p2, std::nullopt, "", model::Tur(model::Tur::Kutu{})};
    // The selection still holds face 0xFFFFFFFF from the last round of the loop, so the form is
    // drawn with a face that cannot be resolved.
    kare();
}

TEST_F(UygulamaKaresi, IndirilenIsAlinir) {
    Uygulama& u = olustur();
    u.uzak_isler.durum->ile([](Durum& d) { d.indirilen = IndirilenIs{"is-1", 7, {1, 2, 3}}; });
    kare();
    // The frame takes the download out of the shared slot, so a later frame cannot process the
    // same one again.
    EXPECT_FALSE(u.uzak_isler.durum->ile([](Durum& d) { return d.indirilen.has_value(); }));
}
