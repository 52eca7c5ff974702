/*
 * Tests how a document opens its own files, foreign MIDI files and MusicXML, and how it saves,
 * replaces and exports them. A typical test writes bytes into the fixture's folder, opens them in
 * a document, acts on it, and then compares the score, the document's state and the bytes on the
 * disk. The fixture stands between the document and the user: messages, dialogs, recent files and
 * imports are recorded in lists that grow during a test, so a check on their size also tells that
 * nothing more was asked. Answers to questions and dialogs have to be queued before the call that
 * needs them, and a file dialog without a queued answer counts as Cancel. Tables of rows drive the
 * cases that differ only in their input and expected result.
 */
#include "files_fixture.h"

#include "document/doc_open_save.h"
#include "document/string_ids.h"

#include <gmock/gmock.h>

namespace doc_test {
namespace {

using ::testing::HasSubstr;
using platform::PromptAnswer;

// Format 1, division 96: a tempo track, then two notes on channel 0 with
// running status, one ended by velocity 0 and one by a note-off.
const std::string kForeignMidi = std::string("MThd\0\0\0\6\0\1\0\2\0\x60", 14)
    + std::string("MTrk\0\0\0\x0B", 8) + std::string("\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 11)
    + std::string("MTrk\0\0\0\x12", 8)
    + std::string("\0\x90\x3C\x40\x60\x3C\0\0\x40\x50\x60\x80\x40\0\0\xFF\x2F\0", 18);

// The same in one track, as other programs write a song of one track in
// format 1: the tempo goes to the global part, the notes to a part.
const std::string kForeignSingleTrackMidi = std::string("MThd\0\0\0\6\0\1\0\1\0\x60", 14)
    + std::string("MTrk\0\0\0\x19", 8)
    + std::string("\0\xFF\x51\x03\x07\xA1\x20\0\x90\x3C\x40\x60\x3C\0\0\x40\x50\x60\x80\x40\0\0\xFF\x2F\0", 25);

// Keeps the part's own order, so comparing the result checks the sorting as well as the notes. An
// entry reads time, status, data words and length: "240 90 64,80 d240" is a note of pitch 64 and
// velocity 80 at tick 240, lasting 240 ticks.
std::vector<std::string> notesOf(const CMIDItrack& part)
{
    std::vector<std::string> notes;
    for (const auto& e : part.GetElements()) {
        if (e->type == tn_type::Note)
            notes.push_back(summary(*e));
    }
    return notes;
}

class OpenSave : public FilesFixture {};

TEST_F(OpenSave, OpensOwnDocumentUnmodifiedWithItsPathAndTitle)
{
    auto doc = openOwnScore();
    EXPECT_EQ(doc->GetScore().GetPartCount(), 2);
    EXPECT_THAT(notesOf(*doc->GetPart(1)),
        ::testing::ElementsAre("0 90 60,80 d240", "240 90 64,80 d240", "480 90 67,80 d480"));
    EXPECT_EQ(doc->GetTemplateCode(), "DEF");
    EXPECT_EQ(doc->GetTitleTexts().title, "Song");
    // Reading a file must not count as an edit: the change counter starts at 0, or a document just
    // opened would already appear changed.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), 0);
    EXPECT_EQ(doc->GetPathName(), (folder / "song.tnc").string());
    EXPECT_EQ(doc->GetTitle(), "song.tnc");
    EXPECT_EQ(doc->GetPart(1)->leftHand, 0);
    EXPECT_EQ(doc->GetPart(0)->leftHand, 1);
    EXPECT_TRUE(prompts.messages().empty());
}

// Holds the address of the bytes, not a copy. The strings have static storage and so outlive the
// rows that point to them.
struct ForeignMidiCase {
    const char* name;
    const std::string* bytes;
};

// The base fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base. The other parameterized fixtures built on
// OpenSave do the same.
class OpensForeignMidi : public OpenSave, public ::testing::WithParamInterface<ForeignMidiCase> {};

// Division 96 against 480 is a factor of 5. The first note runs from tick 0 to 96 and becomes 0
// with length 480; the second runs from 96 to 192 and becomes 480 with length 480. Both rows must
// end in the same two parts, whether the file had the tempo in a track of its own or not.
TEST_P(OpensForeignMidi, RescaledTo480WithItsNotesInPartOne)
{
    writeBytes(folder / "other.mid", *GetParam().bytes);
    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(folder / "other.mid"));
    EXPECT_EQ(doc->GetScore().division, 480);
    ASSERT_EQ(doc->GetScore().GetPartCount(), 2);
    const std::vector<std::string> notes = notesOf(*doc->GetPart(1));
    // Must be an ASSERT: the lines below index the vector, and going on with fewer notes would
    // read past its end.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_THAT(notes[0], HasSubstr("0 90 60,64 d480"));
    EXPECT_THAT(notes[1], HasSubstr("480 90 64,80 d480"));
    const CMIDItrack& part = *doc->GetPart(1);
    for (int i = 0; i < part.GetSize(); ++i) {
        if (part.GetAt(i)->type == tn_type::Note) {
            EXPECT_EQ(part.GetAt(i)->channel, 0);
        }
    }
    EXPECT_TRUE(std::any_of(doc->GetPart(0)->GetElements().begin(), doc->GetPart(0)->GetElements().end(),
        [](const auto& e) { return e->type == tn_type::Tempo; }))
        << "the tempo stays in the global part";
    // No template element: the basic template, nothing added to part 0.
    EXPECT_EQ(doc->GetTemplateCode(), "");
    // Rescaling the ticks and moving the tempo to part 0 change the score in memory, yet they
    // belong to the opening and leave the document unmodified.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(prompts.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, OpensForeignMidi,
    ::testing::Values(ForeignMidiCase{"TempoTrackAndNoteTrack", &kForeignMidi},
        ForeignMidiCase{"OneTrack", &kForeignSingleTrackMidi}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes are a std::string because several headers contain zero bytes, which a plain C string
// would end at. The rows with such bytes pass an explicit length for the same reason.
struct EmptyScoreCase {
    const char* name;
    std::string bytes;
    // Stands last and has a default, so a row names a file only where the extension matters.
    const char* fileName = "notes.tnc";
};

class OpensAsEmptyScore : public OpenSave, public ::testing::WithParamInterface<EmptyScoreCase> {};

// Contents that cannot be read as a score do not fail the opening: it returns true and leaves a
// usable score of one empty part. What differs between the rows is the message, and whether a
// later Save may write over the file.
TEST_P(OpensAsEmptyScore, WithOneTempoPartAndNoTemplate)
{
    const std::filesystem::path path = folder / GetParam().fileName;
    writeBytes(path, GetParam().bytes);
    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_EQ(doc->GetScore().GetPartCount(), 1);
    EXPECT_EQ(doc->GetPart(0)->name, "Tempo Part");
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 0);
    EXPECT_EQ(doc->GetTemplateCode(), "");
    // Either way the user is told why the page is blank.
    ASSERT_EQ(prompts.messages().size(), 1u);
    const bool empty = GetParam().bytes.empty();
    // An empty file holds nothing to lose; any other one is kept from being
    // overwritten by the empty score: Save asks for a name.
    EXPECT_EQ(doc->IsReadIncomplete(), !empty);
    // An empty file gets an information message that names it, and the test ends here. The checks
    // below are for files with contents, where Save has to go through a dialog.
    if (empty) {
        EXPECT_THAT(prompts.messages()[0].text, HasSubstr("is empty"));
        EXPECT_THAT(prompts.messages()[0].text, HasSubstr(GetParam().fileName));
        EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Information);
        return;
    }
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("neither a MIDI file nor a MusicXML file"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
    // No dialog answer is queued, so the dialog is cancelled, the save returns false and the file
    // must keep its bytes.
    EXPECT_FALSE(doc->OnFileSave());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(readBytes(path), GetParam().bytes);
}

// The two MThd rows fail for different reasons. One gives a header length of 7 where the format
// has 6, with one track and division 0x01E0, which is 480. The other has the right length but a
// track count of 0. The RIFF row begins with another chunk name altogether.
INSTANTIATE_TEST_SUITE_P(Files, OpensAsEmptyScore,
    ::testing::Values(EmptyScoreCase{"Text", "Not a MIDI file at all\n"}, EmptyScoreCase{"EmptyTnc", ""},
        EmptyScoreCase{"EmptyMid", "", "notes.mid"},
        EmptyScoreCase{"RiffHeader", std::string("RIFF\0\0\0\4WAVE", 12)},
        EmptyScoreCase{"HeaderOfAnotherLength", std::string("MThd\0\0\0\7\0\1\0\1\1\xE0\0", 15)},
        EmptyScoreCase{"HeaderWithoutTracks", std::string("MThd\0\0\0\6\0\1\0\0\1\xE0", 14)}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a file with unreadable contents, a missing file makes the opening return false, and the
// score is left with no parts at all rather than with one empty tempo part.
TEST_F(OpenSave, MissingFileIsReportedAndFails)
{
    auto doc = makeFileDocument();
    EXPECT_FALSE(doc->OnOpenDocument(folder / "missing.tnc"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("cannot be opened"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Error);
    EXPECT_EQ(doc->GetScore().GetPartCount(), 0);
}

// Compares one save with the next, not with the file first opened, because a save sets the Version
// element. From then on, opening and saving must change no byte.
TEST_F(OpenSave, SaveAndReopenGivesTheSameBytes)
{
    auto first = openOwnScore();
    ASSERT_TRUE(first->OnSaveDocument(folder / "a.tnc"));
    const std::string saved = readBytes(folder / "a.tnc");
    auto second = makeFileDocument();
    ASSERT_TRUE(second->OnOpenDocument(folder / "a.tnc"));
    ASSERT_TRUE(second->OnSaveDocument(folder / "b.tnc"));
    EXPECT_EQ(readBytes(folder / "b.tnc"), saved);
    EXPECT_EQ(scoreBytes(*second), scoreBytes(*first));
}

// After a save the save point equals the change counter, and that goes with the document no longer
// being modified. The file is then read by a second document, so the Version element is checked as
// it stands on the disk and not just in memory.
TEST_F(OpenSave, SaveWritesAVersionElementAndRecordsTheSavePoint)
{
    auto doc = openOwnScore();
    edit(*doc);
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetSavePoint(), doc->GetChangeCounter());
    EXPECT_EQ(recentFiles, std::vector<std::filesystem::path>{folder / "song.tnc"});
    auto reopened = makeFileDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(folder / "song.tnc"));
    const CMIDItrack& global = *reopened->GetPart(0);
    const auto version = std::find_if(global.GetElements().begin(), global.GetElements().end(),
        [](const auto& e) { return e->type == tn_type::Version; });
    ASSERT_NE(version, global.GetElements().end());
    EXPECT_EQ((*version)->text, "v2.0.24");
    // The three notes of the fixture's score and the one added by the edit.
    EXPECT_EQ(notesOf(*reopened->GetPart(1)).size(), 4u);
    // A second save replaces the Version element instead of adding one.
    ASSERT_TRUE(reopened->OnFileSave());
    EXPECT_EQ(std::count_if(reopened->GetPart(0)->GetElements().begin(), reopened->GetPart(0)->GetElements().end(),
                  [](const auto& e) { return e->type == tn_type::Version; }),
        1);
}

// --- files that read incomplete ----------------------------------------------

struct IncompleteCase {
    const char* name;
    // Damages the bytes of a valid score.
    std::string (*damage)(std::string bytes);
};

// Each row damages the bytes of a valid score through a function without captures, so the damage
// is worked out from the real file and not from a fixed copy of it.
class IncompleteFile : public OpenSave, public ::testing::WithParamInterface<IncompleteCase> {};

// A damaged file opens with what could be read, but plain Save must not put that shortened score
// over the original. The test goes through a cancelled dialog, then a save under a new name, then
// a plain save there. The new name lifts the protection, since the file it stands for is complete.
TEST_P(IncompleteFile, WarnsAndIsNotOverwrittenBySave)
{
    const std::filesystem::path path = folder / "cut.tnc";
    const std::string bytes = GetParam().damage(asText(ownScoreBytes()));
    writeBytes(path, bytes);
    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_FALSE(prompts.messages().empty());
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("ends early or is damaged"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
    EXPECT_TRUE(doc->IsReadIncomplete());

    // Save asks for a name; Cancel writes nothing.
    edit(*doc);
    EXPECT_FALSE(doc->OnFileSave());
    ASSERT_EQ(dialogs.size(), 1u);
    // The dialog proposes the document's own path, so the user can still choose to replace the
    // damaged file knowingly.
    EXPECT_EQ(dialogs[0].startName, folder / "cut.tnc");
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(doc->IsModified());

    // Saved under another name, the document saves there from then on.
    dialogAnswers = {folder / "mended.tnc"};
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(doc->GetPathName(), (folder / "mended.tnc").string());
    EXPECT_FALSE(doc->IsReadIncomplete());
    edit(*doc, 74);
    ASSERT_TRUE(doc->OnFileSave());
    // The count is still that of the save before: one dialog cancelled, one answered, and none for
    // the last save, which went straight to the new file.
    EXPECT_EQ(dialogs.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Files, IncompleteFile,
    ::testing::Values(IncompleteCase{"CutShort", [](std::string b) { return b.substr(0, b.size() - 7); }},
        IncompleteCase{"ChunkOverrun",
            [](std::string b) {
                // The last chunk's length byte says two bytes less: its end
                // event runs past the chunk.
                const std::size_t last = b.rfind("MTrk");
                // A chunk starts with four letters and a length of four bytes, high byte first, so
                // offset 7 is the lowest byte of the length. A length of 0x19 would become 0x17.
                // There is no borrow from the next byte, so this takes two off only while the low
                // byte is 2 or more.
                b[last + 7] = static_cast<char>(b[last + 7] - 2);
                return b;
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- failed saves ------------------------------------------------------------

struct FailureCase {
    const char* name;
    bool failingSink;        // else the score holds a time no file can hold
};

class FailedSave : public OpenSave, public ::testing::WithParamInterface<FailureCase> {};

// The two rows fail at different stages: one while bytes are being written, the other while the
// score is being turned into bytes. The outcome has to be the same for both: old file untouched,
// document still modified, one message, no entry among the recent files.
TEST_P(FailedSave, LeavesTheFileIntactAndTheDocumentModified)
{
    auto doc = openOwnScore();
    const std::string intact = readBytes(folder / "song.tnc");
    // Starts from the fixture's services and is set only after the score has been opened, so the
    // fault strikes the save and not the reading.
    SDocFileServices services = fileServices();
    if (GetParam().failingSink) {
        // Half the bytes reach the temporary file, then the disk is full.
        services.writeFile = [](const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
            // The sink has made the file before the exception is thrown, so a partial file does
            // exist for a moment. The save has to remove it, which the count of folder entries at
            // the end of the test checks.
            platform::FileSink sink(path);
            sink.write(bytes.data(), bytes.size() / 2);
            throw platform::FileError(path, "No space left on device");
        };
    }
    doc->SetFileServices(services);
    doc->BeginAction(str::InsertStep, "Note", "");
    // MIDI files store the time between events as a variable-length number of at most 0x0FFFFFFF.
    // The score's own notes end at tick 960, so an event at 0x30000000 needs a larger gap than
    // that. In the other row tick 960 is an ordinary time, and only the sink fails.
    doc->InsertEvent(1, note(GetParam().failingSink ? 960 : 0x30000000, 72, 240));

    EXPECT_FALSE(doc->OnFileSave());
    EXPECT_EQ(readBytes(folder / "song.tnc"), intact);
    EXPECT_TRUE(doc->IsModified());
    // The save point must not move on a failure, or the unsaved change would count as saved.
    EXPECT_NE(doc->GetSavePoint(), doc->GetChangeCounter());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("the file on the disk is as it was"));
    EXPECT_TRUE(recentFiles.empty());
    // Nothing but the document is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, FailedSave,
    ::testing::Values(FailureCase{"SinkFails", true}, FailureCase{"ScoreCannotBeWritten", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here no file stood under the name before, so the assurance given when an existing file survives
// a failed save would be out of place. The text must still carry the reason from the exception.
TEST_F(OpenSave, AFailedSaveUnderANewNameSpeaksOfNoFileOnTheDisk)
{
    auto doc = openOwnScore();
    SDocFileServices services = fileServices();
    services.writeFile = [](const std::filesystem::path& path, std::span<const std::uint8_t>) {
        throw platform::FileError(path, "No space left on device");
    };
    doc->SetFileServices(services);
    EXPECT_FALSE(doc->OnSaveDocument(folder / "new.tnc"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("cannot be saved as"));
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("No space left on device"));
    EXPECT_THAT(prompts.messages()[0].text, ::testing::Not(HasSubstr("as it was")));
}

// --- what a save replaces ----------------------------------------------------

namespace fs = std::filesystem;

// One row sets up a kind of target, says what the user answers and checks the folder afterwards.
// The functions are plain pointers, so the lambdas in the table cannot capture; what they need
// comes in as arguments.
struct ReplaceCase {
    const char* name;
    // Makes the files of the row in `folder` (song.tnc is there) and gives the name saved to.
    fs::path (*prepare)(const fs::path& folder);
    std::optional<PromptAnswer> answer; // to the question asked before replacing; none: no question
    const char* question;               // a part of the question's text
    // The value the save must return: false where the user answers No.
    bool saved;
    // What the folder must hold afterwards, given the bytes saved and those of song.tnc before.
    void (*check)(const fs::path& folder, const std::string& saved, const std::string& before);
};

// Mode 0444. The checks compare the whole permission set with it, so a file that is replaced must
// get exactly these bits again.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

fs::path readOnlySong(const fs::path& folder)
{
    fs::permissions(folder / "song.tnc", kReadOnly);
    return folder / "song.tnc";
}

fs::path linkToSong(const fs::path& folder)
{
    // A relative target is resolved from the folder of the link, so it points to the song beside
    // it wherever the test folder lies.
    fs::create_symlink("song.tnc", folder / "link.tnc");
    return folder / "link.tnc";
}

fs::path linkToNothing(const fs::path& folder)
{
    // Nothing exists under later.tnc yet. Saving to the link has to create that file and leave the
    // link a link.
    fs::create_symlink("later.tnc", folder / "link.tnc");
    return folder / "link.tnc";
}

fs::path secondNameOfSong(const fs::path& folder)
{
    // Both names now share one file with a link count of 2. Replacing song.tnc by a new file
    // separates them, so other.tnc keeps the old contents; that is why the save asks first.
    fs::create_hard_link(folder / "song.tnc", folder / "other.tnc");
    return folder / "song.tnc";
}

fs::path longName(const fs::path& folder)
{
    // 251 letters and the four characters of ".tnc" make 255, the longest name common file systems
    // take. A temporary name made by adding something to this one would be too long and the save
    // would fail.
    return folder / (std::string(255 - 4, 'n') + ".tnc");
}

// Where the answer is nullopt the question text is not looked at, so it is left empty. In the
// check functions the second argument is what the save writes and the third what song.tnc held
// before.
const ReplaceCase kReplaceCases[] = {
    {"ReadOnlyFileKeptOnNo", readOnlySong, PromptAnswer::No, "is read-only", false,
        [](const fs::path& f, const std::string&, const std::string& before) {
            EXPECT_EQ(readBytes(f / "song.tnc"), before);
            EXPECT_EQ(fs::status(f / "song.tnc").permissions(), kReadOnly);
        }},
    {"ReadOnlyFileReplacedOnYesStaysReadOnly", readOnlySong, PromptAnswer::Yes, "is read-only", true,
        [](const fs::path& f, const std::string& saved, const std::string&) {
            EXPECT_EQ(readBytes(f / "song.tnc"), saved);
            EXPECT_EQ(fs::status(f / "song.tnc").permissions(), kReadOnly);
        }},
    {"SymbolicLinkWrittenThrough", linkToSong, std::nullopt, "", true,
        [](const fs::path& f, const std::string& saved, const std::string&) {
            EXPECT_TRUE(fs::is_symlink(f / "link.tnc"));
            EXPECT_EQ(readBytes(f / "song.tnc"), saved);
        }},
    {"SymbolicLinkToAFileNotYetThereMakesIt", linkToNothing, std::nullopt, "", true,
        [](const fs::path& f, const std::string& saved, const std::string&) {
            EXPECT_TRUE(fs::is_symlink(f / "link.tnc"));
            EXPECT_EQ(readBytes(f / "later.tnc"), saved);
        }},
    {"HardLinkKeptOnNo", secondNameOfSong, PromptAnswer::No, "has other names", false,
        [](const fs::path& f, const std::string&, const std::string& before) {
            EXPECT_EQ(readBytes(f / "song.tnc"), before);
            EXPECT_EQ(fs::hard_link_count(f / "song.tnc"), 2u);
        }},
    {"HardLinkOnYesGivesTheNameAFileOfItsOwn", secondNameOfSong, PromptAnswer::Yes, "has other names", true,
        [](const fs::path& f, const std::string& saved, const std::string& before) {
            EXPECT_EQ(readBytes(f / "song.tnc"), saved);
            EXPECT_EQ(readBytes(f / "other.tnc"), before);
            EXPECT_EQ(fs::hard_link_count(f / "song.tnc"), 1u);
        }},
    {"LongestNameTheFolderHolds", longName, std::nullopt, "", true,
        [](const fs::path& f, const std::string& saved, const std::string&) {
            EXPECT_EQ(readBytes(f / (std::string(255 - 4, 'n') + ".tnc")), saved);
        }},
};

class ReplacingSave : public OpenSave, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplacingSave, AsksWhereItWouldUndoSomethingAndWritesWhereTheNamePoints)
{
    auto doc = openOwnScore();
    const std::string before = readBytes(folder / "song.tnc");
    // A first save to a spare name yields the bytes this score is written as, to compare with
    // later. The file is removed again so that the folder holds song.tnc and what the row
    // prepares.
    ASSERT_TRUE(doc->OnSaveDocument(folder / "reference.tnc"));
    const std::string saved = readBytes(folder / "reference.tnc");
    fs::remove(folder / "reference.tnc");
    const fs::path target = GetParam().prepare(folder);
    // The preparation before this may have shown messages, so only those from this point on are
    // attributed to the save under test.
    const std::size_t earlier = prompts.messages().size();
    if (GetParam().answer)
        prompts.script({*GetParam().answer});

    EXPECT_EQ(doc->OnSaveDocument(target), GetParam().saved);
    const std::vector<platform::PromptMessage> shown(prompts.messages().begin() + static_cast<std::ptrdiff_t>(earlier),
        prompts.messages().end());
    if (GetParam().answer) {
        ASSERT_EQ(shown.size(), 1u) << "one question, and no error after a No";
        EXPECT_THAT(shown[0].text, HasSubstr(GetParam().question));
        EXPECT_EQ(shown[0].buttons, platform::PromptButtons::YesNo);
    } else {
        // The text after the stream operator is evaluated only when the expectation fails, that is
        // when a message exists, so the index is valid.
        EXPECT_TRUE(shown.empty()) << shown[0].text;
    }
    GetParam().check(folder, saved, before);
    // Applies to the rows answered with No as well: a refused save must not leave a temporary file
    // either.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().extension() == ".tmp") << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacingSave, ::testing::ValuesIn(kReplaceCases),
    [](const auto& info) { return std::string(info.param.name); });

// The save does not create the folder; it fails with a single message about the place.
TEST_F(OpenSave, SavingIntoAMissingFolderIsReported)
{
    auto doc = openOwnScore();
    EXPECT_FALSE(doc->OnSaveDocument(folder / "nowhere" / "x.tnc"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("no file can be made there"));
}

// --- the save guard and unusual extensions -----------------------------------

struct GuardCase {
    const char* name;
    std::string path;
    std::optional<PromptAnswer> answer; // none: no question
    bool goesOn;
    std::string pathAfter;
};

class SaveGuard : public OpenSave, public ::testing::WithParamInterface<GuardCase> {};

// Works on path strings alone; the paths need not exist. On OK the document takes the name with
// the extension tnc, so the imported file is not overwritten; on Cancel the path stays and the
// save must not go on.
TEST_P(SaveGuard, AsksBeforeSavingAnImportBesideIt)
{
    auto doc = makeFileDocument();
    doc->SetPathName(GetParam().path);
    if (GetParam().answer)
        prompts.script({*GetParam().answer});
    EXPECT_EQ(doc->ConfirmDocumentName(), GetParam().goesOn);
    EXPECT_EQ(prompts.messages().size(), GetParam().answer ? 1u : 0u);
    EXPECT_EQ(doc->GetPathName(), GetParam().pathAfter);
}

// The extension is looked for in the file name only: "/s.v1/score" becomes "/s.v1/score.tnc" and
// is not cut at the dot in the folder. Case does not matter, so score.TNC passes as a document.
// The five characters of "a.mid" and an empty path go on without a question and unchanged.
INSTANTIATE_TEST_SUITE_P(Files, SaveGuard,
    ::testing::Values(GuardCase{"MidiOk", "/s/score.mid", PromptAnswer::Ok, true, "/s/score.tnc"},
        GuardCase{"MidiCancel", "/s/score.mid", PromptAnswer::Cancel, false, "/s/score.mid"},
        GuardCase{"MusicXml", "/s/score.musicxml", PromptAnswer::Ok, true, "/s/score.tnc"},
        GuardCase{"DotInFolderOnly", "/s.v1/score", PromptAnswer::Ok, true, "/s.v1/score.tnc"},
        GuardCase{"Document", "/s/score.TNC", std::nullopt, true, "/s/score.TNC"},
        GuardCase{"Template", "/s/score.tnt", std::nullopt, true, "/s/score.tnt"},
        GuardCase{"ShortPath", "a.mid", std::nullopt, true, "a.mid"},
        GuardCase{"Untitled", "", std::nullopt, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The same question must guard three ways of saving: OnSaveDocument, DoSave and Save As. An answer
// is queued before each call. After a No there is no file and the path is the old one; after the
// final Yes the file exists and the document takes its name.
TEST_F(OpenSave, UnusualExtensionAsksAndNoCancelsWritingNothing)
{
    auto doc = openOwnScore();
    edit(*doc);
    prompts.script({PromptAnswer::No});
    EXPECT_FALSE(doc->OnSaveDocument(folder / "x.txt"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("extension \"txt\""));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.txt"));
    EXPECT_TRUE(doc->IsModified());
    // Through DoSave and Save As too, and the document keeps its own path.
    prompts.script({PromptAnswer::No});
    EXPECT_FALSE(doc->DoSave(folder / "x.txt"));
    EXPECT_EQ(doc->GetPathName(), (folder / "song.tnc").string());
    dialogAnswers = {folder / "x.txt"};
    prompts.script({PromptAnswer::No});
    EXPECT_FALSE(doc->OnFileSaveAs());
    EXPECT_FALSE(std::filesystem::exists(folder / "x.txt"));
    EXPECT_TRUE(doc->IsModified());

    prompts.script({PromptAnswer::Yes});
    EXPECT_TRUE(doc->DoSave(folder / "x.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "x.txt"));
    EXPECT_EQ(doc->GetPathName(), (folder / "x.txt").string());
}

// --- dialogs -------------------------------------------------------------------

TEST_F(OpenSave, UntitledSaveProposesTheTitleWithoutSeparators)
{
    auto doc = makeFileDocument();
    addPart(doc->GetScore(), elements(element(tn_type::Title, 0, {}, "A/B:C")));
    settle(*doc);
    dialogAnswers = {folder / "ABC.tnc"};
    ASSERT_TRUE(doc->OnFileSave());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].startName, "ABC.tnc");
    EXPECT_EQ(dialogs[0].filter, "Tirvonote files (*.tnc)|*.tnc||");
    EXPECT_EQ(dialogs[0].defaultExtension, "tnc");
    EXPECT_TRUE(dialogs[0].pathMustExist);
    EXPECT_EQ(doc->GetPathName(), (folder / "ABC.tnc").string());
    EXPECT_EQ(doc->GetTitle(), "ABC.tnc");
}

TEST_F(OpenSave, SaveAsOfATemplatePreselectsTheTemplateFilter)
{
    auto doc = openOwnScore("song.tnt");
    EXPECT_FALSE(doc->OnFileSaveAs());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].startName, folder / "song.tnt");
    EXPECT_EQ(dialogs[0].defaultExtension, "tnt");
    // The index counts from 1, so 2 is the second pair of label and pattern in the filter, the one
    // for templates.
    EXPECT_EQ(dialogs[0].filterIndex, 2);
    EXPECT_EQ(dialogs[0].filter, "Tirvonote files (*.tnc)|*.tnc|Tirvonote Templates (*.tnt)|*.tnt||");
}

TEST_F(OpenSave, ExportLeavesOutKeySignatureNotesAndTheDocumentAsItWas)
{
    auto doc = openOwnScore();
    doc->BeginAction(str::InsertStep, "Note", "");
    auto keyNote = note(0, 66, 0);
    // A note of length 0 with this attribute is what the export takes for a key signature note. It
    // has its place in the document, but a player reading the MIDI file would meet it as a note.
    keyNote->attributes["alterated"] = "#";
    doc->InsertEvent(1, std::move(keyNote));
    // Taken after the edit, so the comparison below shows that the export itself adds no change.
    // The document must also stay modified, because an export does not replace a save.
    const int counter = doc->GetChangeCounter();
    dialogAnswers = {folder / "song.mid"};
    ASSERT_TRUE(doc->OnFileExportMidi());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].startName, "song.mid");
    EXPECT_EQ(dialogs[0].filter, "MIDI files (*.mid)|*.mid||");
    EXPECT_EQ(dialogs[0].title, "Export as MIDI");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), counter);
    EXPECT_EQ(doc->GetPathName(), (folder / "song.tnc").string());

    // Read with the file class directly and not through a document, so that nothing done on
    // opening can alter what the export wrote.
    CMIDIfile exported;
    const std::string bytes = readBytes(folder / "song.mid");
    ASSERT_EQ(exported.Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
        CMIDIfile::ReadOk);
    // Four notes were in the part; the key signature note is the one missing.
    EXPECT_EQ(notesOf(*exported.GetPart(1)).size(), 3u);
    for (const auto& e : exported.GetPart(0)->GetElements())
        EXPECT_NE(e->type, tn_type::Version);
}

// --- MusicXML ------------------------------------------------------------------

TEST_F(OpenSave, ChoosesTheReaderByTheNameInAnyCase)
{
    EXPECT_TRUE(IsMusicXmlFileName("score.XML"));
    EXPECT_TRUE(IsMusicXmlFileName("a/score.MusicXML"));
    EXPECT_TRUE(IsMusicXmlFileName("score.mxl"));
    EXPECT_FALSE(IsMusicXmlFileName("score.Mid"));
    EXPECT_FALSE(IsMusicXmlFileName("scorexml"));

    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(folder / "score.XML"));
    EXPECT_EQ(imports, std::vector<std::filesystem::path>{folder / "score.XML"});
    EXPECT_EQ(doc->GetTemplateCode(), "XML");
    EXPECT_EQ(doc->GetAutosavePath(), userData / "auto_save.mid");

    writeOwnScore("score.Mid");
    auto midi = makeFileDocument();
    ASSERT_TRUE(midi->OnOpenDocument(folder / "score.Mid"));
    // Still the one import from before: the second file went to the MIDI reader.
    EXPECT_EQ(imports.size(), 1u);
}

// The failure leaves the score without parts, as a missing file does, and not with the empty score
// given for unreadable contents.
TEST_F(OpenSave, FailedImportFailsTheOpeningWithoutAFurtherMessage)
{
    importResult = -1;
    auto doc = makeFileDocument();
    EXPECT_FALSE(doc->OnOpenDocument(folder / "score.musicxml"));
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(doc->GetScore().GetPartCount(), 0);
}

// Two notes equal but for their kind words: in the older form the second
// carries its kind as class 8 in word 2 and sorts after the first; in the
// current form (kind 6 in word 3, word 2 cleared) it sorts before it.
TEST_F(OpenSave, NotesBroughtToTheirCurrentFormStandInTheirNewOrder)
{
    CMIDIfile score;
    score.format = 1;
    score.division = 480;
    addPart(score, elements(element(tn_type::Template, 0, {}, "DEF")));
    addPart(score, elements(element(tn_type::Note, 0, {60, 80, 1, 2}), element(tn_type::Note, 0, {60, 80, 8, 0})));
    const std::filesystem::path path = folder / "older-notes.tnc";
    writeBytes(path, asText(score.WriteToBytes(CMIDIfile::WriteDocument)));
    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    // Pitch and velocity are equal, so word 2 decides the order: 0 in the converted note comes
    // before 1 in the other.
    EXPECT_THAT(notesOf(*doc->GetPart(1)), ::testing::ElementsAre("0 90 60,80,0,6", "0 90 60,80,1,2"));
}

// Opening brings the notes of all parts to their current form before the pass
// over each part, on several threads when the score is large. Each row is one
// part of one score; opened beside a long part of older notes (threads) or
// alone (the calling thread), every part must come out as the whole pass
// over it gives it.
struct SettledPartCase {
    // The elements come from a function and not from a stored list, because they are held by
    // unique_ptr and the table is used for two runs, each of which needs its own.
    const char* name;
    std::vector<std::unique_ptr<CMIDIevent>> (*make)();
    std::vector<std::string> expected;
};

// The mode is the sixth data word, the last number in the expected "480 10A0 0,0,0,0,0,2".
std::unique_ptr<CMIDIevent> stemAt480(int mode)
{
    return element(tn_type::Stem, 480, {0, 0, 0, 0, 0, mode});
}

std::unique_ptr<CMIDIevent> partInfo(int leftHand)
{
    return element(tn_type::PartInfo, 0, {leftHand, -2, 0, 1, 1});
}

// Mode 1 means a different result for each hand: on the left it becomes 2 and stays before the
// stem of mode 3, on the right it becomes 3 and moves behind the stem of mode 2. So a stem
// converted without the PartInfo before it, or left unsorted afterwards, shows up here.
const SettledPartCase kSettledParts[] = {
    // Converted, the older note sorts first.
    {"OlderNotesTakeTheirNewOrder",
        [] {
            return elements(
                partInfo(0), element(tn_type::Note, 0, {60, 80, 1, 2}), element(tn_type::Note, 0, {60, 80, 8, 0}));
        },
        {"0 1002 0,-2,0,1,1", "0 90 60,80,0,6", "0 90 60,80,1,2"}},
    // The stems read the hand the PartInfo before them sets: mode 1 becomes
    // 3 on the right hand and sorts after the stem of mode 2.
    {"StemsOfARightHandPart", [] { return elements(partInfo(0), stemAt480(1), stemAt480(2)); },
        {"0 1002 0,-2,0,1,1", "480 10A0 0,0,0,0,0,2", "480 10A0 0,0,0,0,0,3"}},
    {"StemsOfALeftHandPart", [] { return elements(partInfo(1), stemAt480(1), stemAt480(3)); },
        {"0 1002 1,-2,0,1,1", "480 10A0 0,0,0,0,0,2", "480 10A0 0,0,0,0,0,3"}},
    // A title's rule reaches beyond its part: the part gets the whole pass.
    {"PartWithATitle",
        [] {
            // The title is given after the PartInfo but has to come out before it, so this row
            // also checks the order of the two at the same time.
            return elements(partInfo(0), element(tn_type::Title, 0, {}, "Song"),
                element(tn_type::Note, 0, {60, 80, 1, 2}), element(tn_type::Note, 0, {60, 80, 8, 0}));
        },
        {"0 1007 'Song'", "0 1002 0,-2,0,1,1", "0 90 60,80,0,6", "0 90 60,80,1,2"}},
};

class SettledParts : public FilesFixture, public ::testing::WithParamInterface<bool> {};

// The same rows run with and without the long part, and the expected results do not depend on it:
// the split over threads must not show in any part.
TEST_P(SettledParts, ComeOutAsTheirWholePassGivesThem)
{
    // Enough older notes for the pass to take several threads (from 65536
    // elements on).
    constexpr int kLongPartNotes = 70000;
    const bool withLongPart = GetParam();
    CMIDIfile score;
    score.format = 1;
    score.division = 480;
    addPart(score, elements(element(tn_type::Template, 0, {}, "DEF")));
    // Part 0 holds the template, so row i becomes part i + 1, and the long part, if there is one,
    // follows the last row.
    for (const SettledPartCase& row : kSettledParts)
        testdata::addPart(score, row.make(), AddMode::Insert);
    // Two older notes that change places, the second first in the long
    // part's second stretch of 32768 elements: after its part settings and
    // the notes before.
    constexpr int kBoundaryTime = 10 * (32768 - 3) + 5;
    if (withLongPart) {
        CMIDItrack& part = addPart(score);
        part.InsertAt(0, partInfo(1));
        // The times rise by 10, so appending at the end keeps the part sorted without a search.
        // The words 8 and 0 mark the older form; the pitches run from 40 to 79 and repeat.
        for (int i = 0; i < kLongPartNotes; ++i)
            part.InsertAt(part.GetSize(), element(tn_type::Note, 10 * i, {40 + i % 40, 80, 8, 0}));
        // The boundary time is 327655. Before it stand the PartInfo at index 0 and the notes of
        // times 0 to 327650 at indexes 1 to 32766, so these two land on 32767 and 32768, on either
        // side of the border between stretches. Converted, they have to change places across it.
        part.Add(AddMode::Insert, element(tn_type::Note, kBoundaryTime, {60, 80, 1, 2}));
        part.Add(AddMode::Insert, element(tn_type::Note, kBoundaryTime, {60, 80, 8, 0}));
    }
    const std::filesystem::path path = folder / "parts.tnc";
    writeBytes(path, asText(score.WriteToBytes(CMIDIfile::WriteDocument)));
    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    for (std::size_t i = 0; i < std::size(kSettledParts); ++i) {
        EXPECT_THAT(summary(*doc->GetPart(static_cast<int>(i) + 1)), ::testing::ElementsAreArray(kSettledParts[i].expected))
            << kSettledParts[i].name;
    }
    if (withLongPart) {
        const CMIDItrack& part = *doc->GetPart(static_cast<int>(std::size(kSettledParts)) + 1);
        // The notes of the loop, the PartInfo and the two notes at the boundary.
        ASSERT_EQ(part.GetSize(), kLongPartNotes + 3);
        EXPECT_EQ(summary(*part.GetAt(32767)), std::to_string(kBoundaryTime) + " 90 60,80,0,6");
        EXPECT_EQ(summary(*part.GetAt(32768)), std::to_string(kBoundaryTime) + " 90 60,80,1,2");
        // A note with word 2 set and word 3 at zero is still in the older form. The boundary note
        // with 1 and 2 does not match, since its word 3 is set.
        EXPECT_TRUE(std::none_of(part.GetElements().begin(), part.GetElements().end(),
            [](const auto& e) { return e->type == tn_type::Note && e->data[2] != 0 && e->data[3] == 0; }));
        // Checks a sample in steps of 997 to keep the run short. Note i stands at index i + 1
        // behind the PartInfo, and two further on once its time is past the boundary pair: note
        // 32766, at 327660, is at 32769.
        for (int i = 0; i < kLongPartNotes; i += 997)
            EXPECT_EQ(summary(*part.GetAt(i + 1 + (10 * i > kBoundaryTime ? 2 : 0))),
                std::to_string(10 * i) + " 90 " + std::to_string(40 + i % 40) + ",80,0,6");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettledParts, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "BesideALongPart" : "Alone"); });

// --- ticks ---------------------------------------------------------------------

TEST_F(OpenSave, CoarseDivisionsAreRescaledTo480)
{
    auto doc = makeFileDocument();
    CMIDIfile& score = doc->GetScore();
    score.division = 192;
    addPart(score);
    auto slur = element(tn_type::Slur, 3, {5});
    slur->duration = 7;
    auto open = note(1, 60, 0);
    open->duration = -1;
    addPart(score, elements(std::move(slur), std::move(open)));
    EXPECT_TRUE(doc->RescaleTicks(480));
    EXPECT_EQ(score.division, 480);
    // Times, lengths and the slur's middle scale by 480 / 192, truncated toward
    // zero (1 tick becomes 2, not 3); an open note's -1 stays as it is.
    const auto scaled = [](int ticks) { return std::to_string(ticks * 480 / 192); };
    // The factor is 2.5: the note goes from 1 to 2, the slur from 3 to 7, its middle from 5 to 12
    // and its length from 7 to 17. The helper multiplies before it divides, as 480 / 192 in whole
    // numbers would give 2.
    EXPECT_THAT(summary(*score.GetPart(1)),
        ::testing::ElementsAre(scaled(1) + " 90 60,80 d-1", scaled(3) + " 1093 " + scaled(5) + " d" + scaled(7)));
    // A score already at the target division is accepted and reported as a success.
    EXPECT_TRUE(doc->RescaleTicks(480));
    EXPECT_EQ(score.division, 480);
}

// Not every division other than 480 is rescaled: 96 is brought to 480 on opening, while 384 stays
// as the file has it.
TEST_F(OpenSave, Division384IsKept)
{
    writeOwnScore("fine.tnc", 384);
    auto doc = makeFileDocument();
    ASSERT_TRUE(doc->OnOpenDocument(folder / "fine.tnc"));
    EXPECT_EQ(doc->GetScore().division, 384);
}

// The octave reaches from lowestKey to eleven keys above it. Where expected equals key, the
// function must also report that it changed nothing.
struct KeySymbolCase {
    const char* name;
    int key;
    int lowestKey;
    int pitchOffset;
    int expected;
};

class KeySymbols : public ::testing::TestWithParam<KeySymbolCase> {};

TEST_P(KeySymbols, AreBroughtIntoTheBandsFirstOctave)
{
    CMIDItrack part;
    part.pitchOffset = GetParam().pitchOffset;
    auto symbol = std::make_unique<CMIDIevent>(tn_type::Symbol);
    symbol->text = "key-flat";
    symbol->pos[0].Set(CObjPos::KindNote, GetParam().key, 0, 0, 0, false);
    // The top byte of the reference is kept to show that moving the key leaves it alone. It has to
    // be read here, because the pointer is empty once the symbol has been moved into the part.
    const std::int32_t kindByte = symbol->pos[0].ref & static_cast<std::int32_t>(0xFF000000u);
    part.InsertAt(0, std::move(symbol));
    EXPECT_EQ(BringKeySymbolsIntoOctave(part, GetParam().lowestKey), GetParam().expected != GetParam().key);
    EXPECT_EQ(part.GetAt(0)->pos[0].GetRefOffset(), GetParam().expected);
    EXPECT_EQ(part.GetAt(0)->pos[0].ref & static_cast<std::int32_t>(0xFF000000u), kindByte);
}

// With lowestKey 60 the octave is 60 to 71: 82 goes down by 12 to 70, and 46 goes up by 24 to 70.
// With a pitch offset of -12 the key 82 counts as 70, which is inside already, so it stays 82.
INSTANTIATE_TEST_SUITE_P(Files, KeySymbols,
    ::testing::Values(KeySymbolCase{"OctaveAbove", 82, 60, 0, 70}, KeySymbolCase{"Below", 46, 60, 0, 70},
        KeySymbolCase{"AlreadyInside", 65, 60, 0, 65}, KeySymbolCase{"PitchOffset", 82, 60, -12, 82}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace doc_test
