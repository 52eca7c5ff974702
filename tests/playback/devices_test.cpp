// The chosen devices in the settings, the question at the first start, the
// device dialog's logic and the program names the player loads.
#include "playback_fixture.h"
#include "temp_folder.h"

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace playback_test {
namespace {

using Kind = CMidiDevDialog::Kind;
using platform::PromptAnswer;

// A player whose program folder holds a small GM.txt.
class DevicesTest : public PlayerTest {
protected:
    // GM.txt must be in place before a test calls LoadDevices, which reads the program names along
    // with the devices.
    void SetUp() override
    {
        folder.write("GM.txt", "0:Piano\n1:Organ\n");
        platform::overrideProgramFolder(folder.path());
    }
    // The override is not part of the fixture, so it is undone here, before the temporary folder
    // goes away with the members.
    void TearDown() override { platform::overrideProgramFolder({}); }

    // The default "(absent)" keeps a missing key apart from whatever may be stored.
    std::string stored(const char* key) const { return settings.getString("MidiDevices", key, "(absent)"); }

    testdata::TempFolder folder;
};

TEST_F(DevicesTest, StoredDevicesAreReadAndMappedByExactName)
{
    settings.setString("MidiDevices", "Input", "Pads");
    settings.setString("MidiDevices", "Output", "Refusing");
    settings.setInt("MidiDevices", "Audition", 1);
    player.LoadDevices();
    EXPECT_TRUE(prompts.messages().empty());
    // Ids count from 0 in the service's device list: "Pads" is the second input, "Refusing" the
    // third output.
    EXPECT_EQ(player.InputDeviceId(), 1);
    EXPECT_EQ(player.OutputDeviceId(), 2);
    EXPECT_TRUE(player.AuditionEnabled());
    // Program numbers start at 0 but are shown from 1. The count stays 128 although GM.txt names
    // just two.
    EXPECT_EQ(player.FormatProgramName(1, true), "2: Organ");
    EXPECT_EQ(player.GetProgramName(0), "Piano");
    EXPECT_EQ(player.GetProgramCount(), 128);

    settings.setString("MidiDevices", "Output", "synth"); // names match with their case
    player.LoadDevices();
    EXPECT_EQ(player.OutputDeviceId(), -1);
}

TEST_F(DevicesTest, NoneMeansNoDeviceWithoutAQuestion)
{
    settings.setString("MidiDevices", "Input", "none");
    settings.setString("MidiDevices", "Output", "none");
    // A stored "none" is an answer, so the first-start question does not come up; the ids still
    // read -1.
    player.LoadDevices();
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(player.InputDeviceId(), -1);
    EXPECT_EQ(player.OutputDeviceId(), -1);
}

TEST_F(DevicesTest, FirstStartAsksAndNoLeavesEverythingForTheNextStart)
{
    prompts.script({PromptAnswer::No});
    player.LoadDevices();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
        "Warning: You have not yet selected a MIDI device.\n\nDo you want to select a device now?");
    EXPECT_EQ(prompts.messages()[0].buttons, platform::PromptButtons::YesNo);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(player.OutputDeviceId(), -1);
    // Since No stores nothing, the next LoadDevices below asks again.
    EXPECT_FALSE(settings.contains("MidiDevices", "Output"));

    prompts.script({PromptAnswer::No});
    player.LoadDevices();
    EXPECT_EQ(prompts.messages().size(), 2u);
}

TEST_F(DevicesTest, FirstStartYesRunsTheDialogAndStoresItsChoice)
{
    prompts.script({PromptAnswer::Yes});
    // Dialog entry 0 is "(Unassigned)", so a selection is one more than the device id: entry 2
    // becomes input id 1, entry 1 output id 0.
    dialog.input = 2;  // "Pads"
    dialog.output = 1; // "Synth"
    dialog.audition = true;
    player.LoadDevices();
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(stored("Input"), "Pads");
    EXPECT_EQ(stored("Output"), "Synth");
    // The fallback -1 cannot pass for a stored 0 or 1.
    EXPECT_EQ(settings.getInt("MidiDevices", "Audition", -1), 1);
    EXPECT_EQ(player.InputDeviceId(), 1);
    EXPECT_EQ(player.OutputDeviceId(), 0);
    EXPECT_TRUE(player.AuditionEnabled());
}

TEST_F(DevicesTest, FirstStartYesThenCancelStoresNothing)
{
    prompts.script({PromptAnswer::Yes});
    // Plays the user's Cancel after the Yes; the choice must leave no key behind.
    dialog.ok = false;
    player.LoadDevices();
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_FALSE(settings.contains("MidiDevices", "Input"));
    EXPECT_EQ(player.OutputDeviceId(), -1);
}

TEST_F(DevicesTest, WithoutGmTxtTheDevicesAreStillReadAndMapped)
{
    std::filesystem::remove(folder.path() / "GM.txt");
    useOutput("Synth");
    EXPECT_EQ(player.OutputDeviceId(), 0);
    EXPECT_EQ(player.FormatProgramName(0, true), "1");
}

TEST_F(DevicesTest, SetupCancelChangesNothing)
{
    useOutput("Synth");
    dialog.ok = false;
    // A different choice than the stored one, so taking it over despite Cancel would show in the
    // checks below.
    dialog.output = 3;
    EXPECT_EQ(player.SetupDevices(), -1);
    EXPECT_EQ(player.OutputDeviceName(), "Synth");
    EXPECT_EQ(stored("Output"), "Synth");
    EXPECT_EQ(player.OutputDeviceId(), 0);
}

TEST_F(DevicesTest, SetupOkStoresMapsAndClosesThePlainOutput)
{
    useOutput("Synth");
    ASSERT_EQ(player.AuditionNote(60, 0, -1), 0);
    dialog.input = 0;  // "(Unassigned)"
    dialog.output = 3; // "Refusing"
    dialog.audition = false;
    EXPECT_EQ(player.SetupDevices(), 0);
    EXPECT_EQ(dialog.shownOutput.selection, 1); // opened on the stored "Synth"
    // "(Unassigned)" is stored as the word "none", which LoadDevices takes as a choice of no
    // device.
    EXPECT_EQ(stored("Input"), "none");
    EXPECT_EQ(stored("Output"), "Refusing");
    EXPECT_EQ(settings.getInt("MidiDevices", "Audition", -1), 0);
    EXPECT_EQ(player.InputDeviceId(), -1);
    EXPECT_EQ(player.OutputDeviceId(), 2);
    // Applying the new devices ends the sounding note and closes the output it was using, hence
    // the note-off on "Synth".
    EXPECT_EQ(player.GetState(), CMidiRecorder::State::Idle);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0 on c0 60 64", "0 off c0 60 0"}));
}

// Devices plugged in while the program runs: the list is read again when the
// dialog opens and when the chosen device is not found.
class PluggedDevicesTest : public DevicesTest {
protected:
    // Shared, because the service's callback keeps its own copy of the pointer and must see the
    // value change later. It has to be declared before lateMidi, as members are initialised in
    // order.
    std::shared_ptr<bool> plugged = std::make_shared<bool>(false);
    // Builds the list afresh on each call, so *plugged decides at that moment whether "Late" is
    // appended after the four fixed outputs.
    MidiService lateMidi{runner, [r = recording, p = plugged, f = soundlessFailures] {
                             DeviceList list = devices(r, f);
                             if (*p)
                                 list.outputs.push_back(std::make_shared<RecordingDevice>("Late", r));
                             return list;
                         }};
    // Comes after lateMidi so that the service it was built on is destroyed after it.
    CMidiRecorder latePlayer{{lateMidi, settings, prompts, dialog, &host}};
};

TEST_F(PluggedDevicesTest, TheDialogOffersADevicePluggedInAfterStart)
{
    settings.setString("MidiDevices", "Input", "Keys");
    settings.setString("MidiDevices", "Output", "Synth");
    latePlayer.LoadDevices();
    *plugged = true;
    dialog.output = 5; // "(Unassigned)", four devices, then the new one
    EXPECT_EQ(latePlayer.SetupDevices(), 0);
    ASSERT_EQ(dialog.shownOutput.entries.size(), 6u);
    EXPECT_EQ(dialog.shownOutput.entries[5], "Late");
    EXPECT_EQ(latePlayer.OutputDeviceName(), "Late");
    EXPECT_EQ(latePlayer.OutputDeviceId(), 4);
}

TEST_F(PluggedDevicesTest, AChosenDeviceThatIsMissingIsLookedForAgain)
{
    settings.setString("MidiDevices", "Input", "Keys");
    settings.setString("MidiDevices", "Output", "Late");
    latePlayer.LoadDevices();
    EXPECT_EQ(latePlayer.OutputDeviceId(), -1);
    *plugged = true;
    // Only the mapping runs again, without LoadDevices: a name with no match makes it read the
    // device list once more.
    latePlayer.MapDeviceIds();
    EXPECT_EQ(latePlayer.OutputDeviceId(), 4);
}

// --- The dialog's lists ---------------------------------------------------

struct ListCase {
    const char* name;
    std::vector<std::string> devices;
    // "none" selects "(Unassigned)"; a device never chosen gets a default instead.
    std::string stored;
    std::vector<std::string> entries;
    // Index into entries, so 0 is the row that stands for no device.
    int selection;
    bool enabled;
    Kind kind = Kind::Input;

    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(DeviceListTest, OpensOnTheStoredDevice)
{
    const ListCase& c = GetParam();
    const bool input = c.kind == Kind::Input;
    const std::vector<std::string> none;
    // Only the list under test gets devices. The name must be set before OnInitDialog, which
    // derives the selection from it.
    CMidiDevDialog dialog(input ? c.devices : none, input ? none : c.devices);
    (input ? dialog.inputName : dialog.outputName) = c.stored;
    dialog.OnInitDialog();
    const auto& shown = dialog.List(c.kind);
    EXPECT_EQ(shown.entries, c.entries);
    EXPECT_EQ(shown.selection, c.selection);
    EXPECT_EQ(shown.enabled, c.enabled);
}

// These stay above kListCases: its rows copy them, and objects in one file are initialised in the
// order of their definition.
const std::vector<std::string> kTwo{"Synth A", "Port B"};
const std::vector<std::string> kTwoShown{"(Unassigned)", "Synth A", "Port B"};
const std::vector<std::string> kSystem{"Midi Through", "Built-in Synthesizer"};
const std::vector<std::string> kSystemShown{"(Unassigned)", "Midi Through", "Built-in Synthesizer"};

// The dialog is more lenient than the mapping to ids: "port" finds "Port B" by prefix and without
// regard to case. "Gone" falls back to entry 1; an output never chosen goes to the built-in
// synthesizer, here entry 2, or to entry 1 when there is none.
const ListCase kListCases[] = {
    {"NoDevices", {}, "Synth A", {"No MIDI device available"}, 0, false},
    {"NothingStoredSelectsTheFirstDevice", kTwo, "", kTwoShown, 1, true},
    {"StoredNameSelectsItsDevice", kTwo, "Port B", kTwoShown, 2, true},
    {"APrefixInAnyCaseSelects", kTwo, "port", kTwoShown, 2, true},
    {"NoneSelectsUnassigned", kTwo, "none", kTwoShown, 0, true},
    {"AnUnknownNameKeepsTheFirstDevice", kTwo, "Gone", kTwoShown, 1, true},
    {"AnOutputNeverChosenIsTheBuiltInSynthesizer", kSystem, "", kSystemShown, 2, true, Kind::Output},
    {"AnInputNeverChosenIsTheFirstDevice", kSystem, "", kSystemShown, 1, true, Kind::Input},
    {"AStoredOutputIsKept", kSystem, "Midi Through", kSystemShown, 1, true, Kind::Output},
    {"WithoutTheSynthesizerTheFirstOutput", kTwo, "", kTwoShown, 1, true, Kind::Output},
};

INSTANTIATE_TEST_SUITE_P(Lists, DeviceListTest, ::testing::ValuesIn(kListCases),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(DeviceDialogTest, OkHandsBackTheChosenNamesAndTheCheckBox)
{
    CMidiDevDialog dialog({"Keys"}, {"Synth", "Port"});
    dialog.audition = 1;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.AuditionChecked());
    dialog.Select(Kind::Output, 2);
    dialog.Select(Kind::Input, 0);
    dialog.Select(Kind::Output, 7); // outside the list: ignored
    dialog.SetAuditionChecked(false);
    // Carries the selections over to the name fields, with entry 0 becoming "none".
    dialog.OnOK();
    EXPECT_EQ(dialog.outputName, "Port");
    EXPECT_EQ(dialog.inputName, "none");
    EXPECT_EQ(dialog.audition, 0);
}

TEST(DeviceDialogTest, NoDevicesGiveNone)
{
    CMidiDevDialog dialog({}, {});
    dialog.inputName = "Keys";
    dialog.OnInitDialog();
    // Here entry 0 is the text that no device is available; OK turns it into "none" and the old
    // name "Keys" is gone.
    dialog.Select(Kind::Input, 0);
    dialog.OnOK();
    EXPECT_EQ(dialog.inputName, "none");
    EXPECT_EQ(dialog.outputName, "none");
}

} // namespace
} // namespace playback_test
