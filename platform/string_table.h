// The program's texts by numeric id: messages, undo-step names, element type
// names and the like. English is compiled in (resources/strings/*.inc); a
// language file replaces entries at start-up. Texts are Windows-1252, like the
// score texts they are mixed into. The language is chosen once, at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class StringTable {
public:
    // Far beyond any real language file; a larger file is taken as damaged.
    static constexpr std::uintmax_t kMaxLanguageFileSize = 16 * 1024 * 1024;

    // A table holding the built-in English texts.
    StringTable();

    // The text of `id`; empty when there is none.
    const std::string& text(unsigned id) const;
    bool contains(unsigned id) const;

    // Sets or replaces one text (Windows-1252).
    void set(unsigned id, std::string text);

    // Replaces texts with those of a language file: a compiled Qt translation
    // (.qm, made by lrelease in id-based mode from a .ts source) whose message
    // ids are the decimal string ids. Only ids the table already holds are
    // looked up, so the built-in English texts decide which ids exist; an entry
    // without a translation keeps its English text. Returns false and changes
    // nothing when the file cannot be read, is not a translation file, is
    // damaged (a length or offset it holds reaches past its end: see
    // translation_file.h) or is larger than kMaxLanguageFileSize. Texts that Windows-1252 cannot hold get
    // "?" in place of the missing characters.
    bool loadLanguageFile(const std::filesystem::path& path);

    // Back to the built-in English texts.
    void reset();

private:
    std::unordered_map<unsigned, std::string> texts_;
};

// The language file of an interface language: "<abbreviation>.qm" in `folder`
// (the program folder), as "NLD.qm" for Dutch.
std::filesystem::path languageFilePath(const std::filesystem::path& folder, std::string_view abbreviation);

enum class LanguageLoad { Loaded, Missing, Damaged };

// Loads the language file of `abbreviation` from `folder` into `table`. A
// missing file is the normal case of English and leaves the table as it is; a
// damaged one leaves it too, and the caller tells the user.
LanguageLoad loadInterfaceLanguage(StringTable& table, const std::filesystem::path& folder,
    std::string_view abbreviation);

// The process's string table, used by loadString.
StringTable& strings();

// Shorthand for strings().text(id).
const std::string& loadString(unsigned id);

} // namespace platform
