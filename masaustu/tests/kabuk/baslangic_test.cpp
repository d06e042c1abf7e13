// Settings folder and projection file, window icon and title.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ayarlar.h"
#include "kabuk/pencere.h"
#include "test_ortami.h"

namespace fs = std::filesystem;

namespace {

// A fresh temporary folder per test, entered as the current folder.
class AyarDosyasi : public ::testing::Test {
protected:
    // The current folder belongs to the whole process, so the old one is saved before the change
    // and TearDown puts it back for later tests.
    void SetUp() override {
        eski_ = fs::current_path();
        fs::current_path(klasor_);
    }
    void TearDown() override { fs::current_path(eski_); }
    // Asks for the path at call time, so a test must set its environment variables first. The
    // folders are made beforehand because ofstream creates none, and the temporary stream closes
    // at the end of the statement, so the content is on disk before any read.
    void yaz(const std::string& icerik) {
        fs::create_directories(ayarlar::perspektif_yolu().parent_path());
        std::ofstream(ayarlar::perspektif_yolu(), std::ios::binary) << icerik;
    }
    // A file that can't be opened gives an empty string, not an error.
    std::string oku() {
        std::ifstream d(ayarlar::perspektif_yolu(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(d)), std::istreambuf_iterator<char>());
    }

    // Must stay above klasor_: members are initialised in declaration order, and klasor_ takes its
    // value from this one.
    GeciciKlasor gecici_{"ayar"};
    const fs::path klasor_ = gecici_.yol();
    fs::path eski_;
};

}  // namespace

TEST_F(AyarDosyasi, KlasorYolu) {
    struct Durum {
        const char *appdata, *xdg, *home;
        fs::path beklenen;  // relative: under the current folder
    };
    // The rows fix the order of choice: APPDATA, then XDG_CONFIG_HOME, then .config under HOME,
    // then the current folder. An empty value counts as unset, and a relative XDG_CONFIG_HOME such
    // as "goreli" is passed over in favour of HOME.
    const Durum durumlar[] = {
        {"/x", "/c", "/h", "/x/TavrinCAD/perspektif"},
        {nullptr, "/c", "/h", "/c/TavrinCAD/perspektif"},
        {"", "/c", "/h", "/c/TavrinCAD/perspektif"},
        {nullptr, nullptr, "/h", "/h/.config/TavrinCAD/perspektif"},
        {nullptr, "", "/h", "/h/.config/TavrinCAD/perspektif"},
        {nullptr, "goreli", "/h", "/h/.config/TavrinCAD/perspektif"},
        {nullptr, "/c", nullptr, "/c/TavrinCAD/perspektif"},
        {nullptr, nullptr, nullptr, "TavrinCAD/perspektif"},
        {nullptr, nullptr, "", "TavrinCAD/perspektif"},
    };
    for (const Durum& d : durumlar) {
        Ortam a("APPDATA", d.appdata), x("XDG_CONFIG_HOME", d.xdg), h("HOME", d.home);
        // The last two rows fall back to the current folder, which SetUp made klasor_, so their
        // expected path is joined to it.
        const fs::path beklenen = d.beklenen.is_absolute() ? d.beklenen : klasor_ / d.beklenen;
        EXPECT_EQ(fs::absolute(ayarlar::perspektif_yolu()).lexically_normal(), beklenen)
            << (d.appdata ? d.appdata : "-") << " " << (d.xdg ? d.xdg : "-") << " "
            << (d.home ? d.home : "-");
    }
    EXPECT_FALSE(fs::exists(klasor_ / "TavrinCAD"));  // finding the path creates nothing
}

TEST_F(AyarDosyasi, DosyaIcerigi) {
    Ortam a("APPDATA", klasor_.c_str());
    struct Durum {
        std::string icerik;
        bool perspektif;
    };
    // Only a single "1" with optional whitespace around it means true. The row with a zero byte
    // passes its length, since a plain literal would stop at that byte and become "1". The 100000
    // spaces show that leading whitespace is skipped however long it is.
    const Durum durumlar[] = {
        {"1", true},
        {"1\n", true},
        {" 1 ", true},
        {"\t1\r\n", true},
        {"0", false},
        {"11", false},
        {"yes", false},
        {"", false},
        {"\xFF\xFE", false},
        {"1\xFF", false},
        {"1 1", false},
        {std::string("1\0", 2), false},
        {std::string(100000, ' ') + "1", true},
        {std::string(100000, 'x'), false},
    };
    for (const auto& d : durumlar) {
        yaz(d.icerik);
        // Only the first 10 bytes go into the message, which keeps the 100000-byte rows from
        // flooding the output.
        EXPECT_EQ(ayarlar::perspektif_oku(), d.perspektif) << "içerik: " << d.icerik.substr(0, 10);
    }
}

TEST_F(AyarDosyasi, DosyaYokVeyaKlasor) {
    Ortam a("APPDATA", klasor_.c_str());
    EXPECT_FALSE(ayarlar::perspektif_oku());
    fs::create_directories(ayarlar::perspektif_yolu());  // a folder where the file should be
    EXPECT_FALSE(ayarlar::perspektif_oku());
}

TEST_F(AyarDosyasi, YazmaKlasorleriKurarVeGeriOkunur) {
    // With both variables null the path falls to HOME, where .config doesn't exist yet, so the
    // write has to create two levels of folders.
    Ortam a("APPDATA", nullptr), x("XDG_CONFIG_HOME", nullptr);
    Ortam h("HOME", (klasor_ / "ev").c_str());
    fs::create_directories(klasor_ / "ev");
    ayarlar::perspektif_yaz(true);
    EXPECT_EQ(ayarlar::perspektif_yolu(), klasor_ / "ev/.config/TavrinCAD/perspektif");
    EXPECT_EQ(oku(), "1");
    EXPECT_TRUE(ayarlar::perspektif_oku());
    ayarlar::perspektif_yaz(false);
    // The second write replaces the first; appending would give "10".
    EXPECT_EQ(oku(), "0");
    EXPECT_FALSE(ayarlar::perspektif_oku());
}

