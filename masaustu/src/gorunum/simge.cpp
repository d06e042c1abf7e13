// simge.cpp — icon path parser, arc flattening, the icon cache and the icon buttons.
//
// Index
//   1. Arc flattening
//   2. Path parser
//   3. Cache
//   4. Buttons
//   5. Wrapping row
#include "gorunum/simge.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>

#include "kabuk/bilesen.h"

namespace simge {
namespace {

// ============================================================================================
// 1. Arc flattening (endpoint to centre conversion, in double precision)
// ============================================================================================

void yay_ekle(std::vector<Nokta>& hedef, Nokta bas, double rx, double ry, double aci, bool buyuk,
              bool yon, Nokta son) {
    // An arc with a zero radius or equal end points becomes a straight step to `son`. The formulas
    // below divide by the radii and by `payda`, which is 0 when both points coincide.
    if (rx == 0 || ry == 0 || (bas[0] == son[0] && bas[1] == son[1])) {
        hedef.push_back(son);
        return;
    }
    const double phi = aci * std::numbers::pi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    // Half the chord, turned by −phi into the ellipse's own axes; in that frame the two end points
    // are (x1, y1) and (−x1, −y1), symmetric about the chord's middle.
    const double dx = (double(bas[0]) - son[0]) / 2.0, dy = (double(bas[1]) - son[1]) / 2.0;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Above 1 the radii are too short to span the chord, and both grow by √lambda until they just
    // reach. From (0,0) to (4,0) with radii 1: dx = −2, lambda = 4, the radii become 2 and the
    // centre lands at (2,0).
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double pay = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double payda = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the radii were stretched `pay` is 0 in theory and may come out slightly negative by
    // rounding; the clamp keeps the root from giving NaN.
    double c = std::sqrt(std::max(0.0, pay / payda));
    // Two ellipses of this size pass through both points; the two flags choose between their
    // centres, and equal flags take the negative root.
    if (buyuk == yon) c = -c;
    const double cxp = c * rx * y1 / ry, cyp = -c * ry * x1 / rx;
    const double cx = cs * cxp - sn * cyp + (double(bas[0]) + son[0]) / 2.0;
    const double cy = sn * cxp + cs * cyp + (double(bas[1]) + son[1]) / 2.0;
    const double t1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
    const double t2 = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx);
    double dt = t2 - t1;
    const double tam = 2.0 * std::numbers::pi;
    // The difference of two atan2 values can have either sign. `yon` asks for growing angles, its
    // absence for falling ones, so a full turn is added or removed when the sign disagrees.
    if (yon && dt < 0) dt += tam;
    if (!yon && dt > 0) dt -= tam;
    // 48 segments for a full turn and at least 4 for any arc: 100° gives ceil(13.3) = 14, 10°
    // gives 2 and is raised to 4.
    const int n = std::max(4, static_cast<int>(std::ceil(std::abs(dt) / tam * 48.0)));
    // Starts at 1 because the caller's polyline already ends in `bas`. The last point is computed
    // from the angle, so it may differ from `son` by rounding; the parser continues from the exact
    // `son`.
    for (int k = 1; k <= n; ++k) {
        const double t = t1 + k * dt / n;
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        hedef.push_back({static_cast<float>(cx + cs * ex - sn * ey),
                         static_cast<float>(cy + sn * ex + cs * ey)});
    }
}

// ============================================================================================
// 2. Path parser
// ============================================================================================

class Cozucu {
public:
    // Only a view is kept, so the text must outlive the parser.
    explicit Cozucu(std::string_view s) : s_(s) {}

