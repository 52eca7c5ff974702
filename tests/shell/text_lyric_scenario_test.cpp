// The lyric and text block tools on a real score view offscreen, driven by
// synthetic Qt events: a lyric line typed into the lyric window and placed
// syllable by syllable, each placement undone and redone with its text; a
// text block drawn, moved, resized and edited in place with each of the two
// text tools; every scenario checks the score, then undoes back to the
// file's bytes and redoes to the edited ones. The page is grabbed with both.
#include "model/element_views.h"
#include "model/factories.h"
#include "model/objpos.h"
#include "model/text_edit.h"
#include "platform/app_commands.h"
#include "render/view/rich_text_editor.h"
#include "text_lyric_fixture.h"

#include <gtest/gtest.h>

namespace {

struct TextLyricScenario : viewtest::TextLyricFixture {
    // The ticks of part 1's first `count` notes.
    std::vector<int> noteTicks(std::size_t count)
    {
        std::vector<int> ticks;
        for (const CMIDIevent* e : elementsOf(1, tn_type::Note))
            if (ticks.size() < count)
                ticks.push_back(e->time);
        return ticks;
    }

    // Draws a block with a text tool, moves it, resizes it at its
    // bottom-right handle and edits it again through its menu; the undo
    // steps taken.
    int drawMoveResizeAndEdit(int tool, QPoint from, QPoint to)
    {
        EXPECT_TRUE(frame().SendCommand(tool));
        drag(from, to);
        CMIDIevent* block = const_cast<CMIDIevent*>(window().GetRichEditedElement());
        EXPECT_NE(block, nullptr) << "a new block opens for typing";
        if (block == nullptr)
            return 0;
        EXPECT_TRUE(richBar().isVisible()) << "the rich-editing bar comes with the edit";
        QTest::keyClicks(window().GetRichEditor(), "Hello");
        shelltest::saveShot(frame(), "text_lyric_editing_in_place_" + std::to_string(tool));
        click(device(200, 200)); // ends the edit and nothing else
        EXPECT_EQ(window().GetRichEditedElement(), nullptr);
        EXPECT_FALSE(richBar().isVisible()) << "and goes with it";

        const QRect drawn = blockRect();
        drag(drawn.center(), drawn.center() + QPoint(40, 30));
        const QRect moved = blockRect();
        EXPECT_EQ(moved.size(), drawn.size());
        EXPECT_NE(moved.topLeft(), drawn.topLeft());
        const QPoint handle = moved.bottomRight() - QPoint(2, 2);
        drag(handle, handle + QPoint(60, 24));
        const QRect resized = blockRect();
        EXPECT_NEAR(resized.width(), moved.width() + 60, 2);
        EXPECT_NEAR(resized.height(), moved.height() + 24, 2);

        chooseFirstMenuItem = true; // "Edit..."
        QTest::mouseMove(port(), resized.center());
        QTest::mouseClick(port(), Qt::RightButton, {}, resized.center());
        chooseFirstMenuItem = false;
        EXPECT_NE(window().GetRichEditedElement(), nullptr) << "Edit opens the block again";
        EXPECT_TRUE(richBar().isVisible());
        if (CRichTextEditor* editor = window().GetRichEditor()) {
            editor->SetCaret(5, false);
            QTest::keyClicks(editor, " world");
        }
        click(device(200, 200));
        return 4;
    }

    QWidget& richBar() { return *frame().Bar(cmd::BarRich); }

    static std::string plainText(CMIDIevent& block)
    {
        auto* edit = dynamic_cast<CED_TextEdit*>(block.GetExtraData(tn_type::RichText));
        return edit != nullptr ? edit->GetPlainText() : std::string();
    }
};

TEST_F(TextLyricScenario, ALyricLineIsPlacedSyllableBySyllableAndEachPlacementUndoes)
{
    start();
    const Bytes original = bytes();
    ASSERT_TRUE(frame().SendCommand(cmd::ToolLyrics));
    QApplication::processEvents();
    ASSERT_NE(lyricWindow(), nullptr);
    EXPECT_TRUE(lyricWindow()->isVisible());
    QTest::keyClicks(lyricBox(), "Twin-kle lit-tle star");

    const std::vector<int> ticks = noteTicks(5);
    ASSERT_EQ(ticks.size(), 5u);
    const std::vector<std::string> syllables {"Twin", "kle ", "lit", "tle ", "star "};
    const std::vector<std::string> left {"kle lit-tle star", "lit-tle star", "tle star", "star", ""};
    std::vector<std::string> texts {"Twin-kle lit-tle star"};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        click(headAt(ticks[i]));
        EXPECT_EQ(lyricText(), left[i]) << i;
        texts.push_back(lyricText());
    }
    std::vector<std::string> placed;
    for (const CMIDIevent* e : elementsOf(1, tn_type::Lyric)) {
        placed.push_back(e->text);
        EXPECT_EQ(e->time, ticks[placed.size() - 1]);
    }
    EXPECT_EQ(placed, syllables);
    const Bytes edited = bytes();
    shelltest::saveShot(frame(), "text_lyric_lyrics_placed");

