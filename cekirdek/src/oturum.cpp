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

#include "mesajlar.h"
#include "metin.h"
#include "om.h"

// ---------------------------------------------------------------- 1. Names, labels, palette

namespace {

using mesaj::kOzellikYok;
using mesaj::kParcaYok;
using mesaj::kSonsuzSayi;
const char* const kGovdeYok = "parçada gövde yok";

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
    if (const auto* e = tur.al<T::Ekstruzyon>())
        return e->islem == model::Islem::Cikar ? "Ekstrüzyon kesme" : "Ekstrüzyon";
    if (const auto* d = tur.al<T::Dondurme>())
        return d->islem == model::Islem::Cikar ? "Döndürme kesme" : "Döndürme";
    // Indexed by the kind's ordinal; the extrusion and the revolution are named above.
    static constexpr std::array<const char*, 16> etiketler{
        "Kutu", "Silindir", "Koni", "Küre", "Simit", "", "", "Delik", "Radyus", "Pah", "Kabuk",
        "Doğrusal desen", "Dairesel desen", "Ayna", "Taşı/Döndür", mesaj::kIceAktarilanGovde};
    static_assert(etiketler.size() == std::variant_size_v<model::Tur::Deger>,
                  "one label per feature kind");
    return etiketler[tur.sira()];
}

std::string ad_onar(const std::string& ad) { return metin::utf8_onar(ad); }

}  // namespace

std::string tur_etiketi(const model::Tur& tur) { return etiket(tur); }

// ---------------------------------------------------------------- 2. Creation, installation, undo

