// Templates as files: score documents with the extension "tnt" in the
// Templates folder of the user data folder, each known by its code (the file
// name without folder and extension). The template dialogs (template_dialogs.h)
// list and choose them through these functions; the merge itself is
// CTirvonDoc::ApplyTemplate.
#pragma once

#include "document/doc_services.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTirvonDoc;

namespace platform {
class Settings;
} // namespace platform

// The code of the basic template, applied when a document's own cannot be.
inline constexpr std::string_view kBasicTemplateCode = "default";

// The user data folder's Templates folder; empty when there is no user data
// folder.
std::filesystem::path GetTemplatesFolder();

// The file of template `code` (Windows-1252): "<code>.tnt" in the Templates
// folder, or the one file there whose name matches it without regard to
// case. Null for a code that could name a file outside the folder (with a
// "/" or "\", ".", "..", a control character or empty) and without a
// Templates folder. The file need not exist.
std::optional<std::filesystem::path> FindTemplateFile(std::string_view code);

// The code of a template file: its name without folder and extension, in
// upper case, Windows-1252.
std::string TemplateCodeFromPath(const std::filesystem::path& path);

// "Settings"/"DefaultTemplate", "DEF" when unset.
std::string GetDefaultTemplateCode(const platform::Settings& settings);

// Every template of the Templates folder as a document of its own, read as
// it is stored (no template applied) and normalised, in the order of their
// paths without regard to case. A file that cannot be read is listed with
// what could be read of it.
std::vector<std::unique_ptr<CTirvonDoc>> LoadTemplateDocuments(const SDocServices& services);

// The description of template `code`: its title text in the interface
// language; empty when no template has that code (compared with case).
std::string FindTemplateDescription(const SDocServices& services, std::string_view code);

// Copies each shipped template (the program folder's Templates folder) into
// the user's Templates folder when the user has no file of that name, making
// the folder when needed. Returns the number copied; problems leave the
// user's files as they were and copy nothing more.
int InstallShippedTemplates();
