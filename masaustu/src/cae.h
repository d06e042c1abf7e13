// cae.h — the open analysis workbench.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The workbench tab; the ordinal is the stored byte.
enum class Sekme : std::uint8_t { Tanim = 0, Sonuc = 1 };

struct Cae {
    std::uint64_t analiz = 0;         // the open analysis
    Sekme sekme = Sekme::Tanim;       // the shown tab
    std::optional<std::string> hata;  // the workbench's error text
};
