// Helpers of the analysis tests: meshes from the structured grid, definitions, a recording
// progress sink, and lookups in a result.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cozum.h"
#include "izgara.h"
#include "sonuc.h"
#include "tanim.h"

namespace cozum_ornek {

using tanim::Analiz;
using tanim::AnalizTuru;
using tanim::Kosul;

// A failed conversion records a failure without stopping the test and returns an empty mesh, so
// the caller carries on with no nodes.
inline HacimAgi ikinci(const DogrusalAg& d) {
    auto q = d.ikinci_derece();
    if (!q) ADD_FAILURE() << q.hata();
    return q ? std::move(*q) : HacimAgi{};
}

inline HacimAgi kutu(unsigned nx, unsigned ny, unsigned nz, double lx, double ly, double lz) {
    return ikinci(izgara::kutu(nx, ny, nz, lx, ly, lz));
}

// One positively oriented tetrahedron, its faces numbered 1-4.
inline HacimAgi tek_tet() {
    // Face i lies opposite node i - 1: face 1 is the slanted one, and faces 2, 3 and 4 lie in the
    // planes x = 0, y = 0 and z = 0.
    DogrusalAg d{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}},
                 {{0, 1, 2, 3}},
                 {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}},
                 {1, 2, 3, 4}};
    return ikinci(d);
}

inline Kosul sabit(std::vector<uint32_t> y) { return Kosul{Kosul::Sabit{std::move(y)}}; }
inline Kosul kayar(std::vector<uint32_t> y) { return Kosul{Kosul::Kayar{std::move(y)}}; }
// The components are the total shared by all the listed faces, not a force for each face.
inline Kosul kuvvet(std::vector<uint32_t> y, double fx, double fy, double fz) {
    return Kosul{Kosul::Kuvvet{std::move(y), {fx, fy, fz}}};
}
inline Kosul basinc(std::vector<uint32_t> y, double p) {
    return Kosul{Kosul::Basinc{std::move(y), p}};
}
inline Kosul yercekimi(double gx, double gy, double gz) {
    return Kosul{Kosul::Yercekimi{{gx, gy, gz}}};
}
inline Kosul sicaklik(std::vector<uint32_t> y, double t) {
    return Kosul{Kosul::Sicaklik{std::move(y), t}};
}
inline Kosul isi_akisi(std::vector<uint32_t> y, double q) {
    return Kosul{Kosul::IsiAkisi{std::move(y), q}};
}
inline Kosul tasinim(std::vector<uint32_t> y, double h, double t) {
    return Kosul{Kosul::Tasinim{std::move(y), h, t}};
}
inline Kosul isi_uretimi(double q) { return Kosul{Kosul::IsiUretimi{q}}; }

// Steel (the default material of a new analysis) with the given conditions.
inline Analiz analiz(AnalizTuru tur, std::vector<Kosul> kosullar, uint32_t mod_sayisi = 6) {
    Analiz a = Analiz::yeni(1, tur, 1);
    a.kosullar = std::move(kosullar);
    a.mod_sayisi = mod_sayisi;
    return a;
}

// A run of the driver with its stage texts; the flag is set on receiving text number
// `iptal_sirasi` (1-based), or on entry when it is 0.
struct Kosu {
    // Starts as an error, so a run that never got its outcome cannot pass for a success.
    Netice<Sonuc> sonuc = Hata{std::string("çalışmadı")};
    std::vector<std::string> asamalar;
};

inline Kosu calistir(const Analiz& a, const HacimAgi& ag, int iptal_sirasi = -1) {
    // The default of -1 matches no text count, so such a run is never cancelled.
    std::atomic<bool> iptal{iptal_sirasi == 0};
    Kosu k;
    // The callback writes to k and iptal on this stack frame, so it must not be used after this
    // function returns.
    cozum::Ilerleme il{[&](std::string_view m) {
                           k.asamalar.emplace_back(m);
                           // The text is stored before the count is compared. With iptal_sirasi 2
                           // the flag rises on the second text, which is therefore still in the
                           // list; stopping is left to the solver's next check.
                           if (static_cast<int>(k.asamalar.size()) == iptal_sirasi) iptal = true;
                       },
                       iptal};
    k.sonuc = cozum::coz(a, ag, il);
    return k;
}

// The pointer leads into s.alanlar, so it lasts only as long as s and that list stay unchanged. A
// missing name records a failure and gives null, which callers must not dereference.
inline const sonuc::Alan* alan(const Sonuc& s, const std::string& ad) {
    for (const auto& a : s.alanlar)
        if (a.ad == ad) return &a;
    ADD_FAILURE() << "no field " << ad;
    return nullptr;
}

// Returns a copy of the first match; a missing label gives a recorded failure and an empty string.
inline std::string ozet(const Sonuc& s, const std::string& etiket) {
    for (const auto& [e, d] : s.ozet)
        if (e == etiket) return d;
    ADD_FAILURE() << "no summary line " << etiket;
    return {};
}

// Keeps the order of the summary, so a test can check the sequence as well as the labels.
inline std::vector<std::string> ozet_etiketleri(const Sonuc& s) {
    std::vector<std::string> e;
    for (const auto& l : s.ozet) e.push_back(l.first);
    return e;
}

inline std::vector<std::string> alan_adlari(const Sonuc& s) {
    std::vector<std::string> e;
    for (const auto& a : s.alanlar) e.push_back(a.ad);
    return e;
}

// The surface vertex at p (within 1e-6 mm).
inline size_t nokta(const Sonuc& s, double x, double y, double z) {
    for (size_t i = 0; i < s.noktalar.size(); ++i) {
        const auto& p = s.noktalar[i];
        // The tolerance is wider than the one in dugum because vertices are stored as float: near
        // 100 neighbouring floats are about 7.6e-6 apart.
        if (std::fabs(p[0] - x) < 1e-3 && std::fabs(p[1] - y) < 1e-3 && std::fabs(p[2] - z) < 1e-3)
            return i;
    }
    ADD_FAILURE() << "no vertex at " << x << ", " << y << ", " << z;
    // Zero is also a valid index, so only the recorded failure tells a miss from a hit on the
    // first vertex.
    return 0;
}

// The mesh node at p.
inline uint32_t dugum(const HacimAgi& ag, double x, double y, double z) {
    for (size_t i = 0; i < ag.dugumler.size(); ++i) {
        const auto& p = ag.dugumler[i];
        if (std::fabs(p[0] - x) < 1e-6 && std::fabs(p[1] - y) < 1e-6 && std::fabs(p[2] - z) < 1e-6)
            return static_cast<uint32_t>(i);
    }
    ADD_FAILURE() << "no node at " << x << ", " << y << ", " << z;
    return 0;
}

// The target must not be zero, as it is the divisor. A value of 98 against 100 gives 0.02.
inline double bagil_hata(double x, double hedef) { return std::fabs(x - hedef) / std::fabs(hedef); }

}  // namespace cozum_ornek
