#include "hesap.h"

namespace hesap {

void yenile(const Paylasilan<Hesap>& hesap, Baglam& /*baglam*/) {
    const bool jeton_var = hesap->ile([](const Hesap& h) { return h.kayit.jeton.has_value(); });
    if (!jeton_var) return;
    // The refresh worker comes with the account service; a record read at start-up holds no
    // token until then.
}

void giris(const Paylasilan<Hesap>& /*hesap*/, Baglam& /*baglam*/) {
    // The sign-in worker comes with the account service.
}

void cikis(const Paylasilan<Hesap>& hesap, Baglam& /*baglam*/) {
    hesap->ile([](Hesap& h) {
        h.kayit = {};
        h.mesaj = "Oturum kapatıldı.";
    });
}

}  // namespace hesap
