// oturum.cpp — the modelling session.
//
// Index
//   1. Names, labels and the part palette
//   2. Creation, installation, undo and redo
//   3. Part edits
//   4. Feature edits
//   5. Queries
#include "oturum.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <variant>

#include "dosya.h"
#include "mesajlar.h"
#include "metin.h"
#include "om.h"

// ---------------------------------------------------------------- 1. Names, labels, palette

namespace {

using mesaj::kOzellikYok;
using mesaj::kParcaYok;
using mesaj::kSonsuzSayi;
// Shared by the queries at the end for two cases they do not tell apart: a part with no stored
// result and a part whose result has no body.
const char* const kGovdeYok = "parçada gövde yok";

// A colour is copied into the part when it is created, so changing this table affects only parts
// made afterwards.
constexpr std::array<Oturum::Renk, 8> kPalet{{{0.62f, 0.7f, 0.8f},
                                              {0.85f, 0.62f, 0.4f},
                                              {0.55f, 0.78f, 0.55f},
                                              {0.8f, 0.55f, 0.6f},
                                              {0.7f, 0.65f, 0.85f},
                                              {0.85f, 0.8f, 0.5f},
                                              {0.5f, 0.75f, 0.8f},
                                              {0.75f, 0.75f, 0.75f}}};

// The label of a feature kind, used to name new features.
std::string etiket(const model::Tur& tur) {
    using T = model::Tur;
    // A cut gets a label of its own, so ozellik_ekle numbers cuts and other extrusions separately.
    if (const auto* e = tur.al<T::Ekstruzyon>())
        return e->islem == model::Islem::Cikar ? "Ekstrüzyon kesme" : "Ekstrüzyon";
    if (const auto* d = tur.al<T::Dondurme>())
        return d->islem == model::Islem::Cikar ? "Döndürme kesme" : "Döndürme";
    // Indexed by the kind's ordinal; the extrusion and the revolution are named above.
    static constexpr std::array<const char*, 16> etiketler{
        "Kutu", "Silindir", "Koni", "Küre", "Simit", "", "", "Delik", "Radyus", "Pah", "Kabuk",
        "Doğrusal desen", "Dairesel desen", "Ayna", "Taşı/Döndür", mesaj::kIceAktarilanGovde};
    // The table is indexed by position, so a new kind must get its label at the same place as in
    // the variant. The assertion catches a wrong count but not a wrong order.
    static_assert(etiketler.size() == std::variant_size_v<model::Tur::Deger>,
                  "one label per feature kind");
    return etiketler[tur.sira()];
}

// Every name given by a caller passes through here before it is stored in the document.
std::string ad_onar(const std::string& ad) { return metin::utf8_onar(ad); }

}  // namespace

std::string tur_etiketi(const model::Tur& tur) { return etiket(tur); }

// ---------------------------------------------------------------- 2. Creation, installation, undo

