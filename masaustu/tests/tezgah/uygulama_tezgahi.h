// uygulama_tezgahi.h — the desktop tests' application harness: `Uygulama` created as the program
// creates it, over the window double, in headless frames (basliksiz.h) driven by widget key, on
// a fresh temporary settings folder.
//
//   AyarKlasoru        a running test's temporary folder and the environment that puts the
//                      settings in it (APPDATA, or HOME with APPDATA and XDG_CONFIG_HOME unset)
//   UygulamaKurulumu   the application and its window double, without frames (the OpenGL
//                      tests draw their own)
//   UygulamaTezgahi    the above in headless frames: stepping, clicks, hovers, key presses
//                      and texts by widget key; for a fixture that has another base and for
//                      the smoke runs' tools (tests/x11)
//   UygulamaTesti      the test fixture: the harness on its temporary settings folder
//   TezgahTest         the application created at the start, one frame drawn; typing into
//                      fields
//
//   class Pencereler : public UygulamaTesti {
//   protected:
//       Pencereler() : UygulamaTesti("pencere", AyarYeri::ev) { olustur(); }
//   };
//   TEST_F(Pencereler, CtrlNSorar) {
//       uyg->oturum.degisti = true;
//       tus(tus::N, tus::ctrl);                      // one frame with the key-down event
//       EXPECT_EQ(metin("kaydedilmemis.soru"), "\"Adsız\" kaydedilsin mi?");
//       ASSERT_TRUE(tikla("kaydedilmemis.iptal"));
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basliksiz.h"
#include "kabuk/uygulama.h"
#include "test_ortami.h"

// Where the application looks for its settings during a test.
enum class AyarYeri {
    appdata,  // APPDATA is the temporary folder
    ev,       // HOME is the temporary folder; APPDATA and XDG_CONFIG_HOME are unset
};

// A fresh temporary folder named after the running test and the environment that puts the
// settings in it; the folder is removed and the variables are put back when the object goes.
struct AyarKlasoru {
    AyarKlasoru(std::string_view onek, AyarYeri yer);

    GeciciKlasor gecici_;
    const std::filesystem::path klasor = gecici_.yol();

private:
    std::optional<Ortam> appdata_, xdg_, home_;
};

// The application as the program creates it, with the window double that records its commands.
// A fixture may replace the repaint handle in `baglam` before `olustur`.
class UygulamaKurulumu {
public:
    // Creates the application with `argumanlar` after the program's name, and with the given
    // web-service settings instead of the built-in ones.
    Uygulama& olustur(std::vector<const char*> argumanlar = {},
                      std::optional<SunucuAyarlari> ayarlar = std::nullopt);
    Uygulama& u() { return *uyg; }

    // A box en × boy × yukseklik added through the session to the part (to a new part when
    // none); the part's id, 0 (and a failure) when the session refused.
    std::uint64_t kutu_ekle(std::optional<std::uint64_t> parca = std::nullopt, double en = 50,
                            double boy = 30, double yukseklik = 20);

    Baglam baglam;
    KayitPencere pencere;
    std::unique_ptr<Uygulama> uyg;
};

// The application in headless frames. Every frame starts with the application's hook and the
// right and middle buttons as held; its body is the application's frame, then `ek_govde`.
class UygulamaTezgahi : public UygulamaKurulumu {
public:
    explicit UygulamaTezgahi(float en = 1280, float boy = 800);
    ~UygulamaTezgahi();
    UygulamaTezgahi(const UygulamaTezgahi&) = delete;
    UygulamaTezgahi& operator=(const UygulamaTezgahi&) = delete;

    // --- Frames ------------------------------------------------------------------------------
    void kare();
    void kareler(int n);
    // The body of one frame, for the screen's own drivers (dragging, clicking a point).
    std::function<void()> govde();
    // One frame with a key-down event.
    void tus(int kod, int degistiriciler = 0);

    // --- By widget key -----------------------------------------------------------------------
    // Clicks the widget after `tiklama_oncesi` frames (a newly shown window settles its size);
    // false, and a failure, when it was not drawn.
    bool tikla(std::string_view anahtar);
    // After a frame, puts the pointer on the centre of the widget; false when it was not drawn.
    bool ustune_gel(std::string_view anahtar);
    // Right-clicks it (opens its context menu).
    void sag_tikla(std::string_view anahtar);
    // Double-clicks it.
    void cift_tikla(std::string_view anahtar);
    // The shown text of the widget in the last frame, empty when it was not drawn.
    std::string metin(std::string_view anahtar) const;
    bool cizildi(std::string_view anahtar) const;
    bool etkin(std::string_view anahtar) const;

    Basliksiz ekran;
    std::function<void()> ek_govde;  // drawn after the application in every frame
    bool sag_basili = false;         // the right button in the next frames
    bool orta_basili = false;        // the middle button in the next frames
    int tiklama_oncesi = 1;
};

// The test fixture: the harness on a fresh temporary settings folder (named after `onek` and
// the running test). The application is created by the test or its fixture.
class UygulamaTesti : public ::testing::Test, public AyarKlasoru, public UygulamaTezgahi {
protected:
    explicit UygulamaTesti(std::string_view onek = "uygulama", AyarYeri yer = AyarYeri::appdata)
        : AyarKlasoru(onek, yer) {}
};

// The application created at the start (no arguments, settings in APPDATA) with one frame drawn.
class TezgahTest : public UygulamaTesti {
protected:
    TezgahTest();

    // Types into a number field: Ctrl+click for text entry, the text one character per frame,
    // then a click elsewhere.
    void yaz(std::string_view anahtar, const std::u32string& metin);
    // Moves the pointer away and clicks on empty panel space, ending text entry.
    void birak();
};
