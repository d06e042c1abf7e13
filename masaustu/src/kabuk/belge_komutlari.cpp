// belge_komutlari.cpp — the document commands of the application.
//
// Index
//   1. Helpers: dialog requests, file stems and extensions
//   2. Asking for a path (the dialog, then dropping the input it held back)
//   3. Opening a document or an exchange file
//   4. Saving, import and export
//   5. New document, open, exit and the unsaved-changes rule
//
// Everything runs on the UI thread; dialogs and file access block it. Failures reach the user
// as one Turkish sentence in the message window; a cancelled dialog is no failure.

#include "kabuk/belge_komutlari.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "dosya.h"
#include "metin.h"

namespace fs = std::filesystem;

// ============================================================================================
// 1. Helpers
// ============================================================================================

namespace belge_komutlari {
namespace {

// The last component, or "" when the path names none (a root, a trailing '/', "..").
std::string son_bilesen(const fs::path& yol) {
    std::string ad = yol.filename().native();
    if (ad == "..") ad.clear();
    return ad;
}

// Position of the extension's dot in a file name; npos when it has none.
std::size_t uzanti_noktasi(const std::string& ad) {
    const std::size_t n = ad.rfind('.');
    return n == 0 ? std::string::npos : n;
}

std::string dosya_adi(std::string ad, const char* uzanti) {
    for (char& c : ad)
        if (c == '/' || c == '\0') c = '_';
    return ad + "." + uzanti;
}

}  // namespace

DosyaIstegi istek(const std::string& belge_adi, YolIslemi islem) {
    DosyaIstegi d;
    switch (islem) {
    case YolIslemi::Ac:
        d.suzgecler = {{"Bütün modeller", {"tvn", "step", "stp", "iges", "igs"}},
                       {"Tavrin CAD", {"tvn"}},
                       {"STEP", {"step", "stp"}},
                       {"IGES", {"iges", "igs"}}};
        break;
    case YolIslemi::FarkliKaydet:
        d.kaydet = true;
        d.suzgecler = {{"Tavrin CAD", {"tvn"}}};
        d.varsayilan_ad = dosya_adi(belge_adi, "tvn");
        break;
    case YolIslemi::IceAktar:
        d.suzgecler = {{"STEP / IGES", {"step", "stp", "iges", "igs"}}, {"BREP", {"brep"}}};
        break;
    case YolIslemi::DisaAktar:
        d.kaydet = true;
        d.suzgecler = {{"STEP", {"step"}}, {"IGES", {"igs"}}, {"STL", {"stl"}}};
        d.varsayilan_ad = dosya_adi(belge_adi, "step");
        break;
    }
    return d;
}

std::string kok(const fs::path& yol) {
    std::string ad = son_bilesen(yol);
    const std::size_t n = uzanti_noktasi(ad);
    if (n != std::string::npos) ad.resize(n);
    return metin::utf8_onar(ad);
}

bool uzantili(const fs::path& yol) {
    return uzanti_noktasi(son_bilesen(yol)) != std::string::npos;
}

fs::path uzanti_ekle(fs::path yol, const char* uzanti) {
    if (!uzantili(yol)) yol += std::string(".") + uzanti;
    return yol;
}

std::string metin(const fs::path& yol) { return metin::utf8_onar(yol.native()); }

}  // namespace belge_komutlari

// ============================================================================================
// 2. Asking for a path
// ============================================================================================

std::optional<fs::path> Uygulama::yol_iste(const std::string& ad, YolIslemi islem) {
    const std::optional<unsigned long> ust =
        pencere_ ? pencere_->x_kimligi() : std::optional<unsigned long>();
    SecimSonucu secilen = dosya_secici->sec(belge_komutlari::istek(ad, islem), ust);
    girdiyi_birak();
    if (!secilen) {
        hata(std::move(secilen).hata());
        return std::nullopt;
    }
    return std::move(*secilen);
}

void Uygulama::girdiyi_birak() {
    // Keys and clicks aimed at the program while the dialog was open are not acted on, and no
    // key or button is left looking held down.
    if (pencere_) pencere_->bekleyen_girdiyi_at();
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    io.ClearInputKeys();
    io.ClearInputCharacters();
    for (bool& d : io.MouseDown) d = false;
}

// ============================================================================================
// 3. Opening
// ============================================================================================

