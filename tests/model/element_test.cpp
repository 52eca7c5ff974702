/*
 * Checks the behaviour of a single element: its defaults, copying, attached extra data,
 * attributes, and the musical values packed into its data words. Most groups are tables of cases
 * run through one parameterized test, so a new rule is usually added as a row. Extra data is
 * observed through a recording object that writes counts into a log owned by the test, which tells
 * a hand-over from a release. Several values have two representations, an attribute and a data
 * word or a text and a number, and the tables fix which one wins and what damaged input reads as.
 */
#include "model/element.h"

#include "model/attribute_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The first three values are the ones MIDI itself uses: the note-on status, and the tempo and time
// signature meta events of a standard MIDI file.
constexpr std::uint16_t kNote = 0x90;
constexpr std::uint16_t kTempo = 0x51;
constexpr std::uint16_t kTimeSignature = 0x58;
constexpr std::uint16_t kRichText = 0x1091;
constexpr std::uint16_t kStem = 0x10A0;

// --- defaults --------------------------------------------------------------

void expectDefaults(const CMIDIevent& e)
{
    EXPECT_EQ(e.type, kNote);
    EXPECT_EQ(e.time, 0);
    EXPECT_EQ(e.duration, 0);
    EXPECT_EQ(e.bot, 0);
    EXPECT_EQ(e.channel, -1);
    EXPECT_EQ(e.selected, 0);
    EXPECT_EQ(e.level, 0);
    EXPECT_EQ(e.ndata, 0);
    // The whole array is checked and not just the first ndata words, because ndata is 0 here and a
    // stale word behind it would otherwise go unnoticed.
    for (const std::int32_t word : e.data)
        EXPECT_EQ(word, 0);
    EXPECT_TRUE(e.text.empty());
    EXPECT_TRUE(e.profile.empty());
    for (const CObjPos& p : e.pos)
        EXPECT_EQ(p, CObjPos{});
    EXPECT_TRUE(e.attributes.empty());
    EXPECT_FALSE(e.HasExtraData());
}

// A stand-in for the rich-text editor: its state lives in "rtf" and it
// counts how it is made and released.
struct ExtraLog {
    int created = 0;
    int loaded = 0;
    int released = 0;
    int deleted = 0;
};

// Keeps a reference to the log, so the log must outlive the element that owns this object. The
// tests ensure this by declaring the log first, since locals are destroyed in reverse order.
class RecordingExtra : public CExtraData {
public:
    RecordingExtra(ExtraLog& log, std::string state)
        : log_(log)
        , state_(std::move(state))
    {
    }
    // Counted apart from ReleaseResources, so a test can see that an owner did both, each exactly
    // once.
    ~RecordingExtra() override { ++log_.deleted; }

    void SaveToEvent(CMIDIevent& element) override { element.attributes["rtf"] = state_; }
    void LoadFromEvent(const CMIDIevent& element) override
    {
        ++log_.loaded;
        // Throws if the element has no "rtf" entry, so loading needs a map that was saved before.
        state_ = element.attributes.at("rtf");
    }
    void Create() override { ++log_.created; }
    void ReleaseResources() override { ++log_.released; }

private:
    ExtraLog& log_;
    std::string state_;
};

TEST(ElementDefaults, NewElementIsANoteOnNoChannelAtTickZero)
{
    const CMIDIevent e;
    expectDefaults(e);
}

// The second constructor argument lands in data[0], but ndata stays 0: the word is set without
// being counted as used.
TEST(ElementDefaults, ConstructorSetsTypeAndZeroExtendedData0)
{
    const CMIDIevent e(kTempo, 200);
    EXPECT_EQ(e.type, kTempo);
    EXPECT_EQ(e.data[0], 200);
    EXPECT_EQ(e.ndata, 0);
}

