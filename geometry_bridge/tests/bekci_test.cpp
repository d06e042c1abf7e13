// The watchdog of kernel operations: limits, the cancel flag, the stop sentences, and the
// cleaning of failure texts.
#include "cocuk_surec.h"
#include "geometri_ornekleri.h"
#include "kopru_yardim.h"

#include <BinTools.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kopru_test;

const char* const kBellekSiniri = "Geometri işlemi durduruldu: bellek sınırı aşıldı";
const std::regex kAdres("0x[0-9a-fA-F]{6,} : ");

// Every test starts and ends with the process's limits as they were and no cancel flag.
class Bekci : public ::testing::Test {
protected:
    void SetUp() override { om_sinirlari_oku(&sure_, &bellek_); }
    void TearDown() override {
        om_sinirlari_koy(sure_, bellek_);
        om_iptal_bayragi_koy(nullptr);
    }
    double sure_ = 0, bellek_ = 0;
};

// A 10 mm box and 99 copies of it 1e-6 mm apart along x: a fuse the kernel works on for
// minutes and several gigabytes, asking its indicator often all the while.
struct YiginBoole {
    Tutamak govde = kutu(10, 10, 10);
    std::vector<Tutamak> kopyalar;
    YiginBoole() {
        for (int i = 1; i < 100; ++i) kopyalar.push_back(kutu_konumda(i * 1e-6, 0, 0, 10, 10, 10));
    }
    OmSekil* birlestir() const {
        std::vector<const OmSekil*> a;
        for (const Tutamak& k : kopyalar) a.push_back(k.get());
        return om_bool_cok(govde.get(), a.data(), static_cast<int>(a.size()), 0);
    }
};

TEST(BekciSinirlari, VarsayilanlarYuzYirmiSaniyeVeFizikselBellegninYarisi) {
    // In a child, so that no other test's settings are seen.
    const test_ortak::CocukSonucu s = test_ortak::cocukta([] {
        double sure = -1, bellek = -1;
        om_sinirlari_oku(&sure, &bellek);
        const double fiziksel =
            static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
        if (sure != 120.0) return 1;
        if (std::fabs(bellek - fiziksel / 2) > 1.0) return 2;
        return 0;
    });
    EXPECT_TRUE(test_ortak::basariyla_bitti(s)) << s.durum << s.cikti;
}

TEST_F(Bekci, SifirVeGecersizDegerlerSinirYokDemek) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Durum {
        double sure, bellek, beklenen_sure, beklenen_bellek;
    };
    // Each row starts from a tight limit, so that a row that did not turn it off is seen.
    for (const Durum& d : {Durum{5, 1e9, 5, 1e9}, Durum{0.25, 0, 0.25, 0}, Durum{0, 0, 0, 0},
                           Durum{-3, -1, 0, 0}, Durum{nan, nan, 0, 0}, Durum{inf, inf, 0, 0}}) {
        om_sinirlari_koy(1e-9, 1);
        om_sinirlari_koy(d.sure, d.bellek);
        double s = -1, b = -1;
        om_sinirlari_oku(&s, &b);
        EXPECT_EQ(s, d.beklenen_sure) << d.sure;
        EXPECT_EQ(b, d.beklenen_bellek) << d.bellek;
        if (d.beklenen_sure != 0 || d.beklenen_bellek != 0) continue;
        // Without any limit the kernel works as before, however slow the machine.
        Tutamak a = kutu(10, 10, 10), c = kutu_konumda(5, 5, 5, 10, 10, 10);
        Tutamak birlesim(om_bool(a.get(), c.get(), 0));
        ASSERT_NE(birlesim, nullptr) << d.sure << ": " << om_son_hata();
        EXPECT_NEAR(hacim(birlesim.get()), 2000 - 125, 1e-6) << d.sure;
    }
}

