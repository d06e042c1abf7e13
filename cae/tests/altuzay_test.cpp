#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstring>
#include <map>
#include <span>

#include "cozum.h"
#include "izgara.h"
#include "ortam.h"

namespace {

const std::string ETIKET = "Doğal frekanslar";

struct Kayit {
    std::vector<std::string> metinler;
    std::atomic<bool> iptal{false};
    std::size_t iptal_metni = 0;  // set the flag on this text (1-based), 0 = never
    cozum::Ilerleme ilerleme{[this](std::string_view m) {
                                 metinler.emplace_back(m);
                                 if (metinler.size() == iptal_metni) iptal = true;
                             },
                             iptal};
};

cozum::Operator carpan(const Seyrek& B) {
    return [&B](std::span<const double> x, std::span<double> y) { B.carp(x, y); };
}

// A clamped block of 2 × 2 × 2 cells: 300 free dofs.
const izgara::Yapi& kucuk_blok() {
    static const izgara::Yapi y =
        izgara::yapi_kur(*izgara::kutu(2, 2, 2, 20, 10, 10).ikinci_derece(), {1});
    return y;
}

Faktor faktor(const Seyrek& K) {
    auto f = K.faktor();
    if (!f) throw std::runtime_error(f.hata());
    return std::move(f).deger();
}

TEST(Altuzay, EnKucukCiftlerYogunGenelCozucuyleUyar) {
    const auto& y = kucuk_blok();
    ASSERT_EQ(y.K.boyut, 300u);
    const Faktor F = faktor(y.K);
    Kayit k;
    auto s = cozum::altuzay(F, carpan(y.M), 6, k.ilerleme, ETIKET);
    ASSERT_TRUE(s) << s.hata();
    ASSERT_EQ(s->size(), 6u);
    EXPECT_EQ(k.metinler.front(), "Doğal frekanslar: yineleme 1");
    EXPECT_GT(k.metinler.size(), 3u);

    Eigen::MatrixXd K = Eigen::MatrixXd::Zero(300, 300), M = K;
    for (std::size_t c = 0; c < 300; ++c)
        for (std::size_t i = y.K.sutun_baslari[c]; i < y.K.sutun_baslari[c + 1]; ++i) {
            K(y.K.satirlar[i], Eigen::Index(c)) = y.K.degerler[i];
            M(y.M.satirlar[i], Eigen::Index(c)) = y.M.degerler[i];
        }
    K = (K + K.transpose()) / 2;
    M = (M + M.transpose()) / 2;
    Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> oz(K, M);
    for (int m = 0; m < 6; ++m) {
        EXPECT_NEAR((*s)[m].lambda, oz.eigenvalues()[m], 1e-7 * oz.eigenvalues()[m]) << m;
        if (m > 0) {
            EXPECT_LE((*s)[m - 1].lambda, (*s)[m].lambda);
        }
        // The Ritz vector is an eigenvector: K x ≈ λ M x.
        const Eigen::Map<const Eigen::VectorXd> x((*s)[m].vektor.data(), 300);
        EXPECT_LT((K * x - (*s)[m].lambda * M * x).norm(), 1e-3 * (K * x).norm()) << m;
    }

    // Two runs give the same bits.
    Kayit k2;
    auto s2 = cozum::altuzay(F, carpan(y.M), 6, k2.ilerleme, ETIKET);
    ASSERT_TRUE(s2);
    EXPECT_EQ(k2.metinler, k.metinler);
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(std::memcmp(&(*s)[m].lambda, &(*s2)[m].lambda, 8), 0);
        EXPECT_EQ((*s)[m].vektor, (*s2)[m].vektor);
    }
}

TEST(Altuzay, FazlaModVeErkenIptalHicbirSeyBildirmez) {
    const Seyrek I = izgara::yapi_kur(*izgara::kutu(1, 1, 1, 1, 1, 1).ikinci_derece(), {1, 2}).K;
    ASSERT_EQ(I.boyut, 27u);
    const Faktor F = faktor(I);
    Kayit k;
    auto s = cozum::altuzay(F, carpan(I), 28, k.ilerleme, ETIKET);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "Mod sayısı serbestlik sayısından büyük");
    EXPECT_TRUE(k.metinler.empty());

    Kayit iptal;
    iptal.iptal = true;
    auto t = cozum::altuzay(F, carpan(I), 3, iptal.ilerleme, ETIKET);
    ASSERT_FALSE(t);
    EXPECT_EQ(t.hata(), "İptal edildi");
    EXPECT_TRUE(iptal.metinler.empty());
}

