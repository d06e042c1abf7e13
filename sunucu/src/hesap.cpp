// hesap.cpp — the account. Index as in hesap.h:
//   1. Workers and tokens
//   2. The service's account endpoint
//   3. The account file
//   4. Operations
//   5. Google sign-in

#include "hesap.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "arka_is.h"
#include "ayarlar.h"
#include "dosya_ucu.h"
#include "jeton_koruma.h"
#include "json.h"
#include "ozel_klasor.h"
#include "taban64.h"
#include "tarayici.h"
#include "web_istemcisi.h"
#include "yerel_dinleyici.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace hesap {

// ============================================================================================
// 1. Workers and tokens
// ============================================================================================

namespace {

std::atomic<int> calisan{0};

// Starts an account worker, counted in `calisan`; false when no thread could be started.
template <class F>
bool baslat(F govde) {
    return arka_is::baslat({.sayac = &calisan}, std::move(govde)) == 0;
}

}  // namespace

int isci_sayisi() { return calisan.load(); }

bool jeton_gecerli(std::string_view jeton) {
    if (jeton.empty()) return false;
    for (unsigned char c : jeton)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

std::optional<std::string> hesap_kimligi(const Kayit& kayit) {
    if (!kayit.jeton) return std::nullopt;
    return kayit.eposta ? "eposta:" + *kayit.eposta : "jeton:" + *kayit.jeton;
}

// ============================================================================================
// 2. The service's account endpoint
// ============================================================================================

SunucuSonucu sunucu_istegi(const SunucuAyarlari& ayar, const json& govde) {
    const auto koken = sunucu_ayarlari::koken(ayar.sunucu_adresi);
    if (!koken) return Hata{SunucuHatasi{0, koken.hata()}};
    web::Istek istek;
    istek.yontem = "POST";
    istek.adres = *koken + "/api/hesap";
    istek.govde =
        web::Govde{"application/json", govde.dump(-1, ' ', false, json::error_handler_t::replace)};
    istek.sure = ayar.sinirlar.istek;
    istek.durgun = ayar.sinirlar.durgun;
    istek.govde_siniri = ayar.sinirlar.govde;
    istek.hata_govdesi = ayar.sinirlar.govde;  // a failure's "hata", within the same cap
    web::Sonuc s = web::gonder(istek, ayar.ca_dosyasi);

    if (!s) {
        const web::Basarisizlik& b = s.hata();
        if (b.durum >= 300) return Hata{SunucuHatasi{static_cast<std::uint16_t>(b.durum), ""}};
        return Hata{SunucuHatasi{0, b.aciklama}};
    }
    const web::Yanit& y = *s;
    if (y.durum < 200 || y.durum >= 300) {
        std::string metin;
        if (auto j = web::json_oku(y.govde);
            j && j->is_object() && j->contains("hata") && (*j)["hata"].is_string())
            metin = (*j)["hata"].get<std::string>();
        return Hata{SunucuHatasi{static_cast<std::uint16_t>(y.durum), std::move(metin)}};
    }
    auto j = web::json_oku(y.govde);
    if (!j) return Hata{SunucuHatasi{0, std::move(j).hata()}};
    return std::move(*j);
}

std::string sunucu_mesaji(const SunucuHatasi& h) {
    switch (h.durum) {
        case 0: return "Sunucuya ulaşılamadı: " + h.metin;
        case 401: return "Google hesabı sunucuda doğrulanamadı.";
        case 429: return "Çok fazla deneme; biraz sonra yeniden deneyin.";
        case 503: return "Hesap sunucusu şu an kapalı.";
        default: return "Sunucu hatası (" + std::to_string(h.durum) + ") " + h.metin;
    }
}

// ============================================================================================
// 3. The account file
// ============================================================================================

namespace {

// Account files are a few hundred bytes; anything larger is not ours.
constexpr std::size_t dosya_siniri = 64 * 1024;

std::string dosya_metni(const Kayit& k, int klasor) {
    std::optional<std::string> korunan;
    if (k.jeton) korunan = jeton_koruma::koru(*k.jeton, klasor);
    // A token that cannot be protected is not written, and neither is the address: the next
    // start would show a signed-in account that has no token.
    const bool yaz = !k.jeton || korunan;
    std::string m = "{\n  \"jeton\": ";
    if (korunan)
        jsonk::metin_yaz(m, *korunan);
    else
        m += "null";
    m += ",\n  \"eposta\": ";
    if (yaz && k.eposta)
        jsonk::metin_yaz(m, *k.eposta);
    else
        m += "null";
    m += "\n}";
    return m;
}

}  // namespace

fs::path kayit_yolu() { return ayarlar::klasor() / "hesap.json"; }

Saklama kaydet(const fs::path& yol, const Kayit& kayit) {
    return ozel_klasor::kaydet(yol, [&](int klasor) -> std::optional<std::string> {
        if (kayit.jeton && !jeton_koruma::anahtar_ozel(klasor)) return std::nullopt;
        return dosya_metni(kayit, klasor);
    });
}

Netice<Kayit> kayit_oku(const fs::path& yol) {
    const ozel_klasor::Klasor klasor = ozel_klasor::ac(yol.parent_path());
    switch (klasor.durum) {
        case ozel_klasor::Durum::Ozel: break;
        case ozel_klasor::Durum::Yok: return Kayit{};
        case ozel_klasor::Durum::Guvensiz: {
            // nothing of an account is taken from a folder that others can change; the user is
            // told only when there is an account file to be ignored
            struct stat s {};
            if (::lstat(yol.c_str(), &s) != 0) return Kayit{};
            return Hata{std::string(klasor_guvensiz)};
        }
    }
    const std::string ad = yol.filename().string();
    {
        const ozel_klasor::Kilit kilit(klasor.ucu.fd());
        if (kilit.tutuldu())
            (void)ozel_klasor::artigi_sil(klasor.ucu.fd(), ozel_klasor::gecici_ad(ad));
    }
    // a FIFO or device must not block or feed us: opened without waiting, then checked
    DosyaUcu d(
        ::openat(klasor.ucu.fd(), ad.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (d.fd() < 0) {
        if (errno == ENOENT) return Kayit{};
        return Hata{"açılamadı"};
    }
    struct stat s {};
    if (::fstat(d.fd(), &s) != 0 || !S_ISREG(s.st_mode)) return Hata{"düz dosya değil"};
    if (static_cast<std::uint64_t>(s.st_size) > dosya_siniri) return Hata{"çok büyük"};
    std::string metin;
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(d.fd(), tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Hata{"okunamadı"};
        if (n == 0) break;
        metin.append(tampon, static_cast<std::size_t>(n));
        if (metin.size() > dosya_siniri) return Hata{"çok büyük"};
    }

    Kayit k;
    NETICE_DENE(jsonk::ayristir(metin, [&](jsonk::Deger kok) -> Netice<void> {
        if (kok.tip() != jsonk::Tip::nesne) return kok.tip_hatasi("an object");
        return jsonk::kayit_oku(
            kok, "hesap",
            {jsonk::istege_bagli("jeton", k.jeton), jsonk::istege_bagli("eposta", k.eposta)});
    }));
    if (k.jeton) {
        // a key file others could have planted or read is never used, and then the stored
        // text is not taken as a plain token either
        if (!jeton_koruma::anahtar_ozel(klasor.ucu.fd())) return Hata{std::string(klasor_guvensiz)};
        if (auto acik = jeton_koruma::coz(*k.jeton, klasor.ucu.fd())) k.jeton = std::move(*acik);
        if (!jeton_gecerli(*k.jeton)) return Hata{"geçersiz jeton"};
    }
    return k;
}

Hesap dosyadan(const fs::path& yol) {
    Hesap h;
    h.dosya = yol;
    if (auto k = kayit_oku(yol)) {
        h.kayit = std::move(*k);
    } else if (k.hata() == klasor_guvensiz) {
        h.mesaj = klasor_guvensiz;
        h.guvensiz_bildirildi = true;
    } else {
        h.mesaj = dosya_okunamadi;
    }
    return h;
}

// ============================================================================================
// 4. Operations
// ============================================================================================

namespace {

// Sets the message for the user. A warning about the account folder that the frame has not
// taken yet is kept after it, so that it is shown all the same.
void mesaj_koy(Hesap& h, std::string m) {
    if (h.mesaj && h.mesaj->find(klasor_guvensiz) != std::string::npos &&
        m.find(klasor_guvensiz) == std::string::npos)
        m += std::string("\n\n") + klasor_guvensiz;
    h.mesaj = std::move(m);
}

// Saves the record (under the lock). When a token could not be stored because the account
// folder or its key file is not private, the user is told, once in the run; the token stays
// in memory.
void sakla(Hesap& h) {
    if (kaydet(h.dosya, h.kayit) != Saklama::Guvensiz || !h.kayit.jeton ||
        h.guvensiz_bildirildi)
        return;
    h.guvensiz_bildirildi = true;
    mesaj_koy(h, klasor_guvensiz);
}

// The reply's "jeton" when it is a valid token; null otherwise (not an object included).
const std::string* gecerli_jeton(const json& yanit) {
    if (!yanit.is_object()) return nullptr;
    const auto j = yanit.find("jeton");
    if (j == yanit.end() || !j->is_string()) return nullptr;
    const std::string& jeton = j->get_ref<const std::string&>();
    return jeton_gecerli(jeton) ? &jeton : nullptr;
}

// Applies a reply to the record (under the lock); the caller saves.
void uygula(Hesap& h, const json& yanit) {
    if (!yanit.is_object()) return;
    if (const std::string* j = gecerli_jeton(yanit)) h.kayit.jeton = *j;
    if (auto e = yanit.find("eposta"); e != yanit.end() && e->is_string())
        h.kayit.eposta = e->get<std::string>();
}

// The busy flag cleared, in a lock of its own, whatever way a worker's hand-back ends; the
// worker's repaint follows it.
class IslemBitisi {
public:
    explicit IslemBitisi(Paylasilan<Hesap> h) : h_(std::move(h)) {}
    ~IslemBitisi() {
        try {
            h_->ile([](Hesap& h) { h.islemde = false; });
        } catch (...) {
        }
    }
    IslemBitisi(const IslemBitisi&) = delete;
    IslemBitisi& operator=(const IslemBitisi&) = delete;

private:
    Paylasilan<Hesap> h_;
};

}  // namespace

void yanit_isle(const Paylasilan<Hesap>& hesap, const json& yanit) {
    hesap->ile([&](Hesap& h) {
        uygula(h, yanit);
        sakla(h);
    });
}

void yenile(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
            std::shared_ptr<Uyandirici> uyandirici) {
    const std::optional<std::string> jeton =
        hesap->ile([](const Hesap& h) { return h.kayit.jeton; });
    if (!jeton) return;
    hesap->ile([](Hesap& h) { h.islemde = true; });
    const int hata_no = arka_is::baslat(
        {.uyandirici = std::move(uyandirici), .sayac = &calisan},
        [ayar, jeton = *jeton] {
            return sunucu_istegi(ayar, json{{"islem", "durum"}, {"jeton", jeton}});
        },
        [hesap, jeton = *jeton](std::optional<SunucuSonucu> s) {
            const IslemBitisi bitis(hesap);
            if (!s || (!*s && s->hata().durum != 401)) return;
            hesap->ile([&](Hesap& h) {
                // a reply for a token that was signed out or replaced meanwhile is stale
                if (h.kayit.jeton != jeton) return;
                if (*s) {
                    uygula(h, **s);
                } else {
                    h.kayit = {};
                    mesaj_koy(h, suresi_doldu);
                }
                sakla(h);
            });
        });
    if (hata_no != 0) hesap->ile([](Hesap& h) { h.islemde = false; });
}

void cikis(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar) {
    const std::optional<std::string> jeton = hesap->ile([](Hesap& h) {
        std::optional<std::string> j = std::move(h.kayit.jeton);
        h.kayit = {};
        sakla(h);
        mesaj_koy(h, oturum_kapatildi);
        return j;
    });
    if (!jeton) return;
    baslat([ayar, jeton = *jeton]() {
        (void)sunucu_istegi(ayar, json{{"islem", "cikis"}, {"jeton", jeton}});
    });
}

// ============================================================================================
// 5. Google sign-in
// ============================================================================================

namespace {

using Saat = std::chrono::steady_clock;

std::string sayfa(bool kod_var) {
    const std::string baslik = kod_var ? "Oturum açma tamamlandı" : "Oturum açma iptal edildi";
    const std::string govde =
        "<!doctype html><meta charset=utf-8><title>Tavrin CAD</title><body "
        "style=\"font-family:sans-serif;padding:40px\"><h2>" +
        baslik + "</h2><p>Bu pencereyi kapatıp Tavrin CAD'e dönebilirsiniz.</p>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(govde.size()) + "\r\nConnection: close\r\n\r\n" + govde;
}

// The steps of the flow up to its message; the caller closes and hands back.
std::string akis(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
                 const GirisAraclari& araclar) {
    constexpr const char* ayarsiz = "Google girişi ayarlanmamış.";
    const auto yetki = sunucu_ayarlari::koken(ayar.yetki_adresi);
    const auto jeton_koku = sunucu_ayarlari::koken(ayar.jeton_adresi);
    if (ayar.istemci_kimligi.empty() || ayar.istemci_sirri.empty() || !yetki || !jeton_koku ||
        !sunucu_ayarlari::koken(ayar.sunucu_adresi))
        return ayarsiz;

    // 1. Listener, redirect URI, verifier, challenge, state
    auto dinleyici = yerel_dinleyici::Dinleyici::ac();
    if (!dinleyici) return std::move(dinleyici).hata();
    const std::string yonlendirme = "http://127.0.0.1:" + std::to_string(dinleyici->port());
    const auto dogrulayici = rastgele(48, araclar.rastgele);
    const auto durum = rastgele(16, araclar.rastgele);
    if (!dogrulayici || !durum) return "Güvenli rastgele sayı üretilemedi.";

    // 2. The authorization page in the browser
    const std::string adres =
        *yetki + "/o/oauth2/v2/auth?client_id=" + kodla(ayar.istemci_kimligi) +
        "&redirect_uri=" + kodla(yonlendirme) +
        "&response_type=code&scope=" + kodla("openid email profile") +
        "&code_challenge=" + meydan_okuma(*dogrulayici) +
        "&code_challenge_method=S256&state=" + *durum + "&prompt=select_account";
    Netice<void> acildi = araclar.acici ? araclar.acici(adres) : tarayici::ac(ayar.tarayici, adres);
    if (!acildi) return "tarayıcı açılamadı: " + acildi.hata();

    // 3. The redirect, answered with a page
    const auto son = Saat::now() + ayar.sinirlar.giris;
    auto gelen = dinleyici->bekle(*durum, son, ayar.sinirlar);
    if (!gelen) return std::move(gelen).hata();
    if (!*gelen) return "Google girişi zaman aşımına uğradı.";
    yerel_dinleyici::Baglanti baglanti = std::move(**gelen);
    const std::optional<std::string> kod = yerel_dinleyici::sorgu_degeri(baglanti.sorgu(), "code");
    baglanti.yanitla(sayfa(kod.has_value()));
    dinleyici->kapat();
    if (!kod) return "Google girişi iptal edildi.";

    // 4. The provider's tokens
    web::Istek istek;
    istek.yontem = "POST";
    istek.adres = *jeton_koku + "/token";
    istek.govde = web::Govde{
        "application/x-www-form-urlencoded",
        "code=" + kodla(*kod) + "&client_id=" + kodla(ayar.istemci_kimligi) +
            "&client_secret=" + kodla(ayar.istemci_sirri) + "&redirect_uri=" + kodla(yonlendirme) +
            "&grant_type=" + kodla("authorization_code") + "&code_verifier=" + kodla(*dogrulayici)};
    istek.sure = ayar.sinirlar.istek;
    istek.durgun = ayar.sinirlar.durgun;
    istek.govde_siniri = ayar.sinirlar.govde;
    const web::Sonuc s = web::gonder(istek, ayar.ca_dosyasi);
    constexpr const char* alinamadi = "Google jetonu alınamadı: ";
    if (!s) {
        const web::Basarisizlik& b = s.hata();
        if (b.durum >= 300) return alinamadi + web::durum_aciklamasi(b.durum);
        if (b.tur == web::Tur::Okuma) return b.aciklama;  // the body of a 2xx reply failed
        return alinamadi + b.aciklama;
    }
    if (s->durum >= 300 || s->durum < 200) return alinamadi + web::durum_aciklamasi(s->durum);
    const auto jetonlar = web::json_oku(s->govde);
    if (!jetonlar) return jetonlar.hata();
    const auto kimlik = jetonlar->is_object() ? jetonlar->find("id_token") : jetonlar->end();
    if (!jetonlar->is_object() || kimlik == jetonlar->end() || !kimlik->is_string())
        return "Google kimlik jetonu dönmedi";

    // 5. The service sign-in
    const SunucuSonucu giris = sunucu_istegi(
        ayar, json{{"islem", "giris"}, {"id_token", *kimlik}, {"istemci", "windows"}});
    if (!giris) return sunucu_mesaji(giris.hata());
    // without a usable token nothing of the reply is kept, not even its e-mail address
    if (!gecerli_jeton(*giris)) return jeton_yok;
    // a sign-in replaces the whole record: the address of an account signed in before (by
    // another flow meanwhile, say) never stays beside the new token
    hesap->ile([&](Hesap& h) {
        h.kayit = {};
        uygula(h, *giris);
        sakla(h);
    });
    return oturum_acildi;
}

}  // namespace

void giris(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
           std::shared_ptr<Uyandirici> uyandirici, GirisAraclari araclar) {
    hesap->ile([](Hesap& h) { h.islemde = true; });
    const bool basladi = baslat([hesap, ayar, uyandirici, araclar = std::move(araclar)]() {
        giris_akisi(hesap, ayar, uyandirici, araclar);
    });
    if (!basladi) hesap->ile([](Hesap& h) { h.islemde = false; });
}

void giris_akisi(const Paylasilan<Hesap>& hesap, const SunucuAyarlari& ayar,
                 const std::shared_ptr<Uyandirici>& uyandirici, const GirisAraclari& araclar) {
    arka_is::calistir(
        {.yer = "oturum açma", .uyandirici = uyandirici},
        // every socket of the flow is closed when it returns
        [&] { return akis(hesap, ayar, araclar); },
        [&](std::optional<std::string> mesaj) {
            const IslemBitisi bitis(hesap);
            hesap->ile([&](Hesap& h) {
                mesaj_koy(h, mesaj ? std::move(*mesaj) : std::string("Sunucu yanıtı işlenemedi"));
            });
        });
}

std::optional<std::string> rastgele(std::size_t n, const RastgeleKaynak& kaynak) {
    std::string b(n, '\0');
    auto* p = reinterpret_cast<unsigned char*>(b.data());
    const bool tamam = kaynak ? kaynak(p, n) : RAND_bytes(p, static_cast<int>(n)) == 1;
    if (!tamam) return std::nullopt;
    return taban64::url_yaz(b);
}

std::string kodla(std::string_view metin) {
    static constexpr char onaltilik[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(metin.size());
    for (unsigned char c : metin) {
        const bool kalir = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (kalir) {
            s += static_cast<char>(c);
        } else {
            s += '%';
            s += onaltilik[c >> 4];
            s += onaltilik[c & 15];
        }
    }
    return s;
}

std::string meydan_okuma(std::string_view dogrulayici) {
    unsigned char ozet[EVP_MAX_MD_SIZE];
    unsigned int boy = 0;
    if (EVP_Digest(dogrulayici.data(), dogrulayici.size(), ozet, &boy, EVP_sha256(), nullptr) != 1)
        return {};
    return taban64::url_yaz(std::string_view(reinterpret_cast<const char*>(ozet), boy));
}

}  // namespace hesap
