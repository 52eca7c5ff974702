// The lyric entry handler over a laid-out score: syllables taken off the
// text, one lyric element per click at the object under the mouse, lyric
// lines by profile, and the text that undo and redo give back to the window,
// whichever handler is active when they run.
#include "selection_fixture.h"

#include "document/doc_action.h"
#include "document/doc_views.h"
#include "interaction/lyric_handler.h"
#include "model/element_types.h"

#include <gtest/gtest.h>

namespace interaction_test {
namespace {

using build_test::note;

// A blank at the end of a syllable marks the end of a word; a dash leaves it off. "Twin-kle
// twin-kle" gives "Twin" and then "kle ". The end of the text counts as a word end, so "word"
// comes back as "word ", but "end-" stays "end".
TEST(TakeSyllable, SplitsAtSeparatorsAndKeepsWordsTogetherAtDashes)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> syllables;
    };
    const Row rows[] = {
        {"dashes and blanks", "Twin-kle twin-kle", {"Twin", "kle ", "twin", "kle "}},
        {"a run of separators", "a  -b", {"a ", "b "}},
        {"line ends", "one\r\ntwo\nthree", {"one ", "two ", "three "}},
        {"a dash at the end", "end-", {"end"}},
        {"one word", "word", {"word "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> taken;
        // The rest of one call is the text of the next, so the loop ends only because a run of
        // separators is swallowed whole. For "a  -b" the rest after "a " is "b", with no empty
        // syllable between.
        for (std::string text = row.text; !text.empty();) {
            SSyllable next = TakeSyllable(text);
            taken.push_back(next.syllable);
            text = next.rest;
        }
        EXPECT_EQ(taken, row.syllables);
    }
    EXPECT_EQ(TakeSyllable("").syllable, "");
}

// The window's text and profile as the handler sees them, and the views of
// the document, which hand undo atoms to the selection.
class LyricHandler : public SelectionFixture, public CDocViews {
protected:
    // Four quarter notes at 0, 480, 960 and 1440 give four heads to click. The handler is
    // installed before it is activated, since activation already calls showWindow.
    void SetUp() override
    {
        for (int beat = 0; beat < 4; ++beat)
            Add(1, note(beat * 480, 60 + 2 * beat, 480));
        Open(kBar);
        doc->SetViews(this);
        SLyricServices services;
        services.showWindow = [this](bool show) { windowShown = show; };
        services.readText = [this] { return windowText; };
        services.showText = [this](const std::string& text) { windowText = text; };
        services.selectedProfile = [this] { return profile; };
        selection->InstallHandler(tn_handler::Lyric, std::make_unique<CTirvonSelectLyric>(std::move(services)));
        selection->SetActiveHandler(tn_handler::Lyric);
    }
    // The document holds a plain pointer to this fixture, so it is detached first. The members of
    // this class are destroyed before those of the base, which is why the selection cannot be left
    // to the base's destructor.
    void TearDown() override
    {
        doc->SetViews(nullptr);
        selection.reset(); // its handler's window services point here
    }

    // Nothing is redrawn on a change, so the drawn objects go stale until Click rebuilds them.
    void UpdateAllViews(const void*, ViewHint) override { }
    // Atoms are passed on whichever handler is active; what happens to them is decided on the
    // selection's side.
    void OnUndoApplied(CDocAtomAction& atom) override { selection->OnUndoApplied(atom); }

    // Throwing stops the test at once, where a made-up point would click on something else and
    // fail later with a misleading result.
    SPagePoint HeadAt(int tick) const
    {
        for (const CTirvonDrawObject* o : OfKind(tn_kind::NoteHead))
            if (o->part == 1 && o->tick == tick)
                return CentreOf(*o);
        throw std::logic_error("no note head at " + std::to_string(tick));
    }

    // The rebuild brings in what earlier clicks or undo steps changed. The move comes before the
    // press because it finds the object under the mouse, and the lyric is placed at that object.
    void Click(SPagePoint p)
    {
        view->Rebuild();
        selection->OnMouseMove(0, p);
        selection->OnLButtonDown(1, p);
        selection->OnLButtonUp(0, p);
    }

    // "tick:text:profile" of part 1's lyrics.
    std::vector<std::string> Lyrics() const
    {
        std::vector<std::string> found;
        for (const auto& e : doc->GetPart(1)->GetElements())
            if (e->type == tn_type::Lyric)
                found.push_back(std::to_string(e->time) + ":" + e->text + ":" + e->profile);
        return found;
    }

    bool windowShown = false;
    std::string windowText;
    std::string profile;
};

TEST_F(LyricHandler, EachClickPlacesTheNextSyllableAtTheNoteAndUndoGivesTheTextBack)
{
    EXPECT_TRUE(windowShown);
    windowText = "Twin-kle twin-kle";
    for (int beat = 0; beat < 4; ++beat)
        Click(HeadAt(beat * 480));
    EXPECT_EQ(Lyrics(), (std::vector<std::string>{"0:Twin:", "480:kle :", "960:twin:", "1440:kle :"}));
    EXPECT_EQ(windowText, "");
    EXPECT_EQ(doc->GetUndoText().rfind("Insert Lyric", 0), 0u) << doc->GetUndoText();

    // The two undos take back the fourth and third clicks. Before the third, "Twin" and "kle " had
    // been used, which leaves "twin-kle"; redoing it takes "twin" again and leaves "kle".
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(windowText, "twin-kle") << "the text as it was before the third click";
    EXPECT_EQ(Lyrics(), (std::vector<std::string>{"0:Twin:", "480:kle :"}));
    doc->Redo();
    EXPECT_EQ(windowText, "kle");
    EXPECT_EQ(Lyrics().size(), 3u);

    selection->SetActiveHandler(tn_handler::Idle);
    EXPECT_FALSE(windowShown);
}

// A step keeps the text before and after its own click: "a b c" and "b c" for the first, "b c" and
// "c" for the second. Undo and redo set the window from these, not from what it shows, so a step
// undone under another tool cannot put later ones out of line.
TEST_F(LyricHandler, UndoAndRedoStayRightWhenAnotherToolRanSomeOfThem)
{
    windowText = "a b c";
    Click(HeadAt(0));
    Click(HeadAt(480));
    ASSERT_EQ(windowText, "c");
    // Undone while the area tool is active: the window is not told.
    selection->SetActiveHandler(tn_handler::Area);
    doc->Undo();
    selection->SetActiveHandler(tn_handler::Lyric);
    EXPECT_EQ(windowText, "c");
    doc->Undo();
    EXPECT_EQ(windowText, "a b c");
    doc->Redo();
    EXPECT_EQ(windowText, "b c");
    doc->Redo();
    EXPECT_EQ(windowText, "c") << "the second placement hands on its later text";
}

// A lyric is identified by tick and profile together. The second click at 960 with the empty
// profile overwrites "one " with "two ", while VERSE2 gets an element of its own, which stands
// before the older one in the part.
TEST_F(LyricHandler, TheSameProfileReplacesTheSyllableAnotherProfileAddsALine)
{
    windowText = "one two three";
    Click(HeadAt(960));
    Click(HeadAt(960));
    EXPECT_EQ(Lyrics(), (std::vector<std::string>{"960:two :"}));
    profile = "VERSE2";
    Click(HeadAt(960));
    EXPECT_EQ(Lyrics(), (std::vector<std::string>{"960:three :VERSE2", "960:two :"}));
}

TEST_F(LyricHandler, NothingUnderTheMouseOrNoTextLeftWritesNothing)
{
    // The change counter and the undo text together show that a click without effect leaves no
    // trace, not even an empty step. The first click also must not use up its syllable.
    const int changes = doc->GetChangeCounter();
    windowText = "word";
    Click({-5000, -5000});
    EXPECT_EQ(windowText, "word");
    windowText.clear();
    Click(HeadAt(0));
    EXPECT_TRUE(Lyrics().empty());
    EXPECT_EQ(doc->GetChangeCounter(), changes);
    EXPECT_EQ(doc->GetUndoText(), "");
}

} // namespace
} // namespace interaction_test
