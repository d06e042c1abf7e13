// The renderer on a real OpenGL context (Xvfb, Mesa): a hidden window with a 3.3 core context
// and a single-sample framebuffer; the paint routine is called directly and pixels are read
// back. CTest runs them under xvfb-run; without a display or an OpenGL 3.3 context they fail.
#include "gl_cerceve.h"

#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>

#include "gorunum/cizici.h"

namespace {

constexpr int kBoyut = 64;

using Renk = std::array<int, 3>;

// Orthographic view along −Z: x, y scaled by 0.13 (the 10 × 10 quad covers pixels 11.2 … 52.8),
// depth −0.1·z so that nearer (larger z) is smaller depth.
constexpr std::array<float, 16> kMvp{0.13f, 0, 0, 0, 0, 0.13f, 0, 0, 0, 0, -0.1f, 0, 0, 0, 0, 1};
constexpr std::array<float, 3> kIsik{0, 0, -1};

// The 10 × 10 quad at height z facing +Z, with its four edges.
std::shared_ptr<const occ::Ag> dortgen(float z = 0) {
    auto ag = std::make_shared<occ::Ag>();
    ag->konumlar = {-5, -5, z, 5, -5, z, 5, 5, z, -5, 5, z};
    ag->normaller = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    ag->ucgenler = {0, 1, 2, 0, 2, 3};
    ag->yuz_nolari = {1, 1};
    ag->kenarlar = {-5, -5, z, 5, -5, z, 5, -5, z, 5, 5, z, 5, 5, z, -5, 5, z, -5, 5, z, -5, -5, z};
    ag->kenar_nolari = {1, 2, 3, 4};
    return ag;
}

// The quad's two triangles as highlight data (position, normal per vertex).
std::vector<float> vurgu() {
    const auto ag = dortgen();
    std::vector<float> v;
    for (std::uint32_t i : ag->ucgenler) {
        for (int k = 0; k < 3; ++k) v.push_back(ag->konumlar[3 * i + k]);
        for (int k = 0; k < 3; ++k) v.push_back(ag->normaller[3 * i + k]);
    }
    return v;
}

class CiziciGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr || !glfwInit()) return;
        pencere_ = gizli_pencere("cizici");
        if (pencere_ == nullptr) return;
        GLuint rb[2];
        fbo_ = cerceve_tamponu(kBoyut, kBoyut, GL_DEPTH_COMPONENT24, rb);
    }
    static void TearDownTestSuite() {
        if (pencere_ != nullptr) glfwDestroyWindow(pencere_);
        pencere_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(pencere_, nullptr) << "OpenGL 3.3 bağlamı açılamadı (ekran yok mu?)";
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        temizle(0, 0, 0);
    }

    static void temizle(float r, float g, float b) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kBoyut, kBoyut);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void boya() { cizici::boya(*c_, kMvp, kIsik); }
    static Renk piksel(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static void yakin(const Renk& gercek, const Renk& beklenen, int pay = 2) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(gercek[i], beklenen[i], pay)
                << "(" << gercek[0] << "," << gercek[1] << "," << gercek[2] << ")";
    }
    void parcalar(std::vector<ParcaCizimi> p) { ic().bekleyen_parcalar = std::move(p); }

    static inline GLFWwindow* pencere_ = nullptr;
    static inline GLuint fbo_ = 0;
    Paylasilan<Cizici> c_ = std::make_shared<Korumali<Cizici>>();
    // The state itself (single-threaded tests).
    Cizici& ic() {
        return *c_->ile([](Cizici& c) { return &c; });
    }
    static constexpr std::array<float, 3> kRenk{0.62f, 0.7f, 0.8f};
};

TEST_F(CiziciGl, OpakParcaVeVurgu) {
    parcalar({{dortgen(), kRenk, false}});
    boya();  // handed over before the first paint: built, uploaded and drawn on it
    yakin(piksel(32, 32), {222, 242, 255});
    temizle(0, 0, 0);
    ic().bekleyen_vurgu = vurgu();
    boya();
    yakin(piksel(32, 32), {115, 204, 255});
    EXPECT_FALSE(ic().bekleyen_parcalar.has_value());
    EXPECT_FALSE(ic().bekleyen_vurgu.has_value());
}

