// A remote job from the list to the service's result, in headless application frames against
// the stand-in with the real solve stack: the take-over of a downloaded job, its solve in the
// workbench, the upload, and every failure on the way with what reaches the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "cae_ortami.h"
#include "cae_oturum.h"
#include "dosya.h"
#include "is_belgesi.h"
#include "is_ortami.h"
#include "komut_ortami.h"

using namespace is_test;

namespace {

constexpr std::size_t MiB = 1u << 20;

// A document of the box with an imported-body blob of incompressible bytes: over 64 MiB.
std::string buyuk_belge() {
    auto o = is_belgesi::oturum();
    EXPECT_TRUE(o);
    std::vector<std::uint8_t> ek(65 * MiB);
    std::mt19937_64 r(7);
    for (std::size_t i = 0; i + 8 <= ek.size(); i += 8) {
        const std::uint64_t v = r();
        std::memcpy(ek.data() + i, &v, 8);
    }
    o->belge.ekler.push_back(std::make_shared<const model::Baytlar>(std::move(ek)));
    const auto b = dosya::yaz_bellek(o->belge);
    return std::string(b.begin(), b.end());
}

class IsYasami : public IsUygulamasi {
protected:
    IsYasami() {
        auto b = is_belgesi::baytlar();
        EXPECT_TRUE(b) << b.hata();
        if (b) belge = std::string(b->begin(), b->end());
    }
    ~IsYasami() override {
        // no solve of this test runs on into the next one
        for (auto& k : kapilar) k->ac();
        EXPECT_TRUE(cae_test::cozumler_bitsin(suren)) << "a solve thread outlived its test";
    }

    // The stand-in serves j1 "Kutu analizi" (waiting, analysis `analiz`, document `baytlar`);
    // the application is created signed in, its solve threads counted.
    void kur(std::optional<std::string> baytlar = std::nullopt, std::string analiz = "3") {
        sahte::Is is = sahte_is("j1", "Kutu analizi", "bekliyor", baytlar.value_or(belge));
        is.analiz = std::move(analiz);
        sunucu.is_ekle("a@b.c", std::move(is));
        olustur();
        uyg->is_baslatici = cae_test::sayan_baslatici(suren);
    }

    // The window opened from the menu (its refresh done), then "Aç ve çöz" of the first row;
    // frames until the downloaded job has been taken over.
    void ac_ve_coz() {
        pencereyi_ac();
        ASSERT_TRUE(bos());
        ASSERT_TRUE(tikla("isler.ac.0"));
        ASSERT_TRUE(kare_bekle([this] { return !is_durumu().mesgul && !is_durumu().indirilen; }));
    }
    // Frames until no solve runs and no transfer is left (a guard against hangs only).
    bool cozum_bitsin() {
        return kare_bekle([this] {
            return !(uyg->cae && uyg->cae->cozum_isi) && !is_durumu().mesgul &&
                   !is_durumu().bekleyen_gonderim && sunucu_isler::isci_sayisi() == 0;
        });
    }
    std::vector<std::string> raporlar() const {
        std::vector<std::string> r;
        for (const auto& k : istekler("POST"))
            if (k.hedef == "/api/cae/isler/j1/durum") r.push_back(k.govde);
        return r;
    }
    static std::string rapor(const std::string& durum, const std::string& hata) {
        return nlohmann::json{{"durum", durum}, {"hata", hata}}.dump();
    }
    bool analiz_var(std::uint64_t kimlik) const {
        for (const auto& a : uyg->oturum.belge.analizler)
            if (a.kimlik == kimlik) return true;
        return false;
    }

    // From now on the solve waits at a gate before the real driver runs.
    std::shared_ptr<cae_test::Kapi> kapili_coz() {
        auto kapi = std::make_shared<cae_test::Kapi>();
        kapilar.push_back(kapi);
        uyg->cozum_surucusu = cae_test::kapili_surucu(kapi);
        return kapi;
    }

