// The session's file operations: file kinds, saving, import and export, on real files.
#include "dosya.h"
#include "dosya_ornek.h"
#include "oturum.h"
#include "olcum.h"
#include "oturum_yardim.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>

using namespace dosya_test;
namespace fs = std::filesystem;

namespace {

// ---- fixtures

occ::Sekil kutu_sekli(double x, double dx, double dy, double dz) {
    // The frame is nine numbers: the origin (x, 0, 0), then the direction (0, 0, 1), then the
    // direction (1, 0, 0).
    const double d[9] = {x, 0, 0, 0, 0, 1, 1, 0, 0};
    auto s = occ::Sekil::al(om_kutu(d, dx, dy, dz));
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so
    // compiles only in void functions.
    EXPECT_TRUE(s) << s.hata().mesaj;
    return std::move(*s);
}

// A compound of disjoint boxes, box i at x = 100·i.
occ::Sekil kutular(const std::vector<std::array<double, 3>>& olculer) {
    // sekiller owns the boxes and tutamaklar holds bare pointers into them, so sekiller has to
    // live until om_birlesik has returned.
    std::vector<occ::Sekil> sekiller;
    std::vector<const OmSekil*> tutamaklar;
    for (std::size_t i = 0; i < olculer.size(); ++i) {
        // The fixed step of 100 keeps the boxes apart only while each is less than 100 wide. A box
        // 30 wide at x = 0 ends 70 before the next one.
        sekiller.push_back(kutu_sekli(100.0 * static_cast<double>(i), olculer[i][0], olculer[i][1],
                                      olculer[i][2]));
        tutamaklar.push_back(sekiller.back().tutamak());
    }
    auto b = occ::Sekil::al(om_birlesik(tutamaklar.data(), static_cast<int>(tutamaklar.size())));
    EXPECT_TRUE(b) << b.hata().mesaj;
    return std::move(*b);
}

// A failed ASSERT here ends this helper only. The calling test is marked failed but goes on to its
// next line.
void step_yaz(const occ::Sekil& s, const fs::path& yol) {
    ASSERT_EQ(om_step_yaz(s.tutamak(), yol.c_str()), 1) << om_son_hata();
}

// Takes the BREP bytes from the shape and writes them with the test's own file helper, so making
// an input does not depend on the export that other tests check.
void brep_yaz(const occ::Sekil& s, const fs::path& yol) {
    auto b = s.brep();
    ASSERT_TRUE(b) << b.hata().mesaj;
    dosyaya(yol, *b);
}

// The first measured value is the volume: 6000 for the 10 × 20 × 30 box of kutulu_oturum.
double hacim(const Oturum& o, std::uint64_t parca) { return oturum_yardim::olcu(o, parca)[0]; }

// What a failed or read-only operation must leave as it was.
struct Durum {
    // A full copy and not a reference, so that later changes in the session show up in the
    // comparison.
    model::Belge belge;
    // Only the depths of the undo and redo stacks are kept. A step replaced by another one would
    // not be noticed.
    std::size_t geri, ileri;
    bool degisti;
    std::optional<fs::path> yol;

    explicit Durum(const Oturum& o)
        : belge(o.belge),
          geri(o.geri.size()),
          ileri(o.ileri.size()),
          degisti(o.degisti),
          yol(o.yol) {}
    // The checks are not fatal, so one call reports every field that differs. The text in ne tells
    // which case of a loop or sequence it was. The computed results of the parts are not compared
    // here.
    void ayni_mi(const Oturum& o, const std::string& ne) const {
        EXPECT_EQ(o.belge, belge) << ne;
        EXPECT_EQ(o.geri.size(), geri) << ne;
        EXPECT_EQ(o.ileri.size(), ileri) << ne;
        EXPECT_EQ(o.degisti, degisti) << ne;
        EXPECT_EQ(o.yol, yol) << ne;
    }
};

// A session with one 10 × 20 × 30 box part, saved state (not modified).
Oturum kutulu_oturum() {
    Oturum o = Oturum::yeni();
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(10, 20, 30));
    // Adding the box marks the session as modified. The flag is cleared so that tests can tell a
    // change of their own from this preparation.
    o.degisti = false;
    return o;
}

// ---- file kinds

