// Exchange files: STEP, IGES, STL and BREP bytes.
#include "kopru_yardim.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

using namespace kopru_test;

namespace {

// The file is read in binary mode, so size checks see the bytes as they are on disk. A file that
// cannot be opened gives an empty string, not an error.
std::string dosyayi_oku(const std::string& yol) {
    std::ifstream f(yol, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The search is for a substring within one line, so an entity number or indentation around the
// text does no harm, while a text broken over two lines is not found.
bool satir_var(const std::string& metin, const std::string& satir) {
    std::istringstream akis(metin);
    for (std::string s; std::getline(akis, s);)
        if (s.find(satir) != std::string::npos) return true;
    return false;
}

// The volume 30000 is 50 · 30 · 20, so callers have to start from a box of that size. A failed
// ASSERT leaves this helper only; the calling test goes on.
void kutu_mu(const OmSekil* s) {
    ASSERT_NE(s, nullptr) << om_son_hata();
    EXPECT_EQ(om_govde_sayisi(s), 1);
    EXPECT_EQ(om_yuz_sayisi(s), 6);
    EXPECT_NEAR(hacim(s), 30000, 1e-3);
}

// Collects everything written to file descriptor 1 between construction and bitir().
class CiktiYakalayici {
public:
    // Both the C++ and the C buffers are flushed before the swap; text printed earlier would
    // otherwise end up in the capture file.
    explicit CiktiYakalayici(const std::string& dosya) : dosya_(dosya) {
        std::cout.flush();
        std::fflush(stdout);
        // Descriptor 1 itself is swapped, not the buffer of std::cout, so output from printf or a
        // direct write is caught as well. It stays redirected until bitir() puts the saved
        // descriptor back.
        eski_ = ::dup(1);
        const int fd = ::open(dosya.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::close(fd);
    }
    // The buffers are flushed while descriptor 1 still points at the file. Text left in them would
    // otherwise go to the real stdout after the restore and be missed.
    std::string bitir() {
        std::cout.flush();
        std::fflush(stdout);
        ::dup2(eski_, 1);
        ::close(eski_);
        return dosyayi_oku(dosya_);
    }

private:
    std::string dosya_;
    int eski_;
};

// A well-formed STEP file whose DATA section is empty: it can be parsed, but there is nothing in
// it to turn into a shape.
const char* const BOS_STEP =
    "ISO-10303-21;\n"
    "HEADER;\n"
    "FILE_DESCRIPTION((''),'2;1');\n"
    "FILE_NAME('','',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\n"
    "ENDSEC;\n"
    "DATA;\n"
    "ENDSEC;\n"
    "END-ISO-10303-21;\n";

}  // namespace

TEST(Step, KutuGidisDonusuMilimetreVeAp214Bildirir) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(50, 30, 20);
    const std::string yol = k.dosya("kutu.step");
    ASSERT_EQ(om_step_yaz(kutu_.get(), yol.c_str()), 1) << om_son_hata();
    const std::string metin = dosyayi_oku(yol);
    EXPECT_TRUE(satir_var(metin, "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'))"))
        << metin;
    // The unit is checked in the file text as well as through the volume, since a writer and a
    // reader that shared a wrong unit would still agree on 30000.
    EXPECT_TRUE(satir_var(metin, "SI_UNIT(.MILLI.,.METRE.)")) << metin;
    Tutamak geri(om_step_oku(yol.c_str()));
    kutu_mu(geri.get());
}

TEST(Step, BosVeriBolumundeSekilYok) {
    GeciciKlasor k;
    const std::string yol = k.dosya("bos.step");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(yol) << BOS_STEP;
    EXPECT_EQ(om_step_oku(yol.c_str()), nullptr);
    EXPECT_STREQ(om_son_hata(), "STEP dosyasında katı şekil yok");
}

TEST(Iges, KutuGidisDonusu) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(50, 30, 20);
    const std::string yol = k.dosya("kutu.igs");
    ASSERT_EQ(om_iges_yaz(kutu_.get(), yol.c_str()), 1) << om_son_hata();
    Tutamak geri(om_iges_oku(yol.c_str()));
    kutu_mu(geri.get());
}

TEST(Degisim, OlmayanDosyaVeKlasorler) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(50, 30, 20);
    // The folder "yok" is not created, so this path fails for reading and for writing alike.
    const std::string yok = k.dosya("yok/dosya");
    // One reset is enough here: the five expected texts all differ, so a text left by the previous
    // call cannot satisfy the next check.
    om_ic::hata_koy("");
    EXPECT_EQ(om_step_oku(yok.c_str()), nullptr);
    EXPECT_STREQ(om_son_hata(), "STEP dosyası okunamadı");
    EXPECT_EQ(om_iges_oku(yok.c_str()), nullptr);
    EXPECT_STREQ(om_son_hata(), "IGES dosyası okunamadı");
    EXPECT_EQ(om_stl_yaz(kutu_.get(), yok.c_str(), 0.1), 0);
    EXPECT_STREQ(om_son_hata(), "STL dosyası yazılamadı");
    EXPECT_EQ(om_step_yaz(kutu_.get(), yok.c_str()), 0);
    EXPECT_STREQ(om_son_hata(), "STEP dosyası yazılamadı");
    EXPECT_EQ(om_iges_yaz(kutu_.get(), yok.c_str()), 0);
    EXPECT_STREQ(om_son_hata(), "IGES dosyası yazılamadı");
}

