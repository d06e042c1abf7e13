// occ.cpp — the binding layer over the geometry bridge.
#include "occ/occ.h"

#include "metin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace occ {

// Quotes the text so that the whole error prints on one line: a"b gives OccHata("a\"b"). Only the
// five characters below are escaped; other bytes, multi-byte UTF-8 included, pass through one by
// one unchanged.
std::string OccHata::ayiklama() const {
    std::string s = "OccHata(\"";
    for (const char c : mesaj) {
        switch (c) {
            case '"': s += "\\\""; break;
            case '\\': s += "\\\\"; break;
            case '\n': s += "\\n"; break;
            case '\r': s += "\\r"; break;
            case '\t': s += "\\t"; break;
            default: s += c;
        }
    }
    s += "\")";
    return s;
}

// A null pointer is treated like an empty text, so both end in the fallback message and callers
// get a non-empty string.
std::string son_hata_coz(const char* ham) {
    std::string metin = metin::utf8_onar(ham ? ham : "");
    if (metin.empty()) return "geometri hatası";
    return metin;
}

std::string son_hata() { return son_hata_coz(om_son_hata()); }

Netice<std::string> yol_c(const std::filesystem::path& yol) {
    const std::string& baytlar = yol.native();
    // A C string ends at its first NUL, so without this check a path such as "a\0b" would reach
    // the bridge as "a" and name another file.
    if (baytlar.find('\0') != std::string::npos) return Hata{"dosya yolu geçersiz"};
    return baytlar;
}

// ---- Sekil ----

namespace {

// Copy construction and assignment have no result in which to return an error, so a failed copy
// prints the bridge's text and ends the process.
[[noreturn]] void kopya_basarisiz() {
    const OccHata hata{son_hata()};
    std::fprintf(stderr, "şekil kopyalanamadı: %s\n", hata.ayiklama().c_str());
    std::fflush(stderr);
    std::abort();
}

OmSekil* kopyala(const OmSekil* tutamak) {
    // A moved-from Sekil holds null; copying one gives another empty Sekil instead of reaching the
    // abort below.
    if (tutamak == nullptr) return nullptr;
    OmSekil* kopya = om_kopya(tutamak);
    if (kopya == nullptr) kopya_basarisiz();
    return kopya;
}

}  // namespace

// Call this directly with the result of the bridge call, on the same thread: on null it reads the
// last-error text, which a later bridge call could replace. Otherwise the returned Sekil owns the
// handle.
Netice<Sekil, OccHata> Sekil::al(OmSekil* sonuc) {
    if (sonuc == nullptr) return Hata{OccHata{son_hata()}};
    return Sekil(sonuc);
}

Sekil::Sekil(const Sekil& diger) : tutamak_(kopyala(diger.tutamak())) {}

Sekil& Sekil::operator=(const Sekil& diger) {
    // The copy is made before reset frees the old shape. The self check only saves a needless
    // kernel copy.
    if (this != &diger) tutamak_.reset(kopyala(diger.tutamak()));
    return *this;
}

Netice<Sekil, OccHata> Sekil::derin_kopya() const { return al(om_derin_kopya(tutamak())); }

Netice<std::vector<uint8_t>, OccHata> Sekil::brep() const {
    size_t uzunluk = 0;
    unsigned char* tampon = om_brep_yaz(tutamak(), &uzunluk);
    if (tampon == nullptr) return Hata{OccHata{son_hata()}};
    // The bytes are copied into the vector so that the bridge's buffer can go back through its own
    // free call.
    std::vector<uint8_t> baytlar(tampon, tampon + uzunluk);
    om_bellek_sil(tampon);
    return baytlar;
}

