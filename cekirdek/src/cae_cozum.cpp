#include "cae_cozum.h"

namespace cae_cozum {

Netice<AgIstegi> ag_girdisi(const std::array<double, 11>&, const tanim::AgAyari&) {
    return Hata{"Eleman boyu sıfırdan büyük olmalı"};
}

Netice<Sonuc> cozumle(const cae_oturum::CozumGirdisi&, const cozum::Ilerleme&, const Surucu&) {
    return Hata{kBeklenmedik};
}

DogrusalAg yuzlu_dogrusal_ag(const occ::HacimAgi&) { return {}; }

}  // namespace cae_cozum
