// Every symbol the palette offers, dropped on a note, on a staff and on an
// empty part of the page, stands in the score and is drawn where its drawn
// object says: the screen shows ink inside that rectangle, and so does the
// printed page.
#include "base_edit_fixture.h"

#include "model/element_views.h"
#include "model/objpos.h"
#include "platform/string_table.h"
#include "shell/palette_items.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using baseedittest::BaseEditFixture;

struct PaletteSymbol {
    std::string label;
    shell::PaletteDrop drop;
};

// The palette's items that insert a symbol element, in the palette's order.
std::vector<PaletteSymbol> paletteSymbols()
{
    std::vector<PaletteSymbol> symbols;
    for (const shell::PaletteCategory& category : shell::paletteCategories()) {
        const auto entries = shell::parsePaletteEntries(platform::loadString(static_cast<unsigned>(category.stringId)));
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const auto drop = shell::paletteDropOf(entries[i].code);
            if (drop && drop->elementType == tn_type::Symbol)
                symbols.push_back({entries[i].label, *drop});
        }
    }
    return symbols;
}

// The pixels inside `area` that the second picture inks: changed towards
// the ink's colour. A line that leaves a gap for the symbol turns its pixels
// white, away from the ink, so a gap alone is no drawn symbol.
int inkedPixels(const QImage& before, const QImage& after, QRect area, QRgb ink)
{
    const auto distance = [ink](QRgb c) {
        return std::abs(qRed(c) - qRed(ink)) + std::abs(qGreen(c) - qGreen(ink)) + std::abs(qBlue(c) - qBlue(ink));
    };
    area = area.intersected(before.rect()).intersected(after.rect());
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            inked += distance(after.pixel(x, y)) < distance(before.pixel(x, y)) ? 1 : 0;
    return inked;
}

// The symbols' colour on the screen and in print.
const QRgb kScreenInk = qRgb(0, 0, 0xC0);
const QRgb kPrintInk = qRgb(0, 0, 0);

enum class Target { Note, Staff, Page };

// The fewest inked pixels that count as a drawn symbol: a staccato dot at
// these sizes covers more.
constexpr int kLeastInk = 4;
// How far a symbol on a note may stand from the note's head, in page units:
// a stem's length and the symbol beyond its end.
constexpr std::int32_t kNearNote = 600;

struct PaletteSymbols : BaseEditFixture {
    // Where a drop on `target` lands, in viewport pixels.
    QPoint pointOn(Target target)
    {
        const CMIDIevent* note = noteOf(1, doc().GetScore().division);
        switch (target) {
        case Target::Note: return pointOf(note);
        case Target::Staff: return pointOf(note) + QPoint(0, 3 * 40);
        case Target::Page: return device(window().GetPageWidth() / 2, window().GetPageHeight() - 3000);
        }
        return {};
    }

    // The symbol elements of every part, by address.
    std::vector<const CMIDIevent*> symbols()
    {
        std::vector<const CMIDIevent*> found;
        for (int part = 0; part < doc().GetScore().GetPartCount(); ++part)
            for (const auto& e : doc().GetPart(part)->GetElements())
                if (e->type == tn_type::Symbol)
                    found.push_back(e.get());
        return found;
    }

    // The page rectangle of the element's drawn object on the current page.
    std::optional<SPageRect> drawnRect(const CMIDIevent* element)
    {
        CTirvonCoreView& core = window().Core();
        core.RebuildDrawObjects();
        for (const CTirvonDrawObject* o : core.GetDrawObjects())
            if (o->element == element && o->page == window().GetCurrentPage())
                return o->rect;
        return std::nullopt;
    }

    // The view as the screen shows it, the symbols blue.
    QImage screen()
    {
        window().viewport()->repaint();
        return window().viewport()->grab().toImage();
    }
    // The current page as printed at 254 dots per inch: one pixel is 10 page units.
    QImage print() { return window().RenderPageImage(window().GetCurrentPage(), 100, 254, platform::CanvasTarget::Printer); }
    static QRect printRect(SPageRect r)
    {
        return QRect(QPoint(r.left / 10, r.top / 10), QPoint(r.right / 10, r.bottom / 10)).normalized().adjusted(-1, -1, 1, 1);
    }

    QRect deviceRect(SPageRect r)
    {
        return QRect(device(r.left, r.top), device(r.right, r.bottom)).normalized().adjusted(-1, -1, 1, 1);
    }
};

