/*
 * Holds the rules of an analysis definition and its JSON form: which conditions suit which
 * analysis kind, what a definition needs before it can be solved, and how it is written and read
 * back. The enum values index the word and name tables here, so validation messages, writer and
 * reader all lean on the same ordering. Reading only rebuilds the structure and does not judge it;
 * `Analiz::denetle` is a separate step that the caller runs afterwards. Conditions are handled by
 * visiting the variant in `Kosul::cesit`, and the reader picks the alternative first and then
 * fills its members in place.
 */
#include "tanim.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace tanim {

namespace {

// Indexed by `AnalizTuru` in both directions: the writer looks the word up, the reader casts the
// matched position back, so "isil" at position 2 becomes enum value 2. Reordering this table
// without the enum would change the meaning of stored definitions.
constexpr std::string_view kAnalizKelimeleri[] = {"statik", "modal", "isil", "burkulma"};
constexpr std::string_view kAnalizAdlari[] = {"Doğrusal statik", "Modal (doğal frekans)", "Isıl (kararlı hal)",
                                              "Doğrusal burkulma"};

// These words are the stored tags of conditions. They, the variant names and the display names
// below share `KosulTuru` order, so a new kind needs an entry at the same position in all three,
// plus a case in `izinli` and `kosul_alanlari`.
constexpr std::string_view kKosulKelimeleri[] = {"sabit",    "kayar",     "kuvvet",  "basinc",     "yercekimi",
                                                 "sicaklik", "isi_akisi", "tasinim", "isi_uretimi"};
constexpr std::string_view kKosulVaryantlari[] = {"Sabit",    "Kayar",    "Kuvvet",  "Basinc",    "Yercekimi",
                                                  "Sicaklik", "IsiAkisi", "Tasinim", "IsiUretimi"};
constexpr std::string_view kKosulAdlari[] = {"Ankastre mesnet", "Sürtünmesiz mesnet", "Kuvvet",
                                             "Basınç",          "Yerçekimi",          "Sıcaklık",
                                             "Isı akısı",       "Taşınım",            "Isı üretimi"};

// No range check: the value must be a real enumerator, or the table lookups run past their end.
size_t sira(AnalizTuru t) { return static_cast<size_t>(t); }
size_t sira(KosulTuru t) { return static_cast<size_t>(t); }

// False for NaN as well as for both infinities.
bool sonlu(std::initializer_list<double> degerler) {
    for (double v : degerler)
        if (!std::isfinite(v)) return false;
    return true;
}

// Every number a condition holds.
bool sonlu(const Kosul& k) {
    return std::visit(
        [](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Kosul::Kuvvet>) return sonlu({c.f[0], c.f[1], c.f[2]});
            if constexpr (std::is_same_v<T, Kosul::Basinc>) return sonlu({c.p});
            if constexpr (std::is_same_v<T, Kosul::Yercekimi>) return sonlu({c.g[0], c.g[1], c.g[2]});
            if constexpr (std::is_same_v<T, Kosul::Sicaklik>) return sonlu({c.t});
            if constexpr (std::is_same_v<T, Kosul::IsiAkisi> || std::is_same_v<T, Kosul::IsiUretimi>)
                return sonlu({c.q});
            if constexpr (std::is_same_v<T, Kosul::Tasinim>) return sonlu({c.h, c.t_ortam});
            // Reached by the kinds that carry no numbers, `Sabit` and `Kayar`.
            return true;
        },
        k.cesit);
}

// One condition of one listed kind is enough; an empty condition list gives false.
bool var(const std::vector<Kosul>& kosullar, std::initializer_list<KosulTuru> turler) {
    for (const auto& k : kosullar)
        for (KosulTuru t : turler)
            if (k.tur() == t) return true;
    return false;
}

}  // namespace

std::string_view ad(AnalizTuru tur) { return kAnalizAdlari[sira(tur)]; }
std::string_view ad(KosulTuru tur) { return kKosulAdlari[sira(tur)]; }

