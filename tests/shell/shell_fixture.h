// What the shell's tests share: the one QApplication of the test program,
// screenshots in the build folder, and an application made with test
// doubles (in-memory settings, scripted message boxes and dialogs, a MIDI
// service without devices) and the fixture score.
#pragma once

#include "platform/midi/manual_runner.h"
#include "platform/midi/midi_service.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/qt_dialog_base.h"
#include "platform/settings.h"
#include "shell/midi_device_window.h"
#include "shell/tirvon_app.h"
#include "model/element_types.h"
#include "model/midi_file.h"
#include "score_builders.h"
#include "temp_folder.h"
#include "test_data.h"

#include "qt_test_app.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace shelltest {

inline QApplication& qtApp()
{
    return tn_test::qtTestApp();
}

inline std::filesystem::path shotPath(const std::string& name)
{
    const std::filesystem::path folder = TN_SHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
}

// Grabs the widget into the build folder's screenshots; the picture.
inline QImage saveShot(QWidget& widget, const std::string& name)
{
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    image.save(QString::fromStdString(shotPath(name).string()));
    return image;
}

// The number of distinct colours, a measure that a picture is not blank.
inline int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

inline std::filesystem::path fixtureScore()
{
    return testdata::projectTestData() / "two_hands.musicxml";
}

// A score of one note that names no template, written as `file`.
inline void writeScoreWithoutTemplate(const std::filesystem::path& file)
{
    CMIDIfile score;
    score.division = 480;
    testdata::addPart(score, {}, AddMode::Insert);
    auto note = testdata::element(tn_type::Note, 0, {60, 80});
    note->duration = 480;
    testdata::addPart(score, testdata::elements(std::move(note)), AddMode::Insert);
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(0);
    testdata::writeFile(file, std::string(bytes.begin(), bytes.end()));
}

// The application over test doubles, with its user folders in a temporary folder.
struct AppFixture : ::testing::Test {
    testdata::TempFolder folder;
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    platform::ScriptedDialogRunner dialogs;
    platform::midi::MidiService midi{std::make_shared<platform::midi::ManualRunner>(),
        [] { return platform::midi::DeviceList{}; }};
    shell::CMidiDeviceDialogRunner deviceDialog{dialogs, prompts};
    std::unique_ptr<shell::CTirvonApp> app;

    void SetUp() override
    {
        qtApp();
        platform::overrideDocumentsFolder(folder.path() / "Documents");
        // No device question at start: the user chose none before.
        settings.setString("MidiDevices", "Input", "none");
        settings.setString("MidiDevices", "Output", "none");
    }

    void TearDown() override
    {
        app.reset();
        QApplication::processEvents();
        platform::overrideDocumentsFolder({});
    }

    shell::SAppServices services()
    {
        shell::SAppServices s(settings, prompts, dialogs, midi, deviceDialog);
        s.instanceSocket.clear();
        return s;
    }

    // Starts the application as the program does, with these arguments after the program's name.
    shell::CTirvonApp& start(const QStringList& arguments = {}, shell::SAppServices* custom = nullptr)
    {
        app = std::make_unique<shell::CTirvonApp>(custom != nullptr ? std::move(*custom) : services());
        EXPECT_TRUE(app->InitInstance(QStringList{QStringLiteral("tirvonote")} + arguments));
        QApplication::processEvents();
        return *app;
    }
};

} // namespace shelltest
