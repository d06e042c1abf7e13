// uzak_isler.cpp — the remote jobs in the application's frame: the job client's hooks that read
// and write a job's document on its workers, the job step (a waiting upload, the take-over of a
// downloaded job), ending a job after its solve, the jobs window and its requests. The path of
// a job through these is in uzak_isler.h.

#include "isler/uzak_isler.h"

#include <any>
#include <cerrno>
#include <new>
#include <utility>

#include "cae_oturum.h"
#include "dosya.h"
#include "isler/isler_penceresi.h"
#include "kabuk/uygulama.h"

Netice<HazirBelge> is_belgesini_oku(std::vector<std::uint8_t> baytlar, const BelgeOkuma& okuma) {
    try {
        auto okunan = dosya::oku_bellek(baytlar);
        std::vector<std::uint8_t>().swap(baytlar);
        if (!okunan) return Hata{okunan.hata().metin()};
        // the records point into the document's own buffers, which the moves keep
        okuyucu::EkKayitlari kayitlar =
            okuyucu::govdeleri_dogrula(*okunan, okuma.ayarlar, okuma.ag_carpani, okuma.ag_acisi);
        return HazirBelge{std::move(*okunan), std::move(kayitlar)};
    } catch (const std::bad_alloc&) {
        return Hata{dosya::DosyaHatasi::sistemden(ENOMEM).metin()};
    }
}

BelgeOkuyucu is_belgesi_okuyucusu(BelgeOkuma okuma) {
    return [okuma](std::vector<std::uint8_t> baytlar) -> Netice<std::any> {
        NETICE_AL(hazir, is_belgesini_oku(std::move(baytlar), okuma));
        return std::any(std::move(hazir));
    };
}

DosyaYazici is_dosyasi_yazicisi(model::Belge kopya) {
    return [belge = std::move(kopya)]() mutable -> Netice<std::string> {
        try {
            const std::vector<std::uint8_t> b = dosya::yaz_bellek(belge);
            belge = model::Belge{};  // called once: the copy goes before the file is copied
            return std::string(b.begin(), b.end());
        } catch (const std::bad_alloc&) {
            return Hata{dosya::DosyaHatasi::sistemden(ENOMEM).metin()};
        }
    };
}

std::optional<IndirilenIs> UzakIsler::indirileni_al() {
    return durum->ile([](Durum& d) {
        std::optional<IndirilenIs> is = std::move(d.indirilen);
        d.indirilen.reset();
        return is;
    });
}

// The frame's job step (uygulama.cpp): the job mark dropped when its account is gone, a waiting
// upload started when no transfer runs, then the take-over of a downloaded job. The jobs window
// itself is drawn later in the frame, beside the message window.
void Uygulama::uzak_isler_adimi() {
    // A job belongs to the account that took it: once another account or none is signed in,
    // nothing is ever sent for it (a refreshed token of the same account changes nothing).
    if (uzak_isler.sunucu_isi) {
        const auto acik = acik_hesap();
        if (!acik || acik->kimlik != uzak_isler.sunucu_isi->hesap) sunucu_isini_birak();
    }
    bekleyen_gonderimi_baslat();
    if (std::optional<IndirilenIs> indirilen = uzak_isler.indirileni_al())
        sunucu_isini_devral(std::move(*indirilen));
}

namespace {

// Says that a result will not be sent, with the account's own message of this frame ("Oturum
// kapatıldı." …), which would otherwise replace it.
void gonderilmedi_de(Korumali<Hesap>& hesap) {
    hesap.ile([](Hesap& h) {
        if (h.mesaj && h.mesaj->find(sunucu_isler::kGonderilmedi) != std::string::npos) return;
        h.mesaj = h.mesaj ? *h.mesaj + "\n\n" + sunucu_isler::kGonderilmedi
                          : std::string(sunucu_isler::kGonderilmedi);
    });
}

}  // namespace

std::optional<AcikHesap> Uygulama::acik_hesap() const {
    return hesap->ile([](const Hesap& h) -> std::optional<AcikHesap> {
        std::optional<std::string> kimlik = hesap::hesap_kimligi(h.kayit);
        if (!kimlik) return std::nullopt;
        return AcikHesap{std::move(*kimlik), *h.kayit.jeton};
    });
}

void Uygulama::sunucu_isini_birak() {
    uzak_isler.sunucu_isi.reset();
    gonderilmedi_de(*hesap);
}

void Uygulama::bekleyen_gonderimi_baslat() {
    // A waiting upload belongs to the account that solved it: once its token is not the stored
    // one (signed out, another account), it is dropped, busy client or not, and never sent.
    const std::optional<std::string> j = jeton();
    bool dustu = false;
    const bool bekliyor = uzak_isler.durum->ile([&](Durum& d) {
        if (!d.bekleyen_gonderim) return false;
        if (!j || d.bekleyen_gonderim->jeton != *j) {
            d.bekleyen_gonderim.reset();
            dustu = true;
            return false;
        }
        return !d.mesgul;
    });
    if (dustu) gonderilmedi_de(*hesap);
    if (bekliyor)
        sunucu_isler::bekleyeni_baslat(uzak_isler.durum, *j, sunucu_ayarlari, uyandirici());
}

