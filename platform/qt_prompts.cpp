/*
 * Shows a PromptMessage in a QMessageBox and hands back the answer chosen. The table kButtons
 * serves both directions: standardButton reads it to build the box, and ask searches it backwards
 * to translate the clicked button.
 */
#include "platform/qt_prompts.h"

#include "platform/text_encoding.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<PromptAnswer, QMessageBox::StandardButton>, 7> kButtons = {{
    {PromptAnswer::Ok, QMessageBox::Ok},
    {PromptAnswer::Cancel, QMessageBox::Cancel},
    {PromptAnswer::Yes, QMessageBox::Yes},
    {PromptAnswer::No, QMessageBox::No},
    {PromptAnswer::Retry, QMessageBox::Retry},
    {PromptAnswer::Abort, QMessageBox::Abort},
    {PromptAnswer::Ignore, QMessageBox::Ignore},
}};

QMessageBox::StandardButton standardButton(PromptAnswer answer)
{
    for (const auto& [candidate, button] : kButtons) {
        if (candidate == answer)
            return button;
    }
    // Reached only for an answer that kButtons does not list.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return QMessageBox::NoIcon;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtPrompts::QtPrompts(QWidget* parent) : parent_(parent) {}

PromptAnswer QtPrompts::ask(const PromptMessage& message)
{
    QMessageBox box(boxIcon(message.icon), QStringLiteral("Tirvonote"),
        QString::fromStdString(cp1252ToUtf8(message.text)), QMessageBox::NoButton, parent_.data());
    box.setTextFormat(Qt::PlainText);
    for (const PromptAnswer answer : promptAnswers(message.buttons))
        box.addButton(standardButton(answer));
    box.setDefaultButton(standardButton(message.effectiveDefault()));
    // Escape and the window's close button count as the closing answer. box.button finds only
    // buttons already in the box, so this has to follow the addButton loop.
    box.setEscapeButton(box.button(standardButton(closingAnswer(message.buttons))));
    box.exec();
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const auto& [answer, button] : kButtons) {
        if (button == chosen)
            return answer;
    }
    // When no standard button was clicked, chosen is NoButton, which matches no entry of the
    // table; the prompt then counts as closed.
    return closingAnswer(message.buttons);
}

} // namespace platform
