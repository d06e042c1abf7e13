// sahte_tarayici.h — a simulated browser for the sign-in: its own HTTP client on its own thread,
// trusting the stand-in's certificate, following redirects to the plain-http loopback address
// (which the program's own client refuses), recording every reply.
//
//   sahte::SahteTarayici t(sunucu.ca());
//   t.ac(url);          // starts; "stray requests first" sends odd requests to the listener
//   t.bekle();          // until it is done
//   t.son_govde         // the page the listener answered with
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace sahte {

class SahteTarayici {
public:
    explicit SahteTarayici(std::string ca) : ca_(std::move(ca)) {}
    ~SahteTarayici() { bekle(); }
    SahteTarayici(const SahteTarayici&) = delete;
    SahteTarayici& operator=(const SahteTarayici&) = delete;

    // Opens `url` on the browser's thread. With `once_yabanci`, first sends each odd request on a
    // connection of its own to the loopback port named in the URL's redirect_uri: /favicon.ico,
    // a wrong state, a target without "?", an empty line, a 9000-byte line without a line feed,
    // a silent connection and one dripping a byte every 100 ms; each records the bytes it got.
    void ac(std::string url, bool once_yabanci = false);
    // Waits for the thread.
    void bekle() {
        if (is_.joinable()) is_.join();
    }

    // Replies of the odd requests, in the order above (the whole bytes until the close).
    std::vector<std::string> yabanci_yanitlar;
    // Every reply's header lines, hop after hop, and the last reply's body and status.
    std::string basliklar;
    std::string son_govde;
    long son_durum = 0;
    int sonuc_kodu = -1;  // the HTTP client's result code (0: success)

private:
    void calis(const std::string& url, bool once_yabanci);
    std::string ca_;
    std::thread is_;
};

// The raw bytes a request gets from 127.0.0.1:`port` until the peer closes: `istek` is sent
// (a byte every `damla` when that is not zero), then everything read (at most 30 s in all).
std::string ham_istek(int port, const std::string& istek,
                      std::chrono::milliseconds damla = std::chrono::milliseconds(0));

// The port of the loopback redirect named in an authorization URL's redirect_uri, or 0.
int yonlendirme_portu(const std::string& url);

// One GET without following redirects: the Location of the reply (empty without one).
std::string konum_al(const std::string& url, const std::string& ca);

// POSTs a token request for `kod` with a wrong verifier: the provider then counts the code as
// used.
void kodu_harca(const std::string& adres, const std::string& ca, const std::string& kod);

}  // namespace sahte
