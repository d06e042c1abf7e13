// The document JSON writer: exact bytes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model.h"

namespace {

using model::Tur;

// Gives each call its own empty buffer, because `json_yaz` writes into a string owned by the
// caller. The result then holds one kind's bytes and nothing from an earlier case.
std::string tur_metni(const Tur& t) {
    std::string s;
    model::json_yaz(t, s);
    return s;
}

// An empty document has no "analizler" key at all, while "parcalar" is still written as an empty
// array.
TEST(BelgeJsonYaz, BosBelge) {
    const std::string s = model::belge_yaz(model::Belge{});
    EXPECT_EQ(s, "{\"surum\":1,\"ad\":\"Adsız\",\"birim\":\"mm\",\"parcalar\":[],\"sonraki_kimlik\":1}");
    // `size()` counts bytes, not letters: the text has 70 characters, and the ı in "Adsız" takes
    // two bytes in UTF-8, which makes 71.
    EXPECT_EQ(s.size(), 71u);
    EXPECT_EQ(model::Belge::varsayilan(), model::Belge{});
}

TEST(BelgeJsonYaz, ParcaVeAnalizliBelge) {
    model::Belge b;
    // The colour components are floats and must be printed as floats. Widened to double first,
    // 0.7f would come out as 0.699999988079071 instead of 0.7.
    b.parcalar.push_back(model::Parca{1, "Parça 1", {0.62f, 0.7f, 0.8f}, true, {}});
    // Set by hand because pushing straight into the vectors does not advance the counter. Ids 1
    // and 2 go to the part and the analysis, so 3 is the next free one.
    b.sonraki_kimlik = 3;
    b.analizler.push_back(tanim::Analiz::yeni(2, tanim::AnalizTuru::statik, 1));
    const std::string s = model::belge_yaz(b);
    EXPECT_EQ(s,
              "{\"surum\":1,\"ad\":\"Adsız\",\"birim\":\"mm\",\"parcalar\":[{\"kimlik\":1,\"ad\":\"Parça 1\","
              "\"renk\":[0.62,0.7,0.8],\"gorunur\":true,\"ozellikler\":[]}],\"sonraki_kimlik\":3,\"analizler\":["
              "{\"kimlik\":2,\"ad\":\"Doğrusal statik\",\"tur\":\"statik\",\"parca\":1,\"malzeme\":{\"ad\":"
              "\"Yapı çeliği S235\",\"e\":210000.0,\"nu\":0.3,\"yogunluk\":7850.0,\"akma\":235.0,"
              "\"iletkenlik\":50.0},\"kosullar\":[],\"ag\":{\"boyut\":0.0,\"incelik\":3},\"mod_sayisi\":6}]}");
    // Six letters outside ASCII (ı, ç and ğ, two of each) take two bytes apiece, so this count
    // also catches a change in the text's encoding.
    EXPECT_EQ(s.size(), 398u);

    // Two analyses are separated by one comma.
    b.analizler.push_back(tanim::Analiz::yeni(4, tanim::AnalizTuru::modal, 1));
    const std::string iki = model::belge_yaz(b);
    EXPECT_NE(iki.find("\"mod_sayisi\":6},{\"kimlik\":4,"), std::string::npos) << iki;
    // The tail runs from the last analysis's "mod_sayisi" value to the end of the document, so a
    // comma after the final element would show here.
    EXPECT_EQ(iki.substr(iki.size() - 4), "6}]}");
}

// Real fields given whole numbers still get a decimal part (radius 3 becomes 3.0), while the
// integer side count stays a bare 6. The default `Eksen` supplies the plane: origin at zero,
// normal along z, x axis along x.
TEST(BelgeJsonYaz, XyUzerindeCizgiVeAltigenliTaslak) {
    const model::Taslak t{model::Eksen{},
                          {model::TaslakOge::Cizgi{{0, 0}, {10, 0}}, model::TaslakOge::Cokgen{{5, 5}, 3, 6, 0}}};
    std::string s;
    model::json_yaz(t, s);
    EXPECT_EQ(s,
              "{\"duzlem\":{\"o\":[0.0,0.0,0.0],\"n\":[0.0,0.0,1.0],\"x\":[1.0,0.0,0.0]},\"ogeler\":["
              "{\"t\":\"Cizgi\",\"a\":[0.0,0.0],\"b\":[10.0,0.0]},"
              "{\"t\":\"Cokgen\",\"m\":[5.0,5.0],\"r\":3.0,\"kenar\":6,\"aci\":0.0}]}");
    EXPECT_EQ(s.size(), 177u);
}

// One case of the parameterised suite. `ad` also becomes the test's name suffix, so it must be
// unique and use only characters GoogleTest accepts in names.
struct TurDurumu {
    std::string ad;
    Tur tur;
    std::string beklenen;
};

class TurYaz : public ::testing::TestWithParam<TurDurumu> {};

TEST_P(TurYaz, TamBaytlar) { EXPECT_EQ(tur_metni(GetParam().tur), GetParam().beklenen); }

// The JSON of a default plane, shared by the cases that leave theirs as `{}`. It is a
// `std::string` rather than a literal so that `+` can join it to the literals around it.
const std::string kXy = "{\"o\":[0.0,0.0,0.0],\"n\":[0.0,0.0,1.0],\"x\":[1.0,0.0,0.0]}";

// Trailing fields left out of an initialiser show the defaults: `Ekle` for the operation, `Normal`
// for the direction. An absent source feature is written as null, and 18446744073709551615, the
// largest 64-bit unsigned value, must keep every digit, which a detour through double would lose.
// The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int. The lambda
// at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Turler, TurYaz,
    ::testing::Values(
        TurDurumu{"kutu", Tur::Kutu{{}, 12.5, 8.0, 0.25, model::Islem::Cikar},
                  "{\"t\":\"Kutu\",\"konum\":" + kXy +
                      ",\"en\":12.5,\"boy\":8.0,\"yukseklik\":0.25,\"islem\":\"Cikar\"}"},
        TurDurumu{"ekstruzyon_varsayilan", Tur::Ekstruzyon{model::Taslak{}, 10.0},
                  "{\"t\":\"Ekstruzyon\",\"taslak\":{\"duzlem\":" + kXy +
                      ",\"ogeler\":[]},\"mesafe\":10.0,\"yon\":\"Normal\",\"islem\":\"Ekle\"}"},
        TurDurumu{"dogrusal_desen", Tur::DogrusalDesen{{1, 0, 0}, 30.0, 3, std::nullopt},
                  "{\"t\":\"DogrusalDesen\",\"yon\":[1.0,0.0,0.0],\"aralik\":30.0,\"adet\":3,\"ozellik\":null}"},
        TurDurumu{"dairesel_desen", Tur::DaireselDesen{{0, 0, 0}, {0, 0, 1}, 4, 360.0, std::nullopt},
                  "{\"t\":\"DaireselDesen\",\"nokta\":[0.0,0.0,0.0],\"eksen\":[0.0,0.0,1.0],\"adet\":4,"
                  "\"toplam_aci\":360.0,\"ozellik\":null}"},
        TurDurumu{"dairesel_desen_kaynakli", Tur::DaireselDesen{{0, 0, 0}, {0, 0, 1}, 4, 90.0, 18446744073709551615ull},
                  "{\"t\":\"DaireselDesen\",\"nokta\":[0.0,0.0,0.0],\"eksen\":[0.0,0.0,1.0],\"adet\":4,"
                  "\"toplam_aci\":90.0,\"ozellik\":18446744073709551615}"},
        TurDurumu{"silindir", Tur::Silindir{{}, 5, 20, model::Islem::Kesisim},
                  "{\"t\":\"Silindir\",\"konum\":" + kXy + ",\"yaricap\":5.0,\"yukseklik\":20.0,\"islem\":\"Kesisim\"}"},
        TurDurumu{"koni", Tur::Koni{{}, 5, 0, 7},
                  "{\"t\":\"Koni\",\"konum\":" + kXy + ",\"r1\":5.0,\"r2\":0.0,\"yukseklik\":7.0,\"islem\":\"Ekle\"}"},
        TurDurumu{"kure", Tur::Kure{{}, 2}, "{\"t\":\"Kure\",\"konum\":" + kXy + ",\"yaricap\":2.0,\"islem\":\"Ekle\"}"},
        TurDurumu{"simit", Tur::Simit{{}, 20, 2.5},
                  "{\"t\":\"Simit\",\"konum\":" + kXy + ",\"buyuk\":20.0,\"kucuk\":2.5,\"islem\":\"Ekle\"}"},
        TurDurumu{"dondurme", Tur::Dondurme{model::Taslak{}, {0, -1}, {0, 1}, 270, model::Islem::Cikar},
                  "{\"t\":\"Dondurme\",\"taslak\":{\"duzlem\":" + kXy +
                      ",\"ogeler\":[]},\"eksen_nokta\":[0.0,-1.0],\"eksen_yon\":[0.0,1.0],\"aci\":270.0,"
                      "\"islem\":\"Cikar\"}"},
        TurDurumu{"ekstruzyon_simetrik", Tur::Ekstruzyon{model::Taslak{}, 4, model::Yon::Simetrik},
                  "{\"t\":\"Ekstruzyon\",\"taslak\":{\"duzlem\":" + kXy +
                      ",\"ogeler\":[]},\"mesafe\":4.0,\"yon\":\"Simetrik\",\"islem\":\"Ekle\"}"},
        TurDurumu{"delik", Tur::Delik{{}, 1, -2, 6.5, 10},
                  "{\"t\":\"Delik\",\"duzlem\":" + kXy + ",\"x\":1.0,\"y\":-2.0,\"cap\":6.5,\"derinlik\":10.0}"},
        TurDurumu{"radyus", Tur::Radyus{1.5, {1, -4, 2147483647, -2147483647 - 1}},
                  "{\"t\":\"Radyus\",\"yaricap\":1.5,\"kenarlar\":[1,-4,2147483647,-2147483648]}"},
        TurDurumu{"pah_bos", Tur::Pah{0.75, {}}, "{\"t\":\"Pah\",\"mesafe\":0.75,\"kenarlar\":[]}"},
        TurDurumu{"kabuk", Tur::Kabuk{2, {3}}, "{\"t\":\"Kabuk\",\"kalinlik\":2.0,\"yuzler\":[3]}"},
        TurDurumu{"ayna", Tur::Ayna{}, "{\"t\":\"Ayna\",\"duzlem\":" + kXy + "}"},
        TurDurumu{"tasi", Tur::Tasi{{10, 0, -5}, {0, 1, 0}, 45},
                  "{\"t\":\"Tasi\",\"oteleme\":[10.0,0.0,-5.0],\"eksen\":[0.0,1.0,0.0],\"aci\":45.0}"},
        TurDurumu{"ice_aktarilan", Tur::IceAktarilan{0, "a\"b\\c.step"},
                  "{\"t\":\"IceAktarilan\",\"ek\":0,\"kaynak\":\"a\\\"b\\\\c.step\"}"}),
    [](const auto& bilgi) { return bilgi.param.ad; });

