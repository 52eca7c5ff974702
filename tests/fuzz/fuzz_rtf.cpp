// The RTF reader and writer: whatever a stream reads to, written as RTF and
// read again, must give the same model.
#include "fuzz_support.h"

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::rtf::ReadResult first = platform::rtf::readRtf(fuzz::textOf(data, size));
    fuzz::check(first.consumed <= size, "the reader reads no more than the stream");
    const std::string written = platform::rtf::writeRtf(first.document);
    const platform::rtf::ReadResult second = platform::rtf::readRtf(written);
    fuzz::check(second.complete, "written RTF reads completely", written);
    fuzz::check(second.document == first.document, "written RTF reads back to the same model", written);
    return 0;
}
