// Files of the public MusicXML suite with transposing parts, grace notes at
// measure ends and grace chords, and a fixture of ties across voices: the
// notes the importer makes are the notes the file means, as a small reader of
// the file's own XML here finds them (sounding key, start and length in
// quarter notes).
#include "import_fixture.h"
#include "test_data.h"

#include "model/element_views.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::xml::Node;
using platform::xml::NodeType;

constexpr double kEpsilon = 1e-9;

struct SMeantNote {
    int key = 0;
    double start = 0; // quarter notes
    double length = 0;
    int staff = 1;
    std::string voice;
    bool tiedFromBefore = false;
};

// A grace note: its key, and the time before which it sounds, the start of
// the note it leads to or the end of its measure.
struct SMeantGrace {
    int key = 0;
    double before = 0;
    double measureStart = 0;
    bool chordMember = false;
};

std::vector<Node> ElementChildren(const Node& node, std::string_view name = {})
{
    std::vector<Node> found;
    for (const Node& child : node.children()) {
        if (child.type() == NodeType::Element && (name.empty() || child.name() == name))
            found.push_back(child);
    }
    return found;
}

Node Child(const Node& node, std::string_view name)
{
    for (const Node& child : ElementChildren(node, name))
        return child;
    return {};
}

int Number(const Node& node, std::string_view name, int fallback = 0)
{
    const Node child = Child(node, name);
    return child.isNull() ? fallback : platform::atoiCompat(child.text());
}

bool Has(const Node& node, std::string_view name)
{
    return !Child(node, name).isNull();
}

int WrittenKey(const Node& pitch)
{
    static const std::map<std::string, int> kSemitones = {
        {"C", 0}, {"D", 2}, {"E", 4}, {"F", 5}, {"G", 7}, {"A", 9}, {"B", 11}};
    return 12 * (Number(pitch, "octave") + 1) + kSemitones.at(Child(pitch, "step").text()) + Number(pitch, "alter");
}

// What the file means, read straight from its XML: every part's measures in
// order, time in quarter notes by each part's divisions, voices resynchronised
// by backup and forward, chords, ties (into the note of the same key on the
// staff that ends where the tied note starts, of its own voice first), and
// each staff's transposition.
class MeantScore {
public:
    explicit MeantScore(const platform::xml::Document& document)
    {
        const Node root = document.documentElement();
        for (const Node& part : ElementChildren(root, "part"))
            ReadPart(part);
    }

    std::vector<SMeantNote> notes;
    std::vector<SMeantGrace> graces;

private:
    // A grace note waiting for the next note of its part, on any staff; once
    // its measure has ended, the end it closes.
    struct SPending {
        SMeantGrace grace;
        std::optional<double> closesAt;
    };

    void ReadPart(const Node& part)
    {
        int divisions = 1;
        std::map<int, int> staffTranspose;
        int partTranspose = 0;
        double position = 0;
        std::vector<SPending> pending;
        for (const Node& measure : ElementChildren(part, "measure")) {
            const double measureStart = position;
            double highest = position;
            double chordStart = position;
            for (const Node& child : ElementChildren(measure)) {
                const std::string name = child.name();
                if (name == "attributes") {
                    divisions = std::max(1, Number(child, "divisions", divisions));
                    for (const Node& transpose : ElementChildren(child, "transpose")) {
                        const int semitones = Number(transpose, "chromatic") + 12 * Number(transpose, "octave-change");
                        if (const auto number = transpose.attribute("number")) {
                            staffTranspose[platform::atoiCompat(*number)] = semitones;
                        } else {
                            partTranspose = semitones;
                            staffTranspose.clear();
                        }
                    }
                } else if (name == "backup") {
                    PlaceGraces(pending, position);
                    position = std::max(0.0, position - double(Number(child, "duration")) / divisions);
                } else if (name == "forward") {
                    position += double(Number(child, "duration")) / divisions;
                } else if (name == "note") {
                    const int staff = Number(child, "staff", 1);
                    const auto own = staffTranspose.find(staff);
                    const int transpose = own != staffTranspose.end() ? own->second : partTranspose;
                    const Node pitch = Child(child, "pitch");
                    const bool chord = Has(child, "chord");
                    if (Has(child, "grace")) {
                        if (!pitch.isNull())
                            pending.push_back({{WrittenKey(pitch) + transpose, 0, measureStart, chord}, {}});
                        continue;
                    }
                    const double length = double(Number(child, "duration")) / divisions;
                    const double start = chord ? chordStart : position;
                    if (!chord) {
                        chordStart = position;
                        position += length;
                    }
                    if (!pitch.isNull()) {
                        PlaceGraces(pending, start);
                        AddNote(child, WrittenKey(pitch) + transpose, start, length, staff);
                    }
                }
                highest = std::max(highest, position);
            }
            position = highest;
            // Grace notes that closed the measure before and found no note
            // in this one stay with the end they closed; this measure's wait
            // for the first note of the next.
            for (auto it = pending.begin(); it != pending.end();) {
                if (it->closesAt) {
                    it->grace.before = *it->closesAt;
                    graces.push_back(it->grace);
                    it = pending.erase(it);
                } else {
                    it->closesAt = position;
                    ++it;
                }
            }
        }
        PlaceGraces(pending, position);
    }

