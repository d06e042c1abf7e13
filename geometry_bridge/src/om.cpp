// om.cpp — the geometry bridge's main interface: every om_ entry except the volume mesher.
//
// Index
//   conventions, handles      — last-error text, guard helpers, om_sil / om_kopya / om_bos_mu
#include "om_ic.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <mutex>

// ===== Conventions and handles =====

namespace {
// Created on a thread's first failure or first om_son_hata call, destroyed with the thread.
std::string& son_hata_metni() {
    thread_local std::string metin;
    return metin;
}
}  // namespace

namespace om_ic {

void hata_koy(std::string metin) { son_hata_metni() = std::move(metin); }

void sessiz() {
    static std::once_flag bir_kez;
    std::call_once(bir_kez, [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    });
}

std::string occt_metni(const Standard_Failure& e) {
    std::string metin = "OCCT: ";
    metin += e.DynamicType()->Name();
    const char* m = e.GetMessageString();
    if (m && *m) {
        metin += ": ";
        metin += m;
    }
    return metin;
}

OmSekil* yeni(const TopoDS_Shape& s) {
    if (s.IsNull()) {
        hata_koy("sonuç şekli boş");
        return nullptr;
    }
    return new OmSekil{s};
}

gp_Ax3 duzlem_ax3(const double* d) {
    const gp_Dir n(d[3], d[4], d[5]);
    const gp_Dir x(d[6], d[7], d[8]);
    return gp_Ax3(gp_Pnt(d[0], d[1], d[2]), n, x);
}

}  // namespace om_ic

using namespace om_ic;

extern "C" {

const char* om_son_hata(void) { return son_hata_metni().c_str(); }

void om_sil(OmSekil* s) { delete s; }

OmSekil* om_kopya(const OmSekil* s) {
    return koru<OmSekil*>(nullptr, [&] { return yeni(s->sekil); });
}

int om_bos_mu(const OmSekil* s) { return (s == nullptr || s->sekil.IsNull()) ? 1 : 0; }

}  // extern "C"

// ===== Sketch profiles, fillets, chamfers, shells, transforms, sections =====



