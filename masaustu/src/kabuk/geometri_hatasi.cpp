// geometri_hatasi.cpp — the display rule for kernel texts (see geometri_hatasi.h).
#include "kabuk/geometri_hatasi.h"

#include <array>
#include <cctype>

#include "metin.h"

namespace geometri_hatasi {

namespace {

constexpr std::string_view kOnek = "OCCT: ";
constexpr std::string_view kBaslik = "Geometri çekirdeği işlemi yapamadı: ";

// Kernel exception types that report a fault caught by the signal handler.
constexpr std::array<std::string_view, 5> kAriza = {"OSD_SIGSEGV", "OSD_SIGBUS", "OSD_SIGILL",
                                                    "OSD_SIGFPE", "OSD_Exception_STACK_OVERFLOW"};

bool onaltilik(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool harf_rakam(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The line without its "0x…" addresses (each with a " : " right after it).
std::string adressiz(std::string_view satir) {
    std::string cikti;
    std::size_t i = 0;
    while (i < satir.size()) {
        const bool adres = satir.substr(i, 2) == "0x" && i + 2 < satir.size() &&
                           onaltilik(satir[i + 2]) && (i == 0 || !harf_rakam(satir[i - 1]));
        if (!adres) {
            cikti += satir[i++];
            continue;
        }
        i += 2;
        while (i < satir.size() && onaltilik(satir[i])) ++i;
        if (satir.substr(i, 3) == " : ") i += 3;
    }
    while (!cikti.empty() && (cikti.back() == ' ' || cikti.back() == '\t')) cikti.pop_back();
    return cikti;
}

// The first `n` characters of well-formed UTF-8 text.
std::string kirp(const std::string& s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t sayi = 0; i < s.size() && sayi < n; ++sayi) {
        const int boy = metin::dizi_uzunlugu(s, i);
        i += static_cast<std::size_t>(boy > 0 ? boy : -boy);
    }
    return s.substr(0, i);
}

}  // namespace

std::string goster(std::string_view m) {
    if (!m.starts_with(kOnek)) return std::string(m);
    std::string_view satir = m.substr(kOnek.size());
    satir = satir.substr(0, satir.find_first_of("\r\n"));
    const std::string_view tur = satir.substr(0, satir.find(':'));
    for (std::string_view a : kAriza)
        if (tur == a) return std::string(kKaydetYenidenBaslat);
    return kirp(std::string(kBaslik) + metin::utf8_onar(adressiz(satir)), kEnUzun);
}

}  // namespace geometri_hatasi
