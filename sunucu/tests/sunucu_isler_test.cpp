// The remote-job client against the stand-in over real TLS: the list reply and its odd
// elements, the messages of failed requests, the bytes on the wire, the download's cap and its
// state report, deletion, upload with its follow-up list, the one-transfer rule with the waiting
// upload, failure reports beside a running transfer, and the worker frame's guard. The
// desktop's document hooks are plain bytes here: this library never sees a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "sunucu_isler.h"
#include "web_istemcisi.h"
#include "web_ortami.h"

using namespace web_test;
using sunucu_isler::Is;

namespace {

constexpr std::size_t MiB = 1u << 20;

// The desktop's hooks in their plainest form. The download's: the bytes received, as text,
// are the prepared document.
Netice<std::any> metni_al(std::vector<std::uint8_t> b) {
    return std::any(std::string(b.begin(), b.end()));
}
// The upload's: the file is `dosya`.
DosyaYazici yazici(std::string dosya) {
    return [dosya]() -> Netice<std::string> { return dosya; };
}
// What a download left, as text (none: no prepared document).
std::optional<std::string> indirilen_metin(const Durum& d) {
    const auto* m = d.indirilen ? std::any_cast<std::string>(&d.indirilen->belge) : nullptr;
    return m ? std::optional(*m) : std::nullopt;
}

class IsIstemcisi : public WebTest {
protected:
    IsIstemcisi() { sunucu.hesap_ekle("T", "a@b.c"); }

    Durum su_an() {
        return durum->ile([](const Durum& d) { return d; });
    }
    // Waits until no transfer runs and every job worker has ended.
    bool bos() {
        return bekle([this] { return !su_an().mesgul; }) && isciler_bitti();
    }
    // The job state with a list already fetched (to see what a refresh keeps).
    void eski_liste() {
        durum->ile([](Durum& d) {
            d.isler = {Is{"eski", "Eski", "bekliyor", "", 1, 0, 0}};
            d.yuklendi = true;
        });
    }
    void yenile(const std::string& jeton = "T") {
        sunucu_isler::yenile(durum, jeton, ayarlar(), sayac.uyandirici);
        ASSERT_TRUE(bos());
    }
    // The transfer ended as a transport failure: no document, "Sunucuya ulaşılamadı: …".
    void ulasilamadi() {
        ASSERT_TRUE(bos());
        const Durum d = su_an();
        ASSERT_TRUE(d.mesaj);
        EXPECT_EQ(d.mesaj->rfind("Sunucuya ulaşılamadı: ", 0), 0u) << *d.mesaj;
        EXPECT_FALSE(d.indirilen);
    }
    bool bekleyeni_baslat() {
        return sunucu_isler::bekleyeni_baslat(durum, "T", ayarlar(), sayac.uyandirici);
    }
    void liste_govdesi(std::string govde) {
        sunucu.ayarla(sahte::Uc::IsListesi, {.durum = 200, .govde = std::move(govde)});
    }
    std::vector<sahte::Istek> istekler(const std::string& yontem) const {
        std::vector<sahte::Istek> r;
        for (auto& k : sunucu.istekler())
            if (k.yontem == yontem) r.push_back(k);
        return r;
    }

