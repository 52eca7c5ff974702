/*
 * Measures text at one fixed reference size and scales the lengths to the height wanted, so a
 * text's proportions stay the same at each size. Measure and HasGlyph build their font the same
 * way.
 */
#include "platform/qt_text_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

    QFont ReferenceFont(const FontSpec& wanted)
    {
        QFont font(QString::fromStdString(wanted.face));
        font.setPixelSize(QtTextMetrics::ReferencePixels);
        font.setWeight(static_cast<QFont::Weight>(wanted.weight));
        font.setItalic(wanted.italic);
        font.setUnderline(wanted.underline);
        font.setStrikeOut(wanted.strikeOut);
        font.setHintingPreference(QFont::PreferNoHinting);
        // Without kerning, a character's advance does not depend on its neighbour.
        font.setKerning(false);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
        return font;
    }

    // Rounds to the nearest unit: half of ReferencePixels at height 25 is 12.5 and gives 13.
    std::int32_t Scaled(qreal referenceLength, std::int32_t height)
    {
        return static_cast<std::int32_t>(std::lround(referenceLength * height / QtTextMetrics::ReferencePixels));
    }

} // namespace

TextExtent QtTextMetrics::Measure(const FontSpec& wanted, std::string_view text) const
{
    // Only the magnitude of the height counts: -12 and 12 measure alike.
    const std::int32_t height = std::abs(wanted.height);
    const QFontMetricsF metrics(ReferenceFont(wanted));
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {Scaled(metrics.horizontalAdvance(string), height), Scaled(metrics.height(), height)};
}

bool QtTextMetrics::HasGlyph(const FontSpec& wanted, char32_t codePoint) const
{
    // Asks the one font that was matched; a character Qt would draw from a fallback font counts as
    // missing.
    return QRawFont::fromFont(ReferenceFont(wanted)).supportsCharacter(static_cast<uint>(codePoint));
}

} // namespace platform
