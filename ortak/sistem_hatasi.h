// sistem_hatasi.h — the operating system's error codes as Turkish text.
#pragma once

#include <string>

namespace sistem_hatasi {

// The error `hata_no` (an errno value) as a Turkish sentence fragment, for the messages that
// show the system's reason ("dosya hatası: …", "yerel port açılamadı: …"). Codes without a text
// of their own give "işletim sistemi hatası {hata_no}".
std::string metin(int hata_no);

}  // namespace sistem_hatasi
