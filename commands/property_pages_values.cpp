/*
 * Lets the user edit the numbers and short texts of value elements, with one dialog class for each
 * way of using the data words. Each LoadFromEvent decodes the element into members and shows them
 * with updateData(false). SaveToEvent encodes the members without reading the controls, so
 * updateData(true) has to run before it. Saving also sets ndata, the number of data words in use,
 * except on the tempo page, which leaves the storing to the element. doDataExchange serves both
 * directions and gives the range of each number field.
 */
#include "commands/property_pages_values.h"

#include "commands/dialog_units.h"
#include "commands/elem_edit_string_ids.h"
#include "model/element_views.h"
#include "platform/qt_spin_arrows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace commands {
namespace {

// The largest value a pitch bend's two 7-bit words hold.
constexpr int kMaxPitchBend = 0x3FFF;
// Masks one half of a pitch bend; the maximum above is 127 << 7 | 127.
constexpr int kSevenBits = 0x7F;

// A number edit with its up and down arrows in `row` of `grid`.
QLineEdit* AddSpinEdit(platform::DialogBase& page, QGridLayout& grid, int row, int id, int spinId, int label, int min,
    int max)
{
    auto* edit = new QLineEdit(&page);
    edit->setFixedWidth(DialogUnitsAcross(*edit, 32));
    page.addControl(id, edit);
    // These limits go to the arrows; the range for a typed number is passed separately in
    // doDataExchange.
    auto* arrows = new platform::SpinArrows(*edit, min, max, &page);
    page.addControl(spinId, arrows);
    auto* caption = new QLabel(DialogText(label), &page);
    // The buddy lets the caption's mnemonic move the focus to the edit.
    caption->setBuddy(edit);
    auto* box = new QHBoxLayout;
    // Without a gap the edit and its arrows look like one control.
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(arrows);
    box->addStretch();
    grid.addWidget(caption, row, 0);
    grid.addLayout(box, row, 1);
    return edit;
}

} // namespace

// --- one value ---------------------------------------------------------------

CPP_GenValue1::CPP_GenValue1(const SPageServices& services, std::uint16_t kind)
    : CPPDialog(kDialogId, services.prompts), kind_(kind)
{
    QGridLayout* grid = addGrid();
    // The arrows run from 0 to 16383 for a pitch bend and over the signed 16-bit range for other
    // kinds. isPitchBend can be asked here because kind_ is already set by the initialiser list.
    const int min = isPitchBend() ? 0 : -32768;
    const int max = isPitchBend() ? kMaxPitchBend : 32767;
    AddSpinEdit(*this, *grid, 0, kValueId, kSpinId, str::PageValue, min, max);
    grid->setColumnStretch(2, 1);
}

bool CPP_GenValue1::isPitchBend() const
{
    return kind_ == tn_type::PitchBend;
}

// Names the kinds whose second word is not shown but must survive. SaveToEvent leaves that word
// alone and keeps it within the element's length.
bool CPP_GenValue1::keepsTwoWords() const
{
    return kind_ == tn_type::KeySig || kind_ == tn_type::SeqNo;
}

// The value lives in the first data words whatever the kind; the channel
// message view names them.
void CPP_GenValue1::LoadFromEvent(CMIDIevent& element)
{
    const ConstChannelMessageView words = AsChannelMessage(std::as_const(element));
    // The second word holds the upper seven bits: words 16 and 78 give 78 << 7 | 16 = 10000. The
    // masks keep stray higher bits of either word out of the result.
    value_ = isPitchBend() ? (words.SecondByte() & kSevenBits) << 7 | (words.FirstByte() & kSevenBits)
                           : words.FirstByte();
    updateData(false);
}

void CPP_GenValue1::SaveToEvent(CMIDIevent& element)
{
    const ChannelMessageView words = AsChannelMessage(element);
    if (isPitchBend()) {
        // The reverse of loading: 10000 gives 10000 & 127 = 16 for the first word and 10000 >> 7 =
        // 78 for the second.
        words.SetFirstByte(value_ & kSevenBits);
        words.SetSecondByte(value_ >> 7 & kSevenBits);
        element.ndata = 2;
        return;
    }
    // Other kinds store the number unsplit. Their length becomes 1, but a key signature or
    // sequence number is only ever lengthened: 1 becomes 2, while 3 stays 3.
    words.SetFirstByte(value_);
    // The mode of a key signature and the low byte of a sequence number
    // are not on the page; the meta keeps both bytes.
    element.ndata = keepsTwoWords() ? static_cast<std::int8_t>(std::max<int>(element.ndata, 2)) : 1;
}

