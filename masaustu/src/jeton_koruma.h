// jeton_koruma.h — protection of the stored service token.
//
// The token is kept in the account file only encrypted: AES-256-GCM under a per-user key of 32
// random bytes in its own file (mode 0600, next to the account file), with a fresh 12-byte
// nonce for every write and the additional data "TavrinCAD hesap jetonu 1". The stored text is
// the standard base64 (padded) of nonce ‖ ciphertext ‖ tag (16 bytes).
//
// On this platform the protection amounts to file permissions plus keeping the key apart from
// the record: a copied account file without its key file reads as nothing. A desktop secret
// store could later sit behind these two functions.
//
// The key file is created only by `koru`, atomically (a private temporary file linked into
// place; when another process got there first its key is used). A key file that is not a
// regular file of exactly 32 bytes is replaced. `coz` never creates anything.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jeton_koruma {

// The text to store for `jeton`, or none when it cannot be protected (no key can be read or
// created, the random source fails). The folder of `anahtar_yolu` must exist.
std::optional<std::string> koru(std::string_view jeton, const std::filesystem::path& anahtar_yolu);

// The token `deger` protects, or none when it is not a strict base64 text of at least 29
// bytes, there is no usable key, or it does not decrypt under the key (another key, a changed
// byte).
std::optional<std::string> coz(std::string_view deger, const std::filesystem::path& anahtar_yolu);

}  // namespace jeton_koruma