TEST(OturumDosya, AdindanDosyaTuru) {
    // The last extension decides, in any letter case: a.b.iges is IGES. A name that is only
    // ".step" has no extension, a dot in a folder name does not count, and a byte that is not
    // valid UTF-8 gives no kind instead of an error.
    const std::vector<std::pair<const char*, std::optional<Bicim>>> durumlar = {
        {"PART.STP", Bicim::Step},      {"a.b.iges", Bicim::Iges},   {"x.BRP", Bicim::Brep},
        {"d/m.Step", Bicim::Step},      {"m.igs", Bicim::Iges},      {"m.brep", Bicim::Brep},
        {"m.stl", Bicim::Stl},          {"model.tvn", Bicim::Yerel}, {"model.TVN", Bicim::Yerel},
        {".step", std::nullopt},        {"model.", std::nullopt},    {"model", std::nullopt},
        {"a.step/model", std::nullopt}, {"x.abc", std::nullopt},     {"klasor/", std::nullopt},
        {"m.st\xff", std::nullopt},
    };
    for (const auto& [ad, beklenen] : durumlar) EXPECT_EQ(Bicim::uzantidan(ad), beklenen) << ad;
}

// ---- saving

TEST(OturumDosya, KayitGoruntuyuYazarOturumuKaydedilmisIsaretler) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    o.degisti = true;
    const std::size_t geri = o.geri.size();
    // The name without an extension is written exactly as given; nothing is appended to it.
    for (const char* ad : {"model", "model.tvn"}) {
        const fs::path hedef = k / ad;
        // There is already a file at the target, so the save has to replace it and not just create
        // it.
        dosyaya(hedef, baytlar("eski içerik"));
        ASSERT_TRUE(o.kaydet(hedef));
        EXPECT_EQ(o.yol, hedef);
        EXPECT_FALSE(o.degisti);
        EXPECT_EQ(o.belge.ad, "Adsız");  // naming the document is the caller's business
        EXPECT_EQ(o.geri.size(), geri);
        EXPECT_FALSE(fs::exists(k / "model.tvn.yaziliyor"));
        // The document is compared as read back from disk, which covers both the written bytes and
        // their reading.
        auto okunan = dosya::oku_bellek(dosyadan(hedef));
        ASSERT_TRUE(okunan) << okunan.hata().metin();
        EXPECT_EQ(*okunan, o.belge);
        // Set again so that the second round also proves that saving clears the flag.
        o.degisti = true;
    }
}

TEST(OturumDosya, BasarisizKayitHicbirSeyiDegistirmez) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    const fs::path eski = k / "eski.tvn";
    ASSERT_TRUE(o.kaydet(eski));
    // An edit after the good save leaves the session modified with a known path, so a failed save
    // that cleared the flag or moved the path would be seen.
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1, 1, 1));
    const fs::path hedef = k / "model.tvn";
    const Baytlar hedefteki = baytlar("eski dosya");
    dosyaya(hedef, hedefteki);
    // A folder sits where the temporary file has to be created. The save then fails before the
    // target is touched, and the old bytes must still be there.
    fs::create_directory(k / "model.tvn.yaziliyor");

    const Durum once(o);
    auto klasor_yok = o.kaydet(k / "yok" / "model.tvn");
    ASSERT_FALSE(klasor_yok);
    EXPECT_EQ(klasor_yok.hata(), "dosya hatası: Böyle bir dosya ya da klasör yok");
    once.ayni_mi(o, "missing folder");

    auto klasor_var = o.kaydet(hedef);
    ASSERT_FALSE(klasor_var);
    EXPECT_EQ(klasor_var.hata(), "dosya hatası: Bu bir klasör");
    EXPECT_EQ(dosyadan(hedef), hedefteki);
    once.ayni_mi(o, "folder at the temporary path");
}

// Saves the session to `yol` and returns the file's bytes.
Baytlar kaydedip_oku(Oturum& o, const fs::path& yol) {
    auto r = o.kaydet(yol);
    // The error is read only when the save failed, since a successful result holds none.
    EXPECT_TRUE(r) << (r ? "" : r.hata());
    return dosyadan(yol);
}

