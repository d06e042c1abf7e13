// yazma_belgesi.cpp — the helper of the typing smoke run.
//
//   yazma_belgesi hazirla YOL   writes a native document "Yazma" holding a box part with one
//                               static analysis, opens it in headless frames of the program's
//                               window size as the program opens it from its command line, and
//                               prints where the smoke run must click, in window points:
//                                 ANALIZ x y   the centre of the analysis's tree row
//                                 ALAN x y     the centre of the "Yoğunluk" field once the
//                                              analysis is open
//                                 KUTU x y     the toolbar's "Kutu" button, then, in the box
//                                 EN, BOY,     form it opens (over the open analysis), its
//                                 YUKSEKLIK,   three size fields, "✔ Tamam" and "✖ İptal"
//                                 TAMAM, IPTAL
//   yazma_belgesi oku YOL       prints the density of the document's first analysis as the
//                               panel shows it
//   yazma_belgesi kutu YOL      prints the sizes of the last feature of the first part when
//                               it is a box: "en boy yükseklik"
#include <cstdio>
#include <cstring>

#include "cae/cae_paneli.h"
#include "cae_oturum.h"
#include "dosya.h"
#include "uygulama_tezgahi.h"

namespace {

int hata(const std::string& metin) {
    std::fprintf(stderr, "%s\n", metin.c_str());
    return 1;
}

// The centre of the widget recorded under the key in the last frame.
bool merkez(const Basliksiz& ekran, const std::string& anahtar, int& x, int& y) {
    const bilesen::Kayit* k = ekran.bul(anahtar);
    if (!k) return false;
    x = static_cast<int>((k->x0 + k->x1) / 2);
    y = static_cast<int>((k->y0 + k->y1) / 2);
    return true;
}

int hazirla(const char* yol) {
    {
        Oturum o = Oturum::yeni();
        auto n = o.ozellik_ekle(std::nullopt, std::nullopt,
                                model::Tur(model::Tur::Kutu{{}, 60, 40, 30}));
        if (!n) return hata(n.hata());
        auto a = cae_oturum::analiz_ekle(o, n->first, tanim::AnalizTuru::statik);
        if (!a) return hata(a.hata());
        o.belge.ad = "Yazma";
        if (auto k = o.kaydet(yol); !k) return hata(k.hata());
    }
    const dongu::Secenekler pencere_ayari;
    UygulamaTezgahi tezgah(static_cast<float>(pencere_ayari.en),
                           static_cast<float>(pencere_ayari.boy));
    Uygulama* u = &tezgah.olustur({yol});
    Basliksiz& ekran = tezgah.ekran;
    tezgah.kareler(3);
    if (u->oturum.belge.analizler.size() != 1) return hata("belge açılamadı");
    const std::string satir = "agac.analiz." + std::to_string(u->oturum.belge.analizler[0].kimlik);
    int ax = 0, ay = 0, fx = 0, fy = 0;
    if (!merkez(ekran, satir, ax, ay)) return hata("analiz satırı çizilmedi");
    ekran.tikla(satir, tezgah.govde());
    tezgah.kareler(2);
    if (!u->cae) return hata("analiz açılmadı");
    if (!merkez(ekran, "Yoğunluk", fx, fy)) return hata("\"Yoğunluk\" alanı çizilmedi");
    std::printf("ANALIZ %d %d\nALAN %d %d\n", ax, ay, fx, fy);
    const std::pair<const char*, const char*> yerler[] = {{"EN", "En (x):"},
                                                          {"BOY", "Boy (y):"},
                                                          {"YUKSEKLIK", "Yükseklik:"},
                                                          {"TAMAM", "form.tamam"},
                                                          {"IPTAL", "form.iptal"}};
    int kx = 0, ky = 0;
    if (!merkez(ekran, "Kutu", kx, ky)) return hata("\"Kutu\" düğmesi çizilmedi");
    std::printf("KUTU %d %d\n", kx, ky);
    ekran.tikla("Kutu", tezgah.govde());
    tezgah.kareler(2);
    if (!u->form) return hata("kutu formu açılmadı");
    for (const auto& [ad, anahtar] : yerler) {
        int x = 0, y = 0;
        if (!merkez(ekran, anahtar, x, y)) return hata(std::string(anahtar) + " çizilmedi");
        std::printf("%s %d %d\n", ad, x, y);
    }
    return 0;
}

Netice<model::Belge> belge_oku(const char* yol) {
    auto baytlar = dosya::dosya_oku(yol);
    if (!baytlar) return Hata{baytlar.hata().metin()};
    auto belge = dosya::oku_bellek(*baytlar);
    if (!belge) return Hata{belge.hata().metin()};
    return std::move(*belge);
}

int oku(const char* yol) {
    const auto belge = belge_oku(yol);
    if (!belge) return hata(belge.hata());
    if (belge->analizler.empty()) return hata("analiz yok");
    std::printf("%s\n", cae_paneli::sayi_metni(belge->analizler[0].malzeme.yogunluk).c_str());
    return 0;
}

int kutu(const char* yol) {
    const auto belge = belge_oku(yol);
    if (!belge) return hata(belge.hata());
    if (belge->parcalar.empty() || belge->parcalar[0].ozellikler.empty())
        return hata("özellik yok");
    const auto* k = belge->parcalar[0].ozellikler.back().tur.al<model::Tur::Kutu>();
    if (!k) return hata("son özellik kutu değil");
    std::printf("%s %s %s\n", cae_paneli::sayi_metni(k->en).c_str(),
                cae_paneli::sayi_metni(k->boy).c_str(),
                cae_paneli::sayi_metni(k->yukseklik).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hazirla") == 0) return hazirla(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "oku") == 0) return oku(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "kutu") == 0) return kutu(argv[2]);
    return hata("kullanım: yazma_belgesi hazirla|oku|kutu YOL");
}
