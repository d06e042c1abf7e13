// json.cpp — the JSON layer: writers of numbers, strings and compact documents, and the reader
// that maps parsed values onto records, variants and enumerations.
//
// Index
//   1. Writing: numbers, strings, the comma-placing writer
//   2. The parsed tape: value handles into the text
//   3. Parsing: nlohmann's event interface over a byte-counting input
//   4. Schema helpers: scalars, records, tagged variants, words
#include "json.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "metin.h"

namespace jsonk {

// =============================================================================================
// 1. Writing
// =============================================================================================

namespace {

// Lays out a finite non-zero value from its shortest digits (to_chars in scientific form
// without a precision gives them, with the decimal exponent).
template <class T>
void kayan_yaz(std::string& t, T v) {
    // JSON has no notation for infinity or NaN, so they are written as null. Such a value does not
    // come back: the reader for double accepts numbers only and answers null with a type error.
    if (!std::isfinite(v)) {
        t += "null";
        return;
    }
    // signbit rather than v < 0, so that negative zero keeps its sign and comes out as "-0.0".
    // From here on the digits are made from the absolute value.
    if (std::signbit(v)) t += '-';
    if (v == 0) {
        t += "0.0";
        return;
    }
    char b[64];
    // The overload for T gives the shortest digits that read back as the same T. A float 0.1f
    // therefore yields "1e-01" and not the long expansion it would have as a double.
    const auto r = std::to_chars(b, b + sizeof b, std::fabs(v), std::chars_format::scientific);
    char rakam[40];
    size_t n = 0;
    const char* p = b;
    // Collects the digits without the point; the exponent is taken apart below. For 12.5 the
    // buffer holds "1.25e+01", which gives the digits "125" and the exponent 1.
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') rakam[n++] = *p;
    while (n > 1 && rakam[n - 1] == '0') --n;
    int us = 0;
    if (p < r.ptr) {
        ++p;  // 'e'
        bool eksi = false;
        // The sign is consumed by hand because from_chars does not accept a leading '+'.
        if (p < r.ptr && (*p == '+' || *p == '-')) eksi = *p++ == '-';
        std::from_chars(p, r.ptr, us);
        if (eksi) us = -us;
    }
    const std::string_view d(rakam, n);
    const int k = static_cast<int>(n);
    // Exponents from -5 to 15 are written without an exponent part: 1e15 becomes
    // "1000000000000000.0", while 1e16 falls through to "1e+16".
    if (us >= -5 && us <= 15) {
        if (us < 0) {
            t += "0.";
            // The point stands -us - 1 zeros before the first digit: digits "15" with exponent -3
            // give "0." + "00" + "15", that is 0.0015.
            t.append(static_cast<size_t>(-us - 1), '0');
            t += d;
        } else if (us < k - 1) {
            // The point falls inside the digits, after us + 1 of them: "125" with exponent 1 is
            // split into "12" and "5".
            t += d.substr(0, static_cast<size_t>(us + 1));
            t += '.';
            t += d.substr(static_cast<size_t>(us + 1));
        } else {
            t += d;
            // The digits end before the point, so zeros fill the gap: "12" with exponent 3 gets 3
            // - 2 + 1 = 2 zeros and becomes "1200.0". The ".0" makes the parser report the number
            // as floating point again instead of as an integer.
            t.append(static_cast<size_t>(us - k + 1), '0');
            t += ".0";
        }
        return;
    }
    // Scientific form with one digit before the point. It has no point when there is a single
    // digit, and the exponent is not padded: "1.5e-7", "1e+16".
    t += d[0];
    if (n > 1) {
        t += '.';
        t += d.substr(1);
    }
    t += us < 0 ? "e-" : "e+";
    isaretsiz_yaz(t, static_cast<uint64_t>(us < 0 ? -us : us));
}

// Does byte c need an escape or a UTF-8 check?
inline bool ozel(unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; }

}  // namespace

void ondalik_yaz(std::string& tampon, double v) { kayan_yaz(tampon, v); }
// Must stay a float call: widening to double first would print the digits of the double nearest to
// the float, such as 0.10000000149011612 for 0.1f.
void tek_yaz(std::string& tampon, float v) { kayan_yaz(tampon, v); }

void isaretsiz_yaz(std::string& tampon, uint64_t v) {
    // Large enough for the 20 digits of the greatest 64-bit value, so the result of to_chars needs
    // no error check.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    tampon.append(b, r.ptr);
}

void isaretli_yaz(std::string& tampon, int64_t v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    tampon.append(b, r.ptr);
}

// Appends s as a quoted JSON string. Runs of bytes that need no attention are copied in one piece;
// the loop stops only at quotes, backslashes, control characters and bytes from 0x80 up.
void metin_yaz(std::string& t, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    t += '"';
    size_t i = 0;
    while (i < s.size()) {
        size_t j = i;
        while (j < s.size() && !ozel(static_cast<unsigned char>(s[j]))) ++j;
        t.append(s.data() + i, j - i);
        if (j == s.size()) break;
        const auto c = static_cast<unsigned char>(s[j]);
        if (c >= 0x80) {
            // A positive result is the length of a well-formed sequence, copied as it is.
            // Otherwise its magnitude is the number of bytes that one replacement text stands for.
            // The loop moves on by that magnitude, so it relies on the result not being 0.
            const int n = metin::dizi_uzunlugu(s, j);
            if (n > 0) {
                t.append(s.data() + j, static_cast<size_t>(n));
                i = j + static_cast<size_t>(n);
            } else {
                t += metin::kYerine;
                i = j + static_cast<size_t>(-n);
            }
            continue;
        }
        switch (c) {
            case '"': t += "\\\""; break;
            case '\\': t += "\\\\"; break;
            case 0x08: t += "\\b"; break;
            case 0x09: t += "\\t"; break;
            case 0x0A: t += "\\n"; break;
            case 0x0C: t += "\\f"; break;
            case 0x0D: t += "\\r"; break;
            default:
                t += "\\u00";
                t += kHex[c >> 4];
                t += kHex[c & 0xF];
        }
        i = j + 1;
    }
    t += '"';
}

std::string sayi_metni(double v) {
    std::string s;
    ondalik_yaz(s, v);
    return s;
}

// Called before every value and key. `virgul_` says whether something already stands before this
// place in the current container. One flag is enough without a stack of levels, because closing a
// container sets it again: the closed container is itself a value of its parent.
void Yazici::deger_oncesi() {
    if (virgul_) t_ += ',';
    virgul_ = true;
}

Yazici& Yazici::nesne_ac() {
    deger_oncesi();
    t_ += '{';
    virgul_ = false;
    return *this;
}
// Does not check that an object is open or that a key has received its value; the caller has to
// pair the calls.
Yazici& Yazici::nesne_kapa() {
    t_ += '}';
    virgul_ = true;
    return *this;
}
Yazici& Yazici::dizi_ac() {
    deger_oncesi();
    t_ += '[';
    virgul_ = false;
    return *this;
}
Yazici& Yazici::dizi_kapa() {
    t_ += ']';
    virgul_ = true;
    return *this;
}
// Clears the flag after the colon so that the value that follows gets no comma. For {"a":1,"b":2}
// the comma is written by the second key, since the value 1 has set the flag.
Yazici& Yazici::anahtar(std::string_view k) {
    deger_oncesi();
    metin_yaz(t_, k);
    t_ += ':';
    virgul_ = false;
    return *this;
}
Yazici& Yazici::metin(std::string_view s) {
    deger_oncesi();
    metin_yaz(t_, s);
    return *this;
}
Yazici& Yazici::ondalik(double v) {
    deger_oncesi();
    ondalik_yaz(t_, v);
    return *this;
}
Yazici& Yazici::tek(float v) {
    deger_oncesi();
    tek_yaz(t_, v);
    return *this;
}
Yazici& Yazici::isaretsiz(uint64_t v) {
    deger_oncesi();
    isaretsiz_yaz(t_, v);
    return *this;
}
Yazici& Yazici::isaretli(int64_t v) {
    deger_oncesi();
    isaretli_yaz(t_, v);
    return *this;
}
Yazici& Yazici::mantiksal(bool v) {
    deger_oncesi();
    t_ += v ? "true" : "false";
    return *this;
}
Yazici& Yazici::bos() {
    deger_oncesi();
    t_ += "null";
    return *this;
}
// Does the comma bookkeeping for one value without writing it. The caller must put the text of
// exactly one value into the output before the next call.
Yazici& Yazici::ayrac() {
    deger_oncesi();
    return *this;
}

// =============================================================================================
// 2. The parsed tape
// =============================================================================================
//
// Values are stored in text order. A container is followed by its contents; an object's
// contents are key, value, key, value, ... `atla` is the index just past a value's subtree.

namespace detay {

// One entry of the tape. `{"a":[1,2]}` gives five: 0 the object, 1 the key, 2 the array, 3 and 4
// the numbers. `atla` is 5 for the object and the array, 2 for the key, 4 and 5 for the numbers;
// `a` is 1 for the object and 2 for the array.
struct Dugum {
    Tip tip;
    size_t son;   // offset of the value's last byte
    size_t atla;  // index after this value and everything inside it
    uint64_t a;   // number bits; string offset in the pool; container size
    uint64_t b;   // string length; buyuk_tamsayi: index of its digits
};

struct Agac {
    // A view of the caller's text, not a copy: it has to outlive the tree, since error positions
    // are worked out from it.
    std::string_view girdi;
    std::vector<Dugum> dugumler;
    // The unescaped text of keys and strings, one after another. Nodes refer to it by offset
    // because the buffer may move while it grows.
    std::string havuz;
    std::vector<std::string> buyukler;
    mutable size_t son_bakilan = 0;  // last position looked at, for an out-of-memory report

