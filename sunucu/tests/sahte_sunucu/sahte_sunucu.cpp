/*
 * Runs an HTTPS server inside the test process and answers account, sign-in and job requests from
 * in-memory tables. The constructor makes a certificate, binds a port and starts the listening
 * thread. Each request then goes through `isle`, which records it, picks an endpoint, waits at a
 * gate or delay if one is set, asks the endpoint's handler for a reply and applies the injected
 * changes. Sign-in state passes through three tables: the authorization step stores a code, the
 * token step turns it into an ID token, and "giris" turns that into a service token, which the job
 * paths then require. Test threads and connection threads share this state under `kilit_`, and
 * `degisti_` wakes whoever waits for a change.
 */
#include "sahte_sunucu.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

namespace sahte {
namespace {

using ojson = nlohmann::ordered_json;

// A self-signed certificate for IP 127.0.0.1 (EC P-256, X.509 v3, CA, one day), written as PEM.
struct Sertifika {
    // Both pointers are owned here, so a throw halfway through building the certificate still
    // frees what was made. OpenSSL's free functions accept null.
    EVP_PKEY* anahtar = nullptr;
    X509* x = nullptr;
    ~Sertifika() {
        X509_free(x);
        EVP_PKEY_free(anahtar);
    }
};

void uzanti(X509* x, int nid, const char* deger) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, deger);
    if (!e) throw std::runtime_error("sertifika uzantısı");
    // The certificate takes its own copy of the extension, so the local one must still be freed.
    X509_add_ext(x, e, -1);
    X509_EXTENSION_free(e);
}

// Fills `s` and writes the certificate, without the key, to `pem_yolu`. The fields and extensions
// must be in place before `X509_sign`, since the signature covers them.
void sertifika_yap(Sertifika& s, const std::string& pem_yolu) {
    s.anahtar = EVP_EC_gen("P-256");
    s.x = X509_new();
    if (!s.anahtar || !s.x) throw std::runtime_error("sertifika");
    // X.509 counts versions from zero, so 2 means v3, which extensions require.
    X509_set_version(s.x, 2);
    unsigned char seri[8];
    RAND_bytes(seri, sizeof seri);
    // Clearing the top bit keeps the serial within 8 bytes: a DER integer with that bit set would
    // need an extra leading zero byte to stay positive.
    seri[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(seri, sizeof seri, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(s.x));
    BN_free(bn);
    // Starting a minute in the past means that a small clock difference does not make the
    // certificate "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(s.x), -60);
    X509_gmtime_adj(X509_getm_notAfter(s.x), 24 * 3600);
    X509_set_pubkey(s.x, s.anahtar);
    // This name belongs to the certificate, so adding an entry edits the certificate directly and
    // the pointer must not be freed.
    X509_NAME* ad = X509_get_subject_name(s.x);
    X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tavrin sahte sunucu"), -1,
                               -1, 0);
    // Issuer equal to subject marks the certificate as self-issued. The name is copied, so this
    // has to follow the CN entry.
    X509_set_issuer_name(s.x, ad);
    uzanti(s.x, NID_subject_alt_name, "IP:127.0.0.1");
    uzanti(s.x, NID_basic_constraints, "critical,CA:TRUE");
    if (X509_sign(s.x, s.anahtar, EVP_sha256()) == 0) throw std::runtime_error("imza");
    FILE* f = std::fopen(pem_yolu.c_str(), "w");
    if (!f) throw std::runtime_error("CA dosyası");
    PEM_write_X509(f, s.x);
    std::fclose(f);
}

// Returns `n` random bytes as lower-case hex, so the text is twice as long: 12 bytes give 24
// characters.
std::string onaltilik(std::size_t n) {
    std::string b(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), static_cast<int>(n));
    static constexpr char h[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s += h[c >> 4];
        s += h[c & 15];
    }
    return s;
}

// True for an object whose values are all strings, the empty object included. Callers can then
// read any present member as a string without a type error.
bool yalniz_metin_uyeli(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    for (const auto& [k, v] : j.items())
        if (!v.is_string()) return false;
    return true;
}

// Collects the member names as a set, so comparing it with an expected set finds both missing and
// extra members in one step.
std::set<std::string> anahtarlar(const nlohmann::json& j) {
    std::set<std::string> s;
    for (const auto& [k, v] : j.items()) s.insert(k);
    return s;
}

}  // namespace

std::string kodla(std::string_view s) {
    static constexpr char h[] = "0123456789ABCDEF";
    std::string r;
    // The unsigned type matters: for a byte such as 0xC3 a signed char would be negative and `c >>
    // 4` would index outside the digit table.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += h[c >> 4];
            r += h[c & 15];
        }
    }
    return r;
}

