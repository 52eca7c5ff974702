// Pastes, bulk note changes and their undo and redo on scores that hold what
// makes the edits' bookkeeping hard: template elements in the global part,
// part settings inside the fragment, overlapping, open and long notes, texts
// without a channel, stems and notes that normalising rewrites. Each row
// checks a digest of everything the edit leaves: the written document, every
// part's settings and the document-wide state. The digests were taken from
// the edits as they were when every insertion normalised its whole part and
// every change of the global part rescanned it, and taken again when a
// written note whose end is not set yet got its note-off at the song's end,
// and again when the next stroke of its key ended it earlier.
#include "doc_fixture.h"

#include "document/string_ids.h"

namespace {

using namespace doc_test;

// The digest of the score as buildScore makes it, which undoing gives back.
constexpr std::uint64_t kBuilt = 0xb8557b845823e448ull;

std::unique_ptr<CMIDIevent> partInfo(int time, int leftHand, int band, int channel)
{
    return element(tn_type::PartInfo, time, {leftHand, band, 0, channel + 1, 1});
}

std::unique_ptr<CMIDIevent> stem(int time, int side)
{
    return element(tn_type::Stem, time, {0, 0, 0, 0, 0, side});
}

// Part 0 with template tempo and meter, the document's own tempo after them,
// a title and a staff setup; part 1 with settings, overlapping and open
// notes, a long note and texts; part 2 with other settings and a stem.
void buildScore(CTirvonDoc& doc)
{
    CMIDIfile& score = doc.GetScore();
    score.division = 480;
    addPart(score,
        elements(atLevel(element(tn_type::Tempo, 0, {500000}), 1), atLevel(element(tn_type::TimeSig, 0, {4, 2}), 1),
            element(tn_type::Tempo, 0, {600000}), element(tn_type::Title, 0, {}, "Etude"),
            element(tn_type::TimeSig, 1920, {3, 2}), element(tn_type::Text, 2400, {}, "rit.")));
    addPart(score,
        elements(element(tn_type::Name, 0, {}, "Right"), partInfo(0, 0, 1, 2), note(0, 60, 960), note(240, 60, 480),
            note(480, 64, -1), note(960, 67, 0), note(1200, 60, 3000), note(1440, 62, 240),
            element(tn_type::Text, 1440, {}, "dolce"), note(1920, 64, 240), note(2160, 65, 240),
            note(2400, 60, 240), note(2880, 72, 480)));
    addPart(score,
        elements(element(tn_type::Name, 0, {}, "Left"), partInfo(0, 1, 0, 3), note(0, 48, 1920), stem(480, 1),
            note(960, 50, 240), note(960, 50, 480), note(1920, 43, -1), element(tn_type::Text, 2000, {}, "pp")));
    settle(doc);
}

std::uint64_t fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The written document, every part's settings and the state part 0 defines.
std::uint64_t digest(CTirvonDoc& doc)
{
    const std::vector<std::uint8_t> bytes = doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument);
    std::string state(bytes.begin(), bytes.end());
    state += scoreText(doc.GetScore());
    for (const auto& part : doc.GetScore().parts) {
        state += "|" + part->name + " " + std::to_string(part->band) + " " + std::to_string(part->channel) + " "
            + std::to_string(part->program) + " " + std::to_string(part->pitchOffset) + " "
            + std::to_string(part->leftHand) + " " + std::to_string(part->active) + " " + std::to_string(part->end);
        for (const auto& e : part->GetElements())
            state += " " + std::to_string(e->type) + "/" + std::to_string(e->channel);
    }
    state += "|" + doc.GetTitleTexts().title + " " + std::to_string(doc.GetProfileMap().size());
    return fnv1a(state);
}

struct Digests {
    std::uint64_t edited;
    std::uint64_t undone;
    std::uint64_t redone;
};

