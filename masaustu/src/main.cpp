// main.cpp — the program's entry: opens the main window and hands the frame loop the creation
// step of the application object. The first command-line argument, if any, is a document to
// open; further arguments are ignored.

#include "dongu.h"
#include "uygulama.h"

int main(int argc, char** argv) {
    const dongu::Secenekler secenekler;
    return dongu::calistir(secenekler, [&](Baglam& baglam) -> std::unique_ptr<KareIsleyici> {
        return Uygulama::olustur(baglam, argc, argv);
    });
}
