// yeniden.cpp — feature regeneration.
//
// Index
//   1. Helpers: vectors, plane axes, transforms, kernel calls
//   2. Tool features: primitives, extrusion, revolution, hole, imported body
//   3. Body features: fillet, chamfer, shell, patterns (and how much their copies pile up),
//      mirror, move
//   4. Applying a feature (and checking its result), deadlines, rebuilding a part, the display
//      mesh
//   5. Session entry points
#include "yeniden.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "mesajlar.h"
#include "om.h"
#include "oturum.h"
#include "sinir_kutusu.h"

namespace yeniden {
namespace {

using model::Eksen;
using model::Islem;
using model::Taslak;
using model::Tur;
using model::Vektor;
using mesaj::kSonsuzSayi;

// ---------------------------------------------------------------- 1. Helpers

const char* const kKesmeIcinGovde = "Kesme için önce bir gövde gerekir";
const char* const kOzellikIcinGovde = "Bu özellik için önce bir gövde gerekir";
// The model space ends at 1 km: the kernel's precision (1e-7 mm) has no meaning beyond it, and
// a radius of 1e12 sends it into endless work. The bridge refuses the same in its entries.
const char* const kOlcuSiniri = "geometri verisi geçersiz (ölçü 1 000 000 mm sınırını aşıyor)";
constexpr double kEnBuyukOlcu = 1e6;
constexpr double kDerece = 0.017453292519943295;  // π/180
constexpr std::uint32_t kEnFazlaAdet = 10000;

using Matris = std::array<double, 12>;  // [R | t], row by row
using Cerceve = std::array<double, 9>;  // origin, normal, x direction

Vektor arti(const Vektor& a, const Vektor& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vektor kere(double k, const Vektor& v) { return {k * v[0], k * v[1], k * v[2]}; }
double ic(const Vektor& a, const Vektor& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vektor dis(const Vektor& a, const Vektor& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// v divided by its length, or (0, 0, 1) when the length is below 1e-15 (or not a number).
Vektor birim(const Vektor& v) {
    const double uzunluk = std::sqrt(ic(v, v));
    if (uzunluk >= 1e-15) return kere(1.0 / uzunluk, v);
    return {0.0, 0.0, 1.0};
}

bool sonlu(std::span<const double> sayilar) {
    return std::all_of(sayilar.begin(), sayilar.end(), [](double s) { return std::isfinite(s); });
}

// Lengths and coordinates of the model space: finite and at most 1 km in magnitude.
Netice<void> olcu_siniri(std::initializer_list<double> sayilar) {
    for (const double s : sayilar) {
        if (!std::isfinite(s)) return Hata{kSonsuzSayi};
        if (std::fabs(s) > kEnBuyukOlcu) return Hata{kOlcuSiniri};
    }
    return {};
}

// The unit axes of a plane: x made perpendicular to the normal, y = unit(n × x).
struct Eksenler {
    Vektor x, y, n;
    // The model point of the plane coordinates (u, v) relative to origin o.
    Vektor nokta(const Vektor& o, double u, double v) const {
        return arti(o, arti(kere(u, x), kere(v, y)));
    }
};
Eksenler eksenler(const Eksen& e) {
    const Vektor n = birim(e.n);
    return {birim(arti(e.x, kere(-ic(e.x, n), n))), birim(dis(e.n, e.x)), n};
}

// The nine numbers of a frame for the bridge; non-finite numbers never reach the kernel.
Netice<Cerceve> cerceve(const Eksen& e) {
    const Cerceve c{e.o[0], e.o[1], e.o[2], e.n[0], e.n[1], e.n[2], e.x[0], e.x[1], e.x[2]};
    if (!sonlu(c)) return Hata{kSonsuzSayi};
    return c;
}

// Rotation by `derece` about the axis through p along unit(eksen) (right-handed).
Matris dondurme(const Vektor& p, const Vektor& eksen, double derece) {
    const Vektor a = birim(eksen);
    const double teta = derece * kDerece, c = std::cos(teta), s = std::sin(teta);
    double r[3][3];
    const double capraz[3][3] = {{0, -a[2], a[1]}, {a[2], 0, -a[0]}, {-a[1], a[0], 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = (i == j ? c : 0.0) + (1.0 - c) * a[i] * a[j] + s * capraz[i][j];
    Matris m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[4 * i + j] = r[i][j];
        m[4 * i + 3] = p[i] - (r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2]);
    }
    return m;
}

Matris oteleme(const Vektor& t) { return {1, 0, 0, t[0], 0, 1, 0, t[1], 0, 0, 1, t[2]}; }

// Reflection in the plane through o with normal n.
Matris yansima(const Eksen& duzlem) {
    const Vektor m = birim(duzlem.n);
    const double c = ic(duzlem.o, m);
    Matris r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[4 * i + j] = (i == j ? 1.0 : 0.0) - 2.0 * m[i] * m[j];
        r[4 * i + 3] = 2.0 * c * m[i];
    }
    return r;
}

// A bridge result as an owned shape, or the kernel's last-error text.
Netice<occ::Sekil> sekil(OmSekil* h) {
    if (!h) return Hata{occ::son_hata()};
    return occ::Sekil(h);
}

// A shape's bounding box (the box alone: no volume or area is computed).
Netice<SinirKutusu> sinir_kutusu(const occ::Sekil& s) {
    std::array<double, 6> k{};
    if (!om_sinir_kutusu(s.tutamak(), k.data())) return Hata{occ::son_hata()};
    return SinirKutusu{{k[0], k[1], k[2]}, {k[3], k[4], k[5]}};
}

Netice<occ::Sekil> donustur(const occ::Sekil& s, const Matris& m) {
    if (!sonlu(m)) return Hata{kSonsuzSayi};
    return sekil(om_donustur(s.tutamak(), m.data()));
}

Netice<occ::Sekil> boole(const occ::Sekil& a, const occ::Sekil& b, Islem islem) {
    return sekil(om_bool(a.tutamak(), b.tutamak(), static_cast<int>(islem)));
}

int say(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

Netice<void> pozitif(double deger, const char* ad) {
    if (std::isfinite(deger) && deger > 0.0) return {};
    return Hata{std::string(ad) + " sıfırdan büyük olmalı"};
}

// ---------------------------------------------------------------- 2. Tool features

using Arac = std::pair<occ::Sekil, Islem>;

Netice<void> cokgen_siniri(const Taslak& taslak) {
    for (const auto& oge : taslak.ogeler)
        if (const auto* c = oge.al<model::TaslakOge::Cokgen>();
            c && c->kenar > model::kEnFazlaKenar)
            return Hata{"Çokgen kenar sayısı en fazla 1000 olabilir"};
    return {};
}

// The number of records (edges) in a profile record stream: lines take 5 numbers, arcs 6,
// circles 4 (Taslak::profil_verisi).
std::size_t kenar_sayisi(const std::vector<double>& akis) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < akis.size(); ++n) i += akis[i] == 1.0 ? 5 : akis[i] == 2.0 ? 6 : 4;
    return n;
}

// The faces of a sketch's closed profiles; a profile of too many edges never reaches the kernel.
Netice<occ::Sekil> profil(const Taslak& taslak) {
    NETICE_AL(duzlem, cerceve(taslak.duzlem));
    const std::vector<double> akis = Taslak::profil_verisi(taslak.ogeler);
    if (denetimler && kenar_sayisi(akis) > kEnFazlaProfilKenari)
        return Hata{fmt::format("Taslak çok büyük: en fazla {} kenar", kEnFazlaProfilKenari)};
    if (!sonlu(akis)) return Hata{kSonsuzSayi};
    return sekil(om_profil(duzlem.data(), akis.data(), say(akis.size())));
}

Netice<Arac> ekstruzyon(const Tur::Ekstruzyon& e) {
    NETICE_DENE(pozitif(e.mesafe, mesaj::kMesafe));
    NETICE_DENE(cokgen_siniri(e.taslak));
    NETICE_AL(yuz, profil(e.taslak));
    const Vektor d = birim(e.taslak.duzlem.n);
    const Vektor v = kere(e.yon == model::Yon::Ters ? -e.mesafe : e.mesafe, d);
    const double kayma = e.yon == model::Yon::Simetrik ? -e.mesafe / 2.0 : 0.0;
    NETICE_AL(arac, sekil(om_ekstruzyon(yuz.tutamak(), v[0], v[1], v[2], kayma)));
    return Arac{std::move(arac), e.islem};
}

Netice<Arac> dondurme_araci(const Tur::Dondurme& d) {
    if (!(std::isfinite(d.aci) && d.aci > 0.0 && d.aci <= 360.0))
        return Hata{"Açı 0–360 derece arasında olmalı"};
    NETICE_DENE(cokgen_siniri(d.taslak));
    NETICE_AL(yuz, profil(d.taslak));
    const Eksenler e = eksenler(d.taslak.duzlem);
    const Vektor p = e.nokta(d.taslak.duzlem.o, d.eksen_nokta[0], d.eksen_nokta[1]);
    const Vektor y = birim(arti(kere(d.eksen_yon[0], e.x), kere(d.eksen_yon[1], e.y)));
    const std::array<double, 6> eksen{p[0], p[1], p[2], y[0], y[1], y[2]};
    if (!sonlu(eksen)) return Hata{kSonsuzSayi};
    NETICE_AL(arac, sekil(om_dondur(yuz.tutamak(), eksen.data(), d.aci * kDerece)));
    return Arac{std::move(arac), d.islem};
}

Netice<Arac> delik(const Tur::Delik& d) {
    NETICE_DENE(pozitif(d.cap, "Çap"));
    NETICE_DENE(pozitif(d.derinlik, "Derinlik"));
    const Eksenler e = eksenler(d.duzlem);
    const Eksen silindir{arti(e.nokta(d.duzlem.o, d.x, d.y), kere(0.01, e.n)),
                         kere(-1.0, d.duzlem.n), d.duzlem.x};
    NETICE_AL(c, cerceve(silindir));
    NETICE_AL(arac, sekil(om_silindir(c.data(), d.cap * 0.5, d.derinlik + 0.01)));
    return Arac{std::move(arac), Islem::Cikar};
}

Netice<Arac> ice_aktarilan(const Tur::IceAktarilan& i, Ekler ekler) {
    if (i.ek >= ekler.baytlar.size() || !ekler.baytlar[i.ek])
        return Hata{"içe aktarılan gövde verisi eksik"};
    const model::Baytlar* veri = ekler.baytlar[i.ek].get();
    if (ekler.kayitlar) {
        if (const auto k = ekler.kayitlar->find(veri); k != ekler.kayitlar->end()) {
            if (!k->second.dogrulanan) return Hata{k->second.hata};
            veri = k->second.dogrulanan.get();
        }
    }
    NETICE_AL(arac, sekil(om_brep_oku(veri->data(), veri->size())));
    return Arac{std::move(arac), Islem::Ekle};
}

// A primitive: its checks, then its tool from the frame.
template <class F>
Netice<Arac> ilkel(const Eksen& konum, Islem islem, F yap) {
    NETICE_AL(c, cerceve(konum));
    NETICE_AL(arac, sekil(yap(c.data())));
    return Arac{std::move(arac), islem};
}

Netice<Arac> arac_yap(const Tur& tur, Ekler ekler) {
    if (const auto* k = tur.al<Tur::Kutu>()) {
        NETICE_DENE(pozitif(k->en, "En"));
        NETICE_DENE(pozitif(k->boy, "Boy"));
        NETICE_DENE(pozitif(k->yukseklik, mesaj::kYukseklik));
        return ilkel(k->konum, k->islem,
                     [&](const double* c) { return om_kutu(c, k->en, k->boy, k->yukseklik); });
    }
    if (const auto* s = tur.al<Tur::Silindir>()) {
        NETICE_DENE(pozitif(s->yaricap, mesaj::kYaricap));
        NETICE_DENE(pozitif(s->yukseklik, mesaj::kYukseklik));
        return ilkel(s->konum, s->islem,
                     [&](const double* c) { return om_silindir(c, s->yaricap, s->yukseklik); });
    }
    if (const auto* k = tur.al<Tur::Koni>()) {
        NETICE_DENE(pozitif(k->yukseklik, mesaj::kYukseklik));
        if (!std::isfinite(k->r1) || !std::isfinite(k->r2) || k->r1 < 0.0 || k->r2 < 0.0 ||
            (k->r1 == 0.0 && k->r2 == 0.0))
            return Hata{"Koni yarıçapları geçersiz"};
        return ilkel(k->konum, k->islem,
                     [&](const double* c) { return om_koni(c, k->r1, k->r2, k->yukseklik); });
    }
    if (const auto* k = tur.al<Tur::Kure>()) {
        NETICE_DENE(pozitif(k->yaricap, mesaj::kYaricap));
        return ilkel(k->konum, k->islem, [&](const double* c) { return om_kure(c, k->yaricap); });
    }
    if (const auto* s = tur.al<Tur::Simit>()) {
        NETICE_DENE(pozitif(s->buyuk, "Büyük yarıçap"));
        NETICE_DENE(pozitif(s->kucuk, "Küçük yarıçap"));
        if (s->kucuk >= s->buyuk) return Hata{"Küçük yarıçap büyük yarıçaptan küçük olmalı"};
        return ilkel(s->konum, s->islem,
                     [&](const double* c) { return om_simit(c, s->buyuk, s->kucuk); });
    }
    if (const auto* e = tur.al<Tur::Ekstruzyon>()) return ekstruzyon(*e);
    if (const auto* d = tur.al<Tur::Dondurme>()) return dondurme_araci(*d);
    if (const auto* d = tur.al<Tur::Delik>()) return delik(*d);
    return ice_aktarilan(*tur.al<Tur::IceAktarilan>(), ekler);
}

bool arac_turu_mu(const Tur& tur) {
    return tur.al<Tur::Kutu>() || tur.al<Tur::Silindir>() || tur.al<Tur::Koni>() ||
           tur.al<Tur::Kure>() || tur.al<Tur::Simit>() || tur.al<Tur::Ekstruzyon>() ||
           tur.al<Tur::Dondurme>() || tur.al<Tur::Delik>() || tur.al<Tur::IceAktarilan>();
}

// ---------------------------------------------------------------- 3. Body features

// Up to this many instances a pattern accumulates its copies one Boolean at a time; the cost
// of that chain grows with the square of the count. A larger fuse or cut pattern makes all its
// copies first and combines them with the body in one Boolean, which numbers the faces and
// edges of a fused result in another order: patterns up to this size (and every intersecting
// pattern) keep the chain, so their bodies and numbering stay exactly as they were.
constexpr std::uint32_t kZincirSiniri = 50;

// ---- How much the copies of a pattern pile up
//
// The kernel's Boolean of many copies that share one region grows far faster than the number of
// copies, and faster still with the faces of each copy: 75 boxes each meeting 24 others take 22 s
// in one Boolean, 100 take 40 s, 100 such cylinders more than a minute; three copies of a plate
// with 100 holes 1e-3 mm apart take 17 s, copies 1e-12 mm apart all the memory there is. So before
// any copy is made, a pattern is refused when its copies coincide (neighbouring copies less than
// kCakismaAdimi apart), when the copies would hold too many faces, when one copy would meet more
// than kEnFazlaKomsu others, or when the kernel's work, priced below, exceeds its budget.
//
// Every copy is a full copy of the repeated shape, and the result keeps all their faces: however
// far apart, adet × w, w the weight of the shape (below), may not exceed kEnFazlaYuz. 10,000
// disjoint cubes (w 6) take 22 s and 1.6 GB; 300 disjoint copies of a plate with 100 holes (106
// faces, 100 curved: w 706) 29 s and 2.1 GB, 566 of them (as many faces as the cubes) 51 s and
// 3.9 GB, so curved faces weigh more here too; a body of 10,000 cubes repeated 10,000 times
// would make 10^8 cubes and exhaust the memory. Cut
// copies all open into the same faces of the body, whose work grows with the square of their
// count: 1,000 holes cut along a bar take 12 s and 1.3 GB, 2,000 take 47 s and 3.6 GB, 6,666 run
// past the watchdog. They have the smaller kEnFazlaKesikYuz.
//
// A copy meets at most k = ⌈extent / step⌉ neighbours on each side, extent being the repeated
// shape's bounding-box extent along the step (a length for a linear pattern, the angle the box
// covers seen from the axis for a circular one). Copies with k ≤ 1 do not overlap (they may
// touch) and cost only their faces. Overlapping copies are priced by the face pairs the
// kernel intersects between neighbouring copies: adet × min(adet − 1, k) neighbours, each
// weighing w², where w counts the faces of a copy, a curved face as kEgriYuz planar ones (two
// overlapping cylinders cost the kernel more than two boxes), and at least a box's six. One
// Boolean of all the copies (more than kZincirSiniri instances) has half the budget of the chain
// of single Booleans: 100 boxes about an axis, each meeting 12 others, take over a minute in one
// Boolean where 50 meeting 24 take 4 s one at a time. An intersecting pattern is a chain of
// adet − 1 Booleans, each of the whole body with one copy: it is priced (adet − 1) × (faces of
// the body + faces of the tool), whatever the overlap. The budgets are calibrated on the
// measured fuses beside the pattern tests: the largest pattern allowed in each measured family
// fuses within 30 s.

const char* const kUstUste = "Desen kopyaları üst üste geliyor: aralık çok küçük";
const char* const kCokBinen =
    "Desen kopyaları birbirine çok fazla biniyor: aralığı büyütün ya da adedi azaltın";
const char* const kCokBinenAci =
    "Desen kopyaları birbirine çok fazla biniyor: açıyı büyütün ya da adedi azaltın";
constexpr double kCakismaAdimi = 1e-3;  // mm: copies closer than this coincide
constexpr double kEnFazlaKomsu = 24;    // a star of 24 slots through a centre still fuses
constexpr double kEnAzAgirlik = 6;      // faces: a copy weighs at least as much as a box
constexpr double kEgriYuz = 7;          // planar faces a curved face counts as
// 50 boxes each meeting 24 others (a circular pattern fused one copy at a time).
constexpr double kEnFazlaIs = 50 * kEnFazlaKomsu * kEnAzAgirlik * kEnAzAgirlik;
constexpr double kEnFazlaTopluIs = kEnFazlaIs / 2;
constexpr double kEnFazlaKesisimIsi = 15000;  // 134 intersections with a plate of 100 holes
// 10,000 disjoint cubes; 84 copies of the plate with 100 holes (w 706).
constexpr double kEnFazlaYuz = 60000;
// 1,111 holes (w 9) or 1,666 cubic pockets cut along a bar: 14 s and 1.6 GB, 21 s and 0.5 GB.
constexpr double kEnFazlaKesikYuz = 10000;

// The corners of a shape's bounding box.
Netice<std::array<Vektor, 8>> kutu_koseleri(const occ::Sekil& s) {
    NETICE_AL(b, sinir_kutusu(s));
    const auto& [a, u] = b;
    std::array<Vektor, 8> k{};
    for (int i = 0; i < 8; ++i)
        k[i] = {(i & 1) ? u[0] : a[0], (i & 2) ? u[1] : a[1], (i & 4) ? u[2] : a[2]};
    return k;
}

// The weight w of one copy of a shape: its faces, a curved one counting kEgriYuz, at least
// kEnAzAgirlik.
double agirlik(const occ::Sekil& s) {
    const int yuz = om_yuz_sayisi(s.tutamak());
    const int duz = om_duzlem_yuz_sayisi(s.tutamak());
    return std::max(duz + kEgriYuz * (yuz - duz), kEnAzAgirlik);
}

// The price of fusing or cutting adet copies of `kaynak`, each meeting up to k neighbours on a
// side; `cok_binen` names what to enlarge (the step or the angle).
Netice<void> yigilma_siniri(std::uint32_t adet, double k, const occ::Sekil& kaynak, Islem islem,
                            const char* cok_binen) {
    const double yuz_siniri = (islem == Islem::Cikar ? kEnFazlaKesikYuz : kEnFazlaYuz) / adet;
    const double w = agirlik(kaynak);
    if (w > yuz_siniri) return Hata{cok_binen};
    if (k <= 1) return {};
    const double m = std::min(static_cast<double>(adet) - 1.0, k);
    if (m > kEnFazlaKomsu) return Hata{cok_binen};
    const double butce = adet > kZincirSiniri ? kEnFazlaTopluIs : kEnFazlaIs;
    const double cift = static_cast<double>(adet) * m;
    if (cift * w * w > butce) return Hata{cok_binen};
    return {};
}

// The price of intersecting a body of `govde_yuz` faces with adet − 1 copies of a tool.
Netice<void> kesisim_siniri(std::uint32_t adet, int govde_yuz, int arac_yuz,
                            const char* cok_binen) {
    const double is =
        (static_cast<double>(adet) - 1.0) * (std::max(govde_yuz, 0) + std::max(arac_yuz, 0));
    if (is > kEnFazlaKesisimIsi) return Hata{cok_binen};
    return {};
}

// k for a box of that extent repeated at that step. The box is enlarged by the shape's
// tolerance, so copies that only touch would count one neighbour too many without the margin.
double komsu_sayisi(double uzanti, double adim) { return std::ceil(uzanti / adim - 1e-6); }

// Linear: step |aralik| along the unit direction. Gives k.
Netice<double> dogrusal_yigilma(const std::array<Vektor, 8>& kose, const Vektor& yon,
                                double aralik) {
    const double adim = std::fabs(aralik);
    if (adim < kCakismaAdimi) return Hata{kUstUste};
    const Vektor& a = kose[0];
    const Vektor& b = kose[7];
    double uzanti = 0;
    for (int i = 0; i < 3; ++i) uzanti += std::fabs(yon[i]) * (b[i] - a[i]);
    return komsu_sayisi(uzanti, adim);
}

// Circular: the angular step about the axis through p along unit(eksen). The copies coincide
// when the largest displacement of the box between neighbouring copies (the chord at its
// farthest corner) is below kCakismaAdimi; the first and the last copy neighbour each other
// across the rest of the turn. The box's angular extent is the arc its corners
// cover seen from the axis: the whole turn when the axis passes through the box (no gap between
// the corners' directions wider than a half turn). Gives k.
Netice<double> dairesel_yigilma(const std::array<Vektor, 8>& kose, const Vektor& p,
                                const Vektor& eksen, double adim_derece, std::uint32_t adet) {
    const Vektor a = birim(eksen);
    const Eksenler e = eksenler(Eksen{p, a, std::fabs(a[0]) < 0.9 ? Vektor{1, 0, 0}
                                                                  : Vektor{0, 1, 0}});
    double r_en_buyuk = 0;
    std::vector<double> acilar;  // radians, of the corners off the axis
    for (const Vektor& k : kose) {
        const Vektor d = arti(k, kere(-1.0, p));
        const double u = ic(d, e.x), v = ic(d, e.y), r = std::hypot(u, v);
        r_en_buyuk = std::max(r_en_buyuk, r);
        if (r > 1e-9) acilar.push_back(std::atan2(v, u));
    }
    // The angles of the copies (mod a turn): the nearest two give the smallest displacement.
    const double adim = adim_derece * kDerece;
    double en_yakin = std::fabs(std::remainder(adim, 2 * M_PI));
    const bool tur_asiyor = std::fabs(adim) * (adet - 1.0) > 2 * M_PI + 1e-9;
    if (tur_asiyor) {
        std::vector<double> kopya(adet);
        for (std::uint32_t i = 0; i < adet; ++i) {
            const double t = std::fmod(i * adim, 2 * M_PI);
            kopya[i] = t < 0 ? t + 2 * M_PI : t;
        }
        std::sort(kopya.begin(), kopya.end());
        en_yakin = kopya.front() + 2 * M_PI - kopya.back();
        for (std::size_t i = 1; i < kopya.size(); ++i)
            en_yakin = std::min(en_yakin, kopya[i] - kopya[i - 1]);
        en_yakin = std::min(en_yakin, 2 * M_PI / adet);
    } else {
        // Within one turn the last copy neighbours the first across the rest of the turn: an
        // arc just short of a full turn puts them on one another.
        en_yakin = std::min(en_yakin, std::fabs(2 * M_PI - std::fabs(adim) * (adet - 1.0)));
    }
    if (2.0 * r_en_buyuk * std::sin(en_yakin / 2) < kCakismaAdimi) return Hata{kUstUste};
    double uzanti = 2 * M_PI;
    if (!acilar.empty()) {
        std::sort(acilar.begin(), acilar.end());
        double bosluk = acilar.front() + 2 * M_PI - acilar.back();
        for (std::size_t i = 1; i < acilar.size(); ++i)
            bosluk = std::max(bosluk, acilar[i] - acilar[i - 1]);
        if (bosluk > M_PI) uzanti = 2 * M_PI - bosluk;
    }
    return komsu_sayisi(uzanti, en_yakin);
}

// One Boolean of the body with all copies.
Netice<occ::Sekil> toplu_boole(const occ::Sekil& govde, const std::vector<occ::Sekil>& kopyalar,
                               Islem islem) {
    std::vector<const OmSekil*> araclar;
    araclar.reserve(kopyalar.size());
    for (const occ::Sekil& k : kopyalar) araclar.push_back(k.tutamak());
    return sekil(om_bool_cok(govde.tutamak(), araclar.data(), say(araclar.size()),
                             static_cast<int>(islem)));
}

// What a pattern repeats: the referenced tool, combined by its operation, or the body, fused.
std::pair<const occ::Sekil*, Islem> desen_kaynagi(const Durum& d,
                                                  std::optional<std::uint64_t> ozellik) {
    if (const auto ref = ozellik ? ozellik : d.son) {
        if (const auto it = d.araclar.find(*ref); it != d.araclar.end())
            return {&it->second.first, it->second.second};
    }
    return {&*d.govde, Islem::Ekle};
}

// The checks of a pattern made before any copy: its count, then how much its copies pile up.
// `yigilma` refuses coincident copies and gives k from the corners of the repeated shape's
// bounding box.
template <class Yigilma>
Netice<void> desen_denetimi(const Durum& d, std::optional<std::uint64_t> ozellik,
                            std::uint32_t adet, Yigilma yigilma, const char* cok_binen) {
    if (adet < 2) return Hata{"Adet en az 2 olmalı"};
    if (adet > kEnFazlaAdet) return Hata{"Adet en fazla 10000 olabilir"};
    const auto [kaynak, islem] = desen_kaynagi(d, ozellik);
    NETICE_AL(kose, kutu_koseleri(*kaynak));
    NETICE_AL(k, yigilma(kose));
    if (islem == Islem::Kesisim)
        return kesisim_siniri(adet, om_yuz_sayisi(d.govde->tutamak()),
                              om_yuz_sayisi(kaynak->tutamak()), cok_binen);
    return yigilma_siniri(adet, k, *kaynak, islem, cok_binen);
}

// Copies of the pattern's source, one per transform i = 1 … adet − 1, accumulated onto a copy
// of the body (after desen_denetimi).
template <class Donusum>
Netice<occ::Sekil> desen(const Durum& d, std::optional<std::uint64_t> ozellik, std::uint32_t adet,
                         Donusum donusum) {
    const auto [kaynak, islem] = desen_kaynagi(d, ozellik);
    if (adet > kZincirSiniri && islem != Islem::Kesisim) {
        std::vector<occ::Sekil> kopyalar;
        kopyalar.reserve(adet - 1);
        for (std::uint32_t i = 1; i < adet; ++i) {
            NETICE_AL(kopya, donustur(*kaynak, donusum(i)));
            kopyalar.push_back(std::move(kopya));
        }
        return toplu_boole(*d.govde, kopyalar, islem);
    }
    occ::Sekil birikim = *d.govde;
    for (std::uint32_t i = 1; i < adet; ++i) {
        NETICE_AL(kopya, donustur(*kaynak, donusum(i)));
        NETICE_AL(yeni, boole(birikim, kopya, islem));
        birikim = std::move(yeni);
    }
    return birikim;
}

// The angular step of a circular pattern in degrees: a full circle does not repeat its first
// instance, a partial arc ends at the total angle.
double dairesel_adim(const Tur::DaireselDesen& g) {
    const bool tam_daire = std::fabs(g.toplam_aci - 360.0) < 1e-9;
    return tam_daire || g.adet < 2 ? g.toplam_aci / g.adet : g.toplam_aci / (g.adet - 1);
}

// The checks of a pattern feature on the state's body; other kinds pass.
Netice<void> desen_siniri(const Durum& d, const Tur& tur) {
    if (const auto* g = tur.al<Tur::DogrusalDesen>()) {
        NETICE_DENE(olcu_siniri({g->aralik}));
        const Vektor yon = birim(g->yon);
        return desen_denetimi(
            d, g->ozellik, g->adet,
            [&](const std::array<Vektor, 8>& k) { return dogrusal_yigilma(k, yon, g->aralik); },
            kCokBinen);
    }
    if (const auto* g = tur.al<Tur::DaireselDesen>()) {
        NETICE_DENE(olcu_siniri({g->nokta[0], g->nokta[1], g->nokta[2]}));
        const double adim = dairesel_adim(*g);
        return desen_denetimi(
            d, g->ozellik, g->adet,
            [&](const std::array<Vektor, 8>& k) {
                return dairesel_yigilma(k, g->nokta, g->eksen, adim, g->adet);
            },
            kCokBinenAci);
    }
    return {};
}

Netice<occ::Sekil> govde_ozelligi(const Durum& d, const Tur& tur) {
    const occ::Sekil& govde = *d.govde;
    if (const auto* r = tur.al<Tur::Radyus>()) {
        NETICE_DENE(pozitif(r->yaricap, mesaj::kYaricap));
        return sekil(
            om_radyus(govde.tutamak(), r->yaricap, r->kenarlar.data(), say(r->kenarlar.size())));
    }
    if (const auto* p = tur.al<Tur::Pah>()) {
        NETICE_DENE(pozitif(p->mesafe, mesaj::kMesafe));
        return sekil(
            om_pah(govde.tutamak(), p->mesafe, p->kenarlar.data(), say(p->kenarlar.size())));
    }
    if (const auto* k = tur.al<Tur::Kabuk>()) {
        NETICE_DENE(pozitif(k->kalinlik, "Kalınlık"));
        return sekil(
            om_kabuk(govde.tutamak(), k->kalinlik, k->yuzler.data(), say(k->yuzler.size())));
    }
    if (const auto* g = tur.al<Tur::DogrusalDesen>()) {
        NETICE_DENE(desen_siniri(d, tur));
        const Vektor yon = birim(g->yon);
        return desen(d, g->ozellik, g->adet,
                     [&](std::uint32_t i) { return oteleme(kere(i * g->aralik, yon)); });
    }
    if (const auto* g = tur.al<Tur::DaireselDesen>()) {
        NETICE_DENE(desen_siniri(d, tur));
        const double adim = dairesel_adim(*g);
        return desen(d, g->ozellik, g->adet,
                     [&](std::uint32_t i) { return dondurme(g->nokta, g->eksen, i * adim); });
    }
    if (const auto* a = tur.al<Tur::Ayna>()) {
        NETICE_AL(ayna, donustur(govde, yansima(a->duzlem)));
        return boole(govde, ayna, Islem::Ekle);
    }
    const auto& t = *tur.al<Tur::Tasi>();
    NETICE_DENE(olcu_siniri({t.oteleme[0], t.oteleme[1], t.oteleme[2]}));
    occ::Sekil f = govde;
    if (std::fabs(t.aci) > 1e-12) {
        NETICE_AL(donmus, donustur(f, dondurme({0.0, 0.0, 0.0}, t.eksen, t.aci)));
        f = std::move(donmus);
    }
    return donustur(f, oteleme(t.oteleme));
}

}  // namespace

Netice<void> desen_izni(const Durum& durum, const Tur& tur) {
    if (!durum.govde) return Hata{kOzellikIcinGovde};
    return desen_siniri(durum, tur);
}

// ---------------------------------------------------------------- 4. Applying and rebuilding

namespace {

const char* const kSureDoldu = "Geometri işlemi durduruldu: süre sınırı aşıldı";

// ---- The model space of results

// The box must lie within the model space. The kernel widens a box by the shapes' tolerances
// (1e-7 mm and more), so a body ending exactly at the limit passes with a thousandth to spare.
Netice<void> kutu_olcu_icinde(const SinirKutusu& k) {
    constexpr double sinir = kEnBuyukOlcu + 1e-3;
    for (const auto* kose : {&k.first, &k.second})
        for (const double x : *kose)
            if (!(std::fabs(x) <= sinir)) return Hata{kOlcuSiniri};
    return {};
}

Netice<void> olcu_icinde(const occ::Sekil& govde) {
    NETICE_AL(k, sinir_kutusu(govde));
    return kutu_olcu_icinde(k);
}

// The box of a shape's box moved by m (the box of its eight moved corners).
SinirKutusu tasinmis_kutu(const SinirKutusu& k, const Matris& m) {
    const auto& [a, u] = k;
    SinirKutusu t{{HUGE_VAL, HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL}};
    for (int i = 0; i < 8; ++i) {
        const double p[3] = {(i & 1) ? u[0] : a[0], (i & 2) ? u[1] : a[1], (i & 4) ? u[2] : a[2]};
        for (int r = 0; r < 3; ++r) {
            const double q =
                m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
            t.first[r] = std::min(t.first[r], q);
            t.second[r] = std::max(t.second[r], q);
        }
    }
    return t;
}

// A fusing pattern whose copies would leave the model space is refused before any copy is made
// (a thousand disjoint copies take the kernel a while to fuse, only to be refused after). The
// copies' boxes come from the repeated shape's box, moved by every transform; a linear
// pattern's copies lie between its first and its last. Anything else wrong with the pattern is
// left to the pattern itself.
Netice<void> desen_olcusu(const Durum& d, const Tur& tur) {
    const auto* dogrusal = tur.al<Tur::DogrusalDesen>();
    const auto* dairesel = tur.al<Tur::DaireselDesen>();
    if (!dogrusal && !dairesel) return {};
    const std::uint32_t adet = dogrusal ? dogrusal->adet : dairesel->adet;
    if (adet < 2 || adet > kEnFazlaAdet) return {};
    // Cut or intersected copies leave the result inside the body.
    const auto [kaynak, islem] = desen_kaynagi(d, dogrusal ? dogrusal->ozellik : dairesel->ozellik);
    if (islem != Islem::Ekle) return {};
    NETICE_AL(kutu, sinir_kutusu(*kaynak));
    std::vector<Matris> donusumler;
    if (dogrusal) {
        donusumler.push_back(oteleme(kere((adet - 1.0) * dogrusal->aralik, birim(dogrusal->yon))));
    } else {
        const double adim = dairesel_adim(*dairesel);
        for (std::uint32_t i = 1; i < adet; ++i)
            donusumler.push_back(dondurme(dairesel->nokta, dairesel->eksen, i * adim));
    }
    for (const Matris& m : donusumler) {
        if (!sonlu(m)) return {};
        NETICE_DENE(kutu_olcu_icinde(tasinmis_kutu(kutu, m)));
    }
    return {};
}

Netice<Adim> yeni_adim(const Durum& durum, const Tur& tur, Ekler ekler) {
    if (arac_turu_mu(tur)) {
        NETICE_AL(arac, arac_yap(tur, ekler));
        if (!durum.govde) {
            // Only an added tool (or an imported body) can start the body; both share the shape.
            if (arac.second != Islem::Ekle) return Hata{kKesmeIcinGovde};
            occ::Sekil govde = arac.first;
            return Adim{std::move(govde), std::move(arac)};
        }
        NETICE_AL(yeni, boole(*durum.govde, arac.first, arac.second));
        return Adim{std::move(yeni), std::move(arac)};
    }
    if (!durum.govde) return Hata{kOzellikIcinGovde};
    if (denetimler) NETICE_DENE(desen_olcusu(durum, tur));
    NETICE_AL(yeni, govde_ozelligi(durum, tur));
    return Adim{std::move(yeni), std::nullopt};
}

// The shape whose box bounds where a feature's result can reach beyond the body before it, or
// null when it cannot: the body was within the model space, a fused result lies within the body
// and its tool, a cut or intersected one within the body, and a pattern's copies were checked
// before they were made. Other features (fillets, chamfers, shells, mirrors, moves) have their
// whole result checked. So the check costs little where most features are, in Booleans.
const occ::Sekil* buyuyen_kisim(const Tur& tur, const Adim& adim) {
    if (adim.arac) return adim.arac->second == Islem::Ekle ? &adim.arac->first : nullptr;
    if (tur.al<Tur::DogrusalDesen>() || tur.al<Tur::DaireselDesen>()) return nullptr;
    return &adim.govde;
}

// ---- Deadlines

double saniye_kalan(const SonAn& son) {
    return std::chrono::duration<double>(son.an - Saat::now()).count();
}

// While it lives, the calling thread's kernel calls share the feature's deadline: the kernel's
// deadline of one call counted from now, or the regeneration's when that comes first.
class OzellikSuresi {
public:
    explicit OzellikSuresi(const SonAn& yeniden_kurma) {
        double cagri = 0;
        om_sinirlari_oku(&cagri, nullptr);
        const double kalan = saniye_kalan(yeniden_kurma);
        if (cagri > 0 && cagri <= kalan)
            om_ortak_sure_koy(cagri, cagri);
        else
            om_ortak_sure_koy(kalan, yeniden_kurma.saniye);
    }
    ~OzellikSuresi() { om_ortak_sure_bitir(); }
    OzellikSuresi(const OzellikSuresi&) = delete;
    OzellikSuresi& operator=(const OzellikSuresi&) = delete;
};

}  // namespace

Netice<Adim> uygula(const Durum& durum, const Tur& tur, Ekler ekler) {
    NETICE_AL(adim, yeni_adim(durum, tur, ekler));
    if (denetimler)
        if (const occ::Sekil* s = buyuyen_kisim(tur, adim)) NETICE_DENE(olcu_icinde(*s));
    return adim;
}

SonAn son_an(double saniye) {
    const double s = std::isfinite(saniye) ? std::clamp(saniye, 0.0, 1e9) : 0.0;
    return {
        Saat::now() + std::chrono::duration_cast<Saat::duration>(std::chrono::duration<double>(s)),
        saniye};
}

ParcaSonucu hesapla(const model::Parca& parca, Ekler ekler, const SonAn& son) {
    Durum durum;
    ParcaSonucu sonuc;
    for (const model::Ozellik& oz : parca.ozellikler) {
        if (oz.bastirildi) continue;
        if (denetimler && saniye_kalan(son) <= 0) {
            sonuc.hatalar.emplace_back(oz.kimlik, kSureDoldu);
            continue;
        }
        std::optional<OzellikSuresi> sure;
        if (denetimler) sure.emplace(son);
        auto adim = uygula(durum, oz.tur, ekler);
        sure.reset();
        if (!adim) {
            sonuc.hatalar.emplace_back(oz.kimlik, std::move(adim).hata());
            continue;
        }
        durum.govde = std::move(adim->govde);
        if (adim->arac) durum.araclar.insert_or_assign(oz.kimlik, std::move(*adim->arac));
        durum.son = oz.kimlik;
    }
    sonuc.govde = std::move(durum.govde);
    return sonuc;
}

occ::Ag gorunum_agi(const std::optional<occ::Sekil>& govde, double carpan, double aci) {
    if (!govde) return occ::Ag{};
    std::array<double, 11> o{};
    double sapma = 0.05;
    if (om_ozellik(govde->tutamak(), o.data())) {
        const double dx = o[8] - o[5], dy = o[9] - o[6], dz = o[10] - o[7];
        const double olcek =
            std::clamp(carpan * std::sqrt(dx * dx + dy * dy + dz * dz), 0.002, 5.0);
        if (std::isfinite(olcek)) sapma = olcek;
    }
    return govde->ag(sapma, aci);
}

}  // namespace yeniden

// ---------------------------------------------------------------- 5. Session entry points

void Oturum::parca_hesapla(std::uint64_t parca) { parcalari_hesapla({parca}); }

void Oturum::parcalari_hesapla(const std::vector<std::uint64_t>& parcalar) {
    const yeniden::SonAn son = yeniden::son_an(yeniden_kurma_suresi);
    for (const std::uint64_t parca : parcalar) {
        const model::Parca* p = parca_bul(parca);
        if (!p) continue;
        adimda_degisen(parca);
        ParcaSonucu sonuc = yeniden::hesapla(*p, yeniden::Ekler(belge.ekler, &ek_kayitlari), son);
        aglar[parca] = std::make_shared<const occ::Ag>(
            yeniden::gorunum_agi(sonuc.govde, ag_carpani, ag_acisi));
        parca_sonuclari[parca] = std::move(sonuc);
    }
}

void Oturum::hepsini_hesapla() {
    parca_sonuclari.clear();
    aglar.clear();
    std::vector<std::uint64_t> kimlikler;
    for (const model::Parca& p : belge.parcalar) kimlikler.push_back(p.kimlik);
    parcalari_hesapla(kimlikler);
}
