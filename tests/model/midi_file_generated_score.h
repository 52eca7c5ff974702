// A generated score that uses every field the file format keeps, in the
// forms in which it keeps them (data bytes of MIDI events are 0..127, note
// velocities above 0, positions with explicit x and y words, notes of one key
// and channel that do not overlap), and a full description of an element for
// comparing scores.
#pragma once

#include "model/midi_file.h"
#include "model/program_records.h"

#include "midi_file_test_support.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace smf_test {

// The seed fixes the sequence of draws, and each draw depends on those before it. Adding, removing
// or moving a pick therefore changes the rest of the score for the same seed. The standard leaves
// the distribution's algorithm open, so another library may give another score.
class ScoreGenerator {
public:
    explicit ScoreGenerator(unsigned seed) : random_(seed) {}

    // A score of `parts` parts with about `perPart` elements each.
    std::unique_ptr<CMIDIfile> make(int parts, int perPart)
    {
        auto score = std::make_unique<CMIDIfile>();
        score->format = 1;
        score->division = 480;
        for (int p = 0; p < parts; ++p) {
            CMIDItrack& part = addPart(*score);
            // Maps channel * 128 + key to the tick at which that key falls silent. It starts empty
            // for each part, so notes in different parts may overlap.
            std::map<int, std::int64_t> soundingUntil;
            int time = 0;
            for (int i = 0; i < perPart; ++i) {
                // About one step in four is 0, which puts several elements on the same tick and so
                // tests their order there.
                time += pick(0, 3) == 0 ? 0 : pick(1, 500);
                part.Add(AddMode::Insert, makeElement(time, soundingUntil));
            }
            // Lets the end of the part lie beyond its last element, so it has to be stored and
            // cannot be derived from the elements.
            part.end += pick(0, 2000);
        }
        return score;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // The bytes may be zero or above 127, so such texts must be handled by length and not as C
    // strings.
    std::string bytes(int low, int high)
    {
        std::string text(static_cast<std::size_t>(pick(low, high)), '\0');
        for (char& c : text)
            c = static_cast<char>(pick(0, 255));
        return text;
    }

    // Has at least one byte, so an empty attribute value comes from the separate branch in
    // addNotation.
    std::string word() { return bytes(1, 12); }

    CObjPos position()
    {
        const auto axis = [this] { return pick(0, 0x01FFFFFF); };
        // A braced list is evaluated from left to right, which keeps the order of the three draws
        // fixed. The reference may use all 32 bits, while the axes stay between 0 and 0x01FFFFFF.
        return {static_cast<std::int32_t>(random_()), axis(), axis()};
    }

    // Profile, positions, bar-line flag and attributes, which standard
    // events carry in an extension record and own elements in their record.
    void addNotation(CMIDIevent& e, bool ownType)
    {
        if (chance(30))
            e.profile = word();
        for (auto& pos : e.pos) {
            if (chance(20))
                pos = position();
        }
        e.bot = chance(10) ? 1 : 0;
        static const char* keys[] = {"grace.note", "note.center.x", "layout.nextbar", "strad.root", "template.text",
            "expand-chords.generated", "beam.auto_meter", "a.key of its own"};
        for (const char* key : keys) {
            // An attribute that is present with an empty value differs from one that is absent, so
            // both have to occur.
            if (chance(10))
                e.attributes[key] = chance(20) ? std::string() : word();
        }
        if (chance(10))
            e.attributes["voice.connection.hidden"] = "*";
        if (ownType && chance(10))
            e.attributes["rtf"] = bytes(0, 40);
    }

    // Fills words from `from` on and sets ndata to from + count, so earlier words count as data as
    // well and must already hold their values. With from 2 and count 4, ndata becomes 6. The
    // caller keeps the sum within the element's array.
    void fillData(CMIDIevent& e, int from, int count, int low, int high)
    {
        for (int i = from; i < from + count; ++i)
            e.data[static_cast<std::size_t>(i)] = pick(low, high);
        e.ndata = static_cast<std::int8_t>(from + count);
    }

    // Works like fillData, but draws from the full 32-bit range, negative values included.
    void fillWords(CMIDIevent& e, int from, int count)
    {
        for (int i = from; i < from + count; ++i)
            e.data[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random_());
        e.ndata = static_cast<std::int8_t>(from + count);
    }

    // A note on a key and channel that is not sounding at `time`; a channel
    // message when every key of the channel is.
    std::unique_ptr<CMIDIevent> makeNote(int time, std::map<int, std::int64_t>& soundingUntil)
    {
        auto e = std::make_unique<CMIDIevent>(0x90);
        e->time = time;
        e->channel = static_cast<std::int8_t>(pick(0, 15));
        int key = pick(0, 127);
        // Tries the next key, wrapping from 127 to 0, until one is silent. A key that is not in
        // the map yet is inserted with 0 and counts as silent. The comparison is strict, so a note
        // may start on the tick where the previous one ends. After 128 steps each key has been
        // tried.
        for (int tries = 0; soundingUntil[e->channel * 128 + key] > time; ++tries) {
            if (tries == 128)
                return makeChannelMessage(time);
            key = (key + 1) % 128;
        }
        e->data[0] = key;
        e->data[1] = pick(1, 127);
        e->ndata = 2;
        e->duration = chance(5) ? -1 : pick(0, 2000);
        // A note of duration -1 stays open, so its key is blocked for the rest of the part. The
        // map holds 64-bit ticks to make room for that mark.
        soundingUntil[e->channel * 128 + key] = e->duration < 0 ? INT64_MAX : std::int64_t{time} + e->duration;
        // Kinds 0 and 5 leave the note with key and velocity alone, while the others add words of
        // different number and range.
        const int kind = pick(0, 5);
        if (kind == 1)
            fillData(*e, 2, 1, 0, 2);
        if (kind == 2)
            fillData(*e, 2, 2, 0, 5);
        if (kind == 3) { // accordion
            fillData(*e, 2, 4, 0, 9);
            // Has to follow fillData, which has just put a value from 0 to 9 in this word.
            e->data[3] = pick(6, 13);
            if (chance(30))
                e->attributes["accordion.single"] = "1";
        }
        if (kind == 4) {
            fillWords(*e, 2, pick(1, 9));
            // Replaces the random word by a value outside the 6 to 13 used for accordion notes.
            e->data[3] = pick(0, 5);
        }
        if (chance(10))
            e->attributes["alterated"] = chance(50) ? "1" : "-1";
        addNotation(*e, false);
        return e;
    }

    std::unique_ptr<CMIDIevent> makeChannelMessage(int time)
    {
        static const std::uint16_t types[] = {0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
        auto e = std::make_unique<CMIDIevent>(types[pick(0, 4)]);
        e->time = time;
        e->channel = static_cast<std::int8_t>(pick(0, 15));
        // Types 0xC0 and 0xD0 have one data byte of their own and the others two. Extra words come
        // after these, up to 11 in total: with two of its own, a message gets at most nine more.
        const int own = e->type == 0xC0 || e->type == 0xD0 ? 1 : 2;
        fillData(*e, 0, own, 0, 127);
        if (chance(20))
            fillWords(*e, own, pick(1, 11 - own));
        addNotation(*e, false);
        return e;
    }

    std::unique_ptr<CMIDIevent> makeMeta(int time)
    {
        static const std::uint16_t types[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x20,
            0x21, 0x51, 0x54, 0x58, 0x59, 0x60, 0x7E, 0xF0, 0xF7};
        // The upper bound is the last index of the table and has to change along with it, as it
        // does in makeOwnElement.
        auto e = std::make_unique<CMIDIevent>(types[pick(0, 20)]);
        e->time = time;
        const std::uint16_t type = e->type;
        if (type >= 0x01 && type <= 0x09) {
            e->text = bytes(0, 30);
            if ((type == 0x01 || type == 0x05) && chance(20))
                fillWords(*e, 0, pick(1, 10));
            if (type == 0x01 && chance(30)) {
                // The attribute comes with a duration of at least 1, and no other branch here sets
                // a duration.
                e->attributes["tempo.range"] = "1";
                e->duration = pick(1, 4000);
            }
        } else if (type == 0x58) {
            fillData(*e, 0, 4, 1, 255);
            if (chance(50))
                fillWords(*e, 4, pick(1, 7));
        } else if (type == 0x0A || type == 0x60 || type == 0x7E || type == 0xF0 || type == 0xF7) {
            e->text = bytes(0, 20);
        } else {
            fillData(*e, 0, pick(0, 11), 0, 255);
            if (chance(20))
                e->text = word();
        }
        addNotation(*e, false);
        return e;
    }

    std::unique_ptr<CMIDIevent> makeOwnElement(int time)
    {
        static const std::uint16_t types[] = {0x1001, 0x1002, 0x1007, 0x1091, 0x1092, 0x1093, 0x109A, 0x10A0,
            0x10A1, 0x9007, 0x8090, 0x10FF};
        auto e = std::make_unique<CMIDIevent>(types[pick(0, 11)]);
        e->time = time;
        // This type carries nothing but text, so it returns before words, channel, duration and
        // notation are added.
        if (e->type == 0x10FF) {
            e->text = bytes(0, 20);
            return e;
        }
        // Type 0x10A0 gets at most 10 words and the others at most 11. A count of 0 is possible
        // and gives an element without data.
        fillWords(*e, 0, e->type == 0x10A0 ? pick(0, 10) : pick(0, 11));
        e->text = chance(50) ? bytes(0, 30) : std::string();
        e->channel = static_cast<std::int8_t>(pick(-1, 15));
        e->duration = chance(50) ? pick(-100, 100000) : 0;
        addNotation(*e, true);
        return e;
    }

    // About half of the elements are notes, a fifth channel messages, a fifth metas and a tenth
    // own elements. Notes that find no silent key shift this slightly towards channel messages.
    std::unique_ptr<CMIDIevent> makeElement(int time, std::map<int, std::int64_t>& soundingUntil)
    {
        const int kind = pick(0, 9);
        if (kind < 5)
            return makeNote(time, soundingUntil);
        if (kind < 7)
            return makeChannelMessage(time);
        if (kind < 9)
            return makeMeta(time);
        return makeOwnElement(time);
    }

    std::mt19937 random_;
};

// Every field the file keeps, and the attributes without reserved keys.
inline std::string describeFully(const CMIDIevent& e)
{
    std::string line = summary(e);
    char words[96];
    std::snprintf(words, sizeof words, " bot%d sel%d lvl%d", e.bot, e.selected, e.level);
    // The profile and the attributes are appended as strings, since they may contain zero bytes,
    // at which snprintf would stop. The buffer holds numbers only.
    line += words;
    line += " prof'" + e.profile + "'";
    for (const CObjPos& pos : e.pos) {
        std::snprintf(words, sizeof words, " pos(%08X %08X %08X)", static_cast<unsigned>(pos.ref),
            static_cast<unsigned>(pos.x), static_cast<unsigned>(pos.y));
        line += words;
    }
    for (const auto& [key, value] : plainAttributes(e))
        line += " {" + key + "=" + value + "}";
    return line;
}

// The line with the end tick also separates the parts, so an element that moves to another part
// changes the result even if it stays the same itself.
inline std::vector<std::string> describeFully(const CMIDIfile& score)
{
    std::vector<std::string> lines;
    for (const auto& part : score.parts) {
        lines.push_back("part end " + std::to_string(part->end));
        for (const auto& e : part->GetElements())
            lines.push_back(describeFully(*e));
    }
    return lines;
}

} // namespace smf_test
