// The native file image: writing, golden container fields, the reader's checks and limits.
#include "dosya.h"
#include "dosya_ornek.h"
#include "model_ornek.h"
#include "olcum.h"
#include "sifir_akisi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dosya_test;

namespace {

const std::string kBosBelge =
    R"({"surum":1,"ad":"Adsız","birim":"mm","parcalar":[],"sonraki_kimlik":1})";

model::PaylasilanBaytlar paylas(Baytlar b) { return std::make_shared<const Baytlar>(std::move(b)); }

// A section of a hand-made image.
struct Bolum {
    std::string etiket;
    Baytlar yuk;
};

// An image built by hand: header, the sections, `ara`, then the CRC of everything before it.
// The count defaults to the number of sections.
Baytlar goruntu(const std::vector<Bolum>& bolumler, std::uint32_t surum = 1,
                std::optional<std::uint32_t> sayi = std::nullopt, const Baytlar& ara = {}) {
    Baytlar b = baytlar("TAVRINCD");
    le_ekle(b, surum, 4);
    le_ekle(b, sayi.value_or(static_cast<std::uint32_t>(bolumler.size())), 4);
    for (const Bolum& bl : bolumler) {
        b.insert(b.end(), bl.etiket.begin(), bl.etiket.end());
        le_ekle(b, bl.yuk.size(), 8);
        b.insert(b.end(), bl.yuk.begin(), bl.yuk.end());
    }
    b.insert(b.end(), ara.begin(), ara.end());
    le_ekle(b, dosya::crc32(b), 4);
    return b;
}

// The CRC trailer recomputed after a field was changed by hand.
void crc_duzelt(Baytlar& b) {
    le_yaz(b, b.size() - 4, dosya::crc32(std::span(b).first(b.size() - 4)), 4);
}

Bolum belge_bolumu(std::string_view json) { return {"BELG", saklanan(json)}; }

// A document whose part 1 holds one imported-body feature on each blob of `ekler`; with
// `bastirilan`, one more part holds a suppressed feature on that blob.
model::Belge baglayan_belge(const std::vector<std::uint64_t>& ekler,
                            std::optional<std::uint64_t> bastirilan = std::nullopt) {
    model::Belge b;
    model::Parca p{.kimlik = 1, .ad = "Parça 1", .renk = {}, .gorunur = true, .ozellikler = {}};
    std::uint64_t kimlik = 2;
    for (const std::uint64_t ek : ekler)
        p.ozellikler.push_back({kimlik++, "Gövde", false, model::Tur::IceAktarilan{ek, "g.step"}});
    b.parcalar.push_back(std::move(p));
    if (bastirilan) {
        model::Parca q{.kimlik = kimlik, .ad = "Parça 2", .renk = {}, .gorunur = true,
                       .ozellikler = {}};
        q.ozellikler.push_back(
            {kimlik + 1, "Gövde", true, model::Tur::IceAktarilan{*bastirilan, "g.step"}});
        b.parcalar.push_back(std::move(q));
        kimlik += 2;
    }
    b.sonraki_kimlik = kimlik;
    return b;
}
Bolum baglayan_bolum(const std::vector<std::uint64_t>& ekler,
                     std::optional<std::uint64_t> bastirilan = std::nullopt) {
    return belge_bolumu(model::belge_yaz(baglayan_belge(ekler, bastirilan)));
}

Bolum sonuc_bolumu(std::uint64_t analiz, std::uint64_t imza, std::string_view veri) {
    Baytlar yuk;
    le_ekle(yuk, analiz, 8);
    le_ekle(yuk, imza, 8);
    const Baytlar akis = saklanan(veri);
    yuk.insert(yuk.end(), akis.begin(), akis.end());
    return {"SONC", yuk};
}

std::string okuma_hatasi(const Baytlar& b, const dosya::Sinirlar& s = {}) {
    auto n = dosya::oku_bellek(b, s);
    if (n) return "(okundu)";
    EXPECT_EQ(n.hata().tur(), dosya::DosyaHatasi::Tur::Bicim);
    return n.hata().ayrinti();
}

// The sections of an image as (tag, payload), checked for a consistent layout on the way.
std::vector<Bolum> bolumler(const Baytlar& b) {
    std::vector<Bolum> cikti;
    std::size_t p = 16;
    for (std::uint64_t i = 0, n = le_oku(b, 12, 4); i < n; ++i) {
        const std::uint64_t L = le_oku(b, p + 4, 8);
        EXPECT_LE(p + 12 + L, b.size() - 4);
        cikti.push_back({std::string(b.begin() + p, b.begin() + p + 4),
                         Baytlar(b.begin() + p + 12, b.begin() + p + 12 + L)});
        p += 12 + L;
    }
    EXPECT_EQ(p, b.size() - 4) << "sections fill the image up to the trailer";
    return cikti;
}

Baytlar acik(const Baytlar& akis) {
    auto n = dosya::ac(akis, 1 << 30);
    EXPECT_TRUE(n) << (n ? "" : n.hata());
    return n ? *n : Baytlar{};
}

// ---- writing

TEST(DosyaBellek, BosBelgeGoruntusu) {
    const Baytlar b = dosya::yaz_bellek(model::Belge{});
    ASSERT_GE(b.size(), 36u);
    // Magic, version 1, one section, "BELG".
    EXPECT_EQ(Baytlar(b.begin(), b.begin() + 20),
              hex("54415652494e4344 01000000 01000000 42454c47"));
    const auto s = bolumler(b);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].etiket, "BELG");
    EXPECT_EQ(acik(s[0].yuk), baytlar(kBosBelge));
    EXPECT_EQ(le_oku(b, b.size() - 4, 4), dosya::crc32(std::span(b).first(b.size() - 4)));
    if (std::string_view(ZLIB_VERSION) == "1.2.13") {
        // The reference encoder at level 6 gives these exact bytes.
        EXPECT_EQ(b.size(), 102u);
        EXPECT_EQ(Baytlar(b.begin() + 20, b.begin() + 28), hex("4600000000000000"));
        EXPECT_EQ(le_oku(b, 98, 4), 0xf74a99b9u);  // b9994af7 on disk
    }
    auto geri = dosya::oku_bellek(b);
    ASSERT_TRUE(geri) << geri.hata().metin();
    EXPECT_EQ(*geri, model::Belge{});
}

