// sunucu_isler.h — remote jobs: the job state shared with the transfer workers, the job client
// that talks to the service's job paths, and the job mark.
//
// Analysis requests sent from the phone app wait on the web service until this program solves
// them. The client lists the signed-in account's jobs, downloads a job's document, reports a
// job's state, uploads the solved document and deletes a job, each on a short-lived worker of
// its own that hands its outcome back through the shared `Durum`; the frame reads it.
//
//   sunucu_isler::yenile(durum, jeton, ayarlar, uyandirici);                    // "Yenile"
//   sunucu_isler::indir(durum, jeton, ayarlar, uyandirici, is, hesap, okuyucu);  // "Aç ve çöz"
//   ...a later frame takes `Durum::indirilen` out (the desktop's take-over)
//
// This library knows nothing of the document itself: the desktop hands each transfer that
// carries one a hook that runs on the transfer's worker. The download worker passes the bytes
// it received to a `BelgeOkuyucu`, which turns them into a prepared document (a `std::any` the
// desktop's take-over casts back) or an error text; the upload worker calls the waiting
// upload's `DosyaYazici`, which writes the file (from a copy of the solved document the frame
// made) or gives an error text. The frame only installs a prepared document and only copies
// one to send.
//
// Service paths below the service origin, every request with "Authorization: Bearer {token}",
// each time-out covering the whole request (`Sinirlar` in sunucu_ayarlari.h):
//
//   list      GET    /api/cae/isler               20 s, reply at most 16 MiB (else refused)
//   download  GET    /api/cae/isler/{id}/model    300 s, the first 64 MiB of the reply kept
//   report    POST   /api/cae/isler/{id}/durum    20 s, {"durum":D,"hata":H}, application/json
//   upload    PUT    /api/cae/isler/{id}/sonuc    600 s, the document, application/octet-stream
//   delete    DELETE /api/cae/isler/{id}          20 s
//
// Any request slower than 1 KiB/s for 30 s ends as a transport failure. A success whose body is
// discarded (report, upload, deletion) counts as done once its status has arrived.
//
// {id} is one path segment: every byte of the job id outside A-Z a-z 0-9 - . _ ~ is sent as
// "%XX", so no id can reach another path ("..", "/", "?", "#"); the list never yields the ids
// "", "." and "..". A reply with status 400 or above, or a redirect, is a failure judged from its
// headers: the body of a failed reply is never read (the transfer ends with the headers), and
// the replies of reports, uploads and deletions are discarded.
//
// Transfers (list, download, upload, deletion) run one at a time. Starting one: under the lock,
// a running transfer (`mesgul`) drops the request without a message; a waiting upload of another
// token than the one given is dropped (`mesaj` then `kGonderilmedi`); a waiting upload of this
// token is started instead of the request (which is then dropped the same way); otherwise
// `mesgul` is set, `mesaj` cleared and the worker started. Every transfer worker runs in the
// frame of `arka_plan`: `mesgul` cleared and its error text (if any) stored in one lock, then a
// repaint. State reports run beside the transfers, never look at `mesgul` and drop their
// outcome.
//
// Thread rules: only the UI thread touches `Oturum` and `Uygulama`; a worker owns copies of its
// inputs (settings, token, job data, the desktop's hook with what it captured) and keeps the
// shared repaint handle, never the loop's context; it holds the job state's mutex only to store
// an outcome, never across a request; no worker is joined; no exception leaves a worker and
// `mesgul` always clears.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korumali.h"
#include "netice.h"
#include "sunucu_ayarlari.h"
#include "uyandirici.h"

namespace web {
struct Basarisizlik;
}

namespace sunucu_isler {

// One job as the service lists it; the fields carry the names of the reply's members.
struct Is {
    std::string kimlik;           // job id, used in the job paths
    std::string ad;               // display name
    std::string durum;            // "bekliyor", "cozuluyor", "bitti", "hata" (any text kept)
    std::string hata;             // error text of a failed job
    std::uint64_t analiz = 0;     // the analysis to solve in the job's document
    std::uint64_t olusturma = 0;  // creation time, Unix seconds
    std::uint64_t silinme = 0;    // when the service deletes the job, Unix seconds
    bool operator==(const Is&) const = default;
};

}  // namespace sunucu_isler