TEST(Altuzay, TurSirasindakiIptalAyniTurdaDurdurur) {
    const auto& y = kucuk_blok();
    const Faktor F = faktor(y.K);
    const std::size_t q = 14;  // max(2k, k + 8) for k = 6
    for (std::size_t j = 1; j <= 3; ++j) {
        Kayit k;
        k.iptal_metni = j;
        std::atomic<std::size_t> cagri{0};
        const cozum::Operator sayan = [&](std::span<const double> x, std::span<double> o) {
            ++cagri;
            y.M.carp(x, o);
        };
        auto s = cozum::altuzay(F, sayan, 6, k.ilerleme, ETIKET);
        ASSERT_FALSE(s) << j;
        EXPECT_EQ(s.hata(), "İptal edildi");
        ASSERT_EQ(k.metinler.size(), j);
        EXPECT_EQ(k.metinler.back(), "Doğal frekanslar: yineleme " + std::to_string(j));
        // Two operator blocks per finished pass, then only the first block of the pass
        // during which the flag was set.
        EXPECT_EQ(cagri.load(), (2 * j - 1) * q) << j;
    }
}

// The mass as one scalar per node pair (the same element terms as `izgara::yapi_kur`).
DugumSeyrek dugum_kutlesi(const izgara::Yapi& y, double yogunluk = 7.85e-9) {
    DugumSeyrek m = DugumSeyrek::desen(y.ag.komsuluk());
    const std::vector<double> P = eleman::carpim_integrali(4);
    std::array<double, 100> me;
    for (const auto& el : y.ag.elemanlar) {
        const TetGeo geo = cozum::tet_geo(y.ag.dugumler, el);
        for (std::size_t i = 0; i < 100; ++i) me[i] = yogunluk * geo.hacim * P[i];
        m.ekle(el, me);
    }
    return m;
}

TEST(DugumSeyrek, DofMatrisiyleAyniDegerlerVeCarpimlar) {
    // 1,053 nodes: the block product splits over several node ranges.
    const auto y = izgara::yapi_kur(*izgara::kutu(6, 4, 4, 60, 20, 20).ikinci_derece(), {1});
    const DugumSeyrek m = dugum_kutlesi(y);
    const DofHaritasi& h = y.harita;
    // Every stored dof entry: the node value for equal components, zero across them; the
    // same sums in the same order give the same bits.
    for (std::size_t v = 0; v < m.dugum_sayisi(); ++v)
        for (std::size_t p = m.satir_baslari[v]; p < m.satir_baslari[v + 1]; ++p)
            for (std::size_t c = 0; c < 3; ++c)
                for (std::size_t d = 0; d < 3; ++d) {
                    const auto r = h.esleme[3 * v + c], s = h.esleme[3 * m.sutunlar[p] + d];
                    if (!r || !s) continue;
                    const double beklenen = c == d ? m.degerler[p] : 0.0;
                    ASSERT_EQ(y.M.degerler[y.M.konum(*r, *s)], beklenen) << v << " " << c << d;
                }
    double iz = -0.0;
    for (double x : y.M.kosegen()) iz += x;
    EXPECT_EQ(m.kosegen_toplami(h), iz);
    Seyrek a = y.K;
    m.seyrege_ekle(1.5e6, h, a);
    EXPECT_TRUE(a.degerler == y.K.topla(1.5e6, y.M.degerler).degerler);

    const std::size_t n = h.serbest, sutun = 7;
    Eigen::MatrixXd X = Eigen::MatrixXd::Random(Eigen::Index(n), Eigen::Index(sutun));
    Eigen::MatrixXd Y1(X.rows(), X.cols()), Y4(X.rows(), X.cols());
    m.carp_blok(h, X.data(), Y1.data(), sutun, 1);
    m.carp_blok(h, X.data(), Y4.data(), sutun, 4);
    EXPECT_EQ(std::memcmp(Y1.data(), Y4.data(), sizeof(double) * n * sutun), 0);
    std::vector<double> y_tek(n);
    for (std::size_t j = 0; j < sutun; ++j) {
        y.M.carp(std::span<const double>(X.col(Eigen::Index(j)).data(), n), y_tek);
        const Eigen::Map<const Eigen::VectorXd> beklenen(y_tek.data(), Eigen::Index(n));
        EXPECT_LE((Y1.col(Eigen::Index(j)) - beklenen).norm(), 1e-13 * beklenen.norm()) << j;
    }
}

