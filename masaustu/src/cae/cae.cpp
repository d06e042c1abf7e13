// cae.cpp — the analysis workbench's place in the frame.
//
// Index
//   1. Opening the workbench
//   2. The solve thread
//   3. Hand-off of a finished solve, stored-result decoding
//   4. Panel and queued actions
//   5. Result display in the 3D view
//
// The thread rules of the workbench are stated in cae.h.

#include "cae/cae.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <span>
#include <string_view>

#include <fmt/format.h>

#include "cae/cae_paneli.h"
#include "cae_gosterim.h"
#include "cae_oturum.h"
#include "gorunum/cae_katmani.h"
#include "kabuk/uygulama.h"
#include "mesajlar.h"
#include "om.h"
#include "sistem_hatasi.h"

namespace {

constexpr const char* kBaslatiliyor = "Başlatılıyor";
// Kept as the remote-job service stores it and its phone app shows it.
constexpr const char* kIptalEdildi = sunucu_isler::kIptalEdildi;
constexpr const char* kAnalizYok = sunucu_isler::kAnalizYok;

using cae_oturum::analiz_bul;

// The summary of a settings copy, as the message window shows it.
std::string kopya_ozeti(const cae_oturum::Kopyalama& k) {
    std::string ozet =
        fmt::format("{} koşul kopyalandı (malzeme ve ağ ayarı dahil)", k.kopyalanan);
    if (k.atlanan > 0)
        ozet += fmt::format("; {} koşul hedef analiz türünde geçersiz olduğu için atlandı",
                            k.atlanan);
    return ozet;
}

// The first stored result of the analysis id, the one the workbench shows.
const model::AnalizSonucu* kayitli_sonuc(const model::Belge& belge, std::uint64_t analiz) {
    for (const model::AnalizSonucu& s : belge.sonuclar)
        if (s.analiz == analiz) return &s;
    return nullptr;
}

}  // namespace

// ============================================================================================
// 1. Opening the workbench
// ============================================================================================

void Uygulama::cae_ac(std::uint64_t analiz) {
    // 1. An open feature form is dropped unapplied.
    form.reset();
    form_hatasi.reset();
    // 2. A new workbench with the opening values.
    Cae yeni;
    yeni.analiz = analiz;
    yeni.acilis = std::chrono::steady_clock::now();
    // 3. The results tab when the first stored result of the analysis is current.
    const tanim::Analiz* a = analiz_bul(oturum.belge, analiz);
    if (a) {
        const model::AnalizSonucu* s = kayitli_sonuc(oturum.belge, analiz);
        if (s && s->imza == cae_oturum::imza(oturum.belge, *a)) yeni.sekme = Sekme::Sonuc;
        // 4. Its part becomes the active part.
        aktif_parca = a->parca;
    }
    // 5. It replaces an open workbench; a solve running there runs out unseen.
    cae = std::move(yeni);
    // 6. The 3D view draws anew.
    ++revizyon;
}

// ============================================================================================
// 2. The solve thread
// ============================================================================================

namespace {

constexpr std::size_t kYiginBoyu = std::size_t{64} << 20;  // 67,108,864 bytes

// The solve, on the thread; it owns its inputs, and its shared members are the workbench's
// `CozumIsi` members. The solve returns its failures as texts.
struct Cozum {
    cae_oturum::CozumGirdisi girdi;
    Paylasilan<std::string> ilerleme;
    std::shared_ptr<std::atomic<bool>> iptal;
    std::shared_ptr<Uyandirici> uyandirici;
    cae_cozum::Surucu surucu;

    Netice<Sonuc> operator()() {
        // Its own alternate signal stack, so that the kernel's fault handlers still run when the
        // solve has used up its stack; released when the thread ends.
        om_sinyal_yigini_kur();
        // The stage text is replaced under its mutex, then a repaint is asked for.
        const cozum::Ilerleme asamalar{
            [&](std::string_view asama) {
                ilerleme->ile([&](std::string& m) { m.assign(asama); });
                uyandirici->uyandir();
            },
            *iptal};
        return cae_cozum::cozumle(girdi, asamalar, surucu);
    }
};

// The hand-back: the one outcome written into the slot. When the solve threw, the outcome is
// "Çözücü beklenmedik biçimde durdu", made before the solve began, so the UI never waits for
// an outcome that cannot come.
struct SonucTeslimi {
    Paylasilan<std::optional<Netice<Sonuc>>> sonuc;
    Netice<Sonuc> yedek = Hata{cae_cozum::kBeklenmedik};

