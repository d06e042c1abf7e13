// ag_iptali.h — a cancel that reaches the volume mesher while Netgen meshes, however fast or
// slow the machine: the first question of the mesher's helper thread (it asks only while Netgen
// works) reports that meshing runs and holds the mesher's stop check until the flag is set.
#pragma once

#include "occ/occ.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace test_ortak {

class AgIptali {
public:
    AgIptali() {
        occ::deneme::durdur_sorusu = [this](const std::atomic<bool>& bayrak) { sor(bayrak); };
    }
    ~AgIptali() { occ::deneme::durdur_sorusu = nullptr; }
    AgIptali(const AgIptali&) = delete;
    AgIptali& operator=(const AgIptali&) = delete;

    // Returns once Netgen is at work; the flag is then to be set.
    void agliyor_bekle() const { agliyor_.wait(false); }

private:
    void sor(const std::atomic<bool>& bayrak) {
        // The calling thread asks first, before Netgen starts; any other thread is the helper.
        std::thread::id yok;
        cagiran_.compare_exchange_strong(yok, std::this_thread::get_id());
        if (cagiran_.load() == std::this_thread::get_id() || agliyor_.exchange(true)) return;
        agliyor_.notify_all();
        // The flag's setter does not notify: look at it until it is set.
        while (!bayrak.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::atomic<std::thread::id> cagiran_{};
    std::atomic<bool> agliyor_{false};
};

}  // namespace test_ortak