TEST(OturumDosya, EksikYazmaEskiDosyayiVeOturumuBirakir) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    // Two different paths: the session is saved at ilk and the failing save goes to hedef, so a
    // path wrongly taken over from the failed save would show.
    const fs::path ilk = k / "ilk.tvn", hedef = k / "model.tvn";
    const Baytlar eski = kaydedip_oku(o, ilk);
    dosyaya(hedef, eski);
    // Enough content that the image outgrows the limit.
    for (int i = 0; i < 50; ++i)
        oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1 + i, 2, 3));
    // The limit is 16 bytes above the size of the one-part image, while the document now has 51
    // parts. Writing therefore starts and breaks off partway, unlike a save that cannot even open
    // its file.
    const std::string sonuc = sinirli_cocukta(
        [&] {
            auto r = o.kaydet(hedef);
            // The path and the flag are put into the returned text, so one comparison outside
            // covers the error and the session. A changed path would give " yol?" and a cleared
            // flag would drop " degisti".
            const std::string durum =
                std::string(o.yol == ilk ? " yol" : " yol?") + (o.degisti ? " degisti" : "");
            return (r ? std::string("tamam") : r.hata()) + durum;
        },
        eski.size() + 16);
    EXPECT_EQ(sonuc, "dosya hatası: Dosya çok büyük yol degisti");
    EXPECT_EQ(dosyadan(hedef), eski);
    EXPECT_FALSE(fs::exists(k / "model.tvn.yaziliyor"));
}

TEST(OturumDosya, DoluDiskteKayitGeciciDosyaBirakmaz) {
    // A 2 MiB disk that holds an earlier save: saving a 5 MB document fails for want of room.
    // The old file stays, and the partial temporary file is removed, so the disk has its room
    // back (a leftover used to keep it 100 % full).
    GeciciKlasor k;
    const fs::path disk = k / "disk";
    fs::create_directory(disk);
    // 2u << 20 is 2 097 152 bytes, room for the small first save but not for the 5 000 000 bytes
    // added below.
    const std::string sonuc = tmpfs_cocukta(disk, 2u << 20, [&] {
        Oturum o = kutulu_oturum();
        const fs::path hedef = disk / "model.tvn";
        const Baytlar eski = kaydedip_oku(o, hedef);
        auto bos_yer = [&] {
            struct statvfs b {};
            ::statvfs(disk.c_str(), &b);
            // statvfs counts the available blocks in units of f_frsize. The count is widened to 64
            // bits before the multiplication.
            return std::uint64_t{b.f_bavail} * b.f_frsize;
        };
        // Measured after the first save, so the old file's room is already taken off and the value
        // must come back exactly after the failed one.
        const std::uint64_t once = bos_yer();
        Baytlar blob(5'000'000);
        // A fixed seed makes the bytes the same in each run. It must not be zero, because the
        // shifts and XORs below would then yield zeros forever and the blob could compress to fit
        // the disk.
        std::uint64_t x = 88172645463325252ull;  // incompressible bytes
        for (std::uint8_t& c : blob) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<std::uint8_t>(x);
        }
        // No feature refers to this attachment; it is there only to make the saved image large.
        o.belge.ekler.push_back(std::make_shared<const Baytlar>(std::move(blob)));
        o.degisti = true;
        auto r = o.kaydet(hedef);
        std::string m = r ? std::string("kaydedildi") : r.hata();
        // Each broken promise adds its own text to the message, so the exact comparison at the end
        // fails and names what went wrong.
        if (dosyadan(hedef) != eski) m += " | eski dosya bozuldu";
        if (fs::exists(disk / "model.tvn.yaziliyor")) m += " | geçici dosya kaldı";
        if (bos_yer() != once) m += " | yer geri gelmedi";
        if (!o.degisti || o.yol != hedef) m += " | oturum değişti";
        return m;
    });
    // Mounting a file system may be refused to an ordinary user, and then the test is skipped. For
    // root the same message counts as a failure.
    if (sonuc.starts_with("bağlanamadı") && ::geteuid() != 0) GTEST_SKIP() << sonuc;
    EXPECT_EQ(sonuc, "dosya hatası: Diskte yer kalmadı");
}

TEST(OturumDosya, SonluOlmayanSayilarAslaKaydedilmez) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    const fs::path hedef = k / "model.tvn";
    const Baytlar eski = kaydedip_oku(o, hedef);
    // One colour component becomes NaN, a value outside the geometry, so the refusal has to cover
    // the numbers of the whole document.
    o.belge.parcalar[0].renk[1] = std::nanf("");
    o.degisti = true;
    const Durum once(o);
    auto r = o.kaydet(hedef);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata(), "Belge kaydedilmedi: içinde sonsuz ya da tanımsız bir sayı var");
    EXPECT_FALSE(fs::exists(k / "model.tvn.yaziliyor"));
    EXPECT_EQ(dosyadan(hedef), eski);
    // The fields are compared one by one, because NaN is not equal to itself: ayni_mi would report
    // a difference even for an untouched document.
    EXPECT_EQ(o.belge.parcalar[0].renk[0], once.belge.parcalar[0].renk[0]);
    EXPECT_EQ(o.geri.size(), once.geri);
    EXPECT_TRUE(o.degisti);
    EXPECT_EQ(o.yol, once.yol);
}

