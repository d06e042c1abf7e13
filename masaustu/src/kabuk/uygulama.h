// uygulama.h — the application object and its per-frame update.
//
// `Uygulama` holds the modelling session, all UI state that outlives a frame, the camera and
// its shares of the three states used by other threads (renderer, account, remote jobs). The
// creation step `Uygulama::olustur` builds it once the window exists; the frame loop then calls
// `update` once per frame. Everything here runs on the UI thread.
//
// `revizyon` counts changes to what the 3D view draws from the model, the selection, the
// selection mode or the analysis display; camera moves never change it. Every place that
// changes one of those increments it by one.
//
// Where the members are defined:
//   uygulama.cpp         creation, the frame's order of steps, shortcuts, undo, status bar
//   belge_komutlari.cpp  new, open, save, import, export and the unsaved-changes rule
//   pencereler.cpp       message, unsaved-changes, rename and About windows
//   menu.cpp             the menu bar
//   arac_cubugu.cpp      the toolbar: new part, selection mode, feature tools
//   model_agaci.cpp      the model tree and its queued actions
//   form.cpp             the feature form
//   taslak.cpp           the sketch editor panel; taslak_tuvali.cpp its canvas in the view
//   gorunum.cpp          the 3D view: navigation, picking and selection, hand-over, paint
//   cae.cpp              the analysis workbench
//   uzak_isler.cpp       remote jobs (isler/)
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cae/cae.h"
#include "gorunum/cizici.h"
#include "gorunum/gorunum.h"
#include "gorunum/kamera.h"
#include "hesap.h"
#include "isler/isler_penceresi.h"
#include "isler/uzak_isler.h"
#include "kabuk/cerceve.h"
#include "kabuk/dongu.h"
#include "kabuk/dosya_secici.h"
#include "modelleme/form.h"
#include "modelleme/model_agaci.h"
#include "modelleme/taslak.h"
#include "oturum.h"
#include "secim.h"
#include "sunucu_ayarlari.h"
#include "sunucu_isler.h"
#include "taslak_duzenleyici.h"

// Pending document action of the unsaved-changes window; the numbers are the stored byte.
enum class BekleyenIs : std::uint8_t { Yeni = 0, Ac = 1, Cikis = 2, Yok = 255 };

// Kind of file-path request of the file dialog.
enum class YolIslemi : std::uint8_t { Ac, FarkliKaydet, IceAktar, DisaAktar };

// State of the rename window after one frame.
enum class AdlandirmaSonucu { Acik, Onaylandi, Kapandi };

// The open rename window: the part and the name being edited.
struct AdlandirmaIstegi {
    std::uint64_t parca = 0;
    std::string ad;
    bool operator==(const AdlandirmaIstegi&) const = default;
};

class Uygulama : public KareIsleyici {
public:
    // --- Creation and the frame -------------------------------------------------------------
    // The creation step: theme, web-service settings from the environment and the account
    // state read from its file (with its refresh started), session, renderer state, projection
    // setting, camera, remote-job state, then the document named by the first argument (if
    // any; further arguments are ignored).
    static std::unique_ptr<Uygulama> olustur(Baglam& baglam, int argc, const char* const* argv);
    // The same with the web-service settings given (tests).
    static std::unique_ptr<Uygulama> olustur(Baglam& baglam, int argc, const char* const* argv,
                                             SunucuAyarlari ayarlar);

    // One frame (the fixed order of steps is in uygulama.cpp).
    void update(Pencere& pencere, const KareGirdisi& girdi) override;
    void kare_oncesi() override;
    bool surekli_ciz() const override;

    // --- Commands shared by the keyboard, the menus and the toolbar -------------------------
    void geri_al();
    void yinele();
    // Replaces the message window's text; a kernel text is shown as geometri_hatasi::goster
    // makes it.
    void hata(std::string mesaj);
    // Frames the visible parts.
    void sigdir();

    // (belge_komutlari.cpp) Saves to the document's path, or asks for one (always when
    // `farkli`); false when nothing was written.
    bool kaydet(bool farkli);
    std::optional<std::filesystem::path> yol_iste(const std::string& ad, YolIslemi islem);
    void dosya_ac(const std::filesystem::path& yol);
    // Applies a chosen path: open, save under it, import into the document, export.
    void yol_islemi(YolIslemi islem, const std::filesystem::path& yol);
    // New document, open or exit under the unsaved-changes rule: with unsaved changes only
    // `bekleyen` is set, else the action runs at once.
    void belge_istegi(BekleyenIs islem, Pencere& pencere);
    void bekleyeni_yap(BekleyenIs islem, Pencere& pencere);

    // --- Queries ----------------------------------------------------------------------------
    // The plane of the first selection entry with a face, whatever its part; none when the
    // selection has no face or that face is not planar.
    std::optional<model::Eksen> secili_yuz_duzlemi() const;
    // The stored service token (none while signed out).
    std::optional<std::string> jeton() const;
    bool parca_var(std::uint64_t kimlik) const;

