// The solve thread and the hand-off of its outcome: a real POSIX thread (named, with its stack
// and alternate signal stack), failed starts, the repaint handle, and the frames that take a
// finished solve over into the right document. Real solves of small boxes unless a test driver
// is named.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "cae_ortami.h"
#include "dosya.h"

using namespace cae_test;

namespace {

// The names of this process's threads.
std::vector<std::string> is_parcacigi_adlari() {
    std::vector<std::string> adlar;
    DIR* d = opendir("/proc/self/task");
    if (!d) return adlar;
    while (const dirent* g = readdir(d)) {
        if (g->d_name[0] == '.') continue;
        std::ifstream f(std::string("/proc/self/task/") + g->d_name + "/comm");
        std::string ad;
        std::getline(f, ad);
        adlar.push_back(ad);
    }
    closedir(d);
    return adlar;
}

// ============================================================================================
// Thread and shutdown
// ============================================================================================

TEST_F(CaeTest, IsParcacigiAdiYiginiVeUyandirma) {
    kutu_kur(20, 10, 10, 5);
    auto kapi = std::make_shared<Kapi>();
    struct Olcu {
        std::size_t yigin = 0;
        std::size_t alternatif = 0;
        bool alternatif_acik = false;
    };
    auto olcu = std::make_shared<Olcu>();
    u().cozum_surucusu = [kapi, olcu](const tanim::Analiz&, const HacimAgi&,
                                      const cozum::Ilerleme&) -> Netice<Sonuc> {
        pthread_attr_t a;
        if (pthread_getattr_np(pthread_self(), &a) == 0) {
            pthread_attr_getstacksize(&a, &olcu->yigin);
            pthread_attr_destroy(&a);
        }
        stack_t y{};
        if (sigaltstack(nullptr, &y) == 0) {
            olcu->alternatif = y.ss_size;
            olcu->alternatif_acik = !(y.ss_flags & SS_DISABLE);
        }
        kapi->gecis_bekle();
        return Hata{"kapı açıldı"};
    };
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    ASSERT_TRUE(kapi->varmasini_bekle());
    const auto adlar = is_parcacigi_adlari();
    EXPECT_NE(std::find(adlar.begin(), adlar.end(), "cae-cozum"), adlar.end());
    EXPECT_EQ(olcu->yigin, 67108864u);
    EXPECT_EQ(olcu->alternatif, 65536u);
    EXPECT_TRUE(olcu->alternatif_acik);
    const int once = *uyandirma;
    EXPECT_GE(once, 2);  // the two mesh stages

    kapi->ac();
    ASSERT_TRUE(son_sonuc_gelsin());
    const auto sonuc = slotlar.back()->ile([](const std::optional<Netice<Sonuc>>& s) {
        return s && !*s ? s->hata() : std::string();
    });
    EXPECT_EQ(sonuc, "kapı açıldı");
    EXPECT_GE(*uyandirma, once + 1);
}

TEST_F(CaeTest, FirlatanSurucununSonucuBirKezYazilir) {
    kutu_kur(20, 10, 10, 5);
    u().cozum_surucusu = [](const tanim::Analiz&, const HacimAgi&,
                            const cozum::Ilerleme&) -> Netice<Sonuc> { throw std::bad_alloc(); };
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    ASSERT_TRUE(son_sonuc_gelsin());
    // Once the solve thread has ended no second write can come; count: two stages and one
    // outcome.
    ASSERT_TRUE(cozumler_bitsin(suren));
    EXPECT_EQ(*uyandirma, 3);
    ASSERT_TRUE(cozumu_bekle());
    EXPECT_EQ(u().cae->hata, "Çözücü beklenmedik biçimde durdu");
    EXPECT_EQ(kancalar, (std::vector<Kanca>{{A, "Çözücü beklenmedik biçimde durdu"}}));
}

// A solve that cannot start: the thread start refused, or the body not copied.
TEST_F(CaeTest, BaslayamayanCozumBildirilir) {
    struct Durum {
        const char* ad;
        int baslatma_donusu;
        bool kopya_basarisiz;
        const char* metin;
        int baslatma;
    };
    const Durum durumlar[] = {
        {"thread start refused", EAGAIN, false,
         "Çözüm başlatılamadı: Kaynak geçici olarak kullanılamıyor", 1},
        {"body not copied", 0, true, "Çözüm başlatılamadı: OCCT: Standard_OutOfMemory", 0},
    };
    struct Geri {
        ~Geri() { cae_oturum::govde_kopyalayici = nullptr; }
    } geri;
    kutu_kur(20, 10, 10, 5);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kancalar.clear();
        cae_oturum::govde_kopyalayici = nullptr;
        if (d.kopya_basarisiz)
            cae_oturum::govde_kopyalayici =
                [](const occ::Sekil&) -> Netice<occ::Sekil, occ::OccHata> {
                return Hata{occ::OccHata{"OCCT: Standard_OutOfMemory"}};
            };
        const auto baslatma = baslatmalari_say(d.baslatma_donusu);
        u().cae_ac(A);
        eylemler({Eylem::Coz{}});
        EXPECT_EQ(u().cae->hata, d.metin);
        EXPECT_EQ(kancalar, (std::vector<Kanca>{{A, d.metin}}));
        EXPECT_FALSE(u().cae->cozum_isi);
        EXPECT_EQ(*baslatma, d.baslatma);
    }
}

