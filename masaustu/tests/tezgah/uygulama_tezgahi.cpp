/*
 * Joins the application, its window double and the headless screen into one harness. A frame
 * passes from kare() through the screen, which calls the hook set in the constructor, then the
 * body from govde(), which updates the application and runs the optional extra body. Actions by
 * widget key look up the rectangle recorded in the last frame, so they draw a frame first.
 * olustur() must have run before a frame is drawn.
 */
#include "uygulama_tezgahi.h"

#include <imgui.h>

#include <utility>

// ============================================================================================
// The settings folder
// ============================================================================================

AyarKlasoru::AyarKlasoru(std::string_view onek, AyarYeri yer) : gecici_(onek) {
    if (yer == AyarYeri::appdata) {
        appdata_.emplace("APPDATA", klasor.c_str());
        return;
    }
    // The other two variables are unset so that only HOME can lead to the settings. Members are
    // destroyed in reverse order, so the overrides end before the temporary folder goes.
    appdata_.emplace("APPDATA", nullptr);
    xdg_.emplace("XDG_CONFIG_HOME", nullptr);
    home_.emplace("HOME", klasor.c_str());
}

// ============================================================================================
// The application
// ============================================================================================

Uygulama& UygulamaKurulumu::olustur(std::vector<const char*> argumanlar,
                                    std::optional<SunucuAyarlari> ayarlar) {
    // The program's name takes index 0, so one argument gives n = 2. No null pointer follows the
    // last entry; n is the only bound.
    argumanlar.insert(argumanlar.begin(), "masaustu");
    const int n = static_cast<int>(argumanlar.size());
    // On a second call the new application is created before the old one is destroyed, and
    // references to the old one become invalid.
    uyg = ayarlar ? Uygulama::olustur(baglam, n, argumanlar.data(), std::move(*ayarlar))
                  : Uygulama::olustur(baglam, n, argumanlar.data());
    return *uyg;
}

std::uint64_t UygulamaKurulumu::kutu_ekle(std::optional<std::uint64_t> parca, double en,
                                          double boy, double yukseklik) {
    auto n = uyg->oturum.ozellik_ekle(parca, std::nullopt,
                                      model::Tur(model::Tur::Kutu{{}, en, boy, yukseklik}));
    // A failed expectation doesn't leave the function, so the empty result still has to be handled
    // below.
    EXPECT_TRUE(n);
    return n ? n->first : 0;
}

// ============================================================================================
// Headless frames
// ============================================================================================

UygulamaTezgahi::UygulamaTezgahi(float en, float boy) : ekran(en, boy) {
    // The lambda keeps this, which holds because the class can't be copied or moved. The check on
    // uyg allows for the time before olustur().
    ekran.once = [this] {
        if (uyg) uyg->kare_oncesi();
        ImGuiIO& io = ImGui::GetIO();
        io.MouseDown[ImGuiMouseButton_Right] = sag_basili;
        io.MouseDown[ImGuiMouseButton_Middle] = orta_basili;
    };
}

// The application goes while the GUI context it drew into is still there.
UygulamaTezgahi::~UygulamaTezgahi() { uyg.reset(); }

std::function<void()> UygulamaTezgahi::govde() {
    return [this] {
        // Both uyg and the input are read when the body runs, so one stored body serves many
        // frames.
        uyg->update(pencere, ekran.girdi);
        if (ek_govde) ek_govde();
    };
}

void UygulamaTezgahi::kare() { ekran.kare(govde()); }

void UygulamaTezgahi::kareler(int n) {
    for (int i = 0; i < n; ++i) kare();
}

void UygulamaTezgahi::tus(int kod, int degistiriciler) {
    ekran.tus(kod, degistiriciler);
    kare();
}

bool UygulamaTezgahi::tikla(std::string_view anahtar) {
    // With the default of 1 a click takes five frames: this one, then move, press, release and
    // settle.
    kareler(tiklama_oncesi);
    if (ekran.tikla(anahtar, govde())) return true;
    ADD_FAILURE() << "çizilmedi: " << anahtar;
    return false;
}

bool UygulamaTezgahi::ustune_gel(std::string_view anahtar) {
    kare();
    const bilesen::Kayit* k = ekran.bul(anahtar);
    if (!k) return false;
    // No frame follows here, so the application sees the hover only in the caller's next kare().
    ekran.fare_x = (k->x0 + k->x1) / 2;
    ekran.fare_y = (k->y0 + k->y1) / 2;
    return true;
}

void UygulamaTezgahi::sag_tikla(std::string_view anahtar) {
    // A failed assertion returns from this function only; the calling test goes on.
    ASSERT_TRUE(ustune_gel(anahtar)) << anahtar;
    kare();
    sag_basili = true;
    kare();
    sag_basili = false;
    // The first frame delivers the release, on which ImGui's standard context popups open; the
    // second leaves the menu time to be drawn and recorded.
    kareler(2);
}

void UygulamaTezgahi::cift_tikla(std::string_view anahtar) {
    ASSERT_TRUE(ustune_gel(anahtar)) << anahtar;
    // The presses are two frames apart, about 0.033 s at 1/60 s each, well within ImGui's default
    // double-click time of 0.30 s.
    for (int i = 0; i < 2; ++i) {
        ekran.fare_basili = true;
        kare();
        ekran.fare_basili = false;
        kare();
    }
    kare();
}

std::string UygulamaTezgahi::metin(std::string_view anahtar) const { return ekran.metin(anahtar); }

bool UygulamaTezgahi::cizildi(std::string_view anahtar) const {
    return ekran.bul(anahtar) != nullptr;
}

bool UygulamaTezgahi::etkin(std::string_view anahtar) const {
    const bilesen::Kayit* k = ekran.bul(anahtar);
    // False also for a widget that was not drawn; cizildi() tells the two cases apart.
    return k && k->etkin;
}

// ============================================================================================
// The workbench fixture
// ============================================================================================

TezgahTest::TezgahTest() : UygulamaTesti("tezgah") {
    // The settings folder is an earlier base class, so the environment is already in place here.
    olustur();
    kare();
}

void TezgahTest::yaz(std::string_view anahtar, const std::u32string& metin) {
    ekran.ctrl = true;
    tikla(anahtar);
    // Ctrl stays held until reset, and ImGui text fields drop characters typed while it is down.
    ekran.ctrl = false;
    for (char32_t c : metin) {  // one key per frame, as typed
        ekran.karakterler = std::u32string(1, c);
        kare();
    }
    kare();
    birak();
}

void TezgahTest::birak() {
    // Near the lower left corner of the default 1280 × 800 screen; on a screen lower than 790 the
    // point would fall outside.
    ekran.fare_x = 5;
    ekran.fare_y = 790;
    ekran.fare_basili = true;
    kare();
    ekran.fare_basili = false;
    kare();
}
