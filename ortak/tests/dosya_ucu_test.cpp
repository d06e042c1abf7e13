// The descriptor owner and the write-all loop on a pipe: ownership moves, the close happens
// once, and a write larger than the pipe holds arrives whole.
#include "dosya_ucu.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

bool acik(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(DosyaUcu, SahiplikTasinirVeBirKezKapanir) {
    int uclar[2];
    ASSERT_EQ(::pipe2(uclar, O_CLOEXEC), 0);
    DosyaUcu yazma(uclar[1]);
    {
        DosyaUcu okuma(uclar[0]);
        DosyaUcu tasinan(std::move(okuma));
        EXPECT_EQ(okuma.fd(), -1);
        EXPECT_EQ(tasinan.fd(), uclar[0]);
        DosyaUcu atanan;
        atanan = std::move(tasinan);
        EXPECT_EQ(tasinan.fd(), -1);
        EXPECT_TRUE(acik(uclar[0]));
    }
    EXPECT_FALSE(acik(uclar[0]));
    EXPECT_TRUE(yazma.kapat());
    EXPECT_EQ(yazma.fd(), -1);
    EXPECT_TRUE(yazma.kapat());  // nothing left to close
    EXPECT_FALSE(acik(uclar[1]));
}

TEST(DosyaUcu, HepsiniYazKisaYazmalardaSurer) {
    int uclar[2];
    ASSERT_EQ(::pipe2(uclar, O_CLOEXEC), 0);
    DosyaUcu okuma(uclar[0]), yazma(uclar[1]);
    std::vector<std::uint8_t> veri(1 << 20);
    for (std::size_t i = 0; i < veri.size(); ++i) veri[i] = static_cast<std::uint8_t>(i * 7);
    std::string gelen;
    std::thread okuyucu([&] {
        char tampon[4096];
        for (;;) {
            const ssize_t n = ::read(okuma.fd(), tampon, sizeof tampon);
            if (n <= 0) break;
            gelen.append(tampon, static_cast<std::size_t>(n));
        }
    });
    EXPECT_TRUE(hepsini_yaz(yazma.fd(), std::span<const std::uint8_t>(veri)));
    EXPECT_TRUE(hepsini_yaz(yazma.fd(), std::string_view("son")));
    yazma.kapat();
    okuyucu.join();
    ASSERT_EQ(gelen.size(), veri.size() + 3);
    EXPECT_EQ(
        gelen.compare(0, veri.size(), reinterpret_cast<const char*>(veri.data()), veri.size()), 0);
    EXPECT_EQ(gelen.substr(veri.size()), "son");
    // a descriptor not open for writing: the failure and its reason
    const DosyaUcu salt_okunur(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    errno = 0;
    EXPECT_FALSE(hepsini_yaz(salt_okunur.fd(), std::string_view("x")));
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
