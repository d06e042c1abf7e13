// The stored bodies of a document opened as the desktop's Open does: each body that a feature
// refers to is decoded by the geometry reader before the document is installed; a body that
// crashes, exhausts or hangs the kernel fails its feature with one sentence, and the document
// opens all the same. The stored bytes are kept and written back unchanged; a body no feature
// refers to is not even inflated.
#include "dosya.h"
#include "geometri_ornekleri.h"
#include "gecici_klasor.h"
#include "okuyucu.h"
#include "oturum.h"
#include "oturum_yardim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

using namespace test_ortak;
namespace fs = std::filesystem;

namespace {

using Paylasilan = model::PaylasilanBaytlar;

Paylasilan paylas(Baytlar b) { return std::make_shared<const Baytlar>(std::move(b)); }

// A document whose part i holds one imported-body feature on blob `ekler[i]`'s index i; blobs
// after the parts' count are referred to by nothing.
model::Belge belge_kur(std::vector<Paylasilan> ekler, std::size_t parca_sayisi) {
    model::Belge b;
    b.ekler = std::move(ekler);
    for (std::uint64_t i = 0; i < parca_sayisi; ++i) {
        model::Parca p;
        p.kimlik = 1 + 2 * i;
        p.ad = "Parça " + std::to_string(i + 1);
        p.ozellikler.push_back(
            {2 + 2 * i, "İçe aktarılan gövde", false, model::Tur::IceAktarilan{i, "govde.step"}});
        b.parcalar.push_back(std::move(p));
    }
    b.sonraki_kimlik = 1 + 2 * parca_sayisi;
    return b;
}

// That document in a file named `ad`.
fs::path tvn_yaz(const GeciciKlasor& k, const std::string& ad, std::vector<Paylasilan> ekler,
                 std::size_t parca_sayisi) {
    const fs::path yol = k / ad;
    baytlari_yaz(yol, dosya::yaz_bellek(belge_kur(std::move(ekler), parca_sayisi)));
    return yol;
}

// Test limits: the base time of a body is 4 s instead of 30 s.
okuyucu::Ayarlar kisa() {
    okuyucu::Ayarlar a;
    a.sure = 4.0;
    return a;
}

double hacim(const Oturum& o, std::uint64_t parca) { return oturum_yardim::olcu(o, parca)[0]; }

const okuyucu::EkKaydi& kaydi(const Oturum& o, std::size_t ek) {
    return o.ek_kayitlari.at(o.belge.ekler.at(ek).get());
}

}  // namespace

TEST(GovdeDogrulama, SaglamGovdeDogrulanirVeAyniKalir) {
    GeciciKlasor k;
    const Baytlar kosebent_brep = brep_baytlari(kosebent().get());
    const fs::path yol = tvn_yaz(k, "h1.tvn", {paylas(kosebent_brep)}, 1);
    Oturum o = Oturum::yeni();
    auto a = o.belge_ac(yol);
    ASSERT_TRUE(a) << a.hata();
    EXPECT_EQ(o.yol, yol);
    EXPECT_TRUE(o.hatalar(1).empty());
    EXPECT_NEAR(hacim(o, 1), 75989.3807, 1e-3);
    const okuyucu::EkKaydi& kayit = kaydi(o, 0);
    ASSERT_TRUE(kayit.dogrulanan) << kayit.hata;
    // The stored bytes stay as they were; the reader's bytes carry its display mesh.
    EXPECT_EQ(*o.belge.ekler[0], kosebent_brep);
    EXPECT_GT(kayit.dogrulanan->size(), kosebent_brep.size());
}

TEST(GovdeDogrulama, YenidenHesapDogrulananBaytlariKullanir) {
    // Regeneration decodes the record's bytes, not the stored ones.
    GeciciKlasor k;
    const fs::path yol = tvn_yaz(k, "h1.tvn", {paylas(brep_baytlari(kosebent().get()))}, 1);
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.belge_ac(yol));
    o.ek_kayitlari.begin()->second.dogrulanan =
        paylas(brep_baytlari(sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 1, 2, 3)).get()));
    o.parca_hesapla(1);
    EXPECT_NEAR(hacim(o, 1), 6.0, 1e-9);
}

