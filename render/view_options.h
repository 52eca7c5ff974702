// The options of one score view that its build and its painter read: those
// the view keeps in the settings ("Settings"/"ViewCodes", "ColorizeVoices",
// and "VoiceConnections" and "MarkAlterations" as they stand at each read),
// and the layout options the score's Option elements set during a build's
// first pass (stem lines, continuation dots, line gaps, the spacing unit).
//
// ColorizeVoices is layout option 4 as well: an Option element of the score
// overrides the user's choice, and the value in force is written back when
// the view goes, with GroupDot (which is never read back).
#pragma once

#include "render/stem_layout.h"

#include <cstdint>

class CMIDIevent;

namespace platform {
class Settings;
}

class CViewOptions {
public:
    // ColorizeVoices values; any other value does not colour either.
    static constexpr int VoiceColoursOn = 1;
    static constexpr int VoiceColoursOff = 2;

    // Reads "ViewCodes" and "ColorizeVoices"; the settings must outlive the
    // options.
    explicit CViewOptions(platform::Settings& settings);
    // Writes "GroupDot" and "ColorizeVoices".
    ~CViewOptions();
    CViewOptions(const CViewOptions&) = delete;
    CViewOptions& operator=(const CViewOptions&) = delete;

    // --- the layout options of a build -----------------------------------------
    // What every build starts with: options 0 and 1 off, line-gap mode 1 and
    // a spacing unit of 2/5 of the first band's size (page units). The
    // continuation dots and the voice colouring keep their values.
    void BeginBuild(std::int32_t firstBandSize);
    // Stores the value of an Option element numbered 0 to 5; other numbers
    // change nothing.
    void Apply(const CMIDIevent& option);
    // What the stem layout reads at use time; valid as long as the options.
    const SStemLayoutOptions& GetStemOptions() const { return stem_; }
    // Which objects interrupt staff and bar lines (the painter's modes).
    int GetLineGapMode() const { return lineGapMode_; }
    // Page units; beat lines go between hands more than ten units apart.
    int GetSpacingUnit() const { return spacingUnit_; }

    // --- the view's own choices ----------------------------------------------------
    // VoiceColoursOn colours the note heads by voice; the next build and
    // paint show it.
    int GetColorizeVoices() const { return colorizeVoices_; }
    void SetColorizeVoices(int value) { colorizeVoices_ = value; }
    // The element-code labels are shown; the next build shows it.
    bool GetViewCodes() const { return viewCodes_; }
    void SetViewCodes(bool show) { viewCodes_ = show; }
    // "VoiceConnections": the build pairs the voices with connection lines.
    bool PairsVoiceConnections() const;
    // "MarkAlterations": the symbols that mark an alteration are built.
    bool MarksAlterations() const;

private:
    platform::Settings& settings_;
    SStemLayoutOptions stem_;
    int lineGapMode_ = 3;
    int colorizeVoices_ = VoiceColoursOff;
    int spacingUnit_ = 25;
    bool viewCodes_ = false;
};