TEST(DosyaBellek, BolumsuzYirmiBaytlikDosya) {
    EXPECT_EQ(okuma_hatasi(hex("54415652494e4344 01000000 00000000 8c3c6126")), "belge bölümü yok");
}

TEST(DosyaBellek, HerKodlayicininSaklanmisBlokluBelgesi) {
    const Baytlar b = goruntu({belge_bolumu(kBosBelge)});
    EXPECT_EQ(b.size(), 108u);
    EXPECT_EQ(le_oku(b, 104, 4), 0xfe7b3a1eu);
    auto n = dosya::oku_bellek(b);
    ASSERT_TRUE(n) << n.hata().metin();
    EXPECT_EQ(*n, model::Belge{});
}

model::Belge dolu_belge() {
    model::Belge b;
    b.ad = "Braket";
    b.parcalar.push_back(model_ornek::her_turlu_parca(1));
    model::Parca ikinci{.kimlik = 40,
                        .ad = "Parça 2",
                        .renk = {0.85f, 0.62f, 0.4f},
                        .gorunur = false,
                        .ozellikler = {}};
    ikinci.ozellikler.push_back(
        {41, "İçe aktarılan gövde", true, model::Tur::IceAktarilan{1, "b.step"}});
    b.parcalar.push_back(ikinci);
    b.analizler.push_back(tanim::Analiz::yeni(50, tanim::AnalizTuru::statik, 1));
    b.analizler.push_back(tanim::Analiz::yeni(51, tanim::AnalizTuru::modal, 40));
    b.sonraki_kimlik = 52;
    b.ekler = {paylas(baytlar("ilk gövde")), paylas(Baytlar(5000, 7))};
    b.sonuclar = {{paylas(baytlar("sonuç 50")), 50, 0x1122334455667788},
                  {paylas(baytlar("yetim")), 99, 1},
                  {paylas(Baytlar{}), 51, UINT64_MAX}};
    return b;
}

