/*
 * Exercises the JSON reading helpers through small sample types, checking both the values read and
 * the exact error text with its line and column. Small wrapper functions run jsonk::ayristir with
 * a callback that fills a local object, and return either that object or the error. The fault
 * tables pair an input with a message, and most compute the expected position from a marker in the
 * input instead of spelling it out. Later tests cover tagged variants, word enums,
 * single-precision arrays, optional values, nesting depth and randomly damaged input.
 */
#include <gtest/gtest.h>

#include <new>
#include <random>

#include "json.h"
#include "metin.h"

namespace {

using jsonk::Deger;

// A small record exercising every helper: required and optional members, a fixed-length array,
// a list.
struct Ornek {
    uint64_t kimlik = 0;
    std::string ad;
    // Not zero, so a test can tell an omitted optional member, which keeps 3, from one that was
    // overwritten.
    uint8_t seviye = 3;
    std::array<double, 3> v{};
    std::vector<uint32_t> liste;
};

// The order of this list is part of the behaviour under test. It decides which missing member is
// reported first, and it gives the positions in the array form, where [7,"b",200,[0,0,0],[1,2]]
// fills kimlik, ad, seviye, v and liste in turn.
Netice<void> oku(Deger d, Ornek& o) {
    return jsonk::kayit_oku(d, "struct Ornek",
                            {jsonk::zorunlu("kimlik", o.kimlik), jsonk::zorunlu("ad", o.ad),
                             jsonk::istege_bagli("seviye", o.seviye), jsonk::zorunlu("v", o.v),
                             jsonk::istege_bagli("liste", o.liste)});
}

Netice<Ornek> ornek_oku(std::string_view metin) {
    Ornek o;
    auto n = jsonk::ayristir(metin, [&](Deger d) { return oku(d, o); });
    if (!n) return Hata{n.hata()};
    return o;
}

std::string konum(std::string_view metin, size_t ofs) {
    size_t satir = 1, bas = 0;
    for (size_t i = 0; i < ofs; ++i)
        if (metin[i] == '\n') satir = satir + 1, bas = i + 1;
    return " at line " + std::to_string(satir) + " column " + std::to_string(ofs - bas + 1);
}

// A fault case: the input, the message, and a marker whose last byte is the fault's byte
// (the first occurrence of the marker; empty marker: the input's last byte).
struct Hatali {
    std::string girdi;
    std::string mesaj;
    std::string isaret;
};

// The full text a fault case expects.
std::string beklenen(const Hatali& p) {
    // For {"kimlik":-1,...} with the marker -1, find gives 10 and the marker's last byte is at 11,
    // hence column 12. Because the first occurrence counts, a marker must be long enough not to
    // match earlier in the input.
    const size_t ofs = p.isaret.empty() ? p.girdi.size() - 1 : p.girdi.find(p.isaret) + p.isaret.size() - 1;
    return p.mesaj + konum(p.girdi, ofs);
}

class OrnekHatasi : public ::testing::TestWithParam<Hatali> {};

TEST_P(OrnekHatasi, IlkHatayiKonumuylaBildirir) {
    const auto n = ornek_oku(GetParam().girdi);
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), beklenen(GetParam()));
}