TEST(GovdeDogrulama, ZararliGovdelerOzellikHatasiOlur) {
    GeciciKlasor k;
    const struct {
        const char* ad;
        Baytlar govde;
        std::size_t boy;
        const char* beklenen;
    } durumlar[] = {
        {"curve count of 2^63", brep_dev_egri_sayisi(), 174, okuyucu::kGovdeBellek},
        {"never-ending curve reader", brep_sonsuz(), 222, okuyucu::kGovdeSure},
        {"polygon of 0x6fffffff nodes", brep_dev_cokgen(), 0, okuyucu::kGovdeBellek},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if (d.boy) {
            EXPECT_EQ(d.govde.size(), d.boy);
        }
        const fs::path yol = tvn_yaz(k, "h.tvn", {paylas(d.govde)}, 1);
        Oturum o = Oturum::yeni();
        const auto bas = std::chrono::steady_clock::now();
        testing::internal::CaptureStdout();
        auto a = o.belge_ac(yol, kisa());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_TRUE(a) << a.hata();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count(), 15);
        EXPECT_EQ(o.hatalar(1), (std::vector<OzellikHatasi>{{2, d.beklenen}}));
        EXPECT_FALSE(o.parca_sonuclari.at(1).govde);
        EXPECT_EQ(*o.belge.ekler[0], d.govde);
        EXPECT_FALSE(o.degisti);
    }
}

TEST(GovdeDogrulama, BelgeninGovdeleriTekSureyiPaylasir) {
    // Blob 1 hangs the reader until the document's one time limit runs out: blob 0 was verified
    // before it, blob 2 is not tried any more and gets the same error.
    GeciciKlasor k;
    const fs::path yol = tvn_yaz(k, "h5.tvn",
                                 {paylas(brep_baytlari(kosebent().get())), paylas(brep_sonsuz()),
                                  paylas(brep_baytlari(uc_govde().get()))},
                                 3);
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.belge_ac(yol, kisa()));
    EXPECT_TRUE(o.hatalar(1).empty());
    EXPECT_NEAR(hacim(o, 1), 75989.3807, 1e-3);
    EXPECT_EQ(o.hatalar(3), (std::vector<OzellikHatasi>{{4, okuyucu::kGovdeSure}}));
    EXPECT_EQ(o.hatalar(5), (std::vector<OzellikHatasi>{{6, okuyucu::kGovdeSure}}));
}

TEST(GovdeDogrulama, SureDolguyuSaymaz) {
    // A body followed by 16 MiB of zeros is accepted (the shape is kept), and the document's
    // time limit counts only what the kernel read of it: the limit of the body alone, not 8 s
    // more. Two bodies: the padded one and another, against the same two without padding.
    const Baytlar kosebent_brep = brep_baytlari(kosebent().get());
    const Baytlar uc_brep = brep_baytlari(uc_govde().get());
    Baytlar dolgulu = kosebent_brep;
    dolgulu.resize(dolgulu.size() + (16u << 20), 0);
    const Oturum o = Oturum::yeni();
    const okuyucu::Ayarlar a = kisa();
    std::vector<double> butceler;
    for (const Baytlar* ilk : std::vector<const Baytlar*>{&kosebent_brep, &dolgulu}) {
        const model::Belge b = belge_kur({paylas(*ilk), paylas(uc_brep)}, 2);
        double butce = -1;
        const okuyucu::EkKayitlari kayit =
            okuyucu::govdeleri_dogrula(b, a, o.ag_carpani, o.ag_acisi, &butce);
        const okuyucu::EkKaydi& k0 = kayit.at(b.ekler[0].get());
        const okuyucu::EkKaydi& k1 = kayit.at(b.ekler[1].get());
        ASSERT_TRUE(k0.dogrulanan) << k0.hata;
        ASSERT_TRUE(k1.dogrulanan) << k1.hata;
        EXPECT_EQ(k0.tuketilen, kosebent_brep.size());
        EXPECT_EQ(k1.tuketilen, uc_brep.size());
        butceler.push_back(butce);
    }
    EXPECT_EQ(butceler[0], okuyucu::govdeler_suresi(a, kosebent_brep.size() + uc_brep.size()));
    EXPECT_EQ(butceler[1], butceler[0]);
}

TEST(GovdeDogrulama, BelgeSuresininSiniri) {
    const std::uint64_t mib = 1 << 20;
    okuyucu::Ayarlar varsayilan, uzun;
    uzun.sure = 500;  // settings longer than the ceiling keep their own
    struct Durum {
        const okuyucu::Ayarlar* ayarlar;
        std::uint64_t bayt;
        double beklenen;
    };
    const Durum durumlar[] = {
        {&varsayilan, 0, 30},
        {&varsayilan, 10 * mib, 35},
        {&varsayilan, 180 * mib, 120},
        {&varsayilan, 192 * mib, 120},  // the padded body of 192 MiB would have made it 126 s
        {&varsayilan, std::uint64_t{1} << 40, 120},
        {&uzun, 0, 500},
        {&uzun, 1000 * mib, 500},
    };
    for (const Durum& d : durumlar)
        EXPECT_DOUBLE_EQ(okuyucu::govdeler_suresi(*d.ayarlar, d.bayt), d.beklenen) << d.bayt;
}

