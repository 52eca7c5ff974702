// The bounded zlib decompressor of history snapshots. The input's first two
// bytes give the cap on the output; the rest is the stream. What comes out
// never exceeds the cap, and compressing it again must decompress to it.
#include "fuzz_support.h"

#include "platform/zlib_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t cap = static_cast<std::size_t>(data[0]) << 8 | data[1];
    const auto out = platform::uncompressBuffer(fuzz::bytesOf(data + 2, size - 2), cap);
    if (!out)
        return 0;
    fuzz::check(out->size() <= cap, "the output stays within its cap");
    const auto again = platform::compressBuffer(*out);
    fuzz::check(again.has_value(), "the output compresses");
    const auto back = platform::uncompressBuffer(*again, out->size());
    fuzz::check(back && *back == *out, "compressed output decompresses to itself");
    return 0;
}
