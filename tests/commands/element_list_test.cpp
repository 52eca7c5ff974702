// The element list: which elements each filter lists and in which order,
// the texts of a row, where ShowElement switches the filter, and the
// window's modify, insert and remove as undo steps, with the mark that a
// removed automatic beam leaves and the log lines of hiding the window.
#include "commands/elem_edit.h"
#include "commands/element_list.h"
#include "commands/profile_combo.h"
#include "commands/profile_page.h"
#include "commands/property_pages_texts.h"
#include "commands/property_pages_values.h"
#include "dialog_fixture.h"
#include "element_dump.h"
#include "numbered_score.h"

#include "model/element_views.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using commands::CElemList;
using commands::SElemMerg;
using commandstest::kBar;
using testdata::element;
namespace filter = commands::tn_list_filter;

// Checks the element list from its free functions up to the window that uses them. BuildRows turns
// the document and a filter into rows of document, part and element index, RowText words them, and
// RemoveRows and NewListElement do the work behind Delete and Insert. A row holds an index and not
// an element, so any insert or removal can make it point elsewhere; several tests are about just
// that. The window tests compare snapshots of the whole score before an action, after it, and
// after undo and redo, and read the window's callbacks from `log`.
class ElementList : public commandstest::NumberedScore {
protected:
    void SetUp() override
    {
        commandstest::qtApp();
        // One more part gives parts 0 to 2: part 0 holds the global elements, parts 1 and 2 the
        // notes. The names can only be set after this, as parts[2] does not exist before.
        doc.GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        doc.GetScore().parts[1]->name = "Right";
        doc.GetScore().parts[2]->name = "Left";
        AddGlobal(element(tn_type::Tempo, 0, {7, 161, 32}));
        auto fromTemplate = element(tn_type::Text, 0, {}, "from template");
        // Level 1 marks the text as the template's. The plain filters skip it and RemoveRows
        // refuses to remove it.
        fromTemplate->level = 1;
        AddGlobal(std::move(fromTemplate));
        AddGlobal(element(tn_type::Text, kBar, {}, "rehearsal"));
        Add(1, Note(0, 60, 2));
        Add(1, Note(kBar, 62, 0));
        Add(2, Note(0, 48, 1));
        Add(2, element(tn_type::Beam, kBar, {0, 2, 3, 4}));  // the mark of a removed beam
        LayOut(4);
    }

    static std::unique_ptr<CMIDIevent> Note(int time, int key, int voice)
    {
        // Word 4 is the voice. The fixture uses voices 2, 0 and 1, so a row's description can be
        // traced to its note.
        auto e = element(tn_type::Note, time, {key, 80, 0, 0, voice});
        e->duration = 480;
        e->channel = 0;
        return e;
    }

    void Add(int part, std::unique_ptr<CMIDIevent> e) { doc.GetPart(part)->Add(AddMode::Insert, std::move(e)); }

    // The rows as "part:summary".
    std::vector<std::string> Listed(int f)
    {
        std::vector<std::string> lines;
        for (const SElemMerg& row : commands::BuildRows(doc, f))
            lines.push_back(std::to_string(row.part) + ":" + Summary(row.part, row.element));
        return lines;
    }

    std::string Summary(int part, int index)
    {
        // The level appears in the text only for template elements, as in "0 01 'from template'
        // L1".
        return testdata::summary(*doc.GetEvent(part, index), testdata::WithLevel);
    }

    // Every part of the score, for comparing the whole score before and after.
    std::vector<std::string> Score()
    {
        std::vector<std::string> lines;
        for (int part = 0; part < doc.GetScore().GetPartCount(); ++part) {
            // Channel and level are included so that an undo which restored the notes but lost one
            // of these would still show as a difference.
            const auto fields = testdata::WithLevel | testdata::WithChannel;
            for (const std::string& line : testdata::summary(*doc.GetPart(part), fields))
                lines.push_back(std::to_string(part) + ":" + line);
        }
        return lines;
    }

    int IndexOf(int part, std::uint16_t type, int time)
    {
        // The first element with exactly this type and tick is returned, or -1 if there is none.
        // The tests ask again after each change, because an earlier index may by then belong to
        // another element.
        for (int i = 0; i < doc.GetPart(part)->GetSize(); ++i) {
            const CMIDIevent& e = *doc.GetEvent(part, i);
            if (e.type == type && e.time == time)
                return i;
        }
        return -1;
    }

