/*
 * Answers the layout's font questions from Qt's font database and runs Qt's save dialog for a
 * document. Font names, the dialog title and the filter text arrive in code page 1252 and are
 * converted to UTF-8 before Qt sees them.
 */
#include "shell/document_services.h"

#include "platform/text_encoding.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>

namespace shell {

bool CFontDatabaseFonts::CanMakeFont(const SLogFont& font) const
{
    const QString family = QString::fromStdString(platform::cp1252ToUtf8(font.faceName));
    // A font without a face name counts as available, as there is no family to look up.
    return family.isEmpty() || QFontDatabase::hasFamily(family);
}

std::string QtFileFilter(const std::string& filter)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (start < filter.size()) {
        const auto bar = filter.find('|', start);
        // An empty field, as in the closing "||", ends the scan, and text with no bar after it is
        // dropped.
        if (bar == std::string::npos || bar == start)
            break;
        fields.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::string result;
    // Fields go in pairs of name and patterns; a name left without patterns is ignored.
    // "Text|*.txt;*.log||" becomes "Text (*.txt *.log)".
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        std::string patterns = fields[i + 1];
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        if (!result.empty())
            result += ";;";
        // The shown name already lists the patterns; Qt reads those in parentheses.
        result += fields[i].find('(') == std::string::npos ? fields[i] + " (" + patterns + ")" : fields[i];
    }
    return result;
}

std::optional<std::filesystem::path> AskSavePathWithDialog(const SSaveDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.title.empty())
        dialog.setWindowTitle(QString::fromStdString(platform::cp1252ToUtf8(request.title)));
    dialog.setNameFilter(QString::fromStdString(platform::cp1252ToUtf8(QtFileFilter(request.filter))));
    // Qt adds this suffix when the user types a name without one.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.selectFile(QString::fromStdString(request.startName.string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

} // namespace shell
