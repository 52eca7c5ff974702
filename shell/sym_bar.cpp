/*
 * Shows score symbols as a tree of categories and puts the chosen one into the active score view.
 * A selected item's code becomes currentDrop_; from there it is either dragged, with the view
 * holding the mouse, or, in persistent mode, armed and inserted without a drag. Slurs are added to
 * the view's selection on a click. The bar also keeps a docked and a floating size and can be
 * resized by its free edges when docked left or right. A drag that has begun has to finish through
 * EndDrag, which gives the mouse back.
 */
#include "shell/sym_bar.h"

#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "shell/palette_items.h"
#include "shell/palette_pictures.h"
#include "shell/services_string_ids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>

namespace shell {
namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kPersistentKey = "PersistentObjectsPalette";
constexpr std::string_view kWidthKey = "ObjectPaletteWidth";
constexpr std::string_view kHeightKey = "ObjectPaletteHeight";
constexpr int kDefaultWidth = 192;
constexpr int kDefaultHeight = 500;
constexpr int kMaximumWidth = 800;
constexpr int kMaximumHeight = 4000;
// Holds an item's code. Categories carry none, so an empty code means a category or no item at
// all.
constexpr int kCodeRole = Qt::UserRole;

QString uiText(std::string_view cp1252)
{
    return QString::fromStdString(platform::cp1252ToUtf8(cp1252));
}

std::string codeOf(const QTreeWidgetItem* item)
{
    return item == nullptr ? std::string() : item->data(0, kCodeRole).toByteArray().toStdString();
}

// The tree hands the start of a drag to the palette instead of starting a Qt
// drag: the score view takes the mouse and drives the drag from then on.
class PaletteTree final : public QTreeWidget {
public:
    PaletteTree(CSymBar& palette, QWidget* parent) : QTreeWidget(parent), palette_(palette) {}

protected:
    void startDrag(Qt::DropActions) override { palette_.OnBeginDrag(currentItem()); }

private:
    CSymBar& palette_;
};

// The picture of a dragged item with its label, as the drag image shows it.
QPixmap dragPixmapOf(const QTreeWidgetItem& item, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString label = item.text(0);
    QPixmap pixmap(kPalettePictureSize + 4 + metrics.horizontalAdvance(label) + 2,
        std::max(kPalettePictureSize, metrics.height()));
    // Mostly opaque white, so the score still shows faintly through the drag image.
    pixmap.fill(QColor(255, 255, 255, 200));
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, item.icon(0).pixmap(kPalettePictureSize, kPalettePictureSize));
    painter.setFont(font);
    painter.drawText(QRect(kPalettePictureSize + 4, 0, pixmap.width(), pixmap.height()), Qt::AlignVCenter, label);
    return pixmap;
}

// The widget that takes a view's mouse input: a scrolling view takes it in
// its viewport and ignores mouse events sent to itself, so a grab of the
// view would hold the pointer without ever seeing the release.
QWidget* mouseTargetOf(QWidget* view)
{
    auto* scrolling = qobject_cast<QAbstractScrollArea*>(view);
    return scrolling != nullptr ? scrolling->viewport() : view;
}

// The main window whose docking bar holds the palette, or null.
const QMainWindow* frameOf(const QWidget& palette)
{
    const QWidget* dock = palette.parentWidget();
    return dock == nullptr ? nullptr : qobject_cast<const QMainWindow*>(dock->parentWidget());
}

} // namespace

