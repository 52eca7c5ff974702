/*
 * Draws the palette's small pictures in code instead of loading them from bitmaps. A picture is a
 * Painter, a function that draws on a given QPainter; small factories make them from font glyphs,
 * short texts and strokes, and both() lays one over another. One function per category lists its
 * Painters in item order, and palettePictures() runs them, each on a fresh transparent image.
 * Since Painters do not restore the QPainter's state, each one has to set the pen and brush it
 * depends on.
 */
#include "shell/palette_pictures.h"

#include "model/symbols.h"
#include "shell/palette_items.h"
#include "shell/symbol_font.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace shell {
namespace {

using Painter = std::function<void(QPainter&)>;

constexpr qreal kSize = kPalettePictureSize;
// The symbol font at this size puts a staff band's size at about 5 pixels,
// which keeps marks in their proportion to a note head.
constexpr qreal kGlyphPixelSize = 52;
// In an 18-pixel picture this leaves a margin of 1.5 pixels on each side.
constexpr qreal kInkBox = 15;

// Draws `path` centred in the picture, scaled down to fit the ink box.
void drawCentred(QPainter& painter, QPainterPath path, qreal maxScale = 1.0)
{
    // An empty outline, such as that of a blank, has no size to divide by and draws nothing.
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty())
        return;
    // The smallest factor wins, so proportions are kept: a path 30 wide and 10 high gets min(1,
    // 0.5, 1.5) = 0.5. With the default limit of 1 nothing is enlarged.
    const qreal scale = std::min({maxScale, kInkBox / bounds.width(), kInkBox / bounds.height()});
    // QTransform applies the last call first: the path's centre moves to the origin, is scaled
    // there, and then moves to the middle of the picture.
    QTransform transform;
    transform.translate(kSize / 2, kSize / 2);
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    painter.fillPath(transform.map(path), Qt::black);
}

// Throws when the name is unknown or its row has no first glyph. symbol() calls this while a
// category's list is being built, so a wrong name stops the whole category and not just one
// picture.
char glyphOf(std::string_view symbolName)
{
    const SSymbolRow* row = CTirvonSymbol::FindByName(symbolName);
    if (row == nullptr || row->glyph1 == 0)
        throw std::logic_error("no glyph for the palette symbol " + std::string(symbolName));
    return row->glyph1;
}

// The scale enlarges the font before drawCentred() fits the result: 1.5 gives int(52 * 1.5) = 78
// pixels, still shrunk if it exceeds the ink box. Centring goes by the glyph's own outline, so its
// place relative to the baseline is lost.
Painter glyph(char code, qreal scale = 1.0)
{
    return [code, scale](QPainter& painter) {
        QPainterPath path;
        path.addText(0, 0, symbolFont(static_cast<int>(kGlyphPixelSize * scale)), QString(QChar::fromLatin1(code)));
        drawCentred(painter, path);
    };
}

Painter symbol(std::string_view name, qreal scale = 1.0)
{
    return glyph(glyphOf(name), scale);
}

// A short text of a serif face, 13 pixels unless told; dynamics and tempo
// words in bold italics. Never larger than the ink box.
Painter text(QString words, bool italic = false, bool bold = false, int pixelSize = 13)
{
    return [words = std::move(words), italic, bold, pixelSize](QPainter& painter) {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(pixelSize);
        font.setItalic(italic);
        font.setBold(bold);
        QPainterPath path;
        path.addText(0, 0, font, words);
        drawCentred(painter, path);
    };
}

Painter dynamic(const char* mark)
{
    return text(QString::fromLatin1(mark), true, true);
}

