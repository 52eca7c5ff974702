// A person's road through the program, as one script on the real windows:
// open a MusicXML file, play it for two seconds, stop, give it a new title
// in the properties dialog, save it as a score file, open that again and
// find the same notes and the new title.
#include "document/doc_properties.h"
#include "model/element_types.h"
#include "model/element_views.h"
#include "platform/app_commands.h"
#include "score_view_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Every note of the parts after the global one: part, time, key, length.
std::vector<std::tuple<int, int, int, int>> notesOf(const CTirvonDoc& doc)
{
    std::vector<std::tuple<int, int, int, int>> notes;
    for (int part = 1; part < doc.GetScore().GetPartCount(); ++part)
        for (const auto& element : doc.GetPart(part)->GetElements())
            if (element->TypeCode() == tn_type::Note)
                notes.emplace_back(part, element->time, AsNote(*element).Key(), element->duration);
    return notes;
}

struct PersonRoad : viewtest::ViewFixture {};

TEST_F(PersonRoad, OpenPlayRetitleSaveAndReopen)
{
    const auto suite = testdata::musicXmlSuite();
    if (!suite)
        GTEST_SKIP() << "the shared MusicXML test suite is not there";
    const std::filesystem::path source = *suite / "43a-PianoStaff.xml";
    start({source});
    frame().show();
    const auto notes = notesOf(doc());
    ASSERT_FALSE(notes.empty());

    // Two seconds of music on the virtual clock, then stop.
    EXPECT_TRUE(frame().SendCommand(cmd::PlayPlay));
    int cursorShown = 0;
    for (int ms = 0; ms < 2000; ms += shell::kPlayCursorMilliseconds) {
        runner->advanceBy(shell::kPlayCursorMilliseconds * 1000);
        timers().advance(shell::kPlayCursorMilliseconds);
        cursorShown += view().GetPlayCursorPage() == 0 ? 1 : 0;
    }
    EXPECT_GT(cursorShown, 0) << "the cursor showed where the music was";
    bool sounded = false;
    for (const auto& m : recording->messages())
        sounded = sounded || (!m.reset && (m.message.status & 0xF0) == 0x90 && m.message.data2 > 0);
    EXPECT_TRUE(sounded);
    EXPECT_TRUE(frame().SendCommand(cmd::PlayStop));
    EXPECT_EQ(player().GetState(), CMidiRecorder::State::Idle);

    // The title, typed into the properties dialog.
    dialogs.script([](platform::DialogBase& dialog) {
        auto* title = dialog.controlAs<QLineEdit>(CDocProps::IdTitle);
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Mijn pianostuk"));
        dialog.pressButton(platform::kIdOk);
    });
    EXPECT_TRUE(frame().SendCommand(cmd::LayoutTitles));
    EXPECT_EQ(doc().GetTitleTexts().title, "Mijn pianostuk");
    frame().SendCommand(cmd::ZoomFullPage);
    shelltest::saveShot(frame(), "person_road_retitled");

    // Saved as a score file, closed, opened again.
    savePath = folder.path() / "pianostuk.tnc";
    EXPECT_TRUE(frame().SendCommand(cmd::FileSaveAs));
    ASSERT_TRUE(std::filesystem::exists(*savePath));
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(frame().SendCommand(cmd::FileClose));
    QApplication::processEvents();
    ASSERT_TRUE(app->Documents().Documents().empty());
    ASSERT_NE(app->OpenDocumentFile(*savePath), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(doc().GetTitleTexts().title, "Mijn pianostuk");
    EXPECT_EQ(notesOf(doc()), notes);
    shelltest::saveShot(frame(), "person_road_reopened");
    // Saving an imported score says where it goes, and nothing else is asked or reported.
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{
        "This file will be saved as a Tirvonote .tnc file; the imported original will not be overwritten."}));
}

} // namespace
