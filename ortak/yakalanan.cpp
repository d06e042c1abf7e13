#include "yakalanan.h"

#include <cstdio>

#include "metin.h"

namespace yakalanan {
namespace {

constexpr std::size_t kEnUzun = 300;
constexpr std::size_t kGizliUzunluk = 32;

bool jeton_karakteri(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '~' || c == '+' || c == '/' || c == '=';
}

// Replaces long token-like runs that mix letters and digits.
std::string gizle(std::string_view s) {
    std::string r;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!jeton_karakteri(s[i])) {
            r += s[i++];
            continue;
        }
        std::size_t j = i;
        bool harf = false, rakam = false;
        for (; j < s.size() && jeton_karakteri(s[j]); ++j) {
            harf |= (s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z');
            rakam |= s[j] >= '0' && s[j] <= '9';
        }
        if (j - i >= kGizliUzunluk && harf && rakam)
            r += "[gizlendi]";
        else
            r.append(s.substr(i, j - i));
        i = j;
    }
    return r;
}

}  // namespace

std::string satir(std::string_view yer, const std::exception_ptr& istisna) {
    std::string neden = "bilinmeyen istisna";
    try {
        if (istisna) std::rethrow_exception(istisna);
    } catch (const std::exception& e) {
        neden = e.what();
    } catch (...) {
    }
    std::string s = "Tavrin CAD: ";
    s.append(yer);
    s += ": ";
    s += gizle(metin::utf8_onar(neden));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (s.size() > kEnUzun) {
        std::size_t n = kEnUzun;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        s.resize(n);
        s += "…";
    }
    return s;
}

void yaz(std::string_view yer) noexcept {
    try {
        const std::string s = satir(yer, std::current_exception());
        std::fprintf(stderr, "%s\n", s.c_str());
        std::fflush(stderr);
    } catch (...) {
        std::fputs("Tavrin CAD: istisna yazılamadı\n", stderr);
    }
}

}  // namespace yakalanan