    void operator()(std::optional<Netice<Sonuc>> cikti) {
        sonuc->ile([&](std::optional<Netice<Sonuc>>& s) {
            s.emplace(cikti ? std::move(*cikti) : std::move(yedek));
        });
    }
};

}  // namespace

Netice<void> Cae::coz_baslat(cae_oturum::CozumGirdisi girdi, std::uint64_t imza,
                             std::uint64_t belge_no, std::shared_ptr<Uyandirici> uyandirici,
                             cae_cozum::Surucu surucu, const IsParcacigiBaslatici& baslat) {
    CozumIsi yeni;
    yeni.analiz = analiz;
    yeni.imza = imza;
    yeni.ilerleme = std::make_shared<Korumali<std::string>>(kBaslatiliyor);
    yeni.iptal = std::make_shared<std::atomic<bool>>(false);
    yeni.sonuc = std::make_shared<Korumali<std::optional<Netice<Sonuc>>>>();
    yeni.belge_no = belge_no;

    const int hata_no = arka_is::baslat(
        {.ad = "cae-cozum",
         .yigin = kYiginBoyu,
         .yer = "çözüm",
         .uyandirici = uyandirici,
         .baslatici = baslat},
        Cozum{std::move(girdi), yeni.ilerleme, yeni.iptal, uyandirici, std::move(surucu)},
        SonucTeslimi{yeni.sonuc});
    if (hata_no != 0)
        return Hata{
            fmt::format("{}: {}", mesaj::kCozumBaslatilamadi, sistem_hatasi::metin(hata_no))};

    yeni.baslangic = std::chrono::steady_clock::now();
    hata.reset();
    hata_imzasi.reset();
    cozum_isi = std::move(yeni);
    return {};
}

// ============================================================================================
// 3. Hand-off of a finished solve, stored-result decoding
// ============================================================================================

void Uygulama::cozum_yokla() {
    if (!cae || !cae->cozum_isi) return;
    // 1. The outcome, taken out of the slot; nothing yet: nothing in this frame.
    std::optional<Netice<Sonuc>> sonuc =
        cae->cozum_isi->sonuc->ile([](std::optional<Netice<Sonuc>>& s) {
            std::optional<Netice<Sonuc>> alinan = std::move(s);
            s.reset();
            return alinan;
        });
    if (!sonuc) return;
    // 2. The solve is over for the workbench.
    const CozumIsi is = std::move(*cae->cozum_isi);
    cae->cozum_isi.reset();

    // A solve started in another document: its outcome is dropped, and a remote job waiting
    // for it is told that it was cancelled.
    if (is.belge_no != oturum.belge_no) {
        ++revizyon;
        sunucu_isini_bitir(is.analiz, kIptalEdildi);
        return;
    }
    // 3. An error text goes to the panel.
    if (!*sonuc) {
        cae->hata_koy(sonuc->hata(), is.imza);
        sunucu_isini_bitir(is.analiz, std::move(*sonuc).hata());
        ++revizyon;
        return;
    }
    // 4. A result is stored in the document while its analysis still exists; no undo step.
    const bool saklandi = oturum.sonuc_kaydet(
        is.analiz, is.imza, std::make_shared<const model::Baytlar>((*sonuc)->yaz()));
    sonuc.reset();
    cae->sekme = Sekme::Sonuc;
    ++cae->gosterim_sayaci;
    sunucu_isini_bitir(is.analiz, saklandi ? std::nullopt : std::optional<std::string>(kAnalizYok));
    ++revizyon;
}

