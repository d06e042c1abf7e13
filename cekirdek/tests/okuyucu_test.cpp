// Exchange files read through the geometry reader: whole files give the bodies the kernel gives
// in-process; damaged, hostile and special files end with one sentence while the session, its
// blobs, both stacks and `degisti` stay as they were, the test process lives and nothing is
// printed on standard output.
#include "gecici_klasor.h"
#include "geometri_ornekleri.h"
#include "okuyucu.h"
#include "oturum.h"
#include "oturum_yardim.h"

#include "cocuk_surec.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

using namespace test_ortak;
namespace fs = std::filesystem;

namespace {

// What a failed import must leave as it was.
struct Durum {
    model::Belge belge;
    std::size_t geri, ileri;
    bool degisti;

    explicit Durum(const Oturum& o)
        : belge(o.belge), geri(o.geri.size()), ileri(o.ileri.size()), degisti(o.degisti) {}
    void ayni_mi(const Oturum& o, const std::string& ne) const {
        EXPECT_EQ(o.belge, belge) << ne;
        EXPECT_EQ(o.geri.size(), geri) << ne;
        EXPECT_EQ(o.ileri.size(), ileri) << ne;
        EXPECT_EQ(o.degisti, degisti) << ne;
    }
};

// A session with one box part, an undo and a redo step, not modified.
Oturum dolu_oturum() {
    Oturum o = Oturum::yeni();
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(10, 20, 30));
    oturum_yardim::ekle(o, std::nullopt, oturum_yardim::kutu(1, 2, 3));
    o.geri_al();
    o.degisti = false;
    return o;
}

// Imports `yol` into a session that must stay unchanged; returns the error text.
std::string reddedilen(const fs::path& yol, const okuyucu::Ayarlar& ayarlar = {}) {
    Oturum o = dolu_oturum();
    const Durum once(o);
    testing::internal::CaptureStdout();
    auto r = o.ice_aktar(yol, ayarlar);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << yol;
    if (r) {
        ADD_FAILURE() << yol << " was imported";
        return "";
    }
    once.ayni_mi(o, yol.string());
    return r.hata();
}

double hacim(const Oturum& o, std::uint64_t parca) { return oturum_yardim::olcu(o, parca)[0]; }

// Imports `yol`, which the wall-clock limit must refuse, not before `sinir` seconds. The
// processor-time limit, the only other one that gives the time sentence, is out of reach
// (10 min).
void sure_dolar(const fs::path& yol, const okuyucu::Ayarlar& ayarlar, double sinir) {
    ASSERT_GE(ayarlar.cpu, 600) << yol;
    const auto bas = std::chrono::steady_clock::now();
    EXPECT_EQ(reddedilen(yol, ayarlar), okuyucu::kSure) << yol;
    const double gecen = std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
    EXPECT_GE(gecen, sinir) << yol;
}

// The bodies' BREP bytes as the kernel gives them in this process: read, split, written.
std::vector<Baytlar> surec_icinde(const fs::path& step) {
    SekilTut s = sekil_tut(om_step_oku(step.c_str()));
    std::vector<Baytlar> cikti;
    for (int i = 0; i < om_govde_sayisi(s.get()); ++i)
        cikti.push_back(brep_baytlari(sekil_tut(om_govde(s.get(), i)).get()));
    return cikti;
}

}  // namespace

