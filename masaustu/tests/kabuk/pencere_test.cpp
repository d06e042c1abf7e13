// The dialog windows in headless frames: the message window, the unsaved-changes window with
// the pending document action, the rename window and the About window.
#include <gtest/gtest.h>

#include <imgui.h>
#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui_internal.h>

#include "kabuk/belge_komutlari.h"
#include "komut_ortami.h"

using namespace komut_test;

namespace {

// The key code that tus takes for Enter, the same value as GLFW_KEY_ENTER.
constexpr int enter = 257;

// Fixture for the tests of the dialog windows. SetUp builds the application and draws one frame; a
// test then sets a request on uyg, such as a message, a pending action or a rename, or causes one
// by key or menu. The window appears when the next frame is drawn and goes once the request is
// cleared, so most tests check the state right after a click and the missing window one kare
// later.
class Pencereler : public KomutTest {
protected:
    void SetUp() override {
        olustur();
        kare();
    }
    // Adds one part, which marks the document as changed and leaves one undo step.
    void degistir() { *uyg->oturum.parca_ekle(std::nullopt); }

    // Clicks the close button in the title bar of the named window.
    void kapat_dugmesi(const char* baslik) {
        // The screen helper needs several frames for a click, so it is handed a function that
        // draws one. A failure here ends only this helper, not the calling test.
        ASSERT_TRUE(ekran.kapat_dugmesi(baslik, [this] { uyg->update(pencere, ekran.girdi); }))
            << baslik;
    }
    bool pencere_acik(const char* baslik) {
        // ImGui still finds a window by name after it has stopped being drawn, so existence alone
        // proves nothing and Active has to be checked.
        ImGuiWindow* w = ImGui::FindWindowByName(baslik);
        return w && w->Active;
    }
};

// ============================================================================================
// Message window
// ============================================================================================

TEST_F(Pencereler, SonMesajOrtadaVeSarili) {
    const std::string uzun(60, 'a');
    std::string metin;
    // Twelve words of 60 letters with a space each make 732 characters, far too many for one line
    // within 420 pixels.
    for (int i = 0; i < 12; ++i) metin += uzun + " ";
    // Replaced by the next call before a frame is drawn: there is one message slot, not a queue.
    uyg->hata("a");
    uyg->hata(metin);
    // The window takes its size from its contents and is centred by that size, so it needs a few
    // frames to settle.
    kareler(3);
    EXPECT_EQ(this->metin("mesaj.metin"), metin);
    const bilesen::Kayit* k = ekran.bul("mesaj.metin");
    ASSERT_TRUE(k);
    EXPECT_LE(k->x1 - k->x0, 420.0f);
    EXPECT_GT(k->y1 - k->y0, 3 * ImGui::GetFontSize());  // wrapped onto several lines
    ImGuiWindow* w = ImGui::FindWindowByName("Tavrin CAD");
    ASSERT_TRUE(w);
    // 640 and 400 are the middle of the 1280 by 800 display; one pixel is allowed for rounding.
    EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 640, 1);
    EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 400, 1);
    // a drag on its title bar does not move it
    ekran.surukle(w->Pos.x + 20, w->Pos.y + 5, w->Pos.x - 100, w->Pos.y + 100,
                   [&] { uyg->update(pencere, ekran.girdi); });
    kare();
    EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 640, 1);
    // a new text replaces the shown one, still centred
    uyg->hata("b");
    kareler(2);
    EXPECT_EQ(this->metin("mesaj.metin"), "b");
    EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 640, 1);
}

TEST_F(Pencereler, TamamMesajiSiler) {
    uyg->hata("%s ## %d");  // shown literally
    kare();
    EXPECT_EQ(metin("mesaj.metin"), "%s ## %d");
    kareler(3);
    EXPECT_TRUE(uyg->mesaj);  // stays until "Tamam"
    // The click clears the message at once, and the window is missing from the next frame on.
    ASSERT_TRUE(tikla("mesaj.tamam"));
    EXPECT_FALSE(uyg->mesaj);
    kare();
    EXPECT_FALSE(cizildi("mesaj.metin"));
}

// ============================================================================================
// Unsaved changes and the pending action
// ============================================================================================

TEST_F(Pencereler, CtrlNAyniKaredeSorar) {
    degistir();
    // No frame is drawn between the key and the checks, so the question must already be part of
    // the frame that handled the key.
    tus(tus::N, tus::ctrl);
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yeni);
    EXPECT_EQ(metin("kaydedilmemis.soru"), "\"Adsız\" kaydedilsin mi?");
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 1u);
    // another request while it is shown only changes the pending number
    tus(tus::O, tus::ctrl);
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Ac);
    // The second shortcut must not reach the file dialog while the question is unanswered.
    EXPECT_TRUE(secici->istekler.empty());
}

