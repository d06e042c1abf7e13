// Shader dialects: detection from the context's version texts and the rewrite of neutral
// sources; buffer layouts of the renderer.
#include <gtest/gtest.h>

#include "gorunum/cizici.h"
#include "gorunum/golgelendirici.h"

using cizici::Lehce;

namespace {

// Neutral fragment source with the markers IN, FRAGOUT and FRAGCOLOR, which kaynak has to replace.
// Its leading newline survives the rewrite: the ES 3 result has three newlines between the version
// text and the precision line.
constexpr const char* kParca =
    "\nprecision mediump float;\nIN vec3 v_normal;\nFRAGOUT\nvoid main(){ FRAGCOLOR = "
    "vec4(v_normal, 1.0); }\n";
// Neutral vertex source. IN stands in both stages but must become different words in the old
// dialects: attribute here, varying in kParca.
constexpr const char* kKose =
    "\nIN vec3 a_konum;\nuniform mat4 u_mvp;\nOUT vec3 v_normal;\nvoid main(){ v_normal = a_konum; "
    "gl_Position = u_mvp * vec4(a_konum, 1.0); }\n";

// The search is case-sensitive, so looking for the marker "IN " does not match an already
// rewritten "in ".
bool icerir(const std::string& metin, const std::string& parca) {
    return metin.find(parca) != std::string::npos;
}

}  // namespace

