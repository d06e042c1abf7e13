// The feature form end to end in headless frames on a real session, its texts, and the field
// widgets.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "modelleme/form.h"
#include "uygulama_tezgahi.h"

namespace {

using T = model::Tur;

// Reaches the tree rows, volumes and form of the session, so a test can compare what the panel
// shows with what the document holds.
class FormPaneli : public TezgahTest {
protected:
    // Takes positions but builds the key from the feature's identity, so the part and the feature
    // must exist at the time of the call.
    std::string ozellik_anahtari(std::size_t parca, std::size_t sira) {
        return "agac.ozellik." +
               std::to_string(u().oturum.belge.parcalar[parca].ozellikler[sira].kimlik);
    }
    // The first of the part's properties is its volume. If they can't be computed the result is
    // -1, which no real volume equals.
    double hacim(std::uint64_t parca) {
        auto o = u().oturum.ozellikler(parca);
        return o ? (*o)[0] : -1;
    }
    // Puts a form in place without going through the toolbar, then draws one frame so that its
    // fields can be found. Without a part, accepting it creates one.
    void yeni_form(T tur, std::optional<std::uint64_t> parca = std::nullopt) {
        u().form = form::Form{parca, std::nullopt, {}, std::move(tur)};
        kare();
    }
};

}  // namespace

TEST_F(FormPaneli, YeniKutuVeBasarisizDuzenleme) {
    tikla("Kutu");
    EXPECT_EQ(metin("form.baslik"), "Yeni kutu");
    // Part 77 does not exist. A successful OK must empty the selection, so there has to be
    // something in it first.
    u().secim = {{77, 1, 0, 0}};
    const auto rev = u().revizyon;
    tikla("form.tamam");
    EXPECT_FALSE(u().form);
    ASSERT_EQ(u().oturum.belge.parcalar.size(), 1u);
    const auto p = u().oturum.belge.parcalar[0].kimlik;
    EXPECT_EQ(u().aktif_parca, p);
    EXPECT_TRUE(u().secim.empty());
    EXPECT_GE(u().revizyon, rev + 1);
    EXPECT_EQ(metin("agac.parca." + std::to_string(p)), "▶ Parça 1");
    EXPECT_EQ(metin(ozellik_anahtari(0, 0)), "Kutu 1");
    // From the default 50 × 30 × 20 box: the volume is 50·30·20 = 30000 and the area is 2·(1500 +
    // 1000 + 600) = 6200.
    EXPECT_EQ(metin("durum.olcu"), "Hacim 30000.00 mm³  •  Alan 6200.00 mm²");

    // edit: height 0 fails, the step is undone and the form comes back with the message
    cift_tikla(ozellik_anahtari(0, 0));
    ASSERT_TRUE(u().form);
    EXPECT_EQ(metin("form.baslik"), "Kutu düzenle");
    yaz("Yükseklik:", U"0");
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->yukseklik, 0);
    // Selected again before an OK that fails: unlike the successful one above, a failure keeps the
    // selection.
    u().secim = {{p, 2, 0, 0}};
    tikla("form.tamam");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->yukseklik, 0);
    EXPECT_EQ(u().form_hatasi, "Yükseklik sıfırdan büyük olmalı");
    EXPECT_EQ(metin("form.hata"), "⚠ Yükseklik sıfırdan büyük olmalı");
    {
        ImGuiWindow* w = ImGui::FindWindowByName("##panel_form");
        ASSERT_TRUE(w);
        // Dear ImGui stores text colour in each vertex, so finding this red in the panel's draw
        // list shows that the message is drawn as an error.
        const ImU32 kirmizi = IM_COL32(220, 70, 60, 255);
        EXPECT_TRUE(std::any_of(w->DrawList->VtxBuffer.begin(), w->DrawList->VtxBuffer.end(),
                                [&](const ImDrawVert& v) { return v.col == kirmizi; }));
    }
    // The form still holds height 0, but the body in the document is the one from before the
    // attempt.
    EXPECT_DOUBLE_EQ(hacim(p), 30000);
    EXPECT_EQ(u().secim.size(), 1u);
    EXPECT_EQ(u().aktif_parca, p);
    // the failed state lies on the redo stack
    u().yinele();
    EXPECT_EQ(u().oturum.belge.parcalar[0].ozellikler[0].tur.al<T::Kutu>()->yukseklik, 0);

    // cancel clears the form and the message without a new revision
    kare();
    // Read after the redo, so that only the effect of cancelling is measured.
    const auto rev2 = u().revizyon;
    tikla("form.iptal");
    EXPECT_FALSE(u().form);
    EXPECT_FALSE(u().form_hatasi);
    EXPECT_EQ(u().revizyon, rev2);
}