// ---- import

TEST(OturumDosya, UcGovdeTekGeriAlmaAdimindaIceAktarilir) {
    GeciciKlasor k;
    const fs::path kaynak = k / "bracket.step";
    step_yaz(kutular({{10, 10, 10}, {20, 10, 10}, {30, 10, 10}}), kaynak);

    Oturum o = Oturum::yeni();
    model::Belge b;
    // A starting number other than the default shows that import continues the document's own
    // count. Each body takes two numbers, part then feature: 7 and 8, 9 and 10, 11 and 12, which
    // leaves 13 as the next.
    b.sonraki_kimlik = 7;
    o.belgeyi_kur(b, std::nullopt);
    auto n = o.ice_aktar(kaynak);
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(*n, 3u);

    Oturum elle = Oturum::yeni();  // the colours that parts made by hand receive
    ASSERT_EQ(o.belge.parcalar.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const model::Parca& p = o.belge.parcalar[i];
        EXPECT_EQ(p.kimlik, 7 + 2 * i);
        EXPECT_EQ(p.ad, "bracket " + std::to_string(i + 1));
        // A part is added by hand to the second session in each round, so the colours are compared
        // in order. Its numbers start at 1, hence the - 1 to get an index.
        EXPECT_EQ(p.renk, elle.belge.parcalar[*elle.parca_ekle(std::nullopt) - 1].renk);
        EXPECT_TRUE(p.gorunur);
        ASSERT_EQ(p.ozellikler.size(), 1u);
        const model::Ozellik& oz = p.ozellikler[0];
        EXPECT_EQ(oz.kimlik, 8 + 2 * i);
        EXPECT_EQ(oz.ad, "İçe aktarılan gövde");
        EXPECT_FALSE(oz.bastirildi);
        // The feature stores the index of its body in ekler and the source file's name, not the
        // geometry itself.
        EXPECT_EQ(oz.tur, model::Tur(model::Tur::IceAktarilan{i, "bracket.step"}));
        // Boxes 10, 20 and 30 wide with a 10 × 10 section have volumes 1000, 2000 and 3000, so
        // this also proves that the bodies keep their order.
        EXPECT_NEAR(hacim(o, p.kimlik), 1000.0 * static_cast<double>(i + 1), 1e-6);
        EXPECT_TRUE(o.hatalar(p.kimlik).empty());
    }
    EXPECT_EQ(o.belge.ekler.size(), 3u);
    EXPECT_EQ(o.belge.sonraki_kimlik, 13u);
    EXPECT_TRUE(o.degisti);
    EXPECT_EQ(o.geri.size(), 1u);

    // One undo takes back parts, attachments and the number counter together; the next part would
    // get 7 again.
    o.geri_al();
    EXPECT_TRUE(o.belge.parcalar.empty());
    EXPECT_TRUE(o.belge.ekler.empty());
    EXPECT_EQ(o.belge.sonraki_kimlik, 7u);
}