TEST(DugumSeyrek, BlokOperatorOzdegerleriVektorOperatoruyleUyar) {
    const auto& y = kucuk_blok();
    const DugumSeyrek m = dugum_kutlesi(y);
    const Faktor F = faktor(y.K);
    Kayit k1, k2;
    auto eski = cozum::altuzay(F, carpan(y.M), 10, k1.ilerleme, ETIKET);
    auto yeni = cozum::altuzay(
        F,
        [&](const Eigen::MatrixXd& x, Eigen::MatrixXd& o, std::size_t is) {
            m.carp_blok(y.harita, x.data(), o.data(), std::size_t(x.cols()), is);
        },
        10, k2.ilerleme, ETIKET);
    ASSERT_TRUE(eski && yeni);
    ASSERT_EQ(eski->size(), yeni->size());
    EXPECT_EQ(k1.metinler, k2.metinler);
    for (std::size_t i = 0; i < eski->size(); ++i)
        EXPECT_NEAR((*yeni)[i].lambda, (*eski)[i].lambda, 1e-10 * std::fabs((*eski)[i].lambda)) << i;
}

TEST(DugumSeyrek, BozukGirdilerIcHataAtar) {
    const auto& y = kucuk_blok();
    DugumSeyrek m = dugum_kutlesi(y);
    EXPECT_THROW((void)m.deger(0, std::uint32_t(m.dugum_sayisi())), cozum::IcHata);
    const std::array<std::uint32_t, 2> uzak{0, std::uint32_t(m.dugum_sayisi() - 1)};
    EXPECT_THROW(m.ekle(uzak, std::vector<double>(4, 1.0)), cozum::IcHata);  // not neighbours
    EXPECT_THROW(m.ekle(uzak, std::vector<double>(3, 1.0)), cozum::IcHata);  // short matrix
    const DofHaritasi tek = DofHaritasi::yeni(m.dugum_sayisi(), 1,
                                              std::vector<bool>(m.dugum_sayisi(), false));
    EXPECT_THROW((void)m.kosegen_toplami(tek), cozum::IcHata);
    const std::vector<std::vector<std::uint32_t>> disari{{0, 5}};
    EXPECT_THROW((void)DugumSeyrek::desen(disari), cozum::IcHata);
}

TEST(Altuzay, TumUzayIkinciTurdaDurur) {
    Eigen::MatrixXd A(5, 5);
    A << 6, 1, 0, 0, 2, 1, 5, 1, 0, 0, 0, 1, 4, 1, 0, 0, 0, 1, 3, 1, 2, 0, 0, 1, 7;
    Seyrek K;
    K.boyut = 5;
    K.sutun_baslari = {0};
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            K.satirlar.push_back(std::uint32_t(r));
            K.degerler.push_back(A(r, c));
        }
        K.sutun_baslari.push_back(K.satirlar.size());
    }
    const Faktor F = faktor(K);
    const std::vector<double> b{1, 2, 3, 4, 5};  // B = diag(b)
    auto op = [&](std::span<const double> x, std::span<double> y) {
        for (int i = 0; i < 5; ++i) y[i] = b[i] * x[i];
    };
    Kayit k;
    auto s = cozum::altuzay(F, op, 5, k.ilerleme, ETIKET);
    ASSERT_TRUE(s) << s.hata();
    EXPECT_EQ(k.metinler.size(), 2u);
    Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> oz(A, Eigen::VectorXd::Map(b.data(), 5).asDiagonal().toDenseMatrix());
    for (int m = 0; m < 5; ++m) EXPECT_NEAR((*s)[m].lambda, oz.eigenvalues()[m], 1e-10 * oz.eigenvalues()[m]);
}

TEST(Altuzay, SifirOperatorKararsizdir) {
    const auto& y = kucuk_blok();
    const Faktor F = faktor(y.K);
    Kayit k;
    auto sifir = [](std::span<const double>, std::span<double> cikti) {
        std::fill(cikti.begin(), cikti.end(), 0.0);
    };
    auto s = cozum::altuzay(F, sifir, 4, k.ilerleme, ETIKET);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "Altuzay yinelemesi kararsız (Ritz matrisi tekil)");
    EXPECT_EQ(k.metinler.size(), 1u);

    Kayit n;
    auto tanimsiz = [](std::span<const double>, std::span<double> cikti) {
        std::fill(cikti.begin(), cikti.end(), std::numeric_limits<double>::quiet_NaN());
    };
    auto t = cozum::altuzay(F, tanimsiz, 4, n.ilerleme, ETIKET);
    ASSERT_FALSE(t);
    EXPECT_EQ(t.hata(), "Altuzay yinelemesi kararsız (Ritz matrisi tekil)");
}

