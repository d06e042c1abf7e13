// isler_penceresi.cpp — the jobs window.
//
// Index
//   1. Dates and state labels
//   2. The window

#include "isler/isler_penceresi.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <climits>

#include "kabuk/bilesen.h"
#include "kabuk/pencere.h"
#include "kabuk/yazi_tipleri.h"

namespace isler_penceresi {

// ============================================================================================
// 1. Dates and state labels
// ============================================================================================

std::string tarih(std::uint64_t saniye) {
    // Days since 1970-01-01 to the proleptic Gregorian date, counted from 0000-03-01 in eras of
    // 400 years (146,097 days); every quantity stays non-negative and far inside 64 bits.
    const std::uint64_t z = saniye / 86'400 + 719'468;
    // Traced for second 0: z = 719468, era 4, day 135080 of the era, year 369, day 306 from March,
    // month index 10, so 01.01.1970.
    const std::uint64_t cag = z / 146'097;
    const std::uint64_t gun_cagda = z - cag * 146'097;  // [0, 146096]
    // Leap days are taken out before dividing by 365: one per 1,460 days, given back once per
    // century. The last term matters only on the era's final day, 146096, which would otherwise
    // yield year 400 instead of 399.
    const std::uint64_t yil_cagda =
        (gun_cagda - gun_cagda / 1'460 + gun_cagda / 36'524 - gun_cagda / 146'096) /
        365;  // [0, 399]
    const std::uint64_t gun_yilda =
        gun_cagda - (365 * yil_cagda + yil_cagda / 4 - yil_cagda / 100);   // [0, 365], from March
    // Counted from March, month lengths repeat in groups of five with 153 days, and the leap day
    // falls at the year's end, so no table is needed. Day 306 gives (1530 + 2) / 153 = 10, which
    // is January.
    const std::uint64_t ay_marttan = (5 * gun_yilda + 2) / 153;            // [0, 11]
    const std::uint64_t gun = gun_yilda - (153 * ay_marttan + 2) / 5 + 1;  // [1, 31]
    const std::uint64_t ay = ay_marttan < 10 ? ay_marttan + 3 : ay_marttan - 9;  // [1, 12]
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const std::uint64_t yil = yil_cagda + cag * 400 + (ay <= 2 ? 1 : 0);
    return fmt::format("{:02}.{:02}.{}", gun, ay, yil);
}

// The views point at string literals and stay valid for the whole run.
std::string_view durum_etiketi(std::string_view durum) {
    if (durum == "bekliyor") return "Çözüm bekliyor";
    if (durum == "cozuluyor") return "Çözülüyor";
    if (durum == "bitti") return "Çözüldü";
    if (durum == "hata") return "Hata";
    return "?";
}

// ============================================================================================
// 2. The window
// ============================================================================================

namespace {

// Row keys follow the position in the list, not the job's id, so after a refresh the same key may
// stand for another job.
std::string anahtar(const char* onek, std::size_t i) { return fmt::format("{}.{}", onek, i); }

void ipucu(const std::string& anahtar, std::string_view metin) {
    ImGui::BeginTooltip();
    bilesen::yazi(anahtar, metin);
    ImGui::EndTooltip();
}

// One row of the grid: name, creation date, state, buttons.
void satir(const PencereDurumu& g, std::size_t i, Istekler& istek) {
    const sunucu_isler::Is& is = g.isler[i];
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    bilesen::yazi(anahtar("isler.ad", i), kisa_ad(is.ad));  // a name may be megabytes long
    ImGui::TableSetColumnIndex(1);
    bilesen::yazi(anahtar("isler.tarih", i), tarih(is.olusturma));
    ImGui::TableSetColumnIndex(2);
    bilesen::yazi(anahtar("isler.durum", i), durum_etiketi(is.durum));
    // The hover test refers to the state label just drawn, so nothing may be placed between the
    // two.
    if (!is.hata.empty() && ImGui::IsItemHovered()) ipucu(anahtar("isler.hata", i), is.hata);
    ImGui::TableSetColumnIndex(3);
    // Opening a job replaces the document and starts a solve, so it needs no running transfer, no
    // unsaved changes and no solve in progress. Jobs marked "hata" or "cozuluyor" can be opened
    // again.
    const bool ac_etkin = !g.mesgul && !g.degisti && is.durum != "bitti" && !g.cozum_suruyor;
    // The job is copied, because the caller acts on the request after releasing the lock that
    // protects the list.
    if (bilesen::dugme(anahtar("isler.ac", i), "Aç ve çöz", ac_etkin)) istek.ac = is;
    ImGui::SameLine();
    const bool sil_etkin = !g.mesgul;
    if (bilesen::dugme(anahtar("isler.sil", i), "Sil", sil_etkin)) istek.sil = is.kimlik;
    if (sil_etkin && ImGui::IsItemHovered())
        ipucu(anahtar("isler.silinme", i), "Kendiliğinden silinme: " + tarih(is.silinme));
}

}  // namespace

Istekler ciz(const PencereDurumu& g) {
    Istekler istek;
    bool acik = true;
    const ImVec2 ekran = ImGui::GetIO().DisplaySize;
    // Centred by the pivot on first appearance only; afterwards the user's placement holds for the
    // session, as no settings are saved.
    ImGui::SetNextWindowPos(ImVec2(ekran.x * 0.5f, ekran.y * 0.5f), ImGuiCond_FirstUseEver,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(kEn, kBoy), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(kBaslik, &acik,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::PushTextWrapPos(0.0f);
        bilesen::yazi("isler.tanitim", kTanitim);
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 6));
        if (!g.oturum_acik) {
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(200, 90, 20, 255));
            bilesen::yazi("isler.oturum_uyarisi",
                          "Android'de kullandığınız Google hesabıyla oturum açın.");
            ImGui::PopStyleColor();
            // also while a sign-in runs: the user may have closed the browser
            if (bilesen::dugme("isler.giris", "Google ile oturum aç")) istek.giris = true;
        } else {
            if (bilesen::dugme("isler.yenile", "Yenile", !g.mesgul)) istek.yenile = true;
            if (g.mesgul) {
                ImGui::SameLine();
                bilesen::donen("isler.donen", ImGui::GetFrameHeight() * 0.5f);
            }
            if (g.degisti) {
                // The small font may be absent; push and pop use the same test so that the font
                // stack stays balanced.
                ImFont* kucuk = yazi_tipleri::yuzler().kucuk;
                if (kucuk) ImGui::PushFont(kucuk);
                bilesen::yazi("isler.kaydedilmemis", kKaydedilmemis);
                if (kucuk) ImGui::PopFont();
            }
            ImGui::Separator();
            // Before the first fetch the list is empty as well, so the message waits for
            // `yuklendi`.
            if (g.yuklendi && g.isler.empty()) bilesen::yazi("isler.bos", "Bekleyen istek yok.");
            if (!g.isler.empty() &&
                ImGui::BeginTable("isler.tablo", 4, ImGuiTableFlags_SizingFixedFit)) {
                // The name column takes the spare width; the other three fit their contents.
                ImGui::TableSetupColumn("ad", ImGuiTableColumnFlags_WidthStretch);
                // rows out of view are skipped, not built: the cost is the visible rows'
                ImGuiListClipper kirpici;
                // The clipper counts in int, so the length is capped before the cast. It derives
                // positions from one row height, so all rows must stay equally high.
                kirpici.Begin(static_cast<int>(std::min<std::size_t>(g.isler.size(), INT_MAX)));
                while (kirpici.Step())
                    for (int i = kirpici.DisplayStart; i < kirpici.DisplayEnd; ++i)
                        satir(g, static_cast<std::size_t>(i), istek);
                ImGui::EndTable();
            }
        }
    }
    // ImGui requires `End` even when `Begin` returned false, so it stands outside the block.
    ImGui::End();
    // `Begin` clears `acik` when the close button is pressed; the window itself keeps no open
    // state and just reports it.
    if (!acik) istek.kapat = true;
    return istek;
}

}  // namespace isler_penceresi
