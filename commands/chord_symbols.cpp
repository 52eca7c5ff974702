/*
 * Reads, transposes and creates chord symbols. ParseChordSymbol splits a text into root, suffix
 * and slash bass, and the interval helpers turn the lower-cased suffix into semitones above the
 * root. Transposition does not use that result: it respells the note letters directly along the
 * circle of fifths, so the suffix stays as typed. Octave texts are converted to note numbers and
 * back for the octave dialog. The accordion functions derive a chord name from a button's row and
 * column and store it as a text element that IsChordSymbol accepts.
 */
#include "commands/chord_symbols.h"

#include "commands/staff_bands.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/arithmetic.h"
#include "platform/numbers.h"
#include "platform/text_case.h"
#include "render/band_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace commands {
namespace {

std::string_view trimmed(std::string_view text)
{
    // The result is a view into the caller's text and lives no longer than that text.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

int pitchClass(int value)
{
    // The remainder of a negative number is negative in C++, hence the added 12: Cb arrives as -1
    // and becomes 11.
    return ((value % 12) + 12) % 12;
}

// The letter at `at` and its accidentals: the pitch class, and where the
// text goes on after them; none when no letter stands there.
std::optional<std::pair<int, std::size_t>> readNote(std::string_view text, std::size_t at)
{
    if (at >= text.size() || NoteLetterIndex(text[at]) < 0)
        return std::nullopt;
    int value = NoteLetterIndex(text[at]);
    std::size_t next = at + 1;
    // Takes every accidental that follows directly, so "Cb5" is Cb with the suffix "5", not C with
    // a lowered fifth.
    for (; next < text.size() && (text[next] == '#' || text[next] == 'b'); ++next)
        value += text[next] == '#' ? 1 : -1;
    return std::pair{pitchClass(value), next};
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

void addInterval(std::vector<int>& intervals, int interval)
{
    // Keeps the list free of duplicates, whichever parts of the suffix ask for the same interval.
    if (std::find(intervals.begin(), intervals.end(), interval) == intervals.end())
        intervals.push_back(interval);
}

// Replaces `from` by `to`; adds `to` when `from` is missing.
void alterInterval(std::vector<int>& intervals, int from, int to)
{
    const auto found = std::find(intervals.begin(), intervals.end(), from);
    if (found != intervals.end())
        intervals.erase(found);
    addInterval(intervals, to);
}

void addTriad(std::string_view suffix, std::vector<int>& intervals)
{
    std::array<int, 2> triad{4, 7};
    // The first match wins, so "sus2" has to be tried before the "sus" it contains. Minor is
    // judged by the first letter alone: "m7" gives 3 and 7, while "maj7" is excluded and keeps the
    // major 4 and 7. The suffix must already be in lower case.
    if (contains(suffix, "dim") || contains(suffix, "o"))
        triad = {3, 6};
    else if (contains(suffix, "aug") || contains(suffix, "+"))
        triad = {4, 8};
    else if (contains(suffix, "sus2"))
        triad = {2, 7};
    else if (contains(suffix, "sus"))
        triad = {5, 7};
    else if (!suffix.empty() && suffix[0] == 'm' && suffix.substr(0, 3) != "maj")
        triad = {3, 7};
    for (const int interval : triad)
        addInterval(intervals, interval);
}

void addSeventhAndExtensions(std::string_view suffix, std::vector<int>& intervals)
{
    // At most one sixth or seventh is added, so "dim7" and "maj7" must be tested before the plain
    // "7" they contain. A 9, 11 or 13 brings the minor seventh along: "13" gives 10 here and 21
    // below.
    if (contains(suffix, "dim7"))
        addInterval(intervals, 9);
    else if (contains(suffix, "maj7"))
        addInterval(intervals, 11);
    else if (contains(suffix, "7") || contains(suffix, "9") || contains(suffix, "11") || contains(suffix, "13"))
        addInterval(intervals, 10);
    else if (contains(suffix, "6"))
        addInterval(intervals, 9);
    if (contains(suffix, "9"))
        addInterval(intervals, 14);
    if (contains(suffix, "11"))
        addInterval(intervals, 17);
    if (contains(suffix, "13"))
        addInterval(intervals, 21);
    // The alterations come last because they replace intervals added earlier. In "7b9" the "9"
    // first adds 14, which then becomes 13, leaving 0, 4, 7, 10, 13; in "m7b5" the triad's 7
    // becomes 6.
    if (contains(suffix, "b5"))
        alterInterval(intervals, 7, 6);
    if (contains(suffix, "#5"))
        alterInterval(intervals, 7, 8);
    if (contains(suffix, "b9"))
        alterInterval(intervals, 14, 13);
    if (contains(suffix, "#9"))
        alterInterval(intervals, 14, 15);
}

// Semitones above C, in the order of kStepLetters, so one step indexes both.
constexpr std::array<int, 7> kNaturalPitch{0, 2, 4, 5, 7, 9, 11};
constexpr std::string_view kStepLetters = "CDEFGAB";

int letterStep(char c)
{
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    // Lower-case letters are accepted too.
    const auto step = kStepLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return step == std::string_view::npos ? -1 : static_cast<int>(step);
}

// The note at the start of `text` (a letter and its accidentals) moved by
// `fifths`; the rest of the text stays.
std::string transposeRoot(std::string_view text, int fifths)
{
    // The text must begin with a note letter; TransposeChordSymbol checks that before calling.
    const int step = letterStep(text[0]);
    int accidentals = 0;
    std::size_t next = 1;
    for (; next < text.size() && (text[next] == '#' || text[next] == 'b'); ++next)
        accidentals += text[next] == '#' ? 1 : -1;
    // A fifth up moves the letter four steps and the pitch seven semitones. Floor division keeps
    // the new step in 0..6 for downward moves too: C by -5 gives g = -20, q = -3 and step 1, which
    // is D.
    const int g = step + 4 * fifths;
    const int q = static_cast<int>(platform::floorDiv(g, 7));
    const int newStep = g - 7 * q;
    // The accidentals make up the difference between the moved pitch and the new letter's natural
    // pitch. For C by -5 that is -35 - (2 - 36) = -1, hence Db; a count of 0 appends nothing.
    const int count = 7 * fifths + kNaturalPitch[static_cast<std::size_t>(step)] + accidentals
        - (kNaturalPitch[static_cast<std::size_t>(newStep)] + 12 * q);
    std::string result(1, kStepLetters[static_cast<std::size_t>(newStep)]);
    result.append(static_cast<std::size_t>(std::abs(count)), count > 0 ? '#' : 'b');
    result.append(text.substr(next));
    return result;
}

int accidentalCount(std::string_view text)
{
    // Counts the suffix's accidentals as well; that does no harm when two spellings of one symbol
    // are compared, as both carry the same suffix.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c == '#' || c == 'b'; }));
}

// Names in steps of a fifth, with C at index 5, so an offset of -5..6 from C is looked up at
// offset + 5.
constexpr std::array<const char*, 12> kFifthNames{
    "C#", "G#", "D#", "A#", "F", "C", "G", "D", "A", "E", "B", "F#"};
// Indexed by the button's row, 0..6. The first three start with a slash, so ParseChordSymbol reads
// them as bass only and ignores the "=" or "_" behind the note.
constexpr std::array<const char*, 7> kStradellaFormats{"/%s=", "/%s_", "/%s", "%s", "%sm", "%s7", "%sdim"};

bool hasChordSymbolAt(const CMIDItrack& part, std::int32_t tick)
{
    // Relies on the part being sorted by time: it starts at the first element of the tick and
    // stops at the first later one.
    for (int i = part.LowerBound(tick); i < part.GetSize() && part.GetAt(i)->time == tick; ++i) {
        if (IsChordSymbol(*part.GetAt(i)))
            return true;
    }
    return false;
}

// The chord name of an accordion bass button note of `track`, on the bands
// of its staff setup.
std::optional<std::string> stradellaChordName(const CLayoutGenerator& bands, const CMIDItrack& track,
    const CMIDIevent& note)
{
    if (note.TypeCode() != tn_type::Note || note.ndata < 4)
        return std::nullopt;
    // Only an explicit "0" rules the note out; a note without the attribute goes on.
    const auto root = note.attributes.find(tn_attr::StradRoot.key);
    if (root != note.attributes.end() && root->second == "0")
        return std::nullopt;
    const ConstNoteView view = AsNote(note);
    if (!view.IsAccordionRow())
        return std::nullopt;
    const int row = view.AccordionRow();
    std::int32_t kind = -1;
    std::int32_t low = 0;
    const bool hasBand = bands.GetBandInfo(track.band, nullptr, &low, nullptr, nullptr, nullptr, &kind);
    if (!hasBand || kind != tn_band::Accordion)
        return std::nullopt;
    // A band without a positive low value is measured from 60.
    if (low <= 0)
        low = 60;
    const int column = view.HasAccordionKey() ? view.AccordionKey() : view.Key();
    const int shift = row == 0 ? 7 : row == 1 ? 0 : 4;
    // One column further is one fifth further. Column 66 in row 3, with low 60 and no pitch
    // offset, gives 66 - 60 - 4 = 2, which is D; in row 4 the same offset reads "Dm".
    int c = column + track.pitchOffset - low - shift;
    // Columns more than half a circle away wrap around, so 7 becomes -5 and the name is C#.
    c = pitchClass(c + 5) - 5; // into -5..6
    const std::size_t format = static_cast<std::size_t>(row);
    return platform::cformat(kStradellaFormats[format], kFifthNames[static_cast<std::size_t>(c + 5)]);
}

} // namespace

bool IsChordSymbol(const CMIDIevent& e)
{
    return e.TypeCode() == tn_type::Text && e.profile == kChordProfile;
}

std::optional<SChordSymbol> ParseChordSymbol(std::string_view text)
{
    text = trimmed(text);
    SChordSymbol chord;
    std::size_t at = 0;
    if (!text.empty() && text[0] == '/') {
        chord.bassOnly = true;
        at = 1;
    }
    // Only a missing root makes the text fail. Unknown words in the suffix are ignored and leave a
    // major triad.
    const auto root = readNote(text, at);
    if (!root)
        return std::nullopt;
    chord.root = chord.bass = root->first;
    std::string_view suffix = text.substr(root->second);
    // In "F#m7/E" the root is 6, the bass 4 and the suffix "m7". When no note follows the slash,
    // as in "C6/9", the bass stays the root, but the suffix is still cut at the slash.
    if (const auto slash = suffix.find('/'); slash != std::string_view::npos) {
        if (const auto bass = readNote(suffix, slash + 1))
            chord.bass = bass->first;
        suffix = suffix.substr(0, slash);
    }
    const std::string lower = platform::lowerCase(std::string(suffix));
    chord.intervals = {0};
    if (!chord.bassOnly) {
        addTriad(lower, chord.intervals);
        addSeventhAndExtensions(lower, chord.intervals);
    }
    // Altered intervals are appended at the end, so "7b5" arrives as 0, 4, 10, 6 and needs sorting
    // to be ascending.
    std::sort(chord.intervals.begin(), chord.intervals.end());
    return chord;
}

std::optional<int> ParseOctaveText(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const char* begin = digits.data();
        const char* end = digits.data() + digits.size();
        // from_chars takes a minus sign but no plus, so a plus is skipped by hand. The digits must
        // reach the end of the text; anything left over makes it fail.
        if (begin != end && *begin == '+')
            ++begin;
        const auto [ptr, error] = std::from_chars(begin, end, value);
        if (begin == end || error != std::errc() || ptr != end)
            return std::nullopt;
        return value;
    };
    std::optional<int> note;
    // Digits alone are a note number; otherwise the text must start with a note letter.
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        note = number(text);
    } else {
        const int letter = NoteLetterIndex(text[0]);
        if (letter < 0)
            return std::nullopt;
        std::size_t at = 1;
        int accidental = 0;
        if (at < text.size() && (text[at] == '#' || text[at] == '+' || text[at] == 'b')) {
            accidental = text[at] == 'b' ? -1 : 1;
            ++at;
        } else if (at + 1 < text.size() && text[at] == '-' && !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
            // A "-" is a flat only when no digit follows it: "E--1" is E flat in octave -1, 4 - 1
            // + 12 = 15, whereas "E-1" is E in that octave, 16.
            accidental = -1;
            ++at;
        }
        // Otherwise a "-" is the octave's sign.
        if (const std::optional<int> octave = number(text.substr(at)))
            note = letter + accidental + (*octave + 2) * 12;
    }
    // The upper limit leaves room for the pitch class added when chords are written out: 116 + 11
    // = 127, the highest MIDI key. "Cb-2" would be -1 and is refused.
    if (!note || *note < 0 || *note > 116)
        return std::nullopt;
    return note;
}

