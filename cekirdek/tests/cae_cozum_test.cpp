// The solve body: the mesher's request from the measured body, the two stages it reports
// itself, its refusals, and a driver that throws or finds the cancel flag set. Real kernel,
// mesher and driver; test drivers only where the driver's behaviour is the point.
#include "cae_cozum.h"
#include "cae_oturum.h"
#include "om.h"
#include "oturum_yardim.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace oturum_yardim;
using tanim::AnalizTuru;
using tanim::Kosul;

constexpr double kSonsuz = std::numeric_limits<double>::infinity();

// The measured values of a body whose box runs from the origin to (x, y, z).
std::array<double, 11> kutu_olcusu(double x, double y, double z) {
    return {x * y * z, 0, x / 2, y / 2, z / 2, 0, 0, 0, x, y, z};
}

TEST(CaeAgGirdisi, BoyutInceliVeSapma) {
    struct Durum {
        double boyut;
        std::uint8_t incelik;
        double h, ince, sapma;
    };
    const double oto = std::sqrt(15200.0) / 20;  // 100 × 60 × 40: 6.16441…
    const Durum durumlar[] = {
        {0, 3, oto, 0.5, 0.02 * oto},
        {-3, 3, oto, 0.5, 0.02 * oto},
        {NaN, 3, oto, 0.5, 0.02 * oto},
        {2, 0, 2, 0.0, 0.04},
        {2, 1, 2, 0.0, 0.04},
        {2, 2, 2, 0.25, 0.04},
        {2, 4, 2, 0.75, 0.04},
        {2, 5, 2, 1.0, 0.04},
        {2, 9, 2, 1.0, 0.04},
        {2, 255, 2, 1.0, 0.04},
        {0.001, 3, 0.001, 0.5, 0.0001},  // the deflection's floor
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(fmt::format("boyut {} incelik {}", d.boyut, d.incelik));
        const auto istek = cae_cozum::ag_girdisi(kutu_olcusu(100, 60, 40), {d.boyut, d.incelik});
        ASSERT_TRUE(istek) << istek.hata();
        EXPECT_NEAR(istek->h, d.h, 1e-5 * d.h);
        EXPECT_EQ(istek->incelik, d.ince);
        EXPECT_NEAR(istek->sapma, d.sapma, 1e-12);
    }
    EXPECT_NEAR(cae_cozum::ag_girdisi(kutu_olcusu(100, 60, 40), {})->h, 6.16441, 1e-5 * 6.16441);
    EXPECT_NEAR(cae_cozum::ag_girdisi(kutu_olcusu(100, 60, 40), {})->sapma, 0.123288, 1e-6);
}

TEST(CaeAgGirdisi, SifirVeSonsuzBoyReddedilir) {
    const std::pair<std::array<double, 11>, double> durumlar[] = {
        {kutu_olcusu(0, 0, 0), 0},        // an empty box, automatic size
        {kutu_olcusu(100, 60, 40), kSonsuz},
        {kutu_olcusu(0, 0, 0), -kSonsuz},
        {{0, 0, 0, 0, 0, 0, 0, 0, kSonsuz, 0, 0}, 0},  // an infinite box
    };
    for (const auto& [olcu, boyut] : durumlar) {
        const auto istek = cae_cozum::ag_girdisi(olcu, {boyut, 3});
        ASSERT_FALSE(istek) << boyut;
        EXPECT_EQ(istek.hata(), "Eleman boyu sıfırdan büyük olmalı");
    }
}

// ---------------------------------------------------------------- the body on real inputs

// A box part with a static analysis held at x = 0 and pulled down at x = en.
struct Kutu {
    Oturum o = Oturum::yeni();
    std::uint64_t parca = 0, analiz = 0;

    Kutu(double en, double boy, double yukseklik, double boyut, std::uint8_t incelik = 3) {
        parca = ekle(o, std::nullopt, kutu(en, boy, yukseklik)).first;
        auto a = cae_oturum::analiz_ekle(o, parca, AnalizTuru::statik);
        EXPECT_TRUE(a);
        analiz = a ? *a : 0;
        tanim::Analiz d = o.belge.analizler.back();
        const auto sol = static_cast<std::uint32_t>(yuz_bul(o, parca, {-1, 0, 0}));
        const auto sag = static_cast<std::uint32_t>(yuz_bul(o, parca, {1, 0, 0}));
        d.kosullar = {Kosul::Sabit{{sol}}, Kosul::Kuvvet{{sag}, {0, -1000, 0}}};
        d.ag = {boyut, incelik};
        EXPECT_TRUE(cae_oturum::analiz_guncelle(o, d));
    }

    cae_oturum::CozumGirdisi girdi() const {
        auto g = cae_oturum::cozum_girdisi(o, analiz);
        EXPECT_TRUE(g) << g.hata();
        return std::move(g->first);
    }
};

// Records the stages; the flag is the test's own.
struct Kayit {
    std::atomic<bool> iptal{false};
    std::vector<std::string> asamalar;
    cozum::Ilerleme ilerleme{[this](std::string_view s) { asamalar.emplace_back(s); }, iptal};
};

