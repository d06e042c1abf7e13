/*
 * Records the key-down events that arrive between two frames and turns one frame's record into
 * shortcut decisions. GirdiToplayici gathers events through tus, and al hands the record out and
 * leaves an empty one behind. kisayollari_coz then scans that record afresh for each shortcut, so
 * several events for one key still give a single flag. sonraki_secim_modu holds the toggle rule
 * for a pressed mode key.
 */
#include "girdi.h"

#include <utility>

namespace {

// Whether any event for `kod` satisfies the modifier test.
template <class Kosul>
bool basildi(const KareGirdisi& g, int kod, Kosul kosul) {
    for (const TusOlayi& o : g.tuslar)
        if (o.tus == kod && kosul(o.degistiriciler)) return true;
    return false;
}

bool ctrl_ile(int m) { return (m & tus::ctrl) != 0; }
// Only these three bits count; any other modifier bit leaves the key plain.
bool yalin(int m) { return (m & (tus::ctrl | tus::alt | tus::shift)) == 0; }
bool ctrl_siz(int m) { return (m & tus::ctrl) == 0; }
bool herhangi(int) { return true; }

}  // namespace

Kisayollar kisayollari_coz(const KareGirdisi& g, bool klavye_tutuluyor, bool taslak) {
    Kisayollar k;
    if (klavye_tutuluyor) return k;
    k.geri_al = !taslak && basildi(g, tus::Z, ctrl_ile);
    k.yinele = !taslak && basildi(g, tus::Y, ctrl_ile);
    k.kaydet = basildi(g, tus::S, ctrl_ile);
    k.ac = basildi(g, tus::O, ctrl_ile);
    k.yeni = basildi(g, tus::N, ctrl_ile);
    if (!taslak) {
        static constexpr std::pair<int, SecimKipi> mod_tuslari[] = {{tus::F, SecimKipi::Yuz},
                                                                    {tus::E, SecimKipi::Kenar},
                                                                    {tus::V, SecimKipi::Kose},
                                                                    {tus::B, SecimKipi::Govde}};
        // Table order decides, not arrival order: E followed by F in one frame gives Yuz.
        for (const auto& [tus_kodu, kip] : mod_tuslari)
            if (!k.secim_modu && basildi(g, tus_kodu, yalin)) k.secim_modu = kip;
        k.akilli = !k.secim_modu && basildi(g, tus::S, yalin);
        // Shift+Z and Alt+Z fit the view too; only Ctrl is excluded, because Ctrl+Z is undo.
        k.sigdir = basildi(g, tus::Z, ctrl_siz);
    }
    k.sil = taslak && basildi(g, tus::sil, herhangi);
    k.kacis = basildi(g, tus::esc, herhangi);
    return k;
}

SecimKipi sonraki_secim_modu(SecimKipi simdiki, SecimKipi basilan) {
    return simdiki == basilan ? SecimKipi::Akilli : basilan;
}

bool GirdiToplayici::tus(int kod, int eylem, int degistiriciler) {
    if (atiliyor_) return eylem == birak;
    if (kod >= 0 && (eylem == bas || eylem == tekrarla))
        girdi_.tuslar.push_back({kod, degistiriciler, eylem == tekrarla});
    return true;
}

void GirdiToplayici::at(bool acik) {
    atiliyor_ = acik;
    if (acik) girdi_.tuslar.clear();
}

KareGirdisi GirdiToplayici::al(bool kapatma_istendi) {
    KareGirdisi g = std::move(girdi_);
    // A moved-from vector has an unspecified content, so the record is reset explicitly before the
    // next frame.
    girdi_ = {};
    g.kapatma_istendi = kapatma_istendi;
    return g;
}
