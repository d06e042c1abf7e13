// geometri_ornekleri.h — geometry made for the tests of reading untrusted input: a bracket and
// other solids, and the damaged or hostile exchange files and stored bodies made from them (or
// written out byte for byte). Built with the bridge; nothing is read from outside.
#pragma once

#include "om.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace test_ortak {

using Baytlar = std::vector<std::uint8_t>;

struct SekilSil {
    void operator()(OmSekil* s) const { om_sil(s); }
};
using SekilTut = std::unique_ptr<OmSekil, SekilSil>;

inline SekilTut sekil_tut(OmSekil* s) {
    EXPECT_NE(s, nullptr) << om_son_hata();
    return SekilTut(s);
}

// A frame at `o` with normal `n` and x direction `x`.
inline std::vector<double> cerceve(double ox, double oy, double oz, double nx = 0, double ny = 0,
                                   double nz = 1, double xx = 1, double xy = 0, double xz = 0) {
    return {ox, oy, oz, nx, ny, nz, xx, xy, xz};
}

// An L-bracket 100 × 60 × 40 of 10 mm plate with two Ø8 holes through each leg:
// V = 60·(100·10 + 10·30) − 4·π·4²·10 = 75989.3807. Its inner corner edge runs along y at
// x = z = 10.
inline SekilTut kosebent() {
    SekilTut taban = sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 100, 60, 10));
    SekilTut dik = sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 10, 60, 40));
    SekilTut l = sekil_tut(om_bool(taban.get(), dik.get(), 0));
    const std::vector<std::vector<double>> delikler = {
        cerceve(40, 20, -1), cerceve(80, 40, -1),
        cerceve(-1, 15, 25, 1, 0, 0, 0, 1, 0), cerceve(-1, 45, 25, 1, 0, 0, 0, 1, 0)};
    for (const auto& c : delikler) {
        SekilTut silindir = sekil_tut(om_silindir(c.data(), 4, 12));
        l = sekil_tut(om_bool(l.get(), silindir.get(), 1));
    }
    return l;
}

// A compound of a 20 mm cube, a sphere r = 10 and a cylinder r = 5, h = 30, side by side:
// 8000, 4188.790, 2356.194.
inline SekilTut uc_govde() {
    SekilTut kutu = sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 20, 20, 20));
    SekilTut kure = sekil_tut(om_kure(cerceve(100, 0, 0).data(), 10));
    SekilTut silindir = sekil_tut(om_silindir(cerceve(200, 0, 0).data(), 5, 30));
    const OmSekil* hepsi[] = {kutu.get(), kure.get(), silindir.get()};
    return sekil_tut(om_birlesik(hepsi, 3));
}

// A box 20 × 20 × 10 with a Ø6 hole through it and 1 mm fillets on every edge.
inline SekilTut radyuslu_delikli_kutu() {
    SekilTut kutu = sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 20, 20, 10));
    SekilTut delik = sekil_tut(om_silindir(cerceve(10, 10, -1).data(), 3, 12));
    SekilTut delikli = sekil_tut(om_bool(kutu.get(), delik.get(), 1));
    return sekil_tut(om_radyus(delikli.get(), 1, nullptr, 0));
}

inline Baytlar brep_baytlari(const OmSekil* s) {
    std::size_t n = 0;
    unsigned char* b = om_brep_yaz(s, &n);
    EXPECT_NE(b, nullptr) << om_son_hata();
    Baytlar v(b, b + n);
    om_bellek_sil(b);
    return v;
}

inline Baytlar dosya_baytlari(const std::filesystem::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    return Baytlar(std::istreambuf_iterator<char>(f), {});
}

inline void baytlari_yaz(const std::filesystem::path& yol, const Baytlar& b) {
    std::ofstream(yol, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                               static_cast<std::streamsize>(b.size()));
}

inline Baytlar metinden(const std::string& s) { return Baytlar(s.begin(), s.end()); }

