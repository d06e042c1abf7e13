// The Google sign-in end to end: the flow on its worker, the stand-in provider and service
// over TLS, a simulated browser through the opener seam (and the real opener where a program
// is started), the loopback listener with odd and hostile requests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <regex>
#include <stdexcept>

#include "sahte_tarayici.h"
#include "web_ortami.h"

using namespace web_test;

namespace {

const std::string bulunamadi =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// True when nothing accepts connections on 127.0.0.1:`port`.
bool port_kapali(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool kapali =
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    return kapali;
}

std::string bul(const std::string& metin, const std::string& desen) {
    std::smatch m;
    return std::regex_search(metin, m, std::regex(desen)) ? m.str(1) : "";
}

class HesapGiris : public WebTest {
protected:
    HesapGiris() { sunucu.istemci(istemci_kimligi, istemci_sirri); }

    // An opener that records the URL and hands it to the simulated browser.
    hesap::Acici acici(bool yabanci = false) {
        return [this, yabanci](const std::string& url) -> Netice<void> {
            {
                std::lock_guard<std::mutex> k(kilit_);
                adresler.push_back(url);
            }
            tarayici.ac(url, yabanci);
            return {};
        };
    }
    // Runs one sign-in to its end; returns its one message.
    std::string giris(hesap::GirisAraclari araclar, const SunucuAyarlari& a) {
        hesap::giris(h, a, sayac.uyandirici, std::move(araclar));
        EXPECT_TRUE(isciler_bitti());
        tarayici.bekle();
        const Hesap son = kopya(h);
        EXPECT_FALSE(son.islemde);
        EXPECT_TRUE(son.mesaj);
        h->ile([](Hesap& x) { x.mesaj.reset(); });
        // the flow's port refuses connections afterwards
        for (const std::string& url : adresler_kopya())
            EXPECT_TRUE(port_kapali(sahte::yonlendirme_portu(url)));
        return son.mesaj.value_or("");
    }
    std::string giris(hesap::GirisAraclari araclar) { return giris(std::move(araclar), ayar); }
    std::string giris() { return giris({acici(), {}}); }

    std::vector<std::string> adresler_kopya() {
        std::lock_guard<std::mutex> k(kilit_);
        return adresler;
    }
    std::vector<sahte::Istek> istekler(const std::string& onek) {
        std::vector<sahte::Istek> s;
        for (auto& k : sunucu.istekler())
            if (k.hedef.rfind(onek, 0) == 0) s.push_back(k);
        return s;
    }