// A scalar fault is placed on the value's last byte, a wrongly typed container on its closing
// bracket, and a repeated key on the closing quote of its second occurrence. An array that is too
// long is placed on its first surplus element but reports the full count: [1,2,3,44,5] gives
// length 5 at 44. For [1,"a"] the reported 3 is the index of v, the first required member lacking,
// as seviye before it may be left out.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, OrnekHatasi,
    ::testing::Values(
        Hatali{R"({"ad":"a","v":[1,2,3]})", "missing field `kimlik`", ""},
        Hatali{R"({"v":[1,2,3]})", "missing field `kimlik`", ""},  // first in declaration order
        Hatali{R"({"kimlik":1,"v":[1,2,3],"Ad":"a"})", "missing field `ad`", ""},
        Hatali{R"({"kimlik":1,"ad":"a","ad":"b","v":[1,2,3]})", "duplicate field `ad`", R"("a","ad")"},
        Hatali{R"({"kimlik":-1,"ad":"a","v":[1,2,3]})", "invalid value: integer `-1`, expected u64", "-1"},
        Hatali{R"({"kimlik":1.0,"ad":"a","v":[1,2,3]})", "invalid type: floating point `1.0`, expected u64",
               "1.0"},
        Hatali{R"({"kimlik":1e2,"ad":"a","v":[1,2,3]})", "invalid type: floating point `100.0`, expected u64",
               "1e2"},
        Hatali{R"({"kimlik":18446744073709551616,"ad":"a","v":[1,2,3]})",
               "invalid value: integer `18446744073709551616`, expected u64", "616"},
        Hatali{R"({"kimlik":-99999999999999999999,"ad":"a","v":[1,2,3]})",
               "invalid value: integer `-99999999999999999999`, expected u64", "-99999999999999999999"},
        Hatali{R"({"kimlik":"1","ad":"a","v":[1,2,3]})", R"(invalid type: string "1", expected u64)", R"("1")"},
        Hatali{R"({"kimlik":null,"ad":"a","v":[1,2,3]})", "invalid type: null, expected u64", "null"},
        Hatali{R"({"kimlik":true,"ad":"a","v":[1,2,3]})", "invalid type: boolean `true`, expected u64", "true"},
        Hatali{R"({"kimlik":[],"ad":"a","v":[1,2,3]})", "invalid type: sequence, expected u64", "[]"},
        Hatali{R"({"kimlik":{"a":1},"ad":"a","v":[1,2,3]})", "invalid type: map, expected u64", "1}"},
        Hatali{R"({"kimlik":1,"ad":5,"v":[1,2,3]})", "invalid type: integer `5`, expected a string", "5"},
        Hatali{R"({"kimlik":1,"ad":"a\"b","v":[1,2,3],"seviye":256})", "invalid value: integer `256`, expected u8",
               "256"},
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,2]})", "invalid length 2, expected an array of length 3", "2]"},
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,2,3,44,5]})", "invalid length 5, expected an array of length 3",
               "44"},
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,"x",3]})", R"(invalid type: string "x", expected f64)", R"("x")"},
        Hatali{R"({"kimlik":1,"ad":"a","v":{"0":1}})", "invalid type: map, expected an array of length 3", "1}"},
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,2,3],"liste":[4,2.5]})",
               "invalid type: floating point `2.5`, expected u32", "2.5"},
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,2,3],"liste":[4,4294967296]})",
               "invalid value: integer `4294967296`, expected u32", "296"},
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,2,3],"liste":7})", "invalid type: integer `7`, expected a sequence",
               "7"},
        // Record given as an array of its member values.
        Hatali{R"([1,"a"])", "invalid length 3, expected struct Ornek with 5 elements", ""},
        Hatali{R"([1,"a",4,[0,0,0],[],9])", "invalid length 6, expected struct Ornek with 5 elements", "9"},
        Hatali{R"(  17)", "invalid type: integer `17`, expected struct Ornek", "17"},
        Hatali{R"("x")", R"(invalid type: string "x", expected struct Ornek)", ""},
        // After the value only white space may follow.
        Hatali{R"({"kimlik":1,"ad":"a","v":[1,2,3]} {})", "trailing characters", "} {"},
        Hatali{"[1,\"a\",3,[1,2,3]]\n x", "trailing characters", "x"},
        // A schema fault comes before the trailing characters.
        Hatali{R"({"kimlik":1,"ad":"a"} x)", "missing field `v`", "\"a\"}"},
        // Overflowing numbers never become infinities.
        Hatali{R"({"kimlik":1,"ad":"a","v":[1e999,0,0]})", "number overflow parsing '1e999'", "1e999"}));

