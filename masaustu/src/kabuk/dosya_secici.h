// dosya_secici.h — the native open and save dialog behind a small interface.
//
// The application asks a `DosyaSecici` for one path: an open or a save dialog with named
// extension filters and, for saving, a default file name. The answer is a path, a cancel (no
// path, no message) or the Turkish text of a dialog failure. The program uses `ZenitySecici`,
// which runs zenity as a separate process from an argument vector (never through a shell) and
// blocks until it ends; tests put a fake in its place.
//
// No GUI toolkit is initialised in our own process for the dialog, so the process locale and
// the number format stay untouched.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "netice.h"

// A named filter: extensions without the dot, lower case (e.g. "STEP": step, stp).
struct DosyaSuzgeci {
    std::string ad;
    std::vector<std::string> uzantilar;
    bool operator==(const DosyaSuzgeci&) const = default;
};

// What the dialog is asked for.
struct DosyaIstegi {
    bool kaydet = false;                       // a save dialog (else an open dialog)
    std::vector<DosyaSuzgeci> suzgecler;       // in the order shown
    std::optional<std::string> varsayilan_ad;  // a file name, never a path (save dialogs)
    bool operator==(const DosyaIstegi&) const = default;
};

// A chosen path, none for a cancel, or the failure text
// "Dosya seçme penceresi açılamadı: …".
using SecimSonucu = Netice<std::optional<std::filesystem::path>>;

class DosyaSecici {
public:
    virtual ~DosyaSecici() = default;
    // Shows the dialog and blocks until it is closed. `ust_pencere`: the X window the dialog
    // belongs to (kept above it), none when unknown.
    virtual SecimSonucu sec(const DosyaIstegi& istek, std::optional<unsigned long> ust_pencere) = 0;
};

// The zenity dialog. `program` is looked up on PATH like a shell would, but started directly.
class ZenitySecici : public DosyaSecici {
public:
    explicit ZenitySecici(std::string program = "zenity") : program_(std::move(program)) {}
    SecimSonucu sec(const DosyaIstegi& istek, std::optional<unsigned long> ust_pencere) override;

private:
    std::string program_;
};

namespace zenity {

// The arguments after the program name: --file-selection, for saving --save,
// --confirm-overwrite and --filename=NAME, one --file-filter="NAME | *.x *.X …" per filter
// (every pattern followed by its upper-case twin, since the dialog's patterns are
// case-sensitive), and with a known window --modal and --attach=ID. No title, no folder.
std::vector<std::string> argumanlar(const DosyaIstegi& istek,
                                    std::optional<unsigned long> ust_pencere);

// The answer of a finished run: `durum` as waitpid gives it, `cikti` everything read from the
// standard output. Exit 0 with a path (one trailing newline removed) gives that path; exit 0
// without one, or exit 1, is a cancel; another exit code or a signal is a failure.
SecimSonucu sonuc(int durum, std::string cikti);

// The failure text with a detail ("çıkış kodu 5", "sinyal 9", a system error text).
std::string hata_metni(const std::string& ayrinti);

}  // namespace zenity
