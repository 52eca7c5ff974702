// String-table ids of painting, the page views, printing, the print preview
// and the in-place text editor. The English texts are in
// resources/strings/render_paint.inc.
#pragma once

namespace str {

// The in-place text editor's context menu.
constexpr int PaintMenuBold = 42560;
constexpr int PaintMenuItalic = 42561;
constexpr int PaintMenuUnderscore = 42562;
constexpr int PaintMenuAlignLeft = 42563;
constexpr int PaintMenuAlignCenter = 42564;
constexpr int PaintMenuAlignRight = 42565;
constexpr int PaintMenuFont = 42566;
constexpr int PaintMenuCopy = 42567;
constexpr int PaintMenuCut = 42568;
constexpr int PaintMenuPaste = 42569;
constexpr int PaintMenuUndo = 42570;

// The print preview's pages menu and its buttons.
constexpr int PreviewSinglePage = 42571;
constexpr int PreviewTwoPages = 42572;
constexpr int PreviewThreePages = 42573;
constexpr int PreviewFourPages = 42574;
constexpr int PreviewSixPages = 42575;
constexpr int PreviewNinePages = 42576;
constexpr int PreviewClose = 42577;        // "&Close"
constexpr int PreviewPrint = 42578;
constexpr int PreviewPrevious = 42579;
constexpr int PreviewNext = 42580;
constexpr int PreviewChoosePages = 42581;
constexpr int PreviewZoomIn = 42582;
constexpr int PreviewZoomOut = 42583;
constexpr int PreviewFullScreen = 42584;
constexpr int PreviewPrintTip = 42585;
constexpr int PreviewPreviousTip = 42586;
constexpr int PreviewNextTip = 42587;
constexpr int PreviewChoosePagesTip = 42588;
constexpr int PreviewZoomInTip = 42589;
constexpr int PreviewZoomOutTip = 42590;
constexpr int PreviewFullScreenTip = 42591;
constexpr int PreviewCloseTip = 42592;
// The framework's message when a command cannot be carried out.
constexpr int CommandFailed = 61705;

} // namespace str
