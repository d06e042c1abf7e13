// cae.cpp — the analysis workbench's place in the frame.
//
// Index
//   1. Opening the workbench
//   2. Solve poll, panel and queued actions
//   3. Result display in the 3D view
//
// The thread rules of the workbench are stated in cae.h.

#include "cae.h"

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
std::vector<Eylem> Uygulama::cae_paneli() { return {}; }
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

std::optional<std::uint64_t> Uygulama::sonucu_gosterilen_parca() const {
    // The workbench draws the analysed part's result surface in its place; until it exists no
    // part is left out.
    return std::nullopt;
}

void Uygulama::sonuc_gosterimi() {
    if (kontur_anahtari == 0) return;
    cizici->ile([](Cizici& c) {
        c.bekleyen_kontur = KonturListeleri{};
        c.kontur_bant = 0;
    });
    kontur_anahtari = 0;
    lejant.reset();
}
