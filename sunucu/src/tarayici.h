// tarayici.h — opening a URL in the user's browser.
//
// The browser program (a setting, "xdg-open" by default) is started directly, never through a
// shell, with the URL as its only argument; its standard input, output and error are on
// /dev/null and it inherits no other descriptor. It is not waited for (an opener may block while
// the browser runs): a detached thread reaps it. Only a failure to start it is reported.
#pragma once

#include <string>

#include "netice.h"

namespace tarayici {

// Starts `program` with `url`. The error is the system's text (for example "Böyle bir dosya ya
// da klasör yok" for a missing program).
Netice<void> ac(const std::string& program, const std::string& url);

// Reaper threads still waiting for a started program (tests wait until it is 0).
int bekleyen_sayisi();

}  // namespace tarayici
