// form.h — the open feature form and the 3D selection entry it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model.h"
#include "secim.h"

namespace form {

// One selected entity: part id, face, edge and vertex numbers (0 where they do not apply; all
// three 0 for the whole body). The core's box selection returns the same entries.
using Secim = secim::Secim;

// A feature being added (`duzenlenen` empty) or edited.
struct Form {
    std::optional<std::uint64_t> parca;       // target part; none: the OK creates a part
    std::optional<std::uint64_t> duzenlenen;  // the edited feature's id
    std::string ad;                           // the name field
    model::Tur tur;                           // the kind with its parameters
};

}  // namespace form
