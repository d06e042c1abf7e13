// web_istemcisi.h — one blocking HTTPS request, for the account code, the sign-in and the job
// client.
//
//   web::Istek istek;
//   istek.yontem = "POST";
//   istek.adres = koken + "/api/hesap";
//   istek.govde = web::Govde{"application/json", metin};
//   istek.sure = ayar.sinirlar.istek;
//   istek.govde_siniri = ayar.sinirlar.govde;
//   auto y = web::gonder(istek, ayar.ca_dosyasi);   // on a worker, never on the UI thread
//
// Only "https" URLs are sent, with the peer's certificate and name always verified (against the
// given CA file alone when there is one, else the system's store). Redirects are never
// followed: a 3xx reply is a failure of kind `Durum`, so nothing goes to another host. A reply
// with any other status, 4xx and 5xx included, is a `Yanit` for the caller to judge.
//
// A failing status (400 and above) is judged from the headers: its body is read only as far as
// the caller asks (`hata_govdesi`, none by default), then the transfer ends at once and the reply
// comes back with what was read (`kesik` when there was more). So a failing reply whose body is
// huge or drips costs nothing and takes no time.
//
// A success whose body the caller discards (no cap) ends as soon as its headers are in: the
// request counts as done however slowly the body would follow.
//
// A transfer slower than `kDurgunHiz` bytes a second for `durgun` (30 s by default) ends as a
// failure of kind `Tasima` (no status yet) or `Okuma` (a status arrived), whatever its time-out.
//
// Other bodies are capped: the first `govde_siniri` bytes are kept. A longer body either comes
// back cut (`kesik`) or, when the caller keeps no cut bodies, is a failure "sunucu yanıtı çok
// büyük". Without a cap (`std::nullopt`) the body is discarded as it arrives. Nothing is printed,
// no header value or body ever reaches a failure's description, and the library's verbose and debug
// output stay off.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "netice.h"

namespace web {

struct Govde {
    std::string tur;  // the Content-Type header's value; always sent with the body
    std::string baytlar;
};

// Every member has an initializer, so a request can be written with designated initializers.
struct Istek {
    std::string yontem = "GET";
    std::string adres{};
    // Header lines as (name, value). A value holding a byte 0x00-0x1F or 0x7F is refused before
    // anything is sent (a failure "geçersiz başlık değeri").
    std::vector<std::pair<std::string, std::string>> basliklar{};
    std::optional<Govde> govde{};
    std::chrono::milliseconds sure{20'000};     // the whole request, connection included
    std::chrono::seconds durgun{30};            // below kDurgunHiz this long: the request ends
    std::optional<std::size_t> govde_siniri{};  // none: the body is discarded
    bool kesigi_tut = false;                    // a body over the cap comes back cut
    std::size_t hata_govdesi = 0;               // bytes read of a failing status's body
};

struct Yanit {
    long durum = 0;          // the HTTP status
    std::string govde;       // at most the cap's bytes
    bool kesik = false;      // the body was longer than the cap
    std::uint64_t alinan = 0;  // body bytes that arrived (those read past a cap included)
};

// The slowest transfer kept: bytes a second (sent or received), measured over `Istek::durgun`.
inline constexpr long kDurgunHiz = 1024;

// The failure of a body over its cap.
inline constexpr const char* kCokBuyuk = "sunucu yanıtı çok büyük";

enum class Tur : std::uint8_t {
    Tasima,  // no usable HTTP reply: connection, name, TLS, time-out, a refused request
    Durum,   // a redirect status (3xx), never followed
    Okuma,   // a status arrived, then the body failed (or was over the cap)
};

struct Basarisizlik {
    Tur tur = Tur::Tasima;
    long durum = 0;        // the status when one arrived, else 0
    std::string aciklama;  // the HTTP library's description (English), or ours
};

using Sonuc = Netice<Yanit, Basarisizlik>;

// Sends the request on the calling thread and waits for its end.
Sonuc gonder(const Istek& istek, const std::optional<std::string>& ca_dosyasi);

// The HTTP library's wording for a failure status: "The requested URL returned error: {}".
std::string durum_aciklamasi(long durum);

// A reply body read as one JSON value of any kind. The error is the JSON reader's description
// trimmed by `okuyucu_metni`, so no part of the body reaches it.
Netice<nlohmann::json> json_oku(std::string_view govde);

// A JSON reader's description without its quotes of the input: cut at "; last read:" (and at
// " parsing '" of a number overflow).
std::string okuyucu_metni(std::string aciklama);

}  // namespace web
