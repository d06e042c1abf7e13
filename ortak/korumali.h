// korumali.h — a value shared between threads behind a mutex.
//
//   auto h = std::make_shared<Korumali<Hesap>>();
//   bool mesgul = h->ile([](const Hesap& x) { return x.islemde; });
//
// The lock is held only while the given function runs: copy or take the value out, never call
// anything that blocks inside it.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

template <class T>
class Korumali {
public:
    Korumali() = default;
    explicit Korumali(T deger) : deger_(std::move(deger)) {}

    template <class F>
    decltype(auto) ile(F&& f) {
        std::lock_guard<std::mutex> kilit(kilit_);
        return std::forward<F>(f)(deger_);
    }

private:
    std::mutex kilit_;
    T deger_{};
};

template <class T>
using Paylasilan = std::shared_ptr<Korumali<T>>;
