// The window's input queue: how queued key, character and button events are split into frames,
// and fast typing into number fields (the feature form, the analysis panel) in headless frames
// fed through the queue; a single click, a double click, Ctrl+click and dragging on a number
// field.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cae_tezgahi.h"
#include "dosya.h"
#include "kabuk/girdi.h"
#include "modelleme/form.h"

namespace {

using T = model::Tur;
namespace fs = std::filesystem;
constexpr int bas = GirdiToplayici::bas, birak = GirdiToplayici::birak;

// The GLFW key that types an ASCII character (letters by their upper-case code); unknown else.
int tus_kodu(char32_t c) {
    if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a' + U'A');
    return c < 128 ? static_cast<int>(c) : tus::bilinmeyen;
}

// Queues the events of typing the text as a keyboard sends them (press, character, release for
// each character); `enter` adds a press and a release of Enter.
void yazi_olaylari(GirdiToplayici& k, std::u32string_view metin, bool enter = true) {
    for (char32_t c : metin) {
        k.tus(tus_kodu(c), bas, 0);
        k.karakter(static_cast<unsigned>(c));
        k.tus(tus_kodu(c), birak, 0);
    }
    if (enter) {
        k.tus(tus::enter, bas, 0);
        k.tus(tus::enter, birak, 0);
    }
}

// A click of the primary button at the point (0, 0 unless given).
void tik_olaylari(GirdiToplayici& k, float x = 0, float y = 0) {
    k.fare_dugmesi(0, bas, x, y);
    k.fare_dugmesi(0, birak, x, y);
}

// The centre of a recorded widget.
ImVec2 orta(const bilesen::Kayit& k) { return ImVec2((k.x0 + k.x1) / 2, (k.y0 + k.y1) / 2); }

// ============================================================================================
// Frames of the queue
// ============================================================================================

// The queue's frames in a compact notation: per frame, the keys that went down ("2+") or up
// ("2-"), characters ('2') and buttons ("m0+"), separated by " | ". Within a frame: buttons,
// characters, then keys by code.
std::string kareler(GirdiToplayici& k) {
    ImGuiIO io;
    std::string r;
    bool onceki[512] = {};
    bool fare[5] = {};
    for (int n = 0; k.bekleyen_var() && n < 100; ++n) {
        k.kareye_aktar(io, false);
        std::string kare;
        auto ekle = [&](const std::string& s) {
            if (!kare.empty()) kare += ' ';
            kare += s;
        };
        for (int b = 0; b < 5; ++b)
            if (io.MouseDown[b] != fare[b]) {
                ekle({'m', static_cast<char>('0' + b), io.MouseDown[b] ? '+' : '-'});
                fare[b] = io.MouseDown[b];
            }
        for (ImWchar c : io.InputQueueCharacters) ekle({'\'', static_cast<char>(c), '\''});
        io.InputQueueCharacters.resize(0);
        for (int t = 0; t < 512; ++t)
            if (io.KeysDown[t] != onceki[t]) {
                const char ad = t == tus::enter ? 'E' : t == tus::sol_ctrl ? 'C' : static_cast<char>(t);
                ekle({ad, io.KeysDown[t] ? '+' : '-'});
                onceki[t] = io.KeysDown[t];
            }
        if (n > 0) r += " | ";
        r += kare;
    }
    return r;
}

}  // namespace