    Paylasilan<Durum> durum = std::make_shared<Korumali<Durum>>();
};

// ============================================================================================
// The list
// ============================================================================================

TEST_F(IsIstemcisi, ListedeYalnizGecerliOgeler) {
    liste_govdesi(R"({"isler":[{"kimlik":"a","analiz":"7"},{"kimlik":"b","analiz":7},)"
                  R"({"analiz":"3"}]})");
    yenile();
    const Durum d = su_an();
    EXPECT_EQ(d.isler, (std::vector<Is>{Is{"a", "", "", "", 7, 0, 0}}));
    EXPECT_TRUE(d.yuklendi);
    EXPECT_FALSE(d.mesaj);
    EXPECT_GE(sayac.n.load(), 1);
}

TEST_F(IsIstemcisi, AnalizKimligiElleOkunur) {
    // (text, value or none): each element's id is its row number
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> durumlar = {
        {"+12", 12},
        {"007", 7},
        {"18446744073709551615", 18446744073709551615u},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1a", std::nullopt},
        {" 7", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"++1", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    nlohmann::json liste = nlohmann::json::array();
    std::vector<Is> beklenen;
    for (std::size_t i = 0; i < durumlar.size(); ++i) {
        liste.push_back({{"kimlik", std::to_string(i)}, {"analiz", durumlar[i].first}});
        if (durumlar[i].second)
            beklenen.push_back(Is{std::to_string(i), "", "", "", *durumlar[i].second, 0, 0});
    }
    liste_govdesi(nlohmann::json{{"isler", liste}}.dump());
    yenile();
    EXPECT_EQ(su_an().isler, beklenen);
}

TEST_F(IsIstemcisi, UyeTurleriVeKimlikler) {
    liste_govdesi(R"({"isler":[)"
                  R"({"kimlik":"k1","analiz":"1","olusturma":1.5,"silinme":-1,"ad":5},)"
                  R"({"kimlik":"k2","analiz":"2","olusturma":1e30,"silinme":"5","durum":null},)"
                  R"({"kimlik":"k3","analiz":"3","olusturma":18446744073709551615,)"
                  R"("silinme":18446744073709551616,"ad":"a##b %s","durum":"BITTI","hata":"ç"},)"
                  R"({"kimlik":"","analiz":"1"},{"kimlik":".","analiz":"1"},)"
                  R"({"kimlik":"..","analiz":"1"},{"kimlik":"...","analiz":"4"}]})");
    yenile();
    EXPECT_EQ(su_an().isler,
              (std::vector<Is>{Is{"k1", "", "", "", 1, 0, 0}, Is{"k2", "", "", "", 2, 0, 0},
                               Is{"k3", "a##b %s", "BITTI", "ç", 3, 18446744073709551615u, 0},
                               Is{"...", "", "", "", 4, 0, 0}}));
}

TEST_F(IsIstemcisi, BaskaDegerlerBosListe) {
    for (const char* govde : {"{}", R"({"isler":{}})", "[]", "5", R"({"isler":[1,"x",null]})",
                              R"({"isler":"a"})", "null"}) {
        SCOPED_TRACE(govde);
        durum = std::make_shared<Korumali<Durum>>();
        durum->ile([](Durum& d) { d.isler = {Is{"eski", "", "", "", 1, 0, 0}}; });
        liste_govdesi(govde);
        yenile();
        const Durum d = su_an();
        EXPECT_TRUE(d.isler.empty());
        EXPECT_TRUE(d.yuklendi);
        EXPECT_FALSE(d.mesaj);
    }
}

TEST_F(IsIstemcisi, OkunamayanListeEskisiniBirakir) {
    const std::string bozuk = web::json_oku("{").hata();
    ASSERT_FALSE(bozuk.empty());
    struct Vaka {
        sahte::Ayar ayar;
        std::string mesaj;  // empty: the library's text of a cut transfer, with the lead
    };
    const std::vector<Vaka> durumlar = {
        {{.durum = 200, .govde = "{"}, bozuk},
        {{.boyut = 17 * MiB}, "sunucu yanıtı çok büyük"},
        {{.yonlendir = "https://127.0.0.1:1/api/cae/isler"}, "Sunucu hatası (302)"},
        {{.durum = 500}, "Sunucu hatası (500)"},
        {{.durum = 404}, "İstek sunucuda bulunamadı (silinmiş ya da süresi dolmuş olabilir)."},
        {{.durum = 409}, "Hesabın sunucu depolama sınırı dolu; eski istekleri silin."},
        {{.durum = 413}, "Dosya sunucu sınırı için çok büyük."},
        {{.durum = 400, .boyut = 17 * MiB}, "Sunucu hatası (400)"},
        {{.kes = sahte::Ayar::Kes::Ortada}, ""},
    };
    for (const Vaka& c : durumlar) {
        SCOPED_TRACE(c.mesaj);
        durum = std::make_shared<Korumali<Durum>>();
        durum->ile([](Durum& d) { d.isler = {Is{"eski", "", "", "", 1, 0, 0}}; });
        sunucu.ayarla(sahte::Uc::IsListesi, c.ayar);
        yenile();
        const Durum d = su_an();
        ASSERT_TRUE(d.mesaj);
        if (c.mesaj.empty())
            EXPECT_EQ(d.mesaj->rfind("Sunucuya ulaşılamadı: transfer closed with ", 0), 0u)
                << *d.mesaj;
        else
            EXPECT_EQ(*d.mesaj, c.mesaj);
        EXPECT_EQ(d.isler, (std::vector<Is>{Is{"eski", "", "", "", 1, 0, 0}}));
        EXPECT_FALSE(d.yuklendi);
    }
}

TEST_F(IsIstemcisi, ReddedilenJeton) {
    eski_liste();
    yenile("bilinmeyen");
    const Durum d = su_an();
    EXPECT_EQ(d.mesaj, "Oturumun süresi dolmuş; Hesap menüsünden yeniden oturum açın.");
    EXPECT_EQ(d.isler.size(), 1u);
    EXPECT_TRUE(d.yuklendi);  // never goes back
}

TEST_F(IsIstemcisi, UlasilamayanSunucuVeZamanAsimi) {
    SunucuAyarlari a = ayarlar();
    a.sunucu_adresi = "https://127.0.0.1:1";
    sunucu_isler::yenile(durum, "T", a, sayac.uyandirici);
    ASSERT_TRUE(bos());
    ASSERT_TRUE(su_an().mesaj);
    EXPECT_EQ(su_an().mesaj->rfind("Sunucuya ulaşılamadı: ", 0), 0u) << *su_an().mesaj;

    // a silent service: the shortened whole-request limit of the download ends it
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    sunucu.ayarla(sahte::Uc::IsModeli, {.gecikme = std::chrono::seconds(30)});
    a = ayarlar();
    a.sinirlar.indirme = std::chrono::milliseconds(300);
    sunucu_isler::indir(durum, "T", a, sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ulasilamadi();
    EXPECT_TRUE(istekler("POST").empty());
}

// ============================================================================================
// One transfer at a time
// ============================================================================================

TEST_F(IsIstemcisi, IkinciYenilemeDuser) {
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    sunucu.ayarla(sahte::Uc::IsListesi, {.kapi = true});
    sunucu_isler::yenile(durum, "T", ayarlar(), sayac.uyandirici);
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsListesi));
    durum->ile([](Durum& d) { d.mesaj = "eski"; });
    sunucu_isler::yenile(durum, "T", ayarlar(), sayac.uyandirici);
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    sunucu_isler::sil(durum, "T", ayarlar(), sayac.uyandirici, "j1");
    EXPECT_TRUE(su_an().mesgul);
    EXPECT_EQ(su_an().mesaj, "eski");  // a dropped start changes nothing
    sunucu.kapiyi_ac(sahte::Uc::IsListesi);
    ASSERT_TRUE(bos());
    EXPECT_EQ(sunucu.istekler().size(), 1u);
    EXPECT_FALSE(su_an().mesgul);
    EXPECT_EQ(su_an().isler.size(), 1u);
    EXPECT_TRUE(sunucu.is_bul("j1"));
}

TEST_F(IsIstemcisi, BekleyenGonderimIlkBaslangictaGider) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    sunucu.is_ekle("a@b.c", sahte_is("j2"));
    sunucu.ayarla(sahte::Uc::IsListesi, {.kapi = true});
    sunucu_isler::yenile(durum, "T", ayarlar(), sayac.uyandirici);
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsListesi));
    // the upload finds the client busy: it waits, nothing is sent
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici("çözülmüş"));
    EXPECT_TRUE(su_an().bekleyen_gonderim);
    EXPECT_FALSE(bekleyeni_baslat());
    sunucu.kapiyi_ac(sahte::Uc::IsListesi);
    ASSERT_TRUE(bos());
    EXPECT_TRUE(istekler("PUT").empty());
    ASSERT_TRUE(su_an().bekleyen_gonderim);
    // the next start (a deletion) starts the waiting upload instead and is dropped
    sunucu_isler::sil(durum, "T", ayarlar(), sayac.uyandirici, "j2");
    ASSERT_TRUE(bos());
    const Durum d = su_an();
    EXPECT_FALSE(d.bekleyen_gonderim);
    EXPECT_TRUE(istekler("DELETE").empty());
    ASSERT_EQ(istekler("PUT").size(), 1u);
    EXPECT_EQ(sunucu.is_bul("j1")->belge, "çözülmüş");
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bitti");
    EXPECT_TRUE(sunucu.is_bul("j2"));
    EXPECT_EQ(d.mesaj, sunucu_isler::kGonderildi);
    // idle with nothing waiting: nothing starts
    EXPECT_FALSE(bekleyeni_baslat());
}

