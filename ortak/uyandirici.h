// uyandirici.h — the repaint handle that workers keep.
//
// A worker that hands something back asks the frame loop for a new frame through this handle.
// It is shared (`std::shared_ptr`): a detached worker may outlive the window, the loop and the
// application object, so it keeps only the handle, never the loop's context or the
// application. The loop stops the handle after its last frame, before the window system is
// shut down; from then on `uyandir` does nothing.
//
//   auto u = std::make_shared<Uyandirici>([] { /* set the wake flag, post an event */ });
//   std::thread([u] { ...; u->uyandir(); }).detach();
//   ...
//   u->durdur();   // after the loop: later calls reach nothing
#pragma once

#include <functional>
#include <mutex>

class Uyandirici {
public:
    // `uyar` runs on the calling thread for every `uyandir` while the handle is alive; an
    // empty function makes a handle that wakes nothing (tests count through their own).
    explicit Uyandirici(std::function<void()> uyar = {});
    Uyandirici(const Uyandirici&) = delete;
    Uyandirici& operator=(const Uyandirici&) = delete;

    // Asks for a repaint; callable from any thread. Nothing happens once stopped.
    void uyandir();
    // Stops the handle. When it returns, no `uyar` call is running and none will start.
    void durdur();

private:
    std::mutex kilit_;
    bool canli_ = true;
    std::function<void()> uyar_;
};
