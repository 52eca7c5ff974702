/*
 * Checks how a document turns elements of older forms into the current ones. A typical test fills
 * one or two parts, calls NormalizeTrack and compares one line of text per element, written by
 * describe or by the fixture's summary. Some elements are rewritten, some are removed or set
 * fields of the part or document, and repeat markers also add signs, lines and texts to part 0.
 * Converting is no edit by itself, but inside an open action the added elements must belong to
 * that action's undo step.
 */
#include "doc_fixture.h"

#include "document/doc_normalize_rules.h"
#include "document/string_ids.h"
#include "model/element_views.h"
#include "platform/string_table.h"

namespace {

using namespace doc_test;

// "{kind sub offset, x, y}" with "%" after percent offsets.
std::string positionText(const CObjPos& pos)
{
    // The kinds start at -1 for auto, hence the + 1 in the lookup: kind 0 gives note and kind 4
    // gives page. The order of the names must follow the numbers of the kinds.
    static const char* const kKinds[] = {"auto", "note", "sys", "staff", "stem", "page"};
    const auto word = [](std::int32_t w) {
        // The low 24 bits hold the signed offset, and a top byte other than zero marks a
        // percentage. A negative plain offset keeps its top byte clear, so -1100 is printed
        // without a percent sign.
        return std::to_string(CObjPos::Offset24(w)) + ((static_cast<std::uint32_t>(w) >> 24) != 0 ? "%" : "");
    };
    return std::string("{") + kKinds[pos.GetRefKind() + 1] + " " + std::to_string(pos.GetSubOption()) + " "
        + std::to_string(pos.GetRefOffset()) + ", " + word(pos.x) + ", " + word(pos.y) + "}";
}

// The fixture's summary with the profile name and the positions that are set.
std::string describe(const CMIDIevent& e)
{
    std::string text = summary(e, false);
    if (!e.profile.empty())
        text += " prof=" + e.profile;
    for (std::size_t i = 0; i < e.pos.size(); ++i) {
        // Positions equal to a default CObjPos are left out, so an expected line names only what
        // the conversion has set. The index stays visible, as in p0 and p2.
        if (e.pos[i] != CObjPos{})
            text += " p" + std::to_string(i) + "=" + positionText(e.pos[i]);
    }
    if (e.bot != 0)
        text += " bot";
    return text;
}

// Gives the lines in the order in which the part holds its elements, so a test that expects time
// order must sort the part first.
std::vector<std::string> describe(const CMIDItrack& part)
{
    std::vector<std::string> lines;
    for (const auto& e : part.GetElements())
        lines.push_back(describe(*e));
    return lines;
}

// Packs a note key into the single reference word that several old elements carry in their data,
// for use in the table below.
std::int32_t noteReference(int key)
{
    CObjPos pos;
    pos.Set(CObjPos::KindNote, key, 0, 0, 0, false);
    return pos.ref;
}

// One element of an older (or current) form, normalised in part 1.
struct KindCase {
    const char* name;
    std::uint16_t type;
    std::vector<int> data;
    std::string text;
    std::string profile;
    bool leftHand;
    std::vector<std::string> expected; // part 1 afterwards, in part order
};

class NormalizeKind : public DocFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(NormalizeKind, GivesTheCurrentForm)
{
    const KindCase& row = GetParam();
    auto doc = makeDocument();
    // Part 0 stays empty; the element under test goes into part 1.
    addPart(doc->GetScore());
    auto e = std::make_unique<CMIDIevent>(row.type);
    e->time = 960;
    SetDataWords(*e, row.data);
    e->text = row.text;
    e->profile = row.profile;
    CMIDItrack& part = addPart(doc->GetScore(), elements(std::move(e)));
    part.leftHand = row.leftHand ? 1 : 0;

