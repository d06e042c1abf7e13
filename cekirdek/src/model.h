// model.h — the document a user edits, saves and undoes.
//
// Index
//   1. Sketch types: Nokta, Eksen, TaslakOge, Taslak (profile record stream, display segments)
//   2. Feature kinds: Islem, Yon, Tur
//   3. Document records: Ozellik, Parca, AnalizSonucu, Belge
//   4. Finiteness check
//   5. Document JSON: feature-list writer, document writer and reader
//
// Units: lengths in millimetres, angles in degrees (the profile record stream carries radians).
// Every record has value semantics; the imported bodies and stored results are immutable byte
// buffers shared by reference counting, so copies of a document share them.
//
// Name clashes, spelled out: `TaslakOge::Cizgi` is the sketch line, `TaslakOge::Dikdortgen` the
// sketch rectangle; the drawing tools of the sketch editor and its coloured 3D segment live in
// taslak_duzenleyici.h. `DogrusalDesen::yon` is a vector, `Ekstruzyon::yon` the `Yon` enum;
// `ozellik` of a pattern is a feature id, `Parca::ozellikler` the feature list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "json.h"
#include "netice.h"
#include "tanim.h"

namespace model {

// ============================================================================================
// 1. Sketch types
// ============================================================================================

// A point of a sketch in the coordinates of its plane: model point = o + u·x + v·(n × x).
struct Nokta {
    double u = 0.0;
    double v = 0.0;
    bool operator==(const Nokta&) const = default;
};

// Three doubles in model coordinates.
using Vektor = std::array<double, 3>;
// Two doubles in the coordinates of a sketch plane: along x and along n × x.
using DuzlemCifti = std::array<double, 2>;

// Placement frame: origin, normal (main direction) and x direction. The default is the XY plane.
struct Eksen {
    Vektor o{0.0, 0.0, 0.0};
    Vektor n{0.0, 0.0, 1.0};
    Vektor x{1.0, 0.0, 0.0};
    bool operator==(const Eksen&) const = default;
};

// The six element records; use them through `TaslakOge::Cizgi` etc.
namespace taslak_ogeleri {

struct Cizgi {  // straight line from a to b
    Nokta a, b;
    bool operator==(const Cizgi&) const = default;
};
struct Yay {  // arc around m, counter-clockwise from bas to bit (degrees); bas == bit: full circle
    Nokta m;
    double r = 0.0, bas = 0.0, bit = 0.0;
    bool operator==(const Yay&) const = default;
};
struct Daire {  // full circle
    Nokta m;
    double r = 0.0;
    bool operator==(const Daire&) const = default;
};
struct Dikdortgen {  // axis-parallel rectangle with opposite corners a and b
    Nokta a, b;
    bool operator==(const Dikdortgen&) const = default;
};
struct Cokgen {  // regular polygon, circumradius r, first corner at angle aci
    Nokta m;
    double r = 0.0;
    std::uint32_t kenar = 0;
    double aci = 0.0;
    bool operator==(const Cokgen&) const = default;
};
struct Kanal {  // slot around the segment a–b, full width genislik
    Nokta a, b;
    double genislik = 0.0;
    bool operator==(const Kanal&) const = default;
};

}  // namespace taslak_ogeleri

// One sketch element: a closed tagged union of six variants; the ordinal is the variant index.
struct TaslakOge {
    using Cizgi = taslak_ogeleri::Cizgi;
    using Yay = taslak_ogeleri::Yay;
    using Daire = taslak_ogeleri::Daire;
    using Dikdortgen = taslak_ogeleri::Dikdortgen;
    using Cokgen = taslak_ogeleri::Cokgen;
    using Kanal = taslak_ogeleri::Kanal;
    using Deger = std::variant<Cizgi, Yay, Daire, Dikdortgen, Cokgen, Kanal>;

    // The JSON tag words, in ordinal order.
    static constexpr std::array<std::string_view, 6> kelimeler{
        "Cizgi", "Yay", "Daire", "Dikdortgen", "Cokgen", "Kanal"};

    Deger deger;

    TaslakOge() = default;
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, TaslakOge> && std::is_constructible_v<Deger, T &&>)
    TaslakOge(T&& t) : deger(std::forward<T>(t)) {}

    std::size_t sira() const { return deger.index(); }
    template <class T> const T* al() const { return std::get_if<T>(&deger); }
    template <class T> T* al() { return std::get_if<T>(&deger); }
    bool operator==(const TaslakOge&) const = default;
};

// A display segment in sketch coordinates.
struct DogruParcasi {
    Nokta a, b;
    bool operator==(const DogruParcasi&) const = default;
};

