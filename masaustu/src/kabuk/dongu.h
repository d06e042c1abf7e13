// dongu.h — the window, its OpenGL context and the event-driven frame loop.
//
// `calistir` opens the one main window (GLFW, OpenGL 3.3 core, 4 samples, 24-bit depth),
// sets up the GUI library with its GLFW and OpenGL back ends, runs the creation step once the
// context exists and then drives the returned object once per frame until the window closes.
//
// Frames are drawn when something happened: an input or window event, a repaint asked for by
// a worker (through the shared `Uyandirici` that `Baglam` hands out, safe from any thread and
// after the loop has ended), a couple of extra frames after each event so that the GUI's hover
// and focus flags settle, and frames without waiting while queued input events still wait for
// their frame (key, character and button events reach the GUI in order, see girdi.h). Only while the object asks
// for it (a spinner or an animation) are frames drawn continuously. A minimised window draws
// nothing until it is restored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kabuk/girdi.h"
#include "kabuk/pencere.h"
#include "uyandirici.h"

// The toolkit's context, handed to the creation step. It lives only as long as the loop: a
// worker keeps `uyandirici`, never the context itself.
struct Baglam {
    // The repaint handle; the loop's own wakes the loop, a default one wakes nothing.
    std::shared_ptr<Uyandirici> uyandirici = std::make_shared<Uyandirici>();
};

// The object the loop drives.
class KareIsleyici {
public:
    virtual ~KareIsleyici() = default;
    // Runs right before the GUI library starts the frame: the characters typed since the last
    // frame are still queued and may be rewritten here.
    virtual void kare_oncesi() {}
    // One frame, between the GUI library's NewFrame and Render.
    virtual void update(Pencere& pencere, const KareGirdisi& girdi) = 0;
    // True while frames must be drawn continuously.
    virtual bool surekli_ciz() const { return false; }
};

namespace dongu {

struct Secenekler {
    std::string baslik = "Tavrin CAD";
    std::string uygulama_adi = "Tavrin CAD";  // the window class of the window system
    int en = 1280, boy = 800;                 // initial inner size
    int en_az = 800, boy_az = 500;            // minimum inner size
};

using OlusturmaAdimi = std::function<std::unique_ptr<KareIsleyici>(Baglam&)>;

// Runs the program's window. Returns the process status: 0 after the window closed; 1 when the
// window system or the OpenGL context could not be started, after writing "Error: " and the
// failure's description on standard error (the creation step then never runs).
int calistir(const Secenekler& secenekler, const OlusturmaAdimi& olustur);

}  // namespace dongu