    // The waiting grace notes lead to the note at `before`, or close the end
    // of their measure when that note lies later.
    void PlaceGraces(std::vector<SPending>& pending, double before)
    {
        for (SPending& waiting : pending) {
            const bool closesEarlier = waiting.closesAt && std::abs(*waiting.closesAt - before) > kEpsilon;
            waiting.grace.before = closesEarlier ? *waiting.closesAt : before;
            graces.push_back(waiting.grace);
        }
        pending.clear();
    }

    void AddNote(const Node& note, int key, double start, double length, int staff)
    {
        SMeantNote meant{key, start, length, staff, Child(note, "voice").text(), false};
        bool tiedFromBefore = false;
        for (const Node& tie : ElementChildren(note, "tie"))
            tiedFromBefore = tiedFromBefore || tie.attribute("type") == "stop";
        if (tiedFromBefore && (Continue(meant, true) || Continue(meant, false)))
            return;
        notes.push_back(meant);
    }

    bool Continue(const SMeantNote& tied, bool ownVoice)
    {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
            if (it->staff == tied.staff && it->key == tied.key && (!ownVoice || it->voice == tied.voice)
                && std::abs(it->start + it->length - tied.start) < kEpsilon) {
                it->length += tied.length;
                return true;
            }
        }
        return false;
    }
};

std::string Line(int key, double start, double length)
{
    std::ostringstream line;
    line << key << " @" << start << " +" << length;
    return line.str();
}

class SuiteNotes : public testing::TestWithParam<const char*> {};

// The suite's files by name; "own/" names a fixture of this project.
std::optional<std::filesystem::path> FileOf(const std::string& name)
{
    if (name.starts_with("own/"))
        return testdata::projectTestData() / "musicxml" / name.substr(4);
    const auto folder = testdata::musicXmlSuite();
    return folder ? std::optional(*folder / name) : std::nullopt;
}

TEST_P(SuiteNotes, AreTheNotesTheFileMeans)
{
    const auto file = FileOf(GetParam());
    if (!file)
        GTEST_SKIP() << "the public MusicXML suite is not available";
    const std::string text = testdata::readFile(*file);
    ASSERT_FALSE(text.empty()) << *file;
    auto document = platform::xml::Document::loadBytes(text);
    ASSERT_TRUE(document.ok());
    const MeantScore meant(document.value());
    const auto imported = mxtest::ImportText(text);
    ASSERT_EQ(imported->result, 0);
    const double division = imported->score.division;

    std::vector<std::string> expected;
    for (const SMeantNote& note : meant.notes)
        expected.push_back(Line(note.key, note.start, note.length));
    std::vector<std::string> actual;
    std::vector<const CMIDIevent*> graces;
    for (int p = 1; p < imported->score.GetPartCount(); ++p) {
        for (const CMIDIevent* note : mxtest::NotesOf(imported->score, p)) {
            if (AsNote(*note).Class() == 1 && note->ndata == 3)
                graces.push_back(note);
            else
                actual.push_back(Line(AsNote(*note).Key(), note->time / division, note->duration / division));
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);

    // Every grace note is kept, sounds in its measure right before the note it
    // leads to (or the measure's end), and a grace chord sounds together.
    ASSERT_EQ(graces.size(), meant.graces.size());
    std::vector<bool> used(graces.size(), false);
    double chordStart = -1;
    for (const SMeantGrace& grace : meant.graces) {
        SCOPED_TRACE(Line(grace.key, grace.before, 0));
        std::size_t match = 0;
        for (; match < graces.size(); ++match) {
            const CMIDIevent& note = *graces[match];
            const double start = note.time / division;
            const double end = start + note.duration / division;
            // No time before the first note: grace notes there start with it.
            const bool placed = end <= grace.before + kEpsilon || start < kEpsilon;
            if (!used[match] && AsNote(note).Key() == grace.key && placed
                && start >= std::min(grace.measureStart, grace.before - 1) - kEpsilon
                && (!grace.chordMember || std::abs(start - chordStart) < kEpsilon))
                break;
        }
        ASSERT_LT(match, graces.size());
        used[match] = true;
        if (!grace.chordMember)
            chordStart = graces[match]->time / division;
    }

    // Two grace notes of one key never start together: one would not sound.
    std::vector<std::string> starts;
    for (const CMIDIevent* grace : graces)
        starts.push_back(Line(AsNote(*grace).Key(), grace->time / division, 0) + " " + std::to_string(grace->channel));
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end()) << "two grace notes start together";
}

INSTANTIATE_TEST_SUITE_P(Files, SuiteNotes,
    testing::Values("72a-TransposingInstruments.xml", "72b-TransposingInstruments-Full.xml",
        "72c-TransposingInstruments-Change.xml", "72d-TransposingInstruments-scorePitch.xml",
        "24a-GraceNotes.xml", "24b-ChordAsGraceNote.xml", "24c-GraceNote-MeasureEnd.xml", "24d-AfterGrace.xml",
        "24e-GraceNote-StaffChange.xml",
        "33b-Spanners-Tie.xml", "own/tie-across-voices.xml"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        if (name.starts_with("own/"))
            return std::string("OwnTieAcrossVoices");
        return "File" + name.substr(0, name.find('-'));
    });

} // namespace
