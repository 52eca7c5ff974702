/*
 * Builds small elements in memory and compares the text Describe gives for them with a literal
 * string. A table row holds a lambda that builds the element: Make stores the data words, then
 * lets the row set text, duration, positions or attributes. The table is run with default
 * conventions; the last test builds its elements the same way but asks for Dutch and inches.
 */
#include "model/element.h"

#include "model/element_types.h"
#include "model/length_text.h"
#include "platform/language.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>

namespace {

// A small element: the type, the data words from data0 on, and whatever the
// row adds.
std::unique_ptr<CMIDIevent> Make(std::uint16_t type, std::initializer_list<std::int32_t> data,
    const std::function<void(CMIDIevent&)>& more = {})
{
    auto element = std::make_unique<CMIDIevent>(type);
    std::size_t i = 0;
    // Words are stored by position from index 0, so their order in the list decides their meaning
    // for the type.
    for (const std::int32_t word : data)
        element->data[i++] = word;
    // The count matters as much as the words: a stem with none, five or eleven of them is
    // described in different ways. It must fit a signed 8-bit integer.
    element->ndata = static_cast<std::int8_t>(data.size());
    // An empty function tests as false, so rows that need only data words can leave it out. It
    // runs last and may therefore change what was set above.
    if (more)
        more(*element);
    return element;
}

// The element is made by a function so that it is built inside its own test, and the row itself
// stays copyable although a unique_ptr is not.
struct DescribeCase {
    const char* name;
    std::function<std::unique_ptr<CMIDIevent>()> make;
    const char* expected;
};

// Lets GoogleTest print a failing row by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const DescribeCase& c)
{
    return out << c.name;
}

class Descriptions : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Descriptions, OneRowPerKind)
{
    const auto element = GetParam().make();
    EXPECT_EQ(element->Describe(STextConventions{}), GetParam().expected);
}

