// sonuc.cpp — the "TCS1" result blob: its byte writer and bounded reader, and Sonuc's two ends.
#include "sonuc.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "bayt.h"
#include "cae_mesajlari.h"
#include "metin.h"

namespace {

constexpr char kKisa[] = "Sonuç verisi kısa";
constexpr char kTaninmadi[] = "Sonuç verisi tanınmadı";
constexpr char kBozuk[] = "Sonuç verisi bozuk";
constexpr char kTutarsiz[] = "Sonuç verisi tutarsız";

constexpr uint8_t kImza[4] = {'T', 'C', 'S', '1'};
constexpr uint32_t kEnBuyukTur = 3;

uint32_t u32_oku(const uint8_t* p) { return static_cast<uint32_t>(bayt::le_oku(p, 4)); }

float f32_bitleri(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

bool utf8_mi(std::string_view s) { return metin::utf8_onar(s) == s; }

// Appends little-endian values to a growing byte list.
class Yazici {
public:
    void u32(uint32_t x);
    void f32(float x);
    void f64(double x);
    void metin(const std::string& s);
    void v3(const std::vector<Ucluf>& liste);

    std::vector<uint8_t> al() && { return std::move(bayt_); }

private:
    std::vector<uint8_t> bayt_;
};

// The memory one heap block of `n` bytes takes: the allocator's chunk (8 bytes of header,
// rounded up to 16, at least 32), so that what is charged is what the decoded result costs.
uint64_t yigin_boyu(uint64_t n) { return std::max<uint64_t>(32, (n + 8 + 15) & ~uint64_t{15}); }

// The longest text held inside a std::string itself, with no block of its own.
const uint64_t kIcMetin = std::string().capacity();

// Reading cursor over a blob; every operation advances only on success. It also keeps the
// memory budget of the decoded result: every list and text is charged its size in memory
// before it is allocated.
class Okuyucu {
public:
    Okuyucu(std::span<const uint8_t> veri, uint64_t bellek) : veri_(veri), bellek_(bellek) {}

    // Charges `adet` entries of `boyut` bytes held in one block; past the budget: kBozuk.
    Netice<void> ayir(uint64_t adet, uint64_t boyut);

    Netice<uint32_t> u32();
    Netice<float> f32();
    Netice<double> f64();
    // Reads a u32 count c and checks (in 64 bits) that c × boyut bytes remain.
    Netice<uint32_t> uzunluk(size_t boyut);
    Netice<std::string> metin();
    Netice<std::vector<Ucluf>> v3();

    size_t kalan() const { return veri_.size() - konum_; }

private:
    std::span<const uint8_t> veri_;
    size_t konum_ = 0;
    uint64_t bellek_;
};

void Yazici::u32(uint32_t x) { bayt::le_ekle(bayt_, x, 4); }

void Yazici::f32(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    u32(b);
}

void Yazici::f64(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    bayt::le_ekle(bayt_, b, 8);
}

void Yazici::metin(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    bayt_.insert(bayt_.end(), s.begin(), s.end());
}

void Yazici::v3(const std::vector<Ucluf>& liste) {
    u32(static_cast<uint32_t>(liste.size()));
    for (const auto& p : liste)
        for (float x : p) f32(x);
}

Netice<uint32_t> Okuyucu::u32() {
    if (kalan() < 4) return Hata{kKisa};
    const uint32_t x = u32_oku(veri_.data() + konum_);
    konum_ += 4;
    return x;
}

Netice<float> Okuyucu::f32() {
    NETICE_AL(b, u32());
    return f32_bitleri(b);
}

Netice<double> Okuyucu::f64() {
    if (kalan() < 8) return Hata{kKisa};
    const uint64_t b = bayt::le_oku(veri_.data() + konum_, 8);
    konum_ += 8;
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

Netice<uint32_t> Okuyucu::uzunluk(size_t boyut) {
    if (kalan() < 4) return Hata{kKisa};
    const uint32_t c = u32_oku(veri_.data() + konum_);
    const uint64_t gereken = static_cast<uint64_t>(c) * static_cast<uint64_t>(boyut);
    if (gereken > kalan() - 4) return Hata{kBozuk};
    konum_ += 4;
    return c;
}

Netice<void> Okuyucu::ayir(uint64_t adet, uint64_t boyut) {
    if (adet == 0) return {};
    // adet is a u32 and boyut a small type size: the product fits in 64 bits.
    const uint64_t gereken = yigin_boyu(adet * boyut);
    if (gereken > bellek_) return Hata{kBozuk};
    bellek_ -= gereken;
    return {};
}

Netice<std::string> Okuyucu::metin() {
    const size_t bas = konum_;
    NETICE_AL(c, uzunluk(1));
    if (c > kIcMetin) {
        if (auto a = ayir(c + 1, 1); !a) {
            konum_ = bas;
            return Hata{kBozuk};
        }
    }
    std::string s(reinterpret_cast<const char*>(veri_.data() + konum_), c);
    if (!utf8_mi(s)) {
        konum_ = bas;
        return Hata{kBozuk};
    }
    konum_ += c;
    return s;
}

Netice<std::vector<Ucluf>> Okuyucu::v3() {
    const size_t bas = konum_;
    NETICE_AL(c, uzunluk(12));
    if (auto a = ayir(c, sizeof(Ucluf)); !a) {
        konum_ = bas;
        return Hata{kBozuk};
    }
    std::vector<Ucluf> liste;
    liste.reserve(c);
    for (uint32_t i = 0; i < c; ++i) {
        const uint8_t* p = veri_.data() + konum_ + 12 * static_cast<size_t>(i);
        liste.push_back({f32_bitleri(u32_oku(p)), f32_bitleri(u32_oku(p + 4)),
                         f32_bitleri(u32_oku(p + 8))});
    }
    konum_ += 12 * static_cast<size_t>(c);
    return liste;
}

// Decodes a blob written by `Sonuc::yaz`; `Sonuc::oku` is this with any exception caught.
Netice<Sonuc> blobu_oku(std::span<const uint8_t> veri) {
    if (veri.size() < 4) return Hata{kKisa};
    if (std::memcmp(veri.data(), kImza, 4) != 0) return Hata{kTaninmadi};
    if (veri.size() < 8) return Hata{kKisa};
    const uint32_t tur = u32_oku(veri.data() + 4);
    if (tur > kEnBuyukTur) return Hata{cozum::BILINMEYEN_ANALIZ_TURU};
    if (veri.size() < 16) return Hata{kKisa};

    Sonuc s;
    s.tur = static_cast<tanim::AnalizTuru>(tur);
    s.dugum_sayisi = u32_oku(veri.data() + 8);
    s.eleman_sayisi = u32_oku(veri.data() + 12);

    // The decoded result may take three times the blob's bytes, and never more than the cap.
    Okuyucu o(veri.subspan(16), std::min<uint64_t>(kSonucSiniri, 3 * uint64_t{veri.size()}));
    {
        NETICE_AL(noktalar, o.v3());
        s.noktalar = std::move(noktalar);
    }
    const size_t n = s.noktalar.size();

    NETICE_AL(m, o.uzunluk(12));
    NETICE_DENE(o.ayir(m, sizeof(s.ucgenler[0])));
    NETICE_DENE(o.ayir(m, sizeof(s.ucgen_yuzleri[0])));
    s.ucgenler.reserve(m);
    for (uint32_t i = 0; i < m; ++i) {
        std::array<uint32_t, 3> u{};
        for (auto& k : u) {
            NETICE_AL(x, o.u32());
            if (x >= n) return Hata{kBozuk};
            k = x;
        }
        s.ucgenler.push_back(u);
    }
    // Face numbers have no count of their own: m of them must remain.
    if (o.kalan() < static_cast<uint64_t>(m) * 4) return Hata{kKisa};
    s.ucgen_yuzleri.reserve(m);
    for (uint32_t i = 0; i < m; ++i) {
        NETICE_AL(y, o.u32());
        s.ucgen_yuzleri.push_back(y);
    }

    NETICE_AL(f, o.uzunluk(12));
    NETICE_DENE(o.ayir(f, sizeof(sonuc::Alan)));
    s.alanlar.reserve(f);
    for (uint32_t i = 0; i < f; ++i) {
        sonuc::Alan a;
        {
            NETICE_AL(ad, o.metin());
            a.ad = std::move(ad);
        }
        {
            NETICE_AL(birim, o.metin());
            a.birim = std::move(birim);
        }
        NETICE_AL(v, o.uzunluk(4));
        NETICE_DENE(o.ayir(v, sizeof(float)));
        a.degerler.reserve(v);
        for (uint32_t k = 0; k < v; ++k) {
            NETICE_AL(x, o.f32());
            a.degerler.push_back(x);
        }
        s.alanlar.push_back(std::move(a));
    }

    {
        NETICE_AL(vektor, o.v3());
        s.vektor = std::move(vektor);
    }

    NETICE_AL(modlar, o.uzunluk(12));
    NETICE_DENE(o.ayir(modlar, sizeof(sonuc::Mod)));
    s.modlar.reserve(modlar);
    for (uint32_t i = 0; i < modlar; ++i) {
        sonuc::Mod md;
        {
            NETICE_AL(d, o.f64());
            md.deger = d;
        }
        {
            NETICE_AL(sekil, o.v3());
            md.sekil = std::move(sekil);
        }
        s.modlar.push_back(std::move(md));
    }

    NETICE_AL(satirlar, o.uzunluk(8));
    NETICE_DENE(o.ayir(satirlar, sizeof(s.ozet[0])));
    s.ozet.reserve(satirlar);
    for (uint32_t i = 0; i < satirlar; ++i) {
        NETICE_AL(etiket, o.metin());
        NETICE_AL(deger, o.metin());
        s.ozet.emplace_back(std::move(etiket), std::move(deger));
    }

    for (const auto& a : s.alanlar)
        if (a.degerler.size() != n) return Hata{kTutarsiz};
    for (const auto& md : s.modlar)
        if (md.sekil.size() != n) return Hata{kTutarsiz};
    if (!s.vektor.empty() && s.vektor.size() != n) return Hata{kTutarsiz};
    return s;
}

}  // namespace

// ---- Sonuc ----

std::vector<uint8_t> Sonuc::yaz() const {
    Yazici y;
    y.u32(u32_oku(kImza));
    y.u32(static_cast<uint32_t>(tur));
    y.u32(dugum_sayisi);
    y.u32(eleman_sayisi);
    y.v3(noktalar);
    y.u32(static_cast<uint32_t>(ucgenler.size()));
    for (const auto& u : ucgenler)
        for (uint32_t k : u) y.u32(k);
    for (size_t i = 0; i < ucgenler.size(); ++i)
        y.u32(i < ucgen_yuzleri.size() ? ucgen_yuzleri[i] : 0);
    y.u32(static_cast<uint32_t>(alanlar.size()));
    for (const auto& a : alanlar) {
        y.metin(a.ad);
        y.metin(a.birim);
        y.u32(static_cast<uint32_t>(a.degerler.size()));
        for (float x : a.degerler) y.f32(x);
    }
    y.v3(vektor);
    y.u32(static_cast<uint32_t>(modlar.size()));
    for (const auto& m : modlar) {
        y.f64(m.deger);
        y.v3(m.sekil);
    }
    y.u32(static_cast<uint32_t>(ozet.size()));
    for (const auto& [etiket, deger] : ozet) {
        y.metin(etiket);
        y.metin(deger);
    }
    return std::move(y).al();
}

Netice<Sonuc> Sonuc::oku(std::span<const uint8_t> veri) {
    try {
        return blobu_oku(veri);
    } catch (...) {
        return Hata{kBozuk};
    }
}