TEST(DosyaBellek, TamBelgeDuzeniVeGidipGelme) {
    const model::Belge belge = dolu_belge();
    const Baytlar b = dosya::yaz_bellek(belge);
    EXPECT_EQ(le_oku(b, 8, 4), 1u);
    EXPECT_EQ(le_oku(b, 12, 4), 6u);
    const auto s = bolumler(b);
    ASSERT_EQ(s.size(), 6u);
    const std::vector<std::string> etiketler = {"BELG", "EK  ", "EK  ", "SONC", "SONC", "SONC"};
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].etiket, etiketler[i]);
    EXPECT_EQ(acik(s[0].yuk), baytlar(model::belge_yaz(belge)));
    EXPECT_EQ(acik(s[1].yuk), *belge.ekler[0]);
    EXPECT_EQ(acik(s[2].yuk), *belge.ekler[1]);
    for (std::size_t i = 0; i < 3; ++i) {
        const Baytlar& yuk = s[3 + i].yuk;
        const model::AnalizSonucu& beklenen = belge.sonuclar[i];
        EXPECT_EQ(le_oku(yuk, 0, 8), beklenen.analiz);
        EXPECT_EQ(le_oku(yuk, 8, 8), beklenen.imza);
        EXPECT_EQ(acik(Baytlar(yuk.begin() + 16, yuk.end())), *beklenen.veri);
    }

    auto geri = dosya::oku_bellek(b);
    ASSERT_TRUE(geri) << geri.hata().metin();
    model::Belge beklenen = belge;
    beklenen.sonuclar.erase(beklenen.sonuclar.begin() + 1);  // its analysis does not exist
    EXPECT_EQ(*geri, beklenen);
    ASSERT_EQ(geri->sonuclar.size(), 2u);
    EXPECT_EQ(geri->sonuclar[0].imza, 0x1122334455667788u);
    EXPECT_EQ(geri->sonuclar[1].analiz, 51u);
}

// ---- reading

