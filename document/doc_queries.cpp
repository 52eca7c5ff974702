// Read-only questions about the document: option values, page margins, the
// parts of a staff band and the profiles of part 0. Out-of-range indices give
// null or the stated default.
#include "document/tirvon_doc.h"

#include "model/bilingual.h"
#include "model/element_views.h"
#include "platform/errors.h"

namespace {

// Margins elements of selector 2 and above name a page: selector - 2.
constexpr int kMarginsWords = 5;
constexpr int kFirstPageSelector = 2;

} // namespace

// The scan runs to the end of part 0, so the last matching element wins: the same key with 3 and
// later with 5 gives 5.
int CTirvonDoc::GetOptionValue(OptionKey key, int defaultValue) const
{
    const CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return defaultValue;
    int value = defaultValue;
    for (const auto& e : global->GetElements()) {
        // The word count is tested before the view reads the element, so an Option element that is
        // too short is passed over.
        if (e->type == tn_type::Option && e->ndata > 1 && AsOption(*e).IsOption(key))
            value = AsOption(*e).Value();
    }
    return value;
}

const SPageMargins& CTirvonDoc::GetPageMargins(bool otherPages) const
{
    return otherPages ? otherPageMargins_ : firstPageMargins_;
}

CTirvonDoc::PageRectMap CTirvonDoc::BuildPageRectMap() const
{
    // Keys are page indices: selector 5 sets page 3, and selectors 0 and 1 are left out. A later
    // element for the same page replaces the earlier one.
    PageRectMap pages;
    const CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return pages;
    for (const auto& e : global->GetElements()) {
        if (e->type != tn_type::Margins || e->ndata != kMarginsWords)
            continue;
        const ConstMarginsView margins = AsMargins(*e);
        if (margins.Selector() >= kFirstPageSelector)
            pages[margins.Selector() - kFirstPageSelector]
                = {margins.Left(), margins.Top(), margins.Right(), margins.Bottom()};
    }
    return pages;
}

SPageMargins CTirvonDoc::GetPageRect(int pageIndex) const
{
    // The map is built anew on each call, so a caller that needs many pages does better to build
    // it once. A page without an entry gets the first page's margins.
    const PageRectMap pages = BuildPageRectMap();
    const auto it = pages.find(pageIndex);
    return it == pages.end() ? firstPageMargins_ : it->second;
}

CMIDItrack* CTirvonDoc::FindNextPartOfStaff(int partIndex, int* index) const
{
    if (partIndex < 0)
        return nullptr;
    const int band = PartOrThrow(partIndex).band;
    const int count = score_.GetPartCount();
    // From the part after the given one round to the given one itself.
    for (int step = 1; step <= count; ++step) {
        // With 5 parts and partIndex 3 the order is 4, 0 (skipped), 1, 2, 3. A part alone on its
        // band therefore finds itself, and null comes back only when no part but part 0 has the
        // band.
        const int candidate = (partIndex + step) % count;
        if (candidate != 0 && GetPart(candidate)->band == band) {
            if (index != nullptr)
                *index = candidate;
            return GetPart(candidate);
        }
    }
    return nullptr;
}

CMIDItrack* CTirvonDoc::FindActivePartOfStaff(int band, int* index) const
{
    // Part 0 is left out, and the lowest index wins when several parts of the band are active. The
    // index output is not written when null is returned.
    for (int i = 1; i < score_.GetPartCount(); ++i) {
        CMIDItrack* part = GetPart(i);
        if (part->band == band && part->active != 0) {
            if (index != nullptr)
                *index = i;
            return part;
        }
    }
    return nullptr;
}

bool CTirvonDoc::IsHiddenProfileName(std::string_view name)
{
    // The search for "." starts at the second character, so "a.b" is hidden and ".ab" is not. A
    // start beyond the end of an empty name simply finds nothing.
    return (!name.empty() && name.back() == '$') || name.find('.', 1) != std::string_view::npos;
}

// Call with the cursor at 0 and pass it back unchanged to get the following profile, until null
// comes back. The display name is written only when a profile is returned.
CMIDIevent* CTirvonDoc::GetNextProfile(int& cursor, std::string* displayName, bool skipHidden)
{
    const CMIDItrack* global = GetPart(0);
    if (global == nullptr)
        return nullptr;
    for (cursor = std::max(cursor, 0); cursor < global->GetSize();) {
        // The cursor moves on before the tests, so skipped elements cannot stall the loop and the
        // next call starts after the returned one.
        CMIDIevent& element = *global->GetAt(cursor++);
        if (element.type != tn_type::Profile)
            continue;
        const bool hidden = IsHiddenProfileName(element.text);
        if (hidden && skipHidden)
            continue;
        if (displayName != nullptr) {
            const CED_Profile* profile = GetProfileData(element);
            const std::string description = profile == nullptr ? std::string() : profile->description;
            *displayName = PickLanguageText(description, services_.texts.language);
            // Reached only when the caller did not ask to skip hidden profiles; the parentheses
            // mark them in the list.
            if (hidden)
                *displayName = "(" + *displayName + ")";
        }
        return &element;
    }
    return nullptr;
}
