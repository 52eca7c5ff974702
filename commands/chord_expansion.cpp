/*
 * Writes the score's chord symbols out as notes in a bass part and a chord part.
 * ExpandChordSymbols asks both octaves in a modal dialog, keeps them in rememberedBases, and lets
 * writeOutChords fill two parts that are still outside the document. Only when at least one chord
 * came out does it open an action and change the document: the parts are inserted, or merged into
 * parts of the same name, put on their staff bands and moved to the end of the score. These later
 * steps look the parts up by name, since indexes shift as parts are inserted and swapped.
 */
#include "commands/chord_expansion.h"

#include "commands/dialog_texts.h"
#include "commands/chord_symbols.h"
#include "commands/chord_string_ids.h"
#include "commands/staff_bands.h"
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_case.h"
#include "platform/text_encoding.h"
#include "render/vis_meas_creator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <set>

namespace commands {
namespace {

constexpr const char* kGeneratedAttribute = "expand-chords.generated";

// The base notes last accepted, for the rest of the run.
struct SRememberedBases {
    // Note numbers to which a pitch class 0..11 is added; FormatOctaveText shows 36 as C1 and 48
    // as C2.
    int bass = 36;
    int chord = 48;
};
SRememberedBases& rememberedBases()
{
    // One object gives the dialog its starting values and writeOutChords its octaves, so it has to
    // be set before the chords are written.
    static SRememberedBases bases;
    return bases;
}

struct SGeneratedPart {
    const char* name;        // as stored: both languages
    std::string_view english;
    std::string_view dutch;
    int channel;
};
constexpr SGeneratedPart kBassPart{"NL=bassen;EN=basses", "basses", "bassen", 0};
constexpr SGeneratedPart kChordPart{"NL=akkoorden;EN=chords", "chords", "akkoorden", 1};

std::unique_ptr<CMIDItrack> makeGeneratedPart(const SGeneratedPart& kind)
{
    auto part = std::make_unique<CMIDItrack>();
    part->name = kind.name;
    part->leftHand = 1;
    // Program and channel reach the document only with a newly inserted part; a part that already
    // has the name keeps its own.
    part->program = 0;
    part->channel = kind.channel;
    return part;
}

struct SSymbol {
    std::int32_t tick;
    std::string text;
};

std::vector<SSymbol> collectChordSymbols(const CTirvonDoc& doc)
{
    std::vector<SSymbol> symbols;
    for (const auto& part : doc.GetScore().parts) {
        for (const auto& e : part->GetElements()) {
            if (IsChordSymbol(*e))
                symbols.push_back({e->time, e->text});
        }
    }
    // Stable, so symbols at one tick stay in part order and the one from the lowest part comes
    // first; writeOutChords looks at that one only.
    std::stable_sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    return symbols;
}

void appendNote(CMIDItrack& part, int key, std::int32_t start, std::int32_t end)
{
    part.InsertAt(part.GetSize(), MakeGeneratedNote(key, start, end - start));
}

// The end of a chord at `start`: the next later chord, the score's end, and
// the end of the measure holding it.
std::int32_t chordEnd(const SExpandChordsContext& context, const std::vector<SSymbol>& symbols, std::size_t index,
    std::int32_t scoreEnd)
{
    const std::int32_t start = symbols[index].tick;
    std::int32_t end = scoreEnd;
    // Symbols sharing this tick are passed over; taking one of them as the end would give the
    // chord length 0.
    for (std::size_t next = index + 1; next < symbols.size(); ++next) {
        if (symbols[next].tick > start) {
            end = std::min(symbols[next].tick, scoreEnd);
            break;
        }
    }
    // A chord does not ring past its measure: with the next symbol at 1920 and a measure ending at
    // 960, a chord at 0 ends at 960. When no measure is found an error is shown, and the end taken
    // from the next symbol or the score stands.
    const CVisMeasCreator& measures = context.measures;
    const int measure = measures.IsEmpty() || start < 0 ? -1 : measures.TickToMeasureIndex(start, false);
    if (measure >= 0) {
        const CVisMeasure& m = measures.GetMeasure(measure);
        end = std::min(end, m.EndTick());
    } else {
        context.prompts.show(measures.NoMeasureText(start), platform::PromptIcon::Error);
    }
    return end;
}

// Fills the two new parts; the number of symbols written out.
int writeOutChords(const SExpandChordsContext& context, CMIDItrack& bass, CMIDItrack& chords)
{
    const std::vector<SSymbol> symbols = collectChordSymbols(context.doc);
    const std::int32_t scoreEnd = context.doc.GetScore().GetLength();
    const SRememberedBases& bases = rememberedBases();
    int written = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i > 0 && symbols[i].tick == symbols[i - 1].tick)
            continue; // one chord per tick
        const std::optional<SChordSymbol> chord = ParseChordSymbol(symbols[i].text);
        if (!chord)
            continue;
        const std::int32_t start = symbols[i].tick;
        const std::int32_t end = chordEnd(context, symbols, i, scoreEnd);
        // A symbol at or after the score's end has no room left and is dropped here.
        if (end <= start)
            continue;
        // The slash bass goes to this part only: C/E with base 36 gives key 4 + 36 = 40.
        appendNote(bass, chord->bass + bases.bass, start, end);
        if (!chord->bassOnly) {
            // The modulo folds each chord note into the octave above the base, so chords come out
            // inverted instead of stacked: Am with base 48 gives 57, 48 and 52.
            for (const int interval : chord->intervals)
                appendNote(chords, (chord->root + interval) % 12 + bases.chord, start, end);
        }
        // A bass-only symbol counts too, so a score holding just "/G" still succeeds, with an
        // empty chord part.
        ++written;
    }
    return written;
}