// Supports fit everything but thermal, mechanical loads fit static and buckling, thermal
// conditions fit thermal alone. A force in a modal analysis is therefore refused, while a fixed
// support there is accepted.
bool izinli(KosulTuru k, AnalizTuru a) {
    switch (k) {
        case KosulTuru::Sabit:
        case KosulTuru::Kayar: return a != AnalizTuru::isil;
        case KosulTuru::Kuvvet:
        case KosulTuru::Basinc:
        case KosulTuru::Yercekimi: return a == AnalizTuru::statik || a == AnalizTuru::burkulma;
        case KosulTuru::Sicaklik:
        case KosulTuru::IsiAkisi:
        case KosulTuru::Tasinim:
        case KosulTuru::IsiUretimi: return a == AnalizTuru::isil;
    }
    // The switch has no default, so a compiler can warn when a new kind lacks a case; only a value
    // outside the enum gets here.
    return false;
}

// Null means the kind has no face list at all, which differs from a list that is still empty:
// `denetle` refuses only the latter. The pointer aims into the variant and dies once `cesit` takes
// another alternative.
const Yuzler* Kosul::yuzler() const {
    return std::visit(
        [](const auto& c) -> const Yuzler* {
            if constexpr (requires { c.yuzler; }) return &c.yuzler;
            return nullptr;
        },
        cesit);
}

// `as_const` selects the const overload; without it this would call itself forever. Casting the
// const away is legal because the object is not const here.
Yuzler* Kosul::yuzler() { return const_cast<Yuzler*>(std::as_const(*this).yuzler()); }

// Values follow the order name, elastic modulus (MPa), Poisson ratio, density (kg/m³), yield
// strength (MPa), conductivity (W/mK). The first entry is the default material of `Analiz::yeni`,
// so inserting above it changes new analyses.
std::vector<Malzeme> Malzeme::kutuphane() {
    return {
        {"Yapı çeliği S235", 210000, 0.3, 7850, 235, 50},
        {"Yapı çeliği S355", 210000, 0.3, 7850, 355, 50},
        {"Islah çeliği 42CrMo4", 210000, 0.29, 7850, 650, 42},
        {"Paslanmaz çelik 304", 193000, 0.29, 8000, 215, 16.2},
        {"Dökme demir GG25", 110000, 0.26, 7200, 165, 48},
        {"Alüminyum 6061-T6", 68900, 0.33, 2700, 276, 167},
        {"Alüminyum 7075-T6", 71700, 0.33, 2810, 503, 130},
        {"Titanyum Ti-6Al-4V", 113800, 0.34, 4430, 880, 6.7},
        {"Pirinç CuZn37", 105000, 0.35, 8440, 200, 120},
        {"Bakır", 117000, 0.34, 8960, 70, 390},
        {"ABS", 2300, 0.35, 1050, 40, 0.17},
        {"Poliamid PA6", 2800, 0.39, 1140, 70, 0.25},
    };
}

Analiz Analiz::yeni(uint64_t kimlik, AnalizTuru tur, uint64_t parca) {
    Analiz a;
    a.kimlik = kimlik;
    // Qualified because the member `ad` hides the free function inside this class.
    a.ad = std::string(tanim::ad(tur));
    a.tur = tur;
    a.parca = parca;
    a.malzeme = Malzeme::kutuphane()[0];
    a.ag = AgAyari{0.0, 3};
    a.mod_sayisi = 6;
    return a;
}

