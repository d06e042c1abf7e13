// The analysis panel in headless frames on a real session: its frame (header, kind row, copy
// menu, tabs, the running solve, the queued update), the definitions tab, the results tab, and
// the number fields.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "cae_tezgahi.h"
#include "kabuk/yazi_tipleri.h"

namespace {

using tanim::AnalizTuru;
using tanim::Kosul;
using tanim::KosulTuru;

// Adds nothing to its base: the session, the part P, the analysis A and the frame and click
// helpers come from CaeTezgahi. It exists so that these tests run under a suite name of their own.
class CaePaneli : public CaeTezgahi {};

// Gives a pointer into the action when it holds a T and null otherwise, so the tests use it both
// as a check of the kind and as access to the fields. The pointer lives only as long as the action
// it was taken from; assert it before reading through it.
template <class T>
const T* al(const Eylem& e) {
    return std::get_if<T>(&e.deger);
}

// Packs an opaque colour in ImGui's own format, so that renkli compares against the very value the
// panel draws with.
constexpr ImU32 rgb(int r, int g, int b) { return IM_COL32(r, g, b, 255); }

}  // namespace

// ============================================================================================
// Panel frame
// ============================================================================================

TEST_F(CaePaneli, TurSatiriVeParcaAdi) {
    ac();
    pkare();
    EXPECT_EQ(metin("cae.baslik"), "Analiz");
    EXPECT_EQ(metin("cae.tur"), "Doğrusal statik • Parça 1");
    EXPECT_TRUE(renkli("cae.tur", rgb(90, 90, 90)));
    EXPECT_EQ(metin("cae.ad"), "Doğrusal statik 1");
    // An empty part name leaves the kind and the separator standing, with nothing after the
    // bullet.
    ASSERT_TRUE(u().oturum.parca_ayarla(P, std::string(), std::nullopt, std::nullopt));
    pkare();
    EXPECT_EQ(metin("cae.tur"), "Doğrusal statik • ");
    // a missing part: the same row; the panel works on, its edits are refused
    ASSERT_TRUE(u().oturum.parca_ayarla(P, std::string("P"), std::nullopt, std::nullopt));
    // The part has a real name again by now, so the empty tail checked below can only come from
    // the part being gone. The analysis that refers to it stays open.
    ASSERT_TRUE(u().oturum.parca_sil(P));
    pkare();
    EXPECT_EQ(metin("cae.tur"), "Doğrusal statik • ");
    // The panel still takes the typed 1000, but carrying out the edit fails because the part is
    // missing. The stored density therefore keeps its 7850 and the reason goes to the message.
    pyaz("Yoğunluk", U"1000");
    EXPECT_EQ(u().mesaj, "parça bulunamadı");
    EXPECT_EQ(kayitli().malzeme.yogunluk, 7850);
}

TEST_F(CaePaneli, EksikAnalizYalnizKapatir) {
    // No analysis has the number 99. The panel must notice this before it draws anything and ask
    // to be closed, which is why neither the title nor a tab may be recorded.
    u().cae_ac(99);
    // With uygula off the queued actions are only recorded, so a test can inspect them while the
    // session stays as it was.
    uygula = false;
    pkare();
    ASSERT_EQ(eylem_kareleri.back().size(), 1u);
    EXPECT_TRUE(al<Eylem::Kapat>(eylem_kareleri.back()[0]));
    EXPECT_FALSE(cizildi("cae.baslik"));
    EXPECT_FALSE(cizildi("cae.sekme.tanim"));
}

TEST_F(CaePaneli, SonucSekmesiKayitliSonuclaEtkin) {
    ac();
    pkare();
    ASSERT_TRUE(cizildi("cae.sekme.sonuc"));
    EXPECT_FALSE(etkin("cae.sekme.sonuc"));
    EXPECT_TRUE(etkin("cae.sekme.tanim"));
    // a stored result that cannot be decoded still enables the tab
    bayt_kaydet(A, {'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'});
    pkare();
    EXPECT_TRUE(etkin("cae.sekme.sonuc"));
    // Only here does decoding matter: eight X bytes are no valid result, so the tab opens on the
    // same line as an analysis without one.
    ptikla("cae.sekme.sonuc");
    EXPECT_EQ(c().sekme, Sekme::Sonuc);
    EXPECT_EQ(metin("cae.sonuc_yok"), "Sonuç yok.");
}

TEST_F(CaePaneli, SonucSekmesineTiklamakRevizyonuArtirir) {
    sonuc_kaydet(A, statik_sonuc());
    ac();
    // Set by hand, so that the click below is a real change of tab whatever tab opening the
    // analysis has chosen.
    c().sekme = Sekme::Tanim;
    // Opening and the first draw may move the counters themselves. These frames get that over with
    // before the starting values are read.
    kare();
    kare();
    const auto rev = u().revizyon;
    const auto cnt = c().gosterim_sayaci;
    // the press frame, then the release frame clicks
    ASSERT_TRUE(ustune_gel("cae.sekme.sonuc"));
    // One frame with the pointer resting on the tab comes before the press, because ImGui gives a
    // press to the item it already knows to be hovered.
    kare();
    ekran.fare_basili = true;
    kare();
    // Pressing alone must not count as a change; the revision moves once the button is let go.
    EXPECT_EQ(u().revizyon, rev);
    ekran.fare_basili = false;
    const auto cnt_tik = c().gosterim_sayaci;
    kare();
    EXPECT_EQ(c().sekme, Sekme::Sonuc);
    EXPECT_EQ(u().revizyon, rev + 1);
    // the click itself adds nothing to the display counter (the first decode may)
    EXPECT_EQ(cnt_tik, cnt);
}

TEST_F(CaePaneli, AdYazmakYalnizOKaredeGunceller) {
    ac();
    pkare();
    ASSERT_TRUE(ekran.tikla("cae.ad", panel_fn()));
    // Drops the frames of the click that focused the field, so that index 0 below is the frame of
    // the typed character.
    eylem_kareleri.clear();
    // The character is fed to one frame only. Were it delivered again, the name would end in "aa"
    // and the second and third frames would queue updates too.
    ekran.karakterler = std::u32string(1, U'a');
    pkare();
    pkare();
    pkare();
    // One list is kept for each panel frame, also when it is empty, so the position in
    // eylem_kareleri tells in which frame an action was queued.
    ASSERT_EQ(eylem_kareleri.size(), 3u);
    ASSERT_EQ(eylem_kareleri[0].size(), 1u);
    const auto* g = al<Eylem::Guncelle>(eylem_kareleri[0][0]);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->analiz.ad, "Doğrusal statik 1a");
    EXPECT_TRUE(eylem_kareleri[1].empty());
    EXPECT_TRUE(eylem_kareleri[2].empty());
    EXPECT_EQ(kayitli().ad, "Doğrusal statik 1a");
}

TEST_F(CaePaneli, DuzenlemeVeCozAyniKaredeCozOnce) {
    // A definition that the panel itself edits in every frame it is drawn (an element size
    // below 0.01 is raised): the click on "▶ Çöz" and the edit fall into one frame. (A typed
    // character and a click cannot: the press already takes the text field's focus.)
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}};
    ac();
    // The size is corrected only while its field is drawn, so the mesh section has to be open
    // first.
    ptikla("cae.bolum.ag");
    // Written after the section was opened: the frames of that click still carry out their actions
    // and would already have stored the raised size.
    kayitli().ag.boyut = 0.005;
    // From here on nothing is stored, so each frame finds 0.005 again and queues the correction
    // again. That is what puts an edit into the frame of the click.
    uygula = false;
    const auto e = ptikla("cae.coz");
    // A click takes several frames, and those without the solve hold just the correction. The loop
    // keeps the frame whose list contains the solve.
    std::vector<Eylem> tik;
    for (const auto& k : eylem_kareleri)
        if (std::any_of(k.begin(), k.end(), [](const Eylem& x) { return al<Eylem::Coz>(x); }))
            tik = k;
    ASSERT_EQ(tik.size(), 2u);
    // The order in the queue is part of the contract: the solve stands first and the update
    // second, though both come from one frame. The update carries 0.005 raised to 0.01.
    EXPECT_TRUE(al<Eylem::Coz>(tik[0]));
    const auto* g = al<Eylem::Guncelle>(tik[1]);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->analiz.ag.boyut, 0.01);
}

