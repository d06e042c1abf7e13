// Document commands on real files with the fake chooser: saving, save as, opening native and
// exchange files with their failures, the command-line document, import and export.
#include <grp.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "dosya.h"
#include "geometri_ornekleri.h"
#include "kabuk/belge_komutlari.h"
#include "komut_ortami.h"
#include "siradan_kullanici.h"

using namespace komut_test;

namespace {

// What a failed open must leave exactly as it was.
struct Anlik {
    model::Belge belge;
    std::optional<fs::path> yol;
    bool degisti;
    // Only the depths of the undo and redo stacks are kept, so a replaced entry at the same depth
    // would go unnoticed.
    std::size_t geri, ileri;
    std::vector<form::Secim> secim;
    std::optional<std::uint64_t> aktif;
    std::optional<form::Form> form;
    // The sketch editor is tracked by presence alone; its contents are not compared.
    bool taslak;
    Kamera kamera;
    std::uint64_t revizyon;
    // The copied shared_ptrs keep the old meshes alive, so a rebuilt mesh cannot land on the same
    // address and pass the pointer comparison in ayni().
    std::map<std::uint64_t, std::shared_ptr<const occ::Ag>> aglar;

    // Copies the state by value, so the snapshot stays fixed while the application goes on
    // changing. It must be taken right before the action under test, and ayni() is called right
    // after it.
    explicit Anlik(const Uygulama& u)
        : belge(u.oturum.belge), yol(u.oturum.yol), degisti(u.oturum.degisti),
          geri(u.oturum.geri.size()), ileri(u.oturum.ileri.size()), secim(u.secim),
          aktif(u.aktif_parca), form(u.form), taslak(u.taslak_duzenleyici.has_value()),
          kamera(u.kamera), revizyon(u.revizyon), aglar(u.oturum.aglar) {}

    // Uses EXPECT throughout so that one failing case reports each field that differs; ne names
    // the case, since the caller runs this in a loop.
    void ayni(const Uygulama& u, const std::string& ne) const {
        EXPECT_EQ(u.oturum.belge, belge) << ne;
        EXPECT_EQ(u.oturum.yol, yol) << ne;
        EXPECT_EQ(u.oturum.degisti, degisti) << ne;
        EXPECT_EQ(u.oturum.geri.size(), geri) << ne;
        EXPECT_EQ(u.oturum.ileri.size(), ileri) << ne;
        EXPECT_EQ(u.secim, secim) << ne;
        EXPECT_EQ(u.aktif_parca, aktif) << ne;
        EXPECT_EQ(u.form.has_value(), form.has_value()) << ne;
        // Both sides must hold a form before either is read; a form on one side only has already
        // failed in the presence check above.
        if (u.form && form) {
            EXPECT_EQ(u.form->ad, form->ad) << ne;
        }
        EXPECT_EQ(u.taslak_duzenleyici.has_value(), taslak) << ne;
        EXPECT_EQ(u.kamera.hedef, kamera.hedef) << ne;
        EXPECT_EQ(u.kamera.uzaklik, kamera.uzaklik) << ne;
        EXPECT_EQ(u.kamera.ileri, kamera.ileri) << ne;
        EXPECT_EQ(u.revizyon, revizyon) << ne;
        EXPECT_EQ(u.oturum.aglar, aglar) << ne;  // the same cached meshes, not rebuilt
    }
};

class KomutBelge : public KomutTest {
protected:
    // Starts without a command-line document. KomutSatiri calls olustur() again with arguments to
    // replace this application.
    void SetUp() override { olustur(); }

    // Two box parts; the ids of the second part and its feature.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> iki_kutu() {
        auto a = uyg->oturum.ozellik_ekle(std::nullopt, std::nullopt, kutu(5, 5, 5));
        auto b = uyg->oturum.ozellik_ekle(std::nullopt, std::nullopt, kutu(5, 5, 5, 50));
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and an empty result returned below.
        EXPECT_TRUE(a && b);
        if (!b) return std::nullopt;
        return *b;
    }

