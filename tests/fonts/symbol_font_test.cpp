// The symbol font as the painters use it: found by its family name, a glyph
// for every character they draw, a cell as high as the em, and each glyph's
// ink where the head geometry and the placement boxes expect it.
//
// Geometry is checked at 672 pixels, the font of a staff band of size 64
// (10.5 band sizes high), so that one pixel is one page unit and the numbers
// of the note geometry apply unchanged.
#include "symbol_glyphs.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kBandSize = 64;
constexpr int kBandFontHeight = 672; // 10.5 band sizes
constexpr double kTolerance = 1.5;   // pixels: rounding of outlines to font units

quint32 glyphIndex(const QRawFont& font, char32_t code)
{
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
    return indexes.size() == 1 ? indexes.front() : 0;
}

// Ink box in pixels, y growing downwards, origin at the baseline's start.
QRectF inkBox(const QRawFont& font, char32_t code)
{
    return font.pathForGlyph(glyphIndex(font, code)).boundingRect();
}

double advance(const QRawFont& font, char32_t code)
{
    const QList<QPointF> advances = font.advancesForGlyphIndexes({glyphIndex(font, code)});
    return advances.front().x();
}

// Ink box relative to the point the glyph is written at with centred,
// baseline-aligned text.
QRectF placedInk(const QRawFont& font, char32_t code)
{
    return inkBox(font, code).translated(-advance(font, code) / 2, 0);
}

std::string describe(char32_t code)
{
    for (const SymbolGlyph& glyph : kSymbolGlyphs)
        if (glyph.code == code)
            return std::string(glyph.name) + " (" + glyph.use + ")";
    return "code " + std::to_string(code);
}

const SymbolGlyph* findGlyph(char32_t code)
{
    const auto it = std::find_if(std::begin(kSymbolGlyphs), std::end(kSymbolGlyphs),
                                 [code](const SymbolGlyph& g) { return g.code == code; });
    return it == std::end(kSymbolGlyphs) ? nullptr : &*it;
}

void expectInside(const QRectF& ink, const QRectF& box, const std::string& what)
{
    EXPECT_GE(ink.left(), box.left() - kTolerance) << what;
    EXPECT_LE(ink.right(), box.right() + kTolerance) << what;
    EXPECT_GE(ink.top(), box.top() - kTolerance) << what;
    EXPECT_LE(ink.bottom(), box.bottom() + kTolerance) << what;
}

// The square the note geometry gives a head: two band sizes each side of the
// head's centre, which stands one band size below the tick's line (white key,
// side 0) or above it (black key, side 1).
QRectF noteSquare(int side)
{
    const int centre = side == 0 ? kBandSize : -kBandSize;
    return QRectF(QPointF(-2 * kBandSize, centre - 2 * kBandSize),
                  QPointF(2 * kBandSize, centre + 2 * kBandSize));
}

class SymbolFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { family_ = registerSymbolFont(); }

    static QString family_;
    QRawFont font_ = symbolRawFont(kBandFontHeight);
};

QString SymbolFontTest::family_;

TEST_F(SymbolFontTest, RegistersUnderItsFamilyName)
{
    ASSERT_EQ(family_, kSymbolFamily);
    QFont font(kSymbolFamily);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), kSymbolFamily) << "the font database substituted another family";
    EXPECT_EQ(info.styleName(), QStringLiteral("Regular"));
    EXPECT_TRUE(font_.isValid());
    EXPECT_EQ(font_.familyName(), kSymbolFamily);
}

