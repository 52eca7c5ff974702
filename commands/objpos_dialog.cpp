/*
 * Runs a tabbed dialog that edits a position: what it refers to, a choice within that reference,
 * and two offsets. The tab index serves as the reference kind in both directions, so the tab
 * table, the pages and the position must keep one order. Opening loads the position into the tab
 * of its kind only. OK reads back only the tab in front, and the caller's position changes only
 * after that. Between controls and position each page holds its values in one struct, where x and
 * y share a single unit.
 */
#include "commands/objpos_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/objpos_string_ids.h"
#include "model/element.h"
#include "model/string_ids.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace commands {
namespace {

// Edits deliver Unicode, while the note and length parsers here are given code page 1252 text, so
// typed text passes through this first.
std::string fromQt(const QString& value)
{
    return platform::utf8ToCp1252(value.toStdString());
}

// One tab of the dialog. Labels are string ids, looked up when the widgets are built. The place of
// an entry in choices is its sub option value, so reordering the entries would change the meaning
// of stored positions.
struct STabInfo {
    int dialogId;
    int label;
    std::vector<std::pair<int, int>> choices; // radio id, label, by choice value
};

// Indexed by tab number, which is also the reference kind given to CObjPos. The profile entry must
// stay last, because the dialog leaves it out by building one page fewer.
const std::array<STabInfo, 6>& tabs()
{
    static const std::array<STabInfo, 6> info{{
        {279, str::PositionNote,
            {{1169, str::ObjPosAutomatic}, {1170, str::ObjPosAbove}, {1171, str::ObjPosBelow},
                {1172, str::ObjPosFlat}}},
        {281, str::PositionSystem,
            {{1177, str::ObjPosLeft}, {1178, str::ObjPosRight}, {1169, str::ObjPosStemDirection}}},
        {280, str::PositionStaff,
            {{1177, str::ObjPosLeft}, {1178, str::ObjPosRight}, {1169, str::ObjPosStemDirection}}},
        {282, str::PositionStem,
            {{1177, str::ObjPosLeft}, {1178, str::ObjPosRight}, {1179, str::ObjPosInner}, {1180, str::ObjPosOuter}}},
        {325, str::PositionPage, {}},
        {19104, str::PositionFromProfile, {}},
    }};
    return info;
}

// The buddy link lets the label's shortcut key move the focus to the edit.
QLabel* buddyLabel(int label, QWidget* buddy, QWidget* parent)
{
    auto* caption = new QLabel(DialogText(label), parent);
    caption->setBuddy(buddy);
    return caption;
}

// An empty text is returned as it is, since it has no first letter to raise.
QString tabLabel(int tab)
{
    QString label = DialogText(tabs()[static_cast<std::size_t>(tab)].label);
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// Page range modes of a page position.
constexpr int kPageAlone = 0;
// These are the sub option values of a page position. Loading tests for "this value or higher", so
// the modes that also run to the end must stay above it.
constexpr int kPageTillEnd = 1;
constexpr int kPageEveryOther = 2;
constexpr int kPageMirrored = 3;

} // namespace

// The layout must be installed before the build functions run, because they fetch it back through
// layout() and append to it in call order: choices, page range, offsets.
CObjPosPage::CObjPosPage(CObjPosDialog& owner, int tab, MeasurementSystem units, platform::Prompts& prompts)
    : DialogBase(tabs()[static_cast<std::size_t>(tab)].dialogId, prompts, nullptr), owner_(owner), tab_(tab),
      units_(units)
{
    // A dialog is a window of its own by default; as a plain widget it can sit inside the tab. It
    // starts without a parent, and addTab gives it one.
    setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    setLayout(layout);
    buildChoices();
    if (tab_ == CObjPos::KindPage)
        buildPageRange();
    buildOffsets();
    layout->addStretch();
}

void CObjPosPage::buildChoices()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (const auto& [id, label] : tabs()[static_cast<std::size_t>(tab_)].choices) {
        auto* radio = new QRadioButton(DialogText(label), this);
        addControl(id, radio);
        column->addWidget(radio);
        // Keeps the radio ids in choice order, so an index into this list is the sub option. A tab
        // without choices leaves it empty.
        choiceIds_.push_back(id);
    }
    if (tab_ == CObjPos::KindNote) {
        auto* note = new QLineEdit(this);
        addControl(kNoteId, note);
        auto* row = new QHBoxLayout;
        row->addWidget(buddyLabel(str::ObjPosNote, note, this));
        row->addWidget(note);
        column->addLayout(row);
    }
}