// Every entry that runs a long kernel algorithm hands it the watchdog: with the cancel flag
// already set, each stops with the cancel sentence and leaves its input as it was. (The
// fillet and chamfer builders are handed it too, but on a body this small they finish
// without ever asking.)
TEST_F(Bekci, HerUzunIslemIptalBayraginaUyar) {
    GeciciKlasor k;
    Tutamak kutu1 = kutu(50, 30, 20), kutu2 = kutu_konumda(10, 10, 10, 50, 30, 20);
    const std::string step = k.dosya("kutu.step"), iges = k.dosya("kutu.igs");
    ASSERT_EQ(om_step_yaz(kutu1.get(), step.c_str()), 1) << om_son_hata();
    ASSERT_EQ(om_iges_yaz(kutu1.get(), iges.c_str()), 1) << om_son_hata();
    const std::vector<unsigned char> baytlar = brep(kutu1.get());
    const std::vector<unsigned char> once = baytlar;
    const int ust_yuz[] = {6};
    const double kesit_duzlemi[6] = {0, 0, 10, 0, 0, 1};
    // Two overlapping rectangles: the profile fuses them.
    const double kayitlar[] = {1, 0, 0, 10, 0, 1, 10, 0, 10, 10, 1, 10, 10, 0, 10, 1, 0, 10, 0, 0,
                               1, 5, 5, 15, 5, 1, 15, 5, 15, 15, 1, 15, 15, 5, 15, 1, 5, 15, 5, 5};
    struct Durum {
        const char* ad;
        std::function<bool()> basarili;
    };
    const std::vector<Durum> durumlar = {
        {"om_bool", [&] { return Tutamak(om_bool(kutu1.get(), kutu2.get(), 1)) != nullptr; }},
        {"om_bool_cok",
         [&] {
             const OmSekil* a[] = {kutu2.get()};
             return Tutamak(om_bool_cok(kutu1.get(), a, 1, 0)) != nullptr;
         }},
        {"om_profil",
         [&] { return Tutamak(om_profil(XY.data(), kayitlar, static_cast<int>(std::size(kayitlar)))) != nullptr; }},
        {"om_kabuk acik",
         [&] { return Tutamak(om_kabuk(kutu1.get(), 2, ust_yuz, 1)) != nullptr; }},
        {"om_kabuk kapali",
         [&] { return Tutamak(om_kabuk(kutu1.get(), 2, nullptr, 0)) != nullptr; }},
        {"om_kesit",
         [&] { return Tutamak(om_kesit(kutu1.get(), kesit_duzlemi)) != nullptr; }},
        {"om_ag", [&] { return AgTutamak(om_ag(kutu2.get(), 0.1, 0.5)) != nullptr; }},
        {"om_stl_yaz", [&] { return om_stl_yaz(kutu1.get(), k.dosya("k.stl").c_str(), 0.1) == 1; }},
        {"om_step_oku", [&] { return Tutamak(om_step_oku(step.c_str())) != nullptr; }},
        {"om_iges_oku", [&] { return Tutamak(om_iges_oku(iges.c_str())) != nullptr; }},
        {"om_brep_oku",
         [&] { return Tutamak(om_brep_oku(baytlar.data(), baytlar.size())) != nullptr; }},
    };
    int bayrak = 1;
    om_iptal_bayragi_koy(&bayrak);
    for (const Durum& d : durumlar) {
        EXPECT_FALSE(d.basarili()) << d.ad;
        EXPECT_STREQ(om_son_hata(), "İptal edildi") << d.ad;
    }
    EXPECT_EQ(brep(kutu1.get()), once);
    bayrak = 0;
    for (const Durum& d : durumlar) EXPECT_TRUE(d.basarili()) << d.ad << ": " << om_son_hata();
}

TEST_F(Bekci, SureSiniriBooleIsleminiDurdurur) {
    const YiginBoole y;
    om_sinirlari_koy(0.5, 0);
    Tutamak sonuc(y.birlestir());
    EXPECT_EQ(sonuc, nullptr);
    EXPECT_STREQ(om_son_hata(), "Geometri işlemi durduruldu: süre sınırı aşıldı (0.5 s)");
    EXPECT_NEAR(hacim(y.govde.get()), 1000, 1e-9);
}

