// hesap.h — the account: the state shared with the sign-in, refresh and sign-out workers, the
// account file, the service's account endpoint and the Google sign-in.
//
// Threads: only the UI thread touches `Uygulama`; the account state is shared behind its mutex
// (`Paylasilan<Hesap>`). A worker owns copies of its inputs (settings, token, repaint handle),
// never holds the mutex across a request, hands back by changing the state under the mutex,
// then asks for a repaint through its `Uyandirici`. No worker is joined; none lets an exception
// out, and the busy flag `islemde` is cleared on every path.
//
// Index
//   1. State
//   2. The service's account endpoint        sunucu_istegi, sunucu_mesaji
//   3. The account file                       kayit_yolu, kaydet, kayit_oku, dosyadan
//   4. Operations                             yanit_isle, yenile, cikis
//   5. Google sign-in                         giris, giris_akisi, rastgele, kodla, meydan_okuma
//
// Account file `hesap.json` in the settings folder (which must be private to the user; the file
// is replaced atomically):
//
//   {
//     "jeton": "<base64 of the encrypted token>",
//     "eposta": "a@b.c"
//   }
//
// "jeton" then "eposta", each a string or null, no line break after the brace. The token is
// stored only encrypted (jeton_koruma.h); a file that holds a plain token is still read, and the
// next save encrypts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "korumali.h"
#include "netice.h"
#include "ozel_klasor.h"
#include "sunucu_ayarlari.h"
#include "uyandirici.h"

// ============================================================================================
// 1. State
// ============================================================================================

struct Kayit {
    std::optional<std::string> jeton;   // service token, present while signed in
    std::optional<std::string> eposta;  // e-mail address of the signed-in account
    bool operator==(const Kayit&) const = default;
};

struct Hesap {
    Kayit kayit;
    std::optional<std::string> mesaj;  // taken into the message window by the next frame
    bool islemde = false;              // a sign-in or refresh is running
    // The user was told that the account folder is not private (said once in a run).
    bool guvensiz_bildirildi = false;
    // The account file, fixed when the state is made (workers never read the environment).
    std::filesystem::path dosya;
};

