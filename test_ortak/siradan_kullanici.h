// siradan_kullanici.h — running a piece of a test with the rights of an ordinary user.
//
// Root reads and writes every file whatever its mode, so a test of a refused read or write
// cannot provoke the refusal as root. `siradan_kullanici_ile(f)` runs `f` here when the test
// is not root; as root it runs `f` in a child process that first becomes the user and group
// 65534 ("nobody"), and `f`'s text comes back through a pipe. A child that cannot drop its
// rights or dies returns a text that says so. Fork only where the test process has no other
// threads that `f` would need.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace test_ortak {

inline std::string siradan_kullanici_ile(const std::function<std::string()>& f) {
    if (::geteuid() != 0) return f();
    int boru[2];
    if (::pipe(boru) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t cocuk = ::fork();
    if (cocuk < 0) return std::string("fork: ") + std::strerror(errno);
    if (cocuk == 0) {
        ::close(boru[0]);
        std::string metin;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            metin = std::string("setuid: ") + std::strerror(errno);
        else
            metin = f();
        const char* p = metin.data();
        std::size_t kalan = metin.size();
        while (kalan > 0) {
            const ssize_t n = ::write(boru[1], p, kalan);
            if (n <= 0) break;
            p += n;
            kalan -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(boru[1]);
    std::string metin;
    char tampon[256];
    ssize_t n;
    while ((n = ::read(boru[0], tampon, sizeof tampon)) > 0)
        metin.append(tampon, static_cast<std::size_t>(n));
    ::close(boru[0]);
    int durum = 0;
    ::waitpid(cocuk, &durum, 0);
    if (!WIFEXITED(durum) || WEXITSTATUS(durum) != 0) return "çocuk süreç başarısız";
    return metin;
}

}  // namespace test_ortak