// Reports the first broken rule only, going from material and mesh to the single conditions and
// then to what the analysis kind needs as a whole. A fresh modal analysis from `yeni` already
// passes; the other kinds first need conditions.
Netice<void> Analiz::denetle() const {
    const Malzeme& m = malzeme;
    // Written as negated comparisons so that a NaN fails each of them.
    if (!(m.e > 0)) return Hata{"Elastisite modülü sıfırdan büyük olmalı"};
    // Both bounds are excluded because isotropic elasticity divides by 1 + nu and by 1 - 2nu,
    // which become zero at -1 and 0.5.
    if (!(m.nu > -1 && m.nu < 0.5)) return Hata{"Poisson oranı -1 ile 0,5 arasında olmalı"};
    if (!(m.yogunluk >= 0 && m.iletkenlik >= 0)) return Hata{"Yoğunluk ve iletkenlik negatif olamaz"};
    // Catches the infinities that pass the comparisons above, such as an infinite modulus, and is
    // the only test on the yield strength.
    if (!sonlu({m.e, m.nu, m.yogunluk, m.akma, m.iletkenlik})) return Hata{"Malzeme değerleri sonlu sayılar olmalı"};
    if (!std::isfinite(ag.boyut)) return Hata{"Eleman boyutu sonlu bir sayı olmalı"};

    for (const Kosul& k : kosullar) {
        // Checked before faces and values, so a condition of the wrong kind is reported as such
        // and not for its contents.
        if (!izinli(k.tur(), tur)) return Hata{fmt::format("{} bu analiz türünde kullanılamaz", k.ad())};
        if (const Yuzler* y = k.yuzler(); y && y->empty())
            return Hata{fmt::format("{}: en az bir yüz seçilmeli", k.ad())};
        if (!sonlu(k)) return Hata{fmt::format("{}: değerler sonlu sayılar olmalı", k.ad())};
    }

    switch (tur) {
        case AnalizTuru::statik:
        case AnalizTuru::burkulma:
            // Without a support the body could move rigidly and the static system would have no
            // unique solution.
            if (!var(kosullar, {KosulTuru::Sabit, KosulTuru::Kayar})) return Hata{"En az bir mesnet tanımlanmalı"};
            if (!var(kosullar, {KosulTuru::Kuvvet, KosulTuru::Basinc, KosulTuru::Yercekimi}))
                return Hata{"En az bir yük tanımlanmalı"};
            // The case is shared with static analysis, which does not use the mode count, hence
            // the second look at `tur`.
            if (tur == AnalizTuru::burkulma && !(mod_sayisi >= 1 && mod_sayisi <= 20))
                return Hata{"Mod sayısı 1 ile 20 arasında olmalı"};
            break;
        case AnalizTuru::modal:
            // Zero density passed the general check, but a body without mass has no natural
            // frequencies. No support is demanded, since a free body can vibrate too.
            if (!(m.yogunluk > 0)) return Hata{"Modal analiz için yoğunluk gerekli"};
            if (!(mod_sayisi >= 1 && mod_sayisi <= 50)) return Hata{"Mod sayısı 1 ile 50 arasında olmalı"};
            break;
        case AnalizTuru::isil:
            // Flux and heat generation alone fix a steady temperature field only up to a constant;
            // a given temperature or convection ties it to a level.
            if (!var(kosullar, {KosulTuru::Sicaklik, KosulTuru::Tasinim}))
                return Hata{"En az bir sıcaklık veya taşınım koşulu tanımlanmalı"};
            break;
    }
    return {};
}

// =============================================================================================
// JSON
// =============================================================================================

namespace {

void yuzler_yaz(jsonk::Yazici& y, const Yuzler& yuzler) {
    y.anahtar("yuzler").dizi_ac();
    for (uint32_t f : yuzler) y.isaretsiz(f);
    y.dizi_kapa();
}

void vektor_yaz(jsonk::Yazici& y, std::string_view anahtar, const Vektor& v) {
    y.anahtar(anahtar).dizi_ac().ondalik(v[0]).ondalik(v[1]).ondalik(v[2]).dizi_kapa();
}

// Writes the tag first, then faces if the kind has them, then its numbers: a pressure comes out as
// tur, yuzler, p. Keys must match those in `kosul_alanlari`, or a written condition would not read
// back.
void kosul_yaz(jsonk::Yazici& y, const Kosul& k) {
    y.nesne_ac().anahtar("tur").metin(kKosulKelimeleri[sira(k.tur())]);
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (requires { c.yuzler; }) yuzler_yaz(y, c.yuzler);
            if constexpr (std::is_same_v<T, Kosul::Kuvvet>) vektor_yaz(y, "f", c.f);
            if constexpr (std::is_same_v<T, Kosul::Basinc>) y.anahtar("p").ondalik(c.p);
            if constexpr (std::is_same_v<T, Kosul::Yercekimi>) vektor_yaz(y, "g", c.g);
            if constexpr (std::is_same_v<T, Kosul::Sicaklik>) y.anahtar("t").ondalik(c.t);
            if constexpr (std::is_same_v<T, Kosul::IsiAkisi> || std::is_same_v<T, Kosul::IsiUretimi>)
                y.anahtar("q").ondalik(c.q);
            if constexpr (std::is_same_v<T, Kosul::Tasinim>) y.anahtar("h").ondalik(c.h).anahtar("t_ortam").ondalik(c.t_ortam);
        },
        k.cesit);
    y.nesne_kapa();
}

