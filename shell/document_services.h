// What the composition of the documents gets from the desktop: the fonts
// the layout asks about, and the file-save dialog.
#pragma once

#include "document/doc_file_services.h"
#include "platform/qt_canvas.h"
#include "render/layout_fonts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// The symbol font and the text fonts as the font database of the process
// has them.
class CFontDatabaseFonts final : public CLayoutFonts {
public:
    bool CanMakeFont(const SLogFont& font) const override;
    const platform::TextMetrics* GetTextMetrics() const override { return &metrics_; }

private:
    platform::QtTextMetrics metrics_;
};

// The desktop's file-save dialog for a request.
std::optional<std::filesystem::path> AskSavePathWithDialog(const SSaveDialogRequest& request);

// A "name|pattern|...||" filter as the desktop's file dialogs write it.
std::string QtFileFilter(const std::string& filter);

} // namespace shell
