#include "yerel_dinleyici.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "metin.h"
#include "sistem_hatasi.h"

namespace yerel_dinleyici {
namespace {

using Saat = std::chrono::steady_clock;

// Milliseconds left until `son` (0 when it has passed), for poll.
int kalan_ms(Zaman son) {
    const auto k = std::chrono::ceil<std::chrono::milliseconds>(son - Saat::now()).count();
    return static_cast<int>(std::clamp<long long>(k, 0, 60'000));
}

// Waits until the socket is ready for `olay` or `son` passes.
bool hazir(int fd, short olay, Zaman son) {
    for (;;) {
        const int ms = kalan_ms(son);
        if (ms <= 0) return false;
        pollfd p{fd, olay, 0};
        const int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

// Sends the reply and closes gracefully: our side is shut, and whatever the client still sends
// is read and dropped until it closes, so that the reply is not lost to a reset. Sending and
// draining together take at most a second and never pass the flow's deadline `son`; failures
// are ignored.
void gonder_ve_kapat(DosyaUcu soket, std::string_view b, Zaman son) {
    const int fd = soket.fd();
    const Zaman kapanis = std::min(son, Saat::now() + std::chrono::seconds(1));
    while (!b.empty()) {
        const ssize_t n = ::send(fd, b.data(), b.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            b.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!hazir(fd, POLLOUT, kapanis)) break;
        } else {
            break;
        }
    }
    ::shutdown(fd, SHUT_WR);
    char cop[4096];
    while (hazir(fd, POLLIN, kapanis)) {
        const ssize_t n = ::recv(fd, cop, sizeof cop, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
    }
}

// The query of the line's request target: the second of its words, after its first "?".
std::string_view hedef_sorgusu(std::string_view satir) {
    const auto bosluk = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    std::size_t i = 0;
    for (int kelime = 0; kelime < 2; ++kelime) {
        while (i < satir.size() && bosluk(satir[i])) ++i;
        const std::size_t bas = i;
        while (i < satir.size() && !bosluk(satir[i])) ++i;
        if (kelime == 1) {
            const std::string_view hedef = satir.substr(bas, i - bas);
            const std::size_t soru = hedef.find('?');
            return soru == std::string_view::npos ? std::string_view() : hedef.substr(soru + 1);
        }
    }
    return {};
}

int onaltilik(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool esit(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::optional<std::string> sorgu_degeri(std::string_view sorgu, std::string_view ad) {
    std::size_t i = 0;
    while (i <= sorgu.size()) {
        std::size_t son = sorgu.find('&', i);
        if (son == std::string_view::npos) son = sorgu.size();
        const std::string_view parca = sorgu.substr(i, son - i);
        i = son + 1;
        const std::size_t esittir = parca.find('=');
        if (esittir == std::string_view::npos || parca.substr(0, esittir) != ad) continue;
        const std::string_view ham = parca.substr(esittir + 1);
        std::string d;
        d.reserve(ham.size());
        for (std::size_t k = 0; k < ham.size(); ++k) {
            if (ham[k] == '+') {
                d += ' ';
            } else if (ham[k] == '%' && k + 2 < ham.size() && onaltilik(ham[k + 1]) >= 0 &&
                       onaltilik(ham[k + 2]) >= 0) {
                d += static_cast<char>(onaltilik(ham[k + 1]) * 16 + onaltilik(ham[k + 2]));
                k += 2;
            } else {
                d += ham[k];
            }
        }
        return metin::utf8_onar(d);
    }
    return std::nullopt;
}

// ============================================================================================
// Connection
// ============================================================================================

Baglanti::Baglanti(int fd, std::string sorgu, Zaman son)
    : soket_(fd), sorgu_(std::move(sorgu)), son_(son) {}

void Baglanti::yanitla(std::string_view baytlar) {
    if (soket_.fd() < 0) return;
    gonder_ve_kapat(std::move(soket_), baytlar, son_);
}

// ============================================================================================
// Listener
// ============================================================================================

Netice<Dinleyici> Dinleyici::ac() {
    DosyaUcu soket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int fd = soket.fd();
    if (fd < 0) return Hata{"yerel port açılamadı: " + sistem_hatasi::metin(errno)};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        return Hata{"yerel port açılamadı: " + sistem_hatasi::metin(errno)};
    }
    socklen_t boy = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &boy) != 0) {
        return Hata{sistem_hatasi::metin(errno)};
    }
    return Dinleyici(soket.birak(), ntohs(a.sin_port));
}

void Dinleyici::kapat() { soket_.kapat(); }

namespace {

// One accepted connection while the listener waits: first reading its request line, then,
// once answered with the 404, draining what the client still sends until it closes.
struct Gelen {
    DosyaUcu soket;
    Zaman son;            // reading: its own time for the first line; closing: the drain's end
    std::string satir;    // what arrived of the first line
    bool kapaniyor = false;
};

// Sends the 404 without waiting (64 bytes always fit an empty socket buffer), shuts our side
// and lets the connection drain for at most a second within the flow's deadline.
void bulunamadi_de(Gelen& g, Zaman son) {
    for (;;) {
        const ssize_t n =
            ::send(g.soket.fd(), bulunamadi.data(), bulunamadi.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::shutdown(g.soket.fd(), SHUT_WR);
    g.kapaniyor = true;
    g.satir = std::string();
    g.son = std::min(son, Saat::now() + std::chrono::seconds(1));
}

// Reads what is there without waiting. For a reading connection: true once its line is whole
// (a line feed arrived, cut after it), the buffer is full, or the peer stopped sending. For a
// closing one: true once the peer closed or failed.
bool oku(Gelen& g, std::size_t sinir) {
    char tampon[4096];
    for (;;) {
        const std::size_t yer = g.kapaniyor ? sizeof tampon
                                            : std::min(sizeof tampon, sinir - g.satir.size());
        const ssize_t r = ::recv(g.soket.fd(), tampon, yer, MSG_DONTWAIT);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (r <= 0) return true;
        if (g.kapaniyor) continue;
        const auto n = static_cast<std::size_t>(r);
        const char* lf = static_cast<const char*>(std::memchr(tampon, '\n', n));
        g.satir.append(tampon, lf ? static_cast<std::size_t>(lf - tampon) + 1 : n);
        if (lf || g.satir.size() >= sinir) return true;
    }
}

}  // namespace

Netice<std::optional<Baglanti>> Dinleyici::bekle(std::string_view durum, Zaman son,
                                                 const Sinirlar& s) {
    if (soket_.fd() < 0) return std::optional<Baglanti>();
    const int bayraklar = ::fcntl(soket_.fd(), F_GETFL);
    if (bayraklar >= 0) ::fcntl(soket_.fd(), F_SETFL, bayraklar | O_NONBLOCK);
    const std::size_t en_fazla = std::max<std::size_t>(s.baglanti_sayisi, 1);
    // Every connection still open when the wait ends is closed with it, the awaited one handed
    // on.
    std::vector<Gelen> gelenler;

    for (;;) {
        const Zaman simdi = Saat::now();
        if (simdi > son) return std::optional<Baglanti>();

        // 1. Judge the connections whose line is whole or whose time is up
        for (std::size_t i = 0; i < gelenler.size();) {
            Gelen& g = gelenler[i];
            const bool suresi_doldu = Saat::now() >= g.son;
            if (g.kapaniyor) {
                if (suresi_doldu || oku(g, 0)) {
                    gelenler.erase(gelenler.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                ++i;
                continue;
            }
            const bool bitti = oku(g, s.ilk_satir) || suresi_doldu;
            if (!bitti) {
                ++i;
                continue;
            }
            // A line that filled the buffer without its end is no request; a cut one (time
            // out, or the peer stopped) is judged by what arrived.
            const bool tam = !g.satir.empty() && g.satir.back() == '\n';
            std::optional<std::string> gelen;
            std::string sorgu;
            if (tam || g.satir.size() < s.ilk_satir) {
                sorgu = std::string(hedef_sorgusu(g.satir));
                gelen = sorgu_degeri(sorgu, "state");
            }
            if (gelen && esit(*gelen, durum)) {
                Baglanti baglanti(g.soket.birak(), std::move(sorgu), son);
                gelenler.erase(gelenler.begin() + static_cast<std::ptrdiff_t>(i));
                return std::optional<Baglanti>(std::move(baglanti));
            }
            bulunamadi_de(g, son);
            ++i;
        }

        // 2. Take new connections while there is room
        while (gelenler.size() < en_fazla) {
            const int c = ::accept4(soket_.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (c < 0) {
                const int e = errno;
                if (e == EINTR || e == ECONNABORTED) continue;
                if (e == EAGAIN || e == EWOULDBLOCK) break;
                return Hata{sistem_hatasi::metin(e)};
            }
            gelenler.push_back(
                Gelen{DosyaUcu(c), std::min(son, Saat::now() + s.baglanti), {}, false});
        }

        // 3. Wait for any of them, the next connection (when there is room), or the next
        // deadline, never longer than one poll interval
        Zaman uyan = std::min(son, Saat::now() + s.yoklama);
        std::vector<pollfd> p;
        p.reserve(gelenler.size() + 1);
        for (const Gelen& g : gelenler) {
            p.push_back(pollfd{g.soket.fd(), POLLIN, 0});
            uyan = std::min(uyan, g.son);
        }
        if (gelenler.size() < en_fazla) p.push_back(pollfd{soket_.fd(), POLLIN, 0});
        const int r = ::poll(p.data(), p.size(), kalan_ms(uyan));
        if (r < 0 && errno != EINTR) return Hata{sistem_hatasi::metin(errno)};
    }
}

}  // namespace yerel_dinleyici