TEST(Okuyucu, SaglamStepGovdeleriSurecIciOkumaylaAyni) {
    // Bodies, names and volumes as an in-process read gives them, and the very same bytes.
    GeciciKlasor k;
    const struct {
        const char* ad;
        SekilTut sekil;
        std::vector<std::string> parcalar;
        std::vector<double> hacimler;
    } durumlar[] = {
        {"kosebent.step", kosebent(), {"kosebent"}, {75989.3807}},
        {"stem.step", uc_govde(), {"stem 1", "stem 2", "stem 3"}, {8000, 4188.790, 2356.194}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const fs::path yol = k / d.ad;
        step_baytlari(d.sekil.get(), yol);
        Oturum o = Oturum::yeni();
        auto n = o.ice_aktar(yol);
        ASSERT_TRUE(n) << n.hata();
        ASSERT_EQ(*n, d.parcalar.size());
        const std::vector<Baytlar> bugun = surec_icinde(yol);
        ASSERT_EQ(bugun.size(), d.parcalar.size());
        for (std::size_t i = 0; i < d.parcalar.size(); ++i) {
            EXPECT_EQ(o.belge.parcalar[i].ad, d.parcalar[i]);
            EXPECT_NEAR(hacim(o, o.belge.parcalar[i].kimlik), d.hacimler[i], 1e-3);
            EXPECT_EQ(*o.belge.ekler[i], bugun[i]);
            // The stored blob is the body alone; its record carries the reader's display mesh
            // for regeneration, which draws the body all the same.
            const okuyucu::EkKaydi& kayit = o.ek_kayitlari.at(o.belge.ekler[i].get());
            ASSERT_TRUE(kayit.dogrulanan);
            EXPECT_GT(kayit.dogrulanan->size(), bugun[i].size());
            EXPECT_FALSE(o.aglar.at(o.belge.parcalar[i].kimlik)->bos());
        }
    }
}

TEST(Okuyucu, CekirdegiDurdurenVeYiginiTasiranDosyalar) {
    GeciciKlasor k;
    const Baytlar iges = iges_baytlari(kosebent().get(), k / "kaynak.igs");
    const Baytlar kutu_iges = iges_baytlari(sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 10, 20, 30)).get(),
                                            k / "kutu.igs");
    const struct {
        const char* ad;
        Baytlar baytlar;
        const char* beklenen;
    } durumlar[] = {
        {"kesik80.igs", kesik(iges, 0.8), okuyucu::kDurdu},
        {"kesik90.igs", kesik(iges, 0.9), okuyucu::kDurdu},
        {"b281.step", step_281(), okuyucu::kDurdu},
        // This kernel refuses the box's huge LINE start with its own text instead of faulting.
        {"dogru.igs", iges_dev_dogru(kutu_iges),
         "OCCT: Standard_ConstructionError: gp_Dir2d() - input vector has zero norm"},
        // Deep nesting overflows an ordinary stack; the reader's is large enough.
        {"parantez.step", step_parantez(), "STEP dosyasında katı şekil yok"},
        {"zincir.step", step_zincir(5000), "STEP dosyasında katı şekil yok"},
    };
    for (const auto& d : durumlar) {
        const fs::path yol = k / d.ad;
        baytlari_yaz(yol, d.baytlar);
        EXPECT_EQ(reddedilen(yol), d.beklenen) << d.ad;
    }
}

TEST(Okuyucu, YirmiKarakteriBozulmusDosyalar) {
    // Each damaged file either faults the kernel (the reader's sentence) or is refused with the
    // bridge's own text; with these seeds some do each.
    GeciciKlasor k;
    SekilTut l = kosebent();
    const Baytlar step = step_baytlari(l.get(), k / "kaynak.step");
    const Baytlar iges = iges_baytlari(l.get(), k / "kaynak.igs");
    const std::set<std::string> kendi = {"STEP dosyası okunamadı", "STEP dosyasında katı şekil yok",
                                         "IGES dosyası okunamadı", "IGES dosyasında şekil yok"};
    int durdu = 0, kendi_metni = 0;
    for (unsigned tohum = 1; tohum <= 10; ++tohum) {
        for (const bool step_mi : {true, false}) {
            const fs::path yol = k / (std::to_string(tohum) + (step_mi ? ".step" : ".igs"));
            baytlari_yaz(yol, bozulmus(step_mi ? step : iges, tohum));
            Oturum o = dolu_oturum();
            const Durum once(o);
            auto r = o.ice_aktar(yol);
            if (r) continue;  // the damage missed everything that matters
            once.ayni_mi(o, yol.string());
            if (r.hata() == okuyucu::kDurdu) {
                ++durdu;
            } else {
                ++kendi_metni;
                EXPECT_TRUE(kendi.count(r.hata()) || r.hata().rfind("OCCT: ", 0) == 0)
                    << yol << ": " << r.hata();
            }
        }
    }
    EXPECT_GT(durdu, 0);
    RecordProperty("durdu", durdu);
    RecordProperty("kendi_metni", kendi_metni);
}

