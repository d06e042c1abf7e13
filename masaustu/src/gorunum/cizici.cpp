// cizici.cpp — the scene renderer.
//
// Index
//   1. Buffer layouts (pure)
//   2. Uploads
//   3. The paint routine and its passes
//   4. The GUI's paint callback
#include "gorunum/cizici.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace cizici {

// ============================================================================================
// 1. Buffer layouts (pure)
// ============================================================================================

std::vector<float> kose_verisi(const occ::Ag& ag) {
    // Counts whole vertices; one or two leftover floats are ignored.
    const std::size_t n = ag.konumlar.size() / 3;
    std::vector<float> veri;
    veri.reserve(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) veri.push_back(ag.konumlar[3 * i + k]);
        // Zeros stand in for missing normals, so a vertex always has the six floats that the
        // 24-byte stride in parcalari_yukle expects.
        for (int k = 0; k < 3; ++k)
            veri.push_back(3 * i + k < ag.normaller.size() ? ag.normaller[3 * i + k] : 0.0f);
    }
    return veri;
}

// Gives edge points the same position-plus-vec3 layout as the faces, with the fixed edge colour in
// place of the normal, so both buffers can share one attribute set-up.
std::vector<float> kenar_verisi(const occ::Ag& ag) {
    const std::size_t n = ag.kenarlar.size() / 3;
    std::vector<float> veri;
    veri.reserve(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) veri.push_back(ag.kenarlar[3 * i + k]);
        veri.insert(veri.end(), kKenarRengi.begin(), kKenarRengi.end());
    }
    return veri;
}

std::vector<float> cizgi_verisi(std::span<const taslak_duzenleyici::Cizgi> cizgiler) {
    std::vector<float> veri;
    // Two ends of six floats each make 12 per line; the colour is repeated because it is a vertex
    // attribute.
    veri.reserve(cizgiler.size() * 12);
    for (const auto& c : cizgiler) {
        veri.insert(veri.end(), c.a.begin(), c.a.end());
        veri.insert(veri.end(), c.renk.begin(), c.renk.end());
        veri.insert(veri.end(), c.b.begin(), c.b.end());
        veri.insert(veri.end(), c.renk.begin(), c.renk.end());
    }
    return veri;
}

// Turns each line whose `ustte` matches into two triangles. Six corners of twelve floats make 72
// per line: the corner's own end, the opposite end, the colour, then side, half width and a filler
// zero. The four vec3 groups match the attribute count that bant_tamponu passes on.
std::vector<float> kalin_cizgi_verisi(std::span<const KalinCizgi> cizgiler, bool ustte,
                                      float olcek) {
    std::vector<float> veri;
    for (const KalinCizgi& k : cizgiler) {
        if (k.ustte != ustte) continue;
        // Half the thickness in framebuffer pixels: 3 points at a scale of 2 give 3 pixels to each
        // side.
        const float yari = 0.5f * k.kalinlik * olcek;
        const auto& c = k.cizgi;
        // (end, side) of the six corners: a−, a+, b+ and a−, b+, b−
        const std::pair<bool, float> koseler[6] = {{false, -1}, {false, 1}, {true, 1},
                                                   {false, -1}, {true, 1},  {true, -1}};
        for (const auto& [b_ucu, yan] : koseler) {
            const auto& bu = b_ucu ? c.b : c.a;
            const auto& diger = b_ucu ? c.a : c.b;
            veri.insert(veri.end(), bu.begin(), bu.end());
            veri.insert(veri.end(), diger.begin(), diger.end());
            veri.insert(veri.end(), c.renk.begin(), c.renk.end());
            // seen from b the screen direction is reversed, and with it the side
            veri.insert(veri.end(), {b_ucu ? -yan : yan, yari, 0.0f});
        }
    }
    return veri;
}

// ============================================================================================
// 2. Uploads
// ============================================================================================

