// sunucu_isler.cpp — remote jobs: the job client and its transfer workers.
//
// Index
//   1. Requests and their failures      hata_metni, is_yolu, analiz_oku
//   2. Blocking operations              liste_al, durum_bildir
//   3. Transfers                        the start rule, arka_plan, yenile, indir, sil,
//                                       sonuc_gonder, bekleyeni_baslat, hata_bildir
//
// The rules of the job client and its threads are stated in sunucu_isler.h. The jobs' place in
// the application's frame is masaustu/src/isler/uzak_isler.cpp.

#include "sunucu_isler.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "arka_is.h"
#include "hesap.h"
#include "json.h"
#include "web_istemcisi.h"

using nlohmann::json;

namespace sunucu_isler {

// ============================================================================================
// 1. Requests and their failures
// ============================================================================================

namespace {

constexpr const char* kKok = "/api/cae/isler";

std::atomic<int> calisan{0};

// Sends `istek` to `yol` below the service origin with the token. A reply with a status below
// 400 comes back; anything else is its message (`hata_metni`).
Netice<web::Yanit> gonder(const SunucuAyarlari& ayar, const std::string& jeton,
                          std::string_view yol, web::Istek istek) {
    const auto koken = sunucu_ayarlari::koken(ayar.sunucu_adresi);
    if (!koken) return Hata{hata_metni(web::Basarisizlik{web::Tur::Tasima, 0, koken.hata()})};
    istek.adres = *koken;
    istek.adres += yol;
    istek.basliklar = {{"Authorization", "Bearer " + jeton}};
    istek.durgun = ayar.sinirlar.durgun;
    web::Sonuc s = web::gonder(istek, ayar.ca_dosyasi);
    if (!s) return Hata{hata_metni(s.hata())};
    if (s->durum >= 400) return Hata{hata_metni(web::Basarisizlik{web::Tur::Durum, s->durum, {}})};
    return std::move(*s);
}

}  // namespace

std::string hata_metni(const web::Basarisizlik& b) {
    // no reply, or a reply that began well and then broke off, is a transport failure; a
    // reply that was too long says so alone
    if (b.durum == 0) return "Sunucuya ulaşılamadı: " + b.aciklama;
    if (b.tur == web::Tur::Okuma && b.durum >= 200 && b.durum < 300)
        return b.aciklama == web::kCokBuyuk ? b.aciklama : "Sunucuya ulaşılamadı: " + b.aciklama;
    switch (b.durum) {
        case 401: return "Oturumun süresi dolmuş; Hesap menüsünden yeniden oturum açın.";
        case 404: return "İstek sunucuda bulunamadı (silinmiş ya da süresi dolmuş olabilir).";
        case 409: return "Hesabın sunucu depolama sınırı dolu; eski istekleri silin.";
        case 413: return "Dosya sunucu sınırı için çok büyük.";
        default: return "Sunucu hatası (" + std::to_string(b.durum) + ")";
    }
}

std::string is_yolu(std::string_view is) {
    // the unreserved bytes stay, every other byte "%XX": one segment whatever the id holds
    return std::string(kKok) + "/" + hesap::kodla(is);
}

std::optional<std::uint64_t> analiz_oku(std::string_view metin) {
    if (!metin.empty() && metin.front() == '+') metin.remove_prefix(1);
    if (metin.empty()) return std::nullopt;
    constexpr std::uint64_t enbuyuk = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t deger = 0;
    for (const char c : metin) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto rakam = static_cast<std::uint64_t>(c - '0');
        if (deger > (enbuyuk - rakam) / 10) return std::nullopt;
        deger = deger * 10 + rakam;
    }
    return deger;
}

// ============================================================================================
// 2. Blocking operations
// ============================================================================================

