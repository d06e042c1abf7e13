/*
 * Maps an errno value to Turkish text through one switch; it does not read errno itself, so the
 * caller must pick the value up before another call overwrites it.
 */
#include "sistem_hatasi.h"

#include <cerrno>

namespace sistem_hatasi {

std::string metin(int hata_no) {
    switch (hata_no) {
        case ENOENT: return "Böyle bir dosya ya da klasör yok";
        case EACCES: return "Erişim izni yok";
        case EPERM: return "İşleme izin verilmiyor";
        case EROFS: return "Dosya sistemi salt okunur";
        case ENOSPC: return "Diskte yer kalmadı";
        case EDQUOT: return "Disk kotası aşıldı";
        case EISDIR: return "Bu bir klasör";
        case ENOTDIR: return "Yolun bir bölümü klasör değil";
        case ENAMETOOLONG: return "Dosya adı çok uzun";
        case EEXIST: return "Dosya zaten var";
        case EIO: return "Giriş/çıkış hatası";
        case EINVAL: return "Geçersiz değer";
        case ENOMEM: return "Bellek yetersiz";
        // The limit of the process and that of the whole system share one text.
        case EMFILE:
        case ENFILE: return "Çok fazla dosya açık";
        case EBUSY: return "Aygıt ya da kaynak meşgul";
        case ETXTBSY: return "Dosya kullanımda";
        case EFBIG: return "Dosya çok büyük";
        case ELOOP: return "Çok fazla sembolik bağlantı düzeyi";
        case EAGAIN: return "Kaynak geçici olarak kullanılamıyor";
        case ENXIO: return "Böyle bir aygıt ya da adres yok";
        // The number is kept so that an unlisted code can still be looked up: 9999 ends the text
        // in 9999.
        default: return "işletim sistemi hatası " + std::to_string(hata_no);
    }
}

}  // namespace sistem_hatasi
