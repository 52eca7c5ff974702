// Every setting the program reads, holding what a damaged or hand-edited
// settings file may hold: the program starts with a score, shows its windows,
// lists and overview, paints and closes (the sanitizers stop it at any
// overflow), and what it took from the settings is in range or the default.
#include "../shell/shell_fixture.h"
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/string_table.h"
#include "platform/toolkit_translation.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "shell/service_hooks.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Section and key of every number or text the program reads from the settings;
// the device names are left out: they ask for devices at start.
const std::pair<const char*, const char*> kSettings[] = {
    {"Settings", "MetricMode"}, {"Settings", "DefaultTemplate"}, {"Settings", "UndoLevels"},
    {"Settings", "LinePercent"}, {"Settings", "SymPercent"}, {"Settings", "Language"},
    {"Settings", "SuppressXmlNoteBeams"}, {"Settings", "PersistentObjectsPalette"},
    {"Settings", "ObjectPaletteWidth"}, {"Settings", "ObjectPaletteHeight"}, {"Settings", "Zoom"},
    {"Settings", "VersionServiceUrl"}, {"Settings", "MaxState"}, {"Settings", "AccordionChordText"},
    {"Settings", "ViewCodes"}, {"Settings", "ColorizeVoices"}, {"Settings", "VoiceConnections"},
    {"Settings", "DistinguishableVoices"}, {"Settings", "StemLRContinue"}, {"Settings", "MarkAlterations"},
    {"Settings", "FlickerFix"}, {"Settings", "DefaultNoTName"}, {"Settings", "AntiMetricNumber"},
    {"Settings", "AntiMetricBeam"}, {"ToolbarInfo", "State"}, {"ToolbarInfo", "Bars"},
    {"Recent File List", "File1"}, {"MidiDevices", "Audition"}, {"MidiDevices", "SynthDriver"},
    {"MidiDevices", "SoundFont"},
};

struct HostileRow {
    const char* name;
    std::string value;       // every plain setting
    std::string windowPos;   // "Settings"/"WindowPos": ten numbers
    std::string elementList; // "Windows"/"elemlist": x y width height visible
    std::string overview;    // "Settings"/"trackmeas": x y width height
};

std::string repeated(const std::string& number, char separator, int count)
{
    std::string text = number;
    for (int i = 1; i < count; ++i)
        text += separator + number;
    return text;
}

HostileRow everywhere(const char* name, const std::string& number)
{
    return {name, number, repeated(number, ',', 10), repeated(number, ' ', 5), repeated(number, ' ', 4)};
}

const HostileRow kRows[] = {
    {"ExtremeRectangles", "1", "0,1,0,0,0,0,-2147483648,0,2147483647,100", "-2147483648 0 2147483647 100 1",
        "2147483647 0 2147483647 100"},
    everywhere("IntMin", "-2147483648"),
    everywhere("IntMax", "2147483647"),
    everywhere("BeyondInt", "99999999999999999999"),
    everywhere("MinusOne", "-1"),
    everywhere("Zero", "0"),
    everywhere("NotANumber", "\x01z\xFFz"),
    everywhere("Empty", ""),
};

class HostileSettings : public shelltest::AppFixture, public ::testing::WithParamInterface<HostileRow> {
protected:
    void TearDown() override
    {
        AppFixture::TearDown();
        hooks.reset();
        platform::strings().reset();
        platform::installToolkitTranslation("ENU");
    }
    std::unique_ptr<shell::CServiceHooks> hooks;
};

TEST_P(HostileSettings, LeaveTheProgramWorkingAndInRange)
{
    const HostileRow& row = GetParam();
    for (const auto& [section, key] : kSettings)
        settings.setString(section, key, row.value);
    settings.setString("Settings", "WindowPos", row.windowPos);
    settings.setString("Windows", "elemlist", row.elementList);
    settings.setString("Settings", "trackmeas", row.overview);
    prompts.setDefaultAnswer(platform::PromptAnswer::Ok);
    hooks = std::make_unique<shell::CServiceHooks>(settings, prompts, TN_PROGRAM_DIR);

    shell::SAppServices s = services();
    s.hooks = hooks->Hooks();
    start({QString::fromStdString(shelltest::fixtureScore().string())}, &s);
    shell::CMainFrame& frame = *app->MainFrame();
    frame.show();
    QApplication::processEvents();
    shell::CChildFrame* child = frame.ActiveChild();
    ASSERT_NE(child, nullptr) << "the score opened";
    EXPECT_TRUE(frame.SendCommand(cmd::ViewElements));
    EXPECT_TRUE(frame.SendCommand(cmd::ViewParts));
    QApplication::processEvents();

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(frame.geometry())) << "the main window lies on the screen";
    const CTirvonDoc& doc = child->Document();
    EXPECT_GE(doc.GetUndoLevels(), 0);
    EXPECT_GE(doc.GetLinePercent(), 0.1);
    EXPECT_LE(doc.GetLinePercent(), 10000.0);
    EXPECT_GE(doc.GetSymbolPercent(), 0.1);
    EXPECT_LE(doc.GetSymbolPercent(), 10000.0);
    frame.grab().save(QStringLiteral(TN_SHOT_DIR "/hostile_settings_%1.png").arg(row.name));
    frame.close();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileSettings, ::testing::ValuesIn(kRows),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