// The bridge's STEP or IGES of a shape, as bytes.
inline Baytlar step_baytlari(const OmSekil* s, const std::filesystem::path& yol) {
    EXPECT_EQ(om_step_yaz(s, yol.c_str()), 1) << om_son_hata();
    return dosya_baytlari(yol);
}
inline Baytlar iges_baytlari(const OmSekil* s, const std::filesystem::path& yol) {
    EXPECT_EQ(om_iges_yaz(s, yol.c_str()), 1) << om_son_hata();
    return dosya_baytlari(yol);
}

// The first `pay` of the bytes (a copy interrupted part way).
inline Baytlar kesik(const Baytlar& b, double pay) {
    return Baytlar(b.begin(), b.begin() + static_cast<long>(static_cast<double>(b.size()) * pay));
}

// The bytes with `adet` characters at random places overwritten by random printable ones.
inline Baytlar bozulmus(Baytlar b, unsigned tohum, int adet = 20) {
    std::mt19937 u(tohum);
    std::uniform_int_distribution<std::size_t> yer(0, b.size() - 1);
    std::uniform_int_distribution<int> harf(32, 126);
    for (int i = 0; i < adet; ++i) b[yer(u)] = static_cast<std::uint8_t>(harf(u));
    return b;
}

// A 281-byte STEP that faults the kernel's STEP reader.
inline Baytlar step_281() {
    return metinden(
        "ISO;\nHEADER;I\nENDSEC;\nDATA;\n#1 = SHAPE_DEFINITION_REPRESENTATION(#4,#10)\n"
        "#4 = PRODUCT_DEFINITION_SHAPE('',#5);\n#5 =PRODUCT_DEFINITION('eesn')\n"
        "#10 = ADVANCED_BREP_SHAPE_REPRESENTATION('',(#11,#15),13)#11 = AXIS2_PLACEMENT_3D(''))"
        "#15 = MANIFOLD_SOLID_BREP('',#16);ENDSEC;END-ISO1030;");
}

// An IGES of a box whose first LINE entity starts at x = 99999999999 (columns kept).
inline Baytlar iges_dev_dogru(const Baytlar& kutu_iges) {
    std::string s(kutu_iges.begin(), kutu_iges.end());
    std::size_t satir = 0;
    for (;;) {
        const std::size_t son = s.find('\n', satir);
        if (son == std::string::npos) return {};
        if (s.compare(satir + 72, 1, "P") == 0 && s.compare(satir, 4, "110,") == 0) {
            const std::size_t virgul = s.find(',', satir + 4);
            std::string veri = s.substr(satir, 64);
            veri.replace(4, virgul - satir - 4, "99999999999");
            veri.resize(64, ' ');
            s.replace(satir, 64, veri);
            return Baytlar(s.begin(), s.end());
        }
        satir = son + 1;
    }
}

inline const char* const kStepBasi =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('deneme'),'2;1');\n"
    "FILE_NAME('deneme','2024-01-01T00:00:00',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n";

// A point nested in 80,000 parentheses.
inline Baytlar step_parantez() {
    std::string s = kStepBasi;
    s += "#1=CARTESIAN_POINT(''," + std::string(80000, '(') + "0." + std::string(80000, ')') +
         ");\nENDSEC;\nEND-ISO-10303-21;\n";
    return metinden(s);
}