// The unknown key x appears twice without a duplicate error, so only known members are checked for
// repetition. The largest 64-bit value must come back exactly, which a detour through double would
// not allow.
TEST(Ayristir, UyeleriHerSiradaOkurBilinmeyenAnahtarlariAtlar) {
    const auto n = ornek_oku(
        R"({"x":{"y":[1,{"z":null}]},"x":2,"liste":[],"v":[1,-2.5,3e2],"ad":"a\u011f\n","kimlik":18446744073709551615})");
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(n->kimlik, 18446744073709551615ull);
    EXPECT_EQ(n->ad, "a\xC4\x9F\n");
    EXPECT_EQ(n->seviye, 3);
    EXPECT_EQ(n->v, (std::array<double, 3>{1.0, -2.5, 300.0}));
    EXPECT_TRUE(n->liste.empty());
}

TEST(Ayristir, DiziBiciminiVarsayilanlarVeCevreBosluklaOkur) {
    // The input starts with a UTF-8 byte order mark, which has to be skipped along with the white
    // space around the value.
    const auto n = ornek_oku("\xEF\xBB\xBF \t\r\n[7, \"b\", 200, [-0, 0, -0.0], [1, 2]] \n\t\r ");
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(n->kimlik, 7u);
    EXPECT_EQ(n->seviye, 200);
    // The token -0 has no fraction or exponent and is read as integer zero, which carries no sign.
    // Only -0.0 keeps its sign bit.
    EXPECT_FALSE(std::signbit(n->v[0]));
    EXPECT_TRUE(std::signbit(n->v[2]));
    EXPECT_EQ(n->liste, (std::vector<uint32_t>{1, 2}));
    // The array form may stop early when the members left over are optional, so four values
    // suffice and liste stays empty.
    const auto kisa = ornek_oku(R"([7,"b",1,[0,0,0]])");
    ASSERT_TRUE(kisa) << kisa.hata();
    EXPECT_TRUE(kisa->liste.empty());
}

TEST(Ayristir, KonumlarSatirVeBaytSayar) {
    // "ğ" is two bytes: columns count bytes.
    const std::string metin = "{\n  \"ad\": \"ğ\",\n  \"kimlik\": 1, \"v\": [1,\n 2]\n}";
    const auto n = ornek_oku(metin);
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), "invalid length 2, expected an array of length 3 at line 4 column 3");
    const auto m = ornek_oku("{\n  \"ad\": \"ğ\", \"ad\": 1}");
    EXPECT_EQ(m.hata(), "duplicate field `ad` at line 2 column 18");
}

// Checks only the two ends of a message, leaving the parser's own wording in between free to vary.
struct Sozdizimi {
    std::string girdi;
    std::string baslangic;  // the message's start
    std::string son;        // its end, with the position
};

class SozdizimiHatasi : public ::testing::TestWithParam<Sozdizimi> {};

TEST_P(SozdizimiHatasi, AyristiricininMetniniKonumuylaVerir) {
    const auto n = ornek_oku(GetParam().girdi);
    ASSERT_FALSE(n);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    // An empty baslangic therefore accepts whatever message comes.
    EXPECT_EQ(n.hata().rfind(GetParam().baslangic, 0), 0u) << n.hata();
    // Must stay a fatal check, since the subtraction below would wrap around for a message shorter
    // than the expected ending.
    ASSERT_GE(n.hata().size(), GetParam().son.size());
    EXPECT_EQ(n.hata().substr(n.hata().size() - GetParam().son.size()), GetParam().son) << n.hata();
    // The parser library puts a tag with this name in front of its exception texts, and it must
    // not reach the caller.
    EXPECT_EQ(n.hata().find("json.exception"), std::string::npos);
    // Repair leaves the message unchanged only if it is already valid UTF-8, even when the faulty
    // input held a byte such as 0xFF.
    EXPECT_EQ(metin::utf8_onar(n.hata()), n.hata());
}