Ag Sekil::ag(double dogrusal_sapma, double acisal_sapma) const {
    OmAg* ham = om_ag(tutamak(), dogrusal_sapma, acisal_sapma);
    if (ham == nullptr) {
        (void)son_hata();  // the text is read and dropped: a failing mesh shows nothing
        return Ag{};
    }
    const size_t n = static_cast<size_t>(om_ag_dugum(ham));
    const size_t t = static_cast<size_t>(om_ag_ucgen(ham));
    const size_t s = static_cast<size_t>(om_ag_kenar(ham));
    const float* konum = om_ag_konum(ham);
    const float* normal = om_ag_normal(ham);
    const int* ucgen = om_ag_ucgenler(ham);
    const int* yuz = om_ag_yuzler(ham);
    const float* kenar = om_ag_kenarlar(ham);
    const int* kenar_no = om_ag_kenar_nolari(ham);
    // Each range is count times stride: 4 nodes, 2 triangles and 5 segments give 12 positions, 12
    // normals, 6 indices, 2 face numbers, 30 segment coordinates and 5 edge numbers. All are
    // copied before om_ag_sil, after which the raw pointers are not used.
    Ag sonuc = ag_kur(std::vector<float>(konum, konum + 3 * n),
                      std::vector<float>(normal, normal + 3 * n),
                      std::vector<uint32_t>(ucgen, ucgen + 3 * t),
                      std::vector<int32_t>(yuz, yuz + t),
                      std::vector<float>(kenar, kenar + 6 * s),
                      std::vector<int32_t>(kenar_no, kenar_no + s));
    om_ag_sil(ham);
    return sonuc;
}

// ---- TetAgi ----

Netice<TetAgi> TetAgi::olustur(const Sekil& sekil, double h, double incelik, double sapma,
                               const std::atomic<bool>* durdur) {
    // The lambda captures nothing, so it converts to a plain function pointer; the flag travels
    // through the void pointer instead. The const cast away for that parameter is restored here,
    // and the flag is only read.
    const OmDurdurSorusu soru = [](void* veri) -> int {
        const auto& bayrak = *static_cast<const std::atomic<bool>*>(veri);
        if (deneme::durdur_sorusu) deneme::durdur_sorusu(bayrak);
        return bayrak.load() ? 1 : 0;
    };
    OmHacimAgi* ham = om_hacim_agi_durdurulabilir(
        sekil.tutamak(), h, incelik, sapma, durdur ? soru : nullptr,
        const_cast<void*>(static_cast<const void*>(durdur)));
    if (ham == nullptr) return Hata{"Hacim ağı üretilemedi"};
    // Ownership is taken before the error text is checked, so the early return frees the mesh too.
    // The text is repaired into a separate string before that happens.
    TetAgi ag(ham);
    const char* hata = om_hacim_hata(ham);
    if (hata != nullptr && *hata != '\0') return Hata{metin::utf8_onar(hata)};
    return ag;
}

namespace {
// A negative count becomes 0; cast directly, -1 would turn into a huge unsigned size.
std::size_t sayi(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
}  // namespace

// These accessors pass on the bridge's pointers without copying. The matching count gives the
// length: a tet_sayisi() of 10 means 40 ints at tetler().
std::size_t TetAgi::dugum_sayisi() const { return sayi(om_hacim_dugum_sayisi(tutamak())); }
const double* TetAgi::dugumler() const { return om_hacim_dugumler(tutamak()); }
std::size_t TetAgi::tet_sayisi() const { return sayi(om_hacim_tet_sayisi(tutamak())); }
const int* TetAgi::tetler() const { return om_hacim_tetler(tutamak()); }
std::size_t TetAgi::yuzey_sayisi() const { return sayi(om_hacim_yuzey_sayisi(tutamak())); }
const int* TetAgi::yuzeyler() const { return om_hacim_yuzeyler(tutamak()); }
std::size_t TetAgi::kaynak_sayisi() const { return sayi(om_hacim_kaynak_sayisi(tutamak())); }
const double* TetAgi::kaynak() const { return om_hacim_kaynak(tutamak()); }
const int* TetAgi::kaynak_yuz() const { return om_hacim_kaynak_yuz(tutamak()); }

// ---- vertex points of the display mesh ----

namespace {

// Points already taken, bucketed in cubes of the merge tolerance so that a new point is only
// compared with the points of its own and the 26 neighbouring cubes.
class KoseKumesi {
public:
    KoseKumesi(std::vector<float>& koseler, float tol) : koseler_(koseler), tol_(tol) {}