    // The job opened, its solve held at the gate; the gate is returned.
    std::shared_ptr<cae_test::Kapi> cozerken_tut() {
        auto kapi = kapili_coz();
        ac_ve_coz();
        EXPECT_TRUE(kapi->varmasini_bekle());
        return kapi;
    }
    // The account (`jeton`, `eposta`) known to the stand-in and signed in.
    void hesaba_gec(const std::string& jeton, const std::string& eposta) {
        sunucu.hesap_ekle(jeton, eposta);
        uyg->hesap->ile([&](Hesap& h) { h.kayit = Kayit{jeton, eposta}; });
    }

    // The job opened and solved while a "Yenile" is held at the service (not ended by its
    // time-out nor by the stall limit, however long the solve takes): the solve ends with the
    // client busy, so its upload waits.
    void mesgulken_coz() {
        auto kapi = kapili_coz();
        ac_ve_coz();
        ASSERT_TRUE(kapi->varmasini_bekle());
        uyg->sunucu_ayarlari.sinirlar.is_istegi = std::chrono::minutes(10);
        uyg->sunucu_ayarlari.sinirlar.durgun = std::chrono::minutes(10);
        sunucu.ayarla(sahte::Uc::IsListesi, {.kapi = true});
        isler_penceresi::Istekler yenile;
        yenile.yenile = true;
        uyg->is_isteklerini_yap(yenile);
        ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsListesi));
        kapi->ac();
        ASSERT_TRUE(kare_bekle([this] { return uyg->cae && !uyg->cae->cozum_isi; }));
        kareler(3);
    }

    std::string belge;
    std::vector<std::shared_ptr<cae_test::Kapi>> kapilar;
    std::shared_ptr<std::atomic<int>> suren = std::make_shared<std::atomic<int>>(0);
};

// ============================================================================================
// From the list to the result on the service
// ============================================================================================

TEST_F(IsYasami, UctanUca) {
    kur();
    // 1. the list
    pencereyi_ac();
    ASSERT_TRUE(bos());
    kareler(2);
    EXPECT_EQ(ekran.metin("isler.ad.0"), "Kutu analizi");
    EXPECT_EQ(ekran.metin("isler.tarih.0"), "14.11.2023");
    EXPECT_EQ(ekran.metin("isler.durum.0"), "Çözüm bekliyor");
    EXPECT_TRUE(etkin("isler.ac.0"));
    EXPECT_TRUE(etkin("isler.sil.0"));

    // 2. "Aç ve çöz": "cozuluyor" reported before the job is stored, and shown at once
    sunucu.ayarla(sahte::Uc::IsDurumu, {.kapi = true});
    ASSERT_TRUE(tikla("isler.ac.0"));
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsDurumu));
    EXPECT_FALSE(is_durumu().indirilen);
    EXPECT_EQ(raporlar(), (std::vector<std::string>{R"({"durum":"cozuluyor","hata":""})"}));
    sunucu.kapiyi_ac(sahte::Uc::IsDurumu);
    ASSERT_TRUE(bekle([this] { return is_durumu().indirilen.has_value(); }));
    EXPECT_EQ(is_durumu().isler.at(0).durum, "cozuluyor");
    EXPECT_EQ(istekler("GET").size(), 2u);  // the list and the model: no new list

    // 3. the next frame takes it over
    ASSERT_TRUE(bekle([this] { return !is_durumu().mesgul; }));
    kare();
    const Uygulama& u = *uyg;
    EXPECT_FALSE(u.oturum.yol);
    EXPECT_FALSE(u.oturum.degisti);
    EXPECT_TRUE(u.oturum.geri.empty());
    EXPECT_TRUE(u.oturum.ileri.empty());
    EXPECT_EQ(u.oturum.belge.ad, "Kutu");
    ASSERT_EQ(u.oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(u.aktif_parca, u.oturum.belge.parcalar[0].kimlik);
    EXPECT_TRUE(u.secim.empty());
    EXPECT_NEAR(u.kamera.hedef[0], 25, 0.5);
    EXPECT_NEAR(u.kamera.hedef[1], 15, 0.5);
    EXPECT_NEAR(u.kamera.hedef[2], 10, 0.5);
    EXPECT_FALSE(u.uzak_isler.pencere_acik);
    ASSERT_TRUE(u.cae);
    EXPECT_EQ(u.cae->analiz, 3u);
    EXPECT_TRUE(u.cae->cozum_isi);
    EXPECT_EQ(u.uzak_isler.sunucu_isi, (SunucuIsi{"j1", 3, "eposta:a@b.c"}));
    // the row shows the new state, still without a new list
    uyg->uzak_isler.pencere_acik = true;
    kareler(2);
    EXPECT_EQ(ekran.metin("isler.durum.0"), "Çözülüyor");
    EXPECT_FALSE(etkin("isler.ac.0"));  // a solve runs
    EXPECT_EQ(istekler("GET").size(), 2u);
    uyg->uzak_isler.pencere_acik = false;

    // 4. the solve, the stored result, the upload
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    ASSERT_EQ(u.oturum.belge.sonuclar.size(), 1u);
    EXPECT_FALSE(u.uzak_isler.sunucu_isi);
    const auto put = istekler("PUT");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].hedef, "/api/cae/isler/j1/sonuc");
    EXPECT_EQ(put[0].baslik("Content-Type"), "application/octet-stream");
    const std::vector<std::uint8_t> gelen(put[0].govde.begin(), put[0].govde.end());
    auto okunan = dosya::oku_bellek(gelen);
    ASSERT_TRUE(okunan) << okunan.hata().metin();
    ASSERT_EQ(okunan->sonuclar.size(), 1u);
    EXPECT_EQ(okunan->sonuclar[0].analiz, 3u);
    const tanim::Analiz* a = nullptr;
    for (const auto& x : okunan->analizler)
        if (x.kimlik == 3) a = &x;
    ASSERT_TRUE(a);
    EXPECT_EQ(okunan->sonuclar[0].imza, cae_oturum::imza(*okunan, *a));
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bitti");
    EXPECT_EQ(raporlar().size(), 1u);
    EXPECT_EQ(ekran.metin("mesaj.metin"), sunucu_isler::kGonderildi);

    // the window again: solved, only "Sil" offered
    uyg->mesaj.reset();
    pencereyi_ac();
    ASSERT_TRUE(bos());
    kareler(2);
    EXPECT_EQ(ekran.metin("isler.durum.0"), "Çözüldü");
    EXPECT_FALSE(etkin("isler.ac.0"));
    EXPECT_TRUE(etkin("isler.sil.0"));
}

