// The score view's own commands: tools and snap grids, pages and zoom, undo
// and redo with their labels, view codes and voice colours, printing, the
// print preview and the picture copy, and the layout commands that open the
// dialogs of the commands folder.
#include "shell/score_view.h"

#include "commands/doc_props_dialog.h"
#include "commands/measure_number_dialog.h"
#include "commands/view_edit_commands.h"
#include "document/tirvon_doc.h"
#include "platform/app_commands.h"
#include "platform/clipboard.h"
#include "platform/mail_program.h"
#include "platform/message_format.h"
#include "platform/qt_canvas.h"
#include "platform/qt_clipboard.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "render/draw_object.h"
#include "render/paint_string_ids.h"
#include "render/score_layout.h"
#include "render/vis_meas_creator.h"
#include "render/view/preview_view.h"
#include "shell/view_string_ids.h"

#include <QBuffer>
#include <QDir>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

namespace shell {
namespace {

// Tool commands and the handler each makes active.
struct STool {
    int command;
    // Handed to SetActiveHandler when the command runs and compared with GetActiveSlot for the
    // check mark, so one value serves both directions.
    int slot;
};
// AddToolCommands walks this table to register both the action and the check mark of each tool, so
// a new row is all that a further tool needs here.
constexpr STool kTools[] = {
    {cmd::ToolSelectObject, tn_handler::Area},
    {cmd::ToolSelectSystem, tn_handler::System},
    {cmd::ToolSelectTicks, tn_handler::Tick},
    {cmd::ToolNoteEdit, tn_handler::Note},
    {cmd::ToolSplitHands, tn_handler::Split},
    {cmd::ToolStemsBeams, tn_handler::ObjPosStem},
    {cmd::ToolTextFree, tn_handler::Text},
    {cmd::ToolTextNote, tn_handler::TextAlternative},
    {cmd::ToolLyrics, tn_handler::Lyric},
};

// The snap grids of the commands GridFirst..GridEighthBeat, in id order.
constexpr std::array<int, 5> kGrids{0, 4, 8, 16, 32};

// Only the zoom steps apply these two limits. SetZoomAndStore passes its value on as given,
// because 0 and -1 are valid there as modes.
constexpr int kZoomMaximum = 1600;
constexpr int kZoomMinimum = 10;
constexpr int kFineZoomLimit = 150; // below: steps of 10 percent, from it: 100

// A page's picture for other programs: drawn at this resolution.
constexpr int kPictureDpi = 96;
constexpr int kUnitsPerInch = 2540; // page units of 0.01 mm
constexpr std::string_view kSvgFormat = "image/svg+xml";
constexpr std::string_view kPngFormat = "image/png";

std::vector<std::uint8_t> BytesOf(const QByteArray& bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

// --- zoom -------------------------------------------------------------------------------

int CTirvonView::ZoomInStep(int z)
{
    // The test is strictly below the limit here but includes it in ZoomOutStep, so stepping in and
    // out meets the same values: 140, 150, 250 on the way up and 250, 150, 140 on the way down.
    // The cap turns 1550 + 100 into 1600.
    return std::min(z < kFineZoomLimit ? z + 10 : z + 100, kZoomMaximum);
}

int CTirvonView::ZoomOutStep(int z)
{
    // Catches the values from which a step of 10 would fall below the minimum: 15 gives 10 instead
    // of 5. From 20 on the subtraction alone stays in range.
    if (z < 20)
        return kZoomMinimum;
    // The coarse step starts above 150, so its smallest result is 151 - 100 = 51 and needs no
    // lower limit of its own.
    return z <= kFineZoomLimit ? z - 10 : z - 100;
}

void CTirvonView::ZoomIn()
{
    // The steps need a real percentage. The chosen zoom may be the mode 0 or -1, from which
    // ZoomInStep would give 10 or 9 whatever size the page has on screen.
    SetZoomAndStore(ZoomInStep(window_->GetEffectiveZoom()));
}

void CTirvonView::ZoomOut()
{
    SetZoomAndStore(ZoomOutStep(window_->GetEffectiveZoom()));
}

// The common end of every zoom command in this view: it sets the window first, then repaints,
// remembers the value and shows it. The value is stored as requested, so a page-fitting mode is
// remembered as the mode and not as the percentage it happens to give.
void CTirvonView::SetZoomAndStore(int zoom)
{
    window_->SetZoom(zoom, true);
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    context_.settings.setInt("Settings", "Zoom", zoom);
    // The display is an optional hook; without one the zoom still changes and is stored.
    if (context_.showZoom)
        context_.showZoom(zoom);
}

// --- tools and grids ---------------------------------------------------------------------

void CTirvonView::RunTool(int slot)
{
    // A true result overrides the tool asked for: choosing the note tool then leaves the area
    // handler active, and the check marks follow because they read the active slot.
    if (window_->EndRichEdit())
        slot = tn_handler::Area;
    // There may be no palette, hence the test.
    if (CSymBar* palette = Palette())
        palette->Disarm();
    selection_->SetActiveHandler(slot);
    // A command can come from a toolbar or menu, so the keyboard is given back to the score
    // window.
    window_->setFocus(Qt::OtherFocusReason);
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
}

void CTirvonView::AddToolCommands()
{
    for (const STool& tool : kTools) {
        // The slot is copied into the lambda, which runs long after this loop has ended.
        onCommand(tool.command, [this, slot = tool.slot] { RunTool(slot); });
        // The mark is read from the selection and not remembered here, so it stays right when
        // something other than these commands changes the handler.
        onUpdate(tool.command,
            [this, slot = tool.slot](platform::CommandUpdate& u) { u.setCheck(selection_->GetActiveSlot() == slot); });
    }
    // The offset from GridFirst is the index into kGrids, so the ids must be consecutive and the
    // range must hold exactly as many ids as the array has entries. GridFirst + 2 sets the grid to
    // 8.
    onCommandRange(cmd::GridFirst, cmd::GridEighthBeat,
        [this](int id) { selection_->snapGrid = kGrids[static_cast<std::size_t>(id - cmd::GridFirst)]; });
    onUpdateRange(cmd::GridFirst, cmd::GridEighthBeat, [this](platform::CommandUpdate& u) {
        u.setCheck(selection_->snapGrid == kGrids[static_cast<std::size_t>(u.id() - cmd::GridFirst)]);
    });
}

// --- pages, zoom, codes, colours -------------------------------------------------------------

void CTirvonView::TurnPage(int delta)
{
    // No range check is made here; the update handlers of the page commands enable them only where
    // a neighbouring page exists.
    window_->SetCurrentPage(window_->GetCurrentPage() + delta);
    // The page is read back from the window, not computed again, so the core follows the page on
    // which the window settled.
    window_->Core().SetCurrentPage(window_->GetCurrentPage());
    selection_->FindObjectAt(-1, {}, -1);
    // The hot object and its tracker rectangle belong to the page being left, so both are dropped
    // before the repaint.
    selection_->ForgetHotObject();
    selection_->SetTrackerRect(std::nullopt);
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    window_->viewport()->update();
}

void CTirvonView::AddViewCommands()
{
    onCommand(cmd::NextPage, [this] { TurnPage(1); });
    onCommand(cmd::PreviousPage, [this] { TurnPage(-1); });
    // Pages count from 0 and GetLastPage is itself a valid page: with a last page of 3, the next
    // page is offered on pages 0 to 2 and the previous one on 1 to 3.
    onUpdate(cmd::NextPage,
        [this](platform::CommandUpdate& u) { u.enable(window_->GetCurrentPage() < window_->GetLastPage()); });
    onUpdate(cmd::PreviousPage, [this](platform::CommandUpdate& u) { u.enable(window_->GetCurrentPage() > 0); });

    // Positive values are percentages. The values -1 for the full page and 0 for the page width
    // are modes that travel through SetZoomAndStore like any other zoom.
    const std::pair<int, int> fixed[] = {{cmd::Zoom100, 100}, {cmd::Zoom50, 50}, {cmd::Zoom200, 200},
        {cmd::Zoom400, 400}, {cmd::ZoomFullPage, -1}, {cmd::ZoomPageWidth, 0}};
    for (const auto& [id, zoom] : fixed) {
        // The init capture makes a copy under the same name, since C++17 does not let a lambda
        // capture a structured binding directly.
        onCommand(id, [this, zoom = zoom] { SetZoomAndStore(zoom); });
        // Compares the chosen zoom and not the effective one, so a page-width zoom that happens to
        // come to 100 percent does not check the 100 percent command.
        onUpdate(id, [this, zoom = zoom](platform::CommandUpdate& u) { u.setCheck(window_->GetZoom() == zoom); });
    }
    onCommand(cmd::ZoomBox, [this] {
        // Without a hook to read the box there is no value to apply, and the command does nothing.
        if (!context_.readZoomBox)
            return;
        SetZoomAndStore(context_.readZoomBox());
        // Typing in the box took the focus away from the score; this returns it.
        window_->setFocus(Qt::OtherFocusReason);
    });
    onCommand(cmd::ZoomIn, [this] { ZoomIn(); });
    onCommand(cmd::ZoomOut, [this] { ZoomOut(); });

    onCommand(cmd::ViewCodes, [this] {
        CTirvonCoreView& core = window_->Core();
        CViewOptions& options = core.GetOptions();
        options.SetViewCodes(!options.GetViewCodes());
        context_.settings.setInt("Settings", "ViewCodes", options.GetViewCodes() ? 1 : 0);
        // Must follow the option change and precede the repaint, so that the views paint objects
        // built under the new setting.
        core.RebuildDrawObjects();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    });
    onUpdate(cmd::ViewCodes, [this](platform::CommandUpdate& u) { u.setCheck(window_->Core().GetOptions().GetViewCodes()); });

    onCommand(cmd::ColorizeVoices, [this] {
        CTirvonCoreView& core = window_->Core();
        CViewOptions& options = core.GetOptions();
        // Any state other than VoiceColoursOn counts as not coloured, so the command then switches
        // the colours on. Unlike the view codes, the choice is not written to the settings here.
        const bool coloured = options.GetColorizeVoices() == CViewOptions::VoiceColoursOn;
        options.SetColorizeVoices(coloured ? CViewOptions::VoiceColoursOff : CViewOptions::VoiceColoursOn);
        core.RebuildDrawObjects();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    });
    onUpdate(cmd::ColorizeVoices, [this](platform::CommandUpdate& u) {
        const int colours = window_->Core().GetOptions().GetColorizeVoices();
        // The option can hold a value besides on and off; the command is then removed from the
        // menu instead of showing a misleading mark.
        if (colours != CViewOptions::VoiceColoursOn && colours != CViewOptions::VoiceColoursOff)
            u.remove();
        u.setCheck(colours == CViewOptions::VoiceColoursOn);
    });
}

// --- undo, redo, the picture copy ------------------------------------------------------------

void CTirvonView::AddEditCommands()
{
    // Undo and redo report whether the step touched the whole score. If so, the window is rebuilt;
    // otherwise new draw objects are enough. Either way the rebuild comes before the repaint.
    const auto afterStep = [this](bool wholeScore) {
        if (wholeScore)
            window_->Rebuild();
        else
            window_->Core().RebuildDrawObjects();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    };
    // The helper is captured by value because it is a local of this function, while the handlers
    // live on after it returns.
    onCommand(cmd::EditUndo, [this, afterStep] { afterStep(doc_.UndoOrStepBack()); });
    onCommand(cmd::EditRedo, [this, afterStep] { afterStep(doc_.Redo()); });
    // An empty step name means there is nothing to undo or redo: the entry is disabled and shows
    // the plain text. Otherwise the name is inserted into the message of withStep.
    const auto label = [](platform::CommandUpdate& u, const std::string& step, int withStep, int without) {
        u.enable(!step.empty());
        const auto text = [](int id) { return platform::loadString(static_cast<unsigned>(id)); };
        u.setText(step.empty() ? text(without) : platform::formatMessage(text(withStep), {step}));
    };
    onUpdate(cmd::EditUndo, [this, label](platform::CommandUpdate& u) {
        label(u, doc_.GetUndoText(), str::UndoLabel, str::NothingToUndo);
    });
    onUpdate(cmd::EditRedo, [this, label](platform::CommandUpdate& u) {
        label(u, doc_.GetRedoText(), str::RedoLabel, str::NothingToRedo);
    });
    onCommand(cmd::EditCopyImage, [this] {
        if (!CopyPageAsImage())
            doc_.GetServices().prompts.showString(str::PictureCopyFailed, platform::PromptIcon::Warning);
    });
}

QByteArray CTirvonView::PageSvg(int page)
{
    // The buffer writes straight into this array, so the array is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::int32_t width = window_->GetPageWidth();
    const std::int32_t height = window_->GetPageHeight();
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // One unit of the picture is one page unit, so the page has its true size in mm.
    generator.setResolution(kUnitsPerInch);
    // An A4 page is 21000 by 29700 units; at 2540 units per inch the width comes to about 8.27
    // inches, which is 210 mm.
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle(QStringLiteral("Tirvonote"));
    QPainter painter(&generator);
    {
        // The canvas draws through the painter, so the enclosing block ends its life before the
        // painter is ended.
        platform::QtCanvas canvas(painter, platform::CanvasTarget::Picture, platform::PageTransform{});
        // The window's own painting, which leaves the margin frame and the
        // play cursor to the screen.
        window_->CCoreViewWindow::DrawPage(canvas, page);
    }
    // Ending the painter makes the generator finish its SVG output. It has to happen before the
    // return, or the bytes handed back would be incomplete.
    painter.end();
    return bytes;
}

// Offers the current page in two forms at once, so that the receiving program can take the
// scalable SVG or fall back to the PNG. The result is that of the clipboard, and the caller turns
// false into a warning.
bool CTirvonView::CopyPageAsImage()
{
    const int page = window_->GetCurrentPage();
    const QByteArray svg = PageSvg(page);
    const QImage image = window_->RenderPageImage(page, 100, kPictureDpi, platform::CanvasTarget::Picture);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    platform::QtClipboard system;
    // A clipboard supplied by the context takes precedence; the system one serves only when there
    // is none.
    platform::Clipboard& clipboard = context_.clipboard != nullptr ? *context_.clipboard : system;
    return clipboard.setFormats({{std::string(kSvgFormat), BytesOf(svg)}, {std::string(kPngFormat), BytesOf(png)}});
}

// --- printing -------------------------------------------------------------------------------

SPrinterChoice::SPrinterChoice() : printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    platform::UseA4WithoutPrinter(*printer);
}

// Defined here because destroying the unique_ptr needs the complete QPrinter type, which this file
// includes.
SPrinterChoice::~SPrinterChoice() = default;

void CTirvonView::PreparePrinter(QPrinter& printer) const
{
    platform::UseA4WithoutPrinter(printer);
    // Comes after the default paper so that a layout accepted in PrintSetup wins over it. Only the
    // page layout is taken over, not the other settings of the shared printer.
    if (context_.printer->chosen)
        printer.setPageLayout(context_.printer->printer->pageLayout());
}

void CTirvonView::Print()
{
    // Each job has its own printer object, so what the user picks in the print dialog does not
    // alter the shared one of the page setup.
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    // The hook, when set, stands in for the dialog. Cancelling either one ends the command without
    // a message.
    const bool chosen = context_.choosePrinter ? context_.choosePrinter(printer)
                                               : QPrintDialog(&printer, window_).exec() == QDialog::Accepted;
    if (!chosen)
        return;
    if (!window_->PrintDocument(printer))
        doc_.GetServices().prompts.showString(str::CommandFailed, platform::PromptIcon::Warning);
}

bool CTirvonView::PrintWithoutAsking()
{
    QPrinter printer(QPrinter::HighResolution);
    // With no printer configured, the score goes to a PDF beside the document: song.tnc becomes
    // song.pdf in the same folder. A document that has no path yet offers no such place, so the
    // result is false and the command shows a warning.
    if (!platform::HasConfiguredPrinter()) {
        if (doc_.GetPathName().empty())
            return false;
        const std::filesystem::path pdf = std::filesystem::path(doc_.GetPathName()).replace_extension(".pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
    }
    PreparePrinter(printer);
    return window_->PrintDocument(printer);
}

void CTirvonView::PrintPreview()
{
    // The first callback prints from the preview through the usual dialog; the second disposes of
    // it. Ownership is released before deleteLater so that the widget is deleted once, and only
    // when control is back in the event loop, not while its own code may still be running. If the
    // preview went to the showPreview hook, preview_ does not hold it and its new owner is
    // responsible for it.
    std::unique_ptr<CMultiPagePreviewView> preview = window_->CreatePrintPreview([this] { Print(); }, [this] {
        if (preview_ != nullptr)
            preview_.release()->deleteLater();
    });
    if (preview == nullptr) {
        doc_.GetServices().prompts.showString(str::CommandFailed, platform::PromptIcon::Warning);
        return;
    }
    preview->setObjectName(QStringLiteral("printPreview"));
    if (context_.showPreview) {
        context_.showPreview(std::move(preview));
        return;
    }
    // The view owns a single preview: assigning a new one deletes a preview that is still open.
    preview_ = std::move(preview);
    preview_->setWindowTitle(window_->window()->windowTitle());
    preview_->resize(900, 700);
    preview_->show();
}

void CTirvonView::PrintSetup()
{
    // This is the shared printer itself, not a copy, so the dialog edits it in place.
    // PreparePrinter uses its layout only once the chosen flag is set, which happens on
    // acceptance.
    QPrinter& printer = *context_.printer->printer;
    const bool chosen = context_.setupPrinter ? context_.setupPrinter(printer)
                                              : QPageSetupDialog(&printer, window_).exec() == QDialog::Accepted;
    if (!chosen)
        return;
    // This view follows the paper now, the others at their next layout.
    context_.printer->chosen = true;
    window_->Rebuild();
    doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
}

// --- sending by mail ---------------------------------------------------------------------------

platform::MailProgram& CTirvonView::Mail()
{
    // Created at the first call and shared by all views; it is used when the context supplies no
    // mail program.
    static platform::DesktopMailProgram desktop;
    return context_.mail != nullptr ? *context_.mail : desktop;
}

std::optional<std::filesystem::path> CTirvonView::MailAttachment()
{
    // A saved document without changes is sent as the file itself. The path is made absolute
    // because the mail program need not run in the same working directory.
    if (!doc_.IsModified() && !doc_.GetPathName().empty())
        return std::filesystem::absolute(doc_.GetPathName());
    // Qt replaces the trailing X characters with random ones, so each mail gets a folder of its
    // own and the copy can keep a plain name.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tirvonote-mail-XXXXXX"));
    if (!folder.isValid()) {
        doc_.GetServices().prompts.showString(str::CommandFailed, platform::PromptIcon::Warning);
        return std::nullopt;
    }
    // The mail program reads the copy after it has been started.
    folder.setAutoRemove(false);
    // The title is converted from code page 1252, and filename() keeps only its last path part, so
    // that a slash in the title cannot lead out of the temporary folder. A title that is empty or
    // ends in a slash leaves no name, and the fallback below applies.
    std::filesystem::path name = std::filesystem::path(platform::cp1252ToUtf8(doc_.GetTitle())).filename();
    if (name.empty())
        name = "Tirvon";
    // Taking the stem and then appending the extension avoids doubling it: Waltz.tnc and Waltz
    // both become Waltz.tnc.
    std::filesystem::path copy = std::filesystem::path(folder.path().toStdString()) / name.stem();
    copy += ".tnc";
    if (!doc_.SaveCopy(copy))
        return std::nullopt;
    return copy;
}

void CTirvonView::AddFileCommands()
{
    onCommand(cmd::FileSendMail, [this] {
        const std::optional<std::filesystem::path> attachment = MailAttachment();
        // Without an attachment nothing is sent and no message is added here; MailAttachment has
        // already reported a failed folder itself.
        if (attachment && !Mail().SendAttachment(*attachment))
            doc_.GetServices().prompts.showString(str::CommandFailed, platform::PromptIcon::Warning);
    });
    onUpdate(cmd::FileSendMail, [this](platform::CommandUpdate& u) { u.enable(Mail().Available()); });
    onCommand(cmd::FilePrint, [this] { Print(); });
    onCommand(cmd::FilePrintDirect, [this] {
        if (!PrintWithoutAsking())
            doc_.GetServices().prompts.showString(str::CommandFailed, platform::PromptIcon::Warning);
    });
    onCommand(cmd::FilePrintPreview, [this] { PrintPreview(); });
    onCommand(cmd::FilePrintSetup, [this] { PrintSetup(); });
}

// --- layout -----------------------------------------------------------------------------------

void CTirvonView::AddDocumentEditCommands()
{
    // Gives the commands of the other module access to this view through callbacks instead of the
    // class itself. They capture this, so they must not be called after the view is gone.
    SViewEditContext edit;
    edit.doc = &doc_;
    edit.prompts = &doc_.GetServices().prompts;
    edit.dialogs = &context_.dialogs;
    edit.dialogParent = window_;
    edit.rebuild = [this] { window_->Rebuild(); };
    edit.rebuildDrawObjects = [this] { window_->Core().RebuildDrawObjects(); };
    edit.updateAllViews = [this] { doc_.UpdateAllViews(nullptr, ViewHint::Repaint); };
    edit.refillElementList = [this] { RefreshElementList(); };
    // Null stands for a score without laid-out measures, so users of this callback must test for
    // it. The layout is asked anew at each call.
    edit.measures = [this]() -> const CVisMeasCreator* {
        const CVisMeasCreator& measures = ScoreLayoutOf(doc_).GetMeasures();
        return measures.IsEmpty() ? nullptr : &measures;
    };
    edit.currentPage = [this] { return window_->GetCurrentPage(); };
    // Reads the page back as TurnPage does, but leaves the hot object alone; forgetHotObject is
    // the separate callback for that.
    edit.setCurrentPage = [this](int page) {
        window_->SetCurrentPage(page);
        window_->Core().SetCurrentPage(window_->GetCurrentPage());
        window_->viewport()->update();
    };
    // PageToDevice gives the point relative to what is now visible, so the current scroll position
    // is added. Scrolled to (0, 300) with the point shown at (40, 120), the new position is (40,
    // 420).
    edit.scrollToPagePoint = [this](SPagePoint point) {
        window_->ScrollToPosition(window_->GetScrollPosition() + window_->PageToDevice(point.x, point.y));
    };
    // A tick of -1 means that there is no hot object.
    edit.hotObjectTick = [this]() -> std::int32_t {
        const CTirvonDrawObject* hot = selection_->GetHotObject();
        return hot == nullptr ? -1 : hot->GetTick();
    };
    edit.cursorTick = [this] { return selection_->cursorTick; };
    edit.forgetHotObject = [this] {
        selection_->ForgetHotObject();
        selection_->SetTrackerRect(std::nullopt);
    };
    // Comes last, since the filled context is moved away here.
    AddViewEditCommands(*this, std::move(edit));
}

void CTirvonView::AddLayoutCommands()
{
    // The handlers capture this by reference, which reaches the object in the document's services
    // and not a local, so it stays usable after this function returns.
    platform::Prompts& prompts = doc_.GetServices().prompts;
    onCommand(cmd::LayoutSelectTemplate, [this] {
        // A negative result means no template was taken, and the layout stays as it is; 0 is a
        // valid choice.
        if (doc_.SelectTemplate() < 0)
            return;
        window_->Rebuild();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    });
    onCommand(cmd::LayoutTitles, [this, &prompts] {
        // The rebuild that follows does not depend on the outcome of the dialog, so it runs after
        // a cancel too. The same holds for the measure numbers below.
        doc_.EditDocumentProperties(commands::DocPropertiesCommand(context_.dialogs, prompts));
        window_->Rebuild();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    });
    onCommand(cmd::LayoutMeasureNumbers, [this, &prompts] {
        commands::RunMeasureNumbersCommand(doc_, context_.dialogs, prompts);
        window_->Rebuild();
        doc_.UpdateAllViews(nullptr, ViewHint::Repaint);
    });
}

} // namespace shell