namespace {

// Attributes 0, 1 (and 2) as three floats each, consecutive, with the given stride.
void oznitelikler(int adet, GLsizei adim) {
    // Attribute i starts 12·i bytes into the vertex. The pointer argument is an offset into the
    // bound GL_ARRAY_BUFFER, so the vertex array and the buffer must both be bound before this
    // call.
    for (int i = 0; i < adet; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), 3, GL_FLOAT, GL_FALSE, adim,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(12 * i)));
    }
}

void yukle(GLenum hedef, std::size_t bayt, const void* veri) {
    glBufferData(hedef, static_cast<GLsizeiptr>(bayt), bayt ? veri : nullptr, GL_STATIC_DRAW);
}

// Takes the buffer by reference and resets it after deletion, so the caller does not keep names
// that GL may hand out again.
void sil(GlTampon& t) {
    if (t.dizi != 0) glDeleteVertexArrays(1, &t.dizi);
    if (t.tampon != 0) glDeleteBuffers(1, &t.tampon);
    t = GlTampon{};
}

// GL ignores the name 0 on deletion, so a part that was only partly created can be passed in. The
// names in `p` are not reset, so the caller has to drop the part afterwards.
void sil(GlParca& p) {
    glDeleteVertexArrays(1, &p.yuz_dizisi);
    glDeleteBuffers(1, &p.yuz_tamponu);
    glDeleteBuffers(1, &p.indis_tamponu);
    glDeleteVertexArrays(1, &p.kenar_dizisi);
    glDeleteBuffers(1, &p.kenar_tamponu);
}

// A vertex array with one buffer of `veri` (position then a second vec3 ... `adet` attributes).
// False when an object could not be created; what was made is kept in `t` for deletion.
bool dizi_kur(GlTampon& t, std::span<const float> veri, int adet) {
    glGenVertexArrays(1, &t.dizi);
    glGenBuffers(1, &t.tampon);
    if (t.dizi == 0 || t.tampon == 0) return false;
    glBindVertexArray(t.dizi);
    glBindBuffer(GL_ARRAY_BUFFER, t.tampon);
    yukle(GL_ARRAY_BUFFER, veri.size() * sizeof(float), veri.data());
    oznitelikler(adet, static_cast<GLsizei>(adet * 12));
    // Unbinding keeps later attribute or index-buffer calls from changing this vertex array.
    glBindVertexArray(0);
    return true;
}

// Replaces the analysis surface and its mesh lines together. The old surface goes first, so an
// empty list or a failed creation leaves none and gecisler skips that pass. The lines carry two
// attributes instead of three and go through `dinamik`.
void kontur_yukle(Cizici& c, KonturListeleri listeler) {
    sil(c.kontur_tamponu);
    if (!listeler.ucgenler.empty()) {
        GlTampon t;
        if (dizi_kur(t, listeler.ucgenler, 3)) {
            // Three attributes of three floats make nine per corner: 27 floats are one triangle
            // and give a count of 3.
            t.kose_sayisi = static_cast<std::int32_t>(listeler.ucgenler.size() / 9);
            c.kontur_tamponu = t;
        } else {
            sil(t);
        }
    }
    c.kontur_cizgi_tamponu = dinamik(c.kontur_cizgi_tamponu, listeler.cizgiler);
}

