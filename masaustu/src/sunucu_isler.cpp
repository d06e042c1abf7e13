// sunucu_isler.cpp — remote jobs: the workers that talk to the service and the jobs' place in
// the frame.
//
// Index
//   1. Workers
//   2. Take-over of a downloaded job and the jobs window
//
// The thread rules of the jobs are stated in sunucu_isler.h.

#include "sunucu_isler.h"

#include "uygulama.h"

// ============================================================================================
// 1. Workers
// ============================================================================================

namespace sunucu_isler {

void yenile(const Paylasilan<Durum>& /*durum*/, const std::string& /*jeton*/, Baglam& /*baglam*/) {
    // The job-list worker comes with the remote-job client.
}

}  // namespace sunucu_isler

// ============================================================================================
// 2. Take-over of a downloaded job and the jobs window
// ============================================================================================
// The take-over runs in the frame (uygulama.cpp, step 9) when a download left a job in
// `Durum::indirilen`; the window while `isler_acik` is set (step 13).

void Uygulama::sunucu_isini_yukle(IndirilenIs) {}
void Uygulama::isler_penceresi() {}
