// ozel_klasor.h — files kept in a folder that only its user can change (the settings folder).
//
// Private is a real folder (not a symbolic link) owned by this user and writable by neither
// group nor others. `ac` opens the folder once, without following a link in its place, and
// judges it with `fstat` on that descriptor; every file in it is then reached through the
// descriptor (`openat`, `renameat`) without following links, so the folder judged is the folder
// used. Nothing is written into a folder that is not private.
//
// A save replaces its file through one temporary name of a fixed form next to it
// ("<ad>.yaziliyor"), created exclusively after a stale one of this user is removed, synced and
// renamed over the old file, while holding a lock on the folder that the saves and reads of other
// processes take in turn. An interrupted save thus leaves at most that one file, and the next save
// removes it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dosya_ucu.h"

namespace ozel_klasor {

enum class Durum { Ozel, Yok, Guvensiz };

// An opened folder and its judgement. `Yok` when the folder is missing or cannot be opened (no
// permission, a file in its place): nothing is read or written, as for any other failure of the
// file system. A symbolic link in its place is `Guvensiz`.
struct Klasor {
    DosyaUcu ucu;
    Durum durum = Durum::Yok;
};

// Opens and judges the folder `yol` (an empty path is the current folder).
Klasor ac(const std::filesystem::path& yol);

// Creates the missing folders of `yol`, each private to the user (mode 0700 whatever the
// umask); folders that exist are left as they are. True when `yol` is a folder afterwards.
bool olustur(const std::filesystem::path& yol);

// The folder locked against the saves and reads of other processes (an advisory lock on the
// folder's descriptor). Waits at most two seconds for another process's save.
class Kilit {
public:
    explicit Kilit(int klasor);
    ~Kilit();
    Kilit(const Kilit&) = delete;
    Kilit& operator=(const Kilit&) = delete;
    bool tutuldu() const { return tutuldu_; }

private:
    int fd_;
    bool tutuldu_ = false;
};

// The one temporary name of a save of the file `ad`.
std::string gecici_ad(const std::string& ad);

// Removes a temporary file left by an interrupted save, when it is this user's own file. True
// when nothing is left at that name. The caller holds the folder's lock.
bool artigi_sil(int klasor, const std::string& gecici);

enum class Saklama { Yazildi, Yazilamadi, Guvensiz };

// The content of a save, made with the folder's descriptor once the folder is known to be
// private and locked; none when something in the folder the content needs is not private.
using Icerik = std::function<std::optional<std::string>(int klasor)>;

// Replaces the file `yol` by `icerik`: its folder made first (private, as `olustur`), opened and
// judged (`ac`), locked, then the file replaced through its temporary name with mode 0600.
// `Guvensiz` when the folder is not private or the content says so (nothing written);
// `Yazilamadi` for any other failure, the old file then untouched.
Saklama kaydet(const std::filesystem::path& yol, const Icerik& icerik);
Saklama kaydet(const std::filesystem::path& yol, std::string_view icerik);

}  // namespace ozel_klasor