TEST(Stl, OzelKopyaninIkiliDosyasi) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(50, 30, 20);
    const auto once = brep(kutu_.get());
    const std::string yol = k.dosya("kutu.stl");
    ASSERT_EQ(om_stl_yaz(kutu_.get(), yol.c_str(), 0.1), 1) << om_son_hata();
    const std::string icerik = dosyayi_oku(yol);
    // Binary STL has an 80-byte header, a 4-byte count and 50 bytes a triangle. Six rectangular
    // faces of two triangles give 12, and 80 + 4 + 12 · 50 = 684.
    ASSERT_EQ(icerik.size(), 684u);
    uint32_t ucgen = 0;
    std::memcpy(&ucgen, icerik.data() + 80, 4);
    EXPECT_EQ(ucgen, 12u);
    // The caller's shape carries no triangulation afterwards.
    EXPECT_EQ(brep(kutu_.get()), once);
}

TEST(Stl, GecersizSapmaReddedilir) {
    GeciciKlasor k;
    Tutamak s(om_silindir(XY.data(), 10, 20));
    const std::string yol = k.dosya("s.stl");
    for (double sapma : {std::nan(""), 0.0, -1.0, HUGE_VAL}) {
        // The same text is expected for every value, so it is cleared first; otherwise the text of
        // the previous round would pass the check.
        om_ic::hata_koy("");
        EXPECT_EQ(om_stl_yaz(s.get(), yol.c_str(), sapma), 0) << sapma;
        EXPECT_STREQ(om_son_hata(), "ağ sapması geçersiz") << sapma;
    }
    // The refusal has to come before the output file is opened, so not even an empty file may be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(yol));
}

