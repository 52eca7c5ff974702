/*
 * Implements the in-memory store and the range check that settings classes inherit. Every access
 * to the store folds section and key into one map key, so names that differ only in ASCII case
 * meet in the same entry. Integers are kept as decimal text, so both getters read the same stored
 * value.
 */
#include "platform/settings.h"

#include "platform/numbers.h"

namespace platform {

std::string foldSettingName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        // Bytes outside A-Z stay as they are, so accented letters of Windows-1252 still differ by
        // case.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string MemorySettings::foldedKey(std::string_view section, std::string_view key)
{
    // Setting names hold no NUL, so this separator keeps ("a\\b", "c") and
    // ("a", "b\\c") apart.
    std::string folded = foldSettingName(section);
    folded += '\0';
    folded += foldSettingName(key);
    return folded;
}

int Settings::getIntInRange(std::string_view section, std::string_view key, int defaultValue, int minimum,
    int maximum) const
{
    const int value = getInt(section, key, defaultValue);
    // An outside value is replaced, not clamped: 500 in 0..100 with default 10 gives 10. The
    // default itself is not checked.
    return value < minimum || value > maximum ? defaultValue : value;
}

int MemorySettings::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto it = values_.find(foldedKey(section, key));
    // The default stands in only for a missing entry; stored text that does not start with a
    // number reads as 0.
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
    setString(section, key, std::to_string(value));
}

void MemorySettings::setString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!key.empty())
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