// A product whose shape representation holds a mapped item of a representation that holds
// the next mapped item, `n` deep.
inline Baytlar step_zincir(int n) {
    std::string s = kStepBasi;
    s += "#1=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
         "#2=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n"
         "#3=(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT());\n"
         "#4=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#1,'distance_accuracy_value','');\n"
         "#5=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#4))"
         "GLOBAL_UNIT_ASSIGNED_CONTEXT((#1,#2,#3))REPRESENTATION_CONTEXT('',''));\n"
         "#6=CARTESIAN_POINT('',(0.,0.,0.));\n#7=DIRECTION('',(0.,0.,1.));\n"
         "#8=DIRECTION('',(1.,0.,0.));\n#9=AXIS2_PLACEMENT_3D('',#6,#7,#8);\n"
         "#10=APPLICATION_CONTEXT('automotive design');\n"
         "#11=APPLICATION_PROTOCOL_DEFINITION('international standard','automotive_design',2000,#10);\n"
         "#12=PRODUCT_CONTEXT('',#10,'mechanical');\n"
         "#13=PRODUCT('zincir','zincir','',(#12));\n"
         "#14=PRODUCT_DEFINITION_FORMATION('','',#13);\n"
         "#15=PRODUCT_DEFINITION_CONTEXT('part definition',#10,'design');\n"
         "#16=PRODUCT_DEFINITION('design','',#14,#15);\n"
         "#17=PRODUCT_DEFINITION_SHAPE('','',#16);\n"
         "#18=SHAPE_DEFINITION_REPRESENTATION(#17,#100);\n";
    // Representation i is #(100 + 3i); its mapped item #(101 + 3i) maps representation i + 1
    // through the map #(102 + 3i).
    const auto no = [&](int k) { s.append("#").append(std::to_string(k)); };
    for (int i = 0; i < n; ++i) {
        const int r = 100 + 3 * i;
        no(r);
        s.append("=SHAPE_REPRESENTATION('',(#9,");
        no(r + 1);
        s.append("),#5);\n");
        no(r + 1);
        s.append("=MAPPED_ITEM('',");
        no(r + 2);
        s.append(",#9);\n");
        no(r + 2);
        s.append("=REPRESENTATION_MAP(#9,");
        no(r + 3);
        s.append(");\n");
    }
    no(100 + 3 * n);
    s.append("=SHAPE_REPRESENTATION('',(#9),#5);\nENDSEC;\nEND-ISO-10303-21;\n");
    return metinden(s);
}

inline Baytlar onaltilik(const char* h) {
    Baytlar b;
    for (const char* p = h; p[0] && p[1]; p += 2) b.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    return b;
}

// A 174-byte BREP whose curve count asks for some 3.6 GB.
inline Baytlar brep_dev_egri_sayisi() {
    return onaltilik(
        "0a4f70656e204341534341444520546f706f6c6f67792056342c20286329204f70656e204361736361646"
        "50a4c6f636174696f6e7320300a437572766532647320300a4375727665732031310a0700000000000a09"
        "090a09090a09090909090909090a0909090a09097fffffffffffffe70a090a0a09090a09090a090909555"
        "45454545454545454545454545454545454545454545454545454545409097572766532640900090a0909"
        "0a090900");
}

// A 222-byte BREP on which the kernel's curve reader never ends.
inline Baytlar brep_sonsuz() {
    return onaltilik(
        "0a4f70656e204341534341444520546f706f6c6f67792056342c20286329204f70656e2043617363616465"
        "0a4c6f636174696f6e7320300a437572766532647320350a090909090909090909090d0909090909090909"
        "0909090909090909080909090909ffffffffffffff0e090909090909090909090909090909090909090909"
        "09090909090909090909090909090909090909090909090909090909090909090909090909090909090909"
        "090909090909ff0909093306000000000000415343414445205426706f6c6f090909090909090909090909"
        "43757276657309");
}

// The BREP of a cylinder r = 10, h = 30 whose stored radius has one byte raised, to about 1e59:
// it decodes, but the kernel's display mesher never ends on it.
inline Baytlar yaricapi_sisik_silindir() {
    SekilTut silindir = sekil_tut(om_silindir(cerceve(0, 0, 0).data(), 10, 30));
    Baytlar b = brep_baytlari(silindir.get());
    EXPECT_EQ(b.at(734), 0x40);
    b.at(734) = 0x4c;
    return b;
}

// The BREP of a meshed box whose first polygon on a triangulation claims 0x6fffffff nodes.
inline Baytlar brep_dev_cokgen() {
    SekilTut kutu = sekil_tut(om_kutu(cerceve(0, 0, 0).data(), 10, 20, 30));
    om_ag_sil(om_ag(kutu.get(), 0.1, 0.35));
    Baytlar b = brep_baytlari(kutu.get());
    const std::string etiket = "PolygonOnTriangulations ";
    const std::string s(b.begin(), b.end());
    const std::size_t i = s.find('\n', s.find(etiket)) + 1;
    const std::uint8_t dev[4] = {0xff, 0xff, 0xff, 0x6f};
    std::copy(dev, dev + 4, b.begin() + static_cast<long>(i));
    return b;
}

}  // namespace test_ortak
