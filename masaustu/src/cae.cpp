// cae.cpp — the analysis workbench's place in the frame.
//
// Index
//   1. Opening the workbench
//   2. Solve poll, panel and queued actions
//   3. Result display in the 3D view
//
// The thread rules of the workbench are stated in cae.h.

#include "cae.h"

#include <algorithm>
#include <chrono>

#include "cae_gorunumu.h"
#include "cae_gosterim.h"
#include "cae_paneli.h"
#include "uygulama.h"

// ============================================================================================
// 1. Opening the workbench
// ============================================================================================

void Uygulama::cae_ac(std::uint64_t analiz) {
    cae = Cae{};
    cae->analiz = analiz;
}

// ============================================================================================
// 2. Solve poll, panel and queued actions
// ============================================================================================
// Called by the frame (uygulama.cpp, step 10) while the workbench is open and no form or
// sketch editor hides it: the poll first, then the panel, then the actions it queued.

void Uygulama::cozum_yokla() {}
std::vector<Eylem> Uygulama::cae_paneli() {
    std::vector<Eylem> eylemler;
    cae::panel(oturum, secim, *cae, eylemler);
    return eylemler;
}
void Uygulama::cae_eylemleri(std::vector<Eylem> eylemler) {
    for (Eylem& e : eylemler) {
        cae_eylemi(std::move(e));
        ++revizyon;
    }
}
void Uygulama::cae_eylemi(Eylem) {}
void Uygulama::sunucu_isini_bitir(std::uint64_t analiz, std::optional<std::string> hata) {
    if (sunucu_kaydedici) sunucu_kaydedici(analiz, hata);
}

std::optional<GosterilenSonuc> Cae::sonuc(const model::Belge&) { return std::nullopt; }

Netice<void> Cae::coz_baslat(cae_oturum::CozumGirdisi, std::uint64_t, std::uint64_t,
                             std::shared_ptr<Uyandirici>, cae_cozum::Surucu,
                             const IsParcacigiBaslatici&) {
    return Hata{"Çözüm başlatılamadı"};
}

// ============================================================================================
// 3. Result display in the 3D view
// ============================================================================================

std::optional<std::uint64_t> Uygulama::sonucu_gosterilen_parca() {
    // The one decision of the frame: the result surface replaces the analysed part exactly
    // while the results tab shows a decodable result of an existing analysis.
    gosterilen_sonuc_.reset();
    if (!cae || cae->sekme != Sekme::Sonuc) return std::nullopt;
    const auto& analizler = oturum.belge.analizler;
    const auto a = std::find_if(analizler.begin(), analizler.end(),
                                [&](const tanim::Analiz& x) { return x.kimlik == cae->analiz; });
    if (a == analizler.end()) return std::nullopt;
    const std::optional<GosterilenSonuc> g = cae->sonuc(oturum.belge);
    if (!g || !g->sonuc) return std::nullopt;
    gosterilen_sonuc_ = g->sonuc;
    return a->parca;
}

void Uygulama::sonuc_gosterimi() {
    // 1. Closed: the surface goes once.
    if (!cae) {
        if (kontur_anahtari == 0) return;
        cizici->ile([](Cizici& c) {
            c.bekleyen_kontur = KonturListeleri{};
            c.kontur_bant = 0;
        });
        kontur_anahtari = 0;
        lejant.reset();
        return;
    }
    // 2. Rebuilt when the key changed, and every frame while the results tab animates.
    const std::uint64_t anahtar = (revizyon << 32) ^ cae->gosterim_sayaci;
    const bool canli = cae->sekme == Sekme::Sonuc && cae->canlandir;
    if (anahtar == kontur_anahtari && !canli) return;
    KonturListeleri listeler;
    float bant = 0;
    std::optional<Lejant> yeni_lejant;
    if (cae->sekme == Sekme::Sonuc) {
        if (gosterilen_sonuc_) {
            const double saniye =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - cae->acilis)
                    .count();
            cae_gorunumu::SonucYuzeyi y = cae_gorunumu::sonuc_yuzeyi(
                *gosterilen_sonuc_, *cae, cae_gosterim::taban_uzunlugu(oturum.sinir_kutusu()),
                cae_gorunumu::faz(*cae, *gosterilen_sonuc_, saniye));
            listeler = std::move(y.listeler);
            yeni_lejant = std::move(y.lejant);
            bant = 12;
        }
    } else {
        for (const tanim::Analiz& a : oturum.belge.analizler) {
            if (a.kimlik != cae->analiz) continue;
            const auto ag = oturum.aglar.find(a.parca);
            if (ag != oturum.aglar.end() && ag->second)
                listeler.ucgenler =
                    cae_gorunumu::kosul_yuzeyi(*ag->second, a.kosullar, cae->secili_kosul);
            break;
        }
    }
    cizici->ile([&](Cizici& c) {
        c.bekleyen_kontur = std::move(listeler);
        c.kontur_bant = bant;
    });
    kontur_anahtari = anahtar;
    lejant = std::move(yeni_lejant);
}