TEST_F(IsIstemcisi, BosIstemcideBekleyenGonderimBaslar) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    durum->ile([](Durum& d) {
        d.bekleyen_gonderim = BekleyenGonderim{"j1", yazici("bekleyen"), "T"};
    });
    EXPECT_TRUE(bekleyeni_baslat());
    ASSERT_TRUE(bos());
    EXPECT_EQ(sunucu.is_bul("j1")->belge, "bekleyen");
    EXPECT_FALSE(su_an().bekleyen_gonderim);
}

TEST_F(IsIstemcisi, BaskaHesabinBekleyenGonderimiGitmez) {
    // A waiting upload solved under another token is never sent with this one: a start finds it,
    // drops it with its sentence, and goes on with its own request.
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    durum->ile([](Durum& d) {
        d.bekleyen_gonderim = BekleyenGonderim{"j1", yazici("A'nın"), "A"};
    });
    EXPECT_FALSE(bekleyeni_baslat());
    EXPECT_FALSE(su_an().bekleyen_gonderim);
    EXPECT_EQ(su_an().mesaj, sunucu_isler::kGonderilmedi);

    durum->ile([](Durum& d) {
        d.bekleyen_gonderim = BekleyenGonderim{"j1", yazici("A'nın"), "A"};
    });
    yenile();
    const Durum d = su_an();
    EXPECT_FALSE(d.bekleyen_gonderim);
    EXPECT_EQ(d.mesaj, sunucu_isler::kGonderilmedi);
    EXPECT_TRUE(d.yuklendi);
    EXPECT_TRUE(istekler("PUT").empty());
    EXPECT_EQ(sunucu.is_bul("j1")->belge, "belge");
}