namespace {

std::string metin_uye(const json& o, const char* ad) {
    const auto u = o.find(ad);
    return u != o.end() && u->is_string() ? u->get<std::string>() : std::string();
}

std::uint64_t sayi_uye(const json& o, const char* ad) {
    const auto u = o.find(ad);
    return u != o.end() && u->is_number_unsigned() ? u->get<std::uint64_t>() : 0;
}

// One element of the list, or none when it is not a valid job.
std::optional<Is> is_oku(const json& o) {
    if (!o.is_object()) return std::nullopt;
    const auto kimlik = o.find("kimlik");
    const auto analiz = o.find("analiz");
    if (kimlik == o.end() || !kimlik->is_string() || analiz == o.end() || !analiz->is_string())
        return std::nullopt;
    const std::string& k = kimlik->get_ref<const std::string&>();
    // ids that are no path segment of their own
    if (k.empty() || k == "." || k == "..") return std::nullopt;
    const std::optional<std::uint64_t> a = analiz_oku(analiz->get_ref<const std::string&>());
    if (!a) return std::nullopt;
    Is is;
    is.kimlik = k;
    is.ad = metin_uye(o, "ad");
    is.durum = metin_uye(o, "durum");
    is.hata = metin_uye(o, "hata");
    is.analiz = *a;
    is.olusturma = sayi_uye(o, "olusturma");
    is.silinme = sayi_uye(o, "silinme");
    return is;
}

}  // namespace

Netice<std::vector<Is>> liste_al(const SunucuAyarlari& ayar, const std::string& jeton) {
    NETICE_AL(yanit, gonder(ayar, jeton, kKok,
                            {.yontem = "GET",
                             .sure = ayar.sinirlar.is_istegi,
                             .govde_siniri = ayar.sinirlar.is_listesi}));
    NETICE_AL(deger, web::json_oku(yanit.govde));
    std::vector<Is> isler;
    const auto dizi = deger.is_object() ? deger.find("isler") : deger.end();
    if (!deger.is_object() || dizi == deger.end() || !dizi->is_array()) return isler;
    for (const json& o : *dizi)
        if (auto is = is_oku(o)) isler.push_back(std::move(*is));
    return isler;
}

Netice<void> durum_bildir(const SunucuAyarlari& ayar, const std::string& jeton,
                          const std::string& is, std::string_view durum, std::string_view hata) {
    std::string govde;
    jsonk::Yazici(govde)
        .nesne_ac()
        .anahtar("durum")
        .metin(durum)
        .anahtar("hata")
        .metin(hata)
        .nesne_kapa();
    NETICE_DENE(gonder(ayar, jeton, is_yolu(is) + "/durum",
                       {.yontem = "POST",
                        .govde = web::Govde{"application/json", std::move(govde)},
                        .sure = ayar.sinirlar.is_istegi}));
    return {};
}

// ============================================================================================
// 3. Transfers
// ============================================================================================