    const Dugum& d(size_t i) const { return dugumler[i]; }
};

}  // namespace detay

namespace {

// " at line L column C" for the byte at offset `ofs` (lines counted by line feeds, columns in
// bytes from 1).
std::string konum_metni(std::string_view girdi, size_t ofs) {
    ofs = std::min(ofs, girdi.size());
    size_t satir = 1, bas = 0;
    for (size_t i = 0; i < ofs; ++i) {
        if (girdi[i] == '\n') {
            ++satir;
            bas = i + 1;
        }
    }
    return fmt::format(" at line {} column {}", satir, ofs - bas + 1);
}

// The reader's texts that several places write.
constexpr char kSondakiKarakterler[] = "trailing characters";

template <class V>
std::string gecersiz_tamsayi(const V& deger, std::string_view beklenen) {
    return fmt::format("invalid value: integer `{}`, expected {}", deger, beklenen);
}

std::string gecersiz_uzunluk(size_t uzunluk, std::string_view beklenen) {
    return fmt::format("invalid length {}, expected {}", uzunluk, beklenen);
}

std::string tekrarlanan_alan(std::string_view ad) {
    return fmt::format("duplicate field `{}`", ad);
}

std::string eksik_alan(std::string_view ad) {
    return fmt::format("missing field `{}`", ad);
}

}  // namespace

Tip Deger::tip() const {
    const auto& n = a_->d(i_);
    // Noted on each type check, so that when memory runs out during mapping, `ayristir` can name
    // the value being worked on.
    a_->son_bakilan = n.son;
    return n.tip;
}

bool Deger::sayi_mi() const {
    const Tip t = tip();
    return t == Tip::isaretsiz || t == Tip::isaretli || t == Tip::ondalik || t == Tip::buyuk_tamsayi;
}

// These three return the raw bits without looking at the type, so `tip()` has to be checked first;
// on a string, for instance, they would read its pool offset.
bool Deger::mantiksal() const { return a_->d(i_).a != 0; }
uint64_t Deger::isaretsiz() const { return a_->d(i_).a; }
int64_t Deger::isaretli() const { return std::bit_cast<int64_t>(a_->d(i_).a); }

// Any number as a double. Integers beyond 2^53 may be rounded, and an integer too large for 64
// bits gives the approximation made by the parser. Non-numbers give 0, so callers that care test
// `sayi_mi()` first.
double Deger::sayi() const {
    const auto& n = a_->d(i_);
    switch (n.tip) {
        case Tip::isaretsiz: return static_cast<double>(n.a);
        case Tip::isaretli: return static_cast<double>(std::bit_cast<int64_t>(n.a));
        case Tip::ondalik:
        case Tip::buyuk_tamsayi: return std::bit_cast<double>(n.a);
        default: return 0.0;
    }
}

std::string_view Deger::metin() const {
    const auto& n = a_->d(i_);
    // The view points into the tree, which `ayristir` destroys on return; text that is to be kept
    // must be copied.
    if (n.tip == Tip::metin) return std::string_view(a_->havuz).substr(n.a, n.b);
    if (n.tip == Tip::buyuk_tamsayi) return a_->buyukler[n.b];
    return {};
}

size_t Deger::boyut() const {
    const auto& n = a_->d(i_);
    // Counts elements or members, not nodes: an object with two members has size 2 although its
    // keys and values take at least four nodes.
    return n.tip == Tip::dizi || n.tip == Tip::nesne ? n.a : 0;
}

size_t Deger::atla() const { return a_->d(i_).atla; }

Deger::Aralik<Deger::OgeIt> Deger::ogeler() const {
    // For a value that is not an array both ends are equal, so a loop over it does nothing. An
    // empty array behaves the same way, since its `atla` is i_ + 1.
    if (tip() != Tip::dizi) return {OgeIt(a_, i_), OgeIt(a_, i_)};
    return {OgeIt(a_, i_ + 1), OgeIt(a_, atla())};
}

Deger::Aralik<Deger::UyeIt> Deger::uyeler() const {
    if (tip() != Tip::nesne) return {UyeIt(a_, i_), UyeIt(a_, i_)};
    return {UyeIt(a_, i_ + 1), UyeIt(a_, atla())};
}

std::string Deger::konum() const { return konum_metni(a_->girdi, a_->d(i_).son); }

// Describes the value for the first half of a type error, as in `invalid type: string "x",
// expected f64`. Strings pass through the JSON writer, so control characters in them show up
// escaped in the message.
std::string Deger::tanim() const {
    switch (tip()) {
        case Tip::bos: return "null";
        case Tip::mantiksal: return mantiksal() ? "boolean `true`" : "boolean `false`";
        case Tip::isaretsiz: return fmt::format("integer `{}`", isaretsiz());
        case Tip::isaretli: return fmt::format("integer `{}`", isaretli());
        case Tip::buyuk_tamsayi: return fmt::format("integer `{}`", metin());
        case Tip::ondalik: return fmt::format("floating point `{}`", sayi_metni(sayi()));
        case Tip::metin: {
            std::string s = "string ";
            metin_yaz(s, metin());
            return s;
        }
        case Tip::dizi: return "sequence";
        case Tip::nesne: return "map";
    }
    return {};
}

Hata<std::string> Deger::hata(std::string_view mesaj) const {
    return Hata{std::string(mesaj) + konum()};
}

Hata<std::string> Deger::tip_hatasi(std::string_view beklenen) const {
    return hata(fmt::format("invalid type: {}, expected {}", tanim(), beklenen));
}

// =============================================================================================
// 3. Parsing: nlohmann's event interface over a byte-counting input
// =============================================================================================

namespace {

// Deepest nesting of arrays and objects: 128 open containers are accepted, opening one more ends
// the parse.
constexpr size_t kEnDerin = 128;

// How far the parser has read: bytes taken, and whether it has looked past the last byte.
struct Sayac {
    size_t n = 0;
    bool sona_ulasti = false;
};

// A forward-only byte iterator that counts how many bytes the parser has taken. The parser
// compares its position with the end before every byte, so an equal comparison means it tried
// to read beyond the input.
struct SayanIt {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    // A pointer, because the parser copies its iterators: the copies have to add to the same
    // count.
    Sayac* sayac = nullptr;

