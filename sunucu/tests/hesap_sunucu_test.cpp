// The service's account endpoint over real TLS to the stand-in: the bytes on the wire, every
// kind of outcome, and the HTTP layer's refusals (bad header values, plain http, unknown
// certificates, redirects, oversized bodies).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "web_istemcisi.h"
#include "web_ortami.h"

using namespace web_test;
using nlohmann::json;

namespace {

// Sends account requests through hesap::sunucu_istegi and checks both the result that comes back
// and the requests the server recorded. A test scripts the endpoint's next reply with
// sunucu.ayarla, sends with iste or hata, then compares; a scripted reply or a changed setting
// stays in force until the test replaces it. GoogleTest builds a new fixture object for each test,
// so edits to ayar never carry over to the next one. The last two tests skip the account layer and
// call web::gonder directly, to pin the rules the account layer rests on.
class HesapSunucu : public WebTest {
protected:
    hesap::SunucuSonucu iste(const json& govde) { return hesap::sunucu_istegi(ayar, govde); }
    // An unexpected success is recorded as a failure but does not stop the test, so a default
    // error is returned instead of calling hata() on a result that holds a value.
    hesap::SunucuHatasi hata(const json& govde) {
        auto s = iste(govde);
        EXPECT_FALSE(s);
        return s ? hesap::SunucuHatasi{} : s.hata();
    }
    // The request for tests that only care about the reply. A braced list of pairs whose first
    // items are strings becomes a JSON object, not an array.
    const json durum = json{{"islem", "durum"}, {"jeton", "T"}};
    SunucuAyarlari ayar = ayarlar();
};

// A port on 127.0.0.1 that nothing listens on.
int bos_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialising leaves sin_port at 0, which asks the kernel to pick a free port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the buffer size and writes the real length back, so it must be set
    // before the call.
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The port is stored in network byte order. Without the conversion, 8080 (0x1F90) would read
    // as 36895 (0x901F) on a little-endian machine.
    return ntohs(a.sin_port);
}

TEST_F(HesapSunucu, TelBaytlari) {
    sunucu.hesap_ekle("T", "e@f.g");
    const json govdeler[] = {json{{"islem", "durum"}, {"jeton", "T"}},
                             json{{"islem", "cikis"}, {"jeton", "T"}},
                             json{{"islem", "giris"}, {"id_token", "I"}, {"istemci", "windows"}}};
    // The outcomes are dropped on purpose: only the recorded requests are compared below.
    for (const json& g : govdeler) (void)iste(g);
    const auto istekler = sunucu.istekler();
    // Fatal, because the loop below indexes three entries.
    ASSERT_EQ(istekler.size(), 3u);
    // Bodies are compared as text, so spacing and member order count too. nlohmann::json keeps
    // object members sorted by name, which is why id_token comes before islem here although it was
    // given second.
    const char* beklenen[] = {R"({"islem":"durum","jeton":"T"})",
                              R"({"islem":"cikis","jeton":"T"})",
                              R"({"id_token":"I","islem":"giris","istemci":"windows"})"};
    for (std::size_t i = 0; i < 3; ++i) {
        const sahte::Istek& k = istekler[i];
        EXPECT_EQ(k.yontem, "POST");
        EXPECT_EQ(k.hedef, "/api/hesap");
        EXPECT_EQ(k.baslik("Content-Type"), "application/json");
        // The session token travels in the body only, never in a header.
        EXPECT_FALSE(k.baslik("Authorization"));
        EXPECT_FALSE(k.baslik("Accept-Encoding"));
        EXPECT_EQ(k.govde, beklenen[i]);
        EXPECT_FALSE(k.uyumsuz);
    }
    // invalid UTF-8 in a member is sent replaced, never thrown
    (void)iste(json{{"islem", "durum"}, {"jeton", "a\xff"}});
    // Three requests came before, so this one is the fourth; index 3 must not be read until it has
    // been recorded.
    ASSERT_TRUE(sunucu.istek_bekle(4));
    // The lone byte FF is not valid UTF-8 and becomes U+FFFD, the three bytes EF BF BD.
    EXPECT_EQ(sunucu.istekler()[3].govde, "{\"islem\":\"durum\",\"jeton\":\"a\xEF\xBF\xBD\"}");
}

