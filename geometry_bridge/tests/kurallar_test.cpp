// Conventions of the bridge: error texts, the guard, per-thread last error, handles.
#include "kopru_yardim.h"

#include <Standard_DomainError.hxx>
#include <TopoDS_Shape.hxx>

#include <stdexcept>
#include <thread>

using namespace kopru_test;

namespace {

// One refused call. `boyut` is read according to `tur`: three edge lengths for a box, radius and
// height for a cylinder (the third value is ignored), two radii and the height for a cone.
struct HataDurumu {
    const char* ad;
    std::array<double, 9> duzlem;
    int tur;  // 0 box, 1 cylinder, 2 cone
    std::array<double, 3> boyut;
    const char* metin;
};

OmSekil* yap(const HataDurumu& d) {
    switch (d.tur) {
        case 0: return om_kutu(d.duzlem.data(), d.boyut[0], d.boyut[1], d.boyut[2]);
        case 1: return om_silindir(d.duzlem.data(), d.boyut[0], d.boyut[1]);
        default: return om_koni(d.duzlem.data(), d.boyut[0], d.boyut[1], d.boyut[2]);
    }
}

}  // namespace

TEST(Kurallar, CekirdekRetleriTamMetinVerir) {
    // `duzlem` holds origin, normal and x direction, three numbers each, so the first row repeats
    // the normal as x direction and the second has a zero normal.
    const HataDurumu durumlar[] = {
        {"x yönü normale eşit", {0, 0, 0, 0, 0, 1, 0, 0, 1}, 0, {10, 10, 10},
         "OCCT: Standard_ConstructionError: gp_Dir::CrossCross() - result vector has zero norm"},
        {"sıfır normal", {0, 0, 0, 0, 0, 0, 1, 0, 0}, 0, {10, 10, 10},
         "OCCT: Standard_ConstructionError: gp_Dir() - input vector has zero norm"},
        {"negatif yarıçap", XY, 1, {-1, 10, 0}, "OCCT: Standard_ConstructionError"},
        {"sıfır kutu", XY, 0, {0, 10, 10}, "OCCT: Standard_DomainError"},
        {"eş yarıçaplı koni", XY, 2, {5, 5, 10},
         "OCCT: Standard_DomainError: cone with two identic radii"},
    };
    for (const auto& d : durumlar) {
        // Emptied before each call, so a text left by the previous row cannot pass for this row's.
        om_ic::hata_koy("");
        OmSekil* s = yap(d);
        EXPECT_EQ(s, nullptr) << d.ad;
        EXPECT_STREQ(om_son_hata(), d.metin) << d.ad;
        // Does nothing for the expected null; it frees the shape when a row unexpectedly succeeds,
        // because EXPECT_EQ lets the loop go on.
        om_sil(s);
    }
}

// A successful call does not clear the text, so callers have to judge success by the returned
// handle and read the text only after a failure.
TEST(Kurallar, BasariOncekiHataMetniniKorur) {
    Tutamak kotu(om_kutu(XY.data(), 0, 10, 10));
    ASSERT_EQ(kotu, nullptr);
    Tutamak iyi = kutu(1, 2, 3);
    ASSERT_NE(iyi, nullptr);
    EXPECT_STREQ(om_son_hata(), "OCCT: Standard_DomainError");
}

TEST(Kurallar, YeniIsParcacigiBosMetinleBaslar) {
    om_ic::hata_koy("bu iş parçacığının metni");
    const char* gorulen = nullptr;
    std::string metin;
    // The text is copied inside the thread because its per-thread storage ends with the thread;
    // after the join the pointer is only compared with null.
    std::thread([&] {
        gorulen = om_son_hata();
        metin = gorulen ? gorulen : "(null)";
    }).join();
    EXPECT_NE(gorulen, nullptr);
    EXPECT_EQ(metin, "");
}