TEST(OturumDosya, IceAktarmaAdlariVeTurleri) {
    GeciciKlasor k;
    const occ::Sekil iki = kutular({{10, 10, 10}, {20, 10, 10}});
    step_yaz(kutu_sekli(0, 10, 10, 10), k / "bracket.step");
    ASSERT_EQ(om_iges_yaz(iki.tutamak(), (k / "iki.igs").c_str()), 1) << om_son_hata();
    brep_yaz(iki, k / "iki.BRP");
    // A single face: neither a solid nor a free shell, so the whole shape is one part.
    const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    // Four groups of five numbers: a 1, then the start and end point of an edge. Each edge starts
    // where the previous one ends and the last returns to (0, 0), which closes a 5 × 5 square.
    const double kare[] = {1, 0, 0, 5, 0, 1, 5, 0, 5, 5, 1, 5, 5, 0, 5, 1, 0, 5, 0, 0};
    auto yuz = occ::Sekil::al(om_profil(xy, kare, 20));
    ASSERT_TRUE(yuz) << yuz.hata().mesaj;
    brep_yaz(*yuz, k / "yuz.brep");

    Oturum o = kutulu_oturum();
    auto tek = o.ice_aktar(k / "bracket.step");
    ASSERT_TRUE(tek) << tek.hata();
    EXPECT_EQ(*tek, 1u);
    // A file with one body gives the part its bare name; a running number is added only when there
    // are several, as in "iki 1".
    EXPECT_EQ(o.belge.parcalar.back().ad, "bracket");
    EXPECT_NEAR(hacim(o, o.belge.parcalar.back().kimlik), 1000.0, 1e-6);

    for (const char* ad : {"iki.igs", "iki.BRP"}) {
        // The session already holds parts, so the count before the import is the index of the
        // first new one.
        const std::size_t once = o.belge.parcalar.size();
        auto r = o.ice_aktar(k / ad);
        ASSERT_TRUE(r) << ad << ": " << r.hata();
        ASSERT_EQ(*r, 2u);
        EXPECT_EQ(o.belge.parcalar[once].ad, "iki 1");
        EXPECT_NEAR(hacim(o, o.belge.parcalar[once].kimlik), 1000.0, 1e-3) << ad;
        EXPECT_NEAR(hacim(o, o.belge.parcalar[once + 1].kimlik), 2000.0, 1e-3) << ad;
        EXPECT_EQ(o.belge.parcalar[once].ozellikler[0].tur.al<model::Tur::IceAktarilan>()->kaynak,
                  ad);
    }

    auto y = o.ice_aktar(k / "yuz.brep");
    ASSERT_TRUE(y) << y.hata();
    EXPECT_EQ(*y, 1u);
    const auto& govde = o.parca_sonuclari.at(o.belge.parcalar.back().kimlik).govde;
    ASSERT_TRUE(govde);
    // The body is the face itself, neither dropped nor made into a solid.
    EXPECT_EQ(om_yuz_sayisi(govde->tutamak()), 1);
    EXPECT_EQ(o.belge.parcalar.back().ad, "yuz");
}

TEST(OturumDosya, AddakiGecersizBaytlarYedekKarakterOlur) {
    GeciciKlasor k;
    // A BREP file: its bytes are read by the session, with the path passed on unchanged.
    const fs::path kaynak = k / "par\xff\xfe.brep";
    brep_yaz(kutu_sekli(0, 1, 1, 1), kaynak);
    Oturum o = Oturum::yeni();
    auto n = o.ice_aktar(kaynak);
    ASSERT_TRUE(n) << n.hata();
    // Neither \xff nor \xfe can occur in UTF-8, so each becomes one replacement character, U+FFFD,
    // whose three bytes are ef bf bd. The stored source name below is treated the same way.
    EXPECT_EQ(o.belge.parcalar[0].ad, "par\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(o.belge.parcalar[0].ozellikler[0].tur.al<model::Tur::IceAktarilan>()->kaynak,
              "par\xef\xbf\xbd\xef\xbf\xbd.brep");
}

TEST(OturumDosya, BasarisizIceAktarmalarHicbirSeyiDegistirmez) {
    GeciciKlasor k;
    step_yaz(kutu_sekli(0, 1, 1, 1), k / "a.stl");  // refused by its name, whatever it holds
    dosyaya(k / "a.tvn", dosya::yaz_bellek(model::Belge{}));
    dosyaya(k / "bozuk.brep", Baytlar{1, 2, 3});
    Oturum o = kutulu_oturum();
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1, 2, 3));
    // The first box stays on the undo stack and the second moves to the redo stack. A failed
    // import that cleared the redo steps, as a normal edit would, is thus noticed.
    o.geri_al();  // one step on each stack
    ASSERT_EQ(o.ileri.size(), 1u);
    const Durum once(o);

    // The kind is judged before the file is opened: x.abc and model do not exist, yet are refused
    // for their kind. The last two names hold a NUL byte, so they are built with their length of
    // 8; a plain literal would end after "a".
    const std::vector<std::pair<fs::path, std::string>> durumlar = {
        {k / "a.stl", "STL üçgen ağıdır, katı model olarak içe aktarılamaz"},
        {k / "a.tvn", "Tavrin CAD dosyasını Aç ile açın"},
        {k / "x.abc", "desteklenmeyen dosya türü (STEP, IGES veya BREP seçin)"},
        {k / "model", "desteklenmeyen dosya türü (STEP, IGES veya BREP seçin)"},
        {k / "yok.step", "STEP dosyası okunamadı"},
        {k / "yok.brep", "Böyle bir dosya ya da klasör yok"},
        {k.yol() / std::string("a\0b.step", 8), "dosya yolu geçersiz"},
        {k.yol() / std::string("a\0b.brep", 8), "dosya yolu geçersiz"},
    };
    for (const auto& [yol, beklenen] : durumlar) {
        auto r = o.ice_aktar(yol);
        ASSERT_FALSE(r) << yol;
        EXPECT_EQ(r.hata(), beklenen) << yol;
        once.ayni_mi(o, yol.string());
    }
    auto bozuk = o.ice_aktar(k / "bozuk.brep");
    ASSERT_FALSE(bozuk);
    // Only the prefix is compared, because the rest is the kernel's own text. rfind from position
    // 0 returns 0 exactly when the message starts with it.
    EXPECT_EQ(bozuk.hata().rfind("OCCT: ", 0), 0u) << bozuk.hata();
    once.ayni_mi(o, "three random bytes");
}

