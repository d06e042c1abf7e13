// The account file on a real file system: its exact layout, modes, atomic replacement, the
// encrypted token and its key file, every kind of damaged or odd file, and what the start-up
// refresh does with each.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <set>

#include "ayarlar.h"
#include "dosya_ucu.h"
#include "jeton_koruma.h"
#include "siradan_kullanici.h"
#include "web_ortami.h"

using namespace web_test;

namespace {

unsigned kip(const fs::path& yol) {
    struct stat s {};
    if (::stat(yol.c_str(), &s) != 0) return 07777;
    return s.st_mode & 07777;
}

std::set<std::string> icerik(const fs::path& klasor) {
    std::set<std::string> s;
    for (const auto& g : fs::directory_iterator(klasor)) s.insert(g.path().filename().string());
    return s;
}

// The token protected with the key file of the folder `klasor`.
std::optional<std::string> koru(std::string_view jeton, const fs::path& klasor) {
    DosyaUcu k(::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return jeton_koruma::koru(jeton, k.fd());
}

// The value stored in "jeton" of a saved file.
std::string saklanan(const std::string& metin) {
    static const std::regex r("\"jeton\": \"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(metin, m, r) ? m.str(1) : "";
}

class HesapDosya : public WebTest {
protected:
    // The start-up: state from the file, then the refresh.
    Paylasilan<Hesap> baslat(const SunucuAyarlari& a) {
        auto h = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(dosya));
        hesap::yenile(h, a, sayac.uyandirici);
        return h;
    }
};

TEST_F(HesapDosya, BosKayitDuzeni) {
    hesap::kaydet(dosya, {});
    EXPECT_EQ(dosya_metni(dosya), "{\n  \"jeton\": null,\n  \"eposta\": null\n}");
    EXPECT_EQ(dosya_metni(dosya).size(), 37u);
    // a save without a token makes no key
    EXPECT_EQ(icerik(klasor), (std::set<std::string>{"hesap.json"}));
    hesap::kaydet(dosya, Kayit{std::nullopt, "a@b.c"});
    EXPECT_EQ(dosya_metni(dosya), "{\n  \"jeton\": null,\n  \"eposta\": \"a@b.c\"\n}");
}

TEST_F(HesapDosya, JetonSifreliSaklanir) {
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    const std::string metin = dosya_metni(dosya);
    EXPECT_TRUE(std::regex_match(
        metin,
        std::regex("\\{\n  \"jeton\": \"[A-Za-z0-9+/]{44}\",\n  \"eposta\": \"a@b.c\"\n\\}")))
        << metin;
    EXPECT_EQ(metin.find("tok-1"), std::string::npos);
    EXPECT_EQ(dosya_metni(klasor / "hesap.anahtar").find("tok-1"), std::string::npos);
    auto k = hesap::kayit_oku(dosya);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k, (Kayit{"tok-1", "a@b.c"}));
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    EXPECT_NE(saklanan(dosya_metni(dosya)), saklanan(metin));  // a fresh nonce every time
    EXPECT_EQ(hesap::kayit_oku(dosya).deger().jeton, "tok-1");
}

TEST_F(HesapDosya, KiplerVeGeciciDosyaYok) {
    ASSERT_FALSE(fs::exists(klasor));
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    EXPECT_EQ(kip(klasor), 0700u);
    EXPECT_EQ(kip(dosya), 0600u);
    EXPECT_EQ(kip(klasor / "hesap.anahtar"), 0600u);
    EXPECT_EQ(fs::file_size(klasor / "hesap.anahtar"), 32u);
    hesap::kaydet(dosya, {});
    EXPECT_EQ(icerik(klasor), (std::set<std::string>{"hesap.json", "hesap.anahtar"}));

    // the folder made by the projection setting is private too
    fs::remove_all(klasor);
    ayarlar::perspektif_yaz(true);
    EXPECT_EQ(kip(klasor), 0700u);
    hesap::kaydet(dosya, Kayit{"tok-1", std::nullopt});
    EXPECT_EQ(kip(klasor), 0700u);
    EXPECT_EQ(kip(dosya), 0600u);

    // an existing folder keeps its mode
    fs::remove_all(klasor);
    fs::create_directory(klasor);
    fs::permissions(klasor, fs::perms(0755));
    hesap::kaydet(dosya, Kayit{"tok-1", std::nullopt});
    EXPECT_EQ(kip(klasor), 0755u);
    EXPECT_EQ(kip(dosya), 0600u);
}

TEST_F(HesapDosya, DuzJetonVeFazlaUyeOkunur) {
    fs::create_directories(klasor);
    yaz(dosya, R"({"jeton":"tok-1","eposta":"a@b.c","x":[1]})");
    const Hesap h = hesap::dosyadan(dosya);
    EXPECT_EQ(h.kayit, (Kayit{"tok-1", "a@b.c"}));
    EXPECT_FALSE(h.mesaj);
    EXPECT_FALSE(h.islemde);
    hesap::kaydet(dosya, h.kayit);
    const std::string metin = dosya_metni(dosya);
    EXPECT_EQ(metin.find("tok-1"), std::string::npos);
    EXPECT_EQ(metin.find("\"x\""), std::string::npos);
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-1", "a@b.c"}));
    // any member order
    yaz(dosya, R"( {"eposta":"a@b.c", "jeton":"tok-2"} )");
    EXPECT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-2", "a@b.c"}));
}

TEST_F(HesapDosya, JetonsuzKayitYenilenmez) {
    fs::create_directories(klasor);
    for (const char* metin : {R"({"eposta":"a@b.c"})", R"({"jeton":null,"eposta":"a@b.c"})"}) {
        yaz(dosya, metin);
        auto h = baslat(ayarlar());
        EXPECT_EQ(kopya(h).kayit, (Kayit{std::nullopt, "a@b.c"})) << metin;
        EXPECT_FALSE(kopya(h).islemde);
        EXPECT_FALSE(kopya(h).mesaj);
    }
    EXPECT_TRUE(isciler_bitti());
    EXPECT_TRUE(sunucu.istekler().empty());
}

TEST_F(HesapDosya, BozukDosyalar) {
    fs::create_directories(klasor);
    const std::string bozuklar[] = {"5",
                                    "[]",
                                    R"({"jeton":"a")",
                                    R"({"jeton":5})",
                                    R"({"eposta":["a"]})",
                                    R"({"jeton":"a","jeton":"b"})",
                                    R"({"eposta":"a","eposta":"a"})",
                                    R"({"jeton":"a"} x)",
                                    R"({"jeton":"a"}{})",
                                    "",
                                    R"({"jeton":"a\r\nX: y"})",
                                    R"({"jeton":""})",
                                    R"({"jeton":"a b"})",
                                    "{\"jeton\":\"a\xff\"}",
                                    std::string(100'000, ' ') + "{}"};
    for (const std::string& metin : bozuklar) {
        yaz(dosya, metin);
        auto h = baslat(ayarlar());
        const Hesap k = kopya(h);
        EXPECT_EQ(k.kayit, Kayit{}) << metin;
        EXPECT_EQ(k.mesaj, hesap::dosya_okunamadi) << metin;
        EXPECT_FALSE(k.islemde);
        EXPECT_EQ(dosya_metni(dosya), metin);  // untouched
    }
    // a token that decrypts to something that is not a token
    hesap::kaydet(dosya, Kayit{"tok-1", std::nullopt});
    const auto kotu = koru("a\r\nX-Evil: 1", klasor);
    ASSERT_TRUE(kotu);
    yaz(dosya, "{\"jeton\":\"" + *kotu + "\"}");
    EXPECT_EQ(hesap::dosyadan(dosya).mesaj, hesap::dosya_okunamadi);

    // a folder, and a FIFO (which must not block the start-up)
    fs::remove(dosya);
    fs::create_directory(dosya);
    EXPECT_EQ(hesap::dosyadan(dosya).mesaj, hesap::dosya_okunamadi);
    fs::remove(dosya);
    ASSERT_EQ(::mkfifo(dosya.c_str(), 0600), 0);
    EXPECT_EQ(hesap::dosyadan(dosya).mesaj, hesap::dosya_okunamadi);
    fs::remove(dosya);

    if (::geteuid() != 0) {
        yaz(dosya, R"({"jeton":"tok-1"})");
        fs::permissions(dosya, fs::perms::none);
        EXPECT_EQ(hesap::dosyadan(dosya).mesaj, hesap::dosya_okunamadi);
    }
    EXPECT_TRUE(isciler_bitti());
    EXPECT_TRUE(sunucu.istekler().empty());
}

TEST_F(HesapDosya, DosyaYok) {
    auto h = baslat(ayarlar());
    const Hesap k = kopya(h);
    EXPECT_EQ(k.kayit, Kayit{});
    EXPECT_FALSE(k.mesaj);
    EXPECT_FALSE(k.islemde);
    EXPECT_EQ(k.dosya, dosya);
    EXPECT_FALSE(fs::exists(klasor));
    EXPECT_TRUE(sunucu.istekler().empty());
}

TEST_F(HesapDosya, CozulemeyenJetonMetinOlarakGider) {
    sunucu.hesap_ekle("tok-1", "a@b.c");
    const std::string temiz = "{\n  \"jeton\": null,\n  \"eposta\": null\n}";
    for (int durum = 0; durum < 2; ++durum) {
        hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
        std::string deger = saklanan(dosya_metni(dosya));
        if (durum == 0) {
            // another key: a protected token copied from elsewhere
            fs::remove(klasor / "hesap.anahtar");
            ASSERT_TRUE(koru("x", klasor));
        } else {
            // one byte of the value changed
            deger[20] = deger[20] == 'A' ? 'B' : 'A';
            yaz(dosya, "{\n  \"jeton\": \"" + deger + "\",\n  \"eposta\": \"a@b.c\"\n}");
        }
        auto h = std::make_shared<Korumali<Hesap>>(hesap::dosyadan(dosya));
        EXPECT_EQ(kopya(h).kayit.jeton, deger);
        EXPECT_FALSE(kopya(h).mesaj);
        hesap::yenile(h, ayarlar(), sayac.uyandirici);
        ASSERT_TRUE(bekle([&] { return !kopya(h).islemde; }));
        const auto istekler = sunucu.istekler();
        ASSERT_FALSE(istekler.empty());
        EXPECT_EQ(istekler.back().govde, R"({"islem":"durum","jeton":")" + deger + "\"}");
        EXPECT_EQ(kopya(h).kayit, Kayit{});
        EXPECT_EQ(kopya(h).mesaj, hesap::suresi_doldu);
        EXPECT_EQ(dosya_metni(dosya), temiz);
    }
}

TEST_F(HesapDosya, BozukAnahtarDegistirilir) {
    // a private key file of the wrong size is replaced
    fs::create_directories(klasor);
    yaz(klasor / "hesap.anahtar", "12345");
    fs::permissions(klasor / "hesap.anahtar", fs::perms(0600));
    hesap::kaydet(dosya, Kayit{"tok-1", std::nullopt});
    EXPECT_EQ(fs::file_size(klasor / "hesap.anahtar"), 32u);
    EXPECT_EQ(kip(klasor / "hesap.anahtar"), 0600u);
    EXPECT_EQ(hesap::kayit_oku(dosya).deger().jeton, "tok-1");
    // reading never makes a key
    fs::remove(klasor / "hesap.anahtar");
    EXPECT_TRUE(hesap::kayit_oku(dosya));
    EXPECT_FALSE(fs::exists(klasor / "hesap.anahtar"));
}

TEST_F(HesapDosya, OzelOlmayanAnahtarYerineDokunulmaz) {
    // A folder or a symbolic link at the key file's place is not a private key: nothing is
    // written through it, the account in memory keeps its token for the run, and the user is
    // told once.
    fs::create_directories(klasor / "hesap.anahtar" / "icinde");
    EXPECT_EQ(hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"}), hesap::Saklama::Guvensiz);
    EXPECT_FALSE(fs::exists(dosya));
    auto h = hesap_durumu();
    hesap::yanit_isle(h, nlohmann::json{{"jeton", "tok-1"}, {"eposta", "a@b.c"}});
    EXPECT_EQ(kopya(h).kayit, (Kayit{"tok-1", "a@b.c"}));
    EXPECT_EQ(kopya(h).mesaj, hesap::klasor_guvensiz);
    h->ile([](Hesap& x) { x.mesaj.reset(); });
    hesap::yanit_isle(h, nlohmann::json{{"jeton", "tok-2"}});
    EXPECT_EQ(kopya(h).kayit.jeton, "tok-2");
    EXPECT_FALSE(kopya(h).mesaj);  // said once
    EXPECT_FALSE(fs::exists(dosya));

    fs::remove_all(klasor / "hesap.anahtar");
    const fs::path hedef = gecici_.yol() / "baska.anahtar";
    yaz(hedef, std::string(32, 'k'));
    fs::permissions(hedef, fs::perms(0600));
    fs::create_symlink(hedef, klasor / "hesap.anahtar");
    EXPECT_EQ(hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"}), hesap::Saklama::Guvensiz);
    EXPECT_FALSE(fs::exists(dosya));
    EXPECT_EQ(dosya_metni(hedef), std::string(32, 'k'));
}

// The account folder and key file must be private. For each way of not being private, a file
// saved while everything was private (and, as a second case, a plain token that anyone who can
// write the folder could have put there) is not read: the start-up gets the empty record and
// the warning. A sign-in reply then keeps its token in memory only: the file stays as it was
// and the warning is not repeated.
TEST_F(HesapDosya, OzelOlmayanKlasorKullanilmaz) {
    const fs::path gercek = gecici_.yol() / "gercek";
    struct Durum {
        const char* ad;
        std::function<void()> boz;
    };
    const Durum durumlar[] = {
        {"folder 0777", [&] { fs::permissions(klasor, fs::perms(0777)); }},
        {"folder 0770", [&] { fs::permissions(klasor, fs::perms(0770)); }},
        {"folder a symbolic link",
         [&] {
             fs::rename(klasor, gercek);
             fs::create_directory_symlink(gercek, klasor);
         }},
        {"key file 0644", [&] { fs::permissions(klasor / "hesap.anahtar", fs::perms(0644)); }},
    };
    for (const bool duz : {false, true}) {
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(std::string(d.ad) + (duz ? ", plain token" : ""));
            fs::remove_all(klasor);
            fs::remove_all(gercek);
            // saved while private: the folder and key file as they should be
            hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
            if (duz) yaz(dosya, R"({"jeton":"tok-1","eposta":"a@b.c"})");
            ASSERT_EQ(hesap::kayit_oku(dosya).deger(), (Kayit{"tok-1", "a@b.c"}));
            d.boz();
            const std::string once = dosya_metni(dosya);

            const Hesap baslangic = hesap::dosyadan(dosya);
            EXPECT_EQ(baslangic.kayit, Kayit{});
            EXPECT_EQ(baslangic.mesaj, hesap::klasor_guvensiz);
            auto h = std::make_shared<Korumali<Hesap>>(baslangic);
            h->ile([](Hesap& x) { x.mesaj.reset(); });
            hesap::yanit_isle(h, nlohmann::json{{"jeton", "tok-2"}, {"eposta", "b@b.c"}});
            EXPECT_EQ(kopya(h).kayit, (Kayit{"tok-2", "b@b.c"}));
            EXPECT_FALSE(kopya(h).mesaj);  // said once in the run
            EXPECT_EQ(dosya_metni(dosya), once);

            // in a fresh run the first refused save tells the user
            auto yeni = hesap_durumu();
            hesap::yanit_isle(yeni, nlohmann::json{{"jeton", "tok-3"}});
            EXPECT_EQ(kopya(yeni).mesaj, hesap::klasor_guvensiz);
            EXPECT_EQ(dosya_metni(dosya), once);
            EXPECT_EQ(icerik(gecici_.yol()).count("hesap.json"), 0u);
        }
    }
    fs::remove_all(klasor);
    fs::remove_all(gercek);
}

// A folder of another user, with a plain token in a file anyone can read. As root the reading
// runs as an ordinary user, to whom root's folder is foreign.
TEST_F(HesapDosya, BaskasininKlasoruKullanilmaz) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a folder of another user";
    fs::create_directories(klasor);
    yaz(dosya, R"({"jeton":"tok-1","eposta":"a@b.c"})");
    fs::permissions(dosya, fs::perms(0644));
    fs::permissions(klasor, fs::perms(0755));
    fs::permissions(gecici_.yol(), fs::perms(0755));
    const std::string sonuc = test_ortak::siradan_kullanici_ile([&] {
        std::string metin;
        const Hesap h = hesap::dosyadan(dosya);
        if (h.kayit != Kayit{}) metin += "kayıt okundu; ";
        if (h.mesaj != hesap::klasor_guvensiz) metin += "uyarı yok; ";
        if (hesap::kaydet(dosya, Kayit{"tok-2", std::nullopt}) != hesap::Saklama::Guvensiz)
            metin += "kaydedildi; ";
        return metin.empty() ? std::string("tamam") : metin;
    });
    fs::permissions(gecici_.yol(), fs::perms(0700));
    EXPECT_EQ(sonuc, "tamam");
    EXPECT_EQ(dosya_metni(dosya), R"({"jeton":"tok-1","eposta":"a@b.c"})");
}

TEST_F(HesapDosya, YapilamayanKlasor) {
    // a settings folder that cannot be made: memory changes, nothing is reported
    fs::create_directories(gecici_.yol() / "dosya");
    yaz(gecici_.yol() / "dosya" / "TavrinCAD", "bir dosya");
    Hesap bos;
    bos.dosya = gecici_.yol() / "dosya" / "TavrinCAD" / "hesap.json";
    auto h = std::make_shared<Korumali<Hesap>>(bos);
    hesap::yanit_isle(h, nlohmann::json{{"jeton", "tok-1"}, {"eposta", "a@b.c"}});
    EXPECT_EQ(kopya(h).kayit, (Kayit{"tok-1", "a@b.c"}));
    EXPECT_FALSE(kopya(h).mesaj);
}

// A settings folder that cannot be written: the record changes in memory only, nothing is
// reported and the old file stays. As root the sign-out runs as an ordinary user, whom the
// folder refuses (root writes into any folder).
TEST_F(HesapDosya, SaltOkunurKlasor) {
    hesap::kaydet(dosya, Kayit{"tok-1", "a@b.c"});
    const std::string eski = dosya_metni(dosya);
    fs::permissions(klasor, fs::perms(0500));
    const std::string sonuc = test_ortak::siradan_kullanici_ile([&] {
        Hesap h;
        h.kayit = Kayit{"tok-1", "a@b.c"};
        h.dosya = dosya;
        auto h2 = std::make_shared<Korumali<Hesap>>(std::move(h));
        hesap::cikis(h2, SunucuAyarlari{});  // no service: the notice fails at once
        const Hesap son = kopya(h2);
        std::string metin;
        if (son.kayit != Kayit{}) metin += "kayıt silinmedi; ";
        if (son.mesaj != hesap::oturum_kapatildi) metin += "ileti yanlış; ";
        if (!isciler_bitti()) metin += "işçiler bitmedi; ";
        return metin.empty() ? std::string("tamam") : metin;
    });
    EXPECT_EQ(sonuc, "tamam");
    fs::permissions(klasor, fs::perms(0700));
    EXPECT_EQ(dosya_metni(dosya), eski);
    EXPECT_EQ(icerik(klasor), (std::set<std::string>{"hesap.json", "hesap.anahtar"}));
}

// Two processes saving at once while there is no key yet: one key file, and each reads back
// its own token. No stand-in here: the fork happens while this process has one thread.
TEST(HesapDosyaSureci, IkiSurecAyniAnda) {
    GeciciKlasor gecici{"hesap"};
    for (int tur = 0; tur < 10; ++tur) {
        const fs::path klasor = gecici.yol() / std::to_string(tur);
        fs::create_directories(klasor);
        int boru[2];
        ASSERT_EQ(::pipe(boru), 0);
        const pid_t cocuk = ::fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            char c;
            (void)!::read(boru[0], &c, 1);
            hesap::kaydet(klasor / "ikinci.json", Kayit{"tok-cocuk", std::nullopt});
            ::_exit(0);
        }
        (void)!::write(boru[1], "x", 1);
        hesap::kaydet(klasor / "hesap.json", Kayit{"tok-ana", std::nullopt});
        int durum = 0;
        ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
        ::close(boru[0]);
        ::close(boru[1]);
        EXPECT_EQ(icerik(klasor),
                  (std::set<std::string>{"hesap.json", "ikinci.json", "hesap.anahtar"}));
        EXPECT_EQ(fs::file_size(klasor / "hesap.anahtar"), 32u);
        EXPECT_EQ(hesap::kayit_oku(klasor / "hesap.json").deger().jeton, "tok-ana") << tur;
        EXPECT_EQ(hesap::kayit_oku(klasor / "ikinci.json").deger().jeton, "tok-cocuk") << tur;
    }
}

}  // namespace