// Each field is first given a value other than its default, including the last data word and the
// last position, so a field that Reset forgets shows up in expectDefaults.
TEST(ElementDefaults, ResetRestoresEveryFieldAndReleasesExtraData)
{
    ExtraLog log;
    CMIDIevent e(0x1007, 3);
    e.time = 480;
    e.duration = -1;
    e.bot = 1;
    e.channel = 4;
    e.selected = 1;
    e.level = 2;
    e.ndata = 11;
    e.data[10] = 9;
    e.text = "T";
    e.profile = "P";
    e.pos[2].Set(CObjPos::KindStem, 0, 1, 5, 5, false);
    e.attributes["grace.note"] = "1";
    e.AttachExtraData(std::make_unique<RecordingExtra>(log, "x"));

    e.Reset();
    expectDefaults(e);
    EXPECT_EQ(log.released, 1);
    EXPECT_EQ(log.deleted, 1);
}

// The inner block ends the element's life before the counts are read; leaving scope must release
// the object as Reset does.
TEST(ElementDefaults, DestructorReleasesExtraData)
{
    ExtraLog log;
    {
        CMIDIevent e(kRichText);
        e.AttachExtraData(std::make_unique<RecordingExtra>(log, "x"));
    }
    EXPECT_EQ(log.released, 1);
    EXPECT_EQ(log.deleted, 1);
}

// --- Assign and Clone ------------------------------------------------------

CMIDIevent& fillSource(CMIDIevent& e)
{
    e.type = kRichText;
    e.time = 960;
    e.duration = 240;
    e.bot = 1;
    e.channel = 3;
    e.selected = 1;
    e.level = 1;
    e.ndata = 2;
    e.data[0] = 7;
    // A negative word, together with the lone 0xE9 byte in the text below, which is not valid
    // UTF-8, shows that copying keeps values as they are without converting them.
    e.data[1] = -8;
    e.text = "caf\xE9";
    e.profile = "TEXT$";
    e.pos[1].Set(CObjPos::KindPage, 2, 1, 100, 200, false);
    e.attributes["layout.nextbar"] = "1";
    return e;
}

TEST(ElementCopy, CloneCopiesFieldsAndMovesTheExtraData)
{
    ExtraLog log;
    CMIDIevent source;
    fillSource(source);
    source.AttachExtraData(std::make_unique<RecordingExtra>(log, "{\\rtf1 edited}"));

    // Cloning changes its source: the extra data is first saved into the source's map, then
    // ownership passes to the clone. Afterwards both maps hold "rtf", but only the clone has the
    // object.
    const std::unique_ptr<CMIDIevent> clone = CMIDIevent::Clone(source);

    EXPECT_EQ(clone->type, kRichText);
    EXPECT_EQ(clone->time, 960);
    EXPECT_EQ(clone->duration, 240);
    EXPECT_EQ(clone->bot, 1);
    EXPECT_EQ(clone->channel, 3);
    EXPECT_EQ(clone->selected, 1);
    EXPECT_EQ(clone->level, 1);
    EXPECT_EQ(clone->ndata, 2);
    EXPECT_EQ(clone->data, source.data);
    EXPECT_EQ(clone->text, "caf\xE9");
    EXPECT_EQ(clone->profile, "TEXT$");
    EXPECT_EQ(clone->pos, source.pos);
    // The editor wrote itself into the source's map before the copy.
    EXPECT_EQ(source.attributes.at("rtf"), "{\\rtf1 edited}");
    EXPECT_EQ(clone->attributes, source.attributes);
    EXPECT_TRUE(clone->HasExtraData());
    EXPECT_FALSE(source.HasExtraData());
    // The same object changed hands, so nothing may have been released or deleted at this point.
    EXPECT_EQ(log.released + log.deleted, 0);
}

