// mesajlar.h — the user texts the modelling core writes in more than one place, kept here so
// that every place says exactly the same thing.
#pragma once

namespace mesaj {

// ---- refusals
inline constexpr const char* kSonsuzSayi = "Sonsuz ya da tanımsız sayı girilemez";
inline constexpr const char* kParcaYok = "parça bulunamadı";
inline constexpr const char* kOzellikYok = "özellik bulunamadı";
// The document's id counter is at its bound: nothing more can be created in it.
inline constexpr const char* kKimlikSiniri = "kimlik sınırına ulaşıldı";
// A document read from a file or the web service whose ids break the id rule.
inline constexpr const char* kKimlikGecersiz = "kimlik geçersiz";
// An edit that ran out of memory; it changed nothing.
inline constexpr const char* kBellekYetersiz = "Bellek yetersiz";
// An edit made without an undo step because the step alone is larger than the undo budget.
inline constexpr const char* kGecmisKisaldi =
    "Geri alma geçmişi bellek sınırı nedeniyle kısaltıldı.";
// A solve that cannot start (its body not copied, its thread not started): "{}: {reason}".
inline constexpr const char* kCozumBaslatilamadi = "Çözüm başlatılamadı";

// ---- names of values in "<ad> sıfırdan büyük olmalı"
inline constexpr const char* kYukseklik = "Yükseklik";
inline constexpr const char* kYaricap = "Yarıçap";
inline constexpr const char* kMesafe = "Mesafe";

// ---- labels
// The label of the imported-body feature kind, and the name of such a feature on import.
inline constexpr const char* kIceAktarilanGovde = "İçe aktarılan gövde";

}  // namespace mesaj
