// The repaint handle that workers keep: it wakes while alive, from any thread, and does nothing
// once stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kabuk/dongu.h"
#include "uyandirici.h"

TEST(Uyandirici, DurdurulunacaHicbirSeyYapmaz) {
    std::atomic<int> sayac{0};
    auto u = std::make_shared<Uyandirici>([&] { ++sayac; });
    std::vector<std::thread> isciler;
    for (int i = 0; i < 4; ++i)
        isciler.emplace_back([u] {
            for (int k = 0; k < 100; ++k) u->uyandir();
        });
    for (auto& t : isciler) t.join();
    EXPECT_EQ(sayac.load(), 400);
    u->durdur();
    u->uyandir();
    EXPECT_EQ(sayac.load(), 400);
}

TEST(Uyandirici, BaglamPaylasir) {
    std::atomic<int> sayac{0};
    std::shared_ptr<Uyandirici> isci_tutar;
    {
        Baglam b;
        b.uyandirici->uyandir();  // the default handle wakes nothing and does not fail
        b.uyandirici = std::make_shared<Uyandirici>([&] { ++sayac; });
        isci_tutar = b.uyandirici;
        b.uyandirici->uyandir();
        EXPECT_EQ(sayac.load(), 1);
        b.uyandirici->durdur();  // what the loop does after its last frame
    }
    // the context is gone; the worker's handle is still safe to call
    isci_tutar->uyandir();
    EXPECT_EQ(sayac.load(), 1);
}