void CPP_GenValue1::doDataExchange(platform::DataExchange& exchange)
{
    // The range for a pitch bend is what two 7-bit words can hold. Other kinds pass the full int
    // range, which is wider than that of the arrows.
    if (isPitchBend())
        exchange.integer(kValueId, value_, 0, kMaxPitchBend);
    else
        exchange.integer(kValueId, value_, INT_MIN, INT_MAX);
}

// --- two values ------------------------------------------------------------------

CPP_GenValue2::CPP_GenValue2(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kFirstId, str::PageValue, 6);
    addEdit(*grid, 1, 0, kSecondId, str::PageSecondValue, 6);
    grid->setColumnStretch(2, 1);
}

void CPP_GenValue2::LoadFromEvent(CMIDIevent& element)
{
    // as_const selects the read-only view, as loading must not change the element.
    const ConstControllerView values = AsController(std::as_const(element));
    first_ = values.Number();
    second_ = values.Value();
    updateData(false);
}

void CPP_GenValue2::SaveToEvent(CMIDIevent& element)
{
    const ControllerView values = AsController(element);
    values.SetNumber(first_);
    values.SetValue(second_);
    // Both words are in use, even when a value is 0.
    element.ndata = 2;
}

void CPP_GenValue2::doDataExchange(platform::DataExchange& exchange)
{
    // Both numbers are limited to what seven bits hold.
    exchange.integer(kFirstId, first_, 0, 127);
    exchange.integer(kSecondId, second_, 0, 127);
}

// --- tempo -----------------------------------------------------------------------

CPP_Tempo::CPP_Tempo(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kTempoId, str::PageTempo, 6);
    grid->addWidget(new QLabel(DialogText(str::PageBpm), this), 0, 2);
    grid->setColumnStretch(3, 1);
}

void CPP_Tempo::LoadFromEvent(CMIDIevent& element)
{
    // The element converts between its stored tempo and beats per minute, so this page knows
    // nothing of the data words.
    bpm_ = element.GetTempoBpm();
    updateData(false);
}

void CPP_Tempo::SaveToEvent(CMIDIevent& element)
{
    element.SetTempoBpm(bpm_);
}

void CPP_Tempo::doDataExchange(platform::DataExchange& exchange)
{
    // The lower limit of 1 keeps out a tempo of zero, for which a beat would have no finite
    // length.
    exchange.integer(kTempoId, bpm_, 1, 500);
}

// --- time signature ------------------------------------------------------------------

CPP_TSig::CPP_TSig(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    auto* layout = new QVBoxLayout(this);
    auto* meter = new QHBoxLayout;
    auto* numerator = new QLineEdit(this);
    auto* denominator = new QLineEdit(this);
    for (auto [id, edit] : {std::pair{kNumeratorId, numerator}, std::pair{kDenominatorId, denominator}}) {
        edit->setFixedWidth(DialogUnitsAcross(*edit, 24));
        addControl(id, edit);
    }
    auto* meterLabel = new QLabel(DialogText(str::PageMeter), this);
    meterLabel->setBuddy(numerator);
    meter->addWidget(meterLabel);
    meter->addWidget(numerator);
    meter->addWidget(new QLabel(QStringLiteral("/"), this));
    meter->addWidget(denominator);
    meter->addStretch();
    layout->addLayout(meter);
    auto* visible = new QCheckBox(DialogText(str::PageVisible), this);
    addControl(kVisibleId, visible);
    layout->addWidget(visible);
    auto* adaptedRow = new QHBoxLayout;
    auto* adapted = new QCheckBox(DialogText(str::PageAdapted), this);
    addControl(kAdaptedId, adapted);
    auto* adaptedText = new QLineEdit(this);
    addControl(kAdaptedTextId, adaptedText);
    adaptedRow->addWidget(adapted);
    adaptedRow->addWidget(adaptedText, 1);
    layout->addLayout(adaptedRow);
    auto* automatic = new QRadioButton(DialogText(str::PageAutoSubdivision), this);
    addControl(kAutomaticId, automatic);
    layout->addWidget(automatic);
    auto* subdividedRow = new QHBoxLayout;
    auto* subdivided = new QRadioButton(DialogText(str::PageSubdivided), this);
    addControl(kSubdividedId, subdivided);
    auto* count = new QLineEdit(this);
    count->setFixedWidth(DialogUnitsAcross(*count, 24));
    addControl(kCountId, count);
    subdividedRow->addWidget(subdivided);
    subdividedRow->addWidget(count);
    subdividedRow->addStretch();
    layout->addLayout(subdividedRow);
    layout->addStretch();
    // These three buttons decide which edits can be used. Each click first pulls all fields into
    // the members, because enableFields reads the members and not the buttons.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(adapted), static_cast<QAbstractButton*>(automatic),
             static_cast<QAbstractButton*>(subdivided)}) {
        connect(button, &QAbstractButton::clicked, this, [this] {
            updateData(true);
            enableFields();
        });
    }
    // Shows the default members and matching enabled states before any element is loaded. It must
    // come after all controls are added, since doDataExchange reaches them by id.
    updateData(false);
    enableFields();
}

