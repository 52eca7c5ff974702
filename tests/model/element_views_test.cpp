// The named views read and write the words where the file format keeps each
// field; a wrong index would silently read another field.
#include "model/element_views.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(ElementViews, NoteWordsAreWhereTheFileKeepsThem)
{
    CMIDIevent note(tn_type::Note);
    SetDataWords(note, {60, 100, 1, 9, 2, 64});
    const ConstNoteView words = AsNote(std::as_const(note));
    EXPECT_EQ(words.Key(), 60);
    EXPECT_EQ(words.Velocity(), 100);
    EXPECT_EQ(words.Class(), 1);
    EXPECT_EQ(words.Shape(), 9);
    EXPECT_EQ(words.Voice(), 2);
    EXPECT_EQ(words.AccordionKey(), 64);
    EXPECT_TRUE(words.HasAccordionKey());

    AsNote(note).SetVoice(3);
    EXPECT_EQ(note.data[NoteView::VoiceWord], 3);
    note.ndata = 4;
    EXPECT_TRUE(words.HasShape());
    EXPECT_FALSE(words.HasVoice());
    AsNote(note).KeepWords(5);
    EXPECT_TRUE(words.HasVoice());
    AsNote(note).KeepWords(2); // never shrinks
    EXPECT_EQ(note.ndata, 5);
}

TEST(ElementViews, MetaWordsAreWhereTheFileKeepsThem)
{
    CMIDIevent tempo(tn_type::Tempo);
    tempo.SetTempoBpm(90);
    EXPECT_EQ(AsTempo(tempo).MicrosecondsPerQuarter(), 60000000 / 90);

    CMIDIevent signature(tn_type::TimeSig);
    ASSERT_EQ(signature.SetTimeSignature("6/8"), 0);
    EXPECT_EQ(AsTimeSig(signature).Numerator(), 6);
    EXPECT_EQ(1 << AsTimeSig(signature).DenominatorPower(), 8);

    CMIDIevent key(tn_type::KeySig, 0xFF); // one flat, as the file stores it
    EXPECT_EQ(AsKeySig(key).SharpsByte(), 0xFF);
    EXPECT_EQ(AsKeySig(key).Sharps(), -1);
}

template <typename View>
concept SetsKeys = requires(View view) { view.SetKey(1); };
template <typename View>
concept KeepsWords = requires(View view) { view.KeepWords(5); };

// Checked when the test compiles: a view over a const element only reads.
static_assert(SetsKeys<NoteView> && !SetsKeys<ConstNoteView>);
static_assert(KeepsWords<MarginsView> && !KeepsWords<ConstMarginsView>);

TEST(ElementViews, MoreWordsThanAnElementHoldsAreAProgrammingError)
{
    CMIDIevent element(tn_type::Option);
    const std::vector<int> twelve(12, 1);
    EXPECT_THROW(SetDataWords(element, twelve), platform::InvalidArgumentError);
    SetDataWords(element, std::vector<int>(CMIDIevent::MaxData, 7));
    EXPECT_EQ(element.ndata, CMIDIevent::MaxData);
}

} // namespace
