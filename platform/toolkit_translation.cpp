/*
 * Swaps the one QTranslator that this code installs for Qt's own texts. The old one is taken out
 * before anything can fail, so a false result leaves none installed. The static pointer keeps the
 * new one alive, as Qt does not take ownership.
 */
#include "platform/toolkit_translation.h"

#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>
#include <string>

namespace platform {
namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool installToolkitTranslation(std::string_view abbreviation)
{
    std::unique_ptr<QTranslator>& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    // The language part of the locale name: "nl" of "nl_NL".
    const std::string locale = localeNameForAbbreviation(abbreviation);
    // Without an underscore, find gives npos and substr takes the whole name.
    const std::string language = locale.substr(0, locale.find('_'));
    if (language.empty() || language == "en")
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

} // namespace platform
