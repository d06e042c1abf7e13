// kutu_belgesi.cpp — writes a native document holding one 60 × 40 × 30 box part, for the smoke
// run of the program with a document on its command line.
//   kutu_belgesi YOL AD
#include <cstdio>

#include "oturum.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "kullanım: kutu_belgesi YOL AD\n");
        return 2;
    }
    Oturum o = Oturum::yeni();
    model::Tur::Kutu k;
    k.en = 60;
    k.boy = 40;
    k.yukseklik = 30;
    auto n = o.ozellik_ekle(std::nullopt, std::nullopt, model::Tur(k));
    if (!n) {
        std::fprintf(stderr, "%s\n", n.hata().c_str());
        return 1;
    }
    o.belge.ad = argv[2];
    auto yazildi = o.kaydet(argv[1]);
    if (!yazildi) {
        std::fprintf(stderr, "%s\n", yazildi.hata().c_str());
        return 1;
    }
    return 0;
}