// Has to follow every change of adapted_ or subdivision_. A disabled edit keeps its content, so
// switching back brings the earlier entry up again.
void CPP_TSig::enableFields()
{
    control(kAdaptedTextId)->setEnabled(adapted_);
    control(kCountId)->setEnabled(subdivision_ == 1);
}

void CPP_TSig::LoadFromEvent(CMIDIevent& element)
{
    const ConstTimeSigView signature = AsTimeSig(std::as_const(element));
    // A numerator of 0 is shown as 1.
    numerator_ = signature.Numerator() == 0 ? 1 : signature.Numerator();
    // The element stores a power of two: 3 stands for 1 << 3 = 8. The mask keeps the shift within
    // 0 to 31, and 64 bits are needed because 1 << 31 exceeds INT_MAX; that case is then capped.
    const std::int64_t denominator = std::int64_t{1} << (signature.DenominatorPower() & 31);
    denominator_ = static_cast<int>(std::min<std::int64_t>(denominator, INT_MAX));
    // The invisible flag counts only when the element has more than four words in use; a shorter
    // one is visible whatever the flag says.
    visible_ = !(element.ndata > 4 && signature.Invisible() != 0);
    subdivision_ = signature.LeadCount() != 0 ? 1 : 0;
    // A lead count of 0 means automatic subdivision; the edit then offers 3 as a starting value.
    count_ = signature.LeadCount() != 0 ? signature.LeadCount() : 3;
    // There is no separate flag for an adapted text: having a text is what marks it.
    adapted_ = !element.text.empty();
    adaptedText_ = element.text;
    updateData(false);
    enableFields();
}

void CPP_TSig::SaveToEvent(CMIDIevent& element)
{
    const TimeSigView signature = AsTimeSig(element);
    // The index is the power to store, so 8 is found at index 3. A loaded power of 8 shows as 256,
    // which is not in the table, and so the stored power is left as it was.
    static constexpr std::array<int, 8> kDenominators{1, 2, 4, 8, 16, 32, 64, 128};
    const auto power = std::find(kDenominators.begin(), kDenominators.end(), denominator_);
    // Any other denominator cannot be written: the stored one stays.
    if (power != kDenominators.end())
        signature.SetDenominatorPower(static_cast<std::int32_t>(power - kDenominators.begin()));
    signature.SetNumerator(numerator_);
    signature.SetInvisible(visible_ ? 0 : 1);
    // A visible meter needs only its first two words; a hidden one needs five, so that
    // LoadFromEvent takes the invisible flag into account.
    element.ndata = visible_ ? 2 : 5;
    // Clearing the text is what switches the adapted form off, because loading looks only at
    // whether a text is there.
    element.text = adapted_ ? adaptedText_ : std::string();
    if (subdivision_ == 1) {
        // Replaces the length set above, so this has to come later. Six words also cover the
        // invisible flag, so a meter can be both hidden and subdivided.
        element.ndata = 6;
        signature.SetLeadCount(count_);
    } else {
        // LoadFromEvent tests the lead count without looking at ndata, so an old count left here
        // would bring the subdivision back.
        signature.SetLeadCount(0);
    }
}

void CPP_TSig::doDataExchange(platform::DataExchange& exchange)
{
    exchange.integer(kNumeratorId, numerator_, 0, INT_MAX);
    exchange.integer(kDenominatorId, denominator_, 0, INT_MAX);
    exchange.check(kVisibleId, visible_);
    exchange.check(kAdaptedId, adapted_);
    exchange.text(kAdaptedTextId, adaptedText_);
    // The two buttons have consecutive ids, and the index of the checked one is the value: 0
    // automatic, 1 subdivided.
    exchange.radio(kAutomaticId, 2, subdivision_);
    exchange.integer(kCountId, count_, INT_MIN, INT_MAX);
}

// --- beat-line pattern -------------------------------------------------------------

CPP_TSigcfg::CPP_TSigcfg(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kTextId, str::PagePatternText);
    auto* once = new QCheckBox(DialogText(str::PageOnce), this);
    addControl(kOnceId, once);
    grid->addWidget(once, 1, 1);
}

