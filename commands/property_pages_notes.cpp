/*
 * Builds the dialog pages for notes, program changes and key aftertouch, and moves their values
 * between an element and the controls. Loading copies the element into the page's fields and shows
 * them with updateData(false); saving writes the fields back and sets ndata to the number of data
 * words in use. The saves do not read the controls themselves, so updateData(true) has to come
 * before them. The shape and program lists stay outside the exchange and report through their own
 * signals. Once SetMultiNote() has been called, the note page also records which fields were
 * changed.
 */
#include "commands/property_pages_notes.h"

#include "commands/dialog_units.h"
#include "commands/elem_edit_string_ids.h"
#include "model/attribute_keys.h"
#include "model/element_views.h"
#include "platform/qt_spin_arrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <charconv>
#include <climits>
#include <utility>

namespace commands {
namespace {

// The list covers shapes 0 up to, but not including, Held. A note with Held or a higher shape
// shows no entry.
constexpr int kShapeCount = WordOf(NoteShape::Held);
constexpr int kProgramCount = 128;
constexpr const char* kAlterationKey = "alterated";

// The whole text, blanks around it aside, as a whole number; 0 when it is none.
int WholeNumber(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.find_last_not_of(" \t") + 1;
    // std::from_chars accepts a minus sign but no leading plus, so the plus is stepped over: " +3
    // " gives 3.
    if (*begin == '+')
        ++begin;
    int value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    // The number must reach to the end of the text and fit an int, so "3a" and a number too large
    // both give 0.
    return error == std::errc() && ptr == end ? value : 0;
}

// Sets a combo's entry without the change counting as the user's.
void ShowEntry(QComboBox& combo, int index, int count)
{
    // Without the blocker the change would run the page's handler as if the user had picked the
    // entry.
    const QSignalBlocker quiet(combo);
    combo.setCurrentIndex(index >= 0 && index < count ? index : -1);
}

} // namespace

// --- notes ---------------------------------------------------------------------

CPP_Note::CPP_Note(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    auto* shapes = new QComboBox(this);
    // The row number is used as the note's shape, so the rows must stay in the order of the shape
    // values.
    shapes->addItems(DialogText(str::PageShapeRows).split(QLatin1Char('\n')));
    addControl(kShapeId, shapes);
    auto* shapeLabel = new QLabel(DialogText(str::PageShape), this);
    shapeLabel->setBuddy(shapes);
    grid->addWidget(shapeLabel, 0, 0);
    grid->addWidget(shapes, 0, 1, 1, 3);
    addEdit(*grid, 1, 0, kNoteId, str::PageNote, 6)->setMaxLength(5);
    addEdit(*grid, 1, 2, kChannelId, str::PageChannel, 4);
    addEdit(*grid, 2, 0, kDurationId, str::PageDuration, 8);
    addEdit(*grid, 2, 2, kVelocityId, str::PageVelocity, 4);
    addEdit(*grid, 3, 0, kVoiceId, str::PageVoice, 6);
    auto* alterations = new QComboBox(this);
    // The positions matter: alteration_ holds 0 for the blank entry, 1 for "1" and 2 for "-1", and
    // both LoadFromEvent and SaveToEvent rely on that.
    alterations->addItems({QString(), QStringLiteral("1"), QStringLiteral("-1")});
    alterations->setMinimumContentsLength(3);
    addControl(kAlterationId, alterations);
    auto* alterationLabel = new QLabel(DialogText(str::PageAlteration), this);
    alterationLabel->setBuddy(alterations);
    grid->addWidget(alterationLabel, 3, 2);
    grid->addWidget(alterations, 3, 3, Qt::AlignLeft);
    auto* hide = new QCheckBox(DialogText(str::PageHideVoice), this);
    addControl(kHideVoiceId, hide);
    grid->addWidget(hide, 4, 0, 1, 4);
    grid->setColumnStretch(4, 1);

    connect(shapes, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no entry is selected; shape_ then keeps the value it had.
        if (index >= 0)
            shape_ = index;
        noteChange(tn_note_field::Shape);
    });
    connect(alterations, &QComboBox::currentIndexChanged, this, [this] { noteChange(tn_note_field::Alteration); });
    for (const auto& [id, bit] : {std::pair{kNoteId, tn_note_field::Key},
             std::pair{kVelocityId, tn_note_field::Velocity}, std::pair{kChannelId, tn_note_field::Channel},
             std::pair{kDurationId, tn_note_field::Duration}, std::pair{kVoiceId, tn_note_field::Voice}}) {
        // textChanged is also emitted when the program fills an edit, which is why LoadFromEvent
        // suspends multiNote_ while it shows the fields.
        connect(controlAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this, bit = bit] { noteChange(bit); });
    }
}