// The mesh the driver was given.
struct AgSayisi {
    std::size_t dugum = 0, eleman = 0;
    bool operator==(const AgSayisi&) const = default;
};

TEST(CaeCozumle, AsamalarSiraylaVeIkinciDereceSayilar) {
    const Kutu k(100, 60, 40, 0);
    Kayit kayit;
    AgSayisi verilen;
    const auto s = cae_cozum::cozumle(
        k.girdi(), kayit.ilerleme,
        [&](const tanim::Analiz& a, const HacimAgi& ag, const cozum::Ilerleme& il) {
            verilen = {ag.dugumler.size(), ag.elemanlar.size()};
            return cozum::coz(a, ag, il);
        });
    ASSERT_TRUE(s) << s.hata();
    ASSERT_GT(kayit.asamalar.size(), 2u);  // then the driver's own
    EXPECT_EQ(kayit.asamalar[0], "Ağ oluşturuluyor");
    EXPECT_EQ(kayit.asamalar[1],
              fmt::format("Ağ: {} düğüm, {} eleman", verilen.dugum, verilen.eleman));
    EXPECT_EQ(s->dugum_sayisi, verilen.dugum);
    EXPECT_EQ(s->eleman_sayisi, verilen.eleman);
}

TEST(CaeCozumle, IncelikCiftleriAyniAgiVerir) {
    // The mesh is handed over and the driver stops there.
    const auto sayim = [](std::uint8_t incelik) {
        const Kutu k(20, 10, 10, 0, incelik);
        Kayit kayit;
        AgSayisi verilen;
        const auto s = cae_cozum::cozumle(
            k.girdi(), kayit.ilerleme,
            [&](const tanim::Analiz&, const HacimAgi& ag, const cozum::Ilerleme&) -> Netice<Sonuc> {
                verilen = {ag.dugumler.size(), ag.elemanlar.size()};
                return Hata{"yeter"};
            });
        EXPECT_FALSE(s);
        EXPECT_GT(verilen.eleman, 0u);
        return verilen;
    };
    EXPECT_EQ(sayim(0), sayim(1));
    EXPECT_EQ(sayim(9), sayim(5));
}

TEST(CaeCozumle, BoyuOlmayanGovdeAgaGirmez) {
    bool cagrildi = false;
    const cae_cozum::Surucu surucu = [&](const tanim::Analiz&, const HacimAgi&,
                                         const cozum::Ilerleme&) -> Netice<Sonuc> {
        cagrildi = true;
        return Hata{"çağrılmamalıydı"};
    };
    const Kutu k(20, 10, 10, 0);
    // An empty compound: an empty box, so an automatic size of 0.
    cae_oturum::CozumGirdisi bos{k.o.belge.analizler.back(),
                                occ::Sekil(om_birlesik(nullptr, 0))};
    // A size set to +∞ past the validation, which would refuse it.
    cae_oturum::CozumGirdisi sonsuz = k.girdi();
    sonsuz.analiz.ag.boyut = kSonsuz;
    for (const cae_oturum::CozumGirdisi* g : {&bos, &sonsuz}) {
        Kayit kayit;
        const auto s = cae_cozum::cozumle(*g, kayit.ilerleme, surucu);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.hata(), "Eleman boyu sıfırdan büyük olmalı");
        EXPECT_EQ(kayit.asamalar, std::vector<std::string>{"Ağ oluşturuluyor"});
    }
    EXPECT_FALSE(cagrildi);
}

TEST(CaeCozumle, FirlatanSurucuBeklenmedikDurmadir) {
    const Kutu k(20, 10, 10, 0);
    const cae_cozum::Surucu surucular[] = {
        [](const tanim::Analiz&, const HacimAgi&, const cozum::Ilerleme&) -> Netice<Sonuc> {
            throw std::runtime_error("bozuk");
        },
        [](const tanim::Analiz&, const HacimAgi&, const cozum::Ilerleme&) -> Netice<Sonuc> {
            throw std::bad_alloc();
        },
    };
    for (const auto& surucu : surucular) {
        Kayit kayit;
        const auto s = cae_cozum::cozumle(k.girdi(), kayit.ilerleme, surucu);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.hata(), "Çözücü beklenmedik biçimde durdu");
        EXPECT_EQ(kayit.asamalar.size(), 2u);
    }
}

TEST(CaeCozumle, IptalYalnizcaSurucudeEtkiliOlur) {
    const Kutu k(20, 10, 10, 0);
    Kayit kayit;
    kayit.iptal = true;
    const auto s = cae_cozum::cozumle(k.girdi(), kayit.ilerleme, cozum::coz);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "İptal edildi");
    ASSERT_GE(kayit.asamalar.size(), 2u);
    EXPECT_EQ(kayit.asamalar[0], "Ağ oluşturuluyor");
    EXPECT_TRUE(kayit.asamalar[1].starts_with("Ağ: ")) << kayit.asamalar[1];
}

}  // namespace
