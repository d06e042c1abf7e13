// cae.h — the open analysis workbench: its state, its running solve, the actions its panel
// queues, and the result legend.
//
// The workbench keeps only the id of the analysis it shows; every frame the panel edits a fresh
// copy of the stored definition and sends changes back as queued `Eylem` values, which
// `Uygulama::cae_eylemleri` carries out after the panel. It owns what belongs to the open view:
// the panel's error text, the running solve (`CozumIsi`), the decoded stored result and the
// choices of the result view.
//
// The workbench's place in the frame is in cae.cpp: opening it (`Uygulama::cae_ac`), the
// hand-off of a finished solve (`cozum_yokla`), the right panel (`cae_paneli`), the actions
// queued while the panel was drawn (`cae_eylemleri`) and the result display of the 3D view
// (`sonucu_gosterilen_parca`, `sonuc_gosterimi`).
//
// Thread rules for everything built here:
//   - only the UI thread touches `Oturum`, `Uygulama` and `Cae`;
//   - the solve thread owns its input (the analysis and a deep copy of the part's body) and
//     shares with the workbench only the three members of `CozumIsi` marked shared: the stage
//     text and the outcome slot behind their mutexes, the cancel flag as an atomic;
//   - it writes its outcome once, then asks for a repaint through the shared `Uyandirici`;
//     the next frame takes the outcome over (`cozum_yokla`);
//   - no worker is joined: a solve whose workbench was closed or replaced runs out on its own
//     and its outcome is dropped with the slot;
//   - no exception leaves the thread: every failure becomes a text in the slot.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "arka_is.h"
#include "cae_cozum.h"
#include "cae_oturum.h"
#include "korumali.h"
#include "model.h"
#include "modelleme/form.h"
#include "netice.h"
#include "sonuc.h"
#include "tanim.h"
#include "uyandirici.h"

// The workbench tab; the ordinal is the stored byte.
enum class Sekme : std::uint8_t { Tanim = 0, Sonuc = 1 };

// How the solve thread is started: `pthread_create` in the program; tests hold, fail or defer
// the start through their own.
using IsParcacigiBaslatici = arka_is::Baslatici;

// The stage text the panel shows from the click on "İptal" until the solve's outcome arrives.
inline constexpr const char* kIptalEdiliyor = "İptal ediliyor…";

// A running solve. The three shared members are held jointly by the workbench and the solve
// thread; dropping a `CozumIsi` releases the workbench's references only: it neither stops nor
// informs the thread.
struct CozumIsi {
    std::uint64_t analiz = 0;  // the analysis being solved
    std::uint64_t imza = 0;    // its input signature at the start; stored with the result
    // Shared: the current stage text, written by the thread; starts as "Başlatılıyor".
    Paylasilan<std::string> ilerleme;
    // Shared: the cancel request, set by the UI, read by the solve body, the mesher and the
    // driver (`cae_cozum::cozumle`); while it is set the panel shows "İptal ediliyor…".
    std::shared_ptr<std::atomic<bool>> iptal;
    // Shared: empty until the thread ends; then the result or an error text.
    Paylasilan<std::optional<Netice<Sonuc>>> sonuc;
    // When the solve started; the panel shows the whole seconds since then.
    std::chrono::steady_clock::time_point baslangic;
    // The document (`Oturum::belge_no`) the solve belongs to: an outcome arriving in another
    // document is dropped.
    std::uint64_t belge_no = 0;
};

// The decoded stored result of the open analysis.
struct SonucOnbellegi {
    std::shared_ptr<const Sonuc> sonuc;
    // The stored bytes it was decoded from. Held, so their address cannot be reused by other
    // bytes while it is compared.
    model::PaylasilanBaytlar kaynak;
    bool guncel = false;  // the current flag of the last `Cae::sonuc` call
};

// What `Cae::sonuc` answers: the decoded result and whether it is current.
struct GosterilenSonuc {
    std::shared_ptr<const Sonuc> sonuc;
    bool guncel = false;
};

