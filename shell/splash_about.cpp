/*
 * Shows the program's picture and text in a borderless dialog, modeless as a splash or modal as
 * the About box. CAboutCtrl paints both and passes a click to the dialog's OnOK, which the timer
 * and Enter reach too; OnOK fades the window and then accepts it. SplashScreen owns the modeless
 * dialog, watches the application for other dialogs and runs its callback through gone(). The text
 * has to be set before the first paint, as setting it does not repaint.
 */
#include "shell/splash_about.h"

#include "platform/message_format.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "shell/about_picture.h"
#include "shell/services_string_ids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

#include <string_view>

namespace shell {
namespace {

constexpr QColor kTitleColour(16, 140, 231);

enum class LineStyle { Title, Heading, Body };

// A font of the face the About text uses whose line (ascent plus descent) is
// at most `cellHeight` pixels, the way the text's sizes are given.
QFont aboutFont(int cellHeight, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    // Tries the pixel sizes downwards, for 20 first 20, then 19 and so on, because a font's ascent
    // plus descent is usually more than its pixel size.
    for (int pixels = cellHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= cellHeight)
            break;
    }
    return font;
}

// The style a line's first character asks for, and the line without it (and
// without further characters of the same kind).
LineStyle takeLineStyle(std::string_view& line)
{
    for (const auto& [marker, style] : {std::pair{'\t', LineStyle::Title}, std::pair{'\r', LineStyle::Heading}}) {
        if (line.starts_with(marker)) {
            // A line made up of markers alone gives npos here, so taking the smaller value empties
            // it instead of cutting past its end.
            line.remove_prefix(std::min(line.find_first_not_of(marker), line.size()));
            return style;
        }
    }
    return LineStyle::Body;
}

} // namespace

CAboutCtrl::CAboutCtrl(QWidget* parent) : QWidget(parent), picture_(aboutPicture())
{
    setObjectName(QStringLiteral("picture%1").arg(kControlId));
    setFixedSize(picture_.size());
}

void CAboutCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    // The thin border of the borderless window.
    painter.setPen(QColor(128, 128, 128));
    // One pixel less each way, as drawRect with a thin pen paints one pixel beyond the rectangle's
    // width and height, which would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    DrawAboutText(painter, QRect(QPoint(kTextMargin, kTextTop), QPoint(width() - 1 - kTextMargin,
        height() - 1 - kTextMargin)));
}

void CAboutCtrl::DrawAboutText(QPainter& painter, QRect rect) const
{
    const QFont title = aboutFont(20, true);
    const QFont heading = aboutFont(14, true);
    const QFont body = aboutFont(14, false);
    painter.save();
    std::string_view rest = text_;
    while (true) {
        const std::size_t end = rest.find('\n');
        // At the last line end is npos and substr takes all the rest; an empty text still passes
        // once, as one empty body line.
        std::string_view line = rest.substr(0, end);
        const LineStyle style = takeLineStyle(line);
        const QFont& font = style == LineStyle::Title ? title : style == LineStyle::Heading ? heading : body;
        painter.setFont(font);
        painter.setPen(style == LineStyle::Title ? kTitleColour : QColor(Qt::black));
        const QString shown = QString::fromStdString(platform::cp1252ToUtf8(line));
        int lineHeight = QFontMetrics(font).height();
        if (style == LineStyle::Body) {
            // A body line may wrap; the next line goes below all of it.
            const QRect used = painter.boundingRect(rect, Qt::TextWordWrap, shown);
            painter.drawText(rect, Qt::TextWordWrap, shown);
            lineHeight = std::max(lineHeight, used.height());
        } else {
            painter.drawText(rect, Qt::TextSingleLine, shown);
        }
        // Moving only the top keeps the bottom limit, so the area shrinks line by line: a 17 pixel
        // line at top 200 puts the next one at 217.
        rect.setTop(rect.top() + lineHeight);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    painter.restore();
}

void CAboutCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (auto* dialog = dynamic_cast<CAboutDlg*>(window()))
            dialog->OnOK();
    }
}