    const char& operator*() const { return *p; }
    SayanIt& operator++() {
        ++p;
        ++sayac->n;
        return *this;
    }
    SayanIt operator++(int) {
        SayanIt k = *this;
        ++*this;
        return k;
    }
    bool operator==(const SayanIt& o) const {
        const bool esit = p == o.p;
        if (esit) sayac->sona_ulasti = true;
        return esit;
    }
    // Goes through == so that reaching the end is noted whichever operator the parser uses.
    bool operator!=(const SayanIt& o) const { return !(*this == o); }
};

// Turns the parser's events into the tape, in text order. Returning false from an event stops the
// parse. Node positions come from the shared byte count, so each event must read it at once,
// before the parser goes on.
class Isleyici {
public:
    using njson = nlohmann::json;

    Isleyici(detay::Agac& a, const Sayac& sayac) : a_(a), sayac_(sayac) {}

    // Set when the parse stops with a message; `ayristir` looks at it before the parser's own
    // result.
    std::optional<std::string> hata;

    bool null() {
        ekle(Tip::bos, token_sonu(), 0, 0);
        return true;
    }
    bool boolean(bool v) {
        ekle(Tip::mantiksal, token_sonu(), v ? 1 : 0, 0);
        return true;
    }
    bool number_integer(njson::number_integer_t v) {
        ekle(Tip::isaretli, sayi_sonu(), std::bit_cast<uint64_t>(static_cast<int64_t>(v)), 0);
        return true;
    }
    bool number_unsigned(njson::number_unsigned_t v) {
        ekle(Tip::isaretsiz, sayi_sonu(), v, 0);
        return true;
    }
    bool number_float(njson::number_float_t v, const njson::string_t& ham) {
        const double d = v;
        // The parser reports fractions and oversized integers through the same event, so the text
        // of the number decides: 1e3 is floating point, 20000000000000000000 is an integer.
        if (ham.find_first_of(".eE") == std::string::npos) {
            // An integer too large for 64 bits: keep its digits for messages.
            a_.buyukler.push_back(ham);
            ekle(Tip::buyuk_tamsayi, sayi_sonu(), std::bit_cast<uint64_t>(d), a_.buyukler.size() - 1);
        } else {
            ekle(Tip::ondalik, sayi_sonu(), std::bit_cast<uint64_t>(d), 0);
        }
        return true;
    }
    bool string(njson::string_t& s) {
        // The node goes first: the pool's size before the append is the offset where this string
        // starts.
        ekle(Tip::metin, token_sonu(), a_.havuz.size(), s.size());
        a_.havuz += s;
        return true;
    }
    bool binary(njson::binary_t&) { return false; }

