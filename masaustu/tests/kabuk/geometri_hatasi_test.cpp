// The display rule for kernel texts, and the three places that apply it: the message window,
// the feature form's error line and the model tree's hover text.
#include <gtest/gtest.h>

#include <string>

#include "kabuk/geometri_hatasi.h"
#include "modelleme/form.h"
#include "modelleme/model_agaci.h"
#include "uygulama_tezgahi.h"

namespace {

using T = model::Tur;
using geometri_hatasi::goster;
using geometri_hatasi::kKaydetYenidenBaslat;

const std::string kBaslik = "Geometri çekirdeği işlemi yapamadı: ";

TEST(GeometriHatasi, GosterimKurallari) {
    const std::string kaydet(kKaydetYenidenBaslat);
    const std::pair<std::string, std::string> durumlar[] = {
        {"OCCT: Standard_ConstructionError: ChFi3d_Builder:only 2 faces",
         kBaslik + "Standard_ConstructionError: ChFi3d_Builder:only 2 faces"},
        // only the first line; the address on the next one goes with it
        {"OCCT: Standard_Failure: EXCEPTION in BinTools_CurveSet::ReadCurve(..)\n"
         "0x7fa55c0013b0 : Storage_StreamTypeMismatchError",
         kBaslik + "Standard_Failure: EXCEPTION in BinTools_CurveSet::ReadCurve(..)"},
        // addresses on the first line go, with a " : " after them
        {"OCCT: Standard_Failure: 0x7fa55c0013b0 : Storage_StreamTypeMismatchError at 0xAB12",
         kBaslik + "Standard_Failure: Storage_StreamTypeMismatchError at"},
        {"OCCT: Standard_OutOfRange\r\nikinci satır", kBaslik + "Standard_OutOfRange"},
        // caught faults: save and restart
        {"OCCT: OSD_SIGSEGV: SIGSEGV 'segmentation violation' detected. Address 0.", kaydet},
        {"OCCT: OSD_SIGBUS", kaydet},
        {"OCCT: OSD_SIGILL: SIGILL 'illegal instruction' detected.", kaydet},
        {"OCCT: OSD_SIGFPE: SIGFPE 'floating point exception' detected.", kaydet},
        {"OCCT: OSD_Exception_STACK_OVERFLOW: stack overflow", kaydet},
        // other kernel types that only start alike stay ordinary kernel texts
        {"OCCT: OSD_SIGSEGVX: benzer", kBaslik + "OSD_SIGSEGVX: benzer"},
        // everything else stays as it came
        {"STEP dosyası okunamadı", "STEP dosyası okunamadı"},
        {"radyus uygulanamadı (yarıçap çok büyük olabilir)",
         "radyus uygulanamadı (yarıçap çok büyük olabilir)"},
        {"Netgen: OCCT: iç içe", "Netgen: OCCT: iç içe"},
        {"OCCT:bitişik", "OCCT:bitişik"},
        {"", ""},
    };
    for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(goster(girdi), beklenen) << girdi;
}

TEST(GeometriHatasi, UzunMetin200KarakterdeKesilir) {
    // Characters, not bytes: a cut never splits a multi-byte character.
    std::string turkce = "OCCT: Standard_Failure: ";
    for (int i = 0; i < 300; ++i) turkce += "ğ";
    const std::string g = goster(turkce);
    std::size_t karakter = 0;
    for (unsigned char c : g) karakter += (c & 0xC0) != 0x80;
    EXPECT_EQ(karakter, geometri_hatasi::kEnUzun);
    EXPECT_TRUE(g.starts_with(kBaslik + "Standard_Failure: ğğ"));
    EXPECT_TRUE(g.ends_with("ğ"));
    EXPECT_EQ(goster("OCCT: " + std::string(500, 'x')).size(), geometri_hatasi::kEnUzun + 4)
        << "the heading holds four two-byte letters";
    // Bytes that are no UTF-8 are replaced, not passed to the font.
    EXPECT_EQ(goster("OCCT: Standard_Failure: a\xff"), kBaslik + "Standard_Failure: a\xEF\xBF\xBD");
}

class GeometriHatasiYerleri : public TezgahTest {};

TEST_F(GeometriHatasiYerleri, MesajFormVeAgacKuraliUygular) {
    // The message window.
    u().hata("OCCT: OSD_SIGSEGV: SIGSEGV 'segmentation violation' detected. Address 0.");
    EXPECT_EQ(u().mesaj, std::string(kKaydetYenidenBaslat));
    u().hata("dosya hatası: Diskte yer kalmadı");
    EXPECT_EQ(u().mesaj, "dosya hatası: Diskte yer kalmadı");

    // The feature form: a box whose x direction is its normal fails in the kernel. The session
    // keeps the kernel's own text; the form shows it by the rule.
    const model::Eksen bozuk{{0, 0, 0}, {0, 0, 1}, {0, 0, 1}};
    u().form = form::Form{std::nullopt, std::nullopt, {}, T(T::Kutu{bozuk, 10, 10, 10})};
    tikla("form.tamam");
    ASSERT_TRUE(u().form);
    ASSERT_TRUE(u().form_hatasi);
    ASSERT_TRUE(u().form_hatasi->starts_with("OCCT: Standard_ConstructionError"))
        << *u().form_hatasi;
    kare();
    EXPECT_EQ(metin("form.hata"), "⚠ " + goster(*u().form_hatasi));
    EXPECT_TRUE(metin("form.hata").starts_with("⚠ " + kBaslik + "Standard_ConstructionError"));

    // The tree row's hover text of a failing feature.
    const model::Ozellik oz{7, "Kutu", false, T(T::Kutu{})};
    const std::string ham = "OCCT: Standard_Failure: EXCEPTION\n0x1 : ayrinti";
    EXPECT_EQ(agac::satir_gorunumu(oz, {{7, ham}}).ipucu, kBaslik + "Standard_Failure: EXCEPTION");
}

}  // namespace
