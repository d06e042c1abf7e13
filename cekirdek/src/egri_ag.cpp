// egri_ag.cpp — boundary nodes onto the CAD geometry, with the validity checks and the
// fallback to straight elements.
//
// Index
//   1. Face sets of nodes and the projection requests
//   2. The steps of the curving
//   3. The bridge's projection
#include "egri_ag.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "eleman.h"
#include "cae_mesajlari.h"
#include "om.h"

namespace egri_ag {

namespace {

// ============================================================================================
// 1. Face sets of nodes and the projection requests
// ============================================================================================

// The distinct face numbers of the boundary triangles at a node, as far as the rules need them.
struct YuzKumesi {
    std::array<std::uint32_t, 2> yuz{};
    std::uint8_t sayi = 0;
    bool cok = false;    // a third face
    bool sifir = false;  // a triangle without a face

    void ekle(std::uint32_t y) {
        if (y == 0) sifir = true;
        if (std::find(yuz.begin(), yuz.begin() + sayi, y) != yuz.begin() + sayi) return;
        if (sayi < 2)
            yuz[sayi++] = y;
        else
            cok = true;
    }

    // One face (second number 0) or two (ascending); nothing when the node stays.
    bool istek(std::array<std::uint32_t, 2>& y) const {
        if (sayi == 0 || cok || sifir) return false;
        if (sayi == 1)
            y = {yuz[0], 0u};
        else
            y = {std::min(yuz[0], yuz[1]), std::max(yuz[0], yuz[1])};
        return true;
    }
};

// Projection requests for a set of nodes, answered in one call.
struct Istekler {
    std::vector<std::uint32_t> dugum;
    std::vector<ag::Nokta> nokta;
    std::vector<std::array<std::uint32_t, 2>> yuz;
    std::vector<double> sinir;
    std::vector<unsigned char> tasindi;

    void ekle(std::uint32_t d, const ag::Nokta& p, std::array<std::uint32_t, 2> y, double s) {
        dugum.push_back(d);
        nokta.push_back(p);
        yuz.push_back(y);
        sinir.push_back(s);
    }