// A beam along x with a square section whose mesh has the section's full symmetry: one
// quadrant of grid cells mirrored into all four. Bending in y and in z then have exactly the
// same frequency.
izgara::Yapi simetrik_kiris() {
    const DogrusalAg ceyrek = izgara::kutu(8, 1, 1, 80, 5, 5);
    DogrusalAg ag;
    std::map<ag::Nokta, std::uint32_t> dugum;
    for (double sy : {1.0, -1.0})
        for (double sz : {1.0, -1.0}) {
            std::vector<std::uint32_t> yeni(ceyrek.dugumler.size());
            for (std::size_t i = 0; i < yeni.size(); ++i) {
                const ag::Nokta p{ceyrek.dugumler[i][0], sy * ceyrek.dugumler[i][1], sz * ceyrek.dugumler[i][2]};
                auto [yer, eklendi] = dugum.try_emplace(p, std::uint32_t(ag.dugumler.size()));
                if (eklendi) ag.dugumler.push_back(p);
                yeni[i] = yer->second;
            }
            for (const auto& t : ceyrek.tetler) ag.tetler.push_back({yeni[t[0]], yeni[t[1]], yeni[t[2]], yeni[t[3]]});
            for (std::size_t u = 0; u < ceyrek.sinir_ucgenleri.size(); ++u)
                if (ceyrek.ucgen_yuzleri[u] == 1) {
                    const auto& r = ceyrek.sinir_ucgenleri[u];
                    ag.sinir_ucgenleri.push_back({yeni[r[0]], yeni[r[1]], yeni[r[2]]});
                    ag.ucgen_yuzleri.push_back(1);
                }
        }
    return izgara::yapi_kur(*ag.ikinci_derece(), {1});
}

TEST(Altuzay, TekrarlananEgilmeFrekanslariMDikCiftOlarakGelir) {
    const izgara::Yapi y = simetrik_kiris();
    const Faktor F = faktor(y.K);
    Kayit k;
    auto s = cozum::altuzay(F, carpan(y.M), 4, k.ilerleme, ETIKET);
    ASSERT_TRUE(s) << s.hata();
    const auto& a = (*s)[0];
    const auto& b = (*s)[1];
    EXPECT_NEAR(a.lambda, b.lambda, 1e-6 * a.lambda);
    const std::size_t n = y.M.boyut;
    std::vector<double> Ma(n), Mb(n);
    y.M.carp(a.vektor, Ma);
    y.M.carp(b.vektor, Mb);
    double aa = 0, bb = 0, ab = 0;
    for (std::size_t i = 0; i < n; ++i) {
        aa += a.vektor[i] * Ma[i];
        bb += b.vektor[i] * Mb[i];
        ab += a.vektor[i] * Mb[i];
    }
    EXPECT_LT(std::fabs(ab / std::sqrt(aa * bb)), 1e-6);
}

TEST(Altuzay, KisaFaktorBloguIcHatadir) {
    const auto& y = kucuk_blok();
    const Faktor F = faktor(y.K);
    EXPECT_THROW((void)F.coz_blok(Eigen::MatrixXd::Zero(299, 2)), cozum::IcHata);
}

}  // namespace

namespace {

// A diagonal system large enough for the block work to be split over threads.
Seyrek kosegen_matris(std::size_t n) {
    Seyrek K;
    K.boyut = n;
    K.sutun_baslari.resize(n + 1);
    K.satirlar.resize(n);
    K.degerler.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        K.sutun_baslari[i + 1] = i + 1;
        K.satirlar[i] = std::uint32_t(i);
        K.degerler[i] = 1.0 + double((i * 7919) % n);  // a permutation of 1 … n
    }
    return K;
}

