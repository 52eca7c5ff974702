#include "platform/qt_text_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

    QFont ReferenceFont(const FontSpec& spec)
    {
        QFont font(QString::fromStdString(spec.face));
        font.setPixelSize(QtTextMetrics::ReferencePixels);
        font.setWeight(static_cast<QFont::Weight>(spec.weight));
        font.setItalic(spec.italic);
        font.setUnderline(spec.underline);
        font.setStrikeOut(spec.strikeOut);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
        return font;
    }

    std::int32_t Scaled(qreal referenceLength, std::int32_t height)
    {
        return static_cast<std::int32_t>(std::lround(referenceLength * height / QtTextMetrics::ReferencePixels));
    }

} // namespace

TextExtent QtTextMetrics::Measure(const FontSpec& spec, std::string_view text) const
{
    const std::int32_t height = std::abs(spec.height);
    const QFontMetricsF metrics(ReferenceFont(spec));
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {Scaled(metrics.horizontalAdvance(string), height), Scaled(metrics.height(), height)};
}

bool QtTextMetrics::HasGlyph(const FontSpec& spec, char32_t codePoint) const
{
    return QRawFont::fromFont(ReferenceFont(spec)).supportsCharacter(static_cast<uint>(codePoint));
}

} // namespace platform
