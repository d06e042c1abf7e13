// gl_uygulama.h — whole application frames on a real OpenGL context (Xvfb, Mesa): a hidden
// window with a 3.3 core context, the GUI library's OpenGL back end drawing `Uygulama::update`
// into an off-screen single-sample framebuffer of 1280 × 800, pixel read-back, PNG artefacts.
// The application and its settings folder come from the test harness (uygulama_tezgahi.h).
// Without a display or an OpenGL 3.3 context the set-up fails the test.
#pragma once

#include "gl_cerceve.h"

#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "uygulama_tezgahi.h"

constexpr int kEn = 1280, kBoy = 800;
using Renk = std::array<int, 3>;

// A PNG file of RGBA rows (the first row is the image's top).
inline void png_yaz(const std::filesystem::path& yol, const std::vector<unsigned char>& rgba,
                    int en, int boy) {
    std::vector<unsigned char> ham;
    for (int y = 0; y < boy; ++y) {
        ham.push_back(0);
        ham.insert(ham.end(), rgba.begin() + y * en * 4, rgba.begin() + (y + 1) * en * 4);
    }
    uLongf boyut = compressBound(static_cast<uLong>(ham.size()));
    std::vector<unsigned char> sikisik(boyut);
    compress2(sikisik.data(), &boyut, ham.data(), static_cast<uLong>(ham.size()), 6);
    sikisik.resize(boyut);
    std::ofstream f(yol, std::ios::binary);
    auto be32 = [&](std::uint32_t v, std::vector<unsigned char>& h) {
        for (int i = 3; i >= 0; --i) h.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto parca = [&](const char* tur, const std::vector<unsigned char>& veri) {
        std::vector<unsigned char> b;
        be32(static_cast<std::uint32_t>(veri.size()), b);
        b.insert(b.end(), tur, tur + 4);
        b.insert(b.end(), veri.begin(), veri.end());
        const uLong crc = crc32(0, b.data() + 4, static_cast<uInt>(b.size() - 4));
        be32(static_cast<std::uint32_t>(crc), b);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    f.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<unsigned char> ihdr;
    be32(static_cast<std::uint32_t>(en), ihdr);
    be32(static_cast<std::uint32_t>(boy), ihdr);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    parca("IHDR", ihdr);
    parca("IDAT", sikisik);
    parca("IEND", {});
}

class GlUygulama : public ::testing::Test, public AyarKlasoru, public UygulamaKurulumu {
protected:
    GlUygulama() : AyarKlasoru("uygulama_gl", AyarYeri::appdata) {}
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY") != nullptr && glfwInit()) << "ekran yok";
        pencere_ = gizli_pencere("uygulama");
        ASSERT_NE(pencere_, nullptr) << "OpenGL 3.3 bağlamı açılamadı";
        fbo_ = cerceve_tamponu(kEn, kBoy, GL_DEPTH24_STENCIL8, rb_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        baglam_ = gui_baglami(kEn, kBoy);
        ASSERT_NE(baglam_, nullptr) << "GUI'nin OpenGL arka ucu başlamadı";
    }
    void TearDown() override {
        uyg.reset();
        if (baglam_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext(baglam_);
        }
        if (pencere_) glfwDestroyWindow(pencere_);
    }
    void kare(float fx, float fy) {
        ImGui::GetIO().MousePos = ImVec2(fx, fy);
        gui_karesi(fbo_, kEn, kBoy, [&] { uyg->update(pencere, girdi); });
    }
    // The application (created on a fresh session) with a new part holding one box; the part
    // is active.
    std::uint64_t kutulu_uygulama(double en, double boy, double yukseklik) {
        olustur();
        const std::uint64_t parca = kutu_ekle(std::nullopt, en, boy, yukseklik);
        if (parca == 0) return 0;
        uyg->aktif_parca = parca;
        return parca;
    }
    // The pixel at a screen point (y downwards).
    Renk piksel(int x, int y) const {
        const auto i = (static_cast<std::size_t>(y) * kEn + static_cast<std::size_t>(x)) * 4;
        return {resim_[i], resim_[i + 1], resim_[i + 2]};
    }
    void oku() {
        std::vector<unsigned char> ters(static_cast<std::size_t>(kEn) * kBoy * 4);
        glReadPixels(0, 0, kEn, kBoy, GL_RGBA, GL_UNSIGNED_BYTE, ters.data());
        resim_.resize(ters.size());
        for (int y = 0; y < kBoy; ++y)
            std::copy_n(ters.begin() + (kBoy - 1 - y) * kEn * 4, kEn * 4,
                        resim_.begin() + y * kEn * 4);
    }
    // Whether some pixel of the segment of points holds the colour within ±3.
    bool bul(int x0, int y0, int x1, int y1, Renk r,
             const std::function<bool(int, int)>& haric = {}) const {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
            const int x = x0 + (n ? (x1 - x0) * i / n : 0), y = y0 + (n ? (y1 - y0) * i / n : 0);
            if (haric && haric(x, y)) continue;
            const Renk p = piksel(x, y);
            if (std::abs(p[0] - r[0]) <= 3 && std::abs(p[1] - r[1]) <= 3 &&
                std::abs(p[2] - r[2]) <= 3)
                return true;
        }
        return false;
    }
    // A model point on the screen.
    std::array<float, 2> ekrana(const Vek3& p) const {
        const Dikdortgen d = uyg->cerceveler.serbest();
        const Matris m = kamera::carp(uyg->kamera.izdusum(kamera::en_boy_orani(d.en, d.boy)),
                                      uyg->kamera.bakis());
        float c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = m[i] * float(p[0]) + m[4 + i] * float(p[1]) + m[8 + i] * float(p[2]) + m[12 + i];
        return {d.x + (c[0] / c[3] + 1) / 2 * d.en, d.y + (1 - c[1] / c[3]) / 2 * d.boy};
    }

    // Saves the last read frame as a PNG in the artefact folder (TEST_CIKTISI, else the
    // temporary folder) and names it on standard output.
    void png_kaydet(const std::string& ad) {
        const char* secilen = std::getenv("TEST_CIKTISI");
        const std::filesystem::path cikti = secilen ? std::filesystem::path(secilen) : klasor;
        std::filesystem::create_directories(cikti);
        png_yaz(cikti / ad, resim_, kEn, kBoy);
        std::cout << "Görüntü: " << (cikti / ad).string() << "\n";
    }

    GLFWwindow* pencere_ = nullptr;
    GLuint fbo_ = 0, rb_[2] = {};
    ImGuiContext* baglam_ = nullptr;
    KareGirdisi girdi;
    std::vector<unsigned char> resim_;
};

