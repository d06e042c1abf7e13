/*
 * Runs ImGui frames without a window: the constructor builds a context with a fixed time step and
 * a font atlas, and kare() copies the public input fields into ImGuiIO, runs the body between
 * NewFrame and Render, then clears the one-shot input. Gestures are sequences of frames, because
 * ImGui finds presses and releases by comparing one frame with the next. Clicks by key read
 * rectangles from the shared recorder, so a frame that draws the widget must come first.
 */
#include "basliksiz.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "kabuk/yazi_tipleri.h"

namespace {

// GLFW key codes of the keys the GUI library asks for by index.
void tus_haritasi(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = 258;
    io.KeyMap[ImGuiKey_LeftArrow] = 263;
    io.KeyMap[ImGuiKey_RightArrow] = 262;
    io.KeyMap[ImGuiKey_UpArrow] = 265;
    io.KeyMap[ImGuiKey_DownArrow] = 264;
    io.KeyMap[ImGuiKey_PageUp] = 266;
    io.KeyMap[ImGuiKey_PageDown] = 267;
    io.KeyMap[ImGuiKey_Home] = 268;
    io.KeyMap[ImGuiKey_End] = 269;
    io.KeyMap[ImGuiKey_Insert] = 260;
    io.KeyMap[ImGuiKey_Delete] = 261;
    io.KeyMap[ImGuiKey_Backspace] = 259;
    io.KeyMap[ImGuiKey_Space] = 32;
    io.KeyMap[ImGuiKey_Enter] = 257;
    io.KeyMap[ImGuiKey_Escape] = 256;
    io.KeyMap[ImGuiKey_KeyPadEnter] = 335;
    io.KeyMap[ImGuiKey_A] = 65;
    io.KeyMap[ImGuiKey_C] = 67;
    io.KeyMap[ImGuiKey_V] = 86;
    io.KeyMap[ImGuiKey_X] = 88;
    io.KeyMap[ImGuiKey_Y] = 89;
    io.KeyMap[ImGuiKey_Z] = 90;
}

}  // namespace

Basliksiz::Basliksiz(float en, float boy) {
    IMGUI_CHECKVERSION();
    baglam_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(baglam_);
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor saves window positions, so runs don't influence
    // each other.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(en, boy);
    // Time advances by frames, not by the clock: 60 calls of kare() make one second for ImGui's
    // timers.
    io.DeltaTime = 1.0f / 60.0f;
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
    tus_haritasi(io);
    girdi_ayarlari(io);
    yazi_tipleri::yukle(*io.Fonts);
    unsigned char* pikseller = nullptr;
    int w = 0, h = 0;
    // Called for its side effect of building the atlas, which NewFrame requires; the pixels are
    // not used.
    io.Fonts->GetTexDataAsRGBA32(&pikseller, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    ImGui::StyleColorsLight();
    bilesen::kaydedici() = {};
    bilesen::kaydedici().acik = true;
}

Basliksiz::~Basliksiz() {
    bilesen::kaydedici() = {};
    ImGui::DestroyContext(baglam_);
}

void Basliksiz::boyut(float en, float boy) { ImGui::GetIO().DisplaySize = ImVec2(en, boy); }

void Basliksiz::tus(int kod, int degistiriciler, bool tekrar) {
    // Events gather until the next kare(), which clears them but doesn't copy them into ImGui's
    // own key state.
    girdi.tuslar.push_back({kod, degistiriciler, tekrar});
}

void Basliksiz::kare(const std::function<void()>& govde) {
    ImGui::SetCurrentContext(baglam_);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(fare_x, fare_y);
    io.MouseDown[0] = fare_basili;
    io.MouseWheel = teker;
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
    io.KeyAlt = alt;
    for (char32_t c : karakterler) io.AddInputCharacter(static_cast<unsigned>(c));
    // Invalidates pointers obtained from bul() in an earlier frame.
    bilesen::kaydedici().kayitlar.clear();
    // Runs after the fields are copied, so the hook can still add to or override the input.
    if (once) once();
    ImGui::NewFrame();
    govde();
    ImGui::Render();
    // Pointer position, left button and modifiers are not reset; they stay as set until the caller
    // changes them.
    teker = 0;
    karakterler.clear();
    girdi = {};
}

void Basliksiz::kareler(int n, const std::function<void()>& govde) {
    for (int i = 0; i < n; ++i) kare(govde);
}

// Moves to the point and presses the left button there: one frame each.
void Basliksiz::noktada_bas(float x, float y, const std::function<void()>& govde) {
    fare_x = x;
    fare_y = y;
    // The button must be up for one frame, or the next would continue a hold instead of starting a
    // press.
    fare_basili = false;
    kare(govde);
    fare_basili = true;
    kare(govde);
}

// Moves to the point, presses and releases the left button: one frame each.
void Basliksiz::noktaya_tikla(float x, float y, const std::function<void()>& govde) {
    noktada_bas(x, y, govde);
    fare_basili = false;
    kare(govde);
}

bool Basliksiz::tikla(std::string_view anahtar, const std::function<void()>& govde) {
    const bilesen::Kayit* k = bul(anahtar);
    if (!k) return false;
    // The centre is computed before the first frame clears the record k points to.
    noktaya_tikla((k->x0 + k->x1) / 2, (k->y0 + k->y1) / 2, govde);
    kare(govde);
    return true;
}

bool Basliksiz::kapat_dugmesi(const char* baslik, const std::function<void()>& govde) {
    ImGuiWindow* w = ImGui::FindWindowByName(baslik);
    // ImGui keeps windows that are no longer drawn, so finding one by name is not enough.
    if (!w || !w->Active) return false;
    const ImGuiStyle& s = ImGui::GetStyle();
    const float boy = ImGui::GetFontSize();
    // The button is a font-size square inside the frame padding. With the window at (100, 50),
    // width 400, padding (4, 3) and font size 16, the click lands at (488, 61).
    noktaya_tikla(w->Pos.x + w->Size.x - s.FramePadding.x - boy / 2,
                  w->Pos.y + s.FramePadding.y + boy / 2, govde);
    return true;
}

void Basliksiz::surukle(float x0, float y0, float x1, float y1,
                        const std::function<void()>& govde) {
    noktada_bas(x0, y0, govde);
    fare_x = x1;
    fare_y = y1;
    // The pointer jumps the whole way in one frame; the second has no movement, so the body sees
    // the drag at rest before the release.
    kare(govde);
    kare(govde);
    fare_basili = false;
    kare(govde);
    kare(govde);
}

const bilesen::Kayit* Basliksiz::bul(std::string_view anahtar) const {
    return bilesen::kaydedici().bul(anahtar);
}

std::string Basliksiz::metin(std::string_view anahtar) const {
    const bilesen::Kayit* k = bul(anahtar);
    return k ? k->metin : std::string();
}