TEST(GirdiKuyrugu, KareBolumleri) {
    struct Vaka {
        const char* ad;
        std::function<void(GirdiToplayici&)> olaylar;
        const char* beklenen;
    };
    const Vaka durumlar[] = {
        {"kısa basış iki karede",
         [](GirdiToplayici& k) {
             k.tus(tus::enter, bas, 0);
             k.tus(tus::enter, birak, 0);
         },
         "E+ | E-"},
        // each character after its key's press; Enter in the frame of the last character
        {"21 ve Enter", [](GirdiToplayici& k) { yazi_olaylari(k, U"21"); },
         "2+ | '2' 1+ 2- | '1' 1- E+ | E-"},
        {"Enter sonrası yazı sonraki karede",
         [](GirdiToplayici& k) {
             k.karakter('2');
             k.tus(tus::enter, bas, 0);
             k.karakter('3');
         },
         "'2' E+ | '3'"},
        {"tık, sonra yazı",
         [](GirdiToplayici& k) {
             tik_olaylari(k);
             k.karakter('2');
             k.tus(tus::enter, bas, 0);
         },
         "m0+ | m0- | '2' E+"},
        {"yazı, sonra tık",
         [](GirdiToplayici& k) {
             k.karakter('7');
             tik_olaylari(k);
         },
         "'7' | m0+ | m0-"},
        {"tuş, sonra tık",
         [](GirdiToplayici& k) {
             k.tus(tus::enter, bas, 0);
             tik_olaylari(k);
         },
         "E+ | m0+ | m0-"},
        {"Ctrl+S",
         [](GirdiToplayici& k) {
             k.tus(tus::sol_ctrl, bas, tus::ctrl);
             k.tus(tus::S, bas, tus::ctrl);
             k.tus(tus::S, birak, tus::ctrl);
             k.tus(tus::sol_ctrl, birak, 0);
         },
         "S+ C+ | S- C-"},
        {"iki düğme aynı karede",
         [](GirdiToplayici& k) {
             k.fare_dugmesi(1, bas, 0, 0);
             k.fare_dugmesi(0, bas, 0, 0);
             k.fare_dugmesi(1, birak, 0, 0);
         },
         "m0+ m1+ | m1-"},
        {"iki düğme iki yerde",
         [](GirdiToplayici& k) {
             k.fare_dugmesi(1, bas, 0, 0);
             k.fare_dugmesi(0, bas, 5, 0);
         },
         "m1+ | m0+"},
        {"bilinmeyen tuş ve beşinci düğme yok sayılır",
         [](GirdiToplayici& k) {
             k.tus(tus::bilinmeyen, bas, 0);
             k.fare_dugmesi(7, bas, 0, 0);
             k.karakter('x');
         },
         "'x'"},
    };
    for (const Vaka& d : durumlar) {
        GirdiToplayici k;
        d.olaylar(k);
        EXPECT_EQ(kareler(k), d.beklenen) << d.ad;
    }
}

TEST(GirdiKuyrugu, DugmeKendiAnininKonumunuTasir) {
    // The pointer went on after each change; the library gets it where the button changed, and
    // where the back end put it in a frame without button changes.
    GirdiToplayici k;
    ImGuiIO io;
    k.fare_dugmesi(0, bas, 10, 20);
    k.fare_dugmesi(0, birak, 30, 40);
    k.karakter('x');
    for (const ImVec2 beklenen : {ImVec2(10, 20), ImVec2(30, 40), ImVec2(99, 99)}) {
        io.MousePos = ImVec2(99, 99);
        k.kareye_aktar(io, false);
        EXPECT_EQ(io.MousePos.x, beklenen.x);
        EXPECT_EQ(io.MousePos.y, beklenen.y);
    }
    EXPECT_FALSE(k.bekleyen_var());
}

TEST(GirdiKuyrugu, TekrarlarKaydaGirerDurumuDegistirmez) {
    GirdiToplayici k;
    ImGuiIO io;
    k.tus(tus::Z, bas, 0);
    for (int i = 0; i < 3; ++i) k.tus(tus::Z, GirdiToplayici::tekrarla, 0);
    k.tus(tus::Z, birak, 0);
    const KareGirdisi ilk = k.kareye_aktar(io, false);
    ASSERT_EQ(ilk.tuslar.size(), 4u);
    EXPECT_FALSE(ilk.tuslar[0].tekrar);
    EXPECT_TRUE(ilk.tuslar[3].tekrar);
    EXPECT_TRUE(io.KeysDown[tus::Z]);
    EXPECT_TRUE(k.kareye_aktar(io, false).tuslar.empty());  // the release: no record
    EXPECT_FALSE(io.KeysDown[tus::Z]);
}

TEST(GirdiKuyrugu, DegistiricilerTuslardanOkunur) {
    GirdiToplayici k;
    ImGuiIO io;
    k.tus(tus::sag_ctrl, bas, 0);  // the window system reports the state before the press
    k.tus(tus::sol_shift, bas, 0);
    k.kareye_aktar(io, false);
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeyShift);
    EXPECT_FALSE(io.KeyAlt);
    k.tus(tus::sag_ctrl, birak, tus::ctrl | tus::shift);
    k.kareye_aktar(io, false);
    EXPECT_FALSE(io.KeyCtrl);
    EXPECT_TRUE(io.KeyShift);
}

// ============================================================================================
// Typing into number fields through the queue
// ============================================================================================

