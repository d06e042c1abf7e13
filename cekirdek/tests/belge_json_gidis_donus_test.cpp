// Write, read back, write again: equal values and identical bytes; the finiteness check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "model.h"
#include "model_ornek.h"

namespace {

// Every kind, every sketch element, two analyses with conditions, name and unit changed.
model::Belge tam_belge() {
    model::Belge b;
    b.surum = 7;
    // The quotes, the backslash and the non-ASCII letters have to pass through string escaping and
    // come back unchanged.
    b.ad = "Gövde \"v2\"\\tüm";
    b.birim = "inç";
    b.parcalar.push_back(model_ornek::her_turlu_parca(1));
    // 3.4028235e38f is the largest finite float and the 1e-45f used below rounds to the smallest
    // positive one, so the colours test both ends of the range. The finiteness test reaches this
    // part by its index, 1.
    b.parcalar.push_back(model::Parca{40, "Boş", {1.0f, 0.1f, 3.4028235e38f}, false, {}});
    b.parcalar.push_back(model_ornek::her_turlu_parca(20));
    b.parcalar.back().renk = {1e-45f, 0.33333334f, 0.0f};
    b.sonraki_kimlik = 45;
    tanim::Analiz statik = tanim::Analiz::yeni(41, tanim::AnalizTuru::statik, 1);
    statik.kosullar.push_back(tanim::Kosul::Sabit{{1, 2}});
    statik.kosullar.push_back(tanim::Kosul::Basinc{{3}, 2.5e-6});
    // The last component is a negative zero. The tests find this condition at index 2 and the
    // pressure before it at index 1, so a new condition must go after them.
    statik.kosullar.push_back(tanim::Kosul::Yercekimi{{0.0, -9.81, -0.0}});
    statik.ag = {1.5, 4};
    b.analizler.push_back(statik);
    tanim::Analiz isil = tanim::Analiz::yeni(42, tanim::AnalizTuru::isil, 20);
    isil.kosullar.push_back(tanim::Kosul::Tasinim{{5}, 25.0, 20.0});
    b.analizler.push_back(isil);
    return b;
}

TEST(BelgeJsonGidisDonus, YazilaniOkumakEsitVeAyniBaytlariYazar) {
    const model::Belge x = tam_belge();
    ASSERT_TRUE(model::sonlu_mu(x));
    const std::string yazi = model::belge_yaz(x);
    auto okunan = model::belge_oku(yazi);
    ASSERT_TRUE(okunan) << okunan.hata();
    // Operator == holds between -0.0 and 0.0, so this line would pass with a lost sign; the byte
    // comparison and signbit below cover that.
    EXPECT_EQ(*okunan, x);
    EXPECT_EQ(model::belge_yaz(*okunan), yazi);
    // Colours come back as the same floats, bit for bit.
    for (std::size_t p = 0; p < x.parcalar.size(); ++p)
        EXPECT_EQ(std::memcmp(okunan->parcalar[p].renk.data(), x.parcalar[p].renk.data(), sizeof(float) * 3), 0);
    // -0.0 survives with its sign.
    const auto& y = std::get<tanim::Kosul::Yercekimi>(okunan->analizler[0].kosullar[2].cesit);
    EXPECT_TRUE(std::signbit(y.g[2]));
}

TEST(BelgeJsonGidisDonus, BosBelgeEsitOkunur) {
    auto n = model::belge_oku(model::belge_yaz(model::Belge{}));
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(*n, model::Belge{});
}

TEST(BelgeJsonGidisDonus, OkuyucuSayacVeKimlikleriDenetlemedenAlir) {
    // The text breaks the numbering on purpose: the part and its feature share id 9, the next id
    // is 2, and `ek` is 5 although no blob came with it. Reading still succeeds and keeps the
    // numbers as written.
    auto n = model::belge_oku(
        "{\"surum\":0,\"ad\":\"a\",\"parcalar\":[{\"kimlik\":9,\"ad\":\"P\",\"renk\":[1,0,0],\"ozellikler\":["
        "{\"kimlik\":9,\"ad\":\"I\",\"tur\":{\"t\":\"IceAktarilan\",\"ek\":5,\"kaynak\":\"x.step\"}}]}],"
        "\"sonraki_kimlik\":2}");
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(n->surum, 0u);
    EXPECT_EQ(n->sonraki_kimlik, 2u);
    EXPECT_EQ(n->parcalar[0].ozellikler[0].kimlik, 9u);
}

TEST(BelgeJsonGidisDonus, BelgeEsitligiTamponIceriginiKarsilastirir) {
    // Two separate allocations with the same bytes have to compare equal, so the document's
    // equality must look through the pointers.
    model::Belge a, b;
    a.ekler.push_back(std::make_shared<const model::Baytlar>(model::Baytlar{1, 2, 3}));
    b.ekler.push_back(std::make_shared<const model::Baytlar>(model::Baytlar{1, 2, 3}));
    EXPECT_EQ(a, b);
    b.ekler[0] = std::make_shared<const model::Baytlar>(model::Baytlar{1, 2});
    EXPECT_NE(a, b);
    const model::Belge kopya = a;
    EXPECT_EQ(kopya.ekler[0], a.ekler[0]);  // copies share the buffer
    // `kopya` was taken before this push, so the two documents now differ in their results alone.
    a.sonuclar.push_back({a.ekler[0], 4, 5});
    EXPECT_NE(a, kopya);
}

TEST(BelgeSonlu, BelgeninHerYerindeSonluOlmayanSayiyiBulur) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    {
        model::Belge b = tam_belge();
        b.parcalar[1].renk[0] = std::numeric_limits<float>::quiet_NaN();
        EXPECT_FALSE(model::sonlu_mu(b));
    }
    {
        model::Belge b = tam_belge();
        // Index 5 relies on the feature order of her_turlu_parca; `al` gives null for another
        // kind, which the next line catches. The sketch's first element must be a Cizgi.
        auto* e = b.parcalar[2].ozellikler[5].tur.al<model::Tur::Ekstruzyon>();
        ASSERT_NE(e, nullptr);
        e->taslak.ogeler[0].al<model::TaslakOge::Cizgi>()->a.v = std::numeric_limits<double>::infinity();
        EXPECT_FALSE(model::sonlu_mu(b));
    }
    {
        model::Belge b = tam_belge();
        std::get<tanim::Kosul::Basinc>(b.analizler[0].kosullar[1].cesit).p = kNan;
        EXPECT_FALSE(model::sonlu_mu(b));
    }
    // The lambdas need no capture for kNan because it is constexpr and just its value is read.
    const std::function<void(tanim::Analiz&)> analiz_bozuklari[] = {
        [](tanim::Analiz& a) { a.malzeme.akma = kNan; },
        [](tanim::Analiz& a) { a.ag.boyut = -std::numeric_limits<double>::infinity(); },
        [](tanim::Analiz& a) { a.kosullar.push_back(tanim::Kosul::Kuvvet{{1}, {0, kNan, 0}}); },
        [](tanim::Analiz& a) { a.kosullar.push_back(tanim::Kosul::IsiUretimi{kNan}); },
        [](tanim::Analiz& a) { a.kosullar.push_back(tanim::Kosul::Tasinim{{1}, 1, kNan}); },
    };
    for (const auto& boz : analiz_bozuklari) {
        tanim::Analiz a = tanim::Analiz::yeni(1, tanim::AnalizTuru::statik, 1);
        // A new analysis is finite before it is changed, so the failure below can come from `boz`
        // alone.
        ASSERT_TRUE(model::sonlu_mu(a));
        boz(a);
        EXPECT_FALSE(model::sonlu_mu(a));
    }
}

}  // namespace
