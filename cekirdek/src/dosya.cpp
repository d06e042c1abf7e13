// dosya.cpp — the native document file: container, compression, checksum and file access.
// Sections follow dosya.h.
#include "dosya.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "bayt.h"
#include "dosya_ucu.h"
#include "sistem_hatasi.h"

namespace dosya {

// ============================================================================================
// 1. DosyaHatasi
// ============================================================================================

DosyaHatasi DosyaHatasi::sistemden(int hata_no) {
    return girdi_cikti(sistem_hatasi::metin(hata_no));
}

std::string DosyaHatasi::metin() const {
    return (tur_ == Tur::GirdiCikti ? "dosya hatası: " : "dosya biçimi hatalı: ") + ayrinti_;
}

// ============================================================================================
// 2. Limits of the reader
// ============================================================================================

std::uint64_t fiziksel_bellek() {
    static const std::uint64_t bayt = [] {
        const long sayfalar = ::sysconf(_SC_PHYS_PAGES);
        const long boyut = ::sysconf(_SC_PAGESIZE);
        if (sayfalar <= 0 || boyut <= 0) return UINT64_MAX;
        const auto s = static_cast<std::uint64_t>(sayfalar);
        const auto b = static_cast<std::uint64_t>(boyut);
        return s > UINT64_MAX / b ? UINT64_MAX : s * b;
    }();
    return bayt;
}

std::uint64_t oranli_sinir(std::uint64_t sinir, std::uint64_t sikisik, std::uint64_t oran) {
    if (oran == 0) return sinir;
    // Computed without overflow: a ratio limit past `sinir` leaves `sinir`.
    if (sikisik > (sinir - std::min(sinir, kOranPayi)) / oran) return sinir;
    return std::min(sinir, oran * sikisik + kOranPayi);
}

// ============================================================================================
// 3. The image
// ============================================================================================

namespace {

constexpr char kSihir[8] = {'T', 'A', 'V', 'R', 'I', 'N', 'C', 'D'};
constexpr std::uint32_t kSurum = 1;
constexpr std::size_t kSabitBoy = 20;      // magic, version, count and trailer
constexpr std::size_t kBolumBasligi = 12;  // tag and payload length
constexpr std::size_t kSonucBasligi = 16;  // analysis id and input signature

using Etiket = std::array<char, 4>;
constexpr Etiket kBelgeEtiketi{'B', 'E', 'L', 'G'};
constexpr Etiket kEkEtiketi{'E', 'K', ' ', ' '};
constexpr Etiket kSonucEtiketi{'S', 'O', 'N', 'C'};

// Appends one raw DEFLATE stream of `girdi` to `cikti`; defined with the building blocks.
void sikistir_ekle(std::vector<std::uint8_t>& cikti, std::span<const std::uint8_t> girdi);

std::uint64_t le_oku(std::span<const std::uint8_t> b, std::size_t konum, int genislik) {
    return bayt::le_oku(b.data() + konum, genislik);
}

std::span<const std::uint8_t> baytlari(const model::PaylasilanBaytlar& b) {
    if (!b) return {};
    return *b;
}

// Appends a section: tag, u64 length, `on` uncompressed, then `veri` compressed.
void bolum_ekle(std::vector<std::uint8_t>& cikti, const Etiket& etiket,
                std::span<const std::uint8_t> on, std::span<const std::uint8_t> veri) {
    cikti.insert(cikti.end(), etiket.begin(), etiket.end());
    const std::size_t uzunluk_yeri = cikti.size();
    bayt::le_ekle(cikti, 0, 8);
    cikti.insert(cikti.end(), on.begin(), on.end());
    sikistir_ekle(cikti, veri);
    bayt::le_yaz(cikti.data() + uzunluk_yeri, cikti.size() - uzunluk_yeri - 8, 8);
}

// Appends a section whose payload is already compressed: tag, u64 length, the payload as it is.
void sikisik_bolum_ekle(std::vector<std::uint8_t>& cikti, const Etiket& etiket,
                        std::span<const std::uint8_t> yuk) {
    cikti.insert(cikti.end(), etiket.begin(), etiket.end());
    bayt::le_ekle(cikti, yuk.size(), 8);
    cikti.insert(cikti.end(), yuk.begin(), yuk.end());
}

// The room a compressed payload can take (zlib's bound for its own format, which is larger).
std::size_t sikisik_sinir(std::size_t n) { return static_cast<std::size_t>(compressBound(n)); }

Hata<DosyaHatasi> bicim_hatasi(std::string cumle) {
    return Hata{DosyaHatasi::bicim(std::move(cumle))};
}

Netice<model::Belge, DosyaHatasi> bolumleri_oku(std::span<const std::uint8_t> b,
                                                const Sinirlar& sinirlar) {
    if (b.size() < kSabitBoy || std::memcmp(b.data(), kSihir, sizeof kSihir) != 0)
        return bicim_hatasi("Tavrin CAD dosyası değil");
    const std::size_t iz = b.size() - 4;  // start of the trailer
    if (crc32(b.first(iz)) != le_oku(b, iz, 4)) return bicim_hatasi("dosya bozuk (CRC tutmuyor)");
    if (le_oku(b, 8, 4) > kSurum)
        return bicim_hatasi(
            "dosya uygulamanın daha yeni bir sürümüyle kaydedilmiş; uygulamayı güncelleyin");
    const std::uint64_t sayi = le_oku(b, 12, 4);

    std::optional<model::Belge> belge;
    // Body and result sections are only located here: whether one is inflated depends on the
    // document, which may come after it. A body no feature refers to and a result for an
    // analysis the document lacks are never inflated.
    std::vector<std::span<const std::uint8_t>> ekler;
    struct SonucBolumu {
        std::uint64_t analiz, imza;
        std::span<const std::uint8_t> sikisik;
    };
    std::vector<SonucBolumu> sonuclar;
    Butce butce{sinirlar.toplam};
    std::size_t p = 16;
    for (std::uint64_t i = 0; i < sayi; ++i) {
        // Sizes are compared by subtraction: nothing read from the file is added to a position.
        if (iz - p < kBolumBasligi) return bicim_hatasi("bölüm başlığı eksik");
        const std::uint64_t uzunluk = le_oku(b, p + 4, 8);
        if (uzunluk > iz - p - kBolumBasligi) return bicim_hatasi("bölüm uzunluğu geçersiz");
        Etiket etiket;
        std::memcpy(etiket.data(), b.data() + p, etiket.size());
        const auto yuk = b.subspan(p + kBolumBasligi, static_cast<std::size_t>(uzunluk));
        p += kBolumBasligi + static_cast<std::size_t>(uzunluk);

        if (etiket == kBelgeEtiketi) {
            // A second document would silently replace the first: which one the file means
            // cannot be told.
            if (belge) return bicim_hatasi("belge bölümü birden fazla");
            auto metin = ac(yuk, oranli_sinir(sinirlar.belge, yuk.size(), sinirlar.oran), &butce);
            if (!metin) return bicim_hatasi(std::move(metin).hata());
            auto okunan = model::belge_oku(
                std::string_view(reinterpret_cast<const char*>(metin->data()), metin->size()));
            if (!okunan) return bicim_hatasi("belge: " + okunan.hata());
            if (auto k = model::kimlikleri_denetle(*okunan); !k) return bicim_hatasi(k.hata());
            belge = std::move(*okunan);
        } else if (etiket == kEkEtiketi) {
            ekler.push_back(yuk);
        } else if (etiket == kSonucEtiketi && yuk.size() >= kSonucBasligi) {
            sonuclar.push_back({le_oku(yuk, 0, 8), le_oku(yuk, 8, 8), yuk.subspan(kSonucBasligi)});
        }
    }
    if (!belge) return bicim_hatasi("belge bölümü yok");

    // The referenced bodies, in file order, inflated now; the others keep their payload as it
    // is. Then the kept results, in file order. All under the same limits and budget.
    std::vector<bool> gerekli(ekler.size(), false);
    for (const model::Parca& parca : belge->parcalar)
        for (const model::Ozellik& oz : parca.ozellikler)
            if (const auto* i = oz.tur.al<model::Tur::IceAktarilan>(); i && i->ek < ekler.size())
                gerekli[static_cast<std::size_t>(i->ek)] = true;
    belge->ekler.resize(ekler.size());
    for (std::size_t i = 0; i < ekler.size(); ++i) {
        if (!gerekli[i]) {
            belge->acilmamis_ekler.resize(ekler.size());
            belge->acilmamis_ekler[i] = std::make_shared<const model::Baytlar>(
                ekler[i].begin(), ekler[i].end());
            continue;
        }
        auto ek = ac(ekler[i], oranli_sinir(sinirlar.ek, ekler[i].size(), sinirlar.oran), &butce);
        if (!ek) return bicim_hatasi(std::move(ek).hata());
        belge->ekler[i] = std::make_shared<const model::Baytlar>(std::move(*ek));
    }
    for (const SonucBolumu& s : sonuclar) {
        const bool var = std::any_of(belge->analizler.begin(), belge->analizler.end(),
                                     [&](const tanim::Analiz& a) { return a.kimlik == s.analiz; });
        if (!var) continue;
        auto veri =
            ac(s.sikisik, oranli_sinir(sinirlar.ek, s.sikisik.size(), sinirlar.oran), &butce);
        if (!veri) return bicim_hatasi(std::move(veri).hata());
        belge->sonuclar.push_back(
            {std::make_shared<const model::Baytlar>(std::move(*veri)), s.analiz, s.imza});
    }
    return std::move(*belge);
}

}  // namespace

std::vector<std::uint8_t> yaz_bellek(const model::Belge& belge) {
    const std::string json = model::belge_yaz(belge);
    const std::span<const std::uint8_t> json_baytlari(
        reinterpret_cast<const std::uint8_t*>(json.data()), json.size());

    // A body held only compressed is written as its kept payload.
    const auto acilmamis = [&](std::size_t i) -> const model::PaylasilanBaytlar* {
        if (belge.ekler[i] || i >= belge.acilmamis_ekler.size() || !belge.acilmamis_ekler[i])
            return nullptr;
        return &belge.acilmamis_ekler[i];
    };

    // One allocation for the whole image.
    std::size_t boy = kSabitBoy + kBolumBasligi + sikisik_sinir(json.size());
    for (std::size_t i = 0; i < belge.ekler.size(); ++i) {
        const auto* a = acilmamis(i);
        boy += kBolumBasligi + (a ? (*a)->size() : sikisik_sinir(baytlari(belge.ekler[i]).size()));
    }
    for (const auto& s : belge.sonuclar)
        boy += kBolumBasligi + kSonucBasligi + sikisik_sinir(baytlari(s.veri).size());
    std::vector<std::uint8_t> cikti;
    cikti.reserve(boy);

    cikti.resize(sizeof kSihir);
    std::memcpy(cikti.data(), kSihir, sizeof kSihir);
    bayt::le_ekle(cikti, kSurum, 4);
    bayt::le_ekle(cikti, 1 + belge.ekler.size() + belge.sonuclar.size(), 4);
    bolum_ekle(cikti, kBelgeEtiketi, {}, json_baytlari);
    for (std::size_t i = 0; i < belge.ekler.size(); ++i) {
        if (const auto* a = acilmamis(i))
            sikisik_bolum_ekle(cikti, kEkEtiketi, **a);
        else
            bolum_ekle(cikti, kEkEtiketi, {}, baytlari(belge.ekler[i]));
    }
    for (const auto& s : belge.sonuclar) {
        std::vector<std::uint8_t> baslik;
        bayt::le_ekle(baslik, s.analiz, 8);
        bayt::le_ekle(baslik, s.imza, 8);
        bolum_ekle(cikti, kSonucEtiketi, baslik, baytlari(s.veri));
    }
    bayt::le_ekle(cikti, crc32(cikti), 4);
    return cikti;
}

Netice<model::Belge, DosyaHatasi> oku_bellek(std::span<const std::uint8_t> baytlar,
                                             const Sinirlar& sinirlar) {
    try {
        return bolumleri_oku(baytlar, sinirlar);
    } catch (const std::bad_alloc&) {
        return bicim_hatasi(kBellekYetmedi);
    }
}

// ============================================================================================
// 4. Building blocks
// ============================================================================================

namespace {

// zlib counts input and output in 32-bit fields: buffers are fed in pieces of at most this.
constexpr std::size_t kZlibParcasi = std::size_t{1} << 30;
// Room an output buffer grows by once its first size is used up.
constexpr std::size_t kAcmaParcasi = std::size_t{64} << 10;

constexpr const char* kAkisBitti = "sıkıştırma: unexpected end of deflate stream";
constexpr const char* kAkisBozuk = "sıkıştırma: corrupt deflate stream";

// Feeds the next piece of a large input into next_in/avail_in once the last one is used up.
struct GirdiBesleyici {
    const std::uint8_t* sonraki;
    std::size_t kalan;

