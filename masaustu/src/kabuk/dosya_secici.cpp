/*
 * Asks for a path by running a dialog program as a child process. `ZenitySecici::sec` builds the
 * argument vector, starts the child with its standard output on a pipe, reads until the pipe ends,
 * then collects the exit status. `zenity::sonuc` turns status and text into a path, a cancel or an
 * error. The calling thread is blocked throughout.
 */
#include "kabuk/dosya_secici.h"

#include "dosya_ucu.h"
#include "sistem_hatasi.h"
#include "surec_eylemleri.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zenity {
namespace {

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through untouched.
std::string buyuk_harf(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "STEP" with step and stp gives `--file-filter=STEP | *.step *.STEP *.stp *.STP`.
std::string suzgec_argumani(const DosyaSuzgeci& s) {
    std::string a = "--file-filter=" + s.ad + " |";
    for (const std::string& u : s.uzantilar) {
        a += " *." + u;
        const std::string ikiz = buyuk_harf(u);
        // An extension without lower-case letters equals its twin and is listed once.
        if (ikiz != u) a += " *." + ikiz;
    }
    return a;
}

}  // namespace

// The child's file actions: standard output into the pipe, standard input and error on
// /dev/null (the dialog toolkit's warnings never reach our standard error).
class Eylemler : public SurecEylemleri {
public:
    explicit Eylemler(int yazma_ucu) {
        posix_spawn_file_actions_addopen(ptr(), 0, "/dev/null", O_RDONLY, 0);
        // The duplicate on descriptor 1 survives the exec, while the pipe's original ends close
        // there through `O_CLOEXEC`.
        posix_spawn_file_actions_adddup2(ptr(), yazma_ucu, 1);
        posix_spawn_file_actions_addopen(ptr(), 2, "/dev/null", O_WRONLY, 0);
    }
};

std::vector<std::string> argumanlar(const DosyaIstegi& istek,
                                    std::optional<unsigned long> ust_pencere) {
    std::vector<std::string> a{"--file-selection"};
    if (istek.kaydet) {
        a.push_back("--save");
        a.push_back("--confirm-overwrite");
        if (istek.varsayilan_ad) a.push_back("--filename=" + *istek.varsayilan_ad);
    }
    for (const DosyaSuzgeci& s : istek.suzgecler) a.push_back(suzgec_argumani(s));
    if (ust_pencere) {
        a.push_back("--modal");
        a.push_back("--attach=" + std::to_string(*ust_pencere));
    }
    return a;
}

std::string hata_metni(const std::string& ayrinti) {
    return "Dosya seçme penceresi açılamadı: " + ayrinti;
}

SecimSonucu sonuc(int durum, std::string cikti) {
    if (WIFSIGNALED(durum)) return Hata{hata_metni("sinyal " + std::to_string(WTERMSIG(durum)))};
    // -1 stands for a status that is neither an exit nor a signal, and ends up as a failure below.
    const int kod = WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
    if (kod == 1) return std::optional<std::filesystem::path>();
    if (kod != 0) return Hata{hata_metni("çıkış kodu " + std::to_string(kod))};
    // Only the final newline goes: "a\n\n" keeps one, since a file name may itself contain
    // newlines.
    if (!cikti.empty() && cikti.back() == '\n') cikti.pop_back();
    if (cikti.empty()) return std::optional<std::filesystem::path>();
    return std::optional<std::filesystem::path>(std::filesystem::path(std::move(cikti)));
}

}  // namespace zenity

SecimSonucu ZenitySecici::sec(const DosyaIstegi& istek, std::optional<unsigned long> ust_pencere) {
    std::vector<std::string> argumanlar = zenity::argumanlar(istek, ust_pencere);
    argumanlar.insert(argumanlar.begin(), program_);
    std::vector<char*> argv;
    argv.reserve(argumanlar.size() + 1);
    // `argv` points into the strings of `argumanlar`, so that vector must not change from here
    // until the spawn.
    for (std::string& a : argumanlar) argv.push_back(a.data());
    argv.push_back(nullptr);

    int uclar[2];
    if (::pipe2(uclar, O_CLOEXEC) != 0)
        return Hata{zenity::hata_metni(sistem_hatasi::metin(errno))};
    DosyaUcu okuma(uclar[0]), yazma(uclar[1]);
    pid_t pid = -1;
    int hata = 0;
    {
        const zenity::Eylemler eylemler(yazma.fd());
        hata = ::posix_spawnp(&pid, program_.c_str(), eylemler.ptr(), nullptr, argv.data(),
                              environ);
    }
    yazma.kapat();  // only the child writes; the read below ends when it exits
    // `posix_spawnp` returns its error number instead of setting `errno`.
    if (hata != 0) return Hata{zenity::hata_metni(sistem_hatasi::metin(hata))};

    std::string cikti;
    char tampon[4096];
    // Reading comes before `waitpid`: a child that filled the pipe would otherwise block on
    // writing while we wait for its exit.
    for (;;) {
        const ssize_t n = ::read(okuma.fd(), tampon, sizeof tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        cikti.append(tampon, static_cast<std::size_t>(n));
    }
    okuma.kapat();
    int durum = 0;
    // Collects the child so that no zombie remains; a wait interrupted by a signal is repeated.
    while (::waitpid(pid, &durum, 0) < 0) {
        if (errno != EINTR) return Hata{zenity::hata_metni(sistem_hatasi::metin(errno))};
    }
    return zenity::sonuc(durum, std::move(cikti));
}
