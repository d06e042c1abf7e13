// sunucu_isler.h — the remote-job state shared with the job-transfer workers, and the job mark.
//
// The jobs' place in the frame is in sunucu_isler.cpp: the take-over of a downloaded job
// (`Uygulama::sunucu_isini_yukle`) and the jobs window (`Uygulama::isler_penceresi`).
//
// Thread rules for everything built here:
//   - only the UI thread touches `Oturum` and `Uygulama`;
//   - a worker (list refresh, download, upload) owns copies of its inputs (token, job id,
//     document bytes) and hands its outcome back through one `Korumali` slot (`Durum`), then
//     asks for a repaint; the next frame takes the outcome over;
//   - no worker is joined: a worker whose outcome is no longer wanted runs out on its own;
//   - no exception leaves a thread: a worker turns every failure into a text in its slot.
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

// The job mark: the remote job whose analysis is being solved here.
struct SunucuIsi {
    std::string is;            // job id
    std::uint64_t analiz = 0;  // its analysis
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