TEST(CiziciKaynak, LehceSurumMetinlerinden) {
    struct Durum {
        const char* gl;
        const char* glsl;
        Lehce beklenen;
    };
    const Durum durumlar[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", "4.50", Lehce::Glsl140},
        {"3.3 (Core Profile) Mesa", "3.30", Lehce::Glsl140},
        {"3.1 Mesa", "1.40", Lehce::Glsl140},
        {"2.1 Mesa 22.3.6", "1.20", Lehce::Glsl120},
        {"2.0", "1.10", Lehce::Glsl120},
        {"OpenGL ES 3.2 Mesa 22.3.6", "OpenGL ES GLSL ES 3.20", Lehce::Es300},
        {"OpenGL ES 3.0 Mesa", "OpenGL ES GLSL ES 3.00", Lehce::Es300},
        {"OpenGL ES 2.0 Mesa", "OpenGL ES GLSL ES 1.00", Lehce::Es100},
        {"", "", Lehce::Glsl120},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(cizici::lehce_bul(d.gl, d.glsl), d.beklenen) << d.gl << " / " << d.glsl;
}

// Both dialects with in/out variables must give the same declarations; they differ in the version
// line and in what happens to the precision line.
TEST(CiziciKaynak, ModernLehceler) {
    for (Lehce l : {Lehce::Glsl140, Lehce::Es300}) {
        const bool es = l == Lehce::Es300;
        // The last argument picks the stage: true for the fragment source, false for the vertex
        // source.
        const std::string p = cizici::kaynak(l, kParca, true);
        const std::string k = cizici::kaynak(l, kKose, false);
        const std::string surum = es ? "#version 300 es\n\n" : "#version 140\n\n";
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        // GLSL needs the version directive ahead of the other code.
        EXPECT_EQ(p.rfind(surum, 0), 0u) << p;
        EXPECT_EQ(k.rfind(surum, 0), 0u) << k;
        // The ES text is compared as a whole, so stray changes outside the markers show up too.
        // The desktop text must have lost its precision line.
        if (es)
            EXPECT_EQ(p.substr(surum.size()),
                      "\nprecision mediump float;\nin vec3 v_normal;\nout vec4 renk_cikti;\n"
                      "void main(){ renk_cikti = vec4(v_normal, 1.0); }\n");
        else
            EXPECT_FALSE(icerir(p, "precision"));
        EXPECT_TRUE(icerir(p, "\nin vec3 v_normal;"));
        EXPECT_TRUE(icerir(p, "\nout vec4 renk_cikti;\n"));
        EXPECT_TRUE(icerir(p, "renk_cikti = vec4"));
        EXPECT_TRUE(icerir(k, "\nin vec3 a_konum;"));
        EXPECT_TRUE(icerir(k, "\nout vec3 v_normal;"));
        // No marker may survive in either stage, since GLSL knows none of these words and the
        // shader would not compile.
        for (const char* isaret : {"IN ", "OUT ", "FRAGOUT", "FRAGCOLOR"}) {
            EXPECT_FALSE(icerir(p, isaret)) << isaret;
            EXPECT_FALSE(icerir(k, isaret)) << isaret;
        }
    }
}

// The old dialects have no in/out globals, so the same two sources must come out with attribute,
// varying and the built-in gl_FragColor.
TEST(CiziciKaynak, EskiLehceler) {
    for (Lehce l : {Lehce::Glsl120, Lehce::Es100}) {
        const bool es = l == Lehce::Es100;
        const std::string p = cizici::kaynak(l, kParca, true);
        const std::string k = cizici::kaynak(l, kKose, false);
        const std::string surum = es ? "#version 100\n\n" : "#version 120\n\n";
        EXPECT_EQ(p.rfind(surum, 0), 0u) << p;
        EXPECT_EQ(k.rfind(surum, 0), 0u) << k;
        // Only ES keeps the precision line, directly after the version text and the source's own
        // leading newline.
        if (es)
            EXPECT_EQ(p.rfind(surum + "\nprecision mediump float;\n", 0), 0u) << p;
        else
            EXPECT_FALSE(icerir(p, "precision"));
        EXPECT_TRUE(icerir(p, "\nvarying vec3 v_normal;"));
        // FRAGOUT must vanish without a declaration in its place, because gl_FragColor is built
        // in.
        EXPECT_FALSE(icerir(p, "renk_cikti"));
        EXPECT_FALSE(icerir(p, "out "));
        EXPECT_TRUE(icerir(p, "gl_FragColor = vec4"));
        // IN in the vertex stage becomes attribute, whereas line starts with varying come from OUT
        // here and from IN in the fragment stage.
        EXPECT_TRUE(icerir(k, "\nattribute vec3 a_konum;"));
        EXPECT_TRUE(icerir(k, "\nvarying vec3 v_normal;"));
    }
}

// Checks that the renderer's own three programs are written in the neutral form which the dialect
// tests above rewrite.
TEST(CiziciKaynak, ProgramKaynaklariIsaretleriTasir) {
    const auto& k = cizici::varsayilan_kaynaklar();
    const std::vector<std::string> yuz{"a_konum", "a_normal"}, cizgi{"a_konum", "a_renk"},
        kontur{"a_konum", "a_normal", "a_renk"};
    // Vector equality covers the order as well: the position comes first, as it does in the buffer
    // layouts tested below.
    EXPECT_EQ(k.yuz.oznitelikler, yuz);
    EXPECT_EQ(k.cizgi.oznitelikler, cizgi);
    EXPECT_EQ(k.kontur.oznitelikler, kontur);
    for (const auto* p : {&k.yuz, &k.cizgi, &k.kontur}) {
        // The precision line must stand at the very start in exactly this spelling, the same as in
        // kParca.
        EXPECT_EQ(p->parca.rfind("\nprecision mediump float;\n", 0), 0u);
        EXPECT_TRUE(icerir(p->parca, "\nFRAGOUT\n"));
        EXPECT_TRUE(icerir(p->parca, "FRAGCOLOR = "));
        EXPECT_EQ(p->kose.rfind("\n", 0), 0u);
    }
}

// The buffers are interleaved with six floats per vertex, three for the position and three for the
// normal or colour.
TEST(CiziciKaynak, TamponDuzenleri) {
    occ::Ag ag;
    ag.konumlar = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    ag.normaller = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    ag.ucgenler = {0, 1, 2};
    ag.kenarlar = {0, 0, 0, 1, 0, 0};
    // The second node (1, 0, 0) with normal (0, 0, 1) becomes floats 6 to 11: 1, 0, 0, 0, 0, 1.
    // Three nodes give 18 floats; the triangle indices do not appear in them.
    const std::vector<float> kose{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1};
    EXPECT_EQ(cizici::kose_verisi(ag), kose);
    // Edges carry no colour of their own, so both ends get the same fixed dark one.
    const std::vector<float> kenar{0, 0, 0, 0.08f, 0.09f, 0.11f, 1, 0, 0, 0.08f, 0.09f, 0.11f};
    EXPECT_EQ(cizici::kenar_verisi(ag), kenar);
    // A line holds two end points and one colour; the colour is repeated behind both ends, giving
    // 12 floats.
    const taslak_duzenleyici::Cizgi c{{1, 2, 3}, {4, 5, 6}, {0.1f, 0.2f, 0.3f}};
    const std::vector<float> cizgi{1, 2, 3, 0.1f, 0.2f, 0.3f, 4, 5, 6, 0.1f, 0.2f, 0.3f};
    EXPECT_EQ(cizici::cizgi_verisi(std::span(&c, 1)), cizgi);
    // fewer than three position floats: no vertices
    occ::Ag kisa;
    kisa.konumlar = {1, 2};
    EXPECT_TRUE(cizici::kose_verisi(kisa).empty());
}
