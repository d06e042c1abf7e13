// cerceve.h — the fixed panel frames of the main window.
//
// Every frame the window is cut into a menu strip at the top, the toolbar row below it, the
// status bar at the bottom, a left and at most one right side panel, and the central 3D view
// in the rest. `Cerceveler` lays each frame out when the per-frame update reaches it and calls
// the body it is given inside it; the bodies are filled by the modules that own them.
//
// Side panels are resizable by the user (minimum 96 points); the default width is only the
// starting width of each panel. Widths are limited every frame so that the central area keeps
// at least one point: when even that is impossible, or the height between the toolbar and the
// status bar is below one point, the central view is not laid out in that frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "kabuk/dikdortgen.h"

namespace cerceve {

inline constexpr float en_az_panel = 96.0f;

// The width limits of a side panel in a window `ekran_eni` wide whose opposite panel takes
// `karsi` points (0 when absent): the centre keeps one point, the minimum wins when the window
// is too narrow for both.
struct Sinir {
    float en_az = en_az_panel, en_cok = 0;
};
Sinir panel_siniri(float ekran_eni, float karsi);

class Cerceveler {
public:
    using Govde = std::function<void()>;

    // Starts a frame of a window `en` × `boy` points: the whole window is free.
    void kare_basla(float en, float boy);

    // The menu strip along the top edge.
    void menu_seridi(const Govde& govde);
    // The toolbar row under it; its height follows its content (it wraps).
    void arac_satiri(const Govde& govde);
    // The status bar along the bottom edge.
    void durum_cubugu(const Govde& govde);
    // A left or right side panel. `ad` names the panel (each keeps its own width), `varsayilan`
    // is its starting width. `karsi_beklenen` is the width the opposite panel will take in
    // this frame (0 when none will be shown).
    void sol_panel(const std::string& ad, float varsayilan, float karsi_beklenen,
                   const Govde& govde);
    void sag_panel(const std::string& ad, float varsayilan, const Govde& govde);
    // The central area between the panels, without margin, frame or background. The body is
    // called only when the area is at least one point wide and high; returns whether it was.
    bool orta(const Govde& govde);

    // The width the named panel starts the next frame with (its default before it was shown).
    float genislik(const std::string& ad, float varsayilan) const;
    // The area still free (after the panels laid out so far in this frame).
    Dikdortgen serbest() const { return serbest_; }

private:
    float yan_panel(const std::string& ad, float x, float en, Sinir sinir, const Govde& govde);

    float ekran_en_ = 0, ekran_boy_ = 0;
    Dikdortgen serbest_;
    std::map<std::string, float> genislikler_;
};

}  // namespace cerceve
