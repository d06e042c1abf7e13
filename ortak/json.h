// json.h — the project's JSON layer, shared by analysis definitions and documents.
//
// Writing (cannot fail):
//   ondalik_yaz / tek_yaz   doubles and floats: shortest round-trip digits, fixed notation for
//                           decimal exponents -5..15 (integral values end in ".0"), otherwise
//                           d.ddde±X; 0.0 and -0.0; NaN and infinities as null
//   isaretsiz_yaz / isaretli_yaz   plain decimal integers
//   metin_yaz               a quoted string; ill-formed UTF-8 becomes U+FFFD
//   Yazici                  the same, with commas between members and elements handled
//
// Reading:
//   ayristir(text, esle)    parses exactly one JSON value (white space around it allowed) and hands
//                           it to `esle` as a Deger; every fault, of syntax or of the schema, comes
//                           back as one text ending in " at line L column C".
//   oku(Deger, T&)          scalars, strings, lists, fixed-length arrays, optional values
//   kayit_oku               a record given as an object (any member order, unknown keys skipped,
//                           known keys once, first absent required member reported) or as an
//                           array of its member values in declaration order
//   etiketli_oku            an internally tagged variant (tag member anywhere, or tag first in an
//                           array form)
//   kelime_oku              an enumeration word ("w", or {"w": null})
//
// Deger values are handles into the parsed text; they are valid only inside `esle`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "netice.h"

namespace jsonk {

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void ondalik_yaz(std::string& tampon, double v);
void tek_yaz(std::string& tampon, float v);  // shortest digits of the float itself
void isaretsiz_yaz(std::string& tampon, uint64_t v);
void isaretli_yaz(std::string& tampon, int64_t v);
void metin_yaz(std::string& tampon, std::string_view s);
std::string sayi_metni(double v);  // the text ondalik_yaz appends

// Appends compact JSON to a buffer and puts the commas where they belong.
class Yazici {
public:
    explicit Yazici(std::string& tampon) : t_(tampon) {}

    Yazici& nesne_ac();
    Yazici& nesne_kapa();
    Yazici& dizi_ac();
    Yazici& dizi_kapa();
    Yazici& anahtar(std::string_view k);  // the member's key and ':'
    Yazici& metin(std::string_view s);
    Yazici& ondalik(double v);
    Yazici& tek(float v);
    Yazici& isaretsiz(uint64_t v);
    Yazici& isaretli(int64_t v);
    Yazici& mantiksal(bool v);
    Yazici& bos();  // null
    // Writes the separator a value at this place needs; the caller then appends one value to
    // tampon() with a writer of its own (for example a record writer).
    Yazici& ayrac();
    std::string& tampon() { return t_; }

private:
    void deger_oncesi();
    std::string& t_;
    bool virgul_ = false;
};

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// The kind of a parsed value. Numbers keep what their text was: an unsigned integer, a negative
// integer, a number with fraction or exponent, or an integer too large for 64 bits.
enum class Tip : uint8_t { bos, mantiksal, isaretsiz, isaretli, ondalik, buyuk_tamsayi, metin, dizi, nesne };

namespace detay {
struct Agac;
}

class Uye;

class Deger {
public:
    Tip tip() const;
    bool bos_mu() const { return tip() == Tip::bos; }
    bool sayi_mi() const;

    // Content; each is meaningful only for its kinds.
    bool mantiksal() const;
    uint64_t isaretsiz() const;
    int64_t isaretli() const;
    double sayi() const;             // any number as the nearest double
    std::string_view metin() const;  // a string's content; the digits of a buyuk_tamsayi
    size_t boyut() const;            // elements of an array, members of an object

    class OgeIt;
    class UyeIt;
    template <class It>
    struct Aralik {
        It b, e;
        It begin() const { return b; }
        It end() const { return e; }
    };
    Aralik<OgeIt> ogeler() const;  // elements of an array
    Aralik<UyeIt> uyeler() const;  // members of an object, in text order