    std::unique_ptr<CElemList> Window()
    {
        // Each callback leaves a line in `log`, so a test can check which refreshes an action
        // asked for and in which order. The measures come through a function and not as a fixed
        // pointer, which lets the window fetch the current layout after an edit.
        auto window = std::make_unique<CElemList>(commands::SElementListServices{doc, prompts, runner,
            [this]() -> const CVisMeasCreator* { return &ScoreLayoutOf(doc).GetMeasures(); }, {},
            [this] { log.push_back("rebuild"); }, [this] { log.push_back("draw objects"); },
            [this] { log.push_back("views"); },
            [this](std::string_view tag, const QWidget*, int detail) {
                // A tag with its number, as in "list.filter 7".
                log.push_back(std::string(tag) + " " + std::to_string(detail));
            },
            &settings});
        // Showing the window already logs "list.show 1", which is why the logs expected below
        // begin with that line.
        window->show();
        return window;
    }

    platform::ScriptedDialogRunner runner;
    // Filled by the callbacks that Window hands out. The windows are locals of the tests, so they
    // are gone before this member is.
    std::vector<std::string> log;
};

TEST_F(ElementList, EachFilterListsItsElementsInOrder)
{
    struct Case {
        int f;
        std::vector<std::string> rows;
    };
    // Rows are sorted by tick first and by part within a tick: the rehearsal text of part 0 at
    // 1920 comes after both notes at 0 but before the note of part 1 at 1920. FirstPart stands for
    // part 1, so FirstPart + 1 lists part 2. The beam mark at 1920 in that part appears under no
    // filter.
    const Case cases[] = {
        {filter::All, {"0:0 51 7,161,32", "1:0 90 60,80,0,0,2 d480", "2:0 90 48,80,0,0,1 d480",
                          "0:1920 01 'rehearsal'", "1:1920 90 62,80,0,0,0 d480"}},
        {filter::AllWithTemplate, {"0:0 01 'from template' L1", "0:0 51 7,161,32", "1:0 90 60,80,0,0,2 d480",
                                      "2:0 90 48,80,0,0,1 d480", "0:1920 01 'rehearsal'",
                                      "1:1920 90 62,80,0,0,0 d480"}},
        {filter::General, {"0:0 51 7,161,32", "0:1920 01 'rehearsal'"}},
        {filter::GeneralWithTemplate, {"0:0 01 'from template' L1", "0:0 51 7,161,32", "0:1920 01 'rehearsal'"}},
        {filter::Template, {"0:0 01 'from template' L1"}},
        {filter::Selection, {}},
        {filter::FirstPart + 1, {"2:0 90 48,80,0,0,1 d480"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed(c.f), c.rows) << c.f;
    // Element 1 of part 1, the note at tick 1920. Selection was empty in the table above because
    // nothing had been selected yet.
    doc.Select(1, 1, false, true);
    EXPECT_EQ(Listed(filter::Selection), (std::vector<std::string>{"1:1920 90 62,80,0,0,0 d480"}));
}

TEST_F(ElementList, RowTextsAndTheFilterEntries)
{
    // In this order row 0 is the tempo, rows 1 and 2 are the notes at tick 0, row 3 is the
    // rehearsal text and row 4 the second note of part 1. The row numbers below rely on it.
    const auto rows = commands::BuildRows(doc, filter::All);
    const commands::SRowTextSources sources{&ScoreLayoutOf(doc).GetMeasures(), {}};
    const auto text = [&](int row, int column, int f = filter::All) {
        return commands::RowText(rows[static_cast<std::size_t>(row)], column, f, sources);
    };
    namespace column = commands::tn_list_column;
    EXPECT_EQ(text(0, column::Position), "") << "part 0 at tick 0";
    EXPECT_EQ(text(1, column::Position), "1:1");
    EXPECT_EQ(text(3, column::Position), "2:1");
    EXPECT_EQ(text(1, column::Type), "Note");
    EXPECT_EQ(text(1, column::Part), "Right");
    // Under a part filter the rows all come from one part, and the Part column stays empty.
    EXPECT_EQ(text(1, column::Part, filter::FirstPart), "");
    // The channel is stored from 0 and shown from 1, so the note's channel 0 reads "1". The tempo
    // has no channel and gets an empty text.
    EXPECT_EQ(text(1, column::Channel), "1");
    EXPECT_EQ(text(0, column::Channel), "");
    EXPECT_NE(text(1, column::Description).find(", voice 2"), std::string::npos) << text(1, column::Description);
    EXPECT_NE(text(4, column::Description).find(", voice 0"), std::string::npos) << text(4, column::Description);
    // The position of an entry is the number of its filter: "1: Right" stands at index 6, which is
    // FirstPart. Entries must not be reordered without the filter numbers, since the combo's index
    // is used as the filter.
    EXPECT_EQ(commands::FilterEntries(doc),
        (std::vector<std::string>{"All", "All (including template)", "General / tempo",
            "General / tempo (including template)", "Template", "Selection", "1: Right", "2: Left"}));

    struct StemCase {
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<int> words;
        const char* type;
    };
    // The type column names where the bend data of a stem comes from: the mode attribute gives
    // "middle", eleven words with values in words 8 and 9 give "end", and six words with a value
    // in word 5 give "old data".
    for (const StemCase& c : {StemCase{{{"stem.bend.mode", "middle"}}, {}, "Stem [attributes: middle]"},
             StemCase{{}, {0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 0}, "Stem [attributes: end]"},
             StemCase{{}, {0, 0, 0, 0, 0, 1}, "Stem [old data]"}}) {
        auto stem = element(tn_type::Stem, kBar);
        SetDataWords(*stem, c.words);
        for (const auto& [key, value] : c.attributes)
            stem->attributes[key] = value;
        Add(1, std::move(stem));
        EXPECT_EQ(commands::RowText({&doc, 1, IndexOf(1, tn_type::Stem, kBar)}, column::Type, 0, sources), c.type);
        // Removed again before the next case, since IndexOf returns the first stem at this tick
        // and would otherwise find the old one.
        doc.GetPart(1)->RemoveAt(IndexOf(1, tn_type::Stem, kBar));
    }
}

TEST_F(ElementList, ShowElementSwitchesOnlyTheFiltersThatFollowAPart)
{
    struct Case {
        int current;
        int part;
        int shown;
    };
    // Both filters over all parts and the selection stay as they are, whatever the part. From the
    // others, part p leads to FirstPart + p - 1, so part 3 gives FirstPart + 2, and part 0 leads
    // to General, which lists the document's own elements there.
    for (const Case& c : {Case{filter::All, 3, filter::All}, Case{filter::AllWithTemplate, 0, filter::AllWithTemplate},
             Case{filter::Selection, 2, filter::Selection}, Case{filter::General, 3, filter::FirstPart + 2},
             Case{filter::Template, 0, filter::General}, Case{filter::FirstPart, 2, filter::FirstPart + 1}}) {
        EXPECT_EQ(commands::FilterShowingPart(c.current, c.part), c.shown) << c.current << " " << c.part;
    }
}

TEST_F(ElementList, RemoveGoesFromTheHighestIndexDownAsOneStepAndLeavesTemplateElements)
{
    const std::vector<std::string> original = Score();
    // Part 1 now holds its two notes at indexes 0 and 1 and this text at index 2.
    Add(1, element(tn_type::Text, kBar * 2, {}, "third"));
    const std::vector<std::string> before = Score();
    // The rows come unsorted, with index 2 given twice, one template element and one row without a
    // document; only three count. Going upwards would fail: once index 0 is gone, the old element
    // 2 stands at index 1. A duplicate not filtered out would hit whatever had moved into its
    // place.
    const int removed = commands::RemoveRows(doc, {{&doc, 1, 0}, {&doc, 1, 2}, {&doc, 1, 1}, {&doc, 1, 2},
                                                       {&doc, 0, IndexOf(0, tn_type::Text, 0)}, {nullptr, 2, 0}});
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(doc.GetPart(1)->GetSize(), 0);
    EXPECT_GE(IndexOf(0, tn_type::Text, 0), 0) << "the template text stays";
    EXPECT_EQ(doc.GetPart(2)->GetSize(), 2) << "a row of no document is left alone";
    EXPECT_EQ(doc.GetUndoText().rfind("Delete Text \"third\"", 0), 0u) << "named after the highest index";
    const std::vector<std::string> after = Score();
    doc.Undo();
    EXPECT_EQ(Score(), before);
    doc.Redo();
    EXPECT_EQ(Score(), after);
    // Makes sure that a snapshot does notice one added element; without that, the comparisons
    // above would prove little.
    EXPECT_NE(original, before);
}

TEST_F(ElementList, ARemovedAutomaticBeamLeavesAMarkThatShiftsNoRowStillToRemove)
{
    // An automatic beam in 3/8. The meter is kept in its attributes, from where the mark has to
    // take it.
    auto beam = element(tn_type::Beam, kBar, {0, 0}, {});
    beam->attributes["beam.auto_meter"] = "1";
    beam->attributes["beam.meter.numerator"] = "3";
    beam->attributes["beam.meter.denominator"] = "8";
    Add(1, std::move(beam));
    const std::vector<std::string> before = Score();
    const int beamRow = IndexOf(1, tn_type::Beam, kBar);
    const int noteRow = IndexOf(1, tn_type::Note, kBar);
    // The test depends on this order: the beam is at index 1 and the note at index 2. With the
    // note in front, the mark could not get in the way of its removal.
    ASSERT_LT(beamRow, noteRow) << "the beam sorts before the note of its tick";
    // The mark goes where the beam was, before the note that is still to be removed.
    EXPECT_EQ(commands::RemoveRows(doc, {{&doc, 1, beamRow}, {&doc, 1, noteRow}}), 2);
    // The note at tick 0 stays, and the mark stands at index 1 where the beam was. Its last two
    // words, 3 and 8, are the numerator and denominator from the beam's attributes.
    EXPECT_EQ(testdata::summary(*doc.GetPart(1), 0),
        (std::vector<std::string>{"0 90 60,80,0,0,2 d480", "1920 1098 0,2,3,8"}));
    EXPECT_EQ(FindRow(commands::BuildRows(doc, filter::All), 1, 1), -1) << "the list does not show the mark";
    const std::vector<std::string> after = Score();
    doc.Undo();
    EXPECT_EQ(Score(), before);
    doc.Redo();
    EXPECT_EQ(Score(), after);
}

TEST_F(ElementList, InsertOffersALyricOrTheSelectedRowsKindAndTick)
{
    // An output of NewListElement, which sets the part the new element belongs to. The -1 can only
    // remain if the call does not write it.
    int part = -1;
    // With no row given, the offer is a lyric at tick 0, in the part that the filter shows.
    auto lyric = commands::NewListElement(doc, filter::FirstPart + 1, nullptr, part);
    EXPECT_EQ(part, 2);
    EXPECT_EQ(testdata::summary(*lyric, 0), "0 05");
    const SElemMerg row{&doc, 1, 1};
    // Only the kind and the tick are taken from the row. The key, velocity and duration of that
    // note are not, so the summary ends after the type.
    auto like = commands::NewListElement(doc, filter::All, &row, part);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(testdata::summary(*like, 0), "1920 90");
    // The Selection filter names no part, so without a row the new element goes to part 0.
    commands::NewListElement(doc, filter::Selection, nullptr, part);
    EXPECT_EQ(part, 0);
}

// The property dialog's answer: the text page's text becomes `text`, then OK.
platform::ScriptedDialogRunner::Answer TypingText(std::string text, std::string titleStart = {})
{
    // The strings are captured by copy because the answer runs later, when the parameters of this
    // function are gone.
    return [text, titleStart](platform::DialogBase& d) {
        auto& edit = dynamic_cast<commands::CElemEdit&>(d);
        // An empty titleStart means that the caller does not care about the title.
        if (!titleStart.empty()) {
            EXPECT_EQ(edit.windowTitle().toStdString().rfind(titleStart, 0), 0u) << edit.windowTitle().toStdString();
        }
        auto* textEdit = edit.CurrentPage()->controlAs<QTextEdit>(commands::CPP_SText::kTextId);
        textEdit->setPlainText(QString::fromStdString(text));
        edit.pressButton(platform::kIdOk);
    };
}

TEST_F(ElementList, TheWindowModifiesAnElementAsOneStep)
{
    auto window = Window();
    EXPECT_EQ(window->controlAs<QLabel>(CElemList::kCountId)->text(), "5");
    const std::vector<std::string> before = Score();
    // Row 3 is the rehearsal text of part 0 under the filter for all elements.
    window->SelectRows({3});
    runner.script(TypingText("coda", "Change Text in part"));
    // Space on the list opens the property dialog, and the key click returns only once the
    // scripted answer has closed it.
    QTest::keyClick(&window->List(), Qt::Key_Space);
    EXPECT_EQ(Summary(0, IndexOf(0, tn_type::Text, kBar)), "1920 01 'coda'");
    EXPECT_EQ(window->SelectedRows(), (std::vector<int>{3})) << "the edited element stays selected";
    EXPECT_EQ(commands::RowText(window->Rows()[3], commands::tn_list_column::Type, 0, {}), "Text");
    // A changed text asks for a rebuild before the views are told. The inserted lyric further down
    // asks for "draw objects" in its place.
    EXPECT_EQ(log, (std::vector<std::string>{"list.show 1", "rebuild", "views"}));
    EXPECT_EQ(doc.GetUndoText().rfind("Change Text \"coda\"", 0), 0u) << doc.GetUndoText();
    const std::vector<std::string> after = Score();
    doc.Undo();
    EXPECT_EQ(Score(), before);
    doc.Redo();
    EXPECT_EQ(Score(), after);
}

TEST_F(ElementList, ModifyFindsItsElementAgainAfterTheProfileButtonShiftedPartZero)
{
    // Both profiles are in part 0, like the text that is edited below, so a change to them can
    // move that text to another index.
    for (const char* code : {"AAA", "BBB"}) {
        auto profile = element(tn_type::Profile, 0, {}, code);
        profile->attributes["descr"] = std::string("Profile ") + code;
        AddGlobal(std::move(profile));
    }
    auto window = Window();
    const int row = commands::FindRow(window->Rows(), 0, IndexOf(0, tn_type::Text, kBar));
    ASSERT_GE(row, 0);
    window->SelectRows({row});
    const int partZero = doc.GetPart(0)->GetSize();
    // The nested answer is queued from within the outer one, just before the press that uses it.
    // Renaming AAA to BBB leaves one profile where there were two, so the index that the window
    // knew when it opened the dialog is one too high by the time OK is pressed.
    runner.script([this](platform::DialogBase& d) {
        auto& edit = dynamic_cast<commands::CElemEdit&>(d);
        edit.ProfileCombo().SelectProfile("AAA");
        // The nested dialog gives profile AAA the code of BBB, which replaces both.
        runner.script([](platform::DialogBase& nested) {
            auto& profile = dynamic_cast<commands::CElemEdit&>(nested);
            commandstest::typeText(*profile.CurrentPage(), commands::CPP_Profile::kCodeId, "BBB");
            profile.pressButton(platform::kIdOk);
        });
        edit.pressButton(commands::CElemEdit::kProfileButtonId);
        // Called directly and not queued, as it goes on with the same outer dialog: it types the
        // text and presses OK.
        TypingText("coda")(d);
    });
    window->pressButton(CElemList::kModifyId);
    EXPECT_EQ(doc.GetPart(0)->GetSize(), partZero - 1) << "one profile went";
    EXPECT_EQ(Summary(0, IndexOf(0, tn_type::Text, kBar)), "1920 01 'coda'");
    EXPECT_EQ(IndexOf(0, tn_type::Profile, 0) >= 0, true);
    int texts = 0;
    // Only texts of level 0 are counted, which leaves out the template's. With a stale index, the
    // old text would survive next to the new one and the count would be 2.
    for (int i = 0; i < doc.GetPart(0)->GetSize(); ++i)
        texts += doc.GetEvent(0, i)->type == tn_type::Text && doc.GetEvent(0, i)->level == 0 ? 1 : 0;
    EXPECT_EQ(texts, 1) << "the text was replaced, not another element";
}

TEST_F(ElementList, CancelChangesNothing)
{
    auto window = Window();
    const std::vector<std::string> before = Score();
    window->SelectRows({1});
    // Each button below opens a dialog of its own, so each needs its own answer.
    runner.script([](platform::DialogBase& d) { d.pressButton(platform::kIdCancel); });
    window->pressButton(CElemList::kModifyId);
    runner.script([](platform::DialogBase& d) { d.pressButton(platform::kIdCancel); });
    window->pressButton(CElemList::kInsertId);
    EXPECT_EQ(Score(), before);
    // An empty undo text means that neither cancelled dialog left a step. The elements added by
    // the fixture leave none either.
    EXPECT_EQ(doc.GetUndoText(), "");
}

TEST_F(ElementList, InsertUnderAPartFilterGivesALyricInThatPart)
{
    auto window = Window();
    auto* filters = window->controlAs<QComboBox>(CElemList::kFilterId);
    // Six fixed filters and one entry for each of the two parts.
    ASSERT_EQ(filters->count(), 8);
    filters->setCurrentIndex(filter::FirstPart + 1);
    // The handler is called by hand after the index is set. The expected log holds "list.filter 7"
    // once.
    window->OnFilterChanged();
    // Part 2 holds a note and the beam mark, of which only the note is a row.
    EXPECT_EQ(window->Rows().size(), 1u);
    // With the note selected, Insert would offer another note at its tick; only without a
    // selection is it a lyric.
    window->SelectRows({});
    const std::vector<std::string> before = Score();
    runner.script(TypingText("la", "Change Lyric in part Left"));
    QTest::keyClick(&window->List(), Qt::Key_Insert);
    EXPECT_EQ(Summary(2, IndexOf(2, tn_type::Lyric, 0)), "0 05 'la'");
    EXPECT_EQ(window->controlAs<QLabel>(CElemList::kCountId)->text(), "2");
    ASSERT_EQ(window->SelectedRows().size(), 1u);
    // The new lyric must be the selected row, found through its element index and not its text.
    const SElemMerg shown = window->Rows()[static_cast<std::size_t>(window->SelectedRows()[0])];
    EXPECT_EQ(shown.element, IndexOf(2, tn_type::Lyric, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"list.show 1", "list.filter 7", "draw objects", "views"}));
    const std::vector<std::string> after = Score();
    doc.Undo();
    EXPECT_EQ(Score(), before);
    doc.Redo();
    EXPECT_EQ(Score(), after);
}

TEST_F(ElementList, DeleteRemovesTheSelectedRowsAndTheSelectionFilterMayBeEmpty)
{
    auto window = Window();
    const std::vector<std::string> before = Score();
    // The two notes at tick 0, one from part 1 and one from part 2, so a single step has to cover
    // both parts. Three of the five rows are left.
    window->SelectRows({1, 2});
    QTest::keyClick(&window->List(), Qt::Key_Delete);
    EXPECT_EQ(window->controlAs<QLabel>(CElemList::kCountId)->text(), "3");
    EXPECT_TRUE(window->SelectedRows().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"list.show 1", "rebuild", "views"}));
    EXPECT_EQ(doc.GetPart(1)->GetSize(), 1);
    const std::vector<std::string> after = Score();
    doc.Undo();
    EXPECT_EQ(Score(), before);
    doc.Redo();
    EXPECT_EQ(Score(), after);
    // Nothing is selected in the score, so the list has no rows. The window must nevertheless stay
    // on this filter and not switch to one that has some.
    window->Fill(filter::Selection, -1, -1);
    EXPECT_EQ(window->controlAs<QLabel>(CElemList::kCountId)->text(), "0");
    EXPECT_EQ(window->CurrentFilter(), filter::Selection);
}

