// What each document of the running program is made with: the settings,
// the message boxes, the score layout (with the symbol font's availability
// from the font database), the MusicXML importer, the file-save dialog, the
// recent-file list and the version text.
#pragma once

#include "document/doc_file_services.h"
#include "document/doc_services.h"
#include "render/layout_fonts.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CTirvonDoc;

namespace shell {

class CRecentFileList;

// The symbol font and the text fonts as the font database of the process
// has them.
class CFontDatabaseFonts final : public CLayoutFonts {
public:
    bool CanMakeFont(const SLogFont& font) const override;
};

class CDocumentServices {
public:
    using AskSavePath = std::function<std::optional<std::filesystem::path>(const SSaveDialogRequest&)>;

    // All must outlive every document made here. Without `askSavePath` the
    // file-save dialog of the desktop asks.
    CDocumentServices(platform::Settings& settings, platform::Prompts& prompts, CRecentFileList& recentFiles,
        std::string versionText, AskSavePath askSavePath = {});

    std::unique_ptr<CTirvonDoc> MakeDocument() const;

private:
    CFontDatabaseFonts fonts_;
    SDocServices services_;
    SDocFileServices fileServices_;
};

// The desktop's file-save dialog for a request.
std::optional<std::filesystem::path> AskSavePathWithDialog(const SSaveDialogRequest& request);

// A "name|pattern|...||" filter as the desktop's file dialogs write it.
std::string QtFileFilter(const std::string& filter);

} // namespace shell
