// The file dialog layer: dialog requests per operation, zenity's argument vector, and the
// runner against small scripts standing in for zenity (output, cancel, failures). Also the file
// stem and extension rules of the document commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "kabuk/belge_komutlari.h"
#include "kabuk/dosya_secici.h"
#include "test_ortami.h"

namespace fs = std::filesystem;

namespace {

using Suzgecler = std::vector<DosyaSuzgeci>;

// ============================================================================================
// Requests
// ============================================================================================

TEST(KomutIstek, IslemBasinaPencere) {
    struct Durum {
        YolIslemi islem;
        std::string ad;
        // In order: whether the dialog saves, its filters, and the default file name, which is
        // empty for dialogs that open or import.
        DosyaIstegi beklenen;
    };
    // Only '/' is replaced in the default name; quotes and "$(x)" stay, since the name is not
    // passed through a shell. The name "/" alone becomes "_" and still gets its extension. Export
    // suggests ".step", the type of its first filter.
    const Durum durumlar[] = {
        {YolIslemi::Ac, "Adsız",
         {false,
          Suzgecler{{"Bütün modeller", {"tvn", "step", "stp", "iges", "igs"}},
                    {"Tavrin CAD", {"tvn"}},
                    {"STEP", {"step", "stp"}},
                    {"IGES", {"iges", "igs"}}},
          std::nullopt}},
        {YolIslemi::FarkliKaydet, "Adsız", {true, Suzgecler{{"Tavrin CAD", {"tvn"}}}, "Adsız.tvn"}},
        {YolIslemi::FarkliKaydet, "MODEL", {true, Suzgecler{{"Tavrin CAD", {"tvn"}}}, "MODEL.tvn"}},
        {YolIslemi::IceAktar, "x",
         {false, Suzgecler{{"STEP / IGES", {"step", "stp", "iges", "igs"}}, {"BREP", {"brep"}}},
          std::nullopt}},
        {YolIslemi::DisaAktar, "kutu",
         {true, Suzgecler{{"STEP", {"step"}}, {"IGES", {"igs"}}, {"STL", {"stl"}}}, "kutu.step"}},
        // a document name is no path: its '/' becomes '_' in the default file name
        {YolIslemi::FarkliKaydet, "a/b \"c\" $(x)",
         {true, Suzgecler{{"Tavrin CAD", {"tvn"}}}, "a_b \"c\" $(x).tvn"}},
        {YolIslemi::DisaAktar, "/", {true, Suzgecler{{"STEP", {"step"}}, {"IGES", {"igs"}}, {"STL", {"stl"}}}, "_.step"}},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(belge_komutlari::istek(d.ad, d.islem), d.beklenen)
            << static_cast<int>(d.islem) << " " << d.ad;
}

TEST(KomutIstek, DosyaKokuVeUzanti) {
    struct Durum {
        std::string yol, kok;
        bool uzantili;
    };
    // A dot counts as the start of an extension unless it is the first character, so "model." has
    // one, though empty, and ".bashrc" has none. Paths ending in a slash or ".." have no stem.
    // Each invalid byte becomes its own U+FFFD, so two bytes give two.
    const Durum durumlar[] = {
        {"/a/parca.tvn", "parca", true},
        {"/a/a.b.tvn", "a.b", true},
        {"MODEL.STEP", "MODEL", true},
        {"/ev/.bashrc", ".bashrc", false},
        {"/ev/parca", "parca", false},
        {"model.", "model", true},
        {"/x/y/", "", false},
        {"/", "", false},
        {"/x/..", "", false},
        {"..", "", false},
        {"/d/çıktı parça.tvn", "çıktı parça", true},
        {std::string("/d/k\xff\xfe.step"), "k\xEF\xBF\xBD\xEF\xBF\xBD", true},
    };
    for (const Durum& d : durumlar) {
        EXPECT_EQ(belge_komutlari::kok(d.yol), d.kok) << d.yol;
        EXPECT_EQ(belge_komutlari::uzantili(d.yol), d.uzantili) << d.yol;
    }
    // The extension is added only where uzantili() is false and never replaces one. "model." and
    // "x.STEP" therefore come back unchanged, while ".bashrc" becomes ".bashrc.tvn".
    EXPECT_EQ(belge_komutlari::uzanti_ekle("/d/parca", "tvn"), fs::path("/d/parca.tvn"));
    EXPECT_EQ(belge_komutlari::uzanti_ekle("/d/.bashrc", "tvn"), fs::path("/d/.bashrc.tvn"));
    EXPECT_EQ(belge_komutlari::uzanti_ekle("/d/model.", "tvn"), fs::path("/d/model."));
    EXPECT_EQ(belge_komutlari::uzanti_ekle("/d/x.STEP", "step"), fs::path("/d/x.STEP"));
}

// ============================================================================================
// Argument vector and answer
// ============================================================================================

TEST(KomutZenity, KaydetmeArgumanlari) {
    const DosyaIstegi istek = belge_komutlari::istek("Adsız", YolIslemi::FarkliKaydet);
    // With a window id the dialog is made modal and attached to that window; without one, as in
    // the second check, both arguments are left out. Each extension is listed in lower and upper
    // case.
    EXPECT_EQ(zenity::argumanlar(istek, 4242),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--filename=Adsız.tvn",
                                        "--file-filter=Tavrin CAD | *.tvn *.TVN", "--modal",
                                        "--attach=4242"}));
    EXPECT_EQ(zenity::argumanlar(istek, std::nullopt),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--filename=Adsız.tvn",
                                        "--file-filter=Tavrin CAD | *.tvn *.TVN"}));
}