namespace {

// The next document number of the process; the first is 1.
std::uint64_t sonraki_belge_no() {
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
    okuyucu::EkKayitlari kayitlar =
        okuyucu::govdeleri_dogrula(yeni_belge, ayarlar, ag_carpani, ag_acisi);
    belgeyi_kur(std::move(yeni_belge), std::move(yeni_yol), std::move(kayitlar));
}

void Oturum::belgeyi_kur(model::Belge yeni_belge, std::optional<std::filesystem::path> yeni_yol,
                         okuyucu::EkKayitlari kayitlar) {
    ek_kayitlari = std::move(kayitlar);
    belge_no = sonraki_belge_no();
    belge = std::move(yeni_belge);
    yol = std::move(yeni_yol);
    degisti = false;
    geri.clear();
    ileri.clear();

    // A hand-made file may hold a counter at or below its ids; new ids must not repeat them.
    std::optional<std::uint64_t> en_buyuk;
    const auto gor = [&](std::uint64_t k) { en_buyuk = std::max(en_buyuk.value_or(0), k); };
    for (const model::Parca& p : belge.parcalar) {
        gor(p.kimlik);
        for (const model::Ozellik& oz : p.ozellikler) gor(oz.kimlik);
    }
    for (const auto& a : belge.analizler) gor(a.kimlik);
    if (en_buyuk) {
        const std::uint64_t sonraki =
            *en_buyuk == std::numeric_limits<std::uint64_t>::max() ? *en_buyuk : *en_buyuk + 1;
        belge.sonraki_kimlik = std::max(belge.sonraki_kimlik, sonraki);
    }
    hepsini_hesapla();
}

void Oturum::yeni_belge() { belgeyi_kur(model::Belge{}, std::nullopt); }

void Oturum::geri_noktasi() {
    geri.push_back(belge);
    if (geri.size() > kEnFazlaGeri) geri.erase(geri.begin());
    ileri.clear();
    degisti = true;
}

void Oturum::yigindan_al(std::vector<model::Belge>& kaynak, std::vector<model::Belge>& hedef) {
    if (kaynak.empty()) return;
    hedef.push_back(std::move(belge));
    belge = std::move(kaynak.back());
    kaynak.pop_back();
    degisti = true;
    hepsini_hesapla();
}

void Oturum::geri_al() { yigindan_al(geri, ileri); }

// The redo stack holds only snapshots moved off the undo stack, so no cap applies here.
void Oturum::yinele() { yigindan_al(ileri, geri); }

// ---------------------------------------------------------------- 3. Part edits

model::Parca* Oturum::parca_bul(std::uint64_t kimlik) {
    for (model::Parca& p : belge.parcalar)
        if (p.kimlik == kimlik) return &p;
    return nullptr;
}

std::uint64_t Oturum::parca_ekle(std::optional<std::string> ad) {
    geri_noktasi();
    const std::size_t once = belge.parcalar.size();
    model::Parca p;
    p.kimlik = belge.sonraki_kimlik++;
    p.ad = ad ? ad_onar(*ad) : "Parça " + std::to_string(once + 1);
    p.renk = palet_rengi(once);
    p.gorunur = true;
    const std::uint64_t kimlik = p.kimlik;
    belge.parcalar.push_back(std::move(p));
    parca_hesapla(kimlik);
    return kimlik;
}

Netice<void> Oturum::parca_ayarla(std::uint64_t parca, std::optional<std::string> ad,
                                  std::optional<Renk> renk, std::optional<bool> gorunur) {
    model::Parca* p = parca_bul(parca);
    if (!p) return Hata{kParcaYok};
    if (renk && !model::sonlu_mu(*renk)) return Hata{kSonsuzSayi};
    if (ad || renk) geri_noktasi();  // a change of visibility alone is no undo step
    if (ad) p->ad = ad_onar(*ad);
    if (renk) p->renk = *renk;
    if (gorunur) p->gorunur = *gorunur;
    return {};
}

Netice<void> Oturum::parca_sil(std::uint64_t parca) {
    const auto it = std::find_if(belge.parcalar.begin(), belge.parcalar.end(),
                                 [&](const model::Parca& p) { return p.kimlik == parca; });
    if (it == belge.parcalar.end()) return Hata{kParcaYok};
    geri_noktasi();
    belge.parcalar.erase(belge.parcalar.begin() + (it - belge.parcalar.begin()));
    parca_sonuclari.erase(parca);
    aglar.erase(parca);
    return {};
}

// ---------------------------------------------------------------- 4. Feature edits

Netice<std::pair<model::Parca*, std::size_t>> Oturum::ozellik_bul(std::uint64_t parca,
                                                                  std::uint64_t ozellik) {
    model::Parca* p = parca_bul(parca);
    if (!p) return Hata{kParcaYok};
    for (std::size_t i = 0; i < p->ozellikler.size(); ++i)
        if (p->ozellikler[i].kimlik == ozellik) return std::pair{p, i};
    return Hata{kOzellikYok};
}

Netice<std::pair<std::uint64_t, std::uint64_t>> Oturum::ozellik_ekle(
    std::optional<std::uint64_t> hedef, std::optional<std::string> ad, model::Tur tur) {
    if (!model::sonlu_mu(tur)) return Hata{kSonsuzSayi};
    std::uint64_t parca_kimligi;
    if (hedef && parca_bul(*hedef)) {
        geri_noktasi();
        parca_kimligi = *hedef;
    } else {
        parca_kimligi = parca_ekle(std::nullopt);  // takes the one checkpoint of this step
    }
    model::Parca& p = *parca_bul(parca_kimligi);

    model::Ozellik oz;
    oz.kimlik = belge.sonraki_kimlik++;
    if (ad) {
        oz.ad = ad_onar(*ad);
    } else {
        const std::string e = etiket(tur);
        const auto ayni =
            std::count_if(p.ozellikler.begin(), p.ozellikler.end(),
                          [&](const model::Ozellik& o) { return etiket(o.tur) == e; });
        oz.ad = e + " " + std::to_string(ayni + 1);
    }
    oz.bastirildi = false;
    oz.tur = std::move(tur);
    const std::uint64_t kimlik = oz.kimlik;
    p.ozellikler.push_back(std::move(oz));
    parca_hesapla(parca_kimligi);
    return std::pair{parca_kimligi, kimlik};
}

Netice<void> Oturum::ozellik_degistir(std::uint64_t parca, std::uint64_t ozellik,
                                      std::optional<std::string> ad,
                                      std::optional<model::Tur> tur) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    auto [p, i] = yer;
    if (tur && !model::sonlu_mu(*tur)) return Hata{kSonsuzSayi};
    geri_noktasi();
    model::Ozellik& oz = p->ozellikler[i];
    if (ad) oz.ad = ad_onar(*ad);
    if (tur) {
        oz.tur = std::move(*tur);
        parca_hesapla(parca);
    }
    return {};
}