    // Each round takes a new command letter or, when a number comes first, repeats the current
    // command with the next numbers. "M4 7h16" puts the pen at (4,7), then draws to (20,7), giving
    // one polyline of two points. The result is moved out at the end, so an object serves one
    // call.
    Simge calistir() {
        while (true) {
            ayiricilari_gec();
            if (i_ >= s_.size()) break;
            const char c = s_[i_];
            if (std::isalpha(static_cast<unsigned char>(c))) {
                if (std::string_view("MLHVAZmlhvaz").find(c) == std::string_view::npos) break;
                ++i_;
                komut_ = c;
                if (c == 'Z' || c == 'z') {
                    kapat();
                    continue;
                }
            } else if (!sayi_basi(c) || komut_ == 'Z' || komut_ == 'z') {
                // a number after Z reads nothing and would never advance: it ends the parse
                break;
            }
            if (!uygula()) break;
        }
        // A polyline is stored when the next M begins or here at the end; without this call the
        // last one would be lost.
        sakla();
        return std::move(sonuc_);
    }

private:
    // Looks at one character only; a lone sign or dot passes here and is then refused by `sayi`,
    // which ends the parse.
    static bool sayi_basi(char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    }
    // Blanks and commas are the only separators; a tab or a line break ends the parse in
    // `calistir`.
    void ayiricilari_gec() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == ',')) ++i_;
    }
    // Reads one decimal number without exponent and moves `i_` only on success. A second dot or a
    // sign starts the next number: "1-13" gives 1 and −13, "1.5.5" gives 1.5 and 0.5.
    std::optional<double> sayi() {
        ayiricilari_gec();
        std::size_t j = i_;
        bool eksi = false;
        // The sign is taken off by hand because `std::from_chars` does not accept a leading plus.
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) eksi = s_[j++] == '-';
        const std::size_t bas = j;
        bool nokta = false, rakam = false;
        while (j < s_.size()) {
            const char c = s_[j];
            if (c >= '0' && c <= '9')
                rakam = true;
            else if (c == '.' && !nokta)
                nokta = true;
            else
                break;
            ++j;
        }
        if (!rakam) return std::nullopt;
        double d = 0;
        std::from_chars(s_.data() + bas, s_.data() + j, d, std::chars_format::fixed);
        i_ = j;
        return eksi ? -d : d;
    }
    // Reads the numbers of the current command and carries it out; false when they run out.
    bool uygula() {
        const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(komut_)));
        const bool goreli = komut_ != k;
        // Z does not get here, `calistir` handles it itself. The two arc flags are read as
        // ordinary numbers, so a path text must separate them from their neighbours.
        const std::size_t adet = k == 'A' ? 7 : (k == 'H' || k == 'V') ? 1 : 2;
        double a[7];
        // All numbers are read before anything is drawn, so a command cut short leaves the
        // polyline and the pen as they were.
        for (std::size_t j = 0; j < adet; ++j) {
            auto d = sayi();
            if (!d) return false;
            a[j] = *d;
        }
        // The offset is the pen position before the command. For an arc it applies to the end
        // point alone; radii, angle and flags are taken as written.
        const float ox = goreli ? imlec_[0] : 0.0f, oy = goreli ? imlec_[1] : 0.0f;
        switch (k) {
        case 'M':
            // The previous polyline is stored before `alt_` is replaced. The command then turns
            // into a line, so further pairs draw: "M1 1 5 5" is a line from (1,1) to (5,5).
            sakla();
            imlec_ = {ox + float(a[0]), oy + float(a[1])};
            alt_ = {imlec_};
            bas_ = imlec_;
            komut_ = goreli ? 'l' : 'L';
            break;
        case 'L':
            git({ox + float(a[0]), oy + float(a[1])});
            break;
        case 'H':
            git({ox + float(a[0]), imlec_[1]});
            break;
        case 'V':
            git({imlec_[0], oy + float(a[0])});
            break;
        case 'A': {
            const Nokta son{ox + float(a[5]), oy + float(a[6])};
            yay_ekle(alt_, imlec_, a[0], a[1], a[2], a[3] != 0, a[4] != 0, son);
            imlec_ = son;
            break;
        }
        }
        return true;
    }
    void git(Nokta p) {
        alt_.push_back(p);
        imlec_ = p;
    }
    // Closing appends the starting point itself, since `simge_ciz` draws every polyline as open.
    void kapat() { git(bas_); }
    void sakla() {
        // A move without drawing leaves a single point, which is dropped; this keeps the promise
        // of at least two points per polyline.
        if (alt_.size() >= 2) sonuc_.cizgiler.push_back(std::move(alt_));
        alt_.clear();
    }

    std::string_view s_;
    std::size_t i_ = 0;
    // Starting as M, a text that opens with numbers is read as an absolute move.
    char komut_ = 'M';
    Nokta imlec_{0, 0}, bas_{0, 0};
    std::vector<Nokta> alt_;
    Simge sonuc_;
};

