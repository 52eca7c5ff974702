// The plain document view: a page that says what the document holds, shown
// where no painted score view is built in.
#include "shell/score_view_host.h"

#include "document/tirvon_doc.h"
#include "model/midi_file.h"
#include "platform/message_format.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "shell/frame_string_ids.h"

#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

namespace shell {
namespace {

// Goes through UTF-8 because QString::fromStdString reads its bytes as UTF-8; Windows-1252 letters
// above 127 passed straight on would come out garbled.
QString fromCp1252(const std::string& text)
{
    return QString::fromStdString(platform::cp1252ToUtf8(text));
}

class CPlainView final : public CScoreViewHost {
public:
    CPlainView(CTirvonDoc& doc, QWidget* parent) : doc_(doc), widget_(new QWidget(parent))
    {
        widget_->setObjectName(QStringLiteral("plainView"));
        // A child widget lets its parent show through unless it fills its own background, so the
        // white set below needs this flag.
        widget_->setAutoFillBackground(true);
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::Window, Qt::white);
        widget_->setPalette(palette);
        widget_->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(widget_);
        summary_ = new QLabel(widget_);
        summary_->setObjectName(QStringLiteral("summary"));
        summary_->setTextFormat(Qt::PlainText);
        summary_->setAlignment(Qt::AlignCenter);
        QFont font = summary_->font();
        font.setPointSize(font.pointSize() + 3);
        summary_->setFont(font);
        auto* note = new QLabel(fromCp1252(platform::loadString(str::PlainViewNote)), widget_);
        note->setTextFormat(Qt::PlainText);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        // This stretch and the one at the end share the spare height, which keeps the two labels
        // in the middle.
        layout->addStretch();
        layout->addWidget(summary_);
        layout->addWidget(note);
        layout->addStretch();
        // Has to come after summary_ is made, as it writes into that label; the 1 has no effect,
        // since the hint is ignored.
        OnUpdate(1);
    }

    QWidget* Widget() override { return widget_; }
    CTirvonDoc& Document() override { return doc_; }

    // Builds the whole text anew on each call. Four entries in the part list are shown as 3 parts;
    // an empty list would give -1 and is held at 0.
    void OnUpdate(int) override
    {
        const std::string name = doc_.GetPathName().empty() ? doc_.GetTitle() : doc_.GetPathName();
        // Part 0 is the score's global part, not one the user writes in.
        const int parts = std::max(static_cast<int>(doc_.GetScore().parts.size()) - 1, 0);
        const int measures = doc_.GetLayout().GetMeasureCount();
        summary_->setText(fromCp1252(platform::formatMessage(platform::loadString(str::DocumentSummary),
            {name, std::to_string(parts), std::to_string(measures)})));
    }

private:
    CTirvonDoc& doc_;
    QWidget* widget_;
    QLabel* summary_ = nullptr;
};

} // namespace

ViewFactory PlainViewFactory()
{
    // Captures nothing, so the factory can be kept and called repeatedly; each call makes a new
    // view.
    return [](CTirvonDoc& doc, QWidget* parent) -> std::unique_ptr<CScoreViewHost> {
        return std::make_unique<CPlainView>(doc, parent);
    };
}

} // namespace shell
