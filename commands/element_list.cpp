/*
 * Shows a score's elements as a filterable table from which they can be modified, inserted and
 * removed. Fill is the hub: it builds the rows for a filter, hands them to the table model,
 * updates the count and filter box, and chooses the selection. Modify and insert run a modal
 * dialog on an element outside the document, which enters it after OK; the layout is then rebuilt
 * before Fill reads it, and the other views follow. Rows hold part and element indexes, not
 * pointers, so they must be rebuilt when the score changes. Closing just hides the window; the
 * destructor stores its placement.
 */
#include "commands/element_list.h"

#include "commands/dialog_texts.h"
#include "commands/elem_edit.h"
#include "commands/notation_pages_string_ids.h"
#include "document/part_display_name.h"
#include "document/tirvon_doc.h"
#include "model/element.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "render/vis_meas_creator.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace commands {
namespace {

// Starting widths in pixels, by column number. The last column is stretched to the window's edge,
// so its 235 gives way to the space left over.
constexpr std::array<int, tn_list_column::Count> kColumnWidths{86, 130, 85, 50, 235};
constexpr int kIconSize = 16;
constexpr int kIconCount = 11;
constexpr const char* kPlacementSection = "Windows";
constexpr const char* kPlacementKey = "elemlist";

// The eleven row pictures: a tinted tile with a letter, by icon index.
QIcon RowPicture(int index)
{
    struct SPicture {
        QColor tint;
        char letter;
    };
    static const std::array<SPicture, kIconCount> pictures{{
        {QColor(0x90, 0x90, 0x90), ' '}, {QColor(0x20, 0x20, 0x20), 'N'}, {QColor(0x2e, 0x7d, 0x32), 'I'},
        {QColor(0xc6, 0x28, 0x28), 'T'}, {QColor(0x60, 0x7d, 0x8b), '*'}, {QColor(0x6a, 0x1b, 0x9a), 'M'},
        {QColor(0x15, 0x65, 0xc0), 'A'}, {QColor(0xef, 0x6c, 0x00), 'S'}, {QColor(0x00, 0x83, 0x8f), 'C'},
        {QColor(0x5d, 0x40, 0x37), '#'}, {QColor(0xad, 0x14, 0x57), 'P'},
    }};
    // Clamping keeps an odd index inside the table: -1 draws the blank grey tile, 11 draws the
    // last one, index 10.
    const SPicture& picture = pictures[static_cast<std::size_t>(std::clamp(index, 0, kIconCount - 1))];
    QPixmap pixmap(kIconSize, kIconSize);
    // A new pixmap has undefined contents, so it is cleared first; the corners outside the rounded
    // tile stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(picture.tint);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, kIconSize - 2, kIconSize - 2), 3, 3);
    // Text is drawn with the pen, which was switched off to give the tile no outline, so it has to
    // be set again before drawText.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QString(QLatin1Char(picture.letter)));
    return QIcon(pixmap);
}

// Pixmaps need a running GUI application, so the icons are made on the first call instead of at
// program start, then shared by the models.
const std::array<QIcon, kIconCount>& RowPictures()
{
    static const std::array<QIcon, kIconCount> icons = [] {
        std::array<QIcon, kIconCount> made;
        for (int i = 0; i < kIconCount; ++i)
            made[static_cast<std::size_t>(i)] = RowPicture(i);
        return made;
    }();
    return icons;
}

} // namespace

// The rows as the list asks for them: texts and icons are made on request.
class CElemListModel final : public QAbstractTableModel {
public:
    CElemListModel(std::vector<std::string> titles, QObject* parent)
        : QAbstractTableModel(parent), titles_(std::move(titles))
    {
    }

    // Rows, filter and sources change inside one model reset, so the table never draws new rows
    // with an old filter. The reset also drops the table's selection, which is why Fill reads the
    // selection beforehand.
    void SetRows(std::vector<SElemMerg> rows, int filter, SRowTextSources sources)
    {
        beginResetModel();
        rows_ = std::move(rows);
        filter_ = filter;
        sources_ = std::move(sources);
        endResetModel();
    }
    const std::vector<SElemMerg>& Rows() const { return rows_; }
    int Filter() const { return filter_; }

