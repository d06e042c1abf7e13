// The document JSON reader: values, defaults, error texts and their positions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model.h"

namespace {

using model::Tur;

// A pretty-printed document: two-space indentation, line feeds, a final line feed.
const std::string P =
    "{\n"
    "  \"surum\": 1,\n"
    "  \"ad\": \"Örnek\",\n"
    "  \"birim\": \"mm\",\n"
    "  \"parcalar\": [\n"
    "    {\n"
    "      \"kimlik\": 1,\n"
    "      \"ad\": \"Parça 1\",\n"
    "      \"renk\": [0.62, 0.7, 0.8],\n"
    "      \"gorunur\": true,\n"
    "      \"ozellikler\": []\n"
    "    }\n"
    "  ],\n"
    "  \"sonraki_kimlik\": 2\n"
    "}\n";

// Replaces the first occurrence. A missing `eski` is reported as a test failure and the text is
// returned unchanged, so an edit to the fixture cannot silently turn a case into the plain
// document. EXPECT is used because ASSERT would need a void function.
std::string degistir(std::string s, const std::string& eski, const std::string& yeni) {
    const auto i = s.find(eski);
    EXPECT_NE(i, std::string::npos) << eski;
    if (i != std::string::npos) s.replace(i, eski.size(), yeni);
    return s;
}

// A successful read gives the marker "<okundu>", so a test that waits for an error fails with a
// readable comparison.
std::string hata(std::string_view metin) {
    auto n = model::belge_oku(metin);
    return n ? std::string("<okundu>") : n.hata();
}

// The error text without its position suffix.
std::string govde(std::string_view metin) {
    // The search runs from the end, so the same words inside the message itself would be kept.
    // Without a position, rfind gives npos and the whole text is returned, "<okundu>" included.
    const std::string h = hata(metin);
    return h.substr(0, h.rfind(" at line "));
}

TEST(BelgeJsonOku, FiksturuOkur) {
    auto n = model::belge_oku(P);
    ASSERT_TRUE(n) << n.hata();
    const model::Belge& b = *n;
    EXPECT_EQ(b.surum, 1u);
    EXPECT_EQ(b.ad, "Örnek");
    EXPECT_EQ(b.birim, "mm");
    ASSERT_EQ(b.parcalar.size(), 1u);
    EXPECT_EQ(b.parcalar[0].kimlik, 1u);
    EXPECT_EQ(b.parcalar[0].ad, "Parça 1");
    EXPECT_EQ(b.parcalar[0].renk, (std::array<float, 3>{0.62f, 0.7f, 0.8f}));
    EXPECT_TRUE(b.parcalar[0].gorunur);
    EXPECT_TRUE(b.parcalar[0].ozellikler.empty());
    EXPECT_EQ(b.sonraki_kimlik, 2u);
    // The fixture has no blobs or results, and the reader leaves both lists empty.
    EXPECT_TRUE(b.ekler.empty());
    EXPECT_TRUE(b.sonuclar.empty());
}

struct HataDurumu {
    // Becomes the test's name through the generator lambda of the suite, so it must be unique
    // there and made of ASCII letters, digits and underscores.
    std::string ad;
    std::string girdi;
    std::string beklenen;  // the whole text, or its beginning when `basi` is set
    bool basi = false;
};

// A text that begins with `basi` and ends with the given position.
HataDurumu konumlu(std::string ad, std::string girdi, std::string basi, int satir, int sutun) {
    return HataDurumu{std::move(ad), std::move(girdi),
                      basi + "\x01" + " at line " + std::to_string(satir) + " column " + std::to_string(sutun), true};
}

class BelgeOkumaKonumu : public ::testing::TestWithParam<HataDurumu> {};

// Rows built by `konumlu`: the text begins with the part before \x01 and ends with the rest.
TEST_P(BelgeOkumaKonumu, MetinBasiVeKonum) {
    // The two halves are compared apart, so the wording between them is free: a row can fix the
    // class of the error and its position without repeating the offending value.
    const HataDurumu& d = GetParam();
    const std::string h = hata(d.girdi);
    const auto ayrac = d.beklenen.find('\x01');
    const std::string basi = d.beklenen.substr(0, ayrac), sonu = d.beklenen.substr(ayrac + 1);
    EXPECT_EQ(h.substr(0, basi.size()), basi) << h;
    // Has to stop the test here: with a shorter text the unsigned subtraction below would wrap
    // around and substr would throw.
    ASSERT_GE(h.size(), sonu.size()) << h;
    EXPECT_EQ(h.substr(h.size() - sonu.size()), sonu) << h;
}

INSTANTIATE_TEST_SUITE_P(
    Fikstur, BelgeOkumaKonumu,
    ::testing::Values(
        konumlu("ad_yok", degistir(P, "  \"ad\": \"Örnek\",\n", ""), "missing field `ad`", 14, 1),
        konumlu("Ad_buyuk_harf", degistir(P, "\"ad\": \"Örnek\"", "\"Ad\": \"Örnek\""), "missing field `ad`", 15, 1),
        konumlu("ad_iki_kez", degistir(P, "  \"birim\"", "  \"ad\": \"B\",\n  \"birim\""), "duplicate field `ad`", 4, 6),
        konumlu("surum_eksi", degistir(P, "\"surum\": 1", "\"surum\": -1"), "invalid value: ", 2, 13),
        konumlu("surum_kesirli", degistir(P, "\"surum\": 1", "\"surum\": 1.0"), "invalid type: ", 2, 14),
        konumlu("renk_kisa", degistir(P, "[0.62, 0.7, 0.8]", "[1, 0]"), "invalid length 2, expected ", 9, 20),
        konumlu("renk_uzun", degistir(P, "[0.62, 0.7, 0.8]", "[1, 0, 0, 0]"), "trailing characters", 9, 25),
        konumlu("renk_null", degistir(P, "[0.62, 0.7, 0.8]", "null"), "invalid type: ", 9, 18),
        konumlu("renk_float_disi", degistir(P, "[0.62, 0.7, 0.8]", "[1e300, 0, 0]"), "invalid value: ", 9, 20),
        konumlu("sonda_nesne", P + "{}", "trailing characters", 16, 1),
        konumlu("surum_ve_parcalar_yok",
                degistir(degistir(P, "  \"surum\": 1,\n", ""), P.substr(P.find("  \"parcalar\""), P.find("  \"sonraki") - P.find("  \"parcalar\"")), ""),
                "missing field `surum`", 5, 1)),
    [](const auto& bilgi) { return bilgi.param.ad; });

// 1e300 fits a double but not a float, whose limit is about 3.4e38, so the refusal must come from
// the narrower range of the colour components.
TEST(BelgeJsonOku, FloatAralikHatasiTekDuyarligiAdlandirir) {
    const std::string h = hata(degistir(P, "[0.62, 0.7, 0.8]", "[1e300, 0, 0]"));
    EXPECT_NE(h.find("expected a finite single-precision number"), std::string::npos) << h;
}

TEST(BelgeJsonOku, KabulEdilenDegisiklikler) {
    {
        auto n = model::belge_oku(degistir(P, "\"surum\": 1", "\"surum\": 7"));
        ASSERT_TRUE(n) << n.hata();
        EXPECT_EQ(n->surum, 7u);
        EXPECT_NE(model::belge_yaz(*n).find("{\"surum\":7,"), std::string::npos);
    }
    {
        // Unknown members are skipped, even when repeated or nested, whereas a repeated known
        // member is an error.
        auto n = model::belge_oku(degistir(P, "  \"birim\": \"mm\",\n", "  \"x\": 1, \"x\": {\"a\": [2]},\n"));
        ASSERT_TRUE(n) << n.hata();
        EXPECT_EQ(n->birim, "mm");  // absent: the default
    }
    {
        // Whole numbers are accepted where floats are expected; the reverse, 1.0 for `surum`, is
        // refused.
        auto n = model::belge_oku(degistir(P, "[0.62, 0.7, 0.8]", "[1, 0, 0]"));
        ASSERT_TRUE(n) << n.hata();
        EXPECT_EQ(n->parcalar[0].renk, (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    }
    {
        // Whitespace may follow the document, but a second value may not, as the row `sonda_nesne`
        // shows.
        auto n = model::belge_oku(P + "  \n\n \t\r\n");
        ASSERT_TRUE(n) << n.hata();
    }
    {
        // A part without the flag is read as visible.
        auto n = model::belge_oku(degistir(P, "      \"gorunur\": true,\n", ""));
        ASSERT_TRUE(n) << n.hata();
        EXPECT_TRUE(n->parcalar[0].gorunur);
    }
    {
        // An empty analysis list equals an absent one, and the writer leaves it out, so the text
        // written back is shorter than the one read.
        auto a = model::belge_oku(degistir(P, "  \"sonraki_kimlik\": 2\n", "  \"sonraki_kimlik\": 2, \"analizler\": []\n"));
        ASSERT_TRUE(a) << a.hata();
        EXPECT_TRUE(a->analizler.empty());
        EXPECT_EQ(model::belge_yaz(*a).find("analizler"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------------------------
// Kinds and sketches, read inside a one-feature document.

std::string kind_belgesi(const std::string& tur) {
    // `tur` is pasted in as raw text, which lets a row pass null, a number or an array in place of
    // the kind object.
    return "{\"surum\":1,\"ad\":\"a\",\"parcalar\":[{\"kimlik\":1,\"ad\":\"P\",\"renk\":[1,0,0],\"ozellikler\":["
           "{\"kimlik\":2,\"ad\":\"K\",\"tur\":" +
           tur + "}]}],\"sonraki_kimlik\":3}";
}

// An error gives nullopt, which compares unequal to any Tur, so callers can compare the result
// directly. `hata_metni` is written on failure and left alone on success.
std::optional<Tur> tur_oku(const std::string& tur, std::string* hata_metni = nullptr) {
    auto n = model::belge_oku(kind_belgesi(tur));
    if (!n) {
        if (hata_metni) *hata_metni = n.hata();
        return std::nullopt;
    }
    return n->parcalar.at(0).ozellikler.at(0).tur;
}

// Must stay equal to a default-constructed plane: the expected values below write this plane as
// {}.
const std::string kXy = "{\"o\":[0,0,0],\"n\":[0,0,1],\"x\":[1,0,0]}";
// Members without braces or tag, so that a row can put "t" before or after them, or add a
// duplicate. The three sizes are exact in binary, which makes plain equality enough.
const std::string kKutu = "\"konum\":" + kXy + ",\"en\":12.5,\"boy\":8,\"yukseklik\":0.25";

struct TurHataDurumu {
    std::string ad;
    std::string tur;
    std::string basi;  // the text before " at line"
};

class TurOkumaHatasi : public ::testing::TestWithParam<TurHataDurumu> {};

TEST_P(TurOkumaHatasi, Metin) {
    std::string h;
    ASSERT_FALSE(tur_oku(GetParam().tur, &h));
    const auto at = h.rfind(" at line ");
    ASSERT_NE(at, std::string::npos) << h;
    // A final '*' asks for a prefix comparison and is itself cut off; without it the whole text
    // before the position must match. The expected text must not be empty, since back() reads its
    // last character.
    if (GetParam().basi.back() == '*')  // a prefix only
        EXPECT_EQ(h.substr(0, GetParam().basi.size() - 1), GetParam().basi.substr(0, GetParam().basi.size() - 1)) << h;
    else
        EXPECT_EQ(h.substr(0, at), GetParam().basi);
}

// The order is part of the expected message, so a new or moved kind has to be changed here as
// well.
const std::string kTurler =
    "`Kutu`, `Silindir`, `Koni`, `Kure`, `Simit`, `Ekstruzyon`, `Dondurme`, `Delik`, `Radyus`, `Pah`, `Kabuk`, "
    "`DogrusalDesen`, `DaireselDesen`, `Ayna`, `Tasi`, `IceAktarilan`";
// The positions also serve as integer tags for sketch elements: counting from 0, 3 is Dikdortgen,
// and 6 is the first index refused.
const std::string kOgeler = "`Cizgi`, `Yay`, `Daire`, `Dikdortgen`, `Cokgen`, `Kanal`";

// An empty `oge` gives a sketch without elements. The closing brace must stay the last character:
// two tests cut it off to append a `yon` member.
std::string ekst(const std::string& oge) {
    return "{\"t\":\"Ekstruzyon\",\"taslak\":{\"duzlem\":" + kXy + ",\"ogeler\":[" + oge + "]},\"mesafe\":1}";
}

// The large numbers lie one past their type: 4294967296 is 2^32 for the unsigned counts,
// 2147483648 is 2^31 for the signed edge numbers. A fraction is a type error even when whole, as
// in 4.0, while a negative or too large integer is a value error. In array form the tag is not
// counted: ["Kure", plane] has length 1. An integer tag is refused for a kind but accepted for a
// sketch element. A three-number point is refused by its length, unlike a colour with a surplus
// number, which ends in "trailing characters".
INSTANTIATE_TEST_SUITE_P(
    Turler, TurOkumaHatasi,
    ::testing::Values(
        TurHataDurumu{"kucuk_harf_tur", "{\"t\":\"kutu\"," + kKutu + "}",
                      "unknown variant `kutu`, expected one of " + kTurler},
        TurHataDurumu{"T_etiket", "{\"T\":\"Kutu\"," + kKutu + "}", "missing field `t`"},
        TurHataDurumu{"t_iki_kez", "{\"t\":\"Kutu\",\"t\":\"Kutu\"," + kKutu + "}", "duplicate field `t`"},
        TurHataDurumu{"En", "{\"t\":\"Kutu\",\"konum\":" + kXy + ",\"En\":1,\"boy\":1,\"yukseklik\":1}",
                      "missing field `en`"},
        TurHataDurumu{"konum_ve_en_yok", "{\"t\":\"Kutu\",\"boy\":1,\"yukseklik\":1}", "missing field `konum`"},
        TurHataDurumu{"en_iki_kez", "{\"t\":\"Kutu\"," + kKutu + ",\"en\":3}", "duplicate field `en`"},
        TurHataDurumu{"adet_kesirli", "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":4.0}",
                      "invalid type: *"},
        TurHataDurumu{"adet_eksi", "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":-1}",
                      "invalid value: *"},
        TurHataDurumu{"adet_buyuk", "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":4294967296}",
                      "invalid value: *"},
        TurHataDurumu{"islem_kucuk_harf", "{\"t\":\"Kutu\"," + kKutu + ",\"islem\":\"cikar\"}",
                      "unknown variant `cikar`, expected one of `Ekle`, `Cikar`, `Kesisim`"},
        TurHataDurumu{"tur_tamsayi_etiket", "{\"t\":0," + kKutu + "}", "invalid type: *"},
        TurHataDurumu{"tur_null", "null", "invalid type: *"},
        TurHataDurumu{"ozellik_kesirli",
                      "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":4,\"ozellik\":1.5}",
                      "invalid type: *"},
        TurHataDurumu{"kenarlar_buyuk", "{\"t\":\"Radyus\",\"yaricap\":1,\"kenarlar\":[2147483648]}",
                      "invalid value: *"},
        TurHataDurumu{"kenarlar_null", "{\"t\":\"Radyus\",\"yaricap\":1,\"kenarlar\":null}", "invalid type: *"},
        TurHataDurumu{"en_null", "{\"t\":\"Kutu\",\"konum\":" + kXy + ",\"en\":null,\"boy\":1,\"yukseklik\":1}",
                      "invalid type: *"},
        TurHataDurumu{"kaynak_sayi", "{\"t\":\"IceAktarilan\",\"ek\":0,\"kaynak\":5}", "invalid type: *"},
        // Sketch elements.
        TurHataDurumu{"cokgen_kenar_yok", ekst("{\"t\":\"Cokgen\",\"m\":[0,0],\"r\":1}"), "missing field `kenar`"},
        TurHataDurumu{"cokgen_kenar_kesirli", ekst("{\"t\":\"Cokgen\",\"m\":[0,0],\"r\":1,\"kenar\":6.0}"),
                      "invalid type: *"},
        TurHataDurumu{"cokgen_kenar_eksi", ekst("{\"t\":\"Cokgen\",\"m\":[0,0],\"r\":1,\"kenar\":-1}"),
                      "invalid value: *"},
        TurHataDurumu{"cokgen_kenar_buyuk", ekst("{\"t\":\"Cokgen\",\"m\":[0,0],\"r\":1,\"kenar\":4294967296}"),
                      "invalid value: *"},
        TurHataDurumu{"oge_t_6", ekst("{\"t\":6,\"a\":[0,0],\"b\":[1,1]}"),
                      "invalid value: integer `6`, expected variant index 0 <= i < 6"},
        TurHataDurumu{"oge_kucuk_harf", ekst("{\"t\":\"cizgi\",\"a\":[0,0],\"b\":[1,1]}"),
                      "unknown variant `cizgi`, expected one of " + kOgeler},
        TurHataDurumu{"yay_r_bit_yok", ekst("{\"t\":\"Yay\",\"m\":[0,0],\"bas\":0}"), "missing field `r`"},
        TurHataDurumu{"nokta_uc", ekst("{\"t\":\"Cizgi\",\"a\":[1,2,3],\"b\":[1,1]}"),
                      "invalid length 3, expected an array of length 2"},
        TurHataDurumu{"vektor_iki",
                      "{\"t\":\"Ekstruzyon\",\"taslak\":{\"duzlem\":{\"o\":[0,0,0],\"n\":[0,0],\"x\":[1,0,0]},"
                      "\"ogeler\":[]},\"mesafe\":1}",
                      "invalid length 2, expected an array of length 3"},
        TurHataDurumu{"oge_sayi", ekst("5"), "invalid type: integer `5`, expected internally tagged enum TaslakOge"},
        TurHataDurumu{"duzlem_metin", "{\"t\":\"Ayna\",\"duzlem\":\"xy\"}",
                      "invalid type: string \"xy\", expected struct Eksen"},
        TurHataDurumu{"taslak_dizi_kisa", "{\"t\":\"Ekstruzyon\",\"taslak\":[" + kXy + "],\"mesafe\":1}",
                      "invalid length 1, expected struct Taslak with 2 elements"},
        TurHataDurumu{"tur_dizi_kisa", "[\"Kure\"," + kXy + "]",
                      "invalid length 1, expected struct variant Tur::Kure with 3 elements"},
        TurHataDurumu{"tur_sayi", "7", "invalid type: integer `7`, expected internally tagged enum Tur"},
        TurHataDurumu{"oge_dizi_kisa", ekst("[\"Cizgi\",[0,0]]"),
                      "invalid length 1, expected struct variant TaslakOge::Cizgi with 2 elements"},
        TurHataDurumu{"oge_t_iki_kez", ekst("{\"t\":\"Cizgi\",\"a\":[0,0],\"t\":\"Cizgi\",\"b\":[1,1]}"),
                      "duplicate field `t`"},
        TurHataDurumu{"oge_t_yok", ekst("{\"a\":[0,0],\"b\":[1,1]}"), "missing field `t`"}),
    [](const auto& bilgi) { return bilgi.param.ad; });

TEST(TurOku, BastirmaBayragiOlmayanOzellikBastirilmamisCokgenAcisiGeriYazilir) {
    // Neither `bastirildi` nor `aci` is given: the first is read as false, and the second becomes
    // 0 and is written out. The whole numbers come back as 5.0 and 3.0 because those fields are
    // floating point, while `kenar` stays 6.
    auto n = model::belge_oku(kind_belgesi(ekst("{\"t\":\"Cokgen\",\"m\":[5,5],\"r\":3,\"kenar\":6}")));
    ASSERT_TRUE(n) << n.hata();
    EXPECT_FALSE(n->parcalar[0].ozellikler[0].bastirildi);
    EXPECT_NE(model::belge_yaz(*n).find("{\"t\":\"Cokgen\",\"m\":[5.0,5.0],\"r\":3.0,\"kenar\":6,\"aci\":0.0}"),
              std::string::npos);
}

TEST(TurOku, BilinmeyenYonKelimesi) {
    std::string h;
    // Dropping the last brace of the extrusion leaves room for one more member before a new brace
    // closes it.
    ASSERT_FALSE(tur_oku(ekst("").substr(0, ekst("").size() - 1) + ",\"yon\":\"normal\"}", &h));
    EXPECT_EQ(h.substr(0, h.rfind(" at line ")),
              "unknown variant `normal`, expected one of `Normal`, `Ters`, `Simetrik`");
}

struct TurDegerDurumu {
    std::string ad;
    std::string tur;
    Tur beklenen;
};

class TurOkuma : public ::testing::TestWithParam<TurDegerDurumu> {};

TEST_P(TurOkuma, Deger) {
    std::string h;
    const auto t = tur_oku(GetParam().tur, &h);
    ASSERT_TRUE(t) << h;
    EXPECT_EQ(*t, GetParam().beklenen);
}

// The texts without `islem` are compared with this value, so Ekle must remain the reader's
// default.
const Tur kKutuDegeri = Tur::Kutu{{}, 12.5, 8.0, 0.25, model::Islem::Ekle};
Tur kutu_islem(model::Islem i) {
    Tur t = kKutuDegeri;
    // `al` cannot be null here, because the copy holds a Kutu.
    t.al<Tur::Kutu>()->islem = i;
    return t;
}
// Mirrors ekst: the default plane, one element and a distance of 1. A change to either has to be
// made in both.
Tur tek_ogeli(model::TaslakOge oge) { return Tur::Ekstruzyon{model::Taslak{{}, {std::move(oge)}}, 1.0}; }

// The accepted spellings of one value: the tag may stand last, an enum word may be an object
// holding null or {}, and a record may be an array starting with its tag, where trailing defaults
// can be left out. `r` belongs to other elements, so a Cizgi skips it as unknown.
// 18446744073709551615 is 2^64 - 1, which a double could not hold exactly. The lowest edge number
// is written -2147483647 - 1 because 2147483648 does not fit an int, and its negation would be a
// wider type that braces refuse to narrow.
INSTANTIATE_TEST_SUITE_P(
    Turler, TurOkuma,
    ::testing::Values(
        TurDegerDurumu{"kutu", "{\"t\":\"Kutu\"," + kKutu + "}", kKutuDegeri},
        TurDegerDurumu{"t_sonda", "{" + kKutu + ",\"t\":\"Kutu\"}", kKutuDegeri},
        TurDegerDurumu{"en_tamsayi", "{\"t\":\"Kutu\",\"konum\":" + kXy + ",\"en\":12,\"boy\":8,\"yukseklik\":0.25}",
                       Tur::Kutu{{}, 12.0, 8.0, 0.25}},
        TurDegerDurumu{"islem_nesne_null", "{\"t\":\"Kutu\"," + kKutu + ",\"islem\":{\"Cikar\":null}}",
                       kutu_islem(model::Islem::Cikar)},
        TurDegerDurumu{"islem_nesne_bos", "{\"t\":\"Kutu\"," + kKutu + ",\"islem\":{\"Cikar\":{}}}",
                       kutu_islem(model::Islem::Cikar)},
        TurDegerDurumu{"kutu_dizi", "[\"Kutu\"," + kXy + ",12.5,8.0,0.25]", kKutuDegeri},
        TurDegerDurumu{"kutu_dizi_islem", "[\"Kutu\"," + kXy + ",12.5,8.0,0.25,\"Kesisim\"]",
                       kutu_islem(model::Islem::Kesisim)},
        TurDegerDurumu{"adet_4", "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":4}",
                       Tur::DogrusalDesen{{1, 0, 0}, 1, 4, std::nullopt}},
        TurDegerDurumu{"ozellik_null", "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":4,\"ozellik\":null}",
                       Tur::DogrusalDesen{{1, 0, 0}, 1, 4, std::nullopt}},
        TurDegerDurumu{"ozellik_7", "{\"t\":\"DogrusalDesen\",\"yon\":[1,0,0],\"aralik\":1,\"adet\":4,\"ozellik\":7}",
                       Tur::DogrusalDesen{{1, 0, 0}, 1, 4, 7}},
        TurDegerDurumu{"yon_nesne", ekst("").substr(0, ekst("").size() - 1) + ",\"yon\":{\"Ters\":{}}}",
                       Tur::Ekstruzyon{model::Taslak{}, 1.0, model::Yon::Ters}},
        TurDegerDurumu{"kenarlar", "{\"t\":\"Radyus\",\"yaricap\":1,\"kenarlar\":[-2147483648,0,2147483647]}",
                       Tur::Radyus{1, {-2147483647 - 1, 0, 2147483647}}},
        TurDegerDurumu{"cokgen_aci_yok", ekst("{\"t\":\"Cokgen\",\"m\":[5,5],\"r\":3,\"kenar\":6}"),
                       tek_ogeli(model::TaslakOge::Cokgen{{5, 5}, 3, 6, 0.0})},
        TurDegerDurumu{"oge_t_3", ekst("{\"t\":3,\"a\":[0,0],\"b\":[1,1]}"),
                       tek_ogeli(model::TaslakOge::Dikdortgen{{0, 0}, {1, 1}})},
        TurDegerDurumu{"oge_t_sonda", ekst("{\"a\":[0,0],\"b\":[1,1],\"t\":\"Cizgi\"}"),
                       tek_ogeli(model::TaslakOge::Cizgi{{0, 0}, {1, 1}})},
        TurDegerDurumu{"cizgi_fazla_r", ekst("{\"t\":\"Cizgi\",\"a\":[0,0],\"r\":5,\"b\":[1,1]}"),
                       tek_ogeli(model::TaslakOge::Cizgi{{0, 0}, {1, 1}})},
        TurDegerDurumu{"oge_dizi", ekst("[\"Yay\",[0,0],2,10,20]"),
                       tek_ogeli(model::TaslakOge::Yay{{0, 0}, 2, 10, 20})},
        TurDegerDurumu{"kenar_buyuk", ekst("{\"t\":\"Cokgen\",\"m\":[0,0],\"r\":1,\"kenar\":4294967295}"),
                       tek_ogeli(model::TaslakOge::Cokgen{{0, 0}, 1, 4294967295u, 0})},
        TurDegerDurumu{"ice_aktarilan", "{\"kaynak\":\"a.step\",\"ek\":18446744073709551615,\"t\":\"IceAktarilan\"}",
                       Tur::IceAktarilan{18446744073709551615ull, "a.step"}}),
    [](const auto& bilgi) { return bilgi.param.ad; });

TEST(TurOku, YazilmisVarsayilanlarVeEksikUyelerAyniOkunur) {
    const Tur turler[] = {Tur::Ekstruzyon{model::Taslak{}, 10.0},
                          Tur::DogrusalDesen{{1, 0, 0}, 30, 3, std::nullopt},
                          Tur::DaireselDesen{{0, 0, 0}, {0, 0, 1}, 4, 360, std::nullopt}};
    for (const Tur& t : turler) {
        std::string yazili;
        model::json_yaz(t, yazili);
        EXPECT_EQ(tur_oku(yazili), t) << yazili;
        std::string kisa = yazili;
        // These are the members that may be absent. The leading comma goes with the member, so the
        // remaining text is still valid JSON as long as another member stands before it.
        for (const std::string uye : {",\"yon\":\"Normal\"", ",\"islem\":\"Ekle\"", ",\"ozellik\":null"}) {
            const auto i = kisa.find(uye);
            if (i != std::string::npos) kisa.erase(i, uye.size());
        }
        // Makes sure something was removed; otherwise the next line would just repeat the check of
        // the full text.
        ASSERT_NE(kisa, yazili);
        EXPECT_EQ(tur_oku(kisa), t) << kisa;
    }
}

// ---------------------------------------------------------------------------------------------
// Records given as arrays.

TEST(BelgeJsonOku, DiziOlarakKayitlar) {
    const auto belge = [](const std::string& parca) {
        return "{\"surum\":1,\"ad\":\"a\",\"parcalar\":[" + parca + "],\"sonraki_kimlik\":3}";
    };
    // The number is the position at which a required element was missing, not the length of the
    // array. Three elements are given; the fourth, visibility, has a default and is passed over,
    // and the fifth, the feature list, has none, which gives 4. The feature [2,"K"] below is
    // refused at 3 in the same way.
    EXPECT_EQ(govde(belge("[1,\"P\",[1,0,0]]")), "invalid length 4, expected struct Parca with 5 elements");
    {
        auto n = model::belge_oku(belge("[1,\"P\",[1,0,0],true,[]]"));
        ASSERT_TRUE(n) << n.hata();
        EXPECT_EQ(n->parcalar[0], (model::Parca{1, "P", {1, 0, 0}, true, {}}));
    }
    {
        // The two forms can be mixed: here the part and its feature are arrays while the kind
        // inside is an object. The feature's elements are id, name, suppressed flag and kind.
        auto n = model::belge_oku(belge("[1,\"P\",[1,0,0],false,[[2,\"K\",true,{\"t\":\"Ayna\",\"duzlem\":" + kXy + "}]]]"));
        ASSERT_TRUE(n) << n.hata();
        EXPECT_FALSE(n->parcalar[0].gorunur);
        EXPECT_EQ(n->parcalar[0].ozellikler[0], (model::Ozellik{2, "K", true, Tur::Ayna{}}));
    }
    EXPECT_EQ(govde(belge("[1,\"P\",[1,0,0],true,[[2,\"K\"]]]")),
              "invalid length 3, expected struct Ozellik with 4 elements");
    // A sixth element is refused rather than skipped, unlike an unknown member of an object.
    EXPECT_EQ(govde(belge("[1,\"P\",[1,0,0],true,[],5]")), "trailing characters");
    {
        // Five of six elements are enough, because the last one may be absent; without the fifth,
        // the next id, reading fails at length 4.
        auto n = model::belge_oku("[1,\"a\",\"cm\",[],9]");
        ASSERT_TRUE(n) << n.hata();
        EXPECT_EQ(n->birim, "cm");
        EXPECT_EQ(n->sonraki_kimlik, 9u);
    }
    EXPECT_EQ(govde("[1,\"a\",\"cm\",[]]"), "invalid length 4, expected struct Belge with 6 elements");
    // A value of the wrong shape is named along with the record expected at that level, from the
    // document down to the feature.
    EXPECT_EQ(govde("true"), "invalid type: boolean `true`, expected struct Belge");
    EXPECT_EQ(govde(belge("\"P\"")), "invalid type: string \"P\", expected struct Parca");
    EXPECT_EQ(govde(belge("[1,\"P\",[1,0,0],true,[null]]")), "invalid type: null, expected struct Ozellik");
}

// ---------------------------------------------------------------------------------------------
// Malformed input: always a text, never a crash, never anything partial.

TEST(BelgeJsonOku, SozdizimiVeSinirMetinleri) {
    // An empty `basi` leaves the wording open and asks just for an error with a position. The row
    // of 100,000 brackets must meet the nesting limit before recursion can use up the stack; 1e999
    // exceeds a double; \xFF cannot occur in UTF-8.
    const struct {
        std::string girdi, basi;
    } durumlar[] = {
        {"", ""},
        {"{\"surum\":1", ""},
        {std::string(100000, '['), "recursion limit exceeded at line 1 column "},
        {"{\"surum\":1e999}", "number overflow parsing '1e999' at line 1 column "},
        {"{\"ad\":\"a\xFF\"}", ""},
        {"{\"surum\":1,}", ""},
    };
    for (const auto& d : durumlar) {
        const std::string h = hata(d.girdi);
        // Needed because an empty `basi` would also match the marker of a successful read.
        ASSERT_NE(h, "<okundu>");
        EXPECT_EQ(h.substr(0, d.basi.size()), d.basi) << h;
        EXPECT_NE(h.find(" at line "), std::string::npos) << h;
    }
    EXPECT_NE(hata("").find(" at line 1 column 1"), std::string::npos) << hata("");
}

TEST(BelgeJsonOku, HerOnekVeBaytCevirmeMetinYaDaBelgeVerir) {
    model::Belge b;
    b.parcalar.push_back(model::Parca{1, "Parça", {0.5f, 0.25f, 1.0f}, true, {}});
    // The pattern that follows refers to this feature by its id, 2, so the text holds a sketch
    // element, an optional reference and both values of the suppressed flag.
    b.parcalar[0].ozellikler.push_back({2, "E", false, tek_ogeli(model::TaslakOge::Kanal{{0, 0}, {4, 1}, 2})});
    b.parcalar[0].ozellikler.push_back({3, "D", true, Tur::DaireselDesen{{0, 0, 0}, {0, 0, 1}, 4, 360, 2}});
    const std::string yazi = model::belge_yaz(b);
    // No proper prefix may be read as a document. This relies on the writer ending with the
    // closing brace: after a final line feed, the prefix without it would be complete.
    for (std::size_t n = 0; n < yazi.size(); ++n) EXPECT_FALSE(model::belge_oku(yazi.substr(0, n))) << n;
    ASSERT_TRUE(model::belge_oku(yazi));

    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same 3000 damaged
    // texts in each run, so a failure can be repeated.
    std::uint32_t tohum = 12345;
    const auto rastgele = [&] { return tohum = tohum * 1664525u + 1013904223u; };
    for (int i = 0; i < 3000; ++i) {
        std::string s = yazi;
        const int kac = 1 + static_cast<int>(rastgele() % 3);
        // The right side is evaluated first, so the byte is drawn before its position. It comes
        // from the top eight bits because the low bits of such a generator repeat after short
        // periods. Positions may coincide, so fewer than `kac` bytes can change.
        for (int k = 0; k < kac; ++k) s[rastgele() % s.size()] = static_cast<char>(rastgele() >> 24);
        auto n = model::belge_oku(s);
        // Success is allowed, since a changed letter in a name or a changed digit can still give a
        // valid document. What is required is that reading returns, and that a refusal tells its
        // position.
        if (!n) {
            EXPECT_NE(n.hata().find(" at line "), std::string::npos) << n.hata();
        }
    }
}

}  // namespace
