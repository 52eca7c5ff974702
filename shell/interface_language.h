// The interface language of a run, chosen once at start-up: the setting
// "Settings"/"Language" (a decimal locale id, as 1043 for Dutch) when set,
// else the user's own locale. Its language file beside the program replaces
// the built-in English texts, and the toolkit's own windows follow. A choice
// made while the program runs takes effect at the next start.
#pragma once

#include <filesystem>
#include <string>

namespace platform {
class Prompts;
class Settings;
} // namespace platform

namespace shell {

// The three-letter abbreviation of the language the settings ask for.
std::string ChosenLanguageAbbreviation(const platform::Settings& settings);

// Sets the run's texts to the language of `abbreviation`: the texts of its
// language file in `programFolder` replace the English ones. A missing file
// means English and is silent; a damaged one is reported and English is used.
// The toolkit's windows follow the program's texts: in English unless the file
// was loaded.
void LoadInterfaceLanguage(const std::string& abbreviation, platform::Prompts& prompts,
    const std::filesystem::path& programFolder);

} // namespace shell