TEST_F(CiziciGl, SilinmisParcaninAgiTutulur) {
    // the part is gone from the session between the hand-over and the paint: the renderer's
    // share keeps the mesh alive for that paint and releases it after the upload
    auto ag = dortgen();
    std::weak_ptr<const occ::Ag> izle = ag;
    parcalar({{std::move(ag), kRenk, false}});
    boya();
    yakin(piksel(32, 32), {222, 242, 255});
    EXPECT_TRUE(izle.expired());
}

TEST_F(CiziciGl, KenarlarYuzunOnunde) {
    parcalar({{dortgen(), kRenk, false}});
    boya();
    yakin(piksel(32, 11), {20, 23, 28});  // the bottom edge at window row 11.2
    yakin(piksel(11, 32), {20, 23, 28});  // the left edge
}

TEST_F(CiziciGl, HayaletVeKatmanlari) {
    parcalar({{dortgen(), kRenk, true}});
    boya();
    yakin(piksel(32, 32), {78, 85, 89});
    GLboolean harman = GL_FALSE;
    glGetBooleanv(GL_BLEND, &harman);
    EXPECT_TRUE(harman) << "blending stays on after the ghosts";

    // on white: one ghost, two overlapping ghosts, and a red line behind both
    temizle(1, 1, 1);
    auto ikinci = std::make_shared<occ::Ag>(*dortgen(1));
    for (std::size_t i = 0; i < ikinci->konumlar.size(); i += 3) ikinci->konumlar[i] += 3;
    ikinci->kenarlar.clear();
    constexpr std::array<float, 3> koyu{0.2f, 0.2f, 0.2f};
    parcalar({{dortgen(), koyu, true}, {ikinci, koyu, true}});
    ic().bekleyen_cizgiler =
        std::vector<taslak_duzenleyici::Cizgi>{{{-5, 2, -1}, {8, 2, -1}, {1, 0, 0}}};
    boya();
    const Renk tek = piksel(20, 32), iki = piksel(44, 32);
    for (int i = 0; i < 3; ++i) EXPECT_LT(iki[i], tek[i] - 10);
    // the line (window row 32 + 0.26·32 ≈ 40.3) behind both ghosts stays visible and red
    const Renk cizgi = piksel(44, 40);
    EXPECT_GT(cizgi[0], cizgi[1] + 50);
    EXPECT_GT(cizgi[0], 50);

    // the next paint without ghosts switches blending off in its set-up
    parcalar({{dortgen(), kRenk, false}});
    boya();
    glGetBooleanv(GL_BLEND, &harman);
    EXPECT_FALSE(harman);
}

