/*
 * Settles which answers a message box can give and leads the convenience calls to the one virtual
 * ask. The default button, the closing answer and the check of scripted answers are worked out
 * from the list in promptAnswers, so a button set is described in one place.
 */
#include "platform/prompts.h"

#include "platform/string_table.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

bool offers(PromptButtons buttons, PromptAnswer answer)
{
    const std::vector<PromptAnswer> answers = promptAnswers(buttons);
    return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

} // namespace

std::vector<PromptAnswer> promptAnswers(PromptButtons buttons)
{
    using enum PromptAnswer;
    switch (buttons) {
    case PromptButtons::Ok: return {Ok};
    case PromptButtons::OkCancel: return {Ok, Cancel};
    case PromptButtons::YesNo: return {Yes, No};
    case PromptButtons::YesNoCancel: return {Yes, No, Cancel};
    case PromptButtons::RetryCancel: return {Retry, Cancel};
    case PromptButtons::AbortRetryIgnore: return {Abort, Retry, Ignore};
    }
    // Reached for a value outside the enumeration. The list must never be empty, because
    // closingAnswer and effectiveDefault take its front.
    return {Ok};
}

PromptAnswer closingAnswer(PromptButtons buttons)
{
    // Cancel comes before No, so Yes/No/Cancel closes as Cancel. Sets with neither fall through to
    // their first button.
    for (const PromptAnswer preferred : {PromptAnswer::Cancel, PromptAnswer::No}) {
        if (offers(buttons, preferred))
            return preferred;
    }
    return promptAnswers(buttons).front();
}

PromptAnswer PromptMessage::effectiveDefault() const
{
    if (defaultButton && offers(buttons, *defaultButton))
        return *defaultButton;
    return promptAnswers(buttons).front();
}

PromptAnswer Prompts::show(std::string_view text, PromptIcon icon, PromptButtons buttons,
    std::optional<PromptAnswer> defaultButton)
{
    return ask(PromptMessage{std::string(text), icon, buttons, defaultButton});
}

PromptAnswer Prompts::showString(unsigned id, PromptIcon icon, PromptButtons buttons,
    std::optional<PromptAnswer> defaultButton)
{
    return show(loadString(id), icon, buttons, defaultButton);
}

PromptAnswer ScriptedPrompts::ask(const PromptMessage& message)
{
    // Recorded before an answer is chosen, so the message is kept even when the scripted answer
    // throws.
    messages_.push_back(message);
    if (script_.empty()) {
        if (defaultAnswer_ && offers(message.buttons, *defaultAnswer_))
            return *defaultAnswer_;
        return message.effectiveDefault();
    }
    const PromptAnswer answer = script_.front();
    // Taken off before the check, so after a throw the next message gets the next answer.
    script_.pop_front();
    if (!offers(message.buttons, answer))
        throw std::logic_error("scripted answer is not among the buttons of \"" + message.text + "\"");
    return answer;
}

void ScriptedPrompts::script(std::initializer_list<PromptAnswer> answers)
{
    script_.insert(script_.end(), answers);
}

} // namespace platform