TEST_F(CaePaneli, KopyaMenusuTekAnaliz) {
    ac();
    uygula = false;
    ptikla("cae.kopyala");
    EXPECT_EQ(metin("cae.kopyala.bilgi"),
              "Malzeme, ağ ayarı ve koşullar kopyalanır;\nhedef türde geçersiz koşullar atlanır.");
    EXPECT_EQ(metin("cae.kopyala.yeni"), "Yeni analiz olarak");
    const char* turler[] = {"Doğrusal statik", "Modal (doğal frekans)", "Isıl (kararlı hal)",
                            "Doğrusal burkulma"};
    // The rows are keyed by position in the list of kinds, so row 1, clicked below, is the modal
    // one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(metin("cae.kopyala.yeni." + std::to_string(i)), turler[i]);
    // The part has no other analysis, so there is nothing to copy into and the whole second half
    // of the menu is left out, heading included.
    EXPECT_FALSE(cizildi("cae.kopyala.mevcut"));
    // a click queues the matching copy and closes the menu
    const auto e = ptikla("cae.kopyala.yeni.1");
    ASSERT_EQ(e.size(), 1u);
    const auto* k = al<Eylem::Kopyala>(e[0]);
    ASSERT_TRUE(k);
    // A target given as a kind asks for a new analysis; the next test passes an analysis number in
    // the same type to mean an existing one.
    EXPECT_EQ(k->hedef, cae_oturum::KopyaHedefi(AnalizTuru::modal));
    EXPECT_FALSE(cizildi("cae.kopyala.yeni"));
}

TEST_F(CaePaneli, KopyaMenusuAyniParcaninAnalizleri) {
    const auto M = analiz(P, AnalizTuru::modal);
    // A second part with its own thermal analysis. It must not turn up in the menu, which is
    // limited to the part of the open analysis.
    const auto Q = kutu_ekle(std::nullopt, 10, 10, 10);
    analiz(Q, AnalizTuru::isil);
    ac();
    uygula = false;
    ptikla("cae.kopyala");
    EXPECT_EQ(metin("cae.kopyala.mevcut"), "Var olan analize aktar");
    // The dot at the end of the prefix keeps the heading "cae.kopyala.mevcut" out, so only the
    // rows are collected.
    std::vector<std::string> mevcut;
    for (const auto& k : bilesen::kaydedici().kayitlar)
        if (k.anahtar.starts_with("cae.kopyala.mevcut.")) mevcut.push_back(k.metin);
    // One row is left: the open analysis is not offered as its own target and the other part's is
    // filtered out. The label is the name followed by the kind in brackets, which reads doubled
    // here because the default name already contains the kind.
    EXPECT_EQ(mevcut,
              std::vector<std::string>{"Modal (doğal frekans) 1 (Modal (doğal frekans))"});
    // These rows are keyed by analysis number and not by position, so a key still means the same
    // target when the list changes.
    const auto e = ptikla("cae.kopyala.mevcut." + std::to_string(M));
    ASSERT_EQ(e.size(), 1u);
    const auto* k = al<Eylem::Kopyala>(e[0]);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->hedef, cae_oturum::KopyaHedefi(M));
    EXPECT_FALSE(cizildi("cae.kopyala.mevcut"));
}

TEST_F(CaePaneli, KapatDugmesi) {
    ac();
    uygula = false;
    const auto e = ptikla("cae.kapat");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_TRUE(al<Eylem::Kapat>(e[0]));
}

TEST_F(CaePaneli, KullaniciMetniOldugeGibiCizilir) {
    // names with "##", "%s" and thousands of characters are drawn literally
    const std::string uzun(3000, 'x');
    // In ImGui "##" hides the rest of a label and a percent sign in a format string asks for an
    // argument. User text must therefore be passed as plain data; "P##1 %s%n" would otherwise lose
    // its end or be read as a format.
    ASSERT_TRUE(u().oturum.parca_ayarla(P, "P##1 %s%n", std::nullopt, std::nullopt));
    kayitli().ad = "A##b %s";
    kayitli().malzeme.ad = uzun;
    const auto M = analiz(P, AnalizTuru::modal);
    kayitli(M).ad = "%d###x";
    ac();
    uygula = false;
    ptikla("cae.kopyala");
    EXPECT_EQ(metin("cae.tur"), "Doğrusal statik • P##1 %s%n");
    EXPECT_EQ(metin("cae.ad"), "A##b %s");
    EXPECT_EQ(metin("cae.malzeme"), uzun);
    EXPECT_EQ(metin("cae.kopyala.mevcut." + std::to_string(M)),
              "%d###x (Modal (doğal frekans))");
    // Drawing such names must not make the panel believe that something was edited, not even with
    // the 3000 character material name.
    EXPECT_TRUE(tum_eylemler().empty());
    // a very long part name is cut before the copy button, which stays in the panel
    ASSERT_TRUE(u().oturum.parca_ayarla(P, uzun, std::nullopt, std::nullopt));
    // Closes the copy menu by emptying ImGui's popup stack directly, which spares a click that
    // could hit something else.
    ImGui::GetCurrentContext()->OpenPopupStack.resize(0);
    pkare();
    EXPECT_EQ(metin("cae.tur"), "Doğrusal statik • " + uzun);
    // The record keeps the full text even when the drawing is cut, so the cut shows only in the
    // box: the right edge of the row must not pass the left edge of the button.
    EXPECT_LE(ekran.bul("cae.tur")->x1, ekran.bul("cae.kopyala")->x0);
    EXPECT_LE(ekran.bul("cae.kopyala")->x1, 1280.0f);
}