// The polygon side count beyond which drawing and encoding stop adding sides.
inline constexpr std::uint32_t kEnFazlaKenar = 1000;

struct Taslak {
    Eksen duzlem;
    std::vector<TaslakOge> ogeler;
    bool operator==(const Taslak&) const = default;

    // The profile record stream of the elements, in list order. Records:
    //   1, ua, va, ub, vb           line
    //   2, cu, cv, r, a0, a1        arc, counter-clockwise from a0 to a1 (radians)
    //   3, cu, cv, r                full circle
    // Checks nothing; a polygon is encoded with 3 sides below 4 and at most kEnFazlaKenar sides.
    static std::vector<double> profil_verisi(std::span<const TaslakOge> ogeler);

    // The straight segments with which one element is drawn (arcs and circles as chords).
    // Bounded: an arc has at most 1000 segments, and none when its angles are not finite.
    static std::vector<DogruParcasi> cizgiler(const TaslakOge& oge);
};

// ============================================================================================
// 2. Feature kinds
// ============================================================================================

// Boolean operation of a tool solid; the ordinal is the operation code of the kernel's Boolean.
enum class Islem : std::uint8_t { Ekle = 0, Cikar = 1, Kesisim = 2 };
inline constexpr std::array<std::string_view, 3> kIslemKelimeleri{"Ekle", "Cikar", "Kesisim"};

// Direction of an extrusion relative to its sketch plane.
enum class Yon : std::uint8_t { Normal = 0, Ters = 1, Simetrik = 2 };
inline constexpr std::array<std::string_view, 3> kYonKelimeleri{"Normal", "Ters", "Simetrik"};

// Edge or face numbers (1-based) of the body as the earlier features leave it.
using NumaraListesi = std::vector<std::int32_t>;

// The parameter records of the feature kinds; use them through `Tur::Kutu` etc. (They live
// outside `Tur` so that their member initialisers are usable where the variant is declared.)
namespace ozellik_turleri {

struct Kutu {
    Eksen konum;
    double en = 0.0, boy = 0.0, yukseklik = 0.0;
    Islem islem = Islem::Ekle;
    bool operator==(const Kutu&) const = default;
};
struct Silindir {
    Eksen konum;
    double yaricap = 0.0, yukseklik = 0.0;
    Islem islem = Islem::Ekle;
    bool operator==(const Silindir&) const = default;
};
struct Koni {
    Eksen konum;
    double r1 = 0.0, r2 = 0.0, yukseklik = 0.0;
    Islem islem = Islem::Ekle;
    bool operator==(const Koni&) const = default;
};
struct Kure {
    Eksen konum;
    double yaricap = 0.0;
    Islem islem = Islem::Ekle;
    bool operator==(const Kure&) const = default;
};
struct Simit {
    Eksen konum;
    double buyuk = 0.0, kucuk = 0.0;
    Islem islem = Islem::Ekle;
    bool operator==(const Simit&) const = default;
};
struct Ekstruzyon {
    Taslak taslak;
    double mesafe = 0.0;
    Yon yon = Yon::Normal;  // the enum, not a vector
    Islem islem = Islem::Ekle;
    bool operator==(const Ekstruzyon&) const = default;
};
struct Dondurme {
    Taslak taslak;
    DuzlemCifti eksen_nokta{};
    DuzlemCifti eksen_yon{};
    double aci = 0.0;
    Islem islem = Islem::Ekle;
    bool operator==(const Dondurme&) const = default;
};
struct Delik {
    Eksen duzlem;
    double x = 0.0, y = 0.0, cap = 0.0, derinlik = 0.0;
    bool operator==(const Delik&) const = default;
};
struct Radyus {
    double yaricap = 0.0;
    NumaraListesi kenarlar;
    bool operator==(const Radyus&) const = default;
};
struct Pah {
    double mesafe = 0.0;
    NumaraListesi kenarlar;
    bool operator==(const Pah&) const = default;
};
struct Kabuk {
    double kalinlik = 0.0;
    NumaraListesi yuzler;
    bool operator==(const Kabuk&) const = default;
};
struct DogrusalDesen {
    Vektor yon{};  // a vector, not the Yon enum
    double aralik = 0.0;
    std::uint32_t adet = 0;
    std::optional<std::uint64_t> ozellik;  // id of the repeated feature; none: the whole body
    bool operator==(const DogrusalDesen&) const = default;
};
struct DaireselDesen {
    Vektor nokta{};
    Vektor eksen{};
    std::uint32_t adet = 0;
    double toplam_aci = 0.0;
    std::optional<std::uint64_t> ozellik;
    bool operator==(const DaireselDesen&) const = default;
};
struct Ayna {
    Eksen duzlem;
    bool operator==(const Ayna&) const = default;
};
struct Tasi {
    Vektor oteleme{};
    Vektor eksen{};
    double aci = 0.0;
    bool operator==(const Tasi&) const = default;
};
struct IceAktarilan {
    std::uint64_t ek = 0;  // position in Belge::ekler
    std::string kaynak;
    bool operator==(const IceAktarilan&) const = default;
};

}  // namespace ozellik_turleri