TEST(DosyaBellek, OkuyucuSiraylaDenetler) {
    const Bolum belge = belge_bolumu(kBosBelge);
    Baytlar kisa = baytlar("TAVRINCD");
    kisa.resize(19);
    Baytlar sihir_yanlis = goruntu({belge});
    sihir_yanlis[7] = 'd';
    crc_duzelt(sihir_yanlis);
    Baytlar crc_yanlis_surum2 = goruntu({belge}, 2);
    crc_yanlis_surum2.back() ^= 1;
    Baytlar uzun = goruntu({belge});
    le_yaz(uzun, 20, le_oku(uzun, 20, 8) + 1, 8);
    crc_duzelt(uzun);
    Baytlar en_uzun = goruntu({belge});
    le_yaz(en_uzun, 20, UINT64_MAX, 8);
    crc_duzelt(en_uzun);
    Baytlar bozuk_akis = saklanan(kBosBelge);
    bozuk_akis[0] = 0x07;  // reserved block type
    Baytlar yarim = saklanan(kBosBelge);
    yarim.resize(30);

    struct Durum {
        const char* ad;
        Baytlar girdi;
        std::string beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"19 bytes", kisa, "Tavrin CAD dosyası değil"},
        {"19 zero bytes", Baytlar(19, 0), "Tavrin CAD dosyası değil"},
        {"wrong magic", sihir_yanlis, "Tavrin CAD dosyası değil"},
        {"wrong CRC before version 2", crc_yanlis_surum2, "dosya bozuk (CRC tutmuyor)"},
        {"version 2", goruntu({belge}, 2),
         "dosya uygulamanın daha yeni bir sürümüyle kaydedilmiş; uygulamayı güncelleyin"},
        {"version 4294967295", goruntu({belge}, UINT32_MAX),
         "dosya uygulamanın daha yeni bir sürümüyle kaydedilmiş; uygulamayı güncelleyin"},
        {"count past the sections", goruntu({belge}, 1, 2), "bölüm başlığı eksik"},
        {"header cut by the trailer", goruntu({belge}, 1, 2, Baytlar(11, 0)),
         "bölüm başlığı eksik"},
        {"length one past the trailer", uzun, "bölüm uzunluğu geçersiz"},
        {"length 2^64-1", en_uzun, "bölüm uzunluğu geçersiz"},
        {"unknown tag", goruntu({belge, {"XYZW", {}}}), "(okundu)"},
        {"damaged payload", goruntu({{"BELG", bozuk_akis}}), "sıkıştırma: corrupt deflate stream"},
        {"half a payload", goruntu({{"BELG", yarim}}),
         "sıkıştırma: unexpected end of deflate stream"},
        {"empty document payload", goruntu({{"BELG", {}}}),
         "sıkıştırma: unexpected end of deflate stream"},
        // A blob is decoded when a feature refers to it, suppressed or not, and only then.
        {"damaged blob", goruntu({baglayan_bolum({0}), {"EK  ", bozuk_akis}}),
         "sıkıştırma: corrupt deflate stream"},
        {"damaged blob before the document", goruntu({{"EK  ", yarim}, baglayan_bolum({0})}),
         "sıkıştırma: unexpected end of deflate stream"},
        {"damaged blob of a suppressed feature",
         goruntu({baglayan_bolum({}, 1), {"EK  ", saklanan("x")}, {"EK  ", bozuk_akis}}),
         "sıkıştırma: corrupt deflate stream"},
        {"damaged blob no feature refers to", goruntu({belge, {"EK  ", bozuk_akis}}), "(okundu)"},
        {"empty blob no feature refers to",
         goruntu({baglayan_bolum({1}), {"EK  ", {}}, {"EK  ", saklanan("x")}}), "(okundu)"},
        // One document only: a second one is refused, whatever it holds and wherever it is,
        // before it is inflated. Other repeated sections are read as before.
        {"two document sections", goruntu({belge, belge}), "belge bölümü birden fazla"},
        {"a second, damaged document section", goruntu({belge, {"BELG", bozuk_akis}}),
         "belge bölümü birden fazla"},
        {"two document sections apart",
         goruntu({belge, {"EK  ", saklanan("x")}, {"XYZW", {}}, belge_bolumu("{}")}),
         "belge bölümü birden fazla"},
        {"repeated unknown sections", goruntu({{"XYZW", {}}, belge, {"XYZW", {}}}), "(okundu)"},
    };
    for (const Durum& d : durumlar) EXPECT_EQ(okuma_hatasi(d.girdi), d.beklenen) << d.ad;

    // A damaged result stream fails the file when its analysis exists; a result for an
    // analysis the document lacks is skipped without being decoded, damaged or not.
    Bolum sonuc = sonuc_bolumu(1, 2, "x");
    sonuc.yuk[16] = 0x07;
    model::Belge analizli;
    analizli.analizler.push_back(tanim::Analiz::yeni(1, tanim::AnalizTuru::statik, 1));
    analizli.sonraki_kimlik = 2;
    EXPECT_EQ(okuma_hatasi(goruntu({belge_bolumu(model::belge_yaz(analizli)), sonuc})),
              "sıkıştırma: corrupt deflate stream");
    EXPECT_EQ(okuma_hatasi(goruntu({sonuc, belge_bolumu(model::belge_yaz(analizli))})),
              "sıkıştırma: corrupt deflate stream");
    EXPECT_EQ(okuma_hatasi(goruntu({belge, sonuc})), "(okundu)");
}

TEST(DosyaBellek, BelgeJsonHatalariKonumuTasir) {
    const struct {
        std::string json;
        std::string bas;
    } durumlar[] = {
        {R"({"surum":1,"birim":"mm","parcalar":[],"sonraki_kimlik":1})",
         "belge: missing field `ad` at line 1 column "},
        {kBosBelge + "{}", "belge: trailing characters at line 1 column "},
    };
    for (const auto& d : durumlar) {
        const std::string h = okuma_hatasi(goruntu({belge_bolumu(d.json)}));
        EXPECT_EQ(h.substr(0, d.bas.size()), d.bas) << h;
        EXPECT_GT(h.size(), d.bas.size());
    }
    // White space around the value is allowed; version 0 reads like version 1.
    auto n = dosya::oku_bellek(goruntu({belge_bolumu(" \n" + kBosBelge + "\r\n\t ")}, 0));
    ASSERT_TRUE(n) << n.hata().metin();
    EXPECT_EQ(*n, model::Belge{});
}

