// Whole-file access: saving through a temporary file and a rename, reading, writing.
#include "dosya.h"
#include "dosya_ornek.h"
#include "olcum.h"
#include "sistem_hatasi.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

using namespace dosya_test;
namespace fs = std::filesystem;

namespace {

TEST(DosyaKayit, GeciciYolUzantiyiDegistirir) {
    const std::vector<std::pair<const char*, const char*>> durumlar = {
        {"model", "model.tvn.yaziliyor"},
        {"model.tvn", "model.tvn.yaziliyor"},
        {"a/b.c/model.step", "a/b.c/model.tvn.yaziliyor"},
        {"model.", "model.tvn.yaziliyor"},
        {".tvn", ".tvn.tvn.yaziliyor"},
    };
    for (const auto& [hedef, gecici] : durumlar)
        EXPECT_EQ(dosya::gecici_yol(hedef), fs::path(gecici)) << hedef;
}

TEST(DosyaKayit, KayitGeciciDosyaUzerindenOlusturupDegistirir) {
    GeciciKlasor k;
    const fs::path hedef = k / "model";
    ASSERT_TRUE(dosya::yerine_yaz(hedef, baytlar("ilk")));
    EXPECT_EQ(dosyadan(hedef), baytlar("ilk"));
    ASSERT_TRUE(dosya::yerine_yaz(hedef, baytlar("ikinci, daha uzun")));
    EXPECT_EQ(dosyadan(hedef), baytlar("ikinci, daha uzun"));
    EXPECT_FALSE(fs::exists(k / "model.tvn.yaziliyor"));
    // Only the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(k.yol()), fs::directory_iterator()), 1);
}

TEST(DosyaKayit, HatalarHedefeDokunmaz) {
    GeciciKlasor k;
    const fs::path hedef = k / "model.tvn";
    dosyaya(hedef, baytlar("eski"));
    fs::create_directory(k / "model.tvn.yaziliyor");
    auto klasor_var = dosya::yerine_yaz(hedef, baytlar("yeni"));
    ASSERT_FALSE(klasor_var);
    EXPECT_EQ(klasor_var.hata().metin(), "dosya hatası: Bu bir klasör");
    EXPECT_EQ(dosyadan(hedef), baytlar("eski"));

    auto klasor_yok = dosya::yerine_yaz(k / "yok" / "model.tvn", baytlar("yeni"));
    ASSERT_FALSE(klasor_yok);
    EXPECT_EQ(klasor_yok.hata().metin(), "dosya hatası: Böyle bir dosya ya da klasör yok");
    EXPECT_EQ(klasor_yok.hata().tur(), dosya::DosyaHatasi::Tur::GirdiCikti);

    // A NUL byte would cut the path short and name another file.
    const fs::path nul = k.yol() / std::string("model\0.tvn", 10);
    for (const auto& r :
         {dosya::yerine_yaz(nul, baytlar("yeni")), dosya::dosya_yaz(nul, baytlar("yeni"))}) {
        ASSERT_FALSE(r);
        EXPECT_EQ(r.hata().metin(), "dosya hatası: Geçersiz değer");
    }
    EXPECT_EQ(dosya::dosya_oku(nul).hata().ayrinti(), "Geçersiz değer");
    EXPECT_FALSE(fs::exists(k / "model"));
}

TEST(DosyaKayit, AdDegistirmeHatasiGeciciDosyayiSiler) {
    GeciciKlasor k;
    // The target is a non-empty folder: the temporary file is written, the rename refused, and
    // the temporary file removed again.
    const fs::path hedef = k / "model";
    fs::create_directories(hedef / "icinde");
    auto r = dosya::yerine_yaz(hedef, baytlar("yeni"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata().metin(), "dosya hatası: Bu bir klasör");
    EXPECT_FALSE(fs::exists(k / "model.tvn.yaziliyor"));
    EXPECT_TRUE(fs::is_directory(hedef / "icinde"));
}

TEST(DosyaKayit, KayitBaglantiyiIzlerVeBaglantiKalir) {
    // A link to a file in another folder, a relative link to a link, and a link whose file does
    // not exist yet: each save replaces the file at the end of the chain, makes its temporary
    // file there, and leaves every link a link.
    GeciciKlasor k;
    fs::create_directory(k / "asil");
    fs::create_directory(k / "baglar");
    dosyaya(k / "asil" / "model.tvn", baytlar("eski"));
    // What an interrupted save left next to the file: the next save overwrites and renames it.
    dosyaya(k / "asil" / "model.tvn.yaziliyor", baytlar("yarım kalmış"));
    fs::create_symlink(k / "asil" / "model.tvn", k / "baglar" / "mutlak.tvn");
    fs::create_symlink("mutlak.tvn", k / "baglar" / "goreli.tvn");
    fs::create_symlink("../asil/yeni.tvn", k / "baglar" / "bos.tvn");
    struct Durum {
        const char* bag;
        fs::path dosya;
    };
    const Durum durumlar[] = {
        {"mutlak.tvn", k / "asil" / "model.tvn"},
        {"goreli.tvn", k / "asil" / "model.tvn"},
        {"bos.tvn", k / "asil" / "yeni.tvn"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.bag);
        const fs::path bag = k / "baglar" / d.bag;
        const Baytlar yeni = baytlar(std::string("yeni: ") + d.bag);
        ASSERT_TRUE(dosya::yerine_yaz(bag, yeni));
        EXPECT_TRUE(fs::is_symlink(bag));
        EXPECT_EQ(dosyadan(d.dosya), yeni);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d.dosya)));
    }
    EXPECT_TRUE(fs::is_symlink(k / "baglar" / "mutlak.tvn"));
    // No temporary file was left, in either folder; the links' folder holds only the links.
    EXPECT_EQ(std::distance(fs::directory_iterator(k / "asil"), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(k / "baglar"), fs::directory_iterator()), 3);

    // A loop of links is the system's error; nothing is written.
    fs::create_symlink("dongu2.tvn", k / "baglar" / "dongu1.tvn");
    fs::create_symlink("dongu1.tvn", k / "baglar" / "dongu2.tvn");
    auto r = dosya::yerine_yaz(k / "baglar" / "dongu1.tvn", baytlar("yeni"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata().metin(), "dosya hatası: Çok fazla sembolik bağlantı düzeyi");
}

