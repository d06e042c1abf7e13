// sunucu_ayarlari.h — where the web service and the sign-in provider are, and the limits of
// every exchange with them.
//
// No address, client id or secret is built into the program: each comes from the environment,
// read once on the UI thread when the application is created (`ortamdan`), and is handed to
// the account and job code as a copy. Workers never read the environment.
//
//   TAVRIN_SUNUCU_ADRESI         the service origin                  (none)
//   TAVRIN_ISTEMCI_KIMLIGI       the sign-in client id               (none)
//   TAVRIN_ISTEMCI_SIRRI         the sign-in client secret           (none)
//   TAVRIN_GOOGLE_YETKI_ADRESI   the provider's authorization origin https://accounts.google.com
//   TAVRIN_GOOGLE_JETON_ADRESI   the provider's token origin         https://oauth2.googleapis.com
//   TAVRIN_CA_DOSYASI            a PEM file whose certificates are then the only trusted roots
//                                (none: the system's store)
//   TAVRIN_TARAYICI              the program that opens a URL        xdg-open
//
// An unset or empty variable gives the default. Origins are checked where they are used
// (`koken`): "https://host[:port]" and nothing else; certificate verification has no switch.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "netice.h"

// The limits of the account, sign-in and job exchanges. Not settings: the defaults are the
// program's; tests shorten them.
struct Sinirlar {
    std::chrono::milliseconds istek{20'000};     // one account or token request, whole
    std::chrono::milliseconds giris{300'000};    // waiting for the browser's redirect
    std::chrono::milliseconds yoklama{150};      // between two looks for a redirect connection
    std::chrono::milliseconds baglanti{2'000};   // one redirect connection's first line
    std::size_t baglanti_sayisi = 16;            // redirect connections served at once
    std::size_t ilk_satir = 8192;                // bytes read for a redirect's first line
    std::size_t govde = 1u << 20;                // an account or token reply body
    std::chrono::seconds durgun{30};  // any request below 1 KiB/s this long ends (web::Istek)
    // Remote jobs: the list, a state report and a deletion; a download; an upload (each whole)
    std::chrono::milliseconds is_istegi{20'000};
    std::chrono::milliseconds indirme{300'000};
    std::chrono::milliseconds sonuc_gonderimi{600'000};
    std::size_t is_listesi = 16u << 20;  // the job list reply body (a longer one is refused)
    std::size_t is_belgesi = 64u << 20;  // a job's document (the first bytes are kept)
};

struct SunucuAyarlari {
    std::string sunucu_adresi;
    std::string istemci_kimligi;
    std::string istemci_sirri;
    std::string yetki_adresi = "https://accounts.google.com";
    std::string jeton_adresi = "https://oauth2.googleapis.com";
    std::optional<std::string> ca_dosyasi;
    std::string tarayici = "xdg-open";
    Sinirlar sinirlar;

    // The settings from the environment (see the table above).
    static SunucuAyarlari ortamdan();
};

namespace sunucu_ayarlari {

// An origin "https://host[:port]": the text itself, one trailing "/" removed. Anything else
// (another scheme, a path, a query, a fragment, user info, white space or control bytes, an
// empty host, a port that is not 1..65535) gives the error "sunucu adresi geçersiz"; an empty
// text gives "sunucu adresi ayarlanmamış".
Netice<std::string> koken(std::string_view adres);

}  // namespace sunucu_ayarlari
