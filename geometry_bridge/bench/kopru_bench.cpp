// Geometry bridge benchmarks. Every benchmark times the bridge and the same work straight on
// the kernel in the same iteration and reports the ratio (counter "oran" = bridge / kernel);
// run with repetitions to get medians.
#include "olcum.h"
#include "oran.h"
#include "om.h"
#include "om_ic.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BinTools.hxx>
#include <Bnd_Box.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <Interface_Static.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

using test_ortak::Oran;
using test_ortak::sure;

// 100 × 60 × 40 block minus a Ø30 through-hole, every edge filleted with r = 3.
const TopoDS_Shape& radyuslu_blok() {
    // Built once, on the first call, and shared by reference afterwards. Callers fetch it before
    // their timed loops, so its construction stays out of the measurements.
    static const TopoDS_Shape blok = [] {
        const TopoDS_Shape kutu = BRepPrimAPI_MakeBox(100, 60, 40).Shape();
        // The tool runs from z = -1 to z = 41, 1 mm past both faces of the 40 mm block, so no tool
        // face is coplanar with a block face.
        const TopoDS_Shape delik =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 30, -1), gp::DZ()), 15, 42).Shape();
        const TopoDS_Shape delikli = BRepAlgoAPI_Cut(kutu, delik).Shape();
        BRepFilletAPI_MakeFillet radyus(delikli);
        // The map holds each edge once although two faces share it; a plain explorer would visit
        // it twice. Its indices start at 1.
        TopTools_IndexedMapOfShape kenarlar;
        TopExp::MapShapes(delikli, TopAbs_EDGE, kenarlar);
        for (int i = 1; i <= kenarlar.Extent(); ++i) radyus.Add(3, TopoDS::Edge(kenarlar(i)));
        return radyus.Shape();
    }();
    return blok;
}

// Centres run from 10 to 190 in steps of 20, which leaves 10 mm between neighbouring Ø10 holes and
// 5 mm to the plate's rim. The tool spans z = -1 to 11 through the 10 mm plate.
TopoDS_Shape delik(int i, int j) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 + 20 * i, 10 + 20 * j, -1), gp::DZ()), 5,
                                    12)
        .Shape();
}

TopoDS_Shape plaka_ham() { return BRepPrimAPI_MakeBox(200, 200, 10).Shape(); }

// The plate and its 10 × 10 holes as one multi-tool cut, built.
void tek_kesme(BRepAlgoAPI_Cut& kesme) {
    // The default-constructed cut does nothing until Build, so arguments and tools must be set
    // first. The result is left unsimplified; a caller that wants merged faces does that itself.
    TopTools_ListOfShape nesne, araclar;
    nesne.Append(plaka_ham());
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) araclar.Append(delik(i, j));
    kesme.SetArguments(nesne);
    kesme.SetTools(araclar);
    kesme.Build();
}

// 200 × 200 × 10 plate with a 10 × 10 grid of Ø10 holes (one multi-tool cut).
const TopoDS_Shape& delikli_plaka() {
    static const TopoDS_Shape plaka = [] {
        BRepAlgoAPI_Cut kesme;
        tek_kesme(kesme);
        // Merges split edges and faces of the built result, so it has to come after the build and
        // before Shape().
        kesme.SimplifyResult(Standard_True, Standard_True, 1e-12);
        return kesme.Shape();
    }();
    return plaka;
}

// The modelling session's display deflection: 0.0015 × bounding-box diagonal in 0.002…5.
double oturum_sapmasi(const TopoDS_Shape& s) {
    // For the filleted block the diagonal is about sqrt(100² + 60² + 40²) = 123.3, giving roughly
    // 0.185. The lower bound takes over for diagonals under about 1.3 and the upper one above
    // about 3333.
    Bnd_Box kutu;
    BRepBndLib::Add(s, kutu, Standard_True);
    return std::clamp(0.0015 * std::sqrt(kutu.SquareExtent()), 0.002, 5.0);
}

// Angular deflection for meshing, in radians (about 20°).
constexpr double ACI = 0.35;

// Copies the geometry but not the triangulation, so meshing the copy leaves the shared static
// shape untouched.
TopoDS_Shape taze_kopya(const TopoDS_Shape& s) {
    return BRepBuilderAPI_Copy(s, Standard_True, Standard_False).Shape();
}

// 100 holes cut one after another, each result simplified, as the hole pattern does.
void YuzDelik(benchmark::State& st) {
    Oran o{"kopru_ms", "ham_ms"};
    double tek_kesme_suresi = 0;
    for (auto _ : st) {
        const double k = sure([&] {
            const double xy[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
            OmSekil* govde = om_kutu(xy, 200, 200, 10);
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    // Same position and size as delik(i, j), so both sides cut identical holes: i
                    // = 3, j = 2 gives (70, 50).
                    const double d[9] = {10.0 + 20 * i, 10.0 + 20 * j, -1, 0, 0, 1, 1, 0, 0};
                    OmSekil* arac = om_silindir(d, 5, 12);
                    OmSekil* sonraki = om_bool(govde, arac, 1);
                    om_sil(arac);
                    // The old body is released only after the cut that reads it has returned;
                    // govde then owns the new result.
                    om_sil(govde);
                    govde = sonraki;
                }
            om_sil(govde);
        });
        const double h = sure([&] {
            TopoDS_Shape govde = plaka_ham();
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    // This constructor performs the cut at once, so no Build call is needed before
                    // simplifying.
                    BRepAlgoAPI_Cut kesme(govde, delik(i, j));
                    kesme.SimplifyResult(Standard_True, Standard_True, 1e-12);
                    govde = kesme.Shape();
                }
        });
        // Includes making the plate and the 100 cylinders, but no simplification.
        tek_kesme_suresi += sure([&] {
            BRepAlgoAPI_Cut kesme;
            tek_kesme(kesme);
        });
        // Only the bridge's time is reported as the iteration time; the kernel runs enter through
        // the counters.
        st.SetIterationTime(k);
        o.olculen += k;
        o.taban += h;
    }
    o.yaz(st);
    // Ratio of summed times: 900 ms through the bridge against 300 ms for the single cut would
    // give 3.
    st.counters["tek_kesme_orani"] = o.olculen / tek_kesme_suresi;
}

