// konsol_belgesi.cpp — writes a native document holding a cantilever 100 × 10 × 10 (fixed at
// x = 0, pulled down at x = 100) with two static analyses: A with a current stored result and B
// with 1 mm elements (its solve lasts) and no result. It then opens the document in headless
// frames of the program's window size, as the program opens it from its command line, and
// prints where the smoke run must click, in window points:
//   GORUNUM L T          the 3D view's top-left corner
//   LEJANT x y           the top-left corner of the legend's top band on A's results tab
//   A x y                the centre of A's tree row
//   B x y                the centre of B's tree row
//   COZ x y              the centre of "▶ Çöz" after A's row and then B's row were clicked
//
//   konsol_belgesi YOL
#include <cstdio>

#include "cae_cozum.h"
#include "cae_oturum.h"
#include "uygulama_tezgahi.h"

namespace {

int hata(const std::string& metin) {
    std::fprintf(stderr, "%s\n", metin.c_str());
    return 1;
}

std::uint32_t yuz(const Oturum& o, std::uint64_t parca, double nx) {
    for (std::int32_t y = 1; y <= 6; ++y) {
        auto d = o.yuz_duzlemi(parca, y);
        if (d && d->n[0] == nx) return static_cast<std::uint32_t>(y);
    }
    return 0;
}

// The centre of the widget recorded under the key in the last frame.
bool merkez(const Basliksiz& ekran, const std::string& anahtar, float& x, float& y) {
    const bilesen::Kayit* k = ekran.bul(anahtar);
    if (!k) return false;
    x = (k->x0 + k->x1) / 2;
    y = (k->y0 + k->y1) / 2;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return hata("kullanım: konsol_belgesi YOL");
    // --- the document
    {
        Oturum o = Oturum::yeni();
        auto n = o.ozellik_ekle(std::nullopt, std::nullopt,
                                model::Tur(model::Tur::Kutu{{}, 100, 10, 10}));
        if (!n) return hata(n.hata());
        const std::uint64_t p = n->first;
        const std::uint32_t sol = yuz(o, p, -1), sag = yuz(o, p, 1);
        if (sol == 0 || sag == 0) return hata("uç yüzler bulunamadı");
        std::uint64_t analizler[2] = {};
        for (int i = 0; i < 2; ++i) {
            auto a = cae_oturum::analiz_ekle(o, p, tanim::AnalizTuru::statik);
            if (!a) return hata(a.hata());
            analizler[i] = *a;
            tanim::Analiz d = o.belge.analizler.back();
            d.kosullar = {tanim::Kosul::Sabit{{sol}},
                          tanim::Kosul::Kuvvet{{sag}, {0, -1000, 0}}};
            if (i == 1) d.ag.boyut = 1;
            if (auto g = cae_oturum::analiz_guncelle(o, d); !g) return hata(g.hata());
        }
        auto girdi = cae_oturum::cozum_girdisi(o, analizler[0]);
        if (!girdi) return hata(girdi.hata());
        const std::atomic<bool> iptal{false};
        auto s = cae_cozum::cozumle(girdi->first, cozum::Ilerleme{{}, iptal}, cozum::coz);
        if (!s) return hata(s.hata());
        o.sonuc_kaydet(analizler[0], girdi->second,
                       std::make_shared<const model::Baytlar>(s->yaz()));
        o.belge.ad = "Konsol";
        if (auto k = o.kaydet(argv[1]); !k) return hata(k.hata());
    }

    // --- where the program will show the rows and the solve button
    const dongu::Secenekler pencere_ayari;
    UygulamaTezgahi tezgah(static_cast<float>(pencere_ayari.en),
                           static_cast<float>(pencere_ayari.boy));
    Uygulama* u = &tezgah.olustur({argv[1]});
    Basliksiz& ekran = tezgah.ekran;
    tezgah.kareler(3);
    if (u->oturum.belge.analizler.size() != 2) return hata("belge açılamadı");
    const std::uint64_t A = u->oturum.belge.analizler[0].kimlik;
    const std::uint64_t B = u->oturum.belge.analizler[1].kimlik;
    const Dikdortgen d = u->cerceveler.serbest();
    float ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
    const std::string a_satiri = "agac.analiz." + std::to_string(A);
    const std::string b_satiri = "agac.analiz." + std::to_string(B);
    if (!merkez(ekran, a_satiri, ax, ay) || !merkez(ekran, b_satiri, bx, by))
        return hata("ağaç satırları çizilmedi");
    ekran.tikla(a_satiri, tezgah.govde());
    tezgah.kareler(2);
    if (!u->cae || u->cae->sekme != Sekme::Sonuc) return hata("A sonuç sekmesinde açılmadı");
    const bilesen::Kayit* bant = ekran.bul("lejant.bant.11");
    if (!bant) return hata("lejant çizilmedi");
    const int lx = static_cast<int>(bant->x0), ly = static_cast<int>(bant->y0);
    ekran.tikla(b_satiri, tezgah.govde());
    tezgah.kareler(2);
    if (!merkez(ekran, "cae.coz", cx, cy)) return hata("\"▶ Çöz\" çizilmedi");
    std::printf("GORUNUM %d %d\nLEJANT %d %d\nA %d %d\nB %d %d\nCOZ %d %d\n",
                static_cast<int>(d.x), static_cast<int>(d.y), lx, ly, static_cast<int>(ax),
                static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by),
                static_cast<int>(cx), static_cast<int>(cy));
    return 0;
}