// Input that ends too soon is reported one past its last byte: {"kimlik":1 has 11 bytes and gives
// column 12, and empty text gives column 1. The lone surrogate is reported at column 9, the
// closing quote, where its second half had to begin.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, SozdizimiHatasi,
    ::testing::Values(
        Sozdizimi{R"({"kimlik":1)", "syntax error while parsing object", " at line 1 column 12"},
        Sozdizimi{R"({"kimlik":1 "ad":"a"})", "syntax error while parsing object", " at line 1 column 16"},
        Sozdizimi{"", "", " at line 1 column 1"},
        Sozdizimi{"[1,\n NaN]", "syntax error", " at line 2 column 2"},
        Sozdizimi{"[01]", "syntax error", " at line 1 column 3"},
        Sozdizimi{"[\"a\tb\"]", "syntax error", " at line 1 column 4"},
        Sozdizimi{"[\"a\xFF\"]", "syntax error", " at line 1 column 4"},
        Sozdizimi{R"(["\ud800"])", "syntax error", " at line 1 column 9"},
        Sozdizimi{"[1,]", "syntax error", " at line 1 column 4"},
        Sozdizimi{"1e999", "number overflow parsing '1e999'", " at line 1 column 5"}));

// The limit is 128 open levels, so the 129th bracket is the fault, and it is reported before the
// parser can notice that nothing is ever closed. The nested arrays sit under the unknown key x,
// which shows that skipped values count towards the depth too.
TEST(Ayristir, YuzYirmiSekizdenDerinIcIceligiReddeder) {
    EXPECT_EQ(ornek_oku(std::string(100000, '[')).hata(), "recursion limit exceeded at line 1 column 129");
    const auto derin = [](int n) {
        return R"({"kimlik":1,"ad":"a","v":[1,2,3],"x":)" + std::string(n, '[') + std::string(n, ']') + "}";
    };
    EXPECT_TRUE(ornek_oku(derin(127)));  // 128 levels with the record itself
    const std::string metin = derin(128);
    // The record is level 1, so the 128th bracket of x opens level 129. The search finds the first
    // of them, since the array of v never has two opening brackets in a row, and adding 127 lands
    // on the offending one.
    EXPECT_EQ(ornek_oku(metin).hata(), "recursion limit exceeded" + konum(metin, metin.find("[[") + 127));
}

// A std::bad_alloc thrown inside the callback must come back as an ordinary error and not escape
// from ayristir. Only the start of the message is fixed here, not the position.
TEST(Ayristir, BellekTukenmesiHataOlur) {
    const auto n = jsonk::ayristir("[1,\n2]", [](Deger) -> Netice<void> { throw std::bad_alloc(); });
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata().rfind("out of memory at line ", 0), 0u) << n.hata();
}

// Variants and words.

struct Sekil {
    // Index of the chosen variant in the two lists below: 0 uses r, 1 uses a and the optional b.
    size_t tur = 0;
    double r = 0, a = 0, b = 1;
};

// These two lists run in parallel and must keep the same order. The first holds the tag words
// accepted in the text, the second the names shown in messages such as Sekil::Kare.
constexpr std::string_view kSekilKelimeleri[] = {"daire", "kare"};
constexpr std::string_view kSekilAdlari[] = {"Daire", "Kare"};

// Reads one tagged variant. tamsayi lets the tag be given as an index instead of a word, and fazla
// chooses how surplus values in the array form are reported.
Netice<Sekil> sekil_oku(std::string_view metin, bool tamsayi = false,
                        jsonk::Fazla fazla = jsonk::Fazla::uzunluk_hatasi) {
    Sekil s;
    const jsonk::EtiketliTur tur{"Sekil", "t", kSekilKelimeleri, kSekilAdlari, tamsayi, fazla};
    auto n = jsonk::ayristir(metin, [&](Deger d) {
        // This callback receives the index once the tag is resolved and answers with the members
        // to read. The tag may be the last key, as in {"b":1,"a":2,"t":"kare"}, so members seen
        // earlier can be matched only after it is known.
        return jsonk::etiketli_oku(d, tur, [&](size_t k) -> std::vector<jsonk::Alan> {
            s.tur = k;
            if (k == 0) return {jsonk::zorunlu("r", s.r)};
            return {jsonk::zorunlu("a", s.a), jsonk::istege_bagli("b", s.b)};
        });
    });
    if (!n) return Hata{n.hata()};
    return s;
}