    SunucuAyarlari ayar = ayarlar();
    Paylasilan<Hesap> h = hesap_durumu();
    sahte::SahteTarayici tarayici{sunucu.ca()};
    std::mutex kilit_;
    std::vector<std::string> adresler;
};

TEST_F(HesapGiris, Onay) {
    hesap::kaydet(dosya, Kayit{"tok-0", "eski@b.c"});
    h = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(dosya));
    sunucu.kimlik_epostasi("yeni@b.c");
    EXPECT_EQ(giris(), "Oturum açıldı.");
    const Kayit k = kopya(h).kayit;
    ASSERT_TRUE(k.jeton);
    EXPECT_TRUE(sunucu.jeton_bilinir(*k.jeton));
    EXPECT_EQ(k.eposta, "yeni@b.c");
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), k);
    EXPECT_EQ(dosya_metni(dosya).find(*k.jeton), std::string::npos);
    EXPECT_GE(sayac.n.load(), 1);

    // the page the browser got
    EXPECT_EQ(tarayici.sonuc_kodu, 0);
    EXPECT_EQ(tarayici.son_durum, 200);
    EXPECT_EQ(tarayici.son_govde.size(), 201u);
    EXPECT_NE(tarayici.son_govde.find("<h2>Oturum açma tamamlandı</h2>"), std::string::npos);
    EXPECT_NE(
        tarayici.basliklar.find("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                "Content-Length: 201\r\nConnection: close\r\n\r\n"),
        std::string::npos);

    // the authorization request, exactly
    ASSERT_EQ(adresler.size(), 1u);
    const int port = sahte::yonlendirme_portu(adresler[0]);
    const auto yetki = istekler("/o/oauth2/v2/auth");
    ASSERT_EQ(yetki.size(), 1u);
    const std::string meydan = bul(yetki[0].hedef, "code_challenge=([^&]*)");
    const std::string durum = bul(yetki[0].hedef, "state=([^&]*)");
    EXPECT_EQ(meydan.size(), 43u);
    EXPECT_EQ(durum.size(), 22u);
    EXPECT_EQ(yetki[0].hedef,
              "/o/oauth2/v2/auth?client_id=" + sahte::kodla(istemci_kimligi) +
                  "&redirect_uri=http%3A%2F%2F127.0.0.1%3A" + std::to_string(port) +
                  "&response_type=code&scope=openid%20email%20profile&code_challenge=" + meydan +
                  "&code_challenge_method=S256&state=" + durum + "&prompt=select_account");
    EXPECT_EQ(adresler[0], sunucu.adres() + yetki[0].hedef);

    // the token request: fields in order, a verifier that fits the challenge, "/" sent as %2F
    const auto jeton = istekler("/token");
    ASSERT_EQ(jeton.size(), 1u);
    EXPECT_FALSE(jeton[0].uyumsuz);
    EXPECT_EQ(jeton[0].baslik("Content-Type"), "application/x-www-form-urlencoded");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        jeton[0].govde, m,
        std::regex("code=([^&]*)&client_id=([^&]*)&client_secret=([^&]*)&redirect_uri=([^&]*)"
                   "&grant_type=authorization_code&code_verifier=([A-Za-z0-9_-]{64})")))
        << jeton[0].govde;
    EXPECT_NE(m.str(1).find("%2F"), std::string::npos);
    EXPECT_EQ(m.str(1).find('/'), std::string::npos);
    EXPECT_EQ(m.str(2), sahte::kodla(istemci_kimligi));
    EXPECT_EQ(m.str(3), sahte::kodla(istemci_sirri));
    EXPECT_EQ(m.str(4), "http%3A%2F%2F127.0.0.1%3A" + std::to_string(port));
    EXPECT_EQ(sahte::meydan(m.str(5)), meydan);

    // the service sign-in
    const auto hesap_istekleri = istekler("/api/hesap");
    ASSERT_EQ(hesap_istekleri.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        hesap_istekleri[0].govde,
        std::regex(R"(\{"id_token":"kimlik-[^"]+","islem":"giris","istemci":"windows"\})")))
        << hesap_istekleri[0].govde;
    for (const auto& istek : sunucu.istekler()) EXPECT_FALSE(istek.uyumsuz) << istek.hedef;
}

TEST_F(HesapGiris, RetVeVazgecme) {
    hesap::kaydet(dosya, Kayit{"tok-0", "eski@b.c"});
    h = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(dosya));
    const std::string eski = dosya_metni(dosya);
    sunucu.onay(sahte::Onay::Reddet);
    EXPECT_EQ(giris(), "Google girişi iptal edildi.");
    EXPECT_EQ(tarayici.son_govde.size(), 202u);
    EXPECT_NE(tarayici.son_govde.find("<h2>Oturum açma iptal edildi</h2>"), std::string::npos);

    sunucu.onay(sahte::Onay::Birak);
    ayar.sinirlar.giris = std::chrono::seconds(1);
    EXPECT_EQ(giris(), "Google girişi zaman aşımına uğradı.");
    EXPECT_EQ(kopya(h).kayit, (Kayit{"tok-0", "eski@b.c"}));
    EXPECT_EQ(dosya_metni(dosya), eski);
    EXPECT_TRUE(istekler("/token").empty());
}

