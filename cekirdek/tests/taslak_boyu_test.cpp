// Sketches of bounded size: a profile of more edges than the kernel's profile check can go
// through in reasonable time is refused before the kernel sees it; smaller ones build.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "oturum_yardim.h"
#include "yeniden.h"
#include "zikzak_taslak.h"

namespace {

using namespace oturum_yardim;

const std::string kCokBuyuk = "Taslak çok büyük: en fazla 5000 kenar";

struct Durum {
    const char* ad;
    model::Taslak taslak;
    bool dondur;        // a revolution instead of an extrusion
    std::string mesaj;  // empty: built
};

// Five hexagon-like polygons of 1,000 sides each, 100 mm apart: 5,000 edges in five loops.
model::Taslak bes_cokgen() {
    model::Taslak t{Eksen{}, {}};
    for (int i = 0; i < 5; ++i)
        t.ogeler.push_back(model::TaslakOge::Cokgen{{100.0 * i, 0}, 40, 1000, 0});
    return t;
}

model::Taslak arti_daire(model::Taslak t) {
    t.ogeler.push_back(model::TaslakOge::Daire{{0, 200}, 5});
    return t;
}

TEST(TaslakBoyu, CokKenarliTaslakCekirdegeGitmedenReddedilir) {
    const std::vector<Durum> durumlar = {
        {"zikzak 20000", test_ortak::zikzak_taslak(20000), false, kCokBuyuk},
        {"zikzak 20000 döndürme", test_ortak::zikzak_taslak(20000), true, kCokBuyuk},
        {"5001 kenar", arti_daire(bes_cokgen()), false, kCokBuyuk},
        {"zikzak 2000", test_ortak::zikzak_taslak(2000), false, ""},
        {"5000 kenar", bes_cokgen(), false, ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const Tur tur = d.dondur
                            ? Tur{Tur::Dondurme{d.taslak, {0, -20}, {1, 0}, 90, Islem::Ekle}}
                            : Tur{Tur::Ekstruzyon{d.taslak, 5, model::Yon::Normal, Islem::Ekle}};
        model::Parca p;
        p.kimlik = 1;
        p.ozellikler = {{2, "Taslak", false, tur}};
        const ParcaSonucu s = yeniden::hesapla(p, {});
        if (d.mesaj.empty()) {
            EXPECT_TRUE(s.hatalar.empty()) << s.hatalar.at(0).second;
            EXPECT_TRUE(s.govde);
            continue;
        }
        EXPECT_EQ(s.hatalar, (std::vector<OzellikHatasi>{{2, d.mesaj}}));
        EXPECT_FALSE(s.govde);
    }
}

}  // namespace
