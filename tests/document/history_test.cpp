/*
 * Checks the score history of a CTirvonDoc: the text form of its snapshots, stepping back through
 * them, carrying them in a saved file, and the timed backup that feeds them. A typical test opens
 * a score, edits it, calls AutoSave with a made-up clock value in milliseconds and compares
 * snapshots, score bytes and files. The first edit keeps the state before it as a base snapshot;
 * the next backup that is written files that base and then the present state. The clock values
 * matter, because a changed document is written only when enough time has passed since its last
 * backup.
 */
#include "files_fixture.h"

#include "document/doc_history_codec.h"
#include "document/string_ids.h"
#include "model/element_views.h"

#include <gmock/gmock.h>

namespace doc_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Looks in part 1 only. The type test must stay ahead of AsNote, since && then keeps elements of
// other types from being viewed as notes.
int notesOfKey(CTirvonDoc& doc, int key)
{
    const auto& elements = doc.GetPart(1)->GetElements();
    return static_cast<int>(std::count_if(elements.begin(), elements.end(),
        [key](const auto& e) { return e->type == tn_type::Note && AsNote(*e).Key() == key; }));
}

// --- base64 ----------------------------------------------------------------------

struct Base64Case {
    const char* name;
    std::string text;
    std::optional<std::string> bytes; // none: refused
};

class Base64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64, DecodesOrRefuses)
{
    // The vector starts with a stray 9 so that a decoder which appends, or gives up without
    // clearing, is caught: after a refusal and after empty text alike it must end up empty.
    std::vector<std::uint8_t> bytes{9};
    EXPECT_EQ(Base64Decode(GetParam().text, bytes), GetParam().bytes.has_value());
    EXPECT_EQ(asText(bytes), GetParam().bytes.value_or(""));
    // Only accepted texts are encoded again: Zm8= gives fo, and fo must give Zm8= with its fill
    // character.
    if (GetParam().bytes) {
        const std::string& plain = *GetParam().bytes;
        EXPECT_EQ(Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size())),
            GetParam().text);
    }
}

