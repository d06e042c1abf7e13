// simge.h — the vector-icon button: a selectable button with a small line drawing left of its
// label. Icons are path texts in a small subset of the SVG path language (M L H V A Z, upper
// case absolute, lower case relative), drawn in a 24 × 24 unit box. Each distinct text is
// parsed once per process and kept in a cache guarded by its own mutex (UI thread only).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace simge {

using Nokta = std::array<float, 2>;
// A parsed icon: open polylines of at least two points each, in icon units.
struct Simge {
    std::vector<std::vector<Nokta>> cizgiler;
};

// The delete icon (a waste bin) of the list rows that remove an entry.
inline const std::string kSilSimgesi = "M4 7h16 M9 7V4h6v3 M6 7l1 13h10l1-13";

// Parses a path text; the parse stops at the first unreadable token (also at a number that
// follows Z or z) and keeps what was read before it.
Simge coz(std::string_view yol);

// The cached icon of a path text, parsed on first use.
std::shared_ptr<const Simge> onbellekten(const std::string& yol);
// The number of path texts parsed so far in this process.
std::size_t onbellek_boyutu();

// One icon button at the current layout position; true when clicked in this frame. Hover
// state is the last item's (`ImGui::IsItemHovered` right after). `anahtar` is the widget's ID
// and its key in the widget recorder; the label is drawn literally. Disabled inside a
// disabled region: grey icon and label, no click.
// The width `secimli` gives a button with this label.
float genislik(std::string_view etiket);

bool secimli(std::string_view anahtar, const std::string& yol, std::string_view etiket,
             bool secili);

// A small square button showing only the icon, one text line high.
bool kucuk(std::string_view anahtar, const std::string& yol);

// A row of buttons that wraps: each widget goes on the current line when it fits before the
// window's right edge, else it starts a new line.
class Satir {
public:
    // Before a widget `en` points wide.
    void yer(float en);
    // A vertical separator with 6 points on both sides.
    void ayirici();

private:
    bool ilk_ = true;
    float ara_ = -1.0f;
};

}  // namespace simge
