// The score view's own commands through the main window's routing: zoom in
// steps and by the fixed commands, tools and their checks, pages, undo and
// redo with their labels, the picture copy, printing and its preview, view
// codes and voice colours, and the layout commands that open their dialogs.
#include "commands/chord_expansion.h"
#include "commands/elem_edit.h"
#include "commands/goto_dialog.h"
#include "commands/measure_number_dialog.h"
#include "commands/no_template_dialog.h"
#include "commands/measure_numbers.h"
#include "commands/meter_tempo.h"
#include "commands/note_selection.h"
#include "commands/part_overview.h"
#include "commands/property_pages_values.h"
#include "commands/options_dialog.h"
#include "commands/template_select.h"
#include "commands/value_dialogs.h"
#include "document/doc_properties.h"
#include "document/tirvon_doc.h"
#include "model/midi_file.h"
#include "model/element_types.h"
#include "playback/midi_dev_dialog.h"
#include "platform/app_commands.h"
#include "render/core_view.h"
#include "render/draw_object.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "score_view_fixture.h"
#include "shell/frame_string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>

namespace {

using shell::CTirvonView;

// Adds nothing to the view fixture; it gives these tests a suite name of their own and is the base
// of the mail tests further down.
struct ScoreViewCommands : viewtest::ViewFixture {};

TEST(ScoreViewZoomSteps, StepInTensBelow150AndInHundredsAboveWithinTenTo1600)
{
    struct Row {
        int from;
        int in;
        int out;
    };
    // The rows pin the edges. At 150 the step in is already 100 (250) while the step out is still
    // 10 (140). 1550 goes in to 1600 and not 1650, and 15 goes out to 10 and not 5. 2000, above
    // the range, comes in to 1600 but goes out by a plain step to 1900.
    for (const Row& row : {Row{1600, 1600, 1500}, Row{1550, 1600, 1450}, Row{2000, 1600, 1900}, Row{15, 25, 10},
             Row{10, 20, 10}, Row{20, 30, 10}, Row{150, 250, 140}, Row{140, 150, 130}, Row{160, 260, 60}}) {
        EXPECT_EQ(CTirvonView::ZoomInStep(row.from), row.in) << row.from;
        EXPECT_EQ(CTirvonView::ZoomOutStep(row.from), row.out) << row.from;
    }
}

TEST_F(ScoreViewCommands, ZoomCommandsSetStoreAndCheckTheirZoomAndStepFromTheZoomShown)
{
    start();
    shell::CZoomBox& box = frame().ViewsBar()->zoomBox();
    struct Row {
        int command;
        int zoom;
        const char* shown;
    };
    // The last two rows are modes and not percentages: -1 fits the whole page and 0 fits its
    // width, and they are stored in the same setting as the percentages.
    const Row rows[] = {{cmd::Zoom100, 100, "100 %"}, {cmd::Zoom50, 50, "50 %"}, {cmd::Zoom200, 200, "200 %"},
        {cmd::Zoom400, 400, "400 %"}, {cmd::ZoomFullPage, -1, "Full Page"}, {cmd::ZoomPageWidth, 0, "Page Width"}};
    for (const Row& row : rows) {
        EXPECT_TRUE(frame().SendCommand(row.command));
        EXPECT_EQ(window().GetZoom(), row.zoom);
        // The fallback 12345 matches no row, so a setting that was never written fails the check.
        // A fallback of 0 would have passed unnoticed for the page width.
        EXPECT_EQ(settings.getInt("Settings", "Zoom", 12345), row.zoom);
        EXPECT_EQ(box.currentText(), row.shown);
        // All six commands are asked after each change, so a check mark left standing on the
        // previous zoom is caught as well as a missing one.
        for (const Row& other : rows)
            EXPECT_EQ(frame().Router().update(other.command).checked(), other.command == row.command);
    }
    frame().SendCommand(cmd::Zoom100);
    shelltest::saveShot(frame(), "score_view_zoom100");
    // Starting from 100, one step in gives 110, and the two steps out that follow pass through 100
    // to 90.
    EXPECT_TRUE(frame().SendCommand(cmd::ZoomIn));
    EXPECT_EQ(settings.getInt("Settings", "Zoom", 0), 110);
    EXPECT_EQ(box.currentText(), "110 %");
    EXPECT_TRUE(frame().SendCommand(cmd::ZoomOut));
    EXPECT_TRUE(frame().SendCommand(cmd::ZoomOut));
    EXPECT_EQ(window().GetZoom(), 90);

    // Full page steps from the zoom it shows, not from the setting -1.
    frame().SendCommand(cmd::ZoomFullPage);
    // Pending events are handled before the effective zoom is read, as a full page's zoom follows
    // from the window and not from a stored number.
    QApplication::processEvents();
    shelltest::saveShot(frame(), "score_view_full_page");
    const int shown = window().GetEffectiveZoom();
    EXPECT_TRUE(frame().SendCommand(cmd::ZoomIn));
    EXPECT_EQ(window().GetZoom(), CTirvonView::ZoomInStep(shown));

    // Ctrl with the wheel steps too.
    const int before = window().GetZoom();
    const QPoint at(200, 200);
    // An angle delta of 120 is one notch of a wheel, turned away from the user. The event goes
    // straight to the viewport, with its global position worked out from the same point.
    QWheelEvent wheel(at, port()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(port(), &wheel);
    EXPECT_EQ(window().GetZoom(), CTirvonView::ZoomInStep(before));

    // The zoom box: what it shows becomes the zoom.
    box.setEditText(QStringLiteral("70"));
    // Changing the box's text is not enough by itself; the command is what takes it over. A bare
    // number is accepted although the box writes its own values with a percent sign.
    EXPECT_TRUE(frame().SendCommand(cmd::ZoomBox));
    EXPECT_EQ(settings.getInt("Settings", "Zoom", 0), 70);
}

TEST_F(ScoreViewCommands, EachToolMakesItsHandlerActiveAndChecksItsButtonAlone)
{
    start();
    // Pairs of a tool's command and the selection slot it has to activate. The inner loop below
    // reads the same table, so a new row is checked against all the others too.
    const int tools[][2] = {{cmd::ToolSelectObject, tn_handler::Area}, {cmd::ToolSelectSystem, tn_handler::System},
        {cmd::ToolSelectTicks, tn_handler::Tick}, {cmd::ToolNoteEdit, tn_handler::Note},
        {cmd::ToolSplitHands, tn_handler::Split}, {cmd::ToolStemsBeams, tn_handler::ObjPosStem},
        {cmd::ToolTextFree, tn_handler::Text}, {cmd::ToolTextNote, tn_handler::TextAlternative},
        {cmd::ToolLyrics, tn_handler::Lyric}};
    for (const auto& tool : tools) {
        EXPECT_TRUE(frame().SendCommand(tool[0]));
        EXPECT_EQ(view().Selection().GetActiveSlot(), tool[1]);
        for (const auto& other : tools)
            EXPECT_EQ(frame().Router().update(other[0]).checked(), other[0] == tool[0]) << other[0];
    }
    // While a text is edited in place every tool gives the area selection.
    CMIDIevent block(tn_type::RichText);
    // Puts the view into editing on a local element. The tool command that follows has to end that
    // edit, which the last check confirms before the element goes out of scope.
    window().BeginRichEdit(block, QRect(20, 20, 200, 60));
    EXPECT_TRUE(frame().SendCommand(cmd::ToolNoteEdit));
    EXPECT_EQ(view().Selection().GetActiveSlot(), tn_handler::Area);
    EXPECT_EQ(window().GetRichEditedElement(), nullptr);
}

TEST_F(ScoreViewCommands, PagesTurnWithinTheScoreAndThePanesShowWhichPage)
{
    start();
    // The score as started has a single page, so there is nowhere to turn to until it is
    // lengthened.
    EXPECT_FALSE(frame().Router().update(cmd::NextPage).enabled());
    lengthen(200);
    // Pages count from 0, so a last page above 1 means at least three pages. The status pane
    // counts from 1: page index 1 is shown as 2, and the total is the last index plus 1.
    const int last = window().GetLastPage();
    ASSERT_GT(last, 1);
    EXPECT_TRUE(frame().Router().update(cmd::NextPage).enabled());
    EXPECT_FALSE(frame().Router().update(cmd::PreviousPage).enabled());
    EXPECT_TRUE(frame().SendCommand(cmd::NextPage));
    EXPECT_EQ(window().GetCurrentPage(), 1);
    EXPECT_EQ(window().Core().GetCurrentPage(), 1) << "hit tests follow the page shown";
    // The pane's text is brought up to date by this call, so it comes between turning the page and
    // reading the pane.
    frame().UpdateBars();
    EXPECT_EQ(frame().StatusBar()->pane(str::PagePane)->text(),
        QStringLiteral("Page 2/%1").arg(last + 1));
    QTest::keyClick(&window(), Qt::Key_PageUp);
    EXPECT_EQ(window().GetCurrentPage(), 0) << "PgUp is the previous page";
}

TEST_F(ScoreViewCommands, UndoAndRedoAreLabelledWithTheirStepsAndTheTitleCommandIsOne)
{
    start();
    // The update is a snapshot of the command's state at this moment. It has to be asked for again
    // after each change, as is done below for both undo and redo.
    platform::CommandUpdate undo = frame().Router().update(cmd::EditUndo);
    EXPECT_FALSE(undo.enabled());
    EXPECT_EQ(undo.text(), "(Nothing to undo)\tCtrl+Z");
    EXPECT_EQ(frame().Router().update(cmd::EditRedo).text(), "(Nothing to redo)\tCtrl+Y");

    // The script is handed over before the command is sent, because the dialog opens and closes
    // inside SendCommand and nothing could fill it in afterwards.
    dialogs.script([](platform::DialogBase& dialog) {
        dialog.controlAs<QLineEdit>(CDocProps::IdTitle)->setText(QStringLiteral("Nieuwe titel"));
        dialog.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::LayoutTitles));
    EXPECT_EQ(dialogs.dialogsRun(), (std::vector<int>{CDocProps::DialogId}));
    EXPECT_EQ(doc().GetTitleTexts().title, "Nieuwe titel");
    // The step's name is kept before undoing, since the same name has to appear in the redo label
    // once the step has moved there.
    const std::string step = doc().GetUndoText();
    ASSERT_FALSE(step.empty());
    undo = frame().Router().update(cmd::EditUndo);
    EXPECT_TRUE(undo.enabled());
    EXPECT_EQ(undo.text(), "Undo: " + step + "\tCtrl+Z");

    EXPECT_TRUE(frame().SendCommand(cmd::EditUndo));
    // Only a difference from the new title is asked for, so the test does not depend on the title
    // of the fixture score.
    EXPECT_NE(doc().GetTitleTexts().title, "Nieuwe titel");
    const platform::CommandUpdate redo = frame().Router().update(cmd::EditRedo);
    EXPECT_TRUE(redo.enabled());
    EXPECT_EQ(redo.text(), "Redo: " + step + "\tCtrl+Y");
    EXPECT_TRUE(frame().SendCommand(cmd::EditRedo));
    EXPECT_EQ(doc().GetTitleTexts().title, "Nieuwe titel");
}

TEST_F(ScoreViewCommands, TheMeasureNumbersCommandNumbersTheMeasuresAsOneStep)
{
    start();
    dialogs.script([](platform::DialogBase& dialog) {
        dialog.controlAs<QComboBox>(commands::CMeasureNumberDialog::kAlignId)->setCurrentIndex(measnum::Left);
        dialog.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::LayoutMeasureNumbers));
    // The numbers are text elements in the first part and are told from its other texts by the
    // profile that belongs to the left alignment.
    int numbers = 0;
    for (const auto& element : doc().GetPart(0)->GetElements())
        numbers += element->type == tn_type::Text && element->profile == measnum::LeftProfile ? 1 : 0;
    EXPECT_GT(numbers, 0);
    EXPECT_FALSE(doc().GetUndoText().empty());
    frame().SendCommand(cmd::EditUndo);
    numbers = 0;
    for (const auto& element : doc().GetPart(0)->GetElements())
        numbers += element->type == tn_type::Text && element->profile == measnum::LeftProfile ? 1 : 0;
    EXPECT_EQ(numbers, 0) << "one undo takes them all away";
}

TEST_F(ScoreViewCommands, MeasureNumbersStandAtTheChosenSideOfTheStaff)
{
    start();
    // Both sides run on the same document, so the second pass starts with the left-hand numbers of
    // the first still in place and has to replace them.
    for (const int alignment : {measnum::Left, measnum::Right}) {
        dialogs.script([alignment](platform::DialogBase& dialog) {
            dialog.controlAs<QComboBox>(commands::CMeasureNumberDialog::kAlignId)->setCurrentIndex(alignment);
            // With a number on every single measure, the count of numbers can be compared directly
            // with the count of measures further down.
            dialog.controlAs<QRadioButton>(commands::CMeasureNumberDialog::kEveryModeId)->click();
            dialog.controlAs<QLineEdit>(commands::CMeasureNumberDialog::kEveryId)->setText(QStringLiteral("1"));
            dialog.pressButton(platform::kIdOk);
        });
        ASSERT_TRUE(frame().SendCommand(cmd::LayoutMeasureNumbers));
        CTirvonCoreView& core = window().Core();
        // The rectangles read below belong to draw objects, so these are built again after the
        // command has changed the elements.
        core.RebuildDrawObjects();
        // The two limits start at the opposite extremes, so the first note found replaces both;
        // afterwards they span the notes of all parts on the first page.
        std::int32_t notesLeft = std::numeric_limits<std::int32_t>::max();
        std::int32_t notesRight = std::numeric_limits<std::int32_t>::min();
        std::vector<SPageRect> numbers;
        for (const CTirvonDrawObject* o : core.GetDrawObjects()) {
            if (o->page != 0 || o->element == nullptr)
                continue;
            if (o->element->type == tn_type::Note) {
                notesLeft = std::min(notesLeft, o->rect.left);
                notesRight = std::max(notesRight, o->rect.right);
            } else if (o->part == 0 && o->element->type == tn_type::Text && o->element->text == measnum::Placeholder) {
                numbers.push_back(o->rect);
            }
        }
        const std::string side = alignment == measnum::Left ? "left" : "right";
        // The count is exact on purpose: numbers left over from the first pass would make it too
        // large in the second. Only the first page is collected while all measures are counted, so
        // the score has to fit on one page.
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(ScoreLayoutOf(doc()).GetMeasures().GetMeasureCount()))
            << "every measure numbered, " << side;
        for (const SPageRect& number : numbers) {
            // An empty rectangle could satisfy the comparison of sides by accident, so the number
            // must have a width first.
            EXPECT_GT(number.right, number.left);
            if (alignment == measnum::Left)
                EXPECT_LT(number.right, notesLeft) << "left of the notes";
            else
                EXPECT_GT(number.left, notesRight) << "right of the notes";
        }
        window().RenderPageImage(0, 100).save(
            QString::fromStdString(shelltest::shotPath("measure_numbers_" + side).string()));
    }
}

TEST_F(ScoreViewCommands, TheImageCopyPutsThePageAsSvgOfItsTrueSizeAndAsPngWithoutTheScreensFrames)
{
    start();
    frame().SendCommand(cmd::ToolSelectSystem); // the margin frame shows on the screen
    EXPECT_TRUE(frame().SendCommand(cmd::EditCopyImage));
    const std::vector<std::uint8_t> svgBytes = clipboard.storedBytes("image/svg+xml");
    const std::string svg(svgBytes.begin(), svgBytes.end());
    // Page sizes are in hundredths of a millimetre, so 14800 is 148 mm. The SVG has to state the
    // size in millimetres for the picture to keep its true size where it is pasted.
    const double widthMm = window().GetPageWidth() / 100.0;
    const double heightMm = window().GetPageHeight() / 100.0;
    EXPECT_NE(svg.find(QStringLiteral("width=\"%1mm\"").arg(widthMm).toStdString()), std::string::npos)
        << svg.substr(0, 400);
    EXPECT_NE(svg.find(QStringLiteral("height=\"%1mm\"").arg(heightMm).toStdString()), std::string::npos);
    // This is the margin frame's colour in hexadecimal: e6, 78 and 00 are the 230, 120 and 0 that
    // the pixel search below looks for in the PNG.
    EXPECT_EQ(svg.find("#e67800"), std::string::npos) << "no margin frame in the picture";
    // Finding the right attributes does not prove that the SVG can be drawn, so it is parsed and
    // rendered on white; more than two colours then means that something besides the paper is
    // there.
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(600, 850, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    drawn.save(QString::fromStdString(shelltest::shotPath("score_view_copied_svg").string()));
    EXPECT_GT(shelltest::distinctColours(drawn), 2) << "the picture holds the page's music";

    const std::vector<std::uint8_t> pngBytes = clipboard.storedBytes("image/png");
    QImage png;
    ASSERT_TRUE(png.loadFromData(pngBytes.data(), static_cast<int>(pngBytes.size()), "PNG"));
    png.save(QString::fromStdString(shelltest::shotPath("score_view_copied_page").string()));
    // Millimetres are turned into pixels at 96 to the inch: a width of 210 mm gives 210 / 25.4 *
    // 96, or about 793.7. The fraction is why one pixel of difference is allowed.
    EXPECT_NEAR(png.width(), widthMm / 25.4 * 96, 1.0);
    EXPECT_NEAR(png.height(), heightMm / 25.4 * 96, 1.0);
    // Looks for an exact match, so a frame that was drawn but blended into its surroundings at all
    // its pixels would not be found.
    const auto hasFrameColour = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == QColor(230, 120, 0))
                    return true;
        return false;
    };
    EXPECT_FALSE(hasFrameColour(png));
    // The counterpart of the check before it: the same search does find the frame on the screen,
    // so its absence from the PNG is not merely a search that never succeeds.
    EXPECT_TRUE(hasFrameColour(shelltest::saveShot(window(), "score_view_margin_frame"))) << "the screen shows it";
    EXPECT_GT(shelltest::distinctColours(png), 2) << "the page's music is in the picture";

