// The undo history within its memory budget, and edits that run out of memory.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "cae_oturum.h"
#include "oturum_yardim.h"

namespace {

using namespace oturum_yardim;

constexpr const char* kKisaldi = "Geri alma geçmişi bellek sınırı nedeniyle kısaltıldı.";

// One part of `n` suppressed boxes (ids 2 …), the counter after them.
model::Belge bastirilmis_belge(std::size_t n) {
    model::Belge b;
    b.parcalar.push_back({1, "Parça 1", {0.62f, 0.7f, 0.8f}, true, {}});
    for (std::size_t i = 0; i < n; ++i)
        b.parcalar[0].ozellikler.push_back({i + 2, "Kutu", true, kutu(1, 1, 1)});
    b.sonraki_kimlik = n + 2;
    return b;
}

std::vector<model::Belge> belgeler(const std::vector<Oturum::Anlik>& yigin) {
    return {yigin.begin(), yigin.end()};
}

// The estimate is what a copy really takes from the heap, give or take a quarter: features
// with long and short names, sketches, edge lists and source names.
TEST(GeriButcesi, TahminKopyaninGercekBoyudur) {
    model::Belge b;
    b.parcalar.push_back({1, "Uzun adlı bir parça, ayrı blokta", {}, true, {}});
    std::uint64_t k = 2;
    for (int i = 0; i < 5000; ++i) {
        auto& liste = b.parcalar[0].ozellikler;
        liste.push_back({k++, "Kutu", true, kutu(1, 1, 1)});
        liste.push_back({k++, "Ekstrüzyon kesme " + std::to_string(i), false,
                         ekstruzyon({dikdortgen(0, 0, 1, 1), dikdortgen(2, 2, 3, 3)}, 1)});
        liste.push_back({k++, "Radyus", false, Tur::Radyus{1.0, {1, 2, 3, 4, 5, 6, 7, 8}}});
        liste.push_back(
            {k++, "İçe aktarılan gövde", false, Tur::IceAktarilan{0, "uzun/bir/yol/govde.step"}});
    }
    b.analizler.push_back(tanim::Analiz::yeni(k++, tanim::AnalizTuru::statik, 1));
    const std::size_t tahmin = model::bellek_boyu(b);
    // Small blocks come from the heap, large ones are mapped on their own.
    const auto kullanilan = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const std::size_t once = kullanilan();
    const model::Belge kopya = b;
    const std::size_t gercek = kullanilan() - once;
    EXPECT_GT(static_cast<double>(tahmin), 0.8 * static_cast<double>(gercek))
        << tahmin << " " << gercek;
    EXPECT_LT(static_cast<double>(tahmin), 1.25 * static_cast<double>(gercek))
        << tahmin << " " << gercek;
    EXPECT_EQ(kopya.parcalar[0].ozellikler.size(), 20000u);
}

// A budget of three and a half snapshots: the three newest steps stay, and undo and redo walk
// them; the stacks never pass the budget.
TEST(GeriButcesi, EnYeniAdimlarKalir) {
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(bastirilmis_belge(200), std::nullopt);
    const std::size_t adim_boyu = model::bellek_boyu(o.belge);
    o.geri_butcesi = 3 * adim_boyu + adim_boyu / 2;
    const auto ad = [&] { return o.belge.parcalar[0].ad; };
    for (int i = 1; i <= 8; ++i) {
        ASSERT_TRUE(o.parca_ayarla(1, "ad " + std::to_string(i), {}, {}));
        EXPECT_LE(o.gecmis_boyu(), *o.geri_butcesi);
    }
    EXPECT_EQ(o.geri.size(), 3u);
    EXPECT_FALSE(o.bildirim);

    // Out of memory with the stacks full: no step is dropped to make room.
    const auto geri = belgeler(o.geri);
    o.adim_kancasi = [] { throw std::bad_alloc(); };
    EXPECT_FALSE(o.parca_ayarla(1, "ad 9", {}, {}));
    o.adim_kancasi = nullptr;
    EXPECT_EQ(belgeler(o.geri), geri);
    EXPECT_EQ(ad(), "ad 8");
    o.bildirim.reset();

    for (const char* beklenen : {"ad 7", "ad 6", "ad 5", "ad 5"}) {
        o.geri_al();
        EXPECT_EQ(ad(), beklenen);
        EXPECT_LE(o.gecmis_boyu(), *o.geri_butcesi);
    }
    for (const char* beklenen : {"ad 6", "ad 7", "ad 8", "ad 8"}) {
        o.yinele();
        EXPECT_EQ(ad(), beklenen);
        EXPECT_LE(o.gecmis_boyu(), *o.geri_butcesi);
    }
    EXPECT_FALSE(o.bildirim);
}

// A document that grows with every edit, in a budget of two and a half of its first size:
// after any sequence of undo and redo the stacks stay within the budget, and redoing all
// there is comes back to the newest document.
TEST(GeriButcesi, BuyuyenBelgedeGeriVeIleriButcedeKalir) {
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(bastirilmis_belge(100), std::nullopt);
    o.geri_butcesi = model::bellek_boyu(o.belge) * 5 / 2;
    for (int i = 0; i < 30; ++i) {
        ekle(o, 1, kutu(1, 1, 1));
        ASSERT_LE(o.gecmis_boyu(), *o.geri_butcesi);
    }
    const model::Belge son = o.belge;
    const std::size_t adim = o.geri.size();
    EXPECT_GE(adim, 1u);
    EXPECT_LT(adim, 3u);
    for (int i = 0; i < 5; ++i) {
        o.geri_al();
        ASSERT_LE(o.gecmis_boyu(), *o.geri_butcesi);
    }
    EXPECT_EQ(o.belge.parcalar[0].ozellikler.size(), 130 - adim);
    for (int i = 0; i < 5; ++i) {
        o.yinele();
        ASSERT_LE(o.gecmis_boyu(), *o.geri_butcesi);
    }
    EXPECT_EQ(o.belge, son);
}

// A step larger than the whole budget: the edit stands, without an undo step, both stacks
// empty, and the user is told.
TEST(GeriButcesi, ButcedenBuyukAdimSaklanmaz) {
    Oturum o = Oturum::yeni();
    o.belgeyi_kur(bastirilmis_belge(50), std::nullopt);
    ASSERT_TRUE(o.bastir(1, 2, false));
    ASSERT_TRUE(o.bastir(1, 3, false));
    o.geri_al();
    ASSERT_EQ(o.geri.size(), 1u);
    ASSERT_EQ(o.ileri.size(), 1u);
    o.geri_butcesi = model::bellek_boyu(o.belge) - 1;
    ASSERT_TRUE(o.bastir(1, 4, false));
    EXPECT_FALSE(o.belge.parcalar[0].ozellikler[2].bastirildi);
    EXPECT_TRUE(o.geri.empty());
    EXPECT_TRUE(o.ileri.empty());
    EXPECT_EQ(o.bildirim, kKisaldi);
    EXPECT_TRUE(o.degisti);
    const model::Belge simdi = o.belge;
    o.geri_al();
    EXPECT_EQ(o.belge, simdi);
}

// Out of memory after the change and its regeneration: every edit leaves the document, both
// stacks, the modified flag and the regeneration results as they were, and says so.
TEST(GeriButcesi, BellekBitenDuzenlemeHicbirSeyDegistirmez) {
    const struct {
        const char* ad;
        std::function<bool(Oturum&)> yap;  // true when the edit succeeded
    } durumlar[] = {
        {"parça ekle", [](Oturum& o) { return bool(o.parca_ekle(std::nullopt)); }},
        {"yeni parçaya özellik",
         [](Oturum& o) { return bool(o.ozellik_ekle(std::nullopt, std::nullopt, kutu(1, 1, 1))); }},
        {"özellik ekle",
         [](Oturum& o) { return bool(o.ozellik_ekle(1, std::nullopt, kutu(30, 1, 1))); }},
        {"özellik değiştir",
         [](Oturum& o) { return bool(o.ozellik_degistir(1, 2, "x", kutu(5, 5, 5))); }},
        {"bastır", [](Oturum& o) { return bool(o.bastir(1, 2, true)); }},
        {"özellik taşı", [](Oturum& o) { return bool(o.ozellik_tasi(1, 3, -1)); }},
        {"özellik sil", [](Oturum& o) { return bool(o.ozellik_sil(1, 2)); }},
        {"parça ayarla", [](Oturum& o) { return bool(o.parca_ayarla(1, "y", {}, {})); }},
        {"parça sil", [](Oturum& o) { return bool(o.parca_sil(1)); }},
        {"analiz ekle",
         [](Oturum& o) { return bool(cae_oturum::analiz_ekle(o, 1, tanim::AnalizTuru::modal)); }},
        {"analiz sil", [](Oturum& o) { return bool(cae_oturum::analiz_sil(o, 4)); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Oturum o = Oturum::yeni();
        ekle(o, std::nullopt, kutu(10, 10, 10));                                // part 1, feature 2
        ekle(o, 1, kutu(2, 2, 20, Islem::Cikar));                               // feature 3
        ASSERT_TRUE(cae_oturum::analiz_ekle(o, 1, tanim::AnalizTuru::statik));  // analysis 4
        ekle(o, std::nullopt, kutu(1, 1, 1));                                   // part 5
        ekle(o, std::nullopt, kutu(1, 1, 1));                                   // part 7
        o.geri_al();
        o.degisti = false;  // as after a save
        const model::Belge belge = o.belge;
        const auto geri = belgeler(o.geri), ileri = belgeler(o.ileri);
        const double hacim = olcu(o, 1)[0];
        const auto hatalar = o.hatalar(1);

        o.adim_kancasi = [] { throw std::bad_alloc(); };
        EXPECT_FALSE(d.yap(o));
        EXPECT_EQ(o.belge, belge);
        EXPECT_EQ(belgeler(o.geri), geri);
        EXPECT_EQ(belgeler(o.ileri), ileri);
        EXPECT_FALSE(o.degisti);
        EXPECT_EQ(o.bildirim, "Bellek yetersiz");
        EXPECT_DOUBLE_EQ(olcu(o, 1)[0], hacim);
        EXPECT_EQ(o.hatalar(1), hatalar);
        EXPECT_EQ(o.parca_sonuclari.size(), 2u);
        EXPECT_EQ(o.aglar.size(), 2u);

        // Memory back, the same edit works and is one undo step.
        o.adim_kancasi = nullptr;
        EXPECT_TRUE(d.yap(o));
        EXPECT_EQ(o.geri.size(), geri.size() + 1);
        EXPECT_TRUE(o.ileri.empty());
    }
}

}  // namespace
