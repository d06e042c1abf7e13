// cae_mesajlari.h — the analysis library's error vocabulary: the internal-error exception and every
// sentence that more than one place writes.
#pragma once

#include <stdexcept>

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
