// The account inside the application, in headless frames against the stand-in: the start-up
// refresh with its spinner, token rotation, expiry, unreachable service, odd replies, sign-out,
// and the races between a running refresh and a sign-out or a new sign-in.
#include <nlohmann/json.hpp>

#include "sahte_tarayici.h"
#include "uygulama_tezgahi.h"
#include "web_ortami.h"

using namespace web_test;

namespace {

// Compared with the account file as whole text, so the indentation, the order of the two keys and
// the missing final line break all count.
const std::string temiz = "{\n  \"jeton\": null,\n  \"eposta\": null\n}";

class HesapUygulama : public WebTest, public UygulamaTezgahi {
protected:
    // The waker has to be in the context before the application is created, because the start-up
    // refresh begins during creation; the tests see its request arrive without drawing a frame.
    Uygulama& olustur(SunucuAyarlari a) {
        baglam.uyandirici = sayac.uyandirici;
        return UygulamaTezgahi::olustur({}, std::move(a));
    }
    Uygulama& olustur() { return olustur(ayarlar()); }
    // The account menu's status row.
    std::string hesap_satiri() {
        // The first frame brings the menu up to date with the account. The row can only be read
        // while the menu is open, so it is copied before Esc and one more frame close the menu for
        // the next click.
        kare();
        EXPECT_TRUE(tikla("menu.hesap"));
        std::string m = ekran.metin("menu.hesap.durum");
        ekran.tus(tus::esc);
        kare();
        return m;
    }
    // Returns a snapshot by value. While a worker runs, two calls can see different states, so
    // tests call bos() before they compare several members.
    Hesap durum() { return kopya(uyg->hesap); }
    bool bos() {
        // The flag in the account state is waited for first, then the worker threads. If the flag
        // never clears, the result is false and the second wait is skipped. No frame is drawn
        // here, so a message still needs kare() afterwards.
        return bekle([this] { return !durum().islemde; }) && isciler_bitti();
    }
    void dosya_koy(const std::string& metin) {
        // Writes the text as given, bypassing hesap::kaydet, so that a test can start from a file
        // with missing or duplicate members. The folder may not exist yet, since this runs before
        // the application is created.
        fs::create_directories(klasor);
        yaz(dosya, metin);
    }
    std::vector<std::string> govdeler() {
        std::vector<std::string> g;
        for (const auto& k : sunucu.istekler()) g.push_back(k.govde);
        return g;
    }

};

TEST_F(HesapUygulama, BaslangictaYenilenir) {
    sunucu.hesap_ekle("tok-1", "a@b.c");
    // The gate holds the reply back, so the state during the refresh can be checked without racing
    // the worker.
    sunucu.ayarla(sahte::Uc::Hesap, {.kapi = true});
    dosya_koy(R"({"jeton":"tok-1"})");
    Uygulama& u = olustur();
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::Hesap));
    EXPECT_TRUE(durum().islemde);
    EXPECT_TRUE(u.surekli_ciz());
    kare();
    EXPECT_TRUE(ekran.bul("durum.donen"));
    EXPECT_EQ(hesap_satiri(), "Oturum açılmadı");  // no address known yet
    sunucu.kapiyi_ac(sahte::Uc::Hesap);
    ASSERT_TRUE(bos());
    // Comparing the whole vector also proves that exactly one request was sent.
    EXPECT_EQ(govdeler(), (std::vector<std::string>{R"({"islem":"durum","jeton":"tok-1"})"}));
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-1", "a@b.c"}));
    // The test wrote tok-1 as plain text. After the refresh kayit_oku still returns it but the raw
    // file no longer contains it, so the record was rewritten with the token in another form.
    EXPECT_EQ(dosya_metni(dosya).find("tok-1"), std::string::npos);
    EXPECT_GE(sayac.n.load(), 1);
    EXPECT_FALSE(u.surekli_ciz());
    kare();
    EXPECT_FALSE(ekran.bul("durum.donen"));
    EXPECT_EQ(hesap_satiri(), "Oturum: a@b.c");
    EXPECT_EQ(u.jeton(), "tok-1");
    EXPECT_FALSE(u.mesaj);
}

TEST_F(HesapUygulama, JetonDondurulur) {
    sunucu.hesap_ekle("tok-1", "a@b.c");
    sunucu.dondur(true);
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    Uygulama& u = olustur();
    ASSERT_TRUE(bos());
    const auto yeni = u.jeton();
    ASSERT_TRUE(yeni);
    EXPECT_NE(*yeni, "tok-1");
    EXPECT_TRUE(sunucu.jeton_bilinir(*yeni));
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{*yeni, "a@b.c"}));
}

