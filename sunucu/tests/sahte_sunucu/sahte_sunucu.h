// sahte_sunucu.h — a local stand-in of the web service and the sign-in provider for tests and
// the demo tool: one TLS server on 127.0.0.1 with a certificate made for this run.
//
//   sahte::SahteSunucu s;                      // listening once constructed
//   s.adres();                                 // "https://127.0.0.1:<port>"
//   s.ca();                                    // PEM file of its certificate (the only root)
//   s.hesap_ekle("tok-1", "a@b.c");            // a service token the service knows
//   s.ayarla(sahte::Uc::Hesap, {.durum = 503}); // injection for one endpoint
//   s.istekler();                              // every request, recorded before it is handled
//   s.ayarla(sahte::Uc::IsModeli, {.durum = 500, .boyut = 1000, .parca = 1,
//            .aralik = 100ms});                // a failing reply whose body drips
//
// Paths (routed on the raw request target; unknown path 404, wrong method 405):
//   POST /api/hesap          the account endpoint: "giris" with an unused ID token gives 200
//                            {"jeton":T,"eposta":E} (T fresh), "durum" with a known T gives
//                            200 {"jeton":T2,"eposta":E} (T2 = T, or new with rotation on),
//                            "cikis" 200 {} and T revoked; an unknown token 401 {"hata":...};
//                            anything else 400
//   GET  /o/oauth2/v2/auth   the provider's page: the query must be exactly the program's; then
//                            by `Onay` a 302 to the redirect with a code (consent), with
//                            error=access_denied (deny), or a page without redirect (abandon)
//   POST /token              code, client, secret, redirect and PKCE verifier checked: 200 with
//                            an ID token known to "giris", else 400 {"error":"invalid_grant"}
// Job paths (every one needs "Authorization: Bearer T" with a known T, else 401; {id} is one raw
// segment, percent-decoded once; a job of another account or an unknown id 404):
//   GET    /api/cae/isler              200 {"isler":[{"kimlik","ad","durum","hata","analiz"
//                                      (decimal string),"olusturma","silinme"},...]}, T's jobs
//                                      in the order they were added
//   GET    /api/cae/isler/{id}/model   200 application/octet-stream, the document
//   POST   /api/cae/isler/{id}/durum   exactly {"durum":D,"hata":H} as application/json with D
//                                      "cozuluyor" or "hata" ("bitti" 400): 200 {}, state set
//   PUT    /api/cae/isler/{id}/sonuc   application/octet-stream: 204, the bytes stored, "bitti"
//   DELETE /api/cae/isler/{id}         204, the job removed
// An injected reply (status, body, size, redirect) changes no job.
// A body or content type that differs from the exact expected form is recorded as a mismatch
// (`uyumsuz`) and answered 400. Everything is behind one mutex; the destructor releases every
// gate and delay before it stops the server.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace sahte {

// One recorded request.
struct Istek {
    std::string yontem;
    std::string hedef;  // raw path and query
    std::vector<std::pair<std::string, std::string>> basliklar;
    std::string govde;
    bool uyumsuz = false;  // body or content type not in the exact expected form

    // The first value of a header (name compared without case), or none.
    std::optional<std::string> baslik(std::string_view ad) const;
};

enum class Uc { Hesap, Yetki, Jeton, IsListesi, IsModeli, IsDurumu, IsSonucu, IsSilme };

// One job of the service.
struct Is {
    std::string kimlik;
    std::string ad;
    std::string durum = "bekliyor";
    std::string hata;
    std::string analiz;  // decimal text, as listed
    std::uint64_t olusturma = 0;
    std::uint64_t silinme = 0;
    std::string belge;  // the document; replaced by an upload
};

// What one endpoint does instead of (or on top of) its normal reply.
struct Ayar {
    std::optional<int> durum{};            // this status instead
    std::optional<std::string> govde{};    // this body instead
    std::string tur = "application/json";  // content type of an injected body
    std::optional<std::size_t> boyut{};    // a body of this many bytes instead
    std::chrono::milliseconds gecikme{0};  // wait before replying (cut short at teardown)
    bool kapi = false;                     // hold the reply until `kapiyi_ac`
    enum class Kes { Yok, BasliktanSonra, Ortada } kes = Kes::Yok;  // drop the connection
    std::optional<std::string> yonlendir{};  // a 302 to this Location (body: `govde`)
    // The body (the injected one, or `boyut` bytes made as they go) streamed in pieces of
    // `parca` bytes, `aralik` apart: a slow or huge body. Counted in `gonderilen`/`akis_biten`.
    std::size_t parca = 0;  // 0: the body sent at once
    std::chrono::milliseconds aralik{0};
};

// What the provider's page does with the browser.
enum class Onay { Ver, Reddet, Birak, YanlisDurum, KodluDurum };

