#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cblas.h>
#include <omp.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <thread>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include "cozum.h"
#include "izgara.h"
#include "ortam.h"
#include "seyrek.h"

namespace {

const std::string POZITIF_DEGIL =
    "Rijitlik matrisi pozitif tanımlı değil: parça yeterince mesnetlenmemiş (rijit cisim hareketi) olabilir";

// A matrix storing every entry of a small dense one.
Seyrek yogundan(const Eigen::MatrixXd& A) {
    Seyrek s;
    s.boyut = std::size_t(A.rows());
    s.sutun_baslari.push_back(0);
    for (Eigen::Index c = 0; c < A.cols(); ++c) {
        for (Eigen::Index r = 0; r < A.rows(); ++r) {
            s.satirlar.push_back(std::uint32_t(r));
            s.degerler.push_back(A(r, c));
        }
        s.sutun_baslari.push_back(s.satirlar.size());
    }
    return s;
}

Eigen::MatrixXd yogun(const Seyrek& s) {
    Eigen::MatrixXd A = Eigen::MatrixXd::Zero(Eigen::Index(s.boyut), Eigen::Index(s.boyut));
    for (std::size_t c = 0; c < s.boyut; ++c)
        for (std::size_t k = s.sutun_baslari[c]; k < s.sutun_baslari[c + 1]; ++k)
            A(s.satirlar[k], Eigen::Index(c)) = s.degerler[k];
    return A;
}

// Two quadratic tetrahedra sharing a face: 14 nodes, 42 dofs.
HacimAgi iki_eleman() {
    DogrusalAg d{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}},
                 {{0, 1, 2, 3}, {1, 2, 3, 4}}, {}, {}};
    return *d.ikinci_derece();
}

// Clamped-free beam of 100 × 10 × 10 mm with its stiffness; `yuzler` are held.
izgara::Yapi kiris(unsigned nx, unsigned n, std::set<std::uint32_t> yuzler) {
    return izgara::yapi_kur(*izgara::kutu(nx, n, n, 100, 10, 10).ikinci_derece(), yuzler);
}

TEST(Seyrek, DesenVeMontajYogunMontajlaAynidir) {
    const HacimAgi ag = iki_eleman();
    std::vector<bool> sabit(42, false);
    for (int d : {0, 1, 2, 15, 41}) sabit[d] = true;
    const DofHaritasi h = DofHaritasi::yeni(14, 3, sabit);
    ASSERT_EQ(h.serbest, 37u);
    EXPECT_FALSE(h.esleme[15]);
    EXPECT_EQ(*h.esleme[3], 0u);
    EXPECT_EQ(*h.esleme[16], 12u);

    Seyrek K = Seyrek::desen(ag.komsuluk(), h);
    ASSERT_EQ(K.boyut, 37u);
    const auto D = izgara::elastik(1000, 0.25);
    Eigen::MatrixXd tam = Eigen::MatrixXd::Zero(42, 42);
    for (const auto& e : ag.elemanlar) {
        const auto ke = eleman::rijitlik(cozum::tet_geo(ag.dugumler, e), D);
        K.ekle(izgara::eleman_denklemleri(h, e), ke);
        for (int i = 0; i < 30; ++i)
            for (int j = 0; j < 30; ++j) tam(3 * e[i / 3] + i % 3, 3 * e[j / 3] + j % 3) += ke[i * 30 + j];
    }
    // Free-free part of the dense matrix, in equation order.
    std::vector<int> serbest;
    for (int d = 0; d < 42; ++d)
        if (!sabit[d]) serbest.push_back(d);
    for (std::size_t c = 0; c < K.boyut; ++c)
        for (std::size_t k = K.sutun_baslari[c]; k + 1 < K.sutun_baslari[c + 1]; ++k)
            EXPECT_LT(K.satirlar[k], K.satirlar[k + 1]);
    const Eigen::MatrixXd S = yogun(K);
    for (std::size_t r = 0; r < 37; ++r)
        for (std::size_t c = 0; c < 37; ++c) EXPECT_EQ(S(r, c), tam(serbest[r], serbest[c])) << r << "," << c;
    // Node 4 and the middle of edge 0-1 share no element: no stored entry couples them.
    const std::uint32_t m01 = ag.elemanlar[0][4];
    EXPECT_THROW((void)K.konum(*h.esleme[3 * 4 + 1], *h.esleme[3 * m01 + 1]), cozum::IcHata);
    // The pattern is symmetric.
    for (std::size_t c = 0; c < K.boyut; ++c)
        for (std::size_t k = K.sutun_baslari[c]; k < K.sutun_baslari[c + 1]; ++k)
            EXPECT_NO_THROW((void)K.konum(std::uint32_t(c), K.satirlar[k]));

    // products, diagonal and sum
    Eigen::VectorXd x = Eigen::VectorXd::LinSpaced(37, -1.0, 2.0);
    std::vector<double> y(40, 7.0);
    K.carp(std::span<const double>(x.data(), 37), y);
    const Eigen::VectorXd beklenen = S * x;
    for (int i = 0; i < 37; ++i) EXPECT_NEAR(y[i], beklenen[i], 1e-12 * S.cwiseAbs().maxCoeff());
    for (int i = 37; i < 40; ++i) EXPECT_EQ(y[i], 0.0);
    const auto kd = K.kosegen();
    for (int i = 0; i < 37; ++i) EXPECT_EQ(kd[i], S(i, i));

    const Seyrek ayni = K.topla(0.0, K.degerler);
    EXPECT_EQ(ayni.sutun_baslari, K.sutun_baslari);
    EXPECT_EQ(ayni.satirlar, K.satirlar);
    EXPECT_EQ(std::memcmp(ayni.degerler.data(), K.degerler.data(), K.degerler.size() * 8), 0);
    const Seyrek uc = K.topla(2.0, K.degerler);
    for (std::size_t k = 0; k < K.degerler.size(); ++k) EXPECT_EQ(uc.degerler[k], 3 * K.degerler[k]);
}