TEST(DosyaKayit, KayitDosyaninKipiniKorur) {
    GeciciKlasor k;
    const auto kip = [](const fs::path& yol) {
        struct stat b {};
        EXPECT_EQ(::stat(yol.c_str(), &b), 0);
        return b.st_mode & 07777;
    };
    const ::mode_t eski_maske = ::umask(022);
    for (const ::mode_t m : {0640, 0600, 0604, 0664, 0755}) {
        SCOPED_TRACE(m);
        const fs::path hedef = k / "model.tvn";
        dosyaya(hedef, baytlar("eski"));
        ASSERT_EQ(::chmod(hedef.c_str(), m), 0);
        ASSERT_TRUE(dosya::yerine_yaz(hedef, baytlar("yeni")));
        EXPECT_EQ(dosyadan(hedef), baytlar("yeni"));
        EXPECT_EQ(kip(hedef), m);
        // Through a link, the file it names keeps its mode too.
        const fs::path bag = k / "bag.tvn";
        fs::remove(bag);
        fs::create_symlink(hedef, bag);
        ASSERT_TRUE(dosya::yerine_yaz(bag, baytlar("bağdan")));
        EXPECT_EQ(kip(hedef), m);
        EXPECT_EQ(dosyadan(hedef), baytlar("bağdan"));
    }
    // The group stays where the process may set it (any group for a privileged process, else
    // one of its own groups); a group it may not set leaves the process's own.
    const fs::path hedef = k / "grup.tvn";
    dosyaya(hedef, baytlar("eski"));
    const ::gid_t grup = ::getuid() == 0 ? 4321 : ::getgid();
    if (::chown(hedef.c_str(), static_cast<::uid_t>(-1), grup) == 0) {
        ASSERT_TRUE(dosya::yerine_yaz(hedef, baytlar("yeni")));
        struct stat b {};
        ASSERT_EQ(::stat(hedef.c_str(), &b), 0);
        EXPECT_EQ(b.st_gid, grup);
    }
    // A new file gets the usual mode, under the process's mask.
    ASSERT_TRUE(dosya::yerine_yaz(k / "yeni.tvn", baytlar("yeni")));
    EXPECT_EQ(kip(k / "yeni.tvn"), 0644u);
    ::umask(eski_maske);
}