// Collects the bits of changed fields while several notes are edited. A bit stays set even if the
// old value is typed in again; SetMultiNote() starts over with an empty mask.
void CPP_Note::noteChange(int bit)
{
    if (multiNote_)
        changedMask_ |= bit;
}

void CPP_Note::SetMultiNote()
{
    changedMask_ = 0;
    multiNote_ = true;
    // The hidden-voice mark is not offered for several notes, and SaveToEvent leaves that
    // attribute alone in this mode.
    control(kHideVoiceId)->hide();
}

void CPP_Note::LoadFromEvent(CMIDIevent& element)
{
    const ConstNoteView note = AsNote(std::as_const(element));
    const auto hidden = element.attributes.find(tn_attr::VoiceConnectionHidden.key);
    // Only a plain note whose attribute is exactly "*" counts as hidden.
    hideVoice_ = element.type == tn_type::Note && hidden != element.attributes.end() && hidden->second == "*";
    noteText_ = PitchToName(note.Key());
    // Channels are stored from 0 and shown from 1: a stored 0 appears as 1, and a stored -1 as 0,
    // the lowest value the exchange takes. SaveToEvent subtracts the 1 again.
    channel_ = element.channel + 1;
    // A negative duration is shown as 0, and SaveToEvent stores a 0 as -1.
    duration_ = element.duration < 0 ? 0 : element.duration;
    velocity_ = note.Velocity();
    const auto alteration = element.attributes.find(kAlterationKey);
    const std::string altered = alteration == element.attributes.end() ? std::string() : alteration->second;
    alteration_ = altered == "1" ? 1 : altered == "-1" ? 2 : 0;
    shape_ = note.Shape();
    ShowEntry(*controlAs<QComboBox>(kShapeId), shape_, kShapeCount);
    // The voice word counts only when ndata reaches 5; a shorter note shows an empty edit.
    voiceText_ = element.ndata >= 5 ? std::to_string(note.Voice()) : std::string();
    const bool wasMultiNote = multiNote_;
    // Showing the fields triggers the change handlers. With the flag down they record nothing, so
    // changedMask_ holds the user's changes only.
    multiNote_ = false;
    updateData(false);
    multiNote_ = wasMultiNote;
}

void CPP_Note::SaveToEvent(CMIDIevent& element)
{
    const NoteView note = AsNote(element);
    element.SetPitchData(noteText_, NoteView::KeyWord);
    note.SetVelocity(velocity_);
    if (alteration_ == 1)
        element.attributes[kAlterationKey] = "1";
    else if (alteration_ == 2)
        element.attributes[kAlterationKey] = "-1";
    else if (!element.IsAltered())
        element.attributes.erase(kAlterationKey);
    // A key-signature note keeps its "#" or "b": the list has no entry for
    // it, and losing it would take the note out of the key signature.
    if (!multiNote_) {
        if (hideVoice_)
            element.attributes[tn_attr::VoiceConnectionHidden.key] = "*";
        else
            element.attributes.erase(tn_attr::VoiceConnectionHidden.key);
    }
    element.channel = static_cast<std::int8_t>(channel_ - 1);
    element.duration = duration_ == 0 ? -1 : duration_;
    // From here ndata is worked out in steps, the later ones overriding the earlier. A note with
    // shape 0, class 0 and voice 2 gets 2 first and 5 at the end; the same note without a voice
    // stays at 2.
    const bool shaped = shape_ > 0;
    note.SetShape(shaped ? shape_ : 0);
    element.ndata = shaped ? 4 : 2;
    // The class word (a small or a bass note) is not on the page and keeps
    // its value, so a note that has one keeps three words at least.
    if (!shaped && note.Class() != 0)
        element.ndata = 3;
    // A blank text or one that is no number gives voice 0, which does not raise ndata to 5.
    note.SetVoice(WholeNumber(voiceText_));
    // Tested before the voice, because six words include the voice word and 5 would cut off the
    // last one.
    if (note.Shape() > WordOf(NoteShape::ContinuationDot) || note.AccordionKey() != 0)
        element.ndata = 6;
    else if (note.Voice() != 0)
        element.ndata = 5;
}