namespace {

// The application in headless frames (the workbench tests' `Taban`) with its input fed
// through a queue.
template <class Taban>
class Kuyruklu : public Taban {
protected:
    // In the frame loop's order: the queue's events, then the application's hook.
    Kuyruklu() {
        this->ekran.once = [this] {
            this->ekran.girdi = kuyruk.kareye_aktar(ImGui::GetIO(), false);
            this->u().kare_oncesi();
        };
    }
    // After one frame puts the pointer on the field, then queues the click, the text, Enter and
    // whatever `sonra` adds before the next frame; frames until the queue is empty, then two
    // more. `kare` draws one frame. False when the field was not drawn.
    bool hizli_yaz(std::string_view anahtar, std::u32string_view metin,
                   const std::function<void()>& kare,
                   const std::function<void(GirdiToplayici&)>& sonra = {}) {
        kare();
        const bilesen::Kayit* k = this->ekran.bul(anahtar);
        if (!k) return false;
        const ImVec2 o = orta(*k);
        this->ekran.fare_x = o.x;
        this->ekran.fare_y = o.y;
        tik_olaylari(kuyruk, o.x, o.y);
        yazi_olaylari(kuyruk, metin);
        if (sonra) sonra(kuyruk);
        for (int n = 0; kuyruk.bekleyen_var() && n < 50; ++n) kare();
        EXPECT_FALSE(kuyruk.bekleyen_var());
        kare();
        kare();
        return true;
    }
    GirdiToplayici kuyruk;
};

class KuyrukluForm : public Kuyruklu<TezgahTest> {
protected:
    bool hizli_yaz(std::string_view anahtar, std::u32string_view metin) {
        return Kuyruklu::hizli_yaz(anahtar, metin, [this] { kare(); });
    }
};

class KuyrukluCae : public Kuyruklu<CaeTezgahi> {};

}  // namespace

TEST_F(KuyrukluForm, TikYaziVeEnterTekKaredeIslenir) {
    u().form = form::Form{std::nullopt, std::nullopt, {}, T(T::Kutu{{}, 10, 20, 30})};
    const std::pair<std::u32string_view, double> durumlar[] = {
        {U"21", 21}, {U"2,5", 2.5}, {U"-7", -7}, {U"123456", 123456}};
    for (const auto& [metin, beklenen] : durumlar) {
        ASSERT_TRUE(hizli_yaz("En (x):", metin));
        ASSERT_TRUE(u().form);
        EXPECT_EQ(u().form->tur.al<T::Kutu>()->en, beklenen);
        EXPECT_EQ(ImGui::GetActiveID(), 0u) << "alan yazma kipinde kaldı";
        EXPECT_FALSE(ImGui::GetIO().WantTextInput);
    }
    // characters typed right after Enter reach no field: the committed value stays
    ASSERT_TRUE(hizli_yaz("Boy (y):", U"21"));
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->boy, 21);
    yazi_olaylari(kuyruk, U"9", false);
    kareler(4);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->boy, 21);
}

// Two fields one after the other faster than frames: click A, type, Enter, click B, type,
// Enter, all queued before one frame, with the pointer already resting on B. Each click lands
// where it was made; both values are committed, each into its own field.
TEST_F(KuyrukluForm, IkiAlanTekKaredeArkaArkaya) {
    u().form = form::Form{std::nullopt, std::nullopt, {}, T(T::Kutu{{}, 10, 20, 30})};
    kare();
    ASSERT_TRUE(ekran.bul("En (x):") && ekran.bul("Boy (y):"));
    const ImVec2 a = orta(*ekran.bul("En (x):")), b = orta(*ekran.bul("Boy (y):"));
    ekran.fare_x = b.x;
    ekran.fare_y = b.y;
    tik_olaylari(kuyruk, a.x, a.y);
    yazi_olaylari(kuyruk, U"21");
    tik_olaylari(kuyruk, b.x, b.y);
    yazi_olaylari(kuyruk, U"34");
    for (int n = 0; kuyruk.bekleyen_var() && n < 50; ++n) kare();
    ASSERT_FALSE(kuyruk.bekleyen_var());
    kareler(2);
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->en, 21);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->boy, 34);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->yukseklik, 30);
    EXPECT_EQ(ImGui::GetActiveID(), 0u) << "alan yazma kipinde kaldı";
}

TEST_F(KuyrukluCae, TikYaziVeEnterTekKaredeIslenir) {
    ac();
    ASSERT_TRUE(hizli_yaz("Yoğunluk", U"21", [this] { pkare(); }));
    EXPECT_EQ(kayitli().malzeme.yogunluk, 21);
    EXPECT_EQ(metin("Yoğunluk"), "21");
    EXPECT_EQ(ImGui::GetActiveID(), 0u) << "alan yazma kipinde kaldı";
}