    for (std::size_t i = ticks.size(); i-- > 0;) {
        ASSERT_TRUE(frame().SendCommand(cmd::EditUndo));
        EXPECT_EQ(lyricText(), texts[i]) << "undo of syllable " << i;
        EXPECT_EQ(elementsOf(1, tn_type::Lyric).size(), i);
    }
    EXPECT_EQ(bytes(), original);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        ASSERT_TRUE(frame().SendCommand(cmd::EditRedo));
        EXPECT_EQ(lyricText(), texts[i + 1]) << "redo of syllable " << i;
    }
    EXPECT_EQ(bytes(), edited);

    // Escape in the empty window hands over to the area tool, which closes it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(lyricBox(), &escape);
    QApplication::processEvents();
    EXPECT_EQ(view().Selection().GetActiveSlot(), tn_handler::Area);
    EXPECT_EQ(lyricWindow(), nullptr);
}

TEST_F(TextLyricScenario, AFloatingBlockIsDrawnMovedResizedAndEditedInPlace)
{
    start();
    const Bytes original = bytes();
    const int steps = drawMoveResizeAndEdit(cmd::ToolTextFree, device(2500, 2000), device(8000, 4000));
    const std::vector<CMIDIevent*> blocks = elementsOf(0, tn_type::RichText);
    ASSERT_EQ(blocks.size(), 1u);
    CMIDIevent& block = *blocks.front();
    EXPECT_EQ(plainText(block).rfind("Hello world", 0), 0u) << plainText(block);
    EXPECT_EQ(block.pos[0].GetRefKind(), CObjPos::KindPage);
    EXPECT_EQ(block.pos[0].GetRefOffset(), 0);
    EXPECT_GT(block.pos[0].x, 2500) << "moved to the right";
    EXPECT_GT(AsRichText(block).Width(), 8000 - 2500) << "widened";
    EXPECT_EQ(AsRichText(block).Shape(), 0);
    const Bytes edited = bytes();
    shelltest::saveShot(frame(), "text_lyric_floating_block");

    undoAll(steps);
    EXPECT_EQ(bytes(), original);
    redoAll(steps);
    EXPECT_EQ(bytes(), edited);
}

TEST_F(TextLyricScenario, ABlockAtTheMusicIsDrawnMovedResizedAndEditedInPlace)
{
    start();
    // Fingerings as the note keys write them, and a slur from the first to
    // the last of those notes as the palette's slur item puts it in.
    const std::vector<int> fingered = noteTicks(3);
    CMIDItrack& part = *doc().GetPart(1);
    std::vector<const CMIDIevent*> notes;
    for (std::size_t i = 0; i < fingered.size(); ++i)
        for (int e = 0; e < part.GetSize(); ++e)
            if (part.GetAt(e)->type == tn_type::Note && part.GetAt(e)->time == fingered[i]) {
                notes.push_back(part.GetAt(e));
                break;
            }
    ASSERT_EQ(notes.size(), fingered.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        auto fingering = testdata::element(tn_type::Text, notes[i]->time, {}, std::to_string(i + 1));
        fingering->profile = "FINGER";
        fingering->pos[0].Set(CObjPos::KindNote, AsNote(*notes[i]).Key(), 0, 0, 0, false);
        part.Add(AddMode::Insert, std::move(fingering));
    }
    doc().ClearSelection();
    for (const CMIDIevent* note : {notes.front(), notes.back()})
        for (int e = 0; e < part.GetSize(); ++e)
            if (part.GetAt(e) == note)
                doc().Select(1, e, false, true);
    ASSERT_TRUE(view().Selection().AddSlurToSelection(0));
    doc().ClearSelection();
    doc().NoteStructureChange();
    view().LayOutAgain();
    const Bytes original = bytes();
    const SPageRect music = view().GetMusicRect(0);
    const CTirvonDrawObject* firstHead = nullptr;
    const int tick = noteTicks(3).back();
    for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
        if (o->ResolvedKind() == tn_kind::NoteHead && o->part == 1 && o->tick == tick)
            firstHead = o;
    ASSERT_NE(firstHead, nullptr);
    const int y = (firstHead->rect.top + firstHead->rect.bottom) / 2;
    const int steps = drawMoveResizeAndEdit(cmd::ToolTextNote, device(music.left + 300, y - 600),
        device(music.left + 3800, y + 600));
    const std::vector<CMIDIevent*> blocks = elementsOf(0, tn_type::RichText);
    ASSERT_EQ(blocks.size(), 1u);
    CMIDIevent& block = *blocks.front();
    EXPECT_EQ(plainText(block).rfind("Hello world", 0), 0u) << plainText(block);
    EXPECT_EQ(block.pos[0].GetRefKind(), CObjPos::KindSystem);
    EXPECT_GT(block.time, 0) << "the tick at the block's centre";
    EXPECT_EQ(AsRichText(block).Shape(), 2);
    const Bytes edited = bytes();

    // Lyrics beside it, for the picture of a page with both.
    ASSERT_TRUE(frame().SendCommand(cmd::ToolLyrics));
    QTest::keyClicks(lyricBox(), "Twin-kle lit-tle star how I");
    for (const int at : noteTicks(7))
        click(headAt(at));
    const QImage page = window().RenderPageImage(0, 100);
    page.save(QString::fromStdString(shelltest::shotPath("text_lyric_page").string()));
    EXPECT_GT(shelltest::distinctColours(page), 2);
    undoAll(7);
    EXPECT_EQ(bytes(), edited);

    undoAll(steps);
    EXPECT_EQ(bytes(), original);
    redoAll(steps);
    EXPECT_EQ(bytes(), edited);
}

} // namespace