TEST(CaeUyandirici, DurdurulunacaHicbirSeyYapmaz) {
    int sayac = 0;
    Uyandirici u([&] { ++sayac; });
    u.uyandir();
    EXPECT_EQ(sayac, 1);
    u.durdur();
    u.uyandir();
    EXPECT_EQ(sayac, 1);
}

// ============================================================================================
// Hand-off
// ============================================================================================

TEST_F(CaeTest, TeslimSonucuImzasiylaSaklar) {
    kutu_kur(20, 10, 10, 5);
    u().cae_ac(A);
    const auto imza = cae_oturum::imza(belge(), analiz(A));
    const std::size_t geri = u().oturum.geri.size();
    ASSERT_TRUE(coz());
    EXPECT_TRUE(u().surekli_ciz());
    const auto rev = u().revizyon;
    ASSERT_TRUE(cozumu_bekle());
    EXPECT_FALSE(u().surekli_ciz());
    const auto kayitlar = sonuclari(A);
    ASSERT_EQ(kayitlar.size(), 1u);
    EXPECT_EQ(kayitlar[0].imza, imza);
    EXPECT_TRUE(Sonuc::oku(*kayitlar[0].veri));
    EXPECT_TRUE(u().oturum.degisti);
    EXPECT_EQ(u().oturum.geri.size(), geri);
    EXPECT_TRUE(u().oturum.ileri.empty());
    EXPECT_EQ(u().cae->sekme, Sekme::Sonuc);
    // +1 from the hand-off, +1 from the decode (done by the 3D view in the same frame when it
    // shows the results tab).
    EXPECT_EQ(u().cae->gosterim_sayaci, u().cae->onbellek ? 3u : 2u);
    EXPECT_FALSE(u().cae->hata);
    EXPECT_EQ(kancalar, (std::vector<Kanca>{{A, std::nullopt}}));
    EXPECT_GT(u().revizyon, rev);
    ASSERT_TRUE(u().cae->sonuc(belge()));
    EXPECT_EQ(u().cae->gosterim_sayaci, 3u);
}

TEST_F(CaeTest, TeslimIkiCozumdeTekKayit) {
    kutu_kur(20, 10, 10, 5);
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    ASSERT_TRUE(cozumu_bekle());
    const auto ilk = sonuclari(A).at(0).veri;
    ASSERT_TRUE(coz());
    ASSERT_TRUE(cozumu_bekle());
    const auto kayitlar = sonuclari(A);
    ASSERT_EQ(kayitlar.size(), 1u);
    EXPECT_NE(kayitlar[0].veri, ilk);
    EXPECT_EQ(belge().sonuclar.size(), 1u);
}

TEST_F(CaeTest, TeslimGeriAlYineleSonucuIzler) {
    kutu_kur(20, 10, 10, 5);
    u().cae_ac(A);
    tanim::Analiz d = analiz(A);
    d.ad = "düzenlendi";
    eylemler({Eylem::Guncelle{d}});
    ASSERT_TRUE(coz());
    ASSERT_TRUE(cozumu_bekle());
    ASSERT_EQ(sonuclari(A).size(), 1u);
    u().geri_al();
    EXPECT_TRUE(sonuclari(A).empty());
    u().yinele();
    EXPECT_EQ(sonuclari(A).size(), 1u);
    EXPECT_TRUE(u().cae->sonuc(belge())->guncel);
}

