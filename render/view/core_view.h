// The score view: it turns a document into pages on the screen and on paper.
// It owns the draw objects of its document, rebuilds them when they are
// stale (the document's change counter moved since the last build), paints
// them on the page view, prints (always at zoom 100, one layout per job on
// the printer's own paper), selects voice connections at a point and shows
// the in-place editor of a text block.
//
// The build that fills the draw objects is handed in by the composing place,
// so the view knows nothing of how each kind of element becomes objects.
#pragma once

#include "platform/qt_canvas.h"
#include "render/draw_object.h"
#include "render/page_painter.h"
#include "render/view/multi_page_view.h"
#include "render/view_selection.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMIDIevent;
class CRichTextEditor;
class CTirvonDoc;
class QPrinter;

namespace platform {
class Settings;
}

class CTirvonCoreView : public CMultiPageView {
public:
    // Fills the list (already reset) from the document's layout.
    using DrawObjectBuild = std::function<void(CTirvonDoc& doc, CDrawObjectList& objects)>;
    // The lyric profile markers of a page.
    using LyricMarkerSource = std::function<std::vector<SLyricMarker>(int page)>;

    // `doc` and `settings` must outlive the view. Reads "Zoom" (0),
    // "ViewCodes" (0), "FlickerFix" (1) and "ColorizeVoices" (2) of
    // "Settings".
    CTirvonCoreView(CTirvonDoc& doc, platform::Settings& settings, DrawObjectBuild build = {},
        QWidget* parent = nullptr);
    // Writes "GroupDot" and "ColorizeVoices".
    ~CTirvonCoreView() override;

    CTirvonDoc& GetDocument() const { return doc_; }
    CDrawObjectList& GetDrawObjects() { return objects_; }
    IViewSelection& GetSelection() { return *selection_; }
    void SetSelection(IViewSelection* selection);
    void SetTextServices(SPaintTextServices services) { textServices_ = std::move(services); }
    void SetLyricMarkerSource(LyricMarkerSource source) { lyricMarkers_ = std::move(source); }

    int GetColorizeVoices() const { return colorizeVoices_; }
    void SetColorizeVoices(int value) { colorizeVoices_ = value; }
    bool GetViewCodes() const { return viewCodes_; }
    bool GetGroupDot() const { return groupDot_; }
    void SetGroupDot(bool on) { groupDot_ = on; }
    int GetLineGapMode() const { return lineGapMode_; }
    void SetLineGapMode(int mode) { lineGapMode_ = mode; }

    // First showing: the area handler becomes active, the whole layout is
    // made and the view takes the focus.
    void OnInitialUpdate();
    // Hint 1 rebuilds the draw objects and repaints every view; any hint
    // repaints this one.
    void OnUpdate(int hint);
    // Page size from the printer, measure and page layout, current page,
    // then the draw objects.
    void Rebuild();
    void RebuildDrawObjects();
    // Rebuilds when an edit changed the document since the last build.
    void EnsureDrawObjectsFresh();

    void DrawPage(platform::Canvas& canvas, int page) override;

    // Prints every page on the printer's own paper (or into the PDF file its
    // output names), then lays the screen out again. False when the printer
    // could not start.
    bool PrintDocument(QPrinter& printer);
    // The same path into a PDF file, on the default printer's paper (A4
    // without a printer).
    bool ExportPdf(const std::filesystem::path& file);
    // One page at `zoom` percent and `dpi` as an image, as the screen shows
    // it without desk and frame.
    QImage RenderPageImage(int page, int zoom, int dpi = 96);

    // Selects the voice-connection line within 5 pixels of the point (in the
    // viewport); false when there is none.
    bool SelectVoiceConnectionAt(QPoint point);

    // In-place editing of a text block over `rect` (viewport pixels).
    void BeginRichEdit(CMIDIevent& element, const QRect& rect);
    bool EndRichEdit();
    const CMIDIevent* GetRichEditedElement() const { return richEdited_; }
    CRichTextEditor* GetRichEditor() const { return editor_.get(); }

    // What a paint could not draw, each text once; nothing is shown to the
    // user from inside a paint.
    const std::vector<std::string>& GetPaintDiagnostics() const { return diagnostics_; }

protected:
    void ZoomIn() override {}
    void ZoomOut() override {}

private:
    SPaintSettings PaintSettingsNow(double zoom) const;
    void PaintPage(platform::Canvas& canvas, int page);
    void Report(std::string text);

    CTirvonDoc& doc_;
    platform::Settings& settings_;
    DrawObjectBuild build_;
    CDrawObjectList objects_;
    std::unique_ptr<CBasicViewSelection> ownSelection_;
    IViewSelection* selection_ = nullptr;
    SPaintTextServices textServices_;
    LyricMarkerSource lyricMarkers_;
    int builtCounter_ = -1;
    int colorizeVoices_ = 2;
    bool viewCodes_ = false;
    bool groupDot_ = false;
    bool layoutOption0_ = false;
    int lineGapMode_ = 3;
    int layoutOption3_ = 2;
    int layoutOption5_ = 25;
    CMIDIevent* richEdited_ = nullptr;
    std::unique_ptr<CRichTextEditor> editor_;
    std::vector<std::string> diagnostics_;
};
