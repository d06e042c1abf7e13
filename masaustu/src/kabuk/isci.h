// isci.h — starting the detached workers of the web-service code (account and remote jobs),
// each counted while it runs.
//
//   std::atomic<int> calisan{0};
//   if (!isci::baslat(calisan, [=] { ... })) { /* no thread: undo what the start promised */ }
//   ...
//   calisan.load();   // tests wait until it is 0
//
// A worker is counted from before its thread starts until its body has returned, so a test that
// sees 0 knows that no worker of that kind touches its state any more. No worker is joined; an
// exception that reaches the end of a body stops there with one line on stderr (each body's own
// guards have already done what must happen on every path).
#pragma once

#include <atomic>
#include <thread>
#include <utility>

#include "yakalanan.h"

namespace isci {

// Counts one worker in `sayac` for as long as it lives (moved into the thread with the body).
class Sayac {
public:
    explicit Sayac(std::atomic<int>& sayac) : sayac_(&sayac) { ++*sayac_; }
    ~Sayac() {
        if (sayac_) --*sayac_;
    }
    Sayac(Sayac&& o) noexcept : sayac_(std::exchange(o.sayac_, nullptr)) {}
    Sayac(const Sayac&) = delete;
    Sayac& operator=(const Sayac&) = delete;
    Sayac& operator=(Sayac&&) = delete;

private:
    std::atomic<int>* sayac_;
};

// Starts `govde` on a detached thread counted in `sayac`. False when no thread could be
// started: nothing runs then and the count is back where it was.
template <class F>
bool baslat(std::atomic<int>& sayac, F govde) {
    try {
        std::thread([s = Sayac(sayac), govde = std::move(govde)]() mutable {
            try {
                govde();
            } catch (...) {
                yakalanan::yaz("arka plan işi");
            }
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace isci
