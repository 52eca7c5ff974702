/*
 * Moves named formats between the program and the system clipboard by translating each name to a
 * MIME type and back. Storing gathers all formats in one QMimeData and hands it over in a single
 * call; listing and loading read whatever the clipboard holds at that moment. Plain text passes
 * through Qt's text functions, other formats are copied byte for byte. Nothing is cached, and each
 * access copes with a missing GUI application.
 */
#include "platform/qt_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

const QString kTextMime = QStringLiteral("text/plain");
const QString kRtfMime = QStringLiteral("text/rtf");
// Some programs offer and look for rich text under this name only.
const QString kRtfMimeAlias = QStringLiteral("application/rtf");
const QString kPrivatePrefix = QStringLiteral("application/x-");

QClipboard* systemClipboard()
{
    // The cast gives null both when no application exists and when it is only a QCoreApplication,
    // which has no clipboard to offer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return QGuiApplication::clipboard();
}

QString fromName(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The bytes of the first of the MIME types present.
std::optional<QByteArray> dataOf(const QMimeData& data, std::initializer_list<QString> mimeTypes)
{
    for (const QString& mimeType : mimeTypes) {
        if (data.hasFormat(mimeType))
            return data.data(mimeType);
    }
    return std::nullopt;
}

} // namespace

bool QtClipboard::isAvailable() const
{
    return systemClipboard() != nullptr;
}

QString QtClipboard::mimeTypeOf(std::string_view name)
{
    if (isSameClipboardFormat(name, ClipboardText))
        return kTextMime;
    if (isSameClipboardFormat(name, ClipboardRichText))
        return kRtfMime;
    // A slash marks a name that already is a MIME type, so "image/PNG" becomes "image/png" and
    // gets no private prefix.
    if (name.find('/') != std::string_view::npos)
        return fromName(name).toLower();
    return kPrivatePrefix + fromName(name).toLower();
}

std::string QtClipboard::formatNameOf(const QString& mimeType)
{
    const QString lower = mimeType.toLower();
    // Text may arrive with parameters, as in "text/plain;charset=utf-8". The semicolon is part of
    // the test so that a longer type name merely starting the same way is not taken for text.
    if (lower == kTextMime || lower.startsWith(kTextMime + QLatin1Char(';')))
        return std::string(ClipboardText);
    if (lower == kRtfMime || lower == kRtfMimeAlias)
        return std::string(ClipboardRichText);
    if (lower.startsWith(kPrivatePrefix))
        return lower.mid(kPrivatePrefix.size()).toStdString();
    return lower.toStdString();
}

bool QtClipboard::store(const std::vector<ClipboardFormat>& formats)
{
    QClipboard* clipboard = systemClipboard();
    if (clipboard == nullptr)
        return false;
    auto data = std::make_unique<QMimeData>();
    for (const ClipboardFormat& format : formats) {
        // The byte array is a deep copy, so the caller's formats need not outlive this call.
        const QByteArray bytes(reinterpret_cast<const char*>(format.bytes.data()),
            static_cast<qsizetype>(format.bytes.size()));
        if (isSameClipboardFormat(format.name, ClipboardText)) {
            data->setText(QString::fromUtf8(bytes));
            continue;
        }
        const QString mimeType = mimeTypeOf(format.name);
        data->setData(mimeType, bytes);
        if (mimeType == kRtfMime)
            data->setData(kRtfMimeAlias, bytes);
    }
    // The clipboard takes the data over, so it outlives whoever put it there.
    clipboard->setMimeData(data.release());
    return true;
}

std::vector<std::string> QtClipboard::storedFormats() const
{
    const QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData();
    if (data == nullptr)
        return {};
    std::vector<std::string> names;
    // Asked separately because QMimeData can offer text, for example from URLs, without listing
    // "text/plain" among its formats.
    if (data->hasText())
        names.emplace_back(ClipboardText);
    for (const QString& mimeType : data->formats()) {
        std::string name = formatNameOf(mimeType);
        // Several MIME types can map to one name, as both rich text types do; the name is listed
        // once, at its first appearance.
        if (std::none_of(names.begin(), names.end(), [&](const std::string& each) { return each == name; }))
            names.push_back(std::move(name));
    }
    return names;
}

std::optional<std::vector<std::uint8_t>> QtClipboard::load(std::string_view name, std::size_t maxBytes) const
{
    const QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData();
    if (data == nullptr)
        return std::nullopt;
    // Stays empty when the format is absent. A format that is present without content gives an
    // empty vector instead, so callers can tell the two apart.
    std::optional<QByteArray> bytes;
    if (isSameClipboardFormat(name, ClipboardText)) {
        if (data->hasText())
            bytes = data->text().toUtf8();
    } else if (isSameClipboardFormat(name, ClipboardRichText)) {
        bytes = dataOf(*data, {kRtfMime, kRtfMimeAlias});
    } else {
        bytes = dataOf(*data, {mimeTypeOf(name)});
    }
    if (!bytes)
        return std::nullopt;
    // Longer content is cut, not refused: 10 bytes with a limit of 4 give the first 4.
    const auto count = std::min<std::size_t>(maxBytes, static_cast<std::size_t>(bytes->size()));
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes->constData());
    return std::vector<std::uint8_t>(first, first + count);
}

} // namespace platform