TEST(Seyrek, HepsiSabitVeTekSerbestlikliHaritalar) {
    const HacimAgi ag = iki_eleman();
    const DofHaritasi hepsi = DofHaritasi::yeni(14, 3, std::vector<bool>(42, true));
    EXPECT_EQ(hepsi.serbest, 0u);
    const Seyrek bos = Seyrek::desen(ag.komsuluk(), hepsi);
    EXPECT_EQ(bos.boyut, 0u);
    EXPECT_EQ(bos.sutun_baslari, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(bos.satirlar.empty());

    // One node that is its own only neighbour, one component.
    const DofHaritasi tek = DofHaritasi::yeni(1, 1, {false});
    Seyrek s = Seyrek::desen({{0}}, tek);
    EXPECT_EQ(s.boyut, 1u);
    EXPECT_EQ(s.satirlar, (std::vector<std::uint32_t>{0}));

    // An element whose dofs are all fixed changes nothing.
    std::vector<bool> sabit(42, false);
    for (std::uint32_t n : ag.elemanlar[0])
        for (int c = 0; c < 3; ++c) sabit[3 * n + c] = true;
    const DofHaritasi h = DofHaritasi::yeni(14, 3, sabit);
    Seyrek K = Seyrek::desen(ag.komsuluk(), h);
    const auto onceki = K.degerler;
    std::array<double, 900> birler;
    birler.fill(1.0);
    K.ekle(izgara::eleman_denklemleri(h, ag.elemanlar[0]), birler);
    EXPECT_EQ(K.degerler, onceki);
}

TEST(Seyrek, BozukSozlesmelerIcHataAtar) {
    const HacimAgi ag = iki_eleman();
    EXPECT_THROW((void)DofHaritasi::yeni(14, 3, std::vector<bool>(41, false)), cozum::IcHata);
    const DofHaritasi h = DofHaritasi::yeni(14, 3, std::vector<bool>(42, false));
    Seyrek K = Seyrek::desen(ag.komsuluk(), h);
    try {
        (void)K.konum(0, 3 * 4);  // nodes 0 and 4 share no element
        FAIL();
    } catch (const cozum::IcHata& e) {
        EXPECT_STREQ(e.what(), "desen dışı giriş");
    }
    EXPECT_THROW((void)K.konum(0, 42), cozum::IcHata);
    const std::vector<std::optional<std::uint32_t>> denk{0u, 1u};
    EXPECT_THROW(K.ekle(denk, std::vector<double>(3, 1.0)), cozum::IcHata);
    std::vector<double> x(41), y(42);
    EXPECT_THROW(K.carp(x, y), cozum::IcHata);
    EXPECT_THROW(K.carp(y, x), cozum::IcHata);
    const DofHaritasi kisa = DofHaritasi::yeni(13, 3, std::vector<bool>(39, false));
    EXPECT_THROW((void)Seyrek::desen(ag.komsuluk(), kisa), cozum::IcHata);

    // A hand-made structure with rows out of order, or offsets that do not match the rows.
    Seyrek ters = yogundan(Eigen::MatrixXd::Identity(2, 2));
    std::swap(ters.satirlar[0], ters.satirlar[1]);
    EXPECT_THROW((void)ters.faktor(), cozum::IcHata);
    Seyrek kisa_ofset = yogundan(Eigen::MatrixXd::Identity(2, 2));
    kisa_ofset.sutun_baslari.pop_back();
    EXPECT_THROW((void)kisa_ofset.faktor(), cozum::IcHata);

    auto f = yogundan(Eigen::MatrixXd::Identity(3, 3)).faktor();
    ASSERT_TRUE(f) << f.hata();
    EXPECT_THROW((void)f->coz(std::vector<double>(2)), cozum::IcHata);
    EXPECT_THROW((void)f->coz_cok({std::vector<double>(3), std::vector<double>(2)}), cozum::IcHata);
}

TEST(Faktor, KucukSistemleriCozerYalnizcaBoyutKadarDegerOkur) {
    auto f = yogundan(Eigen::MatrixXd::Constant(1, 1, 4.0)).faktor();
    ASSERT_TRUE(f) << f.hata();
    EXPECT_EQ(f->coz(std::vector<double>{2.0}), (std::vector<double>{0.5}));
    EXPECT_EQ(f->coz(std::vector<double>{2.0, 99.0, -5.0}), (std::vector<double>{0.5}));

    Eigen::MatrixXd A(3, 3);
    A << 4, 1, 0, 1, 3, 1, 0, 1, 2;
    auto g = yogundan(A).faktor();
    ASSERT_TRUE(g) << g.hata();
    const auto x = g->coz(std::vector<double>{1, 2, 3});
    const Eigen::Vector3d r = A * Eigen::Vector3d(x[0], x[1], x[2]) - Eigen::Vector3d(1, 2, 3);
    EXPECT_LT(r.norm(), 1e-14);

    auto bos = Seyrek{{0}, {}, {}, 0}.faktor();
    ASSERT_TRUE(bos) << bos.hata();
    EXPECT_TRUE(bos->coz(std::vector<double>{}).empty());
}

TEST(Faktor, PozitifTanimliOlmayanAslaCozumOlmaz) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Eigen::MatrixXd belirsiz(3, 3);
    belirsiz << 1, 2, 0, 2, 1, 0, 0, 0, 1;
    Eigen::MatrixXd nan_kosegen_disi(2, 2);
    nan_kosegen_disi << 2, nan, nan, 2;
    const std::vector<std::pair<const char*, Eigen::MatrixXd>> durumlar{
        {"[0]", Eigen::MatrixXd::Zero(1, 1)},
        {"[-1]", Eigen::MatrixXd::Constant(1, 1, -1.0)},
        {"[NaN]", Eigen::MatrixXd::Constant(1, 1, nan)},
        {"NaN off-diagonal", nan_kosegen_disi},
        {"indefinite 3x3", belirsiz},
        {"all zero 3x3", Eigen::MatrixXd::Zero(3, 3)},
    };
    for (const auto& [ad, A] : durumlar) {
        const Seyrek s = yogundan(A);
        auto f = s.faktor();
        ASSERT_FALSE(f) << ad;
        EXPECT_EQ(f.hata(), POZITIF_DEGIL) << ad;
    }
}