// A driver that reports one stage, waits for the cancel flag (at most 30 s) and gives up.
TEST_F(CaePaneli, CozumSatiriVeIptal) {
    // A support and a load make the definition valid; without them the solve would be refused and
    // no job would start.
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}};
    // Stands in for the solver and runs on the solve thread. It looks at the flag every 2 ms; the
    // 30 s limit lets the thread end even if the cancel never arrives.
    u().cozum_surucusu = [](const tanim::Analiz&, const HacimAgi&,
                            const cozum::Ilerleme& il) -> Netice<Sonuc> {
        il.bildir("Deneme aşaması");
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!il.iptal_istendi() && std::chrono::steady_clock::now() < son)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Hata{"İptal edildi"};
    };
    ac();
    // Starts the solve without a click, so the test does not depend on the button here.
    u().cae_eylemleri({Eylem::Coz{}});
    ASSERT_TRUE(c().cozum_isi);
    // One deadline for both waits of this test, the one for the stage and the one for the outcome
    // at the end.
    const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The solve thread writes the stage text while this loop reads it, so it is read through ile,
    // which hands out a copy of the string. If the time runs out, the comparison of the drawn text
    // below fails.
    while (c().cozum_isi->ilerleme->ile([](std::string& s) { return s; }) != "Deneme aşaması" &&
           std::chrono::steady_clock::now() < son)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // a clock reading earlier than the start shows 0 seconds
    c().cozum_isi->baslangic = std::chrono::steady_clock::now() + std::chrono::hours(1);
    uygula = false;
    // The start now lies an hour ahead, which makes the elapsed time negative. It must be shown as
    // 0, and the text also stays the same however slow the machine is.
    pkare();
    EXPECT_EQ(metin("cae.cozum"), "Deneme aşaması (0 sn)");
    EXPECT_TRUE(cizildi("cae.cozum.donen"));
    EXPECT_FALSE(etkin("cae.coz"));
    // Deleting stays possible while a solve runs; only a second solve is blocked.
    EXPECT_TRUE(etkin("cae.sil"));
    // 3.5 s since the start reads 3 (a frame held up past the next whole second by a loaded
    // machine is drawn again)
    for (int deneme = 0; deneme < 100; ++deneme) {
        // Taken before the frame, so it bounds the time the panel saw. If the frame is done within
        // 400 ms, the elapsed time lies between 3.5 and 3.9 s and must read 3.
        const auto once = std::chrono::steady_clock::now();
        c().cozum_isi->baslangic = once - std::chrono::milliseconds(3500);
        pkare();
        if (std::chrono::steady_clock::now() - once < std::chrono::milliseconds(400)) break;
    }
    EXPECT_EQ(metin("cae.cozum"), "Deneme aşaması (3 sn)");
    // the press frame still shows the stage; the frame of the release, which clicks, already
    // shows the cancel under way
    c().cozum_isi->baslangic = std::chrono::steady_clock::now() + std::chrono::hours(1);
    pkare();
    ASSERT_TRUE(ekran.bul("cae.iptal"));
    // A copy and not a pointer, since the frames below record the button anew and its old top edge
    // is still needed for comparison.
    const bilesen::Kayit dugme = *ekran.bul("cae.iptal");
    ekran.fare_x = (dugme.x0 + dugme.x1) / 2;
    ekran.fare_y = (dugme.y0 + dugme.y1) / 2;
    pkare();
    ekran.fare_basili = true;
    pkare();
    // Holding the button down does not cancel yet; the shared flag is set on release.
    EXPECT_FALSE(c().cozum_isi->iptal->load());
    EXPECT_EQ(metin("cae.cozum"), "Deneme aşaması (0 sn)");
    ekran.fare_basili = false;
    pkare();
    // Actions are not carried out at this point and the flag is set all the same: the panel writes
    // it directly, without going through the queue.
    EXPECT_TRUE(c().cozum_isi->iptal->load());
    EXPECT_EQ(metin("cae.cozum"), "İptal ediliyor… (0 sn)");
    // the button keeps its place, under the text
    EXPECT_EQ(ekran.bul("cae.iptal")->y0, dugme.y0);
    EXPECT_GE(ekran.bul("cae.iptal")->y0, ekran.bul("cae.cozum")->y1);
    // Further clicks while the solver is still winding down must change nothing: no action, the
    // same job, the flag still set and the same text.
    for (int i = 0; i < 3; ++i) {
        const auto e = ptikla("cae.iptal");
        EXPECT_TRUE(e.empty());
        ASSERT_TRUE(c().cozum_isi);
        EXPECT_TRUE(c().cozum_isi->iptal->load());
        EXPECT_EQ(metin("cae.cozum"), "İptal ediliyor… (0 sn)");
    }
    // the driver gives up; the hand-off shows its text in red
    while (c().cozum_isi && std::chrono::steady_clock::now() < son) {
        // A full frame rather than a panel frame, because the workbench takes over the outcome and
        // drops the job there. Drawing the panel alone would never end this loop.
        kare();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(c().cozum_isi);
    // A cancel ends the same way as any failed solve: the text returned by the driver becomes the
    // error of the panel.
    EXPECT_EQ(c().hata, "İptal edildi");
    pkare();
    EXPECT_EQ(metin("cae.hata"), "İptal edildi");
    EXPECT_TRUE(renkli("cae.hata", rgb(180, 30, 30)));
    EXPECT_FALSE(cizildi("cae.cozum"));
}

// "İptal" while the real solve thread meshes the part: the mesher gives up, the outcome is the
// cancel, and no mesh reaches the driver. The test waits for the stage, then for the outcome.
TEST_F(CaePaneli, AgOlusturulurkenIptal) {
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}};
    kayitli().ag = {3.5, 3};
    // Atomic because the driver would set it on the solve thread while the test reads it on its
    // own.
    std::atomic<bool> cagrildi{false};
    // Must never run. The cancel has to take effect before meshing hands over to the driver, and
    // the flag would reveal it if it did not.
    u().cozum_surucusu = [&](const tanim::Analiz&, const HacimAgi&,
                             const cozum::Ilerleme&) -> Netice<Sonuc> {
        cagrildi = true;
        return Hata{"çağrılmamalıydı"};
    };
    ac();
    u().cae_eylemleri({Eylem::Coz{}});
    ASSERT_TRUE(c().cozum_isi);
    // Reads through the job pointer, so it may be used only while the job exists. That holds until
    // the first full frame further down, since waiting draws no frames.
    const auto asama = [&] { return c().cozum_isi->ilerleme->ile([](std::string& s) { return s; }); };
    const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (asama() != "Ağ oluşturuluyor" && std::chrono::steady_clock::now() < son)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Also catches the case in which meshing was over before the loop looked, where the cancel
    // would test something else.
    ASSERT_EQ(asama(), "Ağ oluşturuluyor");
    uygula = false;
    ptikla("cae.iptal");
    // The start is the real one here, so the number of seconds is left open and only the beginning
    // of the text is compared.
    EXPECT_TRUE(metin("cae.cozum").starts_with("İptal ediliyor… (")) << metin("cae.cozum");
    while (c().cozum_isi && std::chrono::steady_clock::now() < son) {
        kare();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(c().cozum_isi);
    // The text is the same as when the driver itself gives up, so the user cannot tell in which
    // stage the cancel arrived.
    EXPECT_EQ(c().hata, "İptal edildi");
    EXPECT_FALSE(cagrildi);
}

// ============================================================================================
// Definitions tab
// ============================================================================================

TEST_F(CaePaneli, EkleMenusuAnalizTurunce) {
    // The offered conditions and their order for each kind. Static and buckling share one list;
    // modal gets the supports alone and thermal gets no mechanical condition at all.
    const std::pair<AnalizTuru, std::vector<std::string>> durumlar[] = {
        {AnalizTuru::modal, {"Ankastre mesnet", "Sürtünmesiz mesnet"}},
        {AnalizTuru::isil, {"Sıcaklık", "Isı akısı", "Taşınım", "Isı üretimi"}},
        {AnalizTuru::statik,
         {"Ankastre mesnet", "Sürtünmesiz mesnet", "Kuvvet", "Basınç", "Yerçekimi"}},
        {AnalizTuru::burkulma,
         {"Ankastre mesnet", "Sürtünmesiz mesnet", "Kuvvet", "Basınç", "Yerçekimi"}},
    };
    for (const auto& [tur, beklenen] : durumlar) {
        ac(analiz(P, tur));
        uygula = false;
        ptikla("cae.ekle");
        std::vector<std::string> sunulan;
        // Collected in drawing order, so the comparison covers the order and rows that should not
        // be there, besides missing ones.
        for (const auto& k : bilesen::kaydedici().kayitlar)
            if (k.anahtar.starts_with("cae.ekle.")) sunulan.push_back(k.metin);
        EXPECT_EQ(sunulan, beklenen) << static_cast<int>(tur);
        // The menu of this round has to be gone before the next analysis is opened, or its popup
        // would still be open when the button is clicked again.
        ImGui::GetCurrentContext()->OpenPopupStack.resize(0);
    }
}

