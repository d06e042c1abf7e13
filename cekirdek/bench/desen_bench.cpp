// Pattern scaling: linear patterns of a 10 mm box (step 20 mm, disjoint copies fused) and of a
// Ø4 hole through a 5 mm plate (step 10 mm, copies cut).
//  - DesenBuyumesi: regeneration of the part with 200 and with 400 instances in the same
//    iteration; "oran" = time at 400 / time at 200 (a chain of pairwise Booleans grows with the
//    square of the count, about 5; the single Boolean about 2).
//  - DesenZincirKarsiTek: the same copies combined by a chain of pairwise Booleans and by one
//    Boolean of the body with all of them, in the same iteration; "oran" = chain / single.
//  - AyrikDesenOnBin: the boxes' part with 10,000 and with 1,000 instances (the largest count,
//    disjoint copies: the pile-up check lets it through); "oran" = time at 10,000 / time at
//    1,000, linear growth giving 10.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "olcum.h"
#include "oran.h"
#include "yeniden.h"

namespace {

using model::Eksen;
using model::Islem;
using model::Tur;

using test_ortak::Oran;
using test_ortak::sure;

// The part: a 10 mm box with its copies, or a plate with a Ø4 hole and its copies.
model::Parca desenli_parca(bool delikler, std::uint32_t adet) {
    model::Parca p;
    p.kimlik = 1;
    p.ad = "Desen";
    const Eksen xy{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    if (delikler) {
        p.ozellikler.push_back({2, "Levha", false, Tur::Kutu{xy, 10.0 * adet + 10, 20, 5,
                                                               Islem::Ekle}});
        p.ozellikler.push_back(
            {3, "Delik", false, Tur::Delik{Eksen{{0, 0, 5}, {0, 0, 1}, {1, 0, 0}}, 10, 10, 4, 5}});
        p.ozellikler.push_back({4, "Desen", false, Tur::DogrusalDesen{{1, 0, 0}, 10, adet, {}}});
    } else {
        p.ozellikler.push_back({2, "Kutu", false, Tur::Kutu{xy, 10, 10, 10, Islem::Ekle}});
        p.ozellikler.push_back({3, "Desen", false, Tur::DogrusalDesen{{1, 0, 0}, 20, adet, {}}});
    }
    return p;
}

// A bridge result that must not fail.
occ::Sekil al(OmSekil* s) {
    if (s == nullptr) std::abort();
    return occ::Sekil(s);
}

double yeniden_kur(const model::Parca& p) {
    return sure([&] {
        ParcaSonucu s = yeniden::hesapla(p, {});
        if (!s.hatalar.empty() || !s.govde) std::abort();
        benchmark::DoNotOptimize(s);
    });
}

// Regeneration of the part with `az` and with `cok` instances in the same iteration.
void buyume(benchmark::State& st, bool delikler, std::uint32_t az, std::uint32_t cok, Oran oran) {
    const model::Parca p_az = desenli_parca(delikler, az), p_cok = desenli_parca(delikler, cok);
    for (auto _ : st) {
        oran.taban += yeniden_kur(p_az);
        oran.olculen += yeniden_kur(p_cok);
    }
    oran.yaz(st);
}

void DesenBuyumesi(benchmark::State& st) {
    buyume(st, st.range(0) != 0, 200, 400, Oran{"adet400_ms", "adet200_ms"});
}
// 0: boxes, 1: holes.
BENCHMARK(DesenBuyumesi)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kSecond);

void DesenZincirKarsiTek(benchmark::State& st) {
    const bool delikler = st.range(0) != 0;
    const auto adet = static_cast<std::uint32_t>(st.range(1));
    const std::array<double, 9> xy{0, 0, 0, 0, 0, 1, 1, 0, 0};
    occ::Sekil govde = al(delikler ? om_kutu(xy.data(), 10.0 * adet + 10, 20, 5)
                                   : om_kutu(xy.data(), 10, 10, 10));
    const std::array<double, 9> delik_yeri{10, 10, -1, 0, 0, 1, 1, 0, 0};
    const occ::Sekil arac = al(delikler ? om_silindir(delik_yeri.data(), 2, 7)
                                        : om_kutu(xy.data(), 10, 10, 10));
    if (delikler) govde = al(om_bool(govde.tutamak(), arac.tutamak(), 1));
    const int islem = delikler ? 1 : 0;
    const double adim = delikler ? 10 : 20;
    std::vector<occ::Sekil> kopyalar;
    std::vector<const OmSekil*> araclar;
    for (std::uint32_t i = 1; i < adet; ++i) {
        const double m[12] = {1, 0, 0, i * adim, 0, 1, 0, 0, 0, 0, 1, 0};
        kopyalar.push_back(al(om_donustur(arac.tutamak(), m)));
        araclar.push_back(kopyalar.back().tutamak());
    }
    Oran oran{"zincir_ms", "tek_ms"};
    for (auto _ : st) {
        oran.olculen += sure([&] {
            occ::Sekil birikim = al(om_kopya(govde.tutamak()));
            for (const OmSekil* k : araclar) birikim = al(om_bool(birikim.tutamak(), k, islem));
            benchmark::DoNotOptimize(birikim);
        });
        oran.taban += sure([&] {
            occ::Sekil tek = al(om_bool_cok(govde.tutamak(), araclar.data(),
                                            static_cast<int>(araclar.size()), islem));
            benchmark::DoNotOptimize(tek);
        });
    }
    oran.yaz(st);
}
// {0: boxes, 1: holes} × instances. The chain of 400 boxes takes about two minutes and is left
// out; DesenBuyumesi covers 400.
BENCHMARK(DesenZincirKarsiTek)
    ->Args({0, 50})->Args({0, 200})->Args({1, 50})->Args({1, 200})
    ->Iterations(1)->Unit(benchmark::kSecond);

void AyrikDesenOnBin(benchmark::State& st) {
    buyume(st, false, 1000, 10000, Oran{"adet10000_ms", "adet1000_ms"});
}
BENCHMARK(AyrikDesenOnBin)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