TEST_F(KuyrukluCae, EnterArdindanCtrlSKaydeder) {
    // whole application frames: the shortcut is decided in the frame right after Enter
    const fs::path yol = gecici_.yol() / "yazma.tvn";
    ASSERT_TRUE(u().oturum.kaydet(yol));
    ac();
    kare();
    ASSERT_TRUE(hizli_yaz("Yoğunluk", U"21", [this] { kare(); }, [](GirdiToplayici& k) {
        k.tus(tus::sol_ctrl, bas, 0);
        k.tus(tus::S, bas, tus::ctrl);
        k.tus(tus::S, GirdiToplayici::birak, tus::ctrl);
        k.tus(tus::sol_ctrl, GirdiToplayici::birak, tus::ctrl);
    }));
    EXPECT_EQ(kayitli().malzeme.yogunluk, 21);
    EXPECT_FALSE(u().oturum.degisti) << "Ctrl+S yutuldu";
    auto okunan = dosya::oku_bellek(dosya::dosya_oku(yol).deger());
    ASSERT_TRUE(okunan);
    ASSERT_EQ(okunan->analizler.size(), 1u);
    EXPECT_EQ(okunan->analizler[0].malzeme.yogunluk, 21);
}

// ============================================================================================
// Clicks and drags on a number field
// ============================================================================================

namespace {

class SayiAlaniTiklama : public ::testing::Test {
protected:
    SayiAlaniTiklama() {
        ekran.once = [this] { ImGui::GetIO().KeysDown[tus::enter] = enter; };
    }
    void govde() {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(330, 400));
        ImGui::Begin("##alanlar", nullptr, ImGuiWindowFlags_NoDecoration);
        cae_paneli::sayi_alani("Analiz", analiz, "mm", 1);
        form::sayi_alani("Form", ozellik, 1.0f, "%.3f");
        ImGui::End();
    }
    std::function<void()> fn() {
        return [this] { govde(); };
    }
    // Presses and releases on the widget `sayi` times (a double click when 2).
    void tikla(std::string_view anahtar, int sayi) {
        ekran.kare(fn());
        const bilesen::Kayit* k = ekran.bul(anahtar);
        ASSERT_TRUE(k) << anahtar;
        ekran.fare_x = (k->x0 + k->x1) / 2;
        ekran.fare_y = (k->y0 + k->y1) / 2;
        ekran.kare(fn());
        for (int i = 0; i < sayi; ++i) {
            ekran.fare_basili = true;
            ekran.kare(fn());
            ekran.fare_basili = false;
            ekran.kare(fn());
        }
        ekran.kare(fn());
    }
    void enter_bas() {
        enter = true;
        ekran.kare(fn());
        enter = false;
        ekran.kareler(2, fn());
    }

    Basliksiz ekran;
    double analiz = 1, ozellik = 1;
    bool enter = false;
};

}  // namespace

TEST_F(SayiAlaniTiklama, TekTikCiftTikVeCtrlTikYazmaya) {
    struct Vaka {
        const char* ad;
        int tik;
        bool ctrl;
    };
    const Vaka durumlar[] = {{"tek tık", 1, false}, {"çift tık", 2, false}, {"Ctrl+tık", 1, true}};
    for (const char* anahtar : {"Analiz", "Form"}) {
        for (const Vaka& d : durumlar) {
            analiz = ozellik = 1;
            ekran.ctrl = d.ctrl;
            tikla(anahtar, d.tik);
            ekran.ctrl = false;
            EXPECT_TRUE(ImGui::GetIO().WantTextInput) << anahtar << ", " << d.ad;
            ekran.karakterler = U"21";
            ekran.kare(fn());
            enter_bas();
            const double deger = std::string_view(anahtar) == "Analiz" ? analiz : ozellik;
            EXPECT_EQ(deger, 21) << anahtar << ", " << d.ad;
            EXPECT_EQ(ImGui::GetActiveID(), 0u) << anahtar << ", " << d.ad;
        }
    }
}

TEST_F(SayiAlaniTiklama, SuruklemeDegeriDegistirir) {
    for (const char* anahtar : {"Analiz", "Form"}) {
        analiz = ozellik = 1;
        ekran.kare(fn());
        const bilesen::Kayit* k = ekran.bul(anahtar);
        ASSERT_TRUE(k) << anahtar;
        const float y = (k->y0 + k->y1) / 2, x = (k->x0 + k->x1) / 2;
        ekran.surukle(x, y, x + 40, y, fn());
        const double deger = std::string_view(anahtar) == "Analiz" ? analiz : ozellik;
        EXPECT_GT(deger, 1) << anahtar;
        EXPECT_FALSE(ImGui::GetIO().WantTextInput) << anahtar << ": sürükleme yazma kipi açtı";
    }
}