CAboutDlg::CAboutDlg(std::string versionText, int closeTime, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), closeTime_(closeTime)
{
    picture_ = new CAboutCtrl(this);
    picture_->SetText(platform::formatMessage(platform::loadString(str::AboutText), {versionText}));
    setFixedSize(picture_->size());
    closeTimer_.setSingleShot(true);
    QObject::connect(&closeTimer_, &QTimer::timeout, this, [this] { OnOK(); });
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowOpacity(1.0);
    PlayOpeningSound();
    if (closeTime_ != 0)
        closeTimer_.start(closeTime_);
}

void CAboutDlg::PlayOpeningSound()
{
    const std::filesystem::path sound = platform::appPath("fonts/tirvon.wav");
    // With the error code a missing file or folder just means silence instead of an exception.
    std::error_code error;
    if (std::filesystem::is_regular_file(sound, error))
        platform::playSoundFileAsync(sound);
}

void CAboutDlg::OnOK()
{
    // A click or Enter before the time is up must not be followed by a second close from the
    // timer.
    closeTimer_.stop();
    if (IsFading())
        return;
    // The fade runs in the event loop, so the program goes on meanwhile.
    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_->setDuration(kFadeSteps * kFadeStepMs);
    fade_->setStartValue(1.0);
    fade_->setEndValue(15.0 / 255.0);
    QObject::connect(fade_, &QPropertyAnimation::finished, this, [this] {
        fade_->deleteLater();
        accept();
        // The window is hidden by now; full opacity is put back so that it is not left nearly
        // clear.
        setWindowOpacity(1.0);
    });
    fade_->start();
}

bool CAboutDlg::IsFading() const
{
    return fade_ != nullptr;
}

void CAboutDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    // Escape ends the dialog at once, without the fade.
    QDialog::keyPressEvent(event);
}

// Closes the splash whenever another dialog or message box is about to show,
// so that the splash, which stays on top, never hides a question.
class SplashScreen::DialogWatch final : public QObject {
public:
    explicit DialogWatch(SplashScreen& splash) : splash_(splash) { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application filter sees the Show before the new dialog handles it, so the splash is
        // gone first. The splash's own Show has to be left out, or opening it could close it.
        if (event->type() == QEvent::Show && watched != splash_.Dialog() && splash_.IsShown()) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && qobject_cast<QDialog*>(widget) != nullptr)
                splash_.CloseSplash();
        }
        return false;
    }

private:
    SplashScreen& splash_;
};

SplashScreen::SplashScreen() = default;

SplashScreen::~SplashScreen()
{
    // The watch goes first, as its filter refers to this object and to the dialog.
    watch_.reset();
    dialog_.reset();
}

void SplashScreen::ShowSplash(const std::string& versionText, int closeTime, std::function<void()> whenGone)
{
    watch_.reset();
    whenGone_ = std::move(whenGone);
    dialog_ = std::make_unique<CAboutDlg>(versionText, closeTime);
    // With the dialog as context the connection ends with it, so a replaced splash cannot run the
    // new one's callback.
    QObject::connect(dialog_.get(), &QDialog::finished, dialog_.get(), [this] { gone(); });
    dialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog_->setAttribute(Qt::WA_ShowWithoutActivating);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog_->move(screen->availableGeometry().center() - dialog_->rect().center());
    watch_ = std::make_unique<DialogWatch>(*this);
    dialog_->show();
}

void SplashScreen::CloseSplash()
{
    if (dialog_)
        dialog_->hide();
    // Hiding does not emit finished, so the callback is started here. If a fade was under way, its
    // later accept finds the callback already taken.
    gone();
}

void SplashScreen::gone()
{
    // Taken out first: what runs may show a dialog, which closes the splash again.
    if (std::function<void()> run = std::exchange(whenGone_, {}))
        run();
}

bool SplashScreen::IsShown() const
{
    return dialog_ != nullptr && dialog_->isVisible();
}

void ShowAboutBox(const std::string& versionText, QWidget* parent)
{
    CAboutDlg about(versionText, 0, parent);
    if (parent == nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            about.move(screen->availableGeometry().center() - about.rect().center());
    }
    // Runs its own event loop, in which the fade plays; with a close time of 0 the timer is never
    // started.
    about.exec();
}

} // namespace shell