TEST_F(CaePaneli, EkleSeciliYuzlerle) {
    const auto Q = kutu_ekle(std::nullopt, 10, 10, 10);
    // Four entries of which two count: face 4 of P is there twice, the third entry belongs to the
    // other part and the fourth has no face number. The raw edit therefore holds 4 and 4.
    u().secim = {{P, 4, 0, 0}, {P, 4, 0, 0}, {Q, 2, 0, 0}, {P, 0, 3, 0}};
    ac();
    uygula = false;
    ptikla("cae.ekle");
    // Read after the menu is open, so that the difference below comes from adding the condition
    // alone.
    const auto cnt = c().gosterim_sayaci;
    // the row as the frame of the click draws it, from the edit copy
    std::vector<std::string> satirlar;
    eylem_kareleri.clear();
    // Draws the panel with a function that notes the row in each frame. As nothing is stored, the
    // row exists only in the frame of the click, on the panel's working copy, and exactly one text
    // may be collected.
    ASSERT_TRUE(ekran.tikla("cae.ekle." + std::to_string(static_cast<int>(KosulTuru::Kuvvet)),
                            [&] {
                                panel_govdesi();
                                if (cizildi("cae.kosul.0"))
                                    satirlar.push_back(metin("cae.kosul.0"));
                            }));
    EXPECT_EQ(satirlar, std::vector<std::string>{"Kuvvet (2 yüz)"});
    const auto e = tum_eylemler();
    EXPECT_EQ(c().gosterim_sayaci, cnt + 1);
    // The new condition is selected at once, so its editor opens without another click.
    EXPECT_EQ(c().secili_kosul, 0u);
    ASSERT_FALSE(e.empty());
    const auto* g = al<Eylem::Guncelle>(e.front());
    ASSERT_TRUE(g);
    ASSERT_EQ(g->analiz.kosullar.size(), 1u);
    const auto* k = std::get_if<Kosul::Kuvvet>(&g->analiz.kosullar[0].cesit);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->yuzler, (tanim::Yuzler{4, 4}));
    // The starting value of a new force: 1000 downwards along Y, so that it is not a load of zero.
    EXPECT_EQ(k->f, (tanim::Vektor{0, -1000, 0}));
    // the action carried out stores the faces sorted without repeats; the row and the editor
    u().cae_eylemleri({e.front()});
    pkare();
    EXPECT_EQ(metin("cae.kosul.0"), "Kuvvet (1 yüz)");
    EXPECT_EQ(metin("cae.duzenleyici.ad"), "Kuvvet");
    EXPECT_EQ(metin("cae.duzenleyici.yuzler"), "Yüzler: 4");
    // The button counts the selection as it is, the repeated face included, so it says 2 while the
    // stored condition has a single face.
    EXPECT_EQ(metin("cae.duzenleyici.ata"), "Seçili 2 yüzü ata");
    EXPECT_EQ(metin("Toplam kuvvet.Y"), "-1000");
    ASSERT_EQ(kayitli().kosullar.size(), 1u);
    // Storing turned 4 and 4 into a single 4. Code that reads the queued action must not rely on
    // this, since the cleaning up happens when it is carried out.
    EXPECT_EQ(*kayitli().kosullar[0].yuzler(), (tanim::Yuzler{4}));
}

TEST_F(CaePaneli, EkleSecimsizYuzsuzKosul) {
    ac();
    ptikla("cae.ekle");
    // Actions are carried out in this test, so the condition without faces really is stored. It
    // may exist, but it blocks the solve.
    ptikla("cae.ekle." + std::to_string(static_cast<int>(KosulTuru::Kuvvet)));
    pkare();
    EXPECT_EQ(metin("cae.kosul.0"), "Kuvvet (0 yüz)");
    EXPECT_EQ(metin("cae.duzenleyici.yuzler"), "Yüz yok");
    EXPECT_EQ(metin("cae.duzenleyici.ata"), "Seçili 0 yüzü ata");
    // With nothing selected, assigning would only empty the face list, so the button is disabled.
    EXPECT_FALSE(etkin("cae.duzenleyici.ata"));
    // The warning begins with the name of the condition at fault, which tells the user which row
    // to open.
    EXPECT_EQ(metin("cae.uyari"), "⚠ Kuvvet: en az bir yüz seçilmeli");
    EXPECT_TRUE(renkli("cae.uyari", rgb(160, 90, 0)));
    EXPECT_FALSE(etkin("cae.coz"));
}

// The hint takes the place of the rows while the list is empty and names both steps, selecting
// faces and adding.
TEST_F(CaePaneli, KosulsuzIpucu) {
    ac();
    pkare();
    EXPECT_EQ(metin("cae.ipucu"),
              "Henüz koşul yok. Yüzleri görünümde seçip (Ctrl ile çoklu) Ekle'ye basın.");
    EXPECT_TRUE(renkli("cae.ipucu", rgb(100, 100, 100)));
}

TEST_F(CaePaneli, SatirTiklamasiDuzenleyiciVeSecim) {
    kayitli().kosullar = {Kosul::Sabit{{3, 5}}, Kosul::Yercekimi{{0, -9.81, 0}}};
    ac();
    uygula = false;
    pkare();
    // the bullet in the kind's colour
    EXPECT_EQ(metin("cae.kosul.0.madde"), "●");
    EXPECT_TRUE(renkli("cae.kosul.0.madde", rgb(38, 89, 242)));
    EXPECT_TRUE(renkli("cae.kosul.1.madde", rgb(216, 191, 25)));
    EXPECT_EQ(metin("cae.kosul.1"), "Yerçekimi");
    // What a click on the row should select: faces 3 and 5 of the analysed part, in the order of
    // the condition.
    const std::vector<form::Secim> beklenen{{P, 3, 0, 0}, {P, 5, 0, 0}};
    // The first round opens the editor and the second, on the same row, closes it. Both select the
    // faces again and raise the display counter by one, because the highlight in the view changes
    // either way.
    for (int tur = 0; tur < 2; ++tur) {
        const auto cnt = c().gosterim_sayaci;
        const auto e = ptikla("cae.kosul.0");
        EXPECT_EQ(c().gosterim_sayaci, cnt + 1);
        EXPECT_EQ(c().secili_kosul, tur == 0 ? std::optional<std::size_t>(0) : std::nullopt);
        ASSERT_EQ(e.size(), 1u);
        const auto* s = al<Eylem::Sec>(e[0]);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->secim, beklenen);
        // Draws once more so that the editor and the mark on the row are checked in a frame that
        // begins with the new state.
        pkare();
        EXPECT_EQ(cizildi("cae.duzenleyici.ad"), tur == 0);
        EXPECT_EQ(ekran.bul("cae.kosul.0")->secili, tur == 0);
    }
    // a whole-body condition leaves the selection alone
    const auto e = ptikla("cae.kosul.1");
    // Gravity has no faces. Queuing an empty selection would throw away what the user had picked,
    // so no action is sent.
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(c().secili_kosul, 1u);
    pkare();
    EXPECT_EQ(metin("cae.duzenleyici.ad"), "Yerçekimi");
    EXPECT_FALSE(cizildi("cae.duzenleyici.yuzler"));
    EXPECT_EQ(metin("İvme.Y"), "-9.81");
}

TEST_F(CaePaneli, SilSimgesiSatiriKaldirir) {
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kayar{{2}}, Kosul::Basinc{{3}, 2}};
    ac();
    // The last row is selected and the one before it is removed. The pressure then moves from
    // index 2 to 1 and the old index would point past the end.
    c().secili_kosul = 2;
    uygula = false;
    pkare();
    const auto cnt = c().gosterim_sayaci;
    const auto e = ptikla("cae.kosul.1.sil");
    ASSERT_EQ(e.size(), 1u);
    const auto* g = al<Eylem::Guncelle>(e[0]);
    ASSERT_TRUE(g);
    const std::vector<Kosul> kalan{Kosul::Sabit{{1}}, Kosul::Basinc{{3}, 2}};
    EXPECT_EQ(g->analiz.kosullar, kalan);
    // The selection is dropped rather than moved along, so an index can never end up on a
    // neighbouring condition.
    EXPECT_FALSE(c().secili_kosul);
    EXPECT_EQ(c().gosterim_sayaci, cnt + 1);
    EXPECT_FALSE(cizildi("cae.duzenleyici.ad"));
}

TEST_F(CaePaneli, DuzenleyiciSecimiAtarVeBasincNotu) {
    kayitli().kosullar = {Kosul::Basinc{{1}, 1}};
    // Given as 6 and 2 on purpose: the stored list comes out as 2 and 6, and face 1 from before is
    // replaced, not kept beside them.
    u().secim = {{P, 6, 0, 0}, {P, 2, 0, 0}};
    ac();
    c().secili_kosul = 0;
    pkare();
    EXPECT_EQ(metin("cae.duzenleyici.not"), "Pozitif değer yüzeye doğru bastırır.");
    const auto cnt = c().gosterim_sayaci;
    ptikla("cae.duzenleyici.ata");
    EXPECT_EQ(c().gosterim_sayaci, cnt + 1);
    EXPECT_EQ(*kayitli().kosullar[0].yuzler(), (tanim::Yuzler{2, 6}));
    // an index past the end (the list shrank) opens no editor and stays
    c().secili_kosul = 5;
    // The panel has to compare the index with the list length before it reads the condition; 5 is
    // well past a list of one.
    pkare();
    EXPECT_FALSE(cizildi("cae.duzenleyici.ad"));
    EXPECT_EQ(c().secili_kosul, 5u);
}