    // With the clipboard unavailable the command still counts as handled, so SendCommand returns
    // true and the failure is seen in the message alone.
    clipboard.setAvailable(false);
    EXPECT_TRUE(frame().SendCommand(cmd::EditCopyImage));
    EXPECT_EQ(messageTexts().back(), "The picture could not be put on the clipboard.");
}

// The picture is a print of the page: a selection highlighted on the screen
// leaves both forms of it as they are without one.
TEST_F(ScoreViewCommands, TheImageCopyOfASelectedScoreCarriesNoSelectionMarks)
{
    start();
    // The copy without a selection comes first and its bytes are taken out of the clipboard,
    // because the second copy replaces them.
    EXPECT_TRUE(frame().SendCommand(cmd::EditCopyImage));
    const std::vector<std::uint8_t> plainPng = clipboard.storedBytes("image/png");
    const std::vector<std::uint8_t> plainSvg = clipboard.storedBytes("image/svg+xml");
    EXPECT_TRUE(frame().SendCommand(cmd::EditSelectAll));
    // Without this the comparison could pass simply because nothing had been selected.
    ASSERT_EQ(doc().GetSelection(), tn_select::All);
    EXPECT_TRUE(frame().SendCommand(cmd::EditCopyImage));
    QImage selected;
    const std::vector<std::uint8_t> selectedPng = clipboard.storedBytes("image/png");
    ASSERT_TRUE(selected.loadFromData(selectedPng.data(), static_cast<int>(selectedPng.size()), "PNG"));
    selected.save(QString::fromStdString(shelltest::shotPath("score_view_copied_page_selected").string()));
    QImage plain;
    ASSERT_TRUE(plain.loadFromData(plainPng.data(), static_cast<int>(plainPng.size()), "PNG"));
    // The PNGs are compared as decoded pixels, the SVGs byte for byte. The latter also requires
    // that an SVG holds nothing that differs from one copy to the next, such as a time.
    EXPECT_TRUE(selected == plain) << "the selection shows in the copied picture";
    EXPECT_TRUE(clipboard.storedBytes("image/svg+xml") == plainSvg);
}

