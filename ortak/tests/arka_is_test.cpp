// A detached worker: its name and stack, the hand-back and the repaint after it, the counter
// that drops last, the catch-all, and a start that fails.
#include "arka_is.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits until the counter is 0 (polling); false after a minute, a guard against hangs only.
bool bitti(const std::atomic<int>& sayac) {
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto son = std::chrono::steady_clock::now() + 60s;
    while (sayac.load() != 0) {
        if (std::chrono::steady_clock::now() > son) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What the worker saw of itself. The defaults fail the expectations on stack size and thread, so a
// field the worker never filled in cannot pass.
struct Gorulen {
    std::string ad;
    std::size_t yigin = 0;
    bool ayni_is_parcacigi = true;
};

// The worker is detached and writes to this test's locals by reference, so they are read only
// after the counter has dropped to 0.
TEST(ArkaIs, AdiYiginiTeslimVeUyandirma) {
    std::atomic<int> sayac{0}, uyanma{0};
    auto teslim_sirasi = std::make_shared<std::atomic<int>>(0);
    const auto baslatan = std::this_thread::get_id();
    Gorulen g;
    std::optional<Gorulen> teslim_edilen;
    // Starts at -1 so that a hand-back that never ran is not taken for one that saw no repaint.
    int teslimde_uyanma = -1;
    // The name has 18 characters; Linux keeps 15 and a terminating zero, which is why the worker
    // reads it into 16 bytes.
    arka_is::Secenekler s{.ad = "deneme-isi-uzun-ad",
                          .yigin = std::size_t{8} << 20,
                          .yer = "deneme",
                          .uyandirici = std::make_shared<Uyandirici>([&] { ++uyanma; }),
                          .sayac = &sayac};
    const int e = arka_is::baslat(
        std::move(s),
        [baslatan] {
            Gorulen x;
            char ad[16] = {};
            pthread_getname_np(pthread_self(), ad, sizeof ad);
            x.ad = ad;
            pthread_attr_t a;
            // Asks for the attributes of the running thread, so the size is the one in force and
            // not just the one requested; they must be destroyed after a successful call.
            if (pthread_getattr_np(pthread_self(), &a) == 0) {
                pthread_attr_getstacksize(&a, &x.yigin);
                pthread_attr_destroy(&a);
            }
            x.ayni_is_parcacigi = std::this_thread::get_id() == baslatan;
            return x;
        },
        [&](std::optional<Gorulen> x) {
            teslim_edilen = std::move(x);
            teslimde_uyanma = uyanma.load();
        });
    ASSERT_EQ(e, 0);
    ASSERT_TRUE(bitti(sayac));
    ASSERT_TRUE(teslim_edilen.has_value());
    EXPECT_EQ(teslim_edilen->ad, "deneme-isi-uzun");  // 15 bytes kept
    EXPECT_GE(teslim_edilen->yigin, std::size_t{8} << 20);
    EXPECT_FALSE(teslim_edilen->ayni_is_parcacigi);
    EXPECT_EQ(teslimde_uyanma, 0);  // the repaint comes after the hand-back
    EXPECT_EQ(uyanma.load(), 1);
}

TEST(ArkaIs, IstisnaBirSatirVeBosSonucOlur) {
    struct Durum {
        const char* ad;
        bool atar;
        bool void_govde;
        bool beklenen;  // the hand-back saw an outcome
    };
    for (const Durum& d :
         {Durum{"değer", false, false, true}, Durum{"değer atar", true, false, false},
          Durum{"void", false, true, true}, Durum{"void atar", true, true, false}}) {
        SCOPED_TRACE(d.ad);
        std::atomic<int> uyanma{0};
        const arka_is::Secenekler s{
            .yer = "deneme", .uyandirici = std::make_shared<Uyandirici>([&] { ++uyanma; })};
        // Empty until the hand-back runs, so the comparison with beklenen also proves that it was
        // called: after a throw it must hold false, not nothing.
        std::optional<bool> sonuc;
        testing::internal::CaptureStderr();
        if (d.void_govde) {
            arka_is::calistir(
                s, [&] { if (d.atar) throw std::runtime_error("patladı"); },
                [&](bool tamam) { sonuc = tamam; });
        } else {
            arka_is::calistir(
                s,
                [&]() -> int {
                    if (d.atar) throw std::runtime_error("patladı");
                    // The hand-back compares with 7, which is false for an empty optional, so a
                    // thrown exception and a wrong value both give false.
                    return 7;
                },
                [&](std::optional<int> x) { sonuc = x == 7; });
        }
        const std::string satir = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sonuc, d.beklenen);
        EXPECT_EQ(uyanma.load(), 1);
        EXPECT_EQ(satir, d.atar ? "Tavrin CAD: deneme: patladı\n" : "");
    }
}

// The exception comes from the hand-back here, not the body; calistir must catch it, write its one
// line and still repaint once.
TEST(ArkaIs, TeslimAtarsaDaUyandirir) {
    std::atomic<int> uyanma{0};
    const arka_is::Secenekler s{
        .yer = "teslim", .uyandirici = std::make_shared<Uyandirici>([&] { ++uyanma; })};
    testing::internal::CaptureStderr();
    arka_is::calistir(
        s, [] { return 1; }, [](std::optional<int>) { throw std::runtime_error("yazılamadı"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tavrin CAD: teslim: yazılamadı\n");
    EXPECT_EQ(uyanma.load(), 1);
}

// A replaced starter returns EAGAIN without creating a thread, so the failure is repeatable and
// the results can be checked without waiting.
TEST(ArkaIs, BaslamayanIsHicbirSeyCalistirmaz) {
    std::atomic<int> sayac{0};
    auto girdi = std::make_shared<int>(1);
    bool calisti = false, teslim = false;
    const int e = arka_is::baslat(
        {.sayac = &sayac,
         .baslatici = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
             return EAGAIN;
         }},
        [girdi, &calisti] { calisti = true; }, [&](bool) { teslim = true; });
    EXPECT_EQ(e, EAGAIN);
    EXPECT_EQ(sayac.load(), 0);
    EXPECT_FALSE(calisti || teslim);
    EXPECT_EQ(girdi.use_count(), 1);  // the worker's copy of its inputs is gone

    // a stack the system refuses is a failed start as well
    const int y = arka_is::baslat({.yigin = 1, .sayac = &sayac}, [&] { calisti = true; });
    // One byte is below the smallest stack pthreads accept, hence EINVAL.
    EXPECT_EQ(y, EINVAL);
    EXPECT_EQ(sayac.load(), 0);
    EXPECT_FALSE(calisti);
}

// The closure is the only owner of the integer once girdi is moved into it. If the counter dropped
// before the closure was destroyed, the weak pointer could still find the integer alive.
TEST(ArkaIs, SayacGirdilerBirakildiktanSonraDuser) {
    std::atomic<int> sayac{0};
    auto girdi = std::make_shared<int>(1);
    std::weak_ptr<int> izleyen = girdi;
    ASSERT_EQ(arka_is::baslat({.sayac = &sayac}, [g = std::move(girdi)] { return *g; }), 0);
    ASSERT_TRUE(bitti(sayac));
    EXPECT_TRUE(izleyen.expired());
}

}  // namespace
