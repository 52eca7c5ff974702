// The desktop's mail program, which opens a new message with a file
// attached. The program is started with an argument list, never through a
// shell, so the file's path stays one argument whatever it holds.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class MailProgram {
public:
    virtual ~MailProgram() = default;
    // True when the desktop has a mail program to hand a message to.
    virtual bool Available() const = 0;
    // Opens a new message with `file` (an absolute path) attached; false
    // when the mail program could not be started.
    virtual bool SendAttachment(const std::filesystem::path& file) = 0;
};

// The desktop's own: "xdg-email --attach FILE", found on the PATH.
class DesktopMailProgram final : public MailProgram {
public:
    bool Available() const override;
    bool SendAttachment(const std::filesystem::path& file) override;

private:
    static std::string ProgramPath();
};

} // namespace platform
