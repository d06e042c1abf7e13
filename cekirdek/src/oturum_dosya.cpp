// oturum_dosya.cpp — the session's file operations: file kinds, saving, import and export.
//
// Index
//   1. File kinds
//   2. Saving
//   3. Opening a native document, import
//   4. Export
#include "oturum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string_view>

#include "dosya.h"
#include "mesajlar.h"
#include "metin.h"
#include "om.h"

// ---------------------------------------------------------------- 1. File kinds

std::optional<Bicim> Bicim::uzantidan(const std::filesystem::path& yol) {
    const std::string ad = yol.filename().native();
    const std::size_t nokta = ad.rfind('.');
    // The last dot decides, so "a.b.step" counts as STEP. A name ending in a dot leaves an empty
    // extension, which matches no row of the table.
    if (nokta == std::string::npos || nokta == 0) return std::nullopt;
    std::string uzanti = metin::utf8_onar(std::string_view(ad).substr(nokta + 1));
    // Only the bytes A to Z are shifted, whatever the locale, so the bytes of multi-byte
    // characters pass unchanged: "STP" becomes "stp".
    for (char& c : uzanti)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    static constexpr std::array<std::pair<std::string_view, Bicim::Tur>, 8> tablo{{
        {"tvn", Yerel},
        {"step", Step},
        {"stp", Step},
        {"iges", Iges},
        {"igs", Iges},
        {"stl", Stl},
        {"brep", Brep},
        {"brp", Brep},
    }};
    for (const auto& [u, tur] : tablo)
        if (u == uzanti) return Bicim(tur);
    return std::nullopt;
}

// ---------------------------------------------------------------- 2. Saving

Netice<void> Oturum::kaydet(const std::filesystem::path& hedef) {
    // A NaN or an infinity would be written as null, which no reader accepts: the file could
    // never be opened again.
    if (!model::sonlu_mu(belge))
        return Hata{"Belge kaydedilmedi: içinde sonsuz ya da tanımsız bir sayı var"};
    // The whole image is built in memory first, so running out of memory here happens before the
    // target file is touched. Saving does not go through `adim`, hence its own catch.
    std::vector<std::uint8_t> goruntu;
    try {
        goruntu = dosya::yaz_bellek(belge);
    } catch (const std::bad_alloc&) {
        return Hata{"Belge kaydedilmedi: bellek yetmedi"};
    }
    if (auto yazildi = dosya::yerine_yaz(hedef, goruntu); !yazildi)
        return Hata{yazildi.hata().metin()};
    // Reached only after a successful write: after a failed save the document still counts as
    // changed and keeps its old path.
    yol = hedef;
    degisti = false;
    return {};
}

// ---------------------------------------------------------------- 3. Opening and import

Netice<void> Oturum::belge_ac(const std::filesystem::path& dosya_yolu,
                              const okuyucu::Ayarlar& ayarlar) {
    // Only a regular file no larger than the whole-file budget is read, and one that is not a
    // document only as far as its magic.
    auto baytlar = dosya::belge_dosyasi_oku(dosya_yolu);
    if (!baytlar) return Hata{baytlar.hata().metin()};
    auto okunan = dosya::oku_bellek(*baytlar);
    if (!okunan) return Hata{okunan.hata().metin()};
    // clear() alone would keep the capacity. The file's bytes are released before the
    // installation, which verifies blobs and regenerates every part. This relies on the decoded
    // document holding no view into them.
    baytlar->clear();
    baytlar->shrink_to_fit();
    // Both refusals lie behind us, so the current document is replaced only by one that decoded.
    // This is no `adim` step: the installation drops both stacks, and undo cannot bring the
    // previous document back.
    belgeyi_kur(std::move(*okunan), dosya_yolu, ayarlar);
    return {};
}

