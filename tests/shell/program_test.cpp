// The real program under a virtual X display: started with a score on its
// command line, grabbed from the screen, and ended through File > Exit with
// no error or leak reported by the sanitizers; asked to print a score,
// which it does without a window and without a question; and packed as a
// Debian package, unpacked into a scratch root and started from there.
#include "pdf_pages.h"
#include "program_fixture.h"

namespace {

using xvfbtest::ProgramUnderXvfb;
using xvfbtest::runTool;

// Starts `program` with `score`, waits for the score's window, grabs the
// screen as `shot` and ends the program through File > Exit, which must
// end it cleanly with no error or leak reported.
void runShowAndQuit(ProgramUnderXvfb& run, const QString& program, const std::filesystem::path& score,
    const std::string& shot)
{
    QProcess process;
    process.setProcessEnvironment(run.environment);
    process.start(program, {QString::fromStdString(score.string())});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The document window's name is in the main window's title once the score is open.
    const QString window
        = run.waitForWindow(QString::fromStdString(score.filename().string()) + QStringLiteral(" - Tirvonote"), process);
    ASSERT_FALSE(window.isEmpty()) << process.readAllStandardError().toStdString();
    QThread::msleep(1500);
    const QImage screen = run.grabScreen(shot);
    ASSERT_FALSE(screen.isNull());
    EXPECT_GT(shelltest::distinctColours(screen), 20) << "the window shows its bars and the score";

    runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
        run.environment);
    run.keys(QStringLiteral("alt+f"));
    run.keys(QStringLiteral("x"));
    ASSERT_TRUE(process.waitForFinished(60000)) << "File > Exit ends the program";
    xvfbtest::expectCleanRun(process);
}

TEST_F(ProgramUnderXvfb, OpensTheScoreFromTheCommandLineAndQuitsThroughFileExit)
{
    runShowAndQuit(*this, QStringLiteral(TN_PROGRAM_FILE), shelltest::fixtureScore(), "program_under_xvfb");
}

// The first page of a PDF file as a picture in the screenshots; null when
// the PDF renderer is missing or fails.
QImage pdfFirstPage(const std::filesystem::path& pdf, const std::string& name,
    const QProcessEnvironment& environment)
{
    const std::filesystem::path stem = shelltest::shotPath(name).replace_extension();
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
        QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()), QString::fromStdString(stem.string())},
        environment);
    return QImage(QString::fromStdString(stem.string() + ".png"));
}

TEST_F(ProgramUnderXvfb, PrintsTheScoreOfTheCommandLineIntoAPdfBesideItAndEndsUnasked)
{
    // Nothing chosen yet: an ordinary start would ask for the MIDI devices.
    std::filesystem::remove(home.path() / "config" / "Tirvonote" / "Tirvonote.conf");
    // No print server: the pages go into a PDF file.
    environment.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString((home.path() / "no-cups").string()));
    struct Display {
        const char* name;
        const char* platform;
    };
    for (const Display display : {Display{"xvfb", "xcb"}, Display{"offscreen", "offscreen"}}) {
        SCOPED_TRACE(display.name);
        const std::filesystem::path score = home.path() / (std::string(display.name) + ".tnc");
        std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", score);
        QProcessEnvironment run = environment;
        run.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(display.platform));
        QProcess program;
        program.setProcessEnvironment(run);
        program.start(QStringLiteral(TN_PROGRAM_FILE), {QStringLiteral("-p"), QString::fromStdString(score.string())});
        ASSERT_TRUE(program.waitForFinished(60000)) << "a question would keep the program waiting";
        const std::string errors = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;

        const std::filesystem::path pdf = std::filesystem::path(score).replace_extension(".pdf");
        EXPECT_EQ(testdata::ReadPdfPages(pdf).count, 1) << "the one page of the fixture score";
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            continue;
        const QImage page = pdfFirstPage(pdf, std::string("program_print_") + display.name, environment);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(shelltest::distinctColours(page), 2) << "the page shows the score";
    }
}

// Runs a tool to its end with a time limit; its exit code and its output.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun runToEnd(const QString& program, const QStringList& arguments, int seconds = 300)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(seconds * 1000) || tool.exitStatus() != QProcess::NormalExit)
        return {-1, tool.readAll().toStdString()};
    return {tool.exitCode(), tool.readAll().toStdString()};
}

QString text(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Every file below `root`, as paths relative to it.
std::vector<std::string> filesBelow(const std::filesystem::path& root)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (!entry.is_directory())
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    return files;
}

TEST_F(ProgramUnderXvfb, TheDebianPackageHoldsTheProgramWithItsDataAndRunsFromItsRoot)
{
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const std::filesystem::path work = home.path() / "package";
    const ToolRun packed = runToEnd(QStringLiteral("cpack"),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
            QStringLiteral(TN_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), text(work)});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    std::filesystem::path deb;
    for (const auto& entry : std::filesystem::directory_iterator(work))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.output;
    EXPECT_TRUE(deb.filename().string().starts_with("tirvonote_2.0.24")) << deb;

    const ToolRun contents = runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), text(deb)});
    ASSERT_EQ(contents.exitCode, 0) << contents.output;
    for (const char* file : {"./usr/bin/tirvonote", "./usr/share/tirvonote/GM.txt",
             "./usr/share/tirvonote/NLD.qm", "./usr/share/tirvonote/fonts/TirvonSymbols.ttf",
             "./usr/share/tirvonote/fonts/tirvon.wav", "./usr/share/tirvonote/Templates/",
             "./usr/share/applications/tirvonote.desktop", "./usr/share/mime/packages/tirvonote.xml",
             "./usr/share/icons/hicolor/scalable/apps/tirvonote.svg"})
        EXPECT_NE(contents.output.find(file), std::string::npos) << file << " is not in\n" << contents.output;
    EXPECT_NE(contents.output.find(".tnt"), std::string::npos) << "the shipped templates";

    // Installed into a dpkg database of its own and removed again: nothing stays.
    const std::filesystem::path scratch = work / "scratch";
    std::filesystem::create_directories(scratch / "var/lib/dpkg/info");
    std::filesystem::create_directories(scratch / "var/lib/dpkg/updates");
    testdata::writeFile(scratch / "var/lib/dpkg/status", "");
    const QStringList dpkg{QStringLiteral("--root=") + text(scratch), QStringLiteral("--force-not-root"),
        QStringLiteral("--force-depends"), QStringLiteral("--force-script-chrootless")};
    const ToolRun installed = runToEnd(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("-i"), text(deb)});
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch / "usr/bin/tirvonote"));
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch / "usr/share/tirvonote/GM.txt"));
    const ToolRun removed = runToEnd(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("--purge"),
                                                                    QStringLiteral("tirvonote")});
    ASSERT_EQ(removed.exitCode, 0) << removed.output;
    const std::vector<std::string> left = filesBelow(scratch / "usr");
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();

    // The unpacked program finds its data beside its bin folder.
    const std::filesystem::path root = work / "root";
    const ToolRun unpacked = runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), text(deb), text(root)});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    const std::filesystem::path score = home.path() / "two_hands.tnc";
    std::filesystem::copy_file(testdata::projectTestData() / "two_hands.tnc", score);
    runShowAndQuit(*this, text(root / "usr/bin/tirvonote"), score, "installed_program_under_xvfb");
}

} // namespace
