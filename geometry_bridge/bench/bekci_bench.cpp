// The watchdog of kernel operations: how often each algorithm asks it whether to stop, and how
// far past a short deadline each one runs before it stops.
//  - BekciSorulari: one call of each watched entry under the default limits; counters "soru"
//    (UserBreak calls in the call) and "ms" (its time).
//  - BekciAsimi: a long operation under a deadline of 0.5 s; counters "asim_s" (time past the
//    deadline), "soru" and "durdu" (1 when the call failed with the deadline's sentence).
#include "olcum.h"
#include "om.h"
#include "om_ic.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using test_ortak::sure;

struct SekilSil {
    void operator()(OmSekil* s) const { om_sil(s); }
};
using Tutamak = std::unique_ptr<OmSekil, SekilSil>;

Tutamak kutu(double x, double y, double z, double dx, double dy, double dz) {
    const double d[9] = {x, y, z, 0, 0, 1, 1, 0, 0};
    return Tutamak(om_kutu(d, dx, dy, dz));
}

Tutamak al(OmSekil* s) {
    if (s == nullptr) std::abort();
    return Tutamak(s);
}

// An L-bracket with two holes (the bodies the watched entries work on).
Tutamak kosebent() {
    Tutamak taban = kutu(0, 0, 0, 100, 60, 10), dik = kutu(0, 0, 10, 10, 60, 30);
    Tutamak l = al(om_bool(taban.get(), dik.get(), 0));
    for (const double x : {40.0, 80.0}) {
        const double c[9] = {x, 30, -1, 0, 0, 1, 1, 0, 0};
        Tutamak s = al(om_silindir(c, 4, 12));
        l = al(om_bool(l.get(), s.get(), 1));
    }
    return l;
}

// A plate 300 × 300 × 10 with 15 × 15 holes: many edges for a fillet.
Tutamak delikli_levha() {
    Tutamak levha = kutu(0, 0, 0, 300, 300, 10);
    std::vector<Tutamak> delikler;
    std::vector<const OmSekil*> a;
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            const double c[9] = {10.0 + 20 * i, 10.0 + 20 * j, -1, 0, 0, 1, 1, 0, 0};
            delikler.push_back(al(om_silindir(c, 4, 12)));
            a.push_back(delikler.back().get());
        }
    return al(om_bool_cok(levha.get(), a.data(), static_cast<int>(a.size()), 1));
}

std::string gecici(const char* ad) {
    return (std::filesystem::temp_directory_path() /
            ("tavrin-bekci-" + std::to_string(getpid()) + "-" + ad))
        .string();
}

struct Olcum {
    double saniye;
    std::uint64_t soru;
    bool basarili;
};

template <class F>
Olcum olc(F&& f) {
    const std::uint64_t once = om_ic::toplam_soru();
    bool basarili = false;
    const double s = sure([&] { basarili = f(); });
    return {s, om_ic::toplam_soru() - once, basarili};
}

void BekciSorulari(benchmark::State& st) {
    const Tutamak l = kosebent();
    const std::string step = gecici("kosebent.step");
    if (om_step_yaz(l.get(), step.c_str()) != 1) std::abort();
    size_t n = 0;
    unsigned char* b = om_brep_yaz(l.get(), &n);
    const std::vector<unsigned char> brep(b, b + n);
    om_bellek_sil(b);
    const int ust[] = {7};
    const Tutamak levha = delikli_levha();
    std::vector<std::pair<const char*, std::function<bool()>>> islemler = {
        {"om_bool", [&] {
             Tutamak c = kutu(20, 20, 5, 30, 30, 30);
             return Tutamak(om_bool(l.get(), c.get(), 1)) != nullptr;
         }},
        {"om_radyus", [&] { return Tutamak(om_radyus(l.get(), 1, nullptr, 0)) != nullptr; }},
        {"om_radyus_levha",
         [&] { return Tutamak(om_radyus(levha.get(), 0.5, nullptr, 0)) != nullptr; }},
        {"om_pah", [&] { return Tutamak(om_pah(l.get(), 1, nullptr, 0)) != nullptr; }},
        {"om_kabuk", [&] { return Tutamak(om_kabuk(l.get(), 2, ust, 1)) != nullptr; }},
        {"om_ag", [&] {
             Tutamak k(om_derin_kopya(l.get()));
             OmAg* a = om_ag(k.get(), 0.01, 0.1);
             om_ag_sil(a);
             return a != nullptr;
         }},
        {"om_step_oku", [&] { return Tutamak(om_step_oku(step.c_str())) != nullptr; }},
        {"om_brep_oku",
         [&] { return Tutamak(om_brep_oku(brep.data(), brep.size())) != nullptr; }},
    };
    const auto i = static_cast<std::size_t>(st.range(0));
    Olcum o{};
    for (auto _ : st) o = olc(islemler[i].second);
    st.SetLabel(islemler[i].first);
    st.counters["soru"] = static_cast<double>(o.soru);
    st.counters["ms"] = 1e3 * o.saniye;
    st.counters["basarili"] = o.basarili;
    std::filesystem::remove(step);
}
BENCHMARK(BekciSorulari)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

