// The live object of a style-profile element (TN:Profile): the colours, font,
// border and fill that the painter applies to the elements that use the
// profile, and the drawing objects made from them. Its persistent form is the
// element's attribute map; the drawing objects are plain descriptors that the
// drawing device turns into its own pens, brushes and fonts.
#pragma once

#include "model/extra_data.h"
#include "model/length_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CMIDIevent;

// A logical font: the font record a drawing device creates a font from.
struct SLogFont {
    static constexpr std::size_t MaxFaceName = 31;

    // In a profile: tenths of a point. In a made font (CED_Profile::GetFont):
    // page units of 0.01 mm, negative so that the character height is matched.
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;          // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;             // Windows-1252, at most MaxFaceName characters

    bool operator==(const SLogFont&) const = default;
};

// A pen: solid in a colour, or the null pen that draws nothing.
struct SProfilePen {
    bool null = true;
    std::int32_t width = 0;           // page units (0.01 mm)
    std::uint32_t color = 0;          // 0x00BBGGRR
    bool operator==(const SProfilePen&) const = default;
};

// A brush: a solid fill in a colour, or the null brush that fills nothing.
struct SProfileBrush {
    bool null = true;
    std::uint32_t color = 0;          // 0x00BBGGRR
    bool operator==(const SProfileBrush&) const = default;
};

class CED_Profile final : public CExtraData {
public:
    // Aspects a profile defines (the "flags" attribute), also the aspects a
    // caller asks for when it resolves a profile.
    static constexpr std::int32_t AspectFont = 1;
    static constexpr std::int32_t AspectBorder = 2;   // brush and pen
    static constexpr std::int32_t AspectPosition = 4;

    // Bits of validBits.
    static constexpr std::int32_t ValidFont = 1;
    static constexpr std::int32_t ValidBrush = 2;
    static constexpr std::int32_t ValidPen = 4;
    // Set while the profile is being resolved, so that a cycle of parent
    // profiles ends instead of running forever.
    static constexpr std::int32_t Resolving = 1 << 24;

    std::uint32_t interiorColor = 0xFFFFFF; // fill colour, 0x00BBGGRR
    std::uint32_t borderColor = 0xFFFFFF;   // pen colour
    std::uint32_t fontColor = 0;            // text colour
    SLogFont font;                          // height in tenths of a point
    std::int32_t interiorStyle = 0;         // 0 no fill, else a solid fill
    std::int32_t borderSize = 0;            // pen width in 0.01 mm before scaling; 0 no border
    std::int32_t flags = 0;                 // Aspect* bits this profile defines
    std::int32_t validBits = 0;             // Valid* bits, Resolving
    std::string description;                // display name, possibly bilingual

    // Writes the fields into the element's attributes; zero values and empty
    // texts are left out.
    void SaveToEvent(CMIDIevent& element) override;
    // Reads every field from the attributes (absent keys read as 0) and marks
    // the drawing objects to be made again.
    void LoadFromEvent(const CMIDIevent& element) override;
    // Marks the drawing objects invalid and drops them.
    void ReleaseResources() override;

    // Takes over the values of another profile, not its drawing objects,
    // which are made again on their next use.
    void CopyStyleFrom(const CED_Profile& other);

    // Makes the pen anew: solid in the border colour, border size x
    // percentage / 100 wide (truncated), or the null pen for a border size
    // of 0. Sets ValidPen.
    const SProfilePen& GetPen(double linePercent);
    // Makes the brush anew: solid in the interior colour, or the null brush
    // when the interior style is 0. Sets ValidBrush.
    const SProfileBrush& GetBrush();
    // Makes the font anew from the font fields: the height becomes page
    // units (tenths of a point x -254 / 72, truncated toward zero), TrueType
    // output precision, draft quality. Sets ValidFont. The drawing device
    // that creates it falls back to "Times New Roman", then to its stock
    // font, when it has no font of the face.
    const SLogFont& GetFont();

    // "Bordersize %1, color #%2" or "No border", then ", ", then
    // "Fill type %1, color #%2" or "No fill"; colours as "%06x" of the
    // colour reference; the border size in `system`.
    std::string DescribeBorderFill(MeasurementSystem system) const;
    // The face name and the height in points ("Times New Roman 10"), or
    // "No font" for a height of 0.
    std::string DescribeFont() const;

private:
    std::optional<SProfilePen> pen_;
    std::optional<SProfileBrush> brush_;
    std::optional<SLogFont> madeFont_;
};

// The profile object of a Profile element, made on first use; null for any
// other element (a superseded profile included).
CED_Profile* GetProfileData(CMIDIevent& element);
