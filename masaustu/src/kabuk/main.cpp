// main.cpp — the program's entry: opens the main window and hands the frame loop the creation
// step of the application object. The first command-line argument, if any, is a document to
// open; further arguments are ignored.
//
// The kernel's signal handling is set up first (om_sinyalleri_kur).
//
// The process ends with `_Exit` right after the loop: detached workers (a solve, a web request)
// may still be inside a library whose static state must not be torn down under them, and
// nothing is saved implicitly anyway. The HTTP library is set up once here, before any thread
// starts, and never cleaned up.

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>

#include "kabuk/dongu.h"
#include "kabuk/uygulama.h"
#include "om.h"

int main(int argc, char** argv) {
    // Before any thread starts: kernel faults inside the bridge become errors, the UI thread
    // gets its alternate signal stack, a write past the file-size limit fails instead of
    // killing the program.
    om_sinyalleri_kur();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const dongu::Secenekler secenekler;
    const int durum =
        dongu::calistir(secenekler, [&](Baglam& baglam) -> std::unique_ptr<KareIsleyici> {
            return Uygulama::olustur(baglam, argc, argv);
        });
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(durum);
}
