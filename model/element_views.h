// Named views over an element's data words. An element keeps its fields as
// eleven numbered words whose meaning depends on its type; the file format
// stores them so. Code reads and writes them through these views instead of
// by position: AsNote(e).Voice() rather than e.data[4].
//
// A view holds a reference to its element and copies nothing; it is valid
// while the element lives. A view over a const element only reads. Getters
// return the word as stored, whatever ndata says (words at and beyond ndata
// are 0 unless something wrote them); the Has... queries tell whether the
// element carries a word. Setters write the word and leave ndata alone: the
// caller sets ndata (or calls KeepWords) as the element's form requires.
// A view does not check the element's type. The views are templates over
// any record with `data` and `ndata` fields, so a copy that keeps the first
// words (the player's snapshot) reads them by the same names.
#pragma once

#include "model/element.h"
#include "model/word_values.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace tn_view {

template <typename Element>
class WordView {
public:
    explicit WordView(Element& element) : element_(element) {}

    Element& element() const { return element_; }

    // True when the element carries data word `index` (ndata > index).
    bool Holds(int index) const { return element_.ndata > index; }

    // Raises ndata to `count` words when it holds fewer.
    void KeepWords(int count) const requires(!std::is_const_v<Element>)
    {
        element_.ndata = static_cast<std::int8_t>(std::max<int>(element_.ndata, count));
    }

protected:
    std::int32_t word(int index) const { return element_.data[static_cast<std::size_t>(index)]; }
    void setWord(int index, std::int32_t value) const requires(!std::is_const_v<Element>)
    {
        element_.data[static_cast<std::size_t>(index)] = value;
    }

private:
    Element& element_;
};

// The constructor from an element, and the conversion of a writing view into
// a reading one of the same kind.
#define TN_VIEW_BASICS(View)                                                                         \
    using WordView<Element>::WordView;                                                               \
    template <typename Other>                                                                        \
        requires std::is_same_v<Element, const Other>                                                \
    View(const View<Other>& other) : WordView<Element>(other.element())                               \
    {                                                                                                \
    }

// Declares a named getter and setter of data word `index`, and its index as
// `<Name>Word` for the operations that take a word index.
#define TN_DATA_WORD(Name, index)                                                                    \
    static constexpr int Name##Word = index;                                                         \
    std::int32_t Name() const { return this->word(index); }                                          \
    void Set##Name(std::int32_t value) const requires(!std::is_const_v<Element>)                      \
    {                                                                                                \
        this->setWord(index, value);                                                                 \
    }

// Note (0x90).
template <typename Element>
class BasicNoteView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicNoteView)
    TN_DATA_WORD(Key, 0)       // MIDI key, 60 = C3
    TN_DATA_WORD(Velocity, 1)  // 0..127
    // The note's class (NoteClass): any value other than Normal and Small
    // is a bass note.
    TN_DATA_WORD(Class, 2)
    // The note's shape (NoteShape); on accordion bass notes the rows 3 to 6
    // also name the chord played.
    TN_DATA_WORD(Shape, 3)
    TN_DATA_WORD(Voice, 4)         // 0 none, else the voice number from 1
    TN_DATA_WORD(AccordionKey, 5)  // the key an accordion note is drawn at

    bool ClassIs(NoteClass value) const { return this->Class() == WordOf(value); }
    void SetClass(NoteClass value) const requires(!std::is_const_v<Element>) { this->SetClass(WordOf(value)); }
    bool ShapeIs(NoteShape value) const { return this->Shape() == WordOf(value); }
    void SetShape(NoteShape value) const requires(!std::is_const_v<Element>) { this->SetShape(WordOf(value)); }
    // Shapes AccordionRowFirst to AccordionRowLast: the accordion rows 0 to 6.
    bool IsAccordionRow() const
    {
        return this->Shape() >= WordOf(NoteShape::AccordionRowFirst)
            && this->Shape() <= WordOf(NoteShape::AccordionRowLast);
    }
    int AccordionRow() const { return this->Shape() - WordOf(NoteShape::AccordionRowFirst); }
    void SetAccordionRow(int row) const requires(!std::is_const_v<Element>)
    {
        this->SetShape(row + WordOf(NoteShape::AccordionRowFirst));
    }

    bool HasShape() const { return this->Holds(ShapeWord); }
    bool HasVoice() const { return this->Holds(VoiceWord); }
    bool HasAccordionKey() const { return this->Holds(AccordionKeyWord); }
};