TEST(ElementCopy, AssignReplacesTheDestinationsMapAndReleasesItsExtraData)
{
    ExtraLog sourceLog;
    ExtraLog destinationLog;
    CMIDIevent source;
    fillSource(source);
    source.AttachExtraData(std::make_unique<RecordingExtra>(sourceLog, "new"));
    CMIDIevent destination(kRichText);
    // A key the source lacks. It has to be gone afterwards, which shows that the map is replaced
    // and not merged.
    destination.attributes["stem.hidden"] = "1";
    destination.AttachExtraData(std::make_unique<RecordingExtra>(destinationLog, "old"));

    destination.Assign(source);

    EXPECT_EQ(destinationLog.released, 1);
    EXPECT_EQ(destinationLog.deleted, 1);
    EXPECT_EQ(destination.attributes.count("stem.hidden"), 0u);
    EXPECT_EQ(destination.attributes.at("rtf"), "new");
    EXPECT_TRUE(destination.HasExtraData());
    EXPECT_FALSE(source.HasExtraData());
}

TEST(ElementCopy, AssignFromAnElementWithoutExtraDataDropsTheDestinations)
{
    ExtraLog log;
    CMIDIevent source(kRichText);
    CMIDIevent destination(kRichText);
    destination.AttachExtraData(std::make_unique<RecordingExtra>(log, "stale"));

    // Extra data belongs to the old content, so it is dropped even though the source has none to
    // put in its place.
    destination.Assign(source);

    EXPECT_FALSE(destination.HasExtraData());
    EXPECT_EQ(log.deleted, 1);
}

TEST(ElementCopy, AssignToItselfKeepsEverything)
{
    ExtraLog log;
    CMIDIevent e;
    fillSource(e);
    e.AttachExtraData(std::make_unique<RecordingExtra>(log, "kept"));
    // Without care for this case, dropping the destination's extra data before taking over the
    // source's would destroy the very object to be kept.
    e.Assign(e);
    EXPECT_TRUE(e.HasExtraData());
    EXPECT_EQ(e.time, 960);
    EXPECT_EQ(log.deleted, 0);
}

TEST(ElementExtraData, IsReachedOnlyThroughTheElementsFullType)
{
    ExtraLog log;
    CMIDIevent e(kRichText);
    e.AttachExtraData(std::make_unique<RecordingExtra>(log, "x"));
    EXPECT_NE(e.GetExtraData(kRichText), nullptr);
    EXPECT_EQ(e.GetExtraData(0x109A), nullptr);
    // The match is on the whole type value, so the same type with one more bit set finds nothing.
    EXPECT_EQ(e.GetExtraData(kRichText | tn_type::SupersededBit), nullptr);

    CMIDIevent note;
    // A plain note has no extra data even when asked with its own type, and asking must not create
    // any.
    EXPECT_EQ(note.GetExtraData(kNote), nullptr);
    EXPECT_FALSE(note.HasExtraData());
}

TEST(ElementExtraData, SaveExtraDataWritesTheObjectIntoTheMap)
{
    ExtraLog log;
    CMIDIevent e(kRichText);
    // With no object attached, saving does nothing and adds no empty entry to the map.
    e.SaveExtraData();
    EXPECT_TRUE(e.attributes.empty());
    e.AttachExtraData(std::make_unique<RecordingExtra>(log, "saved"));
    e.SaveExtraData();
    EXPECT_EQ(e.attributes.at("rtf"), "saved");
}

// --- attributes ------------------------------------------------------------

struct AttrCase {
    std::optional<std::string> value; // nullopt: key absent
    int intDefault;
    bool boolDefault;
    int expectedInt;
    bool expectedBool;
};

class ElementAttributes : public ::testing::TestWithParam<AttrCase> {};

