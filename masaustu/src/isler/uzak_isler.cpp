// uzak_isler.cpp — the remote jobs in the application's frame: the job step (a waiting upload,
// the take-over of a downloaded job), ending a job after its solve, the jobs window and its
// requests. The path of a job through these is in uzak_isler.h.

#include "isler/uzak_isler.h"

#include <cerrno>
#include <new>
#include <utility>
#include <vector>

#include "cae_oturum.h"
#include "dosya.h"
#include "isler/isler_penceresi.h"
#include "kabuk/uygulama.h"

std::optional<IndirilenIs> UzakIsler::indirileni_al() {
    return durum->ile([](Durum& d) {
        std::optional<IndirilenIs> is = std::move(d.indirilen);
        d.indirilen.reset();
        return is;
    });
}

// The frame's job step (uygulama.cpp): a waiting upload started when no transfer runs, then the
// take-over of a downloaded job. The jobs window itself is drawn later in the frame, beside the
// message window.
void Uygulama::uzak_isler_adimi() {
    bekleyen_yuklemeyi_baslat();
    if (std::optional<IndirilenIs> indirilen = uzak_isler.indirileni_al())
        sunucu_isini_yukle(std::move(*indirilen));
}

void Uygulama::bekleyen_yuklemeyi_baslat() {
    // A waiting upload belongs to the account that solved it: once its token is not the stored
    // one (signed out, another account), it is dropped, busy client or not, and never sent.
    const std::optional<std::string> j = jeton();
    bool dustu = false;
    const bool bekliyor = uzak_isler.durum->ile([&](Durum& d) {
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
    if (bekliyor)
        sunucu_isler::bekleyeni_baslat(uzak_isler.durum, *j, sunucu_ayarlari, uyandirici());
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
    uzak_isler.sunucu_isi = SunucuIsi{is.is, is.analiz};
    uzak_isler.pencere_acik = false;
    cae_ac(is.analiz);
    cae_eylemleri({Eylem::Coz{}});  // a solve that cannot start ends the job at once
}

void Uygulama::sunucu_isini_bitir(std::uint64_t analiz, std::optional<std::string> hata_metni) {
    if (uzak_isler.kaydedici) uzak_isler.kaydedici(analiz, hata_metni);
    std::optional<SunucuIsi>& sunucu_isi = uzak_isler.sunucu_isi;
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
    sunucu_isler::sonuc_gonder(uzak_isler.durum, std::move(*j), sunucu_ayarlari, uyandirici(),
                               is.is, std::move(belge));
}

void Uygulama::isler_penceresi() {
    isler_penceresi::Gorunum g;
    g.oturum = jeton().has_value();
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
    const std::optional<std::string> j = jeton();
    if (!j) return;
    // each start tests the busy flag again: the first request of the frame wins
    if (istek.yenile) sunucu_isler::yenile(uzak_isler.durum, *j, sunucu_ayarlari, uyandirici());
    if (istek.ac)
        sunucu_isler::indir(uzak_isler.durum, *j, sunucu_ayarlari, uyandirici(),
                            std::move(*istek.ac));
    if (istek.sil)
        sunucu_isler::sil(uzak_isler.durum, *j, sunucu_ayarlari, uyandirici(),
                          std::move(*istek.sil));
}
