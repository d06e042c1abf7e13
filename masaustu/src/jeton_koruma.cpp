/*
 * Encrypts a short text for storage and decrypts it again, keeping the key in a separate file.
 * `koru` gets the key through `anahtar_al`, which creates one if none can be read, then lays
 * nonce, ciphertext and tag into one buffer and encodes it. `coz` cuts the same layout apart and
 * uses only `anahtar_oku`, since a newly made key could not match an old text. No key is cached
 * between calls, and failed steps end in an empty optional.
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

// Both directions cut the buffer by these sizes: a 5-byte token gives 12 + 5 + 16 = 33 bytes
// before base64.
constexpr std::size_t anahtar_boyu = 32, nonce_boyu = 12, etiket_boyu = 16;
// Authenticated but not stored, so both directions must feed identical bytes; editing this text
// makes every value stored earlier fail its tag check.
constexpr std::string_view ek_veri = "TavrinCAD hesap jetonu 1";

using Anahtar = std::array<unsigned char, anahtar_boyu>;

struct BaglamSil {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Sifre = std::unique_ptr<EVP_CIPHER_CTX, BaglamSil>;

// The key, when the file is a regular file of exactly 32 bytes that can be read.
std::optional<Anahtar> anahtar_oku(const std::filesystem::path& yol) {
    // O_NONBLOCK keeps a FIFO under this name from blocking the open before the file type is
    // checked; O_NOFOLLOW refuses a symbolic link as the last component.
    DosyaUcu d(::open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (d.fd() < 0) return std::nullopt;
    struct stat s {};
    if (::fstat(d.fd(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_size != anahtar_boyu)
        return std::nullopt;
    Anahtar a{};
    std::size_t okunan = 0;
    // A read may return fewer bytes than asked. Zero here means the file shrank after `fstat`, and
    // a partial key is never returned.
    while (okunan < a.size()) {
        const ssize_t r = ::read(d.fd(), a.data() + okunan, a.size() - okunan);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        okunan += static_cast<std::size_t>(r);
    }
    return a;
}

// A new key file in place of a missing or unusable one. `var` tells which: a missing one is
// linked into place, so that of two processes the first wins and the second uses its key; an
// unusable one is replaced by renaming.
std::optional<Anahtar> anahtar_olustur(const std::filesystem::path& yol, bool var) {
    Anahtar a{};
    if (RAND_bytes(a.data(), static_cast<int>(a.size())) != 1) return std::nullopt;
    // The temporary file sits in the key's own folder because neither `link` nor `rename` works
    // across file systems.
    std::string sablon = yol.string() + ".XXXXXX";
    const int fd = ::mkostemp(sablon.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    bool tamam;
    {
        DosyaUcu d(fd);
        const std::string_view baytlar(reinterpret_cast<const char*>(a.data()), a.size());
        // The bytes are flushed before the file gets its final name, so a short write or failed
        // flush never puts an incomplete key in place.
        tamam = hepsini_yaz(d.fd(), baytlar) && ::fsync(d.fd()) == 0;
    }
    std::optional<Anahtar> sonuc;
    if (tamam) {
        if (!var && ::link(sablon.c_str(), yol.c_str()) == 0) {
            sonuc = a;
        } else if (!var && errno == EEXIST) {
            sonuc = anahtar_oku(yol);  // another process won: its key it is
        } else if (::rename(sablon.c_str(), yol.c_str()) == 0) {
            sonuc = a;  // an unusable file replaced, or no hard links on this file system
        }
    }
    ::unlink(sablon.c_str());
    return sonuc;
}

std::optional<Anahtar> anahtar_al(const std::filesystem::path& yol) {
    if (auto a = anahtar_oku(yol)) return a;
    struct stat s {};
    // `lstat` also counts a dangling symbolic link as present, so it is replaced by renaming;
    // `link` would only fail on it with EEXIST.
    const bool var = ::lstat(yol.c_str(), &s) == 0;
    return anahtar_olustur(yol, var);
}

const unsigned char* u8(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::optional<std::string> koru(std::string_view jeton, const std::filesystem::path& anahtar_yolu) {
    const std::optional<Anahtar> anahtar = anahtar_al(anahtar_yolu);
    if (!anahtar) return std::nullopt;
    std::string cikti(nonce_boyu + jeton.size() + etiket_boyu, '\0');
    auto* c = reinterpret_cast<unsigned char*>(cikti.data());
    // The nonce goes straight to the front of the output, where the cipher setup reads it.
    // Repeating one under the same key would break GCM.
    if (RAND_bytes(c, nonce_boyu) != 1) return std::nullopt;
    Sifre s(EVP_CIPHER_CTX_new());
    int n = 0;
    // The order matters: nonce length before the nonce, additional data (null output) before the
    // text, and the tag only after the final call. GCM ciphertext is as long as its input, which
    // fixes the tag's position.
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

std::optional<std::string> coz(std::string_view deger, const std::filesystem::path& anahtar_yolu) {
    const std::optional<std::string> b = taban64::siki_oku(deger);
    // This minimum also keeps the subtraction below from wrapping around: 29 bytes leave a 1-byte
    // token.
    if (!b || b->size() < nonce_boyu + 1 + etiket_boyu) return std::nullopt;
    const std::optional<Anahtar> anahtar = anahtar_oku(anahtar_yolu);
    if (!anahtar) return std::nullopt;
    const std::size_t boy = b->size() - nonce_boyu - etiket_boyu;
    const unsigned char* g = u8(*b);
    std::string jeton(boy, '\0');
    auto* j = reinterpret_cast<unsigned char*>(jeton.data());
    std::array<unsigned char, etiket_boyu> etiket{};
    std::copy(g + nonce_boyu + boy, g + b->size(), etiket.begin());
    Sifre s(EVP_CIPHER_CTX_new());
    int n = 0;
    // The final call compares the tag, which must be set before it. Until it succeeds `jeton`
    // holds unverified bytes, so they are not returned on failure.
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