namespace {

using Islem = std::function<std::optional<std::string>()>;

// --- The operations, on their worker: each stores its own success and returns its error ----

std::optional<std::string> listeleme(const Paylasilan<Durum>& durum, const SunucuAyarlari& ayar,
                                     const std::string& jeton) {
    auto liste = liste_al(ayar, jeton);
    if (!liste) return std::move(liste).hata();
    durum->ile([&](Durum& d) {
        d.isler = std::move(*liste);
        d.yuklendi = true;
    });
    return std::nullopt;
}

std::optional<std::string> indirme(const Paylasilan<Durum>& durum, const SunucuAyarlari& ayar,
                                   const std::string& jeton, const Is& is, const std::string& hesap,
                                   const BelgeOkuyucu& okuyucu) {
    auto yanit = gonder(ayar, jeton, is_yolu(is.kimlik) + "/model",
                        {.yontem = "GET",
                         .sure = ayar.sinirlar.indirme,
                         .govde_siniri = ayar.sinirlar.is_belgesi,
                         .kesigi_tut = true});
    if (!yanit) return std::move(yanit).hata();
    // a longer document was cut at the limit: its checksum fails in the reading
    std::vector<std::uint8_t> belge(yanit->govde.begin(), yanit->govde.end());
    yanit->govde = std::string();
    (void)durum_bildir(ayar, jeton, is.kimlik, "cozuluyor", "");  // before the job is stored
    // the desktop's reading and checking, here on the worker; the bytes are the hook's now
    Netice<std::any> okunan = okuyucu(std::move(belge));
    IndirilenIs indirilen{is.kimlik, is.analiz, hesap, {}, {}};
    if (okunan)
        indirilen.belge = std::move(*okunan);
    else
        indirilen.hata = std::move(okunan).hata();
    durum->ile([&](Durum& d) {
        d.indirilen = std::move(indirilen);
        const auto ayni = [&](const Is& x) { return x.kimlik == is.kimlik; };
        if (auto ilk = std::find_if(d.isler.begin(), d.isler.end(), ayni); ilk != d.isler.end())
            ilk->durum = "cozuluyor";
    });
    return std::nullopt;
}

std::optional<std::string> silme(const Paylasilan<Durum>& durum, const SunucuAyarlari& ayar,
                                 const std::string& jeton, const std::string& is) {
    auto s = gonder(ayar, jeton, is_yolu(is),
                    {.yontem = "DELETE", .sure = ayar.sinirlar.is_istegi});
    if (!s) return std::move(s).hata();
    durum->ile(
        [&](Durum& d) { std::erase_if(d.isler, [&](const Is& x) { return x.kimlik == is; }); });
    return std::nullopt;
}

std::optional<std::string> gonderme(const Paylasilan<Durum>& durum, const SunucuAyarlari& ayar,
                                    const std::string& jeton, BekleyenGonderim y) {
    // the desktop writes the file here on the worker; its copy of the document goes with it
    Netice<std::string> dosya = y.dosya();
    y.dosya = nullptr;
    if (!dosya) {
        (void)durum_bildir(ayar, jeton, y.is, "hata", dosya.hata());
        return std::move(dosya).hata();
    }
    auto s = gonder(ayar, jeton, is_yolu(y.is) + "/sonuc",
                    {.yontem = "PUT",
                     .govde = web::Govde{"application/octet-stream", std::move(*dosya)},
                     .sure = ayar.sinirlar.sonuc_gonderimi});
    if (!s) return std::move(s).hata();
    auto liste = liste_al(ayar, jeton);  // its failure is not shown: the upload succeeded
    durum->ile([&](Durum& d) {
        if (liste) d.isler = std::move(*liste);
        d.mesaj = kGonderildi;
    });
    return std::nullopt;
}

// --- The start rule and the worker frame ----------------------------------------------------

// A job worker: counted in `calisan`, its exceptions written as "sunucu işi". Its stack is the
// one the frame had when it read documents itself (the download's hook reads the job's
// document, the upload's writes it): the stack of the main thread, whatever the system gives
// other threads.
arka_is::Secenekler isci_secenekleri(std::shared_ptr<Uyandirici> uyandirici) {
    return {.ad = "sunucu-isi",
            .yigin = 8u << 20,
            .yer = "sunucu işi",
            .uyandirici = std::move(uyandirici),
            .sayac = &calisan};
}

// The hand-back of a transfer: `mesgul` cleared and the error stored in `mesaj`, in one lock (an
// operation that threw counts as "Sunucu yanıtı işlenemedi"); a success leaves `mesaj` to the
// operation.
struct Teslim {
    Paylasilan<Durum> durum;
    void operator()(std::optional<std::optional<std::string>> sonuc) const {
        std::optional<std::string> hata = sonuc ? std::move(*sonuc) : std::string(kIslenemedi);
        durum->ile([&](Durum& d) {
            d.mesgul = false;
            if (hata) d.mesaj = std::move(*hata);
        });
    }
};

// Starts a transfer. Under the lock: a running transfer drops the request; a waiting upload of
// another token is dropped with its message; one of this token is started in the request's
// place; without a request (`istenen` empty) and without a waiting upload nothing starts.
// Otherwise `mesgul` is set and `mesaj` cleared, and the worker starts with its own copies.
// False when nothing started.
bool baslat(const Paylasilan<Durum>& durum, const std::string& jeton, const SunucuAyarlari& ayar,
            const std::shared_ptr<Uyandirici>& uyandirici, Islem istenen) {
    std::shared_ptr<BekleyenGonderim> bekleyen;
    const bool basla = durum->ile([&](Durum& d) {
        if (d.mesgul) return false;
        if (d.bekleyen_gonderim && d.bekleyen_gonderim->jeton != jeton) {
            // solved for an account that is no longer signed in: never sent with another token
            d.bekleyen_gonderim.reset();
            d.mesaj = kGonderilmedi;
            if (!istenen) return false;
        }
        if (d.bekleyen_gonderim) {
            bekleyen = std::make_shared<BekleyenGonderim>(std::move(*d.bekleyen_gonderim));
            d.bekleyen_gonderim.reset();
        } else if (!istenen) {
            return false;
        }
        d.mesgul = true;
        if (d.mesaj != kGonderilmedi) d.mesaj.reset();
        return true;
    });
    if (!basla) return false;
    Islem islem = std::move(istenen);
    if (bekleyen)
        islem = [durum, ayar, bekleyen] {
            const std::string sahibi = bekleyen->jeton;  // the token of the account that solved it
            return gonderme(durum, ayar, sahibi, std::move(*bekleyen));
        };
    const bool basladi =
        arka_is::baslat(isci_secenekleri(uyandirici), std::move(islem), Teslim{durum}) == 0;
    if (!basladi) {
        // no worker: the client is idle again and a waiting upload keeps waiting
        durum->ile([&](Durum& d) {
            d.mesgul = false;
            if (bekleyen && !d.bekleyen_gonderim) d.bekleyen_gonderim = std::move(*bekleyen);
        });
    }
    return basladi;
}

}  // namespace

