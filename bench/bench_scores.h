// Generated scores for the benchmarks: a global part of meters, tempi and
// texts, and music parts of eighth notes, as a long piano score holds them.
#pragma once

#include "model/element_types.h"
#include "model/element_views.h"
#include "model/midi_file.h"
#include "model/part.h"
#include "model/profile.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace bench_scores {

constexpr std::int32_t kDivision = 480;
constexpr std::int32_t kEighth = kDivision / 2;

inline std::unique_ptr<CMIDIevent> makeElement(std::uint16_t type, std::int32_t time,
    std::initializer_list<int> data = {}, const char* text = "")
{
    auto e = std::make_unique<CMIDIevent>(type);
    e->time = time;
    e->text = text;
    SetDataWords(*e, data);
    return e;
}

// Eight two-octave keyboard bands side by side, as a staff-setup text.
inline std::string eightKeyboardStaffs()
{
    std::string setup;
    for (int i = 0; i < 8; ++i)
        setup += (i ? ":" : "") + std::string("Staff") + std::to_string(i + 1) + ",48,72,250,28";
    return setup;
}

inline std::unique_ptr<CMIDIevent> makeTempo(std::int32_t time, std::int32_t microsecondsPerQuarter)
{
    auto e = makeElement(tn_type::Tempo, time, {0, 0, 0});
    AsTempo(*e).SetHighByte(microsecondsPerQuarter >> 16 & 0xFF);
    AsTempo(*e).SetMiddleByte(microsecondsPerQuarter >> 8 & 0xFF);
    AsTempo(*e).SetLowByte(microsecondsPerQuarter & 0xFF);
    return e;
}

// The beats of measure `m`: 4/4, with one measure of 3/4 in every eight.
inline int beatsOf(int m)
{
    return m % 8 == 7 ? 3 : 4;
}

// Appends the elements of `measures` measures to a score of `parts` music
// parts (made when missing), from `startTick` on; with `tempoEveryBeat` the
// global part changes the tempo on every beat. Returns the end tick.
inline std::int32_t appendMusic(CMIDIfile& score, int measures, int parts, std::int32_t startTick = 0,
    bool tempoEveryBeat = false)
{
    score.format = 1;
    score.division = kDivision;
    while (score.GetPartCount() < parts + 1)
        score.parts.push_back(std::make_unique<CMIDItrack>());
    CMIDItrack& global = *score.parts.front();
    std::int32_t tick = startTick;
    int previousBeats = 0;
    for (int m = 0; m < measures; ++m) {
        const int beats = beatsOf(m);
        if (beats != previousBeats)
            global.InsertAt(global.GetSize(), makeElement(tn_type::TimeSig, tick, {beats, 2, 24, 8}));
        previousBeats = beats;
        for (int beat = 0; beat < (tempoEveryBeat ? beats : 1); ++beat) {
            if (tempoEveryBeat || m % 16 == 0)
                global.InsertAt(global.GetSize(), makeTempo(tick + beat * kDivision, 500000 + (m + beat) % 5 * 10000));
        }
        if (m % 32 == 0)
            global.InsertAt(global.GetSize(), makeElement(tn_type::Text, tick, {}, "dolce"));
        for (int p = 1; p <= parts; ++p) {
            CMIDItrack& part = *score.parts[static_cast<std::size_t>(p)];
            for (int i = 0; i < beats * 2; ++i) {
                auto note = makeElement(tn_type::Note, tick + i * kEighth, {36 + (p * 7 + i * 3 + m) % 48, 80});
                note->duration = kEighth;
                part.InsertAt(part.GetSize(), std::move(note));
            }
        }
        tick += beats * kDivision;
    }
    score.SortTracks();
    for (auto& part : score.parts)
        part->end = std::max(part->end, tick);
    return tick;
}

// What a generated eight-staff score holds beside its notes.
struct SEightStaffExtras {
    bool lyricsAndSlurs = false; // a lyric on every beat of staff 1, a slur every four measures
    bool lineProfiles = false;   // the line profiles a template gives stems, beams and symbols
};

inline std::unique_ptr<CMIDIevent> makeNote(std::int32_t time, int key, std::int32_t duration)
{
    auto note = makeElement(tn_type::Note, time, {key, 80, 0, 0, 0});
    note->duration = duration;
    return note;
}

inline std::unique_ptr<CMIDIevent> makeLineProfile(const char* name, int width)
{
    auto e = makeElement(tn_type::Profile, 0, {}, name);
    e->SetAttrInt("flags", CED_Profile::AspectBorder);
    e->SetAttrInt("bstyle", width);
    return e;
}

// Fills an empty score with `measures` measures of 4/4 on eight keyboard
// staffs, 480 ticks per quarter: on each staff a note on every beat and a
// chord every other beat.
inline void fillEightStaffScore(CMIDIfile& score, int measures, SEightStaffExtras extras = {})
{
    constexpr int kStaffs = 8;
    constexpr std::int32_t kBar = 4 * 480;
    score.division = 480;
    auto global = std::make_unique<CMIDItrack>();
    if (extras.lineProfiles)
        for (const auto& [name, width] : {std::pair{"LINE-STEM$", 12}, {"LINE-CD$", 10}, {"LINE-FGA$", 14},
                 {"LINE-HBAR$", 16}, {"LINE-HBARWIDE$", 40}, {"LINE-SYMBOL$", 16}, {"LINE-SYMBOLWIDE$", 30}})
            global->Add(AddMode::Insert, makeLineProfile(name, width));
    global->Add(AddMode::Insert, makeElement(tn_type::StaffSetup, 0, {}, eightKeyboardStaffs().c_str()));
    global->Add(AddMode::Insert, makeElement(tn_type::TimeSig, 0, {4, 2, 24, 8}));
    score.parts.push_back(std::move(global));
    for (int staff = 0; staff < kStaffs; ++staff) {
        auto part = std::make_unique<CMIDItrack>();
        part->band = staff;
        for (int m = 0; m < measures; ++m) {
            for (int beat = 0; beat < 4; ++beat) {
                const std::int32_t time = m * kBar + beat * 480;
                const int key = 50 + (m * 3 + beat * 5 + staff) % 20;
                part->Add(AddMode::Insert, makeNote(time, key, 480));
                if (beat % 2 == 0)
                    part->Add(AddMode::Insert, makeNote(time, key + 4, 960));
                if (extras.lyricsAndSlurs && staff == 0)
                    part->Add(AddMode::Insert, makeElement(tn_type::Lyric, time, {}, m % 2 ? "la" : "lu"));
            }
            if (extras.lyricsAndSlurs && m % 4 == staff % 4) {
                auto slur = makeElement(tn_type::Slur, m * kBar, {kBar, 0, 0, 0, 0, 0});
                slur->duration = 2 * kBar;
                part->Add(AddMode::Insert, std::move(slur));
            }
        }
        part->end = measures * kBar;
        score.parts.push_back(std::move(part));
    }
}

} // namespace bench_scores
