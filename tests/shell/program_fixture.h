// The real program under a virtual X display with a window manager: the
// display server, the screen grab, the tools that drive the program from
// outside, and a program started on files of the test's own home folder.
#pragma once

#include "shell_fixture.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace xvfbtest {

// The screen as the X window dumper writes it: a big-endian header, a
// colour table and pixels of 24 bits in three or four bytes, as the header's
// bits per pixel say (the server gives either).
inline QImage imageFromXwd(const QByteArray& dump)
{
    auto word = [&](int index) {
        const auto* p = reinterpret_cast<const unsigned char*>(dump.constData()) + index * 4;
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    };
    if (dump.size() < 100)
        return {};
    const quint32 headerSize = word(0);
    const int width = static_cast<int>(word(4));
    const int height = static_cast<int>(word(5));
    const quint32 byteOrder = word(7);
    const quint32 bytesPerPixel = word(11) / 8;
    const quint32 bytesPerLine = word(12);
    const quint32 colours = word(19);
    const qint64 offset = headerSize + colours * 12;
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)
        || bytesPerLine < bytesPerPixel * static_cast<quint32>(width)
        || offset + qint64(bytesPerLine) * height > dump.size())
        return {};
    // The colour bytes of a pixel: blue, green, red from the low end, or
    // red, green, blue after the pad byte from the high end.
    const int size = static_cast<int>(bytesPerPixel);
    const int red = byteOrder == 0 ? 2 : size - 3;
    const int green = byteOrder == 0 ? 1 : size - 2;
    const int blue = byteOrder == 0 ? 0 : size - 1;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(dump.constData()) + offset + qint64(y) * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + x * size;
            image.setPixel(x, y, qRgb(p[red], p[green], p[blue]));
        }
    }
    return image;
}

// Runs a tool to its end; its standard output.
inline QByteArray runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    tool.waitForFinished(20000);
    return tool.readAllStandardOutput();
}

struct ProgramUnderXvfb : ::testing::Test {
    testdata::TempFolder home;
    QProcess server;
    QProcess windowManager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        shelltest::qtApp();
        for (const char* tool : {"Xvfb", "xwd", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (./build.sh installs it)";
        // The server writes its display number to the descriptor it is given.
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                  QStringLiteral("-screen"), QStringLiteral("0"),
                                                  QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                                                  QStringLiteral("tcp")});
        ASSERT_TRUE(server.waitForStarted(10000));
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        // A loaded machine may take longer than one wait to start it: keep
        // waiting until the whole time is up or the server has gone.
        while (!number.contains('\n') && clock.elapsed() < 15000 && server.state() != QProcess::NotRunning) {
            server.waitForReadyRead(500);
            number += server.readAllStandardOutput();
        }
        ASSERT_TRUE(number.contains('\n')) << "the display server did not start";