// Adding the feature also creates the part, so a failure has to take both back.
TEST_F(FormPaneli, BasarisizYeniOzellikParcayiGeriAlir) {
    yeni_form(T(T::Silindir{{}, 10, 40}));
    yaz("Yarıçap:", U"0");
    tikla("form.tamam");
    EXPECT_TRUE(u().oturum.belge.parcalar.empty());
    // The undo restores the identity counter too: the next part gets number 1 as if nothing had
    // been tried.
    EXPECT_EQ(u().oturum.belge.sonraki_kimlik, 1u);
    ASSERT_TRUE(u().form);
    EXPECT_EQ(metin("form.hata"), "⚠ Yarıçap sıfırdan büyük olmalı");
}

TEST_F(FormPaneli, SilinenParcaninDuzenlemesi) {
    const auto p = kutu_ekle();
    const auto oz = u().oturum.belge.parcalar[0].ozellikler[0].kimlik;
    // The form points at a feature whose part is deleted on the next line, so OK has nothing left
    // to edit.
    u().form = form::Form{p, oz, "Kutu 1", T(T::Kutu{{}, 5, 5, 5})};
    ASSERT_TRUE(u().oturum.parca_sil(p));
    kare();
    // A copy to compare with, since the click below could replace or clear the form.
    const form::Form once = *u().form;
    const auto rev = u().revizyon;
    tikla("form.tamam");
    EXPECT_EQ(u().mesaj, "parça bulunamadı");
    ASSERT_TRUE(u().form);
    EXPECT_EQ(u().form->tur, once.tur);
    EXPECT_EQ(u().form->duzenlenen, oz);
    // Even the refused edit moves the revision, by exactly one.
    EXPECT_EQ(u().revizyon, rev + 1);
}

TEST_F(FormPaneli, AdKirpilir) {
    const auto p = kutu_ekle();
    // A blank name falls back to the numbered default, 2 because \"Kutu 1\" exists. Unicode spaces
    // such as U+00A0, U+3000, U+2003 and U+205F are trimmed like ASCII ones. \"##\" and \"%s\"
    // have a meaning in Dear ImGui labels and formats, so they must come through unchanged.
    const std::pair<std::string, std::string> durumlar[] = {{"   ", "Kutu 2"},
                                                            {" Kutu A ", "Kutu A"},
                                                            {"\u00A0X\u3000", "X"},
                                                            {"\t\u2003A##b %s\u205F", "A##b %s"}};
    for (const auto& [ad, beklenen] : durumlar) {
        u().form = form::Form{p, std::nullopt, ad, T(T::Kutu{{}, 5, 5, 5})};
        tikla("form.tamam");
        EXPECT_EQ(u().oturum.belge.parcalar[0].ozellikler.back().ad, beklenen) << ad;
        // Removing the feature leaves one box in the part, so each case starts alike and the last
        // feature is the one just added.
        ASSERT_TRUE(
            u().oturum.ozellik_sil(p, u().oturum.belge.parcalar[0].ozellikler.back().kimlik));
    }
}

