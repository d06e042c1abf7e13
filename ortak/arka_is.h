// arka_is.h — running work on a detached worker: its name and stack, the one place it hands its
// outcome back, the repaint it asks for, and the one catch-all around it.
//
//   arka_is::Secenekler s{.ad = "cae-cozum", .yigin = 64 << 20, .yer = "çözüm",
//                         .uyandirici = uyandirici};
//   const int hata_no = arka_is::baslat(s,
//       [girdi = std::move(girdi)] { return coz(girdi); },            // the work, on the worker
//       [yuva](std::optional<Netice<Sonuc>> r) { /* store r in the shared slot */ });
//   if (hata_no != 0) { /* no worker: nothing runs; undo what the start promised */ }
//
// On the worker, in this order:
//   1. the thread name is set (when one is given);
//   2. `govde()` runs; what it returns is the outcome, none when it threw (then one stderr line
//      "Tavrin CAD: {yer}: {what()}" is written through `yakalanan`);
//   3. `teslim(outcome)` hands it back (a `void` body hands `true`, or `false` when it threw) —
//      the one place the worker touches shared state, under that state's own lock;
//   4. a repaint is asked for through `uyandirici` (when given);
//   5. the worker's copies of its inputs are released, then the counter drops by one.
// Nothing leaves the worker: an exception of `teslim` or of the repaint is written to stderr
// the same way and dropped. No worker is joined; a worker owns copies of its inputs and keeps
// the shared repaint handle, never the caller's objects.
//
// `calistir` is steps 2-4 on the calling thread: the same frame, for work that is already on a
// worker, and for tests.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "uyandirici.h"
#include "yakalanan.h"

namespace arka_is {

// How the thread is started: `pthread_create` unless given (tests hold, fail or defer the
// start through their own). Its result is 0 or an `errno` value.
using Baslatici = std::function<int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>;

struct Secenekler {
    // The thread's name (at most 15 bytes are kept); empty: the starting thread's name.
    std::string ad{};
    // The stack size in bytes; 0: the system's default.
    std::size_t yigin = 0;
    // Where the stderr line of a caught exception says it happened.
    std::string yer = "arka plan işi";
    // Asked for a repaint after the hand-back; none: no repaint.
    std::shared_ptr<Uyandirici> uyandirici{};
    // Counts the worker from before its thread starts until its last step; tests wait until
    // it is 0. None: not counted.
    std::atomic<int>* sayac = nullptr;
    Baslatici baslatici{};
};

namespace ayrinti {

// What a worker's body gives: its value, or for a `void` body whether it returned.
template <class F>
using Deger = std::invoke_result_t<F&>;
template <class F>
using Cikti = std::conditional_t<std::is_void_v<Deger<F>>, bool, std::optional<Deger<F>>>;

// Hands nothing back.
struct Bos {
    template <class T>
    void operator()(T&&) const noexcept {}
};

}  // namespace ayrinti

// Steps 2-4 on the calling thread (see the top of this file). Never throws.
template <class F, class T = ayrinti::Bos>
void calistir(const Secenekler& s, F&& govde, T&& teslim = {}) noexcept {
    using Cikti = ayrinti::Cikti<F>;
    Cikti cikti{};
    try {
        if constexpr (std::is_void_v<ayrinti::Deger<F>>) {
            govde();
            cikti = true;
        } else {
            cikti.emplace(govde());
        }
    } catch (...) {
        yakalanan::yaz(s.yer);
    }
    try {
        teslim(std::move(cikti));
    } catch (...) {
        yakalanan::yaz(s.yer);
    }
    try {
        if (s.uyandirici) s.uyandirici->uyandir();
    } catch (...) {
        yakalanan::yaz(s.yer);
    }
}

namespace ayrinti {

// What a started worker owns: its options, body and hand-back, counted while it lives.
template <class F, class T>
struct Is {
    Secenekler secenek;
    F govde;
    T teslim;

    static void* calis(void* arg) noexcept {
        std::atomic<int>* sayac = nullptr;
        {
            const std::unique_ptr<Is> is(static_cast<Is*>(arg));
            sayac = is->secenek.sayac;
            if (!is->secenek.ad.empty()) {
                char ad[16] = {};
                is->secenek.ad.copy(ad, sizeof ad - 1);
                pthread_setname_np(pthread_self(), ad);
            }
            calistir(is->secenek, is->govde, is->teslim);
        }
        if (sayac) --*sayac;
        return nullptr;
    }
};

}  // namespace ayrinti

// Starts `govde` on a detached worker (see the top of this file). 0 when it started; else the
// `errno` value, and then nothing runs, neither `govde` nor `teslim`, and the counter is back
// where it was.
template <class F, class T = ayrinti::Bos>
int baslat(Secenekler s, F govde, T teslim = {}) {
    using Is = ayrinti::Is<F, T>;
    std::atomic<int>* sayac = s.sayac;
    std::unique_ptr<Is> is;
    try {
        is = std::make_unique<Is>(Is{std::move(s), std::move(govde), std::move(teslim)});
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    if (sayac) ++*sayac;
    pthread_attr_t ozellik;
    int hata_no = pthread_attr_init(&ozellik);
    if (hata_no == 0) {
        if (is->secenek.yigin != 0)
            hata_no = pthread_attr_setstacksize(&ozellik, is->secenek.yigin);
        if (hata_no == 0) hata_no = pthread_attr_setdetachstate(&ozellik, PTHREAD_CREATE_DETACHED);
        pthread_t kimlik;
        if (hata_no == 0) {
            try {
                hata_no = is->secenek.baslatici
                              ? is->secenek.baslatici(&kimlik, &ozellik, &Is::calis, is.get())
                              : pthread_create(&kimlik, &ozellik, &Is::calis, is.get());
            } catch (...) {
                hata_no = EAGAIN;
            }
        }
        pthread_attr_destroy(&ozellik);
    }
    if (hata_no != 0) {
        if (sayac) --*sayac;
        return hata_no;
    }
    (void)is.release();  // the worker owns it now
    return 0;
}

}  // namespace arka_is
