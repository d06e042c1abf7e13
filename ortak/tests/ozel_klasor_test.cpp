// Saving into the settings folder on a real file system: what counts as private, what a save
// leaves behind, and that nothing is written through a planted link.
#include "ozel_klasor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "gecici_klasor.h"

namespace fs = std::filesystem;
using ozel_klasor::Saklama;

namespace {

std::string oku(const fs::path& yol) {
    std::ifstream d(yol, std::ios::binary);
    return {std::istreambuf_iterator<char>(d), {}};
}

void yaz(const fs::path& yol, std::string_view metin) {
    std::ofstream(yol, std::ios::binary) << metin;
}

std::set<std::string> icerik(const fs::path& klasor) {
    std::set<std::string> s;
    for (const auto& g : fs::directory_iterator(klasor)) s.insert(g.path().filename().string());
    return s;
}

unsigned kip(const fs::path& yol) {
    struct stat s {};
    return ::lstat(yol.c_str(), &s) == 0 ? s.st_mode & 07777 : 07777;
}

TEST(OzelKlasor, KlasorunDurumunaGore) {
    const test_ortak::GeciciKlasor tmp;
    const fs::path klasor = tmp / "ayar", dosya = klasor / "perspektif";
    const fs::path hedef = tmp / "kurban", baska = tmp / "baska";
    struct Durum {
        const char* ne;
        std::function<void()> hazirla;
        Saklama beklenen;
    };
    // The folder made with mode `k`.
    const auto kipli = [&](unsigned k) {
        return [&, k] {
            fs::create_directory(klasor);
            fs::permissions(klasor, fs::perms(k));
        };
    };
    const Durum durumlar[] = {
        {"yok: kurulur", [] {}, Saklama::Yazildi},
        {"0700", kipli(0700), Saklama::Yazildi},
        {"0755", kipli(0755), Saklama::Yazildi},
        {"0777 bağlantılı",
         [&] {
             kipli(0777)();
             fs::create_symlink(hedef, dosya);
         },
         Saklama::Guvensiz},
        {"0770", kipli(0770), Saklama::Guvensiz},
        {"0702 (yalnız başkaları yazar)", kipli(0702), Saklama::Guvensiz},
        {"klasörün yerinde bağlantı",
         [&] {
             fs::create_directory(baska);
             fs::create_directory_symlink(baska, klasor);
         },
         Saklama::Guvensiz},
        {"klasörün yerinde dosya", [&] { yaz(klasor, "x"); }, Saklama::Yazilamadi},
    };
    for (const Durum& d : durumlar) {
        fs::remove_all(klasor);
        fs::remove_all(baska);
        yaz(hedef, "kurbanın verisi");
        d.hazirla();
        EXPECT_EQ(ozel_klasor::kaydet(dosya, std::string_view("1")), d.beklenen) << d.ne;
        EXPECT_EQ(oku(hedef), "kurbanın verisi") << d.ne;
        if (d.beklenen == Saklama::Yazildi) {
            EXPECT_EQ(oku(dosya), "1") << d.ne;
            EXPECT_EQ(kip(dosya), 0600u) << d.ne;
            EXPECT_EQ(icerik(klasor), std::set<std::string>{"perspektif"}) << d.ne;
        } else if (fs::is_directory(baska)) {
            EXPECT_TRUE(fs::is_empty(baska)) << d.ne;
        }
    }
}

TEST(OzelKlasor, BaglantiDegilDosyaYenilenir) {
    // In a private folder a link can only be this user's own; the save replaces the link itself
    // and never writes through it.
    const test_ortak::GeciciKlasor tmp;
    const fs::path klasor = tmp / "ayar", hedef = tmp / "kurban";
    fs::create_directory(klasor);
    yaz(hedef, "kurbanın verisi");
    fs::create_symlink(hedef, klasor / "perspektif");
    EXPECT_EQ(ozel_klasor::kaydet(klasor / "perspektif", std::string_view("0")), Saklama::Yazildi);
    EXPECT_EQ(oku(hedef), "kurbanın verisi");
    EXPECT_FALSE(fs::is_symlink(klasor / "perspektif"));
    EXPECT_EQ(oku(klasor / "perspektif"), "0");
}

TEST(OzelKlasor, YarimKalanKayitTemizlenir) {
    const test_ortak::GeciciKlasor tmp;
    const fs::path klasor = tmp / "ayar";
    fs::create_directory(klasor);
    yaz(klasor / "perspektif.yaziliyor", "yarım");
    EXPECT_EQ(ozel_klasor::kaydet(klasor / "perspektif", std::string_view("1")), Saklama::Yazildi);
    EXPECT_EQ(icerik(klasor), std::set<std::string>{"perspektif"});
}

TEST(OzelKlasor, IcerikGuvensizDerseHicbirSeyYazilmaz) {
    const test_ortak::GeciciKlasor tmp;
    const fs::path dosya = tmp / "ayar" / "hesap.json";
    int verilen = -1;
    EXPECT_EQ(ozel_klasor::kaydet(dosya,
                                  [&](int klasor) -> std::optional<std::string> {
                                      verilen = klasor;
                                      return std::nullopt;
                                  }),
              Saklama::Guvensiz);
    EXPECT_GE(verilen, 0);
    EXPECT_TRUE(fs::is_empty(tmp / "ayar"));
    EXPECT_EQ(kip(tmp / "ayar"), 0700u);
}

}  // namespace
