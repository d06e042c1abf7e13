// seyrek.cpp — dof map, compressed-column assembly and products, CHOLMOD factorisation.
#include "seyrek.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>

#include <cblas.h>
#include <cholmod.h>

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

std::optional<double> bos_islemci_olc(unsigned islemci, std::chrono::milliseconds aralik) {
    const auto oku = []() -> std::optional<IslemciSayaci> {
        const auto stat = dosya_metni("/proc/stat");
        const auto kendi = dosya_metni("/proc/self/stat");
        if (!stat || !kendi) return std::nullopt;
        return sayac_oku(*stat, *kendi);
    };
    const auto once = oku();
    if (!once) return std::nullopt;
    std::this_thread::sleep_for(aralik);
    const auto sonra = oku();
    if (!sonra) return std::nullopt;
    return bos_islemci(islemci, *once, *sonra);
}

Netice<void> sinir_denetimi(std::size_t boyut, std::size_t girdi_sayisi) {
    constexpr std::size_t sinir = INT_MAX;
    if (boyut > sinir || girdi_sayisi > sinir) return Hata{cozum::BELLEK_YETERSIZ};
    return {};
}

double faktor_bellek_ihtiyaci(bool supernodal, double xsize, double lnz) {
    return 1.5 * 8.0 * (supernodal ? xsize : lnz);
}

Netice<void> bellek_denetimi(double gereken_bayt, std::optional<double> bos_bayt) {
    if (bos_bayt && gereken_bayt > *bos_bayt) return Hata{cozum::BELLEK_YETERSIZ};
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

    // Solves for the ncol columns of b (column-major, n rows) into x (same layout).
    void coz(const double* b, std::size_t ncol, double* x) {
        if (n == 0 || ncol == 0) return;
        cholmod_dense B{};
        B.nrow = n;
        B.ncol = ncol;
        B.nzmax = n * ncol;
        B.d = n;
        B.x = const_cast<double*>(b);
        B.xtype = CHOLMOD_REAL;
        B.dtype = CHOLMOD_DOUBLE;
        cholmod_dense* X;
        {
            std::lock_guard kilit(blas_kilidi());
            openblas_set_num_threads(bilgi.is_parcacigi);
            X = cholmod_solve(CHOLMOD_A, L, &B, &c);
        }
        if (X == nullptr) {
            if (bellek_durumu(c.status)) throw std::bad_alloc();
            throw cozum::IcHata("çözüm başarısız");
        }
        std::memcpy(x, X->x, sizeof(double) * n * ncol);
        cholmod_free_dense(&X, &c);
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
    ic_->coz(b.data(), 1, x.data());
    return x;
}

std::vector<std::vector<double>> Faktor::coz_cok(const std::vector<std::vector<double>>& b) const {
    const std::size_t n = ic_->n, m = b.size();
    for (const auto& s : b)
        if (s.size() < n) throw cozum::IcHata(cozum::ic::SAG_TARAF_KISA);
    std::vector<double> blok(n * m);
    for (std::size_t j = 0; j < m; ++j) std::copy_n(b[j].begin(), n, blok.begin() + std::ptrdiff_t(j * n));
    ic_->coz(blok.data(), m, blok.data());
    std::vector<std::vector<double>> x(m);
    for (std::size_t j = 0; j < m; ++j)
        x[j].assign(blok.begin() + std::ptrdiff_t(j * n), blok.begin() + std::ptrdiff_t((j + 1) * n));
    return x;
}

Eigen::MatrixXd Faktor::coz_blok(const Eigen::MatrixXd& b) const {
    if (std::size_t(b.rows()) != ic_->n) throw cozum::IcHata("sağ taraf bloğu matris boyutunda değil");
    Eigen::MatrixXd x(b.rows(), b.cols());
    ic_->coz(b.data(), std::size_t(b.cols()), x.data());
    return x;
}

Netice<Faktor> Seyrek::faktor() const {
    NETICE_DENE(seyrek::sinir_denetimi(boyut, satirlar.size()));
    if (sutun_baslari.size() != boyut + 1 || sutun_baslari.front() != 0 ||
        sutun_baslari.back() != satirlar.size() || degerler.size() != satirlar.size())
        throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);
    try {
        auto ic = std::make_unique<Faktor::Ic>();
        ic->n = boyut;
        if (boyut == 0) return Faktor(std::move(ic));
        cholmod_common& c = ic->c;

        cholmod_sparse* A = cholmod_allocate_sparse(boyut, boyut, satirlar.size(), 1, 1, 1,
                                                    CHOLMOD_REAL, &c);
        if (A == nullptr) return Hata{cozum::BELLEK_YETERSIZ};
        struct Birak {
            cholmod_sparse*& A;
            cholmod_common& c;
            ~Birak() { cholmod_free_sparse(&A, &c); }
        } birak{A, c};
        int* p = static_cast<int*>(A->p);
        int* r = static_cast<int*>(A->i);
        for (std::size_t k = 0; k <= boyut; ++k) p[k] = int(sutun_baslari[k]);
        for (std::size_t k = 0; k < satirlar.size(); ++k) r[k] = int(satirlar[k]);
        std::memcpy(A->x, degerler.data(), sizeof(double) * degerler.size());
        if (!cholmod_check_sparse(A, &c)) throw cozum::IcHata(cozum::ic::MATRIS_BOZUK);

        ic->L = cholmod_analyze(A, &c);
        if (ic->L == nullptr)
            return Hata{bellek_durumu(c.status) ? cozum::BELLEK_YETERSIZ : POZITIF_TANIMLI_DEGIL};
        Faktor::Bilgi& b = ic->bilgi;
        b.flop = c.fl;
        b.lnz = c.lnz;
        b.supernodal = ic->L->is_super;
        b.xsize = b.supernodal ? double(ic->L->xsize) : 0.0;
        NETICE_DENE(
            seyrek::bellek_denetimi(seyrek::faktor_bellek_ihtiyaci(b.supernodal, b.xsize, b.lnz),
                                    seyrek::kullanilabilir_bellek()));
        // The idle processors are sampled only when the rule needs them.
        const char* ortam = std::getenv("OPENBLAS_NUM_THREADS");
        const unsigned islemci = std::thread::hardware_concurrency();
        std::optional<double> bos;
        if (!seyrek::ortam_sayisi(ortam) && c.fl >= 1e9) bos = seyrek::bos_islemci_olc(islemci);
        b.bos_islemci = bos.value_or(-1.0);
        b.is_parcacigi = seyrek::is_parcacigi_sayisi(islemci, c.fl, ortam, bos);
        int durum;
        bool kucuk_minor;
        {
            std::lock_guard kilit(blas_kilidi());
            openblas_set_num_threads(b.is_parcacigi);
            cholmod_factorize(A, ic->L, &c);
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