class BulkEdit : public DocFixture {
protected:
    std::unique_ptr<CTirvonDoc> scoreDocument()
    {
        auto doc = makeDocument();
        buildScore(*doc);
        return doc;
    }

    // Runs the edit as one step, then undoes and redoes it.
    template <typename Edit>
    Digests digestsOf(Edit edit)
    {
        auto doc = scoreDocument();
        edit(*doc);
        Digests digests{digest(*doc), 0, 0};
        doc->Undo();
        digests.undone = digest(*doc);
        doc->Redo();
        digests.redone = digest(*doc);
        return digests;
    }

    // A paste of a fragment of `source` chosen by `select`, at `tick` into
    // `part` (-1: the fragment's own parts).
    template <typename Select>
    Digests pasteDigests(Select select, int tick, int part)
    {
        return digestsOf([&](CTirvonDoc& doc) {
            auto source = scoreDocument();
            select(*source);
            auto fragment = source->ReadClipboardBlock(source->GetClipboard().WriteBlock());
            ASSERT_NE(fragment, nullptr);
            doc.BeginAction(str::PasteStep);
            ASSERT_TRUE(doc.Paste(fragment.get(), tick, part));
        });
    }
};

void expectDigests(const Digests& actual, const Digests& expected)
{
    EXPECT_EQ(actual.edited, expected.edited) << "after the edit";
    EXPECT_EQ(actual.undone, expected.undone) << "after undo";
    EXPECT_EQ(actual.redone, expected.redone) << "after redo";
}

TEST_F(BulkEdit, PastingAWholeScoreKeepsWhatEveryInsertionOnceGave)
{
    const auto all = [](CTirvonDoc& doc) { doc.Select(-1, -1, false, true); };
    // Into the middle, where the pasted notes meet sounding and open ones.
    expectDigests(pasteDigests(all, 1000, -1), {0x38aaec8850843225ull, kBuilt, 0x38aaec8850843225ull});
    // At the end, and at tick 0 over the template elements.
    expectDigests(pasteDigests(all, 3360, -1), {0xa3ce8396368b9c13ull, kBuilt, 0xa3ce8396368b9c13ull});
    expectDigests(pasteDigests(all, 0, -1), {0xfe9fdd507161170aull, kBuilt, 0xfe9fdd507161170aull});
}

TEST_F(BulkEdit, PastingARangeOrElementsKeepsWhatEveryInsertionOnceGave)
{
    const auto range = [](CTirvonDoc& doc) { doc.SelectRange(0, 1920, false); };
    expectDigests(pasteDigests(range, 1200, -1), {0x94549d76217fbedeull, kBuilt, 0x94549d76217fbedeull});
    // The notes of part 1 into part 2, over its long and open notes.
    const auto notesOfPart1 = [](CTirvonDoc& doc) {
        for (int i = 0; i < doc.GetPart(1)->GetSize(); ++i)
            doc.Select(1, i, false, true);
    };
    expectDigests(pasteDigests(notesOfPart1, 480, 2),
        {0xf15b250dfd41c8aaull, 0x1febea113e62ea6aull, 0xf15b250dfd41c8aaull});
    // Elements of two parts, matched by index.
    const auto spread = [](CTirvonDoc& doc) {
        doc.Select(1, 4, false, true);
        doc.Select(2, 3, false, true);
        doc.Select(0, 2, false, true);
    };
    expectDigests(pasteDigests(spread, 2000, -1), {0x8e73c50b393d91e1ull, kBuilt, 0x8e73c50b393d91e1ull});
}

