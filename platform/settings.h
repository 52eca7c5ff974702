// The user's settings: integers and strings by section and key. Key and section
// lookup ignores the case of ASCII letters: the program reads and writes some
// names in two spellings that must name one entry ("ToolbarInfo" and
// "ToolBarInfo"). String values are Windows-1252, like the program's other narrow
// texts. An integer read from a string value is read as atoi reads it. A key
// must have a name: an empty key holds nothing, and writing or removing it
// does nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// `name` with ASCII letters in lower case: the form in which section and key
// names are compared. Independent of the process's locale.
std::string foldSettingName(std::string_view name);

class Settings {
public:
    virtual ~Settings() = default;
    virtual int getInt(std::string_view section, std::string_view key, int defaultValue) const = 0;
    virtual std::string getString(std::string_view section, std::string_view key,
        std::string_view defaultValue) const = 0;
    virtual void setInt(std::string_view section, std::string_view key, int value) = 0;
    virtual void setString(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual bool contains(std::string_view section, std::string_view key) const = 0;
    virtual void remove(std::string_view section, std::string_view key) = 0;

    // The integer of `key` when it lies within [minimum, maximum], else
    // `defaultValue`: a number that a damaged or hand-edited file holds never
    // reaches the program's arithmetic out of its range.
    int getIntInRange(std::string_view section, std::string_view key, int defaultValue, int minimum,
        int maximum) const;
};

// Settings held in memory: the test double, and the store of a run without a
// settings file.
class MemorySettings final : public Settings {
public:
    int getInt(std::string_view section, std::string_view key, int defaultValue) const override;
    std::string getString(std::string_view section, std::string_view key,
        std::string_view defaultValue) const override;
    void setInt(std::string_view section, std::string_view key, int value) override;
    void setString(std::string_view section, std::string_view key, std::string_view value) override;
    bool contains(std::string_view section, std::string_view key) const override;
    void remove(std::string_view section, std::string_view key) override;

private:
    static std::string foldedKey(std::string_view section, std::string_view key);
    std::map<std::string, std::string> values_;
};

} // namespace platform
