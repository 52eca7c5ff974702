// Commands that write document settings as elements of the global part:
// the title texts, the title page, measure numbers, options and margins.
#include "document/string_ids.h"
#include "document/tirvon_doc.h"
#include "model/element_views.h"

#include <climits>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// RemoveMatchingEvents modes: the same type (and level), and with it the
// same first data word or the same profile name.
constexpr AddMode kSameType = AddMode::ReplaceSameType;
constexpr AddMode kSameTypeAndData0 = AddMode::ReplaceSameType | ReplaceTest::Data0;
constexpr AddMode kSameTypeAndProfile = AddMode::ReplaceSameType | ReplaceTest::Profile;

// Where the title filler reserves room on the title page, 0.01 mm.
constexpr int kFillerWidth = 21000;
constexpr int kFillerHeight = 5500;
// The data word that title and subtitle placeholders carry.
constexpr int kTitleTextKind = 2;

std::unique_ptr<CMIDIevent> globalElement(std::uint16_t type, std::initializer_list<std::int32_t> data)
{
    auto e = std::make_unique<CMIDIevent>(type);
    SetDataWords(*e, data);
    return e;
}

// A placeholder the title page resolves when it is drawn, by its profile.
struct STitlePageText {
    const std::string STitleTexts::*source;
    const char* placeholder;
    const char* profile;
    bool titleKind;
};

constexpr std::array<STitlePageText, 5> kTitlePageTexts{{
    {&STitleTexts::title, "%T", "TITLE", true},
    {&STitleTexts::subtitle, "%s", "SUBTITLE", true},
    {&STitleTexts::author, "%C", "COMPOSER", false},
    {&STitleTexts::copyright, "%c", "COPYRIGHT", false},
    {&STitleTexts::catalogueNumber, "%n", "CATALOGUE", false},
}};

// The element of each title text, in the order they are written.
struct STitleElement {
    const std::string STitleTexts::*source;
    std::uint16_t type;
};

constexpr std::array<STitleElement, 5> kTitleElements{{
    {&STitleTexts::copyright, tn_type::Copyright},
    {&STitleTexts::title, tn_type::Title},
    {&STitleTexts::subtitle, tn_type::SubTitle},
    {&STitleTexts::author, tn_type::Author},
    {&STitleTexts::catalogueNumber, tn_type::CatalogueNumber},
}};

} // namespace

int CTirvonDoc::EditDocumentProperties(const std::function<int(STitleTexts& texts)>& runDialog)
{
    STitleTexts texts = GetTitleTexts();
    const int result = runDialog(texts);
    if (result != PropertiesOk && result != PropertiesInsert)
        return -1;
    BeginAction(str::DocumentPropertiesStep);
    for (const STitleElement& title : kTitleElements) {
        auto e = globalElement(title.type, {});
        e->text = texts.*title.source;
        if (e->text.empty())
            RemoveMatchingEvents(0, kSameType, *e, false);
        else
            ReplaceSingletonEvent(0, kSameType, std::move(e));
    }
    if (result == PropertiesInsert)
        AddTitlePageTexts(texts);
    return 0;
}

int CTirvonDoc::AddTitlePageTexts(const STitleTexts& texts)
{
    for (const STitlePageText& page : kTitlePageTexts) {
        if ((texts.*page.source).empty())
            continue;
        auto e = page.titleKind ? globalElement(tn_type::Text, {kTitleTextKind}) : globalElement(tn_type::Text, {});
        e->text = page.placeholder;
        e->profile = page.profile;
        ReplaceSingletonEvent(0, kSameTypeAndProfile, std::move(e));
    }
    auto filler = globalElement(tn_type::RichText, {kFillerWidth, kFillerHeight, 0});
    filler->profile = "TITLEFILLER";
    return ReplaceSingletonEvent(0, kSameTypeAndProfile, std::move(filler));
}

void CTirvonDoc::SetMeasureNumberFormat(int mode, int second, int third, int firstNumber)
{
    BeginAction(str::MeasureNumberStep);
    ReplaceSingletonEvent(0, kSameType, globalElement(tn_type::MeasureFormat, {mode, second, third}));
    auto number = globalElement(tn_type::MeasureNumber, {firstNumber - 1});
    if (firstNumber == 1)
        RemoveMatchingEvents(0, kSameType, *number, false);
    else
        ReplaceSingletonEvent(0, kSameType, std::move(number));
}

void CTirvonDoc::SetOptionValue(OptionKey key, int value)
{
    if (GetPart(0) == nullptr)
        return;
    // The value in force, of any level; a default other than `value` tells
    // an option that is not set from one that already has it.
    const int unset = value == INT_MIN ? INT_MAX : INT_MIN;
    if (GetOptionValue(key, unset) == value)
        return;
    BeginAction(str::DocumentPropertiesStep);
    ReplaceSingletonEvent(0, kSameTypeAndData0, globalElement(tn_type::Option, {WordOf(key), value}));
}

void CTirvonDoc::AddMarginsEvent(int selector, int left, int right, int top, int bottom)
{
    ReplaceSingletonEvent(0, kSameTypeAndData0, globalElement(tn_type::Margins, {selector, left, top, right, bottom}));
}

void CTirvonDoc::SetPageRect(int page, const SPageMargins& margins)
{
    if (page < 0)
        return;
    const int selector = page + 2;
    if (margins == GetFirstPageMargins()) {
        // The page falls back to the margins of the first page.
        auto probe = globalElement(tn_type::Margins, {selector});
        RemoveMatchingEvents(0, kSameTypeAndData0, *probe, false);
        return;
    }
    AddMarginsEvent(selector, margins.left, margins.right, margins.top, margins.bottom);
}
