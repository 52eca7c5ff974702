// One open output per device: a lease marks a device, by name, as open until
// it is released. A stream may be closed on the runner's thread, so the
// register is thread-safe and shared by the leases it hands out.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace platform::midi {

class DeviceLeases;

class DeviceLease {
public:
    DeviceLease() = default; // holds nothing
    DeviceLease(DeviceLease&& other) noexcept = default;
    DeviceLease& operator=(DeviceLease&& other) noexcept;
    DeviceLease(const DeviceLease&) = delete;
    DeviceLease& operator=(const DeviceLease&) = delete;
    ~DeviceLease();

    void release();

private:
    friend class DeviceLeases;
    DeviceLease(std::shared_ptr<DeviceLeases> leases, std::string name);

    std::shared_ptr<DeviceLeases> leases_;
    std::string name_;
};

class DeviceLeases : public std::enable_shared_from_this<DeviceLeases> {
public:
    // A lease on the device, or nothing when the device is open already.
    std::optional<DeviceLease> acquire(const std::string& name);
    bool isOpen(const std::string& name) const;

private:
    friend class DeviceLease;
    void release(const std::string& name);

    mutable std::mutex mutex_;
    std::set<std::string> open_;
};

} // namespace platform::midi