TEST_F(HesapGiris, YabanciIsteklerOnce) {
    // A first line's time shorter than the drip of the slow request (2.4 s) and long enough
    // for the browser to send its redirect after connecting on a loaded machine.
    ayar.sinirlar.baglanti = std::chrono::seconds(1);
    EXPECT_EQ(giris({acici(true), {}}), "Oturum açıldı.");
    ASSERT_EQ(tarayici.yabanci_yanitlar.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(tarayici.yabanci_yanitlar[i], bulunamadi) << i;
    EXPECT_EQ(bulunamadi.size(), 64u);
    EXPECT_EQ(tarayici.son_govde.size(), 201u);
}

TEST_F(HesapGiris, BostaBekleyenBaglantilarGirisiEngellemez) {
    // Another local process holds 40 connections to the listener open and sends nothing. The
    // listener serves several at once and gives each its own short time for the first line,
    // so the browser's redirect, queued behind them, is still answered and the flow ends
    // signed in, long before its own deadline.
    std::vector<int> bostakiler;
    hesap::Acici tikayan = [&](const std::string& url) -> Netice<void> {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(sahte::yonlendirme_portu(url)));
        for (int i = 0; i < 40; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                return Hata{"bağlanılamadı"};
            bostakiler.push_back(fd);
        }
        return acici()(url);
    };
    EXPECT_EQ(giris({tikayan, {}}), "Oturum açıldı.");
    EXPECT_EQ(bostakiler.size(), 40u);
    for (const int fd : bostakiler) ::close(fd);
    EXPECT_EQ(tarayici.son_durum, 200);
}

TEST_F(HesapGiris, KodluDurum) {
    sunucu.onay(sahte::Onay::KodluDurum);
    // a state that starts with "-", sent as "%2D"
    const hesap::RastgeleKaynak kaynak = [](unsigned char* p, std::size_t n) {
        if (RAND_bytes(p, static_cast<int>(n)) != 1) return false;
        p[0] = 0xF8;
        return true;
    };
    EXPECT_EQ(giris({acici(), kaynak}), "Oturum açıldı.");
    EXPECT_NE(tarayici.basliklar.find("?state=%2D"), std::string::npos);
}

TEST_F(HesapGiris, JetonAlinamaz) {
    // a code already used
    hesap::Acici once_harca = [this](const std::string& url) -> Netice<void> {
        {
            std::lock_guard<std::mutex> k(kilit_);
            adresler.push_back(url);
        }
        const std::string konum = sahte::konum_al(url, sunucu.ca());
        sahte::kodu_harca(sunucu.adres(), sunucu.ca(), sahte::coz(bul(konum, "code=([^&]*)")));
        tarayici.ac(konum);
        return {};
    };
    EXPECT_EQ(giris({once_harca, {}}),
              "Google jetonu alınamadı: The requested URL returned error: 400");

    struct Durum {
        sahte::Ayar ayar;
        const char* mesaj;
    };
    const Durum durumlar[] = {
        {{.durum = 500}, "Google jetonu alınamadı: The requested URL returned error: 500"},
        {{.govde = R"({"id_token":"I"})", .yonlendir = sunucu.adres() + "/token"},
         "Google jetonu alınamadı: The requested URL returned error: 302"},
        {{.durum = 200, .govde = R"({"access_token":"a"})"}, "Google kimlik jetonu dönmedi"},
        {{.durum = 200, .govde = R"({"id_token":5})"}, "Google kimlik jetonu dönmedi"},
        {{.durum = 200, .govde = R"(["id_token"])"}, "Google kimlik jetonu dönmedi"},
        {{.durum = 200, .boyut = 2u << 20}, "sunucu yanıtı çok büyük"}};
    for (const Durum& d : durumlar) {
        sunucu.ayarla(sahte::Uc::Jeton, d.ayar);
        EXPECT_EQ(giris(), d.mesaj);
    }
    sunucu.ayarla(sahte::Uc::Jeton,
                  {.durum = 200, .govde = "<html>GIZLI</html>", .tur = "text/html"});
    const std::string m = giris();
    EXPECT_FALSE(m.empty());
    EXPECT_EQ(m.find("GIZLI"), std::string::npos) << m;
    EXPECT_EQ(m.find("last read"), std::string::npos) << m;
    EXPECT_EQ(m.find("Google"), std::string::npos) << m;  // the reader's text alone

    // no reply within the (shortened) request time-out, which still leaves a loaded machine
    // room for the TLS handshake: the time runs out while the request waits at the gate
    ayar.sinirlar.istek = std::chrono::seconds(2);
    sunucu.ayarla(sahte::Uc::Jeton, {.kapi = true});
    const std::string z = giris();
    EXPECT_EQ(z.rfind("Google jetonu alınamadı: Operation timed out after ", 0), 0u) << z;
    sunucu.kapiyi_ac(sahte::Uc::Jeton);
    EXPECT_EQ(kopya(h).kayit, Kayit{});
    EXPECT_TRUE(istekler("/api/hesap").empty());
}