// The generated part goes into the document: into the part of that name
// when there is one, else appended.
void placeGeneratedPart(CTirvonDoc& doc, const SGeneratedPart& kind, std::unique_ptr<CMIDItrack> fresh)
{
    const int existing = FindPartByName(doc, kind.english, kind.dutch);
    if (existing >= 0) {
        // Recorded before the first change, because the undo step needs the part as it was.
        doc.RecordTrackHeader(existing);
        doc.RecordTrack(existing);
        CMIDItrack& part = *doc.GetPart(existing);
        part.leftHand = 1;
        RemoveGeneratedChordNotes(part, *fresh);
        return;
    }
    // The merge above sorts by itself; a new part has to be sorted before it goes in.
    fresh->Sort();
    doc.InsertTrack(-1, std::move(fresh));
}

// Puts the generated part on the staff band of its name, when the staff
// layout has one.
void assignPartBand(CTirvonDoc& doc, const SGeneratedPart& kind)
{
    const int part = FindPartByName(doc, kind.english, kind.dutch);
    if (part <= 0)
        return;
    const std::unique_ptr<CLayoutGenerator> bands = StaffBandsOf(doc);
    const std::string& language = doc.GetServices().texts.language;
    for (int band = 0; band < bands->GetBandCount(); ++band) {
        const std::string name = PickLanguageText(bands->GetBand(band).name, language);
        // Unlike part names, band names match regardless of case. The first matching band is
        // taken.
        if (!platform::equalNoCase(name, kind.english) && !platform::equalNoCase(name, kind.dutch))
            continue;
        doc.RecordTrackHeader(part);
        doc.RecordTrack(part);
        CMIDItrack& track = *doc.GetPart(part);
        track.band = band;
        doc.ReplaceSingletonEvent(part, AddMode::ReplaceSameType, MakePartInfo(track, band));
        return;
    }
}

// The chord part just before the bass part, both last.
void orderGeneratedParts(CTirvonDoc& doc)
{
    int bass = FindPartByName(doc, kBassPart.english, kBassPart.dutch);
    const int chords = FindPartByName(doc, kChordPart.english, kChordPart.dutch);
    if (bass <= 0 || chords <= 0 || bass == chords)
        return;
    const int last = doc.GetScore().GetPartCount() - 1;
    // Swapping neighbours carries the bass part to the end while the other parts keep their mutual
    // order.
    for (; bass < last; ++bass)
        doc.SwapTracks(bass, bass + 1);
    // Looked up again because the bass part may have moved past it. With five parts, basses at 2
    // and chords at 4, the chords are now at 3 and need no further swap.
    int chord = FindPartByName(doc, kChordPart.english, kChordPart.dutch);
    for (; chord < last - 1; ++chord)
        doc.SwapTracks(chord, chord + 1);
}

bool isNote(const CMIDIevent& e)
{
    return e.TypeCode() == tn_type::Note;
}

} // namespace

