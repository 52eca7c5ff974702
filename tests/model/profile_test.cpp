/*
 * Checks how a CED_Profile moves between its fields and the string attributes of an element, and
 * what font, brush and pen it derives from those fields. The helpers loaded() and saved() carry
 * attributes in and out, so a round trip is a comparison of two maps. The getters set bits in
 * validBits, and loading, copying a style or releasing clears them again. The last test covers a
 * profile owned by an element, which is made on demand and written back when the element changes
 * type.
 */
#include "model/profile.h"

#include "model/element.h"
#include "model/element_types.h"
#include "model/length_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Attributes = std::map<std::string, std::string>;

// The element dies on return, so the tests rely on the profile standing on its own after the load.
CED_Profile loaded(const Attributes& attributes)
{
    CMIDIevent element(tn_type::Profile);
    element.attributes = attributes;
    CED_Profile profile;
    profile.LoadFromEvent(element);
    return profile;
}

// Saving goes to a fresh element, so a key in the result was put there by SaveToEvent and is not
// left over from loading.
Attributes saved(CED_Profile& profile)
{
    CMIDIevent element(tn_type::Profile);
    profile.SaveToEvent(element);
    return element.attributes;
}

TEST(Profile, NewObjectHasWhiteColoursAndNothingElse)
{
    const CED_Profile profile;
    EXPECT_EQ(profile.interiorColor, 0xFFFFFFu);
    EXPECT_EQ(profile.borderColor, 0xFFFFFFu);
    EXPECT_EQ(profile.fontColor, 0u);
    EXPECT_EQ(profile.font, SLogFont{});
    EXPECT_EQ(profile.interiorStyle, 0);
    EXPECT_EQ(profile.borderSize, 0);
    EXPECT_EQ(profile.flags, 0);
    EXPECT_EQ(profile.validBits, 0);
    EXPECT_TRUE(profile.description.empty());
}

TEST(Profile, ElementWithoutAttributesLoadsBlackAndSavesNoKeys)
{
    // Loading an empty map does not keep the constructor's white: a missing colour reads as 0,
    // while a missing weight reads as 400. Saving these values must give no keys at all.
    CED_Profile profile = loaded({});
    EXPECT_EQ(profile.interiorColor, 0u);
    EXPECT_EQ(profile.borderColor, 0u);
    EXPECT_EQ(profile.borderSize, 0);
    EXPECT_EQ(profile.interiorStyle, 0);
    EXPECT_EQ(profile.font.height, 0);
    EXPECT_EQ(profile.font.weight, 400);
    EXPECT_EQ(profile.flags, 0);
    EXPECT_TRUE(saved(profile).empty());
}

TEST(Profile, EveryKeyRoundTrips)
{
    // The weight is stored differently from how it is held: "300" loads as 700 and is written back
    // as "300". Colours are decimal text, so "16711680" is 0xFF0000.
    const Attributes attributes{{"bcolor", "255"}, {"icolor", "16711680"}, {"bstyle", "20"}, {"istyle", "1"},
        {"fname", "Arial"}, {"fheight", "120"}, {"fitalic", "1"}, {"fweight", "300"}, {"funderline", "1"},
        {"fstrikeout", "1"}, {"fcolor", "65280"}, {"flags", "7"}, {"descr", "NL=Tekst;EN=Text"}};
    CED_Profile profile = loaded(attributes);
    EXPECT_EQ(profile.borderColor, 0xFFu);
    EXPECT_EQ(profile.interiorColor, 0xFF0000u);
    EXPECT_EQ(profile.font.weight, 700);
    EXPECT_EQ(profile.font.faceName, "Arial");
    EXPECT_EQ(profile.description, "NL=Tekst;EN=Text");
    EXPECT_EQ(saved(profile), attributes);
}

TEST(Profile, NormalWeightIsLeftOutAndLongFaceNamesAreCut)
{
    // A face name holds 31 characters, which matches the Windows limit of 32 with the terminator.
    // The absent weight loads as 400 and must not appear as a key when saved.
    CED_Profile profile = loaded({{"fname", std::string(40, 'x')}});
    EXPECT_EQ(profile.font.faceName, std::string(31, 'x'));
    EXPECT_EQ(saved(profile), (Attributes{{"fname", std::string(31, 'x')}}));
}

TEST(Profile, LoadingMarksTheDrawingObjectsForRemaking)
{
    CED_Profile profile;
    // Each getter marks its own object as valid, so after the three calls the three bits are set
    // together. Loading must clear them, or later drawing would use objects made from the old
    // values.
    profile.GetFont();
    profile.GetBrush();
    profile.GetPen(100);
    EXPECT_EQ(profile.validBits, CED_Profile::ValidFont | CED_Profile::ValidBrush | CED_Profile::ValidPen);
    profile.LoadFromEvent(CMIDIevent(tn_type::Profile));
    EXPECT_EQ(profile.validBits, 0);
    profile.GetPen(100);
    profile.ReleaseResources();
    EXPECT_EQ(profile.validBits, 0);
}

