/*
 * Builds the settings from environment variables and checks the text of an origin before it is
 * used. The two halves are separate: `ortamdan` copies addresses unchecked, and `koken` judges one
 * only when asked, returning either the origin or an error text. The check works on the text
 * alone, with no name lookup.
 */
#include "sunucu_ayarlari.h"

#include <cstdlib>

namespace {

std::optional<std::string> ortam(const char* ad) {
    const char* d = std::getenv(ad);
    // Empty counts as unset; the copy made below stays valid if the environment changes later.
    if (!d || !*d) return std::nullopt;
    return std::string(d);
}

bool ana_bilgisayar_harfi(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool ipv6_harfi(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

}  // namespace

SunucuAyarlari SunucuAyarlari::ortamdan() {
    SunucuAyarlari a;
    if (auto d = ortam("TAVRIN_SUNUCU_ADRESI")) a.sunucu_adresi = *d;
    if (auto d = ortam("TAVRIN_ISTEMCI_KIMLIGI")) a.istemci_kimligi = *d;
    if (auto d = ortam("TAVRIN_ISTEMCI_SIRRI")) a.istemci_sirri = *d;
    if (auto d = ortam("TAVRIN_GOOGLE_YETKI_ADRESI")) a.yetki_adresi = *d;
    if (auto d = ortam("TAVRIN_GOOGLE_JETON_ADRESI")) a.jeton_adresi = *d;
    a.ca_dosyasi = ortam("TAVRIN_CA_DOSYASI");
    if (auto d = ortam("TAVRIN_TARAYICI")) a.tarayici = *d;
    return a;
}

namespace sunucu_ayarlari {

Netice<std::string> koken(std::string_view adres) {
    if (adres.empty()) return Hata{"sunucu adresi ayarlanmamış"};
    const Hata<std::string> gecersiz{"sunucu adresi geçersiz"};
    constexpr std::string_view sema = "https://";
    if (adres.substr(0, sema.size()) != sema) return gecersiz;
    std::string_view kalan = adres.substr(sema.size());
    if (!kalan.empty() && kalan.back() == '/') kalan.remove_suffix(1);

    // host: a name or address of letters, digits, "-" and ".", or an IPv6 address in brackets
    std::size_t i = 0;
    if (!kalan.empty() && kalan[0] == '[') {
        const std::size_t son = kalan.find(']');
        if (son == std::string_view::npos || son == 1) return gecersiz;
        for (std::size_t k = 1; k < son; ++k)
            if (!ipv6_harfi(kalan[k])) return gecersiz;
        i = son + 1;
    } else {
        while (i < kalan.size() && ana_bilgisayar_harfi(kalan[i])) ++i;
        if (i == 0) return gecersiz;
    }
    if (i < kalan.size()) {
        if (kalan[i] != ':') return gecersiz;
        const std::string_view port = kalan.substr(i + 1);
        // At most five digits keep `deger` at 99999 or less, so it cannot overflow before the
        // range check.
        if (port.empty() || port.size() > 5) return gecersiz;
        unsigned deger = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return gecersiz;
            deger = deger * 10 + static_cast<unsigned>(c - '0');
        }
        if (deger == 0 || deger > 65535) return gecersiz;
    }
    return std::string(adres.substr(0, sema.size() + kalan.size()));
}

}  // namespace sunucu_ayarlari