// Sets pen and brush on every run, because an earlier Painter in both() may have left others
// behind. Clearing the brush keeps paths and rectangles unfilled; a `draw` that wants filled dots
// sets the brush itself.
Painter lines(std::function<void(QPainter&)> draw, qreal width = 1.2, Qt::PenStyle style = Qt::SolidLine)
{
    return [draw = std::move(draw), width, style](QPainter& painter) {
        painter.setPen(QPen(Qt::black, width, style, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    };
}

// The second Painter covers the first. Glyphs and texts are each centred on their own, so two of
// them share the same middle.
Painter both(Painter first, Painter second)
{
    return [first = std::move(first), second = std::move(second)](QPainter& painter) {
        first(painter);
        second(painter);
    };
}

// A slur beside a stretch of time: time runs down the page, so slurs bow sideways.
Painter slur(qreal length, qreal width = 1.3)
{
    return lines([length](QPainter& p) {
        // Centres the arc vertically: in an 18-pixel picture a length of 15 runs from y 1.5 to
        // 16.5. The control points at x 13 pull the curve out to x 11.25 at its middle.
        const qreal top = (kSize - length) / 2;
        QPainterPath arc(QPointF(6, top));
        arc.cubicTo(QPointF(13, top + length / 4), QPointF(13, top + length * 3 / 4), QPointF(6, top + length));
        p.drawPath(arc);
    }, width);
}

// A beat line: a short horizontal stroke of the given length.
Painter beatLine(qreal length)
{
    return lines([length](QPainter& p) {
        p.drawLine(QPointF((kSize - length) / 2, 9), QPointF((kSize + length) / 2, 9));
    });
}

// A stem running down with a bend at its end or middle.
Painter bentStem(bool up, bool atMiddle)
{
    return lines([up, atMiddle](QPainter& p) {
        // The stem bends 2 pixels before bendAt. At the end, the bend starts at (7, 13) and goes
        // to (12, 11) when up or (12, 17) when down. At the middle it starts at (7, 7) and goes to
        // (12, 5) or (12, 11), and the stem then runs on to y 16.
        const qreal bendAt = atMiddle ? 9 : 15;
        const qreal bendTo = up ? -4 : 4;
        p.drawLine(QPointF(7, 2), QPointF(7, bendAt - 2));
        p.drawLine(QPointF(7, bendAt - 2), QPointF(7 + 5, bendAt - 2 + bendTo + (up ? 2 : 0)));
        if (atMiddle)
            p.drawLine(QPointF(7, bendAt - 2), QPointF(7, 16));
    });
}

// An arpeggio line with an arrow: `down` gives its direction, `before` puts it
// ahead of the chord (to the left) instead of from it.
Painter arpeggio(bool down, bool before)
{
    return lines([down, before](QPainter& p) {
        // The wave and the dot for the chord swap sides: wave at x 6 and dot at 13 when `before`
        // is set, else 11 and 5.
        const qreal x = before ? 6 : 11;
        QPainterPath wave(QPointF(x, 3));
        // Four arcs of 3 pixels each, bulging right and left in turn, take the wave from y 3 to y
        // 15.
        for (int i = 0; i < 4; ++i)
            wave.quadTo(QPointF(x + (i % 2 == 0 ? 2.5 : -2.5), 4.5 + i * 3), QPointF(x, 6 + i * 3));
        p.drawPath(wave);
        // The arrow head sits just past one end of the wave, at y 16 or 2, and its two strokes run
        // back 3 pixels towards the wave.
        const qreal tip = down ? 16 : 2;
        const qreal back = down ? -3 : 3;
        p.drawLine(QPointF(x, tip), QPointF(x - 2.5, tip + back));
        p.drawLine(QPointF(x, tip), QPointF(x + 2.5, tip + back));
        // Set only now, since drawPath() would have filled the wave with it.
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(before ? 13 : 5, 9), 2, 1.6);
    });
}

// Bar lines run across the page: one thin line, a double line, a thick one.
Painter barLines(bool doubled, bool thickSecond)
{
    return lines([doubled, thickSecond](QPainter& p) {
        p.drawLine(QPointF(2, 7), QPointF(16, 7));
        if (doubled) {
            // Replaces the pen for the second line only; thickSecond has no effect without
            // `doubled`.
            p.setPen(QPen(Qt::black, thickSecond ? 2.6 : 1.2));
            p.drawLine(QPointF(2, 11), QPointF(16, 11));
        }
    });
}

// The dots at y 15 lie below the thick line at y 11; withEnd adds a pair at y 3, above the thin
// line at y 7. The second Painter gets a new 1.2 pen from lines(), so the dots are not outlined
// with the 2.6 pen left by barLines().
Painter repeatSign(bool withEnd)
{
    return both(barLines(true, true), lines([withEnd](QPainter& p) {
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(6, 15), 1.2, 1.2);
        p.drawEllipse(QPointF(12, 15), 1.2, 1.2);
        if (withEnd) {
            p.drawEllipse(QPointF(6, 3), 1.2, 1.2);
            p.drawEllipse(QPointF(12, 3), 1.2, 1.2);
        }
    }));
}