TEST_F(IsYasami, AgirIsPencereyiDondurmaz) {
    // A job whose three stored bodies inflate to 1 GiB each (zeros, refused by the geometry
    // reader; the box still solves). Reading and checking it happen on the download worker and
    // writing it for the upload on the upload worker: every frame of the take-over and of the
    // upload is a small part of the work, however loaded the machine (the longest frame is
    // printed).
    auto b = is_belgesi::uc_govdeli_baytlar();
    ASSERT_TRUE(b) << b.hata();
    kur(std::string(b->begin(), b->end()));
    pencereyi_ac();
    ASSERT_TRUE(bos());
    using Saat = std::chrono::steady_clock;
    Saat::duration en_uzun{};
    const auto olculu_bekle = [&](const std::function<bool()>& kosul) {
        return bekle(
            [&] {
                const auto t0 = Saat::now();
                kare();
                en_uzun = std::max(en_uzun, Saat::now() - t0);
                return kosul();
            },
            std::chrono::minutes(10));
    };
    const auto t0 = Saat::now();
    ASSERT_TRUE(tikla("isler.ac.0"));
    ASSERT_TRUE(olculu_bekle(
        [this] { return uyg->uzak_isler.sunucu_isi.has_value() || uyg->mesaj.has_value(); }));
    const auto devralma = Saat::now() - t0;
    const auto devralma_karesi = en_uzun;
    const auto ms = [](Saat::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::cout << "en uzun kare: devralma " << ms(devralma_karesi) << " ms (toplam " << ms(devralma)
              << " ms)\n";
    EXPECT_LT(devralma_karesi * 10, devralma);
    if (!uyg->uzak_isler.sunucu_isi) {
        // refused by the reader's inflate rules: the open document stays, the job failed
        ASSERT_TRUE(uyg->mesaj);
        EXPECT_EQ(uyg->mesaj->rfind("dosya biçimi hatalı: ", 0), 0u) << *uyg->mesaj;
        EXPECT_TRUE(uyg->oturum.belge.parcalar.empty());
        EXPECT_FALSE(uyg->cae);
        return;
    }
    ASSERT_EQ(uyg->oturum.belge.parcalar.size(), 4u);
    EXPECT_EQ(uyg->oturum.belge.ekler.size(), 3u);
    EXPECT_FALSE(uyg->oturum.hatalar(uyg->oturum.belge.parcalar[1].kimlik).empty());

    en_uzun = {};
    const auto t1 = Saat::now();
    ASSERT_TRUE(olculu_bekle(
        [this] { return uyg->mesaj == sunucu_isler::kGonderildi && !is_durumu().mesgul; }));
    const auto gonderim = Saat::now() - t1;
    std::cout << "en uzun kare: çözüm ve gönderim " << ms(en_uzun) << " ms (toplam " << ms(gonderim)
              << " ms)\n";
    EXPECT_LT(en_uzun * 10, gonderim);
    // the whole document went, its bodies compressed again (not read back here: 3 GiB more)
    const auto put = istekler("PUT");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].govde.rfind("TAVRINCD", 0), 0u);
    EXPECT_GT(put[0].govde.size(), 3'000'000u);
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bitti");
}

