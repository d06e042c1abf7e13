/*
 * Pins down the JSON form of analysis definitions in both directions. The writer is compared with
 * literal text, then random analyses from Uretec are written, read back and compared by value, by
 * bits and by text. The reader tests start from one sample document, A, and change it with A_ile
 * or satirsiz before parsing, so nearly every expected line and column depends on the exact layout
 * of A. The last tests feed truncated, damaged, deeply nested and very large input, where the
 * reader must still give a result or a located error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "tanim.h"

namespace {

using tanim::Analiz;
using tanim::AnalizTuru;
using tanim::Kosul;

// json_yaz appends to its target, so each call starts from a fresh string to get the object alone.
std::string yaz(const Analiz& a) {
    std::string t;
    tanim::json_yaz(a, t);
    return t;
}

std::string yaz(const Kosul& k) {
    std::string t;
    tanim::json_yaz(k, t);
    return t;
}

// ---- writer ------------------------------------------------------------------------------------

TEST(AnalizYaz, YeniStatikAnalizinAltinSatiri) {
    const std::string beklenen =
        R"({"kimlik":7,"ad":"Doğrusal statik","tur":"statik","parca":3,"malzeme":{"ad":"Yapı çeliği S235","e":210000.0,"nu":0.3,"yogunluk":7850.0,"akma":235.0,"iletkenlik":50.0},"kosullar":[],"ag":{"boyut":0.0,"incelik":3},"mod_sayisi":6})";
    const Analiz a = Analiz::yeni(7, AnalizTuru::statik, 3);
    std::string t = "[";
    tanim::json_yaz(a, t);  // appends, adding nothing around the object
    EXPECT_EQ(t, "[" + beklenen);
    EXPECT_EQ(yaz(a), beklenen);
    EXPECT_EQ(yaz(a), yaz(a));
    EXPECT_EQ(beklenen.size(), 231u);
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the number of
    // characters. The text has four two-byte letters, ğ in the name and ı, ç, ğ in the material,
    // so 231 bytes make 227 characters.
    const auto karakterler = std::count_if(beklenen.begin(), beklenen.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    EXPECT_EQ(karakterler, 227);
}

TEST(AnalizYaz, HerKosulTuruUyeleriniSiraylaYazar) {
    // The type name comes first and the members follow in a fixed order. The rows also cover an
    // empty face list, the largest 32-bit face number, whole numbers that must keep their \".0\"
    // and a negative zero that must keep its sign.
    const std::pair<Kosul, std::string> durumlar[] = {
        {Kosul::Sabit{{1}}, R"({"tur":"sabit","yuzler":[1]})"},
        {Kosul::Kayar{{}}, R"({"tur":"kayar","yuzler":[]})"},
        {Kosul::Kuvvet{{4, 9}, {0, -1000, 0}}, R"({"tur":"kuvvet","yuzler":[4,9],"f":[0.0,-1000.0,0.0]})"},
        {Kosul::Basinc{{2, 4294967295u}, 1e16}, R"({"tur":"basinc","yuzler":[2,4294967295],"p":1e+16})"},
        {Kosul::Yercekimi{{0, -9.81, 0}}, R"({"tur":"yercekimi","g":[0.0,-9.81,0.0]})"},
        {Kosul::Sicaklik{{3}, -0.0}, R"({"tur":"sicaklik","yuzler":[3],"t":-0.0})"},
        {Kosul::IsiAkisi{{5}, 0.000015}, R"({"tur":"isi_akisi","yuzler":[5],"q":0.000015})"},
        {Kosul::Tasinim{{2}, 25, 20}, R"({"tur":"tasinim","yuzler":[2],"h":25.0,"t_ortam":20.0})"},
        {Kosul::IsiUretimi{2.5e-6}, R"({"tur":"isi_uretimi","q":2.5e-6})"},
    };
    for (const auto& [k, metin] : durumlar) EXPECT_EQ(yaz(k), metin);
    Analiz a = Analiz::yeni(1, AnalizTuru::statik, 1);
    // Two conditions in one analysis show the comma between array elements, which the single rows
    // above cannot.
    a.kosullar = {durumlar[0].first, durumlar[2].first};
    EXPECT_NE(yaz(a).find(R"("kosullar":[{"tur":"sabit","yuzler":[1]},{"tur":"kuvvet",)"), std::string::npos);
}

TEST(AnalizYaz, SayilarDuzenKuralinaUyar) {
    // The rows sit on both sides of the switch between notations: 1e-5 and 1e15 are written out in
    // full, 1e-6 and 1e16 take an exponent. A written-out whole number ends in \".0\", an exponent
    // form does not gain one, and a positive exponent carries a plus sign.
    const std::pair<double, std::string> durumlar[] = {
        {0.3, "0.3"},        {7850, "7850.0"},     {0.17, "0.17"},
        {1e16, "1e+16"},     {0.000015, "0.000015"}, {2.5e-6, "2.5e-6"},
        {-0.0, "-0.0"},      {1e-5, "0.00001"},    {1e-6, "1e-6"},
        {1e15, "1000000000000000.0"}, {1.5e-7, "1.5e-7"}, {123456789e20, "1.23456789e+28"}};
    for (const auto& [v, metin] : durumlar) {
        Analiz a = Analiz::yeni(1, AnalizTuru::statik, 1);
        a.malzeme.nu = v;
        // The comma after the number closes the match, so a longer value such as 0.35 could not
        // pass for 0.3.
        EXPECT_NE(yaz(a).find(R"("nu":)" + metin + ","), std::string::npos) << metin;
    }
}

TEST(AnalizYaz, AdlarKacislanirVeOnarilir) {
    Analiz a = Analiz::yeni(1, AnalizTuru::statik, 1);
    a.ad = "a\"b\\c\td\xC4\x9F\x01\x1f/";
    // 0xFF cannot occur in UTF-8. The writer replaces it with U+FFFD, the bytes EF BF BD, so the
    // output stays valid text.
    a.malzeme.ad = "x\xFFy";
    const std::string t = yaz(a);
    // The expected text joins raw and ordinary literals because a raw literal would keep \\xC4 as
    // four characters.
    EXPECT_NE(t.find(R"("ad":"a\"b\\c\td)" "\xC4\x9F" R"(\u0001\u001f/")"), std::string::npos) << t;
    EXPECT_NE(t.find("\"ad\":\"x\xEF\xBF\xBDy\""), std::string::npos) << t;
}

// ---- round trip --------------------------------------------------------------------------------

// Every double of an analysis, as bits, in a fixed order.
std::vector<uint64_t> bitler(const Analiz& a) {
    std::vector<uint64_t> b;
    // Comparing doubles with == takes -0.0 and 0.0 as equal, so a lost sign would go unnoticed.
    // Their bit patterns differ.
    const auto ekle = [&](double v) { b.push_back(std::bit_cast<uint64_t>(v)); };
    for (double v : {a.malzeme.e, a.malzeme.nu, a.malzeme.yogunluk, a.malzeme.akma, a.malzeme.iletkenlik, a.ag.boyut})
        ekle(v);
    for (const Kosul& k : a.kosullar) {
        // Sabit and Kayar match no branch, as they carry faces but no doubles. A new kind with
        // numbers needs its own branch here, or the bit comparison will silently leave them out.
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, Kosul::Kuvvet>) for (double v : c.f) ekle(v);
                if constexpr (std::is_same_v<T, Kosul::Yercekimi>) for (double v : c.g) ekle(v);
                if constexpr (std::is_same_v<T, Kosul::Basinc>) ekle(c.p);
                if constexpr (std::is_same_v<T, Kosul::Sicaklik>) ekle(c.t);
                if constexpr (std::is_same_v<T, Kosul::IsiAkisi> || std::is_same_v<T, Kosul::IsiUretimi>) ekle(c.q);
                if constexpr (std::is_same_v<T, Kosul::Tasinim>) {
                    ekle(c.h);
                    ekle(c.t_ortam);
                }
            },
            k.cesit);
    }
    return b;
}

// Random analyses from a fixed seed, so each run tests the same ones. Values are taken straight
// from the engine with %, and braced initialisers evaluate left to right, which keeps the order of
// draws fixed. Adding or moving a draw changes everything generated after it.
struct Uretec {
    std::mt19937_64 ur{20261217};

    uint64_t u64() { return ur(); }
    // Gives finite values, because JSON has no form for infinity or NaN. Half the cases aim at
    // hard spots such as negative zero, subnormals and both ends of the exponent range. The others
    // are plain two-decimal numbers and arbitrary bit patterns.
    double sayi() {
        switch (ur() % 8) {
            case 0: return -0.0;
            case 1: return std::bit_cast<double>(ur() & 0x000FFFFFFFFFFFFFull);  // subnormal
            // At most 1000 × 2^1009, which is below 2^1019 and so cannot overflow to infinity.
            case 2: return std::ldexp(static_cast<double>(ur() % 1000 + 1), 990 + static_cast<int>(ur() % 20));
            // From 1 × 2^-1024 up to 1000 × 2^-1005 in size, so the values fall on both sides of
            // 2^-1022, where normal doubles end.
            case 3: return -std::ldexp(static_cast<double>(ur() % 1000 + 1), -1005 - static_cast<int>(ur() % 20));
            case 4: return static_cast<double>(static_cast<int64_t>(ur() % 200001) - 100000) / 100.0;
            default: {
                double v;
                // Draws again when the exponent bits are all ones, the pattern of infinities and
                // NaNs.
                do v = std::bit_cast<double>(ur());
                while (!std::isfinite(v));
                return v;
            }
        }
    }
    std::string ad() {
        // Names are built from whole pieces, so a multi-byte character is never cut. Broken UTF-8
        // would be repaired on writing, and the name read back would then differ from the
        // original.
        static const char* parcalar[] = {"a", "Z", " ", "ğ", "ı", "Ç", "\"", "\\", "\t", "\n", "\x01", "\x1f",
                                         "/", "\x7f", "😀", "€", "0"};
        std::string s;
        const size_t n = ur() % 12;
        for (size_t i = 0; i < n; ++i) s += parcalar[ur() % std::size(parcalar)];
        return s;
    }
    tanim::Yuzler yuzler() {
        tanim::Yuzler y(ur() % 5);
        // About a third of the numbers span all 32 bits and the rest stay below 50, so repeated
        // faces can occur.
        for (auto& f : y) f = ur() % 3 == 0 ? static_cast<uint32_t>(ur()) : static_cast<uint32_t>(ur() % 50);
        return y;
    }
    Kosul kosul() {
        // One case for each condition kind. A new kind needs a case and a larger modulus, or the
        // round trip will never meet it.
        switch (ur() % 9) {
            case 0: return Kosul::Sabit{yuzler()};
            case 1: return Kosul::Kayar{yuzler()};
            case 2: return Kosul::Kuvvet{yuzler(), {sayi(), sayi(), sayi()}};
            case 3: return Kosul::Basinc{yuzler(), sayi()};
            case 4: return Kosul::Yercekimi{{sayi(), sayi(), sayi()}};
            case 5: return Kosul::Sicaklik{yuzler(), sayi()};
            case 6: return Kosul::IsiAkisi{yuzler(), sayi()};
            case 7: return Kosul::Tasinim{yuzler(), sayi(), sayi()};
            default: return Kosul::IsiUretimi{sayi()};
        }
    }
    Analiz analiz() {
        Analiz a;
        a.kimlik = u64();
        a.ad = ad();
        a.tur = static_cast<AnalizTuru>(ur() % 4);
        a.parca = ur() % 2 ? u64() : ur() % 10;
        a.malzeme = {ad(), sayi(), sayi(), sayi(), sayi(), sayi()};
        const size_t n = ur() % 6;
        for (size_t i = 0; i < n; ++i) a.kosullar.push_back(kosul());
        // The fineness may be any byte from 0 to 255, since the reader checks that it fits in 8
        // bits and not whether it is sensible.
        a.ag = {sayi(), static_cast<uint8_t>(ur())};
        a.mod_sayisi = static_cast<uint32_t>(ur());
        return a;
    }
};

TEST(AnalizJson, RastgeleAnalizlerBitiBitineGidipGelir) {
    Uretec u;
    std::vector<Analiz> hepsi;
    for (int i = 0; i < 400; ++i) hepsi.push_back(u.analiz());
    std::string metin = "[";
    // All 400 analyses go into one array, so the test also covers the separators and one record
    // following another.
    for (size_t i = 0; i < hepsi.size(); ++i) {
        if (i) metin += ',';
        tanim::json_yaz(hepsi[i], metin);
    }
    metin += ']';
    const auto okunan = tanim::analizleri_oku(metin);
    ASSERT_TRUE(okunan) << okunan.hata();
    ASSERT_EQ(okunan->size(), hepsi.size());
    for (size_t i = 0; i < hepsi.size(); ++i) {
        SCOPED_TRACE(i);
        // The three checks catch different losses: a changed member, a changed bit in a number,
        // and text that does not come out the same when written again.
        EXPECT_EQ((*okunan)[i], hepsi[i]);
        EXPECT_EQ(bitler((*okunan)[i]), bitler(hepsi[i]));
        EXPECT_EQ(yaz((*okunan)[i]), yaz(hepsi[i]));
    }
}

// ---- reader ------------------------------------------------------------------------------------

const std::string A = R"([
  {
    "kimlik": 7,
    "ad": "Statik 1",
    "tur": "statik",
    "parca": 3,
    "malzeme": {
      "ad": "Yapı çeliği S235",
      "e": 210000,
      "nu": 0.3,
      "yogunluk": 7850,
      "akma": 235,
      "iletkenlik": 50
    },
    "kosullar": [
      {"tur": "sabit", "yuzler": [1]},
      {"tur": "kuvvet", "yuzler": [4, 9], "f": [0, -1000, 0]}
    ],
    "ag": {"boyut": 5, "incelik": 3},
    "mod_sayisi": 6
  }
]
)";

// A with the first occurrence of `eski` replaced by `yeni`.
std::string A_ile(std::string_view eski, std::string_view yeni) {
    std::string s = A;
    const auto i = s.find(eski);
    EXPECT_NE(i, std::string::npos) << eski;
    // EXPECT_NE lets the test go on after a failure, and replace would throw if given npos.
    if (i != std::string::npos) s.replace(i, eski.size(), yeni);
    return s;
}

Analiz A_analizi() {
    // The material is left at the defaults of Analiz::yeni, which are the values A spells out. If
    // those defaults change, A has to change with them.
    Analiz a = Analiz::yeni(7, AnalizTuru::statik, 3);
    a.ad = "Statik 1";
    a.kosullar = {Kosul::Sabit{{1}}, Kosul::Kuvvet{{4, 9}, {0, -1000, 0}}};
    a.ag.boyut = 5;
    return a;
}

TEST(AnalizOku, AOrneginiOkur) {
    // Guards the layout of A: one added space or line would move the positions expected in the
    // error tests.
    ASSERT_EQ(A.size(), 433u);
    const auto n = tanim::analizleri_oku(A);
    ASSERT_TRUE(n) << n.hata();
    ASSERT_EQ(n->size(), 1u);
    const Analiz& a = (*n)[0];
    EXPECT_EQ(a, A_analizi());
    EXPECT_EQ(a.malzeme.e, 210000.0);
    EXPECT_EQ(a.kosullar.size(), 2u);
    EXPECT_EQ(a.ag.boyut, 5.0);
    EXPECT_EQ(a.mod_sayisi, 6u);
    EXPECT_TRUE(*tanim::analizleri_oku(" [ ] ") == std::vector<Analiz>{});
}

struct Hatali {
    std::string girdi;
    std::string mesaj;
};

// Runs once per Hatali row and compares the whole message, position included, so a change of
// wording breaks it as well.
class AnalizHatasi : public ::testing::TestWithParam<Hatali> {};

TEST_P(AnalizHatasi, HatayiKonumuylaBildirir) {
    const auto n = tanim::analizleri_oku(GetParam().girdi);
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), GetParam().mesaj);
}

std::string satirsiz(std::string s, std::string_view satir) {
    const auto i = s.find(satir);
    EXPECT_NE(i, std::string::npos);
    s.erase(i, satir.size());
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    A, AnalizHatasi,
    ::testing::Values(
        Hatali{satirsiz(A, "    \"malzeme\": {\n      \"ad\": \"Yapı çeliği S235\",\n      \"e\": 210000,\n"
                           "      \"nu\": 0.3,\n      \"yogunluk\": 7850,\n      \"akma\": 235,\n"
                           "      \"iletkenlik\": 50\n    },\n"),
               "missing field `malzeme` at line 13 column 3"},
        Hatali{satirsiz(A, "      \"akma\": 235,\n"), "missing field `akma` at line 13 column 5"},
        Hatali{A_ile(R"("tur": "statik")", R"("tur": "Statik")"),
               "unknown variant `Statik`, expected one of `statik`, `modal`, `isil`, `burkulma` at line 5 column 19"},
        Hatali{A_ile("[4, 9]", "[4, 9.0]"), "invalid type: floating point `9.0`, expected u32 at line 17 column 41"},
        Hatali{A_ile(R"("incelik": 3)", R"("incelik": 256)"), "invalid value: integer `256`, expected u8 at line 19 column 37"},
        Hatali{A_ile(R"("incelik": 3)", R"("incelik": -1)"), "invalid value: integer `-1`, expected u8 at line 19 column 36"},
        Hatali{A_ile(R"("kimlik": 7)", R"("kimlik": -1)"), "invalid value: integer `-1`, expected u64 at line 3 column 16"},
        Hatali{A_ile("[0, -1000, 0]", "[0, -1000]"), "invalid length 2, expected an array of length 3 at line 17 column 57"},
        Hatali{A_ile("[0, -1000, 0]", "[0, -1000, 0, 5]"),
               "invalid length 4, expected an array of length 3 at line 17 column 62"},
        Hatali{A_ile("    \"tur\": \"statik\",", "    \"ad\": \"B\",\n    \"tur\": \"statik\","),
               "duplicate field `ad` at line 5 column 8"},
        Hatali{A_ile(R"(, "f": [0, -1000, 0])", ""), "missing field `f` at line 17 column 41"},
        Hatali{A_ile(R"("e": 210000)", R"("e": null)"), "invalid type: null, expected f64 at line 9 column 15"},
        Hatali{A_ile(R"("tur": "sabit")", R"("tur": "sabit_x")"),
               "unknown variant `sabit_x`, expected one of `sabit`, `kayar`, `kuvvet`, `basinc`, `yercekimi`, "
               "`sicaklik`, `isi_akisi`, `tasinim`, `isi_uretimi` at line 16 column 23"},
        Hatali{A_ile(R"({"tur": "sabit", "yuzler": [1]})", R"({"yuzler": [1]})"),
               "missing field `tur` at line 16 column 21"},
        Hatali{A_ile(R"({"tur": "sabit", "yuzler": [1]})", R"({"tur": 0, "yuzler": [1]})"),
               "invalid type: integer `0`, expected a string at line 16 column 15"},
        Hatali{A_ile(R"("kimlik": 7)", R"("kimlik": 18446744073709551616)"),
               "invalid value: integer `18446744073709551616`, expected u64 at line 3 column 34"},
        Hatali{A_ile(R"("ad": "Statik 1")", R"("ad": ["Statik 1"])"),
               "invalid type: sequence, expected a string at line 4 column 22"},
        Hatali{A_ile(R"("mod_sayisi": 6)", R"("mod_sayisi": 4294967296)"),
               "invalid value: integer `4294967296`, expected u32 at line 20 column 28"},
        Hatali{A_ile(R"("ag": {"boyut": 5, "incelik": 3})", R"("ag": 5)"),
               "invalid type: integer `5`, expected struct AgAyari at line 19 column 11"},
        Hatali{A_ile(R"("ag": {"boyut": 5, "incelik": 3})", R"("ag": {"boyut": "5"})"),
               R"(invalid type: string "5", expected f64 at line 19 column 23)"},
        Hatali{A_ile(R"("kosullar": [)", R"("kosullar": [5,)"),
               "invalid type: integer `5`, expected internally tagged enum Kosul at line 15 column 18"},
        Hatali{A_ile(R"("kosullar": [)", R"("kosullar": {}, "x": [)"),
               "invalid type: map, expected a sequence at line 15 column 18"},
        Hatali{A_ile(R"("tur": "statik")", R"("tur": 1)"),
               "invalid type: integer `1`, expected enum AnalizTuru at line 5 column 12"},
        Hatali{A_ile(R"("tur": "statik")", R"("tur": {"modal": 1})"),
               "invalid type: integer `1`, expected null at line 5 column 22"},
        Hatali{A_ile(R"("malzeme": {)", R"("malzeme": {"e": 1,)"), "duplicate field `e` at line 9 column 9"},
        Hatali{"[[7, \"A\", \"statik\", 3]]", "invalid length 4, expected struct Analiz with 8 elements at line 1 column 22"},
        Hatali{R"([["kuvvet",[4,9]]])", R"(invalid type: string "kuvvet", expected u64 at line 1 column 10)"},
        Hatali{R"({"kimlik":1})", "invalid type: map, expected a sequence at line 1 column 12"},
        Hatali{A + "]", "trailing characters at line 23 column 1"}));

TEST(AnalizOku, KabulEdilenBicimler) {
    const auto oku1 = [](const std::string& metin) -> Analiz {
        const auto n = tanim::analizleri_oku(metin);
        EXPECT_TRUE(n) << n.hata();
        // A failed read returns a default analysis, so the remaining checks still run.
        if (!n || n->size() != 1) return {};
        return (*n)[0];
    };
    EXPECT_EQ(oku1(A_ile(R"("tur": "statik")", R"("tur": {"modal": null})")).tur, AnalizTuru::modal);
    // The type name need not come first in a condition object, although the writer puts it there.
    EXPECT_EQ(oku1(A_ile(R"({"tur": "sabit", "yuzler": [1]})", R"({"yuzler": [1], "tur": "sabit"})")), A_analizi());
    // Members the record does not know are skipped, even when repeated as in the next line. Only a
    // known member counts as a duplicate.
    EXPECT_EQ(oku1(A_ile(R"("yuzler": [1]})", R"("yuzler": [1], "p": 5})")), A_analizi());
    EXPECT_EQ(oku1(A_ile(R"("mod_sayisi": 6)", R"("mod_sayisi": 6, "not": {"a": [1, 2]}, "not": 3)")), A_analizi());
    EXPECT_EQ(oku1(A_ile(R"("e": 210000)", R"("e": 2.1e5)")), A_analizi());
    const Analiz basinc = oku1(A_ile(R"({"tur": "sabit", "yuzler": [1]})", R"({"tur": "basinc", "yuzler": [1], "p": 2})"));
    EXPECT_EQ(basinc.kosullar.at(0), Kosul(Kosul::Basinc{{1}, 2.0}));
    EXPECT_EQ(oku1(A_ile(R"("mod_sayisi": 6)", R"("mod_sayisi": 0)")).mod_sayisi, 0u);
    EXPECT_EQ(oku1(A_ile(R"("incelik": 3)", R"("incelik": 200)")).ag.incelik, 200);
    // The reader checks form, not physics, so a negative modulus is accepted.
    EXPECT_EQ(oku1(A_ile(R"("e": 210000)", R"("e": -5)")).malzeme.e, -5.0);
    EXPECT_EQ(oku1(A_ile(R"("ag": {"boyut": 5, "incelik": 3})", R"("ag": {"boyut": 5})")).ag.incelik, 3);
    EXPECT_EQ(oku1(A_ile(R"("ag": {"boyut": 5, "incelik": 3})", R"("ag": {"incelik": 2})")).ag.boyut, 0.0);
    // 2^64 - 1 is the largest identifier that fits; one more is among the rejected inputs above.
    EXPECT_EQ(oku1(A_ile(R"("kimlik": 7)", R"("kimlik": 18446744073709551615)")).kimlik, 18446744073709551615ull);
    EXPECT_EQ(oku1(A_ile(R"("e": 210000)", R"("e": 1e300)")).malzeme.e, 1e300);
    // Records given as arrays, trailing optional values left out.
    const Analiz dizi = oku1(R"([[7, "A", {"burkulma": null}, 3, ["M", 1, 0.3, 2, 3, 4]]])");
    EXPECT_EQ(dizi.tur, AnalizTuru::burkulma);
    EXPECT_EQ(dizi.malzeme, (tanim::Malzeme{"M", 1, 0.3, 2, 3, 4}));
    EXPECT_TRUE(dizi.kosullar.empty());
    EXPECT_EQ(dizi.ag, tanim::AgAyari{});
    EXPECT_EQ(dizi.mod_sayisi, 6u);
    // All eight values by position. The mesh settings are an empty array, which is accepted
    // because both of their members are optional.
    const Analiz tam = oku1(R"([[7, "A", "isil", 3, ["M", 1, 0.3, 2, 3, 4], [["tasinim", [2], 25, 20]], [], 9]])");
    EXPECT_EQ(tam.kosullar.at(0), Kosul(Kosul::Tasinim{{2}, 25, 20}));
    EXPECT_EQ(tam.mod_sayisi, 9u);
}

TEST(AnalizOku, EksikIstegeBagliUyelerVarsayilanAlirVeGeriYazilir) {
    std::string metin = satirsiz(A, "    \"kosullar\": [\n      {\"tur\": \"sabit\", \"yuzler\": [1]},\n"
                                    "      {\"tur\": \"kuvvet\", \"yuzler\": [4, 9], \"f\": [0, -1000, 0]}\n    ],\n");
    metin = satirsiz(metin, "    \"ag\": {\"boyut\": 5, \"incelik\": 3},\n");
    // The match starts at the comma of the line before. Removing the last member alone would leave
    // a trailing comma and make the text a syntax error.
    metin = satirsiz(metin, ",\n    \"mod_sayisi\": 6");
    const auto n = tanim::analizleri_oku(metin);
    ASSERT_TRUE(n) << n.hata();
    const Analiz& a = n->at(0);
    EXPECT_TRUE(a.kosullar.empty());
    EXPECT_EQ(a.ag.boyut, 0.0);
    EXPECT_EQ(a.ag.incelik, 3);
    EXPECT_EQ(a.mod_sayisi, 6u);
    EXPECT_EQ(yaz(a), R"({"kimlik":7,"ad":"Statik 1","tur":"statik","parca":3,"malzeme":{"ad":"Yapı çeliği S235","e":210000.0,"nu":0.3,"yogunluk":7850.0,"akma":235.0,"iletkenlik":50.0},"kosullar":[],"ag":{"boyut":0.0,"incelik":3},"mod_sayisi":6})");
}

TEST(AnalizOku, KosulDizileriTurdenSonrakiAlanlariSayar) {
    // The type name is not counted: [\"kuvvet\",[4,9]] has length 1, where faces and force make 2.
    const std::pair<std::string, std::string> durumlar[] = {
        {R"(["kuvvet",[4,9]])", "invalid length 1, expected struct variant Kosul::Kuvvet with 2 elements"},
        {R"(["sabit"])", "invalid length 0, expected struct variant Kosul::Sabit with 1 element"},
        {R"(["tasinim",[1],2])", "invalid length 2, expected struct variant Kosul::Tasinim with 3 elements"},
        {R"(["isi_uretimi",1,2])", "invalid length 2, expected struct variant Kosul::IsiUretimi with 1 element"},
    };
    for (const auto& [kosul, mesaj] : durumlar) {
        const std::string metin = A_ile(R"({"tur": "sabit", "yuzler": [1]})", kosul);
        const auto n = tanim::analizleri_oku(metin);
        ASSERT_FALSE(n) << kosul;
        EXPECT_EQ(n.hata().substr(0, mesaj.size()), mesaj);
        // The comparison stops inside the word \"column\" because the column depends on how long
        // each row is.
        EXPECT_EQ(n.hata().substr(mesaj.size(), 17), " at line 16 colum");
    }
    const auto n = tanim::analizleri_oku(A_ile(R"({"tur": "sabit", "yuzler": [1]})", R"(["yercekimi",[0,-9.81,0]])"));
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(n->at(0).kosullar.at(0), Kosul(Kosul::Yercekimi{{0, -9.81, 0}}));
}

TEST(AnalizOku, SozdizimiHatasiHicbirSeyDondurmez) {
    const auto n = tanim::analizleri_oku(A_ile("\"parca\": 3,", "\"parca\": 3"));
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata().rfind("syntax error while parsing object", 0), 0u) << n.hata();
    EXPECT_NE(n.hata().find(" at line 7 column "), std::string::npos) << n.hata();
}

// ---- robustness --------------------------------------------------------------------------------

TEST(AnalizOku, BozukOrnekHerZamanYanitAlir) {
    for (size_t n = 0; n < A.size(); ++n) {
        const auto r = tanim::analizleri_oku(std::string_view(A).substr(0, n));
        // A ends in a newline, so the prefix of size() - 1 bytes is already a complete document.
        // The shorter ones, the empty text included, must fail.
        if (n < A.size() - 1) {
            ASSERT_FALSE(r) << n;
            ASSERT_NE(r.hata().find(" at line "), std::string::npos);
        }
    }
    std::mt19937 ur(99);
    for (int k = 0; k < 4000; ++k) {
        std::string m = A;
        m[ur() % m.size()] = static_cast<char>(ur() % 256);
        if (ur() % 2) m[ur() % m.size()] = "{}[],:\"0-e. "[ur() % 12];
        const auto r = tanim::analizleri_oku(m);
        // Damage inside a name or a number can leave the text valid, so success is allowed and
        // only failures are checked for a position.
        if (!r) {
            ASSERT_NE(r.hata().find(" at line "), std::string::npos) << r.hata();
        }
    }
    // The reader gives up at the 129th open bracket instead of recursing 100000 levels deep.
    EXPECT_EQ(tanim::analizleri_oku(std::string(100000, '[')).hata(), "recursion limit exceeded at line 1 column 129");
}

TEST(AnalizOku, MilyonYuzNumarasiOkunur) {
    std::string metin = R"([{"kimlik":1,"ad":"","tur":"statik","parca":1,)"
                        R"("malzeme":{"ad":"","e":1e300,"nu":0,"yogunluk":0,"akma":0,"iletkenlik":0},)"
                        R"("kosullar":[{"tur":"sabit","yuzler":[)";
    for (uint32_t i = 0; i < 1000000; ++i) {
        if (i) metin += ',';
        // Numbers above 2^31 show that faces are read as unsigned. Only 1000 different values
        // occur, so the full count below also shows that repeats are kept. The last index gives
        // 999999 % 1000 = 999.
        metin += std::to_string(4000000000u + i % 1000);
    }
    metin += "]}]}]";
    const auto n = tanim::analizleri_oku(metin);
    ASSERT_TRUE(n) << n.hata();
    const auto& y = *n->at(0).kosullar.at(0).yuzler();
    ASSERT_EQ(y.size(), 1000000u);
    EXPECT_EQ(y[999999], 4000000999u);
    EXPECT_EQ(n->at(0).malzeme.e, 1e300);
}

}  // namespace
