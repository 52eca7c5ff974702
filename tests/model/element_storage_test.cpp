// How elements are stored: elements of an arena live on their own, in any
// order and past the arena, and the attribute map, the text fields and the
// positions behave as a std::map, a std::string and an array whether or not
// they were ever filled. Run under AddressSanitizer, a slot
// used after its element was deleted is reported.
#include "model/element_arena.h"
#include "model/midi_file.h"
#include "midi_file_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// More elements than one block of the smallest size holds, so that the
// arena moves through blocks of several sizes.
constexpr int kManyElements = 40000;

// The index is stored as the time, so a test can work out after shuffling or moving what an
// element should hold. Indexes divisible by 3 get a 40-character text and the rest 2 characters,
// which mixes long and short strings. Only multiples of 5 fill the map: element 10 has "key" =
// "10", element 11 has no entry.
std::vector<std::unique_ptr<CMIDIevent>> makeElements(CElementArena& arena, int count)
{
    std::vector<std::unique_ptr<CMIDIevent>> elements;
    for (int i = 0; i < count; ++i) {
        auto element = arena.Make();
        element->time = i;
        element->text = std::string(i % 3 == 0 ? 40 : 2, 'x');
        if (i % 5 == 0)
            element->attributes["key"] = std::to_string(i);
        elements.push_back(std::move(element));
    }
    return elements;
}

TEST(ElementArena, ElementsOutliveTheArenaAndAreDeletedInAnyOrder)
{
    std::vector<std::unique_ptr<CMIDIevent>> elements;
    {
        CElementArena arena(16);
        // The vector is declared outside this block, so the arena is destroyed here while all
        // 40000 elements are still alive.
        elements = makeElements(arena, kManyElements);
    }
    // A fixed seed keeps the order repeatable. Half the elements are then deleted in that order,
    // and the rest are read with deleted neighbours around them.
    std::shuffle(elements.begin(), elements.end(), std::mt19937(7));
    for (std::size_t i = 0; i < elements.size(); i += 2)
        elements[i].reset();
    for (const auto& element : elements) {
        if (element) {
            EXPECT_EQ(element->attributes.count("key"), element->time % 5 == 0 ? 1u : 0u);
        }
    }
}

TEST(ElementArena, ElementsDeletedWhileTheArenaStillMakesMore)
{
    CElementArena arena;
    // Each round deletes its 10000 elements while the arena lives on, so the next round asks an
    // arena that has already had elements given back.
    for (int round = 0; round < 3; ++round) {
        auto elements = makeElements(arena, kManyElements / 4);
        elements.clear();
    }
    // An element made after all those deletions must start with the default type, with nothing
    // left over from an earlier one.
    auto last = arena.Make();
    EXPECT_EQ(last->type, CMIDIevent().type);
}

TEST(ElementArena, ReadElementsMoveBetweenPartsAndScores)
{
    CMIDIfile score;
    score.parts.push_back(std::make_unique<CMIDItrack>());
    score.parts.push_back(std::make_unique<CMIDItrack>());
    for (int i = 0; i < 300; ++i)
        score.parts[1]->InsertAt(score.parts[1]->GetSize(), smf_test::note(i * 10, 60 + i % 12, 80, 5));
    const std::vector<std::uint8_t> bytes = score.WriteToBytes(CMIDIfile::WriteDocument);

    // Declared before the inner block so that it outlives the score the elements were read into.
    CMIDItrack keeper;
    {
        CMIDIfile read;
        ASSERT_EQ(read.Read(bytes), CMIDIfile::ReadOk);
        CMIDItrack& part = *read.parts[1];
        ASSERT_EQ(part.GetSize(), 300);
        // Taking from the front until 100 remain moves 200 elements in order, so the keeper ends
        // up with times 0, 10, up to 1990.
        while (part.GetSize() > 100)
            keeper.InsertAt(keeper.GetSize(), part.DetachAt(0));
        // One of the remaining elements is deleted singly; the other 99 go with their score at the
        // end of the block.
        part.RemoveAt(part.GetSize() - 1);
    }
    ASSERT_EQ(keeper.GetSize(), 200);
    for (int i = 0; i < keeper.GetSize(); ++i)
        EXPECT_EQ(keeper.GetAt(i)->time, i * 10);
}

TEST(ElementArena, TextsMadeInTheArenaLiveAsLongAsTheirFields)
{
    const std::string tail = " and a tail longer than a string's own short buffer";
    std::vector<std::unique_ptr<CMIDIevent>> elements;
    CMIDIevent apart;
    {
        CElementArena arena(16);
        for (int i = 0; i < kManyElements; ++i) {
            auto element = arena.Make();
            element->time = i;
            element->text.assign(std::to_string(i), arena);
            element->profile.assign(std::string(i % 3 == 0 ? 40 : 2, 'p'), arena);
            elements.push_back(std::move(element));
        }
        // A field that holds a string keeps it: references to it follow.
        apart.text = "first";
        const std::string& seen = apart.text;
        apart.text.assign(std::string("second"), arena);
        EXPECT_EQ(seen, "second");
        // This element was not made by the arena and its profile was never set, yet the text must
        // still be readable once the arena is gone.
        apart.profile.assign(std::string("made in the arena"), arena);
    }
    std::shuffle(elements.begin(), elements.end(), std::mt19937(11));
    for (std::size_t i = 0; i < elements.size(); i += 2)
        elements[i].reset();
    for (const auto& element : elements) {
        if (!element)
            continue;
        const std::string& seen = element->text;
        // The arena no longer exists when the text has to grow. The reference taken just before
        // must show the result, so for time 7 it reads "7" followed by the tail.
        element->text += tail;
        EXPECT_EQ(seen, std::to_string(element->time) + tail);
        EXPECT_EQ(element->profile.size(), element->time % 3 == 0 ? 40u : 2u);
    }
    EXPECT_EQ(apart.profile, "made in the arena");
}