// ============================================================================================
// Failures along the way
// ============================================================================================

TEST_F(IsYasami, OkunamayanBelgeler) {
    const std::string kutu = belge;
    const std::vector<std::pair<std::string, std::string>> durumlar = {
        {std::string(100, 'X'), "dosya biçimi hatalı: Tavrin CAD dosyası değil"},
        {kutu.substr(0, kutu.size() / 2), "dosya biçimi hatalı: dosya bozuk (CRC tutmuyor)"},
        {buyuk_belge(), "dosya biçimi hatalı: dosya bozuk (CRC tutmuyor)"},
    };
    kur(std::string(1, 'x'));
    const auto ilk_parca = *uyg->oturum.parca_ekle(std::nullopt);
    uyg->oturum.belge.ad = "Açık belge";
    uyg->oturum.degisti = false;
    for (const auto& [baytlar, mesaj] : durumlar) {
        SCOPED_TRACE(mesaj);
        sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "bekliyor", baytlar));
        const std::size_t once = raporlar().size();
        ac_ve_coz();
        kare();
        EXPECT_EQ(uyg->mesaj, mesaj);
        EXPECT_EQ(uyg->oturum.belge.ad, "Açık belge");
        ASSERT_EQ(uyg->oturum.belge.parcalar.size(), 1u);
        EXPECT_EQ(uyg->oturum.belge.parcalar[0].kimlik, ilk_parca);
        EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
        EXPECT_FALSE(uyg->cae);
        ASSERT_TRUE(bos());
        const auto r = raporlar();
        ASSERT_EQ(r.size(), once + 2);
        EXPECT_EQ(r[once], rapor("cozuluyor", ""));
        EXPECT_EQ(r[once + 1], rapor("hata", mesaj));
        EXPECT_EQ(sunucu.is_bul("j1")->hata, mesaj);
        uyg->mesaj.reset();
    }
}

TEST_F(IsYasami, AnalizBelgedeYok) {
    kur(std::nullopt, "99");
    ac_ve_coz();
    kare();
    EXPECT_EQ(uyg->mesaj, "İstekteki analiz modelde bulunamadı.");
    EXPECT_EQ(uyg->oturum.belge.ad, "Kutu");  // installed anyway
    EXPECT_NEAR(uyg->kamera.hedef[0], 25, 0.5);
    EXPECT_TRUE(uyg->uzak_isler.pencere_acik);
    EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
    EXPECT_FALSE(uyg->cae);
    ASSERT_TRUE(bos());
    EXPECT_EQ(raporlar().back(), rapor("hata", "Analiz modelde bulunamadı"));
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "hata");
}