TEST_F(ScoreViewCommands, PrintWritesThePagesPreviewShowsThemAndSetupLaysTheScoreOutAgain)
{
    start();
    EXPECT_TRUE(frame().SendCommand(cmd::FilePrint)) << "no printer chosen: nothing printed";
    // From here on a file is set to receive the print; the command before it ran without one and
    // counted as handled all the same.
    printFile = folder.path() / "printed.pdf";
    EXPECT_TRUE(frame().SendCommand(cmd::FilePrint));
    ASSERT_TRUE(std::filesystem::exists(*printFile));
    EXPECT_GT(std::filesystem::file_size(*printFile), 1000U);

    EXPECT_TRUE(frame().SendCommand(cmd::FilePrintPreview));
    ASSERT_NE(preview, nullptr);
    // The preview lays out its own pages, so their number is compared with the view's before its
    // picture is looked at.
    EXPECT_EQ(preview->Grid().LastPage(), window().GetLastPage());
    preview->resize(700, 600);
    preview->show();
    const QImage shot = shelltest::saveShot(*preview, "score_view_print_preview");
    EXPECT_GT(shelltest::distinctColours(shot), 4);

    // Cancelled, the setup changes nothing; A5 lays the score out on A5.
    const std::int32_t width = window().GetPageWidth();
    // No paper has been set for the setup at this point, which makes this run the cancelled one.
    // The counter shows that the setup did open, so the unchanged width is not due to a command
    // that did nothing.
    EXPECT_TRUE(frame().SendCommand(cmd::FilePrintSetup));
    EXPECT_EQ(printSetups, 1);
    EXPECT_EQ(window().GetPageWidth(), width);
    setupPaper = QPageSize::A5;
    EXPECT_TRUE(frame().SendCommand(cmd::FilePrintSetup));
    EXPECT_EQ(printSetups, 2);
    // A5 is 148 by 210 mm, in hundredths of a millimetre.
    EXPECT_EQ(window().GetPageWidth(), 14800);
    EXPECT_EQ(window().GetPageHeight(), 21000);
    frame().SendCommand(cmd::LayoutTitles); // a later re-layout keeps the paper
    EXPECT_EQ(window().GetPageWidth(), 14800);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ScoreViewCommands, TheKeypadPlusAddsAMeasureAndThePlainPlusDoesNot)
{
    start();
    // The key is meant for the score window, so that window gets the focus before the key is
    // pressed.
    frame().activateWindow();
    window().setFocus();
    // A reference to the layout's own measures and not a copy: the count read through it after a
    // key press is that of the new layout, while the number stored below stays as it was.
    const CVisMeasCreator& measures = ScoreLayoutOf(doc()).GetMeasures();
    const int before = measures.GetMeasureCount();
    // Both keys have the same key code; the keypad modifier alone tells them apart. A handler that
    // ignored it would add a second measure at the plain plus below.
    QTest::keyClick(&window(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(measures.GetMeasureCount(), before + 1);
    EXPECT_EQ(doc().GetUndoText(), "Add measure");
    QTest::keyClick(&window(), Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(measures.GetMeasureCount(), before + 1);
}

TEST_F(ScoreViewCommands, AdvancedSelectionSelectsTheKindPickedWithSelect)
{
    start();
    const int quarter = doc().GetScore().division;
    // Two texts are added at different ticks, 0 and three quarter notes later, so that selecting
    // by kind has to find more than one place. They also guarantee the minimum of two that is
    // checked at the end.
    for (int tick : {0, 3 * quarter})
        doc().GetPart(1)->Add(AddMode::Insert, testdata::element(tn_type::Text, tick, {}, "cue"));
    // Starts as true, so the later check fails if the second script never gets as far as reading
    // the field.
    bool tickEnabled = true;
    // The two scripts are used in the order they are given. Pressing the probe button opens the
    // kind dialog, which runs the second script to its end before the press returns; only then
    // does this script see the rule switched to events.
    dialogs.script([](platform::DialogBase& dialog) {
        EXPECT_TRUE(dialog.controlAs<QPushButton>(commands::CAdvancedSelection::kProbeId)->isEnabled());
        dialog.pressButton(commands::CAdvancedSelection::kProbeId);
        EXPECT_TRUE(dialog.controlAs<QRadioButton>(commands::CAdvancedSelection::kEventId)->isChecked());
        shelltest::saveShot(dialog, "advanced_selection_kind_chosen");
        dialog.pressButton(platform::kIdOk);
    });
    dialogs.script([&tickEnabled](platform::DialogBase& dialog) {
        // Casting to a reference throws if another kind of dialog opens, so a wrong order of
        // dialogs cannot pass silently.
        auto& edit = dynamic_cast<commands::CElemEdit&>(dialog);
        const std::vector<std::uint16_t> kinds = edit.ListedKinds();
        const auto text = std::find(kinds.begin(), kinds.end(), tn_type::Text);
        ASSERT_NE(text, kinds.end()) << "every kind is offered";
        // The kinds come in the order of the list's rows, so the position found in the vector is
        // also the row to select.
        edit.controlAs<QListWidget>(commands::CElemEdit::kTypeListId)->setCurrentRow(int(text - kinds.begin()));
        tickEnabled = edit.controlAs<QLineEdit>(commands::CElemEdit::kTickId)->isEnabled();
        edit.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::EditSelectByRules));
    EXPECT_EQ(dialogs.dialogsRun(), (std::vector<int>{commands::CAdvancedSelection::kDialogId,
                                        commands::CElemEdit::kDialogId}));
    EXPECT_FALSE(tickEnabled);
    int texts = 0;
    int selected = 0;
    for (int p = 0; p < doc().GetScore().GetPartCount(); ++p)
        for (const auto& e : doc().GetPart(p)->GetElements()) {
            // A text counts only at level 0; one at another level must stay unselected, which the
            // comparison for each element enforces in both directions.
            const bool text = e->TypeCode() == tn_type::Text && e->level == 0;
            texts += text ? 1 : 0;
            selected += e->selected ? 1 : 0;
            EXPECT_EQ(e->selected != 0, text) << p << " " << e->time << " type " << e->TypeCode();
        }
    EXPECT_GE(texts, 2);
    EXPECT_EQ(selected, texts);

    // Only the first dialog has a script this time, so the kind dialog is left to be cancelled.
    // The rule then has to stay on notes and must not move to events without a kind.
    dialogs.script([](platform::DialogBase& dialog) {
        dialog.pressButton(commands::CAdvancedSelection::kProbeId);
        EXPECT_TRUE(dialog.controlAs<QRadioButton>(commands::CAdvancedSelection::kNoteId)->isChecked())
            << "a cancelled kind leaves the rule on notes";
        dialog.pressButton(platform::kIdCancel);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::EditSelectByRules));
}

TEST_F(ScoreViewCommands, TheMeasureDistributionDialogShowsLengthsInTheDocumentsUnits)
{
    // Set before the start, so that the score is opened with the setting already in place.
    settings.setInt("Settings", "MetricMode", 1);
    start();
    std::string shown;
    dialogs.script([&shown](platform::DialogBase& dialog) {
        // The length field belongs to the property page in front and not to the dialog itself, so
        // it is looked up through the current page.
        auto& edit = dynamic_cast<commands::CElemEdit&>(dialog);
        shown = edit.CurrentPage()->controlAs<QLineEdit>(commands::CPP_Meas::kSizeId)->text().toStdString();
        dialog.pressButton(platform::kIdCancel);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::LayoutMeasureDistribution));
    EXPECT_EQ(dialogs.dialogsRun(), (std::vector<int>{commands::CElemEdit::kDialogId}));
    EXPECT_TRUE(shown.ends_with('"')) << shown << ": inches, as the settings ask";
}

// Send as E-mail hands the mail program a file of the document as it stands.
struct SendAsMail : ScoreViewCommands {
    // Works on a copy in the test's own folder, so that nothing a test does can change the shared
    // test data.
    std::filesystem::path savedScore()
    {
        const std::filesystem::path score = folder / "two_hands.tnc";
        std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", score);
        return score;
    }

    bool send()
    {
        frame().UpdateBars();
        // The command is sent only if it is enabled, so false can mean either disabled or not
        // handled; in the disabled case nothing has been sent.
        return frame().Router().update(cmd::FileSendMail).enabled() && frame().SendCommand(cmd::FileSendMail);
    }
};

TEST_F(SendAsMail, ASavedUnchangedDocumentGoesAsItsOwnFile)
{
    const std::filesystem::path score = savedScore();
    start({score});
    // A precondition: the document may go as its own file only while that file and the document
    // agree.
    ASSERT_FALSE(doc().IsModified());
    ASSERT_TRUE(send());
    // Comparing the whole list shows that one file went and that it is the saved one itself, not a
    // copy of the same name.
    EXPECT_EQ(mail.attached, (std::vector<std::filesystem::path>{score}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(SendAsMail, AChangedDocumentGoesAsACopyAndStaysAsItWas)
{
    const std::filesystem::path score = savedScore();
    start({score});
    // The file's bytes are kept from before the change, so that a save hidden in the sending would
    // show as a difference.
    const std::string fileBefore = testdata::readFile(score);
    ASSERT_TRUE(frame().SendCommand(cmd::AddMeasure));
    // The added measure moves the part's end. That tick is noted here to recognise the changed
    // score in the file that is sent.
    const std::int32_t end = doc().GetPart(0)->end;
    const std::string undo = doc().GetUndoText();
    ASSERT_TRUE(send());

    ASSERT_EQ(mail.attached.size(), 1u);
    // The copy has the document's file name but another path, so it must lie in another folder; a
    // relative path would depend on the mail program's working directory.
    const std::filesystem::path copy = mail.attached.front();
    EXPECT_TRUE(copy.is_absolute());
    EXPECT_EQ(copy.filename(), "two_hands.tnc") << "named after the document";
    EXPECT_NE(copy, score);
    CMIDIfile sent;
    const std::string bytes = testdata::readFile(copy);
    // The attached file is read back as a score, from a view over the bytes above, which have to
    // stay alive during the read.
    ASSERT_EQ(sent.Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
        CMIDIfile::ReadOk);
    EXPECT_EQ(sent.parts.front()->end, end) << "the copy holds the added measure";
    EXPECT_EQ(testdata::readFile(score), fileBefore) << "the document's own file is not saved";
    // Writing the copy must not count as a save: the document stays modified, keeps its own path
    // and can still undo the same step.
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(doc().GetPathName(), score.string());
    EXPECT_EQ(doc().GetUndoText(), undo);
    // The copy is still on disk after sending, as the mail program may read it later, so the test
    // removes its folder itself.
    std::filesystem::remove_all(copy.parent_path());
}

TEST_F(SendAsMail, IsDisabledWithoutAMailProgram)
{
    // Switched off before the start, so the command is without a mail program from the first
    // update of the bars.
    mail.available = false;
    start();
    EXPECT_FALSE(send());
    EXPECT_TRUE(mail.attached.empty());
}

TEST_F(ScoreViewCommands, TheDocumentsEditCommandsReachTheViewsLayoutAndPages)
{
    start();
    const CVisMeasCreator& measures = ScoreLayoutOf(doc()).GetMeasures();
    const int before = measures.GetMeasureCount();
    EXPECT_TRUE(frame().SendCommand(cmd::AddMeasure));
    EXPECT_EQ(measures.GetMeasureCount(), before + 1) << "the view laid the score out again";

    lengthen(200);
    // The third page has index 2. A first measure above 0 shows that the page exists after
    // lengthening, so the jump below has somewhere to go.
    const int target = measures.FirstMeasureOnPage(2);
    ASSERT_GT(target, 0);
    dialogs.script([](platform::DialogBase& dialog) {
        // The dialog counts pages from 1, so the 3 typed here has to arrive as page index 2 in
        // both the window and its core.
        dialog.controlAs<QLineEdit>(commands::CGotoDialog::kPageId)->setText(QStringLiteral("3"));
        dialog.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::GotoMeasure));
    EXPECT_EQ(window().GetCurrentPage(), 2);
    EXPECT_EQ(window().Core().GetCurrentPage(), 2);
}

TEST_F(ScoreViewCommands, AFileThatNamesNoTemplateAsksForOneWhenItOpens)
{
    start({});
    const std::filesystem::path file = folder.path() / "plain.mid";
    shelltest::writeScoreWithoutTemplate(file);
    dialogs.script([](platform::DialogBase& dialog) {
        // Picks the default template out of the dialog's choices; the code the document ends up
        // with has to be the one in the settings, or DEF when none is stored there.
        dialog.controlAs<QRadioButton>(commands::CNoTemplateDialog::kDefaultId)->click();
        dialog.pressButton(platform::kIdOk);
    });
    ASSERT_NE(app->OpenDocumentFile(file), nullptr);
    // The dialog appears during the opening itself and once only, and the document is still
    // returned by the call above.
    EXPECT_EQ(dialogs.dialogsRun(), (std::vector<int>{commands::CNoTemplateDialog::kDialogId}));
    EXPECT_EQ(doc().GetTemplateCode(), settings.getString("Settings", "DefaultTemplate", "DEF"));
}

TEST_F(ScoreViewCommands, ViewCodesAndVoiceColoursToggleCheckAndRebuild)
{
    start();
    EXPECT_FALSE(frame().Router().update(cmd::ViewCodes).checked());
    // The build count rises when the draw objects are made again. A larger count after the command
    // shows that the score is really redrawn with the new option and not just the check mark
    // changed.
    int builds = window().Core().GetBuildCount();
    EXPECT_TRUE(frame().SendCommand(cmd::ViewCodes));
    EXPECT_TRUE(frame().Router().update(cmd::ViewCodes).checked());
    EXPECT_EQ(settings.getInt("Settings", "ViewCodes", 0), 1);
    EXPECT_GT(window().Core().GetBuildCount(), builds);

    // Whether the voices start out coloured is not assumed: the state is read first and the
    // opposite is expected.
    const bool coloured = frame().Router().update(cmd::ColorizeVoices).checked();
    builds = window().Core().GetBuildCount();
    EXPECT_TRUE(frame().SendCommand(cmd::ColorizeVoices));
    EXPECT_EQ(frame().Router().update(cmd::ColorizeVoices).checked(), !coloured);
    // The option is stored as 1 for on and 2 for off, so voices that were coloured before the
    // command have to give 2.
    EXPECT_EQ(window().Core().GetOptions().GetColorizeVoices(), coloured ? 2 : 1);
    EXPECT_GT(window().Core().GetBuildCount(), builds);
}

TEST_F(ScoreViewCommands, TheOptionAndScoreCommandsOpenTheirDialogsThroughTheView)
{
    start();
    // Selects from tick 0 over one quarter note, so that each command below is asked for its state
    // while a selection exists.
    doc().SelectRange(0, doc().GetScore().division, false);
    struct Case {
        int command;
        int dialog;
    };
    // Language options and settings are two dialogs with ids of their own, while the layout
    // command and the measure command for metre and tempo share one.
    for (const Case c : {Case{cmd::LanguageOptions, commands::COptions::kOptionsId},
             Case{cmd::SettingsDialog, commands::COptions::kSettingsId},
             Case{cmd::EditSelectByRules, commands::CAdvancedSelection::kDialogId},
             Case{cmd::EditCleanUp, commands::CAutomationDialog::kDialogId},
             Case{cmd::EditChordsToParts, commands::CExpandChordsDialog::kDialogId},
             Case{cmd::LayoutMeterTempo, commands::CMeterTempoDialog::kDialogId},
             Case{cmd::MeasureTempoDialog, commands::CMeterTempoDialog::kDialogId},
             Case{cmd::AddTempoSign, commands::CTempoSignDialog::kDialogId},
             Case{cmd::LayoutSelectTemplate, commands::CTemplateSelect::kDialogId}}) {
        SCOPED_TRACE(c.command);
        // The list of dialogs grows across the loop, so the count is taken anew each time. Exactly
        // one more is required before the last entry is read, or a command that opened nothing
        // would be judged by its predecessor's dialog.
        const std::size_t before = dialogs.dialogsRun().size();
        EXPECT_TRUE(frame().Router().update(c.command).enabled());
        EXPECT_TRUE(frame().SendCommand(c.command));
        ASSERT_EQ(dialogs.dialogsRun().size(), before + 1);
        EXPECT_EQ(dialogs.dialogsRun().back(), c.dialog);
    }
}

TEST_F(ScoreViewCommands, TheSettingsButtonsReachTheMainWindowAndOptionsColourTheVoices)
{
    start();
    dialogs.script([](platform::DialogBase& d) {
        // Turns the box over from whatever it shows, so the script works with either starting
        // state.
        d.controlAs<QCheckBox>(commands::COptions::kColorizeVoicesId)->setChecked(
            !d.controlAs<QCheckBox>(commands::COptions::kColorizeVoicesId)->isChecked());
        d.pressButton(platform::kIdOk);
    });
    // Read after the script is set but before the command runs, so it is the value from before the
    // dialog. The expectation turns 1 into 2 and any other value into 1.
    const int colouring = window().Core().GetOptions().GetColorizeVoices();
    EXPECT_TRUE(frame().SendCommand(cmd::LanguageOptions));
    EXPECT_EQ(window().Core().GetOptions().GetColorizeVoices(), colouring == 1 ? 2 : 1);

    // Only the MIDI button is pressed, without OK. The dialog it leads to has to be the last one
    // run, whatever came before it.
    dialogs.script([](platform::DialogBase& d) { d.pressButton(commands::COptions::kSetupMidiId); });
    EXPECT_TRUE(frame().SendCommand(cmd::SettingsDialog));
    EXPECT_EQ(dialogs.dialogsRun().back(), CMidiDevDialog::kDialogId)
        << "the MIDI device dialog follows through the main window";
}

TEST_F(ScoreViewCommands, FileNewMakesADocumentFromTheChosenTemplate)
{
    start();
    // Documents are counted by their subwindows in the main window, so the test shows that a new
    // window was added and not that the open score was replaced.
    const std::size_t documents = frame().findChildren<QMdiSubWindow*>().size();
    dialogs.script([](platform::DialogBase& d) {
        auto& chooser = dynamic_cast<commands::CTemplateSelect&>(d);
        // The list must offer at least one template, since OK is pressed without selecting a row
        // and relies on the one already chosen.
        ASSERT_GT(chooser.controlAs<QTableWidget>(commands::CTemplateSelect::kListId)->rowCount(), 0);
        d.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::FileNew));
    EXPECT_EQ(dialogs.dialogsRun().back(), commands::CTemplateSelect::kDialogId);
    EXPECT_EQ(frame().findChildren<QMdiSubWindow*>().size(), documents + 1);
}

TEST_F(ScoreViewCommands, ThePartsCommandShowsAndHidesThePartOverview)
{
    start();
    EXPECT_FALSE(frame().Router().update(cmd::ViewParts).checked());
    EXPECT_TRUE(frame().SendCommand(cmd::ViewParts));
    EXPECT_TRUE(frame().Router().update(cmd::ViewParts).checked());
    // The overview is a window of its own and is therefore looked for among the application's
    // top-level widgets, by its type and only while visible.
    const auto overviews = QApplication::topLevelWidgets();
    const auto shown = std::find_if(overviews.begin(), overviews.end(),
        [](QWidget* w) { return w->isVisible() && dynamic_cast<commands::CTrackMeasureDialog*>(w) != nullptr; });
    ASSERT_NE(shown, overviews.end());
    auto* overview = dynamic_cast<commands::CTrackMeasureDialog*>(*shown);
    // One row for each part of the score, so the overview is filled when it opens.
    EXPECT_EQ(overview->controlAs<QTableWidget>(commands::CTrackMeasureDialog::kListId)->rowCount(),
        doc().GetScore().GetPartCount());
    // The same command hides the overview again. The pointer is used once more after this, so the
    // window may be hidden here but must not be deleted.
    EXPECT_TRUE(frame().SendCommand(cmd::ViewParts));
    EXPECT_FALSE(frame().Router().update(cmd::ViewParts).checked());
    EXPECT_FALSE(overview->isVisible());
}

} // namespace