        const std::filesystem::path config = home.path() / "config" / "Tirvonote";
        std::filesystem::create_directories(config);
        // The devices were chosen before ("none"): no question at start.
        testdata::writeFile(config / "Tirvonote.conf", "[MidiDevices]\nInput=none\nOutput=none\n");
        const std::filesystem::path runtime = home.path() / "runtime";
        std::filesystem::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home.path() / "config").string()));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString((home.path() / "state").string()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
        // A window manager gives the windows their focus and stacking, as a desktop does.
        if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            windowManager.setProcessEnvironment(environment);
            windowManager.start(QStringLiteral("openbox"), {});
            windowManager.waitForStarted(10000);
            QThread::msleep(500);
        }
    }

    void TearDown() override
    {
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.terminate();
            windowManager.waitForFinished(5000);
        }
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }

    // The screen, with every shown window of the program drawn in from its
    // own contents, bottom first: the root grab of this server shows stale
    // frames and a window mapped after the main window (a menu, a message
    // box) black.
    QImage grabScreen(const std::string& name)
    {
        const Dump root = dumpOf({QStringLiteral("-root")});
        QImage image = root.image;
        EXPECT_FALSE(image.isNull()) << "xwd gave no picture of the screen: " << root.said.toStdString();
        if (!image.isNull()) {
            QPainter painter(&image);
            const std::vector<std::pair<QString, QPoint>> windows = programWindows();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                const QImage contents = contentsOf(it->first);
                if (!contents.isNull())
                    painter.drawImage(it->second, contents);
            }
        }
        image.save(QString::fromStdString(shelltest::shotPath(name).string()));
        return image;
    }

    // The program's windows in their stacking order, top first, with
    // where each stands on the screen.
    std::vector<std::pair<QString, QPoint>> programWindows()
    {
        static const QRegularExpression line(QStringLiteral(
            R"(^\s*(0x[0-9a-f]+) ".*": \("tirvonote" "Tirvonote"\)\s+\d+x\d+[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))"));
        std::vector<std::pair<QString, QPoint>> windows;
        const QString tree = QString::fromLatin1(runTool(
            QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, environment));
        for (const QString& text : tree.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                windows.emplace_back(match.captured(1), QPoint(match.captured(2).toInt(), match.captured(3).toInt()));
        }
        return windows;
    }

    // Where a window stands on the screen.
    QPoint placeOf(const QString& window)
    {
        for (const auto& [id, place] : programWindows())
            if (id.toULongLong(nullptr, 16) == window.toULongLong(nullptr, 0))
                return place;
        return {};
    }

    void keys(const QString& sequence)
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), sequence}, environment);
        QThread::msleep(700);
    }

    void focus(const QString& window)
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window},
            environment);
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
            environment);
        QThread::msleep(300);
    }

    QString tool(const QStringList& arguments)
    {
        return QString::fromLatin1(runTool(QStringLiteral("xdotool"), arguments, environment));
    }

    // A shown window whose name matches `title` (a pattern), waited for up
    // to `ms` while the program runs; empty when none came.
    QString waitForWindow(const QString& title, const QProcess& program, int ms = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && program.state() == QProcess::Running) {
            const QString found
                = tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                      .section(QLatin1Char('\n'), 0, 0);
            if (!found.isEmpty())
                return found;
            QThread::msleep(300);
        }
        return {};
    }

    // The window's own contents, without the others over it.
    QImage contentsOf(const QString& window) { return dumpOf({QStringLiteral("-id"), window}).image; }

    // A picture of the window dumper, and what it said on its error output.
    struct Dump {
        QImage image;
        QByteArray said;
    };

    // The root or one window as the window dumper gives it. A server busy
    // with other programs' frames now and then gives a dump that ends early:
    // it is asked again a few times before the picture counts as missing.
    Dump dumpOf(QStringList what)
    {
        what << QStringLiteral("-silent");
        Dump dump;
        for (int tries = 0; tries < 4 && dump.image.isNull(); ++tries) {
            if (tries > 0)
                QThread::msleep(250);
            QProcess dumper;
            dumper.setProcessEnvironment(environment);
            dumper.start(QStringLiteral("xwd"), what);
            dumper.waitForFinished(20000);
            dump.image = imageFromXwd(dumper.readAllStandardOutput());
            dump.said = dumper.readAllStandardError();
        }
        return dump;
    }

    // Whether the window's contents change within a second: the play cursor
    // and the position box move while the music plays.
    bool changesWithinASecond(const QString& window)
    {
        const QImage before = contentsOf(window);
        QThread::msleep(1000);
        return contentsOf(window) != before;
    }

    // The mouse at a point of the window's contents.
    void moveTo(const QString& window, QPoint point)
    {
        const QPoint at = placeOf(window) + point;
        tool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(150);
    }

    void button(const char* action)
    {
        tool({QString::fromLatin1(action), QStringLiteral("1")});
        QThread::msleep(300);
    }

    // Presses at `from`, moves in steps to `to`; the button stays down.
    void dragTo(const QString& window, QPoint from, QPoint to)
    {
        moveTo(window, from);
        button("mousedown");
        for (int step = 1; step <= 6; ++step)
            moveTo(window, from + (to - from) * step / 6);
    }

    void click(const QString& window, QPoint point)
    {
        moveTo(window, point);
        button("click");
    }

    void startProgram(QProcess& program, const QStringList& arguments)
    {
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TN_PROGRAM_FILE), arguments);
        ASSERT_TRUE(program.waitForStarted(10000));
    }
};

// What a run under the sanitizers must not have said on its error output.
inline void expectCleanRun(QProcess& program)
{
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
}

} // namespace xvfbtest