// The "till end" box must exist before the connections at the end, which look it up by id. They
// use clicked, which setChecked does not emit, so tillChanged can clear a box without being called
// again.
void CObjPosPage::buildPageRange()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* page = new QLineEdit(this);
    addControl(kPageId, page);
    auto* row = new QHBoxLayout;
    row->addWidget(buddyLabel(str::ObjPosPageNumber, page, this));
    row->addWidget(page);
    column->addLayout(row);
    for (const auto& [id, label] : {std::pair{kMirrorId, str::ObjPosMirror},
             std::pair{kEveryOtherId, str::ObjPosEveryOther}, std::pair{kTillEndId, str::ObjPosTillEnd}}) {
        auto* box = new QCheckBox(DialogText(label), this);
        addControl(id, box);
        column->addWidget(box);
    }
    auto* till = new QCheckBox(DialogText(str::ObjPosTill), this);
    auto* tillPage = new QLineEdit(this);
    addControl(kTillId, till);
    addControl(kTillPageId, tillPage);
    auto* tillRow = new QHBoxLayout;
    tillRow->addWidget(till);
    tillRow->addWidget(tillPage);
    column->addLayout(tillRow);
    connect(till, &QCheckBox::clicked, this, [this] { tillChanged(kTillId); });
    connect(controlAs<QCheckBox>(kTillEndId), &QCheckBox::clicked, this, [this] { tillChanged(kTillEndId); });
}