TEST(Altuzay, IsParcaciklarinaBolunenBuyukBloklarTamVeTekrarlanabilirKalir) {
    const std::size_t n = 250'000;
    // Worker threads are allowed only up to the factor's thread count.
    const test_ortak::Ortam ortam("OPENBLAS_NUM_THREADS", "4");
    const Faktor F = faktor(kosegen_matris(n));
    auto birim = [](std::span<const double> x, std::span<double> y) { std::copy(x.begin(), x.end(), y.begin()); };
    Kayit k1, k2;
    auto a = cozum::altuzay(F, birim, 1, k1.ilerleme, ETIKET);
    auto b = cozum::altuzay(F, birim, 1, k2.ilerleme, ETIKET);
    ASSERT_TRUE(a) << a.hata();
    ASSERT_TRUE(b);
    EXPECT_NEAR((*a)[0].lambda, 1.0, 1e-9);
    EXPECT_EQ(std::memcmp(&(*a)[0].lambda, &(*b)[0].lambda, 8), 0);
    EXPECT_EQ((*a)[0].vektor, (*b)[0].vektor);
    EXPECT_EQ(k1.metinler, k2.metinler);

    // An operator failing on one of the worker threads fails the call on the caller's thread.
    std::atomic<int> cagri{0};
    auto bozuk = [&](std::span<const double> x, std::span<double> y) {
        if (++cagri == 5) throw cozum::IcHata("desen dışı giriş");
        std::copy(x.begin(), x.end(), y.begin());
    };
    Kayit k3;
    EXPECT_THROW((void)cozum::altuzay(F, bozuk, 1, k3.ilerleme, ETIKET), cozum::IcHata);
}

}  // namespace

namespace {

// K x = λ M x with K diagonal (a permutation of 1 … n) and M the tridiagonal consistent mass
// of a chain, [1/6, 2/3, 1/6]: 250,000 equations and 6 pairs, a subspace of 14 vectors (above
// 2,000,000 block entries). The factor of a diagonal matrix needs no BLAS, so it is the same bits
// at every thread count and whatever differs would come from the iteration's own threads.
// Returns the pairs, the factor's thread count and the most threads any block step started.
struct ModKosusu {
    std::vector<cozum::OzCift> ciftler;
    int blas = 0;
    std::size_t en_cok_is = 0;
};

ModKosusu zincir_modlari(const char* is_sayisi) {
    const std::size_t n = 250'000;
    const test_ortak::Ortam ortam("OPENBLAS_NUM_THREADS", is_sayisi);
    const Faktor F = faktor(kosegen_matris(n));
    ModKosusu k;
    k.blas = F.bilgi().is_parcacigi;
    auto kutle = [n](std::span<const double> x, std::span<double> y) {
        for (std::size_t i = 0; i < n; ++i)
            y[i] = 2.0 / 3 * x[i] + ((i > 0 ? x[i - 1] : 0.0) + (i + 1 < n ? x[i + 1] : 0.0)) / 6;
    };
    cozum::deneme::is_parcacigi_kancasi = [&](std::size_t s) {
        k.en_cok_is = std::max(k.en_cok_is, s);
    };
    Kayit kayit;
    auto s = cozum::altuzay(F, kutle, 6, kayit.ilerleme, ETIKET);
    cozum::deneme::is_parcacigi_kancasi = nullptr;
    EXPECT_TRUE(s) << (s ? "" : s.hata());
    if (s) k.ciftler = std::move(*s);
    return k;
}

TEST(Altuzay, BuyukBloklarIsParcacigiSayisindanBagimsizVeSinirinAltindaKalir) {
    const ModKosusu tek = zincir_modlari("1"), sekiz = zincir_modlari("8");
    EXPECT_EQ(tek.blas, 1);
    EXPECT_EQ(sekiz.blas, 8);
    // One thread allowed: every block step on the calling thread; eight: eight ranges on at
    // most eight threads.
    EXPECT_EQ(tek.en_cok_is, 0u);
    EXPECT_EQ(sekiz.en_cok_is, 8u);
    ASSERT_EQ(tek.ciftler.size(), 6u);
    ASSERT_EQ(sekiz.ciftler.size(), 6u);
    for (std::size_t m = 0; m < 6; ++m) {
        EXPECT_EQ(std::memcmp(&tek.ciftler[m].lambda, &sekiz.ciftler[m].lambda, sizeof(double)), 0)
            << m;
        EXPECT_TRUE(tek.ciftler[m].vektor == sekiz.ciftler[m].vektor) << m;
    }
    // The lowest pair: λ of the smallest diagonal entry, 1 / (2/3) when its neighbours barely
    // couple.
    EXPECT_GT(tek.ciftler[0].lambda, 1.0);
    EXPECT_LT(tek.ciftler[0].lambda, 3.0);
    // Three threads allowed: still eight ranges, still the same bits.
    const ModKosusu uc = zincir_modlari("3");
    EXPECT_EQ(uc.en_cok_is, 3u);
    ASSERT_EQ(uc.ciftler.size(), 6u);
    for (std::size_t m = 0; m < 6; ++m)
        EXPECT_TRUE(uc.ciftler[m].vektor == tek.ciftler[m].vektor) << m;
}

}  // namespace
