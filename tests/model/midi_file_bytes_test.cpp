// Variable-length quantities and the bounded byte cursor under the reader.
#include "model/byte_cursor.h"
#include "model/byte_writer.h"
#include "platform/errors.h"

#include "midi_file_test_support.h"

#include <gtest/gtest.h>

namespace {

using smf_test::hexBytes;

struct VarLenCase {
    std::uint32_t value;
    const char* hex;
};

class VarLenTest : public ::testing::TestWithParam<VarLenCase> {};

// Compares the bytes, the size computed in advance and the value read back. The cursor must end up
// empty but not exhausted, which means that it read up to the end and not beyond.
TEST_P(VarLenTest, WritesAndReadsBack)
{
    smf::ByteWriter writer;
    writer.varLen(GetParam().value);
    EXPECT_BYTES(writer.bytes(), GetParam().hex);
    EXPECT_EQ(writer.size(), smf::ByteWriter::varLenSize(GetParam().value));

    smf::ByteCursor cursor(writer.bytes());
    EXPECT_EQ(cursor.varLen(), GetParam().value);
    EXPECT_TRUE(cursor.empty());
    EXPECT_FALSE(cursor.exhausted());
}

// The values lie on both sides of each change in length. Seven bits go into each byte, so 0x7F
// fits in one, while 0x80 needs two: 81 carries the upper bit and 00 the rest.
INSTANTIATE_TEST_SUITE_P(Boundaries, VarLenTest,
    ::testing::Values(VarLenCase{0, "00"}, VarLenCase{0x7F, "7F"}, VarLenCase{0x80, "81 00"},
        VarLenCase{0x3FFF, "FF 7F"}, VarLenCase{0x4000, "81 80 00"}, VarLenCase{0x1FFFFF, "FF FF 7F"},
        VarLenCase{0x200000, "81 80 80 00"}, VarLenCase{0x0FFFFFFF, "FF FF FF 7F"}));

TEST(VarLen, WriterRefusesWhatTheReaderCannotRead)
{
    smf::ByteWriter writer;
    EXPECT_THROW(writer.varLen(0x10000000), smf::FormatLimitError);
    EXPECT_THROW(writer.varLen(0xFFFFFFFFFFull), smf::FormatLimitError);
    // The refusal comes before the first byte is written, so a failed call leaves no partial
    // quantity behind.
    EXPECT_EQ(writer.size(), 0u);
}

// Four bytes of seven set bits give 0x0FFFFFFF. The fourth byte still announces another, but the
// fifth stays unread for the next call.
TEST(VarLen, ReaderStopsAfterFourBytes)
{
    const auto bytes = hexBytes("FF FF FF FF 7F");
    smf::ByteCursor cursor(bytes);
    EXPECT_EQ(cursor.varLen(), 0x0FFFFFFFu);
    EXPECT_EQ(cursor.u8(), 0x7F);
}

TEST(VarLen, MissingBytesEndTheQuantityWithoutReadingFurther)
{
    const auto bytes = hexBytes("81");
    smf::ByteCursor cursor(bytes);
    // Missing bytes read as FF, so 81 is followed by three of them: 1 shifted left by 21 bits,
    // plus 0x1FFFFF.
    EXPECT_EQ(cursor.varLen(), 0x3FFFFFu);
    EXPECT_TRUE(cursor.exhausted());
}

TEST(ByteCursor, ReadsPastTheEndAsFFAndCutsRuns)
{
    const auto bytes = hexBytes("12 34 56");
    // The second argument is the file offset of the first byte, so two bytes further on the cursor
    // reports 102.
    smf::ByteCursor cursor(bytes, 100);
    EXPECT_EQ(cursor.u16(), 0x1234);
    EXPECT_EQ(cursor.fileOffset(), 102u);
    EXPECT_FALSE(cursor.exhausted());
    EXPECT_EQ(cursor.u16(), 0x56FF);
    EXPECT_TRUE(cursor.exhausted());

    smf::ByteCursor runs(bytes);
    EXPECT_EQ(runs.take(0x0FFFFFFF).size(), 3u);
    EXPECT_TRUE(runs.exhausted());
    EXPECT_EQ(runs.take(5).size(), 0u);
}

// Taking a sub-cursor moves the parent past those bytes at once, so it goes on at 04. Overrunning
// the sub-cursor does not mark the parent as exhausted.
TEST(ByteCursor, SubCursorIsBoundedByItsLength)
{
    const auto bytes = hexBytes("01 02 03 04");
    smf::ByteCursor cursor(bytes);
    cursor.u8();
    smf::ByteCursor sub = cursor.sub(2);
    EXPECT_EQ(sub.fileOffset(), 1u);
    EXPECT_EQ(sub.u16(), 0x0203);
    EXPECT_EQ(sub.u8(), 0xFF);
    EXPECT_TRUE(sub.exhausted());
    EXPECT_EQ(cursor.u8(), 0x04);
    EXPECT_FALSE(cursor.exhausted());
}

} // namespace
