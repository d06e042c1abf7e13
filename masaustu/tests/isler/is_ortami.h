// is_ortami.h — the application in headless frames against the stand-in's job paths: signed in
// as "T" (a@b.c) or not, jobs of the stand-in, the job state, clicks by widget key and waits for
// the job and account workers.
#pragma once

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "isler/isler_penceresi.h"
#include "uygulama_tezgahi.h"
#include "web_ortami.h"

namespace is_test {

using namespace web_test;

class IsUygulamasi : public WebTest, public UygulamaTezgahi {
protected:
    IsUygulamasi() { tiklama_oncesi = 2; }
    ~IsUygulamasi() override {
        // the workers end before the application and the stand-in go away
        EXPECT_TRUE(bos());
    }

    // The application, signed in as "T" unless `oturumlu` is false.
    Uygulama& olustur(bool oturumlu = true) {
        sunucu.hesap_ekle("T", "a@b.c");
        if (oturumlu) hesap::kaydet(dosya, Kayit{"T", "a@b.c"});
        baglam.uyandirici = sayac.uyandirici;
        UygulamaTezgahi::olustur({}, ayarlar());
        EXPECT_TRUE(bos());  // the start-up refresh of the account
        return *uyg;
    }
    // Frames until `kosul` holds (a guard against hangs only, generous: a solve on a loaded
    // machine may take a minute).
    bool kare_bekle(const std::function<bool()>& kosul) {
        return bekle(
            [&] {
                kare();
                return kosul();
            },
            std::chrono::minutes(5));
    }
    // Rests the pointer on a widget for two frames, once the layout has settled (a table sizes
    // its columns from the rows of earlier frames).
    void uzerine_gel(std::string_view anahtar) {
        kareler(2);
        const bilesen::Kayit* k = ekran.bul(anahtar);
        ASSERT_TRUE(k) << anahtar;
        const float x = (k->x0 + k->x1) / 2, y = (k->y0 + k->y1) / 2;  // the record goes
        for (int i = 0; i < 2; ++i) {
            ekran.fare_x = x;
            ekran.fare_y = y;
            kare();
        }
    }
    // The jobs window opened from the Analiz menu.
    void pencereyi_ac() {
        ASSERT_TRUE(tikla("menu.analiz"));
        ASSERT_TRUE(tikla("menu.analiz.isler"));
        ASSERT_TRUE(uyg->uzak_isler.pencere_acik);
    }
    Durum is_durumu() {
        return uyg->uzak_isler.durum->ile([](const Durum& d) { return d; });
    }
    // No transfer runs and every job and account worker has ended.
    bool bos() {
        return bekle([this] { return !uyg || !is_durumu().mesgul; }) && isciler_bitti();
    }
    std::vector<sahte::Istek> istekler(std::string_view yontem) const {
        std::vector<sahte::Istek> r;
        for (auto& k : sunucu.istekler())
            if (k.yontem == yontem) r.push_back(k);
        return r;
    }
    void oturumu_kapat() {
        uyg->hesap->ile([](Hesap& h) { h.kayit = {}; });
    }
    void oturumu_ac() {
        uyg->hesap->ile([](Hesap& h) { h.kayit = Kayit{"T", "a@b.c"}; });
    }
    bool pencere_acik(const char* baslik) const {
        ImGuiWindow* w = ImGui::FindWindowByName(baslik);
        return w && w->Active;
    }

};

}  // namespace is_test
