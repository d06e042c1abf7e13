// hesap.h — the account state shared with the sign-in and refresh workers.
//
// Holds what the shell reads: the stored record, a message for the user and the busy flag.
// Signing in, the account file and the refresh worker are built on top of it.
#pragma once

#include <optional>
#include <string>

#include "dongu.h"
#include "korumali.h"

struct Kayit {
    std::optional<std::string> jeton;   // service token, present while signed in
    std::optional<std::string> eposta;  // e-mail address of the signed-in account
};

struct Hesap {
    Kayit kayit;
    std::optional<std::string> mesaj;  // taken into the message window by the next frame
    bool islemde = false;              // a sign-in or refresh is running
};

namespace hesap {

// Starts the background refresh of the account when a token is stored; does nothing without
// one. The worker asks for a repaint through `baglam` when it is done.
void yenile(const Paylasilan<Hesap>& hesap, Baglam& baglam);

// Starts the sign-in; the worker asks for a repaint through `baglam` when it is done.
void giris(const Paylasilan<Hesap>& hesap, Baglam& baglam);

// Signs out: clears the stored record and leaves the message "Oturum kapatıldı.".
void cikis(const Paylasilan<Hesap>& hesap, Baglam& baglam);

}  // namespace hesap
