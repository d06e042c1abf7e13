// tanim.h — an analysis as the user defines it and the document stores it: kind, analysed part,
// material, supports/loads/thermal conditions, mesh settings and mode count; the built-in
// material library, the validation every solve passes, and the analysis JSON.
//
// All types are plain values: copies are deep, == compares every field (numbers by value, so
// 0.0 == -0.0 and a NaN makes its owner unequal to everything, itself included).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "json.h"
#include "netice.h"

namespace tanim {

enum class AnalizTuru : uint8_t { statik, modal, isil, burkulma };

// Display name of a kind ("Doğrusal statik", ...).
std::string_view ad(AnalizTuru tur);

// An isotropic linear material. Units: MPa, kg/m³, W/(m·K).
struct Malzeme {
    std::string ad;
    double e = 0.0;           // modulus of elasticity
    double nu = 0.0;          // Poisson's ratio
    double yogunluk = 0.0;    // density
    double akma = 0.0;        // yield strength
    double iletkenlik = 0.0;  // thermal conductivity

    // A fresh list of the twelve built-in materials; row 0 is the default of a new analysis.
    static std::vector<Malzeme> kutuphane();

    bool operator==(const Malzeme&) const = default;
};

// Mesh settings. boyut <= 0 means automatic; incelik 1 (coarse) to 5 (fine).
struct AgAyari {
    double boyut = 0.0;
    uint8_t incelik = 3;

    bool operator==(const AgAyari&) const = default;
};

using Vektor = std::array<double, 3>;
using Yuzler = std::vector<uint32_t>;  // 1-based face numbers of the analysed part's body

// The kinds of a condition, in the order of Kosul::Cesit.
enum class KosulTuru : uint8_t { Sabit, Kayar, Kuvvet, Basinc, Yercekimi, Sicaklik, IsiAkisi, Tasinim, IsiUretimi };

// Display name of a condition kind ("Ankastre mesnet", ...).
std::string_view ad(KosulTuru tur);
// Whether a condition of kind k may stand in an analysis of kind a.
bool izinli(KosulTuru k, AnalizTuru a);

// One support, load or thermal condition. Units: N, MPa, m/s², °C, W/m², W/m³, W/(m²·K).
struct Kosul {
    struct Sabit {  // clamped support
        Yuzler yuzler;
        bool operator==(const Sabit&) const = default;
    };
    struct Kayar {  // frictionless support
        Yuzler yuzler;
        bool operator==(const Kayar&) const = default;
    };
    struct Kuvvet {  // total force shared by the faces
        Yuzler yuzler;
        Vektor f{};
        bool operator==(const Kuvvet&) const = default;
    };
    struct Basinc {  // positive pushes onto the surface
        Yuzler yuzler;
        double p = 0.0;
        bool operator==(const Basinc&) const = default;
    };
    struct Yercekimi {  // acceleration of the whole body
        Vektor g{};
        bool operator==(const Yercekimi&) const = default;
    };
    struct Sicaklik {  // prescribed surface temperature
        Yuzler yuzler;
        double t = 0.0;
        bool operator==(const Sicaklik&) const = default;
    };
    struct IsiAkisi {  // heat flux through the faces
        Yuzler yuzler;
        double q = 0.0;
        bool operator==(const IsiAkisi&) const = default;
    };
    struct Tasinim {  // convection
        Yuzler yuzler;
        double h = 0.0;
        double t_ortam = 0.0;
        bool operator==(const Tasinim&) const = default;
    };
    struct IsiUretimi {  // heat generated per volume in the whole body
        double q = 0.0;
        bool operator==(const IsiUretimi&) const = default;
    };
    using Cesit = std::variant<Sabit, Kayar, Kuvvet, Basinc, Yercekimi, Sicaklik, IsiAkisi, Tasinim, IsiUretimi>;

    Cesit cesit;

    Kosul() = default;
    template <class T, class = std::enable_if_t<std::is_constructible_v<Cesit, T&&> &&
                                                !std::is_same_v<std::decay_t<T>, Kosul>>>
    Kosul(T&& c) : cesit(std::forward<T>(c)) {}

    KosulTuru tur() const { return static_cast<KosulTuru>(cesit.index()); }
    std::string_view ad() const { return tanim::ad(tur()); }
    // The face list, or nullptr for gravity and heat generation.
    const Yuzler* yuzler() const;
    Yuzler* yuzler();

    bool operator==(const Kosul&) const = default;
};

struct Analiz {
    uint64_t kimlik = 0;  // from the document's id counter
    std::string ad;
    AnalizTuru tur = AnalizTuru::statik;
    uint64_t parca = 0;  // id of the analysed part
    Malzeme malzeme;
    std::vector<Kosul> kosullar;
    AgAyari ag;
    uint32_t mod_sayisi = 6;  // modal and buckling only

    // A new analysis: the kind's display name, material row 0, no conditions, automatic mesh
    // size, fineness 3, 6 modes.
    static Analiz yeni(uint64_t kimlik, AnalizTuru tur, uint64_t parca);

    // The first rule the analysis breaks, as one Turkish sentence.
    Netice<void> denetle() const;

    bool operator==(const Analiz&) const = default;
};

// ---- JSON ----------------------------------------------------------------------------------

// Appends the compact JSON object of one analysis (or one condition); nothing before or after.
void json_yaz(const Analiz& a, std::string& tampon);
void json_yaz(const Kosul& k, std::string& tampon);

// Reads one value; used by the list readers below and by the document reader.
Netice<void> oku(jsonk::Deger d, Analiz& hedef);
Netice<void> oku(jsonk::Deger d, Kosul& hedef);
Netice<void> oku(jsonk::Deger d, Malzeme& hedef);
Netice<void> oku(jsonk::Deger d, AgAyari& hedef);
Netice<void> oku(jsonk::Deger d, AnalizTuru& hedef);  // "statik" or {"statik": null}

// Reads a JSON array of analyses; on failure nothing is returned.
Netice<std::vector<Analiz>> analizleri_oku(jsonk::Deger d);
// The same for a text holding exactly that array.
Netice<std::vector<Analiz>> analizleri_oku(std::string_view metin);

}  // namespace tanim