    // Position of the value's last byte (closing quote, bracket, last digit) as
    // " at line L column C".
    std::string konum() const;
    // Description of the value for messages: integer `5`, floating point `9.0`, string "s",
    // boolean `true`, null, map, sequence.
    std::string tanim() const;
    Hata<std::string> hata(std::string_view mesaj) const;            // mesaj + konum()
    Hata<std::string> tip_hatasi(std::string_view beklenen) const;  // invalid type: ...

    Deger(const detay::Agac* a, size_t i) : a_(a), i_(i) {}

private:
    friend class Uye;
    size_t atla() const;
    const detay::Agac* a_;
    size_t i_;
};

// One member of an object: its key (a string value, positioned at its closing quote) and value.
class Uye {
public:
    Uye(const detay::Agac* a, size_t i) : anahtar(a, i), deger(a, i + 1) {}
    Deger anahtar;
    Deger deger;
    std::string_view ad() const { return anahtar.metin(); }
};

class Deger::OgeIt {
public:
    OgeIt(const detay::Agac* a, size_t i) : a_(a), i_(i) {}
    Deger operator*() const { return Deger(a_, i_); }
    OgeIt& operator++() { i_ = Deger(a_, i_).atla(); return *this; }
    bool operator==(const OgeIt& o) const { return i_ == o.i_; }

private:
    const detay::Agac* a_;
    size_t i_;
};

class Deger::UyeIt {
public:
    UyeIt(const detay::Agac* a, size_t i) : a_(a), i_(i) {}
    Uye operator*() const { return Uye(a_, i_); }
    UyeIt& operator++() { i_ = Deger(a_, i_ + 1).atla(); return *this; }
    bool operator==(const UyeIt& o) const { return i_ == o.i_; }

private:
    const detay::Agac* a_;
    size_t i_;
};

// Parses `metin`, which must hold exactly one JSON value, and calls esle(root). Fails with the
// first fault: a syntax error (nlohmann's text), "recursion limit exceeded" beyond 128 nested
// arrays or objects, the first error esle returns, "trailing characters" after the value, or
// "out of memory"; each text ends in " at line L column C". `esle` must leave nothing behind
// that the caller keeps when ayristir fails.
Netice<void> ayristir(std::string_view metin, const std::function<Netice<void>(Deger)>& esle);

// What a too-long array is reported as: "invalid length N, expected ..." or "trailing characters".
enum class Fazla : uint8_t { uzunluk_hatasi, sondaki_karakterler };

// Scalars. Integers must be written without fraction or exponent and lie within the type's range
// (expected u8, u16, u32, u64, i32, i64); doubles take any number; floats any number whose value
// stays finite in single precision; null is a value of none of them.
Netice<void> oku(Deger d, bool& hedef);
Netice<void> oku(Deger d, std::string& hedef);
Netice<void> oku(Deger d, double& hedef);
Netice<void> oku(Deger d, float& hedef);
Netice<void> oku(Deger d, uint8_t& hedef);
Netice<void> oku(Deger d, uint16_t& hedef);
Netice<void> oku(Deger d, uint32_t& hedef);
Netice<void> oku(Deger d, uint64_t& hedef);
Netice<void> oku(Deger d, int32_t& hedef);
Netice<void> oku(Deger d, int64_t& hedef);

// A list of any length ("a sequence"); `oge` is called for each element in order.
Netice<void> dizi_oku(Deger d, const std::function<Netice<void>(Deger)>& oge);
// An array of exactly n values; `beklenen` names it in messages ("an array of length 3").
Netice<void> sabit_dizi_oku(Deger d, size_t n, std::string_view beklenen, Fazla fazla,
                            const std::function<Netice<void>(size_t, Deger)>& oge);

template <class T>
Netice<void> oku(Deger d, std::vector<T>& hedef);
template <class T, size_t N>
Netice<void> oku(Deger d, std::array<T, N>& hedef, Fazla fazla = Fazla::uzunluk_hatasi);
template <class T>
Netice<void> oku(Deger d, std::optional<T>& hedef);

template <class T>
Netice<void> oku(Deger d, std::vector<T>& hedef) {
    std::vector<T> v;
    if (d.tip() == Tip::dizi) v.reserve(d.boyut());
    auto n = dizi_oku(d, [&](Deger o) -> Netice<void> {
        T x{};
        auto s = oku(o, x);
        if (s) v.push_back(std::move(x));
        return s;
    });
    if (n) hedef = std::move(v);
    return n;
}

template <class T, size_t N>
Netice<void> oku(Deger d, std::array<T, N>& hedef, Fazla fazla) {
    std::array<T, N> v{};
    auto n = sabit_dizi_oku(d, N, "an array of length " + std::to_string(N), fazla,
                            [&](size_t i, Deger o) { return oku(o, v[i]); });
    if (n) hedef = v;
    return n;
}

// null reads as no value.
template <class T>
Netice<void> oku(Deger d, std::optional<T>& hedef) {
    if (d.bos_mu()) {
        hedef.reset();
        return {};
    }
    T x{};
    auto n = oku(d, x);
    if (n) hedef = std::move(x);
    return n;
}

// One member of a record: its key, whether it must be present, and how its value is read.
struct Alan {
    std::string_view ad;
    bool zorunlu;
    std::function<Netice<void>(Deger)> oku;
};

template <class T>
Alan zorunlu(std::string_view ad, T& hedef) {
    return {ad, true, [&hedef](Deger d) { return oku(d, hedef); }};
}
template <class T>
Alan istege_bagli(std::string_view ad, T& hedef) {
    return {ad, false, [&hedef](Deger d) { return oku(d, hedef); }};
}

// Reads a record. `kayit` names it in messages ("struct Analiz"; the length message adds
// " with N elements"). Members absent from the input are left untouched, so the target should
// hold the defaults of the optional members beforehand. A short array fails with
// "invalid length K" where K is the 0-based position of the first absent required member.
Netice<void> kayit_oku(Deger d, std::string_view kayit, std::span<const Alan> alanlar,
                       Fazla fazla = Fazla::uzunluk_hatasi);
Netice<void> kayit_oku(Deger d, std::string_view kayit, std::initializer_list<Alan> alanlar,
                       Fazla fazla = Fazla::uzunluk_hatasi);

// An internally tagged variant: an object whose member `etiket` holds the variant's word, at
// any position, or an array whose first element is the word followed by the variant's member
// values. `ad` names the enumeration ("Kosul" gives "internally tagged enum Kosul" and
// "struct variant Kosul::Kuvvet with 2 elements").
struct EtiketliTur {
    std::string_view ad;
    std::string_view etiket;
    std::span<const std::string_view> kelimeler;   // tag words in variant order
    std::span<const std::string_view> varyantlar;  // variant names; empty: the words themselves
    bool tamsayi_etiket = false;                   // also accept the variant's index as the tag
    Fazla fazla = Fazla::uzunluk_hatasi;
};
// `sec(k)` prepares variant k in the target and returns that variant's members (the tag excluded).
Netice<void> etiketli_oku(Deger d, const EtiketliTur& tur,
                          const std::function<std::vector<Alan>(size_t)>& sec);

// An enumeration given by its word: "w", or an object {"w": null} (also {"w": {}} when
// bos_nesne is set). Returns the word's index.
struct KelimeTur {
    std::string_view ad;  // "AnalizTuru" gives "enum AnalizTuru"
    std::span<const std::string_view> kelimeler;
    bool bos_nesne = false;
};
Netice<size_t> kelime_oku(Deger d, const KelimeTur& tur);

// "unknown variant `w`, expected one of `a`, `b`, ..." with d's position (d is the word).
Hata<std::string> bilinmeyen_varyant(Deger d, std::string_view kelime,
                                     std::span<const std::string_view> kelimeler);

}  // namespace jsonk
