/*
 * Saves a file by writing a temporary one beside it and renaming it over the old, inside a folder
 * whose owner and mode were checked first. The folder is opened once, and its descriptor serves
 * the check, the lock and the file calls of a save, so they all reach the same folder. The order
 * matters: the lock comes before the removal of a stale temporary file, and the content is made
 * only after that.
 */
#include "ozel_klasor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace ozel_klasor {

namespace {

// The parent path of a bare file name is empty, and open would fail on an empty string.
fs::path yer(const fs::path& yol) { return yol.empty() ? fs::path(".") : yol; }

}  // namespace

Klasor ac(const fs::path& yol) {
    const fs::path y = yer(yol);
    Klasor k{DosyaUcu(::open(y.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))};
    struct stat s {};
    if (k.ucu.fd() < 0) {
        // With O_DIRECTORY a link can fail with the same ENOTDIR as a plain file, so lstat looks
        // at the entry itself.
        k.durum = ::lstat(y.c_str(), &s) == 0 && S_ISLNK(s.st_mode) ? Durum::Guvensiz : Durum::Yok;
    } else if (::fstat(k.ucu.fd(), &s) != 0) {
        k.durum = Durum::Yok;
    } else if (!S_ISDIR(s.st_mode) || s.st_uid != ::geteuid() ||
               (s.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        k.durum = Durum::Guvensiz;
    } else {
        k.durum = Durum::Ozel;
    }
    return k;
}

bool olustur(const fs::path& yol) {
    fs::path ara;
    for (const fs::path& parca : yol) {
        ara /= parca;
        if (::mkdir(ara.c_str(), 0700) == 0) {
            ::chmod(ara.c_str(), 0700);  // the umask may have taken bits the owner needs
        } else if (errno != EEXIST) {
            return false;
        }
    }
    struct stat s {};
    return ::stat(yol.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

Kilit::Kilit(int klasor) : fd_(klasor) {
    for (int i = 0; i < 200; ++i) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            tutuldu_ = true;
            return;
        }
        // Only a lock held elsewhere or an interrupting signal is worth another try; 200 tries 10
        // ms apart make the two seconds.
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Kilit::~Kilit() {
    // The descriptor belongs to the caller and must stay open for as long as this object lives.
    if (tutuldu_) ::flock(fd_, LOCK_UN);
}

std::string gecici_ad(const std::string& ad) { return ad + ".yaziliyor"; }

bool artigi_sil(int klasor, const std::string& gecici) {
    struct stat s {};
    if (::fstatat(klasor, gecici.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (s.st_uid != ::geteuid()) return false;
    return ::unlinkat(klasor, gecici.c_str(), 0) == 0 || errno == ENOENT;
}

Saklama kaydet(const fs::path& yol, const Icerik& icerik) {
    const fs::path klasor_yolu = yer(yol.parent_path());
    if (!olustur(klasor_yolu)) return Saklama::Yazilamadi;
    const Klasor klasor = ac(klasor_yolu);
    switch (klasor.durum) {
        case Durum::Ozel: break;
        case Durum::Yok: return Saklama::Yazilamadi;
        case Durum::Guvensiz: return Saklama::Guvensiz;
    }
    const int k = klasor.ucu.fd();
    const Kilit kilit(k);
    if (!kilit.tutuldu()) return Saklama::Yazilamadi;
    const std::string ad = yol.filename().string();
    const std::string gecici = gecici_ad(ad);
    // O_EXCL below fails on an existing name, so a leftover that cannot be removed ends the save
    // here.
    if (!artigi_sil(k, gecici)) return Saklama::Yazilamadi;
    const std::optional<std::string> metin = icerik(k);
    if (!metin) return Saklama::Guvensiz;
    DosyaUcu d(
        ::openat(k, gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (d.fd() < 0) return Saklama::Yazilamadi;
    // the mode is set outright: a restrictive umask must not leave it other than 0600
    const bool yazildi = ::fchmod(d.fd(), 0600) == 0 && hepsini_yaz(d.fd(), *metin) &&
                         ::fsync(d.fd()) == 0 && d.kapat() &&
                         ::renameat(k, gecici.c_str(), k, ad.c_str()) == 0;
    // The chain stops at its first failure and the rename comes last, so here the old file is
    // still in place.
    if (!yazildi) {
        ::unlinkat(k, gecici.c_str(), 0);
        return Saklama::Yazilamadi;
    }
    ::fsync(k);  // the rename itself made durable; failure ignored
    return Saklama::Yazildi;
}

Saklama kaydet(const fs::path& yol, std::string_view icerik) {
    return kaydet(yol, [icerik](int) { return std::optional<std::string>(icerik); });
}

}  // namespace ozel_klasor