TEST(EtiketliOku, EtiketiHerYerdeVeDiziBiciminiOkur) {
    // Four spellings of the same shape. Those without b still expect 1, the default in Sekil, and
    // the array form always has its tag first.
    for (const char* metin : {R"({"t":"kare","a":2})", R"({"a":2,"x":[1],"t":"kare"})", R"(["kare",2])",
                              R"({"b":1,"a":2,"t":"kare"})"}) {
        const auto s = sekil_oku(metin);
        ASSERT_TRUE(s) << metin << ": " << s.hata();
        EXPECT_EQ(s->tur, 1u);
        EXPECT_EQ(s->a, 2.0);
        EXPECT_EQ(s->b, 1.0);
    }
    const auto d = sekil_oku(R"({"t":"daire","r":0.5})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tur, 0u);
    EXPECT_EQ(d->r, 0.5);
    const auto i = sekil_oku(R"({"t":1,"a":3})", true);
    ASSERT_TRUE(i) << i.hata();
    EXPECT_EQ(i->tur, 1u);
}

class EtiketliHata : public ::testing::TestWithParam<Hatali> {};

TEST_P(EtiketliHata, IlkHatayiBildirir) {
    const auto& p = GetParam();
    // The table has no column for the flag, so it is taken from the input. With "t":0 it stays
    // false and the integer is refused as not being a string, while "t":2 turns it on and is
    // refused as out of range.
    const bool tamsayi = p.girdi.find("\"t\":2") != std::string::npos || p.girdi.find("\"t\":true") != std::string::npos;
    const auto n = sekil_oku(p.girdi, tamsayi);
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), beklenen(p));
}

// Lengths in the array form leave out the tag: ["daire",1,22] is length 2 where one element is
// expected, and ["kare"] is length 0. An empty array has no tag at all, so its message names the
// enum and not a variant.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, EtiketliHata,
    ::testing::Values(
        Hatali{R"({"r":2})", "missing field `t`", ""},
        Hatali{R"({"T":"daire","r":2})", "missing field `t`", ""},
        Hatali{R"({"t":"daire","r":2,"t":"kare"})", "duplicate field `t`", R"(2,"t")"},
        Hatali{R"({"t":"Daire","r":2})", "unknown variant `Daire`, expected one of `daire`, `kare`", R"("Daire")"},
        Hatali{R"({"t":0,"r":2})", "invalid type: integer `0`, expected a string", "0"},
        Hatali{R"({"t":2,"r":2})", "invalid value: integer `2`, expected variant index 0 <= i < 2", "2"},
        Hatali{R"({"t":true,"r":2})", "invalid type: boolean `true`, expected variant identifier", "true"},
        Hatali{R"({"t":"daire"})", "missing field `r`", ""},
        Hatali{R"({"t":"daire","r":1,"r":2})", "duplicate field `r`", R"(1,"r")"},
        Hatali{R"({"t":"daire","r":"1"})", R"(invalid type: string "1", expected f64)", R"("1")"},
        Hatali{R"(["kare"])", "invalid length 0, expected struct variant Sekil::Kare with 2 elements", ""},
        Hatali{R"(["daire"])", "invalid length 0, expected struct variant Sekil::Daire with 1 element", ""},
        Hatali{R"(["daire",1,22])", "invalid length 2, expected struct variant Sekil::Daire with 1 element", "22"},
        Hatali{R"(["kure",1])", "unknown variant `kure`, expected one of `daire`, `kare`", R"("kure")"},
        Hatali{R"([])", "invalid length 0, expected internally tagged enum Sekil", ""},
        Hatali{R"(5)", "invalid type: integer `5`, expected internally tagged enum Sekil", ""}));

// The table above has the same input under the default setting. The fault stays on the last byte
// of 22, column 13, and only the message changes.
TEST(EtiketliOku, FazlaDiziDegerleriSondakiKarakterlerSayilabilir) {
    const std::string metin = R"(["daire",1,22])";
    EXPECT_EQ(sekil_oku(metin, false, jsonk::Fazla::sondaki_karakterler).hata(),
              "trailing characters at line 1 column 13");
}