// The members of condition kind k after its tag, bound to the alternative set up in `hedef`.
std::vector<jsonk::Alan> kosul_alanlari(Kosul& hedef, size_t k) {
    using jsonk::zorunlu;
    // `k` is the position of the tag in the word table. `emplace` discards what `hedef` held, and
    // the returned fields refer into the new alternative, so `cesit` must not be reassigned until
    // they are filled.
    switch (static_cast<KosulTuru>(k)) {
        case KosulTuru::Sabit: return {zorunlu("yuzler", hedef.cesit.emplace<Kosul::Sabit>().yuzler)};
        case KosulTuru::Kayar: return {zorunlu("yuzler", hedef.cesit.emplace<Kosul::Kayar>().yuzler)};
        case KosulTuru::Kuvvet: {
            // Emplaced once and kept by reference: a second `emplace` for the next field would
            // destroy the object the first field is bound to.
            auto& c = hedef.cesit.emplace<Kosul::Kuvvet>();
            return {zorunlu("yuzler", c.yuzler), zorunlu("f", c.f)};
        }
        case KosulTuru::Basinc: {
            auto& c = hedef.cesit.emplace<Kosul::Basinc>();
            return {zorunlu("yuzler", c.yuzler), zorunlu("p", c.p)};
        }
        case KosulTuru::Yercekimi: return {zorunlu("g", hedef.cesit.emplace<Kosul::Yercekimi>().g)};
        case KosulTuru::Sicaklik: {
            auto& c = hedef.cesit.emplace<Kosul::Sicaklik>();
            return {zorunlu("yuzler", c.yuzler), zorunlu("t", c.t)};
        }
        case KosulTuru::IsiAkisi: {
            auto& c = hedef.cesit.emplace<Kosul::IsiAkisi>();
            return {zorunlu("yuzler", c.yuzler), zorunlu("q", c.q)};
        }
        case KosulTuru::Tasinim: {
            auto& c = hedef.cesit.emplace<Kosul::Tasinim>();
            return {zorunlu("yuzler", c.yuzler), zorunlu("h", c.h), zorunlu("t_ortam", c.t_ortam)};
        }
        case KosulTuru::IsiUretimi: return {zorunlu("q", hedef.cesit.emplace<Kosul::IsiUretimi>().q)};
    }
    return {};
}

}  // namespace

Netice<void> oku(jsonk::Deger d, Malzeme& m) {
    return jsonk::kayit_oku(d, "struct Malzeme",
                            {jsonk::zorunlu("ad", m.ad), jsonk::zorunlu("e", m.e), jsonk::zorunlu("nu", m.nu),
                             jsonk::zorunlu("yogunluk", m.yogunluk), jsonk::zorunlu("akma", m.akma),
                             jsonk::zorunlu("iletkenlik", m.iletkenlik)});
}

// Members left out of the JSON keep what `a` already holds, so the caller must set defaults
// beforehand, as the `Analiz` reader does.
Netice<void> oku(jsonk::Deger d, AgAyari& a) {
    return jsonk::kayit_oku(d, "struct AgAyari",
                            {jsonk::istege_bagli("boyut", a.boyut), jsonk::istege_bagli("incelik", a.incelik)});
}

