// The element list window of a real score view: the View command shows and
// hides it, an element is modified through it as one undo step, the part
// overview's request shows a part, and pictures of the list, a notation
// page, the part overview and the template chooser in English and in Dutch.
#include "commands/elem_edit.h"
#include "commands/element_list.h"
#include "commands/part_overview.h"
#include "commands/template_select.h"
#include "commands/property_pages_notation.h"
#include "commands/property_pages_notes.h"
#include "render/view/preview_view.h"
#include "shell/language_dialog.h"
#include "platform/app_commands.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "platform/string_table.h"
#include "platform/toolkit_translation.h"
#include "score_view_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using commands::CElemList;

// Runs the list inside a complete application with a score open. Each test calls start() first,
// since view(), doc() and list() depend on it; edits are judged by comparing the whole score's
// bytes before and after.
class ElementListWindow : public viewtest::ViewFixture {
protected:
    // The window-closing log goes into the test's own folder.
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Set before a test calls start(), so nothing is logged to the user's own state folder.
        setenv("XDG_STATE_HOME", (folder.path() / "state").c_str(), 1);
    }
    void TearDown() override
    {
        // The fixture goes down while the variable is still set, so whatever closing the windows
        // logs also lands in the test's folder.
        ViewFixture::TearDown();
        unsetenv("XDG_STATE_HOME");
    }

    std::string closingLog()
    {
        // A log that does not exist reads as an empty string, and the searches in it then fail
        // with a plain message.
        std::ifstream in(folder.path() / "state" / "tirvonote" / "ElementList-close.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    commands::CElemList& list() { return *view().ElementListWindow(); }

    // The score as it would be written out. Equal bytes before an edit and after an undo show that
    // nothing else in the score was left changed.
    std::vector<std::uint8_t> fileBytes() { return doc().GetScore().WriteToBytes(0); }

    // Gives the first row of this part whose event has the type, or -1. A row holds just a part
    // and an element index, so the event has to be looked up in the document; rows without an
    // event are passed over. Callers check for -1 before using the result as an index.
    int rowOf(int part, std::uint16_t type)
    {
        const auto& rows = list().Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CMIDIevent* e = doc().GetEvent(rows[i].part, rows[i].element);
            if (rows[i].part == part && e != nullptr && e->type == type)
                return static_cast<int>(i);
        }
        return -1;
    }

    static void saveShot(QWidget& widget, const std::string& name)
    {
        const std::filesystem::path folder = TN_SHOT_DIR;
        std::filesystem::create_directories(folder);
        // Lets pending layout and painting finish, so the picture shows the window in its final
        // state.
        QApplication::processEvents();
        const QImage image = widget.grab().toImage();
        // Leaves just this helper when it fails; the calling test goes on.
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string())));
    }
};

