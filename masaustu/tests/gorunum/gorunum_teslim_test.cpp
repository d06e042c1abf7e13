// The scene hand-over lists and auxiliary lines over a real modelling session; overlay texts.
#include <gtest/gtest.h>

#include <cmath>

#include "gorunum/gorunum.h"

namespace {

using Renk = std::array<float, 3>;

std::uint64_t kutu_ekle(Oturum& o, double en, double boy, double yukseklik,
                        std::optional<std::uint64_t> parca = std::nullopt) {
    model::Tur::Kutu k;
    k.en = en;
    k.boy = boy;
    k.yukseklik = yukseklik;
    auto n = o.ozellik_ekle(parca, std::nullopt, model::Tur(k));
    EXPECT_TRUE(n) << (n ? "" : n.hata());
    return n ? n->first : 0;
}

void renk_yakin(const Renk& a, const Renk& b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6);
}

// The first edge number of the part's mesh and the number of its segments.
std::pair<std::uint32_t, std::size_t> bir_kenar(const Oturum& o, std::uint64_t parca) {
    const occ::Ag& ag = *o.aglar.at(parca);
    const std::int32_t e = ag.kenar_nolari.at(0);
    return {static_cast<std::uint32_t>(e), static_cast<std::size_t>(std::count(
                                               ag.kenar_nolari.begin(), ag.kenar_nolari.end(), e))};
}

}  // namespace

TEST(GorunumTeslim, ParcaListesiRenkVeHayalet) {
    Oturum o = Oturum::yeni();
    const std::uint64_t p1 = kutu_ekle(o, 50, 30, 20);
    ASSERT_TRUE(o.parca_ayarla(p1, std::nullopt, Renk{0.62f, 0.7f, 0.8f}, std::nullopt));
    // one part that is not active keeps its colour
    auto liste = gorunum::parca_listesi(o, std::nullopt, false);
    ASSERT_EQ(liste.size(), 1u);
    renk_yakin(liste[0].renk, {0.62f, 0.7f, 0.8f});
    EXPECT_FALSE(liste[0].hayalet);
    EXPECT_EQ(liste[0].ag, o.aglar.at(p1)) << "the mesh is shared, not copied";

    const std::uint64_t p2 = kutu_ekle(o, 5, 5, 5, *o.parca_ekle(std::nullopt));
    liste = gorunum::parca_listesi(o, p2, false);
    ASSERT_EQ(liste.size(), 2u);
    renk_yakin(liste[0].renk, {0.627f, 0.695f, 0.78f});
    renk_yakin(liste[1].renk, o.belge.parcalar[1].renk);

    // sketching: every entry is a ghost; hidden and mesh-less parts are left out
    liste = gorunum::parca_listesi(o, p2, true);
    for (const auto& p : liste) EXPECT_TRUE(p.hayalet);
    ASSERT_TRUE(o.parca_ayarla(p2, std::nullopt, std::nullopt, false));
    const std::uint64_t agsiz = kutu_ekle(o, 5, 5, 5, *o.parca_ekle(std::nullopt));
    o.aglar.erase(agsiz);  // a part without a cached mesh
    liste = gorunum::parca_listesi(o, p1, false);
    ASSERT_EQ(liste.size(), 1u);
    renk_yakin(liste[0].renk, {0.62f, 0.7f, 0.8f});
    EXPECT_TRUE(gorunum::parca_listesi(o, p1, false, p1).empty()) << "the result part is left out";
}

TEST(GorunumTeslim, VurguListesi) {
    Oturum o = Oturum::yeni();
    const std::uint64_t p = kutu_ekle(o, 50, 30, 20);
    const std::uint64_t bos = *o.parca_ekle(std::nullopt);
    struct Durum {
        form::Secim giris;
        std::size_t beklenen;
    };
    const Durum durumlar[] = {
        {{p, 1, 0, 0}, 36},   // a face: its two triangles
        {{p, 0, 0, 0}, 216},  // the body: all 12 triangles
        {{p, 0, 3, 0}, 0},    // an edge
        {{p, 0, 0, 2}, 0},    // a vertex
        {{bos, 0, 0, 0}, 0},  // a part without a mesh
        {{99, 1, 0, 0}, 0},   // a part that is gone
    };
    for (const Durum& d : durumlar) {
        const std::vector<form::Secim> secim{d.giris};
        EXPECT_EQ(gorunum::vurgu_listesi(o, secim).size(), d.beklenen)
            << d.giris.parca << " " << d.giris.yuz << " " << d.giris.kenar << " " << d.giris.kose;
    }
    // position then normal: a face's normals are those of the mesh
    const std::vector<form::Secim> secim{{p, 1, 0, 0}};
    const std::vector<float> v = gorunum::vurgu_listesi(o, secim);
    const occ::Ag& ag = *o.aglar.at(p);
    std::size_t u = 0;
    while (ag.yuz_nolari[u] != 1) ++u;
    const std::uint32_t i = ag.ucgenler[3 * u];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v[k], ag.konumlar[3 * i + k]);
        EXPECT_EQ(v[3 + k], ag.normaller[3 * i + k]);
    }
}

