// Qt key and mouse events to the program's key codes and mouse flags, and
// the keyboard state a press reads.
#include "platform/input_keys.h"
#include "platform/qt_input.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::input;

// Each row pairs what Qt reports with the code the program expects: a base key code, with KeyShift
// and KeyCtrl ORed in. Qt reports a shifted key as the character it types, so Shift+1 arrives as
// Key_Exclam and has to be turned back into '1' before KeyShift is added. The shifted rows assume
// a US layout.
TEST(InputKeys, QtKeysGiveTheKeyCodesOfTheKeyTables)
{
    struct Case {
        const char* name;
        int qtKey;
        // KeypadModifier is what separates the two digit blocks: Key_7 with it becomes Numpad0 +
        // 7, while a digit without it keeps its character code.
        Qt::KeyboardModifiers modifiers;
        // 0 stands for a key without a code, as the volume key row expects.
        int code;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {"letter", Qt::Key_A, none, 'A'},
        {"last letter with Ctrl", Qt::Key_Z, Qt::ControlModifier, 'Z' | KeyCtrl},
        {"digit", Qt::Key_0, none, '0'},
        {"Ctrl+8 sets the grid", Qt::Key_8, Qt::ControlModifier, '8' | KeyCtrl},
        {"Shift+1 arrives as '!'", Qt::Key_Exclam, Qt::ShiftModifier, '1' | KeyShift},
        {"Ctrl+Shift+0 arrives as ')'", Qt::Key_ParenRight, Qt::ControlModifier | Qt::ShiftModifier,
            '0' | KeyCtrl | KeyShift},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, vk::Numpad0 + 7},
        {"keypad period", Qt::Key_Period, Qt::KeypadModifier, vk::Decimal},
        {"keypad slash", Qt::Key_Slash, Qt::KeypadModifier, vk::Divide},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, vk::Add},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, vk::Subtract},
        {"keypad star", Qt::Key_Asterisk, Qt::KeypadModifier, vk::Multiply},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, vk::Return},
        {"period", Qt::Key_Period, none, vk::Period},
        {"Shift+period arrives as '>'", Qt::Key_Greater, Qt::ShiftModifier, vk::Period | KeyShift},
        {"slash", Qt::Key_Slash, none, vk::Slash},
        {"Shift+slash arrives as '?'", Qt::Key_Question, Qt::ShiftModifier, vk::Slash | KeyShift},
        {"space", Qt::Key_Space, none, vk::Space},
        {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, (vk::F1 + 1) | KeyShift},
        {"Ctrl+F8", Qt::Key_F8, Qt::ControlModifier, (vk::F1 + 7) | KeyCtrl},
        {"Escape", Qt::Key_Escape, none, vk::Escape},
        {"Delete", Qt::Key_Delete, none, vk::Delete},
        {"arrow", Qt::Key_Left, Qt::ShiftModifier, vk::Left | KeyShift},
        {"Alt does not enter the code", Qt::Key_B, Qt::AltModifier, 'B'},
        {"a key no table names", Qt::Key_VolumeUp, none, 0},
    };
    // EXPECT_EQ does not leave the loop, so one failing row does not hide the rows after it; the
    // trace adds the row's name to a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCodeFromQt(c.qtKey, c.modifiers), c.code);
    }
}

TEST(InputKeys, MouseFlagsOfButtonsAndModifiers)
{
    EXPECT_EQ(MouseFlagsFromQt(Qt::NoButton, Qt::NoModifier), 0u);
    EXPECT_EQ(MouseFlagsFromQt(Qt::LeftButton, Qt::NoModifier), MouseLeft);
    EXPECT_EQ(MouseFlagsFromQt(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier),
        MouseLeft | MouseRight | MouseShift);
    EXPECT_EQ(MouseFlagsFromQt(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier), MouseRight | MouseControl)
        << "Alt is read from the keyboard state, not the flags";
    EXPECT_EQ(MouseFlagsFromQt(Qt::MiddleButton, Qt::NoModifier), MouseMiddle);
    // Together the four flags must fill exactly the low four bits, since 15 is binary 1111. A
    // changed flag value would break comparisons against plain numbers even if the mapping above
    // still agreed with itself.
    EXPECT_EQ(MouseLeft | MouseRight | MouseShift | MouseControl, 15u) << "the values the handlers compare";
}

// TrackKey gets the Qt key, the native key code, the modifiers and whether the key went down. Qt
// has one Key_Shift for both sides, so only the native code can tell left from right.
TEST(InputKeys, LeftShiftIsToldApartWhereThePlatformTellsIt)
{
    KeyboardState state;
    const auto press = [&](int qtKey, unsigned native, Qt::KeyboardModifiers modifiers) {
        TrackKey(state, qtKey, native, modifiers, true);
    };
    const auto release = [&](int qtKey, unsigned native, Qt::KeyboardModifiers modifiers) {
        TrackKey(state, qtKey, native, modifiers, false);
    };
    press(Qt::Key_Shift, 0xFFE2, Qt::ShiftModifier);
    EXPECT_FALSE(state.IsLeftShiftDown()) << "the right Shift key does not count";
    EXPECT_TRUE(state.IsRightShiftDown());
    press(Qt::Key_Shift, 0xFFE1, Qt::ShiftModifier);
    EXPECT_TRUE(state.IsLeftShiftDown());
    // The right Shift is still held here, so the modifiers of this release still name Shift. The
    // left key has to be cleared by its native code; going by the modifiers would leave it down.
    release(Qt::Key_Shift, 0xFFE1, Qt::ShiftModifier);
    EXPECT_FALSE(state.IsLeftShiftDown());
    EXPECT_TRUE(state.IsRightShiftDown());
    release(Qt::Key_Shift, 0xFFE2, Qt::NoModifier);
    EXPECT_FALSE(state.IsRightShiftDown());

    // A native code of 0 carries no side. The press then counts as the left Shift, so that
    // handlers asking for the left key still work.
    press(Qt::Key_Shift, 0, Qt::ShiftModifier);
    EXPECT_TRUE(state.IsLeftShiftDown()) << "a platform that does not tell them apart: any Shift";
    release(Qt::Key_Shift, 0, Qt::NoModifier);
    EXPECT_FALSE(state.IsLeftShiftDown());

    press(Qt::Key_Alt, 0, Qt::AltModifier);
    EXPECT_TRUE(state.IsAltDown());
    // The release is given with AltModifier still set, so the state must follow the key and the
    // pressed flag, not the modifiers.
    release(Qt::Key_Alt, 0, Qt::AltModifier);
    EXPECT_FALSE(state.IsAltDown()) << "the release's modifiers still name Alt";

    // The state can also be set from an event's modifiers without a key press. Such a Shift has no
    // side either and is reported as the left one, and Clear has to drop it along with Alt.
    state.SetAltFromEvent(true);
    state.SetShiftFromEvent(true);
    EXPECT_TRUE(state.IsLeftShiftDown()) << "a mouse event's Shift";
    state.Clear();
    EXPECT_FALSE(state.IsAltDown());
    EXPECT_FALSE(state.IsLeftShiftDown());
}

} // namespace