void Cae::hata_koy(std::string metin, std::optional<std::uint64_t> imza) {
    hata = std::move(metin);
    hata_imzasi = imza;
}

void Cae::hatayi_yokla(const model::Belge& belge) {
    if (!hata || !hata_imzasi) return;
    const tanim::Analiz* a = cae_oturum::analiz_bul(belge, analiz);
    if (a && cae_oturum::imza(belge, *a) == *hata_imzasi) return;
    hata.reset();
    hata_imzasi.reset();
}

std::optional<GosterilenSonuc> Cae::sonuc(const model::Belge& belge) {
    // 1. The first stored result of the analysis.
    const model::AnalizSonucu* kayit = kayitli_sonuc(belge, analiz);
    if (!kayit) return std::nullopt;
    const tanim::Analiz* a = analiz_bul(belge, analiz);
    // 2. Decoded only when the cache is empty or came from other bytes, and only while the
    // analysis exists. A failure leaves its text and the cache as it was.
    if (!onbellek || onbellek->kaynak != kayit->veri) {
        if (!a) return std::nullopt;
        const std::span<const std::uint8_t> baytlar =
            kayit->veri ? std::span<const std::uint8_t>(*kayit->veri)
                        : std::span<const std::uint8_t>();
        Netice<Sonuc> okunan = Sonuc::oku(baytlar);
        if (!okunan) {
            hata_koy(std::move(okunan).hata(), cae_oturum::imza(belge, *a));
            return std::nullopt;
        }
        onbellek = SonucOnbellegi{std::make_shared<const Sonuc>(std::move(*okunan)), kayit->veri,
                                  false};
        ++gosterim_sayaci;
    }
    // 3. Current: the analysis exists and the stored signature is the one it gives now.
    onbellek->guncel = a && kayit->imza == cae_oturum::imza(belge, *a);
    // 4. The decoded result and whether it is current.
    return GosterilenSonuc{onbellek->sonuc, onbellek->guncel};
}

// ============================================================================================
// 4. Panel and queued actions
// ============================================================================================

std::vector<Eylem> Uygulama::cae_paneli() {
    std::vector<Eylem> eylemler;
    cae_paneli::panel(oturum, secim, *cae, eylemler);
    return eylemler;
}

void Uygulama::cae_eylemleri(std::vector<Eylem> eylemler) {
    for (Eylem& e : eylemler) {
        cae_eylemi(std::move(e));
        ++revizyon;
    }
}

void Uygulama::cae_eylemi(Eylem eylem) {
    // Sets the cancel flag of a running solve; the thread sees it inside the driver.
    const auto iptal_et = [this] {
        if (cae && cae->cozum_isi) cae->cozum_isi->iptal->store(true);
    };
    std::visit(
        [&](auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Eylem::Guncelle>) {
                if (auto n = cae_oturum::analiz_guncelle(oturum, std::move(e.analiz)); !n)
                    hata(std::move(n).hata());
            } else if constexpr (std::is_same_v<T, Eylem::Coz>) {
                if (!cae) return;
                // The input (a deep copy of the body) and the thread start; a failure of either
                // goes to the panel and to a remote job waiting for this analysis.
                Netice<void> n = [&]() -> Netice<void> {
                    NETICE_AL(girdi, cae_oturum::cozum_girdisi(oturum, cae->analiz));
                    return cae->coz_baslat(std::move(girdi.first), girdi.second, oturum.belge_no,
                                           uyandirici(), cozum_surucusu, is_baslatici);
                }();
                if (!n) {
                    const tanim::Analiz* a = cae_oturum::analiz_bul(oturum.belge, cae->analiz);
                    cae->hata_koy(n.hata(), a ? std::optional(cae_oturum::imza(oturum.belge, *a))
                                              : std::nullopt);
                    sunucu_isini_bitir(cae->analiz, std::move(n).hata());
                }
            } else if constexpr (std::is_same_v<T, Eylem::Sil>) {
                if (!cae) return;
                iptal_et();
                if (auto n = cae_oturum::analiz_sil(oturum, cae->analiz); !n)
                    hata(std::move(n).hata());
                cae.reset();
            } else if constexpr (std::is_same_v<T, Eylem::Kapat>) {
                if (!cae) return;
                if (cae->cozum_isi) sunucu_isini_bitir(cae->analiz, kIptalEdildi);
                iptal_et();
                cae.reset();
            } else if constexpr (std::is_same_v<T, Eylem::Sec>) {
                secim = std::move(e.secim);
            } else if constexpr (std::is_same_v<T, Eylem::Kopyala>) {
                if (!cae) return;
                auto k = cae_oturum::ayarlari_kopyala(oturum, cae->analiz, e.hedef);
                if (!k) return hata(std::move(k).hata());
                hata(kopya_ozeti(*k));
                iptal_et();
                cae.reset();
                cae_ac(k->hedef);
            }
        },
        eylem.deger);
}