    // A modified document with two box parts, a form, a sketch editor and a selection.
    void dolu_durum() {
        // The parts come first because the active part, the selection, the form and the rename
        // request below all refer to their ids. Together these fill the state that a successful
        // open has to clear and a failed one has to keep.
        const auto p = iki_kutu();
        uyg->aktif_parca = p->first;
        uyg->secim = {form::Secim{p->first, 1, 0, 0}};
        uyg->form = form::Form{p->first, p->second, "düzenlenen", kutu(1, 2, 3)};
        uyg->taslak_duzenleyici = taslak_duzenleyici::TaslakDuzenleyici::yeni(model::Taslak{});
        uyg->yeniden_adlandir = AdlandirmaIstegi{p->first, "yeni ad"};
    }
};

// ============================================================================================
// Saving
// ============================================================================================

TEST_F(KomutBelge, YeniBelgeCtrlSIleKaydedilir) {
    kare();
    *uyg->oturum.parca_ekle(std::nullopt);
    // The answer has no extension, so the save itself must add ".tvn" to reach the path checked
    // below.
    secici->yol_ver(klasor / "parca");
    tus(tus::S, tus::ctrl);
    // ASSERT, because the next line indexes the first request.
    ASSERT_EQ(secici->istekler.size(), 1u);
    EXPECT_EQ(secici->istekler[0], belge_komutlari::istek("Adsız", YolIslemi::FarkliKaydet));
    // A native file starts with this eight-byte signature, so the check shows that real document
    // bytes were written and not just an empty file.
    EXPECT_EQ(dosya_metni(klasor / "parca.tvn").substr(0, 8), "TAVRINCD");
    EXPECT_EQ(uyg->oturum.belge.ad, "parca");
    EXPECT_EQ(uyg->oturum.yol, klasor / "parca.tvn");
    EXPECT_FALSE(uyg->oturum.degisti);
    EXPECT_FALSE(uyg->mesaj);
    // the input held back by the dialog was dropped
    EXPECT_EQ(pencere.atilan, 1);
    // The name changed in the course of the last frame, so another frame is run before the window
    // title is read.
    kare();
    EXPECT_EQ(pencere.basliklar.back(), "parca — Tavrin CAD");

    // saved: no dialog, the same path written again
    *uyg->oturum.parca_ekle(std::nullopt);
    // kaydet(false) reuses the known path and asks only when there is none; kaydet(true) asks each
    // time. The request count therefore stays at 1 here.
    EXPECT_TRUE(uyg->kaydet(false));
    EXPECT_EQ(secici->istekler.size(), 1u);
    EXPECT_FALSE(uyg->oturum.degisti);
    // Reads the file back from disk. One part existed at the first save and one was added since,
    // so finding 2 proves that the second save rewrote the file.
    auto okunan = dosya::oku_bellek(dosya::dosya_oku(klasor / "parca.tvn").deger());
    ASSERT_TRUE(okunan);
    EXPECT_EQ(okunan->parcalar.size(), 2u);
}

TEST_F(KomutBelge, FarkliKaydetAdiKoktenAlir) {
    *uyg->oturum.parca_ekle(std::nullopt);
    struct Durum {
        std::string dosya, ad, yazilan;
    };
    // Only the last extension is cut from the name: "a.b.tvn" gives "a.b". "model." counts as
    // having an extension, so nothing is appended. The leading dot of ".gizli" is not an
    // extension, so ".tvn" is added and the dot stays in the name.
    for (const Durum& d : {Durum{"a.b.tvn", "a.b", "a.b.tvn"}, Durum{"model.", "model", "model."},
                           Durum{".gizli", ".gizli", ".gizli.tvn"}}) {
        secici->yol_ver(klasor / d.dosya);
        // From the second case on the document already has a path, so this also shows that
        // kaydet(true) asks again and moves the document to the new file.
        EXPECT_TRUE(uyg->kaydet(true)) << d.dosya;
        EXPECT_EQ(uyg->oturum.belge.ad, d.ad);
        EXPECT_TRUE(fs::is_regular_file(klasor / d.yazilan)) << d.yazilan;
        EXPECT_EQ(uyg->oturum.yol, klasor / d.yazilan);
    }
}