    doc->NormalizeTrack(1);
    // A conversion can move an element or add others, so the part is sorted before the comparison.
    // OldMeterWithoutSignature, for one, goes from 960 to 180.
    part.Sort();
    EXPECT_EQ(describe(part), row.expected);
    // Normalising the current form again changes nothing.
    doc->NormalizeTrack(1);
    part.Sort();
    EXPECT_EQ(describe(part), row.expected);
    EXPECT_FALSE(doc->IsModified());
}

const std::int32_t kNote60 = noteReference(60);

// Several rows can be followed by their numbers. The text boxes store edges: 1100 - 100 and 700 -
// 200 give the size 1000 by 500. PlacedSymbol keeps a note key in the upper half of its first
// word, so 62 << 16 refers to note 62. PageSetup has the first page number in bits 16 and up:
// 0x030402 gives 3. With a top margin of 2500 it yields two Margins elements, the second with 1000
// less at top and bottom. Default margins with page number 1 need no element at all, so nothing is
// left.
INSTANTIATE_TEST_SUITE_P(Elements, NormalizeKind,
    ::testing::Values(
        KindCase{"TextWithOldPlacement", tn_type::Text, {5, 4}, "1", "", false,
            {"960 01 '1' prof=FINGER p0={sys 1 5, 0, 0}"}},
        KindCase{"TextWithUnknownPlacementKind", tn_type::Text, {7, 9}, "x", "", false,
            {"960 01 'x' p0={sys 1 7, 0, 0}"}},
        KindCase{"MeasureNumberText", tn_type::Text, {}, " %m ", "MEASLEFT", false,
            {"960 01 ' %m ' prof=MEASNUMLEFT"}},
        KindCase{"NoteClassBecomesKind", tn_type::Note, {60, 80, 8, 0}, "", "", false, {"960 90 60,80,0,6"}},
        KindCase{"NoteOfCurrentFormStays", tn_type::Note, {60, 80}, "", "", false, {"960 90 60,80"}},
        KindCase{"NoteWithKindKeepsClass", tn_type::Note, {60, 80, 1, 2}, "", "", false, {"960 90 60,80,1,2"}},
        KindCase{"ArticulationLeftHand", tn_old_type::Articulation, {0, 3}, "", "", true,
            {"960 1092 'marcato-l' prof=ARTIC"}},
        KindCase{"ArticulationRightHand", tn_old_type::Articulation, {0, 4}, "", "", false,
            {"960 1092 'stac-r' prof=ARTIC"}},
        KindCase{"ArticulationOther", tn_old_type::Articulation, {0, 9}, "", "", false,
            {"960 1092 'staccato' prof=ARTIC"}},
        KindCase{"SymbolByOldNumber", tn_old_type::Symbol, {kNote60, 0, 3}, "", "", false,
            {"960 1092 'major' p0={note 0 60, 100%, 0%}"}},
        KindCase{"SymbolWithoutGlyphIsText", tn_old_type::Symbol, {kNote60, 8, 1}, "", "", false,
            {"960 01 '8va' prof=INSTR p0={note 0 60, -100%, 0%}"}},
        KindCase{"SymbolFingering", tn_old_type::Symbol, {kNote60, -1, 0}, "3", "", false,
            {"960 01 '3' prof=FINGER p0={note 0 60, 0%, 0%}"}},
        KindCase{"PlacedSymbolOnNote", tn_old_type::PlacedSymbol, {62 << 16, 0, 5}, "", "", false,
            {"960 1092 'major' p0={note 0 62, 100%, 0%}"}},
        KindCase{"PlacedSymbolOnSystem", tn_old_type::PlacedSymbol, {1200, 0, 0}, "", "", false,
            {"960 1092 'major' p0={sys 0 1200, 0%, 0%}"}},
        KindCase{"Slur", tn_old_type::Slur, {kNote60, 5, 64, 300, 480}, "", "", false,
            {"960 1093 300 d480 p0={note 0 60, 0, 0} p1={note 0 64, 0, 0} p2={note 0 5, 0, 0}"}},
        KindCase{"Crescendo", tn_old_type::Crescendo, {62, 1, 0, 240}, "", "", false,
            {"960 1094 1 d240 p0={note 0 62, 0, 0}"}},
        KindCase{"Line", tn_old_type::Line, {kNote60, 67, 0, 0, 960, 2}, "", "", false,
            {"960 1095 2 d960 p0={note 0 60, 0, 0} p1={note 0 67, 0, 0}"}},
        KindCase{"Ornament", tn_old_type::Ornament, {60, 0, 0, 120, 0, 4}, "", "", false,
            {"960 1096 4 d120 p0={note 0 60, 0, 0}"}},
        KindCase{"TextBoxOnPage", tn_old_type::TextBox, {-3, 100, 200, 1100, 700, 2}, "t", "", false,
            {"960 1091 1000,500,1 't' p0={page 2 1, 100, 200}"}},
        KindCase{"TextBoxOnSystem", tn_old_type::TextBox, {4, 100, 200, 1100, 700, 0x10003}, "t", "", false,
            {"960 1091 1000,500,3 't' p0={sys 0 0, -1100, 200}"}},
        KindCase{"StemSideLeftHand", tn_type::Stem, {0, 0, 0, 0, 0, 1}, "", "", true, {"960 10A0 0,0,0,0,0,2"}},
        KindCase{"StemSideRightHand", tn_type::Stem, {0, 0, 0, 0, 0, 1}, "", "", false, {"960 10A0 0,0,0,0,0,3"}},
        KindCase{"ObsoleteIsRemoved", tn_old_type::Obsolete, {1}, "", "", false, {}},
        KindCase{"MarginsOlderForm", tn_type::Margins, {10, 20, 30, 40}, "", "", false, {"960 1097 0,10,20,30,40"}},
        KindCase{"MeasureFormatWithFirstNumber", tn_type::MeasureFormat, {2, 0, -1, 5}, "", "", false,
            {"960 100D 5", "960 1006 2,0,-1"}},
        KindCase{"OldMeterWithoutSignature", tn_old_type::Meter, {3}, "", "", false, {"180 58 4,3"}},
        KindCase{"PageSetupWithDefaultMargins", tn_type::PageSetup, {1500, 2200, 1500, 2200, 0x10000}, "", "", false,
            {}},
        KindCase{"PageSetupWithTopMargin", tn_type::PageSetup, {1500, 2500, 1500, 2200, 0x10000}, "", "", false,
            {"960 1097 0,1500,2500,1500,2200", "960 1097 1,1500,1500,1500,1200"}},
        KindCase{"PageSetupWithPageNumbers", tn_type::PageSetup, {1500, 2200, 1500, 2200, 0x030402}, "- %p -", "",
            false, {"960 109F 3", "960 01 '- %p -' prof=PAGE p0={page 3 0, -1500, -1200}"}}),
    [](const auto& info) { return std::string(info.param.name); });

class Normalize : public DocFixture {
protected:
    // Made anew for each test, as GoogleTest constructs a fixture object per test; it starts
    // without parts.
    std::unique_ptr<CTirvonDoc> doc = makeDocument();
};

TEST_F(Normalize, PartInfoSetsThePartsFields)
{
    addPart(doc->GetScore());
    // Channel and program count from 1 in the element and from 0 in the part, so the two ones at
    // the end become 0. The pitch offset is taken over with its sign.
    CMIDItrack& part = addPart(doc->GetScore(), elements(element(tn_type::PartInfo, 0, {1, 2, -12, 1, 1})));
    doc->NormalizeTrack(1);
    EXPECT_EQ(part.leftHand, 1);
    EXPECT_EQ(part.band, 2);
    EXPECT_EQ(part.pitchOffset, -12);
    EXPECT_EQ(part.channel, 0);
    EXPECT_EQ(part.program, 0);
}

TEST_F(Normalize, OlderPageSetupSetsBothMarginsAndTheFirstPageNumber)
{
    // The margins of the other pages are derived from those of the first: 2500 and 2300 lose 1000
    // each, while 1000 and 1200 stay. The word 0x070000 has 7 above bit 16, the first page number.
    addPart(doc->GetScore(), elements(element(tn_type::PageSetup, 0, {1000, 2500, 1200, 2300, 0x070000})));
    doc->NormalizeTrack(0);
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{1000, 2500, 1200, 2300}));
    EXPECT_EQ(doc->GetOtherPageMargins(), (SPageMargins{1000, 1500, 1200, 1300}));
    EXPECT_EQ(doc->GetFirstPageNumber(), 7);
}

