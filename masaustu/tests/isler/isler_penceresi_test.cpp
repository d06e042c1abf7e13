// The jobs window: its date and state helpers, and the window in headless application frames
// against the stand-in (signed out and in, the busy and unsaved states, tooltips, literal
// texts, deletion, closing, the requests of one frame).
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "is_ortami.h"

using namespace is_test;
using sunucu_isler::Is;

namespace {

// ============================================================================================
// Dates and state labels
// ============================================================================================

TEST(IslerPenceresi, TarihlerUtcGunleri) {
    // The pairs sit on day boundaries: 86399 is the last second of day 0 and 86400 the first of
    // day 1. 951782400 / 86400 = 11016 days, which is 29 February 2000, a leap day because 2000 is
    // divisible by 400. Years are neither cut nor padded after 9999, and the largest 64-bit value
    // gives a twelve-digit year that would not fit 32 bits.
    const std::pair<std::uint64_t, const char*> durumlar[] = {
        {0, "01.01.1970"},
        {86399, "01.01.1970"},
        {86400, "02.01.1970"},
        {951782400, "29.02.2000"},
        {951868800, "01.03.2000"},
        {1700000000, "14.11.2023"},
        {4107456000, "28.02.2100"},
        {4107542400, "01.03.2100"},  // 2100 is no leap year
        {253402300799, "31.12.9999"},
        {253402300800, "01.01.10000"},
        {18446744073709551615u, "09.11.584554051223"},
    };
    for (const auto& [saniye, metin] : durumlar)
        EXPECT_EQ(isler_penceresi::tarih(saniye), metin) << saniye;
}

TEST(IslerPenceresi, DurumEtiketleri) {
    // The state must match exactly: an empty text, capitals or a trailing blank all give the
    // question mark.
    const std::pair<const char*, const char*> durumlar[] = {
        {"bekliyor", "Çözüm bekliyor"},
        {"cozuluyor", "Çözülüyor"},
        {"bitti", "Çözüldü"},
        {"hata", "Hata"},
        {"", "?"},
        {"BITTI", "?"},
        {"bitti ", "?"},
    };
    for (const auto& [durum, etiket] : durumlar)
        EXPECT_EQ(isler_penceresi::durum_etiketi(durum), etiket) << durum;
}

// ============================================================================================
// The window
// ============================================================================================

class IslerPenceresiKare : public IsUygulamasi {
protected:
    // Vertices of the jobs window drawn in the colour `renk` in the last frame.
    int renkli_koseler(ImU32 renk) const {
        // Text drawn in a colour leaves vertices of exactly that colour, so a count above zero
        // means it was shown. Only the window's own draw list is searched; a child window has its
        // own. A window that was never created counts as zero.
        ImGuiWindow* w = ImGui::FindWindowByName(isler_penceresi::kBaslik);
        if (!w) return 0;
        int n = 0;
        for (const ImDrawVert& v : w->DrawList->VtxBuffer) n += v.col == renk;
        return n;
    }
    // Name, date and state of a row, in that order. The widget keys carry the row's position, not
    // the job's id, so the same index can mean another job after the list changes.
    std::vector<std::string> satir(std::size_t i) const {
        const std::string s = std::to_string(i);
        return {ekran.metin("isler.ad." + s), ekran.metin("isler.tarih." + s),
                ekran.metin("isler.durum." + s)};
    }
    // The last frame is needed because bos() only waits; without it the recorded texts would still
    // be those of the old list. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void yenile() {
        ASSERT_TRUE(tikla("isler.yenile"));
        ASSERT_TRUE(bos());
        kare();
    }
};