TEST_F(CaePaneli, MalzemeOzelVeKutuphane) {
    const auto kutuphane = tanim::Malzeme::kutuphane();
    const auto al6061 = std::find_if(kutuphane.begin(), kutuphane.end(), [](const auto& m) {
        return m.ad == "Alüminyum 6061-T6";
    });
    ASSERT_NE(al6061, kutuphane.end());
    // Starts from an untouched library material, so that the added mark in the name comes from the
    // edit below.
    kayitli().malzeme = *al6061;
    ac();
    pyaz("Poisson oranı", U"0.3");
    // Changing a single value marks the material as the user's own while its origin stays
    // readable.
    EXPECT_EQ(kayitli().malzeme.ad, "Alüminyum 6061-T6 (özel)");
    EXPECT_DOUBLE_EQ(kayitli().malzeme.nu, 0.3);
    pyaz("Poisson oranı", U"0.31");
    // A second edit finds the mark already there and must not add another one.
    EXPECT_EQ(kayitli().malzeme.ad, "Alüminyum 6061-T6 (özel)");
    EXPECT_DOUBLE_EQ(kayitli().malzeme.nu, 0.31);
    // the library row again: name and values back
    ptikla("cae.malzeme");
    // The library rows are keyed by their position in the library, hence the distance from its
    // beginning.
    ptikla("cae.malzeme." + std::to_string(al6061 - kutuphane.begin()));
    EXPECT_EQ(kayitli().malzeme, *al6061);
    pkare();
    EXPECT_EQ(metin("cae.malzeme"), "Alüminyum 6061-T6");
}

TEST_F(CaePaneli, ModSayisiSinirlanir) {
    const auto M = analiz(P, AnalizTuru::modal);
    const auto B = analiz(P, AnalizTuru::burkulma);
    // The limits depend on the kind: 1 to 50 for modal and 1 to 20 for buckling. The count is
    // unsigned, so -5 must be limited before it is converted, or it would wrap to a huge number
    // and come out as the upper limit.
    const std::tuple<std::uint64_t, std::u32string, std::uint32_t> durumlar[] = {
        {M, U"0", 1}, {M, U"99", 50}, {M, U"-5", 1}, {B, U"30", 20}};
    for (const auto& [id, yazi, beklenen] : durumlar) {
        ac(id);
        pyaz("cae.mod_sayisi", yazi);
        EXPECT_EQ(kayitli(id).mod_sayisi, beklenen);
    }
    // A static analysis has no modes, so the field is missing altogether and not merely disabled.
    ac(A);
    pkare();
    EXPECT_FALSE(cizildi("cae.mod_sayisi"));
}

TEST_F(CaePaneli, OtomatikElemanBoyuKapatilinca) {
    const auto kup = kutu_ekle(std::nullopt, 100, 100, 100);
    const auto kucuk = kutu_ekle(std::nullopt, 0.5, 0.5, 0.5);  // diagonal ≈ 0.87 mm
    const auto bos = *u().oturum.parca_ekle(std::nullopt);
    // Suggested size is a twentieth of the part's diagonal. The 100 mm cube has √30000 ≈ 173.2,
    // giving about 8.66. The small one would get 0.87 / 20 ≈ 0.043 and is raised to 0.1. The part
    // without a body has no diagonal and gets 5.
    const std::pair<std::uint64_t, double> durumlar[] = {
        {kup, std::sqrt(30000.0) / 20}, {kucuk, 0.1}, {bos, 5.0}};
    for (const auto& [parca, beklenen] : durumlar) {
        const auto id = analiz(parca, AnalizTuru::statik);
        ac(id);
        ptikla("cae.bolum.ag");
        ASSERT_TRUE(cizildi("cae.otomatik"));
        EXPECT_TRUE(ekran.bul("cae.otomatik")->secili);
        ptikla("cae.otomatik");
        // The tolerance is relative to the expected size, so the tiny part is checked as strictly
        // as the large one.
        EXPECT_NEAR(kayitli(id).ag.boyut, beklenen, 1e-5 * beklenen) << parca;
        EXPECT_FALSE(ekran.bul("cae.otomatik")->secili);
        EXPECT_TRUE(cizildi("Eleman boyu"));
        ptikla("cae.bolum.ag");  // closes the section again for the next case
    }
}

TEST_F(CaePaneli, ElemanBoyuVeIncelik) {
    kayitli().ag.boyut = 4;
    ac();
    ptikla("cae.bolum.ag");
    // A stored size of 0 means automatic, as the next step shows. A typed 0 is nevertheless raised
    // to 0.01, so the field cannot switch the mode by accident; only the checkbox does that.
    for (const std::u32string yazi : {U"0", U"-2"}) {
        pyaz("Eleman boyu", yazi);
        EXPECT_DOUBLE_EQ(kayitli().ag.boyut, 0.01);
    }
    ptikla("cae.otomatik");
    EXPECT_EQ(kayitli().ag.boyut, 0.0);
    EXPECT_FALSE(cizildi("Eleman boyu"));
    // 9 is above the highest fineness and is stored as 5.
    pyaz("cae.incelik", U"9");
    EXPECT_EQ(kayitli().ag.incelik, 5);
}

TEST_F(CaePaneli, CozVeSilDugmeleri) {
    ac();
    pkare();
    // invalid: no support
    EXPECT_EQ(metin("cae.uyari"), "⚠ En az bir mesnet tanımlanmalı");
    EXPECT_FALSE(etkin("cae.coz"));
    // Deleting does not depend on the definition being valid.
    EXPECT_TRUE(etkin("cae.sil"));
    // valid and idle
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}};
    // The definition was changed in the session directly; the panel must pick it up in the next
    // frame without being reopened.
    pkare();
    EXPECT_FALSE(cizildi("cae.uyari"));
    EXPECT_EQ(metin("cae.coz"), "▶ Çöz");
    EXPECT_TRUE(etkin("cae.coz"));
    EXPECT_TRUE(etkin("cae.sil"));
    // Both buttons are clicked in turn. If the actions were carried out, the first would start a
    // real solve and the second would delete the analysis needed below.
    uygula = false;
    auto e = ptikla("cae.coz");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_TRUE(al<Eylem::Coz>(e[0]));
    e = ptikla("cae.sil");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_TRUE(al<Eylem::Sil>(e[0]));
    // solving
    CozumIsi is;
    // A job put together by hand with no thread behind it, so the running state holds still. The
    // shared objects are filled in because the panel reads through them.
    is.analiz = A;
    is.ilerleme = std::make_shared<Korumali<std::string>>("Başlatılıyor");
    is.iptal = std::make_shared<std::atomic<bool>>(false);
    // An empty outcome means that the solve has not finished.
    is.sonuc = std::make_shared<Korumali<std::optional<Netice<Sonuc>>>>();
    is.baslangic = std::chrono::steady_clock::now();
    c().cozum_isi = is;
    pkare();
    EXPECT_FALSE(etkin("cae.coz"));
    EXPECT_TRUE(etkin("cae.sil"));
    EXPECT_EQ(metin("cae.cozum"), "Başlatılıyor (0 sn)");
}