Netice<void> oku(jsonk::Deger d, AnalizTuru& t) {
    // An unknown word returns its error from here and leaves `t` as it was.
    NETICE_AL(k, jsonk::kelime_oku(d, {"AnalizTuru", kAnalizKelimeleri, false}));
    t = static_cast<AnalizTuru>(k);
    return {};
}

// Shares `kosul_yaz` with the analysis writer, so a lone condition has the same form as one inside
// `kosullar`.
void json_yaz(const Kosul& k, std::string& tampon) {
    jsonk::Yazici y(tampon);
    kosul_yaz(y, k);
}

// Optional members are written too, even at their default values, so a stored analysis does not
// depend on the defaults in force when it is read.
void json_yaz(const Analiz& a, std::string& tampon) {
    jsonk::Yazici y(tampon);
    y.nesne_ac();
    y.anahtar("kimlik").isaretsiz(a.kimlik);
    y.anahtar("ad").metin(a.ad);
    y.anahtar("tur").metin(kAnalizKelimeleri[sira(a.tur)]);
    y.anahtar("parca").isaretsiz(a.parca);
    const Malzeme& m = a.malzeme;
    y.anahtar("malzeme").nesne_ac();
    y.anahtar("ad").metin(m.ad).anahtar("e").ondalik(m.e).anahtar("nu").ondalik(m.nu);
    y.anahtar("yogunluk").ondalik(m.yogunluk).anahtar("akma").ondalik(m.akma);
    y.anahtar("iletkenlik").ondalik(m.iletkenlik);
    y.nesne_kapa();
    y.anahtar("kosullar").dizi_ac();
    for (const Kosul& k : a.kosullar) kosul_yaz(y, k);
    y.dizi_kapa();
    y.anahtar("ag").nesne_ac().anahtar("boyut").ondalik(a.ag.boyut).anahtar("incelik").isaretsiz(a.ag.incelik);
    y.nesne_kapa();
    y.anahtar("mod_sayisi").isaretsiz(a.mod_sayisi);
    y.nesne_kapa();
}

Netice<void> oku(jsonk::Deger d, Kosul& hedef) {
    // Built once on first use and shared by later calls.
    static const jsonk::EtiketliTur tur{"Kosul", "tur", kKosulKelimeleri, kKosulVaryantlari, false,
                                        jsonk::Fazla::uzunluk_hatasi};
    // The callback switches `hedef` to the tagged kind before its members are read, so after a
    // failure it may hold a partly filled condition.
    return jsonk::etiketli_oku(d, tur, [&](size_t k) { return kosul_alanlari(hedef, k); });
}

// Overwrites `a` from the start, so on failure its previous contents are gone. Success means only
// that the JSON had the right form; `denetle` is not called.
Netice<void> oku(jsonk::Deger d, Analiz& a) {
    a = Analiz{};  // absent optional members: no conditions, boyut 0.0, incelik 3, 6 modes
    return jsonk::kayit_oku(
        d, "struct Analiz",
        {jsonk::zorunlu("kimlik", a.kimlik), jsonk::zorunlu("ad", a.ad), jsonk::zorunlu("tur", a.tur),
         jsonk::zorunlu("parca", a.parca), jsonk::zorunlu("malzeme", a.malzeme),
         jsonk::istege_bagli("kosullar", a.kosullar), jsonk::istege_bagli("ag", a.ag),
         jsonk::istege_bagli("mod_sayisi", a.mod_sayisi)});
}

Netice<std::vector<Analiz>> analizleri_oku(jsonk::Deger d) {
    std::vector<Analiz> liste;
    NETICE_DENE(jsonk::oku(d, liste));
    return liste;
}

// The list lives outside the callback so that it outlasts the parse. On an error it is dropped,
// and the caller gets no partial list.
Netice<std::vector<Analiz>> analizleri_oku(std::string_view metin) {
    std::vector<Analiz> liste;
    NETICE_DENE(jsonk::ayristir(metin, [&](jsonk::Deger d) { return jsonk::oku(d, liste); }));
    return liste;
}

}  // namespace tanim
