// cizici.h — the scene renderer's state, shared between the 3D view (which hands the scene
// over) and the OpenGL paint callback (which uploads and draws it).
//
// The state lives behind a mutex (`Korumali<Cizici>`, shared by the application and every
// frame's paint callback). The view writes only the pending fields (`bekleyen_*`, `kontur_bant`);
// the paint callback (`cizici::boya`) takes them, replaces the GL objects of their kind and draws
// everything in fixed passes:
//   1 set-up · 2 opaque parts · 3 highlight · 4 analysis surface · 5 lines and the selection's
//   bands · 6 ghosts · 7 the bands drawn over everything.
// The selection's and hover's lines are bands of a set width in pixels (the GL core profile
// draws lines 1 pixel wide only): each segment becomes a quad widened across the screen by
// the band program's vertex stage.
// The buffer layouts are built by the pure functions below, so they can be checked without GL.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gorunum/golgelendirici.h"
#include "kabuk/dikdortgen.h"
#include "korumali.h"
#include "occ/occ.h"
#include "taslak_duzenleyici.h"

struct ImDrawList;
struct ImDrawCmd;

// One uploaded buffer: vertex array, buffer, number of vertices to draw (dizi 0 = nothing).
struct GlTampon {
    std::uint32_t dizi = 0;
    std::uint32_t tampon = 0;
    std::int32_t kose_sayisi = 0;
};

// One uploaded part.
struct GlParca {
    std::uint32_t yuz_dizisi = 0;
    std::uint32_t yuz_tamponu = 0;
    std::uint32_t indis_tamponu = 0;
    std::uint32_t kenar_dizisi = 0;
    std::uint32_t kenar_tamponu = 0;
    std::int32_t indis_sayisi = 0;
    std::int32_t kenar_kose_sayisi = 0;
    std::array<float, 3> renk{};
    bool hayalet = false;
};

// One part handed over by the 3D view; the mesh is shared with the session's cache.
struct ParcaCizimi {
    std::shared_ptr<const occ::Ag> ag;
    std::array<float, 3> renk{};
    bool hayalet = false;
};

// A selection or hover line: a band `kalinlik` pixels wide with square ends; `ustte` draws it
// over everything (no depth test), for entities of a part whose result surface is shown in its
// place.
struct KalinCizgi {
    taslak_duzenleyici::Cizgi cizgi;
    float kalinlik = 2.0f;
    bool ustte = false;
};

// The analysis surface: triangles (position, normal, colour: 9 floats a vertex) and mesh lines
// (position, colour: 6 floats a vertex).
struct KonturListeleri {
    std::vector<float> ucgenler;
    std::vector<float> cizgiler;
};

struct Cizici {
    std::vector<GlParca> gl_parcalar;
    std::optional<std::vector<ParcaCizimi>> bekleyen_parcalar;
    std::optional<std::vector<taslak_duzenleyici::Cizgi>> bekleyen_cizgiler;
    std::optional<std::vector<KalinCizgi>> bekleyen_kalin_cizgiler;
    std::optional<std::vector<float>> bekleyen_vurgu;
    std::optional<KonturListeleri> bekleyen_kontur;
    float kontur_bant = 0;

    std::uint32_t yuz_programi = 0;
    std::uint32_t cizgi_programi = 0;
    std::uint32_t kontur_programi = 0;
    std::uint32_t bant_programi = 0;

    GlTampon cizgi_tamponu;
    GlTampon vurgu_tamponu;
    GlTampon kontur_tamponu;
    GlTampon kontur_cizgi_tamponu;
    GlTampon kalin_tamponu;  // bands drawn with the depth test
    GlTampon ustte_tamponu;  // bands drawn over everything

    // The program sources the first paint builds from (replaceable before that paint).
    cizici::ProgramKaynaklari kaynaklar = cizici::varsayilan_kaynaklar();
};

namespace cizici {

// The colour of part edges.
inline constexpr std::array<float, 3> kKenarRengi{0.08f, 0.09f, 0.11f};
// The colour of the selection's face highlight.
inline constexpr std::array<float, 3> kVurguRengi{0.2f, 0.55f, 1.0f};

// --- buffer layouts (pure) ------------------------------------------------------------------

// Per mesh vertex its position then its normal (6 floats); none below three position floats.
std::vector<float> kose_verisi(const occ::Ag& ag);
// Per edge point the point then the edge colour (6 floats).
std::vector<float> kenar_verisi(const occ::Ag& ag);
// Per line: first point, colour, second point, colour (12 floats).
std::vector<float> cizgi_verisi(std::span<const taslak_duzenleyici::Cizgi> cizgiler);
// The bands whose `ustte` equals the given one, two triangles each; per vertex its end, the
// other end, the colour and (side −1 or +1, half the width times `olcek`, 0): 12 floats, the
// band program's attributes.
std::vector<float> kalin_cizgi_verisi(std::span<const KalinCizgi> cizgiler, bool ustte,
                                      float olcek);

// --- GL (a context must be current) ---------------------------------------------------------

// Replaces a position-and-colour (or position-and-normal) buffer: deletes the old objects and
// uploads the floats (stride 24 bytes); an empty list or a failed creation gives dizi 0.
GlTampon dinamik(GlTampon eski, std::span<const float> veri);
// The same for band data (four vec3 attributes, stride 48 bytes).
GlTampon bant_tamponu(GlTampon eski, std::span<const float> veri);

// The paint routine: takes what was handed over, uploads it and draws the passes with the
// view–projection matrix and the light direction. Viewport and scissor are the caller's; band
// widths are multiplied by `olcek` (framebuffer pixels per point).
// Holds the lock for its whole run; leaves vertex array 0, program 0 and the depth test off.
void boya(Korumali<Cizici>& cizici, const std::array<float, 16>& mvp,
          const std::array<float, 3>& isik, float olcek = 1.0f);

// --- the GUI's paint callback ----------------------------------------------------------------

// What one frame's callback carries. It must outlive the rendering of that frame.
struct Boyama {
    Paylasilan<Cizici> cizici;
    std::array<float, 16> mvp{};
    std::array<float, 3> isik{};
    Dikdortgen dikdortgen;  // the view's region
};

// The callback for ImDrawList::AddCallback with a `Boyama` as its data: sets viewport and
// scissor (framebuffer pixels, Y flipped) and paints.
void imgui_geri_cagirimi(const ImDrawList* liste, const ImDrawCmd* komut);

}  // namespace cizici
