// The pure pieces of the account code: origins from the settings, query encoding and lookup,
// random texts, the PKCE challenge, base64, token validity, the sign-in messages and the JSON
// reader's texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "hesap.h"
#include "ortam.h"
#include "sunucu_ayarlari.h"
#include "taban64.h"
#include "web_istemcisi.h"
#include "yerel_dinleyici.h"

using test_ortak::Ortam;

namespace {

// Checks functions that need no server, mostly from tables: each row pairs an input with its
// expected result, and the loop prints the input on a mismatch so that the failing row can be
// found. Fallible results are tested with a fatal assertion before they are dereferenced wherever
// a loop goes on to use the value. OrtamdanOkunur differs in that it works on process-wide state,
// the environment, through Ortam objects whose scope matters. The rows are mostly edge cases, so
// together they mark where each function stops accepting input.
TEST(SunucuAyarlari, Kokenler) {
    struct Durum {
        const char* girdi;
        const char* beklenen;  // nullptr: error
    };
    // An accepted origin is https, a host and an optional port; one trailing slash is dropped, two
    // are refused. Ports 0 and 65536 lie just outside the valid range of 1 to 65535, and a colon
    // with no digits is refused as well. The scheme must be lower case, and surrounding white
    // space is not trimmed.
    for (const Durum& d :
         {Durum{"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
          Durum{"https://example.org/", "https://example.org"},
          Durum{"https://[::1]:9000", "https://[::1]:9000"}, Durum{"http://x", nullptr},
          Durum{"https://x/api", nullptr}, Durum{"https://x?y=1", nullptr},
          Durum{" https://x", nullptr}, Durum{"https://x ", nullptr}, Durum{"https://u@x", nullptr},
          Durum{"https://x#a", nullptr}, Durum{"https://x//", nullptr}, Durum{"https://", nullptr},
          Durum{"https://x:0", nullptr}, Durum{"https://x:65536", nullptr},
          Durum{"https://x:", nullptr}, Durum{"HTTPS://x", nullptr},
          Durum{"https://x\r\n", nullptr}}) {
        const auto k = sunucu_ayarlari::koken(d.girdi);
        if (d.beklenen) {
            ASSERT_TRUE(k) << d.girdi;
            EXPECT_EQ(*k, d.beklenen);
        } else {
            ASSERT_FALSE(k) << d.girdi;
            EXPECT_EQ(k.hata(), "sunucu adresi geçersiz") << d.girdi;
        }
    }
    // An empty setting means "not configured" and has its own message, so the user is not told
    // that an address is malformed when none was given.
    const auto bos = sunucu_ayarlari::koken("");
    ASSERT_FALSE(bos);
    EXPECT_EQ(bos.hata(), "sunucu adresi ayarlanmamış");
}

TEST(SunucuAyarlari, OrtamdanOkunur) {
    {
        // Some variables get nullptr and others an empty text, and both must lead to the default.
        // The inner block destroys these objects before the same names are set again below.
        Ortam a{"TAVRIN_SUNUCU_ADRESI", nullptr}, b{"TAVRIN_ISTEMCI_KIMLIGI", ""},
            c{"TAVRIN_ISTEMCI_SIRRI", nullptr}, d{"TAVRIN_GOOGLE_YETKI_ADRESI", ""},
            e{"TAVRIN_GOOGLE_JETON_ADRESI", nullptr}, f{"TAVRIN_CA_DOSYASI", ""},
            g{"TAVRIN_TARAYICI", nullptr};
        const SunucuAyarlari s = SunucuAyarlari::ortamdan();
        EXPECT_EQ(s.sunucu_adresi, "");
        EXPECT_EQ(s.istemci_kimligi, "");
        EXPECT_EQ(s.istemci_sirri, "");
        EXPECT_EQ(s.yetki_adresi, "https://accounts.google.com");
        EXPECT_EQ(s.jeton_adresi, "https://oauth2.googleapis.com");
        // An empty variable counts as no CA file, not as a file with an empty name.
        EXPECT_FALSE(s.ca_dosyasi);
        EXPECT_EQ(s.tarayici, "xdg-open");
        // No variable set in this test concerns the limits, so these are the built-in values.
        EXPECT_EQ(s.sinirlar.istek, std::chrono::seconds(20));
        EXPECT_EQ(s.sinirlar.giris, std::chrono::seconds(300));
        EXPECT_EQ(s.sinirlar.yoklama, std::chrono::milliseconds(150));
        EXPECT_EQ(s.sinirlar.baglanti, std::chrono::seconds(2));
        EXPECT_EQ(s.sinirlar.baglanti_sayisi, 16u);
        EXPECT_EQ(s.sinirlar.ilk_satir, 8192u);
        // 1048576 is 1 << 20, the largest body the account endpoint test expects to be read.
        EXPECT_EQ(s.sinirlar.govde, 1048576u);
    }
    Ortam a{"TAVRIN_SUNUCU_ADRESI", "https://a"}, b{"TAVRIN_ISTEMCI_KIMLIGI", "k"},
        c{"TAVRIN_ISTEMCI_SIRRI", "s"}, d{"TAVRIN_GOOGLE_YETKI_ADRESI", "https://y"},
        e{"TAVRIN_GOOGLE_JETON_ADRESI", "https://j"}, f{"TAVRIN_CA_DOSYASI", "/ca.pem"},
        g{"TAVRIN_TARAYICI", "/bin/tarayici"};
    const SunucuAyarlari s = SunucuAyarlari::ortamdan();
    EXPECT_EQ(s.sunucu_adresi, "https://a");
    EXPECT_EQ(s.istemci_kimligi, "k");
    EXPECT_EQ(s.istemci_sirri, "s");
    EXPECT_EQ(s.yetki_adresi, "https://y");
    EXPECT_EQ(s.jeton_adresi, "https://j");
    EXPECT_EQ(s.ca_dosyasi, "/ca.pem");
    EXPECT_EQ(s.tarayici, "/bin/tarayici");
}

TEST(HesapYardimci, Kodla) {
    // Works byte by byte: letters, digits and - . _ ~ stay, everything else becomes % and two
    // upper-case hex digits. A space is %20, not +, and ç gives two groups because it is two bytes
    // in UTF-8. The lone byte FF is encoded too, with no check for valid UTF-8.
    const std::pair<const char*, const char*> durumlar[] = {
        {"", ""},
        {"a-._~Z9", "a-._~Z9"},
        {" ", "%20"},
        {"+", "%2B"},
        {"ç", "%C3%A7"},
        {"http://127.0.0.1:5000", "http%3A%2F%2F127.0.0.1%3A5000"},
        {"openid email profile", "openid%20email%20profile"},
        {"4/0A\xff", "4%2F0A%FF"}};
    for (auto [girdi, beklenen] : durumlar) EXPECT_EQ(hesap::kodla(girdi), beklenen) << girdi;
}

TEST(HesapYardimci, MeydanOkumaRfc7636) {
    // The example pair from RFC 7636. The verifier is hashed as the text it is, without decoding
    // it first; the 32 bytes of SHA-256 then give 43 base64url characters without padding.
    EXPECT_EQ(hesap::meydan_okuma("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(HesapYardimci, Rastgele) {
    // Pairs of byte count and text length. Six bits go into each character and there is no
    // padding, so the length is 4n/3 rounded up: 16 bytes give 22 characters, 48 give 64.
    const std::pair<std::size_t, std::size_t> boylar[] = {
        {48, 64}, {16, 22}, {1, 2}, {2, 3}, {3, 4}};
    for (auto [n, uzunluk] : boylar) {
        const auto r = hesap::rastgele(n);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->size(), uzunluk) << n;
        for (char c : *r)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_')
                << c;
    }
    EXPECT_NE(hesap::rastgele(48), hesap::rastgele(48));
    // A source with known output, which makes the encoding itself checkable. It returns true to
    // report that the buffer was filled.
    const hesap::RastgeleKaynak sabit = [](unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) p[i] = i % 2 == 0 ? 0xFB : 0xFF;
        return true;
    };
    // The bytes FB FF split into 111110, 111111 and 1111 padded with 00, that is 62, 63 and 60,
    // which base64url writes as -, _ and 8.
    EXPECT_EQ(hesap::rastgele(2, sabit), "-_8");
    // When the source fails there is no text at all, so a caller cannot go on with an unfilled
    // buffer.
    EXPECT_FALSE(hesap::rastgele(16, [](unsigned char*, std::size_t) { return false; }));
}

TEST(HesapYardimci, SorguDegeri) {
    struct Durum {
        const char* sorgu;
        // nullopt means the name is absent or has no "=", while an empty text means it is present
        // with nothing after the "=".
        std::optional<std::string> beklenen;
    };
    // The first match wins, and names are compared before decoding and by exact case, so st%61te
    // and STATE do not match. In values + becomes a space, a broken escape stays as written
    // ("%2d%2" gives "-%2"), and a byte that is not valid UTF-8 becomes U+FFFD.
    const Durum durumlar[] = {
        {"state=abc&code=x", "abc"}, {"a=1&state=%2Dx", "-x"},    {"state", std::nullopt},
        {"state=a+b", "a b"},        {"state=%zz", "%zz"},        {"STATE=a", std::nullopt},
        {"state=&code=1", ""},       {"state=a&state=b", "a"},    {"state=%FF", "\xEF\xBF\xBD"},
        {"", std::nullopt},          {"x=1&&state=%2d%2", "-%2"}, {"st%61te=a", std::nullopt}};
    for (const Durum& d : durumlar)
        EXPECT_EQ(yerel_dinleyici::sorgu_degeri(d.sorgu, "state"), d.beklenen) << d.sorgu;
}

TEST(HesapYardimci, Taban64) {
    EXPECT_EQ(taban64::yaz(""), "");
    EXPECT_EQ(taban64::yaz("A"), "QQ==");
    EXPECT_EQ(taban64::yaz("AB"), "QUI=");
    // FB FF FE splits into 62, 63, 63, 62, so this one input covers both characters in which the
    // two alphabets differ.
    EXPECT_EQ(taban64::yaz("\xfb\xff\xfe"), "+//+");
    EXPECT_EQ(taban64::url_yaz("\xfb\xff\xfe"), "-__-");
    EXPECT_EQ(taban64::siki_oku("QQ=="), "A");
    EXPECT_EQ(taban64::siki_oku("QUI="), "AB");
    EXPECT_EQ(taban64::siki_oku("+//+"), "\xfb\xff\xfe");
    EXPECT_EQ(taban64::siki_oku(""), "");
    // Padding is required and nothing may follow it. QR== and QUJ= are refused because their last
    // letter has bits set that belong to no byte: R is 010001, and only its top two bits are used.
    // Accepting them would let several texts stand for the same bytes.
    for (const char* kotu : {"QQ", "QQ=", "QR==", "QUJ=", "Q===", "====", "QQ==\n",
                             " QQ==", "Q Q=", "-__-", "QQ==QQ==", "QUI=QQ=="})
        EXPECT_FALSE(taban64::siki_oku(kotu)) << kotu;
    std::string hepsi;
    // Appending characters one at a time keeps the NUL at the start, which a C string would lose.
    for (int i = 0; i < 256; ++i) hepsi += static_cast<char>(i);
    EXPECT_EQ(taban64::siki_oku(taban64::yaz(hepsi)), hepsi);
}

TEST(HesapYardimci, JetonGecerli) {
    EXPECT_TRUE(hesap::jeton_gecerli("tok-1"));
    // ! (21 hex) and ~ (7E hex) are the first and last printable ASCII characters after the space,
    // the two ends of the accepted range.
    EXPECT_TRUE(hesap::jeton_gecerli("!~"));
    // A token holding CR LF could split a header if it were placed in one, so control bytes are
    // refused along with spaces, DEL and non-ASCII text.
    for (const char* kotu : {"", "a b", "a\r\nX: y", "a\x7f", "ç", "a\tb"})
        EXPECT_FALSE(hesap::jeton_gecerli(kotu)) << kotu;
}

TEST(HesapYardimci, SunucuMesajlari) {
    // Status 0 puts the error text after the connection message; 401, 429 and 503 have fixed
    // sentences that drop it; other statuses show the number and the text.
    const std::pair<hesap::SunucuHatasi, const char*> durumlar[] = {
        {{0, "sunucu adresi ayarlanmamış"}, "Sunucuya ulaşılamadı: sunucu adresi ayarlanmamış"},
        {{401, "geçersiz"}, "Google hesabı sunucuda doğrulanamadı."},
        {{429, "x"}, "Çok fazla deneme; biraz sonra yeniden deneyin."},
        {{503, "x"}, "Hesap sunucusu şu an kapalı."},
        {{400, "kötü istek"}, "Sunucu hatası (400) kötü istek"},
        {{500, ""}, "Sunucu hatası (500) "},
        {{302, ""}, "Sunucu hatası (302) "}};
    for (const auto& [h, m] : durumlar) EXPECT_EQ(hesap::sunucu_mesaji(h), m) << h.durum;
}

TEST(HesapYardimci, OkuyucuMetniGovdeyiAlmaz) {
    // Each row fails in its own way: a string cut short, text after the object, a bare word, a
    // number too large for a double, an unquoted value, no input and HTML.
    for (const char* govde : {"{\"jeton\":\"GIZLI-abc", "{\"jeton\":\"GIZLI-abc\"} x", "GIZLI",
                              "[1e999]", "{\"a\":GIZLI}", "", "<html>GIZLI</html>"}) {
        const auto j = web::json_oku(govde);
        ASSERT_FALSE(j) << govde;
        EXPECT_FALSE(j.hata().empty()) << govde;
        EXPECT_EQ(j.hata().find("GIZLI"), std::string::npos) << j.hata();
        EXPECT_EQ(j.hata().find("last read"), std::string::npos) << j.hata();
        // The JSON library's overflow message quotes the number itself and not the input read so
        // far, so it needs a check of its own.
        EXPECT_EQ(j.hata().find("1e999"), std::string::npos) << j.hata();
    }
    // White space around the value is allowed, unlike other trailing text.
    EXPECT_EQ(*web::json_oku(" [1,2] "), nlohmann::json::parse("[1,2]"));
    EXPECT_EQ(*web::json_oku("5"), nlohmann::json(5));
    EXPECT_EQ(*web::json_oku(R"({"jeton":"T","eposta":"e"})"),
              nlohmann::json::parse(R"({"jeton":"T","eposta":"e"})"));
    // deep nesting is refused, not followed down the stack
    EXPECT_FALSE(web::json_oku(std::string(1'000'000, '[')));
}

}  // namespace