    // --- Modelling workbench ----------------------------------------------------------------
    // (arac_cubugu.cpp) Toolbar actions: a new active part; a selection-mode button (a second
    // click on the current mode returns to smart); a feature tool by its key, which opens the
    // form with the kind's defaults.
    void yeni_parca();
    void secim_modu_sec(SecimKipi kip);
    void ozellik_araci(std::string_view anahtar);
    // (model_agaci.cpp) Carries out queued tree actions in order.
    void agac_isleri(std::vector<agac::Is> isler);
    // (taslak_tuvali.cpp) While a sketch is edited: the cursor and the clicks of the view
    // rectangle `d` (hovered or not), after navigation; the sketch's lines, appended after the
    // view's own auxiliary lines.
    void taslak_tuvali(const Dikdortgen& d, bool uzerinde);
    void taslak_cizgileri(std::vector<taslak_duzenleyici::Cizgi>& cizgiler) const;

    // --- 3D view ----------------------------------------------------------------------------
    // (gorunum.cpp) Axes, selected and hovered edges and vertex crosses of this frame.
    gorunum::YardimciCizgiler yardimci_cizgiler() const;

    // --- Analysis workbench -----------------------------------------------------------------
    // (cae.cpp) Opens the workbench on an analysis of the document.
    void cae_ac(std::uint64_t analiz);
    // Carries out the workbench actions in list order, each seeing the effects of the ones
    // before it; `revizyon` +1 after every action.
    void cae_eylemleri(std::vector<Eylem> eylemler);
    // The hand-off of a finished solve (in the frame's workbench step, before the panel): takes
    // the outcome of the running solve over, if it has arrived. Public so that tests take it
    // over without the panel, which closes a workbench whose analysis is gone in the same frame.
    void cozum_yokla();
    // (uzak_isler.cpp) Ends the remote job whose analysis was being solved here: with no
    // error after a stored result, else with the failure text. Calls `uzak_isler.kaydedici` first.
    void sunucu_isini_bitir(std::uint64_t analiz, std::optional<std::string> hata);
    // The part whose analysis result is drawn in its place (left out of the part hand-over):
    // the analysed part while the results tab shows a decodable result of an existing
    // analysis. Decided once per frame by the view, before the part hand-over; the same
    // decoded result is kept for `sonuc_gosterimi`.
    std::optional<std::uint64_t> sonucu_gosterilen_parca();
    // The analysis result display; with the workbench closed it removes a shown surface.
    void sonuc_gosterimi();
    // True while the results tab animates the mode shape of the shown result.
    bool cae_canlandiriyor() const;

    // --- Remote jobs ------------------------------------------------------------------------
    // (uzak_isler.cpp) Carries out what the jobs window asked for, in order: close, sign in,
    // then with a token refresh, download, deletion (each under the transfer start rule).
    void is_isteklerini_yap(isler_penceresi::Istekler istekler);

    // --- Fields: the model ------------------------------------------------------------------
    Oturum oturum;
    std::optional<std::uint64_t> aktif_parca;
    std::optional<Isabet> uzerindeki;
    std::optional<form::Form> form;
    std::optional<taslak_duzenleyici::TaslakDuzenleyici> taslak_duzenleyici;
    std::optional<Cae> cae;
    std::vector<form::Secim> secim;

    // --- Fields: texts and windows ----------------------------------------------------------
    std::optional<std::string> form_hatasi;
    std::optional<std::string> mesaj;
    std::optional<Lejant> lejant;
    std::optional<AdlandirmaIstegi> yeniden_adlandir;
    bool kapatma_onaylandi = false;
    bool hakkinda_acik = false;
    // The user was told that the settings folder is not private (said once in a run).
    bool ayar_guvensiz_bildirildi = false;
    BekleyenIs bekleyen = BekleyenIs::Yok;
    SecimKipi secim_modu = SecimKipi::Akilli;

    // --- Fields: the view -------------------------------------------------------------------
    Kamera kamera;
    Paylasilan<Cizici> cizici;
    std::uint64_t revizyon = 1;
    std::uint64_t cizilen_revizyon = 0;
    std::uint64_t kontur_anahtari = 0;
    // Where the current primary-button box drag began, in points.
    std::optional<std::array<float, 2>> kutu_baslangici;
    // The panel frames (their widths persist between frames).
    cerceve::Cerceveler cerceveler;
    // The native file dialog: zenity in the program, a fake in tests.
    std::unique_ptr<DosyaSecici> dosya_secici = std::make_unique<ZenitySecici>();

