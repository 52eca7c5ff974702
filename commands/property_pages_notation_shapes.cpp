// The pages of beams, beat lines, stems and rich-text blocks.
#include "commands/property_pages_notation.h"

#include "commands/elem_edit_string_ids.h"
#include "commands/notation_pages_string_ids.h"
#include "model/attribute_keys.h"
#include "model/element_views.h"
#include "model/length_text.h"
#include "platform/text_case.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <climits>
#include <utility>

namespace commands {
namespace {

// SaveToEvent writes one of these two words to the bend-mode attribute, chosen by middle_,
// whichever end of the stem the bend was loaded for.
constexpr const char* kBendMiddle = "middle";
constexpr const char* kBendEnd = "end";

// The plain shape of a stem: words 0 to 4 are lengths, word 5 its kind
// (0 or 1 bended, 2 arpeggio from the highest note, 3 from the lowest).
constexpr int kStemLengthWords = 5;
// The value SaveToEvent gives ndata for a plain stem: the five length words and the kind word
// after them.
constexpr int kStemWords = 6;
// The strength of a bend point that bends as usual.
constexpr int kNormalStrength = 1000;

// The shape of a rich-text block is the low four bits of its shape word;
// the bits above it are kept.
constexpr std::int32_t kTextShapeBits = 0xF;

// Formats a stored length in the given measurement system. The pages keep this text in their
// fields and turn it back into a number only when saving.
std::string LengthOf(std::int32_t length, MeasurementSystem units)
{
    CmmString text;
    text.FormatLength(length, units);
    return text.text();
}

// The way back from LengthOf. No measurement system is handed over here, so the text is all that
// ParseLength is given.
std::int32_t ParsedLength(const std::string& text)
{
    CmmString length(text);
    return length.ParseLength();
}

void SetChecked(QAbstractButton& button, bool checked)
{
    // Radio buttons of one group are unchecked one by one only outside their group.
    button.setAutoExclusive(false);
    button.setChecked(checked);
    button.setAutoExclusive(true);
}

} // namespace

// --- beams -------------------------------------------------------------------------------

CPP_Beam::CPP_Beam(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kDurationId, str::PageDuration, 8);
    auto* flag = new QCheckBox(DialogText(str::NotationSubdivision), this);
    addControl(kSubdivisionFlagId, flag);
    auto* value = new QLineEdit(this);
    value->setFixedWidth(value->fontMetrics().averageCharWidth() * 10);
    // Disabled until a beam with a subdivision is loaded or the user ticks the flag.
    value->setEnabled(false);
    addControl(kSubdivisionId, value);
    grid->addWidget(flag, 1, 0);
    grid->addWidget(value, 1, 1, Qt::AlignLeft);
    auto* once = new QCheckBox(DialogText(str::PageOnce), this);
    addControl(kOnceId, once);
    grid->addWidget(once, 2, 0, 1, -1);
    grid->setColumnStretch(2, 1);
    // The tick reaches subdivided_ only through the exchange, so the controls are read before the
    // edit is enabled or disabled by it.
    connect(flag, &QCheckBox::clicked, this, [this] {
        updateData(true);
        control(kSubdivisionId)->setEnabled(subdivided_);
    });
}

void CPP_Beam::LoadFromEvent(CMIDIevent& element)
{
    const ConstBeamView beam = AsBeam(std::as_const(element));
    duration_ = element.duration;
    // A subdivision of 0 means there is none, so the tick needs no word of its own: 3 loads as
    // ticked with 3 in the edit, 0 as unticked.
    subdivided_ = beam.Subdivision() != 0;
    subdivision_ = beam.Subdivision();
    once_ = beam.Flags() != 0;
    updateData(false);
    // Filling a check box from code does not emit clicked, so the handler set up in the
    // constructor does not run on a load and the edit's state is set here.
    control(kSubdivisionId)->setEnabled(subdivided_);
}

void CPP_Beam::SaveToEvent(CMIDIevent& element)
{
    const BeamView beam = AsBeam(element);
    element.duration = duration_;
    // An unticked flag stores 0 even if the edit still holds a number: with 4 in the edit and no
    // tick, the beam is saved without a subdivision.
    beam.SetSubdivision(subdivided_ ? subdivision_ : 0);
    beam.SetFlags(once_ ? WordOf(BeamFlag::Once) : 0);
    element.ndata = 2;
}