TEST_F(CaeTest, TeslimCozumSirasindaDuzenlenenAnalizEskiImzaylaSaklanir) {
    kutu_kur(20, 10, 10, 5);
    auto kapi = std::make_shared<Kapi>();
    u().cozum_surucusu = kapili_surucu(kapi);
    u().cae_ac(A);
    const auto imza = cae_oturum::imza(belge(), analiz(A));
    ASSERT_TRUE(coz());
    tanim::Analiz d = analiz(A);
    d.ad = "çözülürken";
    eylemler({Eylem::Guncelle{d}});
    kapi->ac();
    ASSERT_TRUE(cozumu_bekle());
    ASSERT_EQ(sonuclari(A).size(), 1u);
    EXPECT_EQ(sonuclari(A)[0].imza, imza);
    const auto s = u().cae->sonuc(belge());
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->guncel);
}

TEST_F(CaeTest, TeslimSurucuHatasiPaneleGiderEskiSonucKalir) {
    kutu_kur(20, 10, 10, 5);
    sonuc_sakla(A);
    const model::AnalizSonucu eski = sonuclari(A).at(0);
    u().cozum_surucusu = [](const tanim::Analiz&, const HacimAgi&,
                            const cozum::Ilerleme&) -> Netice<Sonuc> { return Hata{"X"}; };
    u().cae_ac(A);
    const auto rev = u().revizyon;
    ASSERT_TRUE(coz());
    ASSERT_TRUE(cozumu_bekle());
    EXPECT_EQ(u().cae->hata, "X");
    EXPECT_EQ(kancalar, (std::vector<Kanca>{{A, "X"}}));
    ASSERT_EQ(sonuclari(A).size(), 1u);
    EXPECT_EQ(sonuclari(A)[0].veri, eski.veri);
    EXPECT_EQ(sonuclari(A)[0].imza, eski.imza);
    EXPECT_EQ(u().cae->sekme, Sekme::Sonuc);  // as opened: the stored result is current
    EXPECT_GT(u().revizyon, rev);
}

TEST_F(CaeTest, TeslimFormKapanincaYapilir) {
    kutu_kur(20, 10, 10, 5);
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    model::Tur::Kutu k;
    k.en = k.boy = k.yukseklik = 5;
    u().form = form::Form{P, kutu_ozelligi, "Kutu 1", model::Tur(k)};
    ASSERT_TRUE(son_sonuc_gelsin());
    kareler(3);
    EXPECT_TRUE(u().cae->cozum_isi);
    EXPECT_TRUE(sonuclari(A).empty());
    u().form.reset();
    kare();
    EXPECT_FALSE(u().cae->cozum_isi);
    EXPECT_EQ(sonuclari(A).size(), 1u);
}

TEST_F(CaeTest, TeslimKapaliTezgahaYapilmaz) {
    kutu_kur(20, 10, 10, 5);
    auto kapi = std::make_shared<Kapi>();
    u().cozum_surucusu = kapili_surucu(kapi);
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    eylemler({Eylem::Kapat{}});
    kancalar.clear();  // the close's own report
    kapi->ac();
    ASSERT_TRUE(son_sonuc_gelsin());
    kareler(3);
    EXPECT_TRUE(belge().sonuclar.empty());
    EXPECT_TRUE(kancalar.empty());
}

TEST_F(CaeTest, TeslimGeriAlinanAnalizinSonucunuSaklamaz) {
    kutu_kur(20, 10, 10, 5);
    auto kapi = std::make_shared<Kapi>();
    u().cozum_surucusu = kapili_surucu(kapi);
    // A made in an undoable step, then solved.
    auto b = cae_oturum::analiz_ekle(u().oturum, P, AnalizTuru::statik);
    ASSERT_TRUE(b);
    tanim::Analiz d = analiz(*b);
    d.kosullar = analiz(A).kosullar;
    d.ag.boyut = 5;
    ASSERT_TRUE(cae_oturum::analiz_guncelle(u().oturum, d));
    u().cae_ac(*b);
    ASSERT_TRUE(coz());
    u().geri_al();
    u().geri_al();
    ASSERT_FALSE(analiz_var(*b));
    const bool degisti = u().oturum.degisti;
    kapi->ac();
    ASSERT_TRUE(son_sonuc_gelsin());
    // Taken over without a frame: a frame's panel, finding the analysis gone, would close the
    // workbench right after its hand-off.
    const auto rev = u().revizyon;
    u().cozum_yokla();
    EXPECT_FALSE(u().cae->cozum_isi);
    EXPECT_EQ(u().revizyon, rev + 1);
    EXPECT_TRUE(belge().sonuclar.empty());
    EXPECT_EQ(u().oturum.degisti, degisti);
    EXPECT_EQ(u().cae->sekme, Sekme::Sonuc);
    EXPECT_EQ(kancalar, (std::vector<Kanca>{{*b, "Analiz modelde bulunamadı"}}));
    // The next frame reports nothing more.
    kare();
    EXPECT_TRUE(belge().sonuclar.empty());
    EXPECT_EQ(kancalar.size(), 1u);
}