    // --- Fields: shared with workers --------------------------------------------------------
    Paylasilan<Hesap> hesap;
    Baglam* baglam = nullptr;
    SunucuAyarlari sunucu_ayarlari;  // copied into every web-service worker

    // --- Remote jobs: the job state shared with the transfer workers, the job mark, the jobs
    // window's flag and the recorder seam (isler/uzak_isler.h) -------------------------------
    UzakIsler uzak_isler;

    // --- Seams of the analysis workbench (the program keeps the defaults) ------------------
    // The analysis driver of the solve thread.
    cae_cozum::Surucu cozum_surucusu = cozum::coz;
    // Starts the solve thread.
    IsParcacigiBaslatici is_baslatici = pthread_create;

private:
    Uygulama(Oturum oturum, Paylasilan<Cizici> cizici, Kamera kamera, Paylasilan<Hesap> hesap);

    // The repaint handle a worker keeps: the loop's, or (without a loop, in tests) one of its
    // own that wakes nothing.
    std::shared_ptr<Uyandirici> uyandirici() const;

    // --- Steps of the frame (uygulama.cpp) --------------------------------------------------
    void kisayollar(const KareGirdisi& girdi, Pencere& pencere);
    void durum_cubugu();
    void isci_mesajlari();
    void yeniden_adlandirma();

    // --- Bodies of the panels, windows and take-overs, each called at its place -------------
    void menu();
    void arac_cubugu();
    void agac();
    taslak::Sonuc taslak_paneli();
    void taslak_sonucunu_uygula(taslak_duzenleyici::TaslakDuzenleyici duzenleyici, bool bitir);
    form::Sonuc form_paneli(const std::optional<model::Eksen>& secili_duzlem);
    void form_sonucunu_uygula();
    void taslagi_ac();
    void mesaj_penceresi();
    void kaydedilmemis_penceresi(Pencere& pencere);
    AdlandirmaSonucu yeniden_adlandirma_penceresi(AdlandirmaIstegi& istek);
    void hakkinda_penceresi();

    // --- The 3D view (gorunum.cpp): the frame and its four steps, in order ------------------
    void gorunum();
    void gorunumde_gezin(const gorunum::Kare& k);
    void gorunumde_sec(const gorunum::Kare& k);
    void gorunume_teslim(const gorunum::Kare& k);
    void gorunumu_boya(const gorunum::Kare& k);

    // --- Analysis workbench (cae.cpp) -------------------------------------------------------
    // The panel; it returns the actions it queued.
    std::vector<Eylem> cae_paneli();
    // One action of `cae_eylemleri`.
    void cae_eylemi(Eylem eylem);

    // --- Remote jobs (uzak_isler.cpp) -------------------------------------------------------
    // The frame's job step: a waiting upload started when no transfer runs and a token is
    // stored (`bekleyen_gonderimi_baslat`); then the take-over of a downloaded job.
    // The job mark is dropped first when its account is no longer the signed-in one.
    void uzak_isler_adimi();
    void bekleyen_gonderimi_baslat();
    void sunucu_isini_devral(IndirilenIs is);
    // The signed-in account and its token, read in one lock; none while signed out.
    std::optional<AcikHesap> acik_hesap() const;
    // Drops the job mark, never to send anything for it, and says so (`kGonderilmedi`).
    void sunucu_isini_birak();
    void isler_penceresi();

    // --- Document helpers (belge_komutlari.cpp) ---------------------------------------------
    // Writes the document to `yol` (".tvn" added when it has no extension); a path from the
    // dialog renames the document to its stem first. Failures go to the message window.
    bool yola_kaydet(std::filesystem::path yol, bool diyalogdan);
    // After a document was opened or a new one made: selection cleared, first part active, form,
    // sketch editor, rename request and analysis workbench closed, a remote job's mark dropped,
    // new revision, view fitted.
    void acilan_belgeye_gec();
    // Drops the input that arrived while a dialog blocked the frame.
    void girdiyi_birak();

    // --- State of the running frame ---------------------------------------------------------
    // The window and input of the running frame (set at its start).
    Pencere* pencere_ = nullptr;
    const KareGirdisi* girdi_ = nullptr;
    // The paint callback's payload of the last laid-out frame; replaced in the next frame,
    // after the frame that carried it was rendered.
    std::unique_ptr<cizici::Boyama> boyama_;
    // The status bar's measurement of the active part, kept per (part id, revizyon).
    struct Olcu {
        std::uint64_t parca = 0;
        std::uint64_t revizyon = 0;
        std::optional<std::pair<double, double>> hacim_alan;
    };
    std::optional<Olcu> olcu_;
    // The view's decision of this frame (`sonucu_gosterilen_parca`): the result it shows.
    std::shared_ptr<const Sonuc> gosterilen_sonuc_;
    // The part left out of the last part hand-over; a change hands the parts over again.
    std::optional<std::uint64_t> teslim_haric_;
};
