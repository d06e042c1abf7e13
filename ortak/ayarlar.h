// ayarlar.h — the per-user settings folder and the projection setting file in it.
//
// Folder: $APPDATA/TavrinCAD, else $XDG_CONFIG_HOME/TavrinCAD (an absolute path only), else
// $HOME/.config/TavrinCAD, else ./TavrinCAD (empty variables count as unset), created private
// to the user. The file `perspektif` holds one character: "1" perspective, "0" orthographic.
#pragma once

#include <filesystem>

namespace ayarlar {

// The settings folder. Never fails, creates nothing.
std::filesystem::path klasor();

// The full path of the projection setting file. Never fails, creates nothing.
std::filesystem::path perspektif_yolu();

// True exactly when the file could be read, is valid UTF-8 and, trimmed of white space, is "1".
// Anything else (missing, a folder, unreadable, binary, other text) reads as orthographic.
bool perspektif_oku();

// Creates the folder with its parents (`klasor_olustur`) and replaces the file by "1" or "0".
// Failures are ignored: the running program keeps the new projection either way.
void perspektif_yaz(bool acik);

// Creates the missing folders of `yol`, each private to the user (mode 0700 whatever the
// umask); folders that exist are left as they are. True when `yol` is a folder afterwards.
bool klasor_olustur(const std::filesystem::path& yol);

}  // namespace ayarlar
