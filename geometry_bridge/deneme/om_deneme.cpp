// om_deneme.cpp — test support over the bridge's inside.
#include "om_deneme.h"

#include "om_ic.h"

namespace om_deneme {

void hata_koy(const char* metin) { om_ic::hata_koy(metin); }

OmSekil* sar(const TopoDS_Shape& s) { return new OmSekil{s}; }

const TopoDS_Shape& sekil(const OmSekil* s) { return s->sekil; }

}  // namespace om_deneme
