// Shortcut decisions from a frame's key-down events.
#include <gtest/gtest.h>

#include <imgui.h>

#include "kabuk/girdi.h"

namespace {

// One key-down event of a test. The modifiers default to 0, so {F} is a plain F and {F, ctrl} is
// Ctrl+F.
struct Olay {
    int tus;
    int mod = 0;
};

// Puts the events into one frame's record as first presses and returns the decision for it. Mind
// the order of the flags: here the sketch flag comes before the keyboard flag, while
// kisayollari_coz takes them the other way round.
Kisayollar coz(std::initializer_list<Olay> olaylar, bool taslak = false, bool klavye = false) {
    KareGirdisi g;
    for (const auto& o : olaylar) g.tuslar.push_back({o.tus, o.mod, false});
    return kisayollari_coz(g, klavye, taslak);
}

// A compact picture of a decision for table comparisons.
std::string ozet(const Kisayollar& k) {
    // The words are added in a fixed order, whatever the order of the events: Ctrl+Y followed by
    // Ctrl+Z still reads "geri yinele". A decision with nothing set gives an empty string.
    std::string s;
    if (k.geri_al) s += "geri ";
    if (k.yinele) s += "yinele ";
    if (k.kaydet) s += "kaydet ";
    if (k.ac) s += "ac ";
    if (k.yeni) s += "yeni ";
    // The mode is printed as its enum number, so renumbering SecimKipi changes the expected
    // strings of the table.
    if (k.secim_modu) s += "mod" + std::to_string(static_cast<int>(*k.secim_modu)) + " ";
    if (k.akilli) s += "akilli ";
    if (k.sigdir) s += "sigdir ";
    if (k.sil) s += "sil ";
    if (k.kacis) s += "kacis ";
    // Drops the space after the last word. The check is needed because pop_back on an empty string
    // is undefined.
    if (!s.empty()) s.pop_back();
    return s;
}

using namespace tus;

}  // namespace

TEST(Kisayol, Tablo) {
    struct Durum {
        const char* ad;
        Kisayollar k;
        const char* beklenen;
    };
    // The decisions are made while the table is built; the loop below just compares. Rows with two
    // keys list the weaker one first, so they prove a precedence and not "last one wins": F beats
    // E, V beats B, and a mode key beats S. Modifiers count differently per key: F and S must be
    // plain, Z without Ctrl fits the view even with Shift or Alt, and Escape works with Ctrl+Alt.
    // Codes such as -100 and 100000 must be ignored without harm.
    const Durum durumlar[] = {
        {"F", coz({{F}}), "mod1"},
        {"E", coz({{E}}), "mod2"},
        {"V", coz({{V}}), "mod3"},
        {"B", coz({{B}}), "mod4"},
        {"F ve E", coz({{E}, {F}}), "mod1"},
        {"V ve B", coz({{B}, {V}}), "mod3"},
        {"S", coz({{S}}), "akilli"},
        {"S ve F", coz({{S}, {F}}), "mod1"},
        {"Shift+S", coz({{S, shift}}), ""},
        {"Ctrl+F", coz({{F, ctrl}}), ""},
        {"Alt+F", coz({{F, alt}}), ""},
        {"Shift+F", coz({{F, shift}}), ""},
        {"Z", coz({{Z}}), "sigdir"},
        {"Shift+Z", coz({{Z, shift}}), "sigdir"},
        {"Alt+Z", coz({{Z, alt}}), "sigdir"},
        {"Ctrl+Z", coz({{Z, ctrl}}), "geri"},
        {"Ctrl+Shift+Z", coz({{Z, ctrl | shift}}), "geri"},
        {"Ctrl+Z ve Ctrl+Y", coz({{Y, ctrl}, {Z, ctrl}}), "geri yinele"},
        {"Ctrl+S", coz({{S, ctrl}}), "kaydet"},
        {"Ctrl+O", coz({{O, ctrl}}), "ac"},
        {"Ctrl+N", coz({{N, ctrl}}), "yeni"},
        {"hepsi Ctrl ile", coz({{N, ctrl}, {O, ctrl}, {S, ctrl}, {Y, ctrl}, {Z, ctrl}}),
         "geri yinele kaydet ac yeni"},
        {"Escape", coz({{esc}}), "kacis"},
        {"Ctrl+Alt+Escape", coz({{esc, ctrl | alt}}), "kacis"},
        {"Delete dışarıda", coz({{sil}}), ""},
        {"bilinmeyen tuş", coz({{bilinmeyen}, {-100}, {100000}}), ""},
        // with the sketch editor open
        {"taslakta Ctrl+Z", coz({{Z, ctrl}}, true), ""},
        {"taslakta Ctrl+Y", coz({{Y, ctrl}}, true), ""},
        {"taslakta Ctrl+S/O/N", coz({{S, ctrl}, {O, ctrl}, {N, ctrl}}, true), "kaydet ac yeni"},
        {"taslakta F, S, Z", coz({{F}, {S}, {Z}}, true), ""},
        {"taslakta Delete", coz({{sil}}, true), "sil"},
        {"taslakta Shift+Delete", coz({{sil, shift}}, true), "sil"},
        {"taslakta Escape", coz({{esc}}, true), "kacis"},
        // a text field holds the keyboard: nothing
        {"alan: F", coz({{F}}, false, true), ""},
        {"alan: Ctrl+Z", coz({{Z, ctrl}}, false, true), ""},
        {"alan: Escape", coz({{esc}}, false, true), ""},
        {"alan: Delete", coz({{sil}}, true, true), ""},
    };
    // The row's name is added to a failure, since the compared strings alone do not tell which
    // keys were pressed.
    for (const auto& d : durumlar) EXPECT_EQ(ozet(d.k), d.beklenen) << d.ad;
}

