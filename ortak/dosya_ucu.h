// dosya_ucu.h — a file descriptor closed with its owner, and writing a whole buffer to one.
#pragma once

#include <unistd.h>

#include <cerrno>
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

// Writes all of `b`, going on after interruptions; false on the first failure.
inline bool hepsini_yaz(int fd, std::string_view b) {
    while (!b.empty()) {
        const ssize_t w = ::write(fd, b.data(), b.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        b.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}
