// The safety net for kernel faults: after the start-up signal set-up a fault inside a bridge
// entry becomes that entry's failure, also a stack overflow and also on a worker thread with
// its own alternate stack; outside any entry it still ends the process. Each case runs in a
// child process, so a guard that was dropped shows as a failed test, not a dead test process.
#include "cocuk_surec.h"
#include "geometri_ornekleri.h"
#include "gecici_klasor.h"
#include "om_ic.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <thread>

using namespace test_ortak;

namespace {

int* volatile bos_isaretci = nullptr;

// A bridge entry of the test's own that reads through a null pointer inside the guard.
int bozuk_giris() {
    return om_ic::koru<int>(0, [] { return *bos_isaretci; });
}

// Recursion without allocation until the stack runs out, inside the guard.
int derin(int n) {
    volatile char yer[1024];
    yer[0] = static_cast<char>(n);
    return n < 0 ? 0 : derin(n + 1) + yer[0];
}
int derin_giris() {
    return om_ic::koru<int>(1, [] { return derin(0) + 2; });  // 1: caught
}

bool sigsegv_metni() { return std::string(om_son_hata()).rfind("OCCT: OSD_SIGSEGV", 0) == 0; }

}  // namespace

TEST(SinyalAgi, KoruIcindekiArdArdaUcHataYakalanir) {
    const CocukSonucu s = cocukta([] {
        if (om_sinyalleri_kur() != 1) return 10;
        for (int i = 0; i < 3; ++i) {
            if (bozuk_giris() != 0) return 11;
            if (!sigsegv_metni()) return 12;
        }
        SekilTut kutu(om_kutu(cerceve(0, 0, 0).data(), 10, 10, 10));
        double o[11];
        if (!kutu || om_ozellik(kutu.get(), o) != 1 || std::abs(o[0] - 1000) > 1e-9) return 13;
        std::printf("%s\n", om_son_hata());
        return 0;
    });
    EXPECT_TRUE(basariyla_bitti(s)) << s.durum << "\n" << s.cikti;
    EXPECT_EQ(s.cikti, "OCCT: OSD_SIGSEGV: SIGSEGV 'segmentation violation' detected. Address 0.\n");
}

TEST(SinyalAgi, KorumasizHataSureciBitirir) {
    const CocukSonucu s = cocukta([] {
        om_sinyalleri_kur();
        return *bos_isaretci;
    });
    ASSERT_TRUE(WIFEXITED(s.durum)) << s.durum;
    EXPECT_EQ(WEXITSTATUS(s.durum), 1);
    EXPECT_NE(s.cikti.find("*** Abort ***"), std::string::npos) << s.cikti;
}

TEST(SinyalAgi, BaslangicEylemleri) {
    const CocukSonucu s = cocukta([] {
        // A disposition of the program's own for SIGINT, and the defaults of the others.
        signal(SIGINT, SIG_IGN);
        struct sigaction once[3], sonra{};
        const int korunan[3] = {SIGHUP, SIGINT, SIGQUIT};
        for (int i = 0; i < 3; ++i) sigaction(korunan[i], nullptr, &once[i]);
        if (om_sinyalleri_kur() != 1) return 10;
        for (int i = 0; i < 3; ++i) {
            sigaction(korunan[i], nullptr, &sonra);
            if (sonra.sa_handler != once[i].sa_handler) return 20 + i;
        }
        for (const int sinyal : {SIGSEGV, SIGBUS}) {
            sigaction(sinyal, nullptr, &sonra);
            if (!(sonra.sa_flags & SA_ONSTACK) || !(sonra.sa_flags & SA_SIGINFO)) return 30;
        }
        sigaction(SIGXFSZ, nullptr, &sonra);
        if (sonra.sa_handler != SIG_IGN) return 40;
        stack_t yigin{};
        sigaltstack(nullptr, &yigin);
        if ((yigin.ss_flags & SS_DISABLE) || yigin.ss_size != 64 * 1024) return 50;
        return 0;
    });
    EXPECT_TRUE(basariyla_bitti(s)) << s.durum << "\n" << s.cikti;
}

TEST(SinyalAgi, CekirdegiDurduranDosyalarSurecIcindeYakalanir) {
    // With the safety net the kernel's own guards and the entry's guard catch the faults of
    // these files, the stack overflows included; without the alternate stack they end the
    // process.
    GeciciKlasor k;
    baytlari_yaz(k / "b281.step", step_281());
    baytlari_yaz(k / "parantez.step", step_parantez());
    baytlari_yaz(k / "zincir.step", step_zincir(5000));
    for (const char* ad : {"b281.step", "parantez.step", "zincir.step"}) {
        const std::string yol = k.dosya(ad);
        const CocukSonucu korunan = cocukta([&] {
            alarm(60);  // a fault inside the allocator would leave its lock held
            om_sinyalleri_kur();
            return om_step_oku(yol.c_str()) == nullptr ? 0 : 1;
        });
        EXPECT_TRUE(basariyla_bitti(korunan)) << ad << " " << korunan.durum << korunan.cikti;
    }
    for (const char* ad : {"parantez.step", "zincir.step"}) {
        const std::string yol = k.dosya(ad);
        const CocukSonucu yalniz_cekirdek = cocukta([&] {
            alarm(60);
            om_sinyalleri_kur();
            // The kernel's handler as it installs it: no alternate stack.
            struct sigaction a{};
            sigaction(SIGSEGV, nullptr, &a);
            a.sa_flags &= ~SA_ONSTACK;
            sigaction(SIGSEGV, &a, nullptr);
            return om_step_oku(yol.c_str()) == nullptr ? 0 : 1;
        });
        EXPECT_TRUE(WIFSIGNALED(yalniz_cekirdek.durum)) << ad << " " << yalniz_cekirdek.durum;
    }
}

TEST(SinyalAgi, IsParcacigiKendiAltYiginiyla) {
    // A stack overflow inside an entry on a worker thread is caught only when that thread has
    // an alternate stack of its own.
    for (const bool yigin : {true, false}) {
        const CocukSonucu s = cocukta([&] {
            om_sinyalleri_kur();
            int sonuc = 2;
            std::thread is([&] {
                if (yigin && om_sinyal_yigini_kur() != 1) return;
                sonuc = derin_giris() == 1 && sigsegv_metni() ? 0 : 1;
                std::printf("%s\n", om_son_hata());
            });
            is.join();
            return sonuc;
        });
        if (yigin)
            EXPECT_TRUE(basariyla_bitti(s)) << s.durum << s.cikti;
        else
            EXPECT_TRUE(WIFSIGNALED(s.durum) && WTERMSIG(s.durum) == SIGSEGV) << s.durum;
    }
}