    void besle(z_stream& z) {
        if (z.avail_in != 0 || kalan == 0) return;
        const std::size_t n = std::min(kalan, kZlibParcasi);
        z.next_in = const_cast<Bytef*>(sonraki);
        z.avail_in = static_cast<uInt>(n);
        sonraki += n;
        kalan -= n;
    }
    bool bitti(const z_stream& z) const { return z.avail_in == 0 && kalan == 0; }
};

struct SikistirmaAkisi {
    z_stream z{};
    SikistirmaAkisi() {
        const int r = deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        if (r != Z_OK) throw std::bad_alloc();  // only a failed allocation can stop it
    }
    ~SikistirmaAkisi() { deflateEnd(&z); }
    SikistirmaAkisi(const SikistirmaAkisi&) = delete;
    SikistirmaAkisi& operator=(const SikistirmaAkisi&) = delete;
};

struct AcmaAkisi {
    z_stream z{};
    int durum;
    AcmaAkisi() { durum = inflateInit2(&z, -15); }
    ~AcmaAkisi() {
        if (durum == Z_OK) inflateEnd(&z);
    }
    AcmaAkisi(const AcmaAkisi&) = delete;
    AcmaAkisi& operator=(const AcmaAkisi&) = delete;
};

// Scratch output of the counting pass: the only memory a section costs before its size is known.
constexpr std::size_t kSayimTamponu = std::size_t{1} << 20;

// One run of the decoder over the whole payload. `yer(toplam)` gives the room for the output
// that follows the first `toplam` bytes (never empty); `say(toplam, uretilen)` sees the running
// total after every step and may end the run with a sentence. Returns the number of bytes the
// stream decodes to.
template <class Yer, class Say>
Netice<std::uint64_t> acma_turu(std::span<const std::uint8_t> girdi, Yer&& yer, Say&& say) {
    AcmaAkisi akis;
    if (akis.durum == Z_MEM_ERROR) return Hata{kBellekYetmedi};
    if (akis.durum != Z_OK) return Hata{kAkisBozuk};
    z_stream& z = akis.z;
    GirdiBesleyici besleyici{girdi.data(), girdi.size()};
    std::uint64_t toplam = 0;
    for (;;) {
        besleyici.besle(z);
        std::span<std::uint8_t> bos = yer(toplam);
        bos = bos.first(std::min(bos.size(), kZlibParcasi));
        z.next_out = bos.data();
        z.avail_out = static_cast<uInt>(bos.size());
        const int r = inflate(&z, Z_NO_FLUSH);
        const std::size_t uretilen = bos.size() - z.avail_out;
        toplam += uretilen;
        NETICE_DENE(say(toplam, uretilen));
        switch (r) {
            case Z_STREAM_END: return toplam;
            case Z_OK: break;
            case Z_BUF_ERROR:
                // Output space was free, so the decoder starved for input.
                if (besleyici.bitti(z)) return Hata{kAkisBitti};
                return Hata{kAkisBozuk};
            case Z_MEM_ERROR: return Hata{kBellekYetmedi};
            default: return Hata{kAkisBozuk};
        }
    }
}

// Appends one raw DEFLATE stream of `girdi` to `cikti`.
void sikistir_ekle(std::vector<std::uint8_t>& cikti, std::span<const std::uint8_t> girdi) {
    SikistirmaAkisi akis;
    z_stream& z = akis.z;
    GirdiBesleyici besleyici{girdi.data(), girdi.size()};
    const std::size_t bas = cikti.size();
    std::size_t yazilan = 0;
    cikti.resize(bas + deflateBound(&z, girdi.size()));
    for (;;) {
        besleyici.besle(z);
        if (bas + yazilan == cikti.size()) cikti.resize(cikti.size() + kAcmaParcasi);
        const std::size_t bos = std::min(cikti.size() - bas - yazilan, kZlibParcasi);
        z.next_out = cikti.data() + bas + yazilan;
        z.avail_out = static_cast<uInt>(bos);
        const int r = deflate(&z, besleyici.kalan == 0 ? Z_FINISH : Z_NO_FLUSH);
        yazilan += bos - z.avail_out;
        if (r == Z_STREAM_END) break;
        if (r != Z_OK && r != Z_BUF_ERROR) throw std::bad_alloc();
    }
    cikti.resize(bas + yazilan);
}

}  // namespace

std::vector<std::uint8_t> sikistir(std::span<const std::uint8_t> girdi) {
    std::vector<std::uint8_t> cikti;
    sikistir_ekle(cikti, girdi);
    return cikti;
}

Netice<std::vector<std::uint8_t>> ac(std::span<const std::uint8_t> girdi, std::uint64_t sinir,
                                     Butce* butce) {
    // The format stores no inflated size. A first pass counts the output into a scratch
    // buffer, stopping one byte past the limit and charging the whole file's budget; only
    // then is the output given one buffer of exactly its size, and decoded a second time.
    // Left uninitialised: only the pages the decoder writes to are ever touched.
    auto karalama = std::make_unique_for_overwrite<std::uint8_t[]>(kSayimTamponu);
    const auto sayim_yeri = [&](std::uint64_t toplam) {
        const std::uint64_t izin = sinir - std::min(toplam, sinir) + 1;  // at most cap + 1
        return std::span(karalama.get(), static_cast<std::size_t>(
            std::min<std::uint64_t>(izin, kSayimTamponu)));
    };
    const auto sayim = [&](std::uint64_t toplam, std::size_t uretilen) -> Netice<void> {
        if (toplam > sinir) return Hata{"bölüm çok büyük"};
        if (butce != nullptr) {
            butce->kullanilan += uretilen;
            if (butce->kullanilan > butce->sinir) return Hata{kBellekYetmedi};
        }
        return {};
    };
    NETICE_AL(boy, acma_turu(girdi, sayim_yeri, sayim));
    karalama.reset();

    std::vector<std::uint8_t> cikti(static_cast<std::size_t>(boy));
    // Past the end the decoder gets one spare byte: the stream's end marker may still be due,
    // and output landing there would mean the two passes disagree.
    std::uint8_t fazla = 0;
    const auto cikti_yeri = [&](std::uint64_t toplam) {
        if (toplam >= cikti.size()) return std::span<std::uint8_t>(&fazla, 1);
        return std::span(cikti).subspan(static_cast<std::size_t>(toplam));
    };
    const auto denetim = [&](std::uint64_t toplam, std::size_t) -> Netice<void> {
        if (toplam > boy) return Hata{kAkisBozuk};
        return {};
    };
    NETICE_AL(ikinci, acma_turu(girdi, cikti_yeri, denetim));
    if (ikinci != boy) return Hata{kAkisBozuk};
    return cikti;
}

std::uint32_t crc32(std::span<const std::uint8_t> baytlar) {
    return static_cast<std::uint32_t>(::crc32_z(0L, baytlar.data(), baytlar.size()));
}

// ============================================================================================
// 5. Whole-file access
// ============================================================================================

namespace {

// A path holding a NUL byte would name another file once passed to the system.
bool yol_dogru(const std::filesystem::path& yol) {
    return yol.native().find('\0') == std::string::npos;
}

// Creates (or truncates) a file for writing; the descriptor is negative on failure.
DosyaUcu yazmaya_ac(const std::filesystem::path& yol) {
    return DosyaUcu(::open(yol.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

// Writes every byte to an open file, flushes it to the disk when asked, and closes it.
Netice<void, DosyaHatasi> yazip_kapat(DosyaUcu& dosya, std::span<const std::uint8_t> baytlar,
                                      bool diske_indir) {
    if (!hepsini_yaz(dosya.fd(), baytlar)) return Hata{DosyaHatasi::sistemden(errno)};
    if (diske_indir && ::fsync(dosya.fd()) != 0) return Hata{DosyaHatasi::sistemden(errno)};
    if (!dosya.kapat()) return Hata{DosyaHatasi::sistemden(errno)};
    return {};
}

}  // namespace

std::uint64_t dosya_butcesi() { return fiziksel_bellek() / 2; }

namespace {

constexpr const char* kSiradanDegil = "sıradan bir dosya değil";
constexpr const char* kCokBuyuk = "dosya çok büyük";
constexpr const char* kBelgeDegil = "Tavrin CAD dosyası değil";

// Reads up to `n` bytes; fewer only at the end of the file. -1 with errno on failure.
ssize_t tam_oku(int fd, std::uint8_t* hedef, std::size_t n) {
    std::size_t dolu = 0;
    while (dolu < n) {
        const ssize_t r = ::read(fd, hedef + dolu, std::min<std::size_t>(n - dolu, SSIZE_MAX));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        dolu += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(dolu);
}

// The whole-file reader; `sihir`, when given, must be the file's first bytes.
Netice<std::vector<std::uint8_t>, DosyaHatasi> butun_oku(const std::filesystem::path& yol,
                                                         std::uint64_t butce,
                                                         std::span<const char> sihir) {
    if (!yol_dogru(yol)) return Hata{DosyaHatasi::sistemden(EINVAL)};
    // Looked at before opening: opening a device or a named pipe can block or act on it.
    struct stat bilgi {};
    if (::stat(yol.c_str(), &bilgi) == 0 && !S_ISREG(bilgi.st_mode) && !S_ISDIR(bilgi.st_mode))
        return Hata{DosyaHatasi::girdi_cikti(kSiradanDegil)};
    DosyaUcu dosya(::open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (dosya.fd() < 0) return Hata{DosyaHatasi::sistemden(errno)};
    if (::fstat(dosya.fd(), &bilgi) != 0) return Hata{DosyaHatasi::sistemden(errno)};
    if (S_ISDIR(bilgi.st_mode)) return Hata{DosyaHatasi::sistemden(EISDIR)};
    if (!S_ISREG(bilgi.st_mode)) return Hata{DosyaHatasi::girdi_cikti(kSiradanDegil)};
    const auto boy = static_cast<std::uint64_t>(std::max<off_t>(bilgi.st_size, 0));
    if (boy > butce) return Hata{DosyaHatasi::girdi_cikti(kCokBuyuk)};

    // The magic first, into a buffer of its own: a file that is not a document costs nothing.
    std::array<std::uint8_t, 16> bas{};
    const std::size_t bas_boyu = std::min<std::size_t>(sihir.size(), bas.size());
    const ssize_t b = tam_oku(dosya.fd(), bas.data(), bas_boyu);
    if (b < 0) return Hata{DosyaHatasi::sistemden(errno)};
    if (std::memcmp(bas.data(), sihir.data(), static_cast<std::size_t>(b)) != 0 ||
        static_cast<std::size_t>(b) < bas_boyu)
        return Hata{DosyaHatasi::bicim(kBelgeDegil)};

    std::vector<std::uint8_t> baytlar(std::max<std::uint64_t>(boy, bas_boyu));
    std::copy_n(bas.begin(), bas_boyu, baytlar.begin());
    const ssize_t r = tam_oku(dosya.fd(), baytlar.data() + bas_boyu, baytlar.size() - bas_boyu);
    if (r < 0) return Hata{DosyaHatasi::sistemden(errno)};
    std::size_t dolu = bas_boyu + static_cast<std::size_t>(r);
    if (dolu < baytlar.size()) {
        baytlar.resize(dolu);  // it shrank meanwhile
        return baytlar;
    }
    // The end, probed apart: only a file that grew pays for a larger buffer.
    for (;;) {
        std::array<std::uint8_t, 4096> yokla;
        const ssize_t k = tam_oku(dosya.fd(), yokla.data(), yokla.size());
        if (k < 0) return Hata{DosyaHatasi::sistemden(errno)};
        if (k == 0) return baytlar;
        if (dolu + static_cast<std::size_t>(k) > butce)
            return Hata{DosyaHatasi::girdi_cikti(kCokBuyuk)};
        baytlar.insert(baytlar.end(), yokla.begin(), yokla.begin() + k);
        dolu += static_cast<std::size_t>(k);
    }
}

}  // namespace

Netice<std::vector<std::uint8_t>, DosyaHatasi> dosya_oku(const std::filesystem::path& yol,
                                                         std::uint64_t butce) {
    return butun_oku(yol, butce, {});
}

Netice<std::vector<std::uint8_t>, DosyaHatasi> belge_dosyasi_oku(const std::filesystem::path& yol,
                                                                 std::uint64_t butce) {
    return butun_oku(yol, butce, kSihir);
}

Netice<void, DosyaHatasi> dosya_yaz(const std::filesystem::path& yol,
                                    std::span<const std::uint8_t> baytlar) {
    if (!yol_dogru(yol)) return Hata{DosyaHatasi::sistemden(EINVAL)};
    DosyaUcu dosya = yazmaya_ac(yol);
    if (dosya.fd() < 0) return Hata{DosyaHatasi::sistemden(errno)};
    return yazip_kapat(dosya, baytlar, false);
}

std::filesystem::path gecici_yol(const std::filesystem::path& hedef) {
    std::filesystem::path gecici = hedef;
    gecici.replace_extension("tvn.yaziliyor");
    return gecici;
}

namespace {

// The file a save to `hedef` replaces: `hedef` itself, or, when it is a symbolic link, the file
// the chain of links ends at (which need not exist yet), so that the links stay. A relative link
// is read from the link's folder. Fails with the system's error (ELOOP past 40 links).
Netice<std::filesystem::path, DosyaHatasi> bag_sonu(std::filesystem::path hedef) {
    namespace fs = std::filesystem;
    for (int i = 0; i < 40; ++i) {
        std::error_code h;
        if (!fs::is_symlink(fs::symlink_status(hedef, h))) return hedef;
        const fs::path bag = fs::read_symlink(hedef, h);
        if (h) return Hata{DosyaHatasi::sistemden(h.value())};
        hedef = bag.is_absolute() || !hedef.has_parent_path() ? bag : hedef.parent_path() / bag;
    }
    return Hata{DosyaHatasi::sistemden(ELOOP)};
}

// Gives the new file of a save the permission bits of the file it replaces, and its group where
// the process may set it (a group it is not a member of is refused, and left as it is). Both are
// set before a byte is written, so the content is never readable more widely than before. A file
// system that keeps no modes refuses them: that costs the save nothing.
void kipi_koru(int fd, const std::filesystem::path& eski) {
    struct stat bilgi {};
    if (::stat(eski.c_str(), &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) return;
    // The group first: changing it may clear the set-group-id bit that the mode then restores.
    if (::fchown(fd, static_cast<uid_t>(-1), bilgi.st_gid) != 0) {
        // Not a group of this process: the new file keeps the process's own.
    }
    if (::fchmod(fd, bilgi.st_mode & 07777) != 0) {
        // No modes on this file system.
    }
}

}  // namespace

Netice<void, DosyaHatasi> yerine_yaz(const std::filesystem::path& yol,
                                     std::span<const std::uint8_t> baytlar) {
    if (!yol_dogru(yol)) return Hata{DosyaHatasi::sistemden(EINVAL)};
    // A link is followed: the file it names is replaced, next to itself, and the link stays.
    NETICE_AL(hedef, bag_sonu(yol));
    const std::filesystem::path gecici = gecici_yol(hedef);
    DosyaUcu dosya = yazmaya_ac(gecici);
    if (dosya.fd() < 0) return Hata{DosyaHatasi::sistemden(errno)};
    kipi_koru(dosya.fd(), hedef);
    // From here on the temporary file exists. A failed write or rename removes it: the target is
    // untouched either way, and a leftover would only hold a half-written image (or one of a
    // document still open) and keep its room on the disk. Its removal may fail unnoticed.
    auto yazildi = yazip_kapat(dosya, baytlar, true);
    if (yazildi && ::rename(gecici.c_str(), hedef.c_str()) != 0)
        yazildi = Hata{DosyaHatasi::sistemden(errno)};
    if (!yazildi) {
        if (dosya.fd() >= 0) dosya.kapat();
        ::unlink(gecici.c_str());
        return yazildi;
    }
    // The new file is in place; flushing the folder makes the rename survive a power cut.
    const std::filesystem::path klasor = hedef.has_parent_path() ? hedef.parent_path() : ".";
    const int fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return {};
}

}  // namespace dosya