TEST(FormMetinleri, BasliklarVeKucukHarf) {
    auto yeni = [](T t) {
        return form::baslik(form::Form{std::nullopt, std::nullopt, {}, std::move(t)});
    };
    EXPECT_EQ(yeni(T(T::Kure{})), "Yeni küre");
    EXPECT_EQ(yeni(T(T::Tasi{})), "Yeni taşı/döndür");
    EXPECT_EQ(yeni(T(T::DogrusalDesen{})), "Yeni doğrusal desen");
    T::Dondurme kesme;
    // A subtracting operation adds \"kesme\" to the type's name in the title.
    kesme.islem = model::Islem::Cikar;
    EXPECT_EQ(yeni(T(kesme)), "Yeni döndürme kesme");
    // With an edited feature set, the name keeps its capital and is followed by \"düzenle\"
    // instead of coming after \"Yeni\" in lower case.
    EXPECT_EQ(form::baslik(form::Form{1, 2, {}, T(T::IceAktarilan{})}),
              "İçe aktarılan gövde düzenle");
    EXPECT_EQ(form::kucuk_harf("IŞIK Ünİ ÇĞÖ"), "işik üni\xCC\x87 çğö");
    EXPECT_EQ(form::kirp(""), "");
    EXPECT_EQ(form::kirp("\u3000\u00A0"), "");
    EXPECT_EQ(form::kirp(" a b "), "a b");
    // 0xFF can't occur in valid UTF-8. It counts as an ordinary character, so nothing is trimmed
    // and the text stays whole.
    EXPECT_EQ(form::kirp("\xFF x"), "\xFF x");
}

TEST_F(FormPaneli, BaslikIslemiIzler) {
    yeni_form(T(T::Ekstruzyon{{}, 10, model::Yon::Ters, model::Islem::Cikar}));
    EXPECT_EQ(metin("form.baslik"), "Yeni ekstrüzyon kesme");
    EXPECT_TRUE(ekran.bul("Çıkar")->secili);
    // The title is rebuilt from the current operation: switching from subtracting to adding
    // removes \"kesme\" from it.
    tikla("Ekle");
    EXPECT_EQ(metin("form.baslik"), "Yeni ekstrüzyon");
    EXPECT_EQ(metin("form.taslak"), "Taslak: 0 öğe");
}

TEST_F(FormPaneli, SayiAlanlari) {
    // The count is held within 2 to 500, so 1000 gives 500 and 1 gives 2.
    yeni_form(T(T::DogrusalDesen{{1, 0, 0}, 20, 3, 42}));
    yaz("Adet:", U"1000");
    EXPECT_EQ(u().form->tur.al<T::DogrusalDesen>()->adet, 500u);
    yaz("Adet:", U"1");
    EXPECT_EQ(u().form->tur.al<T::DogrusalDesen>()->adet, 2u);
    // A negative entry must end at the lower limit. Converted straight to unsigned, −5 would wrap
    // to a huge number and give 500.
    yaz("Adet:", U"-5");
    EXPECT_EQ(u().form->tur.al<T::DogrusalDesen>()->adet, 2u);
    // The referenced feature has to survive edits of the other fields.
    EXPECT_EQ(u().form->tur.al<T::DogrusalDesen>()->ozellik, 42u);

    yeni_form(T(T::Kutu{{}, 50, 30, 20}));
    auto en = [&] { return u().form->tur.al<T::Kutu>()->en; };
    // A comma is accepted as the decimal separator: \"12,5\" gives 12.5.
    yaz("En (x):", U"12,5");
    EXPECT_DOUBLE_EQ(en(), 12.5);
    // \"nan\" and plain letters are not taken, so the last valid width stays.
    yaz("En (x):", U"nan");
    EXPECT_DOUBLE_EQ(en(), 12.5);
    yaz("En (x):", U"abc");
    EXPECT_DOUBLE_EQ(en(), 12.5);
    // 1e999 exceeds the range of a double, about 1.8e308, and would become infinity. The field
    // must deliver the finite 1e99 instead.
    yaz("En (x):", U"1e999");
    EXPECT_TRUE(std::isfinite(en()));
    EXPECT_DOUBLE_EQ(en(), 1e99);
    // a name keeps its comma
    tikla("form.ad");
    ekran.karakterler = U"a,b";
    kareler(2);
    birak();
    EXPECT_EQ(u().form->ad, "a,b");
}