// ============================================================================================
// Bytes on the wire
// ============================================================================================

TEST_F(IsIstemcisi, TeldekiBaytlar) {
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    sunucu.is_ekle("a@b.c", sahte_is("a b/ç"));
    yenile();
    auto k = sunucu.istekler().back();
    EXPECT_EQ(k.yontem, "GET");
    EXPECT_EQ(k.hedef, "/api/cae/isler");
    EXPECT_EQ(k.baslik("Authorization"), "Bearer T");
    EXPECT_EQ(k.govde, "");
    EXPECT_EQ(su_an().isler.size(), 2u);

    EXPECT_TRUE(sunucu_isler::durum_bildir(ayarlar(), "T", "j1", "hata", "İptal edildi"));
    k = sunucu.istekler().back();
    EXPECT_EQ(k.yontem, "POST");
    EXPECT_EQ(k.hedef, "/api/cae/isler/j1/durum");
    EXPECT_EQ(k.baslik("Content-Type"), "application/json");
    EXPECT_EQ(k.baslik("Authorization"), "Bearer T");
    EXPECT_EQ(k.govde, R"({"durum":"hata","hata":"İptal edildi"})");
    EXPECT_FALSE(k.uyumsuz);
    EXPECT_EQ(sunucu.is_bul("j1")->hata, "İptal edildi");

    // the service refuses "bitti" from the desktop: a failure status is its message
    const auto bitti = sunucu_isler::durum_bildir(ayarlar(), "T", "j1", "bitti", "");
    ASSERT_FALSE(bitti);
    EXPECT_EQ(bitti.hata(), "Sunucu hatası (400)");
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "hata");

    // invalid UTF-8 in an error text is sent replaced
    EXPECT_TRUE(sunucu_isler::durum_bildir(ayarlar(), "T", "j1", "hata",
                                           "a\xFF"
                                           "b"));
    EXPECT_EQ(sunucu.istekler().back().govde,
              "{\"durum\":\"hata\",\"hata\":\"a\xEF\xBF\xBD"
              "b\"}");

    // the id as one encoded segment
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"a b/ç", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ASSERT_TRUE(bos());
    EXPECT_EQ(istekler("GET").back().hedef, "/api/cae/isler/a%20b%2F%C3%A7/model");
    EXPECT_EQ(istekler("POST").back().hedef, "/api/cae/isler/a%20b%2F%C3%A7/durum");
    ASSERT_TRUE(su_an().indirilen);
    EXPECT_EQ(su_an().indirilen->is, "a b/ç");
    EXPECT_EQ(sunucu_isler::is_yolu("?x#y%"), "/api/cae/isler/%3Fx%23y%25");
    EXPECT_EQ(sunucu_isler::is_yolu("a/../b"), "/api/cae/isler/a%2F..%2Fb");
    EXPECT_EQ(sunucu_isler::is_yolu("3f2a-B_c.~"), "/api/cae/isler/3f2a-B_c.~");

    // a 20 MiB file, written on the worker, arrives byte for byte
    std::string belge(20 * MiB, '\0');
    for (std::size_t i = 0; i < belge.size(); ++i)
        belge[i] = static_cast<char>(i * 2654435761u >> 13);
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici(belge));
    ASSERT_TRUE(bos());
    ASSERT_EQ(istekler("PUT").size(), 1u);
    k = istekler("PUT")[0];
    EXPECT_EQ(k.hedef, "/api/cae/isler/j1/sonuc");
    EXPECT_EQ(k.baslik("Content-Type"), "application/octet-stream");
    EXPECT_EQ(k.baslik("Authorization"), "Bearer T");
    EXPECT_TRUE(k.govde == belge);
    EXPECT_TRUE(sunucu.is_bul("j1")->belge == belge);

    sunucu_isler::sil(durum, "T", ayarlar(), sayac.uyandirici, "j1");
    ASSERT_TRUE(bos());
    k = sunucu.istekler().back();
    EXPECT_EQ(k.yontem, "DELETE");
    EXPECT_EQ(k.hedef, "/api/cae/isler/j1");
    EXPECT_EQ(k.baslik("Authorization"), "Bearer T");
    EXPECT_FALSE(sunucu.is_bul("j1"));
    for (const auto& x : sunucu.istekler()) EXPECT_FALSE(x.uyumsuz) << x.hedef;
}