std::string gecici(const char* ad) {
    const auto klasor = std::filesystem::temp_directory_path() /
                        ("kopru_bench_" + std::to_string(::getpid()));
    // Succeeds when the folder already exists, so repeated calls within one process share it.
    std::filesystem::create_directories(klasor);
    return (klasor / ad).string();
}

void StepYaz(benchmark::State& st) {
    const OmSekil plaka{delikli_plaka()};
    const std::string yol = gecici("plaka.step"), ham_yol = gecici("plaka_ham.step");
    Oran o{"kopru_ms", "ham_ms"};
    for (auto _ : st) {
        const double k = sure([&] { om_step_yaz(&plaka, yol.c_str()); });
        const double h = sure([&] {
            // Constructed before the settings because its constructor registers the static
            // parameters that SetCVal changes.
            STEPControl_Writer w;
            Interface_Static::SetCVal("write.step.unit", "MM");
            Interface_Static::SetCVal("write.step.schema", "AP214IS");
            w.Transfer(plaka.sekil, STEPControl_AsIs, Standard_True);
            w.Write(ham_yol.c_str());
        });
        st.SetIterationTime(k);
        o.olculen += k;
        o.taban += h;
    }
    o.yaz(st);
}

void StepOku(benchmark::State& st) {
    const OmSekil plaka{delikli_plaka()};
    const std::string yol = gecici("plaka_okunan.step");
    // Written once before the loop, so the export is not part of the read times.
    om_step_yaz(&plaka, yol.c_str());
    Oran o{"kopru_ms", "ham_ms"};
    double onarim = 0;
    for (auto _ : st) {
        const double k = sure([&] { om_sil(om_step_oku(yol.c_str())); });
        TopoDS_Shape okunan;
        const double okuma = sure([&] {
            STEPControl_Reader r;
            r.ReadFile(yol.c_str());
            r.TransferRoots();
            okunan = r.OneShape();
        });
        // Timed apart from the read so the repair can also be reported alone; the kernel baseline
        // is the sum of both.
        const double iyilestirme = sure([&] {
            Handle(ShapeFix_Shape) f = new ShapeFix_Shape(okunan);
            f->Perform();
        });
        st.SetIterationTime(k);
        o.olculen += k;
        o.taban += okuma + iyilestirme;
        onarim += iyilestirme;
    }
    o.yaz(st);
    st.counters["onarim_ms"] = 1e3 * onarim / static_cast<double>(st.iterations());
}

// BREP bytes of the filleted block carrying its display triangulation, as a part's body does.
void BrepBaytlari(benchmark::State& st) {
    const OmSekil blok{taze_kopya(radyuslu_blok())};
    {
        // The constructor does the meshing and stores the triangles in the shape's faces, so they
        // remain after the mesher goes out of scope.
        BRepMesh_IncrementalMesh m(blok.sekil, oturum_sapmasi(blok.sekil), false, ACI, true);
    }
    const bool okuma = st.range(0) == 1;
    std::ostringstream ornek(std::ios::binary);
    // Triangles are written, normals are not; the timed kernel write below uses the same flags and
    // format version.
    BinTools::Write(blok.sekil, ornek, true, false, BinTools_FormatVersion_VERSION_4);
    const std::string baytlar = ornek.str();
    // Points into baytlar, which must stay alive and unchanged throughout the loop.
    const auto* veri = reinterpret_cast<const unsigned char*>(baytlar.data());
    Oran o{"kopru_ms", "ham_ms"};
    for (auto _ : st) {
        double k, h;
        if (okuma) {
            k = sure([&] { om_sil(om_brep_oku(veri, baytlar.size())); });
            h = sure([&] {
                // The stream copies the bytes, and that copy counts towards the kernel's time.
                std::istringstream is(baytlar, std::ios::binary);
                TopoDS_Shape s;
                BinTools::Read(s, is);
            });
        } else {
            k = sure([&] {
                size_t n = 0;
                // Freeing the returned buffer is part of the bridge's measured time.
                om_bellek_sil(om_brep_yaz(&blok, &n));
            });
            h = sure([&] {
                std::ostringstream os(std::ios::binary);
                BinTools::Write(blok.sekil, os, true, false, BinTools_FormatVersion_VERSION_4);
                // Keeps the compiler from dropping the otherwise unused byte string.
                benchmark::DoNotOptimize(os.str());
            });
        }
        st.SetIterationTime(k);
        o.olculen += k;
        o.taban += h;
    }
    o.yaz(st);
    st.counters["bayt"] = static_cast<double>(baytlar.size());
}

}  // namespace

// One iteration already makes 200 successive cuts plus a 100-tool cut, so the count is fixed at
// one and the five repetitions supply the statistics.
BENCHMARK(YuzDelik)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
// With no fixed iteration count, the library chooses it from the manual times.
BENCHMARK(StepYaz)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StepOku)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
// 0 = bytes out, 1 = bytes in.
BENCHMARK(BrepBaytlari)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
