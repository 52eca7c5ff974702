/*
 * Checks that platform::zip::Container lists and reads zip entries exactly as they were written,
 * and that it reports the expected kind of error when it cannot. Containers come from two
 * builders: writeZip drives libarchive's own zip writer, while handBuiltZip lays out the bytes
 * itself around data that rawEntry has compressed through libarchive's raw writer. A test saves
 * such a file in a TempFolder, opens it, and compares what entries, find and read return with the
 * source data. Two parameterised suites run one test body over a table of cases: one for the
 * compression methods, one for paths that must not open. The last test reads a sample from the
 * MusicXML suite instead and is skipped where that suite is absent.
 */
#include "platform/zip_container.h"

#include "platform/xml_document.h"
#include "test_data.h"
#include "temp_folder.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testdata::readFile;
using testdata::TempFolder;
using testdata::writeFile;
using platform::zip::Container;
using platform::zip::ErrorKind;

// Lets unique_ptr own libarchive's C handles, so they are released even when an ASSERT macro
// leaves the function early.
struct WriterFree {
    void operator()(archive* handle) const { archive_write_free(handle); }
};
struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using WriterPtr = std::unique_ptr<archive, WriterFree>;
using EntryPtr = std::unique_ptr<archive_entry, EntryFree>;

struct TestEntry {
    std::string name; // a name ending in "/" is a folder
    std::string data;
};

std::string bytesOf(const std::vector<std::uint8_t>& bytes)
{
    // The iterators yield uint8_t, which is no initializer for a char list, so the braces pick the
    // range constructor and copy byte for byte, zero bytes included.
    return {bytes.begin(), bytes.end()};
}

