#include <gtest/gtest.h>

#include <memory>

#include "netice.h"

namespace {

Netice<int> bol(int a, int b) {
    if (b == 0) return Hata{"sıfıra bölme"};
    return a / b;
}

TEST(Netice, DegerYaDaHataTasir) {
    auto iyi = bol(6, 3);
    ASSERT_TRUE(iyi);
    EXPECT_EQ(*iyi, 2);
    auto kotu = bol(1, 0);
    ASSERT_FALSE(kotu);
    EXPECT_EQ(kotu.hata(), "sıfıra bölme");
}

TEST(Netice, YalnizcaTasinabilirDegerlerVeVoid) {
    Netice<std::unique_ptr<int>> p = std::make_unique<int>(5);
    ASSERT_TRUE(p);
    auto q = std::move(p).deger();
    EXPECT_EQ(*q, 5);
    Netice<void> tamam;
    EXPECT_TRUE(tamam);
    Netice<void> hata = Hata{std::string("olmadı")};
    EXPECT_FALSE(hata);
    EXPECT_EQ(hata.hata(), "olmadı");
}

}  // namespace
