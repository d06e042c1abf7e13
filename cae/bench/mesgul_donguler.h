// mesgul_donguler.h — busy loops in child processes, the load beside a measurement. Their ids
// are kept and exactly those are ended (and each ends with the measuring process, should that
// be stopped first).
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

class MesgulDonguler {
public:
    explicit MesgulDonguler(unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            const pid_t p = fork();
            if (p == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the measurement
                if (getppid() == 1) _exit(0);
                volatile unsigned long x = 0;
                for (;;) x = x + 1;
            }
            if (p > 0) kimlikler_.push_back(p);
        }
    }
    ~MesgulDonguler() {
        for (pid_t p : kimlikler_) kill(p, SIGKILL);
        for (pid_t p : kimlikler_) waitpid(p, nullptr, 0);
    }
    MesgulDonguler(const MesgulDonguler&) = delete;
    MesgulDonguler& operator=(const MesgulDonguler&) = delete;
    std::size_t sayi() const { return kimlikler_.size(); }

private:
    std::vector<pid_t> kimlikler_;
};