TEST_F(HesapSunucu, BasariliYanitHerTurde) {
    // Success does not require an object: an array, a number, a string and null are handed back as
    // parsed. A caller that needs members has to check the type itself.
    for (const char* govde : {R"({"jeton":"T","eposta":"e"})", "[1,2]", "5", "\"x\"", "null"}) {
        sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = govde});
        auto s = iste(durum);
        ASSERT_TRUE(s) << govde;
        EXPECT_EQ(*s, json::parse(govde));
    }
    // the content type is ignored: bodies are judged by parsing alone
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 201, .govde = "{}", .tur = "text/plain"});
    auto s = iste(durum);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, json::object());
}

// A success status with an unusable body is reported with durum 0, as if the server had not been
// reached, so the user sees the connection message and not "Sunucu hatası (200)".
TEST_F(HesapSunucu, OkunamayanBasariliYanit) {
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = ""});
    hesap::SunucuHatasi h = hata(durum);
    EXPECT_EQ(h.durum, 0);
    EXPECT_FALSE(h.metin.empty());
    EXPECT_EQ(hesap::sunucu_mesaji(h), "Sunucuya ulaşılamadı: " + h.metin);

    // The first body ends inside a string; the second is a complete object followed by a stray x.
    // Both carry a marker in the token's place that must not show up in the error text.
    for (const char* govde : {R"({"jeton":"GIZLI-abc)", R"({"jeton":"GIZLI-abc"}x)"}) {
        sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = govde});
        h = hata(durum);
        EXPECT_EQ(h.durum, 0);
        EXPECT_FALSE(h.metin.empty());
        EXPECT_EQ(h.metin.find("GIZLI"), std::string::npos) << h.metin;
        // The JSON library introduces its quote of the offending input with "last read", so the
        // phrase itself must be gone as well as the marker.
        EXPECT_EQ(h.metin.find("last read"), std::string::npos) << h.metin;
    }

    // 2u << 20 is 2,097,152 bytes, twice the cap of 1u << 20.
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .boyut = 2u << 20});
    EXPECT_EQ(hata(durum), (hesap::SunucuHatasi{0, "sunucu yanıtı çok büyük"}));
    // a body of exactly the cap is read
    sunucu.ayarla(sahte::Uc::Hesap,
                  {.durum = 200, .govde = "\"" + std::string((1u << 20) - 2, 'a') + "\""});
    // Two quotes and 1,048,574 letters make 1,048,576 bytes. The quotes keep the body valid JSON,
    // so only the size check could refuse it.
    EXPECT_TRUE(iste(durum));
    // a connection dropped in the middle of a success reply
    sunucu.ayarla(
        sahte::Uc::Hesap,
        {.durum = 200, .govde = R"({"jeton":"T","eposta":"e"})", .kes = sahte::Ayar::Kes::Ortada});
    h = hata(durum);
    EXPECT_EQ(h.durum, 0);
    EXPECT_FALSE(h.metin.empty());
}

TEST_F(HesapSunucu, HataDurumlari) {
    // The first three fields script the reply; beklenen is the error it must turn into and mesaj
    // the sentence shown to the user.
    struct Durum {
        int durum;
        std::string govde, tur;
        hesap::SunucuHatasi beklenen;
        const char* mesaj;
    };
    // The error text is taken only from a string member "hata" of an object that parses to its
    // end: the number 5, the array, the HTML page and the object with a trailing x all leave it
    // empty. The sentences for 401, 429 and 503 ignore that text; other statuses show the number
    // and then the text, so an empty text leaves a trailing space.
    const Durum durumlar[] = {
        {401,
         R"({"hata":"geçersiz"})",
         "application/json",
         {401, "geçersiz"},
         "Google hesabı sunucuda doğrulanamadı."},
        {401,
         R"({"hata":5})",
         "application/json",
         {401, ""},
         "Google hesabı sunucuda doğrulanamadı."},
        {429,
         R"({"hata":"yavaş"})",
         "application/json",
         {429, "yavaş"},
         "Çok fazla deneme; biraz sonra yeniden deneyin."},
        {503, "", "text/plain", {503, ""}, "Hesap sunucusu şu an kapalı."},
        {400,
         R"({"hata":"kötü istek"})",
         "application/json",
         {400, "kötü istek"},
         "Sunucu hatası (400) kötü istek"},
        {500, "<html><body>hata</body></html>", "text/html", {500, ""}, "Sunucu hatası (500) "},
        {404, R"(["hata"])", "application/json", {404, ""}, "Sunucu hatası (404) "},
        {500, R"({"hata":"a"} x)", "application/json", {500, ""}, "Sunucu hatası (500) "}};
    for (const Durum& d : durumlar) {
        sunucu.ayarla(sahte::Uc::Hesap, {.durum = d.durum, .govde = d.govde, .tur = d.tur});
        const hesap::SunucuHatasi h = hata(durum);
        EXPECT_EQ(h, d.beklenen) << d.durum << " " << d.govde;
        EXPECT_EQ(hesap::sunucu_mesaji(h), d.mesaj);
    }
    // an oversized failure body leaves an empty text
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 500, .boyut = 2u << 20});
    // Unlike an oversized success reply, which becomes durum 0, a failure keeps its status: the
    // body could only have added a text.
    EXPECT_EQ(hata(durum), (hesap::SunucuHatasi{500, ""}));
}