    // Appends the point unless a kept one lies within the tolerance. `p` must not point into
    // koseler_, since the insert may reallocate that vector.
    void ekle(const float* p) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            // Such a point is at no finite distance from anything: it is always new.
            koseler_.insert(koseler_.end(), p, p + 3);
            return;
        }
        int64_t h[3];
        for (int i = 0; i < 3; ++i) {
            // Clamped so that the conversion stays defined; far points share an end bucket
            // and are still compared exactly.
            const double b = std::floor(static_cast<double>(p[i]) / tol_);
            h[i] = static_cast<int64_t>(std::clamp(b, -1e18, 1e18));
        }
        const float tol2 = tol_ * tol_;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    // find, unlike operator[], does not create empty buckets while probing
                    // neighbours.
                    const auto bulunan = kutular_.find(anahtar(h[0] + dx, h[1] + dy, h[2] + dz));
                    if (bulunan == kutular_.end()) continue;
                    for (const size_t k : bulunan->second) {
                        const float* q = koseler_.data() + 3 * k;
                        const float ax = p[0] - q[0], ay = p[1] - q[1], az = p[2] - q[2];
                        // Only kept points count, so merging does not chain: with points at 0, 0.8
                        // and 1.6 tolerances along a line, the second is dropped and the third
                        // kept.
                        if (ax * ax + ay * ay + az * az <= tol2) return;
                    }
                }
        // The index is taken before the insert, while size / 3 is still the new point's number.
        // Indices stay valid when the vector grows; pointers would not.
        kutular_[anahtar(h[0], h[1], h[2])].push_back(koseler_.size() / 3);
        koseler_.insert(koseler_.end(), p, p + 3);
    }

private:
    // Different cubes may share a key. That only adds candidates to a bucket, because ekle still
    // compares distances. Unsigned arithmetic makes the overflow well defined.
    static uint64_t anahtar(int64_t x, int64_t y, int64_t z) {
        uint64_t a = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        a ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (a << 6) + (a >> 2);
        a ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (a << 6) + (a >> 2);
        return a;
    }

    std::vector<float>& koseler_;
    float tol_;
    std::unordered_map<uint64_t, std::vector<size_t>> kutular_;
};

}  // namespace

Ag ag_kur(std::vector<float> konumlar, std::vector<float> normaller,
          std::vector<uint32_t> ucgenler, std::vector<int32_t> yuz_nolari,
          std::vector<float> kenarlar, std::vector<int32_t> kenar_nolari) {
    Ag ag;
    ag.konumlar = std::move(konumlar);
    ag.normaller = std::move(normaller);
    ag.ucgenler = std::move(ucgenler);
    ag.yuz_nolari = std::move(yuz_nolari);
    ag.kenarlar = std::move(kenarlar);
    ag.kenar_nolari = std::move(kenar_nolari);

    // Axis-aligned box of all node positions and segment ends, skipping coordinates that
    // are not numbers.
    float alt[3] = {INFINITY, INFINITY, INFINITY}, ust[3] = {-INFINITY, -INFINITY, -INFINITY};
    auto kutuya_kat = [&](const std::vector<float>& v) {
        for (size_t i = 0; i < v.size(); ++i) {
            const float x = v[i];
            if (std::isnan(x)) continue;
            // Both arrays are plain x, y, z triples, so i % 3 is the axis in either.
            alt[i % 3] = std::min(alt[i % 3], x);
            ust[i % 3] = std::max(ust[i % 3], x);
        }
    };
    kutuya_kat(ag.konumlar);
    kutuya_kat(ag.kenarlar);
    float toplam = 0;
    for (int i = 0; i < 3; ++i) {
        const float e = ust[i] - alt[i];
        // With no points the extent is minus infinity and is skipped, leaving the sum at 0.
        if (e > 0) toplam += e * e;
    }
    // The tolerance follows the box diagonal: a 30 by 40 by 0 box has diagonal 50 and gives about
    // 0.000501. The added constant keeps it above zero for an empty or single-point box, as ekle
    // divides by it.
    const float tol = 1e-5f * std::sqrt(toplam) + 1e-6f;

    KoseKumesi kume(ag.koseler, tol);
    // The shorter array decides, so the loop cannot read past either one.
    const size_t s = std::min(ag.kenar_nolari.size(), ag.kenarlar.size() / 6);
    for (size_t i = 0; i < s;) {
        // Finds the last segment j of the run with the same edge number. For numbers 7, 7, 7, 9
        // the first run has i = 0 and j = 2: its start is at float 0, its end at 6 * 2 + 3 = 15,
        // and the next run begins at 3. A closed edge ends where it starts and so adds one point
        // at most.
        size_t j = i;
        while (j + 1 < s && ag.kenar_nolari[j + 1] == ag.kenar_nolari[i]) ++j;
        kume.ekle(ag.kenarlar.data() + 6 * i);
        kume.ekle(ag.kenarlar.data() + 6 * j + 3);
        i = j + 1;
    }
    return ag;
}

}  // namespace occ
