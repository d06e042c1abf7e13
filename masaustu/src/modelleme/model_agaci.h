// model_agaci.h — the model tree's queued actions and the look of its feature rows.
// `Uygulama::agac` (model_agaci.cpp) draws the tree, queues an action for every click or menu
// choice and carries them out in order after drawing, in the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model.h"
#include "yeniden.h"

namespace agac {

// One queued tree action.
struct Is {
    struct EtkinYap {
        std::uint64_t parca = 0;
    };
    struct Gorunurluk {
        std::uint64_t parca = 0;
        bool gorunur = true;
    };
    struct ParcaSil {
        std::uint64_t parca = 0;
    };
    struct YenidenAdlandir {
        std::string ad;
        std::uint64_t parca = 0;
    };
    struct Duzenle {
        std::uint64_t parca = 0, ozellik = 0;
    };
    struct Bastir {
        std::uint64_t parca = 0, ozellik = 0;
        bool bastirildi = false;
    };
    struct Kaydir {
        std::uint64_t parca = 0, ozellik = 0;
        std::int32_t adim = 0;  // −1 up, +1 down
    };
    struct OzellikSil {
        std::uint64_t parca = 0, ozellik = 0;
    };
    struct AnalizAc {
        std::uint64_t analiz = 0;
    };
    std::variant<EtkinYap, Gorunurluk, ParcaSil, YenidenAdlandir, Duzenle, Bastir, Kaydir,
                 OzellikSil, AnalizAc>
        deger;
};

// How a feature row is drawn: its text colour (none: the default), italics, hover text.
struct SatirGorunumu {
    std::optional<std::array<int, 3>> renk;
    bool egik = false;
    std::string ipucu;
};
// A failing feature is red with its message (a kernel text as geometri_hatasi::goster shows it),
// even when suppressed; a suppressed one is grey; otherwise the hover text is the kind's label.
// Suppressed rows are italic.
SatirGorunumu satir_gorunumu(const model::Ozellik& ozellik,
                             const std::vector<OzellikHatasi>& hatalar);

// The part header's text: "▶" for the active part, two spaces otherwise, a space, the name.
std::string baslik_metni(const std::string& ad, bool etkin);

// The mark after an analysis row: " ✔" when the first stored result of the analysis has the
// current input signature, " ⚠" when it has another, "" without a stored result.
std::string analiz_isareti(const model::Belge& belge, const tanim::Analiz& analiz);

}  // namespace agac
