// dosya_ornek.h — fixtures of the native file tests: a fresh folder per test, DEFLATE streams
// built from stored blocks (no encoder involved) and little-endian field writers.
#pragma once

#include "gecici_klasor.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dosya_test {

using Baytlar = std::vector<std::uint8_t>;

inline Baytlar baytlar(std::string_view s) { return Baytlar(s.begin(), s.end()); }

// A raw DEFLATE stream of stored blocks: 00/01, LEN le16, ~LEN le16, data; the last one final.
inline Baytlar saklanan(std::span<const std::uint8_t> veri) {
    Baytlar akis;
    std::size_t i = 0;
    do {
        const std::size_t n = std::min<std::size_t>(veri.size() - i, 65535);
        const bool son = i + n == veri.size();
        akis.push_back(son ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(n);
        const auto nlen = static_cast<std::uint16_t>(~len);
        akis.insert(akis.end(),
                    {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                     static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
        akis.insert(akis.end(), veri.begin() + static_cast<std::ptrdiff_t>(i),
                    veri.begin() + static_cast<std::ptrdiff_t>(i + n));
        i += n;
    } while (i < veri.size());
    return akis;
}
inline Baytlar saklanan(std::string_view s) { return saklanan(baytlar(s)); }

// A raw DEFLATE stream that inflates to `on` followed by `dolgu` repeated until `toplam` bytes
// (at least `on`): `on` as a stored block, then one fixed-Huffman block of one literal and
// back-references of length 258 at distance 1, 13 bits per 258 bytes. Quick to build at any size.
inline Baytlar bomba(std::string_view on, std::uint8_t dolgu, std::uint64_t toplam) {
    Baytlar akis;
    if (!on.empty()) {
        akis = saklanan(on);
        akis[0] = 0;  // not the last block
        // saklanan() chains blocks for long texts; the fixtures keep `on` under one block.
    }
    std::uint32_t birikim = 0;
    int dolu = 0;
    auto bitler = [&](std::uint32_t deger, int n) {  // least significant bit first
        birikim |= deger << dolu;
        dolu += n;
        while (dolu >= 8) {
            akis.push_back(static_cast<std::uint8_t>(birikim));
            birikim >>= 8;
            dolu -= 8;
        }
    };
    auto kod = [&](std::uint32_t deger, int n) {  // Huffman codes: most significant bit first
        for (int i = n - 1; i >= 0; --i) bitler((deger >> i) & 1u, 1);
    };
    auto harf = [&](std::uint8_t v) {
        if (v < 144)
            kod(0x30u + v, 8);
        else
            kod(0x190u + (v - 144u), 9);
    };
    bitler(1, 1);  // final block
    bitler(1, 2);  // fixed Huffman codes
    std::uint64_t kalan = toplam > on.size() ? toplam - on.size() : 0;
    if (kalan > 0) {
        harf(dolgu);
        --kalan;
    }
    for (; kalan >= 258; kalan -= 258) {
        kod(0xc5, 8);  // length code 285: 258 bytes
        kod(0, 5);     // distance code 0: distance 1
    }
    for (; kalan > 0; --kalan) harf(dolgu);
    kod(0, 7);  // end of block
    if (dolu > 0) akis.push_back(static_cast<std::uint8_t>(birikim));
    return akis;
}

inline void le_ekle(Baytlar& b, std::uint64_t v, int genislik) {
    for (int i = 0; i < genislik; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void le_yaz(Baytlar& b, std::size_t konum, std::uint64_t v, int genislik) {
    for (int i = 0; i < genislik; ++i) b[konum + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint64_t le_oku(std::span<const std::uint8_t> b, std::size_t konum, int genislik) {
    std::uint64_t v = 0;
    for (int i = 0; i < genislik; ++i) v |= std::uint64_t{b[konum + i]} << (8 * i);
    return v;
}

// Hex digits to bytes; blanks between them are ignored.
inline Baytlar hex(std::string_view h) {
    std::string rakamlar;
    for (const char c : h)
        if (c != ' ') rakamlar += c;
    auto deger = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    Baytlar b;
    for (std::size_t i = 0; i + 1 < rakamlar.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(deger(rakamlar[i]) * 16 + deger(rakamlar[i + 1])));
    return b;
}

inline Baytlar dosyadan(const std::filesystem::path& yol) {
    std::ifstream g(yol, std::ios::binary);
    return Baytlar(std::istreambuf_iterator<char>(g), {});
}
inline void dosyaya(const std::filesystem::path& yol, std::span<const std::uint8_t> b) {
    std::ofstream c(yol, std::ios::binary | std::ios::trunc);
    c.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Runs `is` in a forked child, after `hazirla` (also in the child), and returns the text `is`
// returns, through a pipe. When `hazirla` returns a text, the child reports it instead of
// running `is`. The child must end normally.
inline std::string cocukta(const std::function<std::optional<std::string>()>& hazirla,
                           const std::function<std::string()>& is) {
    int boru[2];
    if (::pipe(boru) != 0) return "pipe";
    const pid_t cocuk = ::fork();
    if (cocuk == 0) {
        ::close(boru[0]);
        const std::optional<std::string> engel = hazirla();
        const std::string metin = engel ? *engel : is();
        [[maybe_unused]] auto n = ::write(boru[1], metin.data(), metin.size());
        ::_exit(0);
    }
    ::close(boru[1]);
    std::string metin;
    char tampon[256];
    for (ssize_t n; (n = ::read(boru[0], tampon, sizeof tampon)) > 0;)
        metin.append(tampon, static_cast<std::size_t>(n));
    ::close(boru[0]);
    int durum = 0;
    ::waitpid(cocuk, &durum, 0);
    EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0);
    return metin;
}

// Runs `is` in a forked child whose files may not grow past `sinir` bytes (SIGXFSZ ignored, so
// a write stops short and the next one fails with EFBIG). The limit applies to every file of the
// child, its log included, so the text `is` returns comes back through a pipe.
inline std::string sinirli_cocukta(const std::function<std::string()>& is, rlim_t sinir) {
    return cocukta(
        [&]() -> std::optional<std::string> {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{sinir, sinir};
            ::setrlimit(RLIMIT_FSIZE, &r);
            return std::nullopt;
        },
        is);
}

// Runs `is` in a forked child that has a mount namespace of its own, with a tmpfs of `boyut`
// bytes mounted on `klasor` (it disappears with the child; nothing outside ever sees it). When
// mounting is not permitted, the text starts with "bağlanamadı: ".
inline std::string tmpfs_cocukta(const std::filesystem::path& klasor, std::size_t boyut,
                                 const std::function<std::string()>& is) {
    return cocukta(
        [&]() -> std::optional<std::string> {
            auto hata = [](const char* adim) {
                return std::string("bağlanamadı: ") + adim + ": " + std::strerror(errno);
            };
            if (::unshare(CLONE_NEWNS) != 0) return hata("unshare");
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return hata("mount /");
            const std::string secenek = "size=" + std::to_string(boyut);
            if (::mount("tmpfs", klasor.c_str(), "tmpfs", 0, secenek.c_str()) != 0)
                return hata("mount tmpfs");
            return std::nullopt;
        },
        is);
}

using test_ortak::GeciciKlasor;

}  // namespace dosya_test
