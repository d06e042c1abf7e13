// altuzay.cpp — subspace iteration for the lowest eigenpairs, and its block helpers.
#include "altuzay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <numeric>
#include <thread>

#include <Eigen/Dense>
#include <fmt/format.h>

#include "yogun.h"

namespace cozum {

namespace {

using Matris = Eigen::MatrixXd;
using Saat = std::chrono::steady_clock;

double saniye(Saat::time_point bas) {
    return std::chrono::duration<double>(Saat::now() - bas).count();
}

// Ranges of the block work of one pass: one for small blocks, otherwise eight on every machine.
// Partial sums are kept per range and added in range order, so the split, not the threads,
// decides the last bits, and the split is the same everywhere.
std::size_t aralik_sayisi(std::size_t n, std::size_t q) { return n * q < 2'000'000 ? 1 : 8; }

// The split of one pass's block work: `aralik` ranges worked by `is` threads. With `iptal`
// set, a range that starts after the flag is set is skipped: the caller then reads the flag
// and drops the unfinished result.
struct Bolum {
    std::size_t aralik = 1, is = 1;
    const std::atomic<bool>* iptal = nullptr;
};

// Right-hand sides per block solve and thread: the solve of a pass is cut into pieces of this
// many columns times the thread count, so that a cancel need not wait for all of them. The
// factor solves 16 columns per thread, so each thread takes one such group of a piece, and the
// columns solved together are the same whatever the thread count.
constexpr Eigen::Index kIsBasinaSutun = 16;

// Runs is(p, bas, son) on `b.aralik` contiguous ranges of [0, toplam) (fewer when toplam is
// smaller), with min(ranges, b.is) threads: thread t takes ranges t, t + threads, …; one thread
// means the calling thread alone. An exception of any range is rethrown on the calling thread.
template <class F>
void parcala(std::size_t toplam, Bolum b, F is) {
    const std::size_t parca = std::max<std::size_t>(1, std::min(b.aralik, toplam));
    const std::size_t boy = (toplam + parca - 1) / parca;
    auto aralik = [&](std::size_t p) {
        if (b.iptal && b.iptal->load()) return;
        const std::size_t bas = std::min(toplam, p * boy);
        is(p, bas, std::min(toplam, bas + boy));
    };
    const std::size_t is_sayisi = std::max<std::size_t>(1, std::min(parca, b.is));
    if (is_sayisi == 1) {
        for (std::size_t p = 0; p < parca; ++p) aralik(p);
        return;
    }
    if (deneme::is_parcacigi_kancasi) deneme::is_parcacigi_kancasi(is_sayisi);
    std::vector<std::thread> isciler;
    std::vector<std::exception_ptr> hatalar(is_sayisi);
    for (std::size_t t = 0; t < is_sayisi; ++t)
        isciler.emplace_back([&, t] {
            try {
                for (std::size_t p = t; p < parca; p += is_sayisi) aralik(p);
            } catch (...) {
                hatalar[t] = std::current_exception();
            }
        });
    for (auto& i : isciler) i.join();
    for (auto& h : hatalar)
        if (h) std::rethrow_exception(h);
}

// Y.col(j) = B X.col(j) for every column; each column is computed whole by one thread.
void operator_uygula(const Operator& op, const Matris& X, Matris& Y, Bolum bolum) {
    const std::size_t n = std::size_t(X.rows());
    Y.resize(X.rows(), X.cols());
    parcala(std::size_t(X.cols()), bolum, [&](std::size_t, std::size_t bas, std::size_t son) {
        for (std::size_t j = bas; j < son; ++j)
            op(std::span<const double>(X.col(Eigen::Index(j)).data(), n),
               std::span<double>(Y.col(Eigen::Index(j)).data(), n));
    });
}

// Aᵀ B for two n × q blocks: partial products of row ranges, added in range order.
Matris devrik_carpim(const Matris& A, const Matris& B, Bolum bolum) {
    std::vector<Matris> kismi(std::max<std::size_t>(1, bolum.aralik));
    parcala(std::size_t(A.rows()), bolum, [&](std::size_t p, std::size_t bas, std::size_t son) {
        const Eigen::Index b = Eigen::Index(bas), m = Eigen::Index(son - bas);
        kismi[p].noalias() = A.middleRows(b, m).transpose() * B.middleRows(b, m);
    });
    Matris S = Matris::Zero(A.cols(), B.cols());
    for (const Matris& k : kismi)
        if (k.size() != 0) S += k;
    return S;
}

// X = A Z, row range by row range.
void blok_carpim(const Matris& A, const Matris& Z, Matris& X, Bolum bolum) {
    X.resize(A.rows(), Z.cols());
    parcala(std::size_t(A.rows()), bolum, [&](std::size_t, std::size_t bas, std::size_t son) {
        const Eigen::Index b = Eigen::Index(bas), m = Eigen::Index(son - bas);
        X.middleRows(b, m).noalias() = A.middleRows(b, m) * Z;
    });
}

void simetriklestir(Matris& A) {
    const Eigen::Index q = A.rows();
    for (Eigen::Index i = 0; i < q; ++i)
        for (Eigen::Index j = i + 1; j < q; ++j) {
            const double ort = (A(i, j) + A(j, i)) / 2;
            A(i, j) = ort;
            A(j, i) = ort;
        }
}

// Lower Cholesky factor, column by column; false when a pivot is not strictly positive.
bool yogun_cholesky(const Matris& A, Matris& L) {
    const Eigen::Index q = A.rows();
    L.setZero(q, q);
    for (Eigen::Index j = 0; j < q; ++j) {
        double pivot = A(j, j);
        for (Eigen::Index k = 0; k < j; ++k) pivot -= L(j, k) * L(j, k);
        if (!(pivot > 0)) return false;
        const double d = std::sqrt(pivot);
        L(j, j) = d;
        for (Eigen::Index i = j + 1; i < q; ++i) {
            double s = A(i, j);
            for (Eigen::Index k = 0; k < j; ++k) s -= L(i, k) * L(j, k);
            L(i, j) = s / d;
        }
    }
    return true;
}

// L⁻¹ B by forward substitution, column by column of B.
Matris ileri_yerine_koy(const Matris& L, const Matris& B) {
    Matris X = B;
    const Eigen::Index q = L.rows();
    for (Eigen::Index c = 0; c < X.cols(); ++c)
        for (Eigen::Index i = 0; i < q; ++i) {
            double s = X(i, c);
            for (Eigen::Index k = 0; k < i; ++k) s -= L(i, k) * X(k, c);
            X(i, c) = s / L(i, i);
        }
    return X;
}

// L⁻ᵀ B by backward substitution.
Matris geri_yerine_koy(const Matris& L, const Matris& B) {
    Matris X = B;
    const Eigen::Index q = L.rows();
    for (Eigen::Index c = 0; c < X.cols(); ++c)
        for (Eigen::Index i = q - 1; i >= 0; --i) {
            double s = X(i, c);
            for (Eigen::Index k = i + 1; k < q; ++k) s -= L(k, i) * X(k, c);
            X(i, c) = s / L(i, i);
        }
    return X;
}

// The q start vectors from one xorshift64 stream, vector by vector, entry by entry.
Matris baslangic_vektorleri(std::size_t n, std::size_t q) {
    Matris X(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(q));
    std::uint64_t x = 0x9e3779b97f4a7c15ull;
    for (std::size_t j = 0; j < q; ++j)
        for (std::size_t i = 0; i < n; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            X(Eigen::Index(i), Eigen::Index(j)) = double(x >> 11) * 0x1.0p-53 - 0.5;
        }
    return X;
}

}  // namespace

Netice<std::vector<OzCift>> altuzay(const Faktor& faktor, const Operator& op, std::size_t k,
                                    const Ilerleme& ilerleme, std::string_view etiket,
                                    AltuzayOlcumu* olcum) {
    const std::size_t n = faktor.boyut();
    const std::size_t q = std::min(n, std::max(2 * k, k + 8));
    const std::size_t aralik = aralik_sayisi(n, q);
    const BlokOperator blok = [&op, aralik](const Matris& X, Matris& Y, std::size_t is) {
        operator_uygula(op, X, Y, Bolum{aralik, std::max<std::size_t>(1, is)});
    };
    return altuzay(faktor, blok, k, ilerleme, etiket, olcum);
}

Netice<std::vector<OzCift>> altuzay(const Faktor& faktor, const BlokOperator& op, std::size_t k,
                                    const Ilerleme& ilerleme, std::string_view etiket,
                                    AltuzayOlcumu* olcum) {
    const std::size_t n = faktor.boyut();
    if (n < k) return Hata{"Mod sayısı serbestlik sayısından büyük"};
    const std::size_t q = std::min(n, std::max(2 * k, k + 8));
    const std::size_t istenen = std::min(k, q);
    AltuzayOlcumu yerel;
    AltuzayOlcumu& o = olcum ? *olcum : yerel;
    o = {};

    Matris X = baslangic_vektorleri(n, q), Y, Xb, BXb, Kh, Mh, L, C, Z;
    std::vector<double> eski(k, std::numeric_limits<double>::quiet_NaN()), yeni, mu;
    std::vector<std::size_t> sira(q);
    // The threads obey the factor's thread count at first, so the override and the load rule
    // bound them too; every few passes the rule is applied again to the load of those passes.
    const unsigned islemci = std::max(1u, std::thread::hardware_concurrency());
    seyrek::YukIzleyici izleyici;
    (void)izleyici.oku(islemci);
    int is = std::max(1, faktor.bilgi().is_parcacigi);
    const auto uygula = [&](const Matris& G, Matris& cikti) {
        cikti.resize(G.rows(), G.cols());
        op(G, cikti, std::size_t(is));
    };
    for (int tur = 1;; ++tur) {
        if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};
        ilerleme.bildir(fmt::format("{}: yineleme {}", etiket, tur));
        o.tur = tur;
        if (tur > 1 && (tur - 1) % kYukOrnekAraligi == 0)
            is = seyrek::is_parcacigi_sayisi(islemci, faktor.bilgi().flop,
                                             std::getenv("OPENBLAS_NUM_THREADS"),
                                             izleyici.oku(islemci));
        const Bolum bolum{aralik_sayisi(n, q), std::size_t(is), &ilerleme.iptal};

        auto t = Saat::now();
        uygula(X, Y);
        o.operator_suresi += saniye(t);
        t = Saat::now();
        Xb.resize(Y.rows(), Y.cols());
        const Eigen::Index dilim = kIsBasinaSutun * is;
        for (Eigen::Index j = 0; j < Y.cols(); j += dilim) {
            if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};
            const Eigen::Index m = std::min(dilim, Y.cols() - j);
            Xb.middleCols(j, m) = faktor.coz_blok(Y.middleCols(j, m), is);
        }
        o.cozum_suresi += saniye(t);
        if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};
        t = Saat::now();
        uygula(Xb, BXb);
        o.operator_suresi += saniye(t);
        if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};

        t = Saat::now();
        Kh = devrik_carpim(Xb, Y, bolum);
        if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};
        Mh = devrik_carpim(Xb, BXb, bolum);
        if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};
        simetriklestir(Kh);
        simetriklestir(Mh);
        if (!yogun_cholesky(Kh, L)) return Hata{"Altuzay yinelemesi kararsız (Ritz matrisi tekil)"};
        C = ileri_yerine_koy(L, ileri_yerine_koy(L, Mh).transpose());
        simetriklestir(C);
        Matris C_satir = C.transpose();  // row-major layout of a symmetric matrix
        yogun::OzdegerSonucu oz = yogun::ozdeger(std::span<const double>(C_satir.data(), q * q), q);
        Matris W(static_cast<Eigen::Index>(q), static_cast<Eigen::Index>(q));
        for (std::size_t i = 0; i < q; ++i)
            for (std::size_t j = 0; j < q; ++j)
                W(Eigen::Index(i), Eigen::Index(j)) = oz.vektorler[i * q + j];
        Z = geri_yerine_koy(L, W);

        // Descending |μ|, stable; an undefined value sorts last instead of breaking the order.
        mu = std::move(oz.degerler);
        auto buyukluk = [&](std::size_t i) { return std::isnan(mu[i]) ? -1.0 : std::fabs(mu[i]); };
        std::iota(sira.begin(), sira.end(), std::size_t(0));
        std::stable_sort(sira.begin(), sira.end(),
                         [&](std::size_t a, std::size_t b) { return buyukluk(a) > buyukluk(b); });
        Matris Zs(static_cast<Eigen::Index>(q), static_cast<Eigen::Index>(q));
        for (std::size_t j = 0; j < q; ++j) Zs.col(Eigen::Index(j)) = Z.col(Eigen::Index(sira[j]));
        blok_carpim(Xb, Zs, X, bolum);
        o.yogun_suresi += saniye(t);
        if (ilerleme.iptal_istendi()) return Hata{IPTAL_EDILDI};

        yeni.resize(istenen);
        for (std::size_t m = 0; m < istenen; ++m) yeni[m] = mu[sira[m]];
        bool yakinsadi = true;
        for (std::size_t m = 0; m < std::min(eski.size(), yeni.size()); ++m) {
            const double oran = std::fabs((yeni[m] - eski[m]) / yeni[m]);
            if (yeni[m] == 0 || !(oran < 1e-8)) yakinsadi = false;
        }
        if (yakinsadi || tur == 80) break;
        std::swap(eski, yeni);
    }

    std::vector<OzCift> ciftler(istenen);
    for (std::size_t m = 0; m < istenen; ++m) {
        ciftler[m].lambda = 1.0 / yeni[m];
        ciftler[m].vektor.assign(X.col(Eigen::Index(m)).data(), X.col(Eigen::Index(m)).data() + n);
    }
    return ciftler;
}

}  // namespace cozum