TEST(KomutZenity, AcmaArgumanlari) {
    // Opening adds neither "--save" nor "--filename", and the filters keep the order of the
    // request.
    EXPECT_EQ(zenity::argumanlar(belge_komutlari::istek("Adsız", YolIslemi::Ac), std::nullopt),
              (std::vector<std::string>{
                  "--file-selection",
                  "--file-filter=Bütün modeller | *.tvn *.TVN *.step *.STEP *.stp *.STP *.iges "
                  "*.IGES *.igs *.IGS",
                  "--file-filter=Tavrin CAD | *.tvn *.TVN",
                  "--file-filter=STEP | *.step *.STEP *.stp *.STP",
                  "--file-filter=IGES | *.iges *.IGES *.igs *.IGS"}));
}

// Builds a wait status as Linux encodes it, with the exit code in bits 8 to 15: code 5 gives 5 <<
// 8 = 1280. A raw value such as 9 has those bits clear and means death by that signal.
int cikis(int kod) { return kod << 8; }

TEST(KomutZenity, Cevap) {
    using Yol = std::optional<fs::path>;
    // Folds the three outcomes into one comparable value: a path, an empty optional for a cancel,
    // and "<hata>" for a failure, so that a failure cannot pass for a cancel.
    auto yol = [](const SecimSonucu& s) { return s ? *s : Yol(fs::path("<hata>")); };
    EXPECT_EQ(yol(zenity::sonuc(cikis(0), "/d/a b.tvn\n")), Yol("/d/a b.tvn"));
    // A file name may itself end in a newline, so only the one that ends the output is removed.
    EXPECT_EQ(yol(zenity::sonuc(cikis(0), "/d/x\n\n")), Yol("/d/x\n"));  // one newline only
    EXPECT_EQ(yol(zenity::sonuc(cikis(0), "/d/y")), Yol("/d/y"));
    // Success without a path is treated as a cancel, not as an empty path.
    for (const char* bos : {"", "\n"}) EXPECT_EQ(yol(zenity::sonuc(cikis(0), bos)), Yol());
    // Exit code 1 is a cancel even if a path was printed; the code is looked at before the output.
    EXPECT_EQ(yol(zenity::sonuc(cikis(1), "/d/a.tvn\n")), Yol());
    // Other exit codes are failures, and the code goes into the message.
    const SecimSonucu bes = zenity::sonuc(cikis(5), "");
    ASSERT_FALSE(bes);
    EXPECT_EQ(bes.hata(), "Dosya seçme penceresi açılamadı: çıkış kodu 5");
    const SecimSonucu sinyal = zenity::sonuc(9, "");  // terminated by SIGKILL
    ASSERT_FALSE(sinyal);
    EXPECT_EQ(sinyal.hata(), "Dosya seçme penceresi açılamadı: sinyal 9");
}

// ============================================================================================
// The runner against scripts
// ============================================================================================

class KomutZenitySurec : public ::testing::Test {
protected:
    // An executable script in the temporary folder.
    std::string betik(const std::string& ad, const std::string& govde) {
        const fs::path yol = klasor / ad;
        // The temporary stream is closed at the end of this statement, so the script is fully
        // written before it is made executable and run.
        std::ofstream(yol) << "#!/bin/sh\n" << govde;
        ::chmod(yol.c_str(), 0755);
        return yol.string();
    }
    // The arguments the last run of the argument-printing script received.
    std::vector<std::string> alinan() const {
        std::ifstream d(klasor / "argv", std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string s((std::istreambuf_iterator<char>(d)), {});
        std::vector<std::string> a;
        std::size_t bas = 0;
        // Each argument ends with a NUL byte, which no argument can contain: "a\0b\0" gives "a"
        // and "b". Empty arguments and ones with spaces or newlines survive as well.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == '\0') {
                a.push_back(s.substr(bas, i - bas));
                bas = i + 1;
            }
        return a;
    }

    // Must be declared before klasor, because members are initialised in order of declaration and
    // klasor reads its path.
    GeciciKlasor gecici_{"zenity"};
    const fs::path klasor = gecici_.yol();
};