TEST_F(HesapGiris, SunucuReddeder) {
    hesap::kaydet(dosya, Kayit{"tok-0", "eski@b.c"});
    h = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(dosya));
    const std::string eski = dosya_metni(dosya);
    const std::pair<sahte::Ayar, const char*> durumlar[] = {
        {{.durum = 401, .govde = R"({"hata":"geçersiz"})"},
         "Google hesabı sunucuda doğrulanamadı."},
        {{.durum = 429}, "Çok fazla deneme; biraz sonra yeniden deneyin."},
        {{.durum = 503}, "Hesap sunucusu şu an kapalı."},
        {{.durum = 500, .govde = "<html>hata</html>", .tur = "text/html"}, "Sunucu hatası (500) "}};
    for (const auto& [a, mesaj] : durumlar) {
        sunucu.ayarla(sahte::Uc::Hesap, a);
        EXPECT_EQ(giris(), mesaj);
        EXPECT_EQ(dosya_metni(dosya), eski);
        EXPECT_EQ(kopya(h).kayit, (Kayit{"tok-0", "eski@b.c"}));
    }
    // an ID token the service does not know, without injection
    sunucu.temizle(sahte::Uc::Hesap);
    sunucu.ayarla(sahte::Uc::Jeton, {.durum = 200, .govde = R"({"id_token":"bilinmeyen"})"});
    EXPECT_EQ(giris(), "Google hesabı sunucuda doğrulanamadı.");
    EXPECT_EQ(dosya_metni(dosya), eski);
}

// A 200 reply of the service sign-in without a usable token signs nobody in: nothing stored,
// no e-mail address, the failure sentence.
TEST_F(HesapGiris, JetonsuzYanitOturumAcmaz) {
    const char* yanitlar[] = {R"({"hata":"x"})",     R"({"jeton":5})",
                              R"({"jeton":""})",     R"({"jeton":"a\r\nb","eposta":"e@x"})",
                              R"({"eposta":"e@x"})", R"([1,2])"};
    for (const char* govde : yanitlar) {
        SCOPED_TRACE(govde);
        sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = govde});
        EXPECT_EQ(giris(), "Sunucu yanıtı geçersiz: oturum jetonu yok.");
        EXPECT_EQ(kopya(h).kayit, Kayit{});
        EXPECT_FALSE(std::filesystem::exists(dosya));
    }
}

TEST_F(HesapGiris, YeniGirisEskiAdresiTasimaz) {
    // Another account was signed in meanwhile (a second flow); this sign-in's reply gives a token
    // and no address: the earlier account's address is not kept beside the new token.
    hesap::kaydet(dosya, Kayit{"tok-0", "eski@b.c"});
    h = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(dosya));
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = R"({"jeton":"tok-yeni"})"});
    EXPECT_EQ(giris(), "Oturum açıldı.");
    EXPECT_EQ(kopya(h).kayit, (Kayit{"tok-yeni", std::nullopt}));
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-yeni", std::nullopt}));
}

