// Chord symbols: the grammar, octave texts and transposition as tables;
// writing them out into the generated bass and chord parts over a real
// measure layout, a second run replacing the first; the dialog's checks.
#include "commands/chord_expansion.h"
#include "commands/chord_string_ids.h"
#include "commands/chord_symbols.h"
#include "dialog_fixture.h"
#include "numbered_score.h"
#include "platform/string_table.h"
#include "render/score_layout.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using commands::ParseChordSymbol;

// Checks chord texts in tables, from parsing and octave names to transposition, and then runs the
// two commands that turn symbols into notes and accordion buttons into symbols. In ChordExpansion,
// chordAt places symbols, LayOut supplies the measures, expand answers the dialog by script and
// runs the command, and notesOf reads the result back. LayOut has to come before the first expand,
// since the length of the last note in a measure depends on the measure's end. StradellaNames
// works the other way, naming button notes and writing those names as symbols.
TEST(ChordGrammar, GivesRootBassAndIntervals)
{
    struct Case {
        const char* text;
        int root;
        int bass;
        std::vector<int> intervals;
    };
    // Root and bass are semitones above C, and intervals are semitones above the root. E# is 4 + 1
    // = 5, and a lower-case "bb" is B flat, 10. C13 adds 21 to the seventh chord but neither ninth
    // nor eleventh. In "C/x" the bass cannot be read, so it falls back to the root, and spaces
    // around a symbol are ignored.
    const Case cases[] = {
        {"C", 0, 0, {0, 4, 7}}, {"Am7", 9, 9, {0, 3, 7, 10}}, {"Cmaj7", 0, 0, {0, 4, 7, 11}},
        {"C6", 0, 0, {0, 4, 7, 9}}, {"Cdim7", 0, 0, {0, 3, 6, 9}}, {"Co", 0, 0, {0, 3, 6}},
        {"C+", 0, 0, {0, 4, 8}}, {"Csus", 0, 0, {0, 5, 7}}, {"Csus2", 0, 0, {0, 2, 7}},
        {"C9", 0, 0, {0, 4, 7, 10, 14}}, {"C7b9", 0, 0, {0, 4, 7, 10, 13}}, {"C7#9", 0, 0, {0, 4, 7, 10, 15}},
        {"Cm7b5", 0, 0, {0, 3, 6, 10}}, {"C13", 0, 0, {0, 4, 7, 10, 21}}, {"C/E", 0, 4, {0, 4, 7}},
        {"C/x", 0, 0, {0, 4, 7}}, {"Bb", 10, 10, {0, 4, 7}}, {"bb", 10, 10, {0, 4, 7}}, {"E#", 5, 5, {0, 4, 7}},
        {" F#m ", 6, 6, {0, 3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto chord = ParseChordSymbol(c.text);
        ASSERT_TRUE(chord);
        EXPECT_EQ(chord->root, c.root);
        EXPECT_EQ(chord->bass, c.bass);
        EXPECT_EQ(chord->intervals, c.intervals);
        EXPECT_FALSE(chord->bassOnly);
    }
    // A slash with nothing before it names a bass note alone: G is 7, and the single interval 0
    // adds no chord tones.
    const auto bassOnly = ParseChordSymbol("/G");
    ASSERT_TRUE(bassOnly);
    EXPECT_TRUE(bassOnly->bassOnly);
    EXPECT_EQ(bassOnly->bass, 7);
    EXPECT_EQ(bassOnly->intervals, std::vector<int>{0});
    // Refused are a letter outside A to G, blank text, a slash without a note and a suffix without
    // a root.
    for (const char* notAChord : {"H7", "", "  ", "/", "7"})
        EXPECT_FALSE(ParseChordSymbol(notAChord)) << notAChord;
}

TEST(ChordGrammar, OctaveTextsNameNotesZeroTo116)
{
    // A name gives 12 * (octave + 2) plus the note's place in the octave: C1 is 12 * 3 = 36, G#7
    // is 12 * 9 + 8 = 116, and A7 would be 117 and is refused. A plain number is the note itself.
    // The plus in "C+1" is a sharp and not a sign, hence 37. With 116 as the lowest note of an
    // octave, its highest is 127, the top of the MIDI range.
    const std::pair<const char*, std::optional<int>> cases[] = {{"C1", 36}, {"48", 48}, {"G#7", 116},
        {"A7", std::nullopt}, {"C", std::nullopt}, {"X3", std::nullopt}, {"Db1", 37}, {"C-2", 0}, {"C#-2", 1},
        {"C+1", 37}, {"117", std::nullopt}, {"C1x", std::nullopt}, {" C2 ", 48}};
    for (const auto& [text, note] : cases)
        EXPECT_EQ(commands::ParseOctaveText(text), note) << text;
    EXPECT_EQ(commands::FormatOctaveText(36), "C1");
    EXPECT_EQ(commands::FormatOctaveText(45), "A1");
    EXPECT_EQ(commands::FormatOctaveText(116), "G#7");
}

TEST(ChordTransposition, MovesRootAndSlashBassByFifths)
{
    // Moves the spelling along the line of fifths and does not simplify it: E lies 4 fifths above
    // C, 12 more make 16, which is D## and not E. The suffix is kept, and a slash bass moves with
    // the root. Text that is no chord, such as "Hm" or "N.C.", comes back unchanged, and so does
    // an unreadable bass.
    const std::tuple<const char*, int, const char*> cases[] = {{"C", 1, "G"}, {"F#m", 2, "G#m"}, {"C", -1, "F"},
        {"C", -5, "Db"}, {"C/E", 1, "G/B"}, {"F#m7/C#", 2, "G#m7/D#"}, {"/G", 1, "/D"}, {"Hm", 3, "Hm"},
        {"Bbmaj7", 2, "Cmaj7"}, {"bb7", 1, "F7"}, {"E", 12, "D##"}, {"Gsus/x", 1, "Dsus/x"}, {"", 3, ""}, {"/", 1, "/"},
        {"N.C.", 4, "N.C."}};
    for (const auto& [text, fifths, moved] : cases)
        EXPECT_EQ(commands::TransposeChordSymbol(text, fifths), moved) << text << " by " << fifths;
    EXPECT_EQ(commands::ChordShiftInFifths(7, false), 1);
    // The same 7 semitones counted on the flat side: 1 - 12 = -11 fifths, which reaches the same
    // key on the keyboard under another name.
    EXPECT_EQ(commands::ChordShiftInFifths(7, true), -11);
}

TEST(ChordTransposition, BySemitonesNeverSpellsWithNeedlessAccidentals)
{
    // The flats flag decides only where a note needs an accidental: one semitone above C is C# or
    // Db, but two are D either way, where ten fifths down would have spelled Ebb. Twelve semitones
    // leave the name as it was.
    const std::tuple<const char*, int, bool, const char*> cases[] = {{"C", 0, true, "C"}, {"C", 12, true, "C"},
        {"C", 2, false, "D"}, {"C", 2, true, "D"}, {"C", 1, false, "C#"}, {"C", 1, true, "Db"},
        {"Am/C", 3, true, "Cm/Eb"}};
    for (const auto& [text, semitones, flats, moved] : cases)
        EXPECT_EQ(commands::TransposeChordSymbolBySemitones(text, semitones, flats), moved)
            << text << " by " << semitones << (flats ? " flats" : " sharps");
}

// The score starts with two parts, and the symbols go into the part at index 1. The command adds
// its bass and chord parts behind them. The member layouts counts how often it called back for a
// new layout.
class ChordExpansion : public commandstest::NumberedScore {
protected:
    // The command opens a dialog, and a Qt widget needs an application object first.
    void SetUp() override { commandstest::qtApp(); }

    void chordAt(int tick, const char* text, int part = 1)
    {
        auto chord = Text(tick, "CHORD", text);
        doc.GetScore().parts[static_cast<std::size_t>(part)]->Add(AddMode::Insert, std::move(chord));
    }

    // Queues the dialog's answers before running the command, one script for one dialog. Both
    // octaves are typed in every time, because the dialog remembers the accepted ones for the rest
    // of the process and an earlier test could otherwise change the notes.
    bool expand(const char* bassOctave = "C1", const char* chordOctave = "C2")
    {
        runner.script([=](platform::DialogBase& d) {
            commandstest::typeText(d, commands::CExpandChordsDialog::kBassOctaveId, bassOctave);
            commandstest::typeText(d, commands::CExpandChordsDialog::kChordOctaveId, chordOctave);
            d.pressButton(platform::kIdOk);
        });
        commands::SExpandChordsContext context{
            doc, ScoreLayoutOf(doc).GetMeasures(), runner, prompts, [this] { ++layouts; }, {}};
        return commands::ExpandChordSymbols(context);
    }

    // "key@tick+duration" of the notes of the part named `name`.
    std::vector<std::string> notesOf(const char* name)
    {
        // The same name is passed for both languages, so a part under the other name is not found.
        // A missing part gives "<no part>", which differs from a part without notes.
        const int part = commands::FindPartByName(doc, name, name);
        std::vector<std::string> notes;
        if (part < 0)
            return {"<no part>"};
        for (const auto& e : doc.GetScore().parts[static_cast<std::size_t>(part)]->GetElements()) {
            if (e->TypeCode() == tn_type::Note)
                notes.push_back(std::to_string(e->data[0]) + "@" + std::to_string(e->time) + "+"
                    + std::to_string(e->duration));
        }
        // Sorted as text, so pitch comes before time: "36@2400+1440" stands before "43@960+960".
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    platform::ScriptedDialogRunner runner;
    int layouts = 0;
};

TEST_F(ChordExpansion, WritesBassAndChordNotesUpToTheNextChordOrTheMeasureEnd)
{
    chordAt(0, "Am7");
    chordAt(0, "F"); // a second symbol at one tick writes nothing more
    chordAt(960, "/G");
    chordAt(commandstest::kBar + 480, "C");
    LayOut(2);
    ASSERT_TRUE(expand());
    // From C1 = 36, A is 36 + 9 = 45 and sounds until the next symbol at 960. G is 43 and stops at
    // the measure end, 1920. C at 2400 lasts to the end of the second measure, 3840 - 2400 = 1440.
    EXPECT_EQ(notesOf("basses"), (std::vector<std::string>{"36@2400+1440", "43@960+960", "45@0+960"}));
    // Chord tones are folded into the octave from C2 = 48, so Am7 becomes 57, 48, 52 and 55 and
    // not a stack above A. "/G" writes nothing here.
    EXPECT_EQ(notesOf("chords"), (std::vector<std::string>{"48@0+960", "48@2400+1440", "52@0+960", "52@2400+1440",
                                      "55@0+960", "55@2400+1440", "57@0+960"}));
    const int parts = doc.GetScore().GetPartCount();
    EXPECT_EQ(commands::FindPartByName(doc, "basses", "bassen"), parts - 1);
    EXPECT_EQ(commands::FindPartByName(doc, "chords", "akkoorden"), parts - 2);
    EXPECT_EQ(layouts, 1);
    EXPECT_NE(doc.GetUndoText().find("expanded chords"), std::string::npos) << doc.GetUndoText();
    doc.UndoOrStepBack();
    EXPECT_EQ(doc.GetScore().GetPartCount(), 2) << "one undo step takes both parts away";
}

TEST_F(ChordExpansion, ASecondRunReplacesTheGeneratedNotesAndKeepsTheUsersOwn)
{
    chordAt(0, "C");
    LayOut(1);
    ASSERT_TRUE(expand());
    const int bass = commands::FindPartByName(doc, "basses", "bassen");
    // A note of the user's own in the generated part, a full measure long and without any mark
    // from the command.
    doc.GetScore().parts[static_cast<std::size_t>(bass)]->Add(AddMode::Insert, [] {
        auto own = std::make_unique<CMIDIevent>(tn_type::Note);
        own->data[0] = 30;
        own->ndata = 2;
        own->duration = 1920;
        return own;
    }());
    // Takes away the first symbol, so nothing asks for the old bass note 36 again; if it were
    // still there, the second run would have kept it.
    doc.GetScore().parts[1]->RemoveAt(0);
    chordAt(960, "G");
    ASSERT_TRUE(expand());
    // The user's note is cut from 1920 to 960 ticks.
    EXPECT_EQ(notesOf("basses"), (std::vector<std::string>{"30@0+960", "43@960+960"}))
        << "the first run's note went, the user's note ends where the new chord starts";
    EXPECT_EQ(doc.GetScore().GetPartCount(), 4) << "no second pair of parts";
}

TEST_F(ChordExpansion, NothingToWriteLeavesTheDocumentAlone)
{
    chordAt(0, "H7");
    LayOut(1);
    // An unchanged undo text shows that the command gave up before it opened an undo step.
    const std::string undoBefore = doc.GetUndoText();
    EXPECT_FALSE(expand());
    EXPECT_EQ(doc.GetScore().GetPartCount(), 2);
    EXPECT_EQ(doc.GetUndoText(), undoBefore);
}

TEST_F(ChordExpansion, TheDialogRefusesAnOctaveItCannotRead)
{
    chordAt(0, "C");
    LayOut(1);
    // One script plays both attempts in the same dialog: A7 is refused with a box, then C0 and C3
    // are accepted. An ASSERT that fails in here leaves just the script, not the test.
    runner.script([&](platform::DialogBase& d) {
        commandstest::typeText(d, commands::CExpandChordsDialog::kBassOctaveId, "A7");
        d.pressButton(platform::kIdOk);
        EXPECT_EQ(d.resultId(), 0) << "stays open";
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, platform::loadString(str::ExpandChordsBadBass));
        commandstest::typeText(d, commands::CExpandChordsDialog::kBassOctaveId, "C0");
        commandstest::typeText(d, commands::CExpandChordsDialog::kChordOctaveId, "C3");
        EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(d, "expand_chords_dialog")), 3);
        d.pressButton(platform::kIdOk);
    });
    // No layout callback is given, so the command has to run without one.
    commands::SExpandChordsContext context{doc, ScoreLayoutOf(doc).GetMeasures(), runner, prompts, {}, {}};
    ASSERT_TRUE(commands::ExpandChordSymbols(context));
    // C0 is 12 * 2 = 24, and with no later symbol the note fills the measure.
    EXPECT_EQ(notesOf("basses"), std::vector<std::string>{"24@0+1920"});
    // The accepted octaves are offered again for the rest of the run.
    runner.script([](platform::DialogBase& d) {
        EXPECT_EQ(commandstest::shownText(d, commands::CExpandChordsDialog::kBassOctaveId), "C0");
        EXPECT_EQ(commandstest::shownText(d, commands::CExpandChordsDialog::kChordOctaveId), "C3");
        d.pressButton(platform::kIdCancel);
    });
    // Cancelling the dialog makes the command report that it wrote nothing.
    EXPECT_FALSE(commands::ExpandChordSymbols(context));
}

} // namespace