TEST_F(KomutBelge, IptalHicbirSeyiDegistirmez) {
    *uyg->oturum.parca_ekle(std::nullopt);
    // No answer was queued for the chooser, which makes it report a cancel. A cancel returns false
    // but leaves no message, unlike a failure.
    EXPECT_FALSE(uyg->kaydet(false));
    EXPECT_EQ(secici->istekler.size(), 1u);
    EXPECT_EQ(uyg->oturum.belge.ad, "Adsız");
    EXPECT_TRUE(uyg->oturum.degisti);
    EXPECT_FALSE(uyg->oturum.yol);
    EXPECT_FALSE(uyg->mesaj);
    EXPECT_TRUE(fs::is_empty(klasor));
}

TEST_F(KomutBelge, EksikKlasoreKaydetme) {
    *uyg->oturum.parca_ekle(std::nullopt);
    // The parent folder does not exist and the save must not create it. The name "b" may be taken
    // over only after a successful write, so the document stays "Adsız".
    secici->yol_ver(klasor / "yok" / "b.tvn");
    EXPECT_FALSE(uyg->kaydet(true));
    EXPECT_EQ(uyg->mesaj, "dosya hatası: Böyle bir dosya ya da klasör yok");
    EXPECT_EQ(uyg->oturum.belge.ad, "Adsız");
    EXPECT_FALSE(uyg->oturum.yol);
    EXPECT_TRUE(uyg->oturum.degisti);
}

TEST_F(KomutBelge, BasarisizFarkliKaydetHicbirSeyiDegistirmez) {
    // a saved document, changed again: "Farklı kaydet" to a folder that cannot be written
    *uyg->oturum.parca_ekle(std::nullopt);
    secici->yol_ver(klasor / "ilk.tvn");
    ASSERT_TRUE(uyg->kaydet(true));
    *uyg->oturum.parca_ekle(std::nullopt);
    // A folder whose name already ends in ".tvn" lets the last case below aim at an existing
    // folder without an extension being added.
    fs::create_directory(klasor / "klasor.tvn");
    struct Durum {
        const char* ad;
        fs::path yol;
    };
    // Three ways for a write to fail: the parent folder is missing, a parent in the path is a
    // regular file, and the target itself is a folder.
    const Durum durumlar[] = {{"eksik klasör", klasor / "yok" / "yeni"},
                              {"dosyanın altı", klasor / "ilk.tvn" / "yeni.tvn"},
                              {"klasörün yerine", klasor / "klasor.tvn"}};
    for (const Durum& d : durumlar) {
        // Clears the message of the previous case, so that the check below proves this case set
        // its own.
        uyg->mesaj.reset();
        secici->yol_ver(d.yol);
        EXPECT_FALSE(uyg->kaydet(true)) << d.ad;
        EXPECT_TRUE(uyg->mesaj) << d.ad;
        EXPECT_EQ(uyg->oturum.belge.ad, "ilk") << d.ad;
        EXPECT_EQ(uyg->oturum.yol, klasor / "ilk.tvn") << d.ad;
        EXPECT_TRUE(uyg->oturum.degisti) << d.ad;
        kare();
        // The title still shows the old name, and the " *" marks the unsaved second part.
        EXPECT_EQ(pencere.basliklar.back(), "ilk * — Tavrin CAD") << d.ad;
    }
    EXPECT_TRUE(fs::is_directory(klasor / "klasor.tvn"));
    // Ctrl+S writes the document's own file, now with both parts
    uyg->mesaj.reset();
    // The chooser has no answers left, so this save can only succeed by using the path "ilk.tvn"
    // that survived the failed attempts.
    tus(tus::S, tus::ctrl);
    EXPECT_FALSE(uyg->mesaj);
    EXPECT_FALSE(uyg->oturum.degisti);
    auto okunan = dosya::oku_bellek(dosya::dosya_oku(klasor / "ilk.tvn").deger());
    ASSERT_TRUE(okunan);
    EXPECT_EQ(okunan->parcalar.size(), 2u);
    EXPECT_EQ(okunan->ad, "ilk");
}

