/*
 * Turns Qt key, mouse and modifier values into the program's integer codes. A key press runs from
 * KeyCodeFromEvent through KeyCodeFromQt to VirtualKeyFromQt, which tries the keypad, then the
 * letter, digit and function key ranges, then the two tables. TrackKeyEvent uses the same
 * translation to feed presses and releases into the caller's KeyboardState. Nothing is remembered
 * here between calls, and vk::None marks a key without a match at each stage.
 */
#include "platform/qt_input.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <array>
#include <utility>

namespace platform::input {

namespace {
// Qt keys whose virtual key is not a letter, digit or function key.
constexpr std::array<std::pair<int, int>, 31> kNamedKeys {{
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Alt},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::PageUp},
    {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Semicolon, vk::Semicolon},
    {Qt::Key_Colon, vk::Semicolon},
    {Qt::Key_Equal, vk::Plus},
    {Qt::Key_Comma, vk::Comma},
    {Qt::Key_Less, vk::Comma},
    {Qt::Key_Minus, vk::Minus},
    {Qt::Key_Underscore, vk::Minus},
    {Qt::Key_Period, vk::Period},
    {Qt::Key_Greater, vk::Period},
    {Qt::Key_Slash, vk::Slash},
}};

// The symbols that Shift makes of the main row's digits (and '?' of the
// slash) on the common layouts: Qt reports the symbol, the tables want the
// key.
constexpr std::array<std::pair<int, int>, 11> kShiftedKeys {{
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_Question, vk::Slash},
}};

// Covers the digits and operators alone. Other keypad keys, such as Enter and the arrows, give
// vk::None, so VirtualKeyFromQt goes on to look them up as ordinary keys.
int KeypadKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return vk::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    // Period and comma are one key here, because the layout decides which of them the keypad's
    // decimal key produces.
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::Decimal;
    case Qt::Key_Slash: return vk::Divide;
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    default: return vk::None;
    }
}

// The first match wins. No table entry maps to vk::None, so that result always means the key is
// absent.
template <std::size_t N>
int Lookup(const std::array<std::pair<int, int>, N>& table, int qtKey)
{
    for (const auto& [from, to] : table)
        if (from == qtKey)
            return to;
    return vk::None;
}

constexpr unsigned kShiftLeftSym = 0xFFE1; // X11 XK_Shift_L
constexpr unsigned kShiftRightSym = 0xFFE2; // X11 XK_Shift_R
} // namespace

int VirtualKeyFromQt(int qtKey, bool keypad)
{
    // Must come before the digit range: Qt gives both rows of digits the same codes, and only the
    // keypad flag tells them apart. Qt::Key_5 becomes vk::Numpad0 + 5 with the flag and vk::Digit0
    // + 5 without it.
    if (keypad) {
        const int key = KeypadKey(qtKey);
        if (key != vk::None)
            return key;
    }
    // The range arithmetic relies on consecutive codes on both sides: Qt::Key_C lies two past
    // Qt::Key_A and gives vk::LetterA + 2.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vk::LetterA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return vk::Digit0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vk::F1 + (qtKey - Qt::Key_F1);
    if (const int key = Lookup(kNamedKeys, qtKey); key != vk::None)
        return key;
    // Shift+1 arrives as Qt::Key_Exclam and leaves as '1'; KeyCodeFromQt then adds Shift from the
    // modifiers.
    return Lookup(kShiftedKeys, qtKey);
}

int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const int key = VirtualKeyFromQt(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    // Leaves before the modifiers are added, so an unused key gives 0 even while Ctrl or Shift is
    // held.
    if (key == vk::None)
        return 0;
    // Alt does not enter the code; TrackKey passes it to the keyboard state instead.
    return ComposeKeyCode(key, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
}

int KeyCodeFromEvent(const QKeyEvent& event)
{
    return KeyCodeFromQt(event.key(), event.modifiers());
}

// Flags combine freely: the left button with Ctrl gives MouseLeft | MouseControl. Further buttons
// and Alt are dropped.
unsigned MouseFlagsFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons.testFlag(Qt::LeftButton))
        flags |= MouseLeft;
    if (buttons.testFlag(Qt::RightButton))
        flags |= MouseRight;
    if (buttons.testFlag(Qt::MiddleButton))
        flags |= MouseMiddle;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= MouseShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= MouseControl;
    return flags;
}

unsigned MouseFlagsFromEvent(const QMouseEvent& event)
{
    // In a release event buttons() no longer holds the button just released, so its flag is
    // already clear.
    return MouseFlagsFromQt(event.buttons(), event.modifiers());
}

ShiftSide ShiftSideFromNative(unsigned nativeVirtualKey)
{
    if (nativeVirtualKey == kShiftLeftSym)
        return ShiftSide::Left;
    if (nativeVirtualKey == kShiftRightSym)
        return ShiftSide::Right;
    return ShiftSide::Unknown;
}

void TrackKey(KeyboardState& state, int qtKey, unsigned nativeVirtualKey, Qt::KeyboardModifiers modifiers,
    bool pressed)
{
    // The keypad flag is false for press and release alike, so a keypad 5 is tracked as vk::Digit0
    // + 5.
    const int key = VirtualKeyFromQt(qtKey, false);
    const ShiftSide side = ShiftSideFromNative(nativeVirtualKey);
    if (pressed)
        state.OnKeyPress(key, side);
    else
        state.OnKeyRelease(key, side);
    // The modifiers of an Alt release still name Alt: the key itself decides.
    state.SetAltFromEvent(key == vk::Alt ? pressed : modifiers.testFlag(Qt::AltModifier));
}

void TrackKeyEvent(KeyboardState& state, const QKeyEvent& event, bool pressed)
{
    TrackKey(state, event.key(), event.nativeVirtualKey(), event.modifiers(), pressed);
}

} // namespace platform::input