class SahteSunucu {
public:
    SahteSunucu();
    ~SahteSunucu();
    SahteSunucu(const SahteSunucu&) = delete;
    SahteSunucu& operator=(const SahteSunucu&) = delete;

    const std::string& adres() const { return adres_; }
    const std::string& ca() const { return ca_; }
    int port() const { return port_; }

    // --- the service's accounts ---
    void hesap_ekle(const std::string& jeton, const std::string& eposta);
    // An unused ID token that "giris" accepts for `eposta`.
    std::string kimlik_ekle(const std::string& eposta);
    bool jeton_bilinir(const std::string& jeton) const;
    void dondur(bool acik);  // "durum" replies with a new token, the old one then invalid

    // --- the service's jobs ---
    // A job of the account `eposta` (after its other jobs; one with the same id is replaced).
    void is_ekle(const std::string& eposta, Is is);
    std::optional<Is> is_bul(const std::string& kimlik) const;

    // --- the provider ---
    // The client the provider knows; empty: any non-empty client, remembered with the code.
    void istemci(std::string kimlik, std::string sir);
    void onay(Onay o);
    void kimlik_epostasi(std::string eposta);  // the account behind codes issued from now on

    // --- injection ---
    void ayarla(Uc uc, Ayar a);
    void temizle(Uc uc) { ayarla(uc, Ayar{}); }
    // Waits until `n` requests are held at the endpoint's gate; false after `sure`.
    bool kapida_bekle(Uc uc, std::size_t n = 1,
                      std::chrono::milliseconds sure = std::chrono::seconds(30));
    // Lets the held requests go on; later ones are not held.
    void kapiyi_ac(Uc uc);

    // --- recording ---
    std::vector<Istek> istekler() const;
    // Body bytes the streamed replies of an endpoint handed to the connection, and how many
    // of those replies were written to their end.
    std::uint64_t gonderilen(Uc uc) const;
    std::size_t akis_biten(Uc uc) const;
    // Waits until at least `n` requests were recorded (and handled); false after `sure`.
    bool istek_bekle(std::size_t n,
                     std::chrono::milliseconds sure = std::chrono::seconds(30)) const;

    // Called after each request with its recorded form and the status sent (the demo tool
    // prints them). Set before requests arrive.
    std::function<void(const Istek&, int)> gunluk;

private:
    struct Kod {
        std::string meydan, yonlendirme, istemci, eposta;
        bool kullanildi = false;
    };
    struct Yanit {
        int durum = 200;
        std::string govde;
        std::string tur = "application/json";
        std::optional<std::string> konum;
    };

    void isle(const httplib::Request& req, httplib::Response& res);
    Yanit hesap_yaniti(const std::string& govde, const std::optional<std::string>& tur,
                       bool yetki_var, bool enjekte, bool& uyumsuz);
    Yanit yetki_yaniti(std::string_view sorgu, bool enjekte, bool& uyumsuz);
    Yanit jeton_yaniti(const std::string& govde, const std::optional<std::string>& tur,
                       bool enjekte, bool& uyumsuz);
    std::string yeni_ad(std::string_view onek);
    Yanit is_yaniti(Uc uc, const std::string& kimlik, const Istek& kayit, bool enjekte,
                    bool& uyumsuz);

    std::unique_ptr<httplib::SSLServer> sunucu_;
    std::thread is_;
    std::string klasor_, ca_, adres_;
    int port_ = 0;

    mutable std::mutex kilit_;
    mutable std::condition_variable degisti_;
    bool bitiyor_ = false;
    std::vector<Istek> istekler_;
    std::size_t islenen_ = 0;
    std::map<Uc, Ayar> ayarlar_;
    std::map<Uc, std::size_t> kapida_;
    std::map<Uc, std::uint64_t> gonderilen_;
    std::map<Uc, std::size_t> akis_biten_;
    std::map<std::string, std::string> hesaplar_;   // service token -> e-mail
    std::map<std::string, std::string> kimlikler_;  // unused ID token -> e-mail
    std::map<std::string, Kod> kodlar_;
    std::vector<std::pair<std::string, Is>> isler_;  // (account e-mail, job), in order
    std::string istemci_kimligi_, istemci_sirri_;
    Onay onay_ = Onay::Ver;
    bool dondur_ = false;
    std::string kimlik_epostasi_ = "deneme@ornek.com";
    std::uint64_t sayac_ = 0;
};

// Percent-encoding of a query value (unreserved bytes kept, "%XX" upper case) and its reverse.
std::string kodla(std::string_view s);
std::string coz(std::string_view s);
// base64url without padding of SHA-256.
std::string meydan(std::string_view dogrulayici);

}  // namespace sahte
