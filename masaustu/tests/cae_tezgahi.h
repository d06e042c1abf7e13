// cae_tezgahi.h — the analysis workbench in headless frames on a real session: a box part P
// with its static analysis A, the panel drawn alone in the right panel's place (its actions
// recorded per frame and then carried out by the application), whole application frames,
// stored results written from `Sonuc` values, and colour probes of drawn text.
#pragma once

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cae/cae_paneli.h"
#include "cae_oturum.h"
#include "sonuc.h"
#include "uygulama_tezgahi.h"

class CaeTezgahi : public TezgahTest {
protected:
    CaeTezgahi() {
        auto once = ekran.once;
        ekran.once = [this, once] {
            once();
            ImGui::GetIO().KeysDown[257] = enter;  // Enter
        };
        P = kutu_ekle(std::nullopt, 100, 60, 40);
        A = analiz(P, tanim::AnalizTuru::statik);
    }

    std::uint64_t analiz(std::uint64_t parca, tanim::AnalizTuru tur) {
        auto n = cae_oturum::analiz_ekle(u().oturum, parca, tur);
        EXPECT_TRUE(n);
        return n ? *n : 0;
    }
    // The stored analysis of that id (A by default).
    tanim::Analiz& kayitli(std::uint64_t id = 0) {
        if (id == 0) id = A;
        for (tanim::Analiz& a : u().oturum.belge.analizler)
            if (a.kimlik == id) return a;
        ADD_FAILURE() << "analiz yok: " << id;
        static tanim::Analiz bos;
        return bos;
    }
    // Stores the bytes as the analysis's result, with its current signature or another one.
    void bayt_kaydet(std::uint64_t id, std::vector<std::uint8_t> bayt, bool guncel = true) {
        const std::uint64_t imza = cae_oturum::imza(u().oturum.belge, kayitli(id));
        ASSERT_TRUE(u().oturum.sonuc_kaydet(
            id, guncel ? imza : imza + 1,
            std::make_shared<const model::Baytlar>(std::move(bayt))));
    }
    void sonuc_kaydet(std::uint64_t id, const Sonuc& s, bool guncel = true) {
        bayt_kaydet(id, s.yaz(), guncel);
    }
    // Opens the workbench on the analysis without a frame; sets its tab when asked.
    Cae& ac(std::uint64_t id = 0) {
        u().cae_ac(id ? id : A);
        return *u().cae;
    }
    Cae& c() { return *u().cae; }

    // --- The panel alone -------------------------------------------------------------------
    // One frame of the panel in a 330-point window at the right edge; the frame's actions are
    // recorded and, when `uygula`, carried out by the application afterwards.
    void panel_govdesi() {
        ImGui::SetNextWindowPos(ImVec2(950, 30));
        ImGui::SetNextWindowSize(ImVec2(330, 740));
        ImGui::Begin("##panel_cae", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings);
        std::vector<Eylem> e;
        if (u().cae) cae_paneli::panel(u().oturum, u().secim, *u().cae, e);
        ImGui::End();
        eylem_kareleri.push_back(e);
        if (uygula && !e.empty()) u().cae_eylemleri(std::move(e));
    }
    std::function<void()> panel_fn() {
        return [this] { panel_govdesi(); };
    }
    void pkare() { ekran.kare(panel_fn()); }
    void pkareler(int n) {
        for (int i = 0; i < n; ++i) pkare();
    }
    // Clicks a widget of the panel (after a frame); the actions of the click's frames.
    std::vector<Eylem> ptikla(std::string_view anahtar) {
        pkare();
        eylem_kareleri.clear();
        EXPECT_TRUE(ekran.tikla(anahtar, panel_fn())) << anahtar;
        return tum_eylemler();
    }
    // Types into a field of the panel: Ctrl+click, the text (in one frame, or one character
    // per frame), Enter.
    void pyaz(std::string_view anahtar, const std::u32string& metin, bool tek_tek = true) {
        ekran.ctrl = true;
        pkare();
        EXPECT_TRUE(ekran.tikla(anahtar, panel_fn())) << anahtar;
        ekran.ctrl = false;
        if (!tek_tek) {
            ekran.karakterler = metin;
            pkare();
        }
        for (char32_t ch : tek_tek ? metin : std::u32string()) {
            ekran.karakterler = std::u32string(1, ch);
            pkare();
        }
        enter = true;
        pkare();
        enter = false;
        pkareler(2);
    }
    std::vector<Eylem> tum_eylemler() const {
        std::vector<Eylem> r;
        for (const auto& k : eylem_kareleri) r.insert(r.end(), k.begin(), k.end());
        return r;
    }

