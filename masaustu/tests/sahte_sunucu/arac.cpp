// arac.cpp — the demo tool: the stand-in service and provider as a program of its own.
//
//   tavrin_sahte_sunucu [--jeton T --eposta E]
//       serves until SIGINT or SIGTERM; prints "ADRES https://127.0.0.1:<port>" and "CA <file>",
//       then for each request its method, path (without query) and status — never a header
//       value or a body. `--jeton`/`--eposta` register an account the service knows; the
//       e-mail address is also the account behind every sign-in.
//   tavrin_sahte_sunucu https://...
//       a browser that consents: opens the URL trusting the file named by TAVRIN_CA_DOSYASI and
//       follows the redirect to the program's loopback listener (TAVRIN_TARAYICI can name it).

#include <curl/curl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--jeton" || a == "--eposta") && i + 1 < argc) {
            (a == "--jeton" ? jeton : eposta) = argv[++i];
        } else {
            std::fprintf(stderr, "kullanım: %s [--jeton T --eposta E] | %s https://...\n", argv[0],
                         argv[0]);
            return 2;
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
    if (!jeton.empty()) s.hesap_ekle(jeton, eposta.empty() ? "deneme@ornek.com" : eposta);
    std::printf("ADRES %s\nCA %s\n", s.adres().c_str(), s.ca().c_str());
    std::fflush(stdout);
    int sinyal = 0;
    sigwait(&sinyaller, &sinyal);
    return 0;
}
