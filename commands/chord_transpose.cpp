#include "commands/chord_transpose.h"

#include "platform/arithmetic.h"
#include "platform/errors.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kLetters = "CDEFGAB";
constexpr std::array<int, 7> kNaturalPitch{0, 2, 4, 5, 7, 9, 11};
constexpr int kSemitonesPerFifth = 7;
constexpr int kStepsPerFifth = 4;
constexpr int kOctave = 12;
constexpr int kMaxFifths = 2 * kOctave;

int stepOfLetter(char c)
{
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const auto at = kLetters.find(upper);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The root at the start of `text` moved by `fifths`, and what follows it;
// false when `text` does not begin with a note letter.
bool transposeRoot(std::string_view text, int fifths, std::string& root, std::string_view& rest)
{
    if (text.empty())
        return false;
    const int step = stepOfLetter(text[0]);
    if (step < 0)
        return false;
    std::size_t end = 1;
    std::int64_t accidentals = 0;
    for (; end < text.size() && (text[end] == '#' || text[end] == 'b'); ++end)
        accidentals += text[end] == '#' ? 1 : -1;
    // Each fifth moves the letter four steps and the pitch seven semitones;
    // the accidentals make up the difference between the new letter's
    // natural pitch and the moved pitch.
    const std::int64_t moved = step + std::int64_t{kStepsPerFifth} * fifths;
    const std::int64_t octaves = platform::floorDiv(moved, std::int64_t{7});
    const auto newStep = static_cast<std::size_t>(moved - 7 * octaves);
    const std::int64_t count = std::int64_t{kSemitonesPerFifth} * fifths + kNaturalPitch[static_cast<std::size_t>(step)]
        + accidentals - (kNaturalPitch[newStep] + kOctave * octaves);
    root.assign(1, kLetters[newStep]);
    root.append(static_cast<std::size_t>(count < 0 ? -count : count), count < 0 ? 'b' : '#');
    rest = text.substr(end);
    return true;
}

} // namespace

std::string TransposeChordSymbol(std::string_view text, int fifths)
{
    if (fifths < -kMaxFifths || fifths > kMaxFifths)
        platform::throwInvalidArgument("TransposeChordSymbol: a shift of more than two octaves of fifths");
    const bool bassOnly = !text.empty() && text[0] == '/';
    const std::string_view symbol = bassOnly ? text.substr(1) : text;
    std::string root;
    std::string_view rest;
    if (!transposeRoot(symbol, fifths, root, rest))
        return std::string(text);
    std::string result = bassOnly ? "/" : "";
    result += root;
    const auto slash = bassOnly ? std::string_view::npos : rest.find('/');
    if (slash == std::string_view::npos) {
        result += rest;
        return result;
    }
    result += rest.substr(0, slash);
    result += TransposeChordSymbol(rest.substr(slash), fifths);
    return result;
}

int ChordFifthsForSemitones(int semitones, bool flats)
{
    const std::int64_t shift = std::int64_t{kSemitonesPerFifth} * semitones;
    const auto fifths = static_cast<int>(shift - kOctave * platform::floorDiv(shift, kOctave));
    // Whole octaves keep the names: 12 fifths down would respell C as Dbb.
    return flats && fifths != 0 ? fifths - kOctave : fifths;
}
