// komut_ortami.h — the application in headless frames with a fake file chooser, a fresh
// temporary folder as HOME (settings file inside it, APPDATA unset) and builders of real
// native and exchange files written through the core.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gorunum/gorunum.h"
#include "kabuk/dosya_secici.h"
#include "metin_dosyasi.h"
#include "uygulama_tezgahi.h"

namespace komut_test {

namespace fs = std::filesystem;

// The chooser double: records every request and answers from a queue (a cancel when empty).
class SahteSecici : public DosyaSecici {
public:
    SecimSonucu sec(const DosyaIstegi& istek, std::optional<unsigned long> ust) override {
        istekler.push_back(istek);
        ustler.push_back(ust);
        if (cevaplar.empty()) return std::optional<fs::path>();
        SecimSonucu c = std::move(cevaplar.front());
        cevaplar.pop_front();
        return c;
    }
    void yol_ver(const fs::path& yol) { cevaplar.push_back(std::optional<fs::path>(yol)); }

    std::vector<DosyaIstegi> istekler;
    std::vector<std::optional<unsigned long>> ustler;
    std::deque<SecimSonucu> cevaplar;
};

inline model::Tur kutu(double en, double boy, double yukseklik, double x = 0) {
    model::Tur::Kutu k;
    k.konum.o = {x, 0, 0};
    k.en = en;
    k.boy = boy;
    k.yukseklik = yukseklik;
    return model::Tur(k);
}

// A session holding one box part per x position (10 × 20 × 30 at x).
inline Oturum kutulu_oturum(const std::vector<double>& konumlar) {
    Oturum o = Oturum::yeni();
    for (double x : konumlar) {
        auto n = o.ozellik_ekle(std::nullopt, std::nullopt, kutu(10, 20, 30, x));
        EXPECT_TRUE(n);
    }
    return o;
}

// A native file of `parca_sayisi` box parts named `ad`.
inline void tvn_yaz(const fs::path& yol, std::size_t parca_sayisi, const std::string& ad = "iki") {
    std::vector<double> x;
    for (std::size_t i = 0; i < parca_sayisi; ++i) x.push_back(100.0 * static_cast<double>(i));
    Oturum o = kutulu_oturum(x);
    o.belge.ad = ad;
    auto n = o.kaydet(yol);
    ASSERT_TRUE(n) << n.hata();
}

// An exchange file (kind by extension) holding `govde_sayisi` disjoint boxes.
inline void govdeler_yaz(const fs::path& yol, std::size_t govde_sayisi) {
    std::vector<double> x;
    for (std::size_t i = 0; i < govde_sayisi; ++i) x.push_back(100.0 * static_cast<double>(i));
    Oturum o = kutulu_oturum(x);
    auto n = o.disa_aktar(yol);
    ASSERT_TRUE(n) << n.hata();
}

using test_ortak::dosya_metni;
using test_ortak::yaz;

class KomutTest : public UygulamaTesti {
protected:
    KomutTest() : UygulamaTesti("komut", AyarYeri::ev) {}

    // The application with the fake file chooser.
    Uygulama& olustur(std::vector<const char*> argumanlar = {}) {
        UygulamaTesti::olustur(std::move(argumanlar));
        auto s = std::make_unique<SahteSecici>();
        secici = s.get();
        uyg->dosya_secici = std::move(s);
        return *uyg;
    }
    // Opens a menu and clicks one of its items.
    void menuden(std::string_view menu, std::string_view oge) {
        kare();
        ASSERT_TRUE(tikla(menu)) << menu;
        ASSERT_TRUE(tikla(oge)) << oge;
    }

    // The camera after fitting the current session's visible parts.
    Kamera sigdirilmis(Kamera k) const {
        gorunum::sigdir(k, uyg->oturum.sinir_kutusu());
        return k;
    }

    SahteSecici* secici = nullptr;
};

}  // namespace komut_test