TEST_F(KomutBelge, SecimPenceresiHatasiIptalSayilmaz) {
    *uyg->oturum.parca_ekle(std::nullopt);
    // Queues a failure instead of a path. Both a cancel and a failure make kaydet() return false;
    // the message is what tells the user that no window ever opened.
    secici->cevaplar.push_back(Hata{"Dosya seçme penceresi açılamadı: çıkış kodu 5"});
    EXPECT_FALSE(uyg->kaydet(true));
    EXPECT_EQ(uyg->mesaj, "Dosya seçme penceresi açılamadı: çıkış kodu 5");
    EXPECT_TRUE(uyg->oturum.degisti);
    EXPECT_EQ(uyg->oturum.belge.ad, "Adsız");
}

TEST_F(KomutBelge, IkiIstekAyniKaredeSirayla) {
    kare();
    // Answers are handed out in the order they were queued, so the save path goes in first. The
    // save is served before the open even though Ctrl+O is pressed first; the other order would
    // replace the document before it was written.
    secici->yol_ver(klasor / "once");
    tvn_yaz(klasor / "iki.tvn", 2);
    secici->yol_ver(klasor / "iki.tvn");
    // ekran.tus() only stages the key; the fixture's tus() on the next line stages its own and
    // runs the frame, so both shortcuts arrive together.
    ekran.tus(tus::O, tus::ctrl);
    tus(tus::S, tus::ctrl);
    ASSERT_EQ(secici->istekler.size(), 2u);
    EXPECT_TRUE(secici->istekler[0].kaydet);
    EXPECT_FALSE(secici->istekler[1].kaydet);
    EXPECT_TRUE(fs::exists(klasor / "once.tvn"));
    EXPECT_EQ(uyg->oturum.yol, klasor / "iki.tvn");
    // Each of the two dialogs drops the input that piled up behind it.
    EXPECT_EQ(pencere.atilan, 2);
}

// The window of the real program: it has an X id, which the dialog attaches to.
class XPencere : public KayitPencere {
public:
    std::optional<unsigned long> x_kimligi() const override { return 4242; }
};

TEST_F(KomutBelge, DiyalogSirasindakiGirdiAtilir) {
    XPencere xp;
    // The frames are driven by hand in this test, so that update() gets the window with an X id.
    ekran.kare([&] { uyg->update(xp, ekran.girdi); });
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[65] = true;  // a key and characters that arrived while the dialog was open
    ekran.karakterler = U"abc";
    ekran.tus(tus::S, tus::ctrl);
    // The checks sit inside the frame, right after update(), to show that the stale key and
    // characters are gone before anything else in the same frame can read them.
    ekran.kare([&] {
        uyg->update(xp, ekran.girdi);
        EXPECT_FALSE(io.KeysDown[65]);
        EXPECT_TRUE(io.InputQueueCharacters.empty());
        for (bool d : io.MouseDown) EXPECT_FALSE(d);
    });
    EXPECT_EQ(xp.atilan, 1);
    ASSERT_EQ(secici->ustler.size(), 1u);
    // The X id reaches the chooser as the parent window; zenity::argumanlar turns such an id into
    // "--attach=".
    EXPECT_EQ(secici->ustler[0], 4242u);
}

// ============================================================================================
// Opening
// ============================================================================================