// Uploads the handed-over parts in order. False (after the message) when a GL object could not
// be created; the parts uploaded before it stay.
bool parcalari_yukle(Cizici& c, std::vector<ParcaCizimi> parcalar) {
    // The new list replaces the whole set, so the old GL objects are deleted before their names
    // are lost with the clear.
    for (GlParca& p : c.gl_parcalar) sil(p);
    c.gl_parcalar.clear();
    for (ParcaCizimi& pc : parcalar) {
        // A part without a mesh uses this empty one. It still gets its GL objects and its place in
        // the list, and its draw calls have a count of zero.
        static const occ::Ag bos;
        const occ::Ag& ag = pc.ag ? *pc.ag : bos;
        const std::vector<float> koseler = kose_verisi(ag);
        const std::vector<float> kenarlar = kenar_verisi(ag);
        GlParca p;
        glGenVertexArrays(1, &p.yuz_dizisi);
        glGenBuffers(1, &p.yuz_tamponu);
        glGenBuffers(1, &p.indis_tamponu);
        glGenVertexArrays(1, &p.kenar_dizisi);
        glGenBuffers(1, &p.kenar_tamponu);
        if (p.yuz_dizisi == 0 || p.yuz_tamponu == 0 || p.indis_tamponu == 0 ||
            p.kenar_dizisi == 0 || p.kenar_tamponu == 0) {
            sil(p);
            std::fputs("çizici: GL nesnesi oluşturulamadı\n", stderr);
            return false;
        }
        glBindVertexArray(p.yuz_dizisi);
        glBindBuffer(GL_ARRAY_BUFFER, p.yuz_tamponu);
        yukle(GL_ARRAY_BUFFER, koseler.size() * sizeof(float), koseler.data());
        // The index buffer binding is stored in the bound vertex array, so it must follow
        // glBindVertexArray. yuzleri_ciz relies on this and binds nothing but the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.indis_tamponu);
        yukle(GL_ELEMENT_ARRAY_BUFFER, ag.ucgenler.size() * sizeof(std::uint32_t),
              ag.ucgenler.data());
        oznitelikler(2, 24);
        glBindVertexArray(p.kenar_dizisi);
        glBindBuffer(GL_ARRAY_BUFFER, p.kenar_tamponu);
        yukle(GL_ARRAY_BUFFER, kenarlar.size() * sizeof(float), kenarlar.data());
        oznitelikler(2, 24);
        glBindVertexArray(0);
        p.indis_sayisi = static_cast<std::int32_t>(ag.ucgenler.size());
        // Counts edge points, not segments, as glDrawArrays expects.
        p.kenar_kose_sayisi = static_cast<std::int32_t>(ag.kenarlar.size() / 3);
        p.renk = pc.renk;
        p.hayalet = pc.hayalet;
        c.gl_parcalar.push_back(p);
        pc.ag.reset();  // the renderer's share of the mesh ends with the upload
    }
    return true;
}

}  // namespace

namespace {

// Deletes the old buffer and returns its replacement, empty when there is no data or creation
// failed. `eski` is a copy, so the caller's own handle is stale after the call and must be
// overwritten with the result.
GlTampon degistir(GlTampon eski, std::span<const float> veri, int adet) {
    sil(eski);
    if (veri.empty()) return {};
    GlTampon t;
    if (!dizi_kur(t, veri, adet)) {
        sil(t);
        return {};
    }
    // Floats divided by floats per vertex: one thick line has 72 floats and 4 attributes, so 72 /
    // 12 = 6 corners.
    t.kose_sayisi = static_cast<std::int32_t>(static_cast<std::int32_t>(veri.size()) / (3 * adet));
    return t;
}

}  // namespace

GlTampon dinamik(GlTampon eski, std::span<const float> veri) { return degistir(eski, veri, 2); }

GlTampon bant_tamponu(GlTampon eski, std::span<const float> veri) {
    return degistir(eski, veri, 4);
}

// ============================================================================================
// 3. The paint routine and its passes
// ============================================================================================

