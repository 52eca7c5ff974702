/*
 * Keeps the program's settings in a QSettings object, matching names without regard to ASCII case.
 * Reads pass through storedValue and writes through store, and both ask storedPath for the
 * spelling already in the file. Callers see Windows-1252 text, while QSettings holds Unicode.
 */
#include "platform/qt_settings.h"

#include "platform/numbers.h"
#include "platform/text_encoding.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {
namespace {

constexpr char kProductName[] = "Tirvonote";

QString toQString(std::string_view cp1252)
{
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

std::string fromQString(const QString& text)
{
    return utf8ToCp1252(text.toStdString());
}

// A name as one QSettings path component. QSettings splits paths at "/" and
// treats "\" as a separator too, so both are escaped, and "%" with them to
// keep the escape reversible.
QString escapedName(std::string_view name)
{
    std::string escaped;
    escaped.reserve(name.size());
    // One pass over the name, so the "%" of an escape is not escaped again: "a/b%" becomes
    // "a%2Fb%25".
    for (const char c : name) {
        if (c == '%')
            escaped += "%25";
        else if (c == '/')
            escaped += "%2F";
        else if (c == '\\')
            escaped += "%5C";
        else
            escaped += c;
    }
    return toQString(escaped);
}

// The entry of `stored` that equals `wanted` ignoring ASCII case; `wanted` when
// there is none.
QString matchingName(const QStringList& stored, const QString& wanted)
{
    // If stored names differ only in case, the first one listed is taken.
    const std::string folded = foldSettingName(wanted.toStdString());
    for (const QString& name : stored) {
        if (foldSettingName(name.toStdString()) == folded)
            return name;
    }
    return wanted;
}

} // namespace

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kProductName,
        kProductName))
{
}

QtSettings::QtSettings(const std::filesystem::path& file)
    : settings_(std::make_unique<QSettings>(QFile::decodeName(file.c_str()), QSettings::IniFormat))
{
}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
QtSettings::~QtSettings() = default;

// The section is matched first, since the keys to compare are those inside the matched group.
// endGroup must follow before the path is used: QSettings reads paths relative to the open group,
// and the callers pass the full "group/key".
QString QtSettings::storedPath(std::string_view section, std::string_view key) const
{
    const QString group = matchingName(settings_->childGroups(), escapedName(section));
    settings_->beginGroup(group);
    const QString storedKey = matchingName(settings_->childKeys(), escapedName(key));
    settings_->endGroup();
    return group + '/' + storedKey;
}

std::optional<QVariant> QtSettings::storedValue(std::string_view section, std::string_view key) const
{
    if (key.empty())
        return std::nullopt;
    const QString path = storedPath(section, key);
    // Tells a missing entry from one stored as an empty string, so the getters fall back to their
    // default only for the former.
    if (!settings_->contains(path))
        return std::nullopt;
    return settings_->value(path);
}

void QtSettings::store(std::string_view section, std::string_view key, const QVariant& value)
{
    if (!key.empty())
        settings_->setValue(storedPath(section, key), value);
}

int QtSettings::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<QVariant> value = storedValue(section, key);
    // Going through text reads a number whether it is held as an integer or as the string an INI
    // file gives back. Stored text that is no number goes to atoiCompat too and does not select
    // the default.
    return value ? atoiCompat(value->toString().toStdString()) : defaultValue;
}

std::string QtSettings::getString(std::string_view section, std::string_view key,
    std::string_view defaultValue) const
{
    const std::optional<QVariant> value = storedValue(section, key);
    return value ? fromQString(value->toString()) : std::string(defaultValue);
}

void QtSettings::setInt(std::string_view section, std::string_view key, int value)
{
    store(section, key, value);
}

void QtSettings::setString(std::string_view section, std::string_view key, std::string_view value)
{
    store(section, key, toQString(value));
}

bool QtSettings::contains(std::string_view section, std::string_view key) const
{
    return storedValue(section, key).has_value();
}

void QtSettings::remove(std::string_view section, std::string_view key)
{
    // An empty key would name the whole group and remove every key in it.
    if (!key.empty())
        settings_->remove(storedPath(section, key));
}

bool QtSettings::sync()
{
    // The status is read after the sync, so that it covers the file access just made.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

std::filesystem::path QtSettings::fileName() const
{
    // encodeName reverses the decodeName of the constructor, giving the path back in the file
    // system's own encoding.
    return std::filesystem::path(QFile::encodeName(settings_->fileName()).toStdString());
}

} // namespace platform