TEST(Okuyucu, YirmiAltiMegabaytlikZincir) {
    GeciciKlasor k;
    const fs::path yol = k / "zincir.step";
    baytlari_yaz(yol, step_zincir(200000));
    // The reader's wall-clock limit (about 112 s for this size) is not what is checked here: a
    // loaded machine comes near it, so a base of 10 minutes guards against a hang only.
    okuyucu::Ayarlar a;
    a.sure = 600;
    EXPECT_EQ(reddedilen(yol, a), "STEP dosyasında katı şekil yok");
}

TEST(Okuyucu, SiradanOlmayanDosyalarHemenReddedilir) {
    GeciciKlasor k;
    ASSERT_EQ(mkfifo((k / "x.step").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((k / "x.brep").c_str(), 0600), 0);
    fs::create_directory(k / "x.igs");
    fs::create_symlink("/dev/zero", k / "z.step");
    // A reader that cannot be started shows that nothing reached it.
    okuyucu::Ayarlar yok;
    yok.yardimci = k / "olmayan-okuyucu";
    for (const char* ad : {"x.step", "x.brep", "x.igs", "z.step"}) {
        EXPECT_EQ(reddedilen(k / ad), okuyucu::kSiradanDegil) << ad;
        EXPECT_EQ(reddedilen(k / ad, yok), okuyucu::kSiradanDegil) << ad;
    }
}

TEST(Okuyucu, OkuyucuBaslatilamazsa) {
    GeciciKlasor k;
    step_baytlari(sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 1, 1, 1)).get(), k / "kutu.step");
    okuyucu::Ayarlar yok;
    yok.yardimci = k / "olmayan-okuyucu";
    EXPECT_EQ(reddedilen(k / "kutu.step", yok),
              std::string(okuyucu::kBaslatilamadi) + "Böyle bir dosya ya da klasör yok");
}

TEST(Okuyucu, DenemeAnahtariylaCokmeSureVeBellek) {
    GeciciKlasor k;
    step_baytlari(sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 1, 1, 1)).get(), k / "kutu.step");
    using okuyucu::Deneme;
    const struct {
        const char* ad;
        Deneme deneme;
        std::optional<double> sure;
        std::optional<std::uint64_t> adres;
        double cpu;
        const char* beklenen;
    } durumlar[] = {
        {"answer cut short", Deneme::KesikYanit, std::nullopt, std::nullopt, 600, okuyucu::kDurdu},
        {"sleep past 2 s", Deneme::Uyu, 2.0, std::nullopt, 600, okuyucu::kSure},
        {"allocation past 1 GiB", Deneme::Bellek, std::nullopt, 1ull << 30, 600, okuyucu::kBellek},
        {"processor time past 1 s", Deneme::Dongu, std::nullopt, std::nullopt, 1, okuyucu::kSure},
        // A kernel loop (as shape healing on some damaged files) meets the wall-clock limit.
        {"processor loop past 2 s", Deneme::Dongu, 2.0, std::nullopt, 600, okuyucu::kSure},
    };
    for (const auto& d : durumlar) {
        okuyucu::Ayarlar a;
        a.deneme = d.deneme;
        a.sure = d.sure;
        a.adres = d.adres;
        a.cpu = d.cpu;
        const auto bas = std::chrono::steady_clock::now();
        EXPECT_EQ(reddedilen(k / "kutu.step", a), d.beklenen) << d.ad;
        const double gecen =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
        if (d.sure) {
            EXPECT_GE(gecen, *d.sure) << d.ad;
        }
    }
}