    int rowCount(const QModelIndex& parent) const override
    {
        // A table has no child rows: a valid parent is a cell and must report 0, here and in
        // columnCount.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(titles_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || section >= static_cast<int>(titles_.size()))
            return {};
        return ShownText(titles_[static_cast<std::size_t>(section)]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
            return {};
        // The element is looked up at each request through its indexes. If it no longer exists,
        // RowText gives an empty text and the icon is left out.
        const SElemMerg& row = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole)
            return ShownText(RowText(row, index.column(), filter_, sources_));
        if (role == Qt::DecorationRole && index.column() == 0) {
            const CMIDIevent* e = row.doc != nullptr ? row.doc->GetEvent(row.part, row.element) : nullptr;
            if (e != nullptr)
                return RowPictures()[static_cast<std::size_t>(RowIcon(*e))];
        }
        return {};
    }

private:
    std::vector<std::string> titles_;
    std::vector<SElemMerg> rows_;
    int filter_ = 0;
    SRowTextSources sources_;
};

// The base is constructed before services_, so prompts is read before the argument is moved from.
// model_ stays null until buildControls creates it.
CElemList::CElemList(SElementListServices services, QWidget* parent)
    : DialogBase(kDialogId, services.prompts, parent), services_(std::move(services)), model_(nullptr)
{
    setWindowTitle(DialogText(str::ElementListTitle));
    setModal(false);
    buildControls();
}

// The widget base is still alive here, so its geometry and visibility can be read.
CElemList::~CElemList()
{
    savePlacement();
}