TEST_F(IsYasami, GecersizTanim) {
    auto b = is_belgesi::baytlar(false);
    ASSERT_TRUE(b);
    kur(std::string(b->begin(), b->end()));
    ac_ve_coz();
    kareler(2);
    EXPECT_FALSE(uyg->mesaj);
    ASSERT_TRUE(uyg->cae);
    EXPECT_FALSE(uyg->cae->cozum_isi);
    EXPECT_EQ(uyg->cae->hata, "En az bir mesnet tanımlanmalı");
    EXPECT_EQ(ekran.metin("cae.hata"), "En az bir mesnet tanımlanmalı");
    EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
    ASSERT_TRUE(bos());
    EXPECT_EQ(raporlar().back(), rapor("hata", "En az bir mesnet tanımlanmalı"));
}

TEST_F(IsYasami, CozumIptalVeKapatma) {
    // (the panel's button, the report); the solve waits at the driver until the click
    const std::vector<std::pair<std::string, std::string>> durumlar = {
        {"cae.iptal", "İptal edildi"},
        {"cae.kapat", "Windows'ta iptal edildi"},
    };
    kur();
    for (const auto& [dugme, metin] : durumlar) {
        SCOPED_TRACE(dugme);
        auto kapi = kapili_coz();
        sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "bekliyor", belge));
        const std::size_t once = raporlar().size();
        ac_ve_coz();
        ASSERT_TRUE(uyg->cae && uyg->cae->cozum_isi);
        ASSERT_TRUE(kapi->varmasini_bekle());
        ASSERT_TRUE(tikla(dugme));
        kapi->ac();
        ASSERT_TRUE(bekle([this] { return *suren == 0; }, std::chrono::minutes(5)));
        ASSERT_TRUE(cozum_bitsin());
        kareler(2);
        EXPECT_FALSE(uyg->mesaj);
        EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
        EXPECT_EQ(uyg->cae.has_value(), dugme == "cae.iptal");
        ASSERT_TRUE(bos());
        const auto r = raporlar();
        ASSERT_EQ(r.size(), once + 2);  // "cozuluyor", then the one failure
        EXPECT_EQ(r.back(), rapor("hata", metin));
        EXPECT_TRUE(istekler("PUT").empty());
        uyg->cae.reset();
    }
}

TEST_F(IsYasami, CozumSirasindaAnalizSilinir) {
    kur();
    auto kapi = kapili_coz();
    ac_ve_coz();
    ASSERT_TRUE(kapi->varmasini_bekle());
    ASSERT_TRUE(tikla("cae.sil"));  // "Analizi sil"
    EXPECT_FALSE(uyg->cae);
    EXPECT_FALSE(analiz_var(3));
    kapi->ac();
    ASSERT_TRUE(bekle([this] { return *suren == 0; }, std::chrono::minutes(5)));
    kareler(3);
    ASSERT_TRUE(bos());
    EXPECT_EQ(raporlar(), (std::vector<std::string>{rapor("cozuluyor", "")}));
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
    EXPECT_FALSE(uyg->mesaj);
}

TEST_F(IsYasami, OturumKapaninIndirilenAlinmaz) {
    // Signed out before the take-over (the document is even unreadable): nothing is installed,
    // nothing reported beyond "cozuluyor", and the user is told.
    kur(std::string(100, 'X'));
    pencereyi_ac();
    ASSERT_TRUE(bos());
    uyg->oturum.belge.ad = "Açık belge";
    sunucu.ayarla(sahte::Uc::IsDurumu, {.kapi = true});
    ASSERT_TRUE(tikla("isler.ac.0"));
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsDurumu));
    oturumu_kapat();
    sunucu.kapiyi_ac(sahte::Uc::IsDurumu);
    ASSERT_TRUE(kare_bekle([this] { return uyg->mesaj.has_value(); }));
    EXPECT_EQ(uyg->mesaj, sunucu_isler::kGonderilmedi);
    EXPECT_EQ(uyg->oturum.belge.ad, "Açık belge");
    EXPECT_FALSE(uyg->cae);
    ASSERT_TRUE(bos());
    EXPECT_EQ(raporlar(), (std::vector<std::string>{rapor("cozuluyor", "")}));
}

