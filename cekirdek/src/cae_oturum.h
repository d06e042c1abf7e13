// cae_oturum.h — analyses as part of the document's edit history, the input of a solve, and the
// signature that tells whether a stored result still belongs to the current model.
//
// Every edit is one undo step (`Oturum::adim`): a snapshot taken before it changes the
// document, so analysis edits are undone and redone together with modelling edits. A failed
// lookup returns its message before anything changes. All operations run on the UI thread;
// only `CozumGirdisi` travels to the solve thread.
//
// `Oturum::sonuc_kaydet` (declared in oturum.h) is defined in cae_oturum.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

#include "model.h"
#include "netice.h"
#include "occ/occ.h"
#include "oturum.h"
#include "tanim.h"

namespace cae_oturum {

// What the solve thread receives and owns: a copy of the analysis and a deep copy of the part's
// body. The copy shares no kernel topology with the session's body, so the UI thread may go on
// meshing and measuring its own while the solve thread reads the copy.
struct CozumGirdisi {
    tanim::Analiz analiz;
    occ::Sekil govde;
};

// The target of a settings copy: an existing analysis id, or the kind of a new analysis.
using KopyaHedefi = std::variant<std::uint64_t, tanim::AnalizTuru>;

// The outcome of a settings copy.
struct Kopyalama {
    std::uint64_t hedef = 0;    // id of the target analysis
    std::size_t kopyalanan = 0; // conditions appended
    std::size_t atlanan = 0;    // conditions whose kind the target's kind does not allow
    bool operator==(const Kopyalama&) const = default;
};

// The analysis, or the part, of that id in the document; null when there is none.
const tanim::Analiz* analiz_bul(const model::Belge& belge, std::uint64_t kimlik);
const model::Parca* parca_bul(const model::Belge& belge, std::uint64_t kimlik);

// A new analysis of the given kind on the part, named with the kind's display name and
// 1 + the number of analyses of that kind in the document. Returns its id.
Netice<std::uint64_t> analiz_ekle(Oturum& oturum, std::uint64_t parca, tanim::AnalizTuru tur);

// Replaces the stored analysis of the same id with the edited copy, in place. Every face list
// is sorted and freed of repeats and the name of invalid UTF-8 first; a copy that then equals
// the stored analysis changes nothing and takes no checkpoint. Non-finite numbers are refused.
Netice<void> analiz_guncelle(Oturum& oturum, tanim::Analiz duzenlenen);

// Removes the analysis and every stored result of its id.
Netice<void> analiz_sil(Oturum& oturum, std::uint64_t analiz);

// Gives the target the source's material and mesh settings and appends the source's conditions
// that the target's kind allows and the target does not hold yet. A kind as target makes a new
// analysis on the source's part named "<kind> (<source name>)".
Netice<Kopyalama> ayarlari_kopyala(Oturum& oturum, std::uint64_t kaynak, KopyaHedefi hedef);

// The validated copy of the analysis with a deep copy of its part's body, and the input
// signature at this moment; or "analiz bulunamadı", the first rule the analysis breaks,
// "parçanın katı gövdesi yok", or "Çözüm başlatılamadı: {kernel text}" when the body cannot be
// copied. Changes nothing.
Netice<std::pair<CozumGirdisi, std::uint64_t>> cozum_girdisi(const Oturum& oturum, std::uint64_t analiz);

// Test seam: copies the body for `cozum_girdisi` in place of `occ::Sekil::derin_kopya`.
using GovdeKopyalayici = Netice<occ::Sekil, occ::OccHata> (*)(const occ::Sekil&);
inline GovdeKopyalayici govde_kopyalayici = nullptr;

// FNV-1a 64 over the analysis JSON, the feature-list JSON of its part (when the document has
// that part) and the number of imported-body blobs as 8 little-endian bytes. Never fails.
std::uint64_t imza(const model::Belge& belge, const tanim::Analiz& analiz);

}  // namespace cae_oturum
