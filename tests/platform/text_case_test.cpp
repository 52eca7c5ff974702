/*
 * Checks comparing, matching an ending and changing case on plain ASCII texts, including empty
 * ones.
 */
#include "platform/text_case.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCase, ComparesAndFoldsWithoutCase)
{
    EXPECT_TRUE(platform::equalNoCase("Default.TNT", "default.tnt"));
    // A text that only begins with the other is not equal to it.
    EXPECT_FALSE(platform::equalNoCase("default", "defaults"));
    EXPECT_FALSE(platform::equalNoCase("", "a"));
    EXPECT_TRUE(platform::endsWithNoCase("Score.MusicXML", ".musicxml"));
    EXPECT_FALSE(platform::endsWithNoCase("xml", ".xml")); // shorter than the end
    // The empty ending fits any text.
    EXPECT_TRUE(platform::endsWithNoCase("any", ""));
    EXPECT_EQ(platform::upperCase("orgel-2"), "ORGEL-2");
    EXPECT_EQ(platform::lowerCase("C:/Scores/A.TNC"), "c:/scores/a.tnc");
}

} // namespace