// Serves both directions: updateData(false) shows the fields in the controls, updateData(true)
// reads the controls into the fields.
void CPP_Beam::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kDurationId, duration_, 0, INT_MAX);
    exchange.check(kSubdivisionFlagId, subdivided_);
    exchange.integer(kSubdivisionId, subdivision_, 0, INT_MAX);
    exchange.check(kOnceId, once_);
}

// --- beat lines ----------------------------------------------------------------------------

CPP_BeatLine::CPP_BeatLine(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts), services_(services),
      position_(*this, services, kPositionId, kPositionTextId, str::PagePosition)
{
    QGridLayout* grid = addGrid();
    grid->addWidget(position_.Button(), 0, 0);
    grid->addWidget(position_.Description(), 0, 1, 1, -1);
    addEdit(*grid, 1, 0, kLengthId, str::NotationLength, 10);
    grid->setColumnStretch(1, 1);
}

void CPP_BeatLine::LoadFromEvent(CMIDIevent& element)
{
    position_.Load(element.pos[0]);
    // The text has to be in length_ before updateData(false) runs, because that call is what puts
    // it into the edit.
    length_ = LengthOf(AsBeatline(std::as_const(element)).Length(), services_.texts.measurement);
    updateData(false);
}

void CPP_BeatLine::SaveToEvent(CMIDIevent& element)
{
    // The position button changes only the copy inside position_, so this assignment is where an
    // edited position reaches the element.
    element.pos[0] = position_.Position();
    AsBeatline(element).SetLength(ParsedLength(length_));
    element.ndata = 1;
}

void CPP_BeatLine::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kLengthId, length_);
}

// --- stems -------------------------------------------------------------------------------

CPP_Stem::CPP_Stem(const SPageServices& services) : CPPDialog(kDialogId, services.prompts), services_(services)
{
    // Builds one set of controls for both kinds of stem. The group box and the labels get no text
    // here; relabel() supplies it and decides what is visible once an element has been loaded.
    auto* layout = new QVBoxLayout(this);
    auto* shapes = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (const auto& [id, label] : {std::pair{kBendedId, str::NotationBended},
             std::pair{kHighestId, str::NotationArpeggioHighest}, std::pair{kLowestId, str::NotationArpeggioLowest}}) {
        auto* radio = new QRadioButton(DialogText(label), this);
        group->addButton(radio);
        addControl(id, radio);
        shapes->addWidget(radio);
        // The clicked signal comes from the user alone, so SetChecked can move the buttons during
        // a load without starting an exchange in the other direction.
        connect(radio, &QRadioButton::clicked, this, [this] { shapeClicked(); });
    }
    shapes->addStretch();
    layout->addLayout(shapes);

    // The bend's own three lengths sit in the group; the end height and the
    // length hold for every shape and stay outside it.
    auto* bend = new QGroupBox(this);
    addControl(kGroupId, bend);
    auto* bendGrid = new QGridLayout(bend);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kEditIds.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(edit->fontMetrics().averageCharWidth() * 12);
        addControl(kEditIds[i], edit);
        auto* label = new QLabel(this);
        label->setBuddy(edit);
        addControl(kLabelIds[i], label);
        // Entries 0 to 2 take rows 0 to 2 of the group, entries 3 and 4 take rows 0 and 1 of the
        // outer grid. The layout makes the first three edits children of the group box, which is
        // why disabling the group in relabel() disables them too.
        QGridLayout& into = i < 3 ? *bendGrid : *grid;
        const int row = static_cast<int>(i < 3 ? i : i - 3);
        into.addWidget(label, row, 0);
        into.addWidget(edit, row, 1, Qt::AlignLeft);
    }
    bendGrid->setColumnStretch(2, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(bend);
    layout->addLayout(grid);
    layout->addStretch();
}

void CPP_Stem::LoadFromEvent(CMIDIevent& element)
{
    // The presence of the attribute alone selects the mode, whatever its value. From here on bend
    // mode works with numbers_ and the plain shape with lengths_, so the flag must be set before
    // updateData() or relabel() is called.
    bendMode_ = element.attributes.count(tn_attr::StemBendMode.key) != 0;
    if (bendMode_) {
        middle_ = element.IsStemBendMiddle();
        // A missing first point is offered at the stem's foot with the normal strength.
        numbers_ = {0, 0, kNormalStrength, 0, 0};
        element.GetStemBend(0, numbers_[0], numbers_[1], numbers_[2]);
        // Remembers whether there was a second point, so that saving does not create one. Its
        // strength has no edit on the page and is only carried along to the save.
        secondPoint_ = element.GetStemBend(1, numbers_[3], numbers_[4], secondStrength_);
        shape_ = 0;
    } else {
        const ConstStemView stem = AsStem(std::as_const(element));
        for (int i = 0; i < kStemLengthWords; ++i)
            lengths_[static_cast<std::size_t>(i)] = LengthOf(element.data[static_cast<std::size_t>(i)],
                services_.texts.measurement);
        // Kinds 0 and 1 both become shape 0, kind 2 becomes 1 and kind 3 becomes 2. SaveToEvent
        // turns them back into 0, 2 and 3, so a stem loaded with kind 1 is saved with kind 0.
        shape_ = stem.BendKind() < 1 ? 0 : stem.BendKind() - 1;
    }
    updateData(false);
    // Comes last because it works from bendMode_, middle_, secondPoint_ and shape_, which the
    // lines above have just set.
    relabel();
}