TEST_F(CaePaneli, SonucDurumSatiri) {
    kayitli().kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{2}, {0, -1000, 0}}};
    ac();
    pkare();
    EXPECT_FALSE(cizildi("cae.durum"));
    sonuc_kaydet(A, statik_sonuc());
    pkare();
    EXPECT_EQ(metin("cae.durum"), "✔ Sonuç güncel");
    // a feature edit changes the signature
    const auto oz = u().oturum.belge.parcalar[0].ozellikler[0].kimlik;
    // Only the name of the feature changes and the shape stays the same. That is already enough to
    // make the stored result count as out of date.
    ASSERT_TRUE(u().oturum.ozellik_degistir(P, oz, std::string("Kutu X"), std::nullopt));
    pkare();
    EXPECT_EQ(metin("cae.durum"), "⚠ Tanım ya da model değişti: sonuç güncel değil");
    {  // wrapped inside the panel, not cut at its edge
        ImGuiWindow* w = ImGui::FindWindowByName("##panel_cae");
        ASSERT_TRUE(w);
        // Points into the records of the last frame, so it is used before the next one is drawn.
        const bilesen::Kayit* k = ekran.bul("cae.durum");
        EXPECT_LE(k->x1, w->InnerClipRect.Max.x);
        // One line would be a single text height; more than one and a half proves that the
        // sentence was wrapped.
        EXPECT_GT(k->y1 - k->y0, 1.5f * ImGui::GetTextLineHeight()) << "two lines";
    }
    // a stored result that cannot be decoded shows neither line (a fresh workbench)
    u().oturum.belge.sonuclar.clear();
    bayt_kaydet(A, {'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'});
    ac();
    pkareler(2);
    EXPECT_FALSE(cizildi("cae.durum"));
    // The failed decoding is reported as an error and the status line stays away, since nothing
    // can be said about how current an unreadable result is.
    EXPECT_EQ(metin("cae.hata"), "Sonuç verisi tanınmadı");
}

// ============================================================================================
// Results tab
// ============================================================================================

TEST_F(CaePaneli, ModalVeBurkulmaSonucu) {
    const auto M = analiz(P, AnalizTuru::modal);
    // The first value has more digits than are shown: 12.34567 must appear as 12.3457, rounded to
    // four decimals, while 20 is filled up to 20.0000.
    sonuc_kaydet(M, modlu_sonuc(AnalizTuru::modal, {12.34567, 20, 31.5}));
    ac(M);
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_EQ(metin("cae.modlar"), "Doğal frekanslar");
    const char* degerler[] = {"12.3457 Hz", "20.0000 Hz", "31.5000 Hz"};
    for (int i = 0; i < 3; ++i) {
        // Keys count from 0 and the visible names from 1.
        EXPECT_EQ(metin("cae.mod." + std::to_string(i)), "Mod " + std::to_string(i + 1));
        EXPECT_EQ(metin("cae.mod." + std::to_string(i) + ".deger"), degerler[i]);
    }
    EXPECT_TRUE(ekran.bul("cae.mod.0")->secili);
    // every name is drawn whole: none is cut at its table cell's edge
    for (int i = 0; i < 3; ++i) {
        const bilesen::Kayit* y = ekran.bul("cae.mod." + std::to_string(i) + ".yazi");
        ASSERT_TRUE(y);
        // The recorded box is as wide as what was really drawn. If it equals the full width of the
        // text, nothing was cut off.
        EXPECT_NEAR(y->x1 - y->x0, ImGui::CalcTextSize(y->metin.c_str()).x, 0.01) << y->metin;
        // The name must also end before its value begins, so the two columns do not run into each
        // other.
        EXPECT_LT(y->x1, ekran.bul("cae.mod." + std::to_string(i) + ".deger")->x0);
    }
    EXPECT_EQ(metin("cae.canlandir"), "Canlandır");
    EXPECT_EQ(metin("cae.sekil"), "Şekil değişimini göster");
    // Mode shapes come without a choice of fields, so the heading and the rows are both missing.
    EXPECT_FALSE(cizildi("cae.alanlar"));
    EXPECT_FALSE(cizildi("cae.alan.0"));
    EXPECT_EQ(metin("cae.ozet.0.ad"), "Mod sayısı");
    EXPECT_EQ(metin("cae.ozet.0.deger"), "3");

    const auto B = analiz(P, AnalizTuru::burkulma);
    sonuc_kaydet(B, modlu_sonuc(AnalizTuru::burkulma, {2.5}));
    ac(B);
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_EQ(metin("cae.modlar"), "Burkulma yük çarpanları");
    // A buckling factor multiplies the applied load and has no unit, so the text says so instead
    // of giving Hz.
    EXPECT_EQ(metin("cae.mod.0.deger"), "2.5000 × yük");

    // twelve modes: "Mod 12" is the widest name and is drawn whole as well
    const auto C = analiz(P, AnalizTuru::modal);
    // Twelve modes give two-digit names, and 1234.5 gives a wide value competing for the same
    // table width.
    sonuc_kaydet(C, modlu_sonuc(AnalizTuru::modal, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1234.5}));
    ac(C);
    c().sekme = Sekme::Sonuc;
    pkare();
    for (int i = 0; i < 12; ++i) {
        const bilesen::Kayit* y = ekran.bul("cae.mod." + std::to_string(i) + ".yazi");
        ASSERT_TRUE(y);
        EXPECT_EQ(y->metin, "Mod " + std::to_string(i + 1));
        EXPECT_NEAR(y->x1 - y->x0, ImGui::CalcTextSize(y->metin.c_str()).x, 0.01) << y->metin;
    }
    EXPECT_EQ(metin("cae.mod.11.deger"), "1234.5000 Hz");
}

TEST_F(CaePaneli, IsilVeStatikSonucu) {
    const auto T = analiz(P, AnalizTuru::isil);
    sonuc_kaydet(T, isil_sonuc());
    ac(T);
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_EQ(metin("cae.alanlar"), "Gösterilen sonuç");
    EXPECT_EQ(metin("cae.alan.0"), "Sıcaklık (°C)");
    EXPECT_EQ(metin("cae.alan.1"), "Isı akısı (W/m²)");
    // A temperature result has no displacement, so every control for the deformed shape is left
    // out. The mesh lines do not depend on it and stay.
    EXPECT_FALSE(cizildi("cae.sekil"));
    EXPECT_FALSE(cizildi("cae.abartma"));
    EXPECT_FALSE(cizildi("cae.canlandir"));
    EXPECT_TRUE(cizildi("cae.cizgiler"));

    sonuc_kaydet(A, statik_sonuc());
    ac(A);
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_EQ(metin("cae.alan.0"), "von Mises gerilmesi (MPa)");
    EXPECT_EQ(metin("cae.alan.2"), "Emniyet katsayısı");
    EXPECT_TRUE(ekran.bul("cae.alan.0")->secili);
    EXPECT_EQ(metin("cae.sekil"), "Şekil değişimini göster");
    EXPECT_TRUE(cizildi("cae.abartma"));
    ptikla("cae.alan.2");
    EXPECT_EQ(c().gosterilen_alan, 2u);
    // Switching the deformed shape off also takes its scale slider away, since there is nothing
    // left to exaggerate.
    ptikla("cae.sekil");
    EXPECT_FALSE(c().sekil_degisimi);
    EXPECT_FALSE(cizildi("cae.abartma"));
}

TEST_F(CaePaneli, GosterimSayaciDegisenKarelerde) {
    sonuc_kaydet(A, statik_sonuc());
    ac();
    c().sekme = Sekme::Sonuc;
    pkareler(2);
    // the slider dragged over three frames with changes and two without
    const bilesen::Kayit* k = ekran.bul("cae.abartma");
    ASSERT_TRUE(k);
    // The position is copied out now, because the record may be gone after the next frame.
    const float y = (k->y0 + k->y1) / 2;
    float x = k->x0 + 10;
    ekran.fare_x = x;
    ekran.fare_y = y;
    pkare();
    ekran.fare_basili = true;
    pkare();  // the press moves the value to the pointer
    // Read after the press, which already moved the value once, so only the drag itself is
    // counted.
    const auto cnt = c().gosterim_sayaci;
    float once = c().abartma;
    int degisen = 0;
    // Three steps move the pointer and two leave it where it is with the button held. The counter
    // must follow the changes of the value, not the frames in which the slider is active.
    for (float dx : {20.0f, 0.0f, 25.0f, 0.0f, 30.0f}) {
        x += dx;
        ekran.fare_x = x;
        pkare();
        if (c().abartma != once) ++degisen;
        once = c().abartma;
    }
    ekran.fare_basili = false;
    pkare();
    EXPECT_EQ(degisen, 3);
    // Three and not four: letting the button go changes no value and must not make the view draw
    // its data again.
    EXPECT_EQ(c().gosterim_sayaci, cnt + 3);
    // clicking the selected radio changes nothing
    const auto cnt2 = c().gosterim_sayaci;
    ptikla("cae.alan.0");
    EXPECT_EQ(c().gosterim_sayaci, cnt2);

    const auto M = analiz(P, AnalizTuru::modal);
    sonuc_kaydet(M, modlu_sonuc(AnalizTuru::modal, {1, 2}));
    ac(M);
    c().sekme = Sekme::Sonuc;
    pkare();
    const auto cnt3 = c().gosterim_sayaci;
    ptikla("cae.mod.0");
    // Choosing the mode that is already shown is no change, just like the field above; only the
    // second mode raises the counter.
    EXPECT_EQ(c().gosterim_sayaci, cnt3);
    ptikla("cae.mod.1");
    EXPECT_EQ(c().secili_mod, 1u);
    EXPECT_EQ(c().gosterim_sayaci, cnt3 + 1);
}