TEST(Okuyucu, BrepDosyasiniOkuyucuOkur) {
    GeciciKlasor k;
    const std::pair<const char*, const char*> metinler[] = {
        {"drawable.brep", "DBRep_DrawableShape\n\nCASCADE Topology V1, (c) Matra-Datavision\n"},
        {"bosluklu.brep", "\n  \r\n\tCASCADE Topology V3, (c) Open Cascade\nLocations 0\n"},
    };
    for (const auto& [ad, icerik] : metinler) {
        baytlari_yaz(k / ad, metinden(icerik));
        EXPECT_EQ(reddedilen(k / ad), okuyucu::kMetinBrep) << ad;
    }
    // A file the program cannot open gets the system's text; the reader never starts.
    okuyucu::Ayarlar yok;
    yok.yardimci = k / "olmayan-okuyucu";
    EXPECT_EQ(reddedilen(k / "olmayan.brep", yok), "Böyle bir dosya ya da klasör yok");
    // The kernel's binary format is read; the program hands over the path only.
    baytlari_yaz(k / "ikili.brep", brep_baytlari(kosebent().get()));
    Oturum o = Oturum::yeni();
    auto n = o.ice_aktar(k / "ikili.brep");
    ASSERT_TRUE(n) << n.hata();
    EXPECT_NEAR(hacim(o, o.belge.parcalar[0].kimlik), 75989.3807, 1e-3);
    EXPECT_EQ(reddedilen(k / "ikili.brep", yok),
              std::string(okuyucu::kBaslatilamadi) + "Böyle bir dosya ya da klasör yok");
}

TEST(Okuyucu, GorunumAgiBitmeyenGovdeIceAktarilmaz) {
    // The display mesher never ends on the cylinder; the reader's mesh trial meets that before
    // anything is answered, so none of the file's bodies is imported, also the box beside it.
    GeciciKlasor k;
    const Baytlar sisik = yaricapi_sisik_silindir();
    SekilTut kutu = sekil_tut(om_kutu(cerceve(50, 0, 0).data(), 20, 20, 20));
    SekilTut silindir = sekil_tut(om_brep_oku(sisik.data(), sisik.size()));
    const OmSekil* ikisi[] = {kutu.get(), silindir.get()};
    baytlari_yaz(k / "silindir.brep", sisik);
    baytlari_yaz(k / "ikisi.brep", brep_baytlari(sekil_tut(om_birlesik(ikisi, 2)).get()));
    okuyucu::Ayarlar a;
    a.sure = 3.0;
    for (const char* ad : {"silindir.brep", "ikisi.brep"}) sure_dolar(k / ad, a, 3.0);
}

TEST(Okuyucu, IyilestirmesiBitmeyenStepSureyleReddedilir) {
    // Twenty characters changed at random in the STEP of a filleted box (seed found by a
    // mutator): the kernel's shape healing inside the STEP transfer never ends on it.
    GeciciKlasor k;
    const Baytlar step = step_baytlari(radyuslu_delikli_kutu().get(), k / "kaynak.step");
    ASSERT_EQ(step.size(), 72938u);
    baytlari_yaz(k / "dongu.step", bozulmus(step, 4024828));
    okuyucu::Ayarlar a;
    a.sure = 3.0;
    sure_dolar(k / "dongu.step", a, 3.0);
}

TEST(Okuyucu, SureSiniriDosyaBoyuylaBuyur) {
    // The reader sleeps past every limit; the program waits its base and 2 s per MiB of the
    // file: 1 s + 2 × 2 s for a file of 2 MiB.
    GeciciKlasor k;
    baytlari_yaz(k / "iki.step", Baytlar(2u << 20, ' '));
    okuyucu::Ayarlar a;
    a.sure = 1.0;
    a.deneme = okuyucu::Deneme::Uyu;
    sure_dolar(k / "iki.step", a, 5.0);
}

