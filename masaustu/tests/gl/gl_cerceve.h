// gl_cerceve.h — the OpenGL set-up of the tests that draw on a real context (Xvfb, Mesa): a hidden
// window with a 3.3 core context, an off-screen single-sample framebuffer to draw into, and a GUI
// context drawing into it through the GUI library's OpenGL back end.
#pragma once

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <functional>

#include "kabuk/yazi_tipleri.h"

// A hidden 64 × 64 window with an OpenGL 3.3 core context, made current; nullptr when the
// context cannot be had. GLFW must already be initialised.
inline GLFWwindow* gizli_pencere(const char* ad) {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* pencere = glfwCreateWindow(64, 64, ad, nullptr, nullptr);
    if (pencere != nullptr) glfwMakeContextCurrent(pencere);
    return pencere;
}

// A framebuffer of en × boy pixels with an RGBA8 colour renderbuffer and a depth renderbuffer of
// the given format (GL_DEPTH24_STENCIL8 is attached as depth and stencil), left bound. The two
// renderbuffers are written to rb.
inline GLuint cerceve_tamponu(int en, int boy, GLenum derinlik, GLuint (&rb)[2]) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, en, boy);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, derinlik, en, boy);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              derinlik == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                              : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, rb[1]);
    return fbo;
}

// A GUI context of en × boy points (framebuffer scale 1, frames of 1/60 s, no settings file)
// with the embedded fonts and the GUI library's OpenGL back end, made current; nullptr (and no
// context) when the back end cannot start. Needs a current OpenGL context.
inline ImGuiContext* gui_baglami(int en, int boy) {
    ImGuiContext* baglam = ImGui::CreateContext();
    ImGui::SetCurrentContext(baglam);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(en), static_cast<float>(boy));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.0f / 60.0f;
    yazi_tipleri::yukle(*io.Fonts);
    if (ImGui_ImplOpenGL3_Init("#version 330")) return baglam;
    ImGui::DestroyContext(baglam);
    return nullptr;
}

// One GUI frame drawn by the GUI library's OpenGL back end into the framebuffer `fbo` of
// en × boy pixels (cleared to black first), finished with glFinish: NewFrame, the body, Render.
inline void gui_karesi(GLuint fbo, int en, int boy, const std::function<void()>& govde) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    govde();
    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, en, boy);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
}
