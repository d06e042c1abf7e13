// golgelendirici.cpp — shader sources, dialect rewrite and program building.
#include "gorunum/golgelendirici.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace cizici {

namespace {

// Edits the text in place from left to right; `kaynak` calls it once for each marker.
void hepsini_degistir(std::string& metin, std::string_view aranan, std::string_view yeni) {
    std::size_t konum = 0;
    while ((konum = metin.find(aranan, konum)) != std::string::npos) {
        metin.replace(konum, aranan.size(), yeni);
        // The search goes on behind the inserted text, so a replacement that itself contains the
        // searched text is not replaced again.
        konum += yeni.size();
    }
}

// Groups the dialects by syntax: these two declare `in`, `out` and their own fragment output, the
// other two use `attribute`, `varying` and `gl_FragColor`.
bool modern(Lehce l) { return l == Lehce::Glsl140 || l == Lehce::Es300; }
bool gomulu(Lehce l) { return l == Lehce::Es100 || l == Lehce::Es300; }

// The number of a version text such as "4.50", "1.20 NVIDIA", "3.00": major·100 + minor.
int surum_sayisi(std::string_view metin) {
    // Any words before the first digit are skipped. A text without a digit ends at 0, which
    // `lehce_bul` then maps to the older dialect of its family.
    std::size_t i = 0;
    while (i < metin.size() && (metin[i] < '0' || metin[i] > '9')) ++i;
    int ana = 0, alt = 0, alt_hane = 0;
    while (i < metin.size() && metin[i] >= '0' && metin[i] <= '9')
        ana = ana * 10 + (metin[i++] - '0');
    if (i < metin.size() && metin[i] == '.') {
        ++i;
        // At most two digits of the minor number are read, so that it stays below 100 and cannot
        // run into the major part: "4.501" still gives 450.
        while (i < metin.size() && metin[i] >= '0' && metin[i] <= '9' && alt_hane < 2) {
            alt = alt * 10 + (metin[i++] - '0');
            ++alt_hane;
        }
        // A single digit counts as tens, so "3.1" gives 310 and compares correctly with a text
        // written as "3.10".
        if (alt_hane == 1) alt *= 10;
    }
    return ana * 100 + alt;
}

// Shader and program logs are read through different GL calls, so the flag must match the kind of
// object. An object without a log gives an empty text.
std::string bilgi_gunlugu(GLuint nesne, bool program_mi) {
    GLint uzunluk = 0;
    if (program_mi)
        glGetProgramiv(nesne, GL_INFO_LOG_LENGTH, &uzunluk);
    else
        glGetShaderiv(nesne, GL_INFO_LOG_LENGTH, &uzunluk);
    if (uzunluk <= 0) return {};
    std::string gunluk(static_cast<std::size_t>(uzunluk), '\0');
    GLsizei yazilan = 0;
    if (program_mi)
        glGetProgramInfoLog(nesne, uzunluk, &yazilan, gunluk.data());
    else
        glGetShaderInfoLog(nesne, uzunluk, &yazilan, gunluk.data());
    // The length GL reports includes the closing zero byte, the written count does not. Cutting to
    // the written count keeps that byte out of the error text.
    gunluk.resize(static_cast<std::size_t>(yazilan > 0 ? yazilan : 0));
    return gunluk;
}

// --- the sources -----------------------------------------------------------------------------

constexpr const char* kNormalKose = R"(
IN vec3 a_konum;
IN vec3 a_normal;
uniform mat4 u_mvp;
OUT vec3 v_normal;
void main() {
    v_normal = a_normal;
    gl_Position = u_mvp * vec4(a_konum, 1.0);
}
)";

// The normal is turned towards the viewer on back faces, so both sides of an open surface are lit.
// Brightness runs from 0.30 of the colour for a face edge-on to the light up to the full colour
// plus a 0.25 highlight when the light meets it squarely.
constexpr const char* kYuzParca = R"(
precision mediump float;
IN vec3 v_normal;
uniform vec3 u_renk;
uniform vec3 u_isik;
uniform float u_alfa;
FRAGOUT
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -u_isik), 0.0);
    float s = pow(d, 40.0) * 0.25;
    FRAGCOLOR = vec4(u_renk * (0.30 + 0.70 * d) + vec3(s, s, s), u_alfa);
}
)";

constexpr const char* kCizgiKose = R"(
IN vec3 a_konum;
IN vec3 a_renk;
uniform mat4 u_mvp;
OUT vec3 v_renk;
void main() {
    v_renk = a_renk;
    gl_Position = u_mvp * vec4(a_konum, 1.0);
}
)";