TEST_F(KomutBelge, YerelDosyaAcilir) {
    tvn_yaz(klasor / "iki.tvn", 2);
    dolu_durum();
    // Read after dolu_durum(), whose edits may raise the counter too, so the later rev + 1 covers
    // the open alone.
    const auto rev = uyg->revizyon;
    const Kamera once = uyg->kamera;
    uyg->dosya_ac(klasor / "iki.tvn");
    EXPECT_FALSE(uyg->mesaj);
    Oturum o = Oturum::yeni();
    ASSERT_EQ(uyg->oturum.belge.parcalar.size(), 2u);
    EXPECT_EQ(uyg->oturum.belge.ad, "iki");
    EXPECT_EQ(uyg->oturum.yol, klasor / "iki.tvn");
    EXPECT_FALSE(uyg->oturum.degisti);
    EXPECT_TRUE(uyg->oturum.geri.empty() && uyg->oturum.ileri.empty());
    EXPECT_TRUE(uyg->secim.empty());
    EXPECT_EQ(uyg->aktif_parca, uyg->oturum.belge.parcalar[0].kimlik);
    EXPECT_FALSE(uyg->form || uyg->taslak_duzenleyici || uyg->yeniden_adlandir);
    EXPECT_EQ(uyg->revizyon, rev + 1);
    // The expected view is worked out from the camera as it was before the open, so it also shows
    // that opening fits the view starting from the user's own camera.
    const Kamera beklenen = sigdirilmis(once);
    EXPECT_EQ(uyg->kamera.hedef, beklenen.hedef);
    EXPECT_EQ(uyg->kamera.uzaklik, beklenen.uzaklik);
    // One mesh per part is ready as soon as the open returns.
    EXPECT_EQ(uyg->oturum.aglar.size(), 2u);
}

TEST_F(KomutBelge, DegisimDosyasiYeniBelgeOlur) {
    // The upper-case extension checks that the file type is recognised whatever its case, while
    // the document name keeps the case of the stem.
    govdeler_yaz(klasor / "MODEL.STEP", 1);
    dolu_durum();
    const auto rev = uyg->revizyon;
    uyg->cae = Cae{};
    uyg->dosya_ac(klasor / "MODEL.STEP");
    // The message is dereferenced only when the assertion fails, and then it is known to be
    // present.
    ASSERT_FALSE(uyg->mesaj) << *uyg->mesaj;
    ASSERT_EQ(uyg->oturum.belge.parcalar.size(), 1u);
    EXPECT_EQ(uyg->oturum.belge.ad, "MODEL");
    // An exchange file does not become the document's path. Otherwise a plain save would write
    // native data over the STEP file.
    EXPECT_FALSE(uyg->oturum.yol);
    EXPECT_EQ(uyg->aktif_parca, uyg->oturum.belge.parcalar[0].kimlik);
    EXPECT_TRUE(uyg->secim.empty());
    // the fresh session restarts ids: an open form or sketch would point at a stranger
    EXPECT_FALSE(uyg->form || uyg->taslak_duzenleyici || uyg->yeniden_adlandir);
    EXPECT_EQ(uyg->revizyon, rev + 1);
    // Fitting the view once more does not move its target, so the open has already fitted it.
    EXPECT_EQ(uyg->kamera.hedef, sigdirilmis(uyg->kamera).hedef);
    EXPECT_TRUE(uyg->cae);  // opening never closes the workbench

    // the next save asks for a path named after the file
    secici->cevaplar.clear();
    EXPECT_FALSE(uyg->kaydet(false));
    ASSERT_EQ(secici->istekler.size(), 1u);
    EXPECT_EQ(secici->istekler[0].varsayilan_ad, "MODEL.tvn");
}

