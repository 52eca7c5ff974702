// Qt events to the program's input words (platform/input_keys.h), through
// one table: letters, digits, keypad keys, period and slash, the function,
// arrow and editing keys; Shift held with a digit, period or slash gives the
// plain key with the Shift bit, as the key tables expect.
#pragma once

#include "platform/input_keys.h"

#include <Qt>

class QKeyEvent;
class QMouseEvent;

namespace platform::input {

// The virtual key of a Qt key; `keypad` for a key of the numeric keypad.
// vk::None for a key the program does not use.
int VirtualKeyFromQt(int qtKey, bool keypad);
// The key code of a key press: virtual key with Ctrl and Shift bits; 0 for
// an unused key.
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
int KeyCodeFromEvent(const QKeyEvent& event);
// The mouse flags of the buttons held and the modifiers.
unsigned MouseFlagsFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
unsigned MouseFlagsFromEvent(const QMouseEvent& event);
// Which Shift key the event's native key names (X11 key symbols); Unknown
// where the platform does not say.
ShiftSide ShiftSideFromNative(unsigned nativeVirtualKey);
// Feeds a key press or release into the keyboard state.
void TrackKey(KeyboardState& state, int qtKey, unsigned nativeVirtualKey, Qt::KeyboardModifiers modifiers,
    bool pressed);
void TrackKeyEvent(KeyboardState& state, const QKeyEvent& event, bool pressed);

} // namespace platform::input