TEST_F(AyarDosyasi, SaltOkunurKlasoreYazmaSessizdir) {
    if (::geteuid() == 0) {
        // root writes through permission bits: make the folder's place a file instead
        Ortam a("APPDATA", (klasor_ / "dosya").c_str());
        // No folder can be created beneath a regular file, so the write fails even for root.
        std::ofstream(klasor_ / "dosya") << "x";
        ayarlar::perspektif_yaz(true);  // neither throws nor reports
        EXPECT_FALSE(ayarlar::perspektif_oku());
        return;
    }
    Ortam a("APPDATA", (klasor_ / "kilitli").c_str());
    fs::create_directories(klasor_ / "kilitli");
    // Without the write bit nothing can be created inside, while the execute bit still lets the
    // read look up the path.
    fs::permissions(klasor_ / "kilitli", fs::perms::owner_read | fs::perms::owner_exec);
    ayarlar::perspektif_yaz(true);
    EXPECT_FALSE(ayarlar::perspektif_oku());
}

TEST(Simge, Pikseller) {
    const auto p = pencere_simgesi();
    // Stops the test on a wrong size, because the lookups below index without a bounds check.
    ASSERT_EQ(p.size(), 64u * 64u * 4u);
    using R = std::array<int, 4>;
    // Rows are stored top to bottom with four values per pixel: (32, 9) starts at (9 * 64 + 32) *
    // 4 = 2432.
    auto piksel = [&](int x, int y) {
        const auto* q = &p[(y * 64 + x) * 4];
        return R{q[0], q[1], q[2], q[3]};
    };
    const R ust{120, 170, 230, 255}, sol{60, 110, 190, 255}, sag{40, 80, 150, 255}, bos{0, 0, 0, 0};
    struct Durum {
        int x, y;
        R renk;
    };
    // Points sit in pairs on either side of an edge: y 8 and 9 at the top, x 57 and 58 at the
    // right, y 59 and 60 at the bottom, and x 31 and 32 where sol meets sag.
    const Durum durumlar[] = {
        {32, 9, ust},  {32, 8, bos},  {7, 34, sol},  {57, 34, sag}, {58, 34, bos}, {32, 33, ust},
        {31, 34, sol}, {32, 34, sag}, {31, 59, sol}, {32, 59, sag}, {32, 60, bos},
    };
    for (const auto& d : durumlar) EXPECT_EQ(piksel(d.x, d.y), d.renk) << d.x << "," << d.y;
    // The box starts inverted so that the first visible pixel sets all four bounds; a fully
    // transparent image would leave 64 and -1 and fail. It also catches stray pixels that the
    // table above doesn't sample.
    int x0 = 64, x1 = -1, y0 = 64, y1 = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (piksel(x, y)[3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    EXPECT_EQ(x0, 7);
    EXPECT_EQ(x1, 57);
    EXPECT_EQ(y0, 9);
    EXPECT_EQ(y1, 59);
}

TEST(Baslik, Metinler) {
    EXPECT_EQ(pencere_basligi("Adsız", false), "Adsız \xE2\x80\x94 Tavrin CAD");
    // The star goes between the name and the dash, which is written as its three UTF-8 bytes.
    EXPECT_EQ(pencere_basligi("Adsız", true), "Adsız * \xE2\x80\x94 Tavrin CAD");
    EXPECT_EQ(pencere_basligi("kutu", false), "kutu \xE2\x80\x94 Tavrin CAD");
}

TEST(Baslik, UzunAdKarakterSinirindaKesilir) {
    // Built in a loop because the repeat constructor takes one char and "ş" is two bytes, so s200
    // holds 200 characters in 400 bytes.
    const std::string a200(200, 'a'), s200 = [] {
        std::string s;
        for (int i = 0; i < 200; ++i) s += "ş";
        return s;
    }();
    struct Durum {
        std::string ad, beklenen;
    };
    // The limit is 200 characters, not bytes, and the ellipsis comes on top of it. In the "€x"
    // row, 199 letters and the three-byte "€" make 200, so only "x" is dropped. An invalid byte
    // counts as one character and is kept as it is.
    const Durum durumlar[] = {
        {"", ""},
        {a200, a200},                               // exactly the limit: unchanged
        {a200 + "b", a200 + "…"},                   // one more: cut with the ellipsis
        {s200, s200},                               // two-byte characters count once
        {s200 + "ğ", s200 + "…"},                   // never cut inside a character
        {std::string(199, 'a') + "€x", std::string(199, 'a') + "€…"},
        {std::string(199, 'a') + "\xFF\xFE", std::string(199, 'a') + "\xFF…"},  // ill-formed
    };
    for (const Durum& d : durumlar) EXPECT_EQ(kisa_ad(d.ad), d.beklenen) << d.ad.size();

    // a name of 32 MiB gives a title of 200 characters and the ellipsis, not the whole name
    const std::string dev(std::size_t{32} << 20, 'x');
    // The name is cut before the star and the program name are added, so a long name can't push
    // them out.
    EXPECT_EQ(pencere_basligi(dev, true), std::string(200, 'x') + "… * \xE2\x80\x94 Tavrin CAD");
}