// In AllBits the characters +/8A have the values 62, 63, 60 and 0, which join to the bytes FB FF
// 00. Its expected string is given the length 3, as the zero byte would otherwise end it after
// two. The refused rows cover a length that is no multiple of four, fill characters in the wrong
// place and a character outside the alphabet.
INSTANTIATE_TEST_SUITE_P(History, Base64,
    ::testing::Values(Base64Case{"Empty", "", ""}, Base64Case{"OneByte", "Zg==", "f"},
        Base64Case{"TwoBytes", "Zm8=", "fo"}, Base64Case{"ThreeBytes", "Zm9v", "foo"},
        Base64Case{"AllBits", "+/8A", std::string("\xFB\xFF\x00", 3)},
        Base64Case{"FiveCharacters", "Zm9vY", std::nullopt}, Base64Case{"FillFirst", "=m9v", std::nullopt},
        Base64Case{"FillSecond", "Z=9v", std::nullopt}, Base64Case{"FillThirdOnly", "Zm=v", std::nullopt},
        Base64Case{"OutsideAlphabet", "Zm9*", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// --- snapshots -------------------------------------------------------------------

class History : public FilesFixture {
protected:
    // Returns a reference into the document, so a test that compares against an earlier history
    // must copy it before it calls anything that changes the history.
    static const std::vector<std::string>& historyOf(const CTirvonDoc& doc) { return doc.GetHistory().GetSnapshots(); }

    std::string snapshot(CTirvonDoc& doc)
    {
        std::string text;
        EXPECT_TRUE(doc.GetHistory().MakeSnapshot(text));
        return text;
    }

    // A document with `count` backups in its history, each of another state.
    std::unique_ptr<CTirvonDoc> withHistory(int count)
    {
        auto doc = openOwnScore();
        // The ticks are 200 seconds apart, beyond the 120-second wait, so every round writes, and
        // each round edits with another key: 40, 41 and so on. The first backup files the opened
        // state as well, so a count of 2 leaves 3 snapshots.
        for (int i = 0; i < count; ++i) {
            edit(*doc, 40 + i);
            EXPECT_TRUE(doc->AutoSave(static_cast<std::uint32_t>((i + 1) * 200000)));
        }
        return doc;
    }

    // An untitled, edited document of two parts whose backup went to the
    // user data folder.
    std::unique_ptr<CTirvonDoc> untitledWithABackup()
    {
        // The document gets no path name, which is what sends its backup to auto_save.mid in the
        // user data folder.
        auto doc = makeFileDocument();
        addPart(doc->GetScore());
        addPart(doc->GetScore());
        settle(*doc);
        edit(*doc);
        EXPECT_TRUE(doc->AutoSave(300000));
        return doc;
    }
};

TEST_F(History, RestoringGivesBackTheExactBytesOfThatState)
{
    auto doc = openOwnScore();
    const std::string before = scoreBytes(*doc);
    const std::string text = snapshot(*doc);
    // The number after the version is the length of the score bytes before compression. The
    // damaged cases further down tamper with it.
    EXPECT_THAT(text, ::testing::StartsWith("1:" + std::to_string(before.size()) + ":"));
    edit(*doc);
    ASSERT_NE(scoreBytes(*doc), before);
    // Restoring counts as one more change, so the counter goes on from here instead of returning
    // to its earlier value. The undo and redo texts must be empty afterwards: no step made on the
    // discarded state survives.
    const int counter = doc->GetChangeCounter();

    ASSERT_TRUE(doc->RestoreSnapshot(text));
    EXPECT_EQ(scoreBytes(*doc), before);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), counter + 1);
    EXPECT_EQ(doc->GetTemplateCode(), "DEF");
    EXPECT_EQ(doc->GetUndoText(), "");
    EXPECT_EQ(doc->GetRedoText(), "");
}

TEST_F(History, SnapshotsAreCompressed)
{
    auto doc = openOwnScore();
    doc->BeginAction(str::InsertStep, "Notes", "");
    // 400 notes at equal distances, with keys cycling through 60 to 71, repeat themselves enough
    // to compress well. Base64 adds a third, so a text below a quarter of the score bytes needs a
    // stream below about 3/16 of them.
    for (int i = 0; i < 400; ++i)
        doc->InsertEvent(1, note(960 + i * 120, 60 + i % 12, 120));
    const std::string text = snapshot(*doc);
    EXPECT_LT(text.size() * 4, scoreBytes(*doc).size());
}

// The lambdas in the table capture nothing, so they convert to the plain function pointer kept
// here.
struct DamagedCase {
    const char* name;
    // Changes a valid snapshot text.
    std::string (*damage)(const std::string& valid);
};

// Takes its parameter through WithParamInterface, because History already brings the testing::Test
// base that TestWithParam would add a second time.
class DamagedSnapshot : public History, public ::testing::WithParamInterface<DamagedCase> {};

std::string payloadOf(const std::string& text)
{
    // The search starts at index 2, just past the version and its colon, and so finds the second
    // colon: 1:57:abcd gives abcd.
    return text.substr(text.find(':', 2) + 1);
}

TEST_P(DamagedSnapshot, IsRefusedWithAMessageChangingNothing)
{
    auto doc = openOwnScore();
    // The snapshot is taken before the edit, so it describes an earlier state. If it were accepted
    // after all, the score bytes, the counter and the undo text would show it.
    const std::string damaged = GetParam().damage(snapshot(*doc));
    edit(*doc);
    const std::string before = scoreBytes(*doc);
    const int counter = doc->GetChangeCounter();
    EXPECT_FALSE(doc->RestoreSnapshot(damaged));
    EXPECT_EQ(scoreBytes(*doc), before);
    EXPECT_EQ(doc->GetChangeCounter(), counter);
    EXPECT_NE(doc->GetUndoText(), "");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("damaged"));
}

