// Element type codes and their display names.
//
// An element's 16-bit type field holds the type code in bits 0 to 14 and the
// superseded mark in bit 15. MIDI channel messages and meta events keep their
// MIDI numbers; the program's own notation elements use 0x1000 and above.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tn_type {

// Meta events (MIDI meta type numbers).
constexpr std::uint16_t SeqNo = 0x00;
constexpr std::uint16_t Text = 0x01;
constexpr std::uint16_t Copyright = 0x02;
constexpr std::uint16_t Name = 0x03;
constexpr std::uint16_t Instrument = 0x04;
constexpr std::uint16_t Lyric = 0x05;
constexpr std::uint16_t Marker = 0x06;
constexpr std::uint16_t CuePoint = 0x07;
constexpr std::uint16_t ProgramName = 0x08;
constexpr std::uint16_t DeviceName = 0x09;
constexpr std::uint16_t VoiceConnectionsSuppressed = 0x0A;
constexpr std::uint16_t MidiChannel = 0x20;
constexpr std::uint16_t MidiPort = 0x21;
constexpr std::uint16_t EndOfPart = 0x2F;
constexpr std::uint16_t Tempo = 0x51;
constexpr std::uint16_t Smpte = 0x54;
constexpr std::uint16_t TimeSig = 0x58;
constexpr std::uint16_t KeySig = 0x59;

// Channel messages (MIDI status bytes without the channel).
constexpr std::uint16_t KeyOff = 0x80;
constexpr std::uint16_t Note = 0x90;
constexpr std::uint16_t Aftertouch = 0xA0;
constexpr std::uint16_t Controller = 0xB0;
constexpr std::uint16_t Program = 0xC0;
constexpr std::uint16_t ChannelAT = 0xD0;
constexpr std::uint16_t PitchBend = 0xE0;
constexpr std::uint16_t SysEx = 0xF0;
constexpr std::uint16_t SysExCont = 0xF7;

// The program's own elements.
constexpr std::uint16_t SequencerSpecial = 0x1000;
constexpr std::uint16_t Template = 0x1001;
constexpr std::uint16_t PartInfo = 0x1002;
constexpr std::uint16_t PageSetup = 0x1003;
constexpr std::uint16_t MeasureSetup = 0x1004;
constexpr std::uint16_t MeasureFormat = 0x1006;
constexpr std::uint16_t Title = 0x1007;
constexpr std::uint16_t SubTitle = 0x1008;
constexpr std::uint16_t Author = 0x1009;
constexpr std::uint16_t MeasureBreak = 0x100A;
constexpr std::uint16_t CatalogueNumber = 0x100C;
constexpr std::uint16_t MeasureNumber = 0x100D;
constexpr std::uint16_t Version = 0x107D;
constexpr std::uint16_t ExtensionRecord = 0x107E;  // file form only, never in memory
constexpr std::uint16_t StaffSetup = 0x1090;
constexpr std::uint16_t RichText = 0x1091;         // "TN:Text"
constexpr std::uint16_t Symbol = 0x1092;
constexpr std::uint16_t Slur = 0x1093;
constexpr std::uint16_t Crescendo = 0x1094;
constexpr std::uint16_t Line = 0x1095;
constexpr std::uint16_t Ornament = 0x1096;
constexpr std::uint16_t Margins = 0x1097;
constexpr std::uint16_t Beam = 0x1098;
constexpr std::uint16_t Beatline = 0x1099;
constexpr std::uint16_t Profile = 0x109A;
constexpr std::uint16_t Staff = 0x109C;
constexpr std::uint16_t BeatlineCfg = 0x109D;
constexpr std::uint16_t Option = 0x109E;
constexpr std::uint16_t Pagenumber = 0x109F;
constexpr std::uint16_t Stem = 0x10A0;
constexpr std::uint16_t MusicArea = 0x10A1;
constexpr std::uint16_t HistorySnapshot = 0x10A2;
constexpr std::uint16_t NotSupported = 0x10FF;     // a foreign sequencer-specific meta
constexpr std::uint16_t DeletionMark = 0x1FFF;     // marks an element for removal

// Bits of the type field.
constexpr std::uint16_t CodeMask = 0x7FFF;
constexpr std::uint16_t SupersededBit = 0x8000;

// The string-table id of a type code's display name is the code plus this.
constexpr unsigned NameStringBase = 8192;

// Every type code that has a display name in the string table.
inline constexpr auto NamedCodes = std::to_array<std::uint16_t>({
    SeqNo, Text, Copyright, Name, Instrument, Lyric, Marker, CuePoint, ProgramName,
    DeviceName, VoiceConnectionsSuppressed, MidiChannel, MidiPort, EndOfPart, Tempo, Smpte,
    TimeSig, KeySig, KeyOff, Note, Aftertouch, Controller, Program, ChannelAT, PitchBend,
    SysEx, SysExCont, SequencerSpecial, Template, PartInfo, PageSetup, MeasureSetup,
    MeasureFormat, Title, SubTitle, Author, MeasureBreak, CatalogueNumber, MeasureNumber,
    Version, StaffSetup, RichText, Symbol, Slur, Crescendo, Line, Ornament, Margins, Beam,
    Beatline, Profile, Staff, BeatlineCfg, Option, Pagenumber, Stem, MusicArea, NotSupported});

} // namespace tn_type

// The type code of a type field: its low 15 bits.
constexpr std::uint16_t TypeCode(std::uint16_t type)
{
    return type & tn_type::CodeMask;
}

// True when the type field carries the superseded mark (bit 15).
constexpr bool IsSuperseded(std::uint16_t type)
{
    return (type & tn_type::SupersededBit) != 0;
}

// The display name of an element of this type field and template level:
// string-table entry code + 8192, or "TN:(unsupported type %04x)" for a code
// above 0x1000 without an entry and "Type %02x" for any other. A superseded
// type reads "(name.level)", a level of 1 or more "name.level", level 0 the
// name alone.
std::string TypeName(std::uint16_t type, int level);