// ============================================================================================
// Download
// ============================================================================================

TEST_F(IsIstemcisi, IndirmeSinirdaKesilir) {
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    sunucu.ayarla(sahte::Uc::IsModeli,
                  {.tur = "application/octet-stream", .boyut = 64 * MiB + 1000});
    // the reader gets the first 64 MiB on the worker and refuses them: no document, its error
    std::size_t gelen = 0;
    bool hep_x = false;
    const BelgeOkuyucu reddeden = [&](std::vector<std::uint8_t> b) -> Netice<std::any> {
        gelen = b.size();
        hep_x = std::all_of(b.begin(), b.end(), [](std::uint8_t c) { return c == 'x'; });
        return Hata{"dosya biçimi hatalı: Tavrin CAD dosyası değil"};
    };
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 9, 0, 0},
                        "eposta:a@b.c", reddeden);
    ASSERT_TRUE(bos());
    EXPECT_EQ(gelen, 67'108'864u);
    EXPECT_TRUE(hep_x);
    const Durum d = su_an();
    ASSERT_TRUE(d.indirilen);
    EXPECT_FALSE(d.indirilen->belge.has_value());
    EXPECT_EQ(d.indirilen->hata, "dosya biçimi hatalı: Tavrin CAD dosyası değil");
    EXPECT_EQ(d.indirilen->analiz, 9u);
    EXPECT_EQ(d.indirilen->hesap, "eposta:a@b.c");
    EXPECT_FALSE(d.mesaj);
}

TEST_F(IsIstemcisi, OrtasindaKopanIndirme) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "bekliyor", std::string(100'000, 'b')));
    sunucu.ayarla(sahte::Uc::IsModeli, {.kes = sahte::Ayar::Kes::Ortada});
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ASSERT_TRUE(bos());
    const Durum d = su_an();
    EXPECT_EQ(d.mesaj, "Sunucuya ulaşılamadı: transfer closed with 50000 bytes remaining to read");
    EXPECT_FALSE(d.indirilen);
    EXPECT_TRUE(istekler("POST").empty());
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bekliyor");
}

TEST_F(IsIstemcisi, HataDurumununGovdesiBeklenmez) {
    // A download answered 500 whose body drips a byte every 100 ms (two minutes in all, longer
    // than any wait below): the status is judged from the headers, so the download fails while
    // the stand-in is still dripping, and nothing is stored or reported.
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    sunucu.ayarla(sahte::Uc::IsModeli,
                  {.durum = 500, .tur = "text/plain", .boyut = 1200, .parca = 1,
                   .aralik = std::chrono::milliseconds(100)});
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ASSERT_TRUE(bos());
    EXPECT_EQ(sunucu.akis_biten(sahte::Uc::IsModeli), 0u);
    const Durum d = su_an();
    EXPECT_EQ(d.mesaj, "Sunucu hatası (500)");
    EXPECT_FALSE(d.indirilen);
    EXPECT_TRUE(istekler("POST").empty());

    // The same for the list, a deletion and an upload.
    for (const sahte::Uc uc : {sahte::Uc::IsListesi, sahte::Uc::IsSilme, sahte::Uc::IsSonucu})
        sunucu.ayarla(uc, {.durum = 503, .tur = "text/plain", .boyut = 1200, .parca = 1,
                           .aralik = std::chrono::milliseconds(100)});
    yenile();
    EXPECT_EQ(su_an().mesaj, "Sunucu hatası (503)");
    sunucu_isler::sil(durum, "T", ayarlar(), sayac.uyandirici, "j1");
    ASSERT_TRUE(bos());
    EXPECT_EQ(su_an().mesaj, "Sunucu hatası (503)");
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici("b"));
    ASSERT_TRUE(bos());
    EXPECT_EQ(su_an().mesaj, "Sunucu hatası (503)");
    for (const sahte::Uc uc : {sahte::Uc::IsListesi, sahte::Uc::IsSilme, sahte::Uc::IsSonucu})
        EXPECT_EQ(sunucu.akis_biten(uc), 0u);
}