// The rows fail at different stages. FiveCharacterPayload is no valid base64. StreamCut takes off
// 8 characters, two whole base64 groups, so the rest still decodes and the stream itself must be
// found incomplete. LengthOneShort and LengthOneLong keep the stream whole, so only the comparison
// with the declared length can catch them. NotAScore is properly encoded and fails when its bytes
// are read as a score.
INSTANTIATE_TEST_SUITE_P(History, DamagedSnapshot,
    ::testing::Values(DamagedCase{"Version2", [](const std::string& t) { return "2" + t.substr(1); }},
        DamagedCase{"LengthZero", [](const std::string& t) { return "1:0:" + payloadOf(t); }},
        DamagedCase{"LengthAboveLimit", [](const std::string& t) { return "1:268435457:" + payloadOf(t); }},
        DamagedCase{"LengthOneShort",
            [](const std::string& t) {
                // Reads the digits between the colons: in 1:57:abcd the second colon is at index
                // 4, so two characters from index 2 give 57, and 56 is written back.
                const long long length = std::stoll(t.substr(2, t.find(':', 2) - 2));
                return "1:" + std::to_string(length - 1) + ":" + payloadOf(t);
            }},
        DamagedCase{"LengthOneLong",
            [](const std::string& t) {
                const long long length = std::stoll(t.substr(2, t.find(':', 2) - 2));
                return "1:" + std::to_string(length + 1) + ":" + payloadOf(t);
            }},
        DamagedCase{"FiveCharacterPayload",
            [](const std::string& t) { return t.substr(0, t.find(':', 2) + 1) + "eJwDA"; }},
        DamagedCase{"StreamCut", [](const std::string& t) { return t.substr(0, t.size() - 8); }},
        DamagedCase{"StreamChanged",
            [](const std::string& t) {
                // Puts another letter of the base64 alphabet in the middle, so the text still
                // decodes and the damage lies in the stream. Choosing between A and B makes sure
                // that the character really changes.
                std::string changed = t;
                char& c = changed[changed.size() / 2];
                c = c == 'A' ? 'B' : 'A';
                return changed;
            }},
        DamagedCase{"NoSecondColon", [](const std::string&) { return std::string("1:1234"); }},
        DamagedCase{"NoVersion", [](const std::string& t) { return t.substr(1); }},
        DamagedCase{"NotAScore",
            [](const std::string&) {
                const std::string plain = "not a score";
                return *EncodeSnapshotImage(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()),
                    plain.size()));
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, StepBackSkipsTheNewestWhenItIsThePresentState)
{
    auto doc = withHistory(2);
    // The history holds: the state as opened, after edit 1, after edit 2.
    ASSERT_EQ(historyOf(*doc).size(), 3u);
    const std::vector<std::string> history = historyOf(*doc);
    EXPECT_EQ(historyOf(*doc).back(), snapshot(*doc));
    EXPECT_EQ(doc->GetUndoText(), "Insert Note ");

    // The newest entry equals the present state, so restoring it would change nothing. It is
    // dropped, history[1] is restored and taken out as well, and only history[0] is left.
    ASSERT_TRUE(doc->StepBack());
    EXPECT_EQ(snapshot(*doc), history[1]);
    EXPECT_EQ(historyOf(*doc), std::vector<std::string>{history[0]});
    // Restoring has cleared the undo steps, yet a snapshot remains to go back to, and the undo
    // text names that instead.
    EXPECT_EQ(doc->GetUndoText(), "autosave snapshot");

    // The newest differs from the present state now: it is the target.
    ASSERT_TRUE(doc->UndoOrStepBack());
    EXPECT_EQ(snapshot(*doc), history[0]);
    EXPECT_TRUE(historyOf(*doc).empty());
    EXPECT_FALSE(doc->StepBack());
    EXPECT_EQ(doc->GetUndoText(), "");
}

TEST_F(History, StepBackWithoutItsTemplateChangesNothingAndSaysSo)
{
    auto doc = withHistory(1);
    const std::string present = scoreBytes(*doc);
    const std::vector<std::string> history = historyOf(*doc);
    ASSERT_EQ(history.size(), 2u);
    // Both files go, so neither the template the score names nor default.tnt is there to apply.
    // The refusal must come before anything is touched: score, history and the current undo step
    // all have to remain.
    for (const char* name : {"DEF.tnt", "default.tnt"})
        ASSERT_TRUE(std::filesystem::remove(userData / "Templates" / name));

    EXPECT_FALSE(doc->StepBack());
    EXPECT_EQ(scoreBytes(*doc), present);
    EXPECT_EQ(historyOf(*doc), history);
    EXPECT_NE(doc->GetUndoManager().GetCurrent(), nullptr);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("template \"DEF\" cannot be applied"));
}