// --- the attribute map -------------------------------------------------------

TEST(AttributeMap, NeverFilledMapAnswersAsAnEmptyOne)
{
    CMIDIevent element;
    CAttributeMap& attributes = element.attributes;
    EXPECT_TRUE(attributes.empty());
    EXPECT_EQ(attributes.find("a"), attributes.end());
    EXPECT_EQ(attributes.begin(), attributes.end());
    EXPECT_EQ(attributes.erase("a"), 0u);
    // The const overload is chosen on purpose: a lookup through it cannot insert, so a missing key
    // has to throw.
    EXPECT_THROW(static_cast<void>(std::as_const(attributes).at("a")), std::out_of_range);
    EXPECT_EQ(attributes, CAttributeMap::Map{});
    EXPECT_TRUE(attributes.Entries().empty());
}

TEST(AttributeMap, CopiesAndMovesTakeTheEntriesAndLeaveTheExtraData)
{
    CMIDIevent element(0x1091);
    element.attributes = {{"b", "2"}, {"a", "1"}};
    // Nothing was attached to this element, yet asking with its own type must yield an object. The
    // rest of the test needs it present, to show that copying, moving and clearing the map leave
    // it alone.
    ASSERT_NE(element.GetExtraData(0x1091), nullptr);
    CAttributeMap copy = element.attributes;
    EXPECT_EQ(copy, (CAttributeMap::Map{{"a", "1"}, {"b", "2"}}));
    EXPECT_TRUE(element.HasExtraData());

    CMIDIevent other;
    other.attributes = std::move(copy);
    EXPECT_EQ(other.attributes.size(), 2u);
    EXPECT_FALSE(other.HasExtraData());
    element.attributes.clear();
    EXPECT_TRUE(element.attributes.empty());
    EXPECT_TRUE(element.HasExtraData());
}

TEST(AttributeMap, ReferencesStayValidAcrossInsertions)
{
    CMIDIevent element;
    // The reference is written through only after 100 more insertions, so entries must not move as
    // the map grows. Those 100 and "first" make the 101 expected below.
    std::string& first = element.attributes["first"];
    for (int i = 0; i < 100; ++i)
        element.attributes.emplace("key" + std::to_string(i), "v");
    first = "kept";
    EXPECT_EQ(element.attributes.at("first"), "kept");
    EXPECT_EQ(element.attributes.size(), 101u);
}

// --- the text fields and the positions ---------------------------------------

TEST(ElementText, ReadsAndChangesAsAString)
{
    CMIDIevent element;
    EXPECT_TRUE(element.text.empty());
    EXPECT_EQ(element.text.str(), "");
    EXPECT_EQ(element.text.find('x'), std::string::npos);
    element.text = "ab";
    element.text += 'c';
    // Edit gives access to the string itself: "abc" becomes "<abc".
    element.text.Edit().insert(0, "<");
    EXPECT_EQ(element.text, "<abc");
    EXPECT_EQ(element.text.size(), 4u);
    EXPECT_EQ("[" + element.text + "]", "[<abc]");
    EXPECT_LT(element.text, std::string("<b"));
    element.profile = element.text;
    EXPECT_EQ(element.profile, element.text);
    // Emptying one field must not touch the other, so the earlier assignment has to have made an
    // independent copy.
    element.text = std::string();
    EXPECT_TRUE(element.text.empty());
    EXPECT_NE(element.profile, element.text);
}

TEST(ElementText, ReferencesToASetTextFollowItsChanges)
{
    CMIDIevent element;
    element.text = "first";
    const std::string& seen = element.text;
    element.text.clear();
    element.text = "a text longer than the string's own short buffer";
    EXPECT_EQ(seen, "a text longer than the string's own short buffer");
}

TEST(ElementPositions, EndPositionsCopyCompareAndReadWithoutBeingMade)
{
    CMIDIevent line;
    line.pos[2].Set(CObjPos::KindPage, 1, 0, 100, 200, false);
    CMIDIevent copy;
    copy.pos = line.pos;
    EXPECT_EQ(copy.pos, line.pos);
    EXPECT_EQ(copy.pos[2].x, line.pos[2].x);
    EXPECT_FALSE(copy.pos.TailIsDefault());

    const CMIDIevent plain;
    EXPECT_EQ(plain.pos[1], CObjPos{});
    EXPECT_TRUE(plain.pos.TailIsDefault());
    // Assigning default positions over a filled set must bring the end position back to its
    // default too.
    copy.pos = plain.pos;
    EXPECT_EQ(copy.pos, plain.pos);
    EXPECT_EQ(std::count(plain.pos.begin(), plain.pos.end(), CObjPos{}), 3);

    // The reference is taken before Reset and read after it, so Reset has to clear the end
    // position in place and not free it.
    CObjPos& end = line.pos[2];
    line.Reset();
    EXPECT_EQ(end, CObjPos{});
}

} // namespace
