// uygulama.cpp — the application object: creation step, per-frame update, shortcuts, undo and
// redo, the status bar's data, the workers' messages and the rename request.
//
// Index
//   1. Creation step
//   2. Per-frame update (the fixed order of steps)
//   3. Keyboard shortcuts
//   4. Undo and redo
//   5. Status bar
//   6. Worker messages and the rename request
//
// The bodies of the panels, windows and take-overs live in the files listed in uygulama.h.

#include "kabuk/uygulama.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <limits>

#include "ayarlar.h"
#include "kabuk/durum_cubugu.h"
#include "kabuk/geometri_hatasi.h"
#include "kabuk/girdi.h"
#include "kabuk/pencereler.h"

// ============================================================================================
// 1. Creation step
// ============================================================================================

namespace {

constexpr float sol_agac = 240, sol_taslak = 280, sag_form = 300, sag_cae = 330;

void acik_tema() {
    ImGui::StyleColorsLight();
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg] =
        ImVec4(243 / 255.0f, 244 / 255.0f, 247 / 255.0f, 1.0f);
}

}  // namespace

Uygulama::Uygulama(Oturum o, Paylasilan<Cizici> c, Kamera k, Paylasilan<Hesap> h)
    : oturum(std::move(o)), kamera(k), cizici(std::move(c)), hesap(std::move(h)) {}

std::unique_ptr<Uygulama> Uygulama::olustur(Baglam& baglam, int argc, const char* const* argv) {
    return olustur(baglam, argc, argv, SunucuAyarlari::ortamdan());
}

std::unique_ptr<Uygulama> Uygulama::olustur(Baglam& baglam, int argc, const char* const* argv,
                                            SunucuAyarlari ayarlar) {
    acik_tema();
    auto hesap = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(hesap::kayit_yolu()));
    hesap::yenile(hesap, ayarlar, baglam.uyandirici);
    Oturum oturum = Oturum::yeni();
    auto cizici = std::make_shared<Korumali<Cizici>>();
    const bool perspektif = ayarlar::perspektif_oku();
    const Kamera kamera = Kamera::baslangic(perspektif);
    std::unique_ptr<Uygulama> u(
        new Uygulama(std::move(oturum), std::move(cizici), kamera, std::move(hesap)));
    u->baglam = &baglam;
    u->sunucu_ayarlari = std::move(ayarlar);
    if (argc > 1 && argv[1]) u->dosya_ac(std::filesystem::path(argv[1]));
    return u;
}

std::shared_ptr<Uyandirici> Uygulama::uyandirici() const {
    return baglam ? baglam->uyandirici : std::make_shared<Uyandirici>();
}

// ============================================================================================
// 2. Per-frame update
// ============================================================================================

