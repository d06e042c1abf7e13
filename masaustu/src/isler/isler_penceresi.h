// isler_penceresi.h — the jobs window "Sunucudaki çözüm istekleri": the analysis requests sent
// from the phone app, with their dates and states, and the buttons that refresh the list, open
// and solve a request, or delete one.
//
//   isler_penceresi::PencereDurumu g = ...;  // token and flags copied, the list only viewed
//   isler_penceresi::Istekler i = isler_penceresi::ciz(g);
//   ...the frame then acts on `i` (Uygulama::is_isteklerini_yap, uzak_isler.cpp)
//
// The window only draws and records what the user asked for; it never starts anything itself
// and never shows a job operation's message (those go to the message window). The job list can
// hold hundreds of thousands of jobs (a list reply may be 16 MiB): it is never copied for a
// frame, and only the rows that are visible are built and drawn, so a frame costs the same
// whatever the list's length. Names and error texts of jobs are drawn literally, names cut like
// the window title (`kisa_ad`: a name may be megabytes long). The date and
// state helpers are pure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sunucu_isler.h"

namespace isler_penceresi {

inline constexpr const char* kBaslik = "Sunucudaki çözüm istekleri";
inline constexpr float kEn = 520.0f;   // starting width, points
inline constexpr float kBoy = 300.0f;  // starting height: the intro and a few rows
inline constexpr const char* kTanitim =
    "Android uygulamasında \"Windows'ta çöz\" ile gönderilen analizler. \"Aç ve çöz\" modeli "
    "açar, çözer ve sonucu sunucuya geri gönderir; sonuç Android'de görüntülenir. İstekler 7 "
    "gün sonra sunucudan silinir.";
inline constexpr const char* kKaydedilmemis =
    "Açık modelde kaydedilmemiş değişiklik var: istek açmadan önce kaydedin.";

// The UTC calendar date of Unix seconds as "DD.MM.YYYY" (day and month with two digits, the year
// in full). Any 64-bit value: the days are counted in 64-bit integers, never through `time_t`.
std::string tarih(std::uint64_t saniye);

// The label of a job's state text: "bekliyor" "Çözüm bekliyor", "cozuluyor" "Çözülüyor",
// "bitti" "Çözüldü", "hata" "Hata", anything else "?".
std::string_view durum_etiketi(std::string_view durum);

// What the window shows in one frame.
struct PencereDurumu {
    bool oturum_acik = false;                 // signed in: a service token is stored
    std::span<const sunucu_isler::Is> isler;  // a view of the job state's list, valid while drawn
    bool yuklendi = false;       // a list has been fetched
    bool mesgul = false;         // a transfer runs
    bool degisti = false;        // the open document has unsaved changes
    bool cozum_suruyor = false;  // the analysis workbench is solving
};

// What the user asked for in one frame.
struct Istekler {
    bool kapat = false;                  // the close button
    bool giris = false;                  // "Google ile oturum aç"
    bool yenile = false;                 // "Yenile"
    std::optional<sunucu_isler::Is> ac;  // "Aç ve çöz" of this job
    std::optional<std::string> sil;      // "Sil" of this job id
};

// Draws the window (starting width 520, closable, not collapsible, resizable) and returns the
// requests; only the rows in view are drawn (a request copies its job). Widget keys: "isler.tanitim", "isler.oturum_uyarisi", "isler.giris",
// "isler.yenile", "isler.donen", "isler.kaydedilmemis", "isler.bos", and per row i
// "isler.ad.i", "isler.tarih.i", "isler.durum.i", "isler.ac.i", "isler.sil.i" with the tooltips
// "isler.hata.i" (the job's error text) and "isler.silinme.i".
Istekler ciz(const PencereDurumu& g);

}  // namespace isler_penceresi