TEST(DosyaBellek, HerSiradakiBolumlerVeAtlananlar) {
    model::Belge ikinci = baglayan_belge({1});  // the blob "sonra"
    ikinci.ad = "İkinci";
    ikinci.analizler.push_back(tanim::Analiz::yeni(3, tanim::AnalizTuru::isil, 1));
    ikinci.sonraki_kimlik = 4;
    const Baytlar b = goruntu({{"EK  ", saklanan("önce")},
                               sonuc_bolumu(3, 7, "ilk"),
                               {"SONC", Baytlar(15, 0)},
                               {"????", Baytlar(3, 0xff)},
                               belge_bolumu(model::belge_yaz(ikinci)),
                               {"EK  ", saklanan("sonra")},
                               sonuc_bolumu(3, 8, "ikinci"),
                               sonuc_bolumu(4, 9, "yetim")},
                              1, std::nullopt, baytlar("sayılmayan baytlar"));
    auto n = dosya::oku_bellek(b);
    ASSERT_TRUE(n) << n.hata().metin();
    EXPECT_EQ(n->ad, "İkinci");
    ASSERT_EQ(n->ekler.size(), 2u);
    EXPECT_EQ(n->ekler[0], nullptr);  // no feature refers to it: kept as stored
    ASSERT_EQ(n->acilmamis_ekler.size(), 2u);
    EXPECT_EQ(*n->acilmamis_ekler[0], saklanan("önce"));
    EXPECT_EQ(*n->ekler[1], baytlar("sonra"));
    EXPECT_EQ(n->acilmamis_ekler[1], nullptr);
    ASSERT_EQ(n->sonuclar.size(), 2u);  // both results of analysis 3, in file order
    EXPECT_EQ(*n->sonuclar[0].veri, baytlar("ilk"));
    EXPECT_EQ(n->sonuclar[0].imza, 7u);
    EXPECT_EQ(*n->sonuclar[1].veri, baytlar("ikinci"));
}

// ---- limits

TEST(DosyaBellek, BelgeSiniriTamdir) {
    for (const std::uint64_t boy : {dosya::kBelgeSiniri, dosya::kBelgeSiniri + 1}) {
        const Baytlar b = goruntu({{"BELG", bomba(kBosBelge, ' ', boy)}});
        auto n = dosya::oku_bellek(b);
        if (boy == dosya::kBelgeSiniri) {
            ASSERT_TRUE(n) << n.hata().metin();
            EXPECT_EQ(*n, model::Belge{});
        } else {
            ASSERT_FALSE(n);
            EXPECT_EQ(n.hata().ayrinti(), "bölüm çok büyük");
        }
    }
}

TEST(DosyaBellek, BelgeBombasiReddedilir) {
    const Baytlar b = goruntu({{"BELG", bomba(kBosBelge, ' ', std::uint64_t{300} << 20)}});
    EXPECT_EQ(okuma_hatasi(b), "bölüm çok büyük");
}

TEST(DosyaBellek, BolumlerinToplamiSinirlidir) {
    // Twenty blobs of 40 MiB each: every one under its own limit, the sum far over the total.
    const Bolum ek{"EK  ", bomba("", 0, std::uint64_t{40} << 20)};
    std::vector<std::uint64_t> hepsi;
    for (std::uint64_t i = 0; i < 20; ++i) hepsi.push_back(i);
    std::vector<Bolum> bolumler{baglayan_bolum(hepsi)};
    for (int i = 0; i < 20; ++i) bolumler.push_back(ek);
    const Baytlar g = goruntu(bolumler);
    dosya::Sinirlar s;
    s.toplam = std::uint64_t{64} << 20;
    EXPECT_EQ(okuma_hatasi(g, s), "bellek yetmedi (dosya çok büyük ya da bozuk)");
}

