// The About box and the start-up splash: one borderless dialog showing the
// program's picture with its version and a short text drawn over the lower
// part. At start-up it shows modeless and on top for a while and then fades
// out; the About command shows it modally until the user closes it. Both fade
// out when closed by a click or Enter (the fade runs in the event loop and
// never holds up the interface); Escape closes at once. A sound file beside
// the program ("fonts/tirvon.wav") is played when the dialog opens.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPropertyAnimation;

namespace shell {

// The picture with the About text drawn over it.
class CAboutCtrl : public QWidget {
public:
    static constexpr int kControlId = 1221;
    // Where the text starts, and its margins left, right and bottom.
    static constexpr int kTextTop = 200;
    static constexpr int kTextMargin = 10;

    explicit CAboutCtrl(QWidget* parent = nullptr);

    // The text (Windows-1252), lines separated by "\n": a line starting with
    // "\t" is a title, one starting with "\r" a heading, any other body text.
    // Does not repaint.
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Text() const { return text_; }

    // Draws the text into `rect` line by line, each line below the one before.
    void DrawAboutText(QPainter& painter, QRect rect) const;

    QSize sizeHint() const override { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    std::string text_;
};

class CAboutDlg : public QDialog {
public:
    static constexpr int kCloseTimerId = 101;
    static constexpr int kSplashCloseTime = 3000; // ms
    // The fade: seventeen steps of 40 ms from opaque to nearly clear.
    static constexpr int kFadeSteps = 17;
    static constexpr int kFadeStepMs = 40;

    // `closeTime` in ms: when not 0, the dialog closes itself (with the fade)
    // this long after it is shown. `versionText` is shown in the text.
    CAboutDlg(std::string versionText, int closeTime, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Closes with the fade: the timer stops, the window fades out, then the
    // dialog ends as accepted (a modeless one only hides).
    void OnOK();
    bool IsFading() const;

    CAboutCtrl& Picture() { return *picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlayOpeningSound();

    CAboutCtrl* picture_ = nullptr; // child widget
    int closeTime_ = 0;
    QTimer closeTimer_;
    QPointer<QPropertyAnimation> fade_;
};

// The splash of one run, owned by the application: shown at start-up, closed
// by its timer, by a click, or by the program before a message box or dialog
// appears. While it shows, any other dialog that opens closes it first, so the
// splash never covers a question the user must answer.
class SplashScreen {
public:
    SplashScreen();
    ~SplashScreen();
    SplashScreen(const SplashScreen&) = delete;
    SplashScreen& operator=(const SplashScreen&) = delete;

    // Shows the splash centred on the screen, on top, for `closeTime` ms;
    // `whenGone` runs once it has closed, whichever way.
    void ShowSplash(const std::string& versionText, int closeTime = CAboutDlg::kSplashCloseTime,
        std::function<void()> whenGone = {});
    // Closes the splash at once, without the fade; nothing when it is not shown.
    void CloseSplash();
    bool IsShown() const;
    CAboutDlg* Dialog() const { return dialog_.get(); }

    class DialogWatch;

private:
    void gone();

    std::unique_ptr<CAboutDlg> dialog_;
    std::unique_ptr<DialogWatch> watch_;
    std::function<void()> whenGone_;
};

// The About box: shown modally over `parent`, until the user closes it.
void ShowAboutBox(const std::string& versionText, QWidget* parent);

} // namespace shell