void BekciAsimi(benchmark::State& st) {
    constexpr double kSure = 0.5;
    std::function<bool()> islem;
    const char* ad = "";
    // Kept alive for the run.
    std::vector<Tutamak> tut;
    std::vector<const OmSekil*> araclar;
    switch (st.range(0)) {
        case 0: {  // a fuse of a 10 mm box with 99 copies 1e-6 mm apart
            ad = "birlestirme_100_1e-6";
            tut.push_back(kutu(0, 0, 0, 10, 10, 10));
            for (int i = 1; i < 100; ++i) {
                tut.push_back(kutu(i * 1e-6, 0, 0, 10, 10, 10));
                araclar.push_back(tut.back().get());
            }
            break;
        }
        case 1: {  // a fuse of 60 copies of a 10 mm box about an axis through its centre
            ad = "birlestirme_60_eksen";
            tut.push_back(kutu(-5, -5, 0, 10, 10, 10));
            for (int i = 1; i < 60; ++i) {
                const double t = i * 2 * M_PI / 60, c = std::cos(t), s = std::sin(t);
                const double m[12] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0};
                tut.push_back(al(om_donustur(tut[0].get(), m)));
                araclar.push_back(tut.back().get());
            }
            break;
        }
        case 2: {  // every edge of a plate with 225 holes filleted
            ad = "radyus_levha";
            tut.push_back(delikli_levha());
            break;
        }
        case 3: {  // one sphere face meshed finely
            ad = "ag_kure";
            const double c[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
            tut.push_back(al(om_kure(c, 100)));
            break;
        }
        default: {  // a shell of the plate with holes, its top face open
            ad = "kabuk_levha";
            tut.push_back(delikli_levha());
        }
    }
    const long secim = st.range(0);
    islem = [&] {
        if (secim <= 1)
            return Tutamak(om_bool_cok(tut[0].get(), araclar.data(),
                                       static_cast<int>(araclar.size()), 0)) != nullptr;
        if (secim == 2) return Tutamak(om_radyus(tut[0].get(), 0.5, nullptr, 0)) != nullptr;
        if (secim == 3) {
            OmAg* a = om_ag(tut[0].get(), 1e-3, 0.05);
            om_ag_sil(a);
            return a != nullptr;
        }
        const int ust[] = {6};
        return Tutamak(om_kabuk(tut[0].get(), 1, ust, 1)) != nullptr;
    };
    double sure_once = 0, bellek_once = 0;
    om_sinirlari_oku(&sure_once, &bellek_once);
    Olcum o{};
    bool durdu = false;
    for (auto _ : st) {
        om_sinirlari_koy(kSure, bellek_once);
        o = olc(islem);
        durdu = !o.basarili && std::string(om_son_hata()).find("süre sınırı") != std::string::npos;
        om_sinirlari_koy(sure_once, bellek_once);
    }
    st.SetLabel(ad);
    st.counters["asim_s"] = o.saniye - kSure;
    st.counters["soru"] = static_cast<double>(o.soru);
    st.counters["durdu"] = durdu;
}
BENCHMARK(BekciAsimi)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