TEST(OturumDosya, SeyrekGigabaytlikBelgeOlmayanDosyaAcilmaz) {
    // Open reads the magic of a 1 GiB sparse file and stops there.
    GeciciKlasor k;
    dosyaya(k / "x.tvn", Baytlar{0});
    // Extending the file allocates no data blocks, so the test needs hardly any disk space for its
    // 1 073 741 824 bytes.
    fs::resize_file(k / "x.tvn", 1ull << 30);
    Oturum o = kutulu_oturum();
    const Durum once(o);
    const double rss = test_ortak::bellek("VmRSS:");
    // The peak is reset so that memory used by earlier tests does not count. What remains is the
    // growth during the open, which must stay below 100 MB, about a tenth of the file's size.
    test_ortak::tepeyi_sifirla();
    auto r = o.belge_ac(k / "x.tvn");
    EXPECT_LT(test_ortak::bellek("VmHWM:") - rss, 100e6);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata(), "dosya biçimi hatalı: Tavrin CAD dosyası değil");
    once.ayni_mi(o, "x.tvn");
}

TEST(OturumDosya, SonrakiGovdelerGelmedenKesilenYanitHicbirSeyiDegistirmez) {
    // The reader's answer stops in the middle of the bodies: the bodies already received are
    // discarded with the rest.
    GeciciKlasor k;
    step_yaz(kutular({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), k / "uc.step");
    Oturum o = kutulu_oturum();
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1, 2, 3));
    o.geri_al();
    const Durum once(o);
    okuyucu::Ayarlar kesik;
    // The setting makes the reader cut its answer short on purpose; the STEP file itself is valid
    // and holds three bodies.
    kesik.deneme = okuyucu::Deneme::KesikYanit;
    auto r = o.ice_aktar(k / "uc.step", kesik);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata(), okuyucu::kDurdu);
    once.ayni_mi(o, "second body");
    // Durum does not look at computed results, so this checks separately that no result of a
    // discarded body is left behind.
    EXPECT_EQ(o.parca_sonuclari.size(), o.belge.parcalar.size());
}

TEST(OturumDosya, IceAktarilanGovdelerKayittanSagKalir) {
    GeciciKlasor k;
    step_yaz(kutu_sekli(0, 4, 5, 6), k / "kutu.step");
    Oturum o = Oturum::yeni();
    ASSERT_TRUE(o.ice_aktar(k / "kutu.step"));
    ASSERT_TRUE(o.kaydet(k / "model.tvn"));

    auto okunan = dosya::dosya_oku(k / "model.tvn");
    ASSERT_TRUE(okunan);
    auto belge = dosya::oku_bellek(*okunan);
    ASSERT_TRUE(belge) << belge.hata().metin();
    Oturum acilan = Oturum::yeni();
    // Installing the document computes its parts, so the volume below, 4 × 5 × 6 = 120, comes from
    // the body stored in the file and not from the STEP source.
    acilan.belgeyi_kur(std::move(*belge), k / "model.tvn");
    ASSERT_EQ(acilan.belge.parcalar.size(), 1u);
    EXPECT_NEAR(hacim(acilan, acilan.belge.parcalar[0].kimlik), 120.0, 1e-6);
    // Both pointers are dereferenced to compare the bytes; the two sessions hold separate copies,
    // so their addresses differ.
    EXPECT_EQ(*acilan.belge.ekler[0], *o.belge.ekler[0]);
}

