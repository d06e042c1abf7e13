// bekci.h — the watchdog of the bridge's kernel operations.
//
// The kernel's long algorithms (Booleans, fillets, chamfers, offsets, the mesher, exchange
// transfer, binary BREP reading, shape healing) ask their progress indicator whether to stop.
// Bekci answers yes once the bridge call's deadline has passed, once the process's resident
// memory is above the budget, or once the caller's cancel flag is set; the algorithm then ends
// early and the entry fails with the watchdog's sentence. A thread may set a deadline that its
// calls share (ortak_sure_koy): each call then stops at the earlier of the two deadlines.
//
// Every guarded entry (om_ic::koru) opens a CagriBekcisi: the per-call state on its thread. An
// entry hands a kernel algorithm `aralik()`, a fresh range of the call's watchdog, and calls
// `durduysa_reddet()` after every algorithm that can return a partial result when stopped.
// With no deadline, no budget and no cancel flag, `aralik()` is an empty range: no indicator is
// passed at all.
//
// Thread safety: the kernel asks UserBreak from its worker threads (parallel Booleans, the
// parallel mesher); it reads only atomics. The resident memory is read from /proc/self/statm
// at most once every 20 ms in the whole process; between reads every thread uses the last value.
#pragma once

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace om_ic {

// Why a watchdog stopped its operation.
enum class Durus : int { yok = 0, sure = 1, bellek = 2, iptal = 3 };

// ---- process-wide limits ------------------------------------------------------------------

// The limits every later bridge call starts with: deadline in seconds per call, resident-memory
// budget in bytes; 0 (or a value that is not a positive finite number) means none.
// Defaults: 120 s and half of the physical memory.
void sinirlari_koy(double sure_sn, double bellek_bayt);
void sinirlari_oku(double* sure_sn, double* bellek_bayt);

// The calling thread's cancel flag (null: none); read with a relaxed atomic load.
void iptal_bayragi_koy(const int* bayrak);

// A deadline the calling thread's later calls share until ortak_sure_bitir: `kalan_sn` seconds
// from now (at most now), named `sinir_sn` seconds in the stop sentence. A call stops at the
// earlier of its own deadline and this one.
void ortak_sure_koy(double kalan_sn, double sinir_sn);
void ortak_sure_bitir();

// Physical memory in bytes (0 when unknown).
double fiziksel_bellek();
// Resident memory of the process in bytes, read now from /proc/self/statm (0 when unknown).
std::int64_t yerlesik_bellek();

// UserBreak calls of every watchdog since the process started (for measurements).
std::uint64_t toplam_soru();

// ---- the indicator ------------------------------------------------------------------------

class Bekci final : public Message_ProgressIndicator {
public:
    using Saat = std::chrono::steady_clock;

    // son_an: the deadline (ignored unless sureli); butce: bytes, ≤ 0 none; iptal: may be null.
    Bekci(bool sureli, Saat::time_point son_an, double sure_sn, std::int64_t butce,
          const int* iptal);

    Standard_Boolean UserBreak() override;

    Durus durus() const { return static_cast<Durus>(durus_.load(std::memory_order_relaxed)); }
    // The sentence of the stop ("" when not stopped).
    std::string metin() const;

protected:
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    void dur(Durus neden);

    const bool sureli_;
    const Saat::time_point son_an_;
    const double sure_sn_;
    const std::int64_t butce_;
    const int* const iptal_;
    std::atomic<int> durus_{0};
};

// ---- the call's watchdog ------------------------------------------------------------------

// The state of one bridge call on its thread; koru makes one per call (nesting restores the
// outer one). It notes the call's start; the indicator is made on the first aralik().
class CagriBekcisi {
public:
    CagriBekcisi() noexcept;
    ~CagriBekcisi();
    CagriBekcisi(const CagriBekcisi&) = delete;
    CagriBekcisi& operator=(const CagriBekcisi&) = delete;

    // The stop sentence when this call's watchdog stopped, else empty.
    std::string durus_metni() const;
    // Hands the memory of a stopped operation back to the system.
    void birak() const;

private:
    friend Message_ProgressRange aralik();
    friend void durduysa_reddet();

    Bekci::Saat::time_point baslangic_;
    Handle(Bekci) bekci_;
    CagriBekcisi* onceki_;
};

// A fresh range of the calling thread's current call watchdog (an empty range when no limit
// and no cancel flag apply, or outside a guarded call).
Message_ProgressRange aralik();

// Refuses (om_ic::reddet) with the stop sentence when the current call's watchdog stopped.
void durduysa_reddet();

}  // namespace om_ic