TEST_F(Normalize, OldMeterCopiesTheTimeSignatureAtTheStart)
{
    // At 480 ticks a quarter the old meter's two beats end at 960. The signature is repeated there
    // in full, and the one at 0 receives a fifth value of 1.
    doc->GetScore().division = 480;
    addPart(doc->GetScore(),
        elements(element(tn_type::TimeSig, 0, {3, 2, 24, 8}), element(tn_old_type::Meter, 0, {2})));
    doc->NormalizeTrack(0);
    doc->GetPart(0)->Sort();
    // The count is of beats of the signature's denominator: two quarters.
    EXPECT_EQ(summary(*doc->GetPart(0)), (std::vector<std::string>{"0 58 3,2,24,8,1", "960 58 3,2,24,8"}));
}

TEST_F(Normalize, SupersededElementChangesNothing)
{
    // The values 1 to 4 differ from the default margins, so they would show at once if the element
    // were applied in spite of its superseded bit.
    auto margins = element(tn_type::Margins, 0, {0, 1, 2, 3, 4});
    margins->type |= tn_type::SupersededBit;
    addPart(doc->GetScore());
    CMIDItrack& part = addPart(doc->GetScore(), elements(std::move(margins)));
    doc->NormalizeEvent(*part.GetAt(0), 1, 0);
    EXPECT_EQ(doc->GetFirstPageMargins(), (SPageMargins{1500, 2200, 1500, 2200}));
}

