#include "platform/settings.h"

#include "platform/numbers.h"

#include <cctype>

namespace platform {

std::string MemorySettings::foldedKey(std::string_view section, std::string_view key)
{
    std::string folded;
    folded.reserve(section.size() + key.size() + 1);
    for (const char c : section)
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    folded += '\\';
    for (const char c : key)
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

int MemorySettings::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto it = values_.find(foldedKey(section, key));
    return it == values_.end() ? defaultValue : atoiCompat(it->second);
}

std::string MemorySettings::getString(std::string_view section, std::string_view key,
    std::string_view defaultValue) const
{
    const auto it = values_.find(foldedKey(section, key));
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

void MemorySettings::setInt(std::string_view section, std::string_view key, int value)
{
    values_[foldedKey(section, key)] = std::to_string(value);
}

void MemorySettings::setString(std::string_view section, std::string_view key, std::string_view value)
{
    values_[foldedKey(section, key)] = std::string(value);
}

bool MemorySettings::contains(std::string_view section, std::string_view key) const
{
    return values_.count(foldedKey(section, key)) != 0;
}

void MemorySettings::remove(std::string_view section, std::string_view key)
{
    values_.erase(foldedKey(section, key));
}

} // namespace platform
