/*
 * Tests a selection's way through the clipboard: a document writes it as a block of five header
 * words and a score file, another reads the block back as a fragment document, and Paste merges
 * that fragment into the score. The documents of a test share the in-memory clipboard that the
 * fixture holds. Parameterised cases compare the block, the fragment and the merged score with
 * fixed values; others feed in damaged blocks, fragments that do not fit, rich and plain text, and
 * an unreachable clipboard. BeginAction comes before Paste, so that one Undo takes back the whole
 * paste.
 */
#include "doc_fixture.h"

#include "document/string_ids.h"
#include "model/element_views.h"
#include "model/text_edit.h"
#include "platform/clipboard.h"
#include "platform/string_table.h"

#include <array>
#include <climits>
#include <functional>

namespace {

using namespace doc_test;
using Status = CTirvonDoc::ClipboardStatus;

using Bytes = std::vector<std::uint8_t>;

// Writes each value as four bytes, lowest first, whatever the byte order of the machine: 0x0103
// becomes 03 01 00 00.
template <typename Words>
Bytes words(const Words& values)
{
    Bytes out;
    for (const std::uint32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return out;
}

// The first argument is taken by value and extended, so the caller's own vector stays as it was.
Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The view carries its length, so zero bytes inside the text are copied too.
Bytes bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Part 0: tempo and meter at the start, a text at 1920. Part 1 "Right" and
// part 2 "Left" with notes.
void buildSource(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    addPart(score,
        elements(element(tn_type::Tempo, 0, {7, 161, 32}), element(tn_type::TimeSig, 0, {4, 2}),
            element(tn_type::Text, 1920, {}, "Coda")));
    // The note at 3840 starts exactly where the range 1920 to 3840 ends, and is missing from that
    // range's fragment: the end tick is exclusive. It sounds until 3840 + 480 = 4320, the end that
    // the header of the whole score gives.
    addPart(score,
        elements(element(tn_type::Name, 0, {}, "Right"), note(0, 60, 480), note(960, 62, 480), note(1920, 64, 480),
            note(2400, 65, 240), note(3840, 67, 480)));
    addPart(score,
        elements(element(tn_type::Name, 0, {}, "Left"), note(960, 48, 480), note(1200, 50, 240),
            note(2880, 52, 960)));
    settle(doc);
}

// Three music parts with a note each and a tempo in part 0.
void buildTarget(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    addPart(score, elements(element(tn_type::Tempo, 0, {7, 161, 32})));
    addPart(score, elements(element(tn_type::Name, 0, {}, "One"), note(0, 72, 7680)));
    addPart(score, elements(element(tn_type::Name, 0, {}, "Two"), note(7680, 74, 480)));
    // The note at 100 sounds until 580, so a note of key 48 pasted at tick 0 for 480 ticks
    // overlaps it. The one at 8000 lies clear of that paste and has to stay.
    addPart(score, elements(element(tn_type::Name, 0, {}, "Three"), note(100, 48, 480), note(8000, 55, 480)));
    settle(doc);
}

// Gives the index of the first note with this start and key. A missing note throws instead of
// giving -1, because Select takes -1 as the whole part and the test would go on with another kind
// of selection.
int indexOf(CTirvonDoc& doc, int part, int time, int key)
{
    const auto& list = doc.GetPart(part)->GetElements();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->type == tn_type::Note && list[i]->time == time && AsNote(*list[i]).Key() == key)
            return static_cast<int>(i);
    }
    throw std::logic_error("no such note");
}

// The clipboard belongs to the fixture and not to a document, so a block can be copied from one
// document, outlive it and be pasted into another.
class Clipboard : public DocFixture {
protected:
    platform::MemoryClipboard clipboard;

    // Hides the base fixture's function of the same name in order to attach the shared clipboard.
    // Without a build function the document comes back with no parts added here.
    std::unique_ptr<CTirvonDoc> makeDocument(void (*build)(CTirvonDoc&) = nullptr)
    {
        auto doc = DocFixture::makeDocument();
        doc->SetClipboard(&clipboard);
        if (build != nullptr)
            build(*doc);
        return doc;
    }

