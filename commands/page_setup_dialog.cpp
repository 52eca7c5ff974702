/*
 * Edits the page margins and the place of the page number, presenting a stored CObjPos as two
 * combo rows, position and alignment. onInitDialog derives the rows with RowsOfPosition,
 * doDataExchange moves rows and margins between members and controls, and onOk turns the rows back
 * into a position with PositionOfRows. The two conversions must mirror each other: both work from
 * the text margins and half the page width, with right and bottom as negative offsets. A custom
 * position stays in pageNumberPosition, where the editPosition callback changes it and the rows
 * leave it alone.
 */
#include "commands/page_setup_dialog.h"

#include "commands/dialog_texts.h"
#include "commands/dialog_units.h"
#include "commands/string_ids.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace commands {
namespace {

// Field widths in dialog units; DialogUnitsAcross converts them before they reach setFixedWidth.
constexpr int kLengthUnits = 44;
constexpr int kStartUnits = 30;
constexpr int kFormatUnits = 80;
constexpr int kComboUnits = 70;
// Page references: the sub-options "from the start page on" and "mirrored
// from the start page".
constexpr int kFromPage = 1;
constexpr int kMirrored = 3;
// The distance in the alignment list from a plain row to its mirrored one: left (0) becomes outer
// (3), right (1) becomes inner (4), and centred (2) becomes the mirrored centre (5), which the
// list does not offer.
constexpr int kMirroredAlignShift = 3;

// Ties an edit field to one side of a margin set, so that the staff and text margins can share the
// same building and exchange code.
struct SMarginEdit {
    int id;
    std::int32_t SPageMargins::*side;
};

// Same order as the two edit tables below, because the constructor pairs label and field by index.
constexpr std::array<int, 4> kSideLabels{str::PageSetupLeft, str::PageSetupTop, str::PageSetupRight,
    str::PageSetupBottom};
constexpr std::array<SMarginEdit, 4> kStaffEdits{{{CPageSetup::kStaffLeftId, &SPageMargins::left},
    {CPageSetup::kStaffTopId, &SPageMargins::top}, {CPageSetup::kStaffRightId, &SPageMargins::right},
    {CPageSetup::kStaffBottomId, &SPageMargins::bottom}}};
constexpr std::array<SMarginEdit, 4> kTextEdits{{{CPageSetup::kTextLeftId, &SPageMargins::left},
    {CPageSetup::kTextTopId, &SPageMargins::top}, {CPageSetup::kTextRightId, &SPageMargins::right},
    {CPageSetup::kTextBottomId, &SPageMargins::bottom}}};

// The shift is done unsigned, so a word with its top bit set, such as 0x83000000, gives 0x83
// rather than a sign-extended value.
int topByte(std::int32_t word)
{
    return static_cast<int>((static_cast<std::uint32_t>(word) >> 24) & 0xFFu);
}

// The horizontal offset and page sub-option of an align row.
std::pair<std::int32_t, int> alignOffset(int alignRow, const SPageMargins& text, std::int32_t pageWidth)
{
    // A right margin of 150 becomes -150, the form RowsOfPosition compares with. Outer and inner
    // reuse the left and right offsets and differ from them in the sub-option alone.
    switch (alignRow) {
    case CPageSetup::AlignLeft: return {text.left, kFromPage};
    case CPageSetup::AlignRight: return {-text.right, kFromPage};
    case CPageSetup::AlignOuter: return {text.left, kMirrored};
    case CPageSetup::AlignInner: return {-text.right, kMirrored};
    case CPageSetup::AlignMirroredCentre: return {pageWidth / 2, kMirrored};
    default: return {pageWidth / 2, kFromPage}; // centred, also when no row is chosen
    }
}

} // namespace

