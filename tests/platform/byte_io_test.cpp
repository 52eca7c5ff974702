/*
 * Checks reading and writing of bytes in memory and in files. One table of source forms runs the
 * same reads, seeks and views over the same six bytes, so the forms must behave alike. The file
 * tests then follow a sink from its first write to commit: until commit the target keeps its old
 * state, and after it the sink accepts no more calls. The rest covers files that shrink while
 * open, and paths that cannot be opened or replaced. Each file test works in a temporary folder of
 * its own.
 */
#include "platform/byte_io.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::ByteSource;
using platform::FileError;
using platform::FileSink;
using platform::FileSource;
using platform::MemorySink;
using platform::MemorySource;
using testdata::readFile;
using testdata::TempFolder;
using testdata::writeFile;

// The zero byte and 0xFF would show code that stops at a terminator or mishandles bytes above
// 0x7F.
const std::vector<std::uint8_t> kBytes = {0x4D, 0x54, 0x68, 0x64, 0x00, 0xFF};

// Shrinks the buffer to the count that the source reports, so a short read shows as a shorter
// vector and not as trailing zeros.
std::vector<std::uint8_t> read(ByteSource& source, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(source.read(bytes.data(), count));
    return bytes;
}

// Every source form over the same six bytes, so that one table of reads
// checks them all.
struct SourceForm {
    const char* name;
    // Takes the folder so that the file form can write its file there first; the memory forms
    // ignore it.
    std::function<std::unique_ptr<ByteSource>(const TempFolder&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it the parameter
// would be shown as raw bytes.
void PrintTo(const SourceForm& form, std::ostream* os)
{
    *os << form.name;
}

class ByteSources : public ::testing::TestWithParam<SourceForm> {
protected:
    // Must be declared before source: members are built in this order and destroyed in reverse, so
    // the folder exists when make runs and outlives a file source opened in it.
    TempFolder folder;
    std::unique_ptr<ByteSource> source = GetParam().make(folder);
};

TEST_P(ByteSources, ReadInPiecesAndPastTheEnd)
{
    EXPECT_EQ(source->size(), kBytes.size());
    EXPECT_EQ(read(*source, 4), std::vector<std::uint8_t>(kBytes.begin(), kBytes.begin() + 4));
    EXPECT_EQ(source->position(), 4u);
    EXPECT_EQ(source->remaining(), 2u);
    // Ten bytes are asked for with two left: the read returns those two, and the next one returns
    // none, without an error.
    EXPECT_EQ(read(*source, 10), std::vector<std::uint8_t>(kBytes.begin() + 4, kBytes.end()));
    EXPECT_EQ(read(*source, 10), std::vector<std::uint8_t>{});
    EXPECT_EQ(source->position(), kBytes.size());
    EXPECT_EQ(source->remaining(), 0u);
}

TEST_P(ByteSources, SeekClampsToTheEnd)
{
    source->seek(2);
    EXPECT_EQ(source->readAll(), std::vector<std::uint8_t>(kBytes.begin() + 2, kBytes.end()));
    // A position beyond the end is no error; it becomes 6, the size.
    source->seek(1000);
    EXPECT_EQ(source->position(), kBytes.size());
    EXPECT_EQ(source->readAll(), std::vector<std::uint8_t>{});
    source->seek(0);
    EXPECT_EQ(source->readAll(), kBytes);
}

TEST_P(ByteSources, ViewsTheRestWhereItLies)
{
    source->seek(2);
    // Taking the view also moves the position to the end, just as reading the rest would.
    const auto view = source->viewRest();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(source->position(), kBytes.size());
    const std::vector<std::uint8_t> rest(kBytes.begin() + 2, kBytes.end());
    EXPECT_EQ(std::vector<std::uint8_t>(view->begin(), view->end()), rest);
    // Letting the viewed bytes go leaves the source whole for reading on.
    source->doneWith(2, kBytes.size());
    // At the end the view is present but empty, which is different from having no view at all.
    EXPECT_TRUE(source->viewRest()->empty());
    // The second read goes over bytes 2 to 5 again, the ones just given up, and must still find
    // them.
    source->seek(0);
    EXPECT_EQ(source->readAll(), kBytes);
}

// The view form reads kBytes in place, which works because that vector lives at namespace scope
// and outlasts the tests. The file form builds its string from iterators, so the zero byte does
// not cut it short.
INSTANTIATE_TEST_SUITE_P(Forms, ByteSources,
    ::testing::Values(
        SourceForm{"MemoryCopy", [](const TempFolder&) { return std::make_unique<MemorySource>(kBytes); }},
        SourceForm{"MemoryView",
            [](const TempFolder&) { return std::make_unique<MemorySource>(MemorySource::view(kBytes)); }},
        SourceForm{"File",
            [](const TempFolder& folder) {
                writeFile(folder / "six.bin", std::string(kBytes.begin(), kBytes.end()));
                return std::make_unique<FileSource>(folder / "six.bin");
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryIo, SinkBytesReadBack)
{
    MemorySink sink;
    sink.write(kBytes.data(), 2);
    // A null pointer is allowed when the length is 0, and the write must leave the position as it
    // was.
    sink.write(nullptr, 0);
    sink.write(kBytes.data() + 2, kBytes.size() - 2);
    EXPECT_EQ(sink.position(), kBytes.size());
    MemorySource source(sink.takeBytes());
    EXPECT_EQ(source.readAll(), kBytes);
}

// A copy's bytes must stay valid when the source it was copied from is gone.
TEST(MemoryIo, CopiedSourceOutlivesTheOriginal)
{
    auto original = std::make_unique<MemorySource>(kBytes);
    // Moves the original to position 2 before it is copied, since a copy takes over the position
    // too: the copy of the copy returns only the last four bytes.
    read(*original, 2);
    const MemorySource copy = *original;
    MemorySource assigned = MemorySource::view({});
    assigned = *original;
    // With the original gone, a copy that still pointed into its bytes would read freed memory.
    original.reset();
    MemorySource copyOfCopy = copy;
    EXPECT_EQ(copyOfCopy.readAll(), std::vector<std::uint8_t>(kBytes.begin() + 2, kBytes.end()));
    assigned.seek(0);
    EXPECT_EQ(assigned.readAll(), kBytes);
}

TEST(FileIo, CommittedSinkReplacesTheFile)
{
    const TempFolder folder;
    // Longer than the six new bytes, so that a leftover tail would show if the file were
    // overwritten without being cut.
    writeFile(folder / "score.tnc", "old contents, longer than the new ones");
    {
        FileSink sink(folder / "score.tnc");
        sink.write(kBytes.data(), kBytes.size());
        EXPECT_EQ(sink.position(), kBytes.size());
        sink.commit();
    }
    FileSource source(folder / "score.tnc");
    EXPECT_EQ(source.readAll(), kBytes);
    // Counts the folder's entries; the single one allowed is score.tnc itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST(FileIo, SinkWithoutCommitLeavesTheTargetAsItWas)
{
    const TempFolder folder;
    writeFile(folder / "score.tnc", "intact");
    {
        FileSink sink(folder / "score.tnc");
        // The block ends without a commit, so the sink's destructor has to drop these bytes and
        // whatever it stored them in.
        sink.write("broken", 6);
    }
    EXPECT_EQ(readFile(folder / "score.tnc"), "intact");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST(FileIo, SinkCreatesANewFile)
{
    const TempFolder folder;
    FileSink sink(folder / "new.tnc");
    sink.write("abc", 3);
    // Even after a write, the target's name does not appear before commit.
    EXPECT_FALSE(fs::exists(folder / "new.tnc"));
    sink.commit();
    EXPECT_EQ(readFile(folder / "new.tnc"), "abc");
}

TEST(FileIo, SinkUsedAfterCommitIsALogicError)
{
    const TempFolder folder;
    FileSink sink(folder / "a.bin");
    // Committing with nothing written is valid and leaves an empty file, which the refused calls
    // below must not change.
    sink.commit();
    EXPECT_THROW(sink.write("x", 1), std::logic_error);
    EXPECT_THROW(sink.commit(), std::logic_error);
    EXPECT_EQ(readFile(folder / "a.bin"), "");
}

TEST(FileIo, ReplacedFileKeepsItsPermissions)
{
    const TempFolder folder;
    writeFile(folder / "score.tnc", "old");
    // Mode 0640. A new file put in the old one's place would get default permissions unless the
    // sink carries these over.
    fs::permissions(folder / "score.tnc", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FileSink sink(folder / "score.tnc");
    sink.write("new", 3);
    sink.commit();
    EXPECT_EQ(fs::status(folder / "score.tnc").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileIo, SinkWritesThroughASymbolicLink)
{
    const TempFolder folder;
    writeFile(folder / "real.tnc", "old");
    // Replacing the file under the link's own name would turn the link into a plain file and leave
    // real.tnc with its old contents, hence both checks below.
    fs::create_symlink(folder / "real.tnc", folder / "link.tnc");
    FileSink sink(folder / "link.tnc");
    sink.write("new", 3);
    sink.commit();
    EXPECT_TRUE(fs::is_symlink(folder / "link.tnc"));
    EXPECT_EQ(readFile(folder / "real.tnc"), "new");
}

// A file that became shorter after it was opened shows the bytes it holds
// now, and its end moves there.
TEST(FileIo, FileShortenedAfterOpeningShowsWhatItHolds)
{
    TempFolder folder;
    writeFile(folder / "six.bin", std::string(kBytes.begin(), kBytes.end()));
    FileSource source(folder / "six.bin");
    // The cut comes after opening, so a size of 6 noted at that time would be out of date.
    fs::resize_file(folder / "six.bin", 3);
    const auto view = source.viewRest();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(view->begin(), view->end()),
        std::vector<std::uint8_t>(kBytes.begin(), kBytes.begin() + 3));
    EXPECT_EQ(source.position(), 3u);
    EXPECT_EQ(source.size(), 3u);
    EXPECT_TRUE(source.viewRest()->empty());
}

// A large rest is read in stretches side by side; what the view shows is the
// file as it stands, whole or cut inside any of the stretches.
TEST(FileIo, ALargeRestIsViewedWholeOrAsFarAsTheFileNowGoes)
{
    // The odd 5 bytes keep the size from dividing evenly into stretches of a round length.
    constexpr std::size_t kLarge = 9 * 1024 * 1024 + 5;
    std::string bytes(kLarge, '\0');
    // Neighbouring bytes differ, so data shifted by a byte shows up: i = 1 gives 7919 >> 3 = 989,
    // stored as 0xDD, and i = 2 gives 1979, stored as 0xBB.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    // The file whole, one byte short, cut in the middle, and cut close to its start.
    for (const std::size_t cut : {kLarge, kLarge - 1, std::size_t{3 * 1024 * 1024 + 17}, std::size_t{40}}) {
        TempFolder folder;
        writeFile(folder / "large.bin", bytes);
        FileSource source(folder / "large.bin");
        // Starts the view off any round offset. The view then holds cut - 7 bytes, which is 33 for
        // the cut at 40.
        source.seek(7);
        fs::resize_file(folder / "large.bin", cut);
        const auto view = source.viewRest();
        ASSERT_TRUE(view.has_value());
        ASSERT_EQ(view->size(), cut - 7) << cut;
        EXPECT_TRUE(std::equal(view->begin(), view->end(), bytes.begin() + 7,
            [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
            << cut;
        EXPECT_EQ(source.position(), cut);
        source.seek(0);
        EXPECT_EQ(source.readAll().size(), cut);
    }
}

TEST(FileIo, MissingFilesRaiseFileErrorNamingThePath)
{
    const TempFolder folder;
    const fs::path missing = folder / "missing.tnc";
    try {
        // The error must come from the constructor, before anything is read.
        FileSource source(missing);
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), missing);
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos);
    }
    // The sink reports a missing parent folder when it is made, not at commit; a source likewise
    // refuses a path that is a folder.
    EXPECT_THROW(FileSink(folder / "no-folder" / "x.tnc"), FileError);
    EXPECT_THROW(FileSource(folder.path()), FileError);
}

TEST(FileIo, CommitOntoAFolderRaisesFileErrorAndKeepsIt)
{
    const TempFolder folder;
    fs::create_directory(folder / "taken");
    writeFile(folder / "taken" / "inside", "kept");
    // Making the sink and writing to it succeed although the target is a folder; the error comes
    // only from commit. The file inside shows that the folder was not removed to make room.
    FileSink sink(folder / "taken");
    sink.write("x", 1);
    EXPECT_THROW(sink.commit(), FileError);
    EXPECT_EQ(readFile(folder / "taken" / "inside"), "kept");
}

} // namespace