Painter hairpin(bool opening)
{
    return lines([opening](QPainter& p) {
        // Both strokes start at the point, x 3 when opening and 15 when closing, and end 10 pixels
        // apart on the other side.
        const qreal narrow = opening ? 3 : 15;
        const qreal wide = opening ? 15 : 3;
        p.drawLine(QPointF(narrow, 9), QPointF(wide, 4));
        p.drawLine(QPointF(narrow, 9), QPointF(wide, 14));
    });
}

// A note head of the symbol font with a small mark above or below.
Painter graceNote(int placement)
{
    // Placement 0 leaves the bare head, a negative value puts the stroke above it at y 2, a
    // positive one below it at y 16.
    return both(glyph(0x55), lines([placement](QPainter& p) {
        if (placement == 0)
            return;
        const qreal y = placement < 0 ? 2 : 16;
        p.drawLine(QPointF(6, y), QPointF(12, y));
    }));
}

// Here and in the functions that follow, the position in the list is the picture index that
// pictureOfItem() selects. Inserting or removing a picture shifts all later ones and needs the
// count in paletteCategories() changed too: here 10 symbols and 5 fingerings make 15.
std::vector<Painter> noteSymbols()
{
    std::vector<Painter> pictures = {symbol("staccato"), symbol("stac-l"), symbol("tenuto"), symbol("portato-l"),
        symbol("l-accent"), symbol("marcato-l"), symbol("stopped"), symbol("upbow-l"), symbol("downbow-l"),
        symbol("flageolet")};
    for (const char* finger : {"1", "2", "3", "4", "5"})
        pictures.push_back(text(QString::fromLatin1(finger), false, true));
    return pictures;
}

std::vector<Painter> keys()
{
    // The two accidentals are set at 24 pixels instead of 13 so that they fill more of the
    // picture; the ink box still limits them.
    return {symbol("major"), symbol("minor"), symbol("aeolic"), symbol("doric"), symbol("ionic"), symbol("lydic"),
        symbol("mixolydic"), symbol("phrygic"), text(QStringLiteral("\u266F"), false, false, 24),
        text(QStringLiteral("\u266D"), false, false, 24)};
}

std::vector<Painter> pedal()
{
    return {text(QStringLiteral("Ped"), true, true), text(QStringLiteral("*"), false, true), symbol("toe"),
        symbol("heel")};
}

std::vector<Painter> notes()
{
    const char head = glyphOf("t-note");
    // The first and third pictures use the same glyph at different font sizes, so they differ only
    // as far as the ink box lets the larger one grow.
    return {glyph(head), symbol("t-small"), glyph(head, 1.5),
        both(glyph(head), lines([](QPainter& p) { p.drawLine(QPointF(2, 9), QPointF(16, 9)); })), graceNote(0),
        graceNote(-1), graceNote(1), symbol("t-dot"), symbol("t-stop")};
}

std::vector<Painter> accordion()
{
    std::vector<Painter> pictures;
    for (const char* row : {"acc-0", "acc-1", "acc-2", "acc-3", "acc-4", "acc-5", "acc-6"})
        pictures.push_back(symbol(row));
    // The symbol forms sit in a frame, so the two kinds can be told apart.
    for (const char* row : {"acc-0", "acc-1", "acc-2", "acc-3", "acc-4", "acc-5", "acc-6"})
        pictures.push_back(both(symbol(row), lines([](QPainter& p) { p.drawRect(QRectF(1.5, 1.5, 15, 15)); }, 0.8)));
    return pictures;
}