TEST(Kisayol, DegistiriciTusOlayinKendisindenOkunur) {
    // Ctrl released before the frame: the event still says Ctrl+Z, not Z
    EXPECT_EQ(ozet(coz({{Z, ctrl}})), "geri");
    // a plain F and a Ctrl+F in the same frame: the plain one counts
    EXPECT_EQ(ozet(coz({{F, ctrl}, {F}})), "mod1");
}

TEST(Kisayol, TekrarlarBirKezSayilir) {
    KareGirdisi g;
    g.tuslar.push_back({F, 0, false});
    // 501 events of F in one frame must still make one decision. Acting on each would flip the
    // mode back and forth, because asking for the current mode returns to Akilli.
    for (int i = 0; i < 500; ++i) g.tuslar.push_back({F, 0, true});
    const Kisayollar k = kisayollari_coz(g, false, false);
    EXPECT_EQ(ozet(k), "mod1");
    // only auto-repeat events (the press arrived in an earlier frame) also count
    KareGirdisi r;
    // A held Ctrl+Z therefore asks for undo again in each frame that brings a repeat.
    r.tuslar.push_back({tus::Z, tus::ctrl, true});
    EXPECT_TRUE(kisayollari_coz(r, false, false).geri_al);
}

TEST(Kisayol, AyniModunTusuAkilliyaDoner) {
    using enum SecimKipi;
    // The first argument is the current mode, the second the requested one. A different mode is
    // taken as it is; the same one again switches back to Akilli.
    EXPECT_EQ(sonraki_secim_modu(Akilli, Yuz), Yuz);
    EXPECT_EQ(sonraki_secim_modu(Yuz, Yuz), Akilli);
    EXPECT_EQ(sonraki_secim_modu(Yuz, Kenar), Kenar);
    EXPECT_EQ(sonraki_secim_modu(Govde, Govde), Akilli);
}