CSymBar::CSymBar(platform::Settings& settings, PaletteHost& host, QWidget* parent)
    : QWidget(parent), settings_(settings), host_(host)
{
    persistentMode_ = settings_.getInt(kSection, kPersistentKey, 0) != 0;
    armed_ = persistentMode_;
    setWindowTitle(uiText(platform::loadString(str::SymbolPaletteTitle)));
    // Without tracking, moves with no button held would not arrive and the resize cursor could not
    // show.
    setMouseTracking(true);

    // Stored sizes are forced into range, so an odd value in the profile cannot give an unusable
    // bar: a stored width of 5000 becomes 800.
    defaultSize_ = QSize(std::clamp(settings_.getInt(kSection, kWidthKey, kDefaultWidth), kMinimumSize, kMaximumWidth),
        std::clamp(settings_.getInt(kSection, kHeightKey, kDefaultHeight), kMinimumSize, kMaximumHeight));
    floatingSize_ = defaultSize_;
    dockedSize_ = defaultSize_;
    setMinimumSize(kMinimumSize, kMinimumSize);

    tree_ = new PaletteTree(*this, this);
    tree_->setObjectName(QStringLiteral("tree%1").arg(kTreeControlId));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setDragEnabled(true);
    tree_->setIconSize(QSize(kPalettePictureSize, kPalettePictureSize));
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setFrameShape(QFrame::StyledPanel);
    tree_->setGeometry(0, 0, defaultSize_.width(), defaultSize_.height());
    const auto categories = paletteCategories();
    for (std::size_t i = 0; i < categories.size(); ++i)
        AddCategory(categories[i].stringId, static_cast<int>(i));
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnSelectionChanged(item); });
    QObject::connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnClick(item); });
    if (tree_->topLevelItemCount() > 0)
        tree_->setCurrentItem(tree_->topLevelItem(0));
    LayoutTree();
}

CSymBar::~CSymBar()
{
    if (dragging_)
        EndDrag();
    // The image is a child of the score view, not of the palette, so Qt would not delete it along
    // with the palette.
    delete dragImage_.data();
}

// The first entry names the category and the rest are its items. A string without entries adds
// nothing, not even an empty category.
void CSymBar::AddCategory(int stringId, int categoryIndex)
{
    const std::vector<PaletteEntry> entries =
        parsePaletteEntries(platform::loadString(static_cast<unsigned>(stringId)));
    if (entries.empty())
        return;
    const std::vector<QImage> pictures = palettePictures(categoryIndex);
    const int pictureCount = static_cast<int>(pictures.size());
    const auto iconOf = [&pictures, pictureCount](int index) {
        return pictures.empty() ? QIcon()
                                : QIcon(QPixmap::fromImage(pictures[static_cast<std::size_t>(
                                      pictureOfItem(index, pictureCount))]));
    };
    auto* root = new QTreeWidgetItem(tree_, QStringList(uiText(entries.front().label)));
    root->setIcon(0, iconOf(0));
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const PaletteEntry& entry = entries[i];
        if (entry.code == kHiddenPageBreakCode)
            continue;
        auto* item = new QTreeWidgetItem(root, QStringList(uiText(entry.label)));
        // The picture is counted from the string's entries, not from the items shown, so the
        // skipped entry still uses up its place: if it is entry 4, entry 5 asks for index 4, not
        // 3.
        item->setIcon(0, iconOf(static_cast<int>(i) - 1));
        item->setData(0, kCodeRole, QByteArray::fromStdString(entry.code));
        if (entry.code == kGraceSlurCode)
            item->setToolTip(0, uiText(platform::loadString(str::GraceSlurTip)));
    }
}

// Stores the choice and arms the selected item at once, so a symbol picked earlier can be inserted
// without selecting it again. With a category selected, the last symbol stays current.
void CSymBar::SetPersistentMode(bool on)
{
    persistentMode_ = on;
    armed_ = on;
    settings_.setInt(kSection, kPersistentKey, on ? 1 : 0);
    if (on) {
        const std::string code = codeOf(tree_->currentItem());
        if (!code.empty())
            SetCurrentItemCode(code);
        // Slurs are not armed: OnClick adds them to the selection instead of placing them at a
        // point.
        if (isSlurItem(code))
            armed_ = false;
    }
}

void CSymBar::SetCurrentItemCode(const std::string& code)
{
    currentDrop_ = paletteDropOf(code);
}

// The slot and type are 0 when no symbol is current, and dropCode is then left as the caller set
// it. The result tells only whether a drag is running; the current symbol itself outlives the
// drag.
int CSymBar::GetCurrentSymbol(int& handlerSlot, int& elementType, std::string& dropCode) const
{
    handlerSlot = currentDrop_ ? currentDrop_->handlerSlot : 0;
    elementType = currentDrop_ ? currentDrop_->elementType : 0;
    if (currentDrop_)
        dropCode = currentDrop_->dropCode;
    return dragging_ ? 1 : 0;
}

void CSymBar::OnSelectionChanged(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    const std::string code = codeOf(item);
    if (code.empty()) {
        ExpandOnly(item);
        return;
    }
    SetCurrentItemCode(code);
    armed_ = persistentMode_ && !isSlurItem(code);
}

