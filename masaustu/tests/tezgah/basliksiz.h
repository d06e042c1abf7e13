// basliksiz.h — headless GUI frames for tests: a GUI context without window or GL, driven by
// synthetic input. The paint callbacks never run.
//
//   Basliksiz ekran;                        // 1280 × 800, embedded fonts, recorder on
//   ekran.kare([&] { app.update(...); });   // one frame: NewFrame, body, Render
//   ekran.tikla("durum.parca", govde);      // move, press, release, settle
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kabuk/bilesen.h"
#include "kabuk/girdi.h"
#include "kabuk/pencere.h"

struct ImGuiContext;

// The window double: records every command the application sends.
class KayitPencere : public Pencere {
public:
    void baslik_koy(const std::string& b) override { basliklar.push_back(b); }
    void kapatmayi_iptal() override { ++iptaller; }
    void kapat() override { ++kapatmalar; }
    void bekleyen_girdiyi_at() override { ++atilan; }

    std::vector<std::string> basliklar;
    int iptaller = 0;
    int kapatmalar = 0;
    int atilan = 0;
};

class Basliksiz {
public:
    explicit Basliksiz(float en = 1280, float boy = 800);
    ~Basliksiz();
    Basliksiz(const Basliksiz&) = delete;
    Basliksiz& operator=(const Basliksiz&) = delete;

    // The input of the next frame (cleared after it).
    float fare_x = -1, fare_y = -1;
    bool fare_basili = false;
    float teker = 0;
    bool ctrl = false, shift = false, alt = false;
    std::u32string karakterler;
    KareGirdisi girdi;
    // Runs right before NewFrame in every frame (the frame loop's hook for queued characters).
    std::function<void()> once;

    // One frame: input into the GUI, NewFrame, the body, Render. The recorder holds the widgets
    // of this frame afterwards.
    void kare(const std::function<void()>& govde);
    // Several identical frames without new input.
    void kareler(int n, const std::function<void()>& govde);
    // A key-down event for the application's own record of the next frame.
    void tus(int kod, int degistiriciler = 0, bool tekrar = false);
    void boyut(float en, float boy);

    // Clicks the centre of the widget recorded under `anahtar` in the last frame: a frame to
    // move there, one to press, one to release, one for the focus flags to settle. False
    // when no such widget was recorded.
    bool tikla(std::string_view anahtar, const std::function<void()>& govde);
    // Clicks a point: a frame to move there, one to press, one to release.
    void noktaya_tikla(float x, float y, const std::function<void()>& govde);
    // Clicks the close button in the title bar of the window `baslik`: a frame to move there,
    // one to press, one to release. False when no such window was shown in the last frame.
    bool kapat_dugmesi(const char* baslik, const std::function<void()>& govde);
    // Drags with the left button from one point to another (move, press, move, release).
    void surukle(float x0, float y0, float x1, float y1, const std::function<void()>& govde);

    const bilesen::Kayit* bul(std::string_view anahtar) const;
    // The shown text of a recorded widget, empty when it was not drawn.
    std::string metin(std::string_view anahtar) const;

private:
    // A frame to move to the point, one to press the left button there.
    void noktada_bas(float x, float y, const std::function<void()>& govde);

    ImGuiContext* baglam_ = nullptr;
};
