// yakalanan.h — the one stderr line written where a worker (a background thread, or the outer
// guard of its work) catches an exception and turns it into a Turkish message or a default.
//
//   try { ... } catch (...) { yakalanan::yaz("hesap girişi"); mesaj = "…"; }
//
// The line is "Tavrin CAD: {where}: {what()}" ("bilinmeyen istisna" for anything that is not a
// std::exception), so that a bug report carries the cause. It never carries a secret: the text
// is made one line (control characters become spaces), every run of 32 or more token
// characters (letters, digits, "-_.~+/=") holding both a letter and a digit — an access token,
// a key, a signed value — becomes "[gizlendi]", and the line is cut at 300 bytes on a
// character boundary.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace yakalanan {

// The line for the exception (without the newline).
std::string satir(std::string_view yer, const std::exception_ptr& istisna);

// Writes the line for the exception being handled (std::current_exception) to stderr. Call
// only inside a catch block. Never throws.
void yaz(std::string_view yer) noexcept;

}  // namespace yakalanan
