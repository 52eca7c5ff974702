// The Qt canvas on an image: page units mapped to pixels, fills, text
// alignment, glyph outlines filled with the non-zero rule, clipping and the
// visibility test the painters skip objects by.
#include "view_test_support.h"

#include "platform/qt_canvas.h"

#include <QImage>
#include <QPainter>

namespace {

using view_test::InkShare;

// 100 page units a pixel: a 200 by 200 pixel image holds 20000 by 20000 units.
class QtCanvasOnImage : public ::testing::Test {
protected:
    QtCanvasOnImage()
        : image(200, 200, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        canvas = std::make_unique<platform::QtCanvas>(painter, platform::CanvasTarget::Image,
            platform::PageTransform{0.01, 0.01, 0, 0});
    }
    QImage Finish(const std::string& name)
    {
        canvas.reset();
        painter.end();
        view_test::SavePicture(image, "qt-canvas-" + name);
        return image;
    }

    QImage image;
    QPainter painter;
    std::unique_ptr<platform::QtCanvas> canvas;
};

TEST_F(QtCanvasOnImage, MapsPageUnitsToPixels)
{
    canvas->FillRect({5000, 5000, 10000, 10000}, 0x0000FF);
    const QImage result = Finish("fill");
    EXPECT_EQ(result.pixelColor(75, 75), QColor(255, 0, 0));
    EXPECT_EQ(result.pixelColor(45, 75), QColor(Qt::white));
    EXPECT_EQ(result.pixelColor(105, 75), QColor(Qt::white));
}

TEST_F(QtCanvasOnImage, FillsOverlappingOutlinesByTheirRule)
{
    canvas->SetPen({platform::PenStyle::Null, 0, 0});
    canvas->SetBrush({false, 0});
    // One outline going round twice over the middle square.
    const platform::CanvasPoint twice[] = {{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}, {1000, 1000},
        {3000, 3000}, {7000, 3000}, {7000, 7000}, {3000, 7000}, {3000, 3000}};
    canvas->DrawPolygon(twice, platform::FillRule::Winding);
    const platform::CanvasPoint again[] = {{11000, 1000}, {19000, 1000}, {19000, 9000}, {11000, 9000},
        {11000, 1000}, {13000, 3000}, {17000, 3000}, {17000, 7000}, {13000, 7000}, {13000, 3000}};
    canvas->DrawPolygon(again, platform::FillRule::Alternate);
    const QImage result = Finish("fill-rules");
    EXPECT_EQ(result.pixelColor(50, 50), QColor(Qt::black));   // non-zero: solid
    EXPECT_EQ(result.pixelColor(150, 50), QColor(Qt::white));  // even-odd: a hole
}

TEST_F(QtCanvasOnImage, PlacesTextByItsAlignment)
{
    platform::FontSpec font;
    font.face = "Liberation Sans";
    font.height = 3000;
    canvas->SetFont(font);
    canvas->SetTextAlign(platform::AlignCenter | platform::AlignBaseline);
    canvas->DrawText({10000, 5000}, "HHHH");
    canvas->SetTextAlign(platform::AlignRight | platform::AlignTop);
    canvas->DrawText({19000, 12000}, "H");
    const platform::TextExtent extent = canvas->MeasureText("HHHH");
    const QImage result = Finish("text");
    // Centred: ink either side of x 100, above the baseline at y 50 only.
    EXPECT_GT(InkShare(result, QRect(100 - extent.width / 200, 25, extent.width / 200, 24)), 0.1);
    EXPECT_GT(InkShare(result, QRect(100, 25, extent.width / 200, 24)), 0.1);
    EXPECT_EQ(InkShare(result, QRect(0, 52, 200, 60)), 0);
    // Right and top: the letter ends at x 190 and starts below y 120.
    EXPECT_GT(InkShare(result, QRect(170, 120, 20, 25)), 0.1);
    EXPECT_EQ(InkShare(result, QRect(191, 100, 9, 60)), 0);
    EXPECT_EQ(InkShare(result, QRect(150, 100, 50, 19)), 0);
}

TEST_F(QtCanvasOnImage, FillsSymbolGlyphsSolid)
{
    platform::FontSpec font;
    font.face = "TirvonSymbols Normal";
    font.height = 8000;
    canvas->SetFont(font);
    canvas->SetTextAlign(platform::AlignCenter | platform::AlignBaseline);
    canvas->DrawGlyphs({10000, 10000}, "R");
    canvas->DrawGlyphs({10000, 10000}, "R"); // the second time from the kept outline
    const QImage result = Finish("glyphs");
    EXPECT_GT(InkShare(result), 0.005);
}

TEST_F(QtCanvasOnImage, ClipsAndSkipsWhatCannotShow)
{
    canvas->IntersectClipRect({0, 0, 10000, 10000});
    EXPECT_TRUE(canvas->IsRectVisible({9000, 9000, 12000, 12000}));
    EXPECT_FALSE(canvas->IsRectVisible({12000, 12000, 15000, 15000}));
    EXPECT_FALSE(canvas->IsRectVisible({30000, 0, 31000, 100})); // beyond the image
    canvas->FillRect({5000, 5000, 15000, 15000}, 0);
    const QImage result = Finish("clip");
    EXPECT_EQ(result.pixelColor(75, 75), QColor(Qt::black));
    EXPECT_EQ(result.pixelColor(125, 125), QColor(Qt::white));
}

TEST_F(QtCanvasOnImage, RestoresItsStateInPairs)
{
    canvas->SetTextColor(0x0000FF);
    canvas->Save();
    canvas->SetTextColor(0x00FF00);
    canvas->Restore();
    EXPECT_EQ(canvas->TextColor(), 0x0000FFu);
    EXPECT_THROW(canvas->Restore(), std::logic_error);
    // Text drawn after the restore takes the colour in force before the save.
    platform::FontSpec font;
    font.face = "Liberation Sans";
    font.height = 8000;
    canvas->SetFont(font);
    canvas->SetTextAlign(platform::AlignCenter | platform::AlignBaseline);
    canvas->DrawText({10000, 15000}, "H");
    const QImage result = Finish("state");
    int red = 0;
    int green = 0;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            const QColor c = result.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            green += c.green() > 200 && c.red() < 80 ? 1 : 0;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(green, 0);
}

} // namespace