TEST_F(Normalize, UnsupportedStaffSetupWarnsWithTheTemplatesName)
{
    // The template name comes from the Template element in the same part and is shown in capitals:
    // orgel becomes ORGEL.
    addPart(doc->GetScore(),
        elements(element(tn_type::Template, 0, {}, "orgel"), element(tn_type::StaffSetup, 0, {}, "bad")));
    doc->NormalizeTrack(0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Template \"ORGEL\":\n\n" + platform::loadString(str::UnsupportedStaffSetup));
    EXPECT_EQ(prompts.messages()[0].icon, platform::PromptIcon::Warning);
}

TEST_F(Normalize, UnsupportedStaffSetupOfATemplateFileNamesTheFile)
{
    // Without a Template element the name is taken from the .tnt path, without folder and
    // extension and with its letters as they are.
    doc->SetPathName("/home/u/Documents/Tirvonote/Templates/Choir.tnt");
    addPart(doc->GetScore(), elements(element(tn_type::StaffSetup, 0, {}, "bad")));
    doc->NormalizeTrack(0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Template \"Choir\":\n\n" + platform::loadString(str::UnsupportedStaffSetup));
}

TEST_F(Normalize, UnsupportedStaffSetupWithoutANameWarnsPlainly)
{
    // With neither a Template element nor a path name, the message stands alone, without the line
    // that names a template.
    addPart(doc->GetScore(), elements(element(tn_type::StaffSetup, 0, {}, "bad")));
    doc->NormalizeTrack(0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, platform::loadString(str::UnsupportedStaffSetup));
}

// A layout with a measure layout of 3/4 measures at division 480.
class MeasuredLayout final : public CDocLayout {
public:
    // Counts the calls of BuildMeasureLayout, so that a test can tell whether and how often a
    // conversion asked for the measures.
    int builds = 0;
    int GetBandCount() const override { return 1; }
    int GetMainBand() const override { return 0; }
    std::string GetStaffSetup() const override { return "default"; }
    bool SetStaffSetup(std::string_view, double) override { return true; }
    int GetBandLowestKey(int) const override { return 36; }
    int GetFirstMeasureLength() const override { return 1440; }
    void SetMeasureNumberOffset(int) override {}
    int BuildMeasureLayout() override
    {
        ++builds;
        return -1;
    }
    int GetMeasureCount() const override { return 100; }
    SMeasureMeter GetMeasureMeter(int index) const override
    {
        // Measure n starts at n * 1440 and is 3 * 480 ticks long. The marker that convert places
        // at 1920 therefore lies inside measure 1, which runs from 1440 to 2880, and not at its
        // start.
        return SMeasureMeter{index * 1440, 1440, 0, 3, 3, 4, index == 0};
    }
};

class RepeatMarkers : public DocFixture {
protected:
    // Points at the layout that the document owns: null until the factory has run, and valid only
    // while that document lives.
    MeasuredLayout* measured = nullptr;