TEST_F(IslerPenceresiKare, OturumKapaliyken) {
    olustur(false);
    pencereyi_ac();
    EXPECT_TRUE(pencere_acik("Sunucudaki çözüm istekleri"));
    ASSERT_TRUE(bos());
    EXPECT_TRUE(sunucu.istekler().empty());  // no refresh while signed out
    const std::string tanitim = ekran.metin("isler.tanitim");
    // The size is in bytes, so a letter such as ç counts as two in UTF-8.
    EXPECT_EQ(tanitim.size(), 217u);
    EXPECT_EQ(tanitim,
              "Android uygulamasında \"Windows'ta çöz\" ile gönderilen analizler. \"Aç ve çöz\" "
              "modeli açar, çözer ve sonucu sunucuya geri gönderir; sonuç Android'de "
              "görüntülenir. İstekler 7 gün sonra sunucudan silinir.");
    EXPECT_EQ(ekran.metin("isler.oturum_uyarisi"),
              "Android'de kullandığınız Google hesabıyla oturum açın.");
    // The counterpart is in the next test: signed in, no vertex of this colour may remain.
    EXPECT_GT(renkli_koseler(IM_COL32(200, 90, 20, 255)), 0);
    EXPECT_TRUE(etkin("isler.giris"));
    EXPECT_FALSE(ekran.bul("isler.yenile"));
    // enabled also while a sign-in runs
    uyg->hesap->ile([](Hesap& h) { h.islemde = true; });
    kare();
    EXPECT_TRUE(etkin("isler.giris"));
    // The flag was set by hand with no sign-in behind it, so nothing else would clear it before
    // the real click.
    uyg->hesap->ile([](Hesap& h) { h.islemde = false; });
    // a click starts a sign-in (here it cannot open the browser)
    ASSERT_TRUE(tikla("isler.giris"));
    ASSERT_TRUE(bos());
    const auto m = uyg->hesap->ile([](const Hesap& h) { return h.mesaj; });
    ASSERT_TRUE(m);
    // Only the beginning is compared, since the reason after the colon may vary; rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(m->rfind("tarayıcı açılamadı: ", 0), 0u) << *m;
    EXPECT_TRUE(uyg->uzak_isler.pencere_acik);
}

TEST_F(IslerPenceresiKare, HenuzYuklenmediVeBosListe) {
    olustur();
    uyg->uzak_isler.pencere_acik = true;  // opened without the menu's refresh
    kare();
    EXPECT_EQ(ekran.metin("isler.yenile"), "Yenile");
    EXPECT_TRUE(etkin("isler.yenile"));
    // A list that was never loaded must not be announced as empty. The sentence appears only after
    // yenile() has brought an actual empty list.
    EXPECT_FALSE(ekran.bul("isler.bos"));
    EXPECT_FALSE(ekran.bul("isler.ad.0"));
    EXPECT_FALSE(ekran.bul("isler.oturum_uyarisi"));
    EXPECT_FALSE(ekran.bul("isler.donen"));
    EXPECT_EQ(renkli_koseler(IM_COL32(200, 90, 20, 255)), 0);
    yenile();
    EXPECT_EQ(ekran.metin("isler.bos"), "Bekleyen istek yok.");
    EXPECT_FALSE(ekran.bul("isler.ad.0"));
    const auto k = istekler("GET");
    // Exactly one request, the one from yenile(): setting pencere_acik directly sent none.
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].hedef, "/api/cae/isler");
}

TEST_F(IslerPenceresiKare, MenuAcarVeYeniler) {
    olustur();
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    // Holds the list request at the service so that the window can be examined in the middle of a
    // transfer.
    sunucu.ayarla(sahte::Uc::IsListesi, {.kapi = true});
    pencereyi_ac();
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsListesi));
    // a transfer runs: every button off, the spinner turns, no "Sil" tooltip
    uyg->uzak_isler.durum->ile([](Durum& d) {
        // The real list is still held, so two rows are put in by hand to have buttons to check.
        // Their names differ from the service's, which later shows whether they were replaced.
        d.isler = {Is{"j1", "Eski", "bekliyor", "", 3, 0, 0}, Is{"j2", "B", "hata", "", 3, 0, 0}};
    });
    kare();
    EXPECT_FALSE(etkin("isler.yenile"));
    EXPECT_TRUE(ekran.bul("isler.donen"));
    for (const char* a : {"isler.ac.0", "isler.sil.0", "isler.ac.1", "isler.sil.1"})
        EXPECT_FALSE(etkin(a)) << a;
    // The button is disabled during the transfer, and its tooltip has to stay away as well; the
    // same hover shows it once the transfer is over.
    uzerine_gel("isler.sil.0");
    EXPECT_FALSE(ekran.bul("isler.silinme.0"));
    sunucu.kapiyi_ac(sahte::Uc::IsListesi);
    ASSERT_TRUE(bos());
    kare();
    EXPECT_FALSE(ekran.bul("isler.donen"));
    EXPECT_TRUE(etkin("isler.yenile"));
    // The row named "Eski" now has the service's name and the second row is gone: a new list
    // replaces the old one as a whole and is not merged into it.
    EXPECT_EQ(satir(0), (std::vector<std::string>{"Kutu analizi", "14.11.2023", "Çözüm bekliyor"}));
    EXPECT_FALSE(ekran.bul("isler.ad.1"));
    EXPECT_TRUE(etkin("isler.ac.0"));
    EXPECT_TRUE(etkin("isler.sil.0"));
    EXPECT_FALSE(ekran.bul("isler.bos"));
    uzerine_gel("isler.sil.0");
    // Seven days after the creation date 14.11.2023, matching the period named in the window's
    // introduction.
    EXPECT_EQ(ekran.metin("isler.silinme.0"), "Kendiliğinden silinme: 21.11.2023");
}