TEST_F(IsIstemcisi, BuyukHataGovdesiOkunmaz) {
    // A 404 with a body of 200 MB: the request ends with the headers; of the body at most what
    // was already in flight arrives, never more than 1 MB (before, the download read 64 MiB).
    sunucu.ayarla(sahte::Uc::IsModeli, {.durum = 404, .tur = "application/octet-stream",
                                        .boyut = 200'000'000, .parca = 64 * 1024});
    const auto koken = sunucu_ayarlari::koken(sunucu.adres());
    ASSERT_TRUE(koken);
    const web::Sonuc s = web::gonder({.adres = *koken + "/api/cae/isler/j1/model",
                                      .basliklar = {{"Authorization", "Bearer T"}},
                                      .govde_siniri = 64 * MiB,
                                      .kesigi_tut = true},
                                     sunucu.ca());
    ASSERT_TRUE(s) << s.hata().aciklama;
    EXPECT_EQ(s->durum, 404);
    EXPECT_TRUE(s->govde.empty());
    EXPECT_LE(s->alinan, 1'000'000u);

    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ASSERT_TRUE(bos());
    EXPECT_EQ(su_an().mesaj, "İstek sunucuda bulunamadı (silinmiş ya da süresi dolmuş olabilir).");
    EXPECT_EQ(sunucu.akis_biten(sahte::Uc::IsModeli), 0u);
}

TEST_F(IsIstemcisi, IndirmeOnceDurumuBildirir) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "bekliyor", "BELGE"));
    durum->ile([](Durum& d) {
        d.isler = {Is{"j0", "", "bekliyor", "", 1, 0, 0}, Is{"j1", "", "hata", "x", 3, 0, 0},
                   Is{"j1", "", "bekliyor", "", 3, 0, 0}};
        d.indirilen.emplace().is = "eski";
    });
    sunucu.ayarla(sahte::Uc::IsDurumu, {.kapi = true});
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsDurumu));
    EXPECT_EQ(su_an().indirilen->is, "eski");  // not stored before the report has its answer
    EXPECT_EQ(sunucu.istekler().back().govde, R"({"durum":"cozuluyor","hata":""})");
    sunucu.kapiyi_ac(sahte::Uc::IsDurumu);
    ASSERT_TRUE(bos());
    Durum d = su_an();
    ASSERT_TRUE(d.indirilen);
    EXPECT_EQ(d.indirilen->is, "j1");
    EXPECT_EQ(d.indirilen->analiz, 3u);
    EXPECT_EQ(indirilen_metin(d), "BELGE");  // prepared on the worker
    EXPECT_EQ(d.indirilen->hesap, "eposta:a@b.c");
    EXPECT_EQ(d.isler[0].durum, "bekliyor");
    EXPECT_EQ(d.isler[1].durum, "cozuluyor");
    EXPECT_EQ(d.isler[2].durum, "bekliyor");
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
    EXPECT_FALSE(d.mesaj);

    // a failing report changes nothing of the download
    durum = std::make_shared<Korumali<Durum>>();
    sunucu.ayarla(sahte::Uc::IsDurumu, {.durum = 500});
    sunucu_isler::indir(durum, "T", ayarlar(), sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                        "eposta:a@b.c", metni_al);
    ASSERT_TRUE(bos());
    d = su_an();
    EXPECT_EQ(indirilen_metin(d), "BELGE");
    EXPECT_FALSE(d.mesaj);
}

// ============================================================================================
// Deletion and upload
// ============================================================================================

TEST_F(IsIstemcisi, SilmeAyniKimlikliHepsiniKaldirir) {
    sunucu.is_ekle("a@b.c", sahte_is("a"));
    durum->ile([](Durum& d) {
        d.isler = {Is{"a", "1", "", "", 1, 0, 0}, Is{"b", "", "", "", 1, 0, 0},
                   Is{"a", "2", "", "", 1, 0, 0}};
    });
    sunucu_isler::sil(durum, "T", ayarlar(), sayac.uyandirici, "a");
    ASSERT_TRUE(bos());
    EXPECT_EQ(su_an().isler, (std::vector<Is>{Is{"b", "", "", "", 1, 0, 0}}));
    EXPECT_FALSE(su_an().mesaj);
    // a failed deletion removes nothing
    sunucu.ayarla(sahte::Uc::IsSilme, {.durum = 500});
    sunucu_isler::sil(durum, "T", ayarlar(), sayac.uyandirici, "b");
    ASSERT_TRUE(bos());
    EXPECT_EQ(su_an().isler.size(), 1u);
    EXPECT_EQ(su_an().mesaj, "Sunucu hatası (500)");
}

