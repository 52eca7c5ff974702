// The input words the score view hands to its selection and handlers: mouse
// flags and key codes in the program's own numbering (the virtual-key codes
// the command tables and handlers compare against), plus the keyboard state
// that a press reads besides its flags (Alt, and the left Shift key alone).
// No Qt here; platform/qt_input.h turns Qt events into these words.
#pragma once

namespace platform::input {

// Mouse flags of a mouse message.
constexpr unsigned MouseLeft = 0x1;
constexpr unsigned MouseRight = 0x2;
constexpr unsigned MouseShift = 0x4;
constexpr unsigned MouseControl = 0x8;
constexpr unsigned MouseMiddle = 0x10;

// A key code is the virtual key plus these when Ctrl or Shift is held.
constexpr int KeyCtrl = 0x10000;
constexpr int KeyShift = 0x20000;
constexpr int KeyMask = 0xFFFF;

// Virtual keys. Letters are 'A'..'Z' and the main row's digits '0'..'9'.
namespace vk {
constexpr int None = 0;
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Alt = 0x12;
constexpr int Pause = 0x13;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;
constexpr int LetterA = 0x41;
constexpr int Numpad0 = 0x60;
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E; // the keypad's period
constexpr int Divide = 0x6F; // the keypad's slash
constexpr int F1 = 0x70;
constexpr int LeftShift = 0xA0;
constexpr int RightShift = 0xA1;
constexpr int Semicolon = 0xBA;
constexpr int Plus = 0xBB;
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
} // namespace vk

// A virtual key with the Ctrl and Shift bits of a key code.
constexpr int ComposeKeyCode(int virtualKey, bool ctrl, bool shift)
{
    return (virtualKey & KeyMask) | (ctrl ? KeyCtrl : 0) | (shift ? KeyShift : 0);
}

// Which Shift key an event names, where the platform tells them apart.
enum class ShiftSide { Unknown, Left, Right };

// The keys held down as the view's key events report them. Where the
// platform does not tell the two Shift keys apart, a held Shift counts as the
// left one (it is the one that switches tick snapping off).
class KeyboardState {
public:
    void OnKeyPress(int virtualKey, ShiftSide side);
    void OnKeyRelease(int virtualKey, ShiftSide side);
    // The Alt state that came with a mouse event; it overrides what key
    // events said (a release outside the window never reaches it).
    void SetAltFromEvent(bool held) { alt_ = held; }
    // The Shift state of a mouse or key event: no Shift held clears both
    // sides.
    void SetShiftFromEvent(bool held);
    // Focus lost: nothing counts as held any more.
    void Clear();

    bool IsAltDown() const { return alt_; }
    bool IsLeftShiftDown() const { return leftShift_ || unknownShift_; }
    bool IsRightShiftDown() const { return rightShift_; }

private:
    bool alt_ = false;
    bool leftShift_ = false;
    bool rightShift_ = false;
    bool unknownShift_ = false;
};

} // namespace platform::input
