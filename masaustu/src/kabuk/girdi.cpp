/*
 * Queues the window's events, replays them into the GUI library's input state frame by frame, and
 * turns each frame's record into shortcuts. The methods tus, karakter and fare_dugmesi only append
 * to kuyruk_; kareye_aktar takes events from its front, stops before one that would conflict with
 * the frame so far, and returns the KareGirdisi that kisayollari_coz reads. atiliyor_ filters
 * events on their way in, while at also prunes those already queued. dugmeler_ outlives the frame,
 * so a held button stays down through frames without button events.
 */
#include "kabuk/girdi.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

namespace {

// Whether any event for `kod` satisfies the modifier test.
template <class Kosul>
bool basildi(const KareGirdisi& g, int kod, Kosul kosul) {
    // Each event is judged by the modifiers it carries, so Ctrl+S still counts when Ctrl was
    // released before the frame was drawn.
    for (const TusOlayi& o : g.tuslar)
        if (o.tus == kod && kosul(o.degistiriciler)) return true;
    return false;
}

bool ctrl_ile(int m) { return (m & tus::ctrl) != 0; }
bool yalin(int m) { return (m & (tus::ctrl | tus::alt | tus::shift)) == 0; }
// Looser than yalin: Shift+Z and Alt+Z still fit the view, and only Ctrl+Z is kept apart for undo.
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
        // Table order decides, not arrival order: when E and then F arrive in one frame, F is
        // tested first and the result is Yuz.
        for (const auto& [tus_kodu, kip] : mod_tuslari)
            if (!k.secim_modu && basildi(g, tus_kodu, yalin)) k.secim_modu = kip;
        k.akilli = !k.secim_modu && basildi(g, tus::S, yalin);
        k.sigdir = basildi(g, tus::Z, ctrl_siz);
    }
    k.sil = taslak && basildi(g, tus::sil, herhangi);
    k.kacis = basildi(g, tus::esc, herhangi);
    return k;
}

SecimKipi sonraki_secim_modu(SecimKipi simdiki, SecimKipi basilan) {
    return simdiki == basilan ? SecimKipi::Akilli : basilan;
}

void GirdiToplayici::tus(int kod, int eylem, int degistiriciler) {
    if (atiliyor_ && eylem != birak) return;
    kuyruk_.push_back({Olay::Tur::Tus, kod, eylem, degistiriciler});
}

void GirdiToplayici::karakter(unsigned int kod) {
    if (atiliyor_) return;
    kuyruk_.push_back({Olay::Tur::Karakter, static_cast<int>(kod), bas, 0});
}

void GirdiToplayici::fare_dugmesi(int dugme, int eylem, float x, float y) {
    // The range check must stay, because dugme later serves as a shift count and as an index into
    // dugmeler_.
    if (dugme < 0 || dugme >= dugme_sayisi || eylem == tekrarla) return;
    if (atiliyor_ && eylem != birak) return;
    kuyruk_.push_back({Olay::Tur::Dugme, dugme, eylem, 0, x, y});
}

void GirdiToplayici::at(bool acik) {
    atiliyor_ = acik;
    if (!acik) return;
    std::erase_if(kuyruk_, [](const Olay& o) {
        return o.tur == Olay::Tur::Karakter || o.eylem != birak;
    });
}

KareGirdisi GirdiToplayici::kareye_aktar(ImGuiIO& io, bool kapatma_istendi) {
    KareGirdisi g;
    g.kapatma_istendi = kapatma_istendi;
    std::vector<int> degisen_tuslar;
    unsigned degisen_dugmeler = 0;
    bool karakter_geldi = false;
    const auto tus_durumu_var = [&](int kod) {
        return kod >= 0 && kod < static_cast<int>(IM_ARRAYSIZE(io.KeysDown));
    };
    // A break skips pop_front, so the refused event stays at the front and opens the next frame.
    // The first event of a frame finds nothing recorded and passes every test, so a call on a
    // non-empty queue takes at least one event and the queue cannot stall.
    for (; !kuyruk_.empty(); kuyruk_.pop_front()) {
        const Olay& o = kuyruk_.front();
        if (o.tur == Olay::Tur::Karakter) {
            if (!degisen_tuslar.empty() || degisen_dugmeler != 0) break;
            io.AddInputCharacter(static_cast<unsigned int>(o.kod));
            karakter_geldi = true;
        } else if (o.tur == Olay::Tur::Dugme) {
            const unsigned bit = 1u << o.kod;
            if ((degisen_dugmeler & bit) != 0 || !degisen_tuslar.empty() || karakter_geldi) break;
            // Exact comparison works here, since MousePos was copied from an earlier button event
            // of this same frame.
            if (degisen_dugmeler != 0 && (io.MousePos.x != o.x || io.MousePos.y != o.y)) break;
            degisen_dugmeler |= bit;
            dugmeler_[static_cast<std::size_t>(o.kod)] = o.eylem == bas;
            io.MousePos = ImVec2(o.x, o.y);
        } else {
            // Repeats and codes outside KeysDown change no key state, so they skip the order test
            // and can reach only the frame's record.
            if (o.eylem != tekrarla && tus_durumu_var(o.kod)) {
                if (degisen_dugmeler != 0 ||
                    std::find(degisen_tuslar.begin(), degisen_tuslar.end(), o.kod) !=
                        degisen_tuslar.end())
                    break;
                degisen_tuslar.push_back(o.kod);
                io.KeysDown[o.kod] = o.eylem == bas;
            }
            if (o.kod >= 0 && o.eylem != birak)
                g.tuslar.push_back({o.kod, o.degistiriciler, o.eylem == tekrarla});
        }
    }
    for (int i = 0; i < dugme_sayisi; ++i) io.MouseDown[i] = dugmeler_[static_cast<std::size_t>(i)];
    if (!degisen_tuslar.empty()) {
        // Read from the modifier keys themselves, as the window system's flags on an event
        // describe the state before it.
        const auto basili = [&](int sol, int sag) { return io.KeysDown[sol] || io.KeysDown[sag]; };
        io.KeyShift = basili(tus::sol_shift, tus::sag_shift);
        io.KeyCtrl = basili(tus::sol_ctrl, tus::sag_ctrl);
        io.KeyAlt = basili(tus::sol_alt, tus::sag_alt);
        io.KeySuper = basili(tus::sol_super, tus::sag_super);
    }
    return g;
}

void girdi_ayarlari(ImGuiIO& io) { io.ConfigDragClickToInputText = true; }