TEST_F(IsIstemcisi, GonderimListeyiYeniler) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    durum->ile([](Durum& d) { d.isler = {Is{"j1", "", "cozuluyor", "", 3, 0, 0}}; });
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici("SONUÇ"));
    ASSERT_TRUE(bos());
    const Durum d = su_an();
    EXPECT_EQ(sunucu.is_bul("j1")->belge, "SONUÇ");
    ASSERT_EQ(d.isler.size(), 1u);
    EXPECT_EQ(d.isler[0].durum, "bitti");
    EXPECT_EQ(d.isler[0].ad, "Kutu analizi");
    EXPECT_FALSE(d.yuklendi);  // only a refresh sets it
    ASSERT_TRUE(d.mesaj);
    EXPECT_EQ(*d.mesaj, sunucu_isler::kGonderildi);
    EXPECT_EQ(d.mesaj->size(), 112u);
    EXPECT_EQ(
        *d.mesaj,
        "Sonuç sunucuya gönderildi. Android uygulamasında analiz ekranından \"Sonucu al\" ile "
        "görüntüleyebilirsiniz.");
}

TEST_F(IsIstemcisi, BasarisizGonderimListeyiDegistirmez) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    const std::vector<std::pair<sahte::Ayar, std::string>> durumlar = {
        {{.durum = 409}, "Hesabın sunucu depolama sınırı dolu; eski istekleri silin."},
        {{.durum = 413}, "Dosya sunucu sınırı için çok büyük."},
        {{.durum = 503}, "Sunucu hatası (503)"},
        {{.yonlendir = "https://127.0.0.1:1/"}, "Sunucu hatası (302)"},
        {{.durum = 404}, "İstek sunucuda bulunamadı (silinmiş ya da süresi dolmuş olabilir)."},
    };
    for (const auto& [ayar, mesaj] : durumlar) {
        SCOPED_TRACE(mesaj);
        eski_liste();
        sunucu.ayarla(sahte::Uc::IsSonucu, ayar);
        sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici("SONUÇ"));
        ASSERT_TRUE(bos());
        const Durum d = su_an();
        EXPECT_EQ(d.mesaj, mesaj);
        EXPECT_EQ(d.isler, (std::vector<Is>{Is{"eski", "Eski", "bekliyor", "", 1, 0, 0}}));
        EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
    }
    EXPECT_EQ(istekler("GET").size(), 0u);  // no list after a failed upload

    // accepted, but the list that follows fails: the confirmation, the old list
    sunucu.temizle(sahte::Uc::IsSonucu);
    sunucu.ayarla(sahte::Uc::IsListesi, {.durum = 500});
    eski_liste();
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici("SONUÇ"));
    ASSERT_TRUE(bos());
    const Durum d = su_an();
    EXPECT_EQ(d.mesaj, sunucu_isler::kGonderildi);
    EXPECT_EQ(d.isler.size(), 1u);
    EXPECT_EQ(d.isler[0].kimlik, "eski");
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bitti");
}

TEST_F(IsIstemcisi, YazilamayanDosyaGonderilmez) {
    // The desktop could not write the file on the upload worker (memory ran out, say): nothing
    // is uploaded, the job is reported failed with the hook's text, which is also the message,
    // and the client is free again.
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    const std::string metin = "dosya hatası: bellek yetersiz";
    int cagri = 0;
    const DosyaYazici yazamayan = [&]() -> Netice<std::string> {
        ++cagri;
        return Hata{metin};
    };
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazamayan);
    ASSERT_TRUE(bos());
    EXPECT_EQ(cagri, 1);
    const Durum d = su_an();
    EXPECT_EQ(d.mesaj, metin);
    EXPECT_FALSE(d.bekleyen_gonderim);
    EXPECT_TRUE(istekler("PUT").empty());
    ASSERT_EQ(istekler("POST").size(), 1u);
    EXPECT_EQ(istekler("POST")[0].govde,
              nlohmann::json({{"durum", "hata"}, {"hata", metin}}).dump());
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "hata");
    EXPECT_EQ(sunucu.is_bul("j1")->hata, metin);
}

