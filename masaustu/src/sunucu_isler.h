// sunucu_isler.h — the remote-job state shared with the job-transfer workers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dongu.h"
#include "korumali.h"

// A downloaded job waiting to be taken over by the next frame.
struct IndirilenIs {
    std::string is;                   // job id
    std::uint64_t analiz = 0;         // analysis to solve
    std::vector<std::uint8_t> belge;  // the job's document file
};

struct Durum {
    std::optional<std::string> mesaj;  // taken into the message window by the next frame
    std::optional<IndirilenIs> indirilen;
};

namespace sunucu_isler {

// Starts a refresh of the job list with the service token; the worker asks for a repaint
// through `baglam` when it is done.
void yenile(const Paylasilan<Durum>& durum, const std::string& jeton, Baglam& baglam);

}  // namespace sunucu_isler
