// model.cpp — document records, sketch geometry and the document JSON.
//
// Index
//   1. Profile record stream (Taslak::profil_verisi)
//   2. Display segments (Taslak::cizgiler)
//   3. Document records, the finiteness check, the id rule, the memory estimate
//   4. Document JSON: the members of each record, writer, reader
#include "model.h"

#include <algorithm>
#include <cmath>

#include "mesajlar.h"

namespace model {

namespace {

constexpr double kDerece = 0.017453292519943295;  // π/180
constexpr double kIkiPi = 6.283185307179586;
constexpr double kYarimPi = 1.5707963267948966;
// 3π/2, the end of a slot's second cap measured from the slot's direction. It is kept above π/2 so
// that the cap's end angle stays larger than its start.
constexpr double kUcYarimPi = 4.71238898038469;

// Record codes are stored as doubles at the head of each record. Taslak::cizgiler casts them back
// to int and steps by the record length (5, 6 or 4 doubles), so a new code or a longer record has
// to be added there too.
constexpr double kCizgiKodu = 1.0;
constexpr double kYayKodu = 2.0;
constexpr double kDaireKodu = 3.0;

// Largest segment count of one displayed arc, and the chord count of a circle.
constexpr double kEnFazlaYayParcasi = 1000.0;
// This matches the step of yay_parcalari: a full turn at 0.1 rad per chord is ceil(62.83) = 63.
// The count does not depend on the radius.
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
    // 0 to 3 give 3, 4 stays 4, and 5000 gives kEnFazlaKenar = 1000. The result is never zero,
    // which the division by n in oge_kodla relies on.
    return kenar < 4 ? 3u : std::min(kenar, kEnFazlaKenar);
}

// Appends the records of one element to s. Angles turn from degrees into radians here, so code
// behind the stream works in radians. A new element kind needs its own branch, because the chain
// has no final else.
void oge_kodla(std::vector<double>& s, const TaslakOge& oge) {
    std::visit(
        [&s](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TaslakOge::Cizgi>) {
                cizgi_ekle(s, e.a.u, e.a.v, e.b.u, e.b.v);
            } else if constexpr (std::is_same_v<T, TaslakOge::Yay>) {
                // The angles are passed on as given, even when bit lies below bas. An arc from
                // 350° to 10° is encoded that way, and yay_parcalari adds the missing turn when it
                // is drawn.
                yay_ekle(s, e.m.u, e.m.v, e.r, e.bas * kDerece, e.bit * kDerece);
            } else if constexpr (std::is_same_v<T, TaslakOge::Daire>) {
                daire_ekle(s, e.m.u, e.m.v, e.r);
            } else if constexpr (std::is_same_v<T, TaslakOge::Dikdortgen>) {
                // The sides run a, (b.u, a.v), b, (a.u, b.v) and back to a, each starting where
                // the last one ended. For a = (0,0) and b = (4,2): (0,0), (4,0), (4,2), (0,2),
                // (0,0).
                cizgi_ekle(s, e.a.u, e.a.v, e.b.u, e.a.v);
                cizgi_ekle(s, e.b.u, e.a.v, e.b.u, e.b.v);
                cizgi_ekle(s, e.b.u, e.b.v, e.a.u, e.b.v);
                cizgi_ekle(s, e.a.u, e.b.v, e.a.u, e.a.v);
            } else if constexpr (std::is_same_v<T, TaslakOge::Cokgen>) {
                const std::uint32_t n = kenar_sayisi(e.kenar);
                const double bas = e.aci * kDerece;
                const auto kose = [&](std::uint32_t j) {
                    // The angle comes from j and is not summed up step by step, so rounding does
                    // not grow with the side count. With aci = 45 and n = 4 the corners lie at
                    // 45°, 135°, 225° and 315°. The last side ends at corner n, one full turn past
                    // corner 0 and equal to it up to rounding.
                    const double t = bas + (static_cast<double>(j) * kIkiPi) / n;
                    return Nokta{e.m.u + e.r * std::cos(t), e.m.v + e.r * std::sin(t)};
                };
                // Each side is one line record of 5 doubles.
                s.reserve(s.size() + 5 * static_cast<std::size_t>(n));
                for (std::uint32_t j = 0; j < n; ++j) {
                    const Nokta p = kose(j), q = kose(j + 1);
                    cizgi_ekle(s, p.u, p.v, q.u, q.v);
                }
            } else if constexpr (std::is_same_v<T, TaslakOge::Kanal>) {
                const double du = e.b.u - e.a.u, dv = e.b.v - e.a.v;
                const double uzunluk = std::sqrt(du * du + dv * dv);
                const double h = e.genislik * 0.5;
                // With the centres this close together the slot has no usable direction, and the
                // division by uzunluk below would blow up. It becomes a circle of half the width
                // around a; the return leaves just the visitor, so later elements are still
                // encoded.
                if (uzunluk < 1e-9) {
                    daire_ekle(s, e.a.u, e.a.v, h);
                    return;
                }
                const double phi = std::atan2(dv, du);
                // (ou, ov) is the normal to the left of a→b with length h. For a = (0,0), b =
                // (10,0) and genislik = 4, h is 2 and the offset is (0,2).
                const double ou = h * (-dv / uzunluk), ov = h * (du / uzunluk);
                // The outline runs counter-clockwise as one closed loop: the right side forwards,
                // the cap around b, the left side backwards, the cap around a. In the example
                // above that is (0,-2) to (10,-2), an arc from -90° to 90°, (10,2) to (0,2), and
                // an arc from 90° to 270°. Reordering the four records would break the loop.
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
    // Only an end angle at or before the start is moved. From 350° to 10° the gap is 340°, which
    // is zero whole turns, plus one: the end becomes 370° and the sweep 20°. Equal angles also get
    // one turn and so draw a full circle.
    if (!(a1 > a0)) {
        const double tur = std::floor((a0 - a1) / kIkiPi) + 1.0;
        a1 += tur * kIkiPi;
        // Rounding in the product can leave the end at or just below the start; one more turn
        // corrects that.
        if (a1 <= a0) a1 += kIkiPi;
    }
    const double sup = a1 - a0;
    // Two finite angles can still give an unusable sweep. Near very large values adding 2π changes
    // nothing and the sweep is 0, and the difference of two huge angles can overflow to infinity.
    // Both cases draw nothing.
    if (!(sup > 0.0) || !std::isfinite(sup)) return;
    // About one chord per 0.1 rad: a quarter circle gives ceil(15.7) = 16, a sweep of 0.05 rad is
    // raised to 4, and long sweeps stop at 1000. The limits are applied while the value is still a
    // double, because converting a double outside the range of int is undefined.
    const int n = static_cast<int>(std::min(std::max(std::ceil(sup / 0.1), 4.0), kEnFazlaYayParcasi));
    c.reserve(c.size() + static_cast<std::size_t>(n));
    Nokta onceki = cember_noktasi(cu, cv, r, a0);
    for (int j = 1; j <= n; ++j) {
        // Each point is worked out from the start angle, so rounding errors do not add up along
        // the arc. The end of one chord is reused as the start of the next, which leaves no gaps.
        const Nokta p = cember_noktasi(cu, cv, r, a0 + (j * sup) / n);
        c.push_back({onceki, p});
        onceki = p;
    }
}

// Same chain of chords as for an arc, starting at angle 0. The last point is computed at 2π and
// not copied from the first, so the two agree up to rounding.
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

// Records of neighbouring elements follow one another with no mark of the element they came from;
// a reader finds the borders from the code and its record length. An empty list gives an empty
// stream.
std::vector<double> Taslak::profil_verisi(std::span<const TaslakOge> ogeler) {
    std::vector<double> s;
    for (const TaslakOge& oge : ogeler) oge_kodla(s, oge);
    return s;
}

std::vector<DogruParcasi> Taslak::cizgiler(const TaslakOge& oge) {
    // The element is encoded first and the records are then turned into segments, so the drawing
    // uses the same corners, slot outline and side limit as the profile stream.
    const std::vector<double> s = profil_verisi(std::span<const TaslakOge>(&oge, 1));
    std::vector<DogruParcasi> c;
    std::size_t i = 0;
    while (i < s.size()) {
        const int kod = static_cast<int>(s[i]);
        // The steps of 5, 6 and 4 must equal the lengths written by cizgi_ekle, yay_ekle and
        // daire_ekle, or the next code would be read from the middle of a record. The last branch
        // takes what is neither line nor arc, which for this encoder is the circle.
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
// These declarations have to stand before hepsi_sonlu. A template does not find functions of an
// unnamed namespace that are declared after it, even when the argument type belongs to model, and
// Ekstruzyon and Dondurme pass it a whole Taslak.
bool sonlu(const TaslakOge& oge);
bool sonlu(const Taslak& t);
template <class... T> bool hepsi_sonlu(const T&... x) { return (sonlu(x) && ...); }

bool sonlu(const TaslakOge& oge) {
    return std::visit(
        [](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // The side count of Cokgen is an integer and needs no test. The last branch is the
            // slot; a new kind without a, b and genislik would fail to compile there.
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

// One overload per feature kind, naming its floating-point members by hand. Counts, ids, words and
// number lists are left out because they cannot hold NaN or infinity. A new double member has to
// be added here as well, or a non-finite value would pass unnoticed.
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
// An imported body has just a position and a source name, so there is nothing to test.
bool sonlu(const Tur::IceAktarilan&) { return true; }

}  // namespace

bool sonlu_mu(const Tur& tur) {
    // The overload is picked at compile time, so a new kind in the variant does not compile until
    // it has its own sonlu above.
    return std::visit([](const auto& k) { return sonlu(k); }, tur.deger);
}

bool sonlu_mu(const std::array<float, 3>& renk) {
    return std::all_of(renk.begin(), renk.end(), [](float x) { return std::isfinite(x); });
}

// Suppressed features and hidden parts are tested as well, because belge_yaz saves them like the
// others.
bool sonlu_mu(const Parca& parca) {
    return sonlu_mu(parca.renk) && std::all_of(parca.ozellikler.begin(), parca.ozellikler.end(),
                                               [](const Ozellik& o) { return sonlu_mu(o.tur); });
}

bool sonlu_mu(const tanim::Analiz& analiz) {
    const tanim::Malzeme& m = analiz.malzeme;
    if (!hepsi_sonlu(m.e, m.nu, m.yogunluk, m.akma, m.iletkenlik, analiz.ag.boyut)) return false;
    return std::all_of(analiz.kosullar.begin(), analiz.kosullar.end(), [](const tanim::Kosul& k) {
        return std::visit(
            [](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                using K = tanim::Kosul;
                // A new condition kind that carries a number needs its own branch, since the last
                // one accepts whatever reaches it.
                if constexpr (std::is_same_v<T, K::Kuvvet>) return sonlu(c.f);
                else if constexpr (std::is_same_v<T, K::Basinc>) return sonlu(c.p);
                else if constexpr (std::is_same_v<T, K::Yercekimi>) return sonlu(c.g);
                else if constexpr (std::is_same_v<T, K::Sicaklik>) return sonlu(c.t);
                else if constexpr (std::is_same_v<T, K::IsiAkisi> || std::is_same_v<T, K::IsiUretimi>)
                    return sonlu(c.q);
                else if constexpr (std::is_same_v<T, K::Tasinim>) return hepsi_sonlu(c.h, c.t_ortam);
                else return true;  // supports carry only face numbers
            },
            k.cesit);
    });
}

// The byte buffers of imported bodies and results are not looked at. A document without parts and
// analyses passes.
bool sonlu_mu(const Belge& belge) {
    return std::all_of(belge.parcalar.begin(), belge.parcalar.end(), [](const Parca& p) { return sonlu_mu(p); }) &&
           std::all_of(belge.analizler.begin(), belge.analizler.end(),
                       [](const tanim::Analiz& a) { return sonlu_mu(a); });
}

namespace {

// Copies of a document share their buffers, so the pointer test settles the usual case without
// reading the bytes. Two nulls are equal, while a null and an empty buffer are not.
bool ayni_baytlar(const PaylasilanBaytlar& a, const PaylasilanBaytlar& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

}  // namespace

bool Belge::operator==(const Belge& o) const {
    // The blobs need this helper because == on shared pointers compares addresses, and a document
    // that was read again holds equal bytes at other addresses.
    const auto ayni_sonuc = [](const AnalizSonucu& a, const AnalizSonucu& b) {
        return a.analiz == b.analiz && a.imza == b.imza && ayni_baytlar(a.veri, b.veri);
    };
    // A missing position of the kept compressed bodies is a null one.
    const auto ayni_acilmamislar = [&] {
        // Runs to the longer of the two lists and fills the shorter one with nulls: an empty list
        // equals one with three nulls, but not one with a payload at position 2.
        const std::size_t n = std::max(acilmamis_ekler.size(), o.acilmamis_ekler.size());
        for (std::size_t i = 0; i < n; ++i) {
            const PaylasilanBaytlar bos;
            const auto& a = i < acilmamis_ekler.size() ? acilmamis_ekler[i] : bos;
            const auto& b = i < o.acilmamis_ekler.size() ? o.acilmamis_ekler[i] : bos;
            if (!ayni_baytlar(a, b)) return false;
        }
        return true;
    };
    // The cheap fields come first, and the byte buffers are compared only if those agree.
    // std::equal gets both ends of each range, so lists of different length are unequal; this
    // holds for ekler, unlike acilmamis_ekler.
    return surum == o.surum && ad == o.ad && birim == o.birim && parcalar == o.parcalar &&
           sonraki_kimlik == o.sonraki_kimlik && analizler == o.analizler &&
           std::equal(ekler.begin(), ekler.end(), o.ekler.begin(), o.ekler.end(), ayni_baytlar) &&
           std::equal(sonuclar.begin(), sonuclar.end(), o.sonuclar.begin(), o.sonuclar.end(), ayni_sonuc) &&
           ayni_acilmamislar();
}

std::uint64_t Belge::kalan_kimlik() const {
    // The test keeps the unsigned subtraction from wrapping when the counter is at or past the
    // bound. A new document with the counter at 1 has 2^53 - 1 ids left.
    return sonraki_kimlik < kKimlikSiniri ? kKimlikSiniri - sonraki_kimlik : 0;
}

// Parts, features and analyses share one id space, so their ids go into a single list: a part and
// an analysis that both have id 3 make the document fail. The counter sonraki_kimlik is not looked
// at.
Netice<void> kimlikleri_denetle(const Belge& belge) {
    std::vector<std::uint64_t> kimlikler;
    std::size_t n = belge.analizler.size();
    for (const Parca& p : belge.parcalar) n += 1 + p.ozellikler.size();
    kimlikler.reserve(n);
    for (const Parca& p : belge.parcalar) {
        kimlikler.push_back(p.kimlik);
        for (const Ozellik& oz : p.ozellikler) kimlikler.push_back(oz.kimlik);
    }
    for (const tanim::Analiz& a : belge.analizler) kimlikler.push_back(a.kimlik);
    const bool aralikta = std::all_of(kimlikler.begin(), kimlikler.end(),
                                      [](std::uint64_t k) { return k != 0 && k < kKimlikSiniri; });
    // Sorting puts equal ids next to each other, which adjacent_find needs: 1, 2, 5, 2 becomes 1,
    // 2, 2, 5 and the pair is found. The list is a local copy, so the document keeps its order.
    std::sort(kimlikler.begin(), kimlikler.end());
    if (!aralikta || std::adjacent_find(kimlikler.begin(), kimlikler.end()) != kimlikler.end())
        return Hata{mesaj::kKimlikGecersiz};
    return {};
}

namespace {

// A heap block of `bayt` bytes with the allocator's bookkeeping; nothing for none.
constexpr std::size_t kBlokEki = 16;
// 24 bytes count as 40. Zero stays zero because an empty vector copy owns no block.
std::size_t blok(std::size_t bayt) { return bayt == 0 ? 0 : bayt + kBlokEki; }

// The heap part of a string: short ones live inside the object.
std::size_t yigin(const std::string& s) {
    // Half the object size stands in for the longest text kept inside the object. Where
    // std::string takes 32 bytes, 15 characters count as 0 and 20 characters as 21 + 16 = 37.
    return s.size() < sizeof(std::string) / 2 ? 0 : blok(s.size() + 1);
}
// The heap block of a copied vector (a copy holds exactly its elements).
template <class T>
std::size_t yigin(const std::vector<T>& v) {
    // This counts the elements themselves, not what they point to in turn. Names and nested lists
    // have to be added by the caller, as bellek_boyu does in its loops. For shared buffers it
    // yields just the handles.
    return blok(v.size() * sizeof(T));
}

std::size_t yigin(const Tur& tur) {
    return std::visit(
        [](const auto& k) -> std::size_t {
            std::size_t b = 0;
            // The members are found by name, so a kind without them adds nothing. A new kind that
            // keeps a list or text under another name needs its own line here, or the estimate
            // leaves it out.
            if constexpr (requires { k.taslak; }) b += yigin(k.taslak.ogeler);
            if constexpr (requires { k.kenarlar; }) b += yigin(k.kenarlar);
            if constexpr (requires { k.yuzler; }) b += yigin(k.yuzler);
            if constexpr (requires { k.kaynak; }) b += yigin(k.kaynak);
            return b;
        },
        tur.deger);
}

std::size_t yigin(const tanim::Analiz& a) {
    std::size_t b = yigin(a.ad) + yigin(a.malzeme.ad) + yigin(a.kosullar);
    for (const tanim::Kosul& k : a.kosullar)
        if (const tanim::Yuzler* y = k.yuzler()) b += yigin(*y);
    return b;
}

}  // namespace

std::size_t bellek_boyu(const Belge& belge) {
    // sizeof(Belge) already holds the string and vector objects, so the terms after it add their
    // heap blocks and the loops add what the elements own. For a default document, whose two texts
    // are short and whose lists are empty, the result is sizeof(Belge).
    std::size_t b = sizeof(Belge) + yigin(belge.ad) + yigin(belge.birim) + yigin(belge.parcalar) +
                    yigin(belge.analizler) + yigin(belge.ekler) + yigin(belge.sonuclar) +
                    yigin(belge.acilmamis_ekler);
    for (const Parca& p : belge.parcalar) {
        b += yigin(p.ad) + yigin(p.ozellikler);
        for (const Ozellik& oz : p.ozellikler) b += yigin(oz.ad) + yigin(oz.tur);
    }
    for (const tanim::Analiz& a : belge.analizler) b += yigin(a);
    return b;
}

// ============================================================================================
// 4. Document JSON
// ============================================================================================

namespace {

constexpr bool Z = true;   // required member
constexpr bool S = false;  // member with a default

// Walks the members of a sketch or kind record in declaration order: f(key, member, required).
// The one list of keys, used by the writer and the reader alike.
template <class K, class F>
void alanlari_gez(K& k, F&& f) {
    using T = std::remove_const_t<K>;
    namespace to = taslak_ogeleri;
    namespace ot = ozellik_turleri;
    // T drops the const, so one branch serves the writer's const records and the reader's writable
    // ones. Renaming a key makes saved documents unreadable or drops its value, and changing the
    // order changes the written bytes. A member added later should be marked S, so that texts
    // without it can still be read.
    if constexpr (std::is_same_v<T, Eksen>) {
        f("o", k.o, Z), f("n", k.n, Z), f("x", k.x, Z);
    } else if constexpr (std::is_same_v<T, Taslak>) {
        f("duzlem", k.duzlem, Z), f("ogeler", k.ogeler, Z);
    } else if constexpr (std::is_same_v<T, to::Cizgi> || std::is_same_v<T, to::Dikdortgen>) {
        f("a", k.a, Z), f("b", k.b, Z);
    } else if constexpr (std::is_same_v<T, to::Yay>) {
        f("m", k.m, Z), f("r", k.r, Z), f("bas", k.bas, Z), f("bit", k.bit, Z);
    } else if constexpr (std::is_same_v<T, to::Daire>) {
        f("m", k.m, Z), f("r", k.r, Z);
    } else if constexpr (std::is_same_v<T, to::Cokgen>) {
        // Without aci the angle stays 0 and the first corner lies on the u axis through the
        // centre.
        f("m", k.m, Z), f("r", k.r, Z), f("kenar", k.kenar, Z), f("aci", k.aci, S);
    } else if constexpr (std::is_same_v<T, to::Kanal>) {
        f("a", k.a, Z), f("b", k.b, Z), f("genislik", k.genislik, Z);
    } else if constexpr (std::is_same_v<T, ot::Kutu>) {
        f("konum", k.konum, Z), f("en", k.en, Z), f("boy", k.boy, Z), f("yukseklik", k.yukseklik, Z);
        // A missing islem keeps the default Islem::Ekle; the same goes for the other kinds that
        // have this member.
        f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Silindir>) {
        f("konum", k.konum, Z), f("yaricap", k.yaricap, Z), f("yukseklik", k.yukseklik, Z), f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Koni>) {
        f("konum", k.konum, Z), f("r1", k.r1, Z), f("r2", k.r2, Z), f("yukseklik", k.yukseklik, Z);
        f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Kure>) {
        f("konum", k.konum, Z), f("yaricap", k.yaricap, Z), f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Simit>) {
        f("konum", k.konum, Z), f("buyuk", k.buyuk, Z), f("kucuk", k.kucuk, Z), f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Ekstruzyon>) {
        // Without yon the extrusion keeps Yon::Normal.
        f("taslak", k.taslak, Z), f("mesafe", k.mesafe, Z), f("yon", k.yon, S), f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Dondurme>) {
        f("taslak", k.taslak, Z), f("eksen_nokta", k.eksen_nokta, Z), f("eksen_yon", k.eksen_yon, Z);
        f("aci", k.aci, Z), f("islem", k.islem, S);
    } else if constexpr (std::is_same_v<T, ot::Delik>) {
        f("duzlem", k.duzlem, Z), f("x", k.x, Z), f("y", k.y, Z), f("cap", k.cap, Z), f("derinlik", k.derinlik, Z);
    } else if constexpr (std::is_same_v<T, ot::Radyus>) {
        f("yaricap", k.yaricap, Z), f("kenarlar", k.kenarlar, Z);
    } else if constexpr (std::is_same_v<T, ot::Pah>) {
        f("mesafe", k.mesafe, Z), f("kenarlar", k.kenarlar, Z);
    } else if constexpr (std::is_same_v<T, ot::Kabuk>) {
        f("kalinlik", k.kalinlik, Z), f("yuzler", k.yuzler, Z);
    } else if constexpr (std::is_same_v<T, ot::DogrusalDesen>) {
        // Without ozellik the optional stays empty, which means the whole body is repeated.
        f("yon", k.yon, Z), f("aralik", k.aralik, Z), f("adet", k.adet, Z), f("ozellik", k.ozellik, S);
    } else if constexpr (std::is_same_v<T, ot::DaireselDesen>) {
        f("nokta", k.nokta, Z), f("eksen", k.eksen, Z), f("adet", k.adet, Z), f("toplam_aci", k.toplam_aci, Z);
        f("ozellik", k.ozellik, S);
    } else if constexpr (std::is_same_v<T, ot::Ayna>) {
        f("duzlem", k.duzlem, Z);
    } else if constexpr (std::is_same_v<T, ot::Tasi>) {
        f("oteleme", k.oteleme, Z), f("eksen", k.eksen, Z), f("aci", k.aci, Z);
    } else {
        // Stops the build when a kind without its own branch arrives, so a new one cannot be
        // written or read without its keys.
        static_assert(std::is_same_v<T, ot::IceAktarilan>);
        f("ek", k.ek, Z), f("kaynak", k.kaynak, Z);
    }
}

// ---- writer ---------------------------------------------------------------------------------

void deger_yaz(jsonk::Yazici& y, double v) { y.ondalik(v); }
void deger_yaz(jsonk::Yazici& y, std::uint32_t v) { y.isaretsiz(v); }
void deger_yaz(jsonk::Yazici& y, std::uint64_t v) { y.isaretsiz(v); }
void deger_yaz(jsonk::Yazici& y, const std::string& v) { y.metin(v); }
// The ordinal is the index into the word table, and kelime_oku turns the index back into the enum.
// The order of the enum and its words must stay the same, or old files would read as another
// operation.
void deger_yaz(jsonk::Yazici& y, Islem v) { y.metin(kIslemKelimeleri[static_cast<std::size_t>(v)]); }
void deger_yaz(jsonk::Yazici& y, Yon v) { y.metin(kYonKelimeleri[static_cast<std::size_t>(v)]); }
// uyeleri_yaz has already written the key at this point, so an empty optional still needs a value
// after it, which bos() supplies.
void deger_yaz(jsonk::Yazici& y, const std::optional<std::uint64_t>& v) {
    if (v)
        y.isaretsiz(*v);
    else
        y.bos();
}
void deger_yaz(jsonk::Yazici& y, const Nokta& p) { y.dizi_ac().ondalik(p.u).ondalik(p.v).dizi_kapa(); }
template <std::size_t N>
void deger_yaz(jsonk::Yazici& y, const std::array<double, N>& a) {
    y.dizi_ac();
    for (double v : a) y.ondalik(v);
    y.dizi_kapa();
}
void deger_yaz(jsonk::Yazici& y, const NumaraListesi& liste) {
    y.dizi_ac();
    for (std::int32_t v : liste) y.isaretli(v);
    y.dizi_kapa();
}
// Declared ahead because the calls go in a circle: uyeleri_yaz calls deger_yaz for each member,
// and for these types deger_yaz goes back to uyeleri_yaz. A sketch leads to its frame and its
// elements, and each element to its points.
void deger_yaz(jsonk::Yazici& y, const Eksen& e);
void deger_yaz(jsonk::Yazici& y, const Taslak& t);
void deger_yaz(jsonk::Yazici& y, const TaslakOge& o);
void deger_yaz(jsonk::Yazici& y, const std::vector<TaslakOge>& ogeler);

template <class K>
void uyeleri_yaz(jsonk::Yazici& y, const K& k) {
    // The required flag is ignored, so members that still hold their default are written too.
    alanlari_gez(k, [&y](std::string_view ad, const auto& uye, bool) {
        y.anahtar(ad);
        deger_yaz(y, uye);
    });
}

// An internally tagged record: {"t": word, fields...}.
template <class V, std::size_t N>
void etiketli_yaz(jsonk::Yazici& y, const V& deger, const std::array<std::string_view, N>& kelimeler) {
    // The variant index picks the word, so the table must follow the order of the alternatives. A
    // Tur holding Kure has index 3 and begins with {"t":"Kure".
    y.nesne_ac().anahtar("t").metin(kelimeler[deger.index()]);
    std::visit([&y](const auto& k) { uyeleri_yaz(y, k); }, deger);
    y.nesne_kapa();
}

// A plain record: {fields...}.
template <class K>
void kayit_yaz(jsonk::Yazici& y, const K& k) {
    y.nesne_ac();
    uyeleri_yaz(y, k);
    y.nesne_kapa();
}

void deger_yaz(jsonk::Yazici& y, const Eksen& e) { kayit_yaz(y, e); }
void deger_yaz(jsonk::Yazici& y, const Taslak& t) { kayit_yaz(y, t); }
void deger_yaz(jsonk::Yazici& y, const TaslakOge& o) { etiketli_yaz(y, o.deger, TaslakOge::kelimeler); }
void deger_yaz(jsonk::Yazici& y, const std::vector<TaslakOge>& ogeler) {
    y.dizi_ac();
    for (const TaslakOge& o : ogeler) deger_yaz(y, o);
    y.dizi_kapa();
}
void deger_yaz(jsonk::Yazici& y, const Tur& t) { etiketli_yaz(y, t.deger, Tur::kelimeler); }

// The keys here are written by hand and not taken from alanlari_gez, so they must be kept in step
// with the Ozellik reader below. belge_yaz and the public overload both end here, which gives a
// feature list the same form in either place.
void ozellikleri_yaz(jsonk::Yazici& y, std::span<const Ozellik> ozellikler) {
    y.dizi_ac();
    for (const Ozellik& o : ozellikler) {
        y.nesne_ac().anahtar("kimlik").isaretsiz(o.kimlik).anahtar("ad").metin(o.ad);
        y.anahtar("bastirildi").mantiksal(o.bastirildi).anahtar("tur");
        deger_yaz(y, o.tur);
        y.nesne_kapa();
    }
    y.dizi_kapa();
}

// ---- reader ---------------------------------------------------------------------------------

template <class K>
std::vector<jsonk::Alan> alan_listesi(K& k) {
    // The entries refer to the members of k, and reading fills the record through them. The record
    // must therefore stay alive and in place until the list has been used.
    std::vector<jsonk::Alan> a;
    alanlari_gez(k, [&a](std::string_view ad, auto& uye, bool zorunlu) {
        a.push_back(zorunlu ? jsonk::zorunlu(ad, uye) : jsonk::istege_bagli(ad, uye));
    });
    return a;
}

// Sets up alternative k of the variant (with its defaults) and returns its members.
template <class V>
std::vector<jsonk::Alan> varyant_alanlari(V& deger, std::size_t k) {
    // The fold goes through the indices of the variant and runs emplace just for the one equal to
    // k; for a Tur, k = 2 sets up Koni. emplace discards the old value, so optional members start
    // from their defaults. The returned entries point into deger, which must not change its
    // alternative before they are read.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::vector<jsonk::Alan> a;
        ((k == I ? (void)(a = alan_listesi(deger.template emplace<I>())) : (void)0), ...);
        return a;
    }(std::make_index_sequence<std::variant_size_v<V>>{});
}

}  // namespace

void json_yaz(const Tur& tur, std::string& tampon) {
    jsonk::Yazici y(tampon);
    deger_yaz(y, tur);
}

void json_yaz(const Taslak& taslak, std::string& tampon) {
    jsonk::Yazici y(tampon);
    deger_yaz(y, taslak);
}

void ozellikleri_yaz(std::span<const Ozellik> ozellikler, std::string& tampon) {
    jsonk::Yazici y(tampon);
    ozellikleri_yaz(y, ozellikler);
}

std::string belge_yaz(const Belge& belge) {
    std::string s;
    jsonk::Yazici y(s);
    y.nesne_ac().anahtar("surum").isaretsiz(belge.surum);
    y.anahtar("ad").metin(belge.ad).anahtar("birim").metin(belge.birim);
    y.anahtar("parcalar").dizi_ac();
    for (const Parca& p : belge.parcalar) {
        y.nesne_ac().anahtar("kimlik").isaretsiz(p.kimlik).anahtar("ad").metin(p.ad);
        // The components are floats and go through tek, not ondalik. Widened to double, 0.1f would
        // be 0.10000000149011612.
        y.anahtar("renk").dizi_ac().tek(p.renk[0]).tek(p.renk[1]).tek(p.renk[2]).dizi_kapa();
        y.anahtar("gorunur").mantiksal(p.gorunur).anahtar("ozellikler");
        ozellikleri_yaz(y, p.ozellikler);
        y.nesne_kapa();
    }
    y.dizi_kapa();
    // The counter is saved with the document; one worked out from the highest id present could
    // hand out the id of a deleted feature again.
    y.anahtar("sonraki_kimlik").isaretsiz(belge.sonraki_kimlik);
    // The reader treats this member as optional and leaves the list empty without it, so a
    // document without analyses comes back equal.
    if (!belge.analizler.empty()) {
        y.anahtar("analizler").dizi_ac();
        // tanim::json_yaz writes straight into the buffer and not through y, so ayrac() has to
        // deal with the separator between the elements first.
        for (const tanim::Analiz& a : belge.analizler) tanim::json_yaz(a, y.ayrac().tampon());
        y.dizi_kapa();
    }
    y.nesne_kapa();
    return s;
}

Netice<void> oku(jsonk::Deger d, Nokta& hedef) {
    // Reads into a local point, so hedef keeps its old value when either number fails. [3, 4]
    // gives u = 3 and v = 4, and an array of another length is an error.
    Nokta p;
    auto n = jsonk::sabit_dizi_oku(d, 2, "an array of length 2", jsonk::Fazla::uzunluk_hatasi,
                                   [&p](std::size_t i, jsonk::Deger o) { return jsonk::oku(o, i == 0 ? p.u : p.v); });
    if (n) hedef = p;
    return n;
}

// The members are read straight into hedef, so a failure can leave it partly filled, unlike with
// Nokta. belge_oku drops the whole document in that case.
Netice<void> oku(jsonk::Deger d, Eksen& hedef) { return jsonk::kayit_oku(d, "struct Eksen", alan_listesi(hedef)); }

Netice<void> oku(jsonk::Deger d, Taslak& hedef) { return jsonk::kayit_oku(d, "struct Taslak", alan_listesi(hedef)); }

Netice<void> oku(jsonk::Deger d, TaslakOge& hedef) {
    static const jsonk::EtiketliTur tur{"TaslakOge", "t", TaslakOge::kelimeler, {}, true, jsonk::Fazla::uzunluk_hatasi};
    // The tag word decides the alternative before its members are read. The callback gets the
    // word's position in kelimeler and uses it as the variant index, which again needs both in the
    // same order. The Tur reader below works the same way.
    return jsonk::etiketli_oku(d, tur, [&hedef](std::size_t k) { return varyant_alanlari(hedef.deger, k); });
}

Netice<void> oku(jsonk::Deger d, Tur& hedef) {
    static const jsonk::EtiketliTur tur{"Tur", "t", Tur::kelimeler, {}, false, jsonk::Fazla::uzunluk_hatasi};
    return jsonk::etiketli_oku(d, tur, [&hedef](std::size_t k) { return varyant_alanlari(hedef.deger, k); });
}

namespace {

template <class E, std::size_t N>
Netice<void> kelime_oku(jsonk::Deger d, E& hedef, std::string_view ad, const std::array<std::string_view, N>& kelimeler) {
    // A failed read returns here with hedef unchanged. Otherwise k is the word's position in the
    // table: "Simetrik" gives 2 and so Yon::Simetrik.
    NETICE_AL(k, jsonk::kelime_oku(d, {ad, kelimeler, true}));
    hedef = static_cast<E>(k);
    return {};
}

}  // namespace

Netice<void> oku(jsonk::Deger d, Islem& hedef) { return kelime_oku(d, hedef, "Islem", kIslemKelimeleri); }
Netice<void> oku(jsonk::Deger d, Yon& hedef) { return kelime_oku(d, hedef, "Yon", kYonKelimeleri); }

Netice<void> oku(jsonk::Deger d, Ozellik& hedef) {
    // Clears what the target held before, so that a missing bastirildi means false and not the
    // earlier value.
    hedef = Ozellik{};
    return jsonk::kayit_oku(d, "struct Ozellik",
                            {jsonk::zorunlu("kimlik", hedef.kimlik), jsonk::zorunlu("ad", hedef.ad),
                             jsonk::istege_bagli("bastirildi", hedef.bastirildi), jsonk::zorunlu("tur", hedef.tur)},
                            jsonk::Fazla::sondaki_karakterler);
}

Netice<void> oku(jsonk::Deger d, Parca& hedef) {
    hedef = Parca{};
    // The colour has a hand-made entry because it passes its own rule for surplus elements to the
    // array reader. The true marks it as required, as zorunlu does for the others.
    const jsonk::Alan renk{"renk", true, [&hedef](jsonk::Deger v) {
                               return jsonk::oku(v, hedef.renk, jsonk::Fazla::sondaki_karakterler);
                           }};
    return jsonk::kayit_oku(d, "struct Parca",
                            {jsonk::zorunlu("kimlik", hedef.kimlik), jsonk::zorunlu("ad", hedef.ad), renk,
                             jsonk::istege_bagli("gorunur", hedef.gorunur),
                             jsonk::zorunlu("ozellikler", hedef.ozellikler)},
                            jsonk::Fazla::sondaki_karakterler);
}

Netice<void> oku(jsonk::Deger d, Belge& hedef) {
    // The reset gives birim its "mm" and analizler an empty list when the text lacks them. It also
    // empties the body and result lists, which have no members in this JSON.
    hedef = Belge{};
    return jsonk::kayit_oku(d, "struct Belge",
                            {jsonk::zorunlu("surum", hedef.surum), jsonk::zorunlu("ad", hedef.ad),
                             jsonk::istege_bagli("birim", hedef.birim), jsonk::zorunlu("parcalar", hedef.parcalar),
                             jsonk::zorunlu("sonraki_kimlik", hedef.sonraki_kimlik),
                             jsonk::istege_bagli("analizler", hedef.analizler)},
                            jsonk::Fazla::sondaki_karakterler);
}

Netice<Belge> belge_oku(std::string_view metin) {
    Belge b;
    // On an error the macro returns from here and the half-read b is dropped. The id rule is not
    // tested on this path; a caller that takes a document from elsewhere runs kimlikleri_denetle
    // on the result.
    NETICE_DENE(jsonk::ayristir(metin, [&b](jsonk::Deger d) { return oku(d, b); }));
    return b;
}

}  // namespace model