// A shared deadline stops the calls of its thread at the earlier of it and their own, with the
// shared deadline's seconds in the sentence; without a deadline of their own too. Once it ends
// (or on another thread) calls have only their own again.
TEST_F(Bekci, OrtakSureCagrilariBirlikteSinirlar) {
    const YiginBoole y;
    const char* const ortak_metin = "Geometri işlemi durduruldu: süre sınırı aşıldı (300 s)";
    for (const double kendi : {0.0, 1000.0}) {
        om_sinirlari_koy(kendi, 0);
        om_ortak_sure_koy(0.3, 300);
        EXPECT_EQ(Tutamak(y.birlestir()), nullptr);
        EXPECT_STREQ(om_son_hata(), ortak_metin) << kendi;
        // Already past: the next call stops at its first question.
        EXPECT_EQ(Tutamak(y.birlestir()), nullptr);
        EXPECT_STREQ(om_son_hata(), ortak_metin) << kendi;
        om_ortak_sure_bitir();
    }
    // The call's own deadline when it comes first.
    om_sinirlari_koy(0.3, 0);
    om_ortak_sure_koy(1000, 300);
    EXPECT_EQ(Tutamak(y.birlestir()), nullptr);
    EXPECT_STREQ(om_son_hata(), "Geometri işlemi durduruldu: süre sınırı aşıldı (0.3 s)");
    // Ended: a small Boolean works without any limit, on this thread and on another.
    om_ortak_sure_koy(0, 300);
    std::thread baska([] {
        Tutamak a = kutu(10, 10, 10), b = kutu_konumda(5, 0, 0, 10, 10, 10);
        EXPECT_NE(Tutamak(om_bool(a.get(), b.get(), 0)), nullptr) << om_son_hata();
    });
    baska.join();
    om_ortak_sure_bitir();
    om_sinirlari_koy(0, 0);
    Tutamak a = kutu(10, 10, 10), b = kutu_konumda(5, 0, 0, 10, 10, 10);
    EXPECT_NE(Tutamak(om_bool(a.get(), b.get(), 0)), nullptr) << om_son_hata();
}

TEST_F(Bekci, BellekButcesiBooleIsleminiDurdururVeBellegiGeriVerir) {
    const YiginBoole y;
    const double once = static_cast<double>(om_ic::yerlesik_bellek());
    ASSERT_GT(once, 0);
    const double butce = once + 150e6;
    om_sinirlari_koy(0, butce);
    Tutamak sonuc(y.birlestir());
    EXPECT_EQ(sonuc, nullptr);
    EXPECT_STREQ(om_son_hata(), kBellekSiniri);
    // The stopped work's memory went back to the system.
    EXPECT_LT(static_cast<double>(om_ic::yerlesik_bellek()), once + 75e6);
    // The next call reads the memory afresh: a small Boolean under the same budget works.
    Tutamak a = kutu(10, 10, 10), b = kutu_konumda(5, 0, 0, 10, 10, 10);
    Tutamak kucuk(om_bool(a.get(), b.get(), 0));
    EXPECT_NE(kucuk, nullptr) << om_son_hata();
}

TEST_F(Bekci, ButceZatenAsilmissaIlkSorudaDurur) {
    om_sinirlari_koy(0, 1);
    Tutamak a = kutu(10, 10, 10), b = kutu_konumda(5, 0, 0, 10, 10, 10);
    EXPECT_EQ(Tutamak(om_bool(a.get(), b.get(), 1)), nullptr);
    EXPECT_STREQ(om_son_hata(), kBellekSiniri);
    // Entries without a long algorithm are not watched.
    EXPECT_NE(Tutamak(om_kutu(XY.data(), 1, 2, 3)), nullptr) << om_son_hata();
    EXPECT_EQ(om_yuz_sayisi(a.get()), 6);
}

