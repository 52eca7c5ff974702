// Notes written through the view of a long score in the real program under
// a virtual X display with a window manager: the note tool (F2), clicks on
// the staffs of the first page, and the painted page shows each new note at
// once, while the score holds them when saved.
#include "program_fixture.h"

#include "model/element_types.h"
#include "model/element_views.h"
#include "model/midi_file.h"
#include "model/part.h"
#include "platform/byte_io.h"

#include <QImage>

#include <algorithm>

namespace {

using xvfbtest::ProgramUnderXvfb;
using xvfbtest::runTool;

constexpr int kMeasures = 1000;
constexpr int kStaffs = 8;
constexpr int kBar = 1920;

std::unique_ptr<CMIDIevent> element(std::uint16_t type, int time, std::initializer_list<int> data, std::string text = {})
{
    auto e = std::make_unique<CMIDIevent>(type);
    e->time = time;
    SetDataWords(*e, data);
    e->text = std::move(text);
    return e;
}

// 1,000 measures of 4/4 on eight staffs, a half note at the start of every
// measure on each staff: the rest of each measure is free for new notes.
void writeLongScore(const std::filesystem::path& file)
{
    CMIDIfile score;
    score.division = 480;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    score.parts[0]->Add(AddMode::Insert, element(tn_type::Template, 0, {}, "DEF"));
    std::string setup;
    for (int i = 0; i < kStaffs; ++i)
        setup += (i ? ":" : "") + std::string("Staff") + std::to_string(i + 1) + ",48,72,250,28";
    score.parts[0]->Add(AddMode::Insert, element(tn_type::StaffSetup, 0, {}, setup));
    score.parts[0]->Add(AddMode::Insert, element(tn_type::TimeSig, 0, {4, 2, 24, 8}));
    for (int staff = 0; staff < kStaffs; ++staff) {
        auto part = std::make_unique<CMIDItrack>();
        part->band = staff;
        for (int m = 0; m < kMeasures; ++m) {
            auto note = element(tn_type::Note, m * kBar, {55 + (m + staff) % 10, 80});
            note->duration = 960;
            part->Add(AddMode::Insert, std::move(note));
        }
        part->Add(AddMode::Insert, MakePartInfo(*part, staff));
        part->end = kMeasures * kBar;
        score.parts.push_back(std::move(part));
    }
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);
    testdata::writeFile(file, std::string(bytes.begin(), bytes.end()));
}

int notesIn(const std::filesystem::path& file)
{
    CMIDIfile score;
    platform::FileSource source(file);
    if (score.Read(source) != CMIDIfile::ReadOk)
        return -1;
    int notes = 0;
    for (const auto& part : score.parts)
        for (const auto& e : part->GetElements())
            notes += e->type == tn_type::Note ? 1 : 0;
    return notes;
}

// The pixels that differ between the two pictures in the rows within
// `radius` of the point's, left of the point's x plus `radius`: the new
// note stands at the tick of the click, on the staff left of it.
int changedAround(const QImage& before, const QImage& after, QPoint point, int radius)
{
    int changed = 0;
    for (int y = point.y() - radius; y <= point.y() + radius; ++y)
        for (int x = 0; x <= point.x() + radius; ++x)
            if (before.valid(x, y) && after.valid(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed;
}

TEST_F(ProgramUnderXvfb, NotesWrittenIntoALongScoreArePaintedAtOnce)
{
    const std::filesystem::path file = home.path() / "long.tnc";
    writeLongScore(file);
    const int original = notesIn(file);
    ASSERT_EQ(original, kMeasures * kStaffs);

    QProcess program;
    startProgram(program, {QString::fromStdString(file.string())});
    const QString window = waitForWindow(QStringLiteral("^long.tnc - Tirvonote"), program);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    QThread::msleep(1500);
    focus(window);
    keys(QStringLiteral("F2"));
    QThread::msleep(1000);
    const QImage before = grabScreen("program_long_score_before");
    ASSERT_FALSE(before.isNull());

    // The first page at the page's width: the measures run down the window
    // 128 pixels apart from y 212; each click goes into the first staff,
    // between the half notes, in one of the first four measures.
    std::vector<QPoint> clicks;
    for (int i = 0; i < 4; ++i)
        clicks.push_back({200, 290 + 128 * i});
    for (const QPoint& at : clicks) {
        runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                QStringLiteral("1")},
            environment);
        QThread::msleep(700);
    }
    // The pointer leaves the page, so that no hover frame stands in the picture.
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")},
        environment);
    EXPECT_FALSE(waitForWindow(QStringLiteral("^long.tnc\\* - Tirvonote"), program).isEmpty())
        << "the title marks the unsaved notes";
    // A loaded machine may still be working through the clicks: the screen is
    // looked at again until every note shows or ten seconds have passed.
    const auto allPainted = [&](const QImage& after) {
        return std::all_of(clicks.begin(), clicks.end(),
            [&](const QPoint& at) { return changedAround(before, after, at, 12) > 10; });
    };
    QImage after = grabScreen("program_long_score_notes_written");
    for (int tries = 0; tries < 20 && !allPainted(after); ++tries) {
        QThread::msleep(500);
        after = grabScreen("program_long_score_notes_written");
    }
    for (const QPoint& at : clicks)
        EXPECT_GT(changedAround(before, after, at, 12), 10) << "no new note painted at " << at.x() << "," << at.y();

    keys(QStringLiteral("ctrl+s"));
    EXPECT_FALSE(waitForWindow(QStringLiteral("^long.tnc - Tirvonote"), program).isEmpty()) << "saved";
    EXPECT_EQ(notesIn(file), original + static_cast<int>(clicks.size())) << "a note for every click";

    keys(QStringLiteral("alt+f"));
    keys(QStringLiteral("x"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "File > Exit ends the program";
    xvfbtest::expectCleanRun(program);
}

} // namespace
