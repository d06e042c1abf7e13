// cizim.h — the drawing editor's state: a 2D drawing with its layers, line types and text
// styles, and its own undo and redo stacks. The session only creates it with its defaults;
// nothing reads it yet.
#pragma once

#include <array>
#include <string>
#include <vector>

struct CizimCizgiTipi {
    std::string ad, aciklama;
    std::vector<double> desen;  // dash lengths; negative values are gaps
    bool operator==(const CizimCizgiTipi&) const = default;
};
struct CizimKatmani {
    std::string ad, cizgi_tipi;
    bool operator==(const CizimKatmani&) const = default;
};
struct CizimYaziStili {
    std::string ad, yazi_tipi;
    bool operator==(const CizimYaziStili&) const = default;
};
struct Cizim {
    std::string gecerli_katman;
    std::vector<CizimKatmani> katmanlar;
    std::vector<CizimCizgiTipi> cizgi_tipleri;
    std::vector<CizimYaziStili> yazi_stilleri;
    std::vector<std::string> bloklar;
    std::vector<std::string> ogeler;
    std::array<double, 5> olculer{};
    bool operator==(const Cizim&) const = default;

    // Adds a line type unless one of the same name (ASCII case ignored) exists already.
    void cizgi_tipi_ekle(CizimCizgiTipi tip);
    static Cizim varsayilan();
};
struct CizimDuzenleyici {
    Cizim cizim = Cizim::varsayilan();
    std::vector<Cizim> geri, ileri;
};