// Choosing a category opens it and closes the others, so that one category
// is open at a time.
void CSymBar::ExpandOnly(QTreeWidgetItem* root)
{
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = tree_->topLevelItem(i);
        category->setExpanded(category == root);
    }
}

// Adds a slur to the active view's selection. This is tied to clicks, not to the change of current
// item, so clicking the same item again adds again, while moving through the tree by keyboard adds
// nothing.
void CSymBar::OnClick(QTreeWidgetItem* item)
{
    const std::string code = codeOf(item);
    if (!isSlurItem(code) && code != kGraceSlurCode)
        return;
    SetCurrentItemCode(code);
    // The selection change before the click may have armed the grace slur in persistent mode; it
    // must not also be placed by a later click in the score.
    armed_ = false;
    if (const auto active = host_.activeScoreView(); active && active->selection != nullptr)
        active->selection->AddSlurToSelection(-1);
}

void CSymBar::OnBeginDrag(QTreeWidgetItem* item)
{
    const std::string code = codeOf(item);
    if (code.empty())
        return;
    // While armed, a drag only chooses the symbol, as InsertArmedSymbol places it; slurs are still
    // dragged.
    if (armed_ && !isSlurItem(code)) {
        SetCurrentItemCode(code);
        return;
    }
    delete dragImage_.data();
    SetCurrentItemCode(code);
    const auto active = host_.activeScoreView();
    if (!active || active->view == nullptr)
        return;
    dragTarget_ = mouseTargetOf(active->view);
    dragImage_ = new QLabel(dragTarget_);
    dragImage_->setPixmap(dragPixmapOf(*item, tree_->font()));
    dragImage_->adjustSize();
    // The image may lie under the pointer and must not take mouse events meant for the view.
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    ShowDragImageAt(dragTarget_->mapFromGlobal(QCursor::pos()));
    dragTarget_->grabMouse();
    dragging_ = true;
    // Keys go to whatever has the focus while the mouse is held, so the
    // drag watches every key and the program's activation for its cancel.
    qApp->installEventFilter(this);
}

bool CSymBar::eventFilter(QObject* watched, QEvent* event)
{
    // Esc is also a shortcut of the frames, which would take it first.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    const bool escape = key && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    const bool deactivated = event->type() == QEvent::ApplicationDeactivate;
    if (dragging_ && (escape || deactivated)) {
        EndDrag();
        if (escape)
            event->accept();
        return escape;
    }
    return QWidget::eventFilter(watched, event);
}

// The point is in the coordinates of the drag's target widget and is kept without the offset, so
// SuspendDragImage can show the image again at the same place.
void CSymBar::ShowDragImageAt(QPoint point)
{
    if (!dragImage_)
        return;
    lastDragPoint_ = point;
    dragImage_->move(point + kDragImageOffset);
    dragImage_->show();
    dragImage_->raise();
}

int CSymBar::MoveDragImage(int, QPoint point)
{
    if (!dragging_)
        return 0;
    ShowDragImageAt(point);
    return 1;
}

void CSymBar::SuspendDragImage(bool hide)
{
    if (!dragImage_)
        return;
    if (hide)
        dragImage_->hide();
    else
        ShowDragImageAt(lastDragPoint_);
}

// Ends a drag, whether dropped or cancelled. dragging_ is cleared before the mouse and focus
// change hands, so a second call returns 0 and does nothing. The drop itself is not made here, and
// currentDrop_ stays as it was.
int CSymBar::EndDrag()
{
    if (!dragging_)
        return 0;
    dragging_ = false;
    qApp->removeEventFilter(this);
    delete dragImage_.data();
    if (dragTarget_) {
        dragTarget_->releaseMouse();
        dragTarget_->setFocus();
    }
    dragTarget_ = nullptr;
    return 3;
}

// Inserts the armed symbol at the point without a drag, by a hover and then a drop with the same
// values. armed_ stays set, so each further call inserts the symbol again.
bool CSymBar::InsertArmedSymbol(PaletteDropTarget* selection, int keyFlags, QPoint point)
{
    if (!armed_ || !currentDrop_ || selection == nullptr)
        return false;
    selection->HoverItem(keyFlags, point, currentDrop_->handlerSlot, currentDrop_->dropCode);
    selection->DropItem(keyFlags, point, currentDrop_->handlerSlot, currentDrop_->elementType, currentDrop_->dropCode);
    return true;
}