// The kind of a feature with its parameters: a closed tagged union of 16 kinds. Copies are deep
// (sketch, edge or face list and source name included) and share nothing with their source.
struct Tur {
    using Kutu = ozellik_turleri::Kutu;
    using Silindir = ozellik_turleri::Silindir;
    using Koni = ozellik_turleri::Koni;
    using Kure = ozellik_turleri::Kure;
    using Simit = ozellik_turleri::Simit;
    using Ekstruzyon = ozellik_turleri::Ekstruzyon;
    using Dondurme = ozellik_turleri::Dondurme;
    using Delik = ozellik_turleri::Delik;
    using Radyus = ozellik_turleri::Radyus;
    using Pah = ozellik_turleri::Pah;
    using Kabuk = ozellik_turleri::Kabuk;
    using DogrusalDesen = ozellik_turleri::DogrusalDesen;
    using DaireselDesen = ozellik_turleri::DaireselDesen;
    using Ayna = ozellik_turleri::Ayna;
    using Tasi = ozellik_turleri::Tasi;
    using IceAktarilan = ozellik_turleri::IceAktarilan;
    using Deger = std::variant<Kutu, Silindir, Koni, Kure, Simit, Ekstruzyon, Dondurme, Delik,
                               Radyus, Pah, Kabuk, DogrusalDesen, DaireselDesen, Ayna, Tasi,
                               IceAktarilan>;

    // The JSON tag words, in declaration order.
    static constexpr std::array<std::string_view, 16> kelimeler{
        "Kutu",  "Silindir", "Koni",  "Kure",          "Simit",         "Ekstruzyon", "Dondurme", "Delik",
        "Radyus", "Pah",     "Kabuk", "DogrusalDesen", "DaireselDesen", "Ayna",       "Tasi",     "IceAktarilan"};

    Deger deger;

    Tur() = default;
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, Tur> && std::is_constructible_v<Deger, T &&>)
    Tur(T&& t) : deger(std::forward<T>(t)) {}

    std::size_t sira() const { return deger.index(); }
    std::string_view kelime() const { return kelimeler[deger.index()]; }
    template <class T> const T* al() const { return std::get_if<T>(&deger); }
    template <class T> T* al() { return std::get_if<T>(&deger); }
    bool operator==(const Tur&) const = default;
};

// ============================================================================================
// 3. Document records
// ============================================================================================

// An immutable byte buffer shared by reference counting (imported bodies, result blobs).
using Baytlar = std::vector<std::uint8_t>;
using PaylasilanBaytlar = std::shared_ptr<const Baytlar>;

struct Ozellik {
    std::uint64_t kimlik = 0;
    std::string ad;
    bool bastirildi = false;  // regeneration skips a suppressed feature
    Tur tur;
    bool operator==(const Ozellik&) const = default;
};

struct Parca {
    std::uint64_t kimlik = 0;
    std::string ad;
    std::array<float, 3> renk{};  // red, green, blue, each 0 to 1
    bool gorunur = true;
    std::vector<Ozellik> ozellikler;  // in regeneration order
    bool operator==(const Parca&) const = default;
};

// One stored analysis result.
struct AnalizSonucu {
    PaylasilanBaytlar veri;    // the result blob
    std::uint64_t analiz = 0;  // id of the analysis that produced it
    std::uint64_t imza = 0;    // input signature it was computed from
};

// The text "mm": the length unit label, and the value of `birim` when the JSON lacks it.
std::string mm();

// The bound of the ids that the document counter hands out to parts, features and analyses:
// every id is at least 1 and below 2^53 (so that it is exact wherever it meets a double), and
// the counter never passes it.
inline constexpr std::uint64_t kKimlikSiniri = std::uint64_t{1} << 53;

