// ayarlar.h — the per-user settings folder and the projection setting file in it.
//
// Folder: $APPDATA/TavrinCAD, else $XDG_CONFIG_HOME/TavrinCAD (an absolute path only), else
// $HOME/.config/TavrinCAD, else ./TavrinCAD (empty variables count as unset), created private
// to the user. Files are written into it only while it is private (ozel_klasor.h). The file
// `perspektif` holds one character: "1" perspective, "0" orthographic.
#pragma once

#include <filesystem>

#include "ozel_klasor.h"

namespace ayarlar {

// The settings folder. Never fails, creates nothing.
std::filesystem::path klasor();

// The full path of the projection setting file. Never fails, creates nothing.
std::filesystem::path perspektif_yolu();

// True exactly when the file could be read, is valid UTF-8 and, trimmed of white space, is "1".
// Anything else (missing, a folder, unreadable, binary, other text) reads as orthographic.
bool perspektif_oku();

// Replaces the file by "1" or "0" through `ozel_klasor::kaydet` (the folder made first). The
// running program keeps the new projection whatever the outcome; the caller tells the user
// about a folder that is not private (`Guvensiz`, nothing written), other failures are silent.
ozel_klasor::Saklama perspektif_yaz(bool acik);

// Told once in a run when a setting could not be saved because the folder is not private.
inline constexpr const char* klasor_guvensiz =
    "Ayar klasörü güvenli değil (başka kullanıcılar yazabilir); ayarlar kaydedilmedi.";

}  // namespace ayarlar