    std::unique_ptr<CTirvonDoc> makeMeasuredDocument()
    {
        // The factory notes the address before it gives the layout away. It captures the fixture,
        // so the document must not outlive the test.
        SDocServices services{settings, prompts, [this](CTirvonDoc&) {
                                  auto made = std::make_unique<MeasuredLayout>();
                                  measured = made.get();
                                  return made;
                              }};
        auto doc = std::make_unique<CTirvonDoc>(services);
        doc->GetScore().division = 480;
        return doc;
    }

    // Part 0 empty, the marker in part 1; both parts afterwards.
    static std::vector<std::string> convert(CTirvonDoc& doc, const std::string& text)
    {
        // Needs a document without parts, as the two added here must get the indexes 0 and 1.
        // Nothing is sorted, so the lines show the order in which the conversion left the
        // elements; "--" divides the two parts.
        addPart(doc.GetScore());
        addPart(doc.GetScore(), elements(element(tn_type::Marker, 1920, {}, text)));
        doc.NormalizeTrack(1);
        std::vector<std::string> lines = describe(*doc.GetPart(0));
        lines.push_back("--");
        for (const std::string& line : describe(*doc.GetPart(1)))
            lines.push_back(line);
        return lines;
    }
};

TEST_F(RepeatMarkers, RepeatBecomesTheBarLineMarkAndTwoRepeatSigns)
{
    auto doc = makeMeasuredDocument();
    // The marker itself turns into the line element in part 1, while its two signs go to part 0.
    // All three carry the bot flag, which the repeat-start signs in the next test do not.
    EXPECT_EQ(convert(*doc, "repeat"), (std::vector<std::string>{
        "1920 1092 3 'repeat-end' prof=MEASRIGHT bot",
        "1920 1092 3 'repeat-end' prof=MEASLEFT bot",
        "--",
        "1920 1095 3 'repeat' prof=MARKER p0={sys 0 0, 0, 0} p1={sys 1 0, 0, 0} bot",
    }));
}

TEST_F(RepeatMarkers, RepeatStartSignsStandAbove)
{
    auto doc = makeMeasuredDocument();
    EXPECT_EQ(convert(*doc, "repeat-start"), (std::vector<std::string>{
        "1920 1092 3 'repeat-start' prof=MEASRIGHT p0={auto 0 0, 0, 100}",
        "1920 1092 3 'repeat-start' prof=MEASLEFT p0={auto 0 0, 0, 100}",
        "--",
        "1920 1095 3 'repeat-start' prof=MARKER p0={sys 0 0, 0, 0} p1={sys 1 0, 0, 0}",
    }));
}

TEST_F(RepeatMarkers, FirstEndingSpansItsMeasure)
{
    auto doc = makeMeasuredDocument();
    // The line in part 0 starts at the marker's time and is 1440 long, the length of one 3/4
    // measure. The ending's number, cut from the marker text, becomes a text of its own.
    EXPECT_EQ(convert(*doc, "repeat-1"), (std::vector<std::string>{
        "1920 1095 1 d1440 'repeat-1' prof=MARKER p0={sys 1 0, 0, 0} p1={sys 1 0, 0, 0}",
        "1920 01 '1' prof=MEASRIGHT p0={sys 1 0, 0, 400} p1={sys 1 0, 0, 0}",
        "--",
        "1920 1095 3 'repeat-1' prof=MARKER p0={sys 0 0, 0, 0} p1={sys 1 0, 0, 0}",
    }));
    // The length above comes from the measure layout, which has to be built for it, and one build
    // must do for the whole conversion.
    EXPECT_EQ(measured->builds, 1);
}