std::vector<Painter> dynamics()
{
    std::vector<Painter> pictures;
    for (const char* mark : {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff", "sf", "cresc", "dim"})
        pictures.push_back(dynamic(mark));
    pictures.push_back(hairpin(true));
    pictures.push_back(hairpin(false));
    return pictures;
}

std::vector<Painter> tempi()
{
    return {text(QStringLiteral("\u2669="), false, true)};
}

std::vector<Painter> instructions()
{
    std::vector<Painter> pictures;
    for (const char* words : {"I", "II", "cf", "8va", "8vb", "15", "15b", "loco", "3", "sim"})
        pictures.push_back(text(QString::fromLatin1(words), true));
    return pictures;
}

std::vector<Painter> ornaments()
{
    return {symbol("pralltriller4"), symbol("pralltriller3"), both(glyph(0x55), symbol("slideu-tr3")),
        both(glyph(0x55), symbol("slided-tr3")), symbol("turn"),
        both(slur(12, 1.0), lines([](QPainter& p) {
            // lines() has cleared the brush, so it is set here to fill the note head beside the
            // slur.
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(4, 4), 1.8, 1.4);
        }))};
}

std::vector<Painter> measureSymbols()
{
    return {symbol("fermato-l"), symbol("phrase"), symbol("marcato-l"), symbol("comma"), barLines(true, false),
        repeatSign(true), repeatSign(false), text(QStringLiteral("1."), false, true),
        text(QStringLiteral("2."), false, true),
        lines([](QPainter& p) { p.drawLine(QPointF(2, 9), QPointF(16, 9)); }, 3.0), both(barLines(false, false),
            lines([](QPainter& p) {
                // Overrides the pen set by lines() to make this second line thick, like the second
                // line in barLines().
                p.setPen(QPen(Qt::black, 3));
                p.drawLine(QPointF(2, 12), QPointF(16, 12));
            })),
        symbol("segno"), symbol("coda"),
        lines([](QPainter& p) {
            // An arrow that runs right, down and back to the left; the last two strokes form its
            // head at (5, 13).
            p.drawLine(QPointF(3, 4), QPointF(14, 4));
            p.drawLine(QPointF(14, 4), QPointF(14, 13));
            p.drawLine(QPointF(14, 13), QPointF(5, 13));
            p.drawLine(QPointF(5, 13), QPointF(8, 10));
            p.drawLine(QPointF(5, 13), QPointF(8, 16));
        }),
        lines([](QPainter& p) { p.drawRect(QRectF(4, 2, 10, 14)); })};
}

std::vector<Painter> linesAndSlurs()
{
    // The first slur has the length of the fourth and differs only in its heavier line.
    return {slur(15, 1.6), slur(6), slur(10), slur(15),
        lines([](QPainter& p) { p.drawLine(QPointF(3, 15), QPointF(15, 3)); }),
        lines([](QPainter& p) { p.drawLine(QPointF(3, 15), QPointF(15, 3)); }, 1.2, Qt::DashLine), beatLine(5),
        beatLine(9), beatLine(14),
        both(beatLine(12), lines([](QPainter& p) {
            p.drawLine(QPointF(6, 5), QPointF(12, 13));
            p.drawLine(QPointF(12, 5), QPointF(6, 13));
        })),
        lines([](QPainter& p) {
            p.drawLine(QPointF(3, 6), QPointF(3, 3));
            p.drawLine(QPointF(3, 3), QPointF(15, 3));
            p.drawLine(QPointF(15, 3), QPointF(15, 6));
        }, 1.6)};
}

std::vector<Painter> stemShapes()
{
    // The arpeggio arguments are `down`, then `before`: the order shown is up before the chord,
    // down from it, down before it, up from it.
    return {bentStem(true, false), bentStem(true, true), bentStem(false, false), bentStem(false, true),
        lines([](QPainter& p) { p.drawLine(QPointF(7, 5), QPointF(7, 12)); }), arpeggio(false, true),
        arpeggio(true, false), arpeggio(true, true), arpeggio(false, false)};
}

// The pictures of each category, in the order of paletteCategories().
constexpr std::array kCategoryPainters = {noteSymbols, keys, pedal, notes, accordion, dynamics, tempi, instructions,
    ornaments, measureSymbols, linesAndSlurs, stemShapes};

// Builds the category's list anew on each call. The index is checked against the table of
// functions, and one outside it throws instead of returning an empty list.
std::vector<Painter> paintersOf(int categoryIndex)
{
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(kCategoryPainters.size()))
        throw std::out_of_range("no palette category " + std::to_string(categoryIndex));
    return kCategoryPainters[static_cast<std::size_t>(categoryIndex)]();
}

} // namespace

// Gives one image per Painter, in list order. Nothing is cached, so each call draws again, and the
// exceptions of paintersOf() and glyphOf() pass through to the caller. Text and glyphs need Qt's
// font system, so a QGuiApplication must exist.
std::vector<QImage> palettePictures(int categoryIndex)
{
    std::vector<QImage> pictures;
    for (const Painter& paint : paintersOf(categoryIndex)) {
        QImage image(kPalettePictureSize, kPalettePictureSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before anything is drawn.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        // Painting has to end before the image is moved into the list, as the painter still refers
        // to it.
        painter.end();
        pictures.push_back(std::move(image));
    }
    return pictures;
}

} // namespace shell