TEST_F(History, StepBackOverADamagedTemplateReportsItOnce)
{
    auto doc = withHistory(1);
    writeBytes(userData / "Templates" / "DEF.tnt", "damaged");
    // Unlike a missing template, a damaged one does not stop the step back; the user is told and
    // the snapshot is restored.
    ASSERT_TRUE(doc->StepBack());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("not a Tirvonote template"));
}

TEST_F(History, UndoOrStepBackUndoesTheCurrentStepFirst)
{
    auto doc = withHistory(1);
    // withHistory(1) edits with key 40, so a count of 0 for key 90 shows that this very edit was
    // undone. While an undo step exists it goes before the snapshots, and the history keeps its
    // size.
    edit(*doc, 90);
    const std::size_t kept = historyOf(*doc).size();
    ASSERT_TRUE(doc->UndoOrStepBack());
    EXPECT_EQ(historyOf(*doc).size(), kept);
    EXPECT_EQ(notesOfKey(*doc, 90), 0);
}

// --- the history in the file -------------------------------------------------------

TEST_F(History, ComesBackInOrderAfterSaveAndReopen)
{
    auto doc = withHistory(2);
    const std::vector<std::string> history = historyOf(*doc);
    ASSERT_TRUE(doc->OnFileSave());
    auto reopened = makeFileDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(folder / "song.tnc"));
    EXPECT_EQ(historyOf(*reopened), history);
    // In the file the snapshots are HistorySnapshot elements of part 0. Opening must have moved
    // them all out of the part and into the history.
    for (const auto& e : reopened->GetPart(0)->GetElements())
        EXPECT_NE(e->type, tn_type::HistorySnapshot);
    // Writing leaves the document's part 0 as it was.
    for (const auto& e : doc->GetPart(0)->GetElements())
        EXPECT_NE(e->type, tn_type::HistorySnapshot);
}

TEST_F(History, ElementsAreFiledBySequenceAndTheNewestSixteenKept)
{
    auto doc = makeFileDocument();
    std::vector<std::unique_ptr<CMIDIevent>> stored;
    const auto add = [&stored](const std::string& text, std::optional<int> sequence) {
        auto e = element(tn_type::HistorySnapshot, 0, {}, text);
        e->attributes["history.version"] = "1";
        // Without a sequence the attribute is left out entirely, and such an element is filed in
        // slot 0.
        if (sequence)
            e->SetAttrInt("history.sequence", *sequence);
        stored.push_back(std::move(e));
    };
    // By sequence, a, b and c take the slots 0, 1 and 2. The number 40 and the fourteen -1 entries
    // fit no slot and follow in part order: late, x00 to x13. The empty text is dropped. That
    // makes 18, so a and b go and c comes first.
    add("c", 2);
    add("a", std::nullopt);
    add("b", 1);
    add("late", 40);
    add("", 3);
    for (int i = 0; i < 14; ++i)
        add((i < 10 ? "x0" : "x") + std::to_string(i), -1);
    addPart(doc->GetScore(), std::move(stored));
    doc->GetHistory().ExtractSnapshots();
    ASSERT_EQ(historyOf(*doc).size(), 16u);
    // Slots 0 to 2, then the overflow; the two oldest go.
    EXPECT_EQ(historyOf(*doc)[0], "c");
    EXPECT_EQ(historyOf(*doc)[1], "late");
    EXPECT_EQ(historyOf(*doc)[2], "x00");
    EXPECT_EQ(historyOf(*doc).back(), "x13");
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 0);

    auto small = makeFileDocument();
    addPart(small->GetScore(),
        elements(element(tn_type::HistorySnapshot, 0, {}, "c"), element(tn_type::Title, 0, {}, "T")));
    // The number must be set while c is still at index 0, before a is inserted there. With a in
    // slot 0 and c in slot 2, the gap at slot 1 closes up. The title is no snapshot and stays in
    // the part.
    small->GetPart(0)->GetAt(0)->SetAttrInt("history.sequence", 2);
    auto first = element(tn_type::HistorySnapshot, 0, {}, "a");
    small->GetPart(0)->InsertAt(0, std::move(first));
    small->GetHistory().ExtractSnapshots();
    EXPECT_THAT(historyOf(*small), ElementsAre("a", "c"));
    EXPECT_EQ(small->GetPart(0)->GetSize(), 1);
}