TEST_F(CaePaneli, EskiSonucUyarisi) {
    sonuc_kaydet(A, statik_sonuc());
    ac();
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_FALSE(cizildi("cae.eski"));
    const auto oz = u().oturum.belge.parcalar[0].ozellikler[0].kimlik;
    // Renames a feature after the solve, which changes the model's signature while the stored
    // result remains.
    ASSERT_TRUE(u().oturum.ozellik_degistir(P, oz, std::string("Kutu X"), std::nullopt));
    pkare();
    EXPECT_EQ(metin("cae.eski"), "⚠ Tanım ya da model çözümden sonra değişti; yeniden çözün.");
    EXPECT_TRUE(renkli("cae.eski", rgb(160, 90, 0)));
    // the stale result is still shown in full
    EXPECT_TRUE(cizildi("cae.alan.0"));
}

TEST_F(CaePaneli, SonucYok) {
    ac();
    // The tab cannot be clicked without a result, so it is set directly. The panel still has to
    // cope, for instance when the result disappears while the tab is open.
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_EQ(metin("cae.sonuc_yok"), "Sonuç yok.");
    EXPECT_FALSE(cizildi("cae.alanlar"));
}

TEST_F(CaePaneli, SonucMetinleriOldugeGibi) {
    // These texts come from the stored result and not from the user, but the same rule holds: they
    // are shown literally, even when they look like formats or ImGui labels.
    Sonuc s = statik_sonuc();
    s.alanlar[0].ad = "A##b %s";
    s.alanlar[0].birim = "%n";
    s.ozet = {{"x##y", "%s%s"}};
    sonuc_kaydet(A, s);
    ac();
    c().sekme = Sekme::Sonuc;
    pkare();
    EXPECT_EQ(metin("cae.alan.0"), "A##b %s (%n)");
    EXPECT_EQ(metin("cae.ozet.0.ad"), "x##y");
    EXPECT_EQ(metin("cae.ozet.0.deger"), "%s%s");
}

// ============================================================================================
// Number fields
// ============================================================================================

namespace {

// Tests the number fields on their own, without a session: a bare window with two single fields
// and a vector, whose values are members that the tests set and read directly.
class SayiAlani : public ::testing::Test {
protected:
    SayiAlani() {
        // Runs at the start of a frame, before the fields are drawn. The comma has to become a
        // point before ImGui sees the text, and the key state is copied from enter so that a test
        // can press it by setting the member.
        ekran.once = [this] {
            form::virgulu_noktaya();
            ImGui::GetIO().KeysDown[257] = enter;
        };
    }
    void govde() {
        // A fixed place and size keep the boxes where they are from frame to frame, so a pointer
        // position taken from one frame is still right in the next.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(330, 400));
        ImGui::Begin("##alanlar", nullptr, ImGuiWindowFlags_NoDecoration);
        // Only this field reports into degisti; a change in the other two leaves it untouched.
        degisti = cae_paneli::sayi_alani("Deneme", deger, "mm", hiz);
        cae_paneli::sayi_alani("Poisson oranı", nu, "", 0.005);
        cae_paneli::vektor_alani("Vektör", vektor, "N", 10);
        ImGui::End();
    }
    std::function<void()> fn() {
        return [this] { govde(); };
    }
    // Ctrl+click, the text in one frame (or one character per frame), then Enter.
    void yaz(std::string_view anahtar, const std::u32string& metin, bool tek_tek = false) {
        // Draws once first, because the click looks up the field in the records of the last frame.
        ekran.kare(fn());
        // A plain click on a drag field starts a drag; with Ctrl held ImGui opens it for typing.
        // Ctrl is released again before the text arrives.
        ekran.ctrl = true;
        // A failed assertion leaves only this helper. The calling test goes on and then reports
        // the value that was never typed.
        ASSERT_TRUE(ekran.tikla(anahtar, fn()));
        ekran.ctrl = false;
        if (tek_tek) {
            for (char32_t c : metin) {
                ekran.karakterler = std::u32string(1, c);
                ekran.kare(fn());
            }
        } else {
            ekran.karakterler = metin;
            ekran.kare(fn());
        }
        // Held for one frame and released, so the next call is seen as a new key press.
        enter = true;
        ekran.kare(fn());
        enter = false;
        ekran.kareler(2, fn());
    }

    Basliksiz ekran;
    double deger = 1, nu = 0.3, hiz = 0.1;
    // The order is X, Y, Z, and the starting values are what the vector tests expect to find
    // again.
    std::array<double, 3> vektor{0, -1000, 0};
    bool degisti = false;
    bool enter = false;
};

}  // namespace

TEST_F(SayiAlani, YazilanDegerler) {
    // An expected 1 means that the text was refused and the value from before stays. This covers
    // overflow, also by multiplying with "*", as well as "nan", "inf" and plain letters.
    const std::pair<std::u32string, double> durumlar[] = {
        {U"2.5", 2.5}, {U"12,5", 12.5}, {U"-7", -7}, {U"1e300", 1e300},
        {U"1e999", 1}, {U"*1e999", 1},  {U"nan", 1}, {U"inf", 1}, {U"abc", 1}};
    for (const auto& [metin, beklenen] : durumlar) {
        deger = 1;
        yaz("Deneme", metin);
        // Compared exactly on purpose: a typed number must not pass through a rounded text or a
        // narrower type.
        EXPECT_EQ(deger, beklenen) << std::string(metin.begin(), metin.end());
    }
    // Typed one character per frame the field takes the text so far in every frame: the
    // overflowing last digit goes back to the finite value before it, never to ∞.
    for (const std::u32string metin : {U"1e999", U"*1e999"}) {
        deger = 1;
        yaz("Deneme", metin, true);
        // The text grows through 1e9 and 1e99, which are finite and taken; 1e999 overflows and is
        // refused. With "*" the starting value 1 is multiplied, so the result is the same 1e99.
        EXPECT_EQ(deger, 1e99) << std::string(metin.begin(), metin.end());
    }
    // a vector component follows the same rule
    yaz("Vektör.Z", U"1e999");
    // The component was 0 and stays 0 when the overflowing text is refused.
    EXPECT_EQ(vektor[2], 0.0);
    yaz("Vektör.Z", U"-3,25");
    EXPECT_EQ(vektor[2], -3.25);
}

TEST_F(SayiAlani, GosterimAltiOndalik) {
    // At most six decimals with trailing zeros removed: 1.23456789 becomes 1.234568 and 5 stays
    // "5". A tiny negative number rounds to "0" without a sign, and 1e20 is written out without an
    // exponent.
    const std::pair<double, const char*> durumlar[] = {
        {0.1, "0.1"}, {1.23456789, "1.234568"}, {5, "5"}, {-0.25, "-0.25"}, {0, "0"},
        {-0.0000001, "0"}, {1e20, "100000000000000000000"}};
    for (const auto& [d, beklenen] : durumlar) {
        deger = d;
        ekran.kare(fn());
        EXPECT_EQ(ekran.metin("Deneme"), beklenen);
        // Compares the bytes, which is stricter than == and would even notice a zero that changed
        // its sign. The rounded text must never find its way back into the value.
        EXPECT_EQ(std::memcmp(&deger, &d, sizeof d), 0) << "gösterim değeri değiştirdi";
        EXPECT_EQ(cae_paneli::sayi_metni(d), beklenen);
        EXPECT_FALSE(degisti);
    }
    EXPECT_EQ(ekran.metin("Vektör.Y"), "-1000");
}