void CPP_Stem::SaveToEvent(CMIDIevent& element)
{
    if (bendMode_) {
        element.attributes[tn_attr::StemBendMode.key] = middle_ ? kBendMiddle : kBendEnd;
        element.SetStemBend(0, numbers_[0], numbers_[1], numbers_[2]);
        if (secondPoint_)
            element.SetStemBend(1, numbers_[3], numbers_[4], secondStrength_);
        // The length words, the kind and ndata belong to the plain shape, so the assignments below
        // are skipped in bend mode.
        return;
    }
    // All five lengths are written for every shape. With an arpeggio shape the three in the group
    // are disabled, yet their texts are still parsed and stored.
    for (int i = 0; i < kStemLengthWords; ++i)
        element.data[static_cast<std::size_t>(i)] = ParsedLength(lengths_[static_cast<std::size_t>(i)]);
    AsStem(element).SetBendKind(shape_ == 0 ? 0 : shape_ + 1);
    element.ndata = kStemWords;
}

void CPP_Stem::doDataExchange(platform::DataExchange& exchange)
{
    // The same five edits carry whole numbers in bend mode and length texts otherwise, so
    // bendMode_ must match the loaded element before any exchange. The numbers have the full int
    // range and may be negative.
    for (std::size_t i = 0; i < kEditIds.size(); ++i) {
        if (bendMode_)
            exchange.integer(kEditIds[i], numbers_[i], INT_MIN, INT_MAX);
        else
            exchange.text(kEditIds[i], lengths_[i]);
    }
    if (bendMode_)
        return;
    // The shape buttons do not have consecutive ids.
    auto* highest = controlAs<QRadioButton>(kHighestId);
    auto* lowest = controlAs<QRadioButton>(kLowestId);
    // Bended is the fallback when neither arpeggio button is checked, so a read always leaves 0, 1
    // or 2 in shape_.
    if (exchange.saving()) {
        if (highest->isChecked())
            shape_ = 1;
        else if (lowest->isChecked())
            shape_ = 2;
        else
            shape_ = 0;
    } else {
        // The three tests exclude each other. In an exclusive button group, checking one button
        // unchecks the others, so the test that holds decides the display.
        SetChecked(*controlAs<QRadioButton>(kBendedId), shape_ == 0);
        SetChecked(*highest, shape_ == 1);
        SetChecked(*lowest, shape_ == 2);
    }
}

void CPP_Stem::shapeClicked()
{
    if (bendMode_)
        return;
    // Reads the buttons into shape_ first, because relabel() enables the bend group according to
    // it.
    updateData(true);
    relabel();
}

