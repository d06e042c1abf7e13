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
    int fd() const { return fd_; }
    void kapat() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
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