// --- autosave ------------------------------------------------------------------------

struct AutosavePathCase {
    const char* name;
    std::string path;
    std::string expected; // "@" for the user data folder's auto_save.mid
};

class AutosavePath : public FilesFixture, public ::testing::WithParamInterface<AutosavePathCase> {};

TEST_P(AutosavePath, IsBesideTheDocumentOrInTheUserDataFolder)
{
    auto doc = makeFileDocument();
    doc->SetPathName(GetParam().path);
    const std::filesystem::path expected
        = GetParam().expected == "@" ? userData / "auto_save.mid" : std::filesystem::path(GetParam().expected);
    EXPECT_EQ(doc->GetAutosavePath(), expected);
    // The overload that is handed a path must agree with the one that uses the document's own
    // path.
    EXPECT_EQ(doc->GetAutosavePath(std::filesystem::path(GetParam().path)), expected);
}

// Names ending in .tnc or .mid get a ~ in front of the file name and keep their folder, if they
// have one. An untitled document and the two MusicXML forms use the user data folder instead; the
// MXL row has its extension in capitals.
INSTANTIATE_TEST_SUITE_P(History, AutosavePath,
    ::testing::Values(AutosavePathCase{"Untitled", "", "@"}, AutosavePathCase{"Named", "/d/a/b.tnc", "/d/a/~b.tnc"},
        AutosavePathCase{"Midi", "/d/song.mid", "/d/~song.mid"}, AutosavePathCase{"MusicXml", "/d/b.musicxml", "@"},
        AutosavePathCase{"Container", "/d/b.MXL", "@"}, AutosavePathCase{"NoFolder", "b.tnc", "~b.tnc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first edit after a write keeps the state before it; the next backup
// files that state in the history before the present one.
TEST_F(History, TheFirstEditKeepsThePreviousStateForTheNextBackup)
{
    auto doc = openOwnScore();
    const std::string before = snapshot(*doc);
    edit(*doc);
    edit(*doc, 41);
    const std::string present = snapshot(*doc);
    // Two edits but only two entries: the state between the first and the second edit is never
    // filed.
    ASSERT_TRUE(doc->AutoSave(500000));
    EXPECT_EQ(historyOf(*doc), (std::vector<std::string>{before, present}));
}

// A disk that fills and empties again: each due tick tries again; the user
// hears of each cause once, and again after a backup went through.
TEST_F(History, AFailingBackupIsToldOncePerCauseAndTriedAtEveryTick)
{
    auto doc = openOwnScore();
    std::string cause = "No space left on device";
    int attempts = 0;
    SDocFileServices services = fileServices();
    // The lambda reads cause by reference, so the test fills and empties the disk by assigning to
    // it between ticks.
    services.writeFile = [&](const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
        ++attempts;
        if (!cause.empty())
            throw platform::FileError(path, cause);
        WriteFileReplacing(path, bytes);
    };
    doc->SetFileServices(services);
    const auto backupMessages = [&] {
        std::vector<std::string> texts;
        for (const platform::PromptMessage& message : prompts.messages())
            if (message.text.find("backup") != std::string::npos)
                texts.push_back(message.text);
        return texts;
    };
    const std::uint32_t minute = 60000;
    edit(*doc);
    EXPECT_FALSE(doc->AutoSave(10 * minute));
    // These ticks are only 60 seconds apart, below the 120-second wait, and still each one tries:
    // a failed write does not count as the last backup.
    EXPECT_FALSE(doc->AutoSave(11 * minute));
    EXPECT_FALSE(doc->AutoSave(12 * minute));
    EXPECT_EQ(attempts, 3) << "tried again at every tick";
    ASSERT_EQ(backupMessages().size(), 1u);
    EXPECT_THAT(backupMessages()[0], HasSubstr("No space left on device"));
    EXPECT_THAT(backupMessages()[0], HasSubstr((folder / "~song.tnc").string()));

    cause = "Input/output error";
    EXPECT_FALSE(doc->AutoSave(13 * minute));
    ASSERT_EQ(backupMessages().size(), 2u) << "a new cause is told";
    EXPECT_THAT(backupMessages()[1], HasSubstr("Input/output error"));

    cause.clear();
    EXPECT_TRUE(doc->AutoSave(14 * minute));
    EXPECT_TRUE(std::filesystem::exists(folder / "~song.tnc"));
    cause = "Input/output error";
    // The backup at minute 14 left nothing to write, so another edit is needed. Minute 17 is 180
    // seconds later and past the wait.
    edit(*doc, 41);
    EXPECT_FALSE(doc->AutoSave(17 * minute));
    EXPECT_EQ(backupMessages().size(), 3u) << "after a backup, the same cause is news again";
    EXPECT_EQ(attempts, 6);
}

TEST_F(History, BackupRunsOnlyForAChangedDocumentAfter120Seconds)
{
    auto doc = openOwnScore();
    const std::filesystem::path backup = folder / "~song.tnc";
    // Having nothing to write counts as success. The same clock value leads to a backup after the
    // edit below, so this idle call has not started a new wait.
    EXPECT_TRUE(doc->AutoSave(500000));
    EXPECT_FALSE(std::filesystem::exists(backup));

    edit(*doc);
    ASSERT_TRUE(doc->AutoSave(500000));
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(doc->GetHistory().GetLastBackupTime(), 500000u);
    // The backup brings the save point up to the change counter, but the score's own file is still
    // the old one, so the document stays modified.
    EXPECT_EQ(doc->GetSavePoint(), doc->GetChangeCounter());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(std::filesystem::exists(folder / "~song.tnc.tmp"));

    // Unchanged since the backup: nothing to write.
    std::filesystem::remove(backup);
    EXPECT_TRUE(doc->AutoSave(900000));
    EXPECT_FALSE(std::filesystem::exists(backup));

    // The wait runs from the backup at 500000, not from the idle call at 900000: 100 seconds are
    // too few, 121 are enough. A tick that comes too early also returns true.
    edit(*doc, 73);
    EXPECT_TRUE(doc->AutoSave(500000 + 100000));
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_TRUE(doc->AutoSave(500000 + 121000));
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(doc->GetHistory().GetLastBackupTime(), 621000u);
}

TEST_F(History, BackupHoldsTheDocumentAndItsHistory)
{
    auto doc = openOwnScore();
    doc->GetHistory().TakeBaseSnapshot();
    const std::string base = doc->GetHistory().GetBaseSnapshot();
    ASSERT_FALSE(base.empty());
    edit(*doc);
    // A base that is already held is kept, although the score has changed since. Only the backup
    // below uses it up.
    doc->GetHistory().TakeBaseSnapshot();
    EXPECT_EQ(doc->GetHistory().GetBaseSnapshot(), base);
    ASSERT_TRUE(doc->AutoSave(200000));
    EXPECT_EQ(historyOf(*doc), (std::vector<std::string>{base, snapshot(*doc)}));
    EXPECT_TRUE(doc->GetHistory().GetBaseSnapshot().empty());

    auto backup = makeFileDocument();
    ASSERT_TRUE(backup->OnOpenDocument(folder / "~song.tnc"));
    EXPECT_EQ(scoreBytes(*backup), scoreBytes(*doc));
    EXPECT_EQ(historyOf(*backup), historyOf(*doc));
}

TEST_F(History, UntitledBackupGoesToTheUserDataFolder)
{
    auto doc = untitledWithABackup();
    EXPECT_TRUE(std::filesystem::exists(userData / "auto_save.mid"));
    EXPECT_FALSE(std::filesystem::exists(userData / "auto_save.mid.tmp"));
}

TEST_F(History, ClosingDeletesOnlyTheBackupThisRunWrote)
{
    // A backup a crashed run left is not this document's to delete.
    writeBytes(userData / "auto_save.mid", "left by a crash");
    auto untouched = makeFileDocument();
    untouched->DeleteOwnBackup();
    EXPECT_EQ(readBytes(userData / "auto_save.mid"), "left by a crash");

    auto doc = untitledWithABackup();
    // The document's backup has replaced the leftover under the same name, so the file deleted
    // next is its own.
    ASSERT_NE(readBytes(userData / "auto_save.mid"), "left by a crash");
    doc->DeleteOwnBackup();
    EXPECT_FALSE(std::filesystem::exists(userData / "auto_save.mid"));
}

TEST_F(History, BackupKeepsTheNewestSixteen)
{
    // Sixteen backups file seventeen states, so the opened state has already dropped out and
    // before[0] is the state after the first edit.
    auto doc = withHistory(16);
    ASSERT_EQ(historyOf(*doc).size(), 16u);
    const std::vector<std::string> before = historyOf(*doc);
    doc->GetHistory().TakeBaseSnapshot();
    const std::string base = doc->GetHistory().GetBaseSnapshot();
    edit(*doc, 100);
    ASSERT_TRUE(doc->AutoSave(10000000));
    ASSERT_EQ(historyOf(*doc).size(), 16u);
    // The base equals the newest entry already; only the new state is added.
    EXPECT_EQ(base, before.back());
    // One new entry pushes out the oldest, and the others move down by one: 15 goes to 14 and 1
    // goes to 0.
    EXPECT_EQ(historyOf(*doc)[14], before.back());
    EXPECT_EQ(historyOf(*doc)[0], before[1]);
    EXPECT_EQ(historyOf(*doc)[15], snapshot(*doc));
}

TEST_F(History, FailedBackupKeepsTheGoodOneAndTheHistory)
{
    auto doc = withHistory(1);
    const std::filesystem::path backup = folder / "~song.tnc";
    const std::string good = readBytes(backup);
    const std::vector<std::string> history = historyOf(*doc);
    SDocFileServices services = fileServices();
    // Writes a third of the bytes and then throws, like a disk that fills up midway. The sink is
    // destroyed by the exception, and the earlier backup must still be whole with no .tmp file
    // beside it.
    services.writeFile = [](const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
        platform::FileSink sink(path);
        sink.write(bytes.data(), bytes.size() / 3);
        throw platform::FileError(path, "No space left on device");
    };
    doc->SetFileServices(services);
    edit(*doc, 80);
    const int savePoint = doc->GetSavePoint();
    EXPECT_FALSE(doc->AutoSave(5000000));
    EXPECT_EQ(readBytes(backup), good);
    EXPECT_EQ(historyOf(*doc), history);
    EXPECT_EQ(doc->GetSavePoint(), savePoint);
    EXPECT_FALSE(std::filesystem::exists(folder / "~song.tnc.tmp"));
    ASSERT_EQ(prompts.messages().size(), 1u) << "the user hears why there is no backup";
    EXPECT_THAT(prompts.messages()[0].text, HasSubstr("No space left on device"));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
}

TEST_F(History, SuccessfulSaveDeletesTheAutosaveFiles)
{
    auto doc = untitledWithABackup();
    ASSERT_TRUE(std::filesystem::exists(userData / "auto_save.mid"));
    // The save moves the document from untitled to new.tnc, so two places have to be cleared: the
    // user data folder and the backup name beside the new file.
    writeBytes(folder / "~new.tnc", "stale");
    ASSERT_TRUE(doc->DoSave(folder / "new.tnc"));
    EXPECT_FALSE(std::filesystem::exists(userData / "auto_save.mid"));
    EXPECT_FALSE(std::filesystem::exists(folder / "~new.tnc"));

    edit(*doc, 75);
    ASSERT_TRUE(doc->AutoSave(900000));
    ASSERT_TRUE(std::filesystem::exists(folder / "~new.tnc"));
    writeBytes(folder / "~other.tnc", "stale");
    ASSERT_TRUE(doc->DoSave(folder / "other.tnc"));
    EXPECT_FALSE(std::filesystem::exists(folder / "~new.tnc"));
    EXPECT_FALSE(std::filesystem::exists(folder / "~other.tnc"));
    EXPECT_TRUE(doc->GetHistory().GetBaseSnapshot().empty());
}

} // namespace
} // namespace doc_test
