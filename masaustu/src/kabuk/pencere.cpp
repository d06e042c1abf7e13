/*
 * Builds the window's title text and draws its icon in memory; the title goes through kisa_ad, so
 * its length stays bounded.
 */
#include "kabuk/pencere.h"

#include <cmath>
#include <cstdlib>

#include "metin.h"

std::string kisa_ad(std::string_view ad) {
    std::size_t i = 0;
    for (std::size_t karakter = 0; i < ad.size(); ++karakter) {
        // Tested only while bytes remain, so a name of exactly 200 characters comes back whole and
        // the 201st triggers the cut.
        if (karakter == kAdSiniri) return std::string(ad.substr(0, i)) + "…";
        i += static_cast<std::size_t>(std::abs(metin::dizi_uzunlugu(ad, i)));
    }
    return std::string(ad);
}

std::string pencere_basligi(std::string_view belge_adi, bool degisti) {
    std::string s = kisa_ad(belge_adi);
    if (degisti) s += " *";
    s += " — Tavrin CAD";
    return s;
}

std::vector<std::uint8_t> pencere_simgesi() {
    struct Renk {
        std::uint8_t r, g, b;
    };
    constexpr Renk ust{120, 170, 230}, sol{60, 110, 190}, sag{40, 80, 150};
    std::vector<std::uint8_t> p(simge_boyu * simge_boyu * 4, 0);
    for (int y = 0; y < simge_boyu; ++y)
        for (int x = 0; x < simge_boyu; ++x) {
            const float d = std::abs(static_cast<float>(x - 32));
            const float h = d / 2.0f;
            const float a = static_cast<float>(y - 34);
            const Renk* renk = nullptr;
            // The top face is tested first because the faces overlap: at x = 8, h is 12, the top
            // takes rows 21 to 23 and the left face, which would start at row 22, gets 24 to 47.
            if (y <= 33 && y >= 9 && d < 26 && h - 26 < a && a < 2 - h)
                renk = &ust;
            else if (d < 26 && -h <= a && a < 26 - h)
                renk = x < 32 ? &sol : &sag;
            if (!renk) continue;
            std::uint8_t* q = &p[(static_cast<std::size_t>(y) * simge_boyu + x) * 4];
            q[0] = renk->r;
            q[1] = renk->g;
            q[2] = renk->b;
            q[3] = 255;
        }
    return p;
}