    // Runs the projection and writes the moved points into the mesh; returns the moved nodes'
    // flags over the whole node list.
    void uygula(const Izdusum& izdusum, std::vector<ag::Nokta>& dugumler,
                std::vector<bool>& tasinan) {
        tasindi.assign(dugum.size(), 0);
        if (!dugum.empty()) izdusum(nokta, yuz, sinir, tasindi);
        for (std::size_t i = 0; i < dugum.size(); ++i)
            if (i < tasindi.size() && i < nokta.size() && tasindi[i] == 1) {
                dugumler[dugum[i]] = nokta[i];
                tasinan[dugum[i]] = true;
            }
    }
};

double uzaklik(const ag::Nokta& a, const ag::Nokta& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

eleman::Koordinatlar koordinatlar(const HacimAgi& ag, const std::array<std::uint32_t, 10>& e) {
    eleman::Koordinatlar x;
    for (int i = 0; i < 10; ++i) x[i] = ag.dugumler[e[i]];
    return x;
}

// det J at the four integration points and the ten nodes all positive.
bool gecerli(const eleman::Koordinatlar& x) {
    for (const auto& L : eleman::GAUSS_NOKTALARI)
        if (!(eleman::jakobiyen(x, L) > 0)) return false;
    for (const auto& L : eleman::DUGUM_NOKTALARI)
        if (!(eleman::jakobiyen(x, L) > 0)) return false;
    return true;
}

// ============================================================================================
// 2. The steps of the curving
// ============================================================================================

// Step 1: corners of boundary triangles onto their face or edge.
std::vector<bool> koseleri_tasi(HacimAgi& ag, double sapma, const Izdusum& izdusum) {
    const std::size_t n = ag.dugumler.size();
    const std::size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    std::vector<YuzKumesi> kume(n);
    std::vector<bool> sinirda(n, false);
    for (std::size_t i = 0; i < m; ++i)
        for (int j = 0; j < 3; ++j) {
            kume[ag.sinir_ucgenleri[i][j]].ekle(ag.ucgen_yuzleri[i]);
            sinirda[ag.sinir_ucgenleri[i][j]] = true;
        }
    Istekler istek;
    for (std::uint32_t d = 0; d < n; ++d) {
        std::array<std::uint32_t, 2> y;
        if (sinirda[d] && kume[d].istek(y)) istek.ekle(d, ag.dugumler[d], y, sapma);
    }
    std::vector<bool> tasinan(n, false);
    istek.uygula(izdusum, ag.dugumler, tasinan);
    return tasinan;
}

// Step 2: undoes the corner moves of every element whose corner tetrahedron is no longer
// positive, until none is. Returns the number undone.
std::size_t donen_koseleri_geri_al(HacimAgi& ag, const std::vector<ag::Nokta>& ilk,
                                   std::vector<bool>& tasinan) {
    std::size_t geri = 0;
    for (bool degisti = true; degisti;) {
        degisti = false;
        for (const auto& e : ag.elemanlar) {
            if (!tasinan[e[0]] && !tasinan[e[1]] && !tasinan[e[2]] && !tasinan[e[3]]) continue;
            if (ag::tet_hacmi(ag.dugumler, e) > 0) continue;
            for (int k = 0; k < 4; ++k)
                if (tasinan[e[k]]) {
                    ag.dugumler[e[k]] = ilk[e[k]];
                    tasinan[e[k]] = false;
                    ++geri;
                    degisti = true;
                }
        }
    }
    return geri;
}

// The midpoint of the corners of mid-edge node 4 + k of element e.
ag::Nokta tet_ortasi(const HacimAgi& ag, const std::array<std::uint32_t, 10>& e, int k) {
    const auto [a, b] = ag::TET_KENARLARI[k];
    return ag::orta_nokta(ag.dugumler[e[a]], ag.dugumler[e[b]]);
}

// The length of the edge of boundary triangle u that holds mid-edge node 3 + k.
double ucgen_kenari(const HacimAgi& ag, const std::array<std::uint32_t, 6>& u, int k) {
    const auto [a, b] = ag::UCGEN_KENARLARI[k];
    return uzaklik(ag.dugumler[u[a]], ag.dugumler[u[b]]);
}

// Step 3: every mid-edge node at the midpoint of its corners.
void ortalara_koy(HacimAgi& ag) {
    for (const auto& e : ag.elemanlar)
        for (int k = 0; k < 6; ++k)
            ag.dugumler[e[4 + k]] = tet_ortasi(ag, e, k);
}

// Step 4: mid-edge nodes of boundary triangles onto their face or edge; returns the moved
// nodes' flags.
std::vector<bool> ortalari_tasi(HacimAgi& ag, const Izdusum& izdusum) {
    const std::size_t n = ag.dugumler.size();
    const std::size_t m = std::min(ag.sinir_ucgenleri.size(), ag.ucgen_yuzleri.size());
    std::vector<YuzKumesi> kume(n);
    std::vector<double> kenar_boyu(n, -1);
    for (std::size_t i = 0; i < m; ++i) {
        const auto& u = ag.sinir_ucgenleri[i];
        for (int k = 0; k < 3; ++k) {
            kume[u[3 + k]].ekle(ag.ucgen_yuzleri[i]);
            kenar_boyu[u[3 + k]] = ucgen_kenari(ag, u, k);
        }
    }
    Istekler istek;
    for (std::uint32_t d = 0; d < n; ++d) {
        std::array<std::uint32_t, 2> y;
        if (kenar_boyu[d] >= 0 && kume[d].istek(y))
            istek.ekle(d, ag.dugumler[d], y, 0.25 * kenar_boyu[d]);
    }
    std::vector<bool> tasinan(n, false);
    istek.uygula(izdusum, ag.dugumler, tasinan);
    return tasinan;
}

// Step 5: elements with a non-positive det J get their moved mid-edge nodes back at the
// midpoints, until none fails. Returns the number of elements made straight again. (An element
// whose moved nodes are all corners is straight, and step 2 has kept its volume positive.)
std::size_t bozuklari_duzlestir(HacimAgi& ag, std::vector<bool>& orta_tasindi) {
    std::vector<bool> duzlesti(ag.elemanlar.size(), false);
    for (bool degisti = true; degisti;) {
        degisti = false;
        for (std::size_t i = 0; i < ag.elemanlar.size(); ++i) {
            const auto& e = ag.elemanlar[i];
            bool tasinmis_orta = false;
            for (int k = 4; k < 10; ++k) tasinmis_orta = tasinmis_orta || orta_tasindi[e[k]];
            if (!tasinmis_orta || gecerli(koordinatlar(ag, e))) continue;
            for (int k = 0; k < 6; ++k)
                if (orta_tasindi[e[4 + k]]) {
                    ag.dugumler[e[4 + k]] = tet_ortasi(ag, e, k);
                    orta_tasindi[e[4 + k]] = false;
                }
            duzlesti[i] = true;
            degisti = true;
        }
    }
    return std::size_t(std::count(duzlesti.begin(), duzlesti.end(), true));
}

// The figures of the summary that describe the curved mesh.
void olc(const HacimAgi& ag, const std::vector<ag::Nokta>& duz_ortalar,
         const std::vector<bool>& orta_tasindi, Ozet& o) {
    for (const auto& e : ag.elemanlar) {
        const eleman::ElemanGeo geo = cozum::eleman_geo(ag.dugumler, e);
        if (!geo.egri) continue;
        const double duz = 6 * geo.duz.hacim;
        for (const auto& L : eleman::GAUSS_NOKTALARI)
            o.en_kucuk_oran = std::min(o.en_kucuk_oran, eleman::jakobiyen(geo.x, L) / duz);
    }
    for (const auto& u : ag.sinir_ucgenleri)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t d = u[3 + k];
            if (!orta_tasindi[d]) continue;
            const double boy = ucgen_kenari(ag, u, k);
            o.en_buyuk_orta_tasima =
                std::max(o.en_buyuk_orta_tasima, uzaklik(ag.dugumler[d], duz_ortalar[d]) / boy);
        }
}

}  // namespace

Ozet egrilestir(HacimAgi& ag, double sapma, const Izdusum& izdusum) {
    for (const auto& e : ag.elemanlar)
        for (std::uint32_t d : e)
            if (d >= ag.dugumler.size()) throw cozum::IcHata(cozum::ic::DUGUM_ARALIK_DISI);
    for (const auto& u : ag.sinir_ucgenleri)
        for (std::uint32_t d : u)
            if (d >= ag.dugumler.size()) throw cozum::IcHata(cozum::ic::DUGUM_ARALIK_DISI);

    Ozet o;
    const std::vector<ag::Nokta> ilk = ag.dugumler;
    std::vector<bool> kose_tasindi = koseleri_tasi(ag, sapma, izdusum);
    o.geri_alinan_kose = donen_koseleri_geri_al(ag, ilk, kose_tasindi);
    o.kose = std::size_t(std::count(kose_tasindi.begin(), kose_tasindi.end(), true));
    ortalara_koy(ag);
    const std::vector<ag::Nokta> duz_ortalar = ag.dugumler;
    std::vector<bool> orta_tasindi = ortalari_tasi(ag, izdusum);
    o.duzlestirilen = bozuklari_duzlestir(ag, orta_tasindi);
    o.orta = std::size_t(std::count(orta_tasindi.begin(), orta_tasindi.end(), true));
    olc(ag, duz_ortalar, orta_tasindi, o);
    if (deneme::ozet_kancasi) deneme::ozet_kancasi(o);
    return o;
}

// ============================================================================================
// 3. The bridge's projection
// ============================================================================================

Ozet egrilestir(const occ::Sekil& govde, HacimAgi& ag, double sapma) {
    return egrilestir(ag, sapma, [&govde](std::vector<ag::Nokta>& noktalar,
                                          const std::vector<std::array<std::uint32_t, 2>>& yuzler,
                                          const std::vector<double>& sinirlar,
                                          std::vector<unsigned char>& tasindi) {
        const std::size_t n = noktalar.size();
        if (n > std::size_t(INT_MAX)) return;  // left where they are
        // Face numbers beyond the bridge's int are no faces of any body.
        const auto no = [](std::uint32_t y) { return y > std::uint32_t(INT_MAX) ? -1 : int(y); };
        std::vector<int> y(2 * n);
        std::vector<double> xyz(3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            y[2 * i] = no(yuzler[i][0]);
            y[2 * i + 1] = no(yuzler[i][1]);
            for (int k = 0; k < 3; ++k) xyz[3 * i + k] = noktalar[i][k];
        }
        tasindi.assign(n, 0);
        if (om_yuzeye_izdusur(govde.tutamak(), int(n), y.data(), sinirlar.data(), xyz.data(),
                              tasindi.data()) < 0) {
            tasindi.assign(n, 0);
            return;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (tasindi[i] == 1)
                for (int k = 0; k < 3; ++k) noktalar[i][k] = xyz[3 * i + k];
    });
}

}  // namespace egri_ag
