// model.cpp — document records, sketch geometry and the document JSON.
//
// Index
//   1. Profile record stream (Taslak::profil_verisi)
//   2. Display segments (Taslak::cizgiler)
//   3. Document records and the finiteness check
#include "model.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

constexpr double kDerece = 0.017453292519943295;  // π/180
constexpr double kIkiPi = 6.283185307179586;
constexpr double kYarimPi = 1.5707963267948966;
constexpr double kUcYarimPi = 4.71238898038469;

constexpr double kCizgiKodu = 1.0;
constexpr double kYayKodu = 2.0;
constexpr double kDaireKodu = 3.0;

// Largest segment count of one displayed arc, and the chord count of a circle.
constexpr double kEnFazlaYayParcasi = 1000.0;
constexpr int kDaireParcasi = 63;

// ============================================================================================
// 1. Profile record stream
// ============================================================================================

void cizgi_ekle(std::vector<double>& s, double ua, double va, double ub, double vb) {
    s.insert(s.end(), {kCizgiKodu, ua, va, ub, vb});
}
void yay_ekle(std::vector<double>& s, double cu, double cv, double r, double a0, double a1) {
    s.insert(s.end(), {kYayKodu, cu, cv, r, a0, a1});
}
void daire_ekle(std::vector<double>& s, double cu, double cv, double r) {
    s.insert(s.end(), {kDaireKodu, cu, cv, r});
}

// Side count used for drawing and encoding: a triangle below 4, at most kEnFazlaKenar.
std::uint32_t kenar_sayisi(std::uint32_t kenar) {
    return kenar < 4 ? 3u : std::min(kenar, kEnFazlaKenar);
}

void oge_kodla(std::vector<double>& s, const TaslakOge& oge) {
    std::visit(
        [&s](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TaslakOge::Cizgi>) {
                cizgi_ekle(s, e.a.u, e.a.v, e.b.u, e.b.v);
            } else if constexpr (std::is_same_v<T, TaslakOge::Yay>) {
                yay_ekle(s, e.m.u, e.m.v, e.r, e.bas * kDerece, e.bit * kDerece);
            } else if constexpr (std::is_same_v<T, TaslakOge::Daire>) {
                daire_ekle(s, e.m.u, e.m.v, e.r);
            } else if constexpr (std::is_same_v<T, TaslakOge::Dikdortgen>) {
                cizgi_ekle(s, e.a.u, e.a.v, e.b.u, e.a.v);
                cizgi_ekle(s, e.b.u, e.a.v, e.b.u, e.b.v);
                cizgi_ekle(s, e.b.u, e.b.v, e.a.u, e.b.v);
                cizgi_ekle(s, e.a.u, e.b.v, e.a.u, e.a.v);
            } else if constexpr (std::is_same_v<T, TaslakOge::Cokgen>) {
                const std::uint32_t n = kenar_sayisi(e.kenar);
                const double bas = e.aci * kDerece;
                const auto kose = [&](std::uint32_t j) {
                    const double t = bas + (static_cast<double>(j) * kIkiPi) / n;
                    return Nokta{e.m.u + e.r * std::cos(t), e.m.v + e.r * std::sin(t)};
                };
                s.reserve(s.size() + 5 * static_cast<std::size_t>(n));
                for (std::uint32_t j = 0; j < n; ++j) {
                    const Nokta p = kose(j), q = kose(j + 1);
                    cizgi_ekle(s, p.u, p.v, q.u, q.v);
                }
            } else if constexpr (std::is_same_v<T, TaslakOge::Kanal>) {
                const double du = e.b.u - e.a.u, dv = e.b.v - e.a.v;
                const double uzunluk = std::sqrt(du * du + dv * dv);
                const double h = e.genislik * 0.5;
                if (uzunluk < 1e-9) {
                    daire_ekle(s, e.a.u, e.a.v, h);
                    return;
                }
                const double phi = std::atan2(dv, du);
                const double ou = h * (-dv / uzunluk), ov = h * (du / uzunluk);
                cizgi_ekle(s, e.a.u - ou, e.a.v - ov, e.b.u - ou, e.b.v - ov);
                yay_ekle(s, e.b.u, e.b.v, h, phi - kYarimPi, phi + kYarimPi);
                cizgi_ekle(s, e.b.u + ou, e.b.v + ov, e.a.u + ou, e.a.v + ov);
                yay_ekle(s, e.a.u, e.a.v, h, phi + kYarimPi, phi + kUcYarimPi);
            }
        },
        oge.deger);
}