TEST(BelgeJsonYaz, HerTurdenTaslakOgeleri) {
    using model::TaslakOge;
    // The values are written as given: the arc from 300 to 30 is not normalised, and the
    // rectangle's corners (10,5) and (0,0) are not put in order.
    const model::Taslak t{model::Eksen{},
                          {TaslakOge::Yay{{1, 2}, 3.5, 300, 30}, TaslakOge::Daire{{-4, 5.5}, 1},
                           TaslakOge::Dikdortgen{{10, 5}, {0, 0}}, TaslakOge::Kanal{{0, 0}, {10, 0}, 4}}};
    std::string s;
    model::json_yaz(t, s);
    EXPECT_EQ(s, "{\"duzlem\":" + kXy +
                     ",\"ogeler\":[{\"t\":\"Yay\",\"m\":[1.0,2.0],\"r\":3.5,\"bas\":300.0,\"bit\":30.0},"
                     "{\"t\":\"Daire\",\"m\":[-4.0,5.5],\"r\":1.0},"
                     "{\"t\":\"Dikdortgen\",\"a\":[10.0,5.0],\"b\":[0.0,0.0]},"
                     "{\"t\":\"Kanal\",\"a\":[0.0,0.0],\"b\":[10.0,0.0],\"genislik\":4.0}]}");
}

