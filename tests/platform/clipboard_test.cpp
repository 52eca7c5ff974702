/*
 * Checks two clipboards that share one interface: one kept in memory and one on top of Qt's. Text
 * is Windows-1252 on the program's side and UTF-8 or Unicode on the system's, so the tests look at
 * both sides: what was stored, and what reads back. Other formats must pass through byte for byte.
 * The Qt tests need a running application object, which their fixture makes once for the suite,
 * while one test checks the behaviour when there is none.
 */
#include "platform/clipboard.h"
#include "platform/qt_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::ClipboardFormat;
using platform::ClipboardRichText;
using platform::ClipboardText;

// Goes by the view's length, so zero bytes inside are kept, and a char such as \xE9 becomes 0xE9
// whether char is signed or not.
std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

ClipboardFormat format(std::string_view name, std::string_view content)
{
    return {std::string(name), bytes(content)};
}

// Plain text in the program (Windows-1252) and on the clipboard (UTF-8).
struct TextCase {
    const char* name;
    std::string program;
    std::string system;
};

class ClipboardPlainText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClipboardPlainText, IsUtf8OnTheClipboardAndWindows1252InTheProgram)
{
    platform::MemoryClipboard clipboard;
    ASSERT_TRUE(clipboard.setFormats({format(ClipboardText, GetParam().program)}));
    // storedBytes shows the clipboard's side and read the program's, so a missing conversion in
    // both directions cannot cancel out.
    EXPECT_EQ(clipboard.storedBytes(ClipboardText), bytes(GetParam().system));
    EXPECT_EQ(clipboard.read(ClipboardText, 1000), bytes(GetParam().program));
}