// ============================================================================================
// 5. Result display in the 3D view
// ============================================================================================

std::optional<std::uint64_t> Uygulama::sonucu_gosterilen_parca() {
    // The one decision of the frame: the result surface replaces the analysed part exactly
    // while the results tab shows a decodable result of an existing analysis.
    gosterilen_sonuc_.reset();
    if (!cae || cae->sekme != Sekme::Sonuc) return std::nullopt;
    const tanim::Analiz* a = analiz_bul(oturum.belge, cae->analiz);
    if (!a) return std::nullopt;
    const std::optional<GosterilenSonuc> g = cae->sonuc(oturum.belge);
    if (!g || !g->sonuc) return std::nullopt;
    gosterilen_sonuc_ = g->sonuc;
    return a->parca;
}

bool Uygulama::cae_canlandiriyor() const {
    if (!cae || cae->sekme != Sekme::Sonuc || !cae->canlandir || !cae->onbellek) return false;
    // The cached result is the one shown: the first stored result of the analysis.
    const model::AnalizSonucu* s = kayitli_sonuc(oturum.belge, cae->analiz);
    return s && s->veri == cae->onbellek->kaynak && !cae->onbellek->sonuc->modlar.empty();
}

void Uygulama::sonuc_gosterimi() {
    // 1. Closed: the surface goes once.
    if (!cae) {
        if (kontur_anahtari == 0) return;
        cizici->ile([](Cizici& c) {
            c.bekleyen_kontur = KonturListeleri{};
            c.kontur_bant = 0;
        });
        kontur_anahtari = 0;
        lejant.reset();
        return;
    }
    // 2. Rebuilt when the key changed, and every frame while the results tab animates.
    const std::uint64_t anahtar = (revizyon << 32) ^ cae->gosterim_sayaci;
    const bool canli = cae->sekme == Sekme::Sonuc && cae->canlandir;
    if (anahtar == kontur_anahtari && !canli) return;
    KonturListeleri listeler;
    float bant = 0;
    std::optional<Lejant> yeni_lejant;
    if (cae->sekme == Sekme::Sonuc) {
        if (gosterilen_sonuc_) {
            const double saniye =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - cae->acilis)
                    .count();
            cae_katmani::SonucYuzeyi y = cae_katmani::sonuc_yuzeyi(
                *gosterilen_sonuc_, *cae, cae_gosterim::taban_uzunlugu(oturum.sinir_kutusu()),
                cae_katmani::faz(*cae, *gosterilen_sonuc_, saniye));
            listeler = std::move(y.listeler);
            yeni_lejant = std::move(y.lejant);
            bant = 12;
        }
    } else if (const tanim::Analiz* a = analiz_bul(oturum.belge, cae->analiz)) {
        const auto ag = oturum.aglar.find(a->parca);
        if (ag != oturum.aglar.end() && ag->second)
            listeler.ucgenler =
                cae_katmani::kosul_yuzeyi(*ag->second, a->kosullar, cae->secili_kosul);
    }
    cizici->ile([&](Cizici& c) {
        c.bekleyen_kontur = std::move(listeler);
        c.kontur_bant = bant;
    });
    kontur_anahtari = anahtar;
    lejant = std::move(yeni_lejant);
}