// ============================================================================================
// 3. Cache
// ============================================================================================

struct Onbellek {
    std::mutex kilit;
    // Entries are added by `onbellekten` and not removed, so the size is also the number of
    // distinct texts parsed.
    std::map<std::string, std::shared_ptr<const Simge>, std::less<>> simgeler;
};
Onbellek& onbellek() {
    static Onbellek o;
    return o;
}

// ============================================================================================
// 4. Buttons
// ============================================================================================

constexpr float kKutu = 20.0f, kAra = 6.0f;
const ImU32 kCizgi = IM_COL32(40, 70, 120, 255), kSonukCizgi = IM_COL32(170, 170, 170, 255),
            kSonukYazi = IM_COL32(150, 150, 150, 255);

bool devre_disi() { return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0; }

void simge_ciz(ImDrawList* dl, const std::string& yol, ImVec2 sol_ust, float olcek, bool sonuk) {
    const std::shared_ptr<const Simge> s = onbellekten(yol);
    const float kalinlik = std::max(1.8f * olcek, 1.2f);
    std::vector<ImVec2> p;
    for (const auto& c : s->cizgiler) {
        p.clear();
        for (const Nokta& n : c) p.emplace_back(sol_ust.x + n[0] * olcek, sol_ust.y + n[1] * olcek);
        dl->AddPolyline(p.data(), static_cast<int>(p.size()), sonuk ? kSonukCizgi : kCizgi, 0,
                        kalinlik);
    }
}

// The background of an unselected button while it is hovered, held or has the keyboard focus.
void etkilesim_zemini(const ImRect& r, ImGuiID id, bool uzerinde, bool basili) {
    ImGuiContext& g = *GImGui;
    // Keyboard focus counts only while ImGui shows its navigation highlight. A button held with
    // the pointer moved off it gets the plain button colour.
    if (!(uzerinde || basili || (g.NavId == id && !g.NavDisableHighlight))) return;
    const ImU32 renk = ImGui::GetColorU32(basili && uzerinde ? ImGuiCol_ButtonActive
                                          : uzerinde         ? ImGuiCol_ButtonHovered
                                                             : ImGuiCol_Button);
    ImGui::RenderFrame(r.Min, r.Max, renk, true, g.Style.FrameRounding);
}

}  // namespace

Simge coz(std::string_view yol) { return Cozucu(yol).calistir(); }

// Lookup, parse and insertion happen under one lock, so a text is parsed once even if two callers
// ask together. A text that stops early is cached with what was read, and is not parsed again.
std::shared_ptr<const Simge> onbellekten(const std::string& yol) {
    Onbellek& o = onbellek();
    std::lock_guard kilit(o.kilit);
    auto it = o.simgeler.find(yol);
    if (it == o.simgeler.end())
        it = o.simgeler.emplace(yol, std::make_shared<const Simge>(coz(yol))).first;
    return it->second;
}

std::size_t onbellek_boyutu() {
    Onbellek& o = onbellek();
    std::lock_guard kilit(o.kilit);
    return o.simgeler.size();
}

// `secimli` takes its own width from here, so a row that asks `Satir::yer` with this value
// reserves exactly what is drawn. A label 50 wide with padding 4 gives 50 + 8 + 20 + 6 = 84; the
// gap counts even for an empty label.
float genislik(std::string_view etiket) {
    return ImGui::CalcTextSize(etiket.data(), etiket.data() + etiket.size()).x +
           2 * ImGui::GetStyle().FramePadding.x + kKutu + kAra;
}

