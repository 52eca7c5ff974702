// Copy, cut and paste between two open scores through the keys, as a person
// does it: the documents the application opens reach its clipboard without
// help, measures, a whole score or one note go from one score into the
// other, and Undo and Redo give back the bytes before and after.
#include "score_view_fixture.h"

#include "platform/app_commands.h"

#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <functional>

namespace {

using viewtest::ViewFixture;

std::vector<std::uint8_t> bytesOf(CTirvonDoc& doc)
{
    return doc.GetScore().WriteToBytes(CMIDIfile::WriteDocument);
}

// The notes of every part at or after `from`.
int notesFrom(CTirvonDoc& doc, int from)
{
    int count = 0;
    for (int part = 0; part < doc.GetScore().GetPartCount(); ++part)
        for (const auto& e : doc.GetPart(part)->GetElements())
            count += e->type == tn_type::Note && e->time >= from ? 1 : 0;
    return count;
}

int notesIn(CTirvonDoc& doc, int from, int to)
{
    return notesFrom(doc, from) - notesFrom(doc, to);
}

struct ClipboardScenario : ViewFixture {
    CTirvonDoc* source = nullptr;
    CTirvonDoc* target = nullptr;

    // The fixture score twice, the first copy active.
    void openTwoScores()
    {
        const std::filesystem::path second = folder.path() / "second.musicxml";
        std::filesystem::copy_file(shelltest::fixtureScore(), second);
        start({shelltest::fixtureScore(), second});
        const auto documents = app->Documents().Documents();
        ASSERT_EQ(documents.size(), 2u);
        source = documents[0];
        target = documents[1];
        frame().ActivateDocument(*source);
        QApplication::processEvents();
        ASSERT_EQ(&doc(), source);
    }

    // The key as the person presses it, after the idle update that enables
    // the menu items for what is selected now.
    void press(Qt::Key key)
    {
        frame().UpdateBars();
        QTest::keyClick(port(), key, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // Makes the other score active with its cursor on part 1 at `tick`.
    void goToTarget(int tick)
    {
        frame().ActivateDocument(*target);
        QApplication::processEvents();
        ASSERT_EQ(&doc(), target);
        port()->setFocus();
        view().Selection().cursorTick = tick;
        view().Selection().cursorPart = 1;
    }

    bool pasteEnabled() { return frame().Router().update(cmd::EditPaste).enabled(); }
    int quarter() { return source->GetScore().division; }
    // Past every note of the fixture score, where nothing overlaps a pasted note.
    int pasteTick() { return 16 * quarter(); }
};

struct SelectionRow {
    const char* name;
    // Selects in the source document; the notes the selection holds.
    std::function<int(ClipboardScenario&)> select;
    bool cut;
};

class ClipboardRows : public ClipboardScenario, public ::testing::WithParamInterface<SelectionRow> {};

TEST_P(ClipboardRows, TheSelectionGoesIntoTheOtherScoreWithUndoAndRedo)
{
    openTwoScores();
    const int copied = GetParam().select(*this);
    ASSERT_GT(copied, 0);
    const auto sourceBefore = bytesOf(*source);
    const int sourceNotes = notesFrom(*source, 0);
    EXPECT_FALSE(pasteEnabled());
    press(GetParam().cut ? Qt::Key_X : Qt::Key_C);
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
    EXPECT_TRUE(clipboard.hasFormat(CDocClipboard::FormatName));
    if (GetParam().cut)
        EXPECT_EQ(notesFrom(*source, 0), sourceNotes - copied) << "the cut selection is gone";
    else
        EXPECT_TRUE(bytesOf(*source) == sourceBefore) << "copying changes nothing";

    goToTarget(pasteTick());
    const auto original = bytesOf(*target);
    EXPECT_TRUE(pasteEnabled());
    press(Qt::Key_V);
    EXPECT_EQ(notesFrom(*target, pasteTick()), copied);
    const auto edited = bytesOf(*target);
    EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
    EXPECT_TRUE(bytesOf(*target) == original) << "undo gives the original bytes";
    EXPECT_TRUE(frame().SendCommand(cmd::EditRedo));
    EXPECT_TRUE(bytesOf(*target) == edited) << "redo gives the pasted bytes";
}

INSTANTIATE_TEST_SUITE_P(Selections, ClipboardRows,
    ::testing::Values(
        SelectionRow{"measuresTwoAndThree",
            [](ClipboardScenario& s) {
                s.source->SelectRange(4 * s.quarter(), 12 * s.quarter(), false);
                return notesIn(*s.source, 4 * s.quarter(), 12 * s.quarter());
            },
            false},
        SelectionRow{"all",
            [](ClipboardScenario& s) {
                s.press(Qt::Key_A);
                return notesFrom(*s.source, 0);
            },
            false},
        SelectionRow{"oneNoteCut",
            [](ClipboardScenario& s) {
                const CMIDItrack& part = *s.source->GetPart(1);
                for (int i = 0; i < part.GetSize(); ++i)
                    if (part.GetAt(i)->type == tn_type::Note) {
                        s.source->Select(1, i, false, true);
                        return 1;
                    }
                return 0;
            },
            true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardScenario, PlainTextOfAnotherProgramEnablesPasteAndBecomesAText)
{
    openTwoScores();
    clipboard.placeForeign({{std::string(platform::ClipboardText), {'l', 'e', 'n', 't', 'o'}}});
    goToTarget(pasteTick());
    EXPECT_TRUE(pasteEnabled());
    press(Qt::Key_V);
    const auto& globals = target->GetPart(0)->GetElements();
    const auto text = std::find_if(globals.begin(), globals.end(),
        [](const auto& e) { return e->type == tn_type::Text && e->text == "lento"; });
    ASSERT_NE(text, globals.end());
    EXPECT_EQ((*text)->time, pasteTick());
}

// Without a clipboard of its own the program uses the system's, and what
// one score copies there the other pastes.
TEST_F(ClipboardScenario, TheSystemClipboardCarriesTheScoreFragment)
{
    systemClipboard = true;
    openTwoScores();
    QGuiApplication::clipboard()->clear();
    source->SelectRange(4 * quarter(), 8 * quarter(), false);
    const int copied = notesIn(*source, 4 * quarter(), 8 * quarter());
    press(Qt::Key_C);
    EXPECT_TRUE(messageTexts().empty()) << messageTexts().front();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-tirvonote10")));
    goToTarget(pasteTick());
    EXPECT_TRUE(pasteEnabled());
    press(Qt::Key_V);
    EXPECT_EQ(notesFrom(*target, pasteTick()), copied);
}

} // namespace