void CObjPosPage::buildOffsets()
{
    auto* grid = new QGridLayout;
    const std::tuple<int, int, int> rows[] = {{str::ObjPosHorizontal, kHorizontalId, kHorizontalUnitId},
        {str::ObjPosVertical, kVerticalId, kVerticalUnitId}};
    int row = 0;
    for (const auto& [label, editId, unitId] : rows) {
        auto* edit = new QLineEdit(this);
        addControl(editId, edit);
        grid->addWidget(buddyLabel(label, edit, this), row, 0);
        grid->addWidget(edit, row, 1);
        if (tab_ != CObjPos::KindPage) {
            auto* unit = new QPushButton(this);
            // Keeps Enter from acting on the unit button, as it would on an auto default button of
            // a dialog.
            unit->setAutoDefault(false);
            addControl(unitId, unit);
            grid->addWidget(unit, row, 2);
            // A position keeps one unit for both offsets: either button
            // switches it, and both show it.
            connect(unit, &QPushButton::clicked, this, [this] {
                values_.xPercent = !values_.xPercent;
                values_.yPercent = values_.xPercent;
                // Only the captions change. The numbers in the edits stay as typed and are not
                // converted to the other unit.
                showUnits();
            });
        }
        ++row;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
    showUnits();
}

// A page position has no unit buttons, so looking them up there must be avoided. The call from
// buildOffsets gives captions to tabs that never get a position loaded.
void CObjPosPage::showUnits()
{
    if (tab_ == CObjPos::KindPage)
        return;
    controlAs<QPushButton>(kHorizontalUnitId)->setText(
        DialogText(values_.xPercent ? str::OffsetPercentGrid : str::OffsetTenthMm));
    controlAs<QPushButton>(kVerticalUnitId)->setText(
        DialogText(values_.yPercent ? str::OffsetPercentGrid : str::OffsetTenthMm));
}

// `box` is the one just clicked, and it wins: checking either clears the other. Both may be off.
// The page edit is enabled only while "till" is checked.
void CObjPosPage::tillChanged(int box)
{
    auto* till = controlAs<QCheckBox>(kTillId);
    auto* tillEnd = controlAs<QCheckBox>(kTillEndId);
    if (box == kTillId && till->isChecked())
        tillEnd->setChecked(false);
    if (box == kTillEndId && tillEnd->isChecked())
        till->setChecked(false);
    control(kTillPageId)->setEnabled(till->isChecked());
}

std::string CObjPosPage::lengthText(std::int32_t length) const
{
    CmmString shownLength;
    shownLength.FormatLength(length, units_);
    return shownLength.text();
}

std::int32_t CObjPosPage::lengthOf(int id) const
{
    CmmString typed(fromQt(controlAs<QLineEdit>(id)->text()));
    return typed.ParseLength();
}

// Converts stored values to what the controls show. Page numbers are stored from 0 and shown from
// 1, so offset 2 appears as page 3; a note's offset appears as a pitch name.
void CObjPosPage::LoadPosition(const SValues& values)
{
    values_ = values;
    values_.yPercent = values_.xPercent;
    if (tab_ == CObjPos::KindPage) {
        values_.xPercent = values_.yPercent = false;
        startPage_ = values.refOffset + 1;
    } else if (tab_ == CObjPos::KindNote) {
        noteText_ = PitchToName(values.refOffset);
    } else {
        // The horizontal edit shows the reference offset and x together.
        values_.x = values.refOffset + values.x;
    }
    updateData(false);
    showUnits();
}

// Reverses LoadPosition on a copy. values_ keeps the form the controls show, so a second call, as
// happens after OK, gives the same result.
CObjPosPage::SValues CObjPosPage::StorePosition()
{
    updateData(true);
    SValues stored = values_;
    switch (tab_) {
    case CObjPos::KindNote: stored.refOffset = ParsePitchName(noteText_); break;
    case CObjPos::KindStaff:
        // The edit held the sum, and all of it goes back as the reference offset. Loaded with
        // reference offset 30 and x 12, the edit shows 42, and 42 and 0 are stored. The default
        // case instead stores 0 as reference offset and 42 as x.
        stored.refOffset = values_.x;
        stored.x = 0;
        break;
    case CObjPos::KindPage:
        stored.refOffset = startPage_ - 1;
        stored.xPercent = stored.yPercent = false;
        break;
    default: stored.refOffset = 0; break;
    }
    if (tab_ == kProfileTab)
        stored.subOption = 0;
    return stored;
}

void CObjPosPage::doDataExchange(platform::DataExchange& exchange)
{
    auto* horizontal = controlAs<QLineEdit>(kHorizontalId);
    auto* vertical = controlAs<QLineEdit>(kVerticalId);
    if (exchange.saving()) {
        values_.x = lengthOf(kHorizontalId);
        values_.y = lengthOf(kVerticalId);
        // Stays -1 when no radio is checked or the tab has none. The page tab overwrites it
        // further down, StorePosition sets 0 for the profile tab, and RunModal raises what is left
        // to 0.
        values_.subOption = -1;
        for (std::size_t i = 0; i < choiceIds_.size(); ++i) {
            if (controlAs<QRadioButton>(choiceIds_[i])->isChecked())
                values_.subOption = static_cast<int>(i);
        }
    } else {
        horizontal->setText(ShownText(lengthText(values_.x)));
        vertical->setText(ShownText(lengthText(values_.y)));
        for (std::size_t i = 0; i < choiceIds_.size(); ++i) {
            auto* radio = controlAs<QRadioButton>(choiceIds_[i]);
            // An auto exclusive radio that is checked cannot be unchecked by code. Lifting the
            // rule for a moment allows a state with none checked, which a sub option outside the
            // choices needs.
            radio->setAutoExclusive(false);
            radio->setChecked(static_cast<int>(i) == values_.subOption);
            radio->setAutoExclusive(true);
        }
    }
    if (tab_ == CObjPos::KindNote)
        exchange.text(kNoteId, noteText_);
    if (tab_ != CObjPos::KindPage)
        return;
    exchange.integer(kPageId, startPage_, INT32_MIN, INT32_MAX);
    auto* mirror = controlAs<QCheckBox>(kMirrorId);
    auto* everyOther = controlAs<QCheckBox>(kEveryOtherId);
    auto* tillEnd = controlAs<QCheckBox>(kTillEndId);
    if (exchange.saving()) {
        // Several boxes may be checked at once, so the order decides. "Mirror" and "every other"
        // are loaded with "till end" checked too; testing "till end" first would turn both into
        // mode 1.
        values_.subOption = mirror->isChecked() ? kPageMirrored
            : everyOther->isChecked()          ? kPageEveryOther
            : tillEnd->isChecked()             ? kPageTillEnd
                                               : kPageAlone;
        return;
    }
    const int mode = values_.subOption;
    mirror->setChecked(mode == kPageMirrored);
    everyOther->setChecked(mode == kPageEveryOther);
    // Modes 2 and 3 also run to the end, so they check this box as well. Clearing "mirror" by hand
    // then leaves mode 1.
    tillEnd->setChecked(mode >= kPageTillEnd);
    controlAs<QCheckBox>(kTillId)->setChecked(false);
    control(kTillPageId)->setEnabled(false);
}

void CObjPosPage::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape end the whole dialog, not the page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        owner_.pressButton(platform::kIdOk);
    } else if (event->key() == Qt::Key_Escape) {
        owner_.pressButton(platform::kIdCancel);
    } else {
        DialogBase::keyPressEvent(event);
    }
}