Netice<void> Oturum::bastir(std::uint64_t parca, std::uint64_t ozellik, bool bastirildi) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    auto [p, i] = yer;
    geri_noktasi();
    p->ozellikler[i].bastirildi = bastirildi;
    parca_hesapla(parca);
    return {};
}

Netice<void> Oturum::ozellik_tasi(std::uint64_t parca, std::uint64_t ozellik, std::int32_t adim) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    auto [p, i] = yer;
    const std::int64_t j = static_cast<std::int64_t>(i) + adim;
    if (j < 0 || j >= static_cast<std::int64_t>(p->ozellikler.size())) return {};
    geri_noktasi();
    std::swap(p->ozellikler[i], p->ozellikler[static_cast<std::size_t>(j)]);
    parca_hesapla(parca);
    return {};
}

Netice<void> Oturum::ozellik_sil(std::uint64_t parca, std::uint64_t ozellik) {
    NETICE_AL(yer, ozellik_bul(parca, ozellik));
    auto [p, i] = yer;
    geri_noktasi();
    p->ozellikler.erase(p->ozellikler.begin() + static_cast<std::ptrdiff_t>(i));
    parca_hesapla(parca);
    return {};
}

// ---------------------------------------------------------------- 5. Queries

const std::vector<OzellikHatasi>& Oturum::hatalar(std::uint64_t parca) const {
    static const std::vector<OzellikHatasi> bos;
    const auto it = parca_sonuclari.find(parca);
    return it == parca_sonuclari.end() ? bos : it->second.hatalar;
}

Netice<std::array<double, 11>> Oturum::ozellikler(std::uint64_t parca) const {
    const auto it = parca_sonuclari.find(parca);
    if (it == parca_sonuclari.end() || !it->second.govde) return Hata{kGovdeYok};
    std::array<double, 11> o{};
    if (!om_ozellik(it->second.govde->tutamak(), o.data())) return Hata{occ::son_hata()};
    return o;
}

Netice<model::Eksen> Oturum::yuz_duzlemi(std::uint64_t parca, std::int32_t yuz) const {
    const auto it = parca_sonuclari.find(parca);
    if (it == parca_sonuclari.end() || !it->second.govde) return Hata{kGovdeYok};
    std::array<double, 9> c{};
    if (!om_yuz_duzlemi(it->second.govde->tutamak(), yuz, c.data())) return Hata{occ::son_hata()};
    return model::Eksen{{c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {c[6], c[7], c[8]}};
}

std::optional<std::pair<std::array<double, 3>, std::array<double, 3>>> Oturum::sinir_kutusu()
    const {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::array<double, 3> en_kucuk{nan, nan, nan}, en_buyuk{nan, nan, nan};
    bool dugum_var = false;
    for (const secim::GorunenAg& g : secim::gorunen_aglar(*this)) {
        const auto& k = g.ag->konumlar;
        for (std::size_t i = 0; i + 2 < k.size(); i += 3) {
            dugum_var = true;
            for (std::size_t e = 0; e < 3; ++e) {
                // fmin/fmax: a NaN coordinate never replaces a number.
                en_kucuk[e] = std::fmin(en_kucuk[e], static_cast<double>(k[i + e]));
                en_buyuk[e] = std::fmax(en_buyuk[e], static_cast<double>(k[i + e]));
            }
        }
    }
    if (!dugum_var) return std::nullopt;
    return std::pair{en_kucuk, en_buyuk};
}

Oturum::Renk Oturum::palet_rengi(std::size_t once) { return kPalet[once % kPalet.size()]; }