// ============================================================================================
// A job belongs to the account that took it
// ============================================================================================

TEST_F(IsYasami, BaskaHesapGirinceSonucGitmez) {
    // A takes the job; while it solves, A signs out and B signs in. The solve ends (stored, or
    // cancelled from the panel): nothing is sent for the job, with either token; the solved
    // document stays open as it is.
    for (const bool iptal : {false, true}) {
        SCOPED_TRACE(iptal ? "iptal" : "sonuç");
        if (!uyg) kur();
        hesaba_gec("T", "a@b.c");  // again: the sign-out revoked it
        sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "bekliyor", belge));
        const std::size_t once_put = istekler("PUT").size();
        auto kapi = cozerken_tut();
        ASSERT_TRUE(uyg->uzak_isler.sunucu_isi);
        hesap::cikis(uyg->hesap, uyg->sunucu_ayarlari);
        hesaba_gec("U", "b@b.c");
        kare();
        EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
        EXPECT_EQ(uyg->mesaj,
                  std::string(hesap::oturum_kapatildi) + "\n\n" + sunucu_isler::kGonderilmedi);
        if (iptal) {
            ASSERT_TRUE(tikla("cae.iptal"));
        }
        kapi->ac();
        ASSERT_TRUE(cozum_bitsin());
        kareler(2);
        ASSERT_TRUE(bos());
        EXPECT_EQ(istekler("PUT").size(), once_put);
        const auto r = raporlar();
        EXPECT_TRUE(std::count(r.begin(), r.end(), rapor("cozuluyor", "")) == std::ssize(r));
        EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
        EXPECT_EQ(uyg->oturum.belge.ad, "Kutu");
        EXPECT_EQ(uyg->oturum.belge.sonuclar.size(), iptal ? 0u : 1u);
        EXPECT_FALSE(uyg->oturum.yol);
        uyg->mesaj.reset();
        uyg->cae.reset();
        uyg->oturum.degisti = false;  // so that the next job may replace it
    }
}

TEST_F(IsYasami, OturumKapaliykenBitenCozumGonderilmez) {
    // The solve ends while signed out: the mark was dropped at the sign-out. B signs in and
    // solves the same analysis again: still nothing is sent.
    kur();
    auto kapi = cozerken_tut();
    oturumu_kapat();
    kare();
    EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
    EXPECT_EQ(uyg->mesaj, sunucu_isler::kGonderilmedi);
    kapi->ac();
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    EXPECT_EQ(uyg->oturum.belge.sonuclar.size(), 1u);  // stored
    hesaba_gec("U", "b@b.c");
    uyg->cozum_surucusu = cozum::coz;
    uyg->cae_eylemleri({Eylem::Coz{}});
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    ASSERT_TRUE(bos());
    EXPECT_TRUE(istekler("PUT").empty());
    EXPECT_EQ(raporlar(), (std::vector<std::string>{rapor("cozuluyor", "")}));
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
}

TEST_F(IsYasami, YenilenenJetonlaSonucGider) {
    // A's token is refreshed during the solve: the same account, so the result goes, with the
    // new token.
    kur();
    auto kapi = cozerken_tut();
    hesaba_gec("T2", "a@b.c");
    kare();
    EXPECT_TRUE(uyg->uzak_isler.sunucu_isi);
    kapi->ac();
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    const auto put = istekler("PUT");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].baslik("Authorization"), "Bearer T2");
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bitti");
    EXPECT_EQ(uyg->mesaj, sunucu_isler::kGonderildi);
}