    // The size argument is ignored, as a JSON text does not announce it; `ekle` and `key` count
    // while the contents arrive.
    bool start_object(std::size_t) { return ac(Tip::nesne); }
    bool end_object() { return kapa(); }
    bool start_array(std::size_t) { return ac(Tip::dizi); }
    bool end_array() { return kapa(); }

    bool key(njson::string_t& s) {
        a_.dugumler.push_back({Tip::metin, token_sonu(), a_.dugumler.size() + 1, a_.havuz.size(), s.size()});
        a_.havuz += s;
        // Members are counted here, by key. `ekle` leaves objects alone, otherwise every member
        // would count twice.
        ++a_.dugumler[yigin_.back()].a;
        return true;
    }

    bool parse_error(std::size_t konum, const std::string&, const nlohmann::detail::exception& ex) {
        std::string m = ex.what();
        const auto s = m.find("at line ");
        const auto v = m.find(", column ", s == std::string::npos ? 0 : s);
        const auto iki = m.find(": ", v == std::string::npos ? 0 : v);
        if (s != std::string::npos && v != std::string::npos && iki != std::string::npos) {
            const std::string satir = m.substr(s + 8, v - s - 8);
            const std::string sutun = m.substr(v + 9, iki - v - 9);
            hata = m.substr(iki + 2) + " at line " + satir + " column " + sutun;
        } else {
            // No position in the text (for example a number overflow): use the byte count.
            const auto k = m.find("] ");
            // Drops the bracketed identifier in front of the message.
            if (k != std::string::npos) m = m.substr(k + 2);
            hata = m + konum_metni(a_.girdi, konum == 0 ? 0 : konum - 1);
        }
        return false;
    }

private:
    // Last byte of the token just read: keys, strings, literals and brackets end where the
    // count stands.
    size_t token_sonu() const { return sayac_.n == 0 ? 0 : sayac_.n - 1; }
    // A number was read one byte ahead, except when it ended the input.
    size_t sayi_sonu() const {
        // In `[12,3]` the comma has already been taken when 12 is reported: the count is 4 and the
        // last digit is at offset 2, hence two less. For a text that is just `12` nothing follows,
        // the count is 2 and the last digit is at offset 1.
        if (sayac_.n == 0) return 0;
        const size_t e = sayac_.n - 1;
        if (sayac_.sona_ulasti) return e;
        return e == 0 ? 0 : e - 1;
    }