bool secimli(std::string_view anahtar, const std::string& yol, std::string_view etiket,
             bool secili) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    if (w->SkipItems) return false;
    const ImGuiStyle& st = ImGui::GetStyle();
    // The ID comes from the key, so the label may change without the button losing its state.
    const ImGuiID id = w->GetID(anahtar.data(), anahtar.data() + anahtar.size());
    const ImVec2 yazi = ImGui::CalcTextSize(etiket.data(), etiket.data() + etiket.size());
    const ImVec2 boyut(genislik(etiket), std::max(std::max(yazi.y, kKutu) + 2 * st.FramePadding.y,
                                                  ImGui::GetFrameHeight()));
    const ImRect r(w->DC.CursorPos, w->DC.CursorPos + boyut);
    // The space is claimed before the visibility test, so a button scrolled out of view still
    // keeps its place in the layout.
    ImGui::ItemSize(boyut);
    if (!ImGui::ItemAdd(r, id)) return false;
    bool uzerinde = false, basili = false;
    const bool sonuk = devre_disi();
    bool tik = ImGui::ButtonBehavior(r, id, &uzerinde, &basili);
    if (sonuk) tik = false;
    bilesen::son_ogeyi_kaydet(anahtar, etiket, secili);

    // From here on the drawing goes straight to the draw list and submits no item, so this button
    // remains the last item for the caller's hover test.
    ImDrawList* dl = w->DrawList;
    if (secili) {
        dl->AddRectFilled(r.Min, r.Max, ImGui::GetColorU32(ImGuiCol_Header), st.FrameRounding);
        dl->AddRect(r.Min, r.Max, ImGui::GetColorU32(ImGuiCol_HeaderActive), st.FrameRounding);
    } else {
        etkilesim_zemini(r, id, uzerinde, basili);
    }
    const float orta = (r.Min.y + r.Max.y) / 2;
    const float sol = r.Min.x + st.FramePadding.x;
    simge_ciz(dl, yol, ImVec2(sol, orta - kKutu / 2), kKutu / 24.0f, sonuk);
    if (!etiket.empty()) {
        const ImU32 renk = sonuk ? kSonukYazi : ImGui::GetColorU32(ImGuiCol_Text);
        dl->AddText(ImVec2(sol + kKutu + kAra, orta - yazi.y / 2), renk, etiket.data(),
                    etiket.data() + etiket.size());
    }
    return tik;
}

bool kucuk(std::string_view anahtar, const std::string& yol) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    if (w->SkipItems) return false;
    const ImGuiID id = w->GetID(anahtar.data(), anahtar.data() + anahtar.size());
    // The 4 extra points are a border of 2 on each side: a text line of 16 gives a square of 20
    // and an icon scale of 16/24.
    const float kenar = ImGui::GetTextLineHeight() + 4.0f;
    const ImRect r(w->DC.CursorPos, w->DC.CursorPos + ImVec2(kenar, kenar));
    ImGui::ItemSize(r.GetSize());
    if (!ImGui::ItemAdd(r, id)) return false;
    bool uzerinde = false, basili = false;
    const bool sonuk = devre_disi();
    bool tik = ImGui::ButtonBehavior(r, id, &uzerinde, &basili);
    if (sonuk) tik = false;
    bilesen::son_ogeyi_kaydet(anahtar, {});
    etkilesim_zemini(r, id, uzerinde, basili);
    const float ic = kenar - 4.0f;
    simge_ciz(w->DrawList, yol, r.Min + ImVec2(2, 2), ic / 24.0f, sonuk);
    return tik;
}

// ============================================================================================
// 5. Wrapping row
// ============================================================================================

void Satir::yer(float en) {
    // The gap set by `ayirici` holds for one widget; −1 restores the style's own spacing.
    const float ara = ara_;
    ara_ = -1.0f;
    if (ilk_) {
        ilk_ = false;
        return;
    }
    // The content region is relative to the window, while item rectangles are in screen
    // coordinates, hence the added window position.
    const float sag = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const float x = ImGui::GetItemRectMax().x + (ara < 0 ? ImGui::GetStyle().ItemSpacing.x : ara);
    // Relies on the last item being the row's previous widget, so call it directly before each
    // one. Without `SameLine` ImGui starts a new line: a last edge at 300, gap 8 and width 84
    // reach 392, which wraps when the right edge is 390.
    if (x + en <= sag) ImGui::SameLine(0, ara);
}

void Satir::ayirici() {
    // Set twice because `yer` uses the gap up: once for the space before the separator, once for
    // the widget after it.
    ara_ = 6.0f;
    yer(1.0f);
    bilesen::dikey_ayirici();
    ara_ = 6.0f;
}

}  // namespace simge