TEST_F(IsIstemcisi, DamlayanOnayliGonderimTamamSayilir) {
    // The upload's 200 arrives, then its body drips a byte every 100 ms for minutes: nothing
    // more is needed from it, so the upload counts as sent and the client is free again while
    // the stand-in still drips.
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    sunucu.ayarla(sahte::Uc::IsSonucu, {.durum = 200,
                                        .tur = "text/plain",
                                        .boyut = 5000,
                                        .parca = 1,
                                        .aralik = std::chrono::milliseconds(100)});
    sunucu_isler::sonuc_gonder(durum, "T", ayarlar(), sayac.uyandirici, "j1", yazici("SONUÇ"));
    ASSERT_TRUE(bos());
    EXPECT_EQ(su_an().mesaj, sunucu_isler::kGonderildi);
    EXPECT_EQ(sunucu.akis_biten(sahte::Uc::IsSonucu), 0u);
    EXPECT_EQ(istekler("PUT").size(), 1u);
}

TEST_F(IsIstemcisi, DurganAktarimBiter) {
    // Bodies that trickle far below 1 KiB/s end after the stall limit (shortened here to 1 s)
    // as a transport failure, long before their whole-request limits.
    SunucuAyarlari a = ayarlar();
    a.sinirlar.durgun = std::chrono::seconds(1);
    const sahte::Ayar damla{.durum = 200,
                            .tur = "application/json",
                            .boyut = 100'000,
                            .parca = 1,
                            .aralik = std::chrono::milliseconds(100)};
    sunucu.is_ekle("a@b.c", sahte_is("j1"));
    for (const sahte::Uc uc : {sahte::Uc::IsListesi, sahte::Uc::IsModeli}) {
        sunucu.ayarla(uc, damla);
        if (uc == sahte::Uc::IsListesi)
            sunucu_isler::yenile(durum, "T", a, sayac.uyandirici);
        else
            sunucu_isler::indir(durum, "T", a, sayac.uyandirici, Is{"j1", "", "", "", 3, 0, 0},
                                "eposta:a@b.c", metni_al);
        ulasilamadi();
        EXPECT_EQ(sunucu.akis_biten(uc), 0u);
    }
}

// ============================================================================================
// Failure reports and the worker frame
// ============================================================================================

TEST_F(IsIstemcisi, HataBildirimiAktarimaBakmaz) {
    sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "cozuluyor"));
    sunucu.ayarla(sahte::Uc::IsListesi, {.kapi = true});
    sunucu_isler::yenile(durum, "T", ayarlar(), sayac.uyandirici);
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsListesi));
    sunucu_isler::hata_bildir(ayarlar(), "T", "j1", "İptal edildi");
    ASSERT_TRUE(sunucu.istek_bekle(2));
    ASSERT_TRUE(bekle([&] { return sunucu.is_bul("j1")->durum == "hata"; }));
    EXPECT_EQ(sunucu.is_bul("j1")->hata, "İptal edildi");
    EXPECT_TRUE(su_an().mesgul);
    // a failing report is not shown and leaves the busy flag alone
    sunucu.ayarla(sahte::Uc::IsDurumu, {.durum = 500});
    sunucu_isler::hata_bildir(ayarlar(), "T", "j1", "x");
    ASSERT_TRUE(sunucu.istek_bekle(3));
    ASSERT_TRUE(bekle([] { return sunucu_isler::isci_sayisi() == 1; }));
    EXPECT_TRUE(su_an().mesgul);
    EXPECT_FALSE(su_an().mesaj);
    sunucu.kapiyi_ac(sahte::Uc::IsListesi);
    ASSERT_TRUE(bos());
    EXPECT_FALSE(su_an().mesaj);
}

TEST_F(IsIstemcisi, CerceveIstisnayiYakalar) {
    durum->ile([](Durum& d) { d.mesgul = true; });
    sunucu_isler::arka_plan(durum, sayac.uyandirici, []() -> std::optional<std::string> {
        (void)nlohmann::json::parse("{").at("isler");  // a parser that throws
        return std::nullopt;
    });
    Durum d = su_an();
    EXPECT_FALSE(d.mesgul);
    EXPECT_EQ(d.mesaj, "Sunucu yanıtı işlenemedi");
    EXPECT_EQ(sayac.n.load(), 1);

    // the same frame with an error and with a success
    durum->ile([](Durum& x) { x.mesgul = true; });
    sunucu_isler::arka_plan(durum, sayac.uyandirici,
                            [] { return std::optional<std::string>("e"); });
    EXPECT_EQ(su_an().mesaj, "e");
    durum->ile([](Durum& x) { x.mesgul = true; });
    sunucu_isler::arka_plan(durum, nullptr, [] { return std::optional<std::string>(); });
    EXPECT_FALSE(su_an().mesgul);
    EXPECT_EQ(su_an().mesaj, "e");  // a success leaves the message to the operation
}

}  // namespace