// The interface language for one scope: Dutch from the language file beside the program.
class InLanguage {
public:
    // Sets the language in the string table and in the toolkit's own translation, both shared by
    // the whole process. Windows meant to show the language are therefore built after this object
    // and inside its scope.
    explicit InLanguage(const char* abbreviation)
    {
        platform::strings().reset();
        // English needs no file: after the reset the table's built-in texts are in use.
        if (std::string_view(abbreviation) != "ENU") {
            const auto folder = std::filesystem::path(TN_PROGRAM_FILE).parent_path();
            // EXPECT and not ASSERT, because a fatal assertion returns from its function and
            // cannot be used in a constructor.
            EXPECT_EQ(platform::loadInterfaceLanguage(platform::strings(), folder, abbreviation),
                platform::LanguageLoad::Loaded);
        }
        platform::installToolkitTranslation(abbreviation);
    }
    // Goes back to English even when an ASSERT leaves the test early, so the next test does not
    // start in Dutch.
    ~InLanguage()
    {
        platform::strings().reset();
        platform::installToolkitTranslation("ENU");
    }
    // A copy would reset the language when it was destroyed, while the first object was still in
    // use.
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

TEST_F(ElementListWindow, TheViewCommandShowsTheListAndAnElementIsModifiedThroughIt)
{
    start();
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(frame().SendCommand(cmd::ViewElements));
    ASSERT_TRUE(list().isVisible());
    ASSERT_FALSE(list().Rows().empty());
    const std::vector<std::uint8_t> original = fileBytes();
    const int row = rowOf(1, tn_type::Note);
    ASSERT_GE(row, 0);
    list().SelectRows({row});
    // The time is noted before the edit, to show later that changing the velocity did not move the
    // note.
    const std::int32_t tick = doc().GetEvent(list().Rows()[static_cast<std::size_t>(row)].part,
        list().Rows()[static_cast<std::size_t>(row)].element)->time;
    // Scripted before the button is pressed, because the dialog runs inside pressButton. The cast
    // to a reference throws if another dialog opens instead.
    dialogs.script([](platform::DialogBase& d) {
        auto& edit = dynamic_cast<commands::CElemEdit&>(d);
        edit.CurrentPage()->controlAs<QLineEdit>(commands::CPP_Note::kVelocityId)->setText(QStringLiteral("99"));
        edit.pressButton(platform::kIdOk);
    });
    list().pressButton(CElemList::kModifyId);
    ASSERT_EQ(list().SelectedRows().size(), 1u);
    // The selection is read again, not taken from row, since the list may order its rows anew
    // after the edit.
    const auto& selected = list().Rows()[static_cast<std::size_t>(list().SelectedRows()[0])];
    const CMIDIevent* edited = doc().GetEvent(selected.part, selected.element);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->data[1], 99);
    EXPECT_EQ(edited->time, tick);
    const std::vector<std::uint8_t> changed = fileBytes();
    EXPECT_NE(changed, original);
    frame().SendCommand(cmd::EditUndo);
    // A single undo must bring back the exact bytes, so the whole edit has to be one step.
    EXPECT_EQ(fileBytes(), original);
    frame().SendCommand(cmd::EditRedo);
    EXPECT_EQ(fileBytes(), changed);
    EXPECT_TRUE(frame().SendCommand(cmd::ViewElements));
    EXPECT_FALSE(list().isVisible());
    const std::string log = closingLog();
    // The toggle logs 0 when it finds the list hidden and 1 when it finds it shown, so the two
    // uses of the command can be told apart.
    for (const char* tag : {" view.toggle-list detail=0", " list.show detail=1", " view.toggle-list detail=1",
             " list.hide detail=0"})
        EXPECT_NE(log.find(tag), std::string::npos) << tag << "\n" << log;
    // Compares the first place of each tag: the list was shown before it was hidden.
    EXPECT_LT(log.find(" list.show"), log.find(" list.hide"));
}