TEST(GovdeDogrulama, AyniBaytlarBirKezDogrulanir) {
    // Two blobs with equal bytes in separate buffers share one verification; a third differs.
    GeciciKlasor k;
    const Baytlar kosebent_brep = brep_baytlari(kosebent().get());
    const fs::path yol = tvn_yaz(
        k, "h8.tvn",
        {paylas(kosebent_brep), paylas(kosebent_brep), paylas(brep_baytlari(uc_govde().get()))}, 3);
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.belge_ac(yol));
    ASSERT_NE(o.belge.ekler[0].get(), o.belge.ekler[1].get());
    ASSERT_TRUE(kaydi(o, 0).dogrulanan);
    EXPECT_EQ(kaydi(o, 0).dogrulanan, kaydi(o, 1).dogrulanan);
    EXPECT_NE(kaydi(o, 0).dogrulanan, kaydi(o, 2).dogrulanan);
    for (std::uint64_t parca : {1, 3}) EXPECT_NEAR(hacim(o, parca), 75989.3807, 1e-3);
    EXPECT_NEAR(hacim(o, 5), 8000 + 4188.790 + 2356.194, 1e-2);
}

// A document of eight parts, each with one suppressed imported-body feature on a blob of its own.
fs::path bastirilmis_sekiz(const GeciciKlasor& k, const std::string& ad,
                           const std::vector<Baytlar>& govdeler) {
    model::Belge b;
    for (std::uint64_t i = 0; i < govdeler.size(); ++i) {
        b.ekler.push_back(paylas(govdeler[i]));
        model::Parca p;
        p.kimlik = 1 + 2 * i;
        p.ozellikler.push_back(
            {2 + 2 * i, "İçe aktarılan gövde", true, model::Tur::IceAktarilan{i, "govde.brep"}});
        b.parcalar.push_back(std::move(p));
    }
    b.sonraki_kimlik = 1 + 2 * govdeler.size();
    baytlari_yaz(k / ad, dosya::yaz_bellek(b));
    return k / ad;
}

TEST(GovdeDogrulama, BastirilmisAsilanGovdelerTekSurede) {
    // Eight copies of one body the mesher never finishes, and eight different such bodies
    // (the same cylinder moved): either way one time limit of 2 s for the whole document, not
    // one per blob, and every feature keeps the error that unsuppressing it shows.
    GeciciKlasor k;
    const Baytlar sisik = yaricapi_sisik_silindir();
    SekilTut silindir = sekil_tut(om_brep_oku(sisik.data(), sisik.size()));
    std::vector<Baytlar> farkli;
    for (int i = 0; i < 8; ++i) {
        const double m[12] = {1, 0, 0, 100.0 * (i + 1), 0, 1, 0, 0, 0, 0, 1, 0};
        farkli.push_back(brep_baytlari(sekil_tut(om_donustur(silindir.get(), m)).get()));
    }
    okuyucu::Ayarlar iki_saniye;
    iki_saniye.sure = 2.0;
    for (const auto& [ad, govdeler] :
         {std::pair{"kopyalar.tvn", std::vector<Baytlar>(8, sisik)}, std::pair{"farkli.tvn", farkli}}) {
        SCOPED_TRACE(ad);
        const fs::path yol = bastirilmis_sekiz(k, ad, govdeler);
        Oturum o = Oturum::yeni();
        const auto bas = std::chrono::steady_clock::now();
        ASSERT_TRUE(o.belge_ac(yol, iki_saniye));
        // Eight limits of their own would take 16 s at least.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count(),
                  2.0 + 10);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_TRUE(o.hatalar(1 + 2 * i).empty());
            EXPECT_EQ(kaydi(o, i).hata, okuyucu::kGovdeSure);
        }
        ASSERT_TRUE(o.bastir(5, 6, false));
        EXPECT_EQ(o.hatalar(5), (std::vector<OzellikHatasi>{{6, okuyucu::kGovdeSure}}));
    }
}