TEST(GorunumTeslim, EksenUzunlugu) {
    struct Durum {
        double en, boy, yukseklik;
        float beklenen;
    };
    const Durum durumlar[] = {
        {0, 0, 0, 15.0f},  // no box
        {50, 30, 20, 9.246621004453464f},
        {144, 192, 320, 60.0f},  // diagonal 400
        {2, 2, 2, 1.5f},         // small: at least 0.15·10
    };
    for (const Durum& d : durumlar) {
        Oturum o = Oturum::yeni();
        if (d.en > 0) kutu_ekle(o, d.en, d.boy, d.yukseklik);
        const auto y = gorunum::yardimci_cizgiler(o, {}, std::nullopt, Kamera{});
        EXPECT_TRUE(y.kalin.empty());
        const auto& c = y.ince;
        ASSERT_EQ(c.size(), 3u);
        EXPECT_NEAR(c[0].b[0], d.beklenen, 1e-4);
        EXPECT_NEAR(c[1].b[1], d.beklenen, 1e-4);
        EXPECT_NEAR(c[2].b[2], d.beklenen, 1e-4);
        renk_yakin(c[0].renk, {0.85f, 0.2f, 0.2f});
        renk_yakin(c[1].renk, {0.2f, 0.65f, 0.2f});
        renk_yakin(c[2].renk, {0.2f, 0.35f, 0.9f});
    }
}

TEST(GorunumTeslim, SeciliVeUzerindekiKenarlarVeKoseler) {
    Oturum o = Oturum::yeni();
    const std::uint64_t p = kutu_ekle(o, 50, 30, 20);
    const auto [e, n] = bir_kenar(o, p);
    Isabet h;
    h.parca = p;
    h.kenar = e;
    const std::vector<form::Secim> secim{{p, 0, e, 0}};
    Kamera k;  // distance 200
    auto y = gorunum::yardimci_cizgiler(o, secim, h, k);
    EXPECT_EQ(y.ince.size(), 3u) << "only the axes are thin";
    auto& c = y.kalin;
    ASSERT_EQ(c.size(), 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        renk_yakin(c[i].cizgi.renk, {0.1f, 0.5f, 1.0f});
        EXPECT_EQ(c[i].kalinlik, 2.0f);
        renk_yakin(c[n + i].cizgi.renk, {1.0f, 0.55f, 0.0f});
        EXPECT_EQ(c[n + i].kalinlik, 3.0f);
        EXPECT_FALSE(c[i].ustte || c[n + i].ustte);
    }
    const occ::Ag& ag = *o.aglar.at(p);
    const float* s = &ag.kenarlar[0];
    EXPECT_EQ(c[0].cizgi.a, (std::array<float, 3>{s[0], s[1], s[2]}));
    EXPECT_EQ(c[0].cizgi.b, (std::array<float, 3>{s[3], s[4], s[5]}));

    // vertex crosses: selected before hovered, three lines each, half size 1.3397…
    Isabet hk;
    hk.parca = p;
    hk.kose = 2;
    const std::vector<form::Secim> kose_secimi{{p, 0, 0, 1}};
    c = gorunum::yardimci_cizgiler(o, kose_secimi, hk, k).kalin;
    ASSERT_EQ(c.size(), 6u);
    const double yari = 1.3397459621556136;
    for (int eksen = 0; eksen < 3; ++eksen) {
        const auto& l = c[eksen].cizgi;
        EXPECT_NEAR(l.b[eksen] - l.a[eksen], 2 * yari, 1e-5);
        EXPECT_NEAR(l.a[eksen] + yari, ag.koseler[eksen], 1e-4);
        renk_yakin(l.renk, {0.1f, 0.5f, 1.0f});
        EXPECT_NEAR(c[3 + eksen].cizgi.a[eksen] + yari, ag.koseler[3 + eksen], 1e-4);
        renk_yakin(c[3 + eksen].cizgi.renk, {1.0f, 0.55f, 0.0f});
        EXPECT_EQ(c[3 + eksen].kalinlik, 3.0f);
    }
    // vertex number 0 or past the end, or a part without a mesh: nothing
    std::vector<taslak_duzenleyici::Cizgi> bos;
    gorunum::kose_artisi(o, p, 0, {1, 1, 1}, 1, bos);
    gorunum::kose_artisi(o, p, static_cast<std::uint32_t>(ag.koseler.size() / 3 + 1), {1, 1, 1}, 1,
                         bos);
    gorunum::kose_artisi(o, 999, 1, {1, 1, 1}, 1, bos);
    gorunum::kenar_cizgileri(o, 999, e, {1, 1, 1}, bos);
    EXPECT_TRUE(bos.empty());
    gorunum::kose_artisi(o, p, static_cast<std::uint32_t>(ag.koseler.size() / 3), {1, 1, 1}, 1,
                         bos);
    EXPECT_EQ(bos.size(), 3u) << "the last vertex";
}