void Uygulama::update(Pencere& pencere, const KareGirdisi& girdi) {
    pencere_ = &pencere;
    girdi_ = &girdi;
    // 1. Close interception
    if (girdi.kapatma_istendi) {
        if (oturum.degisti && !kapatma_onaylandi) {
            pencere.kapatmayi_iptal();
            bekleyen = BekleyenIs::Cikis;
        } else {
            pencere.kapat();
        }
    }
    // 2. Title, every frame
    pencere.baslik_koy(pencere_basligi(oturum.belge.ad, oturum.degisti));
    // 3. Keyboard shortcuts
    kisayollar(girdi, pencere);

    // 4. Menu strip, toolbar row, status bar
    const ImVec2 ekran = ImGui::GetIO().DisplaySize;
    cerceveler.kare_basla(ekran.x, ekran.y);
    cerceveler.menu_seridi([&] { menu(); });
    cerceveler.arac_satiri([&] { arac_cubugu(); });
    cerceveler.durum_cubugu([&] { durum_cubugu(); });

    // 5. Left panel: the model tree, or the sketch editor panel while a sketch is edited
    float sag_beklenen = 0;
    if (form && !taslak_duzenleyici)
        sag_beklenen = cerceveler.genislik("form", sag_form);
    else if (cae && !form && !taslak_duzenleyici)
        sag_beklenen = cerceveler.genislik("cae", sag_cae);
    if (!taslak_duzenleyici) {
        cerceveler.sol_panel("agac", sol_agac, sag_beklenen, [&] { agac(); });
    } else {
        taslak::Sonuc sonuc = taslak::Sonuc::Yok;
        cerceveler.sol_panel("taslak", sol_taslak, sag_beklenen, [&] { sonuc = taslak_paneli(); });
        if (sonuc != taslak::Sonuc::Yok && taslak_duzenleyici) {
            auto duzenleyici = std::move(*taslak_duzenleyici);
            taslak_duzenleyici.reset();
            taslak_sonucunu_uygula(std::move(duzenleyici), sonuc == taslak::Sonuc::Bitir);
            ++revizyon;
        }
    }

    // 6. Right panel: the feature form
    if (form && !taslak_duzenleyici) {
        const std::optional<model::Eksen> duzlem = secili_yuz_duzlemi();
        form::Sonuc sonuc = form::Sonuc::Yok;
        cerceveler.sag_panel("form", sag_form, [&] { sonuc = form_paneli(duzlem); });
        switch (sonuc) {
            case form::Sonuc::Yok: break;
            case form::Sonuc::Iptal:
                form.reset();
                form_hatasi.reset();
                break;
            case form::Sonuc::TaslakDuzenle: taslagi_ac(); break;
            case form::Sonuc::Tamam: form_sonucunu_uygula(); break;
        }
    }

    // 7. Remote-job take-over (a waiting upload first)
    uzak_isler_adimi();

    // 8. Analysis workbench, while no form and no sketch editor hide it
    if (cae && !form && !taslak_duzenleyici) {
        cozum_yokla();
        if (cae) {
            const Sekme onceki = cae->sekme;
            std::vector<Eylem> eylemler;
            cerceveler.sag_panel("cae", sag_cae, [&] { eylemler = cae_paneli(); });
            if (cae && cae->sekme != onceki) ++revizyon;
            cae_eylemleri(std::move(eylemler));
        }
    }

    // 9. Central panel: the 3D view, when there is room for it
    cerceveler.orta([&] { gorunum(); });

    // 10. Message window, jobs window
    if (mesaj) mesaj_penceresi();
    if (uzak_isler.pencere_acik) isler_penceresi();
    // 11. Messages left by workers and by the session
    isci_mesajlari();
    // 12. Unsaved-changes window
    if (bekleyen != BekleyenIs::Yok) kaydedilmemis_penceresi(pencere);
    // 13. Rename window
    yeniden_adlandirma();
    // 14. About window
    if (hakkinda_acik) hakkinda_penceresi();
}

void Uygulama::kare_oncesi() { form::virgulu_noktaya(); }

bool Uygulama::surekli_ciz() const {
    if (cae && cae->cozum_isi) return true;  // the stage text and its seconds
    if (cae_canlandiriyor()) return true;
    return hesap->ile([](const Hesap& h) { return h.islemde; });
}

// ============================================================================================
// 3. Keyboard shortcuts
// ============================================================================================

void Uygulama::kisayollar(const KareGirdisi& girdi, Pencere& pencere) {
    // A rename request that has not taken the focus yet counts as holding the keyboard. The
    // library's flag is the previous frame's: still set in the frame after Enter has ended the
    // typing, so a field holds the keyboard only while it is still active.
    const bool klavye = (ImGui::GetIO().WantTextInput && ImGui::GetActiveID() != 0) ||
                        yeniden_adlandir.has_value();
    const Kisayollar k = kisayollari_coz(girdi, klavye, taslak_duzenleyici.has_value());
    if (k.geri_al) geri_al();
    if (k.yinele) yinele();
    if (k.kaydet) kaydet(false);
    if (k.ac) belge_istegi(BekleyenIs::Ac, pencere);
    if (k.yeni) belge_istegi(BekleyenIs::Yeni, pencere);
    if (k.secim_modu || k.akilli) {
        secim_modu =
            k.secim_modu ? sonraki_secim_modu(secim_modu, *k.secim_modu) : SecimKipi::Akilli;
        uzerindeki.reset();
        ++revizyon;
    }
    if (k.sigdir) sigdir();
    if (k.sil && taslak_duzenleyici) taslak_duzenleyici->secileni_sil();
    // Escape closes an open menu or popup first, and then does nothing else.
    if (k.kacis && pencereler::acilirlari_kapat()) return;
    if (k.kacis) {
        if (taslak_duzenleyici) {
            taslak_duzenleyici->noktalar.clear();
        } else {
            secim.clear();
            ++revizyon;
        }
    }
}

