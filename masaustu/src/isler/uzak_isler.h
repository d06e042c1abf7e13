// uzak_isler.h — the remote jobs in the application: what the desktop keeps of them between
// frames, held by `Uygulama` as one `UzakIsler` (as it holds `Cae` for the workbench).
//
// The job client (sunucu_isler.h, in the web-service library) lists, downloads, reports and
// uploads on workers of its own and hands each outcome back through the shared `Durum`. The
// application's side, in the order a job follows it:
//
//   isler_penceresi.h     the jobs window draws the list and records "Aç ve çöz" and the rest
//   uzak_isler.cpp        `is_isteklerini_yap` starts the download (sunucu_isler::indir) for the
//                         signed-in account; the download worker reads and checks the document
//                         the frame's job step drops the job mark of an account that is gone,
//                         starts a waiting upload, then takes a downloaded job over
//                         (`sunucu_isini_devral`): the prepared document installed, its analysis
//                         opened and its solve started, the job marked in `sunucu_isi` with its
//                         account
//   cae/cae.cpp           the solve ends (stored, failed or cancelled) and calls
//   uzak_isler.cpp        `sunucu_isini_bitir`: with the job's account still signed in, a copy of
//                         the document uploaded (sunucu_isler::sonuc_gonder, written on the
//                         upload worker) or the failure reported; the list then comes back
//                         refreshed. Otherwise nothing is ever sent for the job.
//
// Everything here runs on the UI thread; only `durum` is shared with workers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "korumali.h"
#include "sunucu_isler.h"

// The signed-in account: who it is (hesap::hesap_kimligi) and its current token.
struct AcikHesap {
    std::string kimlik;
    std::string jeton;
};

struct UzakIsler {
    // Shared with the transfer workers: the list, the downloaded job, the waiting upload, the
    // busy flag and the message for the message window.
    Paylasilan<Durum> durum = std::make_shared<Korumali<Durum>>();
    // The job mark: the remote job whose analysis is being solved here (none).
    std::optional<SunucuIsi> sunucu_isi;
    // The jobs window is open.
    bool pencere_acik = false;
    // Called by `Uygulama::sunucu_isini_bitir` with its arguments (empty: nothing).
    std::function<void(std::uint64_t, const std::optional<std::string>&)> kaydedici;

    // Takes the job a download left in the shared state out of it (none when there is none).
    std::optional<IndirilenIs> indirileni_al();
};
