/*
 * Gives a new view's paper and page the document's default size.
 */
#include "render/view_pages.h"

#include "document/tirvon_doc.h"

CViewPages::CViewPages()
    : printerWidth_(CTirvonDoc::DefaultPageWidth)
    , printerHeight_(CTirvonDoc::DefaultPageHeight)
    , pageWidth_(CTirvonDoc::DefaultPageWidth)
    , pageHeight_(CTirvonDoc::DefaultPageHeight)
{
}