// Creates and registers the controls, then wires them up. Registration comes first because the
// connections, and the other methods, find controls by id. The filter box stays empty until the
// first successful Fill.
void CElemList::buildControls()
{
    auto* filter = new QComboBox(this);
    addControl(kFilterId, filter);
    auto* countLabel = new QLabel(DialogText(str::ElementListCount), this);
    auto* count = new QLabel(QStringLiteral("0"), this);
    addControl(kCountId, count);
    auto* top = new QHBoxLayout;
    top->addWidget(filter, 1);
    top->addSpacing(12);
    top->addWidget(countLabel);
    top->addWidget(count);

    std::vector<std::string> titles;
    // The titles come as one colon-separated string; their number sets the number of columns, and
    // each is cut to 63 bytes.
    for (std::string& title : SplitAtColons(platform::loadString(str::ElementListColumns)))
        titles.push_back(title.substr(0, 63));
    auto* list = new QTableView(this);
    // The table is the model's parent and deletes it, so model_ must not be used once the table is
    // gone.
    model_ = new CElemListModel(titles, list);
    // This also creates the selection model used by the other methods. The column widths below
    // need it done first, since the header has no sections without a model.
    list->setModel(model_);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setIconSize(QSize(kIconSize, kIconSize));
    for (std::size_t i = 0; i < titles.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), i < kColumnWidths.size() ? kColumnWidths[i] : 50);
    list->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see the table's keys before the table handles them.
    list->installEventFilter(this);
    addControl(kListId, list);

    auto* buttons = new QHBoxLayout;
    for (const auto& [id, label] : {std::pair{kModifyId, str::ElementListModify},
             std::pair{kInsertId, str::ElementListInsert}, std::pair{kRemoveId, str::ElementListRemove}}) {
        auto* button = new QPushButton(DialogText(label), this);
        // Without this, Enter in the dialog could press one of these buttons.
        button->setAutoDefault(false);
        addControl(id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* close = new QPushButton(DialogText(str::ElementListClose), this);
    close->setAutoDefault(false);
    addControl(kCloseId, close);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(680, 420);

    // activated is sent for a choice by the user, not for an index set in code, so fillFilters
    // doesn't start another fill through it.
    connect(filter, &QComboBox::activated, this, [this] { OnFilterChanged(); });
    // The clicked index is ignored; OnModify takes the first selected row.
    connect(list, &QTableView::doubleClicked, this, [this] { OnModify(); });
    connect(controlAs<QPushButton>(kModifyId), &QPushButton::clicked, this, [this] { OnModify(); });
    connect(controlAs<QPushButton>(kInsertId), &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(controlAs<QPushButton>(kRemoveId), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
}

QTableView& CElemList::List() const
{
    return *controlAs<QTableView>(kListId);
}

const std::vector<SElemMerg>& CElemList::Rows() const
{
    return model_->Rows();
}

// The box's index is itself the filter number, so FilterEntries must list its entries in that
// order. An empty box reports -1, which becomes 0.
int CElemList::CurrentFilter() const
{
    return std::max(controlAs<QComboBox>(kFilterId)->currentIndex(), 0);
}

std::vector<int> CElemList::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : List().selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order, while callers take front() as the topmost selected
    // row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CElemList::SelectRows(const std::vector<int>& rows)
{
    QItemSelectionModel& selection = *List().selectionModel();
    selection.clearSelection();
    for (const int row : rows) {
        selection.select(model_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the keyboard position without touching the selection built so far; after
        // several rows the last one is current.
        selection.setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
    }
}

// Tests the measures callback before calling it. Fill relies on this test when it later calls
// services_.measures() without one.
bool CElemList::canFill() const
{
    const CVisMeasCreator* measures = services_.measures ? services_.measures() : nullptr;
    return measures != nullptr && !measures->IsEmpty() && services_.doc.GetScore().GetPartCount() > 0;
}

void CElemList::fillFilters(int filter)
{
    auto* combo = controlAs<QComboBox>(kFilterId);
    // Clearing and refilling would otherwise send index changes for states that are only passing.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& entry : FilterEntries(services_.doc))
        combo->addItem(ShownText(entry));
    combo->setCurrentIndex(std::min(filter, combo->count() - 1));
}

void CElemList::Fill(int filter, int part, int element)
{
    if (!canFill())
        return;
    if (filter < 0)
        filter = controlAs<QComboBox>(kFilterId)->currentIndex();
    filter = std::max(filter, 0);
    // Must be read before SetRows, whose reset empties the selection.
    const std::vector<int> before = SelectedRows();
    std::vector<SElemMerg> rows = BuildRows(services_.doc, filter);
    // The lookup and the count both need the rows before they are moved into the model.
    const int requested = FindRow(rows, part, element);
    const int count = static_cast<int>(rows.size());
    model_->SetRows(std::move(rows), filter, SRowTextSources{services_.measures(), services_.programName});
    controlAs<QLabel>(kCountId)->setText(QString::number(count));
    fillFilters(filter);
    int selected = requested;
    // When the requested element isn't listed, the selection stays near its old place. With old
    // row 7 and 5 new rows, min(7, 4) selects row 4; with no rows it gives -1 and the selection is
    // cleared.
    if (selected < 0 && !before.empty())
        selected = std::min(before.front(), count - 1);
    if (selected >= 0) {
        SelectRows({selected});
        List().scrollTo(model_->index(selected, 0));
    } else {
        List().selectionModel()->clearSelection();
    }
    List().viewport()->update();
}

void CElemList::OnFilterChanged()
{
    log("list.filter", CurrentFilter());
    Refresh();
}

// With nothing selected this is a plain refill. Otherwise the first selected element is requested
// again by part and index, and is left unselected if the filter now hides it.
void CElemList::Refresh()
{
    if (updatingViews_)
        return;
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        Fill(-1, -1, -1);
        return;
    }
    // Copied, not referenced, because Fill replaces the vector it comes from.
    const SElemMerg row = Rows()[static_cast<std::size_t>(selected.front())];
    // The old selection is of the old filter: only the element carries over.
    List().selectionModel()->clearSelection();
    Fill(-1, row.part, row.element);
}

void CElemList::ShowElement(int part, int element)
{
    Fill(FilterShowingPart(CurrentFilter(), part), part, element);
}

// The dialog gets its event and caption before it runs. The element receives the result only after
// OK, so a cancelled dialog leaves it as it was.
bool CElemList::editElement(CMIDIevent& element, int part)
{
    CElemEdit dialog(&services_.doc, services_.measures(),
        SElemEditServices{services_.prompts, services_.dialogs, services_.programName}, this);
    dialog.SetEvent(&element);
    dialog.partCaption = GetPartDisplayName(services_.doc, part);
    if (dialog.DoModal(services_.dialogs) != platform::kIdOk)
        return false;
    dialog.ApplyToEvent(element);
    return true;
}

void CElemList::OnModify()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return;
    const SElemMerg row = Rows()[static_cast<std::size_t>(selected.front())];
    CMIDIevent* original = services_.doc.GetEvent(row.part, row.element);
    if (original == nullptr)
        return;
    // Editing a clone keeps the document unchanged until OK. The original is still needed
    // afterwards, to find the place where the clone goes in.
    std::unique_ptr<CMIDIevent> clone = CMIDIevent::CopyKeepingExtraData(*original);
    if (!editElement(*clone, row.part))
        return;
    const int index = ApplyModifiedElement(services_.doc, row.part, *original, std::move(clone));
    // A negative index means that the original was no longer found, so there is nothing to
    // refresh.
    if (index >= 0)
        refreshAfterEdit(row.part, index);
}

void CElemList::OnInsert()
{
    const std::vector<int> selected = SelectedRows();
    // Points into the model's rows, so it is used up by NewListElement before the dialog runs and
    // the rows can change.
    const SElemMerg* row = selected.empty() ? nullptr : &Rows()[static_cast<std::size_t>(selected.front())];
    int part = 0;
    std::unique_ptr<CMIDIevent> element = NewListElement(services_.doc, CurrentFilter(), row, part);
    // The part is tested first, so no dialog opens for a part that doesn't exist.
    if (services_.doc.GetPart(part) == nullptr || !editElement(*element, part))
        return;
    const int index = ApplyInsertedElement(services_.doc, part, std::move(element));
    refreshAfterEdit(part, index);
}

// Works on all selected rows, unlike modify and insert. If RemoveRows deletes nothing, for
// instance because only template elements were chosen, layout, list and views are left alone.
void CElemList::OnRemove()
{
    std::vector<SElemMerg> rows;
    for (const int row : SelectedRows())
        rows.push_back(Rows()[static_cast<std::size_t>(row)]);
    if (RemoveRows(services_.doc, std::move(rows)) == 0)
        return;
    if (services_.rebuild)
        services_.rebuild();
    // Cleared so that Fill has no old row to fall back on; after a removal nothing is selected,
    // and a second Delete doesn't take the next element.
    List().selectionModel()->clearSelection();
    Fill(-1, -1, -1);
    updateViews();
}

// A change in part 0 lays out the whole score again, one in another part only rebuilds the draw
// objects. This precedes Fill, which reads the measures for its positions.
void CElemList::refreshAfterEdit(int part, int element)
{
    if (part > 0 && services_.rebuildDrawObjects)
        services_.rebuildDrawObjects();
    else if (part == 0 && services_.rebuild)
        services_.rebuild();
    Fill(-1, part, element);
    updateViews();
}

void CElemList::updateViews()
{
    if (!services_.updateAllViews)
        return;
    // The views' update asks this list to refresh, which it has just done.
    updatingViews_ = true;
    services_.updateAllViews();
    updatingViews_ = false;
}

// Space, Insert and Delete act as the three buttons while the table has the focus. Returning true
// keeps the table from handling them as well; other keys pass through.
bool CElemList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control(kListId) && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
            OnModify();
            return true;
        case Qt::Key_Insert:
            OnInsert();
            return true;
        case Qt::Key_Delete:
            OnRemove();
            return true;
        default:
            break;
        }
    }
    return DialogBase::eventFilter(watched, event);
}