    void ekle(Tip t, size_t son, uint64_t a, uint64_t b) {
        // `atla` starts as the next index, which is final for a scalar; `kapa` replaces it for a
        // container.
        a_.dugumler.push_back({t, son, a_.dugumler.size() + 1, a, b});
        if (!yigin_.empty() && a_.dugumler[yigin_.back()].tip == Tip::dizi) ++a_.dugumler[yigin_.back()].a;
    }

    bool ac(Tip t) {
        if (yigin_.size() >= kEnDerin) {
            hata = "recursion limit exceeded" + konum_metni(a_.girdi, token_sonu());
            return false;
        }
        // Added before it goes on the stack, so that the new container counts as an element of its
        // parent and not of itself.
        ekle(t, token_sonu(), 0, 0);
        yigin_.push_back(a_.dugumler.size() - 1);
        return true;
    }

    bool kapa() {
        auto& n = a_.dugumler[yigin_.back()];
        // Until now `son` was the opening bracket. With the closing one, errors about the
        // container point at its end, and for the root the check for trailing characters starts
        // behind it.
        n.son = token_sonu();
        n.atla = a_.dugumler.size();
        yigin_.pop_back();
        return true;
    }

    detay::Agac& a_;
    const Sayac& sayac_;
    // Indices of the open containers, innermost last. Indices and not pointers, because the node
    // vector moves when it grows.
    std::vector<size_t> yigin_;
};

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Parses the text, hands the root to `esle`, then checks that nothing but white space follows. The
// tree lives only during this call, so `esle` must not keep any `Deger` or text view. Since the
// trailing check comes last, its targets may be filled although an error is returned.
Netice<void> ayristir(std::string_view metin, const std::function<Netice<void>(Deger)>& esle) {
    detay::Agac agac;
    agac.girdi = metin;
    Sayac sayac;
    bool ayristirildi = false;
    try {
        Isleyici is(agac, sayac);
        SayanIt bas{metin.data(), &sayac};
        SayanIt son{metin.data() + metin.size(), &sayac};
        // Not strict: the parser stops after the first complete value. What follows is checked
        // below, so an error from `esle` takes precedence over trailing characters.
        const bool tamam = nlohmann::json::sax_parse(bas, son, &is, nlohmann::json::input_format_t::json,
                                                     /*strict=*/false);
        // Messages may quote bytes of the input, which need not be valid UTF-8, hence the repair.
        if (is.hata) return Hata{metin::utf8_onar(*is.hata)};
        if (!tamam || agac.dugumler.empty())
            return Hata{"syntax error" + konum_metni(metin, sayac.n == 0 ? 0 : sayac.n - 1)};
        ayristirildi = true;
        const Deger kok(&agac, 0);
        if (auto n = esle(kok); !n) return Hata{metin::utf8_onar(n.hata())};
        // In `{} x` the root ends at offset 1; the space at 2 is passed over and the x at 3 is
        // reported as column 4.
        for (size_t i = agac.dugumler[0].son + 1; i < metin.size(); ++i)
            if (!bosluk(metin[i])) return Hata{kSondakiKarakterler + konum_metni(metin, i)};
        return {};
    } catch (const std::bad_alloc&) {
        // While parsing, the position is the last byte taken; afterwards it is the last value
        // whose type was asked for.
        const size_t ofs = ayristirildi ? agac.son_bakilan : (sayac.n == 0 ? 0 : sayac.n - 1);
        return Hata{"out of memory" + konum_metni(metin, ofs)};
    }
}

// =============================================================================================
// 4. Schema helpers
// =============================================================================================

namespace {

// Reads an integer that must fit T; `hedef` changes only on success. Floating point is a type
// error even when whole, so 1.0 is refused where 1 is accepted.
template <class T>
Netice<void> tamsayi_oku(Deger d, T& hedef, std::string_view ad) {
    switch (d.tip()) {
        case Tip::isaretsiz: {
            const uint64_t v = d.isaretsiz();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return d.hata(gecersiz_tamsayi(v, ad));
            hedef = static_cast<T>(v);
            return {};
        }
        case Tip::isaretli: {
            const int64_t v = d.isaretli();
            // The parser reports a number as signed only when it is written with a minus sign, so
            // the lower bound is the one that matters here. For an unsigned T that leaves -0, read
            // as 0.
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) return d.hata(gecersiz_tamsayi(v, ad));
            } else {
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()))
                    return d.hata(gecersiz_tamsayi(v, ad));
            }
            hedef = static_cast<T>(v);
            return {};
        }
        case Tip::buyuk_tamsayi:
            return d.hata(gecersiz_tamsayi(d.metin(), ad));
        default: return d.tip_hatasi(ad);
    }
}

