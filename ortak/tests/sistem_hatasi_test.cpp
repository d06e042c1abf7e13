// The operating system's reasons as the messages show them.
#include "sistem_hatasi.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

TEST(SistemHatasi, KodlarTurkceMetindir) {
    // A code without a text of its own still gives a Turkish sentence with its number; the two
    // codes that share one text give the same text.
    const std::pair<int, std::string> durumlar[] = {
        {ENOENT, "Böyle bir dosya ya da klasör yok"},
        {EACCES, "Erişim izni yok"},
        {EROFS, "Dosya sistemi salt okunur"},
        {ENOSPC, "Diskte yer kalmadı"},
        {EISDIR, "Bu bir klasör"},
        {ENAMETOOLONG, "Dosya adı çok uzun"},
        {EMFILE, "Çok fazla dosya açık"},
        {ENFILE, "Çok fazla dosya açık"},
        {EADDRINUSE, "işletim sistemi hatası " + std::to_string(EADDRINUSE)},
        {9999, "işletim sistemi hatası 9999"},
        {-1, "işletim sistemi hatası -1"},
    };
    for (const auto& [kod, metin] : durumlar) EXPECT_EQ(sistem_hatasi::metin(kod), metin) << kod;
}