constexpr std::string_view kRenkler[] = {"kirmizi", "mavi", "yesil"};

Netice<size_t> renk_oku(std::string_view metin, bool bos_nesne) {
    // Matches no index of kRenkler, so a word that was never stored cannot pass for a valid
    // result.
    size_t k = 99;
    auto n = jsonk::ayristir(metin, [&](Deger d) -> Netice<void> {
        auto r = jsonk::kelime_oku(d, {"Renk", kRenkler, bos_nesne});
        if (!r) return Hata{r.hata()};
        k = *r;
        return {};
    });
    if (!n) return Hata{n.hata()};
    return k;
}

TEST(KelimeOku, KelimeyiYaDaOnuTutanNesneyiKabulEder) {
    EXPECT_EQ(*renk_oku(R"("mavi")", false), 1u);
    EXPECT_EQ(*renk_oku(R"({"yesil": null})", false), 2u);
    EXPECT_EQ(*renk_oku(R"({"yesil": {}})", true), 2u);
    EXPECT_EQ(*renk_oku(R"({"kirmizi": null})", true), 0u);
    // Words are compared with regard to case, and the object form must hold exactly one key. An
    // empty object and one with two keys are both refused as a map, at the closing brace.
    const std::pair<const char*, const char*> hatalar[] = {
        {R"("Mavi")", "unknown variant `Mavi`, expected one of `kirmizi`, `mavi`, `yesil` at line 1 column 6"},
        {R"({"mor": null})", "unknown variant `mor`, expected one of `kirmizi`, `mavi`, `yesil` at line 1 column 6"},
        {R"({"mavi": {}})", "invalid type: map, expected null at line 1 column 11"},
        {R"({"mavi": 1})", "invalid type: integer `1`, expected null at line 1 column 10"},
        {R"(1)", "invalid type: integer `1`, expected enum Renk at line 1 column 1"},
        {R"({})", "invalid type: map, expected enum Renk at line 1 column 2"},
        {R"({"mavi":null,"yesil":null})", "invalid type: map, expected enum Renk at line 1 column 26"},
    };
    for (const auto& [metin, mesaj] : hatalar) EXPECT_EQ(renk_oku(metin, false).hata(), mesaj) << metin;
    // Allowing an empty map also widens the expectation named in the message, and other values
    // such as 1 are still refused.
    EXPECT_EQ(renk_oku(R"({"mavi": 1})", true).hata(),
              "invalid type: integer `1`, expected null or an empty map at line 1 column 10");
}

TEST(TekOku, TekDuyarlikOtesiniReddederFazlayiSondakiSayabilir) {
    const auto renk = [](std::string_view metin) -> Netice<std::array<float, 3>> {
        std::array<float, 3> r{};
        auto n = jsonk::ayristir(metin, [&](Deger d) { return jsonk::oku(d, r, jsonk::Fazla::sondaki_karakterler); });
        if (!n) return Hata{n.hata()};
        return r;
    };
    const auto iyi = renk("[0.62, 1, 3.4028235e38]");
    ASSERT_TRUE(iyi);
    EXPECT_EQ(*iyi, (std::array<float, 3>{0.62f, 1.0f, 3.4028235e38f}));
    // 1e300 is finite as a double but beyond the float range, so it must be refused instead of
    // turning into infinity. The largest float, used above, is still accepted.
    EXPECT_EQ(renk("[1e300, 0, 0]").hata(),
              "invalid value: floating point `1e+300`, expected a finite single-precision number at line 1 column 6");
    // With sondaki_karakterler the fourth value counts as trailing text. An array that is too
    // short remains a length error, as the next check shows.
    EXPECT_EQ(renk("[1, 0, 0, 0]").hata(), "trailing characters at line 1 column 11");
    EXPECT_EQ(renk("[1, 0]").hata(), "invalid length 2, expected an array of length 3 at line 1 column 6");
    EXPECT_EQ(renk("null").hata(), "invalid type: null, expected an array of length 3 at line 1 column 4");
}