bool CSymBar::TrackArmedSymbol(PaletteDropTarget* selection, int keyFlags, QPoint point)
{
    if (!armed_ || !currentDrop_ || selection == nullptr)
        return false;
    selection->HoverItem(keyFlags, point, currentDrop_->handlerSlot, currentDrop_->dropCode);
    return true;
}

void CSymBar::UpdateEnabled()
{
    const auto active = host_.activeScoreView();
    // Only the tree is disabled, so the edges of a docked bar can still be dragged without a score
    // open.
    tree_->setEnabled(active.has_value() && active->view != nullptr);
}

CSymBar::Dock CSymBar::DockSide() const
{
    const auto* dock = qobject_cast<const QDockWidget*>(parentWidget());
    if (dock == nullptr)
        return Dock::Elsewhere;
    // Asked before the area, since a floating bar still has its main window as parent.
    if (dock->isFloating())
        return Dock::Floating;
    const auto* frame = qobject_cast<const QMainWindow*>(dock->parentWidget());
    if (frame == nullptr)
        return Dock::Elsewhere;
    switch (frame->dockWidgetArea(const_cast<QDockWidget*>(dock))) {
    case Qt::LeftDockWidgetArea: return Dock::Left;
    case Qt::RightDockWidgetArea: return Dock::Right;
    default: return Dock::Elsewhere;
    }
}

bool CSymBar::DockedAtSide() const
{
    const Dock side = DockSide();
    return side == Dock::Left || side == Dock::Right;
}

// Gives -1 without a main window; the resizing code then falls back to a fixed limit.
int CSymBar::FrameClientWidth() const
{
    const QMainWindow* frame = frameOf(*this);
    return frame == nullptr ? -1 : frame->width();
}

int CSymBar::FrameClientHeight() const
{
    const QMainWindow* frame = frameOf(*this);
    return frame == nullptr ? -1 : frame->height();
}

// The docked height never reaches below the frame's client area less 80 pixels.
int CSymBar::LimitedDockedHeight(int height) const
{
    const int frameHeight = FrameClientHeight();
    if (frameHeight < 0)
        return height;
    // A frame 600 pixels high allows 520; in a very low one kMinimumSize wins.
    return std::min(height, std::max(kMinimumSize, frameHeight - 80));
}

QSize CSymBar::sizeHint() const
{
    if (DockSide() == Dock::Floating)
        return floatingSize_;
    return {dockedSize_.width(), LimitedDockedHeight(dockedSize_.height())};
}

// The tree fills the bar but leaves the edges a docked bar is resized by.
void CSymBar::LayoutTree()
{
    // The tree would take the mouse over any part it covers, so the edge strips have to stay bare.
    // If kResizeEdge were 5, a 200 by 300 bar docked right would get its tree at (7, 2), 191 by
    // 291 pixels large, ending 2 pixels from the right side.
    const bool atSide = DockedAtSide();
    const int left = DockSide() == Dock::Right ? 2 + kResizeEdge : 2;
    const int width = std::max(0, this->width() - 4 - (atSide ? kResizeEdge : 0));
    const int height = std::max(0, this->height() - (atSide ? kResizeEdge : 0) - 4);
    tree_->setGeometry(left, 2, width, height);
}

void CSymBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the floating size is taken from the window. The docked one is left to ApplyDockedSize,
    // so being squeezed by the main window's layout does not overwrite the size the user chose.
    if (DockSide() == Dock::Floating)
        floatingSize_ = size();
    LayoutTree();
}

void CSymBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        // The dock is known only once the bar has become its child, so its signals are hooked up
        // here.
        WatchDock();
        LayoutTree();
    }
}

// Floating, docking and moving to another side change the edges the bar is
// resized by, and so the room of the tree.
void CSymBar::WatchDock()
{
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (dock == watchedDock_)
        return;
    if (watchedDock_)
        QObject::disconnect(watchedDock_, nullptr, this, nullptr);
    watchedDock_ = dock;
    if (dock == nullptr)
        return;
    const auto relayout = [this] {
        LayoutTree();
        updateGeometry();
    };
    QObject::connect(dock, &QDockWidget::topLevelChanged, this, relayout);
    QObject::connect(dock, &QDockWidget::dockLocationChanged, this, relayout);
}