TEST_F(Pencereler, KaydetmeYeniBelge) {
    degistir();
    // From here on everything that belongs to the old document gets a value unlike its default, so
    // a field that New forgets to reset would fail below.
    uyg->kamera.perspektif = true;
    uyg->kamera.hedef = {5, 6, 7};
    uyg->kamera.uzaklik = 33;
    uyg->kamera.yonlendir({1, 0, 0}, {0, 1, 0});
    uyg->secim = {form::Secim{1, 1, 0, 0}};
    uyg->aktif_parca = 1;
    uyg->form = form::Form{1, std::nullopt, "", kutu(1, 1, 1)};
    uyg->oturum.belge.ad = "eski";
    tus(tus::N, tus::ctrl);
    // Taken after the shortcut, so the single step in the revision belongs to discarding the old
    // document.
    const auto rev = uyg->revizyon;
    ASSERT_TRUE(tikla("kaydedilmemis.kaydetme"));
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yok);
    EXPECT_EQ(uyg->oturum.belge.ad, "Adsız");
    EXPECT_TRUE(uyg->oturum.belge.parcalar.empty());
    EXPECT_FALSE(uyg->oturum.degisti);
    EXPECT_TRUE(uyg->oturum.geri.empty() && uyg->oturum.ileri.empty());
    EXPECT_FALSE(uyg->oturum.yol);
    // The expected orientation of the starting camera, compared with a tolerance because it is
    // computed.
    const Vek3 ileri{0.49552038835413176, -0.479425538604203, -0.7243001433518016};
    const Vek3 yukari{0.27070402192622417, 0.8775825618903726, -0.3956869717073036};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(uyg->kamera.ileri[i], ileri[i], 1e-12);
        EXPECT_NEAR(uyg->kamera.yukari[i], yukari[i], 1e-12);
        EXPECT_EQ(uyg->kamera.hedef[i], 0.0);
    }
    EXPECT_EQ(uyg->kamera.uzaklik, 200.0);
    // The projection is a setting of the user and not part of the document, so it outlives the
    // reset of the camera.
    EXPECT_TRUE(uyg->kamera.perspektif);
    EXPECT_TRUE(uyg->secim.empty());
    EXPECT_FALSE(uyg->aktif_parca || uyg->form);
    EXPECT_EQ(uyg->revizyon, rev + 1);
    kare();
    EXPECT_FALSE(cizildi("kaydedilmemis.soru"));
    // Discarding must not write a file, neither the document nor a backup.
    EXPECT_TRUE(fs::is_empty(klasor));
}

TEST_F(Pencereler, KaydetIptalEdilirse) {
    degistir();
    tus(tus::O, tus::ctrl);
    // No path is queued, so the save dialog opened by this click is cancelled.
    ASSERT_TRUE(tikla("kaydedilmemis.kaydet"));
    ASSERT_EQ(secici->istekler.size(), 1u);  // the save dialog only; no open dialog
    EXPECT_TRUE(secici->istekler[0].kaydet);
    // A cancelled save drops the pending action instead of carrying it out, so the changes are
    // still there and still count as unsaved.
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yok);
    EXPECT_TRUE(uyg->oturum.degisti);
    EXPECT_EQ(pencere.kapatmalar, 0);
    kare();
    EXPECT_FALSE(cizildi("kaydedilmemis.soru"));
}

TEST_F(Pencereler, KaydetSonraAc) {
    tvn_yaz(klasor / "iki.tvn", 2);
    degistir();
    tus(tus::O, tus::ctrl);
    // The answers are used in order: the first goes to the save dialog, the second to the open
    // dialog that follows it.
    secici->yol_ver(klasor / "yeni");
    secici->yol_ver(klasor / "iki.tvn");
    ASSERT_TRUE(tikla("kaydedilmemis.kaydet"));
    ASSERT_EQ(secici->istekler.size(), 2u);
    EXPECT_EQ(secici->istekler[0], belge_komutlari::istek("Adsız", YolIslemi::FarkliKaydet));
    // The open request already carries the name "yeni", which shows that saving had renamed the
    // document before the pending action ran.
    EXPECT_EQ(secici->istekler[1], belge_komutlari::istek("yeni", YolIslemi::Ac));
    // The first eight bytes of a saved document are this signature, so the file was really written
    // before the other one was opened.
    EXPECT_EQ(dosya_metni(klasor / "yeni.tvn").substr(0, 8), "TAVRINCD");
    EXPECT_EQ(uyg->oturum.yol, klasor / "iki.tvn");
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 2u);
}