std::string FormatOctaveText(int note)
{
    static constexpr std::array<const char*, 12> kSharpNames{
        "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Expects a note of 0 or more, as the division rounds toward zero. 116 gives G# and 9 - 2 = 7,
    // and ParseOctaveText reads "G#7" back as 116.
    return platform::cformat("%s%d", kSharpNames[static_cast<std::size_t>(pitchClass(note))], note / 12 - 2);
}

std::string TransposeChordSymbol(std::string_view text, int fifths)
{
    std::string prefix;
    std::string_view rest = text;
    const bool bassOnly = !rest.empty() && rest[0] == '/';
    if (bassOnly) {
        prefix = "/";
        rest.remove_prefix(1);
    }
    // A text without a note letter comes back unchanged, slash included.
    if (rest.empty() || letterStep(rest[0]) < 0)
        return std::string(text);
    std::string moved = transposeRoot(rest, fifths);
    if (!bassOnly) {
        // The slash bass after the root moves the same way.
        std::size_t afterRoot = 1;
        while (afterRoot < moved.size() && (moved[afterRoot] == '#' || moved[afterRoot] == 'b'))
            ++afterRoot;
        // The part from the slash on is handed to this same function, whose bass-only path looks
        // for no further slash, so the recursion ends after one level. C/E by 1 is first G/E, then
        // "G" plus "/B".
        const auto slash = moved.find('/', afterRoot);
        if (slash != std::string::npos)
            moved = moved.substr(0, slash) + TransposeChordSymbol(std::string_view(moved).substr(slash), fifths);
    }
    return prefix + moved;
}

int ChordShiftInFifths(int semitones, bool flats)
{
    // Seven fifths are 49 semitones, one more than four octaves, so 7 * semitones fifths land on
    // the wanted pitch class. One semitone up is 7 fifths (C to C#) or, with flats, 7 - 12 = -5 (C
    // to Db).
    const int fifths = pitchClass(7 * semitones);
    return flats ? fifths - 12 : fifths;
}

std::string TransposeChordSymbolBySemitones(std::string_view text, int semitones, bool flats)
{
    // Without this, F# moved by 12 semitones with flats would tie at one accidental each and come
    // back as Gb.
    if (pitchClass(semitones) == 0)
        return std::string(text);
    const std::string asked = TransposeChordSymbol(text, ChordShiftInFifths(semitones, flats));
    const std::string other = TransposeChordSymbol(text, ChordShiftInFifths(semitones, !flats));
    // A tie keeps the spelling asked for. E up one semitone with sharps would be E#, so the flat
    // direction's F is taken instead.
    return accidentalCount(other) < accidentalCount(asked) ? other : asked;
}

std::optional<std::string> StradellaChordName(CTirvonDoc& doc, int part, const CMIDIevent& note)
{
    const CMIDItrack* track = doc.GetPart(part);
    if (track == nullptr)
        return std::nullopt;
    // Builds the staff bands anew on each call, whereas MakeStradellaChordTexts builds them once
    // for its whole walk.
    return stradellaChordName(*StaffBandsOf(doc), *track, note);
}

int MakeStradellaChordTexts(CTirvonDoc& doc)
{
    const std::unique_ptr<CLayoutGenerator> bands = StaffBandsOf(doc);
    int written = 0;
    for (int part = 0; part < doc.GetScore().GetPartCount(); ++part) {
        // Inserting keeps the part sorted: walk by index and step over what was put in.
        for (int i = 0; i < doc.GetPart(part)->GetSize(); ++i) {
            const CMIDIevent& e = *doc.GetPart(part)->GetAt(i);
            const std::optional<std::string> name = stradellaChordName(*bands, *doc.GetPart(part), e);
            if (!name)
                continue;
            const std::int32_t tick = e.time;
            // Several button notes at one tick get a single symbol, since the first one written is
            // found here for the rest. For the same reason a second run adds nothing.
            if (hasChordSymbolAt(*doc.GetPart(part), tick))
                continue;
            auto chord = std::make_unique<CMIDIevent>(tn_type::Text);
            chord->time = tick;
            chord->profile = std::string(kChordProfile);
            chord->text = *name;
            // The action opens with the first symbol, so a score with nothing to write gets no
            // undo step.
            if (written == 0)
                doc.BeginEventAction(str::InsertStep, *chord);
            // A symbol placed at or before index i pushes the note to i + 1; the extra step keeps
            // the loop from visiting that note again.
            if (doc.InsertEvent(part, std::move(chord)) <= i)
                ++i;
            ++written;
        }
    }
    return written;
}

} // namespace commands