bool CSymBar::event(QEvent* event)
{
    // Losing the window takes the mouse away: the resize ends unsaved.
    if (event->type() == QEvent::WindowDeactivate && resizing_)
        EndResize(false);
    return QWidget::event(event);
}

// Returns a bit set: 1 for the edge facing the middle of the frame, 2 for the bottom, 3 for the
// corner where they meet, 0 for none. On a bar docked right the inner edge is its left one.
int CSymBar::ResizeHitTest(QPoint point) const
{
    const Dock side = DockSide();
    if ((side != Dock::Left && side != Dock::Right) || !rect().contains(point))
        return 0;
    int edges = 0;
    const bool nearInnerEdge = side == Dock::Right ? point.x() < kResizeEdge : point.x() >= width() - kResizeEdge;
    if (nearInnerEdge)
        edges |= 1;
    if (point.y() >= height() - kResizeEdge)
        edges |= 2;
    return edges;
}

void CSymBar::ShowResizeCursor(int edges)
{
    switch (edges) {
    case 3:
        setCursor(DockSide() == Dock::Right ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
        break;
    case 1: setCursor(Qt::SizeHorCursor); break;
    case 2: setCursor(Qt::SizeVerCursor); break;
    default: unsetCursor(); break;
    }
}

void CSymBar::mousePressEvent(QMouseEvent* event)
{
    const int edges = event->button() == Qt::LeftButton ? ResizeHitTest(event->position().toPoint()) : 0;
    if (edges == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    resizing_ = true;
    resizeEdges_ = edges;
    // Starts from the height allowed now, not the one stored: with 900 stored and 520 allowed, the
    // pointer would otherwise have to go up 380 pixels before the bar changed.
    startSize_ = QSize(dockedSize_.width(), LimitedDockedHeight(dockedSize_.height()));
    // Global, because a bar docked right moves its own origin while it is resized.
    pressPoint_ = event->globalPosition().toPoint();
    grabMouse();
}

void CSymBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!resizing_) {
        ShowResizeCursor(ResizeHitTest(event->position().toPoint()));
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - pressPoint_;
    QSize size = dockedSize_;
    if (resizeEdges_ & 1) {
        const int frameWidth = FrameClientWidth();
        const int widest = frameWidth < 0 ? kMaximumWidth : std::max(kMinimumSize, frameWidth - 160);
        // On the right, moving left widens the bar: from 200, a move of -30 gives 230.
        const int dx = DockSide() == Dock::Right ? -moved.x() : moved.x();
        // Measured from the size at the press, not the last move, so a pointer that overshoots a
        // limit meets the edge again at the same spot on its way back.
        size.setWidth(std::clamp(startSize_.width() + dx, kMinimumSize, widest));
    }
    if (resizeEdges_ & 2) {
        const int frameHeight = FrameClientHeight();
        const int tallest = frameHeight < 0 ? 1200 : std::max(kMinimumSize, frameHeight - 80);
        size.setHeight(std::clamp(startSize_.height() + moved.y(), kMinimumSize, tallest));
    }
    ApplyDockedSize(size);
}

void CSymBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (resizing_ && event->button() == Qt::LeftButton)
        EndResize(true);
    else
        QWidget::mouseReleaseEvent(event);
}

// A lost grab (another window taking the mouse) ends the resize without
// keeping the size in the profile.
void CSymBar::EndResize(bool store)
{
    resizing_ = false;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (store) {
        settings_.setInt(kSection, kWidthKey, dockedSize_.width());
        settings_.setInt(kSection, kHeightKey, dockedSize_.height());
    }
}

void CSymBar::ApplyDockedSize(QSize size)
{
    dockedSize_ = size;
    updateGeometry();
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    auto* frame = dock == nullptr ? nullptr : qobject_cast<QMainWindow*>(dock->parentWidget());
    if (frame != nullptr) {
        // A new size hint alone does not resize docks already laid out, so the main window is told
        // the size too, one direction per call.
        frame->resizeDocks({dock}, {size.width()}, Qt::Horizontal);
        frame->resizeDocks({dock}, {size.height()}, Qt::Vertical);
    }
}

} // namespace shell