TEST_F(KomutBelge, AcmaHatalariHicbirSeyiDegistirmez) {
    yaz(klasor / "yanlis.tvn", "XXXXXXXXXXXXXXXXXXXXXXXX");
    yaz(klasor / "bozuk.step", "ISO-10303-21;\nbu bir STEP dosyası değil\n");
    yaz(klasor / "parca.stl", "solid x\nendsolid x\n");
    yaz(klasor / "notlar.txt", "x");
    yaz(klasor / "README", "x");
    fs::create_directories(klasor / "klasor.tvn");
    // Opening a pipe that has no writer blocks a plain read, so the file type must be checked
    // before reading. If it were not, this test would hang rather than fail.
    ASSERT_EQ(mkfifo((klasor / "boru.tvn").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((klasor / "boru.step").c_str(), 0600), 0);
    // A STEP file that faults the geometry kernel: its reader dies, the program does not.
    test_ortak::baytlari_yaz(klasor / "durduran.step", test_ortak::step_281());
    dolu_durum();
    // Gives the document a path, so that losing it in a failed open would show. The file itself is
    // never created.
    uyg->oturum.yol = klasor / "eski.tvn";
    uyg->oturum.geri_al();  // something on both stacks
    // A target set by hand, so that a view fitted by mistake would be noticed.
    uyg->kamera.hedef = {1, 2, 3};
    uyg->cae = Cae{};
    struct Durum {
        std::string dosya, mesaj;
    };
    // STL is refused here although export can write it. An empty message means that any text is
    // accepted, because the wording is not the program's own.
    const Durum durumlar[] = {
        {"parca.stl", "Desteklenmeyen dosya türü."},
        {"notlar.txt", "Desteklenmeyen dosya türü."},
        {"README", "Desteklenmeyen dosya türü."},
        {"yanlis.tvn", "dosya biçimi hatalı: Tavrin CAD dosyası değil"},
        {"eksik.tvn", "dosya hatası: Böyle bir dosya ya da klasör yok"},
        {"klasor.tvn", "dosya hatası: Bu bir klasör"},
        {"bozuk.step", ""},  // the kernel's own text
        {"boru.tvn", "dosya hatası: sıradan bir dosya değil"},
        {"boru.step",
         "Dosya okunamadı: sıradan bir dosya değil (klasör, aygıt ya da adlandırılmış boru)"},
        {"durduran.step",
         "Dosya okunamadı: geometri çekirdeği dosyayı işlerken durdu (dosya bozuk olabilir)"},
    };
    for (const Durum& d : durumlar) {
        // A new snapshot for each case, taken before the message is cleared; the message is not
        // part of the snapshot, since a failed open is expected to set it.
        const Anlik once(*uyg);
        uyg->mesaj.reset();
        uyg->dosya_ac(klasor / d.dosya);
        ASSERT_TRUE(uyg->mesaj) << d.dosya;
        if (!d.mesaj.empty()) {
            EXPECT_EQ(*uyg->mesaj, d.mesaj);
        }
        once.ayni(*uyg, d.dosya);
        // The workbench and the rename request are not part of Anlik, so they are checked on their
        // own.
        EXPECT_TRUE(uyg->cae);
        EXPECT_TRUE(uyg->yeniden_adlandir);
    }
}

TEST_F(KomutBelge, OkunamayanDosya) {
    tvn_yaz(klasor / "kilitli.tvn", 1);
    // Root ignores permission bits, so removing them has no effect when the tests run as root.
    // That is why the open below is run as an ordinary user.
    fs::permissions(klasor / "kilitli.tvn", fs::perms::none);
    // the message and the document's name after the attempt, as an ordinary user
    const std::string sonuc = test_ortak::siradan_kullanici_ile([&] {
        uyg->dosya_ac(klasor / "kilitli.tvn");
        // The fallback text keeps the comparison readable if no message was set, instead of
        // dereferencing an empty optional.
        return uyg->mesaj.value_or("(mesaj yok)") + " | " + uyg->oturum.belge.ad;
    });
    EXPECT_EQ(sonuc, "dosya hatası: Erişim izni yok | Adsız");
}

TEST_F(KomutBelge, AcDiyalogundanAcilir) {
    tvn_yaz(klasor / "iki.tvn", 2);
    kare();
    secici->yol_ver(klasor / "iki.tvn");
    tus(tus::O, tus::ctrl);
    ASSERT_EQ(secici->istekler.size(), 1u);
    // The dialog gets exactly the request that istek() builds, which komut_secici_test.cpp checks
    // field by field.
    EXPECT_EQ(secici->istekler[0], belge_komutlari::istek("Adsız", YolIslemi::Ac));
    EXPECT_EQ(uyg->oturum.yol, klasor / "iki.tvn");
    EXPECT_FALSE(uyg->mesaj);
}

// ============================================================================================
// The document named on the command line
// ============================================================================================

TEST_F(KomutBelge, KomutSatiri) {
    tvn_yaz(klasor / "iyi.tvn", 2, "iyi");
    const std::string stl = (klasor / "a.stl").string(), eksik = (klasor / "eksik.tvn").string(),
                      iyi = (klasor / "iyi.tvn").string();
    yaz(klasor / "a.stl", "solid\nendsolid\n");
    struct Durum {
        std::string arguman;
        const char* fazla;
        std::optional<std::string> mesaj;
        std::string ad;
    };
    // The first two cases fail and must still leave a usable empty document. The third passes an
    // extra argument, which is ignored without a message. It must stay last, because the checks
    // after the loop look at the document it opened.
    for (const Durum& d : {Durum{stl, nullptr, "Desteklenmeyen dosya türü.", "Adsız"},
                           Durum{eksik, nullptr, "dosya hatası: Böyle bir dosya ya da klasör yok", "Adsız"},
                           Durum{iyi, "fazla", std::nullopt, "iyi"}}) {
        // Forgets the titles of the previous case, so that front() below is the first title set
        // for this application.
        pencere = {};
        if (d.fazla)
            olustur({d.arguman.c_str(), d.fazla});
        else
            olustur({d.arguman.c_str()});
        kare();
        EXPECT_EQ(uyg->mesaj, d.mesaj) << d.arguman;
        if (d.mesaj) {
            EXPECT_EQ(metin("mesaj.metin"), *d.mesaj);
        }
        // Without a message the message text must not be drawn at all.
        EXPECT_FALSE(cizildi("mesaj.metin") && !d.mesaj);
        EXPECT_EQ(uyg->oturum.belge.ad, d.ad);
        // The very first title already carries the document's name, so the file was loaded before
        // the first title was set.
        EXPECT_EQ(pencere.basliklar.front(), d.ad + " — Tavrin CAD");
    }
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 2u);
    EXPECT_EQ(uyg->oturum.yol, fs::path(iyi));
}