TEST_F(IsYasami, YeniVeAcIsiBirakir) {
    // The job solves when a new document replaces it or another is opened; the other document
    // has an analysis of the same id, solved afterwards: nothing is sent for the job, ever.
    const std::vector<std::pair<std::string, bool>> durumlar = {{"yeni", false}, {"aç", true}};
    for (const auto& [ad, ac] : durumlar) {
        SCOPED_TRACE(ad);
        if (!uyg) kur();
        sunucu.is_ekle("a@b.c", sahte_is("j1", "Kutu analizi", "bekliyor", belge));
        const std::size_t once_put = istekler("PUT").size();
        auto kapi = cozerken_tut();
        ASSERT_TRUE(uyg->uzak_isler.sunucu_isi);
        const fs::path yol = gecici_.yol() / "baska.tvn";
        {
            std::ofstream f(yol, std::ios::binary);
            f << belge;
        }
        if (ac)
            uyg->dosya_ac(yol);
        else
            uyg->bekleyeni_yap(BekleyenIs::Yeni, pencere);
        EXPECT_FALSE(uyg->cae);
        EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
        kapi->ac();
        ASSERT_TRUE(bekle([this] { return *suren == 0; }, std::chrono::minutes(5)));
        if (!ac) uyg->dosya_ac(yol);
        ASSERT_TRUE(analiz_var(3));
        uyg->cozum_surucusu = cozum::coz;
        uyg->cae_ac(3);
        uyg->cae_eylemleri({Eylem::Coz{}});
        ASSERT_TRUE(cozum_bitsin());
        kareler(2);
        ASSERT_TRUE(bos());
        EXPECT_EQ(uyg->oturum.belge.sonuclar.size(), 1u);  // solved here, kept here
        EXPECT_EQ(istekler("PUT").size(), once_put);
        EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
        uyg->mesaj.reset();
        uyg->cae.reset();
        uyg->oturum.degisti = false;  // so that the next job may replace it
    }
}

TEST_F(IsYasami, MesgulkenBitenCozumBekler) {
    kur();
    ASSERT_NO_FATAL_FAILURE(mesgulken_coz());
    EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
    EXPECT_TRUE(is_durumu().bekleyen_gonderim);
    EXPECT_TRUE(istekler("PUT").empty());
    sunucu.kapiyi_ac(sahte::Uc::IsListesi);
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    EXPECT_EQ(istekler("PUT").size(), 1u);
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "bitti");
    EXPECT_EQ(uyg->mesaj, sunucu_isler::kGonderildi);
}

TEST_F(IsYasami, BekleyenGonderimOturumKapanincaDuser) {
    // A solve that ends while a refresh is held at the service: its upload waits. The user signs
    // out: the waiting upload is dropped with its sentence, shown with the sign-out's own; the
    // solved document stays open, unsaved. Another account then signs in and the client goes
    // idle: nothing is sent, with either token.
    kur();
    sunucu.hesap_ekle("U", "b@b.c");
    ASSERT_NO_FATAL_FAILURE(mesgulken_coz());
    ASSERT_TRUE(is_durumu().bekleyen_gonderim);
    EXPECT_EQ(is_durumu().bekleyen_gonderim->jeton, "T");
    const bool degisti = uyg->oturum.degisti;

    hesap::cikis(uyg->hesap, uyg->sunucu_ayarlari);
    kare();
    EXPECT_FALSE(is_durumu().bekleyen_gonderim);
    EXPECT_EQ(uyg->mesaj, std::string(hesap::oturum_kapatildi) + "\n\n" +
                              sunucu_isler::kGonderilmedi);
    EXPECT_EQ(uyg->oturum.degisti, degisti);
    EXPECT_FALSE(uyg->oturum.belge.sonuclar.empty());

    uyg->hesap->ile([](Hesap& h) { h.kayit = Kayit{"U", "b@b.c"}; });
    sunucu.kapiyi_ac(sahte::Uc::IsListesi);
    ASSERT_TRUE(bos());
    kareler(3);
    ASSERT_TRUE(bos());
    EXPECT_TRUE(istekler("PUT").empty());
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
}