TEST_F(RepeatMarkers, LaterEndingGivesLinesTextAndRepeatSignsWithoutAnUndoStepOfItsOwn)
{
    auto doc = makeMeasuredDocument();
    // The line of a later ending is 720 long, half a measure of 1440, where that of the first
    // ending has the full length. Two repeat-end signs come with it.
    EXPECT_EQ(convert(*doc, "repeat-3"), (std::vector<std::string>{
        "1920 1095 1 d720 'repeat-3' prof=MARKER p0={sys 1 0, 0, 0} p1={sys 1 0, 0, 0}",
        "1920 1092 'repeat-end' prof=MEASRIGHT",
        "1920 1092 'repeat-end' prof=MEASLEFT",
        "1920 01 '3' prof=MEASRIGHT p0={sys 1 0, 0, 400} p1={sys 1 0, 0, 0}",
        "--",
        "1920 1095 3 'repeat-3' prof=MARKER p0={sys 0 0, 0, 0} p1={sys 1 0, 0, 0}",
    }));
    // As while a file opens: converting is no edit.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoText(), "");
    EXPECT_TRUE(doc->GetHistory().GetBaseSnapshot().empty());
}

TEST_F(RepeatMarkers, WithinAnEditTheAddedElementsJoinItsStep)
{
    auto doc = makeMeasuredDocument();
    doc->BeginAction(str::InsertStep);
    convert(*doc, "repeat-3");
    // The four are the line, the two signs and the text that repeat-3 adds to part 0.
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 4);
    EXPECT_TRUE(doc->IsModified());
    doc->Undo();
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 0) << "undoing the edit takes the added elements out again";
}

TEST_F(RepeatMarkers, SectionWithoutMeasureLayoutUsesHalfAFourFourMeasure)
{
    auto doc = makeDocument();
    doc->GetScore().division = 480;
    // With no measure layout the measure counts as 4/4: four quarters of 480 make 1920, and half
    // of that is the 960 seen here. The signs carry this length too.
    EXPECT_EQ(convert(*doc, "section"), (std::vector<std::string>{
        "1920 1095 1 d960 'section' prof=MARKER p0={sys 1 0, 0, 0} p1={sys 1 0, 0, 0}",
        "1920 1092 1 d960 'repeat-end' prof=MEASRIGHT",
        "1920 1092 1 d960 'repeat-end' prof=MEASLEFT",
        "--",
        "1920 1095 3 'section' prof=MARKER p0={sys 0 0, 0, 0} p1={sys 1 0, 0, 0}",
    }));
}

TEST_F(RepeatMarkers, MarkersInTheGlobalPartAreConvertedOnce)
{
    auto doc = makeMeasuredDocument();
    addPart(doc->GetScore(),
        elements(element(tn_type::Marker, 0, {}, "repeat-2"), element(tn_type::Marker, 960, {}, "repeat")));
    addPart(doc->GetScore());
    settle(*doc);
    // The second run must find nothing left to convert; if it did, the counts below would grow.
    settle(*doc);
    int lines = 0;
    int signs = 0;
    for (const auto& e : doc->GetPart(0)->GetElements()) {
        lines += e->type == tn_type::Line ? 1 : 0;
        signs += e->type == tn_type::Symbol ? 1 : 0;
        EXPECT_NE(e->type, tn_type::Marker);
    }
    // repeat-2 gives two lines, the converted marker and the ending's own, and repeat gives one.
    // Each brings two signs, which makes 3 lines and 4 signs. The text of the ending is not
    // counted.
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(signs, 4);
}

TEST_F(RepeatMarkers, InsideAnOpenStepTheMarkerOpensNone)
{
    auto doc = makeMeasuredDocument();
    addPart(doc->GetScore());
    addPart(doc->GetScore(), elements(element(tn_type::Marker, 0, {}, "repeat")));
    doc->BeginAction(str::TrimSelectionStep);
    doc->NormalizeTrack(1);
    // The step opened before the conversion is still the current one, so a single Undo also takes
    // out the signs added to part 0.
    EXPECT_EQ(doc->GetUndoText(), "Trim selection");
    doc->Undo();
    EXPECT_EQ(doc->GetPart(0)->GetSize(), 0);
}

TEST_F(RepeatMarkers, OtherMarkersStayAndLeaveTheDocumentUnmodified)
{
    auto doc = makeMeasuredDocument();
    // A marker text that is not about repeats or sections keeps its type and adds nothing to part
    // 0, so no line stands before the divider.
    EXPECT_EQ(convert(*doc, "end"), (std::vector<std::string>{"--", "1920 06 'end'"}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetChangeCounter(), 0);
}

} // namespace
