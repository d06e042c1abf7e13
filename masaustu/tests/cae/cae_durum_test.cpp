// The analysis workbench's state: opening it, the actions its panel queues (through hand-built
// lists), and the decoding of the stored result. Real session, real solves through the
// production solve body; the remote-job hook recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cae_ortami.h"

using namespace cae_test;

namespace {

// ============================================================================================
// Opening
// ============================================================================================

TEST_F(CaeTest, AcilisSonucsuzTanimSekmesiVeIlkDegerler) {
    kutu_kur(100, 60, 40);
    // Cleared first, so that the check below proves that opening activates the part the analysis
    // belongs to.
    u().aktif_parca.reset();
    const auto rev = u().revizyon;
    // The opening time cannot be predicted exactly, so it is bracketed between this reading and
    // one taken after the opening.
    const auto once = std::chrono::steady_clock::now();
    u().cae_ac(A);
    ASSERT_TRUE(u().cae);
    const Cae& c = *u().cae;
    EXPECT_EQ(c.analiz, A);
    EXPECT_EQ(c.sekme, Sekme::Tanim);
    EXPECT_EQ(u().aktif_parca, P);
    // A fresh workbench starts this counter at 1; the first successful decode of a stored result
    // raises it to 2.
    EXPECT_EQ(c.gosterim_sayaci, 1u);
    EXPECT_EQ(c.abartma, 1.0f);
    EXPECT_EQ(u().revizyon, rev + 1);
    EXPECT_FALSE(c.secili_kosul);
    EXPECT_FALSE(c.hata);
    EXPECT_FALSE(c.cozum_isi);
    EXPECT_FALSE(c.onbellek);
    EXPECT_EQ(c.gosterilen_alan, 0u);
    EXPECT_EQ(c.secili_mod, 0u);
    EXPECT_TRUE(c.sekil_degisimi);
    EXPECT_FALSE(c.canlandir);
    EXPECT_TRUE(c.ag_cizgileri);
    EXPECT_GE(c.acilis, once);
    EXPECT_LE(c.acilis, std::chrono::steady_clock::now());
}

// The opening tab depends on whether the stored result's signature still matches the model. The
// first opening finds a match; after the rename the same record is outdated, and opening again
// falls back to the definition tab.
TEST_F(CaeTest, AcilisGuncelSonuctaSonucSekmesiModelDegisinceTanim) {
    kutu_kur(100, 60, 40, 20);
    sonuc_sakla(A);
    u().cae_ac(A);
    EXPECT_EQ(u().cae->sekme, Sekme::Sonuc);
    // A renamed feature of P changes the signature.
    ASSERT_TRUE(u().oturum.ozellik_degistir(P, kutu_ozelligi, "Blok", std::nullopt));
    u().cae_ac(A);
    EXPECT_EQ(u().cae->sekme, Sekme::Tanim);
}

// With two records for one analysis the first alone decides: for a current signature s, the order
// s+1, s opens the definition tab and the order s, s+1 the results tab. The one-byte payload is no
// valid result, so the choice cannot depend on decoding it.
TEST_F(CaeTest, AcilisYalnizcaIlkKayitliSonucaBakar) {
    kutu_kur(100, 60, 40);
    const auto guncel = cae_oturum::imza(belge(), analiz(A));
    const auto bayt = std::make_shared<const model::Baytlar>(model::Baytlar{1});
    u().oturum.belge.sonuclar = {{bayt, A, guncel + 1}, {bayt, A, guncel}};
    u().cae_ac(A);
    EXPECT_EQ(u().cae->sekme, Sekme::Tanim);
    u().oturum.belge.sonuclar = {{bayt, A, guncel}, {bayt, A, guncel + 1}};
    u().cae_ac(A);
    EXPECT_EQ(u().cae->sekme, Sekme::Sonuc);
}

// An id that no analysis has still opens a workbench, which keeps that id. There is no part to
// activate, so the active part stays as it was, while the revision rises by one as in a normal
// opening.
TEST_F(CaeTest, AcilisBilinmeyenKimlikAktifParcayiDegistirmez) {
    kutu_kur(100, 60, 40);
    u().aktif_parca = 12345;
    const auto rev = u().revizyon;
    u().cae_ac(99);
    ASSERT_TRUE(u().cae);
    EXPECT_EQ(u().cae->analiz, 99u);
    EXPECT_EQ(u().cae->sekme, Sekme::Tanim);
    EXPECT_EQ(u().aktif_parca, 12345u);
    EXPECT_EQ(u().revizyon, rev + 1);
}

// An open feature form holds edits that are not yet in the model. Opening the workbench drops the
// form and its error text, and the two frames afterwards show that none of those edits is applied
// late.
TEST_F(CaeTest, AcilisUygulanmamisFormuAtar) {
    kutu_kur(100, 60, 40);
    model::Tur::Kutu k;
    k.en = k.boy = k.yukseklik = 5;
    u().form = form::Form{P, kutu_ozelligi, "Değiştirilmiş", model::Tur(k)};
    u().form_hatasi = "eski";
    const model::Belge once = belge();
    u().cae_ac(A);
    EXPECT_FALSE(u().form);
    EXPECT_FALSE(u().form_hatasi);
    EXPECT_TRUE(belge() == once);
    kareler(2);
    EXPECT_TRUE(belge() == once);
}

// The running job belongs to the workbench state it was started from. Opening another analysis
// replaces that state, so the outcome of A still arrives in its slot but is not taken over: no
// result is stored, no error shown and no hook called.
TEST_F(CaeTest, AcilisCozulenAnalizinSonucunuDevralmaz) {
    kutu_kur(20, 10, 10, 5);
    auto b = cae_oturum::analiz_ekle(u().oturum, P, AnalizTuru::modal);
    ASSERT_TRUE(b);
    auto kapi = std::make_shared<Kapi>();
    u().cozum_surucusu = kapili_surucu(kapi);
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    // The solve must have reached the driver before the switch; otherwise the test could pass
    // without a solve in progress.
    ASSERT_TRUE(kapi->varmasini_bekle());
    u().cae_ac(*b);
    kapi->ac();
    ASSERT_TRUE(son_sonuc_gelsin());
    // Several frames are run so that a late take-over would have had its chance to show.
    kareler(3);
    EXPECT_TRUE(belge().sonuclar.empty());
    EXPECT_FALSE(u().cae->hata);
    EXPECT_FALSE(u().cae->cozum_isi);
    EXPECT_TRUE(kancalar.empty());
}

// ============================================================================================
// Actions
// ============================================================================================

TEST_F(CaeTest, GuncelleParcasizKopyaReddedilir) {
    kutu_kur(100, 60, 40);
    tanim::Analiz d = analiz(A);
    // The part id alone makes this copy invalid; the changed name is there to show that a refused
    // update applies none of its fields.
    d.parca = 777;
    d.ad = "yeni ad";
    const model::Belge once = belge();
    eylemler({Eylem::Guncelle{d}});
    EXPECT_EQ(u().mesaj, "parça bulunamadı");
    EXPECT_TRUE(belge() == once);
}

// An update equal to the stored definition takes no undo point and does not mark the document as
// changed. The revision still rises by one, since running the action raises it even when the model
// stays the same.
TEST_F(CaeTest, GuncelleAyniTanimIcinGeriNoktasiAlmaz) {
    kutu_kur(100, 60, 40);
    const auto rev = u().revizyon;
    eylemler({Eylem::Guncelle{analiz(A)}});
    EXPECT_TRUE(u().oturum.geri.empty());
    EXPECT_FALSE(u().oturum.degisti);
    EXPECT_FALSE(u().mesaj);
    EXPECT_EQ(u().revizyon, rev + 1);
}

// Both cases are refused before a thread is started, hence the expected start count of 0. The
// panel and the remote-job hook must get the same text, and no running job may be left in the
// workbench.
TEST_F(CaeTest, CozBaslayamayincaPanelVeSunucuHaberAlir) {
    struct Durum {
        const char* ad;
        const char* hata;
    };
    const Durum durumlar[] = {
        {"new static analysis without supports", "En az bir mesnet tanımlanmalı"},
        {"every feature of the part failed", "parçanın katı gövdesi yok"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kancalar.clear();
        kutu_kur(100, 60, 40);
        std::uint64_t id = A;
        // The case is told apart by its name: the first one begins with "new" and gets a fresh
        // analysis, the other keeps A and loses its body.
        if (std::string(d.ad).starts_with("new")) {
            id = *cae_oturum::analiz_ekle(u().oturum, P, AnalizTuru::statik);
        } else {
            model::Tur::Kutu bos;  // a box of no size fails
            ASSERT_TRUE(
                u().oturum.ozellik_degistir(P, kutu_ozelligi, std::nullopt, model::Tur(bos)));
            // Makes sure the failed feature really left the part without a body, so the solve is
            // refused for the intended reason.
            ASSERT_FALSE(u().oturum.parca_sonuclari.at(P).govde);
        }
        const auto baslatma = baslatmalari_say();
        u().cae_ac(id);
        eylemler({Eylem::Coz{}});
        EXPECT_EQ(u().cae->hata, d.hata);
        EXPECT_EQ(kancalar, (std::vector<Kanca>{{id, d.hata}}));
        EXPECT_FALSE(u().cae->cozum_isi);
        EXPECT_EQ(*baslatma, 0);
    }
}

TEST_F(CaeTest, CozBaslayincaIlerlemeBaslatiliyorVeHataSilinir) {
    kutu_kur(100, 60, 40);
    // With the thread start held back, the job stays in its first state and its fields can be read
    // without racing a worker.
    baslatmayi_beklet();
    u().cae_ac(A);
    u().cae->hata = "eski hata";
    const auto once = std::chrono::steady_clock::now();
    ASSERT_TRUE(coz());
    const CozumIsi& is = *u().cae->cozum_isi;
    EXPECT_EQ(is.analiz, A);
    // Signature and document number are fixed when the solve starts. The signature is later stored
    // with the result, so an edit made meanwhile shows it as outdated; the number tells which
    // document the solve was started for.
    EXPECT_EQ(is.imza, cae_oturum::imza(belge(), analiz(A)));
    EXPECT_EQ(is.belge_no, u().oturum.belge_no);
    EXPECT_EQ(is.ilerleme->ile([](const std::string& s) { return s; }), "Başlatılıyor");
    EXPECT_FALSE(is.iptal->load());
    EXPECT_GE(is.baslangic, once);
    EXPECT_FALSE(u().cae->hata);
    EXPECT_TRUE(kancalar.empty());
    EXPECT_EQ(bekletilen.size(), 1u);
}

// Closing during a solve sets the cancel flag and reports the cancellation through the hook once.
// The second half closes a workbench without a solve, which must report nothing.
TEST_F(CaeTest, KapatCozumSurerkenSunucuyaIptalBildirir) {
    kutu_kur(100, 60, 40);
    baslatmayi_beklet();
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    // The shared flag is copied out first: closing destroys the workbench together with its job,
    // and the flag could not be read through them afterwards.
    const auto iptal = u().cae->cozum_isi->iptal;
    eylemler({Eylem::Kapat{}});
    EXPECT_FALSE(u().cae);
    EXPECT_TRUE(iptal->load());
    EXPECT_EQ(kancalar, (std::vector<Kanca>{{A, "Windows'ta iptal edildi"}}));

    kancalar.clear();
    u().cae_ac(A);
    eylemler({Eylem::Kapat{}});
    EXPECT_FALSE(u().cae);
    EXPECT_TRUE(kancalar.empty());
}

// Unlike closing, deleting during a solve sets the cancel flag without calling the hook. The first
// and third records go with A, the one of the other analysis stays, and a single undo brings back
// the analysis and its records exactly as they were.
TEST_F(CaeTest, SilCozumSurerkenAnaliziVeSonuclariniSiler) {
    kutu_kur(20, 10, 10, 5);
    auto b = cae_oturum::analiz_ekle(u().oturum, P, AnalizTuru::modal);
    ASSERT_TRUE(b);
    const auto bayt = std::make_shared<const model::Baytlar>(model::Baytlar{7});
    u().oturum.belge.sonuclar = {{bayt, A, 1}, {bayt, *b, 2}, {bayt, A, 3}};
    const model::Belge once = belge();
    baslatmayi_beklet();
    u().cae_ac(A);
    ASSERT_TRUE(coz());
    const auto iptal = u().cae->cozum_isi->iptal;
    eylemler({Eylem::Sil{}});
    EXPECT_TRUE(iptal->load());
    EXPECT_FALSE(analiz_var(A));
    EXPECT_TRUE(sonuclari(A).empty());
    EXPECT_EQ(sonuclari(*b).size(), 1u);
    EXPECT_FALSE(u().cae);
    EXPECT_TRUE(kancalar.empty());
    u().geri_al();
    EXPECT_TRUE(belge() == once);
}

// The delete action may find its analysis already gone. It then reports this in the message window
// and still closes the workbench, so that no panel stays open on a dead id.
TEST_F(CaeTest, SilGeriAlinmisAnalizdeMesajVerirVeKapatir) {
    kutu_kur(100, 60, 40);
    u().cae_ac(A);
    u().oturum.geri_noktasi();
    ASSERT_TRUE(cae_oturum::analiz_sil(u().oturum, A));  // as if an undo had removed it
    eylemler({Eylem::Sil{}});
    EXPECT_EQ(u().mesaj, "analiz bulunamadı");
    EXPECT_FALSE(u().cae);
}

TEST_F(CaeTest, TezgahGerektirenEylemlerTezgahsizYalnizcaRevizyonArtirir) {
    kutu_kur(100, 60, 40);
    const model::Belge once = belge();
    const auto rev = u().revizyon;
    eylemler({Eylem::Coz{}, Eylem::Sil{}, Eylem::Kopyala{AnalizTuru::modal}, Eylem::Kapat{}});
    // Four actions raise the revision four times, although without a workbench they change nothing
    // else.
    EXPECT_EQ(u().revizyon, rev + 4);
    EXPECT_TRUE(belge() == once);
    EXPECT_FALSE(u().cae);
    EXPECT_FALSE(u().mesaj);
    EXPECT_TRUE(kancalar.empty());
}

// The new list replaces the selection instead of being merged into it: the entry selected before
// is gone afterwards.
TEST_F(CaeTest, SecSecimiDegistirir) {
    kutu_kur(100, 60, 40);
    u().secim = {{P, 1, 0, 0}};
    const std::vector<form::Secim> yeni = {{P, 3, 0, 0}, {P, 5, 0, 0}};
    eylemler({Eylem::Sec{yeni}});
    EXPECT_EQ(u().secim, yeni);
}

// The copy: to a new modal analysis and again to it; thermal to thermal; the refusals.
TEST_F(CaeTest, KopyalaYeniVeVarOlanAnalize) {
    kutu_kur(100, 60, 40);
    tanim::Analiz d = analiz(A);
    const std::uint32_t alt = yuz({0, 0, -1});
    // A modal analysis takes Sabit and Kayar but not Kuvvet, which gives the 2 copied and 1
    // skipped conditions in the message below.
    d.kosullar = {Kosul::Sabit{{sol}}, Kosul::Kayar{{alt}}, Kosul::Kuvvet{{sag}, {0, -1000, 0}}};
    d.malzeme.ad = "Özel";
    d.malzeme.e = 123456;
    d.ag = {7.5, 4};
    ASSERT_TRUE(cae_oturum::analiz_guncelle(u().oturum, d));
    u().cae_ac(A);
    const std::size_t geri = u().oturum.geri.size();

    const auto rev = u().revizyon;
    eylemler({Eylem::Kopyala{AnalizTuru::modal}});
    EXPECT_EQ(u().revizyon, rev + 2);  // the action and the opening inside it
    EXPECT_EQ(u().mesaj,
              "2 koşul kopyalandı (malzeme ve ağ ayarı dahil); 1 koşul hedef analiz türünde "
              "geçersiz olduğu için atlandı");
    const tanim::Analiz& m = belge().analizler.back();
    EXPECT_EQ(m.ad, "Modal (doğal frekans) (Doğrusal statik 1)");
    EXPECT_EQ(m.tur, AnalizTuru::modal);
    EXPECT_EQ(m.kosullar, (std::vector<Kosul>{Kosul::Sabit{{sol}}, Kosul::Kayar{{alt}}}));
    EXPECT_EQ(m.malzeme, d.malzeme);
    EXPECT_EQ(m.ag, d.ag);
    // The mode count is not part of the copy: the new analysis keeps the default of its type.
    EXPECT_EQ(m.mod_sayisi, tanim::Analiz::yeni(0, AnalizTuru::modal, P).mod_sayisi);
    ASSERT_TRUE(u().cae);
    EXPECT_EQ(u().cae->analiz, m.kimlik);
    // Creating the target and copying into it share one undo point, so the user takes both back in
    // one step.
    EXPECT_EQ(u().oturum.geri.size(), geri + 1);
    // Kept by value, because m refers into the document's list, which the following actions may
    // change.
    const std::uint64_t modal = m.kimlik;

    // Again, from A to that analysis by id: nothing new.
    u().cae_ac(A);
    // Given an id instead of a type, the action uses the existing analysis. Its two matching
    // conditions are already there and are not added twice, so the count is 0 and the list stays
    // at 2; the force is skipped as before.
    eylemler({Eylem::Kopyala{modal}});
    EXPECT_EQ(u().mesaj,
              "0 koşul kopyalandı (malzeme ve ağ ayarı dahil); 1 koşul hedef analiz türünde "
              "geçersiz olduğu için atlandı");
    EXPECT_EQ(analiz(modal).kosullar.size(), 2u);
    EXPECT_EQ(u().cae->analiz, modal);

    // One undo each.
    u().geri_al();
    u().geri_al();
    EXPECT_FALSE(analiz_var(modal));
}

// Passing a type creates a new target even when the source has the same type. Both conditions are
// valid there, so the message ends without the clause about skipped ones.
TEST_F(CaeTest, KopyalaIsildenIsileAtlamaYok) {
    kutu_kur(100, 60, 40);
    const auto isil = *cae_oturum::analiz_ekle(u().oturum, P, AnalizTuru::isil);
    tanim::Analiz d = analiz(isil);
    d.kosullar = {Kosul::Sicaklik{{sol}, 100.0}, Kosul::Tasinim{{sag}, 10.0, 20.0}};
    ASSERT_TRUE(cae_oturum::analiz_guncelle(u().oturum, d));
    u().cae_ac(isil);
    eylemler({Eylem::Kopyala{AnalizTuru::isil}});
    EXPECT_EQ(u().mesaj, "2 koşul kopyalandı (malzeme ve ağ ayarı dahil)");
}

TEST_F(CaeTest, KopyalaReddiMesajaGiderTezgahDegismez) {
    kutu_kur(100, 60, 40);
    model::Tur::Kutu k;
    k.en = k.boy = k.yukseklik = 5;
    // A second part with an analysis of its own, for the case where the target exists but belongs
    // to another part.
    auto baska = u().oturum.ozellik_ekle(std::nullopt, std::nullopt, model::Tur(k));
    ASSERT_TRUE(baska);
    const auto baska_analiz =
        *cae_oturum::analiz_ekle(u().oturum, baska->first, AnalizTuru::statik);
    const std::pair<std::uint64_t, const char*> durumlar[] = {
        {A, "kaynak ve hedef aynı analiz"},
        {99, "hedef analiz bulunamadı"},
        {baska_analiz, "hedef analiz başka bir parçada"},
    };
    for (const auto& [hedef, mesaj] : durumlar) {
        SCOPED_TRACE(mesaj);
        u().cae_ac(A);
        // A value that a fresh workbench would not have: if 5 survives the refusal, the workbench
        // was neither reopened nor replaced.
        u().cae->gosterim_sayaci = 5;
        const model::Belge once = belge();
        const std::size_t geri = u().oturum.geri.size();
        eylemler({Eylem::Kopyala{hedef}});
        EXPECT_EQ(u().mesaj, mesaj);
        EXPECT_TRUE(belge() == once);
        EXPECT_EQ(u().oturum.geri.size(), geri);
        ASSERT_TRUE(u().cae);
        EXPECT_EQ(u().cae->analiz, A);
        EXPECT_EQ(u().cae->gosterim_sayaci, 5u);
    }
}

// The actions run in queue order: an edit queued in the same frame after the delete finds no
// analysis.
TEST_F(CaeTest, SilSonraGuncelleAnalizBulunamaz) {
    kutu_kur(100, 60, 40);
    u().cae_ac(A);
    // Copied before the delete, so the queued edit is complete in itself and fails only because
    // its id is no longer found.
    tanim::Analiz d = analiz(A);
    d.ad = "yeni";
    const auto rev = u().revizyon;
    eylemler({Eylem::Sil{}, Eylem::Guncelle{d}});
    EXPECT_FALSE(analiz_var(A));
    EXPECT_EQ(u().mesaj, "analiz bulunamadı");
    // The refused edit counts as well: two actions, two steps.
    EXPECT_EQ(u().revizyon, rev + 2);
}

// The later edit wins, yet both take an undo point of their own even within one batch. Changing
// the selection takes none, so three actions give 2 undo points and raise the revision by 3.
TEST_F(CaeTest, EylemlerSirayla) {
    kutu_kur(100, 60, 40);
    u().cae_ac(A);
    tanim::Analiz d = analiz(A);
    d.ad = "bir";
    tanim::Analiz e = d;
    e.ad = "iki";
    const auto rev = u().revizyon;
    eylemler({Eylem::Guncelle{d}, Eylem::Guncelle{e}, Eylem::Sec{{}}});
    EXPECT_EQ(analiz(A).ad, "iki");
    EXPECT_EQ(u().oturum.geri.size(), 2u);
    EXPECT_EQ(u().revizyon, rev + 3);
}

// ============================================================================================
// Decoding the stored result
// ============================================================================================

TEST_F(CaeTest, SonucBirKezCozulurYeniSonuctaYeniden) {
    // The display counter shows how often a decode took place: 1 after opening, 2 after the first
    // call, still 2 after the second, and 3 once a new solve has replaced the stored bytes. The
    // cache remembers which bytes it was made from.
    kutu_kur(20, 10, 10, 5);
    sonuc_sakla(A);
    u().cae_ac(A);
    Cae& c = *u().cae;
    const auto ilk = c.sonuc(belge());
    ASSERT_TRUE(ilk);
    EXPECT_TRUE(ilk->guncel);
    EXPECT_EQ(c.gosterim_sayaci, 2u);
    const auto ikinci = c.sonuc(belge());
    ASSERT_TRUE(ikinci);
    EXPECT_EQ(ikinci->sonuc, ilk->sonuc);
    EXPECT_EQ(c.gosterim_sayaci, 2u);
    EXPECT_EQ(c.onbellek->kaynak, belge().sonuclar.front().veri);

    sonuc_sakla(A);  // a new solve: new bytes
    const auto ucuncu = c.sonuc(belge());
    ASSERT_TRUE(ucuncu);
    EXPECT_NE(ucuncu->sonuc, ilk->sonuc);
    EXPECT_EQ(c.gosterim_sayaci, 3u);
    c.sonuc(belge());
    EXPECT_EQ(c.gosterim_sayaci, 3u);
}

// A failed decode returns nothing and sets the error, but leaves the earlier cache and the display
// counter untouched.
TEST_F(CaeTest, SonucBozukBaytlardaHataVerirOncekiOnbellekKalir) {
    kutu_kur(20, 10, 10, 5);
    sonuc_sakla(A);
    // A copy of the valid bytes, needed because the loop replaces the stored record and cuts its
    // broken samples from this one.
    const model::Baytlar gecerli = *belge().sonuclar.front().veri;
    u().cae_ac(A);
    ASSERT_TRUE(u().cae->sonuc(belge()));
    const SonucOnbellegi onceki = *u().cae->onbellek;
    const std::uint64_t imza = belge().sonuclar.front().imza;

    struct Durum {
        const char* ad;
        model::Baytlar baytlar;
        const char* hata;
    };
    // The samples fail in different ways: an unknown beginning, data that is too short, and a
    // proper beginning whose rest is cut off.
    const Durum durumlar[] = {
        {"eight X", model::Baytlar(8, 'X'), "Sonuç verisi tanınmadı"},
        {"first ten bytes", model::Baytlar(gecerli.begin(), gecerli.begin() + 10),
         "Sonuç verisi kısa"},
        {"first half", model::Baytlar(gecerli.begin(), gecerli.begin() + gecerli.size() / 2),
         "Sonuç verisi bozuk"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Analysis and signature stay valid, which leaves the bytes as the sole reason for the
        // failure.
        u().oturum.belge.sonuclar = {
            {std::make_shared<const model::Baytlar>(d.baytlar), A, imza}};
        Cae& c = *u().cae;
        const auto sayac = c.gosterim_sayaci;
        c.hata.reset();
        EXPECT_FALSE(c.sonuc(belge()));
        EXPECT_EQ(c.hata, d.hata);
        // Cleared so that the second call has to set the error itself; a leftover text would hide
        // a remembered failure.
        c.hata.reset();
        EXPECT_FALSE(c.sonuc(belge()));  // tried again on every call
        EXPECT_EQ(c.hata, d.hata);
        EXPECT_EQ(c.gosterim_sayaci, sayac);
        ASSERT_TRUE(c.onbellek);
        EXPECT_EQ(c.onbellek->sonuc, onceki.sonuc);
        EXPECT_EQ(c.onbellek->kaynak, onceki.kaynak);
    }
}

// Whether the result is current is worked out anew on each call, not kept from the decode: the
// rename turns it false and the undo true again, while the counter stays at 2, which means one
// decode in all.
TEST_F(CaeTest, SonucGuncellikHerCagridaHesaplanir) {
    kutu_kur(20, 10, 10, 5);
    sonuc_sakla(A);
    u().cae_ac(A);
    Cae& c = *u().cae;
    EXPECT_TRUE(c.sonuc(belge())->guncel);
    ASSERT_TRUE(u().oturum.ozellik_degistir(P, kutu_ozelligi, "Blok", std::nullopt));
    EXPECT_FALSE(c.sonuc(belge())->guncel);
    EXPECT_FALSE(c.onbellek->guncel);
    u().geri_al();  // undo snapshots share the result bytes: no second decode
    EXPECT_TRUE(c.sonuc(belge())->guncel);
    EXPECT_TRUE(c.onbellek->guncel);
    EXPECT_EQ(c.gosterim_sayaci, 2u);
}

TEST_F(CaeTest, SonucSilinmisAnalizinKaydiCozulmez) {
    kutu_kur(20, 10, 10, 5);
    sonuc_sakla(A);
    u().cae_ac(A);
    // A hand-made document: the stored result is left without its analysis.
    u().oturum.belge.analizler.clear();
    // A record whose analysis is missing counts as no result rather than as a broken one: no error
    // is set, and the counter keeps the 1 from opening.
    Cae& c = *u().cae;
    EXPECT_FALSE(c.sonuc(belge()));
    EXPECT_FALSE(c.onbellek);
    EXPECT_EQ(c.gosterim_sayaci, 1u);
    EXPECT_FALSE(c.hata);
}

// Without a running solve, continuous drawing needs the results tab, the animation switch and a
// modal result together. The static analysis stays still even with the switch on, and the modal
// one stops when the tab changes.
TEST_F(CaeTest, SurekliCizimCozumVeModCanlandirmasi) {
    kutu_kur(20, 10, 10, 5);
    auto m = cae_oturum::analiz_ekle(u().oturum, P, AnalizTuru::modal);
    ASSERT_TRUE(m);
    tanim::Analiz d = analiz(*m);
    d.kosullar = {Kosul::Sabit{{sol}}};
    d.ag.boyut = 5;
    d.mod_sayisi = 2;
    ASSERT_TRUE(cae_oturum::analiz_guncelle(u().oturum, d));
    sonuc_sakla(A);
    sonuc_sakla(*m);

    for (const auto& [kimlik, modlu] : {std::pair{A, false}, std::pair{*m, true}}) {
        SCOPED_TRACE(modlu ? "modal" : "static");
        u().cae_ac(kimlik);
        ASSERT_EQ(u().cae->sekme, Sekme::Sonuc);
        // Decoded before the checks, so that a missing result cannot be the reason why drawing is
        // not continuous.
        ASSERT_TRUE(u().cae->sonuc(belge()));
        EXPECT_FALSE(u().surekli_ciz());
        u().cae->canlandir = true;
        EXPECT_EQ(u().surekli_ciz(), modlu);
        u().cae->sekme = Sekme::Tanim;
        EXPECT_FALSE(u().surekli_ciz());
    }
}

}  // namespace