void arka_plan(const Paylasilan<Durum>& durum, const std::shared_ptr<Uyandirici>& uyandirici,
               const std::function<std::optional<std::string>()>& islem) {
    arka_is::calistir(isci_secenekleri(uyandirici), islem, Teslim{durum});
}

void yenile(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
            std::shared_ptr<Uyandirici> uyandirici) {
    baslat(durum, jeton, ayar, uyandirici,
           [durum, ayar, jeton] { return listeleme(durum, ayar, jeton); });
}

void indir(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
           std::shared_ptr<Uyandirici> uyandirici, Is is, std::string hesap, BelgeOkuyucu okuyucu) {
    baslat(durum, jeton, ayar, uyandirici, [durum, ayar, jeton, is, hesap, okuyucu] {
        return indirme(durum, ayar, jeton, is, hesap, okuyucu);
    });
}

void sil(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
         std::shared_ptr<Uyandirici> uyandirici, std::string is) {
    baslat(durum, jeton, ayar, uyandirici,
           [durum, ayar, jeton, is] { return silme(durum, ayar, jeton, is); });
}

void sonuc_gonder(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
                  std::shared_ptr<Uyandirici> uyandirici, std::string is, DosyaYazici dosya) {
    // It waits (replacing an earlier waiting one) and starts at once when no transfer runs;
    // else the next transfer start or the next idle frame starts it.
    durum->ile([&](Durum& d) {
        d.bekleyen_gonderim = BekleyenGonderim{std::move(is), std::move(dosya), jeton};
    });
    baslat(durum, jeton, ayar, uyandirici, nullptr);
}

bool bekleyeni_baslat(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
                      std::shared_ptr<Uyandirici> uyandirici) {
    return baslat(durum, jeton, ayar, uyandirici, nullptr);
}

void hata_bildir(const SunucuAyarlari& ayar, std::string jeton, std::string is, std::string hata) {
    (void)arka_is::baslat(
        isci_secenekleri(nullptr),
        [ayar, jeton = std::move(jeton), is = std::move(is), hata = std::move(hata)] {
            (void)durum_bildir(ayar, jeton, is, "hata", hata);
        });
}

int isci_sayisi() { return calisan.load(); }

}  // namespace sunucu_isler
