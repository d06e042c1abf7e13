/*
 * Plays the browser in sign-in tests with blocking sockets and libcurl. Starting a visit launches
 * one thread, which can first send malformed raw requests to the loopback port found in the URL,
 * then fetches that URL through its redirects and leaves headers, body and status in public
 * fields. Those fields have no lock, so read them only after bekle() has joined the thread. The
 * free functions run on the caller's thread and share only the append callback.
 */
#include "sahte_tarayici.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "sahte_sunucu.h"

namespace sahte {
namespace {

// Body and header callback for libcurl, which passes 1 as the second argument, so n is the byte
// count. Returning anything other than n would abort the transfer.
std::size_t ekle(char* p, std::size_t, std::size_t n, void* hedef) {
    static_cast<std::string*>(hedef)->append(p, n);
    return n;
}

}  // namespace

// A failed socket or connect gives an empty string, the same result as a peer that closes without
// replying.
std::string ham_istek(int port, const std::string& istek, std::chrono::milliseconds damla) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string gelen;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        // One deadline covers both dripping and reading.
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        if (damla.count() > 0) {
            // a byte at a time until the listener answers or closes
            for (std::size_t i = 0; std::chrono::steady_clock::now() < son; ++i) {
                // The request repeats once used up: after the 24 bytes of "GET /?state=x
                // HTTP/1.1\r\n", byte 24 is 'G' again, so no blank line ever ends the headers. The
                // 'x' avoids a modulo by zero.
                const char c = istek.empty() ? 'x' : istek[i % istek.size()];
                // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that
                // would end the process.
                if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
                pollfd p{fd, POLLIN, 0};
                // This wait sets the drip's pace and also notices a reply or close, which is left
                // unread for the loop below.
                if (::poll(&p, 1, static_cast<int>(damla.count())) > 0) break;
            }
        } else if (!istek.empty()) {
            (void)::send(fd, istek.data(), istek.size(), MSG_NOSIGNAL);
        }
        char t[4096];
        while (std::chrono::steady_clock::now() < son) {
            pollfd p{fd, POLLIN, 0};
            // Waking each second lets a silent peer run into the deadline.
            if (::poll(&p, 1, 1000) <= 0) continue;
            const ssize_t n = ::recv(fd, t, sizeof t, 0);
            if (n <= 0) break;
            gelen.append(t, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return gelen;
}

int yonlendirme_portu(const std::string& url) {
    static const std::regex r("redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A([0-9]+)");
    std::smatch m;
    if (!std::regex_search(url, m, r)) return 0;
    return std::stoi(m.str(1));
}

std::string konum_al(const std::string& url, const std::string& ca) {
    CURL* h = curl_easy_init();
    std::string cop;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ekle);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &cop);
    std::string konum;
    // Redirects are not followed, so libcurl reports the target it would have visited. That string
    // belongs to the handle and is copied before cleanup.
    if (curl_easy_perform(h) == CURLE_OK) {
        char* k = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &k) == CURLE_OK && k) konum = k;
    }
    curl_easy_cleanup(h);
    return konum;
}

void kodu_harca(const std::string& adres, const std::string& ca, const std::string& kod) {
    CURL* h = curl_easy_init();
    const std::string url = adres + "/token";
    const std::string form =
        "code=" + kodla(kod) +
        "&client_id=x&client_secret=y&redirect_uri=z&grant_type=authorization_code"
        "&code_verifier=" +
        std::string(43, 'a');
    std::string cop;
    curl_slist* b = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, b);
    // libcurl keeps only the pointer, so form must outlive the transfer.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ekle);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &cop);
    curl_easy_perform(h);
    curl_easy_cleanup(h);
    curl_slist_free_all(b);
}

void SahteTarayici::ac(std::string url, bool once_yabanci) {
    // Assigning to a still joinable std::thread would terminate the program.
    bekle();
    is_ = std::thread([this, url = std::move(url), once_yabanci] { calis(url, once_yabanci); });
}

void SahteTarayici::calis(const std::string& url, bool once_yabanci) {
    if (once_yabanci) {
        const int port = yonlendirme_portu(url);
        // Sent one after another, so replies keep this order. The long line is 5 + 8995 = 9000
        // bytes; the final empty string connects and sends nothing.
        for (const std::string& istek :
             {std::string("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
              std::string("GET /?state=yanlis&code=abc HTTP/1.1\r\n\r\n"),
              std::string("GET /state=abc&code=abc HTTP/1.1\r\n\r\n"), std::string("\r\n"),
              "GET /" + std::string(8995, 'a'), std::string()})
            yabanci_yanitlar.push_back(ham_istek(port, istek));
        yabanci_yanitlar.push_back(
            ham_istek(port, "GET /?state=x HTTP/1.1\r\n", std::chrono::milliseconds(100)));
    }
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CAINFO, ca_.c_str());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 60000L);
    // Headers of every hop are appended, and a second visit adds to the earlier text because
    // nothing is cleared.
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ekle);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &basliklar);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ekle);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &son_govde);
    sonuc_kodu = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &son_durum);
    curl_easy_cleanup(h);
}

}  // namespace sahte