void CElemList::log(std::string_view tag, int detail)
{
    if (services_.log)
        services_.log(tag, this, detail);
}

// The base's accept isn't called: the window is only hidden and no dialog result is set, so it can
// be shown again with its controls intact.
void CElemList::accept()
{
    log("list.Close", CurrentFilter());
    hide();
}

void CElemList::reject()
{
    log("list.Cancel", 0);
    hide();
}

// Ignoring the event stops Qt from closing the window itself; reject then hides it. The log
// therefore gets list.WM_CLOSE followed by list.Cancel.
void CElemList::closeEvent(QCloseEvent* event)
{
    log("list.WM_CLOSE", 0);
    event->ignore();
    reject();
}

void CElemList::showEvent(QShowEvent* event)
{
    DialogBase::showEvent(event);
    log("list.show", 1);
    // Refilled at every showing. No element is requested, so an earlier selection survives by row
    // number.
    Fill(-1, -1, -1);
}

void CElemList::hideEvent(QHideEvent* event)
{
    log("list.hide", 0);
    DialogBase::hideEvent(event);
}

// Writes, for example, "100 80 680 420 1" for a visible window. geometry() leaves out the window
// frame, which matches the setGeometry call in RestorePlacement.
void CElemList::savePlacement()
{
    if (services_.settings == nullptr)
        return;
    const QRect frame = geometry();
    services_.settings->setString(kPlacementSection, kPlacementKey,
        platform::cformat("%d %d %d %d %d", frame.x(), frame.y(), frame.width(), frame.height(), isVisible() ? 1 : 0));
}

bool CElemList::RestorePlacement()
{
    if (services_.settings == nullptr)
        return false;
    // "x y width height visible"
    const std::string text = services_.settings->getString(kPlacementSection, kPlacementKey, "");
    constexpr int kLimit = platform::kMaxStoredWindowCoordinate;
    const auto numbers = platform::parseBoundedIntegers(text, ' ', 5, -kLimit, kLimit);
    // A width or height of zero or less is refused, so "100 80 0 420 1" changes nothing and
    // returns false.
    if (!numbers || (*numbers)[2] <= 0 || (*numbers)[3] <= 0)
        return false;
    setGeometry((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
    // Shown after the geometry is set, so it appears in place; showEvent then fills it. A stored 0
    // leaves it hidden, yet the result is still true.
    if ((*numbers)[4] != 0)
        show();
    return true;
}

} // namespace commands
