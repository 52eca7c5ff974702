/*
 * Adds the symbol font to Qt's application fonts unless its family is already there, and builds
 * fonts by that family name.
 */
#include "shell/symbol_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace shell {

bool loadSymbolFont(const std::filesystem::path& file)
{
    const QString family = QString::fromLatin1(kSymbolFontFamily);
    if (QFontDatabase::hasFamily(family))
        return true;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    // A file that loads but holds another family still gives false.
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}

QFont symbolFont(int pixelSize)
{
    QFont font(QString::fromLatin1(kSymbolFontFamily));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace shell
