/*
 * Asks the X server for the lock keys' named indicators over the display connection that Qt
 * already holds.
 */
#include "platform/lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace platform {
namespace {

bool indicatorOn(Display* display, const char* name)
{
    // True means look up only: a name the server does not know gives None and counts as off.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

} // namespace

LockKeys ReadLockKeys()
{
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return {};
    return {indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"), indicatorOn(display, "Scroll Lock")};
}

} // namespace platform