// The document. The first six fields are the members of the document JSON; the imported bodies
// (inflated or kept compressed) and the stored results travel in binary sections of their own.
struct Belge {
    std::uint32_t surum = 1;  // written and read back unchanged
    std::string ad = "Adsız";
    std::string birim = mm();  // a label only: every length is in millimetres
    std::vector<Parca> parcalar;  // in model-tree order
    std::uint64_t sonraki_kimlik = 1;  // the next id for a part, feature or analysis
    std::vector<tanim::Analiz> analizler;
    std::vector<PaylasilanBaytlar> ekler;  // imported bodies (binary BREP); IceAktarilan::ek indexes it
    std::vector<AnalizSonucu> sonuclar;
    // Bodies read from a file but never inflated because no feature referred to them: at the
    // position of such a body its compressed payload exactly as stored, while `ekler` holds
    // null there; null everywhere else. It may be shorter than `ekler` (missing positions are
    // null). Saving writes a kept payload back unchanged; dosya.h has the rules.
    std::vector<PaylasilanBaytlar> acilmamis_ekler;

    // The empty document (the same as a default-constructed one).
    static Belge varsayilan() { return Belge{}; }

    // How many ids the counter can still hand out before it reaches kKimlikSiniri.
    std::uint64_t kalan_kimlik() const;

    // Field by field; byte buffers compare by content, and a missing position of
    // `acilmamis_ekler` equals a null one.
    bool operator==(const Belge& o) const;
};

// The ids of a document read from elsewhere: every part, feature and analysis id is at least 1
// and below kKimlikSiniri, and no two of them are equal. Fails with "kimlik geçersiz"; the
// references to ids (a pattern's feature, an analysis's part, a result's analysis) may name
// ids that do not exist and are not tested.
Netice<void> kimlikleri_denetle(const Belge& belge);

// An estimate, in bytes, of the memory a copy of the document takes: its records with their
// names, sketches and number lists, each heap block with a bookkeeping overhead. The imported
// bodies and stored results are shared, not copied, and count only as their handles. One pass
// over the records, without allocating.
std::size_t bellek_boyu(const Belge& belge);

// ============================================================================================
// 4. Finiteness check
// ============================================================================================
//
// Model numbers must be finite: JSON has no form for NaN or infinity, so a document holding one
// would save but never reopen. Edit entry points refuse such input with these checks.

// Every number of the kind: sizes, frames, vectors, plane pairs and sketch elements.
bool sonlu_mu(const Tur& tur);
// The three components of a part colour.
bool sonlu_mu(const std::array<float, 3>& renk);
// The colour and every feature kind of the part.
bool sonlu_mu(const Parca& parca);
// Material, mesh size and every condition value of the analysis.
bool sonlu_mu(const tanim::Analiz& analiz);
// Every part and every analysis of the document.
bool sonlu_mu(const Belge& belge);

// ============================================================================================
// 5. Document JSON
// ============================================================================================
//
// Compact, members in declaration order, every member written (the document leaves out only an
// empty `analizler`); numbers and strings by the shared writers of the JSON layer. These bytes
// are stored in the native file and hashed by the analysis input signature.

// The kind object: "t" with the kind's word, then every field in declaration order.
void json_yaz(const Tur& tur, std::string& tampon);
// The sketch object: "duzlem" and "ogeler".
void json_yaz(const Taslak& taslak, std::string& tampon);
// The feature list: an array of {"kimlik","ad","bastirildi","tur"} objects, appended to `tampon`.
void ozellikleri_yaz(std::span<const Ozellik> ozellikler, std::string& tampon);
// The whole document JSON (without `ekler`, `sonuclar` and `acilmamis_ekler`).
std::string belge_yaz(const Belge& belge);

// Reads a text that holds exactly one document JSON value. Fails with the reader's text ending
// in " at line L column C"; nothing partial is returned. `ekler`, `sonuclar` and `acilmamis_ekler`
// come back empty.
Netice<Belge> belge_oku(std::string_view metin);

// The readers of the parts of a document, steps of belge_oku.
Netice<void> oku(jsonk::Deger d, Nokta& hedef);
Netice<void> oku(jsonk::Deger d, Eksen& hedef);
Netice<void> oku(jsonk::Deger d, TaslakOge& hedef);
Netice<void> oku(jsonk::Deger d, Taslak& hedef);
Netice<void> oku(jsonk::Deger d, Islem& hedef);
Netice<void> oku(jsonk::Deger d, Yon& hedef);
Netice<void> oku(jsonk::Deger d, Tur& hedef);
Netice<void> oku(jsonk::Deger d, Ozellik& hedef);
Netice<void> oku(jsonk::Deger d, Parca& hedef);
Netice<void> oku(jsonk::Deger d, Belge& hedef);

}  // namespace model
