#include "platform/language.h"

namespace platform {
namespace {

std::string& currentAbbreviation()
{
    static std::string abbreviation = "ENU";
    return abbreviation;
}

} // namespace

const std::string& languageAbbreviation()
{
    return currentAbbreviation();
}

void setLanguageAbbreviation(std::string abbreviation)
{
    currentAbbreviation() = std::move(abbreviation);
}

} // namespace platform