TEST_F(IsYasami, IndirmeSirasindaDegisenBelgeKorunur) {
    kur();
    pencereyi_ac();
    ASSERT_TRUE(bos());
    const auto parca = *uyg->oturum.parca_ekle(std::nullopt);
    uyg->oturum.belge.ad = "Benim";
    uyg->oturum.degisti = false;
    sunucu.ayarla(sahte::Uc::IsModeli, {.kapi = true});
    ASSERT_TRUE(tikla("isler.ac.0"));
    ASSERT_TRUE(sunucu.kapida_bekle(sahte::Uc::IsModeli));
    // edited meanwhile
    ASSERT_TRUE(uyg->oturum.parca_ayarla(parca, "düzenlendi", std::nullopt, std::nullopt));
    ASSERT_TRUE(uyg->oturum.degisti);
    sunucu.kapiyi_ac(sahte::Uc::IsModeli);
    ASSERT_TRUE(kare_bekle([this] { return uyg->mesaj.has_value(); }));
    EXPECT_EQ(uyg->mesaj,
              "Açık modelde kaydedilmemiş değişiklik var: istek açmadan önce kaydedin.");
    EXPECT_EQ(uyg->oturum.belge.ad, "Benim");
    EXPECT_TRUE(uyg->oturum.degisti);
    EXPECT_FALSE(uyg->cae);
    EXPECT_TRUE(uyg->uzak_isler.pencere_acik);
    EXPECT_FALSE(uyg->uzak_isler.sunucu_isi);
    EXPECT_FALSE(is_durumu().indirilen);
    kareler(2);
    EXPECT_EQ(ekran.metin("isler.durum.0"), "Çözülüyor");
    ASSERT_TRUE(bos());
    EXPECT_EQ(raporlar(), (std::vector<std::string>{rapor("cozuluyor", "")}));
    // saved: it can be opened again
    ASSERT_TRUE(uyg->oturum.kaydet(gecici_.yol() / "benim.tvn"));
    uyg->mesaj.reset();
    kareler(2);
    EXPECT_TRUE(etkin("isler.ac.0"));
}

TEST_F(IsYasami, GonderimReddedilir) {
    kur();
    sunucu.ayarla(sahte::Uc::IsSonucu, {.durum = 409});
    ac_ve_coz();
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    EXPECT_EQ(uyg->mesaj, "Hesabın sunucu depolama sınırı dolu; eski istekleri silin.");
    EXPECT_EQ(sunucu.is_bul("j1")->durum, "cozuluyor");
    EXPECT_EQ(istekler("PUT").size(), 1u);
}

TEST_F(IsYasami, DamlayanGonderimYanitiDugmeleriTutmaz) {
    // The upload's 200 arrives, then its body drips a byte every 100 ms: the result counts as
    // sent and the job buttons are free again while the stand-in still drips.
    kur();
    sunucu.ayarla(sahte::Uc::IsSonucu, {.durum = 200,
                                        .tur = "text/plain",
                                        .boyut = 100'000,
                                        .parca = 1,
                                        .aralik = std::chrono::milliseconds(100)});
    ac_ve_coz();
    ASSERT_TRUE(kare_bekle([this] { return uyg->mesaj.has_value(); }));
    EXPECT_EQ(uyg->mesaj, sunucu_isler::kGonderildi);
    uyg->mesaj.reset();
    uyg->uzak_isler.pencere_acik = true;
    ASSERT_TRUE(bos());
    kareler(2);
    EXPECT_TRUE(etkin("isler.yenile"));
    EXPECT_TRUE(etkin("isler.sil.0"));
    EXPECT_EQ(istekler("PUT").size(), 1u);
    EXPECT_EQ(sunucu.akis_biten(sahte::Uc::IsSonucu), 0u);  // still dripping
}

TEST_F(IsYasami, YolluBelgeninYerineGecer) {
    kur();
    const fs::path yol = gecici_.yol() / "eski.tvn";
    *uyg->oturum.parca_ekle(std::nullopt);
    ASSERT_TRUE(uyg->oturum.kaydet(yol));
    ASSERT_TRUE(uyg->oturum.yol);
    ac_ve_coz();
    EXPECT_FALSE(uyg->oturum.yol);
    ASSERT_TRUE(cozum_bitsin());
    kareler(2);
    // "Kaydet" asks for a path now
    auto secici = std::make_unique<komut_test::SahteSecici>();
    komut_test::SahteSecici* s = secici.get();
    uyg->dosya_secici = std::move(secici);
    EXPECT_FALSE(uyg->kaydet(false));  // cancelled
    ASSERT_EQ(s->istekler.size(), 1u);
    EXPECT_TRUE(s->istekler[0].kaydet);
    EXPECT_TRUE(fs::exists(yol));
}

}  // namespace
