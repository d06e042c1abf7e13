// dosya_ucu.h — a file descriptor closed with its owner, and writing a whole buffer to one.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

class DosyaUcu {
public:
    explicit DosyaUcu(int fd = -1) : fd_(fd) {}
    ~DosyaUcu() { kapat(); }
    DosyaUcu(const DosyaUcu&) = delete;
    DosyaUcu& operator=(const DosyaUcu&) = delete;
    DosyaUcu(DosyaUcu&& o) noexcept : fd_(o.birak()) {}
    DosyaUcu& operator=(DosyaUcu&& o) noexcept {
        if (this != &o) {
            kapat();
            fd_ = o.birak();
        }
        return *this;
    }
    int fd() const { return fd_; }
    // Closes now; false with errno set when the close fails (true when none was open).
    bool kapat() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }
    // Gives the descriptor up without closing it.
    int birak() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Writes all `n` bytes at `veri`, going on after short writes and interruptions; false on the
// first failure, errno then telling why.
inline bool hepsini_yaz(int fd, const void* veri, std::size_t n) {
    const char* p = static_cast<const char*>(veri);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, std::min<std::size_t>(n, SSIZE_MAX));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        if (w == 0) {
            errno = EIO;  // no progress and no reason: a device that takes nothing
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}
inline bool hepsini_yaz(int fd, std::string_view b) { return hepsini_yaz(fd, b.data(), b.size()); }
inline bool hepsini_yaz(int fd, std::span<const std::uint8_t> b) {
    return hepsini_yaz(fd, b.data(), b.size());
}
