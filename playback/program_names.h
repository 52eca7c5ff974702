// The General MIDI program names that lists and descriptions show, read from
// "GM.txt" beside the program: one entry a line, the program number (0-127),
// ":" and the name, which may be a bilingual text.
#pragma once

#include <array>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace playback {

class ProgramNames {
public:
    static constexpr int kCount = 128;

    // Reads the names from a file; a file that cannot be opened leaves no
    // names at all, and programs are then shown by number.
    void Load(const std::filesystem::path& path);

    // Reads the names line by line, after forgetting the earlier ones. A line
    // without ":" is passed over; the number is read as atoi reads it (text
    // that does not start with a number reads as 0); a number outside 0-127
    // or an empty name passes the line over; a later line for a number
    // replaces an earlier one. The name is everything after the first ":",
    // untrimmed, but for the carriage return of a line that ends in CR LF.
    void Read(std::istream& in);

    // The stored name of a program, as stored; empty when none.
    const std::string& Name(int program) const;

    // "--" for a negative program; otherwise the name in the interface
    // language `language` (an abbreviation such as "NLD"), after the number (program + 1) and ": " when `withNumber`
    // is set; the number alone when no name is stored or the name is empty
    // in that language.
    std::string Format(int program, bool withNumber, std::string_view language) const;

private:
    std::array<std::string, kCount> names_;
};

} // namespace playback