// Fits captions, visibility and enabled state to the loaded stem. Each branch sets again whatever
// the other one changes, so the page can show a bend-mode stem and a plain one in turn. A control
// hidden or disabled in one branch needs its counterpart in the other.
void CPP_Stem::relabel()
{
    auto* bended = controlAs<QRadioButton>(kBendedId);
    auto* group = controlAs<QGroupBox>(kGroupId);
    const auto label = [this](std::size_t i) { return controlAs<QLabel>(kLabelIds[i]); };
    const auto edit = [this](std::size_t i) { return control(kEditIds[i]); };
    if (bendMode_) {
        bended->setText(DialogText(middle_ ? str::NotationBendedMiddle : str::NotationBendedEnd));
        bended->setEnabled(false);
        // In bend mode doDataExchange() returns before it reaches the radio buttons, so the one
        // that stays visible is checked here.
        SetChecked(*bended, true);
        control(kHighestId)->hide();
        control(kLowestId)->hide();
        group->setTitle(DialogText(str::NotationBendAttributes));
        group->setEnabled(true);
        // The first two numbers are the same point in both cases; only the captions differ between
        // a bend in the middle and one at the end.
        label(0)->setText(DialogText(middle_ ? str::NotationBend1X : str::NotationTransitionX));
        label(1)->setText(DialogText(middle_ ? str::NotationBend1Y : str::NotationEndHeight));
        label(2)->setText(DialogText(str::NotationBend1Width));
        label(3)->setText(DialogText(str::NotationBend2X));
        label(4)->setText(DialogText(str::NotationBend2Y));
        // The strength is hidden for an end bend but still takes part in the exchange and in
        // SaveToEvent, so the loaded value is kept.
        label(2)->setVisible(middle_);
        edit(2)->setVisible(middle_);
        // The second point is shown only for a middle bend that has one. SaveToEvent looks at
        // secondPoint_ alone, so an end bend keeps a second point that is not on display.
        for (std::size_t i = 3; i < 5; ++i) {
            label(i)->setVisible(middle_ && secondPoint_);
            edit(i)->setVisible(middle_ && secondPoint_);
        }
        return;
    }
    bended->setText(DialogText(str::NotationBended));
    bended->setEnabled(true);
    control(kHighestId)->show();
    control(kLowestId)->show();
    group->setTitle(DialogText(str::NotationStemBend));
    const std::array<int, 5> names{str::NotationInner, str::NotationOuter, str::NotationHeightMiddle,
        str::NotationHeightEnd, str::NotationStemLength};
    for (std::size_t i = 0; i < names.size(); ++i) {
        label(i)->setText(DialogText(names[i]));
        label(i)->show();
        edit(i)->show();
    }
    // Inner, outer and middle can be edited for the bended shape only; the end height and the stem
    // length stay open for the arpeggio shapes.
    group->setEnabled(shape_ == 0);
}

// --- rich-text blocks ------------------------------------------------------------------------

CPP_Text::CPP_Text(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts), services_(services),
      position_(*this, services, kPositionId, kPositionTextId, str::NotationPosition)
{
    QGridLayout* grid = addGrid();
    auto* shapes = new QComboBox(this);
    // The row number is stored as the shape itself, so the order of the lines in this text must
    // follow the shape values.
    shapes->addItems(DialogLines(str::NotationTextShapes));
    addControl(kShapeId, shapes);
    auto* shapeLabel = new QLabel(DialogText(str::NotationTextShape), this);
    shapeLabel->setBuddy(shapes);
    grid->addWidget(shapeLabel, 0, 0);
    grid->addWidget(shapes, 0, 1, 1, -1, Qt::AlignLeft);
    addEdit(*grid, 1, 0, kWidthId, str::NotationWidth, 10);
    addEdit(*grid, 2, 0, kHeightId, str::NotationHeight, 10);
    grid->addWidget(position_.Button(), 3, 0);
    grid->addWidget(position_.Description(), 3, 1, 1, -1);
    grid->setColumnStretch(2, 1);
    // The list is not part of doDataExchange(); this handler is what carries the user's choice
    // into shape_.
    connect(shapes, &QComboBox::currentIndexChanged, this, [this](int index) { shape_ = index; });
}

void CPP_Text::LoadFromEvent(CMIDIevent& element)
{
    const ConstRichTextView text = AsRichText(std::as_const(element));
    position_.Load(element.pos[0]);
    width_ = LengthOf(text.Width(), services_.texts.measurement);
    height_ = LengthOf(text.Height(), services_.texts.measurement);
    auto* shapes = controlAs<QComboBox>(kShapeId);
    // With the signals blocked the handler does not run, so shape_ is taken from the list
    // explicitly below.
    const QSignalBlocker quiet(shapes);
    const int shape = text.Shape() & kTextShapeBits;
    // A shape beyond the last row selects nothing: with four rows, shape 5 gives -1.
    shapes->setCurrentIndex(shape < shapes->count() ? shape : -1);
    shape_ = shapes->currentIndex();
    updateData(false);
}

void CPP_Text::SaveToEvent(CMIDIevent& element)
{
    const RichTextView text = AsRichText(element);
    element.pos[0] = position_.Position();
    text.SetWidth(ParsedLength(width_));
    text.SetHeight(ParsedLength(height_));
    // With no row selected the word stays as it is, which preserves a shape the list cannot show.
    // Otherwise only the low four bits change: 0x23 with row 1 chosen becomes 0x20 | 1, or 0x21.
    if (shape_ >= 0)
        text.SetShape((text.Shape() & ~kTextShapeBits) | shape_);
    element.ndata = 3;
}

void CPP_Text::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kWidthId, width_);
    exchange.text(kHeightId, height_);
}

} // namespace commands
