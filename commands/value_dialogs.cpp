/*
 * Builds three dialogs that turn check boxes, lists and edits into values for music and style
 * operations. Shared helpers create captioned controls, and the exchange methods copy between
 * those controls and public fields. The anti-metric dialog is read through its getters and writes
 * its two check boxes to the settings as they are clicked. The post-processing dialog acts on the
 * document itself: each action first saves the controls, then turns them into a grid and flags,
 * calls the document and refreshes the views. The border dialog only converts its values, keeping
 * lengths in hundredths of a millimetre whatever unit is displayed.
 */
#include "commands/value_dialogs.h"

#include "commands/dialog_texts.h"
#include "commands/value_dialog_string_ids.h"
#include "document/tirvon_doc.h"
#include "platform/numbers.h"
#include "platform/qt_color_button.h"
#include "platform/qt_spin_arrows.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace commands {
namespace {

// One string holds all rows of a list, separated by newlines. Code elsewhere in this file works by
// row number, so the order of the lines carries meaning and must survive translation.
QStringList rowsOf(int id)
{
    return DialogText(id).split(QLatin1Char('\n'));
}

// Runs parallel to the rows of AntiMetricDurationRows: entry n is the length in beats of row n.
// All ten values are exact in binary, which lets onInitDialog look them up with plain equality.
constexpr std::array<double, 10> kDurationBeats{6, 5, 4, 3, 2, 1.5, 1, 0.5, 0.25, 0.125};

// Quantise flags and trim flags of the document's operations.
constexpr int kQuantizeStart = 1;
constexpr int kQuantizeDuration = 2;
constexpr int kQuantizeOnlyNotes = 4;
// The trim flags are a separate set from the quantise flags: 1 means something else in each, so
// they must not be mixed in one call.
constexpr int kTrimQuantizeRemaining = 1;
constexpr int kTrimRests = 8;
constexpr int kTrimOverlap = 16;

// A length edit steps by a tenth of a millimetre.
constexpr std::int32_t kPenStep = 10;

// The dialog owns the box as its Qt parent; registering it under `id` is what lets doDataExchange
// reach it.
QCheckBox* addCheck(platform::DialogBase& dialog, int id, int label, QBoxLayout& into)
{
    auto* box = new QCheckBox(DialogText(label), &dialog);
    dialog.addControl(id, box);
    into.addWidget(box);
    return box;
}

QComboBox* gridList(platform::DialogBase& dialog, int id)
{
    auto* list = new QComboBox(&dialog);
    list->addItems(rowsOf(str::PostprocessGridRows));
    dialog.addControl(id, list);
    return list;
}

// The buddy link makes an "&" shortcut in the caption move the focus to the control. The returned
// row has no parent yet, so the caller must add it to a layout.
QHBoxLayout* labelled(platform::DialogBase& dialog, int label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(DialogText(label), &dialog);
    caption->setBuddy(control);
    row->addWidget(caption);
    row->addWidget(control, 1);
    return row;
}

} // namespace

// --- anti-metric figures -------------------------------------------------------

