// The state of the keyboard's lock keys, as the status bar shows it.
#pragma once

namespace platform {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;

    bool operator==(const LockKeys&) const = default;
};

// The lock keys of the X display the application runs on; all off where
// there is none (another windowing system, no display).
LockKeys ReadLockKeys();

} // namespace platform