TEST(Profile, FontHeightBecomesNegativePageUnits)
{
    CED_Profile profile = loaded({{"fname", "Times New Roman"}, {"fheight", "100"}, {"fweight", "300"}});
    const SLogFont& font = profile.GetFont();
    // 100 tenths of a point are 10 points, and 10 / 72 * 2540 = 352.8 hundredths of a millimetre,
    // cut to 352. In Windows fonts a negative height means the character height, not the cell
    // height.
    EXPECT_EQ(font.height, -352);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.outPrecision, 4);
    EXPECT_EQ(font.quality, 1);
    EXPECT_EQ(font.faceName, "Times New Roman");
    // The profile keeps its height in tenths of a point.
    EXPECT_EQ(profile.font.height, 100);
}

TEST(Profile, PenScalesTheBorderAndBrushFollowsTheInteriorStyle)
{
    CED_Profile profile = loaded({{"bstyle", "20"}, {"bcolor", "255"}, {"icolor", "65280"}});
    // The argument is a percentage: a border of 20 at 50 gives a width of 10.
    EXPECT_EQ(profile.GetPen(50), (SProfilePen{false, 10, 0xFF}));
    // Without "istyle" the interior style is 0, so the brush stays the default one although
    // "icolor" is set.
    EXPECT_EQ(profile.GetBrush(), SProfileBrush{});
    // The field is changed directly, with no load or release in between, and the next getter call
    // must still follow it.
    profile.interiorStyle = 1;
    EXPECT_EQ(profile.GetBrush(), (SProfileBrush{false, 0xFF00}));
    profile.borderSize = 0;
    EXPECT_TRUE(profile.GetPen(100).null);
}

TEST(Profile, CopyingAStyleTakesTheValuesNotTheDrawingObjects)
{
    CED_Profile source = loaded({{"bstyle", "20"}, {"fheight", "80"}, {"flags", "2"}, {"descr", "Box"}});
    CED_Profile copy;
    // Making a pen first gives the copy a valid bit to lose; without it the check for 0 below
    // would prove nothing.
    copy.GetPen(100);
    copy.CopyStyleFrom(source);
    EXPECT_EQ(copy.validBits, 0);
    EXPECT_EQ(copy.borderSize, 20);
    EXPECT_EQ(copy.font.height, 80);
    EXPECT_EQ(copy.flags, 2);
    EXPECT_EQ(copy.description, "Box");
}

TEST(Profile, DescriptionsOfBorderFillAndFont)
{
    CED_Profile profile = loaded({{"bstyle", "20"}, {"bcolor", "255"}, {"istyle", "1"}, {"icolor", "16777215"},
        {"fname", "Arial"}, {"fheight", "105"}});
    // Border size is in hundredths of a millimetre, so 20 reads as 0.2 mm. Colours are printed as
    // the stored number in six hex digits: 255 becomes #0000ff.
    EXPECT_EQ(profile.DescribeBorderFill(MeasurementSystem::Metric),
        "Bordersize 0.2 mm, color #0000ff, Fill type 1, color #ffffff");
    EXPECT_EQ(profile.DescribeFont(), "Arial 10.5");
    profile = loaded({});
    EXPECT_EQ(profile.DescribeBorderFill(MeasurementSystem::Metric), "No border, No fill");
    EXPECT_EQ(profile.DescribeFont(), "No font");
}

TEST(Profile, ProfileElementsMakeTheirObjectOnDemandAndKeepItAcrossTypeChanges)
{
    CMIDIevent element(tn_type::Profile);
    element.attributes["flags"] = "4";
    CED_Profile* profile = GetProfileData(element);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->flags, 4);
    EXPECT_EQ(GetProfileData(element), profile);

    // Only the object knows this new size, so the type change has to save it to the attributes
    // before dropping the object. The old pointer is not used after that.
    profile->borderSize = 15;
    element.ChangeType(tn_type::Symbol);
    EXPECT_FALSE(element.HasExtraData());
    EXPECT_EQ(element.attributes.at("bstyle"), "15");
    EXPECT_EQ(GetProfileData(element), nullptr);

    element.ChangeType(tn_type::Profile);
    ASSERT_NE(GetProfileData(element), nullptr);
    EXPECT_EQ(GetProfileData(element)->borderSize, 15);

    // The extra bit makes this a different type value, and such an element gets no profile.
    CMIDIevent superseded(tn_type::Profile | tn_type::SupersededBit);
    EXPECT_EQ(GetProfileData(superseded), nullptr);
}

} // namespace