// Tempo (0x51): microseconds per quarter note in three bytes, most
// significant first, as the MIDI meta holds them.
template <typename Element>
class BasicTempoView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicTempoView)
    TN_DATA_WORD(HighByte, 0)
    TN_DATA_WORD(MiddleByte, 1)
    TN_DATA_WORD(LowByte, 2)

    // HighByte * 65536 + MiddleByte * 256 + LowByte, in 64 bits so that
    // damaged words cannot overflow.
    std::int64_t MicrosecondsPerQuarter() const
    {
        return std::int64_t{this->HighByte()} * 0x10000 + std::int64_t{this->MiddleByte()} * 0x100
            + this->LowByte();
    }
};

// Time signature (0x58).
template <typename Element>
class BasicTimeSigView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicTimeSigView)
    TN_DATA_WORD(Numerator, 0)
    TN_DATA_WORD(DenominatorPower, 1)  // the denominator is 2 to this power
    TN_DATA_WORD(ClocksPerClick, 2)    // as in the MIDI meta
    TN_DATA_WORD(ThirtySecondsPerQuarter, 3)
    TN_DATA_WORD(Invisible, 4)         // not 0: the signature is not drawn
    TN_DATA_WORD(LeadCount, 5)         // a count drawn before the fraction ("1+3/4"), 0 none
};

// Key signature (0x59).
template <typename Element>
class BasicKeySigView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicKeySigView)
    // Sharps (positive) or flats (negative) as a signed byte: 255 is one flat.
    TN_DATA_WORD(SharpsByte, 0)
    TN_DATA_WORD(Mode, 1)  // 0 major, 1 minor, as in the MIDI meta

    int Sharps() const { return static_cast<std::int8_t>(this->SharpsByte()); }
};

// Controller (0xB0) and the global part's options (TN:Option, 0x109E): a
// number and its value.
template <typename Element>
class BasicControllerView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicControllerView)
    TN_DATA_WORD(Number, 0)
    TN_DATA_WORD(Value, 1)

    bool IsOption(OptionKey key) const { return this->Number() == WordOf(key); }
};

// Any channel message (0x80 to 0xE0): its two MIDI data bytes as stored,
// for code that sends a message whatever its kind.
template <typename Element>
class BasicChannelMessageView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicChannelMessageView)
    TN_DATA_WORD(FirstByte, 0)
    TN_DATA_WORD(SecondByte, 1)
};

// Program change (0xC0).
template <typename Element>
class BasicProgramView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicProgramView)
    TN_DATA_WORD(Program, 0)  // 0..127
};

// TN:PartInfo (0x1002): the settings of the part that holds it.
template <typename Element>
class BasicPartInfoView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicPartInfoView)
    TN_DATA_WORD(LeftHand, 0)      // not 0: a left-hand part
    TN_DATA_WORD(Band, 1)          // staff band index
    TN_DATA_WORD(PitchOffset, 2)   // transposition in semitones
    TN_DATA_WORD(ChannelPlusOne, 3)  // MIDI channel + 1; 0 none
    TN_DATA_WORD(ProgramPlusOne, 4)  // MIDI program + 1; 0 none
};

// TN:MeasureSetup (0x1004).
template <typename Element>
class BasicMeasureSetupView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicMeasureSetupView)
    TN_DATA_WORD(Size, 0)     // page units (0.01 mm)
    TN_DATA_WORD(Percent, 1)
    TN_DATA_WORD(Mode, 2)
};

// TN:MeasureFormat (0x1006): where and how measure numbers are shown.
template <typename Element>
class BasicMeasureFormatView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicMeasureFormatView)
    TN_DATA_WORD(Position, 0)
    TN_DATA_WORD(TextElements, 1)  // not 0: numbers are text elements
    // -2 at the bottom of each staff, -1 at its top, 0 invisible, 1 every
    // measure, n every n-th measure.
    TN_DATA_WORD(Mode, 2)
    TN_DATA_WORD(FirstNumber, 3)   // older files only: the first measure's number
};

// TN:Measure Break (0x100A).
template <typename Element>
class BasicMeasureBreakView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicMeasureBreakView)
    TN_DATA_WORD(Kind, 0)  // 0 none, 1 staff break, 2 page break
};

// TN:Measure Number (0x100D) and TN:Pagenumber (0x109F).
template <typename Element>
class BasicNumberView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicNumberView)
    TN_DATA_WORD(Number, 0)
};

// TN:Margins (0x1097) and TN:MusicArea (0x10A1): a selector (the margin type
// or page selector; the area index) and a rectangle in page units.
template <typename Element>
class BasicMarginsView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicMarginsView)
    TN_DATA_WORD(Selector, 0)
    TN_DATA_WORD(Left, 1)
    TN_DATA_WORD(Top, 2)
    TN_DATA_WORD(Right, 3)
    TN_DATA_WORD(Bottom, 4)
};

