// sifir_akisi.h — a raw DEFLATE stream of n zero bytes, as the document writer's zlib makes it:
// about 1 KiB per MiB, the ratio a crafted file gets for free. Made from a small buffer, so a
// stream of gigabytes costs no more memory than its compressed size.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace test_ortak {

inline std::vector<std::uint8_t> sifir_akisi(std::uint64_t n) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    static const std::vector<std::uint8_t> sifirlar(1 << 20, 0);
    std::vector<std::uint8_t> cikti;
    std::array<std::uint8_t, 1 << 16> tampon;
    for (;;) {
        if (z.avail_in == 0 && n > 0) {
            const std::uint64_t k = std::min<std::uint64_t>(n, sifirlar.size());
            z.next_in = const_cast<Bytef*>(sifirlar.data());
            z.avail_in = static_cast<uInt>(k);
            n -= k;
        }
        z.next_out = tampon.data();
        z.avail_out = tampon.size();
        const int r = deflate(&z, n == 0 ? Z_FINISH : Z_NO_FLUSH);
        cikti.insert(cikti.end(), tampon.data(), z.next_out);
        if (r == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    return cikti;
}

}  // namespace test_ortak