TEST_F(CiziciGl, KonturYuzeyi) {
    auto yuzey = [](float x, std::array<float, 3> renk) {
        std::vector<float> v;
        const float noktalar[6][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, -5}, {5, 5}, {-5, 5}};
        for (const auto& n : noktalar) {
            v.insert(v.end(), {n[0], n[1], 0, 0, 0, 1});
            if (x >= 0)
                v.insert(v.end(), {x, 0, 0});
            else
                v.insert(v.end(), renk.begin(), renk.end());
        }
        return v;
    };
    struct Durum {
        float bant, x;
        std::array<float, 3> renk;
        Renk beklenen;
    };
    const Durum durumlar[] = {
        {12, 0, {}, {0, 0, 128}},
        {12, 1, {}, {128, 0, 0}},
        {0, -1, {0.2f, 0.7f, 0.6f}, {51, 178, 153}},
    };
    for (const Durum& d : durumlar) {
        temizle(0, 0, 0);
        ic().bekleyen_kontur = KonturListeleri{yuzey(d.x, d.renk), {}};
        ic().kontur_bant = d.bant;
        boya();
        yakin(piksel(32, 32), d.beklenen);
    }
    // contour lines are drawn in pass 5; removing the surface (two empty lists) deletes both
    temizle(0, 0, 0);
    ic().bekleyen_kontur =
        KonturListeleri{yuzey(0, {}), {-5, 1, 0.5f, 0, 1, 0, 5, 1, 0.5f, 0, 1, 0}};
    ic().kontur_bant = 12;
    boya();
    yakin(piksel(40, 36), {0, 255, 0});
    // mesh lines lying on a result surface seen head-on are drawn in front of it
    temizle(0, 0, 0);
    ic().bekleyen_kontur = KonturListeleri{yuzey(0, {}), {-5, 1, 0, 0, 1, 0, 5, 1, 0, 0, 1, 0}};
    ic().kontur_bant = 12;
    boya();
    yakin(piksel(40, 36), {0, 255, 0});
    yakin(piksel(40, 32), {0, 0, 128});
    temizle(0, 0, 0);
    ic().bekleyen_kontur = KonturListeleri{};
    ic().kontur_bant = 0;
    boya();
    EXPECT_EQ(ic().kontur_tamponu.dizi, 0u);
    EXPECT_EQ(ic().kontur_cizgi_tamponu.dizi, 0u);
    yakin(piksel(32, 32), {0, 0, 0});
    yakin(piksel(40, 36), {0, 0, 0});
}

TEST_F(CiziciGl, SecimBantlariGenislikteVeUstte) {
    // The rows of column 32 holding the colour.
    auto satirlar = [](const Renk& r) {
        int n = 0;
        for (int y = 0; y < kBoyut; ++y) {
            const Renk p = piksel(32, y);
            n += std::abs(p[0] - r[0]) <= 2 && std::abs(p[1] - r[1]) <= 2 &&
                 std::abs(p[2] - r[2]) <= 2;
        }
        return n;
    };
    using C = taslak_duzenleyici::Cizgi;
    // on the face: a 2-pixel band at window row 23.7 and a 3-pixel one at row 40.3
    parcalar({{dortgen(), kRenk, false}});
    ic().bekleyen_kalin_cizgiler = std::vector<KalinCizgi>{
        {C{{-4, -2, 0}, {4, -2, 0}, {1, 0, 0}}, 2.0f, false},
        {C{{-4, 2, 0}, {4, 2, 0}, {0, 1, 0}}, 3.0f, false}};
    boya();
    EXPECT_EQ(satirlar({255, 0, 0}), 2);
    EXPECT_EQ(satirlar({0, 255, 0}), 3);
    EXPECT_FALSE(ic().bekleyen_kalin_cizgiler.has_value());
    // square ends: the band reaches half its width past the segment's end (x = 4 → 47.6)
    yakin(piksel(48, 40), {0, 255, 0});
    yakin(piksel(50, 40), {222, 242, 255});

    // behind the face a band is hidden, unless it is drawn over everything
    for (const bool ustte : {false, true}) {
        temizle(0, 0, 0);
        ic().bekleyen_kalin_cizgiler =
            std::vector<KalinCizgi>{{C{{-4, 2, -1}, {4, 2, -1}, {0, 1, 0}}, 3.0f, ustte}};
        boya();
        EXPECT_EQ(satirlar({0, 255, 0}), ustte ? 3 : 0) << ustte;
        EXPECT_EQ(ic().kalin_tamponu.dizi != 0, !ustte);
        EXPECT_EQ(ic().ustte_tamponu.dizi != 0, ustte);
    }
    // a band over the face's own highlight stays whole
    temizle(0, 0, 0);
    ic().bekleyen_vurgu = vurgu();
    ic().bekleyen_kalin_cizgiler =
        std::vector<KalinCizgi>{{C{{-4, 2, 0}, {4, 2, 0}, {0, 1, 0}}, 3.0f, false}};
    boya();
    EXPECT_EQ(satirlar({0, 255, 0}), 3);
    // an empty list deletes both buffers
    ic().bekleyen_kalin_cizgiler = std::vector<KalinCizgi>{};
    boya();
    EXPECT_EQ(ic().kalin_tamponu.dizi, 0u);
    EXPECT_EQ(ic().ustte_tamponu.dizi, 0u);
}

