// uzak_isler.h — the remote jobs in the application: what the desktop keeps of them between
// frames, held by `Uygulama` as one `UzakIsler` (as it holds `Cae` for the workbench).
//
// The job client (sunucu_isler.h, in the web-service library) lists, downloads, reports and
// uploads on workers of its own and hands each outcome back through the shared `Durum`. The
// application's side, in the order a job follows it:
//
//   isler_penceresi.h     the jobs window draws the list and records "Aç ve çöz" and the rest
//   uzak_isler.cpp        `is_isteklerini_yap` starts the download (sunucu_isler::indir) for the
//                         signed-in account with the hook `is_belgesi_okuyucusu`: the download
//                         worker reads and checks the document (`is_belgesini_oku`)
//                         the frame's job step drops the job mark of an account that is gone,
//                         starts a waiting upload, then takes a downloaded job over
//                         (`sunucu_isini_devral`): the prepared `HazirBelge` installed, its
//                         analysis opened and its solve started, the job marked in `sunucu_isi`
//                         with its account
//   cae/cae.cpp           the solve ends (stored, failed or cancelled) and calls
//   uzak_isler.cpp        `sunucu_isini_bitir`: with the job's account still signed in, a copy of
//                         the document uploaded (sunucu_isler::sonuc_gonder with the hook
//                         `is_dosyasi_yazicisi`: the file written on the upload worker) or the
//                         failure reported; the list then comes back refreshed. Otherwise
//                         nothing is ever sent for the job.
//
// The job client knows no document: the two hooks carry the modelling core's reading and
// writing onto its workers. Everything else here runs on the UI thread; only `durum` and what
// the hooks captured are shared with workers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "korumali.h"
#include "model.h"
#include "netice.h"
#include "okuyucu.h"
#include "sunucu_isler.h"

// How the download worker reads a job's document: the geometry reader's settings and the
// display-mesh factor and angle of the session that will install it (`Oturum`).
struct BelgeOkuma {
    okuyucu::Ayarlar ayarlar;
    double ag_carpani = 0.0015;
    double ag_acisi = 0.35;
};

// A job's document read and checked on the download worker, ready to be installed as it is
// (`Oturum::belgeyi_kur` with the records): its stored bodies were verified by the geometry
// reader (`okuyucu::govdeleri_dogrula`) and the records point into this very document. It
// travels to the take-over inside `IndirilenIs::belge`.
struct HazirBelge {
    model::Belge belge;
    okuyucu::EkKayitlari ek_kayitlari;
};

// Reads a downloaded job's document (`dosya::oku_bellek`) and checks its stored bodies under
// `okuma`, on the calling worker; the bytes are released before the check. Failure: the
// reader's message ("dosya hatası: …", "dosya biçimi hatalı: …"), or the system's text when
// memory runs out.
Netice<HazirBelge> is_belgesini_oku(std::vector<std::uint8_t> baytlar, const BelgeOkuma& okuma);
// The download's hook: `is_belgesini_oku` under `okuma`, its `HazirBelge` in the `std::any`.
BelgeOkuyucu is_belgesi_okuyucusu(BelgeOkuma okuma);
// The upload's hook: writes the file of `kopya` (a copy made in the frame, sharing the stored
// bodies and results, which are immutable) on the upload worker; when memory runs out the
// system's text.
DosyaYazici is_dosyasi_yazicisi(model::Belge kopya);

// The signed-in account: who it is (hesap::hesap_kimligi) and its current token.
struct AcikHesap {
    std::string kimlik;
    std::string jeton;
};

struct UzakIsler {
    // Shared with the transfer workers: the list, the downloaded job, the waiting upload, the
    // busy flag and the message for the message window.
    Paylasilan<Durum> durum = std::make_shared<Korumali<Durum>>();
    // The job mark: the remote job whose analysis is being solved here (none). Dropped when
    // another document replaces the job's (new, open, import).
    std::optional<SunucuIsi> sunucu_isi;
    // The jobs window is open.
    bool pencere_acik = false;
    // Called by `Uygulama::sunucu_isini_bitir` with its arguments (empty: nothing).
    std::function<void(std::uint64_t, const std::optional<std::string>&)> kaydedici;

    // Takes the job a download left in the shared state out of it (none when there is none).
    std::optional<IndirilenIs> indirileni_al();
};