TEST_F(HesapSunucu, YonlendirmeIzlenmez) {
    // A second server is the redirect target, so a followed redirect would show up in its request
    // list.
    sahte::SahteSunucu baska;
    sunucu.ayarla(sahte::Uc::Hesap,
                  {.govde = R"({"jeton":"X"})", .yonlendir = baska.adres() + "/api/hesap"});
    const hesap::SunucuHatasi h = hata(durum);
    // The redirect status is returned as an ordinary failure, and the token in the reply's body is
    // not used.
    EXPECT_EQ(h, (hesap::SunucuHatasi{302, ""}));
    EXPECT_EQ(hesap::sunucu_mesaji(h), "Sunucu hatası (302) ");
    EXPECT_EQ(sunucu.istekler().size(), 1u);
    EXPECT_TRUE(baska.istekler().empty());
}

TEST_F(HesapSunucu, Tasima) {
    // held past the request's time-out (shortened, with room for the TLS handshake on a loaded
    // machine, so that it runs out at the gate)
    ayar.sinirlar.istek = std::chrono::seconds(2);
    // The gate holds the reply back until kapiyi_ac is called.
    sunucu.ayarla(sahte::Uc::Hesap, {.kapi = true});
    hesap::SunucuHatasi h = hata(durum);
    EXPECT_EQ(h.durum, 0);
    // rfind with position 0 tests for a prefix. The rest of the message holds the elapsed time,
    // which differs from run to run.
    EXPECT_EQ(h.metin.rfind("Operation timed out after ", 0), 0u) << h.metin;
    sunucu.kapiyi_ac(sahte::Uc::Hesap);

    // an unknown certificate: nothing reaches the server
    ayar = ayarlar();
    // With no CA file given, the test server's self-signed certificate has nothing to vouch for
    // it.
    ayar.ca_dosyasi.reset();
    // The timed-out request may already be in the list, so the later check compares against this
    // count and not against zero.
    const std::size_t once = sunucu.istekler().size();
    EXPECT_EQ(hata(durum),
              (hesap::SunucuHatasi{0, "SSL certificate problem: self-signed certificate"}));
    // the given CA file is the only trust: another server's certificate is refused too
    sahte::SahteSunucu baska;
    ayar.ca_dosyasi = baska.ca();
    h = hata(durum);
    EXPECT_EQ(h.durum, 0);
    EXPECT_EQ(h.metin.rfind("SSL certificate problem", 0), 0u) << h.metin;
    // The handshake failed both times, before any HTTP request could be sent.
    EXPECT_EQ(sunucu.istekler().size(), once);

    // nothing listening
    ayar = ayarlar();
    ayar.sunucu_adresi = "https://127.0.0.1:" + std::to_string(bos_port());
    h = hata(durum);
    EXPECT_EQ(h.durum, 0);
    EXPECT_EQ(h.metin.rfind("Failed to connect to 127.0.0.1 port ", 0), 0u) << h.metin;
}