std::string uzunluk_beklenen(std::string_view kayit, size_t n) {
    return fmt::format("{} with {} element{}", kayit, n, n == 1 ? "" : "s");
}

}  // namespace

Netice<void> oku(Deger d, bool& hedef) {
    if (d.tip() != Tip::mantiksal) return d.tip_hatasi("a boolean");
    hedef = d.mantiksal();
    return {};
}

Netice<void> oku(Deger d, std::string& hedef) {
    if (d.tip() != Tip::metin) return d.tip_hatasi("a string");
    hedef.assign(d.metin());
    return {};
}

Netice<void> oku(Deger d, double& hedef) {
    if (!d.sayi_mi()) return d.tip_hatasi("f64");
    hedef = d.sayi();
    return {};
}

Netice<void> oku(Deger d, float& hedef) {
    if (!d.sayi_mi()) return d.tip_hatasi("f32");
    const double v = d.sayi();
    const float f = static_cast<float>(v);
    // The check comes after narrowing: 1e39 is a finite double but becomes infinite as a float.
    // Mere loss of precision is accepted.
    if (!std::isfinite(f))
        return d.hata(fmt::format("invalid value: {}, expected a finite single-precision number", d.tanim()));
    hedef = f;
    return {};
}

Netice<void> oku(Deger d, uint8_t& hedef) { return tamsayi_oku(d, hedef, "u8"); }
Netice<void> oku(Deger d, uint16_t& hedef) { return tamsayi_oku(d, hedef, "u16"); }
Netice<void> oku(Deger d, uint32_t& hedef) { return tamsayi_oku(d, hedef, "u32"); }
Netice<void> oku(Deger d, uint64_t& hedef) { return tamsayi_oku(d, hedef, "u64"); }
Netice<void> oku(Deger d, int32_t& hedef) { return tamsayi_oku(d, hedef, "i32"); }
Netice<void> oku(Deger d, int64_t& hedef) { return tamsayi_oku(d, hedef, "i64"); }

Netice<void> dizi_oku(Deger d, const std::function<Netice<void>(Deger)>& oge) {
    if (d.tip() != Tip::dizi) return d.tip_hatasi("a sequence");
    for (Deger o : d.ogeler())
        if (auto n = oge(o); !n) return n;
    return {};
}