namespace hesap {

// Texts the account code shows.
inline constexpr const char* oturum_acildi = "Oturum açıldı.";
inline constexpr const char* oturum_kapatildi = "Oturum kapatıldı.";
inline constexpr const char* suresi_doldu =
    "Oturumun süresi doldu; yeniden Google ile oturum açın.";
inline constexpr const char* dosya_okunamadi =
    "Hesap dosyası okunamadı; yeniden Google ile oturum açın.";
// A service sign-in reply of status 200 without a valid token ("jeton" missing, not a string,
// or not a valid token): a failed sign-in, nothing of the reply stored.
inline constexpr const char* jeton_yok = "Sunucu yanıtı geçersiz: oturum jetonu yok.";
inline constexpr const char* klasor_guvensiz =
    "Hesap klasörü güvenli değil (başka kullanıcılar yazabilir); oturum bu bilgisayarda "
    "saklanmadı.";

// A service token is a non-empty text of visible ASCII (0x21-0x7E): it goes into request
// bodies and, for the jobs, into a header line.
bool jeton_gecerli(std::string_view jeton);

// The account a record is signed in to: its e-mail address when the service gave one, else its
// token (a refreshed token of an account with an address is the same account); none while
// signed out. The two kinds never compare equal.
std::optional<std::string> hesap_kimligi(const Kayit& kayit);

// ============================================================================================
// 2. The service's account endpoint
// ============================================================================================

// A failed exchange: the HTTP status (0 without a usable reply, or for a success reply that is
// not JSON) and a text: the HTTP client's or JSON reader's description for status 0, the
// reply's string member "hata" for a failure status (else empty).
struct SunucuHatasi {
    std::uint16_t durum = 0;
    std::string metin;
    bool operator==(const SunucuHatasi&) const = default;
};

using SunucuSonucu = Netice<nlohmann::json, SunucuHatasi>;

// POSTs `govde` (written compactly, members in ascending key order, invalid UTF-8 replaced) to
// the service's "/api/hesap" as JSON, no Authorization header, within the request limit and the
// body cap. A 2xx reply gives its JSON value of any kind; a redirect or a status of 400 and
// above gives (status, "hata"). An unset service address gives (0, "sunucu adresi
// ayarlanmamış"), an invalid one (0, "sunucu adresi geçersiz"); nothing is sent then. Blocking:
// only on a worker. Nothing is retried.
SunucuSonucu sunucu_istegi(const SunucuAyarlari& ayar, const nlohmann::json& govde);

// The sign-in's message for a failure: 0 "Sunucuya ulaşılamadı: {}", 401 "Google hesabı
// sunucuda doğrulanamadı.", 429 "Çok fazla deneme; biraz sonra yeniden deneyin.", 503 "Hesap
// sunucusu şu an kapalı.", any other "Sunucu hatası ({}) {}" (ending in a space when the text is
// empty).
std::string sunucu_mesaji(const SunucuHatasi& hata);

// ============================================================================================
// 3. The account file
// ============================================================================================

// `ayarlar::klasor() / "hesap.json"`. Reads the environment: UI thread only.
std::filesystem::path kayit_yolu();

// The account lives only in a private folder, checked and written as every file of the
// settings folder (ozel_klasor.h); the key file must be private as well (jeton_koruma.h).
// Otherwise nothing of the account is read from or written to the disk: the token stays in
// memory for the run, and the user is told once (`klasor_guvensiz`). Reads take the folder's
// lock in turn with the saves of other processes and remove a temporary file an interrupted
// save left.

using Saklama = ozel_klasor::Saklama;

// Replaces the file at `yol` by the record: the folders made first (private), the token
// encrypted with the key file "hesap.anahtar" next to it. When the token cannot be encrypted
// the file gets both members null (never the plain token). `Guvensiz` when the folder, or with
// a token the key file, is not private (nothing written); `Yazilamadi` for any other failure.
Saklama kaydet(const std::filesystem::path& yol, const Kayit& kayit);

// Reads the file at `yol`: no file gives the empty record. Any member order, other members
// ignored, null or missing is absent. The error `klasor_guvensiz` when an account file is
// there but the folder, or with a token the key file, is not private (nothing is taken from
// it, not even a plain token). Another error (the file is damaged) when it cannot be read or
// is too large, is not JSON or not an object, has a member of another type or a repeated one,
// has anything but white space after the object, or its token (decrypted, or the text itself
// when it does not decrypt) is not a valid token.
Netice<Kayit> kayit_oku(const std::filesystem::path& yol);

// The start-up state: the record read from `yol`, not busy; a damaged file gives the empty
// record and the message "Hesap dosyası okunamadı; yeniden Google ile oturum açın." (the file
// itself stays untouched until the next save); a folder that is not private the empty record
// and the message `klasor_guvensiz`.
Hesap dosyadan(const std::filesystem::path& yol);

// ============================================================================================
// 4. Operations
// ============================================================================================

// Applies a success reply: "jeton" is stored when it is a valid token, "eposta" when it is a
// string, each on its own; then the record is saved (also when nothing changed).
void yanit_isle(const Paylasilan<Hesap>& hesap, const nlohmann::json& yanit);

// With a token stored: sets `islemde` and starts the refresh worker ("durum" with the token).
// Its reply is applied, a 401 clears and saves the record with the message "Oturumun süresi
// doldu; ...", any other failure changes nothing; either only while the stored token is still
// the one it sent. Finally `islemde` is cleared and a repaint asked for. Without a token nothing
// happens.
void yenile(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
            std::shared_ptr<Uyandirici> uyandirici);

// Signs out: clears and saves the record, sets "Oturum kapatıldı."; with a token, a detached
// worker then tells the service ("cikis") and drops the outcome (no message, no repaint).
void cikis(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar);

// ============================================================================================
// 5. Google sign-in
// ============================================================================================

// Opens a URL in the browser; the error is the platform's text.
using Acici = std::function<Netice<void>(const std::string& url)>;
// Fills bytes from a secure random source; false when it fails.
using RastgeleKaynak = std::function<bool(unsigned char* hedef, std::size_t n)>;

// What the flow uses of the platform; empty members mean the real ones (the browser setting
// through `tarayici::ac`, the system's secure random source).
struct GirisAraclari {
    Acici acici;
    RastgeleKaynak rastgele;
};

// Sets `islemde` (without testing it) and starts `giris_akisi` on a detached worker. Does not
// clear `mesaj`.
void giris(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
           std::shared_ptr<Uyandirici> uyandirici, GirisAraclari araclar = {});

// The whole sign-in, blocking (on the worker): listener on 127.0.0.1, PKCE verifier and
// challenge, state, the browser, the redirect, the token request, the service sign-in, the
// reply applied to an empty record (only a reply with a valid token signs in; any other is
// `jeton_yok`). Ends, on every path, with the listener closed, exactly one message set in one
// lock, `islemde` cleared in a second lock, and a repaint.
void giris_akisi(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
                 const std::shared_ptr<Uyandirici>& uyandirici, const GirisAraclari& araclar);

// `n` bytes of the random source as base64url text without padding; none when it fails.
std::optional<std::string> rastgele(std::size_t n, const RastgeleKaynak& kaynak = {});

// Percent-encoding for a query: "A"-"Z", "a"-"z", "0"-"9", "-", ".", "_", "~" kept, every
// other byte "%XX" with upper-case digits.
std::string kodla(std::string_view metin);

// The PKCE challenge of a verifier: base64url without padding of its SHA-256.
std::string meydan_okuma(std::string_view dogrulayici);

// Account workers (sign-in, refresh, sign-out) still running; tests wait until it is 0.
int isci_sayisi();

}  // namespace hesap