TEST(GorunumKatman, YardimMetinleri) {
    const char* bas = "Seçim: ";
    const char* orta =
        " (S akıllı • F yüz • E kenar • V köşe • B gövde) • sol sürükle: soldan sağa "
        "içindekiler, sağdan sola ";
    struct Durum {
        SecimKipi kip;
        const char* ad;
        const char* son;
    };
    for (const Durum& d : {Durum{SecimKipi::Akilli, "Akıllı", "değen gövdeler"},
                           Durum{SecimKipi::Yuz, "Yüz", "değenler"},
                           Durum{SecimKipi::Kenar, "Kenar", "değenler"},
                           Durum{SecimKipi::Kose, "Köşe", "değenler"},
                           Durum{SecimKipi::Govde, "Gövde", "değen gövdeler"}})
        EXPECT_EQ(gorunum::yardim_metni(d.kip), std::string(bas) + d.ad + orta + d.son);
}

TEST(GorunumKatman, UzerindekiMetinleri) {
    Oturum o = Oturum::yeni();
    const std::uint64_t p = kutu_ekle(o, 50, 30, 20);
    const std::uint64_t garip = *o.parca_ekle(std::string("%s ##x %n"));
    struct Durum {
        std::uint64_t parca;
        std::uint32_t yuz, kenar, kose;
        const char* beklenen;
    };
    const Durum durumlar[] = {
        {p, 0, 0, 7, "Parça 1 • köşe 7"},      {p, 0, 4, 0, "Parça 1 • kenar 4"},
        {p, 3, 0, 0, "Parça 1 • yüz 3"},       {p, 0, 0, 0, "Parça 1 • gövde"},
        {garip, 2, 0, 0, "%s ##x %n • yüz 2"}, {12345, 1, 0, 0, " • yüz 1"},  // the part is gone
    };
    for (const Durum& d : durumlar) {
        Isabet h;
        h.parca = d.parca;
        h.yuz = d.yuz;
        h.kenar = d.kenar;
        h.kose = d.kose;
        EXPECT_EQ(gorunum::uzerindeki_metni(o, h), d.beklenen);
    }
}

TEST(GorunumKatman, KesikliCerceve) {
    // 20 × 10: perimeter 60; dashes of 5 with gaps of 4, continuing around the corners
    const auto parcalar = gorunum::kesikli_cerceve(0, 0, 20, 10);
    float toplam = 0;
    for (const auto& s : parcalar) toplam += std::hypot(s[2] - s[0], s[3] - s[1]);
    // 60 = 6·9 + 6: six full dashes and a seventh of 5
    EXPECT_NEAR(toplam, 35.0f, 1e-4);
    ASSERT_GE(parcalar.size(), 3u);
    EXPECT_EQ(parcalar[0], (std::array<float, 4>{0, 0, 5, 0}));
    EXPECT_EQ(parcalar[1], (std::array<float, 4>{9, 0, 14, 0}));
    // the third dash starts at 18 on the top side and runs on around the corner
    EXPECT_EQ(parcalar[2], (std::array<float, 4>{18, 0, 20, 0}));
    EXPECT_EQ(parcalar[3], (std::array<float, 4>{20, 0, 20, 3}));
}

