/*
 * Checks message prompts in two forms: a scripted one that records messages and answers without a
 * window, and the Qt one that shows a real message box. Both work on the same PromptMessage, whose
 * rules give the default answer and the answer of closing the box. One table of button sets serves
 * the tests of those rules and the tests of the real box, so the two cannot drift apart. The Qt
 * tests plan their click or close before asking, because asking blocks until the box is gone.
 */
#include "platform/prompts.h"
#include "platform/qt_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using platform::PromptMessage;
using platform::ScriptedPrompts;

TEST(ScriptedPrompts, RecordsEachMessageAndAnswersFromTheScript)
{
    ScriptedPrompts prompts;
    prompts.script({PromptAnswer::No, PromptAnswer::Retry});
    EXPECT_EQ(prompts.show("Save?", PromptIcon::Question, PromptButtons::YesNoCancel), PromptAnswer::No);
    // showString takes a number instead of a text; the record must hold the text found for it,
    // "New Part", so that tests can compare what the user would read.
    EXPECT_EQ(prompts.showString(42498, PromptIcon::Error, PromptButtons::RetryCancel), PromptAnswer::Retry);
    EXPECT_EQ(prompts.pendingAnswers(), 0u);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0],
        (PromptMessage{"Save?", PromptIcon::Question, PromptButtons::YesNoCancel, std::nullopt}));
    EXPECT_EQ(prompts.messages()[1],
        (PromptMessage{"New Part", PromptIcon::Error, PromptButtons::RetryCancel, std::nullopt}));
}

// Without a script the answer named in the call comes first, as with No below. A call that names
// none gets the set default answer if its buttons include it, and otherwise the first button.
TEST(ScriptedPrompts, WithoutAScriptAnswersTheDefaultButton)
{
    ScriptedPrompts prompts;
    EXPECT_EQ(prompts.show("Apply to all pages?", PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No),
        PromptAnswer::No);
    EXPECT_EQ(prompts.show("Continue?", PromptIcon::None, PromptButtons::YesNo), PromptAnswer::Yes);
    prompts.setDefaultAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(prompts.show("Save?", PromptIcon::Question, PromptButtons::YesNoCancel), PromptAnswer::Cancel);
    // The default answer applies only where the message offers it.
    EXPECT_EQ(prompts.show("Done."), PromptAnswer::Ok);
}

// The message is recorded before the answer is checked, so one message is in the list although
// show threw.
TEST(ScriptedPrompts, AScriptedAnswerThatIsNotOfferedIsAFault)
{
    ScriptedPrompts prompts;
    prompts.script({PromptAnswer::Yes});
    EXPECT_THROW(prompts.show("Done."), std::logic_error);
    EXPECT_EQ(prompts.messages().size(), 1u);
}