Netice<std::size_t> Oturum::ice_aktar(const std::filesystem::path& kaynak,
                                      const okuyucu::Ayarlar& ayarlar) {
    const std::optional<Bicim> bicim = Bicim::uzantidan(kaynak);
    if (!bicim) return Hata{"desteklenmeyen dosya türü (STEP, IGES veya BREP seçin)"};
    if (*bicim == Bicim::Yerel) return Hata{"Tavrin CAD dosyasını Aç ile açın"};
    if (*bicim == Bicim::Stl) return Hata{"STL üçgen ağıdır, katı model olarak içe aktarılamaz"};

    // Every body takes two ids, a part and its feature: with fewer left the file is not read.
    if (belge.kalan_kimlik() < 2) return Hata{mesaj::kKimlikSiniri};

    // Every body arrives as the reader's BREP bytes before anything changes: a failure leaves
    // the document, both stacks and `degisti` as they were.
    const okuyucu::DosyaTuru tur = *bicim == Bicim::Step   ? okuyucu::DosyaTuru::Step
                                   : *bicim == Bicim::Iges ? okuyucu::DosyaTuru::Iges
                                                           : okuyucu::DosyaTuru::Brep;
    // The reader gets the session's own display deflections because regeneration reuses its mesh
    // instead of making one.
    NETICE_AL(govdeler, okuyucu::dosya_oku(kaynak, tur, ayarlar, ag_carpani, ag_acisi));
    // The id check below divides the ids left instead of doubling n, which could overflow: with 5
    // ids left, 5 / 2 = 2, so three bodies are refused.
    const std::size_t n = govdeler.size();

    // For "kapak.step" the feature records the full name "kapak.step", while the parts are named
    // from the stem "kapak".
    const std::string dosya_adi = metin::utf8_onar(kaynak.filename().native());
    std::string taban = metin::utf8_onar(kaynak.stem().native());
    if (taban.empty()) taban = "Gövde";

    // All the bodies' ids or none.
    if (belge.kalan_kimlik() / 2 < n) return Hata{mesaj::kKimlikSiniri};
    // The lambda moves the bytes out of `govdeler`, so it can run only once; `adim` calls it
    // exactly once.
    return adim([&]() -> Netice<std::size_t> {
        std::vector<std::uint64_t> yeni_parcalar;
        for (std::size_t i = 0; i < n; ++i) {
            // The size before the push is the position this blob will take: with 3 blobs present,
            // the first body gets 3 and the next 4.
            const std::uint64_t ek = belge.ekler.size();
            // The record is keyed by the blob's address, so this very object must go into
            // `belge.ekler`; a copy would not match the key.
            auto blob = std::make_shared<const model::Baytlar>(std::move(govdeler[i].baytlar));
            // The body as the reader meshed it: regeneration decodes it and reuses that mesh.
            if (!govdeler[i].agli.empty())
                ek_kayitlari[blob.get()] = okuyucu::EkKaydi{
                    blob, std::make_shared<const model::Baytlar>(std::move(govdeler[i].agli)), {}};
            // The move empties `blob`, so it has to come after the record that uses its address.
            belge.ekler.push_back(std::move(blob));
            // The part takes the counter's value and its feature the next one: from 7, part 7 and
            // feature 8, then 9 for the following body.
            const std::uint64_t kimlik = belge.sonraki_kimlik;
            model::Parca parca;
            parca.kimlik = kimlik;
            parca.ad = n == 1 ? taban : taban + " " + std::to_string(i + 1);
            parca.renk = Oturum::palet_rengi(belge.parcalar.size());
            parca.gorunur = true;
            parca.ozellikler.push_back({kimlik + 1, mesaj::kIceAktarilanGovde, false,
                                        model::Tur::IceAktarilan{ek, dosya_adi}});
            belge.parcalar.push_back(std::move(parca));
            belge.sonraki_kimlik += 2;
            yeni_parcalar.push_back(kimlik);
        }
        // Regenerated together once all parts are in place, so they share one deadline. No result
        // is returned here, so a body that fails to regenerate does not fail the import.
        parcalari_hesapla(yeni_parcalar);
        return n;
    });
}

