// om_deneme.h — test support for the layers above the geometry bridge: the few reaches into a
// handle that their tests and benchmarks need and the C interface does not offer. Linked only
// into test and benchmark executables, never into the program.
#pragma once

#include "om.h"

#include <TopoDS_Shape.hxx>

namespace om_deneme {

// Stores `metin` as the calling thread's last-error text, as a failing entry would.
void hata_koy(const char* metin);

// A new handle holding `s` as it is; unlike every entry, an empty shape is taken too.
OmSekil* sar(const TopoDS_Shape& s);

// The kernel shape a non-null handle holds.
const TopoDS_Shape& sekil(const OmSekil* s);

}  // namespace om_deneme