TEST_F(ElementListWindow, OpensOverTheScoreClosesWithEscapeAndTakesTheUndoKeys)
{
    start();
    // Away from the screen's corner, so a list that merely opened at the origin would not pass for
    // one placed over the score.
    frame().move(120, 90);
    frame().show();
    QApplication::processEvents();
    ASSERT_TRUE(frame().SendCommand(cmd::ViewElements));
    QApplication::processEvents();
    // The first time over the score's window, its frame inside the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Just the list's centre has to lie over the frame, as the list may reach past its edges. Its
    // whole frame must be on the screen, though.
    EXPECT_TRUE(frame().frameGeometry().contains(list().frameGeometry().center()))
        << "list at " << list().x() << "," << list().y();
    EXPECT_TRUE(screen.contains(list().frameGeometry()));
    {
        // Both windows where they stand on the screen.
        QImage desk(screen.size(), QImage::Format_RGB32);
        desk.fill(Qt::darkCyan);
        QPainter painter(&desk);
        // Each window is grabbed by itself and drawn at its screen position less the screen's
        // origin, because the image starts at 0,0 even when the available area does not.
        painter.drawPixmap(frame().pos() - screen.topLeft(), frame().grab());
        painter.drawPixmap(list().pos() - screen.topLeft(), list().grab());
        painter.end();
        desk.save(QString::fromStdString(shelltest::shotPath("element_list_over_the_score").string()));
    }

    const std::vector<std::uint8_t> original = fileBytes();
    const int row = rowOf(1, tn_type::Note);
    ASSERT_GE(row, 0);
    list().SelectRows({row});
    QTest::keyClick(&list().List(), Qt::Key_Delete);
    ASSERT_NE(fileBytes(), original);
    const std::vector<std::uint8_t> removed = fileBytes();
    // Key shortcuts go by the active window and the focus, so both are given to the list before
    // Ctrl+Z is sent.
    list().activateWindow();
    QApplication::setActiveWindow(&list());
    list().List().setFocus();
    QTest::keyClick(&list().List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fileBytes(), original) << "Ctrl+Z in the list undoes";
    QTest::keyClick(&list().List(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(fileBytes(), removed) << "Ctrl+Y in the list redoes";

    QTest::keyClick(&list().List(), Qt::Key_Escape);
    EXPECT_FALSE(list().isVisible()) << "Escape closes the list";

    // A place kept off the screen comes back onto it.
    list().move(screen.left() - 2000, screen.top() - 500);
    ASSERT_TRUE(frame().SendCommand(cmd::ViewElements));
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(list().frameGeometry()));
}

TEST_F(ElementListWindow, ThePartOverviewShowsAPartInTheList)
{
    start();
    // The part shown below has index 1, so the score needs at least two parts.
    ASSERT_GE(doc().GetScore().GetPartCount(), 2);
    list().show();
    // An element of -1 asks for the part without a particular element.
    list().ShowElement(1, -1);
    EXPECT_EQ(list().CurrentFilter(), commands::tn_list_filter::All) << "All stays All";
    // Leaves All on purpose: from a narrower filter the request has to switch to the part's own
    // filter, which for part 1 is FirstPart.
    list().Fill(commands::tn_list_filter::General, -1, -1);
    list().ShowElement(1, 0);
    EXPECT_EQ(list().CurrentFilter(), commands::tn_list_filter::FirstPart);
    for (const auto& row : list().Rows())
        EXPECT_EQ(row.part, 1);
}

TEST_F(ElementListWindow, AClickWithTheAreaToolShowsItsElementInTheOpenList)
{
    start();
    // The click below relies on the area tool being the active one after the start.
    ASSERT_EQ(view().Selection().GetActiveSlot(), tn_handler::Area);
    ASSERT_TRUE(frame().SendCommand(cmd::ViewElements));
    const CTirvonDrawObject* head = nullptr;
    for (const CTirvonDrawObject* o : window().Core().GetDrawObjects())
        if (o->ResolvedKind() == tn_kind::NoteHead && o->element != nullptr && o->page == window().GetCurrentPage()) {
            head = o;
            break;
        }
    ASSERT_NE(head, nullptr);
    // Part and element are copied out before the click, so the checks afterwards do not go through
    // the draw object.
    const int part = head->part;
    const CMIDIevent* clicked = head->element;
    // The middle of the head in score coordinates, turned into a point of the view: edges at 100
    // and 140 would give 120.
    const QPoint at = device((head->rect.left + head->rect.right) / 2, (head->rect.top + head->rect.bottom) / 2);
    QTest::mouseMove(port(), at);
    QTest::mouseClick(port(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    // The row is -1 when no cell is current, which the next line catches before it is used as an
    // index.
    const int row = list().findChild<QTableView*>()->currentIndex().row();
    ASSERT_GE(row, 0);
    const auto& shown = list().Rows().at(static_cast<std::size_t>(row));
    EXPECT_EQ(shown.part, part);
    // Compares the pointers, so it must be the clicked event itself and not another note with the
    // same values.
    EXPECT_EQ(doc().GetEvent(shown.part, shown.element), clicked);
}

TEST_F(ElementListWindow, PicturesInEnglishAndDutch)
{
    start();
    for (const char* language : {"ENU", "NLD"}) {
        // Declared first in the loop body, so it is destroyed last, after the windows that show
        // its texts.
        const InLanguage scoped(language);
        const std::string suffix = std::string(language) == "NLD" ? "-nl" : "-en";
        // A separate list, built under the chosen language, is photographed in place of the view's
        // own. Its measures are fetched by the function when needed.
        commands::CElemList shown(commands::SElementListServices{doc(), prompts, dialogs,
            [this]() -> const CVisMeasCreator* { return &ScoreLayoutOf(doc()).GetMeasures(); }});
        shown.resize(700, 360);
        shown.show();
        shown.SelectRows({1});
        const QString title = shown.windowTitle();
        EXPECT_EQ(title.toStdString(), std::string(language) == "NLD" ? "Elementenlijst" : "Element list");
        saveShot(shown, "element_list" + suffix);

        // This slur is not part of the score. It is declared before the dialog that points to it
        // and so outlives it.
        auto slur = testdata::element(tn_type::Slur, 0, {120, 0, 0, 0, 0, 2});
        slur->duration = 480;
        commands::CElemEdit edit(&doc(), &ScoreLayoutOf(doc()).GetMeasures(),
            commands::SElemEditServices{prompts, dialogs, {}});
        edit.SetEvent(slur.get());
        edit.kindChoice = false;
        // Takes the picture while the dialog is open, then cancels so that nothing is edited.
        dialogs.script([&](platform::DialogBase& d) {
            saveShot(d, "elem_page_slur" + suffix);
            d.pressButton(platform::kIdCancel);
        });
        edit.DoModal(dialogs);

        // The empty members are callbacks that a picture does not need.
        commands::CTrackMeasureDialog overview(
            commands::SPartOverviewContext{doc(), dialogs, prompts, {}, {}, {}, {}, {}});
        overview.resize(700, 300);
        overview.show();
        saveShot(overview, "part_overview" + suffix);

        bool chooserShown = false;
        dialogs.script([&](platform::DialogBase& d) {
            // Noted in the script and checked after the command, so a chooser that never opened is
            // noticed as well as a wrong dialog.
            chooserShown = d.dialogId() == commands::CTemplateSelect::kDialogId;
            saveShot(d, "template_select" + suffix);
            d.pressButton(platform::kIdCancel);
        });
        ASSERT_TRUE(frame().SendCommand(cmd::LayoutSelectTemplate));
        EXPECT_TRUE(chooserShown);
    }
}

TEST_F(ElementListWindow, EachInterfaceLanguageShowsItsOwnTextsOnly)
{
    start();
    struct Row {
        const char* language;
        const char* up;
        const char* down;
        const char* staff;
        const char* dutch;
        const char* english;
        const char* close;
        const char* printTip;
    };
    // The & marks the letter used with Alt and is part of the button's text, so it is compared
    // too; the two languages mark different letters.
    for (const Row& row : {Row{"ENU", "&Up", "Do&wn", "Manual", "Dutch", "English", "&Close", "Print"},
             Row{"NLD", "&Omhoog", "Om&laag", "Manuaal", "Nederlands", "Engels", "&Sluiten", "Afdrukken"}}) {
        const InLanguage scoped(row.language);
        const std::string suffix = std::string(row.language) == "NLD" ? "-nl" : "-en";
        commands::CTrackMeasureDialog overview(
            commands::SPartOverviewContext{doc(), dialogs, prompts, {}, {}, {}, {}, {}});
        overview.show();
        EXPECT_EQ(overview.controlAs<QPushButton>(commands::CTrackMeasureDialog::kUpId)->text(), row.up);
        EXPECT_EQ(overview.controlAs<QPushButton>(commands::CTrackMeasureDialog::kDownId)->text(), row.down);
        auto* parts = overview.controlAs<QTableWidget>(commands::CTrackMeasureDialog::kListId);
        // Row 1 is read next, so there must be at least two; the last column holds the staff's
        // name.
        ASSERT_GT(parts->rowCount(), 1);
        EXPECT_EQ(parts->item(1, parts->columnCount() - 1)->text(), row.staff) << "the basic staff's name";

        shell::CLanguageRestartDialog language(settings, prompts, row.language);
        language.show();
        auto* names = language.controlAs<QComboBox>(shell::CLanguageRestartDialog::kListId);
        // The names of the languages are themselves translated: the first entry reads Dutch in
        // English and Nederlands in Dutch.
        EXPECT_EQ(names->itemText(0), row.dutch);
        EXPECT_EQ(names->itemText(1), row.english);
        saveShot(language, "language_dialog" + suffix);

        // The page drawing does nothing, as just the bar with its buttons is tested.
        CMultiPagePreviewView preview(platform::PaperSize{21000, 29700}, 0, 0, [](platform::Canvas&, int) {}, {}, {});
        preview.resize(700, 300);
        preview.show();
        EXPECT_EQ(preview.Button(CMultiPagePreviewView::IdClose)->text(), row.close);
        EXPECT_EQ(preview.Button(CMultiPagePreviewView::IdPrint)->toolTip(), row.printTip);
        // Goes through the bar's buttons by id, so a tooltip missing in either language is
        // reported with the button it belongs to.
        for (const int id : {CMultiPagePreviewView::IdPrint, CMultiPagePreviewView::IdPrevious,
                 CMultiPagePreviewView::IdNext, CMultiPagePreviewView::IdChoosePages, CMultiPagePreviewView::IdZoomIn,
                 CMultiPagePreviewView::IdZoomOut, CMultiPagePreviewView::IdFullScreen, CMultiPagePreviewView::IdClose})
            EXPECT_FALSE(preview.Button(id)->toolTip().isEmpty()) << "button " << id;
        saveShot(preview, "print_preview_bar" + suffix);
    }
}

} // namespace