// Numbers split over several words are put together before they are shown. SeqNo has its low part
// first: 1 + 2 x 256 = 513, and INT_MAX as the high part needs more than 32 bits. Tempo has its
// high part first: 7 x 65536 + 161 x 256 + 32 = 500000 µs per quarter, which is 120 bpm. A tempo
// of zero is shown as 120 bpm too.
INSTANTIATE_TEST_SUITE_P(Kinds, Descriptions,
    ::testing::Values(
        DescribeCase{"SeqNo", [] { return Make(tn_type::SeqNo, {1, 2}); }, "513"},
        DescribeCase{"SeqNoBeyond32Bits", [] { return Make(tn_type::SeqNo, {0, INT_MAX}); },
            "549755813632"},
        DescribeCase{"Text", [] {
            // No position is set here, which is described as coming from the profile.
            return Make(tn_type::Text, {}, [](CMIDIevent& e) { e.text = "Allegro"; });
        }, "\"Allegro\" position: From profile"},
        DescribeCase{"LyricOnANote", [] {
            return Make(tn_type::Lyric, {}, [](CMIDIevent& e) {
                e.text = "la";
                // Offsets are in hundredths of a millimetre, so -150 reads -1.5 mm. The x offset
                // is zero and is left out. Key 60 is named C3.
                e.pos[0].Set(CObjPos::KindNote, 60, 0, 0, -150, false);
            });
        }, "\"la\" position: Note C3, y -1.5 mm"},
        DescribeCase{"Copyright", [] {
            return Make(tn_type::Copyright, {}, [](CMIDIevent& e) { e.text = "(c) 2020"; });
        }, "\"(c) 2020\""},
        DescribeCase{"Marker", [] {
            return Make(tn_type::Marker, {}, [](CMIDIevent& e) { e.text = "end"; });
        }, "\"end\""},
        DescribeCase{"MidiPort", [] { return Make(tn_type::MidiPort, {3}); }, "3"},
        DescribeCase{"Tempo", [] { return Make(tn_type::Tempo, {7, 161, 32}); }, "120 bpm"},
        DescribeCase{"TempoZero", [] { return Make(tn_type::Tempo, {0, 0, 0}); }, "120 bpm"},
        DescribeCase{"Smpte", [] { return Make(tn_type::Smpte, {1, 2, 3, 4, 5}); },
            "1:02:03 4.005"},
        DescribeCase{"TimeSigCountInvisible", [] {
            // The second word is a power of two, so 2 means quarters. The last two words, both 1,
            // bring in the leading 1+ and the word Invisible.
            return Make(tn_type::TimeSig, {3, 2, 24, 8, 1, 1});
        }, "1+3/4 Invisible"},
        DescribeCase{"TimeSigWithText", [] {
            // Here the power 1 gives halves. In the rows below, 31 gives 2147483648, which a
            // signed 32-bit integer cannot hold, and of 33 only the low five bits count, leaving
            // 1. Key signatures are read as signed bytes, so 255 is one flat and 249 seven; two
            // flats are named A#, not by a flat.
            return Make(tn_type::TimeSig, {2, 1}, [](CMIDIevent& e) { e.text = "alla breve"; });
        }, "2/2, alla breve"},
        DescribeCase{"TimeSigDenominator2To31", [] { return Make(tn_type::TimeSig, {4, 31}); },
            "4/2147483648"},
        DescribeCase{"TimeSigPowerTakesFiveBits", [] { return Make(tn_type::TimeSig, {4, 33}); },
            "4/2"},
        DescribeCase{"KeySigNone", [] { return Make(tn_type::KeySig, {0}); }, "C"},
        DescribeCase{"KeySigOneSharp", [] { return Make(tn_type::KeySig, {1}); }, "G"},
        DescribeCase{"KeySigOneFlatFromFile", [] { return Make(tn_type::KeySig, {255}); }, "F"},
        DescribeCase{"KeySigTwoFlats", [] { return Make(tn_type::KeySig, {-2}); }, "A#"},
        DescribeCase{"KeySigSevenFlats", [] { return Make(tn_type::KeySig, {249}); }, "B"},
        DescribeCase{"Note", [] {
            // The third word selects the kind of note: 0 adds nothing, 1 adds (small) and 2 adds
            // (bassnote).
            return Make(tn_type::Note, {60, 100, 0}, [](CMIDIevent& e) { e.duration = 480; });
        }, "C3, 480 ticks"},
        DescribeCase{"NoteUnfinished", [] {
            // A duration of -1 marks a note without an end yet. With only two words there is no
            // kind to show, and the text ends there.
            return Make(tn_type::Note, {60, 100}, [](CMIDIevent& e) { e.duration = -1; });
        }, "C3, Unfinished"},
        DescribeCase{"NoteSmall", [] { return Make(tn_type::Note, {61, 100, 1}); },
            "C#3, (small)"},
        DescribeCase{"NoteBass", [] {
            return Make(tn_type::Note, {48, 100, 2}, [](CMIDIevent& e) { e.duration = 240; });
        }, "C2, 240 ticks, (bassnote)"},
        DescribeCase{"NoteSuperseded", [] {
            // The extra bit in the type does not change the description: it still reads as a note,
            // even with the key as its only word.
            return Make(tn_type::Note | tn_type::SupersededBit, {72}, [](CMIDIevent& e) {
                e.duration = 1;
            });
        }, "C4, 1 ticks"},
        DescribeCase{"Aftertouch", [] { return Make(tn_type::Aftertouch, {61, 40}); }, "C#3: 40"},
        DescribeCase{"Controller", [] { return Make(tn_type::Controller, {64, 127}); },
            "#64 = 127"},
        DescribeCase{"Option", [] { return Make(tn_type::Option, {7, -1}); }, "#7 = -1"},
        DescribeCase{"Program", [] { return Make(tn_type::Program, {5, 1}); }, "133"},
        DescribeCase{"ChannelAT", [] { return Make(tn_type::ChannelAT, {90}); }, "90"},
        DescribeCase{"PitchBendCentre", [] { return Make(tn_type::PitchBend, {0, 64}); },
            "8192"},
        DescribeCase{"PitchBendBeyond32Bits", [] {
            // The second word counts 128 each: 64 gives the centre, 8192, and INT_MAX gives a
            // result beyond 32 bits. Program, above, combines its words the same way, 5 + 1 x 128
            // = 133.
            return Make(tn_type::PitchBend, {0, INT_MAX});
        }, "274877906816"},
        DescribeCase{"Template", [] {
            return Make(tn_type::Template, {}, [](CMIDIevent& e) { e.text = "DEF"; });
        }, "\"DEF\""},
        DescribeCase{"Version", [] {
            return Make(tn_type::Version, {}, [](CMIDIevent& e) { e.text = "v2.0.24"; });
        }, "\"v2.0.24\""},
        DescribeCase{"PartInfoLeft", [] { return Make(tn_type::PartInfo, {1, 0, -12, 2}); },
            "Left, Staff 1, Offset -12, channel 2"},
        DescribeCase{"PartInfoRight", [] { return Make(tn_type::PartInfo, {0, 2, 0, 0}); },
            "Right, Staff 3, Offset +0, channel 0"},
        DescribeCase{"PartInfoLastStaff", [] {
            // Staffs are stored from 0 and shown from 1, so the largest stored value must be
            // widened before 1 is added, or it would overflow. The first word selects the hand: 0
            // for right, 1 for left.
            return Make(tn_type::PartInfo, {0, INT_MAX, 5, 1});
        },
            "Right, Staff 2147483648, Offset +5, channel 1"},
        DescribeCase{"MeasureSetup", [] { return Make(tn_type::MeasureSetup, {1500, 80, 1}); },
            "size: 1.5 cm, 80%, Mode 1"},
        DescribeCase{"MeasureFormatTextsAtBottom", [] {
            // The third word says where the numbers appear: -2 at the bottom of each staff, -1 at
            // the top, 0 nowhere, 1 at each measure, and 4 once per four measures. The second
            // word, when 1, adds Text elements.
            return Make(tn_type::MeasureFormat, {2, 1, -2});
        }, "position 2 Text elements, At bottom of each staff"},
        DescribeCase{"MeasureFormatAtTop", [] { return Make(tn_type::MeasureFormat, {0, 0, -1}); },
            "position 0, At top of each staff"},
        DescribeCase{"MeasureFormatInvisible", [] {
            return Make(tn_type::MeasureFormat, {0, 0, 0});
        }, "position 0, Invisible"},
        DescribeCase{"MeasureFormatEach", [] { return Make(tn_type::MeasureFormat, {1, 0, 1}); },
            "position 1, Each measure"},
        DescribeCase{"MeasureFormatPer", [] { return Make(tn_type::MeasureFormat, {0, 0, 4}); },
            "position 0, per 4"},
        DescribeCase{"MeasureBreakNone", [] { return Make(tn_type::MeasureBreak, {0}); },
            "No break"},
        DescribeCase{"MeasureBreakStaff", [] { return Make(tn_type::MeasureBreak, {1}); },
            "Staff break"},
        DescribeCase{"MeasureBreakPage", [] { return Make(tn_type::MeasureBreak, {2}); },
            "Page break"},
        DescribeCase{"MeasureBreakNewer", [] { return Make(tn_type::MeasureBreak, {3}); },
            "(newer version)"},
        DescribeCase{"MeasureNumber", [] { return Make(tn_type::MeasureNumber, {12}); }, "12"},
        DescribeCase{"Pagenumber", [] { return Make(tn_type::Pagenumber, {-3}); }, "-3"},
        DescribeCase{"RichText", [] {
            // Sizes use hundredths of a millimetre as well, but switch unit with their length:
            // 5000 is shown as 5 cm, while 800 stays below a centimetre and is shown as 8 mm.
            return Make(tn_type::RichText, {5000, 800}, [](CMIDIevent& e) { e.profile = "TEXT"; });
        }, "position: From profile, TEXT, size 5 cm x 8 mm"},
        DescribeCase{"Symbol", [] {
            return Make(tn_type::Symbol, {}, [](CMIDIevent& e) {
                e.text = "fermata";
                // The 1 in the third argument gives Right of. This time y is zero and left out,
                // and a positive offset keeps its plus sign.
                e.pos[0].Set(CObjPos::KindStem, 0, 1, 200, 0, false);
            });
        }, "fermata position: Right of Stem, x +2 mm"},
        DescribeCase{"SlurNamesPos0Pos2Pos1", [] {
            // The first word is the tick shown after via and the sixth is the type; the end after
            // till comes from the duration.
            return Make(tn_type::Slur, {240, 0, 0, 0, 0, 1}, [](CMIDIevent& e) {
                e.duration = 480;
                // The three keys differ so that the order shows: position 0 comes first, then 2,
                // then 1, giving C3, D3, E3.
                e.pos[0].Set(CObjPos::KindNote, 60, 0, 0, 0, false);
                e.pos[1].Set(CObjPos::KindNote, 64, 0, 0, 0, false);
                e.pos[2].Set(CObjPos::KindNote, 62, 0, 0, 0, false);
            });
        }, "Type 1 via 240 till 480 Note C3 Note D3 Note E3"},
        DescribeCase{"Crescendo", [] { return Make(tn_type::Crescendo, {0, 0, 0, 7}); },
            "position: From profile 7"},
        DescribeCase{"Margins", [] { return Make(tn_type::Margins, {1, 2000, 1500, 19000, 500}); },
            "Type 1: Left top: 2 cm, 1.5 cm, Right bottom: 19 cm, 5 mm"},
        DescribeCase{"Beam", [] {
            return Make(tn_type::Beam, {8, 2}, [](CMIDIevent& e) { e.duration = 240; });
        }, "240 ticks /8, 2"},
        DescribeCase{"Beatline", [] { return Make(tn_type::Beatline, {1000}); }, "1 cm"},
        DescribeCase{"BeatlineCfg", [] {
            return Make(tn_type::BeatlineCfg, {}, [](CMIDIevent& e) { e.text = "4:2"; });
        }, "\"4:2\""},
        DescribeCase{"Profile", [] {
            return Make(tn_type::Profile, {}, [](CMIDIevent& e) {
                e.text = "LYRIC";
                // The description is an attribute, apart from the profile's name in text.
                e.attributes["descr"] = "Lyrics";
            });
        }, "LYRIC (Lyrics)"},
        DescribeCase{"ProfileWithoutDescription", [] {
            // Without that attribute the parentheses remain, with nothing between them.
            return Make(tn_type::Profile, {}, [](CMIDIevent& e) { e.text = "ROOT"; });
        }, "ROOT ()"},
        DescribeCase{"StemBendAtMiddle", [] {
            return Make(tn_type::Stem, {0, 0, 0, 0, 0, 0}, [](CMIDIevent& e) {
                // The mode is matched regardless of case: Middle is stored and middle is shown.
                e.attributes["stem.bend.mode"] = "Middle";
                // The arguments are the point's index, x, y and width. x and y are turned into
                // millimetres, while the width is shown as the bare number.
                e.SetStemBend(0, 100, -50, 500);
                e.SetStemBend(1, 300, 0, 1000);
            });
        }, "Bended at middle, bend1: x=1 mm, y=-0.5 mm, width=500,"
           " bend2: x=3 mm, y=0 mm, width=1000"},
        DescribeCase{"StemBendAtEndSecondPointOnly", [] {
            return Make(tn_type::Stem, {0, 0, 0, 0, 0, 0}, [](CMIDIevent& e) {
                // The second point alone does not make a bend. Without a mode or a first point the
                // description falls back to the old layout, whose words are all zero here.
                e.SetStemBend(1, 200, 100, 700);
            });
        }, "Old data system: P1=0 mm, P2=0 mm, P3=0 mm, P4=0 mm, size 0 mm"},
        DescribeCase{"StemModeWithoutPoints", [] {
            return Make(tn_type::Stem, {}, [](CMIDIevent& e) {
                // A mode is enough by itself, even with no data words and no points.
                e.attributes["stem.bend.mode"] = "end";
            });
        }, "Bended at end"},
        DescribeCase{"StemOlderDataLayout", [] {
            // With eleven words and no attributes, the bend is read from the data: words 8 and 9
            // are x and y of the first point, 1 mm and -0.5 mm. No width is shown, and the mode
            // reads as end.
            return Make(tn_type::Stem, {0, 0, 0, 0, 0, 0, 0, 0, 100, -50, 0});
        }, "Bended at end, bend1: x=1 mm, y=-0.5 mm"},
        DescribeCase{"StemOldDataSystem", [] {
            // Five words are too few to hold a bend, so they are read as four positions and a
            // size.
            return Make(tn_type::Stem, {150, 200, 0, -100, 300});
        },
            "Old data system: P1=1.5 mm, P2=2 mm, P3=0 mm, P4=-1 mm, size 3 mm"},
        DescribeCase{"MusicArea", [] {
            // The first word, 0, is shown as position 1. The other four are the left, top, right
            // and bottom edges, in the order in which they are printed.
            return Make(tn_type::MusicArea, {0, 1000, 2000, 20000, 28000}, [](CMIDIevent& e) {
                e.text = "Area";
            });
        }, "Area, position 1, (1 cm, 2 cm) - (20 cm, 28 cm)"},
        DescribeCase{"VoiceConnectionsSuppressed", [] {
            return Make(tn_type::VoiceConnectionsSuppressed, {});
        }, ""},
        DescribeCase{"StaffSetupHasNone", [] {
            // The text is set to show that it is left out: this type has no description. The
            // unknown type in the next row also gives an empty string instead of an error.
            return Make(tn_type::StaffSetup, {}, [](CMIDIevent& e) { e.text = "C2-B5"; });
        }, ""},
        DescribeCase{"UnknownType", [] { return Make(0x10A2, {1, 2}); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A Dutch interface with inches describes elements in its own terms.
TEST(Describe, UsesTheInterfaceLanguageAndMeasurementSystem)
{
    const STextConventions dutchWithInches{MeasurementSystem::Inches, "NLD"};

    const auto title = Make(tn_type::Title, {}, [](CMIDIevent& e) {
        e.text = "NL=Sonate;EN=Sonata";
    });
    // A title goes through the language choice, so only the Dutch piece appears between the
    // quotes.
    EXPECT_EQ(title->Describe(dutchWithInches), "\"Sonate\"");

    const auto profile = Make(tn_type::Profile, {}, [](CMIDIevent& e) {
        e.text = "BASS";
        e.attributes["descr"] = "NL=bassen;EN=basses";
    });
    // The language choice applies to the description attribute; the profile's name is shown as it
    // is.
    EXPECT_EQ(profile->Describe(dutchWithInches), "BASS (bassen)");

    // Texts and lyrics show their own text as stored, never a language piece.
    const auto lyric = Make(tn_type::Lyric, {}, [](CMIDIevent& e) { e.text = "NL=a;EN=b"; });
    EXPECT_EQ(lyric->Describe(dutchWithInches), "\"NL=a;EN=b\" position: From profile");

    const auto beatline = Make(tn_type::Beatline, {500});
    // 500 hundredths of a millimetre are 5 mm, and 5 / 25.4 = 0.19685, rounded to three decimals.
    EXPECT_EQ(beatline->Describe(dutchWithInches), "0.197\"");
}

} // namespace