TEST(Faktor, MesnetsizBlokReddedilir) {
    const izgara::Yapi y = izgara::yapi_kur(*izgara::kutu(20, 4, 4, 100, 10, 10).ikinci_derece(), {});
    auto f = y.K.faktor();
    ASSERT_FALSE(f);
    EXPECT_EQ(f.hata(), POZITIF_DEGIL);
}

// A 100 × 10 × 10 mm block held only by stiff springs normal to its face z = 0: a mechanism
// that is singular only through rounding. The factorisation must refuse it.
std::string kayar_mesnetli_blok(unsigned nx, unsigned n) {
    izgara::Yapi y = izgara::yapi_kur(*izgara::kutu(nx, n, n, 100, 10, 10).ikinci_derece(), {});
    const auto d = y.K.kosegen();
    const double kappa = 1e6 * std::accumulate(d.begin(), d.end(), 0.0) / double(d.size());
    const std::array<double, 9> yay{0, 0, 0, 0, 0, 0, 0, 0, kappa};  // κ n nᵀ, n = (0, 0, -1)
    std::set<std::uint32_t> dugumler;
    for (std::size_t t = 0; t < y.ag.sinir_ucgenleri.size(); ++t)
        if (y.ag.ucgen_yuzleri[t] == 5)
            dugumler.insert(y.ag.sinir_ucgenleri[t].begin(), y.ag.sinir_ucgenleri[t].end());
    for (std::uint32_t v : dugumler) {
        const std::array<std::optional<std::uint32_t>, 3> denk{
            y.harita.esleme[3 * v], y.harita.esleme[3 * v + 1], y.harita.esleme[3 * v + 2]};
        y.K.ekle(denk, yay);
    }
    auto f = y.K.faktor();
    return f ? std::string("başarılı") : f.hata();
}

