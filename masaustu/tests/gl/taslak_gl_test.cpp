// A whole application frame on a real OpenGL context (Xvfb, Mesa) with a box part and the
// sketch editor open on its top face: the frame is saved as a PNG and probed for the ghosted
// part, the grid's minor and major lines and the cursor cross. CTest runs it under xvfb-run;
// without a display or an OpenGL 3.3 context it fails.
#include "gl_cerceve.h"

#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <fmt/format.h>

#include "basliksiz.h"
#include "taslak_tuvali.h"
#include "test_ortami.h"
#include "uygulama.h"
#include "yazi_tipleri.h"

namespace {

constexpr int kEn = 1280, kBoy = 800;
using Renk = std::array<int, 3>;

// A PNG file of RGBA rows (the first row is the image's top).
void png_yaz(const std::filesystem::path& yol, const std::vector<unsigned char>& rgba, int en,
             int boy) {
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

class TaslakGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY") != nullptr && glfwInit()) << "ekran yok";
        pencere_ = gizli_pencere("taslak");
        ASSERT_NE(pencere_, nullptr) << "OpenGL 3.3 bağlamı açılamadı";
        fbo_ = cerceve_tamponu(kEn, kBoy, GL_DEPTH24_STENCIL8, rb_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        baglam_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kEn, kBoy);
        io.DisplayFramebufferScale = ImVec2(1, 1);
        io.DeltaTime = 1.0f / 60.0f;
        yazi_tipleri::yukle(*io.Fonts);
        ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));
    }
    void TearDown() override {
        uyg_.reset();
        if (baglam_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext(baglam_);
        }
        if (pencere_) glfwDestroyWindow(pencere_);
    }
    void kare(float fx, float fy) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(fx, fy);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        uyg_->update(pencere, girdi);
        ImGui::Render();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kEn, kBoy);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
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
        const cerceve::Dikdortgen d = uyg_->cerceveler.serbest();
        const Matris m = kamera::carp(uyg_->kamera.izdusum(kamera::en_boy_orani(d.en, d.boy)),
                                      uyg_->kamera.bakis());
        float c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = m[i] * float(p[0]) + m[4 + i] * float(p[1]) + m[8 + i] * float(p[2]) + m[12 + i];
        return {d.x + (c[0] / c[3] + 1) / 2 * d.en, d.y + (1 - c[1] / c[3]) / 2 * d.boy};
    }

    GLFWwindow* pencere_ = nullptr;
    GLuint fbo_ = 0, rb_[2] = {};
    ImGuiContext* baglam_ = nullptr;
    GeciciKlasor gecici_{"taslak_gl"};
    Ortam appdata_{"APPDATA", gecici_.yol().c_str()};
    Baglam baglam;
    KayitPencere pencere;
    KareGirdisi girdi;
    std::unique_ptr<Uygulama> uyg_;
    std::vector<unsigned char> resim_;
};

}  // namespace

