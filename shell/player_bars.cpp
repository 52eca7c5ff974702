#include "shell/player_bars.h"

#include "platform/app_commands.h"
#include "platform/numbers.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "shell/frame_resources.h"
#include "shell/frame_string_ids.h"

#include <QAction>
#include <QKeyEvent>

#include <algorithm>

namespace shell {
namespace {

QString text(int id)
{
    return QString::fromStdString(platform::cp1252ToUtf8(platform::loadString(static_cast<unsigned>(id))));
}

constexpr int kPositionBoxWidth = 80;
constexpr int kZoomBoxWidth = 80;

// The position box: Enter hands its text on and gives up the focus.
class PositionBox final : public QLineEdit {
public:
    PositionBox(QWidget* parent, std::function<void(const QString&)> onEnter)
        : QLineEdit(parent), onEnter_(std::move(onEnter))
    {
        setObjectName(QStringLiteral("positionBox"));
        setText(QString::fromLatin1(CRecBar::kStartPosition));
        setFixedWidth(kPositionBoxWidth);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Copied before the focus goes, so that onEnter_ gets what was typed even if the box's
            // text changes when it loses the focus.
            const QString typed = QLineEdit::text();
            clearFocus();
            if (onEnter_)
                onEnter_(typed);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void(const QString&)> onEnter_;
};

} // namespace

// In an empty bar, the ids 10, 0, 55, 20 with a skip of 55 give 2: a button and a separator are in
// place when 55 is reached, and the button for 20 then takes index 2. The separator test comes
// first, so the default skip of 0 matches nothing.
int addResourceButtons(CToolBarXP& bar, int resourceId, const ActionForCommand& actions, int skip)
{
    int skipIndex = -1;
    for (const int id : toolbarResource(resourceId)) {
        if (id == 0)
            bar.addFlatSeparator();
        else if (id == skip)
            skipIndex = static_cast<int>(bar.actions().size());
        else
            bar.addButton(actions(id));
    }
    return skipIndex;
}

CZoomBox::CZoomBox(QWidget* parent) : CComboBoxXP(parent)
{
    setObjectName(QStringLiteral("zoomBox"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for its longest entry in the interface language.
    const int entryWidth = fontMetrics().horizontalAdvance(text(str::ZoomPageWidth)) + 36;
    setFixedWidth(std::max(kZoomBoxWidth, entryWidth));
}

void CZoomBox::Fill()
{
    clear();
    addItem(text(str::ZoomPageWidth));
    addItem(text(str::ZoomFullPage));
    for (const char* percent : {"50 %", "70 %", "80 %", "100 %", "150 %", "200 %", "300 %", "400 %"})
        addItem(QString::fromLatin1(percent));
}

int CZoomBox::GetZoom() const
{
    // Looks up the shown text instead of asking for the current index, as the user may have typed
    // it. "125 %" is no entry and gives 125.
    const int index = findText(currentText(), Qt::MatchExactly);
    if (index == 0)
        return 0;
    if (index == 1)
        return -1;
    const std::string typed = currentText().trimmed().toStdString();
    if (typed.empty() || (typed[0] != '-' && typed[0] != '+' && (typed[0] < '0' || typed[0] > '9')))
        return 100;
    return platform::atoiCompat(typed);
}

bool CZoomBox::SetZoom(int zoom)
{
    if (zoom == -1 || zoom == 0) {
        setCurrentIndex(zoom == 0 ? 0 : 1);
        if (lineEdit() != nullptr)
            lineEdit()->setCursorPosition(0);
        return true;
    }
    // The blank and the percent sign belong to the search text; without them 10 would match "100
    // %".
    const QString wanted = QStringLiteral("%1 %").arg(zoom);
    const int index = findText(wanted, Qt::MatchStartsWith);
    if (index >= 0) {
        setCurrentIndex(index);
    } else {
        // Resetting the index also empties the edit line, so the text has to be set after it.
        setCurrentIndex(-1);
        setEditText(wanted);
    }
    if (lineEdit() != nullptr)
        lineEdit()->setCursorPosition(0);
    return true;
}

CRecBar::CRecBar(QWidget* parent, const ActionForCommand& actions, std::function<void(const QString&)> onEnter)
    : CToolBarXP(text(str::RecorderBarTitle), cmd::BarRecorder, parent)
{
    const int place = addResourceButtons(*this, kRecorderBarId, actions, cmd::PlayPositionBox);
    positionBox_ = new PositionBox(this, std::move(onEnter));
    // The stand-in of the vertical form goes to the start of the score: the
    // picture of that button, on its own command.
    QAction* before = place < static_cast<int>(this->actions().size()) ? this->actions().at(place) : nullptr;
    boxAction_ = insertWidget(before, positionBox_);
    auto* standInButton = new FlatToolButton(this);
    standInButton->setDefaultAction(actions(cmd::PlayToStart));
    adoptButton(standInButton);
    standIn_ = insertWidget(before, standInButton);
    standIn_->setVisible(false);
}

void CRecBar::applyForm(bool vertical)
{
    vertical_ = vertical;
    boxAction_->setVisible(!vertical);
    standIn_->setVisible(vertical);
    syncButtons();
}

CViewBar::CViewBar(QWidget* parent, const ActionForCommand& actions)
    : CToolBarXP(text(str::ViewsBarTitle), cmd::BarViews, parent)
{
    const int place = addResourceButtons(*this, kViewsBarId, actions, cmd::ZoomBox);
    zoomBox_ = new CZoomBox(this);
    zoomBox_->Fill();
    QAction* before = place < static_cast<int>(this->actions().size()) ? this->actions().at(place) : nullptr;
    boxAction_ = insertWidget(before, zoomBox_);
    auto* standInButton = new FlatToolButton(this);
    standInButton->setDefaultAction(actions(cmd::ZoomBox));
    adoptButton(standInButton);
    standIn_ = insertWidget(before, standInButton);
    standIn_->setVisible(false);
}

void CViewBar::applyForm(bool vertical)
{
    vertical_ = vertical;
    boxAction_->setVisible(!vertical);
    standIn_->setVisible(vertical);
    syncButtons();
}

} // namespace shell
