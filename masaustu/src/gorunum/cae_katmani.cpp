// cae_katmani.cpp — the 3D view's display of the analysis workbench.
//
// Index
//   1. Condition colours and faces
//   2. Result surface
//   3. Legend: numbers, colours, layout
//   4. Painting the legend
#include "gorunum/cae_katmani.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "cae_gosterim.h"
#include "kabuk/bilesen.h"

namespace cae_katmani {

// ============================================================================================
// 1. Condition colours and faces
// ============================================================================================

Renk kosul_rengi(tanim::KosulTuru tur) {
    using enum tanim::KosulTuru;
    switch (tur) {
    case Sabit: return {0.15f, 0.35f, 0.95f};
    case Kayar: return {0.35f, 0.75f, 0.95f};
    case Kuvvet: return {0.95f, 0.25f, 0.2f};
    case Basinc: return {0.95f, 0.55f, 0.1f};
    case Yercekimi: return {0.85f, 0.75f, 0.1f};
    case Sicaklik: return {0.9f, 0.15f, 0.5f};
    case IsiAkisi: return {0.95f, 0.45f, 0.1f};
    case Tasinim: return {0.2f, 0.7f, 0.6f};
    case IsiUretimi: return {0.7f, 0.3f, 0.9f};
    }
    // Reached only by a value outside the cases above; having no default label lets the compiler
    // warn when a new kind is not handled.
    return {0.5f, 0.5f, 0.5f};
}

Bayt3 bayt_rengi(const Renk& r) {
    Bayt3 b{};
    // The clamp comes before the cast because converting an out-of-range float to a byte is
    // undefined. 0.35 gives 89.25 and is stored as 89.
    for (std::size_t i = 0; i < 3; ++i)
        b[i] = static_cast<std::uint8_t>(std::clamp(255.0f * r[i], 0.0f, 255.0f));
    return b;
}

std::vector<float> kosul_yuzeyi(const occ::Ag& ag, std::span<const tanim::Kosul> kosullar,
                                std::optional<std::size_t> secili) {
    std::vector<float> liste;
    const std::size_t dugum = ag.konumlar.size() / 3;
    // A triangle needs both a face number and three indices; taking the smaller count keeps u in
    // range for both arrays.
    const std::size_t ucgen = std::min(ag.yuz_nolari.size(), ag.ucgenler.size() / 3);
    for (std::size_t i = 0; i < kosullar.size(); ++i) {
        const tanim::Yuzler* yuzler = kosullar[i].yuzler();
        if (!yuzler) continue;  // gravity and heat generation act on the whole body
        // A copy, so fading it below affects this condition only. With another condition selected,
        // a channel of 0.95 becomes 0.875; with no selection the colours stay at full strength.
        Renk c = kosul_rengi(kosullar[i].tur());
        if (secili && *secili != i)
            for (float& x : c) x = x * 0.5f + 0.4f;
        for (std::size_t u = 0; u < ucgen; ++u) {
            // The sign is tested before the cast to unsigned, where a negative number would turn
            // into a large face number. Zero and below match no condition.
            const std::int32_t yuz = ag.yuz_nolari[u];
            if (yuz <= 0 ||
                std::find(yuzler->begin(), yuzler->end(), static_cast<std::uint32_t>(yuz)) ==
                    yuzler->end())
                continue;
            for (int k = 0; k < 3; ++k) {
                const std::size_t n = ag.ucgenler[3 * u + static_cast<std::size_t>(k)];
                if (n >= dugum) continue;
                for (std::size_t j = 0; j < 3; ++j) liste.push_back(ag.konumlar[3 * n + j]);
                // Missing normals are filled with zeros so that a corner keeps its nine floats; a
                // shorter one would shift the data of the corners after it.
                for (std::size_t j = 0; j < 3; ++j)
                    liste.push_back(3 * n + j < ag.normaller.size() ? ag.normaller[3 * n + j]
                                                                    : 0.0f);
                liste.insert(liste.end(), c.begin(), c.end());
            }
        }
    }
    return liste;
}

// ============================================================================================
// 2. Result surface
// ============================================================================================

float faz(const Cae& cae, const Sonuc& sonuc, double saniye) {
    if (!cae.canlandir || sonuc.modlar.empty()) return 1.0f;
    // One full swing takes 2π/3, about 2.1 seconds; negative values reverse the deformation.
    return static_cast<float>(std::sin(3.0 * saniye));
}

// Copies the workbench's choices into the core's settings, lets `hazirla` compute, and moves the
// lists out of its result without copying. The value range `alt` to `ust` becomes the legend's
// ends, and `tepe` the model point that lejant_plani projects for the marker.
SonucYuzeyi sonuc_yuzeyi(const Sonuc& sonuc, const Cae& cae, float taban, float a) {
    cae_gosterim::Ayarlar ayar;
    ayar.alan = cae.gosterilen_alan;
    ayar.mod = cae.secili_mod;
    ayar.deformasyon = cae.sekil_degisimi;
    ayar.abarti = cae.abartma;
    ayar.cizgiler = cae.ag_cizgileri;
    ayar.taban = taban;
    ayar.faz = a;
    cae_gosterim::GosterimVerisi g = cae_gosterim::hazirla(sonuc, ayar);
    SonucYuzeyi y;
    y.listeler.ucgenler = std::move(g.yuzey);
    y.listeler.cizgiler = std::move(g.cizgiler);
    y.lejant.baslik = std::move(g.baslik);
    y.lejant.birim_metni = std::move(g.birim);
    y.lejant.en_kucuk = g.alt;
    y.lejant.en_buyuk = g.ust;
    y.lejant.isaret = g.tepe;
    return y;
}

// ============================================================================================
// 3. Legend: numbers, colours, layout
// ============================================================================================

std::string sayi(double v) {
    const double m = std::fabs(v);
    // Zero needs its own test because it fails the lower bound. NaN fails every comparison and
    // infinity the upper bound, so both go on to snprintf.
    if (v == 0.0 || (m >= 0.001 && m < 100000.0)) return fmt::format("{:.4f}", v);
    char t[64];
    std::snprintf(t, sizeof t, "%.3e", v);  // "1.235e+06", or "inf", "nan"
    std::string s = t;
    const std::size_t e = s.find('e');
    // "inf" and "nan" contain no "e" and are returned as printed.
    if (e == std::string::npos) return s;
    // atoi drops the plus sign and the leading zeros: "+06" becomes 6 and "-04" becomes -4.
    const int us = std::atoi(s.c_str() + e + 1);
    return s.substr(0, e + 1) + std::to_string(us);
}

// Each channel is a clipped tent over 4t, centred at 3 for red, 2 for green and 1 for blue. Band 0
// gives (0, 0, 127), band 5 (81, 255, 173) and band 11 (127, 0, 0).
Bayt3 bant_rengi(int k) {
    const double t = k / 11.0;
    auto kanal = [&](double merkez) {
        const double c = std::clamp(1.5 - std::fabs(4.0 * t - merkez), 0.0, 1.0);
        return static_cast<std::uint8_t>(c * 255.0);
    };
    return {kanal(3.0), kanal(2.0), kanal(1.0)};
}

std::optional<std::array<float, 2>> ekrana(const Matris& m, const std::array<float, 3>& p,
                                           const Dikdortgen& a) {
    float c[4];
    // The matrix is column-major: m[12] to m[15] hold the translation, and p counts as a point
    // with w = 1.
    for (std::size_t i = 0; i < 4; ++i)
        c[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
    // Written as a negation so that a NaN w is rejected as well; `c[3] <= 0` would let it through.
    if (!(c[3] > 0.0f)) return std::nullopt;
    const float x = a.x + a.en * (c[0] / c[3] * 0.5f + 0.5f);
    // Screen y grows downwards while clip y grows upwards, hence the minus: y/w = 1 lands on the
    // top edge a.y, and -1 on the bottom edge.
    const float y = a.y + a.boy * (0.5f - c[1] / c[3] * 0.5f);
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return std::array<float, 2>{x, y};
}

LejantPlani lejant_plani(const Lejant& lj, const Dikdortgen& a, const Matris& mvp,
                         float asagi) {
    constexpr Bayt3 koyu{30, 30, 30}, siyah{0, 0, 0};
    LejantPlani p;
    // A negative shift counts as none, so the legend cannot rise above the view's top edge.
    const float L = a.x, T = a.y + std::max(asagi, 0.0f);
    p.yazilar.push_back({"lejant.baslik", lj.baslik, L + 16, T + 16, Hiza::SolUst, 14, koyu});
    float y = T + 36;
    if (!lj.birim_metni.empty()) {
        p.yazilar.push_back(
            {"lejant.birim", "Birim: " + lj.birim_metni, L + 16, y, Hiza::SolUst, 12, koyu});
        y += 18;
    }
    const double lo = lj.en_kucuk, hi = lj.en_buyuk;
    // Runs from the highest band down, as y grows downwards. For a range of 0 to 120, band 11 is
    // labelled 120 and band 0 is labelled 10; the 0 follows after the loop.
    for (int k = 11; k >= 0; --k) {
        p.kutular.push_back({fmt::format("lejant.bant.{}", k), L + 16, y, L + 38, y + 20,
                             bant_rengi(k)});
        // y is still the band's top edge here, and SolOrta centres the number on that edge, so it
        // marks the boundary between two bands.
        p.yazilar.push_back({fmt::format("lejant.sayi.{}", k + 1),
                             sayi(lo + (k + 1) * (hi - lo) / 12.0), L + 44, y, Hiza::SolOrta, 11,
                             koyu});
        y += 20;
    }
    // Twelve steps of 20 have brought y to the bottom edge of the lowest band.
    p.yazilar.push_back({"lejant.sayi.0", sayi(lo), L + 44, y, Hiza::SolOrta, 11, koyu});
    if (lj.isaret) {
        // Projected with the unshifted view rectangle, since the marker belongs to the model and
        // not to the legend column. Without a screen point, both the circle and its text are left
        // out.
        if (const auto e = ekrana(mvp, *lj.isaret, a)) {
            const auto [X, Y] = *e;
            p.isaret = Daire{X, Y, 5, 2};
            p.yazilar.push_back({"lejant.isaret.metin", "En büyük: " + sayi(lj.en_buyuk), X + 8,
                                 Y - 8, Hiza::SolAlt, 13, siyah});
        }
    }
    return p;
}

// ============================================================================================
// 4. Painting the legend
// ============================================================================================

namespace {

ImU32 renk(const Bayt3& b) { return IM_COL32(b[0], b[1], b[2], 255); }

void kaydet(const std::string& anahtar, float x0, float y0, float x1, float y1,
            std::string metin) {
    // Nothing is stored while the recorder is off, so painting then adds no entries.
    bilesen::Kaydedici& k = bilesen::kaydedici();
    if (k.acik) k.kayitlar.push_back({anahtar, x0, y0, x1, y1, true, false, std::move(metin)});
}

}  // namespace

void lejant_boya(ImDrawList* dl, const Lejant& lejant, const Dikdortgen& alan,
                 const Matris& mvp, float asagi) {
    const LejantPlani p = lejant_plani(lejant, alan, mvp, asagi);
    for (const Kutu& k : p.kutular) {
        dl->AddRectFilled(ImVec2(k.x0, k.y0), ImVec2(k.x1, k.y1), renk(k.renk));
        kaydet(k.anahtar, k.x0, k.y0, k.x1, k.y1,
               fmt::format("{},{},{}", k.renk[0], k.renk[1], k.renk[2]));
    }
    if (p.isaret) {
        const Daire& d = *p.isaret;
        dl->AddCircle(ImVec2(d.x, d.y), d.yaricap, IM_COL32(0, 0, 0, 255), 0, d.kalinlik);
        kaydet("lejant.isaret", d.x - d.yaricap, d.y - d.yaricap, d.x + d.yaricap,
               d.y + d.yaricap, {});
    }
    ImFont* font = ImGui::GetFont();
    // Texts are painted last, so they lie over the bands and the marker's circle.
    for (const Yazi& y : p.yazilar) {
        const char* bas = y.metin.data();
        const char* son = bas + y.metin.size();
        // FLT_MAX and 0 switch off the width limit and wrapping. The measured size serves both the
        // alignment and the recorded rectangle.
        const ImVec2 b = font->CalcTextSizeA(y.boyut, FLT_MAX, 0.0f, bas, son);
        float ust = y.y;
        // AddText takes the top-left corner, so the anchor is raised by half the height or by all
        // of it: at a height of 14, by 7 or 14.
        if (y.hiza == Hiza::SolOrta) ust -= b.y / 2;
        if (y.hiza == Hiza::SolAlt) ust -= b.y;
        dl->AddText(font, y.boyut, ImVec2(y.x, ust), renk(y.renk), bas, son);
        kaydet(y.anahtar, y.x, ust, y.x + b.x, ust + b.y, y.metin);
    }
}

}  // namespace cae_katmani