TEST(Brep, AglanmisGovdeGidisDonusuBirebir) {
    Tutamak a = kutu(10, 10, 10);
    Tutamak b(om_silindir(XY.data(), 3, 10));
    Tutamak govde(om_bool(a.get(), b.get(), 1));
    ASSERT_NE(govde, nullptr) << om_son_hata();
    // Meshing comes before the bytes are taken, so that they hold triangulations and the round
    // trip covers those too.
    AgTutamak ag(om_ag(govde.get(), 0.05, 0.35));
    ASSERT_NE(ag, nullptr);
    const auto baytlar = brep(govde.get());
    Tutamak geri(om_brep_oku(baytlar.data(), baytlar.size()));
    ASSERT_NE(geri, nullptr) << om_son_hata();
    EXPECT_EQ(brep(geri.get()), baytlar);

    // Faces are paired by their index in the two maps, which count from 1. This relies on both
    // shapes being explored in the same order, which the identical bytes above support.
    TopTools_IndexedMapOfShape ilk, ikinci;
    TopExp::MapShapes(govde->sekil, TopAbs_FACE, ilk);
    TopExp::MapShapes(geri->sekil, TopAbs_FACE, ikinci);
    ASSERT_EQ(ilk.Extent(), ikinci.Extent());
    for (int i = 1; i <= ilk.Extent(); ++i) {
        TopLoc_Location l1, l2;
        const auto t1 = BRep_Tool::Triangulation(TopoDS::Face(ilk(i)), l1);
        const auto t2 = BRep_Tool::Triangulation(TopoDS::Face(ikinci(i)), l2);
        ASSERT_FALSE(t2.IsNull()) << "yüz " << i;
        EXPECT_EQ(t1->NbTriangles(), t2->NbTriangles()) << "yüz " << i;
        // The parameters 0.3 and 0.7 address the underlying surface, not the trimmed face, so the
        // point need not lie on the face. It compares the geometry itself, apart from the
        // triangles.
        EXPECT_NEAR(BRep_Tool::Surface(TopoDS::Face(ilk(i)))->Value(0.3, 0.7).Distance(
                        BRep_Tool::Surface(TopoDS::Face(ikinci(i)))->Value(0.3, 0.7)),
                    0, 1e-12)
            << "yüz " << i;
    }
    EXPECT_EQ(om_kenar_sayisi(geri.get()), om_kenar_sayisi(govde.get()));
}

TEST(Brep, BilinmeyenBasliklarSessizceReddedilir) {
    GeciciKlasor k;
    const std::string v9 = "\nOpen CASCADE Topology V9, (c) Open Cascade\n0123456789";
    // The first case is built with an explicit length from raw bytes; the others are empty input,
    // a version header expected to be refused, and plain text.
    const std::vector<std::string> durumlar = {std::string("\x13\x7f\xa0", 3), "", v9,
                                               "\n\nbaşka bir metin\n"};
    CiktiYakalayici yakala(k.dosya("stdout"));
    // Results are collected while stdout is redirected and checked after bitir(), because a
    // failure message of GoogleTest goes to stdout and would land in the capture.
    std::vector<std::string> metinler;
    for (const auto& d : durumlar) {
        OmSekil* s = om_brep_oku(reinterpret_cast<const unsigned char*>(d.data()), d.size());
        metinler.push_back(s ? "(şekil)" : om_son_hata());
        om_sil(s);
    }
    EXPECT_EQ(yakala.bitir(), "");
    for (const auto& m : metinler) EXPECT_EQ(m, "OCCT: Storage_StreamTypeMismatchError");
}

TEST(Brep, BilinenBasliktanSonraBozukBaytlarBasarisiz) {
    Tutamak k_ = kutu(10, 10, 10);
    auto baytlar = brep(k_.get());
    // More than 200 bytes keep the three cuts distinct and in order: 60 lies below the half, which
    // is at least 100, and the last cut is three bytes short of the end.
    ASSERT_GT(baytlar.size(), 200u);
    for (size_t kes : {size_t(60), baytlar.size() / 2, baytlar.size() - 3}) {
        om_ic::hata_koy("");
        OmSekil* s = om_brep_oku(baytlar.data(), kes);
        const std::string metin = om_son_hata();
        // A cut may still yield a shape, which is accepted. Only a null result is held to a rule:
        // its text starts with "OCCT: " or says that the shape is empty.
        if (s == nullptr) {
            EXPECT_TRUE(metin.rfind("OCCT: ", 0) == 0 || metin == "sonuç şekli boş") << metin;
        }
        om_sil(s);
    }
}