Netice<void> sabit_dizi_oku(Deger d, size_t n, std::string_view beklenen, Fazla fazla,
                            const std::function<Netice<void>(size_t, Deger)>& oge) {
    if (d.tip() != Tip::dizi) return d.tip_hatasi(beklenen);
    size_t i = 0;
    for (Deger o : d.ogeler()) {
        // Tested before the callback, so `oge` sees only indices below n. An extra element is
        // reported at its own place, whereas too few are reported at the array.
        if (i == n) {
            if (fazla == Fazla::sondaki_karakterler) return o.hata(kSondakiKarakterler);
            return o.hata(gecersiz_uzunluk(d.boyut(), beklenen));
        }
        if (auto s = oge(i, o); !s) return s;
        ++i;
    }
    if (i < n) return d.hata(gecersiz_uzunluk(i, beklenen));
    return {};
}

namespace {

// Reads the members of an object into `alanlar`; `atlanan` is a key handled by the caller (the
// tag of a variant), skipped here after its own check.
Netice<void> nesne_alanlari(Deger d, std::span<const Alan> alanlar, std::string_view atlanan) {
    // Which members were seen: a bit mask, or a vector for unusually long records.
    uint64_t maske = 0;
    // The mask serves up to 64 members, as a shift by 64 or more would be undefined; beyond that
    // the vector is non-empty and both lambdas switch to it.
    std::vector<bool> uzun(alanlar.size() > 64 ? alanlar.size() : 0, false);
    const auto goruldu_mu = [&](size_t j) { return uzun.empty() ? (maske >> j & 1) != 0 : bool(uzun[j]); };
    const auto gordum = [&](size_t j) {
        if (uzun.empty())
            maske |= uint64_t{1} << j;
        else
            uzun[j] = true;
    };
    for (Uye u : d.uyeler()) {
        const std::string_view k = u.ad();
        if (!atlanan.empty() && k == atlanan) continue;
        size_t j = 0;
        while (j < alanlar.size() && alanlar[j].ad != k) ++j;
        if (j == alanlar.size()) continue;  // unknown key: skipped whatever it holds
        // Checked before the value is read, so a repeated key does not overwrite the first one.
        // Repeated unknown keys are not noticed.
        if (goruldu_mu(j)) return u.anahtar.hata(tekrarlanan_alan(k));
        gordum(j);
        if (auto n = alanlar[j].oku(u.deger); !n) return n;
    }
    // Absent optional members are left as the caller set them; the first absent required one, in
    // the order of `alanlar`, gives the error.
    for (size_t j = 0; j < alanlar.size(); ++j)
        if (alanlar[j].zorunlu && !goruldu_mu(j)) return d.hata(eksik_alan(alanlar[j].ad));
    return {};
}

// Reads array elements from `ilk` on as the record's member values in order.
Netice<void> dizi_alanlari(Deger d, size_t ilk, std::string_view kayit, std::span<const Alan> alanlar,
                           Fazla fazla) {
    // The number of elements after the skipped ones, for messages: 4 elements with `ilk` 1 count
    // as 3. The min keeps the unsigned subtraction from wrapping.
    const size_t uzunluk = d.boyut() - std::min(ilk, d.boyut());
    size_t i = 0, atlanacak = ilk;
    for (Deger o : d.ogeler()) {
        if (atlanacak > 0) {
            --atlanacak;
            continue;
        }
        if (i == alanlar.size()) {
            if (fazla == Fazla::sondaki_karakterler) return o.hata(kSondakiKarakterler);
            return o.hata(gecersiz_uzunluk(uzunluk, uzunluk_beklenen(kayit, alanlar.size())));
        }
        if (auto n = alanlar[i].oku(o); !n) return n;
        ++i;
    }
    // A short array is accepted when the members left over are all optional. The length reported
    // is the index of the first required one: with two elements and four members of which the
    // third is optional and the fourth required, it is 3.
    for (size_t j = i; j < alanlar.size(); ++j)
        if (alanlar[j].zorunlu)
            return d.hata(gecersiz_uzunluk(j, uzunluk_beklenen(kayit, alanlar.size())));
    return {};
}

}  // namespace

// A record may be written as an object, matched by name in any order, or as an array, matched by
// position. The order of `alanlar` is therefore part of the array format.
Netice<void> kayit_oku(Deger d, std::string_view kayit, std::span<const Alan> alanlar, Fazla fazla) {
    if (d.tip() == Tip::nesne) return nesne_alanlari(d, alanlar, {});
    if (d.tip() == Tip::dizi) return dizi_alanlari(d, 0, kayit, alanlar, fazla);
    return d.tip_hatasi(kayit);
}

Netice<void> kayit_oku(Deger d, std::string_view kayit, std::initializer_list<Alan> alanlar, Fazla fazla) {
    return kayit_oku(d, kayit, std::span<const Alan>(alanlar.begin(), alanlar.size()), fazla);
}