TEST(DosyaBellek, EkVeSonucSinirlariParametredir) {
    const std::uint64_t boy = 1 << 20;
    const Baytlar akis = bomba("", 1, boy);
    Bolum sonuc = sonuc_bolumu(3, 1, "");  // a result whose blob inflates to `boy` bytes
    sonuc.yuk.resize(16);
    sonuc.yuk.insert(sonuc.yuk.end(), akis.begin(), akis.end());
    model::Belge belge = baglayan_belge({0});
    belge.analizler.push_back(tanim::Analiz::yeni(3, tanim::AnalizTuru::statik, 1));
    belge.sonraki_kimlik = 4;
    for (const Bolum& bolum : {Bolum{"EK  ", akis}, sonuc}) {
        const Baytlar g = goruntu({belge_bolumu(model::belge_yaz(belge)), bolum});
        dosya::Sinirlar s;
        s.ek = boy;
        EXPECT_EQ(okuma_hatasi(g, s), "(okundu)") << bolum.etiket;
        s.ek = boy - 1;
        EXPECT_EQ(okuma_hatasi(g, s), "bölüm çok büyük") << bolum.etiket;
    }
}

TEST(DosyaBellek, BombalarYalnizSayimTamponuylaReddedilir) {
    // A section one byte over its limit is refused while its output is only being counted:
    // the peak resident memory grows by little more than the 1 MiB scratch buffer (before,
    // the output itself was kept up to the limit: about 547 MB and 2.1 GB).
    struct Durum {
        const char* ad;
        Bolum belge, bolum;
    };
    const Durum durumlar[] = {
        {"belge", {"XYZW", {}},  // a skipped section: a file holds one document only
         {"BELG", bomba(kBosBelge, ' ', dosya::kBelgeSiniri + 1)}},
        {"ek", baglayan_bolum({0}), {"EK  ", bomba("", 0, dosya::kEkSiniri + 1)}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        std::vector<Bolum> bolumler{d.belge, d.bolum};
        const Baytlar g = goruntu(bolumler);
        test_ortak::tepeyi_sifirla();
        const double once = test_ortak::bellek("VmRSS:");
        EXPECT_EQ(okuma_hatasi(g), "bölüm çok büyük");
        EXPECT_LT(test_ortak::bellek("VmHWM:") - once, 32e6);
    }
}

TEST(DosyaBellek, ButceAsilinincaBolumAcilmadanReddedilir) {
    // Four blobs of 16 MiB against a budget of three: the fourth is refused while it is being
    // counted, so no more than the three accepted blobs (and the scratch buffer) are held.
    const std::uint64_t boy = std::uint64_t{16} << 20;
    const Bolum ek{"EK  ", bomba("", 7, boy)};
    const std::string json = model::belge_yaz(baglayan_belge({0, 1, 2, 3}));
    const Baytlar g = goruntu({belge_bolumu(json), ek, ek, ek, ek});
    dosya::Sinirlar s;
    s.toplam = 3 * boy;
    test_ortak::tepeyi_sifirla();
    const double once = test_ortak::bellek("VmRSS:");
    EXPECT_EQ(okuma_hatasi(g, s), "bellek yetmedi (dosya çok büyük ya da bozuk)");
    EXPECT_LT(test_ortak::bellek("VmHWM:") - once, 3.0 * boy + 16e6);
    s.toplam = 4 * boy + json.size();  // the document's JSON counts too
    EXPECT_EQ(okuma_hatasi(g, s), "(okundu)");
}

TEST(DosyaBellek, EksikAnalizinSonuclariAcilmadanAtlanir) {
    // Three results of 1 GiB each for an analysis the document lacks, one of them over the
    // limit and one damaged: the document reads, none of them is decoded (before, each was
    // inflated twice and then dropped: seconds and gigabytes), and the peak resident memory
    // grows by far less than one of them. The result of the existing analysis is kept.
    model::Belge belge;
    belge.analizler.push_back(tanim::Analiz::yeni(5, tanim::AnalizTuru::statik, 1));
    belge.sonraki_kimlik = 6;
    const auto buyuk = [](std::uint64_t analiz, std::uint64_t boy) {
        Bolum b = sonuc_bolumu(analiz, 1, "");
        b.yuk.resize(16);
        const Baytlar akis = bomba("", 9, boy);
        b.yuk.insert(b.yuk.end(), akis.begin(), akis.end());
        return b;
    };
    Bolum bozuk = buyuk(7, dosya::kEkSiniri);
    bozuk.yuk[16] = 0x07;
    const Baytlar g = goruntu({buyuk(7, dosya::kEkSiniri), belge_bolumu(model::belge_yaz(belge)),
                               buyuk(8, dosya::kEkSiniri + 1), bozuk, sonuc_bolumu(5, 3, "kalan")});
    test_ortak::tepeyi_sifirla();
    const double once = test_ortak::bellek("VmRSS:");
    auto n = dosya::oku_bellek(g);
    EXPECT_LT(test_ortak::bellek("VmHWM:") - once, 32e6);
    ASSERT_TRUE(n) << n.hata().metin();
    ASSERT_EQ(n->sonuclar.size(), 1u);
    EXPECT_EQ(n->sonuclar[0].analiz, 5u);
    EXPECT_EQ(*n->sonuclar[0].veri, baytlar("kalan"));
}

TEST(DosyaBellek, BaglanmayanEklerAcilmadanAynenYazilir) {
    // Two blobs of 1 GiB each that no feature refers to, one before the document and one after
    // it, around the one blob a feature uses: the document reads and is written again with the
    // peak resident memory grown by far less than one of them (inflating them would hold
    // 2 GiB). Their positions stay, and their payloads go back byte for byte.
    const Bolum birinci{"EK  ", bomba("", 0, dosya::kEkSiniri)};
    const Bolum ikinci{"EK  ", bomba("başka", 3, dosya::kEkSiniri)};
    const Baytlar govde = baytlar("kullanılan gövde");
    const Baytlar g = goruntu({birinci, baglayan_bolum({1}), {"EK  ", saklanan(govde)}, ikinci});
    test_ortak::tepeyi_sifirla();
    const double once = test_ortak::bellek("VmRSS:");
    auto n = dosya::oku_bellek(g);
    ASSERT_TRUE(n) << n.hata().metin();
    const Baytlar yeni = dosya::yaz_bellek(*n);
    EXPECT_LT(test_ortak::bellek("VmHWM:") - once, 64e6);

    ASSERT_EQ(n->ekler.size(), 3u);
    EXPECT_EQ(n->ekler[0], nullptr);
    EXPECT_EQ(*n->ekler[1], govde);
    EXPECT_EQ(n->ekler[2], nullptr);
    const auto s = bolumler(yeni);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].etiket, "BELG");
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(s[i].etiket, "EK  ");
    EXPECT_TRUE(s[1].yuk == birinci.yuk);
    EXPECT_EQ(acik(s[2].yuk), govde);
    EXPECT_TRUE(s[3].yuk == ikinci.yuk);
    auto geri = dosya::oku_bellek(yeni);
    ASSERT_TRUE(geri) << geri.hata().metin();
    EXPECT_TRUE(*geri == *n);

    // A body added after the open takes the next position; the kept ones stay as they are.
    model::Belge ekli = *n;
    ekli.ekler.push_back(paylas(baytlar("yeni gövde")));
    const auto s2 = bolumler(dosya::yaz_bellek(ekli));
    ASSERT_EQ(s2.size(), 5u);
    EXPECT_TRUE(s2[1].yuk == birinci.yuk);
    EXPECT_TRUE(s2[3].yuk == ikinci.yuk);
    EXPECT_EQ(acik(s2[4].yuk), baytlar("yeni gövde"));
}

