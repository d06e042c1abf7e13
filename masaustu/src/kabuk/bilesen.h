// bilesen.h — thin wrappers over the GUI library's widgets, and the widget recorder.
//
// The application draws its labels, buttons and indicators through these wrappers. While the
// recorder is switched on (tests only) every wrapper notes its widget: the key it was given,
// its screen rectangle, whether it was enabled and selected, and the text it showed. Tests then
// click by key and read the texts without knowing the layout.
//
// User text is never passed as a label or a format string: `yazi` draws it literally.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ImFont;

namespace bilesen {

struct Kayit {
    std::string anahtar;                   // the key the application gave the widget
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen rectangle
    bool etkin = true;
    bool secili = false;
    std::string metin;  // the text it showed
};

struct Kaydedici {
    bool acik = false;
    std::vector<Kayit> kayitlar;
    // The last widget recorded under `anahtar` (nullptr when none).
    const Kayit* bul(std::string_view anahtar) const;
};

// The recorder of this process (switched off unless a test switches it on).
Kaydedici& kaydedici();

// Notes the item drawn last (for widgets drawn directly with the GUI library).
void son_ogeyi_kaydet(std::string_view anahtar, std::string_view metin, bool secili = false);

// One line of text drawn exactly as given.
void yazi(std::string_view anahtar, std::string_view metin);
// The same in a face of the UI (null: the current face).
void yazi(std::string_view anahtar, std::string_view metin, ImFont* yuz);

// A push button with the visible label `etiket` (its ID is `anahtar`). True when clicked.
bool dugme(std::string_view anahtar, std::string_view etiket, bool etkin = true);

// The busy indicator: a rotating arc of radius `yaricap` on the current line.
void donen(std::string_view anahtar, float yaricap);

// A vertical separator in a horizontal row.
void dikey_ayirici();

}  // namespace bilesen