CExpandChordsDialog::CExpandChordsDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::ExpandChordsTitle));
    auto* bassEdit = new QLineEdit(this);
    auto* chordEdit = new QLineEdit(this);
    // doDataExchange finds the fields through the ids registered here.
    addControl(kBassOctaveId, bassEdit);
    addControl(kChordOctaveId, chordEdit);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(DialogText(str::ExpandChordsBassOctave), this), 0, 0);
    fields->addWidget(bassEdit, 0, 1);
    fields->addWidget(new QLabel(DialogText(str::ExpandChordsChordOctave), this), 1, 0);
    fields->addWidget(chordEdit, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CExpandChordsDialog::doDataExchange(platform::DataExchange& exchange)
{
    const std::pair<int, int*> fields[] = {{kBassOctaveId, &bassBase}, {kChordOctaveId, &chordBase}};
    for (const auto& [id, value] : fields) {
        auto* edit = controlAs<QLineEdit>(id);
        // The exchange runs both ways: without saving it fills the fields from the members, with
        // saving it parses them back.
        if (!exchange.saving()) {
            edit->setText(QString::fromStdString(FormatOctaveText(*value)));
            continue;
        }
        const std::optional<int> note = ParseOctaveText(edit->text().toStdString());
        // The first bad text ends the exchange. With a bad chord octave bassBase has already taken
        // its new value, but the remembered bases change only once the dialog returns OK.
        if (!note) {
            exchange.fail(id, id == kBassOctaveId ? str::ExpandChordsBadBass : str::ExpandChordsBadChord, {});
            return;
        }
        *value = *note;
    }
}

std::unique_ptr<CMIDIevent> MakeGeneratedNote(int key, std::int32_t tick, std::int32_t duration)
{
    auto note = std::make_unique<CMIDIevent>(tn_type::Note);
    NoteView view = AsNote(*note);
    view.SetKey(key);
    view.SetVelocity(64);
    // With ndata at 2 the note fails stradellaChordName's test for at least 4, so it is not taken
    // for an accordion button.
    note->ndata = 2;
    note->time = tick;
    note->duration = duration;
    // A later run recognises its predecessor's notes by this mark.
    note->attributes[kGeneratedAttribute] = "1";
    return note;
}

// Removes the elements the predicate picks; whether any went.
template <typename Pick>
bool removeElements(CMIDItrack& part, Pick pick)
{
    bool removed = false;
    // Backwards, so that a removal does not shift the indexes still to be visited.
    for (int i = part.GetSize() - 1; i >= 0; --i) {
        if (pick(*part.GetAt(i))) {
            part.RemoveAt(i);
            removed = true;
        }
    }
    return removed;
}

void RemoveGeneratedChordNotes(CMIDItrack& existing, const CMIDItrack& fresh)
{
    std::set<std::int32_t> freshTicks;
    for (const auto& e : fresh.GetElements())
        freshTicks.insert(e->time);
    // Where marked notes exist, only they go, and unmarked notes stay even at the new start ticks.
    // Without any mark, the start ticks are all there is to tell which notes to replace.
    const bool hadGenerated = removeElements(
        existing, [](const CMIDIevent& e) { return isNote(e) && e.GetAttrInt(kGeneratedAttribute) != 0; });
    if (!hadGenerated)
        removeElements(existing, [&](const CMIDIevent& e) { return isNote(e) && freshTicks.count(e.time) > 0; });
    // Whatever still sounds where a new chord starts ends there.
    for (const std::int32_t tick : freshTicks) {
        // The ticks ascend, so the first one inside a note cuts it and later ones miss it: a note
        // at 0 lasting 960, with chords at 480 and 720, ends at 480.
        for (const auto& e : existing.GetElements()) {
            if (isNote(*e) && e->time < tick && tick < e->time + e->duration)
                e->duration = tick - e->time;
        }
    }
    // Of several notes with one tick and key the first stays.
    std::set<std::pair<std::int32_t, int>> present;
    for (int i = 0; i < existing.GetSize(); ++i) {
        const CMIDIevent& e = *existing.GetAt(i);
        // After a removal the index steps back, so the element that moved into the gap is examined
        // as well.
        if (isNote(e) && !present.insert({e.time, AsNote(e).Key()}).second)
            existing.RemoveAt(i--);
    }
    // `present` holds the notes that stayed, so an existing note wins over a new one with its tick
    // and key and keeps its own duration. Copies go in, as `fresh` must not change.
    for (const auto& e : fresh.GetElements()) {
        if (present.insert({e->time, AsNote(*e).Key()}).second)
            existing.InsertAt(existing.GetSize(), CMIDIevent::CopyKeepingExtraData(*e));
    }
    // The new notes were appended at the end; the part is in order again only after this.
    existing.Sort();
}

int FindPartByName(const CTirvonDoc& doc, std::string_view name1, std::string_view name2)
{
    const std::string& language = doc.GetServices().texts.language;
    for (int i = 0; i < doc.GetScore().GetPartCount(); ++i) {
        // The comparison is exact, including case, so a part called "Basses" is not found.
        const std::string name = PickLanguageText(doc.GetScore().parts[static_cast<std::size_t>(i)]->name, language);
        if (name == name1 || name == name2)
            return i;
    }
    return -1;
}

bool ExpandChordSymbols(SExpandChordsContext& context)
{
    CExpandChordsDialog dialog(context.prompts);
    dialog.bassBase = rememberedBases().bass;
    dialog.chordBase = rememberedBases().chord;
    if (context.runner.runModal(dialog) != platform::kIdOk)
        return false;
    // Kept even when no chord is written afterwards; writeOutChords reads the octaves from here.
    rememberedBases() = {dialog.bassBase, dialog.chordBase};

    auto bass = makeGeneratedPart(kBassPart);
    auto chords = makeGeneratedPart(kChordPart);
    // Nothing in the document has changed yet, so stopping here leaves no empty undo step.
    if (writeOutChords(context, *bass, *chords) == 0)
        return false;

    CTirvonDoc& doc = context.doc;
    doc.BeginAction(str::InsertPartStep, platform::loadString(str::ExpandedChords));
    placeGeneratedPart(doc, kBassPart, std::move(bass));
    placeGeneratedPart(doc, kChordPart, std::move(chords));
    // Only possible once both parts are in the document, because the band step finds them there by
    // name.
    assignPartBand(doc, kBassPart);
    assignPartBand(doc, kChordPart);
    orderGeneratedParts(doc);
    doc.ValidatePartStaffs();
    // Either callback may be empty. The layout is renewed before the views are updated.
    if (context.layOutAgain)
        context.layOutAgain();
    if (context.updateAllViews)
        context.updateAllViews();
    return true;
}

} // namespace commands