// ============================================================================================
// Import and export
// ============================================================================================

TEST_F(KomutBelge, UcGovdeIceAktarilir) {
    govdeler_yaz(klasor / "uc.step", 3);
    iki_kutu();
    const std::vector<form::Secim> secim{form::Secim{1, 1, 0, 0}};
    uyg->secim = secim;
    // Taken after the two boxes are added; importing three bodies must then raise it by one, not
    // by three.
    const auto rev = uyg->revizyon;
    uyg->yol_islemi(YolIslemi::IceAktar, klasor / "uc.step");
    EXPECT_EQ(uyg->mesaj, "3 gövde içe aktarıldı.");
    // The 2 existing parts plus 3 imported ones. The last imported part, at index 4, becomes
    // active, while the selection is kept, unlike on open.
    ASSERT_EQ(uyg->oturum.belge.parcalar.size(), 5u);
    EXPECT_EQ(uyg->aktif_parca, uyg->oturum.belge.parcalar[4].kimlik);
    EXPECT_EQ(uyg->secim, secim);
    EXPECT_EQ(uyg->revizyon, rev + 1);
    EXPECT_EQ(uyg->kamera.hedef, sigdirilmis(uyg->kamera).hedef);
    // A single undo takes back all three bodies, going from 5 parts to 2, so an import is one undo
    // step.
    uyg->geri_al();
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 2u);

    // This test never writes "iki.tvn", so the message comes from the extension alone and not from
    // an attempt to read the file.
    uyg->yol_islemi(YolIslemi::IceAktar, klasor / "iki.tvn");
    EXPECT_EQ(uyg->mesaj, "Tavrin CAD dosyasını Aç ile açın");
    EXPECT_EQ(uyg->oturum.belge.parcalar.size(), 2u);
}

