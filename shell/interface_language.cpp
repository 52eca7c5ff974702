/*
 * Works out which language a run should use and loads its texts, then sets the toolkit's
 * translation to match the outcome of that load.
 */
#include "shell/interface_language.h"

#include "platform/language.h"
#include "platform/message_format.h"
#include "platform/numbers.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "platform/toolkit_translation.h"
#include "shell/services_string_ids.h"

namespace shell {

// An empty or absent setting falls back to the system language. Otherwise the text is read as a
// number, so "1043" is looked up as locale id 1043.
std::string ChosenLanguageAbbreviation(const platform::Settings& settings)
{
    const std::string localeId = settings.getString("Settings", "Language", "");
    if (localeId.empty())
        return platform::systemLanguageAbbreviation();
    return platform::abbreviationForLocaleId(platform::atoiCompat(localeId));
}

void LoadInterfaceLanguage(const std::string& abbreviation, platform::Prompts& prompts,
    const std::filesystem::path& programFolder)
{
    const platform::LanguageLoad load =
        platform::loadInterfaceLanguage(platform::strings(), programFolder, abbreviation);
    // Only a damaged file is reported. Any result other than Loaded passes "ENU" to the toolkit
    // below, so its windows never differ in language from the program's texts.
    if (load == platform::LanguageLoad::Damaged) {
        const std::string file = platform::utf8ToCp1252(
            platform::languageFilePath(programFolder, abbreviation).string());
        prompts.show(platform::formatMessage(platform::loadString(str::LanguageFileDamaged), {file}));
    }
    // The toolkit's windows speak the program's language, English included.
    platform::installToolkitTranslation(load == platform::LanguageLoad::Loaded ? abbreviation : "ENU");
}

} // namespace shell