// The last case uses bytes from 0x80 to 0x9F, where Windows-1252 has printable characters and
// Latin-1 has control codes: 0x80 is the euro sign, E2 82 AC in UTF-8.
INSTANTIATE_TEST_SUITE_P(Cases, ClipboardPlainText,
    ::testing::Values(TextCase{"Ascii", "Ave Maria\tp. 2\n", "Ave Maria\tp. 2\n"},
        TextCase{"Latin1", "caf\xE9 \xFC", "caf\xC3\xA9 \xC3\xBC"},
        TextCase{"HighControls", "\x80 \x85 \x93quoted\x94",
            "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x80\x9Cquoted\xE2\x80\x9D"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryClipboard, ForeignTextOutsideWindows1252BecomesQuestionMarksAndTheLimitCountsItsBytes)
{
    platform::MemoryClipboard clipboard;
    // "é漢€x" as another program puts it there.
    clipboard.placeForeign({format(ClipboardText, "\xC3\xA9\xE6\xBC\xA2\xE2\x82\xAC" "x")});
    EXPECT_EQ(clipboard.read(ClipboardText, 100), bytes("\xE9?\x80x"));
    // The limit applies after conversion: three bytes of the result are three characters here,
    // while three bytes of the UTF-8 would end inside the second one.
    EXPECT_EQ(clipboard.read(ClipboardText, 3), bytes("\xE9?\x80"));
    // A limit of 0 still gives a value, an empty one, because the format is there.
    EXPECT_EQ(clipboard.read(ClipboardText, 0), bytes(""));
}

TEST(MemoryClipboard, SettingReplacesEveryFormatAtOnceAndOtherBytesPassUnchanged)
{
    platform::MemoryClipboard clipboard;
    ASSERT_TRUE(clipboard.setFormats({format(ClipboardText, "old"), format("Old Format", "x")}));
    // The explicit length keeps the zero bytes; taken as a C string, the block would end after its
    // first byte.
    const std::string block("\x14\0\0\0\xE9\xFF", 6);
    ASSERT_TRUE(clipboard.setFormats({format("Tirvonote10", block), format(ClipboardRichText, "{\\rtf1 caf\xE9}")}));

    EXPECT_EQ(clipboard.formats(), (std::vector<std::string>{"Tirvonote10", "Rich Text Format"}));
    // Format names match regardless of case, while the list above gives them back as they were
    // written and in the order set.
    EXPECT_TRUE(clipboard.hasFormat("TIRVONOTE10"));
    EXPECT_FALSE(clipboard.hasFormat(ClipboardText));
    EXPECT_FALSE(clipboard.read("Old Format", 100).has_value());
    EXPECT_EQ(clipboard.read("tirvonote10", 100), bytes(block));
    EXPECT_EQ(clipboard.read("Tirvonote10", 4), bytes(block.substr(0, 4)));
    EXPECT_EQ(clipboard.read(ClipboardRichText, 100), bytes("{\\rtf1 caf\xE9}"));
}

TEST(MemoryClipboard, AClipboardThatCannotBeReachedOffersNothingAndKeepsItsContent)
{
    platform::MemoryClipboard clipboard;
    ASSERT_TRUE(clipboard.setFormats({format(ClipboardText, "kept")}));
    clipboard.setAvailable(false);
    // The refused call must not clear the old content, which is read again once the clipboard is
    // back.
    EXPECT_FALSE(clipboard.setFormats({format(ClipboardText, "new")}));
    EXPECT_TRUE(clipboard.formats().empty());
    EXPECT_FALSE(clipboard.read(ClipboardText, 100).has_value());
    clipboard.setAvailable(true);
    EXPECT_EQ(clipboard.read(ClipboardText, 100), bytes("kept"));
    // Only the one successful setFormats counts; neither the refused call nor the switching of
    // availability does.
    EXPECT_EQ(clipboard.changeCount(), 1);
}

TEST(QtClipboardWithoutApplication, CannotBeReached)
{
    // The test needs a process without an application object, which it cannot arrange itself if
    // another test still holds one.
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "an application object of another test is alive";
    platform::QtClipboard clipboard;
    EXPECT_FALSE(clipboard.isAvailable());
    EXPECT_FALSE(clipboard.setFormats({format(ClipboardText, "x")}));
    EXPECT_TRUE(clipboard.formats().empty());
    EXPECT_FALSE(clipboard.read(ClipboardText, 10).has_value());
}

// Qt allows one application object at a time and other suites of this program
// make their own, so this suite holds one for its own run only.
class QtClipboard : public ::testing::Test {
protected:
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // static members and not locals here.
    static void SetUpTestSuite() { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    // Destroys the application at the end of the suite, rather than with the other statics at
    // program exit.
    static void TearDownTestSuite() { app_.reset(); }

    static const QMimeData& systemData()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_NE(data, nullptr);
        // Static, so that the returned reference stays valid when there is no data; the
        // expectation above has already recorded the failure.
        static const QMimeData empty;
        return data == nullptr ? empty : *data;
    }

    platform::QtClipboard clipboard_;

private:
    static inline int argc_ = 1;
    static inline char name_[6] = "tests";
    // Ends with a null pointer that argc_ does not count, as in main. The name is a writable array
    // because argv holds pointers to non-const char.
    static inline char* argv_[2] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(QtClipboard, FormatsTravelAsMimeTypes)
{
    const std::string block("\x14\0\0\0\x80", 5);
    ASSERT_TRUE(clipboard_.isAvailable());
    ASSERT_TRUE(clipboard_.setFormats(
        {format("Tirvonote10", block), format(ClipboardRichText, "{\\rtf1 x}"), format(ClipboardText, "caf\xE9")}));

    const QMimeData& data = systemData();
    // A private format's MIME type is its name in lower case after "application/x-". Rich text is
    // offered under two types, so programs that know only one of them find it.
    EXPECT_EQ(data.data("application/x-tirvonote10"), QByteArray(block.data(), 5));
    EXPECT_EQ(data.data("text/rtf"), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(data.data("application/rtf"), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(data.text(), QString::fromUtf8("caf\xC3\xA9"));

    EXPECT_TRUE(clipboard_.hasFormat("Tirvonote10"));
    EXPECT_TRUE(clipboard_.hasFormat(ClipboardRichText));
    EXPECT_EQ(clipboard_.read("Tirvonote10", 100), bytes(block));
    EXPECT_EQ(clipboard_.read(ClipboardText, 100), bytes("caf\xE9"));
}

TEST_F(QtClipboard, ReadsWhatOtherProgramsOffer)
{
    auto foreign = std::make_unique<QMimeData>();
    // Only one of the two rich text types is offered here, so reading must try application/rtf as
    // well as text/rtf.
    foreign->setData("application/rtf", "{\\rtf1 other}");
    foreign->setText(QString::fromUtf8("\xE2\x82\xAC 5 \xE6\xBC\xA2"));
    // The clipboard takes ownership of the data, hence release; the unique_ptr would otherwise
    // delete it a second time.
    QGuiApplication::clipboard()->setMimeData(foreign.release());

    EXPECT_FALSE(clipboard_.hasFormat("Tirvonote10"));
    EXPECT_EQ(clipboard_.read(ClipboardRichText, 100), bytes("{\\rtf1 other}"));
    // The euro sign becomes 0x80, and the Chinese character, which Windows-1252 lacks, becomes a
    // question mark.
    EXPECT_EQ(clipboard_.read(ClipboardText, 100), bytes("\x80 5 ?"));
}

} // namespace