void Uygulama::dosya_ac(const fs::path& yol) {
    const std::optional<Bicim> bicim = Bicim::uzantidan(yol);
    if (!bicim || *bicim == Bicim::Stl) {
        hata("Desteklenmeyen dosya türü.");
        return;
    }
    if (*bicim == Bicim::Yerel) {
        try {
            if (auto acildi = oturum.belge_ac(yol); !acildi) return hata(std::move(acildi).hata());
        } catch (const std::bad_alloc&) {
            return hata(dosya::DosyaHatasi::sistemden(ENOMEM).metin());
        }
        acilan_belgeye_gec();
        return;
    }
    // An exchange file becomes a new document in a fresh session; the current one comes back
    // untouched when the import fails.
    Oturum eski = std::move(oturum);
    oturum = Oturum::yeni();
    auto n = oturum.ice_aktar(yol);
    if (!n) {
        oturum = std::move(eski);
        return hata(std::move(n).hata());
    }
    oturum.belge.ad = belge_komutlari::kok(yol);
    acilan_belgeye_gec();
}

void Uygulama::acilan_belgeye_gec() {
    secim.clear();
    aktif_parca.reset();
    if (!oturum.belge.parcalar.empty()) aktif_parca = oturum.belge.parcalar.front().kimlik;
    // Ids start again in the new document: an open form, sketch, rename or analysis workbench
    // would act on an unrelated part or analysis. A solve running in the workbench runs out
    // unseen; its result goes nowhere. A remote job's mark goes too: its analysis id would name
    // an analysis of this document, whose solve would then be sent as the job's result.
    form.reset();
    form_hatasi.reset();
    taslak_duzenleyici.reset();
    yeniden_adlandir.reset();
    cae.reset();
    uzak_isler.sunucu_isi.reset();
    ++revizyon;
    sigdir();
}

// ============================================================================================
// 4. Saving, import and export
// ============================================================================================

bool Uygulama::kaydet(bool farkli) {
    if (!farkli && oturum.yol) return yola_kaydet(*oturum.yol, false);
    auto yol = yol_iste(oturum.belge.ad, YolIslemi::FarkliKaydet);
    if (!yol) return false;
    return yola_kaydet(std::move(*yol), true);
}

bool Uygulama::yola_kaydet(fs::path yol, bool diyalogdan) {
    yol = belge_komutlari::uzanti_ekle(std::move(yol), "tvn");
    // The file carries the new name; only a written file makes it the document's name (the
    // path and the saved state change only on success, in the session).
    std::string eski_ad = oturum.belge.ad;
    if (diyalogdan) oturum.belge.ad = belge_komutlari::kok(yol);
    auto yazildi = oturum.kaydet(yol);
    if (!yazildi) {
        oturum.belge.ad = std::move(eski_ad);
        hata(std::move(yazildi).hata());
        return false;
    }
    return true;
}

void Uygulama::yol_islemi(YolIslemi islem, const fs::path& yol) {
    switch (islem) {
    case YolIslemi::Ac: dosya_ac(yol); break;
    case YolIslemi::FarkliKaydet: yola_kaydet(yol, true); break;
    case YolIslemi::IceAktar: {
        auto n = oturum.ice_aktar(yol);
        if (!n) return hata(std::move(n).hata());
        if (!oturum.belge.parcalar.empty()) aktif_parca = oturum.belge.parcalar.back().kimlik;
        ++revizyon;
        sigdir();
        mesaj = fmt::format("{} gövde içe aktarıldı.", *n);
        break;
    }
    case YolIslemi::DisaAktar: {
        const fs::path hedef = belge_komutlari::uzanti_ekle(yol, "step");
        auto yazildi = oturum.disa_aktar(hedef);
        if (!yazildi) return hata(std::move(yazildi).hata());
        mesaj = "Dışa aktarıldı: " + belge_komutlari::metin(hedef);
        break;
    }
    }
}

// ============================================================================================
// 5. New document, open, exit
// ============================================================================================

void Uygulama::belge_istegi(BekleyenIs islem, Pencere& pencere) {
    if (oturum.degisti)
        bekleyen = islem;
    else
        bekleyeni_yap(islem, pencere);
}

void Uygulama::bekleyeni_yap(BekleyenIs islem, Pencere& pencere) {
    switch (islem) {
    case BekleyenIs::Yeni:
        oturum.belgeyi_kur(model::Belge::varsayilan(), std::nullopt);
        acilan_belgeye_gec();
        kamera = Kamera::baslangic(kamera.perspektif);  // an empty document: the starting view
        break;
    case BekleyenIs::Ac:
        if (auto yol = yol_iste(oturum.belge.ad, YolIslemi::Ac)) dosya_ac(*yol);
        break;
    case BekleyenIs::Cikis:
        kapatma_onaylandi = true;
        pencere.kapat();
        break;
    case BekleyenIs::Yok: break;
    }
}
