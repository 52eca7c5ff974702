// The language file reader: a file is refused whole or read whole, and what it
// gives for every built-in text is well-formed UTF-8 that the string table
// takes over as it stands (converted to Windows-1252).
#include "fuzz_support.h"

#include "platform/string_table.h"
#include "platform/string_table_data.h"
#include "platform/text_encoding.h"
#include "platform/translation_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::textOf(data, size);
    const auto translations = platform::CompiledTranslations::Read(bytes);
    if (!translations) {
        fuzz::check(translations.error().offset <= size, "a damage lies inside the file");
        return 0;
    }
    fuzz::writeScratchFile("XXX.qm", fuzz::bytesOf(data, size));
    platform::StringTable table;
    fuzz::check(platform::loadInterfaceLanguage(table, fuzz::scratchFolder(), "XXX") == platform::LanguageLoad::Loaded,
        "a file that reads loads");
    const platform::StringTable english;
    for (std::size_t i = 0; i < platform::detail::kBuiltInStringCount; ++i) {
        const unsigned id = platform::detail::kBuiltInStrings[i].id;
        const std::optional<std::string> text = translations->Find(std::to_string(id));
        fuzz::check(!text || platform::isValidUtf8(*text), "a translation is UTF-8", text.value_or(""));
        const std::string expected = text ? platform::utf8ToCp1252(*text) : english.text(id);
        fuzz::check(table.text(id) == expected, "the table holds the file's text, else the English one", expected);
    }
    return 0;
}
