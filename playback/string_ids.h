// String-table ids of the player and its device dialog. The English texts are
// in resources/strings/playback.inc.
#pragma once

namespace str {

constexpr int NoDeviceAvailable = 41451;
constexpr int NoDeviceChosen = 42450;
constexpr int DeviceError = 42515;  // "%1" the system's text
constexpr int DeviceErrorTried = 63650; // "%1" the system's text, "%2" the outputs tried

} // namespace str