TEST_F(IslerPenceresiKare, DugmelerinKosullari) {
    olustur();
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    // A finished job beside a waiting one, so that each condition can be told apart row by row.
    sunucu.is_ekle("a@b.c", sahte_is("j2", "Bitmiş", "bitti"));
    pencereyi_ac();
    ASSERT_TRUE(bos());
    // The wait for the transfer draws nothing, so the loaded rows appear only with this frame.
    kare();
    EXPECT_TRUE(etkin("isler.ac.0"));
    EXPECT_FALSE(etkin("isler.ac.1"));  // solved already
    EXPECT_TRUE(etkin("isler.sil.1"));
    EXPECT_EQ(ekran.metin("isler.durum.1"), "Çözüldü");
    EXPECT_FALSE(ekran.bul("isler.kaydedilmemis"));

    // unsaved changes: the warning, no "Aç ve çöz", "Sil" still offered
    *uyg->oturum.parca_ekle(std::nullopt);
    // Makes sure that adding a part has marked the document as modified; otherwise the checks
    // below would prove nothing.
    ASSERT_TRUE(uyg->oturum.degisti);
    kare();
    EXPECT_EQ(ekran.metin("isler.kaydedilmemis"),
              "Açık modelde kaydedilmemiş değişiklik var: istek açmadan önce kaydedin.");
    EXPECT_FALSE(etkin("isler.ac.0"));
    EXPECT_FALSE(etkin("isler.ac.1"));
    // Deleting and refreshing do not replace the open document, so unsaved changes do not block
    // them.
    EXPECT_TRUE(etkin("isler.sil.0"));
    EXPECT_TRUE(etkin("isler.yenile"));
    // saved: offered again
    ASSERT_TRUE(uyg->oturum.kaydet(gecici_.yol() / "kayit.tvn"));
    kare();
    EXPECT_FALSE(ekran.bul("isler.kaydedilmemis"));
    EXPECT_TRUE(etkin("isler.ac.0"));
}

TEST_F(IslerPenceresiKare, IpuclariVeDuzMetin) {
    olustur();
    // ImGui hides what follows ## in a label, and a percent sign would be read as a format. The
    // name and the error text contain both, so they come out unchanged only if they are drawn as
    // plain text.
    sunucu.is_ekle("a@b.c", sahte::Is{.kimlik = "j1",
                                      .ad = "a##b %s",
                                      .durum = "hata",
                                      .hata = "X %d ##",
                                      .analiz = "3",
                                      .olusturma = 0,
                                      .silinme = 0,
                                      .belge = {}});
    // The opposite extremes: an empty name, an unknown state, no error text and the largest
    // creation time.
    sunucu.is_ekle("a@b.c", sahte::Is{.kimlik = "j2",
                                      .ad = "",
                                      .durum = "?",
                                      .hata = {},
                                      .analiz = "3",
                                      .olusturma = 18446744073709551615u,
                                      .silinme = 1700604800,
                                      .belge = {}});
    pencereyi_ac();
    ASSERT_TRUE(bos());
    kare();
    EXPECT_EQ(satir(0), (std::vector<std::string>{"a##b %s", "01.01.1970", "Hata"}));
    EXPECT_EQ(satir(1), (std::vector<std::string>{"", "09.11.584554051223", "?"}));
    uzerine_gel("isler.durum.0");
    EXPECT_EQ(ekran.metin("isler.hata.0"), "X %d ##");
    uzerine_gel("isler.durum.1");
    EXPECT_FALSE(ekran.bul("isler.hata.1"));  // no error text, no tooltip
    uzerine_gel("isler.sil.0");
    // A deletion time of zero is shown as the first day of 1970 and not left out.
    EXPECT_EQ(ekran.metin("isler.silinme.0"), "Kendiliğinden silinme: 01.01.1970");
    uzerine_gel("isler.sil.1");
    // 1700604800 is 604800 seconds, or seven days, after 1700000000, which is 14.11.2023.
    EXPECT_EQ(ekran.metin("isler.silinme.1"), "Kendiliğinden silinme: 21.11.2023");
}