TEST_F(SayiAlani, SuruklemeHizinKatlarinda) {
    deger = 5;
    ekran.kare(fn());
    const bilesen::Kayit* k = ekran.bul("Deneme");
    ASSERT_TRUE(k);
    // The pointer starts in the middle of the field, so it lies safely inside when the button goes
    // down.
    float x = (k->x0 + k->x1) / 2;
    const float y = (k->y0 + k->y1) / 2;
    ekran.fare_x = x;
    ekran.fare_y = y;
    ekran.kare(fn());
    ekran.fare_basili = true;
    ekran.kare(fn());
    bool bir_kez = false;
    for (float dx : {13.0f, 24.0f}) {
        x += dx;
        ekran.fare_x = x;
        ekran.kare(fn());
        // The change may be reported in either of the two frames, so they are gathered.
        bir_kez |= degisti;
    }
    ekran.fare_basili = false;
    ekran.kare(fn());
    EXPECT_TRUE(bir_kez);
    // The step is 0.1, so one step up from 5 is 5.1. The distance itself is not checked, only that
    // the value moved, because ImGui may use up the first pixels before a drag begins.
    EXPECT_GT(deger, 5.05);
    // Ten times a multiple of 0.1 is a whole number; the small tolerance allows for binary
    // rounding.
    EXPECT_NEAR(deger * 10, std::round(deger * 10), 1e-8) << deger;
    // A whole number here would suit a coarser step just as well and prove nothing about 0.1.
    EXPECT_NE(deger, std::round(deger));
}

TEST_F(SayiAlani, BosBirimEtiketi) {
    ekran.kare(fn());
    const bilesen::Kayit* alan = ekran.bul("Poisson oranı");
    const bilesen::Kayit* birim = ekran.bul("Poisson oranı.birim");
    ASSERT_TRUE(alan && birim);
    // The label is drawn even without a unit, so fields with and without one keep the same layout.
    EXPECT_EQ(birim->metin, "");
    EXPECT_GE(birim->x0, alan->x1);
    EXPECT_EQ(ekran.metin("Deneme.birim"), "mm");
    EXPECT_EQ(ekran.metin("Vektör.birim"), "N");
    // The components stand in a row below the name of the vector; one pixel of overlap is allowed.
    EXPECT_GE(ekran.bul("Vektör.X")->y0, ekran.bul("Vektör")->y1 - 1);
}

TEST_F(CaePaneli, AbartmaSonsuzKalmaz) {
    sonuc_kaydet(A, statik_sonuc());
    ac();
    c().sekme = Sekme::Sonuc;
    c().abartma = 2.0f;
    pyaz("cae.abartma", U"1e39", false);
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, and would become
    // infinite in this field. The earlier 2 has to stay.
    EXPECT_EQ(c().abartma, 2.0f);
    pyaz("cae.abartma", U"7");
    EXPECT_EQ(c().abartma, 7.0f);  // the slider's range does not clamp typed values
}

// The two symbols taken from Symbola are in the regular face, which the panel draws with.
TEST(YaziTipleri, SymbolaIsaretleriNormalYuzde) {
    Basliksiz ekran;
    const auto& y = yazi_tipleri::yuzler();
    ASSERT_TRUE(y.normal && y.guclu);
    // The lookup without fallback gives null for a missing glyph. The ordinary one would return
    // the replacement glyph and hide the gap.
    for (ImWchar c : {ImWchar(0x29C9), ImWchar(0x2795), ImWchar(0x25B6), ImWchar(0x25CF),
                      ImWchar(0x2714), ImWchar(0x26A0), ImWchar(0x2716)})
        EXPECT_NE(y.normal->FindGlyphNoFallback(c), nullptr) << std::hex << c;
    // The strong face lacks this symbol, so text that uses it must be drawn with the regular one.
    EXPECT_EQ(y.guclu->FindGlyphNoFallback(0x29C9), nullptr);
}

// ============================================================================================
// The error line
// ============================================================================================

TEST_F(CaePaneli, HataSatiriGirdileriDegisinceSilinir) {
    // One step to try on a panel that shows an error: a name for the failure message, the step
    // itself, and whether the error should still be there afterwards.
    struct Vaka {
        const char* ad;
        std::function<void()> degistir;
        bool kalir;
    };
    // The error goes away when what it was about changes: the definition, the part or an undo.
    // Doing nothing or switching tabs keeps it. The order matters, since the undo needs an edit
    // from an earlier row to take back.
    const Vaka durumlar[] = {
        {"değişiklik yok", [] {}, true},
        {"tanım değişti", [this] { pyaz("Yoğunluk", U"1000"); }, false},
        {"parça değişti",
         [this] {
             const auto& p = u().oturum.belge.parcalar.front();
             ASSERT_TRUE(u().oturum.ozellik_degistir(P, p.ozellikler.front().kimlik, std::nullopt,
                                                     model::Tur(model::Tur::Kutu{{}, 90, 60, 40})));
         },
         false},
        {"geri alındı", [this] { u().geri_al(); }, false},
        {"sonuç sekmesine geçildi", [this] { c().sekme = Sekme::Sonuc; }, true},
    };
    // All cases share this one session and build on each other's changes. None of them adds a
    // support, so the solve is refused in every round.
    ac();
    for (const Vaka& d : durumlar) {
        // a solve refused for the definition: the panel's red line
        u().cae_eylemleri({Eylem::Coz{}});
        pkare();
        ASSERT_EQ(metin("cae.hata"), "En az bir mesnet tanımlanmalı") << d.ad;
        d.degistir();
        pkareler(2);
        // Checked twice: that the line is no longer drawn, and that the stored error is really
        // cleared and not just hidden.
        EXPECT_EQ(cizildi("cae.hata"), d.kalir) << d.ad;
        EXPECT_EQ(c().hata.has_value(), d.kalir) << d.ad;
        // The last case leaves the results tab open; the next round has to start from the
        // definitions again.
        c().sekme = Sekme::Tanim;
    }
}

// ============================================================================================
// The copy menu: height and Escape
// ============================================================================================

TEST_F(CaePaneli, KopyaMenusuEkranin3teIkisiniAsmazEscapeKapatir) {
    // Sixty more analyses of the same part make the list far longer than the menu may become.
    for (int i = 0; i < 60; ++i) analiz(P, AnalizTuru::modal);
    ac();
    // Full frames are used from here on, so that Escape also passes through the key handling of
    // the workbench.
    tikla("cae.kopyala");
    kare();
    ImGuiWindow* menu = nullptr;
    // The menu is looked up by its popup flag among ImGui's active windows, which avoids relying
    // on the window name that ImGui makes up for it.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && (w->Flags & ImGuiWindowFlags_Popup)) menu = w;
    ASSERT_TRUE(menu);
    // Two thirds of the 800 pixel screen are 533.3; the half pixel allows for rounding.
    EXPECT_LE(menu->Size.y, 800.0f * 2 / 3 + 0.5f);
    // There is something left to scroll, so the rows that do not fit can still be reached and the
    // limit was really put to use.
    EXPECT_GT(menu->ScrollMax.y, 0.0f);
    ekran.tus(tus::esc);
    kare();
    kare();
    EXPECT_FALSE(ImGui::IsPopupOpen(0u, ImGuiPopupFlags_AnyPopupId));
    EXPECT_FALSE(cizildi("cae.kopyala.yeni.0"));
    // Escape closes the innermost thing only. The same key press must not go on to close the
    // analysis panel behind the menu.
    EXPECT_TRUE(u().cae);
}