// ============================================================================================
// 2. Display segments
// ============================================================================================

Nokta cember_noktasi(double cu, double cv, double r, double t) {
    return {cu + r * std::cos(t), cv + r * std::sin(t)};
}

// Chords of the arc from a0 counter-clockwise to a1. The sweep is brought into (0, 2π] by
// whole turns computed at once, so huge or non-finite angles end at once with a bounded count.
void yay_parcalari(std::vector<DogruParcasi>& c, double cu, double cv, double r, double a0,
                   double a1) {
    if (!std::isfinite(a0) || !std::isfinite(a1)) return;
    if (!(a1 > a0)) {
        const double tur = std::floor((a0 - a1) / kIkiPi) + 1.0;
        a1 += tur * kIkiPi;
        if (a1 <= a0) a1 += kIkiPi;
    }
    const double sup = a1 - a0;
    if (!(sup > 0.0) || !std::isfinite(sup)) return;
    const int n = static_cast<int>(std::min(std::max(std::ceil(sup / 0.1), 4.0), kEnFazlaYayParcasi));
    c.reserve(c.size() + static_cast<std::size_t>(n));
    Nokta onceki = cember_noktasi(cu, cv, r, a0);
    for (int j = 1; j <= n; ++j) {
        const Nokta p = cember_noktasi(cu, cv, r, a0 + (j * sup) / n);
        c.push_back({onceki, p});
        onceki = p;
    }
}

void daire_parcalari(std::vector<DogruParcasi>& c, double cu, double cv, double r) {
    c.reserve(c.size() + kDaireParcasi);
    Nokta onceki = cember_noktasi(cu, cv, r, 0.0);
    for (int j = 1; j <= kDaireParcasi; ++j) {
        const Nokta p = cember_noktasi(cu, cv, r, (j * kIkiPi) / kDaireParcasi);
        c.push_back({onceki, p});
        onceki = p;
    }
}

}  // namespace

std::vector<double> Taslak::profil_verisi(std::span<const TaslakOge> ogeler) {
    std::vector<double> s;
    for (const TaslakOge& oge : ogeler) oge_kodla(s, oge);
    return s;
}

std::vector<DogruParcasi> Taslak::cizgiler(const TaslakOge& oge) {
    const std::vector<double> s = profil_verisi(std::span<const TaslakOge>(&oge, 1));
    std::vector<DogruParcasi> c;
    std::size_t i = 0;
    while (i < s.size()) {
        const int kod = static_cast<int>(s[i]);
        if (kod == 1) {
            c.push_back({{s[i + 1], s[i + 2]}, {s[i + 3], s[i + 4]}});
            i += 5;
        } else if (kod == 2) {
            yay_parcalari(c, s[i + 1], s[i + 2], s[i + 3], s[i + 4], s[i + 5]);
            i += 6;
        } else {
            daire_parcalari(c, s[i + 1], s[i + 2], s[i + 3]);
            i += 4;
        }
    }
    return c;
}

// ============================================================================================
// 3. Document records and the finiteness check
// ============================================================================================

std::string mm() { return "mm"; }

