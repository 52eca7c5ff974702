/*
 * Shows a document's parts as a table and turns the user's actions on it into undoable document
 * edits. The document holds the state: Refresh rebuilds each row from it, and the commands edit it
 * and then call Refresh, so the table is not a second copy to keep in step. While Refresh fills
 * the table, refreshing_ silences the table's own change signals. Settings travel as SPartSettings
 * in list-row numbers: settingsOf shifts a part's values up, the modal dialog edits them, and
 * applyPartSettings shifts them back down. BeginAction has to come before the edits of a command,
 * since EditPart and applyPartSettings open no undo step themselves.
 */
#include "commands/part_overview.h"

#include "commands/dialog_texts.h"
#include "commands/part_overview_string_ids.h"
#include "commands/staff_bands.h"
#include "document/string_ids.h"
#include "document/part_display_name.h"
#include "document/tirvon_doc.h"
#include "model/bilingual.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "model/string_ids.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/layout_generator.h"
#include "render/string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

namespace commands {
namespace {

// Separates the types that take a MIDI channel from the rest. applyPartSettings relies on it when
// a part changes channel: these types get the new number and other elements get -1, so a type
// missing from the list would lose its channel there.
bool isChannelMessage(const CMIDIevent& e)
{
    switch (e.TypeCode()) {
    case tn_type::Note:
    case tn_type::Aftertouch:
    case tn_type::Controller:
    case tn_type::Program:
    case tn_type::ChannelAT:
    case tn_type::PitchBend: return true;
    default: return false;
    }
}

// A column as wide as its widest text plus 15 pixels (45 more in the first,
// for its check box).
void fitColumns(QTableWidget& list)
{
    // The header counts without the check box allowance. In the first column a 100 pixel header
    // asks for 115, while an 80 pixel cell asks for 80 + 15 + 45 = 140 and wins.
    const QFontMetrics metrics(list.font());
    for (int column = 0; column < list.columnCount(); ++column) {
        int width = metrics.horizontalAdvance(list.horizontalHeaderItem(column)->text()) + 15;
        for (int row = 0; row < list.rowCount(); ++row) {
            if (const QTableWidgetItem* item = list.item(row, column))
                width = std::max(width, metrics.horizontalAdvance(item->text()) + 15 + (column == 0 ? 45 : 0));
        }
        list.setColumnWidth(column, width);
    }
}

constexpr const char* kPlacementKey = "trackmeas";

// A staff's name in the interface language: the part of a bilingual name,
// and the basic staff setup's own name translated like any other text.
std::string staffNameText(const std::string& name, const std::string& language)
{
    // The basic setup's own name is the text before the first comma of DefaultBands; without a
    // comma, substr takes the whole string. The comparison follows PickLanguageText, so it tests
    // the name as it would be shown.
    const std::string_view basicSetup = CLayoutGenerator::DefaultBands;
    std::string shown = PickLanguageText(name, language);
    if (shown == basicSetup.substr(0, basicSetup.find(',')))
        shown = platform::loadString(str::DefaultStaffName);
    return shown;
}

} // namespace

// --- the part settings dialog --------------------------------------------------

CTrackModify::CTrackModify(std::vector<std::string> bandNames, std::vector<std::string> programNames,
    platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), bandNames_(std::move(bandNames)), programNames_(std::move(programNames))
{
    // The three combo boxes stay empty here and get their rows in onInitDialog.
    setWindowTitle(DialogText(str::PartSettingsTitle));
    auto* name = new QLineEdit(this);
    name->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    auto* key = new QLineEdit(this);
    auto* staff = new QComboBox(this);
    auto* instrument = new QComboBox(this);
    auto* channel = new QComboBox(this);
    auto* force = new QCheckBox(DialogText(str::PartSettingsForce), this);
    auto* left = new QRadioButton(DialogText(str::PartSettingsLeft), this);
    auto* right = new QRadioButton(DialogText(str::PartSettingsRight), this);
    addControl(kNameId, name);
    addControl(kKeyOffsetId, key);
    addControl(kStaffId, staff);
    addControl(kInstrumentId, instrument);
    addControl(kChannelId, channel);
    addControl(kForceId, force);
    addControl(kLeftId, left);
    addControl(kRightId, right);
    // The activated signal reports choices by the user, not rows set by code, so onInitDialog has
    // to call channelChosen itself for the starting row.
    connect(channel, qOverload<int>(&QComboBox::activated), this, [this](int row) { channelChosen(row); });
    // The stem side is stored at the click, which is why doDataExchange has nothing to read back
    // for the two radio buttons.
    connect(left, &QRadioButton::clicked, this, [this] { stemSide = 1; });
    connect(right, &QRadioButton::clicked, this, [this] { stemSide = 2; });

    auto* fields = new QGridLayout;
    const std::pair<int, QWidget*> rows[] = {{str::PartSettingsName, name}, {str::PartSettingsKeyOffset, key},
        {str::PartSettingsInstrument, instrument}, {str::PartSettingsChannel, channel}};
    int row = 0;
    for (const auto& [label, control] : rows) {
        auto* caption = new QLabel(DialogText(label), this);
        caption->setBuddy(control);
        fields->addWidget(caption, row, 0);
        fields->addWidget(control, row++, 1);
    }
    fields->addWidget(force, row++, 1);
    auto* bars = new QGroupBox(DialogText(str::PartSettingsBars), this);
    auto* barsLayout = new QHBoxLayout(bars);
    auto* staffCaption = new QLabel(DialogText(str::PartSettingsBarName), this);
    staffCaption->setBuddy(staff);
    barsLayout->addWidget(staffCaption);
    barsLayout->addWidget(staff, 1);
    auto* stems = new QGroupBox(DialogText(str::PartSettingsStem), this);
    auto* stemsLayout = new QHBoxLayout(stems);
    stemsLayout->addWidget(left);
    stemsLayout->addWidget(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(bars);
    layout->addWidget(stems);
    layout->addWidget(makeOkCancelButtons());
    // The window follows the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The lists are filled before the base class call so that the row numbers in doDataExchange have
// rows to point at. Each list begins with its special rows, which gives the offsets used
// elsewhere: instrument row 1 is program 0 and channel row 10 is channel 9.
void CTrackModify::onInitDialog()
{
    auto* staff = controlAs<QComboBox>(kStaffId);
    for (const std::string& band : bandNames_)
        staff->addItem(ShownText(band));
    auto* instrument = controlAs<QComboBox>(kInstrumentId);
    instrument->addItem(DialogText(str::UnassignedName));
    for (const std::string& program : programNames_)
        instrument->addItem(ShownText(program));
    auto* channel = controlAs<QComboBox>(kChannelId);
    channel->addItem(QStringLiteral("--"));
    for (int n = 1; n <= 16; ++n)
        channel->addItem(QString::number(n));
    // Forcing is a one-time order and not a property of the part, so the box starts cleared
    // whatever the field held.
    forceChannel = false;
    DialogBase::onInitDialog();
    channelChosen(channelRow);
    auto* name = controlAs<QLineEdit>(kNameId);
    name->setFocus();
    name->selectAll();
}

void CTrackModify::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kNameId, partName);
    // The key offset has no musical limit here; the bounds are those of int.
    exchange.integer(kKeyOffsetId, keyOffset, INT_MIN, INT_MAX);
    exchange.index(kStaffId, staffRow);
    exchange.index(kInstrumentId, instrumentRow);
    exchange.index(kChannelId, channelRow);
    exchange.check(kForceId, forceChannel);
    // Loading sets the buttons from stemSide. Saving skips them because the click handlers have
    // already updated the field.
    if (!exchange.saving()) {
        controlAs<QRadioButton>(kLeftId)->setChecked(stemSide == 1);
        controlAs<QRadioButton>(kRightId)->setChecked(stemSide == 2);
    }
}

void CTrackModify::channelChosen(int row)
{
    // Row 0 is "--", which leaves no channel to force onto the notes. The box is cleared as well
    // as disabled, so a tick made earlier cannot reach the result.
    auto* force = controlAs<QCheckBox>(kForceId);
    if (row <= 0)
        force->setChecked(false);
    force->setEnabled(row > 0);
}

// --- the part overview ---------------------------------------------------------

CTrackMeasureDialog::CTrackMeasureDialog(SPartOverviewContext context, QWidget* parent)
    : DialogBase(kDialogId, context.prompts, parent), c_(std::move(context))
{
    // The base class is constructed before c_, so context.prompts is read before the context is
    // moved.
    setWindowTitle(DialogText(str::PartOverviewTitle));
    setModal(false);
    buildControls();
}

CTrackMeasureDialog::~CTrackMeasureDialog()
{
    // Covers a window destroyed without a hide event. The settings are reached through c_.doc, a
    // reference, so the document must outlive this window.
    storePlacement();
}

void CTrackMeasureDialog::buildControls()
{
    auto* list = new QTableWidget(this);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->verticalHeader()->hide();
    list->installEventFilter(this);
    addControl(kListId, list);
    // The column count comes from the colon-separated titles, while rowTexts delivers seven cells
    // per row. A new column needs a change in both places.
    const std::vector<std::string> titles = SplitAtColons(platform::loadString(str::PartColumns));
    list->setColumnCount(static_cast<int>(titles.size()));
    QStringList headers;
    for (const std::string& title : titles)
        headers << ShownText(title);
    list->setHorizontalHeaderLabels(headers);
    // Filling the table raises this signal too, not just a click on a check box; rowsChanged tells
    // them apart by refreshing_.
    connect(list, &QTableWidget::itemChanged, this, [this] { rowsChanged(); });
    connect(list, &QTableWidget::itemSelectionChanged, this, [this] {
        // Refresh clears and restores the selection on its way and updates the buttons once at its
        // end.
        if (!refreshing_)
            UpdateButtons();
    });
    connect(list, &QTableWidget::cellDoubleClicked, this, [this] { Modify(); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    const std::tuple<int, int, std::function<void()>> actions[] = {{kModifyId, str::PartModify, [this] { Modify(); }},
        {kInsertId, str::PartAdd, [this] { Insert(); }}, {kRemoveId, str::PartRemove, [this] { Remove(); }},
        {kDownId, str::PartDown, [this] { MoveDown(); }}, {kUpId, str::PartUp, [this] { MoveUp(); }},
        {kMergeId, str::PartMerge, [this] {
             if (c_.merge)
                 c_.merge();
         }}};
    for (const auto& [id, label, action] : actions) {
        auto* button = new QPushButton(DialogText(label), this);
        // Without this, Enter in the dialog could press one of the edit buttons.
        button->setAutoDefault(false);
        addControl(id, button);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    }
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    addControl(platform::kIdOk, ok);
    // OK hides the window and leaves the object alive, so it can be shown again. The edits are
    // already in the document by then.
    connect(ok, &QPushButton::clicked, this, [this] { hide(); });
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 16);
}

// There are no fields to carry over: the table is filled by Refresh and each command writes to the
// document at once.
void CTrackMeasureDialog::doDataExchange(platform::DataExchange&) {}

void CTrackMeasureDialog::onInitDialog()
{
    Refresh(false, -1);
    restorePlacement();
}

// Gives -1 when nothing is selected. Row numbers equal part indexes, so callers pass the result
// straight to the document.
int CTrackMeasureDialog::ChosenRow() const
{
    const auto rows = controlAs<QTableWidget>(kListId)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

std::string CTrackMeasureDialog::partLabel(int part) const
{
    return GetPartDisplayName(c_.doc, part);
}

// Programs are stored from 0 and shown from 1: program 0 named "Piano" reads "1: Piano". Without a
// known name the number stands alone, and a negative program reads "--". The names are loaded by
// Refresh, so before its first run numbers appear without them.
std::string CTrackMeasureDialog::instrumentText(int program) const
{
    if (program < 0)
        return "--";
    const std::string number = std::to_string(program + 1);
    const std::size_t index = static_cast<std::size_t>(program);
    if (index >= programNames_.size() || programNames_[index].empty())
        return number;
    return number + ": " + PickLanguageText(programNames_[index], c_.doc.GetServices().texts.language);
}

// Builds the staff bands for a single row. Refresh calls rowTexts directly to share one set of
// bands among all rows.
std::vector<std::string> CTrackMeasureDialog::RowTexts(int row) const
{
    return rowTexts(row, *StaffBandsOf(c_.doc));
}

std::vector<std::string> CTrackMeasureDialog::rowTexts(int row, const CLayoutGenerator& bands) const
{
    // The part is dereferenced unchecked, so the row must be an existing part index.
    const CMIDItrack& part = *c_.doc.GetPart(row);
    std::vector<std::string> cells;
    cells.push_back(row == 0 ? platform::loadString(str::TempoPartName)
                             : platform::cformat("%d: %s", row, partLabel(row).c_str()));
    cells.push_back(part.channel < 0 ? std::string("--") : std::to_string(part.channel + 1));
    cells.push_back(instrumentText(part.program));
    cells.push_back(std::to_string(part.GetSize()));
    // Row 0 is the tempo part and has no key offset, stem side or staff. Three blanks keep its
    // cell count at seven, so that a refresh also overwrites these columns.
    if (row == 0) {
        cells.insert(cells.end(), 3, std::string());
        return cells;
    }
    // A raised pitch gets an explicit sign: 3 reads "+3", -12 reads "-12", and 0 stays blank.
    cells.push_back(part.pitchOffset > 0 ? platform::cformat("+%d", part.pitchOffset)
            : part.pitchOffset < 0      ? std::to_string(part.pitchOffset)
                                        : std::string());
    // The negative bands are the automatic and unassigned choices. They show no stem side, but the
    // staff column still gets their name from GetBandInfo.
    cells.push_back(part.band < 0 ? std::string()
                                  : platform::loadString(part.leftHand ? str::DescribeLeft : str::DescribeRight));
    std::string band;
    bands.GetBandInfo(part.band, &band);
    cells.push_back(staffNameText(band, c_.doc.GetServices().texts.language));
    return cells;
}

void CTrackMeasureDialog::Refresh(bool relayout, int row)
{
    // From here to the last line the signal handlers do nothing. Without that, setting the first
    // check box would make rowsChanged rebuild the document's selection from a half-filled table.
    // A return added in between would leave the handlers silent for good.
    refreshing_ = true;
    // The program names are fetched on the first run that finds them missing and then kept.
    if (programNames_.empty() && c_.programNames)
        programNames_ = c_.programNames();
    auto* list = controlAs<QTableWidget>(kListId);
    // The old row must be read before clearSelection, which would turn it into -1.
    const int chosen = row >= 0 ? row : ChosenRow();
    const int parts = c_.doc.GetScore().GetPartCount();
    const std::unique_ptr<CLayoutGenerator> bands = StaffBandsOf(c_.doc);
    list->clearSelection();
    list->setRowCount(parts);
    for (int i = 0; i < parts; ++i) {
        const std::vector<std::string> cells = rowTexts(i, *bands);
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            // The table takes ownership of the item and deletes the one it replaces.
            auto* item = new QTableWidgetItem(ShownText(cells[static_cast<std::size_t>(column)]));
            if (column == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Element index -1 addresses the part as a whole, as in the Select calls below.
                item->setCheckState(c_.doc.IsSelected(i, -1) ? Qt::Checked : Qt::Unchecked);
            }
            list->setItem(i, column, item);
        }
    }
    // After the last part is removed the old row lies past the end, so no row is chosen.
    if (chosen >= 0 && chosen < parts)
        list->selectRow(chosen);
    fitColumns(*list);
    c_.doc.ValidatePartStaffs();
    // The layout comes before the repaint, so the views draw the new one.
    if (relayout) {
        if (c_.layOutAgain)
            c_.layOutAgain();
        if (c_.updateAllViews)
            c_.updateAllViews();
    }
    UpdateButtons();
    refreshing_ = false;
}

// Row 0, the tempo part, can be neither changed, removed nor moved, and row 1 may not move up into
// its place. With four parts, row 1 can go down, row 2 both ways and row 3 up.
void CTrackMeasureDialog::UpdateButtons()
{
    const int r = ChosenRow();
    const int last = c_.doc.GetScore().GetPartCount() - 1;
    control(kModifyId)->setEnabled(r > 0);
    control(kRemoveId)->setEnabled(r > 0);
    control(kUpId)->setEnabled(r > 1);
    control(kDownId)->setEnabled(r > 0 && r < last);
    // Merging depends on what is selected in the document, that is, on the ticked boxes and not on
    // the highlighted row.
    control(kMergeId)->setEnabled(c_.doc.GetSelection() != tn_select::None);
    // The label follows what Insert will do: with a part below the tempo part chosen it inserts at
    // that row, otherwise it passes -1 as the place.
    controlAs<QPushButton>(kInsertId)->setText(DialogText(r > 0 ? str::InsertPlain : str::PartAdd));
}

// A changed box rebuilds the document's selection from all boxes, so a selection of single
// elements made in a view is replaced by whole parts.
void CTrackMeasureDialog::rowsChanged()
{
    if (refreshing_)
        return;
    auto* list = controlAs<QTableWidget>(kListId);
    c_.doc.ClearSelection();
    for (int i = 0; i < list->rowCount(); ++i) {
        if (list->item(i, 0) != nullptr && list->item(i, 0)->checkState() == Qt::Checked)
            c_.doc.Select(i, -1, false, true);
    }
    UpdateButtons();
    if (c_.updateAllViews)
        c_.updateAllViews();
}

// Starts at -2 so that the list position is band + 2: automatic is row 0, unassigned row 1 and
// band 3 row 5. settingsOf and applyPartSettings depend on this offset.
std::vector<std::string> CTrackMeasureDialog::bandRows() const
{
    const std::unique_ptr<CLayoutGenerator> bands = StaffBandsOf(c_.doc);
    const std::string& language = c_.doc.GetServices().texts.language;
    std::vector<std::string> rows;
    for (int band = -2; band < bands->GetBandCount(); ++band) {
        std::string name;
        bands->GetBandInfo(band, &name);
        rows.push_back(staffNameText(name, language));
    }
    return rows;
}

// Asks without touching the document. An empty result means the dialog was left without OK.
std::optional<SPartSettings> CTrackMeasureDialog::askPartSettings(const CMIDItrack& part)
{
    // Without a name source, 128 empty names still give one row per program, so instrument rows
    // keep their meaning.
    CTrackModify dialog(bandRows(), c_.programNames ? c_.programNames() : std::vector<std::string>(128), c_.prompts,
        this);
    const SPartSettings current = settingsOf(part);
    dialog.partName = current.name;
    dialog.keyOffset = current.keyOffset;
    dialog.stemSide = current.stemSide;
    dialog.staffRow = current.staffRow;
    dialog.instrumentRow = current.instrumentRow;
    dialog.channelRow = current.channelRow;
    if (c_.runner.runModal(dialog) != platform::kIdOk)
        return std::nullopt;
    // The values are matched by position and must keep the member order of SPartSettings.
    return SPartSettings{dialog.partName, dialog.keyOffset, dialog.staffRow, dialog.instrumentRow, dialog.channelRow,
        dialog.forceChannel, dialog.stemSide};
}

// Shifts the part's values to list rows, where "none" (-1) becomes row 0: channel 9 gives row 10
// and program -1 gives row 0. Forcing is never part of the current state.
SPartSettings CTrackMeasureDialog::settingsOf(const CMIDItrack& part)
{
    return {part.name, part.pitchOffset, part.band + 2, part.program + 1, part.channel + 1, false,
        part.leftHand ? 1 : 2};
}

// The caller must have begun the undo step. On Cancel nothing is written and the table is left as
// it is.
int CTrackMeasureDialog::EditPart(int partIndex)
{
    const std::optional<SPartSettings> chosen = askPartSettings(*c_.doc.GetPart(partIndex));
    if (!chosen)
        return platform::kIdCancel;
    applyPartSettings(partIndex, *chosen);
    Refresh(true, -1);
    return platform::kIdOk;
}

void CTrackMeasureDialog::applyPartSettings(int partIndex, const SPartSettings& chosen)
{
    CTirvonDoc& doc = c_.doc;
    CMIDItrack& part = *doc.GetPart(partIndex);
    // An OK that changes nothing writes nothing, so it leaves no undo step.
    const SPartSettings current = settingsOf(part);
    // Forcing counts as a change even when all else is equal, because single notes may be on other
    // channels than the part.
    if (!chosen.forceChannel && chosen.name == current.name && chosen.keyOffset == current.keyOffset
        && chosen.staffRow == current.staffRow && chosen.instrumentRow == current.instrumentRow
        && chosen.channelRow == current.channelRow && chosen.stemSide == current.stemSide)
        return;
    const int channelRow = chosen.channelRow;
    // Forcing moves the notes without asking and leaves controllers and the other elements alone.
    // Row 10 stores channel 9 in each note.
    if (chosen.forceChannel && channelRow > 0) {
        doc.RecordTrack(partIndex);
        for (const auto& e : part.GetElements()) {
            if (e->TypeCode() == tn_type::Note)
                e->channel = static_cast<std::int8_t>(channelRow - 1);
        }
    } else if (channelRow != current.channelRow
        && c_.prompts.show(platform::loadString(str::ChannelQuestion), platform::PromptIcon::Question,
               platform::PromptButtons::YesNo)
            == platform::PromptAnswer::Yes) {
        // The elements are changed in place, past the document's own edit methods, so the track is
        // recorded for undo first. Choosing "--" (row 0) gives 0 - 1 = -1, which takes the channel
        // off every element. Answering No leaves the elements as they are, but the part's own
        // channel still changes below.
        doc.RecordTrack(partIndex);
        for (const auto& e : part.GetElements())
            e->channel = static_cast<std::int8_t>(isChannelMessage(*e) ? channelRow - 1 : -1);
    }
    // Kept before the new part info goes in, to detect a change of staff at the end.
    const int oldBand = part.band;
    auto name = std::make_unique<CMIDIevent>(tn_type::Name);
    name->text = chosen.name;
    doc.ReplaceSingletonEvent(partIndex, AddMode::ReplaceSameType, std::move(name));
    auto info = std::make_unique<CMIDIevent>(tn_type::PartInfo);
    // The view writes into the event behind info, so all its setters must run before info is moved
    // into the document.
    PartInfoView settings = AsPartInfo(*info);
    settings.SetLeftHand(chosen.stemSide == 1 ? 1 : 0);
    // Undoes the list offset: row 0 becomes -2 and row 5 becomes band 3. Channel and program are
    // stored plus one, which is the row number itself, so they pass unshifted.
    settings.SetBand(chosen.staffRow - 2);
    settings.SetPitchOffset(chosen.keyOffset);
    settings.SetChannelPlusOne(channelRow);
    settings.SetProgramPlusOne(chosen.instrumentRow);
    info->ndata = 5;
    info->text = chosen.name;
    doc.ReplaceSingletonEvent(partIndex, AddMode::ReplaceSameType, std::move(info));
    // Row 0 means no instrument and adds no program event; row 1 gives program 0.
    if (chosen.instrumentRow > 0) {
        const auto chosenProgram = static_cast<std::uint8_t>(chosen.instrumentRow - 1);
        auto program = std::make_unique<CMIDIevent>(tn_type::Program, chosenProgram);
        program->ndata = 1;
        doc.ReplaceSingletonEvent(partIndex, AddMode::ReplaceSameType, std::move(program));
    }
    // The part is fetched anew after the replacements, so the comparison uses the document's
    // present state.
    CMIDItrack& edited = *doc.GetPart(partIndex);
    if (edited.band != oldBand)
        edited.active = 0;
    doc.ValidatePartStaffs();
}

// Double clicks arrive here past the disabled button, so the tempo part is turned away again. The
// step's title is built before the edit and carries the old name, such as "2: Violin".
void CTrackMeasureDialog::Modify()
{
    const int r = ChosenRow();
    if (r <= 0)
        return;
    c_.doc.BeginAction(str::ChangePartStep, RowTexts(r)[0]);
    EditPart(r);
}

void CTrackMeasureDialog::Insert()
{
    CTirvonDoc& doc = c_.doc;
    const auto newPart = [] {
        auto part = std::make_unique<CMIDItrack>();
        part->name = platform::loadString(str::NewPartName);
        return part;
    };
    // The settings are asked before anything is inserted: Cancel leaves no
    // step, no modified flag and nothing to redo.
    std::unique_ptr<CMIDItrack> part = newPart();
    // The dialog works on a part the document does not own yet, so it opens with a fresh part's
    // values.
    std::optional<SPartSettings> chosen = askPartSettings(*part);
    if (!chosen)
        return;
    doc.BeginAction(str::InsertPartStep, "");
    int at = -1;
    // An empty document first gets a part at index 0, the place of the tempo part, so that the
    // user's part lands at 1 and can be edited and moved.
    if (doc.GetScore().GetPartCount() == 0) {
        doc.InsertTrack(0, newPart());
        at = doc.InsertTrack(1, std::move(part));
    } else {
        // The row is read after the dialog has closed. Row 0 is treated like no choice, so nothing
        // is inserted ahead of the tempo part.
        const int r = ChosenRow();
        at = doc.InsertTrack(r > 0 ? r : -1, std::move(part));
    }
    // The new part's settings differ from a fresh part's only where chosen.
    applyPartSettings(at, *chosen);
    // Needed here as well, because applyPartSettings returns before its own validation when the
    // settings were left as they were.
    doc.ValidatePartStaffs();
    Refresh(true, at);
}

void CTrackMeasureDialog::Remove()
{
    const int r = ChosenRow();
    if (r <= 0)
        return;
    // The label has to be read while the part still exists.
    c_.doc.BeginAction(str::DeletePartStep, partLabel(r));
    c_.doc.RemoveTrack(r);
    // The row number is kept, not the part: with four parts, removing row 2 leaves row 2 chosen,
    // now showing the former part 3.
    Refresh(true, -1);
}

// The bounds are the callers' duty. The highlight moves to the new row, so repeated moves carry
// the same part along.
void CTrackMeasureDialog::movePart(int from, int to)
{
    c_.doc.BeginAction(str::MovePartStep, RowTexts(from)[0]);
    c_.doc.SwapTracks(from, to);
    Refresh(true, to);
}

// The limits of UpdateButtons are tested again because these commands can be called without their
// buttons.
void CTrackMeasureDialog::MoveUp()
{
    const int r = ChosenRow();
    if (r > 1)
        movePart(r, r - 1);
}

void CTrackMeasureDialog::MoveDown()
{
    const int r = ChosenRow();
    if (r > 0 && r < c_.doc.GetScore().GetPartCount() - 1)
        movePart(r, r + 1);
}

// The tempo part is allowed here. Refresh makes the check boxes match the new selection; the notes
// are unchanged, so no new layout is asked for.
void CTrackMeasureDialog::SelectChosenPart()
{
    const int r = ChosenRow();
    if (r < 0)
        return;
    c_.doc.ClearSelection();
    c_.doc.Select(r, -1, false, true);
    Refresh(false, -1);
    if (c_.updateAllViews)
        c_.updateAllViews();
}

// Like SelectChosenPart, this accepts row 0, since the tempo part has elements to list too.
void CTrackMeasureDialog::EditChosenPartsElements()
{
    const int r = ChosenRow();
    if (r >= 0 && c_.showPartInElementList)
        c_.showPartInElementList(r);
}

// Delete follows the state of the Remove button. Escape hides the window as OK does, instead of
// going through the base class.
void CTrackMeasureDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert: Insert(); return;
    case Qt::Key_Delete:
        if (control(kRemoveId)->isEnabled())
            Remove();
        return;
    case Qt::Key_Escape: hide(); return;
    default: DialogBase::keyPressEvent(event);
    }
}

