// sunucu_isler.cpp — remote jobs: the job client and the jobs' place in the frame.
//
// Index
//   1. Requests and their failures      hata_metni, is_yolu, analiz_oku
//   2. Blocking operations              liste_al, durum_bildir
//   3. Transfers                        the start rule, arka_plan, yenile, indir, sil,
//                                       sonuc_gonder, bekleyeni_baslat, hata_bildir
//   4. The jobs in the frame            the waiting upload, the take-over of a downloaded job,
//                                       ending a job after its solve, the jobs window's requests
//
// The rules of the job client and its threads are stated in sunucu_isler.h.

#include "sunucu_isler.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <utility>

#include "cae_oturum.h"
#include "dosya.h"
#include "hesap.h"
#include "kabuk/isci.h"
#include "isler_penceresi.h"
#include "json.h"
#include "kabuk/uygulama.h"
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
                                   const std::string& jeton, const Is& is) {
    auto yanit = gonder(ayar, jeton, is_yolu(is.kimlik) + "/model",
                        {.yontem = "GET",
                         .sure = ayar.sinirlar.indirme,
                         .govde_siniri = ayar.sinirlar.is_belgesi,
                         .kesigi_tut = true});
    if (!yanit) return std::move(yanit).hata();
    // a longer document was cut at the limit: its checksum fails at the take-over
    std::vector<std::uint8_t> belge(yanit->govde.begin(), yanit->govde.end());
    yanit->govde = std::string();
    (void)durum_bildir(ayar, jeton, is.kimlik, "cozuluyor", "");  // before the job is stored
    durum->ile([&](Durum& d) {
        d.indirilen = IndirilenIs{is.kimlik, is.analiz, std::move(belge)};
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

std::optional<std::string> yukleme(const Paylasilan<Durum>& durum, const SunucuAyarlari& ayar,
                                   const std::string& jeton, BekleyenYukleme y) {
    auto s = gonder(ayar, jeton, is_yolu(y.is) + "/sonuc",
                    {.yontem = "PUT",
                     .govde = web::Govde{"application/octet-stream", std::move(y.belge)},
                     .sure = ayar.sinirlar.yukleme});
    if (!s) return std::move(s).hata();
    auto liste = liste_al(ayar, jeton);  // its failure is not shown: the upload succeeded
    durum->ile([&](Durum& d) {
        if (liste) d.isler = std::move(*liste);
        d.mesaj = kGonderildi;
    });
    return std::nullopt;
}

// --- The start rule and the worker frame ----------------------------------------------------

// Starts a transfer. Under the lock: a running transfer drops the request; a waiting upload of
// another token is dropped with its message; one of this token is started in the request's
// place; without a request (`istenen` empty) and without a waiting upload nothing starts.
// Otherwise `mesgul` is set and `mesaj` cleared, and the worker starts with its own copies.
// False when nothing started.
bool baslat(const Paylasilan<Durum>& durum, const std::string& jeton, const SunucuAyarlari& ayar,
            const std::shared_ptr<Uyandirici>& uyandirici, Islem istenen) {
    std::shared_ptr<BekleyenYukleme> bekleyen;
    const bool basla = durum->ile([&](Durum& d) {
        if (d.mesgul) return false;
        if (d.bekleyen_yukleme && d.bekleyen_yukleme->jeton != jeton) {
            // solved for an account that is no longer signed in: never sent with another token
            d.bekleyen_yukleme.reset();
            d.mesaj = kGonderilmedi;
            if (!istenen) return false;
        }
        if (d.bekleyen_yukleme) {
            bekleyen = std::make_shared<BekleyenYukleme>(std::move(*d.bekleyen_yukleme));
            d.bekleyen_yukleme.reset();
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
            const std::string sahibi = bekleyen->jeton;
            return yukleme(durum, ayar, sahibi, std::move(*bekleyen));
        };
    const bool basladi = isci::baslat(calisan, [durum, uyandirici, islem = std::move(islem)] {
        arka_plan(durum, uyandirici, islem);
    });
    if (!basladi) {
        // no worker: the client is idle again and a waiting upload keeps waiting
        durum->ile([&](Durum& d) {
            d.mesgul = false;
            if (bekleyen && !d.bekleyen_yukleme) d.bekleyen_yukleme = std::move(*bekleyen);
        });
    }
    return basladi;
}

// `mesgul` cleared and the error stored in one lock, then a repaint, whatever way the worker
// ends.
class Bitis {
public:
    Bitis(const Paylasilan<Durum>& d, const std::shared_ptr<Uyandirici>& u) : d_(d), u_(u) {}
    ~Bitis() {
        try {
            d_->ile([&](Durum& d) {
                d.mesgul = false;
                if (hata) d.mesaj = std::move(*hata);
            });
        } catch (...) {
        }
        try {
            if (u_) u_->uyandir();
        } catch (...) {
        }
    }
    Bitis(const Bitis&) = delete;
    Bitis& operator=(const Bitis&) = delete;

    std::optional<std::string> hata;

private:
    const Paylasilan<Durum>& d_;
    const std::shared_ptr<Uyandirici>& u_;
};

}  // namespace

void arka_plan(const Paylasilan<Durum>& durum, const std::shared_ptr<Uyandirici>& uyandirici,
               const std::function<std::optional<std::string>()>& islem) {
    Bitis bitis(durum, uyandirici);
    try {
        bitis.hata = islem();
    } catch (...) {
        yakalanan::yaz("sunucu işi");
        bitis.hata = kIslenemedi;
    }
}

void yenile(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
            std::shared_ptr<Uyandirici> uyandirici) {
    baslat(durum, jeton, ayar, uyandirici,
           [durum, ayar, jeton] { return listeleme(durum, ayar, jeton); });
}

void indir(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
           std::shared_ptr<Uyandirici> uyandirici, Is is) {
    baslat(durum, jeton, ayar, uyandirici,
           [durum, ayar, jeton, is] { return indirme(durum, ayar, jeton, is); });
}

void sil(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
         std::shared_ptr<Uyandirici> uyandirici, std::string is) {
    baslat(durum, jeton, ayar, uyandirici,
           [durum, ayar, jeton, is] { return silme(durum, ayar, jeton, is); });
}

void sonuc_gonder(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
                  std::shared_ptr<Uyandirici> uyandirici, std::string is, std::string belge) {
    // It waits (replacing an earlier waiting one) and starts at once when no transfer runs;
    // else the next transfer start or the next idle frame starts it.
    durum->ile([&](Durum& d) {
        d.bekleyen_yukleme = BekleyenYukleme{std::move(is), std::move(belge), jeton};
    });
    baslat(durum, jeton, ayar, uyandirici, nullptr);
}

bool bekleyeni_baslat(const Paylasilan<Durum>& durum, std::string jeton, const SunucuAyarlari& ayar,
                      std::shared_ptr<Uyandirici> uyandirici) {
    return baslat(durum, jeton, ayar, uyandirici, nullptr);
}

void hata_bildir(const SunucuAyarlari& ayar, std::string jeton, std::string is, std::string hata) {
    (void)isci::baslat(
        calisan, [ayar, jeton = std::move(jeton), is = std::move(is), hata = std::move(hata)] {
            (void)durum_bildir(ayar, jeton, is, "hata", hata);
        });
}

int isci_sayisi() { return calisan.load(); }

}  // namespace sunucu_isler

// ============================================================================================
// 4. The jobs in the frame
// ============================================================================================
// The frame's remote-job step (uygulama.cpp) first starts a waiting upload, then takes over a
// job a download left in `Durum::indirilen`; the window runs while `isler_acik` is set; the
// workbench ends a job's solve through `sunucu_isini_bitir` (cae.cpp).

void Uygulama::bekleyen_yuklemeyi_baslat() {
    // A waiting upload belongs to the account that solved it: once its token is not the stored
    // one (signed out, another account), it is dropped, busy client or not, and never sent.
    const std::optional<std::string> j = jeton();
    bool dustu = false;
    const bool bekliyor = durum->ile([&](Durum& d) {
        if (!d.bekleyen_yukleme) return false;
        if (!j || d.bekleyen_yukleme->jeton != *j) {
            d.bekleyen_yukleme.reset();
            dustu = true;
            return false;
        }
        return !d.mesgul;
    });
    if (dustu) {
        // shown with the account's own message of this frame ("Oturum kapatıldı." …), which
        // would otherwise replace it
        hesap->ile([](Hesap& h) {
            h.mesaj = h.mesaj ? *h.mesaj + "\n\n" + sunucu_isler::kGonderilmedi
                              : std::string(sunucu_isler::kGonderilmedi);
        });
    }
    if (bekliyor) sunucu_isler::bekleyeni_baslat(durum, *j, sunucu_ayarlari, uyandirici());
}

void Uygulama::sunucu_isini_yukle(IndirilenIs is) {
    // 1. Unsaved work is never replaced (the download may have taken minutes of editing): the
    // bytes are dropped, the job stays "cozuluyor" and can be opened again once saved.
    if (oturum.degisti) {
        hata(isler_penceresi::kKaydedilmemis);
        return;
    }
    // 2. An open workbench closes; its solve is cancelled and its job is not told.
    if (cae) {
        if (cae->cozum_isi) cae->cozum_isi->iptal->store(true);
        cae.reset();
    }
    // 3. The document, read from untrusted bytes; on failure the open one stays.
    const std::optional<std::string> j = jeton();
    std::optional<model::Belge> belge;
    std::string okuma_hatasi;
    try {
        auto okunan = dosya::oku_bellek(is.belge);
        if (okunan)
            belge = std::move(*okunan);
        else
            okuma_hatasi = okunan.hata().metin();
    } catch (const std::bad_alloc&) {
        okuma_hatasi = dosya::DosyaHatasi::sistemden(ENOMEM).metin();
    }
    std::vector<std::uint8_t>().swap(is.belge);
    if (!belge) {
        if (j) sunucu_isler::hata_bildir(sunucu_ayarlari, *j, is.is, okuma_hatasi);
        return hata(std::move(okuma_hatasi));
    }
    // 4. Installed as a new document without a path; the view framed on it.
    oturum.belgeyi_kur(std::move(*belge), std::nullopt);
    acilan_belgeye_gec();
    // 5. The requested analysis opened and solved, or the job failed.
    if (!cae_oturum::analiz_bul(oturum.belge, is.analiz)) {
        hata("İstekteki analiz modelde bulunamadı.");
        if (j) sunucu_isler::hata_bildir(sunucu_ayarlari, *j, is.is, sunucu_isler::kAnalizYok);
        return;
    }
    sunucu_isi = SunucuIsi{is.is, is.analiz};
    isler_acik = false;
    cae_ac(is.analiz);
    cae_eylemleri({Eylem::Coz{}});  // a solve that cannot start ends the job at once
}

void Uygulama::sunucu_isini_bitir(std::uint64_t analiz, std::optional<std::string> hata_metni) {
    if (sunucu_kaydedici) sunucu_kaydedici(analiz, hata_metni);
    if (!sunucu_isi || sunucu_isi->analiz != analiz) return;
    std::optional<std::string> j = jeton();
    if (!j) return;  // signed out: the mark stays, a later solve of the analysis ends the job
    const SunucuIsi is = std::move(*sunucu_isi);
    sunucu_isi.reset();
    if (hata_metni) {
        sunucu_isler::hata_bildir(sunucu_ayarlari, std::move(*j), is.is, std::move(*hata_metni));
        return;
    }
    // The whole document with the result just stored in it; a busy client keeps it waiting.
    std::string belge;
    try {
        const std::vector<std::uint8_t> b = dosya::yaz_bellek(oturum.belge);
        belge.assign(b.begin(), b.end());
    } catch (const std::bad_alloc&) {
        std::string m = dosya::DosyaHatasi::sistemden(ENOMEM).metin();
        sunucu_isler::hata_bildir(sunucu_ayarlari, std::move(*j), is.is, m);
        return hata(std::move(m));
    }
    sunucu_isler::sonuc_gonder(durum, std::move(*j), sunucu_ayarlari, uyandirici(), is.is,
                               std::move(belge));
}

void Uygulama::isler_penceresi() {
    isler_penceresi::Gorunum g;
    g.oturum = jeton().has_value();
    g.degisti = oturum.degisti;
    g.cozum_suruyor = cae && cae->cozum_isi;
    // The list is drawn where it is, under the lock, instead of being copied every frame: the
    // window builds only its visible rows, so the lock is held for a few rows' drawing, and the
    // workers hold it only to store an outcome.
    isler_penceresi::Istekler istek = durum->ile([&](const Durum& d) {
        g.isler = d.isler;
        g.yuklendi = d.yuklendi;
        g.mesgul = d.mesgul;
        return isler_penceresi::ciz(g);
    });
    is_isteklerini_yap(std::move(istek));
}

void Uygulama::is_isteklerini_yap(isler_penceresi::Istekler istek) {
    if (istek.kapat) isler_acik = false;
    if (istek.giris) hesap::giris(hesap, sunucu_ayarlari, uyandirici());
    const std::optional<std::string> j = jeton();
    if (!j) return;
    // each start tests the busy flag again: the first request of the frame wins
    if (istek.yenile) sunucu_isler::yenile(durum, *j, sunucu_ayarlari, uyandirici());
    if (istek.ac)
        sunucu_isler::indir(durum, *j, sunucu_ayarlari, uyandirici(),
                            std::move(*istek.ac));
    if (istek.sil)
        sunucu_isler::sil(durum, *j, sunucu_ayarlari, uyandirici(), std::move(*istek.sil));
}