// The default counts only while the key is absent. A value that is present but not a number reads
// as 0 and false, whatever the default: "abc" with defaults 7 and true gives 0 and false. Leading
// digits are enough, so "-3abc" gives -3, and a flag is true for a number other than 0.
TEST_P(ElementAttributes, ReadIntegersAndFlags)
{
    CMIDIevent e;
    if (GetParam().value)
        e.attributes["k"] = *GetParam().value;
    EXPECT_EQ(e.GetAttrInt("k", GetParam().intDefault), GetParam().expectedInt);
    EXPECT_EQ(e.GetAttrBool("k", GetParam().boolDefault), GetParam().expectedBool);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementAttributes,
    ::testing::Values(AttrCase{std::nullopt, 7, true, 7, true}, AttrCase{std::nullopt, 0, false, 0, false},
        AttrCase{"42", 7, false, 42, true}, AttrCase{"-3abc", 7, false, -3, true},
        AttrCase{"abc", 7, true, 0, false}, AttrCase{"0", 7, true, 0, false},
        AttrCase{"1", 0, false, 1, true}, AttrCase{"*", 5, true, 0, false}));

TEST(ElementAttributes, IntegerAndFlagSettersRemoveTheKeyForZeroAndFalse)
{
    CMIDIevent e;
    e.SetAttrInt("note.center.x", -25);
    e.SetAttrBool("grace.note", true);
    EXPECT_EQ(e.attributes.at("note.center.x"), "-25");
    EXPECT_EQ(e.attributes.at("grace.note"), "1");
    // Zero and false are stored by removing the key. A later read therefore returns the caller's
    // default: after this line, GetAttrInt with a default of 7 would give 7 and not 0.
    e.SetAttrInt("note.center.x", 0);
    e.SetAttrBool("grace.note", false);
    EXPECT_TRUE(e.attributes.empty());
}

// A flag one place sets and another reads as a number means the same there:
// set is 1, cleared is absent; a default-on flag is on while absent.
TEST(ElementAttributes, TypedKeysAgreeWithTheNumberReaders)
{
    CMIDIevent e;
    tn_attr::NextBar.Set(e, true);
    EXPECT_EQ(e.GetAttrInt(tn_attr::NextBar.key), 1);
    e.attributes[tn_attr::NextBar.key] = "2";
    EXPECT_TRUE(tn_attr::NextBar.Of(e)) << "any number but 0 is set";
    tn_attr::NextBar.Set(e, false);
    EXPECT_TRUE(e.attributes.empty());
    EXPECT_TRUE(tn_attr::LeftTail.Of(e));
    tn_attr::NoteCenterY.Set(e, -40);
    EXPECT_EQ(tn_attr::NoteCenterY.Of(e), -40);
}

struct AlterationCase {
    std::uint16_t type;
    std::optional<std::string> value;
    int strict;      // GetAlteration(false)
    int withNumbers; // GetAlteration(true)
    bool altered;
};

class ElementAlteration : public ::testing::TestWithParam<AlterationCase> {};

// "#" and "b" give 1 and -1 in both modes, while "1" and "-1" count only when numbers are allowed.
// The match is exact, so "B" and "+1" read as 0. IsAltered follows the strict reading and also
// needs the type to be exactly a note, which is why "1" leaves it false.
TEST_P(ElementAlteration, ReadsTheAlteratedAttribute)
{
    CMIDIevent e(GetParam().type);
    if (GetParam().value)
        e.attributes["alterated"] = *GetParam().value;
    EXPECT_EQ(e.GetAlteration(false), GetParam().strict);
    EXPECT_EQ(e.GetAlteration(true), GetParam().withNumbers);
    EXPECT_EQ(e.IsAltered(), GetParam().altered);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementAlteration,
    ::testing::Values(AlterationCase{kNote, "#", 1, 1, true}, AlterationCase{kNote, "b", -1, -1, true},
        AlterationCase{kNote, "1", 0, 1, false}, AlterationCase{kNote, "-1", 0, -1, false},
        AlterationCase{kNote, "B", 0, 0, false}, AlterationCase{kNote, "+1", 0, 0, false},
        AlterationCase{kNote, std::nullopt, 0, 0, false},
        // only a note is a key-signature note
        AlterationCase{0x1003, "#", 1, 1, false},
        AlterationCase{kNote | tn_type::SupersededBit, "#", 1, 1, false}));

