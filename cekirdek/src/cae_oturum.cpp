/*
 * Edits the analyses of a session's document and prepares and signs the input of a solve. The
 * edits look up and check first and change the document only inside `oturum.adim`, so a request
 * refused by a check takes no undo step. A solve starts with `cozum_girdisi`, which hands out
 * copies and a signature, and its outcome comes back through `sonuc_kaydet` with the signature to
 * store beside it. Computing `imza` again on the current document then shows whether the model has
 * moved on.
 */
#include "cae_oturum.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "bayt.h"
#include "mesajlar.h"
#include "metin.h"

namespace cae_oturum {

namespace {

using mesaj::kParcaYok;
using mesaj::kSonsuzSayi;
constexpr const char* kAnalizYok = "analiz bulunamadı";
constexpr const char* kGovdeYok = "parçanın katı gövdesi yok";
constexpr const char* kAyniAnaliz = "kaynak ve hedef aynı analiz";
constexpr const char* kHedefYok = "hedef analiz bulunamadı";
constexpr const char* kBaskaParca = "hedef analiz başka bir parçada";

// A template so that a const document gives a const iterator and a mutable one an iterator that
// can be written through; `end()` means not found.
template <class B>
auto analiz_yeri(B& belge, std::uint64_t kimlik) {
    return std::find_if(belge.analizler.begin(), belge.analizler.end(),
                        [&](const tanim::Analiz& a) { return a.kimlik == kimlik; });
}

// Every face list ascending, without repeats.
void yuzleri_duzenle(tanim::Analiz& a) {
    for (tanim::Kosul& k : a.kosullar)
        if (tanim::Yuzler* y = k.yuzler()) {
            // `std::unique` removes only neighbouring repeats, so the sort must come first: {7, 3,
            // 7} → {3, 7, 7} → {3, 7}.
            std::sort(y->begin(), y->end());
            y->erase(std::unique(y->begin(), y->end()), y->end());
        }
}

}  // namespace

const tanim::Analiz* analiz_bul(const model::Belge& belge, std::uint64_t kimlik) {
    // The pointer leads into the document's vector and is good only until analyses are added or
    // removed.
    const auto it = analiz_yeri(belge, kimlik);
    return it == belge.analizler.end() ? nullptr : &*it;
}

const model::Parca* parca_bul(const model::Belge& belge, std::uint64_t kimlik) {
    for (const model::Parca& p : belge.parcalar)
        if (p.kimlik == kimlik) return &p;
    return nullptr;
}

Netice<std::uint64_t> analiz_ekle(Oturum& oturum, std::uint64_t parca, tanim::AnalizTuru tur) {
    model::Belge& b = oturum.belge;
    if (!parca_bul(b, parca)) return Hata{kParcaYok};
    if (b.kalan_kimlik() == 0) return Hata{mesaj::kKimlikSiniri};
    return oturum.adim([&]() -> Netice<std::uint64_t> {
        const std::uint64_t kimlik = b.sonraki_kimlik;
        tanim::Analiz a = tanim::Analiz::yeni(kimlik, tur, parca);
        // Counts the analyses present now, so a name can come up again after a deletion; the id is
        // what identifies an analysis.
        const auto ayni_tur = std::count_if(b.analizler.begin(), b.analizler.end(),
                                            [&](const tanim::Analiz& x) { return x.tur == tur; });
        a.ad = fmt::format("{} {}", tanim::ad(tur), ayni_tur + 1);
        b.analizler.push_back(std::move(a));
        ++b.sonraki_kimlik;
        return kimlik;
    });
}

Netice<void> analiz_guncelle(Oturum& oturum, tanim::Analiz duzenlenen) {
    model::Belge& b = oturum.belge;
    const auto it = analiz_yeri(b, duzenlenen.kimlik);
    if (it == b.analizler.end()) return Hata{kAnalizYok};
    if (!parca_bul(b, duzenlenen.parca)) return Hata{kParcaYok};
    if (!model::sonlu_mu(duzenlenen)) return Hata{kSonsuzSayi};

    // Name and face lists are brought to their stored form before the comparison, so an edit that
    // differs only in face order or repeats counts as no change.
    duzenlenen.ad = metin::utf8_onar(duzenlenen.ad);
    yuzleri_duzenle(duzenlenen);
    if (duzenlenen == *it) return {};

    // The step gets an index instead of the iterator, so it does not depend on the vector's
    // storage staying in place while the checkpoint is taken.
    const auto konum = it - b.analizler.begin();
    return oturum.adim([&]() -> Netice<void> {
        b.analizler[konum] = std::move(duzenlenen);
        return {};
    });
}

Netice<void> analiz_sil(Oturum& oturum, std::uint64_t analiz) {
    model::Belge& b = oturum.belge;
    const auto it = analiz_yeri(b, analiz);
    if (it == b.analizler.end()) return Hata{kAnalizYok};
    const auto konum = it - b.analizler.begin();
    return oturum.adim([&]() -> Netice<void> {
        b.analizler.erase(b.analizler.begin() + konum);
        // Results refer to their analysis by id, so they go in the same step and none is left
        // without its analysis.
        std::erase_if(b.sonuclar, [&](const model::AnalizSonucu& s) { return s.analiz == analiz; });
        return {};
    });
}

Netice<Kopyalama> ayarlari_kopyala(Oturum& oturum, std::uint64_t kaynak_kimlik, KopyaHedefi hedef) {
    model::Belge& b = oturum.belge;
    const auto kaynak_it = analiz_yeri(b, kaynak_kimlik);
    if (kaynak_it == b.analizler.end()) return Hata{kAnalizYok};
    const tanim::Analiz& kaynak = *kaynak_it;

    // The target is built completely outside the document, so the error returns below leave the
    // document untouched.
    tanim::Analiz kopya;
    std::ptrdiff_t konum = -1;  // position of an existing target
    if (const auto* tur = std::get_if<tanim::AnalizTuru>(&hedef)) {
        kopya = tanim::Analiz::yeni(0, *tur, kaynak.parca);  // its id is taken after the checkpoint
        kopya.ad = fmt::format("{} ({})", tanim::ad(*tur), kaynak.ad);
    } else {
        const std::uint64_t kimlik = std::get<std::uint64_t>(hedef);
        if (kimlik == kaynak_kimlik) return Hata{kAyniAnaliz};
        const auto it = analiz_yeri(b, kimlik);
        if (it == b.analizler.end()) return Hata{kHedefYok};
        if (it->parca != kaynak.parca) return Hata{kBaskaParca};
        kopya = *it;
        konum = it - b.analizler.begin();
    }

    Kopyalama sonuc;
    kopya.malzeme = kaynak.malzeme;
    kopya.ag = kaynak.ag;
    // The search runs over the growing target list, so a condition repeated in the source is added
    // once. One already present raises neither counter: of 4 conditions, 1 not allowed and 1
    // already held give `atlanan` 1 and `kopyalanan` 2.
    for (const tanim::Kosul& k : kaynak.kosullar) {
        if (!tanim::izinli(k.tur(), kopya.tur)) {
            ++sonuc.atlanan;
        } else if (std::find(kopya.kosullar.begin(), kopya.kosullar.end(), k) == kopya.kosullar.end()) {
            kopya.kosullar.push_back(k);
            ++sonuc.kopyalanan;
        }
    }

    // Only a new target uses up an id; copying onto an existing analysis works even when none are
    // left.
    if (konum < 0 && b.kalan_kimlik() == 0) return Hata{mesaj::kKimlikSiniri};
    // `kaynak` refers into the vector changed here, so all reading from it has to be finished
    // before this step.
    return oturum.adim([&]() -> Netice<Kopyalama> {
        if (konum >= 0) {
            sonuc.hedef = kopya.kimlik;
            b.analizler[konum] = std::move(kopya);
        } else {
            kopya.kimlik = b.sonraki_kimlik;
            sonuc.hedef = kopya.kimlik;
            b.analizler.push_back(std::move(kopya));
            ++b.sonraki_kimlik;
        }
        return sonuc;
    });
}

Netice<std::pair<CozumGirdisi, std::uint64_t>> cozum_girdisi(const Oturum& oturum, std::uint64_t analiz) {
    const auto it = analiz_yeri(oturum.belge, analiz);
    if (it == oturum.belge.analizler.end()) return Hata{kAnalizYok};
    tanim::Analiz kopya = *it;
    // Checked on the copy before the body is looked up, so a broken rule is reported ahead of a
    // missing body and no body is copied in vain.
    NETICE_DENE(kopya.denetle());
    const auto ps = oturum.parca_sonuclari.find(kopya.parca);
    if (ps == oturum.parca_sonuclari.end() || !ps->second.govde) return Hata{kGovdeYok};
    const occ::Sekil& govde = *ps->second.govde;
    auto govde_kopyasi = govde_kopyalayici ? govde_kopyalayici(govde) : govde.derin_kopya();
    if (!govde_kopyasi)
        return Hata{fmt::format("{}: {}", mesaj::kCozumBaslatilamadi, govde_kopyasi.hata().mesaj)};
    // Must come before the return statement, which moves `kopya` away.
    const std::uint64_t i = imza(oturum.belge, kopya);
    return std::pair<CozumGirdisi, std::uint64_t>{
        CozumGirdisi{std::move(kopya), std::move(*govde_kopyasi)}, i};
}

std::uint64_t imza(const model::Belge& belge, const tanim::Analiz& analiz) {
    std::string tampon;
    tampon.reserve(128);
    tanim::json_yaz(analiz, tampon);
    if (const model::Parca* p = parca_bul(belge, analiz.parca)) model::ozellikleri_yaz(p->ozellikler, tampon);
    // Widened to 64 bits and written in a fixed byte order, so the signature does not depend on
    // the platform's `size_t`. Only the number of blobs goes in, not their contents: 3 adds the
    // byte 03 and seven zero bytes.
    const std::uint64_t ek_sayisi = belge.ekler.size();
    std::uint8_t sayi[8];
    bayt::le_yaz(sayi, ek_sayisi, 8);
    tampon.append(reinterpret_cast<const char*>(sayi), sizeof sayi);

    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : tampon) {
        // Without the cast, a platform with signed `char` would sign-extend bytes above 0x7F and
        // flip the upper bits of the hash too.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace cae_oturum

// Returns false when the analysis was deleted in the meantime, and the data is dropped. Otherwise
// earlier results of that id are replaced, so one remains per analysis. It does not go through
// `adim`, so storing a result is no undo step of its own; `degisti` is set directly.
bool Oturum::sonuc_kaydet(std::uint64_t analiz, std::uint64_t imza, model::PaylasilanBaytlar veri) {
    if (!cae_oturum::analiz_bul(belge, analiz)) return false;
    std::erase_if(belge.sonuclar, [&](const model::AnalizSonucu& s) { return s.analiz == analiz; });
    belge.sonuclar.push_back(model::AnalizSonucu{std::move(veri), analiz, imza});
    degisti = true;
    return true;
}