TEST_F(Pencereler, Iptal) {
    degistir();
    tus(tus::N, tus::ctrl);
    // Cancelling must leave the document alone, so the revision is compared with the value from
    // when the question was already open.
    const auto rev = uyg->revizyon;
    ASSERT_TRUE(tikla("kaydedilmemis.iptal"));
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yok);
    EXPECT_TRUE(uyg->oturum.degisti);
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(uyg->revizyon, rev);
    EXPECT_TRUE(secici->istekler.empty());
    kare();
    EXPECT_FALSE(cizildi("kaydedilmemis.soru"));
}

TEST_F(Pencereler, KapatmaIstegiVeKaydetme) {
    degistir();
    ekran.girdi.kapatma_istendi = true;
    kare();
    // The window's own close request is called off while the question is open; otherwise the
    // program would end before the answer.
    EXPECT_EQ(pencere.iptaller, 1);
    EXPECT_EQ(uyg->bekleyen, BekleyenIs::Cikis);
    ASSERT_TRUE(tikla("kaydedilmemis.kaydetme"));
    EXPECT_EQ(pencere.kapatmalar, 1);
    // The approval is set together with the close, which happens just once.
    EXPECT_TRUE(uyg->kapatma_onaylandi);
    EXPECT_TRUE(fs::is_empty(klasor));
    EXPECT_TRUE(secici->istekler.empty());
}

TEST_F(Pencereler, AdAlintiIcindeAynen) {
    const std::string ad = "##gizli %s %d " + std::string(3000, 'x');
    uyg->oturum.belge.ad = ad;
    // Setting the pending action directly is enough to bring up the question, even for an
    // unchanged document.
    uyg->bekleyen = BekleyenIs::Yeni;
    kare();
    // format characters are drawn as they are; the long name is cut as in the title
    EXPECT_EQ(metin("kaydedilmemis.soru"), "\"" + ad.substr(0, 200) + "…\" kaydedilsin mi?");
}

// ============================================================================================
// Rename window
// ============================================================================================

TEST_F(Pencereler, YenidenAdlandirma) {
    struct Durum {
        std::u32string yazilan;  // typed into the emptied field once it has the focus
        bool enter;              // Enter, else the "Tamam" button
        std::string ad;
    };
    // An empty name is accepted and spaces at the ends are kept: the name is stored just as it was
    // typed.
    for (const Durum& d : {Durum{U"Mil", true, "Mil"}, Durum{U"", true, ""},
                           Durum{U"  A ", false, "  A "}}) {
        // A fresh application for each case, so the part is the first one and the undo count
        // starts from nothing.
        olustur();
        const auto p = *uyg->oturum.parca_ekle(std::nullopt);
        uyg->oturum.degisti = false;
        uyg->yeniden_adlandir = AdlandirmaIstegi{p, ""};
        kareler(3);  // the field has the focus
        ASSERT_TRUE(ImGui::GetIO().WantTextInput);
        ekran.karakterler = d.yazilan;
        kare();
        // Read after typing, since editing the field must not count as a change of the document;
        // only confirming does.
        const auto rev = uyg->revizyon;
        if (d.enter) {
            tus(enter);
        } else {
            ASSERT_TRUE(tikla("adlandir.tamam"));
        }
        EXPECT_FALSE(uyg->yeniden_adlandir);
        EXPECT_EQ(uyg->oturum.belge.parcalar[0].ad, d.ad);
        EXPECT_EQ(uyg->revizyon, rev + 1);
        EXPECT_TRUE(uyg->oturum.degisti);
        // One step for adding the part and one for the rename, however many characters were typed.
        EXPECT_EQ(uyg->oturum.geri.size(), 2u);
        uyg->geri_al();  // one undo step
        EXPECT_EQ(uyg->oturum.belge.parcalar[0].ad, "Parça 1");
        kare();  // a frame without the window: the field lets go of its text
    }
}

TEST_F(Pencereler, KapatmaDugmesiEskiAdiKorur) {
    const auto p = *uyg->oturum.parca_ekle(std::nullopt);
    uyg->yeniden_adlandir = AdlandirmaIstegi{p, "Parça 1"};
    kareler(3);
    // The typed text replaces the old name instead of following it, so the field starts with its
    // whole text selected.
    ekran.karakterler = U"yeni";
    kare();
    ASSERT_EQ(uyg->yeniden_adlandir->ad, "yeni");  // the edited text goes back each frame
    kapat_dugmesi("Parçayı yeniden adlandır");
    EXPECT_FALSE(uyg->yeniden_adlandir);
    EXPECT_EQ(uyg->oturum.belge.parcalar[0].ad, "Parça 1");
    // Only the step for adding the part is there: closing the window discards the typed name
    // without touching the document.
    EXPECT_EQ(uyg->oturum.geri.size(), 1u);
}