void CPP_TSigcfg::LoadFromEvent(CMIDIevent& element)
{
    text_ = element.text;
    // Any nonzero flag ticks the box, and saving writes it back as 1.
    once_ = AsBeatlineCfg(std::as_const(element)).NextOnly() != 0;
    updateData(false);
}

void CPP_TSigcfg::SaveToEvent(CMIDIevent& element)
{
    element.text = text_;
    AsBeatlineCfg(element).SetNextOnly(once_ ? 1 : 0);
    // The flag is the one data word, and it is counted even when it is 0.
    element.ndata = 1;
}

void CPP_TSigcfg::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kTextId, text_);
    exchange.check(kOnceId, once_);
}

// --- measure layout --------------------------------------------------------------

namespace {

// What a measure setup holds when its words make no sense.
constexpr std::int32_t kDefaultBeatSize = 750;  // 7.5 mm
// Stands in for a negative percentage, both when loading and when saving; 0 is a valid value and
// is kept.
constexpr int kDefaultStretchPercent = 50;
constexpr int kDefaultStretchMode = 1;

// Keeps 0, 1 and 2 and turns anything else into the default, so 7 and -1 both give 1. Loading
// needs this so that one of the three buttons matches the mode.
int StretchModeOf(std::int32_t mode)
{
    return mode >= 0 && mode <= 2 ? mode : kDefaultStretchMode;
}

} // namespace

CPP_Meas::CPP_Meas(const SPageServices& services)
    : CPPDialog(kDialogId, services.prompts), units_(services.texts.measurement)
{
    auto* layout = new QVBoxLayout(this);
    // The ids must stay consecutive and in the order of the modes, because doDataExchange
    // addresses the three buttons by the first id and a count.
    for (const auto& [id, label] : {std::pair{kNoStretchId, str::PageNoStretch},
             std::pair{kNoStretchId + 1, str::PageStretchBar}, std::pair{kNoStretchId + 2, str::PageStretchPage}}) {
        auto* radio = new QRadioButton(DialogText(label), this);
        addControl(id, radio);
        layout->addWidget(radio);
    }
    auto* grid = new QGridLayout;
    addEdit(*grid, 0, 0, kSizeId, str::PageMinimalSize, 10);
    grid->addWidget(new QLabel(DialogText(str::PagePerBeat), this), 0, 2);
    // The stretch limit is kept but not offered.
    auto* percent = new QLineEdit(this);
    // The edit is registered although it is hidden below, because doDataExchange carries the
    // percentage through this control as well.
    addControl(kPercentId, percent);
    auto* percentLabel = new QLabel(DialogText(str::PageStretchMax), this);
    percentLabel->setBuddy(percent);
    auto* percentSign = new QLabel(QStringLiteral("%"), this);
    grid->addWidget(percentLabel, 1, 0);
    grid->addWidget(percent, 1, 1);
    grid->addWidget(percentSign, 1, 2);
    for (QWidget* hidden : {static_cast<QWidget*>(percent), static_cast<QWidget*>(percentLabel),
             static_cast<QWidget*>(percentSign)})
        hidden->hide();
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch();
}

void CPP_Meas::LoadFromEvent(CMIDIevent& element)
{
    const ConstMeasureSetupView setup = AsMeasureSetup(std::as_const(element));
    CmmString size;
    // The size is edited as text in the user's measurement units. A stored size of 0 or less is
    // shown as the default.
    size.FormatLength(setup.Size() > 0 ? setup.Size() : kDefaultBeatSize, units_);
    sizeText_ = size.text();
    percent_ = setup.Percent() < 0 ? kDefaultStretchPercent : setup.Percent();
    mode_ = StretchModeOf(setup.Mode());
    updateData(false);
}

void CPP_Meas::SaveToEvent(CMIDIevent& element)
{
    const MeasureSetupView setup = AsMeasureSetup(element);
    // Parsing turns the text back into a length. A result of 0 or less is replaced by 750, so the
    // stored size is always positive.
    CmmString size(sizeText_);
    const std::int32_t parsed = size.ParseLength();
    setup.SetSize(parsed > 0 ? parsed : kDefaultBeatSize);
    setup.SetPercent(percent_ < 0 ? kDefaultStretchPercent : percent_);
    setup.SetMode(StretchModeOf(mode_));
    // Size, percentage and mode take one word each.
    element.ndata = 3;
}

void CPP_Meas::doDataExchange(platform::DataExchange& exchange)
{
    // The index of the checked button among the three is the mode itself.
    exchange.radio(kNoStretchId, 3, mode_);
    exchange.text(kSizeId, sizeText_);
    exchange.integer(kPercentId, percent_, INT_MIN, INT_MAX);
}

} // namespace commands