// Writes one entry in the order libarchive needs: the header first, then its data. The ASSERT
// macros return from the enclosing function, which is why this helper and writeZip return void.
void writeEntry(archive* writer, const TestEntry& entry)
{
    const EntryPtr header(archive_entry_new());
    archive_entry_set_pathname(header.get(), entry.name.c_str());
    const bool folder = entry.name.ends_with('/');
    archive_entry_set_filetype(header.get(), folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(header.get(), 0644);
    // The size is part of the header, so it must be set before archive_write_header.
    archive_entry_set_size(header.get(), static_cast<la_int64_t>(entry.data.size()));
    ASSERT_EQ(archive_write_header(writer, header.get()), ARCHIVE_OK) << archive_error_string(writer);
    // Folders and empty files end with their header; there is no data to write.
    if (!entry.data.empty()) {
        ASSERT_EQ(archive_write_data(writer, entry.data.data(), entry.data.size()),
            static_cast<la_ssize_t>(entry.data.size()));
    }
}

// The library's zip writer makes stored and deflate entries only. Options
// such as "compression=store" are those of its zip format.
void writeZip(const fs::path& path, const std::string& options, const std::vector<TestEntry>& entries,
    const char* passphrase = nullptr)
{
    // The handle is configured from general to specific: the format first, because the "zip:"
    // prefix below addresses that format, then options and passphrase, and the file last, since
    // these settings must be in place before it is opened.
    const WriterPtr writer(archive_write_new());
    ASSERT_EQ(archive_write_set_format_zip(writer.get()), ARCHIVE_OK);
    // For example, "compression=store" becomes "zip:compression=store".
    ASSERT_EQ(archive_write_set_options(writer.get(), ("zip:" + options).c_str()), ARCHIVE_OK);
    if (passphrase != nullptr) {
        ASSERT_EQ(archive_write_set_passphrase(writer.get(), passphrase), ARCHIVE_OK);
    }
    ASSERT_EQ(archive_write_open_filename(writer.get(), path.c_str()), ARCHIVE_OK);
    for (const TestEntry& entry : entries)
        writeEntry(writer.get(), entry);
    // Closing writes the central directory. It is done here rather than left to WriterFree so that
    // a failure shows up in the test.
    ASSERT_EQ(archive_write_close(writer.get()), ARCHIVE_OK);
}

// One stream of the library's raw writer through a compression filter: the
// same bytes as a zip entry of that method holds.
std::string compressed(int (*addFilter)(archive*), const std::string& data)
{
    // The raw format adds no header of its own, so the output is just the filter's stream. It
    // takes a single entry, which must be a regular file.
    const WriterPtr writer(archive_write_new());
    archive_write_set_format_raw(writer.get());
    addFilter(writer.get());
    // Without this the last block would be padded to the full block size, and the padding would
    // end up in the zip entry.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    // The memory writer cannot grow its buffer. The extra 4096 bytes leave room for stream headers
    // and for short data that gets longer when compressed.
    std::string out(data.size() + 4096, '\0');
    std::size_t used = 0;
    archive_write_open_memory(writer.get(), out.data(), out.size(), &used);
    // The name is needed only by writeEntry; it does not appear in the raw output.
    writeEntry(writer.get(), {"data", data});
    // Closing flushes what the filter still holds, so "used" has its final value only after this
    // call.
    archive_write_close(writer.get());
    out.resize(used);
    return out;
}

// The zip form of LZMA data: a version and the length of the properties
// before them, and no 8-byte size after them as the stand-alone form has.
std::string zipLzma(const std::string& data)
{
    // The stand-alone header is 13 bytes: 5 of properties (one packed byte and the 4-byte
    // dictionary size), then 8 for the size. Hence the first 5 bytes are kept, bytes 5 to 12
    // dropped, and the compressed data starts at 13.
    const std::string alone = compressed(archive_write_add_filter_lzma, data);
    // The explicit length 4 keeps the closing zero byte, which a plain C string would lose. The
    // last two bytes are the properties length, low byte first: 05 00 is 5.
    return std::string("\x09\x14\x05\x00", 4) + alone.substr(0, 5) + alone.substr(13);
}

// Computes the CRC-32 that zip headers carry, bit by bit with the reflected polynomial. The usual
// check value applies: "123456789" gives 0xCBF43926.
std::uint32_t crc32Of(std::string_view data)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : data) {
        // The cast stops bytes from 0x80 up from being sign-extended, which would flip the upper
        // 24 bits of the sum where char is signed.
        crc ^= static_cast<std::uint8_t>(byte);
        // 0 - (crc & 1) is a mask: all ones when the lowest bit is set, so the polynomial is
        // applied, and 0 otherwise, so the step is only a shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Zip numbers are little-endian, so the low byte goes first: 0x0802 is written as 02 08. Bits
// above the sixteenth are dropped.
void put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" signature of a local header.
void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// An entry for handBuiltZip. The CRC is taken from data, the compressed size from stored and the
// uncompressed size from statedSize, so a test can change one after rawEntry and leave the others
// as they were.
struct RawEntry {
    std::string name;
    std::uint16_t method;
    std::string data;
    std::string stored; // the data as the method stores it
    std::uint32_t statedSize; // the uncompressed size the headers claim
};

// Method numbers of the zip format. The enum is unscoped so that its values convert to the
// uint16_t parameters below.
enum Method : std::uint16_t { kBzip2 = 12, kLzma = 14, kZstd = 93, kXz = 95 };

// Builds an honest entry: stored holds data in the form the method calls for, and statedSize is
// the true length.
RawEntry rawEntry(std::string name, std::uint16_t method, std::string data)
{
    std::string stored;
    switch (method) {
    case kBzip2:
        stored = compressed(archive_write_add_filter_bzip2, data);
        break;
    case kLzma:
        stored = zipLzma(data);
        break;
    case kZstd:
        stored = compressed(archive_write_add_filter_zstd, data);
        break;
    case kXz:
        stored = compressed(archive_write_add_filter_xz, data);
        break;
    // Method 0 keeps the data unchanged.
    default:
        stored = data;
    }
    // Must be read before data is moved into the result.
    const auto size = static_cast<std::uint32_t>(data.size());
    return {std::move(name), method, std::move(data), std::move(stored), size};
}

// Writes the headers field by field, for the methods and the lies the
// library's writer does not make. Names are marked as UTF-8.
std::string handBuiltZip(const std::vector<RawEntry>& entries)
{
    // Local headers with their data go into file while the matching directory records gather in
    // directory, which is appended once all entries are placed.
    std::string file;
    std::string directory;
    for (const RawEntry& entry : entries) {
        // Taken before anything of this entry is appended, because the directory must point at the
        // start of its local header. With no extra field that header is 30 bytes plus the name:
        // after a first entry with a 9-byte name and 4 stored bytes, the second starts at 30 + 9 +
        // 4 = 43.
        const std::uint32_t offset = static_cast<std::uint32_t>(file.size());
        // Bit 11: the name is UTF-8; bit 1 for LZMA: the data ends with a marker.
        const std::uint16_t flags = entry.method == kLzma ? 0x0802 : 0x0800;
        // These 26 bytes, from the version needed to the length of the extra field, have the same
        // layout in the local header and the directory record. Building them once keeps the two in
        // agreement, a false statedSize included.
        std::string common;
        put16(common, 63); // version needed
        put16(common, flags);
        put16(common, entry.method);
        put16(common, 0); // time
        // The low five bits are the day, the next four the month, the rest the years since 1980:
        // 0x21 is 1 * 32 + 1.
        put16(common, 0x21); // date: 1 January 1980
        put32(common, crc32Of(entry.data));
        put32(common, static_cast<std::uint32_t>(entry.stored.size()));
        put32(common, entry.statedSize);
        put16(common, static_cast<std::uint32_t>(entry.name.size()));
        put16(common, 0); // extra field
        put32(file, 0x04034B50);
        file += common + entry.name + entry.stored;
        put32(directory, 0x02014B50);
        put16(directory, 63); // made by
        directory += common;
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(file.size());
    file += directory;
    // The end record, 22 bytes: two disk numbers, the entry count for this disk and in total, the
    // directory's size and offset, and the length of an empty comment.
    put32(file, 0x06054B50);
    put16(file, 0);
    put16(file, 0);
    put16(file, static_cast<std::uint32_t>(entries.size()));
    put16(file, static_cast<std::uint32_t>(entries.size()));
    put32(file, static_cast<std::uint32_t>(directory.size()));
    put32(file, directoryOffset);
    put16(file, 0);
    return file;
}

// Opens a container that is expected to be good. ASSERT macros need a void function, so a failure
// is recorded with ADD_FAILURE along with the container's reason.
Container openOk(const fs::path& path)
{
    auto container = Container::open(path);
    if (!container)
        ADD_FAILURE() << container.error().reason;
    return std::move(container).value();
}

std::vector<std::string> namesOf(const Container& container)
{
    std::vector<std::string> names;
    for (const auto& entry : container.entries())
        names.push_back(entry.name);
    return names;
}

const std::string kContainerXml = "<container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";

// The 200 equal measures give the compression methods something to shorten. The text is the same
// on each call, so tests may call it again to get the expected value.
std::string scoreXml()
{
    std::string score = "<score-partwise><part id=\"P1\">";
    for (int i = 0; i < 200; ++i)
        score += "<measure><note><duration>4</duration></note></measure>";
    return score + "</part></score-partwise>";
}

struct MethodCase {
    const char* name;
    std::function<void(const fs::path&, const std::vector<TestEntry>&)> write;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MethodCase. It makes failures show the case's name instead of the object's bytes.
void PrintTo(const MethodCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives a writer that stores all its entries with one method. The method is captured by value
// because the function runs long after this call has returned.
std::function<void(const fs::path&, const std::vector<TestEntry>&)> byHand(std::uint16_t method)
{
    return [method](const fs::path& path, const std::vector<TestEntry>& entries) {
        std::vector<RawEntry> raw;
        for (const TestEntry& entry : entries)
            raw.push_back(rawEntry(entry.name, method, entry.data));
        writeFile(path, handBuiltZip(raw));
    };
}

// Captures only the pointer, so the argument must outlive the returned function, as the string
// literals in the case table do.
std::function<void(const fs::path&, const std::vector<TestEntry>&)> byWriter(const char* compression)
{
    return [compression](const fs::path& path, const std::vector<TestEntry>& entries) {
        writeZip(path, std::string("compression=") + compression, entries);
    };
}

class ZipMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(ZipMethods, ListsAndReadsEveryEntry)
{
    TempFolder folder;
    const std::vector<TestEntry> entries = {{"META-INF/container.xml", kContainerXml}, {"score.xml", scoreXml()}};
    GetParam().write(folder / "score.mxl", entries);

    const Container container = openOk(folder / "score.mxl");
    EXPECT_EQ(namesOf(container), (std::vector<std::string>{"META-INF/container.xml", "score.xml"}));
    for (const TestEntry& entry : entries) {
        const auto* found = container.find(entry.name);
        ASSERT_NE(found, nullptr);
        // The size listed in the directory is checked apart from the bytes that read returns.
        EXPECT_EQ(found->size, entry.data.size());
        const auto bytes = container.read(entry.name);
        ASSERT_TRUE(bytes.ok()) << bytes.error().reason;
        EXPECT_EQ(bytesOf(bytes.value()), entry.data);
    }
}

// The lambda names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, ZipMethods,
    ::testing::Values(MethodCase{"Stored", byWriter("store")}, MethodCase{"Deflate", byWriter("deflate")},
        MethodCase{"Bzip2", byHand(kBzip2)}, MethodCase{"Lzma", byHand(kLzma)}, MethodCase{"Xz", byHand(kXz)},
        MethodCase{"Zstd", byHand(kZstd)}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are compared exactly as stored and are never paths on this disk.
TEST(ZipContainer, FindsEntriesByTheirExactName)
{
    TempFolder folder;
    // Includes a folder entry, two names that differ only in case, a name that climbs out of its
    // folder, and one name used twice. All six must be listed, in the order written.
    writeZip(folder / "names.mxl", "compression=deflate",
        {{"META-INF/", ""}, {"META-INF/container.xml", kContainerXml}, {"Score.xml", "upper"},
            {"score.XML", "lower"}, {"../escape.xml", "outside"}, {"Score.xml", "second"}});

    const Container container = openOk(folder / "names.mxl");
    EXPECT_EQ(namesOf(container), (std::vector<std::string>{"META-INF/", "META-INF/container.xml", "Score.xml",
                                      "score.XML", "../escape.xml", "Score.xml"}));
    EXPECT_EQ(container.find("score.xml"), nullptr);
    // Compares addresses: find must point at the element of entries() itself, not at an equal
    // copy.
    EXPECT_EQ(container.find("META-INF/container.xml"), &container.entries()[1]);
    EXPECT_EQ(container.find("Score.xml"), &container.entries()[2]) << "the first of two of one name";
    EXPECT_EQ(bytesOf(container.read("Score.xml").value()), "upper");
    EXPECT_EQ(bytesOf(container.read("score.XML").value()), "lower");
    EXPECT_EQ(bytesOf(container.read("../escape.xml").value()), "outside");

    const auto missing = container.read("SCORE.XML");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NoSuchEntry);
}

TEST(ZipContainer, KeepsUtf8NamesAsTheyAre)
{
    TempFolder folder;
    const std::string name = "Lieder/Gr\u00FC\u00DFe \u266F.xml";
    // Built by hand so that the name's bytes and the UTF-8 flag go into the file exactly as given
    // here. Method 0 stores the text as it is.
    writeFile(folder / "utf8.mxl", handBuiltZip({rawEntry(name, 0, "<a/>")}));

    const Container container = openOk(folder / "utf8.mxl");
    EXPECT_EQ(namesOf(container), std::vector<std::string>{name});
    EXPECT_EQ(bytesOf(container.read(name).value()), "<a/>");
}

TEST(ZipContainer, RefusesAnEntryBeyondTheCap)
{
    TempFolder folder;
    const std::string zeros(1 << 20, '\0');
    writeZip(folder / "bomb.mxl", "compression=deflate", {{"zeros.xml", zeros}});
    // Proves that the file really is a bomb: 1 MiB of zeros packed into less than 16 KiB.
    EXPECT_LT(fs::file_size(folder / "bomb.mxl"), 16u * 1024);

    const Container container = openOk(folder / "bomb.mxl");
    // The cap is inclusive: an entry of exactly 1048576 bytes is read, and the same entry with a
    // cap of 1048575 is refused.
    EXPECT_EQ(container.read("zeros.xml", zeros.size()).value().size(), zeros.size());
    const auto refused = container.read("zeros.xml", zeros.size() - 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::TooLarge);
}

// A container that states a small size for an entry that expands to more
// than the cap: the data decides, not the stated size.
TEST(ZipContainer, RefusesAnEntryThatUnderstatesItsSize)
{
    TempFolder folder;
    RawEntry entry = rawEntry("zeros.xml", kXz, std::string(1 << 20, '\0'));
    // Only the stated size changes; the stored stream still expands to 1 MiB, and the CRC is still
    // that of the full data.
    entry.statedSize = 100;
    writeFile(folder / "liar.mxl", handBuiltZip({entry}));

    const Container container = openOk(folder / "liar.mxl");
    EXPECT_EQ(container.entries()[0].size, 100u);
    // The cap lies between the two sizes, 100 < 65536 < 1048576, so comparing it with the stated
    // size alone would let the entry through.
    const auto refused = container.read("zeros.xml", 64 * 1024);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::TooLarge);
}

// LZMA and xz decoders allocate their dictionary before they read any data,
// as large as the entry's first bytes ask: such an entry is refused before.
TEST(ZipContainer, RefusesAnEntryWhoseDecoderAsksForTooMuchMemory)
{
    TempFolder folder;
    RawEntry lzma = rawEntry("lzma.xml", kLzma, scoreXml());
    // In stored, bytes 0 to 3 are the version and the properties length, byte 4 the packed
    // properties, and bytes 5 to 8 the dictionary size, which now asks for one byte less than 4
    // GiB.
    lzma.stored.replace(5, 4, "\xFF\xFF\xFF\xFF"); // the dictionary size after the properties byte
    RawEntry xz = rawEntry("xz.xml", kXz, scoreXml());
    // The first block's header after the 12-byte stream header: its size,
    // its flags (one filter, no sizes), the LZMA2 filter, one byte of
    // properties: the dictionary size code, 40 for 4 GiB.
    ASSERT_EQ(xz.stored.substr(13, 3), std::string("\x00\x21\x01", 3));
    xz.stored[16] = 40;
    // An unchanged xz entry, read after the two refusals: the limit must not turn away ordinary xz
    // data, nor may a refused entry spoil the container for the next one.
    RawEntry within = rawEntry("within.xml", kXz, scoreXml());
    writeFile(folder / "greedy.mxl", handBuiltZip({lzma, xz, within}));

    const Container container = openOk(folder / "greedy.mxl");
    for (const char* name : {"lzma.xml", "xz.xml"}) {
        const auto refused = container.read(name);
        ASSERT_FALSE(refused.ok()) << name;
        EXPECT_EQ(refused.error().kind, ErrorKind::Unsupported) << name;
        EXPECT_NE(refused.error().reason.find("memory"), std::string::npos) << refused.error().reason;
    }
    EXPECT_EQ(bytesOf(container.read("within.xml").value()), scoreXml());
}

TEST(ZipContainer, DamagedDataFailsToRead)
{
    TempFolder folder;
    const std::string data = "<score-partwise>" + std::string(100, 'x') + "</score-partwise>";
    // Stored without compression, so the text can be found in the file as it is.
    writeZip(folder / "flipped.mxl", "compression=store", {{"score.xml", data}});
    std::string bytes = readFile(folder / "flipped.mxl");
    const auto at = bytes.find(data);
    ASSERT_NE(at, std::string::npos);
    // The opening tag takes 16 characters, so offset 50 falls among the 100 x's. The length stays
    // the same and only the CRC can reveal the change.
    bytes[at + 50] = 'y';
    writeFile(folder / "flipped.mxl", bytes);

    const Container container = openOk(folder / "flipped.mxl");
    const auto damaged = container.read("score.xml");
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error().kind, ErrorKind::Damaged);
}

TEST(ZipContainer, DoesNotReadAnEncryptedEntry)
{
    TempFolder folder;
    writeZip(folder / "locked.mxl", "encryption=zipcrypt", {{"score.xml", "<score-partwise/>"}}, "secret");

    // Opening succeeds because this encryption covers the entry's data and not the directory; the
    // refusal comes only on read.
    const Container container = openOk(folder / "locked.mxl");
    const auto locked = container.read("score.xml");
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().kind, ErrorKind::Unsupported);
}

// A path that must not open. make prepares whatever the case needs inside the given folder and
// returns the path to try, which need not exist.
struct OpenFailureCase {
    const char* name;
    std::function<fs::path(const TempFolder&)> make;
    ErrorKind kind;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

fs::path fileWith(const TempFolder& folder, const std::string& bytes)
{
    writeFile(folder / "file.mxl", bytes);
    return folder / "file.mxl";
}

// The first part of a good container: its directory at the end is lost.
fs::path truncatedZip(const TempFolder& folder, double kept)
{
    writeZip(folder / "whole.mxl", "compression=deflate",
        {{"META-INF/container.xml", kContainerXml}, {"score.xml", scoreXml()}});
    const std::string whole = readFile(folder / "whole.mxl");
    // The cut copy goes to file.mxl, beside the whole one. The end record closes a zip file, so
    // even losing the last 5 percent breaks it, while the signature at the start survives.
    return fileWith(folder, whole.substr(0, static_cast<std::size_t>(static_cast<double>(whole.size()) * kept)));
}

class ZipOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(ZipOpenFailure, SaysWhy)
{
    TempFolder folder;
    const fs::path path = GetParam().make(folder);
    const auto container = Container::open(path);
    ASSERT_FALSE(container.ok());
    EXPECT_EQ(container.error().kind, GetParam().kind) << container.error().reason;
    // The reason must name the file, so that a message shown on its own still tells which one
    // failed.
    EXPECT_NE(container.error().reason.find(path.filename().string()), std::string::npos)
        << container.error().reason;
}

// The line between NotZip and Damaged is the signature at the start: an empty file or plain XML
// has none, while cut containers, and even the four signature bytes alone, count as damaged zips.
INSTANTIATE_TEST_SUITE_P(Cases, ZipOpenFailure,
    ::testing::Values(
        OpenFailureCase{"MissingFile", [](const TempFolder& folder) { return folder / "absent.mxl"; },
            ErrorKind::MissingFile},
        OpenFailureCase{"Folder", [](const TempFolder& folder) { return folder.path(); }, ErrorKind::Unreadable},
        OpenFailureCase{"EmptyFile", [](const TempFolder& folder) { return fileWith(folder, ""); },
            ErrorKind::NotZip},
        OpenFailureCase{"PlainXml", [](const TempFolder& folder) { return fileWith(folder, "<score-partwise/>"); },
            ErrorKind::NotZip},
        OpenFailureCase{"TruncatedToItsHalf", [](const TempFolder& folder) { return truncatedZip(folder, 0.5); },
            ErrorKind::Damaged},
        OpenFailureCase{"DirectoryCut", [](const TempFolder& folder) { return truncatedZip(folder, 0.95); },
            ErrorKind::Damaged},
        OpenFailureCase{"SignatureOnly", [](const TempFolder& folder) { return fileWith(folder, "PK\x03\x04"); },
            ErrorKind::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// A compressed sample of the public suite: its container.xml names the score
// inside, which then parses.
TEST(ZipContainer, ReadsTheSuitesCompressedSample)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the MusicXML suite is not beside the project";
    const Container container = openOk(*suite / "90a-Compressed-MusicXML.mxl");
    ASSERT_NE(container.find("META-INF/container.xml"), nullptr);
    // The look-up respects case for names from other programs too.
    EXPECT_EQ(container.find("meta-inf/container.xml"), nullptr);

    const auto manifest = container.read("META-INF/container.xml");
    ASSERT_TRUE(manifest.ok()) << manifest.error().reason;
    const auto document = platform::xml::Document::loadBytes(manifest.value());
    ASSERT_TRUE(document.ok()) << document.error().reason;
    const auto rootfile = document->root().selectSingleNode("//rootfiles/rootfile");
    // The query can succeed and still match nothing, so both conditions are checked before the
    // node is used.
    ASSERT_TRUE(rootfile.ok() && !rootfile.value().isNull());
    const std::string fullPath = rootfile.value().attribute("full-path").value_or("");

    // The path from the manifest is used as the entry name unchanged, since both are relative to
    // the container's root.
    const auto score = container.read(fullPath);
    ASSERT_TRUE(score.ok()) << fullPath << ": " << score.error().reason;
    const auto parsed = platform::xml::Document::loadBytes(score.value());
    ASSERT_TRUE(parsed.ok()) << parsed.error().reason;
    EXPECT_EQ(parsed->documentElement().name(), "score-partwise");
}

} // namespace