// A bare number can end before the text does: in 01 the number is 0 and the 1 after it is
// trailing. Inside an array the same digits are a syntax error, as the earlier table has it.
TEST(Ayristir, MetinBitmedenBitenSayiTumGirdiSanilmaz) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"01", "trailing characters at line 1 column 2"}, {"12-", "trailing characters at line 1 column 3"},
        {"7+", "trailing characters at line 1 column 2"}, {"0 1", "trailing characters at line 1 column 3"},
        {"12", nullptr}, {" 12 \n", nullptr}, {"-0", nullptr}};
    for (const auto& [metin, mesaj] : durumlar) {
        // Differs from both expected results, 0 and 12, so a value that was never written is
        // noticed.
        uint64_t v = 9;
        const auto n = jsonk::ayristir(metin, [&](Deger d) { return jsonk::oku(d, v); });
        if (mesaj) {
            EXPECT_EQ(n.hata(), mesaj) << metin;
        } else {
            EXPECT_TRUE(n) << metin << ": " << n.hata();
            // Among the accepted inputs only "-0" has a zero as its second byte. It must read as 0
            // even into an unsigned type.
            EXPECT_EQ(v, metin[1] == '0' ? 0u : 12u);
        }
    }
}

TEST(Ayristir, IstegeBagliDegerNullAlir) {
    // Starts out filled, so the null below has to clear it and not merely leave it alone.
    std::optional<uint64_t> o = 5;
    ASSERT_TRUE(jsonk::ayristir(" null ", [&](Deger d) { return jsonk::oku(d, o); }));
    EXPECT_FALSE(o.has_value());
    ASSERT_TRUE(jsonk::ayristir("12", [&](Deger d) { return jsonk::oku(d, o); }));
    EXPECT_EQ(o, 12u);
    int32_t i = 0;
    // One below the smallest 32-bit value, which is itself accepted in the next check.
    EXPECT_EQ(jsonk::ayristir("-2147483649", [&](Deger d) { return jsonk::oku(d, i); }).hata(),
              "invalid value: integer `-2147483649`, expected i32 at line 1 column 11");
    ASSERT_TRUE(jsonk::ayristir("-2147483648", [&](Deger d) { return jsonk::oku(d, i); }));
    EXPECT_EQ(i, INT32_MIN);
}

TEST(Ayristir, BozukGirdiyeHerZamanYanitVerir) {
    const std::string temel =
        "{\"kimlik\": 7, \"ad\": \"Ağ\\n\", \"seviye\": 2,\n \"v\": [1.5e3, -0.0, 2], \"liste\": [1, 2, 3],"
        " \"x\": {\"y\": [true, false, null]}}\n";
    ASSERT_TRUE(ornek_oku(temel));
    for (size_t n = 0; n < temel.size(); ++n) {
        const auto r = ornek_oku(temel.substr(0, n));
        // Cutting off only the final newline leaves a complete record, so that one prefix may
        // succeed. Every shorter prefix has to fail.
        ASSERT_FALSE(r && n < temel.size() - 1) << n;
        if (!r) {
            ASSERT_NE(r.hata().find(" at line "), std::string::npos);
        }
    }
    // The fixed seed makes the damaged inputs the same on each run, so a failure can be repeated.
    std::mt19937 ur(42);
    for (int k = 0; k < 3000; ++k) {
        std::string m = temel;
        const int adet = 1 + static_cast<int>(ur() % 3);
        // Replaces one to three bytes with arbitrary values, invalid UTF-8 included. The same
        // place may be hit twice, and the result may still be a valid record, which is why success
        // is not treated as a failure below.
        for (int j = 0; j < adet; ++j) m[ur() % m.size()] = static_cast<char>(ur() % 256);
        const auto r = ornek_oku(m);
        if (!r) {
            ASSERT_NE(r.hata().find(" at line "), std::string::npos) << r.hata();
            ASSERT_EQ(metin::utf8_onar(r.hata()), r.hata());
        }
    }
}

}  // namespace
