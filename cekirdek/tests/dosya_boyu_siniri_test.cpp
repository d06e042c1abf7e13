// A save under a file-size limit, in a process set up as the desktop program sets itself up:
// the write fails with the system's text and the process lives on.
#include "cocuk_surec.h"
#include "gecici_klasor.h"
#include "om.h"
#include "oturum.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <random>

using test_ortak::cocukta;
using test_ortak::GeciciKlasor;

TEST(DosyaBoyuSiniri, KayitHatayaDonerSurecYasar) {
    GeciciKlasor k;
    const std::string hedef = k.dosya("buyuk.tvn");
    const auto s = cocukta([&] {
        om_sinyalleri_kur();
        const rlimit bir_mib{1 << 20, 1 << 20};
        if (setrlimit(RLIMIT_FSIZE, &bir_mib) != 0) return 10;
        // 2 MiB that do not compress: an image past the limit.
        model::Baytlar rastgele(2 << 20);
        std::mt19937 u(7);
        for (auto& b : rastgele) b = static_cast<std::uint8_t>(u());
        Oturum o = Oturum::yeni();
        o.belge.ekler.push_back(std::make_shared<const model::Baytlar>(std::move(rastgele)));
        o.degisti = true;
        auto r = o.kaydet(hedef);
        if (r) return 11;
        std::printf("%s\n", r.hata().c_str());
        return o.degisti && !o.yol ? 0 : 12;
    });
    EXPECT_TRUE(test_ortak::basariyla_bitti(s)) << s.durum << "\n" << s.cikti;
    EXPECT_EQ(s.cikti, "dosya hatası: Dosya çok büyük\n");
}