TEST(Okuyucu, ProgramOlunceOkuyucuKalmaz) {
    // A child plays the program: it imports a file on which the reader sleeps, and is killed
    // while it waits. The reader, reparented to the grandparent that collects orphans here,
    // must be killed by the kernel at once (SIGKILL, not its processor limit much later).
    GeciciKlasor k;
    step_baytlari(sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 1, 1, 1)).get(), k / "kutu.step");
    const CocukSonucu sonuc = cocukta([&]() -> int {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return 10;
        const pid_t program = fork();
        if (program == 0) {
            okuyucu::Ayarlar a;
            a.deneme = okuyucu::Deneme::Uyu;
            Oturum o = Oturum::yeni();
            (void)o.ice_aktar(k / "kutu.step", a);
            _exit(0);
        }
        // Wait until the program's reader runs its work thread: by then it has asked to die
        // with its parent.
        pid_t okuyucu_pid = -1;
        for (int i = 0; i < 6000 && okuyucu_pid < 0; ++i) {
            std::ifstream cocuklar("/proc/" + std::to_string(program) + "/task/" +
                                   std::to_string(program) + "/children");
            pid_t c = -1;
            if (cocuklar >> c) {
                std::ifstream durum("/proc/" + std::to_string(c) + "/status");
                bool ad = false;
                int is_parcacigi = 0;
                for (std::string s; std::getline(durum, s);) {
                    if (s.rfind("Name:", 0) == 0) ad = s.find("tavrin-geometr") != std::string::npos;
                    if (s.rfind("Threads:", 0) == 0) is_parcacigi = std::atoi(s.c_str() + 8);
                }
                if (ad && is_parcacigi >= 2) okuyucu_pid = c;
            }
            if (okuyucu_pid < 0) usleep(10'000);
        }
        if (okuyucu_pid < 0) return 11;
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        // The reader ends: the event waited on, with a bound no machine load reaches.
        for (int i = 0; i < 3000; ++i) {
            int durum = 0;
            const pid_t r = waitpid(okuyucu_pid, &durum, WNOHANG);
            if (r == okuyucu_pid) {
                std::printf("%d %d", WIFSIGNALED(durum) ? WTERMSIG(durum) : -1, i * 10);
                return 0;
            }
            usleep(10'000);
        }
        kill(okuyucu_pid, SIGKILL);
        return 12;
    });
    ASSERT_TRUE(basariyla_bitti(sonuc)) << sonuc.cikti;
    int sinyal = 0, ms = 0;
    ASSERT_EQ(std::sscanf(sonuc.cikti.c_str(), "%d %d", &sinyal, &ms), 2) << sonuc.cikti;
    EXPECT_EQ(sinyal, SIGKILL);
    RecordProperty("okuyucu_sonu_ms", ms);
}

TEST(Okuyucu, BaskaEbeveynliOkuyucuHemenBiter) {
    // Started for a program that is already gone (another parent named): it ends at once,
    // before reading any request.
    const std::string yol = okuyucu::yardimci_yolu({}).string();
    const CocukSonucu sonuc = cocukta([&]() -> int {
        int boru[2];
        if (pipe(boru) != 0) return 20;
        dup2(boru[1], 3);
        const std::string baska = std::to_string(getpid());  // the reader's own pid, after exec
        execl(yol.c_str(), yol.c_str(), "--cpu", "5", "--ebeveyn", baska.c_str(), nullptr);
        return 21;
    });
    ASSERT_TRUE(WIFEXITED(sonuc.durum)) << sonuc.cikti;
    EXPECT_EQ(WEXITSTATUS(sonuc.durum), 5);
}