// Serves the line and the band program alike: both vertex stages hand over just `v_renk`.
constexpr const char* kCizgiParca = R"(
precision mediump float;
IN vec3 v_renk;
FRAGOUT
void main() {
    FRAGCOLOR = vec4(v_renk, 1.0);
}
)";

constexpr const char* kKonturKose = R"(
IN vec3 a_konum;
IN vec3 a_normal;
IN vec3 a_renk;
uniform mat4 u_mvp;
OUT vec3 v_normal;
OUT vec3 v_renk;
void main() {
    v_normal = a_normal;
    v_renk = a_renk;
    gl_Position = u_mvp * vec4(a_konum, 1.0);
}
)";

// With `u_bant` above 0.5 the red channel is read as a value from 0 to 1 and cut into that many
// flat steps. For 5 bands a value of 0.5 gives step 2, t = 0.5 and the colour (0.5, 1, 0.5); a
// value of 1 would give step 5 and is held at 4. Otherwise the vertex colour is used as it is.
constexpr const char* kKonturParca = R"(
precision mediump float;
IN vec3 v_normal;
IN vec3 v_renk;
uniform vec3 u_isik;
uniform float u_bant;
FRAGOUT
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -u_isik), 0.0);
    vec3 c = v_renk;
    if (u_bant > 0.5) {
        float k = min(floor(v_renk.x * u_bant), u_bant - 1.0);
        float t = k / (u_bant - 1.0);
        c = clamp(vec3(1.5 - abs(4.0 * t - 3.0), 1.5 - abs(4.0 * t - 2.0),
                       1.5 - abs(4.0 * t - 1.0)), 0.0, 1.0);
    }
    FRAGCOLOR = vec4(c * (0.45 + 0.55 * d), 1.0);
}
)";

// A band: the segment's two ends in clip space, an end behind the eye moved along the segment to
// just in front of it (both behind: nothing), the vertex pushed across the screen direction by
// `a_ek.x` (side) times `a_ek.y` (half width, pixels) and past its end by the same half width
// (square ends, so that consecutive segments of a curve join without gaps).
constexpr const char* kBantKose = R"(
IN vec3 a_konum;
IN vec3 a_diger;
IN vec3 a_renk;
IN vec3 a_ek;
uniform mat4 u_mvp;
uniform vec2 u_ekran;
OUT vec3 v_renk;
void main() {
    v_renk = a_renk;
    vec4 p = u_mvp * vec4(a_konum, 1.0);
    vec4 q = u_mvp * vec4(a_diger, 1.0);
    float yakin = 1e-5;
    if (p.w < yakin && q.w < yakin) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    if (p.w < yakin) p = mix(p, q, (yakin - p.w) / (q.w - p.w));
    if (q.w < yakin) q = mix(q, p, (yakin - q.w) / (p.w - q.w));
    vec2 yari = 0.5 * u_ekran;
    vec2 a = p.xy / p.w * yari;
    vec2 b = q.xy / q.w * yari;
    vec2 d = b - a;
    float n = length(d);
    d = n > 1e-6 ? d / n : vec2(1.0, 0.0);
    vec2 kay = (vec2(-d.y, d.x) * a_ek.x - d) * a_ek.y;
    gl_Position = vec4((a + kay) / yari * p.w, p.z, p.w);
}
)";

}  // namespace

// The family comes from the GL version text, the level from the GLSL text. Desktop "3.30" gives
// 330 and so the 1.40 dialect, while "OpenGL ES GLSL ES 1.00" gives 100 and the ES 1.00 dialect.
Lehce lehce_bul(std::string_view gl_surumu, std::string_view glsl_surumu) {
    const bool es = gl_surumu.find("OpenGL ES") != std::string_view::npos;
    constexpr std::string_view onek = "OpenGL ES GLSL ES ";
    if (glsl_surumu.substr(0, onek.size()) == onek) glsl_surumu.remove_prefix(onek.size());
    const int sayi = surum_sayisi(glsl_surumu);
    if (es) return sayi >= 300 ? Lehce::Es300 : Lehce::Es100;
    return sayi >= 140 ? Lehce::Glsl140 : Lehce::Glsl120;
}

