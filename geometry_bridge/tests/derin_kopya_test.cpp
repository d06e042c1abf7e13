// The deep copy: a shape of its own, triangulations included, which measures as the original
// and stays as it is when the original is meshed again.
#include "govdeler.h"
#include "kopru_yardim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kopru_test;

TEST(DerinKopya, AsilYenidenAglanincaKopyaDegismez) {
    Tutamak asil(om_silindir(XY.data(), 10, 20));
    ASSERT_NE(asil, nullptr);
    AgTutamak kaba(om_ag(asil.get(), 0.5, 0.5));
    ASSERT_NE(kaba, nullptr);
    Tutamak derin(om_derin_kopya(asil.get()));
    Tutamak sig(om_kopya(asil.get()));
    ASSERT_NE(derin, nullptr) << om_son_hata();
    ASSERT_NE(sig, nullptr);
    EXPECT_FALSE(derin->sekil.IsSame(asil->sekil));
    const auto derin_once = brep(derin.get());
    const auto sig_once = brep(sig.get());

    AgTutamak ince(om_ag(asil.get(), 0.01, 0.1));
    ASSERT_NE(ince, nullptr);
    EXPECT_EQ(brep(derin.get()), derin_once);
    EXPECT_NE(brep(sig.get()), sig_once);  // a shared handle is meshed with the original
}

TEST(DerinKopya, KopyaAsilGibiOlculur) {
    const TopoDS_Shape govdeler[] = {kutu(100, 60, 40)->sekil, radyuslu_blok()};
    for (const TopoDS_Shape& g : govdeler) {
        Tutamak asil = sar(g);
        AgTutamak a(om_ag(asil.get(), 0.05, 0.35));  // measured with its triangulation
        ASSERT_NE(a, nullptr);
        Tutamak derin(om_derin_kopya(asil.get()));
        ASSERT_NE(derin, nullptr) << om_son_hata();
        const auto o = ozellik(asil.get()), k = ozellik(derin.get());
        for (int i = 0; i < 11; ++i) EXPECT_NEAR(k[i], o[i], 1e-12 * std::fabs(o[i])) << i;
    }
}

TEST(DerinKopya, BosSekilReddedilir) {
    Tutamak bos = sar(TopoDS_Shape());
    om_ic::hata_koy("");
    EXPECT_EQ(om_derin_kopya(bos.get()), nullptr);
    EXPECT_STREQ(om_son_hata(), "sonuç şekli boş");
    om_ic::hata_koy("");
    EXPECT_EQ(om_derin_kopya(nullptr), nullptr);
    EXPECT_STREQ(om_son_hata(), "sonuç şekli boş");
}

}  // namespace
