// cae_ortami.h — the application in headless frames with an analysed box part: the remote-job
// hook recorded, repaint requests counted, drivers that wait at a gate, thread starts counted
// or held back, and waits for a running solve. No solve thread outlives its test.
//
//   CaeTest: kutu_kur(100, 60, 40) gives P (the box part), A (its static analysis
//   "Doğrusal statik 1", held at x = 0 and pulled down at x = en), `sol`, `sag` (their faces).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cae/cae.h"
#include "cae_oturum.h"
#include "uygulama_tezgahi.h"

namespace cae_test {

namespace fs = std::filesystem;
using tanim::AnalizTuru;
using tanim::Kosul;

// One call of the remote-job hook.
struct Kanca {
    std::uint64_t analiz = 0;
    std::optional<std::string> hata;
    bool operator==(const Kanca&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Kanca& k) {
    return o << "(" << k.analiz << ", " << (k.hata ? "\"" + *k.hata + "\"" : "none") << ")";
}

// A gate a test driver waits at. Shared with the driver, which may outlive a failed test.
struct Kapi {
    std::mutex kilit;
    std::condition_variable cv;
    bool girdi = false;  // the driver has reached the gate
    bool acik = false;

    void ac() {
        std::lock_guard<std::mutex> k(kilit);
        acik = true;
        cv.notify_all();
    }
    // In the driver: reports its arrival and waits.
    void gecis_bekle() {
        std::unique_lock<std::mutex> k(kilit);
        girdi = true;
        cv.notify_all();
        cv.wait(k, [&] { return acik; });
    }
    // In the test: waits until the driver has arrived (false after 60 s).
    bool varmasini_bekle() {
        std::unique_lock<std::mutex> k(kilit);
        return cv.wait_for(k, std::chrono::seconds(60), [&] { return girdi; });
    }
};

// A driver that waits at the gate, then returns `sonuc` (an error text) or, without one, what
// the real driver gives.
inline cae_cozum::Surucu kapili_surucu(std::shared_ptr<Kapi> kapi,
                                      std::optional<std::string> hata = std::nullopt) {
    return [kapi, hata](const tanim::Analiz& a, const HacimAgi& ag,
                        const cozum::Ilerleme& il) -> Netice<Sonuc> {
        kapi->gecis_bekle();
        if (hata) return Hata{*hata};
        return cozum::coz(a, ag, il);
    };
}

// Waits until the slot holds an outcome (false after 60 s).
inline bool sonuc_gelsin(const Paylasilan<std::optional<Netice<Sonuc>>>& slot) {
    const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < son) {
        if (slot->ile([](const std::optional<Netice<Sonuc>>& s) { return s.has_value(); }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A started solve thread: the body, then one less running.
struct SayilanIs {
    void* (*govde)(void*);
    void* arg;
    std::shared_ptr<std::atomic<int>> suren;
    static void* calistir(void* p) {
        std::unique_ptr<SayilanIs> s(static_cast<SayilanIs*>(p));
        s->govde(s->arg);
        --*s->suren;
        return nullptr;
    }
};

// The real thread start, counting in `suren` the solve threads that have not ended yet.
inline IsParcacigiBaslatici sayan_baslatici(std::shared_ptr<std::atomic<int>> suren) {
    return [suren](pthread_t* t, const pthread_attr_t* o, void* (*govde)(void*), void* arg) {
        auto* is = new SayilanIs{govde, arg, suren};
        ++*suren;
        const int e = pthread_create(t, o, &SayilanIs::calistir, is);
        if (e != 0) {
            --*suren;
            delete is;
        }
        return e;
    };
}

// Waits until no counted solve thread runs (false after 60 s).
inline bool cozumler_bitsin(const std::shared_ptr<std::atomic<int>>& suren) {
    const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (*suren > 0 && std::chrono::steady_clock::now() < son)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return *suren == 0;
}

class CaeTest : public UygulamaTesti {
protected:
    CaeTest() : UygulamaTesti("cae", AyarYeri::ev) {
        baglam.uyandirici = std::make_shared<Uyandirici>([s = uyandirma] { ++*s; });
        olustur();
        uyg->uzak_isler.kaydedici = [this](std::uint64_t a, const std::optional<std::string>& h) {
            kancalar.push_back({a, h});
        };
        uyg->is_baslatici = sayan_baslatici(suren);
    }
    ~CaeTest() override {
        // No solve of this test may run on into the next one.
        for (auto& [govde, arg] : bekletilen) std::thread([&] { govde(arg); }).join();
        EXPECT_TRUE(cozumler_bitsin(suren)) << "a solve thread outlived its test";
    }

    const model::Belge& belge() const { return uyg->oturum.belge; }

    void eylemler(std::vector<Eylem> liste) { uyg->cae_eylemleri(std::move(liste)); }

    // The box part P with the static analysis A on it, held at x = 0 and pulled at x = en;
    // the session then has nothing to undo and is not modified.
    void kutu_kur(double en, double boy, double yukseklik, double boyut = 0) {
        model::Tur::Kutu k;
        k.en = en;
        k.boy = boy;
        k.yukseklik = yukseklik;
        auto n = uyg->oturum.ozellik_ekle(std::nullopt, std::nullopt, model::Tur(k));
        ASSERT_TRUE(n);
        P = n->first;
        kutu_ozelligi = n->second;
        auto a = cae_oturum::analiz_ekle(uyg->oturum, P, AnalizTuru::statik);
        ASSERT_TRUE(a);
        A = *a;
        sol = yuz({-1, 0, 0});
        sag = yuz({1, 0, 0});
        tanim::Analiz d = analiz(A);
        d.kosullar = {Kosul::Sabit{{sol}}, Kosul::Kuvvet{{sag}, {0, -1000, 0}}};
        d.ag.boyut = boyut;
        ASSERT_TRUE(cae_oturum::analiz_guncelle(uyg->oturum, d));
        uyg->oturum.geri.clear();
        uyg->oturum.degisti = false;
    }

    // The body face of P whose outward normal is n.
    std::uint32_t yuz(const model::Vektor& n) const {
        for (std::int32_t y = 1; y <= 64; ++y) {
            auto d = uyg->oturum.yuz_duzlemi(P, y);
            if (d && d->n == n) return static_cast<std::uint32_t>(y);
        }
        ADD_FAILURE() << "no face";
        return 0;
    }

    tanim::Analiz analiz(std::uint64_t kimlik) const {
        for (const tanim::Analiz& a : belge().analizler)
            if (a.kimlik == kimlik) return a;
        ADD_FAILURE() << "no analysis " << kimlik;
        return {};
    }
    bool analiz_var(std::uint64_t kimlik) const {
        for (const tanim::Analiz& a : belge().analizler)
            if (a.kimlik == kimlik) return true;
        return false;
    }
    std::vector<model::AnalizSonucu> sonuclari(std::uint64_t kimlik) const {
        std::vector<model::AnalizSonucu> v;
        for (const auto& s : belge().sonuclar)
            if (s.analiz == kimlik) v.push_back(s);
        return v;
    }

    // A real result of A solved right here (no thread), stored as a finished solve stores it.
    void sonuc_sakla(std::uint64_t kimlik) {
        auto g = cae_oturum::cozum_girdisi(uyg->oturum, kimlik);
        ASSERT_TRUE(g) << g.hata();
        const std::atomic<bool> iptal{false};
        auto s = cae_cozum::cozumle(g->first, cozum::Ilerleme{{}, iptal}, cozum::coz);
        ASSERT_TRUE(s) << s.hata();
        ASSERT_TRUE(uyg->oturum.sonuc_kaydet(kimlik, g->second,
                                              std::make_shared<const model::Baytlar>(s->yaz())));
    }

    // Starts the solve of the open workbench and keeps its slot; false when nothing started.
    bool coz() {
        eylemler({Eylem::Coz{}});
        if (!uyg->cae || !uyg->cae->cozum_isi) return false;
        slotlar.push_back(uyg->cae->cozum_isi->sonuc);
        return true;
    }
    // Frames 1 ms apart until the open workbench has no running solve (false after 60 s).
    bool cozumu_bekle() {
        const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (uyg->cae && uyg->cae->cozum_isi) {
            if (std::chrono::steady_clock::now() > son) return false;
            kare();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The last solve's outcome waits in its slot.
    bool son_sonuc_gelsin() { return !slotlar.empty() && sonuc_gelsin(slotlar.back()); }

    // Thread starts that only count and answer `donus` (0: as if started); nothing runs.
    std::shared_ptr<int> baslatmalari_say(int donus = 0) {
        auto sayi = std::make_shared<int>(0);
        uyg->is_baslatici = [sayi, donus](pthread_t*, const pthread_attr_t*, void* (*)(void*),
                                          void*) {
            ++*sayi;
            return donus;
        };
        return sayi;
    }
    // Thread starts that are held back: recorded, run at the end of the test.
    void baslatmayi_beklet() {
        uyg->is_baslatici = [this](pthread_t*, const pthread_attr_t*, void* (*is)(void*),
                                   void* arg) {
            bekletilen.emplace_back(is, arg);
            return 0;
        };
        uyg->cozum_surucusu = [](const tanim::Analiz&, const HacimAgi&,
                                 const cozum::Ilerleme&) -> Netice<Sonuc> {
            return Hata{"bekletildi"};
        };
    }

    std::shared_ptr<std::atomic<int>> uyandirma = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> suren = std::make_shared<std::atomic<int>>(0);
    std::vector<Kanca> kancalar;
    std::vector<std::pair<void* (*)(void*), void*>> bekletilen;
    std::vector<Paylasilan<std::optional<Netice<Sonuc>>>> slotlar;

    std::uint64_t P = 0, A = 0, kutu_ozelligi = 0;
    std::uint32_t sol = 0, sag = 0;
};

}  // namespace cae_test
