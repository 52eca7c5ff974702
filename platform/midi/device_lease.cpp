/*
 * Keeps a locked set of open device names and hands out move-only leases that take their name out
 * again when released, destroyed or assigned over. Each lease shares ownership of the set, which
 * therefore lives as long as the last lease.
 */
#include "platform/midi/device_lease.h"

#include <utility>

namespace platform::midi {

DeviceLease::DeviceLease(std::shared_ptr<DeviceLeases> leases, std::string name)
    : leases_(std::move(leases))
    , name_(std::move(name))
{
}

DeviceLease& DeviceLease::operator=(DeviceLease&& other) noexcept
{
    if (this != &other) {
        release();
        leases_ = std::move(other.leases_);
        name_ = std::move(other.name_);
    }
    return *this;
}

DeviceLease::~DeviceLease()
{
    release();
}

void DeviceLease::release()
{
    // Emptying the pointer first makes a second release, or one on a moved-from lease, do nothing.
    if (const auto leases = std::exchange(leases_, nullptr))
        leases->release(name_);
}

std::optional<DeviceLease> DeviceLeases::acquire(const std::string& name)
{
    const std::lock_guard lock(mutex_);
    if (!open_.insert(name).second)
        return std::nullopt;
    return DeviceLease(shared_from_this(), name);
}

bool DeviceLeases::isOpen(const std::string& name) const
{
    const std::lock_guard lock(mutex_);
    return open_.count(name) != 0;
}

void DeviceLeases::release(const std::string& name)
{
    const std::lock_guard lock(mutex_);
    open_.erase(name);
}

} // namespace platform::midi
