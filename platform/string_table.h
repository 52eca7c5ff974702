// The program's texts by numeric id: messages, undo-step names, element type
// names and the like. English is compiled in (resources/strings/*.inc); a
// language file replaces entries at start-up. Texts are Windows-1252, like the
// score texts they are mixed into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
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

    // Replaces texts with those of a language file: UTF-8 lines "<id><TAB><text>"
    // where "\n", "\t" and "\\" are escapes; empty lines and lines starting with
    // "#" are skipped. Returns false and changes nothing when the file cannot be
    // read or holds a malformed line. The id is decimal digits; line ends may be
    // LF or CR LF and the file may start with a byte-order mark. Malformed: a
    // line without a tab, a bad id, another escape or a lone "\" at the end,
    // text that is not UTF-8, a file larger than kMaxLanguageFileSize. Texts
    // that Windows-1252 cannot hold get "?" in place of the missing characters.
    bool loadLanguageFile(const std::filesystem::path& path);

    // Back to the built-in English texts.
    void reset();

private:
    std::unordered_map<unsigned, std::string> texts_;
};

// The process's string table, used by loadString.
StringTable& strings();

// Shorthand for strings().text(id).
const std::string& loadString(unsigned id);

} // namespace platform
