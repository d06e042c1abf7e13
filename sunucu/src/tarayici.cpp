#include "tarayici.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "arka_is.h"
#include "sistem_hatasi.h"
#include "surec_eylemleri.h"

extern char** environ;

namespace tarayici {
namespace {

std::atomic<int> bekleyen{0};

// The child's descriptors: standard input, output and error on /dev/null, nothing else.
class Eylemler : public SurecEylemleri {
public:
    Eylemler() {
        posix_spawn_file_actions_addopen(ptr(), 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(ptr(), 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(ptr(), 2, "/dev/null", O_WRONLY, 0);
        // descriptors that libraries opened without close-on-exec stay behind too
        posix_spawn_file_actions_addclosefrom_np(ptr(), 3);
    }
};

void bekle(pid_t pid) {
    int durum = 0;
    while (::waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

Netice<void> ac(const std::string& program, const std::string& url) {
    std::string p = program, u = url;
    std::vector<char*> argv{p.data(), u.data(), nullptr};
    pid_t pid = -1;
    int hata;
    {
        const Eylemler eylemler;
        hata = ::posix_spawnp(&pid, p.c_str(), eylemler.ptr(), nullptr, argv.data(), environ);
    }
    if (hata != 0) return Hata{sistem_hatasi::metin(hata)};
    // without a thread the child is reaped by nobody until the program ends; nothing to report
    (void)arka_is::baslat({.yer = "tarayıcı", .sayac = &bekleyen}, [pid] { bekle(pid); });
    return {};
}

int bekleyen_sayisi() { return bekleyen.load(); }

}  // namespace tarayici