TEST_F(HesapSunucu, AdresAyarlari) {
    // An unset address gets its own message, separate from the one for a malformed address.
    ayar.sunucu_adresi = "";
    EXPECT_EQ(hata(durum), (hesap::SunucuHatasi{0, "sunucu adresi ayarlanmamış"}));
    EXPECT_EQ(hesap::sunucu_mesaji(hata(durum)),
              "Sunucuya ulaşılamadı: sunucu adresi ayarlanmamış");
    const std::string port = std::to_string(sunucu.port());
    // Refused in turn: another scheme, a path, a query, a leading space and user info. The port is
    // the live server's, so the refusals come from the address check and not from a dead port.
    for (const std::string& a : {"http://127.0.0.1:" + port, "https://127.0.0.1:" + port + "/api",
                                 "https://127.0.0.1:" + port + "?y=1", " https://127.0.0.1:" + port,
                                 "https://u@127.0.0.1:" + port}) {
        ayar.sunucu_adresi = a;
        EXPECT_EQ(hata(durum), (hesap::SunucuHatasi{0, "sunucu adresi geçersiz"})) << a;
    }
    // one trailing slash is dropped
    ayar.sunucu_adresi = sunucu.adres() + "/";
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .govde = "{}"});
    EXPECT_TRUE(iste(durum));
    const auto istekler = sunucu.istekler();
    // A count of one also shows that none of the malformed addresses above led to a request.
    ASSERT_EQ(istekler.size(), 1u);
    EXPECT_EQ(istekler[0].hedef, "/api/hesap");
}

TEST_F(HesapSunucu, KatmanReddeder) {
    web::Istek istek;
    istek.adres = sunucu.adres() + "/api/hesap";
    // Written out unchecked, the CR LF would end this header and start a second one, "X: y".
    istek.basliklar = {{"Authorization", "Bearer a\r\nX: y"}};
    auto s = web::gonder(istek, sunucu.ca());
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata().tur, web::Tur::Tasima);
    EXPECT_EQ(s.hata().aciklama, "geçersiz başlık değeri");
    // A bare line feed, a control byte, DEL and NUL. The last needs its explicit length, or the
    // string would end at the NUL and hold just "a".
    for (const std::string& deger : {std::string("a\nb"), std::string("a\x01"),
                                     std::string("a\x7f"), std::string("a\0b", 3)}) {
        istek.basliklar = {{"Authorization", deger}};
        EXPECT_FALSE(web::gonder(istek, sunucu.ca()));
    }
    // The bad header is removed so that the refusal below can only come from the content type,
    // which is sent as a header too.
    istek.basliklar = {};
    istek.govde = web::Govde{"text/plain\r\nX: y", "a"};
    EXPECT_FALSE(web::gonder(istek, sunucu.ca()));
    // All the refusals happened before anything was sent.
    EXPECT_TRUE(sunucu.istekler().empty());

    // plain http is never spoken
    istek = {};
    istek.adres = "http://127.0.0.1:" + std::to_string(sunucu.port()) + "/api/hesap";
    s = web::gonder(istek, sunucu.ca());
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata().tur, web::Tur::Tasima);
    EXPECT_TRUE(sunucu.istekler().empty());
}

TEST_F(HesapSunucu, KatmanGovdeSiniri) {
    sunucu.ayarla(sahte::Uc::Hesap, {.durum = 200, .boyut = 5000});
    web::Istek istek;
    istek.yontem = "POST";
    istek.adres = sunucu.adres() + "/api/hesap";
    istek.govde = web::Govde{"application/json", R"({"islem":"durum","jeton":"T"})"};
    istek.govde_siniri = 1000;
    // Decides what passing the cap means: true keeps the first 1000 of the 5000 bytes and sets
    // kesik, false turns the same reply into a read error.
    istek.kesigi_tut = true;
    auto s = web::gonder(istek, sunucu.ca());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->durum, 200);
    EXPECT_EQ(s->govde, std::string(1000, 'x'));
    EXPECT_TRUE(s->kesik);
    istek.kesigi_tut = false;
    s = web::gonder(istek, sunucu.ca());
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata().tur, web::Tur::Okuma);
    EXPECT_EQ(s.hata().aciklama, "sunucu yanıtı çok büyük");
    // without a cap the body is discarded
    istek.govde_siniri.reset();
    s = web::gonder(istek, sunucu.ca());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->govde.empty());
    EXPECT_FALSE(s->kesik);
    // a redirect is a status failure whatever the caller keeps
    sunucu.ayarla(sahte::Uc::Hesap, {.yonlendir = sunucu.adres() + "/token"});
    s = web::gonder(istek, sunucu.ca());
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata().tur, web::Tur::Durum);
    EXPECT_EQ(s.hata().durum, 302);
    // This is libcurl's own wording for a failed status, passed through unchanged.
    EXPECT_EQ(s.hata().aciklama, "The requested URL returned error: 302");
}

}  // namespace