TEST(GirdiToplayici, KayitVeIletim) {
    GirdiToplayici t;
    // A bare ImGuiIO is enough here: the queue writes into the object it is given, so no GUI
    // context has to be created.
    ImGuiIO io;
    t.tus(tus::F, GirdiToplayici::bas, 0);
    // A repeat changes no key state, so it fits into the same frame as the press. It carries its
    // own modifiers, which is why shift is checked on the second record alone.
    t.tus(tus::F, GirdiToplayici::tekrarla, tus::shift);
    t.tus(tus::bilinmeyen, GirdiToplayici::bas, 0);  // reaches neither the GUI nor the record
    // The close request is not queued: the flag passed here comes back as kapatma_istendi of this
    // frame.
    const KareGirdisi g = t.kareye_aktar(io, true);
    ASSERT_EQ(g.tuslar.size(), 2u);
    EXPECT_EQ(g.tuslar[0].tus, tus::F);
    EXPECT_FALSE(g.tuslar[0].tekrar);
    EXPECT_TRUE(g.tuslar[1].tekrar);
    EXPECT_EQ(g.tuslar[1].degistiriciler, tus::shift);
    EXPECT_TRUE(g.kapatma_istendi);
    EXPECT_TRUE(io.KeysDown[tus::F]);
    // taken: the next frame starts empty
    EXPECT_TRUE(t.kareye_aktar(io, false).tuslar.empty());
    // The key is still down at this point, but a held key without new events does not count as
    // pending.
    EXPECT_FALSE(t.bekleyen_var());
}

TEST(GirdiToplayici, AtmaSirasindaYalnizBirakmalarGecer) {
    GirdiToplayici t;
    ImGuiIO io;
    t.fare_dugmesi(0, GirdiToplayici::bas, 10, 10);
    // Hands the press over first, so the library holds button 0 down before discarding starts and
    // has something to be released.
    t.kareye_aktar(io, false);
    ASSERT_TRUE(io.MouseDown[0]);
    t.tus(tus::Z, GirdiToplayici::bas, tus::ctrl);  // arrived before the dialog
    t.karakter('z');
    // From here until at(false) presses, repeats and characters are dropped, including the Ctrl+Z
    // and the 'z' still waiting in the queue. Releases are kept.
    t.at(true);
    t.tus(tus::O, GirdiToplayici::bas, tus::ctrl);
    t.tus(tus::O, GirdiToplayici::tekrarla, tus::ctrl);
    t.tus(tus::O, GirdiToplayici::birak, tus::ctrl);
    t.karakter('o');
    // teker tells whether wheel input may pass, and it may not while discarding.
    EXPECT_FALSE(t.teker());
    t.fare_dugmesi(1, GirdiToplayici::bas, 10, 10);
    // If this release were dropped too, the library would go on believing that button 0 is held
    // after the dialog has closed.
    t.fare_dugmesi(0, GirdiToplayici::birak, 10, 10);
    t.at(false);
    // the key's release and the button's release: two frames
    EXPECT_TRUE(t.kareye_aktar(io, false).tuslar.empty());
    // O's release is queued although its press was dropped, so it takes a frame of its own before
    // the button's release. Neither frame may yield a key record.
    EXPECT_TRUE(t.kareye_aktar(io, false).tuslar.empty());
    EXPECT_FALSE(t.bekleyen_var());
    EXPECT_FALSE(io.KeysDown[tus::Z]);
    EXPECT_FALSE(io.KeysDown[tus::O]);
    EXPECT_TRUE(io.InputQueueCharacters.empty());
    EXPECT_FALSE(io.MouseDown[0]);  // the release went through
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_TRUE(t.teker());
    // Normal queueing is back. The button change closes its frame, so S is recorded in the second
    // one, which shows that discarding left no lasting effect.
    t.fare_dugmesi(1, GirdiToplayici::bas, 10, 10);
    t.tus(tus::S, GirdiToplayici::bas, 0);
    EXPECT_TRUE(t.kareye_aktar(io, false).tuslar.empty());  // after the button: next frame
    EXPECT_TRUE(io.MouseDown[1]);
    EXPECT_EQ(t.kareye_aktar(io, false).tuslar.size(), 1u);
}
