// durum_cubugu.h — the body of the status bar: the active part with its volume and area, the
// make-up of the 3D selection, and the account's busy indicator at the right end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace durum_cubugu {

// What the bar shows in one frame. Empty fields show nothing.
struct Icerik {
    std::optional<std::string> parca_adi;                      // the active part's name
    std::optional<std::pair<double, double>> olcu;             // its volume (mm³) and area (mm²)
    std::optional<std::pair<std::size_t, std::size_t>> secim;  // face and edge entries
    bool mesgul = false;  // the account is signing in or refreshing
};

std::string parca_metni(const std::string& ad);     // "Etkin parça: {}"
std::string olcu_metni(double hacim, double alan);  // "Hacim … mm³  •  Alan … mm²"
std::string secim_metni(std::size_t yuz, std::size_t kenar);  // "Seçim: {} yüz, {} kenar"
std::string iki_basamak(double x);                            // fixed, two decimals

// Draws the row inside the status bar's frame.
void ciz(const Icerik& icerik);

}  // namespace durum_cubugu