TEST_F(HesapUygulama, SuresiDolanJetonSilinir) {
    hesap::kaydet(dosya, Kayit{"tok-eski", "a@b.c"});
    Uygulama& u = olustur();
    ASSERT_TRUE(bos());
    // No frame has been drawn yet: the stored token is cleared without the frame loop, and only
    // the message waits for it.
    EXPECT_EQ(dosya_metni(dosya), temiz);
    EXPECT_FALSE(u.jeton());
    kare();  // taken over at the end of the frame, drawn by the next one
    EXPECT_EQ(u.mesaj, "Oturumun süresi doldu; yeniden Google ile oturum açın.");
    kare();
    EXPECT_EQ(ekran.metin("mesaj.metin"), "Oturumun süresi doldu; yeniden Google ile oturum açın.");
    EXPECT_EQ(hesap_satiri(), "Oturum açılmadı");
}

TEST_F(HesapUygulama, UlasilamayanSunucuHicbirSeyiDegistirmez) {
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    const std::string eski = dosya_metni(dosya);
    // held past the (shortened) request time-out: the spinner turns all the while (the time
    // leaves a loaded machine room for the handshake and a frame before it runs out)
    SunucuAyarlari a = ayarlar();
    a.sinirlar.istek = std::chrono::seconds(2);
    sunucu.ayarla(sahte::Uc::Hesap, {.kapi = true});
    Uygulama& u = olustur(a);
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::Hesap));
    kare();
    EXPECT_TRUE(ekran.bul("durum.donen"));
    // The gate is still closed here, so only the time-out can have ended the request.
    ASSERT_TRUE(bos());
    sunucu.kapiyi_ac(sahte::Uc::Hesap);
    EXPECT_EQ(dosya_metni(dosya), eski);
    EXPECT_FALSE(durum().mesaj);
    EXPECT_EQ(u.jeton(), "tok-1");
    // and with nothing listening at all
    uyg.reset();
    // Fresh settings bring back the normal time-out, so that only the address differs in this
    // half.
    a = ayarlar();
    a.sunucu_adresi = "https://127.0.0.1:1";
    // From here on the test goes through uyg, because u refers to the application that was just
    // destroyed.
    olustur(a);
    ASSERT_TRUE(bos());
    EXPECT_EQ(dosya_metni(dosya), eski);
    EXPECT_FALSE(durum().mesaj);
    kare();
    EXPECT_FALSE(uyg->mesaj);
}

TEST_F(HesapUygulama, YanitUyeleriAyriAyri) {
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = R"({"eposta":"b@c.d"})"});
    Uygulama& u = olustur();
    ASSERT_TRUE(bos());
    EXPECT_EQ(durum().kayit, (Kayit{"tok-1", "b@c.d"}));
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-1", "b@c.d"}));

    // a token that would become a header line is never stored
    uyg.reset();
    // Each member is judged on its own: the token with the line break is dropped while the address
    // from the same reply is taken, giving tok-1 with e.
    sunucu.ayarla(sahte::Uc::Hesap,
                  {.durum = 200, .govde = R"({"jeton":"a\r\nX-Evil: 1","eposta":"e"})"});
    olustur();
    ASSERT_TRUE(bos());
    EXPECT_EQ(durum().kayit, (Kayit{"tok-1", "e"}));
    sunucu.temizle(sahte::Uc::Hesap);
    ASSERT_TRUE(tikla("menu.hesap"));
    ASSERT_TRUE(tikla("menu.hesap.cikis"));
    ASSERT_TRUE(isciler_bitti());
    const auto istekler = sunucu.istekler();
    ASSERT_EQ(istekler.size(), 3u);
    EXPECT_EQ(istekler[2].govde, R"({"islem":"cikis","jeton":"tok-1"})");
    for (const auto& k : istekler) EXPECT_FALSE(k.baslik("X-Evil"));
    (void)u;
}

TEST_F(HesapUygulama, OturumuKapat) {
    sunucu.hesap_ekle("tok-1", "a@b.c");
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    olustur();
    ASSERT_TRUE(bos());
    ASSERT_TRUE(tikla("menu.hesap"));
    ASSERT_TRUE(tikla("menu.hesap.cikis"));
    // The message, the file and the token are checked before any wait for the workers: signing out
    // locally does not depend on the service's answer.
    EXPECT_EQ(ekran.metin("mesaj.metin"), "Oturum kapatıldı.");
    EXPECT_EQ(dosya_metni(dosya), temiz);
    EXPECT_FALSE(uyg->jeton());
    ASSERT_TRUE(isciler_bitti());
    EXPECT_EQ(govdeler().back(), R"({"islem":"cikis","jeton":"tok-1"})");
    EXPECT_FALSE(sunucu.jeton_bilinir("tok-1"));
    EXPECT_FALSE(durum().islemde);

    // with an address but no token: cleared, no request
    uyg.reset();
    dosya_koy(R"({"eposta":"a@b.c"})");
    olustur();
    // Counted instead of expected to be empty, because the requests of the first half are still
    // listed.
    const std::size_t once = sunucu.istekler().size();
    ASSERT_TRUE(tikla("menu.hesap"));
    ASSERT_TRUE(tikla("menu.hesap.cikis"));
    EXPECT_EQ(ekran.metin("mesaj.metin"), "Oturum kapatıldı.");
    EXPECT_EQ(dosya_metni(dosya), temiz);
    ASSERT_TRUE(isciler_bitti());
    EXPECT_EQ(sunucu.istekler().size(), once);
}

