/*
 * Fills a table of 128 names from lines of text and turns program numbers into display text. Load
 * opens the file and leaves the parsing to Read, which replaces the whole table; Name and Format
 * only look up.
 */
#include "playback/program_names.h"

#include "model/bilingual.h"
#include "platform/numbers.h"

#include <fstream>

namespace playback {

void ProgramNames::Load(const std::filesystem::path& path)
{
    // Binary mode keeps carriage returns on every platform, and Read strips them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        names_ = {};
        return;
    }
    Read(in);
}

void ProgramNames::Read(std::istream& in)
{
    names_ = {};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The whole line can be passed because the number ends at the colon: "12:Marimba" gives
        // 12.
        const int program = platform::atoiCompat(line);
        std::string name = line.substr(colon + 1);
        if (program < 0 || program >= kCount || name.empty())
            continue;
        names_[static_cast<std::size_t>(program)] = std::move(name);
    }
}

const std::string& ProgramNames::Name(int program) const
{
    // The empty text is static because the method returns a reference, which must outlive the
    // call.
    static const std::string none;
    if (program < 0 || program >= kCount)
        return none;
    return names_[static_cast<std::size_t>(program)];
}

std::string ProgramNames::Format(int program, bool withNumber, std::string_view language) const
{
    if (program < 0)
        return "--";
    // Widening before adding 1 keeps the largest int from overflowing. Program 0 is shown as 1.
    const std::string number = platform::cformat("%lld", static_cast<long long>(program) + 1);
    const std::string& stored = Name(program);
    const std::string name = stored.empty() ? std::string() : PickLanguageText(stored, language);
    if (name.empty())
        return number;
    return withNumber ? number + ": " + name : name;
}

} // namespace playback