TEST_F(TaslakGl, KutununUstYuzundeTaslak) {
    const char* argv[] = {"masaustu"};
    uyg_ = Uygulama::olustur(baglam, 1, argv);
    Uygulama& u = *uyg_;
    auto n = u.oturum.ozellik_ekle(std::nullopt, std::nullopt,
                                   model::Tur(model::Tur::Kutu{{}, 50, 30, 20}));
    ASSERT_TRUE(n);
    const std::uint64_t parca = n->first;
    u.aktif_parca = parca;
    // the top face: the planar face whose normal is +Z
    std::optional<model::Eksen> ust;
    for (std::uint32_t y = 1; y <= 6 && !ust; ++y) {
        auto d = u.oturum.yuz_duzlemi(parca, static_cast<std::int32_t>(y));
        if (d && d->n[2] > 0.999) {
            ust = *d;
            u.secim = {{parca, y, 0, 0}};
        }
    }
    ASSERT_TRUE(ust);
    u.ozellik_araci("ekstruzyon");
    ASSERT_TRUE(u.taslak_duzenleyici);
    EXPECT_EQ(u.taslak_duzenleyici->taslak.duzlem, *ust);

    // the pointer over the view, away from the part
    kare(-1, -1);
    const std::array<float, 2> fare = ekrana({ust->o[0] + 60, ust->o[1] + 40, 20});
    for (int i = 0; i < 3; ++i) kare(fare[0], fare[1]);
    ASSERT_TRUE(u.taslak_duzenleyici->imlec);
    oku();
    const char* klasor = std::getenv("TEST_CIKTISI");
    const std::filesystem::path cikti = klasor ? std::filesystem::path(klasor) : gecici_.yol();
    std::filesystem::create_directories(cikti);
    png_yaz(cikti / "taslak.png", resim_, kEn, kBoy);
    std::cout << "Görüntü: " << (cikti / "taslak.png").string() << "\n";

    // the part's box on the screen (its top face); the grid is probed outside it
    const auto a = ekrana({0, 0, 20}), b = ekrana({50, 30, 20});
    const float x0 = std::min(a[0], b[0]), x1 = std::max(a[0], b[0]);
    const float y0 = std::min(a[1], b[1]), y1 = std::max(a[1], b[1]);
    auto parcada = [&](int x, int y) {
        return x >= x0 - 4 && x <= x1 + 4 && y >= y0 - 4 && y <= y1 + 4;
    };

    // ghost: a point of the top face between grid lines differs from the background at a point
    // of the same row outside the part, and is no opaque part colour: blended, bluer than the
    // background (the part colour is (158,179,204))
    auto ekran_pikseli = [&](const Vek3& p) {
        const auto e = ekrana(p);
        return piksel(static_cast<int>(e[0]), static_cast<int>(e[1]));
    };
    const Renk hayalet = ekran_pikseli({12.5, 7.5, 20}), zemin = ekran_pikseli({-12.5, 7.5, 20});
    const std::string metin = fmt::format("hayalet ({},{},{}) zemin ({},{},{})", hayalet[0],
                                          hayalet[1], hayalet[2], zemin[0], zemin[1], zemin[2]);
    std::cout << metin << "\n";
    EXPECT_GT(std::abs(hayalet[0] - zemin[0]) + std::abs(hayalet[2] - zemin[2]), 12) << metin;
    EXPECT_LT(hayalet[0], hayalet[2]) << metin;
    EXPECT_NE(hayalet, (Renk{158, 179, 204})) << metin;
    // the selected face is not painted over the sketch: grid lines show through it along the
    // same row
    const auto sol = ekrana({4, 7.5, 20}), sag = ekrana({46, 7.5, 20});
    int cizgi = 0;
    for (int x = static_cast<int>(sol[0]); x <= static_cast<int>(sag[0]); ++x) {
        const Renk p = piksel(x, static_cast<int>(sol[1]));
        if (std::abs(p[0] - hayalet[0]) + std::abs(p[1] - hayalet[1]) +
                std::abs(p[2] - hayalet[2]) > 20)
            ++cizgi;
    }
    EXPECT_GT(cizgi, 0) << "the grid is hidden on the selected face";

    // grid lines along a row of the view above the part
    const cerceve::Dikdortgen d = u.cerceveler.serbest();
    const int satir = static_cast<int>(d.y + 60);
    EXPECT_TRUE(bul(int(d.x + 10), satir, int(d.x + d.en - 10), satir, {212, 217, 224}, parcada));
    EXPECT_TRUE(bul(int(d.x + 10), satir, int(d.x + d.en - 10), satir, {179, 184, 194}, parcada));

    // the cursor cross around the snapped cursor
    const model::Nokta i = *u.taslak_duzenleyici->imlec;
    const auto c = ekrana(tuval::eksenler(*ust).nokta(i));
    EXPECT_TRUE(bul(int(c[0]) - 6, int(c[1]), int(c[0]) + 6, int(c[1]), {242, 115, 26}) ||
                bul(int(c[0]), int(c[1]) - 6, int(c[0]), int(c[1]) + 6, {242, 115, 26}));
}