TEST_F(HesapGiris, AyarlarEksik) {
    bool acildi = false;
    const hesap::Acici say = [&](const std::string&) -> Netice<void> {
        acildi = true;
        return {};
    };
    const auto eksik = [&](auto degistir) {
        SunucuAyarlari a = ayarlar();
        degistir(a);
        return giris({say, {}}, a);
    };
    EXPECT_EQ(eksik([](SunucuAyarlari& a) { a.istemci_kimligi.clear(); }),
              "Google girişi ayarlanmamış.");
    EXPECT_EQ(eksik([](SunucuAyarlari& a) { a.istemci_sirri.clear(); }),
              "Google girişi ayarlanmamış.");
    EXPECT_EQ(eksik([](SunucuAyarlari& a) { a.sunucu_adresi.clear(); }),
              "Google girişi ayarlanmamış.");
    EXPECT_EQ(eksik([](SunucuAyarlari& a) { a.sunucu_adresi = "http://x"; }),
              "Google girişi ayarlanmamış.");
    EXPECT_EQ(eksik([](SunucuAyarlari& a) { a.yetki_adresi = "https://x/o"; }),
              "Google girişi ayarlanmamış.");
    EXPECT_EQ(eksik([](SunucuAyarlari& a) { a.jeton_adresi = ""; }), "Google girişi ayarlanmamış.");
    EXPECT_FALSE(acildi);
    const hesap::RastgeleKaynak bozuk = [](unsigned char*, std::size_t) { return false; };
    EXPECT_EQ(giris({say, bozuk}), "Güvenli rastgele sayı üretilemedi.");
    EXPECT_FALSE(acildi);
    EXPECT_TRUE(sunucu.istekler().empty());
}

TEST_F(HesapGiris, TarayiciYok) {
    ayar.tarayici = "/nonexistent/tarayici";
    EXPECT_EQ(giris({{}, {}}), "tarayıcı açılamadı: Böyle bir dosya ya da klasör yok");
    ayar.tarayici = "tavrin-olmayan-tarayici";  // searched along PATH
    EXPECT_EQ(giris({{}, {}}), "tarayıcı açılamadı: Böyle bir dosya ya da klasör yok");
    // an opener's own failure
    const hesap::Acici bozuk = [](const std::string&) -> Netice<void> {
        return Hata{"Erişim izni yok"};
    };
    EXPECT_EQ(giris({bozuk, {}}), "tarayıcı açılamadı: Erişim izni yok");
    // an exception anywhere in the flow still ends it with one message
    const hesap::Acici atan = [](const std::string&) -> Netice<void> {
        throw std::runtime_error("x");
    };
    EXPECT_EQ(giris({atan, {}}), "Sunucu yanıtı işlenemedi");
}

