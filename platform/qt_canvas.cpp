/*
 * Draws pages, measured in page units, through a QPainter on a screen, image, printer, PDF or SVG.
 * The canvas puts the page transform on the painter when it is made and takes it off when it is
 * destroyed, so it must end before the painter does. Pen and brush go to the painter as soon as
 * they are set, while font, text colour, alignment and background wait in state_ until text is
 * drawn. Save and Restore move state_ and the painter together. The page functions at the end set
 * up a device, begin a painter and lend a canvas to the caller's paint function.
 */
#include "platform/qt_canvas.h"

#include "platform/qt_rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace platform {

namespace {

QColor ToQColor(ColorRef c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QPointF ToQPoint(CanvasPoint p)
{
    return QPointF(p.x, p.y);
}

// Works from the normalized rectangle, so that the corner and size given to Qt belong together
// when the edges come in reverse order.
QRectF ToQRect(const CanvasRect& r)
{
    const CanvasRect n = r.Normalized();
    return QRectF(n.left, n.top, n.Width(), n.Height());
}

QPolygonF ToPolygon(std::span<const CanvasPoint> points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const CanvasPoint& p : points)
        polygon << ToQPoint(p);
    return polygon;
}

QFont MakeQFont(const FontSpec& wanted)
{
    QFont font(QString::fromStdString(wanted.face));
    // The sign of the height is dropped, so -12 and 12 give the same font, and 0 becomes 1 because
    // Qt refuses a pixel size of 0. These pixels are page units, which the painter's transform
    // scales.
    font.setPixelSize(std::max(1, std::abs(wanted.height)));
    // Weight 0 means normal, 400; others are held to Qt's usual range, so 50 becomes 100 and 1000
    // becomes 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(wanted.weight == 0 ? 400 : wanted.weight, 100, 900)));
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    // Metrics must not follow the device's pixel grid: text is measured in
    // page units and drawn scaled.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

// QFont and its metrics are costly to make; a page uses a handful of fonts.
struct QtFontCache {
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };
    // Entries are held by pointer so that a reference from Get stays valid when a later font makes
    // the vector grow.
    std::vector<std::pair<FontSpec, std::unique_ptr<Entry>>> entries;

    const Entry& Get(const FontSpec& wanted)
    {
        for (const auto& [key, entry] : entries)
            if (key == wanted)
                return *entry;
        QFont font = MakeQFont(wanted);
        entries.emplace_back(wanted, std::make_unique<Entry>(Entry{font, QFontMetricsF(font)}));
        return *entries.back().second;
    }
};

QtCanvas::QtCanvas(QPainter& painter, CanvasTarget target, const PageTransform& transform)
    : painter_(painter)
    , target_(target)
    , transform_(transform)
    , fonts_(std::make_unique<QtFontCache>())
{
    // Paired with the last restore in the destructor, which hands the painter back as it came.
    painter_.save();
    QTransform t;
    t.translate(transform.originX, transform.originY);
    t.scale(transform.scaleX, transform.scaleY);
    // Combined with the transform already on the painter, not put in its place. A page x is scaled
    // first and then moved: with origin 10 and scale 0.5, 100 lands at 60.
    painter_.setWorldTransform(t, true);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // The painter may still carry another pen and brush; these two calls make it agree with state_
    // from the start.
    ApplyPen();
    ApplyBrush();
}

QtCanvas::~QtCanvas()
{
    // Undoes any Save left open, so that the restore below meets the constructor's own save.
    while (!saved_.empty()) {
        saved_.pop_back();
        painter_.restore();
    }
    painter_.restore();
}

void QtCanvas::Save()
{
    saved_.push_back(state_);
    painter_.save();
}

void QtCanvas::Restore()
{
    // One restore too many would take off the page transform saved in the constructor, so an
    // unmatched call throws before it touches the painter.
    if (saved_.empty())
        throw std::logic_error("QtCanvas::Restore without Save");
    // Pen and brush need no new Apply call, since the painter's restore brings back its own
    // copies.
    state_ = saved_.back();
    saved_.pop_back();
    painter_.restore();
}

void QtCanvas::SetPen(const PenSpec& pen)
{
    state_.pen = pen;
    ApplyPen();
}

void QtCanvas::SetBrush(const BrushSpec& brush)
{
    state_.brush = brush;
    ApplyBrush();
}

void QtCanvas::SetFont(const FontSpec& font)
{
    state_.font = font;
}

void QtCanvas::SetOpaqueBackground(bool opaque, ColorRef color)
{
    state_.opaque = opaque;
    state_.background = color;
}

void QtCanvas::SetRasterOp(RasterOp op)
{
    // Only raster devices combine with what lies below; vector output keeps
    // plain drawing.
    const bool raster = target_ == CanvasTarget::Screen || target_ == CanvasTarget::Image;
    // The mode is kept by the painter and not in state_, yet Save and Restore cover it. With the
    // xor operation, drawing the same shape twice gives back the pixels that were there before.
    painter_.setCompositionMode(op == RasterOp::NotXorPen && raster ? QPainter::RasterOp_NotSourceXorDestination
                                                                   : QPainter::CompositionMode_SourceOver);
}

void QtCanvas::SetAntiAliasing(bool on)
{
    painter_.setRenderHint(QPainter::Antialiasing, on);
}

void QtCanvas::ApplyPen()
{
    const PenSpec& wanted = state_.pen;
    if (wanted.style == PenStyle::Null) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(wanted.color));
    pen.setWidthF(std::abs(wanted.width));
    // Width 0 gives a hairline, one device pixel wide at any scale; other widths grow with the
    // page.
    pen.setCosmetic(wanted.width == 0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    if (wanted.dashOn > 0 && wanted.dashOff > 0) {
        // Qt counts dash lengths in pen widths, so lengths in page units are divided by the width:
        // width 20 with 60 on and 40 off becomes 3 and 2. The minimum of 1 keeps a hairline from
        // dividing by zero.
        const double unit = std::max(1, std::abs(wanted.width));
        pen.setDashPattern({wanted.dashOn / unit, wanted.dashOff / unit});
        // Round caps would lengthen each dash by half the pen width at both ends and close up the
        // gaps.
        pen.setCapStyle(Qt::FlatCap);
    } else {
        switch (wanted.style) {
        case PenStyle::Dash: pen.setStyle(Qt::DashLine); break;
        case PenStyle::Dot: pen.setStyle(Qt::DotLine); break;
        case PenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
        case PenStyle::Solid:
        case PenStyle::Null: break;
        }
    }
    painter_.setPen(pen);
}

void QtCanvas::ApplyBrush()
{
    if (state_.brush.null)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(ToQColor(state_.brush.color));
}

void QtCanvas::DrawLine(CanvasPoint from, CanvasPoint to)
{
    painter_.drawLine(ToQPoint(from), ToQPoint(to));
}

void QtCanvas::DrawPolyline(std::span<const CanvasPoint> points)
{
    painter_.drawPolyline(ToPolygon(points));
}

void QtCanvas::DrawPolygon(std::span<const CanvasPoint> points, FillRule rule)
{
    painter_.drawPolygon(ToPolygon(points), rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

bool QtCanvas::DrawBezier(std::span<const CanvasPoint> points)
{
    // A curve is a start point and three more points per segment, so 4, 7 or 10 points are
    // accepted. Other counts draw nothing and return false.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return false;
    QPainterPath path(ToQPoint(points[0]));
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(ToQPoint(points[i]), ToQPoint(points[i + 1]), ToQPoint(points[i + 2]));
    // Strokes with the pen alone; drawPath would also fill the curve with the current brush.
    painter_.strokePath(path, painter_.pen());
    return true;
}

void QtCanvas::DrawEllipse(const CanvasRect& rect)
{
    painter_.drawEllipse(ToQRect(rect));
}

void QtCanvas::DrawRectangle(const CanvasRect& rect)
{
    painter_.drawRect(ToQRect(rect));
}

void QtCanvas::FillRect(const CanvasRect& rect, ColorRef color)
{
    painter_.fillRect(ToQRect(rect), ToQColor(color));
}

namespace {

// The offset from the alignment point to the start of the baseline.
QPointF AlignmentOffset(unsigned align, double width, const QFontMetricsF& metrics)
{
    // The two lowest bits choose the horizontal place. For a width of 100, centre gives -50, right
    // gives -100 and left gives 0.
    double dx = 0;
    if ((align & 3) == AlignCenter)
        dx = -width / 2;
    else if ((align & 3) == AlignRight)
        dx = -width;
    // Qt draws text from its baseline and y grows downwards. Top alignment therefore moves down by
    // the ascent, bottom alignment moves up by the descent, and baseline alignment stays put.
    double dy = metrics.ascent();
    if (align & AlignBaseline)
        dy = 0;
    else if (align & AlignBottom)
        dy = -metrics.descent();
    return {dx, dy};
}

} // namespace

void QtCanvas::DrawText(CanvasPoint at, std::string_view text)
{
    const auto& entry = fonts_->Get(state_.font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const double width = entry.metrics.horizontalAdvance(string);
    const QPointF offset = AlignmentOffset(state_.align, width, entry.metrics);
    painter_.save();
    // With the origin at the alignment point, the rotation turns the text about that point, and
    // the offset then runs along the turned baseline.
    painter_.translate(ToQPoint(at));
    // Escapement is in tenths of a degree counter-clockwise, while Qt turns clockwise: 900 becomes
    // -90, text reading upwards.
    if (state_.font.escapement != 0)
        painter_.rotate(-state_.font.escapement / 10.0);
    // Filled after the rotation and before the text, so the box turns with the text and lies under
    // it.
    if (state_.opaque)
        painter_.fillRect(QRectF(offset.x(), offset.y() - entry.metrics.ascent(), width, entry.metrics.height()),
            ToQColor(state_.background));
    painter_.setFont(entry.font);
    painter_.setPen(ToQColor(state_.textColor));
    painter_.drawText(offset, string);
    painter_.restore();
}

void QtCanvas::DrawTextBox(const CanvasRect& rect, std::string_view text, unsigned flags)
{
    // Text too large for the box runs past its edges instead of being cut off.
    int qtFlags = Qt::TextDontClip;
    if ((flags & 3) == BoxCenter)
        qtFlags |= Qt::AlignHCenter;
    else if ((flags & 3) == BoxRight)
        qtFlags |= Qt::AlignRight;
    else
        qtFlags |= Qt::AlignLeft;
    // Vertical centring applies to single-line text; without that flag the text starts at the top
    // and BoxVCenter is ignored.
    if (flags & BoxSingleLine)
        qtFlags |= Qt::TextSingleLine | ((flags & BoxVCenter) ? Qt::AlignVCenter : Qt::AlignTop);
    else
        qtFlags |= Qt::AlignTop;
    const auto& entry = fonts_->Get(state_.font);
    painter_.save();
    painter_.setFont(entry.font);
    painter_.setPen(ToQColor(state_.textColor));
    painter_.drawText(ToQRect(rect), qtFlags, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.restore();
}

namespace {

// Glyph outlines are costly to make (shaping and the font's own programs);
// a page draws the same few symbols hundreds of times, so their paths are
// kept, at the origin, for the life of the process. User-interface thread
// only; the cache starts afresh when it grows beyond its bound.
struct SGlyphPath {
    QPainterPath path;
    double advance = 0;
};

// The reference points into the cache and lasts until the cache is cleared, which a later call may
// do, so use it before asking for another path.
const SGlyphPath& GlyphPathOf(const FontSpec& wanted, const QFont& font, const QFontMetricsF& metrics,
    std::string_view text)
{
    static std::map<std::pair<std::string, std::string>, SGlyphPath> cache;
    constexpr std::size_t kMaxEntries = 4096;
    std::string key = wanted.face;
    // The separator keeps neighbouring fields apart: without it, face "A1" at height 2 and face
    // "A" at height 12 would begin alike.
    key += '\x1f' + std::to_string(wanted.height) + '\x1f' + std::to_string(wanted.weight) + (wanted.italic ? "i" : "")
        + std::to_string(wanted.escapement);
    auto found = cache.find({key, std::string(text)});
    if (found != cache.end())
        return found->second;
    // Cleared before the new path goes in, so the reference returned below is not affected.
    if (cache.size() >= kMaxEntries)
        cache.clear();
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    SGlyphPath glyphs;
    glyphs.path.addText(QPointF(0, 0), font, string);
    // Parts of a glyph may overlap; the winding rule keeps the overlap filled where the odd-even
    // rule would leave a hole.
    glyphs.path.setFillRule(Qt::WindingFill);
    glyphs.advance = metrics.horizontalAdvance(string);
    return cache.emplace(std::pair{std::move(key), std::string(text)}, std::move(glyphs)).first->second;
}

} // namespace

void QtCanvas::DrawGlyphs(CanvasPoint at, std::string_view text)
{
    const auto& entry = fonts_->Get(state_.font);
    const SGlyphPath& glyphs = GlyphPathOf(state_.font, entry.font, entry.metrics, text);
    const QPointF offset = AlignmentOffset(state_.align, glyphs.advance, entry.metrics);
    painter_.save();
    // The cached path starts at the origin, so moving the painter lets one path serve every
    // position and alignment.
    painter_.translate(ToQPoint(at) + offset);
    painter_.fillPath(glyphs.path, ToQColor(state_.textColor));
    painter_.restore();
}

TextExtent QtCanvas::MeasureText(std::string_view text)
{
    const auto& entry = fonts_->Get(state_.font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Taken from the font at its page-unit size, not from the painter, so the result does not
    // change with zoom or device. Both values are rounded to the nearest whole unit.
    return {static_cast<std::int32_t>(std::lround(entry.metrics.horizontalAdvance(string))),
        static_cast<std::int32_t>(std::lround(entry.metrics.height()))};
}

FontMetrics QtCanvas::GetFontMetrics()
{
    const auto& entry = fonts_->Get(state_.font);
    const auto ascent = static_cast<std::int32_t>(std::lround(entry.metrics.ascent()));
    const auto descent = static_cast<std::int32_t>(std::lround(entry.metrics.descent()));
    // The height is the sum of the rounded parts, so the three values agree: 10.4 and 3.4 give 10,
    // 3 and 13, though 13.8 alone would round to 14.
    return {ascent, descent, ascent + descent};
}

bool QtCanvas::HasGlyph(char32_t character)
{
    return fonts_->Get(state_.font).metrics.inFontUcs4(character);
}

void QtCanvas::DrawRichText(const CanvasRect& rect, const rtf::Document& text, std::optional<ColorRef> background)
{
    const CanvasRect r = rect.Normalized();
    if (background)
        FillRect(r, *background);
    // An inch is 2540 page units or 1440 twips, the unit of RTF, so the factor is about 1.76: 720
    // twips become 1270 units.
    const auto document = MakeTextDocument(text, 2540.0 / 1440.0);
    // Lines wrap at the width of the rectangle. Its height sets no limit, so long text runs on
    // below it.
    document->setTextWidth(r.Width());
    painter_.save();
    painter_.translate(r.left, r.top);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own takes the palette's; fixing it to black keeps a dark
    // desktop theme off the page.
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&painter_, context);
    painter_.restore();
}

void QtCanvas::IntersectClipRect(const CanvasRect& rect)
{
    // The first clip is set as it is and later ones narrow it. The area grows again when Restore
    // brings back an earlier clip.
    painter_.setClipRect(ToQRect(rect), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtCanvas::IntersectClipEllipse(const CanvasRect& rect)
{
    QPainterPath path;
    path.addEllipse(ToQRect(rect));
    painter_.setClipPath(path, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

bool QtCanvas::IsRectVisible(const CanvasRect& rect) const
{
    // Qt counts a rectangle without width or height as meeting nothing. One unit more on each side
    // gives a flat line an area: height 0 becomes 2.
    const QRectF r = ToQRect(rect).adjusted(-1, -1, 1, 1);
    const QRectF device = painter_.worldTransform().mapRect(r);
    const QPaintDevice* target = painter_.device();
    // The device's size is in its own units, so this test uses the transformed rectangle, while
    // the clip test below stays in page units.
    if (target && !device.intersects(QRectF(0, 0, target->width(), target->height())))
        return false;
    // Compares with the box around the clip, so a rectangle in the corner beside an elliptical
    // clip still counts as visible.
    return !painter_.hasClipping() || painter_.clipBoundingRect().intersects(r);
}

QtTextMetrics::QtTextMetrics() : fonts_(std::make_unique<QtFontCache>()) {}

QtTextMetrics::~QtTextMetrics() = default;

// Measures without a painter, with the same fonts and rounding as QtCanvas::MeasureText, so a
// layout made here fits what the canvas draws.
TextExtent QtTextMetrics::Measure(const FontSpec& font, std::string_view text) const
{
    const QFontMetricsF& metrics = fonts_->Get(font).metrics;
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {static_cast<std::int32_t>(std::lround(metrics.horizontalAdvance(string))),
        static_cast<std::int32_t>(std::lround(metrics.height()))};
}

bool QtTextMetrics::HasGlyph(const FontSpec& font, char32_t codePoint) const
{
    return fonts_->Get(font).metrics.inFontUcs4(codePoint);
}

bool LoadApplicationFont(const std::filesystem::path& file)
{
    // Qt returns an id from 0 up, or -1 when the font cannot be loaded.
    return QFontDatabase::addApplicationFont(QString::fromStdString(file.string())) >= 0;
}

bool HasConfiguredPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

PaperSize PaperOf(const QPrinter& printer)
{
    // The full rectangle is the whole sheet with its margins. Millimetres times 100 are page
    // units: A4, 210 by 297 mm, gives 21000 by 29700.
    const QRectF full = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const PaperSize paper{static_cast<std::int32_t>(std::lround(full.width() * 100)),
        static_cast<std::int32_t>(std::lround(full.height() * 100))};
    // A layout without a usable size falls back to A4, so callers never get a paper of zero width
    // or height.
    return paper.width > 0 && paper.height > 0 ? paper : kA4Paper;
}

PaperSize DefaultPrinterPaper()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return kA4Paper;
    QPrinter printer(info, QPrinter::HighResolution);
    return PaperOf(printer);
}

void UseA4WithoutPrinter(QPrinter& printer)
{
    if (!HasConfiguredPrinter())
        printer.setPageSize(QPageSize(QPageSize::A4));
}

bool PrintPages(QPrinter& printer, int from, int to, const PagePainter& paint)
{
    // Puts the origin at the corner of the sheet instead of inside the margins, to match the
    // full-sheet size from PaperOf.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Dots per inch over page units per inch: at 600 dpi the scale is about 0.236, so 2540 units
    // cover 600 dots.
    const PageTransform transform{printer.logicalDpiX() / 2540.0, printer.logicalDpiY() / 2540.0, 0, 0};
    for (int page = from; page <= to; ++page) {
        // The printer opens with its first page ready, so a new one is needed between pages alone:
        // three pages make two calls.
        if (page > from)
            printer.newPage();
        // A canvas for each page, destroyed at the end of the loop body, so pen, clip and
        // transform left by one page do not reach the next.
        QtCanvas canvas(painter, CanvasTarget::Printer, transform);
        paint(canvas, page);
    }
    return painter.end();
}

bool WritePdf(const std::filesystem::path& file, PaperSize paper, int pageCount, const PagePainter& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    // Page units are hundredths of a millimetre, hence the division by 100.
    printer.setPageSize(QPageSize(QSizeF(paper.width / 100.0, paper.height / 100.0), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // Pages are numbered from 0, so 3 pages run from 0 to 2. A count of 0 or less still paints
    // page 0.
    return PrintPages(printer, 0, std::max(pageCount, 1) - 1, paint);
}

bool WriteSvg(const std::filesystem::path& file, PaperSize paper, const std::function<void(Canvas&)>& paint)
{
    QSvgGenerator generator;
    generator.setFileName(QString::fromStdString(file.string()));
    // 0.01 mm per unit is 2540 units per inch.
    generator.setResolution(2540);
    generator.setSize(QSize(paper.width, paper.height));
    generator.setViewBox(QRect(0, 0, paper.width, paper.height));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    {
        // The inner block destroys the canvas before painter.end(), because its destructor still
        // calls restore on the painter.
        QtCanvas canvas(painter, CanvasTarget::Picture, PageTransform{});
        paint(canvas);
    }
    return painter.end();
}

} // namespace platform
