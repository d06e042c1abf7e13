// ag.cpp — conversion of the linear mesh to ten-node tetrahedra, and mesh utilities.
#include "ag.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "cae_mesajlari.h"

namespace {

using ag::Nokta;

// Turns a four-node tetrahedral mesh into a ten-node one and measures the result. The conversion
// first checks indices and coordinates, then walks the tetrahedra, orienting each one and
// recording its edge middles and faces. Only afterwards does it handle the boundary triangles,
// because they look up those recorded faces and reuse those middles. The remaining functions
// compute signed volume, node neighbourhoods and triangle area with normal, and throw on indices
// out of range.
Nokta fark(const Nokta& a, const Nokta& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Nokta capraz(const Nokta& a, const Nokta& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double nokta_carpim(const Nokta& a, const Nokta& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Unordered node pair as one key: smaller index in the high half.
std::uint64_t kenar_anahtari(std::uint32_t a, std::uint32_t b) {
    // Makes the pair (5, 2) give the same key as (2, 5), so elements that meet at an edge find one
    // common middle node.
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

struct YuzAnahtari {
    std::array<std::uint32_t, 3> d;  // ascending
    bool operator==(const YuzAnahtari&) const = default;
};

// Sorting drops the winding: (7, 2, 5) and (5, 7, 2) both become {2, 5, 7}, so a triangle matches
// its tetrahedron face however either is listed.
YuzAnahtari yuz_anahtari(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::array<std::uint32_t, 3> d{a, b, c};
    std::sort(d.begin(), d.end());
    return {d};
}

struct YuzOzeti {
    std::size_t operator()(const YuzAnahtari& y) const {
        std::uint64_t h = (std::uint64_t(y.d[0]) << 32 | y.d[1]) * 0x9e3779b97f4a7c15ull;
        h ^= (h >> 29) + y.d[2] * 0xbf58476d1ce4e5b9ull;
        return std::size_t(h ^ (h >> 31));
    }
};

// Mid-edge nodes, created on first use and appended to the node list.
class KenarOrtalari {
public:
    explicit KenarOrtalari(std::vector<Nokta>& dugumler) : dugumler_(dugumler) {}
    void ayir(std::size_t kenar_sayisi) { harita_.reserve(kenar_sayisi); }

    std::uint32_t orta(std::uint32_t a, std::uint32_t b) {
        auto [yer, yeni] = harita_.try_emplace(kenar_anahtari(a, b), 0u);
        if (yeni) {
            const Nokta pa = dugumler_[a], pb = dugumler_[b];
            // The size before the append is the new node's index, so this must precede push_back.
            // With 10 nodes present, the first new edge gets 10.
            yer->second = std::uint32_t(dugumler_.size());
            dugumler_.push_back({(pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2});
        }
        return yer->second;
    }

private:
    std::vector<Nokta>& dugumler_;
    std::unordered_map<std::uint64_t, std::uint32_t> harita_;
};

// Index and coordinate checks on the mesher's output, before anything indexes with it.
Netice<void> dogrusal_denetle(const DogrusalAg& a) {
    if (a.tetler.empty()) return Hata{"Ağda eleman yok"};
    const std::size_t n = a.dugumler.size();
    auto gecerli = [n](const auto& liste) {
        for (const auto& oge : liste)
            for (std::uint32_t d : oge)
                if (d >= n) return false;
        return true;
    };
    if (!gecerli(a.tetler) || !gecerli(a.sinir_ucgenleri))
        return Hata{"Ağ bozuk: düğüm numarası geçersiz"};
    for (const Nokta& p : a.dugumler)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return Hata{"Ağ bozuk: düğüm koordinatı geçersiz"};
    return {};
}

}  // namespace

namespace ag {

void koseleri_denetle(const std::vector<Nokta>& dugumler, std::span<const std::uint32_t> eleman) {
    if (eleman.size() < 4) throw cozum::IcHata(cozum::ic::KOSE_EKSIK);
    for (std::size_t i = 0; i < 4; ++i)
        if (eleman[i] >= dugumler.size()) throw cozum::IcHata(cozum::ic::DUGUM_ARALIK_DISI);
}

double tet_hacmi(const std::vector<Nokta>& dugumler, std::span<const std::uint32_t> eleman) {
    // The check has to come first, since the subscripts below are unchecked.
    koseleri_denetle(dugumler, eleman);
    const Nokta& p0 = dugumler[eleman[0]];
    const Nokta d1 = fark(dugumler[eleman[1]], p0), d2 = fark(dugumler[eleman[2]], p0),
                d3 = fark(dugumler[eleman[3]], p0);
    return nokta_carpim(d1, capraz(d2, d3)) / 6;
}

}  // namespace ag

Netice<HacimAgi> DogrusalAg::ikinci_derece() const {
    NETICE_DENE(dogrusal_denetle(*this));

    HacimAgi q;
    q.dugumler = dugumler;
    q.dugumler.reserve(dugumler.size() + tetler.size() * 2);
    q.elemanlar.reserve(tetler.size());
    // Holds a reference to q.dugumler, so middles are appended behind the copied corners and
    // corner numbers stay valid in the new mesh.
    KenarOrtalari ortalar(q.dugumler);
    ortalar.ayir(tetler.size() * 2);
    std::unordered_map<YuzAnahtari, Nokta, YuzOzeti> yuzler;
    yuzler.reserve(tetler.size() * 3);

    for (const auto& t : tetler) {
        std::array<std::uint32_t, 4> c = t;
        const double v = ag::tet_hacmi(dugumler, c);
        // Written as a negated comparison so that a NaN volume is rejected too.
        if (!(std::fabs(v) >= 1e-30)) return Hata{"Ağda hacmi sıfır eleman var"};
        // Exchanging two corners flips the volume's sign. It must happen before the middles are
        // fetched, because their order follows the corner order.
        if (v < 0) std::swap(c[1], c[2]);
        const std::uint32_t m01 = ortalar.orta(c[0], c[1]), m12 = ortalar.orta(c[1], c[2]),
                            m02 = ortalar.orta(c[0], c[2]), m03 = ortalar.orta(c[0], c[3]),
                            m13 = ortalar.orta(c[1], c[3]), m23 = ortalar.orta(c[2], c[3]);
        // Stores each face with the corner opposite it: j = 0 gives corners 1, 2, 3 and j = 1
        // gives 2, 3, 0. An inner face is overwritten by its second element, which leaves a single
        // entry.
        for (unsigned j = 0; j < 4; ++j)
            yuzler[yuz_anahtari(c[(j + 1) % 4], c[j ^ 2], c[(j + 3) % 4])] = dugumler[c[j]];
        q.elemanlar.push_back({c[0], c[1], c[2], c[3], m01, m12, m02, m03, m13, m23});
    }

    q.sinir_ucgenleri.reserve(sinir_ucgenleri.size());
    q.ucgen_yuzleri.reserve(sinir_ucgenleri.size());
    for (std::size_t i = 0; i < sinir_ucgenleri.size(); ++i) {
        auto [r0, r1, r2] = sinir_ucgenleri[i];
        const auto yer = yuzler.find(yuz_anahtari(r0, r1, r2));
        // A triangle that is no element's face is dropped along with its face number, keeping both
        // output lists parallel.
        if (yer == yuzler.end()) continue;
        const Nokta& p0 = dugumler[r0];
        const Nokta n = capraz(fark(dugumler[r1], p0), fark(dugumler[r2], p0));
        // A positive product means the normal points towards the opposite corner, hence inwards.
        // For (0,0,0), (1,0,0), (0,1,0) with opposite corner (0,0,1) it is 1, so two corners are
        // swapped.
        if (nokta_carpim(fark(yer->second, p0), n) > 0) std::swap(r1, r2);
        q.sinir_ucgenleri.push_back(
            {r0, r1, r2, ortalar.orta(r0, r1), ortalar.orta(r1, r2), ortalar.orta(r0, r2)});
        q.ucgen_yuzleri.push_back(i < ucgen_yuzleri.size() ? ucgen_yuzleri[i] : 0u);
    }
    return q;
}

std::vector<std::vector<std::uint32_t>> HacimAgi::komsuluk() const {
    std::vector<std::vector<std::uint32_t>> k(dugumler.size());
    for (const auto& e : elemanlar)
        for (std::uint32_t d : e) {
            if (d >= k.size()) throw cozum::IcHata(cozum::ic::DUGUM_ARALIK_DISI);
            // Appends all ten nodes, repeats included; the sort and unique below remove the
            // duplicates.
            k[d].insert(k[d].end(), e.begin(), e.end());
        }
    for (auto& liste : k) {
        std::sort(liste.begin(), liste.end());
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
    }
    return k;
}

std::pair<double, ag::Nokta> HacimAgi::ucgen_alan_normal(std::size_t i) const {
    if (i >= sinir_ucgenleri.size()) throw cozum::IcHata("üçgen numarası aralık dışında");
    const auto& u = sinir_ucgenleri[i];
    for (std::size_t j = 0; j < 3; ++j)
        if (u[j] >= dugumler.size()) throw cozum::IcHata(cozum::ic::DUGUM_ARALIK_DISI);
    const Nokta& p0 = dugumler[u[0]];
    const Nokta n = capraz(fark(dugumler[u[1]], p0), fark(dugumler[u[2]], p0));
    // The cross product's length is twice the area: legs 3 and 4 at a right angle give 12, hence
    // area 6.
    const double uzunluk = std::sqrt(nokta_carpim(n, n));
    if (uzunluk == 0) return {0.0, {0.0, 0.0, 0.0}};
    return {uzunluk / 2, {n[0] / uzunluk, n[1] / uzunluk, n[2] / uzunluk}};
}
