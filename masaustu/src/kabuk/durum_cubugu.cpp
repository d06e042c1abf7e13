/*
 * Draws the status bar as one row from an `Icerik`, left to right, skipping empty fields. The text
 * helpers only format; `ciz` decides what appears and keeps the items on one line.
 */
#include "kabuk/durum_cubugu.h"

#include <fmt/format.h>
#include <imgui.h>

#include "kabuk/bilesen.h"

namespace durum_cubugu {

// 2.5 gives "2.50"; fmt writes a dot here whatever the locale.
std::string iki_basamak(double x) { return fmt::format("{:.2f}", x); }

std::string parca_metni(const std::string& ad) { return "Etkin parça: " + ad; }

std::string olcu_metni(double hacim, double alan) {
    return "Hacim " + iki_basamak(hacim) + " mm³  •  Alan " + iki_basamak(alan) + " mm²";
}

std::string secim_metni(std::size_t yuz, std::size_t kenar) {
    return fmt::format("Seçim: {} yüz, {} kenar", yuz, kenar);
}

void ciz(const Icerik& icerik) {
    bool ilk = true;
    // Runs before each item of the left-hand group; the first has no predecessor to share a line
    // with.
    auto sirada = [&] {
        if (!ilk) ImGui::SameLine();
        ilk = false;
    };
    auto ayir = [&] {
        sirada();
        bilesen::dikey_ayirici();
    };
    if (icerik.parca_adi) {
        sirada();
        bilesen::yazi("durum.parca", parca_metni(*icerik.parca_adi));
        // The measurements appear only together with a part name.
        if (icerik.olcu) {
            ayir();
            sirada();
            bilesen::yazi("durum.olcu", olcu_metni(icerik.olcu->first, icerik.olcu->second));
        }
    }
    if (icerik.secim) {
        ayir();
        sirada();
        bilesen::yazi("durum.secim", secim_metni(icerik.secim->first, icerik.secim->second));
    }
    if (icerik.mesgul) {
        // the right-to-left end of the row, placed by hand from the content width
        const float yaricap = ImGui::GetTextLineHeight() * 0.5f;
        // Room for the full diameter: a right edge at 800 and a line height of 16 give radius 8
        // and x = 784.
        const float x = ImGui::GetWindowContentRegionMax().x - 2 * yaricap;
        if (!ilk)
            ImGui::SameLine(x);
        else
            ImGui::SetCursorPosX(x);
        bilesen::donen("durum.donen", yaricap);
    }
}

}  // namespace durum_cubugu