TEST(Faktor, YalnizcaKayarMesnetliBlokReddedilir) {
    for (auto [nx, n] : {std::pair{10u, 2u}, {20u, 4u}, {40u, 4u}})
        EXPECT_EQ(kayar_mesnetli_blok(nx, n), POZITIF_DEGIL) << nx << "x" << n;
}

// The finest mesh of the set (about 140,000 equations, some seconds on one thread).
TEST(Faktor, YalnizcaKayarMesnetliInceBlokReddedilir) {
    EXPECT_EQ(kayar_mesnetli_blok(80, 8), POZITIF_DEGIL);
}

TEST(Faktor, KonsolCozumuDogruTekrarlanabilirVeBlokCozumuUyar) {
    const izgara::Yapi y = kiris(40, 4, {1});
    ASSERT_EQ(y.K.boyut, 19440u);
    std::vector<double> b(y.K.boyut);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::sin(0.37 * double(i)) + (i % 3 == 2 ? -1.0 : 0.0);

    auto f = y.K.faktor();
    ASSERT_TRUE(f) << f.hata();
    EXPECT_GT(f->bilgi().rcond, 1e-15);
    const auto x = f->coz(b);
    std::vector<double> kx(y.K.boyut);
    y.K.carp(x, kx);
    double pay = 0, payda = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        pay += (kx[i] - b[i]) * (kx[i] - b[i]);
        payda += b[i] * b[i];
    }
    EXPECT_LT(std::sqrt(pay / payda), 1e-9);

    auto g = y.K.faktor();
    ASSERT_TRUE(g);
    const auto x2 = g->coz(b);
    EXPECT_EQ(std::memcmp(x.data(), x2.data(), x.size() * 8), 0);

    std::vector<std::vector<double>> cok(5, b);
    for (std::size_t j = 0; j < 5; ++j)
        for (std::size_t i = 0; i < b.size(); ++i) cok[j][i] *= double(j) - 1.5 + 0.01 * double(i % 7);
    const auto xs = f->coz_cok(cok);
    ASSERT_EQ(xs.size(), 5u);
    double en_buyuk = 0;
    for (double v : x) en_buyuk = std::max(en_buyuk, std::fabs(v));
    for (std::size_t j = 0; j < 5; ++j) {
        const auto tek = f->coz(cok[j]);
        ASSERT_EQ(xs[j].size(), tek.size());
        for (std::size_t i = 0; i < tek.size(); ++i) ASSERT_NEAR(xs[j][i], tek[i], 1e-12 * 3 * en_buyuk) << j << "," << i;
    }
}

// Many right-hand sides are solved in column groups spread over threads: every thread count
// gives the same bits, and each column is the solution of its own system.
TEST(Faktor, CokSutunluCozumIsParcacigiSayisindanBagimsiz) {
    const izgara::Yapi y = kiris(12, 2, {1});
    auto f = y.K.faktor();
    ASSERT_TRUE(f) << f.hata();
    const std::size_t n = y.K.boyut;
    Eigen::MatrixXd b(Eigen::Index(n), 45);
    for (Eigen::Index j = 0; j < b.cols(); ++j)
        for (Eigen::Index i = 0; i < b.rows(); ++i) b(i, j) = std::sin(0.37 * double(i) + 1.3 * double(j));
    const Eigen::MatrixXd tek = f->coz_blok(b, 1);
    for (const int is : {2, 3, 8}) {
        const Eigen::MatrixXd x = f->coz_blok(b, is);
        ASSERT_EQ(std::memcmp(x.data(), tek.data(), sizeof(double) * std::size_t(x.size())), 0) << is;
    }
    for (const Eigen::Index j : {Eigen::Index(0), Eigen::Index(17), Eigen::Index(44)}) {
        const auto sutun = f->coz(std::span<const double>(b.col(j).data(), n));
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_NEAR(tek(Eigen::Index(i), j), sutun[i], 1e-10 * (1 + std::fabs(sutun[i]))) << j << "," << i;
    }
}