TEST_F(BulkEdit, PastingIntoAPartThatSetsTheCopyrightKeepsWhatEveryInsertionOnceGave)
{
    const auto withCopyrights = [this]() {
        auto doc = scoreDocument();
        doc->GetPart(0)->Add(AddMode::Insert, element(tn_type::Copyright, 0, {}, "(c) Global"));
        doc->GetPart(1)->Add(AddMode::Insert, element(tn_type::Copyright, 0, {}, "(c) Right"));
        settle(*doc);
        return doc;
    };
    auto doc = withCopyrights();
    auto source = withCopyrights();
    source->Select(-1, -1, false, true);
    auto fragment = source->ReadClipboardBlock(source->GetClipboard().WriteBlock());
    ASSERT_NE(fragment, nullptr);
    doc->BeginAction(str::PasteStep);
    ASSERT_TRUE(doc->Paste(fragment.get(), 1000, -1));
    EXPECT_EQ(doc->GetTitleTexts().copyright, "(c) Right");
    EXPECT_EQ(digest(*doc), 14122451865619068862ull);
}

TEST_F(BulkEdit, ChangingTheSelectedNotesKeepsWhatEveryInsertionOnceGave)
{
    auto model = note(0, 70, 120, 33);
    const auto change = [&model](bool all, int mask) {
        return [&model, all, mask](CTirvonDoc& doc) {
            if (all) {
                doc.Select(-1, -1, false, true);
            } else {
                for (const int i : {2, 4, 6})
                    doc.Select(1, i, false, true);
                doc.Select(2, 2, false, true);
            }
            ASSERT_TRUE(doc.ChangeSelectedNotes(*model, mask));
        };
    };
    expectDigests(digestsOf(change(true, 0x02)), {0xb1ff09e2386e757bull, kBuilt, 0xb1ff09e2386e757bull});
    expectDigests(digestsOf(change(true, 0x09)), {0x3fd61b508ee598f8ull, kBuilt, 0x3fd61b508ee598f8ull});
    expectDigests(digestsOf(change(false, 0x0F)), {0x5db0752f03272907ull, kBuilt, 0x5db0752f03272907ull});
}

TEST_F(BulkEdit, ChangingManyNotesInOnePassKeepsWhatEveryInsertionOnceGave)
{
    // A long part, with equal notes at one tick and open notes: the change of
    // every other note runs in one pass over the part.
    const auto longScore = [this] {
        auto doc = makeDocument();
        CMIDIfile& score = doc->GetScore();
        score.division = 480;
        addPart(score, elements(element(tn_type::Tempo, 0, {500000})));
        CMIDItrack& part = addPart(score, elements(element(tn_type::Name, 0, {}, "Long"), partInfo(0, 0, 0, 1)));
        for (int i = 0; i < 150; ++i) {
            part.Add(AddMode::Insert, note(i * 240, 60 + i % 5, i % 7 == 0 ? -1 : 480));
            if (i % 3 == 0)
                part.Add(AddMode::Insert, note(i * 240, 60 + i % 5, 240));
        }
        settle(*doc);
        return doc;
    };
    auto model = note(0, 70, 120, 33);
    auto doc = longScore();
    const CMIDItrack& part = *doc->GetPart(1);
    for (int i = 0; i < part.GetSize(); i += 2)
        doc->Select(1, i, false, true);
    ASSERT_TRUE(doc->ChangeSelectedNotes(*model, 0x08)); // the duration alone: copies equal to notes left as they were
    const std::uint64_t edited = digest(*doc);
    doc->Undo();
    EXPECT_EQ(digest(*doc), digest(*longScore()));
    doc->Redo();
    EXPECT_EQ(digest(*doc), edited);
    EXPECT_EQ(edited, 0x8b47084c6fd057b5ull) << "the digest the note-by-note change gives";
}

// Parts 1..n, each with a PartInfo element putting it on `bands[i - 1]`;
// a band of 10 or more is the first of two PartInfo elements of the part,
// the band less 10 and then the band of the part before.
std::unique_ptr<CTirvonDoc> partsOnBands(std::unique_ptr<CTirvonDoc> doc, const std::vector<int>& bands)
{
    CMIDIfile& score = doc->GetScore();
    addPart(score, elements(element(tn_type::Tempo, 0, {500000})));
    int previous = 0;
    for (const int band : bands) {
        CMIDItrack& part = addPart(score, elements(partInfo(0, 0, band % 10, 0), note(0, 60, 480)));
        if (band >= 10)
            part.Add(AddMode::Insert, partInfo(960, 0, previous, 0));
        previous = band % 10;
    }
    settle(*doc);
    return doc;
}

