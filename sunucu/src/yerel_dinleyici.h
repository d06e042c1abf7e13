// yerel_dinleyici.h — the one-shot listener on 127.0.0.1 that receives the browser's redirect
// at the end of a sign-in.
//
//   NETICE_AL(d, yerel_dinleyici::Dinleyici::ac());
//   ... "http://127.0.0.1:" + std::to_string(d.port()) ...
//   auto b = d.bekle(durum, son, sinirlar);   // the redirect, none at the deadline, or an error
//   b->yanitla(sayfa);                         // one reply, then the connection is closed
//
// The listener serves up to `Sinirlar::baglanti_sayisi` connections at once (one `poll` over the
// listening socket and the accepted ones; further connections wait in the system's queue), one
// request per connection: it reads the first line (up to the first line feed, at most
// `Sinirlar::ilk_satir` bytes, within `Sinirlar::baglanti` of the connection's acceptance and
// never past the flow's deadline), answers every request whose "state" is missing or different
// with the 64-byte 404 and waits on. So idle connections of another local process can hold a
// slot for at most that time and never stop the awaited redirect. Every reply is followed by a
// graceful close of at most a second (what the client still sends is dropped, so that the reply
// is not lost to a reset), never past the flow's deadline; for the 404 this happens beside the
// other connections, without waiting. Sockets are close-on-exec (a browser started meanwhile
// inherits none), replies never raise SIGPIPE, and memory stays bounded whatever a local client
// sends.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dosya_ucu.h"
#include "netice.h"
#include "sunucu_ayarlari.h"

namespace yerel_dinleyici {

using Zaman = std::chrono::steady_clock::time_point;

// The reply to every request that is not the awaited redirect.
inline constexpr std::string_view bulunamadi =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The value of the first parameter named `ad` in a query: the query is split at "&", each part
// at its first "=" (parts without one are skipped), names are compared byte for byte without
// decoding; the value is form-decoded ("+" a space, "%" and two hex digits a byte, any other "%"
// kept) and read as UTF-8, invalid sequences replaced by U+FFFD.
std::optional<std::string> sorgu_degeri(std::string_view sorgu, std::string_view ad);

// The awaited request's connection.
class Baglanti {
public:
    Baglanti(int fd, std::string sorgu, Zaman son);

    // The query of the request target (after its first "?").
    const std::string& sorgu() const { return sorgu_; }
    // Sends the reply (failures ignored) and closes the connection.
    void yanitla(std::string_view baytlar);

private:
    DosyaUcu soket_;
    std::string sorgu_;
    Zaman son_;
};

class Dinleyici {
public:
    // A listener bound to 127.0.0.1 on a port the system picks. Errors: "yerel port açılamadı:
    // {}" when it cannot be bound, the system's text alone when its port cannot be read.
    static Netice<Dinleyici> ac();

    std::uint16_t port() const { return port_; }

    // Waits until `son` for the request whose "state" equals `durum` (compared after decoding,
    // in constant time). None when the deadline passed; the system's text when accepting fails.
    Netice<std::optional<Baglanti>> bekle(std::string_view durum, Zaman son, const Sinirlar& s);

    // Closes the listening socket for good: the port refuses connections afterwards.
    void kapat();

private:
    Dinleyici(int fd, std::uint16_t port) : soket_(fd), port_(port) {}
    DosyaUcu soket_;
    std::uint16_t port_;
};

}  // namespace yerel_dinleyici
