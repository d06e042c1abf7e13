// oturum.h — the modelling session (`Oturum`): the one object through which a document is
// edited. Fields, creation and installation, undo and redo, part and feature edits, queries;
// regeneration (yeniden.cpp), picking (secim.cpp), files (oturum_dosya.cpp) and analyses
// (cae_oturum.cpp) are defined in their own files.
//
// Every edit is one undo step (`adim`): a whole-document snapshot taken before it changes
// anything, kept once the change and its regeneration have succeeded. A failed lookup returns
// its message first, so it changes nothing and takes no step. An edit that runs out of memory
// is undone as a whole and says "Bellek yetersiz". The undo and redo snapshots together stay
// within a memory budget (`geri_butcesi`), the oldest going first. All operations run on the
// UI thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cizim.h"
#include "mesajlar.h"
#include "model.h"
#include "netice.h"
#include "occ/occ.h"
#include "okuyucu.h"
#include "secim.h"
#include "sinir_kutusu.h"
#include "yeniden.h"

// The label of a feature kind ("Kutu", "Ekstrüzyon kesme", …): new features are named with it.
std::string tur_etiketi(const model::Tur& tur);

// --- files: save, import, export ---
// The kind of a file, told from its extension (ASCII case ignored): "tvn" native, "step"/"stp",
// "iges"/"igs", "stl", "brep"/"brp".
struct Bicim {
    enum Tur : std::uint8_t { Yerel, Step, Iges, Stl, Brep };
    Tur tur;
    constexpr Bicim(Tur t) : tur(t) {}
    friend constexpr bool operator==(Bicim, Bicim) = default;
    // None for any other extension, a name without one, or a dot-file such as ".step".
    static std::optional<Bicim> uzantidan(const std::filesystem::path& yol);
};

struct Oturum {
    using Renk = std::array<float, 3>;
    // The colour a new part takes when `once` parts stand before it (the palette repeats after 8).
    static Renk palet_rengi(std::size_t once);

    // An undo or redo snapshot: the document as it was, with the estimate of its memory
    // (model::bellek_boyu; 0 when it was taken without a budget).
    struct Anlik : model::Belge {
        std::size_t boyut = 0;
    };

    CizimDuzenleyici cizim_duzenleyici;
    model::Belge belge;
    std::vector<Anlik> geri;   // undo snapshots, oldest first
    std::vector<Anlik> ileri;  // redo snapshots, most recently undone last
    // The bytes that the undo and redo snapshots together may hold: one eighth of physical
    // memory. None: no budget, and snapshots are not measured (only the cap of steps holds).
    std::optional<std::size_t> geri_butcesi = varsayilan_geri_butcesi();
    // A notice for the user from an operation that did its work all the same (the history was
    // cut short, memory ran out); the desktop shows it and clears it.
    std::optional<std::string> bildirim;
    // Test hook: runs inside every edit after its change and regeneration, before the step is
    // kept; a test throws std::bad_alloc from it to exercise the way back.
    std::function<void()> adim_kancasi;
    std::optional<std::filesystem::path> yol;
    std::map<std::uint64_t, ParcaSonucu> parca_sonuclari;
    std::map<std::uint64_t, std::shared_ptr<const occ::Ag>> aglar;
    double ag_carpani = 0.0015;  // display deflection per mm of bounding-box diagonal
    double ag_acisi = 0.35;      // angular display deflection, radians
    // Seconds one regeneration may take (every part of an open, undo or redo; the part of an
    // edit); features reached after it fail.
    double yeniden_kurma_suresi = yeniden::kYenidenKurmaSuresi;
    bool degisti = false;
    // Which document this is: a new number, unique in the process, for every created or
    // installed document (`yeni`, `belgeyi_kur`, so also `yeni_belge`); undo, redo, import and
    // save keep it. A solve started in one document recognises another by it.
    std::uint64_t belge_no = 0;
    // What the geometry reader made of the blobs that the installed document's imported-body
    // features refer to; regeneration decodes the verified bytes or reports the refusal. Blobs
    // made by an import are the reader's own output; their record only holds the body with the
    // display mesh the reader made, so that regeneration need not mesh it again.
    okuyucu::EkKayitlari ek_kayitlari;

    static constexpr std::size_t kEnFazlaGeri = 60;
    static std::size_t varsayilan_geri_butcesi();

