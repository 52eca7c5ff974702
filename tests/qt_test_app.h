// The one QApplication of a test program that needs widgets, made on first
// use in the Fusion style so that pictures look the same on every desktop.
#pragma once

#include <QApplication>

namespace tn_test {

inline QApplication& qtTestApp()
{
    static int argc = 1;
    static char name[] = "tn_tests";
    static char* argv[] = {name, nullptr};
    // Made once and kept to the end: Qt's font caches go with the process.
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        return made;
    }();
    return *app;
}

} // namespace tn_test