TEST_F(HesapGiris, IkiGirisBirlikte) {
    // the first flow's browser opens only after the second flow has ended
    std::vector<std::string> bekleyen;
    hesap::Acici tut = [&](const std::string& url) -> Netice<void> {
        std::lock_guard<std::mutex> k(kilit_);
        adresler.push_back(url);
        bekleyen.push_back(url);
        return {};
    };
    hesap::giris(h, ayar, sayac.uyandirici, {tut, {}});
    ASSERT_TRUE(bekle([&] { return adresler_kopya().size() == 1; }));
    hesap::giris(h, ayar, sayac.uyandirici, {acici(), {}});
    ASSERT_TRUE(bekle([&] { return kopya(h).mesaj.has_value(); }));
    EXPECT_EQ(kopya(h).mesaj, "Oturum açıldı.");
    tarayici.bekle();
    const Kayit ikinci = kopya(h).kayit;
    h->ile([](Hesap& x) { x.mesaj.reset(); });
    const auto a = adresler_kopya();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NE(sahte::yonlendirme_portu(a[0]), sahte::yonlendirme_portu(a[1]));
    EXPECT_NE(bul(a[0], "state=([^&]*)"), bul(a[1], "state=([^&]*)"));
    EXPECT_NE(bul(a[0], "code_challenge=([^&]*)"), bul(a[1], "code_challenge=([^&]*)"));
    // the first flow is still waiting for its redirect
    EXPECT_FALSE(port_kapali(sahte::yonlendirme_portu(a[0])));
    tarayici.ac(a[0]);
    ASSERT_TRUE(isciler_bitti());
    tarayici.bekle();
    EXPECT_EQ(kopya(h).mesaj, "Oturum açıldı.");
    EXPECT_FALSE(kopya(h).islemde);
    EXPECT_NE(kopya(h).kayit.jeton, ikinci.jeton);  // the later reply replaced the earlier
    EXPECT_TRUE(port_kapali(sahte::yonlendirme_portu(a[0])));
    EXPECT_TRUE(port_kapali(sahte::yonlendirme_portu(a[1])));
}

TEST_F(HesapGiris, TarayiciYanittanOnceKapanir) {
    // a browser that sends the redirect and resets the connection at once: no SIGPIPE
    // (the stand-in's library ignores SIGPIPE process-wide; the program does not)
    struct sigaction dfl {
    }, eski{};
    dfl.sa_handler = SIG_DFL;
    ASSERT_EQ(::sigaction(SIGPIPE, &dfl, &eski), 0);  // a SIGPIPE now ends the test process
    hesap::Acici kacan = [this](const std::string& url) -> Netice<void> {
        {
            std::lock_guard<std::mutex> k(kilit_);
            adresler.push_back(url);
        }
        const int port = sahte::yonlendirme_portu(url);
        const std::string durum = bul(url, "state=([^&]*)");
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const std::string istek = "GET /?state=" + durum + "&code=4%2Fabc HTTP/1.1\r\n\r\n";
            (void)::send(fd, istek.data(), istek.size(), MSG_NOSIGNAL);
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        ::close(fd);
        return {};
    };
    EXPECT_EQ(giris({kacan, {}}), "Google jetonu alınamadı: The requested URL returned error: 400");
    ::sigaction(SIGPIPE, &eski, nullptr);
}