CAntiMetricDialog::CAntiMetricDialog(platform::Settings& settings, platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), settings_(settings)
{
    // Read during construction, so an opener can still overrule either value before the dialog
    // shows.
    addNumber = settings.getInt("Settings", "AntiMetricNumber", 1) != 0;
    fixBeam = settings.getInt("Settings", "AntiMetricBeam", 1) != 0;
    setWindowTitle(DialogText(str::AntiMetricTitle));
    auto* layout = new QVBoxLayout(this);
    auto* notes = new QComboBox(this);
    notes->setEditable(true);
    for (int n = 2; n <= 23; ++n)
        notes->addItem(QString::number(n));
    addControl(kNotesId, notes);
    layout->addLayout(labelled(*this, str::AntiMetricNotes, notes));
    auto* durations = new QComboBox(this);
    durations->setEditable(true);
    durations->addItems(rowsOf(str::AntiMetricDurationRows));
    addControl(kDurationId, durations);
    layout->addLayout(labelled(*this, str::AntiMetricDuration, durations));
    QCheckBox* number = addCheck(*this, kAddNumberId, str::AntiMetricAddNumber, *layout);
    QCheckBox* beam = addCheck(*this, kFixBeamId, str::AntiMetricFixBeam, *layout);
    // Both boxes are kept at once, without OK.
    connect(number, &QCheckBox::clicked, this, [this](bool on) {
        // Saves the controls into the fields right away, so the number text is brought up to date
        // along with this box.
        updateData(true);
        settings_.setInt("Settings", "AntiMetricNumber", on ? 1 : 0);
    });
    connect(beam, &QCheckBox::clicked, this, [this](bool on) {
        settings_.setInt("Settings", "AntiMetricBeam", on ? 1 : 0);
    });
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAntiMetricDialog::doDataExchange(platform::DataExchange& exchange)
{
    // The duration is not exchanged here: onInitDialog shows it and GetDuration reads it back from
    // the list.
    exchange.check(kAddNumberId, addNumber);
    exchange.check(kFixBeamId, fixBeam);
    exchange.comboText(kNotesId, numberText);
}

void CAntiMetricDialog::onInitDialog()
{
    DialogBase::onInitDialog();
    auto* durations = controlAs<QComboBox>(kDurationId);
    // A length from the table selects its row, so 1.5 beats selects row 5. Any other length, such
    // as 0.75, is shown as typed text with no row selected.
    const auto row = std::find(kDurationBeats.begin(), kDurationBeats.end(), duration);
    if (row != kDurationBeats.end()) {
        durations->setCurrentIndex(static_cast<int>(row - kDurationBeats.begin()));
    } else {
        // Deselecting clears the edit text of an editable list, so it has to happen before the
        // number is put in.
        durations->setCurrentIndex(-1);
        durations->setEditText(QString::fromStdString(platform::cformat("%g", duration)));
    }
}

double CAntiMetricDialog::GetDuration() const
{
    const QComboBox* durations = controlAs<QComboBox>(kDurationId);
    // Searches by the text shown rather than by the current row, since typing can leave the
    // current row on an earlier choice. Typed text that equals a row's text therefore counts as
    // that row, while "2.5" without such a row is read as a number.
    const int row = durations->findText(durations->currentText());
    // The rows come from the string table, so this check keeps a list longer than the table from
    // reading past its end.
    if (row >= 0 && row < static_cast<int>(kDurationBeats.size()))
        return kDurationBeats[static_cast<std::size_t>(row)];
    return platform::atofCompat(durations->currentText().toStdString());
}

int CAntiMetricDialog::GetNoteCount() const
{
    // Uses numberText as the last exchange left it, unlike GetDuration, which reads its list
    // directly. "5" gives 5, while "0", "-2" and "abc" fall back to a triplet.
    const int notes = platform::atoiCompat(numberText);
    return notes > 0 ? notes : 3;
}

// --- post-processing -----------------------------------------------------------

CAutomationDialog::CAutomationDialog(CTirvonDoc& doc, std::function<void()> refresh, platform::Prompts& prompts,
    QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), doc_(doc), refresh_(std::move(refresh))
{
    setWindowTitle(DialogText(str::PostprocessTitle));
    auto* quantizeGroup = new QGroupBox(DialogText(str::PostprocessQuantize), this);
    auto* quantizeLayout = new QVBoxLayout(quantizeGroup);
    addCheck(*this, kStartTimeId, str::PostprocessStartTime, *quantizeLayout);
    addCheck(*this, kDurationId, str::PostprocessDuration, *quantizeLayout);
    addCheck(*this, kOnlyNotesId, str::PostprocessOnlyNotes, *quantizeLayout);
    quantizeLayout->addLayout(labelled(*this, str::PostprocessGrid, gridList(*this, kQuantizeGridId)));
    auto* trimGroup = new QGroupBox(DialogText(str::PostprocessTrimNotes), this);
    auto* trimLayout = new QVBoxLayout(trimGroup);
    addCheck(*this, kRestsId, str::PostprocessRests, *trimLayout);
    addCheck(*this, kOverlapId, str::PostprocessOverlap, *trimLayout);
    addCheck(*this, kRemainingId, str::PostprocessRemaining, *trimLayout);
    trimLayout->addLayout(labelled(*this, str::PostprocessTrimGrid, gridList(*this, kTrimGridId)));

    auto* buttons = new QHBoxLayout;
    // Quantise and trim leave the dialog open, so they can be repeated with other settings; only
    // the close button ends it. The connection below keeps its own copy of each function, so this
    // local array may go out of scope.
    const std::tuple<int, int, std::function<void()>> actions[] = {
        {kQuantizeId, str::PostprocessQuantizeButton, [this] { quantize(); }},
        {kTrimId, str::PostprocessTrimButton, [this] { trim(); }},
        {kCloseId, str::PostprocessClose, [this] { endWith(platform::kIdOk); }}};
    for (const auto& [id, label, action] : actions) {
        auto* button = new QPushButton(DialogText(label), this);
        // Otherwise pressing Enter in a field could trigger one of these buttons and change the
        // document.
        button->setAutoDefault(false);
        addControl(id, button);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(quantizeGroup);
    groups->addWidget(trimGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CAutomationDialog::GridTicks(int ticksPerQuarter, int row)
{
    // The multiplication comes before the shift. With 480 ticks per quarter, row 0 gives 1920, row
    // 4 gives 120 and row 5 gives 60. Clamping turns the -1 of a list without a selection into row
    // 0 and keeps the shift within range.
    return ticksPerQuarter * 4 >> std::clamp(row, 0, 5);
}

void CAutomationDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.check(kStartTimeId, quantizeStart);
    exchange.check(kDurationId, quantizeDuration);
    exchange.check(kOnlyNotesId, onlyNotesAndLyrics);
    exchange.index(kQuantizeGridId, quantizeRow);
    exchange.check(kRestsId, trimRests);
    exchange.check(kOverlapId, trimOverlap);
    exchange.check(kRemainingId, quantizeRemaining);
    exchange.index(kTrimGridId, trimRow);
}

void CAutomationDialog::quantize()
{
    // Copies the controls into the fields first, because the flags and the grid below are computed
    // from the fields. When the exchange fails, the document is left untouched.
    if (!updateData(true))
        return;
    // Each ticked box adds its bit: start time with only notes and lyrics gives 1 + 4 = 5, and the
    // initial field values give 1.
    const int flags = (quantizeStart ? kQuantizeStart : 0) | (quantizeDuration ? kQuantizeDuration : 0)
        | (onlyNotesAndLyrics ? kQuantizeOnlyNotes : 0);
    doc_.QuantizeSelection(GridTicks(doc_.GetScore().division, quantizeRow), flags);
    if (refresh_)
        refresh_();
}

void CAutomationDialog::trim()
{
    if (!updateData(true))
        return;
    // With all three boxes ticked, as the fields start out, this is 1 + 8 + 16 = 25.
    const int flags = (quantizeRemaining ? kTrimQuantizeRemaining : 0) | (trimRests ? kTrimRests : 0)
        | (trimOverlap ? kTrimOverlap : 0);
    // The trim grid has its own list and row, so it can differ from the quantise grid. The
    // division is taken from the score at each press.
    doc_.TrimSelection(GridTicks(doc_.GetScore().division, trimRow), flags);
    // The callback may be empty, in which case the document changes without a repaint from here.
    if (refresh_)
        refresh_();
}

// --- border and fill -----------------------------------------------------------

CBorderFillDialog::CBorderFillDialog(MeasurementSystem units, platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), units_(units)
{
    setWindowTitle(DialogText(str::BorderFillTitle));
    auto* border = new QGroupBox(DialogText(str::BorderFillBorder), this);
    auto* borderLayout = new QGridLayout(border);
    auto* borderColor = new platform::CColorButton(this);
    auto* pen = new QLineEdit(this);
    pen->setFixedWidth(fontMetrics().averageCharWidth() * 10);
    // Each step starts from the text now in the edit, so a value just typed counts. Lengths are in
    // hundredths of a millimetre: 25 goes up to 35, and 5 stepped down would be -5 but stops at 0.
    // The result is written back in the dialog's unit; penSize itself changes only at the next
    // save.
    auto* penArrows = new platform::SpinArrows(
        *pen,
        [this, pen](int step) {
            CmmString length(pen->text().toStdString());
            const std::int32_t next = std::max<std::int32_t>(length.ParseLength() + step * kPenStep, 0);
            length.FormatLength(next, units_);
            pen->setText(QString::fromStdString(length.text()));
        },
        this);
    addControl(kBorderColorId, borderColor);
    addControl(kPenSizeId, pen);
    addControl(kPenSpinId, penArrows);
    borderLayout->addWidget(new QLabel(DialogText(str::BorderFillColor), this), 0, 0);
    borderLayout->addWidget(borderColor, 0, 1);
    borderLayout->addWidget(new QLabel(DialogText(str::BorderFillPenSize), this), 1, 0);
    auto* penRow = new QHBoxLayout;
    penRow->setSpacing(0);
    penRow->addWidget(pen);
    penRow->addWidget(penArrows);
    penRow->addStretch();
    borderLayout->addLayout(penRow, 1, 1);

    auto* fill = new QGroupBox(DialogText(str::BorderFillFill), this);
    auto* fillLayout = new QGridLayout(fill);
    auto* fillColor = new platform::CColorButton(this);
    auto* style = new QComboBox(this);
    // The order of these two rows gives fillStyleRow its meaning: 0 for no fill, 1 for solid.
    style->addItem(DialogText(str::BorderFillNoFill));
    style->addItem(DialogText(str::BorderFillSolid));
    addControl(kFillColorId, fillColor);
    addControl(kFillStyleId, style);
    fillLayout->addWidget(new QLabel(DialogText(str::BorderFillColor), this), 0, 0);
    fillLayout->addWidget(fillColor, 0, 1);
    fillLayout->addWidget(new QLabel(DialogText(str::BorderFillStyle), this), 1, 0);
    fillLayout->addWidget(style, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(border);
    layout->addWidget(fill);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CBorderFillDialog::doDataExchange(platform::DataExchange& exchange)
{
    auto* borderButton = controlAs<platform::CColorButton>(kBorderColorId);
    auto* fillButton = controlAs<platform::CColorButton>(kFillColorId);
    auto* pen = controlAs<QLineEdit>(kPenSizeId);
    // The colours and the pen size are converted by hand, so each direction needs its own branch;
    // the style row below goes through the exchange both ways.
    if (exchange.saving()) {
        borderColor = borderButton->Color();
        fillColor = fillButton->Color();
        // The edit holds Unicode while the length text works in Windows-1252, so the text is
        // converted here and converted back when loading.
        CmmString length(platform::utf8ToCp1252(pen->text().toStdString()));
        penSize = length.ParseLength();
    } else {
        borderButton->SetColor(borderColor);
        fillButton->SetColor(fillColor);
        CmmString length;
        // Only the displayed text depends on the measurement system; penSize stays in hundredths
        // of a millimetre.
        length.FormatLength(penSize, units_);
        pen->setText(QString::fromStdString(platform::cp1252ToUtf8(length.text())));
    }
    exchange.index(kFillStyleId, fillStyleRow);
}

} // namespace commands
