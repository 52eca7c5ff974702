/*
 * Appends one text line per window event to a log file in the user's state folder. Each call works
 * out the folder, creates it if needed, checks the file's size and opens the file afresh, so
 * nothing is kept between calls. When the file can't be opened the event is dropped.
 */
#include "shell/diagnostic_log.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace shell {
namespace {

constexpr std::uintmax_t kMaxLogSize = 0x100000;

std::string nameOf(const QWidget* widget)
{
    if (widget == nullptr)
        return "none";
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    return name.toStdString();
}

} // namespace

std::filesystem::path StateFolder()
{
    // Only an absolute path counts: an unset, empty or relative value falls through to HOME, which
    // is tested the same way.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        return std::filesystem::path(state) / "tirvonote";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::filesystem::path(home) / ".local" / "state" / "tirvonote";
    return {};
}

void LogWindowEvent(std::string_view tag, const QWidget* window, int detail)
{
    const std::filesystem::path folder = StateFolder();
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / "ElementList-close.log";
    const auto size = std::filesystem::file_size(file, error);
    // A missing file sets `error` and so passes, to be created below. The size is checked before
    // writing: a file of 1,048,575 bytes still takes one whole line.
    if (!error && size >= kMaxLogSize)
        return;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out)
        return;
    out << QDateTime::currentMSecsSinceEpoch() << " pid=" << getpid() << ' ' << tag << " detail=" << detail
        << " window=" << nameOf(window) << " visible=" << (window != nullptr && window->isVisible())
        << " enabled=" << (window != nullptr && window->isEnabled())
        << " active=" << nameOf(QApplication::activeWindow()) << " focus=" << nameOf(QApplication::focusWidget())
        << '\n';
}

} // namespace shell