TEST(DosyaBellek, AcilmamisEklerEsitlikteSayilir) {
    model::Belge a;
    a.ekler = {nullptr, paylas(baytlar("g"))};
    model::Belge b = a;
    b.acilmamis_ekler = {nullptr};  // a missing position is a null one
    EXPECT_EQ(a, b);
    b.acilmamis_ekler = {paylas(saklanan("g"))};
    EXPECT_NE(a, b);
    a.acilmamis_ekler = {paylas(saklanan("g")), nullptr};
    EXPECT_EQ(a, b);  // by content
    a.acilmamis_ekler[0] = paylas(saklanan("h"));
    EXPECT_NE(a, b);
}

TEST(DosyaBellek, OranliSinir) {
    const std::uint64_t mib = std::uint64_t{1} << 20;
    struct Durum {
        std::uint64_t sinir, sikisik, oran, beklenen;
    };
    const Durum durumlar[] = {
        {dosya::kEkSiniri, mib, 200, 201 * mib},
        {dosya::kEkSiniri, 0, 200, mib},
        {dosya::kEkSiniri, 6 * mib, 200, dosya::kEkSiniri},  // the cap is the smaller
        {dosya::kEkSiniri, UINT64_MAX, 200, dosya::kEkSiniri},
        {dosya::kBelgeSiniri, mib, 0, dosya::kBelgeSiniri},  // no ratio
        {100, 10, 200, 100},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(dosya::oranli_sinir(d.sinir, d.sikisik, d.oran), d.beklenen)
            << d.sinir << " " << d.sikisik << " " << d.oran;
}

TEST(DosyaBellek, SifirBombalariOranlaErkenReddedilir) {
    // Sections of 1 GiB of zeros each, about 1 MiB compressed: far under their caps, far over
    // the ratio. Each is refused once its output passes 401 MiB, counted in the scratch buffer:
    // no more than a few MiB are ever held (before: 3.2 GB for the three bodies).
    const Baytlar sifir = test_ortak::sifir_akisi(std::uint64_t{1} << 30);
    ASSERT_LT(sifir.size(), std::size_t{2} << 20);
    Bolum sonuc{"SONC", {}};
    le_ekle(sonuc.yuk, 2, 8);  // analysis 2
    le_ekle(sonuc.yuk, 1, 8);
    sonuc.yuk.insert(sonuc.yuk.end(), sifir.begin(), sifir.end());
    model::Belge analizli = baglayan_belge({});
    analizli.analizler.push_back(tanim::Analiz::yeni(2, tanim::AnalizTuru::statik, 1));
    struct Durum {
        const char* ad;
        Baytlar goruntu;
    };
    const Bolum bolum{"EK  ", sifir};
    const Durum durumlar[] = {
        {"three bodies", goruntu({baglayan_bolum({0, 1, 2}), bolum, bolum, bolum})},
        {"one result", goruntu({belge_bolumu(model::belge_yaz(analizli)), sonuc})},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test_ortak::tepeyi_sifirla();
        const double once = test_ortak::bellek("VmRSS:");
        EXPECT_EQ(okuma_hatasi(d.goruntu), "bölüm çok büyük");
        EXPECT_LT(test_ortak::bellek("VmHWM:") - once, 32e6);
    }
}

TEST(DosyaBellek, OranAltindakiBolumlerAcilir) {
    // A body of 16 MiB at a ratio of about 160 opens under the default ratio of 400, and is
    // refused under a ratio of 100 although it is far under its cap.
    const Baytlar akis = bomba("", 3, std::uint64_t{16} << 20);
    const Baytlar g = goruntu({baglayan_bolum({0}), {"EK  ", akis}});
    EXPECT_EQ(okuma_hatasi(g), "(okundu)");
    dosya::Sinirlar s;
    s.oran = 100;
    EXPECT_EQ(okuma_hatasi(g, s), "bölüm çok büyük");
    s.oran = 0;
    EXPECT_EQ(okuma_hatasi(g, s), "(okundu)");
}

// The machine's physical memory is read (the default limit of the inflated sections is half of
// it; the limit itself is tested above with small values).
TEST(DosyaBellek, FizikselBellekOkunur) {
    EXPECT_GT(dosya::fiziksel_bellek(), std::uint64_t{1} << 26);
}

TEST(DosyaBellek, IkiTurunHataMetinleri) {
    EXPECT_EQ(dosya::DosyaHatasi::bicim("belge bölümü yok").metin(),
              "dosya biçimi hatalı: belge bölümü yok");
    EXPECT_EQ(dosya::DosyaHatasi::sistemden(ENOENT).metin(),
              "dosya hatası: Böyle bir dosya ya da klasör yok");
}

}  // namespace