TEST_F(HesapUygulama, KapatmadanSonraGelenYenilemeUygulanmaz) {
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    // The held reply is a valid one for tok-1, so applying it late would sign the user in again.
    sunucu.ayarla(sahte::Uc::Hesap,
                  {.durum = 200, .govde = R"({"jeton":"tok-1","eposta":"a@b.c"})", .kapi = true});
    olustur();
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::Hesap));
    ASSERT_TRUE(tikla("menu.hesap"));
    ASSERT_TRUE(tikla("menu.hesap.cikis"));
    EXPECT_EQ(ekran.metin("mesaj.metin"), "Oturum kapatıldı.");
    // Cleared so that a message set by the late reply would be noticed.
    uyg->mesaj.reset();
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::Hesap, 2));  // the refresh and the notice
    sunucu.kapiyi_ac(sahte::Uc::Hesap);
    ASSERT_TRUE(bos());
    kare();
    EXPECT_FALSE(uyg->mesaj);
    EXPECT_FALSE(uyg->jeton());
    EXPECT_EQ(durum().kayit, Kayit{});
    EXPECT_EQ(dosya_metni(dosya), temiz);
}

TEST_F(HesapUygulama, EskiJetonunRetiYeniOturumuSilmez) {
    hesap::kaydet(dosya, Kayit{"tok-eski", "a@b.c"});
    sunucu.ayarla(sahte::Uc::Hesap, {.kapi = true});  // tok-eski is unknown: 401 once released
    olustur();
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::Hesap));
    // Plays the part of a new sign-in by handing a service reply straight to the account while the
    // old refresh is still held.
    hesap::yanit_isle(uyg->hesap, nlohmann::json{{"jeton", "tok-yeni"}, {"eposta", "b@c.d"}});
    sunucu.kapiyi_ac(sahte::Uc::Hesap);
    ASSERT_TRUE(bos());
    // The refusal concerns tok-eski, but the account now holds tok-yeni, so nothing is cleared and
    // no expiry message appears.
    EXPECT_EQ(durum().kayit, (Kayit{"tok-yeni", "b@c.d"}));
    EXPECT_FALSE(durum().mesaj);
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-yeni", "b@c.d"}));
}

TEST_F(HesapUygulama, JetonsuzGirisOturumAcmaz) {
    // A sign-in whose service reply carries an e-mail address but no usable token: signed out,
    // no address in the menu, the failure sentence in the message window, nothing stored.
    sunucu.istemci(istemci_kimligi, istemci_sirri);
    sunucu.ayarla(sahte::Uc::Hesap,
                  {.durum = 200, .govde = R"({"jeton":"a\r\nb","eposta":"e@x"})"});
    Uygulama& u = olustur();
    sahte::SahteTarayici tarayici{sunucu.ca()};
    // The opener passes the address to the simulated browser instead of the system's, so the
    // sign-in runs through without a user.
    hesap::giris(u.hesap, u.sunucu_ayarlari, sayac.uyandirici,
                 {[&](const std::string& url) -> Netice<void> {
                      tarayici.ac(url);
                      return {};
                  },
                  {}});
    ASSERT_TRUE(bos());
    tarayici.bekle();
    kare();
    EXPECT_EQ(u.mesaj, "Sunucu yanıtı geçersiz: oturum jetonu yok.");
    EXPECT_EQ(hesap_satiri(), "Oturum açılmadı");
    EXPECT_FALSE(u.jeton());
    EXPECT_EQ(durum().kayit, Kayit{});
    // No file was there at the start, so its absence shows that nothing was written, not even a
    // cleared record.
    EXPECT_FALSE(fs::exists(dosya));
}

TEST_F(HesapUygulama, BozukDosyaIlkKaredeBildirilir) {
    dosya_koy(R"({"jeton":"a","jeton":"b"})");
    Uygulama& u = olustur();
    EXPECT_FALSE(u.jeton());
    kare();
    EXPECT_EQ(u.mesaj, "Hesap dosyası okunamadı; yeniden Google ile oturum açın.");
    // The frame has moved the message from the account state to the application, so it is reported
    // once.
    EXPECT_FALSE(durum().mesaj);
    kare();
    EXPECT_EQ(ekran.metin("mesaj.metin"),
              "Hesap dosyası okunamadı; yeniden Google ile oturum açın.");
    // The unreadable file is left byte for byte as it was, and without a token no refresh is sent.
    EXPECT_EQ(dosya_metni(dosya), R"({"jeton":"a","jeton":"b"})");
    ASSERT_TRUE(isciler_bitti());
    EXPECT_TRUE(sunucu.istekler().empty());
}

}  // namespace
