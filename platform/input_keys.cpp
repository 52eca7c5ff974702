/*
 * Tracks Alt and Shift from key events and corrects Shift from the state that an event carries.
 * Shift is kept as three flags, left, right and side unknown, and the left-Shift query also
 * answers for the unknown one.
 */
#include "platform/input_keys.h"

namespace platform::input {

namespace {
bool IsShiftKey(int virtualKey)
{
    return virtualKey == vk::Shift || virtualKey == vk::LeftShift || virtualKey == vk::RightShift;
}

ShiftSide SideOf(int virtualKey, ShiftSide side)
{
    // A side-specific key code outranks the side the caller passed.
    if (virtualKey == vk::LeftShift)
        return ShiftSide::Left;
    if (virtualKey == vk::RightShift)
        return ShiftSide::Right;
    return side;
}
} // namespace

void KeyboardState::OnKeyPress(int virtualKey, ShiftSide side)
{
    if (virtualKey == vk::Alt)
        alt_ = true;
    if (!IsShiftKey(virtualKey))
        return;
    switch (SideOf(virtualKey, side)) {
    case ShiftSide::Left: leftShift_ = true; break;
    case ShiftSide::Right: rightShift_ = true; break;
    case ShiftSide::Unknown: unknownShift_ = true; break;
    }
}

void KeyboardState::OnKeyRelease(int virtualKey, ShiftSide side)
{
    if (virtualKey == vk::Alt)
        alt_ = false;
    if (!IsShiftKey(virtualKey))
        return;
    switch (SideOf(virtualKey, side)) {
    case ShiftSide::Left: leftShift_ = false; break;
    case ShiftSide::Right: rightShift_ = false; break;
    // A release with no side could be either key, so none stays held.
    case ShiftSide::Unknown: leftShift_ = rightShift_ = unknownShift_ = false; break;
    }
}

void KeyboardState::SetShiftFromEvent(bool held)
{
    if (held) {
        // Setting the unknown flag while the right Shift is held would make the left one read as
        // held too.
        if (!leftShift_ && !rightShift_)
            unknownShift_ = true;
        return;
    }
    leftShift_ = rightShift_ = unknownShift_ = false;
}

void KeyboardState::Clear()
{
    *this = KeyboardState();
}

} // namespace platform::input