TEST_F(PaletteSymbols, EverySymbolIsDrawnWhereItStandsOnScreenAndInPrint)
{
    // Key accidentals are drawn only while alterations are marked.
    settings.setInt("Settings", "MarkAlterations", 1);
    startEditing();
    window().SetZoom(200, true);
    QApplication::processEvents();
    const std::vector<PaletteSymbol> offered = paletteSymbols();
    ASSERT_GE(offered.size(), 20u);
    for (const Target target : {Target::Note, Target::Staff, Target::Page}) {
        for (const PaletteSymbol& item : offered) {
            const std::string name = item.label + " on " + (target == Target::Note ? "a note"
                                                               : target == Target::Staff ? "a staff" : "the page");
            const std::vector<const CMIDIevent*> before = symbols();
            const QImage screenBefore = screen();
            const QImage printBefore = print();
            const QPoint at = pointOn(target);
            QTest::mouseMove(port(), at);
            view().HoverItem(0, at, item.drop.handlerSlot, item.drop.dropCode);
            view().DropItem(0, at, item.drop.handlerSlot, item.drop.elementType, item.drop.dropCode);
            const std::vector<const CMIDIevent*> after = symbols();
            const CMIDIevent* added = nullptr;
            for (const CMIDIevent* e : after)
                if (std::find(before.begin(), before.end(), e) == before.end())
                    added = e;
            if (added == nullptr) {
                // A drop that has no place there inserts nothing; a note always takes one.
                EXPECT_NE(target, Target::Note) << name << " inserts nothing";
                continue;
            }
            // The drop selects what it inserted; the highlight is no drawing of the symbol.
            doc().ClearSelection();
            const std::optional<SPageRect> rect = drawnRect(added);
            if (!rect) {
                ADD_FAILURE() << name << " (" << added->text << ") has no drawn object";
                continue;
            }
            // On a note it stands at the note's height (some on the stem's side of it).
            EXPECT_TRUE(target != Target::Note || (at.y() >= deviceRect(*rect).top() && at.y() <= deviceRect(*rect).bottom()))
                << name << " (" << added->text << ") stands away from " << at.y() << ": " << deviceRect(*rect).top()
                << " to " << deviceRect(*rect).bottom();
            // ...and beside it: an articulation stands by its note's stem, not at the bar line.
            // The measure symbols (fermata, segno, breath mark...) stand at the bar line by
            // their profiles.
            const int nearNote = device(kNearNote, 0).x() - device(0, 0).x();
            const bool measureSymbol = added->profile.starts_with("MEAS");
            EXPECT_TRUE(target != Target::Note || measureSymbol
                || std::abs(deviceRect(*rect).center().x() - at.x()) <= nearNote)
                << name << " (" << added->text << ", profile " << added->profile << ", slot " << item.drop.handlerSlot << ") stands " << deviceRect(*rect).center().x() - at.x()
                << " pixels aside of its note";
            EXPECT_GE(inkedPixels(screenBefore, screen(), deviceRect(*rect), kScreenInk), kLeastInk)
                << name << " (" << added->text << ") on screen";
            EXPECT_GE(inkedPixels(printBefore, print(), printRect(*rect), kPrintInk), kLeastInk)
                << name << " (" << added->text << ") in print";
            EXPECT_TRUE(frame().SendCommand(cmd::EditUndo)) << name;
        }
    }
}

} // namespace

namespace {

// The symbol the note's menu inserts (Insert symbol...) hangs on the note by
// its key, with two data words; it is drawn like a dropped one.
TEST_F(PaletteSymbols, AStaccatoInsertedFromTheNotesMenuIsDrawn)
{
    startEditing();
    window().SetZoom(400, true);
    QApplication::processEvents();
    // The first beat's note: the view at 400 % shows the top of the page,
    // below the title block, and no more than the first beat.
    CMIDIevent* note = noteOf(1, 0);
    ASSERT_NE(note, nullptr);
    const QImage screenBefore = screen();
    const QImage printBefore = print();
    auto symbol = std::make_unique<CMIDIevent>(tn_type::Symbol);
    SetDataWords(*symbol, {0, 0});
    symbol->time = note->time;
    symbol->text = "staccato";
    symbol->pos[0].Set(CObjPos::KindNote, AsNote(*note).Key(), 0, 0, 0, false);
    const CMIDIevent* added = symbol.get();
    doc().BeginEventAction(0, *symbol);
    doc().InsertEvent(1, std::move(symbol));
    view().Selection().RefreshDrawing();
    const auto rect = drawnRect(added);
    ASSERT_TRUE(rect.has_value());
    const QImage after = screen();
    shelltest::saveShot(*port(), "symbol_staccato_from_note_menu");
    EXPECT_GE(inkedPixels(screenBefore, after, deviceRect(*rect), kScreenInk), kLeastInk);
    EXPECT_GE(inkedPixels(printBefore, print(), printRect(*rect), kPrintInk), kLeastInk);
}

} // namespace