TEST(ElementAttributes, StemBendModeMiddleIgnoresCase)
{
    CMIDIevent e(kStem);
    // An absent mode is not the middle; the word has to be there, in whatever case.
    EXPECT_FALSE(e.IsStemBendMiddle());
    e.attributes["stem.bend.mode"] = "MiDdLe";
    EXPECT_TRUE(e.IsStemBendMiddle());
    e.attributes["stem.bend.mode"] = "end";
    EXPECT_FALSE(e.IsStemBendMiddle());
}

// --- tempo -----------------------------------------------------------------

struct TempoReadCase {
    std::int32_t d0, d1, d2;
    int bpm;
};

class ElementTempoRead : public ::testing::TestWithParam<TempoReadCase> {};

// The three words are the bytes of one 24-bit number, highest first, giving microseconds per
// quarter note. 7, 161, 32 is 7*65536 + 161*256 + 32 = 500000, and 60000000 / 500000 = 120. The
// division drops the fraction: 0xFFFFFF gives 3.57, read as 3. A word of 0 cannot be divided by
// and reads as 120.
TEST_P(ElementTempoRead, GivesBeatsPerMinute)
{
    CMIDIevent e(kTempo);
    e.data[0] = GetParam().d0;
    e.data[1] = GetParam().d1;
    e.data[2] = GetParam().d2;
    e.ndata = 3;
    EXPECT_EQ(e.GetTempoBpm(), GetParam().bpm);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementTempoRead,
    ::testing::Values(TempoReadCase{7, 161, 32, 120}, TempoReadCase{0, 0, 0, 120},
        TempoReadCase{0x0F, 0x42, 0x40, 60}, TempoReadCase{0xFF, 0xFF, 0xFF, 3},
        TempoReadCase{0, 0, 1, 60000000},
        // damaged words that make a negative tempo read as the default
        TempoReadCase{-1, 0, 0, 120}));

struct TempoWriteCase {
    int bpm;
    std::int32_t d0, d1, d2;
};

class ElementTempoWrite : public ::testing::TestWithParam<TempoWriteCase> {};