namespace {

bool sonlu(double x) { return std::isfinite(x); }
template <std::size_t N> bool sonlu(const std::array<double, N>& a) {
    return std::all_of(a.begin(), a.end(), [](double x) { return std::isfinite(x); });
}
bool sonlu(const Nokta& p) { return sonlu(p.u) && sonlu(p.v); }
bool sonlu(const Eksen& e) { return sonlu(e.o) && sonlu(e.n) && sonlu(e.x); }
bool sonlu(const TaslakOge& oge);
bool sonlu(const Taslak& t);
template <class... T> bool hepsi_sonlu(const T&... x) { return (sonlu(x) && ...); }

bool sonlu(const TaslakOge& oge) {
    return std::visit(
        [](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TaslakOge::Cizgi> || std::is_same_v<T, TaslakOge::Dikdortgen>)
                return hepsi_sonlu(e.a, e.b);
            else if constexpr (std::is_same_v<T, TaslakOge::Yay>)
                return hepsi_sonlu(e.m, e.r, e.bas, e.bit);
            else if constexpr (std::is_same_v<T, TaslakOge::Daire>)
                return hepsi_sonlu(e.m, e.r);
            else if constexpr (std::is_same_v<T, TaslakOge::Cokgen>)
                return hepsi_sonlu(e.m, e.r, e.aci);
            else
                return hepsi_sonlu(e.a, e.b, e.genislik);
        },
        oge.deger);
}

bool sonlu(const Taslak& t) {
    return sonlu(t.duzlem) &&
           std::all_of(t.ogeler.begin(), t.ogeler.end(), [](const TaslakOge& o) { return sonlu(o); });
}

bool sonlu(const Tur::Kutu& k) { return hepsi_sonlu(k.konum, k.en, k.boy, k.yukseklik); }
bool sonlu(const Tur::Silindir& k) { return hepsi_sonlu(k.konum, k.yaricap, k.yukseklik); }
bool sonlu(const Tur::Koni& k) { return hepsi_sonlu(k.konum, k.r1, k.r2, k.yukseklik); }
bool sonlu(const Tur::Kure& k) { return hepsi_sonlu(k.konum, k.yaricap); }
bool sonlu(const Tur::Simit& k) { return hepsi_sonlu(k.konum, k.buyuk, k.kucuk); }
bool sonlu(const Tur::Ekstruzyon& k) { return hepsi_sonlu(k.taslak, k.mesafe); }
bool sonlu(const Tur::Dondurme& k) { return hepsi_sonlu(k.taslak, k.eksen_nokta, k.eksen_yon, k.aci); }
bool sonlu(const Tur::Delik& k) { return hepsi_sonlu(k.duzlem, k.x, k.y, k.cap, k.derinlik); }
bool sonlu(const Tur::Radyus& k) { return sonlu(k.yaricap); }
bool sonlu(const Tur::Pah& k) { return sonlu(k.mesafe); }
bool sonlu(const Tur::Kabuk& k) { return sonlu(k.kalinlik); }
bool sonlu(const Tur::DogrusalDesen& k) { return hepsi_sonlu(k.yon, k.aralik); }
bool sonlu(const Tur::DaireselDesen& k) { return hepsi_sonlu(k.nokta, k.eksen, k.toplam_aci); }
bool sonlu(const Tur::Ayna& k) { return sonlu(k.duzlem); }
bool sonlu(const Tur::Tasi& k) { return hepsi_sonlu(k.oteleme, k.eksen, k.aci); }
bool sonlu(const Tur::IceAktarilan&) { return true; }

}  // namespace

bool sonlu_mu(const Tur& tur) {
    return std::visit([](const auto& k) { return sonlu(k); }, tur.deger);
}

bool sonlu_mu(const std::array<float, 3>& renk) {
    return std::all_of(renk.begin(), renk.end(), [](float x) { return std::isfinite(x); });
}

bool sonlu_mu(const Parca& parca) {
    return sonlu_mu(parca.renk) && std::all_of(parca.ozellikler.begin(), parca.ozellikler.end(),
                                               [](const Ozellik& o) { return sonlu_mu(o.tur); });
}

}  // namespace model