std::string coz(std::string_view s) {
    // Gives the value of one hex digit in either case, or -1 when the character is not a digit.
    const auto d = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A "%" without two hex digits after it is kept as it stands, so "%4" and "%zz" come back
        // unchanged. A "+" is not turned into a space either.
        if (s[i] == '%' && i + 2 < s.size() && d(s[i + 1]) >= 0 && d(s[i + 2]) >= 0) {
            r += static_cast<char>(d(s[i + 1]) * 16 + d(s[i + 2]));
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Turns the 32 digest bytes into 43 characters, the length that the authorization query pattern
// demands for the challenge.
std::string meydan(std::string_view dogrulayici) {
    unsigned char o[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(dogrulayici.data(), dogrulayici.size(), o, &n, EVP_sha256(), nullptr);
    static constexpr char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string s;
    unsigned bit = 0, tampon = 0;
    for (unsigned i = 0; i < n; ++i) {
        // Old bits shift out at the top of `tampon` without harm: at most 4 bits are left over
        // from the previous byte, so only the lowest 12 are ever read.
        tampon = tampon << 8 | o[i];
        bit += 8;
        while (bit >= 6) {
            s += a[tampon >> (bit - 6) & 63];
            bit -= 6;
        }
    }
    // 256 bits make 42 full groups of 6 with 4 bits over. Those 4 are shifted left by 2 to form
    // the last character, and no "=" is added.
    if (bit > 0) s += a[tampon << (6 - bit) & 63];
    return s;
}

std::optional<std::string> Istek::baslik(std::string_view ad) const {
    for (const auto& [a, d] : basliklar) {
        // Comparing lengths first lets the loop below index both names with the same `i`.
        if (a.size() != ad.size()) continue;
        bool ayni = true;
        for (std::size_t i = 0; i < a.size() && ayni; ++i)
            ayni = std::tolower(static_cast<unsigned char>(a[i])) ==
                   std::tolower(static_cast<unsigned char>(ad[i]));
        if (ayni) return d;
    }
    return std::nullopt;
}

// ============================================================================================
// Server
// ============================================================================================

SahteSunucu::SahteSunucu() {
    std::string sablon = (std::filesystem::temp_directory_path() / "tavrin_sahte_XXXXXX").string();
    // `mkdtemp` replaces the X characters in place, so it needs the string's own writable buffer,
    // and `sablon` holds the real path afterwards.
    if (!::mkdtemp(sablon.data())) throw std::runtime_error("geçici klasör");
    klasor_ = sablon;
    ca_ = klasor_ + "/ca.pem";
    // The certificate and key live only until the constructor ends. OpenSSL counts references, so
    // the server's TLS context keeps its own hold on both.
    Sertifika s;
    sertifika_yap(s, ca_);
    sunucu_ = std::make_unique<httplib::SSLServer>(s.x, s.anahtar);
    if (!sunucu_->is_valid()) throw std::runtime_error("TLS sunucusu");
    const auto isleyici = [this](const httplib::Request& q, httplib::Response& r) { isle(q, r); };
    // Every request reaches `isle`, which routes on the raw target: the library matches its
    // patterns against the decoded path, where "%2F" is a slash and "%0A" a line break.
    static const char* const hepsi = "[\\s\\S]*";
    sunucu_->Get(hepsi, isleyici);
    sunucu_->Post(hepsi, isleyici);
    sunucu_->Put(hepsi, isleyici);
    sunucu_->Delete(hepsi, isleyici);
    // The system picks a free port, so several servers can run side by side. Binding comes before
    // the thread starts because the address is built from the port.
    port_ = sunucu_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("port");
    adres_ = "https://127.0.0.1:" + std::to_string(port_);
    // The loop after this line waits until the server is running, so a constructed object can take
    // requests at once and `stop` in the destructor has a running server to end.
    is_ = std::thread([this] { sunucu_->listen_after_bind(); });
    while (!sunucu_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: handlers blocked at a gate or in a delay must wake first, otherwise joining
// the server thread would wait for them. The folder goes last, and an error while removing it is
// ignored because a destructor must not throw.
SahteSunucu::~SahteSunucu() {
    {
        std::lock_guard<std::mutex> k(kilit_);
        bitiyor_ = true;
        for (auto& [uc, a] : ayarlar_) a.kapi = false;
    }
    degisti_.notify_all();
    sunucu_->stop();
    if (is_.joinable()) is_.join();
    std::error_code h;
    std::filesystem::remove_all(klasor_, h);
}

void SahteSunucu::hesap_ekle(const std::string& jeton, const std::string& eposta) {
    std::lock_guard<std::mutex> k(kilit_);
    hesaplar_[jeton] = eposta;
}

// Registers a one-time ID token directly, skipping the authorization and token steps. A later
// "giris" with it removes it again.
std::string SahteSunucu::kimlik_ekle(const std::string& eposta) {
    std::lock_guard<std::mutex> k(kilit_);
    std::string i = yeni_ad("kimlik-");
    kimlikler_[i] = eposta;
    return i;
}

bool SahteSunucu::jeton_bilinir(const std::string& jeton) const {
    std::lock_guard<std::mutex> k(kilit_);
    return hesaplar_.count(jeton) != 0;
}

void SahteSunucu::dondur(bool acik) {
    std::lock_guard<std::mutex> k(kilit_);
    dondur_ = acik;
}

void SahteSunucu::is_ekle(const std::string& eposta, Is is) {
    std::lock_guard<std::mutex> k(kilit_);
    // A job with the same id is overwritten where it stands, so it keeps its place in the list
    // even if it moves to another account.
    for (auto& [e, x] : isler_) {
        if (x.kimlik == is.kimlik) {
            e = eposta;
            x = std::move(is);
            return;
        }
    }
    isler_.emplace_back(eposta, std::move(is));
}

// Searches across accounts and returns a copy, so the caller can inspect it while requests go on
// changing the stored job.
std::optional<Is> SahteSunucu::is_bul(const std::string& kimlik) const {
    std::lock_guard<std::mutex> k(kilit_);
    for (const auto& [e, x] : isler_)
        if (x.kimlik == kimlik) return x;
    return std::nullopt;
}

void SahteSunucu::istemci(std::string kimlik, std::string sir) {
    std::lock_guard<std::mutex> k(kilit_);
    istemci_kimligi_ = std::move(kimlik);
    istemci_sirri_ = std::move(sir);
}

void SahteSunucu::onay(Onay o) {
    std::lock_guard<std::mutex> k(kilit_);
    onay_ = o;
}

void SahteSunucu::kimlik_epostasi(std::string eposta) {
    std::lock_guard<std::mutex> k(kilit_);
    kimlik_epostasi_ = std::move(eposta);
}

// Replaces the endpoint's whole setting, so fields left out of `a` return to their defaults. A
// request already held is released if the new setting has no gate, but it still replies with the
// setting it copied on arrival.
void SahteSunucu::ayarla(Uc uc, Ayar a) {
    {
        std::lock_guard<std::mutex> k(kilit_);
        ayarlar_[uc] = std::move(a);
    }
    degisti_.notify_all();
}

bool SahteSunucu::kapida_bekle(Uc uc, std::size_t n, std::chrono::milliseconds sure) {
    std::unique_lock<std::mutex> k(kilit_);
    // The count covers requests waiting right now, not those that once waited. The wait releases
    // `kilit_`, which lets the handlers arrive at the gate.
    return degisti_.wait_for(k, sure, [&] { return kapida_[uc] >= n; });
}

void SahteSunucu::kapiyi_ac(Uc uc) {
    {
        std::lock_guard<std::mutex> k(kilit_);
        // Only the gate is cleared; an injected status, body or delay for this endpoint stays in
        // force.
        ayarlar_[uc].kapi = false;
    }
    degisti_.notify_all();
}

std::vector<Istek> SahteSunucu::istekler() const {
    std::lock_guard<std::mutex> k(kilit_);
    return istekler_;
}

std::uint64_t SahteSunucu::gonderilen(Uc uc) const {
    std::lock_guard<std::mutex> k(kilit_);
    // `find` is used because the method is const and `operator[]` would insert. An endpoint that
    // has streamed nothing counts as 0.
    const auto g = gonderilen_.find(uc);
    return g == gonderilen_.end() ? 0 : g->second;
}

std::size_t SahteSunucu::akis_biten(Uc uc) const {
    std::lock_guard<std::mutex> k(kilit_);
    const auto g = akis_biten_.find(uc);
    return g == akis_biten_.end() ? 0 : g->second;
}

bool SahteSunucu::istek_bekle(std::size_t n, std::chrono::milliseconds sure) const {
    std::unique_lock<std::mutex> k(kilit_);
    return degisti_.wait_for(k, sure, [&] { return istekler_.size() >= n; });
}

// The counter makes names unique within this server and the random part makes them hard to
// predict: the first could be "kimlik-1-" plus 24 hex digits. The caller must hold `kilit_`, which
// guards `sayac_`; locking here would deadlock, as the mutex is not recursive.
std::string SahteSunucu::yeni_ad(std::string_view onek) {
    return std::string(onek) + std::to_string(++sayac_) + "-" + onaltilik(12);
}

void SahteSunucu::isle(const httplib::Request& req, httplib::Response& res) {
    Istek kayit;
    kayit.yontem = req.method;
    kayit.hedef = req.target;
    // These four entries are put among the headers by the HTTP library to describe the connection.
    // They did not come from the client, so they are left out of the record.
    for (const auto& [a, d] : req.headers)
        if (a != "LOCAL_ADDR" && a != "LOCAL_PORT" && a != "REMOTE_ADDR" && a != "REMOTE_PORT")
            kayit.basliklar.emplace_back(a, d);
    kayit.govde = req.body;
    // Without a "?" `soru` is npos, and `substr(0, npos)` then gives the whole target as the path.
    const std::size_t soru = req.target.find('?');
    const std::string yol = req.target.substr(0, soru);
    const std::string sorgu = soru == std::string::npos ? "" : req.target.substr(soru + 1);

    std::optional<Uc> uc;
    std::string yontem;
    std::string kimlik;  // the job id of a job path, decoded once
    if (yol == "/api/hesap") uc = Uc::Hesap, yontem = "POST";
    if (yol == "/o/oauth2/v2/auth") uc = Uc::Yetki, yontem = "GET";
    if (yol == "/token") uc = Uc::Jeton, yontem = "POST";
    if (const std::string kok = "/api/cae/isler"; yol == kok) {
        uc = Uc::IsListesi, yontem = "GET";
    } else if (yol.rfind(kok + "/", 0) == 0) {
        // For "/api/cae/isler/a%2Fb/model" `parca` is "a%2Fb", `son` is "model" and `kimlik`
        // becomes "a/b". Splitting before decoding keeps an encoded slash inside the id.
        const std::string kalan = yol.substr(kok.size() + 1);
        const std::size_t bolu = kalan.find('/');
        const std::string parca = kalan.substr(0, bolu);
        const std::string son = bolu == std::string::npos ? "" : kalan.substr(bolu + 1);
        kimlik = coz(parca);
        // An empty id matches nothing, and neither does a trailing slash as in
        // "/api/cae/isler/a/", because `bolu` is then set while `son` is empty. Both end as 404.
        if (!parca.empty() && bolu == std::string::npos) uc = Uc::IsSilme, yontem = "DELETE";
        if (!parca.empty() && son == "model") uc = Uc::IsModeli, yontem = "GET";
        if (!parca.empty() && son == "durum") uc = Uc::IsDurumu, yontem = "POST";
        if (!parca.empty() && son == "sonuc") uc = Uc::IsSonucu, yontem = "PUT";
    }

    std::size_t sira = 0;
    Ayar a;
    {
        std::lock_guard<std::mutex> k(kilit_);
        // The index stays valid for the rest of the request because records are only appended. The
        // setting is copied under the same lock, so later changes to it affect only the gate of
        // this request.
        sira = istekler_.size();
        istekler_.push_back(kayit);
        if (uc) a = ayarlar_[*uc];
    }
    degisti_.notify_all();

    Yanit y;
    bool uyumsuz = false;
    if (!uc) {
        y = Yanit{404, "", "text/plain", std::nullopt};
    } else if (req.method != yontem) {
        y = Yanit{405, "", "text/plain", std::nullopt};
    } else {
        if (a.kapi) {
            std::unique_lock<std::mutex> k(kilit_);
            ++kapida_[*uc];
            degisti_.notify_all();
            // The gate is read from the live setting, not from the copy `a`, since `kapiyi_ac`
            // changes the live one. `bitiyor_` also ends the wait, so teardown is not held up.
            degisti_.wait(k, [&] { return !ayarlar_[*uc].kapi || bitiyor_; });
            --kapida_[*uc];
        }
        if (a.gecikme.count() > 0) {
            std::unique_lock<std::mutex> k(kilit_);
            // Notifications for other events do not shorten the delay, because the predicate looks
            // only at `bitiyor_`.
            degisti_.wait_for(k, a.gecikme, [&] { return bitiyor_; });
        }
        // Tells the handler that the reply will be replaced. It still checks the form of the
        // request but returns before changing accounts, codes or jobs. A gate, delay, cut or piece
        // size alone does not count, so the normal work is then done.
        const bool enjekte = a.durum || a.govde || a.boyut || a.yonlendir;
        const auto tur = kayit.baslik("Content-Type");
        // The lock must not be held here, because the handlers take `kilit_` themselves.
        switch (*uc) {
            case Uc::Hesap:
                y = hesap_yaniti(req.body, tur, kayit.baslik("Authorization").has_value(), enjekte,
                                 uyumsuz);
                break;
            case Uc::Yetki: y = yetki_yaniti(sorgu, enjekte, uyumsuz); break;
            case Uc::Jeton: y = jeton_yaniti(req.body, tur, enjekte, uyumsuz); break;
            default: y = is_yaniti(*uc, kimlik, kayit, enjekte, uyumsuz); break;
        }
        // A malformed request keeps its 400 even when a reply is injected, so an injection cannot
        // hide a mismatch.
        if (!uyumsuz) {
            if (a.yonlendir) {
                // A redirect wins over the other fields: the status is 302 even if `durum` is set,
                // and `boyut` is ignored.
                y = Yanit{302, a.govde.value_or(""), a.tur, a.yonlendir};
            } else {
                if (a.durum) y.durum = *a.durum;
                if (a.govde) y.govde = *a.govde, y.tur = a.tur;
                // A size wins over an injected body. With pieces requested the bytes are not built
                // here but made during streaming.
                if (a.boyut && a.parca == 0) y.govde = std::string(*a.boyut, 'x');
                if (a.boyut) y.tur = a.tur;
            }
        }
    }

    res.status = y.durum;
    if (y.konum) res.set_header("Location", *y.konum);
    if (uc && !uyumsuz && a.kes != Ayar::Kes::Yok) {
        // The full length is announced and then not delivered, which the client sees as a broken
        // reply. An empty body would leave nothing to cut, so 100 bytes take its place; `Ortada`
        // then sends 50 of them and `BasliktanSonra` none.
        const std::string govde = y.govde.empty() ? std::string(100, 'x') : y.govde;
        const bool ortada = a.kes == Ayar::Kes::Ortada;
        res.set_content_provider(govde.size(), y.tur,
                                 [govde, ortada](std::size_t, std::size_t, httplib::DataSink& s) {
                                     if (ortada) s.write(govde.data(), govde.size() / 2);
                                     return false;  // the connection is dropped
                                 });
    } else if (uc && !uyumsuz && a.parca > 0) {
        // made as it goes when only a size was given, so a huge body costs no memory here
        const std::size_t boy = a.boyut && !a.yonlendir ? *a.boyut : y.govde.size();
        const std::string govde = a.boyut && !a.yonlendir ? std::string() : y.govde;
        // The library calls this after `isle` has returned, so the values are captured by copy. It
        // is called again with the next offset until `boy` bytes are out: 1000 bytes with `parca`
        // 300 go as 300, 300, 300 and 100.
        res.set_content_provider(
            boy, y.tur,
            [this, govde, boy, parca = a.parca, aralik = a.aralik, u = *uc](
                std::size_t konum, std::size_t, httplib::DataSink& s) {
                {
                    // The pause comes before each piece except the first. The lock is dropped
                    // before writing, so a client that reads slowly does not block other requests.
                    std::unique_lock<std::mutex> k(kilit_);
                    if (konum > 0 && aralik.count() > 0)
                        degisti_.wait_for(k, aralik, [&] { return bitiyor_; });
                    if (bitiyor_) return false;
                }
                const std::size_t n = std::min(parca, boy - konum);
                const std::string p = govde.empty() ? std::string(n, 'x') : govde.substr(konum, n);
                if (!s.write(p.data(), p.size())) return false;
                {
                    std::lock_guard<std::mutex> k(kilit_);
                    // Counted only after a successful write, so a piece refused by a closed
                    // connection is not included.
                    gonderilen_[u] += n;
                    if (konum + n == boy) ++akis_biten_[u];
                }
                degisti_.notify_all();
                return true;
            });
    } else {
        res.set_content(y.govde, y.tur);
    }
    {
        std::lock_guard<std::mutex> k(kilit_);
        istekler_[sira].uyumsuz = uyumsuz;
        ++islenen_;
    }
    degisti_.notify_all();
    // Called without the lock, so the callback may use this object's methods. It can run on
    // several connection threads at once, and for a streamed reply it runs before the body is
    // sent.
    if (gunluk) gunluk(kayit, y.durum);
}

SahteSunucu::Yanit SahteSunucu::hesap_yaniti(const std::string& govde,
                                             const std::optional<std::string>& tur, bool yetki_var,
                                             bool enjekte, bool& uyumsuz) {
    const Yanit kotu{400, ojson{{"hata", "kötü istek"}}.dump(), "application/json", std::nullopt};
    const nlohmann::json j = nlohmann::json::parse(govde, nullptr, false);
    // `dump` writes compact text with sorted member names, so comparing it with the body rejects
    // spaces, another order and repeated members. {"islem":"durum","jeton":"T"} passes; the same
    // members swapped do not. A missing content type also differs from the expected one.
    if (tur != "application/json" || yetki_var || j.is_discarded() || !yalniz_metin_uyeli(j) ||
        j.dump() != govde || !j.contains("islem")) {
        uyumsuz = true;
        return kotu;
    }
    const std::string islem = j["islem"];
    const std::set<std::string> uyeler = anahtarlar(j);
    const std::set<std::string> jetonlu{"islem", "jeton"};
    // Each known operation needs its exact members. An unknown `islem` is not a mismatch: it
    // passes here and gets the plain 400 at the end.
    if ((islem == "giris" && (uyeler != std::set<std::string>{"id_token", "islem", "istemci"} ||
                              j["istemci"] != "windows")) ||
        ((islem == "durum" || islem == "cikis") && uyeler != jetonlu)) {
        uyumsuz = true;
        return kotu;
    }
    if (enjekte) return Yanit{};
    std::lock_guard<std::mutex> k(kilit_);
    if (islem == "giris") {
        auto i = kimlikler_.find(j["id_token"]);
        if (i == kimlikler_.end())
            return Yanit{
                401, ojson{{"hata", "kimlik doğrulanamadı"}}.dump(), "application/json", {}};
        const std::string eposta = i->second;
        // Removing the ID token makes it single-use, so a second "giris" with it gets 401. The
        // e-mail is copied first because erasing invalidates `i`.
        kimlikler_.erase(i);
        const std::string t = yeni_ad("jeton-");
        hesaplar_[t] = eposta;
        return Yanit{200, ojson{{"jeton", t}, {"eposta", eposta}}.dump(), "application/json", {}};
    }
    if (islem == "durum") {
        auto h = hesaplar_.find(j["jeton"]);
        if (h == hesaplar_.end())
            return Yanit{401, ojson{{"hata", "geçersiz jeton"}}.dump(), "application/json", {}};
        const std::string eposta = h->second;
        std::string t = h->first;
        // With rotation on, the old token stops working at once and only the reply carries the new
        // one. Both strings were copied from `h` before the erase.
        if (dondur_) {
            hesaplar_.erase(h);
            t = yeni_ad("jeton-");
            hesaplar_[t] = eposta;
        }
        return Yanit{200, ojson{{"jeton", t}, {"eposta", eposta}}.dump(), "application/json", {}};
    }
    if (islem == "cikis") {
        // Erasing an unknown token does nothing, so signing out twice gives 200 both times.
        hesaplar_.erase(j["jeton"].get<std::string>());
        return Yanit{200, "{}", "application/json", {}};
    }
    return Yanit{400, ojson{{"hata", "bilinmeyen işlem"}}.dump(), "application/json", {}};
}

SahteSunucu::Yanit SahteSunucu::yetki_yaniti(std::string_view sorgu, bool enjekte, bool& uyumsuz) {
    // The raw query is matched, so parameter order and escape spelling count. The groups are the
    // client, the port, the challenge and the state.
    static const std::regex bicim(
        "client_id=([A-Za-z0-9._~%-]+)&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A([0-9]{1,5})"
        "&response_type=code&scope=openid%20email%20profile&code_challenge=([A-Za-z0-9_-]{43})"
        "&code_challenge_method=S256&state=([A-Za-z0-9_-]{22})&prompt=select_account");
    std::match_results<std::string_view::const_iterator> m;
    std::lock_guard<std::mutex> k(kilit_);
    // Decoding and encoding again must give the same text, which allows one spelling per value:
    // "%41" becomes "A" and "%2f" becomes "%2F", so both are refused.
    if (!std::regex_match(sorgu.begin(), sorgu.end(), m, bicim) ||
        kodla(coz(m.str(1))) != m.str(1) ||
        (!istemci_kimligi_.empty() && coz(m.str(1)) != istemci_kimligi_)) {
        uyumsuz = true;
        return Yanit{400, "", "text/plain", {}};
    }
    if (enjekte) return Yanit{};
    const std::string yonlendirme = "http://127.0.0.1:" + m.str(2);
    const std::string durum = m.str(4);
    // Issues a code and stores what the token step will compare: challenge, redirect, client and
    // the e-mail set at this moment. It runs under the lock taken above. The code contains
    // slashes, so it appears in the redirect with "%2F" and the client has to decode it.
    const auto kod_yap = [&] {
        std::string kod = "4/0A" + onaltilik(16) + "/" + std::to_string(++sayac_);
        kodlar_[kod] = Kod{m.str(3), yonlendirme, coz(m.str(1)), kimlik_epostasi_, false};
        return kod;
    };
    const auto git = [](std::string konum) {
        return Yanit{302, "", "text/html", std::move(konum)};
    };
    switch (onay_) {
        case Onay::Ver:
            return git(yonlendirme + "?state=" + durum + "&code=" + kodla(kod_yap()) +
                       "&scope=email%20openid");
        case Onay::Reddet: return git(yonlendirme + "?error=access_denied&state=" + durum);
        case Onay::Birak:
            return Yanit{200, "<!doctype html><title>Oturum aç</title>", "text/html", {}};
        case Onay::YanlisDurum:
            // The state is wrong by a leading "x", yet the code is real and stored, so a client
            // that ignored the state could still redeem it.
            return git(yonlendirme + "?state=x" + durum + "&code=" + kodla(kod_yap()));
        case Onay::KodluDurum: {
            std::string kodlu;
            static constexpr char h[] = "0123456789ABCDEF";
            // Escapes every byte of the state, so "A" is sent as "%41". It decodes to the original
            // value, and a client comparing raw text would not find it equal.
            for (unsigned char c : durum) {
                kodlu += '%';
                kodlu += h[c >> 4];
                kodlu += h[c & 15];
            }
            return git(yonlendirme + "?state=" + kodlu + "&code=" + kodla(kod_yap()));
        }
    }
    return Yanit{500, "", "text/plain", {}};
}

SahteSunucu::Yanit SahteSunucu::jeton_yaniti(const std::string& govde,
                                             const std::optional<std::string>& tur, bool enjekte,
                                             bool& uyumsuz) {
    static const std::regex bicim(
        "code=([A-Za-z0-9._~%-]+)&client_id=([A-Za-z0-9._~%-]+)&client_secret=([A-Za-z0-9._~%-]+)"
        "&redirect_uri=([A-Za-z0-9._~%-]+)&grant_type=authorization_code"
        "&code_verifier=([A-Za-z0-9._~-]{43,128})");
    std::smatch m;
    bool bicimli = tur == "application/x-www-form-urlencoded" && std::regex_match(govde, m, bicim);
    // The same single-spelling check as for the authorization query, here for the five captured
    // values. The loop is skipped when the pattern failed, because `m` then holds no groups.
    for (int i = 1; bicimli && i <= 5; ++i) bicimli = kodla(coz(m.str(i))) == m.str(i);
    if (!bicimli) {
        uyumsuz = true;
        return Yanit{400, R"({"error":"invalid_request"})", "application/json", {}};
    }
    if (enjekte) return Yanit{};
    const std::string kod = coz(m.str(1)), istemci = coz(m.str(2)), sir = coz(m.str(3)),
                      yonlendirme = coz(m.str(4)), dogrulayici = m.str(5);
    std::lock_guard<std::mutex> k(kilit_);
    auto i = kodlar_.find(kod);
    // The lookup test comes first so that `i` is not read at the end of the map. An empty
    // configured client or secret accepts any non-empty one, but the client must still equal the
    // one the code was issued to.
    const bool gecerli =
        i != kodlar_.end() && !i->second.kullanildi && istemci == i->second.istemci &&
        (istemci_kimligi_.empty() || istemci == istemci_kimligi_) &&
        (istemci_sirri_.empty() ? !sir.empty() : sir == istemci_sirri_) &&
        yonlendirme == i->second.yonlendirme && meydan(dogrulayici) == i->second.meydan;
    // Set before the result is examined, so a wrong verifier or secret also uses up the code.
    // Malformed and injected requests returned earlier and leave it untouched.
    if (i != kodlar_.end()) i->second.kullanildi = true;  // a code is good for one try
    if (!gecerli) return Yanit{400, R"({"error":"invalid_grant"})", "application/json", {}};
    const std::string kimlik = yeni_ad("kimlik-");
    // Makes the new ID token acceptable to "giris", for the account fixed when the code was
    // issued, even if `kimlik_epostasi` was called in between.
    kimlikler_[kimlik] = i->second.eposta;
    return Yanit{200,
                 ojson{{"access_token", "ya29.sahte-" + onaltilik(8)},
                       {"expires_in", 3599},
                       {"id_token", kimlik},
                       {"scope", "openid email profile"},
                       {"token_type", "Bearer"}}
                     .dump(),
                 "application/json",
                 {}};
}

}  // namespace sahte

namespace sahte {

SahteSunucu::Yanit SahteSunucu::is_yaniti(Uc uc, const std::string& kimlik, const Istek& kayit,
                                          bool enjekte, bool& uyumsuz) {
    const Yanit kotu{400, ojson{{"hata", "kötü istek"}}.dump(), "application/json", std::nullopt};
    const std::optional<std::string> tur = kayit.baslik("Content-Type");
    if (uc == Uc::IsDurumu) {
        // exactly {"durum":D,"hata":H}, compact, members in this order
        const ojson j = ojson::parse(kayit.govde, nullptr, false);
        // The ordered type keeps members as they were sent, so the first key and the `dump`
        // comparison together enforce the order. The checks run from left to right, and the
        // members are read only once both are known to exist.
        const bool bicimli = tur == "application/json" && !j.is_discarded() && j.is_object() &&
                             j.size() == 2 && j.begin().key() == "durum" &&
                             j.contains("hata") && j["durum"].is_string() &&
                             j["hata"].is_string() && j.dump() == kayit.govde;
        if (!bicimli) {
            uyumsuz = true;
            return kotu;
        }
    }
    if (uc == Uc::IsSonucu && tur != "application/octet-stream") {
        uyumsuz = true;
        return kotu;
    }
    std::lock_guard<std::mutex> k(kilit_);
    const std::optional<std::string> yetki = kayit.baslik("Authorization");
    const std::string onek = "Bearer ";
    // The prefix is compared exactly, including case and the single space. A missing header,
    // another scheme and an unknown token all lead to the same 401.
    const auto hesap = yetki && yetki->rfind(onek, 0) == 0 ? hesaplar_.find(yetki->substr(onek.size()))
                                                            : hesaplar_.end();
    if (hesap == hesaplar_.end())
        return Yanit{401, ojson{{"hata", "geçersiz jeton"}}.dump(), "application/json", {}};
    // The token is checked before this point, so an injected body or size without a status still
    // goes out with 401 for an unknown token; an injected status replaces it.
    if (enjekte) return Yanit{};
    const std::string& eposta = hesap->second;
    if (uc == Uc::IsListesi) {
        ojson liste = ojson::array();
        for (const auto& [e, x] : isler_) {
            if (e != eposta) continue;
            liste.push_back(ojson{{"kimlik", x.kimlik},
                                  {"ad", x.ad},
                                  {"durum", x.durum},
                                  {"hata", x.hata},
                                  {"analiz", x.analiz},
                                  {"olusturma", x.olusturma},
                                  {"silinme", x.silinme}});
        }
        return Yanit{200, ojson{{"isler", liste}}.dump(), "application/json", {}};
    }
    // Account and id must both match, so another account's job gives the same 404 as one that does
    // not exist.
    const auto is = std::find_if(isler_.begin(), isler_.end(), [&](const auto& p) {
        return p.first == eposta && p.second.kimlik == kimlik;
    });
    if (is == isler_.end())
        return Yanit{404, ojson{{"hata", "istek yok"}}.dump(), "application/json", {}};
    Is& x = is->second;
    switch (uc) {
        case Uc::IsModeli: return Yanit{200, x.belge, "application/octet-stream", {}};
        case Uc::IsDurumu: {
            // Parsing may use the throwing form here because the same body passed the form check
            // above.
            const ojson j = ojson::parse(kayit.govde);
            const std::string d = j["durum"];
            // "bitti" is refused because that state is reached by uploading a result. The job is
            // unchanged after this 400.
            if (d != "cozuluyor" && d != "hata")
                return Yanit{400, ojson{{"hata", "geçersiz durum"}}.dump(), "application/json", {}};
            x.durum = d;
            x.hata = j["hata"];
            return Yanit{200, "{}", "application/json", {}};
        }
        case Uc::IsSonucu:
            // The upload overwrites the document that the model path serves, so a later download
            // returns the result. Any earlier error text is cleared with it.
            x.belge = kayit.govde;
            x.durum = "bitti";
            x.hata.clear();
            return Yanit{204, "", "text/plain", {}};
        // `x` refers into the erased element and must not be used after this call.
        case Uc::IsSilme: isler_.erase(is); return Yanit{204, "", "text/plain", {}};
        default: return Yanit{404, "", "text/plain", {}};
    }
}

}  // namespace sahte