// ---------------------------------------------------------------- 4. Export

double Oturum::stl_sapmasi(std::optional<double> kosegen, double ag_carpani) {
    if (!kosegen) return 0.025;
    // The display deflection is clamped to 0.002–5 before halving, so the result lies between
    // 0.001 and 2.5. With the factor 0.0015, a diagonal of 100 gives 0.15 and then 0.075; a
    // diagonal of 1 gives 0.0015, raised to 0.002, and then 0.001.
    return 0.5 * std::min(5.0, std::max(0.002, ag_carpani * *kosegen));
}

Netice<occ::Sekil> Oturum::birlesik_govde() const {
    std::vector<const OmSekil*> tutamaklar;
    const occ::Sekil* tek = nullptr;
    for (const model::Parca& p : belge.parcalar) {
        if (!p.gorunur) continue;
        // Bodies come from the last regeneration; nothing is recomputed. A visible part without a
        // result or a body is passed over without a message.
        const auto s = parca_sonuclari.find(p.kimlik);
        if (s == parca_sonuclari.end() || !s->second.govde) continue;
        // This pointer and the handles are borrowed from `parca_sonuclari`, which must stay
        // unchanged until the shape is returned.
        tek = &*s->second.govde;
        tutamaklar.push_back(tek->tutamak());
    }
    if (tutamaklar.empty()) return Hata{"dışa aktarılacak gövde yok"};
    if (tutamaklar.size() == 1) return occ::Sekil(*tek);
    auto birlesik =
        occ::Sekil::al(om_birlesik(tutamaklar.data(), static_cast<int>(tutamaklar.size())));
    if (!birlesik) return Hata{birlesik.hata().mesaj};
    return std::move(*birlesik);
}

Netice<void> Oturum::disa_aktar(const std::filesystem::path& hedef) const {
    const std::optional<Bicim> bicim = Bicim::uzantidan(hedef);
    if (!bicim) return Hata{"desteklenmeyen dosya türü (STEP, IGES, STL veya BREP)"};
    NETICE_AL(sekil, birlesik_govde());
    if (*bicim == Bicim::Yerel) return Hata{"Tavrin CAD biçimi için Kaydet'i kullanın"};
    NETICE_AL(c_yol, occ::yol_c(hedef));
    const OmSekil* s = sekil.tutamak();

    // Zero means failure for the three om_ writers, whose message is then fetched from
    // `occ::son_hata`.
    int yazildi = 0;
    switch (bicim->tur) {
        case Bicim::Step: yazildi = om_step_yaz(s, c_yol.c_str()); break;
        case Bicim::Iges: yazildi = om_iges_yaz(s, c_yol.c_str()); break;
        case Bicim::Stl: {
            // Laid out as in `ozellikler`: box minimum at 5 to 7, maximum at 8 to 10. A box of 30
            // × 40 × 0 has the diagonal 50. If measuring fails, `kosegen` stays empty and
            // `stl_sapmasi` uses its fixed value.
            double olcu[11];
            std::optional<double> kosegen;
            if (om_ozellik(s, olcu) != 0) {
                const double dx = olcu[8] - olcu[5], dy = olcu[9] - olcu[6],
                             dz = olcu[10] - olcu[7];
                kosegen = std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            yazildi = om_stl_yaz(s, c_yol.c_str(), stl_sapmasi(kosegen, ag_carpani));
            break;
        }
        // BREP bytes are written by `dosya::dosya_yaz`, so this case reports its own errors and
        // returns without reaching the `yazildi` check.
        case Bicim::Brep: {
            auto baytlar = sekil.brep();
            if (!baytlar) return Hata{baytlar.hata().mesaj};
            if (auto y = dosya::dosya_yaz(hedef, *baytlar); !y) return Hata{y.hata().ayrinti()};
            return {};
        }
        // Already refused above; listed so that the switch names every kind.
        case Bicim::Yerel: break;
    }
    if (yazildi == 0) return Hata{occ::son_hata()};
    return {};
}