TEST(Degisim, GecersizUtf8YollarReddedilir) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(5, 5, 5);
    // Byte E9 opens a three-byte UTF-8 sequence but a dot follows it, and FF and FE do not occur
    // in UTF-8 at all. One path has the bad bytes in the file name, the other in a folder name.
    const std::string yol = k.dosya("k\xe9.x");
    const std::string klasor = k.dosya("\xff\xfe") + "/k.x";
    for (const std::string& p : {yol, klasor}) {
        om_ic::hata_koy("");
        EXPECT_EQ(om_step_yaz(kutu_.get(), p.c_str()), 0);
        EXPECT_STREQ(om_son_hata(), "dosya yolu geçersiz");
        om_ic::hata_koy("");
        EXPECT_EQ(om_iges_yaz(kutu_.get(), p.c_str()), 0);
        EXPECT_STREQ(om_son_hata(), "dosya yolu geçersiz");
        om_ic::hata_koy("");
        EXPECT_EQ(om_stl_yaz(kutu_.get(), p.c_str(), 0.1), 0);
        EXPECT_STREQ(om_son_hata(), "dosya yolu geçersiz");
        om_ic::hata_koy("");
        EXPECT_EQ(om_step_oku(p.c_str()), nullptr);
        EXPECT_STREQ(om_son_hata(), "dosya yolu geçersiz");
        om_ic::hata_koy("");
        EXPECT_EQ(om_iges_oku(p.c_str()), nullptr);
        EXPECT_STREQ(om_son_hata(), "dosya yolu geçersiz");
    }
    // An empty folder shows that no writer created a file under some altered name before refusing
    // the path.
    EXPECT_TRUE(std::filesystem::is_empty(k.yol()));
}

TEST(Degisim, AsciiDisiUtf8YollarCalisir) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(50, 30, 20);
    const std::string step = k.dosya("şekil.step");
    const std::string iges = k.dosya("çizim ığüö.igs");
    ASSERT_EQ(om_step_yaz(kutu_.get(), step.c_str()), 1) << om_son_hata();
    ASSERT_EQ(om_iges_yaz(kutu_.get(), iges.c_str()), 1) << om_son_hata();
    ASSERT_EQ(om_stl_yaz(kutu_.get(), k.dosya("şekil.stl").c_str(), 0.1), 1) << om_son_hata();
    // The lookup uses the same bytes that were passed to the writer, so a file stored under a
    // re-encoded name would not be found.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(step)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(k.dosya("şekil.stl"))));
    Tutamak s(om_step_oku(step.c_str()));
    kutu_mu(s.get());
    Tutamak i(om_iges_oku(iges.c_str()));
    kutu_mu(i.get());
}

TEST(Degisim, StandartCiktiyaHicbirSeyGitmez) {
    GeciciKlasor k;
    Tutamak kutu_ = kutu(50, 30, 20);
    // The box starts at x = 100 while the other ends at x = 50, so the two share no volume and the
    // boolean below has to fail, again without printing.
    Tutamak uzak = kutu_konumda(100, 0, 0, 1, 1, 1);
    const std::string bos_step = k.dosya("bos.step");
    std::ofstream(bos_step) << BOS_STEP;
    CiktiYakalayici yakala(k.dosya("stdout"));
    // Writing and reading twice also catches output that appears only from the second transfer on.
    for (const char* ad : {"k0.step", "k1.step"}) {
        const std::string yol = k.dosya(ad);
        EXPECT_EQ(om_step_yaz(kutu_.get(), yol.c_str()), 1);
        om_sil(om_step_oku(yol.c_str()));
    }
    om_sil(om_step_oku(bos_step.c_str()));
    EXPECT_EQ(om_iges_yaz(kutu_.get(), k.dosya("k.igs").c_str()), 1);
    om_sil(om_iges_oku(k.dosya("k.igs").c_str()));
    EXPECT_EQ(om_stl_yaz(kutu_.get(), k.dosya("k.stl").c_str(), 0.1), 1);
    EXPECT_EQ(om_stl_yaz(kutu_.get(), k.dosya("yok/k.stl").c_str(), 0.1), 0);
    const unsigned char cop[3] = {1, 2, 3};
    EXPECT_EQ(om_brep_oku(cop, 3), nullptr);
    EXPECT_EQ(om_bool(kutu_.get(), uzak.get(), 2), nullptr);
    // The calls above include failing ones, since errors must be as silent as successes. A failed
    // EXPECT before this line would print into the capture and so fail this check too.
    EXPECT_EQ(yakala.bitir(), "");
}