// The version line is put in front last, because GLSL accepts nothing but white space and comments
// before it.
std::string kaynak(Lehce lehce, std::string_view notr, bool parca_asamasi) {
    std::string surum;
    switch (lehce) {
    case Lehce::Glsl120:
        surum = "#version 120\n\n";
        break;
    case Lehce::Glsl140:
        surum = "#version 140\n\n";
        break;
    case Lehce::Es100:
        surum = "#version 100\n\n";
        break;
    case Lehce::Es300:
        surum = "#version 300 es\n\n";
        break;
    }
    std::string metin(notr);
    // ES fragment stages have no default precision for floats and need the statement; GLSL 1.20
    // does not know it, so desktop sources lose it.
    if (!gomulu(lehce)) hepsini_degistir(metin, "precision mediump float;", "");
    if (modern(lehce)) {
        // "FRAGOUT" also ends in OUT, but a line break follows it instead of a space, so the
        // replacement of "OUT " passes over it and the order of these steps does no harm.
        hepsini_degistir(metin, "IN ", "in ");
        hepsini_degistir(metin, "OUT ", "out ");
        hepsini_degistir(metin, "FRAGOUT", "out vec4 renk_cikti;");
        hepsini_degistir(metin, "FRAGCOLOR", "renk_cikti");
    } else {
        // In the older dialects an input has two names: the vertex stage reads attributes, the
        // fragment stage reads the varyings that the vertex stage wrote. Hence the stage flag.
        hepsini_degistir(metin, "IN ", parca_asamasi ? "varying " : "attribute ");
        hepsini_degistir(metin, "OUT ", "varying ");
        hepsini_degistir(metin, "FRAGOUT", "");
        hepsini_degistir(metin, "FRAGCOLOR", "gl_FragColor");
    }
    return surum + metin;
}

// Built once, on the first call, and shared by reference afterwards. The attribute lists must keep
// the order of the vertex buffer layouts, since the position in the list becomes the slot number.
const ProgramKaynaklari& varsayilan_kaynaklar() {
    static const ProgramKaynaklari kaynaklar{
        {kNormalKose, kYuzParca, {"a_konum", "a_normal"}},
        {kCizgiKose, kCizgiParca, {"a_konum", "a_renk"}},
        {kKonturKose, kKonturParca, {"a_konum", "a_normal", "a_renk"}},
        {kBantKose, kCizgiParca, {"a_konum", "a_diger", "a_renk", "a_ek"}},
    };
    return kaynaklar;
}

// On success the caller owns the returned program object; on each error path everything created so
// far is deleted first.
Netice<std::uint32_t> program(Lehce lehce, const ProgramKaynagi& kaynaklar) {
    const GLuint prog = glCreateProgram();
    if (prog == 0) return Hata{std::string("program nesnesi oluşturulamadı")};
    const std::string metinler[2] = {kaynak(lehce, kaynaklar.kose, false),
                                     kaynak(lehce, kaynaklar.parca, true)};
    const GLenum asamalar[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    GLuint golgeler[2] = {0, 0};
    // Entries still 0 were never created and are skipped. A shader that is already attached is
    // only marked by its deletion and goes away with the program.
    auto temizle = [&] {
        for (GLuint g : golgeler)
            if (g != 0) glDeleteShader(g);
        glDeleteProgram(prog);
    };
    for (int i = 0; i < 2; ++i) {
        golgeler[i] = glCreateShader(asamalar[i]);
        if (golgeler[i] == 0) {
            temizle();
            return Hata{std::string("gölgelendirici nesnesi oluşturulamadı")};
        }
        const char* metin = metinler[i].c_str();
        glShaderSource(golgeler[i], 1, &metin, nullptr);
        glCompileShader(golgeler[i]);
        GLint durum = GL_FALSE;
        glGetShaderiv(golgeler[i], GL_COMPILE_STATUS, &durum);
        if (durum != GL_TRUE) {
            // The log is fetched before the clean-up deletes the shader. The rewritten source is
            // added because the line numbers in the log refer to it and not to the neutral text.
            std::string hata =
                "gölgelendirici: " + bilgi_gunlugu(golgeler[i], false) + "\n" + metinler[i];
            temizle();
            return Hata{std::move(hata)};
        }
        glAttachShader(prog, golgeler[i]);
    }
    // Locations bound by name take effect at the next link, so this must come before
    // `glLinkProgram`. For the line program `a_konum` gets slot 0 and `a_renk` slot 1.
    for (std::size_t i = 0; i < kaynaklar.oznitelikler.size(); ++i)
        glBindAttribLocation(prog, static_cast<GLuint>(i), kaynaklar.oznitelikler[i].c_str());
    glLinkProgram(prog);
    GLint durum = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &durum);
    if (durum != GL_TRUE) {
        std::string hata = "program: " + bilgi_gunlugu(prog, true);
        temizle();
        return Hata{std::move(hata)};
    }
    // A linked program keeps its own executable, so the shader objects can be released here
    // without affecting it.
    for (GLuint g : golgeler) {
        glDetachShader(prog, g);
        glDeleteShader(g);
    }
    return static_cast<std::uint32_t>(prog);
}

}  // namespace cizici
