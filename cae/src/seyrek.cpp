// seyrek.cpp — dof map, compressed-column assembly and products, CHOLMOD factorisation.
#include "seyrek.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>

#include <cblas.h>
#include <cholmod.h>
#include <omp.h>

#include "cae_mesajlari.h"

namespace {

constexpr const char* POZITIF_TANIMLI_DEGIL =
    "Rijitlik matrisi pozitif tanımlı değil: parça yeterince mesnetlenmemiş (rijit cisim "
    "hareketi) olabilir";

// OpenBLAS's thread count is process-wide: "set the count, then factorise or solve" runs
// under this lock so that overlapping solves never change it under each other.
std::mutex& blas_kilidi() {
    static std::mutex m;
    return m;
}

bool bellek_durumu(int durum) { return durum == CHOLMOD_OUT_OF_MEMORY || durum == CHOLMOD_TOO_LARGE; }

// Frees a CHOLMOD matrix when it goes out of scope, unless it was freed (set null) before.
struct SeyrekBirak {
    cholmod_sparse*& m;
    cholmod_common& c;
    ~SeyrekBirak() {
        if (m) cholmod_free_sparse(&m, &c);
    }
};

// Hands n threads to OpenBLAS and to this thread's OpenMP team. CHOLMOD opens its parallel
// loops with a team size fixed when it was built; with dyn-var set libgomp gives such a team
// no more threads than `omp_set_num_threads` allows and fewer on a loaded machine, instead of
// a full team spinning against the load. Both settings belong to the calling thread, so they
// are made before every CHOLMOD call that computes. Under `blas_kilidi`.
void takim_ayarla(int n) {
    openblas_set_num_threads(n);
    omp_set_dynamic(1);
    omp_set_num_threads(std::max(1, n));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dof map and matrix

DofHaritasi DofHaritasi::yeni(std::size_t dugum_sayisi, std::size_t bilesen,
                              const std::vector<bool>& sabit) {
    const std::size_t n = dugum_sayisi * bilesen;
    if (sabit.size() < n) throw cozum::IcHata("sabit bayrakları düğüm serbestliklerinden az");
    DofHaritasi h;
    h.bilesen = bilesen;
    h.esleme.assign(n, std::nullopt);
    for (std::size_t d = 0; d < n; ++d)
        if (!sabit[d]) h.esleme[d] = std::uint32_t(h.serbest++);
    return h;
}

Seyrek Seyrek::desen(const std::vector<std::vector<std::uint32_t>>& komsuluk,
                     const DofHaritasi& harita) {
    const std::size_t b = harita.bilesen, dugum = komsuluk.size();
    if (dugum * b > harita.esleme.size()) throw cozum::IcHata("serbestlik haritası ağdan kısa");
    std::size_t tahmin = 0;
    for (const auto& liste : komsuluk) tahmin += liste.size();
    Seyrek s;
    s.sutun_baslari.reserve(harita.serbest + 1);
    s.sutun_baslari.push_back(0);
    s.satirlar.reserve(tahmin * b * b);
    for (std::size_t v = 0; v < dugum; ++v)
        for (std::size_t c = 0; c < b; ++c) {
            if (!harita.esleme[b * v + c]) continue;
            for (std::uint32_t k : komsuluk[v]) {
                if (k >= dugum) throw cozum::IcHata("komşu düğüm numarası aralık dışında");
                for (std::size_t cc = 0; cc < b; ++cc)
                    if (const auto e = harita.esleme[b * k + cc]) s.satirlar.push_back(*e);
            }
            s.sutun_baslari.push_back(s.satirlar.size());
        }
    s.boyut = s.sutun_baslari.size() - 1;
    if (s.boyut != harita.serbest) throw cozum::IcHata("serbestlik haritası ağla uyuşmuyor");
    s.satirlar.shrink_to_fit();
    s.degerler.assign(s.satirlar.size(), 0.0);
    return s;
}

std::size_t Seyrek::konum(std::uint32_t satir, std::uint32_t sutun) const {
    if (sutun >= boyut || sutun + 1 >= sutun_baslari.size())
        throw cozum::IcHata(cozum::ic::DESEN_DISI);
    const std::size_t bas = sutun_baslari[sutun], son = sutun_baslari[sutun + 1];
    if (bas > son || son > satirlar.size()) throw cozum::IcHata(cozum::ic::DESEN_DISI);
    const auto ilk = satirlar.begin() + std::ptrdiff_t(bas), sonu = satirlar.begin() + std::ptrdiff_t(son);
    const auto yer = std::lower_bound(ilk, sonu, satir);
    if (yer == sonu || *yer != satir) throw cozum::IcHata(cozum::ic::DESEN_DISI);
    return std::size_t(yer - satirlar.begin());
}

void Seyrek::ekle(std::span<const std::optional<std::uint32_t>> denklemler,
                  std::span<const double> matris) {
    const std::size_t a = denklemler.size();
    if (matris.size() < a * a) throw cozum::IcHata("eleman matrisi serbestliklerden küçük");
    if (degerler.size() != satirlar.size()) throw cozum::IcHata("matris değerleri desenle uyuşmuyor");
    for (std::size_t j = 0; j < a; ++j) {
        if (!denklemler[j]) continue;
        const std::uint32_t c = *denklemler[j];
        for (std::size_t i = 0; i < a; ++i)
            if (denklemler[i]) degerler[konum(*denklemler[i], c)] += matris[i * a + j];
    }
}

Seyrek Seyrek::topla(double alfa, std::span<const double> diger) const {
    Seyrek s = *this;
    const std::size_t n = std::min(s.degerler.size(), diger.size());
    for (std::size_t k = 0; k < n; ++k) s.degerler[k] += alfa * diger[k];
    return s;
}

void Seyrek::carp(std::span<const double> x, std::span<double> y) const {
    if (x.size() < boyut || y.size() < boyut) throw cozum::IcHata("vektör matris boyutundan kısa");
    if (sutun_baslari.size() != boyut + 1 || sutun_baslari.back() > satirlar.size() ||
        degerler.size() < satirlar.size())
        throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
    std::fill(y.begin(), y.end(), 0.0);
    for (std::size_t c = 0; c < boyut; ++c) {
        const double xc = x[c];
        for (std::size_t k = sutun_baslari[c]; k < sutun_baslari[c + 1]; ++k)
            y[satirlar[k]] += degerler[k] * xc;
    }
}

std::vector<double> Seyrek::kosegen() const {
    std::vector<double> d(boyut);
    for (std::size_t i = 0; i < boyut; ++i) d[i] = degerler.at(konum(std::uint32_t(i), std::uint32_t(i)));
    return d;
}

// ---------------------------------------------------------------------------------------------
// Node-level matrix ⊗ I₃

DugumSeyrek DugumSeyrek::desen(const std::vector<std::vector<std::uint32_t>>& komsuluk) {
    DugumSeyrek m;
    const std::size_t dugum = komsuluk.size();
    m.satir_baslari.reserve(dugum + 1);
    m.satir_baslari.push_back(0);
    for (const auto& liste : komsuluk) {
        for (std::uint32_t k : liste) {
            if (k >= dugum) throw cozum::IcHata("komşu düğüm numarası aralık dışında");
            m.sutunlar.push_back(k);
        }
        m.satir_baslari.push_back(m.sutunlar.size());
    }
    m.degerler.assign(m.sutunlar.size(), 0.0);
    return m;
}

double DugumSeyrek::deger(std::uint32_t satir, std::uint32_t sutun) const {
    if (std::size_t(satir) + 1 >= satir_baslari.size()) throw cozum::IcHata(cozum::ic::DESEN_DISI);
    const auto ilk = sutunlar.begin() + std::ptrdiff_t(satir_baslari[satir]);
    const auto son = sutunlar.begin() + std::ptrdiff_t(satir_baslari[satir + 1]);
    const auto yer = std::lower_bound(ilk, son, sutun);
    if (yer == son || *yer != sutun) throw cozum::IcHata(cozum::ic::DESEN_DISI);
    return degerler[std::size_t(yer - sutunlar.begin())];
}

void DugumSeyrek::ekle(std::span<const std::uint32_t> dugumler, std::span<const double> matris) {
    const std::size_t a = dugumler.size();
    if (matris.size() < a * a) throw cozum::IcHata("eleman matrisi düğümlerden küçük");
    for (std::size_t i = 0; i < a; ++i) {
        const std::uint32_t r = dugumler[i];
        if (std::size_t(r) + 1 >= satir_baslari.size()) throw cozum::IcHata(cozum::ic::DESEN_DISI);
        const auto ilk = sutunlar.begin() + std::ptrdiff_t(satir_baslari[r]);
        const auto son = sutunlar.begin() + std::ptrdiff_t(satir_baslari[r + 1]);
        for (std::size_t j = 0; j < a; ++j) {
            const auto yer = std::lower_bound(ilk, son, dugumler[j]);
            if (yer == son || *yer != dugumler[j]) throw cozum::IcHata(cozum::ic::DESEN_DISI);
            degerler[std::size_t(yer - sutunlar.begin())] += matris[i * a + j];
        }
    }
}

double DugumSeyrek::kosegen_toplami(const DofHaritasi& harita) const {
    if (harita.bilesen != 3 || harita.esleme.size() < 3 * dugum_sayisi())
        throw cozum::IcHata("düğüm matrisi serbestlik haritasıyla uyuşmuyor");
    double toplam = -0.0;
    for (std::uint32_t v = 0; v < dugum_sayisi(); ++v) {
        const double d = deger(v, v);
        for (std::size_t c = 0; c < 3; ++c)
            if (harita.esleme[3 * std::size_t{v} + c]) toplam += d;
    }
    return toplam;
}

void DugumSeyrek::seyrege_ekle(double alfa, const DofHaritasi& harita, Seyrek& a) const {
    if (harita.bilesen != 3 || harita.esleme.size() < 3 * dugum_sayisi())
        throw cozum::IcHata("düğüm matrisi serbestlik haritasıyla uyuşmuyor");
    for (std::size_t v = 0; v < dugum_sayisi(); ++v)
        for (std::size_t k = satir_baslari[v]; k < satir_baslari[v + 1]; ++k)
            for (std::size_t c = 0; c < 3; ++c) {
                const auto r = harita.esleme[3 * v + c];
                const auto s = harita.esleme[3 * std::size_t{sutunlar[k]} + c];
                if (r && s) a.degerler[a.konum(*r, *s)] += alfa * degerler[k];
            }
}

void DugumSeyrek::carp_blok(const DofHaritasi& harita, const double* x, double* y,
                            std::size_t sutun, std::size_t is) const {
    const std::size_t dugum = dugum_sayisi(), n = harita.serbest, g = 3 * sutun;
    if (harita.bilesen != 3 || harita.esleme.size() < 3 * dugum)
        throw cozum::IcHata("düğüm matrisi serbestlik haritasıyla uyuşmuyor");
    // Node-major copy of the block: row v holds the 3 × sutun values of node v (component by
    // component), zero for a fixed component. Each output row is then one sparse sum of whole
    // rows, contiguous and in the order of the stored entries.
    std::vector<double> xd(dugum * g, 0.0);
    auto aralikta = [&](auto&& is_) {
        const std::size_t parca = std::max<std::size_t>(1, std::min(is, dugum / 256 + 1));
        const std::size_t boy = (dugum + parca - 1) / parca;
        if (parca == 1) {
            is_(std::size_t{0}, dugum);
            return;
        }
        std::vector<std::thread> isciler;
        std::vector<std::exception_ptr> hatalar(parca);
        for (std::size_t p = 0; p < parca; ++p)
            isciler.emplace_back([&, p] {
                try {
                    is_(std::min(dugum, p * boy), std::min(dugum, (p + 1) * boy));
                } catch (...) {
                    hatalar[p] = std::current_exception();
                }
            });
        for (auto& t : isciler) t.join();
        for (auto& h : hatalar)
            if (h) std::rethrow_exception(h);
    };
    aralikta([&](std::size_t bas, std::size_t son) {
        for (std::size_t v = bas; v < son; ++v)
            for (std::size_t c = 0; c < 3; ++c)
                if (const auto e = harita.esleme[3 * v + c])
                    for (std::size_t j = 0; j < sutun; ++j) xd[v * g + c * sutun + j] = x[j * n + *e];
    });
    aralikta([&](std::size_t bas, std::size_t son) {
        std::vector<double> satir(g);
        double* yv = satir.data();
        for (std::size_t v = bas; v < son; ++v) {
            std::fill(yv, yv + g, 0.0);
            for (std::size_t k = satir_baslari[v]; k < satir_baslari[v + 1]; ++k) {
                const double m = degerler[k];
                const double* xv = xd.data() + std::size_t{sutunlar[k]} * g;
                for (std::size_t t = 0; t < g; ++t) yv[t] += m * xv[t];
            }
            for (std::size_t c = 0; c < 3; ++c)
                if (const auto e = harita.esleme[3 * v + c])
                    for (std::size_t j = 0; j < sutun; ++j) y[j * n + *e] = yv[c * sutun + j];
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Sizing and thread rules

namespace seyrek {

std::optional<int> ortam_sayisi(const char* ortam) {
    if (ortam == nullptr) return std::nullopt;
    const std::string_view s(ortam);
    int deger = 0;
    const auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), deger);
    if (!s.empty() && hata == std::errc() && son == s.data() + s.size() && deger > 0) return deger;
    return std::nullopt;
}

int is_parcacigi_sayisi(unsigned islemci, double flop, const char* ortam,
                        std::optional<double> bos) {
    if (const auto n = ortam_sayisi(ortam)) return *n;
    if (flop < 1e9) return 1;
    const int sakin = std::clamp(int(islemci) - 3, 1, 12);
    if (!bos || !(*bos >= 0) || *bos >= double(islemci) - 1) return sakin;
    return std::clamp(int(std::floor(*bos / 2)), 1, 12);
}

namespace {

// The decimal numbers of a text, in order, up to `en_cok`; stops at the first token that is not
// a non-negative integer.
std::vector<double> sayilar(std::string_view s, std::size_t en_cok) {
    std::vector<double> v;
    std::size_t i = 0;
    while (v.size() < en_cok) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size() || s[i] == '\n') break;
        unsigned long long x = 0;
        const auto [son, hata] = std::from_chars(s.data() + i, s.data() + s.size(), x);
        if (hata != std::errc() ||
            (son != s.data() + s.size() && *son != ' ' && *son != '\t' && *son != '\n'))
            break;
        v.push_back(double(x));
        i = std::size_t(son - s.data());
    }
    return v;
}

std::optional<std::string> dosya_metni(const char* yol) {
    std::ifstream f(yol);
    if (!f) return std::nullopt;
    std::string metin((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return std::nullopt;
    return metin;
}

}  // namespace

std::optional<IslemciSayaci> sayac_oku(std::string_view proc_stat, std::string_view kendi_stat) {
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice": guest time is
    // already inside user and nice, so the total ends at steal.
    constexpr std::string_view bas = "cpu ";
    if (proc_stat.substr(0, bas.size()) != bas) return std::nullopt;
    const std::vector<double> c = sayilar(proc_stat.substr(bas.size()), 8);
    if (c.size() < 5) return std::nullopt;
    IslemciSayaci s;
    for (double x : c) s.toplam += x;
    s.bos = c[3] + c[4];
    // "pid (comm) state ppid …": utime and stime are fields 14 and 15, the 12th and 13th after
    // the command, whose name may hold blanks and parentheses.
    const std::size_t kapanis = kendi_stat.rfind(')');
    if (kapanis == std::string_view::npos) return std::nullopt;
    std::string_view kalan = kendi_stat.substr(kapanis + 1);
    for (int alan = 0; alan < 11; ++alan) {
        const std::size_t bosluk = kalan.find_first_not_of(' ');
        if (bosluk == std::string_view::npos) return std::nullopt;
        const std::size_t son = kalan.find(' ', bosluk);
        if (son == std::string_view::npos) return std::nullopt;
        kalan.remove_prefix(son);
    }
    const std::vector<double> z = sayilar(kalan, 2);
    if (z.size() < 2) return std::nullopt;
    s.kendi = z[0] + z[1];
    return s;
}

std::optional<double> bos_islemci(unsigned islemci, const IslemciSayaci& once,
                                  const IslemciSayaci& sonra) {
    const double toplam = sonra.toplam - once.toplam;
    const double bos = (sonra.bos - once.bos) + (sonra.kendi - once.kendi);
    if (!(toplam > 0) || !(bos >= 0) || !std::isfinite(bos)) return std::nullopt;
    return std::min(double(islemci) * bos / toplam, double(islemci));
}

std::optional<IslemciSayaci> sayac_simdi() {
    const auto stat = dosya_metni("/proc/stat");
    const auto kendi = dosya_metni("/proc/self/stat");
    if (!stat || !kendi) return std::nullopt;
    return sayac_oku(*stat, *kendi);
}

std::optional<double> bos_islemci_olc(unsigned islemci, std::chrono::milliseconds aralik) {
    const auto once = sayac_simdi();
    if (!once) return std::nullopt;
    std::this_thread::sleep_for(aralik);
    const auto sonra = sayac_simdi();
    if (!sonra) return std::nullopt;
    return bos_islemci(islemci, *once, *sonra);
}

std::optional<double> YukIzleyici::oku(unsigned islemci) {
    const auto simdi = sayac_simdi();
    std::optional<double> bos;
    if (simdi && onceki_) bos = bos_islemci(islemci, *onceki_, *simdi);
    onceki_ = simdi;
    return bos;
}

Netice<void> sinir_denetimi(std::size_t boyut, std::size_t girdi_sayisi) {
    constexpr std::size_t sinir = INT_MAX;
    if (boyut > sinir || girdi_sayisi > sinir) return Hata{cozum::BELLEK_YETERSIZ};
    return {};
}

double faktor_bellek_ihtiyaci(bool supernodal, double xsize, double lnz, double matris_bayt,
                              double is_bayt) {
    return 8.0 * (supernodal ? xsize : lnz) + matris_bayt + is_bayt;
}

Netice<void> bellek_denetimi(double gereken_bayt, std::optional<double> bos_bayt) {
    if (bos_bayt && gereken_bayt > *bos_bayt)
        return Hata{cozum::bellek_yetersiz(gereken_bayt, *bos_bayt)};
    return {};
}

std::optional<double> kullanilabilir_bellek() {
    std::ifstream f("/proc/meminfo");
    std::string satir;
    while (std::getline(f, satir)) {
        constexpr std::string_view anahtar = "MemAvailable:";
        if (satir.compare(0, anahtar.size(), anahtar) != 0) continue;
        const char* p = satir.c_str() + anahtar.size();
        while (*p == ' ' || *p == '\t') ++p;
        unsigned long long kb = 0;
        const auto [son, hata] = std::from_chars(p, satir.c_str() + satir.size(), kb);
        if (hata != std::errc() || son == p) return std::nullopt;
        return double(kb) * 1024.0;
    }
    return std::nullopt;
}

}  // namespace seyrek

// ---------------------------------------------------------------------------------------------
// Factor

struct Faktor::Ic {
    cholmod_common c;
    cholmod_factor* L = nullptr;
    std::size_t n = 0;
    Bilgi bilgi;

    Ic() {
        cholmod_start(&c);
        c.print = 0;
        c.final_ll = 1;
        c.nmethods = 1;
        c.method[0].ordering = CHOLMOD_AMD;
        c.postorder = 1;
    }
    ~Ic() {
        if (L) cholmod_free_factor(&L, &c);
        cholmod_finish(&c);
    }
    Ic(const Ic&) = delete;
    Ic& operator=(const Ic&) = delete;

    // Solves for the ncol columns of b (column-major, n rows) into x (same layout) with
    // `is_parcacigi` threads. Many right-hand sides are cut into groups of kSolDilimi columns,
    // each solved whole by one thread with single-threaded BLAS: the supernodal solve is a long
    // chain of small triangular and product calls that a BLAS thread team barely speeds up,
    // while separate groups scale with the threads. The groups are the same for every thread
    // count, so where several groups run on threads of their own the count does not change their
    // bits; a lone group (at most kSolDilimi columns, or one worker) runs on the thread team's
    // BLAS, whose sums, like the factor's own, may differ in the last bits with the count.
    // b and x may be the same block.
    void coz(const double* b, std::size_t ncol, double* x, int is_parcacigi) {
        if (n == 0 || ncol == 0) return;
        const std::size_t dilim = (ncol + kSolDilimi - 1) / kSolDilimi;
        const std::size_t isci =
            std::min<std::size_t>(dilim, std::size_t(std::max(1, is_parcacigi)));
        std::lock_guard kilit(blas_kilidi());
        if (isci <= 1) {
            takim_ayarla(is_parcacigi);
            parca_coz(c, b, ncol, x);
            return;
        }
        takim_ayarla(1);
        std::vector<std::thread> isciler;
        std::vector<std::exception_ptr> hatalar(isci);
        auto bekle = [&] {
            for (auto& i : isciler) i.join();
            takim_ayarla(is_parcacigi);
        };
        try {
            for (std::size_t t = 0; t < isci; ++t)
                isciler.emplace_back([&, t] {
                    try {
                        omp_set_dynamic(1);
                        omp_set_num_threads(1);
                        cholmod_common yerel;
                        cholmod_start(&yerel);
                        yerel.print = 0;
                        try {
                            for (std::size_t d = t; d < dilim; d += isci) {
                                const std::size_t bas = d * kSolDilimi;
                                const std::size_t m = std::min(kSolDilimi, ncol - bas);
                                parca_coz(yerel, b + bas * n, m, x + bas * n);
                            }
                        } catch (...) {
                            cholmod_finish(&yerel);
                            throw;
                        }
                        cholmod_finish(&yerel);
                    } catch (...) {
                        hatalar[t] = std::current_exception();
                    }
                });
        } catch (...) {
            bekle();  // a thread that could not start: the started ones finish first
            throw;
        }
        bekle();
        for (auto& h : hatalar)
            if (h) std::rethrow_exception(h);
    }

private:
    static constexpr std::size_t kSolDilimi = 16;

    // One CHOLMOD solve of ncol columns with the given workspace; the BLAS count is set.
    void parca_coz(cholmod_common& cc, const double* b, std::size_t ncol, double* x) const {
        cholmod_dense B{};
        B.nrow = n;
        B.ncol = ncol;
        B.nzmax = n * ncol;
        B.d = n;
        B.x = const_cast<double*>(b);
        B.xtype = CHOLMOD_REAL;
        B.dtype = CHOLMOD_DOUBLE;
        cholmod_dense* X = cholmod_solve(CHOLMOD_A, L, &B, &cc);
        if (X == nullptr) {
            if (bellek_durumu(cc.status)) throw std::bad_alloc();
            throw cozum::IcHata("çözüm başarısız");
        }
        std::memcpy(x, X->x, sizeof(double) * n * ncol);
        cholmod_free_dense(&X, &cc);
    }
};

Faktor::Faktor(std::unique_ptr<Ic> ic) : ic_(std::move(ic)) {}
Faktor::Faktor(Faktor&&) noexcept = default;
Faktor& Faktor::operator=(Faktor&&) noexcept = default;
Faktor::~Faktor() = default;

std::size_t Faktor::boyut() const { return ic_->n; }
const Faktor::Bilgi& Faktor::bilgi() const { return ic_->bilgi; }

std::vector<double> Faktor::coz(std::span<const double> b) const {
    const std::size_t n = ic_->n;
    if (b.size() < n) throw cozum::IcHata(cozum::ic::SAG_TARAF_KISA);
    std::vector<double> x(n);
    ic_->coz(b.data(), 1, x.data(), ic_->bilgi.is_parcacigi);
    return x;
}

std::vector<std::vector<double>> Faktor::coz_cok(const std::vector<std::vector<double>>& b) const {
    const std::size_t n = ic_->n, m = b.size();
    for (const auto& s : b)
        if (s.size() < n) throw cozum::IcHata(cozum::ic::SAG_TARAF_KISA);
    std::vector<double> blok(n * m);
    for (std::size_t j = 0; j < m; ++j) std::copy_n(b[j].begin(), n, blok.begin() + std::ptrdiff_t(j * n));
    ic_->coz(blok.data(), m, blok.data(), ic_->bilgi.is_parcacigi);
    std::vector<std::vector<double>> x(m);
    for (std::size_t j = 0; j < m; ++j)
        x[j].assign(blok.begin() + std::ptrdiff_t(j * n), blok.begin() + std::ptrdiff_t((j + 1) * n));
    return x;
}

Eigen::MatrixXd Faktor::coz_blok(const Eigen::MatrixXd& b) const {
    return coz_blok(b, ic_->bilgi.is_parcacigi);
}

Eigen::MatrixXd Faktor::coz_blok(const Eigen::MatrixXd& b, int is_parcacigi) const {
    if (std::size_t(b.rows()) != ic_->n) throw cozum::IcHata("sağ taraf bloğu matris boyutunda değil");
    Eigen::MatrixXd x(b.rows(), b.cols());
    ic_->coz(b.data(), std::size_t(b.cols()), x.data(), std::max(1, is_parcacigi));
    return x;
}

// The factorisation of `s`; with `birak` set (the same matrix), its lists are released once
// CHOLMOD holds the upper triangle.
Netice<Faktor> Seyrek::faktor_kur(const Seyrek& s, Seyrek* birak, double ek_bayt) {
    const std::size_t boyut = s.boyut;
    NETICE_DENE(seyrek::sinir_denetimi(boyut, s.satirlar.size()));
    if (s.sutun_baslari.size() != boyut + 1 || s.sutun_baslari.front() != 0 ||
        s.sutun_baslari.back() != s.satirlar.size() || s.degerler.size() != s.satirlar.size())
        throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
    try {
        auto ic = std::make_unique<Faktor::Ic>();
        ic->n = boyut;
        if (boyut == 0) return Faktor(std::move(ic));
        cholmod_common& c = ic->c;

        // The upper triangle (row ≤ column), the only part CHOLMOD reads of a symmetric
        // matrix, with its exact entry count. The structure is checked on the way: rows
        // strictly ascending and in range, the diagonal stored.
        std::size_t ucgen = 0;
        for (std::size_t k = 0; k < boyut; ++k) {
            const std::size_t bas = s.sutun_baslari[k], son = s.sutun_baslari[k + 1];
            if (bas > son) throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
            bool kosegen = false;
            for (std::size_t p = bas; p < son; ++p) {
                if (s.satirlar[p] >= boyut || (p > bas && s.satirlar[p] <= s.satirlar[p - 1]))
                    throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
                if (s.satirlar[p] <= k) ++ucgen;
                kosegen = kosegen || s.satirlar[p] == k;
            }
            if (!kosegen) throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
        }
        cholmod_sparse* A =
            cholmod_allocate_sparse(boyut, boyut, ucgen, 1, 1, 1, CHOLMOD_REAL, &c);
        if (A == nullptr) return Hata{cozum::BELLEK_YETERSIZ};
        const SeyrekBirak birak_A{A, c};
        int* p = static_cast<int*>(A->p);
        int* r = static_cast<int*>(A->i);
        double* x = static_cast<double*>(A->x);
        std::size_t q = 0;
        for (std::size_t k = 0; k < boyut; ++k) {
            p[k] = int(q);
            for (std::size_t t = s.sutun_baslari[k]; t < s.sutun_baslari[k + 1]; ++t)
                if (s.satirlar[t] <= k) {
                    r[q] = int(s.satirlar[t]);
                    x[q++] = s.degerler[t];
                }
        }
        p[boyut] = int(q);
        if (!cholmod_check_sparse(A, &c)) throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
        if (birak) *birak = Seyrek{};

        ic->L = cholmod_analyze(A, &c);
        if (ic->L == nullptr)
            return Hata{bellek_durumu(c.status) ? cozum::BELLEK_YETERSIZ : POZITIF_TANIMLI_DEGIL};
        Faktor::Bilgi& b = ic->bilgi;
        b.flop = c.fl;
        b.lnz = c.lnz;
        b.supernodal = ic->L->is_super;
        b.xsize = b.supernodal ? double(ic->L->xsize) : 0.0;
        // Beside the factor's values: CHOLMOD's permuted copy of the triangle, its update
        // matrix and per-column work, and the caller's own work.
        const double matris_bayt = 12.0 * double(ucgen) + 8.0 * double(boyut);
        const double is_bayt = 8.0 * double(b.supernodal ? ic->L->maxcsize : 0) +
                               48.0 * double(boyut) + std::max(0.0, ek_bayt);
        const std::optional<double> bos_bellek = seyrek::deneme::kullanilabilir_bellek
                                                     ? seyrek::deneme::kullanilabilir_bellek
                                                     : seyrek::kullanilabilir_bellek();
        NETICE_DENE(seyrek::bellek_denetimi(
            seyrek::faktor_bellek_ihtiyaci(b.supernodal, b.xsize, b.lnz, matris_bayt, is_bayt),
            bos_bellek));
        // The idle processors are sampled only when the rule needs them.
        const char* ortam = std::getenv("OPENBLAS_NUM_THREADS");
        const unsigned islemci = std::thread::hardware_concurrency();
        std::optional<double> bos;
        if (!seyrek::ortam_sayisi(ortam) && c.fl >= 1e9) bos = seyrek::bos_islemci_olc(islemci);
        b.bos_islemci = bos.value_or(-1.0);
        b.is_parcacigi = seyrek::is_parcacigi_sayisi(islemci, c.fl, ortam, bos);
        // A supernodal factorisation works on the lower triangle of the permuted matrix. It is
        // made here, as CHOLMOD would make it, and the upper triangle is freed before the
        // numeric factorisation, which then takes it as given (the ordering is marked natural
        // for that call only: the solves still apply the permutation). Same input, same bits,
        // one copy of the matrix less beside the factor.
        cholmod_sparse* S = nullptr;
        const SeyrekBirak birak_S{S, c};
        if (ic->L->is_super && ic->L->ordering != CHOLMOD_NATURAL) {
            S = cholmod_ptranspose(A, 2, static_cast<int*>(ic->L->Perm), nullptr, 0, &c);
            if (S == nullptr) return Hata{cozum::BELLEK_YETERSIZ};
            cholmod_free_sparse(&A, &c);
        }
        if (seyrek::deneme::sayisal_kancasi) seyrek::deneme::sayisal_kancasi();
        int durum;
        bool kucuk_minor;
        {
            std::lock_guard kilit(blas_kilidi());
            takim_ayarla(b.is_parcacigi);
            if (S) {
                const int siralama = ic->L->ordering;
                ic->L->ordering = CHOLMOD_NATURAL;
                cholmod_factorize(S, ic->L, &c);
                ic->L->ordering = siralama;
            } else {
                cholmod_factorize(A, ic->L, &c);
            }
            durum = c.status;
            kucuk_minor = ic->L->minor < boyut;
        }
        if (bellek_durumu(durum)) return Hata{cozum::BELLEK_YETERSIZ};
        if (durum != CHOLMOD_OK || kucuk_minor) return Hata{POZITIF_TANIMLI_DEGIL};
        b.rcond = cholmod_rcond(ic->L, &c);
        if (!(b.rcond > 1e-15)) return Hata{POZITIF_TANIMLI_DEGIL};
        return Faktor(std::move(ic));
    } catch (const std::bad_alloc&) {
        return Hata{cozum::BELLEK_YETERSIZ};
    }
}

Netice<Faktor> Seyrek::faktor(double ek_bayt) const& { return faktor_kur(*this, nullptr, ek_bayt); }

Netice<Faktor> Seyrek::faktor(double ek_bayt) && { return faktor_kur(*this, this, ek_bayt); }