namespace {

// Builds the four programs while the solid program is missing; false after a reported error.
bool programlari_kur(Cizici& c) {
    // The solid program stands for all four and is built first. If a later one fails, the next
    // call returns true here with that program still 0, which is why the passes check the others
    // themselves.
    if (c.yuz_programi != 0) return true;
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    // glGetString returns null on an error, so a null pointer is replaced before it is passed on.
    const Lehce lehce = lehce_bul(gl ? gl : "", glsl ? glsl : "");
    std::uint32_t* hedefler[4] = {&c.yuz_programi, &c.cizgi_programi, &c.kontur_programi,
                                  &c.bant_programi};
    const ProgramKaynagi* kaynaklar[4] = {&c.kaynaklar.yuz, &c.kaynaklar.cizgi,
                                          &c.kaynaklar.kontur, &c.kaynaklar.bant};
    for (int i = 0; i < 4; ++i) {
        auto p = program(lehce, *kaynaklar[i]);
        if (!p) {
            std::fprintf(stderr, "çizici: %s\n", p.hata().c_str());
            return false;
        }
        *hedefler[i] = *p;
    }
    return true;
}

void tekduze3(GLuint prog, const char* ad, const std::array<float, 3>& v) {
    // glUniform writes to the program in use, so `prog` must already be current. A location of -1
    // means the program has no such active uniform, and the value is skipped.
    const GLint yer = glGetUniformLocation(prog, ad);
    if (yer >= 0) glUniform3f(yer, v[0], v[1], v[2]);
}
void tekduze1(GLuint prog, const char* ad, float v) {
    const GLint yer = glGetUniformLocation(prog, ad);
    if (yer >= 0) glUniform1f(yer, v);
}
void matris(GLuint prog, const std::array<float, 16>& m) {
    // Sent without transposing, so the 16 floats must be in column-major order.
    const GLint yer = glGetUniformLocation(prog, "u_mvp");
    if (yer >= 0) glUniformMatrix4fv(yer, 1, GL_FALSE, m.data());
}

void yuzleri_ciz(const GlParca& p) {
    glBindVertexArray(p.yuz_dizisi);
    // The null pointer is offset 0 in the index buffer that the vertex array remembers.
    glDrawElements(GL_TRIANGLES, p.indis_sayisi, GL_UNSIGNED_INT, nullptr);
}

// One band buffer with the band program, widened in the current viewport's pixels.
void bantlari_ciz(const Cizici& c, const GlTampon& t, const std::array<float, 16>& mvp) {
    if (c.bant_programi == 0 || t.dizi == 0) return;
    // The viewport size is kept at 1 or more, so `u_ekran` never receives a zero, not even for a
    // collapsed view.
    GLint alan[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, alan);
    glUseProgram(c.bant_programi);
    matris(c.bant_programi, mvp);
    const GLint yer = glGetUniformLocation(c.bant_programi, "u_ekran");
    if (yer >= 0)
        glUniform2f(yer, static_cast<float>(std::max(alan[2], 1)),
                    static_cast<float>(std::max(alan[3], 1)));
    glBindVertexArray(t.dizi);
    glDrawArrays(GL_TRIANGLES, 0, t.kose_sayisi);
}

void gecisler(const Cizici& c, const std::array<float, 16>& mvp, const std::array<float, 3>& isik) {
    // 1. set-up
    glUseProgram(c.yuz_programi);
    // Uniform values stay with their program, so the ghost pass can return to this program later
    // without sending the matrix and light again.
    matris(c.yuz_programi, mvp);
    tekduze3(c.yuz_programi, "u_isik", isik);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth writing has to be on before the clear, because glClear respects the depth mask.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // Only depth is cleared, so the colours already painted stay. With the scissor test on, the
    // clear is limited to the scissor box.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the part faces slightly back so that the edges drawn at the same depth in step 5 win
    // the depth test.
    glPolygonOffset(1.0f, 1.0f);
    glDisable(GL_BLEND);

    // 2. opaque parts
    bool hayalet_var = false;
    for (const GlParca& p : c.gl_parcalar) {
        // Ghosts wait until everything opaque is drawn, since blending needs the colours behind
        // them to be there already.
        if (p.hayalet) {
            hayalet_var = true;
            continue;
        }
        tekduze3(c.yuz_programi, "u_renk", p.renk);
        tekduze1(c.yuz_programi, "u_alfa", 1.0f);
        yuzleri_ciz(p);
    }

    // 3. highlight
    glPolygonOffset(0.0f, -2.0f);
    // The negative offset pulls the highlight in front of the part face it covers, which was
    // pushed back.
    if (c.vurgu_tamponu.dizi != 0) {
        tekduze3(c.yuz_programi, "u_renk", kVurguRengi);
        glBindVertexArray(c.vurgu_tamponu.dizi);
        glDrawArrays(GL_TRIANGLES, 0, c.vurgu_tamponu.kose_sayisi);
    }

    // 4. analysis surface. A banded one is a result standing in the part's place: it lies back
    // like the part's faces, so that its mesh lines show in front of it even on a face seen
    // head-on. An unbanded one (condition faces) lies over the part's own faces.
    if (c.kontur_programi != 0 && c.kontur_tamponu.dizi != 0) {
        // Without this the surface keeps the highlight's forward offset, which is what an unbanded
        // one uses.
        if (c.kontur_bant > 0.5f) glPolygonOffset(1.0f, 1.0f);
        glUseProgram(c.kontur_programi);
        matris(c.kontur_programi, mvp);
        tekduze3(c.kontur_programi, "u_isik", isik);
        tekduze1(c.kontur_programi, "u_bant", c.kontur_bant);
        glBindVertexArray(c.kontur_tamponu.dizi);
        glDrawArrays(GL_TRIANGLES, 0, c.kontur_tamponu.kose_sayisi);
    }

    // 5. lines
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(c.cizgi_programi);
    matris(c.cizgi_programi, mvp);
    // Ghosts are not skipped here: their edges are drawn opaque and write depth like those of the
    // other parts.
    for (const GlParca& p : c.gl_parcalar) {
        glBindVertexArray(p.kenar_dizisi);
        glDrawArrays(GL_LINES, 0, p.kenar_kose_sayisi);
    }
    // An array name of 0 marks a buffer that was never filled or was emptied.
    for (const GlTampon* t : {&c.kontur_cizgi_tamponu, &c.cizgi_tamponu}) {
        if (t->dizi == 0) continue;
        glBindVertexArray(t->dizi);
        glDrawArrays(GL_LINES, 0, t->kose_sayisi);
    }
    // the selection's bands, in front of the highlight's fill
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The bands are triangles, so the fill offset applies to them; -4 places them nearer than the
    // highlight's -2.
    glPolygonOffset(0.0f, -4.0f);
    bantlari_ciz(c, c.kalin_tamponu, mvp);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // 6. ghosts
    if (hayalet_var) {
        // The line and band passes changed the current program, so the solid one has to be
        // selected again.
        glUseProgram(c.yuz_programi);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Ghosts are still tested against the opaque depth but do not write their own, so one
        // ghost cannot hide another drawn after it. At an alpha of 0.35, 65 percent of the colour
        // behind shows through.
        glDepthMask(GL_FALSE);
        for (const GlParca& p : c.gl_parcalar) {
            if (!p.hayalet) continue;
            tekduze3(c.yuz_programi, "u_renk", p.renk);
            tekduze1(c.yuz_programi, "u_alfa", 0.35f);
            yuzleri_ciz(p);
        }
        // Must be restored, or the depth clear of the next paint would have no effect.
        glDepthMask(GL_TRUE);
    }

    // 7. bands over everything
    if (c.ustte_tamponu.dizi != 0) {
        // Without the depth test these bands show through whatever lies in front of them.
        glDisable(GL_DEPTH_TEST);
        bantlari_ciz(c, c.ustte_tamponu, mvp);
        glEnable(GL_DEPTH_TEST);
    }
}

// Leaves the state the GUI's back end and later callbacks expect from us.
struct DurumBirakici {
    // As a destructor this also runs on the early returns of kilitli_boya, when programs or
    // buffers could not be made.
    ~DurumBirakici() {
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
    }
};

}  // namespace