void Uygulama::sunucu_isini_devral(IndirilenIs is) {
    // 1. Unsaved work is never replaced (the download may have taken minutes of editing): the
    // document is dropped, the job stays "cozuluyor" and can be opened again once saved.
    if (oturum.degisti) {
        hata(isler_penceresi::kKaydedilmemis);
        return;
    }
    // 2. A job downloaded for an account that is no longer signed in is not taken over: nothing
    // would ever be sent for it.
    const auto acik = acik_hesap();
    if (!acik || acik->kimlik != is.hesap) return gonderilmedi_de(*hesap);
    // 3. An open workbench closes; its solve is cancelled and its job is not told.
    if (cae) {
        if (cae->cozum_isi) cae->cozum_isi->iptal->store(true);
        cae.reset();
    }
    // 4. The document was read and checked on the download worker (`is_belgesi_okuyucusu`); on
    // failure the open one stays.
    HazirBelge* hazir = std::any_cast<HazirBelge>(&is.belge);
    if (!hazir) {
        sunucu_isler::hata_bildir(sunucu_ayarlari, acik->jeton, is.is, is.hata);
        return hata(std::move(is.hata));
    }
    // 5. Installed as it is, as a new document without a path; the view framed on it.
    oturum.belgeyi_kur(std::move(hazir->belge), std::nullopt, std::move(hazir->ek_kayitlari));
    is.belge.reset();
    acilan_belgeye_gec();
    // 6. The requested analysis opened and solved, or the job failed.
    if (!cae_oturum::analiz_bul(oturum.belge, is.analiz)) {
        hata("İstekteki analiz modelde bulunamadı.");
        sunucu_isler::hata_bildir(sunucu_ayarlari, acik->jeton, is.is, sunucu_isler::kAnalizYok);
        return;
    }
    uzak_isler.sunucu_isi = SunucuIsi{is.is, is.analiz, acik->kimlik};
    uzak_isler.pencere_acik = false;
    cae_ac(is.analiz);
    cae_eylemleri({Eylem::Coz{}});  // a solve that cannot start ends the job at once
}

void Uygulama::sunucu_isini_bitir(std::uint64_t analiz, std::optional<std::string> hata_metni) {
    if (uzak_isler.kaydedici) uzak_isler.kaydedici(analiz, hata_metni);
    std::optional<SunucuIsi>& sunucu_isi = uzak_isler.sunucu_isi;
    if (!sunucu_isi || sunucu_isi->analiz != analiz) return;
    // Only with the token of the account that took the job (refreshed or not); after a sign-out
    // or with another account nothing is sent, ever.
    const auto acik = acik_hesap();
    if (!acik || acik->kimlik != sunucu_isi->hesap) return sunucu_isini_birak();
    const SunucuIsi is = std::move(*sunucu_isi);
    sunucu_isi.reset();
    if (hata_metni) {
        sunucu_isler::hata_bildir(sunucu_ayarlari, acik->jeton, is.is, std::move(*hata_metni));
        return;
    }
    // A copy of the document with the result just stored in it (it shares the stored bodies
    // and results); the upload worker writes its file through the hook. A busy client keeps it
    // waiting.
    std::optional<model::Belge> kopya;
    try {
        kopya = oturum.belge;
    } catch (const std::bad_alloc&) {
        std::string m = dosya::DosyaHatasi::sistemden(ENOMEM).metin();
        sunucu_isler::hata_bildir(sunucu_ayarlari, acik->jeton, is.is, m);
        return hata(std::move(m));
    }
    sunucu_isler::sonuc_gonder(uzak_isler.durum, acik->jeton, sunucu_ayarlari, uyandirici(), is.is,
                               is_dosyasi_yazicisi(std::move(*kopya)));
}

void Uygulama::isler_penceresi() {
    isler_penceresi::PencereDurumu g;
    g.oturum_acik = jeton().has_value();
    g.degisti = oturum.degisti;
    g.cozum_suruyor = cae && cae->cozum_isi;
    // The list is drawn where it is, under the lock, instead of being copied every frame: the
    // window builds only its visible rows, so the lock is held for a few rows' drawing, and the
    // workers hold it only to store an outcome.
    isler_penceresi::Istekler istek = uzak_isler.durum->ile([&](const Durum& d) {
        g.isler = d.isler;
        g.yuklendi = d.yuklendi;
        g.mesgul = d.mesgul;
        return isler_penceresi::ciz(g);
    });
    is_isteklerini_yap(std::move(istek));
}

void Uygulama::is_isteklerini_yap(isler_penceresi::Istekler istek) {
    if (istek.kapat) uzak_isler.pencere_acik = false;
    if (istek.giris) hesap::giris(hesap, sunucu_ayarlari, uyandirici());
    const auto acik = acik_hesap();
    if (!acik) return;
    const std::string& j = acik->jeton;
    // each start tests the busy flag again: the first request of the frame wins
    if (istek.yenile) sunucu_isler::yenile(uzak_isler.durum, j, sunucu_ayarlari, uyandirici());
    // a job belongs to the account that downloads it; its document is read on the worker as
    // this session would read it
    if (istek.ac)
        sunucu_isler::indir(uzak_isler.durum, j, sunucu_ayarlari, uyandirici(),
                            std::move(*istek.ac), acik->kimlik,
                            is_belgesi_okuyucusu({{}, oturum.ag_carpani, oturum.ag_acisi}));
    if (istek.sil)
        sunucu_isler::sil(uzak_isler.durum, j, sunucu_ayarlari, uyandirici(),
                          std::move(*istek.sil));
}
