// Texts that carry several languages in one string: pieces separated by ";",
// each a language tag, "=" and the text in that language, as in
// "NL=bassen;EN=basses". Every place that shows such a text to the user picks
// the piece for the interface language here.
#pragma once

#include <string>
#include <string_view>

// The piece of `text` for the interface language `abbreviation` (three
// letters, such as "NLD", "ENU", "DEU"). The tags tried, in order: the
// abbreviation in upper case, its first two letters, "ENU", "EN", each
// followed by "="; a tag counts only at the start of a piece (after blanks).
// The value runs from behind the tag's "=" to the next ";" or the end of the
// text. A text in which none of these tags occurs is returned whole.
std::string PickLanguageText(std::string_view text, std::string_view abbreviation);

// The interface language of a Windows locale id (the decimal value of
// "Settings"/"Language", e.g. 1043 for Dutch); `current` for an id whose
// language is not known.
std::string UILanguageForLocaleId(int localeId, std::string current);