TEST(DosyaKayit, KisaYazmaHatadirVeEskiDosyaKalir) {
    GeciciKlasor k;
    const fs::path hedef = k / "model.tvn";
    const Baytlar eski = baytlar("eski belge");
    dosyaya(hedef, eski);
    Baytlar yeni(10'000);
    for (std::size_t i = 0; i < yeni.size(); ++i) yeni[i] = static_cast<std::uint8_t>(i);
    const std::string sonuc = sinirli_cocukta(
        [&] {
            auto r = dosya::yerine_yaz(hedef, yeni);
            return r ? std::string("tamam") : r.hata().metin();
        },
        4096);
    EXPECT_EQ(sonuc, "dosya hatası: Dosya çok büyük");
    EXPECT_EQ(dosyadan(hedef), eski);
    // The temporary file held what fitted under the limit; it is removed.
    EXPECT_FALSE(fs::exists(k / "model.tvn.yaziliyor"));
}

TEST(DosyaKayit, DosyalarButunOlarakOkunurVeYazilir) {
    GeciciKlasor k;
    Baytlar veri(200'000);
    for (std::size_t i = 0; i < veri.size(); ++i) veri[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_TRUE(dosya::dosya_yaz(k / "a.brep", veri));
    auto okunan = dosya::dosya_oku(k / "a.brep");
    ASSERT_TRUE(okunan);
    EXPECT_EQ(*okunan, veri);
    ASSERT_TRUE(dosya::dosya_yaz(k / "a.brep", baytlar("kısa")));
    EXPECT_EQ(dosyadan(k / "a.brep"), baytlar("kısa"));

    auto bos = dosya::dosya_oku(k / "bos");
    ASSERT_FALSE(bos);
    EXPECT_EQ(bos.hata().ayrinti(), "Böyle bir dosya ya da klasör yok");
    auto klasor = dosya::dosya_oku(k.yol());
    ASSERT_FALSE(klasor);
    EXPECT_EQ(klasor.hata().ayrinti(), "Bu bir klasör");
    auto yazilamaz = dosya::dosya_yaz(k / "yok" / "a.brep", veri);
    ASSERT_FALSE(yazilamaz);
    EXPECT_EQ(yazilamaz.hata().ayrinti(), "Böyle bir dosya ya da klasör yok");
}

}  // namespace

TEST(DosyaKayit, SistemNedenleriTurkcedir) {
    // The reasons a save or a read shows after "dosya hatası: " are the system's Turkish texts.
    for (const int kod : {ENOENT, EACCES, ENOSPC, 9999})
        EXPECT_EQ(dosya::DosyaHatasi::sistemden(kod).metin(),
                  "dosya hatası: " + sistem_hatasi::metin(kod))
            << kod;
    // a real failure of the file system: a file name longer than the system allows
    GeciciKlasor k;
    const fs::path uzun = k / (std::string(300, 'a') + ".tvn");
    auto r = dosya::dosya_yaz(uzun, baytlar("x"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata().metin(), "dosya hatası: Dosya adı çok uzun");
}

namespace {

// A sparse file of `boy` bytes that begins with `bas`: it costs no disk, and its pages are
// only touched by whoever reads it.
void seyrek(const fs::path& yol, std::string_view bas, std::uint64_t boy) {
    dosyaya(yol, baytlar(bas));
    fs::resize_file(yol, boy);
}

// The peak resident memory that `f` adds to the process, in bytes.
template <class F>
double tepe_artisi(F&& f) {
    const double once = test_ortak::bellek("VmRSS:");
    test_ortak::tepeyi_sifirla();
    f();
    return test_ortak::bellek("VmHWM:") - once;
}

}  // namespace

TEST(DosyaKayit, DosyaBoyundaTekTampondaOkunur) {
    // 256 MiB cost 256 MiB: the end is probed apart from the buffer, which never grows.
    GeciciKlasor k;
    constexpr std::uint64_t kBoy = 256ull << 20;
    seyrek(k / "b.tvn", "TAVRINCD", kBoy);
    for (const bool belge_mi : {false, true}) {
        std::optional<Netice<Baytlar, dosya::DosyaHatasi>> b;
        const double tepe = tepe_artisi([&] {
            b = belge_mi ? dosya::belge_dosyasi_oku(k / "b.tvn") : dosya::dosya_oku(k / "b.tvn");
        });
        ASSERT_TRUE(*b) << b->hata().metin();
        const Baytlar& okunan = **b;
        EXPECT_EQ(okunan.size(), kBoy);
        EXPECT_EQ(Baytlar(okunan.begin(), okunan.begin() + 8), baytlar("TAVRINCD"));
        EXPECT_EQ(okunan.capacity(), kBoy);
        EXPECT_LT(tepe, 1.25 * static_cast<double>(kBoy)) << belge_mi;
    }
}

TEST(DosyaKayit, BelgeOlmayanDosyaSihirdenSonraOkunmaz) {
    GeciciKlasor k;
    seyrek(k / "sifir.tvn", "", 1ull << 30);
    dosyaya(k / "yanlis.tvn", baytlar("TAVRINCX ve gerisi"));
    dosyaya(k / "kisa.tvn", baytlar("TAVRI"));
    for (const char* ad : {"sifir.tvn", "yanlis.tvn", "kisa.tvn"}) {
        std::optional<Netice<Baytlar, dosya::DosyaHatasi>> b;
        EXPECT_LT(tepe_artisi([&] { b = dosya::belge_dosyasi_oku(k / ad); }), 1e6) << ad;
        ASSERT_FALSE(*b) << ad;
        EXPECT_EQ(b->hata().metin(), "dosya biçimi hatalı: Tavrin CAD dosyası değil") << ad;
    }
    // Any other file is read whole.
    auto kisa = dosya::dosya_oku(k / "kisa.tvn");
    ASSERT_TRUE(kisa);
    EXPECT_EQ(*kisa, baytlar("TAVRI"));
}

TEST(DosyaKayit, ButcedenBuyukDosyaOkunmadanReddedilir) {
    GeciciKlasor k;
    dosyaya(k / "m.tvn", Baytlar(1000, 'x'));
    seyrek(k / "dev.tvn", "TAVRINCD", dosya::dosya_butcesi() + 1);
    EXPECT_EQ(dosya::dosya_butcesi(), dosya::fiziksel_bellek() / 2);
    const struct {
        const char* ad;
        std::uint64_t butce;
        bool tamam;
    } durumlar[] = {
        {"m.tvn", 1000, true},
        {"m.tvn", 999, false},
        {"dev.tvn", dosya::dosya_butcesi(), false},
    };
    for (const auto& d : durumlar) {
        std::optional<Netice<Baytlar, dosya::DosyaHatasi>> b;
        EXPECT_LT(tepe_artisi([&] { b = dosya::dosya_oku(k / d.ad, d.butce); }), 1e6) << d.ad;
        ASSERT_EQ(static_cast<bool>(*b), d.tamam) << d.ad;
        if (!d.tamam) {
            EXPECT_EQ(b->hata().metin(), "dosya hatası: dosya çok büyük") << d.ad;
        }
    }
}

TEST(DosyaKayit, BoyuBilinmeyenVeSiradanOlmayanDosyalar) {
    // A file the system shows as empty but which has content is read by the probe to its end;
    // a named pipe without a writer is refused without waiting; a device is never opened.
    GeciciKlasor k;
    auto durum = dosya::dosya_oku("/proc/self/status");
    ASSERT_TRUE(durum) << durum.hata().metin();
    EXPECT_EQ(std::string(durum->begin(), durum->begin() + 5), "Name:");
    ASSERT_EQ(mkfifo((k / "boru").c_str(), 0600), 0);
    for (const fs::path& yol : {k / "boru", fs::path("/dev/zero")}) {
        auto b = dosya::dosya_oku(yol);
        ASSERT_FALSE(b) << yol;
        EXPECT_EQ(b.hata().metin(), "dosya hatası: sıradan bir dosya değil") << yol;
    }
}