TEST_F(Pencereler, AdlandirmaPenceresiBasligiVeAdiSigdirir) {
    // A new window takes its size from its contents: the name field must not shrink with it,
    // so the whole title and a long name stay readable.
    const auto p = *uyg->oturum.parca_ekle(std::nullopt);
    const std::string ad = "Gövde kapağı ön sol 12";
    uyg->yeniden_adlandir = AdlandirmaIstegi{p, ad};
    // The size follows the contents with some delay, so it is measured only after a few frames.
    kareler(4);
    ImGuiWindow* w = ImGui::FindWindowByName("Parçayı yeniden adlandır");
    ASSERT_TRUE(w && w->Active);
    const ImGuiStyle& s = ImGui::GetStyle();
    const float baslik = ImGui::CalcTextSize("Parçayı yeniden adlandır").x;
    // The title needs its text width and the padding on both sides, plus about one font size for
    // the close button.
    EXPECT_GE(w->Size.x, baslik + 2 * s.FramePadding.x + ImGui::GetFontSize());
    const bilesen::Kayit* alan = ekran.bul("adlandir.alan");
    ASSERT_TRUE(alan);
    EXPECT_GE(alan->x1 - alan->x0, ImGui::CalcTextSize(ad.c_str()).x + 2 * s.FramePadding.x);
}

TEST_F(Pencereler, SilinenParcaAdlandirilamaz) {
    const auto p = *uyg->oturum.parca_ekle(std::nullopt);
    uyg->yeniden_adlandir = AdlandirmaIstegi{p, "X"};
    kare();
    // The part disappears while its rename window is open, so the id in the request no longer
    // leads to a part.
    ASSERT_TRUE(uyg->oturum.parca_sil(p));
    tus(enter);
    // The error from the session is shown as the message, and the request is dropped rather than
    // kept for another try.
    EXPECT_EQ(uyg->mesaj, "parça bulunamadı");
    EXPECT_FALSE(uyg->yeniden_adlandir);
}

TEST_F(Pencereler, AdlandirmaKlavyeyiTutar) {
    const auto p = *uyg->oturum.parca_ekle(std::nullopt);
    uyg->yeniden_adlandir = AdlandirmaIstegi{p, "Parça 1"};
    const auto rev = uyg->revizyon;
    // before the field has taken the focus, and after
    for (int i = 0; i < 4; ++i) tus(tus::F);
    EXPECT_EQ(uyg->secim_modu, SecimKipi::Akilli);
    EXPECT_EQ(uyg->revizyon, rev);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    // The text arrives over two frames and must add up: the first input replaces the old name, the
    // second follows it. The ğ takes two bytes in UTF-8 and must come through whole.
    ekran.karakterler = U"3x";
    kare();
    ekran.karakterler = U"ğ";
    kare();
    EXPECT_EQ(uyg->yeniden_adlandir->ad, "3xğ");
}

TEST_F(Pencereler, YeniBelgeAdlandirmayiKapatir) {
    const auto p = *uyg->oturum.parca_ekle(std::nullopt);
    uyg->oturum.degisti = false;
    uyg->yeniden_adlandir = AdlandirmaIstegi{p, "X"};
    kare();
    // Runs the action directly, past the question. The rename request names a part of the old
    // document, so it must not survive into the new one.
    uyg->bekleyeni_yap(BekleyenIs::Yeni, pencere);
    EXPECT_FALSE(uyg->yeniden_adlandir);
}

// ============================================================================================
// About window
// ============================================================================================