// A solve of document D1 finishes after "new": the workbench closed with D1, and D2, built
// afterwards with a part and an analysis of the same ids and its workbench opened on that
// analysis, gets nothing from it.
TEST_F(CaeTest, TeslimBaskaBelgeyeSonucYazmaz) {
    kutu_kur(20, 10, 10, 5);
    auto kapi = std::make_shared<Kapi>();
    u().cozum_surucusu = kapili_surucu(kapi);
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    ASSERT_TRUE(kapi->varmasini_bekle());
    u().bekleyeni_yap(BekleyenIs::Yeni, pencere);  // "Kaydetme"
    EXPECT_FALSE(u().cae);
    const std::uint64_t eski_a = A;
    kutu_kur(20, 10, 10, 5);
    ASSERT_EQ(A, eski_a);
    u().cae_ac(A);
    u().cae->hata = "önceki";
    const model::Belge once = belge();
    kapi->ac();
    ASSERT_TRUE(son_sonuc_gelsin());
    kareler(3);
    EXPECT_TRUE(belge() == once);
    EXPECT_TRUE(belge().sonuclar.empty());
    EXPECT_FALSE(u().oturum.degisti);
    ASSERT_TRUE(u().cae);
    EXPECT_FALSE(u().cae->cozum_isi);
    EXPECT_EQ(u().cae->hata, "önceki");
    EXPECT_EQ(u().cae->sekme, Sekme::Tanim);
    EXPECT_TRUE(kancalar.empty());
}

// The same when a native file is opened while the workbench is open on analysis A of D1: the
// opened document also has an analysis A, with a stored result of its own. The workbench
// closes; the solve of D1 leaves that result as it was and adds none.
TEST_F(CaeTest, TeslimAcilanBelgeninSonucunaDokunmaz) {
    kutu_kur(20, 10, 10, 5);
    sonuc_sakla(A);
    const fs::path yol = klasor / "baska.tvn";
    ASSERT_TRUE(u().oturum.kaydet(yol));
    const model::Baytlar kayitli = *sonuclari(A).at(0).veri;
    u().oturum.belge.sonuclar.clear();

    auto kapi = std::make_shared<Kapi>();
    u().cozum_surucusu = kapili_surucu(kapi);
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    ASSERT_TRUE(kapi->varmasini_bekle());
    u().dosya_ac(yol);
    EXPECT_FALSE(u().mesaj);
    EXPECT_FALSE(u().cae);
    ASSERT_EQ(sonuclari(A).size(), 1u);
    ASSERT_FALSE(u().oturum.degisti);
    kapi->ac();
    ASSERT_TRUE(son_sonuc_gelsin());
    kareler(3);
    EXPECT_FALSE(u().cae);
    ASSERT_EQ(sonuclari(A).size(), 1u);
    EXPECT_EQ(*sonuclari(A)[0].veri, kayitli);
    EXPECT_FALSE(u().oturum.degisti);
    EXPECT_TRUE(kancalar.empty());
}

// Which document commands start a new document.
TEST_F(CaeTest, BelgeNumarasiYeniVeAcilanBelgedeDegisir) {
    kutu_kur(20, 10, 10, 5);
    const fs::path tvn = klasor / "belge.tvn", step = klasor / "govde.step";
    const fs::path bozuk = klasor / "bozuk.step";
    ASSERT_TRUE(u().oturum.kaydet(tvn));
    ASSERT_TRUE(u().oturum.disa_aktar(step));
    std::ofstream(bozuk) << "ISO-10303-21; bozuk";

    struct Durum {
        const char* ad;
        std::function<void()> islem;
        bool degisir;
    };
    const Durum durumlar[] = {
        {"new", [&] { u().bekleyeni_yap(BekleyenIs::Yeni, pencere); }, true},
        {"native open", [&] { u().dosya_ac(tvn); }, true},
        {"exchange open", [&] { u().dosya_ac(step); }, true},
        {"failed exchange open", [&] { u().dosya_ac(bozuk); }, false},
        {"import", [&] { u().yol_islemi(YolIslemi::IceAktar, step); }, false},
        {"undo", [&] { u().geri_al(); }, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const std::uint64_t once = u().oturum.belge_no;
        d.islem();
        EXPECT_EQ(u().oturum.belge_no != once, d.degisir);
    }
}

}  // namespace