TEST(GovdeDogrulama, GorunumAgiDonmeyenGovdeSureHatasiOlur) {
    // A cylinder whose stored BREP has one coordinate byte raised to ~1e59 decodes, but the
    // display mesher never ends on it and keeps allocating: the reader's mesh trial hits the time
    // or the memory limit in its own process (which comes first depends on the machine's speed).
    // The other two bodies open.
    GeciciKlasor k;
    const Baytlar silindir = yaricapi_sisik_silindir();
    const fs::path yol = tvn_yaz(
        k, "h6.tvn",
        {paylas(brep_baytlari(sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 20, 20, 20)).get())),
         paylas(brep_baytlari(sekil_tut(om_kure(cerceve(0, 0, 0).data(), 10)).get())),
         paylas(silindir)},
        3);
    Oturum o = Oturum::yeni();
    const auto bas = std::chrono::steady_clock::now();
    ASSERT_TRUE(o.belge_ac(yol, kisa()));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count(), 15);
    EXPECT_NEAR(hacim(o, 1), 8000, 1e-6);
    EXPECT_TRUE(o.hatalar(3).empty()) << o.hatalar(3)[0].second;
    EXPECT_NEAR(hacim(o, 3), 4188.790, 1e-3);
    ASSERT_EQ(o.hatalar(5).size(), 1u);
    EXPECT_EQ(o.hatalar(5)[0].first, 6u);
    EXPECT_THAT(o.hatalar(5)[0].second,
                testing::AnyOf(testing::Eq(okuyucu::kGovdeSure),
                               testing::Eq(okuyucu::kGovdeBellek)));
    EXPECT_TRUE(o.aglar.at(5)->bos());
}

TEST(GovdeDogrulama, BagsizEkCozulmezVeAynenYazilir) {
    GeciciKlasor k;
    const Baytlar kosebent_brep = brep_baytlari(kosebent().get());
    const fs::path yol =
        tvn_yaz(k, "h7.tvn", {paylas(kosebent_brep), paylas(brep_dev_egri_sayisi())}, 1);
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.belge_ac(yol));
    EXPECT_EQ(o.ek_kayitlari.size(), 1u);
    EXPECT_NEAR(hacim(o, 1), 75989.3807, 1e-3);
    ASSERT_EQ(o.belge.ekler.size(), 2u);
    EXPECT_EQ(o.belge.ekler[1], nullptr);  // not even inflated
    ASSERT_TRUE(o.kaydet(k / "geri.tvn"));
    auto asil = dosya::oku_bellek(dosya_baytlari(yol));
    auto geri = dosya::oku_bellek(dosya_baytlari(k / "geri.tvn"));
    ASSERT_TRUE(asil) << asil.hata().metin();
    ASSERT_TRUE(geri) << geri.hata().metin();
    ASSERT_EQ(geri->ekler.size(), 2u);
    EXPECT_EQ(*geri->ekler[0], kosebent_brep);
    EXPECT_EQ(geri->ekler[1], nullptr);
    ASSERT_EQ(geri->acilmamis_ekler.size(), 2u);
    EXPECT_EQ(*geri->acilmamis_ekler[1], *asil->acilmamis_ekler[1]);
    auto acik = dosya::ac(*geri->acilmamis_ekler[1], dosya::kEkSiniri);
    ASSERT_TRUE(acik) << acik.hata();
    EXPECT_EQ(*acik, brep_dev_egri_sayisi());
}

TEST(GovdeDogrulama, OkuyucuYoksaBelgeYineAcilir) {
    GeciciKlasor k;
    const fs::path yol = tvn_yaz(k, "h1.tvn", {paylas(brep_baytlari(kosebent().get()))}, 1);
    okuyucu::Ayarlar yok;
    yok.yardimci = k / "olmayan-okuyucu";
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.belge_ac(yol, yok));
    EXPECT_EQ(o.hatalar(1),
              (std::vector<OzellikHatasi>{
                  {2, std::string(okuyucu::kGovdeOkunamadi) +
                          "geometri okuyucusu başlatılamadı: Böyle bir dosya ya da klasör yok"}}));
}

TEST(GovdeDogrulama, SiradanOlmayanBelgeDosyasiOkunmaz) {
    GeciciKlasor k;
    ASSERT_EQ(mkfifo((k / "boru.tvn").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", k / "sifir.tvn");
    fs::create_directory(k / "klasor.tvn");
    Oturum o = Oturum::yeni();
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1, 2, 3));
    const model::Belge once = o.belge;
    for (const auto& [ad, metin] : {std::pair{"boru.tvn", "dosya hatası: sıradan bir dosya değil"},
                                    std::pair{"sifir.tvn", "dosya hatası: sıradan bir dosya değil"},
                                    std::pair{"klasor.tvn", "dosya hatası: Bu bir klasör"}}) {
        auto a = o.belge_ac(k / ad);
        ASSERT_FALSE(a) << ad;
        EXPECT_EQ(a.hata(), metin) << ad;
        EXPECT_EQ(o.belge, once) << ad;
        EXPECT_TRUE(o.degisti) << ad;
    }
}