TEST(Faktor, IsParcacigiKurali) {
    struct Durum {
        unsigned islemci;
        double flop;
        const char* ortam;
        std::optional<double> bos;  // idle processors; nothing = no usable sample
        int beklenen;
    };
    const std::vector<Durum> tablo{
        {15, 5e8, nullptr, 15, 1},   {15, 1e10, nullptr, 15, 12},  {15, 1e10, nullptr, 14, 12},
        {15, 1e10, nullptr, 7, 3},   {15, 1e10, nullptr, 0.8, 1},  {15, 1e10, "4", 0, 4},
        {15, 1e10, "x", 7, 3},       {2, 1e10, nullptr, 2, 1},     {64, 1e12, nullptr, 64, 12},
        // Below the quiet-machine mark, half the idle processors, capped at 12.
        {15, 1e10, nullptr, 13.9, 6}, {64, 1e12, nullptr, 40, 12}, {8, 5e10, nullptr, 7, 5},
        // No sample (an unreadable or odd /proc): the quiet-machine rule.
        {15, 1e10, nullptr, std::nullopt, 12}, {8, 5e10, nullptr, std::nullopt, 5},
        {0, 5e10, nullptr, std::nullopt, 1},
        // The override wins over the flops and the load; an unusable one is ignored.
        {15, 5e8, "4", 15, 4},       {15, 5e10, "0", 15, 12},      {15, 5e10, "abc", 15, 12},
        {15, 5e10, "", 15, 12},      {15, 5e10, "-3", 15, 12},     {15, 5e10, "4x", 15, 12},
        {15, 1e9, nullptr, 15, 12},
    };
    for (const auto& d : tablo)
        EXPECT_EQ(seyrek::is_parcacigi_sayisi(d.islemci, d.flop, d.ortam, d.bos), d.beklenen)
            << d.islemci << " " << d.flop << " " << (d.ortam ? d.ortam : "(unset)") << " "
            << (d.bos ? std::to_string(*d.bos) : "(no sample)");
}

// A /proc/self/stat line whose command holds blanks and parentheses, with utime u and stime s.
std::string kendi_satiri(unsigned long u, unsigned long s) {
    return "4242 (a b) c) S 1 4242 4242 0 -1 4194560 100 0 0 0 " + std::to_string(u) + " " +
           std::to_string(s) + " 0 0 20 0 9 0 100 1000 100\n";
}

std::string cpu_satiri(unsigned long kullanici, unsigned long bos, unsigned long bekleme) {
    return "cpu  " + std::to_string(kullanici) + " 0 0 " + std::to_string(bos) + " " +
           std::to_string(bekleme) + " 0 0 0 0 0\ncpu0 1 2 3 4 5 6 7 8 9 10\nintr 1 2\n";
}

