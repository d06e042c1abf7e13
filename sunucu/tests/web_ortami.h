// web_ortami.h — what the tests of the account and job code share: a stand-in service over real
// TLS on 127.0.0.1, settings pointing at it (made-up client values of the real shapes), a
// temporary settings folder, no proxy, a counting repaint handle, and waiting for workers.
#pragma once

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "gecici_klasor.h"
#include "hesap.h"
#include "metin_dosyasi.h"
#include "ortam.h"
#include "sahte_sunucu.h"
#include "sunucu_ayarlari.h"
#include "sunucu_isler.h"
#include "tarayici.h"
#include "uyandirici.h"

using test_ortak::GeciciKlasor;
using test_ortak::Ortam;

namespace web_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Made-up values of the shapes the provider issues (72 and 35 characters).
inline const std::string istemci_kimligi =
    "000000000000-sahteistemcikimligi0000000000000.apps.googleusercontent.com";
inline const std::string istemci_sirri = "SAHTE-istemci-sirri-000000000000000";

// Waits until `kosul` holds (polling); false after `sure`, a guard against hangs only.
inline bool bekle(const std::function<bool()>& kosul, std::chrono::milliseconds sure = 60s) {
    const auto son = std::chrono::steady_clock::now() + sure;
    while (!kosul()) {
        if (std::chrono::steady_clock::now() > son) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// No account or job worker and no browser reaper is running any more.
inline bool isciler_bitti() {
    return bekle([] {
        return hesap::isci_sayisi() == 0 && sunucu_isler::isci_sayisi() == 0 &&
               tarayici::bekleyen_sayisi() == 0;
    });
}

using test_ortak::dosya_metni;
using test_ortak::yaz;

// A job of the stand-in: analysis "3", created 14.11.2023, deleted a week later.
inline sahte::Is sahte_is(std::string kimlik, std::string ad = "Kutu analizi",
                          std::string durum = "bekliyor", std::string belge = "belge") {
    return sahte::Is{.kimlik = std::move(kimlik),
                     .ad = std::move(ad),
                     .durum = std::move(durum),
                     .hata = {},
                     .analiz = std::string(1, '3'),
                     .olusturma = 1700000000,
                     .silinme = 1700604800,
                     .belge = std::move(belge)};
}

// The HTTP library is set up before any thread, as the program does.
inline void http_hazirla() {
    static const bool hazir = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    ASSERT_TRUE(hazir);
}

// A counting repaint handle.
struct Sayac {
    std::atomic<int> n{0};
    std::shared_ptr<Uyandirici> uyandirici = std::make_shared<Uyandirici>([this] { ++n; });
};

class WebTest : public ::testing::Test {
protected:
    WebTest() { http_hazirla(); }
    ~WebTest() override {
        // every worker of the test has ended before the stand-in and the folder go away
        EXPECT_TRUE(isciler_bitti());
    }

    // Settings pointing at the stand-in for the service and both provider origins.
    SunucuAyarlari ayarlar() const {
        SunucuAyarlari a;
        a.sunucu_adresi = sunucu.adres();
        a.yetki_adresi = sunucu.adres();
        a.jeton_adresi = sunucu.adres();
        a.ca_dosyasi = sunucu.ca();
        a.istemci_kimligi = istemci_kimligi;
        a.istemci_sirri = istemci_sirri;
        a.tarayici = "/nonexistent/tarayici";
        return a;
    }
    // A fresh account state whose file is in the temporary settings folder.
    Paylasilan<Hesap> hesap_durumu(Kayit k = {}) const {
        Hesap h;
        h.kayit = std::move(k);
        h.dosya = dosya;
        return std::make_shared<Korumali<Hesap>>(std::move(h));
    }
    Hesap kopya(const Paylasilan<Hesap>& h) const {
        return h->ile([](const Hesap& x) { return x; });
    }

    // No proxy may stand between the tests and 127.0.0.1.
    Ortam vekil1_{"http_proxy", nullptr}, vekil2_{"https_proxy", nullptr},
        vekil3_{"HTTPS_PROXY", nullptr}, vekil4_{"ALL_PROXY", nullptr},
        vekil5_{"all_proxy", nullptr}, vekil6_{"HTTP_PROXY", nullptr};
    GeciciKlasor gecici_{"hesap"};
    Ortam appdata_{"APPDATA", gecici_.yol().c_str()};
    const fs::path klasor = gecici_.yol() / "TavrinCAD";
    const fs::path dosya = klasor / "hesap.json";
    sahte::SahteSunucu sunucu;
    Sayac sayac;
};

}  // namespace web_test
