/*
 * Collects the choices that steer one view's build and painting. The constructor loads the user's
 * part from the settings, BeginBuild then resets most layout options, and Apply overwrites them
 * with what the score's option elements say. BeginBuild must therefore run before the first Apply
 * of a build.
 */
#include "render/view_options.h"

#include "model/element_views.h"
#include "platform/settings.h"

namespace {
constexpr const char* kSettings = "Settings";
} // namespace

CViewOptions::CViewOptions(platform::Settings& settings)
    : settings_(settings)
    , colorizeVoices_(settings.getInt(kSettings, "ColorizeVoices", VoiceColoursOff))
    , viewCodes_(settings.getInt(kSettings, "ViewCodes", 0) != 0)
{
}

CViewOptions::~CViewOptions()
{
    settings_.setInt(kSettings, "GroupDot", stem_.groupDot ? 1 : 0);
    settings_.setInt(kSettings, "ColorizeVoices", colorizeVoices_);
}

void CViewOptions::BeginBuild(std::int32_t firstBandSize)
{
    stem_.coverSounding = false;
    stem_.groupDot = false;
    lineGapMode_ = 1;
    // Multiplying before the integer division loses less: a size of 9 gives 3, where 9 / 5 * 2
    // would give 2.
    spacingUnit_ = 2 * firstBandSize / 5;
}

void CViewOptions::Apply(const CMIDIevent& option)
{
    const std::int32_t value = AsOption(option).Value();
    switch (AsOption(option).Number()) {
    case WordOf(OptionKey::CoverSounding):
        stem_.coverSounding = value != 0;
        break;
    case WordOf(OptionKey::GroupDot):
        stem_.groupDot = value != 0;
        break;
    case WordOf(OptionKey::LineGap):
        lineGapMode_ = value;
        break;
    case WordOf(OptionKey::SustainDots):
        stem_.measureDots = value;
        break;
    case WordOf(OptionKey::ColorizeVoices):
        colorizeVoices_ = value;
        break;
    case WordOf(OptionKey::SpacingUnit):
        spacingUnit_ = value;
        break;
    default:
        break;
    }
}

bool CViewOptions::PairsVoiceConnections() const
{
    // Read anew at each call, so a changed setting counts without a new view.
    return settings_.getInt(kSettings, "VoiceConnections", 0) != 0;
}

bool CViewOptions::MarksAlterations() const
{
    return settings_.getInt(kSettings, "MarkAlterations", 0) != 0;
}
