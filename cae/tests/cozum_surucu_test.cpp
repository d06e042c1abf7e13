/*
 * Runs the analysis driver from definition to result and checks what a caller sees: the order of
 * stage texts, the point where a cancel takes effect, and the exact sentence for each failure. One
 * table of small valid definitions feeds the checks that must hold for every kind of analysis.
 * Other cases steer the run through global test hooks for assembly, available memory and numeric
 * factorisation. Those hooks outlive a single run, so each case has to clear them before the next
 * one starts.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <regex>

#include "cozum_ornek.h"

namespace {

using namespace cozum_ornek;

// Compared as a whole, so a cancelled run must return exactly this text and not a sentence from
// the stage it broke off.
const std::string kIptal = "İptal edildi";

// One kind of analysis with the mesh it runs on; the label only appears in failure messages.
struct Tur {
    const char* ad;
    Analiz analiz;
    HacimAgi ag;
};

// A small valid definition of every kind.
std::vector<Tur> turler() {
    // Face 1 is held, or kept at a temperature, in every definition below. The count in serbest
    // relies on that.
    const HacimAgi cubuk = kutu(4, 1, 1, 40, 10, 10);
    Analiz isil = analiz(AnalizTuru::isil, {sicaklik({1}, 100), tasinim({2}, 25, 20)});
    return {
        {"static", analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -100)}), cubuk},
        {"modal", analiz(AnalizTuru::modal, {sabit({1})}, 2), cubuk},
        {"buckling", analiz(AnalizTuru::burkulma, {sabit({1}), kuvvet({2}, -100, 0, 0)}, 2), cubuk},
        {"thermal", isil, cubuk},
    };
}

// Unknowns left after removing the nodes of face 1, with one per node for thermal and three
// otherwise. The bar has 9 * 3 * 3 = 81 nodes, 9 of them on face 1, which leaves 72 thermal or 216
// structural unknowns.
size_t serbest(const Tur& t) {
    const bool isil = t.analiz.tur == AnalizTuru::isil;
    const auto tutulan = cozum::yuz_dugumleri(t.ag, {1});
    return (t.ag.dugumler.size() - tutulan.size()) * (isil ? 1 : 3);
}

// The texts before the per-pass ones, and the label of the passes.
std::pair<std::vector<std::string>, std::string> beklenen(const Tur& t) {
    // The count is part of the stage text, so a wrong number of free unknowns fails the order
    // check too.
    const std::string n = fmt::format("({} bilinmeyen)", serbest(t));
    switch (t.analiz.tur) {
        case AnalizTuru::statik:
            return {{"Rijitlik matrisi kuruluyor", "Denklem sistemi çözülüyor " + n,
                     "Gerilmeler hesaplanıyor"},
                    ""};
        case AnalizTuru::modal:
            return {
                {"Rijitlik matrisi kuruluyor", "Kütle matrisi kuruluyor", "Çarpanlara ayırma " + n},
                "Doğal frekanslar"};
        case AnalizTuru::burkulma:
            return {{"Rijitlik matrisi kuruluyor", "Denklem sistemi çözülüyor " + n,
                     "Gerilmeler hesaplanıyor", "Geometrik rijitlik kuruluyor"},
                    "Burkulma modları"};
        case AnalizTuru::isil:
            return {{"Isıl matris kuruluyor", "Denklem sistemi çözülüyor " + n,
                     "Isı akısı hesaplanıyor"},
                    ""};
    }
    return {};
}

TEST(CozumSurucu, AsamaSiralari) {
    for (const auto& t : turler()) {
        auto k = calistir(t.analiz, t.ag);
        ASSERT_TRUE(k.sonuc) << t.ad << ": " << k.sonuc.hata();
        auto [bas, etiket] = beklenen(t);
        // Must stop the test here, because the iterator range below would run past the end of a
        // shorter list.
        ASSERT_GE(k.asamalar.size(), bas.size()) << t.ad;
        EXPECT_EQ(std::vector<std::string>(k.asamalar.begin(), k.asamalar.begin() + bas.size()),
                  bas)
            << t.ad;
        // An empty label marks a kind without passes, where no further text may follow.
        if (etiket.empty()) {
            EXPECT_EQ(k.asamalar.size(), bas.size()) << t.ad;
        } else {
            // Asks for at least two passes; the loop then expects them numbered from 1 without
            // gaps.
            ASSERT_GT(k.asamalar.size(), bas.size() + 1) << t.ad;
            for (size_t i = bas.size(); i < k.asamalar.size(); ++i)
                EXPECT_EQ(k.asamalar[i],
                          fmt::format("{}: yineleme {}", etiket, i - bas.size() + 1));
        }
    }
}

TEST(CozumSurucu, IptalSonrakiDenetimdeDurdurur) {
    for (const auto& t : turler()) {
        // A full run first tells how many texts there are, so the loop can cancel at each in turn.
        // This needs the same definition to give the same number of texts every time.
        const size_t toplam = calistir(t.analiz, t.ag).asamalar.size();
        for (size_t i = 1; i <= toplam; ++i) {
            auto k = calistir(t.analiz, t.ag, static_cast<int>(i));
            // The last text of a static or thermal run is followed by no check; an eigen
            // pass checks again between its steps.
            const bool ozdeger = !beklenen(t).second.empty();
            if (i == toplam && !ozdeger) {
                EXPECT_TRUE(k.sonuc) << t.ad;
                EXPECT_EQ(k.asamalar.size(), toplam) << t.ad;
            } else {
                ASSERT_FALSE(k.sonuc) << t.ad << " " << i;
                EXPECT_EQ(k.sonuc.hata(), kIptal);
                // No text may follow the one that raised the flag.
                EXPECT_EQ(k.asamalar.size(), i) << t.ad;
            }
        }
        // With the flag up before the call, the run must end before it reports its first stage.
        auto k = calistir(t.analiz, t.ag, 0);
        ASSERT_FALSE(k.sonuc);
        EXPECT_EQ(k.sonuc.hata(), kIptal) << t.ad;
        EXPECT_TRUE(k.asamalar.empty()) << t.ad;
    }
}

TEST(CozumSurucu, HataCumleleri) {
    const std::string yuz = "ağda bulunamadı (model değişmiş olabilir); koşulu yeniden seçin";
    const HacimAgi cubuk = kutu(4, 1, 1, 40, 10, 10);
    // Holding faces 1 and 2 leaves 9 of the 27 nodes free, which makes 27 unknowns. The case
    // asking for 28 modes is thus just one too many.
    const HacimAgi kup = kutu(1, 1, 1, 1, 1, 1);
    HacimAgi sifirli = cubuk;  // face 1 left unmatched
    // Some triangles now really carry the number 0, so a plain search for face 0 would find them.
    // The driver must still refuse it as a face.
    for (auto& y : sifirli.ucgen_yuzleri)
        if (y == 1) y = 0;
    Analiz iletkensiz = analiz(AnalizTuru::isil, {sicaklik({1}, 20)});
    iletkensiz.malzeme.iletkenlik = 0;
    // An empty stage list has two meanings, told apart in the loop below: either no stage may be
    // reported, or the stages are not compared.
    const struct {
        const char* ad;
        Analiz analiz;
        HacimAgi ag;
        std::string metin;
        std::vector<std::string> asamalar;
    } durumlar[] = {
        {"invalid definition",
         analiz(AnalizTuru::modal, {}, 0),
         cubuk,
         "Mod sayısı 1 ile 50 arasında olmalı",
         {}},
        {"missing face",
         analiz(AnalizTuru::statik, {sabit({1}), kuvvet({7}, 0, 0, 1)}),
         cubuk,
         "Yüz 7 " + yuz,
         {}},
        {"face 0",
         analiz(AnalizTuru::statik, {sabit({0}), kuvvet({2}, 0, 0, 1)}),
         sifirli,
         "Yüz 0 " + yuz,
         {}},
        {"all held",
         analiz(AnalizTuru::statik, {sabit({1, 2, 3, 4}), kuvvet({1}, 0, 0, 1)}),
         tek_tet(),
         "Tüm düğümler tutulu; çözülecek serbestlik yok",
         {"Rijitlik matrisi kuruluyor"}},
        {"load on the support",
         analiz(AnalizTuru::statik, {sabit({1}), kuvvet({1}, 0, 0, 1)}),
         cubuk,
         "Yük vektörü sıfır: yüklerin uygulandığı yüzler serbest değil ya da değerler sıfır",
         {"Rijitlik matrisi kuruluyor"}},
        {"rigid-body motion",
         analiz(AnalizTuru::statik, {kayar({5}), kuvvet({2}, 0, 0, -1)}),
         kutu(40, 4, 4, 100, 10, 10),
         "Rijitlik matrisi pozitif tanımlı değil: parça yeterince mesnetlenmemiş (rijit cisim "
         "hareketi) olabilir",
         {}},
        {"no conductivity",
         iletkensiz,
         cubuk,
         "Isıl analiz için ısıl iletkenlik gerekli",
         {"Isıl matris kuruluyor"}},
        {"film coefficient 0",
         analiz(AnalizTuru::isil, {tasinim({1}, 0, 20)}),
         cubuk,
         "Isıl matris tekil: en az bir sıcaklık ya da taşınım koşulu gerekli",
         {}},
        {"more modes than dofs",
         analiz(AnalizTuru::modal, {sabit({1, 2})}, 28),
         kup,
         "Mod sayısı serbestlik sayısından büyük",
         {}},
        {"overflowing load",
         analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -1e300)}),
         kup,
         "Çözümde sonsuz ya da tanımsız değer çıktı: malzeme ve yük değerlerini denetleyin",
         {}},
    };
    for (const auto& d : durumlar) {
        auto k = calistir(d.analiz, d.ag);
        if (k.sonuc) {
            ADD_FAILURE() << d.ad << " succeeded";
            // There is no error text to read from a successful run, so go on to the next row.
            continue;
        }
        EXPECT_EQ(k.sonuc.hata(), d.metin) << d.ad;
        // Searching backwards from position 0 tests for a prefix. Errors about the definition or a
        // missing face must come before any stage, so their empty lists are compared; the other
        // empty lists are skipped.
        if (!d.asamalar.empty() || d.metin.rfind("Yüz", 0) == 0 ||
            d.metin.rfind("Mod sayısı 1", 0) == 0) {
            EXPECT_EQ(k.asamalar, d.asamalar) << d.ad;
        }
    }
}

TEST(CozumSurucu, IcHataCumleyeDonusur) {
    // The hook throws from within assembly. The driver must catch this and return it as an error
    // with a prefix, not let it reach the caller.
    cozum::deneme::montaj_kancasi = [] { throw cozum::IcHata("desen dışı giriş"); };
    auto k = calistir(analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -1)}),
                      kutu(2, 1, 1, 20, 10, 10));
    // Cleared before the assertions, since a failed ASSERT leaves the test at once and the hook
    // would then throw in later tests.
    cozum::deneme::montaj_kancasi = nullptr;
    ASSERT_FALSE(k.sonuc);
    EXPECT_EQ(k.sonuc.hata(), "İç hata: desen dışı giriş");

    // Running out of memory must give the fixed sentence, whatever the exception itself says.
    cozum::deneme::montaj_kancasi = [] { throw std::bad_alloc(); };
    k = calistir(analiz(AnalizTuru::modal, {}), kutu(2, 1, 1, 20, 10, 10));
    cozum::deneme::montaj_kancasi = nullptr;
    ASSERT_FALSE(k.sonuc);
    EXPECT_EQ(k.sonuc.hata(), cozum::BELLEK_YETERSIZ);
}

}  // namespace

namespace {

// The numeric factorisations started while it lives, and a stand-in for the available memory.
struct BellekSiniri {
    int sayisal = 0;
    explicit BellekSiniri(double bos_bayt) {
        seyrek::deneme::kullanilabilir_bellek = bos_bayt;
        seyrek::deneme::sayisal_kancasi = [this] { ++sayisal; };
    }
    ~BellekSiniri() {
        seyrek::deneme::kullanilabilir_bellek.reset();
        seyrek::deneme::sayisal_kancasi = nullptr;
    }
};

constexpr double kGb = 1024.0 * 1024.0 * 1024.0;

TEST(CozumSurucu, BellekYetmeyinceSayisalAyirmadanOnceDurur) {
    // A clamped beam of 50,700 unknowns against a tenth of a gigabyte.
    const HacimAgi kiris = kutu(50, 6, 6, 200, 20, 20);
    // The limit must be in place before the run, which compares its estimate with it.
    BellekSiniri sinir(0.1 * kGb);
    auto k = calistir(analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -1000)}), kiris);
    ASSERT_FALSE(k.sonuc);
    // The estimate may be anything from 0.10 to 0.99 GB, so a change in the ordering of the matrix
    // does not break the test; the available amount must read exactly 0.10.
    EXPECT_TRUE(std::regex_match(
        k.sonuc.hata(), std::regex("Bellek yetersiz: çözüm için yaklaşık 0\\.[1-9][0-9] GB "
                                   "gerekir, 0\\.10 GB kullanılabilir\\.")))
        << k.sonuc.hata();
    // Zero shows that the refusal came from the estimate, before any numeric work began.
    EXPECT_EQ(sinir.sayisal, 0);
}

TEST(CozumSurucu, BellekCumlesiHerTurdeAynenGelir) {
    for (const auto& t : turler()) {
        {
            // The inner block ends this limit before the ample one is made. Otherwise its
            // destructor would clear the hooks of the second object, and the count below would
            // stay at zero.
            BellekSiniri sinir(1e-6 * kGb);
            auto k = calistir(t.analiz, t.ag);
            ASSERT_FALSE(k.sonuc) << t.ad;
            EXPECT_EQ(k.sonuc.hata().rfind("Bellek yetersiz: çözüm için yaklaşık ", 0), 0u)
                << t.ad << ": " << k.sonuc.hata();
            EXPECT_EQ(sinir.sayisal, 0) << t.ad;
        }
        BellekSiniri bol(1e3 * kGb);
        auto k = calistir(t.analiz, t.ag);
        EXPECT_TRUE(k.sonuc) << t.ad;
        // With ample memory each kind factorises exactly once, eigenvalue passes included; a
        // second factorisation would fail here.
        EXPECT_EQ(bol.sayisal, 1) << t.ad;
    }
}

TEST(CozumSurucu, MontajIptaliOnBinElemanlikBlokSinirindaDurur) {
    // 11,520 elements: the flag set at the 5,000th is seen where the second block begins.
    const HacimAgi ag = kutu(30, 8, 8, 120, 32, 32);
    // Below this size there would be no second block, and so no check during assembly to observe.
    // The grid gives 30 * 8 * 8 * 6 = 11,520.
    ASSERT_GT(ag.elemanlar.size(), 10'000u);
    std::atomic<bool> iptal{false};
    std::vector<std::string> asamalar;
    const cozum::Ilerleme il{[&](std::string_view m) { asamalar.emplace_back(m); }, iptal};
    size_t eleman = 0;
    cozum::deneme::montaj_kancasi = [&] {
        // Raises the flag in the middle of the first block, once, while the count goes on.
        if (++eleman == 5'000) iptal = true;
    };
    auto s = cozum::coz(analiz(AnalizTuru::statik, {sabit({1}), kuvvet({2}, 0, 0, -1)}), ag, il);
    cozum::deneme::montaj_kancasi = nullptr;
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), kIptal);
    // The block in progress is finished: 5,000 more elements follow the flag, and none of the
    // second block.
    EXPECT_EQ(eleman, 10'000u);
    EXPECT_EQ(asamalar, std::vector<std::string>{"Rijitlik matrisi kuruluyor"});
}

TEST(CozumSurucu, ElliModunAltuzayIptaliSonrakiTuruBeklemez) {
    const HacimAgi ag = kutu(10, 2, 2, 100, 20, 20);
    // Cancels in the first pass and, in a fresh run, in the second, so both a starting and a later
    // pass are covered.
    for (const int tur : {1, 2}) {
        std::atomic<bool> iptal{false};
        std::vector<std::string> asamalar;
        const std::string hedef = fmt::format("Doğal frekanslar: yineleme {}", tur);
        const cozum::Ilerleme il{[&](std::string_view m) {
                                     asamalar.emplace_back(m);
                                     // The text must match in full, including the pass number, so
                                     // the flag rises only in the chosen pass.
                                     if (m == hedef) iptal = true;
                                 },
                                 iptal};
        // Fifty is the largest mode count a definition may ask for, which makes each pass work on
        // many vectors.
        auto s = cozum::coz(analiz(AnalizTuru::modal, {sabit({1})}, 50), ag, il);
        ASSERT_FALSE(s) << tur;
        EXPECT_EQ(s.hata(), kIptal);
        ASSERT_FALSE(asamalar.empty());
        // The last text is still that of the cancelled pass, so no further pass was announced
        // before the run stopped.
        EXPECT_EQ(asamalar.back(), hedef);
    }
}

}  // namespace