namespace {

// The next document number of the process; the first is 1.
std::uint64_t sonraki_belge_no() {
    // Relaxed order is enough because only uniqueness matters, and no other data is published
    // through the counter. fetch_add returns the old value, hence the + 1.
    static std::atomic<std::uint64_t> sayac{0};
    return sayac.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Oturum Oturum::yeni() {
    Oturum o{};
    o.belge_no = sonraki_belge_no();
    return o;
}

void Oturum::belgeyi_kur(model::Belge yeni_belge, std::optional<std::filesystem::path> yeni_yol,
                         const okuyucu::Ayarlar& ayarlar) {
    // Runs before any member changes, so an exception here leaves the old document in place. The
    // records are keyed by the addresses of the blob buffers; moving the document below moves only
    // the shared pointers, so the keys stay valid.
    ek_kayitlari = okuyucu::govdeleri_dogrula(yeni_belge, ayarlar, ag_carpani, ag_acisi);
    belge_no = sonraki_belge_no();
    belge = std::move(yeni_belge);
    yol = std::move(yeni_yol);
    degisti = false;
    // Snapshots hold whole documents, so an undo across this point would bring back the previous
    // document under the new number and path.
    geri.clear();
    ileri.clear();

    // A hand-made file may hold a counter at or below its ids; new ids must not repeat them.
    // Ids at or beyond the bound (a document that did not come through the file reader) only
    // leave the counter at the bound, where it hands out nothing.
    std::uint64_t sonraki = std::max<std::uint64_t>(belge.sonraki_kimlik, 1);
    // Raises the counter past one id: with the counter at 5, id 7 makes it 8. Clamping before the
    // + 1 keeps the largest 64-bit id from wrapping round to 0.
    const auto gor = [&](std::uint64_t k) {
        sonraki = std::max(sonraki, std::min(k, model::kKimlikSiniri - 1) + 1);
    };
    for (const model::Parca& p : belge.parcalar) {
        gor(p.kimlik);
        for (const model::Ozellik& oz : p.ozellikler) gor(oz.kimlik);
    }
    // Analyses draw on the same counter as parts and features, so their ids count too.
    for (const auto& a : belge.analizler) gor(a.kimlik);
    // The stored counter was the starting value and may itself lie beyond the bound; the lambda
    // clamps only ids.
    belge.sonraki_kimlik = std::min(sonraki, model::kKimlikSiniri);
    hepsini_hesapla();
}

void Oturum::yeni_belge() { belgeyi_kur(model::Belge{}, std::nullopt); }

std::size_t Oturum::varsayilan_geri_butcesi() {
    // One eighth of the physical memory: a machine with 16 GiB gives 2 GiB to undo and redo
    // together.
    return static_cast<std::size_t>(dosya::fiziksel_bellek() / 8);
}

std::size_t Oturum::gecmis_boyu() const {
    std::size_t b = 0;
    for (const Anlik& a : geri) b += a.boyut;
    for (const Anlik& a : ileri) b += a.boyut;
    return b;
}

namespace {

// Drops snapshots from the front of `yigin` while `toplam` (the bytes of both stacks) is above
// `sinir`.
void bastan_birak(std::vector<Oturum::Anlik>& yigin, std::size_t& toplam, std::size_t sinir) {
    // Counts first and erases once, so the remaining snapshots shift a single time. With sizes 40,
    // 30 and 20, a total of 90 and a limit of 45, the first two go and the total becomes 20. The
    // caller's total is updated, so the next stack is trimmed only if it is still too high.
    std::size_t n = 0;
    while (toplam > sinir && n < yigin.size()) toplam -= yigin[n++].boyut;
    yigin.erase(yigin.begin(), yigin.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

// Undo gives way first, from its oldest step. Only if that is not enough does redo lose snapshots,
// starting with the state furthest ahead of the present one.
void Oturum::gecmisi_kirp(std::size_t sinir) noexcept {
    std::size_t toplam = gecmis_boyu();
    bastan_birak(geri, toplam, sinir);
    bastan_birak(ileri, toplam, sinir);
}

// Copies the whole document, to be taken before the edit touches it. The size is measured only
// when there is a budget to compare it with.
Oturum::Anlik Oturum::anlik_al() {
    // Nothing is dropped yet: an edit that fails leaves both stacks as they were.
    return Anlik{belge, geri_butcesi ? model::bellek_boyu(belge) : 0};
}

// Records a part only while a step is open. A part may be listed twice, which merely regenerates
// it twice on a rollback.
void Oturum::adimda_degisen(std::uint64_t parca) {
    if (adim_parcalari_) adim_parcalari_->push_back(parca);
}

// Undoes a failed step: puts the old document back, then brings the results of the recorded parts
// in line with it. Parts that were not recorded keep their results, so a step must record each
// part whose results it changes.
void Oturum::adimi_geri_cevir(Anlik once) noexcept {
    belge = std::move(static_cast<model::Belge&>(once));
    std::vector<std::uint64_t> parcalar =
        std::move(adim_parcalari_).value_or(std::vector<std::uint64_t>{});
    // Closed before the loop, so that adimda_degisen records nothing while the old parts
    // regenerate.
    adim_parcalari_.reset();
    for (const std::uint64_t p : parcalar) {
        try {
            if (parca_bul(p)) {
                parca_hesapla(p);
                continue;
            }
        } catch (const std::bad_alloc&) {
            // Not even the old part regenerates: it is shown without a body until the next one.
        }
        // Reached for a part that the step had created, which the old document does not hold, and
        // for one whose regeneration ran out of memory. Either way a leftover result would not
        // match the document.
        parca_sonuclari.erase(p);
        aglar.erase(p);
    }
}

// Turns a finished edit into an undo step. The caller must have reserved a slot in the undo stack:
// the function is noexcept, so a failed allocation in push_back would end the program. Redo is
// cleared first, since its states do not follow from the edited document, and this also frees
// budget. With a budget of 100 and a snapshot of 30, the history is trimmed to 70 before the push.
void Oturum::adimi_kaydet(Anlik once) noexcept {
    adim_parcalari_.reset();
    ileri.clear();
    if (!geri_butcesi || once.boyut <= *geri_butcesi) {
        // The oldest go first; the room for the new one was reserved.
        if (geri_butcesi) gecmisi_kirp(*geri_butcesi - once.boyut);
        geri.push_back(std::move(once));
        if (geri.size() > kEnFazlaGeri) geri.erase(geri.begin());
    } else {
        // Keeping the older snapshots would make the next undo jump back over more than this one
        // edit.
        geri.clear();  // not even the newest step fits
    }
    degisti = true;
}

// Must be called before the document is changed, because the snapshot is what undo returns to.
void Oturum::geri_noktasi() {
    Anlik once = anlik_al();
    geri.reserve(geri.size() + 1);
    if (geri_butcesi && once.boyut > *geri_butcesi) bildirim = mesaj::kGecmisKisaldi;
    adimi_kaydet(std::move(once));
}

// Moves one step between the stacks: the current document goes onto `hedef` and the top of
// `kaynak` becomes current. Documents are moved, not copied, so the exchange needs no memory for
// another document. If regeneration then runs out of memory, the exchange is reversed and the user
// is told.
void Oturum::yigindan_al(std::vector<Anlik>& kaynak, std::vector<Anlik>& hedef) {
    if (kaynak.empty()) return;
    try {
        // Reserved before anything moves, so the push below cannot fail halfway and a refusal here
        // leaves everything untouched.
        hedef.reserve(hedef.size() + 1);
    } catch (const std::bad_alloc&) {
        bildirim = mesaj::kBellekYetersiz;
        return;
    }
    // Measured before the move below empties the document.
    const std::size_t boyut = geri_butcesi ? model::bellek_boyu(belge) : 0;
    hedef.push_back(Anlik{});
    static_cast<model::Belge&>(hedef.back()) = std::move(belge);
    hedef.back().boyut = boyut;
    belge = std::move(static_cast<model::Belge&>(kaynak.back()));
    // Keeps the size of the snapshot being taken, so that a rollback can return it to its stack
    // with the same accounting. Its document part is filled only then.
    Anlik alinan{{}, kaynak.back().boyut};
    kaynak.pop_back();
    try {
        hepsini_hesapla();
    } catch (const std::bad_alloc&) {
        // Everything back where it was, regenerated as before as far as memory allows.
        static_cast<model::Belge&>(alinan) = std::move(belge);
        belge = std::move(static_cast<model::Belge&>(hedef.back()));
        hedef.pop_back();
        kaynak.push_back(std::move(alinan));  // the slot it left is still there
        try {
            hepsini_hesapla();
        } catch (const std::bad_alloc&) {
            // Results may by now be a mixture from both documents, so none are kept.
            parca_sonuclari.clear();
            aglar.clear();
        }
        bildirim = mesaj::kBellekYetersiz;
        return;
    }
    degisti = true;
    if (geri_butcesi) {
        // The state just left is too large to keep, so the move stands but cannot be reversed.
        // Trimming alone would first drop every snapshot before it in the same stack.
        if (boyut > *geri_butcesi) {
            hedef.pop_back();
            bildirim = mesaj::kGecmisKisaldi;
        }
        gecmisi_kirp(*geri_butcesi);
    }
}

void Oturum::geri_al() { yigindan_al(geri, ileri); }

// The redo stack holds only snapshots moved off the undo stack, so no cap of steps applies
// here; the memory budget does.
void Oturum::yinele() { yigindan_al(ileri, geri); }

// ---------------------------------------------------------------- 3. Part edits

model::Parca* Oturum::parca_bul(std::uint64_t kimlik) {
    // The pointer is into the vector, so adding or erasing a part can invalidate it. Code that
    // does either must look the part up again.
    for (model::Parca& p : belge.parcalar)
        if (p.kimlik == kimlik) return &p;
    return nullptr;
}

// Opens no undo step and does not check for a free id. Both callers do this first and run it
// inside their own step.
std::uint64_t Oturum::parca_olustur(std::optional<std::string> ad) {
    // The count before the insertion gives both name and colour: with two parts present, the new
    // one is "Parça 3" and takes palette entry 2. After deletions a name can repeat; the id
    // identifies the part.
    const std::size_t once = belge.parcalar.size();
    model::Parca p;
    p.kimlik = belge.sonraki_kimlik;
    p.ad = ad ? ad_onar(*ad) : "Parça " + std::to_string(once + 1);
    p.renk = palet_rengi(once);
    p.gorunur = true;
    const std::uint64_t kimlik = p.kimlik;
    belge.parcalar.push_back(std::move(p));
    ++belge.sonraki_kimlik;
    parca_hesapla(kimlik);
    return kimlik;
}

Netice<std::uint64_t> Oturum::parca_ekle(std::optional<std::string> ad) {
    // Checked outside the step, so a refusal costs no snapshot and leaves the history alone.
    if (belge.kalan_kimlik() == 0) return Hata{mesaj::kKimlikSiniri};
    return adim([&]() -> Netice<std::uint64_t> { return parca_olustur(std::move(ad)); });
}

Netice<void> Oturum::parca_ayarla(std::uint64_t parca, std::optional<std::string> ad,
                                  std::optional<Renk> renk, std::optional<bool> gorunur) {
    model::Parca* p = parca_bul(parca);
    if (!p) return Hata{kParcaYok};
    if (renk && !model::sonlu_mu(*renk)) return Hata{kSonsuzSayi};
    const auto ayarla = [&]() -> Netice<void> {
        model::Parca& q = *parca_bul(parca);
        if (ad) q.ad = ad_onar(*ad);
        if (renk) q.renk = *renk;
        if (gorunur) q.gorunur = *gorunur;
        return {};
    };
    // A visibility change sent along with a name or colour belongs to that step and is undone with
    // it.
    if (ad || renk) return adim(ayarla);
    return ayarla();  // a change of visibility alone is no undo step
}

Netice<void> Oturum::parca_sil(std::uint64_t parca) {
    if (!parca_bul(parca)) return Hata{kParcaYok};
    return adim([&]() -> Netice<void> {
        // No regeneration runs for a deleted part, so the step records it itself; otherwise a
        // rollback would restore the part without its body.
        adimda_degisen(parca);
        // The search cannot miss, because the part was found above; erasing the end iterator would
        // be undefined.
        belge.parcalar.erase(
            std::find_if(belge.parcalar.begin(), belge.parcalar.end(),
                         [&](const model::Parca& p) { return p.kimlik == parca; }));
        parca_sonuclari.erase(parca);
        aglar.erase(parca);
        return {};
    });
}

// ---------------------------------------------------------------- 4. Feature edits

Netice<std::pair<model::Parca*, std::size_t>> Oturum::ozellik_bul(std::uint64_t parca,
                                                                  std::uint64_t ozellik) {
    // Returns the part with an index into its feature list, valid until the parts or that list are
    // rearranged. An unknown part and an unknown feature give different errors.
    model::Parca* p = parca_bul(parca);
    if (!p) return Hata{kParcaYok};
    for (std::size_t i = 0; i < p->ozellikler.size(); ++i)
        if (p->ozellikler[i].kimlik == ozellik) return std::pair{p, i};
    return Hata{kOzellikYok};
}

// Adds a feature at the end of a part, creating the part when no target is given or the target no
// longer exists. Both creations lie in one step, so a single undo removes them together. Returns
// the ids of the part and the feature.
Netice<std::pair<std::uint64_t, std::uint64_t>> Oturum::ozellik_ekle(
    std::optional<std::uint64_t> hedef, std::optional<std::string> ad, model::Tur tur) {
    if (!model::sonlu_mu(tur)) return Hata{kSonsuzSayi};
    const bool yeni_parca = !hedef || !parca_bul(*hedef);
    // The feature's id, and the new part's before it: all of them or nothing.
    if (belge.kalan_kimlik() < (yeni_parca ? 2u : 1u)) return Hata{mesaj::kKimlikSiniri};
    return adim([&]() -> Netice<std::pair<std::uint64_t, std::uint64_t>> {
        const std::uint64_t parca_kimligi = yeni_parca ? parca_olustur(std::nullopt) : *hedef;
        // Looked up only now, since creating a part may have moved the others in memory.
        model::Parca& p = *parca_bul(parca_kimligi);

        model::Ozellik oz;
        // Read after the part took its own id: with the counter at 10, a new part gets 10, the
        // feature 11, and the counter ends at 12.
        oz.kimlik = belge.sonraki_kimlik;
        if (ad) {
            oz.ad = ad_onar(*ad);
        } else {
            // The label is needed before `tur` is moved into the feature below.
            const std::string e = etiket(tur);
            // Counts by kind, not by name, so renamed features still count: with two boxes in the
            // part, the next is "Kutu 3".
            const auto ayni =
                std::count_if(p.ozellikler.begin(), p.ozellikler.end(),
                              [&](const model::Ozellik& o) { return etiket(o.tur) == e; });
            oz.ad = e + " " + std::to_string(ayni + 1);
        }
        oz.bastirildi = false;
        oz.tur = std::move(tur);
        const std::uint64_t kimlik = oz.kimlik;
        p.ozellikler.push_back(std::move(oz));
        ++belge.sonraki_kimlik;
        parca_hesapla(parca_kimligi);
        return std::pair{parca_kimligi, kimlik};
    });
}

Netice<void> Oturum::ozellik_degistir(std::uint64_t parca, std::uint64_t ozellik,
                                      std::optional<std::string> ad,
                                      std::optional<model::Tur> tur) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    if (tur && !model::sonlu_mu(*tur)) return Hata{kSonsuzSayi};
    return adim([&]() -> Netice<void> {
        model::Ozellik& oz = yer.first->ozellikler[yer.second];
        if (ad) oz.ad = ad_onar(*ad);
        // A new name alone changes no geometry, so the part is not regenerated.
        if (tur) {
            oz.tur = std::move(*tur);
            parca_hesapla(parca);
        }
        return {};
    });
}

// Setting the state a feature already has is not filtered out: it still regenerates the part and
// makes an undo step.
Netice<void> Oturum::bastir(std::uint64_t parca, std::uint64_t ozellik, bool bastirildi) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    return adim([&]() -> Netice<void> {
        yer.first->ozellikler[yer.second].bastirildi = bastirildi;
        parca_hesapla(parca);
        return {};
    });
}

Netice<void> Oturum::ozellik_tasi(std::uint64_t parca, std::uint64_t ozellik, std::int32_t kayma) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    auto& liste = yer.first->ozellikler;
    const std::size_t i = yer.second;
    // Signed arithmetic lets a move before the start show as negative: index 0 with a shift of -1
    // gives -1, where an unsigned index would wrap. A target outside the list counts as success
    // and makes no step.
    const std::int64_t j = static_cast<std::int64_t>(i) + kayma;
    if (j < 0 || j >= static_cast<std::int64_t>(liste.size())) return {};
    return adim([&]() -> Netice<void> {
        // Exchanges two features and leaves those between in place: shifting A by 2 in A, B, C
        // gives C, B, A.
        std::swap(liste[i], liste[static_cast<std::size_t>(j)]);
        parca_hesapla(parca);
        return {};
    });
}

// The part stays, even when its last feature goes.
Netice<void> Oturum::ozellik_sil(std::uint64_t parca, std::uint64_t ozellik) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    return adim([&]() -> Netice<void> {
        auto& liste = yer.first->ozellikler;
        liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(yer.second));
        parca_hesapla(parca);
        return {};
    });
}