// The open workbench. Opening gives each field the value noted beside it.
struct Cae {
    // The condition whose editor is open in the definitions tab (none).
    std::optional<std::size_t> secili_kosul;
    // The workbench's error text, shown in red under the panel's header (none), and the input
    // signature (`cae_oturum::imza`) of the analysis it was made from (none: the error is kept
    // until replaced). Like a stored result, an error belongs to its inputs: once the
    // definition or the part changes, `hatayi_yokla` drops it.
    std::optional<std::string> hata;
    std::optional<std::uint64_t> hata_imzasi;
    // When the workbench was opened; the clock of the mode animation (now).
    std::chrono::steady_clock::time_point acilis;
    // The running solve (none).
    std::optional<CozumIsi> cozum_isi;
    // The decoded stored result (none).
    std::optional<SonucOnbellegi> onbellek;
    // The open analysis.
    std::uint64_t analiz = 0;
    // The shown scalar field and mode (0, 0).
    std::size_t gosterilen_alan = 0;
    std::size_t secili_mod = 0;
    // Counts up whenever something the 3D view draws for the workbench changes (1).
    std::uint64_t gosterim_sayaci = 1;
    // The deformation scale of the result view (1).
    float abartma = 1.0f;
    // The shown tab (Tanim, or Sonuc when the stored result is current).
    Sekme sekme = Sekme::Tanim;
    bool sekil_degisimi = true;  // "Şekil değişimini göster"
    bool canlandir = false;      // "Canlandır"
    bool ag_cizgileri = true;    // "Ağ çizgileri"

    // The first stored result of the open analysis, decoded once and cached. Decodes only when
    // the cache is empty or came from other bytes, and only while the analysis exists (each
    // decode adds 1 to `gosterim_sayaci`); a failed decode leaves its text in `hata`, keeps the
    // cache and answers none. The current flag is computed anew on every call.
    std::optional<GosterilenSonuc> sonuc(const model::Belge& belge);

    // Shows the error made from the inputs with that signature.
    void hata_koy(std::string metin, std::optional<std::uint64_t> imza);
    // Drops the error when the open analysis is gone or its signature is no longer the one the
    // error was made from.
    void hatayi_yokla(const model::Belge& belge);

    // Starts the solve of `girdi` on a detached thread "cae-cozum" with a 64 MiB stack. On
    // success `cozum_isi` holds the running solve (stage "Başlatılıyor", started now) and `hata`
    // is cleared. When the thread cannot be started nothing runs, the workbench is unchanged
    // and the error is "Çözüm başlatılamadı: {system text}".
    Netice<void> coz_baslat(cae_oturum::CozumGirdisi girdi, std::uint64_t imza,
                            std::uint64_t belge_no, std::shared_ptr<Uyandirici> uyandirici,
                            cae_cozum::Surucu surucu, const IsParcacigiBaslatici& baslat);
};

// One action queued by the panel while it draws, carried out after it.
struct Eylem {
    // Replace the stored analysis of the same id by the edited copy.
    struct Guncelle {
        tanim::Analiz analiz;
        bool operator==(const Guncelle&) const = default;
    };
    // Start the solve of the open analysis.
    struct Coz {
        bool operator==(const Coz&) const = default;
    };
    // Delete the open analysis and close the workbench.
    struct Sil {
        bool operator==(const Sil&) const = default;
    };
    // Close the workbench.
    struct Kapat {
        bool operator==(const Kapat&) const = default;
    };
    // Replace the selection.
    struct Sec {
        std::vector<form::Secim> secim;
        bool operator==(const Sec&) const = default;
    };
    // Copy the open analysis's settings to an existing or a new analysis.
    struct Kopyala {
        cae_oturum::KopyaHedefi hedef;
        bool operator==(const Kopyala&) const = default;
    };
    using Deger = std::variant<Guncelle, Coz, Sil, Kapat, Sec, Kopyala>;

    Deger deger;

    template <class T>
        requires std::is_constructible_v<Deger, T&&> &&
                 (!std::is_same_v<std::remove_cvref_t<T>, Eylem>)
    Eylem(T&& t) : deger(std::forward<T>(t)) {}

    bool operator==(const Eylem&) const = default;
};

// The legend and maximum marker of the result display, rebuilt with the result surface.
struct Lejant {
    std::string baslik;                          // title
    std::string birim_metni;                     // unit text, empty for none
    float en_kucuk = 0, en_buyuk = 0;            // lowest and highest shown value
    std::optional<std::array<float, 3>> isaret;  // position of the highest value
};
