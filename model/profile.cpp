/*
 * Carries a style profile between three forms: text attributes of an element, plain fields, and
 * pen, brush and font descriptors. Loading and saving use the same keys, so a key changed on one
 * side must change on the other. The getters build a descriptor from the current fields at each
 * call, keep it in the profile and set its bit in validBits. Loading and copying clear those bits,
 * as the descriptors no longer match the fields.
 */
#include "model/profile.h"

#include "model/element.h"
#include "model/length_text.h"
#include "model/string_ids.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/string_table.h"

namespace {

// The weight is stored relative to the normal weight, so that a normal font
// leaves the key out.
constexpr std::int32_t kNormalWeight = 400;

constexpr std::uint8_t kTrueTypePrecision = 4;
constexpr std::uint8_t kDraftQuality = 1;

std::string textAttribute(const CMIDIevent& element, const std::string& key)
{
    const auto it = element.attributes.find(key);
    return it == element.attributes.end() ? std::string() : it->second;
}

void setTextAttribute(CMIDIevent& element, const std::string& key, const std::string& value)
{
    // An empty text erases the key, so that a text from an earlier save does not survive;
    // textAttribute reads the missing key as empty.
    if (value.empty())
        element.attributes.erase(key);
    else
        element.attributes[key] = value;
}

std::uint8_t byteAttribute(const CMIDIevent& element, const std::string& key)
{
    return static_cast<std::uint8_t>(element.GetAttrInt(key, 0));
}

std::string colorText(std::uint32_t color)
{
    return platform::cformat("%06x", color);
}

} // namespace

void CED_Profile::SaveToEvent(CMIDIevent& element)
{
    element.SetAttrInt("bcolor", static_cast<int>(borderColor));
    element.SetAttrInt("icolor", static_cast<int>(interiorColor));
    element.SetAttrInt("bstyle", borderSize);
    element.SetAttrInt("istyle", interiorStyle);
    setTextAttribute(element, "fname", font.faceName);
    element.SetAttrInt("fheight", font.height);
    element.SetAttrInt("fitalic", font.italic);
    // Normal 400 becomes 0 and bold 700 becomes 300; LoadFromEvent adds the same base back.
    element.SetAttrInt("fweight", font.weight - kNormalWeight);
    element.SetAttrInt("funderline", font.underline);
    element.SetAttrInt("fstrikeout", font.strikeOut);
    element.SetAttrInt("fcolor", static_cast<int>(fontColor));
    element.SetAttrInt("flags", flags);
    setTextAttribute(element, "descr", description);
}

void CED_Profile::LoadFromEvent(const CMIDIevent& element)
{
    // An absent colour key gives 0, black, not the 0xFFFFFF of a new profile.
    borderColor = static_cast<std::uint32_t>(element.GetAttrInt("bcolor", 0));
    interiorColor = static_cast<std::uint32_t>(element.GetAttrInt("icolor", 0));
    borderSize = element.GetAttrInt("bstyle", 0);
    interiorStyle = element.GetAttrInt("istyle", 0);
    // Fields without a key, such as width and charSet, return to 0 here instead of keeping values
    // from before the load.
    font = SLogFont{};
    font.faceName = textAttribute(element, "fname").substr(0, SLogFont::MaxFaceName);
    font.height = element.GetAttrInt("fheight", 0);
    font.italic = byteAttribute(element, "fitalic");
    font.weight = element.GetAttrInt("fweight", 0) + kNormalWeight;
    font.underline = byteAttribute(element, "funderline");
    font.strikeOut = byteAttribute(element, "fstrikeout");
    fontColor = static_cast<std::uint32_t>(element.GetAttrInt("fcolor", 0));
    flags = element.GetAttrInt("flags", 0);
    description = textAttribute(element, "descr");
    validBits = 0;
}

void CED_Profile::ReleaseResources()
{
    validBits = 0;
    pen_.reset();
    brush_.reset();
    madeFont_.reset();
}

void CED_Profile::CopyStyleFrom(const CED_Profile& other)
{
    interiorColor = other.interiorColor;
    borderColor = other.borderColor;
    fontColor = other.fontColor;
    font = other.font;
    interiorStyle = other.interiorStyle;
    borderSize = other.borderSize;
    flags = other.flags;
    description = other.description;
    // Runs last and clears the whole of validBits, a Resolving mark included.
    ReleaseResources();
}

const SProfilePen& CED_Profile::GetPen(double linePercent)
{
    SProfilePen pen;
    if (borderSize != 0) {
        pen.null = false;
        // A border of 25 at 50 percent gives 12.5, cut to 12. A thin border can reach width 0 and
        // still not be the null pen, which depends on borderSize alone.
        pen.width = static_cast<std::int32_t>(borderSize * linePercent / 100.0);
        pen.color = borderColor;
    }
    pen_ = pen;
    validBits |= ValidPen;
    // The reference is to the profile's own descriptor: the next GetPen overwrites it and
    // ReleaseResources ends it.
    return *pen_;
}

const SProfileBrush& CED_Profile::GetBrush()
{
    SProfileBrush brush;
    if (interiorStyle != 0) {
        brush.null = false;
        brush.color = interiorColor;
    }
    brush_ = brush;
    validBits |= ValidBrush;
    return *brush_;
}

const SLogFont& CED_Profile::GetFont()
{
    validBits |= ValidFont;
    // Works on a copy, so that font keeps the tenths of a point that SaveToEvent stores: 100 (10
    // points) becomes -25400 / 72 = -352 in the copy only.
    SLogFont made = font;
    made.outPrecision = kTrueTypePrecision;
    made.quality = kDraftQuality;
    // Tenths of a point to 0.01 mm: x 2.54 / 0.72, in 64 bits so that no
    // stored height overflows.
    made.height = static_cast<std::int32_t>(static_cast<std::int64_t>(font.height) * -254 / 72);
    madeFont_ = made;
    return *madeFont_;
}

std::string CED_Profile::DescribeBorderFill(MeasurementSystem system) const
{
    std::string text = borderSize == 0
        ? platform::loadString(str::ProfileNoBorder)
        : platform::formatMessage(platform::loadString(str::ProfileBorderSizeColor),
              {LengthText(borderSize, system), colorText(borderColor)});
    text += ", ";
    text += interiorStyle == 0
        ? platform::loadString(str::ProfileNoFill)
        : platform::formatMessage(platform::loadString(str::ProfileFillTypeColor),
              {platform::cformat("%d", interiorStyle), colorText(interiorColor)});
    return text;
}

std::string CED_Profile::DescribeFont() const
{
    if (font.height == 0)
        return platform::loadString(str::ProfileNoFont);
    // %g drops a trailing zero: 105 gives 10.5 and 100 gives 10.
    return platform::cformat("%s %g", font.faceName.c_str(), font.height / 10.0);
}

CED_Profile* GetProfileData(CMIDIevent& element)
{
    // The cast gives null for a null pointer as well as for an object of another class, so callers
    // test only the result.
    return dynamic_cast<CED_Profile*>(element.GetExtraData(tn_type::Profile));
}