// Every part back on band 0 with only part 1 active, as a stale state the
// PartInfo elements then correct part by part.
void unsettle(CTirvonDoc& doc)
{
    for (int p = 1; p < doc.GetScore().GetPartCount(); ++p) {
        doc.GetPart(p)->band = 0;
        doc.GetPart(p)->active = p == 1 ? 1 : 0;
    }
}

std::string bandsAndActive(const CTirvonDoc& doc)
{
    std::string text;
    for (const auto& part : doc.GetScore().parts)
        text += std::to_string(part->band) + (part->active != 0 ? "* " : " ");
    return text;
}

TEST_F(BulkEdit, PartSettingsTakenPartByPartCheckTheBandsAsAFullCheckAfterEachWould)
{
    for (const std::vector<int>& bands :
        {std::vector<int>{1, 1, 0}, {2, 1, 2, 0, 1, 7}, {0, 0, 0}, {1, 2, 1, 2}, {-1, 1, -3, 1}, {1, 12, 0, 11},
            {2, 10, 11, 10}}) {
        // Undoing a change of part 0 takes every part's settings again.
        auto undone = partsOnBands(makeDocument(), bands);
        undone->BeginAction(str::PasteStep);
        undone->InsertEvent(0, element(tn_type::Tempo, 960, {400000}));
        unsettle(*undone);
        ASSERT_TRUE(undone->Undo());

        // The same, each PartInfo followed by the check over every part.
        auto reference = partsOnBands(makeDocument(), bands);
        unsettle(*reference);
        for (int p = 1; p < reference->GetScore().GetPartCount(); ++p) {
            for (int i = 0; i < reference->GetPart(p)->GetSize(); ++i) {
                if (reference->GetEvent(p, i)->type == tn_type::PartInfo)
                    reference->NormalizeEvent(*reference->GetEvent(p, i), p, i);
            }
        }

        EXPECT_EQ(bandsAndActive(*undone), bandsAndActive(*reference)) << ::testing::PrintToString(bands);
    }
}

// A music part holding a copyright, as many MIDI files have: inserting into
// that part sets the document's copyright from it again, also when the
// global part or another part set it since.
TEST_F(BulkEdit, AnInsertionTakesUpWhatItsPartSetsForTheDocument)
{
    auto doc = makeDocument();
    CMIDIfile& score = doc->GetScore();
    addPart(score, elements(element(tn_type::Copyright, 0, {}, "(c) Global")));
    addPart(score, elements(element(tn_type::Copyright, 0, {}, "(c) One"), note(0, 60, 480)));
    addPart(score, elements(element(tn_type::Copyright, 0, {}, "(c) Two"), note(0, 48, 480)));
    addPart(score, elements(note(0, 36, 480)));
    settle(*doc);
    EXPECT_EQ(doc->GetTitleTexts().copyright, "(c) Two");

    doc->BeginAction(str::PasteStep);
    doc->InsertNote(1, note(960, 62, 480));
    EXPECT_EQ(doc->GetTitleTexts().copyright, "(c) One");
    doc->InsertEvent(0, element(tn_type::Tempo, 960, {400000}));
    EXPECT_EQ(doc->GetTitleTexts().copyright, "(c) Global");
    doc->InsertNote(3, note(960, 38, 480));
    EXPECT_EQ(doc->GetTitleTexts().copyright, "(c) Global");
    doc->InsertNote(2, note(960, 50, 480));
    EXPECT_EQ(doc->GetTitleTexts().copyright, "(c) Two");
}

} // namespace