    // --- Probes ----------------------------------------------------------------------------
    // Whether some vertex drawn in the last frame inside the widget's rectangle has the colour.
    bool renkli(std::string_view anahtar, ImU32 renk) const {
        const bilesen::Kayit* k = ekran.bul(anahtar);
        if (!k) return false;
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
            if (!w->Active) continue;
            for (const ImDrawVert& v : w->DrawList->VtxBuffer)
                if (v.col == renk && v.pos.x >= k->x0 - 1 && v.pos.x <= k->x1 + 1 &&
                    v.pos.y >= k->y0 - 1 && v.pos.y <= k->y1 + 1)
                    return true;
        }
        return false;
    }

    std::uint64_t P = 0, A = 0;
    bool enter = false;
    bool uygula = true;
    std::vector<std::vector<Eylem>> eylem_kareleri;
};

// --- Result values ----------------------------------------------------------------------------

// A flat strip of `n` quadratic faces (4 triangles each) in the XY plane: 6 points per face.
inline Sonuc serit_sonucu(tanim::AnalizTuru tur, std::size_t n = 2) {
    Sonuc s;
    s.tur = tur;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) * 10.0f;
        const auto b = static_cast<std::uint32_t>(s.noktalar.size());
        // corners 0, 1, 2; mid-sides 3 (0–1), 4 (1–2), 5 (2–0)
        s.noktalar.insert(s.noktalar.end(), {{x, 0, 0}, {x + 10, 0, 0}, {x, 10, 0},
                                             {x + 5, 0, 0}, {x + 5, 5, 0}, {x, 5, 0}});
        s.ucgenler.insert(s.ucgenler.end(), {{b, b + 3, b + 5},
                                             {b + 3, b + 1, b + 4},
                                             {b + 5, b + 4, b + 2},
                                             {b + 3, b + 4, b + 5}});
        s.ucgen_yuzleri.insert(s.ucgen_yuzleri.end(), {1, 1, 1, 1});
    }
    s.dugum_sayisi = static_cast<std::uint32_t>(s.noktalar.size());
    s.eleman_sayisi = static_cast<std::uint32_t>(n);
    return s;
}

// A field whose value at point i is `a + b·i`.
inline sonuc::Alan dogrusal_alan(const Sonuc& s, std::string ad, std::string birim, float a,
                                 float b) {
    sonuc::Alan f{std::move(ad), std::move(birim), {}};
    for (std::size_t i = 0; i < s.noktalar.size(); ++i)
        f.degerler.push_back(a + b * static_cast<float>(i));
    return f;
}

// A static result: von Mises, total displacement, safety factor; displacement along +Y growing
// with x; two summary lines.
inline Sonuc statik_sonuc() {
    Sonuc s = serit_sonucu(tanim::AnalizTuru::statik);
    s.alanlar.push_back(dogrusal_alan(s, "von Mises gerilmesi", "MPa", 0, 1));
    s.alanlar.push_back(dogrusal_alan(s, "Toplam yer değiştirme", "mm", 0, 0.5f));
    s.alanlar.push_back(dogrusal_alan(s, "Emniyet katsayısı", "", 15, -0.5f));
    for (const Ucluf& p : s.noktalar) s.vektor.push_back({0, p[0] / 100, 0});
    s.ozet = {{"En büyük yer değiştirme", "0.2 mm"}, {"En büyük von Mises", "11 MPa"}};
    return s;
}

// A modal (or buckling) result with the given values and shapes along +Z.
inline Sonuc modlu_sonuc(tanim::AnalizTuru tur, std::vector<double> degerler) {
    Sonuc s = serit_sonucu(tur);
    for (double d : degerler) {
        sonuc::Mod m{d, {}};
        for (const Ucluf& p : s.noktalar) m.sekil.push_back({0, 0, 1 + p[0] / 10});
        s.modlar.push_back(std::move(m));
    }
    s.ozet = {{"Mod sayısı", std::to_string(degerler.size())}};
    return s;
}

// A thermal result: temperature and heat flux, no vector field.
inline Sonuc isil_sonuc() {
    Sonuc s = serit_sonucu(tanim::AnalizTuru::isil);
    s.alanlar.push_back(dogrusal_alan(s, "Sıcaklık", "°C", 20, 2));
    s.alanlar.push_back(dogrusal_alan(s, "Isı akısı", "W/m²", 0, 100));
    return s;
}
