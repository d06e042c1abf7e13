// is_yerleri.cpp — for the remote-job smoke run: writes the job's document (a 50 × 30 × 20 box
// with the static analysis 3) and prints where the run must click, in window points, found in
// headless frames of the program's window size with the same texts the run will show:
//   HESAP x y      the "Hesap" menu          GIRIS x y    its "Google ile oturum aç"
//   ANALIZ x y     the "Analiz" menu         ISLER x y    its "Sunucudaki çözüm istekleri…"
//   AC x y         "Aç ve çöz" of the jobs window's only row
//   YENILE x y     the jobs window's "Yenile"
//   TAMAM1 x y     "Tamam" under "Oturum açıldı."
//   TAMAM2 x y     "Tamam" under the upload's confirmation
//   ISLER2 x y     "Sunucudaki çözüm istekleri…" once the job's document is open
//   KAYDETME x y   "Kaydetme" of the unsaved-changes window of that document
// With a second path, also the same document with a name of 32 MiB (a hostile job's name: 256
// "i", then letters)
// and where "Kaydetme" is once that document is open:
//   KAYDETME_UZUN x y
//
//   is_yerleri YOL [UZUN_ADLI_YOL]
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "is_belgesi.h"
#include "sunucu_isler.h"
#include "uygulama_tezgahi.h"

namespace {

int hata(const std::string& metin) {
    std::fprintf(stderr, "%s\n", metin.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return hata("kullanım: is_yerleri YOL [UZUN_ADLI_YOL]");
    auto baytlar = is_belgesi::baytlar();
    if (!baytlar) return hata(baytlar.hata());
    if (auto n = dosya::dosya_yaz(argv[1], *baytlar); !n) return hata(n.hata().metin());
    std::optional<model::Belge> uzun_adli;
    if (argc == 3) {
        auto o = is_belgesi::oturum();
        if (!o) return hata(o.hata());
        // 200 "i"s and more, then letters that do not repeat: a file of one letter repeated
        // inflates a thousandfold, which the reader refuses before the name is ever seen.
        std::string ad(std::size_t{32} << 20, 'i');
        std::uint32_t x = 2463534242u;
        for (std::size_t i = 256; i < ad.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            ad[i] = static_cast<char>('a' + x % 26);
        }
        o->belge.ad = std::move(ad);
        if (auto n = dosya::dosya_yaz(argv[2], dosya::yaz_bellek(o->belge)); !n)
            return hata(n.hata().metin());
        uzun_adli = o->belge;
    }

    UygulamaTezgahi tezgah(1280, 800);
    Uygulama* uyg = &tezgah.olustur({}, SunucuAyarlari{});
    Basliksiz& ekran = tezgah.ekran;
    const auto kare = [&] { tezgah.kare(); };
    const auto tikla = [&](const char* anahtar) {
        kare();
        return ekran.tikla(anahtar, tezgah.govde());
    };
    // a click into the empty view (closes an open menu)
    const auto bosa_tikla = [&] { ekran.noktaya_tikla(700, 600, tezgah.govde()); };
    bool tamam = true;
    const auto yaz = [&](const char* ad, const char* anahtar) {
        const bilesen::Kayit* k = ekran.bul(anahtar);
        if (!k) {
            tamam = false;
            std::fprintf(stderr, "bulunamadı: %s\n", anahtar);
            return;
        }
        std::printf("%s %.0f %.0f\n", ad, (k->x0 + k->x1) / 2, (k->y0 + k->y1) / 2);
    };

    kare();
    yaz("HESAP", "menu.hesap");
    tikla("menu.hesap");
    yaz("GIRIS", "menu.hesap.giris");
    yaz("ANALIZ", "menu.analiz");
    tikla("menu.analiz");
    yaz("ISLER", "menu.analiz.isler");
    bosa_tikla();

    uyg->hata(hesap::oturum_acildi);
    kare();
    kare();
    yaz("TAMAM1", "mesaj.tamam");
    uyg->mesaj.reset();

    // signed in, with the one job listed
    uyg->hesap->ile([](Hesap& h) { h.kayit = Kayit{"T", "a@b.c"}; });
    uyg->uzak_isler.durum->ile([](Durum& d) {
        d.isler = {sunucu_isler::Is{"is-1", "Kutu analizi", "bekliyor", "", 3, 1700000000, 0}};
        d.yuklendi = true;
    });
    uyg->uzak_isler.pencere_acik = true;
    for (int i = 0; i < 3; ++i) kare();
    yaz("AC", "isler.ac.0");
    yaz("YENILE", "isler.yenile");
    uyg->uzak_isler.pencere_acik = false;

    uyg->hata(sunucu_isler::kGonderildi);
    kare();
    kare();
    yaz("TAMAM2", "mesaj.tamam");
    uyg->mesaj.reset();

    // the job's document open, its part active: the menu has no hint line any more
    auto belge = dosya::oku_bellek(*baytlar);
    if (!belge) return hata(belge.hata().metin());
    uyg->oturum.belgeyi_kur(std::move(*belge), std::nullopt);
    uyg->aktif_parca = uyg->oturum.belge.parcalar.at(0).kimlik;
    tikla("menu.analiz");
    yaz("ISLER2", "menu.analiz.isler");
    bosa_tikla();

    // closing with the stored result unsaved
    uyg->oturum.degisti = true;
    uyg->bekleyen = BekleyenIs::Cikis;
    kare();
    kare();
    yaz("KAYDETME", "kaydedilmemis.kaydetme");
    if (uzun_adli) {
        uyg->bekleyen = BekleyenIs::Yok;
        kare();
        uyg->oturum.belgeyi_kur(std::move(*uzun_adli), std::nullopt);
        uyg->aktif_parca = uyg->oturum.belge.parcalar.at(0).kimlik;
        uyg->oturum.degisti = true;
        uyg->bekleyen = BekleyenIs::Cikis;
        kare();
        kare();
        yaz("KAYDETME_UZUN", "kaydedilmemis.kaydetme");
    }
    return tamam ? 0 : 1;
}
