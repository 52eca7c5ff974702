/*
 * Starts one Qt application before the first test and ends it after the last, and gives the tests
 * helpers that rely on it. The texts and the toolkit translation are shared by the whole program,
 * so a ScopedLanguage must be destroyed before a test that expects English.
 */
#include "gui_test_support.h"

#include "platform/language.h"
#include "platform/string_table.h"
#include "platform/toolkit_translation.h"
#include "shell/symbol_font.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {
namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        application_ = std::make_unique<QApplication>(argc_, argv_);
        ASSERT_TRUE(shell::loadSymbolFont(TN_PROGRAM_DIR "/fonts/TirvonSymbols.ttf"));
    }
    void TearDown() override { application_.reset(); }

private:
    // QApplication refers to argc and argv for its whole life, so they are members declared ahead
    // of it and outlive it.
    int argc_ = 1;
    char name_[24] = "tn_shell_services_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// Registered while statics are initialised, before the tests run; googletest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

bool saveScreenshot(QWidget& widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(TN_SCREENSHOT_DIR));
    return widget.grab().save(QStringLiteral(TN_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

ScopedLanguage::ScopedLanguage(const char* abbreviation)
{
    platform::strings().reset();
    platform::loadInterfaceLanguage(platform::strings(), TN_PROGRAM_DIR, abbreviation);
    platform::installToolkitTranslation(abbreviation);
}

ScopedLanguage::~ScopedLanguage()
{
    platform::strings().reset();
    platform::installToolkitTranslation("ENU");
}

} // namespace shelltest
