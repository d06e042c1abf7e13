/*
 * Encrypts the service token for the account file and decrypts it again, using a key kept in a
 * file of its own in the same folder. Both directions go through `anahtar_oku`, whose `Yer`
 * verdict decides what follows: `koru` may create or replace the key through `anahtar_al`, while
 * `coz` accepts only a key that is already good. A failure comes back as an empty optional without
 * its reason. No key is cached between calls.
 */
#include "jeton_koruma.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "dosya_ucu.h"
#include "taban64.h"

namespace jeton_koruma {
namespace {

// These sizes fix the stored layout, and the additional data is authenticated without being
// stored; changing either makes tokens already stored unreadable.
constexpr std::size_t anahtar_boyu = 32, nonce_boyu = 12, etiket_boyu = 16;
constexpr std::string_view ek_veri = "TavrinCAD hesap jetonu 1";

using Anahtar = std::array<unsigned char, anahtar_boyu>;

struct BaglamSil {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Sifre = std::unique_ptr<EVP_CIPHER_CTX, BaglamSil>;

// What is at the key file's place.
enum class Yer { Yok, Guvensiz, Bozuk, Iyi };

// The key file read through the folder: private and 32 bytes long gives the key.
Yer anahtar_oku(int klasor, Anahtar& a) {
    // O_NONBLOCK keeps a FIFO under this name from blocking the open. O_NOFOLLOW makes a symbolic
    // link fail with an error other than ENOENT, so it counts as `Guvensiz` and not as missing.
    DosyaUcu d(::openat(klasor, kAnahtarAdi, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (d.fd() < 0) return errno == ENOENT ? Yer::Yok : Yer::Guvensiz;
    struct stat s {};
    // The mask takes in the setuid, setgid and sticky bits too, and the mode must match exactly:
    // even 0400 is refused.
    if (::fstat(d.fd(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::geteuid() ||
        (s.st_mode & 07777) != 0600)
        return Yer::Guvensiz;
    if (s.st_size != anahtar_boyu) return Yer::Bozuk;
    std::size_t okunan = 0;
    while (okunan < a.size()) {
        const ssize_t r = ::read(d.fd(), a.data() + okunan, a.size() - okunan);
        if (r < 0 && errno == EINTR) continue;
        // End of file here means the file shrank after the `fstat`.
        if (r <= 0) return Yer::Bozuk;
        okunan += static_cast<std::size_t>(r);
    }
    return Yer::Iyi;
}

// A new key file in place of a missing or damaged one. `var` tells which: a missing one is
// linked into place, so that of two processes the first wins and the second uses its key; a
// damaged one is replaced by renaming.
std::optional<Anahtar> anahtar_olustur(int klasor, bool var) {
    Anahtar a{};
    if (RAND_bytes(a.data(), static_cast<int>(a.size())) != 1) return std::nullopt;
    unsigned char ek[8];
    if (RAND_bytes(ek, sizeof ek) != 1) return std::nullopt;
    std::string gecici = std::string(kAnahtarAdi) + ".";
    for (const unsigned char c : ek) gecici += "0123456789abcdef"[c & 15];
    const int fd = ::openat(klasor, gecici.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    bool tamam;
    {
        DosyaUcu d(fd);
        const std::string_view baytlar(reinterpret_cast<const char*>(a.data()), a.size());
        // the mode is set outright: a restrictive umask must not leave it other than 0600
        tamam = ::fchmod(d.fd(), 0600) == 0 && hepsini_yaz(d.fd(), baytlar) &&
                ::fsync(d.fd()) == 0;
    }
    std::optional<Anahtar> sonuc;
    if (tamam) {
        // `linkat` refuses an existing name where `renameat` overwrites it, so a key another
        // process created meanwhile survives. The next branch relies on the errno of this call.
        if (!var && ::linkat(klasor, gecici.c_str(), klasor, kAnahtarAdi, 0) == 0) {
            sonuc = a;
        } else if (!var && errno == EEXIST) {
            Anahtar diger{};  // another process won: its key it is
            if (anahtar_oku(klasor, diger) == Yer::Iyi) sonuc = diger;
        } else if (::renameat(klasor, gecici.c_str(), klasor, kAnahtarAdi) == 0) {
            sonuc = a;  // a damaged file replaced, or no hard links on this file system
        }
    }
    ::unlinkat(klasor, gecici.c_str(), 0);
    return sonuc;
}

std::optional<Anahtar> anahtar_al(int klasor) {
    Anahtar a{};
    switch (anahtar_oku(klasor, a)) {
        case Yer::Iyi: return a;
        case Yer::Guvensiz: return std::nullopt;
        case Yer::Yok: return anahtar_olustur(klasor, false);
        case Yer::Bozuk: return anahtar_olustur(klasor, true);
    }
    return std::nullopt;
}

const unsigned char* u8(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

// A missing or wrongly sized key file gives true, since `koru` can create or replace it.
bool anahtar_ozel(int klasor) {
    Anahtar a{};
    return anahtar_oku(klasor, a) != Yer::Guvensiz;
}

std::optional<std::string> koru(std::string_view jeton, int klasor) {
    const std::optional<Anahtar> anahtar = anahtar_al(klasor);
    if (!anahtar) return std::nullopt;
    // GCM keeps the length of the text: a 40-byte token takes 12 + 40 + 16 = 68 bytes, which
    // become 92 base64 characters.
    std::string cikti(nonce_boyu + jeton.size() + etiket_boyu, '\0');
    auto* c = reinterpret_cast<unsigned char*>(cikti.data());
    if (RAND_bytes(c, nonce_boyu) != 1) return std::nullopt;
    Sifre s(EVP_CIPHER_CTX_new());
    int n = 0;
    // The nonce length must be set before the key and nonce are given. The update with a null
    // output feeds in the additional data, which must precede the token; the tag exists only after
    // the final step.
    if (!s || EVP_EncryptInit_ex(s.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(s.get(), EVP_CTRL_GCM_SET_IVLEN, nonce_boyu, nullptr) != 1 ||
        EVP_EncryptInit_ex(s.get(), nullptr, nullptr, anahtar->data(), c) != 1 ||
        EVP_EncryptUpdate(s.get(), nullptr, &n, u8(ek_veri), static_cast<int>(ek_veri.size())) !=
            1 ||
        EVP_EncryptUpdate(s.get(), c + nonce_boyu, &n, u8(jeton), static_cast<int>(jeton.size())) !=
            1 ||
        EVP_EncryptFinal_ex(s.get(), c + nonce_boyu + n, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(s.get(), EVP_CTRL_GCM_GET_TAG, etiket_boyu,
                            c + nonce_boyu + jeton.size()) != 1)
        return std::nullopt;
    return taban64::yaz(cikti);
}

std::optional<std::string> coz(std::string_view deger, int klasor) {
    const std::optional<std::string> b = taban64::siki_oku(deger);
    // Nonce and tag take 28 bytes and the token at least one, so `boy` below cannot wrap around.
    if (!b || b->size() < nonce_boyu + 1 + etiket_boyu) return std::nullopt;
    Anahtar anahtar_baytlari{};
    if (anahtar_oku(klasor, anahtar_baytlari) != Yer::Iyi) return std::nullopt;
    const std::optional<Anahtar> anahtar = anahtar_baytlari;
    const std::size_t boy = b->size() - nonce_boyu - etiket_boyu;
    const unsigned char* g = u8(*b);
    std::string jeton(boy, '\0');
    auto* j = reinterpret_cast<unsigned char*>(jeton.data());
    std::array<unsigned char, etiket_boyu> etiket{};
    std::copy(g + nonce_boyu + boy, g + b->size(), etiket.begin());
    Sifre s(EVP_CIPHER_CTX_new());
    int n = 0;
    // `j` receives decrypted bytes before they are authenticated. The final step compares the tag,
    // so the tag must be set before it and the text returned only when it succeeds.
    if (!s || EVP_DecryptInit_ex(s.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(s.get(), EVP_CTRL_GCM_SET_IVLEN, nonce_boyu, nullptr) != 1 ||
        EVP_DecryptInit_ex(s.get(), nullptr, nullptr, anahtar->data(), g) != 1 ||
        EVP_DecryptUpdate(s.get(), nullptr, &n, u8(ek_veri), static_cast<int>(ek_veri.size())) !=
            1 ||
        EVP_DecryptUpdate(s.get(), j, &n, g + nonce_boyu, static_cast<int>(boy)) != 1 ||
        EVP_CIPHER_CTX_ctrl(s.get(), EVP_CTRL_GCM_SET_TAG, etiket_boyu, etiket.data()) != 1 ||
        EVP_DecryptFinal_ex(s.get(), j + n, &n) != 1)
        return std::nullopt;
    return jeton;
}

}  // namespace jeton_koruma