namespace {

void kilitli_boya(Cizici& c, const std::array<float, 16>& mvp, const std::array<float, 3>& isik,
                  float olcek) {
    // Uploads whatever is pending, then draws. Returning here leaves the pending lists in place
    // for a later call.
    if (!programlari_kur(c)) return;
    // A pending list is taken and reset before its upload, so it is uploaded once. An empty list
    // differs from none: it clears the buffer, while none keeps the current one.
    if (c.bekleyen_kontur) {
        KonturListeleri listeler = std::move(*c.bekleyen_kontur);
        c.bekleyen_kontur.reset();
        kontur_yukle(c, std::move(listeler));
    }
    if (c.bekleyen_parcalar) {
        std::vector<ParcaCizimi> parcalar = std::move(*c.bekleyen_parcalar);
        c.bekleyen_parcalar.reset();
        // A failed part upload ends this paint; the lines, bands and highlight still pending wait
        // for the next one.
        if (!parcalari_yukle(c, std::move(parcalar))) return;
    }
    if (c.bekleyen_cizgiler) {
        const std::vector<float> veri = cizgi_verisi(*c.bekleyen_cizgiler);
        c.bekleyen_cizgiler.reset();
        c.cizgi_tamponu = dinamik(c.cizgi_tamponu, veri);
    }
    if (c.bekleyen_kalin_cizgiler) {
        const std::vector<KalinCizgi> cizgiler = std::move(*c.bekleyen_kalin_cizgiler);
        c.bekleyen_kalin_cizgiler.reset();
        // One list fills two buffers: lines tested against depth go to the first, those drawn over
        // everything to the second. The half widths are fixed with the scale of this call.
        c.kalin_tamponu = bant_tamponu(c.kalin_tamponu, kalin_cizgi_verisi(cizgiler, false, olcek));
        c.ustte_tamponu = bant_tamponu(c.ustte_tamponu, kalin_cizgi_verisi(cizgiler, true, olcek));
    }
    if (c.bekleyen_vurgu) {
        const std::vector<float> veri = std::move(*c.bekleyen_vurgu);
        c.bekleyen_vurgu.reset();
        c.vurgu_tamponu = dinamik(c.vurgu_tamponu, veri);
    }
    // gecisler uses these two programs without checking them; the contour and band programs are
    // checked where they are used.
    if (c.yuz_programi == 0 || c.cizgi_programi == 0) return;
    gecisler(c, mvp, isik);
}

}  // namespace

