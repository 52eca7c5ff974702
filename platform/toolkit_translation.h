// The texts of the toolkit's own windows (the buttons of message boxes, the
// colour and file dialogs) in the interface language, from the translations
// that Debian's qt6-translations-l10n installs. The program's own texts come
// from its string table.
#pragma once

#include <string_view>

namespace platform {

// Makes the toolkit's windows speak the language of `abbreviation` ("NLD"),
// replacing an earlier choice; English (or a language without a toolkit
// translation) removes it. True when a translation is in use afterwards.
// Needs a running Qt application.
bool installToolkitTranslation(std::string_view abbreviation);

} // namespace platform