TEST(BelgeJsonYaz, OzellikListesi) {
    const std::vector<model::Ozellik> liste{{2, "Kutu 1", false, Tur::Kutu{{}, 50, 30, 20}}};
    std::string s;
    model::ozellikleri_yaz(liste, s);
    EXPECT_EQ(s, "[{\"kimlik\":2,\"ad\":\"Kutu 1\",\"bastirildi\":false,\"tur\":{\"t\":\"Kutu\",\"konum\":" + kXy +
                     ",\"en\":50.0,\"boy\":30.0,\"yukseklik\":20.0,\"islem\":\"Ekle\"}}]");
    EXPECT_EQ(s.size(), 183u);

    // Starts non-empty so that a writer which cleared or replaced its target would fail; an empty
    // list must still add its brackets.
    std::string bos = "x";
    model::ozellikleri_yaz(std::vector<model::Ozellik>{}, bos);
    EXPECT_EQ(bos, "x[]");  // appends
}

// The shared number rule, seen through a kind's double field.
struct SayiDurumu {
    double deger;
    std::string metin;
};

TEST(BelgeJsonYaz, SayilarOrtakSayiKuralinaUyar) {
    // The rows sit on both sides of each change of notation. Plain decimals run from 0.00001 up to
    // 9999999999999998.0; 1e16 and 1e-6 already use an exponent, with a plus sign when positive
    // and no zero padding. Whole numbers in plain form get ".0", digits are the fewest that read
    // back to the same double, negative zero keeps its sign, and NaN and the infinities become
    // null because JSON has no form for them.
    const SayiDurumu durumlar[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {100, "100.0"},
        {210000, "210000.0"},
        {12.5, "12.5"},
        {0.25, "0.25"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {-9.81, "-9.81"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e-5, "0.00001"},
        {0.000099999, "0.000099999"},
        {0.000015, "0.000015"},
        {1e-6, "1e-6"},
        {2.5e-6, "2.5e-6"},
        {1.5e-7, "1.5e-7"},
        {1.23456789e28, "1.23456789e+28"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    // `Pah` with an empty edge list has the number as its only varying part, so a mismatch points
    // at the number rule.
    for (const SayiDurumu& d : durumlar)
        EXPECT_EQ(tur_metni(Tur::Pah{d.deger, {}}), "{\"t\":\"Pah\",\"mesafe\":" + d.metin + ",\"kenarlar\":[]}")
            << d.metin;
}

TEST(BelgeJsonYaz, RenklerEnKisaTekDuyarlikliBasamaklarlaYazilir) {
    model::Belge b;
    b.parcalar.push_back(model::Parca{1, "P", {0.62f, 0.7f, 0.8f}, true, {}});
    // FLT_MAX is the sharpest check of single precision: as a double it would need
    // 3.4028234663852886e+38. The expected "sonraki_kimlik" stays 1 although ids 1 and 2 are in
    // use, since the writer copies the stored counter and does not derive it from the parts.
    b.parcalar.push_back(model::Parca{2, "Q", {FLT_MAX, 0.0f, -0.0f}, false, {}});
    EXPECT_EQ(model::belge_yaz(b),
              "{\"surum\":1,\"ad\":\"Adsız\",\"birim\":\"mm\",\"parcalar\":["
              "{\"kimlik\":1,\"ad\":\"P\",\"renk\":[0.62,0.7,0.8],\"gorunur\":true,\"ozellikler\":[]},"
              "{\"kimlik\":2,\"ad\":\"Q\",\"renk\":[3.4028235e+38,0.0,-0.0],\"gorunur\":false,\"ozellikler\":[]}"
              "],\"sonraki_kimlik\":1}");
}

// The shared string rule, seen through a feature name; invalid UTF-8 becomes U+FFFD.
TEST(BelgeJsonYaz, MetinlerOrtakKacisKuralinaUyar) {
    const struct {
        std::string girdi, cikti;
    } durumlar[] = {
        {"\"\\", "\\\"\\\\"},
        {"\x08\x09\x0A\x0C\x0D", "\\b\\t\\n\\f\\r"},
        {std::string("\x01") + "\x1F", "\\u0001\\u001f"},
        {"/\x7Fğ", "/\x7Fğ"},
        {"ab\xFF" "cd", "ab\xEF\xBF\xBD" "cd"},
        {"\xE2\x82x", "\xEF\xBF\xBDx"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string("a\0b", 3), "a\\u0000b"},
    };
    for (const auto& d : durumlar) {
        std::string s;
        // The feature is suppressed here, which covers the true value of "bastirildi";
        // `OzellikListesi` covers false.
        model::ozellikleri_yaz(std::vector<model::Ozellik>{{1, d.girdi, true, Tur::Ayna{}}}, s);
        EXPECT_EQ(s, "[{\"kimlik\":1,\"ad\":\"" + d.cikti + "\",\"bastirildi\":true,\"tur\":{\"t\":\"Ayna\",\"duzlem\":" +
                         kXy + "}}]")
            << d.cikti;
    }
}

}  // namespace
