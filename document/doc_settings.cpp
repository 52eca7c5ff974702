// The settings a document reads and the document-wide defaults they reset.
#include "document/tirvon_doc.h"

#include "model/profile.h"
#include "platform/settings.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::string_view kSection = "Settings";
constexpr int kDefaultUndoLevels = 25;
// Line and symbol scales are stored in tenths of a percent.
constexpr int kDefaultTenthsOfPercent = 1000;

constexpr SPageMargins kFirstPageMargins{1500, 2200, 1500, 2200};
constexpr SPageMargins kOtherPageMargins{1500, 1200, 1500, 1200};
// The MeasureFormat element's data words 2, 1 and 0 when part 0 has none.
constexpr std::array<std::int32_t, 3> kMeasureNumberFormat{-1, 0, 2};

double readTenthsOfPercent(const platform::Settings& settings, std::string_view key)
{
    // From 0.1 % to a hundredfold: pens and symbols stay drawable.
    constexpr int kMaxTenthsOfPercent = 100000;
    return settings.getIntInRange(kSection, key, kDefaultTenthsOfPercent, 1, kMaxTenthsOfPercent) / 10.0;
}

} // namespace

void CTirvonDoc::LoadSettings()
{
    const platform::Settings& settings = services_.settings;
    undoLevels_ = settings.getIntInRange(kSection, "UndoLevels", kDefaultUndoLevels, 0, INT_MAX);
    styles_.SetLinePercent(readTenthsOfPercent(settings, "LinePercent"));
    symbolPercent_ = readTenthsOfPercent(settings, "SymPercent");
    ResetGlobalState();
    styles_.BuildRootProfile();
}

void CTirvonDoc::SetUndoLevels(int levels)
{
    undoLevels_ = std::max(levels, 0);
}

void CTirvonDoc::SetSymbolPercent(double percent)
{
    symbolPercent_ = percent;
}

void CTirvonDoc::SetPageSize(std::int32_t width, std::int32_t height)
{
    pageWidth_ = width;
    pageHeight_ = height;
}

void CTirvonDoc::ResetGlobalState()
{
    firstPageMargins_ = kFirstPageMargins;
    otherPageMargins_ = kOtherPageMargins;
    firstPageNumber_ = 1;
    measureNumberFormat_ = kMeasureNumberFormat;
    titles_ = STitleTexts{};
    templateCode_.clear();
    layout_->SetMeasureNumberOffset(0);
}

