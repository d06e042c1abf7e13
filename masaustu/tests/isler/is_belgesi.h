// is_belgesi.h — the document of a remote job, made through the core: a 50 × 30 × 20 box with
// the static analysis 3 ("Ankastre mesnet" on its x = 0 face, "Kuvvet" on its x = 50 face,
// automatic mesh size). Used by the job tests and the demo's document tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cae_oturum.h"
#include "dosya.h"
#include "netice.h"
#include "oturum.h"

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

}  // namespace is_belgesi