TEST(Kurallar, HerIsParcacigiKendiMetniniOkur) {
    // Each thread writes only its own element and the sums are read after both joins, so plain
    // ints are enough.
    int hatali[2] = {0, 0};
    auto calis = [&](int k) {
        for (int i = 0; i < 200; ++i) {
            // Both calls fail on every pass with different texts, so a buffer shared between the
            // threads would show up as a mismatch.
            Tutamak s = k == 0 ? kutu(0, 10, 10) : Tutamak(om_koni(XY.data(), 5, 5, 10));
            const std::string beklenen = k == 0
                ? "OCCT: Standard_DomainError"
                : "OCCT: Standard_DomainError: cone with two identic radii";
            if (s != nullptr || beklenen != om_son_hata()) ++hatali[k];
        }
    };
    std::thread a(calis, 0), b(calis, 1);
    a.join();
    b.join();
    EXPECT_EQ(hatali[0], 0);
    EXPECT_EQ(hatali[1], 0);
}

TEST(Kurallar, NullBirakmakHicbirSeyYapmaz) {
    // Not even the thread's last error text changes.
    om_ic::hata_koy("önceki hata");
    om_sil(nullptr);
    om_ag_sil(nullptr);
    om_bellek_sil(nullptr);
    om_hacim_sil(nullptr);
    om_dizi_sil(nullptr);
    EXPECT_STREQ(om_son_hata(), "önceki hata");
}

TEST(Kurallar, BosSeklinKopyasiReddedilir) {
    // The handle itself is not null, only the shape inside it is, so this reaches the check on the
    // shape.
    Tutamak bos = sar(TopoDS_Shape());
    om_ic::hata_koy("");
    EXPECT_EQ(om_kopya(bos.get()), nullptr);
    EXPECT_STREQ(om_son_hata(), "sonuç şekli boş");
}

TEST(Kurallar, BosBilesiginKopyasiTutamaktir) {
    Tutamak birlesik(om_birlesik(nullptr, 0));
    ASSERT_NE(birlesik, nullptr);
    Tutamak kopya(om_kopya(birlesik.get()));
    ASSERT_NE(kopya, nullptr);
    EXPECT_NE(kopya.get(), birlesik.get());
    // The copy is a new handle on the same underlying shape; the geometry is not duplicated.
    EXPECT_TRUE(kopya->sekil.IsSame(birlesik->sekil));
}

TEST(Kurallar, TutamaklarinBoslugu) {
    Tutamak bos = sar(TopoDS_Shape());
    Tutamak birlesik(om_birlesik(nullptr, 0));
    Tutamak k = kutu(1, 1, 1);
    // A null handle and a handle on a null shape both count as empty, but a compound without
    // children is a shape and does not.
    EXPECT_EQ(om_bos_mu(nullptr), 1);
    EXPECT_EQ(om_bos_mu(bos.get()), 1);
    EXPECT_EQ(om_bos_mu(birlesik.get()), 0);
    EXPECT_EQ(om_bos_mu(k.get()), 0);
}

TEST(Koruma, FirlatilanDegerlerMetinOlur) {
    struct Durum {
        const char* ad;
        void (*firlat)();
        const char* metin;
    };
    const Durum durumlar[] = {
        {"çekirdek hatası", [] { throw Standard_DomainError("yanlış alan"); },
         "OCCT: Standard_DomainError: yanlış alan"},
        {"standart hata", [] { throw std::runtime_error("x"); }, "x"},
        {"boş standart hata", [] { throw std::runtime_error(""); }, "bilinmeyen hata"},
        {"tamsayı", [] { throw 7; }, "geometri çekirdeğinde beklenmeyen hata"},
    };
    for (const auto& d : durumlar) {
        om_ic::hata_koy("");
        // `koru` returns its first argument when the body throws; a result of 5 would mean the
        // exception was lost.
        const int sonuc = om_ic::koru<int>(-1, [&] {
            d.firlat();
            return 5;
        });
        EXPECT_EQ(sonuc, -1) << d.ad;
        EXPECT_STREQ(om_son_hata(), d.metin) << d.ad;
    }
}
