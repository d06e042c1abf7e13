// golgelendirici.h — the scene renderer's four shader programs: their dialect-neutral sources,
// the rewrite of a source into the dialect of the current OpenGL context, and building a program.
//
// A neutral source begins with a line break and marks, in capitals, every input declaration
// with "IN ", every vertex output with "OUT ", the place of a fragment output declaration with
// a line "FRAGOUT" and the target of the final colour with "FRAGCOLOR"; every fragment source
// holds "precision mediump float;" right after its leading line break. The markers are replaced
// as plain text, so no identifier may end in "IN " or "OUT ".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "netice.h"

namespace cizici {

// The shading language of a context: desktop GLSL 1.20 / 1.40, GLSL ES 1.00 / 3.00.
enum class Lehce : std::uint8_t { Glsl120, Glsl140, Es100, Es300 };

// The dialect of a context from its GL_VERSION and GL_SHADING_LANGUAGE_VERSION texts.
Lehce lehce_bul(std::string_view gl_surumu, std::string_view glsl_surumu);

// The neutral source rewritten for the dialect: the version line, an empty line, the source.
std::string kaynak(Lehce lehce, std::string_view notr, bool parca_asamasi);

// One program: vertex and fragment source and its attributes in slot order.
struct ProgramKaynagi {
    std::string kose;
    std::string parca;
    std::vector<std::string> oznitelikler;
};

// The solid (faces, highlight, ghosts), line, contour and band (selection lines of a width)
// programs.
struct ProgramKaynaklari {
    ProgramKaynagi yuz;
    ProgramKaynagi cizgi;
    ProgramKaynagi kontur;
    ProgramKaynagi bant;
};
const ProgramKaynaklari& varsayilan_kaynaklar();

// Compiles both stages in the dialect, binds the attribute locations in list order, links.
// Errors: "gölgelendirici: {log}\n{rewritten source}", "program: {log}", or the GL layer's
// text when an object cannot be created. Needs a current context.
Netice<std::uint32_t> program(Lehce lehce, const ProgramKaynagi& kaynaklar);

}  // namespace cizici
