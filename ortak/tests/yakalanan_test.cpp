// The stderr line of a caught exception: its cause, one line, no secrets, bounded.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "yakalanan.h"

namespace {

std::exception_ptr hata(const std::string& metin) {
    return std::make_exception_ptr(std::runtime_error(metin));
}

}  // namespace

TEST(Yakalanan, Satir) {
    const std::string jwt = "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.c2lnbmF0dXJl";
    struct Durum {
        const char* ad;
        std::exception_ptr istisna;
        std::string beklenen;
    };
    const Durum durumlar[] = {
        {"what", hata("vector::reserve"), "Tavrin CAD: çözüm: vector::reserve"},
        {"std dışı", std::make_exception_ptr(42), "Tavrin CAD: çözüm: bilinmeyen istisna"},
        {"boş", nullptr, "Tavrin CAD: çözüm: bilinmeyen istisna"},
        {"tek satır", hata("a\nb\r\tc"), "Tavrin CAD: çözüm: a b  c"},
        {"jeton", hata("401 Bearer " + jwt + " reddedildi"),
         "Tavrin CAD: çözüm: 401 Bearer [gizlendi] reddedildi"},
        {"uzun ama sayısız", hata(std::string(40, 'x')),
         "Tavrin CAD: çözüm: " + std::string(40, 'x')},
        {"kısa anahtar", hata("k=ab12"), "Tavrin CAD: çözüm: k=ab12"},
        {"geçersiz UTF-8", hata("\xFF"), "Tavrin CAD: çözüm: \xEF\xBF\xBD"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(yakalanan::satir("çözüm", d.istisna), d.beklenen) << d.ad;
}

TEST(Yakalanan, UzunMetinKarakterSinirindaKesilir) {
    std::string uzun;
    for (int i = 0; i < 400; ++i) uzun += "ğ";  // two bytes each
    const std::string s = yakalanan::satir("x", hata(uzun));
    EXPECT_LE(s.size(), 300u + std::string("…").size());
    EXPECT_EQ(s.substr(s.size() - 3), "…");
    const std::string govde = s.substr(0, s.size() - 3);
    EXPECT_EQ(govde.size() % 2, std::string("Tavrin CAD: x: ").size() % 2);
}

TEST(Yakalanan, YazStderraTekSatir) {
    testing::internal::CaptureStderr();
    try {
        throw std::runtime_error("disk dolu");
    } catch (...) {
        yakalanan::yaz("kayıt");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tavrin CAD: kayıt: disk dolu\n");
}