// TN:Text (0x1091): a rich-text block.
template <typename Element>
class BasicRichTextView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicRichTextView)
    TN_DATA_WORD(Width, 0)   // page units
    TN_DATA_WORD(Height, 1)  // page units
    TN_DATA_WORD(Shape, 2)   // 0 the music wraps around the text
    // Not written by the program; a block that carries a value above 65535
    // here is offered no choice of the pages it shows on.
    TN_DATA_WORD(Extra, 5)
};

// TN:Beam (0x1098).
template <typename Element>
class BasicBeamView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicBeamView)
    TN_DATA_WORD(Subdivision, 0)  // 0 none
    TN_DATA_WORD(Flags, 1)  // BeamFlag values
    // The meter of a mark left where an automatic beam was removed.
    TN_DATA_WORD(MeterNumerator, 2)
    TN_DATA_WORD(MeterDenominator, 3)

    bool HasFlag(BeamFlag flag) const { return (this->Flags() & WordOf(flag)) != 0; }
};

// TN:Beatline (0x1099).
template <typename Element>
class BasicBeatlineView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicBeatlineView)
    TN_DATA_WORD(Length, 0)  // page units; 0 removes the automatic beat line
};

// TN:BeatlineCfg (0x109D): the beat pattern is its text.
template <typename Element>
class BasicBeatlineCfgView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicBeatlineCfgView)
    TN_DATA_WORD(NextOnly, 0)  // not 0: the pattern holds for the next measure only
};

// TN:Slur (0x1093).
template <typename Element>
class BasicSlurView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicSlurView)
    TN_DATA_WORD(Via, 0)       // ticks from the start to the middle point
    TN_DATA_WORD(SlurType, 5)
};

// TN:Crescendo (0x1094).
template <typename Element>
class BasicCrescendoView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicCrescendoView)
    TN_DATA_WORD(Kind, 0)  // 0 crescendo, 1 diminuendo
};

// TN:Line (0x1095).
template <typename Element>
class BasicLineView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicLineView)
    TN_DATA_WORD(Style, 0)  // LineStyle

    bool StyleIs(LineStyle value) const { return this->Style() == WordOf(value); }
};

// TN:Stem (0x10A0): the stem shape; bend points live in words 8 to 10 and
// are read with CMIDIevent::GetStemBend.
template <typename Element>
class BasicStemView : public WordView<Element> {
public:
    TN_VIEW_BASICS(BasicStemView)
    TN_DATA_WORD(MiddleHeight, 2) // page units: the height of a bend at the stem's middle
    TN_DATA_WORD(BendAmount, 3)  // page units
    TN_DATA_WORD(Extension, 4)   // length beyond the outer note, page units; 0 the default
    TN_DATA_WORD(BendKind, 5)    // above 1: bent (arpeggio shapes)
};

#undef TN_DATA_WORD
#undef TN_VIEW_BASICS

} // namespace tn_view

// Sets the first data words to `words` in their stored order and ndata to
// their count, for builders that list a kind's words as the file holds them.
// More than CMIDIevent::MaxData words are a programming error.
template <typename Words>
void SetDataWords(CMIDIevent& element, const Words& words)
{
    std::size_t count = 0;
    for (const auto word : words) {
        if (count == element.data.size())
            platform::throwInvalidArgument("SetDataWords: more than eleven words");
        element.data[count++] = static_cast<std::int32_t>(word);
    }
    element.ndata = static_cast<std::int8_t>(count);
}

inline void SetDataWords(CMIDIevent& element, std::initializer_list<std::int32_t> words)
{
    SetDataWords<std::initializer_list<std::int32_t>>(element, words);
}