TEST(Faktor, BosIslemciOrnegiKendiZamaniniBosSayar) {
    // 15 processors over 100 ticks each: 1500 ticks, of which 300 idle, 60 iowait, and 150 ours.
    const auto once = seyrek::sayac_oku(cpu_satiri(1000, 5000, 100), kendi_satiri(70, 30));
    const auto sonra = seyrek::sayac_oku(cpu_satiri(1000 + 1140, 5000 + 300, 100 + 60),
                                         kendi_satiri(70 + 100, 30 + 50));
    ASSERT_TRUE(once && sonra);
    EXPECT_EQ(once->kendi, 100);
    EXPECT_EQ(once->bos, 5100);
    EXPECT_EQ(once->toplam, 6100);
    const auto I = seyrek::bos_islemci(15, *once, *sonra);
    ASSERT_TRUE(I);
    EXPECT_DOUBLE_EQ(*I, 15.0 * (300 + 60 + 150) / 1500);
    // Our own spinning never reads as more than every processor idle.
    const auto tavan =
        seyrek::bos_islemci(15, *once, {sonra->bos + 1000, sonra->toplam, sonra->kendi + 1000});
    EXPECT_EQ(tavan, 15.0);

    // Odd readings give no sample (and so the quiet-machine rule): nothing elapsed, counters
    // going backwards, missing files or fields.
    EXPECT_FALSE(seyrek::bos_islemci(15, *once, *once));
    EXPECT_FALSE(seyrek::bos_islemci(15, *sonra, *once));
    const std::string iyi_cpu = cpu_satiri(1, 2, 3), iyi_kendi = kendi_satiri(1, 2);
    for (const auto& [stat, kendi] : std::vector<std::pair<std::string, std::string>>{
             {"", iyi_kendi},
             {iyi_cpu, ""},
             {"cpu  1 2 3\n", iyi_kendi},
             {"cpu0 1 2 3 4 5 6 7 8\n", iyi_kendi},
             {"cpu  a b c d e f g h\n", iyi_kendi},
             {iyi_cpu, "4242 (kisa) S 1 2"},
             {iyi_cpu, "4242 kapanissiz S 1 2 3 4 5 6 7 8 9 10 11 12 13 14"},
             {iyi_cpu, "4242 (x) S 1 4242 4242 0 -1 4194560 100 0 0 0 u s 0"},
         })
        EXPECT_FALSE(seyrek::sayac_oku(stat, kendi)) << stat << " | " << kendi;
}

TEST(Faktor, CanliOrnekKendiMesgulIsParcaciklarimiziBosSayar) {
    const unsigned P = std::max(1u, std::thread::hardware_concurrency());
    // A few of our own threads spin through the whole window, as parked BLAS workers do.
    const unsigned k = std::max(1u, std::min(3u, P - 1));
    std::atomic<bool> dur{false};
    std::atomic<unsigned> basladi{0};
    std::vector<clockid_t> saatler(k);
    std::vector<std::thread> mesgul;
    for (unsigned i = 0; i < k; ++i)
        mesgul.emplace_back([&, i] {
            pthread_getcpuclockid(pthread_self(), &saatler[i]);
            ++basladi;
            volatile double x = 0;
            while (!dur) x = x + 1;
        });
    while (basladi < k) std::this_thread::yield();
    // The spinning threads' processor time, read from here at the edges of the window (so a
    // loaded machine that holds this thread up before or after the window adds nothing).
    const auto is_zamani = [&] {
        double t = 0;
        for (const clockid_t s : saatler) {
            timespec z;
            clock_gettime(s, &z);
            t += double(z.tv_sec) + 1e-9 * double(z.tv_nsec);
        }
        return t;
    };
    const auto oku = [] {
        std::ifstream a("/proc/stat"), b("/proc/self/stat");
        std::string s((std::istreambuf_iterator<char>(a)), {}),
            t((std::istreambuf_iterator<char>(b)), {});
        return seyrek::sayac_oku(s, t);
    };
    const double is_once = is_zamani();
    const auto once = oku();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto sonra = oku();
    const double toplam_is = is_zamani() - is_once;
    dur = true;
    for (auto& m : mesgul) m.join();
    ASSERT_TRUE(once && sonra);
    const auto I = seyrek::bos_islemci(P, *once, *sonra);
    ASSERT_TRUE(I);
    // Our CPU time in the window is counted: most of what the spinning threads used (they ran
    // a little longer than the window; ticks are counted by sampling).
    const double tik = double(sysconf(_SC_CLK_TCK));
    EXPECT_GE(sonra->kendi - once->kendi, std::floor(toplam_is * tik * 0.8) - 2 * k) << toplam_is;
    // The sample is the machine's idle processors plus the processors our spinning threads
    // used, measured by their own clocks, however loaded the machine is (on an idle one: about
    // P − k plus k).
    const double pencere = (sonra->toplam - once->toplam) / double(P);  // one processor's ticks
    const double bos_olan = double(P) * (sonra->bos - once->bos) / (sonra->toplam - once->toplam);
    const double bizim = std::max(0.0, std::floor(toplam_is * tik * 0.8) - 2 * k) / pencere;
    EXPECT_GE(*I, std::min(double(P), bos_olan + bizim) - 1e-9)
        << bos_olan << " + " << bizim << " (" << toplam_is << " s)";
    EXPECT_LE(*I, double(P));
    // The phase sampler: nothing at its first reading, then the idle processors since then.
    seyrek::YukIzleyici izleyici;
    EXPECT_FALSE(izleyici.oku(P));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto evre = izleyici.oku(P);
    ASSERT_TRUE(evre);
    EXPECT_GE(*evre, 0.0);
    EXPECT_LE(*evre, double(P));
    // The sampler itself gives a usable value here, never beyond the processor count.
    const auto canli = seyrek::bos_islemci_olc(P);
    ASSERT_TRUE(canli);
    EXPECT_GE(*canli, 0.0);
    EXPECT_LE(*canli, double(P));
}