TEST_F(FormPaneli, DuzlemSecici) {
    using E = model::Eksen;
    EXPECT_EQ(form::duzlem_adi(E{}), "XY");
    EXPECT_EQ(form::duzlem_adi(E{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}), "XZ");
    EXPECT_EQ(form::duzlem_adi(E{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}), "YZ");
    // The right directions are not enough: an origin away from zero makes the plane a custom one.
    EXPECT_EQ(form::duzlem_adi(E{{0, 0, 5}, {0, 0, 1}, {1, 0, 0}}), "Özel");
    // The comparison is exact, so even a normal off by 1e-7 is not named XY.
    EXPECT_EQ(form::duzlem_adi(E{{0, 0, 0}, {0, 0, 0.9999999}, {1, 0, 0}}), "Özel");

    yeni_form(T(T::Kutu{E{{0, 0, 5}, {0, 0, 1}, {1, 0, 0}}, 50, 30, 20}));
    EXPECT_EQ(metin("Düzlem:"), "Özel");
    tikla("Düzlem:");
    EXPECT_TRUE(ekran.bul("XY düzlemi"));
    EXPECT_FALSE(ekran.bul("XY düzlemi")->secili);
    EXPECT_EQ(ekran.bul("Seçili yüz"), nullptr);  // no face selected
    tikla("XY düzlemi");
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->konum, E{});
    EXPECT_EQ(metin("Düzlem:"), "XY");

    // a selected planar face of any part is offered, never shown selected
    const auto p = kutu_ekle();
    // The first entry holds an edge and no face. The search for a face must pass over it and reach
    // face 1 in the second entry.
    u().secim = {{p, 0, 4, 0}, {p, 1, 0, 0}};
    const E yuz = *u().oturum.yuz_duzlemi(p, 1);
    tikla("Düzlem:");
    ASSERT_TRUE(ekran.bul("Seçili yüz"));
    EXPECT_TRUE(ekran.bul("XY düzlemi")->secili);
    tikla("Seçili yüz");
    EXPECT_EQ(u().form->tur.al<T::Kutu>()->konum, yuz);
    tikla("Düzlem:");
    EXPECT_FALSE(ekran.bul("Seçili yüz")->secili);
}

TEST_F(FormPaneli, KenarListesi) {
    const auto a = kutu_ekle(), b = kutu_ekle();
    // An empty edge list means all edges for a rounding, whereas the empty face list of the shell
    // further down means none. The panel's text has to tell these apart.
    yeni_form(T(T::Radyus{2, {}}), a);
    EXPECT_EQ(metin("form.liste"), "Bütün kenarlar");
    EXPECT_EQ(metin("form.al"), "Seçili kenarleri al (0)");
    EXPECT_FALSE(ekran.bul("form.al")->etkin);
    u().secim = {{b, 0, 9, 0}};  // another part's edge is not counted
    kare();
    EXPECT_EQ(metin("form.al"), "Seçili kenarleri al (0)");
    u().secim = {{a, 0, 3, 0}, {b, 0, 9, 0}, {a, 0, 7, 0}};
    kare();
    EXPECT_TRUE(ekran.bul("form.al")->etkin);
    tikla("form.al");
    // Taking the same selection twice adds nothing: the list stays 3, 7. Edge 9 belongs to the
    // other part and is left out.
    tikla("form.al");
    EXPECT_EQ(u().form->tur.al<T::Radyus>()->kenarlar, (model::NumaraListesi{3, 7}));
    EXPECT_EQ(metin("form.liste"), "2 kenar: 3, 7");
    tikla("form.temizle");
    EXPECT_TRUE(u().form->tur.al<T::Radyus>()->kenarlar.empty());

    yeni_form(T(T::Kabuk{2, {}}), a);
    EXPECT_EQ(metin("form.liste"), "Hiçbiri");
    EXPECT_EQ(metin("form.al"), "Seçili yüzleri al (0)");
}

