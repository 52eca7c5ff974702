// What an accordion score shows on its pages: a Stradella chord written
// through the chord entry's dialog on an accordion staff is drawn as its
// row's digit, large enough to read, and the chords written out to parts
// are drawn in the notes' colour: black, grey only on the screen while the
// note tool writes into another part of their staff. The pages are written
// to the screenshots folder at 100 and 400 %.
#include "note_keys_fixture.h"

#include "model/element_types.h"
#include "platform/app_commands.h"
#include "render/page_painter.h"

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notekeystest {
namespace {

using ::testing::ElementsAre;

// The page's pixels per page unit.
double scaleOf(const QImage& page, int pageWidth)
{
    return static_cast<double>(page.width()) / pageWidth;
}

QRect pixelRect(const SPageRect& r, double scale)
{
    return QRect(QPoint(static_cast<int>(r.left * scale), static_cast<int>(r.top * scale)),
        QPoint(static_cast<int>(r.right * scale), static_cast<int>(r.bottom * scale)))
        .normalized()
        .intersected(QRect(0, 0, 1 << 20, 1 << 20));
}

// The box of the dark pixels inside `area`, and how many there are.
struct Ink {
    QRect box;
    int pixels = 0;
};
Ink inkIn(const QImage& page, QRect area)
{
    Ink ink;
    area = area.intersected(page.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
    return ink;
}

// The pixels inside `area` of exactly this colour.
int pixelsOf(const QImage& page, QRect area, QRgb colour)
{
    area = area.intersected(page.rect());
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += page.pixel(x, y) == colour ? 1 : 0;
    return found;
}

QRgb rgbOf(platform::ColorRef c)
{
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The keyboard staff of the fixture score with an accordion staff of the
// staff dialog's Stradella size beside it, and a bass part on it with
// placeholders where the chord entry writes.
struct AccordionDrawing : NoteKeyScenario {
    static constexpr int kBass = 3;
    static constexpr int kAccordionSize = 120;

    void SetUp() override
    {
        NoteKeyScenario::SetUp();
        startNoteEntry();
        addAccordionPart("K,C2,B5,500,64:Stradella,ACC,1000," + std::to_string(kAccordionSize), 1, {0, quarter});
        // A press on the accordion staff turns accordion mode on.
        handler->SetPressState(-1, -1, true);
    }

    void writeChord(int tick, const char* text, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        hover(noteAt(kBass, tick));
        answerChordDialog(text);
        this->key(key, modifiers);
    }

    // The head objects of a part that start at their note's time.
    std::vector<const CTirvonDrawObject*> headsOf(int part)
    {
        window().Core().RebuildDrawObjects();
        std::vector<const CTirvonDrawObject*> heads;
        for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
            if (o->part == part && o->page == 0 && o->ResolvedKind() == tn_kind::NoteHead && o->element
                && o->GetTick() == o->element->time)
                heads.push_back(o);
        return heads;
    }

    QImage page(int zoom, platform::CanvasTarget target)
    {
        return window().RenderPageImage(0, zoom, 96, target);
    }
    void savePages(const std::string& name)
    {
        for (const int zoom : {100, 400})
            page(zoom, platform::CanvasTarget::Screen)
                .save(QString::fromStdString(shelltest::shotPath(name + "_" + std::to_string(zoom)).string()));
    }
};

TEST_F(AccordionDrawing, AChordFromTheDialogIsDrawnAsItsRowsDigitAHeadHighAndMore)
{
    writeChord(0, "Eb7", Qt::Key_E, Qt::ShiftModifier);
    writeChord(quarter, "/C", Qt::Key_C, Qt::NoModifier);
    savePages("accordion_chord_from_dialog");
    const std::vector<const CTirvonDrawObject*> heads = headsOf(kBass);
    ASSERT_EQ(heads.size(), 2u) << "one digit for each button; a chord's other notes are not drawn";
    EXPECT_STREQ(heads[0]->label, "5") << "the dom7 row";
    EXPECT_STREQ(heads[1]->label, "2") << "the base bass row";

    const QImage printed = page(400, platform::CanvasTarget::Printer);
    const double scale = scaleOf(printed, window().GetPageWidth());
    for (const CTirvonDrawObject* head : heads) {
        SCOPED_TRACE(head->label);
        // The note's square is four staff sizes wide and high, and a head
        // two: the digit stands in the half on its side of the tick's line.
        const QRect square = pixelRect(head->rect, scale);
        const Ink ink = inkIn(printed, square);
        const double size = kAccordionSize * scale;
        EXPECT_GE(ink.box.height(), 2.3 * size) << "the digit is less than a head high";
        EXPECT_GE(ink.box.width(), 1.0 * size) << "the digit is a mark, not a figure";
        EXPECT_GE(ink.pixels, static_cast<int>(0.08 * square.width() * square.height()))
            << "the digit's strokes are too thin to read";
    }
}

TEST_F(AccordionDrawing, WrittenOutChordsAreDrawnInTheNotesColour)
{
    settings.setInt("Settings", "AccordionChordText", 1);
    writeChord(0, "Eb7", Qt::Key_E, Qt::ShiftModifier);
    writeChord(quarter, "Cm", Qt::Key_C, Qt::ShiftModifier);
    const int parts = doc().GetScore().GetPartCount();
    dialogs.script([](platform::DialogBase& dialog) { dialog.pressButton(platform::kIdOk); });
    ASSERT_TRUE(frame().SendCommand(cmd::EditChordsToParts));
    ASSERT_EQ(doc().GetScore().GetPartCount(), parts + 2) << "a chord part and a bass part";
    savePages("accordion_chords_written_out");

    // The filled heads of the written-out chords, where their colour shows.
    std::vector<const CTirvonDrawObject*> filled;
    for (int part = parts; part < parts + 2; ++part) {
        EXPECT_EQ(doc().GetPart(part)->active, 0) << "the hands' part stays the one the note tool writes into";
        for (const CTirvonDrawObject* head : headsOf(part))
            if (std::string_view(head->label) == "p")
                filled.push_back(head);
    }
    ASSERT_GE(filled.size(), 3u);
    const auto headsInColour = [&](platform::CanvasTarget target, QRgb colour) {
        const QImage shown = page(400, target);
        const double scale = scaleOf(shown, window().GetPageWidth());
        int inColour = 0;
        for (const CTirvonDrawObject* head : filled)
            inColour += pixelsOf(shown, pixelRect(head->rect, scale), colour) >= 20 ? 1 : 0;
        return inColour;
    };
    const int all = static_cast<int>(filled.size());
    EXPECT_EQ(headsInColour(platform::CanvasTarget::Screen, rgbOf(tn_paint::InactivePart)), all)
        << "while the note tool writes into another part of their staff";
    EXPECT_EQ(headsInColour(platform::CanvasTarget::Printer, qRgb(0, 0, 0)), all) << "in print";
    view().Selection().SetActiveHandler(tn_handler::Area);
    EXPECT_EQ(headsInColour(platform::CanvasTarget::Screen, qRgb(0, 0, 0)), all) << "with another tool";
    savePages("accordion_chords_written_out_area_tool");
}

} // namespace
} // namespace notekeystest