// The desktop's reading of a downloaded job's document, run on the download worker: the bytes
// received (at most 64 MiB, owned by the hook, which may release them early) in; out the
// document read and checked, ready to install, opaque here (the desktop's `HazirBelge`,
// masaustu/src/isler/uzak_isler.h), or the error text to show and report. It must not throw (an
// exception counts as "Sunucu yanıtı işlenemedi" and stores no job).
using BelgeOkuyucu = std::function<Netice<std::any>(std::vector<std::uint8_t>)>;

// The desktop's writing of a solved document's file, run on the upload worker: the file's
// bytes, or the error text with which the job is reported failed (memory running out for the
// file, say). Called once; it holds its own copy of the document, released after the call.
using DosyaYazici = std::function<Netice<std::string>()>;

// A downloaded job waiting to be taken over by the next frame.
struct IndirilenIs {
    std::string is;            // job id
    std::uint64_t analiz = 0;  // analysis to solve
    std::string hesap;         // the account that downloaded it (hesap::hesap_kimligi)
    // The document the download's `BelgeOkuyucu` prepared from the first 64 MiB, or empty when
    // it could not be read: then `hata` is the reader's message.
    std::any belge;
    std::string hata;
};

// The job mark: the remote job whose analysis is being solved here, and the account that took
// it. Its result or error goes only with that account's token; it is dropped as soon as that
// account is no longer the signed-in one.
struct SunucuIsi {
    std::string is;            // job id
    std::uint64_t analiz = 0;  // its analysis
    std::string hesap;         // the account that downloaded the job (hesap::hesap_kimligi)
    bool operator==(const SunucuIsi&) const = default;
};

// A solved document whose upload found another transfer running; started by the next transfer
// start or the next frame that finds the client idle. It belongs to the account that solved it:
// it is sent only with that account's token, and dropped with the message `kGonderilmedi` as
// soon as that token is no longer the stored one (a sign-out, another account signed in).
// The upload worker writes the document's file through `dosya`.
struct BekleyenGonderim {
    std::string is;     // job id
    DosyaYazici dosya;  // writes the solved document's file
    std::string jeton;  // the token of the account it belongs to (kept in memory only)
};

// The job state, shared by the UI and the workers behind its mutex.
struct Durum {
    std::vector<sunucu_isler::Is> isler;  // the list last fetched, in the service's order
    std::optional<std::string> mesaj;     // taken into the message window by the next frame
    std::optional<IndirilenIs> indirilen;
    bool yuklendi = false;  // a list has been fetched at least once (never goes back)
    bool mesgul = false;    // a transfer runs
    std::optional<BekleyenGonderim> bekleyen_gonderim;
};

