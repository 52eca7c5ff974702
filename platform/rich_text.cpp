/*
 * Saving chooses between the loaded bytes and RTF written from the document by one flag, which
 * load clears and edit sets.
 */
#include "platform/rich_text.h"

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <utility>

namespace platform::rtf {

RichText::LoadResult RichText::load(std::string_view stream)
{
    ReadResult read = readRtf(stream);
    document_ = std::move(read.document);
    stream_ = std::string(stream);
    edited_ = false;
    return {read.consumed, read.complete};
}

std::string RichText::save() const
{
    if (!edited_)
        return stream_;
    return isEmpty(document_) ? std::string() : writeRtf(document_);
}

Document& RichText::edit()
{
    edited_ = true;
    return document_;
}

void RichText::restore(Document document, bool edited)
{
    // The loaded stream stays, so undoing back to the unedited state makes save() return the
    // original bytes again.
    document_ = std::move(document);
    edited_ = edited;
}

} // namespace platform::rtf