TEST_F(SymbolFontTest, HasAGlyphForEveryCodeThePaintersDraw)
{
    ASSERT_EQ(family_, kSymbolFamily);
    QFont font(kSymbolFamily);
    font.setPixelSize(kBandFontHeight);
    const QFontMetrics metrics(font);
    for (const SymbolGlyph& glyph : kSymbolGlyphs) {
        SCOPED_TRACE(describe(glyph.code));
        EXPECT_TRUE(metrics.inFontUcs4(glyph.code));
        const quint32 index = glyphIndex(font_, glyph.code);
        EXPECT_NE(index, 0u) << "drawn as .notdef";
        EXPECT_EQ(font_.pathForGlyph(index).isEmpty(), glyph.code == U' ');
    }
    for (const SymbolRow& row : kSymbolRows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(findGlyph(row.glyph1), nullptr);
        if (row.glyph2 != 0) {
            EXPECT_NE(findGlyph(row.glyph2), nullptr);
        }
    }
    EXPECT_FALSE(font_.pathForGlyph(0).isEmpty()) << ".notdef has a shape of its own";
}

TEST_F(SymbolFontTest, CellHeightIsTheEmWithTheBaselineHalfwayUp)
{
    // The painters size the font by cell height and centre a glyph's measured
    // box on the baseline; band fonts and the larger default symbol font.
    for (const int pixels : {kBandFontHeight, 832, 210}) {
        SCOPED_TRACE(pixels);
        const QRawFont raw = symbolRawFont(pixels);
        EXPECT_NEAR(raw.ascent() + raw.descent(), pixels, 0.5);
        EXPECT_NEAR(raw.ascent(), raw.descent(), 0.5);
        EXPECT_NEAR(raw.leading(), 0.0, 0.5);
        QFont font(kSymbolFamily);
        font.setPixelSize(pixels);
        EXPECT_NEAR(QFontMetrics(font).height(), pixels, 1);
    }
}

TEST_F(SymbolFontTest, InkIsCentredOnTheAdvanceAndInsideTheCell)
{
    for (const SymbolGlyph& glyph : kSymbolGlyphs) {
        if (glyph.code == U' ')
            continue;
        SCOPED_TRACE(describe(glyph.code));
        const QRectF ink = inkBox(font_, glyph.code);
        const double width = advance(font_, glyph.code);
        EXPECT_NEAR(ink.left(), width - ink.right(), kTolerance) << "side bearings differ";
        EXPECT_GT(ink.left(), 0.0);
        EXPECT_GE(ink.top(), -font_.ascent());
        EXPECT_LE(ink.bottom(), font_.descent());
    }
}

// The head geometry of the anti-aliased painter at band size 64 and a
// symbol-size percentage of 100.
struct HeadGeometry {
    char32_t code;
    double factor;
    bool centred;
    bool filled;
};

constexpr HeadGeometry kHeads[] = {
    {U'Q', 1.4, false, false}, {U'R', 1.4, false, true},       {U'T', 0.7, true, false},
    {U'U', 0.7, true, true},   {U'o', 1.015625, false, false}, {U'p', 1.0, false, true},
    {U'q', 0.7, false, false}, {U'r', 0.7, false, true},       {U't', 1.0, true, false},
    {U'u', 1.0, true, true},
};

// The painted head: its rectangle widened by half the outline width, or -1
// as width for the heads outlined with the stem pen.
QRectF paintedHead(const HeadGeometry& head, int& lineWidth)
{
    const double d = kBandSize * head.factor;
    const bool normal = head.code == U'o' || head.code == U'p';
    const int e = normal ? std::max(static_cast<int>(2 * d + 0.5), 2)
                         : 2 * std::max(static_cast<int>(d + 0.5), 1);
    const int left = -e / 2;
    int top = head.centred ? -e / 2 : head.filled ? -e : 0;
    if (head.code == U'R')
        top += static_cast<int>(kBandSize * 0.234375 + 0.5);
    lineWidth = -1;
    if (head.code == U'R')
        lineWidth = 1;
    if (normal || head.code == U'Q')
        lineWidth = std::max(static_cast<int>((head.filled ? 30 : 34) * 0.015625 * kBandSize + 0.5), 1);
    const int h = lineWidth > 0 ? lineWidth / 2 : 0;
    return QRectF(left - h, top - h, e + 2 * h, e + 2 * h);
}

