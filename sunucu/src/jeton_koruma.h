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
// The key file "hesap.anahtar" lives in the account folder and is reached only through that
// folder's open descriptor (the caller has checked the folder is private). It is used only
// when it is private too: a regular file (not a symbolic link) owned by this user with mode
// 0600, checked with `fstat` on the open descriptor. A key file that is anything else is never
// read, replaced or written through: the token is then not stored at all (`anahtar_ozel`).
// The key file is created only by `koru`, atomically (a private temporary file linked into
// place; when another process got there first its key is used). A private key file that is not
// exactly 32 bytes is replaced. `coz` never creates anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jeton_koruma {

inline constexpr const char* kAnahtarAdi = "hesap.anahtar";

// False when a key file exists in the folder `klasor` (an open folder descriptor) and is not
// private (another owner, other permission bits, not a regular file, cannot be opened).
bool anahtar_ozel(int klasor);

// The text to store for `jeton`, or none when it cannot be protected (the key file is not
// private, no key can be read or created, the random source fails).
std::optional<std::string> koru(std::string_view jeton, int klasor);

// The token `deger` protects, or none when it is not a strict base64 text of at least 29
// bytes, there is no usable private key, or it does not decrypt under the key (another key, a
// changed byte).
std::optional<std::string> coz(std::string_view deger, int klasor);

}  // namespace jeton_koruma
