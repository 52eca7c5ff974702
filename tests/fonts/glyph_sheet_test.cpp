// Renders every glyph of the symbol font into one PNG in the build folder, so
// that a person can judge the whole set: each cell shows the glyph large, its
// baseline, the point it is written at, its advance, a note head for scale,
// and its name and code.
#include "symbol_glyphs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <iterator>

namespace {

constexpr int kUnit = 24;                   // pixels per band size
constexpr int kEm = kUnit * 21 / 2;         // the font 10.5 band sizes high
constexpr int kColumns = 10;
constexpr int kCellWidth = 11 * kUnit;
constexpr int kGlyphHeight = 10 * kUnit;
constexpr int kCellHeight = kGlyphHeight + 40;
constexpr int kBaseline = kGlyphHeight / 2;

quint32 glyphIndex(const QRawFont& font, char32_t code)
{
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
    return indexes.size() == 1 ? indexes.front() : 0;
}

void drawCell(QPainter& painter, const QRawFont& font, const SymbolGlyph& glyph, QPoint corner)
{
    const quint32 index = glyphIndex(font, glyph.code);
    const double advance = font.advancesForGlyphIndexes({index}).front().x();
    const QPointF origin(corner.x() + kCellWidth / 2.0, corner.y() + kBaseline);

    painter.setPen(QColor(225, 225, 225));
    painter.drawRect(QRect(corner, QSize(kCellWidth - 1, kCellHeight - 1)));
    // The advance, the baseline and the point the painters write at.
    painter.fillRect(QRectF(origin.x() - advance / 2, corner.y() + 1, advance, kGlyphHeight - 2),
                     QColor(240, 246, 255));
    painter.setPen(QColor(255, 170, 170));
    painter.drawLine(QPointF(corner.x() + 1, origin.y()), QPointF(corner.x() + kCellWidth - 2, origin.y()));
    // A plain note head on a white key for scale, in the cell's corner.
    painter.setPen(QPen(QColor(200, 200, 200), kUnit * 34 / 64.0));
    painter.drawEllipse(QPointF(corner.x() + kCellWidth - 1.6 * kUnit, corner.y() + 1.6 * kUnit), kUnit, kUnit);

    // TrueType outlines fill by the non-zero rule: overlapping strokes add up.
    QPainterPath outline = font.pathForGlyph(index).translated(origin.x() - advance / 2, origin.y());
    outline.setFillRule(Qt::WindingFill);
    painter.fillPath(outline, Qt::black);

    painter.setPen(QColor(0, 120, 255));
    painter.drawLine(origin - QPointF(4, 0), origin + QPointF(4, 0));
    painter.drawLine(origin - QPointF(0, 4), origin + QPointF(0, 4));

    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(12);
    painter.setFont(label);
    painter.setPen(Qt::black);
    const QString title = QStringLiteral("0x%1  %2").arg(static_cast<uint>(glyph.code), 2, 16, QLatin1Char('0'))
                              .arg(QString::fromLatin1(glyph.name));
    painter.drawText(QRect(corner.x() + 4, corner.y() + kGlyphHeight, kCellWidth - 8, 18),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    label.setPixelSize(10);
    painter.setFont(label);
    painter.setPen(QColor(90, 90, 90));
    const QFontMetrics metrics(label);
    painter.drawText(QRect(corner.x() + 4, corner.y() + kGlyphHeight + 18, kCellWidth - 8, 16),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(QString::fromLatin1(glyph.use), Qt::ElideRight, kCellWidth - 8));
}

// Pixels of the glyph's own ink in the glyph area of a cell: the glyph is
// the only thing drawn dark there (the advance, baseline, note head and
// origin marks are light or coloured).
int inkedPixels(const QImage& sheet, QPoint corner)
{
    int inked = 0;
    for (int y = corner.y(); y < corner.y() + kGlyphHeight; ++y) {
        for (int x = corner.x(); x < corner.x() + kCellWidth; ++x) {
            const QColor pixel = sheet.pixelColor(x, y);
            if (pixel.red() < 80 && pixel.green() < 80 && pixel.blue() < 80)
                ++inked;
        }
    }
    return inked;
}

TEST(GlyphSheet, RendersEveryGlyphWithItsNameAndCode)
{
    ASSERT_EQ(registerSymbolFont(), kSymbolFamily);
    const QRawFont font = symbolRawFont(kEm);
    ASSERT_TRUE(font.isValid());

    const int count = static_cast<int>(std::size(kSymbolGlyphs));
    const int rows = (count + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < count; ++i)
            drawCell(painter, font, kSymbolGlyphs[i],
                     QPoint(i % kColumns * kCellWidth, i / kColumns * kCellHeight));
    }

    ASSERT_TRUE(QDir().mkpath(QStringLiteral(TN_GLYPH_SHEET_DIR)));
    const QString path = QStringLiteral(TN_GLYPH_SHEET_DIR "/TirvonSymbols.png");
    ASSERT_TRUE(sheet.save(path));
    const QImage written(path);
    EXPECT_EQ(written.size(), sheet.size());
    EXPECT_GT(QFileInfo(path).size(), 0);
    // Every cell is inked but that of the space, which is blank by design.
    for (int i = 0; i < count; ++i) {
        const QPoint corner(i % kColumns * kCellWidth, i / kColumns * kCellHeight);
        if (kSymbolGlyphs[i].code == U' ')
            EXPECT_EQ(inkedPixels(written, corner), 0);
        else
            EXPECT_GT(inkedPixels(written, corner), 0) << "no ink in the cell of " << kSymbolGlyphs[i].name;
    }
}

} // namespace