TEST_F(Pencereler, Hakkinda) {
    // Choosing the item twice shows that it sets the flag rather than toggling it, and the count
    // below shows that no second window appears.
    menuden("menu.yardim", "menu.yardim.hakkinda");
    menuden("menu.yardim", "menu.yardim.hakkinda");
    EXPECT_TRUE(uyg->hakkinda_acik);
    kare();
    int pencereler = 0;
    // rfind with start position 0 matches only at the beginning, so it works as a test for the
    // prefix.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && std::string(w->Name).rfind("Tavrin CAD hakkında", 0) == 0) ++pencereler;
    EXPECT_EQ(pencereler, 1);
    EXPECT_EQ(metin("hakkinda.baslik"), "Tavrin CAD 1.2.0");
    EXPECT_EQ(metin("hakkinda.ozet"),
              "Parametrik katı modelleme; STEP / IGES içe ve dışa aktarma; STL dışa aktarma.");
    EXPECT_EQ(metin("hakkinda.bicim"), "Kendi dosya biçimi: .tvn");
    EXPECT_EQ(metin("hakkinda.cekirdek"),
              "Geometri çekirdeği: Open CASCADE Technology (LGPL 2.1, istisnalı). OCCT "
              "kitaplıkları ayrı paylaşımlı kitaplıklar olarak dağıtılır ve değiştirilebilir.");
    EXPECT_EQ(metin("hakkinda.arayuz"), "Arayüz: Dear ImGui (MIT lisansı) ve GLFW (zlib lisansı).");
    // The records stand in the order in which they were drawn, so the collected keys give the
    // layout from top to bottom, including the separator, which has no text to check.
    const auto& k = bilesen::kaydedici().kayitlar;
    std::vector<std::string> sira;
    for (const auto& r : k)
        if (r.anahtar.rfind("hakkinda.", 0) == 0) sira.push_back(r.anahtar);
    EXPECT_EQ(sira, (std::vector<std::string>{"hakkinda.baslik", "hakkinda.ozet", "hakkinda.bicim",
                                              "hakkinda.ayirici", "hakkinda.cekirdek",
                                              "hakkinda.arayuz"}));
    kapat_dugmesi("Tavrin CAD hakkında");
    EXPECT_FALSE(uyg->hakkinda_acik);
    kare();
    EXPECT_FALSE(pencere_acik("Tavrin CAD hakkında"));
}

TEST_F(Pencereler, PencereSirasi) {
    // All four requests are set before a single frame, so the order of the records shows the order
    // in which the windows are drawn.
    uyg->hata("m");
    uyg->bekleyen = BekleyenIs::Yeni;
    uyg->yeniden_adlandir = AdlandirmaIstegi{1, "a"};
    uyg->hakkinda_acik = true;
    kare();
    std::vector<std::string> sira;
    for (const auto& r : bilesen::kaydedici().kayitlar)
        for (const char* a : {"mesaj.metin", "kaydedilmemis.soru", "adlandir.alan", "hakkinda.baslik"})
            if (r.anahtar == a) sira.push_back(a);
    EXPECT_EQ(sira, (std::vector<std::string>{"mesaj.metin", "kaydedilmemis.soru", "adlandir.alan",
                                              "hakkinda.baslik"}));
}

}  // namespace

namespace {

// The position of a window in the display order (higher is drawn later, on top); -1 when it is
// not shown.
int gosterim_sirasi(const char* baslik) {
    const ImVector<ImGuiWindow*>& w = ImGui::GetCurrentContext()->Windows;
    // Comparing with a string_view compares the characters; two plain char pointers would compare
    // addresses.
    for (int i = 0; i < w.Size; ++i)
        if (w[i]->Active && w[i]->Name == std::string_view(baslik)) return i;
    return -1;
}

}  // namespace

TEST_F(Pencereler, MesajKaydedilmemisPenceresininUstunde) {
    struct Vaka {
        const char* ad;
        int once_kare;  // frames of the question alone before the message
    };
    for (const Vaka& d : {Vaka{"aynı karede", 0}, Vaka{"soru açıkken", 3}}) {
        degistir();
        uyg->bekleyen = BekleyenIs::Yeni;
        // With 0 no frame is drawn and both windows appear for the first time together. With 3 the
        // question is already on top when the message arrives, so the message has to be brought in
        // front of it.
        kareler(d.once_kare);
        uyg->hata("Dosya yazılamadı.");
        kare();
        const int mesaj = gosterim_sirasi("Tavrin CAD");
        const int soru = gosterim_sirasi("Kaydedilmemiş değişiklikler");
        ASSERT_GE(mesaj, 0) << d.ad;
        ASSERT_GE(soru, 0) << d.ad;
        // Both indexes come from the same list, so the larger one is the window drawn later, on
        // top.
        EXPECT_GT(mesaj, soru) << d.ad;
        // the message's button is clickable where both windows overlap; the question stays
        ASSERT_TRUE(tikla("mesaj.tamam")) << d.ad;
        EXPECT_FALSE(uyg->mesaj) << d.ad;
        EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yeni) << d.ad;
        // The answer also clears the pending action, so the second case starts without an open
        // question.
        ASSERT_TRUE(tikla("kaydedilmemis.iptal")) << d.ad;
        EXPECT_EQ(uyg->bekleyen, BekleyenIs::Yok) << d.ad;
    }
}
