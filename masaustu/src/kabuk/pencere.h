// pencere.h — the main window as the application sees it: the commands it sends every frame,
// the title text and the drawn window icon.
//
// The program's window (GLFW, see dongu.h) and the tests' recording double both implement
// `Pencere`; the application never talks to the window system directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Pencere {
public:
    virtual ~Pencere() = default;
    // Replaces the window title (UTF-8).
    virtual void baslik_koy(const std::string& baslik) = 0;
    // Cancels the close request of this frame: the window stays open.
    virtual void kapatmayi_iptal() = 0;
    // Lets the window close at the end of this frame (a close request goes ahead, or the
    // program exits on its own).
    virtual void kapat() = 0;
    // Drops every input event that arrived and was not yet handed to a frame (used after a
    // blocking dialog, whose clicks and keys must not act in the main window).
    virtual void bekleyen_girdiyi_at() = 0;
    // The X window id, which a dialog process attaches to; none when there is no X window.
    virtual std::optional<unsigned long> x_kimligi() const { return std::nullopt; }
};

// The document name as every place that draws it shows it: at most `kAdSiniri` characters,
// cut at a character boundary with "…" appended when it is longer. A stored name can be
// megabytes long (a downloaded job keeps the name it was sent with); the window system and the
// panels must never get it whole. An ill-formed byte sequence counts as one character.
inline constexpr std::size_t kAdSiniri = 200;
std::string kisa_ad(std::string_view ad);

// "{ad}[ *] — Tavrin CAD": the document name (`kisa_ad`), " *" while there are unsaved
// changes, then a space, an em dash, a space and the product name.
std::string pencere_basligi(std::string_view belge_adi, bool degisti);

// The 64 × 64 RGBA window icon, rows from the top: an isometric cube standing on a corner.
inline constexpr int simge_boyu = 64;
std::vector<std::uint8_t> pencere_simgesi();
