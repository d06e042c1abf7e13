// arac.cpp — the demo tool: the stand-in service and provider as a program of its own.
//
//   tavrin_sahte_sunucu [--jeton T --eposta E] [--is <file.tvn> <analysis id> [<name>]]...
//       serves until SIGINT or SIGTERM; prints "ADRES https://127.0.0.1:<port>" and "CA <file>",
//       then for each request its method, path (without query) and status — never a header
//       value or a body. `--jeton`/`--eposta` register an account the service knows; the
//       e-mail address is also the account behind every sign-in. Each `--is` adds a waiting
//       job of that account ("is-1", "is-2", ...) holding the file's bytes, named after the
//       file unless a name is given, created now and deleted in 7 days.
//   tavrin_sahte_sunucu https://...
//       a browser that consents: opens the URL trusting the file named by TAVRIN_CA_DOSYASI and
//       follows the redirect to the program's loopback listener (TAVRIN_TARAYICI can name it).

#include <curl/curl.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sahte_sunucu.h"
#include "sahte_tarayici.h"

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (argc == 2 && std::strncmp(argv[1], "https://", 8) == 0) {
        const char* ca = std::getenv("TAVRIN_CA_DOSYASI");
        sahte::SahteTarayici t(ca ? ca : "");
        t.ac(argv[1]);
        t.bekle();
        return t.sonuc_kodu == 0 ? 0 : 1;
    }
    std::string jeton, eposta;
    std::vector<sahte::Is> isler;
    const auto kullanim = [&] {
        std::fprintf(stderr,
                     "kullanım: %s [--jeton T --eposta E] [--is DOSYA.tvn ANALİZ [AD]]... | %s "
                     "https://...\n",
                     argv[0], argv[0]);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--jeton" || a == "--eposta") && i + 1 < argc) {
            (a == "--jeton" ? jeton : eposta) = argv[++i];
        } else if (a == "--is" && i + 2 < argc) {
            const std::filesystem::path dosya = argv[++i];
            std::ifstream d(dosya, std::ios::binary);
            if (!d) {
                std::fprintf(stderr, "okunamadı: %s\n", dosya.c_str());
                return 2;
            }
            sahte::Is is;
            is.belge.assign(std::istreambuf_iterator<char>(d), {});
            is.kimlik = "is-" + std::to_string(isler.size() + 1);
            is.analiz = argv[++i];
            is.ad = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 ? argv[++i]
                                                                              : dosya.stem().string();
            const auto simdi = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch());
            is.olusturma = static_cast<std::uint64_t>(simdi.count());
            is.silinme = is.olusturma + 7 * 24 * 3600;
            isler.push_back(std::move(is));
        } else {
            return kullanim();
        }
    }
    // SIGINT and SIGTERM are waited for, never delivered: block them before any thread starts
    sigset_t sinyaller;
    sigemptyset(&sinyaller);
    sigaddset(&sinyaller, SIGINT);
    sigaddset(&sinyaller, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);

    sahte::SahteSunucu s;
    s.gunluk = [](const sahte::Istek& k, int durum) {
        const std::string yol = k.hedef.substr(0, k.hedef.find('?'));
        std::printf("%s %s %d\n", k.yontem.c_str(), yol.c_str(), durum);
        std::fflush(stdout);
    };
    if (!eposta.empty()) s.kimlik_epostasi(eposta);
    const std::string hesap = eposta.empty() ? "deneme@ornek.com" : eposta;
    if (!jeton.empty()) s.hesap_ekle(jeton, hesap);
    for (sahte::Is& is : isler) s.is_ekle(hesap, std::move(is));
    std::printf("ADRES %s\nCA %s\n", s.adres().c_str(), s.ca().c_str());
    std::fflush(stdout);
    int sinyal = 0;
    sigwait(&sinyaller, &sinyal);
    return 0;
}
