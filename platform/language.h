// The user-interface language of the run.
#pragma once

#include <string>

namespace platform {

// The interface language's three-letter abbreviation in upper case: "ENU" for
// English (United States), "NLD" for Dutch, "DEU" for German. Set once at
// start-up (tests set it freely); "ENU" until then.
const std::string& languageAbbreviation();
void setLanguageAbbreviation(std::string abbreviation);

} // namespace platform