TEST_F(FormPaneli, VektorBirimleri) {
    yeni_form(T(T::Tasi{{10, 0, 0}, {0, 0, 1}, 0}));
    // Lengths carry a unit, while the components of a direction, such as the rotation axis, have
    // none.
    EXPECT_EQ(metin("Öteleme:X "), "X 10.0000 mm");
    EXPECT_EQ(metin("Öteleme:Z "), "Z 0.0000 mm");
    EXPECT_EQ(metin("Dönme ekseni:Y "), "Y 0.0000");
    EXPECT_EQ(metin("form.baslik"), "Yeni taşı/döndür");
}

TEST_F(FormPaneli, BilesenMetinleriAlanlarinaSigar) {
    // Every component field is at least as wide as its shown text and its frame padding, and
    // stays inside the panel, whatever the number of digits.
    model::Eksen xy{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    struct Vaka {
        T tur;
        std::vector<std::string> anahtarlar;
    };
    model::Eksen uzak = xy;
    // Long, partly negative coordinates give the widest texts, which is where a fixed field width
    // would cut digits off.
    uzak.o = {-12345.5, 250, 99999};
    const Vaka durumlar[] = {
        {T(T::Delik{xy, 25, 40, 5, 10}), {"Merkez:u ", "Merkez:v ", "Başlangıç:X "}},
        {T(T::Delik{uzak, -1234.5, 98765.25, 5, 10}),
         {"Merkez:u ", "Merkez:v ", "Başlangıç:X ", "Başlangıç:Y ", "Başlangıç:Z "}},
        {T(T::Tasi{{-1000.125, 20, 30}, {0, 0, 1}, 0}), {"Öteleme:X ", "Öteleme:Y ", "Öteleme:Z "}},
        {T(T::Kure{uzak, 10, model::Islem::Ekle}), {"Merkez:X ", "Merkez:Y ", "Merkez:Z "}},
    };
    for (const Vaka& d : durumlar) {
        yeni_form(d.tur);
        kare();
        ImGuiWindow* panel = ImGui::FindWindowByName("##panel_form");
        ASSERT_TRUE(panel);
        const float dolgu = ImGui::GetStyle().FramePadding.x;
        for (const std::string& a : d.anahtarlar) {
            const bilesen::Kayit* k = ekran.bul(a);
            ASSERT_TRUE(k) << a;
            // The field needs its text plus the frame padding on both the left and the right side.
            const float gerek = ImGui::CalcTextSize(k->metin.c_str()).x + 2 * dolgu;
            EXPECT_GE(k->x1 - k->x0, gerek) << a << " \"" << k->metin << "\"";
            // Half a pixel of slack allows for rounding in the layout.
            EXPECT_LE(k->x1, panel->InnerClipRect.Max.x + 0.5f) << a;
            EXPECT_GE(k->x0, panel->InnerClipRect.Min.x - 0.5f) << a;
        }
    }
    // one a row: straight below each other, the first right under its label's line
    yeni_form(T(T::Tasi{{-1000.125, 20, 30}, {0, 0, 1}, 0}));
    const bilesen::Kayit* x = ekran.bul("Öteleme:X ");
    const bilesen::Kayit* y = ekran.bul("Öteleme:Y ");
    ASSERT_TRUE(x && y);
    // Fields may also sit side by side when they fit. The checks on stacking apply only if X and Y
    // are on different rows.
    if (x->y0 != y->y0) {
        EXPECT_EQ(x->x0, y->x0);
        EXPECT_LT(y->y0 - x->y1, 2 * ImGui::GetStyle().ItemSpacing.y);
    }
    // the fields still edit their own component
    yeni_form(T(T::Delik{xy, 25, 40, 5, 10}));
    // v is stored in y, so typing 41 there must leave x at 25.
    yaz("Merkez:v ", U"41");
    EXPECT_EQ(u().form->tur.al<T::Delik>()->y, 41);
    EXPECT_EQ(u().form->tur.al<T::Delik>()->x, 25);
}
