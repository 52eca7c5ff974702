/*
 * Finds xdg-email on the PATH at each call and starts it as a separate process with the file as an
 * argument.
 */
#include "platform/mail_program.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

std::string DesktopMailProgram::ProgramPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email")).toStdString();
}

bool DesktopMailProgram::Available() const
{
    return !ProgramPath().empty();
}

bool DesktopMailProgram::SendAttachment(const std::filesystem::path& file)
{
    const std::string program = ProgramPath();
    if (program.empty() || !file.is_absolute())
        return false;
    // True means only that the process started, not that a message was opened.
    return QProcess::startDetached(QString::fromStdString(program),
        {QStringLiteral("--attach"), QString::fromStdString(file.string())});
}

} // namespace platform