void boya(Korumali<Cizici>& cizici, const std::array<float, 16>& mvp,
          const std::array<float, 3>& isik, float olcek) {
    cizici.ile([&](Cizici& c) {
        // Declared before the drawing so that its destructor resets the state after it, still
        // inside the `ile` call.
        DurumBirakici birakici;
        kilitli_boya(c, mvp, isik, olcek);
    });
}

// ============================================================================================
// 4. The GUI's paint callback
// ============================================================================================

void imgui_geri_cagirimi(const ImDrawList* /*liste*/, const ImDrawCmd* komut) {
    const auto* b = static_cast<const Boyama*>(komut->UserCallbackData);
    // A command without data or without a renderer draws nothing and leaves the viewport and
    // scissor box unchanged.
    if (b == nullptr || !b->cizici) return;
    const ImDrawData* veri = ImGui::GetDrawData();
    ImVec2 olcek(1, 1), koken(0, 0);
    if (veri != nullptr) {
        olcek = veri->FramebufferScale;
        koken = veri->DisplayPos;
    }
    // The framebuffer height in pixels, needed because GL measures y from the bottom while the GUI
    // measures it from the top.
    const float tampon_boyu = (veri != nullptr ? veri->DisplaySize.y : 0.0f) * olcek.y;
    const auto [sol, ust, en, boy] = b->dikdortgen;
    // With a display height of 600, a scale of 2, the origin at 0, ust = 100 and boy = 300, the
    // lower edge is at 1200 - 400·2 = 400 and the height is 600 pixels.
    glViewport(static_cast<GLint>((sol - koken.x) * olcek.x),
               static_cast<GLint>(tampon_boyu - (ust - koken.y + boy) * olcek.y),
               static_cast<GLsizei>(en * olcek.x), static_cast<GLsizei>(boy * olcek.y));
    // ClipRect holds two corners, (x, y) and (z, w), so width and height are differences, and w,
    // the lower edge, gives the GL origin.
    const ImVec4 k = komut->ClipRect;
    glScissor(static_cast<GLint>((k.x - koken.x) * olcek.x),
              static_cast<GLint>(tampon_boyu - (k.w - koken.y) * olcek.y),
              static_cast<GLsizei>((k.z - k.x) * olcek.x),
              static_cast<GLsizei>((k.w - k.y) * olcek.y));
    // The vertical framebuffer scale also converts line thickness from points to pixels.
    boya(*b->cizici, b->mvp, b->isik, olcek.y);
}

}  // namespace cizici