// ---------------------------------------------------------------- 5. Queries

const std::vector<OzellikHatasi>& Oturum::hatalar(std::uint64_t parca) const {
    // Gives a part without a result something lasting to refer to, as the function returns a
    // reference.
    static const std::vector<OzellikHatasi> bos;
    const auto it = parca_sonuclari.find(parca);
    return it == parca_sonuclari.end() ? bos : it->second.hatalar;
}

Netice<std::array<double, 11>> Oturum::ozellikler(std::uint64_t parca) const {
    const auto it = parca_sonuclari.find(parca);
    if (it == parca_sonuclari.end() || !it->second.govde) return Hata{kGovdeYok};
    std::array<double, 11> o{};
    // The bridge writes straight into the array, so its length must match what om_ozellik fills
    // in. On failure the bridge's last error becomes the answer.
    if (!om_ozellik(it->second.govde->tutamak(), o.data())) return Hata{occ::son_hata()};
    return o;
}

Netice<model::Eksen> Oturum::yuz_duzlemi(std::uint64_t parca, std::int32_t yuz) const {
    const auto it = parca_sonuclari.find(parca);
    if (it == parca_sonuclari.end() || !it->second.govde) return Hata{kGovdeYok};
    std::array<double, 9> c{};
    // The face index is passed on unchecked; a false return is reported with the bridge's own
    // text.
    if (!om_yuz_duzlemi(it->second.govde->tutamak(), yuz, c.data())) return Hata{occ::son_hata()};
    return model::Eksen{{c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {c[6], c[7], c[8]}};
}

std::optional<SinirKutusu> Oturum::sinir_kutusu() const {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN stands for "no value yet": fmin and fmax return the other operand, so the first number
    // on each axis replaces it.
    std::array<double, 3> en_kucuk{nan, nan, nan}, en_buyuk{nan, nan, nan};
    bool dugum_var = false;
    for (const secim::GorunenAg& g : secim::gorunen_aglar(*this)) {
        const auto& k = g.ag->konumlar;
        // Coordinates lie in flat triples; the condition keeps an incomplete triple at the end
        // from being read.
        for (std::size_t i = 0; i + 2 < k.size(); i += 3) {
            dugum_var = true;
            for (std::size_t e = 0; e < 3; ++e) {
                // fmin/fmax: a NaN coordinate never replaces a number.
                en_kucuk[e] = std::fmin(en_kucuk[e], static_cast<double>(k[i + e]));
                en_buyuk[e] = std::fmax(en_buyuk[e], static_cast<double>(k[i + e]));
            }
        }
    }
    // Distinguishes no visible node from nodes whose coordinates are all NaN; the latter still
    // return a box, with NaN in it.
    if (!dugum_var) return std::nullopt;
    return std::pair{en_kucuk, en_buyuk};
}

// Wraps round after the last colour: with eight parts present, 8 % 8 = 0 gives the ninth the first
// colour again.
Oturum::Renk Oturum::palet_rengi(std::size_t once) { return kPalet[once % kPalet.size()]; }