void CPP_Note::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kNoteId, noteText_);
    exchange.integer(kChannelId, channel_, 0, 16);
    exchange.integer(kDurationId, duration_, 0, INT_MAX);
    exchange.integer(kVelocityId, velocity_, 1, 127);
    exchange.text(kVoiceId, voiceText_);
    exchange.index(kAlterationId, alteration_);
    exchange.check(kHideVoiceId, hideVoice_);
}

// --- program changes -------------------------------------------------------------

CPP_Prog::CPP_Prog(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    auto* programs = new QComboBox(this);
    for (int program = 0; program < kProgramCount; ++program) {
        // Without a name source the entries are the numbers "1" to "128".
        const std::string name
            = services.programName ? services.programName(program) : std::to_string(program + 1);
        programs->addItem(ShownText(name));
    }
    addControl(kInstrumentId, programs);
    auto* caption = new QLabel(DialogText(str::PageInstrument), this);
    caption->setBuddy(programs);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(programs, 0, 1);
    addEdit(*grid, 1, 0, kChannelId, str::PageChannel, 4);
    grid->setColumnStretch(1, 1);
    // The exchange covers only the channel, so the chosen program is taken from the signal's
    // index.
    connect(programs, &QComboBox::currentIndexChanged, this, [this](int index) {
        updateData(true);
        program_ = index;
    });
}

void CPP_Prog::LoadFromEvent(CMIDIevent& element)
{
    channel_ = element.channel + 1;
    program_ = AsProgram(std::as_const(element)).Program();
    // The blocked signal matters here: the handler would call updateData(true) and overwrite the
    // channel just loaded with what the edit still shows.
    ShowEntry(*controlAs<QComboBox>(kInstrumentId), program_, kProgramCount);
    updateData(false);
}

void CPP_Prog::SaveToEvent(CMIDIevent& element)
{
    element.channel = static_cast<std::int8_t>(channel_ - 1);
    AsProgram(element).SetProgram(program_);
    element.ndata = 1;
}

void CPP_Prog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kChannelId, channel_, 0, 16);
}

// --- key aftertouch ----------------------------------------------------------------

CPP_Aftertouch::CPP_Aftertouch(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kNoteId, str::PageNote, 6);
    auto* value = new QLineEdit(this);
    value->setFixedWidth(DialogUnitsAcross(*value, 24));
    addControl(kValueId, value);
    // The arrows have the same limits, 0 to 127, as the exchange of this value; a change to one
    // needs the other.
    auto* arrows = new platform::SpinArrows(*value, 0, 127, this);
    addControl(kSpinId, arrows);
    auto* caption = new QLabel(DialogText(str::PageValue), this);
    caption->setBuddy(value);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(value);
    row->addWidget(arrows);
    row->addStretch();
    grid->addWidget(caption, 1, 0);
    grid->addLayout(row, 1, 1);
    // Shows the fields' initial values before any element is loaded.
    updateData(false);
}

void CPP_Aftertouch::LoadFromEvent(CMIDIevent& element)
{
    const ConstChannelMessageView message = AsChannelMessage(std::as_const(element));
    noteText_ = PitchToName(message.FirstByte());
    value_ = message.SecondByte();
    updateData(false);
}

void CPP_Aftertouch::SaveToEvent(CMIDIevent& element)
{
    const ChannelMessageView message = AsChannelMessage(element);
    // The note is kept as a name while the page is open and becomes a number again only here, the
    // reverse of PitchToName in LoadFromEvent.
    message.SetFirstByte(ParsePitchName(noteText_));
    message.SetSecondByte(value_);
    element.ndata = 2;
}

void CPP_Aftertouch::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kNoteId, noteText_);
    exchange.integer(kValueId, value_, 0, 127);
}

} // namespace commands