TEST_F(ElementList, ClosingOnlyHidesAndLogsAndThePlaceIsKept)
{
    auto window = Window();
    window->pressButton(CElemList::kCloseId);
    EXPECT_FALSE(window->isVisible());
    window->show();
    window->close();
    EXPECT_FALSE(window->isVisible());
    // The two ways to close leave different traces: the button logs Close and hide, while closing
    // the window itself passes through WM_CLOSE and Cancel before the hide.
    EXPECT_EQ(log, (std::vector<std::string>{"list.show 1", "list.Close 0", "list.hide 0", "list.show 1",
                       "list.WM_CLOSE 0", "list.Cancel 0", "list.hide 0"}));
    window->show();
    window->setGeometry(40, 50, 700, 400);
    // Destroying the window is what stores its place: the four numbers given to setGeometry,
    // followed by a 1.
    window.reset();
    EXPECT_EQ(settings.getString("Windows", "elemlist", ""), "40 50 700 400 1");
    // A second window with the same settings but empty callbacks. It is not shown here, so being
    // visible afterwards is the work of RestorePlacement.
    auto again = std::make_unique<CElemList>(commands::SElementListServices{doc, prompts, runner,
        [this]() -> const CVisMeasCreator* { return &ScoreLayoutOf(doc).GetMeasures(); }, {}, {}, {}, {}, {},
        &settings});
    again->RestorePlacement();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->width(), 700);
}

TEST_F(ElementList, Picture)
{
    auto window = Window();
    window->SelectRows({1});
    EXPECT_GT(commandstest::distinctColours(commandstest::saveShot(*window, "element_list")), 4);
}

} // namespace
