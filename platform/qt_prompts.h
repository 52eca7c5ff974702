// Message boxes shown with QMessageBox, titled "Tirvonote".
#pragma once

#include "platform/prompts.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// Shows each message in a modal QMessageBox. The text is converted from
// Windows-1252 and shown as plain text, so markup in a file name or a score
// text is never taken as formatting.
class QtPrompts final : public Prompts {
public:
    // The boxes are modal to `parent` (not owned) while it lives; to the
    // application when it is null or gone.
    explicit QtPrompts(QWidget* parent = nullptr);

    PromptAnswer ask(const PromptMessage& message) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace platform
