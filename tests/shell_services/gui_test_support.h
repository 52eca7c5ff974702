// What the shell-service tests share: one Qt application for the whole test
// program, the symbol font loaded for it, pictures of widgets written to the
// build folder, and waiting in the event loop with a limit.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace shelltest {

// Writes `widget` as <build>/screenshots/shell_services/<name>.png; false when
// it could not be written.
bool saveScreenshot(QWidget& widget, const QString& name);

// Runs the event loop until `done` is true or `limitMs` has passed; returns
// whether `done` became true.
bool waitFor(const std::function<bool()>& done, int limitMs = 5000);

// Sets the interface language's texts to English or Dutch for the rest of a
// test; the destructor goes back to English.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const char* abbreviation);
    ~ScopedLanguage();
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

} // namespace shelltest
