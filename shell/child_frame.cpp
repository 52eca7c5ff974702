#include "shell/child_frame.h"

#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "render/score_layout.h"
#include "shell/doc_manager.h"
#include "shell/frame_string_ids.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace shell {
namespace {

constexpr QSize kSmallestRestoredSize{640, 480};

const CVisMeasCreator* measuresOf(CTirvonDoc& doc)
{
    CVisMeasCreator& measures = ScoreLayoutOf(doc).GetMeasures();
    return measures.IsEmpty() ? nullptr : &measures;
}

} // namespace

int CLayoutPositions::ParsePosition(const std::string& text) const
{
    const CVisMeasCreator* measures = measuresOf(doc_);
    return measures == nullptr ? 0 : measures->ParsePosition(text);
}

std::string CLayoutPositions::FormatPosition(int tick) const
{
    const CVisMeasCreator* measures = measuresOf(doc_);
    return measures == nullptr ? "@" + std::to_string(tick) : measures->FormatPosition(tick);
}

int CLayoutPositions::LastMeasureStart() const
{
    const CVisMeasCreator* layout = measuresOf(doc_);
    return layout == nullptr ? 0 : layout->GetMeasure(layout->GetMeasureCount() - 1).startTick;
}

CDocCommands::CDocCommands(CTirvonDoc& doc, std::function<void()> closeDocument)
{
    onCommand(cmd::FileSave, [&doc] { doc.OnFileSave(); });
    onCommand(cmd::FileSaveAs, [&doc] { doc.OnFileSaveAs(); });
    onCommand(cmd::FileExportMidi, [&doc] { doc.OnFileExportMidi(); });
    onCommand(cmd::FileClose, std::move(closeDocument));
}

CChildFrame::CChildFrame(CTirvonDoc& doc, const ViewFactory& makeView, const SChildFrameServices& services)
    : doc_(doc), services_(services), docCommands_(doc, [this] { close(); })
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("childFrame"));
    UpdateTitle();
    doc_.LayOutMeasures();
    view_ = makeView(doc_, this);
    setWidget(view_->Widget());
    doc_.SetViews(&views_);
    // The page pane shows the view's page text, or its own while the view has none.
    onUpdate(str::PagePane, [this](platform::CommandUpdate& update) {
        if (view_ != nullptr && !view_->PageText().isEmpty())
            update.setText(platform::utf8ToCp1252(view_->PageText().toStdString()));
    });
}

CChildFrame::~CChildFrame()
{
    if (!released_ && doc_.GetViews() == &views_)
        doc_.SetViews(nullptr);
}

void CChildFrame::CFrameViews::OnUndoApplied(CDocAtomAction& atom)
{
    if (CScoreViewHost* view = frame_.View())
        view->OnUndoApplied(atom);
}

void CChildFrame::CFrameViews::UpdateAllViews(const void* sender, ViewHint hint)
{
    CScoreViewHost* view = frame_.View();
    if (view != nullptr && sender != view)
        view->OnUpdate(hint);
}

void CChildFrame::ShowInitial()
{
    // The size it restores to: a good part of the MDI area, never the few pixels of a new frame.
    if (mdiArea() != nullptr)
        resize(mdiArea()->viewport()->size().expandedTo(kSmallestRestoredSize) * 3 / 4);
    // Shown before it is maximised: a frame maximised on its first showing
    // beside a maximised one keeps its restored size.
    showNormal();
    if (services_.settings.getInt("Settings", kMaxStateKey, 1) != 0)
        showMaximized();
    if (view_ != nullptr)
        view_->Widget()->setFocus(Qt::OtherFocusReason);
}

bool CChildFrame::UpdateTitle()
{
    QString title = QString::fromStdString(platform::cp1252ToUtf8(doc_.GetTitle()));
    if (doc_.IsModified())
        title += QLatin1Char('*');
    if (title == windowTitle())
        return false;
    setWindowTitle(title);
    return true;
}

void CChildFrame::SaveMaxState()
{
    services_.settings.setInt("Settings", kMaxStateKey, isMaximized() ? 1 : 0);
}

void CChildFrame::Release()
{
    released_ = true;
    if (doc_.GetViews() == &views_)
        doc_.SetViews(nullptr);
    // The view holds the document: it goes now, the frame once its events are done.
    if (view_ != nullptr) {
        QWidget* widget = view_->Widget();
        setWidget(nullptr);
        view_.reset();
        delete widget;
    }
    hide();
    if (mdiArea() != nullptr)
        mdiArea()->removeSubWindow(this);
    deleteLater();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (released_) {
        event->accept();
        return;
    }
    // Closing the window closes its document, once the user agreed.
    event->ignore();
    if (!services_.documents.SaveModified(doc_))
        return;
    services_.documents.CloseDocument(doc_);
}

} // namespace shell