// The parallel mesher asks from its worker threads, between the faces it meshes.
TEST_F(Bekci, ParalelAgSureSinirindaDurur) {
    // 300 spheres of one face each: meshed finely, seconds of work in all, a short while each.
    std::vector<Tutamak> kureler;
    std::vector<const OmSekil*> liste;
    for (int i = 0; i < 300; ++i) {
        const double c[9] = {30.0 * (i % 20), 30.0 * (i / 20), 0, 0, 0, 1, 1, 0, 0};
        kureler.emplace_back(om_kure(c, 10));
        liste.push_back(kureler.back().get());
    }
    Tutamak bilesik(om_birlesik(liste.data(), static_cast<int>(liste.size())));
    om_sinirlari_koy(0.2, static_cast<double>(om_ic::yerlesik_bellek()) + 1e9);
    AgTutamak ag(om_ag(bilesik.get(), 2e-3, 0.05));
    EXPECT_EQ(ag, nullptr);
    EXPECT_EQ(std::string(om_son_hata()).rfind("Geometri işlemi durduruldu: ", 0), 0u)
        << om_son_hata();
}

TEST(BekciMetni, BellekVeAdresMetinleriTemizlenir) {
    struct Durum {
        const char* ham;
        const char* temiz;
    };
    for (const Durum& d : {
             Durum{"std::bad_alloc", "Bellek yetersiz"},
             Durum{"OCCT: Standard_OutOfMemory: Standard_MMgrRaw::Allocate(): malloc failed",
                   "Bellek yetersiz"},
             Durum{"OCCT: Standard_Failure: EXCEPTION in BinTools_CurveSet::ReadCurve(..)\n"
                   "0x7f35a8010010 : Standard_ConstructionError: gp_Dir() - zero norm\n",
                   "OCCT: Standard_Failure: EXCEPTION in BinTools_CurveSet::ReadCurve(..)\n"
                   "Standard_ConstructionError: gp_Dir() - zero norm\n"},
             Durum{"a 0x55a261e8df50 : b 0xABCDEF0 : c", "a b c"},
             Durum{"beş hane 0x12345 : kalır", "beş hane 0x12345 : kalır"},
             Durum{"0x7f35a8010010: boşluksuz kalır", "0x7f35a8010010: boşluksuz kalır"},
             Durum{"sonda 0x7f35a8010010", "sonda 0x7f35a8010010"},
             Durum{"kesme başarısız", "kesme başarısız"},
         }) {
        EXPECT_EQ(om_ic::metni_temizle(d.ham), d.temiz) << d.ham;
    }
}

TEST(BekciMetni, BellekHatasiKullaniciyaBellekYetersizOlarakUlasir) {
    EXPECT_EQ(om_ic::koru<int>(0, []() -> int { throw std::bad_alloc(); }), 0);
    EXPECT_STREQ(om_son_hata(), "Bellek yetersiz");
}

// The kernel's reader puts heap addresses into its texts about damaged BREP bytes; the
// bridge's texts never carry them.
TEST(BekciMetni, BosVeBozukBrepMetinleriAdresTasimaz) {
    EXPECT_EQ(om_brep_oku(nullptr, 0), nullptr);
    EXPECT_FALSE(std::regex_search(std::string(om_son_hata()), kAdres)) << om_son_hata();
    EXPECT_STRNE(om_son_hata(), "");

    const test_ortak::SekilTut govde = test_ortak::kosebent();
    const test_ortak::Baytlar saglam = test_ortak::brep_baytlari(govde.get());
    int adresli_ham = 0;
    for (unsigned tohum = 1; tohum <= 10; ++tohum) {
        const test_ortak::Baytlar bozuk = test_ortak::bozulmus(saglam, tohum);
        // What the kernel itself says of these bytes.
        std::istringstream akis(std::string(bozuk.begin(), bozuk.end()));
        TopoDS_Shape s;
        try {
            BinTools::Read(s, akis);
        } catch (const Standard_Failure& e) {
            const char* m = e.GetMessageString();
            if (m && std::regex_search(std::string(m), kAdres)) ++adresli_ham;
        }
        Tutamak okunan(om_brep_oku(bozuk.data(), bozuk.size()));
        if (okunan) continue;
        EXPECT_EQ(std::string(om_son_hata()).rfind("OCCT: ", 0), 0u) << om_son_hata();
        EXPECT_FALSE(std::regex_search(std::string(om_son_hata()), kAdres))
            << tohum << ": " << om_son_hata();
    }
    EXPECT_GE(adresli_ham, 3);  // the fixture does show the kernel's addresses
}

}  // namespace