TEST(GorunumTeslim, YuzCevresiUcgenlerinPaylasilmayanKenarlari) {
    // a 2 × 1 strip of four triangles on face 5 and one triangle of face 6 sharing a side
    occ::Ag ag;
    ag.konumlar = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0, 1, 2, 0};
    ag.ucgenler = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 6};
    ag.yuz_nolari = {5, 5, 5, 5, 6};
    std::vector<taslak_duzenleyici::Cizgi> c;
    gorunum::yuz_cevresi(ag, 5, {1, 0, 0}, c);
    // the six sides of the rectangle; the inner diagonals and the middle side are shared
    ASSERT_EQ(c.size(), 6u);
    float cevre = 0;
    for (const auto& l : c) {
        cevre += std::hypot(l.b[0] - l.a[0], l.b[1] - l.a[1]);
        EXPECT_TRUE(l.a[1] == l.b[1] || l.a[0] == l.b[0]) << "no diagonal";
    }
    EXPECT_FLOAT_EQ(cevre, 6.0f);
    c.clear();
    gorunum::yuz_cevresi(ag, 6, {1, 0, 0}, c);
    EXPECT_EQ(c.size(), 3u) << "a lone triangle";
    c.clear();
    gorunum::yuz_cevresi(ag, 7, {1, 0, 0}, c);
    EXPECT_TRUE(c.empty());
    // a node index past the end skips its triangle: the other three's outline (the rectangle
    // without its side 0–1, and the two sides of the gap)
    ag.ucgenler[0] = 99;
    gorunum::yuz_cevresi(ag, 5, {1, 0, 0}, c);
    EXPECT_EQ(c.size(), 7u);
}

TEST(GorunumTeslim, SonucuGosterilenParcaninSecimiCevreOlarakUstte) {
    Oturum o = Oturum::yeni();
    const std::uint64_t p = kutu_ekle(o, 50, 30, 20);
    const std::uint64_t q = kutu_ekle(o, 5, 5, 5, *o.parca_ekle(std::nullopt));
    const occ::Ag& ag = *o.aglar.at(p);
    const std::int32_t yuz = ag.yuz_nolari.at(0);
    const auto [e, n] = bir_kenar(o, p);
    const std::vector<form::Secim> secim{{p, static_cast<std::uint32_t>(yuz), 0, 0},
                                         {q, 1, 0, 0},
                                         {p, 0, e, 0},
                                         {p, 0, 0, 0}};
    Kamera k;
    // without a result: face and body entries are fills, only the edge has a band
    EXPECT_EQ(gorunum::yardimci_cizgiler(o, secim, std::nullopt, k).kalin.size(), n);
    const std::size_t dolgu = gorunum::vurgu_listesi(o, secim).size();
    // the result of p is shown in its place: no fill of p, q's face keeps its fill
    const std::vector<float> v = gorunum::vurgu_listesi(o, secim, p);
    EXPECT_EQ(v, gorunum::vurgu_listesi(o, std::vector<form::Secim>{secim[1]}));
    EXPECT_LT(v.size(), dolgu);
    // p's face as its outline (a box face: four sides), its edge, its body as all its edges,
    // all of them over everything and 2 wide
    const auto c = gorunum::yardimci_cizgiler(o, secim, std::nullopt, k, p).kalin;
    std::vector<taslak_duzenleyici::Cizgi> cevre;
    gorunum::yuz_cevresi(ag, yuz, gorunum::kSeciliRenk, cevre);
    EXPECT_EQ(cevre.size(), 4u);
    ASSERT_EQ(c.size(), cevre.size() + n + ag.kenar_nolari.size());
    for (std::size_t i = 0; i < cevre.size(); ++i) EXPECT_EQ(c[i].cizgi.a, cevre[i].a);
    for (const auto& l : c) {
        EXPECT_TRUE(l.ustte);
        EXPECT_EQ(l.kalinlik, 2.0f);
    }
    // a hovered edge of p is drawn over everything too; one of q is not
    Isabet h;
    h.parca = p;
    h.kenar = e;
    auto d = gorunum::yardimci_cizgiler(o, {}, h, k, p).kalin;
    ASSERT_EQ(d.size(), n);
    EXPECT_TRUE(d[0].ustte);
    EXPECT_EQ(d[0].kalinlik, 3.0f);
    h.parca = q;
    h.kenar = static_cast<std::uint32_t>(o.aglar.at(q)->kenar_nolari.at(0));
    d = gorunum::yardimci_cizgiler(o, {}, h, k, p).kalin;
    ASSERT_FALSE(d.empty());
    EXPECT_FALSE(d[0].ustte);
}
