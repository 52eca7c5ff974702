// The painted score view in a document window: the core view's window with
// the commands that turn pages and zoom, the page pane's text and the zoom
// box kept in step.
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/qt_canvas.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/view/core_view_window.h"
#include "shell/frame_string_ids.h"
#include "shell/score_view_host.h"

#include <memory>

namespace shell {
namespace {

// Joins a document's view window to the command routing. metrics_ must stay declared before
// window_: members are initialised in declaration order, and the window's initialiser dereferences
// metrics_.
class CPaintedView final : public CScoreViewHost {
public:
    CPaintedView(CTirvonDoc& doc, const SPaintedViewContext& context,
        std::shared_ptr<const platform::TextMetrics> metrics, QWidget* parent)
        : doc_(doc), context_(context), metrics_(std::move(metrics)),
          window_(new CCoreViewWindow(doc, context.settings, *metrics_, parent))
    {
        window_->setObjectName(QStringLiteral("scoreView"));
        window_->OnInitialUpdate();
        addPageCommands();
        addZoomCommands();
        showZoom();
    }

    QWidget* Widget() override { return window_; }
    CTirvonDoc& Document() override { return doc_; }
    void OnUpdate(int hint) override { window_->OnUpdate(hint); }

    // Page indices start at 0 but are shown from 1: index 0 with last index 4 gives "1/5", which
    // is then set into the PageOfPages string.
    QString PageText() const override
    {
        const std::string pages = platform::cformat("%d/%d", window_->GetCurrentPage() + 1, window_->GetLastPage() + 1);
        return QString::fromStdString(platform::cp1252ToUtf8(
            platform::formatMessage(platform::loadString(str::PageOfPages), {pages})));
    }

private:
    void turnTo(int page)
    {
        window_->SetCurrentPage(page);
        window_->viewport()->update();
    }

    void addPageCommands()
    {
        // The range is kept by the update handlers below, not by turnTo(): with last index 4,
        // NextPage is enabled on 3 and disabled on 4, and PreviousPage is disabled on 0.
        onCommand(cmd::NextPage, [this] { turnTo(window_->GetCurrentPage() + 1); });
        onCommand(cmd::PreviousPage, [this] { turnTo(window_->GetCurrentPage() - 1); });
        onUpdate(cmd::NextPage,
            [this](platform::CommandUpdate& u) { u.enable(window_->GetCurrentPage() < window_->GetLastPage()); });
        onUpdate(cmd::PreviousPage, [this](platform::CommandUpdate& u) { u.enable(window_->GetCurrentPage() > 0); });
    }

    // Stores the requested value, special values included, while the zoom box is given what the
    // window reports afterwards.
    void setZoom(int zoom)
    {
        window_->SetZoom(zoom, true);
        context_.settings.setInt("Settings", "Zoom", zoom);
        showZoom();
    }

    // The callback is optional; without one the zoom box is left alone.
    void showZoom()
    {
        if (context_.showZoom)
            context_.showZoom(window_->GetZoom());
    }

    void addZoomCommands()
    {
        // Besides percentages, -1 stands for the full page and 0 for the page width. The check
        // marks compare for equality, so a zoom of 75 from the zoom box checks none of these
        // commands.
        const std::pair<int, int> fixed[] = {{cmd::Zoom100, 100}, {cmd::Zoom50, 50}, {cmd::Zoom200, 200},
            {cmd::Zoom400, 400}, {cmd::ZoomFullPage, -1}, {cmd::ZoomPageWidth, 0}};
        for (const auto& [id, zoom] : fixed) {
            // The handlers outlive this loop, so each takes its own copy of the value.
            onCommand(id, [this, zoom = zoom] { setZoom(zoom); });
            onUpdate(id, [this, zoom = zoom](platform::CommandUpdate& u) { u.setCheck(window_->GetZoom() == zoom); });
        }
        onCommand(cmd::ZoomBox, [this] {
            // Without a reader for the box the command does nothing.
            if (context_.readZoomBox)
                setZoom(context_.readZoomBox());
        });
    }

    CTirvonDoc& doc_;
    SPaintedViewContext context_;
    std::shared_ptr<const platform::TextMetrics> metrics_;
    CCoreViewWindow* window_;
};

} // namespace

ViewFactory PaintedViewFactory(SPaintedViewContext context)
{
    // One metrics object serves all views of this factory. The shared pointer keeps it alive while
    // the factory or any view remains, and each view gets its own copy of the context.
    auto metrics = std::make_shared<const platform::QtTextMetrics>();
    return [context = std::move(context), metrics](CTirvonDoc& doc, QWidget* parent) -> std::unique_ptr<CScoreViewHost> {
        return std::make_unique<CPaintedView>(doc, context, metrics, parent);
    };
}

} // namespace shell