    // ---- creation and installation
    static Oturum yeni();
    // Installs a document: has the geometry reader verify the blobs its imported-body features
    // refer to (okuyucu::govdeleri_dogrula, under `ayarlar`), drops both stacks, clears
    // `degisti`, raises the id counter above every id in the document (to at least 1, and to
    // at most model::kKimlikSiniri, without wrapping), and regenerates every part. A refused
    // blob fails its features; the document is installed all the same.
    void belgeyi_kur(model::Belge belge, std::optional<std::filesystem::path> yol,
                     const okuyucu::Ayarlar& ayarlar = {});
    // The same with the blobs already verified: `kayitlar` is what okuyucu::govdeleri_dogrula
    // made of this very document (on another thread, say), taken as it is.
    void belgeyi_kur(model::Belge belge, std::optional<std::filesystem::path> yol,
                     okuyucu::EkKayitlari kayitlar);
    void yeni_belge();

    // ---- undo and redo
    // Runs `degistir` (changes the document, regenerates what it changed, returns a Netice) as
    // one undo step. The snapshot of the document is taken first and kept when `degistir`
    // succeeds: the redo stack is emptied, the oldest undo steps are dropped until the stack
    // and the new step fit in the budget, and `degisti` is set. A snapshot larger than the
    // whole budget is not kept: the edit stands without an undo step, both stacks are empty
    // and `bildirim` says so. When `degistir` fails, or anything runs out of memory ("Bellek
    // yetersiz", also left in `bildirim`), the document, the regeneration results of the parts
    // it touched, `degisti` and both stacks are as before. While it runs, the snapshot is
    // held beside the stacks (at most one step beyond the budget). Inside another step it
    // simply runs `degistir`.
    template <class F>
    auto adim(F&& degistir) -> std::invoke_result_t<F&>;
    // Keeps the document as it is now as the newest undo step, as a successful `adim` does.
    // Throws std::bad_alloc, with nothing changed, when memory runs out.
    void geri_noktasi();
    // Undo and redo. The document they replace goes onto the other stack, within the budget
    // (the oldest undo steps go first, then the farthest redo steps; a step larger than the
    // budget is dropped and `bildirim` says so). Out of memory, everything goes back as it was
    // and `bildirim` says "Bellek yetersiz".
    void geri_al();
    void yinele();
    // The bytes held by both stacks, by the snapshots' estimates.
    std::size_t gecmis_boyu() const;

    // ---- parts
    // The new part's id; "kimlik sınırına ulaşıldı" or "Bellek yetersiz", with nothing changed.
    Netice<std::uint64_t> parca_ekle(std::optional<std::string> ad);
    Netice<void> parca_ayarla(std::uint64_t parca, std::optional<std::string> ad,
                              std::optional<Renk> renk, std::optional<bool> gorunur);
    Netice<void> parca_sil(std::uint64_t parca);

    // ---- features
    // Adds a feature to the target part (a new part when there is none); (part id, feature id).
    Netice<std::pair<std::uint64_t, std::uint64_t>> ozellik_ekle(std::optional<std::uint64_t> hedef,
                                                                 std::optional<std::string> ad,
                                                                 model::Tur tur);
    Netice<void> ozellik_degistir(std::uint64_t parca, std::uint64_t ozellik,
                                  std::optional<std::string> ad, std::optional<model::Tur> tur);
    Netice<void> bastir(std::uint64_t parca, std::uint64_t ozellik, bool bastirildi);
    Netice<void> ozellik_tasi(std::uint64_t parca, std::uint64_t ozellik, std::int32_t kayma);
    Netice<void> ozellik_sil(std::uint64_t parca, std::uint64_t ozellik);

    // ---- queries
    const std::vector<OzellikHatasi>& hatalar(std::uint64_t parca) const;
    // Volume, area, centre of mass x y z, bounding box min x y z, max x y z.
    Netice<std::array<double, 11>> ozellikler(std::uint64_t parca) const;
    Netice<model::Eksen> yuz_duzlemi(std::uint64_t parca, std::int32_t yuz) const;
    // The box of the visible parts' display meshes; none when nothing is drawn.
    std::optional<SinirKutusu> sinir_kutusu() const;

    // ---- regeneration (yeniden.cpp)
    void parca_hesapla(std::uint64_t parca);
    void hepsini_hesapla();
    // Regenerates the parts in the given order under one deadline (yeniden_kurma_suresi).
    void parcalari_hesapla(const std::vector<std::uint64_t>& parcalar);

    // ---- picking (secim.cpp): the nearest face or edge hit by a ray; the edge pick radius at
    // distance t along the ray is a·t + b.
    std::optional<Isabet> isin_secimi(const std::array<double, 3>& baslangic,
                                      const std::array<double, 3>& dogrultu, SecimKipi kip,
                                      double a, double b) const;