// One row per button set: what a message box shows, which button Enter
// presses, and the answer of closing the box.
struct BoxCase {
    const char* name;
    PromptButtons buttons;
    // nullopt means the caller named no default, which makes the first button the default.
    std::optional<PromptAnswer> requestedDefault;
    QMessageBox::StandardButtons shown;
    PromptAnswer defaultAnswer;
    // Cancel where the set has it; otherwise the rows expect Ok for a lone Ok, No for YesNo and
    // Abort for AbortRetryIgnore.
    PromptAnswer closingAnswer;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

const auto kBoxCases = ::testing::Values(
    BoxCase{"Ok", PromptButtons::Ok, std::nullopt, QMessageBox::Ok, PromptAnswer::Ok, PromptAnswer::Ok},
    BoxCase{"OkCancel", PromptButtons::OkCancel, std::nullopt, QMessageBox::Ok | QMessageBox::Cancel,
        PromptAnswer::Ok, PromptAnswer::Cancel},
    BoxCase{"YesNoDefaultNo", PromptButtons::YesNo, PromptAnswer::No, QMessageBox::Yes | QMessageBox::No,
        PromptAnswer::No, PromptAnswer::No},
    BoxCase{"YesNoCancel", PromptButtons::YesNoCancel, std::nullopt,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, PromptAnswer::Yes, PromptAnswer::Cancel},
    BoxCase{"RetryCancelDefaultCancel", PromptButtons::RetryCancel, PromptAnswer::Cancel,
        QMessageBox::Retry | QMessageBox::Cancel, PromptAnswer::Cancel, PromptAnswer::Cancel},
    BoxCase{"AbortRetryIgnoreDefaultIgnore", PromptButtons::AbortRetryIgnore, PromptAnswer::Ignore,
        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, PromptAnswer::Ignore, PromptAnswer::Abort},
    // A default that is not among the buttons falls back to the first one.
    BoxCase{"YesNoDefaultOk", PromptButtons::YesNo, PromptAnswer::Ok, QMessageBox::Yes | QMessageBox::No,
        PromptAnswer::Yes, PromptAnswer::No});

auto caseName = [](const auto& info) { return std::string(info.param.name); };

class ButtonRules : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ButtonRules, GiveTheDefaultAndClosingAnswers)
{
    const PromptMessage message{"text", PromptIcon::None, GetParam().buttons, GetParam().requestedDefault};
    EXPECT_EQ(message.effectiveDefault(), GetParam().defaultAnswer);
    EXPECT_EQ(platform::closingAnswer(GetParam().buttons), GetParam().closingAnswer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonRules, kBoxCases, caseName);

// Waits in the event loop until a message box is shown, then hands it to
// `act`; closes every window instead when none appears, so a fault cannot
// leave the test waiting forever.
void whenBoxShows(std::function<void(QMessageBox&)> act, int triesLeft = 500)
{
    // The timer fires only while an event loop runs, which here is the loop of the box itself.
    // Tries at 10 ms apart, counted down from 500, give up after about five seconds. The lambda is
    // mutable so that act can be moved on to the next try.
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        // A box that exists but is not yet visible counts as not shown, so act never gets a
        // half-opened one.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            act(*box);
        } else if (triesLeft > 0) {
            whenBoxShows(std::move(act), triesLeft - 1);
        } else {
            ADD_FAILURE() << "no message box was shown";
            QApplication::closeAllWindows();
        }
    });
}

class QtPrompts : public ::testing::TestWithParam<BoxCase> {
protected:
    PromptMessage message() const
    {
        // \xE9 is a single Windows-1252 byte for an accented e. The tag and the ampersand are
        // there to show that the text is not taken as markup.
        return {"caf\xE9 <b>1</b> & 2", PromptIcon::Warning, GetParam().buttons, GetParam().requestedDefault};
    }

    // QApplication keeps references to argc and argv, so they must outlive it. Members are built
    // in this order and destroyed in reverse; moving app_ above them would leave it with dead
    // references.
    int argc_ = 1;
    char name_[6] = "tests";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
    platform::QtPrompts prompts_;
};

TEST_P(QtPrompts, ShowTheTextAndButtonsAndEnterGivesTheDefault)
{
    // Must come before ask, which does not return until the box is closed. The lambda needs no
    // capture because GetParam is static.
    whenBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Tirvonote");
        EXPECT_EQ(box.text(), QString::fromUtf8("caf\u00E9 <b>1</b> & 2"));
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.standardButtons(), GetParam().shown);
        ASSERT_NE(box.defaultButton(), nullptr);
        // Clicking the default button stands for pressing Enter, and it also closes the box so
        // that ask can return.
        box.defaultButton()->click();
    });
    EXPECT_EQ(prompts_.ask(message()), GetParam().defaultAnswer);
}

// Also runs for the sets without a Cancel button, where closing the window still has to give a
// definite answer.
TEST_P(QtPrompts, ClosingTheBoxGivesTheClosingAnswer)
{
    whenBoxShows([](QMessageBox& box) { box.close(); });
    EXPECT_EQ(prompts_.ask(message()), GetParam().closingAnswer);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtPrompts, kBoxCases, caseName);

} // namespace