namespace sunucu_isler {

// ============================================================================================
// Texts
// ============================================================================================

inline constexpr const char* kGonderildi =
    "Sonuç sunucuya gönderildi. Android uygulamasında analiz ekranından \"Sonucu al\" ile "
    "görüntüleyebilirsiniz.";
inline constexpr const char* kIslenemedi = "Sunucu yanıtı işlenemedi";
inline constexpr const char* kGonderilmedi = "Bekleyen sonuç gönderilmedi: oturum kapandı.";
// Reports stored by the service and shown by the phone app, kept as its users know them.
inline constexpr const char* kIptalEdildi = "Windows'ta iptal edildi";
inline constexpr const char* kAnalizYok = "Analiz modelde bulunamadı";

// A failed request as a message: no reply, or a body that broke off after a 2xx status →
// "Sunucuya ulaşılamadı: {description}"; a 2xx body over its cap → "sunucu yanıtı çok büyük";
// 401, 404, 409 and 413 their own sentences; any other status (a redirect included) "Sunucu
// hatası ({status})".
std::string hata_metni(const web::Basarisizlik& b);

// ============================================================================================
// Blocking operations (on a worker only)
// ============================================================================================

// The job list: a failed request gives `hata_metni`; a body that is no JSON the reader's trimmed
// description; an object whose "isler" is an array gives its valid elements in order (an object
// with "kimlik" a string other than "", "." and "..", and "analiz" a decimal string: an optional
// "+", digits only, fitting 64 bits; "ad", "durum", "hata" strings else ""; "olusturma",
// "silinme" unsigned integers else 0), skipping the others; any other value an empty list.
Netice<std::vector<Is>> liste_al(const SunucuAyarlari& ayar, const std::string& jeton);

// Reports a job's state: success for any status below 400, whatever the body; else the
// `hata_metni` text. The body is compact JSON, invalid UTF-8 replaced by U+FFFD.
Netice<void> durum_bildir(const SunucuAyarlari& ayar, const std::string& jeton,
                          const std::string& is, std::string_view durum, std::string_view hata);

// Reads "analiz" of a list element: an optional "+" and one or more digits that fit 64 bits.
std::optional<std::uint64_t> analiz_oku(std::string_view metin);
// The job path of an id: "/api/cae/isler/" and the id as one encoded segment.
std::string is_yolu(std::string_view is);

// ============================================================================================
// Transfers: the start rule, then a worker framed by `arka_plan`
// ============================================================================================

// A list refresh: on success `isler` replaced and `yuklendi` set.
void yenile(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
            std::shared_ptr<Uyandirici> uyandirici);

// A download for the account `hesap`: the first 64 MiB of the document; then, on this worker,
// the state "cozuluyor" reported (outcome dropped); then, still on this worker, the bytes
// handed to `okuyucu`; then `indirilen` = (id, analysis, account, prepared document or the
// reader's error), replacing any earlier one, and the first listed job with that id gets the
// state "cozuluyor". The frame only installs what this worker prepared.
void indir(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
           std::shared_ptr<Uyandirici> uyandirici, Is is, std::string hesap, BelgeOkuyucu okuyucu);

// A deletion: on success every listed job with that id removed.
void sil(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
         std::shared_ptr<Uyandirici> uyandirici, std::string is);

// An upload of a solved document with the token of the account that solved it. It becomes the
// waiting upload `bekleyen_gonderim` (replacing an earlier one) and starts at once unless a
// transfer runs. The upload worker gets the file from `dosya`; when that fails the job is
// reported failed with its text, which is also `mesaj`, and nothing is uploaded. On success
// the list is fetched again (its error dropped): `isler` replaced when it arrived, `yuklendi`
// unchanged, and `mesaj` the confirmation `kGonderildi`.
void sonuc_gonder(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
                  std::shared_ptr<Uyandirici> uyandirici, std::string is, DosyaYazici dosya);

// Starts a waiting upload when no transfer runs and it belongs to this token (one of another
// token is dropped with `kGonderilmedi`). False when nothing started.
bool bekleyeni_baslat(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
                      std::shared_ptr<Uyandirici> uyandirici);

// Reports the state "hata" with `hata` on a worker of its own and drops the outcome; returns at
// once. Does not look at or change `mesgul`.
void hata_bildir(const SunucuAyarlari& ayar, std::string jeton, std::string is, std::string hata);

// The frame of every transfer worker, on the worker: runs `islem` (which stores its successes
// under the lock itself and returns an error text or none; an exception counts as
// "Sunucu yanıtı işlenemedi"); then, in one lock, `mesgul` cleared and the error stored in
// `mesaj`; then a repaint. `mesgul` is cleared on every path.
void arka_plan(const Paylasilan<Durum>& durum, const std::shared_ptr<Uyandirici>& uyandirici,
               const std::function<std::optional<std::string>()>& islem);

// Job workers (transfers and reports) still running; tests wait until it is 0.
int isci_sayisi();

}  // namespace sunucu_isler