TEST_F(HesapGiris, TarayiciProgramiYalnizcaAdresiAlir) {
    // a browser program that lingers; its descriptors and arguments are read from outside
    const fs::path betik = gecici_.yol() / "tarayici.sh";
    yaz(betik, "#!/bin/sh\nsleep 60\n");
    fs::permissions(betik, fs::perms(0700));
    ayar.tarayici = betik.string();
    ayar.sinirlar.giris = std::chrono::milliseconds(500);
    hesap::giris(h, ayar, sayac.uyandirici);
    // the script's process: a child of this one running the script, once its arguments are in
    // place (the kernel names a process before it lays out its arguments)
    pid_t pid = 0;
    std::string argv;
    ASSERT_TRUE(bekle([&] {
        for (const auto& g : fs::directory_iterator("/proc")) {
            const std::string n = g.path().filename().string();
            if (n.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string durum = dosya_metni(g.path() / "stat");
            const auto ad = durum.find("(tarayici.sh) ");
            if (ad == std::string::npos) continue;
            if (std::stoi(durum.substr(durum.find(' ', ad + 14) + 1)) != ::getpid()) continue;
            pid = std::stoi(g.path().filename().string());
            argv = dosya_metni(g.path() / "cmdline");
            return !argv.empty();
        }
        return false;
    }));
    ASSERT_TRUE(bekle([&] { return !kopya(h).islemde; }));
    EXPECT_EQ(kopya(h).mesaj, "Google girişi zaman aşımına uğradı.");
    EXPECT_EQ(::kill(pid, 0), 0);  // still running
    // argv: the shell, the script, and the URL as the only argument
    std::vector<std::string> argumanlar;
    for (std::size_t i = 0; i < argv.size();) {
        const std::size_t son = argv.find('\0', i);
        argumanlar.push_back(argv.substr(i, son - i));
        i = son == std::string::npos ? argv.size() : son + 1;
    }
    ASSERT_EQ(argumanlar.size(), 3u) << argv;
    EXPECT_EQ(argumanlar[1], betik.string());
    const std::string& url = argumanlar[2];
    EXPECT_EQ(url.rfind(sunucu.adres() + "/o/oauth2/v2/auth?client_id=", 0), 0u) << url;
    EXPECT_NE(url.find("&state="), std::string::npos);
    EXPECT_TRUE(port_kapali(sahte::yonlendirme_portu(url)));
    // descriptors: 0, 1, 2 on /dev/null, and besides them only the shell's handle on its script
    std::set<std::string> gorulen;
    for (const auto& g : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code e;
        const std::string hedef = fs::read_symlink(g.path(), e).string();
        if (hedef == betik.string()) continue;
        EXPECT_EQ(hedef, "/dev/null") << g.path();
        gorulen.insert(g.path().filename().string());
    }
    EXPECT_EQ(gorulen, (std::set<std::string>{"0", "1", "2"}));
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(isciler_bitti());  // the reaper has seen the script end
}

// The whole flow through the menu with the real opener: the demo tool is the browser program.
// Nothing secret reaches standard output or error, a message or a drawn text.
TEST_F(HesapGiris, GizliDegerlerHicbirYereGitmez) {
    Ortam ca{"TAVRIN_CA_DOSYASI", sunucu.ca().c_str()};
    ayar.tarayici = TAVRIN_SAHTE_SUNUCU;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::string> mesajlar;
    mesajlar.push_back(giris({{}, {}}));
    const std::string jeton = kopya(h).kayit.jeton.value_or("");
    hesap::yenile(h, ayar, sayac.uyandirici);
    EXPECT_TRUE(isciler_bitti());
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 500, .govde = "x"});
    mesajlar.push_back(giris({{}, {}}));
    sunucu.ayarla(sahte::Uc::Jeton, {.durum = 400});
    mesajlar.push_back(giris({{}, {}}));
    sunucu.temizle(sahte::Uc::Hesap);
    hesap::cikis(h, ayar);
    EXPECT_TRUE(isciler_bitti());
    mesajlar.push_back(kopya(h).mesaj.value_or(""));
    const std::string cikti = testing::internal::GetCapturedStdout();
    const std::string hata = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mesajlar[0], "Oturum açıldı.");
    EXPECT_EQ(mesajlar[3], "Oturum kapatıldı.");

    // every secret that travelled
    std::vector<std::string> gizli{jeton, istemci_sirri};
    for (const auto& k : sunucu.istekler()) {
        if (k.hedef == "/token") {
            gizli.push_back(sahte::coz(bul(k.govde, "code=([^&]*)")));
            gizli.push_back(bul(k.govde, "code_verifier=([^&]*)"));
        }
        if (k.hedef == "/api/hesap") gizli.push_back(bul(k.govde, R"("id_token":"([^"]*)\")"));
    }
    ASSERT_GE(gizli.size(), 8u);
    for (const std::string& g : gizli) {
        if (g.empty()) continue;
        EXPECT_EQ(cikti.find(g), std::string::npos) << g;
        EXPECT_EQ(hata.find(g), std::string::npos) << g;
        for (const std::string& m : mesajlar) EXPECT_EQ(m.find(g), std::string::npos) << g;
    }
    EXPECT_EQ(dosya_metni(dosya), "{\n  \"jeton\": null,\n  \"eposta\": null\n}");
}

}  // namespace
