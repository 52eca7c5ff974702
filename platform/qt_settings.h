// Settings kept by QSettings: in the user's configuration folder under the
// product name "Tirvonote", or in a file of the caller's choosing (tests).
#pragma once

#include "platform/settings.h"

#include <QVariant>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;
class QString;

namespace platform {

// Sections are QSettings groups and keys their keys. A lookup finds a section
// and key whatever the letter case they were stored with; a write keeps the
// spelling already stored, so "ToolbarInfo" read and "ToolBarInfo" written are
// one section in the file. String values are stored as Unicode. A "/" or "\"
// in a name stays part of the name (QSettings would nest groups at "/").
class QtSettings final : public Settings {
public:
    // The user's settings file: Tirvonote/Tirvonote.conf in the configuration
    // folder (~/.config unless XDG_CONFIG_HOME says otherwise).
    QtSettings();
    // An INI file at `file`, made when first written.
    explicit QtSettings(const std::filesystem::path& file);
    ~QtSettings() override;
    QtSettings(const QtSettings&) = delete;
    QtSettings& operator=(const QtSettings&) = delete;

    int getInt(std::string_view section, std::string_view key, int defaultValue) const override;
    std::string getString(std::string_view section, std::string_view key,
        std::string_view defaultValue) const override;
    void setInt(std::string_view section, std::string_view key, int value) override;
    void setString(std::string_view section, std::string_view key, std::string_view value) override;
    bool contains(std::string_view section, std::string_view key) const override;
    void remove(std::string_view section, std::string_view key) override;

    // Writes pending changes to the file and reads changes made by others;
    // false when the file could not be read or written. The destructor syncs too.
    bool sync();

    // The file the settings are kept in.
    std::filesystem::path fileName() const;

private:
    // The stored "group/key" path for (section, key), with the stored spelling
    // where one exists and the given one otherwise.
    QString storedPath(std::string_view section, std::string_view key) const;
    // The stored value; nullopt when there is none or the key is empty.
    std::optional<QVariant> storedValue(std::string_view section, std::string_view key) const;
    // Writes a value unless the key is empty.
    void store(std::string_view section, std::string_view key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
};

} // namespace platform