Hata<std::string> bilinmeyen_varyant(Deger d, std::string_view kelime, std::span<const std::string_view> kelimeler) {
    std::string m = fmt::format("unknown variant `{}`, expected one of ", kelime);
    for (size_t i = 0; i < kelimeler.size(); ++i) {
        if (i > 0) m += ", ";
        m += '`';
        m += kelimeler[i];
        m += '`';
    }
    return d.hata(m);
}

namespace {

// The variant named by a tag value, or the error it causes.
Netice<size_t> etiket_coz(Deger e, const EtiketliTur& tur) {
    const size_t n = tur.kelimeler.size();
    if (e.tip() == Tip::metin) {
        const std::string_view w = e.metin();
        for (size_t k = 0; k < n; ++k)
            if (tur.kelimeler[k] == w) return k;
        return bilinmeyen_varyant(e, w, tur.kelimeler);
    }
    // Where the type allows it, the tag may also be the variant's index. With three words, 2
    // selects the last one and 3 gives "invalid value: integer `3`, expected variant index 0 <= i
    // < 3".
    if (tur.tamsayi_etiket) {
        if (e.tip() == Tip::isaretsiz && e.isaretsiz() < n) return static_cast<size_t>(e.isaretsiz());
        const std::string beklenen = fmt::format("variant index 0 <= i < {}", n);
        if (e.tip() == Tip::isaretsiz || e.tip() == Tip::isaretli || e.tip() == Tip::buyuk_tamsayi)
            return e.hata(fmt::format("invalid value: {}, expected {}", e.tanim(), beklenen));
        return e.tip_hatasi("variant identifier");
    }
    return e.tip_hatasi("a string");
}

}  // namespace

Netice<void> etiketli_oku(Deger d, const EtiketliTur& tur, const std::function<std::vector<Alan>(size_t)>& sec) {
    const auto varyant_adi = [&](size_t k) {
        const std::string_view v = k < tur.varyantlar.size() ? tur.varyantlar[k] : tur.kelimeler[k];
        return fmt::format("struct variant {}::{}", tur.ad, v);
    };
    if (d.tip() == Tip::nesne) {
        std::optional<Deger> etiket;
        // A first pass looks just for the tag, so it may stand anywhere among the members. The
        // fields can be read only afterwards, since `sec` needs the variant to tell which ones
        // apply.
        for (Uye u : d.uyeler()) {
            if (u.ad() != tur.etiket) continue;
            if (etiket) return u.anahtar.hata(tekrarlanan_alan(tur.etiket));
            etiket = u.deger;
        }
        if (!etiket) return d.hata(eksik_alan(tur.etiket));
        NETICE_AL(k, etiket_coz(*etiket, tur));
        // Kept in a local because the span handed on merely refers to it.
        const std::vector<Alan> alanlar = sec(k);
        return nesne_alanlari(d, alanlar, tur.etiket);
    }
    if (d.tip() == Tip::dizi) {
        // Has to come before the first element is taken as the tag below, since an empty array has
        // none.
        if (d.boyut() == 0)
            return d.hata(gecersiz_uzunluk(0, fmt::format("internally tagged enum {}", tur.ad)));
        NETICE_AL(k, etiket_coz(*d.ogeler().begin(), tur));
        const std::vector<Alan> alanlar = sec(k);
        return dizi_alanlari(d, 1, varyant_adi(k), alanlar, tur.fazla);
    }
    return d.tip_hatasi(fmt::format("internally tagged enum {}", tur.ad));
}

// Accepts a plain word or an object with that word as its single key and null as its value; with
// `bos_nesne` the value may also be an empty object.
Netice<size_t> kelime_oku(Deger d, const KelimeTur& tur) {
    const auto ara = [&](Deger w) -> Netice<size_t> {
        for (size_t k = 0; k < tur.kelimeler.size(); ++k)
            if (tur.kelimeler[k] == w.metin()) return k;
        return bilinmeyen_varyant(w, w.metin(), tur.kelimeler);
    };
    const std::string beklenen = fmt::format("enum {}", tur.ad);
    if (d.tip() == Tip::metin) return ara(d);
    if (d.tip() != Tip::nesne) return d.tip_hatasi(beklenen);
    if (d.boyut() != 1) return d.tip_hatasi(beklenen);
    const Uye u = *d.uyeler().begin();
    // The key is resolved before the value is looked at, so an unknown word is reported ahead of
    // an unsuitable value.
    auto k = ara(u.anahtar);
    if (!k) return k;
    const Deger v = u.deger;
    if (v.bos_mu() || (tur.bos_nesne && v.tip() == Tip::nesne && v.boyut() == 0)) return k;
    return v.tip_hatasi(tur.bos_nesne ? "null or an empty map" : "null");
}

}  // namespace jsonk
