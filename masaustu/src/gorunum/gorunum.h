// gorunum.h — the 3D view's logic without the GUI: navigation and fitting of the camera, the
// hover pick, click and box selection rules, the scene hand-over lists, the auxiliary lines and
// the overlay texts. `Uygulama::gorunum` (gorunum.cpp) gathers the frame's GUI state into one
// `Kare` and runs its four steps with it: navigation, picking and selection, hand-over, paint.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gorunum/cizici.h"
#include "gorunum/kamera.h"
#include "kabuk/dikdortgen.h"
#include "modelleme/form.h"
#include "oturum.h"
#include "secim.h"
#include "taslak_duzenleyici.h"

namespace gorunum {

// Points of wheel movement per notch of the GUI's wheel value.
inline constexpr double kCentikPuani = 50.0;

// --- The frame of the view ----------------------------------------------------------------------

// What the four steps of one frame of the view (navigation, picking and selection, hand-over,
// paint) share: the GUI's state of the view region, read once right after it was laid out, and
// the view–projection matrix of the camera as navigation left it.
struct Kare {
    Dikdortgen d;                     // the view rectangle
    bool uzerinde = false;            // the view region is hovered
    bool aktif = false;               // a button went down on the view region and is held
    bool taslak = false;              // a sketch editor is open
    bool ctrl = false;                // Ctrl or the command key
    bool fare_var = false;            // the pointer position is known
    bool birincil_surukleme = false;  // a primary-button drag on the view region
    Matris mvp{};                     // set after navigation
};

// --- Navigation -------------------------------------------------------------------------------

// Orbit about the camera's own axes by a pointer movement in points.
void yorunge(Kamera& kamera, double dx, double dy);
// Pan so that the scene follows the pointer, in a view `yukseklik` points high.
void kaydir(Kamera& kamera, double dx, double dy, double yukseklik);
// Zoom by a vertical wheel movement in points (positive: towards the target). 0 and
// non-finite values change nothing; the distance stays within 0.001 … 1e7.
void yakinlastir(Kamera& kamera, double v);

// The frame's navigation input.
struct Gezinme {
    bool suruklenen = false;  // the view region is being dragged
    bool uzerinde = false;    // the view region is hovered
    bool ikincil = false;     // secondary button down
    bool orta = false;        // middle button down
    bool ctrl = false;        // Ctrl or the command key
    bool shift = false;
    bool taslak = false;    // a sketch editor is open
    double dx = 0, dy = 0;  // pointer movement, points
    double teker = 0;       // vertical wheel movement, points
    double yukseklik = 1;   // view height, points
};
// Orbit or pan (secondary or middle drag), then zoom (while hovered).
void gezin(Kamera& kamera, const Gezinme& g);

// Frames the box (target at its centre, its bounding sphere in the vertical field of view with
// a 10 % margin); without a box the origin at distance 200. The direction is kept.
void sigdir(Kamera& kamera, const std::optional<SinirKutusu>& kutu);

// --- Picking ------------------------------------------------------------------------------------

// Pick tolerance T(t) = 6·(c0 + c1·t).
struct Tolerans {
    double c0 = 0, c1 = 0;
    double operator()(double t) const { return 6.0 * (c0 + c1 * t); }
};
Tolerans tolerans(const Kamera& kamera, double yukseklik);

// The ray through a screen point of the view.
Isin isin(const Kamera& kamera, const Dikdortgen& d, float x, float y);

// The vertex nearest to the ray within 1.5·T(t), faces not tested.
std::optional<Isabet> kose_bul(std::span<const secim::GorunenAg> aglar, const Isin& isin,
                               Tolerans t);
// The hover under the screen point in the mode.
std::optional<Isabet> uzerindekini_bul(const Oturum& oturum, const Kamera& kamera,
                                       const Dikdortgen& d, float x, float y, SecimKipi kip);

// --- Selection ----------------------------------------------------------------------------------

// A click: with a hover Ctrl toggles its entry, otherwise the selection becomes that entry.
// Without a hover the selection is emptied unless Ctrl is held. Returns the clicked entry.
std::optional<form::Secim> tikla(std::vector<form::Secim>& secim, const std::optional<Isabet>& h,
                                 bool ctrl);
// Appends without duplicates, after emptying the selection unless Ctrl is held.
void kutuyu_uygula(std::vector<form::Secim>& secim, std::span<const form::Secim> toplanan,
                   bool ctrl);
// Whether a drag from `a` to `b` is large enough for a box (more than 3 points both ways).
bool kutu_yeterli(std::array<float, 2> a, std::array<float, 2> b);
// The normalised-device rectangle of a box dragged in the view.
secim::Dikdortgen kutu_dikdortgeni(const Dikdortgen& d, std::array<float, 2> a,
                                   std::array<float, 2> b);

// --- Hand-over ----------------------------------------------------------------------------------

// The visible parts with a mesh, paler when not active among several, ghosts while sketching;
// `haric` (the part whose analysis result is shown in its place) is left out.
std::vector<ParcaCizimi> parca_listesi(const Oturum& oturum, std::optional<std::uint64_t> aktif,
                                       bool hayalet, std::optional<std::uint64_t> haric = {});
// Highlight triangles (position, normal per vertex) of the face and body entries; none for the
// part `haric` (its result surface is shown in its place and must not be covered).
std::vector<float> vurgu_listesi(const Oturum& oturum, std::span<const form::Secim> secim,
                                 std::optional<std::uint64_t> haric = {});

using Renk = std::array<float, 3>;
inline constexpr Renk kSeciliRenk{0.1f, 0.5f, 1.0f};
inline constexpr Renk kUzerindekiRenk{1.0f, 0.55f, 0.0f};
// Widths of the selection's and the hover's lines, in points.
inline constexpr float kSeciliKalinlik = 2.0f;
inline constexpr float kUzerindekiKalinlik = 3.0f;

// One line per segment of the part's edge.
void kenar_cizgileri(const Oturum& oturum, std::uint64_t parca, std::uint32_t kenar, Renk renk,
                     std::vector<taslak_duzenleyici::Cizgi>& cizgiler);
// Three lines through the part's 1-based vertex, half size `c`.
void kose_artisi(const Oturum& oturum, std::uint64_t parca, std::uint32_t kose, Renk renk, double c,
                 std::vector<taslak_duzenleyici::Cizgi>& cizgiler);
// The outline of a face of a display mesh: the sides of its triangles that no other triangle of
// the face shares, one line each, in the order first met.
void yuz_cevresi(const occ::Ag& ag, std::int32_t yuz, Renk renk,
                 std::vector<taslak_duzenleyici::Cizgi>& cizgiler);

// The lines of one frame: thin ones (the axes; the caller appends the sketch's) and the bands of
// the selection and the hover.
struct YardimciCizgiler {
    std::vector<taslak_duzenleyici::Cizgi> ince;
    std::vector<KalinCizgi> kalin;
};
// Axes; selected edges and vertex crosses, then the hovered ones. The part `ustteki` is replaced
// by its result surface: its selected faces are drawn as their outlines (a selected body as all
// its edges) instead of a fill, and all its bands are drawn over everything.
YardimciCizgiler yardimci_cizgiler(const Oturum& oturum, std::span<const form::Secim> secim,
                                   const std::optional<Isabet>& uzerindeki, const Kamera& kamera,
                                   std::optional<std::uint64_t> ustteki = {});

// --- Overlays -----------------------------------------------------------------------------------

std::string yardim_metni(SecimKipi kip);
// The gap between the help line's foot and the result legend's title, points.
inline constexpr float kLejantAraligi = 8.0f;
std::string uzerindeki_metni(const Oturum& oturum, const Isabet& h);
inline constexpr const char* kTaslakIpucu =
    "Taslak: sol tık çiz • sağ tık vazgeç • orta/sağ sürükle kaydır • tekerlek yakınlaştır";
inline constexpr const char* kBosBelgeIpucu =
    "Başlamak için araç çubuğundan Ekstrüzyon ya da Kutu seçin,\nveya Dosya → Aç ile STEP / IGES / "
    "TVN dosyası açın.";

// The dashes of a rectangle's outline (5 on, 4 off, the pattern running on around the
// corners), as segments.
std::vector<std::array<float, 4>> kesikli_cerceve(float x0, float y0, float x1, float y1);

}  // namespace gorunum
