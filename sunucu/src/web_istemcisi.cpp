#include "web_istemcisi.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "json.h"

namespace web {
namespace {

// Where the body goes: kept up to the cap, or discarded.
struct Alici {
    CURL* tutamac = nullptr;
    std::optional<std::size_t> sinir;
    std::size_t hata_siniri = 0;  // of a failing status's body
    std::string govde;
    bool kesik = false;
    bool durduruldu = false;  // the transfer was ended after a failing status
};

long durum_kodu(CURL* t) {
    long kod = 0;
    curl_easy_getinfo(t, CURLINFO_RESPONSE_CODE, &kod);
    return kod;
}

// Sees every header line. At the end of the final header block the transfer ends before any
// of the body is waited for when nothing of the body is wanted: a failing status whose body is
// not asked for, or a success whose body would be discarded.
std::size_t baslik_yaz(char* veri, std::size_t, std::size_t n, void* kullanici) {
    Alici& a = *static_cast<Alici*>(kullanici);
    const bool bos_satir =
        (n == 2 && veri[0] == '\r' && veri[1] == '\n') || (n == 1 && veri[0] == '\n');
    if (!bos_satir) return n;
    const long kod = durum_kodu(a.tutamac);
    const bool basarili = kod >= 200 && kod < 300;  // 1xx blocks come before the final one
    if ((kod >= 400 && a.hata_siniri == 0) || (basarili && !a.sinir)) {
        a.durduruldu = true;
        return 0;  // ends the transfer with a write error
    }
    return n;
}

std::size_t govde_yaz(char* veri, std::size_t, std::size_t n, void* kullanici) {
    Alici& a = *static_cast<Alici*>(kullanici);
    const long kod = durum_kodu(a.tutamac);
    if (kod >= 400) {
        // a failing status: only what the caller asked for, then the transfer ends
        const std::size_t yer = a.hata_siniri - std::min(a.hata_siniri, a.govde.size());
        a.govde.append(veri, std::min(n, yer));
        if (n < yer) return n;
        a.kesik = n > yer;
        a.durduruldu = true;
        return 0;
    }
    if (!a.sinir || (kod >= 300 && kod < 400)) return n;  // a redirect's body is never read
    const std::size_t yer = *a.sinir - a.govde.size();
    if (n > yer) {
        a.govde.append(veri, yer);
        a.kesik = true;
        return 0;  // ends the transfer with a write error
    }
    a.govde.append(veri, n);
    return n;
}

bool gorunur_olmayan(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool gecerli_deger(const std::string& d) {
    for (unsigned char c : d)
        if (gorunur_olmayan(c)) return false;
    return true;
}

// A header name: letters, digits and the punctuation HTTP allows in a token.
bool gecerli_ad(const std::string& ad) {
    if (ad.empty()) return false;
    for (unsigned char c : ad) {
        const bool harf =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!harf && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) ==
                         std::string_view::npos)
            return false;
    }
    return true;
}

struct TutamacSil {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListeSil {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

Basarisizlik basarisizlik(Tur tur, long durum, std::string aciklama) {
    return Basarisizlik{tur, durum, std::move(aciklama)};
}

}  // namespace

std::string durum_aciklamasi(long durum) {
    return "The requested URL returned error: " + std::to_string(durum);
}

Sonuc gonder(const Istek& istek, const std::optional<std::string>& ca_dosyasi) {
    // 1. Header lines, checked before anything is sent
    std::unique_ptr<curl_slist, ListeSil> basliklar;
    const auto ekle = [&](const std::string& satir) {
        curl_slist* l = curl_slist_append(basliklar.get(), satir.c_str());
        if (!l) return false;
        (void)basliklar.release();
        basliklar.reset(l);
        return true;
    };
    const Hata<Basarisizlik> gecersiz{basarisizlik(Tur::Tasima, 0, "geçersiz başlık değeri")};
    for (const auto& [ad, deger] : istek.basliklar) {
        if (!gecerli_ad(ad) || !gecerli_deger(deger)) return gecersiz;
        if (!ekle(ad + ": " + deger)) return Hata{basarisizlik(Tur::Tasima, 0, "Out of memory")};
    }
    if (istek.govde) {
        if (!gecerli_deger(istek.govde->tur)) return gecersiz;
        if (!ekle("Content-Type: " + istek.govde->tur))
            return Hata{basarisizlik(Tur::Tasima, 0, "Out of memory")};
    } else if (istek.yontem == "POST") {
        // an empty POST carries no content type (the library would add a form type)
        if (!ekle("Content-Type:")) return Hata{basarisizlik(Tur::Tasima, 0, "Out of memory")};
    }

    // 2. The handle: one per request, on this thread
    std::unique_ptr<CURL, TutamacSil> h(curl_easy_init());
    if (!h) return Hata{basarisizlik(Tur::Tasima, 0, curl_easy_strerror(CURLE_FAILED_INIT))};
    CURL* t = h.get();
    char hata[CURL_ERROR_SIZE];
    hata[0] = '\0';
    Alici alici;
    alici.tutamac = t;
    alici.sinir = istek.govde_siniri;
    alici.hata_siniri = istek.hata_govdesi;

    curl_easy_setopt(t, CURLOPT_URL, istek.adres.c_str());
    curl_easy_setopt(t, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(t, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(t, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(t, CURLOPT_TIMEOUT_MS, static_cast<long>(istek.sure.count()));
    // a stalled transfer ends long before its time-out, as a transport failure
    curl_easy_setopt(t, CURLOPT_LOW_SPEED_LIMIT, kDurgunHiz);
    curl_easy_setopt(t, CURLOPT_LOW_SPEED_TIME, static_cast<long>(istek.durgun.count()));
    curl_easy_setopt(t, CURLOPT_ERRORBUFFER, hata);
    if (ca_dosyasi) {
        // the given certificates are the only trusted roots
        curl_easy_setopt(t, CURLOPT_CAINFO, ca_dosyasi->c_str());
        curl_easy_setopt(t, CURLOPT_CAPATH, nullptr);
    }
    if (basliklar) curl_easy_setopt(t, CURLOPT_HTTPHEADER, basliklar.get());
    curl_easy_setopt(t, CURLOPT_WRITEFUNCTION, govde_yaz);
    curl_easy_setopt(t, CURLOPT_WRITEDATA, &alici);
    curl_easy_setopt(t, CURLOPT_HEADERFUNCTION, baslik_yaz);
    curl_easy_setopt(t, CURLOPT_HEADERDATA, &alici);

    static const char bos[] = "";
    if (istek.govde || istek.yontem == "POST") {
        const std::string* g = istek.govde ? &istek.govde->baytlar : nullptr;
        curl_easy_setopt(t, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(g ? g->size() : 0));
        curl_easy_setopt(t, CURLOPT_POSTFIELDS, g ? g->data() : bos);
        if (istek.yontem != "POST")
            curl_easy_setopt(t, CURLOPT_CUSTOMREQUEST, istek.yontem.c_str());
    } else if (istek.yontem == "GET") {
        curl_easy_setopt(t, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(t, CURLOPT_CUSTOMREQUEST, istek.yontem.c_str());
    }

    // 3. The exchange and what came of it
    const CURLcode rc = curl_easy_perform(t);
    const long kod = durum_kodu(t);
    curl_off_t alinan = 0;
    curl_easy_getinfo(t, CURLINFO_SIZE_DOWNLOAD_T, &alinan);
    const auto alinan_bayt = static_cast<std::uint64_t>(std::max<curl_off_t>(alinan, 0));
    const bool yonlendirme = kod >= 300 && kod < 400;
    if (rc == CURLE_OK) {
        if (yonlendirme) return Hata{basarisizlik(Tur::Durum, kod, durum_aciklamasi(kod))};
        return Yanit{kod, std::move(alici.govde), false, alinan_bayt};
    }
    if (alici.durduruldu && rc == CURLE_WRITE_ERROR)
        return Yanit{kod, std::move(alici.govde), alici.kesik, alinan_bayt};
    if (alici.kesik && rc == CURLE_WRITE_ERROR) {
        if (istek.kesigi_tut) return Yanit{kod, std::move(alici.govde), true, alinan_bayt};
        return Hata{basarisizlik(Tur::Okuma, kod, kCokBuyuk)};
    }
    std::string aciklama = hata[0] ? std::string(hata) : std::string(curl_easy_strerror(rc));
    if (kod == 0) return Hata{basarisizlik(Tur::Tasima, 0, std::move(aciklama))};
    if (yonlendirme) return Hata{basarisizlik(Tur::Durum, kod, durum_aciklamasi(kod))};
    return Hata{basarisizlik(Tur::Okuma, kod, std::move(aciklama))};
}

// ============================================================================================
// Reply bodies as JSON
// ============================================================================================

namespace {

// The parsed value as an owned JSON value (at most the reader's nesting limit deep).
nlohmann::json deger(jsonk::Deger d) {
    switch (d.tip()) {
        case jsonk::Tip::bos: return nullptr;
        case jsonk::Tip::mantiksal: return d.mantiksal();
        case jsonk::Tip::isaretsiz: return d.isaretsiz();
        case jsonk::Tip::isaretli: return d.isaretli();
        case jsonk::Tip::ondalik:
        case jsonk::Tip::buyuk_tamsayi: return d.sayi();
        case jsonk::Tip::metin: return std::string(d.metin());
        case jsonk::Tip::dizi: {
            nlohmann::json j = nlohmann::json::array();
            for (jsonk::Deger o : d.ogeler()) j.push_back(deger(o));
            return j;
        }
        case jsonk::Tip::nesne: {
            nlohmann::json j = nlohmann::json::object();
            for (jsonk::Uye u : d.uyeler()) j[std::string(u.ad())] = deger(u.deger);
            return j;
        }
    }
    return nullptr;
}

}  // namespace

Netice<nlohmann::json> json_oku(std::string_view govde) {
    nlohmann::json j;
    auto n = jsonk::ayristir(govde, [&](jsonk::Deger d) -> Netice<void> {
        j = deger(d);
        return {};
    });
    if (!n) return Hata{okuyucu_metni(std::move(n).hata())};
    return j;
}

std::string okuyucu_metni(std::string aciklama) {
    // "...; last read: '<input>'" and "number overflow parsing '<input>'" quote the body
    for (std::string_view alinti : {"; last read:", " parsing '"}) {
        const std::size_t kes = aciklama.find(alinti);
        if (kes != std::string::npos) aciklama.resize(kes);
    }
    return aciklama;
}

}  // namespace web
