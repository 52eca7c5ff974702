// Message boxes: a text with an icon and a set of buttons, and the answer the
// user gave. Texts are Windows-1252, by string-table id or as they stand.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PromptIcon { None, Information, Warning, Error, Question };

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The button the user chose.
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The answers of a button set, in the order the buttons are shown.
std::vector<PromptAnswer> promptAnswers(PromptButtons buttons);

// The answer of closing the box without choosing a button (Escape or the
// window's close button): Cancel where there is one, else No for Yes/No, Ok
// for a lone OK and Abort for Abort/Retry/Ignore.
PromptAnswer closingAnswer(PromptButtons buttons);

struct PromptMessage {
    std::string text; // Windows-1252
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    // The button that Enter presses; the first button when none is given or
    // the one given is not among the buttons.
    std::optional<PromptAnswer> defaultButton;

    // The default button as it applies to these buttons.
    PromptAnswer effectiveDefault() const;
    bool operator==(const PromptMessage&) const = default;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // Shows the message and waits for the user's answer.
    virtual PromptAnswer ask(const PromptMessage& message) = 0;

    PromptAnswer show(std::string_view text, PromptIcon icon = PromptIcon::None,
        PromptButtons buttons = PromptButtons::Ok, std::optional<PromptAnswer> defaultButton = {});
    // Shows string `id` of the process's string table (loadString).
    PromptAnswer showString(unsigned id, PromptIcon icon = PromptIcon::None,
        PromptButtons buttons = PromptButtons::Ok, std::optional<PromptAnswer> defaultButton = {});
};

// The test double: records every message and answers from a script. With the
// script used up it gives the default answer when one was set and the message
// offers it, else the message's default button (as if the user pressed Enter).
// A scripted answer that is not among the message's buttons is a fault of the
// test or of the code under test, and throws std::logic_error.
class ScriptedPrompts final : public Prompts {
public:
    PromptAnswer ask(const PromptMessage& message) override;

    // Queues answers, given in turn to the next messages.
    void script(std::initializer_list<PromptAnswer> answers);
    void setDefaultAnswer(std::optional<PromptAnswer> answer) { defaultAnswer_ = answer; }

    const std::vector<PromptMessage>& messages() const { return messages_; }
    // Scripted answers not given yet.
    std::size_t pendingAnswers() const { return script_.size(); }

private:
    std::vector<PromptMessage> messages_;
    std::deque<PromptAnswer> script_;
    std::optional<PromptAnswer> defaultAnswer_;
};

} // namespace platform