TEST_F(CiziciGl, BantUcuGozunArkasinda) {
    // A perspective along −Z with the eye at z = 10: a band from in front of the eye to behind
    // it is cut where it passes the eye and is still drawn on the visible side.
    std::array<float, 16> m{};  // clip = (x, y, 0, 10 − z)
    m[0] = 1;
    m[5] = 1;
    m[11] = -1;
    m[15] = 10;
    using C = taslak_duzenleyici::Cizgi;
    ic().bekleyen_kalin_cizgiler =
        std::vector<KalinCizgi>{{C{{0, -1, 0}, {0, -1, 20}, {1, 1, 0}}, 3.0f, true}};
    cizici::boya(*c_, m, kIsik);
    // (0, −1, 0) is at window row 32 − 0.1·32 = 28.8; the band runs down from it to the edge
    yakin(piksel(32, 28), {255, 255, 0});
    yakin(piksel(32, 10), {255, 255, 0});
    yakin(piksel(32, 40), {0, 0, 0});
}

TEST(CiziciVeri, KalinCizgiKoseleri) {
    using C = taslak_duzenleyici::Cizgi;
    const std::vector<KalinCizgi> l{{C{{1, 2, 3}, {4, 5, 6}, {0.5f, 0.25f, 1}}, 2.0f, false},
                                    {C{{7, 8, 9}, {1, 1, 1}, {1, 1, 1}}, 3.0f, true}};
    const std::vector<float> v = cizici::kalin_cizgi_verisi(l, false, 1.5f);
    ASSERT_EQ(v.size(), 6u * 12u);
    // corner by corner: its end, the other end, the colour, (side, half width ·1.5, 0)
    const float yanlar[6] = {-1, 1, -1, -1, -1, 1};  // b's side flips: it looks the other way
    const bool b_ucu[6] = {false, false, true, false, true, true};
    for (int k = 0; k < 6; ++k) {
        const float* c = &v[12 * k];
        const std::array<float, 3> bu{c[0], c[1], c[2]}, diger{c[3], c[4], c[5]};
        EXPECT_EQ(bu, b_ucu[k] ? l[0].cizgi.b : l[0].cizgi.a) << k;
        EXPECT_EQ(diger, b_ucu[k] ? l[0].cizgi.a : l[0].cizgi.b) << k;
        EXPECT_EQ((std::array<float, 3>{c[6], c[7], c[8]}), l[0].cizgi.renk);
        EXPECT_EQ(c[9], yanlar[k]) << k;
        EXPECT_EQ(c[10], 1.5f);
        EXPECT_EQ(c[11], 0.0f);
    }
    EXPECT_EQ(cizici::kalin_cizgi_verisi(l, true, 1).size(), 6u * 12u);
    EXPECT_TRUE(cizici::kalin_cizgi_verisi({}, true, 1).empty());
}

TEST_F(CiziciGl, BosListelerSiler) {
    parcalar({{dortgen(), kRenk, false}});
    ic().bekleyen_cizgiler =
        std::vector<taslak_duzenleyici::Cizgi>{{{-8, 2, 0}, {8, 2, 0}, {0, 1, 0}}};
    boya();
    yakin(piksel(32, 40), {0, 255, 0});  // 32 + 0.26·32 = 40.3, in front of the face
    temizle(0, 0, 0);
    parcalar({});
    ic().bekleyen_cizgiler = std::vector<taslak_duzenleyici::Cizgi>{};
    boya();
    EXPECT_TRUE(ic().gl_parcalar.empty());
    EXPECT_EQ(ic().cizgi_tamponu.dizi, 0u);
    yakin(piksel(32, 32), {0, 0, 0});
    yakin(piksel(32, 40), {0, 0, 0});
}

