/*
 * Answers Measure from a hash map keyed by the font's fields and the text, and asks the wrapped
 * metrics on a miss. Wrapping has to come first, since `metrics_` starts out null.
 */
#include "render/text_extent_cache.h"

#include "platform/draw_types.h"

#include <cstring>

namespace {

void AppendWord(std::string& key, std::int32_t word)
{
    char bytes[sizeof word];
    std::memcpy(bytes, &word, sizeof word);
    key.append(bytes, sizeof bytes);
}

} // namespace

const platform::TextMetrics& CTextExtentCache::Wrapping(const platform::TextMetrics& metrics)
{
    if (metrics_ != &metrics)
        extents_.clear();
    metrics_ = &metrics;
    return *this;
}

platform::TextExtent CTextExtentCache::Measure(const platform::FontSpec& font, std::string_view text) const
{
    key_.assign(font.face);
    // The zero byte ends the face name, whose length varies; the fields behind it have fixed
    // widths, so different fonts cannot run into the same key.
    key_.push_back('\0');
    AppendWord(key_, font.height);
    AppendWord(key_, font.weight);
    AppendWord(key_, font.escapement);
    key_.push_back(static_cast<char>((font.italic ? 1 : 0) | (font.underline ? 2 : 0) | (font.strikeOut ? 4 : 0)));
    key_.append(text);
    const auto found = extents_.find(key_);
    if (found != extents_.end())
        return found->second;
    if (extents_.size() >= MaxExtents)
        extents_.clear();
    const platform::TextExtent extent = metrics_->Measure(font, text);
    extents_.emplace(key_, extent);
    return extent;
}

bool CTextExtentCache::HasGlyph(const platform::FontSpec& font, char32_t codePoint) const
{
    return metrics_->HasGlyph(font, codePoint);
}
