// Result display: whole application frames (`Uygulama::update`, the GUI's OpenGL back end,
// glFinish) at 1280 × 800 into an off-screen framebuffer on a real context (run under Xvfb:
//   OPENBLAS_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x800x24" build/masaustu/masaustu_bench
// ). The document holds one part whose display mesh is a structured surface of 1,000,000
// triangles (250,000 quadratic faces, 4 triangles each) and a static analysis with a current
// stored result on that same surface: one field, a displacement field, one mode.
//
// Medians of one run, each ratio within the run:
//   a/d  steady results-tab frames (outlines on, and off) / steady frames of the plain part
//   b/d  animated results-tab frames (surface rebuilt and uploaded every frame) / plain part
//   c/e  the first frame after opening (decode, display lists, upload) / the frame that
//        uploads the plain part
// Target: a/d ≤ 2 with outlines on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cae_oturum.h"
#include "gl_cerceve.h"
#include "kabuk/uygulama.h"
#include "olcum.h"

namespace {

constexpr int kEn = 1280, kBoy = 800;
// Quads of the corner grid: 250 × 500 quads, two quadratic faces each.
constexpr std::uint32_t kDortgenX = 250, kDortgenY = 500;

class SessizPencere : public Pencere {
public:
    void baslik_koy(const std::string&) override {}
    void kapatmayi_iptal() override {}
    void kapat() override {}
    void bekleyen_girdiyi_at() override {}
};

// The node grid (corners and mid-side nodes) of the surface z = sin(x/20)·5 over
// 0 ≤ x ≤ 250, 0 ≤ y ≤ 500 (mm), one node every 0.5 mm.
struct Yuzey {
    std::uint32_t nx = 2 * kDortgenX + 1, ny = 2 * kDortgenY + 1;
    std::vector<Ucluf> noktalar;
    std::vector<std::array<std::uint32_t, 3>> ucgenler;  // 4 per quadratic face, in face order
};

Yuzey yuzey_kur() {
    Yuzey y;
    for (std::uint32_t j = 0; j < y.ny; ++j)
        for (std::uint32_t i = 0; i < y.nx; ++i) {
            const float x = 0.5f * static_cast<float>(i), yy = 0.5f * static_cast<float>(j);
            y.noktalar.push_back({x, yy, 5.0f * std::sin(x / 20.0f)});
        }
    auto n = [&](std::uint32_t i, std::uint32_t j) { return j * y.nx + i; };
    // a quadratic face (corners a, b, c with mid-side nodes ab, bc, ca): a–ab–ca, ab–b–bc,
    // ca–bc–c, ab–bc–ca
    auto yuz = [&](std::uint32_t a, std::uint32_t ab, std::uint32_t b, std::uint32_t bc,
                   std::uint32_t c, std::uint32_t ca) {
        y.ucgenler.push_back({a, ab, ca});
        y.ucgenler.push_back({ab, b, bc});
        y.ucgenler.push_back({ca, bc, c});
        y.ucgenler.push_back({ab, bc, ca});
    };
    for (std::uint32_t q = 0; q < kDortgenY; ++q)
        for (std::uint32_t p = 0; p < kDortgenX; ++p) {
            const std::uint32_t i = 2 * p, j = 2 * q;
            yuz(n(i, j), n(i + 1, j), n(i + 2, j), n(i + 2, j + 1), n(i + 2, j + 2),
                n(i + 1, j + 1));
            yuz(n(i, j), n(i + 1, j + 1), n(i + 2, j + 2), n(i + 1, j + 2), n(i, j + 2),
                n(i, j + 1));
        }
    return y;
}

// The part's display mesh: the same surface, its normals, the outline as edges.
std::shared_ptr<const occ::Ag> gorunum_agi(const Yuzey& y) {
    auto ag = std::make_shared<occ::Ag>();
    for (const Ucluf& p : y.noktalar) {
        ag->konumlar.insert(ag->konumlar.end(), p.begin(), p.end());
        const float e = 0.25f * std::cos(p[0] / 20.0f);  // dz/dx
        const float l = std::sqrt(1 + e * e);
        ag->normaller.insert(ag->normaller.end(), {-e / l, 0.0f, 1 / l});
    }
    for (const auto& u : y.ucgenler) ag->ucgenler.insert(ag->ucgenler.end(), u.begin(), u.end());
    ag->yuz_nolari.assign(y.ucgenler.size(), 1);
    const Ucluf &a = y.noktalar.front(), &b = y.noktalar[y.nx - 1], &c = y.noktalar.back(),
                &d = y.noktalar[(y.ny - 1) * y.nx];
    for (const auto& [p, q] :
         {std::pair(a, b), std::pair(b, c), std::pair(c, d), std::pair(d, a)}) {
        ag->kenarlar.insert(ag->kenarlar.end(), p.begin(), p.end());
        ag->kenarlar.insert(ag->kenarlar.end(), q.begin(), q.end());
    }
    ag->kenar_nolari = {1, 2, 3, 4};
    return ag;
}

Sonuc sonuc_kur(const Yuzey& y) {
    Sonuc s;
    s.tur = tanim::AnalizTuru::statik;
    s.noktalar = y.noktalar;
    s.ucgenler = y.ucgenler;
    s.ucgen_yuzleri.assign(y.ucgenler.size(), 1);
    sonuc::Alan alan{"von Mises gerilmesi", "MPa", {}};
    sonuc::Mod mod{1.0, {}};
    for (const Ucluf& p : y.noktalar) {
        alan.degerler.push_back(std::cos(p[0] / 30.0f) * std::sin(p[1] / 40.0f));
        s.vektor.push_back({0.0f, 0.0f, 0.001f * p[1]});
        mod.sekil.push_back({0.0f, 0.0f, std::sin(p[1] / 100.0f)});
    }
    s.alanlar.push_back(std::move(alan));
    s.modlar.push_back(std::move(mod));
    s.dugum_sayisi = static_cast<std::uint32_t>(y.noktalar.size());
    s.eleman_sayisi = kDortgenX * kDortgenY * 2;
    return s;
}

double ortanca(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The GL context, the GUI and the application with the document, built once.
struct Ortam {
    GLFWwindow* pencere = nullptr;
    GLuint fbo = 0, rb[2] = {};
    ImGuiContext* gui = nullptr;
    Baglam baglam;
    SessizPencere kayit;
    KareGirdisi girdi;
    std::unique_ptr<Uygulama> uyg;
    std::uint64_t parca = 0, analiz = 0;
    std::string hata;

    Ortam() {
        if (std::getenv("DISPLAY") == nullptr || !glfwInit()) {
            hata = "ekran yok (xvfb-run ile çalıştırın)";
            return;
        }
        pencere = gizli_pencere("olcum");
        if (!pencere) {
            hata = "OpenGL 3.3 bağlamı açılamadı";
            return;
        }
        fbo = cerceve_tamponu(kEn, kBoy, GL_DEPTH24_STENCIL8, rb);
        gui = gui_baglami(kEn, kBoy);
        if (!gui) {
            hata = "GUI'nin OpenGL arka ucu başlamadı";
            return;
        }
        ImGui::GetIO().MousePos = ImVec2(-1, -1);
        const char* argv[] = {"masaustu"};
        uyg = Uygulama::olustur(baglam, 1, argv);
        Uygulama& u = *uyg;
        auto n = u.oturum.ozellik_ekle(std::nullopt, std::nullopt,
                                       model::Tur(model::Tur::Kutu{{}, 10, 10, 10}));
        parca = n->first;
        analiz = *cae_oturum::analiz_ekle(u.oturum, parca, tanim::AnalizTuru::statik);
        const Yuzey y = yuzey_kur();
        u.oturum.aglar[parca] = gorunum_agi(y);
        const tanim::Analiz* a = &u.oturum.belge.analizler.back();
        u.oturum.sonuc_kaydet(analiz, cae_oturum::imza(u.oturum.belge, *a),
                              std::make_shared<const model::Baytlar>(sonuc_kur(y).yaz()));
        u.sigdir();
    }
    // One whole frame, rendered and finished; its seconds.
    double kare() {
        ImGui::SetCurrentContext(gui);  // other benchmarks of the run have contexts of their own
        return test_ortak::sure(
            [&] { gui_karesi(fbo, kEn, kBoy, [&] { uyg->update(kayit, girdi); }); });
    }
    std::vector<double> kareler(int n) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(kare());
        return t;
    }
};

Ortam& ortam() {
    static Ortam o;
    return o;
}

void SonucGosterimi(benchmark::State& durum) {
    Ortam& o = ortam();
    if (!o.hata.empty()) {
        durum.SkipWithError(o.hata.c_str());
        return;
    }
    Uygulama& u = *o.uyg;
    constexpr int kSabit = 9, kTekrar = 5;
    std::vector<double> d, e, a_acik, a_kapali, b, c;
    for (auto _ : durum) {
        // (d), (e): the plain part, the workbench closed
        u.cae.reset();
        o.kareler(2);
        for (int i = 0; i < kTekrar; ++i) {
            ++u.revizyon;
            e.push_back(o.kare());
            o.kare();
        }
        const auto sabit = o.kareler(kSabit);
        d.insert(d.end(), sabit.begin(), sabit.end());
        // (c): the first frame after opening, then (a) steady frames, outlines on and off
        for (int i = 0; i < kTekrar; ++i) {
            u.cae.reset();
            o.kareler(2);
            u.cae_ac(o.analiz);
            c.push_back(o.kare());
        }
        o.kareler(2);
        const auto acik = o.kareler(kSabit);
        a_acik.insert(a_acik.end(), acik.begin(), acik.end());
        u.cae->ag_cizgileri = false;
        ++u.cae->gosterim_sayaci;
        o.kareler(2);
        const auto kapali = o.kareler(kSabit);
        a_kapali.insert(a_kapali.end(), kapali.begin(), kapali.end());
        // (b): the mode animated, outlines on
        u.cae->ag_cizgileri = true;
        u.cae->canlandir = true;
        const auto canli = o.kareler(kSabit);
        b.insert(b.end(), canli.begin(), canli.end());
        u.cae->canlandir = false;
    }
    const double md = ortanca(d), me = ortanca(e);
    durum.counters["d_ms"] = 1e3 * md;
    durum.counters["e_ms"] = 1e3 * me;
    durum.counters["a_cizgili_ms"] = 1e3 * ortanca(a_acik);
    durum.counters["a_cizgisiz_ms"] = 1e3 * ortanca(a_kapali);
    durum.counters["b_ms"] = 1e3 * ortanca(b);
    durum.counters["c_ms"] = 1e3 * ortanca(c);
    durum.counters["a_cizgili/d"] = ortanca(a_acik) / md;
    durum.counters["a_cizgisiz/d"] = ortanca(a_kapali) / md;
    durum.counters["b/d"] = ortanca(b) / md;
    durum.counters["c/e"] = ortanca(c) / me;
}
BENCHMARK(SonucGosterimi)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
