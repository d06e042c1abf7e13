// Document ids: what opening a document accepts, and the counter's bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cae_oturum.h"
#include "dosya.h"
#include "gecici_klasor.h"
#include "oturum_yardim.h"

namespace {

using namespace oturum_yardim;
using model::kKimlikSiniri;

// Compared as a whole string in both places that use it, the reader's metin() and the error of
// belge_ac, so the two must agree on the exact sentence with no added prefix.
constexpr const char* kGecersiz = "dosya biçimi hatalı: kimlik geçersiz";

// The part of id 1 with the box features 2 and 3, part 4 with the box feature 5, and analysis 6
// on part 1.
model::Belge dogru_belge() {
    // The ids 1 to 6 are each used once and 7 is the next free one. The cases below reach into
    // this layout by index, for example parcalar[0].ozellikler[1] is id 3, so reordering the parts
    // or features changes which ids collide.
    model::Belge b;
    b.parcalar.push_back({1, "Parça 1", {0.5f, 0.5f, 0.5f}, true, {}});
    b.parcalar[0].ozellikler.push_back({2, "Kutu 1", false, kutu(10, 10, 10)});
    b.parcalar[0].ozellikler.push_back({3, "Kutu 2", true, kutu(5, 5, 5)});
    b.parcalar.push_back({4, "Parça 2", {0.5f, 0.5f, 0.5f}, true, {}});
    b.parcalar[1].ozellikler.push_back({5, "Kutu 1", false, kutu(1, 1, 1)});
    b.analizler.push_back(tanim::Analiz::yeni(6, tanim::AnalizTuru::statik, 1));
    b.sonraki_kimlik = 7;
    return b;
}

// Folds both outcomes into one string, so a table row can expect success or a certain error with
// the same comparison. The broken document passes through the writer first, which makes the reader
// the one whose judgement is tested.
std::string okuma_sonucu(const model::Belge& b) {
    auto n = dosya::oku_bellek(dosya::yaz_bellek(b));
    return n ? "(okundu)" : n.hata().metin();
}

// Parts, features and analyses share one id space: each id must lie between 1 and kKimlikSiniri -
// 1 and occur once in the whole document. The counter and references to other ids are not grounds
// for refusal, as the accepted rows show.
TEST(Kimlik, KuraliBozanBelgeAcilmaz) {
    const struct {
        const char* ad;
        std::function<void(model::Belge&)> boz;
        const char* beklenen;
    } durumlar[] = {
        {"doğru belge", [](model::Belge&) {}, "(okundu)"},
        {"sınırın hemen altı",
         [](model::Belge& b) { b.parcalar[1].ozellikler[0].kimlik = kKimlikSiniri - 1; },
         "(okundu)"},
        {"sayaç kimliklerin altında", [](model::Belge& b) { b.sonraki_kimlik = 2; }, "(okundu)"},
        {"sayaç sınırın ötesinde", [](model::Belge& b) { b.sonraki_kimlik = UINT64_MAX; },
         "(okundu)"},
        {"başka kimliklere bakan desen ve analiz",
         [](model::Belge& b) {
             // Feature 3 keeps its own valid id; only its content changes and now carries
             // UINT64_MAX as a reference, while the analysis points at part 0, which no part can
             // have.
             b.parcalar[0].ozellikler[1].tur = dogrusal({1, 0, 0}, 5, 2, UINT64_MAX);
             b.analizler[0].parca = 0;
         },
         "(okundu)"},
        {"özellik 2^64 - 1",
         [](model::Belge& b) { b.parcalar[1].ozellikler[0].kimlik = UINT64_MAX; }, kGecersiz},
        {"özellik 2^53",
         [](model::Belge& b) { b.parcalar[0].ozellikler[1].kimlik = kKimlikSiniri; }, kGecersiz},
        {"parça 2^64 - 1", [](model::Belge& b) { b.parcalar[0].kimlik = UINT64_MAX; }, kGecersiz},
        {"analiz 2^53", [](model::Belge& b) { b.analizler[0].kimlik = kKimlikSiniri; }, kGecersiz},
        {"parça 0", [](model::Belge& b) { b.parcalar[1].kimlik = 0; }, kGecersiz},
        {"özellik 0", [](model::Belge& b) { b.parcalar[0].ozellikler[0].kimlik = 0; }, kGecersiz},
        {"analiz 0", [](model::Belge& b) { b.analizler[0].kimlik = 0; }, kGecersiz},
        {"iki parça aynı kimlikte", [](model::Belge& b) { b.parcalar[1].kimlik = 1; }, kGecersiz},
        {"parça ile özelliği", [](model::Belge& b) { b.parcalar[0].ozellikler[0].kimlik = 1; },
         kGecersiz},
        {"iki parçanın özellikleri",
         [](model::Belge& b) { b.parcalar[1].ozellikler[0].kimlik = 3; }, kGecersiz},
        {"bir parçanın iki özelliği",
         [](model::Belge& b) { b.parcalar[0].ozellikler[1].kimlik = 2; }, kGecersiz},
        {"analiz ile özellik", [](model::Belge& b) { b.analizler[0].kimlik = 5; }, kGecersiz},
        {"iki analiz",
         [](model::Belge& b) {
             // Differs from the first analysis in kind and part, so the repeated id 6 is the only
             // thing left to refuse.
             b.analizler.push_back(tanim::Analiz::yeni(6, tanim::AnalizTuru::modal, 4));
         },
         kGecersiz},
    };
    for (const auto& d : durumlar) {
        model::Belge b = dogru_belge();
        // Each case breaks a fresh document, so no row depends on the damage done by an earlier
        // one.
        d.boz(b);
        EXPECT_EQ(okuma_sonucu(b), d.beklenen) << d.ad;
    }
}

// The file that once opened with a wrapping counter: refused, and the open document stays.
TEST(Kimlik, EnBuyukKimlikliDosyaAcikBelgeyiBirakir) {
    test_ortak::GeciciKlasor klasor;
    model::Belge b;
    b.parcalar.push_back({1, "P", {0.62f, 0.7f, 0.8f}, true, {}});
    // One more than this id wraps to 0 in 64 bits, so a counter moved past the highest id would
    // start again at the bottom.
    b.parcalar[0].ozellikler.push_back({UINT64_MAX, "Kutu 1", false, kutu(1, 1, 1)});
    b.sonraki_kimlik = 2;
    const auto baytlar = dosya::yaz_bellek(b);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // belge_ac reads the file.
    std::ofstream(klasor / "tasan.tvn", std::ios::binary)
        .write(reinterpret_cast<const char*>(baytlar.data()),
               static_cast<std::streamsize>(baytlar.size()));

    Oturum o = Oturum::yeni();
    // Gives the session a document, one entry in geri and a set degisti, so the checks after the
    // refused open have something to lose.
    ekle(o, std::nullopt, kutu(2, 2, 2));
    const model::Belge once = o.belge;
    const auto n = o.belge_ac(klasor / "tasan.tvn");
    ASSERT_FALSE(n);
    EXPECT_EQ(n.hata(), kGecersiz);
    EXPECT_EQ(o.belge, once);
    EXPECT_EQ(o.geri.size(), 1u);
    EXPECT_TRUE(o.degisti);
}

// Every operation that hands out ids, at a counter that has none (or too few) left: the
// sentence, and nothing changed, no partial part.
TEST(Kimlik, SinirdakiSayacHicbirSeyDegistirmez) {
    // kalan is how many ids are still free below the bound, chosen one short of what the operation
    // needs where that is known: a part takes 1 and gets 0, a feature with a new part takes 2 and
    // gets 1.
    const struct {
        const char* ad;
        std::uint64_t kalan;
        std::function<Netice<void>(Oturum&)> yap;
    } durumlar[] = {
        {"parça", 0,
         [](Oturum& o) -> Netice<void> {
             NETICE_DENE(o.parca_ekle(std::nullopt));
             return {};
         }},
        {"yeni parçaya özellik", 1,
         [](Oturum& o) -> Netice<void> {
             // The one free id would be enough for the part but not for its feature, so an
             // operation that checks id by id would leave an empty part behind.
             NETICE_DENE(o.ozellik_ekle(std::nullopt, std::nullopt, kutu(1, 1, 1)));
             return {};
         }},
        {"var olan parçaya özellik", 0,
         [](Oturum& o) -> Netice<void> {
             NETICE_DENE(o.ozellik_ekle(1, std::nullopt, kutu(1, 1, 1)));
             return {};
         }},
        {"analiz", 0,
         [](Oturum& o) -> Netice<void> {
             NETICE_DENE(cae_oturum::analiz_ekle(o, 1, tanim::AnalizTuru::modal));
             return {};
         }},
        {"analiz kopyası", 0,
         [](Oturum& o) -> Netice<void> {
             NETICE_DENE(cae_oturum::ayarlari_kopyala(
                 o, 6, cae_oturum::KopyaHedefi(tanim::AnalizTuru::modal)));
             return {};
         }},
        // The limit is judged before the file is read: it need not exist.
        {"içe aktarma", 1,
         [](Oturum& o) -> Netice<void> {
             NETICE_DENE(o.ice_aktar("/yok/g.step"));
             return {};
         }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        model::Belge b = dogru_belge();
        // With kalan 1 the counter is kKimlikSiniri - 1, the last id that can be given out; with
        // kalan 0 it stands on the bound itself.
        b.sonraki_kimlik = kKimlikSiniri - d.kalan;
        Oturum o = Oturum::yeni();
        // Installed directly instead of through a file, which leaves geri empty and degisti false;
        // the checks below rely on that starting state.
        o.belgeyi_kur(std::move(b), std::nullopt);
        const model::Belge once = o.belge;
        const auto n = d.yap(o);
        ASSERT_FALSE(n);
        EXPECT_EQ(n.hata(), "kimlik sınırına ulaşıldı");
        EXPECT_EQ(o.belge, once);
        EXPECT_TRUE(o.geri.empty());
        EXPECT_FALSE(o.degisti);
        // One result for each of the two parts of dogru_belge, so no result was left for a part
        // that was never added.
        EXPECT_EQ(o.parca_sonuclari.size(), 2u);
    }
}

// Three parts and a feature at a counter at its bound; the last id below the bound is handed
// out, and then nothing more.
TEST(Kimlik, SayacSinirdaDururSarmaz) {
    Oturum o = Oturum::yeni();
    model::Belge b = dogru_belge();
    b.sonraki_kimlik = kKimlikSiniri - 1;
    o.belgeyi_kur(std::move(b), std::nullopt);
    const auto son = o.parca_ekle(std::nullopt);
    ASSERT_TRUE(son);
    EXPECT_EQ(*son, kKimlikSiniri - 1);
    const model::Belge dolu = o.belge;
    // Repeated because a counter that moved on even when refused would show up only in later
    // calls.
    for (int i = 0; i < 3; ++i) {
        const auto p = o.parca_ekle(std::nullopt);
        ASSERT_FALSE(p);
        EXPECT_EQ(p.hata(), "kimlik sınırına ulaşıldı");
    }
    // The target part already exists, so this needs a single id, and even that is refused.
    const auto oz = o.ozellik_ekle(*son, std::nullopt, kutu(1, 1, 1));
    ASSERT_FALSE(oz);
    EXPECT_EQ(oz.hata(), "kimlik sınırına ulaşıldı");
    EXPECT_EQ(o.belge, dolu);
    // Only the successful parca_ekle left an entry; the four refused calls added none.
    EXPECT_EQ(o.geri.size(), 1u);
    EXPECT_EQ(o.belge.sonraki_kimlik, kKimlikSiniri);

    // Saved at the bound, it opens again, and still hands out nothing.
    auto okunan = dosya::oku_bellek(dosya::yaz_bellek(o.belge));
    // The highest id in the document is kKimlikSiniri - 1, still valid, so a counter equal to the
    // bound does not stop the file from being read.
    ASSERT_TRUE(okunan) << okunan.hata().metin();
    Oturum yeniden = Oturum::yeni();
    yeniden.belgeyi_kur(std::move(*okunan), std::nullopt);
    EXPECT_EQ(yeniden.belge.sonraki_kimlik, kKimlikSiniri);
    EXPECT_FALSE(yeniden.parca_ekle(std::nullopt));
}

}  // namespace
