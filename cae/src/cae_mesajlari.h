// cae_mesajlari.h — the analysis library's error vocabulary: the internal-error exception and every
// sentence that more than one place writes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cozum {

// A broken internal contract (an entry outside a matrix pattern, a short vector, an index out
// of range). It never ends the process: the analysis driver turns it into "İç hata: {}".
struct IcHata : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one sentence for a model that does not fit the machine or the 32-bit solver interface.
inline constexpr const char* BELLEK_YETERSIZ =
    "Bellek yetersiz: model bu bilgisayar için çok büyük; daha büyük bir eleman boyutuyla "
    "yeniden deneyin";

// A positive amount to two significant digits, without an exponent: 0.41, 3.7, 12, 130.
inline std::string iki_anlamli(double x) {
    if (!(x > 0) || !std::isfinite(x)) return "0";
    const auto basamak = [](double v) { return int(std::floor(std::log10(v))); };
    const double birim = std::pow(10.0, basamak(x) - 1);
    const double yuvarlak = std::round(x / birim) * birim;
    const int ondalik = std::max(0, 1 - basamak(yuvarlak));
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.*f", ondalik, yuvarlak);
    return tampon;
}

// The factorisation's memory need beyond what the machine has free (bytes).
inline std::string bellek_yetersiz(double gereken_bayt, double bos_bayt) {
    constexpr double gb = 1024.0 * 1024.0 * 1024.0;
    return "Bellek yetersiz: çözüm için yaklaşık " + iki_anlamli(gereken_bayt / gb) +
           " GB gerekir, " + iki_anlamli(bos_bayt / gb) + " GB kullanılabilir.";
}

// Both memory sentences begin alike; callers that replace other factorisation errors keep these.
inline bool bellek_hatasi_mi(std::string_view hata) {
    return hata.substr(0, std::string_view("Bellek yetersiz").size()) == "Bellek yetersiz";
}

// A run whose cancel flag was found set.
inline constexpr const char* IPTAL_EDILDI = "İptal edildi";

// An analysis kind outside the known four (a definition or a stored result).
inline constexpr const char* BILINMEYEN_ANALIZ_TURU = "Bilinmeyen analiz türü";

// Texts of internal errors that several checks share.
namespace ic {
inline constexpr const char* KOSE_EKSIK = "eleman dört köşeden az";
inline constexpr const char* DUGUM_ARALIK_DISI = "düğüm numarası aralık dışında";
inline constexpr const char* DESEN_DISI = "desen dışı giriş";
inline constexpr const char* MATRIS_BOZUK = "matris yapısı bozuk";
inline constexpr const char* SAG_TARAF_KISA = "sağ taraf matris boyutundan kısa";
}  // namespace ic

}  // namespace cozum