TEST_F(CiziciGl, CizimdenSonraDurumZararsiz) {
    parcalar({{dortgen(), kRenk, true}});
    boya();
    GLint dizi = -1, program = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &dizi);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(dizi, 0);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_NE(ic().yuz_programi, 0u);
    EXPECT_NE(ic().cizgi_programi, 0u);
    EXPECT_NE(ic().kontur_programi, 0u);
    // the mutex was released
    EXPECT_TRUE(c_->ile([](Cizici&) { return true; }));
}

TEST_F(CiziciGl, BozukYuzProgramiHerBoyamadaBildirilir) {
    ic().kaynaklar.yuz.parca =
        "\nprecision mediump float;\nFRAGOUT\nvoid main(){ FRAGCOLOR = bozuk; }\n";
    parcalar({{dortgen(), kRenk, false}});
    for (int i = 0; i < 2; ++i) {
        testing::internal::CaptureStderr();
        boya();
        const std::string hata = testing::internal::GetCapturedStderr();
        EXPECT_EQ(hata.rfind("çizici: gölgelendirici: ", 0), 0u) << hata;
        EXPECT_NE(hata.find("\n#version 140\n\n"), std::string::npos) << hata;
        EXPECT_NE(hata.find("renk_cikti = bozuk;"), std::string::npos) << hata;
        EXPECT_EQ(ic().yuz_programi, 0u);
        EXPECT_TRUE(ic().bekleyen_parcalar.has_value()) << "kept for a later paint";
        yakin(piksel(32, 32), {0, 0, 0});
        EXPECT_TRUE(c_->ile([](Cizici&) { return true; }));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    }
}

TEST_F(CiziciGl, BozukCizgiProgramiBirKezBildirilirHicbirSeyCizilmez) {
    ic().kaynaklar.cizgi.kose = "\nIN vec3 a_konum;\nvoid main(){ gl_Position = yok; }\n";
    parcalar({{dortgen(), kRenk, false}});
    testing::internal::CaptureStderr();
    boya();
    std::string hata = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hata.rfind("çizici: gölgelendirici: ", 0), 0u) << hata;
    testing::internal::CaptureStderr();
    boya();
    hata = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hata, "");
    EXPECT_EQ(ic().gl_parcalar.size(), 1u) << "uploaded";
    yakin(piksel(32, 32), {0, 0, 0});
}

TEST_F(CiziciGl, ImGuiCercevesindeGeriCagirimVeSonrakiDikdortgen) {
    IMGUI_CHECKVERSION();
    ImGuiContext* baglam = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kBoyut, kBoyut);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    unsigned char* pikseller = nullptr;
    int en = 0, boy = 0;
    io.Fonts->GetTexDataAsRGBA32(&pikseller, &en, &boy);
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));
    parcalar({{dortgen(), kRenk, false}});
    // the view covers the left half of the window, 32 × 64 points
    auto boyama = std::make_unique<cizici::Boyama>();
    boyama->cizici = c_;
    boyama->mvp = kMvp;
    boyama->isik = kIsik;
    boyama->dikdortgen = {0, 0, 32, 64};
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* liste = ImGui::GetBackgroundDrawList();
    liste->PushClipRect(ImVec2(0, 0), ImVec2(32, 64));
    liste->AddCallback(cizici::imgui_geri_cagirimi, boyama.get());
    liste->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    liste->AddRectFilled(ImVec2(4, 4), ImVec2(12, 12), IM_COL32(255, 0, 255, 255));
    liste->PopClipRect();
    ImGui::Render();
    temizle(0, 0, 0);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // the part fills the view's middle; the rectangle is drawn after our callback (top-left,
    // so window rows 52 … 59 from the bottom)
    yakin(piksel(16, 32), {222, 242, 255});
    yakin(piksel(8, 56), {255, 0, 255});
    // the scissor kept the scene inside the view
    yakin(piksel(48, 32), {0, 0, 0});
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(baglam);
}

}  // namespace
