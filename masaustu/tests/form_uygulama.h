// form_uygulama.h — the application in headless frames for the workbench tests: creation on a
// real session, frames, clicks by recorder key, and a few model builders.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <optional>

#include "basliksiz.h"
#include "test_ortami.h"
#include "kabuk/uygulama.h"

class TezgahTest : public ::testing::Test {
protected:
    TezgahTest() {
        const char* argv[] = {"masaustu"};
        uyg = Uygulama::olustur(baglam, 1, argv);
        ekran.once = [this] {
            uyg->kare_oncesi();
            ImGui::GetIO().MouseDown[1] = sag_basili;
        };
        kare();
    }
    Uygulama& u() { return *uyg; }
    void kare() {
        ekran.kare([this] { uyg->update(pencere, ekran.girdi); });
    }
    void kareler(int n) {
        for (int i = 0; i < n; ++i) kare();
    }
    // Clicks the widget last recorded under the key (fails the test when there is none).
    void tikla(std::string_view anahtar) {
        kare();
        ASSERT_TRUE(ekran.tikla(anahtar, [this] { uyg->update(pencere, ekran.girdi); })) << anahtar;
    }
    // After a frame, puts the pointer on the centre of the widget; false when it was not drawn.
    bool ustune_gel(std::string_view anahtar) {
        kare();
        const bilesen::Kayit* k = ekran.bul(anahtar);
        if (!k) return false;
        ekran.fare_x = (k->x0 + k->x1) / 2;
        ekran.fare_y = (k->y0 + k->y1) / 2;
        return true;
    }
    // Right-clicks it (opens its context menu).
    void sag_tikla(std::string_view anahtar) {
        ASSERT_TRUE(ustune_gel(anahtar)) << anahtar;
        kare();
        sag_basili = true;
        kare();
        sag_basili = false;
        kareler(2);
    }
    // Double-clicks it.
    void cift_tikla(std::string_view anahtar) {
        ASSERT_TRUE(ustune_gel(anahtar)) << anahtar;
        for (int i = 0; i < 2; ++i) {
            ekran.fare_basili = true;
            kare();
            ekran.fare_basili = false;
            kare();
        }
        kare();
    }
    // Types into a number field: Ctrl+click for text entry, the text one character per frame,
    // then a click elsewhere.
    void yaz(std::string_view anahtar, const std::u32string& metin) {
        ekran.ctrl = true;
        tikla(anahtar);
        ekran.ctrl = false;
        for (char32_t c : metin) {  // one key per frame, as typed
            ekran.karakterler = std::u32string(1, c);
            kare();
        }
        kare();
        birak();
    }
    // Moves the pointer away and clicks on empty panel space, ending text entry.
    void birak() {
        ekran.fare_x = 5;
        ekran.fare_y = 790;
        ekran.fare_basili = true;
        kare();
        ekran.fare_basili = false;
        kare();
    }
    std::string metin(std::string_view anahtar) { return ekran.metin(anahtar); }

    // A box 50 × 30 × 20 in the part (a new part when none), through the session.
    std::uint64_t kutu(std::optional<std::uint64_t> parca = std::nullopt, double en = 50) {
        auto n = uyg->oturum.ozellik_ekle(parca, std::nullopt,
                                          model::Tur(model::Tur::Kutu{{}, en, 30, 20}));
        EXPECT_TRUE(n);
        return n ? n->first : 0;
    }

    GeciciKlasor gecici_{"tezgah"};
    Ortam appdata_{"APPDATA", gecici_.yol().c_str()};
    Basliksiz ekran;
    Baglam baglam;
    KayitPencere pencere;
    std::unique_ptr<Uygulama> uyg;
    bool sag_basili = false;
};
