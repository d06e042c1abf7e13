#include "kabuk/dongu.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <atomic>
#include <cstdio>

#include "kabuk/yazi_tipleri.h"

namespace dongu {
namespace {

// Frames drawn after an event, the event's own frame included.
constexpr int olay_sonrasi_kare = 3;
// The longest wait for an event while nothing asks for frames.
constexpr double en_uzun_bekleme = 1.0;

std::atomic<bool> ciz_istendi{false};

void hata_yaz() {
    const char* aciklama = nullptr;
    glfwGetError(&aciklama);
    std::fprintf(stderr, "Error: %s\n", aciklama ? aciklama : "pencere açılamadı");
}

// The main window: carries out the application's window commands and collects the input of
// each frame. Key, character and button events are queued and handed to the GUI library frame
// by frame (see GirdiToplayici); the other events go to its back end as they come.
class GlfwPencere : public Pencere {
public:
    explicit GlfwPencere(GLFWwindow* w) : w_(w) {
        glfwSetWindowUserPointer(w, this);
        glfwSetKeyCallback(w, tus_geri);
        glfwSetCharCallback(w, karakter_geri);
        glfwSetMouseButtonCallback(w, fare_dugmesi_geri);
        glfwSetScrollCallback(w, teker_geri);
        glfwSetWindowFocusCallback(w, odak_geri);
        glfwSetCursorEnterCallback(w, giris_geri);
        glfwSetCursorPosCallback(w, imlec_geri);
        glfwGetCursorPos(w, &imlec_x_, &imlec_y_);
        glfwSetWindowCloseCallback(w, [](GLFWwindow* p) { ben(p).olay_ = true; });
        glfwSetWindowRefreshCallback(w, [](GLFWwindow* p) { ben(p).olay_ = true; });
        glfwSetFramebufferSizeCallback(w, [](GLFWwindow* p, int, int) { ben(p).olay_ = true; });
    }

    void baslik_koy(const std::string& baslik) override {
        if (baslik != son_baslik_) {
            glfwSetWindowTitle(w_, baslik.c_str());
            son_baslik_ = baslik;
        }
    }
    void kapatmayi_iptal() override { glfwSetWindowShouldClose(w_, GLFW_FALSE); }
    void kapat() override { glfwSetWindowShouldClose(w_, GLFW_TRUE); }
    std::optional<unsigned long> x_kimligi() const override {
        const Window x = glfwGetX11Window(w_);
        if (x == None) return std::nullopt;
        return static_cast<unsigned long>(x);
    }
    void bekleyen_girdiyi_at() override {
        toplayici_.at(true);
        glfwPollEvents();
        toplayici_.at(false);
    }

    // Hands the GUI library the input of this frame; run after the back end's NewFrame.
    KareGirdisi aktar() {
        return toplayici_.kareye_aktar(ImGui::GetIO(), glfwWindowShouldClose(w_) == GLFW_TRUE);
    }
    bool girdi_bekliyor() const { return toplayici_.bekleyen_var(); }
    bool olay_al() {
        const bool o = olay_;
        olay_ = false;
        return o;
    }

private:
    static GlfwPencere& ben(GLFWwindow* w) {
        return *static_cast<GlfwPencere*>(glfwGetWindowUserPointer(w));
    }
    static void tus_geri(GLFWwindow* w, int tus, int, int eylem, int mod) {
        GlfwPencere& p = ben(w);
        p.olay_ = true;
        p.toplayici_.tus(tus, eylem, mod);
    }
    static void karakter_geri(GLFWwindow* w, unsigned int c) {
        GlfwPencere& p = ben(w);
        p.olay_ = true;
        p.toplayici_.karakter(c);
    }
    // The pointer position as the events report it, in their order (asking the window system
    // at a button event would give where the pointer is by then).
    static void imlec_geri(GLFWwindow* w, double x, double y) {
        GlfwPencere& p = ben(w);
        p.olay_ = true;
        p.imlec_x_ = x;
        p.imlec_y_ = y;
    }
    static void fare_dugmesi_geri(GLFWwindow* w, int dugme, int eylem, int) {
        GlfwPencere& p = ben(w);
        p.olay_ = true;
        p.toplayici_.fare_dugmesi(dugme, eylem, static_cast<float>(p.imlec_x_),
                                  static_cast<float>(p.imlec_y_));
    }
    static void teker_geri(GLFWwindow* w, double x, double y) {
        GlfwPencere& p = ben(w);
        p.olay_ = true;
        if (p.toplayici_.teker()) ImGui_ImplGlfw_ScrollCallback(w, x, y);
    }
    static void odak_geri(GLFWwindow* w, int odak) {
        ben(w).olay_ = true;
        ImGui_ImplGlfw_WindowFocusCallback(w, odak);
    }
    static void giris_geri(GLFWwindow* w, int girdi) {
        ben(w).olay_ = true;
        ImGui_ImplGlfw_CursorEnterCallback(w, girdi);
    }