// The document may have changed while the window was hidden, so the rows are rebuilt each time it
// appears.
void CTrackMeasureDialog::showEvent(QShowEvent* event)
{
    DialogBase::showEvent(event);
    Refresh(false, -1);
}

void CTrackMeasureDialog::hideEvent(QHideEvent* event)
{
    storePlacement();
    DialogBase::hideEvent(event);
}

void CTrackMeasureDialog::storePlacement()
{
    // geometry() leaves out the window frame and matches setGeometry in restorePlacement; mixing
    // in a frame position would shift the window at each reopening. The stored text reads like
    // "100 80 640 320".
    const QRect frame = geometry();
    c_.doc.GetServices().settings.setString("Settings", kPlacementKey,
        platform::cformat("%d %d %d %d", frame.x(), frame.y(), frame.width(), frame.height()));
}

void CTrackMeasureDialog::restorePlacement()
{
    const std::string stored = c_.doc.GetServices().settings.getString("Settings", kPlacementKey, "");
    constexpr int kLimit = platform::kMaxStoredWindowCoordinate;
    // A missing or malformed entry gives no numbers, and the size from buildControls stays.
    // Negative positions are accepted, as on a screen left of the main one, but width and height
    // must be above 0: "0 0 0 300" is ignored.
    const auto numbers = platform::parseBoundedIntegers(stored, ' ', 4, -kLimit, kLimit);
    if (numbers && (*numbers)[2] > 0 && (*numbers)[3] > 0)
        setGeometry((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
}

} // namespace commands