CPageSetup::CPageSetup(platform::Prompts& prompts, MeasurementSystem system, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), system_(system)
{
    setWindowTitle(DialogText(str::PageSetupTitle));
    auto marginGroup = [this](int title, const std::array<SMarginEdit, 4>& edits) {
        auto* group = new QGroupBox(DialogText(title), this);
        auto* grid = new QGridLayout(group);
        for (std::size_t i = 0; i < edits.size(); ++i) {
            auto* edit = new QLineEdit(group);
            edit->setFixedWidth(DialogUnitsAcross(*this, kLengthUnits));
            addControl(edits[i].id, edit);
            auto* label = new QLabel(DialogText(kSideLabels[i]), group);
            label->setBuddy(edit);
            // Two label and field pairs to a row: left and top on row 0, right and bottom on row
            // 1, with the labels in columns 0 and 2.
            const int row = static_cast<int>(i) / 2;
            const int column = static_cast<int>(i % 2) * 2;
            grid->addWidget(label, row, column);
            grid->addWidget(edit, row, column + 1, Qt::AlignLeft);
        }
        return group;
    };

    auto* numbering = new QGroupBox(DialogText(str::PageSetupNumbering), this);
    auto* position = new QComboBox(numbering);
    // The items must follow the order of the Row constants, since the index of the combo box is
    // used directly as positionRow.
    for (int id : {str::PageSetupPositionOff, str::PageSetupPositionTemplate, str::PageSetupPositionCustom,
             str::PageSetupPositionTop, str::PageSetupPositionBottom})
        position->addItem(DialogText(id));
    position->setFixedWidth(DialogUnitsAcross(*this, kComboUnits));
    addControl(kPositionRowId, position);
    // Qt emits activated for a choice by the user but not for setCurrentIndex, so the change made
    // in runPositionDialog does not come back through here.
    connect(position, &QComboBox::activated, this, [this] { positionRowChanged(); });
    auto* align = new QComboBox(numbering);
    for (int id : {str::PageSetupAlignLeft, str::PageSetupAlignRight, str::PageSetupAlignCentered,
             str::PageSetupAlignOuter, str::PageSetupAlignInner})
        align->addItem(DialogText(id));
    align->setFixedWidth(DialogUnitsAcross(*this, kComboUnits));
    addControl(kAlignRowId, align);
    auto* positionButton = new QPushButton(DialogText(str::PageSetupPositionButton), numbering);
    positionButton->setAutoDefault(false);
    addControl(kPositionButtonId, positionButton);
    connect(positionButton, &QPushButton::clicked, this, [this] { runPositionDialog(); });
    auto* start = new QLineEdit(numbering);
    start->setFixedWidth(DialogUnitsAcross(*this, kStartUnits));
    addControl(kStartId, start);
    auto* formatEdit = new QLineEdit(numbering);
    formatEdit->setFixedWidth(DialogUnitsAcross(*this, kFormatUnits));
    addControl(kFormatId, formatEdit);

    auto* grid = new QGridLayout(numbering);
    int row = 0;
    for (const auto& [label, field] : {std::pair<int, QWidget*>{str::PageSetupPosition, position},
             {str::PageSetupAlign, align}, {str::PageSetupStartAt, start}, {str::PageSetupFormat, formatEdit}}) {
        auto* caption = new QLabel(DialogText(label), numbering);
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
        ++row;
    }
    grid->addWidget(positionButton, 0, 2);

    auto* margins = new QHBoxLayout;
    margins->addWidget(marginGroup(str::PageSetupStaffMargins, kStaffEdits));
    margins->addWidget(marginGroup(str::PageSetupTextMargins, kTextEdits));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(margins);
    layout->addWidget(numbering);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Finds the rows that describe a stored position. The early returns leave alignRow as the caller
// passed it, and a reference that is neither automatic nor to a page gives -1, no position row
// chosen.
void CPageSetup::RowsOfPosition(const CObjPos& position, bool noPageNumber, const SPageMargins& textMargins,
    std::int32_t pageWidth, int& positionRow, int& alignRow)
{
    if (noPageNumber) {
        positionRow = RowOff;
        return;
    }
    const int kind = position.GetRefKind();
    if (kind == CObjPos::KindAuto) {
        positionRow = RowFromTemplate;
        return;
    }
    if (kind != CObjPos::KindPage) {
        positionRow = -1;
        return;
    }
    const CObjPos resolved = position.GetEditCopy();
    const std::int32_t x = CObjPos::Offset24(resolved.x);
    const std::int32_t y = CObjPos::Offset24(resolved.y);
    // The match is exact and the top is tried first: with text margins of 100 at the top and 150
    // at the bottom, y = 100 is Top, y = -150 is Bottom and y = 120 is Custom.
    positionRow = y == textMargins.top ? RowTop : y == -textMargins.bottom ? RowBottom : RowCustom;
    if (x == textMargins.left)
        alignRow = AlignLeft;
    else if (x == -textMargins.right)
        alignRow = AlignRight;
    else if (x == pageWidth / 2 || x == kStoredCentreX)
        alignRow = AlignCentered;
    else
        positionRow = RowCustom;
    // Mirroring is read from the reference word, as the offsets of a mirrored and a plain position
    // are the same.
    if (topByte(position.ref) == CObjPos::KindBase(CObjPos::KindPage, kMirrored))
        alignRow += kMirroredAlignShift;
}

// The reverse of RowsOfPosition. Off sets the flag and keeps the position, From template resets it
// to the default one, and Custom keeps what is there.
void CPageSetup::PositionOfRows(int positionRow, int alignRow, const SPageMargins& textMargins,
    std::int32_t pageWidth, CObjPos& position, bool& noPageNumber)
{
    const auto [x, mode] = alignOffset(alignRow, textMargins, pageWidth);
    switch (positionRow) {
    case RowOff: noPageNumber = true; break;
    case RowFromTemplate:
        noPageNumber = false;
        position = CObjPos{};
        break;
    case RowCustom: noPageNumber = false; break;
    case RowTop:
    case RowBottom:
        noPageNumber = false;
        // With text margins of 100 on the left and 150 at the bottom, Bottom with Outer stores x =
        // 100 and y = -150 with the mirrored sub-option.
        position.Set(CObjPos::KindPage, 0, mode, x, positionRow == RowTop ? textMargins.top : -textMargins.bottom,
            false);
        break;
    default: break; // no row chosen: the position stays as it was
    }
}

void CPageSetup::doDataExchange(platform::DataExchange& exchange)
{
    // Lengths travel as text in the user's measurement system. When saving, a margin is replaced
    // only if the exchange has not failed so far, so a rejected field leaves its old value.
    auto lengths = [&](const std::array<SMarginEdit, 4>& edits, SPageMargins& margins) {
        for (const SMarginEdit& edit : edits) {
            CmmString length;
            if (!exchange.saving())
                length.FormatLength(margins.*edit.side, system_);
            std::string text = length.text();
            exchange.text(edit.id, text);
            if (exchange.saving() && !exchange.failed()) {
                length.setText(text);
                margins.*edit.side = length.ParseLength();
            }
        }
    };
    lengths(kStaffEdits, staffMargins);
    lengths(kTextEdits, textMargins);
    exchange.index(kPositionRowId, positionRow);
    // A mirrored centred number has no row of its own; it shows none and
    // keeps its place unless another row is chosen.
    int shownAlign = alignRow == AlignMirroredCentre ? -1 : alignRow;
    exchange.index(kAlignRowId, shownAlign);
    // Saving -1 while the mirrored centre is held means that the user chose no row, so it is kept;
    // choosing Left stores 0. A -1 in other cases is stored, and alignOffset treats it as centred.
    if (exchange.saving() && !(shownAlign < 0 && alignRow == AlignMirroredCentre))
        alignRow = shownAlign;
    exchange.integer(kStartId, startNumber, 1, kMaxStart);
    exchange.text(kFormatId, format);
}

void CPageSetup::onInitDialog()
{
    // The rows must be known before doDataExchange shows them, and the margins compared here are
    // those the caller set.
    RowsOfPosition(pageNumberPosition, noPageNumber, textMargins, pageWidth, positionRow, alignRow);
    DialogBase::onInitDialog();
    showEnableStates();
}

void CPageSetup::onOk()
{
    // Works from the members, so the fields must have been saved before this runs. A number at Top
    // or Bottom then follows a text margin changed in the same dialog.
    PositionOfRows(positionRow, alignRow, textMargins, pageWidth, pageNumberPosition, noPageNumber);
}

void CPageSetup::showEnableStates()
{
    // Alignment applies to the rows after Custom, Top and Bottom; in the others PositionOfRows
    // does not use it. The button also needs a callback to run.
    control(kAlignRowId)->setEnabled(positionRow > RowCustom);
    control(kPositionButtonId)->setEnabled(positionRow == RowCustom && editPosition);
}

void CPageSetup::positionRowChanged()
{
    // Read straight from the combo box, because the member is otherwise updated only by an
    // exchange.
    positionRow = controlAs<QComboBox>(kPositionRowId)->currentIndex();
    showEnableStates();
}

void CPageSetup::runPositionDialog()
{
    if (!editPosition || !editPosition(pageNumberPosition))
        return;
    // Custom makes PositionOfRows keep the edited position on OK; Top or Bottom would overwrite it
    // with one built from the margins.
    positionRow = RowCustom;
    controlAs<QComboBox>(kPositionRowId)->setCurrentIndex(RowCustom);
    showEnableStates();
}

} // namespace commands