TEST_F(KomutZenitySurec, ArgumanlarKabuksuzUlasir) {
    // The script writes its arguments to "argv" in its own folder, where alinan() finds them, and
    // exits with 1 so that the same run also tests a cancel. Each run overwrites that file.
    const std::string yazici =
        betik("yazici", "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$(dirname \"$0\")/argv\"\n"
                        "exit 1\n");
    ZenitySecici z(yazici);
    const DosyaIstegi istek = belge_komutlari::istek("a/b \"c\" $(x)", YolIslemi::FarkliKaydet);
    const SecimSonucu s = z.sec(istek, 77);
    ASSERT_TRUE(s);
    EXPECT_FALSE(*s);  // exit 1: a cancel
    const std::vector<std::string> a = alinan();
    // The received arguments match the built ones exactly, so no shell has split or expanded them;
    // "$(x)" arrives as plain text.
    EXPECT_EQ(a, zenity::argumanlar(istek, 77));
    EXPECT_NE(std::find(a.begin(), a.end(), "--filename=a_b \"c\" $(x).tvn"), a.end());
    for (const std::string& x : a) {
        // rfind with position 0 tests only the start of the string, so these two lines say that no
        // argument begins with the given prefix.
        EXPECT_EQ(x.rfind("--title", 0), std::string::npos);
        EXPECT_EQ(x.rfind("--filename=/", 0), std::string::npos);
    }
    // an open request: no --save
    ASSERT_TRUE(z.sec(belge_komutlari::istek("Adsız", YolIslemi::Ac), std::nullopt));
    // Reads the file again, since the second run has replaced the arguments of the first.
    const std::vector<std::string> b = alinan();
    EXPECT_EQ(std::count(b.begin(), b.end(), "--save"), 0);
    EXPECT_EQ(std::count_if(b.begin(), b.end(),
                            [](const std::string& x) { return x.rfind("--file-filter=", 0) == 0; }),
              4);
}

TEST_F(KomutZenitySurec, CiktiVeCikisKodlari) {
    const DosyaIstegi istek = belge_komutlari::istek("Adsız", YolIslemi::Ac);
    // A path with a space and non-ASCII letters, to show that the output comes through byte for
    // byte.
    const std::string secilen = (klasor / "çıktı parça.tvn").string();
    struct Durum {
        std::string govde;
        std::optional<fs::path> yol;  // when the run answers a path or a cancel
        std::string hata;             // else the failure text
    };
    // An exit code of 5 wins over the path that was printed before it. In the signal case the
    // shell kills itself, so the runner sees a signal and not an exit code. The last case writes
    // more than a pipe usually holds, which would stall a child whose error output nobody reads.
    const Durum durumlar[] = {
        {"printf '%s\\n' '" + secilen + "'\n", fs::path(secilen), ""},
        {"exit 1\n", std::nullopt, ""},
        {"exit 0\n", std::nullopt, ""},
        {"printf '/x/y.tvn\\n'; exit 5\n", std::nullopt,
         "Dosya seçme penceresi açılamadı: çıkış kodu 5"},
        {"kill -9 $$\n", std::nullopt, "Dosya seçme penceresi açılamadı: sinyal 9"},
        // a megabyte on standard error is thrown away without blocking the child
        {"head -c 1048576 /dev/zero >&2\nprintf '/d/a.step\\n'\n", fs::path("/d/a.step"), ""},
    };
    int i = 0;
    for (const Durum& d : durumlar) {
        // Numbers the scripts 0.sh, 1.sh and so on, so that no case overwrites the script of
        // another.
        std::string ad = std::to_string(i++);
        ad += ".sh";
        ZenitySecici z(betik(ad, d.govde));
        const SecimSonucu s = z.sec(istek, std::nullopt);
        // An empty failure text marks a case that must yield an answer, either a path or a cancel.
        if (d.hata.empty()) {
            ASSERT_TRUE(s) << d.govde << ": " << s.hata();
            EXPECT_EQ(*s, d.yol) << d.govde;
        } else {
            ASSERT_FALSE(s) << d.govde;
            EXPECT_EQ(s.hata(), d.hata);
        }
    }
}

TEST_F(KomutZenitySurec, ProgramYok) {
    // One program is given as a path, the other as a bare name that has to be looked up in PATH.
    // Both must report the system's own reason for the failed start, not an exit code from a child
    // that could not run the program.
    for (const std::string& program : {(klasor / "yok").string(), std::string("tavrin-olmayan-program")}) {
        ZenitySecici z(program);
        const SecimSonucu s = z.sec(belge_komutlari::istek("Adsız", YolIslemi::Ac), std::nullopt);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.hata(), "Dosya seçme penceresi açılamadı: Böyle bir dosya ya da klasör yok");
    }
}

}  // namespace