TEST(Faktor, OrtamSayisiAyirmadanVeCozumdenOnceAyarlanir) {
    const test_ortak::Ortam ortam("OPENBLAS_NUM_THREADS", "2");
    omp_set_dynamic(0);
    omp_set_num_threads(9);
    auto f = yogundan(Eigen::MatrixXd::Identity(4, 4) * 3.0).faktor();
    ASSERT_TRUE(f) << f.hata();
    EXPECT_EQ(f->bilgi().is_parcacigi, 2);
    EXPECT_EQ(openblas_get_num_threads(), 2);
    // CHOLMOD's OpenMP team on this thread: at most the same count, and free to shrink.
    EXPECT_TRUE(omp_get_dynamic());
    EXPECT_EQ(omp_get_max_threads(), 2);
    omp_set_num_threads(5);
    (void)f->coz_blok(Eigen::MatrixXd::Ones(4, 2), 3);
    EXPECT_EQ(omp_get_max_threads(), 3);
    EXPECT_EQ(openblas_get_num_threads(), 3);
    openblas_set_num_threads(1);
    (void)f->coz(std::vector<double>(4, 1.0));
    EXPECT_EQ(openblas_get_num_threads(), 2);
    openblas_set_num_threads(1);
}

TEST(Faktor, IkiAnlamliBasamak) {
    const struct {
        double x;
        const char* beklenen;
    } durumlar[] = {
        {3.66, "3.7"}, {0.41, "0.41"}, {0.404, "0.40"}, {12.4, "12"},   {125, "130"},
        {9.96, "10"},  {0.0996, "0.10"}, {0.0123, "0.012"}, {1.0, "1.0"}, {0, "0"},
        {-2, "0"},     {std::nan(""), "0"},
    };
    for (const auto& d : durumlar) EXPECT_EQ(cozum::iki_anlamli(d.x), d.beklenen) << d.x;
}

TEST(Faktor, BoyutVeBellekSinirlariBellekCumlesiniVerir) {
    const std::string bellek = cozum::BELLEK_YETERSIZ;
    EXPECT_TRUE(seyrek::sinir_denetimi(1000, 2147483647u));
    auto girdi = seyrek::sinir_denetimi(1000, 2147483648u);
    ASSERT_FALSE(girdi);
    EXPECT_EQ(girdi.hata(), bellek);
    auto boyut = seyrek::sinir_denetimi(2147483648u, 10);
    ASSERT_FALSE(boyut);
    EXPECT_EQ(boyut.hata(), bellek);

    // The factor's values (xsize when supernodal, else nnz(L)) plus matrix and work bytes.
    const double ihtiyac = seyrek::faktor_bellek_ihtiyaci(true, 1.23e8, 5e7, 1e8, 2e7);
    EXPECT_DOUBLE_EQ(ihtiyac, 8 * 1.23e8 + 1e8 + 2e7);
    EXPECT_DOUBLE_EQ(seyrek::faktor_bellek_ihtiyaci(false, 0, 5e7, 0, 0), 8 * 5e7);
    EXPECT_TRUE(seyrek::bellek_denetimi(ihtiyac, 2e9));
    auto az = seyrek::bellek_denetimi(ihtiyac, 1e9);
    ASSERT_FALSE(az);
    EXPECT_EQ(az.hata(), "Bellek yetersiz: çözüm için yaklaşık 1.0 GB gerekir, 0.93 GB kullanılabilir.");
    EXPECT_TRUE(cozum::bellek_hatasi_mi(az.hata()));
    EXPECT_TRUE(cozum::bellek_hatasi_mi(bellek));
    EXPECT_TRUE(seyrek::bellek_denetimi(ihtiyac, std::nullopt));
    const auto bos = seyrek::kullanilabilir_bellek();
    ASSERT_TRUE(bos.has_value());
    EXPECT_GT(*bos, 0);
}

}  // namespace