    // Puts raw bytes on the clipboard under the score format, as another program could, so that a
    // test can offer blocks CopySelection would not write. The placing itself counts as one change
    // of the clipboard.
    void placeBlock(const Bytes& block)
    {
        clipboard.placeForeign({{std::string(CDocClipboard::FormatName), block}});
    }

    // Pastes what the clipboard holds as one step and checks that undoing
    // it gives back the document's exact bytes.
    bool pasteAndCheckUndo(CTirvonDoc& doc, int tick, int part)
    {
        // The bytes are taken before the step begins and again after the paste, so undo and redo
        // are each compared with a whole written document. The last call is Redo, which leaves the
        // paste in place for the caller's own checks.
        const Bytes before = doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument);
        std::unique_ptr<CTirvonDoc> fragment = doc.ReadClipboard();
        doc.BeginAction(str::PasteStep);
        const bool pasted = doc.Paste(fragment.get(), tick, part);
        const Bytes after = doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument);
        doc.Undo();
        EXPECT_EQ(doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument), before) << "undo of the paste";
        doc.Redo();
        EXPECT_EQ(doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument), after) << "redo of the paste";
        return pasted;
    }
};

// --- copying ------------------------------------------------------------------

struct CopyCase {
    // One way of selecting and the block it has to give. The header words are the header's size in
    // bytes, a reserved word, the selection mode (1 all, 2 parts, 3 elements, 4 range), and the
    // start and end ticks.
    const char* name;
    std::function<void(CTirvonDoc&)> select;
    std::array<std::uint32_t, 5> header;
    int writeMode;
    const char* fragment; // the block read back, part by part
};

// GoogleTest finds this overload by the argument's type and uses it to show a parameter; without
// it a failure would print the struct's raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardCopy : public Clipboard, public ::testing::WithParamInterface<CopyCase> {};

// Checks the block in two pieces, the 20 header bytes and the score file after them, and then
// reads it back to see that the notes, the selection mode and the range survive the trip.
TEST_P(ClipboardCopy, WritesTheHeaderAndTheSelectionAsAScore)
{
    auto doc = makeDocument(buildSource);
    GetParam().select(*doc);
    ASSERT_TRUE(doc->CopySelection());

    const Bytes block = clipboard.storedBytes(CDocClipboard::FormatName);
    ASSERT_GE(block.size(), 20u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 20), words(GetParam().header));
    int start = 0;
    int end = 0;
    doc->GetSelection(&start, &end);
    // WriteToBytes is given a mode and no ticks, so the range reaches it through these two fields.
    // They have to be set before the expected bytes are written.
    doc->GetScore().rangeStart = start;
    doc->GetScore().rangeEnd = end;
    EXPECT_EQ(Bytes(block.begin() + 20, block.end()), doc->GetScore().WriteToBytes(GetParam().writeMode));

    const auto fragment = doc->ReadClipboardBlock(block);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(scoreText(fragment->GetScore()), GetParam().fragment);
    int fragmentStart = 0;
    int fragmentEnd = 0;
    EXPECT_EQ(fragment->GetSelection(&fragmentStart, &fragmentEnd), doc->GetSelection());
    EXPECT_EQ(fragmentStart, start);
    EXPECT_EQ(fragmentEnd, end);
}