CObjPosDialog::CObjPosDialog(MeasurementSystem units, platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), units_(units), prompts_(prompts)
{
    setWindowTitle(DialogText(str::ObjPosTitle));
    auto* tabsWidget = new QTabWidget(this);
    addControl(kTabsId, tabsWidget);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabsWidget);
    layout->addWidget(makeOkCancelButtons());
}

int CObjPosDialog::CurrentTab() const
{
    return controlAs<QTabWidget>(kTabsId)->currentIndex();
}

// Pages are built here and not in the constructor, because their number depends on allowProfile_,
// which RunModal sets first. The tab widget owns them; pages_ keeps them in tab order.
void CObjPosDialog::onInitDialog()
{
    auto* tabsWidget = controlAs<QTabWidget>(kTabsId);
    const int pageCount = allowProfile_ ? 6 : 5;
    for (int tab = 0; tab < pageCount; ++tab) {
        auto* page = new CObjPosPage(*this, tab, units_, prompts_);
        pages_.push_back(page);
        tabsWidget->addTab(page, tabLabel(tab));
    }
    // Every tab shows at once.
    tabsWidget->setMinimumWidth(tabsWidget->tabBar()->sizeHint().width() + 8);
    loadSelectedPage();
}

// Fills only the tab it selects; the others keep the values they were built with. An automatic
// position without a profile tab loads nothing at all.
void CObjPosDialog::loadSelectedPage()
{
    auto* tabsWidget = controlAs<QTabWidget>(kTabsId);
    const int kind = position.GetRefKind();
    if (kind < 0) {
        // Automatic: the profile tab when offered, else the note tab as it started.
        tabsWidget->setCurrentIndex(allowProfile_ ? CObjPosPage::kProfileTab : CObjPos::KindNote);
        if (!allowProfile_)
            return;
    } else {
        tabsWidget->setCurrentIndex(kind);
    }
    const int tab = tabsWidget->currentIndex();
    CObjPosPage::SValues values;
    values.subOption = position.GetSubOption();
    values.refOffset = position.GetRefOffset();
    values.x = CObjPos::Offset24(position.x);
    values.y = CObjPos::Offset24(position.y);
    // A bit set above the low 24 marks a percent offset: 0x00FFFFFF gives false, 0x01000000 true.
    // The unsigned cast is needed because a value with the top bit set would compare as negative.
    values.xPercent = static_cast<std::uint32_t>(position.x) > 0xFFFFFF;
    values.yPercent = static_cast<std::uint32_t>(position.y) > 0xFFFFFF;
    if (tab == CObjPosPage::kProfileTab)
        values.subOption = 0;
    Page(tab).LoadPosition(values);
}

// Reads the front tab while the dialog is still open and drops the result; RunModal reads it again
// for the position. Entries on other tabs are ignored.
void CObjPosDialog::onOk()
{
    Page(CurrentTab()).StorePosition();
}

// `position` must be set before the call, since the pages are filled from it while the dialog
// opens. With any result but OK it stays as it was.
int CObjPosDialog::RunModal(bool allowProfile, platform::DialogRunner& runner)
{
    allowProfile_ = allowProfile;
    const int result = runner.runModal(*this);
    if (result != platform::kIdOk)
        return result;
    const int tab = CurrentTab();
    const CObjPosPage::SValues values = Page(tab).StorePosition();
    // One unit flag is enough, because LoadPosition and the unit buttons keep both percent flags
    // equal.
    position.Set(tab, values.refOffset, std::max(values.subOption, 0), values.x, values.y, values.xPercent);
    return platform::kIdOk;
}

// The dialog works on an edit copy, so Cancel returns false with the caller's position untouched.
bool EditObjPos(CObjPos& position, bool allowProfile, MeasurementSystem units, platform::DialogRunner& runner,
    platform::Prompts& prompts, QWidget* parent)
{
    CObjPosDialog dialog(units, prompts, parent);
    dialog.position = position.GetEditCopy();
    if (dialog.RunModal(allowProfile, runner) != platform::kIdOk)
        return false;
    position.SetFromEdit(dialog.position);
    return true;
}

} // namespace commands