TEST_F(SymbolFontTest, HeadGlyphsCoverThePaintedHeads)
{
    for (const HeadGeometry& head : kHeads) {
        SCOPED_TRACE(describe(head.code));
        ASSERT_EQ(findGlyph(head.code)->placement, Placement::HeadGlyph);
        int lineWidth = 0;
        const QRectF painted = paintedHead(head, lineWidth);
        const QRectF ink = placedInk(font_, head.code);
        if (lineWidth > 0) {
            EXPECT_NEAR(ink.left(), painted.left(), kTolerance);
            EXPECT_NEAR(ink.right(), painted.right(), kTolerance);
            EXPECT_NEAR(ink.top(), painted.top(), kTolerance);
            EXPECT_NEAR(ink.bottom(), painted.bottom(), kTolerance);
        } else {
            // Outlined with the stem pen: same centre, about a pen wider.
            EXPECT_NEAR(ink.center().x(), painted.center().x(), kTolerance);
            EXPECT_NEAR(ink.center().y(), painted.center().y(), kTolerance);
            EXPECT_GE(ink.width(), painted.width());
            EXPECT_LE(ink.width(), painted.width() + kBandSize / 2);
        }
    }
}

TEST_F(SymbolFontTest, NoteMarksSitInTheirBoxes)
{
    // Continuation dot: the white-key square from a third down to a fifth up.
    // End mark: the black-key square from a fifth down to 11 units above the
    // tick's line. Accordion rows: the square of the head they stand for.
    const QRectF white = noteSquare(0);
    const QRectF black = noteSquare(1);
    const double h = white.height();
    const QRectF dotBox(QPointF(white.left(), white.top() + std::trunc(h / 3)),
                        QPointF(white.right(), white.bottom() - std::trunc(h / 5)));
    const QRectF endBox(QPointF(black.left(), black.top() + std::trunc(h / 5)),
                        QPointF(black.right(), -11));
    for (const SymbolGlyph& glyph : kSymbolGlyphs) {
        SCOPED_TRACE(describe(glyph.code));
        const QRectF ink = placedInk(font_, glyph.code);
        switch (glyph.placement) {
        case Placement::ContinuationDot: expectInside(ink, dotBox, "continuation dot box"); break;
        case Placement::EndMark: expectInside(ink, endBox, "end mark box"); break;
        case Placement::RowAbove: expectInside(ink, black, "head square above the line"); break;
        case Placement::RowBelow: expectInside(ink, white, "head square below the line"); break;
        case Placement::Centred: EXPECT_NEAR(ink.center().y(), 0.0, kTolerance); break;
        default: break;
        }
    }
}

TEST_F(SymbolFontTest, SymbolGlyphsLieInTheirGlyphBoxes)
{
    // The symbol builder measures a glyph as advance by cell height, scales
    // the height by the row's size and centres the box on the reference
    // point, where the painter writes the glyph.
    for (const SymbolRow& row : kSymbolRows) {
        for (const char32_t glyph : {row.glyph1, row.glyph2}) {
            if (glyph == 0)
                continue;
            SCOPED_TRACE(std::string(row.name) + ": " + describe(glyph));
            const int w = static_cast<int>(std::lround(advance(font_, glyph)));
            const int height = kBandFontHeight * row.sizePercent / 100;
            const QRectF box(QPointF(-w / 2, -height / 2), QPointF(w / 2, height / 2));
            expectInside(placedInk(font_, glyph), box, "glyph box");
        }
    }
}

TEST_F(SymbolFontTest, RepeatDotsClearTheBarLine)
{
    // The bar painter writes the dots of a repeat's end on the bar line and
    // those of its start 100 units below it, with the default symbol font of
    // a band of size 64 (13 band sizes high).
    const QRawFont raw = symbolRawFont(13 * kBandSize);
    const QRectF before = inkBox(raw, U':');
    const QRectF after = inkBox(raw, U';').translated(0, 100);
    EXPECT_LT(before.bottom(), -kBandSize / 2) << "dots before the bar touch it";
    EXPECT_GT(after.top(), kBandSize / 2) << "dots after the bar touch it";
    EXPECT_NEAR(-before.center().y(), after.center().y(), kBandSize / 2) << "dots stand unevenly";
}

} // namespace
