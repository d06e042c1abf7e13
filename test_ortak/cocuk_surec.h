// cocuk_surec.h — running part of a test in a child process: for what must not happen to the
// test process itself (changing its signal handling, a fault that ends the process).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace test_ortak {

struct CocukSonucu {
    int durum = 0;       // as from waitpid
    std::string cikti;  // standard output and error together
};

// Forks; the child runs `is` and ends with its return value, without running the test
// process's exit handlers.
template <class F>
CocukSonucu cocukta(F is) {
    std::fflush(stdout);
    std::fflush(stderr);
    int boru[2];
    if (pipe(boru) != 0) return {-1, "pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(boru[0]);
        dup2(boru[1], 1);
        dup2(boru[1], 2);
        const int kod = is();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(kod);
    }
    close(boru[1]);
    CocukSonucu s;
    char b[4096];
    for (ssize_t n; (n = read(boru[0], b, sizeof b)) > 0;) s.cikti.append(b, static_cast<std::size_t>(n));
    close(boru[0]);
    waitpid(pid, &s.durum, 0);
    return s;
}

inline bool basariyla_bitti(const CocukSonucu& s) {
    return WIFEXITED(s.durum) && WEXITSTATUS(s.durum) == 0;
}

}  // namespace test_ortak