// Whole parts bring part 0 along, though just part 2 was selected. Single elements leave parts 0
// and 1 empty but present, so that a note keeps its part number. A range shifts times to its
// start: the note at 2880 is written at 2880 - 1920 = 960.
INSTANTIATE_TEST_SUITE_P(Modes, ClipboardCopy,
    ::testing::Values(
        CopyCase{"All", [](CTirvonDoc& doc) { doc.Select(-1, -1, false, true); }, {20, 0, 1, 0, 4320},
            CMIDIfile::WriteDocument,
            "0 51 7,161,32\n0 58 4,2,24,8\n1920 01 'Coda'\n--\n"
            "0 03 'Right'\n0 90 60,80 d480\n960 90 62,80 d480\n1920 90 64,80 d480\n2400 90 65,80 d240\n"
            "3840 90 67,80 d480\n--\n"
            "0 03 'Left'\n960 90 48,80 d480\n1200 90 50,80 d240\n2880 90 52,80 d960\n--\n"},
        CopyCase{"Parts", [](CTirvonDoc& doc) { doc.Select(2, -1, false, true); }, {20, 0, 2, 0, 0},
            CMIDIfile::WriteSelectedParts,
            "0 51 7,161,32\n0 58 4,2,24,8\n1920 01 'Coda'\n--\n"
            "0 03 'Left'\n960 90 48,80 d480\n1200 90 50,80 d240\n2880 90 52,80 d960\n--\n"},
        CopyCase{"Elements",
            [](CTirvonDoc& doc) {
                doc.Select(2, indexOf(doc, 2, 960, 48), false, true);
                doc.Select(2, indexOf(doc, 2, 1200, 50), false, true);
            },
            {20, 0, 3, 0, 0}, CMIDIfile::WriteSelectedElements, "--\n--\n960 90 48,80 d480\n1200 90 50,80 d240\n--\n"},
        CopyCase{"Range", [](CTirvonDoc& doc) { doc.SelectRange(1920, 3840, false); }, {20, 0, 4, 1920, 3840},
            CMIDIfile::WriteTimeRange,
            // Times relative to the range's start.
            "0 01 'Coda'\n--\n0 90 64,80 d480\n480 90 65,80 d240\n--\n960 90 52,80 d960\n--\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clipboard, CopyingWithNothingSelectedLeavesTheClipboardAlone)
{
    auto doc = makeDocument(buildSource);
    clipboard.placeForeign({{std::string(platform::ClipboardText), bytes("other")}});
    EXPECT_FALSE(doc->CopySelection());
    // The one change counted is the placing of the foreign text above; a copy that emptied the
    // clipboard before finding nothing selected would show here.
    EXPECT_EQ(clipboard.changeCount(), 1);
    EXPECT_EQ(clipboard.storedBytes(platform::ClipboardText), bytes("other"));
}

TEST_F(Clipboard, TheBlockStaysOnTheClipboardWhenItsDocumentCloses)
{
    {
        // The inner scope destroys the source document before the target is made, so the paste can
        // rely on nothing but the bytes on the clipboard.
        auto source = makeDocument(buildSource);
        source->Select(2, -1, false, true);
        ASSERT_TRUE(source->CopySelection());
    }
    auto target = makeDocument(buildTarget);
    ASSERT_TRUE(target->CanPaste());
    EXPECT_TRUE(pasteAndCheckUndo(*target, 0, -1));
    // The target has parts 0 to 3, so the copied part is appended as part 4.
    EXPECT_EQ(target->GetPart(4)->name, "Left");
}

// Bytes 4 to 7 are the second header word. Filling them with another value must change neither the
// score read nor its selection mode.
TEST_F(Clipboard, TheReservedWordIsNotRead)
{
    auto doc = makeDocument(buildSource);
    doc->SelectRange(1920, 3840, false);
    Bytes block = doc->GetClipboard().WriteBlock();
    const auto plain = doc->ReadClipboardBlock(block);
    std::fill(block.begin() + 4, block.begin() + 8, std::uint8_t{0xA5});
    const auto marked = doc->ReadClipboardBlock(block);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(scoreText(marked->GetScore()), scoreText(plain->GetScore()));
    EXPECT_EQ(marked->GetSelection(), tn_select::Range);
}

// --- pasting a score fragment ------------------------------------------------

struct PasteCase {
    // One paste: how the source is built and selected, how the target is built, and where the
    // fragment goes. A part of -1 leaves the elements in the parts they have in the fragment;
    // `result` is the whole target afterwards.
    const char* name;
    void (*source)(CTirvonDoc&);
    std::function<void(CTirvonDoc&)> select;
    void (*target)(CTirvonDoc&);
    int tick;
    int part;
    const char* result;
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Part 0 with a tempo; part 1 "One", part 2 "Two": the source's shape.
void buildSameShape(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    addPart(score, elements(element(tn_type::Tempo, 0, {7, 161, 32})));
    addPart(score, elements(element(tn_type::Name, 0, {}, "One"), note(0, 72, 7680)));
    addPart(score, elements(element(tn_type::Name, 0, {}, "Two"), note(7680, 74, 480)));
    settle(doc);
}

// A meter and one part with two notes, at division 240.
void buildTwoParts(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    // Half the division of the other scores, so pasting into them doubles times and durations:
    // pasted at 1920, the note at 240 lasting 120 lands at 1920 + 480 = 2400 and lasts 240.
    score.division = 240;
    addPart(score, elements(element(tn_type::TimeSig, 0, {3, 2})));
    addPart(score, elements(element(tn_type::Name, 0, {}, "Solo"), note(0, 60, 240), note(240, 62, 120)));
    settle(doc);
}

class ClipboardPaste : public Clipboard, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(ClipboardPaste, MergesTheFragmentAsOneStep)
{
    auto source = makeDocument(GetParam().source);
    GetParam().select(*source);
    ASSERT_TRUE(source->CopySelection());
    auto target = makeDocument(GetParam().target);
    // Gives the target a selection of its own first, so that None at the end shows that pasting
    // cleared it and that undo and redo did not bring it back.
    target->Select(1, 0, false, true);

    EXPECT_TRUE(pasteAndCheckUndo(*target, GetParam().tick, GetParam().part));
    EXPECT_EQ(scoreText(target->GetScore()), GetParam().result);
    EXPECT_EQ(target->GetSelection(), tn_select::None);
}

// A range opens a gap of its own length, 3840 - 1920 = 1920, so the target's note at 7680 moves to
// 9600. Elements open none: the earliest lands on the tick and the others keep their distance.
// Whole parts are appended with their times unchanged, while the elements of part 0 move by the
// tick, the text at 1920 pasted at 960 going to 2880.
INSTANTIATE_TEST_SUITE_P(Modes, ClipboardPaste,
    ::testing::Values(
        PasteCase{"RangeInsertsItsLengthInEveryPart", buildSource,
            [](CTirvonDoc& doc) { doc.SelectRange(1920, 3840, false); }, buildSameShape, 7680, -1,
            "0 51 7,161,32\n7680 01 'Coda'\n--\n"
            "0 03 'One'\n0 90 72,80 d7680\n7680 90 64,80 d480\n8160 90 65,80 d240\n--\n"
            "0 03 'Two'\n8640 90 52,80 d960\n9600 90 74,80 d480\n--\n"},
        PasteCase{"ElementsOfOnePartGoIntoTheGivenPart", buildSource,
            [](CTirvonDoc& doc) {
                // The earlier note starts at 960 and is pasted at 0, so the one at 1200 lands at
                // 1200 - 960 = 240.
                doc.Select(2, indexOf(doc, 2, 960, 48), false, true);
                doc.Select(2, indexOf(doc, 2, 1200, 50), false, true);
            },
            buildTarget, 0, 3,
            // The note of key 48 at 100 lies under the pasted one and goes.
            "0 51 7,161,32\n--\n0 03 'One'\n0 90 72,80 d7680\n--\n0 03 'Two'\n7680 90 74,80 d480\n--\n"
            "0 03 'Three'\n0 90 48,80 d480\n240 90 50,80 d240\n8000 90 55,80 d480\n--\n"},
        PasteCase{"ElementsOfSeveralPartsKeepTheirDistance", buildSource,
            [](CTirvonDoc& doc) {
                // The two notes lie 960 ticks apart in different parts. Pasted at 480 into part 1,
                // the first lands there and the second in the next part, at 1440.
                doc.Select(1, indexOf(doc, 1, 1920, 64), false, true);
                doc.Select(2, indexOf(doc, 2, 2880, 52), false, true);
            },
            buildSameShape, 480, 1,
            "0 51 7,161,32\n--\n0 03 'One'\n0 90 72,80 d7680\n480 90 64,80 d480\n--\n"
            "0 03 'Two'\n1440 90 52,80 d960\n7680 90 74,80 d480\n--\n"},
        PasteCase{"AllIntoMorePartsAddsTheParts", buildTwoParts,
            [](CTirvonDoc& doc) { doc.Select(-1, -1, false, true); }, buildTarget, 1920, -1,
            // Part 1 comes as a new part, at the target's division.
            "0 51 7,161,32\n1920 58 3,2,24,8\n--\n0 03 'One'\n0 90 72,80 d7680\n--\n"
            "0 03 'Two'\n7680 90 74,80 d480\n--\n0 03 'Three'\n100 90 48,80 d480\n8000 90 55,80 d480\n--\n"
            "1920 03 'Solo'\n1920 90 60,80 d480\n2400 90 62,80 d240\n--\n"},
        PasteCase{"PartsAreAppendedKeepingTheirTimes", buildSource,
            [](CTirvonDoc& doc) { doc.Select(2, -1, false, true); }, buildTarget, 960, -1,
            "0 51 7,161,32\n960 51 7,161,32\n960 58 4,2,24,8\n2880 01 'Coda'\n--\n"
            "0 03 'One'\n0 90 72,80 d7680\n--\n0 03 'Two'\n7680 90 74,80 d480\n--\n"
            "0 03 'Three'\n100 90 48,80 d480\n8000 90 55,80 d480\n--\n"
            "0 03 'Left'\n960 90 48,80 d480\n1200 90 50,80 d240\n2880 90 52,80 d960\n--\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- damaged and refused fragments -------------------------------------------

// A score file of one part holding `events` (delta-timed MIDI events).
Bytes smf(std::uint16_t parts, std::string_view events, std::uint32_t declaredLength = 0)
{
    // The length is given because the literal holds zero bytes, at the first of which a plain C
    // string would end.
    Bytes file = bytes(std::string_view("MThd\0\0\0\6\0\1", 10));
    file.push_back(static_cast<std::uint8_t>(parts >> 8));
    file.push_back(static_cast<std::uint8_t>(parts));
    // The division, high byte first: 0x01E0 is 480.
    file.push_back(0x01);
    file.push_back(0xE0);
    if (parts == 0)
        return file;
    // A declared length other than 0 is written in place of the true one, which lets a case claim
    // more bytes than follow. Zero means the size of `events`.
    const std::uint32_t length = declaredLength != 0 ? declaredLength : static_cast<std::uint32_t>(events.size());
    file = concat(file, bytes("MTrk"));
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<std::uint8_t>(length >> shift));
    return concat(file, bytes(events));
}

// The explicit length is needed since the first byte is zero: without it the view would be empty.
const std::string_view kNoteEvents("\0\x90\x3C\x40\x83\x60\x80\x3C\0\0\xFF\x2F\0", 13);

// The block is made by a function, so it is built when the case runs. The status defaults to
// Damaged, and a case names another one when its block is readable.
struct BlockCase {
    const char* name;
    std::function<Bytes()> block;
    Status status = Status::Damaged;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes withHeader(std::initializer_list<std::uint32_t> header, const Bytes& body)
{
    return concat(words(std::vector<std::uint32_t>(header)), body);
}

class ClipboardBlock : public Clipboard, public ::testing::WithParamInterface<BlockCase> {};

// The status starts as Nothing, which no case expects, so the reader has to set it. Besides giving
// no document, a damaged block must leave the score's bytes and the clipboard alone and show no
// message.
TEST_P(ClipboardBlock, ADamagedBlockGivesNoDocumentAndChangesNothing)
{
    auto doc = makeDocument(buildTarget);
    const Bytes before = doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    placeBlock(GetParam().block());

    Status status = Status::Nothing;
    EXPECT_EQ(doc->ReadClipboard(&status) != nullptr, GetParam().status == Status::Read);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument), before);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(clipboard.changeCount(), 1);
}

// Each damaged case spoils one thing in the intact block. Mode 5 is one past the last mode, and
// 0x0103 has a valid low byte, so the whole word has to be compared. A range start of 0xFFFFFFFF
// is -1 when read as a signed tick.
INSTANTIATE_TEST_SUITE_P(Blocks, ClipboardBlock,
    ::testing::Values(
        BlockCase{"Intact", [] { return withHeader({20, 0, 1, 0, 0}, smf(1, kNoteEvents)); }, Status::Read},
        BlockCase{"Empty", [] { return Bytes{}; }},
        BlockCase{"ShorterThanItsHeader", [] { return words(std::vector<std::uint32_t>{20, 0, 1, 0}); }},
        BlockCase{"HeaderSize16", [] { return withHeader({16, 0, 1, 0, 0}, smf(1, kNoteEvents)); }},
        BlockCase{"HeaderSize24", [] { return withHeader({24, 0, 1, 0, 0}, smf(1, kNoteEvents)); }},
        BlockCase{"UnknownMode", [] { return withHeader({20, 0, 5, 0, 0}, smf(1, kNoteEvents)); }},
        BlockCase{"ModeWithHighBytes", [] { return withHeader({20, 0, 0x0103, 0, 0}, smf(1, kNoteEvents)); }},
        BlockCase{"RangeBackwards", [] { return withHeader({20, 0, 4, 3840, 1920}, smf(1, kNoteEvents)); }},
        BlockCase{"RangeBeforeTheStart",
            [] { return withHeader({20, 0, 4, 0xFFFFFFFF, 1920}, smf(1, kNoteEvents)); }},
        BlockCase{"NotAScore", [] { return withHeader({20, 0, 1, 0, 0}, bytes("Tirvonote")); }},
        BlockCase{"ScoreWithoutParts", [] { return withHeader({20, 0, 1, 0, 0}, smf(0, "")); }},
        BlockCase{"TruncatedBody",
            [] {
                Bytes block = withHeader({20, 0, 1, 0, 0}, smf(1, kNoteEvents));
                // Cuts four of the 13 event bytes while the chunk still declares 13, so its data
                // ends early.
                block.resize(block.size() - 4);
                return block;
            }},
        BlockCase{"HugeChunkLength", [] { return withHeader({20, 0, 1, 0, 0}, smf(1, kNoteEvents, 0xFFFFFFF0)); }},
        BlockCase{"HugeMetaLength",
            [] {
                // The literal is split because a, b and c are hex digits and would otherwise be
                // read as part of the last escape. The event claims far more bytes than the three
                // that follow.
                return withHeader({20, 0, 1, 0, 0}, smf(1, std::string_view("\0\xFF\x01\xFF\xFF\xFF\x7F" "abc", 10)));
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refusal has to come before anything is merged: the pastes share one open step, and the
// score's bytes are compared once after all of them, so a partial merge by one would show at the
// end.
TEST_F(Clipboard, FragmentsThatCannotBeMergedAreRefusedWhole)
{
    auto target = makeDocument(buildTarget);
    const Bytes before = target->GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    auto source = makeDocument(buildSource);
    source->Select(2, indexOf(*source, 2, 960, 48), false, true);
    const Bytes twoNotes = source->GetClipboard().WriteBlock();
    source->SelectRange(1920, 3840, false);
    Bytes range = source->GetClipboard().WriteBlock();
    // The fragment returned here is a temporary that lives until the end of the statement using
    // it, long enough for the Paste call that takes its raw pointer.
    const auto fragment = [&](const Bytes& block) { return target->ReadClipboardBlock(block); };

    target->BeginAction(str::PasteStep);
    EXPECT_FALSE(target->Paste(nullptr, 0, -1));
    EXPECT_FALSE(target->Paste(target.get(), 0, -1));
    EXPECT_FALSE(target->Paste(fragment(twoNotes).get(), 0, 9)) << "no part 9";
    // A score file holds ticks up to 0x0FFFFFFF; the note lasts 480.
    EXPECT_FALSE(target->Paste(fragment(twoNotes).get(), 0x0FFFFFFF - 479, 1)) << "past the last tick";
    // INT_MAX plus the note's length does not fit an int, so the limit has to hold without the sum
    // wrapping round to a negative tick.
    EXPECT_FALSE(target->Paste(fragment(twoNotes).get(), INT_MAX, 1)) << "past the last tick";
    // The range's length would push the target's notes past the last tick.
    std::fill(range.begin() + 16, range.begin() + 20, std::uint8_t{0x7F});
    // Bytes 16 to 19 are the range's end, now 0x7F7F7F7F. The start is still 1920, so the range is
    // in order and its length alone is too great.
    EXPECT_FALSE(target->Paste(fragment(range).get(), 0, -1));
    EXPECT_FALSE(target->Paste(fragment(withHeader({20, 0, 0, 0, 0}, smf(1, kNoteEvents))).get(), 0, -1))
        << "nothing selected";

    // At division 1 a tick becomes 480: 5000000 ticks do not fit.
    auto coarse = makeDocument();
    // 5000000 * 480 is 2400000000, more than a 32-bit int holds as well as past the last tick.
    coarse->GetScore().division = 1;
    addPart(coarse->GetScore(), elements(note(5000000, 60, 1)));
    coarse->Select(-1, -1, false, true);
    EXPECT_FALSE(target->Paste(fragment(coarse->GetClipboard().WriteBlock()).get(), 0, -1));

    EXPECT_EQ(target->GetScore().WriteToBytes(CMIDIfile::WriteDocument), before);
}

// The gap opens at 1920, before the target's note at 7680, which therefore moves to 7680 + 960 =
// 8640. The source's unscaled 480 ticks would put it at 8160.
TEST_F(Clipboard, ARangeAtAnotherDivisionInsertsItsScaledLength)
{
    auto source = makeDocument(buildTwoParts);
    source->SelectRange(0, 480, false);
    ASSERT_TRUE(source->CopySelection());
    auto target = makeDocument(buildSameShape);
    EXPECT_TRUE(pasteAndCheckUndo(*target, 1920, -1));
    // 480 ticks at division 240 are 960 at 480.
    EXPECT_EQ(summary(*target->GetPart(2)), (std::vector<std::string>{"0 03 'Two'", "8640 90 74,80 d480"}));
}

TEST_F(Clipboard, HistorySnapshotsOfTheSourceStayBehind)
{
    auto source = makeDocument(buildSource);
    source->BeginAction(str::PasteStep);
    source->InsertEvent(0, element(tn_type::HistorySnapshot, 1920, {}, "older state"));
    source->SelectRange(0, 3840, false);
    ASSERT_TRUE(source->CopySelection());
    auto target = makeDocument(buildSameShape);
    const auto fragment = target->ReadClipboard();
    ASSERT_NE(fragment, nullptr);
    // Copying does carry the snapshot, third in part 0 after the tempo and the meter. It is the
    // paste that leaves it out, as the target's elements below show.
    EXPECT_EQ(summary(*fragment->GetPart(0))[2], "1920 10A2 'older state'");

    EXPECT_TRUE(pasteAndCheckUndo(*target, 0, -1));
    // The range from the start brings part 0's settings along; the target's
    // own tempo moves with the inserted time.
    EXPECT_EQ(summary(*target->GetPart(0)),
        (std::vector<std::string>{"0 51 7,161,32", "0 58 4,2,24,8", "1920 01 'Coda'", "3840 51 7,161,32"}));
}

// --- rich text and plain text -------------------------------------------------

TEST_F(Clipboard, RichTextBecomesATextElementInPartZero)
{
    // Rich and plain text are offered together, and the rich one is what has to be read.
    clipboard.placeForeign(
        {{std::string(platform::ClipboardRichText), bytes("{\\rtf1\\ansi {\\b Allegro} ma non troppo\\par}")},
        {std::string(platform::ClipboardText), bytes("plain")}});
    auto doc = makeDocument(buildTarget);

    Status status = Status::Nothing;
    auto fragment = doc->ReadClipboard(&status);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(status, Status::Read);
    EXPECT_EQ(fragment->GetSelection(), tn_select::Parts);
    ASSERT_EQ(fragment->GetScore().GetPartCount(), 1);
    ASSERT_EQ(fragment->GetPart(0)->GetSize(), 1);
    CMIDIevent& text = *fragment->GetPart(0)->GetAt(0);
    EXPECT_EQ(summary(text), "0 1091 10000,5000,1");
    // The element's own values hold no text; the words are in the extra data kept under the rich
    // text type, so the cast has to succeed before they can be compared. The closing \par is read
    // as a line break.
    const auto* edit = dynamic_cast<CED_TextEdit*>(text.GetExtraData(tn_type::RichText));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetPlainText(), "Allegro ma non troppo\n");

    doc->BeginAction(str::PasteStep);
    // Part 2 is asked for, yet the text goes into part 0, where it is found at index 1, after the
    // target's tempo.
    ASSERT_TRUE(doc->Paste(fragment.get(), 960, 2));
    const CMIDIevent* pasted = doc->GetEvent(0, 1);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(summary(*pasted), "960 1091 10000,5000,1");
}

TEST_F(Clipboard, PlainTextBecomesATextOfItsFirstBytesWithTabsAsSpaces)
{
    // Other programs' text is Unicode: "é" comes as Windows-1252 0xE9.
    std::string text = "caf\xC3\xA9\tbar\t";
    // Makes the text longer than an element takes: 20000 bytes of UTF-8 become 19999 characters,
    // as the accented letter shrinks from two bytes to one, and the first 16383 of them are kept.
    text.resize(20000, 'x');
    clipboard.placeForeign({{std::string(platform::ClipboardText), bytes(text)}});
    auto doc = makeDocument(buildTarget);
    ASSERT_TRUE(doc->CanPaste());

    auto fragment = doc->ReadClipboard();
    ASSERT_NE(fragment, nullptr);
    const CMIDIevent& element = *fragment->GetPart(0)->GetAt(0);
    EXPECT_EQ(element.type, tn_type::Text);
    ASSERT_EQ(element.text.size(), 16383u);
    EXPECT_EQ(element.text.substr(0, 10), "caf\xE9 bar x");

    // This reads the clipboard a second time and pastes that new fragment, so `element` still
    // refers to the first one, which is left untouched.
    EXPECT_TRUE(pasteAndCheckUndo(*doc, 480, -1));
    EXPECT_EQ(doc->GetEvent(0, 1)->text, element.text);
    EXPECT_EQ(doc->GetEvent(0, 1)->time, 480);
}

// What the clipboard offers: format names, with "score" standing for a
// block of the whole source score.
struct OfferCase {
    // CanPaste and the reading are given separate expectations because they can differ for the
    // same offer.
    const char* name;
    std::vector<std::pair<const char*, const char*>> formats;
    bool canPaste;
    Status status;
    int parts; // of the clipboard document
};

void PrintTo(const OfferCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardOffer : public Clipboard, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ClipboardOffer, DecidesWhatIsPasted)
{
    auto source = makeDocument(buildSource);
    // Selects the whole score, so a block written from it holds three parts; text gives a fragment
    // of one, and the part count therefore tells which format was used.
    source->Select(-1, -1, false, true);
    std::vector<platform::ClipboardFormat> offered;
    for (const auto& [name, content] : GetParam().formats)
        offered.push_back(
            {name, std::string_view(content) == "score" ? source->GetClipboard().WriteBlock() : bytes(content)});
    clipboard.placeForeign(offered);

    auto doc = makeDocument(buildTarget);
    EXPECT_EQ(doc->CanPaste(), GetParam().canPaste);
    // No case expects Damaged, so a status that was never set is noticed.
    Status status = Status::Damaged;
    const auto fragment = doc->ReadClipboard(&status);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(fragment == nullptr ? 0 : fragment->GetScore().GetPartCount(), GetParam().parts);
}

// Rich text alone can be read though CanPaste denies it, and empty plain text passes CanPaste
// though reading finds nothing. The score block wins although it is offered last, so the order of
// the formats does not decide.
INSTANTIATE_TEST_SUITE_P(Formats, ClipboardOffer,
    ::testing::Values(OfferCase{"Nothing", {}, false, Status::Nothing, 0},
        OfferCase{"RichTextAlone", {{"Rich Text Format", "{\\rtf1 x}"}}, false, Status::Read, 1},
        OfferCase{"EmptyRichTextAlone", {{"Rich Text Format", "{\\rtf1 }"}}, false, Status::Nothing, 0},
        OfferCase{"PlainText", {{"Text", "x"}}, true, Status::Read, 1},
        OfferCase{"EmptyPlainText", {{"Text", ""}}, true, Status::Nothing, 0},
        OfferCase{"ScoreBeforeTheOthers", {{"Text", "x"}, {"Rich Text Format", "{\\rtf1 x}"}, {"Tirvonote10", "score"}},
            true, Status::Read, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreachable clipboard must be told apart from an empty one: the status is Unreachable, not
// Nothing, and the user gets a message.
TEST_F(Clipboard, AClipboardThatCannotBeReachedIsReported)
{
    auto doc = makeDocument(buildTarget);
    clipboard.setAvailable(false);
    EXPECT_FALSE(doc->CanPaste());
    Status status = Status::Read;
    EXPECT_EQ(doc->ReadClipboard(&status), nullptr);
    EXPECT_EQ(status, Status::Unreachable);
    // A document with no clipboard set gives no fragment either. The call also leaves out the
    // status pointer, which is optional.
    doc->SetClipboard(nullptr);
    EXPECT_EQ(doc->ReadClipboard(), nullptr);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text, "Cannot attach to clipboard");
}

} // namespace