namespace {

// Saves killed at random points: a child saves the account over and over and is killed after
// a random pause, twenty times. After each kill at most one temporary file is next to the
// account file (the next save removes it) and the file is one whole record; the read at the end
// removes the last leftover. No stand-in here: the forks happen while this process has one thread.
TEST(HesapDosyaSureci, KesilenKayitlarTekGeciciDosyaBirakir) {
    GeciciKlasor gecici{"hesap"};
    const fs::path klasor = gecici.yol() / "TavrinCAD";
    const fs::path dosya = klasor / "hesap.json";
    hesap::kaydet(dosya, Kayit{"tok-0", "a@b.c"});  // the key exists from here on
    const auto geciciler = [&] {
        std::size_t n = 0;
        for (const auto& g : fs::directory_iterator(klasor))
            if (g.path().filename() != "hesap.json" && g.path().filename() != "hesap.anahtar")
                ++n;
        return n;
    };
    std::uint64_t tohum = 0x9E3779B97F4A7C15ull;
    for (int tur = 0; tur < 20; ++tur) {
        int boru[2];
        ASSERT_EQ(::pipe(boru), 0);
        const pid_t cocuk = ::fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            ::close(boru[0]);
            (void)!::write(boru[1], "x", 1);
            for (std::uint64_t i = 0;; ++i)
                hesap::kaydet(dosya, Kayit{"tok-" + std::to_string(i), "a@b.c"});
        }
        ::close(boru[1]);
        char c;
        ASSERT_EQ(::read(boru[0], &c, 1), 1);  // the child is saving
        ::close(boru[0]);
        tohum ^= tohum << 13;
        tohum ^= tohum >> 7;
        tohum ^= tohum << 17;
        ::usleep(static_cast<useconds_t>(tohum % 20'000));
        ::kill(cocuk, SIGKILL);
        int durum = 0;
        ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
        EXPECT_LE(geciciler(), 1u) << tur;
        const auto j = nlohmann::json::parse(dosya_metni(dosya), nullptr, false);
        EXPECT_TRUE(j.is_object() && j.value("eposta", "") == "a@b.c") << tur;
    }
    const auto k = hesap::kayit_oku(dosya);  // also removes the leftover
    ASSERT_TRUE(k);
    EXPECT_EQ(k->eposta, "a@b.c");
    EXPECT_EQ(geciciler(), 0u);
}

}  // namespace