namespace {

class StradellaNames : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        // The staff setup and the part's band have to be in place before a button is named, as the
        // name is looked up through the document and the part's index.
        AddGlobal(testdata::element(tn_type::StaffSetup, 0, {}, "Bass,ACC,1000,64"));
        doc.GetScore().parts[1]->band = 0;
    }

    // The reference is taken before the pointer is moved away. It refers to the note inside the
    // score and ends when that note is removed.
    CMIDIevent& button(int tick, int column, int shape)
    {
        auto note = testdata::element(tn_type::Note, tick, {column, 64, 3, shape});
        CMIDIevent& added = *note;
        doc.GetScore().parts[1]->Add(AddMode::Insert, std::move(note));
        return added;
    }
};

TEST_F(StradellaNames, NameTheButtonsByRowAndColumnAndAreWrittenOnce)
{
    LayOut(2);
    // For shapes 9 to 12 the column counts fifths from C at 64: 65 is G, 66 D, 69 B, and 76,
    // twelve columns on, is C again. The shape picks major, minor, seventh or diminished. Shapes 6
    // and 7 give single basses shifted by a third: column 67, A in the chord rows, gives C, and so
    // does column 60, which would be A flat.
    const std::tuple<int, int, const char*> buttons[] = {
        {64, 9, "C"}, {66, 10, "Dm"}, {67, 6, "/C="}, {60, 7, "/C_"}, {65, 11, "G7"}, {69, 12, "Bdim"}, {76, 9, "C"}};
    for (const auto& [column, shape, name] : buttons) {
        SCOPED_TRACE(name);
        const CMIDIevent& note = button(0, column, shape);
        EXPECT_EQ(commands::StradellaChordName(doc, 1, note), std::optional<std::string>(name));
    }
    CMIDIevent& companion = button(0, 64, 9);
    // Column 64 with shape 9 would be C, but a note that carries this attribute gets no name of
    // its own.
    companion.attributes["strad.root"] = "0";
    EXPECT_EQ(commands::StradellaChordName(doc, 1, companion), std::nullopt);
    EXPECT_EQ(commands::StradellaChordName(doc, 1, button(0, 64, 3)), std::nullopt) << "no accordion row";

    // Clears the test buttons, which all lie at tick 0, so that the counts below come from two
    // known notes. References returned by button end here.
    while (doc.GetScore().parts[1]->GetSize() > 0)
        doc.GetScore().parts[1]->RemoveAt(0);
    button(0, 64, 9);
    button(960, 66, 10);
    EXPECT_EQ(commands::MakeStradellaChordTexts(doc), 2);
    EXPECT_EQ(commands::MakeStradellaChordTexts(doc), 0) << "a tick with a chord symbol gets none again";
    // Two notes and two symbols: the texts go into the part that holds the buttons.
    EXPECT_EQ(doc.GetScore().parts[1]->GetSize(), 4);
}

} // namespace
