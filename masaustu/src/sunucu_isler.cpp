#include "sunucu_isler.h"

namespace sunucu_isler {

void yenile(const Paylasilan<Durum>& /*durum*/, const std::string& /*jeton*/, Baglam& /*baglam*/) {
    // The job-list worker comes with the remote-job client.
}

}  // namespace sunucu_isler