// The inverse of the reader, again dropping the fraction: 60000000 / 97 is 618556.7, stored as
// 618556 or 0x09703C. The word is held between 1 and 0xFFFFFF. Zero bpm is stored as the default
// 120, while a negative tempo gets the smallest word, 1.
TEST_P(ElementTempoWrite, StoresAClampedTempoWord)
{
    CMIDIevent e(kTempo);
    e.SetTempoBpm(GetParam().bpm);
    EXPECT_EQ(e.ndata, 3);
    EXPECT_EQ(e.data[0], GetParam().d0);
    EXPECT_EQ(e.data[1], GetParam().d1);
    EXPECT_EQ(e.data[2], GetParam().d2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementTempoWrite,
    ::testing::Values(TempoWriteCase{120, 7, 161, 32}, TempoWriteCase{0, 7, 161, 32},
        TempoWriteCase{60, 0x0F, 0x42, 0x40}, TempoWriteCase{97, 0x09, 0x70, 0x3C},
        // 60000000 microseconds do not fit the 24-bit word
        TempoWriteCase{1, 0xFF, 0xFF, 0xFF},
        // beyond 60000000 bpm the word would be 0
        TempoWriteCase{100000000, 0, 0, 1}, TempoWriteCase{-5, 0, 0, 1}));

// --- time signature --------------------------------------------------------

struct SignatureCase {
    const char* text;
    int result;
    std::int32_t d0, d1;
    std::int8_t ndata;
};

class ElementTimeSignature : public ::testing::TestWithParam<SignatureCase> {};

// The denominator is stored as a power of two, as MIDI does: "6/8" gives 6 and 3, since 2 to the
// 3rd is 8. An empty numerator or denominator next to the slash counts as 4, so "/" means 4/4, but
// the slash itself is required. An explicit 0, a negative numerator, 256, and denominators such as
// 5 or 128 are refused.
TEST_P(ElementTimeSignature, ParsesNumeratorAndDenominator)
{
    CMIDIevent e(kTimeSignature);
    // Values that no accepted case produces, so a refused text that still changed a word or the
    // count would be seen.
    e.data[0] = 9;
    e.data[1] = 9;
    e.ndata = 5;
    EXPECT_EQ(e.SetTimeSignature(GetParam().text), GetParam().result);
    EXPECT_EQ(e.data[0], GetParam().d0);
    EXPECT_EQ(e.data[1], GetParam().d1);
    EXPECT_EQ(e.ndata, GetParam().ndata);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementTimeSignature,
    ::testing::Values(SignatureCase{"6/8", 0, 6, 3, 2}, SignatureCase{"3/4", 0, 3, 2, 2},
        SignatureCase{"12/16", 0, 12, 4, 2}, SignatureCase{"7/64", 0, 7, 6, 2}, SignatureCase{"2/1", 0, 2, 0, 2},
        SignatureCase{"/4", 0, 4, 2, 2}, SignatureCase{"/", 0, 4, 2, 2},
        // refused: the element stays as it was
        SignatureCase{"3/5", -1, 9, 9, 5}, SignatureCase{"0/4", -1, 9, 9, 5}, SignatureCase{"4", -1, 9, 9, 5},
        SignatureCase{"7/128", -1, 9, 9, 5}, SignatureCase{"", -1, 9, 9, 5}, SignatureCase{"-3/4", -1, 9, 9, 5},
        SignatureCase{"256/4", -1, 9, 9, 5}));

// --- pitch names -----------------------------------------------------------

struct PitchNameCase {
    int pitch;
    const char* name;
};

class ElementPitchToName : public ::testing::TestWithParam<PitchNameCase> {};

// The name comes from pitch % 12 and the octave from pitch / 12 - 2: for 61 that is 1 and 3, so
// "C#3". Two values stand apart: 0 gives an empty name and not "C-2", and -1 gives "(none)".
// Values above 127 are still named, so 255 is remainder 3 in octave 19.
TEST_P(ElementPitchToName, NamesTheKey)
{
    EXPECT_EQ(PitchToName(GetParam().pitch), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementPitchToName,
    ::testing::Values(PitchNameCase{61, "C#3"}, PitchNameCase{60, "C3"}, PitchNameCase{0, ""},
        PitchNameCase{-1, "(none)"}, PitchNameCase{1, "C#-2"}, PitchNameCase{2, "D-2"},
        PitchNameCase{12, "C-1"}, PitchNameCase{23, "B-1"}, PitchNameCase{24, "C0"},
        PitchNameCase{127, "G8"}, PitchNameCase{255, "D#19"},
        // only the low byte counts
        PitchNameCase{256 + 60, "C3"}));

class ElementParsePitchName : public ::testing::TestWithParam<PitchNameCase> {};

// A plus or minus after the letter can be an accidental: "B+1" is B1 raised from 47 to 48, and
// "E-3" is E3 lowered from 64 to 63. But "C-1" and "D-2" are read as negative octaves, because
// PitchToName writes those. "c-10" is a flat again, 144 - 1 = 143. Plain numbers are taken as they
// are, even negative ones, and unreadable text gives 0.
TEST_P(ElementParsePitchName, ReadsTheKey)
{
    EXPECT_EQ(ParsePitchName(GetParam().name), GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementParsePitchName,
    ::testing::Values(PitchNameCase{72, "c4"}, PitchNameCase{65, "E#3"}, PitchNameCase{64, "64"},
        PitchNameCase{60, "C3"}, PitchNameCase{78, "F#4"}, PitchNameCase{58, "Bb2"}, PitchNameCase{48, "B+1"},
        PitchNameCase{63, "E-3"}, PitchNameCase{143, "c-10"},
        // the negative octaves that PitchToName writes
        PitchNameCase{12, "C-1"}, PitchNameCase{2, "D-2"}, PitchNameCase{23, "B-1"}, PitchNameCase{1, "C#-2"},
        PitchNameCase{0, ""}, PitchNameCase{0, "x"}, PitchNameCase{-7, "-7"}));

// Covers the two awkward spots: key 0, whose name is empty and parses back to 0, and the keys
// below 24, whose octaves carry a minus sign.
TEST(ElementPitchNames, EveryKeyRoundTrips)
{
    for (int key = 0; key <= 127; ++key)
        EXPECT_EQ(ParsePitchName(PitchToName(key)), key) << PitchToName(key);
}

TEST(ElementPitchNames, ReadAndWriteDataWords)
{
    CMIDIevent note;
    // The parsed pitch is both stored in the chosen word and returned: G is 7, the sharp makes 8,
    // and octave 4 adds 6 * 12, so 80.
    EXPECT_EQ(note.SetPitchData("G#4", 0), 80);
    EXPECT_EQ(note.data[0], 80);
    note.data[3] = 61;
    EXPECT_EQ(PitchToName(&note, 0), "G#4");
    EXPECT_EQ(PitchToName(&note, 3), "C#3");
    // Word 10 is the last one, so index 11 is out of range and gives "(none)", as a null element
    // does.
    EXPECT_EQ(PitchToName(&note, 11), "(none)");
    EXPECT_EQ(PitchToName(nullptr, 0), "(none)");
    // With index -1 the third argument is the pitch to name, so no element is needed.
    EXPECT_EQ(PitchToName(nullptr, -1, 60), "C3");
}

TEST(ElementPitchNames, ResultsAreIndependentValues)
{
    // Both results are held at once, so the second call must not alter what the first returned.
    const std::string first = PitchToName(60);
    const std::string second = PitchToName(61);
    EXPECT_EQ(first, "C3");
    EXPECT_EQ(second, "C#3");
}

// --- stem bends ------------------------------------------------------------

struct StemBendCase {
    const char* what;
    std::uint16_t type;
    std::map<std::string, std::string> attributes;
    std::int8_t ndata;
    std::int32_t d8, d9, d10;
    // Points count from 0 but the keys count from 1: point 0 uses "stem.bend1" and point 1 uses
    // "stem.bend2".
    int point;
    bool found;
    int x, y, strength;
};

class ElementStemBend : public ::testing::TestWithParam<StemBendCase> {};

// A single key belonging to the point is enough to switch to the attributes, and the data words
// are then ignored altogether. With only "stem.bend1.strength" = 300 and words 1, 2, 3, the result
// is 0, 0, 300. Missing offsets read as 0 and a missing strength as 1000. The older layout serves
// point 0 only and needs 11 words, with x, y and strength in words 8 to 10.
TEST_P(ElementStemBend, ReadsAttributesOrTheOlderDataLayout)
{
    const StemBendCase& c = GetParam();
    CMIDIevent stem(c.type);
    stem.attributes = c.attributes;
    stem.ndata = c.ndata;
    stem.data[8] = c.d8;
    stem.data[9] = c.d9;
    stem.data[10] = c.d10;
    // No case expects -99, so a bend reported as found without filling one of the outputs fails.
    // The outputs are not compared when no bend is found.
    int x = -99;
    int y = -99;
    int strength = -99;
    ASSERT_EQ(stem.GetStemBend(c.point, x, y, strength), c.found) << c.what;
    if (c.found) {
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
        EXPECT_EQ(strength, c.strength) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementStemBend,
    ::testing::Values(
        StemBendCase{"older layout, strength 0 is normal", kStem, {}, 11, 100, -50, 0, 0, true, 100, -50, 1000},
        StemBendCase{"older layout strength", kStem, {}, 11, 100, -50, 700, 0, true, 100, -50, 700},
        StemBendCase{"older layout has no point 1", kStem, {}, 11, 100, -50, 0, 1, false, 0, 0, 0},
        StemBendCase{"too few data words", kStem, {}, 10, 100, -50, 0, 0, false, 0, 0, 0},
        StemBendCase{"attributes", kStem, {{"stem.bend1.x", "10"}, {"stem.bend1.y", "-5"}}, 0, 0, 0, 0, 0, true, 10,
            -5, 1000},
        StemBendCase{"attributes win over data", kStem, {{"stem.bend1.strength", "300"}}, 11, 1, 2, 3, 0, true, 0, 0,
            300},
        StemBendCase{"flag alone", kStem, {{"stem.bend2", "1"}}, 0, 0, 0, 0, 1, true, 0, 0, 1000},
        StemBendCase{"other point's keys", kStem, {{"stem.bend2", "1"}}, 0, 0, 0, 0, 0, false, 0, 0, 0},
        StemBendCase{"point 2 does not exist", kStem, {{"stem.bend3", "1"}}, 0, 0, 0, 0, 2, false, 0, 0, 0},
        StemBendCase{"not a stem", kNote, {{"stem.bend1", "1"}}, 11, 1, 2, 3, 0, false, 0, 0, 0}));

struct StemBendWriteCase {
    int point;
    int x, y, strength;
    std::map<std::string, std::string> stored;
};

class ElementStemBendWrite : public ::testing::TestWithParam<StemBendWriteCase> {};

// The map must match exactly, so values equal to what the reader assumes may not be stored:
// offsets of 0 and a strength of 1000 leave no key. The flag key is written in each case, which
// keeps a bend with nothing but default values readable.
TEST_P(ElementStemBendWrite, StoresKeysAndReadsBack)
{
    const StemBendWriteCase& c = GetParam();
    CMIDIevent stem(kStem);
    stem.ndata = 11;
    stem.SetStemBend(c.point, c.x, c.y, c.strength);
    EXPECT_EQ(stem.attributes, c.stored);
    // Cutting the count from 11 to 6 takes the older layout's words out of use, leaving the
    // attributes as the one source for the bend.
    EXPECT_EQ(stem.ndata, 6);
    int x = 0;
    int y = 0;
    int strength = 0;
    ASSERT_TRUE(stem.GetStemBend(c.point, x, y, strength));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(strength, c.strength);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementStemBendWrite,
    ::testing::Values(
        StemBendWriteCase{0, 120, -40, 1000, {{"stem.bend1", "1"}, {"stem.bend1.x", "120"}, {"stem.bend1.y", "-40"}}},
        StemBendWriteCase{1, 0, 0, 1500, {{"stem.bend2", "1"}, {"stem.bend2.strength", "1500"}}},
        // a strength of 0 must not read back as the normal 1000
        StemBendWriteCase{1, 5, 0, 0, {{"stem.bend2", "1"}, {"stem.bend2.x", "5"}, {"stem.bend2.strength", "0"}}}));

// A refused call must leave the count alone as well as the map; otherwise a note would lose data
// words that have nothing to do with bends.
TEST(ElementStemBend, SetterIgnoresOtherTypesAndPoints)
{
    CMIDIevent note;
    note.ndata = 11;
    note.SetStemBend(0, 1, 2, 3);
    CMIDIevent stem(kStem);
    stem.ndata = 4;
    stem.SetStemBend(2, 1, 2, 3);
    EXPECT_TRUE(note.attributes.empty());
    EXPECT_EQ(note.ndata, 11);
    EXPECT_TRUE(stem.attributes.empty());
    EXPECT_EQ(stem.ndata, 4);
}

} // namespace
