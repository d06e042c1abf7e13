// is_belgesi.h — the document of a remote job, made through the core: a 50 × 30 × 20 box with
// the static analysis 3 ("Ankastre mesnet" on its x = 0 face, "Kuvvet" on its x = 50 face,
// automatic mesh size). Used by the job tests and the demo's document tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bayt.h"
#include "cae_oturum.h"
#include "dosya.h"
#include "netice.h"
#include "oturum.h"
#include "sifir_akisi.h"

namespace is_belgesi {

inline constexpr std::uint64_t kAnaliz = 3;

// The session holding the box and its analysis (not modified, nothing to undo); `destekli`
// false leaves the support out (the analysis then fails its check).
inline Netice<Oturum> oturum(bool destekli = true) {
    Oturum o = Oturum::yeni();
    model::Tur::Kutu k;
    k.en = 50;
    k.boy = 30;
    k.yukseklik = 20;
    NETICE_AL(n, o.ozellik_ekle(std::nullopt, std::nullopt, model::Tur(k)));
    const std::uint64_t parca = n.first;
    std::uint32_t sol = 0, sag = 0;
    for (std::int32_t y = 1; y <= 6; ++y) {
        const auto d = o.yuz_duzlemi(parca, y);
        if (d && d->n == model::Vektor{-1, 0, 0}) sol = static_cast<std::uint32_t>(y);
        if (d && d->n == model::Vektor{1, 0, 0}) sag = static_cast<std::uint32_t>(y);
    }
    if (sol == 0 || sag == 0) return Hata{"uç yüzler bulunamadı"};
    NETICE_AL(kimlik, cae_oturum::analiz_ekle(o, parca, tanim::AnalizTuru::statik));
    if (kimlik != kAnaliz) return Hata{"analizin kimliği " + std::to_string(kimlik)};
    tanim::Analiz a;
    for (const tanim::Analiz& x : o.belge.analizler)
        if (x.kimlik == kimlik) a = x;
    if (destekli) a.kosullar.push_back(tanim::Kosul::Sabit{{sol}});
    a.kosullar.push_back(tanim::Kosul::Kuvvet{{sag}, {0, -1000, 0}});
    NETICE_DENE(cae_oturum::analiz_guncelle(o, a));
    o.belge.ad = "Kutu";
    o.geri.clear();
    o.ileri.clear();
    o.degisti = false;
    return o;
}

// The file bytes of that document.
inline Netice<std::vector<std::uint8_t>> baytlar(bool destekli = true) {
    NETICE_AL(o, oturum(destekli));
    return dosya::yaz_bellek(o.belge);
}

using Baytlar = std::vector<std::uint8_t>;

// One section of a document file: its tag, its length, `on` and `yuk`.
inline void bolum(Baytlar& b, const char* etiket, const Baytlar& on, const Baytlar& yuk) {
    b.insert(b.end(), etiket, etiket + 4);
    bayt::le_ekle(b, on.size() + yuk.size(), 8);
    b.insert(b.end(), on.begin(), on.end());
    b.insert(b.end(), yuk.begin(), yuk.end());
}

// The file of a session's document with extra sections: `ekler` stored bodies (after the
// document, which must refer to that many), then `sonuclar` results of analysis 77; every one
// of them inflates to 1 GiB of zeros (about 1 MB each in the file).
inline Baytlar agir_baytlar(const model::Belge& belge, int ekler, int sonuclar) {
    const std::string json = model::belge_yaz(belge);
    const std::string sihir = "TAVRINCD";
    Baytlar b(sihir.begin(), sihir.end());
    bayt::le_ekle(b, 1, 4);
    bayt::le_ekle(b, static_cast<std::uint64_t>(1 + ekler + sonuclar), 4);
    const auto* metin = reinterpret_cast<const std::uint8_t*>(json.data());
    bolum(b, "BELG", {}, dosya::sikistir(std::span(metin, json.size())));
    const Baytlar gib = test_ortak::sifir_akisi(dosya::kEkSiniri);
    for (int i = 0; i < ekler; ++i) bolum(b, "EK  ", {}, gib);
    Baytlar baslik;
    bayt::le_ekle(baslik, 77, 8);
    bayt::le_ekle(baslik, 1, 8);
    for (int i = 0; i < sonuclar; ++i) bolum(b, "SONC", baslik, gib);
    bayt::le_ekle(b, dosya::crc32(b), 4);
    return b;
}

// The box document with three more parts, each an imported body whose stored bytes inflate to
// 1 GiB (zeros, which the geometry reader refuses): the box still solves.
inline Netice<Baytlar> uc_govdeli_baytlar() {
    NETICE_AL(o, oturum());
    for (std::uint64_t ek = 0; ek < 3; ++ek) {
        model::Tur::IceAktarilan ice;
        ice.ek = ek;
        ice.kaynak = "govde" + std::to_string(ek) + ".step";
        NETICE_DENE(o.ozellik_ekle(std::nullopt, std::nullopt, model::Tur(ice)));
    }
    return agir_baytlar(o.belge, 3, 0);
}

}  // namespace is_belgesi