    GLFWwindow* w_;
    GirdiToplayici toplayici_;
    std::string son_baslik_;
    double imlec_x_ = 0, imlec_y_ = 0;
    bool olay_ = true;
};

GLFWwindow* pencere_ac(const Secenekler& s, int ornek) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, ornek);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, s.uygulama_adi.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, s.uygulama_adi.c_str());
    return glfwCreateWindow(s.en, s.boy, s.baslik.c_str(), nullptr, nullptr);
}

}  // namespace

int calistir(const Secenekler& s, const OlusturmaAdimi& olustur) {
    if (!glfwInit()) {
        hata_yaz();
        return 1;
    }
    GLFWwindow* w = pencere_ac(s, 4);
    if (!w) w = pencere_ac(s, 0);  // once more without multisampling
    if (!w) {
        hata_yaz();
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    glfwSetWindowSizeLimits(w, s.en_az, s.boy_az, GLFW_DONT_CARE, GLFW_DONT_CARE);
    std::vector<std::uint8_t> simge = pencere_simgesi();
    const GLFWimage resim{simge_boyu, simge_boyu, simge.data()};
    glfwSetWindowIcon(w, 1, &resim);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing about the layout is kept between runs
    girdi_ayarlari(io);
    yazi_tipleri::yukle(*io.Fonts);
    GlfwPencere pencere(w);
    ImGui_ImplGlfw_InitForOpenGL(w, false);
    ImGui_ImplOpenGL3_Init("#version 150");

    Baglam baglam;
    baglam.uyandirici = std::make_shared<Uyandirici>([] {
        ciz_istendi = true;
        glfwPostEmptyEvent();
    });
    std::unique_ptr<KareIsleyici> uygulama = olustur(baglam);

    int kalan = olay_sonrasi_kare;
    while (!glfwWindowShouldClose(w)) {
        if (kalan > 0 || uygulama->surekli_ciz())
            glfwPollEvents();
        else
            glfwWaitEventsTimeout(en_uzun_bekleme);
        if (pencere.olay_al() || ciz_istendi.exchange(false)) kalan = olay_sonrasi_kare;

        int fb_en = 0, fb_boy = 0;
        glfwGetFramebufferSize(w, &fb_en, &fb_boy);
        if (fb_en <= 0 || fb_boy <= 0) {
            // minimised: nothing is laid out until the window comes back
            if (!glfwWindowShouldClose(w)) glfwWaitEvents();
            kalan = olay_sonrasi_kare;
            continue;
        }
        if (kalan == 0 && !uygulama->surekli_ciz() && !glfwWindowShouldClose(w)) continue;
        if (kalan > 0) --kalan;

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        const KareGirdisi girdi = pencere.aktar();
        uygulama->kare_oncesi();
        ImGui::NewFrame();
        uygulama->update(pencere, girdi);
        ImGui::Render();
        // events held back for the next frame: draw it without waiting
        if (pencere.girdi_bekliyor()) kalan = olay_sonrasi_kare;

        glViewport(0, 0, fb_en, fb_boy);
        const ImVec4 zemin = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        glClearColor(zemin.x, zemin.y, zemin.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(w);
    }

    uygulama.reset();
    // Workers still running may ask for a repaint at any time: from here on they reach nothing.
    baglam.uyandirici->durdur();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(w);
    glfwTerminate();
    return 0;
}

}  // namespace dongu