TEST_F(IslerPenceresiKare, SilVeKapat) {
    olustur();
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    // The second job shows that only the chosen one goes and that the remaining row moves up to
    // index 0.
    sunucu.is_ekle("a@b.c", sahte_is("j2", "İkinci"));
    pencereyi_ac();
    ASSERT_TRUE(bos());
    kare();
    ASSERT_TRUE(tikla("isler.sil.0"));
    ASSERT_TRUE(bos());
    kare();
    // The method and the path are checked as well as the result, so the id in the address must be
    // that of the clicked row.
    const auto k = istekler("DELETE");
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].hedef, "/api/cae/isler/j1");
    EXPECT_FALSE(sunucu.is_bul("j1"));
    EXPECT_EQ(ekran.metin("isler.ad.0"), "İkinci");
    EXPECT_FALSE(ekran.bul("isler.ad.1"));
    EXPECT_FALSE(uyg->mesaj);
    // The title bar's close button belongs to ImGui and has no widget key, so it is pressed
    // through the window's title, with a callback that runs one update of the application.
    ASSERT_TRUE(ekran.kapat_dugmesi(isler_penceresi::kBaslik,
                                    [this] { uyg->update(pencere, ekran.girdi); }));
    EXPECT_FALSE(uyg->uzak_isler.pencere_acik);
    kare();
    EXPECT_FALSE(pencere_acik("Sunucudaki çözüm istekleri"));
    // Closing only hides the window; the loaded list stays in the job state.
    EXPECT_EQ(is_durumu().isler.size(), 1u);
}

TEST_F(IslerPenceresiKare, OturumKapanincaListeKalir) {
    olustur();
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    pencereyi_ac();
    ASSERT_TRUE(bos());
    kare();
    ASSERT_TRUE(ekran.bul("isler.ad.0"));
    // Only the account record is emptied, directly in the shared state, so no sign-out request or
    // menu action plays a part.
    oturumu_kapat();
    kare();
    EXPECT_TRUE(ekran.bul("isler.giris"));
    EXPECT_FALSE(ekran.bul("isler.ad.0"));
    EXPECT_FALSE(ekran.bul("isler.yenile"));
    // The rows are hidden while signed out but not discarded, which is why they are back in the
    // first frame after signing in again.
    EXPECT_EQ(is_durumu().isler.size(), 1u);
    oturumu_ac();
    kare();
    EXPECT_EQ(ekran.metin("isler.ad.0"), "Kutu analizi");
    EXPECT_FALSE(ekran.bul("isler.giris"));
    EXPECT_EQ(istekler("GET").size(), 1u);  // without a new refresh
}

TEST_F(IslerPenceresiKare, BirKaredeIlkIstekKazanir) {
    olustur();
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    sunucu.is_ekle("a@b.c", sahte_is("j2"));
    uyg->uzak_isler.durum->ile([](Durum& d) {
        // The rows are set by hand so that no list request is sent; the GET counted below can then
        // only be the model download.
        d.isler = {Is{"j1", "", "bekliyor", "", 3, 0, 0}, Is{"j2", "", "bekliyor", "", 3, 0, 0}};
    });
    // Opening j1 and deleting j2 are asked for together. The opening is carried out and the
    // deletion is dropped, not queued: after the wait j2 still exists and no DELETE was sent.
    uyg->is_isteklerini_yap(isler_penceresi::Istekler{.ac = Is{"j1", "", "bekliyor", "", 3, 0, 0},
                                                      .sil = std::string("j2")});
    ASSERT_TRUE(bos());
    EXPECT_EQ(istekler("GET").size(), 1u);
    EXPECT_EQ(istekler("GET")[0].hedef, "/api/cae/isler/j1/model");
    EXPECT_TRUE(istekler("DELETE").empty());
    EXPECT_TRUE(sunucu.is_bul("j2"));
    // Still stored because no frame was drawn since; the next frame is what takes a downloaded job
    // over.
    EXPECT_TRUE(is_durumu().indirilen);

    // signed out: only closing and the sign-in act
    oturumu_kapat();
    // Set to open so that the closing below has something to change.
    uyg->uzak_isler.pencere_acik = true;
    uyg->is_isteklerini_yap(isler_penceresi::Istekler{
        .kapat = true, .yenile = true, .ac = Is{"j1", "", "", "", 3, 0, 0}, .sil = "j2"});
    ASSERT_TRUE(bos());
    EXPECT_FALSE(uyg->uzak_isler.pencere_acik);
    // Still the one model download from before: signed out, neither the refresh nor the opening
    // sent anything.
    EXPECT_EQ(istekler("GET").size(), 1u);
    EXPECT_TRUE(istekler("DELETE").empty());
}

}  // namespace