// ---- export

TEST(OturumDosya, GovdesizYaDaReddedilenTureDisaAktarma) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    *o.parca_ekle(std::nullopt);  // an empty part: no body
    o.degisti = false;
    // With the box hidden and the other part empty, nothing visible is left to export. The
    // snapshot is taken afterwards, as this call is itself a change.
    ASSERT_TRUE(o.parca_ayarla(o.belge.parcalar[0].kimlik, std::nullopt, std::nullopt, false));
    const Durum gizli(o);
    for (const char* ad : {"a.step", "a.tvn", "a.stl"}) {
        auto r = o.disa_aktar(k / ad);
        ASSERT_FALSE(r) << ad;
        EXPECT_EQ(r.hata(), "dışa aktarılacak gövde yok") << ad;
        gizli.ayni_mi(o, ad);
    }
    // An unknown kind is reported even though there is no body, so that check comes first. The
    // native kind is different: without a body a.tvn gets the missing body message, and only with
    // one the advice to use Save.
    auto tur_yok = o.disa_aktar(k / "a.xyz");
    ASSERT_FALSE(tur_yok);
    EXPECT_EQ(tur_yok.hata(), "desteklenmeyen dosya türü (STEP, IGES, STL veya BREP)");

    ASSERT_TRUE(o.parca_ayarla(o.belge.parcalar[0].kimlik, std::nullopt, std::nullopt, true));
    const Durum gorunur(o);
    auto yerel = o.disa_aktar(k / "a.TVN");
    ASSERT_FALSE(yerel);
    EXPECT_EQ(yerel.hata(), "Tavrin CAD biçimi için Kaydet'i kullanın");
    gorunur.ayni_mi(o, "native kind");
    auto nul = o.disa_aktar(k.yol() / std::string("a\0b.brep", 8));
    ASSERT_FALSE(nul);
    EXPECT_EQ(nul.hata(), "dosya yolu geçersiz");
    // None of the refused exports may leave a file behind, not even an empty or temporary one.
    EXPECT_TRUE(fs::is_empty(k.yol()));
}

TEST(OturumDosya, DisaAktarilanGovdelerHacimleriyleGeriGelir) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    oturum_yardim::ekle(
        o, std::nullopt,
        oturum_yardim::kutu(5, 5, 5, model::Islem::Ekle, oturum_yardim::eksen({100, 0, 0})));
    o.degisti = false;
    const Durum once(o);
    ASSERT_TRUE(o.disa_aktar(k / "iki.step"));
    once.ayni_mi(o, "STEP");
    // Hiding the second box leaves only the first for the BREP file, so its import gives one part
    // of 6000.
    ASSERT_TRUE(o.parca_ayarla(o.belge.parcalar[1].kimlik, std::nullopt, std::nullopt, false));
    ASSERT_TRUE(o.disa_aktar(k / "tek.brep"));

    Oturum geri = Oturum::yeni();
    auto iki = geri.ice_aktar(k / "iki.step");
    ASSERT_TRUE(iki) << iki.hata();
    ASSERT_EQ(*iki, 2u);
    EXPECT_NEAR(hacim(geri, geri.belge.parcalar[0].kimlik), 6000.0, 1e-6);
    EXPECT_NEAR(hacim(geri, geri.belge.parcalar[1].kimlik), 125.0, 1e-6);
    auto tek = geri.ice_aktar(k / "tek.brep");
    ASSERT_TRUE(tek) << tek.hata();
    ASSERT_EQ(*tek, 1u);
    EXPECT_NEAR(hacim(geri, geri.belge.parcalar[2].kimlik), 6000.0, 1e-6);

    // The second part is still hidden, so the combined shape holds one solid and not two.
    auto birlesik = o.birlesik_govde();
    ASSERT_TRUE(birlesik);
    EXPECT_EQ(om_govde_sayisi(birlesik->tutamak()), 1);
}