// ============================================================================================
// 4. Undo and redo
// ============================================================================================

void Uygulama::geri_al() {
    oturum.geri_al();
    ++revizyon;
}

void Uygulama::yinele() {
    oturum.yinele();
    ++revizyon;
}

// ============================================================================================
// 5. Status bar
// ============================================================================================

void Uygulama::durum_cubugu() {
    durum_cubugu::Icerik ic;
    if (aktif_parca) {
        for (const auto& p : oturum.belge.parcalar) {
            if (p.kimlik != *aktif_parca) continue;
            ic.parca_adi = p.ad;
            // Measured again only for a new part or a new revision: every change to the
            // document increments `revizyon`.
            if (!olcu_ || olcu_->parca != p.kimlik || olcu_->revizyon != revizyon) {
                olcu_ = Olcu{p.kimlik, revizyon, std::nullopt};
                auto o = oturum.ozellikler(p.kimlik);
                if (o) olcu_->hacim_alan = std::pair((*o)[0], (*o)[1]);
            }
            ic.olcu = olcu_->hacim_alan;
            break;
        }
    }
    if (!secim.empty()) {
        std::size_t yuz = 0, kenar = 0;
        for (const form::Secim& s : secim) {
            yuz += s.yuz != 0;
            kenar += s.kenar != 0;
        }
        ic.secim = std::pair(yuz, kenar);
    }
    ic.mesgul = hesap->ile([](const Hesap& h) { return h.islemde; });
    durum_cubugu::ciz(ic);
}

std::optional<model::Eksen> Uygulama::secili_yuz_duzlemi() const {
    for (const form::Secim& s : secim) {
        if (s.yuz == 0) continue;
        // only the first entry with a face is asked; a failing query offers nothing
        if (s.yuz > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        auto d = oturum.yuz_duzlemi(s.parca, static_cast<std::int32_t>(s.yuz));
        if (!d) return std::nullopt;
        return *d;
    }
    return std::nullopt;
}

// ============================================================================================
// 6. Worker messages and the rename request
// ============================================================================================

void Uygulama::isci_mesajlari() {
    // The job message first, then the account message: when both arrived, the account's wins.
    auto al = [](auto& kaynak) {
        std::optional<std::string> m = std::move(kaynak.mesaj);
        kaynak.mesaj.reset();
        return m;
    };
    if (auto m = uzak_isler.durum->ile([&](Durum& d) { return al(d); })) mesaj = std::move(*m);
    if (auto m = hesap->ile([&](Hesap& h) { return al(h); })) mesaj = std::move(*m);
    // The session's notice (history cut short, memory ran out) comes from this thread's own
    // last edit: it wins.
    if (oturum.bildirim) {
        hata(std::move(*oturum.bildirim));
        oturum.bildirim.reset();
    }
}

void Uygulama::yeniden_adlandirma() {
    if (!yeniden_adlandir) return;
    auto istek = std::move(*yeniden_adlandir);
    yeniden_adlandir.reset();
    switch (yeniden_adlandirma_penceresi(istek)) {
    case AdlandirmaSonucu::Acik: yeniden_adlandir = std::move(istek); break;
    case AdlandirmaSonucu::Kapandi: break;
    case AdlandirmaSonucu::Onaylandi: {
        auto n = oturum.parca_ayarla(istek.parca, istek.ad, std::nullopt, std::nullopt);
        if (!n) hata(n.hata());
        ++revizyon;
        break;
    }
    }
}

void Uygulama::hata(std::string metin) { mesaj = geometri_hatasi::goster(metin); }

std::optional<std::string> Uygulama::jeton() const {
    return hesap->ile([](const Hesap& h) { return h.kayit.jeton; });
}
