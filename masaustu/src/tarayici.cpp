/*
 * Launches a program with a URL as its one argument and returns as soon as the spawn succeeds or
 * fails, without waiting for the program to end. Eylemler prepares the child's descriptors,
 * posix_spawnp starts it, and a detached thread waits for its exit so that no zombie stays behind.
 * The atomic counter bekleyen is shared with those threads and tells how many children are still
 * waited for.
 */
#include "tarayici.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "dosya.h"

extern char** environ;

namespace tarayici {
namespace {

std::atomic<int> bekleyen{0};

class Eylemler {
public:
    Eylemler() {
        posix_spawn_file_actions_init(&e_);
        posix_spawn_file_actions_addopen(&e_, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&e_, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&e_, 2, "/dev/null", O_WRONLY, 0);
        // descriptors that libraries opened without close-on-exec stay behind too
        posix_spawn_file_actions_addclosefrom_np(&e_, 3);
    }
    ~Eylemler() { posix_spawn_file_actions_destroy(&e_); }
    Eylemler(const Eylemler&) = delete;
    Eylemler& operator=(const Eylemler&) = delete;
    const posix_spawn_file_actions_t* ptr() const { return &e_; }

private:
    posix_spawn_file_actions_t e_;
};

void bekle(pid_t pid) {
    int durum = 0;
    // A signal may interrupt the wait, so EINTR retries; another error ends it.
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
    if (hata != 0) return Hata{dosya::sistem_metni(hata)};
    // Counted before the thread starts: a child that exits at once could otherwise take the
    // counter below zero.
    ++bekleyen;
    try {
        std::thread([pid] {
            bekle(pid);
            --bekleyen;
        }).detach();
    } catch (...) {
        // no thread: the child is reaped by nobody until the program ends; nothing to report
        --bekleyen;
    }
    return {};
}

int bekleyen_sayisi() { return bekleyen.load(); }

}  // namespace tarayici