TEST(OturumDosya, StlSapmasiGovdeBoyutunuIzler) {
    // For a diagonal of 100 the expected value is half of 100 × 0.0015. The same rule would give
    // 0.000375 for 0.5 and 7.5 for 10 000, but 0.001 and 2.5 are expected, so the result is
    // bounded at both ends. Without a diagonal it is 0.025.
    const struct {
        std::optional<double> kosegen;
        double sapma;
    } durumlar[] = {{100.0, 0.075}, {0.5, 0.001}, {10'000.0, 2.5}, {std::nullopt, 0.025}};
    for (const auto& d : durumlar)
        EXPECT_NEAR(Oturum::stl_sapmasi(d.kosegen, 0.0015), d.sapma, 1e-12);
}

// Binary STL has an 80-byte header, a 4-byte little-endian triangle count and 50 bytes per
// triangle. A complete file with 12 triangles is therefore 84 + 600 = 684 bytes long.
std::uint32_t stl_ucgenleri(const fs::path& yol) {
    const Baytlar b = dosyadan(yol);
    EXPECT_GE(b.size(), 84u);
    // The failed EXPECT above does not stop the function, so this keeps the count from being read
    // past the end of a short file.
    if (b.size() < 84) return 0;
    const auto n = static_cast<std::uint32_t>(le_oku(b, 80, 4));
    EXPECT_EQ(b.size(), 84u + 50u * n);
    return n;
}

TEST(OturumDosya, StlDisaAktarmaIkiliVeKucukSapmadaDahaInce) {
    GeciciKlasor k;
    Oturum o = Oturum::yeni();
    // A cylinder, because its curved side needs more triangles as the deviation shrinks; the flat
    // faces of a box would not.
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::silindir(10, 20));
    ASSERT_TRUE(o.disa_aktar(k / "kaba.stl"));
    o.ag_carpani = 0.0001;
    ASSERT_TRUE(o.disa_aktar(k / "ince.stl"));
    const std::uint32_t kaba = stl_ucgenleri(k / "kaba.stl");
    EXPECT_GT(kaba, 0u);
    EXPECT_GT(stl_ucgenleri(k / "ince.stl"), kaba);
}

TEST(OturumDosya, OlmayanKlasoreDisaAktarma) {
    GeciciKlasor k;
    Oturum o = kutulu_oturum();
    const Durum once(o);
    const fs::path step = k / "yok" / "a.step";
    auto r = o.disa_aktar(step);
    ASSERT_FALSE(r);
    // The kernel's own text, as the bridge gives it for the same call.
    ASSERT_EQ(om_step_yaz(o.parca_sonuclari.begin()->second.govde->tutamak(), step.c_str()), 0);
    // The direct call just above failed in the same way and left its text as the last error.
    // Another kernel call in between could replace it.
    EXPECT_EQ(r.hata(), occ::son_hata());
    auto brep = o.disa_aktar(k / "yok" / "a.brep");
    ASSERT_FALSE(brep);
    // The BREP file gives the system's message and not the kernel's, so the two kinds fail along
    // different paths.
    EXPECT_EQ(brep.hata(), "Böyle bir dosya ya da klasör yok");
    once.ayni_mi(o, "missing folder");
}

// ---- document number

// Every created or installed document gets a number of its own; edits, undo, redo, save and
// import stay in the same document.
TEST(OturumBelgeNo, YeniVeKurulanBelgeNumaraAlirDuzenlemelerKorur) {
    GeciciKlasor k;
    const fs::path kaynak = k / "iki.step";
    step_yaz(kutular({{10, 10, 10}, {20, 10, 10}}), kaynak);

    Oturum o = Oturum::yeni();
    // A second session in the same process shows that numbers are not counted separately for each
    // session.
    const Oturum diger = Oturum::yeni();
    EXPECT_NE(o.belge_no, 0u);
    EXPECT_NE(o.belge_no, diger.belge_no);

    const std::uint64_t ilk = o.belge_no;
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1, 1, 1));
    o.geri_al();
    o.yinele();
    ASSERT_TRUE(o.ice_aktar(kaynak));
    ASSERT_TRUE(o.kaydet(k / "belge.tvn"));
    EXPECT_EQ(o.belge_no, ilk);

    // The content is the session's own document, unchanged, and it still gets a new number: the
    // number follows the act of installing, not the content.
    o.belgeyi_kur(o.belge, std::nullopt);
    const std::uint64_t kurulan = o.belge_no;
    EXPECT_NE(kurulan, ilk);
    EXPECT_NE(kurulan, diger.belge_no);
    o.yeni_belge();
    EXPECT_NE(o.belge_no, kurulan);
    EXPECT_NE(o.belge_no, ilk);
}

}  // namespace