using NoteView = tn_view::BasicNoteView<CMIDIevent>;
using ConstNoteView = tn_view::BasicNoteView<const CMIDIevent>;
using TempoView = tn_view::BasicTempoView<CMIDIevent>;
using ConstTempoView = tn_view::BasicTempoView<const CMIDIevent>;
using TimeSigView = tn_view::BasicTimeSigView<CMIDIevent>;
using ConstTimeSigView = tn_view::BasicTimeSigView<const CMIDIevent>;
using KeySigView = tn_view::BasicKeySigView<CMIDIevent>;
using ConstKeySigView = tn_view::BasicKeySigView<const CMIDIevent>;
using ControllerView = tn_view::BasicControllerView<CMIDIevent>;
using ConstControllerView = tn_view::BasicControllerView<const CMIDIevent>;
using ChannelMessageView = tn_view::BasicChannelMessageView<CMIDIevent>;
using ConstChannelMessageView = tn_view::BasicChannelMessageView<const CMIDIevent>;
using ProgramView = tn_view::BasicProgramView<CMIDIevent>;
using ConstProgramView = tn_view::BasicProgramView<const CMIDIevent>;
using PartInfoView = tn_view::BasicPartInfoView<CMIDIevent>;
using ConstPartInfoView = tn_view::BasicPartInfoView<const CMIDIevent>;
using MeasureSetupView = tn_view::BasicMeasureSetupView<CMIDIevent>;
using ConstMeasureSetupView = tn_view::BasicMeasureSetupView<const CMIDIevent>;
using MeasureFormatView = tn_view::BasicMeasureFormatView<CMIDIevent>;
using ConstMeasureFormatView = tn_view::BasicMeasureFormatView<const CMIDIevent>;
using MeasureBreakView = tn_view::BasicMeasureBreakView<CMIDIevent>;
using ConstMeasureBreakView = tn_view::BasicMeasureBreakView<const CMIDIevent>;
using NumberView = tn_view::BasicNumberView<CMIDIevent>;
using ConstNumberView = tn_view::BasicNumberView<const CMIDIevent>;
using MarginsView = tn_view::BasicMarginsView<CMIDIevent>;
using ConstMarginsView = tn_view::BasicMarginsView<const CMIDIevent>;
using RichTextView = tn_view::BasicRichTextView<CMIDIevent>;
using ConstRichTextView = tn_view::BasicRichTextView<const CMIDIevent>;
using BeamView = tn_view::BasicBeamView<CMIDIevent>;
using ConstBeamView = tn_view::BasicBeamView<const CMIDIevent>;
using BeatlineView = tn_view::BasicBeatlineView<CMIDIevent>;
using ConstBeatlineView = tn_view::BasicBeatlineView<const CMIDIevent>;
using BeatlineCfgView = tn_view::BasicBeatlineCfgView<CMIDIevent>;
using ConstBeatlineCfgView = tn_view::BasicBeatlineCfgView<const CMIDIevent>;
using SlurView = tn_view::BasicSlurView<CMIDIevent>;
using ConstSlurView = tn_view::BasicSlurView<const CMIDIevent>;
using CrescendoView = tn_view::BasicCrescendoView<CMIDIevent>;
using ConstCrescendoView = tn_view::BasicCrescendoView<const CMIDIevent>;
using LineView = tn_view::BasicLineView<CMIDIevent>;
using ConstLineView = tn_view::BasicLineView<const CMIDIevent>;
using StemView = tn_view::BasicStemView<CMIDIevent>;
using ConstStemView = tn_view::BasicStemView<const CMIDIevent>;

// The view of `element` as each kind; const elements give read-only views.
#define TN_VIEW_MAKER(Maker, View)                                                                   \
    inline View Maker(CMIDIevent& element) { return View(element); }                                \
    inline Const##View Maker(const CMIDIevent& element) { return Const##View(element); }

TN_VIEW_MAKER(AsNote, NoteView)
TN_VIEW_MAKER(AsTempo, TempoView)
TN_VIEW_MAKER(AsTimeSig, TimeSigView)
TN_VIEW_MAKER(AsKeySig, KeySigView)
TN_VIEW_MAKER(AsController, ControllerView)
TN_VIEW_MAKER(AsOption, ControllerView)
TN_VIEW_MAKER(AsChannelMessage, ChannelMessageView)
TN_VIEW_MAKER(AsProgram, ProgramView)
TN_VIEW_MAKER(AsPartInfo, PartInfoView)
TN_VIEW_MAKER(AsMeasureSetup, MeasureSetupView)
TN_VIEW_MAKER(AsMeasureFormat, MeasureFormatView)
TN_VIEW_MAKER(AsMeasureBreak, MeasureBreakView)
TN_VIEW_MAKER(AsNumber, NumberView)
TN_VIEW_MAKER(AsMargins, MarginsView)
TN_VIEW_MAKER(AsMusicArea, MarginsView)
TN_VIEW_MAKER(AsRichText, RichTextView)
TN_VIEW_MAKER(AsBeam, BeamView)
TN_VIEW_MAKER(AsBeatline, BeatlineView)
TN_VIEW_MAKER(AsBeatlineCfg, BeatlineCfgView)
TN_VIEW_MAKER(AsSlur, SlurView)
TN_VIEW_MAKER(AsCrescendo, CrescendoView)
TN_VIEW_MAKER(AsLine, LineView)
TN_VIEW_MAKER(AsStem, StemView)

#undef TN_VIEW_MAKER
