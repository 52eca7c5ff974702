// tn_render_pages FILE OUTDIR [--zoom PERCENT]
//
// Opens a score file as the program does (a MIDI file, a score of its own,
// MusicXML or .mxl) and writes each page as OUTDIR/page-001.png, ... at the
// zoom (default 100, 96 dots per inch) and the whole score as OUTDIR/score.pdf
// through the print path. Every message opening showed goes to the standard
// error. Exits with 1 and the reason for a file it cannot open, 2 for wrong
// arguments, and 3 after writing the pages of a file that ends early or is
// damaged, so that a shorter score never passes for the whole one.
#include "document/doc_templates.h"
#include "document/tirvon_doc.h"
#include "musicxml/musicxml_import.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/qt_canvas.h"
#include "platform/settings.h"
#include "render/layout_fonts.h"
#include "render/score_layout.h"
#include "render/view/core_view_window.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

struct SArguments {
    std::filesystem::path file;
    std::filesystem::path outDir;
    int zoom = 100;
};

std::optional<SArguments> ParseArguments(int argc, char** argv)
{
    SArguments args;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--zoom" && i + 1 < argc) {
            const int zoom = platform::atoiCompat(argv[++i]);
            if (zoom < 10 || zoom > 1600)
                return std::nullopt;
            args.zoom = zoom;
        } else if (positional == 0) {
            args.file = arg;
            ++positional;
        } else if (positional == 1) {
            args.outDir = arg;
            ++positional;
        } else {
            return std::nullopt;
        }
    }
    if (positional != 2)
        return std::nullopt;
    return args;
}

void PrintMessages(const platform::ScriptedPrompts& prompts)
{
    for (const platform::PromptMessage& m : prompts.messages())
        std::fprintf(stderr, "%s\n", m.text.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const auto args = ParseArguments(argc, argv);
    if (!args) {
        std::fprintf(stderr, "usage: tn_render_pages FILE OUTDIR [--zoom PERCENT (10..1600)]\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (!platform::LoadApplicationFont(platform::appPath("fonts/TirvonSymbols.ttf")))
        std::fprintf(stderr, "warning: the symbol font beside the program could not be loaded\n");

    std::error_code error;
    if (!std::filesystem::is_regular_file(args->file, error)) {
        std::fprintf(stderr, "tn_render_pages: cannot open %s: no such file\n", args->file.string().c_str());
        return 1;
    }
    // The shipped templates give a score its profiles and pens; they are
    // installed into a user data folder of this run, as the program does at
    // its first start, and the folder goes when the run ends.
    std::string pattern = (std::filesystem::temp_directory_path() / "tn_render_pages-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "tn_render_pages: cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path userFolder = pattern;
    struct SRemoveAtExit {
        std::filesystem::path folder;
        ~SRemoveAtExit()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removeUserFolder{userFolder};
    platform::overrideDocumentsFolder(userFolder);
    InstallShippedTemplates();
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
    prompts.setDefaultAnswer(platform::PromptAnswer::Ok);
    platform::QtTextMetrics metrics;
    // The document measures with the view's metrics too, as the program's does.
    CFixedLayoutFonts fonts(true, &metrics);
    CTirvonDoc doc(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
    SDocFileServices files;
    files.importMusicXml = [](CMIDIfile& score, const std::filesystem::path& path, platform::Prompts& p) {
        return ImportMusicXml(score, path, p);
    };
    doc.SetFileServices(std::move(files));
    const bool opened = doc.OnOpenDocument(args->file);
    PrintMessages(prompts);
    if (!opened) {
        std::fprintf(stderr, "tn_render_pages: cannot open %s\n", args->file.string().c_str());
        return 1;
    }
    if (doc.GetScore().GetPartCount() <= 1) {
        std::fprintf(stderr, "tn_render_pages: %s holds no part besides the global part: no staff to draw\n",
            args->file.string().c_str());
        return 1;
    }

    CCoreViewWindow view(doc, settings, metrics);
    view.resize(900, 700);
    view.OnInitialUpdate();
    std::filesystem::create_directories(args->outDir, error);
    const int pages = view.GetLastPage() + 1;
    for (int page = 0; page < pages; ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", page + 1);
        const std::filesystem::path out = args->outDir / name;
        if (!view.RenderPageImage(page, args->zoom).save(QString::fromStdString(out.string()))) {
            std::fprintf(stderr, "tn_render_pages: cannot write %s\n", out.string().c_str());
            return 1;
        }
    }
    if (!view.ExportPdf(args->outDir / "score.pdf")) {
        std::fprintf(stderr, "tn_render_pages: cannot write %s\n", (args->outDir / "score.pdf").string().c_str());
        return 1;
    }
    for (const std::string& text : view.GetPaintDiagnostics())
        std::fprintf(stderr, "%s\n", text.c_str());
    std::printf("%d page%s\n", pages, pages == 1 ? "" : "s");
    constexpr int kReadIncomplete = 3;
    return doc.IsReadIncomplete() ? kReadIncomplete : 0;
}