    // --- files: save, import, export (oturum_dosya.cpp) ---
    // Saves the document through a temporary file and a rename; on success `yol` becomes the
    // path and `degisti` is cleared. A failure leaves the target file, `yol` and `degisti` as
    // they were.
    Netice<void> kaydet(const std::filesystem::path& hedef);
    // Opens a native document file as the document (the desktop's Open): reads it
    // (dosya::belge_dosyasi_oku: a regular file within the whole-file budget, refused after its
    // first bytes when they are not the magic), decodes it and installs it with belgeyi_kur. The failure text is shown as it
    // is ("dosya hatası: …", "dosya biçimi hatalı: …"); a failure changes nothing.
    Netice<void> belge_ac(const std::filesystem::path& dosya_yolu,
                          const okuyucu::Ayarlar& ayarlar = {});
    // Imports the bodies of a STEP, IGES or BREP file as new parts, in one undo step; returns
    // the number of bodies. The file is read, and every body display-meshed once, by the
    // geometry reader (okuyucu::dosya_oku, under `ayarlar`, with a wall-clock limit of 60 s +
    // 2 s per MiB of the file). A failure changes nothing.
    Netice<std::size_t> ice_aktar(const std::filesystem::path& kaynak,
                                  const okuyucu::Ayarlar& ayarlar = {});
    // Writes the visible parts' bodies to a STEP, IGES, STL or BREP file; changes nothing.
    Netice<void> disa_aktar(const std::filesystem::path& hedef) const;
    // The visible parts' bodies as one shape: the body itself when there is one, else a
    // compound of them side by side.
    Netice<occ::Sekil> birlesik_govde() const;
    // The chordal deflection of an STL export: half the display deflection of a body whose
    // bounding-box diagonal is `kosegen` (none: the body could not be measured).
    static double stl_sapmasi(std::optional<double> kosegen, double ag_carpani);

    // --- analyses ---
    // Stores the bytes of a finished solve as the one stored result of analysis `analiz`, with
    // the input signature `imza`, after the other stored results; sets `degisti` but takes no
    // undo checkpoint. False, with nothing changed, when no analysis has that id.
    // Defined in cae_oturum.cpp with the other analysis operations.
    bool sonuc_kaydet(std::uint64_t analiz, std::uint64_t imza, model::PaylasilanBaytlar veri);

private:
    // Parts regenerated or dropped inside the running step, so that its way back can
    // regenerate them again; none outside a step.
    std::optional<std::vector<std::uint64_t>> adim_parcalari_;

    // Appends a new part (id from the counter, default name and palette colour) and
    // regenerates it; the caller has made sure an id is left.
    std::uint64_t parca_olustur(std::optional<std::string> ad);
    // Notes that the running step regenerates or drops the part.
    void adimda_degisen(std::uint64_t parca);
    // The steps of `adim`: the measured snapshot; putting the document and the touched parts
    // back; keeping the snapshot.
    Anlik anlik_al();
    void adimi_geri_cevir(Anlik once) noexcept;
    void adimi_kaydet(Anlik once) noexcept;
    // Drops the oldest undo steps, then the farthest redo steps, until both stacks together
    // hold at most `sinir` bytes.
    void gecmisi_kirp(std::size_t sinir) noexcept;

    model::Parca* parca_bul(std::uint64_t kimlik);
    // The part and the position of its feature, or "parça bulunamadı" / "özellik bulunamadı".
    Netice<std::pair<model::Parca*, std::size_t>> ozellik_bul(std::uint64_t parca,
                                                              std::uint64_t ozellik);
    // Undo and redo: the newest snapshot of `kaynak` becomes the document, which goes onto `hedef`.
    void yigindan_al(std::vector<Anlik>& kaynak, std::vector<Anlik>& hedef);
};

template <class F>
auto Oturum::adim(F&& degistir) -> std::invoke_result_t<F&> {
    if (adim_parcalari_) return degistir();
    std::optional<Anlik> once;
    try {
        once.emplace(anlik_al());
        geri.reserve(geri.size() + 1);  // so that keeping the snapshot cannot fail
        adim_parcalari_.emplace();
        auto sonuc = degistir();
        if (sonuc && adim_kancasi) adim_kancasi();
        if (!sonuc) {
            adimi_geri_cevir(std::move(*once));
            return sonuc;
        }
        if (geri_butcesi && once->boyut > *geri_butcesi) bildirim = mesaj::kGecmisKisaldi;
        adimi_kaydet(std::move(*once));
        return sonuc;
    } catch (const std::bad_alloc&) {
        if (once) adimi_geri_cevir(std::move(*once));
        adim_parcalari_.reset();
        bildirim = mesaj::kBellekYetersiz;  // short enough to need no allocation
        return Hata{std::string(mesaj::kBellekYetersiz)};
    } catch (...) {
        // Any other failure leaves the same state behind and goes on to the caller.
        if (once) adimi_geri_cevir(std::move(*once));
        adim_parcalari_.reset();
        throw;
    }
}