TEST_F(KomutBelge, DisaAktarma) {
    iki_kutu();
    // Adding the boxes marked the document as changed. Clearing the mark lets the loop catch an
    // export that sets it.
    uyg->oturum.degisti = false;
    const model::Belge belge = uyg->oturum.belge;
    struct Durum {
        std::string hedef, yazilan, mesaj;
    };
    // A name without an extension becomes STEP, and an existing extension keeps its case. Native
    // and unknown types are refused with different messages, and an empty second field means that
    // no file may appear.
    const Durum durumlar[] = {
        {"govde", "govde.step", "Dışa aktarıldı: " + (klasor / "govde.step").string()},
        {"x.BREP", "x.BREP", "Dışa aktarıldı: " + (klasor / "x.BREP").string()},
        {"x.igs", "x.igs", "Dışa aktarıldı: " + (klasor / "x.igs").string()},
        {"x.stl", "x.stl", "Dışa aktarıldı: " + (klasor / "x.stl").string()},
        {"x.tvn", "", "Tavrin CAD biçimi için Kaydet'i kullanın"},
        {"x.dxf", "", "desteklenmeyen dosya türü (STEP, IGES, STL veya BREP)"},
    };
    for (const Durum& d : durumlar) {
        uyg->yol_islemi(YolIslemi::DisaAktar, klasor / d.hedef);
        EXPECT_EQ(uyg->mesaj, d.mesaj) << d.hedef;
        if (!d.yazilan.empty()) {
            // file_size throws when the file is missing, so this covers both its existence and its
            // content.
            EXPECT_GT(fs::file_size(klasor / d.yazilan), 0u) << d.yazilan;
        }
        EXPECT_EQ(uyg->oturum.belge, belge);
        EXPECT_FALSE(uyg->oturum.degisti);
    }
    EXPECT_FALSE(fs::exists(klasor / "x.tvn"));
    EXPECT_FALSE(fs::exists(klasor / "x.dxf"));
    // two visible bodies in one file
    Oturum o = Oturum::yeni();
    auto n = o.ice_aktar(klasor / "govde.step");
    ASSERT_TRUE(n) << n.hata();
    EXPECT_EQ(*n, 2u);
    // every part hidden
    for (const auto& p : belge.parcalar)
        ASSERT_TRUE(uyg->oturum.parca_ayarla(p.kimlik, std::nullopt, std::nullopt, false));
    // Hidden parts are left out of an export. With none visible it must stop before creating a
    // file, as the last check confirms.
    uyg->yol_islemi(YolIslemi::DisaAktar, klasor / "bos.step");
    EXPECT_EQ(uyg->mesaj, "dışa aktarılacak gövde yok");
    EXPECT_FALSE(fs::exists(klasor / "bos.step"));
}

TEST_F(KomutBelge, GecersizUtf8YolMetindeOnarilir) {
    ASSERT_TRUE(uyg->oturum.ozellik_ekle(std::nullopt, std::nullopt, kutu(5, 5, 5)));
    // BREP goes through our own file access, which takes any bytes
    const fs::path hedef = klasor / std::string("k\xff.brep");
    uyg->yol_islemi(YolIslemi::DisaAktar, hedef);
    EXPECT_TRUE(fs::exists(hedef));
    // The file keeps its raw byte, as the line above shows; only the displayed text swaps it for
    // U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(uyg->mesaj, "Dışa aktarıldı: " + klasor.string() + "/k\xEF\xBF\xBD.brep");
    // Writes a body to the same raw path and opens it, to show that the document name is repaired
    // in the same way as the message.
    govdeler_yaz(hedef, 1);
    uyg->dosya_ac(hedef);
    EXPECT_EQ(uyg->oturum.belge.ad, "k\xEF\xBF\xBD");
}

}  // namespace
